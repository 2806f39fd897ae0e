/*
 * Places the copy's suffix using a 1-based dot position, where 0 means no dot.
 */
#include "Texte/NomsDupliques.h"

#include "Texte/Chaine.h"

int DernierePositionPoint(QStringView texte) { return DernierePositionCaractere(u'.', texte); }

void MarquerNomDuplique(QString& nom) {
  const int p = DernierePositionPoint(nom);
  if (p == 0)
    nom.append(u"_dupl");
  else
    nom.insert(p - 1, u"_dupl");
}
