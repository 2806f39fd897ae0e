#include "Texte/OptionsLibrairies.h"

ORQ_OPTIONS_PROGRAMME_DEFINITION(TypeOptionsLibrairies, OptionsLibrairies)
