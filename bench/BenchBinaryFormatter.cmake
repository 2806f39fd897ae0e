# msgpack-c++ packs the same values beside the binary formatter.
find_package(msgpack CONFIG REQUIRED)  # Debian names the package msgpack, its target msgpackc-cxx
target_link_libraries(${nom} PRIVATE msgpackc-cxx)
