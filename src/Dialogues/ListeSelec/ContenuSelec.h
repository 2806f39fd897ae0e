#pragma once
// The content model of a selection list: TContenuSelec answers every question the list asks (rows, cells,
// titles, totals, check boxes, what may be selected, edited, created, deleted, moved or validated). Each
// operation has a neutral default, so that a screen overrides only what it needs; Valider and RemplirLignes
// are the two every content gives. TContenuSelecSimple is the base of the static contents whose rows the list
// is handed once.
//
// The list that asks is passed as AListe: the check bookkeeping of the list (TCochesListeSelec), which also
// reaches the frame. A content holds no reference to its list; it changes checks through the list's public
// operations.

#include "CommunProduits/Affichage/Controles/EtatTouches.h"
#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/Canevas.h"
#include "Dessin/DrawTypes.h"
#include "Listes/Grille/TypesListeTalmeo.h"
#include "Listes/I_InterfaceurListe.h"
#include "Listes/TypesListeSelec.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <span>
#include <utility>
#include <vector>

class QImage;
class THtmlContent;
class THtmlDocument;
class TTalmeoListe;
class TCochesListeSelec;

ORQ_TEXTE(QzListeSelec_RS_SuppressionImpossible, "Suppression impossible !")
ORQ_TEXTE(QzListeSelec_RS_MessageParDefautSuppressionArticleNonSupprimable,
          "La sélection ne peut pas être supprimée.")

// How a content cell is drawn: the list fills the record (Create), the content changes what it wants.
struct TypeOptionsAffichageCellule {
  int32_t FRang = 0;
  TTalmeoListe* FListe = nullptr;
  bool FFixedCell = false;
  TypeAffichageCellule FTypeCellule = TypeAffichageCellule::caa_Standard;
  bool FAfficherEnHtml = false;
  bool FConserverFondCelluleHtml = false;
  TColor FCouleur = 0;
  bool FEstSelectionne = false;
  TypeTotalStyle FTotalStyle = TypeTotalStyle::tsDarkTotal;
  QList<TypeBoutonCellule> FBoutonsCellule;
  bool AlternerCouleurs = false;
  bool EstEditable = false;
  bool FusionLigneEntiere = false;
  QList<int32_t> ColsContenuAFusionner;
  std::pair<int32_t, int32_t> RowsViewAFusionner{0, 0};
  TAlignment HAlign = TAlignment::taLeftJustify;
  TVerticalAlignment VAlign = TVerticalAlignment::taAlignTop;
  TFontStyles FontStyles;
  TColor FontColor = 0;
  bool FontColorMemeSurSelection = false;
  TBrushStyle BrushStyle = TBrushStyle::bsSolid;
  int32_t Indentation = 0;
  int32_t MargeGauche = 0;
  int32_t MargeDroite = 0;
  int32_t DecalageDroiteTexte = 0;
  bool AppliquerHauteurLigneDefaut = false;
  TypeInfoCumul InfosCumul;
  TypeInfosCell SpecialiserCell;

  static TypeOptionsAffichageCellule Create(TTalmeoListe* AListe, int32_t ARang, bool AFixedCell);
  void InitStandard();
  void InitCumul(int32_t ALvl, bool AEditable);
  void InitTotal(TypeTotalStyle ATotalStyle);
  void AfficherHtml(bool AConserverFondCellule);
  // The grid's draw state of the cell.
  TListOrqDrawState GetState() const;
};

// How a title cell is drawn.
struct TypeOptionsAffichageTitre {
  bool FCelluleFusionnee = false;
  QList<int32_t> FColsContenuFusion;
  TypeLigneTitre FBottomRowFusion = 0;
  TypeLigneTitre FTopRowFusion = 0;
  QList<TypeBoutonCellule> FBoutonsCellule;
  bool FAfficherCoche = false;
  TypeCocheSelec FEtatCocheSelec = TypeCocheSelec::csPasDeCoche;
  QString FTitreColBtnCle;
  TBrushStyle BrushStyle = TBrushStyle::bsSolid;

  static TypeOptionsAffichageTitre Create() { return {}; }
  // Merges the title cells of the content columns over the title rows ATopRow to ABottomRow.
  void FusionnerCellules(const QList<int32_t>& AColonnes, TypeLigneTitre ATopRow, TypeLigneTitre ABottomRow);
};

// The picture or glyph of a cell.
struct TypeOptionsAffichageImageCellule {
  QString Texte;
  TAlignment HAlign = TAlignment::taCenter;
  TVerticalAlignment VAlign = TVerticalAlignment::taVerticalCenter;
  bool TextePourExportCSVUniquement = false;  // the text goes to the CSV export only
  TColor FontColor = 0;
  QString Hint;  // the picture's own hint

  static TypeOptionsAffichageImageCellule Create() { return {}; }
};

class TContenuSelec : public TObjetInterfacable {
  ORQ_CLASSE(TContenuSelec, TObjetInterfacable)

 public:
  using TProcSurChangementLibelleExtraction =
      std::function<void(TCochesListeSelec* AListe, const std::function<QString()>& AFonction)>;
  using TFonctionLibelle = std::function<QString()>;

  explicit TContenuSelec(TLiberation ALiberation = TLiberation::ParProprietaire);

  // Told when the list is given a new function for its extraction label.
  TProcSurChangementLibelleExtraction FSurChangementLibelleExtraction;
  // When set, the texts of the list's selection and extraction labels.
  TFonctionLibelle FLibelleSelection;
  TFonctionLibelle FLibelleExtraction;

  // Rows are content rows from 0; row -1 is the title check box or the creation row. Column -1 is the check
  // column (in EstNonEditable, the whole row).
  virtual IPtr<IInterfaceurListe> GetInterfaceur();
  virtual void SurChangementTri(TCochesListeSelec* AListe);
  virtual void ApresChangementTri(TCochesListeSelec* AListe);
  // True: the selection is accepted.
  virtual bool Valider(TCochesListeSelec* AListe, std::span<const int32_t> ACoches,
                       std::span<const int32_t> ADecoches) = 0;
  // True: no rows are given (the list keeps what it has).
  virtual bool RemplirLignes(TCochesListeSelec* AListe, std::vector<int32_t>& ACoches,
                             std::vector<int32_t>& ADecoches, int32_t& ANbLignes, bool AGarderSelection) = 0;
  virtual bool EstLigneCumul(TCochesListeSelec* AListe, int32_t ALigne);
  virtual void GetGenreSelectionCellule(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne,
                                        TypeCellSelectKind& AGenre);
  virtual int32_t GetNombreLignes(TCochesListeSelec* AListe);
  virtual void SurAttacher(TCochesListeSelec* AListe);
  virtual void AjusterSelectionnable(TCochesListeSelec* AListe, int32_t ALigne, int32_t ACol,
                                     bool& ASelectionnable);
  virtual bool EstSelectionnable(TCochesListeSelec* AListe, int32_t ALigne, int32_t ACol);
  // AEtat is the action: cEtatCoche checks the selectable rows, cEtatDecoche unchecks them.
  virtual void CocherLignes(TCochesListeSelec* AListe, TypeEtatCoche AEtat, std::span<const int32_t> ALignes);
  virtual bool GetLigneDeCumul(int32_t ANumero, int32_t& ALigne);
  virtual bool GetIdentifiantLigne(int32_t ALigne, uint32_t& AIdentifiant);
  // True: the sets were changed.
  virtual bool AjusterEnsemblesCoches(TCochesListeSelec* AListe, bool ACoche, bool ADepuisCoches,
                                      std::vector<int32_t>& ACoches, std::vector<int32_t>& ADecoches);
  // The rows whose check changes with ALigne's, ALigne among them.
  virtual std::vector<int32_t> GetLignesLiees(int32_t ALigne);
  virtual void ApresConstruction(TCochesListeSelec* AListe);
  // True: the sets were changed and the rows must be reloaded.
  virtual bool PropagerCoches(TCochesListeSelec* AListe, std::vector<int32_t>& ACoches,
                              std::vector<int32_t>& ADecoches);
  virtual TypeEtatCoche GetEtatCocheInitial(TCochesListeSelec* AListe, int32_t ALigne);
  // The state of the title check box.
  virtual TypeEtatCoche GetEtatCocheGeneral(TCochesListeSelec* AListe);
  virtual bool AvecCoche(int32_t ALigne);
  virtual bool EstCocheDeCumul(int32_t ALigne);
  virtual bool EstCocheEditable(int32_t ALigne);
  // What a click on the title check box checks: ALignes holds the checked rows on entry and the rows to check
  // on exit; False when the click is refused.
  virtual bool GetLignesCocheGenerale(TCochesListeSelec* AListe, TypeEtatCoche AEtatGeneral,
                                      std::vector<int32_t>& ALignes);
  // True: the list draws the check box itself.
  virtual bool AvantDessinCoche(TCochesListeSelec* AListe, int32_t ALigne, const TRect& ARect, TypeEtatCoche AEtat,
                                ICanvas& ACanvas);
  virtual void AvantDecochageIncompatible(TCochesListeSelec* AListe, int32_t ALigne);
  virtual void SurDeploiement(TCochesListeSelec* AListe, int32_t ALigne, bool ADeploye);
  virtual void SurBoutonDeploiement(TCochesListeSelec* AListe, bool AEnfonce);
  virtual void SurClicBoutonCumul(TCochesListeSelec* AListe, int32_t ALigne, int32_t ABouton, const TRect& ARect);
  virtual QString GetHintBoutonCumul(TCochesListeSelec* AListe, int32_t ALigne, int32_t ABouton);
  virtual void SurClicTitre(TCochesListeSelec* AListe, TypeLigneTitre ALigneTitre, int32_t ACol,
                            const QPoint& APoint);
  virtual void AvantChangementSelection(TCochesListeSelec* AListe);
  virtual void SurClicCellule(TCochesListeSelec* AListe, int32_t ALigne, int32_t ACol, TShiftState AShift,
                              const QPoint& APoint);
  virtual void SurTouche(TCochesListeSelec* AListe, uint16_t& AKey, TShiftState AShift);
  // True: the edit took place; ALigne may move to the row that now holds the data.
  virtual bool EditerCellule(TCochesListeSelec* AListe, TypeModeEditionSelec AMode, int32_t ACol,
                             int32_t& ALigne);
  // True: go on.
  virtual bool SurEditionLigne(TCochesListeSelec* AListe, TypeEtatValidation AEtat, int32_t& ALigne);
  virtual bool PeutCreer(TCochesListeSelec* AListe, TObject* ASender, const TListCoord& ACellule);
  virtual void SurValidation(TCochesListeSelec* AListe, TypeEtatValidation AEtat);
  // AContexte: 0 a cell edit, 2 the creation row, 3 a deletion. True: handled, not raised again.
  virtual bool GererException(uint8_t AContexte, const std::exception& E);
  virtual void SignalerSuppressionImpossible(TCochesListeSelec* AListe, std::span<const int32_t> ALignes);
  virtual bool ValidationParDoubleClic(TCochesListeSelec* AListe);
  virtual bool SupprimerLignes(TCochesListeSelec* AListe, std::span<const int32_t> ALignes);
  virtual void ApresSuppression(TCochesListeSelec* AListe, std::span<const int32_t> ALignes);
  virtual bool PeutSupprimer(TCochesListeSelec* AListe, std::span<const int32_t> ALignes, QString& AMessage);
  virtual bool PeutGlisser(TCochesListeSelec* AListe, const TListCoord& ARequete,
                           const TypeCoordListeSelec& AOrigine);
  virtual void SurInfosGlisser(TCochesListeSelec* AListe, TDragControlTalmeo* AInfos, uint8_t AEtat,
                               const TypeCoordListeSelec& AOrigine, const TypeCoordListeSelec& ADestination);
  virtual QString GetTitreGlisser(TCochesListeSelec* AListe, const TypeCoordListeSelec& ACoord);
  virtual void SurDepot(TCochesListeSelec* AListe, TDragControlTalmeo* AInfos, TDropTargetInfo ACible,
                        const TypeCoordListeSelec& AOrigine, const TypeCoordListeSelec& ADestination);
  virtual bool PeutDeposer(TCochesListeSelec* AListe, const TypeCoordListeSelec& AOrigine,
                           const TypeCoordListeSelec& ADestination, bool AParGlisser);
  // The new row of the moved data, or -1.
  virtual int32_t DeplacerLigne(TCochesListeSelec* AListe, const TypeCoordListeSelec& AOrigine,
                                const TypeCoordListeSelec& ADestination);
  virtual void GetLignesVoisines(TCochesListeSelec* AListe, int32_t ALigne, int32_t& APrecedente,
                                 int32_t& ASuivante);
  // A row, -1 for none, -2 when the list searches itself.
  virtual int32_t ChercherLigne(TCochesListeSelec* AListe, const QString& ATexte);
  virtual QString GetTexteRecherche(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne);
  // AListe is null while a content is attached and when the stored column layout is read back.
  virtual void SurChangementColonnesTri(TCochesListeSelec* AListe, int32_t ACol1, int32_t ACol2);
  virtual bool PeutTrier(TCochesListeSelec* AListe, int32_t ACol, const QPoint& APoint);
  // True: both rows may stay checked. A content that overrides it says so through AvecCochesIncompatibles.
  virtual bool CochesCompatibles(TCochesListeSelec* AListe, int32_t ALigne1, int32_t ALigne2);
  virtual QString GetTexteCellule(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne);
  // True: the cell is drawn.
  virtual bool GetOptionsAffichageCellule(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne,
                                          TypeOptionsAffichageCellule& AOptions);
  virtual QString GetTexteLigneTotal(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne,
                                     TypeOptionsAffichageCellule& AOptions);
  virtual const QImage* GetImageCellule(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne,
                                        TypeOptionsAffichageImageCellule& AOptionsImage);
  virtual TypeInfoChar GetGlypheCellule(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne,
                                        TypeOptionsAffichageImageCellule& AOptionsImage);
  virtual const QImage* GetImageLigneTotal(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne,
                                           TypeOptionsAffichageImageCellule& AOptionsImage);
  virtual THtmlDocument* GetDocumentHtmlCellule(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne);
  virtual void ApresDessinCellule(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne,
                                  const TypeOptionsAffichageCellule& AOptions, ICanvas& ACanvas, const TRect& ARect);
  virtual void ApresDessinLigneTotal(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne,
                                     const TypeOptionsAffichageCellule& AOptions, ICanvas& ACanvas,
                                     const TRect& ARect);
  virtual void DessinerSurcouche(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne, const TRect& ARect,
                                 ICanvas& ACanvasOverlay, bool ASurLigneCreation, bool& ARefresh);
  virtual QString GetTitreColonne(TCochesListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre);
  // The title when a picture leaves too little room for the long one.
  virtual QString GetTitreCourtColonne(TCochesListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre);
  virtual const QImage* GetImageTitre(TCochesListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre,
                                      bool& AIndicateur);
  virtual TypeInfoChar GetGlypheTitre(TCochesListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre);
  // True: the list draws the title cell from the content's answers.
  virtual bool GetOptionsAffichageTitre(TCochesListeSelec* AListe, TypeLigneTitre ALigneTitre, int32_t ACol,
                                        TypeOptionsAffichageTitre& AOptions);
  virtual void ApresDessinTitre(TCochesListeSelec* AListe, TypeLigneTitre ALigneTitre, int32_t ACol,
                                ICanvas& ACanvas, const TRect& ARect);
  virtual bool EstNonEditable(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne);
  // True: the check box is shown but locked.
  virtual bool EstCocheVerrouillee(int32_t ALigne);
  // AForcer: show the hint even when the text fits in the cell.
  virtual QString GetHintCellule(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne, bool& AForcer);
  virtual QString GetHintLigneTotal(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne);
  virtual QString GetHintTitre(TCochesListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre);
  virtual void SurDoubleClicLigneTotal(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne);
  virtual int32_t GetHauteurLigne(TCochesListeSelec* AListe, int32_t ALigne);
  virtual bool AccepterLargeurAuto(int32_t ACol);
  // True: the selection may be validated. The arrays are not read: the list's own sets are.
  virtual bool EstModifiee(TCochesListeSelec* AListe, std::span<const int32_t> ACoches,
                           std::span<const int32_t> ADecoches);
  virtual bool FiltreRecherche(TCochesListeSelec* AListe, int32_t ALigne);
  virtual void SurLigneTrouvee(TCochesListeSelec* AListe, int32_t ALigne);
  virtual void SurHtmlNodeMouseUp(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne, TShiftState AShift,
                                  const QString& AProcId, THtmlContent* AContenu);
  virtual void SurHtmlBeforeBrowse(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne, THtmlContent* AContenu,
                                   bool& AExecuter);
  virtual void ApresCreationControles(TCochesListeSelec* AListe);

  // True for a content whose CochesCompatibles may refuse: only then does checking a row look at the others.
  virtual bool AvecCochesIncompatibles() const { return false; }
};

// A static content: its rows are handed to the list once (the list's static entry points), it always
// validates and nothing in it is editable.
class TContenuSelecSimple : public TContenuSelec {
  ORQ_CLASSE(TContenuSelecSimple, TContenuSelec)

 public:
  using TContenuSelec::TContenuSelec;
  bool Valider(TCochesListeSelec* AListe, std::span<const int32_t> ACoches,
               std::span<const int32_t> ADecoches) override;
  bool RemplirLignes(TCochesListeSelec* AListe, std::vector<int32_t>& ACoches, std::vector<int32_t>& ADecoches,
                     int32_t& ANbLignes, bool AGarderSelection) override;
  bool EstNonEditable(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne) override;
};
