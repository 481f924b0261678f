# The classes of the library's types (_classes.py) and the package's type stubs
# (__init__.pyi), written beside the module from its member tables and the
# declarations in the headers; made again when either changes.
file(GLOB_RECURSE ra_riz_generator_inputs CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/ra_riz/*.h ${PROJECT_SOURCE_DIR}/ra_riz/*.cpp)
set(ra_riz_generated ${RA_RIZ_PYTHON_PACKAGE_DIR}/_classes.py
    ${RA_RIZ_PYTHON_PACKAGE_DIR}/__init__.pyi)
add_custom_command(
  OUTPUT ${ra_riz_generated}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/gen_classes.py
          ${RA_RIZ_PYTHON_PACKAGE_DIR} --source ${PROJECT_SOURCE_DIR}
  # The package's own functions beside the classes, declared by hand.
  COMMAND ${Python3_EXECUTABLE} -c
          "import sys; open(sys.argv[1], 'a').write(open(sys.argv[2]).read())"
          ${RA_RIZ_PYTHON_PACKAGE_DIR}/__init__.pyi ${CMAKE_CURRENT_SOURCE_DIR}/host_stubs.pyi
  DEPENDS ra_riz_python $<TARGET_FILE:ra_riz_python> ${CMAKE_CURRENT_SOURCE_DIR}/gen_classes.py
          ${CMAKE_CURRENT_SOURCE_DIR}/host_stubs.pyi ${ra_riz_generator_inputs}
  COMMENT "Generating the ra_riz Python classes and type stubs"
  VERBATIM)
add_custom_target(ra_riz_python_classes ALL DEPENDS ${ra_riz_generated})
install(FILES ${ra_riz_generated} DESTINATION ${RA_RIZ_PYTHON_INSTALL_DIR}/ra_riz
        COMPONENT python)
