/*
 * Defines the program-wide record of product options that its header declares.
 */
#include "Texte/Options/OptionsBravik.h"

ORQ_OPTIONS_PROGRAMME_DEFINITION(TypeOptionsBravik, OptionsBravik)
