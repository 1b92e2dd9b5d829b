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
  target_link_libraries(${target} PRIVATE ${QUORLC_SYSTEM_LIBRARIES})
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
  # libquorlc.so.1 -> libquorlc.so.1.1.0; quorlc.dll beside its import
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
    # The module-definition file of the exports, from which MSVC's lib /def
    # makes an import library; names as the DLL exports them.
    target_link_options(quorlc_shared PRIVATE -Wl,--output-def,${PROJECT_BINARY_DIR}/quorlc.def)
    set_property(TARGET quorlc_shared APPEND PROPERTY ADDITIONAL_CLEAN_FILES ${PROJECT_BINARY_DIR}/quorlc.def)
  elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    # The standard library's template code that the objects instantiate has
    # default visibility whatever the preset; the exports are the C
    # interface only.
    target_link_options(quorlc_shared PRIVATE -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/exports.map)
    set_property(TARGET quorlc_shared APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/exports.map)
  endif()
endif()

# quorlc_shared_standalone: the same libquorlc.so.1, in standalone/, with
# zlib and the C++ runtime linked in, so that it needs glibc alone. The
# Python wheel and the NuGet package carry it, for systems that may lack the
# zlib or libstdc++ it was built against. Built on demand only
# (packaging/build.sh); the installed library keeps sharing them.
if(QUORLC_SHARED_SUPPORTED AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT QUORLC_SANITIZE)
  # Debian's libz.a is compiled position-independent, as a shared library
  # needs it.
  find_library(QUORLC_ZLIB_STATIC NAMES libz.a)
  if(QUORLC_ZLIB_STATIC)
    add_library(quorlc_shared_standalone SHARED EXCLUDE_FROM_ALL $<TARGET_OBJECTS:quorlc>)
    set_target_properties(quorlc_shared_standalone PROPERTIES OUTPUT_NAME quorlc
      LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/standalone
      VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
      LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/exports.map)
    target_link_libraries(quorlc_shared_standalone PRIVATE ${QUORLC_ZLIB_STATIC} $<TARGET_NAME_IF_EXISTS:Threads::Threads>)
    target_link_options(quorlc_shared_standalone PRIVATE -static-libstdc++ -static-libgcc
      -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/exports.map)
  endif()
endif()
