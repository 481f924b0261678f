# The exported CMake package and the pkg-config files: ra_riz::ra_riz,
# ra_riz::testing and, when built, ra_riz::qt (Qt 6) and ra_riz::qt5 (Qt 5), each
# Qt backend its own export set, so hosts without Qt need no Qt. The targets
# themselves are installed where they are made (ra_riz/, ra_riz/qt/, tools/riz/,
# python/). Every file belongs to a component, one per Debian package
# (cmake/packaging.cmake): runtime, testing, dev, qt, qt-dev, qt5, qt5-dev, tool and
# python.
include(CMakePackageConfigHelpers)
set(ra_riz_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/ra_riz)
install(EXPORT ra_rizTargets NAMESPACE ra_riz:: DESTINATION ${ra_riz_cmake_dir} COMPONENT dev)
set(ra_riz_pc_files ra_riz ra_riz-testing)
foreach(qt IN LISTS RA_RIZ_QT_VERSIONS)
  set(suffix ${qt})
  if(qt EQUAL 6)
    set(suffix "")
  endif()
  install(EXPORT ra_rizQt${suffix}Targets NAMESPACE ra_riz:: DESTINATION ${ra_riz_cmake_dir}
          COMPONENT qt${suffix}-dev)
  list(APPEND ra_riz_pc_files ra_riz-qt${suffix})
endforeach()
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/ra_rizConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/ra_rizConfig.cmake
                              INSTALL_DESTINATION ${ra_riz_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ra_rizConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ra_rizConfig.cmake
              ${PROJECT_BINARY_DIR}/ra_rizConfigVersion.cmake
        DESTINATION ${ra_riz_cmake_dir} COMPONENT dev)

# The .pc files are written when they are installed, with the prefix they are
# installed under (cmake --install --prefix, or /usr in a package), so that
# pkg-config gives plain paths: /usr/include, not .../pkgconfig/../../include. A
# tree unpacked elsewhere is read with PKG_CONFIG_SYSROOT_DIR.
foreach(pc IN LISTS ra_riz_pc_files)
  set(component dev)
  if(pc MATCHES "^ra_riz-(qt[0-9]*)$")
    set(component ${CMAKE_MATCH_1}-dev)
  endif()
  # Everything but the prefix now; @ra_riz_pc_prefix@ stays for the install.
  set(ra_riz_pc_prefix "@ra_riz_pc_prefix@")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/pc/${pc}.pc.in @ONLY)
  install(CODE "
    set(ra_riz_pc_prefix \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${PROJECT_BINARY_DIR}/pc/${pc}.pc.in\" \"${PROJECT_BINARY_DIR}/pc/${pc}.pc\" @ONLY)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\"
         TYPE FILE FILES \"${PROJECT_BINARY_DIR}/pc/${pc}.pc\")"
    COMPONENT ${component})
endforeach()
