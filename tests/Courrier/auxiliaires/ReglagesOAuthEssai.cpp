// Writes the OAuth sign-in settings of this machine (the hive under ORQ_RACINE_MACHINE) as an administrator sets
// them: the browser relay's key, obfuscated as the console stores it, and the relay's address.
//   ReglagesOAuthEssai CLE_RELAIS ADRESSE_RELAIS

#include "Application/Systeme/MagasinRegistre.h"
#include "Courrier/FicheConfigOAuthSmtp.h"
#include "Reseau/Chiffrement/IdentifiantsOffusques.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage : ReglagesOAuthEssai CLE_RELAIS ADRESSE_RELAIS\n");
    return 2;
  }
  const QString cle = QString::fromUtf16(CleRegistreOAuthSmtp);
  const bool ecrits =
      TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, cle, QString::fromUtf16(ValeurCleRelais),
                                     TypeMotDePasseOffusque::Create(QString::fromLocal8Bit(argv[1])).VersChaineStockage()) &&
      TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, cle, QString::fromUtf16(ValeurUrlRelais),
                                     QString::fromLocal8Bit(argv[2]));
  if (!ecrits) {
    std::fprintf(stderr, "Impossible d'écrire les réglages OAuth de la machine.\n");
    return 1;
  }
  return 0;
}
