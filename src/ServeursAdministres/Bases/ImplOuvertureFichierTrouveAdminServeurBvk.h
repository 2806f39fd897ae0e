#pragma once
// Opening, on a family server, a base that the file-search form found: a compacted or secured archive is restored,
// any other file opened as the server's base, once the form and any input in progress are finished with. The
// secondary windows are closed first, never the window given to keep (the console's main window: closed, it would
// end the console).

#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Interface.h"
#include "ServeursAdministres/TraitementsDiffereServeur.h"

#include <QObject>
#include <QPointer>
#include <QString>

class TGestionServeurAdministreSignale;

// What the file-search form does with the file the user picks.
struct IActionFichierTrouve : IInterface {
  ORQ_INTERFACE(IActionFichierTrouve, IInterface, "{597BA75D-6756-4EDE-88BA-6682AE257F9D}")
  virtual bool ExecuterAction(const QString& AFichier) = 0;
};

class TGestionOuvertureFichierTrouveAdminServeur : public TObjetInterfacable, public IActionFichierTrouve {
  ORQ_INTERFACES(TGestionOuvertureFichierTrouveAdminServeur, TObjetInterfacable, IActionFichierTrouve)

 public:
  explicit TGestionOuvertureFichierTrouveAdminServeur(TGestionServeurAdministreSignale* AServeur,
                                                      QObject* AFenetreAGarder = nullptr)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FServeur(AServeur), FFenetreAGarder(AFenetreAGarder) {}
  // Queues the opening on the console's deferred treatments (never inside the form's event) and answers true.
  bool ExecuterAction(const QString& AFichier) override;

 private:
  TGestionServeurAdministreSignale* FServeur;
  QPointer<QObject> FFenetreAGarder;
};

// Waits until input is left and the secondary windows are closed; forgotten with its server.
class TTraitementOuvertureBase : public TTraitementDiffereAbonneEntiteAdministrable {
  ORQ_CLASSE(TTraitementOuvertureBase, TTraitementDiffereAbonneEntiteAdministrable)

 public:
  TTraitementOuvertureBase(TGestionServeurAdministreSignale* AServeur, const QString& AFichier,
                           QObject* AFenetreAGarder = nullptr);
  uint8_t PeutEtreExecute(bool terminaison) override;
  // Opening and restoring report their own errors.
  bool Executer() override;
  const QString& Fichier() const { return FFichier; }

 private:
  QString FFichier;
  QPointer<QObject> FFenetreAGarder;
};
