/*
 * Carries the refusals of a server start or stop across a call and deals with them on the
 * receiving side. Each Serialiser and Deserialiser pair handles the parent's fields first, then
 * its own, in one fixed order that both must share. GererErreur then shows or asks, and its result
 * says whether to repeat the call; before returning true, an override switches off in the context
 * the check that caused the refusal. Reading a refusal back relies on its class having been
 * declared by the last function.
 */
#include "ServeursAdministres/ErreursActivationDesactivationServeur.h"

#include "Dialogues/Messages/MessageSimple.h"
#include "Reseau/Systeme/ServiceNTTalmeo.h"


// After the parent's fields come the title, then the flag; fields of derived classes follow these.
void EErreurActivationDesactivationServeur::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireChaine(FTitre);
  AFormateur->EcrireBooleen(FRecuperable);
}

void EErreurActivationDesactivationServeur::Deserialiser(IFormatter* AFormateur,
                                                         TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Deserialiser(AFormateur, AFormat);
  FTitre = AFormateur->LireChaine();
  // The value read replaces the one set by the constructor, so the sender decides whether the
  // refusal is recoverable.
  FRecuperable = AFormateur->LireBooleen();
}

void EErreurActivationDesactivationServeur::AfficherMessageDErreur() const {
  // A service has nobody to answer: the box closes by itself.
  if (TSingletonServiceNTTalmeo::EstLance())
    MessageSimpleAvecDelai(Message(), FTitre, DelaiMessageErreurService, TypeGenreMessageSimple::gmsAlerte,
                           {TypeBoutonMessageSimple::bmsOK}, true, 0, {});
  else
    MessageAlerteAvecTitre(Message(), FTitre);
}

// Never asks for another call and leaves the page alone. A recoverable refusal passes here in
// silence, so a class that sets FRecuperable has to override this to tell the user anything.
bool EErreurActivationServeur::GererErreur(TypeContextePublication&, QString&) {
  if (!FRecuperable) AfficherMessageDErreur();
  return false;
}

// The same rule for stopping: a client in exclusive mode, for instance, gets its message shown and
// the stop is not tried again.
bool EErreurDesactivationServeur::GererErreur(TypeContexteDepublication&, QString&) {
  if (!FRecuperable) AfficherMessageDErreur();
  return false;
}

void EErreurMiseEnServiceEmplacementBaseInaproprie::Serialiser(IFormatter* AFormateur,
                                                               TypeClasseFormatSerialisation AFormat) {
  EErreurRecuperableActivationServeur::Serialiser(AFormateur, AFormat);
  // On the wire these two come after the title and the recoverable flag written by the parent.
  AFormateur->EcrireChaine(FNomBase);
  AFormateur->EcrireBooleen(FDisqueReseau);
}

void EErreurMiseEnServiceEmplacementBaseInaproprie::Deserialiser(IFormatter* AFormateur,
                                                                 TypeClasseFormatSerialisation AFormat) {
  EErreurRecuperableActivationServeur::Deserialiser(AFormateur, AFormat);
  FNomBase = AFormateur->LireChaine();
  FDisqueReseau = AFormateur->LireBooleen();
}

bool EErreurMiseEnServiceEmplacementBaseInaproprie::GererErreur(TypeContextePublication& AContexte, QString&) {
  // Called directly because this class is recoverable, and the inherited GererErreur would show
  // nothing.
  AfficherMessageDErreur();
  // Without this the repeated call would run the same check and could come back with the same
  // refusal.
  AContexte.VerifierEmplacementBase = false;
  return true;
}

bool EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage::GererErreur(TypeContextePublication& AContexte,
                                                                           QString& AIDAffichage) {
  // The parent shows the message, as the flag is false by default, and returns false: the settings
  // have to be corrected before a new attempt. The page is set afterwards, and the two read-only
  // folder refusals inherit it.
  const bool resultat = EErreurNonRecuperableActivationServeur::GererErreur(AContexte, AIDAffichage);
  AIDAffichage = QString::fromLatin1(IDAffichageSauvegardeEtArchivage);
  return resultat;
}

bool EErreurMiseEnServiceParametresDelegationsIncorrects::GererErreur(TypeContextePublication& AContexte,
                                                                      QString& AIDAffichage) {
  // Same course as for the backup settings, with the delegation page instead.
  const bool resultat = EErreurNonRecuperableActivationServeur::GererErreur(AContexte, AIDAffichage);
  AIDAffichage = QString::fromLatin1(IDAffichageDeleguerAuthentification);
  return resultat;
}

void EErreurArretMiseEnServiceClientsConnectes::Serialiser(IFormatter* AFormateur,
                                                           TypeClasseFormatSerialisation AFormat) {
  EErreurRecuperableDesactivationServeur::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireChaine(FNomServeurDonnees);
  // The order of this list is the order on the wire: 3 heavy clients, 0 HTTP servers, 1 web
  // service, 0 relays and 2 servers travel as 3, 0, 1, 0, 2. Deserialiser lists the same fields in
  // the same order, so a change in one needs the same change in the other.
  for (const int32_t n : {FDecompteSessions.NbClientsLourd, FDecompteSessions.NbServeursHttp,
                          FDecompteSessions.NbServicesWeb, FDecompteSessions.NbRelais, FDecompteSessions.NbServeurs})
    AFormateur->EcrireLongInt(n);
}

void EErreurArretMiseEnServiceClientsConnectes::Deserialiser(IFormatter* AFormateur,
                                                             TypeClasseFormatSerialisation AFormat) {
  EErreurRecuperableDesactivationServeur::Deserialiser(AFormateur, AFormat);
  FNomServeurDonnees = AFormateur->LireChaine();
  // Reset first, so that a count that does not travel keeps nothing from an earlier content of the
  // object.
  FDecompteSessions = {};
  // Pointers, so that the loop writes into the fields themselves and not into copies.
  for (int32_t* n : {&FDecompteSessions.NbClientsLourd, &FDecompteSessions.NbServeursHttp,
                     &FDecompteSessions.NbServicesWeb, &FDecompteSessions.NbRelais, &FDecompteSessions.NbServeurs})
    *n = AFormateur->LireLongInt();
}

bool EErreurArretMiseEnServiceClientsConnectes::GererErreur(TypeContexteDepublication& AContexte, QString&) {
  // Without a message service the answer is No: no client is dropped unasked.
  if (MessageConfirmation(ConstruireMessage(), ConstruireTitre()) != mrYes) return false;
  // Reached only after a Yes. Any other answer leaves the context untouched and returns false, so
  // the server stays in service.
  AContexte.VerifierClients = false;
  return true;
}

// Declared at each start: a declaration finds what the registry holds, and a registry finalised with an earlier
// application object is filled again.
void DeclarerMetaInfoErreursActivationDesactivationServeur() {
  // Only the final classes are listed, not the intermediate parents. A new refusal that has to
  // travel needs its own line here.
  EErreurMiseEnServiceEmplacementBaseInaproprie::DeclarerMetaInfoClasse();
  EErreurMiseEnServiceEmplacementSauvegardeEnLectureSeule::DeclarerMetaInfoClasse();
  EErreurMiseEnServiceEmplacementArchivageEnLectureSeule::DeclarerMetaInfoClasse();
  EErreurMiseEnServiceBaseNonChargee::DeclarerMetaInfoClasse();
  EErreurMiseEnServiceFichierInaccessible::DeclarerMetaInfoClasse();
  EErreurMiseEnServiceBaseNonSauvee::DeclarerMetaInfoClasse();
  EErreurMiseEnServiceFichiersBaseInvalides::DeclarerMetaInfoClasse();
  EErreurMiseEnServiceFormatFichierInconnu::DeclarerMetaInfoClasse();
  EErreurMiseEnServiceArchiveOuverte::DeclarerMetaInfoClasse();
  EErreurMiseEnServiceServiceNTPresent::DeclarerMetaInfoClasse();
  EErreurMiseEnServiceServeurDonneesSansNomPublie::DeclarerMetaInfoClasse();
  EErreurMiseEnServiceParametresSecuriteIncorrects::DeclarerMetaInfoClasse();
  EErreurMiseEnServiceParametresDelegationsIncorrects::DeclarerMetaInfoClasse();
  EErreurArretMiseEnServiceClientEnModeExclusif::DeclarerMetaInfoClasse();
  EErreurArretMiseEnServiceClientsConnectes::DeclarerMetaInfoClasse();
}
