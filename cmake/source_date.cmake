# SPDX-License-Identifier: MIT
# The date of the sources, for what the package carries as its date (changelog, release,
# manual pages) and for the times of the files in the package, so that two builds of one
# commit give the same bytes. Sets KAVLO_SOURCE_DATE_EPOCH (seconds since 1970),
# KAVLO_SOURCE_DATE (YYYY-MM-DD) and KAVLO_SOURCE_DATE_RFC2822 (Debian's changelog form).
#
# SOURCE_DATE_EPOCH when the builder sets it; otherwise the time of the last commit when
# the sources are a git checkout of their own; otherwise (an unpacked source archive)
# the time of CMakeLists.txt.

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(KAVLO_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
  if(NOT KAVLO_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a whole number of seconds: '${KAVLO_SOURCE_DATE_EPOCH}'")
  endif()
else()
  set(KAVLO_SOURCE_DATE_EPOCH "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    # Only the project's own repository counts, not one it happens to be unpacked in.
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
    if(status EQUAL 0 AND top)
      file(REAL_PATH "${top}" top)
      file(REAL_PATH "${PROJECT_SOURCE_DIR}" source)
    endif()
    if(status EQUAL 0 AND top STREQUAL source)
      execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                      OUTPUT_VARIABLE KAVLO_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      # A new commit or checkout configures again, so the dates follow it.
      execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
                      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                      OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(EXISTS "${git_dir}/logs/HEAD")
        set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/logs/HEAD")
      endif()
    endif()
  endif()
  if(NOT KAVLO_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CMakeLists.txt KAVLO_SOURCE_DATE_EPOCH "%s" UTC)
  endif()
endif()

# string(TIMESTAMP) formats SOURCE_DATE_EPOCH when it is set; names of days and months
# are CMake's own, in English whatever the locale, as the changelog needs them.
set(saved "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${KAVLO_SOURCE_DATE_EPOCH})
string(TIMESTAMP KAVLO_SOURCE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP KAVLO_SOURCE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(saved STREQUAL "")
  unset(ENV{SOURCE_DATE_EPOCH})
else()
  set(ENV{SOURCE_DATE_EPOCH} "${saved}")
endif()
