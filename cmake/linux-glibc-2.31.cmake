# Builds for x86-64 Linux with glibc 2.31 or later (Debian 11, Ubuntu 20.04
# and every later release): the host's clang compiles and links against a
# Debian 11 root (packaging/linux-root.sh makes it) as the sysroot, with that
# root's glibc 2.31 and gcc 10's C++ runtime. The C++ runtime and unwinder are
# linked in statically: the root's libstdc++.a and libgcc_eh.a call nothing
# newer than glibc 2.31, while the host's call what its newer glibc offers.
# The programs then need glibc and zlib from the system, nothing else.
# Release packages are made with it (the `release` preset).
if(NOT QUORLC_LINUX_ROOT)
  if(DEFINED ENV{QUORLC_LINUX_ROOT})
    set(QUORLC_LINUX_ROOT $ENV{QUORLC_LINUX_ROOT})
  else()
    set(QUORLC_LINUX_ROOT /var/cache/quorlc/bullseye)
  endif()
endif()
if(NOT EXISTS ${QUORLC_LINUX_ROOT}/usr/include/x86_64-linux-gnu/gnu/libc-version.h)
  message(FATAL_ERROR "No Debian 11 root at ${QUORLC_LINUX_ROOT}; make it with `bash packaging/linux-root.sh`")
endif()
# try_compile's projects read this file again, without the cache.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUORLC_LINUX_ROOT)

set(CMAKE_SYSROOT ${QUORLC_LINUX_ROOT})
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET x86_64-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET x86_64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# As Debian links: no dependency on a library the program calls nothing of.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libstdc++ -static-libgcc -Wl,--as-needed")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libstdc++ -static-libgcc -Wl,--as-needed")
