#pragma once
// The run-time library's Trim: characters up to U+0020 (spaces and control characters) removed at both ends.

#include <QString>
#include <QStringView>

inline QString Trim(QStringView texte) {
  qsizetype debut = 0;
  qsizetype fin = texte.size();
  while (debut < fin && texte[debut].unicode() <= u' ') ++debut;
  while (fin > debut && texte[fin - 1].unicode() <= u' ') --fin;
  return texte.mid(debut, fin - debut).toString();
}
