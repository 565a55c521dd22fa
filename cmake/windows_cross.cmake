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
add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
foreach(target CLI11::CLI11 nlohmann_json::nlohmann_json)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${kavlo_headers}
                                             INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${kavlo_headers})
endforeach()
set(CLI11_FOUND TRUE)
set(nlohmann_json_FOUND TRUE)

# Every program built here runs under wine in a prefix of this build's own, through a
# wrapper that starts the wine server apart from the caller's output first: otherwise
# the server keeps CTest's pipes open and CTest waits for ever.
set(KAVLO_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${PROJECT_BINARY_DIR}/wine-run @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)
# A new prefix takes wine several seconds to make: once here, not in a test's time.
execute_process(COMMAND ${PROJECT_BINARY_DIR}/wine-run cmd /c exit
                INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET)
