// The painting procedures of the grid's plain cells: sizes, colours by state, the common text routine with its
// search highlighting, text, fixed, shaded and deactivated cells, check pictures, pictures, glyphs and shapes.

#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/DessinCanevas.h"
#include "Dessin/DessinGP.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/GestionCacheImages.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/HtmlUtils.h"
#include "Dessin/ImagePng.h"
#include "Dessin/TexteCanevas.h"
#include "Listes/CanvasExportCSV.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Plateforme/Rognage.h"
#include "Texte/Chaine.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QLocale>
#include <cmath>

namespace {

// These three are compared exactly in CouleurTexteCellule, which swaps them for the theme's own
// shades when the theme is dark. A colour one unit away is not recognised.
constexpr TColor cCouleurRougeCellule = CouleurRGB(0xFF0000);
constexpr TColor cCouleurVerteCellule = CouleurRGB(0x008000);
constexpr TColor cCouleurBleueCellule = CouleurRGB(0x0000FF);
constexpr TColor cCouleurSurlignageRecherche = CouleurRGB(0xADD8E6);
constexpr TColor cCouleurSelectionInactive = CouleurRGB(0x6B6E77);
constexpr TColor cCouleurDetourageClair = CouleurRGB(0xD9DBDC);

uint8_t CodeH(TAlignment A) { return static_cast<uint8_t>(A); }
uint8_t CodeV(TVerticalAlignment A) { return static_cast<uint8_t>(A); }

// The cell text folded for the search (upper case in the user's locale, accents stripped), with, for each
// character of the folded text, the index of the character of the cell text it comes from.
struct TTexteRechercheCellule {
  QString Texte;
  std::vector<qsizetype> Origine;
};

// Folds one character at a time because upper case can change the length: in "Straße" the "ß" at
// index 4 becomes "SS", and both letters record 4 as their origin. Folding the whole text in one
// go would lose this link.
TTexteRechercheCellule ReplierTexteCellule(const QString& ATexte) {
  static const QLocale locale;
  TTexteRechercheCellule r;
  r.Texte.reserve(ATexte.size());
  for (qsizetype i = 0; i < ATexte.size();) {
    // A surrogate pair is folded as one character; a high surrogate at the very end of the text
    // counts alone.
    const qsizetype longueur = ATexte[i].isHighSurrogate() && i + 1 < ATexte.size() ? 2 : 1;
    const QString plie = SupprimerAccents(locale.toUpper(ATexte.mid(i, longueur)));
    r.Texte += plie;
    // Keeps Origine exactly as long as Texte. A character that folds to nothing adds no entry.
    r.Origine.insert(r.Origine.end(), static_cast<size_t>(plie.size()), i);
    i += longueur;
  }
  return r;
}

// The occurrences of the words in the text, as ranges [start, end) of indexes of the text; occurrences of one
// word do not overlap.
std::vector<std::pair<qsizetype, qsizetype>> OccurrencesMotsCellule(const QString& ATexte, const QStringList& AMots) {
  std::vector<std::pair<qsizetype, qsizetype>> occurrences;
  const TTexteRechercheCellule texte = ReplierTexteCellule(ATexte);
  for (const QString& mot : AMots) {
    // The word goes through the same folding as the text, so "ete" finds "Été": positions 0 to 2
    // come from indexes 0 to 2, which gives the range [0, 3).
    const QString motReplie = ReplierTexteCellule(mot).Texte;
    // An empty word is found at every position without moving forward, so the loop below would not
    // end.
    if (motReplie.isEmpty()) continue;
    for (qsizetype p = texte.Texte.indexOf(motReplie); p >= 0;
         p = texte.Texte.indexOf(motReplie, p + motReplie.size())) {
      const qsizetype fin = p + motReplie.size() - 1;
      const qsizetype debut = texte.Origine[static_cast<size_t>(p)];
      const qsizetype finOrigine = texte.Origine[static_cast<size_t>(fin)];
      // The range stops after the whole source character of the last folded letter, two units for
      // a surrogate pair, so that no pair is cut in half.
      const qsizetype longueur = ATexte[finOrigine].isHighSurrogate() ? 2 : 1;
      occurrences.emplace_back(debut, finOrigine + longueur);
    }
  }
  return occurrences;
}

// Ranges from different words may overlap or repeat and come in no order between words, so they
// are gone through one by one.
bool DansOccurrenceCellule(const std::vector<std::pair<qsizetype, qsizetype>>& AOccurrences, qsizetype AIndex) {
  for (const auto& [debut, fin] : AOccurrences)
    if (AIndex >= debut && AIndex < fin) return true;
  return false;
}

// The resource name of a picture under :/images/, whatever the case of ANom; empty when there is none.
QString NomImageSansCasse(const QString& ANom) {
  // The list is read once for the life of the program; the name returned is the one stored, since
  // resource paths are sensitive to case.
  static const QStringList noms = QDir(QStringLiteral(":/images")).entryList(QDir::Files);
  for (const QString& nom : noms) {
    const QString base = nom.endsWith(u".png", Qt::CaseInsensitive) ? nom.chopped(4) : nom;
    if (base.compare(ANom, Qt::CaseInsensitive) == 0) return base;
  }
  return {};
}

// The shapes whose width follows their text; the others are kept within a square.
bool FormeEtiree(TypeCharShape AForme) {
  return AForme == TypeCharShape::csRect || AForme == TypeCharShape::csRoundRect;
}

}  // namespace

// ---- Sizes, canvas, hints

int32_t TTalmeoListe::EchelleGrille(int32_t AValeur) const {
  // Applies the screen scale, then the zoom, and rounds to the nearest, halves to the even number
  // in the default rounding mode: a scaled 5 at zoom 0.5 gives 2.5, so 2.
  return static_cast<int32_t>(std::nearbyint(ScaleDPI(AValeur) * FFacteurZoom));
}

int32_t TTalmeoListe::EchelleZoom(int32_t AValeur) const {
  // Zoom alone, without the screen scale: passing an unscaled size here would lose that scale.
  return static_cast<int32_t>(std::nearbyint(AValeur * FFacteurZoom));
}

TListOrqDrawState TTalmeoListe::AjouterAlternance(int32_t ARow, TListOrqDrawState AEtats) const {
  // Parity counts from the first data row: with one fixed row, row 1 gets gdAlternate1 and row 2
  // gdAlternate2. Adding a title row does not shift the bands.
  AEtats.Inclure((ARow - FFixedRows) % 2 == 0 ? TOrqDrawState::gdAlternate1 : TOrqDrawState::gdAlternate2);
  return AEtats;
}

ICanvas* TTalmeoListe::GetCanvasDessin() const {
  // An open capture comes before printing, and printing before the screen's bitmap. This order is
  // what lets the same painting procedures serve for measuring and export.
  if (FCanvasCapture) return FCanvasCapture;
  if (FCanvasImpression) return FCanvasImpression;
  return FCanvasBitmap;
}

void TTalmeoListe::AjouterZoneHint(const QString& ATexte, const TRect& ARect, bool APicto) {
  // A canvas without a handle has nothing to hover over, so zones are kept only for real drawing,
  // and only when there is a text to show.
  if (CanvasSansHandle() || ATexte.isEmpty()) return;
  FZonesHint.push_back(TypeDrawHint{APicto, ATexte, ARect});
}

void TTalmeoListe::AjouterZoneHintPicto(const TypeInfoChar& AInfoChar, const TRect& ARect) {
  if (AInfoChar.Initialized()) AjouterZoneHint(AInfoChar.HintVornFont, ARect, true);
}

void TTalmeoListe::AjouterZoneHintForme(const TShapeInfos& AShape, const TRect& ARect) {
  if (AShape.Initialized()) AjouterZoneHint(AShape.FHint, ARect, true);
}

// True means that the text was recorded and that the caller must stop there, without drawing. ARes
// holds the whole rectangle unless the text could be measured, so it is usable in both cases.
bool TTalmeoListe::EcrireTexteCapture(const TRect& ARect, TRect& ARes, int32_t ADecalage, const QString& ATexte,
                                      TFontStyles AStylePolice, TColor ACouleurPolice, TColor ACouleurFond) {
  ARes = ARect;
  if (!FCanvasCapture) return false;
  FCanvasCapture->Font.Style = AStylePolice;
  FCanvasCapture->Font.Color = ACouleurPolice;
  FCanvasCapture->Brush.Color = ACouleurFond;
  FCanvasCapture->AjouterTexte(ARect.Left + ADecalage, ARect.Top, ATexte);
  // A plain text capture keeps the words alone: the extent, a text shaping per cell, is for the modes that read it.
  if (FCanvasCapture->ModeExport() == TModeExport::meCSV) return true;
  // The text is recorded as given but measured without its outer blanks. A blank text has an
  // invalid size, whose width is negative, and ARes then keeps the whole cell.
  const QString texte = Trim(ATexte);
  const QSize taille = texte.isEmpty() ? QSize() : FCanvasCapture->MesurerTexte(texte);
  if (taille.width() > 0)
    ARes = TRect{ARect.Left + ADecalage, ARect.Top, ARect.Left + ADecalage + taille.width(),
                 ARect.Top + taille.height()};
  return true;
}

// ---- Colours and fonts

TColor TTalmeoListe::CouleurSelection() const {
  // The active colour needs the focus in the grid, in one of its descendants or in the panel. No
  // widget has the focus when the application is inactive, and the selection then turns to the
  // inactive colour unless a framed cell is active.
  const QWidget* focus = QApplication::focusWidget();
  // A framed cell is being edited: the selection keeps the focus colour while the editor has the focus.
  const bool actif = FCadreActif ||
                     (focus && (focus == this || isAncestorOf(focus) || focus == dynamic_cast<QWidget*>(FListe)));
  return actif ? CouleurFocus() : cCouleurSelectionInactive;
}

TColor TTalmeoListe::CouleurFondCellule(TListOrqDrawState AEtats) const {
  // Selection is tested first and hides the colour of the other states.
  if (AEtats.Contient(TOrqDrawState::gdSelected)) return CouleurSelection();
  // The set is copied raw from one type to the other, so the states they share must keep the same
  // positions in both enumerations.
  TGridDrawState etats;
  *etats.Octets() = *AEtats.Octets();
  return CouleurSelonEtat(etats, FCouleursEtats);
}

TColor TTalmeoListe::CouleurTexteCellule(TListOrqDrawState AEtats, TColor ACouleur) const {
  const bool selectionne = AEtats.Contient(TOrqDrawState::gdSelected);
  // In a light theme a selected cell takes the highlight text colour whatever was asked, and
  // clNone stands for the default text colour.
  if (!EstThemeSombre()) {
    if (selectionne) return clHighlightText;
    return ACouleur == clNone ? CouleurTexte(true) : ACouleur;
  }
  // In a dark theme black and the default colours would not show on the background: they are
  // replaced. The pure red, green and blue take the theme's shades, and other colours stay as
  // given, even in a selected cell.
  if (ACouleur == clBlack || ACouleur == clNone || ACouleur == clWindowText)
    return selectionne ? clHighlightText : CouleurTexte(true);
  if (ACouleur == cCouleurRougeCellule) return CouleurRouge(true);
  if (ACouleur == cCouleurVerteCellule) return CouleurVerte(true);
  if (ACouleur == cCouleurBleueCellule) return CouleurBleue(true);
  return ACouleur;
}

void TTalmeoListe::AppliquerPoliceCellule(ICanvas& ACanvas) const {
  InitialiserPolice(&ACanvas.Font, {}, TaillePoliceCellule(), CouleurTexte(true));
  ACanvas.Font.PixelsPerInch = FPPI;
}

// ---- The common text routine

TRect TTalmeoListe::DessinerTexteCellule(const TRect& ARect, const QString& ATexte, TListOrqDrawState AEtats,
                                         int32_t ADecalage, TAlignment AHAlign, TVerticalAlignment AVAlign,
                                         TFontStyles AStylePolice, uint8_t AOptions) {
  ICanvas& canvas = CanvasCourantOuMesure();
  // The style is set before the test on blank text, so the canvas carries it even when nothing is
  // drawn and an empty rectangle is returned.
  canvas.Font.Style = AStylePolice;
  if (Trim(ATexte).isEmpty()) return TRect{};
  const bool surlignage = !FMotsRecherche.isEmpty() && !EnImpression();

  // At least 1, because this height is used as a divisor below.
  const int32_t h = std::max(1, canvas.TextHeight(QStringLiteral("0")));
  const int32_t v = MargeCellule() / 2;
  TRect r = ARect;
  // The vertical margin is taken only if a line still fits. With a line of 16 and v at 2, a cell
  // of 20 is reduced to 16, while a cell of 18 keeps its height and its text is centred instead.
  if (r.Height() >= h + 2 * v) {
    r.Top += v;
    r.Bottom -= v;
  } else {
    AVAlign = TVerticalAlignment::taVerticalCenter;
  }
  // ADecalage is an indent only for text aligned to the left. For the other alignments its exact
  // value does not matter, except -1, which removes both side margins.
  if (AHAlign == TAlignment::taLeftJustify) {
    r.Left += std::max(0, ADecalage);
    r.Right -= MargeCellule();
  } else if (ADecalage != -1) {
    r.Left += MargeCellule();
    r.Right -= MargeCellule();
  }

  // Wrapping is allowed only if two full lines fit; a lower cell is treated as a single line.
  const bool multiLigne = r.Height() >= 2 * h;
  // One line high: the text is one line whatever it holds, nothing to measure.
  int32_t hauteurTexte = h;
  if (multiLigne) {
    // Measured on a copy, because DT_CALCRECT changes the rectangle it receives.
    TRect mesure = r;
    hauteurTexte = canvas.DrawText(ATexte, mesure, DT_WORDBREAK | DT_NOPREFIX | DT_WORD_ELLIPSIS | DT_CALCRECT);
    // A text too tall is cut to whole lines: 50 pixels with lines of 16 leave 48, so three lines
    // and no sliced fourth one.
    if (hauteurTexte > r.Height()) hauteurTexte = r.Height() - r.Height() % h;
  }

  int32_t y = r.Top;
  if (AVAlign == TVerticalAlignment::taAlignBottom)
    y = r.Bottom - hauteurTexte;
  else if (AVAlign == TVerticalAlignment::taVerticalCenter)
    y = r.Top + (r.Height() - hauteurTexte) / 2;
  const TRect dessin{r.Left, y, r.Right, r.Bottom};

  uint8_t options = AOptions;
  if (!multiLigne) options |= OptionTexteUneLigne;
  if (multiLigne && surlignage && !OccurrencesMotsCellule(ATexte, FMotsRecherche).empty()) {
    // A cell high enough for several lines may still hold a text that needs one. The height
    // obtained at this width decides between the HTML engine and the single line marking below.
    const TRect uneLigne = DessinerTexteSimple(canvas, 0, 0, r.Width(), ATexte, 0, AStylePolice, 0);
    if (uneLigne.Height() > h) {
      // Several lines with a match: the HTML engine marks the words, with the text's alignment.
      const QString style = AHAlign == TAlignment::taRightJustify ? QStringLiteral("text-align: right;")
                            : AHAlign == TAlignment::taCenter     ? QStringLiteral("text-align: center;")
                                                                  : QString();
      const QString html = QStringLiteral("<div style=\"%1\">%2</div>").arg(style, TexteLignesVersHtml(ATexte));
      THtmlDocument* document = DefinirHtmlPartage(html);
      document->SetLineSpacing(TypeLineSpacing::lsMemo);
      return PeindreHtmlCellule(dessin, document, AEtats, nullptr, 2,
                                canvas.Brush.Style == TBrushStyle::bsClear);
    }
    // The text with a match fits on one line: the options are replaced, not added to, whatever the
    // caller passed.
    options = OptionTexteUneLigne | OptionTexteSansEllipse;
  }
  if (surlignage) {
    // Stays false when no word matches; nothing has been drawn in that case and the ordinary text
    // drawing follows.
    bool traite = false;
    const TRect resultat =
        SurlignerMotsRecherche(dessin, y, h, ATexte, AEtats, AHAlign, AStylePolice, options, traite);
    if (traite) return resultat;
  }
  // A wrapped text is given the height of its whole lines; a single line gets all the room below
  // its top.
  return DessinerTexteXY(canvas, dessin.Left, y, dessin.Width(), multiLigne ? hauteurTexte : dessin.Bottom - y,
                         ATexte, CodeH(AHAlign), AStylePolice, options, clNone);
}

// Marks the matches of a single line in two passes: first the backgrounds character by character,
// then the whole text over them. Without a match it leaves the canvas as it was and says so
// through ATraite.
TRect TTalmeoListe::SurlignerMotsRecherche(const TRect& ARect, int32_t AY, int32_t AHauteurLigne,
                                           const QString& ATexte, TListOrqDrawState AEtats, TAlignment AHAlign,
                                           TFontStyles, uint8_t, bool& ATraite) {
  ICanvas& canvas = CanvasCourantOuMesure();
  const auto occurrences = OccurrencesMotsCellule(ATexte, FMotsRecherche);
  ATraite = !occurrences.empty();
  if (!ATraite) return TRect{};
  const QFontMetrics& metriques = canvas.Metriques();
  const int32_t largeur = canvas.TextWidth(ATexte);
  int32_t x = ARect.Left;
  // The alignment is worked out here because the marks need the exact start of the text. A text
  // wider than the cell can start left of it when centred or aligned to the right.
  if (AHAlign == TAlignment::taRightJustify)
    x = ARect.Right - largeur;
  else if (AHAlign == TAlignment::taCenter)
    x = ARect.Left + (ARect.Width() - largeur) / 2;
  const bool brosseClaire = canvas.Brush.Style == TBrushStyle::bsClear;
  // Over a solid brush, the brush's colour is the background to repeat between matches; over a
  // clear one, the cell's colour by state is used to leave the brush in a known colour at the end.
  const TColor fond = brosseClaire ? CouleurFondCellule(AEtats) : canvas.Brush.Color;
  // Over a clear brush the cell is already filled: only the matched characters are.
  canvas.Brush.Style = TBrushStyle::bsSolid;
  for (qsizetype i = 0; i < ATexte.size();) {
    const qsizetype longueur = ATexte[i].isHighSurrogate() && i + 1 < ATexte.size() ? 2 : 1;
    // Each edge is measured from the start of the text instead of adding up character widths, so
    // that kerning and rounding do not move the marks away from the letters drawn in one go.
    const int32_t gauche = x + metriques.horizontalAdvance(ATexte.left(i));
    const int32_t droite = x + metriques.horizontalAdvance(ATexte.left(i + longueur));
    const bool trouve = DansOccurrenceCellule(occurrences, i);
    if (trouve || !brosseClaire) {
      canvas.Brush.Color = trouve ? cCouleurSurlignageRecherche : fond;
      // Each background is limited to the cell's sides, since the text may begin or end outside
      // them.
      canvas.FillRect(TRect{std::max(gauche, ARect.Left), AY, std::min(droite, ARect.Right), AY + AHauteurLigne});
    }
    // What follows lies beyond the right edge, so the remaining characters need no measuring.
    if (droite >= ARect.Right) break;
    i += longueur;
  }
  // The text goes over a clear brush, otherwise its own background would wipe out the marks just
  // painted.
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.TextRect(TRect{ARect.Left, AY, ARect.Right, AY + AHauteurLigne}, x, AY, ATexte);
  if (!brosseClaire) canvas.Brush.Style = TBrushStyle::bsSolid;
  // The mark's colour must not stay in the brush for the next drawing.
  canvas.Brush.Color = fond;
  // Only the part of the line inside the cell is reported: a text of 120 starting at the left of a
  // cell of 100 gives a width of 100.
  return TRect{std::max(x, ARect.Left), AY, std::min(x + largeur, ARect.Right), AY + AHauteurLigne};
}

// ---- Plain cells

TRect TTalmeoListe::FillStdCell(const TRect& ARect, TListOrqDrawState AEtats) {
  const TTracePeintureListe trace(*this, "FillStdCell");
  ICanvas& canvas = CanvasCourantOuMesure();
  // Only the style is put back. The brush keeps the cell's colour, and DessinerImageEtTexte, which
  // calls this before its picture, then sets the style alone.
  const TBrushStyle style = canvas.Brush.Style;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = CouleurFondCellule(AEtats);
  canvas.FillRect(ARect);
  canvas.Brush.Style = style;
  return ARect;
}

// Fixed cells go to DrawFixedCell, which does not receive AMarge. For the others, a capture
// records the text and ends the work; otherwise the background, unless the brush is clear, is
// filled before the text.
TRect TTalmeoListe::DrawStdCell(const TRect& ARect, const QString& ATexte, TListOrqDrawState AEtats,
                                TAlignment AHAlign, TFontStyles AStylePolice, TColor ACouleurPolice,
                                TBrushStyle AStyleBrosse, TVerticalAlignment AVAlign, int32_t AMarge) {
  const TTracePeintureListe trace(*this, "DrawStdCell");
  if (AEtats.Contient(TOrqDrawState::gdFixed))
    return DrawFixedCell(ARect, ATexte, AEtats, AHAlign, AStylePolice, ACouleurPolice, AStyleBrosse, AVAlign);
  // -1 asks for the usual margin; any other value is a size to scale, so 0 really means no indent.
  const int32_t decalage = AMarge == -1 ? MargeCellule() : EchelleGrille(AMarge);
  TRect resultat;
  // Selection is taken out of the recorded background: an export must not depend on which cell is
  // selected at that moment.
  if (EcrireTexteCapture(ARect, resultat, decalage, ATexte, AStylePolice, ACouleurPolice,
                         CouleurFondCellule(AEtats - TListOrqDrawState{TOrqDrawState::gdSelected})))
    return resultat;
  ICanvas& canvas = CanvasCourantOuMesure();
  // With a clear brush the background is taken as already painted and is left as it is.
  if (AStyleBrosse == TBrushStyle::bsClear) {
    canvas.Brush.Style = TBrushStyle::bsClear;
  } else {
    canvas.Brush.Style = AStyleBrosse;
    canvas.Brush.Color = CouleurFondCellule(AEtats);
    canvas.FillRect(ARect);
  }
  canvas.Font.Color = CouleurTexteCellule(AEtats, ACouleurPolice);
  return DessinerTexteCellule(ARect, ATexte, AEtats, decalage, AHAlign, AVAlign, AStylePolice,
                              OptionTexteSansEllipse);
}

// Colours a fixed cell as not editable, whether it is or not. If it is editable and the brush is
// not clear, that colour becomes the bands of an input cell instead of the whole background.
TRect TTalmeoListe::DrawFixedCell(const TRect& ARect, const QString& ATexte, TListOrqDrawState AEtats,
                                  TAlignment AHAlign, TFontStyles AStylePolice, TColor ACouleurPolice,
                                  TBrushStyle AStyleBrosse, TVerticalAlignment AVAlign) {
  const TTracePeintureListe trace(*this, "DrawFixedCell");
  const TListOrqDrawState nonEditable = AEtats + TListOrqDrawState{TOrqDrawState::gdNotEditable};
  TRect resultat;
  if (EcrireTexteCapture(ARect, resultat, MargeCellule(), ATexte, AStylePolice, ACouleurPolice,
                         CouleurFondCellule(nonEditable - TListOrqDrawState{TOrqDrawState::gdSelected})))
    return resultat;
  ICanvas& canvas = CanvasCourantOuMesure();
  const bool brosseClaire = AStyleBrosse == TBrushStyle::bsClear;
  if (!brosseClaire) {
    canvas.Brush.Style = AStyleBrosse;
    canvas.Brush.Color = CouleurFondCellule(nonEditable);
  } else {
    canvas.Brush.Style = TBrushStyle::bsClear;
  }
  // The brush has just received the fixed colour, which is passed on from here; setting the brush
  // later would change the colour of the bands.
  if (!AEtats.Contient(TOrqDrawState::gdNotEditable) && !brosseClaire)
    return DessinerCelluleSaisie(ARect, ATexte, AEtats, canvas.Brush.Color, AHAlign, ACouleurPolice, AStylePolice);
  if (!brosseClaire) canvas.FillRect(ARect);
  canvas.Font.Color = CouleurTexteCellule(AEtats, ACouleurPolice);
  return DessinerTexteCellule(ARect, ATexte, AEtats, MargeCellule(), AHAlign, AVAlign, AStylePolice,
                              OptionTexteSansEllipse);
}

TRect TTalmeoListe::DessinerCelluleSaisie(const TRect& ARect, const QString& ATexte, TListOrqDrawState AEtats,
                                          TColor ACouleurLigne, TAlignment AHAlign, TColor ACouleurPolice,
                                          TFontStyles AStylePolice) {
  TRect resultat;
  // DrawFixedCell has already recorded its text before coming here, so this branch serves the
  // calls made directly.
  if (EcrireTexteCapture(ARect, resultat, MargeCellule(), ATexte, AStylePolice, ACouleurPolice, ACouleurLigne))
    return resultat;
  ICanvas& canvas = CanvasCourantOuMesure();
  canvas.Brush.Style = TBrushStyle::bsSolid;
  if (AEtats.Contient(TOrqDrawState::gdSelected)) {
    canvas.Brush.Color = CouleurSelection();
    canvas.FillRect(ARect);
  } else {
    canvas.Brush.Color = CouleurFondSaisie(false);
    canvas.FillRect(ARect);
    // Each band takes at most half the height: in a cell of 6 with a margin of 4 they are 3 each
    // and meet without overlapping.
    const int32_t bande = std::min(MargeCellule(), ARect.Height() / 2);
    canvas.Brush.Color = ACouleurLigne;
    canvas.FillRect(TRect{ARect.Left, ARect.Top, ARect.Right, ARect.Top + bande});
    canvas.FillRect(TRect{ARect.Left, ARect.Bottom - bande, ARect.Right, ARect.Bottom});
  }
  // No text gives a rectangle of no width but of the cell's height, so a caller still has a place
  // to refer to.
  if (ATexte.isEmpty()) return TRect{ARect.Left, ARect.Top, ARect.Left, ARect.Bottom};
  canvas.Font.Color = CouleurTexteCellule(AEtats, ACouleurPolice);
  // Clear, so that the text's background does not cover the input background and its bands.
  canvas.Brush.Style = TBrushStyle::bsClear;
  return DessinerTexteCellule(ARect, ATexte, AEtats, MargeCellule(), AHAlign, TVerticalAlignment::taVerticalCenter,
                              AStylePolice, OptionTexteSansEllipse);
}

TRect TTalmeoListe::DrawShadeCell(const TRect& ARect, const QString& ATexte, TListOrqDrawState AEtats,
                                  TAlignment AHAlign, TFontStyles AStylePolice, int32_t AMarge) {
  const TTracePeintureListe trace(*this, "DrawShadeCell");
  ICanvas& canvas = CanvasCourantOuMesure();
  const int32_t decalage = AMarge == -1 ? MargeCellule() : EchelleGrille(AMarge);
  const bool sombre = EstThemeSombre();
  // Without a handle nothing is filled, and the colours already on the canvas are the ones
  // recorded below.
  if (!CanvasSansHandle()) {
    // The selection shows only when cells can be selected one by one; otherwise a selected cell
    // keeps its shade.
    if (FOptions.Contient(TListOption::goCellSelect) && AEtats.Contient(TOrqDrawState::gdSelected)) {
      FillStdCell(ARect, AEtats);
      canvas.Brush.Color = CouleurFondCellule(AEtats);
      canvas.Font.Color = CouleurTexteCellule(AEtats, clNone);
    } else {
      canvas.Brush.Style = TBrushStyle::bsSolid;
      // The two greys change places between themes, so the text stays close to its background in
      // both.
      canvas.Brush.Color = sombre ? CouleurRGB(0xC5C5C5) : CouleurRGB(0xEDEDED);
      canvas.FillRect(ARect);
      canvas.Font.Color = sombre ? CouleurRGB(0xEDEDED) : CouleurRGB(0xC5C5C5);
    }
  }
  TRect resultat;
  if (EcrireTexteCapture(ARect, resultat, decalage, ATexte, AStylePolice, canvas.Font.Color, canvas.Brush.Color))
    return resultat;
  return DessinerTexteCellule(ARect, ATexte, AEtats, decalage, AHAlign, TVerticalAlignment::taVerticalCenter,
                              AStylePolice, OptionTexteSansEllipse);
}

TypeZonesCellule TTalmeoListe::DrawPicShadeCell(const TRect& ARect, const QImage* AGraphic, TAlignment APicHAlign,
                                                TVerticalAlignment APicVAlign, TListOrqDrawState AEtats,
                                                const QString& ATexte, TAlignment ATxtHAlign,
                                                TFontStyles AStylePolice, int32_t AMarge) {
  const TTracePeintureListe trace(*this, "DrawPicShadeCell");
  if (!AGraphic || AGraphic->isNull()) {
    const TRect rect = DrawShadeCell(ARect, ATexte, AEtats, ATxtHAlign, AStylePolice, AMarge);
    return TypeZonesCellule{rect, {}, false, false};
  }
  // The shade is painted first without text. The call also leaves the shaded text colour in the
  // canvas, which is read at once, before DrawPicCell changes it; the clear brush then keeps the
  // shade under the picture.
  DrawShadeCell(ARect, QString(), AEtats, ATxtHAlign, AStylePolice, AMarge);
  const TColor couleurOmbre = CanvasCourantOuMesure().Font.Color;
  return DrawPicCell(ARect, AGraphic, {}, APicHAlign, APicVAlign, ATexte, ATxtHAlign, AStylePolice, couleurOmbre,
                     TBrushStyle::bsClear);
}

TRect TTalmeoListe::DrawDeactivatedCell(const TRect& ARect) {
  const TTracePeintureListe trace(*this, "DrawDeactivatedCell");
  ICanvas& canvas = CanvasCourantOuMesure();
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = FCouleursEtats[8];
  canvas.FillRect(ARect);
  // The dash is 8 pixels wide, or 9 in a cell of odd width, to stay centred: a width of 20 gives 6
  // to 14 and a width of 21 gives 6 to 15, with 6 pixels free on each side.
  const int32_t x = ARect.Left + ARect.Width() / 2;
  const int32_t y = ARect.Top + ARect.Height() / 2;
  canvas.Brush.Color = CouleurCadre();
  canvas.FillRect(TRect{x - 4, y, EstImpair(ARect.Width()) ? x + 5 : x + 4, y + 1});
  return ARect;
}

// ---- Check pictures

const QImage* TTalmeoListe::ImageCoche(TypeCocheSelec ACoche, bool APetit) {
  QString nom;
  switch (ACoche) {
    // No check has no picture: callers get null, which the drawing procedures accept as an absent
    // picture.
    case TypeCocheSelec::csPasDeCoche: return nullptr;
    case TypeCocheSelec::csCocheVerteAvecCadre: nom = QStringLiteral("CocheVerteAvecCadre"); break;
    case TypeCocheSelec::csCocheGriseAvecCadre: nom = QStringLiteral("CocheGriseAvecCadre"); break;
    case TypeCocheSelec::csCocheVideAvecCadre: nom = QStringLiteral("CocheVideAvecCadre"); break;
    case TypeCocheSelec::csCocheVerteInactiveAvecCadre: nom = QStringLiteral("CocheCocheeInactiveAvecCadre"); break;
    case TypeCocheSelec::csCocheGriseInactiveAvecCadre:
      nom = QStringLiteral("CocheCocheeGriseInactiveAvecCadre");
      break;
    case TypeCocheSelec::csCocheVideInactiveAvecCadre: nom = QStringLiteral("cocheInactiveAvecCadre"); break;
  }
  // The small picture is a resource of its own, found by its suffix; if it does not exist the
  // result is null, without falling back on the large one.
  if (APetit) nom += QStringLiteral("Petit");
  // The resource names found, by check state and size: the lookup ignoring case is done once.
  static QHash<QString, QString> ressources;
  auto trouvee = ressources.constFind(nom);
  // Names that were not found are kept too, as empty strings, so a missing picture is looked up
  // once. The stored name is used at once because a later insertion may move the entries.
  if (trouvee == ressources.constEnd()) trouvee = ressources.insert(nom, NomImageSansCasse(nom));
  const QString& ressource = *trouvee;
  if (ressource.isEmpty()) return nullptr;
  const TQzPngImage* image = ImageDepuisCache(ressource);
  // The image stays in the cache's hands: the caller must not delete it.
  return image && !image->Image().isNull() ? &image->Image() : nullptr;
}

TRect TTalmeoListe::DrawStdCoche(const TRect& ARect, TypeCocheSelec ACoche, bool APetit) {
  const TTracePeintureListe trace(*this, "DrawStdCoche");
  ICanvas& canvas = CanvasCourantOuMesure();
  // When the first column lies outside the frame, a check that starts in it gets the panel's
  // background in place of the cell's. The test is on the left edge alone.
  if (FListe->PremiereColonneHorsCadre() && ARect.Left < GetColWidths(0) && !CanvasSansHandle()) {
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = CouleurFondPanneau();
    canvas.FillRect(ARect);
  }
  // The picture is centred in the height of one picture line at the top, so in a tall row the
  // check stays level with the first line. That reduced rectangle is the one returned.
  const TRect rectImage{ARect.Left, ARect.Top, ARect.Right, ARect.Top + HauteurPictoLigne()};
  DrawPicCell(rectImage, ImageCoche(ACoche, APetit), {}, TAlignment::taCenter, TVerticalAlignment::taVerticalCenter,
              QString(), TAlignment::taLeftJustify, TFontStyles{TFontStyle::fsBold}, clBlack, TBrushStyle::bsClear);
  return rectImage;
}

TRect TTalmeoListe::DrawStdCocheTitle(const TRect& ARect, TypeCocheSelec ACoche) {
  const TTracePeintureListe trace(*this, "DrawStdCocheTitle");
  // Unlike in DrawStdCoche, the whole height is used, with the normal size, and the caller gets
  // its own rectangle back.
  DrawPicCell(ARect, ImageCoche(ACoche, false), {}, TAlignment::taCenter, TVerticalAlignment::taVerticalCenter,
              QString(), TAlignment::taLeftJustify, TFontStyles{TFontStyle::fsBold}, clBlack, TBrushStyle::bsClear);
  return ARect;
}

// ---- Pictures, glyphs and shapes with a text

TypeZonesCellule TTalmeoListe::DrawPicCell(const TRect& ARect, const QImage* AGraphic, TListOrqDrawState AEtats,
                                           TAlignment APicHAlign, TVerticalAlignment APicVAlign,
                                           const QString& ATexte, TAlignment ATxtHAlign, TFontStyles AStylePolice,
                                           TColor ACouleurPolice, TBrushStyle AStyleBrosse) {
  const TTracePeintureListe trace(*this, "DrawPicCell");
  // An empty image is passed as null, so that the common routine treats the cell as plain text and
  // reserves no room for a picture.
  return DessinerImageEtTexte(ARect, AGraphic && !AGraphic->isNull() ? AGraphic : nullptr, nullptr, nullptr, AEtats,
                              APicHAlign, APicVAlign, ATexte, ATxtHAlign, AStylePolice, ACouleurPolice,
                              AStyleBrosse);
}

TypeZonesCellule TTalmeoListe::DrawVornFontCell(const TRect& ARect, const TypeInfoChar& AInfoChar,
                                                TListOrqDrawState AEtats, TAlignment APicHAlign,
                                                TVerticalAlignment APicVAlign, const QString& ATexte,
                                                TAlignment ATxtHAlign, TFontStyles AStylePolice,
                                                TColor ACouleurPolice, TBrushStyle AStyleBrosse) {
  const TTracePeintureListe trace(*this, "DrawVornFontCell");
  // A glyph not initialised counts as absent, and the cell becomes a text cell.
  return DessinerImageEtTexte(ARect, nullptr, AInfoChar.Initialized() ? &AInfoChar : nullptr, nullptr, AEtats,
                              APicHAlign, APicVAlign, ATexte, ATxtHAlign, AStylePolice, ACouleurPolice,
                              AStyleBrosse);
}

TypeZonesCellule TTalmeoListe::DrawShapeCell(const TRect& ARect, const TShapeInfos& AShape, TListOrqDrawState AEtats,
                                             TAlignment APicHAlign, TVerticalAlignment APicVAlign,
                                             const QString& ATexte, TAlignment ATxtHAlign, TFontStyles AStylePolice,
                                             TColor ACouleurPolice, TBrushStyle AStyleBrosse) {
  const TTracePeintureListe trace(*this, "DrawShapeCell");
  return DessinerImageEtTexte(ARect, nullptr, nullptr, AShape.Initialized() ? &AShape : nullptr, AEtats, APicHAlign,
                              APicVAlign, ATexte, ATxtHAlign, AStylePolice, ACouleurPolice, AStyleBrosse);
}

TypeZonesCellule TTalmeoListe::DessinerImageEtTexte(const TRect& ARect, const QImage* AImage,
                                                    const TypeInfoChar* AInfoChar, const TShapeInfos* AShape,
                                                    TListOrqDrawState AEtats, TAlignment APicHAlign,
                                                    TVerticalAlignment APicVAlign, const QString& ATexte,
                                                    TAlignment ATxtHAlign, TFontStyles AStylePolice,
                                                    TColor ACouleurPolice, TBrushStyle AStyleBrosse) {
  // Expects at most one of the image, the glyph and the shape. It works out the width p of the
  // picture, shares the cell between picture and text, then either records both on the capture or
  // draws the text and then the picture.
  TypeZonesCellule zones;
  if (!AImage && !AInfoChar && !AShape) {
    zones.RectTexte = DrawStdCell(ARect, ATexte, AEtats, ATxtHAlign, AStylePolice, ACouleurPolice, AStyleBrosse,
                                  TVerticalAlignment::taVerticalCenter, -1);
    return zones;
  }
  ICanvas& canvas = CanvasCourantOuMesure();
  const bool capture = CanvasSansHandle();
  // A clear brush means that the caller has already painted the background; a capture needs none.
  if (AStyleBrosse != TBrushStyle::bsClear && !capture) FillStdCell(ARect, AEtats);
  canvas.Font.Style = AStylePolice;
  canvas.Font.Color = CouleurTexteCellule(AEtats, ACouleurPolice);
  canvas.Brush.Style = AStyleBrosse;
  const int32_t largeurTexte = ATexte.isEmpty() ? 0 : canvas.TextWidth(ATexte);
  const int32_t largeurCellule = ARect.Width();

  // One pixel is left free above and below, which keeps the picture off the lines of the grid.
  TRect rectImage{ARect.Left, ARect.Top + 1, ARect.Right, ARect.Bottom - 1};
  const int32_t hauteurForme = HauteurPictoLigne() - 2 * EchelleGrille(1);
  int32_t p = 0;
  if (AImage) {
    p = AImage->width();
    // An image taller than the cell is narrowed in proportion: 64 by 64 in a cell 32 high takes a
    // width of 32. The product is made in 64 bits so that large sizes do not overflow.
    if (ARect.Height() > 0 && AImage->height() > ARect.Height())
      p = static_cast<int32_t>(static_cast<int64_t>(p) * ARect.Height() / AImage->height());
  } else if (AInfoChar) {
    p = std::min(2 * EspaceElements() + canvas.TextHeight(QStringLiteral("0")), rectImage.Height());
  } else {
    // Measured in a box far wider than needed, so that the box does not limit the shape; the call
    // made further down with false draws it.
    const TResultatForme mesure = DessinerForme(canvas, AShape->FShape, TRect{0, 0, 10000, hauteurForme},
                                                AShape->Colors, AShape->FText, AShape->FPerimetre, true, true);
    p = mesure.RectForme.Width();
    // A shape that does not stretch with its text takes no more width than its height.
    if (!FormeEtiree(AShape->FShape)) p = std::min(p, hauteurForme);
  }

  TRect rectTexte;
  bool imageAvant = true;
  const int32_t marge = MargeCellule(), espace = EspaceElements();
  if (!ATexte.isEmpty()) {
    const int32_t pad = 2 * marge + espace;
    // With a text of 60, a picture of 20, margins of 4 and a gap of 4, the need is 92. A cell of
    // 90 is reported as too narrow, and the picture keeps 20 because two thirds of the cell is 60.
    zones.TropEtroit = largeurCellule < largeurTexte + p + pad;
    // The picture gives way last: it may take up to two thirds of the cell. In a cell of 24, a
    // picture of 20 comes down to 16.
    if (zones.TropEtroit) p = std::min(p, 2 * largeurCellule / 3);
    switch (APicHAlign) {
      case TAlignment::taLeftJustify:
        rectImage.Left = ARect.Left + marge;
        rectImage.Right = rectImage.Left + p;
        rectTexte = TRect{rectImage.Right + espace, ARect.Top, ARect.Right - marge, ARect.Bottom};
        break;
      case TAlignment::taRightJustify:
        rectImage.Right = ARect.Right - marge;
        rectImage.Left = rectImage.Right - p;
        rectTexte = TRect{ARect.Left + marge, ARect.Top, rectImage.Left - espace, ARect.Bottom};
        // Tells the capture that the text is read before the picture, so that both are recorded in
        // the order seen on screen.
        imageAvant = false;
        break;
      case TAlignment::taCenter: {
        // Text, gap and picture are centred as one block. In a cell of 100, a text of 40, a
        // picture of 20, margins and a gap of 4 give a start at 18: the text ends at 58 and the
        // picture runs from 62 to 82, leaving 18 on each side.
        const int32_t w = std::min(largeurTexte, largeurCellule - p - pad);
        const int32_t g = ARect.Left + (largeurCellule - w - p - espace) / 2;
        // With a centred picture, the text's alignment chooses the side instead: aligned to the
        // right puts the text after the picture, and anything else puts it before.
        if (ATxtHAlign == TAlignment::taRightJustify) {
          rectImage.Left = g;
          rectImage.Right = g + p;
          rectTexte = TRect{rectImage.Right + espace, ARect.Top, ARect.Right - marge, ARect.Bottom};
        } else {
          rectTexte = TRect{ARect.Left + marge, ARect.Top, g + w, ARect.Bottom};
          rectImage.Left = g + w + espace;
          rectImage.Right = rectImage.Left + p;
          imageAvant = false;
        }
        break;
      }
    }
    if (capture) {
      TRect enregistre;
      // Only a text placed before the picture is recorded here; the other case waits until the
      // picture has been recorded.
      if (!imageAvant)
        EcrireTexteCapture(ARect, enregistre, marge, ATexte, AStylePolice, ACouleurPolice, clWhite);
    } else {
      // An editable fixed cell has bands across its full width, so the whole cell is painted
      // first; the text alone would cover only its own part.
      if (AEtats.Contient(TOrqDrawState::gdFixed) && !AEtats.Contient(TOrqDrawState::gdNotEditable))
        DrawFixedCell(ARect, QString(), AEtats, TAlignment::taLeftJustify, {}, clNone, TBrushStyle::bsSolid,
                      TVerticalAlignment::taVerticalCenter);
      TAlignment alignementTexte = ATxtHAlign;
      // In a centred block the text must touch the gap: aligned to the left after the picture, to
      // the right before it.
      if (APicHAlign == TAlignment::taCenter)
        alignementTexte = imageAvant ? TAlignment::taLeftJustify : TAlignment::taRightJustify;
      // rectTexte already leaves out the margins, so an ordinary cell asks for no further indent.
      zones.RectTexte = DrawStdCell(rectTexte, ATexte, AEtats, alignementTexte, AStylePolice, ACouleurPolice,
                                    AStyleBrosse, APicVAlign, 0);
    }
  } else {
    // Without text the side margin shrinks before the picture does: in a cell of 20, a picture of
    // 16 with a margin of 4 gets 2 on each side.
    p = std::min(p, largeurCellule);
    const int32_t i = std::max(0, std::min(marge, (largeurCellule - p) / 2));
    rectImage = TRect{ARect.Left + i, ARect.Top + 1, ARect.Right - i, ARect.Bottom - 1};
  }

  // With a text, rectImage has been placed exactly, and the requested alignment has already
  // served; applying it again could move the picture inside its box.
  const uint8_t alignementImage = ATexte.isEmpty() ? CodeH(APicHAlign) : AlignGauche;
  const TAlignment alignementPicto = ATexte.isEmpty() ? APicHAlign : TAlignment::taLeftJustify;
  if (capture) {
    // Relies on CanvasSansHandle being true only while a capture is open, since the pointer is
    // used without a test.
    TCanvasExportCSV& enregistreur = *FCanvasCapture;
    if (AImage) {
      enregistreur.Draw(rectImage.Left, rectImage.Top, *AImage);
    } else if (enregistreur.ModeExport() == TModeExport::meCalcInfoCell) {
      enregistreur.UpdateRect(rectImage);
    } else if (enregistreur.ModeExport() != TModeExport::meCalcSize) {
      // Words stand for a glyph or a shape in the other modes: the glyph's hint, or the shape's
      // own text and, if that is empty, its hint. Size mode records nothing for them.
      const QString texte = AInfoChar ? AInfoChar->HintVornFont
                                      : (!AShape->FText.isEmpty() ? AShape->FText : AShape->FHint);
      TRect enregistre;
      EcrireTexteCapture(rectImage, enregistre, 0, texte, {}, clBlack, clWhite);
    }
    if (!ATexte.isEmpty() && imageAvant) {
      TRect enregistre;
      EcrireTexteCapture(ARect, enregistre, marge, ATexte, AStylePolice, ACouleurPolice, clWhite);
    }
    // In a capture only the picture's zone is reported; RectTexte keeps its initial value.
    zones.RectImage = rectImage;
    return zones;
  }

  if (AImage) {
    zones.RectImage = DessinerImageAlignee(canvas, rectImage, *AImage, alignementImage, CodeV(APicVAlign));
  } else if (AInfoChar) {
    zones.RectImage = DrawVornFontType(rectImage, *AInfoChar, AEtats, alignementPicto, APicVAlign, clNone);
  } else {
    const TRect boite =
        RectAligne(std::min(p, rectImage.Width()), hauteurForme, rectImage, alignementImage, CodeV(APicVAlign));
    DessinerForme(canvas, AShape->FShape, boite, AShape->Colors, AShape->FText, AShape->FPerimetre, false, true);
    zones.RectImage = boite;
    // The hint of a shape covers the whole cell, while a glyph's hint is added by DrawVornFontType
    // on the drawn glyph; an image adds none.
    AjouterZoneHintForme(*AShape, ARect);
  }
  return zones;
}

TRect TTalmeoListe::DrawVornFontType(const TRect& ARect, const TypeInfoChar& AInfoChar, TListOrqDrawState AEtats,
                                     TAlignment AHAlign, TVerticalAlignment AVAlign, TColor ACouleurFond) {
  const TTracePeintureListe trace(*this, "DrawVornFontType");
  // A capture gets a rectangle of no width on the left edge, and no hint zone.
  if (CanvasSansHandle()) return TRect{ARect.Left, ARect.Top, ARect.Left, ARect.Bottom};
  TypeInfoChar glyphe = AInfoChar;
  // Selection is removed for the colour of the glyph only, so a red glyph stays red in a selected
  // cell. The background below does take the selection into account.
  glyphe.FontColor = CouleurTexteCellule(AEtats - TListOrqDrawState{TOrqDrawState::gdSelected}, glyphe.FontColor);
  const TColor fond = ACouleurFond == clNone ? CouleurFondCellule(AEtats) : ACouleurFond;
  const int32_t cote = TaillePicto(static_cast<int32_t>(glyphe.FRatio));
  const TRect boite = RectAligne(cote, cote, ARect, CodeH(AHAlign), CodeV(AVAlign));
  // The box is still returned for a glyph not initialised, so callers can place things around it.
  if (!glyphe.Initialized()) return boite;
  // A background that calls for white text is dark: the glyph gets a white outline and a white
  // disc under it, to stay visible in its own colour.
  if (CouleurTexteLisible(fond) == clWhite) {
    glyphe.DetourageForce = true;
    glyphe.DetourageColor = clWhite;
    glyphe.AvecRondBlancDessous = true;
  }
  if (glyphe.FontColor != clNone) {
    const TypeCouleurTSL tsl = ConvertirRGBVersTSL(glyphe.FontColor);
    // A very light and nearly grey glyph would vanish on a light background, so it gets a light
    // grey outline. Coming second, this replaces the white outline set above.
    if (tsl.Luminosite > 220 && tsl.Saturation < 40 && CouleurTexteLisible(glyphe.FontColor) == clBlack) {
      glyphe.DetourageForce = true;
      glyphe.DetourageColor = cCouleurDetourageClair;
    }
  }
  ICanvas& canvas = CanvasCourantOuMesure();
  // Style and colour are saved because the glyph needs the background colour in the brush, while
  // the caller continues with its own.
  const TBrushStyle style = canvas.Brush.Style;
  const TColor couleurBrosse = canvas.Brush.Color;
  canvas.Brush.Color = fond;
  const TRect resultat =
      DessinerCaractereVornFont(canvas, boite, glyphe, TAlignment::taCenter, TVerticalAlignment::taVerticalCenter,
                                fond);
  canvas.Brush.Style = style;
  canvas.Brush.Color = couleurBrosse;
  // A glyph with a background of its own is framed when selected, one pixel outside its box, so
  // that it stands out from the selection.
  if (glyphe.BkgColor != clNone && AEtats.Contient(TOrqDrawState::gdSelected)) {
    const TGardeCanevas garde(canvas);
    canvas.Brush.Color = clHighlightText;
    canvas.FrameRect(GrossirRect(boite, 1, 1));
  }
  AjouterZoneHintPicto(glyphe, resultat);
  return resultat;
}

TRect TTalmeoListe::DrawShapeText(const TRect& ARect, const QString& ATexte, TListOrqDrawState,
                                  TypeCharShape AForme, const TCtrlColors& ACouleurs, TypePerimetre APerimetre,
                                  TAlignment AHAlign, TVerticalAlignment AVAlign) {
  const TTracePeintureListe trace(*this, "DrawShapeText");
  if (CanvasSansHandle()) return TRect{ARect.Left, ARect.Top, ARect.Left, ARect.Bottom};
  ICanvas& canvas = CanvasCourantOuMesure();
  const int32_t hauteur = HauteurPictoLigne() - 2 * EchelleGrille(1);
  // A square by default. The text is measured only for a stretching shape with at least two
  // characters; a single one fits in the square.
  int32_t largeur = hauteur;
  if (FormeEtiree(AForme) && ATexte.size() > 1)
    largeur = DessinerForme(canvas, AForme, TRect{0, 0, 10000, hauteur}, ACouleurs, ATexte, APerimetre, true, true)
                  .RectForme.Width();
  TRect boite = RectAligne(largeur, hauteur, ARect, CodeH(AHAlign), CodeV(AVAlign));
  // The shape stands off the edge by the cell margin less one scaled pixel; a centred shape is not
  // moved.
  const int32_t decalage = MargeCellule() - EchelleGrille(1);
  if (AHAlign == TAlignment::taLeftJustify) boite = DecalerRect(boite, decalage, 0);
  if (AHAlign == TAlignment::taRightJustify) boite = DecalerRect(boite, -decalage, 0);
  // A shape too wide for the cell, centred or aligned to the right, would begin before the left
  // edge. It is brought back there, so its beginning stays visible and the excess goes to the
  // right.
  if (boite.Left < ARect.Left) boite = DecalerRect(boite, ARect.Left - boite.Left, 0);
  DessinerForme(canvas, AForme, boite, ACouleurs, ATexte, APerimetre, false, true);
  return boite;
}

TRect TTalmeoListe::DrawShapeVornFont(const TRect& ARect, const TypeInfoChar& AInfoChar, const TShapeInfos& AShape,
                                      TListOrqDrawState, TAlignment AHAlign, TVerticalAlignment AVAlign) {
  const TTracePeintureListe trace(*this, "DrawShapeVornFont");
  if (CanvasSansHandle()) return TRect{ARect.Left, ARect.Top, ARect.Left, ARect.Bottom};
  ICanvas& canvas = CanvasCourantOuMesure();
  const int32_t hauteur = HauteurPictoLigne() - 2 * EchelleGrille(1);
  // One square for each unit of the glyph's string, and at least one: a height of 18 with a string
  // of size 2 gives a width of 36. The glyphs are not measured.
  const int32_t largeur = hauteur * std::max<int32_t>(1, static_cast<int32_t>(AInfoChar.CharsString().size()));
  TRect boite = RectAligne(largeur, hauteur, ARect, CodeH(AHAlign), CodeV(AVAlign));
  const int32_t decalage = MargeCellule() - EchelleGrille(1);
  if (AHAlign == TAlignment::taLeftJustify) boite = DecalerRect(boite, decalage, 0);
  if (AHAlign == TAlignment::taRightJustify) boite = DecalerRect(boite, -decalage, 0);
  if (boite.Left < ARect.Left) boite = DecalerRect(boite, ARect.Left - boite.Left, 0);
  DessinerFormeVornFont(canvas, boite, AInfoChar, AShape.FShape, AShape.Colors, AShape.FPerimetre, false, true);
  // Both hints may be added on the same box, the glyph's first; one that is empty is dropped by
  // AjouterZoneHint.
  AjouterZoneHintPicto(AInfoChar, boite);
  AjouterZoneHintForme(AShape, boite);
  return boite;
}
