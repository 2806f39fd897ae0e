#pragma once
// The entry of the address a test mail goes to: a label that says what is asked and the field, shown by its caller
// in a general dialog box.

#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Plateforme/TextesUtilisateur.h"

class TQzEdit;
class TQzLabel;

ORQ_TEXTE(Frame_SaisieAdresseEMail_RS_Titre, "Tester l'envoi d'e-mails")
ORQ_TEXTE(Frame_SaisieAdresseEMail_RS_SaisirAdresseEMail,
          "Veuillez saisir une adresse e-mail pour pouvoir tester l'envoi.")

class TFrameSaisieAdresseEMail : public TQzSkinFrame {
 public:
  explicit TFrameSaisieAdresseEMail(QWidget* AOwner = nullptr);

  QString GetAdresse() const;
  // A given address (one found malformed) is shown in red; an empty one changes nothing.
  void SetAdresse(const QString& AValeur);

  TQzLabel* lblSaisieAdresse() const { return FLblSaisieAdresse; }
  TQzEdit* edtSaisieAdresse() const { return FEdtSaisieAdresse; }

 protected:
  void ShowingChanged() override;

 private:
  // The caption, the label's text and the heights, each time a skin comes.
  void QzSkinFramePostInitSkinData();

  TQzLabel* FLblSaisieAdresse = nullptr;
  TQzEdit* FEdtSaisieAdresse = nullptr;
};
