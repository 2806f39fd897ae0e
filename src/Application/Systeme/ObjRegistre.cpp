/*
 * Reads and writes single text values through TMagasinRegistre, turning its true or false answers
 * into fWasError and a message in fErrorMessage. A write goes through the key's parents first,
 * then the key, then the value, and stops at the first refusal. A read checks the key before the
 * value, so that the message tells a missing key from a missing value.
 */
#include "Application/Systeme/ObjRegistre.h"

#include "Application/Systeme/MagasinRegistre.h"
#include "Plateforme/Format.h"

namespace {

// What a read takes: 16383 bytes of two-byte characters.
constexpr qsizetype OctetsLusMax = 16383;
constexpr qsizetype LongueurMax = 16384;

}  // namespace

void TRegistre::EcrireUserClef(const QString& Path, const QString& Key, const QString& Value) {
  fWasError = false;
  // The key and each of its parents, as the registry creates them.
  bool cree = !Path.isEmpty() && Path.size() <= LongueurMax;
  // For "A\B\C" this creates "A", then "A\B"; the full path follows after the loop.
  for (qsizetype fin = Path.indexOf(u'\\'); cree && fin > 0; fin = Path.indexOf(u'\\', fin + 1))
    cree = TMagasinRegistre::CreerCle(TypeRucheRegistre::Utilisateur, Path.left(fin));
  if (cree) cree = TMagasinRegistre::CreerCle(TypeRucheRegistre::Utilisateur, Path);
  if (!cree) {
    fErrorMessage = Format(ObjRegistre_RS_CreateKeyFailed_S, {Path});
    fWasError = true;
    return;
  }
  // A value longer than a read takes would be written but never found again: refuse it now instead.
  if (Key.size() > LongueurMax || Value.size() * 2 > OctetsLusMax ||
      !TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Utilisateur, Path, Key, Value)) {
    fErrorMessage = Format(ObjRegistre_RS_SetValueFailed_SS, {Path, Key});
    fWasError = true;
  }
}

QString TRegistre::Lire(bool utilisateur, const QString& Path, const QString& Key) {
  fWasError = false;
  const TypeRucheRegistre ruche = utilisateur ? TypeRucheRegistre::Utilisateur : TypeRucheRegistre::Machine;
  if (!TMagasinRegistre::CleExiste(ruche, Path)) {
    fErrorMessage = Format(ObjRegistre_RS_OpenKeyFailed_S, {Path});
    fWasError = true;
    return QString();
  }
  QString valeur;
  // A stored value of 8191 characters takes 16382 bytes and is returned; one of 8192 takes 16384
  // and is reported as not found.
  if (!TMagasinRegistre::LireValeur(ruche, Path, Key, valeur) || valeur.size() * 2 > OctetsLusMax) {
    fErrorMessage = Format(ObjRegistre_RS_KeyNotFound_SS, {Key, Path});
    fWasError = true;
    return QString();
  }
  // The text ends at its first null character, as a C string would.
  const qsizetype nul = valeur.indexOf(QChar(0));
  return nul < 0 ? valeur : valeur.left(nul);
}

QString TRegistre::LireUserClef(const QString& Path, const QString& Key) { return Lire(true, Path, Key); }

QString TRegistre::LireClef(const QString& Path, const QString& Key) { return Lire(false, Path, Key); }
