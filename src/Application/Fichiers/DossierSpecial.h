#pragma once
// The special folders: where every part of the program keeps its files. Each folder is built by one rule from a
// root, the application's identity and a level:
//   root / "Talmeo" [/ product code [/ application name part [/ "TOUTES VERSIONS" | / "VERSION x-y"]]]
//        [/ country code] [/ sub-folder] [/ instance] /
// The roots: the machine's common data (the machine root of the registry store, "/var/lib/talmeo" unless
// ORQ_RACINE_MACHINE says otherwise), the user's documents (XDG), and the temporary folder. An administrator moves
// the first two by values of the machine key "SOFTWARE\Talmeo\SurchargeRepertoiresWindows" of the registry store:
// a value named after the executable's folder (for that folder only) or "CSIDL_COMMON_APPDATA" for the common
// data, "CSIDL_MYDOCUMENTS" for the documents. An override that is not an absolute path is refused with
// DossierSpecial_RS_SurchargeInvalide_SS.
//
// Names from outside (the switch "instance", an execution context's identifier) must be simple names
// (EstNomSimple): one that would lead out of the folder raises DossierSpecial_RS_NomInvalide_SS.

#include "Application/Systeme/ContexteExecution.h"
#include "Application/InformationApplication.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>

ORQ_TEXTE(DossierSpecial_RS_SurchargeInvalide_SS,
          "Surcharge de dossier invalide « %s » : « %s » n'est pas un chemin absolu.")
ORQ_TEXTE(DossierSpecial_RS_NomInvalide_SS, "Nom de dossier invalide pour %s : « %s ».")
ORQ_TEXTE(DossierSpecial_RS_SurchargeAbsente_S, "Surcharge de dossier inconnue : « %s ».")
ORQ_TEXTE(DossierSpecial_RS_DossierVide, "Nom de dossier vide.")

enum TypeNiveauDossierSpecial : uint8_t {
  NDS_Societe,            // "Talmeo"
  NDS_Produit,            // then the product code
  NDS_Application,        // then the application name part
  NDS_ApplicationCommun,  // then "TOUTES VERSIONS"
  NDS_AppliVersionnee     // then "VERSION x-y" or "VERSION x-y (label)"
};

enum TypeRacineDossierSpecial : uint8_t { rdsDonneesCommunes, rdsDocuments, rdsTemporaire };

enum TypeOptionDossierSpecial : uint8_t { odsCreer, odsParPays };
ORQ_ENUM(TypeOptionDossierSpecial, odsCreer, odsParPays)
using TypeOptionsDossierSpecial = EnumSet<TypeOptionDossierSpecial>;

struct IDossierSpecial : IInterface {
  ORQ_INTERFACE(IDossierSpecial, IInterface, "{97D44588-E77B-4674-AF7C-41BC63C241CF}")
  // GetDossierNomme with the application's kind code as the name.
  virtual QString GetDossier(TypeRacineDossierSpecial ARacine, TypeNiveauDossierSpecial ANiveau,
                             TypeOptionsDossierSpecial AOptions, const QString& ASousDossier) = 0;
  virtual QString GetDossierNomme(const QString& ANom, TypeRacineDossierSpecial ARacine,
                                  TypeNiveauDossierSpecial ANiveau, TypeOptionsDossierSpecial AOptions,
                                  const QString& ASousDossier) = 0;
  virtual QString GetDossierContexte(const IPtr<IContexteExecution>& AContexte) = 0;
  // Computed on first call, then the same text.
  virtual QString GetDossierDonnees() = 0;
  // Stored as given and created with its parents; true when it exists afterwards.
  virtual bool SetDossierDonnees(const QString& ADossier) = 0;
};

struct ISurchargeRepertoiresWindows : IInterface {
  ORQ_INTERFACE(ISurchargeRepertoiresWindows, IInterface, "{FF8041E9-5993-4B71-9F0B-0012AAB871B3}")
  // False (nothing changed) when the name is already there.
  virtual bool AjouterSurcharge(const QString& ANom, const QString& AValeur) = 0;
  virtual QStringList GetNomsSurcharges() = 0;
  // Raises DossierSpecial_RS_SurchargeAbsente_S for a name that is not there.
  virtual QString GetValeurSurcharge(const QString& ANom) = 0;
};

class TSurchargeRepertoireWindows : public TObjetInterfacable, public ISurchargeRepertoiresWindows {
  ORQ_INTERFACES(TSurchargeRepertoireWindows, TObjetInterfacable, ISurchargeRepertoiresWindows)

 public:
  TSurchargeRepertoireWindows() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool AjouterSurcharge(const QString& ANom, const QString& AValeur) override;
  QStringList GetNomsSurcharges() override { return FSurcharges.keys(); }
  QString GetValeurSurcharge(const QString& ANom) override;

 private:
  QMap<QString, QString> FSurcharges;
};

// The registry key of the overrides, in the machine hive.
QString CleSurchargesRepertoires();
// Writes every pair of the list under the key; nothing when the store cannot be written.
void EcrireSurchargesRepertoires(const IPtr<ISurchargeRepertoiresWindows>& ASurcharges);
// The two root overrides, empty when none; raises DossierSpecial_RS_SurchargeInvalide_SS for a relative path.
void LireSurchargesRepertoires(QString& ADonneesCommunes, QString& ADocuments);
// The folder of the internal files of an executable (the program's own when empty):
// root / "Talmeo" / "_Interne" / "Applications" / the executable's path without extension, "/" written "#".
QString DossierApplicationsInternes(const QString& ACheminExecutable = QString());

class TDossierSpecial : public TObjetInterfacable, public IDossierSpecial {
  ORQ_INTERFACES(TDossierSpecial, TObjetInterfacable, IDossierSpecial)

 public:
  TDossierSpecial(const IPtr<IInformationApplication>& AInformationApplication,
                  const IPtr<IContexteExecution>& AContexteExecution,
                  const IPtr<ISurchargeRepertoiresWindows>& ASurchargeRepertoiresWindows);

  QString GetDossier(TypeRacineDossierSpecial ARacine, TypeNiveauDossierSpecial ANiveau,
                     TypeOptionsDossierSpecial AOptions, const QString& ASousDossier) override;
  QString GetDossierNomme(const QString& ANom, TypeRacineDossierSpecial ARacine, TypeNiveauDossierSpecial ANiveau,
                          TypeOptionsDossierSpecial AOptions, const QString& ASousDossier) override;
  QString GetDossierContexte(const IPtr<IContexteExecution>& AContexte) override;
  QString GetDossierDonnees() override;
  bool SetDossierDonnees(const QString& ADossier) override;

  // The system's roots, without override.
  static QString RacineDonneesCommunesSysteme();
  static QString RacineDocumentsSysteme();

 private:
  IPtr<IInformationApplication> FInformationApplication;
  QString FDossierDonnees;
  QString FRacineDonneesCommunes;
  QString FRacineDocuments;
};
