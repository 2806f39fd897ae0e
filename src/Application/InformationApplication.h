#pragma once
// The identity of a running application of the product family: its product, its kind (single-user program,
// client, server, administration console…), version and platform, the country its copy is distributed for and
// the deployment environment it runs in. Built once at start-up, before the application object; the console also
// builds some to describe the server applications it administers and compares them with ApplicationsCompatibles.

#include "Application/Version.h"
#include "Objets/PaysDistribution.h"
#include "Objets/ProduitTalmeo.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QString>
#include <cstdint>

enum TypeGenreApplicationTalmeo : uint8_t {
  GAT_Monoposte,
  GAT_Client,
  GAT_ServeurDonnees,
  GAT_Relais,
  GAT_ServeurHttp,
  GAT_Controleur,
  GAT_ServiceWeb,
  GAT_AdminServeurDonnees,  // this console
  GAT_AdminRelais,
  GAT_AdminServeurHttp,
  GAT_AdminControleur,
  GAT_AdminServiceWeb,
  GAT_Varnelle,
  GAT_Indefini,
  GAT_Surveillant,
  GAT_AdminClientEchangeData,
  GAT_ClientEchangeData
};

enum TypeEnvironnementDeploiement : uint8_t { ED_Production, ED_PreProduction, ED_Developpement };

// Where the environment is kept between runs, besides the command line.
enum TypeSourceEnvironnementDeploiement : uint8_t { sedAucune, sedRegistre, sedVariableEnvironnement };

// Options of a version label; callers pass them as a byte in which member n is bit n.
enum TypeOptionLibelleVersion : uint8_t {
  olvSansNom = 0,        // no name before the version
  olvAvecGenre = 1,      // the full application name instead of the product name
  olvReserve2 = 2,
  olvReserve3 = 3,
  olvAvecPlateforme = 4  // the platform after the version
};
ORQ_ENUM(TypeOptionLibelleVersion, olvSansNom, olvAvecGenre, olvReserve2, olvReserve3, olvAvecPlateforme)
using TypeOptionsLibelleVersion = EnumSet<TypeOptionLibelleVersion>;

ORQ_TEXTE(ImplInformationApplication_RS_VersionMonoposte, "Monoposte")
ORQ_TEXTE(ImplInformationApplication_RS_VersionClient, "Client")
ORQ_TEXTE(ImplInformationApplication_RS_VersionServeur, "Serveur")
ORQ_TEXTE(ImplInformationApplication_RS_VersionRelais, "Relais")
ORQ_TEXTE(ImplInformationApplication_RS_VersionNet, ".net")
ORQ_TEXTE(ImplInformationApplication_RS_VersionControleur, "Contrôleur")
ORQ_TEXTE(ImplInformationApplication_RS_VersionServiceWeb, "Service web")
ORQ_TEXTE(ImplInformationApplication_RS_VersionAdminServeur, "Administration Serveur")
ORQ_TEXTE(ImplInformationApplication_RS_VersionAdminRelais, "Administration Relais")
ORQ_TEXTE(ImplInformationApplication_RS_VersionAdminServeurHttp_SS, "Administration %s%s")
ORQ_TEXTE(ImplInformationApplication_RS_VersionAdminControleur, "Administration Contrôleur")
ORQ_TEXTE(ImplInformationApplication_RS_VersionAdminServiceWeb_SS, "Administration %s %s")
ORQ_TEXTE(ImplInformationApplication_RS_VersionApplicationNonIdentifiee, "Application")
ORQ_TEXTE(ImplInformationApplication_RS_VersionSurveillant, "Surveillant")
ORQ_TEXTE(ImplInformationApplication_RS_VersionAdminClientEchangeData_SS, "Administration %s%s")
ORQ_TEXTE(ImplInformationApplication_RS_VersionClientEchangeData, ".data")

ORQ_TEXTE(I_InformationApplication_RS_EnvironnementProduction, "Environnement Production")
ORQ_TEXTE(I_InformationApplication_RS_EnvironnementPreProduction, "Environnement PréProduction")
ORQ_TEXTE(I_InformationApplication_RS_EnvironnementDeveloppement, "Environnement Développement")

struct IInformationApplication : IInterface {
  ORQ_INTERFACE(IInformationApplication, IInterface, "{BA438C2C-D1FB-4457-82B3-52BF1C57E4E1}")
  virtual TypeVersion GetVersion() = 0;
  virtual QString GetNomProduit() = 0;
  virtual QString GetNomApplication() = 0;
  virtual QString GetNomProduitEtVersion() = 0;
  virtual QString GetCodeProduit() = 0;
  virtual QString GetCodeGenreApplication() = 0;
  virtual TypePaysDistribution GetPaysDistribution() = 0;
  virtual QString GetLibelleNumeroVersion() = 0;
  virtual TypeProduitTalmeo GetProduit() = 0;
  virtual TypePlateforme GetPlateforme() = 0;
  virtual TypeGenreApplicationTalmeo GetGenreApplication() = 0;
  virtual bool GetPaysDistributionParDefaut() = 0;
  virtual TypeEnvironnementDeploiement GetEnvironnementDeploiement() = 0;
  virtual void SetEnvironnementDeploiement(TypeEnvironnementDeploiement AEnvironnement) = 0;
  virtual QString GetLibelleVersion(int32_t ANombreNumeros, TypeOptionsLibelleVersion AOptions) = 0;
  virtual QString GetLibelleVersionDe(const TypeVersion& AVersion, int32_t ANombreNumeros,
                                      TypeOptionsLibelleVersion AOptions) = 0;
  virtual QString GetLibelleVersionProduit(const TypeVersion& AVersion, int32_t ANombreNumeros,
                                           TypeOptionsLibelleVersion AOptions, TypeProduitTalmeo AProduit,
                                           TypeGenreApplicationTalmeo AGenre) = 0;
  virtual uint32_t NumeroVersionAfficheProduit(TypeProduitTalmeo AProduit, uint32_t ANumeroMajeur,
                                               int32_t ADecalage) = 0;
  virtual uint32_t NumeroVersionAffiche(uint32_t ANumeroMajeur) = 0;
  virtual QString LibelleNumeroVersionAffiche(uint32_t ANumeroMajeur) = 0;
  virtual bool GetAvecSourceEnvironnement() = 0;
};

// "MONOPOSTE", "CLIENT", "ADMINSERVEUR"…; empty outside the enumeration.
QString CodeGenreApplication(TypeGenreApplicationTalmeo AGenre);
// "production", "staging", "development"; and its label for the menus.
QString MotCleEnvironnement(TypeEnvironnementDeploiement AEnvironnement);
QString LibelleEnvironnement(TypeEnvironnementDeploiement AEnvironnement);
// The environment whose keyword equals the text, letter case ignored; false for any other text.
bool EnvironnementDepuisMotCle(const QString& ATexte, TypeEnvironnementDeploiement& AEnvironnement);
// Same code, product, kind and country, and the versions equal once cut or padded to ANombreNumeros numbers.
bool ApplicationsCompatibles(const IPtr<IInformationApplication>& A, const IPtr<IInformationApplication>& B,
                             int32_t ANombreNumeros);
