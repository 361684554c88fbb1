# Run as `cmake -DROOT=<repo> -DSTAMP=<file> -P CheckLayers.cmake`: every
# source file under addon/, simhost/, platform/, bench/ and tests/ must lie
# in a folder cmake/layers.txt lists, and every include of our own code in
# it ("addon/...", "simhost/...", written in quotes or in angle brackets:
# the repository root is on every include path, so both reach it) must be
# one that the table allows for that folder.
#
# A file is source when its ending is a C or C++ one or when it holds an
# #include line, whatever its ending: a header named .h, .ipp or .inc is
# judged as a .cpp is. Files of the data endings below (scenarios, fuzz
# corpora, resource texts, library containers, pictures, build scripts) are
# not read: a corpus may well hold an #include line of its own.
# A quoted include must be written from the repository root, with no "."
# or ".." in it (a path that climbs out of one folder into another); an
# angle-bracket one that names none of our folders is a system or
# third-party header.
cmake_policy(VERSION 3.22)
include("${CMAKE_CURRENT_LIST_DIR}/LayerTable.cmake")
armbrix_read_layers("${ROOT}")

set(ours "^(addon|simhost|platform|bench|tests)/")
set(source_endings "\\.(c|cc|cpp|cxx|c\\+\\+|h|hh|hpp|hxx|h\\+\\+|ipp|inc|inl|tcc|tpp|def)$")
set(data_endings "\\.(json|txt|lcf|map|md|csv|svg|cmake|jpg|jpeg|png|gif|bmp|ico)$")

set(files "")
foreach(top addon simhost platform bench tests)
  if(IS_DIRECTORY "${ROOT}/${top}")
    file(GLOB_RECURSE found LIST_DIRECTORIES false "${ROOT}/${top}/*")
    list(APPEND files ${found})
  endif()
endforeach()
list(SORT files)

set(failures "")
set(unlisted "")
foreach(source IN LISTS files)
  file(RELATIVE_PATH rel "${ROOT}" "${source}")
  string(TOLOWER "${rel}" lower)
  if(lower MATCHES "${data_endings}")
    continue()
  endif()
  armbrix_layer_of("${rel}" folder)
  if(folder AND folder IN_LIST LAYER_DATA)
    continue()
  endif()
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  if(NOT includes AND NOT lower MATCHES "${source_endings}")
    continue()
  endif()
  if(NOT folder)
    # Once per folder: one new folder is one finding.
    get_filename_component(dir "${rel}" DIRECTORY)
    if(NOT dir IN_LIST unlisted)
      list(APPEND unlisted "${dir}")
      list(APPEND failures "${rel}: its folder ${dir} is not listed in cmake/layers.txt")
    endif()
    continue()
  endif()
  foreach(line IN LISTS includes)
    if(line MATCHES "include[ \t]*<([^>]+)>")
      set(target "${CMAKE_MATCH_1}")
      if(NOT target MATCHES "${ours}")
        continue()
      endif()
    else()
      string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
      set(target "${CMAKE_MATCH_1}")
    endif()
    if(NOT target MATCHES "${ours}" OR target MATCHES "(^|/)\\.\\.?(/|$)")
      list(APPEND failures "${rel}: \"${target}\" is not written from the repository root")
      continue()
    endif()
    armbrix_layer_allows("${folder}" "${target}" ok)
    if(NOT ok)
      list(APPEND failures "${rel}: ${folder} may not include \"${target}\"")
    endif()
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Layering broken:\n  ${text}")
endif()
file(WRITE "${STAMP}" "ok\n")
