/*
 * Gives the program-wide OptionsServeurBravik record declared by the header its definition.
 */
#include "Texte/Options/OptionsServeurBravik.h"

ORQ_OPTIONS_PROGRAMME_DEFINITION(TypeOptionsServeurBravik, OptionsServeurBravik)
