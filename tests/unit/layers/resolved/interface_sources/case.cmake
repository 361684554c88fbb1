add_library(extras INTERFACE)
target_sources(extras INTERFACE ${CMAKE_SOURCE_DIR}/simhost/core/Core.cpp)
target_link_libraries(Armbrix PRIVATE extras)
