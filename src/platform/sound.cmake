# Wave sounds and music through SDL2_mixer on an audio thread of the platform's own.
kalindo_objects(kalindo_platform_sound
  ${CMAKE_CURRENT_SOURCE_DIR}/sound.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sound_sdl.cpp)
