# The icon font of the console ("Vorn-Font"), built from the openly licensed icon fonts of the Debian packages
# fonts-font-awesome, fonts-material-design-icons-iconfont and fonts-fork-awesome with python3-fonttools
# (scripts/dependances.sh installs them), then compiled into the OrqInterface library as the Qt resource
# ":/polices/VornFont.ttf", their licences beside it.
#
# The Debian interpreter is preferred: it is the one that sees the python3-fonttools package.
find_program(ORQ_PYTHON_DEBIAN python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT ORQ_PYTHON_DEBIAN)
  find_program(ORQ_PYTHON_DEBIAN python3 REQUIRED)
endif()
set(ORQ_SOURCE_POLICE_ICONES /usr/share/fonts-font-awesome/fonts/fontawesome-webfont.ttf CACHE FILEPATH
    "Icon font from which the console's icon font is built")
set(ORQ_LICENCE_POLICE_ICONES /usr/share/doc/fonts-font-awesome/copyright CACHE FILEPATH
    "Licence of that icon font")
set(ORQ_SOURCE_POLICE_MATERIAL /usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf
    CACHE FILEPATH "Icon font of the pictograms without an equivalent in the first")
set(ORQ_LICENCE_POLICE_MATERIAL /usr/share/doc/fonts-material-design-icons-iconfont/copyright CACHE FILEPATH
    "Licence of that icon font")
set(ORQ_SOURCE_POLICE_FORK /usr/share/fonts/truetype/fork-awesome/forkawesome-webfont.ttf CACHE FILEPATH
    "Icon font of a few other pictograms")
set(ORQ_LICENCE_POLICE_FORK /usr/share/doc/fonts-fork-awesome/copyright CACHE FILEPATH "Licence of that icon font")
foreach(paquet_police IN ITEMS "ORQ_SOURCE_POLICE_ICONES;fonts-font-awesome"
                               "ORQ_SOURCE_POLICE_MATERIAL;fonts-material-design-icons-iconfont"
                               "ORQ_SOURCE_POLICE_FORK;fonts-fork-awesome")
  list(GET paquet_police 0 variable_police)
  list(GET paquet_police 1 nom_paquet)
  if(NOT EXISTS ${${variable_police}})
    message(FATAL_ERROR "${${variable_police}} absent : scripts/dependances.sh installe ${nom_paquet}")
  endif()
endforeach()

set(ORQ_DOSSIER_POLICES ${CMAKE_BINARY_DIR}/polices)
set(ORQ_POLICE_ICONES ${ORQ_DOSSIER_POLICES}/VornFont.ttf)
set(ORQ_POLICE_ICONES_LICENCES ${ORQ_DOSSIER_POLICES}/LICENCES-POLICE-ICONES.txt)
add_custom_command(
  OUTPUT ${ORQ_POLICE_ICONES} ${ORQ_POLICE_ICONES_LICENCES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ORQ_DOSSIER_POLICES}
  COMMAND ${ORQ_PYTHON_DEBIAN} ${PROJECT_SOURCE_DIR}/scripts/construire-police-icones.py ${ORQ_SOURCE_POLICE_ICONES}
          ${PROJECT_SOURCE_DIR}/src/CommunProduits/Affichage/Themes/VornFontCodes.cpp ${ORQ_POLICE_ICONES}
          ${ORQ_LICENCE_POLICE_ICONES} ${ORQ_POLICE_ICONES_LICENCES}
          ${ORQ_SOURCE_POLICE_MATERIAL} ${ORQ_LICENCE_POLICE_MATERIAL} ${ORQ_SOURCE_POLICE_FORK} ${ORQ_LICENCE_POLICE_FORK}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/construire-police-icones.py ${ORQ_SOURCE_POLICE_ICONES}
          ${ORQ_SOURCE_POLICE_MATERIAL} ${ORQ_SOURCE_POLICE_FORK}
          ${PROJECT_SOURCE_DIR}/src/CommunProduits/Affichage/Themes/VornFontCodes.cpp
  COMMENT "Police d'icônes Vorn-Font"
  VERBATIM)
add_custom_target(PoliceIcones DEPENDS ${ORQ_POLICE_ICONES} ${ORQ_POLICE_ICONES_LICENCES})
qt_add_resources(OrqInterface policeIcones PREFIX /polices BASE ${ORQ_DOSSIER_POLICES}
                 FILES ${ORQ_POLICE_ICONES} ${ORQ_POLICE_ICONES_LICENCES})
add_dependencies(OrqInterface PoliceIcones)
