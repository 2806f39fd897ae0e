#include "Texte/OptionsBravik.h"

ORQ_OPTIONS_PROGRAMME_DEFINITION(TypeOptionsBravik, OptionsBravik)
