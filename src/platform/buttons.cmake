# The picture push button with a caption, hot face and hover cue.
kalindo_objects(kalindo_platform_buttons
  ${CMAKE_CURRENT_LIST_DIR}/super_button.cpp)
