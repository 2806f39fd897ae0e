/*
 * Defines the program-wide record of shared options that its header declares.
 */
#include "Texte/Options/OptionsCommunProduits.h"

ORQ_OPTIONS_PROGRAMME_DEFINITION(TypeOptionsCommunProduits, OptionsCommunProduits)
