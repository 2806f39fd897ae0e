# The start to the first window: the console itself and a peer program are started with a hook preloaded that
# ends them at their first window; the dictionary's reading reads the console's own resource module.
add_library(CrochetPremiereFenetre SHARED ${CMAKE_CURRENT_SOURCE_DIR}/CrochetPremiereFenetre.cpp)
target_compile_options(CrochetPremiereFenetre PRIVATE ${ORQ_AVERTISSEMENTS})
target_link_libraries(CrochetPremiereFenetre PRIVATE Qt6::Gui)
add_executable(PairPremiereFenetre ${CMAKE_CURRENT_SOURCE_DIR}/PairPremiereFenetre.cpp)
target_compile_options(PairPremiereFenetre PRIVATE ${ORQ_AVERTISSEMENTS})
target_link_libraries(PairPremiereFenetre PRIVATE Qt6::Widgets)
add_dependencies(${nom} AdminServeurOrq CrochetPremiereFenetre PairPremiereFenetre)
target_compile_definitions(${nom} PRIVATE ORQ_CONSOLE="$<TARGET_FILE:AdminServeurOrq>"
                           ORQ_PAIR_PREMIERE_FENETRE="$<TARGET_FILE:PairPremiereFenetre>"
                           ORQ_CROCHET_PREMIERE_FENETRE="$<TARGET_FILE:CrochetPremiereFenetre>"
                           ORQ_MODULE_RESSOURCES="$<TARGET_FILE_DIR:AdminServeurOrq>/AdminServeurOrq.ressources")
