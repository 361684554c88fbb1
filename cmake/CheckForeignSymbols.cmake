# Run as `cmake -DLIB=<library> -DFOREIGN=<objects> -DWORK=<folder> -P
# CheckForeignSymbols.cmake`: fails when the shared library LIB defines any
# symbol that the objects FOREIGN (a |-list: the stand-in host's, the test
# programs' own) define as strong globals. A shipped add-on holds its own
# code and the platform's inline parts only; one of those names in it means
# the stand-in host's or a test's code was linked in. The library's whole
# symbol table is read, hidden symbols with the rest: the version script
# hides whatever got in, so the exported list alone would not show it.
foreach(var LIB FOREIGN WORK)
  if(NOT ${var})
    message(FATAL_ERROR "CheckForeignSymbols.cmake needs -D${var}=")
  endif()
endforeach()
string(REPLACE "|" ";" FOREIGN "${FOREIGN}")
file(MAKE_DIRECTORY "${WORK}")
get_filename_component(name "${LIB}" NAME)
set(mine "${WORK}/${name}.defined")
set(theirs "${WORK}/${name}.foreign")

# nm's lines are "address type name"; the name may hold spaces once
# demangled, so the mangled names are compared and demangled for the
# message only. nm runs on its own, so that its failure is seen.
foreach(object IN LISTS FOREIGN)
  if(NOT EXISTS "${object}")
    message(FATAL_ERROR "${object} is not built: build the stand-in host and the test programs first")
  endif()
endforeach()
execute_process(COMMAND nm --defined-only "${LIB}" OUTPUT_FILE "${mine}.nm" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIB}")
endif()
execute_process(COMMAND nm -g --defined-only ${FOREIGN} OUTPUT_FILE "${theirs}.nm" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on the stand-in host's and the tests' objects")
endif()
execute_process(
  COMMAND sh -c "awk 'NF >= 3 { print $3 }' \"$0\" | sort -u > \"$1\" && awk '$2 ~ /^[TDBR]$/ { print $3 }' \"$2\" | sort -u > \"$3\""
          "${mine}.nm" "${mine}" "${theirs}.nm" "${theirs}"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sorting the symbol lists failed")
endif()
file(SIZE "${mine}" bytes)
if(bytes EQUAL 0)
  message(FATAL_ERROR "${LIB} has no symbol table to check (stripped?)")
endif()
file(SIZE "${theirs}" bytes)
if(bytes EQUAL 0)
  message(FATAL_ERROR "the stand-in host's and the tests' objects define no symbol: wrong objects?")
endif()
execute_process(COMMAND sh -c "comm -12 \"$0\" \"$1\" | c++filt" "${mine}" "${theirs}"
                OUTPUT_VARIABLE common RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "comparing the symbol lists failed")
endif()
string(STRIP "${common}" common)
if(common)
  string(REGEX MATCHALL "[^\n]+" names "${common}")
  list(LENGTH names count)
  list(SUBLIST names 0 20 first)
  list(JOIN first "\n  " text)
  message(FATAL_ERROR "${LIB} holds ${count} symbols of the stand-in host or the tests, among them:\n  ${text}")
endif()
