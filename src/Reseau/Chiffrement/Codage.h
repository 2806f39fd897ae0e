#pragma once
// Random strings made from character classes (digits, letters, lower case, upper case, special characters),
// with classes that must appear and, optionally, no repeated character; and the check of a string against the
// same kind of rules. Every draw comes from the cryptographic generator: these strings serve as passwords.

#include "Objets/ClasseFinalisable.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Plateforme/TypeInfo.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

ORQ_TEXTE(Codage_RS_CorpusInsuffisantSansDoublons,
          "Le nombre de caractères demandé sans doublons (%d) dépasse l'ensemble des caractères disponibles (%d)")
ORQ_TEXTE(Codage_RS_NombreDeCaracteresInsuffisant,
          "Le nombre de caractères demandé (%d) doit être supérieur ou égal aux nombres d'éléments obligatoires à "
          "insérer (%d)")
ORQ_TEXTE(Codage_RS_AucunCaractereDisponible_D,
          "Aucun caractère ne peut plus être tiré pour composer les %d caractères demandés")

enum TypePwdChar : uint8_t { tcNum, tcLet, tcMin, tcMaj, tcSpe };
ORQ_ENUM(TypePwdChar, tcNum, tcLet, tcMin, tcMaj, tcSpe)
using TypesPwdChar = EnumSet<TypePwdChar>;

// Per class; -1 means no limit.
using TypeOccurences = std::array<int32_t, 5>;
inline constexpr TypeOccurences OccurencesSansLimite{-1, -1, -1, -1, -1};

class TCustomCodage : public TClasseNonInstanciable {
 public:
  // The characters drawn for a class (the look-alikes 0, 1, i, l, o, I, L and O left out).
  static QString CaracteresTirage(TypePwdChar classe);
  // The class a character counts in when checking: a letter counts in tcLet and in tcMin or tcMaj; anything that
  // is not an ASCII digit or letter is special.
  static bool CaractereDeClasse(QChar caractere, TypePwdChar classe);

  // n characters drawn from the classes of possibles and obligatoires, each class of obligatoires at least once,
  // a class drawn at most occurencesMax times. With sansRepetition no character appears twice, whichever class
  // gave it. Impossible requests raise EArgumentOutOfRangeException and draw nothing.
  static QString GetRandomString(int32_t n, bool sansRepetition, TypesPwdChar possibles, TypesPwdChar obligatoires,
                                 const TypeOccurences& occurencesMax = OccurencesSansLimite);

  // True when the string breaks no rule; each broken rule is reported: the classes missing (required and absent,
  // or present fewer times than occurencesMin asks), too short, a repeated character (when sansRepetition), equal
  // to a forbidden string ignoring case (the whole string, not a part). Never raises for a bad string.
  static bool VerifierString(const QString& chaine, int32_t nbCaracteresMin, bool sansRepetition,
                             TypesPwdChar obligatoires, const QStringList& chainesInterdites,
                             const TypeOccurences& occurencesMin, TypesPwdChar& errTypesManquants,
                             bool& errTropCourt, bool& errRepetitions, bool& errChaines);
};
