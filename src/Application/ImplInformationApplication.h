#pragma once
// TInformationApplication: the application information (see InformationApplication.h), and
// TInformationApplicationCommuneTalmeo, which takes the distribution country from the ".distrib" file beside the
// executable.
//
// The deployment environment is fixed at construction: the command-line switch "env" when it has a value (a
// keyword, letter case ignored; any other text gives production); otherwise the source: the per-user key
// "Software\Talmeo\EnvironnementDeploiement" of the registry store (a value named after the executable's full
// path), the environment variable QZ_ENVIRONNEMENT, or nothing.

#include "Application/InformationApplication.h"
#include "Objets/ObjetInterfacable.h"

ORQ_TEXTE(ImplInformationApplication_RS_CleEnvironnement, "Software\\Talmeo\\EnvironnementDeploiement")

class TInformationApplication : public TObjetInterfacable, public IInformationApplication {
  ORQ_INTERFACES(TInformationApplication, TObjetInterfacable, IInformationApplication)

 public:
  // Another application, described in full.
  TInformationApplication(const QString& ACodeProduit, TypeProduitTalmeo AProduit, TypeGenreApplicationTalmeo AGenre,
                          const TypeVersion& AVersion, TypePlateforme APlateforme,
                          TypePaysDistribution APaysDistribution, TypeSourceEnvironnementDeploiement ASource);
  // The running program: its own version and platform.
  TInformationApplication(const QString& ACodeProduit, TypeProduitTalmeo AProduit, TypeGenreApplicationTalmeo AGenre,
                          TypePaysDistribution APaysDistribution, TypeSourceEnvironnementDeploiement ASource);

  TypeVersion GetVersion() override { return FVersion; }
  QString GetNomProduit() override { return FNomProduit; }
  QString GetNomApplication() override { return FNomApplication; }
  QString GetNomProduitEtVersion() override { return FNomProduitEtVersion; }
  QString GetCodeProduit() override { return FCodeProduit; }
  QString GetCodeGenreApplication() override { return FCodeGenre; }
  TypePaysDistribution GetPaysDistribution() override { return FPaysDistribution; }
  QString GetLibelleNumeroVersion() override { return FLibelleNumeroVersion; }
  TypeProduitTalmeo GetProduit() override { return FProduit; }
  TypePlateforme GetPlateforme() override { return FPlateforme; }
  TypeGenreApplicationTalmeo GetGenreApplication() override { return FGenre; }
  bool GetPaysDistributionParDefaut() override { return FPaysParDefaut; }
  TypeEnvironnementDeploiement GetEnvironnementDeploiement() override { return FEnvironnement; }
  void SetEnvironnementDeploiement(TypeEnvironnementDeploiement AEnvironnement) override;
  QString GetLibelleVersion(int32_t ANombreNumeros, TypeOptionsLibelleVersion AOptions) override;
  QString GetLibelleVersionDe(const TypeVersion& AVersion, int32_t ANombreNumeros,
                              TypeOptionsLibelleVersion AOptions) override;
  QString GetLibelleVersionProduit(const TypeVersion& AVersion, int32_t ANombreNumeros,
                                   TypeOptionsLibelleVersion AOptions, TypeProduitTalmeo AProduit,
                                   TypeGenreApplicationTalmeo AGenre) override;
  uint32_t NumeroVersionAfficheProduit(TypeProduitTalmeo AProduit, uint32_t ANumeroMajeur,
                                       int32_t ADecalage) override;
  uint32_t NumeroVersionAffiche(uint32_t ANumeroMajeur) override;
  QString LibelleNumeroVersionAffiche(uint32_t ANumeroMajeur) override;
  bool GetAvecSourceEnvironnement() override { return FSourceEnvironnement != sedAucune; }

  // The application name of a product name for a kind ("Administration Serveur ORQ"…).
  static QString NomApplicationDe(const QString& ANomProduit, TypeGenreApplicationTalmeo AGenre);

 protected:
  bool FPaysParDefaut = false;

 private:
  void LireEnvironnement();

  QString FCodeProduit;
  TypeProduitTalmeo FProduit;
  TypeGenreApplicationTalmeo FGenre;
  TypeVersion FVersion;
  TypePlateforme FPlateforme;
  TypePaysDistribution FPaysDistribution;
  TypeEnvironnementDeploiement FEnvironnement = ED_Production;
  TypeSourceEnvironnementDeploiement FSourceEnvironnement;
  QString FLibelleNumeroVersion;
  QString FNomProduit;
  QString FNomApplication;
  QString FNomProduitEtVersion;
  QString FCodeGenre;
};

class TInformationApplicationCommuneTalmeo : public TInformationApplication {
  ORQ_CLASSE(TInformationApplicationCommuneTalmeo, TInformationApplication)

 public:
  TInformationApplicationCommuneTalmeo(TypeProduitTalmeo AProduit, TypeGenreApplicationTalmeo AGenre,
                                       bool AAvecFichierDistribution, TypePaysDistribution APaysParDefaut,
                                       TypeSourceEnvironnementDeploiement ASource);

  // The ".distrib" file of the running executable: in its bin folder, named after it.
  static QString FichierDistribution();
  // The country the file names, or false (unreadable, missing, or not exactly "PAYSDISTRIBUTION=<country>" once
  // trimmed and upper-cased).
  static bool LirePaysDistribution(const QString& AFichier, TypePaysDistribution& APays);

 private:
  struct TPaysLu {
    TypePaysDistribution Pays;
    bool ParDefaut;
  };
  TInformationApplicationCommuneTalmeo(TypeProduitTalmeo AProduit, TypeGenreApplicationTalmeo AGenre,
                                       TPaysLu APays, TypeSourceEnvironnementDeploiement ASource);
  static TPaysLu PaysLu(bool AAvecFichier, TypePaysDistribution AParDefaut);
};
