#include "ServeursAdministres/ServeursAffichesModele.h"

#include "CommunProduits/Affichage/GroupesOngletsAffichages.h"

TCollectionAffichage* TGestionServeurAdministreProduit::CreerCollectionAffichage() { return new TCollectionAffichage(); }

namespace {

class TRelaisServeursAffiches : public TObjetInterfacable, public IAbonneGestionServeurAdministre {
  ORQ_INTERFACES(TRelaisServeursAffiches, TObjetInterfacable, IAbonneGestionServeurAdministre)

 public:
  explicit TRelaisServeursAffiches(TServeursAffichesModele* AListe)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FListe(AListe) {}
  void SurSignalement(TGestionServeurAdministre*) override {}
  void SurChangementEtat(TGestionServeurAdministre*) override { FListe->Notifier(); }
  void SurModificationLibelles(TGestionServeurAdministre*) override { FListe->Notifier(); }

 private:
  TServeursAffichesModele* FListe;
};

}  // namespace

TServeursAffichesModele::TServeursAffichesModele()
    : TObjetInterfacable(TLiberation::AuDernierRelease), FRelais(CreerInterface<TRelaisServeursAffiches>(this)) {}

TServeursAffichesModele::~TServeursAffichesModele() {
  FSurChangement = nullptr;
  for (const auto& serveur : FServeurs) serveur->Desabonner(FRelais);
  FServeurs.clear();
}

void TServeursAffichesModele::Ajouter(std::unique_ptr<TGestionServeurAdministre> AServeur) {
  AServeur->Abonner(FRelais);
  FServeurs.push_back(std::move(AServeur));
  Notifier();
}

QList<TypeServeurAffiche> TServeursAffichesModele::Serveurs() {
  QList<TypeServeurAffiche> serveurs;
  for (const auto& serveur : FServeurs) {
    QString image, libelle;
    serveur->GetLibelleEtat(image, libelle);
    serveurs << TypeServeurAffiche{serveur->Nom(), libelle};
  }
  return serveurs;
}
