/*
 * Composes a phrase from fragments that arrive one at a time, without keeping a list of them. The
 * constructor cuts three formats into the literal texts around their markers. AjouterFragment
 * keeps the last two fragments apart and merges the earlier ones, because the place of the final
 * separator is not known before the last addition. EnChaine joins the pieces for the count reached
 * and changes nothing, so it may be called between two additions.
 */
#include "Texte/ChaineComposee.h"

#include "Plateforme/Exceptions.h"

#include <QStringList>

namespace {

// Cuts the format at its markers, whose first occurrences must come in order: the texts around and between them.
QStringList DecouperFormat(const QString& format, std::initializer_list<QStringView> marqueurs) {
  QStringList morceaux;
  qsizetype debut = 0, precedent = -1;
  for (QStringView marqueur : marqueurs) {
    const qsizetype p = format.indexOf(marqueur);
    // Each search starts at the beginning of the format, so a marker found before the previous one
    // shows up here: "$2 et $1" is refused.
    if (p < 0 || p <= precedent) throw Exception(Format(ChaineComposee_RS_FormatIncorrect_S, {format}));
    morceaux.append(format.mid(debut, p - debut));
    debut = p + marqueur.size();
    precedent = p;
  }
  morceaux.append(format.mid(debut));
  return morceaux;
}

}  // namespace

TypeChaineComposee::TypeChaineComposee(const QString& AFormatUneChaine, const QString& AFormatDeuxChaines,
                                       const QString& AFormatTroisChaines) {
  const QStringList un = DecouperFormat(AFormatUneChaine, {u"$1"});
  FPrefixeUnFragment = un[0];
  FSuffixeUnFragment = un[1];
  const QStringList deux = DecouperFormat(AFormatDeuxChaines, {u"$1", u"$2"});
  FPrefixeDeuxFragments = deux[0];
  FSeparateurDeuxFragments = deux[1];
  FSuffixeDeuxFragments = deux[2];
  const QStringList n = DecouperFormat(AFormatTroisChaines, {u"$1", u"$2", u"$3"});
  FPrefixeNFragments = n[0];
  FSeparateurRepeteNFragments = n[1];
  FSeparateurFinalNFragments = n[2];
  FSuffixeNFragments = n[3];
}

void TypeChaineComposee::AjouterFragment(const QString& AFragment) {
  switch (++FNombreDeFragments) {
    case 1: FChaine1 = AFragment; break;
    case 2: FChaine2 = AFragment; break;
    case 3: FChaine3 = AFragment; break;
    default:
      // With ", " and " et ", adding D after A, B and C leaves "A, B", "C" and "D", which EnChaine
      // writes as "A, B, C et D".
      FChaine1 += FSeparateurRepeteNFragments + FChaine2;
      FChaine2 = std::exchange(FChaine3, AFragment);
      break;
  }
}

QString TypeChaineComposee::EnChaine() const {
  switch (FNombreDeFragments) {
    case 0: return QString();
    case 1: return FPrefixeUnFragment + FChaine1 + FSuffixeUnFragment;
    case 2: return FPrefixeDeuxFragments + FChaine1 + FSeparateurDeuxFragments + FChaine2 + FSuffixeDeuxFragments;
    default:
      return FPrefixeNFragments + FChaine1 + FSeparateurRepeteNFragments + FChaine2 + FSeparateurFinalNFragments +
             FChaine3 + FSuffixeNFragments;
  }
}
