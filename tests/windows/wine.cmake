# Tests of a Windows cross build, run under wine (the toolchain's emulator).
#
# Invariants: every test runs in the build's own wine prefix
# (build/wine-prefix, a copy of a template made once per user and wine
# version), with one wine server and wine's services started before the
# first test and ended after the last (the fixture "wine"): started by a
# test, the services would keep that test's output pipe open and CTest
# would wait for them until its time-out. Without wine the tests are
# skipped, saying so.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(AMORI_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(AMORI_WINE_ENVIRONMENT "WINEPREFIX=${AMORI_WINE_PREFIX}" "WINEDEBUG=-all" "WINEDLLOVERRIDES=mscoree,mshtml=")
set(AMORI_WINE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/wine_prefix.py)

if(CMAKE_CROSSCOMPILING_EMULATOR)
  add_test(NAME wine.start COMMAND ${Python3_EXECUTABLE} ${AMORI_WINE_SCRIPT} start ${AMORI_WINE_PREFIX})
  add_test(NAME wine.stop COMMAND ${Python3_EXECUTABLE} ${AMORI_WINE_SCRIPT} stop ${AMORI_WINE_PREFIX})
  set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300 LABELS wine)
  set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60 LABELS wine)
endif()

# A test of the cross build: COMMAND as add_test takes it (a test program's
# target runs under wine), in the prefix, after wine is up. Skipped where
# wine is missing. The draw's tests, some four times slower under wine,
# take some 200 s of the limit on a busy machine.
function(amori_wine_test name labels)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "skipped: wine is not installed (Debian: wine, wine64)")
    set_tests_properties(${name} PROPERTIES LABELS "${labels}" SKIP_REGULAR_EXPRESSION "skipped:")
    return()
  endif()
  add_test(NAME ${name} ${ARGN})
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT 900 FIXTURES_REQUIRED wine
    ENVIRONMENT "${AMORI_WINE_ENVIRONMENT}" SKIP_RETURN_CODE 77)
endfunction()
