#pragma once
// The least the main window and its server bar need of the set of administered servers: its servers in its
// order, the entity it holds apart from its list (the list of remote servers; none yet), its subscribers told of
// each added or removed server and of each change of the active entity, and the add-server command. The console
// reads it from the set of administered servers (GestionServeursAdministresEnsemble.h), in each of its modes; a
// console without its application's identity, from an empty display model.

#include "ServeursAdministres/GestionServeurAdministre.h"
#include "ServeursAdministres/ServeursAffiches.h"

#include <QList>
#include <QSet>

struct IAbonneGestionServeursAdministres : IInterface {
  ORQ_INTERFACE(IAbonneGestionServeursAdministres, IInterface, "{B54BB71D-42B0-4B0D-90BD-9377D5E05AC5}")
  virtual void SurAjoutServeur(TGestionServeurAdministre* AGestion) = 0;
  virtual void SurSuppressionServeur(TGestionServeurAdministre* AGestion) = 0;
  // ADeverrouiller: the new entity is asked to unlock.
  virtual void SurChangementServeurActif(TEntiteAdministrable* AAncienneGestion, TEntiteAdministrable* ANouvelleGestion,
                                         bool ADeverrouiller) = 0;
};

struct IGestionServeursAdministres : IInterface {
  ORQ_INTERFACE(IGestionServeursAdministres, IInterface, "{0E4C1D7A-8B52-4F36-A9E1-5C3D7B2F8A61}")
  virtual void Abonner(const IPtr<IAbonneGestionServeursAdministres>& AAbonne) = 0;
  virtual void Desabonner(const IPtr<IAbonneGestionServeursAdministres>& AAbonne) = 0;
  // Tells every subscriber, on a copy of the list (a subscriber may leave meanwhile).
  virtual void NotifierChangementServeurActif(TEntiteAdministrable* AAncienne, TEntiteAdministrable* ANouvelle,
                                              bool ADeverrouiller) = 0;
  virtual QList<TGestionServeurAdministre*> Serveurs() = 0;
  // Ignoring case, with the user's locale; none when absent.
  virtual TGestionServeurAdministre* ServeurDeCle(const QString& ACle) = 0;
  virtual TEntiteAdministrable* EntiteAPart() = 0;
  virtual bool PeutAjouterServeur() = 0;
  virtual void AjouterServeurLocal() = 0;
  virtual QString TitreMenuAjoutServeur() = 0;
  // AConfirmer: the user confirms first.
  virtual void SupprimerServeur(TGestionServeurAdministre* AServeur, bool AConfirmer) = 0;
};

// The subscribers and the lookups shared by every implementation.
class TGestionServeursAdministresBase : public TObjetInterfacable, public IGestionServeursAdministres {
  ORQ_INTERFACES(TGestionServeursAdministresBase, TObjetInterfacable, IGestionServeursAdministres)

 public:
  TGestionServeursAdministresBase() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void Abonner(const IPtr<IAbonneGestionServeursAdministres>& AAbonne) override;
  void Desabonner(const IPtr<IAbonneGestionServeursAdministres>& AAbonne) override;
  void NotifierChangementServeurActif(TEntiteAdministrable* AAncienne, TEntiteAdministrable* ANouvelle,
                                      bool ADeverrouiller) override;
  TGestionServeurAdministre* ServeurDeCle(const QString& ACle) override;
  TEntiteAdministrable* EntiteAPart() override { return nullptr; }
  bool PeutAjouterServeur() override { return false; }
  void AjouterServeurLocal() override {}
  QString TitreMenuAjoutServeur() override { return {}; }
  void SupprimerServeur(TGestionServeurAdministre*, bool) override {}

 protected:
  void NotifierAjout(TGestionServeurAdministre* AServeur);
  void NotifierSuppression(TGestionServeurAdministre* AServeur);

 private:
  QList<IPtr<IAbonneGestionServeursAdministres>> FAbonnes;
};

// Over the servers' display model: its servers, and each added server told to the subscribers when the model
// signals a change (the model never removes one).
class TGestionServeursAdministresAffiches : public TGestionServeursAdministresBase {
  ORQ_CLASSE(TGestionServeursAdministresAffiches, TGestionServeursAdministresBase)

 public:
  explicit TGestionServeursAdministresAffiches(const IPtr<IServeursAffiches>& AServeurs);
  ~TGestionServeursAdministresAffiches() override;
  QList<TGestionServeurAdministre*> Serveurs() override;

 private:
  void SurChangement();

  IPtr<IServeursAffiches> FServeursAffiches;
  QList<TGestionServeurAdministre*> FConnus;
};
