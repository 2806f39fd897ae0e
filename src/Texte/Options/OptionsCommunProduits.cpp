#include "Texte/OptionsCommunProduits.h"

ORQ_OPTIONS_PROGRAMME_DEFINITION(TypeOptionsCommunProduits, OptionsCommunProduits)
