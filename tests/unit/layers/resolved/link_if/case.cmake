target_link_libraries(Armbrix PRIVATE $<IF:$<BOOL:1>,simhost_core,platform>)
