# The Debian packages, made by CPack from the install rules:
#
#   cmake --preset package && cmake --build --preset package && cpack --preset deb
#
# gives, in build/package/,
#   libvtseq-dev_<version>_<arch>.deb  the headers, the static library, the
#                                      CMake and pkg-config files (component dev)
#   vtseq-tools_<version>_<arch>.deb   the command-line tools and their manual
#                                      pages (component tools)
# each with its licence and changelog where Debian keeps them
# (/usr/share/doc/<package>/copyright, changelog.gz), binaries stripped. The
# package preset installs under /usr, so the library lands in Debian's
# multiarch directory. lintian finds nothing to report in either
# (.ci/deb-check runs it).
set(VTSEQ_PACKAGE_CONTACT "vtseq authors <vtseq@example.org>"
    CACHE STRING "Maintainer of the Debian packages: a name and an address")

set(CPACK_PACKAGE_NAME "vtseq")
set(CPACK_PACKAGE_VENDOR "the vtseq authors")
set(CPACK_PACKAGE_CONTACT "${VTSEQ_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}")
set(CPACK_GENERATOR "DEB")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL dev tools)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VTSEQ_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# Programs get their Depends from the libraries they link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Each package's description starts with its own summary line; CPack puts
# CPACK_PACKAGE_DESCRIPTION_SUMMARY before it unless that is CPack's default,
# which it is made here.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME "libvtseq-dev")
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION "libdevel")
# A program linked with the static library links zlib and utf8proc too.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "zlib1g-dev, libutf8proc-dev")
set(CPACK_COMPONENT_DEV_DESCRIPTION
    "C++20 library for terminal control sequences (development files)
vtseq writes the control sequences of DEC VT100, DEC VT52, ANSI X3.64 /
ECMA-48 and DEC ReGIS through one fixed output buffer, without heap
allocation; it reads what terminals send, knows the terminal it talks to,
and puts the terminal back on every way out.

This package holds the headers, the static library and the CMake and
pkg-config files for building programs with it.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME "vtseq-tools")
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION "graphics")
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
    "command-line tools of the vtseq terminal library
vtseq-regis draws a DEC ReGIS graphics stream as a VT340 would, into an
800 x 480 picture written as PNG, SVG or sixel, and can run a program on a
pseudo-terminal showing the ReGIS pictures it draws as sixel.

vtseq-probe asks the terminal what it is and can do, in one round trip, and
prints what it answered, for bug reports.")

# Debian keeps a package's licence as /usr/share/doc/<package>/copyright and
# a native package's changelog as changelog.gz beside it.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/package_copyright.cmake")
set(CPACK_VTSEQ_DOCDIR "${CMAKE_INSTALL_DOCDIR}")
set(CPACK_VTSEQ_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_VTSEQ_CHANGELOG "${PROJECT_SOURCE_DIR}/CHANGELOG.md")
set(CPACK_VTSEQ_GZIP "${VTSEQ_GZIP}")

include(CPack)
