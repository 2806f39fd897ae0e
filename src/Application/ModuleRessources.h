#pragma once
// Resource modules: the files that hold the translated texts of an installation, chosen and prepared by the
// language switch and read by the translation dictionary. A module holds named resources, each in one language
// (a 16-bit language identifier); the dictionary reads one "CHAINES" resource per language. Its version is that
// of any file of the program: written beside it (VersionFichier).
//
// Layout, little-endian: the 8 bytes "ORQRES01", the number of resources (32 bits, at most 65535), then each
// resource: the length of its name (8 bits, 1 to 255), the name (ASCII letters, digits and "_"), its language
// (16 bits), the size of its data (32 bits) and the data. Nothing follows the last one. A file that does not
// follow this layout, or is larger than 64 MiB, cannot be loaded, as a file that is not a module.
//
// A loaded module (TModuleRessourcesCharge) is what stands for a module handle: each holder has its own copy.
// The program's resource module is attached to the process once it is prepared, and found from there.

#include "Plateforme/LanguesInterface.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

struct TypeRessourceModule {
  QByteArray Nom;
  uint16_t Langue = 0;
  QByteArray Donnees;
};

class TModuleRessourcesCharge {
 public:
  // The module in that file, or none when it cannot be read or is not a module.
  static std::unique_ptr<TModuleRessourcesCharge> Charger(const QString& AFichier);
  // False when the bytes do not follow the layout (ARessources then undefined).
  static bool Decoder(const QByteArray& AOctets, QList<TypeRessourceModule>& ARessources);
  static QByteArray Encoder(const QList<TypeRessourceModule>& ARessources);

  TModuleRessourcesCharge(const QString& AFichier, QList<TypeRessourceModule> ARessources)
      : FNomFichier(AFichier), FRessources(std::move(ARessources)) {}

  const QString& NomFichier() const { return FNomFichier; }
  // The languages of the resources of that name, in the module's order.
  TypeListeLangues LanguesRessource(const QByteArray& ANom) const;
  // The data of the resource of that name and language.
  bool TrouverRessource(const QByteArray& ANom, uint16_t ALangue, QByteArray& ADonnees) const;

 private:
  QString FNomFichier;
  QList<TypeRessourceModule> FRessources;
};

// The resource module attached to the program (AttacherModuleRessources), or none.
const TModuleRessourcesCharge* ModuleRessourcesAttache();
// Gives the program its resource module, freeing the one it had.
void AttacherModuleRessources(std::unique_ptr<TModuleRessourcesCharge> AModule);

// The program's resource module as the resource lookups see it: the first call prepares it
// (ChargerModuleRessourcesProcessus), later calls answer what that gave; none means the program's own texts.
const TModuleRessourcesCharge* ModuleRessourcesProgramme();
// Forgets the attached module and the lookup (tests).
void OublierModuleRessources();
// Why the program's module could not be loaded: the file at fault and what is wrong with it; empty when it was
// loaded, or before the lookup.
QString ErreurChargementModuleRessources();
void NoterErreurChargementModuleRessources(const QString& AErreur);
