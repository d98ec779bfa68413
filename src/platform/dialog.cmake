# The open-file dialog: Qt's own file dialog, so that it looks the same everywhere and a path can be typed.
# The parent gate: the sum window and the feedback of the press-and-hold before it.
kalindo_objects(kalindo_platform_dialog
  ${CMAKE_CURRENT_LIST_DIR}/common_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parent_gate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hold_feedback.cpp)
