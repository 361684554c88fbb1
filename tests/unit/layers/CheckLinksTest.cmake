# Run as `cmake -DCHECKER=<CheckLinks.cmake> -DFIXTURE=<folder> -DWORK=<folder>
# [-DGENERATOR=<generator>] -P CheckLinksTest.cmake`: configures the small project in FIXTURE once per
# case, each linking the way the case names, and compares the link check's
# verdict and message with what the case must give.
cmake_policy(VERSION 3.22)

# case | fails | parts of the message, each in it
set(cases
  "clean|0"
  "addon_links_host|1|Armbrix (code of addon/host addon/frame) may not link simhost_core (code of simhost/core)\
|Armbrix takes in both the add-on (addon/) and the stand-in host (simhost/)"
  "addon_takes_host_objects|1|Armbrix takes in both the add-on"
  "addon_links_host_objects|1|Armbrix (code of addon/host addon/frame) may not link simhost_core (code of simhost/core)"
  "addon_links_host_by_option|1|Armbrix (code of addon/host addon/frame) may not link simhost_core (code of simhost/core)"
  "test_links_both|1|unit_tests takes in both the add-on"
  "through_a_library|1|addon_frame (code of addon/frame) may not link simhost_core (code of simhost/core)\
|Armbrix (code of addon/host addon/frame) may not link simhost_core"
  "lower_layer_links_higher|1|addon_host (code of addon/host) may not link addon_frame (code of addon/frame)"
  "platform_links_addon|1|platform (code of platform) may not link addon_host (code of addon/host)"
  "product_named_both|1|runner is named as taking in both sides, but is not test code")
# A fresh build folder: one left by another generator would be refused.
file(REMOVE_RECURSE "${WORK}")
set(generator "")
if(GENERATOR)
  set(generator -G "${GENERATOR}")
endif()
# One build folder for all cases: the compiler is looked at once.
function(run_case name)
  execute_process(COMMAND ${CMAKE_COMMAND} ${generator} -S ${FIXTURE} -B ${WORK} -DCASE=${name} -DCHECK_LINKS=${CHECKER}
                  RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE out)
  set(output "${output}" PARENT_SCOPE)
  case_verdict(${result})
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/CheckCases.cmake)
check_cases(cases "Link check" "Links cross the layers" "the configure passed a link the layers forbid"
            "failed without naming the crossed layers" "the configure refused links the layers allow")
