# What the compiler and the linker really used, held against
# cmake/layers.txt once the build has made it. The include check
# (CheckLayers.cmake) and the link check (CheckLinks.cmake) read what the
# sources and the targets' properties say; this one reads what came of it,
# so that no way of spelling an include or a link goes past the table:
# - includes: for every object of every target, the files the compiler read
#   (Ninja keeps each object's dependency file, `ninja -t deps`), judged by
#   the row of the source the object was compiled from;
# - sources: every C or C++ source under the folders named COMPLETE is read
#   by the compiler for some object, so none is silently left out;
# - the shipped targets ([shipped] in the table): every object on their link
#   lines, and on those of the libraries of ours they link, is compiled from
#   the add-on's code or from what its folders may include.
# The work is done by RunResolvedCheck.cmake, a step of the default build
# that waits for every object and every shipped target; the build fails
# there, naming each file and the rule it breaks.
#
# armbrix_check_resolved(<root> COMPLETE <folder>... [DEPENDS <file>...])
# is called once every target is defined. DEPENDS are files whose change
# runs the check again (the sources of the COMPLETE folders, so that a new
# source that no target compiles is seen).
include_guard(GLOBAL)
include("${CMAKE_CURRENT_LIST_DIR}/LayerTable.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/CheckLinks.cmake")
set(ARMBRIX_RESOLVED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/RunResolvedCheck.cmake")

function(armbrix_check_resolved root)
  cmake_parse_arguments(arg "" "" "COMPLETE;DEPENDS" ${ARGN})
  if(NOT CMAKE_GENERATOR MATCHES "Ninja")
    message(WARNING "What the compiler and the linker used is checked with Ninja only "
                    "(its record of each object's dependency file); ${CMAKE_GENERATOR} builds without it")
    return()
  endif()
  armbrix_read_layers("${root}")
  armbrix_targets_below("${root}" targets)

  # One row per target that compiles sources, then one per shipped target:
  # "objects|<target>|<object>|...", "shipped|<target>|<file>".
  set(rows "")
  set(depends "")
  set(compiling "")
  foreach(target IN LISTS targets)
    get_target_property(type "${target}" TYPE)
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|STATIC_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      string(APPEND rows "objects|${target}|$<JOIN:$<TARGET_OBJECTS:${target}>,|>\n")
      list(APPEND depends "$<TARGET_OBJECTS:${target}>")
      list(APPEND compiling "${target}")
    endif()
  endforeach()
  foreach(target IN LISTS LAYER_SHIPPED)
    if(NOT TARGET "${target}")
      message(FATAL_ERROR "cmake/layers.txt: the shipped target ${target} is not defined")
    endif()
    string(APPEND rows "shipped|${target}|$<TARGET_FILE:${target}>\n")
    list(APPEND depends "$<TARGET_FILE:${target}>")
  endforeach()

  set(list "${CMAKE_BINARY_DIR}/resolved/targets.txt")
  set(stamp "${CMAKE_BINARY_DIR}/resolved/checked.stamp")
  file(GENERATE OUTPUT "${list}" CONTENT "${rows}")
  list(JOIN arg_COMPLETE "|" complete)
  add_custom_command(OUTPUT "${stamp}"
    COMMAND "${CMAKE_COMMAND}" "-DROOT=${root}" "-DBUILD=${CMAKE_BINARY_DIR}"
            "-DNINJA=${CMAKE_MAKE_PROGRAM}" "-DLIST=${list}" "-DCOMPLETE=${complete}"
            "-DSTAMP=${stamp}" -P "${ARMBRIX_RESOLVED_SCRIPT}"
    DEPENDS ${depends} "${list}" "${root}/cmake/layers.txt" "${ARMBRIX_RESOLVED_SCRIPT}"
            "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/LayerTable.cmake" ${arg_DEPENDS}
    COMMENT "Checking the includes and links the compiler and the linker used"
    VERBATIM)
  add_custom_target(check_resolved ALL DEPENDS "${stamp}")
  add_dependencies(check_resolved ${compiling} ${LAYER_SHIPPED})
endfunction()
