# GoogleTest for a Windows cross build, from Debian's sources
# (googletest, /usr/src/googletest), built with the cross compiler: the
# targets GTest::gtest and GTest::gtest_main, as find_package gives them
# in a native build.
set(AMORI_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, for a cross build's tests")
if(NOT EXISTS ${AMORI_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "A cross build's tests need GoogleTest's sources in ${AMORI_GOOGLETEST_SOURCE} "
    "(Debian: googletest); set AMORI_GOOGLETEST_SOURCE")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${AMORI_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GoogleTest's own code is not held to the game's warnings. Its build names
# the targets GTest::gtest and GTest::gtest_main itself.
foreach(target gtest gtest_main)
  target_compile_options(${target} PRIVATE -w)
endforeach()
