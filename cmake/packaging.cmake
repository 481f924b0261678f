# Debian packages, made by CPack from the install components (scripts/package):
#
#   libra-riz2          runtime   libra_riz.so.2
#   libra-riz-testing2  testing   libra_riz_testing.so.2, the test doubles hosts link
#   libra-riz-dev       dev       headers, the CMake package, pkg-config files
#   libra-riz-qt2       qt        libra_riz_qt.so.2, the Qt 6 backend
#   libra-riz-qt-dev    qt-dev    its headers, CMake targets and pkg-config file
#   libra-riz-qt5-2     qt5       libra_riz_qt5.so.2, the Qt 5 backend
#   libra-riz-qt5-dev   qt5-dev   its headers, CMake targets and pkg-config file
#   riz                 tool      the riz command, its manual page and completion
#   python3-ra-riz      python    the Python package ra_riz (when the module is built)
#   python3-ra-riz-qt   python-qt   its Qt 6 part, ra_riz._qt6
#   python3-ra-riz-qt5  python-qt5  its Qt 5 part, ra_riz._qt5
#
# A library package is named after its soname's number, the library's ABI version
# (ra_riz/CMakeLists.txt), so that packages of two ABIs install side by side and a
# host keeps the one it was built against. dpkg-shlibdeps finds the Debian packages
# of the system libraries it links (Qt 6, the C++ runtime); the packages of this
# project depend on each other at exactly this version. Meant for a build
# configured for /usr with no RPATH, as
# scripts/package does.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ra-riz)
set(CPACK_PACKAGE_VENDOR "RA_Riz developers")
set(CPACK_PACKAGE_CONTACT "RA_Riz developers <maintainers@users.noreply.c-seed-85a8b1e1.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Our own libraries, which are in no installed package yet, are found here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    ${PROJECT_BINARY_DIR}/ra_riz ${PROJECT_BINARY_DIR}/ra_riz/qt)
# A package of the Qt 5 backend pulls Qt 5 only, one of the Qt 6 backend Qt 6 only:
# each links its own Qt and nothing of the other.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# Each library package's shlibs file says from which version its symbols are there:
# a host built against this one runs on any later package of the same soname, which
# scripts/check-abi keeps compatible.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_STRIP_FILES ON)
# Copyright, changelog and the compressed manual page go in last; the library
# packages call ldconfig by trigger (cmake/debian/).
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/finish.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/triggers.cmake)
set(CPACK_RA_RIZ_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/cmake/debian)

# The package name of a library: its name, and its ABI version after a dash when the
# name ends in a digit (libra-riz-qt5-2), as Debian names library packages.
function(ra_riz_library_package out target stem)
  get_target_property(abi ${target} SOVERSION)
  if(stem MATCHES "[0-9]$")
    set(${out} ${stem}-${abi} PARENT_SCOPE)
  else()
    set(${out} ${stem}${abi} PARENT_SCOPE)
  endif()
endfunction()

set(CPACK_COMPONENTS_ALL runtime testing dev tool)
if(TARGET ra_riz_qt)
  list(APPEND CPACK_COMPONENTS_ALL qt qt-dev)
endif()
if(TARGET ra_riz_qt5)
  list(APPEND CPACK_COMPONENTS_ALL qt5 qt5-dev)
endif()
if(TARGET ra_riz_python)
  list(APPEND CPACK_COMPONENTS_ALL python)
endif()
if(TARGET ra_riz_python_qt6)
  list(APPEND CPACK_COMPONENTS_ALL python-qt)
endif()
if(TARGET ra_riz_python_qt5)
  list(APPEND CPACK_COMPONENTS_ALL python-qt5)
endif()

ra_riz_library_package(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ra_riz libra-riz)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# ICU and SQLite are loaded when first used, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "libicu${RA_RIZ_ICU_MAJOR}, libsqlite3-0")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "survey-coordinate helpers for desktop applications
RA_Riz gives Linux desktop applications that work with plane survey
coordinates what they need around them: angle units and angle text
(radians, degrees-minutes-seconds, gon), bearings, distances and
intersections, validation of typed numbers with localized messages,
fixed-width formatting, Hungarian 8-bit character sets, a per-user
settings store and window positions, sorting with progress events,
files and processes, and the common dialogs.
.
This package contains the shared library.")

ra_riz_library_package(CPACK_DEBIAN_TESTING_PACKAGE_NAME ra_riz_testing libra-riz-testing)
set(CPACK_DEBIAN_TESTING_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_TESTING_DEPENDS runtime)
set(CPACK_COMPONENT_TESTING_DESCRIPTION
    "survey-coordinate helpers for desktop applications - test doubles
RA_Riz gives Linux desktop applications that work with plane survey
coordinates angle text, bearings, typed-number validation, settings,
sorting, files and dialogs.
.
This package contains the shared library of test doubles a host links
into its own tests: a recording user interface, an in-memory settings
store, scripted common dialogs and a sandbox for the per-user files.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libra-riz-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEV_DEPENDS runtime testing)
# The pkg-config file names sqlite3 for static links, which pkg-config reads always.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libsqlite3-dev")
set(CPACK_COMPONENT_DEV_DESCRIPTION
    "survey-coordinate helpers for desktop applications - development files
RA_Riz gives Linux desktop applications that work with plane survey
coordinates angle text, bearings, typed-number validation, settings,
sorting, files and dialogs.
.
This package contains the C++20 headers, the CMake package
(find_package(ra_riz)) and the pkg-config files.")

if(TARGET ra_riz_qt)
  ra_riz_library_package(CPACK_DEBIAN_QT_PACKAGE_NAME ra_riz_qt libra-riz-qt)
endif()
set(CPACK_DEBIAN_QT_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_QT_DEPENDS runtime)
# Qt's own texts in the library's language: the backend loads them.
set(CPACK_DEBIAN_QT_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_COMPONENT_QT_DESCRIPTION
    "survey-coordinate helpers for desktop applications - Qt 6 backend
RA_Riz gives Linux desktop applications that work with plane survey
coordinates angle text, bearings, typed-number validation, settings,
sorting, files and dialogs.
.
This package contains the Qt 6 backend: the library's message boxes,
check-all box and common dialogs as real windows of a Qt application.")

set(CPACK_DEBIAN_QT-DEV_PACKAGE_NAME libra-riz-qt-dev)
set(CPACK_DEBIAN_QT-DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_QT-DEV_DEPENDS qt dev)
set(CPACK_DEBIAN_QT-DEV_PACKAGE_DEPENDS "qt6-base-dev")
set(CPACK_COMPONENT_QT-DEV_DESCRIPTION
    "survey-coordinate helpers for desktop applications - Qt 6 development files
RA_Riz gives Linux desktop applications that work with plane survey
coordinates angle text, bearings, typed-number validation, settings,
sorting, files and dialogs.
.
This package contains the headers, CMake targets (ra_riz::qt) and
pkg-config file of the Qt 6 backend.")

if(TARGET ra_riz_qt5)
  ra_riz_library_package(CPACK_DEBIAN_QT5_PACKAGE_NAME ra_riz_qt5 libra-riz-qt5)
endif()
set(CPACK_DEBIAN_QT5_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_QT5_DEPENDS runtime)
set(CPACK_DEBIAN_QT5_PACKAGE_DEPENDS "qttranslations5-l10n")
set(CPACK_COMPONENT_QT5_DESCRIPTION
    "survey-coordinate helpers for desktop applications - Qt 5 backend
RA_Riz gives Linux desktop applications that work with plane survey
coordinates angle text, bearings, typed-number validation, settings,
sorting, files and dialogs.
.
This package contains the Qt 5 backend: the library's message boxes,
check-all box and common dialogs as real windows of a Qt 5 application,
such as QGIS.")

set(CPACK_DEBIAN_QT5-DEV_PACKAGE_NAME libra-riz-qt5-dev)
set(CPACK_DEBIAN_QT5-DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_QT5-DEV_DEPENDS qt5 dev)
set(CPACK_DEBIAN_QT5-DEV_PACKAGE_DEPENDS "qtbase5-dev")
set(CPACK_COMPONENT_QT5-DEV_DESCRIPTION
    "survey-coordinate helpers for desktop applications - Qt 5 development files
RA_Riz gives Linux desktop applications that work with plane survey
coordinates angle text, bearings, typed-number validation, settings,
sorting, files and dialogs.
.
This package contains the headers (under include/ra_riz-qt5), CMake
targets (ra_riz::qt5) and pkg-config file of the Qt 5 backend.")

set(CPACK_DEBIAN_TOOL_PACKAGE_NAME riz)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
# riz holds the library's code itself (tools/riz/CMakeLists.txt): it needs what
# the library loads when first used, not the library.
set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS "${CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS}")
set(CPACK_COMPONENT_TOOL_DESCRIPTION
    "survey-coordinate helpers from the command line
riz is the command-line face of the RA_Riz library: angle conversion
and angle text, bearings and distances, intersections of lines and
circles, typed-number checks, Hungarian 8-bit character sets, the
per-user settings store, sorting and calls of any library member by
name, for people and for survey scripts.")

set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-ra-riz)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_COMPONENT_PYTHON_DEPENDS runtime)
# The extension is built for one Python version, as dh_python3 would say it.
if(TARGET ra_riz_python)
  math(EXPR next_minor "${Python3_VERSION_MINOR} + 1")
  set(ra_riz_python_depends
      "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}~), python3 (<< ${Python3_VERSION_MAJOR}.${next_minor})")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "${ra_riz_python_depends}")
  set(CPACK_DEBIAN_PYTHON-QT_PACKAGE_DEPENDS "${ra_riz_python_depends}")
  set(CPACK_DEBIAN_PYTHON-QT5_PACKAGE_DEPENDS "${ra_riz_python_depends}")
endif()
set(CPACK_COMPONENT_PYTHON_DESCRIPTION
    "survey-coordinate helpers for desktop applications - Python 3 module
RA_Riz gives Linux desktop applications that work with plane survey
coordinates angle text, bearings, typed-number validation, settings,
sorting, files and dialogs.
.
This package contains the Python 3 module ra_riz: the library's classes
by name, with type stubs, 8-bit code pages and PyQt window positions.")

# ra_riz.use_qt() loads the part that matches the host's Qt; each part is its own
# package, so that a Qt 5 host installs no Qt 6 and the other way round.
set(CPACK_DEBIAN_PYTHON-QT_PACKAGE_NAME python3-ra-riz-qt)
set(CPACK_DEBIAN_PYTHON-QT_PACKAGE_SECTION python)
set(CPACK_COMPONENT_PYTHON-QT_DEPENDS python qt)
set(CPACK_COMPONENT_PYTHON-QT_DESCRIPTION
    "survey-coordinate helpers for desktop applications - Python 3 Qt 6 part
RA_Riz gives Linux desktop applications that work with plane survey
coordinates angle text, bearings, typed-number validation, settings,
sorting, files and dialogs.
.
This package lets ra_riz.use_qt() show the library's boxes and dialogs
in a PyQt6 application.")

set(CPACK_DEBIAN_PYTHON-QT5_PACKAGE_NAME python3-ra-riz-qt5)
set(CPACK_DEBIAN_PYTHON-QT5_PACKAGE_SECTION python)
set(CPACK_COMPONENT_PYTHON-QT5_DEPENDS python qt5)
set(CPACK_COMPONENT_PYTHON-QT5_DESCRIPTION
    "survey-coordinate helpers for desktop applications - Python 3 Qt 5 part
RA_Riz gives Linux desktop applications that work with plane survey
coordinates angle text, bearings, typed-number validation, settings,
sorting, files and dialogs.
.
This package lets ra_riz.use_qt() show the library's boxes and dialogs
in a PyQt5 application, QGIS and its plugins among them.")

include(CPack)
