# SPDX-License-Identifier: MIT
# What the Debian package holds beyond the programs, and CPack's DEB generator over the
# install rules (scripts/package; the package test in tests/package).

set(KAVLO_MAINTAINER "The Konfigurator KAVLO-01 authors <kavlo01@kavlo01.example>"
    CACHE STRING "The package's maintainer, as \"name <address>\"")
# AppStream takes screenshots only from the web; this is where docs/window.png is
# published.
set(KAVLO_SCREENSHOT_URL "https://kavlo01.example/docs/window.png"
    CACHE STRING "The web address of docs/window.png")

set(KAVLO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/kavlo01)

configure_file(${PROJECT_SOURCE_DIR}/app/si.kavlo01.konfigurator.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/si.kavlo01.konfigurator.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/si.kavlo01.konfigurator.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT kavlo01)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${KAVLO_DOC_DIR} RENAME copyright COMPONENT kavlo01)

# Manual pages and the changelog go compressed as Debian keeps them: gzip -9n, without
# the name and time of the file, so a build gives the same bytes each time. Any folder
# may install a manual page with this. A translated page, whose name is the original's,
# names a language as a fourth argument ("sl"): it is made in a folder of its own.
find_program(KAVLO_GZIP gzip REQUIRED)
function(kavlo_install_gzipped source destination component)
  get_filename_component(name ${source} NAME)
  set(language "${ARGV3}")
  set(folder ${PROJECT_BINARY_DIR}/packaging/${language})
  set(gzipped ${folder}/${name}.gz)
  file(MAKE_DIRECTORY ${folder})
  add_custom_command(OUTPUT ${gzipped}
    COMMAND ${KAVLO_GZIP} -9nc ${source} > ${gzipped}
    DEPENDS ${source} VERBATIM)
  add_custom_target(kavlo_gzip_${language}${name} ALL DEPENDS ${gzipped})
  install(FILES ${gzipped} DESTINATION ${destination} COMPONENT ${component})
endfunction()

configure_file(${PROJECT_SOURCE_DIR}/cmake/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
kavlo_install_gzipped(${PROJECT_BINARY_DIR}/packaging/changelog ${KAVLO_DOC_DIR} kavlo01)

# One package holds every component, kavlo01-sim included.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavlo01)
set(CPACK_PACKAGE_VENDOR "The Konfigurator KAVLO-01 authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator for the KAVLO-01 GSM alarm module")
set(CPACK_PACKAGE_DESCRIPTION
    "Konfigurator KAVLO-01 sets up the KAVLO-01, a GSM alarm and messaging
module with eight digital inputs, over a serial line: GSM numbers, system
messages, listen-in, PIN and access code, and a message with its recipients
for each input. It saves and opens configuration files, finds the module on
a serial port, writes the configuration to it and verifies it, and reads it
back. The window is Slovenian.
.
The package also holds kavlo01-sim, a simulated module on a pseudo-terminal.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KAVLO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
