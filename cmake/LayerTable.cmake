# The layer table of cmake/layers.txt, read by the include check
# (CheckLayers.cmake, in script mode) and by the link check (CheckLinks.cmake,
# at configure time), so that both judge by the same rows.
#
# armbrix_read_layers(<root>) sets, in the caller's scope:
#   LAYER_ENTRIES         the listed folders (or single files), longest first
#   LAYER_ALLOWED_<entry> the entry itself, the platform and the folders its
#                         row allows
#   LAYER_DATA            the entries marked "-": trees read as data, not code
#   LAYER_BOTH_SIDES      the targets allowed to take in both sides
#   LAYER_SHIPPED         the shipped targets, which hold the add-on's code
#                         and what its folders may include, nothing else
# A malformed row fails at once, naming the line.
function(armbrix_read_layers root)
  set(table "${root}/cmake/layers.txt")
  if(NOT EXISTS "${table}")
    message(FATAL_ERROR "No layer table: ${table}")
  endif()
  file(STRINGS "${table}" lines)
  set(entries "")
  set(data "")
  set(both "")
  set(shipped "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    elseif(line MATCHES "^\\[both sides\\](.*)$")
      set(names "${CMAKE_MATCH_1}")
      separate_arguments(names)
      list(APPEND both ${names})
    elseif(line MATCHES "^\\[shipped\\](.*)$")
      set(names "${CMAKE_MATCH_1}")
      separate_arguments(names)
      list(APPEND shipped ${names})
    elseif(line MATCHES "^([a-z][^ :]*) *:(.*)$")
      set(entry "${CMAKE_MATCH_1}")
      string(STRIP "${CMAKE_MATCH_2}" allowed)
      separate_arguments(allowed)
      list(APPEND entries "${entry}")
      if(allowed STREQUAL "-")
        list(APPEND data "${entry}")
        set(allowed "")
      endif()
      set("LAYER_ALLOWED_${entry}" ${entry} platform ${allowed} PARENT_SCOPE)
    else()
      message(FATAL_ERROR "${table}: cannot read the row \"${line}\"")
    endif()
  endforeach()
  # Longest first, so that the first entry that holds a path is its own.
  set(sorted "")
  foreach(entry IN LISTS entries)
    string(LENGTH "${entry}" n)
    string(LENGTH "0000${n}" w)
    math(EXPR cut "${w} - 4")
    string(SUBSTRING "0000${n}" ${cut} 4 key)
    list(APPEND sorted "${key}|${entry}")
  endforeach()
  list(SORT sorted ORDER DESCENDING)
  list(TRANSFORM sorted REPLACE "^[0-9]+\\|" "")
  set(LAYER_ENTRIES ${sorted} PARENT_SCOPE)
  set(LAYER_DATA ${data} PARENT_SCOPE)
  set(LAYER_BOTH_SIDES ${both} PARENT_SCOPE)
  set(LAYER_SHIPPED ${shipped} PARENT_SCOPE)
endfunction()

# The entry that holds the repository-relative path <rel> (the entry itself
# or a path below it), or "" when no row lists it.
function(armbrix_layer_of rel out)
  foreach(entry IN LISTS LAYER_ENTRIES)
    if(rel STREQUAL entry)
      set(${out} "${entry}" PARENT_SCOPE)
      return()
    endif()
    string(LENGTH "${entry}/" n)
    string(SUBSTRING "${rel}" 0 ${n} head)
    if(head STREQUAL "${entry}/")
      set(${out} "${entry}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Whether code of <entry> may use the repository-relative path <rel>.
function(armbrix_layer_allows entry rel out)
  armbrix_path_within("LAYER_ALLOWED_${entry}" "${rel}" ok)
  set(${out} ${ok} PARENT_SCOPE)
endfunction()

# Whether <rel> is one of the folders of the list named <folders> or lies
# below one.
function(armbrix_path_within folders rel out)
  foreach(folder IN LISTS ${folders})
    string(LENGTH "${folder}/" n)
    string(SUBSTRING "${rel}" 0 ${n} head)
    if(rel STREQUAL folder OR head STREQUAL "${folder}/")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# The side of an entry: "addon" or "simhost"; "" for code of no side (the
# platform both stand on, the tests and the benchmarks).
function(armbrix_layer_side entry out)
  if(entry MATCHES "^(addon|simhost)(/|$)")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# The folders that code of <entry> may use through the folders it may
# include, and those through theirs in turn, in <out>: what a file of
# <entry> may end up reading by way of the headers it may include.
function(armbrix_layer_reach entry out)
  set(reached "")
  set(queue "${entry}")
  while(queue)
    list(POP_FRONT queue e)
    if(e IN_LIST reached)
      continue()
    endif()
    list(APPEND reached "${e}")
    foreach(allowed IN LISTS "LAYER_ALLOWED_${e}")
      # The rows of the allowed folder and of every row below it.
      armbrix_layer_of("${allowed}" holder)
      if(holder)
        list(APPEND queue "${holder}")
      endif()
      foreach(other IN LISTS LAYER_ENTRIES)
        string(LENGTH "${allowed}/" n)
        string(SUBSTRING "${other}" 0 ${n} head)
        if(head STREQUAL "${allowed}/")
          list(APPEND queue "${other}")
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(folders "")
  foreach(e IN LISTS reached)
    list(APPEND folders ${LAYER_ALLOWED_${e}})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()
