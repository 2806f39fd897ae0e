/*
 * Defines the program-wide record of console switches that its header declares.
 */
#include "Texte/Options/OptionsAdminServeur.h"

ORQ_OPTIONS_PROGRAMME_DEFINITION(TypeOptionsAdminServeur, OptionsAdminServeur)
