# Developer targets, when the tools are installed:
#   format        clang-format -i on every source file (the style is .clang-format)
#   format_check  fails when a source file differs from its clang-format form
#   tidy          clang-tidy with .clang-tidy on every translation unit of this build
file(GLOB_RECURSE vtseq_sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/lib/*.cpp ${PROJECT_SOURCE_DIR}/lib/*.hpp
  ${PROJECT_SOURCE_DIR}/demos/*.cpp ${PROJECT_SOURCE_DIR}/demos/*.hpp
  ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.hpp
  ${PROJECT_SOURCE_DIR}/bench/*.cpp ${PROJECT_SOURCE_DIR}/bench/*.hpp
  ${PROJECT_SOURCE_DIR}/examples/*.cpp ${PROJECT_SOURCE_DIR}/examples/*.hpp
  ${PROJECT_SOURCE_DIR}/docs/gen/*.cpp ${PROJECT_SOURCE_DIR}/docs/gen/*.hpp
)

find_program(VTSEQ_CLANG_FORMAT NAMES clang-format clang-format-14)
if(VTSEQ_CLANG_FORMAT)
  add_custom_target(format
    COMMAND ${VTSEQ_CLANG_FORMAT} -i ${vtseq_sources}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "clang-format -i"
    VERBATIM
  )
  add_custom_target(format_check
    COMMAND ${VTSEQ_CLANG_FORMAT} --dry-run -Werror ${vtseq_sources}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "clang-format --dry-run"
    VERBATIM
  )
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
