# Compiles dangling_views.cpp with clang twice: as it is, which must give no
# warning, and with QUORLC_DANGLING, which must give exactly one -Wdangling
# warning for each line marked "// dangles".
#
#   cmake -DCXX=... -DINCLUDE=... -DSOURCE=... -P check_dangling.cmake
cmake_minimum_required(VERSION 3.25)

# INCLUDE is a list: the public headers and the folder of the generated ones.
list(TRANSFORM INCLUDE PREPEND -I OUTPUT_VARIABLE include_flags)
set(compile ${CXX} -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic ${include_flags} ${SOURCE})

execute_process(COMMAND ${compile} -Werror RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "the legal uses of views do not compile cleanly (${rc}):\n${out}")
endif()

execute_process(COMMAND ${compile} -DQUORLC_DANGLING RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(READ ${SOURCE} source)
string(REGEX MATCHALL "// dangles\n" marked "${source}")
string(REGEX MATCHALL "warning: [^\n]*\\[-Wdangling\\]" warned "${out}")
list(LENGTH marked expected)
list(LENGTH warned got)
if(NOT rc EQUAL 0 OR NOT got EQUAL expected)
  message(FATAL_ERROR "expected ${expected} -Wdangling warnings and no error, got ${got} (${rc}):\n${out}")
endif()
