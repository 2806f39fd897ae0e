# msgpack-c++ packs the same call beside the proxy and the dispatcher.
find_package(msgpack CONFIG REQUIRED)  # Debian names the package msgpack, its target msgpackc-cxx
target_link_libraries(${nom} PRIVATE msgpackc-cxx)
