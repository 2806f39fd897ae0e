#pragma once
// The language switch: decides once per process which resource module (the file of the translated texts) to use
// and in which language to start, brings the module up to date from its update folder or checks that it matches
// the program's version, loads it and attaches it to the program, so that the translation dictionary finds the
// translated texts. It also builds the list of languages the user may choose from, and keeps the user's or the
// installation's choice in the registry store for the next start.
//
// The language file, beside the executable (the bin folder), named after it with the extension ".lng": an INI
// file read as UTF-8.
//   [Configuration]  CheminMiseAJour   base URL of the update folder; absent or empty: no update
//                    MiseAJourHttpAutorisee  1: the update folder may be a plain HTTP address (refused otherwise)
//   [Module_…]       Fichier           the module's file, relative to the bin folder (or absolute)
//                    Langues           its languages, identifiers separated by ","
//                    LangueParDefaut   the start-up language when neither the command line nor the registry gives one
// The first "Module_" section (exact case) whose file exists is chosen; with an update URL, the first one.
//
// The start-up language, first found: the switch "Locale"; the user hive's value named after the executable's
// full path under "\Software\Talmeo\Locales"; the machine hive's; "LangueParDefaut"; none (the system's languages
// stay). The switch "MettreAJourDll" with the value "faux" (exact case) turns updates and the version check off.
//
// An update fetches M.sha256 (the module's SHA-256 in hexadecimal) from the update folder: a local module with that
// digest is up to date; otherwise the module is fetched, and written in place of the local file only when its
// digest is the one announced. A download that cannot be checked that way is refused: the old file stays. The
// digest and the module come from the same server, so only an HTTPS folder vouches for them: a plain HTTP folder
// is refused unless the language file allows it.

#include "Application/ModuleRessources.h"
#include "Application/Langues/PreferencesLinguistiques.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

class TCustomTraceur;

ORQ_TEXTE(ChangementDeLangue_RS_ModuleIntrouvable, "Module de ressource introuvable")
ORQ_TEXTE(ChangementDeLangue_RS_MauvaiseVersion_SS,
          "La dll de ressources n'est pas dans la bonne version (%s au lieu de %s).")
ORQ_TEXTE(ChangementDeLangue_RS_AucunModuleDans_S,
          "le fichier des langues « %s » ne désigne aucun fichier de module qui existe")
ORQ_TEXTE(ChangementDeLangue_RS_FichierLanguesIllisible_SS, "le fichier des langues « %s » ne peut pas être lu (%s)")
ORQ_TEXTE(ChangementDeLangue_RS_FichierModule_S, "(Fichier : « %s ».)")
ORQ_TEXTE(ChangementDeLangue_RS_SansTelechargement,
          "Aucun client HTTP n'est disponible pour mettre à jour le module de ressources.")
ORQ_TEXTE(ChangementDeLangue_RS_MiseAJourNonChiffree_S,
          "La mise à jour du module de ressources depuis %s est refusée : l'adresse doit commencer par https://.")
ORQ_TEXTE(Fiche_ChoixLangue_RS_FichierRedemarrageNecessaire_S,
          "La langue \"%s\" sera prise en compte au prochain démarrage de l'application.")

// The fetching side of a module's update (the HTTP client, in a later library, provides it).
struct ITelechargementModuleRessources : IInterface {
  ORQ_INTERFACE(ITelechargementModuleRessources, IInterface, "{3C1A6E52-8D4F-4B07-A2E9-5F60B71C94D8}")
  // GET of the URL: true and the body when the answer's status is 200, false for any other status; failures of
  // the exchange raise.
  virtual bool Telecharger(const QString& AUrl, QByteArray& ACorps) = 0;
};
// The fetcher the updates use; none makes every update fail (and be ignored).
void DefinirTelechargementModuleRessources(const IPtr<ITelechargementModuleRessources>& ATelechargement);
IPtr<ITelechargementModuleRessources> TelechargementModuleRessources();

struct TypeDefinitionLangue {
  uint16_t IdLangue = 0;
  uint16_t IdLangueNeutre = 0;
  bool SeuleLangueDeCetteLangueNeutre = false;
  QString Description;
  bool Actif = false;

  static TypeDefinitionLangue Create(uint16_t AIdLangue, uint16_t AIdLangueDemarrage);
};
using TypeDefinitionsLangues = QList<TypeDefinitionLangue>;

// The sections of an INI text, in file order, each with its keys in order ("; …" lines are comments).
struct TypeSectionIni {
  QString Nom;
  QList<QPair<QString, QString>> Valeurs;
  // The value of that key (letter case ignored), or empty.
  QString Valeur(const QString& ACle) const;
};
QList<TypeSectionIni> LireTexteIni(const QString& ATexte);

// One resource-module file while it is prepared.
class TModuleDeRessources {
 public:
  TModuleDeRessources(const QString& ANomFichier, TCustomTraceur* ATraceur);
  TModuleDeRessources(const TModuleDeRessources&) = delete;
  TModuleDeRessources& operator=(const TModuleDeRessources&) = delete;

  // True when the local file is up to date or was replaced. A plain HTTP folder raises
  // ChangementDeLangue_RS_MiseAJourNonChiffree_S unless AHttpAutorise.
  bool MettreAJour(const QString& ACheminMiseAJour, bool AHttpAutorise = false);
  // The loaded module, loading the file when none is held; none when it cannot be loaded.
  const TModuleRessourcesCharge* Handle();
  // The same, the caller becoming the owner: the next call loads the file again.
  std::unique_ptr<TModuleRessourcesCharge> PrendreHandle();
  // Gives the program its own copy of this module as its resource module.
  void AttacherATousLesModules();

 private:
  void Tracer(const QString& ALigne);

  QString FNomFichier;
  TCustomTraceur* FTraceur;
  std::unique_ptr<TModuleRessourcesCharge> FDernierHandle;
};

class TChangementDeLangue {
 public:
  // Reads the language file, the command line and the registry, and applies the start-up language. Raises
  // ChangementDeLangue_RS_ModuleIntrouvable without a usable module section, and the conversion error for a
  // language that is not a whole number.
  TChangementDeLangue();

  // Brings the module up to date or checks its version, loads it and attaches it; true when attached.
  bool ChargerModuleDeRessources(TCustomTraceur* ATraceur);
  // The choosable languages from those present in the loaded module.
  void ConstruireDefinitionsLangues(const TypeListeLangues& ALanguesChargees);

  const QString& NomFichierDll() const { return FNomFichierDll; }
  const QString& CheminMiseAJour() const { return FCheminMiseAJour; }
  bool MiseAJourHttpAutorisee() const { return FMiseAJourHttpAutorisee; }
  const TypeListeLangues& LanguesLng() const { return FLanguesLng; }
  uint16_t LangueDemarrage() const { return FLangueDemarrage; }
  const TypeDefinitionsLangues& DefinitionsLangues() const { return FDefinitionsLangues; }

 private:
  QString FNomFichierDll;
  QString FCheminMiseAJour;
  bool FMiseAJourHttpAutorisee = false;
  TypeListeLangues FLanguesLng;
  uint16_t FLangueDemarrage = 0;
  TypeDefinitionsLangues FDefinitionsLangues;
};

// The language file of the running program.
QString FichierLangues();

TChangementDeLangue& InstanceChangementDeLangue();
bool ChargerModuleDeRessourcesLangue(TCustomTraceur* ATraceur = nullptr);
// The module file the language switch loads (named in the messages of its failures).
QString NomFichierModuleLangue();
void ConstruireDefinitionsLangues(const TypeListeLangues& ALanguesChargees);
// The choosable languages (empty before the dictionary is built).
TypeDefinitionsLangues DefinitionsLangues();
void LibererChangementDeLangue();

// The start-up language kept for an executable: in the machine hive with AMachine, else the user's.
void EcrireLangueRegistre(bool AMachine, const QString& ACheminExecutable, uint16_t AIdLangue);
bool LireLangueRegistre(bool AMachine, const QString& ACheminExecutable, uint16_t& AIdLangue);
void SupprimerLangueRegistre(bool AMachine, const QString& ACheminExecutable);
// Removes the values of executables that no longer exist, then the key when it is left empty.
void PurgerLanguesRegistre(bool AMachine);
