#pragma once
// TypeLoginOffusque and TypeMotDePasseOffusque: a login and a password held obfuscated in memory (Reseau/
// OffuscationMemoire.h), with the comparison options under which two values compare. Every credential the
// console keeps is one of them; the clear text is made on demand for one operation (EnClair) and the caller
// wipes it (EffacerTexte). A record wipes the bytes it alone holds when it is overwritten or destroyed.
//
// In a remote call a value travels as it is held: the obfuscated bytes, then the options (16 bits).
//
// Stored text (settings files, serialised objects): the upper-case hexadecimal of the obfuscated bytes, then the
// stored options as eight hexadecimal digits of a 32-bit little-endian value (bit 0 ignore case, bit 1 ignore
// accents). A login set from text ends "01000000", a password "00000000". The clear value is never stored.

#include "Reseau/Chiffrement/OffuscationMemoire.h"
#include "Plateforme/TypeInfo.h"
#include "Texte/Chaine.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <utility>

namespace identifiants_detail {
QString VersChaineStockage(const QByteArray& valeur, TCompareOptions options);
// Raises EConvertError "Valeur héxadécimale incorrecte" for a text shorter than eight characters, a digit that
// is not hexadecimal or an odd count before the options.
void DepuisChaineStockage(QStringView texte, QByteArray& valeur, TCompareOptions& options);
}  // namespace identifiants_detail

template <class TDerive>
struct TypeValeurOffusquee {
  QByteArray ValeurOffusquee;            // empty in a record never set
  TCompareOptions ModeComparaison = 0;   // the platform's comparison options

  TypeValeurOffusquee() = default;
  TypeValeurOffusquee(const TypeValeurOffusquee&) = default;
  TypeValeurOffusquee(TypeValeurOffusquee&&) noexcept = default;
  TypeValeurOffusquee& operator=(const TypeValeurOffusquee& autre) {
    if (this != &autre) {
      QByteArray copie = autre.ValeurOffusquee;
      EffacerOctets(ValeurOffusquee);
      ValeurOffusquee = std::move(copie);
      ModeComparaison = autre.ModeComparaison;
    }
    return *this;
  }
  TypeValeurOffusquee& operator=(TypeValeurOffusquee&& autre) noexcept {
    if (this != &autre) {
      EffacerOctets(ValeurOffusquee);
      ValeurOffusquee = std::move(autre.ValeurOffusquee);
      ModeComparaison = autre.ModeComparaison;
    }
    return *this;
  }
  ~TypeValeurOffusquee() { EffacerOctets(ValeurOffusquee); }

  static TDerive Create(const QString& valeur) {
    TDerive resultat;
    resultat.AffecterEnClair(valeur);
    return resultat;
  }
  // From a stored text; nothing is de-obfuscated here.
  static TDerive CreateHexa(QStringView valeurHexa) {
    TDerive resultat;
    identifiants_detail::DepuisChaineStockage(valeurHexa, resultat.ValeurOffusquee, resultat.ModeComparaison);
    return resultat;
  }

  // Raises "Erreur de déssoffuscation." for an invalid array, a record never set included.
  QString EnClair() const { return DesoffusquerChaine(ValeurOffusquee); }
  QString VersChaineStockage() const {
    return identifiants_detail::VersChaineStockage(ValeurOffusquee, ModeComparaison);
  }
  bool EstVide() const { return ValeurOffusquee.isEmpty(); }

  // Under the union of both sides' options.
  static int Comparer(const TDerive& gauche, const TDerive& droite) {
    return ComparerOffusques(gauche.ValeurOffusquee, droite.ValeurOffusquee,
                             gauche.ModeComparaison | droite.ModeComparaison);
  }
  bool MemeValeurQue(const TDerive& autre) const { return Comparer(static_cast<const TDerive&>(*this), autre) == 0; }
  // A copy holding its own bytes.
  TDerive Dupliquer() const {
    TDerive copie;
    copie.ValeurOffusquee = QByteArray(ValeurOffusquee.constData(), ValeurOffusquee.size());
    copie.ModeComparaison = ModeComparaison;
    return copie;
  }
};

struct TypeLoginOffusque : TypeValeurOffusquee<TypeLoginOffusque> {
  // The login without the blanks and control characters around it, compared ignoring case.
  void AffecterEnClair(const QString& valeur);
};

struct TypeMotDePasseOffusque : TypeValeurOffusquee<TypeMotDePasseOffusque> {
  // The password exactly as typed, compared exactly. Not trimmed: blanks around it may belong to a mail or proxy
  // account's password, which must reach that server as the user typed it.
  void AffecterEnClair(const QString& valeur);
};

ORQ_RECORD(TypeLoginOffusque, ORQ_CHAMP(ValeurOffusquee), ORQ_CHAMP(ModeComparaison))
ORQ_RECORD(TypeMotDePasseOffusque, ORQ_CHAMP(ValeurOffusquee), ORQ_CHAMP(ModeComparaison))
