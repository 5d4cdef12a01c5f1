# `make package` (cpack in the build folder): two Debian packages, relatorios
# with the module, the shared libraries and the programs, and relatorios-dev
# with what a host project builds against. Library dependencies come from the
# binaries (dpkg-shlibdeps); the fonts the reports are laid out with and Qt's
# own translations (the standard dialogs' words in the module's languages)
# are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME relatorios)
set(CPACK_PACKAGE_VENDOR "Relatórios")
set(CPACK_PACKAGE_CONTACT "Relatórios developers <relatorios@erp.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "report module of an ERP for meat-packing companies")
set(CPACK_PACKAGE_DESCRIPTION "The loading-traceability report R203 as a library an ERP host loads,
with a small ERP host and a command-line program that runs the report without a screen.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME relatorios)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION misc)
# The shared libraries are in the linker's cache as soon as the package is there.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/triggers)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME relatorios-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "relatorios (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "The loading-traceability report R203 as a library an ERP host loads
(librelatorios.so.1), the libraries it shares with its host, a small ERP
host (erp-host) and a command-line program that runs the report without a
screen (relatorios).")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "The header of the module's exports and of the database layer a host
opens its connection with, a CMake package config (find_package(Relatorios))
and a pkg-config file (relatorios), to build a host that loads the module.")
# Each package's copyright and changelog, where Debian looks for them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
file(ARCHIVE_CREATE OUTPUT ${CMAKE_BINARY_DIR}/package/changelog.gz PATHS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog
     FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9)
foreach(component runtime development)
  string(TOUPPER ${component} upper)
  set(docdir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright DESTINATION ${docdir} COMPONENT ${component})
  install(FILES ${CMAKE_BINARY_DIR}/package/changelog.gz DESTINATION ${docdir} COMPONENT ${component})
endforeach()
include(CPack)
