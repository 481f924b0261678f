# The classes of the library's types and its enumerations (_classes.py) and the
# package's type stubs (__init__.pyi), written beside the module from what it lists
# of itself; made again whenever the module is.
set(ra_riz_generated ${RA_RIZ_PYTHON_PACKAGE_DIR}/_classes.py
    ${RA_RIZ_PYTHON_PACKAGE_DIR}/__init__.pyi)
add_custom_command(
  OUTPUT ${ra_riz_generated}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/gen_classes.py
          ${RA_RIZ_PYTHON_PACKAGE_DIR}
  DEPENDS ra_riz_python $<TARGET_FILE:ra_riz_python> $<TARGET_FILE:ra_riz>
          ${CMAKE_CURRENT_SOURCE_DIR}/gen_classes.py
  COMMENT "Generating the ra_riz Python classes and type stubs"
  VERBATIM)
add_custom_target(ra_riz_python_classes ALL DEPENDS ${ra_riz_generated})
install(FILES ${ra_riz_generated} DESTINATION ${RA_RIZ_PYTHON_INSTALL_DIR}/ra_riz
        COMPONENT python)

# Everything the Python package is made of, for the build of pip install (setup.py).
add_custom_target(ra_riz_python_package)
add_dependencies(ra_riz_python_package ra_riz_python_classes ${ra_riz_python_qt_targets})
