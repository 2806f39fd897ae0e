/*
 * Covers four sets of network helpers: reading and judging TCP ports, converting proxy lists,
 * framing search datagrams and finding the machine's full name. The tests are independent, except
 * that the datagram constant is a setting shared by the process and must be put back after a
 * change.
 */
#include "Reseau/Sockets/UtilitairesReseau.h"

#include "Reseau/Proxy/ProxiesHttp.h"
#include "Reseau/Echanges/ValeursParDefaut.h"
#include "Plateforme/Exceptions.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Ports forbidden in the rule tests below; 49400 is the one tried.
const TypePortsTcp PortsConsole{49300, 49400, 49500, 49600};

}  // namespace

// The rows sit on both sides of each class limit: 1023 and 1024, 49151 and 49152, 65535 and 65536.
// Text that is not a plain number is looked up as a service name, so " 80" is not trimmed and
// "$50" is not read as a number.
TEST(PortsTcp, ClassesDesNumerosEtDesTextes) {
  const struct {
    const char* Texte;
    TypeControlePort Classe;
    uint16_t Port;
  } cas[] = {
      {"", cpZero, 0},          {"0", cpZero, 0},           {"80", cpReserve, 80},
      {"1023", cpReserve, 1023}, {"1024", cpEnregistre, 1024}, {"49151", cpEnregistre, 49151},
      {"49152", cpDynamique, 49152}, {"65535", cpDynamique, 65535}, {"65536", cpHorsBornes, 0},
      {"-1", cpHorsBornes, 0},  {"99999999999999999999", cpHorsBornes, 0}, {"http", cpReserve, 80},
      {"service-qui-n-existe-pas", cpServiceInconnu, 0}, {"$50", cpServiceInconnu, 0},
      {" 80", cpServiceInconnu, 0},
  };
  for (const auto& c : cas) {
    // No row expects 1, so a function that left the port untouched on failure would be caught.
    uint16_t port = 1;
    EXPECT_EQ(AnalyserPortTcp(QString::fromLatin1(c.Texte), port), c.Classe) << c.Texte;
    EXPECT_EQ(port, c.Port) << c.Texte;
  }
  EXPECT_EQ(ChaineVersPortTcp(QStringLiteral("http")), 80);
  EXPECT_EQ(ChaineVersPortTcp(QStringLiteral("8080")), 8080);
  try {
    ChaineVersPortTcp(QStringLiteral("65536"));
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("65536 n'est pas un numéro de port valide."));
  }
  // Empty text is classed as zero above, yet it is refused when a port is required. In the other
  // direction port 0 becomes empty text, so it does not survive a round trip.
  EXPECT_THROW(ChaineVersPortTcp(QString()), EConvertError);
  EXPECT_EQ(PortTcpVersChaine(0), QString());
  EXPECT_EQ(PortTcpVersChaine(443), QStringLiteral("443"));
}

// A message does not imply refusal: a reserved port returns true with a warning, which
// SansAvertissement silences. Empty text is reported as 0, and "http" as its number, 80.
TEST(PortsTcp, ReglesEtMessages) {
  const struct {
    const char* Texte;
    bool SansAvertissement;
    bool Resultat;
    const char* Message;
  } cas[] = {
      {"80", false, true,
       "80 est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de compatibilité avec "
       "d'autres applications."},
      {"http", false, true,
       "80 est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de compatibilité avec "
       "d'autres applications."},
      {"80", true, true, ""},
      {"8080", false, true, ""},
      {"49400", false, false, "Le port 49400 n'est pas autorisé dans ce contexte"},
      {"0", false, false, "0 n'est pas un numéro de port valide."},
      {"", false, false, "0 n'est pas un numéro de port valide."},
      {"65536", false, false, "65536 n'est pas un numéro de port valide."},
      {"-1", false, false, "-1 n'est pas un numéro de port valide."},
      {"inconnu-xyz", false, false,
       "Impossible de trouver le service inconnu-xyz. Vérifier l'orthographe ou définir le service."},
  };
  for (const auto& c : cas) {
    uint16_t port = 0;
    QString message;
    EXPECT_EQ(VerifierPortTcp(QString::fromLatin1(c.Texte), c.SansAvertissement, PortsConsole, port, message),
              c.Resultat)
        << c.Texte;
    EXPECT_EQ(message, QString::fromUtf8(c.Message)) << c.Texte;
  }
  QString message;
  // With an empty list of forbidden ports, the number refused above is accepted.
  EXPECT_TRUE(VerifierNumeroPortTcp(49400, false, {}, message));
  EXPECT_TRUE(message.isEmpty());
}

TEST(ProxiesHttp, TexteDesListes) {
  const TypeListeProxiesHttp deux = ChaineVersListeProxiesHttp(QStringLiteral("http=p1:8080;https=p2:8443"));
  ASSERT_EQ(deux.size(), 2);
  EXPECT_EQ(deux[0], (TypeProxyHttp{QStringLiteral("http"), QStringLiteral("p1:8080")}));
  EXPECT_EQ(deux[1], (TypeProxyHttp{QStringLiteral("https"), QStringLiteral("p2:8443")}));
  EXPECT_EQ(ListeProxiesHttpVersChaine(deux), QStringLiteral("http=p1:8080;https=p2:8443"));
  const TypeListeProxiesHttp seul = ChaineVersListeProxiesHttp(QStringLiteral("proxy:3128"));
  ASSERT_EQ(seul.size(), 1);
  EXPECT_EQ(seul[0], (TypeProxyHttp{QString(), QStringLiteral("proxy:3128")}));
  // Splitting gives five pieces, of which only "a" and "b" are left once blanks are trimmed and
  // empty pieces dropped.
  EXPECT_EQ(ChaineVersListeProxiesHttp(QStringLiteral("  ;a ;; b;  ")).size(), 2);
  EXPECT_TRUE(ChaineVersListeProxiesHttp(QStringLiteral(" ; ")).isEmpty());

  // The protocol is compared without regard to case. An entry with no protocol serves whichever
  // one is asked for, while a list of named entries gives empty text for a protocol it lacks.
  EXPECT_EQ(ChercherProxyHttp(deux, QStringLiteral("HTTPS")), QStringLiteral("p2:8443"));
  EXPECT_EQ(ChercherProxyHttp(seul, QStringLiteral("HTTPS")), QStringLiteral("proxy:3128"));
  EXPECT_EQ(ChercherProxyHttp(deux, QStringLiteral("ftp")), QString());

  EXPECT_TRUE(ListeProxiesHttpDepuisHttpEtHttps({}, {}).isEmpty());
  // Identical addresses merge into a single entry without protocol; different ones stay as two
  // named entries.
  EXPECT_EQ(ListeProxiesHttpDepuisHttpEtHttps(QStringLiteral("a"), QStringLiteral("a")),
            (TypeListeProxiesHttp{TypeProxyHttp{QString(), QStringLiteral("a")}}));
  EXPECT_EQ(ListeProxiesHttpDepuisHttpEtHttps(QString(), QStringLiteral("b")),
            (TypeListeProxiesHttp{TypeProxyHttp{QStringLiteral("https"), QStringLiteral("b")}}));
  EXPECT_EQ(ListeProxiesHttpDepuisHttpEtHttps(QStringLiteral("a"), QStringLiteral("b")).size(), 2);
}

TEST(DatagrammeRecherche, EnTeteEtControle) {
  const QByteArray donnees("bonjour");
  const QByteArray datagramme = ConstruireDatagrammeRecherche(donnees);
  // crc32("bonjour", 0xFFFFFFFF) = 0xC725D049 (python's zlib), little-endian after the exclusive or.
  const uint32_t controle = 0xC725D049u ^ ConstanteDatagrammeRechercheParDefaut;
  // The explicit length counts the first byte plus seven letters. The checksum fills bytes 8 to
  // 11, so data starts at offset 12.
  QByteArray attendu("\x50Talmeox", 8);
  // Sends the lowest byte first: 0x12345678 would go out as 78 56 34 12.
  for (int i = 0; i < 4; ++i) attendu.append(static_cast<char>((controle >> (8 * i)) & 0xFF));
  attendu.append(donnees);
  EXPECT_EQ(datagramme, attendu);
  EXPECT_EQ(ExtraireDonneesDatagrammeRecherche(datagramme), donnees);

  // Twelve bytes are a header with no data. Rejection is reported as an empty result, so callers
  // cannot tell it from an absence of data.
  EXPECT_TRUE(ExtraireDonneesDatagrammeRecherche(datagramme.left(12)).isEmpty());
  EXPECT_TRUE(ExtraireDonneesDatagrammeRecherche(QByteArray()).isEmpty());
  QByteArray autrePremier = datagramme;
  autrePremier[0] = 0x51;
  EXPECT_TRUE(ExtraireDonneesDatagrammeRecherche(autrePremier).isEmpty());
  QByteArray altere = datagramme;
  // Offset 13 is the second data byte, the "o" of bonjour; the header stays intact and the
  // checksum alone reveals the change.
  altere[13] = 'X';
  EXPECT_TRUE(ExtraireDonneesDatagrammeRecherche(altere).isEmpty());
}

TEST(DatagrammeRecherche, LaConstanteSuitLeReglage) {
  const QByteArray datagramme = ConstruireDatagrammeRecherche("abc");
  TReglagesProtocole::DefinirConstanteDatagrammeRecherche(0x12345678u);
  // Built under the former constant, this datagram no longer matches: both ends must use the same
  // value.
  EXPECT_TRUE(ExtraireDonneesDatagrammeRecherche(datagramme).isEmpty());
  EXPECT_EQ(ExtraireDonneesDatagrammeRecherche(ConstruireDatagrammeRecherche("abc")), QByteArray("abc"));
  // Later tests in the same process rely on the default. The EXPECT macros let the test carry on
  // after a failure, so this line is still reached.
  TReglagesProtocole::DefinirConstanteDatagrammeRecherche(ConstanteDatagrammeRechercheParDefaut);
}

TEST(NomMachine, CommenceParLeNomDHote) {
  char hote[256] = {};
  // The zeroed buffer and the length reduced by one keep a terminator even if the name is cut
  // short.
  ASSERT_EQ(gethostname(hote, sizeof hote - 1), 0);
  const QString nom = NomCompletMachine();
  // The host name may come back alone or followed by a domain. Requiring the dot prevents "poste2"
  // from passing for "poste".
  EXPECT_TRUE(nom == QString::fromLocal8Bit(hote) || nom.startsWith(QString::fromLocal8Bit(hote) + u'.')) << nom.toStdString();
}
