#pragma once
// The update-service client of the console and of the elevated Windows-administration mode: before the program
// stops for an update, the user is asked, with a 20-second countdown that accepts; an in-place edit refuses at once,
// showing nothing. Calls to the service show the wait window of the remote calls.
//
// The console creates it only when it administers a remote server, on the shared "config.xcfg", starts it before
// its main loop and stops it after (CreerClientSvcMajConsole).

#include "ServeursAdministres/MisesAJour/ImplClientBasNiveauSvcMaj.h"

#include <QPointer>
#include <QWidget>

ORQ_TEXTE(ImplClientBasNiveauSvcMajGraphique_RS_EnSaisie, "Une saisie est en cours.")
ORQ_TEXTE(ImplClientBasNiveauSvcMajGraphique_RS_ArretPourMaj,
          "Le service de mise à jour demande l'arrêt de l'application pour installer une version plus récente. "
          "Cliquez sur \"Annuler\" si vous souhaitez annuler cette installation.")
ORQ_TEXTE(ImplClientBasNiveauSvcMajGraphique_RS_AnnulationUtilisateur, "L'installation a été annulée par l'utilisateur.")

// The countdown of the stop question.
inline constexpr int32_t DelaiConfirmationArretPourMajMs = 20000;

class TClientBasNiveauSvcMajGraphique : public TClientBasNiveauSvcMaj {
 public:
  TClientBasNiveauSvcMajGraphique(const IPtr<IInformationApplication>& AInformationApplication,
                                  const IPtr<IAttente>& AAttente,
                                  const IPtr<IPersistanceParametresApplicatif>& AStockageParametres,
                                  const IPtr<IConfigClientsHttp>& AConfigClientsHttp,
                                  const TypeParamClientSvcMaj& AParamDefaut,
                                  const IPtr<IParametresServicesNT>& AParametresServiceNT,
                                  const TReglagesClientSvcMaj& AReglages = TReglagesClientSvcMaj::DepuisEnvironnement());

  // The owner of the stop question: the application's main form.
  void SetFicheProprietaire(QWidget* AFiche) { FFicheProprietaire = AFiche; }

 protected:
  bool ArretPossible(bool AAvecConfirmation, QString& ARaisonRefus) override;

 private:
  QPointer<QWidget> FFicheProprietaire;
};

class TApplicationAdminServeur;

// The console's client when it administers remote servers (none otherwise): on the shared "config.xcfg", with the
// console's defaults, its main form as the question's owner, ending the console's main loop on the service's stop;
// started at once.
IPtr<IClientBasNiveauSvcMaj> DemarrerClientSvcMajConsole(TApplicationAdminServeur& AApplication);
// Stops it, when there is one.
void ArreterClientSvcMajConsole(IPtr<IClientBasNiveauSvcMaj>& AClient);
