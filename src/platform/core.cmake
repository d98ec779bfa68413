# The program, its windows and the simple controls: what every other piece of the platform stands on.
kalindo_objects(kalindo_platform_core
  ${CMAKE_CURRENT_SOURCE_DIR}/program.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/screen_fit.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scaled_host.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/fonts.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/handles.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/window.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/window_procs.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/picture_box.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/transparent_label.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/tooltip.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/edit_box.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/message_box.cpp
  # Named so that moc sees the classes of a header without a .cpp of the same name.
  ${CMAKE_CURRENT_SOURCE_DIR}/controls.h)
