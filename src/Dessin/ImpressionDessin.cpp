/*
 * Converts between lengths and pixels for a printer and a screen, and fits text, frames and
 * pictures into rectangles of a canvas. A converter fixes both resolutions in its constructor, and
 * the conversions read them. Text goes through a chain: EcrireTexteMultiligne has it split into
 * lines that fit, gives each a band, and hands it to EcrireTexte, which cuts and aligns it. Widths
 * are measured with the canvas's current font, so the font must be set first. FixerPolice sets a
 * font's height through the shared current converter, which must exist by then.
 */
#include "Dessin/ImpressionDessin.h"

#include "Dessin/EchelleEcran.h"
#include "Dessin/ImagePng.h"
#include "Plateforme/Format.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// This is 1 / 2.54, the inches in a centimetre: centimetres are multiplied by it to give inches.
// At 600 pixels per inch, 10 cm give 2362.2, rounded to 2362.
constexpr double CmParInch = 0.3937007874015748;

TConvertisseurUnitesImp::TSourceResolutionImprimante& SourceImprimante() {
  static TConvertisseurUnitesImp::TSourceResolutionImprimante source;
  return source;
}

// Held without ownership: whoever sets it keeps the converter alive, and sets another or null
// before destroying it.
TConvertisseurUnitesImp* gConvertisseurCourant = nullptr;

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t ArrondiImpression(double AValeur) { return static_cast<int32_t>(std::nearbyint(AValeur)); }

[[noreturn]] void ResolutionIllisible(const QString& ARaison) {
  throw EImpressionResolution(Format(ImpressionDessin_RS_ResolutionImprimante, {ARaison}));
}

}  // namespace

void TConvertisseurUnitesImp::DefinirSourceImprimante(TSourceResolutionImprimante ASource) {
  SourceImprimante() = std::move(ASource);
}

TConvertisseurUnitesImp::TConvertisseurUnitesImp(TypeGenreHandleConvertisseur AGenreHandle,
                                                 const QPaintDevice* ADevice)
    : FGenreHandle(AGenreHandle), FPixelsPerInchScreen(PPIEcran(), PPIEcran()) {
  switch (AGenreHandle) {
    case TypeGenreHandleConvertisseur::ghcImprimante: {
      if (ADevice != nullptr) {
        FPixelsPerInchPrinter = GetResolution(*ADevice);
        break;
      }
      QString raison = ImpressionDessin_RS_AucuneImprimante.Texte();
      std::optional<QSize> resolution;
      // raison already holds a message for the case where no source is set; the source receives it
      // too, and it ends up in the exception when no usable resolution comes back.
      if (SourceImprimante()) resolution = SourceImprimante()(raison);
      if (!resolution || resolution->width() <= 0 || resolution->height() <= 0) ResolutionIllisible(raison);
      FPixelsPerInchPrinter = *resolution;
      break;
    }
    case TypeGenreHandleConvertisseur::ghcEcran:
      // With no device both resolutions are the screen's, so PixelsEnPixelsEcranX and its Y twin
      // return what they are given.
      FPixelsPerInchPrinter = ADevice != nullptr ? GetResolution(*ADevice) : FPixelsPerInchScreen;
      break;
    case TypeGenreHandleConvertisseur::ghcSpecifique:
      if (ADevice == nullptr) ResolutionIllisible(ImpressionDessin_RS_AucunPeripherique.Texte());
      FPixelsPerInchPrinter = GetResolution(*ADevice);
      break;
    case TypeGenreHandleConvertisseur::ghcManuel:
      FPixelsPerInchPrinter = QSize(ResolutionImpressionDefaut, ResolutionImpressionDefaut);
      break;
  }
  // Later conversions divide by these values without a test, so a device that reports zero or less
  // is refused here.
  if (FPixelsPerInchPrinter.width() <= 0 || FPixelsPerInchPrinter.height() <= 0)
    ResolutionIllisible(ImpressionDessin_RS_AucunPeripherique.Texte());
}

void TConvertisseurUnitesImp::SetPixelsPerInchPrinter(const QSize& AValeur) {
  // Only the manual kind can be changed; for the others, and for a side of zero or less, the call
  // is ignored without an error.
  if (FGenreHandle == TypeGenreHandleConvertisseur::ghcManuel && AValeur.width() > 0 && AValeur.height() > 0)
    FPixelsPerInchPrinter = AValeur;
}

QSize TConvertisseurUnitesImp::GetResolution(const QPaintDevice& ADevice) {
  return QSize(ADevice.logicalDpiX(), ADevice.logicalDpiY());
}

int32_t TConvertisseurUnitesImp::InchesEnPixelsX(double AInches) const {
  return ArrondiImpression(AInches * FPixelsPerInchPrinter.width());
}
int32_t TConvertisseurUnitesImp::InchesEnPixelsY(double AInches) const {
  return ArrondiImpression(AInches * FPixelsPerInchPrinter.height());
}
int32_t TConvertisseurUnitesImp::CentimetresEnPixelsX(double ACms) const {
  return ArrondiImpression(ACms * FPixelsPerInchPrinter.width() * CmParInch);
}
int32_t TConvertisseurUnitesImp::CentimetresEnPixelsY(double ACms) const {
  return ArrondiImpression(ACms * FPixelsPerInchPrinter.height() * CmParInch);
}
int32_t TConvertisseurUnitesImp::Convert10eMillimetresEnPixelsX(double A10eMm) const {
  // Tenths of a millimetre divided by 100 give centimetres: 254 become 2.54 cm, one inch, and so
  // the printer's pixels per inch.
  return ArrondiImpression(A10eMm / 100 * FPixelsPerInchPrinter.width() * CmParInch);
}
int32_t TConvertisseurUnitesImp::Convert10eMillimetresEnPixelsY(double A10eMm) const {
  return ArrondiImpression(A10eMm / 100 * FPixelsPerInchPrinter.height() * CmParInch);
}
int32_t TConvertisseurUnitesImp::PicasEnPixelsY(double APicas) const {
  // The factor is 1 / 72, so the unit here is a seventy-second of an inch: 12 at 600 pixels per
  // inch give 100.
  return ArrondiImpression(APicas * 0.013888888888888888 * FPixelsPerInchPrinter.height());
}
double TConvertisseurUnitesImp::PixelsEn10eMillimetresX(int32_t APix) const {
  return APix * 254.0 / FPixelsPerInchPrinter.width();
}
double TConvertisseurUnitesImp::PixelsEn10eMillimetresY(int32_t APix) const {
  return APix * 254.0 / FPixelsPerInchPrinter.height();
}
int32_t TConvertisseurUnitesImp::MillimetresEnPixelsEcranX(double AMms) const {
  return ArrondiImpression(AMms * 0.1 * FPixelsPerInchScreen.width() * CmParInch);
}
int32_t TConvertisseurUnitesImp::MillimetresEnPixelsEcranY(double AMms) const {
  return ArrondiImpression(AMms * 0.1 * FPixelsPerInchScreen.height() * CmParInch);
}
double TConvertisseurUnitesImp::PixelsEcranXEnMillimetres(int32_t APix) const {
  return APix * 10 / CmParInch / FPixelsPerInchScreen.width();
}
double TConvertisseurUnitesImp::PixelsEcranYEnMillimetres(int32_t APix) const {
  return APix * 10 / CmParInch / FPixelsPerInchScreen.height();
}
int32_t TConvertisseurUnitesImp::PixelsEnPixelsEcranX(int32_t APix) const {
  return ArrondiImpression(static_cast<double>(static_cast<int64_t>(APix) * FPixelsPerInchScreen.width()) /
                 FPixelsPerInchPrinter.width());
}
int32_t TConvertisseurUnitesImp::PixelsEnPixelsEcranY(int32_t APix) const {
  return ArrondiImpression(static_cast<double>(static_cast<int64_t>(APix) * FPixelsPerInchScreen.height()) /
                 FPixelsPerInchPrinter.height());
}

TConvertisseurUnitesImp* ConvertisseurImpressionCourant() { return gConvertisseurCourant; }

void DefinirConvertisseurImpressionCourant(TConvertisseurUnitesImp* AConvertisseur) {
  gConvertisseurCourant = AConvertisseur;
}

bool TDessinImp::AdapterResolutionFont(int32_t APixelsPerInch, TPoliceCanevas& AFont) {
  if (AFont.PixelsPerInch == APixelsPerInch) return false;
  const int32_t taille = AFont.Size();
  AFont.PixelsPerInch = APixelsPerInch;
  AFont.SetSize(taille);
  return true;
}

void TDessinImp::EncadrerRect(ICanvas& ACanvas, const TRect& ARect, TypeTraitsCellule ATraits) {
  if (ATraits.Contient(TypeTraitCellule::impTraitCadre)) {
    ACanvas.Polyline({QPoint(ARect.Left, ARect.Top), QPoint(ARect.Right, ARect.Top), QPoint(ARect.Right, ARect.Bottom),
                      QPoint(ARect.Left, ARect.Bottom), QPoint(ARect.Left, ARect.Top)});
    return;
  }
  if (ATraits.Contient(TypeTraitCellule::impTraitHaut)) TracerTrait(ACanvas, ARect.Left, ARect.Top, ARect.Right, ARect.Top);
  if (ATraits.Contient(TypeTraitCellule::impTraitDroite))
    TracerTrait(ACanvas, ARect.Right, ARect.Top, ARect.Right, ARect.Bottom);
  if (ATraits.Contient(TypeTraitCellule::impTraitBas))
    TracerTrait(ACanvas, ARect.Right, ARect.Bottom, ARect.Left, ARect.Bottom);
  if (ATraits.Contient(TypeTraitCellule::impTraitGauche))
    TracerTrait(ACanvas, ARect.Left, ARect.Bottom, ARect.Left, ARect.Top);
}

void TDessinImp::TracerTrait(ICanvas& ACanvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  ACanvas.MoveTo(X1, Y1);
  ACanvas.LineTo(X2, Y2);
}

QString TDessinImp::CouperTexte(ICanvas& ACanvas, int32_t ALargeur, const QString& ATexte,
                                const QString& ATexteCoupure) {
  if (ACanvas.TextWidth(ATexte) <= ALargeur) return ATexte;
  QString tete = ATexte;
  while (!tete.isEmpty()) {
    // One character goes at a time, or two units when the end is a surrogate pair, so that no half
    // character is left. From ABCDE the tries are ABCD, ABC and so on, each with the cut mark
    // added; the mark alone is returned at the end even if it is too wide.
    tete.chop(tete.size() >= 2 && tete.at(tete.size() - 1).isLowSurrogate() ? 2 : 1);
    const QString resultat = tete + ATexteCoupure;
    if (ACanvas.TextWidth(resultat) <= ALargeur) return resultat;
  }
  return ATexteCoupure;
}

TPoliceCanevas TDessinImp::CreerPoliceInclinee(const TPoliceCanevas& AModele, int32_t AAngle) {
  TPoliceCanevas police = AModele;
  police.Orientation = AAngle;
  return police;
}

// For both alignments 0 is left or top, 1 is right or bottom, and other values mean the centre.
void TDessinImp::EcrireTexte(ICanvas& ACanvas, const TRect& ARect, const QString& ATexte, uint8_t AAlignHoriz,
                             uint8_t AAlignVert, bool ACouperSiDepasse, const QString& ATexteCoupure) {
  const QString texte = ACouperSiDepasse ? CouperTexte(ACanvas, ARect.Width(), ATexte, ATexteCoupure) : ATexte;
  const QSize taille = ACanvas.TextExtent(texte);
  int32_t x = 0, y = 0;
  // Turned text swaps the roles of its two measures. In a rectangle from 0 to 200, a text 80 long
  // gets y = 80 at the top, 200 at the bottom and 140 in the centre, where it covers 60 to 140.
  if (ACanvas.Font.Orientation == 900) {
    // The origin is the bottom-left corner of the box the text covers: its height across, its length upwards.
    // Every alignment places that box, so a top-aligned text starts inside its rectangle, not above it.
    y = AAlignVert == 0 ? ARect.Top + taille.width()
        : AAlignVert == 1 ? ARect.Bottom
                          : (ARect.Top + ARect.Bottom + taille.width()) / 2;
    x = AAlignHoriz == 0 ? ARect.Left
        : AAlignHoriz == 1 ? ARect.Right - taille.height()
                           : (ARect.Left + ARect.Right - taille.height()) / 2;
  } else {
    y = AAlignVert == 0 ? ARect.Top
        : AAlignVert == 1 ? ARect.Bottom - taille.height()
                          : (ARect.Top + ARect.Bottom - taille.height()) / 2;
    x = AAlignHoriz == 0 ? ARect.Left
        : AAlignHoriz == 1 ? ARect.Right - taille.width()
                           : (ARect.Left + ARect.Right - taille.width()) / 2;
  }
  const TBrushStyle style = ACanvas.Brush.Style;
  ACanvas.Brush.Style = TBrushStyle::bsClear;
  ACanvas.TextOut(x, y, texte);
  ACanvas.Brush.Style = style;
}

// The result is a height in pixels, not a size in points; 0 stands for an empty rectangle. The
// canvas's font serves for measuring and is put back at the end.
int32_t TDessinImp::CalculerTaillePolice(ICanvas& ACanvas, const TRect& ARect, const QString& ATexte) {
  if (ARect.Top >= ARect.Bottom || ARect.Left >= ARect.Right) return 0;
  const int32_t sauvee = ACanvas.Font.Height;
  if (ARect.Height() < std::abs(ACanvas.Font.Height)) ACanvas.Font.Height = -ARect.Height();
  const int32_t w = ACanvas.TextWidth(ATexte), a = ARect.Width();
  int32_t resultat = std::abs(ACanvas.Font.Height);
  if (w > a) {
    // Widths are taken to follow the height: a font of 20 whose text is 200 wide in 150 drops to
    // 15. Glyph widths do not scale exactly, so the text is measured again and one more pixel
    // taken off if needed.
    ACanvas.Font.Height =
        -std::max(1, static_cast<int32_t>(std::floor(static_cast<double>(a) / w * std::abs(ACanvas.Font.Height))));
    resultat = std::abs(ACanvas.Font.Height);
    if (ACanvas.TextWidth(ATexte) > a) resultat = std::max(1, resultat - 1);
  }
  ACanvas.Font.Height = sauvee;
  return resultat;
}

void TDessinImp::EcrireTexteAjuste(ICanvas& ACanvas, const TRect& ARect, const QString& ATexte, int32_t ATailleMin,
                                   uint8_t AAlignHoriz, uint8_t AAlignVert, bool ACouperSiDepasse,
                                   const QString& ATexteCoupure) {
  const int32_t sauvee = ACanvas.Font.Height;
  // A minimum of 0 or less keeps the current font. Otherwise the minimum wins over a smaller
  // fitted height, and a text then too wide is cut only if ACouperSiDepasse asks for it.
  if (ATailleMin > 0) ACanvas.Font.Height = -std::max(ATailleMin, CalculerTaillePolice(ACanvas, ARect, ATexte));
  EcrireTexte(ACanvas, ARect, ATexte, AAlignHoriz, AAlignVert, ACouperSiDepasse, ATexteCoupure);
  ACanvas.Font.Height = sauvee;
}

void TDessinImp::EcrireTextesDroiteEtGaucheAjustes(ICanvas& ACanvas, const TRect& ARect, const QString& ATexteDroite,
                                                   const QString& ATexteGauche, int32_t ATailleMin,
                                                   uint8_t AAlignVert) {
  if (ARect.Width() <= 0) return;
  // Both texts and a space between them must fit: 300 + 190 + 10 over a width of 400 give 1.25,
  // and a font of 20 drops to 16, unless ATailleMin is larger.
  const double ratio = static_cast<double>(ACanvas.TextWidth(ATexteGauche) + ACanvas.TextWidth(ATexteDroite) +
                                           ACanvas.TextWidth(QStringLiteral(" "))) /
                       ARect.Width();
  if (ratio > 0.999)
    ACanvas.Font.Height = -std::max(std::abs(ATailleMin),
                                    static_cast<int32_t>(std::floor(std::abs(ACanvas.Font.Height) / ratio)));
  if (!ATexteGauche.isEmpty()) {
    TRect gauche = ARect;
    // The right-hand text has priority: the left one gets what remains, is cut there, and is left
    // out when nothing remains.
    gauche.Right = ARect.Right - ACanvas.TextWidth(ATexteDroite) - ACanvas.TextWidth(QStringLiteral(" "));
    if (gauche.Right > gauche.Left) EcrireTexte(ACanvas, gauche, ATexteGauche, 0, AAlignVert, true, QStringLiteral("."));
  }
  if (!ATexteDroite.isEmpty()) EcrireTexte(ACanvas, ARect, ATexteDroite, 1, AAlignVert, true, QStringLiteral("."));
}

// Pieces are taken off the end of r at its last separator and put in front of s until r fits; r is
// then a line and s becomes the next r. With room for five characters, AA BB CC DD loses DD, then
// CC, gives the line AA BB, and goes on with CC DD. Lines are appended, so what the list already
// holds stays.
bool TDessinImp::DecomposerTexte(ICanvas& ACanvas, const QString& AChaineADecouper, int32_t ALargeurMax,
                                 const QString& ASeparateur, QStringList* ATableauChaine,
                                 bool ACouperChaineSansSeparateur) {
  if (ATableauChaine == nullptr) return false;
  const auto tient = [&](const QString& t) { return ACanvas.TextWidth(t) <= ALargeurMax; };
  const auto dernierSeparateur = [&](const QString& t) -> qsizetype {  // 1-based, 0 when none
    for (qsizetype i = t.size(); i >= 1; --i)
      if (ASeparateur.contains(t.at(i - 1))) return i;
    return 0;
  };
  QString r = AChaineADecouper.trimmed();
  if (r.isEmpty()) {
    ATableauChaine->append(QString());
    return true;
  }
  QString s;
  bool resultat = true;
  while (!r.isEmpty()) {
    if (tient(r)) {
      ATableauChaine->append(r);
      break;
    }
    qsizetype p = dernierSeparateur(r);
    // A separator at the very end would leave nothing to carry over, so the one before it is
    // looked for.
    if (p == r.size() && r.size() > 1) p = dernierSeparateur(r.left(r.size() - 1));
    QString f = p == 0 ? r.trimmed() : r.mid(p).trimmed();
    if (f.isEmpty()) {
      // Nothing to carry over: the rest is kept as it is rather than lost.
      ATableauChaine->append(r);
      if (!s.isEmpty()) ATableauChaine->append(s);
      resultat = false;
      break;
    }
    QString d = r.left(p).trimmed();
    bool coupe = false;
    bool force = false;  // one character wider than the line: it takes a line of its own
    // The last piece alone is wider than the line, so separators are of no more help. The whole of
    // r is shortened instead, by words while it has blanks, then by characters: ABCDEFG with room
    // for three leaves ABC in d and DEFG in f.
    if (!tient(f) && tient(d)) {
      d = r;
      f.clear();
      while (!tient(d) && !d.isEmpty()) {
        const qsizetype blanc = d.lastIndexOf(u' ');
        if (blanc > 0) {
          f = (d.mid(blanc + 1) + u' ' + f).trimmed();
          d.truncate(blanc);
        } else {
          const qsizetype n = d.size() >= 2 && d.at(d.size() - 1).isLowSurrogate() ? 2 : 1;
          if (n == d.size()) break;  // a single character wider than the line stays on its own line
          f = d.right(n) + f;
          d.chop(n);
          coupe = true;
        }
        d = d.trimmed();
      }
      force = !tient(d);
      resultat = false;
    }
    // When cutting inside a word is not allowed, the cut-off rest is dropped instead of being
    // carried to the next line.
    if (!f.isEmpty() && !(coupe && !ACouperChaineSansSeparateur)) s = s.isEmpty() ? f : f + u' ' + s;
    r = d;
    if (r.isEmpty()) {
      r = s;
      s.clear();
      continue;
    }
    // force lets a character wider than the line through; without it the loop would come back to
    // the same r for ever.
    if (!tient(r) && !force) continue;
    // The extra character makes the line too wide again, ABCD in the case above, so that
    // EcrireTexte can cut it and show the cut mark in place of the dropped rest.
    if (coupe && !ACouperChaineSansSeparateur && !f.isEmpty())
      ATableauChaine->append(r + f.at(0));
    else
      ATableauChaine->append(r);
    r = s;
    s.clear();
    resultat = true;
  }
  return resultat;
}

bool TDessinImp::DecomposerTexteAvecRetourChariot(ICanvas& ACanvas, const QString& AChaineADecouper,
                                                  int32_t ALargeurMax, const QString& ASeparateur,
                                                  QStringList* ATableauChaine, bool ACouperChaineSansSeparateur) {
  bool resultat = true;
  // DecomposerTexte stands before the && so that it still runs, and adds its lines, after a
  // paragraph has given false.
  for (const QString& paragraphe : AChaineADecouper.trimmed().split(QStringLiteral("\r\n")))
    resultat = DecomposerTexte(ACanvas, paragraphe, ALargeurMax, ASeparateur, ATableauChaine,
                               ACouperChaineSansSeparateur) &&
               resultat;
  return resultat;
}

bool TDessinImp::EcrireTexteMultiligne(ICanvas& ACanvas, const TRect& ARect, const QString& ATexte,
                                       uint8_t AAlignHoriz, uint8_t AAlignVert, int32_t AMargeVertical,
                                       const QString& ASeparateur, const QString& ATexteCoupure,
                                       bool ACouperChaineSansSeparateur) {
  const int32_t h = std::abs(ACanvas.Font.Height) + AMargeVertical;
  if (h <= 0) return false;
  const int32_t n = ARect.Height() / h;
  if (n <= 0 || ATexte.trimmed().isEmpty()) return false;
  QStringList lignes;
  if (DecomposerTexteAvecRetourChariot(ACanvas, ATexte, ARect.Width(), ASeparateur, &lignes,
                                       ACouperChaineSansSeparateur)) {
    // The first line without room is joined to the last visible one; once too wide, that line is
    // cut with the mark and shows that text is missing.
    if (lignes.size() > n) lignes[n - 1] += ASeparateur + lignes[n];
    const int32_t count = std::min<int32_t>(static_cast<int32_t>(lignes.size()), n);
    TRect zone = ARect;
    uint8_t alignement = AAlignVert;
    // The lines are centred as one block, then laid out from its top: in a height of 100, two
    // lines of 25 take 25 to 75.
    if (alignement == 2) {
      const int32_t m = zone.Height() / 2;
      zone.Top = ARect.Top + m - (h * count) / 2;
      zone.Bottom = ARect.Bottom - m + (h * count) / 2;
      alignement = 0;
    }
    for (int32_t i = 0; i < count; ++i) {
      TRect ligne = zone;
      if (alignement == 1) {
        ligne.Top = std::max(zone.Top, zone.Bottom - (count - i) * h);
        ligne.Bottom = zone.Bottom - h * (count - i - 1);
      } else {
        ligne.Top = zone.Top + h * i;
        ligne.Bottom = std::min(zone.Top + h * (i + 1), zone.Bottom);
      }
      EcrireTexte(ACanvas, ligne, lignes[i], AAlignHoriz, 2, true, ATexteCoupure);
    }
    return true;
  }
  // The split gave false, so the text is drawn as one cut line, in a band at the top or bottom, or
  // centred in the whole rectangle.
  TRect zone = ARect;
  if (AAlignVert == 0)
    zone.Bottom = std::min(zone.Bottom, zone.Top + h);
  else if (AAlignVert == 1)
    zone.Top = std::max(zone.Top, zone.Bottom - h);
  EcrireTexte(ACanvas, zone, ATexte, AAlignHoriz, 2, true, ATexteCoupure);
  return false;
}

void TDessinImp::FixerPolice(TPoliceCanevas& APolice, const QString& ANomPolice, TypePica AHauteur) {
  if (gConvertisseurCourant == nullptr) throw EImpressionResolution(ImpressionDessin_RS_AucunConvertisseur.Texte());
  APolice.Name = ANomPolice;
  // The height is stored negative, as elsewhere here: 10 at 600 pixels per inch give 83.3, and so
  // -83.
  APolice.Height = -gConvertisseurCourant->PicasEnPixelsY(AHauteur);
}

TRect TDessinImp::ReduireRect(const TRect& ARect, double AT) {
  // AT is the share kept: 0.8 of a 100 × 50 rectangle takes 10 off the left and right and 5 off
  // the top and bottom. A negative AT would turn the rectangle inside out; the limits below give
  // it empty sides instead.
  const int32_t dy = ArrondiImpression(ARect.Height() * (1 - AT) / 2);
  const int32_t dx = ArrondiImpression(ARect.Width() * (1 - AT) / 2);
  TRect r{ARect.Left + dx, ARect.Top + dy, ARect.Right - dx, ARect.Bottom - dy};
  r.Right = std::max(r.Right, r.Left);
  r.Bottom = std::max(r.Bottom, r.Top);
  return r;
}

void TDessinImp::DessinerImageSurCanvas(ICanvas& ACanvas, const TRect& ARect, const QImage& AImage,
                                        bool ANiveauDeGris, TColor AColorFondImage) {
  if (AImage.isNull()) return;
  const TColor fond = AColorFondImage == clNone ? ACanvas.Brush.Color : AColorFondImage;
  QImage travail(AImage.size(), QImage::Format_RGB32);
  // RGB32 has no transparency, so the see-through parts of the picture are settled here against
  // the background, which is the brush's colour when none is given.
  travail.fill(TColorVersQColor(fond));
  {
    QPainter peintre(&travail);
    peintre.drawImage(0, 0, AImage);
  }
  if (ANiveauDeGris) {
    for (int y = 0; y < travail.height(); ++y) {
      auto* ligne = reinterpret_cast<QRgb*>(travail.scanLine(y));
      for (int x = 0; x < travail.width(); ++x) {
        // The weights add up to 1, so white stays 255 and black 0; pure green gives 150.
        const int g = ArrondiImpression(0.3 * qRed(ligne[x]) + 0.59 * qGreen(ligne[x]) + 0.11 * qBlue(ligne[x]));
        ligne[x] = qRgb(g, g, g);
      }
    }
  }
  ACanvas.StretchDraw(ARect, travail);
}

void TDessinImp::DessinerImageSurCanvas(ICanvas& ACanvas, const TRect& ARect, const TQzPngImage* AImage,
                                        bool ANiveauDeGris, TColor AColorFondImage) {
  if (AImage == nullptr || AImage->Empty()) return;
  DessinerImageSurCanvas(ACanvas, ARect, AImage->Image(), ANiveauDeGris, AColorFondImage);
}
