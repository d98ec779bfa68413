# Picture decoding (libpng for PNG, Qt's readers, SDL_image for PCX) and the sprite surface drawn with it.
kalindo_objects(kalindo_platform_picture
  ${CMAKE_CURRENT_SOURCE_DIR}/picture.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/picture_png.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/picture_qt.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/picture_pcx.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/animation_box.cpp)
