# CPack runs this between staging the install and making the package: the
# licence moves to where Debian keeps a package's licence,
# /usr/share/doc/<package>/copyright.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${root}/share/doc/${CPACK_DEBIAN_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${doc}")
file(RENAME "${root}/${CPACK_VTSEQ_DOCDIR}/LICENSE" "${doc}/copyright")
file(REMOVE_RECURSE "${root}/${CPACK_VTSEQ_DOCDIR}")
