#pragma once
// Opening, on a family server, a base that the file-search form found: a compacted or secured archive is restored,
// any other file opened as the server's base, once the form and any input in progress are finished with.

#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Interface.h"
#include "ServeursAdministres/TraitementsDiffereServeur.h"

#include <QString>

class TGestionServeurAdministreSignale;

// What the file-search form does with the file the user picks.
struct IActionFichierTrouve : IInterface {
  ORQ_INTERFACE(IActionFichierTrouve, IInterface, "{597BA75D-6756-4EDE-88BA-6682AE257F9D}")
  virtual bool TraiterFichierTrouve(const QString& AFichier) = 0;
};

class TGestionOuvertureFichierTrouveAdminServeur : public TObjetInterfacable, public IActionFichierTrouve {
  ORQ_INTERFACES(TGestionOuvertureFichierTrouveAdminServeur, TObjetInterfacable, IActionFichierTrouve)

 public:
  explicit TGestionOuvertureFichierTrouveAdminServeur(TGestionServeurAdministreSignale* AServeur)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FServeur(AServeur) {}
  // Queues the opening on the console's deferred treatments (never inside the form's event) and answers true.
  bool TraiterFichierTrouve(const QString& AFichier) override;

 private:
  TGestionServeurAdministreSignale* FServeur;
};

// Waits until input is left and the secondary windows are closed; forgotten with its server.
class TTraitementOuvertureBase : public TTraitementDiffereAbonneEntiteAdministrable {
  ORQ_CLASSE(TTraitementOuvertureBase, TTraitementDiffereAbonneEntiteAdministrable)

 public:
  TTraitementOuvertureBase(TGestionServeurAdministreSignale* AServeur, const QString& AFichier);
  uint8_t PeutEtreExecute(bool terminaison) override;
  // Opening and restoring report their own errors.
  bool Executer() override;
  const QString& Fichier() const { return FFichier; }

 private:
  QString FFichier;
};
