#pragma once
// The root of every column descriptor of the grid: what a column is (name, titles, widths, title picture,
// placement, borders, title look) and every question the grid asks it, with neutral answers. A descriptor is
// built in two steps: the object, then one of the four Create… calls, which runs the overridable defaults
// (InitialiserDefauts) first so that a descendant's own defaults apply before the arguments.

#include "Listes/Grille/TypesListeTalmeo.h"
#include "Plateforme/Objet.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <cstdint>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

class ICanvas;

// The objects handed to a column by whoever creates it, keyed by their type: each entry holds a T* under typeid(T),
// put and read through the two helpers below only.
using TObjetsParClasse = std::unordered_map<std::type_index, void*>;
template <class T>
void AjouterObjetColonne(TObjetsParClasse& AObjets, T* AObjet) {
  AObjets[std::type_index(typeid(T))] = AObjet;
}
template <class T>
T* ObjetColonne(const TObjetsParClasse& AObjets) {
  const auto it = AObjets.find(std::type_index(typeid(T)));
  return it == AObjets.end() ? nullptr : static_cast<T*>(it->second);
}

// The kind of a column whose cells are colours: the column chooser shows the colour palette's picture before its
// title.
inline constexpr int32_t GenreColonnePaletteCouleurs = 1;

class TAbstractInfoColonneBase : public TObject {
  ORQ_CLASSE(TAbstractInfoColonneBase, TObject)

 public:
  TAbstractInfoColonneBase() = default;

  int32_t NombreMinChar = 3;
  int32_t NombreMaxChar = 100;
  TypeInfosCell ChaineTypeCol;
  QString Nom;
  int32_t Largeur = 0;
  int32_t LargeurImpression = 0;
  QString ChaineLargeurInitialeUC;
  int32_t Numero = 0;
  bool Autorisee = false;
  QString TitreCourt;
  QString TitreLong;
  bool ToujoursVisible = false;
  TypeCellBorders Borders = BordersParDefaut;
  bool TitrePersonnalise = false;
  TCtrlColors ParametresCouleursTitre{clNone, clNone, clNone, 0};
  TFontStyles StylePolice;
  bool DrawTitleLine = true;
  bool Highlighted = false;
  TypeDrawCell FStatTypeCell = TypeDrawCell::dwDefault;
  QList<TypeInfosCell>* FStatInfosCell = nullptr;  // given by the grid's column class
  bool Selected = false;
  TypeCadran FCadran = TypeCadran::cCentral;
  int32_t GenreColonne = 0;  // GenreColonnePaletteCouleurs for a colour column

  // The four ways of building a column; each answers the column itself.
  TAbstractInfoColonneBase& CreateTitre(const QString& ANom, const QString& ATitreCourt, const QString& ATitreLong,
                                        int32_t ALargeur, const QString& ADefaultHintCelluleTitre,
                                        bool AToujoursVisible = false, const QImage* AImage = nullptr);
  TAbstractInfoColonneBase& CreateNbChr(const QString& ANom, const QString& ATitreCourt, const QString& ATitreLong,
                                        const QString& ADefaultHintCelluleTitre, int32_t ANombreDefaultChar,
                                        bool AToujoursVisible = false, const QImage* AImage = nullptr);
  TAbstractInfoColonneBase& CreateChaineLargeur(const QString& ANom, const QString& ATitreCourt,
                                                const QString& ATitreLong, const QString& AChaineLargeurInitialeUC,
                                                const QString& ADefaultHintCelluleTitre,
                                                bool AToujoursVisible = false, const QImage* AImage = nullptr);
  TAbstractInfoColonneBase& CreateNom(const QString& ANom, int32_t ALargeur, const QString& ADefaultHintCelluleTitre);

  bool IsListBreaker() const { return FIsListBreaker; }
  void SetIsListBreaker(bool AValue);
  bool Editable() const { return GetEditable(); }
  void SetEditable(bool AValue) { FEditable = AValue; }
  bool Fixed() const { return FFixed; }
  const TRect& DisplayRect() const { return FRect; }
  void SetDisplayRect(const TRect& AValue) { FRect = AValue; }
  int32_t NombreDefaultChar() const { return FNombreDefaultChar; }
  void SetNombreDefaultChar(int32_t AValue);
  int32_t LargeurDefaultAuDPI() const { return GetLargeurDefaultAuDPI(); }
  const QImage* Image() const { return FImage; }
  void SetImage(const QImage* AImage) { FImage = AImage; }
  const TypeInfoChar& VornFontTitre() const { return FVornFontTitre; }
  void SetVornFontTitre(const TypeInfoChar& AValue) { FVornFontTitre = AValue; }
  const TShapeInfos& ShapeInfosTitre() const { return FShapeInfosTitre; }
  void SetShapeInfosTitre(const TShapeInfos& AValue) { FShapeInfosTitre = AValue; }
  TPicTextPosition TitrePicTxtPosition() const { return FTitrePicTxtPosition; }
  void SetTitrePicTxtPosition(TPicTextPosition AValue) { FTitrePicTxtPosition = AValue; }

  // An empty title takes the other one.
  void DefinirTitres(const QString& ATitreCourt, const QString& ATitreLong);
  void ParametrerVornFontTitre(const TypeInfoChar& AVornFontTitre, TPicTextPosition APosition);
  // The saved settings gave the width: a later default width in characters no longer resizes the column.
  void SetLargeurLuePersistance() { FLargeurLuePersistance = true; }
  bool LargeurLuePersistance() const { return FLargeurLuePersistance; }
  // The default width designed at 96 dpi (the developer's report shows it).
  int32_t LargeurDefautDPI96() const { return FLargeurDefautDPI96; }
  // The lowest and highest grouping levels of the gathered statistics cells from ADepuis on.
  bool GetNiveauxStat(int32_t ADepuis, int32_t& AMin, int32_t& AMax) const;

  virtual void InitialiserDefauts();
  virtual ICanvas* GetCanvas() { return nullptr; }
  virtual bool GetEditable() const { return FEditable; }
  virtual void SetFixed(bool AValue);
  virtual int32_t GetLargeurDefaultAuDPI() const { return 0; }
  virtual bool EstColonneRetraitCumul(int32_t, const TypeInfoCumul&) { return false; }
  virtual bool EstColonneBoutonCumul(int32_t, const TypeInfoCumul&) { return false; }
  virtual void RecupererObjets(const TObjetsParClasse&) {}
  virtual QString HintCelluleTitre() { return FDefaultHintCelluleTitre; }
  virtual bool GetInfosCell(uint32_t, TListOrqDrawState&, TypeInfosCell&) { return false; }
  virtual bool GetFixedInfosCell(uint32_t, TypeFixedCellKind, int32_t, TListOrqDrawState&, TypeInfosCell&) {
    return false;
  }
  virtual bool GetFixedBottomTitleInfosCell(int32_t, TListOrqDrawState&, TypeInfosCell&) { return false; }
  virtual bool GetTitleInfosCellAtypique(int32_t, TListOrqDrawState&, TypeInfosCell&) { return false; }
  virtual void DessinerCellule(int32_t, int32_t, TRect&, TListOrqDrawState) {}
  virtual void DessinerCumulPersonnalise(uint32_t, const TRect&, const TRect&, TListOrqDrawState,
                                         const TypeInfoCumul&) {}
  virtual bool CompleterInfosCumul(uint32_t, TypeInfoCumul&, TypeInfosCell&) { return true; }
  virtual void DessinerCelluleOverlay(int32_t, int32_t, const TRect&, ICanvas*, bool, bool& ARefresh) {
    ARefresh = false;
  }
  virtual void DessinerCelluleTitre(int32_t, int32_t, TRect&, TListOrqDrawState) {}
  virtual void DessinerCelluleCreation(int32_t, int32_t, TRect&, TListOrqDrawState) {}
  virtual void AppliquerProcedureEdition(int32_t, int32_t, TypeToucheDeValidation&, bool&) {}
  virtual bool AppliquerProcedureEditionInfosCell(uint32_t, const TypeInfosCell&, TypeToucheDeValidation&, bool&) {
    return false;
  }
  virtual bool EditableAvecProcedureEdition() { return GetEditable(); }
  virtual TypeActionEdition GetActionEdition(uint32_t, int32_t) { return TypeActionEdition::aeDblClick; }
  virtual void DessinerFixedBottomRow(int32_t, int32_t, const TRect&, TListOrqDrawState) {}
  virtual void DoubleClickFixedBottomRow(int32_t, int32_t) {}
  virtual QString HintFixedBottomRow(int32_t) { return {}; }
  virtual int16_t GetFixedBottomCursor(int32_t, int32_t, int32_t, int32_t) { return 0; }
  virtual int16_t GetFixedRightCursor(int32_t, int32_t, int32_t, int32_t) { return 0; }

 protected:
  bool FLargeurLuePersistance = false;
  int32_t FLargeurDefautDPI96 = 0;
  QString FDefaultHintCelluleTitre;
  int32_t FNombreDefaultChar = 0;

 private:
  void CreerAvecTitres(const QString& ANom, const QString& ATitreCourt, const QString& ATitreLong,
                       const QString& ADefaultHintCelluleTitre, bool AToujoursVisible, const QImage* AImage);

  bool FEditable = false;
  bool FFixed = false;
  TRect FRect;
  const QImage* FImage = nullptr;  // the creator's
  TypeInfoChar FVornFontTitre;
  TShapeInfos FShapeInfosTitre;
  TPicTextPosition FTitrePicTxtPosition = TPicTextPosition::ptpRightPicCenterTxt;
  bool FIsListBreaker = false;
};
