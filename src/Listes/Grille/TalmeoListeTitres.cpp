// The painting procedures of the grid's title cells: plain, custom-coloured and framed titles, the short title
// when the full one does not fit, and titles with a picture, a glyph or a shape beside their text.

#include "Dessin/DessinCanevas.h"
#include "Dessin/DessinGP.h"
#include "Dessin/TexteCanevas.h"
#include "Listes/CanvasExportCSV.h"
#include "Listes/CellulesListe.h"
#include "Listes/Grille/TalmeoListeControles.h"

#include <QMenu>
#include "Listes/Grille/TalmeoListe.h"

namespace {

// A picture title laid out: the text used and its measured size.
struct TTexteTitrePicto {
  QString Texte;
  // Zero means nothing has been measured; DessinerImageEtTitre then sizes a glyph or shape by the
  // line's picture height instead of the text's.
  int32_t Largeur = 0;
  int32_t Hauteur = 0;
};

// These shapes keep the width their text needs; DessinerPictoTitre limits the others to their
// height.
bool FormeTitreEtiree(TypeCharShape AForme) {
  return AForme == TypeCharShape::csRect || AForme == TypeCharShape::csRoundRect;
}

}  // namespace

// Goes with CouleurTexteTitre: both test the theme in the same way, so a change to one needs the
// other checked for contrast.
TColor TTalmeoListe::CouleurFondTitre() const {
  return EstThemeSombre() ? FJeuCouleurs.CouleurSombre : CouleurFondPanneau();
}

TColor TTalmeoListe::CouleurTexteTitre() const { return EstThemeSombre() ? clWhite : FJeuCouleurs.CouleurFoncee; }

// Must run before any measurement of a title, since widths and heights depend on the bold style,
// the size and the pixel density set here.
void TTalmeoListe::AppliquerPoliceTitre(ICanvas& ACanvas) const {
  InitialiserPolice(&ACanvas.Font, TFontStyles{TFontStyle::fsBold}, TaillePoliceCellule(), CouleurTexteTitre());
  ACanvas.Font.PixelsPerInch = FPPI;
}

// True while a capture canvas is computing sizes rather than producing output; DrawTitle chooses
// its text differently then.
bool TTalmeoListe::MesureTailles() const {
  return FCanvasCapture && FCanvasCapture->ModeExport() == TModeExport::meCalcSize;
}

TRect TTalmeoListe::DrawTitleExt(const TRect& ARect, const QString& ATexte, TColor ACouleurCadre,
                                 TAlignment AHAlign, TVerticalAlignment AVAlign, bool APersonnalise,
                                 TColor ACouleurPolice, TColor ACouleurFond, TFontStyles AStylePolice) {
  const TTracePeintureListe trace(*this, "DrawTitleExt");
  ICanvas& canvas = CanvasCourantOuMesure();
  AppliquerPoliceTitre(canvas);
  TRect resultat;
  // When the capture takes the text, its rectangle is returned at once and nothing is painted.
  if (EcrireTexteCapture(ARect, resultat, MargeCellule(), ATexte, TFontStyles{TFontStyle::fsBold},
                         CouleurTexteTitre(), CouleurFondTitre()))
    return resultat;
  TRect r = ARect;
  TFontStyles style{TFontStyle::fsBold};
  canvas.Brush.Style = TBrushStyle::bsSolid;
  if (APersonnalise) {
    // clNone stands for the default title colour here and for the text colour below, so a caller
    // can customise one without the other.
    canvas.Brush.Color = ACouleurFond == clNone ? CouleurFondTitre() : ACouleurFond;
    canvas.FillRect(r);
    if (ACouleurCadre != clNone) {
      r = GrossirRect(r, -2, -2);
      // The brush is cleared so that Rectangle draws the outline alone and keeps the background
      // just filled. The second inset then keeps the text off the frame.
      canvas.Brush.Style = TBrushStyle::bsClear;
      canvas.Pen.Color = ACouleurCadre;
      canvas.Pen.Style = TPenStyle::psSolid;
      canvas.Pen.Width = 1;
      canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
      r = GrossirRect(r, -2, -2);
    }
    canvas.Font.Color = ACouleurPolice == clNone ? CouleurTexteTitre() : ACouleurPolice;
    style = AStylePolice;
  } else {
    // This frame is made of nested fills: the given colour, the grid's frame colour, then the
    // background. Each inset leaves a ring of the previous colour visible.
    if (ACouleurCadre != clNone) {
      canvas.Brush.Color = ACouleurCadre;
      canvas.FillRect(r);
      r = GrossirRect(r, -1, -1);
      canvas.Brush.Color = CouleurCadre();
      canvas.FillRect(r);
      r = GrossirRect(r, -1, -1);
    }
    canvas.Brush.Color = CouleurFondTitre();
    canvas.FillRect(r);
    canvas.Font.Color = CouleurTexteTitre();
  }
  // An empty title still gets its background and frame, and returns a rectangle of zero width at
  // the left edge. DessinerImageEtTitre relies on this to paint the cell before its picture.
  if (ATexte.isEmpty()) return TRect{ARect.Left, ARect.Top, ARect.Left, ARect.Bottom};
  return DessinerTexteCellule(r, ATexte, TListOrqDrawState{TOrqDrawState::gdFixed}, -1, AHAlign, AVAlign, style, 0);
}

TRect TTalmeoListe::DrawTitle(const TRect& ARect, const QString& ATexte, const QString& ATexteCourt,
                              bool APersonnalise, TColor ACouleurCadre, TColor ACouleurPolice, TColor ACouleurFond,
                              TFontStyles AStylePolice) {
  const TTracePeintureListe trace(*this, "DrawTitle");
  QString texte = ATexte;
  // Without a short title there is no choice to make, so the measurement is skipped.
  if (!ATexteCourt.isEmpty()) {
    ICanvas& canvas = CanvasCourantOuMesure();
    AppliquerPoliceTitre(canvas);
    const TRect mesure = DessinerTexteSimple(canvas, ARect.Left, ARect.Top, 0, ATexte, 0,
                                             TFontStyles{TFontStyle::fsBold}, OptionTexteUneLigne);
    const bool tailles = MesureTailles();
    // When painting, the short title replaces a full one that overflows: 140 pixels in a cell of
    // 100 switches, 80 does not. When computing sizes, the short one is used at once if columns
    // can be resized or the full title is empty; otherwise the full title sets the size.
    if (!(tailles && !FOptions.Contient(TListOption::goColSizing) && !ATexte.isEmpty()) &&
        (mesure.Height() > ARect.Height() || mesure.Width() > ARect.Width() || tailles))
      texte = ATexteCourt;
  }
  return DrawTitleExt(ARect, texte, ACouleurCadre, TAlignment::taCenter, TVerticalAlignment::taVerticalCenter,
                      APersonnalise, ACouleurPolice, ACouleurFond, AStylePolice);
}

TypeZonesCellule TTalmeoListe::DrawPicTitle(const TRect& ARect, const QImage* AImage, TPicTextPosition APosition,
                                            const QString& ATexte, const QString& ATexteCourt) {
  const TTracePeintureListe trace(*this, "DrawPicTitle");
  // An image without content is passed as no image at all, which makes the cell fall back to a
  // plain title.
  return DessinerImageEtTitre(ARect, AImage && !AImage->isNull() ? AImage : nullptr, nullptr, nullptr, APosition,
                              ATexte, ATexteCourt);
}

TypeZonesCellule TTalmeoListe::DrawVornFontTitle(const TRect& ARect, const TypeInfoChar& AInfoChar,
                                                 TPicTextPosition APosition, const QString& ATexte,
                                                 const QString& ATexteCourt) {
  const TTracePeintureListe trace(*this, "DrawVornFontTitle");
  // Worked on as a copy because the caller's description is constant; the copy receives the
  // title's colour where none was given.
  TypeInfoChar glyphe = AInfoChar;
  if (glyphe.InfoSuperposition.Superposition == TypeVornFontSuperposition::fsNone)
    glyphe.InfoSuperposition.SuperposClr = TypeVornFontColor::fcBaseColor;
  if (glyphe.FontColor == clNone) glyphe.FontColor = CouleurTexteTitre();
  return DessinerImageEtTitre(ARect, nullptr, &glyphe, nullptr, APosition, ATexte, ATexteCourt);
}

TypeZonesCellule TTalmeoListe::DrawShapeTitle(const TRect& ARect, const TShapeInfos& AShape,
                                              TPicTextPosition APosition, const QString& ATexte,
                                              const QString& ATexteCourt) {
  const TTracePeintureListe trace(*this, "DrawShapeTitle");
  TShapeInfos forme = AShape;
  if (forme.Colors.FFontColor == clNone) forme.Colors.FFontColor = CouleurTexteTitre();
  return DessinerImageEtTitre(ARect, nullptr, nullptr, &forme, APosition, ATexte, ATexteCourt);
}

// Expects one of the three pictures to be set: the shape is dereferenced without a test once the
// other two are null. DessinerImageEtTitre ensures this by handling the case without picture
// first.
TRect TTalmeoListe::DessinerPictoTitre(const TRect& ARect, const QImage* AImage, const TypeInfoChar* AInfoChar,
                                       const TShapeInfos* AShape, uint8_t AHAlign, int32_t ALargeur) {
  ICanvas& canvas = CanvasCourantOuMesure();
  if (AImage) {
    // On a canvas without handle the image is placed by computation, at the width reserved by the
    // caller and its own height.
    if (CanvasSansHandle()) {
      const TRect rect = RectAligne(ALargeur, AImage->height(), ARect, AHAlign, AlignCentreV);
      canvas.Draw(rect.Left, rect.Top, *AImage);
      return rect;
    }
    return DessinerImageAlignee(canvas, ARect, *AImage, AHAlign, AlignCentreV);
  }
  if (AInfoChar) {
    // The alignment is converted by value, so the Align constants used here must keep the same
    // numbers as TAlignment.
    return DrawVornFontType(ARect, *AInfoChar, {}, static_cast<TAlignment>(AHAlign),
                            TVerticalAlignment::taVerticalCenter, clNone);
  }
  const int32_t hauteur = HauteurPictoLigne() - 2 * EchelleGrille(1);
  // A first call measures the shape without drawing it, in a box wide enough not to constrain it.
  // With a height of 18 and a measured width of 40, a rectangle keeps 40 and any shape
  // FormeTitreEtiree rejects is cut to 18.
  int32_t largeur = DessinerForme(canvas, AShape->FShape, TRect{0, 0, 10000, hauteur}, AShape->Colors, AShape->FText,
                                  AShape->FPerimetre, true, true)
                        .RectForme.Width();
  if (!FormeTitreEtiree(AShape->FShape)) largeur = std::min(largeur, hauteur);
  const TRect boite = RectAligne(largeur, hauteur, ARect, AHAlign, AlignCentreV);
  if (!CanvasSansHandle())
    DessinerForme(canvas, AShape->FShape, boite, AShape->Colors, AShape->FText, AShape->FPerimetre, false, true);
  // The hint zone is registered even when the canvas has no handle and the shape was not drawn.
  AjouterZoneHint(AShape->FHint, boite, true);
  return boite;
}

TypeZonesCellule TTalmeoListe::DessinerImageEtTitre(const TRect& ARect, const QImage* AImage,
                                                    const TypeInfoChar* AInfoChar, const TShapeInfos* AShape,
                                                    TPicTextPosition APosition, const QString& ATexte,
                                                    const QString& ATexteCourt) {
  TypeZonesCellule zones;
  // Paints the background of the whole cell first; the picture and text then go on top of it.
  DrawTitleExt(ARect, QString(), clNone, TAlignment::taLeftJustify, TVerticalAlignment::taVerticalCenter, false,
               clNone, clNone, {});
  if (!AImage && !AInfoChar && !AShape) {
    zones.RectTexte = DrawTitle(ARect, ATexte, ATexteCourt);
    return zones;
  }
  ICanvas& canvas = CanvasCourantOuMesure();
  const TRect r = ARect;
  const int32_t g = Echelle3();
  TTexteTitrePicto titre{ATexte.isEmpty() ? ATexteCourt : ATexte};
  // Run again whenever the text changes, because the layout below depends on the measured size. It
  // sets the font each time, as other drawing may have changed it.
  const auto mesurer = [&] {
    AppliquerPoliceTitre(canvas);
    const QSize taille = canvas.TextExtent(titre.Texte);
    titre.Largeur = taille.width();
    titre.Hauteur = taille.height();
  };
  int32_t p = 0;
  bool sansPlace = false;
  // The text is measured before p is chosen, since a glyph or shape takes the text's height as its
  // width. An image keeps its own width, limited to the cell's.
  if (!titre.Texte.isEmpty()) mesurer();
  if (AImage)
    p = std::min(AImage->width(), r.Width());
  else
    p = titre.Hauteur > 0 ? titre.Hauteur : HauteurPictoLigne();

  if (!titre.Texte.isEmpty() && !CanvasSansHandle()) {
    // Text, gap and picture must fit side by side. With a gap of 3 and a picture of 16, a cell of
    // 100 holds a text of 80 (99 in all) but not one of 85 (104).
    zones.TropEtroit = r.Width() < titre.Largeur + g + p;
    if (zones.TropEtroit && !ATexte.isEmpty() && !ATexteCourt.isEmpty()) {
      titre.Texte = ATexteCourt;
      mesurer();
    }
    // Tested again because the short title may now fit: TropEtroit then stays true while
    // TitreTropLarge is false.
    zones.TitreTropLarge = r.Width() < titre.Largeur + g + p;
    // Wrapping is tried if the cell is higher than two lines and the width left exceeds one line's
    // height. DT_CALCRECT measures without drawing, and the wrapped size replaces the one-line
    // size used for centring.
    if (zones.TitreTropLarge && r.Height() > 2 * titre.Hauteur && titre.Hauteur < r.Width() - p - g) {
      TRect mesure{0, 0, std::max(0, r.Width() - g - p), r.Height()};
      const int32_t hauteur =
          canvas.DrawText(titre.Texte, mesure, DT_WORDBREAK | DT_NOPREFIX | DT_WORD_ELLIPSIS | DT_CALCRECT);
      titre.Largeur = mesure.Width();
      titre.Hauteur = std::min(hauteur, r.Height());
    }
    // Below two line heights of remaining width the text is dropped. With a gap of 3, a picture of
    // 16 and lines of 16, a cell of 45 leaves 26, less than 32.
    sansPlace = r.Width() - g - p < 2 * canvas.TextHeight(QStringLiteral("0"));
    if (sansPlace) titre.Texte.clear();
  }

  if (titre.Texte.isEmpty()) {
    // Without room for any text the picture stands alone in the middle.
    const uint8_t alignement = sansPlace                                             ? AlignCentreH
                               : APosition == TPicTextPosition::ptpLeftPicCenterTxt  ? AlignGauche
                               : APosition == TPicTextPosition::ptpRightPicCenterTxt ? AlignDroite
                                                                                     : AlignCentreH;
    zones.RectImage = DessinerPictoTitre(TRect{r.Left + g, r.Top, r.Right - g, r.Bottom}, AImage, AInfoChar, AShape,
                                         alignement, p);
    return zones;
  }

  TPicTextPosition position = APosition;
  if (position == TPicTextPosition::ptpCenterPicLeftTxt) {
    // Centres text, gap and picture as one group, the picture last. For a cell from 0 to 200, a
    // text of 100, a gap of 4 and a picture of 16, the group starts at 40, the picture at 144 and
    // the text ends at 140.
    const int32_t gauche = std::min(r.Right - g - p, r.Left + (r.Width() - titre.Largeur - g - p) / 2 + titre.Largeur + g);
    if (gauche < r.Left || gauche + p > r.Right) {
      // When the picture would leave the cell, the layout becomes the one with the picture at the
      // right edge, handled further down.
      position = TPicTextPosition::ptpRightPicCenterTxt;
    } else {
      zones.RectImage = DessinerPictoTitre(TRect{gauche, r.Top, gauche + p, r.Bottom}, AImage, AInfoChar, AShape,
                                           AlignGauche, p);
      zones.RectTexte = DrawTitleExt(TRect{r.Left, r.Top, gauche - g, r.Bottom}, titre.Texte, clNone,
                                     TAlignment::taRightJustify, TVerticalAlignment::taVerticalCenter, false, clNone,
                                     clNone, {});
      return zones;
    }
  }
  if (position == TPicTextPosition::ptpCenterPicRightTxt) {
    const int32_t gauche = r.Left + (r.Width() - titre.Largeur - g - p) / 2;
    // A negative margin means the group is wider than the cell: 120 in 100 starts at -10, so the
    // picture goes to the left edge instead.
    if (gauche < ARect.Left) {
      position = TPicTextPosition::ptpLeftPicCenterTxt;
    } else {
      zones.RectImage = DessinerPictoTitre(TRect{gauche, r.Top, gauche + p, r.Bottom}, AImage, AInfoChar, AShape,
                                           AlignGauche, p);
      zones.RectTexte = DrawTitleExt(TRect{gauche + p + g, r.Top, r.Right, r.Bottom}, titre.Texte, clNone,
                                     TAlignment::taLeftJustify, TVerticalAlignment::taVerticalCenter, false, clNone,
                                     clNone, {});
      return zones;
    }
  }
  if (position == TPicTextPosition::ptpLeftPicCenterTxt) {
    zones.RectImage =
        DessinerPictoTitre(TRect{r.Left + g, r.Top, r.Left + g + p, r.Bottom}, AImage, AInfoChar, AShape, AlignGauche, p);
    // The text starts where the picture really ended, as DrawTitle fills its own background and
    // would otherwise cover it. The short title is left empty because the choice was made above.
    zones.RectTexte = DrawTitle(TRect{zones.RectImage.Right, r.Top, r.Right, r.Bottom}, titre.Texte, QString());
  } else {
    zones.RectImage = DessinerPictoTitre(TRect{r.Right - g - p, r.Top, r.Right - g, r.Bottom}, AImage, AInfoChar,
                                         AShape, AlignDroite, p);
    zones.RectTexte = DrawTitle(TRect{r.Left, r.Top, zones.RectImage.Left, r.Bottom}, titre.Texte, QString());
  }
  return zones;
}

// ---- Title buttons

namespace {

// The glyphs of the settings and options buttons of a title.
constexpr TypeCodeChar cGlypheParametresTitre = 61459, cGlyphePopupTitre = 59756;

}  // namespace

// ABouton is the caller's slot: an empty one receives a new button, a filled one is reused. On
// reuse the hint, caption and size are refreshed, while AInfo and AOnClick have no effect.
TDrawButton* TTalmeoListe::CreerBoutonTitreAction(const TypeInfoChar& AInfo, const QString& AHint,
                                                  TEvenementDraw AOnClick, const QString& ATexte,
                                                  TDrawButton*& ABouton) {
  if (ABouton)
    ABouton->SetHint(AHint);
  else
    ABouton = FControles->CreerBoutonPictoDepuisInfo(QString(), AInfo, AHint, std::move(AOnClick), 0, 0,
                                                     TypeDrawCtrlKind::dckInnerCells);
  ABouton->SetCaption(ATexte);
  ABouton->DefinirTaillePicto(TaillePicto(2), TaillePicto(2));
  return ABouton;
}

TDrawButton* TTalmeoListe::BoutonTitreGlyphe(TypeCodeChar ACode, const QString& AHint, TEvenementDraw AOnClick,
                                             TDrawButton*& ABouton) {
  // As with CreerBoutonTitreAction, the glyph and the click handler count at creation and are
  // ignored on later calls with the same slot.
  if (ABouton)
    ABouton->SetHint(AHint);
  else
    ABouton = FControles->CreerBoutonPicto(QString(), ACode, AHint, std::move(AOnClick), 0, 0,
                                           TypeDrawCtrlKind::dckInnerCells);
  ABouton->DefinirTaillePicto(TaillePicto(2), TaillePicto(2));
  return ABouton;
}

TDrawButton* TTalmeoListe::CreerBoutonTitreParametre(const QString& AHint, TEvenementDraw AOnClick,
                                                     TDrawButton*& ABouton) {
  return BoutonTitreGlyphe(cGlypheParametresTitre, AHint.isEmpty() ? QzSkinListe_RS_ParametresHint.Texte() : AHint,
                           std::move(AOnClick), ABouton);
}

TDrawButton* TTalmeoListe::CreerBoutonTitrePopup(QMenu* AMenu, const QString& AHint, TEvenementDraw AOnClick,
                                                 TDrawButton*& ABouton) {
  // Read before the call below, which fills the slot and would make every button look already
  // created.
  const bool nouveau = !ABouton;
  BoutonTitreGlyphe(cGlyphePopupTitre, AHint.isEmpty() ? QzSkinListe_RS_PopupHint.Texte() : AHint,
                    std::move(AOnClick), ABouton);
  if (nouveau) {
    // The cast requires that CreerBoutonPicto builds a TCellButton for the dckInnerCells kind. The
    // menu is attached at creation, so another AMenu passed later for the same slot is ignored.
    static_cast<TCellButton*>(ABouton)->SetMenuCellule(AMenu);
    ABouton->Menu = AMenu;
  }
  return ABouton;
}

void TTalmeoListe::SupprimerControle(TDrawButton*& AControle) {
  FControles->SupprimerControle(AControle);
  // The emptied slot makes the next creation call build a new button instead of reusing the
  // deleted one.
  AControle = nullptr;
}

void TTalmeoListe::MontrerBoutonTitre(TDrawButton& ABouton, const QPoint& APosition) {
  ICanvas* canvas = GetCanvasDessin();
  // Measures and exports place nothing.
  if (!canvas || CanvasSansHandle()) return;
  // The button draws on the canvas of the paint under way, so it is given that canvas at each
  // showing before it is made visible and placed.
  ABouton.SetCanvas(canvas, canvas);
  ABouton.SetVisible(true);
  ABouton.SetPosition(APosition);
}

void TTalmeoListe::MasquerBoutonsTitre() { FControles->MasquerHorsSurcouches(); }

// Hands the controls the measuring canvas in place of the one they were painted on.
void TTalmeoListe::DetacherBoutonsTitre() { FControles->DefinirCanvas(&CanvasDeMesure()); }

QString TTalmeoListe::HintControleDessine(const QPoint& APoint, TypeCadran ACadran) {
  TDrawControl* controle = FControles->ControleAuPoint(APoint, ACadran);
  // An empty string means that no drawn control lies under the point or that it has no hint there.
  return controle ? controle->GetHintEn(APoint.x(), APoint.y()) : QString();
}

void TTalmeoListe::ZoneDessinee(const TRect& ARect, bool) {
  // The overlay controls draw within the paint of the window.
  if (FPeintureSurcouche) return;
  update(QRect(ARect.Left, ARect.Top, ARect.Width(), ARect.Height()));
}

IPtr<IDrawControlManager> TTalmeoListe::DrawControlManager() const {
  return IPtr<IDrawControlManager>(static_cast<IDrawControlManager*>(FControles));
}

TRect TTalmeoListe::PlacerControleDansCellule(TDrawControl& AControle, const TRect& ACellRect, uint8_t AHAlign,
                                              bool AAvecMarge, uint8_t AVAlign, bool ASansMarge) {
  const int32_t marge = MargeCellule();
  // ASansMarge wins over AAvecMarge, which wins over the control's own setting. With a cell margin
  // of 6 these give 0, 6 and 3, and 0 when none applies.
  const int32_t e = ASansMarge ? 0 : AAvecMarge ? marge : AControle.GetAvecMarge() ? marge / 2 : 0;
  const int32_t largeurCellule = ACellRect.Width();
  // A cell narrower than its two margins gives up its whole width: 10 with margins of 6 leaves 10,
  // while 50 leaves 38.
  const int32_t disponible = largeurCellule < 2 * e ? std::max(0, largeurCellule) : largeurCellule - 2 * e;
  const int32_t minimum = TaillePicto(3);
  AControle.SetLargeur(std::max(AControle.GetLargeurCourante(), minimum));
  AControle.SetHauteur(std::max(AControle.GetHauteur(), minimum));
  int32_t w = 0;
  // A full-width control is centred whatever the alignment asked for, which leaves the same margin
  // on both sides.
  if (AControle.PleineLargeur) {
    w = disponible;
    AHAlign = 2;
  } else {
    w = std::min(disponible, AControle.AutoSize ? AControle.GetLargeur() : AControle.GetLargeurCourante());
  }
  AControle.SetLargeur(w);
  // 1 aligns right, 2 centres and any other value aligns left. For a cell from 100 to 150, a
  // margin of 6 and a width of 20, x is 124, 115 or 106.
  const int32_t x = AHAlign == 1   ? ACellRect.Right - w - e
                    : AHAlign == 2 ? ACellRect.Left + (largeurCellule - w) / 2
                                   : ACellRect.Left + e;
  // The vertical margin comes from the control's own setting alone; AAvecMarge and ASansMarge act
  // on the width and x.
  const int32_t m = AControle.GetAvecMarge() ? marge / 2 : 0;
  const int32_t h = std::min(TaillePicto(0), AControle.GetHauteur());
  AControle.SetHauteur(h);
  const int32_t y = AVAlign == 1   ? ACellRect.Bottom - h - m
                    : AVAlign == 2 ? ACellRect.Top + (ACellRect.Height() - h) / 2
                                   : ACellRect.Top + m;
  // Measures, exports and overlay controls keep the canvas they have; the others take that of the
  // current paint.
  if (ICanvas* canvas = GetCanvasDessin(); canvas && !CanvasSansHandle() && !AControle.ModeAlterne())
    AControle.SetCanvas(canvas, canvas);
  AControle.SetVisible(true);
  AControle.SetPosition(QPoint(x, y));
  // An overlay control shows at the next paint of the window, which a paint under way is.
  if (AControle.ModeAlterne() && !FDessinEnCours) update(QRect(x, y, w, h));
  // Returns the place actually taken, after the limits on width and height, so the caller can lay
  // out the rest of the cell around it.
  return TRect{x, y, x + w, y + h};
}
