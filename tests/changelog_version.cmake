# The newest version in CHANGELOG.md is the version of project():
#   cmake -DCHANGELOG=<file> -DVERSION=<version> -P changelog_version.cmake
file(STRINGS "${CHANGELOG}" headings REGEX "^## \\[")
list(GET headings 0 newest)
if(newest MATCHES "^## \\[Unreleased\\]")
  list(GET headings 1 newest)
endif()
if(NOT newest MATCHES "^## \\[([0-9]+\\.[0-9]+\\.[0-9]+)\\]")
  message(FATAL_ERROR "no version in the newest entry of ${CHANGELOG}: ${newest}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${CHANGELOG} names ${CMAKE_MATCH_1} as the newest version, project() says ${VERSION}")
endif()
