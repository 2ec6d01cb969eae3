# Fails when a folder of src/ includes a header of a folder above it.
# Run as: cmake -DSRC=<path to src> -P check_layers.cmake
#
# The folders from the bottom up. A folder may include its own headers and
# those of every folder below it, never one above.
set(order
  base        # INI reader, settings, cache index, text helpers, paths
  swf         # the SWF engine (no Qt)
  media       # media kinds, addresses, media entry, the playback vocabulary
  platform    # thin adapters onto libmpv, libavformat, FluidSynth, the network
  upgrade     # upgrade query and installed-player probe
  version_check  # the version-check wizard (the kestrine program's pages)
  skin        # skin reader, shapes, skinned controls
  swf/host    # the SWF host window and its downloads
  engines     # playback engines, media view, mixer, statistics
  cd          # CD engine, track list, disc lookup
  library     # library tree and store, playlists, search, library pane
  options     # options sheet, associations, diagnostics
  browser     # browser pane, open-location dialog
  guide       # guide pane
  ui          # main frame, player pane, thumbnail player
  app         # application object, start-up, shutdown
)

if(NOT SRC)
  message(FATAL_ERROR "SRC is not set")
endif()

function(folder_of path out)
  if(path MATCHES "^swf/host/")
    set(${out} "swf/host" PARENT_SCOPE)
  elseif(path MATCHES "^([^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

set(problems "")
file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
list(SORT files)
foreach(f IN LISTS files)
  folder_of("${f}" own)
  list(FIND order "${own}" ownRank)
  if(ownRank EQUAL -1)
    string(APPEND problems "  ${f}: folder '${own}' has no place in the layer order (tools/check_layers.cmake)\n")
    continue()
  endif()
  file(STRINGS "${SRC}/${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "\"([^\"]+)\"")
      continue()
    endif()
    set(included "${CMAKE_MATCH_1}")
    folder_of("${included}" theirs)
    if(theirs STREQUAL "")
      continue()
    endif()
    list(FIND order "${theirs}" theirRank)
    if(theirRank EQUAL -1)
      continue()  # a library header, such as "gtest/gtest.h"
    endif()
    if(theirRank GREATER ownRank)
      string(APPEND problems "  ${f} (${own}) includes ${included} (${theirs}, a higher folder)\n")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Includes that point up the layers:\n${problems}")
endif()
list(LENGTH files count)
message(STATUS "Layer order kept by ${count} files")
