# Each library's include root, <build>/include/<library>/, holds that library's own headers and
# nothing else, under their folder's name, so that includes read "pendulum/TempoScale.h" as
# ever. No library is given the source tree's root: a file finds the headers of its own library
# and of the libraries that library links, and an include of any other layer does not build.
set(RURAVOVE_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)

# Puts the headers of `folder` (a folder of the source tree) into the include root of `library`.
# Without HEADERS the root links to the whole folder, so a header added there is found at once.
# With HEADERS (names in the folder) only those are linked, one by one, for a folder that two
# libraries share; call it again whenever the list changes (a glob with CONFIGURE_DEPENDS).
function(ruravove_include_root library folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "HEADERS")
  set(root ${RURAVOVE_INCLUDE_ROOTS}/${library})
  set(place ${root}/${folder})
  get_filename_component(parent ${place} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT DEFINED arg_HEADERS AND NOT "HEADERS" IN_LIST arg_KEYWORDS_MISSING_VALUES)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${place} SYMBOLIC)
  else()
    # Only links are ever removed here, never what they point to.
    if(IS_SYMLINK ${place})
      file(REMOVE ${place})
    endif()
    file(MAKE_DIRECTORY ${place})
    file(GLOB stale LIST_DIRECTORIES false ${place}/*)
    foreach(link ${stale})
      if(IS_SYMLINK ${link})
        file(REMOVE ${link})
      endif()
    endforeach()
    foreach(header ${arg_HEADERS})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder}/${header} ${place}/${header} SYMBOLIC)
    endforeach()
  endif()
  target_include_directories(${library} PUBLIC ${root})
endfunction()

# The model is plain C++. Qt's headers and SDL's include path are never on its command line, but
# the system's include folder would still give it <SDL2/...>: for the model's own files those
# names lead to headers that stop the build.
function(ruravove_without_toolkits library)
  set(fence ${RURAVOVE_INCLUDE_ROOTS}/no-toolkit)
  get_target_property(sdl_folders SDL2::SDL2 INTERFACE_INCLUDE_DIRECTORIES)
  foreach(sdl_folder ${sdl_folders})
    file(GLOB sdl_headers ${sdl_folder}/*.h)
    foreach(header ${sdl_headers})
      get_filename_component(name ${header} NAME)
      file(CONFIGURE OUTPUT ${fence}/SDL2/${name}
        CONTENT "#error \"${name}: SDL is for the platform layer; this library is plain C++\"\n")
    endforeach()
  endforeach()
  target_include_directories(${library} PRIVATE ${fence})
endfunction()
