#pragma once
// The wrappers of the program's option records: one bound to each program-wide record (its override file is
// read at start-up), and for the records that a server also keeps, the console-side copy ("AS") that holds a
// server's options while the console edits them.

#include "Application/Parametres/OptionsWrapper.h"
#include "Texte/Options/OptionsAdminServeur.h"
#include "Texte/Options/OptionsBravik.h"
#include "Texte/Options/OptionsCommunProduits.h"
#include "Texte/Options/OptionsCommunProduitsFichiersInternet.h"
#include "Texte/Options/OptionsLibrairies.h"
#include "Texte/Options/OptionsServeurBravik.h"
#include "Texte/Options/OptionsTalmeo.h"

ORQ_OPTIONS_WRAPPER(TOptionsWrapperLibrairies, TypeOptionsLibrairies, PublicationOptionsLibrairies)
ORQ_OPTIONS_WRAPPER_AS(TOptionsWrapperLibrairiesAS, TypeOptionsLibrairies)

ORQ_OPTIONS_WRAPPER(TOptionsWrapperAdminServeur, TypeOptionsAdminServeur, PublicationOptionsAdminServeur)

ORQ_OPTIONS_WRAPPER(TOptionsWrapperCommunProduitsFichiersInternet, TypeOptionsCommunProduitsFichiersInternet,
                    PublicationOptionsCommunProduitsFichiersInternet)
ORQ_OPTIONS_WRAPPER_AS(TOptionsWrapperCommunProduitsFichiersInternetAS, TypeOptionsCommunProduitsFichiersInternet)

ORQ_OPTIONS_WRAPPER(TOptionsWrapperServeurBravik, TypeOptionsServeurBravik, PublicationOptionsServeurBravik)
ORQ_OPTIONS_WRAPPER_AS(TOptionsWrapperServeurBravikAS, TypeOptionsServeurBravik)

ORQ_OPTIONS_WRAPPER(TOptionsWrapperCommunProduits, TypeOptionsCommunProduits, PublicationOptionsCommunProduits)
ORQ_OPTIONS_WRAPPER_AS(TOptionsWrapperCommunProduitsAS, TypeOptionsCommunProduits)

ORQ_OPTIONS_WRAPPER(TOptionsWrapperBravik, TypeOptionsBravik, PublicationOptionsBravik)
ORQ_OPTIONS_WRAPPER_AS(TOptionsWrapperBravikAS, TypeOptionsBravik)

ORQ_OPTIONS_WRAPPER(TOptionsWrapperORQ, TypeOptionsTalmeo, PublicationOptionsTalmeo)
ORQ_OPTIONS_WRAPPER_AS(TOptionsWrapperORQAS, TypeOptionsTalmeo)

// Registers the wrapper of every program-wide record for the start-up reading of override files, in the order of
// the shared layers first, the products last.
void EnregistrerClassesOptionsProgramme();
