# The icon font of the console ("Vorn-Font"), built from the openly licensed icon font of the Debian package
# fonts-font-awesome with python3-fonttools (scripts/dependances.sh installs both), then compiled into the
# OrqInterface library as the Qt resource ":/polices/VornFont.ttf", its licences beside it.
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
if(NOT EXISTS ${ORQ_SOURCE_POLICE_ICONES})
  message(FATAL_ERROR "${ORQ_SOURCE_POLICE_ICONES} absent : scripts/dependances.sh installe fonts-font-awesome")
endif()

set(ORQ_DOSSIER_POLICES ${CMAKE_BINARY_DIR}/polices)
set(ORQ_POLICE_ICONES ${ORQ_DOSSIER_POLICES}/VornFont.ttf)
set(ORQ_POLICE_ICONES_LICENCES ${ORQ_DOSSIER_POLICES}/LICENCES-POLICE-ICONES.txt)
add_custom_command(
  OUTPUT ${ORQ_POLICE_ICONES} ${ORQ_POLICE_ICONES_LICENCES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ORQ_DOSSIER_POLICES}
  COMMAND ${ORQ_PYTHON_DEBIAN} ${PROJECT_SOURCE_DIR}/scripts/construire-police-icones.py ${ORQ_SOURCE_POLICE_ICONES}
          ${PROJECT_SOURCE_DIR}/src/CommunProduits/Affichage/VornFontCodes.cpp ${ORQ_POLICE_ICONES}
          ${ORQ_LICENCE_POLICE_ICONES} ${ORQ_POLICE_ICONES_LICENCES}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/construire-police-icones.py ${ORQ_SOURCE_POLICE_ICONES}
          ${PROJECT_SOURCE_DIR}/src/CommunProduits/Affichage/VornFontCodes.cpp
  COMMENT "Police d'icônes Vorn-Font"
  VERBATIM)
add_custom_target(PoliceIcones DEPENDS ${ORQ_POLICE_ICONES} ${ORQ_POLICE_ICONES_LICENCES})
qt_add_resources(OrqInterface policeIcones PREFIX /polices BASE ${ORQ_DOSSIER_POLICES}
                 FILES ${ORQ_POLICE_ICONES} ${ORQ_POLICE_ICONES_LICENCES})
add_dependencies(OrqInterface PoliceIcones)
