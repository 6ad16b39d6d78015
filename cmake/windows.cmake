# The Windows build (cross-compiled with cmake/mingw-w64.cmake): the game's
# rooms as on every system; the displays, the program's resources and the
# installer follow.
message(STATUS "Windows build: the game's rooms and their tests")
