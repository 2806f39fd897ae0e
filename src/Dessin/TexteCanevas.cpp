/*
 * Measures, shortens and draws text on a canvas with DrawText flags, optionally with a one-pixel
 * halo. DessinerTexteXY and DessinerTexteAligne build the flags, cut the text, measure it with
 * DT_CALCRECT, then hand over to DessinerTexteDetoure, which paints. EcrireTexteRect and its two
 * wrappers form a separate path, where the caller gives the flags and there is neither halo nor
 * cut. The functions taking a font and a resolution measure on a temporary canvas. The only shared
 * state is the canvas passed in, whose font or brush some functions leave changed.
 */
#include "Dessin/TexteCanevas.h"

#include "Dessin/ArithmetiqueCouleurs.h"

#include <QPainterPath>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

// The eight one-pixel offsets of a halo, in drawing order.
constexpr int DecalagesHalo[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};

}  // namespace

uint32_t FormatDrawText(uint8_t APlacement, uint8_t AOptions) {
  // Placements 1 and 3 share DT_RIGHT: they differ only in the rectangle DessinerTexteXY builds,
  // which ends at X plus the width for 1 and at X itself for 3.
  uint32_t format = APlacement == 1 || APlacement == 3 ? DT_RIGHT : APlacement == 2 ? DT_CENTER : DT_LEFT;
  if (!(AOptions & OptionTextePrefixe)) format |= DT_NOPREFIX;
  if (!(AOptions & OptionTexteUneLigne)) format |= DT_WORDBREAK;
  if (!(AOptions & OptionTexteSansEllipse)) format |= DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;
  return format;
}

QString TronquerTexte(const QString& AText, uint8_t AOptions) {
  const qsizetype limite = (AOptions & OptionTexteUneLigne) ? LongueurMaxTexteUneLigne : LongueurMaxTexte;
  if (AText.size() <= limite) return AText;
  // The cut goes back to the start of the character the limit falls in: never half of a pair of surrogates, nor
  // a letter without its accents or a sequence of emoji cut in the middle.
  // Whether the limit is a boundary depends on the characters around it only: a very long text is not scanned whole.
  const QString voisinage = AText.left(limite + 64);
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, voisinage);
  graphemes.setPosition(limite);
  qsizetype longueur = limite;
  // If a surrogate pair straddles the limit, the previous boundary is limit - 1 and becomes the
  // length. A negative answer means there is no earlier boundary, so nothing is kept.
  if (!graphemes.isAtBoundary()) {
    const qsizetype precedent = graphemes.toPreviousBoundary();
    longueur = precedent >= 0 ? precedent : 0;
  }
  return AText.left(longueur);
}

// Only measures, despite its name: DT_CALCRECT makes DrawText fit the rectangle to the text
// without painting. AStyle stays set on the canvas, and DessinerTexteXY relies on this to draw in
// the style it measured.
TRect DessinerTexteSimple(ICanvas& ACanvas, int32_t X, int32_t Y, int32_t ALargeur, const QString& AText,
                          uint8_t APlacement, TFontStyles AStyle, uint8_t AOptions) {
  ACanvas.Font.Style = AStyle;
  int32_t largeur = ALargeur;
  // A width of 0 means the text's natural width; italic text gets one more space, as its last
  // letter leans past its advance width.
  if (largeur == 0)
    largeur = ACanvas.TextWidth(AStyle.Contient(TFontStyle::fsItalic) ? AText + u' ' : AText);
  TRect r{X, Y, X + largeur, Y + ACanvas.TextHeight(QStringLiteral("M"))};
  ACanvas.DrawText(AText, r, FormatDrawText(APlacement, AOptions) | DT_CALCRECT);
  // The halo sticks out by one pixel on each side, so the measured rectangle grows by 2 in width
  // and height.
  if (AOptions & OptionTexteDetoure) r = TRect{r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1};
  return r;
}

TRect DessinerTexteDetoure(ICanvas& ACanvas, const TRect& ARect, const QString& AText, uint32_t AFormat,
                           uint8_t AOptions, TColor ACouleurContour) {
  const QString texte = TronquerTexte(AText, AOptions);
  auto dessiner = [&](int dx, int dy) {
    TRect r = DecalerRect(ARect, dx, dy);
    if (AOptions & OptionTexteUneLigne) r.SetHeight(ACanvas.TextHeight(QStringLiteral("0")));
    ACanvas.DrawText(texte, r, AFormat);
    return r;
  };
  if (AOptions & OptionTexteDetoure) {
    // Each of the nine passes overlaps the others; an opaque background would wipe out the copies
    // already drawn. The font colour is put back afterwards, but the brush stays clear.
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    const TColor couleurPolice = ACanvas.Font.Color;
    ACanvas.Font.Color = ACouleurContour == clNone ? CouleurTexteLisible(couleurPolice) : ACouleurContour;
    for (const auto& d : DecalagesHalo) dessiner(d[0], d[1]);
    ACanvas.Font.Color = couleurPolice;
  }
  return dessiner(0, 0);
}

// Returns the rectangle the text is measured to occupy, which can differ from the one handed to
// DrawText. A maximum width or height of 0 means no limit; empty text or a negative width draws
// nothing and gives an empty rectangle at X, Y.
TRect DessinerTexteXY(ICanvas& ACanvas, int32_t X, int32_t Y, int32_t ALargeurMax, int32_t AHauteurMax,
                      const QString& AText, uint8_t APlacement, TFontStyles AStyle, uint8_t AOptions,
                      TColor ACouleurContour) {
  if (AText.isEmpty() || ALargeurMax < 0) return TRect{X, Y, X, Y};
  const QString texte = TronquerTexte(AText, AOptions);
  const TRect m = DessinerTexteSimple(ACanvas, X, Y, ALargeurMax, texte, APlacement, AStyle, AOptions);
  int32_t h = m.Height();
  if (AHauteurMax != 0 && AHauteurMax < h) h = AHauteurMax;
  int32_t w = ALargeurMax != 0 && ALargeurMax < m.Width() ? ALargeurMax : m.Width();

  TRect resultat;
  switch (APlacement) {
    case 1:
      resultat = ALargeurMax <= 0 ? TRect{X, Y, X + m.Width(), Y + h}
                                  : TRect{X + ALargeurMax - m.Width(), Y, X + ALargeurMax, Y + h};
      break;
    case 2: {
      const int32_t gauche = X + (ALargeurMax - m.Width()) / 2;
      resultat = TRect{gauche, Y, gauche + m.Width(), Y + h};
      break;
    }
    case 3: resultat = TRect{X - m.Width(), Y, X, Y + h}; break;
    default: resultat = TRect{X, Y, X + m.Width(), Y + h}; break;
  }
  // DT_RIGHT and DT_CENTER align inside the rectangle, so drawing needs the full width. With X =
  // 10, a maximum of 100 and a text 40 wide, placement 2 draws in 10..110 and returns 40..80.
  if ((APlacement == 1 || APlacement == 2) && ALargeurMax != 0) w = ALargeurMax;

  TRect dessin = APlacement == 3 ? TRect{X - w, Y, X, Y + h} : TRect{X, Y, X + w, Y + h};
  const int32_t ligne = ACanvas.TextHeight(QStringLiteral("M"));
  // Rounds down to whole lines so that no line is cut through: 50 pixels with lines of 16 become
  // 48. A height below one line is left alone, since it would round to 0.
  if (ligne > 0 && ligne < dessin.Height()) dessin.SetHeight(dessin.Height() / ligne * ligne);
  DessinerTexteDetoure(ACanvas, dessin, texte, FormatDrawText(APlacement, AOptions), AOptions, ACouleurContour);
  return resultat;
}

TRect DessinerTexteXYLargeur(ICanvas& ACanvas, int32_t X, int32_t Y, int32_t ALargeurMax, const QString& AText,
                             uint8_t APlacement, TFontStyles AStyle, uint8_t AOptions, TColor ACouleurContour) {
  return DessinerTexteXY(ACanvas, X, Y, ALargeurMax, 0, AText, APlacement, AStyle, AOptions, ACouleurContour);
}

TRect DessinerTexteDansRect(ICanvas& ACanvas, const TRect& ARect, const QString& AText, uint8_t APlacement,
                            TFontStyles AStyle, uint8_t AOptions, TColor ACouleurContour) {
  // A zero width or height in ARect therefore counts as no limit on that side.
  return DessinerTexteXY(ACanvas, ARect.Left, ARect.Top, ARect.Width(), ARect.Height(), AText, APlacement, AStyle,
                         AOptions, ACouleurContour);
}

TRect DessinerTexteAligne(ICanvas& ACanvas, const TRect& ARect, const QString& AText, uint8_t AAlignement,
                          uint8_t AOptions, TColor ACouleurContour) {
  const QString texte = TronquerTexte(AText, AOptions);
  uint8_t alignement = AAlignement;
  uint32_t format = FormatDrawText(alignement, AOptions);
  TRect r = ARect;
  ACanvas.DrawText(texte, r, format | DT_CALCRECT);
  // Text that is too wide goes back to left alignment, so that its beginning stays visible.
  if (r.Width() > ARect.Width()) {
    r.SetWidth(ARect.Width());
    alignement = 0;
    format = FormatDrawText(alignement, AOptions);
  }
  if (r.Height() > ARect.Height()) r.SetHeight(ARect.Height());
  // Both sizes were clamped above, so the offsets are not negative. A 60 x 16 text centred in 100
  // x 40 moves by dx = 20 and dy = 12.
  const int32_t dy = (ARect.Height() - r.Height()) / 2;
  const int32_t dx = alignement == 1 ? ARect.Width() - r.Width() : alignement == 2 ? (ARect.Width() - r.Width()) / 2 : 0;
  r = DecalerRect(r, dx, dy);
  return DessinerTexteDetoure(ACanvas, r, texte, format, AOptions, ACouleurContour);
}

TRect DessinerTexteAvecFormat(ICanvas& ACanvas, const TRect& ARect, const QString& AText, uint32_t AFormat,
                              uint8_t AOptions, TColor ACouleurContour) {
  // DT_CALCRECT is removed because DrawText would otherwise measure and paint nothing.
  return DessinerTexteDetoure(ACanvas, ARect, AText, AFormat & ~DT_CALCRECT, AOptions, ACouleurContour);
}

// Unlike DessinerTexteDetoure, leaves ACouleur as the canvas's font colour; the halo goes first so
// that the text covers its inner part.
void TextOutDetoure(ICanvas& ACanvas, int32_t X, int32_t Y, const QString& AText, TColor ACouleur,
                    TColor ACouleurContour) {
  ACanvas.Brush.Style = TBrushStyle::bsClear;
  ACanvas.Font.Color = ACouleurContour == clNone ? CouleurTexteLisible(ACouleur) : ACouleurContour;
  for (const auto& d : DecalagesHalo) ACanvas.TextOut(X + d[0], Y + d[1], AText);
  ACanvas.Font.Color = ACouleur;
  ACanvas.TextOut(X, Y, AText);
}

// ASize carries the available width and wanted font height in, and the measured text size out. The
// height found stays on the canvas font, ready for drawing; false means the text is still too
// wide.
bool AjusterHauteurTexte(ICanvas& ACanvas, QSize& ASize, const QString& AText) {
  const int32_t disponible = ASize.width();
  ACanvas.Font.Height = ASize.height();
  ASize = ACanvas.TextExtent(AText);
  if (ASize.width() > disponible && ASize.width() > 0) {
    // Widths are taken as proportional to height: at height 20, a text 200 wide with 100 available
    // gives 10. The product is 64-bit to avoid overflow, and 3 is the smallest height tried.
    ACanvas.Font.Height = std::max<int32_t>(
        3, static_cast<int32_t>(static_cast<int64_t>(ACanvas.Font.Height) * disponible / ASize.width()));
    ASize = ACanvas.TextExtent(AText);
    // Real glyph widths do not scale exactly, so the estimate is corrected one pixel at a time.
    while (ASize.width() > disponible && ACanvas.Font.Height > 3) {
      --ACanvas.Font.Height;
      ASize = ACanvas.TextExtent(AText);
    }
  }
  return ASize.width() <= disponible;
}

bool MesurerEncreTexte(ICanvas& ACanvas, const QString& AText, QSize& ASize, QPoint& AOrigin) {
  ASize = QSize(0, 0);
  AOrigin = QPoint(0, 0);
  QPainterPath chemin;
  // The baseline is placed at the ascent, which makes AOrigin the offset of the ink from the top
  // left of the text line. Text without ink, such as spaces, falls back to the ordinary extent
  // with a zero origin and false.
  chemin.addText(0, ACanvas.Metriques().ascent(), ACanvas.Font.VersQFont(), AText);
  const QRect boite = chemin.boundingRect().toAlignedRect();
  if (!chemin.isEmpty() && boite.height() > 0) {
    ASize = boite.size();
    AOrigin = boite.topLeft();
    return true;
  }
  ASize = ACanvas.TextExtent(AText);
  return false;
}

QSize TailleLigne(const ICanvas& ACanvas) { return ACanvas.TextExtent(QStringLiteral("M")); }

namespace {

// A canvas that draws nothing, its font a copy of AFont given again at APPI.
void PreparerPoliceSelonPPI(TCanvasCapture& ACanvas, const TPoliceCanevas& AFont, int32_t APPI) {
  ACanvas.Font = PoliceSelonPPI(AFont, APPI);
}

}  // namespace

TPoliceCanevas PoliceSelonPPI(const TPoliceCanevas& AFont, int32_t APPI) {
  TPoliceCanevas police = AFont;
  police.PixelsPerInch = APPI > 0 ? APPI : 96;
  // The size is read from AFont, since the copy already has the new resolution. At 72 points per
  // inch, 9 points make 12 pixels at 96 and 18 at 144.
  police.SetSize(AFont.Size());
  return police;
}

QSize TailleTexteSelonPPI(const TPoliceCanevas* AFont, const QString& AText, int32_t APPI) {
  if (!AFont) return QSize(0, 0);
  TCanvasCapture brouillon;
  PreparerPoliceSelonPPI(brouillon, *AFont, APPI);
  return brouillon.TextExtent(AText);
}

QSize MesurerTexteSelonPPI(const TPoliceCanevas* AFont, const QString& AText, const TRect& ARect, uint32_t AFormat,
                           int32_t APPI) {
  if (!AFont) return QSize(0, 0);
  TCanvasCapture brouillon;
  PreparerPoliceSelonPPI(brouillon, *AFont, APPI);
  TRect r = ARect;
  // ARect's width governs where the text wraps; only the copy is resized.
  brouillon.DrawText(AText, r, AFormat | DT_CALCRECT);
  return QSize(r.Width(), r.Height());
}

void CentrerRectTexte(ICanvas& ACanvas, TRect& ARect, const QString& AText, uint32_t AFormat, int32_t AMarge) {
  TRect texte = ARect;
  ACanvas.DrawText(AText, texte, AFormat | DT_CALCRECT);
  const int32_t disponible = ARect.Height() - 2 * AMarge;
  // Text taller than the space starts at the top margin and keeps whole lines: height 50, margin 2
  // and lines of 16 leave 46, hence 32. A rectangle lower than one line is returned unchanged.
  if (texte.Height() > disponible) {
    if (ARect.Height() < TailleLigne(ACanvas).height()) return;
    const int32_t ligne = std::max(1, ACanvas.TextHeight(AText));
    texte.Top = ARect.Top + AMarge;
    texte.Bottom = texte.Top + std::max(0, disponible) / ligne * ligne;
  } else {
    const int32_t hauteur = texte.Height();
    texte.Top = ARect.Top + (ARect.Height() - hauteur) / 2;
    texte.Bottom = texte.Top + hauteur;
  }
  ARect.Top = texte.Top;
  ARect.Bottom = texte.Bottom;
}

void EcrireTexteRect(ICanvas& ACanvas, const TRect& ARect, const QString& AText, uint32_t AFormat) {
  if (AText.isEmpty()) return;
  const TBrushStyle fond = ACanvas.Brush.Style;
  ACanvas.Brush.Style = TBrushStyle::bsClear;
  TRect r = ARect;
  uint32_t format = AFormat;
  // Centred text that barely fits is inset by 3 pixels a side and, unless it wraps, left-aligned
  // to keep its start visible. In a width of 100, a text of 97 stays centred and one of 98 does
  // not.
  if ((format & DT_CENTER) && r.Right - r.Left + 1 < ACanvas.TextWidth(AText) + 4) {
    if (!(format & DT_WORDBREAK)) format &= ~DT_CENTER;
    r.Left += 3;
    r.Right -= 3;
  }
  if (!(format & DT_WORDBREAK)) format |= DT_SINGLELINE;
  format |= DT_NOPREFIX;
  // DrawText honours DT_VCENTER only for single lines, so wrapped text has to be centred by moving
  // the rectangle. This comes after the flags are final, so that measuring and drawing agree.
  if (format & DT_VCENTER) CentrerRectTexte(ACanvas, r, AText, format, 0);
  ACanvas.DrawText(AText, r, format);
  ACanvas.Brush.Style = fond;
}

void EcrireTexteDecale(ICanvas& ACanvas, const TRect& ARect, int32_t ADx, int32_t ADy, const QString& AText,
                       uint32_t AFormat) {
  // ADx narrows both sides, while ADy lowers only the top; the bottom stays in place.
  EcrireTexteRect(ACanvas, TRect{ARect.Left + ADx, ARect.Top + ADy, ARect.Right - ADx, ARect.Bottom}, AText, AFormat);
}

void EffacerEtEcrireTexte(ICanvas& ACanvas, const TRect& ARect, const QString& AText, uint32_t AFormat, int32_t ADx,
                          int32_t ADy) {
  // Fills the whole rectangle, not just the inset part, with the current brush; this must precede
  // the text, which would otherwise be covered.
  ACanvas.FillRect(ARect);
  EcrireTexteDecale(ACanvas, ARect, ADx, ADy, AText, AFormat);
}
