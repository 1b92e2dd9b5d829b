# Cross-compiles for 32-bit Windows with Debian's MinGW-w64 (packages
# g++-mingw-w64-i686-posix and libz-mingw-w64-dev). Build only: this
# machine's kernel cannot run 32-bit code.
set(MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
