# The program lists and plays the WAV files beside its real executable, so both go into one
# folder of their own; bin/ only holds a link to it.
set(RURAVOVE_FOLDER lib/ruravove)

function(ruravove_install_program destination)
  install(TARGETS ruravove RUNTIME DESTINATION ${destination} ${ARGN})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/sound/ticks/ DESTINATION ${destination} ${ARGN}
    FILES_MATCHING REGEX "\\.[wW][aA][vV]$")
  install(FILES ${PROJECT_SOURCE_DIR}/sound/bell/Glocke.wav DESTINATION ${destination}/bell ${ARGN})
endfunction()

ruravove_install_program(${RURAVOVE_FOLDER} COMPONENT program)

# A link made here is installed as a link, also into the packages' staging trees.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging/bin)
file(CREATE_LINK ../${RURAVOVE_FOLDER}/ruravove ${CMAKE_BINARY_DIR}/packaging/bin/ruravove
  SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/packaging/bin/ruravove DESTINATION bin COMPONENT program)

# The project's id, contact and home, named here only: the package, the AppStream data, the
# menu entry and icons, the manual page, and the program's
# own --help, --version and desktop id all take them from these; debian/control names
# the contact and home too, and the package test checks that they agree.
set(RURAVOVE_APP_ID io.github.velkor.ruravove)
set(RURAVOVE_CONTACT_ADDRESS ruravove@velkor.github.io)
set(RURAVOVE_CONTACT "The Ruravove authors <${RURAVOVE_CONTACT_ADDRESS}>")
set(RURAVOVE_HOMEPAGE https://velkor.github.io/ruravove/)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE RURAVOVE_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
target_compile_definitions(ruravove_app PUBLIC
  RURAVOVE_APP_ID="${RURAVOVE_APP_ID}"
  RURAVOVE_BUG_ADDRESS="${RURAVOVE_CONTACT_ADDRESS}"
  RURAVOVE_HOMEPAGE="${RURAVOVE_HOMEPAGE}"
  RURAVOVE_COPYRIGHT="${RURAVOVE_COPYRIGHT}")
# The program's own sound stream names itself by the id too.
target_compile_definitions(ruravove_platform PRIVATE RURAVOVE_APP_ID="${RURAVOVE_APP_ID}")
if(TARGET art_icons)
  target_compile_definitions(art_icons PRIVATE RURAVOVE_APP_ID="${RURAVOVE_APP_ID}")
endif()

# The menu entry and its icons, named by the id, as AppStream wants them.
install(FILES ${PROJECT_SOURCE_DIR}/ui/assets/${RURAVOVE_APP_ID}.desktop
  DESTINATION share/applications COMPONENT desktop)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/ui/assets/icons/hicolor
  DESTINATION share/icons COMPONENT desktop
  FILES_MATCHING PATTERN "${RURAVOVE_APP_ID}.png")
include(${PROJECT_SOURCE_DIR}/packaging/Documents.cmake)

# The portable archive is the program's folder alone; `cmake --install` leaves it out.
ruravove_install_program(. COMPONENT portable EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)

# The Debian package comes from debian/ (dpkg-buildpackage); CPack makes only this archive.
set(CPACK_PACKAGE_NAME ruravove)
set(CPACK_PACKAGE_VENDOR "Velkor")
set(CPACK_PACKAGE_FILE_NAME ruravove-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_GENERATOR TGZ)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL portable)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)

include(CPack)
