# Compiles a file that holds one include with a library's own compiler flags (warnings off: the
# toolkits' headers come in as -I here, not as system headers), and checks what comes of it:
# `builds`; `missing`, the header is not found (a header of the source tree must exist, so that
# it is the include folders that keep it out); or `fenced`, the model's stand-in for a toolkit
# header stops the build.
#   cmake -DCOMPILER=... -DFLAGS=<flags file, one quoted flag a line> -DINCLUDE=<path or <name>> -DEXPECT=...
#         -DSOURCE_ROOT=... -DPROBE=<file to write> -P CompileInclude.cmake
foreach(name COMPILER FLAGS INCLUDE EXPECT SOURCE_ROOT PROBE)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "${name} is not given")
  endif()
endforeach()

if(INCLUDE MATCHES "^<(.*)>$")
  set(header ${CMAKE_MATCH_1})
  set(line "#include ${INCLUDE}")
else()
  set(header ${INCLUDE})
  set(line "#include \"${INCLUDE}\"")
  if(NOT EXISTS ${SOURCE_ROOT}/${INCLUDE})
    message(FATAL_ERROR "${INCLUDE} is no file of the source tree: the row proves nothing")
  endif()
endif()
file(WRITE ${PROBE} "${line}\n")
# One flag a line, quoted; read here rather than as a response file, whose quoting a definition
# with quotes and spaces of its own (the copyright line) would break.
file(STRINGS ${FLAGS} flag_lines)
set(flags)
foreach(flag_line IN LISTS flag_lines)
  string(REGEX REPLACE "^\"(.*)\"$" "\\1" flag "${flag_line}")
  list(APPEND flags "${flag}")
endforeach()
execute_process(
  COMMAND ${COMPILER} ${flags} -w -fsyntax-only -x c++ ${PROBE}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)

string(FIND "${output}" "fatal error: ${header}: No such file or directory" not_found)
string(FIND "${output}" "is for the platform layer" at_fence)
if(EXPECT STREQUAL "builds")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${line} should build, but:\n${output}")
  endif()
elseif(EXPECT STREQUAL "missing")
  if(result EQUAL 0)
    message(FATAL_ERROR "${line} builds, though its layer may not see that header")
  elseif(not_found EQUAL -1)
    message(FATAL_ERROR "${line} fails, but not for want of the header:\n${output}")
  endif()
elseif(EXPECT STREQUAL "fenced")
  if(result EQUAL 0)
    message(FATAL_ERROR "${line} builds, though this library is plain C++")
  elseif(at_fence EQUAL -1)
    message(FATAL_ERROR "${line} fails, but not at the fence:\n${output}")
  endif()
else()
  message(FATAL_ERROR "EXPECT is builds, missing or fenced, not ${EXPECT}")
endif()
message(STATUS "${line}: ${EXPECT}")
