// The UDP server search: the request's bytes, the answers kept (one row per address and port, for 7 s after the
// last answer), the alternation of group and broadcast, and the real sockets against a responder on the loopback.

#include "RechercheEssai.h"
#include "support/HorlogeFactice.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using namespace recherche_essai;

QStringList Lignes(const TRechercheServeursUDP& ARecherche) {
  QStringList lignes;
  for (const TypeAffichageServeurUDP& s : ARecherche.Table().Lignes())
    lignes << u"%1 %2:%3"_s.arg(s.Hote, s.StrAdresseIp).arg(s.PortTCP);
  return lignes;
}

TEST(RechercheServeursUDP, LaRequeteNommeLaConsole) {
  const QByteArray requete = TRechercheServeursUDP::Requete(u"Administration Serveur 2026"_s);
  EXPECT_EQ(requete, QByteArray("\x50Talmeox") + u"Demande présence serveur depuis Administration Serveur 2026"_s.toUtf8());
  for (auto [compatibilite, choisissable] :
       std::initializer_list<std::pair<TypeCompatibiliteApplications, bool>>{
           {CA_MiseAJourInutile, true}, {CA_MiseAJourPossible, true}, {CA_MiseAJourObligatoire, true},
           {CA_InstallationMillesimeObligatoire, false}, {CA_VersionsCompatibles, true},
           {CA_VersionsIncompatibles, false}, {CA_ApplicationsIncompatibles, false}})
    EXPECT_EQ(TRechercheServeursUDP::EstChoisissable(compatibilite), choisissable) << int(compatibilite);
}

// Bad answers add nothing; one row per address and port, in display order; a row goes 7 s after its last answer.
TEST(RechercheServeursUDP, LesReponsesFontLesLignesQuiExpirent) {
  THorlogeFactice horloge;
  TRechercheServeursUDP recherche(ConsoleRecherche(), ArgumentsOrq);
  int changements = 0;
  recherche.OnChangement = [&] { ++changements; };
  const QByteArray bonne = ReponseServeur(u"alpha"_s, 49700);
  QByteArray mauvaiseMarque = bonne;
  mauvaiseMarque[3] = 'X';
  QByteArray mauvaisControle = bonne;
  mauvaisControle[9] = static_cast<char>(mauvaisControle[9] ^ 1);
  for (const QByteArray& mauvaise : {bonne.left(12), mauvaiseMarque, mauvaisControle,
                                     ConstruireDatagrammeRecherche("<?xml version=\"1.0\"?><autre/>")})
    recherche.TraiterReponse(mauvaise, u"10.0.0.1"_s, true);
  EXPECT_TRUE(recherche.Table().Lignes().isEmpty());
  EXPECT_EQ(changements, 0);

  recherche.TraiterReponse(bonne, u"10.0.0.1"_s, true);
  recherche.TraiterReponse(ReponseServeur(u"Zeta"_s, 49700), u"10.0.0.2"_s, true);
  recherche.TraiterReponse(ReponseServeur(u"alpha"_s, 49701), u"10.0.0.1"_s, true);
  horloge.Avancer(3000);
  recherche.TraiterReponse(bonne, u"10.0.0.1"_s, true);  // the same server: its row, later
  EXPECT_EQ(Lignes(recherche),
            (QStringList{u"Zeta 10.0.0.2:49700"_s, u"alpha 10.0.0.1:49700"_s, u"alpha 10.0.0.1:49701"_s}));
  EXPECT_EQ(recherche.Table().Lignes()[1].NomBase, u"Lycée.orq"_s);
  EXPECT_EQ(recherche.Table().Lignes()[1].VersionCompatible, CA_MiseAJourInutile);
  horloge.Avancer(4001);  // 7001 ms after the first answers, 4001 after the last
  recherche.Tic();
  EXPECT_EQ(Lignes(recherche), QStringList{u"alpha 10.0.0.1:49700"_s});
  horloge.Avancer(3000);
  recherche.Tic();
  EXPECT_TRUE(recherche.Table().Lignes().isEmpty());
  EXPECT_EQ(changements, 6);
}

// A server of another country of distribution is refused, unless the common option says not to check it.
TEST(RechercheServeursUDP, LePaysNEstControleQueSelonLOption) {
  const QByteArray italien =
      ReponseServeur(u"roma"_s, 49700, {2026, 1, 0, 0}, ZKV_ORQ, u"Liceo.orq"_s, TypePaysDistribution::ITALIE);
  for (const bool controler : {true, false}) {
    SCOPED_TRACE(controler);
    PublicationOptionsCommunProduits().Modifier([controler](TypeOptionsCommunProduits& o) { o.ControlerPays = controler; });
    TRechercheServeursUDP recherche(ConsoleRecherche(), ArgumentsOrq);
    recherche.TraiterReponse(italien, u"10.0.0.9"_s, true);
    ASSERT_EQ(recherche.Table().Lignes().size(), 1);
    EXPECT_EQ(recherche.Table().Lignes()[0].VersionCompatible,
              controler ? CA_ApplicationsIncompatibles : CA_MiseAJourInutile);
  }
  PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& o) { o.ControlerPays = true; });
}

// Requests alternate group and broadcast on IPv4 until a group answers there; IPv6 answers change nothing.
TEST(RechercheServeursUDP, UneReponseDuGroupeArreteLaDiffusion) {
  TRechercheServeursUDP recherche(ConsoleRecherche(), ArgumentsOrq);
  QList<int> destinations;
  for (int i = 0; i < 3; ++i) {
    recherche.Tic();
    destinations << recherche.DerniereDestinationIPv4();
  }
  EXPECT_EQ(destinations, (QList<int>{TRechercheServeursUDP::dDiffusionIPv4, TRechercheServeursUDP::dGroupeIPv4,
                                      TRechercheServeursUDP::dDiffusionIPv4}));
  recherche.TraiterReponse(ReponseServeur(u"alpha"_s, 49700), u"10.0.0.1"_s, true);  // after a broadcast
  EXPECT_TRUE(recherche.Alterner());
  recherche.Tic();
  recherche.TraiterReponse(ReponseServeur(u"alpha"_s, 49700), u"fe80::1"_s, false);
  EXPECT_TRUE(recherche.Alterner());
  recherche.TraiterReponse(ReponseServeur(u"alpha"_s, 49700), u"10.0.0.1"_s, true);
  EXPECT_FALSE(recherche.Alterner());
  for (int i = 0; i < 2; ++i) {
    recherche.Tic();
    EXPECT_EQ(recherche.DerniereDestinationIPv4(), TRechercheServeursUDP::dGroupeIPv4);
  }
}

// The real sockets: a responder on the loopback receives the request and answers it with two announcements and
// garbage; the rows come through the main loop.
TEST(RechercheServeursUDP, UnRepondeurSurLaBoucleLocale) {
  const QString python = QStandardPaths::findExecutable(u"python3"_s);
  if (python.isEmpty()) GTEST_FAIL() << "python3 absent (scripts/dependances.sh l'installe)";
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  QFile reponses(dossier.filePath(u"reponses"_s));
  ASSERT_TRUE(reponses.open(QIODevice::WriteOnly));
  for (const QByteArray& d : {ReponseServeur(u"alpha"_s, 49700), QByteArray("\x50Talmeox0000<?xml?>"),
                              ReponseServeur(u"beta"_s, 49800, {2026, 2, 0, 0})})
    reponses.write(QByteArray::number(d.size()) + ' ' + d);
  reponses.close();
  const QString script = uR"(
import socket, sys
donnees = open(sys.argv[1], 'rb').read()
reponses = []
while donnees:
    taille, _, reste = donnees.partition(b' ')
    reponses.append(reste[:int(taille)])
    donnees = reste[int(taille):]
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(('127.0.0.1', 0))
print(s.getsockname()[1], flush=True)
requete, adresse = s.recvfrom(200000)
open(sys.argv[2], 'wb').write(requete)
for r in reponses:
    s.sendto(r, adresse)
)"_s;
  QProcess repondeur;
  repondeur.start(python, {u"-c"_s, script, reponses.fileName(), dossier.filePath(u"requete"_s)});
  // A loaded machine can take several seconds to start the interpreter.
  ASSERT_TRUE(repondeur.waitForReadyRead(60000));
  const uint16_t port = static_cast<uint16_t>(repondeur.readLine().trimmed().toUInt());
  ASSERT_NE(port, 0);

  TRechercheServeursUDP recherche(ConsoleRecherche(), ArgumentsOrq);
  recherche.DefinirDestination(TRechercheServeursUDP::dGroupeIPv4, u"127.0.0.1"_s, port);
  TypeParametresRechercheUDPClient parametres;
  parametres.Port = port;
  recherche.Demarrer(parametres);
  EXPECT_TRUE(recherche.TimerActif());
  QDeadlineTimer limite(20000);
  while (recherche.Table().Lignes().size() < 2 && !limite.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  EXPECT_EQ(Lignes(recherche), (QStringList{u"beta 127.0.0.1:49800"_s, u"alpha 127.0.0.1:49700"_s}));
  EXPECT_EQ(recherche.Table().Lignes()[0].VersionCompatible, CA_MiseAJourObligatoire);
  EXPECT_FALSE(recherche.Alterner());  // the group answered
  // The event loop above may already have seen it end, when waitForFinished answers false.
  ASSERT_TRUE(repondeur.state() == QProcess::NotRunning || repondeur.waitForFinished(10000));
  EXPECT_EQ(repondeur.exitCode(), 0);
  QFile requete(dossier.filePath(u"requete"_s));
  ASSERT_TRUE(requete.open(QIODevice::ReadOnly));
  EXPECT_TRUE(requete.readAll().startsWith(QByteArray("\x50Talmeox") + u"Demande présence serveur depuis "_s.toUtf8()));
}

}  // namespace
