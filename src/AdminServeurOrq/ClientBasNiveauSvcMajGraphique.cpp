/*
 * Puts the user between the update service's stop request and the end of the program, and manages
 * the console's client. ArretPossible passes through three gates: no edit in progress, no
 * cancellation by the user, then the base class's own check. DemarrerClientSvcMajConsole builds,
 * registers and starts the client; ArreterClientSvcMajConsole undoes this in reverse and accepts
 * the null pointer that a console without remote servers receives.
 */
#include "AdminServeurOrq/ClientBasNiveauSvcMajGraphique.h"

#include "Application/Parametres/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"
#include "Console/ApplicationAdminServeur.h"
#include "Console/FormePrincipaleAdminServeur.h"
#include "Communication/Interlocuteurs/PatienceInterlocuteur.h"
#include "Console/Pages/FrameConfigMaj.h"
#include "Dialogues/Messages/QzMessagesNCheckBox.h"

TClientBasNiveauSvcMajGraphique::TClientBasNiveauSvcMajGraphique(
    const IPtr<IInformationApplication>& AInformationApplication, const IPtr<IAttente>& AAttente,
    const IPtr<IPersistanceParametresApplicatif>& AStockageParametres, const IPtr<IConfigClientsHttp>& AConfigClientsHttp,
    const TypeParamClientSvcMaj& AParamDefaut, const IPtr<IParametresServicesNT>& AParametresServiceNT,
    const TReglagesClientSvcMaj& AReglages)
    : TClientBasNiveauSvcMaj(AInformationApplication, AAttente, AStockageParametres, AConfigClientsHttp, AParamDefaut,
                             IPtr<IGestionAttenteMaxInterlocuteur>(CreerInterface<TPatienceInterlocuteur>(true).get()),
                             AParametresServiceNT, AReglages) {}

bool TClientBasNiveauSvcMajGraphique::ArretPossible(bool AAvecConfirmation, QString& ARaisonRefus) {
  if (TSingletonGestionSaisies::EstEnSaisie()) {
    ARaisonRefus = ImplClientBasNiveauSvcMajGraphique_RS_EnSaisie.Texte();
    return false;
  }
  if (AAvecConfirmation) {
    // Shown at once, not queued behind other pending boxes; the countdown's end accepts, as OK does.
    QPointer<TQzConfirmationNCheckBoxAvecDelai> boite =
        new TQzConfirmationNCheckBoxAvecDelai(FFicheProprietaire.data(), TQzBDBoutons{TQzBDBouton::QzBOK, TQzBDBouton::QzBCancel});
    boite->setObjectName(QStringLiteral("ConfirmationArretPourMaj"));
    boite->SetTexteMessage(ImplClientBasNiveauSvcMajGraphique_RS_ArretPourMaj.Texte());
    boite->SetDelai(DelaiConfirmationArretPourMajMs);
    boite->ShowModal();
    // Only Cancel refuses. The QPointer becomes null if the box is destroyed with its owner while
    // it is shown: the button is then not read, the delete does nothing and the stop counts as
    // accepted.
    const bool annule = boite && boite->BoutonPresse() == TQzBDBouton::QzBCancel;
    delete boite.data();
    if (annule) {
      ARaisonRefus = ImplClientBasNiveauSvcMajGraphique_RS_AnnulationUtilisateur.Texte();
      return false;
    }
  }
  // The base class decides last, so the user's agreement alone is not enough.
  return TClientBasNiveauSvcMaj::ArretPossible(AAvecConfirmation, ARaisonRefus);
}

IPtr<IClientBasNiveauSvcMaj> DemarrerClientSvcMajConsole(TApplicationAdminServeur& AApplication) {
  if (!AApplication.ADistance()) return nullptr;
  const auto liste = AApplication.GetExtension<IListePersistanceParametresApplicatif>(true);
  // Reuses the store already listed by the application; without a list, the client receives a null
  // one.
  const auto config = liste ? liste->GetPersistance(NDS_AppliVersionnee) : nullptr;
  const auto client = CreerInterface<TClientBasNiveauSvcMajGraphique>(
      AApplication.GetInformationApplication(true), AApplication.GetAttente(true), config,
      IPtr<IConfigClientsHttp>(AApplication.GetExtension<ISessionsClientsHttp>(true).get()), TypeParamClientSvcMaj(),
      nullptr);
  client->SetFicheProprietaire(AApplication.FormePrincipale());
  // The callbacks hold the application by reference, so it must outlive the client and its
  // registration.
  client->SetTerminaisonApplication([&AApplication] { AApplication.Terminate(); });
  // The update dialogues, the settings frame and the journal take the client from the registry.
  EnregistrerClientSvcMajConsole(IPtr<IClientBasNiveauSvcMaj>(client.get()), [&AApplication] { AApplication.Terminate(); });
  // Started last, once the owner, the end callback and the registration are in place.
  client->Demarrer();
  return IPtr<IClientBasNiveauSvcMaj>(client.get());
}

void ArreterClientSvcMajConsole(IPtr<IClientBasNiveauSvcMaj>& AClient) {
  // The caller's pointer is emptied first, so a second call does nothing, while the local
  // reference keeps the client alive until Arreter returns.
  if (const IPtr<IClientBasNiveauSvcMaj> client = std::exchange(AClient, nullptr)) {
    RetirerClientSvcMajConsole();
    client->Arreter();
  }
}
