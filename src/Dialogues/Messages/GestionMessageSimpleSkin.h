#pragma once
// The console's message manager: it turns each simple message into a skinned message box (around the control
// given, or a box with check boxes), shows it under the queue's rules and answers the modal result of the
// button that closed it. The console's start-up pushes it on the registered message stack.

#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Messages/QzBoiteDeDialogue.h"

class TGestionMessageSimpleSkin : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TGestionMessageSimpleSkin, TObjetInterfacable, IGestionMessageSimple)

 public:
  explicit TGestionMessageSimpleSkin(bool AIndicateur)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FIndicateur(AIndicateur) {}

  int32_t MessageSimple(bool AAfficher, const QString& AMessage, const QString& ATitre,
                        TypeGenreMessageSimple AGenre, TypeBoutonsMessageSimple ABoutons, QWidget* AControle,
                        bool AAjusterLargeur, bool ALiberer, uint8_t AModeMiseEnAttente,
                        TypeOptionsMessageSimple AOptions) override;
  int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString& ATitre, int32_t ADelai,
                                 TypeGenreMessageSimple AGenre, TypeBoutonsMessageSimple ABoutons, bool ALiberer,
                                 uint8_t AModeMiseEnAttente, TypeOptionsMessageSimple AOptions) override;
  bool GetIndicateur() override { return FIndicateur; }

  // The dialog buttons of a set of message buttons.
  static TQzBDBoutons BoutonsDialogue(TypeBoutonsMessageSimple ABoutons);
  // The content width fitting the message's lines and its bold title, in Arial 9.
  static int32_t LargeurAjustee(const QString& AMessage, const QString& ATitre);

 private:
  bool FIndicateur;
};

// Registers a message stack whose first manager is a TGestionMessageSimpleSkin (indicator on), as the graphical
// start-up does; the removal forgets the stack.
void EnregistrerGestionMessageSimpleSkin();
void RetirerGestionMessageSimpleSkin();
