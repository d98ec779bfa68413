# Run by the build (cmake -P): lays the help sources out in WORK_DIR, the project files in GBK, compiles
# them with chmcmd and puts the result at OUTPUT.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
# The usual viewer breaks lines only at spaces, so a paragraph of Chinese would run off the right edge:
# a space after each full-width punctuation mark gives it places to break, and costs little on screen.
foreach(page IN LISTS PAGES)
  file(READ ${SOURCE_DIR}/${page} text)
  if(page MATCHES "\\.html$")
    foreach(mark "，" "。" "；" "：" "！" "？" "、")
      string(REPLACE "${mark}" "${mark} " text "${text}")
    endforeach()
  endif()
  file(WRITE ${WORK_DIR}/${page} "${text}")
endforeach()
foreach(name IN LISTS PROJECT)
  execute_process(COMMAND ${ICONV} -f UTF-8 -t GBK ${SOURCE_DIR}/${name}
    OUTPUT_FILE ${WORK_DIR}/${name} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${name}: cannot be written in GBK")
  endif()
endforeach()
execute_process(COMMAND ${CHMCMD} --no-html-scan bz.hhp WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT EXISTS ${WORK_DIR}/bz.chm)
  message(FATAL_ERROR "chmcmd failed on bz.hhp:\n${output}")
endif()
file(COPY_FILE ${WORK_DIR}/bz.chm ${OUTPUT})
