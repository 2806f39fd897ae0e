pkg_check_modules(ICU_BANC REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
target_link_libraries(${nom} PRIVATE PkgConfig::ICU_BANC)
