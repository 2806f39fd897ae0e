#include "Reseau/Certificats/TestCertificatServeur.h"

#include "GenerateurCertificats.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class TestCertificatServeur : public AvecMagasinsTemporaires {
 protected:
  TypeOptionsVerificationCertificatServeur Options(bool administrateur, bool confirmer) {
    TypeOptionsVerificationCertificatServeur o;
    o.EstAdministrateur = [administrateur] { return administrateur; };
    if (confirmer)
      o.ConfirmerAjoutRacine = [this](ICertificat*) {
        ++FConfirmations;
        return true;
      };
    return o;
  }
  IPtr<IMagasinCertificats> Machine(const char* nom) { return OuvrirMagasinCertificats(QString::fromLatin1(nom), true); }
  int FConfirmations = 0;
};

}  // namespace

TEST_F(TestCertificatServeur, RefusStatiquesDansLOrdre) {
  const Jeu& j = JeuCommun();
  const auto options = Options(false, false);
  EXPECT_EQ(MessageDe([&] { VerifierCertificatServeurTls(nullptr, options); }), QStringLiteral("Le certificat est introuvable."));
  EXPECT_EQ(MessageDe([&] { VerifierCertificatServeurTls(CertificatAvecCle(j.Signature).get(), options); }),
            QStringLiteral("Le certificat ne convient pas car il n'a pas pour rôle de garantir l'identité d'un serveur distant."));
  EXPECT_EQ(MessageDe([&] { VerifierCertificatServeurTls(ChargerCertificatDer(j.Serveur.Der()).get(), options); }),
            QStringLiteral("Le certificat ne convient pas car il n'y a pas de clé privée associée."));
  TypeParametresCertificatTest p;
  p.DebutSecondes = -3 * 86400;
  p.FinSecondes = -2 * 86400;
  p.Bits = 1024;
  TypeCertificatTest expire = CreerCertificatTest(p, &j.Autorite);
  EXPECT_TRUE(MessageDe([&] { VerifierCertificatServeurTls(CertificatAvecCle(expire).get(), options); })
                  .startsWith(QStringLiteral("Le certificat n'est valide que du ")));
}

TEST_F(TestCertificatServeur, EmetteursManquantsEtRacineConfirmee) {
  const Jeu& j = JeuCommun();
  IPtr<ICertificat> serveur = CertificatAvecCle(j.Serveur);
  auto sansAdmin = Options(false, true);
  sansAdmin.Emetteurs << ChargerCertificatDer(j.Autorite.Der());
  EXPECT_EQ(MessageDe([&] { VerifierCertificatServeurTls(serveur.get(), sansAdmin); }),
            TestCertificatServeur_RS_CertificatsIntermediairesAbsents.Texte());
  EXPECT_EQ(FConfirmations, 0);

  auto adminSansConfirmation = Options(true, false);
  adminSansConfirmation.Emetteurs = sansAdmin.Emetteurs;
  EXPECT_EQ(MessageDe([&] { VerifierCertificatServeurTls(serveur.get(), adminSansConfirmation); }),
            QStringLiteral("Le certificat ne convient pas car son certificat racine n'est pas approuvé."));
  EXPECT_TRUE(Machine("ROOT")->Certificats().isEmpty()) << "une racine n'est jamais ajoutée sans confirmation";
  EXPECT_TRUE(Machine("CA")->Certificats().isEmpty());

  auto admin = Options(true, true);
  admin.Emetteurs = sansAdmin.Emetteurs;
  VerifierCertificatServeurTls(serveur.get(), admin);
  EXPECT_EQ(FConfirmations, 1);
  EXPECT_EQ(Machine("ROOT")->Certificats().size(), 1);
  VerifierCertificatServeurTls(serveur.get(), Options(false, false));  // now complete
}

TEST_F(TestCertificatServeur, SansAdministrateurLesMagasinsDeLaMachineSontLusSansEtreCrees) {
  const Jeu& j = JeuCommun();
  // A machine root that nobody can make: a reader gets its verdict all the same.
  DefinirRacinesMagasinsCertificats(FDossier.filePath(QStringLiteral("utilisateur")), QStringLiteral("/dev/null/Certificats"));
  auto options = Options(false, false);
  options.Emetteurs << ChargerCertificatDer(j.Autorite.Der());
  EXPECT_EQ(MessageDe([&] { VerifierCertificatServeurTls(CertificatAvecCle(j.Serveur).get(), options); }),
            MessageDe([] { throw Exception(TestCertificatServeur_RS_CertificatsIntermediairesAbsents.Texte()); }));
  // Nothing was made under a readable machine root either.
  const QString machine = FDossier.filePath(QStringLiteral("machine"));
  DefinirRacinesMagasinsCertificats(FDossier.filePath(QStringLiteral("utilisateur")), machine);
  MessageDe([&] { VerifierCertificatServeurTls(CertificatAvecCle(j.Serveur).get(), options); });
  EXPECT_FALSE(QFileInfo::exists(machine));
}

TEST_F(TestCertificatServeur, IntermediaireAjouteSansQuestionEtAutoSigneAccepteSansRienAjouter) {
  const Jeu& j = JeuCommun();
  Machine("ROOT")->Ajouter(ChargerCertificatDer(j.Autorite.Der()).get());
  TypeParametresCertificatTest pi;
  pi.NomCommun = QStringLiteral("Intermédiaire de test");
  pi.Autorite = true;
  pi.Bits = 1024;
  TypeCertificatTest intermediaire = CreerCertificatTest(pi, &j.Autorite);
  TypeParametresCertificatTest ps;
  ps.Bits = 1024;
  TypeCertificatTest serveur = CreerCertificatTest(ps, &intermediaire);
  auto options = Options(true, true);
  options.Emetteurs << ChargerCertificatDer(intermediaire.Der());
  VerifierCertificatServeurTls(CertificatAvecCle(serveur).get(), options);
  EXPECT_EQ(FConfirmations, 0);
  EXPECT_EQ(Machine("CA")->Certificats().size(), 1);

  // A certificate that issued itself has a chain of one: no issuer to look for, nothing added, even without rights.
  TypeCertificatTest autoSigne = CreerCertificatTest(ps);
  VerifierCertificatServeurTls(CertificatAvecCle(autoSigne).get(), Options(false, true));
  VerifierCertificatServeurTls(CertificatAvecCle(autoSigne).get(), options);
  EXPECT_EQ(FConfirmations, 0);
  EXPECT_EQ(Machine("ROOT")->Certificats().size(), 1);
  EXPECT_EQ(Machine("CA")->Certificats().size(), 1);
}

TEST_F(TestCertificatServeur, EchangeDansLeProcessusPourUneUrl) {
  const Jeu& j = JeuCommun();
  IPtr<ICertificat> serveur = CertificatAvecCle(j.Serveur);
  EXPECT_EQ(MessageDe([&] { TesterCertificatPourUrl(QStringLiteral("http://serveur.test/"), serveur); }),
            QStringLiteral("L'URL doit commencer par https://"));
  OuvrirMagasinCertificats(QStringLiteral("ROOT"), false)->Ajouter(ChargerCertificatDer(j.Autorite.Der()).get());
  EXPECT_EQ(MessageDe([&] { TesterCertificatPourUrl(QStringLiteral("https://serveur.test:8443/chemin"), serveur); }), QString());
  EXPECT_TRUE(MessageDe([&] { TesterCertificatPourUrl(QStringLiteral("https://ailleurs.test/"), serveur); })
                  .endsWith(QStringLiteral("le nom du serveur ne correspond à aucun des noms du certificat.")));
}

namespace {

// openssl s_server on 127.0.0.1 with the given certificate, and a client context driven over a TCP socket.
class ServeurOpenssl : public AvecMagasinsTemporaires {
 protected:
  void TearDown() override {
    if (FProcessus.state() != QProcess::NotRunning) {
      FProcessus.kill();
      FProcessus.waitForFinished(5000);
    }
    AvecMagasinsTemporaires::TearDown();
  }

  // False when the tool is missing or does not start.
  bool Demarrer(const TypeCertificatTest& c, const QStringList& optionsEnPlus = {}) {
    const QString cert = FDossier.filePath(QStringLiteral("s.pem"));
    const QString cle = FDossier.filePath(QStringLiteral("s.key"));
    if (!c.Ecrire(cert, c.Pem()) || !c.Ecrire(cle, c.PemCle())) return false;
    FPort = PortLibre();
    FProcessus.setProcessChannelMode(QProcess::MergedChannels);
    FProcessus.start(QStringLiteral("openssl"),
                     QStringList{QStringLiteral("s_server"), QStringLiteral("-accept"),
                                 QStringLiteral("127.0.0.1:%1").arg(FPort), QStringLiteral("-cert"), cert,
                                 QStringLiteral("-key"), cle, QStringLiteral("-naccept"), QStringLiteral("1")} +
                         optionsEnPlus);
    if (!FProcessus.waitForStarted(5000)) return false;
    QByteArray sortie;
    while (!sortie.contains("ACCEPT")) {
      if (!FProcessus.waitForReadyRead(10000)) return false;
      sortie += FProcessus.readAll();
    }
    return true;
  }

  static int PortLibre() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(s);
    return ntohs(a.sin_port);
  }

  // The handshake over the socket; the message it raised, empty when it completed.
  QString Negocier(const QString& nomServeur, bool anciennesVersions = false) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(FPort));
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(s);
      return QStringLiteral("connexion impossible");
    }
    IPtr<IContexteSecuriteTLS> client = CreerContexteSecuriteTLS(
        CreerInfoIdentificationTLSClient(nomServeur, anciennesVersions, IPtr<ICertificat>(), FlagsContexteClientTLS));
    const QString message = MessageDe([&] {
      client->Demarrer();
      while (client->GetEtat() == 1) {
        const QByteArray sortie = client->ExtraireDonneesAEnvoyer();
        if (!sortie.isEmpty()) ::send(s, sortie.constData(), static_cast<size_t>(sortie.size()), MSG_NOSIGNAL);
        pollfd p{s, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0) throw Exception(QStringLiteral("délai dépassé"));
        char tampon[16384];
        const ssize_t n = ::recv(s, tampon, sizeof tampon, 0);
        if (n <= 0) throw Exception(QStringLiteral("connexion fermée par le serveur"));
        client->TraiterDonneesRecues(QByteArray(tampon, n));
      }
    });
    ::close(s);
    return message;
  }

  QProcess FProcessus;
  int FPort = 0;
};

}  // namespace

TEST_F(ServeurOpenssl, CertificatsRefusesParLeClient) {
  const Jeu& j = JeuCommun();
  OuvrirMagasinCertificats(QStringLiteral("ROOT"), false)->Ajouter(ChargerCertificatDer(j.Autorite.Der()).get());
  TypeParametresCertificatTest pe;
  pe.DebutSecondes = -3 * 86400;
  pe.FinSecondes = -2 * 86400;
  TypeCertificatTest expire = CreerCertificatTest(pe, &j.Autorite);
  TypeParametresCertificatTest pa;
  TypeCertificatTest autoSigne = CreerCertificatTest(pa);
  struct Cas {
    const TypeCertificatTest* Certificat;
    QString Nom;
    QString Raison;
  };
  const Cas cas[] = {
      {&j.Serveur, QStringLiteral("localhost"), QString()},
      {&expire, QStringLiteral("localhost"), QStringLiteral("le certificat du serveur a expiré")},
      {&autoSigne, QStringLiteral("localhost"), QStringLiteral("le certificat du serveur est auto-signé et n'est pas approuvé")},
      {&j.Serveur, QStringLiteral("mauvais.test"), QStringLiteral("le nom du serveur ne correspond à aucun des noms du certificat")},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(qPrintable(c.Raison));
    if (!Demarrer(*c.Certificat)) GTEST_SKIP() << "outil openssl absent";
    const QString message = Negocier(c.Nom);
    if (c.Raison.isEmpty()) {
      EXPECT_EQ(message, QString());
    } else {
      EXPECT_TRUE(message.startsWith(QStringLiteral("Impossible de sécuriser l'échange avec TLS : "))) << qPrintable(message);
      EXPECT_TRUE(message.endsWith(c.Raison + u'.')) << qPrintable(message);
    }
    FProcessus.kill();
    FProcessus.waitForFinished(5000);
  }
}

TEST_F(ServeurOpenssl, ServeurTls10SeulementRefuseSaufSurDemande) {
  const Jeu& j = JeuCommun();
  OuvrirMagasinCertificats(QStringLiteral("ROOT"), false)->Ajouter(ChargerCertificatDer(j.Autorite.Der()).get());
  const QStringList tls10{QStringLiteral("-tls1"), QStringLiteral("-cipher"), QStringLiteral("DEFAULT@SECLEVEL=0")};
  if (!Demarrer(j.Serveur, tls10)) GTEST_SKIP() << "outil openssl absent";
  const QString message = Negocier(QStringLiteral("localhost"));
  EXPECT_TRUE(message.startsWith(QStringLiteral("Impossible de sécuriser l'échange avec TLS : "))) << qPrintable(message);
  EXPECT_TRUE(message.contains(QStringLiteral("aucune version de TLS acceptée"))) << qPrintable(message);
}
