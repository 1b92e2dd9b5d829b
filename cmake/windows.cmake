# What a Windows build needs beyond the sources: zlib linked in, so that the
# program needs no zlib1.dll; the application manifest (UTF-8 code page, long
# paths, run as the invoker, Windows 7 to 11); and a version resource from
# project().
if(NOT WIN32)
  return()
endif()

set(ZLIB_USE_STATIC_LIBS ON)
if(MINGW)
  enable_language(RC)
endif()

# Gives `target` the application manifest: the UTF-8 active code page, long
# path awareness, the asInvoker execution level and the supported systems.
function(quorlc_use_utf8_code_page target)
  if(MINGW)
    set(rc ${PROJECT_SOURCE_DIR}/src/cli/windows/quorlc-script.rc)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/src/cli/windows/quorlc-script.manifest)
    target_sources(${target} PRIVATE ${rc})
  elseif(MSVC)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/cli/windows/quorlc-script.manifest)
  endif()
endfunction()

# The copyright line of the LICENSE, as the version resources state it.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE QUORLC_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
set(QUORLC_VENDOR "the quorlc-script authors")

# Gives `target` a version resource: the version, description and copyright
# that Explorer shows under Properties, Details. `file_type` is VFT_APP for a
# program or VFT_DLL for a library.
function(quorlc_add_version_info target file_type)
  set(QUORLC_FILE_TYPE ${file_type})
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  set(QUORLC_INTERNAL_NAME ${name})
  if(file_type STREQUAL "VFT_DLL")
    set(QUORLC_FILE_NAME ${name}.dll)
  else()
    set(QUORLC_FILE_NAME ${name}.exe)
  endif()
  set(rc ${PROJECT_BINARY_DIR}/version/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
