# Animated cursor files and the cursor shared by the program's drawing surfaces and picture boxes.
kalindo_objects(kalindo_platform_cursor
  ${CMAKE_CURRENT_SOURCE_DIR}/cursor_reader.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/cursor.cpp)
