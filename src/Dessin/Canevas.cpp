/*
 * Implements the canvas twice: once drawing through QPainter, once recording the calls so that
 * they can be listed as text lines. Both share the measuring and the DrawText layout of ICanvas,
 * which breaks, aligns and shortens text, then passes the pieces to TextRect, TextOut and
 * MelangerRect; a capture therefore reports the positions the layout computed. Font, Pen, Brush
 * and PenPos are read at the moment of a call, so they have to be set before it. Font measures are
 * cached per thread and shared by canvases with the same font.
 */
#include "Dessin/Canevas.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStringView>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Computes a * b / c rounded to nearest, halves away from zero: 7 * 1 / 2 gives 4 and -7 * 1 / 2
// gives -4. The product is taken on 64 bits, and a zero divisor gives 0.
int32_t MulDivArrondi(int64_t a, int64_t b, int64_t c) {
  if (c == 0) return 0;
  const int64_t p = a * b;
  const int64_t q = (std::llabs(p) * 2 + std::llabs(c)) / (2 * std::llabs(c));
  return static_cast<int32_t>((p < 0) != (c < 0) ? -q : q);
}

QRect VersQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// The box a canvas shape operation covers, outline included: columns X1..X2-1, rows Y1..Y2-1.
QRect BoiteForme(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  // Qt's outline with a one-pixel pen covers one column and one row more than the rectangle's
  // size, hence the -1: X from 10 to 20 gives a width of 9 and an outline on columns 10 to 19. The
  // corners may come in either order.
  return QRect(std::min(X1, X2), std::min(Y1, Y2), std::abs(X2 - X1) - 1, std::abs(Y2 - Y1) - 1);
}

// "&x" becomes "x", "&&" becomes "&"; APrefixes receives the positions, in the result, of the characters that
// followed a single "&" (those the text underlines).
QString SansPrefixes(const QString& texte, QList<qsizetype>* APrefixes = nullptr) {
  if (!texte.contains(u'&')) return texte;
  QString resultat;
  resultat.reserve(texte.size());
  for (qsizetype i = 0; i < texte.size(); ++i) {
    if (texte[i] == u'&' && i + 1 < texte.size()) {
      ++i;
      // The size of the result so far is the index the next character will take: "E&xit" gives
      // "Exit" and position 1.
      if (texte[i] != u'&' && APrefixes) APrefixes->append(resultat.size());
    } else if (texte[i] == u'&') {
      // A single "&" at the very end has nothing to mark and is dropped.
      continue;
    }
    resultat += texte[i];
  }
  return resultat;
}

// The lines of a paragraph broken at blanks so that each fits ALargeur when it can; a word wider than the
// width stays alone on its line.
void CouperMots(const QString& paragraphe, int32_t largeur, const QFontMetrics& fm, QStringList& lignes) {
  // A paragraph that fits keeps its blanks as they are. One that has to be broken is rebuilt word
  // by word: runs of blanks become one, and those at its start and end disappear.
  if (fm.horizontalAdvance(paragraphe) <= largeur) {
    lignes << paragraphe;
    return;
  }
  QString ligne;
  qsizetype i = 0;
  const qsizetype n = paragraphe.size();
  while (i < n) {
    qsizetype fin = i;
    while (fin < n && paragraphe[fin] != u' ') ++fin;
    qsizetype suite = fin;
    while (suite < n && paragraphe[suite] == u' ') ++suite;
    const QString mot = paragraphe.mid(i, fin - i);
    const QString essai = ligne.isEmpty() ? mot : ligne + u' ' + mot;
    // A line is closed only when it already holds something, so a word that is too wide takes a
    // line instead of leaving an empty one before it.
    if (!ligne.isEmpty() && fm.horizontalAdvance(essai) > largeur) {
      lignes << ligne;
      ligne = mot;
    } else {
      ligne = essai;
    }
    i = suite;
  }
  lignes << ligne;
}

QString TexteCouleur(TColor c) { return TColorVersQColor(c).name().toUpper(); }

// The line cut so that it ends with the ellipsis within the width, whether or not it fitted.
QString TerminerParEllipse(QString ligne, int32_t largeur, const QFontMetrics& fm) {
  const QString ellipse(QChar(0x2026));
  while (!ligne.isEmpty() && fm.horizontalAdvance(ligne + ellipse) > largeur) {
    // A character outside the basic plane takes two UTF-16 units, which are removed together so
    // that no half is left before the ellipsis. When even the ellipsis is too wide, the loop ends
    // on an empty line and the ellipsis is returned alone.
    ligne.chop(ligne.size() >= 2 && ligne[ligne.size() - 1].isLowSurrogate() ? 2 : 1);
  }
  return ligne + ellipse;
}

QString TexteRect(const TRect& r) { return QStringLiteral("%1,%2,%3,%4").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom); }

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Font

int32_t TPoliceCanevas::Size() const { return -MulDivArrondi(Height, 72, PixelsPerInch); }

// A size in points is stored as a negative height in pixels: 9 points at 96 pixels per inch give
// -(9 * 96 / 72) = -12, and Size turns -12 back into 9.
void TPoliceCanevas::SetSize(int32_t ATaille) { Height = -MulDivArrondi(ATaille, PixelsPerInch, 72); }

QFont TPoliceCanevas::VersQFont() const {
  QFont f(Name);
  // Qt accepts only a positive pixel size, so the sign is dropped and a height of 0 becomes 1.
  f.setPixelSize(std::max(1, std::abs(Height)));
  f.setBold(Style.Contient(TFontStyle::fsBold));
  f.setItalic(Style.Contient(TFontStyle::fsItalic));
  f.setUnderline(Style.Contient(TFontStyle::fsUnderline));
  f.setStrikeOut(Style.Contient(TFontStyle::fsStrikeOut));
  return f;
}

// ---------------------------------------------------------------------------------------------------------------
// Measuring and the text flags

TMesuresPolice::TMesuresPolice(const QFont& APolice) : FPolice(APolice), FMetriques(APolice) {}

int32_t TMesuresPolice::Largeur(const QString& ATexte) {
  // A bound on the texts kept: a long-lived thread that measures many different texts starts afresh.
  constexpr qsizetype TextesGardes = 8192;
  // A width is computed once per text and then served from the table, which lives as long as this
  // font's measures.
  if (const auto it = FLargeurs.constFind(ATexte); it != FLargeurs.cend()) return *it;
  if (FLargeurs.size() >= TextesGardes) FLargeurs.clear();
  const int32_t largeur = FMetriques.horizontalAdvance(ATexte);
  FLargeurs.insert(ATexte, largeur);
  return largeur;
}

bool TMesuresPolice::MemesMesures(const TPoliceCanevas& A, const TPoliceCanevas& B) {
  // Colour and orientation are left out because they do not enter the QFont built by VersQFont;
  // changing them keeps the cached measures. A new field that changes the QFont would have to be
  // added here and to the key in De.
  return A.Height == B.Height && A.Style == B.Style && A.Name == B.Name;
}

std::shared_ptr<TMesuresPolice> TMesuresPolice::De(const TPoliceCanevas& APolice) {
  constexpr qsizetype PolicesGardees = 128;
  // One table per thread, so no lock is needed. Entries are shared pointers: a canvas that still
  // holds one keeps it usable after the table is cleared.
  thread_local QHash<QString, std::shared_ptr<TMesuresPolice>> polices;
  // The separator character keeps the name, the height and the style byte from running together
  // into the same key for different fonts.
  const QString cle = APolice.Name + QChar(u'\x1F') + QString::number(APolice.Height) + QChar(u'\x1F') +
                      QString::number(APolice.Style.Octets()[0]);
  // Looking up a new key inserts a null entry at once, so the size tested below already counts the
  // font being added.
  std::shared_ptr<TMesuresPolice>& mesures = polices[cle];
  if (!mesures) {
    if (polices.size() > PolicesGardees) {
      // Clearing destroys the entry that mesures refers to, so the reference must not be used
      // after this; the new entry is made through a fresh lookup.
      polices.clear();
      return polices[cle] = std::make_shared<TMesuresPolice>(APolice.VersQFont());
    }
    mesures = std::make_shared<TMesuresPolice>(APolice.VersQFont());
  }
  return mesures;
}

TMesuresPolice& ICanvas::Mesures() const {
  // Font can change between two calls, so it is compared with a copy of the font last measured.
  // The shared table, and the key it needs, are consulted only when they differ.
  if (!FMesures || !FPoliceMesuree || !TMesuresPolice::MemesMesures(*FPoliceMesuree, Font)) {
    FMesures = TMesuresPolice::De(Font);
    FPoliceMesuree = Font;
  }
  return *FMesures;
}

const QFontMetrics& ICanvas::Metriques() const { return Mesures().Metriques(); }

QSize ICanvas::TextExtent(const QString& AText) const {
  TMesuresPolice& mesures = Mesures();
  // The height is that of one line of the font, whatever the text holds; line breaks are not taken
  // into account here.
  return QSize(mesures.Largeur(AText), mesures.Metriques().height());
}

int32_t ICanvas::TextWidth(const QString& AText) const { return Mesures().Largeur(AText); }

int32_t ICanvas::TextHeight(const QString&) const { return Metriques().height(); }

QPen ICanvas::StyloQt() const {
  if (Pen.Style == TPenStyle::psClear) return QPen(Qt::NoPen);
  // A width of 0 or less is raised to 1, since Qt gives a zero width a meaning of its own: a line
  // that ignores the painter's scale.
  QPen stylo(TColorVersQColor(Pen.Color), std::max(1, Pen.Width));
  switch (Pen.Style) {
    case TPenStyle::psDash: stylo.setStyle(Qt::DashLine); break;
    case TPenStyle::psDot: stylo.setStyle(Qt::DotLine); break;
    case TPenStyle::psDashDot: stylo.setStyle(Qt::DashDotLine); break;
    case TPenStyle::psDashDotDot: stylo.setStyle(Qt::DashDotDotLine); break;
    default: stylo.setStyle(Qt::SolidLine); break;
  }
  // Mitred joins keep the corners of thick outlines square; Qt's default would bevel them.
  stylo.setJoinStyle(Qt::MiterJoin);
  return stylo;
}

QBrush ICanvas::PinceauQt() const {
  const QColor c = TColorVersQColor(Brush.Color);
  switch (Brush.Style) {
    case TBrushStyle::bsClear: return QBrush(Qt::NoBrush);
    case TBrushStyle::bsHorizontal: return QBrush(c, Qt::HorPattern);
    case TBrushStyle::bsVertical: return QBrush(c, Qt::VerPattern);
    case TBrushStyle::bsFDiagonal: return QBrush(c, Qt::FDiagPattern);
    case TBrushStyle::bsBDiagonal: return QBrush(c, Qt::BDiagPattern);
    case TBrushStyle::bsCross: return QBrush(c, Qt::CrossPattern);
    case TBrushStyle::bsDiagCross: return QBrush(c, Qt::DiagCrossPattern);
    case TBrushStyle::bsSolid: break;
  }
  // A colour that converts to an invalid QColor fills nothing, where a brush made from it would
  // paint black.
  return c.isValid() ? QBrush(c) : QBrush(Qt::NoBrush);
}

// Splits the text into lines, then either measures them (DT_CALCRECT, which changes ARect and
// draws nothing) or draws them from top to bottom. Returns the height of all the lines, including
// those that the bottom of the box hides.
int32_t ICanvas::DrawText(const QString& AText, TRect& ARect, uint32_t AFormat) {
  const QFontMetrics& fm = Metriques();
  const int32_t hauteurLigne = fm.height();
  QList<qsizetype> prefixes;
  const QString texte = (AFormat & DT_NOPREFIX) ? AText : SansPrefixes(AText, &prefixes);
  const int32_t largeur = ARect.Width();

  QStringList lignes;
  if (AFormat & DT_SINGLELINE) {
    lignes << texte;
  } else {
    QString normalise = texte;
    // "\r\n" has to be replaced first: replacing the lone "\r" before it would turn one line end
    // into two.
    normalise.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    for (const QString& paragraphe : normalise.split(u'\n')) {
      if (AFormat & DT_WORDBREAK)
        CouperMots(paragraphe, largeur, fm, lignes);
      else
        lignes << paragraphe;
    }
  }

  // With DT_WORDBREAK the lines were broken at the width ARect had on entry, so the caller must
  // set it before measuring. Left and Top stay; Right becomes the widest line, which may be
  // narrower than asked or, with a long word, wider.
  if (AFormat & DT_CALCRECT) {
    int32_t plusLarge = 0;
    for (const QString& ligne : lignes) plusLarge = std::max<int32_t>(plusLarge, TextWidth(ligne));
    ARect.Right = ARect.Left + plusLarge;
    ARect.Bottom = ARect.Top + hauteurLigne * static_cast<int32_t>(lignes.size());
    return ARect.Height();
  }

  const bool ellipse = (AFormat & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0;
  const bool couper = !(AFormat & DT_NOCLIP);
  int32_t y = ARect.Top;
  if (AFormat & DT_SINGLELINE) {
    if (AFormat & DT_VCENTER)
      y = ARect.Top + (ARect.Height() - hauteurLigne) / 2;
    else if (AFormat & DT_BOTTOM)
      y = ARect.Bottom - hauteurLigne;
  }
  const int32_t hauteurTotale = hauteurLigne * static_cast<int32_t>(lignes.size());
  // Where each line starts in the text, to find its underlined characters; a line that word breaking rebuilt
  // (blanks merged) is not found and shows none.
  qsizetype curseur = 0;
  for (qsizetype i = 0; i < lignes.size(); ++i, y += hauteurLigne) {
    // A line whose top is still inside the box is drawn and cut by the clipping; the first one
    // starting at or below the bottom ends the loop.
    if (couper && y >= ARect.Bottom) break;
    QString ligne = lignes[i];
    qsizetype debutLigne = -1;
    if (!prefixes.isEmpty()) {
      // The search resumes after the previous line found, so that two identical lines are matched
      // to their own places in the text.
      debutLigne = texte.indexOf(ligne, curseur);
      if (debutLigne >= 0) curseur = debutLigne + ligne.size();
    }
    // The last line that shows of a text that goes on below ends with the ellipsis.
    const bool suiteCachee = couper && i + 1 < lignes.size() && y + 2 * hauteurLigne > ARect.Bottom;
    if (ellipse && suiteCachee)
      ligne = TerminerParEllipse(ligne, largeur, fm);
    else if (ellipse && TextWidth(ligne) > largeur)
      ligne = fm.elidedText(ligne, Qt::ElideRight, largeur);
    // Measured again after any shortening, so that centring and right alignment use the text
    // really drawn.
    const int32_t l = TextWidth(ligne);
    int32_t x = ARect.Left;
    if (AFormat & DT_CENTER)
      x = ARect.Left + (largeur - l) / 2;
    else if (AFormat & DT_RIGHT)
      x = ARect.Right - l;
    // The underline first, so that the text is the last thing drawn.
    if (debutLigne >= 0) SoulignerPrefixes(ligne, lignes[i].size(), debutLigne, prefixes, x, y, couper ? &ARect : nullptr);
    if (couper)
      TextRect(ARect, x, y, ligne);
    else
      TextOut(x, y, ligne);
  }
  // The total does not depend on the flags for alignment or clipping, so it may exceed the height
  // of ARect.
  return hauteurTotale;
}

// Draws the access-key underlines as thin filled bars, not through an underlined font, which would
// need the line to be drawn in pieces. ADebut is where the line starts in the whole text, the
// space in which APrefixes is expressed.
void ICanvas::SoulignerPrefixes(const QString& ALigne, qsizetype ALongueurEntiere, qsizetype ADebut,
                                const QList<qsizetype>& APrefixes, int32_t X, int32_t Y, const TRect* AClip) {
  const QFontMetrics& fm = Metriques();
  // An ellipsis replaced the end of the line: only the characters still shown are underlined.
  const qsizetype visibles = ALigne.size() < ALongueurEntiere ? ALigne.size() - 1 : ALigne.size();
  const int32_t epaisseur = std::max(1, fm.lineWidth());
  // At least one pixel below the baseline, with the bar centred on the font's underline position:
  // a thickness of 3 starts one pixel above it.
  const int32_t haut = Y + fm.ascent() + std::max(1, fm.underlinePos()) - epaisseur / 2;
  for (const qsizetype p : APrefixes) {
    // The list covers the whole text, so positions that fall before this line or after its visible
    // part are skipped.
    const qsizetype position = p - ADebut;
    if (position < 0 || position >= visibles) continue;
    // A character made of two UTF-16 units is measured whole, otherwise the bar would have the
    // width of half a pair.
    const qsizetype longueur = ALigne[position].isHighSurrogate() && position + 1 < ALigne.size() ? 2 : 1;
    const int32_t gauche = X + fm.horizontalAdvance(ALigne.left(position));
    TRect trait{gauche, haut, gauche + fm.horizontalAdvance(ALigne.mid(position, longueur)), haut + epaisseur};
    // The bar does not go through TextRect and its clipping, so it is cut here by hand. If nothing
    // is left, MelangerRect ignores the empty rectangle.
    if (AClip) {
      trait.Left = std::max(trait.Left, AClip->Left);
      trait.Right = std::min(trait.Right, AClip->Right);
      trait.Bottom = std::min(trait.Bottom, AClip->Bottom);
    }
    MelangerRect(trait, Font.Color, 255);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// QPainter

TCanvasPeintre::TCanvasPeintre(QPainter& APeintre) : FPeintre(&APeintre) {}

// Owns its painter, which finishes with the canvas, so the image must live at least as long.
// FPeintre is initialised from FPeintrePropre, which requires that member to be declared first.
TCanvasPeintre::TCanvasPeintre(QImage& AImage)
    : FPeintrePropre(std::make_unique<QPainter>(&AImage)), FPeintre(FPeintrePropre.get()) {}

TCanvasPeintre::~TCanvasPeintre() = default;

// Sets both from the canvas fields before a shape is drawn, since text and lines leave their own
// pen on the painter.
void TCanvasPeintre::AppliquerStyloPinceau() {
  FPeintre->setPen(StyloQt());
  FPeintre->setBrush(PinceauQt());
}

void TCanvasPeintre::FillRect(const TRect& ARect) {
  if (Brush.Style == TBrushStyle::bsClear || ARect.Width() <= 0 || ARect.Height() <= 0) return;
  FPeintre->fillRect(VersQRect(ARect), PinceauQt());
}

// Draws a border one pixel thick inside ARect with the brush colour; the pen and the brush style
// play no part. QRect's right() and bottom() are the last column and row included, so Left 10 and
// Right 20 put the right edge on column 19.
void TCanvasPeintre::FrameRect(const TRect& ARect) {
  if (ARect.Width() <= 0 || ARect.Height() <= 0) return;
  const QColor c = TColorVersQColor(Brush.Color);
  const QRect r = VersQRect(ARect);
  FPeintre->fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
  FPeintre->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
  FPeintre->fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
  FPeintre->fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
}

void TCanvasPeintre::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  AppliquerStyloPinceau();
  FPeintre->drawRect(BoiteForme(X1, Y1, X2, Y2));
}

void TCanvasPeintre::Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  AppliquerStyloPinceau();
  FPeintre->drawEllipse(BoiteForme(X1, Y1, X2, Y2));
}

void TCanvasPeintre::RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3) {
  AppliquerStyloPinceau();
  // X3 and Y3 are the full width and height of the corner ellipse, while Qt expects radii, hence
  // the halves.
  FPeintre->drawRoundedRect(BoiteForme(X1, Y1, X2, Y2), X3 / 2.0, Y3 / 2.0);
}

void TCanvasPeintre::Polygon(const QList<QPoint>& APoints) {
  AppliquerStyloPinceau();
  FPeintre->drawPolygon(APoints.constData(), static_cast<int>(APoints.size()));
}

void TCanvasPeintre::Polyline(const QList<QPoint>& APoints) {
  FPeintre->setPen(StyloQt());
  FPeintre->drawPolyline(APoints.constData(), static_cast<int>(APoints.size()));
}

void TCanvasPeintre::LineTo(int32_t X, int32_t Y) {
  const QPoint depart = PenPos;
  // PenPos takes the point asked for, not the last pixel drawn, so the next LineTo starts on the
  // pixel this one left out.
  PenPos = QPoint(X, Y);
  const int32_t dx = X - depart.x(), dy = Y - depart.y();
  const int32_t pas = std::max(std::abs(dx), std::abs(dy));
  if (pas == 0) return;
  FPeintre->setPen(StyloQt());
  // The last pixel is not drawn.
  const QPoint fin(depart.x() + MulDivArrondi(dx, pas - 1, pas), depart.y() + MulDivArrondi(dy, pas - 1, pas));
  // With a single step the shortened end falls back on the start, so one point is drawn.
  if (pas == 1)
    FPeintre->drawPoint(depart);
  else
    FPeintre->drawLine(depart, fin);
}

// X and Y give the top-left corner of the text cell, whereas Qt places text by its baseline, hence
// the ascent added to Y. Afterwards PenPos stands at the end of the text, still at the height of
// the cell's top.
void TCanvasPeintre::EcrireTexte(int32_t X, int32_t Y, const QString& AText) {
  TMesuresPolice& mesures = Mesures();
  if (!FPoliceAppliquee || !TMesuresPolice::MemesMesures(*FPoliceAppliquee, Font)) {
    // The font is set before the save() further down, so restore() keeps it and FPoliceAppliquee
    // still describes the painter. Anything else that changed the painter's font would make this
    // shortcut wrong.
    FPeintre->setFont(mesures.Police());
    FPoliceAppliquee = Font;
  }
  const QFontMetrics& fm = mesures.Metriques();
  const int32_t largeur = mesures.Largeur(AText);
  const QColor couleur = TColorVersQColor(Font.Color);
  if (Font.Orientation == 0) {
    // The cell is painted behind the text unless the brush is clear.
    if (Brush.Style != TBrushStyle::bsClear)
      FPeintre->fillRect(QRect(X, Y, largeur, fm.height()), TColorVersQColor(Brush.Color));
    FPeintre->setPen(couleur);
    FPeintre->drawText(QPoint(X, Y + fm.ascent()), AText);
    PenPos = QPoint(X + largeur, Y);
    return;
  }
  // A turned font turns the text's cell about its top-left corner: the origin stays where it was asked.
  const double angle = Font.Orientation / 10.0;
  FPeintre->save();
  FPeintre->translate(X, Y);
  // Orientation counts tenths of a degree anticlockwise, while QPainter turns clockwise for
  // positive angles, hence the minus sign.
  FPeintre->rotate(-angle);
  if (Brush.Style != TBrushStyle::bsClear)
    FPeintre->fillRect(QRect(0, 0, largeur, fm.height()), TColorVersQColor(Brush.Color));
  FPeintre->setPen(couleur);
  FPeintre->drawText(QPoint(0, fm.ascent()), AText);
  FPeintre->restore();
  const double radians = qDegreesToRadians(angle);
  // The pen advances along the turned text, and Y is subtracted because it grows downwards: at 900
  // (90 degrees) a text 50 wide ends at X, Y - 50.
  PenPos = QPoint(X + static_cast<int32_t>(std::lround(largeur * std::cos(radians))),
                  Y - static_cast<int32_t>(std::lround(largeur * std::sin(radians))));
}

void TCanvasPeintre::TextOut(int32_t X, int32_t Y, const QString& AText) { EcrireTexte(X, Y, AText); }

void TCanvasPeintre::TextRect(const TRect& AClip, int32_t X, int32_t Y, const QString& AText) {
  const bool avant = FPeintre->hasClipping();
  const QRegion ancienne = avant ? FPeintre->clipRegion() : QRegion();
  // An existing clip is narrowed, not replaced, so the text cannot leave the area the caller had
  // set. That area is put back afterwards, or clipping is switched off if there was none.
  FPeintre->setClipRect(VersQRect(AClip), avant ? Qt::IntersectClip : Qt::ReplaceClip);
  EcrireTexte(X, Y, AText);
  if (avant)
    FPeintre->setClipRegion(ancienne);
  else
    FPeintre->setClipping(false);
}

void TCanvasPeintre::MelangerRect(const TRect& ARect, TColor ACouleur, uint8_t AAlpha) {
  if (ARect.Width() <= 0 || ARect.Height() <= 0) return;
  QColor c = TColorVersQColor(ACouleur);
  // A colour that converts to an invalid QColor is skipped. An alpha of 255 is opaque, 0 leaves
  // the background as it is.
  if (!c.isValid()) return;
  c.setAlpha(AAlpha);
  FPeintre->fillRect(VersQRect(ARect), c);
}

void TCanvasPeintre::DessinerChemin(const QPainterPath& AChemin, const QBrush& ABrosse, const QPen& AStylo) {
  const bool lisse = FPeintre->testRenderHint(QPainter::Antialiasing);
  // Smoothing is switched on for this path alone and then put back, so that straight shapes keep
  // the painter's setting. The pen and brush stay set; the other shapes set their own.
  FPeintre->setRenderHint(QPainter::Antialiasing, true);
  FPeintre->setPen(AStylo);
  FPeintre->setBrush(ABrosse);
  FPeintre->drawPath(AChemin);
  FPeintre->setRenderHint(QPainter::Antialiasing, lisse);
}

void TCanvasPeintre::Draw(int32_t X, int32_t Y, const QImage& AImage) { FPeintre->drawImage(QPoint(X, Y), AImage); }

void TCanvasPeintre::StretchDraw(const TRect& ARect, const QImage& AImage) {
  const bool lisse = FPeintre->testRenderHint(QPainter::SmoothPixmapTransform);
  // Smooth scaling holds for this image only; the painter's previous setting returns afterwards.
  FPeintre->setRenderHint(QPainter::SmoothPixmapTransform, true);
  FPeintre->drawImage(VersQRect(ARect), AImage);
  FPeintre->setRenderHint(QPainter::SmoothPixmapTransform, lisse);
}

// ---------------------------------------------------------------------------------------------------------------
// Capture

void TCanvasCapture::Ajouter(TGenreTrace AGenre, const TRect& ARect, TColor ACouleur, const QString& ATexte,
                             const QList<QPoint>& APoints) {
  // Keeps the calls in the order they were made; nothing is painted.
  FTraces.push_back(TTraceCanevas{AGenre, ARect, ATexte, ACouleur, APoints});
}

void TCanvasCapture::FillRect(const TRect& ARect) {
  // A clear brush leaves no trace, just as it paints nothing on the painter's canvas. An empty
  // rectangle, however, is recorded here.
  if (Brush.Style == TBrushStyle::bsClear) return;
  Ajouter(TGenreTrace::gtRemplissage, ARect, Brush.Color);
}

void TCanvasCapture::FrameRect(const TRect& ARect) { Ajouter(TGenreTrace::gtCadre, ARect, Brush.Color); }

void TCanvasCapture::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  // A clear brush still leaves an outline to draw, so the shape is recorded with clNone as its
  // colour.
  Ajouter(TGenreTrace::gtRectangle, TRect{X1, Y1, X2, Y2}, Brush.Style == TBrushStyle::bsClear ? clNone : Brush.Color);
}

void TCanvasCapture::Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  Ajouter(TGenreTrace::gtEllipse, TRect{X1, Y1, X2, Y2}, Brush.Style == TBrushStyle::bsClear ? clNone : Brush.Color);
}

void TCanvasCapture::RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t, int32_t) {
  Ajouter(TGenreTrace::gtRectangleArrondi, TRect{X1, Y1, X2, Y2},
          Brush.Style == TBrushStyle::bsClear ? clNone : Brush.Color);
}

void TCanvasCapture::Polygon(const QList<QPoint>& APoints) {
  Ajouter(TGenreTrace::gtPolygone, BoitePoints(APoints), Brush.Style == TBrushStyle::bsClear ? clNone : Brush.Color,
          {}, APoints);
}

void TCanvasCapture::Polyline(const QList<QPoint>& APoints) {
  // An open line has no inside, so the pen's colour is recorded instead of the brush's.
  Ajouter(TGenreTrace::gtPolyligne, BoitePoints(APoints), Pen.Color, {}, APoints);
}

void TCanvasCapture::LineTo(int32_t X, int32_t Y) {
  // Must precede the change of PenPos, which is the start of the line. The rectangle holds the
  // start and the end as they are, not sorted: a line from 10,10 to 0,5 gives 10,10,0,5.
  Ajouter(TGenreTrace::gtLigne, TRect{PenPos.x(), PenPos.y(), X, Y}, Pen.Color, {}, {PenPos, QPoint(X, Y)});
  PenPos = QPoint(X, Y);
}

void TCanvasCapture::TextOut(int32_t X, int32_t Y, const QString& AText) {
  // The rectangle is that of the text lying flat, whatever the font's orientation.
  const QSize taille = TextExtent(AText);
  Ajouter(TGenreTrace::gtTexte, TRect{X, Y, X + taille.width(), Y + taille.height()}, Font.Color, AText);
  PenPos = QPoint(X + taille.width(), Y);
}

// The clip is not recorded: the trace gives the full extent of the text, even where a painter
// would cut it.
void TCanvasCapture::TextRect(const TRect&, int32_t X, int32_t Y, const QString& AText) { TextOut(X, Y, AText); }

void TCanvasCapture::MelangerRect(const TRect& ARect, TColor ACouleur, uint8_t AAlpha) {
  if (ARect.Width() <= 0 || ARect.Height() <= 0) return;
  // The alpha travels in the text field, so it ends the line that Lignes writes.
  Ajouter(TGenreTrace::gtTransparent, ARect, ACouleur, QString::number(AAlpha));
}

void TCanvasCapture::DessinerChemin(const QPainterPath& AChemin, const QBrush& ABrosse, const QPen&) {
  // The smallest whole-pixel rectangle around the path. Its far edges are computed from the width
  // and height because QRect's own right() and bottom() are one less.
  const QRect b = AChemin.boundingRect().toAlignedRect();
  Ajouter(TGenreTrace::gtChemin, TRect{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()},
          ABrosse.style() == Qt::NoBrush ? clNone : QColorVersTColor(ABrosse.color()));
}

void TCanvasCapture::Draw(int32_t X, int32_t Y, const QImage& AImage) {
  Ajouter(TGenreTrace::gtImage, TRect{X, Y, X + AImage.width(), Y + AImage.height()}, clNone);
}

void TCanvasCapture::StretchDraw(const TRect& ARect, const QImage&) { Ajouter(TGenreTrace::gtImage, ARect, clNone); }

QStringList TCanvasCapture::Lignes() const {
  // The kind of a trace is the index into this table, so the names must follow the order of
  // TGenreTrace; a kind added there needs its name at the same place here.
  static const char* const noms[] = {"Texte",    "Remplissage", "Cadre",     "Rectangle",   "Ellipse", "RectangleArrondi",
                                     "Polygone", "Polyligne",   "Ligne",     "Transparent", "Chemin",  "Image"};
  QStringList lignes;
  for (const TTraceCanevas& t : FTraces) {
    // A red line from 0,0 to 10,5 reads "Ligne 0,0,10,5 #FF0000"; the text, when there is one,
    // follows after a blank.
    QString ligne = QLatin1String(noms[static_cast<int>(t.Genre)]) + u' ' + TexteRect(t.Rect) + u' ' +
                    (t.Couleur == clNone ? QStringLiteral("clNone") : TexteCouleur(t.Couleur));
    if (!t.Texte.isEmpty()) ligne += u' ' + t.Texte;
    lignes << ligne;
  }
  return lignes;
}
