/*
 * Turns password options into required character classes, has TCustomCodage::VerifierString judge
 * the password against them, and adds the refusal of an unchanged password.
 */
#include "Reseau/Chiffrement/UtilitaireMotDePasse.h"

TypesPwdChar TUtilitaireMotDePasse::ClassesObligatoires(TypeOptionsGenerationMotDePasse options) {
  TypesPwdChar classes;
  if (options.Contient(OGMDP_AvecAuMoinsUneLettre)) classes += tcLet;
  if (options.Contient(OGMDP_AvecAuMoinsUnChiffre)) classes += tcNum;
  if (options.Contient(OGMDP_AvecAuMoinsUnCaractereSpecial)) classes += tcSpe;
  // This single option adds two classes, since a mix needs both a lower-case and an upper-case
  // letter.
  if (options.Contient(OGMDP_AvecMelangeMinusculeMajuscule)) {
    classes += tcMin;
    classes += tcMaj;
  }
  return classes;
}

bool TUtilitaireMotDePasse::VerifContrainte(int32_t tailleMinMotDePasse, TypeOptionsGenerationMotDePasse options,
                                            const QString& motDePasse, const QStringList& chainesInterdites,
                                            bool interdireMDPIdentique, bool motDePasseIdentique,
                                            TypesPwdChar& errTypesManquants, bool& errTropCourt,
                                            bool& errRepetitions, bool& errChaines) {
  // Works on a copy, so the caller's list keeps its duplicates.
  QStringList distinctes = chainesInterdites;
  distinctes.removeDuplicates();
  const bool valide = TCustomCodage::VerifierString(motDePasse, tailleMinMotDePasse, false, ClassesObligatoires(options),
                                                    distinctes, OccurencesSansLimite, errTypesManquants, errTropCourt,
                                                    errRepetitions, errChaines);
  // With a valid password and both flags true the answer is false; with either flag false,
  // VerifierString's verdict stands alone.
  return valide && !(interdireMDPIdentique && motDePasseIdentique);
}
