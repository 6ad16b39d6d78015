# The web page as part of the main build: the page's own project (src/web)
# configured with Emscripten's toolchain in a sub-build, <build>/web, whose
# static files land in <build>/web/site. Built with -DAMORI_WEB=ON, and with
# the tests wherever Emscripten is installed, so the page's tests have a
# page to load.
#
# The sub-build gets none of this build's compiler flags: the sanitizers of
# -DAMORI_SANITIZE=ON and any CXXFLAGS or LDFLAGS of the environment are for
# the native programs only.
find_program(AMORI_EMCMAKE emcmake)
set(AMORI_WEB_SITE "${CMAKE_BINARY_DIR}/web/site")
if(AMORI_EMCMAKE)
  include(ExternalProject)
  ExternalProject_Add(amori_web
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/src/web
    BINARY_DIR ${CMAKE_BINARY_DIR}/web
    CMAKE_COMMAND ${CMAKE_COMMAND} -E env --unset=CXXFLAGS --unset=LDFLAGS --unset=CPPFLAGS
                  NODE_PATH=/usr/share/nodejs ${AMORI_EMCMAKE} ${CMAKE_COMMAND}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    EXCLUDE_FROM_ALL OFF)
  set(AMORI_HAVE_WEB ON)
  message(STATUS "Web page: built in ${AMORI_WEB_SITE} (${AMORI_EMCMAKE})")
else()
  set(AMORI_HAVE_WEB OFF)
  message(STATUS "Web page: not built (Emscripten not found; install emscripten and node-acorn)")
  if(AMORI_WEB)
    message(FATAL_ERROR "-DAMORI_WEB=ON needs Emscripten's emcmake (Debian: emscripten node-acorn)")
  endif()
endif()
