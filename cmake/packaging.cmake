# Release packages, made by `cmake --build <build dir> --target package`:
#   Windows cross-builds: quorlc-script-<version>-win32.zip or -win64.zip, the
#     download for modders: the tool, README.txt, LICENSE.txt,
#     THIRD-PARTY-NOTICES.txt (all with CRLF line ends) and samples\, at the
#     top of the zip;
#   elsewhere: quorlc-script-<version>-Linux.tar.gz (named after the system)
#     with the tool, the manual page, the static and the shared library, the
#     public headers and the CMake package files.
set(CPACK_PACKAGE_NAME quorlc-script)
set(CPACK_PACKAGE_VENDOR "the quorlc-script authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(QUORLC_WINDOWS_BITS 64)
  else()
    set(QUORLC_WINDOWS_BITS 32)
  endif()
  set(CPACK_SYSTEM_NAME win${QUORLC_WINDOWS_BITS})
  set(CPACK_GENERATOR ZIP)
  # Modders download the tool alone; the library is for building from source.
  set(CPACK_COMPONENTS_ALL runtime)
  # No folder of its own inside: "Extract All" already makes one, named after
  # the zip, and the README tells to put that folder on PATH.
  set(QUORLC_ARCHIVE_TOPLEVEL OFF)

  # Texts for someone who has only the zip, with the line ends Notepad expects.
  set(texts ${PROJECT_BINARY_DIR}/windows-package)
  configure_file(packaging/windows/README.txt.in ${texts}/README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(LICENSE ${texts}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(packaging/windows/THIRD-PARTY-NOTICES.txt ${texts}/THIRD-PARTY-NOTICES.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${texts}/README.txt ${texts}/LICENSE.txt ${texts}/THIRD-PARTY-NOTICES.txt DESTINATION .
    COMPONENT runtime)
  # The scripts that README.txt's examples use.
  install(DIRECTORY samples/ DESTINATION samples COMPONENT runtime FILES_MATCHING PATTERN "*.qcs")
else()
  set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME})
  set(CPACK_GENERATOR TGZ)
  set(QUORLC_ARCHIVE_TOPLEVEL ON)
endif()
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-${CPACK_SYSTEM_NAME})
# One archive holding the components in CPACK_COMPONENTS_ALL (all by default);
# without component install CPack would ignore that list.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ${QUORLC_ARCHIVE_TOPLEVEL})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ${QUORLC_ARCHIVE_TOPLEVEL})

# The default preset builds with debug information, which the packaged tool
# does not need (CMake leaves the static library as it is).
set(CPACK_STRIP_FILES ON)

include(CPack)
