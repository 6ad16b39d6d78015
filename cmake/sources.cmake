# The project's source lists and warning flags, read by the native build and
# by the web page's own build alike, so that a file added to a folder is
# built everywhere that folder is. AMORI_ROOT is the project's top folder.

# The game: console, bank, the game state and helpers, players, results and
# the driver above them. No display.
file(GLOB AMORI_CORE_SOURCES CONFIGURE_DEPENDS
  ${AMORI_ROOT}/src/console/*.cpp ${AMORI_ROOT}/src/bank/*.cpp ${AMORI_ROOT}/src/game/*.cpp
  ${AMORI_ROOT}/src/players/*.cpp ${AMORI_ROOT}/src/results/*.cpp ${AMORI_ROOT}/src/play/*.cpp)
# The question draw and its kernels, within the game.
file(GLOB AMORI_DRAW_SOURCES CONFIGURE_DEPENDS
  ${AMORI_ROOT}/src/game/question_draw.cpp ${AMORI_ROOT}/src/game/draw_*.cpp)
# The PC's own pieces, for every display: code page 437, the key texts and
# the 15-key buffer, UTF-8 read and written, and the byte-stream key decoder.
file(GLOB AMORI_PC_SOURCES CONFIGURE_DEPENDS ${AMORI_ROOT}/src/pc/*.cpp)
# The Windows displays' shared keys: the virtual keys of the PC's extended
# and control keys, for the console and the window (and their tests on
# every build).
file(GLOB AMORI_WINKEYS_SOURCES CONFIGURE_DEPENDS ${AMORI_ROOT}/src/winkeys/*.cpp)
# The pixels, for the window and the page: the grid as the 640 x 200
# picture, the font, the palette and the scaler. Apart, the PNG writer
# (libpng), for the native tools and tests only: the page writes no file.
file(GLOB AMORI_PIXELS_SOURCES CONFIGURE_DEPENDS ${AMORI_ROOT}/src/pixels/*.cpp)
set(AMORI_PNG_SOURCES ${AMORI_ROOT}/src/pixels/png.cpp)
list(REMOVE_ITEM AMORI_PIXELS_SOURCES ${AMORI_PNG_SOURCES})
# The operating system's services, for the native program only (the local
# clock, the end requests, ending as asked): one system's folder behind the
# neutral host/host.h, Windows's on Windows and POSIX's everywhere else.
if(WIN32)
  set(AMORI_HOST win32)
else()
  set(AMORI_HOST posix)
endif()
file(GLOB AMORI_HOST_SOURCES CONFIGURE_DEPENDS ${AMORI_ROOT}/src/host/${AMORI_HOST}/*.cpp)

# A display folder's sources: every file but the one that stands in for the
# display in a build without its library (<name>_absent.cpp).
function(amori_display_sources name out)
  file(GLOB sources CONFIGURE_DEPENDS ${AMORI_ROOT}/src/${name}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/${name}_absent\\.cpp$")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# g++'s -Wconversion leaves sign conversions out in C++, clang++'s takes them
# in; the game counts rows, slots and lengths in ints and indexes its lists
# with them throughout, so without -Wno-sign-conversion the two compilers
# would check different sets.
set(AMORI_WARNINGS -Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion)
