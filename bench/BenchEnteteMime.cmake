pkg_check_modules(GMIME_BENCH REQUIRED IMPORTED_TARGET gmime-3.0)
target_link_libraries(${nom} PRIVATE PkgConfig::GMIME_BENCH)
