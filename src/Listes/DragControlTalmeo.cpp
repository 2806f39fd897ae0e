// The row drag object, its image, and the in-process drag between the application's widgets.

#include "Listes/DragControlTalmeo.h"

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/Canevas.h"
#include "Dessin/Couleur.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/HtmlUtils.h"
#include "Dessin/JeuxCouleurs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr TColor CouleurCadreTitreGlissement = CouleurRGB(0xC0C0C0);
constexpr TColor CouleurCadreActionGlissement = CouleurRGB(0x797676);
constexpr TypeCodeChar GlypheSuppressionGlissement = 0xF00D, GlypheImpossibleGlissement = 0xE945,
                       GlypheDeplacementGlissement = 0xF0EC, GlypheInsertionGlissement = 0xE9EA,
                       GlypheOrdreGlissement = 0xF074, GlypheDedansGlissement = 0xF090,
                       GlypheRetraitGlissement = 0xF08B;

TypeInfoChar GlypheGlissement(TypeCodeChar ACode, TColor ACouleur) {
  return TypeInfoChar::CreateBasic(ACode, ACouleur, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal);
}

}  // namespace

// ---- The drag object

TDragControlTalmeo::TDragControlTalmeo(QWidget* AControl, TDragAction ADefaultAction)
    : FControl(AControl),
      FTarget(AControl),
      FDefaultAction(ADefaultAction),
      FDicoExtensions(CreerUnique<TDictionnaireExtensions>()),
      FHtmlDoc(std::make_unique<THtmlDocument>()) {
  FIcone.Reset();
  // RecreateImgDrag returns at once while Title is empty; the image then waits for a later call
  // made with a title.
  RecreateImgDrag(AControl, TDragState::dsDragEnter);
}

TDragControlTalmeo::~TDragControlTalmeo() { FDicoExtensions->Vider(); }

// Clears what a target may have set on the drag, so that the next one starts from the default
// action, refused. Title and DefaultWidth are not touched here: Backup and Restore look after
// them.
void TDragControlTalmeo::ReinitialiserAction() {
  LookDragAction = FDefaultAction;
  Hint.clear();
  FCustomImg = false;
  AcceptDrag = false;
  FIcone.Reset();
}

// Only the first call saves: FBkp is never lowered here or in Restore, so going out of the source
// a second time keeps the title and width saved the first time.
void TDragControlTalmeo::Backup() {
  if (!FBkp) {
    FBkpTitle = Title;
    FBkpDefaultWidth = DefaultWidth;
    FBkp = true;
  }
  ReinitialiserAction();
}

// Also runs between two foreign targets, so a title or width set by one does not show over the
// next. Without an earlier Backup only the action is reset.
void TDragControlTalmeo::Restore() {
  if (FBkp) {
    Title = FBkpTitle;
    DefaultWidth = FBkpDefaultWidth;
  }
  ReinitialiserAction();
}

// FDragTarget follows each call, while FTarget tells whether the look must change. A drag that
// begins over its own source finds FTarget already equal, so nothing is reset. From source A to B
// the title is saved; from B to C or to no widget it is put back.
void TDragControlTalmeo::ChangerCible(QWidget* ACible) {
  FDragTarget = ACible;
  if (ACible == FTarget) return;
  if (FTarget.data() == FControl.data())
    Backup();
  else
    Restore();
  FTarget = ACible;
  // Redrawn after the reset, so the previous target's action leaves the image before the new
  // target is asked.
  RecreateImgDrag(ACible, TDragState::dsDragLeave);
  if (OnNotifyTargetChange) OnNotifyTargetChange();
}

// The number links TexteAction and GlypheAction: 0 is no action, 1 a deletion, and from 2 to 11 an
// even number is an accepted action and the odd one after it the same action refused. A refused
// move gives 3, an accepted extraction 10.
int32_t TDragControlTalmeo::IndexAction() const {
  // Tested before NoWhere(), so a deletion keeps its text and glyph even where NoWhere() holds.
  if (LookDragAction == TDragAction::dlaSuppression) return 1;
  if (LookDragAction == TDragAction::dlaAucun || NoWhere()) return 0;
  switch (LookDragAction) {
    case TDragAction::dlaDeplacement: return AcceptDrag ? 2 : 3;
    case TDragAction::dlaChangerPosition:
      if (OnOrigin()) return AcceptDrag ? 6 : 7;
      return AcceptDrag ? 4 : 5;
    case TDragAction::dlaInsererDedans: return AcceptDrag ? 8 : 9;
    case TDragAction::dlaExtraire: return AcceptDrag ? 10 : 11;
    default: return 0;
  }
}

QString TDragControlTalmeo::TexteAction(int32_t AIndex, TDropLinePosition ALigne) {
  switch (AIndex) {
    case 1: return QzDragControlTalmeo_RS_Suppression.Texte();
    case 2: return QzDragControlTalmeo_RS_Deplacement.Texte();
    case 3: return QzDragControlTalmeo_RS_DeplacementImpossible.Texte();
    case 4: return QzDragControlTalmeo_RS_InsererAuRang.Texte();
    case 5: return QzDragControlTalmeo_RS_InsererAuRangImpossible.Texte();
    // The one action whose text depends on the drop line. An empty answer, as for dlpInside, makes
    // RecreateImgDrag leave out the action box.
    case 6:
      switch (ALigne) {
        case TDropLinePosition::dlpNone: return QzDragControlTalmeo_RS_IntervertirRang.Texte();
        case TDropLinePosition::dlpBottom: return QzDragControlTalmeo_RS_RangDessous.Texte();
        case TDropLinePosition::dlpTop: return QzDragControlTalmeo_RS_RangDessus.Texte();
        case TDropLinePosition::dlpInside: return {};
      }
      return {};
    case 7: return QzDragControlTalmeo_RS_IntervertirRangImpossible.Texte();
    case 8: return QzDragControlTalmeo_RS_InsererDedans.Texte();
    case 9: return QzDragControlTalmeo_RS_InsererDedansImpossible.Texte();
    case 10: return QzDragControlTalmeo_RS_Extraire.Texte();
    case 11: return QzDragControlTalmeo_RS_ExtraireImpossible.Texte();
    default: return {};
  }
}

TypeInfoChar TDragControlTalmeo::GlypheAction(int32_t AIndex) {
  switch (AIndex) {
    case 1: return GlypheGlissement(GlypheSuppressionGlissement, CouleurRouge(false));
    case 2: return GlypheGlissement(GlypheDeplacementGlissement, clNone);
    case 3:
    case 5:
    case 7:
    case 11: return GlypheGlissement(GlypheImpossibleGlissement, CouleurRouge(false));
    case 4: return GlypheGlissement(GlypheInsertionGlissement, clNone);
    case 6: return GlypheGlissement(GlypheOrdreGlissement, clNone);
    case 8: return GlypheGlissement(GlypheDedansGlissement, CouleurVerte(false));
    case 10: return GlypheGlissement(GlypheRetraitGlissement, CouleurOrange(false));
    default: {
      TypeInfoChar vide;
      vide.Reset();
      return vide;
    }
  }
}

// A Hint set by the target replaces the text only; the glyph still follows IndexAction unless
// FCustomImg is set.
QString TDragControlTalmeo::TexteActionAffiche() const {
  return Hint.isEmpty() ? TexteAction(IndexAction(), OverlayLine) : Hint;
}

// ---- The drag image

QSize TDragControlTalmeo::MesurerBoite(ICanvas& ACanvas, const QString& ATexte, bool AGlyphe, bool AGras,
                                       int32_t ALargeur) {
  // The canvas font must already be the one used for drawing, as plain text is measured with it.
  // With m = 5, a text of 100 by 20 with a glyph gives 100 + 20 + 5 + 10 = 135 wide and 20 + 10 =
  // 30 high.
  const int32_t m = ScaleDPI(5);
  QSize taille;
  if (EstTexteHtml(ATexte)) {
    int32_t largeur = 0;
    const QString html = ExtraireTexteHtml(ATexte, largeur, ALargeur);
    if (AGras) FLargeurTitre = largeur;
    FHtmlDoc->SetDefaultFont(QStringLiteral("Arial"), FontSize,
                             AGras ? TFontStyles{TFontStyle::fsBold} : TFontStyles{});
    FHtmlDoc->SetDocMargin(0);
    FHtmlDoc->SetLineSpacing(TypeLineSpacing::lsTiny);
    FHtmlDoc->SetHTMLString(html);
    TypeDrawErrors erreurs;
    const TRect utilise = FHtmlDoc->Draw(&ACanvas, TRect{0, 0, largeur, 65535},
                                         TypeDrawOptions{TypeDrawOption::doCalcSize}, erreurs);
    taille = QSize(utilise.Width(), utilise.Height());
  } else {
    if (AGras) FLargeurTitre = ALargeur;
    TRect r{0, 0, ALargeur, 0};
    // DT_CALCRECT draws nothing and fits r to the text. The other flags must match those in
    // DessinerBoite, or the lines would break differently from what was measured.
    ACanvas.DrawText(ATexte, r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    taille = QSize(r.Width(), r.Height());
  }
  if (AGlyphe) taille.rwidth() += taille.height() + m;
  return taille + QSize(2 * m, 2 * m);
}

void TDragControlTalmeo::DessinerBoite(ICanvas& ACanvas, const TRect& ARect, const QString& ATexte, bool AGlyphe,
                                       bool AGras, int32_t ADecalage) {
  // ADecalage moves only the left edge of the content; the title passes the width by which its box
  // was enlarged, so its text keeps the measured room.
  const int32_t m = ScaleDPI(5);
  TRect contenu{ARect.Left + m + ADecalage, ARect.Top + m, ARect.Right - m, ARect.Bottom - m};
  if (AGlyphe) {
    const int32_t cote = ACanvas.TextHeight(QStringLiteral("0"));
    // The glyph is centred in a low box and set at the top margin in a high one. With a line of
    // 16, a box of 26 puts it 5 below the top, while a box of 42 exceeds 32 and uses contenu.Top.
    const int32_t y = ARect.Height() > 2 * cote ? contenu.Top : ARect.Top + (ARect.Height() - cote) / 2;
    DessinerCaractereVornFont(ACanvas, TRect{contenu.Left, y, contenu.Left + cote, y + cote}, FIcone,
                              TAlignment::taCenter, TVerticalAlignment::taAlignTop, clNone);
    contenu.Left += cote + m;
  }
  ACanvas.Brush.Style = TBrushStyle::bsClear;
  if (EstTexteHtml(ATexte)) {
    int32_t largeur = 0;
    // Document margin and line spacing are not set again: this relies on MesurerBoite having set
    // them on the same FHtmlDoc.
    FHtmlDoc->SetDefaultFont(QStringLiteral("Arial"), FontSize,
                             AGras ? TFontStyles{TFontStyle::fsBold} : TFontStyles{});
    FHtmlDoc->SetHTMLString(ExtraireTexteHtml(ATexte, largeur, contenu.Width()));
    TypeDrawErrors erreurs;
    FHtmlDoc->Draw(&ACanvas, contenu, TypeDrawOptions{}, erreurs);
  } else {
    ACanvas.DrawText(ATexte, contenu, DT_WORDBREAK | DT_NOPREFIX);
  }
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
}

void TDragControlTalmeo::RecreateImgDrag(QObject* ASender, TDragState) {
  // Without a title the previous image, rectangles and FTarget all stay as they were.
  if (Title.isEmpty()) return;
  if (ASender && ASender->isWidgetType()) FTarget = static_cast<QWidget*>(ASender);
  const QString texteAction = TexteActionAffiche();
  const int32_t largeur = ScaleDPI(DefaultWidth);
  const int32_t m = ScaleDPI(5);
  const int32_t c = LargeurCurseur(PPIEcran()) / 2;
  int32_t g = 0;
  if (!texteAction.isEmpty()) {
    // The action box rises by one margin over the bottom of the title box. With m = 5, c = 8, a
    // title of 120 by 30 and an action of 90 by 30, the image is 128 by 55 and the action box
    // spans 8 to 98 across and 25 to 55 down.
    g = -m;
    if (!FCustomImg) {
      FIcone.Reset();
      FIcone = GlypheAction(IndexAction());
    }
  }
  // One pixel is enough: this canvas only measures, because the size of the real image depends on
  // the result.
  QImage mesure(1, 1, QImage::Format_ARGB32_Premultiplied);
  QSize titre, action;
  {
    TCanvasPeintre canvas(mesure);
    canvas.Font.Style = TFontStyles{TFontStyle::fsBold};
    titre = MesurerBoite(canvas, Title, false, true, largeur);
    canvas.Font.Style = TFontStyles{};
    if (!texteAction.isEmpty()) action = MesurerBoite(canvas, texteAction, FIcone.Initialized(), false, largeur);
  }
  const int32_t largeurImage = std::max(c + titre.width(), action.width() + c);
  const int32_t hauteurImage = titre.height() + (texteAction.isEmpty() ? 0 : g + action.height());
  FImage = QImage(largeurImage, hauteurImage, QImage::Format_ARGB32_Premultiplied);
  // Transparent around the boxes: the image window shows through its alpha, no mask colour is needed.
  FImage.fill(Qt::transparent);
  FRectTitre = TRect{0, 0, c + titre.width(), titre.height()};
  FRectAction = texteAction.isEmpty()
                    ? TRect{}
                    : TRect{c, titre.height() + g, c + action.width(), titre.height() + g + action.height()};
  TCanvasPeintre canvas(FImage);
  // With a shadow the frame gives up its last column and row, and the darker lines fill them
  // starting one pixel in, which makes the box look raised.
  const auto encadrer = [&](const TRect& ARect, TColor ACadre, bool AOmbre) {
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = clWhite;
    canvas.FillRect(ARect);
    canvas.Brush.Color = ACadre;
    canvas.FrameRect(AOmbre ? TRect{ARect.Left, ARect.Top, ARect.Right - 1, ARect.Bottom - 1} : ARect);
    if (!AOmbre) return;
    canvas.Brush.Color = AssombrirCouleur(ACadre, 50);
    canvas.FillRect(TRect{ARect.Left + 1, ARect.Bottom - 1, ARect.Right, ARect.Bottom});
    canvas.FillRect(TRect{ARect.Right - 1, ARect.Top + 1, ARect.Right, ARect.Bottom});
  };
  encadrer(FRectTitre, CouleurCadreTitreGlissement, true);
  canvas.Font.Style = TFontStyles{TFontStyle::fsBold};
  DessinerBoite(canvas, FRectTitre, Title, false, true, c);
  if (!texteAction.isEmpty()) {
    encadrer(FRectAction, CouleurCadreActionGlissement, false);
    canvas.Font.Style = TFontStyles{};
    DessinerBoite(canvas, FRectAction, texteAction, FIcone.Initialized(), false, 0);
  }
  // Negative because PlacerImage subtracts it: with m = 5 and the pointer at (100, 200), the image
  // starts at (105, 205).
  FPointChaud = QPoint(-m, -m);
}

// ---- The in-process drag

QEvent::Type TEvenementGlissement::Type() {
  // The static registers the number once, on the first call; each later call must return the same
  // one for receivers to recognise the event.
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

TGestionGlissement& TGestionGlissement::Instance() {
  static TGestionGlissement gestion;
  return gestion;
}

void TGestionGlissement::DefinirRechercheCible(std::function<QWidget*(const QPoint&)> ARecherche) {
  FRechercheCible = std::move(ARecherche);
}

void TGestionGlissement::Commencer(std::unique_ptr<TDragControlTalmeo> ADrag, const QPoint& AGlobal) {
  // A drag still running is cancelled first, so its OnEndDrag is called before the new one takes
  // its place.
  if (FDrag) Terminer(FDernierePosition, false);
  FDrag = std::move(ADrag);
  qApp->installEventFilter(this);
  // Finds the first target and shows the image without waiting for the mouse to move.
  Deplacer(AGlobal);
}

// sendEvent returns only after the target has handled the event, so its answer can be read from
// the local object. The handler may end the drag or free a widget, which is why callers test FDrag
// and their QPointer again.
bool TGestionGlissement::Survoler(QWidget* ACible, const QPoint& AGlobal, TDragState AEtat) {
  TEvenementGlissement evenement(TEvenementGlissement::TGenre::geSurvol, FDrag.get(), ACible->mapFromGlobal(AGlobal),
                                 AEtat);
  QCoreApplication::sendEvent(ACible, &evenement);
  return evenement.Accepte;
}

void TGestionGlissement::Deplacer(const QPoint& AGlobal) {
  if (!FDrag) return;
  // The list that started the drag went away: the drag ends there.
  if (!FDrag->Control()) {
    Terminer(AGlobal, false);
    return;
  }
  FDernierePosition = AGlobal;
  // The result may be null, when no widget lies under the pointer; the drag then goes on without a
  // target.
  const QPointer<QWidget> cible = FRechercheCible ? FRechercheCible(AGlobal) : QApplication::widgetAt(AGlobal);
  if (cible != FDrag->DragTarget()) {
    // The old target hears of the leave before ChangerCible resets the action, and the new one
    // enters after it, so what it sets on the drag is kept.
    if (QWidget* ancienne = FDrag->DragTarget()) Survoler(ancienne, AGlobal, TDragState::dsDragLeave);
    if (!FDrag) return;
    FDrag->ChangerCible(cible);
    if (cible) Survoler(cible, AGlobal, TDragState::dsDragEnter);
  }
  if (FDrag && cible) Survoler(cible, AGlobal, TDragState::dsDragMove);
  PlacerImage(AGlobal);
}

void TGestionGlissement::PlacerImage(const QPoint& AGlobal) {
  if (!FDrag || FDrag->ImageDrag().isNull()) {
    if (FFenetreImage) FFenetreImage->hide();
    return;
  }
  if (!FFenetreImage) {
    // Beside the pointer, never under it: the widget under the pointer stays the drag's target.
    auto* fenetre = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
    fenetre->setAttribute(Qt::WA_TransparentForMouseEvents);
    fenetre->setAttribute(Qt::WA_TranslucentBackground);
    fenetre->setAttribute(Qt::WA_ShowWithoutActivating);
    FFenetreImage = fenetre;
    // A new window has no picture yet; clearing the key makes the test below load one.
    FCleImage = 0;
  }
  auto* fenetre = static_cast<QLabel*>(FFenetreImage.data());
  // RecreateImgDrag builds a new QImage, which has a new cache key, so the conversion to a pixmap
  // is done only when the picture changed and not at each mouse move.
  if (FDrag->ImageDrag().cacheKey() != FCleImage) {
    FCleImage = FDrag->ImageDrag().cacheKey();
    fenetre->setPixmap(QPixmap::fromImage(FDrag->ImageDrag()));
    fenetre->resize(FDrag->ImageDrag().size());
  }
  fenetre->move(AGlobal - FDrag->PointChaud());
  fenetre->show();
}

void TGestionGlissement::Terminer(const QPoint& AGlobal, bool ADeposer) {
  if (!FDrag) return;
  qApp->removeEventFilter(this);
  TDragControlTalmeo* drag = FDrag.get();
  // Set before the last hover, so the target can already tell a cancelled drag from a drop while
  // it answers.
  drag->SetCancelling(!ADeposer);
  // The target may be freed by its own answer (its leave or its drop): the source then learns of no target.
  const QPointer<QWidget> cible = drag->DragTarget();
  // The last hover is told as a leave; its answer, on a drop, decides whether the target takes it.
  const bool accepte = cible && Survoler(cible, AGlobal, TDragState::dsDragLeave) && ADeposer && cible;
  if (accepte) {
    drag->SetDropped(true);
    TEvenementGlissement depot(TEvenementGlissement::TGenre::geDepot, drag, cible->mapFromGlobal(AGlobal),
                               TDragState::dsDragLeave);
    QCoreApplication::sendEvent(cible, &depot);
  }
  // The QPointer becomes null with the window, and the next drag creates another. Deleting null
  // does nothing.
  delete FFenetreImage.data();
  // Taken out of FDrag before the callback, so an OnEndDrag that starts another drag finds none
  // running. The finished object lives until the end of this method, after its own callback has
  // returned.
  const std::unique_ptr<TDragControlTalmeo> fin = std::move(FDrag);
  if (fin->OnEndDrag) fin->OnEndDrag(accepte ? cible.data() : nullptr, AGlobal);
}

// Returning true keeps the event from the widget, so during a drag the widgets get no mouse moves
// or releases of their own.
bool TGestionGlissement::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  // Handled where the widget receives them, after the window did its own bookkeeping of the buttons.
  if (!FDrag || !AObjet->isWidgetType()) return false;
  switch (AEvenement->type()) {
    case QEvent::MouseMove:
      Deplacer(static_cast<QMouseEvent*>(AEvenement)->globalPosition().toPoint());
      return true;
    case QEvent::MouseButtonRelease: {
      const QPoint global = static_cast<QMouseEvent*>(AEvenement)->globalPosition().toPoint();
      // Brings the target up to date with the release point before the drop. If this call ends the
      // drag itself, Terminer finds FDrag empty and returns.
      Deplacer(global);
      Terminer(global, true);
      return true;
    }
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(AEvenement)->key() != Qt::Key_Escape) return false;
      // A key event carries no pointer position, so the last known one is used. Keys other than
      // Escape go on to the widget.
      Terminer(FDernierePosition, false);
      return true;
    default: return false;
  }
}
