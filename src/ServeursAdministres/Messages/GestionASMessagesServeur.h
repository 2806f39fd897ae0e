#pragma once
// The messages a server pushes to the console (INotificationMessagesServeur), kept per server, oldest first, for
// a short while: each new message or extraction first drops those received more than 20 whole seconds ago (the
// count goes to the "orq.messagesserveur" debug category), and the store never keeps more than its 100 newest.
// A new message asks the server for a forced refresh, which makes its display (AfficheurMessagesServeurAS.h)
// look at once. Main thread only.

#include "ServeursAdministres/Messages/I_MessagesServeur.h"
#include "Objets/ObjetInterfacable.h"

#include <QList>
#include <cstdint>

class TEntiteAdministrable;
class TGestionnaireInvocateursMultiplesCS;

// A message older than this many whole seconds is dropped unshown.
inline constexpr int32_t AgeMaxMessageServeurSecondes = 20;
// More messages than this: the oldest go first.
inline constexpr int32_t NombreMaxMessagesServeur = 100;

class TGestionASMessages : public TObjetInterfacable, public INotificationMessagesServeur {
  ORQ_INTERFACES(TGestionASMessages, TObjetInterfacable, INotificationMessagesServeur)

 public:
  explicit TGestionASMessages(TEntiteAdministrable* AEntite);

  void SurAjoutMessage(const QString& AMessage, const QString& ATitre, bool AFormatHTML) override;
  // The oldest message still young enough, removed from the store; false when none is left.
  bool Extraire(TypeMessagesServeur& AMessage);
  int32_t Nombre() const { return static_cast<int32_t>(FMessages.size()); }

 protected:
  void Purger();

  QList<TypeMessagesServeur> FMessages;
  TEntiteAdministrable* FEntite;
};

// The store of one administered server: registered among its auxiliary objects (which own it) and subscribed to
// the notifications of its connection until Desabonner, which the server calls before its connection goes.
class TGestionASMessagesServeur : public TGestionASMessages {
  ORQ_CLASSE(TGestionASMessagesServeur, TGestionASMessages)

 public:
  TGestionASMessagesServeur(TEntiteAdministrable* AEntite, TGestionnaireInvocateursMultiplesCS* ARegistre);
  ~TGestionASMessagesServeur() override;
  void Desabonner();

 private:
  TGestionnaireInvocateursMultiplesCS* FRegistre;
};
