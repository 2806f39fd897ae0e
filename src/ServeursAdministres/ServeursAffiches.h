#pragma once
// The least the console's window reads of the administered servers: each server's name and state text, and a
// notification when they change, over servers it is given (the console's own servers are the set's).

#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QList>
#include <QString>
#include <functional>

ORQ_TEXTE(ServeursAffiches_RS_NonConnecte, "Non connecté")

struct TypeServeurAffiche {
  QString Nom;
  QString Etat;
  bool operator==(const TypeServeurAffiche&) const = default;
};

struct IServeursAffiches : IInterface {
  ORQ_INTERFACE(IServeursAffiches, IInterface, "{6C0B2E71-4D8A-4F3B-9E51-2A7D3C9F1B84}")
  virtual QList<TypeServeurAffiche> Serveurs() = 0;
  // Called on the main thread after each change; none stops the notifications.
  virtual void SetSurChangement(std::function<void()> surChangement) = 0;
};

// A fixed list: the remote server of the command line, or none.
class TServeursAffichesFixes : public TObjetInterfacable, public IServeursAffiches {
  ORQ_INTERFACES(TServeursAffichesFixes, TObjetInterfacable, IServeursAffiches)

 public:
  explicit TServeursAffichesFixes(QList<TypeServeurAffiche> serveurs = {})
      : TObjetInterfacable(TLiberation::AuDernierRelease), FServeurs(std::move(serveurs)) {}
  QList<TypeServeurAffiche> Serveurs() override { return FServeurs; }
  void SetSurChangement(std::function<void()> surChangement) override { FSurChangement = std::move(surChangement); }
  void Remplacer(QList<TypeServeurAffiche> serveurs) {
    FServeurs = std::move(serveurs);
    if (FSurChangement) FSurChangement();
  }

 private:
  QList<TypeServeurAffiche> FServeurs;
  std::function<void()> FSurChangement;
};
