# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# The compiler with POSIX threads: the default one (win32 threads) has no std::mutex nor
# std::jthread. The programs carry libstdc++ and libgcc inside them, so they need no DLL
# beyond Windows' own; wine runs them for the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(kavlo_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${kavlo_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${kavlo_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${kavlo_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${kavlo_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libstdc++ -static-libgcc -static")

find_program(KAVLO_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KAVLO_WINE})
