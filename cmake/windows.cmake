# What a Windows build needs beyond the sources: zlib linked in, so that the
# program needs no zlib1.dll, and the manifest that makes the narrow file
# functions take UTF-8 paths.
if(NOT WIN32)
  return()
endif()

set(ZLIB_USE_STATIC_LIBS ON)
if(MINGW)
  enable_language(RC)
endif()

# Gives `target` the application manifest with the UTF-8 active code page.
function(quorlc_use_utf8_code_page target)
  if(MINGW)
    set(rc ${PROJECT_SOURCE_DIR}/src/cli/quorlc-script.rc)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/src/cli/quorlc-script.manifest)
    target_sources(${target} PRIVATE ${rc})
  elseif(MSVC)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/cli/quorlc-script.manifest)
  endif()
endfunction()
