/*
 * Moves stored server messages into alert boxes on the screen. A refresh enters through
 * Actualiser, which lets it through only when the entity is displayed and no wait is running;
 * AfficherMessages then pulls messages from the entity's TGestionASMessagesServeur until Extraire
 * returns false. Calling AfficherMessages directly skips those two checks but not the FEnAffichage
 * guard.
 */
#include "ServeursAdministres/Messages/AfficheurMessagesServeurAS.h"

#include "Application/Attente.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "ServeursAdministres/Messages/GestionASMessagesServeur.h"
#include "ServeursAdministres/GestionServeurAdministre.h"
#include "ServeursAdministres/Sessions/LoginServeurAdministre.h"

#include <utility>

TAfficheurMessagesServeurAS::TAfficheurMessagesServeurAS(TEntiteAdministrable* AEntite)
    : TObjetInterfacable(TLiberation::ParProprietaire), FEntite(AEntite) {
  if (FEntite) FEntite->EnregistrerAssistant(StaticClass(), this, true, false, true);
}

void TAfficheurMessagesServeurAS::Actualiser() {
  if (!FEntite || !FEntite->AEteAffiche()) return;
  const auto attente = TSingletonDictionnaireExtensions::Get<IAttente>(true);
  if (attente && attente->AttenteEnCours()) return;
  AfficherMessages();
}

void TAfficheurMessagesServeurAS::AfficherMessages() {
  if (FEnAffichage || !FEntite) return;
  auto* messages = FEntite->Assistant<TGestionASMessagesServeur>();
  if (!messages) return;
  FEnAffichage = true;
  // The destructor clears the flag on the way out, even through an exception; left at true, it
  // would block later displays.
  struct TFinAffichage {
    bool& Drapeau;
    ~TFinAffichage() { Drapeau = false; }
  } fin{FEnAffichage};
  const std::function<bool()>& reduite = ApplicationReduite ? ApplicationReduite : ApplicationConsoleReduite;
  TypeMessagesServeur message;
  // Extraire purges again at each turn, so a message that ages too much behind an open box is
  // dropped, and one that arrives meanwhile is shown by this same loop.
  while (messages->Extraire(message)) {
    if (reduite()) continue;
    TypeOptionsMessageSimple options;
    if (message.FormatHTML) options.Inclure(TypeOptionMessageSimple::omsHTML);
    MessageSimpleAvecDelai(message.Message, message.Titre, DelaiAffichageMessageServeurMs,
                           TypeGenreMessageSimple::gmsAlerte, {TypeBoutonMessageSimple::bmsOK}, true, 0, options);
  }
}
