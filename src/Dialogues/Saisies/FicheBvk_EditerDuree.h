#pragma once
// A small modal dialog that edits one duration in minutes or in hours, within optional bounds, with an optional
// title, prompt and HTML explanation. The parameter record is edited in place by the form.

#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Texte/Dates/Duree.h"

#include <QList>
#include <QString>

class QGridLayout;
class TQzButton;
class TQzComboBox;
class TQzHTMLViewer;
class TQzLabel;
class TQzNumericEdit;
class TQzSkinPanel;

ORQ_TEXTE(FicheBvk_EditerDuree_RS_ModifierLaDuree, "Modifier la durée")
ORQ_TEXTE(FicheBvk_EditerDuree_RS_Minutes, "Minutes")
ORQ_TEXTE(FicheBvk_EditerDuree_RS_Heures, "Heures")
ORQ_TEXTE(FicheBvk_EditerDuree_RS_Invite_S, "%s :")
ORQ_TEXTE(FicheBvk_EditerDuree_RS_Valider, "&Valider")
ORQ_TEXTE(FicheBvk_EditerDuree_RS_Annuler, "&Annuler")

enum TypeUniteEditDuree : uint8_t { UED_Indefini, UED_Minutes, UED_Heures };
ORQ_ENUM(TypeUniteEditDuree, UED_Indefini, UED_Minutes, UED_Heures)
using TypeSetOfUnitesEditDuree = EnumSet<TypeUniteEditDuree>;
using TypeUnitesEditDuree = QList<TypeUniteEditDuree>;

struct TypeParamsEditDuree {
  TypeDuree FDureeInitiale = 0;
  TypeDuree Duree = 0;
  TypeDuree DureeMin = 0;
  // 0: no upper bound.
  TypeDuree DureeMax = 0;
  QString Titre;
  QString MessageInfoHTML;
  QString LibInvitSaisie;
  TypeUniteEditDuree UniteCourante = UED_Indefini;
  TypeUnitesEditDuree UnitesVisibles;

  // The duration brought within the bounds; the current unit always among the units offered.
  void Initialiser(TypeDuree ADuree, TypeDuree ADureeMin, TypeDuree ADureeMax, TypeUniteEditDuree AUniteCourante,
                   TypeSetOfUnitesEditDuree AUnitesVisibles, const QString& ATitre, const QString& ALibInvitSaisie,
                   const QString& AMessageInfoHTML);
  double DureeEnUnite() const { return EnUnite(Duree); }
  double DureeMinEnUnite() const { return EnUnite(DureeMin); }
  double DureeMaxEnUnite() const { return EnUnite(DureeMax); }
  // Does nothing without a unit.
  void SetDureeEnUnite(double AValeur);
  bool EstModifiee() const { return Duree != FDureeInitiale; }
  void AccepterDuree() { FDureeInitiale = Duree; }
  void RestaurerDuree() { Duree = FDureeInitiale; }

  static int32_t UnitesParJour(TypeUniteEditDuree AUnite);
  static QString LibelleUnite(TypeUniteEditDuree AUnite);
  static TypeUnitesEditDuree ListeUnites(TypeSetOfUnitesEditDuree AUnites);
  static int32_t IndiceUnite(TypeUniteEditDuree AUnite, const TypeUnitesEditDuree& AUnites);

 private:
  double EnUnite(TypeDuree ADuree) const;
};

class TFicheEditDuree : public TFicheModaleSkin {
 public:
  TFicheEditDuree(QWidget* AOwner, TypeParamsEditDuree& AParams);

  void CBB_Unite_OnChange();
  void NUM_Duree_OnExit();

  TQzHTMLViewer* HTML_MessageInfo = nullptr;
  TQzSkinPanel* PAN_Duree_CentrerInt = nullptr;
  TQzLabel* LBL_LibelleInvitSaisie = nullptr;
  TQzComboBox* CBB_Unite = nullptr;
  TQzNumericEdit* NUM_Duree = nullptr;
  TQzSkinPanel* PAN_Boutons = nullptr;
  TQzButton* BTN_Valider = nullptr;
  TQzButton* BTN_Annuler = nullptr;

 protected:
  void showEvent(QShowEvent* AEvenement) override;
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;

 private:
  void Initialiser();
  void AppliquerBornes();

  TypeParamsEditDuree& FParams;
};

// True when the user validated and, with AExigerModification, the duration changed.
bool EditerDuree(QWidget* AOwner, TypeParamsEditDuree& AParams, bool AExigerModification);
