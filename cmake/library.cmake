# The installed library and its generated headers, made from the objects of
# the in-tree static library `quorlc` (compiled once):
#   quorlc_library  installed and exported as quorlc::quorlc: shared with
#                   -DBUILD_SHARED_LIBS=ON, static otherwise;
#   quorlc_shared   the shared library libquorlc.so / quorlc.dll that other
#                   tools load (C#, Python, Delphi through the C interface):
#                   quorlc_library itself when that is shared, built beside
#                   it otherwise, so that every package carries it.
# Only what the public headers declare with QUORLC_EXPORT leaves a shared
# library; everything else is hidden.
include(GenerateExportHeader)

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

# Settings of every library made from the objects for callers outside this
# tree: the public headers only, C++20 for the C++ ones.
function(quorlc_public_library target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME quorlc EXPORT_NAME quorlc)
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    $<BUILD_INTERFACE:${QUORLC_GENERATED_INCLUDE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_libraries(${target} PRIVATE ZLIB::ZLIB)
  target_compile_features(${target} PUBLIC cxx_std_20)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    target_compile_definitions(${target} INTERFACE QUORLC_STATIC_DEFINE)
    return()
  endif()
  # libquorlc.so.1 -> libquorlc.so.1.0.0; quorlc.dll beside its import
  # library libquorlc.dll.a.
  set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
    DEFINE_SYMBOL QUORLC_BUILDING_LIBRARY)
  if(WIN32)
    set_target_properties(${target} PROPERTIES PREFIX "")
  endif()
  if(MINGW)
    # Like the tool, the DLL needs no compiler runtime DLL beside it.
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
  elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    # The standard library's template code that the objects instantiate has
    # default visibility whatever the preset; the exports are the C
    # interface and namespace quorlc only.
    target_link_options(${target} PRIVATE -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/exports.map)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/exports.map)
  endif()
endfunction()

add_library(quorlc_library $<TARGET_OBJECTS:quorlc>)
quorlc_public_library(quorlc_library)
add_library(quorlc::quorlc ALIAS quorlc_library)

get_target_property(QUORLC_LIBRARY_TYPE quorlc_library TYPE)
if(QUORLC_LIBRARY_TYPE STREQUAL "SHARED_LIBRARY")
  add_library(quorlc_shared ALIAS quorlc_library)
elseif(QUORLC_SHARED_SUPPORTED)
  add_library(quorlc_shared SHARED $<TARGET_OBJECTS:quorlc>)
  quorlc_public_library(quorlc_shared)
endif()

# The macro exports only in a shared library's code: generated for one (or
# for the static library where the platform has none, which leaves it empty).
if(TARGET quorlc_shared)
  get_target_property(export_target quorlc_shared ALIASED_TARGET)
  if(NOT export_target)
    set(export_target quorlc_shared)
  endif()
else()
  set(export_target quorlc)
endif()
generate_export_header(${export_target}
  BASE_NAME QUORLC
  EXPORT_MACRO_NAME QUORLC_EXPORT
  NO_EXPORT_MACRO_NAME QUORLC_NO_EXPORT
  STATIC_DEFINE QUORLC_STATIC_DEFINE
  INCLUDE_GUARD_NAME QUORLC_EXPORT_H
  EXPORT_FILE_NAME ${QUORLC_GENERATED_INCLUDE_DIR}/quorlc/export.h)
