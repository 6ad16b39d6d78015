# Cross-compiling the Windows game on Debian with mingw-w64:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# Debian's g++-mingw-w64-x86-64-posix: the POSIX thread model, which the
# draw's std::thread needs (the default win32 model has none of C++'s
# threads). The program is linked statically, winpthread whole, so that the
# .exe needs no DLL beside it, only the system's own. Tests built here run
# under wine where it is installed (CMake's cross-compiling emulator).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(AMORI_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${AMORI_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${AMORI_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${AMORI_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${AMORI_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -static takes libstdc++ and libgcc in; winpthread, which libstdc++'s
# threads call, would still come as libwinpthread-1.dll unless it too is
# linked in whole, statically.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,-Bstatic,--whole-archive -lwinpthread -Wl,--no-whole-archive")

find_program(AMORI_WINE wine)
if(AMORI_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${AMORI_WINE})
endif()
