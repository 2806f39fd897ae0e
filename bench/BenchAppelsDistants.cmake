# The peer: gRPC's C++ library (its generic byte-buffer API, so no generated code is needed).
find_package(PkgConfig REQUIRED)
pkg_check_modules(GRPCPP REQUIRED IMPORTED_TARGET grpc++)
target_link_libraries(${nom} PRIVATE PkgConfig::GRPCPP)
# The serving side's end point and connector are those of the communication tests.
target_include_directories(${nom} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
