# Run as `cmake -DCHECKER=<CheckLayers.cmake> -DCASES=<folder> -DWORK=<folder>
# -P CheckLayersTest.cmake`: runs the layer check on each small tree below
# CASES and compares its verdict and message with what the tree holds.
cmake_policy(VERSION 3.16)

# case | fails | parts of the message, each in it
set(cases
  "clean|0"
  "angle|1|addon/host may not include \"simhost/core/SimHost.hpp\""
  "quoted|1|addon/host may not include \"addon/services/Globals.hpp\""
  "relative|1|addon/host/Calls.hpp: \"../../simhost/core/SimHost.hpp\" is not written from the repository root\
|addon/services/Uses.hpp: \"Globals.hpp\" is not written\
|addon/services/Uses.hpp: \"addon/host/../services/Globals.hpp\" is not written"
  "unlisted|1|addon/extra/X.cpp: its folder addon/extra is not listed in cmake/layers.txt"
  "endings|1|addon/host/Calls.h: addon/host may not include \"simhost/core/SimHost.hpp\"\
|addon/host/Calls.ipp: addon/host may not include \"addon/services/Globals.hpp\"\
|addon/host/Slots.inc: addon/host may not include \"simhost/model/Model.hpp\"\
|addon/host/Calls.cxx: addon/host may not include \"simhost/ui/User.hpp\"\
|addon/host/Calls.tcc: addon/host may not include \"simhost/api/Table.hpp\"\
|addon/host/Calls.hpp.in: addon/host may not include \"simhost/view/View.hpp\"")
# A check that passes a tree writes its stamp.
function(run_case name)
  set(stamp "${WORK}/${name}.stamp")
  file(REMOVE "${stamp}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${CASES}/${name} -DSTAMP=${stamp} -P ${CHECKER}
                  RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE output)
  set(output "${output}" PARENT_SCOPE)
  set(passed FALSE PARENT_SCOPE)
  set(refused FALSE PARENT_SCOPE)
  if(result EQUAL 0 AND EXISTS "${stamp}")
    set(passed TRUE PARENT_SCOPE)
  elseif(NOT result EQUAL 0 AND NOT EXISTS "${stamp}")
    set(refused TRUE PARENT_SCOPE)
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/CheckCases.cmake)
check_cases(cases "Layer check" "Layering broken" "the check passed a tree with a violation"
            "failed without naming the broken layering" "the check refused a clean tree")
