# The XML engine for the bare parse beside the reader.
pkg_check_modules(LIBXML2_BANC REQUIRED IMPORTED_TARGET libxml-2.0)
target_link_libraries(${nom} PRIVATE PkgConfig::LIBXML2_BANC)
