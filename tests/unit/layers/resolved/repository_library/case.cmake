# Libraries of the repository that the build's own steps did not make: one
# with a soname, which CMake links by its path, and one without, which it
# links by name from its folder (-L).
set(prebuilt ${CMAKE_SOURCE_DIR}/simhost/prebuilt)
file(MAKE_DIRECTORY ${prebuilt} ${prebuilt}/plain)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -shared -fPIC -I${CMAKE_SOURCE_DIR} -Wl,-soname,libprefs.so
                ${CMAKE_SOURCE_DIR}/simhost/core/Preferences.cpp -o ${prebuilt}/libprefs.so)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -shared -fPIC -I${CMAKE_SOURCE_DIR}
                ${CMAKE_SOURCE_DIR}/simhost/core/Core.cpp -o ${prebuilt}/plain/libcore.so)
target_link_libraries(Armbrix PRIVATE ${prebuilt}/libprefs.so ${prebuilt}/plain/libcore.so)
