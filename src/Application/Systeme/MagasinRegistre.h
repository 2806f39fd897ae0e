#pragma once
// The file-backed store that stands for the registry: string values under keys, in two hives, the machine's and
// the current user's. Each hive is one JSON file: the machine's under the machine root ("registre/machine.json"),
// the user's under the user's XDG configuration folder ("talmeo/registre.json"). Key names compare without regard
// to letter case, value names exactly. Writes replace the file whole (temporary file renamed).
//
// Like the registry calls it stands for, it reports failures by its answers and never raises: an unreadable or
// malformed file reads as an empty hive, and is left as it is (a write to it then fails).

#include <QString>
#include <QStringList>

enum class TypeRucheRegistre : uint8_t { Machine, Utilisateur };

class TMagasinRegistre {
 public:
  // The machine root: ORQ_RACINE_MACHINE when set, else "/var/lib/talmeo". Also the root of the machine-wide data.
  static QString RacineMachine();
  // The file of a hive.
  static QString FichierRuche(TypeRucheRegistre ARuche);
  // Makes the folder and those missing above it, each 0755 whatever the umask: every user reads the machine tree,
  // its maker alone writes it. A folder there already keeps its modes (one shared on purpose keeps its sticky bit).
  static bool CreerDossierMachine(const QString& ADossier);
  // Tests put the two files elsewhere; empty texts give the usual ones back.
  static void DefinirFichiers(const QString& AMachine, const QString& AUtilisateur);

  static bool CleExiste(TypeRucheRegistre ARuche, const QString& ACle);
  // False when the key or the value is missing (AValeur unchanged).
  static bool LireValeur(TypeRucheRegistre ARuche, const QString& ACle, const QString& ANom, QString& AValeur);
  // Creates the key when missing; false when the hive cannot be written.
  static bool CreerCle(TypeRucheRegistre ARuche, const QString& ACle);
  static bool EcrireValeur(TypeRucheRegistre ARuche, const QString& ACle, const QString& ANom,
                           const QString& AValeur);
  // The names of the key's values; none for a missing key.
  static QStringList NomsValeurs(TypeRucheRegistre ARuche, const QString& ACle);
  // The names of the key's direct sub-keys, as stored, in the registry's order (letter case ignored); a key that
  // only leads to deeper ones counts as one. None for a missing key or one without sub-keys.
  static QStringList NomsSousCles(TypeRucheRegistre ARuche, const QString& ACle);
  // Removes the value, and the key when it is left without values; a missing value or key is no failure. False
  // when the hive cannot be written.
  static bool SupprimerValeur(TypeRucheRegistre ARuche, const QString& ACle, const QString& ANom);
  // Removes the key with its values; a missing key is no failure.
  static bool SupprimerCle(TypeRucheRegistre ARuche, const QString& ACle);
};
