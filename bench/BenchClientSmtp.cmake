# The peer of the SMTP benchmark: libcurl's SMTP upload; the test server's script is found in the source tree.
find_package(CURL REQUIRED)
target_link_libraries(${nom} PRIVATE CURL::libcurl)
target_compile_definitions(${nom} PRIVATE ORQ_DOSSIER_SOURCES="${PROJECT_SOURCE_DIR}")
