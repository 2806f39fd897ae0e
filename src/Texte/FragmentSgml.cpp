/*
 * Converts between plain and marked-up text: it decodes entity references through a table, escapes
 * and restores the XML special characters, turns characters an encoding would lose into
 * references, and blanks out tags. The text functions work on a copy and return it. The state they
 * share is the compiled tag expression, built at first use by whichever thread wins and deleted at
 * finalisation.
 */
#include "Texte/FragmentSgml.h"

#include "Plateforme/Exceptions.h"
#include "Texte/Chaine.h"

#include <QHash>
#include <QList>
#include <atomic>

namespace {

std::atomic<QRegularExpression*>& ExpressionBalises() {
  static std::atomic<QRegularExpression*> expression{nullptr};
  return expression;
}

// Surrogate pairs joined, a lone surrogate kept as it is, a zero at the end.
QList<char32_t> PointsDeCode(const QString& texte) {
  QList<char32_t> points;
  points.reserve(texte.size() + 1);
  for (qsizetype i = 0; i < texte.size(); ++i) {
    if (texte[i].isHighSurrogate() && i + 1 < texte.size() && texte[i + 1].isLowSurrogate()) {
      points.append(QChar::surrogateToUcs4(texte[i], texte[i + 1]));
      ++i;
    } else {
      points.append(texte[i].unicode());
    }
  }
  // The closing zero makes a shorter list differ from a longer one inside both: "ab" against "a"
  // gives a, b, 0 and a, 0, which part at index 1.
  points.append(0);
  return points;
}

// Replaces each occurrence of the code point, read as PointsDeCode reads it (the half of a pair is no lone
// surrogate).
QString RemplacerPointDeCode(const QString& texte, char32_t point, const QString& remplacement) {
  QString sortie;
  sortie.reserve(texte.size());
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const bool paire = texte[i].isHighSurrogate() && i + 1 < texte.size() && texte[i + 1].isLowSurrogate();
    const char32_t c = paire ? QChar::surrogateToUcs4(texte[i], texte[i + 1]) : texte[i].unicode();
    if (c == point)
      sortie.append(remplacement);
    else
      sortie.append(QStringView(texte).mid(i, paire ? 2 : 1));
    if (paire) ++i;
  }
  return sortie;
}

}  // namespace

QString DecoderEntitesSgml(const QString& texte, const TEntitesSgml& table, bool auDessus127) {
  // First the distinct names, each looked up once; then one replace-all pass per name.
  QHash<QString, QString> caracteres;
  QStringList ordre;
  for (qsizetype debut = texte.indexOf(u'&'); debut >= 0; debut = texte.indexOf(u'&', debut)) {
    const qsizetype fin = texte.indexOf(u';', debut + 1);
    if (fin < 0) throw Exception(Format(FragmentSgml_RS_EntiteNonTerminee_S, {texte}));
    const QString nom = texte.mid(debut + 1, fin - debut - 1);
    if (!caracteres.contains(nom)) {
      const IPtr<IEntiteSgml> entite = table.ChercherEntiteParNom(nom);
      // With auDessus127, a name of code 127 or less is not recorded, so its references stay in
      // the text as written.
      if (!auDessus127 || entite->GetCodeCaractere() > 127) {
        caracteres.insert(nom, entite->GetCaractere());
        ordre.append(nom);
      }
    }
    debut = fin + 1;
  }
  QString resultat = texte;
  if (ordre.isEmpty()) return resultat;
  static const QString esperluette(u'&');
  static const QString refEsperluette = QStringLiteral("&amp;");
  bool esperluettes = false;
  for (const QString& nom : ordre) {
    if (caracteres[nom] == esperluette)
      esperluettes = true;
    else
      resultat.replace(u'&' + nom + u';', caracteres[nom]);
  }
  // Ampersands come last, or a decoded one could form a new reference. "&lt;&amp;lt;" becomes
  // "<&amp;lt;", then "<&lt;"; in the other order it would end as "<<".
  if (esperluettes) {
    for (const QString& nom : ordre)
      if (caracteres[nom] == esperluette && nom != u"amp") resultat.replace(u'&' + nom + u';', refEsperluette);
    // Other names of the ampersand were first rewritten as "&amp;", so one pass decodes them all
    // and no result is decoded twice. If the table gives & for "#38", "&#38;amp;" becomes
    // "&amp;amp;", then "&amp;".
    resultat.replace(refEsperluette, esperluette);
  }
  return resultat;
}

QString EchapperXml(const QString& texte, bool guillemets) {
  QString resultat = texte;
  // The ampersand goes first: done later, it would escape the references just written, and "<"
  // would end as "&amp;lt;".
  resultat.replace(u'&', QStringLiteral("&amp;"))
      .replace(u'<', QStringLiteral("&lt;"))
      .replace(u'>', QStringLiteral("&gt;"));
  if (guillemets) resultat.replace(u'"', QStringLiteral("&quot;"));
  return resultat;
}

QString DesechapperXml(const QString& texte, bool guillemets) {
  QString resultat = texte;
  if (guillemets) resultat.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  // The reverse order of EchapperXml, ampersand last, so that "&amp;lt;" gives back "&lt;" and not
  // "<".
  resultat.replace(QStringLiteral("&gt;"), QStringLiteral(">"))
      .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
      .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return resultat;
}

QString EncoderCaracteresHorsEncodage(const QString& texte, const TEncoding* encodage, const TEntitesSgml& table) {
  QString courant = texte;
  // Each turn replaces every occurrence of one lost code point, then tries the round trip again;
  // two distinct lost characters take three round trips. The references put in must themselves
  // survive the encoding.
  for (;;) {
    const QString allerRetour = ConvertirParEncodage(courant, encodage);
    if (allerRetour == courant) return courant;
    // The first code point where the round trip differs is one the encoding lost.
    const QList<char32_t> avant = PointsDeCode(courant), apres = PointsDeCode(allerRetour);
    const qsizetype n = std::min(avant.size(), apres.size());
    qsizetype i = 0;
    while (i < n && avant[i] == apres[i]) ++i;
    // Past the end of the current text nothing could be replaced, and the loop would never end.
    if (i == n || avant[i] == 0) throw Exception(FragmentSgml_RS_DifferenceNonTrouvee.Texte());
    const char32_t perdu = avant[i];
    courant = RemplacerPointDeCode(courant, perdu, table.ChercherEntiteParCaractere(perdu)->GetEntiteNommee());
  }
}

QString TexteSansBalisesHtml(const QString& texte, bool compacter) {
  QString resultat = texte;
  // A space rather than nothing, so that words parted only by a tag stay apart: "a<br>b" gives "a
  // b".
  resultat.replace(TOptimInitRegEx::RegEx(), QStringLiteral(" "));
  if (compacter) resultat = Rogner(resultat.replace(QStringLiteral("  "), QStringLiteral(" ")));
  return resultat;
}

const QRegularExpression& TOptimInitRegEx::RegEx() {
  std::atomic<QRegularExpression*>& expression = ExpressionBalises();
  if (QRegularExpression* existante = expression.load(std::memory_order_acquire)) return *existante;
  // A word character must follow "<" or "</", so "a < b" is left alone, and so are "<!--" and
  // "<!DOCTYPE".
  auto* nouvelle = new QRegularExpression(QStringLiteral("<\\/?\\w[^>]*>"));
  nouvelle->optimize();
  QRegularExpression* attendue = nullptr;
  if (!expression.compare_exchange_strong(attendue, nouvelle, std::memory_order_acq_rel)) {
    delete nouvelle;  // another thread built it first
    // The failed exchange has put the winner's pointer in attendue. Only the winning thread goes
    // on to register the class for finalisation.
    return *attendue;
  }
  Enregistrer(Classe(), cfFinalisationTardive);
  return *nouvelle;
}

// The exchange empties the slot, so a second call deletes nothing and a later RegEx builds a new
// expression. References obtained from RegEx before this call are no longer valid.
void TOptimInitRegEx::Finaliser() { delete ExpressionBalises().exchange(nullptr, std::memory_order_acq_rel); }
