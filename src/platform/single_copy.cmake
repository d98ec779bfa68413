# One running copy per user and display, through a local socket (Qt Network). Link-only for everyone
# else, as with the tray.
find_package(Qt6 REQUIRED COMPONENTS Network)
kalindo_objects(kalindo_platform_single_copy ${CMAKE_CURRENT_LIST_DIR}/single_copy.cpp)
target_link_libraries(kalindo_platform_single_copy PRIVATE Qt6::Network)
target_link_libraries(kalindo_deps INTERFACE $<LINK_ONLY:Qt6::Network>)
