#include "AdminServeurOrq/ApplicationAdminServeurOrq.h"

#include "CommunProduits/Affichage/I_GestionSkin.h"
#include "Console/LanceurConfigAdminWindows.h"
#include "Serialisation/OutilDuree.h"

void TApplicationAdminServeurOrq::Initialiser() {
  TApplicationAdminServeur::Initialiser();
  AjouterExtension(IOutilDuree::IID, IPtr<IInterface>(CreerInterface<TOutilDuree>()->CommeIInterface()));
  FOutilDureeEnregistre = true;
  EtapeInitialisation(QStringLiteral("IOutilDuree"));
  // The Configuration menu's Windows administration and every service action go through it.
  AjouterExtension(ILanceurConfigAdminWindows::IID,
                   IPtr<IInterface>(CreerInterface<TLanceurConfigAdminWindows>()->CommeIInterface()));
  FLanceurEnregistre = true;
}

bool TApplicationAdminServeurOrq::LancerConfigAdminWindows(const TypeParamConfigAdminWindows& AParametres) {
  LanceurConfigAdminWindows()->LancerConfigAdminWindows(nullptr, AParametres);
  return true;
}

void TApplicationAdminServeurOrq::Terminer() {
  if (FLanceurEnregistre) {
    FLanceurEnregistre = false;
    SupprimerExtension(ILanceurConfigAdminWindows::IID);
  }
  if (FOutilDureeEnregistre) {
    FOutilDureeEnregistre = false;
    SupprimerExtension(IOutilDuree::IID);
  }
  TApplicationAdminServeur::Terminer();
}
