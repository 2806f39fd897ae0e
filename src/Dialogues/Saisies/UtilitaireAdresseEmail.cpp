/*
 * Checks e-mail addresses and colours them by the result, which is also the return value. The
 * colouring methods differ in the check, one address or a list, and in the target, a TColor held
 * by the caller or a widget's palette. Both targets go through AppliquerCouleurAdresseMail, so the
 * choice of colour is made in one place. EditerDesAdresses builds on the widget form to fill an
 * edit field and explain a malformed text.
 */
#include "Dialogues/Saisies/UtilitaireAdresseEmail.h"

#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "Texte/Coordonnees/OutilsAdresseMail.h"

#include <QPalette>
#include <QWidget>

namespace {

// A well-formed address outside editing leaves ACouleurPolice unwritten; the widget version below
// relies on this.
bool AppliquerCouleurAdresseMail(bool ACorrecte, TColor& ACouleurPolice, bool AEstPourEdition) {
  if (!ACorrecte)
    ACouleurPolice = CouleurAdresseMailIncorrecte;
  else if (AEstPourEdition)
    ACouleurPolice = clWindowText;
  return ACorrecte;
}

bool AppliquerCouleurControleAdresseMail(bool ACorrecte, QWidget* AControle, bool AEstPourEdition) {
  if (!AControle) return ACorrecte;
  // clNone marks "no colour chosen": it is still there after the call only for a well-formed
  // address that is not being edited, and the palette is then left alone.
  TColor couleur = clNone;
  AppliquerCouleurAdresseMail(ACorrecte, couleur, AEstPourEdition);
  if (couleur == clNone) return ACorrecte;
  QPalette palette = AControle->palette();
  // Both roles are set because edit fields draw with Text and labels with WindowText.
  palette.setColor(QPalette::Text, TColorVersQColor(couleur));
  palette.setColor(QPalette::WindowText, TColorVersQColor(couleur));
  AControle->setPalette(palette);
  return ACorrecte;
}

}  // namespace

bool TUtilitaireAdresseEmail::SetFontPourAdresseMail(const QString& AdresseMail, TColor& ACouleurPolice,
                                                     bool AEstPourEdition) {
  return AppliquerCouleurAdresseMail(TOutilsAdresseMail::EstCorrectementFormee(AdresseMail), ACouleurPolice,
                                     AEstPourEdition);
}

bool TUtilitaireAdresseEmail::SetFontPourMultiAdressesMail(const QString& AdressesMail, TColor& ACouleurPolice,
                                                           bool AEstPourEdition) {
  return AppliquerCouleurAdresseMail(TOutilsAdresseMail::SontCorrectementFormees(AdressesMail), ACouleurPolice,
                                     AEstPourEdition);
}

bool TUtilitaireAdresseEmail::SetFontPourAdresseMail(const QString& AdresseMail, QWidget* AControle,
                                                     bool AEstPourEdition) {
  return AppliquerCouleurControleAdresseMail(TOutilsAdresseMail::EstCorrectementFormee(AdresseMail), AControle,
                                             AEstPourEdition);
}

bool TUtilitaireAdresseEmail::SetFontPourMultiAdressesMail(const QString& AdressesMail, QWidget* AControle,
                                                           bool AEstPourEdition) {
  return AppliquerCouleurControleAdresseMail(TOutilsAdresseMail::SontCorrectementFormees(AdressesMail), AControle,
                                             AEstPourEdition);
}

void TUtilitaireAdresseEmail::EditerDesAdresses(const QString& AdresseMail, TQzEdit* AEdit) {
  // Cleared first, so that the hint of an earlier malformed text does not outlive it.
  AEdit->setToolTip(QString());
  AEdit->setText(AdresseMail);
  // The list check also serves for a single address; the semicolon only picks the plural or
  // singular hint.
  if (!SetFontPourMultiAdressesMail(AdresseMail, AEdit, true))
    AEdit->setToolTip(AdresseMail.contains(u';') ? OutilsAdresseMail_RS_AdressesMailIncorrectes.Texte()
                                                 : OutilsAdresseMail_RS_AdresseMailIncorrecte.Texte());
  AEdit->update();
}
