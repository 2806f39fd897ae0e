# The peer of the journal reading: libxml2's text reader (the platform layer's own XML engine).
pkg_check_modules(LIBXML2_BENCH REQUIRED IMPORTED_TARGET libxml-2.0)
target_link_libraries(${nom} PRIVATE PkgConfig::LIBXML2_BENCH)
