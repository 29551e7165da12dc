# Install rules: the library (libvtseq.a, or libvtseq.so with its soname
# links) and its headers under include/vtseq/, a CMake package
# (find_package(vtseq) gives the target vtseq::vtseq), a pkg-config file and
# the licence. Both package files are relocatable: the install tree can be
# moved or installed with --prefix after configuring.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VTSEQ_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/vtseq")

install(TARGETS vtseq
  EXPORT vtseqTargets
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT dev
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT dev
  FILE_SET HEADERS DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT dev
)
install(EXPORT vtseqTargets
  NAMESPACE vtseq::
  DESTINATION "${VTSEQ_CMAKE_DIR}"
  COMPONENT dev
)
# The build tree is a package too: vtseqConfig.cmake below sits in the build
# directory, and beside it the targets of this build, so that
# -Dvtseq_DIR=<build dir> finds a library that links (and no half package).
export(EXPORT vtseqTargets NAMESPACE vtseq:: FILE "${PROJECT_BINARY_DIR}/vtseqTargets.cmake")

# A static libvtseq needs zlib where it is linked; a shared one has it.
get_target_property(vtseq_install_type vtseq TYPE)
if(vtseq_install_type STREQUAL "STATIC_LIBRARY")
  set(VTSEQ_NEEDS_ZLIB 1)
  set(VTSEQ_PC_ZLIB " -lz")
else()
  set(VTSEQ_NEEDS_ZLIB 0)
  set(VTSEQ_PC_ZLIB "")
endif()
configure_package_config_file(
  "${PROJECT_SOURCE_DIR}/cmake/vtseqConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/vtseqConfig.cmake"
  INSTALL_DESTINATION "${VTSEQ_CMAKE_DIR}"
)
# Before 1.0 a new minor version may change the interface, so a request for
# 0.1 is met by 0.1.x only.
write_basic_package_version_file(
  "${PROJECT_BINARY_DIR}/vtseqConfigVersion.cmake"
  COMPATIBILITY SameMinorVersion
)
install(FILES
  "${PROJECT_BINARY_DIR}/vtseqConfig.cmake"
  "${PROJECT_BINARY_DIR}/vtseqConfigVersion.cmake"
  DESTINATION "${VTSEQ_CMAKE_DIR}"
  COMPONENT dev
)

# pkg-config: every path relative to the directory the .pc file lands in.
set(VTSEQ_PC_DIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(VTSEQ_PC_TO_PREFIX ".")
  set(VTSEQ_PC_LIBDIR "${CMAKE_INSTALL_FULL_LIBDIR}")
  set(VTSEQ_PC_INCLUDEDIR "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
else()
  # One ".." for each directory between the prefix and the .pc file.
  string(REPLACE "/" ";" vtseq_pc_parts "${VTSEQ_PC_DIR}")
  set(VTSEQ_PC_TO_PREFIX "")
  foreach(part IN LISTS vtseq_pc_parts)
    if(part)
      string(APPEND VTSEQ_PC_TO_PREFIX "/..")
    endif()
  endforeach()
  string(SUBSTRING "${VTSEQ_PC_TO_PREFIX}" 1 -1 VTSEQ_PC_TO_PREFIX)
  set(VTSEQ_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
  set(VTSEQ_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
# The static library needs what it links (utf8proc) on the program's link
# line; the shared one has it as its own dependency.
get_target_property(vtseq_pc_type vtseq TYPE)
if(vtseq_pc_type STREQUAL "STATIC_LIBRARY")
  set(VTSEQ_PC_STATIC_LIBS " -lutf8proc")
else()
  set(VTSEQ_PC_STATIC_LIBS "")
endif()
configure_file("${PROJECT_SOURCE_DIR}/cmake/vtseq.pc.in" "${PROJECT_BINARY_DIR}/vtseq.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/vtseq.pc" DESTINATION "${VTSEQ_PC_DIR}" COMPONENT dev)

# The licence, where a distribution's documentation goes (share/doc/vtseq).
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DOCDIR}" COMPONENT dev)

# The tools come with the library (the Debian package puts them in a
# package of their own, so everything below but the library's files is in the
# component "tools"), each with its manual page, docs/man/<tool>.1, installed
# compressed. Linked with libvtseq.so, an installed tool finds it relative to
# itself, wherever the prefix is.
set(vtseq_tools vtseq-regis vtseq-probe)
find_program(VTSEQ_GZIP gzip)
foreach(tool IN LISTS vtseq_tools)
  if(NOT TARGET ${tool})
    continue()
  endif()
  get_target_property(vtseq_type vtseq TYPE)
  if(vtseq_type STREQUAL "SHARED_LIBRARY" AND NOT IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    file(RELATIVE_PATH vtseq_bin_to_lib "/${CMAKE_INSTALL_BINDIR}" "/${CMAKE_INSTALL_LIBDIR}")
    set_target_properties(${tool} PROPERTIES INSTALL_RPATH "$ORIGIN/${vtseq_bin_to_lib}")
  endif()
  install(TARGETS ${tool} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT tools)
  set(page "${PROJECT_SOURCE_DIR}/docs/man/${tool}.1")
  if(EXISTS "${page}" AND VTSEQ_GZIP)
    set(packed "${PROJECT_BINARY_DIR}/man/${tool}.1.gz")
    add_custom_command(OUTPUT "${packed}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/man"
      COMMAND ${VTSEQ_GZIP} -9 -n -c "${page}" > "${packed}"
      DEPENDS "${page}"
      COMMENT "gzip ${tool}.1"
    )
    add_custom_target(${tool}_man ALL DEPENDS "${packed}")
    install(FILES "${packed}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT tools)
  elseif(EXISTS "${page}")
    install(FILES "${page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT tools)
  endif()
endforeach()

if(VTSEQ_INSTALL_DEMOS)
  get_property(vtseq_demos GLOBAL PROPERTY VTSEQ_DEMOS)
  install(TARGETS ${vtseq_demos} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT tools)
endif()
