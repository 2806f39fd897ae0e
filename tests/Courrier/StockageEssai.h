/*
 * Gives each test its own world on disk: one temporary folder holds the registry files, the
 * secrets key and the common data, and the store under test is built on top of it. The fixture
 * redirects the process-wide registry and key paths in SetUp and resets them in TearDown, so a
 * store has to be created between the two. Donnees() feeds the folder service, which the store
 * receives along with the application's identity. The two static builders supply accounts and an
 * OAuth2 configuration that a test writes through the store and reads back.
 */
#pragma once
// What the tests of the mail settings store share: a temporary common-data folder, registry store and secrets key,
// and complete settings to write.
#include "Application/ImplInformationApplication.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Reseau/Chiffrement/SceauSecrets.h"
#include "Courrier/StockageParametresInternet.h"
#include "Objets/ObjetInterfacable.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The common data under a folder of the test: root / "Talmeo" [/ sub-folder].
class TDossierSpecialEssai : public TObjetInterfacable, public IDossierSpecial {
  ORQ_INTERFACES(TDossierSpecialEssai, TObjetInterfacable, IDossierSpecial)

 public:
  explicit TDossierSpecialEssai(const QString& ARacine)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FRacine(ARacine) {}
  // The root and level are ignored, so every request lands under one tree: with the sub-folder
  // "Commun" the result is FRacine + "/Talmeo/Commun/". The trailing slash is part of the result,
  // and the folder is created on disk when AOptions contains odsCreer.
  QString GetDossier(TypeRacineDossierSpecial, TypeNiveauDossierSpecial, TypeOptionsDossierSpecial AOptions,
                     const QString& ASousDossier) override {
    QString dossier = FRacine + QStringLiteral("/Talmeo/");
    if (!ASousDossier.isEmpty()) dossier += ASousDossier + u'/';
    if (AOptions.Contient(odsCreer)) QDir().mkpath(dossier);
    return dossier;
  }
  QString GetDossierNomme(const QString&, TypeRacineDossierSpecial ARacine, TypeNiveauDossierSpecial ANiveau,
                          TypeOptionsDossierSpecial AOptions, const QString& ASousDossier) override {
    return GetDossier(ARacine, ANiveau, AOptions, ASousDossier);
  }
  QString GetDossierContexte(const IPtr<IContexteExecution>&) override { return FRacine; }
  QString GetDossierDonnees() override { return FRacine; }
  bool SetDossierDonnees(const QString&) override { return false; }

 private:
  QString FRacine;
};

class AvecStockageTemporaire : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FTemp.isValid());
    // Both files and the key path are static state shared by the whole process, so they are
    // redirected before a test builds its first store.
    TMagasinRegistre::DefinirFichiers(FTemp.filePath(QStringLiteral("machine.json")),
                                      FTemp.filePath(QStringLiteral("utilisateur.json")));
    TSceauSecrets::DefinirFichierCle(FTemp.filePath(QStringLiteral("config/talmeo/cle-secrets")));
  }
  void TearDown() override {
    // Done before FTemp is destroyed with the fixture, so that the static paths do not keep
    // pointing into a deleted folder for the next test.
    TMagasinRegistre::DefinirFichiers(QString(), QString());
    TSceauSecrets::DefinirFichierCle(QString());
  }

  static IPtr<IInformationApplication> Information() {
    return IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
        QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 1, 2, 3}, TypePlateforme::win64,
        TypePaysDistribution::FRANCE, sedAucune));
  }
  QString Donnees() const { return FTemp.filePath(QStringLiteral("donnees")); }
  // Has to agree with what GetDossier builds for the sub-folder "Commun" under Donnees().
  QString FichierConfig() const { return Donnees() + QStringLiteral("/Talmeo/Commun/Config.xcfg"); }
  IPtr<IDossierSpecial> Dossiers() const { return IPtr<IDossierSpecial>(CreerInterface<TDossierSpecialEssai>(Donnees())); }

  // Each call makes a new store over the same files. A second store therefore shows what the first
  // one really wrote to disk, not what it holds in memory.
  IPtr<TStockageParametresInternet> Stockage(uint8_t AGenre = GenreStockageFichier, uint8_t AOptions = 4,
                                             const IPtr<ISessionsClientsHttp>& ASessions = nullptr,
                                             const IPtr<IAttente>& AAttente = nullptr) const {
    return CreerInterface<TStockageParametresInternet>(AGenre, AOptions, Information(), Dossiers(), ASessions,
                                                       AAttente, nullptr, nullptr);
  }

  // A complete account that sends through our own SMTP client.
  static TypeComptesExpediteur Comptes() {
    TypeInfoExpediteurSmtp compte;
    compte.NomEtAdresse = TypeNomEtAdresseEMail(QStringLiteral("Vie scolaire"), QStringLiteral("vs@college.fr"));
    compte.AdresseReponse = QStringLiteral("secretariat@college.fr");
    compte.TousEnCopieCachee = false;
    compte.UtiliserIdentiteConnecte = false;
    compte.EnvoyerSurLeServeur = false;
    compte.Confirmes = true;
    TypeComptesExpediteur comptes;
    comptes.AjouterInfoExpediteur(compte);
    comptes.EnvoyerSurLeServeur = false;
    return comptes;
  }

  // A complete OAuth2 configuration whose access token expires at AExpiration.
  static TypeConfigSmtp ConfigOAuth(const QString& APointTermJeton, int64_t AExpiration) {
    // AExpiration is an absolute tick count in milliseconds, compared with the application's
    // clock, not a duration. The client id holds a space and the secret holds "&", "=" and "é", so
    // that a request built from this record shows whether its form encoding is right.
    TypeConfigSmtp config;
    config.NomServeur = QStringLiteral("smtp.college.fr");
    config.PortTcpServeur = 587;
    config.NomClient = QStringLiteral("poste.college.fr");
    config.AvecAuthentification = true;
    config.GenreAuthentification = gasOAuth;
    config.Identifiant = TypeLoginOffusque::Create(QStringLiteral("vs@college.fr"));
    config.ConfigOAuth.Scenario = soaCodeGrant;
    config.ConfigOAuth.IdClient = TypeLoginOffusque::Create(QStringLiteral("client id"));
    config.ConfigOAuth.SecretClient = TypeMotDePasseOffusque::Create(QStringLiteral("s3cr&t=é"));
    config.ConfigOAuth.PointTermAutorisation = QStringLiteral("https://auth.exemple.fr/autoriser");
    config.ConfigOAuth.PointTermJeton = APointTermJeton;
    config.ConfigOAuth.Etendue = QStringLiteral("smtp");
    config.ConfigOAuth.AvecJetons = true;
    config.ConfigOAuth.JetonAcces = TypeMotDePasseOffusque::Create(QStringLiteral("acces-ancien"));
    config.ConfigOAuth.JetonActualisation = TypeMotDePasseOffusque::Create(QStringLiteral("actualisation-1"));
    config.ConfigOAuth.ExpirationJetonAcces = AExpiration;
    config.Confirmes = true;
    config.CompleterValeursParDefaut();
    return config;
  }

  // Deleted with its content when the fixture goes, after TearDown; whatever still uses these
  // files has to be released by then.
  QTemporaryDir FTemp;
};
