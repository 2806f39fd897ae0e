#include "Dessin/TexteCanevas.h"

#include "Dessin/ArithmetiqueCouleurs.h"

#include <QPainterPath>
#include <algorithm>

namespace {

// The eight one-pixel offsets of a halo, in drawing order.
constexpr int DecalagesHalo[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};

TRect Decaler(TRect r, int dx, int dy) {
  r.Left += dx;
  r.Right += dx;
  r.Top += dy;
  r.Bottom += dy;
  return r;
}

}  // namespace

uint32_t FormatDrawText(uint8_t APlacement, uint8_t AOptions) {
  uint32_t format = APlacement == 1 || APlacement == 3 ? DT_RIGHT : APlacement == 2 ? DT_CENTER : DT_LEFT;
  if (!(AOptions & OptionTextePrefixe)) format |= DT_NOPREFIX;
  if (!(AOptions & OptionTexteUneLigne)) format |= DT_WORDBREAK;
  if (!(AOptions & OptionTexteSansEllipse)) format |= DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;
  return format;
}

QString TronquerTexte(const QString& AText, uint8_t AOptions) {
  const qsizetype limite = (AOptions & OptionTexteUneLigne) ? LongueurMaxTexteUneLigne : LongueurMaxTexte;
  if (AText.size() <= limite) return AText;
  qsizetype longueur = limite;
  // The cut falls between the two halves of a character written as a pair: the whole pair goes.
  if (AText[longueur - 1].isHighSurrogate() && AText[longueur].isLowSurrogate()) --longueur;
  return AText.left(longueur);
}

TRect DessinerTexteSimple(ICanvas& ACanvas, int32_t X, int32_t Y, int32_t ALargeur, const QString& AText,
                          uint8_t APlacement, TFontStyles AStyle, uint8_t AOptions) {
  ACanvas.Font.Style = AStyle;
  int32_t largeur = ALargeur;
  if (largeur == 0)
    largeur = ACanvas.TextWidth(AStyle.Contient(TFontStyle::fsItalic) ? AText + u' ' : AText);
  TRect r{X, Y, X + largeur, Y + ACanvas.TextHeight(QStringLiteral("M"))};
  ACanvas.DrawText(AText, r, FormatDrawText(APlacement, AOptions) | DT_CALCRECT);
  if (AOptions & OptionTexteDetoure) r = TRect{r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1};
  return r;
}

TRect DessinerTexteDetoure(ICanvas& ACanvas, const TRect& ARect, const QString& AText, uint32_t AFormat,
                           uint8_t AOptions, TColor ACouleurContour) {
  const QString texte = TronquerTexte(AText, AOptions);
  auto dessiner = [&](int dx, int dy) {
    TRect r = Decaler(ARect, dx, dy);
    if (AOptions & OptionTexteUneLigne) r.SetHeight(ACanvas.TextHeight(QStringLiteral("0")));
    ACanvas.DrawText(texte, r, AFormat);
    return r;
  };
  if (AOptions & OptionTexteDetoure) {
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    const TColor couleurPolice = ACanvas.Font.Color;
    ACanvas.Font.Color = ACouleurContour == clNone ? CouleurTexteLisible(couleurPolice) : ACouleurContour;
    for (const auto& d : DecalagesHalo) dessiner(d[0], d[1]);
    ACanvas.Font.Color = couleurPolice;
  }
  return dessiner(0, 0);
}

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
  if ((APlacement == 1 || APlacement == 2) && ALargeurMax != 0) w = ALargeurMax;

  TRect dessin = APlacement == 3 ? TRect{X - w, Y, X, Y + h} : TRect{X, Y, X + w, Y + h};
  const int32_t ligne = ACanvas.TextHeight(QStringLiteral("M"));
  if (ligne > 0 && ligne < dessin.Height()) dessin.SetHeight(dessin.Height() / ligne * ligne);
  DessinerTexteDetoure(ACanvas, dessin, texte, FormatDrawText(APlacement, AOptions), AOptions, ACouleurContour);
  return resultat;
}

TRect DessinerTexteDansRect(ICanvas& ACanvas, const TRect& ARect, const QString& AText, uint8_t APlacement,
                            TFontStyles AStyle, uint8_t AOptions, TColor ACouleurContour) {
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
  if (r.Width() > ARect.Width()) {
    r.SetWidth(ARect.Width());
    alignement = 0;
    format = FormatDrawText(alignement, AOptions);
  }
  if (r.Height() > ARect.Height()) r.SetHeight(ARect.Height());
  const int32_t dy = (ARect.Height() - r.Height()) / 2;
  const int32_t dx = alignement == 1 ? ARect.Width() - r.Width() : alignement == 2 ? (ARect.Width() - r.Width()) / 2 : 0;
  r = Decaler(r, dx, dy);
  return DessinerTexteDetoure(ACanvas, r, texte, format, AOptions, ACouleurContour);
}

TRect DessinerTexteAvecFormat(ICanvas& ACanvas, const TRect& ARect, const QString& AText, uint32_t AFormat,
                              uint8_t AOptions, TColor ACouleurContour) {
  return DessinerTexteDetoure(ACanvas, ARect, AText, AFormat & ~DT_CALCRECT, AOptions, ACouleurContour);
}

void TextOutDetoure(ICanvas& ACanvas, int32_t X, int32_t Y, const QString& AText, TColor ACouleur,
                    TColor ACouleurContour) {
  ACanvas.Brush.Style = TBrushStyle::bsClear;
  ACanvas.Font.Color = ACouleurContour == clNone ? CouleurTexteLisible(ACouleur) : ACouleurContour;
  for (const auto& d : DecalagesHalo) ACanvas.TextOut(X + d[0], Y + d[1], AText);
  ACanvas.Font.Color = ACouleur;
  ACanvas.TextOut(X, Y, AText);
}

bool AjusterHauteurTexte(ICanvas& ACanvas, QSize& ASize, const QString& AText) {
  const int32_t disponible = ASize.width();
  ACanvas.Font.Height = ASize.height();
  ASize = ACanvas.TextExtent(AText);
  if (ASize.width() > disponible && ASize.width() > 0) {
    ACanvas.Font.Height = std::max<int32_t>(
        3, static_cast<int32_t>(static_cast<int64_t>(ACanvas.Font.Height) * disponible / ASize.width()));
    ASize = ACanvas.TextExtent(AText);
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
