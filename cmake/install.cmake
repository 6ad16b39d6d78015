# What `cmake --install` puts where, relative to the prefix:
#   games/amoricompatibilimetro                       the program (Debian's folder for games)
#   share/man/man6/amoricompatibilimetro.6.gz         the manual page, compressed here
#   share/man/it/man6/amoricompatibilimetro.6.gz      the same in Italian
#   share/applications/<id>.desktop                   the menu entry, opening the window
#   share/metainfo/<id>.metainfo.xml                  the entry for software centres
#   share/icons/hicolor/NxN/apps/amoricompatibilimetro.png   N = 16, 32, 48, 64, 128
#   share/doc/amoricompatibilimetro/README.md, LICENSE
# <id> is the reverse-domain name that ties the menu entry to the software
# centre's entry. Directories are 0755, files 0644 and the program 0755,
# whatever the umask of the build or of the install.
#
# On Windows the install is a plain folder, for the portable zip: the
# program, README.md and LICENSE side by side; the manual pages, the menu
# and software centre's entries, the icon files and the modes are a Unix's.
#
# Component "game" holds what every install and the Debian packages share;
# "license" the LICENSE file, which the packages replace by their copyright
# file; "debian" that copyright file and the changelog, installed only when
# asked for by name (the CPack package asks; the source package's own tools
# install theirs).
include(GNUInstallDirs)

set(AMORI_APP_ID invalid.amoricompatibilimetro.amoricompatibilimetro)

if(WIN32)
  set(AMORI_INSTALL_GAMESDIR "." CACHE PATH "Where the program goes, relative to the prefix")
  set(AMORI_INSTALL_DOCSDIR ".")
else()
  set(AMORI_INSTALL_GAMESDIR "games" CACHE PATH
    "Where the program goes, relative to the prefix (Debian: games, elsewhere often bin)")
  set(AMORI_INSTALL_DOCSDIR ${CMAKE_INSTALL_DOCDIR})
endif()

install(TARGETS amoricompatibilimetro RUNTIME DESTINATION ${AMORI_INSTALL_GAMESDIR} COMPONENT game)
# A stripped install (`cmake --install --strip`, the CPack package) also
# drops the compiler's identification, which the program does not need.
if(CMAKE_OBJCOPY)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${AMORI_INSTALL_GAMESDIR}/amoricompatibilimetro${CMAKE_EXECUTABLE_SUFFIX}\")
    endif()" COMPONENT game)
endif()

if(UNIX)
  # The manual pages and the changelog, compressed without name or time stamp
  # so that two builds give the same bytes.
  set(AMORI_MAN_PAGE ${PROJECT_BINARY_DIR}/dist/amoricompatibilimetro.6.gz)
  set(AMORI_MAN_PAGE_IT ${PROJECT_BINARY_DIR}/dist/it/amoricompatibilimetro.6.gz)
  set(AMORI_CHANGELOG ${PROJECT_BINARY_DIR}/dist/changelog.gz)
  find_program(AMORI_GZIP gzip REQUIRED)
  foreach(pair "${PROJECT_SOURCE_DIR}/dist/amoricompatibilimetro.6|${AMORI_MAN_PAGE}"
               "${PROJECT_SOURCE_DIR}/dist/it/amoricompatibilimetro.6|${AMORI_MAN_PAGE_IT}"
               "${PROJECT_SOURCE_DIR}/debian/changelog|${AMORI_CHANGELOG}")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 compressed)
    string(REGEX REPLACE "\\.gz$" "" plain "${compressed}")
    add_custom_command(OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain}
      COMMAND ${AMORI_GZIP} -9nf ${plain}
      DEPENDS ${source}
      COMMENT "Compressing ${source}"
      VERBATIM)
  endforeach()
  add_custom_target(amori_compressed_docs ALL DEPENDS ${AMORI_MAN_PAGE} ${AMORI_MAN_PAGE_IT} ${AMORI_CHANGELOG})
  install(FILES ${AMORI_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
  install(FILES ${AMORI_MAN_PAGE_IT} DESTINATION ${CMAKE_INSTALL_MANDIR}/it/man6 COMPONENT game)

  # The menu entry names the program by its full path, as a desktop session's
  # search path often lacks the games folder; the path is the one of the
  # install being made (its prefix may be given to `cmake --install`), so the
  # entry is written then, straight into its place.
  set(AMORI_DESKTOP_TEMPLATE ${PROJECT_SOURCE_DIR}/dist/${AMORI_APP_ID}.desktop.in)
  install(CODE "
    set(amori_entry \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${AMORI_APP_ID}.desktop\")
    message(STATUS \"Installing: \$ENV{DESTDIR}\${amori_entry}\")
    file(READ \"${AMORI_DESKTOP_TEMPLATE}\" amori_text)
    string(REPLACE \"@AMORI_PROGRAM_PATH@\" \"\${CMAKE_INSTALL_PREFIX}/${AMORI_INSTALL_GAMESDIR}/amoricompatibilimetro\"
      amori_text \"\${amori_text}\")
    file(WRITE \"\$ENV{DESTDIR}\${amori_entry}\" \"\${amori_text}\")
    file(CHMOD \"\$ENV{DESTDIR}\${amori_entry}\" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${amori_entry}\")" COMPONENT game)
  install(FILES ${PROJECT_SOURCE_DIR}/dist/${AMORI_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)

  # The icons: the heart of the game's font in its red, drawn by the game's own
  # renderer at every size by the picture tool (tools/picture_tool.cpp).
  set(AMORI_ICON_SIZES 16 32 48 64 128)
  set(AMORI_ICON_DIR ${PROJECT_BINARY_DIR}/icons)
  if(NOT CMAKE_CROSSCOMPILING)
    set(icons)
    set(folders)
    foreach(size IN LISTS AMORI_ICON_SIZES)
      list(APPEND icons ${AMORI_ICON_DIR}/${size}x${size}/amoricompatibilimetro.png)
      list(APPEND folders ${AMORI_ICON_DIR}/${size}x${size})
    endforeach()
    set(draw_icons)
    foreach(size IN LISTS AMORI_ICON_SIZES)
      list(APPEND draw_icons COMMAND amori_picture_tool glyph 3 4 ${size}
        ${AMORI_ICON_DIR}/${size}x${size}/amoricompatibilimetro.png)
    endforeach()
    add_custom_command(OUTPUT ${icons}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folders}
      ${draw_icons}
      DEPENDS amori_picture_tool
      COMMENT "Drawing the icons"
      VERBATIM)
    add_custom_target(amori_icons ALL DEPENDS ${icons})
    foreach(size IN LISTS AMORI_ICON_SIZES)
      install(FILES ${AMORI_ICON_DIR}/${size}x${size}/amoricompatibilimetro.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT game)
    endforeach()
  endif()
endif()

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${AMORI_INSTALL_DOCSDIR} COMPONENT game)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${AMORI_INSTALL_DOCSDIR} COMPONENT license)
if(UNIX)
  install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${AMORI_CHANGELOG}
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

  # Last of each component: the folders it created opened to every user,
  # whatever the umask (cmake/open_install_dirs.cmake).
  foreach(component game license)
    install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/open_install_dirs.cmake COMPONENT ${component})
  endforeach()
  install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/open_install_dirs.cmake COMPONENT debian EXCLUDE_FROM_ALL)
endif()
