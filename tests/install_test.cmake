# Installs the build into an empty prefix and checks that the program, its
# desktop entry and its icon arrive where a desktop looks for them.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(file bin/tarvelo share/applications/tarvelo.desktop
             share/icons/hicolor/32x32/apps/tarvelo.xpm)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
execute_process(COMMAND test -x ${PREFIX}/bin/tarvelo RESULT_VARIABLE executable)
if(NOT executable EQUAL 0)
  message(FATAL_ERROR "bin/tarvelo is not executable")
endif()
file(REMOVE_RECURSE ${PREFIX})
