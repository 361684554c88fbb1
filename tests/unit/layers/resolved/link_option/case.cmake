target_link_options(Armbrix PRIVATE "LINKER:$<JOIN:$<TARGET_OBJECTS:simhost_core>,$<COMMA>>")
