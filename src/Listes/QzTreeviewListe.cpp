/*
 * Shows a tree in a one-column grid: the table keeps the nodes and says which are shown, the
 * column paints a row from its node, and the view turns mouse, keyboard and button input into
 * table operations. Changes in the table come back through its modification callback to
 * RafraichirLignes, which resets the row count, the buttons and, if asked, the row heights. Table
 * lines count from 1 and grid rows from 0 with the fixed rows first, so row = line + FixedRows() -
 * 1. BeginUpdate and EndUpdate bracket grouped changes and carry the selection across them by node
 * number. A drag evaluates its target on each move; the drop then moves the node and selects its
 * new line.
 */
#include "Listes/QzTreeviewListe.h"

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"

#include "Dessin/DessinGP.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/JeuxCouleurs.h"
#include "Listes/EditionCelluleListe.h"

#include <QMouseEvent>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The caption a path shows for a node: the plain text of its HTML document when it has one, first line only.
QString NomCheminNoeudTree(const TypeTreeNode& ANoeud) {
  QString nom = ANoeud.HtmlDocument ? ANoeud.HtmlDocument->ToPlainText(true, true) : ANoeud.Caption;
  // Only the pair \r\n counts as a line end here: "A\r\nB" gives "A", while a lone \n stays in the
  // name.
  const qsizetype fin = nom.indexOf(u"\r\n"_s);
  if (fin >= 0) nom.truncate(fin);
  return nom.trimmed();
}

constexpr TColor cCouleurLignesTree = 0x00808080;  // grey 128, 128, 128

}  // namespace

// The panel's own bracket, without the tree's: ending the tree's recomputes, and a recomputation refreshes the
// rows, which would open it again.
class TQzTreeviewListe::TGardePanneau {
 public:
  // The qualified call skips the tree's own BeginUpdate, which would also lock the table and
  // memorise the selection. The answer is kept so that the destructor closes the bracket only when
  // this guard opened it.
  explicit TGardePanneau(TQzTreeviewListe* AListe) : FListe(AListe), FOuvert(AListe->TQzCustomSkinListe::BeginUpdate()) {}
  ~TGardePanneau() {
    if (FOuvert) FListe->TQzCustomSkinListe::EndUpdate();
  }
  // A copy would close the same bracket a second time.
  TGardePanneau(const TGardePanneau&) = delete;
  TGardePanneau& operator=(const TGardePanneau&) = delete;

 private:
  TQzTreeviewListe* FListe;
  bool FOuvert;
};

// ---- Column

TInfoColonneTreeList::TInfoColonneTreeList(TQzTreeviewListe* AListe) : FTreeview(AListe) {
  Nom = u"0"_s;
}

// Rebuilds the options from nothing at each call, so a change of FLockButtons or of the view's
// options applies at the next question without any notification. It runs OnNodeChanging too, and
// DessinerLignes asks for these descriptions while painting: that handler has to be quick and must
// not change the tree.
bool TInfoColonneTreeList::CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul, TypeInfosCell&) {
  AInfosCumul.OptionsCumul = FTreeview->FLockButtons ? TypeOptionsCumul{} : TypeOptionsCumul{TypeOptionCumul::ocDeployable};
  AInfosCumul.GestionFlecheSansFils = TypeGestionFlecheSansFils::gfssInvisible;
  const TOrqOptions options = FTreeview->OrqOptions();
  if (options.Contient(TOrqOption::AvecDragDrop)) AInfosCumul.OptionsCumul.Inclure(TypeOptionCumul::ocDraggable);
  if (options.Contient(TOrqOption::AvecModification)) AInfosCumul.OptionsCumul.Inclure(TypeOptionCumul::ocEditable);
  TypeTreeNode noeud;
  // A node the table no longer knows stays unselectable. With no OnNodeChanging handler,
  // AccepterSelonEvenement answers true and a known node is selectable.
  if (FTreeview->FTable->LireNoeud(ANumero, noeud) &&
      FTreeview->AccepterSelonEvenement(ANumero, noeud, FTreeview->OnNodeChanging))
    AInfosCumul.OptionsCumul.Inclure(TypeOptionCumul::ocSelectionnable);
  return true;
}

// Goes through the same index list twice, first for the font glyphs, then for the icons, so an
// index present in both lists draws both. An index outside a list is skipped without taking any
// room. Returns the x where the next element of the row may start.
int32_t TInfoColonneTreeList::DessinerImages(const QList<int32_t>& AIndex, const TRect& ARect,
                                             TListOrqDrawState AState) {
  TTalmeoListe* grille = FTreeview->Grille();
  const int32_t m = grille->MargeCellule();
  const int32_t h = ARect.Bottom - ARect.Top;
  const auto& glyphes = FTreeview->FGlyphes;
  const auto& icones = FTreeview->FIcones;
  int32_t x = ARect.Left;
  for (int32_t i : AIndex)
    if (i >= 0 && i < static_cast<int32_t>(glyphes.size())) {
      const TRect peint = grille->DrawVornFontType(TRect{x, ARect.Top + 1, x + h - 2, ARect.Bottom - 1},
                                                   glyphes[static_cast<size_t>(i)], AState,
                                                   TAlignment::taLeftJustify, TVerticalAlignment::taVerticalCenter);
      // The larger of the two keeps x from moving back when the painted rectangle ends before the
      // place where it started.
      x = std::max(x, peint.Right) + m / 2;
    }
  // Half a margin closes the glyph zone even when nothing was drawn. With fixed spacing the next
  // statement replaces x: for h = 16, m = 4 and at most two images, the icons start at Left + (14
  // + 2) * 2 + 2 = Left + 34, whatever this node drew.
  x += m / 2;
  // Without variable spacing every caption starts where the widest node's glyphs end.
  if (!FTreeview->FVariableIconSpacing) x = ARect.Left + (h - 2 + m / 2) * FTreeview->FTable->MaxImagesGauche() + m / 2;
  for (int32_t i : AIndex)
    if (i >= 0 && i < static_cast<int32_t>(icones.size()) && icones[static_cast<size_t>(i)]) {
      const TypeZonesCellule zones =
          grille->DrawPicCell(TRect{x, ARect.Top + 1, x + h - 2, ARect.Bottom - 1}, icones[static_cast<size_t>(i)],
                              AState, TAlignment::taLeftJustify, TVerticalAlignment::taVerticalCenter, QString(),
                              TAlignment::taLeftJustify, {}, clNone, TBrushStyle::bsClear);
      x = std::max(x, zones.RectImage.Right) + m / 2;
    }
  return x;
}

// Paints the row from left to right with r.Left as a cursor: check box, left images, caption or
// HTML, right images, then the count. Each step moves r.Left past what it drew, so the order of
// the steps is the order on screen.
void TInfoColonneTreeList::DessinerCumulPersonnalise(uint32_t ANumero, const TRect&, const TRect& ALineRect,
                                                     TListOrqDrawState AState, const TypeInfoCumul& AInfosCumul) {
  const TypeTreeNode* source = FTreeview->FTable->Noeud(ANumero);
  if (!source) return;
  // The copy stays readable until the end of the row, including while OnNodeCountInfos runs owner
  // code that receives this node by reference.
  const TypeTreeNode noeud = *source;
  TTalmeoListe* grille = FTreeview->Grille();
  ICanvas& canvas = grille->CanvasMesures();
  TGardeCanevas garde(canvas);
  const int32_t m = grille->MargeCellule();
  const int32_t s = grille->DefaultRowHeight();
  TRect r = ALineRect;
  // The node's own elements start after its level's arrow.
  r.Left = std::max(r.Left, grille->DecalageTexteCumul(AInfosCumul));
  // LockEnableCheck greys the node just as a cleared Enabled does; RenommerLigne refuses both in
  // the same way.
  const bool actif = noeud.Enabled && !noeud.LockEnableCheck;
  // A node without a check box but with an AlignAsCheckType enters here too: the square's room is
  // taken and nothing is drawn in it, so its caption lines up with that of a neighbour which has a
  // box.
  if (noeud.CheckType != TypeNodeCheck::ncNone || noeud.AlignAsCheckType != TypeNodeCheck::ncNone) {
    // The square is sized on the default row height, not on this row's, and centred: in a row of
    // 32 with s = 16 and m = 4, it starts 8 + 2 pixels below the top and measures 12 pixels.
    const int32_t haut = r.Top + (r.Bottom - r.Top - s) / 2;
    TRect carre{r.Left + m / 2, haut + m / 2, r.Left + s - m / 2, haut + s - m / 2};
    TEtatDessinCoche etat;
    etat.Coche = noeud.Checked;
    etat.Actif = actif;
    // A switch is twice as wide as it is high, 24 by 12 in the same example. It is widened before
    // drawing so that the caption, placed from carre.Right, starts after it.
    if (noeud.CheckType == TypeNodeCheck::ncToggle) carre.Right = carre.Left + 2 * (carre.Right - carre.Left);
    switch (noeud.CheckType) {
      case TypeNodeCheck::ncRadio: DessinerRadioGP(canvas, carre, etat); break;
      case TypeNodeCheck::ncCheck: DessinerCocheGP(canvas, carre, etat); break;
      case TypeNodeCheck::ncToggle: DessinerToggleSwitchGP(canvas, carre, etat, std::max(1, m / 2)); break;
      case TypeNodeCheck::ncNone: break;
    }
    r.Left = carre.Right + m;
  }
  // An expanded node without images for that state keeps its ordinary ones.
  const QList<int32_t>& gauche =
      !noeud.Rare().LeftImageIndexExpanded.isEmpty() && noeud.EstDeploye ? noeud.Rare().LeftImageIndexExpanded : noeud.LeftImageIndex;
  r.Left = DessinerImages(gauche, r, AState);
  canvas.Font.SetSize(noeud.FontSize);
  if (!noeud.HtmlDocument) {
    // A FontColor of 0 counts as not set: the colour then follows the enabled state.
    const TColor couleur = noeud.FontColor != 0 ? noeud.FontColor : CouleurTexte(actif);
    TRect texte = grille->DrawStdCell(r, noeud.Caption, AState, TAlignment::taLeftJustify, noeud.FontStyles, couleur,
                                      TBrushStyle::bsClear, TVerticalAlignment::taVerticalCenter, 0);
    // The background must fit the text, whose rectangle is known only once DrawStdCell has placed
    // it. The caption drawn above therefore serves as the measure, is covered by the fill and is
    // drawn again. A selected row skips this and keeps its selection colour.
    if (noeud.Rare().BkgColor != 0 && !AState.Contient(TOrqDrawState::gdSelected)) {
      TRect fond{texte.Left - 2, r.Top + 1, texte.Right + m + 2, r.Bottom - 1};
      canvas.Brush.Color = noeud.Rare().BkgColor;
      canvas.Brush.Style = TBrushStyle::bsSolid;
      canvas.FillRect(fond);
      texte = grille->DrawStdCell(r, noeud.Caption, AState, TAlignment::taLeftJustify, noeud.FontStyles, couleur,
                                  TBrushStyle::bsClear, TVerticalAlignment::taVerticalCenter, 0);
    }
    // The fill goes m + 2 pixels past the text, so a second margin is needed to clear it: with m =
    // 4 it ends at +6 and the next element starts at +8.
    r.Left = texte.Right + (noeud.Rare().BkgColor != 0 ? 2 * m : m);
  } else {
    TRect zone = r;
    if (noeud.NombreLignes > 1) zone.Top -= m;
    zone.Left -= m;
    // The copied node shares its document with the stored one, since only the pointer is copied.
    // Colour and enabled state are therefore set again before each drawing rather than taken from
    // the previous one.
    noeud.HtmlDocument->SetOverrideFontColor(noeud.FontColor);
    noeud.HtmlDocument->SetVCLEnabled(actif);
    const TRect peint = grille->DrawStdHTMLCache(zone, noeud.HtmlDocument, AState, nullptr, true);
    r.Left = peint.Right + m;
  }
  r.Left = DessinerImages(noeud.Rare().RightImageIndex, r, AState);
  DessinerCompte(ANumero, noeud, r, ALineRect, AState);
}

// The check count comes first: when FShowCheckCount is set, the child count and its event are not
// reached. With neither option nothing is drawn.
void TInfoColonneTreeList::DessinerCompte(uint32_t ANumero, const TypeTreeNode& ANoeud, const TRect& AR,
                                          const TRect& ALineRect, TListOrqDrawState AState) {
  TTalmeoListe* grille = FTreeview->Grille();
  const bool selectionne = AState.Contient(TOrqDrawState::gdSelected);
  const TFontStyles grasItalique{TFontStyle::fsBold, TFontStyle::fsItalic};
  const TypeTreeNodeRare& rare = ANoeud.Rare();
  if (FTreeview->FShowCheckCount) {
    if (ANoeud.NumerosFils.isEmpty()) return;
    int32_t coches = 0;
    int32_t total = 0;
    // The table is asked only when at least one of the two numbers is not imposed. Each imposed
    // number then replaces its own: counted 2 of 5 with a CustomCheckCount of 3 shows (3/5).
    if (!(rare.HasCustomCheckCount && rare.HasCustomChildCount)) FTreeview->FTable->CompterCoches(ANumero, coches, total);
    if (rare.HasCustomCheckCount) coches = rare.CustomCheckCount;
    if (rare.HasCustomChildCount) total = rare.CustomChildCount;
    grille->DrawStdCell(AR, u"(%1/%2)"_s.arg(coches).arg(total), AState, TAlignment::taLeftJustify, grasItalique,
                        CouleurGrisClair(selectionne), TBrushStyle::bsClear, TVerticalAlignment::taVerticalCenter, 0);
    return;
  }
  if (!FTreeview->FShowChildCount) return;
  TypeInfosCell cellule;
  // A handler replaces the default text altogether, for a leaf as well. If it returns a cell that
  // is not initialized, nothing is drawn, even for a node that has children.
  if (FTreeview->OnNodeCountInfos) {
    cellule = FTreeview->OnNodeCountInfos(FTreeview, ANumero, ANoeud);
  } else if (rare.HasCustomChildCount || !ANoeud.NumerosFils.isEmpty()) {
    const int32_t nombre = rare.HasCustomChildCount ? rare.CustomChildCount : static_cast<int32_t>(ANoeud.NumerosFils.size());
    cellule.CreateStd(u"(%1)"_s.arg(nombre), TAlignment::taLeftJustify, QString());
    cellule.FFontStyle = grasItalique;
  }
  if (!cellule.Initialized()) return;
  // Both 0 and clNone mean that the owner chose no colour.
  if (cellule.FFontColor == 0 || cellule.FFontColor == clNone) cellule.FFontColor = CouleurGrisClair(selectionne);
  TRect r = AR;
  // The text is measured in the cell's own style and font name, then r.Left moves so that it ends
  // near the right edge of the line: with Right = 300, a text of 40 and a margin of 4, it starts
  // at 300 - 40 - 12 = 248.
  if (cellule.FTxtHAlign == TAlignment::taRightJustify) {
    ICanvas& canvas = grille->CanvasMesures();
    TGardeCanevas garde(canvas);
    canvas.Font.Style = cellule.FFontStyle;
    canvas.Font.Name = grille->NomPoliceCellule(cellule.FontName);
    r.Left = ALineRect.Right - canvas.TextWidth(cellule.FTexte) - 3 * grille->MargeCellule();
  }
  // The owner's description may hold more than a text: the grid paints it as any cell of its own.
  cellule.DefaultsProps(r, QPoint(0, 0));
  grille->PeindreInfosCell(cellule, AState, false);
}

// The full path is tried first and measured in the title's font with the " \" that will precede
// it. The compact form shortens only the ancestors, so it may still be too wide; no further
// attempt is made here.
void TInfoColonneTreeList::DessinerCelluleTitre(int32_t, int32_t, TRect& ARect, TListOrqDrawState) {
  if (!FTreeview->FShowNodePath) return;
  TTalmeoListe* grille = FTreeview->Grille();
  QString chemin = FTreeview->CheminNoeudSelectionne(false);
  ICanvas& canvas = grille->CanvasMesures();
  {
    TGardeCanevas garde(canvas);
    grille->AppliquerPoliceTitre(canvas);
    if (canvas.TextWidth(u" \\"_s + chemin) > ARect.Right - ARect.Left) chemin = FTreeview->CheminNoeudSelectionne(true);
  }
  grille->DrawTitleExt(ARect, chemin.isEmpty() ? QString() : u" \\"_s + chemin, clNone, TAlignment::taLeftJustify,
                       TVerticalAlignment::taVerticalCenter, false, clNone, clNone, {});
}

void TInfoColonneTreeList::AppliquerProcedureEdition(int32_t, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                                     bool& AContinuerEdition) {
  // RenommerLigne takes the edit from its start to its validation or cancellation within this
  // call, which leaves nothing to continue. Its result is dropped, so EditerLigne answers true
  // whether or not the node was renamed.
  AContinuerEdition = false;
  FTreeview->RenommerLigne(ARow, AToucheFinale);
}

// ---- View

TQzTreeviewListe::TQzTreeviewListe(QWidget* AParent) : TQzCustomSkinListe(AParent) {
  FShowLines = true;
  ConfigurerTreeview();
}

// The grid belongs to the base and is still there while this runs. The filter and the paint
// callback, which lead back to this object, are taken off first; the interfacer, obtained from the
// table, is then detached before the table is destroyed.
TQzTreeviewListe::~TQzTreeviewListe() {
  Grille()->removeEventFilter(this);
  Grille()->OnPaintStage = nullptr;
  SetInterfaceur(nullptr);
  FTable.reset();
}

// The order counts: the grid is emptied first, then the table is created, then its callbacks and
// the column are set, and only then is the table's interfacer handed to the grid.
void TQzTreeviewListe::ConfigurerTreeview() {
  SetOptions({});
  SetFixedRows(0);
  SetFixedCols(0);
  SetRowCount(0);
  SetOrqOptions({});
  DefinirTailleLignes(0);
  // 16 pixels at the grid's zoom, halves to the even neighbour.
  const double zoom = Grille()->FacteurZoom();
  SetDefaultRowHeight(zoom == 1.0 ? 16 : static_cast<int32_t>(std::lrint(16 * zoom)));
  SetScrollBars(TScrollStyle::ssVertical);
  Grille()->SetCouleurFond(CouleurFondInverse());
  // Applied again now that the view's own adjustment answers.
  Grille()->AppliquerJeuCouleurs(Grille()->JeuCouleurs());
  FTable = CreerUnique<TTableAffTreeList>();
  // The relay holds a pointer to the event member, not the handler itself, so a handler set or
  // replaced later is the one called. With no handler AAccept is left as the table gave it.
  auto relaisAcceptation = [this](TTVAcceptNodeEvent TQzTreeviewListe::*AEvenement) {
    return [this, AEvenement](TObject*, uint32_t ANumero, const TypeTreeNode& ANoeud, bool& AAccept) {
      if (this->*AEvenement) (this->*AEvenement)(this, ANumero, ANoeud, AAccept);
    };
  };
  FTable->SetSurDeploiement(relaisAcceptation(&TQzTreeviewListe::OnNodeExpanding));
  FTable->SetSurRepliement(relaisAcceptation(&TQzTreeviewListe::OnNodeCollapsing));
  // A collapse reported through FSurRepliementVide reaches the owner by the same OnNodeCollapsing
  // as an ordinary one, and can be refused there in the same way.
  FTable->SetSurRepliementVide(relaisAcceptation(&TQzTreeviewListe::OnNodeCollapsing));
  FTable->SetSurCoche([this](TObject*, uint32_t ANumero, const TypeTreeNode& ANoeud, TypeCheckContext AContexte) {
    if (OnNodeChecked) OnNodeChecked(this, ANumero, ANoeud, AContexte);
  });
  FTable->SetSurSuppression([this](TObject*, const std::vector<uint32_t>& ANumeros, bool& AAccept) {
    // Unlike the relays above, this one sets the answer itself before asking the owner, so a
    // deletion is accepted unless a handler refuses it.
    AAccept = true;
    if (OnNodeDeleting) OnNodeDeleting(this, ANumeros, AAccept);
  });
  FTable->SetSurModification([this] { RafraichirLignes(); });
  // The column is created further down, hence the test. The draft cell satisfies the signature;
  // CompleterInfosCumul does not use it.
  FTable->SetSurInfosCumul([this](uint32_t ANumero, TypeInfoCumul& AInfos) {
    TypeInfosCell brouillon;
    if (FColonne) FColonne->CompleterInfosCumul(ANumero, AInfos, brouillon);
  });
  Grille()->OnPaintStage = [this](TTalmeoListe*, int32_t AEtape, bool&) {
    if (AEtape == 2) DessinerLignes();
  };
  FColonne = Creer<TInfoColonneTreeList>(this);
  Grille()->AjouterColonne(FColonne);
  SurSuppressionEvt = [this](QObject*) { SupprimerSelection(); };
  SurSelection = [this](QObject*) { SurSelectionNoeud(); };
  OnKeyDown = [this](QObject*, int& AKey, Qt::KeyboardModifiers AShift) { SurToucheNoeud(AKey, AShift); };
  OnBoutonPlusClick = [this](QObject*) { CreerNoeud(); };
  OnBoutonCrayonClick = [this](QObject*) { EditerNoeudSelectionne(); };
  // Connected only now: once it has the interfacer the grid can ask for row descriptions, and
  // their answers need both the callback and the column set above.
  SetInterfaceur(FTable->Interfaceur());
  Grille()->AjouterSourceHint([this](const QPoint& APoint) {
    bool force = false;
    return HintNoeud(APoint, force);
  });
  LibelleExtraction()->SetVisible(false);
  LibelleSelection()->SetVisible(false);
  SetAvecBouton(TypeBoutonInterne::bDeploiement, true);
  Grille()->installEventFilter(this);
  AjusterLargeurColonne();
}

void TQzTreeviewListe::AjusterLargeurColonne() {
  // The single column takes the width left by the rest of the panel. A panel narrower than
  // LargeurHorsColonnes() gives 0, not a negative width.
  if (FColonne) FColonne->Largeur = std::max(0, width() - LargeurHorsColonnes());
  Grille()->AppliquerColonnes();
}

void TQzTreeviewListe::resizeEvent(QResizeEvent* AEvenement) {
  TQzCustomSkinListe::resizeEvent(AEvenement);
  AjusterLargeurColonne();
  // The panel laid its grid out as wide as the former column: a tree made wider kept its former width, its captions
  // cut there. It is laid out again with the column at its new width.
  Realigner();
}

void TQzTreeviewListe::ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) {
  // The base goes first: the column's width and the variable row heights are derived from the
  // panel's measures and the default row height, and must be taken after it has dealt with the new
  // resolution.
  TQzCustomSkinListe::ChangerPPIEcran(ANouveau, AAncien);
  TGardeMiseAJour garde(this);
  AjusterLargeurColonne();
  RafraichirLignes();
}

// ---- Options

void TQzTreeviewListe::ChangerOption(TOrqOption AOption, bool AValeur) {
  // The set is read, changed and written back whole, so the other options keep their value.
  TOrqOptions options = OrqOptions();
  if (AValeur)
    options.Inclure(AOption);
  else
    options.Exclure(AOption);
  SetOrqOptions(options);
}

// The button and the option go together: the first lets the user start an edit, the second makes
// CompleterInfosCumul describe the rows as editable.
void TQzTreeviewListe::SetActiverEdition(bool AValeur) {
  SetAvecBouton(TypeBoutonInterne::bCrayon, AValeur);
  ChangerOption(TOrqOption::AvecModification, AValeur);
}

void TQzTreeviewListe::SetActiverSuppression(bool AValeur) {
  SetAvecBouton(TypeBoutonInterne::bPoubelle, AValeur);
  ChangerOption(TOrqOption::AvecSuppression, AValeur);
}

// The flag is read while painting and changes neither the number of rows nor their height, so a
// repaint is enough. The same holds for SetShowCheckCount and SetShowLines.
void TQzTreeviewListe::SetShowChildCount(bool AValeur) {
  FShowChildCount = AValeur;
  Redessiner();
}

void TQzTreeviewListe::SetShowCheckCount(bool AValeur) {
  FShowCheckCount = AValeur;
  Redessiner();
}

void TQzTreeviewListe::SetShowLines(bool AValeur) {
  FShowLines = AValeur;
  Redessiner();
}

void TQzTreeviewListe::SetShowNodePath(bool AValeur) {
  // Without this test a repeated false would take one more row off the count.
  if (FShowNodePath == AValeur) return;
  FShowNodePath = AValeur;
  if (AValeur) {
    // The title needs a row to exist before it can be fixed, even in an empty tree, hence the
    // minimum of 1. RafraichirLignes below then sets the row count again from the table.
    SetRowCount(std::max(RowCount(), 1));
    SetFixedRows(1);
    Grille()->SetRowHeights(0, DefaultRowHeight());
  } else {
    SetFixedRows(0);
    // Takes the title's row off the count: five nodes under a title are 6 rows and become 5.
    SetRowCount(std::max(RowCount() - 1, 0));
  }
  RafraichirLignes();
}

void TQzTreeviewListe::SetLockButtons(bool AValeur) {
  // CompleterInfosCumul reads the flag each time it is asked, so the arrows follow at the next
  // painting without recomputing the rows.
  FLockButtons = AValeur;
  update();
  Grille()->Invalider();
}

void TQzTreeviewListe::SetVariableRowHeight(bool AValeur) {
  FVariableRowHeight = AValeur;
  // RafraichirLignes leaves the heights alone once the flag is off, so the tall rows must be
  // brought back here. The loop starts after the fixed rows and leaves the title's height as it
  // is.
  if (!AValeur) {
    TGardePanneau garde(this);
    for (int32_t r = FixedRows(); r < RowCount(); ++r) Grille()->SetRowHeights(r, DefaultRowHeight());
  }
  RafraichirLignes();
}

void TQzTreeviewListe::SetVariableIconSpacing(bool AValeur) {
  FVariableIconSpacing = AValeur;
  RafraichirLignes();
}

// ---- Rows

void TQzTreeviewListe::RafraichirLignes() {
  // The row count is set before the heights, which are given row by row and need the rows to
  // exist.
  Grille()->DefinirNombreLignesDonnees(FTable->NombreLignesAffichees(), true);
  MettreAJourBoutons();
  if (FVariableRowHeight) {
    TGardePanneau garde(this);
    for (int32_t i = 1; i <= FTable->NombreLignesAffichees(); ++i)
      if (const TypeTreeNode* noeud = FTable->Noeud(FTable->NumeroArticleLigne(i)))
        Grille()->SetRowHeights(FixedRows() + i - 1, DefaultRowHeight() * std::max(1, noeud->NombreLignes));
  }
  Grille()->Invalider();
}

void TQzTreeviewListe::Redessiner() {
  // While the table is locked the repaint is left out: ending the lock recomputes the tree, and
  // RafraichirLignes repaints then.
  if (!FTable->EstEnMiseAJour()) Grille()->Invalider();
}

bool TQzTreeviewListe::BeginUpdate() {
  TQzCustomSkinListe::BeginUpdate();
  const bool debut = FTable->DebutMiseAJour();
  // The selection is kept as node numbers, because lines shift as the tree changes. It is taken
  // when the table's lock opens; a nested call that gets false leaves the saved list untouched.
  if (debut) FSelectionMemorisee = GetNoeudsSelectionnes();
  return debut;
}

void TQzTreeviewListe::EndUpdate() {
  if (FTable->FinMiseAJour() && !FSelectionMemorisee.empty()) {
    std::vector<int32_t> lignes;
    for (uint32_t n : FSelectionMemorisee)
      if (const int32_t ligne = FTable->LigneArticle(n); ligne > 0) lignes.push_back(ligne);
    Grille()->SetLignesSelectionnees(lignes);
  }
  FSelectionMemorisee.clear();
  TQzCustomSkinListe::EndUpdate();
}

bool TQzTreeviewListe::InfoNoeudLigne(int32_t ALigne, TypeNodeInfo& AInfo) {
  AInfo = TypeNodeInfo{};
  const uint32_t numero = FTable->NumeroArticleLigne(ALigne);
  if (!numero || !FTable->LireNoeud(numero, AInfo.Node)) return false;
  AInfo.Numero = numero;
  AInfo.AbsoluteIndex = ALigne - 1;
  // The root is not an article, so Noeud() cannot give it. This local copy must live as long as
  // pere, which may point to it.
  const TypeTreeNode racine = FTable->GetRacine();
  const TypeTreeNode* pere = AInfo.Node.NumeroPere ? FTable->Noeud(AInfo.Node.NumeroPere) : &racine;
  AInfo.Index = pere ? static_cast<int32_t>(pere->NumerosFils.indexOf(numero)) : -1;
  return true;
}

bool TQzTreeviewListe::InfosCumulNoeud(uint32_t ANumero, TypeInfoCumul& AInfos) {
  // There is nothing to ask while no interfacer is connected, as before the end of the
  // configuration or after the destructor has detached it.
  const IPtr<IInterfaceurListe> interfaceur = GetInterfaceur();
  if (!interfaceur || !interfaceur->GetIndexAffichage()) return false;
  // The table's answer holds the column's completion.
  return interfaceur->GetInfosCumul(ANumero, AInfos);
}

uint32_t TQzTreeviewListe::NoeudEnPosition(int32_t AX, int32_t AY, TypeTreeNode& ANoeud) {
  const TListCoord cellule = Grille()->MouseCoord(AX, AY);
  // 0 means no node there: the title row is excluded here, and a row without an article fails the
  // test below.
  if (cellule.Y < FixedRows()) return 0;
  const uint32_t numero = FTable->NumeroArticleLigne(cellule.Y - FixedRows() + 1);
  return numero && FTable->LireNoeud(numero, ANoeud) ? numero : 0;
}

// ---- Nodes

void TQzTreeviewListe::ModifierNoeud(uint32_t ANumero, const TypeTreeNode& ANoeud) {
  TypeTreeNode stocke;
  // Number 0 is the root, which is not changed this way.
  if (ANumero == 0 || !FTable->LireNoeud(ANumero, stocke)) return;
  // The structure, the expansion and the check fields stay the table's; the rest comes from ANoeud.
  TypeTreeNode nouveau = ANoeud;
  nouveau.ChampTri = stocke.ChampTri;
  nouveau.Visible = stocke.Visible;
  nouveau.NumeroPere = stocke.NumeroPere;
  nouveau.EstDeploye = stocke.EstDeploye;
  nouveau.Level = stocke.Level;
  nouveau.NumerosFils = stocke.NumerosFils;
  nouveau.Checked = stocke.Checked;
  nouveau.AlignAsCheckType = stocke.AlignAsCheckType;
  nouveau.GroupIndex = stocke.GroupIndex;
  // The old document is freed when ANoeud brings another one. If both nodes hold the same pointer
  // it must survive, since it is about to be stored again.
  if (stocke.HtmlDocument && ANoeud.HtmlDocument && stocke.HtmlDocument != ANoeud.HtmlDocument)
    delete stocke.HtmlDocument;
  FTable->ModifierNoeud(ANumero, nouveau);
  // Checked was held back above so that the change goes through CocherNoeud, which applies the
  // rules linking the nodes; storing it directly would leave siblings and parents as they were. It
  // comes after ModifierNoeud because the new CheckType has to be in place.
  if (ANoeud.Checked != stocke.Checked || ANoeud.CheckType != stocke.CheckType)
    FTable->CocherNoeud(ANumero, ANoeud.Checked, TypeCheckContext::ccConstraints);
}

void TQzTreeviewListe::SupprimerNoeuds(const std::vector<uint32_t>& ANumeros) {
  // The bracket groups the removal into one recomputation and restores the selection of the nodes
  // that remain. When debut is false the lock belongs to a caller further out, who ends it.
  const bool debut = BeginUpdate();
  FTable->SupprimerNoeuds(ANumeros);
  if (debut) EndUpdate();
}

void TQzTreeviewListe::ViderArbre() {
  FTable->Vider();
  RafraichirLignes();
}

void TQzTreeviewListe::DeployerNoeud(uint32_t ANumero, bool ARecursif) {
  const bool debut = BeginUpdate();
  FTable->DeployerNoeud(ANumero, ARecursif);
  if (debut) EndUpdate();
}

// A linear search that returns the first match in the order of GetNumeros(). A null AData matches
// the first node that has no data.
uint32_t TQzTreeviewListe::NoeudDeData(TObject* AData) {
  for (uint32_t n : FTable->GetNumeros())
    if (const TypeTreeNode* noeud = FTable->Noeud(n); noeud && noeud->Data == AData) return n;
  return 0;
}

bool TQzTreeviewListe::EstAncetre(uint32_t ANumero, uint32_t AAncetre) {
  // EstDansSousArbre counts the node itself as inside, so equality is excluded here. The root,
  // number 0, is not reported as an ancestor.
  return ANumero != AAncetre && AAncetre != 0 && FTable->EstDansSousArbre(ANumero, AAncetre);
}

void TQzTreeviewListe::InverserCoche(uint32_t ANumero) {
  const TypeTreeNode* noeud = FTable->Noeud(ANumero);
  if (!noeud || !noeud->ACaseACocher() || !noeud->Enabled) return;
  FTable->CocherNoeud(ANumero, !noeud->Checked, TypeCheckContext::ccUserAction);
  // Raised once, after CocherNoeud has returned: a handler here finds the checks settled, whereas
  // OnNodeChecked is called from within the table.
  if (OnEndOfCheckConstraints) OnEndOfCheckConstraints(this);
  Redessiner();
}

// ---- Selection

void TQzTreeviewListe::AfficherEtSelectionnerNoeud(uint32_t ANumero) {
  // Must come first: a node under a collapsed parent has no line, and the test below would leave
  // nothing selected. For number 0 the method just clears the selection.
  FTable->AfficherNoeud(ANumero);
  Grille()->ViderSelection();
  if (const int32_t ligne = FTable->LigneArticle(ANumero); ligne > 0) {
    Grille()->SetLignesSelectionnees({ligne});
    Grille()->RendreVisible(TListCoord{0, ligne + FixedRows() - 1});
  }
  Grille()->Invalider();
}

void TQzTreeviewListe::SelectionnerNoeud(uint32_t ANumero) {
  Grille()->ViderSelection();
  AfficherEtSelectionnerNoeud(ANumero);
  // The event is raised for a node that obtained a line. SupprimerSelection passes 0 when its node
  // is gone, which empties the selection without raising it here.
  if (FTable->LigneArticle(ANumero) > 0 && OnNodeChange) OnNodeChange(this, ANumero, FTable->Article(ANumero));
  Redessiner();
}

void TQzTreeviewListe::SelectionnerNoeuds(const std::vector<uint32_t>& ANumeros) {
  Grille()->ViderSelection();
  std::vector<int32_t> lignes;
  // Two passes are needed: showing one node may expand its ancestors and push down the lines of
  // the others, so the lines are read once all the nodes are shown.
  for (uint32_t n : ANumeros) FTable->AfficherNoeud(n);
  for (uint32_t n : ANumeros)
    if (const int32_t ligne = FTable->LigneArticle(n); ligne > 0) lignes.push_back(ligne);
  Grille()->SetLignesSelectionnees(lignes);
  // The row brought into view is that of the last requested node that has a line, not necessarily
  // the lowest one.
  if (!lignes.empty()) Grille()->RendreVisible(TListCoord{0, lignes.back() + FixedRows() - 1});
  Redessiner();
}

// Takes the last entry of the selection, while SurSelectionNoeud and CheminNoeudSelectionne take
// entry 1. The entries count from 1, and the two answers can differ only when several rows are
// selected.
uint32_t TQzTreeviewListe::NoeudSelectionne() const {
  const int32_t nombre = Grille()->NombreLignesSelectionnees();
  return nombre > 0 ? FTable->NumeroArticleLigne(Grille()->GetLigneSelectionnee(nombre)) : 0;
}

std::vector<uint32_t> TQzTreeviewListe::GetNoeudsSelectionnes() const {
  std::vector<uint32_t> noeuds;
  for (int32_t ligne : Grille()->FLignesSelectionnees)
    if (const uint32_t n = FTable->NumeroArticleLigne(ligne)) noeuds.push_back(n);
  return noeuds;
}

void TQzTreeviewListe::SurSelectionNoeud() {
  if (!OnNodeChange) return;
  if (Grille()->NombreLignesSelectionnees() == 0) {
    // An emptied selection is announced as number 0 with a blank node, so a handler must test the
    // number before using the node.
    OnNodeChange(this, 0, TypeTreeNode{});
    return;
  }
  const uint32_t numero = FTable->NumeroArticleLigne(Grille()->GetLigneSelectionnee(1));
  TypeTreeNode noeud;
  if (numero && FTable->LireNoeud(numero, noeud)) OnNodeChange(this, numero, noeud);
}

QString TQzTreeviewListe::CheminNoeudSelectionne(bool ACompact) {
  const int32_t nombre = Grille()->NombreLignesSelectionnees();
  const uint32_t selectionne = nombre > 0 ? FTable->NumeroArticleLigne(Grille()->GetLigneSelectionnee(1)) : 0;
  QStringList noms;
  // Climbs from the selected node to the root, putting each name in front of the previous ones.
  // The walk is limited to the number of nodes, so it ends even if the parent links formed a loop.
  int64_t reste = FTable->NombreNoeuds();
  for (uint32_t n = selectionne; n != 0 && reste-- > 0;) {
    const TypeTreeNode* noeud = FTable->Noeud(n);
    if (!noeud) break;
    QString nom = NomCheminNoeudTree(*noeud);
    // A compacted name is 12 characters long at most: "Documentation", with 13, becomes
    // "Documenta...". The selected node keeps its full name.
    if (ACompact && n != selectionne && nom.size() > 12) nom = nom.left(9) + u"..."_s;
    noms.prepend(nom);
    n = noeud->NumeroPere;
  }
  return noms.join(u'\\');
}

// ---- Editing, creating, deleting

bool TQzTreeviewListe::RenommerLigne(int32_t ARow, TypeToucheDeValidation& AToucheFinale) {
  const uint32_t numero = FTable->NumeroArticleLigne(ARow - FixedRows() + 1);
  TypeTreeNode noeud;
  if (!numero || !FTable->LireNoeud(numero, noeud) || !noeud.Enabled || noeud.LockEnableCheck) return false;
  QString texte = noeud.Caption;
  bool accepter = true;
  // The owner may change the text proposed for editing as well as refuse the edit; the caption in
  // the table is untouched until validation.
  if (OnNodeEditing) OnNodeEditing(this, numero, noeud, texte, accepter);
  if (!accepter) return false;
  Grille()->DefinirEdition(Grille()->CellRect(0, ARow), false);
  const bool valide = EditerCelluleListe(Grille(), 255, true, false, nullptr, AToucheFinale, texte);
  // The editing zone is cleared before the result is tested, so a cancelled edit does not leave it
  // on the grid.
  Grille()->DefinirEdition(TRect{}, false);
  if (!valide) return false;
  noeud.Caption = texte;
  // The node written back is the copy read before the edit, with its new caption. The method
  // answers true for a validated edit even if the table stored nothing, in which case OnNodeEdited
  // is not raised.
  if (FTable->ModifierNoeud(numero, noeud)) {
    Grille()->Invalider();
    if (OnNodeEdited) OnNodeEdited(this, numero, noeud);
  }
  return true;
}

bool TQzTreeviewListe::EditerLigne(int32_t ARow) {
  TypeToucheDeValidation touche{};
  bool continuer = false;
  FColonne->AppliquerProcedureEdition(0, ARow, touche, continuer);
  // Gives the keyboard back to the grid after the edit, also when the rename was refused or
  // cancelled.
  Grille()->setFocus();
  return true;
}

bool TQzTreeviewListe::EditerNoeudSelectionne() {
  if (Grille()->NombreLignesSelectionnees() == 0) return false;
  return EditerLigne(Grille()->GetLigneSelectionnee(1) + FixedRows() - 1);
}

// The node is inserted first and named afterwards, because the editor needs a row to open on. It
// goes under the selected node, or under the root when nothing is selected.
void TQzTreeviewListe::CreerNoeud() {
  const int32_t nombre = Grille()->NombreLignesSelectionnees();
  const uint32_t pere = nombre > 0 ? FTable->NumeroArticleLigne(Grille()->GetLigneSelectionnee(1)) : 0;
  const uint32_t numero =
      FTable->AjouterNoeudFils(pere, cPositionPremierFils, TypeTreeNode::DefaultTreeNode(QString(), nullptr));
  if (!numero) return;
  // The parent has to be expanded: under a collapsed one the new node would have no line, the
  // rename would not start and the node would be removed again at the end.
  if (pere) FTable->DeployerNoeud(pere, false);
  const int32_t ligne = FTable->LigneArticle(numero);
  TypeToucheDeValidation touche{};
  if (ligne > 0 && RenommerLigne(ligne + FixedRows() - 1, touche)) {
    Grille()->SetLignesSelectionnees({ligne});
    Grille()->setFocus();
    return;
  }
  // A node whose first name was not given does not stay.
  FTable->SupprimerNoeuds({numero});
}

void TQzTreeviewListe::SupprimerSelection() {
  // Read before the deletion, which takes the rows away. The node may still exist afterwards, for
  // instance if OnNodeDeleting refused, and it is then selected again.
  const uint32_t dernier = NoeudSelectionne();
  FTable->SupprimerNoeuds(GetNoeudsSelectionnes());
  SelectionnerNoeud(FTable->Existe(dernier) ? dernier : 0);
}

// ---- Keyboard and mouse

void TQzTreeviewListe::SurToucheNoeud(int& AKey, Qt::KeyboardModifiers AShift) {
  if (AKey == Qt::Key_Space) {
    if (Grille()->NombreLignesSelectionnees() > 0)
      InverserCoche(FTable->NumeroArticleLigne(Grille()->GetLigneSelectionnee(1)));
  } else if (AKey == Qt::Key_Plus && AShift.testFlag(Qt::KeypadModifier)) {
    if (ActiverCreation() && OnBoutonPlusClick) OnBoutonPlusClick(this);
  } else if (AKey == Qt::Key_F2) {
    if (ActiverEdition()) EditerNoeudSelectionne();
  }
}

void TQzTreeviewListe::SurPressionSouris(const QPoint& APoint, bool ADoubleClic) {
  // The filter runs before the grid receives the press, so this is still the selection from before
  // the click. Comparing it with the node under the mouse tells a click on a node already
  // selected, which starts a rename on release, from one that merely selects.
  const uint32_t avant = NoeudSelectionne();
  FClicSurSelection = false;
  // The second press of a double click leaves the flag cleared, so its release does not open the
  // editor.
  if (ADoubleClic) return;
  TypeTreeNode noeud;
  const uint32_t numero = NoeudEnPosition(APoint.x(), APoint.y(), noeud);
  FClicSurSelection = numero != 0 && numero == avant;
}

bool TQzTreeviewListe::SurRelachementSouris(const QPoint& APoint) {
  TypeTreeNode noeud;
  const uint32_t numero = NoeudEnPosition(APoint.x(), APoint.y(), noeud);
  TypeInfoCumul infos;
  if (!numero || !InfosCumulNoeud(numero, infos) || !noeud.Enabled) return false;
  const int32_t x0 = Grille()->DecalageTexteCumul(infos);
  const int32_t s = DefaultRowHeight();
  // The check box answers over one row height from the start of the node's elements: with x0 = 40
  // and s = 16, x from 40 to 56. Past it, or from x0 for a node without a box, the click may start
  // a rename.
  if (APoint.x() >= x0 && APoint.x() <= x0 + s && noeud.ACaseACocher()) {
    bool accepter = true;
    if (OnNodeChecking) OnNodeChecking(this, numero, noeud, accepter);
    if (accepter) InverserCoche(numero);
    Redessiner();
    return true;
  }
  if (FClicSurSelection && APoint.x() >= (noeud.ACaseACocher() ? x0 + s : x0)) {
    // Cleared before the edit starts, so that one click opens a single edit.
    FClicSurSelection = false;
    EditerLigne(Grille()->MouseCoord(APoint.x(), APoint.y()).Y);
    return true;
  }
  return false;
}

bool TQzTreeviewListe::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AObjet != Grille()) return TQzCustomSkinListe::eventFilter(AObjet, AEvenement);
  switch (AEvenement->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* souris = static_cast<QMouseEvent*>(AEvenement);
      if (souris->button() == Qt::LeftButton)
        SurPressionSouris(souris->position().toPoint(), AEvenement->type() == QEvent::MouseButtonDblClick);
      else
        FClicSurSelection = false;
      // False lets the press go on to the grid, which makes its own selection from it.
      return false;
    }
    case QEvent::MouseButtonRelease: {
      auto* souris = static_cast<QMouseEvent*>(AEvenement);
      if (souris->button() != Qt::LeftButton) return false;
      // The grid's own release first (selection, expansion), then the node's.
      const QPointer<TTalmeoListe> grille = Grille();
      // event() is called directly, which does not pass through the event filters, so this method
      // is not entered again. The cast is needed because event() is public in QObject but
      // protected in QWidget.
      static_cast<QObject*>(grille.data())->event(AEvenement);
      if (grille) SurRelachementSouris(souris->position().toPoint());
      // The grid has already had the release; true keeps Qt from delivering it a second time.
      return true;
    }
    default: return false;
  }
}

// ---- Panel

void TQzTreeviewListe::DoBoutonFlecheClick(intptr_t ATag) {
  TypeNodeInfo origine;
  if (Grille()->NombreLignesSelectionnees() == 1 && InfoNoeudLigne(Grille()->GetLigneSelectionnee(1), origine)) {
    // Tag 1 moves the node down, to its next sibling; another value moves it up.
    const int32_t sens = ATag == 1 ? 1 : -1;
    bool accepter = true;
    const uint32_t voisin = sens == 1 ? FTable->FrereSuivant(origine.Numero) : FTable->FrerePrecedent(origine.Numero);
    TypeNodeInfo destination;
    if (OnNodeUpDown && voisin && InfoNoeudLigne(FTable->LigneArticle(voisin), destination))
      OnNodeUpDown(this, origine, destination, accepter);
    // The line is read again after the move, because the node has changed rows. Without a handler
    // the move is attempted even when there is no neighbour, and the table's answer decides.
    if (accepter && FTable->DeplacerNoeud(origine.Numero, sens))
      Grille()->SetLignesSelectionnees({FTable->LigneArticle(origine.Numero)});
  }
  TQzCustomSkinListe::DoBoutonFlecheClick(ATag);
}

// A handler of OnNodeAcceptUpDown decides alone, for a selection of any size. Without one, the
// arrows are enabled only for a single selected node, by its place among its siblings.
bool TQzTreeviewListe::DoUpdateEtatBoutonsFleches(bool& ABasEnabled, bool& AHautEnabled) {
  ABasEnabled = false;
  AHautEnabled = false;
  if (OnNodeAcceptUpDown)
    OnNodeAcceptUpDown(this, GetNoeudsSelectionnes(), ABasEnabled, AHautEnabled);
  else if (Grille()->NombreLignesSelectionnees() == 1)
    FTable->EtatFleches(NoeudSelectionne(), ABasEnabled, AHautEnabled);
  return true;
}

void TQzTreeviewListe::DoDeploiement(bool ADeployer, int32_t ANumero) {
  TQzCustomSkinListe::DoDeploiement(ADeployer, ANumero);
  const TTVNodeEvent& evenement = ADeployer ? OnNodeExpanded : OnNodeCollapsed;
  if (!evenement) return;
  // The grid tells the expansion without its row's node: the table remembers it.
  const uint32_t numero = ANumero > 0 ? static_cast<uint32_t>(ANumero) : FTable->DernierNoeudDeploye();
  TypeTreeNode noeud;
  // The event is raised even if the node can no longer be read, with a blank node in its place.
  if (!FTable->LireNoeud(numero, noeud)) noeud = TypeTreeNode{};
  evenement(this, numero, noeud);
}

void TQzTreeviewListe::MettreAJourBoutons() {
  TQzCustomSkinListe::MettreAJourBoutons();
  // The base can ask for this while the table does not exist yet, early in ConfigurerTreeview.
  if (!FTable) return;
  const bool selection = Grille()->NombreLignesSelectionnees() > 0;
  auto activer = [this](TypeBoutonInterne ABouton, bool AValeur) {
    if (!AvecBouton(ABouton)) return;
    if (TQzSkinListeBoutonImage* bouton = GetBoutonInterne(ABouton)) bouton->setEnabled(AValeur);
  };
  bool suppression = selection;
  // The owner is asked only when something is selected, and its answer then replaces the default.
  // The row passed is a grid row, hence the conversion from the line.
  if (selection && SurRequeteSuppressionEvt)
    suppression = SurRequeteSuppressionEvt(this, TListCoord{0, Grille()->GetLigneSelectionnee(1) + FixedRows() - 1});
  activer(TypeBoutonInterne::bPoubelle, suppression);
  const bool lignes = FTable->NombreLignesAffichees() > 0;
  activer(TypeBoutonInterne::bDeploiement, lignes);
  activer(TypeBoutonInterne::bExport, lignes);
  activer(TypeBoutonInterne::bCrayon, selection);
}

// Every row that is not selected on the plain background: white, black in the dark theme.
void TQzTreeviewListe::AjusterCouleurs(TCouleursEtatsCellule& AColors) {
  // Entry 7 is the model for entries 0 to 6; it keeps its own colour, as does whatever follows it.
  std::fill(AColors.begin(), AColors.begin() + 7, AColors[7]);
}

bool TQzTreeviewListe::AccepterSelonEvenement(uint32_t ANumero, const TypeTreeNode& ANoeud,
                                              const TTVAcceptNodeEvent& AEvenement) {
  // No handler means acceptance, and a handler starts from true: it has to act only to refuse.
  if (!AEvenement) return true;
  bool accepter = true;
  AEvenement(this, ANumero, ANoeud, accepter);
  return accepter;
}

// ---- Dragging nodes

TypeDecisionDepotNoeud TQzTreeviewListe::EvaluerDepotNoeud(const TypeNodeInfo& AOrigine,
                                                           const TypeNodeInfo& ADestination, bool ADescente,
                                                           bool ASousMilieu) {
  // Decides what a drop would do without moving anything; the caller turns the result into the
  // drag's look.
  TypeDecisionDepotNoeud decision;
  decision.Accepte = AOrigine.AbsoluteIndex != ADestination.AbsoluteIndex;
  if (!decision.Accepte) return decision;
  auto refuser = [&] {
    decision.Action = TypeActionDepotNoeud::adnChangerPosition;
    decision.Accepte = false;
    decision.Hint = QzTreeviewListe_RS_ParentError.Texte();
    return decision;
  };
  // A node never goes inside its own subtree.
  if (FTable->EstDansSousArbre(ADestination.Numero, AOrigine.Numero)) return refuser();
  const bool dedans = ADestination.Node.ActionDrop.Contient(TypeActionDropElement::adDropIn);
  const bool position = ADestination.Node.ActionDrop.Contient(TypeActionDropElement::adMovePos);
  const bool sourceAuDessus = AOrigine.AbsoluteIndex < ADestination.AbsoluteIndex;
  // The line shows where the node will land: below the target when it comes from above, above it
  // when it comes from below. DeposerNoeud and SurInfosDepot choose dkBottom and dkUp by the same
  // rule.
  auto changerPosition = [&] {
    decision.Action = TypeActionDepotNoeud::adnChangerPosition;
    decision.Ligne = sourceAuDessus ? TypeLigneDepotNoeud::ldnBas : TypeLigneDepotNoeud::ldnHaut;
    return decision;
  };
  auto insererDedans = [&] {
    // The node is already a child of that target, so dropping it inside would change nothing.
    if (ADestination.Numero == AOrigine.Node.NumeroPere) return refuser();
    decision.Action = TypeActionDepotNoeud::adnInsererDedans;
    decision.Ligne = TypeLigneDepotNoeud::ldnDedans;
    return decision;
  };
  // When the target accepts both actions, the half of the row first entered means inside and the
  // far half means position. Moving down over a row from 20 to 36, y = 24 inserts inside and y =
  // 30 places after; moving up, the halves are reversed. The answer changes within the row, hence
  // the request to evaluate it again there.
  if (dedans && position) {
    decision.ReevaluerDansLaLigne = true;
    return (ADescente && ASousMilieu) || (!ADescente && !ASousMilieu) ? changerPosition() : insererDedans();
  }
  if (dedans) return insererDedans();
  if (position) return changerPosition();
  return refuser();
}

// A position drop becomes dkUp or dkBottom by comparing the lines before the move. Afterwards the
// node has another line, so it is looked up again by number for the selection.
bool TQzTreeviewListe::DeposerNoeud(const TypeNodeInfo& AOrigine, const TypeNodeInfo& ADestination,
                                    TypeActionDepotNoeud AAction) {
  if (AOrigine.AbsoluteIndex == ADestination.AbsoluteIndex) return false;
  TypeDropKind genre = TypeDropKind::dkInside;
  if (AAction != TypeActionDepotNoeud::adnInsererDedans)
    genre = ADestination.AbsoluteIndex < AOrigine.AbsoluteIndex ? TypeDropKind::dkUp : TypeDropKind::dkBottom;
  if (!FTable->DeplacerNoeudVers(AOrigine.Numero, ADestination.Numero, genre)) return false;
  Grille()->SetLignesSelectionnees({FTable->LigneArticle(AOrigine.Numero)});
  Redessiner();
  return true;
}

// ---- The row drag, for nodes

namespace {

// Carries the dragged node from the tree where the drag starts to the control that receives it,
// which may know nothing of the first. The node is a snapshot taken at the start, and the object
// is freed when its last holder releases it.
class TTreeViewDragInfo : public TObjetInterfacable, public ITreeviewDragInfo {
  ORQ_INTERFACES(TTreeViewDragInfo, TObjetInterfacable, ITreeviewDragInfo)
 public:
  explicit TTreeViewDragInfo(const TypeNodeInfo& AOrigine)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FOrigine(AOrigine) {}
  TypeNodeInfo GetOriginNodeInfo() override { return FOrigine; }

 private:
  TypeNodeInfo FOrigine;
};

// The node a drag from another control carries, or none.
bool NoeudDuGlissement(TDragControlTalmeo* ADrag, TypeNodeInfo& AInfo) {
  IPtr<IInterface> extension;
  // On failure AInfo is not touched, so a drag that carries no node gives the owner's event a
  // blank origin.
  if (!ADrag->DicoExtensions().TryGetNonType(ITreeviewDragInfo::IID, extension)) return false;
  const IPtr<ITreeviewDragInfo> info = Supports<ITreeviewDragInfo>(extension);
  if (!info) return false;
  AInfo = info->GetOriginNodeInfo();
  return true;
}

}  // namespace

bool TQzTreeviewListe::SurCreationGlissement(const TListCoord& AOrigine, std::unique_ptr<TDragControlTalmeo>& ADrag) {
  TypeNodeInfo origine;
  // A row without a node, such as the title, does not start a drag.
  if (!ADrag || !InfoNoeudRangee(AOrigine.Y, origine)) return false;
  ADrag->LookDragAction = TDragAction::dlaChangerPosition;
  ADrag->DicoExtensions().AjouterExtension(ITreeviewDragInfo::IID,
                                           IPtr<IInterface>(static_cast<ITreeviewDragInfo*>(Creer<TTreeViewDragInfo>(origine))));
  ADrag->Title = origine.Node.Caption;
  // -1 means no previous position: the first evaluation of the drag then counts as a downward
  // move.
  FYGlissement = -1;
  return OnDragCreateNoeud ? OnDragCreateNoeud(this, origine, ADrag.get()) : true;
}

void TQzTreeviewListe::SurInfosGlissement(TDragControlTalmeo* ADrag, TDragState AEtat, const TListCoord& AOrigine,
                                          const TListCoord& ACible) {
  TTalmeoListe* grille = Grille();
  TypeNodeInfo origine, destination;
  const bool deLaListe = ADrag->Control() == grille;
  const bool source = deLaListe ? InfoNoeudRangee(AOrigine.Y, origine) : NoeudDuGlissement(ADrag, origine);
  const bool cible = ACible.Y >= 0 && InfoNoeudRangee(ACible.Y, destination);
  const std::optional<QPoint> curseur = PositionCurseur();
  // Without a cursor position the last known one is reused. The direction comes from comparing it
  // with the previous y: 36 after 40 is upward, and an unchanged y counts as downward.
  const int32_t y = curseur ? grille->mapFromGlobal(*curseur).y() : FYGlissement;
  const bool descente = FYGlissement < 0 || y >= FYGlissement;
  FYGlissement = y;
  // Cleared at each evaluation, then set again only where the answer depends on the place within
  // the row; otherwise the state of the previous row would remain.
  grille->FGlissementContinu = false;
  if (deLaListe && source && cible) {
    const TRect rect = grille->CellRect(ACible.X, ACible.Y);
    const bool sousMilieu = y >= rect.Top + rect.Height() / 2;
    const TypeDecisionDepotNoeud decision = EvaluerDepotNoeud(origine, destination, descente, sousMilieu);
    ADrag->Hint = decision.Hint;
    ADrag->AcceptDrag = decision.Accepte;
    // Over its own row the drag keeps the grid's action: a drop there does nothing, and says nothing.
    if (origine.AbsoluteIndex != destination.AbsoluteIndex)
      ADrag->LookDragAction = decision.Action == TypeActionDepotNoeud::adnInsererDedans
                                  ? TDragAction::dlaInsererDedans
                                  : TDragAction::dlaChangerPosition;
    if (decision.Accepte) {
      grille->FGlissementContinu = decision.ReevaluerDansLaLigne;
      ADrag->OverlayRect = rect;
      ADrag->OverlayLine = decision.Ligne == TypeLigneDepotNoeud::ldnDedans ? TDragControlTalmeo::TDropLinePosition::dlpInside
                           : decision.Ligne == TypeLigneDepotNoeud::ldnHaut ? TDragControlTalmeo::TDropLinePosition::dlpTop
                                                                            : TDragControlTalmeo::TDropLinePosition::dlpBottom;
    }
  } else if (!deLaListe && cible) {
    // For a drag from another control nothing is accepted or refused here: that is left to
    // OnDragInfosNoeud. Over a node that takes both actions, the flag is set as for a drag within
    // the tree.
    const TypeActionDrop actions = destination.Node.ActionDrop;
    grille->FGlissementContinu =
        actions.Contient(TypeActionDropElement::adDropIn) && actions.Contient(TypeActionDropElement::adMovePos);
  }
  // Raised after the default decision, so the handler may overwrite the hint, the acceptance or
  // the action. Either node is blank when its row or its drag gave none.
  if (OnDragInfosNoeud) OnDragInfosNoeud(this, ADrag, AEtat, origine, destination);
  TQzCustomSkinListe::SurInfosGlissement(ADrag, AEtat, AOrigine, ACible);
}

void TQzTreeviewListe::SurInfosDepot(TDragControlTalmeo* ADrag, TDropTargetInfo ACible, const TListCoord& AOrigine,
                                     const TListCoord& ADestination) {
  TypeNodeInfo origine, destination;
  TypeDropKind genre = TypeDropKind::dkInside;
  bool accepte = false;
  Grille()->FGlissementContinu = false;
  if (ACible == TDropTargetInfo::dtiExchangePos && ADestination.Y >= 0 && ADestination.Y != AOrigine.Y &&
      InfoNoeudRangee(AOrigine.Y, origine) && InfoNoeudRangee(ADestination.Y, destination)) {
    // The drop follows the action last shown during the drag: inside if that was displayed,
    // otherwise before or after according to the two rows.
    if (ADrag->LookDragAction != TDragAction::dlaInsererDedans)
      genre = ADestination.Y < AOrigine.Y ? TypeDropKind::dkUp : TypeDropKind::dkBottom;
    accepte = true;
    if (OnDropInfosNoeud) OnDropInfosNoeud(this, ADrag, ACible, origine, destination, genre, accepte);
    if (accepte && FTable->DeplacerNoeudVers(origine.Numero, destination.Numero, genre)) {
      Grille()->SetLignesSelectionnees({FTable->LigneArticle(origine.Numero)});
      Redessiner();
    }
  } else if (ADrag->Control() != Grille()) {
    // This view does not move a node that comes from elsewhere; the owner does whatever is needed
    // in OnDropInfosNoeud, where accepte starts at false.
    NoeudDuGlissement(ADrag, origine);
    if (ADestination.Y >= 0) InfoNoeudRangee(ADestination.Y, destination);
    if (OnDropInfosNoeud) OnDropInfosNoeud(this, ADrag, ACible, origine, destination, genre, accepte);
  }
  TQzCustomSkinListe::SurInfosDepot(ADrag, ACible, AOrigine, ADestination);
}

// ---- Hints

QString TQzTreeviewListe::HintNoeud(const QPoint& APoint, bool& AForce) {
  AForce = false;
  // Without either handler no node is looked up.
  if (!OnNodeAccederHint && !OnNodeForcerHint) return QString();
  TypeTreeNode noeud;
  const uint32_t numero = NoeudEnPosition(APoint.x(), APoint.y(), noeud);
  if (!numero) return QString();
  QString texte;
  if (OnNodeAccederHint) {
    // The owner receives the caption as a starting text and may replace it. With only
    // OnNodeForcerHint set, the text returned stays empty.
    texte = noeud.Caption;
    OnNodeAccederHint(this, numero, noeud, texte);
  }
  if (OnNodeForcerHint) OnNodeForcerHint(this, numero, noeud, AForce);
  return texte;
}

// ---- Tree lines

void TQzTreeviewListe::DessinerLignes() {
  // Walks the rows on screen with a stack of open vertical lines, one per level from 2 up, and
  // draws a line when its level ends. The lines still open are drawn after the loop, then the one
  // of level 1, then the arrows on top.
  TTalmeoListe* grille = Grille();
  const int32_t premiere = std::max(grille->TopRow(), FixedRows());
  if (!FShowLines || FTable->NombreLignesAffichees() == 0 || FTable->GetListeFils(0).empty()) return;
  if (grille->Bitmap().isNull()) return;
  // The last grid row that shows, at least partly.
  int32_t derniere = premiere - 1;
  for (int32_t r = premiere; r < RowCount(); ++r) {
    const TRect rect = grille->CellRect(0, r);
    // An empty rectangle for a row that has a height means it lies below the visible part. A row
    // of zero height is merely hidden and does not stop the search.
    if (rect.Bottom <= rect.Top && grille->GetRowHeights(r) > 0) break;
    derniere = r;
  }
  if (derniere < premiere) return;
  // The lines go straight into the grid's own bitmap, over what it already holds; Bitmap() gives
  // it as const, hence the cast.
  TCanvasPeintre canvas(const_cast<QImage&>(grille->Bitmap()));
  canvas.Brush.Color = cCouleurLignesTree;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  auto point = [&](int32_t AX, int32_t AY) { canvas.FillRect(TRect{AX, AY, AX + 1, AY + 1}); };
  // Asks the grid where it would put the arrow of that level and takes its middle, so the lines
  // stay under the arrows at any zoom.
  auto xNiveau = [&](int32_t ALevel) {
    TypeInfoCumul infos;
    infos.CreateLevel(false, ALevel, ALevel + 1, TypeDessinCumul::dcLigne);
    return grille->PositionBoutonNiveau(infos, true) + grille->TailleFleche(true) / 2;
  };
  auto ligneVerticale = [&](int32_t ALevel, int32_t ADebut, int32_t AFin) {
    if (AFin < ADebut) return;
    // The ends may lie far outside the screen; they are brought back to it, with derniere + 1
    // standing for "goes on below".
    const int32_t debut = std::clamp(ADebut, premiere, derniere + 1);
    const int32_t fin = std::clamp(AFin, premiere, derniere + 1);
    const TRect haut = grille->CellRect(0, std::min(debut, derniere), false);
    const TRect bas = grille->CellRect(0, std::min(fin, derniere), false);
    // The very first data row has nothing above it, so its line starts at the middle; elsewhere it
    // starts at the top of the row to join what precedes. It ends at the middle of its last row,
    // or at the bottom of the grid when it goes on below.
    int32_t y1 = debut == FixedRows() ? (haut.Top + haut.Bottom) / 2 : haut.Top;
    int32_t y2 = fin > derniere && fin < RowCount() ? grille->height() : (bas.Top + bas.Bottom) / 2;
    // With one dot in two, the start is moved so that the last dot falls exactly on y2, where the
    // stroke to the node begins: from 32 to 57 the line starts at 31 and ends on 57.
    if (debut > FixedRows() && (y2 - y1) % 2 != 0) --y1;
    const int32_t x = xNiveau(ALevel);
    for (int32_t y = y1; y <= y2; y += 2) point(x, y);
  };
  // The parent's number is kept to find its last child, where a line still open at the bottom of
  // the screen must end.
  struct TLevelLine {
    int32_t RowStart;
    int32_t Level;
    uint32_t NumeroPere;
  };
  std::vector<TLevelLine> ouvertes;
  int32_t niveauPrecedent = -1;
  int32_t derniereLigneNoeud = premiere;
  for (int32_t r = premiere; r <= derniere; ++r) {
    if (grille->GetRowHeights(r) <= 0) continue;
    const uint32_t numero = FTable->NumeroArticleLigne(r - FixedRows() + 1);
    const TypeTreeNode* noeud = FTable->Noeud(numero);
    if (!noeud) continue;
    derniereLigneNoeud = r;
    const int32_t niveau = noeud->Level;
    // The first visible node may have ancestors scrolled off the top, whose lines are already
    // running. At level 3, the line of level 3 is inserted, then that of level 2 in front of it,
    // so the stack stays in ascending order.
    if (niveauPrecedent < 0) {
      uint32_t pere = noeud->NumeroPere;
      for (int32_t l = niveau; l >= 2 && pere; --l) {
        ouvertes.insert(ouvertes.begin(), TLevelLine{FixedRows(), l, pere});
        pere = FTable->GetNumeroPere(pere);
      }
    } else if (niveau < niveauPrecedent) {
      // Each line closed ends just before the one nested in it began. For levels 1, 2, 3, 3, 1 on
      // rows 0 to 4, the last row closes level 3 over rows 2 to 3, then level 2 over row 1 alone.
      int32_t fin = r - 1;
      while (!ouvertes.empty() && ouvertes.back().Level > niveau) {
        ligneVerticale(ouvertes.back().Level, ouvertes.back().RowStart, fin);
        fin = ouvertes.back().RowStart - 1;
        ouvertes.pop_back();
      }
    } else if (niveau > niveauPrecedent) {
      ouvertes.push_back(TLevelLine{r, niveau, noeud->NumeroPere});
    }
    niveauPrecedent = niveau;
    // The stroke to the node.
    const TRect rect = grille->CellRect(0, r);
    const int32_t x = xNiveau(niveau);
    const int32_t milieu = (rect.Top + rect.Bottom) / 2;
    for (int32_t dx = 2; dx < grille->TailleFleche(true); dx += 2) point(x + dx, milieu);
  }
  // Lines still open reach their parent's last child.
  for (const TLevelLine& ligne : ouvertes) {
    // The last child may be below the screen; ligneVerticale then runs the line to the bottom.
    // Without a line for it, the last node seen serves as the end.
    const int32_t ligneDernier = FTable->LigneArticle(FTable->DernierFils(ligne.NumeroPere));
    ligneVerticale(ligne.Level, ligne.RowStart, ligneDernier > 0 ? ligneDernier + FixedRows() - 1 : derniereLigneNoeud);
  }
  const uint32_t dernierRacine = FTable->DernierFils(0);
  const int32_t ligneRacine = FTable->LigneArticle(dernierRacine) + FixedRows() - 1;
  // When the last node of the root has children, the line stops at its row and does not run along
  // its descendants. Otherwise that node is the last row of all: the line ends there if it is on
  // screen, or goes on below.
  const int32_t finNiveau1 = FTable->NombreFils(dernierRacine) > 0 && ligneRacine >= FixedRows()
                                 ? ligneRacine
                                 : (derniere == RowCount() - 1 ? derniere : derniere + 1);
  ligneVerticale(1, premiere, finNiveau1);
  // The expand arrows over the lines.
  for (int32_t r = premiere; r <= derniere; ++r) {
    const uint32_t numero = FTable->NumeroArticleLigne(r - FixedRows() + 1);
    TypeInfoCumul infos;
    // Hidden rows and childless nodes have no arrow to restore, and a row whose description cannot
    // be obtained is passed over.
    if (grille->GetRowHeights(r) <= 0 || !FTable->AFils(numero) || !InfosCumulNoeud(numero, infos)) continue;
    const TRect rect = grille->CellRect(0, r);
    grille->DessinerFlecheDeploiement(canvas, numero, TRect{0, rect.Top, grille->width(), rect.Bottom}, infos,
                                      (r - FixedRows()) % 2 == 0 ? 1 : 0, false);
  }
}
