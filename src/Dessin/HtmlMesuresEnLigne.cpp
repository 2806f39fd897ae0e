/*
 * Works out sizes for inline content from numbers and texts alone: the pieces a text is cut into,
 * the box of a turned text, a picture's size and an input's width. The functions share no state
 * and use no canvas, so measured sizes must be passed in.
 */
#include "Dessin/HtmlMesuresEnLigne.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// No-break spaces, tabs and line feeds are not in the set, so they stay inside a word.
bool EstSeparateurMot(QChar AChar) {
  switch (AChar.unicode()) {
    case 0x0000: case 0x000D: case u' ': case u'!': case u')': case u',': case u'-': case u'.': case u':':
    case u'?': case u']': case u'}': case 0x00A1: case 0x00BB: case 0x00BF:
      return true;
    default:
      return false;
  }
}

// Separators stay with the word before them: "Hello, big\rworld" gives "Hello, ", then "big" with
// SautApres, then "world". An empty text gives no piece.
std::vector<TMorceauTexte> DecouperMorceaux(const QString& ATexte) {
  std::vector<TMorceauTexte> morceaux;
  const qsizetype n = ATexte.size();
  qsizetype i = 0;
  while (i < n) {
    const qsizetype debut = i;
    while (i < n && !EstSeparateurMot(ATexte[i])) ++i;
    while (i < n && EstSeparateurMot(ATexte[i]) && ATexte[i] != u'\r') ++i;
    TMorceauTexte m{ATexte.mid(debut, i - debut), false};
    // The \r joins no piece; a second one right after it gives an empty piece with SautApres set,
    // which keeps the blank line.
    if (i < n && ATexte[i] == u'\r') {
      m.SautApres = true;
      ++i;
    }
    morceaux.push_back(std::move(m));
  }
  return morceaux;
}

TBoiteTexteTourne BoiteTexteTourne(int32_t AAngle, const QSize& ATaille) {
  // A negative angle turns the same way as its positive twin: placing it as an angle under 45 degrees would
  // put the text outside its box.
  const int32_t a = ((AAngle % 360) + 360) % 360;
  const double radians = a * std::numbers::pi / 180.0;
  const int32_t w = ATaille.width(), h = ATaille.height();
  TBoiteTexteTourne b;
  b.Largeur = static_cast<int32_t>(std::nearbyint(std::fabs(std::cos(radians) * w) + h));
  b.Hauteur = static_cast<int32_t>(std::nearbyint(std::fabs(std::sin(radians) * w) + h));
  int32_t x = 0, y = 0;
  // A 100 × 20 text at 30 degrees gets a 107 × 70 box and origin (10, 0). At 90, 180 and 270 the
  // surplus h comes off one side before the origin is read from it: 270 gives 20 × 100 and (0,
  // 100).
  if (a < 45) {
    x = h / 2;
  } else if (a == 45) {
    x = h / 2;
    b.Largeur -= h / 2;
  } else if (a < 90) {
    x = h;
  } else if (a == 90) {
    x = h;
    b.Hauteur -= h;
  } else if (a < 180) {
    x = b.Largeur;
    y = h;
  } else if (a == 180) {
    b.Largeur -= h;
    x = b.Largeur;
    y = h;
  } else if (a < 270) {
    x = b.Largeur - h;
    y = b.Hauteur;
  } else if (a == 270) {
    b.Hauteur -= h;
    x = b.Largeur - h;
    y = b.Hauteur;
  } else {
    y = b.Hauteur - h;
  }
  b.Origine = QPoint(x, y);
  return b;
}

QSize TailleImageEnLigne(int32_t ALargeur, int32_t AHauteur, const QSize& AImage, const QSize& ATailleNaturelle) {
  if (ALargeur > 0 && AHauteur > 0) return {ALargeur, AHauteur};
  // The missing side follows AImage's proportions, truncated: width 50 for a 200 × 100 picture
  // gives height 25. The 64-bit product keeps large sizes from overflowing before the division.
  if (ALargeur > 0)
    return {ALargeur, AImage.width() > 0 ? static_cast<int32_t>(int64_t(AImage.height()) * ALargeur / AImage.width())
                                         : 0};
  if (AHauteur > 0)
    return {AImage.height() > 0 ? static_cast<int32_t>(int64_t(AImage.width()) * AHauteur / AImage.height()) : 0,
            AHauteur};
  return ATailleNaturelle;
}

int32_t LargeurSaisie(TypeInputAttribute AType, int32_t AW, int32_t AH, bool AValeurVide,
                      const TMetriquesSaisie& AM) {
  using enum TypeInputAttribute;
  switch (AType) {
    case iaText: case iaCheckbox: case iaRadio: case iaToggleSwitch:
      return std::max(AW + 2 * AM.EspaceComposant, AM.LargeurMinSaisie);
    case iaChips:
      return std::max(AW + AH, AM.LargeurMinBouton);
    case iaHidden:
      return AW;
    case iaSubmit: case iaButton: case iaFlat:
      // A button without text is at least as wide as it is high, and the minimum button width does
      // not apply to it.
      return AValeurVide ? std::max(AW, AH) : std::max(AW + 2 * AM.EspaceComposant, AM.LargeurMinBouton);
  }
  return AW;
}
