# Runs inside CPack after the components are staged and before they are packed
# (CPACK_PRE_BUILD_SCRIPTS): what Debian asks of every package and that an
# ordinary install does not want. Each package gets its copyright file and a
# changelog; manual pages are compressed. md5sums are taken after this.
string(TIMESTAMP RA_RIZ_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC) # SOURCE_DATE_EPOCH
set(work ${CPACK_TOPLEVEL_DIRECTORY}/ra_riz-debian)
file(MAKE_DIRECTORY ${work})
configure_file(${CPACK_RA_RIZ_DEBIAN_DIR}/changelog.in ${work}/changelog @ONLY)
execute_process(COMMAND gzip -9nf ${work}/changelog COMMAND_ERROR_IS_FATAL ANY)

foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${component} upper)
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  set(root ${CPACK_TEMPORARY_DIRECTORY}/${component})
  set(doc ${root}/usr/share/doc/${package})
  file(MAKE_DIRECTORY ${doc})
  file(COPY ${CPACK_RA_RIZ_DEBIAN_DIR}/copyright ${work}/changelog.gz DESTINATION ${doc}
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  file(GLOB_RECURSE pages ${root}/usr/share/man/*.[1-9])
  foreach(page IN LISTS pages)
    execute_process(COMMAND gzip -9nf ${page} COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endforeach()
