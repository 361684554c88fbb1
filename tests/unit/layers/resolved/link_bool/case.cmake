target_link_libraries(Armbrix PRIVATE $<$<BOOL:1>:simhost_core>)
