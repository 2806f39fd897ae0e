/*
 * Gives sort callbacks three-way comparisons that also report whether the key decided the order.
 * Trois serves the ordered integers, reals use either the plain operators or the bit order, and
 * texts reach the locale functions once a shared-storage shortcut has failed. Versions and byte
 * arrays are compared through the scalar functions.
 */
#include "Objets/Comparaisons.h"

#include "Objets/ComparaisonReels.h"
#include "Plateforme/ComparaisonTextes.h"

namespace {

template <class T>
bool Trois(T a, T b, int& resultat) {
  // Subtracting the two tests cannot overflow, as a - b could: INT32_MIN against 1 gives 0 - 1 =
  // -1.
  resultat = (a > b) - (a < b);
  return resultat != 0;
}

int Signe(int c) { return (c > 0) - (c < 0); }

// Copies of a QString share their data, so the same address and length prove equality without
// reading a character. False proves nothing: the texts must still be compared.
bool MemeChaine(const QString& a, const QString& b) { return a.constData() == b.constData() && a.size() == b.size(); }

// The text without its non-spacing marks (accents, cedillas…).
QString SansAccents(const QString& s) {
  // Form D splits é into e and a combining accent, which the loop drops. A letter without a
  // decomposition, such as ø, stays as it is.
  const QString decompose = s.normalized(QString::NormalizationForm_D);
  QString resultat;
  resultat.reserve(decompose.size());
  for (QChar c : decompose)
    if (c.category() != QChar::Mark_NonSpacing) resultat += c;
  return resultat;
}

}  // namespace

bool ComparerEntiers(int32_t a, int32_t b, int& resultat) { return Trois(a, b, resultat); }
bool ComparerCardinaux(uint32_t a, uint32_t b, int& resultat) { return Trois(a, b, resultat); }
bool ComparerInt64(int64_t a, int64_t b, int& resultat) { return Trois(a, b, resultat); }
bool ComparerOctetsOrdre(uint8_t a, uint8_t b, int& resultat) { return Trois(a, b, resultat); }
bool ComparerMots(uint16_t a, uint16_t b, int& resultat) { return Trois(a, b, resultat); }

bool ComparerOctets(uint8_t a, uint8_t b, int& resultat) {
  resultat = int(a) - int(b);
  return resultat != 0;
}

bool ComparerReels(double a, double b, int& resultat) {
  resultat = a == b ? 0 : a < b ? -1 : 1;
  return resultat != 0;
}

bool ComparerReelsOrdreTotal(double a, double b, int& resultat) {
  resultat = CompareReelsParBits(a, b);
  return resultat != 0;
}

bool ComparerTexte(const QString& a, const QString& b, int& resultat) {
  resultat = MemeChaine(a, b) ? 0 : Signe(AnsiCompareText(a, b));
  return resultat != 0;
}

bool ComparerChaines(const QString& a, const QString& b, int& resultat) {
  resultat = MemeChaine(a, b) ? 0 : Signe(AnsiCompareStr(a, b));
  return resultat != 0;
}

bool ComparerVersions(const QList<uint32_t>& a, const QList<uint32_t>& b, int& resultat) {
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i)
    if (ComparerCardinaux(a[i], b[i], resultat)) return true;
  // Reached only when the common items are equal: 1.2 against 1.2.0 compares 2 with 3 and gives
  // -1.
  return ComparerEntiers(static_cast<int32_t>(a.size()), static_cast<int32_t>(b.size()), resultat);
}

bool ComparerTableauxOctets(const QByteArray& a, const QByteArray& b, int& resultat) {
  if (a.constData() == b.constData() && a.size() == b.size()) {
    resultat = 0;
  } else if (a.size() != b.size()) {
    resultat = static_cast<int>(a.size() - b.size());
  } else {
    resultat = 0;
    for (qsizetype i = 0; i < a.size() && resultat == 0; ++i)
      ComparerOctetsOrdre(static_cast<uint8_t>(a[i]), static_cast<uint8_t>(b[i]), resultat);
  }
  return resultat != 0;
}

int ComparerTexteSansAccents(const QString& a, const QString& b) {
  // Two empty texts give 0 - 0 = 0; an empty A against a filled B gives 0 - 1 = -1.
  if (a.isEmpty() || b.isEmpty()) return int(!a.isEmpty()) - int(!b.isEmpty());
  return Signe(AnsiCompareText(SansAccents(a), SansAccents(b)));
}
