# Renders the manual page PAGE with man (-DMAN=...) at 80 columns and with
# groff (-DGROFF=...), each with every warning turned on, and fails on any
# warning: man exits 0 even when the formatter complains.
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${PAGE}")
  message(FATAL_ERROR "no manual page at ${PAGE}")
endif()

set(ENV{MANWIDTH} 80)
set(ENV{MANPAGER} cat)
set(ENV{PAGER} cat)
set(renderers)
if(MAN)
  list(APPEND renderers "${MAN}|--warnings|-l|${PAGE}")
endif()
if(GROFF)
  list(APPEND renderers "${GROFF}|-man|-ww|-z|${PAGE}")
endif()

foreach(renderer IN LISTS renderers)
  string(REPLACE "|" ";" command "${renderer}")
  execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    string(REPLACE ";" " " shown "${command}")
    message(FATAL_ERROR "${shown} exited with ${rc}:\n${err}")
  endif()
endforeach()
