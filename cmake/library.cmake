# The installed libraries and the generated header, made from the objects of
# the in-tree static library `quorlc` (compiled once):
#   quorlc_library  the static library, installed and exported as
#                   quorlc::quorlc: the C++ classes and the C interface, for
#                   C++ callers;
#   quorlc_shared   the shared library libquorlc.so.1 / quorlc.dll, installed
#                   and exported as quorlc::quorlc_c and described by
#                   quorlc.pc: the C interface only, for C and everything that
#                   loads a library (C#, Python, Delphi). It exports the
#                   functions that <quorlc/quorlc.h> marks with QUORLC_EXPORT
#                   and nothing else, so its ABI is the C interface's.
set(QUORLC_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)

# The objects export what QUORLC_EXPORT marks. Whoever links them statically
# sees the macro empty (QUORLC_STATIC_DEFINE): on Windows a declaration
# marked for import from a DLL would not link against them.
set_target_properties(quorlc PROPERTIES
  OUTPUT_NAME quorlc_internal
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
target_compile_definitions(quorlc PRIVATE QUORLC_BUILDING_LIBRARY INTERFACE QUORLC_STATIC_DEFINE)
configure_file(cmake/version.h.in ${QUORLC_GENERATED_INCLUDE_DIR}/quorlc/version.h @ONLY)

get_property(QUORLC_SHARED_SUPPORTED GLOBAL PROPERTY TARGET_SUPPORTS_SHARED_LIBS)
if(QUORLC_SHARED_SUPPORTED)
  # The objects go into a shared library too.
  set_target_properties(quorlc PROPERTIES POSITION_INDEPENDENT_CODE ON)
endif()

# Settings of both libraries for callers outside this tree: the public
# headers only.
function(quorlc_public_library target export_name)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME quorlc EXPORT_NAME ${export_name})
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    $<BUILD_INTERFACE:${QUORLC_GENERATED_INCLUDE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_libraries(${target} PRIVATE ZLIB::ZLIB)
endfunction()

add_library(quorlc_library STATIC $<TARGET_OBJECTS:quorlc>)
quorlc_public_library(quorlc_library quorlc)
target_compile_features(quorlc_library PUBLIC cxx_std_20)
target_compile_definitions(quorlc_library INTERFACE QUORLC_STATIC_DEFINE)
add_library(quorlc::quorlc ALIAS quorlc_library)

if(QUORLC_SHARED_SUPPORTED)
  add_library(quorlc_shared SHARED $<TARGET_OBJECTS:quorlc>)
  quorlc_public_library(quorlc_shared quorlc_c)
  add_library(quorlc::quorlc_c ALIAS quorlc_shared)
  # libquorlc.so.1 -> libquorlc.so.1.0.0; quorlc.dll beside its import
  # library libquorlc.dll.a.
  set_target_properties(quorlc_shared PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
    DEFINE_SYMBOL QUORLC_BUILDING_LIBRARY)
  if(WIN32)
    set_target_properties(quorlc_shared PROPERTIES PREFIX "")
    quorlc_add_version_info(quorlc_shared VFT_DLL)
  endif()
  if(MINGW)
    # Like the tool, the DLL needs no compiler runtime DLL beside it.
    target_link_options(quorlc_shared PRIVATE -static -static-libgcc -static-libstdc++)
  elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    # The standard library's template code that the objects instantiate has
    # default visibility whatever the preset; the exports are the C
    # interface only.
    target_link_options(quorlc_shared PRIVATE -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/exports.map)
    set_property(TARGET quorlc_shared APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/exports.map)
  endif()
endif()
