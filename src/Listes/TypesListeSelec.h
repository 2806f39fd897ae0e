#pragma once
// The small values shared by the selection lists of the dialogs: a cell's coordinates, the validation and
// edition states, the looks of a cell, the buttons of a cell, check states, the options of a list, and the
// group-row options of one row.

#include "CommunProduits/Affichage/Controles/ActionCommande.h"
#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Listes/Grille/TypesListeTalmeo.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/Interface.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

class TQzPopupMenu;

struct TypeCoordListeSelec {
  int32_t Colonne = 0;
  int32_t Rang = 0;
  static TypeCoordListeSelec Create(int32_t AColonne, int32_t ARang) { return {AColonne, ARang}; }
  friend bool operator==(const TypeCoordListeSelec&, const TypeCoordListeSelec&) = default;
};

// A title-row number.
using TypeLigneTitre = int32_t;

enum class TypeEtatValidation : uint8_t { cValidationDebut, cValidationEnAttente, cValidationAbort, cValidationOk };
enum class TypeModeEditionSelec : uint8_t { cEditSelecCellule, cEditSelecLigne, cEditSelecNouveau };
enum class TypeAffichageCellule : uint8_t { caa_Standard, caa_Shade, caa_Total, caa_Deactivated, caa_Cumul,
                                            caa_Couleur };
enum class TypeGenreBoutonCellule : uint8_t { GB_Action, GB_Parametre, GB_Popup, GB_Autre };

struct TypeBoutonCellule {
  QString Nom;
  QString Image5Etats;
  TypeGenreBoutonCellule GenreBouton = TypeGenreBoutonCellule::GB_Action;
  TypeInfoChar InfoChar;
  TypeCodeChar VornFont = 0;
  TQzPopupMenu* PopupMenu = nullptr;  // not owned
  bool Btn3Pts = false;
  QString Hint;
  TNotifyEvent OnClick;
  TPicTextPosition Pos = TPicTextPosition::ptpLeftPicCenterTxt;
};

enum class TypeEtatCoche : uint8_t { cEtatDecoche, cEtatCoche, cEtatMixte, cEtatPseudoCoche, cEtatPseudoMixte };
ORQ_ENUM(TypeEtatCoche, cEtatDecoche, cEtatCoche, cEtatMixte, cEtatPseudoCoche, cEtatPseudoMixte)
using TypeEtatsCoche = EnumSet<TypeEtatCoche>;

enum class TypeOptionListeSelec : uint8_t {
  cSelecAvecMultiSelection, cSelecAvecCheck, cSelecAvecLigneNouveau, cSelecCentrer, cSelecSansSeparateurColonne,
  cSelecSansParseur, cSelecEditableDoubleClic, cSelecEditableCrayon, cSelecEditionPure, cSelecSupprPoubelle,
  cSelecSupprAvecInfoFantome, cSelecSupprSansInfoFantome, cSelecDropAvecInfoFantome, cSelecSansColorierSelection,
  cSelecSelectionCellule, cSelecToujoursValidable, cSelecSelectionVideNonValidable, cSelecItererCreation,
  cSansAjusterLargeurAuto, cSelecLectureSeule, cSelecSansScrollBars, cSelecAvecBoutonsFleches,
  cSelecSansBoutonRecherche, cSelecAvecColonnesManuelles, cSelecAdapterHauteurLignes, cSelecSansCocheGenerale,
  cSelecAvecDocumentHtml, cSelecParseurSurColonneDeTri
};
ORQ_ENUM(TypeOptionListeSelec, cSelecAvecMultiSelection, cSelecAvecCheck, cSelecAvecLigneNouveau, cSelecCentrer,
         cSelecSansSeparateurColonne, cSelecSansParseur, cSelecEditableDoubleClic, cSelecEditableCrayon,
         cSelecEditionPure, cSelecSupprPoubelle, cSelecSupprAvecInfoFantome, cSelecSupprSansInfoFantome,
         cSelecDropAvecInfoFantome, cSelecSansColorierSelection, cSelecSelectionCellule, cSelecToujoursValidable,
         cSelecSelectionVideNonValidable, cSelecItererCreation, cSansAjusterLargeurAuto, cSelecLectureSeule,
         cSelecSansScrollBars, cSelecAvecBoutonsFleches, cSelecSansBoutonRecherche, cSelecAvecColonnesManuelles,
         cSelecAdapterHauteurLignes, cSelecSansCocheGenerale, cSelecAvecDocumentHtml, cSelecParseurSurColonneDeTri)
using TypeOptionsListeSelec = EnumSet<TypeOptionListeSelec>;

// The group-row options of one row of a selection list.
struct TypeOptionsAffichageCumul {
  bool FEstSelectionnable = false;
  bool FEstUnCumul = false;
  TypeDessinCumul FGenreCumul = TypeDessinCumul::dcLigne;
  bool FEstDeploye = false;
  int32_t FNiveau = 0;
  int32_t FNiveauMax = 0;
  int32_t FCustomIndentNegatif = 0;
  bool FAvecCouleurs = false;
  int32_t FCustomColIndex = 0;
  bool FPropagerCoche = false;
  bool FEstCheckCumul = false;
  QList<TypeBoutonCumul> FBoutonsCumul;

  void Initialiser() {
    *this = TypeOptionsAffichageCumul{};
    FAvecCouleurs = true;
    FCustomColIndex = -1;
  }
  void InitCumulLigne(bool AEstDeploye, bool APersonnaliser, int32_t ANiveau, int32_t ANiveauMax) {
    Initialiser();
    FEstUnCumul = true;
    FGenreCumul = APersonnaliser ? TypeDessinCumul::dcLigneCustom : TypeDessinCumul::dcLigne;
    FNiveau = ANiveau;
    FNiveauMax = ANiveauMax;
    FEstDeploye = AEstDeploye;
    FPropagerCoche = true;
    FEstCheckCumul = true;
  }
};

class TListeSelec;

// A selection list as its host sees it: the chosen rows (content rows, ascending) and whether the choice may be
// validated.
struct IListeSelec : IInterface {
  ORQ_INTERFACE(IListeSelec, IInterface, "{B3956FC4-6E94-41CB-AEAC-12AEC2F420EA}")
  virtual std::vector<int32_t> GetLignesCochees() = 0;
  virtual void SetLignesCochees(std::span<const int32_t> ALignes) = 0;
  virtual std::vector<int32_t> GetLignesSelectionnees() = 0;
  virtual bool AuMoinsUneCoche() = 0;
  virtual std::vector<int32_t> GetLignesSelectionnablesColonneCourante() = 0;
  // Copies of the rows the user checked and unchecked.
  virtual std::vector<int32_t> GetCoches() = 0;
  virtual std::vector<int32_t> GetDecoches() = 0;
  virtual QList<TypeCoordListeSelec> GetCellulesSelectionnees() = 0;
  virtual void SetLignesSelectionnees(std::span<const int32_t> ALignes) = 0;
  virtual bool EstValidable() = 0;
  virtual TListeSelec* GetListeSelec() = 0;
};

// The host of a selection list: told when the choice, the validation, the data or the edit state change, and
// asked to size the list.
struct IContainerListeSelec : IInterface {
  ORQ_INTERFACE(IContainerListeSelec, IInterface, "{2A5C2E56-5A7A-4A8D-9EF5-3946E80FCB84}")
  virtual void SurChangementSelection(const IPtr<IListeSelec>& AListe) = 0;
  virtual void SurEtatValidation(const IPtr<IListeSelec>& AListe, TypeEtatValidation AEtat) = 0;
  // AGenre: 0 a new row, 1 an edit, 2 a deletion, 3 a move.
  virtual void SurModification(const IPtr<IListeSelec>& AListe, int32_t AGenre, int32_t ALigne) = 0;
  virtual void SurEdition(const IPtr<IListeSelec>& AListe, bool AEnCours) = 0;
  virtual void SurDemandeDimensions(const IPtr<IListeSelec>& AListe, int32_t ALargeur, int32_t AHauteur) = 0;
};
