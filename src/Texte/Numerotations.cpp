#include "Texte/Numerotations.h"

namespace {

QString ChiffreRomain(int chiffre, QChar un, QChar cinq, QChar dix) {
  switch (chiffre) {
    case 0: return {};
    case 1: case 2: case 3: return QString(chiffre, un);
    case 4: return QString(un) + cinq;
    case 5: return QString(cinq);
    case 6: case 7: case 8: return QString(cinq) + QString(chiffre - 5, un);
    default: return QString(un) + dix;
  }
}

}  // namespace

QString TNumerotation::IntToTypeNumerotation(int32_t valeur, TypeNumerotation format) {
  switch (format) {
    case n123:
      return QString::number(valeur);
    case nABC: {
      // A negative number is no place in a list: it writes nothing rather than letters of its 16-bit form.
      if (valeur <= 0) return {};
      // Every positive value is written (the letters grow beyond «CRXP» = 65535 instead of wrapping).
      int64_t v = valeur;
      QString texte;
      while (v != 0) {
        const int64_t r = v % 26;
        if (r != 0) {
          texte.prepend(QChar(u'A' + static_cast<int>(r) - 1));
          v -= r;
        } else {
          texte.prepend(u'Z');
          v -= 26;
        }
        v /= 26;
      }
      return texte;
    }
    case NRoman: {
      if (valeur <= 0) return {};
      // Numerals stop at 3999 («MMMCMXCIX»); larger values keep their decimal text.
      if (valeur >= 4000) return QString::number(valeur);
      QString texte(valeur / 1000, u'M');
      texte += ChiffreRomain(valeur / 100 % 10, u'C', u'D', u'M');
      texte += ChiffreRomain(valeur / 10 % 10, u'X', u'L', u'C');
      texte += ChiffreRomain(valeur % 10, u'I', u'V', u'X');
      return texte;
    }
  }
  return {};
}
