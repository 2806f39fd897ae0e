#pragma once
// What a list grid and the model behind it say to each other. The grid asks a display table its questions
// (which article is on a row, is it a group row, expand it, sort on these columns) through IInterfaceurListe;
// the table tells the grid of its changes through the events the grid sets there. The grid hands the table
// its selection (ISelectionManagerListe) and its in-cell controls (IDrawControlManager).

#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Listes/Grille/TypesListeTalmeo.h"
#include "Plateforme/Interface.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class TIndexComparaison_;
class TDrawControl;
class TDrawButton;
class TDrawGroupButtons;
class TDrawZoneRects;
class TDrawCombobox;
class TDrawCheckbox;
class TDrawRadioButton;
class TDrawToggleSwitch;
class TDrawImage;
class TTransparentZoneClick;
class TDrawEdit;
struct TClasseInfo;

using TEvenementDrawControl = std::function<void(TDrawControl* Sender)>;

// The grid's selection: data rows, replaced without notification.
struct ISelectionManagerListe : IInterface {
  ORQ_INTERFACE(ISelectionManagerListe, IInterface, "{05BF2379-A0B4-408B-8652-9782DBBFEEA4}")
  virtual void DefinirLignes(const std::vector<int32_t>& ALignes) = 0;
  virtual std::vector<int32_t> GetLignes() = 0;
};

// The drawn controls of a grid's cells: each creation registers the control with the grid, which owns it.
struct IDrawControlManager : IInterface {
  ORQ_INTERFACE(IDrawControlManager, IInterface, "{8A359B96-55B7-437C-A25D-4A513AE6C697}")
  virtual TDrawButton* CreerBoutonCellule(const QString& AId, const QString& ANomImage, const QString& AHint,
                                          TEvenementDrawControl AOnClick, TypeDrawCtrlKind AGenre) = 0;
  virtual TDrawGroupButtons* CreerBoutonGroupe(const QString& AId, TEvenementDrawControl AOnClick,
                                               TypeDrawCtrlKind AGenre) = 0;
  virtual TDrawZoneRects* CreerZoneRects(TEvenementDrawControl AOnClick, TypeDrawCtrlKind AGenre) = 0;
  virtual TDrawCombobox* CreerComboCellule(const QString& AId, const QString& AHint, TEvenementDrawControl AOnChange,
                                           TypeDrawCtrlKind AGenre) = 0;
  virtual TDrawButton* CreerBoutonPoints(const QString& AId, const QString& AHint, TEvenementDrawControl AOnClick,
                                         int32_t AReserve, TypeDrawCtrlKind AGenre) = 0;
  virtual TDrawButton* CreerBoutonPicto(const QString& AId, TypeCodeChar ACode, const QString& AHint,
                                        TEvenementDrawControl AOnClick, int32_t AHauteur, int32_t ALargeur,
                                        TypeDrawCtrlKind AGenre) = 0;
  virtual TDrawButton* CreerBoutonPictoDouble(const QString& AId, TypeCodeChar ACode, TypeCodeChar ACodeAlt,
                                              const QString& AHint, TEvenementDrawControl AOnClick,
                                              int32_t AHauteur, int32_t ALargeur, TypeDrawCtrlKind AGenre) = 0;
  virtual TDrawButton* CreerBoutonPictoInfo(const QString& AId, const TypeInfoChar& AInfoChar,
                                            const TypeInfoChar& AInfoCharAlt, const QString& AHint,
                                            TEvenementDrawControl AOnClick, int32_t AHauteur, int32_t ALargeur,
                                            TypeDrawCtrlKind AGenre) = 0;
  virtual TDrawButton* CreerBoutonPictoDepuisInfo(const QString& AId, const TypeInfoChar& AInfoChar,
                                                  const QString& AHint, TEvenementDrawControl AOnClick,
                                                  int32_t AHauteur, int32_t ALargeur, TypeDrawCtrlKind AGenre) = 0;
  virtual TDrawCheckbox* CreerCaseACocher(const QString& AId, const QString& ACaption, const QString& AHint,
                                          TEvenementDrawControl AOnClick, TypeDrawCtrlKind AGenre) = 0;
  virtual TDrawRadioButton* CreerBoutonRadio(const QString& AId, const QString& ACaption, const QString& AHint,
                                             int32_t AGroupe, TEvenementDrawControl AOnClick,
                                             TypeDrawCtrlKind AGenre) = 0;
  virtual TDrawToggleSwitch* CreerInterrupteur(const QString& AId, const QString& ALibelleGauche,
                                               const QString& ALibelleDroite, const QString& AHint,
                                               TEvenementDrawControl AOnClick, TypeDrawCtrlKind AGenre) = 0;
  virtual TDrawImage* CreerImageCellule(const QString& AId, const QString& ANomImage, const QString& AHint,
                                        TypeDrawCtrlKind AGenre) = 0;
  virtual TDrawImage* CreerImageGlypheCellule(const QString& AId, const TypeInfoChar& AInfoChar,
                                              const QString& AHint, int32_t ATaille, TypeDrawCtrlKind AGenre) = 0;
  virtual TTransparentZoneClick* CreerZoneClicCellule(const QString& AId, const QString& AHint,
                                                      TEvenementDrawControl AOnClick, TypeDrawCtrlKind AGenre) = 0;
  virtual TDrawEdit* CreerSaisieCellule(const QString& AId, const QString& AHint, TEvenementDrawControl AEvenement,
                                        TypeDrawCtrlKind AGenre) = 0;
  virtual void SupprimerTousControles() = 0;
  virtual void SupprimerControle(TDrawControl* AControle) = 0;
  virtual void SupprimerControlesDeClasse(const TClasseInfo* AClasse) = 0;
};

// Sort state of a list: per level (1 and 2) a direction (+1 ascending, -1 descending) and a grid column (-1: no
// sort on that level).
using TypeSensTris = std::array<int8_t, 2>;
using TypeColonnesTri = std::array<int32_t, 2>;
// Carried through the expand operations for the tables that list the rows to repaint after one; no table
// gives it a meaning.
using TypeEtatDeploiement = int32_t;

// Kinds of change told to the grid.
enum : uint8_t { cModifAjout = 0, cModifModification = 1, cModifSuppression = 2, cModifVidage = 3 };
using TSurModificationListe = std::function<void(const std::vector<uint32_t>& ANumeros, uint8_t AGenre)>;
using TSurDestructionListe = std::function<void(TObject* ASender)>;
using TSurColonnesAffichees = std::function<void(const QStringList& ANomsColonnes)>;

struct IInterfaceurListe : IInterface {
  ORQ_INTERFACE(IInterfaceurListe, IInterface, "{8BD3F39C-2CE9-4328-ACB5-D2FEF0A30E02}")
  virtual TypeSensTris GetSensTris() = 0;
  // Stores the directions only: the columns follow, and they re-sort.
  virtual void SetSensTris(const TypeSensTris& ASens) = 0;
  virtual TypeColonnesTri GetColonnesTri() = 0;
  virtual void SetColonnesTri(const TypeColonnesTri& AColonnes) = 0;
  virtual bool GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfos) = 0;
  virtual bool DeployerNumero(uint32_t ANumero, bool AValeur, TypeEtatDeploiement& AEtat,
                              std::vector<uint32_t>& ALignes) = 0;
  virtual bool DeployerNumeros(const std::vector<uint32_t>& ANumeros, bool AValeur, TypeEtatDeploiement& AEtat,
                               std::vector<uint32_t>& ALignes) = 0;
  virtual bool ToutDeployer(bool AValeur, TypeEtatDeploiement& AEtat, std::vector<uint32_t>& ALignes) = 0;
  virtual bool ToutEstDeploye() = 0;
  virtual std::vector<uint32_t> GetListeFils(uint32_t ANumeroPere, bool AFilsDirects, bool ATrier) = 0;
  virtual uint32_t GetNumeroParent(uint32_t ANumero) = 0;
  virtual bool AFils(uint32_t ANumero) = 0;
  virtual bool Existe(uint32_t ANumero) = 0;
  virtual TIndexComparaison_* GetIndexAffichage() = 0;
  virtual void SetIndexAffichage(TIndexComparaison_* AIndex) = 0;
  virtual bool GetAvecArborescence() = 0;
  virtual void SetAvecArborescence(bool AValeur) = 0;
  virtual TSurModificationListe GetSurModification() = 0;
  virtual void SetSurModification(TSurModificationListe AEvenement) = 0;
  virtual TSurDestructionListe GetSurDestruction() = 0;
  virtual void SetSurDestruction(TSurDestructionListe AEvenement) = 0;
  virtual TSurColonnesAffichees GetSurColonnesAffichees() = 0;
  virtual void SetSurColonnesAffichees(TSurColonnesAffichees AEvenement) = 0;
  virtual IPtr<IDrawControlManager> GetDrawControlManager() = 0;
  virtual void SetDrawControlManager(IPtr<IDrawControlManager> AManager) = 0;
  // Display rows are 1-based.
  virtual void DefinirSelectionReferences(const std::vector<int32_t>& ALignes) = 0;
  virtual void AjouterSelectionReference(int32_t ALigne) = 0;
  virtual void RetirerSelectionReference(int32_t ALigne) = 0;
  virtual void RestaurerSelection() = 0;
  virtual IPtr<ISelectionManagerListe> GetSelectionManager() = 0;
  virtual void SetSelectionManager(IPtr<ISelectionManagerListe> AManager) = 0;
  virtual bool AvecSelectionParReference() = 0;
  virtual QString GetNomClasseTable() = 0;
};
