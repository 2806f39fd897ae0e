#pragma once
// Deferred treatments: small pieces of work done later on the main thread, once the console is ready for them
// (after the current handler, once input is left and dialogs are closed, or not before some time). The manager
// (ImplGestionTraitementDiffere.h) is registered under IGestionTraitementDiffere; main thread only.

#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Interface.h"

#include <QString>
#include <cstdint>
#include <functional>

class QAction;
class QObject;
class QMenu;

// The answers of PeutEtreExecute.
enum : uint8_t { tdExecuterMaintenant = 0, tdPasEncore = 1, tdAbandonner = 2 };

struct ITraitementDiffere : IInterface {
  ORQ_INTERFACE(ITraitementDiffere, IInterface, "{043B3F62-9AA6-446E-8362-72AB4B7D15EB}")
  // Finds the treatment while it is queued; empty unless a subclass sets one.
  virtual QString GetIdentifiant() = 0;
  // True when the work completed; false when the treatment caught a failure of its own.
  virtual bool Executer() = 0;
  // 0 run now, 1 not yet (stays queued), 2 give up (leaves the queue unrun).
  virtual uint8_t PeutEtreExecute(bool terminaison) = 0;
  // Told of an exception of PeutEtreExecute (enExecution false: true swallows it) or of Executer (true).
  virtual bool GererErreur(bool enExecution, const Exception& erreur) = 0;
  virtual void Reserve() = 0;
  // True lets other treatments run while this one runs (one that opens a modal dialog).
  virtual bool AutoriserReentrance() = 0;
};

// Answered, besides ITraitementDiffere, by a treatment that waits for a time: asked right after PeutEtreExecute
// said "not yet" (the application not terminating), the tick count of the clock in force (Horloge) before which
// PeutEtreExecute would keep saying so, or 0 when the treatment cannot tell. The manager then leaves it unasked
// until that time, in its place in the arrival order; termination asks it again at once.
struct ITraitementDiffereEcheance : IInterface {
  ORQ_INTERFACE(ITraitementDiffereEcheance, IInterface, "{EC9066C9-2639-421B-A09B-D0AE524A8D6F}")
  virtual int64_t PasPretAvant() = 0;
};

// The base of every treatment: ready unless the application terminates, errors not handled, no re-entrance.
class TTraitementDiffere : public TObjetInterfacable, public ITraitementDiffere {
  ORQ_INTERFACES(TTraitementDiffere, TObjetInterfacable, ITraitementDiffere)

 public:
  TTraitementDiffere() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  QString GetIdentifiant() override { return FIdentifiant; }
  uint8_t PeutEtreExecute(bool terminaison) override { return terminaison ? tdAbandonner : tdExecuterMaintenant; }
  bool GererErreur(bool, const Exception&) override { return false; }
  void Reserve() override {}
  bool AutoriserReentrance() override { return false; }

 protected:
  QString FIdentifiant;
};

using TNotifyEvent = std::function<void(QObject* sender)>;

struct IGestionTraitementDiffere : IInterface {
  ORQ_INTERFACE(IGestionTraitementDiffere, IInterface, "{E8540033-B8D2-47A6-96C8-0DF357408A50}")
  // Registers every action of the menu's tree, depth first; a duplicate name stops the walk of its sibling list.
  virtual void EnregistrerMenu(QMenu* menu) = 0;
  // Under its object name; a name already registered raises.
  virtual void EnregistrerItemMenu(QAction* item) = 0;
  // The queue: false the idle one, true the main-loop one.
  virtual bool AjouterNotifyEvent(const TNotifyEvent& evenement, QObject* sender, bool libererSender,
                                  bool bouclePrincipale) = 0;
  // False for an unknown name, a disabled item, or (immediate) a click that raised.
  virtual bool ExecuterMenu(const QString& nomItem, QObject* sender, bool immediat, bool bouclePrincipale) = 0;
  // False once the manager is stopped: the treatment is not kept.
  virtual bool Ajouter(const IPtr<ITraitementDiffere>& traitement, bool bouclePrincipale) = 0;
  virtual bool AjouterCallback(const std::function<void()>& proc, bool bouclePrincipale) = 0;
  virtual bool ContientTraitements() = 0;
  // Exact case; the main-loop queue first.
  virtual bool ContientTraitement(const QString& identifiant) = 0;
  // Detaches the services and drops what is queued, unrun.
  virtual void Arreter() = 0;
};
