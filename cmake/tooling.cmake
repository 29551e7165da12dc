# Developer targets, when the tools are installed:
#   format        clang-format -i on every source file (the style is .clang-format)
#   format_check  fails when a source file differs from its clang-format form
#   tidy          clang-tidy with .clang-tidy on every translation unit of this build
find_program(VTSEQ_CLANG_FORMAT NAMES clang-format clang-format-14)
if(VTSEQ_CLANG_FORMAT)
  # format.cmake finds the sources each time it runs; the format test of the
  # suite (tests/CMakeLists.txt) runs the check too.
  set(format_args -DCLANG_FORMAT=${VTSEQ_CLANG_FORMAT} -DSOURCE_DIR=${PROJECT_SOURCE_DIR})
  set(format_script ${PROJECT_SOURCE_DIR}/cmake/format.cmake)
  set(VTSEQ_FORMAT_CHECK ${CMAKE_COMMAND} ${format_args} -P ${format_script})
  add_custom_target(format COMMAND ${CMAKE_COMMAND} ${format_args} -DFIX=ON -P ${format_script}
                    COMMENT "clang-format -i" VERBATIM)
  add_custom_target(format_check COMMAND ${VTSEQ_FORMAT_CHECK} COMMENT "clang-format --dry-run" VERBATIM)
endif()

find_program(VTSEQ_RUN_CLANG_TIDY NAMES run-clang-tidy run-clang-tidy-14)
if(VTSEQ_RUN_CLANG_TIDY)
  # Only this project's files: the compilation database of a consumer build
  # (tests/consumer) never lands here, but keep the filter explicit anyway.
  # tidy.sh shows the findings alone, without the counts of warnings left out.
  add_custom_target(tidy
    COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/tidy.sh
            ${VTSEQ_RUN_CLANG_TIDY} -quiet -p ${PROJECT_BINARY_DIR} "^${PROJECT_SOURCE_DIR}/"
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "clang-tidy"
    VERBATIM
  )
endif()
