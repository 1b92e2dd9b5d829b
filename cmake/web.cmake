# The WebAssembly build (the `web` preset, with emscripten's toolchain file):
# the library compiled to wasm behind its C interface, and the one-file page
# quorlc-inspector.html that carries it.

# Every other build puts the page that the web build made into its release
# package: beside the tool on Windows, in share/quorlc-script/ elsewhere, so
# build the web preset first. Elsewhere the page is taken when it exists at
# install time. The Windows zip is the download for modders, whose README.txt
# lists the page: installing it, and so packaging it, fails without the page,
# with a line that says how to build it.
if(NOT EMSCRIPTEN)
  set(QUORLC_INSPECTOR_PAGE ${PROJECT_SOURCE_DIR}/build/web/quorlc-inspector.html CACHE FILEPATH
    "The page that the packages carry, when it has been built")
  if(WIN32)
    install(CODE "
      if(NOT EXISTS \"${QUORLC_INSPECTOR_PAGE}\")
        message(FATAL_ERROR \"The Windows zip carries quorlc-inspector.html, and ${QUORLC_INSPECTOR_PAGE} does not exist: \"
          \"build it first with  cmake --preset web && cmake --build --preset web  in ${PROJECT_SOURCE_DIR} \"
          \"(or name a built page with -DQUORLC_INSPECTOR_PAGE=<file>), then package again.\")
      endif()" COMPONENT runtime)
    install(FILES ${QUORLC_INSPECTOR_PAGE} DESTINATION . COMPONENT runtime)
  else()
    install(FILES ${QUORLC_INSPECTOR_PAGE} DESTINATION ${CMAKE_INSTALL_DATADIR}/quorlc-script COMPONENT runtime OPTIONAL)
  endif()
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/zlib-wasm.cmake)

# emscripten turns C++ exceptions off unless asked; the library relies on them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# emcc's JavaScript optimiser needs acorn, which Debian installs where only
# Debian's own node looks unless told.
set(QUORLC_NODE_MODULES /usr/share/nodejs CACHE PATH "Where node finds acorn for emcc")
# The most memory the page's WebAssembly may take; past it a load or a listing
# fails with "out of memory" rather than taking the tab down. A decompression
# bomb of 256 MiB already needs more to load.
set(QUORLC_WEB_MEMORY_MIB 1024 CACHE STRING "Largest WebAssembly memory of the page, in MiB")
math(EXPR web_memory_bytes "${QUORLC_WEB_MEMORY_MIB} * 1048576")
find_program(QUORLC_NODE node REQUIRED)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${QUORLC_NODE_MODULES})

set(web_exports
  quorlc_version quorlc_last_error quorlc_open_bytes quorlc_close quorlc_free
  quorlc_load_state_of quorlc_load_failure quorlc_name quorlc_type_name quorlc_id_text quorlc_id_hex
  quorlc_known_id_count quorlc_known_id quorlc_role quorlc_set_known_id quorlc_save_bytes
  quorlc_report quorlc_listing_line_count quorlc_listing_lines malloc free)
list(TRANSFORM web_exports PREPEND "_")
string(JOIN "," web_exports ${web_exports})

file(GLOB web_page_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/page/*)

# The page is bundled by esbuild, pinned in web/package-lock.json. `npm ci`
# runs only when the lock is newer than what web/node_modules holds, so a
# build after CI's own `npm ci` (or a second build) needs no network.
find_program(QUORLC_NPM npm REQUIRED)
set(web_npm_stamp ${PROJECT_SOURCE_DIR}/web/node_modules/.package-lock.json)
add_custom_command(OUTPUT ${web_npm_stamp}
  COMMAND ${QUORLC_NPM} ci --no-audit --no-fund
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/web
  DEPENDS ${PROJECT_SOURCE_DIR}/web/package-lock.json
  COMMENT "Installing the page's pinned npm packages (npm ci in web/)"
  VERBATIM)
add_custom_target(web_npm DEPENDS ${web_npm_stamp})

# The module, linked for a memory cap of `memory_bytes`, and the page around
# it at `page`, both made by `target`.
function(quorlc_inspector_page target page memory_bytes all)
  get_filename_component(page_name ${page} NAME_WE)
  set(module ${PROJECT_BINARY_DIR}/web/${page_name}-module.js)
  # The module runs in the page's worker with its wasm inside (SINGLE_FILE),
  # compiled at once from those bytes: asynchronous compilation would first
  # try to fetch them, which the page's policy forbids.
  add_custom_command(OUTPUT ${module}
    COMMAND ${CMAKE_CXX_LINKER_LAUNCHER} ${CMAKE_CXX_COMPILER} -O3 -fexceptions
      -sENVIRONMENT=worker -sMODULARIZE=1 -sEXPORT_NAME=createQuorlcModule -sSINGLE_FILE=1 -sWASM_ASYNC_COMPILATION=0
      -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=${memory_bytes}
      -sEXPORTED_FUNCTIONS=${web_exports} -sEXPORTED_RUNTIME_METHODS=HEAPU8,HEAPU32,UTF8ToString
      $<TARGET_FILE:quorlc> $<TARGET_FILE:quorlc_zlib> -o ${module}
    DEPENDS quorlc quorlc_zlib
    COMMENT "Linking the WebAssembly module of ${page_name}.html"
    VERBATIM)
  add_custom_command(OUTPUT ${page}
    COMMAND ${QUORLC_NODE} ${PROJECT_SOURCE_DIR}/web/build-page.mjs
      ${PROJECT_SOURCE_DIR}/web/page ${module} ${memory_bytes} ${page}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/build-page.mjs ${web_page_sources} ${module} ${web_npm_stamp}
    COMMENT "Writing ${page_name}.html"
    VERBATIM)
  add_custom_target(${target} ${all} DEPENDS ${page})
  add_dependencies(${target} web_npm)
endfunction()

quorlc_inspector_page(inspector_page ${PROJECT_BINARY_DIR}/quorlc-inspector.html ${web_memory_bytes} ALL)
# For the browser tests only: the page with a cap of 64 MiB, under which the
# listing of a few MiB of code could never be held whole.
quorlc_inspector_page(inspector_page_64m ${PROJECT_BINARY_DIR}/web/quorlc-inspector-64m.html 67108864 "")

# The npm package's module (bindings/js): ESM for Node 18 and later and for
# bundlers, its wasm inside so that no loader has to find a second file. It
# needs nothing of Node, so it is built for the web alone and runs in Node as
# it is: this emscripten's Node environment reaches for __dirname and require,
# which an ES module lacks, and sets process-wide error handlers, which a
# library must not. The wasm needs no address of its own (it is inside), so
# the module leaves out import.meta, which a bundler making a plain script
# or CommonJS of it (esbuild's defaults for the browser, the package's own
# require() entry) would warn of and empty.
set(js_exports
  quorlc_version quorlc_version_number quorlc_status_text quorlc_last_error
  quorlc_last_cause quorlc_cause_text quorlc_cause_code quorlc_load_cause
  quorlc_open_bytes quorlc_close quorlc_free quorlc_load_state_of quorlc_load_failure
  quorlc_path quorlc_magic_flags quorlc_name quorlc_type quorlc_type_name
  quorlc_id quorlc_id_text quorlc_id_hex quorlc_known_id_count quorlc_known_id quorlc_role_of_id
  quorlc_role quorlc_set_role quorlc_set_id quorlc_set_name
  quorlc_global_memory_size quorlc_read_only_memory quorlc_code
  quorlc_state_count quorlc_state quorlc_command_count quorlc_command quorlc_event_count quorlc_event
  quorlc_function_ref_count quorlc_function_ref
  quorlc_save_bytes quorlc_report quorlc_listing malloc free)
list(TRANSFORM js_exports PREPEND "_")
string(JOIN "," js_exports ${js_exports})
set(js_module ${PROJECT_BINARY_DIR}/js/quorlc-wasm.mjs)
add_custom_command(OUTPUT ${js_module}
  COMMAND ${CMAKE_CXX_LINKER_LAUNCHER} ${CMAKE_CXX_COMPILER} -O3 -fexceptions
    -sENVIRONMENT=web,worker -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=createQuorlcModule -sSINGLE_FILE=1
    -sUSE_ES6_IMPORT_META=0
    -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=${web_memory_bytes} -sFILESYSTEM=0
    -sEXPORTED_FUNCTIONS=${js_exports} -sEXPORTED_RUNTIME_METHODS=HEAPU8,HEAPU32
    $<TARGET_FILE:quorlc> $<TARGET_FILE:quorlc_zlib> -o ${js_module}
  DEPENDS quorlc quorlc_zlib
  COMMENT "Linking the WebAssembly module of the npm package"
  VERBATIM)
add_custom_target(js_module ALL DEPENDS ${js_module})
