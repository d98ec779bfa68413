# Files, the INI read and the openers of web addresses and files (other programs, never a shell).
kalindo_objects(kalindo_platform_shell
  ${CMAKE_CURRENT_LIST_DIR}/files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ini.cpp
  ${CMAKE_CURRENT_LIST_DIR}/launch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/open_web.cpp
  ${CMAKE_CURRENT_LIST_DIR}/open_file.cpp)
# The help viewer's window is maximised through the window manager, over a display connection of our own.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET GLOBAL xcb)
target_sources(kalindo_platform_shell PRIVATE ${CMAKE_CURRENT_LIST_DIR}/maximize_x11.cpp)
target_link_libraries(kalindo_deps INTERFACE PkgConfig::XCB)
