/*
 * Copies string lists deeply and joins their non-empty strings.
 */
#include "Objets/DynArray.h"

QStringList TDynArray::CopierTableauChaines(const QStringList& tableau) {
  QStringList copie;
  copie.reserve(tableau.size());
  for (const QString& s : tableau) copie.append(QString(s.constData(), s.size()));
  return copie;
}

QString TDynArray::Joindre(const QStringList& tableau, const QString& separateur) {
  QString resultat;
  // Tracks the first string kept, not the first item: "", "a", "", "b" with "-" gives "a-b".
  bool premier = true;
  for (const QString& s : tableau) {
    if (s.isEmpty()) continue;
    if (!premier) resultat += separateur;
    resultat += s;
    premier = false;
  }
  return resultat;
}
