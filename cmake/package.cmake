# The Debian package, made by CPack from the install rules:
#
#   cmake --preset package && cmake --build --preset package && cpack --preset deb
#
# gives build/package/libvtseq-dev_<version>_<arch>.deb with the headers, the
# library, the CMake and pkg-config files, and the licence as Debian keeps it
# (/usr/share/doc/libvtseq-dev/copyright). The package preset installs under
# /usr, so the library lands in Debian's multiarch directory.
set(CPACK_PACKAGE_NAME "libvtseq-dev")
set(CPACK_PACKAGE_VENDOR "the vtseq authors")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vtseq: ${PROJECT_DESCRIPTION} (C++20 library, development files)")
set(CPACK_PACKAGE_DESCRIPTION
    "vtseq writes the control sequences of DEC VT100, DEC VT52, ANSI X3.64 / ECMA-48 and DEC ReGIS through one fixed output buffer, without heap allocation. This package holds the headers, the library and the CMake and pkg-config files for building programs with it.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}")
set(CPACK_GENERATOR "DEB")

set(CPACK_DEBIAN_PACKAGE_NAME "libvtseq-dev")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "the vtseq authors")
set(CPACK_DEBIAN_PACKAGE_SECTION "libdevel")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# Programs in the package (none but vtseq's own tools) get their Depends from
# the libraries they link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A program linked with the static library links zlib and utf8proc too.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "zlib1g-dev, libutf8proc-dev")

# Debian keeps a package's licence as /usr/share/doc/<package>/copyright.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/package_copyright.cmake")
set(CPACK_VTSEQ_DOCDIR "${CMAKE_INSTALL_DOCDIR}")

include(CPack)
