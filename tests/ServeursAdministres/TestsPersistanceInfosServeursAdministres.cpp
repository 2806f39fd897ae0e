// The local list file of administrable servers: reading in file order, the entries whose executable is gone
// dropped and the file written once, removal by identifier, the lock's name and its time-out.

#include "Application/ImplInformationApplication.h"
#include "ServeursAdministres/PersistanceInfosServeursAdministres.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Runs the persistence class against a real XML file in a temporary directory. A test usually
// creates fake executables, writes the list by hand, calls the class, then checks both the
// structures returned and the bytes left on disk. The file is the state shared by successive
// persistence objects, while the lock directory and the lock delay are static settings that
// outlive a test. They are therefore set or restored around each one.
class ListeServeursLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir().mkpath(FDossier.filePath(u"verrous"_s));
    TVerrouNomme::DefinirDossier(FDossier.filePath(u"verrous"_s));
  }
  // Runs even when an ASSERT has ended the test early, so the 300 ms delay of the lock test cannot
  // leak into the following ones.
  void TearDown() override {
    TVerrouNomme::DefinirDossier({});
    TPersistanceInfosServeursAdministres::DefinirDelaiVerrouMs(30000);
  }
  // 0x305 is 773, the second version number that Serveur() writes in its XML.
  IPtr<IInformationApplication> Console() const {
    return IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
        u"ORQ"_s, ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion({2026, 0x305, 1, 0}), TypePlateforme::win64,
        TypePaysDistribution::FRANCE, sedAucune));
  }
  QString Fichier() const { return FDossier.filePath(u"ListeServeursAdministrables.xml"_s); }
  // Opening for writing is enough to create an empty file, and its existence is what keeps an
  // entry in the list. EXPECT is used because ASSERT needs a function returning void.
  QString Executable(const QString& ANom) {
    const QString chemin = FDossier.filePath(ANom);
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return chemin;
  }
  // The QFile closes on return, which flushes the content before the code under test reads it. A
  // failed ASSERT leaves only this helper, not the calling test.
  void Ecrire(const QByteArray& AContenu) {
    QFile f(Fichier());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"2026.0.1.0\">" + AContenu + "</ROOT>");
  }
  // AId goes into the XML unescaped, so it must hold no markup characters. "A" gives the pipe
  // "tube-A", the name "Serveur A" and the GUID "{GA}".
  static QByteArray Serveur(const QString& AExe, const QByteArray& AId, bool AAvecVersion = true) {
    return "<SERVEUR><CHEMINCOMPLETEXE>" + AExe.toUtf8() + "</CHEMINCOMPLETEXE><NOMTUBENOMME>tube-" + AId +
           "</NOMTUBENOMME><NOM>Serveur " + AId + "</NOM><DESCRIPTIF>d</DESCRIPTIF><IDENTIFIANTSERVICEWINDOWS>" + AId +
           "</IDENTIFIANTSERVICEWINDOWS>" +
           (AAvecVersion ? "<TypeVersion><Numero>2026</Numero><Numero>773</Numero><Numero>1</Numero>"
                           "<Numero>0</Numero></TypeVersion>"
                         : "") +
           "<PLATEFORME>win64</PLATEFORME><PAYSDISTRIBUTION>FRANCE</PAYSDISTRIBUTION><GUID>{G" + AId + "}</GUID></SERVEUR>";
  }
  // A file that cannot be opened gives an empty array, the same result as an empty file.
  QByteArray Lire() const {
    QFile f(Fichier());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  std::unique_ptr<TPersistanceInfosServeursAdministres> Persistance() const {
    return std::make_unique<TPersistanceInfosServeursAdministres>(Console(), Fichier(), u"ADMINSERVEUR"_s);
  }

  QTemporaryDir FDossier;
};

TEST_F(ListeServeursLocale, NomDuVerrou) {
  // After the prefix come ORQ and FRANCE's FR from Console(), around the ADMINSERVEUR given by
  // Persistance().
  EXPECT_EQ(Persistance()->NomVerrou(), u"Global\\ORQADMINSERVEUR20263FR"_s);
}

TEST_F(ListeServeursLocale, LesEntreesSansExecutableQuittentLeFichierUneSeuleFois) {
  const QString a = Executable(u"serveur-a"_s), c = Executable(u"serveur-c"_s);
  // B names a file that was never created, so it must go; C has no version element, which must not
  // cost it its place.
  Ecrire("<SERVEURS>" + Serveur(a, "A") + Serveur(FDossier.filePath(u"absent"_s), "B") + Serveur(c, "C", false) +
         "</SERVEURS><EXECUTABLES><EXECUTABLE><CHEMINCOMPLETEXE>" + a.toUtf8() +
         "</CHEMINCOMPLETEXE><PLATEFORME>linux</PLATEFORME></EXECUTABLE></EXECUTABLES>");
  const auto persistance = Persistance();
  const TypeInfosServeurs infos = persistance->GetInfosServeursAdministres();
  ASSERT_EQ(infos.InfosServeursSignales.size(), 2);
  EXPECT_EQ(infos.InfosServeursSignales[0].IdentifiantServiceWindows, u"A"_s);
  EXPECT_EQ(infos.InfosServeursSignales[0].Version, TypeVersion({2026, 773, 1, 0}));
  EXPECT_EQ(infos.InfosServeursSignales[0].Plateforme, static_cast<uint8_t>(TypePlateforme::win64));
  EXPECT_EQ(infos.InfosServeursSignales[0].PaysDistribution, static_cast<uint8_t>(TypePaysDistribution::FRANCE));
  EXPECT_EQ(infos.InfosServeursSignales[0].NomTubeNomme, u"tube-A"_s);
  EXPECT_EQ(infos.InfosServeursSignales[1].IdentifiantServiceWindows, u"C"_s);
  EXPECT_TRUE(infos.InfosServeursSignales[1].Version.EstVide());
  ASSERT_EQ(infos.InfosExecutables.size(), 1);
  // The text "linux" reads as 255, and the entry is kept all the same.
  EXPECT_EQ(infos.InfosExecutables[0].Plateforme, 255);

  const QByteArray ecrit = Lire();
  EXPECT_FALSE(ecrit.contains("tube-B"));
  EXPECT_TRUE(ecrit.contains("tube-C"));
  EXPECT_FALSE(QFileInfo(Fichier()).permissions() & QFileDevice::WriteOther);
  // Nothing more to drop: the second reading leaves the file as it is.
  const auto empreinte = QFileInfo(Fichier()).lastModified();
  // Equal bytes alone would not reveal an identical rewrite, hence the modification time compared
  // as well.
  EXPECT_EQ(persistance->GetInfosServeursAdministres().InfosServeursSignales.size(), 2);
  EXPECT_EQ(Lire(), ecrit);
  EXPECT_EQ(QFileInfo(Fichier()).lastModified(), empreinte);
}

TEST_F(ListeServeursLocale, UnExecutableDisparuSeulFaitEcrireLeFichier) {
  const QString a = Executable(u"serveur-a"_s);
  // The only server is valid, so the executable's removal alone has to trigger the write.
  Ecrire("<SERVEURS>" + Serveur(a, "A") + "</SERVEURS><EXECUTABLES><EXECUTABLE><CHEMINCOMPLETEXE>/nulle/part"
         "</CHEMINCOMPLETEXE></EXECUTABLE></EXECUTABLES>");
  EXPECT_TRUE(Persistance()->GetInfosServeursAdministres().InfosExecutables.isEmpty());
  EXPECT_FALSE(Lire().contains("/nulle/part"));
}

TEST_F(ListeServeursLocale, SuppressionParIdentifiantSansXPath) {
  const QString a = Executable(u"serveur-a"_s);
  // An identifier that would change an XPath expression is only a text to compare.
  const QByteArray piege = "x\"] | //SERVEUR[\"";
  // All three entries share an existing executable, so reading drops none and only the removal
  // changes the count.
  Ecrire("<SERVEURS>" + Serveur(a, "A") + Serveur(a, "D") + Serveur(a, "A") + "</SERVEURS>");
  const auto persistance = Persistance();
  const QByteArray avant = Lire();
  EXPECT_FALSE(persistance->SupprimerServeur(QString::fromUtf8(piege)));
  EXPECT_FALSE(persistance->SupprimerServeur(u"Z"_s));
  EXPECT_EQ(Lire(), avant);
  // Only the first match goes: A, D, A becomes D, A.
  EXPECT_TRUE(persistance->SupprimerServeur(u"A"_s));
  const auto infos = persistance->GetInfosServeursAdministres().InfosServeursSignales;
  ASSERT_EQ(infos.size(), 2);
  EXPECT_EQ(infos[0].IdentifiantServiceWindows, u"D"_s);
  EXPECT_EQ(infos[1].IdentifiantServiceWindows, u"A"_s);
}

TEST_F(ListeServeursLocale, DeclarationDUnServeurPuisFichierAbsent) {
  const auto persistance = Persistance();
  EXPECT_TRUE(persistance->GetInfosServeursAdministres().InfosServeursSignales.isEmpty());
  TypeInfosServeurAdministre serveur;
  // The executable must exist, or the next reading would drop the declared entry.
  serveur.CheminCompletExe = Executable(u"serveur-a"_s);
  serveur.IdentifiantServiceWindows = u"orq-a"_s;
  serveur.NomTubeNomme = u"/run/orq/a"_s;
  serveur.Version = TypeVersion({2026, 773, 1, 0});
  serveur.Plateforme = static_cast<uint8_t>(TypePlateforme::win64);
  serveur.PaysDistribution = static_cast<uint8_t>(TypePaysDistribution::FRANCE);
  persistance->DeclarerServeur(serveur);
  serveur.Nom = u"Renommé"_s;
  // Declaring the server again with another name replaces its entry: one remains, with the new
  // name.
  persistance->DeclarerServeur(serveur);
  const auto infos = persistance->GetInfosServeursAdministres().InfosServeursSignales;
  ASSERT_EQ(infos.size(), 1);
  EXPECT_EQ(infos[0].Nom, u"Renommé"_s);
  EXPECT_EQ(infos[0].Version, serveur.Version);
}

TEST_F(ListeServeursLocale, LeVerrouTenuAilleursDonneUneErreurAuBoutDuDelai) {
  Ecrire("<SERVEURS/>");
  const auto persistance = Persistance();
  // The name here has no "Global\\" prefix, yet it contends with the persistence object's lock on
  // the same file.
  TVerrouNomme autre(u"ORQADMINSERVEUR20263FR"_s, Fichier());
  ASSERT_TRUE(autre.Acquerir(0));
  // The delay is static, so it applies to the object built above.
  TPersistanceInfosServeursAdministres::DefinirDelaiVerrouMs(300);
  try {
    persistance->GetInfosServeursAdministres();
    FAIL() << "pas d'erreur";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith(u"La liste des serveurs administrables"_s)) << e.Message().toStdString();
  }
  autre.Liberer();
  // The time-out leaves the object usable: once the lock is released, the same call succeeds.
  EXPECT_TRUE(persistance->GetInfosServeursAdministres().InfosServeursSignales.isEmpty());
}

}  // namespace
