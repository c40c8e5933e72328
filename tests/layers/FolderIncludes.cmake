# A quoted include that names no folder is looked for beside the including file first, past the
# include roots, and reads differently from every other include of the tree. Fails on every
# such include in the given folders of the source tree.
#   cmake -DSOURCE_ROOT=... -DFOLDERS=common,pendulum,... -P FolderIncludes.cmake
string(REPLACE "," ";" folders "${FOLDERS}")
set(bare)
foreach(folder ${folders})
  if(NOT IS_DIRECTORY ${SOURCE_ROOT}/${folder})
    message(FATAL_ERROR "${folder} is no folder of the source tree")
  endif()
  file(GLOB_RECURSE files ${SOURCE_ROOT}/${folder}/*.h ${SOURCE_ROOT}/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^/\"]+\"")
    foreach(line ${lines})
      file(RELATIVE_PATH name ${SOURCE_ROOT} ${file})
      list(APPEND bare "${name}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(bare)
  list(JOIN bare "\n" bare)
  message(FATAL_ERROR "Includes without their folder:\n${bare}")
endif()
