# The documents that go with the program: manual page and AppStream data, filled in from the
# project's version and contact. (The Debian package's copyright and changelog are in debian/.)
# include()d from cmake/Install.cmake, which sets RURAVOVE_APP_ID, RURAVOVE_CONTACT and
# RURAVOVE_HOMEPAGE.
set(documents ${CMAKE_BINARY_DIR}/packaging/documents)
find_program(GZIP gzip REQUIRED)

# Debian wants manual pages compressed to the maximum and without a time stamp,
# so a rebuild gives the same bytes.
function(ruravove_gzip source compressed)
  execute_process(COMMAND ${GZIP} -9nc ${source} OUTPUT_FILE ${compressed}
    COMMAND_ERROR_IS_FATAL ANY)
endfunction()

configure_file(${PROJECT_SOURCE_DIR}/packaging/ruravove.1.in ${documents}/ruravove.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${RURAVOVE_APP_ID}.metainfo.xml.in
  ${documents}/${RURAVOVE_APP_ID}.metainfo.xml @ONLY)
ruravove_gzip(${documents}/ruravove.1 ${documents}/ruravove.1.gz)

install(FILES ${documents}/ruravove.1.gz DESTINATION share/man/man1 COMPONENT program)
install(FILES ${documents}/${RURAVOVE_APP_ID}.metainfo.xml
  DESTINATION share/metainfo COMPONENT desktop)
