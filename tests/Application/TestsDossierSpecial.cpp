/*
 * Checks where the application places its data folders, how it picks an execution identifier, and
 * a few system-information helpers. The folder tests share a fixture that redirects the registry
 * store, the executable path and the command line into a temporary directory, then build a fresh
 * folder object and compare its answers with literal paths under that directory. Those settings
 * live outside the fixtures, so they must be set before the object under test is built and cleared
 * after each test. Error cases are compared through a helper that turns a thrown exception into
 * its message.
 */
#include "Application/Systeme/ContexteExecution.h"
#include "Application/Fichiers/DossierSpecial.h"
#include "Application/ImplInformationApplication.h"
#include "Application/Systeme/InfosSysteme.h"
#include "Application/LigneDeCommande.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Application/Fichiers/QzPath.h"
#include "Plateforme/Exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <unistd.h>

namespace {

// Returns "(rien)" when nothing is thrown, so a missing exception shows up as a text mismatch.
// Exceptions of a type other than Exception pass through and fail the test.
QString MessageExceptionLevee(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Message();
  }
  return QStringLiteral("(rien)");
}

// The command line is static state, so it is forgotten after each test; otherwise "-id" would leak
// into the next one.
class ContexteExecution : public ::testing::Test {
 protected:
  void TearDown() override { TLigneDeCommande::OublierArguments(); }
};

TEST_F(ContexteExecution, SourcesDeLIdentifiant) {
  TLigneDeCommande::DefinirArguments({"/opt/orq/Serveur", "-id", "ligne"});
  // An explicit identifier wins over the "-id" option present on the command line.
  EXPECT_EQ(CreerContexteExecution("id", 1, "donne", true, false)->GetIdentifiant(), "donne");
  // With an empty identifier, the value following the option named by the first argument is used,
  // here "ligne".
  const IPtr<IContexteExecution> c = CreerContexteExecution("id", 1, "", true, false);
  EXPECT_EQ(c->GetIdentifiant(), "ligne");
  EXPECT_EQ(c->GetGenre(), 1);
  EXPECT_EQ(c->GetComplement(), "");
  c->SetComplement("libre");
  EXPECT_EQ(c->GetComplement(), "libre");
  // There is no "-autre" option, so the two flags decide: the first set gives the default
  // identifier, the second alone gives a null pointer, and neither raises the exception.
  EXPECT_EQ(CreerContexteExecution("autre", 0, "", true, false)->GetIdentifiant(), IdentifiantParDefaut());
  EXPECT_FALSE(CreerContexteExecution("autre", 0, "", false, true));
  EXPECT_EQ(MessageExceptionLevee([] { CreerContexteExecution("autre", 0, "", false, false); }),
            QString::fromUtf8("ATTENTION !!! L'application a été lancée sans les paramètres d'éxécution !"));
  // An option present without a value counts as found: the identifier is empty instead of falling
  // back to the default, even though the flag allowing it is set.
  TLigneDeCommande::DefinirArguments({"/opt/orq/Serveur", "-id"});
  EXPECT_EQ(CreerContexteExecution("id", 0, "", true, false)->GetIdentifiant(), "");
}

TEST_F(ContexteExecution, IdentifiantParDefautSansEgardALaCasse) {
  const QString a = IdentifiantParDefautDe("/opt/Orq/Bin/Serveur");
  // Same path in another case must give the same identifier, while one extra character must change
  // it.
  EXPECT_EQ(a, IdentifiantParDefautDe("/OPT/orq/bin/SERVEUR"));
  EXPECT_NE(a, IdentifiantParDefautDe("/opt/Orq/Bin/Serveur2"));
  // 32 hexadecimal digits, 4 hyphens and 2 braces.
  EXPECT_EQ(a.size(), 38);
  EXPECT_TRUE(a.startsWith('{') && a.endsWith('}'));
  // The digest's bytes in the GUID's memory layout: MD5("") read as a GUID.
  EXPECT_EQ(IdentifiantParDefautDe(""), "{D98C1DD4-008F-04B2-E980-0998ECF8427E}");
}

class DossierSpecial : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FTmp.isValid());
    // Must come before the first Surcharge call, which writes into the store these files define.
    TMagasinRegistre::DefinirFichiers(FTmp.path() + "/registre/machine.json", FTmp.path() + "/registre/user.json");
    DefinirCheminExecutable(FTmp.path() + "/bin/AdminServeurOrq");
    TLigneDeCommande::DefinirArguments({FTmp.path() + "/bin/AdminServeurOrq"});
    // Moves the common data root to D under the temporary directory; the expected paths below
    // start there unless a test overrides it again.
    Surcharge("CSIDL_COMMON_APPDATA", FTmp.path() + "/D");
  }
  // Runs before FTmp is destroyed, so later tests do not keep paths into a deleted directory.
  void TearDown() override {
    TLigneDeCommande::OublierArguments();
    TMagasinRegistre::DefinirFichiers(QString(), QString());
    DefinirCheminExecutable(QString());
  }
  // Returns void because ASSERT_TRUE needs it; a failed write ends this helper but not the calling
  // test. The name is either a CSIDL name or the folder of an executable.
  static void Surcharge(const QString& nom, const QString& valeur) {
    ASSERT_TRUE(TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, CleSurchargesRepertoires(), nom, valeur));
  }
  static IPtr<IInformationApplication> Info(const TypeVersion& version, TypeProduitTalmeo produit = ZKV_ORQ) {
    return IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
        CodeProduitTalmeo(produit), produit, GAT_AdminServeurDonnees, version, TypePlateforme::win64,
        TypePaysDistribution::FRANCE, sedAucune));
  }
  // The override list is null, so overrides come from what Surcharge wrote to the store. They take
  // effect at construction, hence a new object after each change.
  static IPtr<TDossierSpecial> Dossiers(const TypeVersion& version = {2025, 0, 1, 3},
                                        const IPtr<IContexteExecution>& contexte = {},
                                        TypeProduitTalmeo produit = ZKV_ORQ) {
    return CreerInterface<TDossierSpecial>(Info(version, produit), contexte, IPtr<ISurchargeRepertoiresWindows>());
  }
  QTemporaryDir FTmp;
};

TEST_F(DossierSpecial, DossierDeDonneesDeLaConsole) {
  const auto d = Dossiers();
  // The layers are company, product, application, version and country. Version {2025, 0, 1, 3}
  // contributes its first two numbers, giving "VERSION 2025-0".
  const QString attendu = FTmp.path() + "/D/Talmeo/ORQ/ADMINSERVEUR/VERSION 2025-0/FR/";
  EXPECT_EQ(d->GetDossierDonnees(), attendu);
  // Asking for the data folder also creates it.
  EXPECT_TRUE(QFileInfo(attendu).isDir());
  // Version 16 carries a year in its folder name, and the third number, 5, is dropped.
  EXPECT_EQ(Dossiers({16, 0, 5})->GetDossierDonnees(), FTmp.path() + "/D/Talmeo/ORQ/ADMINSERVEUR/VERSION 16-0 (2010)/FR/");
  // For this product the path stops at the application: neither version nor country is added.
  EXPECT_EQ(Dossiers({1, 2}, {}, ZKV_OUTIL)->GetDossierDonnees(), FTmp.path() + "/D/Talmeo/" + CodeProduitTalmeo(ZKV_OUTIL) + "/ADMINSERVEUR/");
}

TEST_F(DossierSpecial, NiveauxRacinesEtSousDossiers) {
  const auto d = Dossiers();
  // The level decides how deep the path goes; the country is added on request through odsParPays,
  // as the next case shows.
  EXPECT_EQ(d->GetDossier(rdsDonneesCommunes, NDS_Societe, {}, ""), FTmp.path() + "/D/Talmeo/");
  EXPECT_EQ(d->GetDossier(rdsDonneesCommunes, NDS_Produit, {odsParPays}, ""), FTmp.path() + "/D/Talmeo/ORQ/FR/");
  // The given name replaces the application's own, the version layer becomes the common one, and
  // the subfolder comes last.
  EXPECT_EQ(d->GetDossierNomme("AUTRE", rdsDonneesCommunes, NDS_ApplicationCommun, {}, "Journaux"),
            FTmp.path() + "/D/Talmeo/ORQ/AUTRE/TOUTES VERSIONS/Journaux/");
  // The temporary root is compared in canonical form, since the system path may go through a
  // symbolic link.
  EXPECT_EQ(d->GetDossier(rdsTemporaire, NDS_Societe, {}, ""),
            QFileInfo(QDir::tempPath()).canonicalFilePath() + "/Talmeo/");
  // An absolute subfolder replaces the whole built path and still receives a trailing slash.
  EXPECT_EQ(d->GetDossier(rdsDonneesCommunes, NDS_Societe, {}, "/ailleurs/x"), "/ailleurs/x/");
  // GetDossier computes a path without creating it, unlike GetDossierDonnees: this folder was
  // requested above.
  EXPECT_FALSE(QFileInfo::exists(FTmp.path() + "/D/Talmeo/ORQ/FR"));
}

TEST_F(DossierSpecial, SurchargesDuRegistre) {
  // An override named after the executable's folder takes precedence over the CSIDL one, which
  // still points to D.
  Surcharge(FTmp.path() + "/bin", FTmp.path() + "/E");
  EXPECT_TRUE(Dossiers()->GetDossierDonnees().startsWith(FTmp.path() + "/E/Talmeo/"));
  // For that folder only.
  DefinirCheminExecutable(FTmp.path() + "/autre/AdminServeurOrq");
  EXPECT_TRUE(Dossiers()->GetDossierDonnees().startsWith(FTmp.path() + "/D/Talmeo/"));
  Surcharge("CSIDL_MYDOCUMENTS", FTmp.path() + "/Docs");
  EXPECT_EQ(Dossiers()->GetDossier(rdsDocuments, NDS_Societe, {}, ""), FTmp.path() + "/Docs/Talmeo/");
  // A list given at construction is written into the store.
  const auto liste = CreerInterface<TSurchargeRepertoireWindows>();
  EXPECT_TRUE(liste->AjouterSurcharge("CSIDL_COMMON_APPDATA", FTmp.path() + "/F"));
  // A duplicate name is refused and the first value, F, is kept.
  EXPECT_FALSE(liste->AjouterSurcharge("CSIDL_COMMON_APPDATA", FTmp.path() + "/G"));
  EXPECT_EQ(liste->GetValeurSurcharge("CSIDL_COMMON_APPDATA"), FTmp.path() + "/F");
  // Lookup is case-sensitive, and an unknown name throws instead of returning an empty string.
  EXPECT_EQ(MessageExceptionLevee([&] { liste->GetValeurSurcharge("csidl_common_appdata"); }),
            QString::fromUtf8("Surcharge de dossier inconnue : « csidl_common_appdata »."));
  // The list's F replaces the D written by SetUp. The executable is still under "autre", so the
  // override to E plays no part.
  const auto d = CreerInterface<TDossierSpecial>(Info({2025}), IPtr<IContexteExecution>(),
                                                 IPtr<ISurchargeRepertoiresWindows>(liste));
  EXPECT_TRUE(d->GetDossierDonnees().startsWith(FTmp.path() + "/F/Talmeo/"));
}

TEST_F(DossierSpecial, SurchargeRelativeRefusee) {
  Surcharge("CSIDL_COMMON_APPDATA", "relatif/donnees");
  // The lambda merely builds the object, so a relative override is rejected at construction,
  // before a folder is requested.
  EXPECT_EQ(MessageExceptionLevee([&] { Dossiers(); }),
            QString::fromUtf8("Surcharge de dossier invalide « CSIDL_COMMON_APPDATA » : « relatif/donnees » n'est "
                              "pas un chemin absolu."));
}

TEST_F(DossierSpecial, InstanceEtContexte) {
  TLigneDeCommande::DefinirArguments({FTmp.path() + "/bin/AdminServeurOrq", "-instance", "A2"});
  // The instance name is appended after the subfolder, giving "Sous/A2".
  EXPECT_EQ(Dossiers()->GetDossier(rdsDonneesCommunes, NDS_Produit, {odsParPays}, "Sous"),
            FTmp.path() + "/D/Talmeo/ORQ/FR/Sous/A2/");
  // The instance becomes one path component, so a parent reference or a separator must be rejected
  // or the folder could land outside its tree.
  for (const char* mauvais : {"..", "../../etc", "a/b"}) {
    TLigneDeCommande::DefinirArguments({FTmp.path() + "/bin/AdminServeurOrq", "-instance", mauvais});
    EXPECT_EQ(MessageExceptionLevee([&] { Dossiers()->GetDossier(rdsDonneesCommunes, NDS_Produit, {}, ""); }),
              QString::fromUtf8("Nom de dossier invalide pour instance : « ") + mauvais + QString::fromUtf8(" »."));
  }
  // Drops the last bad instance name, which would otherwise make the calls below throw.
  TLigneDeCommande::DefinirArguments({FTmp.path() + "/bin/AdminServeurOrq"});
  const QString b = FTmp.path() + "/D/Talmeo/ORQ/ADMINSERVEUR/VERSION 2025-0/";
  const auto d = Dossiers();
  const IPtr<IContexteExecution> serveur(CreerInterface<TContexteExecution>(0, "{ABC}"));
  // The context's kind picks the folder, 0 for Serveurs and 2 for Installations, and its
  // identifier names the last level. Kind 3 has no folder and stops at the version, without the
  // country.
  EXPECT_EQ(d->GetDossierContexte(serveur), b + "FR/Serveurs/{ABC}/");
  EXPECT_EQ(d->GetDossierContexte(IPtr<IContexteExecution>(CreerInterface<TContexteExecution>(2, "x"))),
            b + "FR/Installations/x/");
  EXPECT_EQ(d->GetDossierContexte(IPtr<IContexteExecution>(CreerInterface<TContexteExecution>(3, "x"))), b);
  EXPECT_NE(MessageExceptionLevee([&] {
              d->GetDossierContexte(IPtr<IContexteExecution>(CreerInterface<TContexteExecution>(1, "../x")));
            }),
            "(rien)");
  // A context given at construction moves the data folder itself to that context's folder.
  EXPECT_EQ(Dossiers({2025, 0}, serveur)->GetDossierDonnees(), b + "FR/Serveurs/{ABC}/");
}

TEST_F(DossierSpecial, DossierDonneesDonne) {
  const auto d = Dossiers();
  EXPECT_TRUE(d->SetDossierDonnees(FTmp.path() + "/choisi"));
  // A chosen folder is created but returned as given, without the trailing slash that computed
  // folders have.
  EXPECT_EQ(d->GetDossierDonnees(), FTmp.path() + "/choisi");
  EXPECT_TRUE(QFileInfo(FTmp.path() + "/choisi").isDir());
  EXPECT_EQ(MessageExceptionLevee([&] { d->SetDossierDonnees(""); }), "Nom de dossier vide.");
}

TEST_F(DossierSpecial, DossierDesApplicationsInternes) {
  // The whole executable path is flattened into one folder name: the leading slash and ".exe" go,
  // and the remaining slashes become "#".
  EXPECT_EQ(DossierApplicationsInternes("/Apps/Orq/bin/AdminServeurOrq.exe"),
            FTmp.path() + "/D/Talmeo/_Interne/Applications/Apps#Orq#bin#AdminServeurOrq/");
}

TEST(InfosSysteme, TextesEtRecherche) {
  EXPECT_EQ(TexteTypeProduitOS(3), "VER_NT_SERVER");
  // Unknown codes are shown as eight hexadecimal digits, padded with zeros.
  EXPECT_EQ(TexteTypeProduitOS(7), "00000007");
  EXPECT_EQ(TexteArchitectureProcesseur(9), "PROCESSOR_ARCHITECTURE_AMD64");
  EXPECT_EQ(TexteArchitectureProcesseur(0xAB), "000000AB");
  // The text after the numbers is cut, a missing third number becomes 0, and a text without a
  // number gives an empty version.
  EXPECT_EQ(VersionDepuisNoyau("6.1.0-18-amd64"), "6.1.0");
  EXPECT_EQ(VersionDepuisNoyau("5.10"), "5.10.0");
  EXPECT_EQ(VersionDepuisNoyau("x"), "");
  EXPECT_FALSE(InfosOS().Version.isEmpty());
  EXPECT_TRUE(InfosOS().ProcesseurArchitecture.startsWith("PROCESSOR_") || InfosOS().ProcesseurArchitecture.size() == 8);
  EXPECT_FALSE(TQzPartition::EstDisqueDistant(""));
  EXPECT_FALSE(TQzPartition::EstDisqueDistant(QDir::currentPath()));
  {
    // A null array means the variable was unset, as opposed to empty, so the restore below can
    // leave it unset.
    const QByteArray ancienne = qgetenv("XDG_SESSION_ID");
    qputenv("XDG_SESSION_ID", "42");
    EXPECT_EQ(IdentifiantSessionCourante(), 42u);
    qunsetenv("XDG_SESSION_ID");
    // Without the variable, the process's session ID is used.
    EXPECT_EQ(IdentifiantSessionCourante(), static_cast<uint32_t>(::getsid(0)));
    if (!ancienne.isNull()) qputenv("XDG_SESSION_ID", ancienne);
  }

  const uint8_t buffer[] = {1, 2, 3, 4, 2, 3};
  const uint8_t motif[] = {2, 3};
  // The motif occurs at 1 and 4; the first position is returned.
  EXPECT_EQ(PositionOctets(motif, 2, buffer, 6), 1);
  EXPECT_EQ(PositionOctets(buffer, 6, buffer, 6), 0);
  const uint8_t autre[] = {1, 2, 3, 4, 2, 4};
  // The first five bytes match and the last differs, so a partial match must not count.
  EXPECT_EQ(PositionOctets(autre, 6, buffer, 6), -1);
  // A motif longer than the buffer cannot be found, and the search must not read past the buffer's
  // end.
  EXPECT_EQ(PositionOctets(buffer, 6, motif, 2), -1);
  const uint8_t absent[] = {9};
  EXPECT_EQ(PositionOctets(absent, 1, buffer, 6), -1);
}

}  // namespace
