/*
 * Keeps three things in step: the columns' printed widths, their pixel widths in the inner list
 * and the drawn end of the printed zone. AppliquerLargeursMm goes from millimetres to pixels after
 * a resize, a new zone width or a typed value; ColonneRedimensionnee goes back from pixels to
 * tenths of a millimetre after a drag, and FApplicationLargeurs stops the first from setting off
 * the second. Both end in PlacerSeparation, whose separator position the band, the hatching and
 * the sizing marker then read. The separator is placed, and a drag recorded, only once
 * FLargeurZoneMm and FLargeurZonePixels are both above 0.
 */
#include "Listes/QzSkinListeParametrable.h"

#include "CommunProduits/Affichage/Themes/QzCurseurs.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Dessin/DessinCanevas.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/ImpressionDessin.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Listes/EditionCelluleListe.h"
#include "Listes/Grille/TypeInfoColonne.h"

#include <QEvent>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

namespace {

// Every rounding of the printed widths goes to the nearest whole number, a half to the even neighbour.
int32_t ArrondiListeParametrable(double AValeur) { return static_cast<int32_t>(std::nearbyint(AValeur)); }

// The band's height and margin go through ScaleDPI where they are used, whereas the separator's
// width is taken as plain pixels.
constexpr int32_t HauteurZoneImprimeeParametrable = 18;
constexpr int32_t MargeZoneImprimeeParametrable = 3;
constexpr int32_t LargeurSeparationParametrable = 2;
// The program's double-click cursor, shown over the rows whose widths may be typed.
constexpr int32_t CurseurDoubleClicListe = 1;

// The inner list: its column relays go to the control.
class TListeParametrableInterne final : public TQzSkinListe {
 public:
  TListeParametrableInterne(TQzSkinListeParametrable* AProprietaire, QWidget* AParent)
      : TQzSkinListe(AParent), FProprietaire(AProprietaire) {}
  void SurTailleColonneChangee(int32_t ANumero) override {
    // The base list deals with the change first, so the control reads the column's width after the
    // list has done its own work on it. The same order holds in ColumnMoved.
    TQzSkinListe::SurTailleColonneChangee(ANumero);
    FProprietaire->ColonneRedimensionnee(ANumero);
  }
  void ColumnMoved(int32_t AFrom, int32_t ATo) override {
    TQzSkinListe::ColumnMoved(AFrom, ATo);
    FProprietaire->ColonneDeplacee(AFrom, ATo);
  }

 private:
  // Not owned. The pointer stays valid for the list's whole life because the control's destructor
  // deletes the list before anything else of the control goes.
  TQzSkinListeParametrable* FProprietaire;
};

}  // namespace

TQzSkinListeParametrable::TQzSkinListeParametrable(QWidget* AParent) : TQzCustomGroupBox(AParent) {
  SetCaption(u' ' + QzSkinListeParametrable_RS_Titre.Texte() + u' ');
  auto* disposition = new QVBoxLayout(this);
  // With no automatic spacing, the gap between the band and the list is just the one added
  // explicitly below.
  disposition->setSpacing(0);

  FPanneauZoneImprimee = new TQzSkinPanel(this);
  FPanneauZoneImprimee->setObjectName(QStringLiteral("FPanelZoneImprimee"));
  DefinirAlignement(FPanneauZoneImprimee, TAlign::alTop);
  DefinirMarges(FPanneauZoneImprimee, QMargins(0, 0, 0, ScaleDPI(MargeZoneImprimeeParametrable)));
  FPanneauZoneImprimee->setFixedHeight(ScaleDPI(HauteurZoneImprimeeParametrable));
  FPanneauZoneImprimee->OnPaint = [this](ICanvas& ACanvas) { PeindreZoneImprimee(ACanvas); };
  disposition->addWidget(FPanneauZoneImprimee);
  disposition->addSpacing(ScaleDPI(MargeZoneImprimeeParametrable));

  FListe = new TListeParametrableInterne(this, this);
  DefinirAlignement(FListe, TAlign::alClient);
  disposition->addWidget(FListe, 1);
  TOrqOptions orqOptions;
  orqOptions.Inclure(TOrqOption::AvecModification);
  FListe->SetOrqOptions(orqOptions);
  TListOptions options;
  for (const TListOption option : {TListOption::goFixedVertLine, TListOption::goFixedHorzLine, TListOption::goVertLine,
                                   TListOption::goHorzLine, TListOption::goColSizing, TListOption::goColMoving})
    options.Inclure(option);
  FListe->SetOptions(options);
  FListe->SetScrollBars(TScrollStyle::ssHorizontal);
  FListe->SetNombreTris(1);
  FListe->SetFixedCols(0);
  FListe->LibelleSelection()->SetVisible(false);
  FListe->LibelleExtraction()->SetVisible(false);
  // A larger minimum would hold narrow columns wider than their printed width. With 210 mm shown
  // on 840 pixels, a 1 mm column is only 4 pixels wide.
  FListe->Grille()->SetDefaultMinColWidth(1);
  FListe->ShowHintTitre = true;
  FListe->SetAvecBouton(TypeBoutonInterne::bExport, false);
  FListe->SupprimerColonnes();
  SetNombreLignesTitre(1);
  TInfosZoneLibre* zoneLibre = FListe->GetZoneLibre();
  zoneLibre->SetCaption(QStringLiteral("- ") + QzSkinListeParametrable_RS_InfoHaut.Texte() + QStringLiteral("\r\n- ") +
                        QzSkinListeParametrable_RS_InfoBas.Texte());
  zoneLibre->SetVisible(true);

  // Left out of the layout on purpose: PlacerSeparation sets its geometry by hand, and it has to
  // lie above both the band and the list, hence the raise here and after each placing.
  FPanneauSeparation = new TQzSkinPanel(this);
  FPanneauSeparation->setObjectName(QStringLiteral("FPanelSeparation"));
  FPanneauSeparation->SetColor(CouleurFondSecondaire());
  FPanneauSeparation->resize(LargeurSeparationParametrable, FPanneauSeparation->height());
  FPanneauSeparation->raise();

  // Bound only now because the handlers read FPanneauSeparation, which must exist before the first
  // scroll or paint reaches them.
  LierEvenementsListe();
  // While the base class is being built, this class's changeEvent cannot be called, so a parent
  // given to the constructor is handled here.
  if (parentWidget()) ApresParent();
}

TQzSkinListeParametrable::~TQzSkinListeParametrable() {
  // Raised before the list is deleted: a column relay, a height adjustment or a parent change
  // arriving from here on returns without touching the control's state.
  FDestruction = true;
  // The list's relays reach this control until the list goes: it goes first.
  FListe->SurTrierColonnes = nullptr;
  FListe->Grille()->OnPaintStage = nullptr;
  FListe->Grille()->OnDessinRedimColonne = nullptr;
  delete FListe;
  FListe = nullptr;
}

// The handlers look up the owner's event and FGestionnaireColonnes when they are called, not when
// they are bound, so the owner may set or replace either at a later time.
void TQzSkinListeParametrable::LierEvenementsListe() {
  FListe->OnMouseMove = [this](QObject*, Qt::KeyboardModifiers, int32_t X, int32_t Y) { SurSourisListe(X, Y); };
  FListe->OnPreTopLeftChanged = [this](QObject*, const TListCoord&, const TListCoord& ANouveau) {
    SurAvantDefilement(ANouveau);
  };
  FListe->Grille()->OnDessinRedimColonne = [this](TTalmeoListe*, ICanvas& ACanvas, int32_t ACol, const TRect& ARect) {
    PeindreRedimensionnement(ACanvas, ACol, ARect);
  };
  // The owner's own event takes precedence; the interface hears of the sort only when no event is
  // set, and with neither the change goes no further. Notifier and ColonneDeplacee follow the same
  // rule.
  FListe->SurTrierColonnes = [this](QObject*, const std::vector<int32_t>& ATrisChanges) {
    if (SurTrierColonnes)
      SurTrierColonnes(this, ATrisChanges);
    else if (FGestionnaireColonnes)
      FGestionnaireColonnes->TrierColonnes(ATrisChanges);
  };
  FListe->Grille()->OnPaintStage = [this](TTalmeoListe*, int32_t AEtape, bool&) {
    if (AEtape == 2) PeindreHachures();
  };
  FListe->SurAccederHint = [this](QObject*, int32_t, int32_t, const QString& ANomColonne, int32_t&) {
    return HintColonne(ANomColonne);
  };
}

// ---- Properties

void TQzSkinListeParametrable::SetRapportPositionHorsZone(double AValeur) {
  // Written as a negated test so that a NaN, which fails every comparison, is refused along with
  // 0, negative shares and those above 1.
  if (!(AValeur > 0 && AValeur <= 1)) return;
  FRapportPositionHorsZone = AValeur;
  AppliquerLargeursMm();
  Notifier();
}

void TQzSkinListeParametrable::SetLargeurZoneMm(double AValeur) {
  FLargeurZoneMm = AValeur;
  AppliquerLargeursMm();
  // Needed even though PlacerSeparation repaints the band: with no columns AppliquerLargeursMm
  // returns before reaching it, and the band's text would keep the old width.
  FPanneauZoneImprimee->update();
}

int32_t TQzSkinListeParametrable::NombreLignesTitre() const { return FListe->FixedRows(); }

void TQzSkinListeParametrable::SetNombreLignesTitre(int32_t AValeur) {
  // One row more than the titles: the edit row, where each column shows its printed width. The
  // box's height depends on the rows, so it is adjusted afterwards.
  FListe->SetRowCount(AValeur + 1);
  FListe->SetFixedRows(AValeur);
  AjusterHauteur();
}

int32_t TQzSkinListeParametrable::NombreTris() { return FListe->NombreTris(); }

void TQzSkinListeParametrable::SetNombreTris(int32_t AValeur) { FListe->SetNombreTris(AValeur); }

TConvertisseurUnitesImp* TQzSkinListeParametrable::Convertisseur() {
  // Nothing of the control needs the printer: without one the control works on, and a later call asks again.
  if (!FConvertisseur) {
    try {
      FConvertisseur = std::make_unique<TConvertisseurUnitesImp>(TypeGenreHandleConvertisseur::ghcImprimante);
    } catch (const EImpressionResolution&) {
      return nullptr;
    }
  }
  return FConvertisseur.get();
}

// ---- Scale

double TQzSkinListeParametrable::PixelsEnMm(double APixels) const {
  if (FLargeurZonePixels <= 0) return 0;
  return APixels * FLargeurZoneMm / FLargeurZonePixels;
}

int32_t TQzSkinListeParametrable::MmEnPixels(double AMm) const {
  if (FLargeurZoneMm <= 0) return 0;
  return ArrondiListeParametrable(AMm * FLargeurZonePixels / FLargeurZoneMm);
}

int32_t TQzSkinListeParametrable::LargeurColonneMm(const TAbstractInfoColonneBase& AColonne) {
  // Tenths to whole millimetres, an exact half going to the even neighbour: 225 gives 22 and 235
  // gives 24. The pixel widths, the hint, the edit row and the sums in this control all use this
  // whole value, while the descriptor keeps its tenths.
  return ArrondiListeParametrable(AColonne.LargeurImpression / 10.0);
}

QString TQzSkinListeParametrable::HintColonne(const QString& ANomColonne) const {
  const TAbstractInfoColonneBase* colonne = FListe->GetInfoColonneParNom(ANomColonne);
  if (!colonne) return {};
  return QStringLiteral("%1 %2").arg(LargeurColonneMm(*colonne)).arg(QzSkinListeParametrable_RS_MM.Texte());
}

QString TQzSkinListeParametrable::TexteZone() const {
  return QStringLiteral("%1 %2 %3")
      .arg(QzSkinListeParametrable_RS_ZoneImprimee.Texte())
      .arg(ArrondiListeParametrable(FLargeurZoneMm))
      .arg(QzSkinListeParametrable_RS_MM.Texte());
}

// ---- Widths and separator

void TQzSkinListeParametrable::AppliquerLargeursMm() {
  // A resize can come while the control has no list, before it is built or once it is deleted;
  // there is then nothing to size or place.
  if (!FListe || FListe->NombreColonnes() == 0) return;
  // Until the zone's width is known every column would be 0 pixels wide: the widths stay as they are.
  if (FLargeurZoneMm > 0) {
    // While the flag is up, ColonneRedimensionnee ignores the width changes made here. Without it,
    // a column of 225 tenths, sized as 22 mm or 88 pixels on a zone of 210 mm and 840 pixels,
    // would be read back as 220. The previous value is restored, not cleared, because the owner
    // may come here from within SurDefinirColonne, where the flag must stay up.
    const bool avant = std::exchange(FApplicationLargeurs, true);
    const int32_t nombre = FListe->Grille()->FColonnesAffichees.Nombre();
    for (int32_t position = 1; position <= nombre; ++position) {
      // Displayed positions count from 1 here, whereas FColonnesAffichees is indexed from 0 in the
      // loops below.
      const int32_t numero = FListe->GetNumeroColonneAffichee(position);
      if (const TAbstractInfoColonneBase* colonne = FListe->GetInfoColonneNumero(numero))
        FListe->SetLargeurColonneNumero(numero, MmEnPixels(LargeurColonneMm(*colonne)));
    }
    FApplicationLargeurs = avant;
  }
  PlacerSeparation();
}

void TQzSkinListeParametrable::PlacerSeparation() {
  // The separator's place is found by walking the columns that fit whole in the zone, with their
  // grid lines, then adding the millimetres left over, converted to pixels. Take 210 mm on 840
  // pixels, lines of 1 pixel and columns of 50, 100 and 80 mm: the first two take 200 + 1 + 400 +
  // 1 = 602 pixels, the third would pass 840, and the remaining 60 mm give 240, so the separator
  // stands at 842 from the zone's start. Counting the lines keeps it aligned with the columns as
  // drawn.
  if (FLargeurZoneMm <= 0 || FLargeurZonePixels <= 0) return;
  TTalmeoListe* grille = FListe->Grille();
  const int32_t trait = grille->DrawInfo().EffectiveVertLineWidth;
  int32_t sommePixels = 0;
  double sommeMm = 0;
  const int32_t nombre = grille->FColonnesAffichees.Nombre();
  for (int32_t col = 0; col < nombre; ++col) {
    const int32_t largeur = grille->GetColWidths(col);
    // The column that reaches or crosses the zone's end is not counted; its share inside the zone
    // is part of the leftover millimetres. If no column gets that far, the leftover carries the
    // separator past the last one.
    if (sommePixels + largeur >= FLargeurZonePixels) break;
    sommePixels += largeur + trait;
    sommeMm += LargeurColonneMm(*grille->FColonnesAffichees[static_cast<size_t>(col)]);
  }
  const int32_t x = FPanneauZoneImprimee->x() + FDecalageHorizontal + sommePixels + MmEnPixels(FLargeurZoneMm - sommeMm);
  // The grid's bottom is brought into the control's coordinates, those of the separator, which
  // runs from the top of the band down to it. The height is held at 0 or more in case the layout
  // has not yet put the grid below the band.
  const int32_t bas = grille->mapTo(this, QPoint(0, grille->height())).y();
  FPanneauSeparation->setGeometry(x, FPanneauZoneImprimee->y(), LargeurSeparationParametrable,
                                  std::max(0, bas - FPanneauZoneImprimee->y()));
  FPanneauSeparation->raise();
  // The band's right arrow and the hatching are both drawn from the separator's position, so each
  // move of it must repaint the band and the grid.
  FPanneauZoneImprimee->update();
  grille->Invalider();
}

void TQzSkinListeParametrable::Notifier() {
  if (ActualiserPointeurInfosColonne)
    ActualiserPointeurInfosColonne(this);
  else if (FGestionnaireColonnes)
    FGestionnaireColonnes->ActualiserPointeurInfosColonne();
}

void TQzSkinListeParametrable::AjusterHauteur() {
  // Without a parent nothing is done; ApresParent calls this again once there is one.
  if (!parentWidget() || FDestruction) return;
  SetHauteurContenu(FListe->HauteurTotale() + FPanneauZoneImprimee->height() + 3 * FListe->DefaultRowHeight());
  raise();
}

bool TQzSkinListeParametrable::DefinirLargeurColonneMm(TAbstractInfoColonneBase& AColonne, int32_t AMm) {
  if (AMm < 1 || AMm > LargeurSaisieMaxMm) return false;
  // Stored in tenths: 35 mm becomes 350. The value is kept even when the zone's width is unknown,
  // in which case only the pixel widths wait.
  AColonne.LargeurImpression = AMm * 10;
  AppliquerLargeursMm();
  // Called explicitly because AppliquerLargeursMm silences the resize relay, which would otherwise
  // have told the owner.
  Notifier();
  FListe->Grille()->Invalider();
  return true;
}

// ---- The list's relays

void TQzSkinListeParametrable::ColonneRedimensionnee(int32_t ANumero) {
  // Widths set while the columns are defined or applied are not the user's; without a known scale a pixel width
  // says nothing of the printed one, which stays.
  if (FApplicationLargeurs || FDestruction || FLargeurZoneMm <= 0 || FLargeurZonePixels <= 0) return;
  TAbstractInfoColonneBase* colonne = FListe->GetInfoColonneNumero(ANumero);
  if (!colonne) return;
  // Multiplied by 10 before the conversion so that the rounding falls on tenths: 90 pixels on a
  // zone of 210 mm and 840 pixels give 900 * 210 / 840 = 225, that is 22.5 mm.
  colonne->LargeurImpression = ArrondiListeParametrable(PixelsEnMm(colonne->Largeur * 10.0));
  Notifier();
  // Only the separator moves: applying the widths here would at once replace the width just
  // dragged, 90 pixels, by that of the whole millimetres, 88.
  PlacerSeparation();
}

void TQzSkinListeParametrable::ColonneDeplacee(int32_t AFrom, int32_t ATo) {
  if (FDestruction) return;
  // The owner refreshes its references to the descriptors before it hears of the move, so its
  // handler works with the new order.
  Notifier();
  if (SurColonneDeplacee)
    SurColonneDeplacee(this, AFrom, ATo);
  else if (FGestionnaireColonnes)
    FGestionnaireColonnes->ColonneDeplacee();
  // Widths have not changed, but which columns fit whole in the zone depends on their order, and
  // so may the separator's place.
  PlacerSeparation();
}

void TQzSkinListeParametrable::SurAvantDefilement(const TListCoord& ANouveau) {
  TTalmeoListe* grille = FListe->Grille();
  // Called ahead of the scroll, so the offset is worked out from the coming left column, not from
  // the grid's present one. If columns of 200 and 150 pixels are about to be hidden, the offset
  // becomes -350, and the separator and the band's left arrow shift left by as much.
  int32_t cachees = 0;
  for (int32_t col = 0; col < ANouveau.X && col < grille->ColCount(); ++col) cachees += grille->GetColWidths(col);
  FDecalageHorizontal = -cachees;
  PlacerSeparation();
}

void TQzSkinListeParametrable::SurSourisListe(int32_t X, int32_t Y) {
  TTalmeoListe* grille = FListe->Grille();
  // Over the titles the grid's own cursor stays (the default one, or the sizing arrows on a border).
  const TListCoord cellule = grille->MouseCoord(X, Y);
  // The sizing cursor is kept over the data rows as well, so that a border being sized does not
  // lose its arrows there.
  if (cellule.Y >= grille->FixedRows() && grille->cursor().shape() != Qt::SplitHCursor)
    AppliquerCurseur(grille, CurseurDoubleClicListe);
}

// ---- Parent and size

void TQzSkinListeParametrable::ApresParent() {
  // Recorded first: changeEvent compares against it, so a later parent event with the same parent
  // does not ask the owner for its columns a second time.
  FParentConnu = parentWidget();
  AjusterHauteur();
  if (SurDefinirColonne) {
    // Columns being appended may change widths; with the flag up none of that is taken for a drag
    // and written over the printed widths.
    const bool avant = std::exchange(FApplicationLargeurs, true);
    SurDefinirColonne(this);
    FApplicationLargeurs = avant;
  }
  AppliquerLargeursMm();
}

void TQzSkinListeParametrable::changeEvent(QEvent* AEvenement) {
  TQzCustomGroupBox::changeEvent(AEvenement);
  if (AEvenement->type() == QEvent::ParentChange && parentWidget() && parentWidget() != FParentConnu && !FDestruction)
    ApresParent();
}

void TQzSkinListeParametrable::resizeEvent(QResizeEvent* AEvenement) {
  TQzCustomGroupBox::resizeEvent(AEvenement);
  // Truncated, not rounded: 0.8 of 1051 pixels gives 840. A resize changes the scale alone; the
  // printed widths stay and the columns' pixel widths are worked out again from them.
  FLargeurZonePixels = static_cast<int32_t>(FRapportPositionHorsZone * width());
  AppliquerLargeursMm();
}

// ---- Painting

void TQzSkinListeParametrable::PeindreZoneImprimee(ICanvas& ACanvas) {
  const TColor couleur = CouleurFondSecondaire();
  InitialiserPolice(&ACanvas.Font, TFontStyles{TFontStyle::fsBold}, 10, couleur);
  ACanvas.Pen.Color = couleur;
  const int32_t hauteur = FPanneauZoneImprimee->height();
  // Gives an odd size for either parity, a little less than the band: a height of 18 gives 18 - 2
  // - 1 = 15, and one of 27 gives 27 - 1 - 1 = 25.
  const int32_t taille = hauteur + (hauteur % 2 != 0 ? -1 : -2) - 1;
  const TRect gauche = DessinerFleche(ACanvas, FDecalageHorizontal, 1, taille, 0, couleur, couleur);
  const int32_t largeurFleche = gauche.Width();
  // Read from the separator as last placed, so the band is right only when painted after
  // PlacerSeparation, which asks for that repaint itself.
  FXFlecheDroite = FPanneauSeparation->x() - FPanneauZoneImprimee->x() - 2 * largeurFleche;
  DessinerFleche(ACanvas, FXFlecheDroite, 1, taille, 1, couleur, couleur);
  const int32_t epaisseur = ScaleDPI(2);
  // Centres the line in the height: for a band of 18 and a thickness of 2, y is 9 and the line
  // fills rows 8 and 9. It runs between the middles of the two arrows so that it joins both.
  const int32_t y = (hauteur - epaisseur) / 2 + 1;
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  ACanvas.Brush.Color = couleur;
  ACanvas.FillRect(TRect{FDecalageHorizontal + largeurFleche / 2, y - epaisseur / 2,
                         FXFlecheDroite + largeurFleche / 2, y - epaisseur / 2 + epaisseur});
  // The label sits on the band's colour, over the middle of the line.
  const QString texte = QStringLiteral(" %1 ").arg(TexteZone());
  const QSize etendue = ACanvas.TextExtent(texte);
  const TRect zone{FDecalageHorizontal, 0, FXFlecheDroite, hauteur};
  const int32_t xTexte = zone.Left + (zone.Width() - etendue.width()) / 2;
  const int32_t yTexte = (hauteur - etendue.height()) / 2;
  // The line is already drawn, so a rectangle of the panel's colour first clears the stretch
  // behind the text; the text itself is then written with a clear brush.
  ACanvas.Brush.Color = FPanneauZoneImprimee->Color();
  ACanvas.FillRect(TRect{xTexte, yTexte, xTexte + etendue.width(), yTexte + etendue.height()});
  ACanvas.Brush.Style = TBrushStyle::bsClear;
  ACanvas.TextOut(xTexte, yTexte, texte);
}

void TQzSkinListeParametrable::PeindreHachures() {
  TTalmeoListe* grille = FListe->Grille();
  // The hatching goes into the grid's own bitmap during its painting, at stage 2, so there must be
  // one already.
  if (grille->Bitmap().isNull()) return;
  const TListOrqDrawInfo& info = grille->DrawInfo();
  // The separator's position is brought into the list's coordinates, and the zone runs from there
  // to the end of the columns. When they end before the separator the width is not positive and
  // nothing is hatched.
  const TRect zone{FPanneauSeparation->x() - FListe->x(), -1, info.ListBoundaryX, info.ListBoundaryY};
  if (zone.Width() <= 0) return;
  TCanvasPeintre canvas(const_cast<QImage&>(grille->Bitmap()));
  canvas.Brush.Color = FPanneauSeparation->Color();
  canvas.Brush.Style = TBrushStyle::bsBDiagonal;
  canvas.FillRect(zone);
  canvas.Brush.Style = TBrushStyle::bsSolid;
}

void TQzSkinListeParametrable::PeindreRedimensionnement(ICanvas& ACanvas, int32_t ACol, const TRect& ARect) {
  const TGardeCanevas garde(ACanvas);
  TTalmeoListe* grille = FListe->Grille();
  // ARect carries the width being tried, which the column does not have yet; the sums below
  // therefore skip ACol and start from this value.
  const int32_t largeurMm = ArrondiListeParametrable(PixelsEnMm(ARect.Width()));
  const int32_t hauteurLigne = FListe->DefaultRowHeight();
  bool egal = false;
  if (FLargeurZoneMm > 0 && FLargeurZonePixels > 0) {
    const int32_t xSeparation = FPanneauSeparation->x() - FListe->x();
    const int32_t trait = grille->DrawInfo().EffectiveVertLineWidth;
    int32_t sommePixels = 0, sommeMm = largeurMm;
    const int32_t nombre = grille->FColonnesAffichees.Nombre();
    for (int32_t col = 0; col < nombre; ++col) {
      if (col == ACol) continue;
      sommePixels += grille->GetColWidths(col);
      // The grid line is added only while the running sum is still left of the separator, so lines
      // beyond the zone's end do not shift the marker.
      if (sommePixels < xSeparation) sommePixels += trait;
      sommeMm += LargeurColonneMm(*grille->FColonnesAffichees[static_cast<size_t>(col)]);
    }
    // Compared in whole millimetres, since pixel sums would seldom match exactly: with a zone of
    // 210 mm and other columns of 50 and 100, the marker turns into the "zone filled" one when the
    // sized column reads 60 mm.
    egal = sommeMm == ArrondiListeParametrable(FLargeurZoneMm);
    FMarqueurSurSeparation = egal;
    // When the widths fill the zone the marker is put exactly on the separator, which hides the
    // pixel or two that rounding may leave between them. Otherwise it stands at the summed right
    // edge of the columns.
    const int32_t marqueur = egal ? xSeparation : sommePixels + ARect.Width();
    const TColor rouge = CouleurRouge(false);
    ACanvas.Pen.Color = rouge;
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Brush.Color = rouge;
    ACanvas.FillRect(TRect{marqueur - 2, ARect.Top, marqueur + 2, ARect.Bottom});
    if (egal) {
      const TColor couleur = FPanneauSeparation->Color();
      const int32_t taille = hauteurLigne / 2;
      const int32_t y = ARect.Bottom - hauteurLigne + (hauteurLigne - taille) / 2;
      const int32_t largeurFleche = TailleFleche(taille, 1).width();
      // One arrow on each side of the marker, which extends 2 pixels either way, with 2 more
      // pixels left clear.
      DessinerFleche(ACanvas, marqueur - 2 - 2 - largeurFleche, y, taille, 1, couleur, couleur);
      DessinerFleche(ACanvas, marqueur + 2 + 2, y, taille, 0, couleur, couleur);
    }
  }
  InitialiserPolice(&ACanvas.Font, TFontStyles{TFontStyle::fsBold}, 12, grille->CouleurContraste());
  ACanvas.Brush.Style = TBrushStyle::bsClear;
  const QString texte = QStringLiteral("%1 %2").arg(largeurMm).arg(QzSkinListeParametrable_RS_MM.Texte());
  // The text stands 4 pixels right of the column, further by half a row when the right arrow is
  // drawn, and is pulled back to stay within the grid's right edge.
  const int32_t x = std::min(ARect.Right + (egal ? hauteurLigne / 2 : 0) + 4, grille->width() - ACanvas.TextWidth(texte));
  TRect rect{x, ARect.Bottom - static_cast<int32_t>(1.1 * hauteurLigne), grille->width(), ARect.Bottom};
  ACanvas.DrawText(texte, rect, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
}

// ---- The edit row's column

TInfoColonneListeParametrable::TInfoColonneListeParametrable() {
  Autorisee = true;
  SetEditable(true);
}

QString TInfoColonneListeParametrable::TexteLargeur() const {
  return QStringLiteral("%1 %2")
      .arg(TQzSkinListeParametrable::LargeurColonneMm(*this))
      .arg(QzSkinListeParametrable_RS_MM.Texte());
}

TQzSkinListeParametrable* TInfoColonneListeParametrable::Organisateur() const {
  // Climbs from the list holding the column up to the control. A column in no list, or in a list
  // outside such a control, gets null, and AppliquerProcedureEdition then leaves without editing.
  for (QWidget* w = ORQStringList; w; w = w->parentWidget())
    if (auto* organisateur = dynamic_cast<TQzSkinListeParametrable*>(w)) return organisateur;
  return nullptr;
}

void TInfoColonneListeParametrable::DessinerCellule(int32_t, int32_t, TRect& ARect, TListOrqDrawState) {
  ICanvas* canvas = ORQStringList ? ORQStringList->GetCanvasDessin() : nullptr;
  if (!canvas) return;
  DessinerTexteAligne(*canvas, ARect, TexteLargeur(), AlignCentreH, OptionTexteUneLigne, clNone);
}

void TInfoColonneListeParametrable::AppliquerProcedureEdition(int32_t, int32_t, TypeToucheDeValidation& AToucheFinale,
                                                               bool& AContinuerEdition) {
  // Set before any exit, so editing does not carry on to another cell whatever the outcome.
  AContinuerEdition = false;
  TQzSkinListeParametrable* organisateur = Organisateur();
  if (!ORQStringList || !organisateur) return;
  // The editor starts from whole millimetres: a column of 225 tenths offers 22, and if 22 comes
  // back 220 is stored.
  QString texte = QString::number(TQzSkinListeParametrable::LargeurColonneMm(*this));
  if (!EditerCelluleListe(ORQStringList, 4, true, true, nullptr, AToucheFinale, texte)) return;
  bool nombre = false;
  const int32_t mm = texte.trimmed().toInt(&nombre);
  // Text that is not a whole number, such as "12,5" or an empty entry, is stopped by the first
  // test; 0 or 10000 is refused by DefinirLargeurColonneMm. In either case the column keeps its
  // width and the message gives the limits.
  if (!nombre || !organisateur->DefinirLargeurColonneMm(*this, mm))
    MessageAlerte(Format(QzSkinListeParametrable_RS_LargeurInvalide, {1, TQzSkinListeParametrable::LargeurSaisieMaxMm}));
}
