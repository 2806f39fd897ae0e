/*
 * Checks that only a set number of copies of an application run at once. A copy's identity gives
 * it a name, and it takes the first free one among that name and its numbered variants; a refused
 * copy can post a message, which the holder handles when it calls TraiterMessages. Copies that
 * share a folder compete, whether they are objects in this process or processes of their own. The
 * private folder and the text form of the message are tested separately.
 */
#include "Application/GestionInstancesApplication.h"
#include "Application/ImplInformationApplication.h"
#include "Application/Systeme/InfosSysteme.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

IPtr<IInformationApplication> InformationInstances(const TypeVersion& version = {2025, 0, 1, 3},
                                          TypePaysDistribution pays = TypePaysDistribution::FRANCE) {
  return IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
      QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees, version, TypePlateforme::win64, pays, sedAucune));
}

class GestionInstances : public ::testing::Test {
 protected:
  // Copies made here share the test's folder, so only their identity can keep them apart. The
  // fixed arguments ask for a name that is not global and shows four version numbers.
  IPtr<TGestionInstancesApplication> Copie(const QString& suffixe = QStringLiteral("LOCAL"),
                                           const TypeVersion& version = {2025, 0, 1, 3},
                                           TypePaysDistribution pays = TypePaysDistribution::FRANCE) {
    return CreerInterface<TGestionInstancesApplication>(InformationInstances(version, pays), false, 4, suffixe, FDossier.path());
  }
  // New for each test, so the names start out free.
  QTemporaryDir FDossier;
};

struct CasNom {
  TypeVersion Version;
  bool Global;
  // How many version numbers enter the name: from 2025.0.1.3, 4 gives "2025.0.1.3" and 2 gives
  // "2025.0".
  int32_t Numeros;
  const char* Suffixe;
  const char* Attendu;
};

class GestionInstancesNom : public ::testing::TestWithParam<CasNom> {};

TEST_P(GestionInstancesNom, LeNomSuitLIdentiteDeLApplication) {
  EXPECT_EQ(TGestionInstancesApplication::NomInstanceDe(InformationInstances(GetParam().Version), GetParam().Global,
                                                        GetParam().Numeros, QString::fromUtf8(GetParam().Suffixe)),
            QString::fromUtf8(GetParam().Attendu));
}

// Version numbers that were not given are written as 0, so {2025} becomes "2025.0.0.0". The suffix
// follows the country code directly, and an empty one leaves the name ending in "FR".
INSTANTIATE_TEST_SUITE_P(
    Cas, GestionInstancesNom,
    ::testing::Values(CasNom{{2025, 0, 1, 3}, false, 4, "LOCAL", "Local\\Administration Serveur ORQ2025.0.1.3FRLOCAL"},
                      CasNom{{2025}, false, 4, "DISTANT", "Local\\Administration Serveur ORQ2025.0.0.0FRDISTANT"},
                      CasNom{{2025, 0, 1, 3}, true, 2, "", "Global\\Administration Serveur ORQ2025.0FR"}));

TEST_F(GestionInstances, UneSecondeCopieEstRefuseeEtPrevientLaPremiere) {
  const auto premiere = Copie();
  QList<uint32_t> sessions;
  // The callback keeps a reference to sessions, which must outlive the calls to TraiterMessages.
  premiere->SetSurMessageInstance([&sessions](uint32_t session) { sessions << session; });
  // Starts non-empty to show that a successful check clears it.
  QString message = QStringLiteral("x");
  EXPECT_TRUE(premiere->VerifierInstanceUnique(1, message, true));
  EXPECT_TRUE(message.isEmpty());

  const auto seconde = Copie();
  EXPECT_EQ(seconde->GetMessageInstance(), premiere->GetMessageInstance());
  EXPECT_GE(seconde->GetMessageInstance(), 0xC000u);
  EXPECT_FALSE(seconde->VerifierInstanceUnique(1, message, true));
  EXPECT_EQ(message, "Cette application ne peut être lancée qu'une seule fois sur ce poste.");
  // The return value counts the messages handled. The sender's session is this process's own,
  // since both copies live here.
  EXPECT_EQ(premiere->TraiterMessages(), 1);
  EXPECT_EQ(sessions, QList<uint32_t>{IdentifiantSessionCourante()});

  // Without broadcasting nothing is posted.
  EXPECT_FALSE(seconde->VerifierInstanceUnique(1, message, false));
  EXPECT_EQ(premiere->TraiterMessages(), 0);
}

TEST_F(GestionInstances, AvecUnMaximumDeTroisLesCopiesPrennentNN2N3) {
  // Keeps the copies alive: a copy that is destroyed gives its name back, and the fourth would
  // then be accepted.
  std::vector<IPtr<TGestionInstancesApplication>> copies;
  QString message;
  for (int i = 0; i < 3; ++i) {
    copies.push_back(Copie());
    EXPECT_TRUE(copies.back()->VerifierInstanceUnique(3, message, true));
  }
  const QString n = copies.front()->GetNomInstance();
  EXPECT_EQ(copies[0]->NomCopieTenue(), n);
  EXPECT_EQ(copies[1]->NomCopieTenue(), n + "2");
  EXPECT_EQ(copies[2]->NomCopieTenue(), n + "3");
  const auto quatrieme = Copie();
  EXPECT_FALSE(quatrieme->VerifierInstanceUnique(3, message, false));
  EXPECT_EQ(message, "Cette application ne peut être lancée que 3 fois sur ce poste.");
  EXPECT_TRUE(quatrieme->NomCopieTenue().isEmpty());
  // A copy that ends frees its name for the next one.
  copies[1] = nullptr;
  // The lowest free name is taken, so the newcomer fills the gap at 2 and the holders of the first
  // and third names are not moved.
  EXPECT_TRUE(quatrieme->AcquerirInstance(3));
  EXPECT_EQ(quatrieme->NomCopieTenue(), n + "2");
}

TEST_F(GestionInstances, LesIdentitesDifferentesNeSExcluentPas) {
  const auto locale = Copie();
  ASSERT_TRUE(locale->AcquerirInstance(1));
  // These copies are temporaries that release their names at the end of the statement. Only locale
  // holds on, which is why a copy with its identity is refused further down.
  EXPECT_TRUE(Copie(QStringLiteral("DISTANT"))->AcquerirInstance(1));
  EXPECT_TRUE(Copie(QStringLiteral("LOCAL"), {2025, 0, 1, 4})->AcquerirInstance(1));
  EXPECT_TRUE(Copie(QStringLiteral("LOCAL"), {2025, 0, 1, 3}, TypePaysDistribution::BELGIQUE)->AcquerirInstance(1));
  EXPECT_FALSE(Copie()->AcquerirInstance(1));
  // A maximum of 0 is refused as well.
  EXPECT_FALSE(Copie()->AcquerirInstance(0));
}

TEST_F(GestionInstances, AutreInstanceEnCoursNeGardeRien) {
  const auto temoin = Copie();
  EXPECT_FALSE(temoin->AutreInstanceEnCours(2));
  const auto premiere = Copie();
  ASSERT_TRUE(premiere->AcquerirInstance(1));
  EXPECT_TRUE(temoin->AutreInstanceEnCours(2));
  // A copy's own hold does not count as another instance.
  EXPECT_FALSE(premiere->AutreInstanceEnCours(1));
  // The test kept nothing: the second name is still free.
  EXPECT_TRUE(temoin->AcquerirInstance(2));
  EXPECT_EQ(temoin->NomCopieTenue(), temoin->GetNomInstance() + "2");
}

TEST_F(GestionInstances, SansDossierAucuneCopieNePeutTourner) {
  // The parent folder is missing too. The failure must come back as a refusal with a message and
  // not as an exception.
  const auto copie = CreerInterface<TGestionInstancesApplication>(InformationInstances(), false, 4, QStringLiteral("LOCAL"),
                                                                  FDossier.filePath(QStringLiteral("absent/sous")));
  QString message;
  EXPECT_FALSE(copie->VerifierInstanceUnique(1, message, true));
  EXPECT_FALSE(message.isEmpty());
}

namespace {

// The user's runtime and cache folders pointed at a temporary folder for one test.
class DossierPriveExecutionEssai : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    // qgetenv gives a null array for a variable that is not set and an empty one for a variable
    // set to nothing; TearDown relies on the difference to restore the exact state.
    FExecution = qgetenv("XDG_RUNTIME_DIR");
    FCache = qgetenv("XDG_CACHE_HOME");
    // Without a runtime folder the code under test falls back to the cache, which now lies inside
    // the temporary folder and not in the user's own.
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(FDossier.filePath(QStringLiteral("cache"))));
  }
  void TearDown() override {
    for (const auto& [nom, valeur] : {std::pair{"XDG_RUNTIME_DIR", FExecution}, std::pair{"XDG_CACHE_HOME", FCache}})
      valeur.isNull() ? qunsetenv(nom) : qputenv(nom, valeur);
  }
  // lstat looks at the entry itself and does not follow a link. The mask keeps the permissions
  // with the setuid, setgid and sticky bits, and 0 is returned when the path can't be read.
  static mode_t Mode(const QString& dossier) {
    struct stat etat {};
    return ::lstat(QFile::encodeName(dossier).constData(), &etat) == 0 ? (etat.st_mode & 07777) : 0;
  }
  QTemporaryDir FDossier;
  QByteArray FExecution;
  QByteArray FCache;
};

}  // namespace

TEST_F(DossierPriveExecutionEssai, SansDossierDExecutionLeDossierEstPriveDansLeCacheDeLUtilisateur) {
  const QString attendu = FDossier.filePath(QStringLiteral("cache/orq-instances"));
  EXPECT_EQ(TGestionInstancesApplication::DossierInstances(false), attendu);
  EXPECT_EQ(Mode(attendu), 0700u);
  // Asked again, now that the folder exists: it must be accepted as it stands.
  EXPECT_EQ(TGestionInstancesApplication::DossierInstances(false), attendu);

  // A runtime folder of the user's comes first.
  const QString execution = FDossier.filePath(QStringLiteral("execution"));
  ASSERT_EQ(::mkdir(QFile::encodeName(execution).constData(), 0700), 0);
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(execution));
  EXPECT_EQ(DossierPriveExecution(QStringLiteral("orq-messages")), execution + QStringLiteral("/orq-messages"));
}

TEST_F(DossierPriveExecutionEssai, UnDossierOuvertAuxAutresOuAUnAutreEstRefuse) {
  const QString ouvert = FDossier.filePath(QStringLiteral("cache/ouvert"));
  ASSERT_TRUE(QDir().mkpath(ouvert));
  // Set explicitly because the umask would have taken bits away from the mode at creation.
  ASSERT_EQ(::chmod(QFile::encodeName(ouvert).constData(), 0777), 0);
  const QString lien = FDossier.filePath(QStringLiteral("cache/lien"));
  // The link's target is not created in this test.
  ASSERT_TRUE(QFile::link(FDossier.filePath(QStringLiteral("execution")), lien));
  QStringList refuses = {QStringLiteral("ouvert"), QStringLiteral("lien")};
  // Only root can give a folder to another user, so the third case is left out in an ordinary run.
  if (::geteuid() == 0) {
    const QString autre = FDossier.filePath(QStringLiteral("cache/autre"));
    ASSERT_EQ(::mkdir(QFile::encodeName(autre).constData(), 0700), 0);
    ASSERT_EQ(::chown(QFile::encodeName(autre).constData(), 65534, 65534), 0);
    refuses.append(QStringLiteral("autre"));
  }
  for (const QString& nom : refuses) {
    SCOPED_TRACE(nom.toStdString());
    try {
      DossierPriveExecution(nom);
      // Reached only if the folder was accepted.
      ADD_FAILURE() << "accepté";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Le dossier %1 ne peut pas être utilisé : il doit être un dossier de "
                                            "l'utilisateur, fermé à tous les autres.")
                                 .arg(FDossier.filePath(QStringLiteral("cache/")) + nom));
    }
  }
}

// Copies as processes of their own.
class GestionInstancesProcessus : public GestionInstances {
 protected:
  // Starts the helper program on the same folder as Copie(), so that it competes with copies in
  // this process. QProcess can be neither copied nor moved, hence the pointer.
  std::unique_ptr<QProcess> Lancer(int nombreMax) {
    auto processus = std::make_unique<QProcess>();
    processus->start(QStringLiteral(ORQ_COPIE_INSTANCE), {FDossier.path(), QString::number(nombreMax)});
    return processus;
  }
  // Waits for a whole line, up to 30 seconds for each new piece of output. An empty answer means
  // that the process ended or stayed silent, and it matches neither "1" nor "0".
  static QByteArray Reponse(QProcess& processus) {
    while (!processus.canReadLine())
      if (!processus.waitForReadyRead(30000)) return {};
    return processus.readLine().trimmed();
  }
  // The helper holds its name while its input stays open. Waiting for its end ensures that the
  // name is free before the next check.
  static void Finir(QProcess& processus) {
    processus.closeWriteChannel();
    processus.waitForFinished(30000);
  }
};

TEST_F(GestionInstancesProcessus, DeDeuxCopiesLanceesEnsembleUneSeuleTourne) {
  std::vector<std::unique_ptr<QProcess>> copies;
  // All four are started before an answer is read, so that they really compete for the one name.
  for (int i = 0; i < 4; ++i) copies.push_back(Lancer(1));
  int tenues = 0;
  for (auto& copie : copies) {
    const QByteArray reponse = Reponse(*copie);
    ASSERT_TRUE(reponse == "1" || reponse == "0") << reponse.constData();
    tenues += reponse == "1";
  }
  EXPECT_EQ(tenues, 1);
  EXPECT_FALSE(Copie()->AcquerirInstance(1));
  // Ended only after the count: a copy that stopped earlier would free the name for a slower one
  // and two could answer "1".
  for (auto& copie : copies) Finir(*copie);
  EXPECT_TRUE(Copie()->AcquerirInstance(1));
}

TEST_F(GestionInstancesProcessus, LeVerrouDUneCopieTueeEstRepris) {
  auto copie = Lancer(1);
  ASSERT_EQ(Reponse(*copie), "1");
  const auto ici = Copie();
  EXPECT_FALSE(ici->AcquerirInstance(1));
  // On Unix this is SIGKILL, so the copy gets no chance to clean up after itself.
  copie->kill();
  copie->waitForFinished(30000);
  EXPECT_TRUE(ici->AcquerirInstance(1));
  // Its socket was left behind: the new holder listens in its place.
  const auto refusee = Copie();
  QString message;
  EXPECT_FALSE(refusee->VerifierInstanceUnique(1, message, true));
  EXPECT_EQ(ici->TraiterMessages(), 1);
}

struct CasMessage {
  QByteArray Octets;
  // When false, the two numbers below are not looked at.
  bool Valide;
  uint32_t Message;
  uint32_t Session;
};

class GestionInstancesMessage : public ::testing::TestWithParam<CasMessage> {};

TEST_P(GestionInstancesMessage, SeulUnMessageBienFormeEstLu) {
  TypeMessageInstance message;
  EXPECT_EQ(LireMessageInstance(GetParam().Octets, message), GetParam().Valide);
  if (GetParam().Valide) {
    EXPECT_EQ(message.Message, GetParam().Message);
    EXPECT_EQ(message.Session, GetParam().Session);
    // Writing back must give the same bytes, so a message has one accepted spelling only.
    EXPECT_EQ(EcrireMessageInstance(message), GetParam().Octets);
  }
}

// The numbers are unsigned 32-bit decimals: 4294967295 is the largest and one more is refused. A
// sign, a leading zero, a doubled space, a trailing line end or a wrong count of fields is refused
// too, while a lone 0 is valid.
INSTANTIATE_TEST_SUITE_P(
    Cas, GestionInstancesMessage,
    ::testing::Values(CasMessage{"ORQ-INSTANCE 49152 7", true, 49152, 7},
                      CasMessage{"ORQ-INSTANCE 4294967295 0", true, 0xFFFFFFFFu, 0},
                      CasMessage{"ORQ-INSTANCE 4294967296 0", false, 0, 0},
                      CasMessage{"ORQ-INSTANCE 1", false, 0, 0}, CasMessage{"ORQ-INSTANCE 1 2 3", false, 0, 0},
                      CasMessage{"ORQ-INSTANCE -1 2", false, 0, 0}, CasMessage{"ORQ-INSTANCE 1  2", false, 0, 0},
                      CasMessage{"ORQ-INSTANCE 1 2\n", false, 0, 0}, CasMessage{"AUTRE 1 2", false, 0, 0},
                      CasMessage{"ORQ-INSTANCE 09152 7", false, 0, 0}, CasMessage{"ORQ-INSTANCE 0 0", true, 0, 0},
                      CasMessage{"", false, 0, 0},
                      CasMessage{"ORQ-INSTANCE 1 " + QByteArray(60, '0'), false, 0, 0}));

}  // namespace
