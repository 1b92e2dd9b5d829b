# Install rules and the exported CMake package, so that another tool can
#   find_package(quorlc 1.0 REQUIRED)
#   target_link_libraries(app PRIVATE quorlc::quorlc)
# The public headers go under include/quorlc/, included as
# #include <quorlc/compiled_script.h>.
#
# Components: `runtime` is what a user runs (the tool, README, LICENSE, the
# manual page); `development` is the library, its headers and the package files.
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

add_library(quorlc::quorlc ALIAS quorlc)
# Consumers compile the installed headers, which need C++20.
target_compile_features(quorlc PUBLIC cxx_std_20)
if(QUORLC_SANITIZE)
  # A sanitized static library needs the sanitizer runtime in whatever links it.
  target_link_options(quorlc INTERFACE -fsanitize=address,undefined)
endif()

if(TARGET quorlc-script)
  install(TARGETS quorlc-script RUNTIME DESTINATION ${QUORLC_INSTALL_TOOLDIR} COMPONENT runtime)
endif()
if(NOT WIN32)
  install(FILES README.md LICENSE DESTINATION ${QUORLC_INSTALL_DOCDIR} COMPONENT runtime)
  configure_file(doc/quorlc-script.1.in ${PROJECT_BINARY_DIR}/doc/quorlc-script.1 @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/doc/quorlc-script.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)
endif()

install(TARGETS quorlc EXPORT quorlcTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# Only the public headers; the internal ones under src/ stay in this tree.
install(DIRECTORY include/quorlc DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development
  FILES_MATCHING PATTERN "*.h")

install(EXPORT quorlcTargets NAMESPACE quorlc:: DESTINATION ${QUORLC_INSTALL_CMAKEDIR}
  COMPONENT development)
configure_package_config_file(cmake/quorlcConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/quorlcConfig.cmake
  INSTALL_DESTINATION ${QUORLC_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/quorlcConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/quorlcConfig.cmake ${PROJECT_BINARY_DIR}/package/quorlcConfigVersion.cmake
  DESTINATION ${QUORLC_INSTALL_CMAKEDIR} COMPONENT development)
