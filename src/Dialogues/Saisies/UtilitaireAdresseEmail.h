#pragma once
// One look for the e-mail address fields of the console: a malformed address is written in red and, in a field
// being edited, explained by a hint that goes once the text is well formed again.

#include "Dessin/Couleur.h"
#include "Objets/ClasseFinalisable.h"

#include <QString>

class QWidget;
class TQzEdit;

// The red of a malformed address (#DC001E).
inline constexpr TColor CouleurAdresseMailIncorrecte = 1966300;

class TUtilitaireAdresseEmail : public TClasseNonInstanciable {
 public:
  // Whether the address is well formed. Malformed: the colour becomes red; well formed: the window-text colour
  // when editing, else the colour is left as it is (a read-only display keeps its own).
  static bool SetFontPourAdresseMail(const QString& AdresseMail, TColor& ACouleurPolice, bool AEstPourEdition);
  // The same for a ";"-separated list of addresses.
  static bool SetFontPourMultiAdressesMail(const QString& AdressesMail, TColor& ACouleurPolice, bool AEstPourEdition);
  // The same on the text colour of a control.
  static bool SetFontPourAdresseMail(const QString& AdresseMail, QWidget* AControle, bool AEstPourEdition);
  static bool SetFontPourMultiAdressesMail(const QString& AdressesMail, QWidget* AControle, bool AEstPourEdition);
  // The field shows the addresses, in red with the list's or the single address's hint when one is malformed.
  static void EditerDesAdresses(const QString& AdresseMail, TQzEdit* AEdit);
};
