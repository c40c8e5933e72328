# The window: X11 hints and pixels put straight onto it through Qt's own xcb connection (from
# memory shared with the server where it can), Wayland moves.
find_package(PkgConfig REQUIRED)
pkg_check_modules(xcb REQUIRED IMPORTED_TARGET GLOBAL xcb xcb-shm)
target_sources(ruravove_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/StorePixels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemMove.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToolWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowPixels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/X11Window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XcbConnection.cpp
)
target_link_libraries(ruravove_platform PRIVATE PkgConfig::xcb)
