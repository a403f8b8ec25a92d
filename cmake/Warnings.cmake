# Strict warnings for the project's own targets.
function(leafline_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wcast-align
    -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
    -Wno-missing-field-initializers)
  if(LEAFLINE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
option(LEAFLINE_WERROR "Treat warnings as errors" OFF)
