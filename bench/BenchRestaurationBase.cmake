# The test server and the console's server on it are those of the tests of the administered servers.
target_include_directories(${nom} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tests/ServeursAdministres)
target_link_libraries(${nom} PRIVATE OrqServeurEssai)
