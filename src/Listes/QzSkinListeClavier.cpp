// The panel's keys released in its grid (Ctrl+A in the spreadsheet mode, the zoom keys), the hint of a cell or a
// title, the highlight of the cell under files dragged over the list, and the relays of row drags over any of
// the list's widgets to the panel.

#include "Dessin/HtmlUtils.h"
#include "Listes/AscenseursListe.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/QzSkinListe.h"
#include "Plateforme/Rognage.h"

#include <QChildEvent>
#include <QKeyEvent>

// Two event filters owned by the list feed most of this code. InstallerClavierListe installs both:
// one hands the grid's key releases to ToucheRelacheeListe, the other turns drag events on the
// list and its descendants into calls to DragOverPanneau and DragDropPanneau, which raise the
// panel's handlers. Hints take a separate path, where HintCellule picks a text, measures it
// against the room in the cell and reports whether it must be shown. File drags share
// FDerniereCibleFichier between enter and over, so that the grid's veil changes only when the
// target rectangle does.
ORQ_TEXTE(QzSkinListe_RS_HintAutoSizeColonne, "Double-cliquer pour redimensionner automatiquement la colonne")

namespace {

// Keys released in the grid end a drag across the spreadsheet headers; with Ctrl held they reach the panel.
class TFiltreClavierListe : public QObject {
 public:
  // The list is the QObject parent, so the filter is destroyed with it and FListe stays usable for
  // the filter's whole working life.
  TFiltreClavierListe(TQzCustomSkinListe* AListe, std::function<bool(int, Qt::KeyboardModifiers)> ATraiter)
      : QObject(AListe), FListe(AListe), FTraiter(std::move(ATraiter)) {}

 protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    if (AEvenement->type() != QEvent::KeyRelease || AObjet != FListe->Grille()) return false;
    // This runs before the Ctrl and auto-repeat tests, so the release of any key in the grid ends
    // a header drag.
    FListe->TerminerGlissementEntetes();
    const auto* touche = static_cast<QKeyEvent*>(AEvenement);
    // Returning false lets the grid handle the key itself; auto-repeat releases are dropped here
    // so that a held key acts once.
    if (!(touche->modifiers() & Qt::ControlModifier) || touche->isAutoRepeat()) return false;
    return FTraiter(touche->key(), touche->modifiers());
  }

 private:
  TQzCustomSkinListe* FListe;
  std::function<bool(int, Qt::KeyboardModifiers)> FTraiter;
};

// A plain text's width and height drawn in the grid's cell font.
QSize MesureTexteHintListe(ICanvas& ACanvas, const QString& ATexte) {
  int32_t largeur = 0;
  const QStringList lignes = ATexte.split(u'\n');
  for (const QString& ligne : lignes) largeur = std::max(largeur, ACanvas.TextWidth(ligne));
  return {largeur, ACanvas.TextHeight(QStringLiteral("0")) * static_cast<int32_t>(lignes.size())};
}

}  // namespace

void TQzCustomSkinListe::InstallerClavierListe() {
  FGrille->installEventFilter(new TFiltreClavierListe(
      this, [this](int AKey, Qt::KeyboardModifiers AShift) { return ToucheRelacheeListe(AKey, AShift); }));
  // Starting from the list itself hooks its whole current widget tree, grid included; widgets
  // created later are picked up by the relay.
  AccrocherEvenementsDrag(this);
}

// The filter calls this only with Ctrl held. True consumes the key even when nothing is done, as
// for A outside the spreadsheet mode; false leaves it to the grid.
bool TQzCustomSkinListe::ToucheRelacheeListe(int AKey, Qt::KeyboardModifiers AShift) {
  if (AKey == Qt::Key_A) {
    // Outside the spreadsheet mode the list keeps its selection.
    if (EnStatistiques()) SelectionnerTout();
    return true;
  }
  if (AKey == Qt::Key_F) {
    // Only a list that offers the search, while its button is enabled (it is not while the search is open).
    const TQzSkinListeBoutonImage* bouton = FAscenseurV->BoutonInterneExistant(TypeBoutonInterne::bRecherche);
    // ExisteEtVisible comes first so that the button pointer is read only once the button is known
    // to exist.
    if (ExisteEtVisible(TypeBoutonInterne::bRecherche) && bouton->isEnabled() && !RechercheVisible())
      OuvrirRechercheLignes();
    return true;
  }
  const bool pave = AShift.testFlag(Qt::KeypadModifier);
  const bool retourCent = AKey == Qt::Key_0;
  // Plus and minus count only from the numeric keypad, whereas 0 is accepted from either place.
  const bool plus = AKey == Qt::Key_Plus && pave;
  const bool moins = AKey == Qt::Key_Minus && pave;
  if (!retourCent && !plus && !moins) return false;
  // A zoom key is still consumed when the grid cannot zoom, so it never falls through to the
  // grid's own key handling.
  if (!FGrille->ZoomPossible()) return true;
  if (retourCent) {
    FGrille->ReinitialiserZoom(true);
    Agencer();
  } else {
    FGrille->ZoomerDe(plus ? 1 : -1);
  }
  return true;
}

// ---- Hints

void TQzCustomSkinListe::DonnerHintCellule(const QPoint& APoint, QString& AHint) {
  AHint.clear();
  const TListCoord cellule = FGrille->MouseCoord(APoint.x(), APoint.y());
  QString texteBrut, hint;
  // MouseCoord can give negative coordinates outside the cells, and these must not reach
  // HintCellule. A false result leaves the hint empty even if a text was found, because that text
  // already fits in its cell.
  if (cellule.X >= 0 && cellule.Y >= 0 && HintCellule(cellule, APoint, texteBrut, hint)) AHint = hint;
}

// Returns true when the caller should take AHint as it stands, which may be empty for titles and
// the creation row. ATexteBrut receives the text before its final formatting and stays filled even
// when the text fits and the result is false.
bool TQzCustomSkinListe::HintCellule(const TListCoord& ACellule, const QPoint& APoint, QString& ATexteBrut,
                                     QString& AHint) {
  ATexteBrut.clear();
  AHint.clear();
  // Data rows are numbered from 1: with two fixed rows, Y = 2 gives 1 and Y = 1 gives 0. With
  // AvecCreation the last fixed row is the creation row, so Y = 1 is not a title and leaves
  // through the test on ligne below.
  const int32_t ligne = ACellule.Y - FGrille->FixedRows() + 1;
  const bool creation = FGrille->OrqOptions().Contient(TOrqOption::AvecCreation);
  const bool titre = ACellule.Y < FGrille->FixedRows() - (creation ? 1 : 0);
  if (titre) {
    // On a column border the advice comes whatever ShowHintTitre says.
    if (FGrille->Options().Contient(TListOption::goColSizing) && FGrille->cursor().shape() == Qt::SplitHCursor) {
      AHint = FGrille->TexteHintHtml(QzSkinListe_RS_HintAutoSizeColonne.Texte(), InitialiserCouleurs(), {});
      return true;
    }
    if (!ShowHintTitre) return true;
    QString texte;
    // The handler's text wins; the column's own title hint is used only when the handler is absent
    // or returns nothing.
    if (OnHintTitre) texte = OnHintTitre(this, ACellule.X, ACellule.Y);
    TAbstractInfoColonneBase* colonne = FGrille->ColonneEn(ACellule.X);
    if (texte.isEmpty() && colonne) texte = colonne->HintCelluleTitre();
    if (!texte.isEmpty()) AHint = FGrille->TexteHintHtml(texte, InitialiserCouleurs(), {});
    return true;
  }
  if (ligne <= 0) return true;

  TAbstractInfoColonneBase* colonne = FGrille->ColonneEn(ACellule.X);
  // Where no column object exists, the name is looked up from the mouse's horizontal position.
  const QString nomColonne = colonne ? colonne->Nom : GetNomColonneEnX(APoint.x());
  TMetaInfosCell* meta = FGrille->MetaInfosCelluleAuPoint(APoint, TypeCadran::cCentral);
  const TListOrqDrawInfo& info = FGrille->DrawInfo();
  const int32_t marge = FGrille->MargeCellule();
  int32_t disponible = 0, extra = 0;
  bool gras = false;
  TRect rect;
  if (meta) {
    rect = meta->FCellRect;
    // Only the part inside the list counts as room: a cell from 300 to 420 in a list 400 wide
    // keeps 100, and a margin of 4 leaves 96 for text.
    rect.Right = std::min(rect.Right, info.ListWidth);
    disponible = rect.Width() - marge;
    if (SurAccederHint) AHint = SurAccederHint(this, ACellule.X + 1, ligne, nomColonne, extra);
  }
  // Cell data is consulted only if SurAccederHint supplied no text.
  if (AHint.isEmpty() && meta && FGrille->Interfaceur()) {
    const TypeInfoCumul& cumul = meta->FInfosCumul;
    TypeInfosCell& infos = meta->FInfosCell;
    if (cumul.Initialized && cumul.FLevel != cumul.FLevelMax) {
      AHint = infos.Initialized() ? infos.ToHint() : cumul.Texte;
      const int32_t x = FGrille->DecalageTexteCumul(cumul);
      // These total texts may run on past their cell, so their room extends to the list's right
      // edge: with a width of 500, text at 40 and a margin of 4, 456 remain. Otherwise the room
      // ends at the cell, and only if the text starts inside it.
      if (cumul.FCelluleCumul == TypeCelluleCumul::ccNonDefinie ||
          cumul.FCelluleCumul == TypeCelluleCumul::ccRepetition)
        disponible = info.ListWidth - x - marge;
      else if (x >= rect.Left && x < rect.Right)
        disponible = rect.Right - x - marge;
      gras = true;
    } else if (infos.Initialized()) {
      AHint = infos.FHint;
      // Elements drawn beside the text take room too, so their width is added to the text's when
      // testing whether it fits.
      if (infos.FDrawCell != TypeDrawCell::dwHtml) extra = FGrille->LargeurElementsCellule(infos);
      // An HTML cell with its own hint is always shown, without measuring. This return comes
      // before the canvas font is changed, so there is nothing to restore.
      if (!AHint.isEmpty() && infos.FDrawCell == TypeDrawCell::dwHtml) {
        int32_t largeur = 0;
        const QString html = EstTexteHtml(AHint) ? ExtraireTexteHtml(AHint, largeur, 0) : AHint;
        AHint = MarquerTexteHtml(
            HtmlSpanStyle(html, {}, InitialiserCouleursAvec(infos.FFontColor, TypeFontColorStyle::fcsFont)), largeur);
        ATexteBrut = AHint;
        return true;
      }
    }
  }
  bool force = SurForcerHint ? SurForcerHint(this, ligne, nomColonne) : false;
  ICanvas& canvas = FGrille->CanvasDeMesure();
  const TPoliceCanevas police = canvas.Font;
  // Measuring must use the font the cell is drawn with, bold for totals. The canvas belongs to the
  // grid, so the font saved just above is put back before returning.
  FGrille->AppliquerPoliceCellule(canvas);
  if (gras) canvas.Font.Style = TFontStyles{TFontStyle::fsBold};
  if (AHint.isEmpty() && meta) {
    AHint = meta->FInfosCell.ToString(TypeInfoCellExport::iceDefault);
    // With 96 available, a text of 90 plus 10 of extra elements needs 100 and forces the hint.
    force = force || disponible < MesureTexteHintListe(canvas, AHint).width() + extra;
  }
  const TFontStyles styles = gras ? TFontStyles{TFontStyle::fsBold} : TFontStyles{};
  if (!Trim(AHint).isEmpty()) {
    ATexteBrut = AHint;
    if (EstTexteHtml(AHint)) {
      int32_t largeur = 0;
      const QString html = ExtraireTexteHtml(AHint, largeur, 0);
      if (!force) {
        int32_t hauteur = 0;
        // HTML that states a width is compared directly. Without one it is laid out in the
        // available width plus both margins, and the hint is forced if the layout fails or comes
        // out taller than the cell.
        force = largeur > 0 ? disponible < largeur
                            : !FGrille->HauteurTexteHtml(disponible + 2 * marge, html, hauteur) ||
                                  hauteur > rect.Height();
      }
      if (force) AHint = FGrille->TexteHintHtmlLargeur(html, InitialiserCouleurs(), styles, largeur);
    } else {
      if (!force) {
        const QSize mesure = MesureTexteHintListe(canvas, AHint);
        // A text narrow enough may still be cut off vertically, so a text of several lines also
        // needs the row to hold its full height with margins.
        force = disponible < mesure.width() + extra ||
                (mesure.height() > canvas.TextHeight(QStringLiteral("0")) && rect.Height() < FGrille->HauteurAvecMarges(mesure.height()));
      }
      if (force) AHint = FGrille->TexteHintHtmlLargeur(TexteVersHtml(AHint), InitialiserCouleurs(), styles, 0);
    }
  }
  canvas.Font = police;
  if (!force) AHint.clear();
  return force;
}

// ---- Files dragged over the list

TRect TQzCustomSkinListe::RectangleCibleFichier(const QPoint& APoint) {
  const QPoint point = FGrille->mapFrom(this, APoint);
  const TListCoord cellule = FGrille->MouseCoord(point.x(), point.y());
  if (cellule.X < 0 || cellule.Y < 0) return {};
  TRect rect = FGrille->CellRect(cellule.X, cellule.Y);
  const int32_t derniereFixe = FGrille->FixedRows() - 1;
  if (FGrille->OrqOptions().Contient(TOrqOption::AvecCreation) && cellule.Y == derniereFixe) {
    const TListOrqDrawInfo& info = FGrille->DrawInfo();
    // The creation row is a single target, so the rectangle spans all its columns up to the end of
    // the columns or of the list, whichever comes first.
    rect.Left = 0;
    rect.Right = std::min(info.ListBoundaryX, info.ListWidth);
  } else if (cellule.Y < derniereFixe) {
    return {};
  }
  if (OnFileCustomDrag) OnFileCustomDrag(this, APoint, rect);
  return rect;
}

bool TQzCustomSkinListe::DoFileDragEnter(TShiftState AShift, const QPoint& APoint, TDragCursor& ACurseur) {
  const bool accepte = TQzCustomSkinPanel::DoFileDragEnter(AShift, APoint, ACurseur);
  // Forgetting the previous target makes the first cell entered count as a change, even if it is
  // the one highlighted before the drag left.
  FDerniereCibleFichier = TRect();
  return accepte;
}

bool TQzCustomSkinListe::DoFileDragOver(TShiftState AShift, const QPoint& APoint, TDragCursor& ACurseur,
                                        bool& ARetour) {
  const bool accepte = TQzCustomSkinPanel::DoFileDragOver(AShift, APoint, ACurseur, ARetour);
  const TRect cible = RectangleCibleFichier(APoint);
  if (cible != FDerniereCibleFichier) {
    // The old veil is removed first, so moving to a place without a target leaves no highlight
    // behind.
    FGrille->EffacerSurvol();
    if (!RectVide(cible)) FGrille->DefinirVoileDepot(cible, accepte);
  }
  FDerniereCibleFichier = cible;
  return accepte;
}

bool TQzCustomSkinListe::DoFileDragLeave() {
  const bool resultat = TQzCustomSkinPanel::DoFileDragLeave();
  FGrille->EffacerSurvol();
  return resultat;
}

bool TQzCustomSkinListe::DoFileDrop(TShiftState AShift, const QPoint& APoint, TDragCursor& ACurseur) {
  const bool resultat = TQzCustomSkinPanel::DoFileDrop(AShift, APoint, ACurseur);
  FGrille->EffacerSurvol();
  return resultat;
}

// ---- Drag relays

namespace {

// Drags over a widget of the list reach the panel's steps; the grid then follows them with its own.
class TRelaisGlissementListe : public QObject {
 public:
  explicit TRelaisGlissementListe(TQzCustomSkinListe* AListe) : QObject(AListe), FListe(AListe) {}

  void Accrocher(QWidget* AWidget) {
    // Removing before installing keeps a single registration when a widget is hooked again, so one
    // drag event is not relayed twice.
    AWidget->removeEventFilter(this);
    AWidget->installEventFilter(this);
    for (QWidget* enfant : AWidget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) Accrocher(enfant);
  }

 protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    // Since every hooked widget reports its new children, later additions at any depth get the
    // filter as well. The child may still be under construction here, so only its base widget
    // services are used.
    if (AEvenement->type() == QEvent::ChildAdded) {
      QObject* enfant = static_cast<QChildEvent*>(AEvenement)->child();
      if (enfant->isWidgetType()) Accrocher(static_cast<QWidget*>(enfant));
      return false;
    }
    if (AEvenement->type() != TEvenementGlissement::Type() || !AObjet->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(AObjet);
    auto* glissement = static_cast<TEvenementGlissement*>(AEvenement);
    QObject* source = FListe->SourceRelayee(glissement->Drag->Control());
    if (glissement->Genre == TEvenementGlissement::TGenre::geDepot) {
      FListe->DragDropPanneau(source, glissement->Position);
    } else {
      // The panel's handler expects list coordinates, so a position in a nested widget is
      // converted through its ancestors.
      const QPoint point = widget == FListe ? glissement->Position : widget->mapTo(FListe, glissement->Position);
      glissement->Accepte = FListe->DragOverPanneau(source, point, glissement->Etat);
    }
    // The grid goes on with its own handling.
    return widget != FListe->Grille();
  }

 private:
  TQzCustomSkinListe* FListe;
};

}  // namespace

void TQzCustomSkinListe::AccrocherEvenementsDrag(QWidget* AComposant) {
  static const QString cNomRelais = QStringLiteral("RelaisGlissementListe");
  // The relay is found again by name among the direct children, so repeated calls share one filter
  // per list.
  auto* relais = dynamic_cast<TRelaisGlissementListe*>(findChild<QObject*>(cNomRelais, Qt::FindDirectChildrenOnly));
  if (!relais) {
    relais = new TRelaisGlissementListe(this);
    relais->setObjectName(cNomRelais);
  }
  relais->Accrocher(AComposant);
}

QObject* TQzCustomSkinListe::SourceRelayee(QObject* ASource) {
  // A drag started from one of the list's inner widgets is presented as coming from the list,
  // hiding its internal structure from handlers. Outside sources and null pass unchanged.
  return ASource && ASource->isWidgetType() && isAncestorOf(static_cast<QWidget*>(ASource)) ? this : ASource;
}

bool TQzCustomSkinListe::DragOverPanneau(QObject* ASource, const QPoint& APoint, TDragState AEtat) {
  // Without a handler the drag is refused; with one, acceptance starts as true and the handler
  // must clear it to refuse.
  if (!OnDragOver) return false;
  bool accepte = true;
  OnDragOver(this, ASource, APoint.x(), APoint.y(), AEtat, accepte);
  return accepte;
}

void TQzCustomSkinListe::DragDropPanneau(QObject* ASource, const QPoint& APoint) {
  if (OnDragDrop) OnDragDrop(this, ASource, APoint.x(), APoint.y());
}

void TQzCustomSkinListe::EndDragPanneau(QObject* ACible, const QPoint& APoint) {
  if (OnEndDrag) OnEndDrag(this, ACible, APoint.x(), APoint.y());
}

QString TQzCustomSkinListe::SurTitreGlissement(int32_t ACol, int32_t ARow) {
  return OnDragTitle ? OnDragTitle(this, ACol, ARow) : QString();
}

bool TQzCustomSkinListe::SurCreationGlissement(const TListCoord& AOrigine, std::unique_ptr<TDragControlTalmeo>& ADrag) {
  // Without a handler the answer is true and ADrag is left as received.
  return OnDragCreate ? OnDragCreate(this, AOrigine, ADrag) : true;
}

void TQzCustomSkinListe::SurInfosGlissement(TDragControlTalmeo* ADrag, TDragState AEtat, const TListCoord& AOrigine,
                                            const TListCoord& ACible) {
  if (OnDragInfos) OnDragInfos(this, ADrag, AEtat, AOrigine, ACible);
}

void TQzCustomSkinListe::SurInfosDepot(TDragControlTalmeo* ADrag, TDropTargetInfo ACible, const TListCoord& AOrigine,
                                       const TListCoord& ADestination) {
  if (!OnDropInfos) return;
  OnDropInfos(this, ADrag, ACible, AOrigine, ADestination);
  // The buttons are refreshed after the handler has run, so that they reflect what the drop
  // changed.
  MettreAJourBoutons();
}

void TQzCustomSkinListe::SurFinGlissement(QWidget* ACible, const QPoint& APoint) {
  // The target goes through the same substitution as a source, so a drop inside the list is
  // reported with the list as its target.
  EndDragPanneau(SourceRelayee(ACible), APoint);
}
