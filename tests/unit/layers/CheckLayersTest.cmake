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
set(errors "")
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 fails)
  set(parts "")
  list(LENGTH fields n)
  if(n GREATER 2)
    list(SUBLIST fields 2 -1 parts)
  endif()
  set(stamp "${WORK}/${name}.stamp")
  file(REMOVE "${stamp}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${CASES}/${name} -DSTAMP=${stamp} -P ${CHECKER}
                  RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE output)
  if(fails)
    if(result EQUAL 0 OR EXISTS "${stamp}")
      list(APPEND errors "${name}: the check passed a tree with a violation")
    elseif(NOT output MATCHES "Layering broken")
      list(APPEND errors "${name}: failed without naming the broken layering: ${output}")
    else()
      foreach(part IN LISTS parts)
        string(FIND "${output}" "${part}" at)
        if(at EQUAL -1)
          list(APPEND errors "${name}: the message lacks '${part}': ${output}")
        endif()
      endforeach()
    endif()
  elseif(NOT result EQUAL 0 OR NOT EXISTS "${stamp}")
    list(APPEND errors "${name}: the check refused a clean tree: ${output}")
  endif()
endforeach()
if(errors)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "Layer check misjudged:\n  ${text}")
endif()
