# The Windows game under wine, from the native build (label "wine"): the
# cross build made and tested first (windows.cross_build, in windows/),
# then the built program played in wine's console on tmux and in its
# window on a private Xvfb, every screen compared with the native game's
# (web_reference), and the installer installed, started and taken away.
# Each test starts wine's server in the cross build's prefix if it is not
# up, so that it also holds run alone; windows.wine_stop ends it after
# them. A test whose tool or built file is missing is skipped, saying which.
set(AMORI_CROSS_BUILD ${PROJECT_BINARY_DIR}/windows)
set(AMORI_CROSS_EXE ${AMORI_CROSS_BUILD}/amoricompatibilimetro.exe)
set(AMORI_CROSS_PREFIX ${AMORI_CROSS_BUILD}/wine-prefix)
# The window tests' own prefix: its server runs on one test's X display at
# a time.
set(AMORI_WINDOW_PREFIX ${AMORI_CROSS_BUILD}/wine-prefix-window)
set(AMORI_WINE_TESTS "")

foreach(case whole_game esc_setup ctrl_c too_small centred)
  add_test(NAME wincon.wine_${case}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/wincon/wine_console_game.py ${case}
      ${AMORI_CROSS_EXE} $<TARGET_FILE:web_reference> ${AMORI_CROSS_PREFIX}
      ${CMAKE_CURRENT_BINARY_DIR}/wincon/${case})
  list(APPEND AMORI_WINE_TESTS wincon.wine_${case})
endforeach()

foreach(case whole_game fullscreen close)
  add_test(NAME wingdi.wine_${case}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/wingdi/wine_window_game.py ${case}
      ${AMORI_CROSS_EXE} $<TARGET_FILE:web_reference> ${AMORI_WINDOW_PREFIX}
      ${CMAKE_CURRENT_BINARY_DIR}/wingdi/${case})
  set_tests_properties(wingdi.wine_${case} PROPERTIES RESOURCE_LOCK wine_window_prefix)
  list(APPEND AMORI_WINE_TESTS wingdi.wine_${case})
endforeach()

add_test(NAME windows.installer
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/windows/installer_check.py
    ${AMORI_CROSS_BUILD}/amoricompatibilimetro-${PROJECT_VERSION}.msi
    ${AMORI_CROSS_BUILD}/amoricompatibilimetro-${PROJECT_VERSION}-windows.zip ${AMORI_CROSS_PREFIX})
list(APPEND AMORI_WINE_TESTS windows.installer)

set_tests_properties(${AMORI_WINE_TESTS} PROPERTIES
  LABELS wine TIMEOUT 300 SKIP_RETURN_CODE 77 DEPENDS windows.cross_build)
add_test(NAME windows.wine_stop
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine_prefix.py stop ${AMORI_CROSS_PREFIX})
set_tests_properties(windows.wine_stop PROPERTIES LABELS wine TIMEOUT 60 DEPENDS "${AMORI_WINE_TESTS}")
