# Builds the C-only consumer CONSUMER_DIR against the library installed in
# PREFIX twice, as tools written in C would: as a CMake project of language C
# linking quorlc::quorlc_c, and with nothing but the C compiler and
# pkg-config. Runs both on SAMPLE and compares their output with EXPECTED.
#
#   cmake -DPREFIX=... -DLIBDIR=... -DGENERATOR=... -DMAKE_PROGRAM=... -DC_COMPILER=...
#         -DWORK_DIR=... -DCONSUMER_DIR=... -DSAMPLE=... -DEXPECTED=...
#         -P run_c_consumers.cmake
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/script_steps.cmake)
require_variables(run_c_consumers.cmake PREFIX LIBDIR GENERATOR C_COMPILER WORK_DIR CONSUMER_DIR SAMPLE EXPECTED)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(expect_output step program)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ARGN} ${program} ${SAMPLE}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL EXPECTED OR NOT err STREQUAL "")
    message(FATAL_ERROR "${step}: exited with ${rc}\nstdout:\n${out}\nexpected:\n${EXPECTED}\nstderr:\n${err}")
  endif()
endfunction()

# A CMake project whose only language is C.
set(build ${WORK_DIR}/cmake)
set(configure_args -S ${CONSUMER_DIR} -B ${build} -G ${GENERATOR} -DCMAKE_C_COMPILER=${C_COMPILER}
  -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
if(MAKE_PROGRAM)
  list(APPEND configure_args -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM})
endif()
run("configuring the C project" ${CMAKE_COMMAND} ${configure_args})
run("building the C project" ${CMAKE_COMMAND} --build ${build})
expect_output("the C project" ${build}/quorlc-c-consumer)

# The compiler and pkg-config alone; the program finds the library through
# the loader's path, as it would in a standard prefix.
find_program(pkg_config NAMES pkg-config pkgconf REQUIRED)
set(ENV{PKG_CONFIG_PATH} ${PREFIX}/${LIBDIR}/pkgconfig)
execute_process(COMMAND ${pkg_config} --cflags --libs quorlc RESULT_VARIABLE rc OUTPUT_VARIABLE flags
  ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pkg-config does not know quorlc under ${PREFIX}:\n${err}")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
run("building with pkg-config" ${C_COMPILER} -std=c99 -Wall -Wextra -Werror -pedantic ${CONSUMER_DIR}/c_consumer.c
  ${flags} -o ${WORK_DIR}/pkg-config-consumer)
expect_output("the pkg-config build" ${WORK_DIR}/pkg-config-consumer LD_LIBRARY_PATH=${PREFIX}/${LIBDIR})
