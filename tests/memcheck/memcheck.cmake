# Runs PROGRAM under memcheck with standard input from INPUT. Passes when
# valgrind finds no error and no definite or indirect leak, and the program
# exits with status STATUS (default 0) and writes exactly ERR to standard
# error (default nothing; valgrind's reports would land there too).
if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()
if(NOT DEFINED ERR)
  set(ERR "")
endif()
execute_process(
  COMMAND ${VALGRIND} -q --error-exitcode=99 --leak-check=full --show-leak-kinds=definite,indirect
          --errors-for-leak-kinds=definite,indirect --track-origins=yes ${PROGRAM}
  INPUT_FILE ${INPUT}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE status)
string(STRIP "${err}" err)
if(NOT status EQUAL STATUS OR NOT err STREQUAL ERR)
  message(FATAL_ERROR "${PROGRAM}: status ${status} (want ${STATUS})\n${err}")
endif()
string(LENGTH "${out}" length)
message(STATUS "${PROGRAM}: status ${status}, ${length} bytes of output, no memcheck errors")
