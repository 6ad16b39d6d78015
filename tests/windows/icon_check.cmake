# The Windows icon in dist/windows/ is what the picture tool makes of the
# heart now: the cross build, which has no picture tool of its own to run,
# takes that file into the program.
#   cmake -DTOOL=... -DICON=... -DOUT=... -P icon_check.cmake
execute_process(COMMAND ${TOOL} icon 3 4 ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the picture tool failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${ICON} ${OUT} RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "${ICON} is not the heart the renderer draws now; make it again with: "
    "amori_picture_tool icon 3 4 ${ICON}")
endif()
