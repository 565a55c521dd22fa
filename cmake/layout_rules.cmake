# SPDX-License-Identifier: MIT
# The layers keep to their folders: the core (the window's form among it) and the
# operating-system seam include no Qt, nothing above the seam includes a system header of
# POSIX or Windows, and the command line includes nothing of Qt or the window. Checked at
# every configure.
set(kavlo_posix_headers
  "unistd|termios|fcntl|poll|grp|pwd|signal|dirent|iconv|dlfcn|sys/[a-z_]+|linux/[a-z_]+|asm/[a-z_]+")
set(kavlo_windows_headers
  "(windows|winbase|winioctl|winreg|setupapi|devguid|initguid|cfgmgr32|sddl|timeapi|mmsystem|io|direct|process)\\.h>")

# Stops with an error when a source file matched by `globs` includes a header matching
# `pattern`, which begins with the include's opening < or ".
function(kavlo_forbid_includes what pattern)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARGN})
  foreach(source ${sources})
    file(STRINGS "${source}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*(${pattern})")
    if(hits)
      list(GET hits 0 hit)
      message(FATAL_ERROR "${source} includes ${what}: ${hit}")
    endif()
  endforeach()
endfunction()

set(kavlo_qt_headers "<(Q[A-Za-z]*|Qt[A-Za-z]*/)")
kavlo_forbid_includes("Qt, below the window" "${kavlo_qt_headers}"
  ${PROJECT_SOURCE_DIR}/config/*.h ${PROJECT_SOURCE_DIR}/config/*.cpp
  ${PROJECT_SOURCE_DIR}/protocol/*.h ${PROJECT_SOURCE_DIR}/protocol/*.cpp
  ${PROJECT_SOURCE_DIR}/os/*.h ${PROJECT_SOURCE_DIR}/os/*.cpp
  ${PROJECT_SOURCE_DIR}/files/*.h ${PROJECT_SOURCE_DIR}/files/*.cpp
  ${PROJECT_SOURCE_DIR}/texts/*.h ${PROJECT_SOURCE_DIR}/texts/*.cpp
  ${PROJECT_SOURCE_DIR}/form/*.h ${PROJECT_SOURCE_DIR}/form/*.cpp)
# os/<system>/ is the only place for the system's own headers: the core, the serial
# component, the window and the command line reach the system through the seam.
file(GLOB kavlo_seam_top CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/os/*.h ${PROJECT_SOURCE_DIR}/os/*.cpp)
kavlo_forbid_includes("a system header above the operating-system seam"
  "<(${kavlo_posix_headers})|<${kavlo_windows_headers}"
  ${PROJECT_SOURCE_DIR}/config/*.h ${PROJECT_SOURCE_DIR}/config/*.cpp
  ${kavlo_seam_top}
  ${PROJECT_SOURCE_DIR}/protocol/*.h ${PROJECT_SOURCE_DIR}/protocol/*.cpp
  ${PROJECT_SOURCE_DIR}/files/*.h ${PROJECT_SOURCE_DIR}/files/*.cpp
  ${PROJECT_SOURCE_DIR}/texts/*.h ${PROJECT_SOURCE_DIR}/texts/*.cpp
  ${PROJECT_SOURCE_DIR}/form/*.h ${PROJECT_SOURCE_DIR}/form/*.cpp
  ${PROJECT_SOURCE_DIR}/serial/*.h ${PROJECT_SOURCE_DIR}/serial/*.cpp
  ${PROJECT_SOURCE_DIR}/app/*.h ${PROJECT_SOURCE_DIR}/app/*.cpp
  ${PROJECT_SOURCE_DIR}/cli/*.h ${PROJECT_SOURCE_DIR}/cli/*.cpp)
# kavlo01-cli stands on the core alone: no Qt, nothing of the window's or its serial component's.
kavlo_forbid_includes("Qt or the window's code, in the command line" "${kavlo_qt_headers}|\"(app|serial)/"
  ${PROJECT_SOURCE_DIR}/cli/*.h ${PROJECT_SOURCE_DIR}/cli/*.cpp)
# The Windows face of the window draws with the Win32 API alone: no Qt, nothing of the Qt face.
kavlo_forbid_includes("Qt or the Qt window's code, in the Windows window" "${kavlo_qt_headers}|\"(app|serial)/"
  ${PROJECT_SOURCE_DIR}/win32/*.h ${PROJECT_SOURCE_DIR}/win32/*.cpp)
