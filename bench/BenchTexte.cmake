pkg_check_modules(ICU_BENCH REQUIRED IMPORTED_TARGET icu-uc)
target_link_libraries(${nom} PRIVATE PkgConfig::ICU_BENCH)
