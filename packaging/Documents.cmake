# The documents that go with the program: manual page, AppStream data, and the Debian package's
# copyright and changelog, filled in from the project's version and contact.
# include()d from cmake/Install.cmake, which sets RURAVOVE_APP_ID, RURAVOVE_CONTACT and
# RURAVOVE_HOMEPAGE.
set(documents ${CMAKE_BINARY_DIR}/packaging/documents)
find_program(GZIP gzip REQUIRED)

# Debian wants manual pages and changelogs compressed to the maximum and without a time stamp,
# so a rebuild gives the same bytes.
function(ruravove_gzip source compressed)
  execute_process(COMMAND ${GZIP} -9nc ${source} OUTPUT_FILE ${compressed}
    COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# The copyright file carries the licence text of LICENSE, indented, empty lines written " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^.*\n(Permission is hereby)" "\\1" licence "${licence}")
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " RURAVOVE_LICENSE_TEXT " ${licence}")

configure_file(${PROJECT_SOURCE_DIR}/packaging/ruravove.1.in ${documents}/ruravove.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${documents}/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in ${documents}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${RURAVOVE_APP_ID}.metainfo.xml.in
  ${documents}/${RURAVOVE_APP_ID}.metainfo.xml @ONLY)
ruravove_gzip(${documents}/ruravove.1 ${documents}/ruravove.1.gz)
ruravove_gzip(${documents}/changelog ${documents}/changelog.gz)

install(FILES ${documents}/ruravove.1.gz DESTINATION share/man/man1 COMPONENT program)
install(FILES ${documents}/${RURAVOVE_APP_ID}.metainfo.xml
  DESTINATION share/metainfo COMPONENT desktop)
install(FILES ${documents}/copyright ${documents}/changelog.gz
  DESTINATION share/doc/ruravove COMPONENT program)
