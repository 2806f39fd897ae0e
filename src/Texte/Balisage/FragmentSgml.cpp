#include "Texte/Balisage/FragmentSgml.h"

#include "Plateforme/Exceptions.h"
#include "Texte/Chaine.h"

#include <QHash>
#include <QList>
#include <algorithm>
#include <optional>

QString DecoderEntitesSgml(const QString& texte, const TEntitesSgml& table, bool auDessus127) {
  // One pass: each reference is replaced where it stands, each distinct name looked up once. A reference
  // never comes out of a replacement, so '&amp;lt;' stays the text '&lt;', as when '&amp;' is decoded last.
  const qsizetype premiere = texte.indexOf(u'&');
  if (premiere < 0) return texte;
  QHash<QString, std::optional<QString>> caracteres;  // none: the reference stays as it is
  QString resultat;
  resultat.reserve(texte.size());
  resultat.append(QStringView(texte).left(premiere));
  bool decode = false;
  for (qsizetype debut = premiere; debut >= 0;) {
    const qsizetype fin = texte.indexOf(u';', debut + 1);
    if (fin < 0) throw Exception(Format(FragmentSgml_RS_EntiteNonTerminee_S, {texte}));
    const QString nom = texte.mid(debut + 1, fin - debut - 1);
    auto it = caracteres.constFind(nom);
    if (it == caracteres.cend()) {
      const IPtr<IEntiteSgml> entite = table.ChercherEntiteParNom(nom);
      std::optional<QString> caractere;
      if (!auDessus127 || entite->GetCodeCaractere() > 127) caractere = entite->GetCaractere();
      it = caracteres.insert(nom, caractere);
    }
    if (it.value()) {
      resultat.append(*it.value());
      decode = true;
    } else {
      resultat.append(QStringView(texte).mid(debut, fin - debut + 1));
    }
    const qsizetype suivante = texte.indexOf(u'&', fin + 1);
    resultat.append(QStringView(texte).mid(fin + 1, (suivante < 0 ? texte.size() : suivante) - fin - 1));
    debut = suivante;
  }
  return decode ? resultat : texte;
}

QString EchapperXml(const QString& texte, bool guillemets) {
  QString resultat = texte;
  resultat.replace(u'&', QStringLiteral("&amp;"))
      .replace(u'<', QStringLiteral("&lt;"))
      .replace(u'>', QStringLiteral("&gt;"));
  if (guillemets) resultat.replace(u'"', QStringLiteral("&quot;"));
  return resultat;
}

QString DesechapperXml(const QString& texte, bool guillemets) {
  QString resultat = texte;
  if (guillemets) resultat.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  resultat.replace(QStringLiteral("&gt;"), QStringLiteral(">"))
      .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
      .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return resultat;
}

QString EncoderCaracteresHorsEncodage(const QString& texte, const TEncoding* encodage, const TEntitesSgml& table) {
  if (ConvertirParEncodage(texte, encodage) == texte) return texte;
  // One pass over the code points: each distinct one goes once through the encoding, and those it loses
  // become their entity.
  QHash<char32_t, std::optional<QString>> entites;  // none: the encoding holds the character
  QString resultat;
  resultat.reserve(texte.size());
  bool remplace = false;
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const bool paire = texte[i].isHighSurrogate() && i + 1 < texte.size() && texte[i + 1].isLowSurrogate();
    const QStringView caractere = QStringView(texte).mid(i, paire ? 2 : 1);
    const char32_t point = paire ? QChar::surrogateToUcs4(texte[i], texte[i + 1]) : texte[i].unicode();
    auto it = entites.constFind(point);
    if (it == entites.cend()) {
      const QString seul = caractere.toString();
      std::optional<QString> entite;
      if (ConvertirParEncodage(seul, encodage) != seul) entite = table.ChercherEntiteParCaractere(point)->GetEntiteNommee();
      it = entites.insert(point, entite);
    }
    if (it.value()) {
      resultat.append(*it.value());
      remplace = true;
    } else {
      resultat.append(caractere);
    }
    if (paire) ++i;
  }
  // The text as a whole changed, yet no character alone did: nothing could be replaced.
  if (!remplace) throw Exception(FragmentSgml_RS_DifferenceNonTrouvee.Texte());
  return resultat;
}

namespace {

bool EstCaractereMotBalise(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

// The tags of the compiled pattern, found by one scan instead of a regular expression match: a list export strips
// the tags of every HTML cell.
// The text is written in place into room for the whole of it: a tag, three characters at least, leaves one.
QString RemplacerBalisesParEspaces(const QString& texte) {
  QString resultat;
  QChar* p = nullptr;
  const QStringView vue(texte);
  qsizetype copie = 0;  // the first character not written yet
  for (qsizetype i = vue.indexOf(u'<'); i >= 0; i = vue.indexOf(u'<', i + 1)) {
    qsizetype mot = i + 1;
    if (mot < vue.size() && vue[mot] == u'/') ++mot;
    if (mot >= vue.size() || !EstCaractereMotBalise(vue[mot])) continue;
    const qsizetype fin = vue.indexOf(u'>', mot + 1);
    if (fin < 0) break;  // no later tag can close either
    if (!p) {
      resultat = QString(texte.size(), Qt::Uninitialized);
      p = resultat.data();
    }
    p = std::copy(vue.begin() + copie, vue.begin() + i, p);
    *p++ = u' ';
    copie = fin + 1;
    i = fin;
  }
  if (copie == 0) return texte;
  p = std::copy(vue.begin() + copie, vue.end(), p);
  resultat.truncate(p - resultat.constData());
  return resultat;
}

}  // namespace

QString TexteSansBalisesHtml(const QString& texte, bool compacter) {
  QString resultat = RemplacerBalisesParEspaces(texte);
  if (compacter) resultat = Rogner(resultat.replace(QStringLiteral("  "), QStringLiteral(" ")));
  return resultat;
}
