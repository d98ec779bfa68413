# Dynamic libraries and the checked entry call. The thunk is x86-64 assembly: the stack check needs
# control over the stack pointer that no C++ code has.
kalindo_objects(kalindo_platform_library
  ${CMAKE_CURRENT_SOURCE_DIR}/library.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/call_entry.S)
