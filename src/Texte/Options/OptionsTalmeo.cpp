/*
 * Gives the program-wide OptionsTalmeo record declared by the header its definition.
 */
#include "Texte/Options/OptionsTalmeo.h"

ORQ_OPTIONS_PROGRAMME_DEFINITION(TypeOptionsTalmeo, OptionsTalmeo)
