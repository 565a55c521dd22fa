# SPDX-License-Identifier: MIT
# What the cross build for Windows needs beyond its toolchain file (cmake/mingw-w64.cmake).
#
# Debian's CMake files for CLI11 and nlohmann-json export /usr/include, which would pull
# glibc's headers into a MinGW compile: the build takes a copy of the two header folders
# into its own tree and offers them under the packages' target names.
set(kavlo_headers ${PROJECT_BINARY_DIR}/header-libraries)
foreach(folder CLI nlohmann)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/setup")
  endif()
  file(COPY /usr/include/${folder} DESTINATION ${kavlo_headers})
endforeach()
# find_package(CLI11) and find_package(nlohmann_json 3) find these package files, which
# offer the copies under the packages' own target names.
file(STRINGS /usr/include/nlohmann/detail/abi_macros.hpp kavlo_json_version
     REGEX "#define NLOHMANN_JSON_VERSION_(MAJOR|MINOR|PATCH) ")
string(REGEX REPLACE "[^;]* ([0-9]+) *//[^;]*" "\\1" kavlo_json_version "${kavlo_json_version}")
list(JOIN kavlo_json_version . kavlo_json_version)
foreach(package CLI11 nlohmann_json)
  set(target ${package}::${package})
  file(WRITE ${kavlo_headers}/cmake/${package}/${package}Config.cmake
       "if(NOT TARGET ${target})\n"
       "  add_library(${target} INTERFACE IMPORTED)\n"
       "  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES \"${kavlo_headers}\")\n"
       "endif()\n")
  set(${package}_DIR ${kavlo_headers}/cmake/${package} CACHE PATH "" FORCE)
endforeach()
file(WRITE ${kavlo_headers}/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake
     "set(PACKAGE_VERSION ${kavlo_json_version})\n"
     "if(PACKAGE_FIND_VERSION_MAJOR EQUAL 3)\n  set(PACKAGE_VERSION_COMPATIBLE TRUE)\nendif()\n")
list(APPEND CMAKE_FIND_ROOT_PATH ${kavlo_headers})
find_package(CLI11 CONFIG REQUIRED)
find_package(nlohmann_json 3 REQUIRED)

# Every program built here runs under wine in a prefix of this build's own, through a
# wrapper that starts the wine server apart from the caller's output first: otherwise
# the server keeps CTest's pipes open and CTest waits for ever.
set(KAVLO_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${PROJECT_BINARY_DIR}/wine-run @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)
# A new prefix takes wine several seconds to make: once here, not in a test's time. Its
# output goes to a file: wine's background processes would hold a pipe open for ever.
execute_process(COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/wine-prefix.sh ${KAVLO_WINE_PREFIX}
                INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
