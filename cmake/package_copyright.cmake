# CPack runs this between staging the install and making the packages. In
# each package's tree: the licence where Debian keeps a package's licence,
# /usr/share/doc/<package>/copyright (in Debian's machine-readable form), and
# a changelog, /usr/share/doc/<package>/changelog.gz, in the form of
# Debian's changelogs (these packages are native: the changelog is theirs),
# its one entry the newest release in CHANGELOG.md (its version and date),
# which it points to.
set(packages dev libvtseq-dev tools vtseq-tools)
file(READ "${CPACK_VTSEQ_LICENSE}" licence)
# The licence text as a DEP-5 paragraph: each line indented, blank ones a dot.
string(REGEX REPLACE "^MIT License\n\n" "" licence "${licence}")
string(REGEX REPLACE "\n+$" "" licence "${licence}")
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n" "\n " licence "${licence}")
# The newest release and its date: "## [x.y.z] - YYYY-MM-DD" or "## x.y.z - ...".
file(STRINGS "${CPACK_VTSEQ_CHANGELOG}" releases REGEX "^## \\[?[0-9]+\\.[0-9]+\\.[0-9]+\\]? - [0-9]+-[0-9]+-[0-9]+")
list(GET releases 0 newest)
string(REGEX MATCH "([0-9]+)-([0-9]+)-([0-9]+)" date "${newest}")
set(year ${CMAKE_MATCH_1})
set(month ${CMAKE_MATCH_2})
set(day ${CMAKE_MATCH_3})
execute_process(COMMAND date -u -R -d "${year}-${month}-${day} 12:00:00" OUTPUT_VARIABLE rfc2822
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

while(packages)
  list(POP_FRONT packages component package)
  set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${component}${CPACK_PACKAGING_INSTALL_PREFIX}")
  if(NOT IS_DIRECTORY "${root}")
    continue()
  endif()
  set(doc "${root}/share/doc/${package}")
  file(MAKE_DIRECTORY "${doc}")
  file(WRITE "${doc}/copyright"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: vtseq

Files: *
Copyright: ${year} the vtseq authors
License: MIT
 ${licence}
")
  file(WRITE "${doc}/changelog"
"${package} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium

  * Release ${CPACK_PACKAGE_VERSION} of vtseq: what it changed is in CHANGELOG.md
    in vtseq's source.

 -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${rfc2822}
")
  execute_process(COMMAND "${CPACK_VTSEQ_GZIP}" -9 -n -f "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)
  if(EXISTS "${root}/${CPACK_VTSEQ_DOCDIR}")
    file(REMOVE_RECURSE "${root}/${CPACK_VTSEQ_DOCDIR}")
  endif()
endwhile()
