# A header of the add-on's folder that is a link to one of the stand-in host.
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/simhost/core/Preferences.hpp
     ${CMAKE_SOURCE_DIR}/addon/host/Preferences.hpp SYMBOLIC)
target_sources(addon_host PRIVATE addon/host/Linked.cpp)
