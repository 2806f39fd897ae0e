# Run after a test program's link (orq_tests, cmake/Orq.cmake): lists its GoogleTest suites and writes, for CTest,
# one test per suite, "<suite>.*", which runs each test of the suite in a process of its own forked from one start
# of the program (tests/support/principal/ProcessusParTest.h).
#   cmake -DPROGRAMME=<program> -DNOM=<target> -DSORTIE=<file> -DREPERTOIRE=<working folder>
#         [-DAILLEURS=<suites another test runs>] -P DecouvrirSuitesTests.cmake
# The toolkit wants a runtime folder: without one it would make one in the shared temporary folder and leave it there.
cmake_policy(SET CMP0057 NEW)
set(execution "${REPERTOIRE}/${NOM}_execution")
file(MAKE_DIRECTORY "${execution}")
file(CHMOD "${execution}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${execution} ${PROGRAMME} --gtest_list_tests
                OUTPUT_VARIABLE liste ERROR_VARIABLE erreurs RESULT_VARIABLE code TIMEOUT 60)
if(NOT code EQUAL 0)
  file(REMOVE ${SORTIE})
  message(FATAL_ERROR "${PROGRAMME} --gtest_list_tests : ${code}\n${liste}${erreurs}")
endif()
string(REPLACE ";" "\\;" liste "${liste}")
string(REPLACE "\n" ";" lignes "${liste}")
set(suites)
foreach(ligne IN LISTS lignes)
  # A suite's line starts at the margin and ends its name with a full stop (a comment may follow).
  if(ligne MATCHES "^([^ .#][^ .]*)\\.")
    set(suite ${CMAKE_MATCH_1})
    if(NOT suite MATCHES "^DISABLED_" AND NOT suite IN_LIST AILLEURS)
      list(APPEND suites ${suite})
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)
set(texte "")
set(noms)
foreach(suite IN LISTS suites)
  set(nom "${suite}.*")
  string(APPEND texte "add_test([==[${nom}]==] [==[${PROGRAMME}]==] [==[--gtest_filter=${suite}.*]==] --orq_processus_par_test)\n"
         "set_tests_properties([==[${nom}]==] PROPERTIES WORKING_DIRECTORY [==[${REPERTOIRE}]==]\n"
         "  SKIP_RETURN_CODE 77)\n")
  list(APPEND noms "${nom}")
endforeach()
string(APPEND texte "set(${NOM}_TESTS [==[${noms}]==])\n")
file(WRITE ${SORTIE} "${texte}")
