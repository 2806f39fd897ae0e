/*
 * Draws random strings from character classes and checks given strings against similar rules.
 * Without required classes, characters come from one merged pool; with them, a class is picked
 * first, then a character in it, while the classes still owed are tracked. The check sorts
 * characters by range instead of by the drawing texts, so it also counts characters that are never
 * drawn. No state is kept between calls.
 */
#include "Reseau/Chiffrement/Codage.h"

#include "Reseau/Chiffrement/FournisseursCrypto.h"
#include "Plateforme/Exceptions.h"

#include <QLocale>

#include <vector>

namespace {

// The enum values run from 0 to 4 and serve directly as indexes into the five-entry arrays below.
constexpr TypePwdChar kClasses[] = {tcNum, tcLet, tcMin, tcMaj, tcSpe};

// The text must not be empty: callers test it first, or pick from classes that still have
// characters.
QChar Tirer(const QString& texte) { return texte.at(static_cast<qsizetype>(EntierAleatoire(static_cast<uint32_t>(texte.size())))); }

[[noreturn]] void LeverPlusDeCaracteres(int32_t n) {
  throw EArgumentOutOfRangeException(Codage_RS_AucunCaractereDisponible_D, {n});
}

}  // namespace

QString TCustomCodage::CaracteresTirage(TypePwdChar classe) {
  switch (classe) {
    case tcNum: return QStringLiteral("23456789");
    case tcLet: return QStringLiteral("abcdefghjkmnpqrstuvwxyzABCDEFGHJKMNPQRSTUVWXYZ");
    case tcMin: return QStringLiteral("abcdefghjkmnpqrstuvwxyz");
    case tcMaj: return QStringLiteral("ABCDEFGHJKMNPQRSTUVWXYZ");
    case tcSpe: return QStringLiteral("&$*%!?#@+=");
  }
  return QString();
}

// Goes by ranges, so '0' counts as a digit although it is never drawn, and 'é' or a space counts
// as special.
bool TCustomCodage::CaractereDeClasse(QChar caractere, TypePwdChar classe) {
  const char16_t c = caractere.unicode();
  const bool chiffre = c >= u'0' && c <= u'9';
  const bool minuscule = c >= u'a' && c <= u'z';
  const bool majuscule = c >= u'A' && c <= u'Z';
  switch (classe) {
    case tcNum: return chiffre;
    case tcLet: return minuscule || majuscule;
    case tcMin: return minuscule;
    case tcMaj: return majuscule;
    case tcSpe: return !chiffre && !minuscule && !majuscule;
  }
  return false;
}

QString TCustomCodage::GetRandomString(int32_t n, bool sansRepetition, TypesPwdChar possibles,
                                       TypesPwdChar obligatoires, const TypeOccurences& occurencesMax) {
  const TypesPwdChar utilisables0 = possibles + obligatoires;
  if (sansRepetition) {
    // Counts distinct characters because classes overlap: tcLet with tcMin offers 46, not 69.
    QString distincts;
    for (TypePwdChar classe : utilisables0)
      for (QChar c : CaracteresTirage(classe))
        if (!distincts.contains(c)) distincts += c;
    if (distincts.size() < n)
      throw EArgumentOutOfRangeException(Codage_RS_CorpusInsuffisantSansDoublons, {n, static_cast<int>(distincts.size())});
  }
  if (n <= 0) return QString();

  QString resultat;
  resultat.reserve(n);
  if (obligatoires.EstVide()) {
    QString pool;
    for (TypePwdChar classe : possibles) pool += CaracteresTirage(classe);
    for (int32_t i = 0; i < n; ++i) {
      if (pool.isEmpty()) LeverPlusDeCaracteres(n);
      const QChar c = Tirer(pool);
      resultat += c;
      // Removes every copy of the character, since overlapping classes put the same letter in the
      // pool twice.
      if (sansRepetition) pool.remove(c);
    }
    return resultat;
  }

  // Each position can satisfy one missing class at most, so a shorter string could never hold them
  // all.
  if (n < obligatoires.Nombre())
    throw EArgumentOutOfRangeException(Codage_RS_NombreDeCaracteresInsuffisant, {n, obligatoires.Nombre()});
  std::array<QString, 5> textes;
  TypeOccurences restants = occurencesMax;
  for (TypePwdChar classe : kClasses) textes[classe] = CaracteresTirage(classe);
  TypesPwdChar utilisables = utilisables0;
  TypesPwdChar manquantes = obligatoires;
  // A character drawn leaves every class's text: overlapping classes (letters with lower and upper case) must
  // not give it again.
  auto retirer = [&](QChar c) {
    for (TypePwdChar classe : kClasses) {
      textes[classe].remove(c);
      if (textes[classe].isEmpty()) utilisables -= classe;
    }
  };

  for (int32_t p = 0; p < n; ++p) {
    // As many positions are left as classes still owed, so each one must now go to a missing
    // class. With n = 4 and three required classes, a first draw outside them leaves 3 positions
    // for 3 classes, and the rest is forced. The gap shrinks by at most one per turn, so this
    // equality cannot be skipped.
    if (manquantes.Nombre() == n - p) {
      for (TypePwdChar classe : manquantes) {
        if (textes[classe].isEmpty()) LeverPlusDeCaracteres(n);
        const QChar c = Tirer(textes[classe]);
        resultat += c;
        if (sansRepetition) retirer(c);
      }
      break;
    }
    std::vector<TypePwdChar> candidates;
    for (TypePwdChar classe : utilisables) candidates.push_back(classe);
    if (candidates.empty()) LeverPlusDeCaracteres(n);
    const TypePwdChar classe = candidates[EntierAleatoire(static_cast<uint32_t>(candidates.size()))];
    const QChar c = Tirer(textes[classe]);
    resultat += c;
    manquantes -= classe;
    // A limit of 2 drops to 1 at the first draw and to 0 at the second, which withdraws the class.
    // The test for -1 comes first so that an unlimited class is never decremented.
    if (restants[classe] != -1 && --restants[classe] <= 0) utilisables -= classe;
    if (sansRepetition) retirer(c);
  }
  return resultat;
}

bool TCustomCodage::VerifierString(const QString& chaine, int32_t nbCaracteresMin, bool sansRepetition,
                                   TypesPwdChar obligatoires, const QStringList& chainesInterdites,
                                   const TypeOccurences& occurencesMin, TypesPwdChar& errTypesManquants,
                                   bool& errTropCourt, bool& errRepetitions, bool& errChaines) {
  errTypesManquants = TypesPwdChar();
  errTropCourt = false;
  errRepetitions = false;
  errChaines = false;

  // The comparison is case-sensitive: "aA" holds no repetition. The search stops at the first one
  // found.
  if (sansRepetition)
    for (qsizetype i = 0; i < chaine.size() && !errRepetitions; ++i)
      errRepetitions = chaine.indexOf(chaine.at(i), i + 1) >= 0;
  errTropCourt = chaine.size() < nbCaracteresMin;

  // Counted whatever the required classes, so that a minimum of occurrences is checked against what is there.
  std::array<int32_t, 5> comptes{};
  for (QChar c : chaine)
    for (TypePwdChar classe : kClasses)
      if (CaractereDeClasse(c, classe)) ++comptes[classe];
  for (TypePwdChar classe : kClasses) {
    const bool requiseAbsente = comptes[classe] == 0 && obligatoires.Contient(classe);
    // Applies to classes that are not required too: a minimum of 2 with one digit present reports
    // tcNum.
    const bool tropPeu = occurencesMin[classe] != -1 && comptes[classe] < occurencesMin[classe];
    if (requiseAbsente || tropPeu) errTypesManquants += classe;
  }

  // Both sides are lowered with the same default locale, so they stay comparable.
  const QLocale locale;
  const QString minuscules = locale.toLower(chaine);
  for (const QString& interdite : chainesInterdites)
    if (locale.toLower(interdite) == minuscules) {
      errChaines = true;
      break;
    }
  return errTypesManquants.EstVide() && !errTropCourt && !errRepetitions && !errChaines;
}
