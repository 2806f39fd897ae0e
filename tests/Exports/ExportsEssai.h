#pragma once
// What the export tests share: the console's server connected to a test server of this process that serves the
// automatic-task settings over a scripted state, and the settings object over it.

#include "Exports/ExportOrqVersENT.h"
#include "LoginEssai.h"
#include "ServeurEssai/ServiceParametresTacheAutoEssai.h"
#include "ServeurEssai/ServicesFichierBaseEssai.h"

#include <memory>

namespace exports_essai {

// Two establishments, the first the principal one.
inline serveur_essai::TEtatParametresTacheAutoEssai EtatDeuxEtablissements() {
  serveur_essai::TEtatParametresTacheAutoEssai etat;
  etat.Etablissements << serveur_essai::TEtablissementTacheAutoEssai{1, QStringLiteral("Collège Jean Moulin (0000000A)"),
                                                                       {}, {}, {}}
                      << serveur_essai::TEtablissementTacheAutoEssai{2, QStringLiteral("Lycée Victor Hugo (0000000B)"),
                                                                       {}, {}, {}};
  return etat;
}

struct TConsoleExportsEssai {
  serveur_essai::TEtatParametresTacheAutoEssai Etat = EtatDeuxEtablissements();
  // The server asks for a login, as a real one.
  serveur_essai::TEtatLoginServeurEssai Login = serveur_essai::EtatLoginParDefautEssai();
  std::unique_ptr<login_essai::TConsoleLoginEssai> Console;

  // The server's disk, served with its file services when asked (AAvecDisque).
  serveur_essai::TEtatFichierBaseEssai Disque;

  // AEstLocal: the server runs on this machine (its folders are chosen locally).
  explicit TConsoleExportsEssai(bool ATcp = true, bool AEstLocal = false, bool AAvecDisque = false) {
    Console = std::make_unique<login_essai::TConsoleLoginEssai>(
        &Login, ATcp, AEstLocal, 0, false, [this, AAvecDisque](serveur_essai::TServeurOrqEssai& AServeur) {
          serveur_essai::ServirParametresTacheAutoEssai(AServeur, &Etat);
          if (AAvecDisque) serveur_essai::ServirFichierBaseEssai(AServeur, &Disque);
        });
  }
  // Connected and logged in.
  bool Connecter() {
    return login_essai::ConnecterEtDeverrouillerEssai(*Console, QString::fromLatin1(serveur_essai::LoginParDefautEssai),
                                                      QString::fromLatin1(serveur_essai::MotDePasseParDefautEssai));
  }
  TGestionServeurAdministre* Serveur() const { return Console->Serveur.get(); }
  IPtr<IExportOrqVersENT_Bvk> Infos(TypeExportGenre AGenre = TypeExportGenre::ExportENT) const {
    return IPtr<IExportOrqVersENT_Bvk>(CreerInterface<TInfosExportOrqVersENTAS>(Serveur(), AGenre).get());
  }
};

}  // namespace exports_essai
