# The case runner of the layer and link checks' tests. A case is
# "name|fails|part|part...": its name, whether the check must refuse it, and
# the parts its message must each hold. The test defines run_case(<name>),
# which runs the check on the case and sets in its caller's scope `passed`
# (the check let the case through in full), `refused` (the check refused it
# outright) and `output` (what the check said).
#
# check_cases(<name of the list of cases> <check> <marker> <passed wrongly> <unmarked> <refused wrongly>)
# runs every case and fails naming <check> when one was misjudged: a case
# that must fail is to be refused with <marker> and each of its parts in the
# message; any other is to be let through. The other arguments say what a
# wrong verdict did.
# For a run_case whose check's exit code alone is its verdict: sets
# `passed` and `refused` in run_case's caller's scope.
macro(case_verdict result)
  if(${result} EQUAL 0)
    set(passed TRUE PARENT_SCOPE)
    set(refused FALSE PARENT_SCOPE)
  else()
    set(passed FALSE PARENT_SCOPE)
    set(refused TRUE PARENT_SCOPE)
  endif()
endmacro()

function(check_cases case_list check marker passed_wrongly unmarked refused_wrongly)
  set(errors "")
  foreach(entry IN LISTS ${case_list})
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 name)
    list(GET fields 1 fails)
    set(parts "")
    list(LENGTH fields n)
    if(n GREATER 2)
      list(SUBLIST fields 2 -1 parts)
    endif()
    run_case(${name})
    if(fails)
      if(NOT refused)
        list(APPEND errors "${name}: ${passed_wrongly}")
      elseif(NOT output MATCHES "${marker}")
        list(APPEND errors "${name}: ${unmarked}: ${output}")
      else()
        foreach(part IN LISTS parts)
          string(FIND "${output}" "${part}" at)
          if(at EQUAL -1)
            list(APPEND errors "${name}: the message lacks '${part}': ${output}")
          endif()
        endforeach()
      endif()
    elseif(NOT passed)
      list(APPEND errors "${name}: ${refused_wrongly}: ${output}")
    endif()
  endforeach()
  if(errors)
    list(JOIN errors "\n  " text)
    message(FATAL_ERROR "${check} misjudged:\n  ${text}")
  endif()
endfunction()
