# Builds and runs one consumer of vtseq and checks what it prints.
#
#   cmake -DSTEP=<step> -D... -P run.cmake
#
# STEP install           BUILD_DIR, PREFIX: a fresh install tree of BUILD_DIR
# STEP find_package      PREFIX, WORK_DIR: the consumer in find_package/
# STEP add_subdirectory  VTSEQ_SOURCE_DIR, WORK_DIR: the consumer in add_subdirectory/
# STEP build-tree        BUILD_DIR, WORK_DIR: the find_package consumer with
#                        vtseq_DIR the build tree
# STEP fetchcontent      VTSEQ_SOURCE_DIR, WORK_DIR: the consumer in fetchcontent/,
#                        fetching a git clone of VTSEQ_SOURCE_DIR
# STEP pkg-config        PREFIX, WORK_DIR: main.cpp compiled with pkg-config's flags
# STEP old-standard      PREFIX, WORK_DIR: every installed header included in C++17
# STEP plugin            PREFIX, WORK_DIR, NM: a shared module of plugin/ linking
#                        vtseq, loaded by a host program
# STEP shared            VTSEQ_SOURCE_DIR, WORK_DIR, NM, READELF: libvtseq.so
#                        built and installed, then the find_package consumer
#                        linked with it
#
# The consumers are built with the compiler, flags and build type of the tree
# under test (CXX, CXX_FLAGS, LINKER_FLAGS, BUILD_TYPE, GENERATOR,
# MAKE_PROGRAM), so in a sanitizer build they are sanitized too: the library
# they link was compiled with the sanitizer and needs its runtime at link time.
cmake_minimum_required(VERSION 3.25)

set(consumer_dir "${CMAKE_CURRENT_LIST_DIR}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${rc}): ${command}\n${out}\n${err}")
  endif()
endfunction()

# What the consumer prints: its version line, then VT100 CursorPosition(5, 10),
# which is CSI 5 ; 1 0 H.
function(check_output program)
  execute_process(COMMAND "${program}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(ASCII 27 esc)
  set(want "vtseq ${VERSION}\n${esc}[5;10H")
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT out STREQUAL want)
    string(REPLACE "${esc}" "\\e" out "${out}")
    string(REPLACE "${esc}" "\\e" want "${want}")
    message(FATAL_ERROR "${program}: status ${rc}\n  printed: [${out}]\n  wanted:  [${want}]\n  stderr: ${err}")
  endif()
  message(STATUS "${program} printed what it should")
endfunction()

function(build_consumer source)
  file(REMOVE_RECURSE "${WORK_DIR}")
  run("${CMAKE_COMMAND}" -S "${source}" -B "${WORK_DIR}" -G "${GENERATOR}"
      "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}"
      "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}" ${ARGN})
  run("${CMAKE_COMMAND}" --build "${WORK_DIR}")
endfunction()

if(STEP STREQUAL "install")
  file(REMOVE_RECURSE "${PREFIX}")
  run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}")
  foreach(file include/vtseq/VT100.hpp include/vtseq/console.hpp include/vtseq/version.hpp)
    if(NOT EXISTS "${PREFIX}/${file}")
      message(FATAL_ERROR "the install tree lacks ${file}")
    endif()
  endforeach()
  # The library directory's name depends on the platform (lib, lib64, ...).
  file(GLOB_RECURSE all LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
  foreach(name "libvtseq[.](a|so)" vtseqConfig.cmake vtseqConfigVersion.cmake vtseqTargets.cmake vtseq.pc)
    set(hits ${all})
    list(FILTER hits INCLUDE REGEX "(^|/)${name}$")
    if(NOT hits)
      message(FATAL_ERROR "the install tree lacks ${name}")
    endif()
  endforeach()
  # The licence: installed, and named by both package files and on the first
  # line of every header.
  set(licence_line "// Copyright (c) the vtseq authors. SPDX-License-Identifier: MIT")
  foreach(name LICENSE vtseqConfig.cmake vtseq.pc)
    set(hits ${all})
    list(FILTER hits INCLUDE REGEX "(^|/)${name}$")
    if(NOT hits)
      message(FATAL_ERROR "the install tree lacks ${name}")
    endif()
    file(READ "${PREFIX}/${hits}" text)
    if(NOT text MATCHES "MIT")
      message(FATAL_ERROR "${hits} does not name the MIT licence")
    endif()
  endforeach()
  file(GLOB_RECURSE headers "${PREFIX}/include/*")
  foreach(header IN LISTS headers)
    file(READ "${header}" first LIMIT 256)
    string(REGEX REPLACE "\n.*" "" first "${first}")
    if(NOT first STREQUAL licence_line)
      message(FATAL_ERROR "${header} does not start with the licence line; its first line is: ${first}")
    endif()
  endforeach()
  # The tool comes with the library; no demo program unless it was asked for.
  foreach(tool vtseq-regis vtseq-probe)
    if(NOT EXISTS "${PREFIX}/bin/${tool}")
      message(FATAL_ERROR "the install tree lacks bin/${tool}")
    endif()
  endforeach()
  file(GLOB programs RELATIVE "${PREFIX}/bin" "${PREFIX}/bin/*")
  list(REMOVE_ITEM programs vtseq-regis vtseq-probe)
  if(NOT INSTALL_DEMOS AND programs)
    message(FATAL_ERROR "demos were installed without VTSEQ_INSTALL_DEMOS: ${programs}")
  endif()

elseif(STEP STREQUAL "find_package")
  build_consumer("${consumer_dir}/find_package" "-DCMAKE_PREFIX_PATH=${PREFIX}"
                 -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF)
  # It must have found the fresh install tree, not some other vtseq.
  file(STRINGS "${WORK_DIR}/CMakeCache.txt" found REGEX "^vtseq_DIR:")
  string(FIND "${found}" "${PREFIX}/" at)
  if(NOT at GREATER -1)
    message(FATAL_ERROR "found another vtseq: ${found}")
  endif()
  check_output("${WORK_DIR}/consumer")

elseif(STEP STREQUAL "build-tree")
  # The find_package consumer against a build tree, not installed.
  build_consumer("${consumer_dir}/find_package" "-Dvtseq_DIR=${BUILD_DIR}"
                 -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF)
  check_output("${WORK_DIR}/consumer")

elseif(STEP STREQUAL "fetchcontent")
  # A clone of the source tree's last commit, fetched by the README's
  # FetchContent_Declare with the clone's path as its URL and the commit as
  # its tag.
  find_program(GIT git REQUIRED)
  file(REMOVE_RECURSE "${WORK_DIR}")
  run("${GIT}" clone --quiet "${VTSEQ_SOURCE_DIR}" "${WORK_DIR}/clone")
  execute_process(COMMAND "${GIT}" -C "${WORK_DIR}/clone" rev-parse HEAD OUTPUT_VARIABLE commit
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(clone "${WORK_DIR}/clone")
  set(WORK_DIR "${WORK_DIR}/build")
  build_consumer("${consumer_dir}/fetchcontent" "-DVTSEQ_GIT_URL=file://${clone}" "-DVTSEQ_GIT_TAG=${commit}")
  check_output("${WORK_DIR}/consumer")

elseif(STEP STREQUAL "add_subdirectory")
  build_consumer("${consumer_dir}/add_subdirectory" "-DVTSEQ_SOURCE_DIR=${VTSEQ_SOURCE_DIR}")
  check_output("${WORK_DIR}/consumer")

elseif(STEP STREQUAL "pkg-config")
  # lib/pkgconfig, or lib/<multiarch>/pkgconfig under /usr on Debian.
  file(GLOB_RECURSE pc "${PREFIX}/vtseq.pc")
  list(FILTER pc INCLUDE REGEX "/pkgconfig/vtseq\\.pc$")
  list(LENGTH pc count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one vtseq.pc under ${PREFIX}, found: ${pc}")
  endif()
  get_filename_component(pc_dir "${pc}" DIRECTORY)
  set(ENV{PKG_CONFIG_PATH} "${pc_dir}")
  set(ENV{PKG_CONFIG_LIBDIR} "${pc_dir}")
  # When the install holds libvtseq.so, that is what -lvtseq links, and the
  # program has to find it when it runs.
  get_filename_component(lib_dir "${pc_dir}" DIRECTORY)
  set(ENV{LD_LIBRARY_PATH} "${lib_dir}")
  execute_process(COMMAND "${PKG_CONFIG}" --modversion vtseq OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT version STREQUAL VERSION)
    message(FATAL_ERROR "pkg-config --modversion vtseq gave '${version}' (status ${rc}), wanted ${VERSION}")
  endif()
  execute_process(COMMAND "${PKG_CONFIG}" --cflags --libs vtseq OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config --cflags --libs vtseq failed")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS} ${LINKER_FLAGS}")
  file(REMOVE_RECURSE "${WORK_DIR}")
  file(MAKE_DIRECTORY "${WORK_DIR}")
  # The headers are C++20; the consumer chooses its standard itself.
  run("${CXX}" -std=c++20 ${cxx_flags} "${consumer_dir}/main.cpp" ${flags} -o "${WORK_DIR}/consumer")
  check_output("${WORK_DIR}/consumer")

elseif(STEP STREQUAL "old-standard")
  # One error, the #error that says what vtseq needs, however many headers
  # are included.
  file(REMOVE_RECURSE "${WORK_DIR}")
  file(MAKE_DIRECTORY "${WORK_DIR}")
  file(GLOB_RECURSE headers RELATIVE "${PREFIX}/include" "${PREFIX}/include/*.hpp")
  set(source "")
  foreach(header IN LISTS headers)
    string(APPEND source "#include <${header}>\n")
  endforeach()
  file(WRITE "${WORK_DIR}/all_headers.cpp" "${source}int main() { return 0; }\n")
  execute_process(COMMAND "${CXX}" -std=c++17 -fsyntax-only "-I${PREFIX}/include" "${WORK_DIR}/all_headers.cpp"
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
  string(REGEX MATCHALL "[^\n]*error: [^\n]*" errors "${err}")
  list(LENGTH errors count)
  if(rc EQUAL 0 OR NOT count EQUAL 1 OR NOT errors MATCHES "vtseq needs C\\+\\+20")
    message(FATAL_ERROR "in C++17, ${count} errors (status ${rc}) instead of the one that says vtseq needs C++20:\n${err}")
  endif()
  message(STATUS "C++17: ${errors}")

elseif(STEP STREQUAL "plugin")
  build_consumer("${consumer_dir}/plugin" "-DCMAKE_PREFIX_PATH=${PREFIX}" "-DCMAKE_MODULE_LINKER_FLAGS=${LINKER_FLAGS}"
                 -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF)
  check_output("${WORK_DIR}/consumer")
  # A plugin with the static library in it keeps vtseq to itself: the
  # library's functions are not among what the plugin exports.
  execute_process(COMMAND "${NM}" -D --defined-only -C "${WORK_DIR}/vtseq_plugin.so" OUTPUT_VARIABLE exported
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR exported MATCHES "vtseq::console::Flush\\(")
    message(FATAL_ERROR "the plugin exports vtseq's functions:\n${exported}")
  endif()

elseif(STEP STREQUAL "shared")
  # libvtseq.so alone, built with the tree's compiler and flags, installed.
  set(build "${WORK_DIR}/library")
  set(prefix "${WORK_DIR}/prefix")
  file(REMOVE_RECURSE "${WORK_DIR}")
  run("${CMAKE_COMMAND}" -S "${VTSEQ_SOURCE_DIR}" -B "${build}" -G "${GENERATOR}"
      "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}"
      "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_SHARED_LINKER_FLAGS=${LINKER_FLAGS}" -DBUILD_SHARED_LIBS=ON
      -DVTSEQ_BUILD_TESTS=OFF -DVTSEQ_BUILD_DEMOS=OFF)
  run("${CMAKE_COMMAND}" --build "${build}")
  run("${CMAKE_COMMAND}" --install "${build}" --prefix "${prefix}")

  # The versioned library, its soname link and its development link.
  string(REGEX MATCH "^[0-9]+\\.[0-9]+" soversion "${VERSION}")
  file(GLOB_RECURSE library "${prefix}/libvtseq.so.${VERSION}")
  if(NOT library)
    message(FATAL_ERROR "no libvtseq.so.${VERSION} under ${prefix}")
  endif()
  get_filename_component(lib_dir "${library}" DIRECTORY)
  foreach(link "libvtseq.so.${soversion}" libvtseq.so)
    file(REAL_PATH "${lib_dir}/${link}" target)
    if(NOT IS_SYMLINK "${lib_dir}/${link}" OR NOT target STREQUAL library)
      message(FATAL_ERROR "${lib_dir}/${link} is not a link to ${library}")
    endif()
  endforeach()
  execute_process(COMMAND "${READELF}" -d "${library}" OUTPUT_VARIABLE dynamic)
  if(NOT dynamic MATCHES "\\(SONAME\\)[^\n]*\\[libvtseq\\.so\\.${soversion}\\]")
    message(FATAL_ERROR "the soname of ${library} is not libvtseq.so.${soversion}:\n${dynamic}")
  endif()

  # It exports vtseq's interface and nothing else: every symbol it defines
  # for others is in namespace vtseq, and the console's inner helpers are not
  # among them. Besides: the address sanitizer's markers of exported
  # variables, and the weak copies of standard library templates that vtseq
  # instantiates (libstdc++ gives its templates default visibility).
  execute_process(COMMAND "${NM}" -D --defined-only -C "${library}" OUTPUT_VARIABLE exported)
  string(REGEX REPLACE "[^\n]* (vtseq::|__odr_asan[.]_ZN5vtseq|W std::)[^\n]*" "" foreign "${exported}")
  string(STRIP "${foreign}" foreign)
  if(foreign OR NOT exported MATCHES "vtseq::console::Flush\\(" OR exported MATCHES "detail::WriteAll\\(")
    message(FATAL_ERROR "${library} exports more or less than vtseq's interface:\n${exported}")
  endif()

  # The installed tool finds it, with nothing in the environment to help.
  set(ENV{LD_LIBRARY_PATH} "")
  execute_process(COMMAND "${prefix}/bin/vtseq-regis" --version RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "vtseq-regis ${VERSION}\n")
    message(FATAL_ERROR "the installed vtseq-regis does not run (status ${rc}): ${out}${err}")
  endif()
  execute_process(COMMAND "${prefix}/bin/vtseq-probe" --version RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "vtseq-probe ${VERSION}\n")
    message(FATAL_ERROR "the installed vtseq-probe does not run (status ${rc}): ${out}${err}")
  endif()

  # A program linked with it.
  set(WORK_DIR "${WORK_DIR}/find_package")
  build_consumer("${consumer_dir}/find_package" "-DCMAKE_PREFIX_PATH=${prefix}"
                 -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF)
  execute_process(COMMAND "${READELF}" -d "${WORK_DIR}/consumer" OUTPUT_VARIABLE dynamic)
  if(NOT dynamic MATCHES "\\(NEEDED\\)[^\n]*\\[libvtseq\\.so\\.${soversion}\\]")
    message(FATAL_ERROR "the consumer does not load libvtseq.so.${soversion}:\n${dynamic}")
  endif()
  check_output("${WORK_DIR}/consumer")

else()
  message(FATAL_ERROR "unknown STEP '${STEP}'")
endif()
