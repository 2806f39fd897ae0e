# Shared rules of the project's libraries, tests and benchmarks.

# Warnings apply to the project's own code only.
set(ORQ_AVERTISSEMENTS -Wall -Wextra -Wshadow -Woverloaded-virtual)
# Floating values carry grade payloads in their NaNs: never relax IEEE semantics.
set(ORQ_OPTIONS_FLOTTANTS -fno-fast-math)
# __FILE__ (the tests' failures, the assertions) names a source from the project's folder, not from the disk's root:
# a clone at another path then compiles the same text and finds its units in the compiler cache (ccache, with
# CCACHE_BASEDIR, takes the option's own path as relative). Without it no test unit of one clone served another.
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)

# Build time. Each library compiles its sources in batches of ORQ_TAILLE_LOTS files (unity build), so the headers
# they share are parsed once per batch, over a precompiled header of Qt and the library's most included headers.
# Files of one batch share one translation unit: a name at file scope (in an anonymous namespace or static) must not
# be declared by another file of the same library nor by a header that one of them includes, nor may a file leave a
# macro defined. A file that cannot follow this is compiled alone, marked in the CMakeLists.txt that declares its
# target (src/CMakeLists.txt for OrqInterface):
#   set_source_files_properties(Fichier.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# -DORQ_LOTS=OFF compiles every file alone (to check that a file includes what it uses).
option(ORQ_LOTS "Compiler les sources par lots" ON)
# Batches of 24, as the test programs': measured on the units of Reseau, OrqInterface and Serialisation compiled on
# one core (scripts/mesures-ci.md), 18 % less compile time than batches of 8 (16 % in the fuzz tree, without
# precompiled headers), for at most 0.75 GB a unit.
set(ORQ_TAILLE_LOTS 24 CACHE STRING "Nombre de sources par lot")
# A test program's sources include the same large headers (the library under test, GoogleTest, the test support):
# batches of 24 parse them a third as often, for about 30 % less compile time than batches of 8.
set(ORQ_TAILLE_LOTS_TESTS 24 CACHE STRING "Nombre de sources par lot des programmes de test")
# Debugging information. CI only runs the tests: the line tables that their failures' and the sanitizers' stacks
# need are enough there (ORQ_DEBOGAGE_LIGNES, set by the test command). Measured on units of Reseau: a fifth less compile
# time than full information (-g), and objects a third the size, which the links then read.
option(ORQ_DEBOGAGE_LIGNES "Lignes seules des informations de débogage (-g1), pour la CI" OFF)
if(ORQ_DEBOGAGE_LIGNES)
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_CXX_FLAGS_DEBUG "${CMAKE_CXX_FLAGS_DEBUG}")
endif()
# Optimisation. CI only runs the tests: it compiles with -Og instead of -O2 (ORQ_OPTIMISATION, set by the test command), the
# libraries as the test programs (tests/CMakeLists.txt). Measured on units of the libraries, each compiled with every
# setting, interleaved, one core each (scripts/mesures-ci.md): -Og takes about a third less time than -O2, as little
# as -O0, and keeps the simple optimisations that the tests' run time needs. Empty: the build type's own.
set(ORQ_OPTIMISATION "" CACHE STRING "Niveau d'optimisation à la place de celui de RelWithDebInfo (-Og pour la CI)")
if(ORQ_OPTIMISATION)
  string(REGEX REPLACE "(^| )-O[0-3sg]?( |$)" "\\1${ORQ_OPTIMISATION}\\2" CMAKE_CXX_FLAGS_RELWITHDEBINFO
         "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
endif()
# Headers precompiled for every library; each library adds its own most included ones.
set(ORQ_ENTETES_PRECOMPILES <QByteArray> <QHash> <QList> <QString> <QStringList> <QStringView>
    <algorithm> <array> <atomic> <cstdint> <cstring> <functional> <memory> <mutex> <optional> <type_traits>
    <utility> <vector>)

# Linking the test programs weighs on every rebuild: mold, else lld, when installed.
find_program(ORQ_MOLD NAMES mold ld.mold)
find_program(ORQ_LLD NAMES ld.lld)
if(ORQ_MOLD)
  add_link_options(-fuse-ld=mold)
elseif(ORQ_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# orq_lots(cible [taille]): the batches of a target, of ORQ_TAILLE_LOTS sources unless a size is given.
function(orq_lots cible)
  set(taille ${ORQ_TAILLE_LOTS})
  if(ARGC GREATER 1)
    set(taille ${ARGV1})
  endif()
  set_target_properties(${cible} PROPERTIES UNITY_BUILD ${ORQ_LOTS} UNITY_BUILD_BATCH_SIZE ${taille})
  # GCC warns of a class whose base or member is of an anonymous namespace when the class is defined in a file that
  # the compiled file includes, as a header included by several units would define it in each; a batch includes its
  # sources, each of them once, so their test fixtures and private classes are no such case. Compiled alone
  # (-DORQ_LOTS=OFF), a header that does it is still warned of.
  if(ORQ_LOTS)
    target_compile_options(${cible} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# orq_bibliotheque(Nom [DOSSIER dir | DOSSIERS dirs...] [SOUS_DOSSIERS names...] DEPENDANCES libs...
#                  [PRIVEES libs...] [ENTETES headers...])
# One static library per folder, from the sources found in it (not in sub-folders that are libraries of their own).
# DOSSIERS gathers several folders into one library (the user-interface toolkit). SOUS_DOSSIERS: sub-folders of
# these folders (by concern) whose sources belong to the folder: a folder's sources, its sub-folders' included, are
# ordered by file name, so that its batches stay those of the folder before it was split (a name at file scope
# declared by two files of one batch would not compile). ENTETES: the headers most included by its sources,
# precompiled with the common ones.
function(orq_bibliotheque nom)
  cmake_parse_arguments(ARG "" "DOSSIER" "DOSSIERS;SOUS_DOSSIERS;DEPENDANCES;PRIVEES;EXCLURE;ENTETES" ${ARGN})
  if(NOT ARG_DOSSIER AND NOT ARG_DOSSIERS)
    set(ARG_DOSSIER ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(sources)
  foreach(dossier IN LISTS ARG_DOSSIER ARG_DOSSIERS)
    set(motifs ${dossier}/*.cpp ${dossier}/*.h)
    foreach(sous IN LISTS ARG_SOUS_DOSSIERS)
      list(APPEND motifs ${dossier}/${sous}/*.cpp ${dossier}/${sous}/*.h)
    endforeach()
    file(GLOB sources_dossier CONFIGURE_DEPENDS ${motifs})
    # "name|path", sorted, then the path alone: the order of the names, whichever sub-folder holds them.
    set(cles)
    foreach(source IN LISTS sources_dossier)
      get_filename_component(nom_source ${source} NAME)
      list(APPEND cles "${nom_source}|${source}")
    endforeach()
    list(SORT cles)
    list(TRANSFORM cles REPLACE "^[^|]*[|]" "")
    list(APPEND sources ${cles})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ORQ_BIBLIOTHEQUES ${nom})
  if(NOT sources)
    # A library whose first sources are still to come.
    add_library(${nom} INTERFACE)
    target_link_libraries(${nom} INTERFACE ${ARG_DEPENDANCES})
    return()
  endif()
  add_library(${nom} STATIC ${sources})
  target_include_directories(${nom} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${nom} PRIVATE ${ORQ_AVERTISSEMENTS} ${ORQ_OPTIONS_FLOTTANTS})
  target_link_libraries(${nom} PUBLIC ${ARG_DEPENDANCES} PRIVATE ${ARG_PRIVEES})
  set_target_properties(${nom} PROPERTIES AUTOMOC OFF)
  # A project header is named from src/, as the sources include it.
  list(TRANSFORM ARG_ENTETES REPLACE "^([^<].*)$" "\"\\1\"")
  target_precompile_headers(${nom} PRIVATE ${ORQ_ENTETES_PRECOMPILES} ${ARG_ENTETES})
  orq_lots(${nom})
endfunction()

# orq_fiches_information(Cible Dossier): the information sheets of a library, one Dossier/<name>.json each, compiled
# into it as the Qt resource ":/HTML/<name>", where the sheet service finds a sheet that no resource module holds. On
# a static library Qt makes them an object library that every program linking the library links.
function(orq_fiches_information cible dossier)
  file(GLOB fiches RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dossier}/*.json)
  foreach(fiche ${fiches})
    get_filename_component(nom ${fiche} NAME_WE)
    set_source_files_properties(${fiche} PROPERTIES QT_RESOURCE_ALIAS ${nom})
  endforeach()
  qt_add_resources(${cible} fichesInformation${cible} PREFIX /HTML FILES ${fiches})
endfunction()

# CTest runs a test program once per suite (ON) or once per test (OFF, GoogleTest's discovery: each test alone, to
# pick one out with ctest -R, at the cost of a start of the program per test). Either way each test runs in a
# process of its own.
option(ORQ_TESTS_PAR_SUITE "Un test CTest par suite GoogleTest" ON)

# orq_tests(Nom DEPENDANCES libs... [LABELS labels...] [AILLEURS suites...] [GRAPHIQUE]): one GoogleTest executable
# from the sources of the current folder; its tests carry the labels given (ctest -L selects them). GRAPHIQUE runs them
# under a widget application (QApplication) instead of a core one, for the tests that show windows. AILLEURS names the
# suites that another test runs (under Xvfb, or as the copy a test starts of its own program): they get no CTest test
# of their own, where they would only skip themselves.
function(orq_tests nom)
  cmake_parse_arguments(ARG "GRAPHIQUE" "" "DEPENDANCES;LABELS;AILLEURS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${nom} ${sources})
  target_compile_options(${nom} PRIVATE ${ORQ_AVERTISSEMENTS} ${ORQ_OPTIONS_FLOTTANTS})
  set(principal OrqPrincipalTests)
  if(ARG_GRAPHIQUE)
    set(principal OrqPrincipalTestsGraphiques)
  endif()
  target_link_libraries(${nom} PRIVATE ${ARG_DEPENDANCES} OrqSupportTests ${principal} GTest::gtest GTest::gmock)
  target_precompile_headers(${nom} REUSE_FROM OrqSupportTests)
  orq_lots(${nom} ${ORQ_TAILLE_LOTS_TESTS})
  if(ORQ_TESTS_PAR_SUITE)
    # One CTest test per suite, "<suite>.*", each of its tests still in a process of its own (forked from one start
    # of the program): the start of a program, its shared libraries loaded, took most of the time of most tests.
    set(suites ${CMAKE_CURRENT_BINARY_DIR}/${nom}_suites.cmake)
    add_custom_command(TARGET ${nom} POST_BUILD BYPRODUCTS ${suites}
      COMMAND ${CMAKE_COMMAND} -DPROGRAMME=$<TARGET_FILE:${nom}> -DNOM=${nom} -DSORTIE=${suites}
              -DREPERTOIRE=${CMAKE_CURRENT_BINARY_DIR} "-DAILLEURS=${ARG_AILLEURS}" -P ${PROJECT_SOURCE_DIR}/cmake/DecouvrirSuitesTests.cmake
      VERBATIM)
    file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${nom}_inclusion.cmake @ONLY CONTENT [==[
if(EXISTS "@suites@")
  include("@suites@")
else()
  add_test(@nom@_NON_CONSTRUIT @nom@_NON_CONSTRUIT)
endif()
]==])
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${nom}_inclusion.cmake)
  else()
    gtest_discover_tests(${nom} DISCOVERY_TIMEOUT 60)
  endif()
  # The discovery's PROPERTIES splits list values (an environment of two variables, several labels) into separate
  # arguments: the properties are set by a script that CTest reads after the discovered tests, whole.
  set(environnement "QT_QPA_PLATFORM=offscreen;ORQ_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures")
  set(etiquettes "${ARG_LABELS}")
  set(fichier ${CMAKE_CURRENT_BINARY_DIR}/${nom}_proprietes.cmake)
  file(CONFIGURE OUTPUT ${fichier} @ONLY CONTENT [==[
if(@nom@_TESTS)
  set_tests_properties(${@nom@_TESTS} PROPERTIES ENVIRONMENT [=[@environnement@]=] LABELS [=[@etiquettes@]=])
endif()
]==])
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${fichier})
endfunction()

# orq_tests_programme_essai(Nom files...): the files of test program Nom that start the test server's program see
# its path (ORQ_SERVEUR_ESSAI). They compile apart, in batches of their own (a file with a definition of its own
# would be compiled alone, parsing every header again), so that the path of this build reaches only their units and
# the other units stay shared by the compiler cache across checkouts.
function(orq_tests_programme_essai nom)
  if(NOT TARGET ${nom})
    return()
  endif()
  list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE fichiers)
  get_target_property(sources ${nom} SOURCES)
  list(REMOVE_ITEM sources ${fichiers})
  set_property(TARGET ${nom} PROPERTY SOURCES ${sources})
  add_library(${nom}ProgrammeEssai OBJECT ${fichiers})
  target_compile_options(${nom}ProgrammeEssai PRIVATE ${ORQ_AVERTISSEMENTS} ${ORQ_OPTIONS_FLOTTANTS})
  target_compile_definitions(${nom}ProgrammeEssai PRIVATE
    [[ORQ_SERVEUR_ESSAI="$<TARGET_FILE:serveur-orq-essai>"]])
  get_target_property(dependances ${nom} LINK_LIBRARIES)
  target_link_libraries(${nom}ProgrammeEssai PRIVATE ${dependances})
  target_precompile_headers(${nom}ProgrammeEssai REUSE_FROM OrqSupportTests)
  orq_lots(${nom}ProgrammeEssai ${ORQ_TAILLE_LOTS_TESTS})
  target_sources(${nom} PRIVATE $<TARGET_OBJECTS:${nom}ProgrammeEssai>)
  add_dependencies(${nom} serveur-orq-essai)
endfunction()

# orq_longs_en_premier(): deferred to the end of a tests folder that declares smoke tests or walks. The tests under
# Xvfb (the smoke tests) form two chains of about equal length, each of one lock (ConsoleFumee1, ConsoleFumee2: a
# chain's tests run one after another, so two at a time in all), and each chain's displays are numbered from its own
# first number, ORQ_XVFB_PREMIER set here and read by ORQ_XVFB_CHAINE (scripts/xvfb-chaine.sh): the two tests running
# together never pick one display. The chains are longer than any other test, and the walks are the longest tests:
# CTest starts the tests of highest COST first, so that these start at once and run beside the others instead of
# after them.
set(ORQ_XVFB_CHAINE sh ${CMAKE_CURRENT_LIST_DIR}/../scripts/xvfb-chaine.sh)
# A sanitised build runs the console several times slower: the time limits of these tests are multiplied by
# ORQ_FACTEUR_DELAIS (scripts/tester-asan.sh sets 3).
set(ORQ_FACTEUR_DELAIS 1 CACHE STRING "Facteur des délais des essais de fumée et des parcours")
function(orq_longs_en_premier)
  get_directory_property(essais TESTS)
  foreach(essai IN LISTS essais)
    get_test_property(${essai} RESOURCE_LOCK verrous)
    set(premier)
    if("ConsoleFumee1" IN_LIST verrous)
      set(premier 100)
    elseif("ConsoleFumee2" IN_LIST verrous)
      set(premier 300)
    elseif("ConsoleFumee" IN_LIST verrous)
      message(FATAL_ERROR "${essai} : verrou ConsoleFumee sans chaîne (ConsoleFumee1 ou ConsoleFumee2)")
    endif()
    if(premier)
      set_property(TEST ${essai} APPEND PROPERTY ENVIRONMENT ORQ_XVFB_PREMIER=${premier})
    endif()
    if(essai MATCHES "^Parcours\\." OR premier)
      set_tests_properties(${essai} PROPERTIES COST 1000)
    endif()
    get_test_property(${essai} TIMEOUT delai)
    if(delai AND ORQ_FACTEUR_DELAIS GREATER 1)
      math(EXPR delai "${delai} * ${ORQ_FACTEUR_DELAIS}")
      set_tests_properties(${essai} PROPERTIES TIMEOUT ${delai})
    endif()
  endforeach()
endfunction()

# The test command does not run the benchmarks: it builds them to keep them compiling and linking. CI builds them
# without optimisation nor debugging information (ORQ_BANCS_VERIFICATION, set by the test command), which their figures
# then do not mean anything with, in a fraction of the time.
option(ORQ_BANCS_VERIFICATION "Bancs compilés sans optimisation : construits pour vérifier, non pour mesurer" OFF)

# orq_bench(Nom SOURCES files... [DEPENDANCES libs...]): one Google Benchmark program; it links every library
# of the project unless DEPENDANCES names some.
function(orq_bench nom)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDANCES" ${ARGN})
  if(NOT ARG_DEPENDANCES)
    get_property(ARG_DEPENDANCES GLOBAL PROPERTY ORQ_BIBLIOTHEQUES)
  endif()
  add_executable(${nom} ${ARG_SOURCES})
  # A benchmark keeps the build's optimisation, which it measures, but only line tables of debugging information
  # (a quarter of its compile time).
  target_compile_options(${nom} PRIVATE ${ORQ_AVERTISSEMENTS} ${ORQ_OPTIONS_FLOTTANTS} $<$<CONFIG:RelWithDebInfo>:-g1>)
  if(ORQ_BANCS_VERIFICATION)
    target_compile_options(${nom} PRIVATE -O0 -g0)
  endif()
  target_link_libraries(${nom} PRIVATE ${ARG_DEPENDANCES} benchmark::benchmark benchmark::benchmark_main)
  # A library named that this tree does not declare stops the configuration, instead of failing only at the link.
  set_target_properties(${nom} PROPERTIES LINK_LIBRARIES_ONLY_TARGETS ON)
endfunction()
