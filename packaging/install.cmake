# What `cmake --install` puts under the prefix: the module, the libraries it
# shares with a host, the two programs (runtime); the exports header with the
# database layer's headers a host needs to hand a connection over, a CMake
# package config and a pkg-config file (development). Relocatable: the
# binaries find each other through $ORIGIN and the package files through
# their own location, nothing points back at the source or build tree.
include(CMakePackageConfigHelpers)

install(TARGETS platform_core platform_db erp_database relatorios_module
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development)
install(TARGETS erp-host relatorios RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
set_target_properties(erp-host relatorios PROPERTIES INSTALL_RPATH "${RELATORIOS_PROGRAM_RPATH}")

# The exports header and what a host includes to open the connection it hands over.
set(RELATORIOS_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/relatorios)
foreach(header
    src/host/relatorios_exports.h
    src/platform/core/module_error.h
    src/platform/db/alias_registry.h src/platform/db/connection.h src/platform/db/driver.h
    src/platform/db/errors.h src/platform/db/handle_registry.h src/platform/db/parameter_list.h
    src/platform/db/query.h src/platform/db/value.h
    db/erp_database.h)
  string(REGEX REPLACE "^src/" "" relative ${header})
  get_filename_component(folder ${relative} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${RELATORIOS_INCLUDEDIR}/${folder} COMPONENT development)
endforeach()

set(RELATORIOS_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Relatorios)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/RelatoriosConfig.cmake.in
  ${CMAKE_BINARY_DIR}/package/RelatoriosConfig.cmake
  INSTALL_DESTINATION ${RELATORIOS_CMAKEDIR}
  PATH_VARS CMAKE_INSTALL_LIBDIR RELATORIOS_INCLUDEDIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/RelatoriosConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/RelatoriosConfig.cmake ${CMAKE_BINARY_DIR}/package/RelatoriosConfigVersion.cmake
        DESTINATION ${RELATORIOS_CMAKEDIR} COMPONENT development)

file(RELATIVE_PATH RELATORIOS_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
configure_file(${CMAKE_CURRENT_LIST_DIR}/relatorios.pc.in ${CMAKE_BINARY_DIR}/package/relatorios.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/relatorios.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT development)
