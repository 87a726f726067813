# Draws the launcher icons into a fresh folder and fails unless it holds the files of the committed
# assets/hicolor and each draws the same pixels: the PNGs decoded, the SVG rendered at every theme
# size. Pixels, not bytes, since another Qt writes the same SVG drawing differently. Run by CTest
# with -DTOOL=, -DCOMMITTED= and -DOUT=.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${TOOL}" --hicolor "${OUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TOOL} --hicolor failed: ${result}")
endif()
file(GLOB_RECURSE drawn RELATIVE "${OUT}" "${OUT}/*")
file(GLOB_RECURSE committed RELATIVE "${COMMITTED}" "${COMMITTED}/*")
list(SORT drawn)
list(SORT committed)
if(NOT drawn STREQUAL committed)
  message(FATAL_ERROR "drawn icons [${drawn}] differ from committed [${committed}]")
endif()
execute_process(COMMAND "${TOOL}" --same-hicolor "${OUT}" "${COMMITTED}" RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "assets/hicolor is out of date: redraw with ${TOOL} --hicolor assets/hicolor")
endif()
