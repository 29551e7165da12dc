# The warning flags of every program and library this project builds, in one
# place. vtseq_apply_warnings(dir), called once at the end of the top-level
# CMakeLists.txt, gives them to every target that dir and its subdirectories
# define, so that a new target has them without asking.
set(VTSEQ_WARNING_FLAGS -Wall -Wextra -Wpedantic)

function(vtseq_apply_warnings dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_compile_options(${target} PRIVATE ${VTSEQ_WARNING_FLAGS})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    vtseq_apply_warnings(${subdir})
  endforeach()
endfunction()
