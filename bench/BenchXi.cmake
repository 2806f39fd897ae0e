# SQLite in memory beside the article tables.
pkg_check_modules(SQLITE_BANC REQUIRED IMPORTED_TARGET sqlite3)
target_link_libraries(${nom} PRIVATE PkgConfig::SQLITE_BANC)
