# Run as a script at build time: makes an import library of the short form
# lld can delay-load, for one system DLL, from the exports of the
# toolchain's own import library.
#   cmake -DNM=... -DDLLTOOL=... -DIMPLIB=... -DDLL=... -DOUT=... -P NvDelayLib.cmake
execute_process(COMMAND ${NM} ${IMPLIB} OUTPUT_VARIABLE Symbols RESULT_VARIABLE Rc)
if(NOT Rc EQUAL 0)
  message(FATAL_ERROR "${NM} cannot read ${IMPLIB}")
endif()
string(REGEX MATCHALL "I __imp_[A-Za-z0-9_@?$]+" Imports "${Symbols}")
list(TRANSFORM Imports REPLACE "^I __imp_" "")
list(REMOVE_DUPLICATES Imports)
list(SORT Imports)
if(NOT Imports)
  message(FATAL_ERROR "${IMPLIB} exports nothing")
endif()
list(JOIN Imports "\n" Lines)
get_filename_component(Dir ${OUT} DIRECTORY)
set(Def ${Dir}/${DLL}.def)
file(WRITE ${Def} "LIBRARY ${DLL}\nEXPORTS\n${Lines}\n")
execute_process(COMMAND ${DLLTOOL} -m i386:x86-64 -d ${Def} -D ${DLL} -l ${OUT} RESULT_VARIABLE Rc)
if(NOT Rc EQUAL 0)
  message(FATAL_ERROR "${DLLTOOL} cannot make an import library for ${DLL}")
endif()
