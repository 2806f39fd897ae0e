/*
 * Checks how an application description turns a product, a kind of application and a version into
 * displayed names, how it works out its environment and its country, and when two descriptions
 * count as compatible. Most tests share a fixture that points three process-wide inputs, the
 * registry store, the executable path and the command line, at a temporary folder. A test changes
 * one of these inputs, builds a new description and reads the result from it. The last test stands
 * apart and looks up column images by product and kind.
 */
#include "Application/GestionColonneApplication.h"
#include "Application/ImplInformationApplication.h"
#include "Application/LigneDeCommande.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Application/Fichiers/QzPath.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The inputs set here are static and outlive the fixture object, so SetUp and TearDown must stay
// symmetrical: an input redirected in one has to be restored in the other, or the next test in the
// process inherits it.
class InformationApplication : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    // Both hives go to the temporary folder, so a test that stores an environment writes neither
    // the machine's nor the user's real settings.
    TMagasinRegistre::DefinirFichiers(FDossier.path() + "/machine.json", FDossier.path() + "/utilisateur.json");
    // No program is created at this path. It matters as a base name: the country file written by
    // EcrireDistrib is this path followed by ".distrib".
    DefinirCheminExecutable(FDossier.path() + "/bin/AdminServeurOrq");
    Arguments({});
  }
  // GoogleTest runs this even when the test body stops on a fatal assertion, so the environment
  // variable set by one test can't reach the following ones.
  void TearDown() override {
    TLigneDeCommande::OublierArguments();
    TMagasinRegistre::DefinirFichiers(QString(), QString());
    DefinirCheminExecutable(QString());
    qunsetenv("QZ_ENVIRONNEMENT");
  }
  // Argument 0 is the program path, so it is put in front here and callers list just the arguments
  // from index 1 on.
  void Arguments(const QStringList& arguments) {
    TLigneDeCommande::DefinirArguments(QStringList{FDossier.path() + "/bin/AdminServeurOrq"} + arguments);
  }
  // The defaults describe the data server administration console for France. With sedAucune
  // neither the registry nor the environment variable is consulted, but the -env switch still is.
  static IPtr<TInformationApplication> Info(const TypeVersion& version, TypeProduitTalmeo produit = ZKV_ORQ,
                                            TypeGenreApplicationTalmeo genre = GAT_AdminServeurDonnees,
                                            const QString& code = "ORQ",
                                            TypePaysDistribution pays = TypePaysDistribution::FRANCE,
                                            TypeSourceEnvironnementDeploiement source = sedAucune) {
    return CreerInterface<TInformationApplication>(code, produit, genre, version, TypePlateforme::win64, pays, source);
  }
  // QTemporaryDir creates the root folder alone, hence the mkpath. Opening with WriteOnly
  // truncates, so each case replaces the content of the previous one, and the local QFile closes
  // on return, which flushes the data before it is read. A failed ASSERT_TRUE leaves this helper
  // but not the calling test.
  void EcrireDistrib(const QByteArray& contenu) {
    QDir().mkpath(FDossier.path() + "/bin");
    QFile f(FDossier.path() + "/bin/AdminServeurOrq.distrib");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
  }
  // France is passed as the fallback country. A case that expects France with the default flag set
  // therefore got this argument back and not something read from the file.
  static IPtr<TInformationApplicationCommuneTalmeo> Commune() {
    return CreerInterface<TInformationApplicationCommuneTalmeo>(ZKV_ORQ, GAT_AdminServeurDonnees, true,
                                                                TypePaysDistribution::FRANCE, sedAucune);
  }
  QTemporaryDir FDossier;
};

TEST_F(InformationApplication, NomsDeLaConsole) {
  const auto i = Info({2025, 1, 2});
  EXPECT_EQ(i->GetNomProduit(), "ORQ");
  EXPECT_EQ(i->GetNomApplication(), "Administration Serveur ORQ");
  EXPECT_EQ(i->GetCodeGenreApplication(), "ADMINSERVEUR");
  EXPECT_EQ(i->GetLibelleNumeroVersion(), "2025");
  EXPECT_EQ(i->GetNomProduitEtVersion(), "ORQ 2025");
  EXPECT_FALSE(i->GetAvecSourceEnvironnement());

  // The product is still ZKV_ORQ here, yet both names come out as "XYZ": the product name follows
  // the code given, and an undefined kind adds no wording around it.
  const auto indefini = Info({1}, ZKV_ORQ, GAT_Indefini, "XYZ");
  EXPECT_EQ(indefini->GetNomProduit(), "XYZ");
  EXPECT_EQ(indefini->GetNomApplication(), "XYZ");
  EXPECT_EQ(indefini->GetCodeGenreApplication(), "");

  // Without version numbers the product and version label drops its separating space, whereas
  // GetLibelleVersion keeps its " - " separator with nothing behind it.
  const auto sansNumero = Info(TypeVersion());
  EXPECT_EQ(sansNumero->GetLibelleNumeroVersion(), "");
  EXPECT_EQ(sansNumero->GetNomProduitEtVersion(), "ORQ");
  EXPECT_EQ(sansNumero->GetLibelleVersion(2, {}), "ORQ - ");
}

TEST_F(InformationApplication, NomsDApplicationParGenre) {
  const struct {
    TypeGenreApplicationTalmeo genre;
    const char* nom;
  } cas[] = {{GAT_Monoposte, "ORQ Monoposte"},
             {GAT_Client, "Client ORQ"},
             {GAT_ServeurHttp, "ORQ.net"},
             {GAT_Controleur, "Contrôleur ORQ"},
             {GAT_AdminServeurHttp, "Administration ORQ.net"},
             {GAT_AdminServiceWeb, "Administration Service web ORQ"},
             {GAT_Varnelle, "Application ORQ"},
             {GAT_AdminClientEchangeData, "Administration ORQ.data"},
             {GAT_ClientEchangeData, "ORQ.data"}};
  for (const auto& c : cas)
    EXPECT_EQ(TInformationApplication::NomApplicationDe("ORQ", c.genre), QString::fromUtf8(c.nom)) << c.nom;
  EXPECT_EQ(CodeGenreApplication(GAT_ServeurHttp), "POINTNET");
  // A kind without a code gives an empty string and no error.
  EXPECT_EQ(CodeGenreApplication(static_cast<TypeGenreApplicationTalmeo>(40)), "");
}

TEST_F(InformationApplication, LibellesDeVersion) {
  const auto i = Info({2025, 1, 2});
  // Asking for four numbers when the version has three prints the three and adds no zero.
  EXPECT_EQ(i->GetLibelleVersion(4, {}), "ORQ 2025.1.2");
  EXPECT_EQ(i->GetLibelleVersion(1, {}), "ORQ 2025");
  // The internal major number 16 is shown as the year 2010 and the numbers after it are kept. 7
  // has no year, so the label takes the " - " form and the count of 2 cuts 7.2.1 to 7.2.
  EXPECT_EQ(i->GetLibelleVersionDe({16, 0, 3}, 2, {}), "ORQ 2010.0.3");
  EXPECT_EQ(i->GetLibelleVersionDe({7, 2, 1}, 2, {}), "ORQ - 7.2");
  EXPECT_EQ(i->GetLibelleVersion(1, {olvAvecGenre, olvAvecPlateforme}), "Administration Serveur ORQ 2025 (64bit)");
  // The space that separates name and number stays when the name is left out, so a caller can
  // append the result to its own text.
  EXPECT_EQ(i->GetLibelleVersion(2, {olvSansNom}), " 2025.1.2");
  // The product passed in decides the result, not the one the object was built with: BRAVIK is
  // labelled ORQ and turns 22 into 2012, while MERLUNE turns 12 into 2010.
  EXPECT_EQ(i->GetLibelleVersionProduit({22, 1}, 1, {}, ZKV_BRAVIK, GAT_Client), "ORQ 2012");
  EXPECT_EQ(i->GetLibelleVersionProduit({12, 1}, 1, {olvAvecGenre}, ZKV_MERLUNE, GAT_Client),
            "Client " + LibelleProduitTalmeo(ZKV_MERLUNE) + " 2010");
  // A count of 0 removes the number together with its separator.
  EXPECT_EQ(i->GetLibelleVersionProduit({2025}, 0, {olvAvecGenre}, ZKV_ORQ, GAT_Client), "Client ORQ");
}

TEST_F(InformationApplication, NumerosAffiches) {
  const auto i = Info({2025});
  // The mapping to a year depends on the product and isn't continuous: for ORQ, 16 becomes 2010
  // and 22 becomes 2012, but 21 stays 21. The same 16, with a second number of 1, is 17 for HQ.
  EXPECT_EQ(i->NumeroVersionAfficheProduit(ZKV_ORQ, 21, 0), 21u);
  EXPECT_EQ(i->NumeroVersionAfficheProduit(ZKV_ORQ, 22, 0), 2012u);
  EXPECT_EQ(i->NumeroVersionAfficheProduit(ZKV_HQ, 16, 1), 17u);
  EXPECT_EQ(i->NumeroVersionAfficheProduit(ZKV_ORQ, 16, 0), 2010u);
  EXPECT_EQ(i->NumeroVersionAfficheProduit(ZKV_MERLUNE, 12, 0), 2010u);
  EXPECT_EQ(i->NumeroVersionAfficheProduit(ZKV_BRAVIK, 28, 0), 2017u);
  EXPECT_EQ(i->LibelleNumeroVersionAffiche(24), "2013");
}

TEST_F(InformationApplication, EnvironnementDuCommutateur) {
  // The value of -env is compared without regard to case. An unknown value such as "test" falls
  // back to production, exactly as a missing switch does.
  const struct {
    QStringList arguments;
    TypeEnvironnementDeploiement attendu;
  } cas[] = {{{"-env", "Staging"}, ED_PreProduction},
             {{"-env", "test"}, ED_Production},
             {{"-env", "DEVELOPMENT"}, ED_Developpement},
             {{}, ED_Production}};
  for (const auto& c : cas) {
    Arguments(c.arguments);
    EXPECT_EQ(Info({2025})->GetEnvironnementDeploiement(), c.attendu) << c.arguments.join(' ').toStdString();
  }
}

TEST_F(InformationApplication, EnvironnementDuRegistreEtDeLaVariable) {
  // The store is still empty, so a description that reads the registry starts from production.
  auto i = Info({2025}, ZKV_ORQ, GAT_AdminServeurDonnees, "ORQ", TypePaysDistribution::FRANCE, sedRegistre);
  EXPECT_EQ(i->GetEnvironnementDeploiement(), ED_Production);
  i->SetEnvironnementDeploiement(ED_PreProduction);
  // A new object is built so that the value has to come back from the store and not from a field
  // left in the first one.
  i = Info({2025}, ZKV_ORQ, GAT_AdminServeurDonnees, "ORQ", TypePaysDistribution::FRANCE, sedRegistre);
  EXPECT_EQ(i->GetEnvironnementDeploiement(), ED_PreProduction);
  // The switch wins over the store.
  Arguments({"-env", "production"});
  EXPECT_EQ(Info({2025}, ZKV_ORQ, GAT_AdminServeurDonnees, "ORQ", TypePaysDistribution::FRANCE, sedRegistre)
                ->GetEnvironnementDeploiement(),
            ED_Production);
  // The switch has to go first, since it takes precedence; the result below must come from the
  // variable alone.
  Arguments({});
  qputenv("QZ_ENVIRONNEMENT", "Development");
  EXPECT_EQ(Info({2025}, ZKV_ORQ, GAT_AdminServeurDonnees, "ORQ", TypePaysDistribution::FRANCE,
                 sedVariableEnvironnement)
                ->GetEnvironnementDeploiement(),
            ED_Developpement);
  // The variable still says Development and the store still holds pre-production. With sedAucune
  // neither is looked at.
  EXPECT_EQ(Info({2025})->GetEnvironnementDeploiement(), ED_Production);
}

TEST_F(InformationApplication, PaysDuFichierDistrib) {
  // Case, surrounding spaces, a line end and a UTF-8 byte order mark are tolerated. Two entries,
  // an unknown country or invalid UTF-8 give the fallback. The last entry would be valid once
  // trimmed, so its size alone rules it out. In the byte order mark case the text may follow the
  // escape directly because P isn't a hexadecimal digit; a letter from A to F would be absorbed
  // into it.
  const struct {
    QByteArray contenu;
    TypePaysDistribution pays;
    bool parDefaut;
  } cas[] = {{" PaysDistribution=Belgique ", TypePaysDistribution::BELGIQUE, false},
             {"paysdistribution=italie\r\n", TypePaysDistribution::ITALIE, false},
             {"\xEF\xBB\xBFPAYSDISTRIBUTION=USA", TypePaysDistribution::USA, false},
             {"", TypePaysDistribution::FRANCE, true},
             {"PaysDistribution=Italie\nPaysDistribution=Suisse", TypePaysDistribution::FRANCE, true},
             {"PaysDistribution=Atlantide", TypePaysDistribution::FRANCE, true},
             {"PaysDistribution=\xFF\xFE", TypePaysDistribution::FRANCE, true},
             {QByteArray(10000, ' ') + "PaysDistribution=Suisse", TypePaysDistribution::FRANCE, true}};
  for (const auto& c : cas) {
    EcrireDistrib(c.contenu);
    const auto i = Commune();
    EXPECT_EQ(i->GetPaysDistribution(), c.pays) << c.contenu.left(40).constData();
    EXPECT_EQ(i->GetPaysDistributionParDefaut(), c.parDefaut) << c.contenu.left(40).constData();
  }
  // A missing file must behave like the empty one above: the fallback country, flagged as default.
  QFile::remove(FDossier.path() + "/bin/AdminServeurOrq.distrib");
  EXPECT_TRUE(Commune()->GetPaysDistributionParDefaut());
  EXPECT_EQ(Commune()->GetCodeProduit(), "ORQ");
}

TEST_F(InformationApplication, ApplicationsCompatibles) {
  const IPtr<IInformationApplication> a(Info({2025, 1, 3}));
  const IPtr<IInformationApplication> b(Info({2025, 1, 7}));
  const IPtr<IInformationApplication> c(Info({2025, 1, 3}, ZKV_ORQ, GAT_AdminServeurDonnees, "ORQ",
                                              TypePaysDistribution::ITALIE));
  // The last argument is the count of leading version numbers compared: 2025.1.3 and 2025.1.7
  // agree on two and differ on the third. A different country is enough to fail, even when the
  // versions are equal.
  EXPECT_TRUE(ApplicationsCompatibles(a, b, 2));
  EXPECT_FALSE(ApplicationsCompatibles(a, b, 3));
  EXPECT_FALSE(ApplicationsCompatibles(a, c, 2));
  EXPECT_TRUE(ApplicationsCompatibles(IPtr<IInformationApplication>(Info({2025})), a, 1));
}

TEST(ColonneApplication, ImagesParProduitEtGenre) {
  const auto g = CreerInterface<TGestionColonneApplicationBVK>();
  // The table is filled by Initialiser, so a lookup before it finds nothing and returns an empty
  // name. A pair without an image gives the same empty result afterwards.
  EXPECT_EQ(g->GetImage(ZKV_ORQ, GAT_Client), "");
  g->Initialiser();
  EXPECT_EQ(g->GetImage(ZKV_ORQ, GAT_ServeurHttp), "IconeQMNet");
  EXPECT_EQ(g->GetImage(ZKV_MERLUNE, GAT_ServeurHttp), "IconeQMNet");
  EXPECT_EQ(g->GetImage(ZKV_MERLUNEPRIM, GAT_Client), "IconeClientQMPrim");
  EXPECT_EQ(g->GetImage(ZKV_ORQ, GAT_Relais), "IconeRelaisORQ");
  EXPECT_EQ(g->GetImage(ZKV_HQ, GAT_Client), "");
  EXPECT_EQ(g->GetImage(ZKV_ORQ, GAT_AdminServeurDonnees), "");
  // A second initialisation must leave the lookups working.
  g->Initialiser();
  EXPECT_EQ(g->GetImage(ZKV_MERLUNE, GAT_Client), "IconeClientQM");
  EXPECT_TRUE(g->EstActive());
}

}  // namespace
