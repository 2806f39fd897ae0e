/*
 * Gives the program-wide OptionsLibrairies record declared by the header its definition.
 */
#include "Texte/Options/OptionsLibrairies.h"

ORQ_OPTIONS_PROGRAMME_DEFINITION(TypeOptionsLibrairies, OptionsLibrairies)
