# The Windows program's resources, from dist/windows/: the heart as its
# icon (amoricompatibilimetro.ico, drawn by the picture tool and kept in
# the sources, since a cross build has no picture tool it can run), the
# manifest (per-monitor dpi awareness, UTF-8 as its code page, no console
# made for it when started from the desktop) and the version information.
enable_language(RC)
set(AMORI_WINDOWS_DIST ${PROJECT_SOURCE_DIR}/dist/windows)
set(AMORI_ICON ${AMORI_WINDOWS_DIST}/amoricompatibilimetro.ico)
set(AMORI_VERSION_4 ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
string(REPLACE "." "," AMORI_VERSION_COMMAS ${AMORI_VERSION_4})
set(AMORI_MANIFEST ${PROJECT_BINARY_DIR}/windows/amoricompatibilimetro.manifest)
configure_file(${AMORI_WINDOWS_DIST}/amoricompatibilimetro.manifest ${AMORI_MANIFEST} @ONLY)
configure_file(${AMORI_WINDOWS_DIST}/amoricompatibilimetro.rc.in ${PROJECT_BINARY_DIR}/windows/amoricompatibilimetro.rc @ONLY)
target_sources(amoricompatibilimetro PRIVATE ${PROJECT_BINARY_DIR}/windows/amoricompatibilimetro.rc)
set_source_files_properties(${PROJECT_BINARY_DIR}/windows/amoricompatibilimetro.rc PROPERTIES
  OBJECT_DEPENDS "${AMORI_ICON};${AMORI_MANIFEST}")

# The installer (wixl, Debian's wixl) and the portable zip, made when asked,
# each with the program stripped of its symbols:
#   cmake --build build-windows --target installer   amoricompatibilimetro-<version>.msi
#   cmake --build build-windows --target portable    amoricompatibilimetro-<version>-windows.zip
set(AMORI_EXE $<TARGET_FILE:amoricompatibilimetro>)
set(AMORI_MSI ${PROJECT_BINARY_DIR}/amoricompatibilimetro-${PROJECT_VERSION}.msi)
set(AMORI_ZIP ${PROJECT_BINARY_DIR}/amoricompatibilimetro-${PROJECT_VERSION}-windows.zip)
set(AMORI_MSI_DIR ${PROJECT_BINARY_DIR}/windows/installer)
configure_file(${AMORI_WINDOWS_DIST}/amoricompatibilimetro.wxs.in ${AMORI_MSI_DIR}/amoricompatibilimetro.wxs @ONLY)
find_program(AMORI_WIXL wixl)
if(AMORI_WIXL)
  # wixl takes the files by names relative to the folder it runs in.
  add_custom_command(OUTPUT ${AMORI_MSI}
    COMMAND ${CMAKE_COMMAND} -E copy ${AMORI_EXE} ${AMORI_ICON} ${PROJECT_SOURCE_DIR}/README.md
      ${PROJECT_SOURCE_DIR}/LICENSE ${AMORI_MSI_DIR}
    COMMAND ${CMAKE_STRIP} ${AMORI_MSI_DIR}/amoricompatibilimetro.exe
    COMMAND ${AMORI_WIXL} --arch x64 -o ${AMORI_MSI} amoricompatibilimetro.wxs
    WORKING_DIRECTORY ${AMORI_MSI_DIR}
    DEPENDS amoricompatibilimetro ${AMORI_MSI_DIR}/amoricompatibilimetro.wxs ${AMORI_ICON}
      ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
    COMMENT "Building the installer ${AMORI_MSI}" VERBATIM)
  add_custom_target(installer DEPENDS ${AMORI_MSI})
else()
  add_custom_target(installer COMMAND ${CMAKE_COMMAND} -E echo "the installer needs wixl (Debian: wixl)"
    COMMAND ${CMAKE_COMMAND} -E false)
endif()
# The zip: the program, README.md and LICENSE.txt in one folder.
set(AMORI_ZIP_DIR ${PROJECT_BINARY_DIR}/portable/amoricompatibilimetro-${PROJECT_VERSION})
add_custom_command(OUTPUT ${AMORI_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/portable
  COMMAND ${CMAKE_COMMAND} -E make_directory ${AMORI_ZIP_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${AMORI_EXE} ${AMORI_ZIP_DIR}/amoricompatibilimetro.exe
  COMMAND ${CMAKE_STRIP} ${AMORI_ZIP_DIR}/amoricompatibilimetro.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/README.md ${AMORI_ZIP_DIR}/README.md
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${AMORI_ZIP_DIR}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E chdir ${PROJECT_BINARY_DIR}/portable
    ${CMAKE_COMMAND} -E tar cf ${AMORI_ZIP} --format=zip amoricompatibilimetro-${PROJECT_VERSION}
  DEPENDS amoricompatibilimetro ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "Building the portable zip ${AMORI_ZIP}" VERBATIM)
add_custom_target(portable DEPENDS ${AMORI_ZIP})
