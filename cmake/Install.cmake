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

# The project's contact and home for the AppStream data and the manual page; debian/control
# names them too, and the package test checks that they agree.
set(RURAVOVE_CONTACT_ADDRESS ruravove@velkor.github.io)
set(RURAVOVE_CONTACT "The Ruravove authors <${RURAVOVE_CONTACT_ADDRESS}>")
set(RURAVOVE_HOMEPAGE https://velkor.github.io/ruravove/)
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
