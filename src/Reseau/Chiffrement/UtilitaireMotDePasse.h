#pragma once
// The check of a password under the password rules of a server: a minimum length and required kinds of
// characters. The password is checked as typed: it is never trimmed.

#include "Reseau/Chiffrement/Codage.h"

#include <QString>
#include <QStringList>

enum TypeOptionGenerationMotDePasse : uint8_t {
  OGMDP_AvecAuMoinsUneLettre,
  OGMDP_AvecAuMoinsUnChiffre,
  OGMDP_AvecAuMoinsUnCaractereSpecial,
  OGMDP_AvecMelangeMinusculeMajuscule,
  OGMDP_AvecControleIdentifiantDifferent
};
ORQ_ENUM(TypeOptionGenerationMotDePasse, OGMDP_AvecAuMoinsUneLettre, OGMDP_AvecAuMoinsUnChiffre,
         OGMDP_AvecAuMoinsUnCaractereSpecial, OGMDP_AvecMelangeMinusculeMajuscule,
         OGMDP_AvecControleIdentifiantDifferent)
using TypeOptionsGenerationMotDePasse = EnumSet<TypeOptionGenerationMotDePasse>;

struct TypeParametresSaisieMotsDePasse {
  int32_t TailleMin = 0;
  TypeOptionsGenerationMotDePasse CaracteresObligatoires;
};

class TUtilitaireMotDePasse : public TClasseNonInstanciable {
 public:
  // The classes the options require: a letter, a digit, a special character, lower and upper case.
  // OGMDP_AvecControleIdentifiantDifferent requires none: the caller puts the user's name and login among the
  // forbidden strings.
  static TypesPwdChar ClassesObligatoires(TypeOptionsGenerationMotDePasse options);
  // TCustomCodage::VerifierString without the repetition check, and false as well when the caller forbids the
  // current password and the new one is the same (a case the four errors do not report: the caller knows it).
  static bool VerifContrainte(int32_t tailleMinMotDePasse, TypeOptionsGenerationMotDePasse options,
                              const QString& motDePasse, const QStringList& chainesInterdites,
                              bool interdireMDPIdentique, bool motDePasseIdentique, TypesPwdChar& errTypesManquants,
                              bool& errTropCourt, bool& errRepetitions, bool& errChaines);
};
