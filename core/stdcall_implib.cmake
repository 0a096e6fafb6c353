# Makes an import library whose __stdcall entries keep their @n decoration
# while importing the plain names that the DLL exports (--kill-at).
# Arguments: DEF (export list written by the linker), DLLTOOL, DLL, IMPLIB.
file(STRINGS ${DEF} lines)
set(out "")
foreach(line IN LISTS lines)
  # "    name = name@8 @12" becomes "    name@8 @12".
  string(REGEX REPLACE "^([ \t]*)[^ \t]+ = ([^ \t]+@[0-9]+)" "\\1\\2" line "${line}")
  string(APPEND out "${line}\n")
endforeach()
file(WRITE ${DEF}.stdcall "${out}")
execute_process(COMMAND ${DLLTOOL} -k -d ${DEF}.stdcall -D ${DLL} -l ${IMPLIB} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dlltool failed to make ${IMPLIB}")
endif()
