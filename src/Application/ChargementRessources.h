#pragma once
// Resource loading through the language switch and the dictionary. The program routes its user texts
// (TRegistreTextesUtilisateur) through the translation dictionary: the first text looked up on the main thread
// builds the dictionary, which asks for the program's resource module; that lookup runs the language switch
// (language file, start-up language, update or version check) and attaches the module. From then on every text
// is answered in the best of the calling thread's preferred languages, French when none has a translation.
//
// Without a dictionary (a text asked by another thread before it exists, one asked while it is built, or any
// after its creation failed) texts are their French originals. The start-up check that RouterTextesUtilisateur
// adds to the deferred initialisations then stops the application.

#include "Application/ModuleRessources.h"
#include "Plateforme/TextesUtilisateur.h"

ORQ_TEXTE(ChargementRessources_RS_ModuleInutilisable_S,
          "Le module de ressources « %s » est absent, illisible, abîmé ou d'une autre version que le programme")

// The resource module of the program's module of that full file name: runs the language switch's loading (once
// per process, through ModuleRessourcesProgramme) and answers the attached module; none for any failure, or for
// a module that is not the program (its own French texts then stay).
const TModuleRessourcesCharge* ChargerModuleRessourcesProcessus(const QString& ANomModule);
// The text in force for a user text: True and the dictionary's translation, or False (no dictionary, or a text
// it does not list) to keep the French original.
bool ChargerChaineRessource(const TTexteUtilisateur& ATexte, QString& ATraduction);

// Routes every user text through the dictionary and adds the start-up check to the deferred initialisations.
void RouterTextesUtilisateur();
// Stops the routing (tests).
void ArreterRoutageTextesUtilisateur();
