/*
 * Runs the two bars of a list: scroll bar movements become a new first row or column of the grid,
 * and button clicks become calls on the list, many through optional callbacks. A movement goes
 * through SurDefilement, GererDefilement and GererDefilementAxe to SetPremierVisible; the way back
 * is AjusterPlage for range and page, then SynchroniserPosition for the thumb. Both ways work on
 * the running sums of item sizes, because the grid moves by whole items. Layout skips hidden
 * controls, so a control shown or hidden needs a new layout. The grid pointer is read once, at
 * construction, so the list must already have its grid.
 */
#include "Listes/AscenseursListe.h"

#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Dessin/Couleur.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Dessin/HtmlUtils.h"
#include "Dessin/JeuxCouleurs.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/Grille/TypesListeTalmeo.h"
#include "Plateforme/Format.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The glyph, up and down, and hints of a command button.
struct TDescriptionBoutonInterne {
  // A zero GlypheEnfonce makes a plain button; any other value makes a toggle with two pictures.
  TypeCodeChar Glyphe, GlypheEnfonce;
  const TTexteUtilisateur* Hint;
  const TTexteUtilisateur* HintEnfonce;
};

// The enum's value is the row number, unchecked, so the rows must stay in the order of
// TypeBoutonInterne and a new type needs its row at the same place.
const TDescriptionBoutonInterne& DescriptionBoutonAscenseur(TypeBoutonInterne AType) {
  static const std::array<TDescriptionBoutonInterne, NombreBoutonsInternes> descriptions = {{
      {0xF002, 0, &QzSkinListe_RS_HintRecherche, nullptr},
      {0xF0AD, 0, &QzSkinListe_RS_HintCle, nullptr},
      {0xF040, 0, nullptr, nullptr},
      {0xF067, 0, nullptr, nullptr},
      {0xF014, 0, nullptr, nullptr},
      {0xE95D, 0xE96C, &QzSkinListe_RS_HintDeploiement, nullptr},
      {0xF188, 0, &QzSkinListe_RS_HintVisuTableAff, nullptr},
      {0xEA0F, 0, nullptr, nullptr},
      {0xE961, 0xF03A, &QzSkinListe_RS_HintFamilles, &QzSkinListe_RS_HintListeSimple},
      {0xE946, 0, nullptr, nullptr},
      {0xE908, 0, &QzSkinListe_RS_HintImport, nullptr},
      {0xF077, 0, &QzSkinListe_RS_HintFlecheHaut, nullptr},
      {0xF078, 0, &QzSkinListe_RS_HintFlecheBas, nullptr},
  }};
  return descriptions[static_cast<size_t>(AType)];
}

// Levels count from 1 and the table from 0: level 3 reads entry 2. The clamp keeps other levels
// inside the table, so 0 reads the first entry and 12 the last.
const TTexteUtilisateur& HintNiveauAscenseur(int32_t ANiveau) {
  static const std::array<const TTexteUtilisateur*, 10> hints = {
      &QzSkinListe_RS_HintCumulNiveau0, &QzSkinListe_RS_HintCumulNiveau1, &QzSkinListe_RS_HintCumulNiveau2,
      &QzSkinListe_RS_HintCumulNiveau3, &QzSkinListe_RS_HintCumulNiveau4, &QzSkinListe_RS_HintCumulNiveau5,
      &QzSkinListe_RS_HintCumulNiveau6, &QzSkinListe_RS_HintCumulNiveau7, &QzSkinListe_RS_HintCumulNiveau8,
      &QzSkinListe_RS_HintCumulNiveau9};
  return *hints[static_cast<size_t>(std::clamp(ANiveau, 1, 10) - 1)];
}

// The vertical bar's layout order, from the top; level slots and added buttons are placed between the two parts.
constexpr std::array<TypeBoutonInterne, 8> BoutonsDuHaut = {
    TypeBoutonInterne::bRecherche, TypeBoutonInterne::bCle, TypeBoutonInterne::bCrayon, TypeBoutonInterne::bPlus,
    TypeBoutonInterne::bPoubelle, TypeBoutonInterne::bDeploiement, TypeBoutonInterne::bStat,
    TypeBoutonInterne::bCumulEnListe};
// A type that stands in neither of the two lists is never given a place on the bar, even when its
// button exists and is shown.
constexpr std::array<TypeBoutonInterne, 5> BoutonsDuBas = {
    TypeBoutonInterne::bExport, TypeBoutonInterne::bImport, TypeBoutonInterne::bFlecheHaut,
    TypeBoutonInterne::bFlecheBas, TypeBoutonInterne::bVisuTableAff};
// The buttons a search disables for its time.
constexpr std::array<TypeBoutonInterne, 8> BoutonsSauvegardes = {
    TypeBoutonInterne::bRecherche, TypeBoutonInterne::bCle, TypeBoutonInterne::bPlus,
    TypeBoutonInterne::bDeploiement, TypeBoutonInterne::bStat, TypeBoutonInterne::bCumulEnListe,
    TypeBoutonInterne::bFlecheHaut, TypeBoutonInterne::bFlecheBas};

// Opens its own painter on the widget, which Qt allows only while that widget handles a paint
// event, so call it from paintEvent alone and with no other painter active there.
void RemplirRectAscenseur(QWidget* AWidget, const QRect& ARect, TColor ACouleur) {
  QPainter peintre(AWidget);
  peintre.fillRect(ARect, TColorVersQColor(ACouleur));
}

}  // namespace

// ---- Common base

TQzAscenseurListe::TQzAscenseurListe(TQzCustomSkinListe* AListe, Qt::Orientation AOrientation)
    : TQzCustomSkinPanel(AListe), FListe(AListe), FGrille(AListe->Grille()),
      FScrollBar(new TQzScrollBar(this, AOrientation)) {
  // No scroll while a cell is edited in place: the editor stands over the cell.
  FScrollBar->OnBeforeChange = [this](QObject*, bool& AAccept) {
    // An edit rectangle with a width means that an editor is open; refusing here stops the change
    // before OnScroll moves the grid.
    if (FGrille->RectEdition().Width() > 0) AAccept = false;
  };
  // SurDefilement and SynchroniserPosition are virtual. They are called from these functions at
  // scroll time, when the derived bar is complete, and not from this constructor.
  FScrollBar->OnScroll = [this](QObject*, TScrollCode ACode, int32_t& APosition) { SurDefilement(ACode, APosition); };
  FScrollBar->OnEndScroll = [this](QObject*) { SynchroniserPosition(); };
  SetColor(CouleurFondTitre());
}

// Room freed at the end (the list grew, items went): the grid pulls its first item back so that the last
// stays at the far edge.
void TQzAscenseurListe::AjusterPlage(const TListOrqDrawInfo& AInfo) { FGrille->AjusterDebutVisible(AInfo); }

// For an extent of 1000 and a page of 300 the range is 0 to 700 with a page step of 300. For an
// extent of 200 the page is cut to 200, the range is empty and the bar is disabled.
void TQzAscenseurListe::DefinirPlage(int32_t AMax, int32_t APage) {
  // The scroll bar's range is the content's: at its end the last item stands at the far edge; the thumb is
  // the visible share of the content. Nothing to scroll leaves an empty range, which shows no thumb.
  const int32_t page = std::clamp(APage, 0, std::max(AMax, 0));
  const int32_t plage = std::max(0, AMax - page);
  FScrollBar->setEnabled(plage > 0);
  // The step stays at 1 or more, also for an extent of zero.
  FScrollBar->setPageStep(std::max(page, 1));
  FScrollBar->setRange(0, plage);
  // A shorter range can leave the old position past its end. It is brought back with the setter
  // without event, since this follows a change of the content and is no scroll by the user.
  FScrollBar->SetPositionSansEvenement(std::clamp(FScrollBar->Position(), 0, plage));
}

// Adds back what DefinirPlage took off: a maximum of 700 and a page of 300 give 1000.
int32_t TQzAscenseurListe::PlageTotale() const { return FScrollBar->maximum() + FScrollBar->PageSize(); }

// Common end of both SurDefilement methods: packs the axis figures of the derived bar, lets
// GererDefilementAxe work out the movement, and moves the grid when that yields a first item.
// ASommes is passed on by address and must live until the call ends.
void TQzAscenseurListe::GererDefilement(TScrollCode ACode, int32_t& APosition, const TSommesTailles& ASommes,
                                        int32_t AFixes, int32_t APremier, int32_t AEtendue) {
  // A scroll from the bars ends the grid's typed search: its frame and tag stood over the rows left behind.
  if (!FGrille->RechercheSaisie().isEmpty()) FGrille->ReinitialiserRecherche();
  TAxeDefilement axe;
  axe.Sommes = &ASommes;
  axe.Fixes = AFixes;
  axe.Premier = APremier;
  axe.Etendue = AEtendue;
  // The walk reads the whole extent and the page, the scroll bar keeps their difference.
  axe.Maximum = PlageTotale();
  axe.Page = FScrollBar->PageSize();
  const TResultatDefilement resultat = GererDefilementAxe(ACode, APosition, axe);
  // An empty Premier means that the grid stays where it is. The virtual setter checks the number
  // again against the fixed items and the count.
  if (resultat.Premier) SetPremierVisible(*resultat.Premier);
}

// The whole bar is filled with the frame colour; the controls stand one pixel in from the edge and
// mostly one pixel apart, so this fill shows between them as thin lines.
void TQzAscenseurListe::paintEvent(QPaintEvent*) { RemplirRectAscenseur(this, rect(), CouleurCadre()); }

void TQzAscenseurListe::resizeEvent(QResizeEvent* AEvenement) {
  TQzCustomSkinPanel::resizeEvent(AEvenement);
  PlacerControles();
}

// ---- Horizontal bar

TQzAscenseurHListe::TQzAscenseurHListe(TQzCustomSkinListe* AListe)
    : TQzAscenseurListe(AListe, Qt::Horizontal), FLabelExtraction(new TQzLabel(this)),
      FLabelSelection(new TQzLabel(this)), FBoutonZoomPlus(new TQzFlatBoutonImage(this)),
      FBoutonZoomMoins(new TQzFlatBoutonImage(this)) {
  setObjectName(u"AscenseurH"_s);
  FScrollBar->setObjectName(u"ScrollH"_s);
  FLabelExtraction->setObjectName(u"Extraction"_s);
  FLabelSelection->setObjectName(u"Selection"_s);
  for (TQzLabel* label : {FLabelExtraction, FLabelSelection}) {
    label->SetAutoSize(false);
    label->setAlignment(Qt::AlignCenter);
    label->SetTransparent(false);
    // Only a starting size: PlacerControles later gives a shown label the width of its caption.
    label->resize(AListe->HauteurAscenseurHorizontal(), label->height());
  }
  FLabelExtraction->SetColor(CouleurRGB(0xC5C5C5));
  FLabelExtraction->SetPoliceCouleur(clBlack);
  FLabelSelection->SetColor(CouleurRGB(0x808080));
  FLabelSelection->SetPoliceCouleur(clWhite);
  FBoutonZoomPlus->setObjectName(u"ZoomPlus"_s);
  FBoutonZoomMoins->setObjectName(u"ZoomMoins"_s);
  const QString hint = MarquerTexteHtml(QzSkinListe_RS_HintZoom.Texte(), 0);
  // The zoom buttons take neither tab stop nor focus, so a click on them leaves the keyboard where
  // it was.
  for (TQzFlatBoutonImage* bouton : {FBoutonZoomPlus, FBoutonZoomMoins}) {
    bouton->SetDrawButtonFace(false);
    bouton->SetTabStop(false);
    bouton->setFocusPolicy(Qt::NoFocus);
    bouton->SetAutoSize(false);
    bouton->SetHint(hint);
    bouton->ShowHint = true;
  }
  FBoutonZoomPlus->SetImageVornFont(0xF00E, clNone);
  FBoutonZoomMoins->SetImageVornFont(0xF010, clNone);
  FBoutonZoomPlus->OnClick = [this](QObject*) { FGrille->ZoomerDe(1); };
  FBoutonZoomMoins->OnClick = [this](QObject*) { FGrille->ZoomerDe(-1); };
  setFixedHeight(AListe->HauteurAscenseurHorizontal());
}

bool TQzAscenseurHListe::ZoomPermis() const {
  return FGrille->ZoomPossible() && !FListe->AvecGestionExportCSVMultiListes() && FListe->AscenseurVerticalVisible();
}

// Lays out from the left: labels, added buttons, zoom buttons, and the scroll bar in what remains.
// It has the last word on the zoom buttons, which it hides when the room is short even if
// ZoomPermis agrees.
void TQzAscenseurHListe::PlacerControles() {
  const int32_t hauteur = height() - 2;
  int32_t x = 1;
  for (TQzLabel* label : {FLabelSelection, FLabelExtraction}) {
    // isHidden tells whether the label itself was hidden. isVisible would also be false while the
    // bar is not shown, and the layout must be right before the bar appears.
    if (label->isHidden()) continue;
    const int32_t largeur = label->fontMetrics().horizontalAdvance(label->Caption()) + 10;
    label->setGeometry(x, 1, largeur, hauteur);
    x += largeur;
  }
  const bool scroll = !FScrollBar->isHidden();
  int32_t reserve = 0;
  for (TQzSkinListeBoutonImage* bouton : FBoutons) reserve += bouton->width() + 1;
  // The scroll bar claims a least width in multiples of its height: four when it can scroll, three
  // when it is disabled.
  if (scroll) reserve += (FScrollBar->isEnabled() ? 4 : 3) * FScrollBar->height();
  // When labels leave too little room, what follows slides left over them: with a width of 200,
  // labels up to 150 and a reserve of 80, x goes back to 120.
  if (reserve > width() - x) x = width() - reserve;
  for (TQzSkinListeBoutonImage* bouton : FBoutons) {
    bouton->setGeometry(x, 1, hauteur, hauteur);
    x += hauteur + 1;
  }
  int32_t room;
  if (scroll) {
    // FGaucheMinimaleScroll can push the start further right than the controls need; paintEvent
    // fills the gap this leaves.
    x = std::max(x, FGaucheMinimaleScroll);
    room = width() - x - (FRetraitDroit ? 1 : 0);
  } else {
    room = width() - x;
  }
  const int32_t zooms = 2 * hauteur;
  if (ZoomPermis() && zooms < room - reserve) {
    FBoutonZoomMoins->setGeometry(x + 1, 1, hauteur, hauteur);
    FBoutonZoomPlus->setGeometry(x + 1 + hauteur + 1, 1, hauteur, hauteur);
    FBoutonZoomMoins->show();
    FBoutonZoomPlus->show();
    // Two buttons and three single pixels, before, between and after them: for a height of 18 the
    // advance is 39. Position and room change by the same amount, so the right end of the scroll
    // bar does not move.
    const int32_t avance = 2 * hauteur + 3;
    x += avance;
    room -= avance;
  } else {
    FBoutonZoomMoins->hide();
    FBoutonZoomPlus->hide();
  }
  if (scroll) FScrollBar->setGeometry(x, 1, std::max(room, 0), hauteur);
  // The strip drawn by paintEvent depends on where the children stand, so a new layout needs a
  // repaint even when the bar keeps its size.
  update();
}

// Fills the gap between the last control on the left and the scroll bar in light grey, over the
// frame colour laid down by the base class. Without a scroll bar there is no such gap to fill.
void TQzAscenseurHListe::paintEvent(QPaintEvent* AEvenement) {
  TQzAscenseurListe::paintEvent(AEvenement);
  if (FScrollBar->isHidden()) return;
  int32_t droite = 0;
  for (QObject* objet : children()) {
    auto* enfant = qobject_cast<QWidget*>(objet);
    // QRect::right() is the last pixel inside, hence the 1 added below. A control ending at pixel
    // 99 gives 100; the strip then starts at 101 and runs up to the scroll bar, leaving one pixel
    // of frame colour.
    if (enfant && enfant != FScrollBar && !enfant->isHidden() && enfant->geometry().right() < FScrollBar->x())
      droite = std::max(droite, enfant->geometry().right() + 1);
  }
  RemplirRectAscenseur(this, QRect(droite + 1, 1, FScrollBar->x() - droite - 1, height() - 2),
                       CouleurRGB(0xE2E2E2));
}

// The reference returned is to FSommes, which the next call fills again, so use it at once and do
// not keep it.
const TSommesTailles& TQzAscenseurHListe::Sommes() {
  // Columns are few: their sums are rebuilt for each request.
  FSommes.Construire(FGrille->ColCount(), FGrille->DrawInfo().EffectiveHorzLineWidth,
                     [this](int32_t AIndex) { return TailleElement(AIndex); });
  return FSommes;
}

void TQzAscenseurHListe::SurDefilement(TScrollCode ACode, int32_t& APosition) {
  const TSommesTailles& sommes = Sommes();
  // The room of the columns, not the end of the last one shown: scrolled to the right, the columns shown
  // end before the room does.
  const TListOrqDrawInfo& info = FGrille->DrawInfo();
  // The fixed right columns are taken off the room and one line width is added. A list width of
  // 500 with 80 of fixed columns and a line of 1 gives 421.
  GererDefilement(ACode, APosition, sommes, FGrille->FixedCols(), FGrille->LeftCol(),
                  info.ListWidth - info.FSumFixedRight + sommes.Ligne());
}

// A number outside the columns has size 0, so a caller may ask one step past either end.
int32_t TQzAscenseurHListe::TailleElement(int32_t ANumero) const {
  return ANumero >= 0 && ANumero < FGrille->ColCount() ? FGrille->GetColWidths(ANumero) : 0;
}

// With nothing but fixed columns there is no scrollable extent, and the sums are not even built.
int32_t TQzAscenseurHListe::TailleTotale() {
  if (FGrille->ColCount() <= FGrille->FixedCols()) return 0;
  return TailleTotaleAxe(Sommes(), FGrille->FixedCols());
}

// Fixed columns never scroll, so a number among them or past the last column is dropped, not
// clamped. The current first column is not set again, which spares the grid a needless change.
void TQzAscenseurHListe::SetPremierVisible(int32_t ANumero) {
  if (ANumero < FGrille->FixedCols() || ANumero > FGrille->ColCount() - 1) return;
  if (ANumero != FGrille->LeftCol()) FGrille->SetLeftCol(ANumero);
}

// The base call comes first because it may move the first column. The room is the list's width
// less the vertical bar, the row heading band and the fixed columns: 500 - 19 - 0 - 81 = 400, so
// columns of 1000 give a range of 0 to 600.
void TQzAscenseurHListe::AjusterPlage(const TListOrqDrawInfo& AInfo) {
  TQzAscenseurListe::AjusterPlage(AInfo);
  const int32_t maximum = std::max(1, TailleTotale());
  int32_t etendue = FListe->width() -
                    (FListe->AscenseurVerticalVisible() ? FListe->LargeurAscenseurVertical() + 1 : 2) -
                    FListe->BandesEntetesTableur().width() - AInfo.FixedBoundaryX;
  etendue = std::max(etendue, 0);
  DefinirPlage(maximum, std::max(1, std::min(maximum, etendue)));
}

// Puts the thumb where the grid's first column is, after a move that did not come from the bar. A
// single column, or fixed ones alone, has no position to show.
void TQzAscenseurHListe::SynchroniserPosition() {
  if (FGrille->ColCount() == 1 || FGrille->ColCount() <= FGrille->FixedCols()) return;
  FScrollBar->SetPositionSansEvenement(PositionAxe(Sommes(), FGrille->FixedCols(), FGrille->LeftCol()));
}

// During an update of the list the request is only noted in FAscenseursEnAttente. Otherwise the
// bar shows when the style allows it and the scroll bar or a label is shown; the zoom buttons
// alone do not keep it open.
void TQzAscenseurHListe::MettreAJourVisibilite() {
  if (FListe->MiseAJourEnCours()) {
    FListe->FAscenseursEnAttente = true;
    return;
  }
  const bool zoom = ZoomPermis();
  FBoutonZoomPlus->setVisible(zoom);
  FBoutonZoomMoins->setVisible(zoom);
  const bool visible = FListe->StyleAvecBarre(false) &&
                       (!FScrollBar->isHidden() || !FLabelExtraction->isHidden() || !FLabelSelection->isHidden());
  PlacerControles();
  // The list is laid out again only when the bar really appears or goes, as this changes the room
  // left to the grid.
  if (visible != !isHidden()) {
    setVisible(visible);
    FListe->Realigner();
  }
}

// ---- Vertical bar

TQzAscenseurVListe::TQzAscenseurVListe(TQzCustomSkinListe* AListe) : TQzAscenseurListe(AListe, Qt::Vertical) {
  setObjectName(u"AscenseurV"_s);
  FScrollBar->setObjectName(u"ScrollV"_s);
  setFixedWidth(AListe->LargeurAscenseurVertical());
}

// Creates the button at the first request, still hidden, so the caller has to show it and have the
// bar laid out. BoutonInterneExistant creates nothing and may return null.
TQzSkinListeBoutonImage* TQzAscenseurVListe::GetBoutonInterne(TypeBoutonInterne AType) {
  TQzSkinListeBoutonImage*& bouton = FBoutonsInternes[static_cast<size_t>(AType)];
  if (!bouton) bouton = CreerBouton(AType);
  return bouton;
}

TQzSkinListeBoutonImage* TQzAscenseurVListe::CreerBouton(TypeBoutonInterne AType) {
  auto* bouton = new TQzSkinListeBoutonImage(FListe, this, AType != TypeBoutonInterne::bRecherche);
  bouton->setObjectName(u"_"_s + NomBoutonInterne(AType));
  bouton->ShowHint = true;
  bouton->hide();
  const TDescriptionBoutonInterne& description = DescriptionBoutonAscenseur(AType);
  const TColor couleur = AType == TypeBoutonInterne::bVisuTableAff ? CouleurRGB(0xFF0000) : clNone;
  // Each toggle takes its own type as group, so pressing one does not release another, and
  // AllowAllUp lets a second click bring it up again.
  if (description.GlypheEnfonce != 0) {
    bouton->SetImagesVornFont(description.Glyphe, description.GlypheEnfonce, couleur, couleur);
    bouton->SetAllowAllUp(true);
    bouton->GroupIndex = static_cast<int32_t>(AType);
  } else {
    bouton->SetImageVornFont(description.Glyphe, couleur);
  }
  if (AType == TypeBoutonInterne::bDeploiement) bouton->SetVornFontRatio(TypeVornFontRatio::rMoyen);
  if (description.Hint) bouton->SetHint(description.Hint->Texte());
  // The developers' viewer button drawn in red says what it does to a screen reader too.
  if (AType == TypeBoutonInterne::bVisuTableAff) bouton->setAccessibleName(description.Hint->Texte());
  // A row with a HintEnfonce must have a Hint too, since Hint is read here without a test.
  if (description.HintEnfonce) {
    bouton->HintNormal = description.Hint->Texte();
    bouton->HintEnfonce = description.HintEnfonce->Texte();
  }
  // The tag is the direction, -1 up and 1 down, which CliquerBouton hands to DoBoutonFlecheClick.
  if (AType == TypeBoutonInterne::bFlecheHaut) bouton->Tag = -1;
  if (AType == TypeBoutonInterne::bFlecheBas) bouton->Tag = 1;
  bouton->OnClick = [this, AType](QObject*) { CliquerBouton(AType); };
  // The button must be in its slot before the menu is built: InitialiserMenuExport asks
  // GetBoutonInterne for it, and an empty slot would create another button and come back here
  // without end.
  FBoutonsInternes[static_cast<size_t>(AType)] = bouton;
  if (AType == TypeBoutonInterne::bExport) InitialiserMenuExport();
  return bouton;
}

// Callbacks that are not set are skipped. For the key and the bin a screen's handler replaces the
// built-in action, while for the unfolding button both run, the built-in one first.
void TQzAscenseurVListe::CliquerBouton(TypeBoutonInterne AType) {
  TQzCustomSkinListe* liste = FListe;
  const auto appeler = [liste](const TNotifyEvent& AEvent) {
    if (AEvent) AEvent(liste);
  };
  switch (AType) {
    case TypeBoutonInterne::bRecherche:
      if (liste->OuvrirRecherche) liste->OuvrirRecherche();
      break;
    case TypeBoutonInterne::bCle:
      // The columns are chosen on the plain list, whoever chooses them.
      liste->QuitterModeTableur();
      if (liste->OnBoutonCleClick)
        liste->OnBoutonCleClick(liste);
      else if (liste->PersonnaliserColonnes)
        liste->PersonnaliserColonnes();
      break;
    case TypeBoutonInterne::bCrayon: appeler(liste->OnBoutonCrayonClick); break;
    case TypeBoutonInterne::bPlus: appeler(liste->OnBoutonPlusClick); break;
    case TypeBoutonInterne::bPoubelle:
      if (liste->OnBoutonPoubelleClick)
        liste->OnBoutonPoubelleClick(liste);
      else
        FGrille->SupprimerSelection();
      break;
    case TypeBoutonInterne::bDeploiement:
      // The toggle's state tells whether to unfold or fold; the button exists, since it is the one
      // clicked.
      if (liste->ToutDeployerLignes)
        liste->ToutDeployerLignes(BoutonInterneExistant(AType)->EstEnfonce());
      appeler(liste->OnBoutonDeploiementClick);
      break;
    case TypeBoutonInterne::bVisuTableAff:
      if (liste->AfficherVisuTableAff) liste->AfficherVisuTableAff();
      break;
    case TypeBoutonInterne::bStat: appeler(liste->OnBoutonStatClick); break;
    case TypeBoutonInterne::bCumulEnListe: appeler(liste->OnBoutonFamillesClick); break;
    // The click only brings the menu's entries up to date with the grid; the menu itself was
    // attached in InitialiserMenuExport.
    case TypeBoutonInterne::bExport: PreparerMenuExport(); break;
    case TypeBoutonInterne::bImport: appeler(liste->OnBoutonImportClick); break;
    case TypeBoutonInterne::bFlecheHaut:
    case TypeBoutonInterne::bFlecheBas:
      liste->DoBoutonFlecheClick(BoutonInterneExistant(AType)->Tag);
      break;
  }
}

// Slots 0 to 8 hold the levels, deepest first: with 4 levels, slot 0 is level 4 and slot 3 is
// level 1. With 12 levels the slots hold 12 down to 4, and levels 3 to 1 have no button. Slot 9,
// the no-level button, is deleted as well and comes back only through AfficherBoutonSansCumul.
void TQzAscenseurVListe::ReconstruireBoutonsNiveaux() {
  for (TQzSkinListeBoutonImage*& bouton : FBoutonsNiveaux) {
    delete bouton;
    bouton = nullptr;
  }
  const int32_t nombre = std::min(FListe->NombreNiveaux(), 9);
  for (int32_t i = 0; i < nombre; ++i) {
    const int32_t niveau = FListe->NombreNiveaux() - i;
    auto* bouton = new TQzSkinListeBoutonImage(FListe, this, true);
    bouton->setObjectName(u"_"_s + Format(u"%dCumul"_s, {niveau}));
    bouton->SetChaineVornFont(LibelleBoutonNiveau(niveau));
    // The tag is the slot, not the level; AjouterCopiesNiveaux takes it off NombreNiveaux to find
    // the level again.
    bouton->Tag = i;
    bouton->SetHint(HintNiveauAscenseur(niveau).Texte());
    bouton->ShowHint = true;
    bouton->OnClick = [this, i](QObject*) { CliquerNiveau(i); };
    bouton->show();
    FBoutonsNiveaux[static_cast<size_t>(i)] = bouton;
  }
  PlacerControles();
}

// Showing needs at least one level, but hiding is always accepted. The button is created at the
// first showing and later only hidden, so it keeps its slot until the levels are rebuilt.
void TQzAscenseurVListe::AfficherBoutonSansCumul(bool AVisible) {
  if (AVisible && FListe->NombreNiveaux() < 1) return;
  TQzSkinListeBoutonImage*& bouton = FBoutonsNiveaux[9];
  if (bouton) {
    bouton->setVisible(AVisible);
  } else if (AVisible) {
    bouton = new TQzSkinListeBoutonImage(FListe, this, true);
    bouton->setObjectName(u"_SansCumul"_s);
    bouton->SetImageVornFont(0x0030, clNone);
    bouton->Tag = 9;
    bouton->OnClick = [this](QObject*) { CliquerNiveau(9); };
    bouton->show();
  }
  MettreAJourVisibilite();
}

// Turns the slot into a level: with 4 levels, tag 1 gives 3, and tag 9 gives 0. The level is set
// before the callbacks, so a handler can read it from the list; DeployerNiveau runs only when the
// screen has no handler.
void TQzAscenseurVListe::CliquerNiveau(int32_t ATag) {
  FListe->SetNiveauCourant(ATag == 9 ? 0 : FListe->NombreNiveaux() - ATag);
  if (FListe->OnBoutonNiveauClick)
    FListe->OnBoutonNiveauClick(FListe);
  else if (FListe->DeployerNiveau)
    FListe->DeployerNiveau(FListe->NiveauCourant());
}

// Notes the enabled and pressed states, then disables. Each save needs its RestaurerBoutons before
// the next one, as a second save would note the buttons as already disabled.
void TQzAscenseurVListe::SauverEtDesactiverBoutons() {
  if (!FSauvegardeBoutons) FSauvegardeBoutons = std::make_unique<std::vector<TBackupBouton>>();
  const auto sauver = [this](TQzFlatBoutonImage* ABouton) {
    if (!ABouton) return;
    FSauvegardeBoutons->push_back({ABouton, ABouton->isEnabled(), ABouton->EstEnfonce()});
    ABouton->setEnabled(false);
  };
  // Only existing buttons are taken; asking GetBoutonInterne would create unused ones.
  for (TypeBoutonInterne type : BoutonsSauvegardes) sauver(BoutonInterneExistant(type));
  for (TQzSkinListeBoutonImage* bouton : FBoutons) sauver(bouton);
  for (TQzSkinListeBoutonImage* bouton : FBoutonsNiveaux) sauver(bouton);
}

void TQzAscenseurVListe::RestaurerBoutons() {
  if (!FSauvegardeBoutons) return;
  for (const TBackupBouton& sauvegarde : *FSauvegardeBoutons) {
    // The pointer clears itself when its button is deleted, which happens if the levels are
    // rebuilt between save and restore; the new buttons are then left as they are.
    if (!sauvegarde.Bouton) continue;
    sauvegarde.Bouton->setEnabled(sauvegarde.Actif);
    // The pressed state comes back without event, so restoring a toggle does not fold or unfold
    // the list.
    sauvegarde.Bouton->SetEnfonceSansEvenement(sauvegarde.Enfonce);
  }
  FSauvegardeBoutons.reset();
}

// Can be called again: the menu is kept and emptied, which destroys the actions it owns, so the
// four entry pointers are all set anew below, two of them possibly to null.
void TQzAscenseurVListe::InitialiserMenuExport() {
  TQzSkinListeBoutonImage* bouton = GetBoutonInterne(TypeBoutonInterne::bExport);
  const bool espion = OptionsLibrairies()->EspionStructureTalmeo;
  bouton->SetHint(espion ? QzSkinListe_RS_ExportTableur.Texte() : QzSkinListe_RS_ExportCSV.Texte());
  TQzPopupMenu* menu = bouton->MenuDeroulant();
  if (!menu) {
    menu = new TQzPopupMenu(this);
    bouton->SetMenuDeroulant(menu);
  }
  menu->clear();
  FElementCopier = menu->AjouterItem(QzSkinListe_RS_ExportCSV.Texte(), [this](QObject* ASender) {
    if (FListe->OnBoutonCSVClick) return FListe->OnBoutonCSVClick(FListe);
    auto* element = qobject_cast<QAction*>(ASender);
    // With a submenu attached the copying belongs to its entries, so this one does nothing itself.
    // Otherwise it copies with -1, the same value as the entry with groupings in
    // AjouterCopiesNiveaux.
    if ((!element || !element->menu()) && FListe->CopierLignes) FListe->CopierLignes(-1);
  });
  FElementCopier->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  FElementCopierSelection = menu->AjouterItem(QzSkinListe_RS_ExportSelCSV.Texte(), [this](QObject*) {
    if (FListe->CopierListe) FListe->CopierListe(true);
  });
  FElementCopierSelection->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  FElementImprimer = nullptr;
  // Without the print callback the entry is not created, so ElementImprimer may return null. The
  // callback is tested again at the click, because it is static and can change in between.
  if (TQzCustomSkinListe::ImpressionListe) {
    FElementImprimer = menu->AjouterItem(QzSkinListe_RS_ImprimerListe.Texte(), [this](QObject*) {
      if (TQzCustomSkinListe::ImpressionListe) TQzCustomSkinListe::ImpressionListe(FListe);
    });
    FElementImprimer->setObjectName(u"ElementImprimerListe"_s);
  }
  FElementModeTableur = nullptr;
  if (espion) {
    FElementModeTableur = menu->AjouterItem(u"DEBUG - "_s + QzSkinListe_RS_ModeTableur.Texte(), [this](QObject*) {
      if (FListe->BasculerModeTableur) FListe->BasculerModeTableur();
    });
    // The spreadsheet mode's windows come from the component services.
    FElementModeTableur->setVisible(static_cast<bool>(InstanciateursServicesComposants()));
  }
}

// Refreshes the export menu at each click on its button. A screen's own CSV handler takes over the
// copy, so nothing is prepared then.
void TQzAscenseurVListe::PreparerMenuExport() {
  if (FListe->OnBoutonCSVClick || !FElementCopier) return;
  // The old submenu is detached from its entry before it is deleted. The QPointer then becomes
  // null by itself, so a later call that finds no submenu deletes nothing.
  FElementCopier->setMenu(nullptr);
  delete FMenuCopieNiveaux;
  if (FGrille->ColCount() < 1) return;
  // Selected rows or selected cells are each enough to offer the copy of the selection.
  FElementCopierSelection->setEnabled(!FGrille->FLignesSelectionnees.empty() ||
                                      !FGrille->FCellulesSelectionnees.empty());
  if (OptionsLibrairies()->EspionStructureTalmeo) AjouterCopiesNiveaux();
}

// Builds the submenu from the levels found in the first column. It gives up when there is no
// column, no statistics or no level above 1, and the copy entry then stays a plain one.
void TQzAscenseurVListe::AjouterCopiesNiveaux() {
  TAbstractInfoColonneBase* premiere = FGrille->ColonnesCreation().ParIndex(0);
  int32_t minimum = -1, maximum = -1;
  if (!premiere || !FGrille->PreparerStatistiquesColonne(premiere) ||
      !premiere->GetNiveauxStat(0, minimum, maximum) || maximum <= 1)
    return;
  auto* menu = new TQzPopupMenu(this);
  FMenuCopieNiveaux = menu;
  // Returns a click handler that holds its own copy of the level, so the entries do not share the
  // loop's variable.
  const auto copier = [this](int32_t ANiveau) {
    return [this, ANiveau](QObject*) {
      if (FListe->CopierLignes) FListe->CopierLignes(ANiveau);
    };
  };
  bool parBouton = false;
  // The no-level button has neither hint nor level of its own: it copies nothing of its own.
  for (int32_t slot = 0; slot < 9; ++slot) {
    const TQzSkinListeBoutonImage* bouton = FBoutonsNiveaux[static_cast<size_t>(slot)];
    const int32_t niveau = bouton ? FListe->NombreNiveaux() - bouton->Tag : 0;
    // A button deeper than the data gets no entry: with 4 levels and a maximum of 3, the button of
    // level 4 is passed over.
    if (!bouton || niveau > maximum) continue;
    menu->AjouterItem(Format(QzSkinListe_RS_CopierNiveauNomme, {bouton->Hint()}), copier(niveau))->setData(niveau);
    parBouton = true;
  }
  // A minimum above 0 makes the deepest level stand for the copy without groupings and takes it
  // out of the numbered ones: 1 and 3 give level 3 and the numbers 1 to 2. A minimum of 0 with the
  // same maximum gives level 0 and the numbers 1 to 3.
  const int32_t sansGroupes = minimum > 0 ? maximum : 0;
  const int32_t nombre = minimum > 0 ? maximum - 1 : maximum;
  menu->AjouterItem(QzSkinListe_RS_CopierSansGroupements, copier(sansGroupes))->setData(sansGroupes);
  QAction* premierElement = parBouton ? menu->actions().first() : nullptr;
  QAction* tout = menu->AjouterItem(QzSkinListe_RS_CopierAvecGroupements, copier(-1));
  tout->setData(-1);
  // With level buttons the full copy goes to the top, followed by a separator. Without them there
  // are no names to borrow, so numbered entries follow it instead.
  if (premierElement) {
    menu->removeAction(tout);
    menu->insertAction(premierElement, tout);
    menu->insertSeparator(premierElement);
  } else {
    menu->addSeparator();
    for (int32_t i = 1; i <= nombre; ++i)
      menu->AjouterItem(Format(QzSkinListe_RS_CopierNiveau, {i}), copier(i))->setData(i);
  }
  FElementCopier->setMenu(menu);
}

// FHautCourant is left by the last PlacerControles, so lay out first. Three buttons of 16 pixels
// bring it to 52, and twice a scroll bar width of 16 makes 84. A hidden bar asks for nothing.
int32_t TQzAscenseurVListe::HauteurMinimale() const {
  if (isHidden()) return 0;
  return 2 * FScrollBar->width() + FHautCourant;
}

// Stacks the shown controls as squares from the top, with the scroll bar in the rest. Hidden ones
// take no place, so those below move up.
void TQzAscenseurVListe::PlacerControles() {
  const int32_t s = width() - 2;
  FHautCourant = 1;
  int32_t ordre = 0;
  QWidget* precedent = nullptr;
  const auto placer = [&](QWidget* AControle) {
    if (!AControle || AControle->isHidden()) return;
    AControle->setGeometry(1, FHautCourant, s, s);
    // The tab order is chained along with the placing, so the keyboard follows the order on screen
    // and not the order of creation.
    if (precedent) setTabOrder(precedent, AControle);
    precedent = AControle;
    ++ordre;
    FHautCourant += s + 1;
  };
  for (TypeBoutonInterne type : BoutonsDuHaut) placer(BoutonInterneExistant(type));
  // From slot 9 down: the no-level button first, then level 1 and on to the deepest.
  for (int32_t slot = 9; slot >= 0; --slot) placer(FBoutonsNiveaux[static_cast<size_t>(slot)]);
  for (TQzSkinListeBoutonImage* bouton : FBoutons) placer(bouton);
  for (TypeBoutonInterne type : BoutonsDuBas) placer(BoutonInterneExistant(type));
  // When the buttons fill the whole height the scroll bar gets a height of 0, never a negative
  // one.
  if (!FScrollBar->isHidden())
    FScrollBar->setGeometry(1, FHautCourant, s, std::max(height() - FHautCourant - 1, 0));
  update();
}

void TQzAscenseurVListe::SurDefilement(TScrollCode ACode, int32_t& APosition) {
  // The room of the rows above the fixed bottom ones, not the end of the last row shown: near the end the
  // rows shown end before the room does, and a line down would scroll on into blank space. The last row has
  // no line under it.
  const TSommesTailles& sommes = FListe->SommesHauteurs();
  const TListOrqDrawInfo& info = FGrille->DrawInfo();
  // A list height of 400 with 20 of fixed bottom rows and a line of 1 gives a room of 381.
  GererDefilement(ACode, APosition, sommes, FGrille->FixedRows(), FGrille->TopRow(),
                  info.ListHeight - info.FSumFixedBottom + sommes.Ligne());
}

// As for the columns, a row number out of range has size 0.
int32_t TQzAscenseurVListe::TailleElement(int32_t ANumero) const {
  return ANumero >= 0 && ANumero < FGrille->RowCount() ? FGrille->GetRowHeights(ANumero) : 0;
}

int32_t TQzAscenseurVListe::TailleTotale() { return TailleTotaleAxe(FListe->SommesHauteurs(), FGrille->FixedRows()); }

// Fixed rows and numbers past the end are ignored; a list with only fixed rows therefore never
// moves.
void TQzAscenseurVListe::SetPremierVisible(int32_t ANumero) {
  if (ANumero < FGrille->FixedRows() || ANumero > FGrille->RowCount() - 1) return;
  if (ANumero != FGrille->TopRow()) FGrille->SetTopRow(ANumero);
}

// The base call may change the top row, so it precedes the measuring. Fixed rows at both ends are
// taken off: 400 - 30 - 20 leaves a page of 350. Extent and page are kept at 1 or more, also for
// an empty list.
void TQzAscenseurVListe::AjusterPlage(const TListOrqDrawInfo& AInfo) {
  TQzAscenseurListe::AjusterPlage(AInfo);
  const int32_t maximum = std::max(1, TailleTotale());
  const int32_t etendue = std::max(AInfo.ListHeight - AInfo.FixedBoundaryY - AInfo.FSumFixedBottom, 0);
  DefinirPlage(maximum, std::max(1, std::min(maximum, etendue)));
}

// Uses the list's own row sums, where the horizontal bar builds its sums itself.
void TQzAscenseurVListe::SynchroniserPosition() {
  FScrollBar->SetPositionSansEvenement(PositionAxe(FListe->SommesHauteurs(), FGrille->FixedRows(), FGrille->TopRow()));
}

// Waits for the end of an update like the horizontal bar, but here any child widget not hidden,
// button or scroll bar, is enough to show the bar.
void TQzAscenseurVListe::MettreAJourVisibilite() {
  if (FListe->MiseAJourEnCours()) {
    FListe->FAscenseursEnAttente = true;
    return;
  }
  bool visible = false;
  if (FListe->StyleAvecBarre(true))
    for (QObject* objet : children()) {
      auto* enfant = qobject_cast<QWidget*>(objet);
      if (enfant && !enfant->isHidden()) visible = true;
    }
  // Placed before the bar is shown or hidden, so that FHautCourant is already right when Realigner
  // runs.
  PlacerControles();
  if (visible != !isHidden()) {
    setVisible(visible);
    FListe->Realigner();
  }
}
