# Run as `cmake -DCHECKER=<CheckResolved.cmake> -DFIXTURE=<folder> -DWORK=<folder>
# -DGENERATOR=<a Ninja generator> -P CheckResolvedTest.cmake`: builds a
# copy of FIXTURE/base once per case, with the case's files (FIXTURE/<case>,
# a case.cmake among them for its own wiring) added for that build only,
# and compares the verdict and message of the check of what the compiler
# and the linker used with what the case must give. All cases share one
# build folder, as a developer's builds do: what an earlier case left
# there must not sway a later one.
cmake_policy(VERSION 3.22)

set(shipped "Armbrix (bin/libArmbrix.so)")
set(batch "CMakeFiles/simhost_core.dir/Unity/unity_0_cxx.cxx.o")
set(refused "code of simhost/core, which no folder of the add-on may use")
# case | fails | parts of the message, each in it
set(cases
  "clean|0"
  "data_file|1|Layering broken by the includes the compiler resolved\
|addon/host/UsesSlots.cpp: addon/host may not include \"simhost/core/Preferences.hpp\""
  "continued_line|1|addon/host/Continued.cpp: addon/host may not include \"simhost/core/Preferences.hpp\""
  "macro_name|1|addon/host/Named.cpp: addon/host may not include \"simhost/core/Preferences.hpp\""
  "linked_header|1|addon/host/Linked.cpp: addon/host may not include \"simhost/core/Preferences.hpp\""
  "unlisted_read|1|addon/host/Noted.cpp: the compiler read \"docs/Notes.hpp\", in a folder cmake/layers.txt does not list"
  "unlisted_source|1|docs/Extra.cpp: compiled to CMakeFiles/addon_host.dir/docs/Extra.cpp.o, in a folder cmake/layers.txt does not list\
|${shipped} takes in CMakeFiles/addon_host.dir/docs/Extra.cpp.o, compiled from docs/Extra.cpp, in a folder cmake/layers.txt does not list"
  "link_bool|1|Shipped targets take in code\
|${shipped} takes in ${batch}, compiled from simhost/core/Core.cpp simhost/core/Preferences.cpp: ${refused}"
  "link_if|1|${shipped} takes in ${batch}, compiled from simhost/core/Core.cpp simhost/core/Preferences.cpp: ${refused}"
  "link_option|1|${shipped} takes in ${batch}, compiled from simhost/core/Core.cpp simhost/core/Preferences.cpp: ${refused}"
  "interface_sources|1|${shipped} takes in CMakeFiles/Armbrix.dir/simhost/core/Core.cpp.o, compiled from simhost/core/Core.cpp: ${refused}"
  "through_library|1|${shipped} through bin/libhostlib.so takes in ${batch}, compiled from simhost/core/Core.cpp simhost/core/Preferences.cpp: ${refused}"
  "untracked_object|1|${shipped} takes in the object Core.o, which no target of ours compiled"
  "repository_library|1|${shipped} links simhost/prebuilt/libprefs.so, which the build did not make\
|${shipped} looks for libraries in simhost/prebuilt/plain, a folder of the repository, not of the build"
  "unbuilt|1|Sources left out of the build\
|addon/host/detail/Unbuilt.cpp: no target compiles it\
|platform/extra/Lost.c: no target compiles it")

set(src "${WORK}/src")
set(build "${WORK}/build")
file(REMOVE_RECURSE "${WORK}")
file(COPY "${FIXTURE}/base/" DESTINATION "${src}")

function(run_case name)
  if(NOT name STREQUAL "clean")
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${FIXTURE}/${name}" "${FIXTURE}/${name}/*")
    foreach(f IN LISTS files)
      configure_file("${FIXTURE}/${name}/${f}" "${src}/${f}" COPYONLY)
    endforeach()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -G "${GENERATOR}" -S "${src}" -B "${build}" "-DCHECK_RESOLVED=${CHECKER}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(result EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build "${build}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  endif()
  # The copy is the base again: what the case added, or made while it was
  # configured, goes.
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${src}" "${src}/*")
  foreach(f IN LISTS files)
    if(NOT EXISTS "${FIXTURE}/base/${f}")
      file(REMOVE "${src}/${f}")
    endif()
  endforeach()
  set(output "${out}${err}" PARENT_SCOPE)
  case_verdict(${result})
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/CheckCases.cmake)
check_cases(cases "Resolved check" "Layering broken|Sources left out|Shipped targets take in"
            "the build passed a tree that breaks the table" "failed without naming what broke the table"
            "the build refused a tree the table allows")
# The last case's files are gone again: the tree builds clean once more.
run_case(clean)
if(NOT passed)
  message(FATAL_ERROR "Resolved check: the clean tree is refused after the other cases: ${output}")
endif()
