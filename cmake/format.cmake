# clang-format over every C++ source of the project, found when this runs
# (a file added since the last configure is not left out):
#   cmake -DCLANG_FORMAT=<program> -DSOURCE_DIR=<root> [-DFIX=ON] -P format.cmake
# checks that each file is in its clang-format form (the style is
# .clang-format) and fails naming those that are not; with FIX=ON it formats
# them in place instead.
file(GLOB_RECURSE sources
  LIST_DIRECTORIES false
  RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/lib/*.cpp ${SOURCE_DIR}/lib/*.hpp
  ${SOURCE_DIR}/demos/*.cpp ${SOURCE_DIR}/demos/*.hpp
  ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.hpp
  ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.hpp
  ${SOURCE_DIR}/docs/gen/*.cpp ${SOURCE_DIR}/docs/gen/*.hpp
  ${SOURCE_DIR}/tools/*.cpp ${SOURCE_DIR}/tools/*.hpp
  ${SOURCE_DIR}/examples/*.cpp ${SOURCE_DIR}/examples/*.hpp
)
list(SORT sources)
if(NOT sources)
  message(FATAL_ERROR "no sources found under ${SOURCE_DIR}")
endif()

if(FIX)
  execute_process(COMMAND ${CLANG_FORMAT} -i ${sources} WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE status)
else()
  execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${sources}
                  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE status ERROR_VARIABLE findings)
  if(NOT status EQUAL 0)
    # The first line of each finding names the file; the rest are the lines
    # that differ.
    string(REGEX MATCHALL "[^\n]*: error: code should be clang-formatted" lines "${findings}")
    set(files "")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE ":[0-9]+:[0-9]+: error:.*" "" file "${line}")
      list(APPEND files ${file})
    endforeach()
    list(REMOVE_DUPLICATES files)
    list(JOIN files "\n  " named)
    message(FATAL_ERROR "not in clang-format form (run the format target):\n  ${named}\n${findings}")
  endif()
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CLANG_FORMAT} failed: ${status}")
endif()
