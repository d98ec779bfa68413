# SPDX-License-Identifier: GPL-3.0-or-later
# kalindo_hanzi_strokes(<output> TABLES ...): the stroke data of every character named in the given
# content tables ("char" and "example" values), converted at build time from the pinned
# hanzi-writer-data package into ${KALINDO_DATA_DIR}/<output>, with the Arphic licence and the notice
# of the conversion in the run directory's licences/ folder.
include_guard(GLOBAL)
find_program(KALINDO_NODE node)
if(NOT KALINDO_NODE AND NOT KALINDO_DATA_CARRIED)
  message(FATAL_ERROR "node is needed to convert the stroke data (scripts/setup.sh installs it)")
endif()
set(KALINDO_HANZI_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "")

function(kalindo_hanzi_strokes output)
  cmake_parse_arguments(ARG "" "" "TABLES" ${ARGN})
  set(_out ${KALINDO_DATA_DIR}/${output})
  set(_licences ${KALINDO_RUN_DIR}/licences)
  get_filename_component(_target ${output} NAME_WE)
  kalindo_converted_data(OUTPUT ${_out} ${_licences}/ARPHICPL.TXT ${_licences}/hanzi-writer-data-NOTICE.txt
    COMMAND ${KALINDO_NODE} ${KALINDO_HANZI_DIR}/convert.js ${_out} ${_licences} ${ARG_TABLES}
    DEPENDS ${KALINDO_HANZI_DIR}/convert.js ${KALINDO_HANZI_DIR}/package-lock.json ${ARG_TABLES}
    COMMENT "Stroke data for ${output}" VERBATIM)
  add_custom_target(hanzi_${_target} ALL DEPENDS ${_out})
endfunction()
