# Install rules and the exported CMake package, so that another tool can
#   find_package(quorlc 1.0 REQUIRED)
#   target_link_libraries(app PRIVATE quorlc::quorlc)     # C++, static
#   target_link_libraries(app PRIVATE quorlc::quorlc_c)   # C, shared
# The public headers go under include/quorlc/, included as
# #include <quorlc/compiled_script.h>.
#
# Components: `runtime` is what a user runs (the tool, README, LICENSE, the
# schema of --json, the manual page) and what another tool loads: the shared library with the C
# header and the version header it includes, its pkg-config file (and on
# Windows the DLL's import library); `development` is the static library, the
# C++ headers and the CMake package files.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QUORLC_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/quorlc)
# On Windows the tool sits at the top of the folder a modder unzips, beside
# the texts that cmake/packaging.cmake puts there.
if(WIN32)
  set(QUORLC_INSTALL_TOOLDIR .)
else()
  set(QUORLC_INSTALL_TOOLDIR ${CMAKE_INSTALL_BINDIR})
  set(QUORLC_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/quorlc-script)
endif()

if(QUORLC_SANITIZE)
  # A sanitized library needs the sanitizer runtime in whatever links it.
  target_link_options(quorlc_library INTERFACE -fsanitize=address,undefined)
endif()

# What the static library's C++ objects need when a program in C links them:
# the libraries that the C++ compiler's driver links and the C compiler's
# does not (libstdc++ and libm with GCC), as CMake adds them to a link of
# both languages. The static target carries them, so that a project of
# language C links it, and so does quorlc.pc for a static link.
enable_language(C)
set(QUORLC_CXX_RUNTIME ${CMAKE_CXX_IMPLICIT_LINK_LIBRARIES})
if(CMAKE_C_IMPLICIT_LINK_LIBRARIES)
  list(REMOVE_ITEM QUORLC_CXX_RUNTIME ${CMAKE_C_IMPLICIT_LINK_LIBRARIES})
endif()
list(REMOVE_DUPLICATES QUORLC_CXX_RUNTIME)
target_link_libraries(quorlc_library INTERFACE ${QUORLC_CXX_RUNTIME})

if(TARGET quorlc-script)
  install(TARGETS quorlc-script RUNTIME DESTINATION ${QUORLC_INSTALL_TOOLDIR} COMPONENT runtime)
endif()
if(NOT WIN32)
  install(FILES README.md LICENSE doc/quorlc-script.schema.json DESTINATION ${QUORLC_INSTALL_DOCDIR} COMPONENT runtime)
  # The README's links into doc/ hold in the installed copy too.
  install(DIRECTORY doc/ DESTINATION ${QUORLC_INSTALL_DOCDIR}/doc COMPONENT runtime FILES_MATCHING PATTERN "*.md")
  configure_file(doc/quorlc-script.1.in ${PROJECT_BINARY_DIR}/doc/quorlc-script.1 @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/doc/quorlc-script.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)
endif()

install(TARGETS quorlc_library EXPORT quorlcTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The shared library sits beside the tool on Windows, where a DLL is found.
if(TARGET quorlc_shared)
  install(TARGETS quorlc_shared EXPORT quorlcTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
    RUNTIME DESTINATION ${QUORLC_INSTALL_TOOLDIR} COMPONENT runtime
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endif()
if(TARGET quorlc_shared AND MINGW)
  # For MSVC users: `lib /def:quorlc.def /machine:x64` makes quorlc.lib.
  install(FILES ${PROJECT_BINARY_DIR}/quorlc.def DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime)
endif()
if(TARGET quorlc_shared AND NOT WIN32)
  # For builds without CMake: `cc app.c $(pkg-config --cflags --libs quorlc)`,
  # or `cc -static app.c $(pkg-config --static --cflags --libs quorlc)`.
  # The paths are relative to the file, so the installed tree may be moved.
  file(RELATIVE_PATH QUORLC_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
  # With --static: the C++ runtime and the threads library (where it is one
  # of its own, glibc before 2.34) after the static library, and zlib.
  list(TRANSFORM QUORLC_CXX_RUNTIME PREPEND -l OUTPUT_VARIABLE QUORLC_PC_LIBS_PRIVATE)
  list(APPEND QUORLC_PC_LIBS_PRIVATE ${CMAKE_THREAD_LIBS_INIT})
  list(JOIN QUORLC_PC_LIBS_PRIVATE " " QUORLC_PC_LIBS_PRIVATE)
  configure_file(cmake/quorlc.pc.in ${PROJECT_BINARY_DIR}/package/quorlc.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/package/quorlc.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT runtime)
endif()

# Only the public headers; the internal ones under src/ stay in this tree.
install(DIRECTORY include/quorlc DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development
  FILES_MATCHING PATTERN "*.h" PATTERN "quorlc.h" EXCLUDE)
install(FILES include/quorlc/quorlc.h ${QUORLC_GENERATED_INCLUDE_DIR}/quorlc/version.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quorlc COMPONENT runtime)

install(EXPORT quorlcTargets NAMESPACE quorlc:: DESTINATION ${QUORLC_INSTALL_CMAKEDIR}
  COMPONENT development)
configure_package_config_file(cmake/quorlcConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/quorlcConfig.cmake
  INSTALL_DESTINATION ${QUORLC_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/quorlcConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/quorlcConfig.cmake ${PROJECT_BINARY_DIR}/package/quorlcConfigVersion.cmake
  DESTINATION ${QUORLC_INSTALL_CMAKEDIR} COMPONENT development)
