#include "ServeursAdministres/Sessions/GestionDonneesAnnexesSession.h"

#include "Communication/Authentification/InterfacesAuthentificationServeur.h"
#include "Communication/Sessions/SessionUtilisateur.h"
#include "Objets/DictionnaireExtensions.h"
#include "Texte/Traces/CustomJournal.h"


void TGestionDonneesAnnexesSession::EcrireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) {
  if (AAutorisations & AutorisationsSansSession) return;
  if (!FGestionSessions) FGestionSessions = TSingletonDictionnaireExtensions::Get<IGestionSessionsUtilisateurs>();
  const TGUID id = FGestionSessions->GetIdSessionCourante();
  if (id.EstVide()) throw Exception(GestionDonneesAnnexesSession_RS_UtilisateurInconnu.Texte());
  AFormateur->EcrireGUID(id);
}

IPtr<ITransactionBackendServices> TGestionDonneesAnnexesSession::LireDonneesAnnexes(IFormatter* AFormateur,
                                                                                   int32_t AAutorisations) {
  if (AAutorisations & AutorisationsSansSession) return nullptr;
  const TGUID id = AFormateur->LireGUID();
  if (id.EstVide()) throw Exception(GestionDonneesAnnexesSession_RS_UtilisateurInconnu.Texte());
  // A manager read without one in its context takes the registry's, as on writing: a served call never runs
  // without a sessions manager to make its session current.
  if (!FGestionSessions) FGestionSessions = TSingletonDictionnaireExtensions::Get<IGestionSessionsUtilisateurs>();
  return IPtr<ITransactionBackendServices>(CreerInterface<TTransactionBackendServicesIdSession>(
      FGestionSessions, id, FVerifierCompte && !(AAutorisations & AutorisationSansVerificationCompte)));
}

void TGestionDonneesAnnexesSession::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Deserialiser(formateur, format);
  FVerifierCompte = false;
  FGestionSessions = nullptr;
  IPtr<IInterface> gestion;
  if (const IPtr<IContexteSerialisation> contexte = formateur->GetContexte())
    if (contexte->TryGetInterface(NomGestionSessionsContexte, gestion))
      FGestionSessions = Supports<IGestionSessionsUtilisateurs>(gestion);
}

void TTransactionBackendServicesIdSession::Commencer(IInterface* AJournalInvocation) {
  FEtatSauve = FGestionSessions->GetEtatSessionCourante();
  const IPtr<ISessionUtilisateur> session = FGestionSessions->ActiverSession(FIdSession, true);
  if (FVerifierCompte) {
    // An account that the server no longer lets in refuses the call before it runs in its session.
    IPtr<IInterface> extension;
    if (session->GetExtensions().TryGetNonType(IGestionSecurisationCompteServeur::IID, extension))
      if (const auto securisation = Supports<IGestionSecurisationCompteServeur>(extension);
          securisation && !securisation->CompteAutorise()) {
        FGestionSessions->RestaurerEtatSessionCourante(FEtatSauve);
        throw Exception(GestionDonneesAnnexesSession_RS_UtilisateurInconnu.Texte());
      }
  }
  if (const auto journal = Supports<ICustomJournal>(AJournalInvocation))
    journal->Ecrire(GestionDonneesAnnexesSession_RS_InvocationPourSession.Texte() + FIdSession.EnChaine());
}

void TTransactionBackendServicesIdSession::Terminer(bool /*ASucces*/) {
  FGestionSessions->RestaurerEtatSessionCourante(FEtatSauve);
}

// Declared at each start: the declaration finds what the registry already holds, and a registry finalised with an
// earlier application object is filled again.
void DeclarerMetaInfoGestionDonneesAnnexesSession() { TGestionDonneesAnnexesSession::DeclarerMetaInfoClasse(); }
