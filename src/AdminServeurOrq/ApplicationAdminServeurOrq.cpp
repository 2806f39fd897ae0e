#include "AdminServeurOrq/ApplicationAdminServeurOrq.h"

#include "CommunProduits/Affichage/I_GestionSkin.h"
#include "Serialisation/OutilDuree.h"

void TApplicationAdminServeurOrq::Initialiser() {
  TApplicationAdminServeur::Initialiser();
  AjouterExtension(IOutilDuree::IID, IPtr<IInterface>(CreerInterface<TOutilDuree>()->CommeIInterface()));
  FOutilDureeEnregistre = true;
  EtapeInitialisation(QStringLiteral("IOutilDuree"));
}

void TApplicationAdminServeurOrq::Terminer() {
  if (FOutilDureeEnregistre) {
    FOutilDureeEnregistre = false;
    SupprimerExtension(IOutilDuree::IID);
  }
  TApplicationAdminServeur::Terminer();
}
