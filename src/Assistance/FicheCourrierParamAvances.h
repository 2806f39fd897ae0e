#pragma once
// "Paramètres avancés": the way the support request leaves, through the maker's web service or as a mail through
// the workstation's SMTP settings.

#include "Assistance/CourrierAssistanceSimple.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/TextesUtilisateur.h"

class TQzButton;
class TQzRadioButton;

ORQ_TEXTE(FicheCourrierParamAvances_RS_Titre, "Paramètres avancés")
ORQ_TEXTE(FicheCourrierParamAvances_RS_MethodeHttp, "Envoyer par service Web dédié")
ORQ_TEXTE(FicheCourrierParamAvances_RS_MethodeSmtp, "Envoyer par e-mail (nécessite la saisie des paramètres SMTP)")
ORQ_TEXTE(FicheCourrierParamAvances_RS_Valider, "Valider")
ORQ_TEXTE(FicheCourrierParamAvances_RS_Annuler, "Annuler")

class TFicheCourrierParamAvances : public TFicheModaleSkin {
 public:
  using TypeMethodeEnvoi = TCourrierAssistanceSimple::TypeMethodeEnvoi;

  explicit TFicheCourrierParamAvances(QWidget* AOwner = nullptr);

  // The button of that method checked, without event.
  void SetMethode(TypeMethodeEnvoi AMethode);
  // The method of the last button clicked.
  TypeMethodeEnvoi Methode() const { return FMethode; }

  TQzRadioButton* rbMethodeHttp = nullptr;
  TQzRadioButton* rbMethodeSmtp = nullptr;
  TQzButton* btnValider = nullptr;
  TQzButton* btnAnnuler = nullptr;

 private:
  TypeMethodeEnvoi FMethode = TCourrierAssistanceSimple::me_Http;
};
