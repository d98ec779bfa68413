# The open-file dialog: Qt's own file dialog, so that it looks the same everywhere and a path can be typed.
kalindo_objects(kalindo_platform_dialog
  ${CMAKE_CURRENT_LIST_DIR}/common_dialog.cpp)
