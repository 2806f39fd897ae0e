#pragma once
// Credentials at rest (the SMTP settings, the proxy passwords). Their obfuscation only keeps them out of memory
// dumps: anyone who reads a settings file or the registry store can undo it, and the SMTP settings file lies in a
// folder every user of the machine reads.
// So each stored credential is sealed with AES-256-GCM under a random key of the user's own, kept in a file of the
// user's configuration folder that only its owner may read (0600). The stored text is the upper-case hexadecimal
// of: one format byte, the 12-byte nonce, the ciphertext, the 16-byte tag. The name of the value the credential
// is stored under is authenticated with it, so two sealed values cannot be swapped between fields.
//
// A text that does not open (another user's key, a lost key, a value edited by hand, a plain value of an older
// file) opens as nothing: the credential then reads as empty and the settings are asked again.
#include "Plateforme/TextesUtilisateur.h"

#include <QByteArray>
#include <QString>

ORQ_TEXTE(SceauSecrets_RS_CleIndisponible_S, "Impossible de lire ou de créer la clé de protection des secrets : %s")
ORQ_TEXTE(SceauSecrets_RS_EchecChiffrement, "Le chiffrement d'un secret a échoué.")

class TSceauSecrets {
 public:
  // Seals the stored text of a credential; an empty text stays empty.
  static QString Sceller(const QString& ATexteStockage, const QString& ANomValeur);
  // False, AText empty, when the text does not open under this user's key.
  static bool Ouvrir(const QString& ATexteScelle, const QString& ANomValeur, QString& ATexteStockage);
  // Whether a text has the form of a sealed one (format byte, sizes), whether it opens or not: an older store's
  // plain obfuscated value has not.
  static bool EstScelle(const QString& ATexte);
  // The key file: "talmeo/cle-secrets" in the user's configuration folder.
  static QString FichierCle();
  // Tests keep their key elsewhere; an empty text gives the usual file back. The key in memory is forgotten.
  static void DefinirFichierCle(const QString& AFichier);
};
