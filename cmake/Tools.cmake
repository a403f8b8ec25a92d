# A converter program or helper tool: built into the installation folder (AppDir),
# where the rest of the program looks for it, and installed with it.
function(leafline_add_tool name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${LEAFLINE_APPDIR}")
  leafline_warnings(${name})
  install(TARGETS ${name} RUNTIME DESTINATION "${CMAKE_INSTALL_DATADIR}/leafline")
  add_dependencies(appdir_content ${name})
endfunction()
