# The API reference, made by Doxygen from the public headers:
#
#   cmake --build build/default --target api_docs   ->  build/default/docs/api/html/index.html
#
# Warnings are errors and a public symbol without a doc comment is a warning,
# so the target (and the test api_reference, which runs the same) fails while
# anything public is undocumented.
find_program(VTSEQ_DOXYGEN doxygen)
if(NOT VTSEQ_DOXYGEN)
  if(VTSEQ_BUILD_TESTS)
    message(FATAL_ERROR "doxygen not found: the test api_reference needs it (bash .ci/deps installs it)")
  endif()
  return()
endif()
set(VTSEQ_API_OUTPUT ${PROJECT_BINARY_DIR}/docs/api)
configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${VTSEQ_API_OUTPUT}/Doxyfile @ONLY)
add_custom_target(api_docs
  COMMAND ${VTSEQ_DOXYGEN} ${VTSEQ_API_OUTPUT}/Doxyfile
  WORKING_DIRECTORY ${VTSEQ_API_OUTPUT}
  COMMENT "doxygen: the API reference in ${VTSEQ_API_OUTPUT}/html"
  VERBATIM
)
