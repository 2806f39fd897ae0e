#pragma once
// The choice of how many previously opened databases the "rouvrir" menu shows, from 1 to a maximum. The caller
// sets FNombreBases and FNombreMax, shows the form modally and reads FNombreBases back after mrOk.

#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/TextesUtilisateur.h"

class TQzButton;
class TQzComboBox;
class TQzLabel;
class TQzSkinPanel;

ORQ_TEXTE(QzReouvertureBases_RS_Caption, "Paramétrage")
ORQ_TEXTE(QzReouvertureBases_RS_NombreBases, "Nombre de bases précédemment ouvertes")
ORQ_TEXTE(QzReouvertureBases_RS_AfficherMenuRouvrir, "à afficher dans le menu rouvrir.")
ORQ_TEXTE(QzReouvertureBases_RS_Valider, "Valider")
ORQ_TEXTE(QzReouvertureBases_RS_Annuler, "Annuler")

class TFicheNombreBases : public TFicheModaleSkin {
 public:
  explicit TFicheNombreBases(QWidget* AOwner = nullptr);

  int32_t FNombreBases = 0;
  int32_t FNombreMax = 0;

  TQzSkinPanel* PanelNombreBases = nullptr;
  TQzLabel* LabelNombreBases = nullptr;
  TQzLabel* LabelAfficherMenuRouvrir = nullptr;
  TQzButton* BtnAnnuler = nullptr;
  TQzButton* BtnValider = nullptr;
  TQzComboBox* ComboNombreBases = nullptr;

 protected:
  void showEvent(QShowEvent* AEvenement) override;

 private:
  void ActualiserBoutons();
};
