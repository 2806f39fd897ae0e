# The Orq test server: a library the tests script in process, and a program that runs it as a separate process.
# Included by the tests of the administered servers, or by the benchmarks in a tree without the tests (one
# benchmark restores a base on it).
file(GLOB ORQ_SOURCES_SERVEUR_ESSAI CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/ServeurEssai/*.cpp)
list(REMOVE_ITEM ORQ_SOURCES_SERVEUR_ESSAI ${CMAKE_CURRENT_LIST_DIR}/ServeurEssai/main.cpp)
add_library(OrqServeurEssai STATIC ${ORQ_SOURCES_SERVEUR_ESSAI})
target_compile_options(OrqServeurEssai PRIVATE ${ORQ_AVERTISSEMENTS})
target_include_directories(OrqServeurEssai PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(OrqServeurEssai PUBLIC ServeursAdministres Securite Communication Qt6::Core)
# The test mail really leaves through the SMTP client.
target_link_libraries(OrqServeurEssai PUBLIC Courrier)
# The WS-Federation check of the test server fetches the metadata itself.
find_package(CURL REQUIRED)
target_link_libraries(OrqServeurEssai PRIVATE CURL::libcurl)

add_executable(serveur-orq-essai ${CMAKE_CURRENT_LIST_DIR}/ServeurEssai/main.cpp)
target_compile_options(serveur-orq-essai PRIVATE ${ORQ_AVERTISSEMENTS})
target_link_libraries(serveur-orq-essai PRIVATE OrqServeurEssai)
