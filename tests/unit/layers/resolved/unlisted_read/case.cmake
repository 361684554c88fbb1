target_sources(addon_host PRIVATE addon/host/Noted.cpp)
