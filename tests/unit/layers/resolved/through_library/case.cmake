add_library(hostlib SHARED $<TARGET_OBJECTS:simhost_core>)
target_link_libraries(hostlib PRIVATE platform)
target_link_libraries(Armbrix PRIVATE $<$<BOOL:1>:hostlib>)
