# Fails when the committed sequence reference differs from what the generator
# writes now, and shows how.
execute_process(COMMAND "${GENERATOR}" "${OUT}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed (${rc})")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${COMMITTED}" "${OUT}" RESULT_VARIABLE differ)
if(differ)
  find_program(DIFF diff)
  if(DIFF)
    execute_process(COMMAND "${DIFF}" -u "${COMMITTED}" "${OUT}" OUTPUT_VARIABLE changes)
  endif()
  message(FATAL_ERROR "docs/sequences.md is not what the code writes now; rebuild it with\n"
                      "  cmake --build <build dir> --target sequences_md\n${changes}")
endif()
