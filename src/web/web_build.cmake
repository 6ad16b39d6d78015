# The web page as part of the main build: the page's own project (src/web)
# configured with Emscripten's toolchain in a sub-build, <build>/web, whose
# static files land in <build>/web/site; the native picture tool draws the
# page's icons. Built with -DAMORI_WEB=ON, and with the tests wherever
# Emscripten is installed, so the page's tests have a page to load.
#
# The sub-build gets none of this build's compiler flags: the sanitizers of
# -DAMORI_SANITIZE=ON and any CXXFLAGS or LDFLAGS of the environment are for
# the native programs only.
#
# Emscripten links against system libraries from its cache. Debian's cache
# comes prebuilt and frozen: it is only read, so it need not be writable, and
# nothing is built or fetched. An Emscripten whose cache is built on first use
# but cannot be written here gets a cache of its own in the build tree (built
# from Emscripten's own sources; the page uses no ports, the only part of
# Emscripten that downloads).
find_program(AMORI_EMCMAKE emcmake)
find_program(AMORI_EMCONFIG em-config)
set(AMORI_WEB_SITE "${CMAKE_BINARY_DIR}/web/site")
if(AMORI_EMCMAKE)
  set(web_env NODE_PATH=/usr/share/nodejs)
  set(web_build "")
  if(AMORI_EMCONFIG)
    execute_process(COMMAND ${AMORI_EMCONFIG} FROZEN_CACHE OUTPUT_VARIABLE frozen
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${AMORI_EMCONFIG} CACHE OUTPUT_VARIABLE cache
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND test -w "${cache}" RESULT_VARIABLE cache_read_only)
    if(NOT frozen STREQUAL "True" AND cache_read_only)
      list(APPEND web_env EM_CACHE=${CMAKE_BINARY_DIR}/web-emscripten-cache)
      # Under make, $(MAKE) keeps the build's parallel jobs.
      if(CMAKE_GENERATOR MATCHES "Makefiles")
        set(web_build BUILD_COMMAND ${CMAKE_COMMAND} -E env ${web_env} $(MAKE))
      else()
        set(web_build BUILD_COMMAND ${CMAKE_COMMAND} -E env ${web_env} ${CMAKE_COMMAND} --build <BINARY_DIR>)
      endif()
      message(STATUS "Web page: Emscripten's cache ${cache} is not writable; using one in the build tree")
    endif()
  endif()
  include(ExternalProject)
  ExternalProject_Add(amori_web
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/src/web
    BINARY_DIR ${CMAKE_BINARY_DIR}/web
    CMAKE_COMMAND ${CMAKE_COMMAND} -E env --unset=CXXFLAGS --unset=LDFLAGS --unset=CPPFLAGS
                  ${web_env} ${AMORI_EMCMAKE} ${CMAKE_COMMAND}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DAMORI_PICTURE_TOOL=$<TARGET_FILE:amori_picture_tool>
    DEPENDS amori_picture_tool
    ${web_build}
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
