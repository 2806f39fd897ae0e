/*
 * Keeps a time-stamped queue of the messages pushed by a server. Notifications append at the end
 * and Extraire takes from the front, both after Purger has removed what is too old. The derived
 * class ties the queue to one entity and to one subscription, which Desabonner ends.
 */
#include "ServeursAdministres/Messages/GestionASMessagesServeur.h"

#include "Communication/Services/InvocateurMultipleCS.h"
#include "Plateforme/Horloge.h"
#include "ServeursAdministres/GestionServeurAdministre.h"

#include <QLoggingCategory>

#include <cmath>

Q_LOGGING_CATEGORY(categorieMessagesServeur, "orq.messagesserveur")

TGestionASMessages::TGestionASMessages(TEntiteAdministrable* AEntite)
    : TObjetInterfacable(TLiberation::ParProprietaire), FEntite(AEntite) {}

void TGestionASMessages::SurAjoutMessage(const QString& AMessage, const QString& ATitre, bool AFormatHTML) {
  Purger();
  // The date is the console's own clock at reception, so the ages do not depend on the server's
  // clock.
  FMessages.append({AMessage, ATitre, Horloge().Maintenant(), AFormatHTML});
  // A server that floods the console keeps only its newest messages.
  while (FMessages.size() > NombreMaxMessagesServeur) FMessages.removeFirst();
  if (FEntite) FEntite->ForcerActualisation(true, 0, 0);
}

bool TGestionASMessages::Extraire(TypeMessagesServeur& AMessage) {
  Purger();
  if (FMessages.isEmpty()) return false;
  AMessage = FMessages.takeFirst();
  return true;
}

// Relies on the list being in order of arrival: the scan stops at the first message young enough
// and removes the block before it. With the limit of 20, an age of 20.9 s floors to 20 and stays,
// while 21 s goes; 20.99995 s plus the 0.0001 margin already counts as 21.
void TGestionASMessages::Purger() {
  const TDateTime maintenant = Horloge().Maintenant();
  qsizetype vieux = 0;
  // Whole seconds, as a stopwatch counts them; a tenth of a millisecond of rounding is forgiven.
  while (vieux < FMessages.size() &&
         std::floor((maintenant - FMessages[vieux].Date) * 86400.0 + 1e-4) > AgeMaxMessageServeurSecondes)
    ++vieux;
  if (vieux == 0) return;
  FMessages.remove(0, vieux);
  qCDebug(categorieMessagesServeur, "suppression de %d vieux messages (reste %d)", static_cast<int>(vieux),
          static_cast<int>(FMessages.size()));
}

TGestionASMessagesServeur::TGestionASMessagesServeur(TEntiteAdministrable* AEntite,
                                                     TGestionnaireInvocateursMultiplesCS* ARegistre)
    : TGestionASMessages(AEntite), FRegistre(ARegistre) {
  if (FEntite) FEntite->EnregistrerAssistant(StaticClass(), this, false, false, true);
  if (FRegistre) FRegistre->Invocateur<INotificationMessagesServeur>()->AjouterAbonne(this);
}

TGestionASMessagesServeur::~TGestionASMessagesServeur() { Desabonner(); }

// May be called more than once: clearing FRegistre makes the destructor's later call do nothing,
// so a registry already gone is not touched.
void TGestionASMessagesServeur::Desabonner() {
  if (!FRegistre) return;
  FRegistre->Invocateur<INotificationMessagesServeur>()->RetirerAbonne(this);
  FRegistre = nullptr;
}
