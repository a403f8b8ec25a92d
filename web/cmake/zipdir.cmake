# cmake -DDIR=<folder> -DOUT=<archive> -P zipdir.cmake
# A ZIP of the folder's content with paths relative to it (no "./" prefix).
file(GLOB_RECURSE entries RELATIVE "${DIR}" "${DIR}/*")
list(SORT entries)
file(REMOVE "${OUT}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${OUT}" --format=zip ${entries}
                WORKING_DIRECTORY "${DIR}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not write ${OUT}")
endif()
