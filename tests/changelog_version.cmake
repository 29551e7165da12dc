# The newest release in CHANGELOG.md is the version of project(), and it is
# dated (Keep a Changelog: "## 1.2.3 - YYYY-MM-DD", the version in brackets
# when it is a link); an Unreleased section may come first:
#   cmake -DCHANGELOG=<file> -DVERSION=<version> -P changelog_version.cmake
file(STRINGS "${CHANGELOG}" headings REGEX "^## ")
list(GET headings 0 newest)
if(newest MATCHES "^## \\[?Unreleased\\]?$")
  list(GET headings 1 newest)
endif()
if(NOT newest MATCHES "^## \\[?([0-9]+\\.[0-9]+\\.[0-9]+)\\]? - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
  message(FATAL_ERROR "the newest release in ${CHANGELOG} is no version with its date: ${newest}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${CHANGELOG} names ${CMAKE_MATCH_1} as the newest version, project() says ${VERSION}")
endif()
