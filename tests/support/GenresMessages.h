#pragma once
// The meaning of the messages the walks and the smoke tests know (tests/fixtures/genres-messages.txt, shared with
// the smoke tests' scripts): a success must show in an information box, a failure in an error box. A box of the
// other kind is a fault.
// Header only: Qt Core alone.

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace genres_messages {

struct TypeMessageConnu {
  QRegularExpression Motif;
  bool Succes = false;
};

// The table's lines, in order; none when the file cannot be read.
inline QList<TypeMessageConnu> LireTable(const QString& AFichier) {
  QList<TypeMessageConnu> table;
  QFile fichier(AFichier);
  if (!fichier.open(QIODevice::ReadOnly | QIODevice::Text)) return table;
  for (const QString& ligne : QString::fromUtf8(fichier.readAll()).split(u'\n')) {
    if (ligne.isEmpty() || ligne.startsWith(u'#')) continue;
    const qsizetype tabulation = ligne.indexOf(u'\t');
    if (tabulation < 0) continue;
    table.append({QRegularExpression(ligne.mid(tabulation + 1)), ligne.left(tabulation) == u"succes"});
  }
  return table;
}

// What is wrong with a box (AErreur: an error box) that shows ATextes: empty when its kind fits what its first known
// text means, or when it shows no known text.
inline QString DefautGenreBoite(const QList<TypeMessageConnu>& ATable, bool AErreur, const QStringList& ATextes) {
  for (const QString& texte : ATextes)
    for (const TypeMessageConnu& connu : ATable) {
      if (!connu.Motif.match(texte).hasMatch()) continue;
      if (connu.Succes && AErreur)
        return QStringLiteral("un succès dans une boîte d'erreur : « %1 »").arg(texte.left(120));
      if (!connu.Succes && !AErreur)
        return QStringLiteral("un échec dans une boîte d'information : « %1 »").arg(texte.left(120));
      return {};
    }
  return {};
}

}  // namespace genres_messages
