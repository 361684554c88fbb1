target_sources(addon_host PRIVATE docs/Extra.cpp)
