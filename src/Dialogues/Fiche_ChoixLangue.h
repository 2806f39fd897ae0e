#pragma once
// The choice of the language the program runs in from its next start: the languages the language switch offers,
// the active one selected. Validating keeps the choice in the user's registry store for this executable and says
// it applies at the next start; the running program keeps its texts.

#include "Application/Langues/ChangementDeLangue.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/TextesUtilisateur.h"

class TQzButton;
class TQzComboBox;
class TQzLabel;
class TQzSkinPanel;

ORQ_TEXTE(Fiche_ChoixLangue_RS_Caption, "Choix de la langue de l'application")
ORQ_TEXTE(Fiche_ChoixLangue_RS_Explication_S, "Choisissez la langue dans laquelle vous souhaitez exécuter %s")

class TFicheChoixLangue : public TFicheModaleSkin {
 public:
  // Raises the dictionary's missing-extension error without the application's information service.
  explicit TFicheChoixLangue(QWidget* AOwner = nullptr);
  // Offers ALangues instead of the language switch's.
  TFicheChoixLangue(QWidget* AOwner, const TypeDefinitionsLangues& ALangues);

  TQzLabel* LabelExplication = nullptr;
  TQzSkinPanel* PanelBas = nullptr;
  TQzComboBox* CBLangues = nullptr;
  TQzSkinPanel* PanelFermer = nullptr;
  TQzButton* BtnValider = nullptr;
  TQzButton* BtnAnnuler = nullptr;

  const TypeDefinitionsLangues& Langues() const { return FLangues; }
  const QString& NomApplication() const { return FNomApplication; }

 private:
  void Valider();

  TypeDefinitionsLangues FLangues;
  QString FNomApplication;
};

void ChoisirLangue();
