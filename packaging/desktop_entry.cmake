# Writes one menu entry: cmake -DPROGRAM=... -DABOUT_TOOL=kendo_about -DTEMPLATE=desktop.in
# -DOUT=FILE -P desktop_entry.cmake. Its name, generic name and comment are the program's record.
foreach(field name generic-name sentence)
  execute_process(COMMAND ${ABOUT_TOOL} ${PROGRAM} ${field} OUTPUT_VARIABLE value
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ABOUT_TOOL} ${PROGRAM} ${field} failed: ${status}")
  endif()
  string(STRIP "${value}" ${field})
endforeach()
set(KENDO_PROGRAM ${PROGRAM})
set(KENDO_NAME ${name})
set(KENDO_GENERIC_NAME ${generic-name})
string(SUBSTRING "${sentence}" 0 1 first)
string(SUBSTRING "${sentence}" 1 -1 rest)
string(TOUPPER "${first}" first)
set(KENDO_COMMENT "${first}${rest}")
configure_file(${TEMPLATE} ${OUT} @ONLY)
