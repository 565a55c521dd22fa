# SPDX-License-Identifier: MIT
# What the Debian packages hold beyond the programs, and CPack's DEB generator over the
# install rules (scripts/package; the package test in tests/package). Two packages, one
# per install component: kavlo01 (the window and kavlo01-cli) and kavlo01-sim (the
# simulated module, a tool for trying and testing), which kavlo01 suggests.

set(KAVLO_MAINTAINER "The Konfigurator KAVLO-01 authors <kavlo01@kavlo01.example>"
    CACHE STRING "The package's maintainer, as \"name <address>\"")
# AppStream takes screenshots only from the web; this is where docs/window.png is
# published.
set(KAVLO_SCREENSHOT_URL "https://kavlo01.example/docs/window.png"
    CACHE STRING "The web address of docs/window.png")

include(${CMAKE_CURRENT_LIST_DIR}/source_date.cmake)

configure_file(${PROJECT_SOURCE_DIR}/app/si.kavlo01.konfigurator.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/si.kavlo01.konfigurator.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/si.kavlo01.konfigurator.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT kavlo01)

# Manual pages and the changelog go compressed as Debian keeps them: gzip -9n, without
# the name and time of the file. The source is configured first (@PROJECT_VERSION@,
# @KAVLO_SOURCE_DATE@, ...), so a manual page names the version spelled in project() and
# the date of the sources. Any folder may install a manual page with this; a translated
# page, whose name is the original's, is made under its own destination.
find_program(KAVLO_GZIP gzip REQUIRED)
function(kavlo_install_gzipped source destination component)
  get_filename_component(name ${source} NAME)
  string(REGEX REPLACE "\\.in$" "" name ${name})   # a template is installed by what it makes
  set(configured ${PROJECT_BINARY_DIR}/packaging/${component}/${destination}/${name})
  configure_file(${source} ${configured} @ONLY)
  set(gzipped ${configured}.gz)
  add_custom_command(OUTPUT ${gzipped}
    COMMAND ${KAVLO_GZIP} -9nc ${configured} > ${gzipped}
    DEPENDS ${configured} VERBATIM)
  string(MAKE_C_IDENTIFIER "kavlo_gzip_${component}_${destination}_${name}" target)
  add_custom_target(${target} ALL DEPENDS ${gzipped})
  install(FILES ${gzipped} DESTINATION ${destination} COMPONENT ${component})
endfunction()

# Each package's /usr/share/doc: the licence and the changelog, made from the version and
# the date of the sources.
foreach(package kavlo01 kavlo01-sim)
  set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${package})
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${doc_dir} RENAME copyright COMPONENT ${package})
  kavlo_install_gzipped(${PROJECT_SOURCE_DIR}/cmake/changelog.in ${doc_dir} ${package})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL kavlo01 kavlo01-sim)
set(CPACK_PACKAGE_NAME kavlo01)
set(CPACK_PACKAGE_VENDOR "The Konfigurator KAVLO-01 authors")
set(CPACK_DEBIAN_PACKAGE_SOURCE kavlo01)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KAVLO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_KAVLO01_PACKAGE_NAME kavlo01)
set(CPACK_DEBIAN_KAVLO01_PACKAGE_SUGGESTS kavlo01-sim)
set(CPACK_DEBIAN_KAVLO01_DESCRIPTION
    "configurator for the KAVLO-01 GSM alarm module
Konfigurator KAVLO-01 sets up the KAVLO-01, a GSM alarm and messaging
module with eight digital inputs, over a serial line: GSM numbers, system
messages, listen-in, PIN and access code, and a message with its recipients
for each input. It saves and opens configuration files, finds the module on
a serial port, writes the configuration to it and verifies it, and reads it
back. The window is Slovenian.
.
The package holds the window, kavlo01, and its command-line companion,
kavlo01-cli, which reads, writes, verifies and compares configurations from
a shell or a script, several modules at once, and keeps them as JSON.")

set(CPACK_DEBIAN_KAVLO01-SIM_PACKAGE_NAME kavlo01-sim)
set(CPACK_DEBIAN_KAVLO01-SIM_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_KAVLO01-SIM_DESCRIPTION
    "simulated KAVLO-01 GSM alarm module on a pseudo-terminal
kavlo01-sim behaves on a pseudo-terminal as the KAVLO-01 GSM alarm module does
on a serial line, so that the configurator kavlo01 and its command line
kavlo01-cli can be tried and tested without the hardware. Its options make it
misbehave on purpose: silent, slow, garbled or vanishing in the middle of an
exchange.")

# CPack sets every file's time in the package to SOURCE_DATE_EPOCH when that is in its
# environment; the project's file gives it the date of the sources when the caller
# did not.
set(CPACK_KAVLO_SOURCE_DATE_EPOCH ${KAVLO_SOURCE_DATE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_project.cmake)
include(CPack)
