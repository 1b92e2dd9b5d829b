# Release packages, made by `cmake --build <build dir> --target package`:
#   Windows cross-builds: quorlc-script-<version>-win32.zip or -win64.zip with
#     the tool, README.md and LICENSE, the download for modders;
#   elsewhere: quorlc-script-<version>-Linux.tar.gz (named after the system)
#     with the tool, the manual page, the static and the shared library, the
#     public headers and the CMake package files.
set(CPACK_PACKAGE_NAME quorlc-script)
set(CPACK_PACKAGE_VENDOR "the quorlc-script authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Inspect compiled QuorlC scripts and give them another identity")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_SYSTEM_NAME win64)
  else()
    set(CPACK_SYSTEM_NAME win32)
  endif()
  set(CPACK_GENERATOR ZIP)
  # Modders download the tool alone; the library is for building from source.
  set(CPACK_COMPONENTS_ALL runtime)
else()
  set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME})
  set(CPACK_GENERATOR TGZ)
endif()
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-${CPACK_SYSTEM_NAME})
# One archive holding the components in CPACK_COMPONENTS_ALL (all by default);
# without component install CPack would ignore that list.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)

# The default preset builds with debug information, which the packaged tool
# does not need (CMake leaves the static library as it is).
set(CPACK_STRIP_FILES ON)

include(CPack)
