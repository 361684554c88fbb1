# An object the build's own steps did not compile, made here.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -fPIC -I${CMAKE_SOURCE_DIR}
                -c ${CMAKE_SOURCE_DIR}/simhost/core/Core.cpp -o ${CMAKE_BINARY_DIR}/Core.o)
target_link_libraries(Armbrix PRIVATE ${CMAKE_BINARY_DIR}/Core.o)
