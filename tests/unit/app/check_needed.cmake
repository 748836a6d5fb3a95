# Fails when PROGRAM needs, at its start, a library that only a backend module should load:
# the program's own needs and those of every library it loads with it (the test build's
# project libraries are shared).
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE loaded RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot read ${PROGRAM}")
endif()
foreach(lib libQt6Multimedia libcups libpulse libgst)
  if(loaded MATCHES "(^|\n)[ \t]*${lib}[^\n]*=>")
    message(FATAL_ERROR "${PROGRAM} loads ${lib} at its start; it belongs in a module loaded after the first frame")
  endif()
endforeach()
