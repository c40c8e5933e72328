# The program lists and plays the WAV files beside its real executable, so both go into one
# folder of their own; bin/ only holds a link to it.
set(RURAVOVE_FOLDER lib/ruravove)

function(ruravove_install_program destination)
  install(TARGETS ruravove RUNTIME DESTINATION ${destination} ${ARGN})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/sound/ticks/ DESTINATION ${destination} ${ARGN}
    FILES_MATCHING REGEX "\\.[wW][aA][vV]$")
endfunction()

ruravove_install_program(${RURAVOVE_FOLDER} COMPONENT program)

# A link made here is installed as a link, also into the packages' staging trees.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging/bin)
file(CREATE_LINK ../${RURAVOVE_FOLDER}/ruravove ${CMAKE_BINARY_DIR}/packaging/bin/ruravove
  SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/packaging/bin/ruravove DESTINATION bin COMPONENT program)

install(FILES ${PROJECT_SOURCE_DIR}/ui/assets/ruravove.desktop
  DESTINATION share/applications COMPONENT desktop)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/ui/assets/icons/hicolor
  DESTINATION share/icons COMPONENT desktop
  FILES_MATCHING PATTERN "ruravove.png")

# The project's contact and home, named here only: the package, the AppStream data, the manual
# page and the Debian copyright and changelog all take them from these.
set(RURAVOVE_CONTACT_ADDRESS ruravove@velkor.github.io)
set(RURAVOVE_CONTACT "The Ruravove authors <${RURAVOVE_CONTACT_ADDRESS}>")
set(RURAVOVE_HOMEPAGE https://velkor.github.io/ruravove/)
include(${PROJECT_SOURCE_DIR}/packaging/Documents.cmake)

# The portable archive is the program's folder alone; `cmake --install` leaves it out.
ruravove_install_program(. COMPONENT portable EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_NAME ruravove)
set(CPACK_PACKAGE_VENDOR "Velkor")
set(CPACK_PACKAGE_CONTACT ${RURAVOVE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${RURAVOVE_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Pendulum metronome")
set(CPACK_PACKAGE_DESCRIPTION "A wooden pendulum metronome on the desktop: drag the weight or tap the
tempo, press START, and it ticks with a sound of your choice from its
own folder of WAV files.")
set(CPACK_PACKAGE_FILE_NAME ruravove-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/CPackGenerators.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# Qt's Wayland plugin lets it run on a Wayland desktop without XWayland. (Its fonts, Liberation
# Sans for both faces it asks for, are a dependency.)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# dpkg-shlibdeps finds the libraries and their versions (CPack picks the binaries to ask about
# with `file`); without those tools the libraries are named here.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(FILE_COMMAND file)
if(DPKG_SHLIBDEPS AND FILE_COMMAND)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6widgets6, libqt6gui6, libqt6core6, libsdl2-2.0-0, libpulse0, libasound2, libstdc++6, libc6, fonts-liberation")
endif()

set(CPACK_STRIP_FILES ON)

include(CPack)
