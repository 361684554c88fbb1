target_sources(addon_host PRIVATE addon/host/UsesSlots.cpp)
