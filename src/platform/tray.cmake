# The notification-icon service: QSystemTrayIcon for the icon, the XEmbed tray selection (over Qt's own
# display connection) and D-Bus for the host and the notifications of StatusNotifierItem desktops.
# Link-only for everyone else, so that the other pieces' compile flags stay as they are.
find_package(Qt6 REQUIRED COMPONENTS DBus)
pkg_check_modules(TRAY_XCB REQUIRED IMPORTED_TARGET GLOBAL xcb)
kalindo_objects(kalindo_platform_tray
  ${CMAKE_CURRENT_LIST_DIR}/notify_icon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notify_icon_host.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notify_icon_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notify_icon_text.cpp)
target_link_libraries(kalindo_platform_tray PRIVATE Qt6::DBus PkgConfig::TRAY_XCB)
target_link_libraries(kalindo_deps INTERFACE $<LINK_ONLY:Qt6::DBus> $<LINK_ONLY:PkgConfig::TRAY_XCB>)
