# Installs the build in BUILD_DIR into a fresh prefix under WORK_DIR, checks
# that the installed headers include nothing but each other and the standard
# library, builds the consumer project CONSUMER_DIR against that prefix with
# the same generator, compilers and flags, runs it on SAMPLE and compares its
# output with EXPECTED.
#
#   cmake -DBUILD_DIR=... -DCONFIG=... -DGENERATOR=... -DMAKE_PROGRAM=...
#         -DC_COMPILER=... -DCXX_COMPILER=... -DCXX_FLAGS=... -DWORK_DIR=...
#         -DCONSUMER_DIR=... -DSAMPLE=... -DEXPECTED=... -P run_consumer.cmake
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/script_steps.cmake)
require_variables(run_consumer.cmake BUILD_DIR GENERATOR C_COMPILER CXX_COMPILER WORK_DIR CONSUMER_DIR SAMPLE EXPECTED)

set(prefix ${WORK_DIR}/prefix)
set(consumer_build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})

set(config_args)
if(CONFIG)
  set(config_args --config ${CONFIG})
endif()

run("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} ${config_args})

# A consumer compiles the installed headers only: an include of anything else
# (a header left in the build tree, zlib) would fail in its build or bring a
# header it did not ask for.
file(GLOB_RECURSE headers RELATIVE ${prefix}/include ${prefix}/include/*)
if(NOT headers)
  message(FATAL_ERROR "no headers installed under ${prefix}/include")
endif()
foreach(header IN LISTS headers)
  if(NOT header MATCHES "^quorlc/[a-z_]+\\.h$")
    message(FATAL_ERROR "installed outside include/quorlc/: ${header}")
  endif()
  file(STRINGS ${prefix}/include/${header} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "<(quorlc/[a-z_]+\\.h)>")
      if(NOT EXISTS ${prefix}/include/${CMAKE_MATCH_1})
        message(FATAL_ERROR "${header} includes ${CMAKE_MATCH_1}, which is not installed")
      endif()
    elseif(NOT line MATCHES "<[a-z_]+(\\.h)?>" OR line MATCHES "<(zlib|zconf)\\.h>")
      message(FATAL_ERROR "${header} includes what is neither public nor the standard library: ${line}")
    endif()
  endforeach()
endforeach()

set(configure_args -S ${CONSUMER_DIR} -B ${consumer_build} -G ${GENERATOR}
  -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_CXX_FLAGS=${CXX_FLAGS}
  -DCMAKE_PREFIX_PATH=${prefix})
if(MAKE_PROGRAM)
  list(APPEND configure_args -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM})
endif()
if(CONFIG)
  list(APPEND configure_args -DCMAKE_BUILD_TYPE=${CONFIG})
endif()
run("configuring the consumer" ${CMAKE_COMMAND} ${configure_args})

# The package must come from the fresh prefix, not from an older install.
file(STRINGS ${consumer_build}/CMakeCache.txt package_dir REGEX "^quorlc_DIR:")
string(REGEX REPLACE "^quorlc_DIR:[A-Z]+=" "" package_dir "${package_dir}")
cmake_path(IS_PREFIX prefix "${package_dir}" NORMALIZE from_prefix)
if(NOT from_prefix)
  message(FATAL_ERROR "the consumer found quorlc in ${package_dir}, not under ${prefix}")
endif()

run("building the consumer" ${CMAKE_COMMAND} --build ${consumer_build} ${config_args})

find_program(consumer quorlc-consumer PATHS ${consumer_build} ${consumer_build}/${CONFIG} NO_DEFAULT_PATH REQUIRED)
execute_process(COMMAND ${consumer} ${SAMPLE} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL EXPECTED OR NOT err STREQUAL "")
  message(FATAL_ERROR "the consumer exited with ${rc}\nstdout:\n${out}\nexpected:\n${EXPECTED}\nstderr:\n${err}")
endif()
