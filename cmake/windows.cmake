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
