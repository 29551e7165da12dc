# Runs PROGRAM under memcheck with standard input from INPUT. Passes when
# valgrind finds no error and no definite or indirect leak and the program
# exits with status 0 and writes nothing to standard error.
execute_process(
  COMMAND ${VALGRIND} -q --error-exitcode=99 --leak-check=full --show-leak-kinds=definite,indirect
          --errors-for-leak-kinds=definite,indirect --track-origins=yes ${PROGRAM}
  INPUT_FILE ${INPUT}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "${PROGRAM}: status ${status}\n${err}")
endif()
string(LENGTH "${out}" length)
message(STATUS "${PROGRAM}: status 0, ${length} bytes of output, no memcheck errors")
