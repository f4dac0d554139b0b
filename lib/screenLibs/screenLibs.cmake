# The primer screening sequences, copied to lib/screenLibs/ of the build
# tree, where $SORVEL_HOME/lib/screenLibs/ points when SORVEL_HOME is the
# build directory, and installed to the same place.
set(_files primerCloneScreen.seq primerSubcloneScreen.seq)
set(_copies)
foreach(_f ${_files})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/lib/screenLibs/${_f}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/lib/screenLibs
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/${_f} ${CMAKE_BINARY_DIR}/lib/screenLibs/${_f}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${_f})
  list(APPEND _copies ${CMAKE_BINARY_DIR}/lib/screenLibs/${_f})
endforeach()
add_custom_target(primerScreens ALL DEPENDS ${_copies})
list(TRANSFORM _files PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
install(FILES ${_files} DESTINATION lib/screenLibs)
