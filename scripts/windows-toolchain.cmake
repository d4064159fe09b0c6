# Cross-builds for 64-bit Windows with Debian's MinGW-w64 compilers (the posix thread model,
# which has std::thread and std::mutex). The libraries are found in the prefix that
# scripts/windows-deps.sh makes: QELVORO_WINDOWS_PREFIX, from the cache line or the environment.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT QELVORO_WINDOWS_PREFIX)
  set(QELVORO_WINDOWS_PREFIX "$ENV{QELVORO_WINDOWS_PREFIX}")
endif()
# try_compile projects run this file again and need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QELVORO_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${QELVORO_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config, where it runs, sees only the prefix's Windows libraries, never the system's.
if(QELVORO_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${QELVORO_WINDOWS_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
endif()
