#pragma once
// The display of a server's messages: at each refresh of the server, while the server is the one the main window
// shows and no wait is in progress, its stored messages are shown one after the other, oldest first, as alerts
// that close themselves after ten seconds (HTML when the message says so); while the console is minimised they
// are consumed unshown. One display loop at a time: a refresh from inside an open box does nothing. Main thread
// only.

#include "Application/ServiceTalmeoActualisation.h"
#include "Objets/ObjetInterfacable.h"

#include <functional>

class TEntiteAdministrable;

// How long a message box stays, in milliseconds.
inline constexpr int32_t DelaiAffichageMessageServeurMs = 10000;

class TAfficheurMessagesServeurAS : public TObjetInterfacable, public IActualisable {
  ORQ_INTERFACES(TAfficheurMessagesServeurAS, TObjetInterfacable, IActualisable)

 public:
  // Registered among the entity's auxiliary objects (which own it) and in its refresh service's ordinary list.
  explicit TAfficheurMessagesServeurAS(TEntiteAdministrable* AEntite);

  void Actualiser() override;
  void AfficherMessages();

  // Whether the console is minimised (none: ApplicationConsoleReduite).
  std::function<bool()> ApplicationReduite;

 private:
  TEntiteAdministrable* FEntite;
  bool FEnAffichage = false;
};
