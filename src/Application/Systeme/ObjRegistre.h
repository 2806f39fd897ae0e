#pragma once
// TRegistre: single text values of the registry store, read and written without raising. A failure sets
// fWasError and leaves its message in fErrorMessage (kept until the next failure); a success only clears
// fWasError. Callers keep key paths, value names and values to 16384 characters.

#include "Plateforme/TextesUtilisateur.h"

#include <QString>

ORQ_TEXTE(ObjRegistre_RS_CreateKeyFailed_S, "CreateKey failed for path \"%s\"")
ORQ_TEXTE(ObjRegistre_RS_SetValueFailed_SS, "RegSetValueEx failed for path \"%s\" key \"%s\"")
ORQ_TEXTE(ObjRegistre_RS_OpenKeyFailed_S, "OpenKey failed for path \"%s\"")
ORQ_TEXTE(ObjRegistre_RS_KeyNotFound_SS, "Key \"%s\" not found in path \"%s\"")

class TRegistre {
 public:
  // Writes the value under the current user's key Path, creating the key and its parents when missing.
  void EcrireUserClef(const QString& Path, const QString& Key, const QString& Value);
  // The value under the current user's key Path; empty on failure.
  QString LireUserClef(const QString& Path, const QString& Key);
  // The value under the machine's key Path; empty on failure.
  QString LireClef(const QString& Path, const QString& Key);

  bool fWasError = false;
  QString fErrorMessage;

 private:
  QString Lire(bool utilisateur, const QString& Path, const QString& Key);
};
