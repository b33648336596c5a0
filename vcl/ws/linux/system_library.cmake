# Libraries of the system opened when first needed: pixman in the text layer, libwayland-client
# and libdecor in the Wayland backend, libcanberra in the sound layer. Included by each layer
# that needs it, the text layer's unit tests too, and defined once.
include_guard(GLOBAL)
add_library(ws_system_library STATIC ${CMAKE_CURRENT_LIST_DIR}/system_library.cpp)
target_include_directories(ws_system_library PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(ws_system_library PUBLIC ${CMAKE_DL_LIBS})
