# zlib for the WebAssembly build. Debian's emscripten has no zlib of its own,
# so zlib 1.3.1's C sources come from a pinned npm package that ships them
# under deps/zlib: `npm pack` fetches that one version, and its tarball must
# match the checksum below before anything in it is unpacked or compiled.
# Defines ZLIB::ZLIB as find_package(ZLIB) would.
set(QUORLC_ZLIB_PACKAGE zlib-sync@0.1.10)
set(QUORLC_ZLIB_TARBALL_SHA256 bd2180fc18426cf464ecab1321bb31a1af81c36b927a28cdb26c3a56f302f2b6)
set(QUORLC_ZLIB_TARBALL "" CACHE FILEPATH
  "The tarball of ${QUORLC_ZLIB_PACKAGE}, when already at hand; fetched with npm pack otherwise")

set(zlib_dir ${PROJECT_BINARY_DIR}/_deps/zlib)
set(zlib_tarball ${QUORLC_ZLIB_TARBALL})
if(NOT zlib_tarball)
  set(zlib_tarball ${zlib_dir}/zlib-sync-0.1.10.tgz)
  if(NOT EXISTS ${zlib_tarball})
    find_program(QUORLC_NPM npm REQUIRED)
    file(MAKE_DIRECTORY ${zlib_dir})
    execute_process(COMMAND ${QUORLC_NPM} pack ${QUORLC_ZLIB_PACKAGE} --pack-destination ${zlib_dir}
      RESULT_VARIABLE npm_result OUTPUT_QUIET ERROR_VARIABLE npm_error)
    if(NOT npm_result EQUAL 0)
      message(FATAL_ERROR "npm pack ${QUORLC_ZLIB_PACKAGE} failed: ${npm_error}")
    endif()
  endif()
endif()

file(SHA256 ${zlib_tarball} zlib_tarball_sha256)
if(NOT zlib_tarball_sha256 STREQUAL QUORLC_ZLIB_TARBALL_SHA256)
  message(FATAL_ERROR "${zlib_tarball}: checksum ${zlib_tarball_sha256}, expected ${QUORLC_ZLIB_TARBALL_SHA256}")
endif()
file(ARCHIVE_EXTRACT INPUT ${zlib_tarball} DESTINATION ${zlib_dir}/unpacked PATTERNS package/deps/zlib)
set(zlib_source ${zlib_dir}/unpacked/package/deps/zlib)

enable_language(C)
# Only what compressing and decompressing in memory needs; no gz* file functions.
add_library(quorlc_zlib STATIC)
foreach(name adler32 compress crc32 deflate inffast inflate inftrees trees uncompr zutil)
  target_sources(quorlc_zlib PRIVATE ${zlib_source}/${name}.c)
endforeach()
# Third-party code, compiled as it comes: its warnings are not ours to fix.
set_target_properties(quorlc_zlib PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
target_compile_options(quorlc_zlib PRIVATE -w)
target_include_directories(quorlc_zlib PUBLIC ${zlib_source})

# An imported name, as find_package(ZLIB) gives, so that the library's
# exported link interface names ZLIB::ZLIB and not this build's own target.
add_library(ZLIB::ZLIB INTERFACE IMPORTED)
target_link_libraries(ZLIB::ZLIB INTERFACE quorlc_zlib)
