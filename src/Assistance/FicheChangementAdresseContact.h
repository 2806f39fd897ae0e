#pragma once
// "E-mail du destinataire :": the address the support request goes to. The window closes, whatever the button,
// only once the address is well formed.

#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/TextesUtilisateur.h"

class TQzButton;
class TQzEdit;

ORQ_TEXTE(FicheChangementAdresseContact_RS_Titre, "E-mail du destinataire :")
ORQ_TEXTE(FicheChangementAdresseContact_RS_Valider, "Valider")
ORQ_TEXTE(FicheChangementAdresseContact_RS_Annuler, "Annuler")

class TFicheChangementAdresseContact : public TFicheModaleSkin {
 public:
  explicit TFicheChangementAdresseContact(QWidget* AOwner = nullptr);

  void SetAdresse(const QString& AAdresse);
  const QString& Adresse() const { return FAdresse; }
  // Closes with that result when the address is well formed; false (the window stays) otherwise.
  bool FermerAvec(int32_t AResultat);

  TQzEdit* edtEmailContact = nullptr;
  TQzButton* btnOk = nullptr;
  TQzButton* btnCancel = nullptr;

 protected:
  void closeEvent(QCloseEvent* AEvenement) override;

 private:
  QString FAdresse;
};
