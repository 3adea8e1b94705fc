# cmake -DREADELF=... -DPROGRAM=... -P CheckProgramLibraries.cmake
#
# Fails when PROGRAM needs a shared library other than the C library and its
# loader: an interactive program that loads more starts slower (see
# TerminalLink.cmake).  The linked program is removed, so that the next build
# links it again and fails again.
execute_process(COMMAND ${READELF} --dynamic ${PROGRAM}
                OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${PROGRAM})
  message(FATAL_ERROR "${READELF} cannot read ${PROGRAM}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" entries "${dynamic}")
set(others "")
foreach(entry ${entries})
  string(REGEX REPLACE ".*\\[(.*)\\]" "\\1" library "${entry}")
  if(NOT library MATCHES "^(libc\\.so\\.[0-9]+|ld-linux[-a-z0-9_.]*\\.so\\.[0-9]+)$")
    list(APPEND others ${library})
  endif()
endforeach()
if(others)
  file(REMOVE ${PROGRAM})
  list(JOIN others ", " named)
  message(FATAL_ERROR "${PROGRAM} needs ${named} at start; the interactive programs load only the C library "
                      "(see cmake/TerminalLink.cmake)")
endif()
