# The Debian package, built by CPack from this build: `cpack -G DEB` in the
# build folder writes amoricompatibilimetro_<version>_<arch>.deb. The source
# package (debian/) builds the same files from the same install rules, with
# the distribution's flags; this one is a quick build of whatever this build
# folder was configured with, stripped of symbols and of the compiler's
# identification, with the modes Debian expects whatever the umask.
#
# The package holds the "game" component (program, manual pages, desktop
# entry, software centre's entry, icons, README) and the "debian" one (copyright file and changelog in
# /usr/share/doc/amoricompatibilimetro); the LICENSE file stays out, as the
# copyright file carries the licence. Its dependencies are worked out from
# the program's shared libraries by dpkg-shlibdeps, so a build with the
# window depends on SDL2 and one without does not.
# On Windows CPack makes the portable zip instead: the install's plain folder.
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME amoricompatibilimetro)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_STRIP_FILES ON)
  include(CPack)
  return()
endif()

if(NOT AMORI_HAVE_WINDOW)
  message(STATUS "Debian package: this build has no window display, so the package "
    "built from it would lack the window its menu entry opens; build the package with SDL2")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME amoricompatibilimetro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The AMORICOMPATIBILIMETRO developers")
set(CPACK_PACKAGE_CONTACT "The AMORICOMPATIBILIMETRO developers <developers@amoricompatibilimetro.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${PROJECT_BINARY_DIR};${PROJECT_NAME};game;/"
  "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "party game ranking the couples of a group by affinity")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"AMORICOMPATIBILIMETRO is a party game for one screen and a small mixed
group: one to nine men and one to nine women. Everyone types a name and
answers the same multiple-choice questions, drawn at random from a built-in
bank of light-hearted questions; the game then scrolls, for ever, the
ranking of every man-woman couple by affinity, the men most liked by the
women and the women most liked by the men. All texts are in Italian.
.
It plays in a terminal of at least 80 x 25 characters or in a window of
its own, on an 80 x 25 grid of IBM PC characters in the 16 PC colours.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The control files with the permissions Debian expects; the install rules
# see to the data's (cmake/open_install_dirs.cmake).
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
