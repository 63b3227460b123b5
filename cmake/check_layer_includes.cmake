# Fails when a file of one layer's folder includes a header its layer may not use: a header of a
# higher layer (or of one beside it), or a library kept to other layers. Run as a build step of
# the layer's library, before it compiles:
#   cmake -DFOLDER=<src/layer> -DLAYER=<name> -DLAYERS=<all layers, comma-separated>
#         -DSEES=<layers it may include, comma-separated> -DFORBIDDEN=<prefixes, comma-separated>
#         -DSTAMP=<file written when every include is allowed> -P check_layer_includes.cmake
cmake_minimum_required(VERSION 3.24)

foreach(var FOLDER LAYER LAYERS SEES STAMP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_layer_includes: ${var} is not set")
  endif()
endforeach()
foreach(var LAYERS SEES FORBIDDEN)
  string(REPLACE "," ";" ${var} "${${var}}")
endforeach()
list(JOIN SEES "/, " sees_text)
get_filename_component(src_root "${FOLDER}/.." ABSOLUTE)

set(faults 0)
# Every file of the folder, listed in the library or not: a stray header can be included too.
file(GLOB_RECURSE files LIST_DIRECTORIES false "${FOLDER}/*.h" "${FOLDER}/*.cpp")
foreach(file IN LISTS files)
  file(READ "${file}" text)
  # Characters that mean something in a CMake list would split or join lines; no include path
  # needs them.
  string(REGEX REPLACE "[][;\\\\]" "_" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  file(RELATIVE_PATH shown "${src_root}/.." "${file}")
  get_filename_component(file_dir "${file}" DIRECTORY)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(included "${CMAKE_MATCH_1}")
    # A path that starts with a dot is taken from the including file's folder.
    set(path "${included}")
    if(path MATCHES "^\\.")
      get_filename_component(absolute "${path}" ABSOLUTE BASE_DIR "${file_dir}")
      file(RELATIVE_PATH path "${src_root}" "${absolute}")
    endif()
    string(REGEX MATCH "^[^/]+" first "${path}")
    if(path MATCHES "/" AND first IN_LIST LAYERS AND NOT first IN_LIST SEES)
      message(SEND_ERROR "${shown}:${number}: ${LAYER}/ includes ${included}, a header of "
                         "${first}/; ${LAYER}/ may include only ${sees_text}/")
      math(EXPR faults "${faults} + 1")
    endif()
    foreach(prefix IN LISTS FORBIDDEN)
      string(FIND "${included}" "${prefix}" at)
      if(at EQUAL 0)
        message(SEND_ERROR "${shown}:${number}: ${LAYER}/ includes ${included}; ${LAYER}/ may "
                           "not include headers under ${prefix}")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${LAYER}/: ${faults} include(s) its layer may not use (see above)")
endif()
file(WRITE "${STAMP}" "")
