#include "Serialisation/Formateurs/EncodageSetOf.h"

#include "Plateforme/ConversionsNombres.h"

namespace {

// Blanks are the characters up to the space.
QStringView SansBlancs(QStringView texte) {
  qsizetype debut = 0, fin = texte.size();
  while (debut < fin && texte[debut].unicode() <= 32) ++debut;
  while (fin > debut && texte[fin - 1].unicode() <= 32) --fin;
  return texte.mid(debut, fin - debut);
}

// A member of the set: an integer that the set can hold.
bool LireMembre(QStringView texte, int32_t& membre) {
  return TryStrToInt(texte, membre) && membre >= 0 && membre <= 255;
}

}  // namespace

bool TEncodageSetOf::EncoderSetOfEnCHaine(QString& chaine, const TypeSetOfByte& setOf) {
  QString texte;
  int premier = -1;
  auto emettre = [&](int dernier) {
    if (!texte.isEmpty()) texte += u',';
    if (dernier > premier) texte += QString::number(premier) + QStringLiteral("..");
    texte += QString::number(dernier);
    premier = -1;
  };
  for (int m = 0; m <= 255; ++m) {
    if (setOf.Contient(static_cast<uint8_t>(m))) {
      if (premier < 0) premier = m;
    } else if (premier >= 0) {
      emettre(m - 1);
    }
  }
  if (premier >= 0) emettre(255);
  chaine = u'[' + texte + u']';
  return true;
}

bool TEncodageSetOf::DecoderChaineEnSetOf(const QString& chaine, TypeSetOfByte& setOf) {
  setOf.Vider();
  const QStringView texte = SansBlancs(chaine);
  if (texte.size() <= 1 || !texte.startsWith(u'[') || !texte.endsWith(u']')) return false;
  const QStringView contenu = texte.mid(1, texte.size() - 2);
  // Only nothing between the brackets is the empty set: a blank there is an empty item.
  if (contenu.isEmpty()) return true;
  for (QStringView element : contenu.split(u',')) {
    element = SansBlancs(element);
    if (element.isEmpty()) return false;
    const QList<QStringView> parties = element.split(u"..");
    int32_t bas, haut;
    if (parties.size() == 1) {
      if (!LireMembre(parties[0], bas)) return false;
      setOf.Inclure(static_cast<uint8_t>(bas));
    } else if (parties.size() == 2) {
      // Blanks after ".." are the number's leading blanks; blanks before it are refused by the conversion.
      if (!LireMembre(parties[0], bas) || !LireMembre(parties[1], haut)) return false;
      for (int32_t m = bas; m <= haut; ++m) setOf.Inclure(static_cast<uint8_t>(m));
    } else {
      return false;
    }
  }
  return true;
}
