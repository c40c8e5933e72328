# Each library's include root, <build>/include/<library>/, holds that library's own headers and
# nothing else, under their folder's name, so that includes read "pendulum/TempoScale.h" as
# ever. No library is given the source tree's root: a file finds the headers of its own library
# and of the libraries that library links, and an include of any other layer does not build.
set(RURAVOVE_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)

# Gives `library` the headers of `folder` (a folder of the source tree) in its include root, by
# a link to the whole folder, so a header added there is found at once.
function(ruravove_include_root library folder)
  set(root ${RURAVOVE_INCLUDE_ROOTS}/${library})
  file(MAKE_DIRECTORY ${root})
  # A build tree configured when sound/ held two libraries has a folder of links here; removing
  # it removes links only, never what they point to.
  if(IS_DIRECTORY ${root}/${folder} AND NOT IS_SYMLINK ${root}/${folder})
    file(REMOVE_RECURSE ${root}/${folder})
  endif()
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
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
