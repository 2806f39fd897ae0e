#include "Plateforme/ConversionsNombres.h"

#include <QByteArray>
#include <charconv>
#include <limits>

bool TryStrToInt64(QStringView texte, int64_t& valeur) {
  qsizetype i = 0;
  const qsizetype n = texte.size();
  while (i < n && texte[i] == u' ') ++i;
  bool negatif = false;
  if (i < n && (texte[i] == u'+' || texte[i] == u'-')) {
    negatif = texte[i] == u'-';
    ++i;
  }
  int base = 10;
  if (i < n && texte[i] == u'$') {
    base = 16;
    ++i;
  } else if (i + 1 < n && texte[i] == u'0' && (texte[i + 1] == u'x' || texte[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  if (i >= n) return false;
  // Accumulated as a magnitude so that the most negative value still reads.
  uint64_t magnitude = 0;
  const uint64_t limite = negatif ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                  : uint64_t(std::numeric_limits<int64_t>::max());
  for (; i < n; ++i) {
    const char16_t c = texte[i].unicode();
    int chiffre;
    if (c >= u'0' && c <= u'9')
      chiffre = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f')
      chiffre = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F')
      chiffre = c - u'A' + 10;
    else
      return false;
    if (magnitude > (limite - chiffre) / base) return false;
    magnitude = magnitude * base + chiffre;
  }
  valeur = negatif ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

bool TryStrToInt(QStringView texte, int32_t& valeur) {
  int64_t v;
  if (!TryStrToInt64(texte, v) || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    return false;
  valeur = static_cast<int32_t>(v);
  return true;
}

int32_t StrToIntDef(QStringView texte, int32_t defaut) {
  int32_t v;
  return TryStrToInt(texte, v) ? v : defaut;
}

bool TryStrToFloat(QStringView texte, double& valeur, const TFormatSettings& reglages) {
  qsizetype debut = 0, fin = texte.size();
  while (debut < fin && texte[debut] == u' ') ++debut;
  while (fin > debut && texte[fin - 1] == u' ') --fin;
  QByteArray ascii;
  ascii.reserve(fin - debut);
  qsizetype i = debut;
  if (i < fin && (texte[i] == u'+' || texte[i] == u'-')) {
    if (texte[i] == u'-') ascii += '-';
    ++i;
  }
  int chiffres = 0;
  bool separateur = false;
  for (; i < fin; ++i) {
    const QChar c = texte[i];
    if (c >= u'0' && c <= u'9') {
      ascii += static_cast<char>(c.unicode());
      ++chiffres;
    } else if (c == reglages.DecimalSeparator && !separateur) {
      ascii += '.';
      separateur = true;
    } else {
      break;
    }
  }
  if (chiffres == 0) return false;
  if (i < fin && (texte[i] == u'e' || texte[i] == u'E')) {
    ascii += 'e';
    ++i;
    if (i < fin && (texte[i] == u'+' || texte[i] == u'-')) {
      ascii += static_cast<char>(texte[i].unicode());
      ++i;
    }
    int chiffresExposant = 0;
    for (; i < fin && texte[i] >= u'0' && texte[i] <= u'9'; ++i) {
      ascii += static_cast<char>(texte[i].unicode());
      ++chiffresExposant;
    }
    if (chiffresExposant == 0) return false;
  }
  if (i != fin) return false;
  double v = 0;
  const auto [fin_, erreur] = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), v);
  if (erreur != std::errc() || fin_ != ascii.constData() + ascii.size()) return false;
  valeur = v;
  return true;
}

double StrToFloatDef(QStringView texte, double defaut, const TFormatSettings& reglages) {
  double v;
  return TryStrToFloat(texte, v, reglages) ? v : defaut;
}
