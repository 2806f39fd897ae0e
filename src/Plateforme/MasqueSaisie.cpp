#include "Plateforme/MasqueSaisie.h"

#include "Plateforme/Format.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace {

enum class Casse { Inchangee, Majuscules, Minuscules };

// One element of the format: a position of the value (with the case it imposes) or a literal.
struct ElementMasque {
  bool Position;
  QChar Litteral;
  Casse CasseImposee;
};

struct MasqueAnalyse {
  std::vector<ElementMasque> Elements;
  bool RempliParLaDroite = false;
  bool ValeurAvecLitteraux = true;
};

bool EstCaracterePosition(QChar c) { return QStringView(u"LlAaCc09#").contains(c); }

// The fields of the mask, split at the ";" that are not escaped.
QStringList ChampsMasque(const QString& masque) {
  QStringList champs{QString()};
  for (qsizetype i = 0; i < masque.size(); ++i) {
    if (masque[i] == u'\\' && i + 1 < masque.size()) {
      champs.last() += masque.mid(i, 2);
      ++i;
    } else if (masque[i] == u';') {
      champs.append(QString());
    } else {
      champs.last() += masque[i];
    }
  }
  return champs;
}

MasqueAnalyse Analyser(const QString& masque) {
  const QStringList champs = ChampsMasque(masque);
  MasqueAnalyse resultat;
  resultat.ValeurAvecLitteraux = champs.size() < 2 || champs[1].isEmpty() || champs[1][0] != u'0';
  const QString& format = champs[0];
  Casse casse = Casse::Inchangee;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    if (c == u'!') {
      resultat.RempliParLaDroite = true;
    } else if (c == u'<' && i + 1 < format.size() && format[i + 1] == u'>') {
      casse = Casse::Inchangee;
      ++i;
    } else if (c == u'<' || c == u'>') {
      casse = c == u'<' ? Casse::Minuscules : Casse::Majuscules;
    } else if (c == u'\\' && i + 1 < format.size()) {
      resultat.Elements.push_back({false, format[++i], casse});
    } else if (EstCaracterePosition(c)) {
      resultat.Elements.push_back({true, QChar(), casse});
    } else if (c == u':') {
      resultat.Elements.push_back({false, FormatSettings().TimeSeparator, casse});
    } else if (c == u'/') {
      resultat.Elements.push_back({false, FormatSettings().DateSeparator, casse});
    } else {
      resultat.Elements.push_back({false, c == u'_' ? QChar(u' ') : c, casse});
    }
  }
  return resultat;
}

QChar AppliquerCasse(QChar c, Casse casse) {
  switch (casse) {
    case Casse::Majuscules: return c.toUpper();
    case Casse::Minuscules: return c.toLower();
    case Casse::Inchangee: break;
  }
  return c;
}

}  // namespace

QString FormatMaskText(const QString& masque, const QString& valeur) {
  const MasqueAnalyse m = Analyser(masque);
  // A value that already carries the literals is shown as it stands.
  if (m.ValeurAvecLitteraux) return valeur;
  qsizetype positions = 0;
  for (const ElementMasque& e : m.Elements) positions += e.Position;
  // Index in the value of the first position: negative when positions are missing in front, and then blank.
  qsizetype indice = m.RempliParLaDroite ? valeur.size() - positions : 0;
  QString resultat = valeur.left(std::max<qsizetype>(indice, 0));
  for (const ElementMasque& e : m.Elements) {
    if (!e.Position) {
      resultat += e.Litteral;
      continue;
    }
    resultat += indice >= 0 && indice < valeur.size() ? AppliquerCasse(valeur[indice], e.CasseImposee) : QChar(u' ');
    ++indice;
  }
  if (!m.RempliParLaDroite) resultat += valeur.mid(positions);
  return resultat;
}
