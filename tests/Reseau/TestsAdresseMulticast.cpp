/*
 * Checks which addresses pass as multicast groups in each family, then how a TCP server's security
 * settings are stored and carried over a remote call. The multicast verdicts are compared with
 * those of Python's ipaddress module, asked once for both families. The checkers report a refusal
 * by throwing, which a helper turns into a boolean and a message. For the remote call, an
 * in-memory service sits behind a proxy and a servant joined by a lambda in the same process, so
 * values are encoded and decoded without a network.
 */
#include "Reseau/Sockets/AdresseMulticast.h"
#include "Reseau/Sockets/SecuriteServeurTCP.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// python's ipaddress: "1" for each multicast address, "0" for the others, in order; empty without python3.
QString MulticastSelonPython(const QStringList& adresses) {
  QProcess python;
  // With -c, sys.argv[0] is "-c" itself, so the addresses start at index 1. They are passed as
  // separate arguments without a shell, and need no quoting.
  const QStringList arguments = QStringList{QStringLiteral("-c"),
                                            QStringLiteral("import ipaddress, sys; sys.stdout.write(''.join('1' if "
                                                           "ipaddress.ip_address(a).is_multicast else '0' for a in "
                                                           "sys.argv[1:]))")} +
                                adresses;
  python.start(QStringLiteral("python3"), arguments);
  // Python not starting, running over 20 seconds or ending with an error all give a null string,
  // which the caller recognises by its length.
  if (!python.waitForStarted(5000) || !python.waitForFinished(20000) || python.exitCode() != 0) return QString();
  return QString::fromLatin1(python.readAllStandardOutput());
}

// Turns a checker that throws into a yes or no, so that one loop can serve both families. The
// message is written only on refusal, and an exception of a type not derived from Exception goes
// through and fails the test.
bool Passe(void (*verifier)(const TypeAdresseIp&), const TypeAdresseIp& adresse, QString* message = nullptr) {
  try {
    verifier(adresse);
    return true;
  } catch (const Exception& e) {
    if (message) *message = e.Message();
    return false;
  }
}

}  // namespace

TEST(AdresseMulticast, AdressesDeChaqueFamilleSelonLeurBloc) {
  const QStringList ipv4 = {QStringLiteral("224.0.0.0"),
                            QStringLiteral("224.0.0.1"),       QStringLiteral("239.255.255.255"),
                            QStringLiteral("240.0.0.0"),       QStringLiteral("223.255.255.255"),
                            QStringLiteral("0.0.0.0"),         QStringLiteral("127.0.0.1"),
                            QStringLiteral("255.255.255.255")};
  // The first byte alone decides, ff being multicast: feff:: is just below the range.
  const QStringList ipv6 = {QStringLiteral("ff02::1"),  QStringLiteral("ff00::"),  QStringLiteral("ffff::ffff"),
                            QStringLiteral("fe80::1"),  QStringLiteral("::1"),     QStringLiteral("feff::")};
  const QString oracle = MulticastSelonPython(ipv4 + ipv6);
  // Each address must have its digit, or the indexing below would run past the end of the string.
  // Without Python the test fails rather than being skipped.
  if (oracle.size() != ipv4.size() + ipv6.size()) GTEST_FAIL() << "python3 absent (scripts/dependances.sh l'installe)";
  for (qsizetype i = 0; i < ipv4.size(); ++i) {
    const TypeAdresseIp a = ChaineVersAdresseIp(ipv4[i]);
    EXPECT_EQ(Passe(&VerifierAdresseMulticastIPv4, a), oracle[i] == u'1') << ipv4[i].toStdString();
    // The other family's checker must refuse the address even when it is multicast in its own.
    EXPECT_FALSE(Passe(&VerifierAdresseMulticastIPv6, a)) << ipv4[i].toStdString();
  }
  for (qsizetype i = 0; i < ipv6.size(); ++i) {
    const TypeAdresseIp a = ChaineVersAdresseIp(ipv6[i]);
    // The answers form one string with the IPv4 ones first, so the first IPv6 address has its
    // digit at index 8.
    EXPECT_EQ(Passe(&VerifierAdresseMulticastIPv6, a), oracle[ipv4.size() + i] == u'1') << ipv6[i].toStdString();
    EXPECT_FALSE(Passe(&VerifierAdresseMulticastIPv4, a)) << ipv6[i].toStdString();
  }
}

TEST(AdresseMulticast, MessageNommeLaPlageDeLaFamille) {
  const struct {
    void (*Verifier)(const TypeAdresseIp&);
    TypeAdresseIp Adresse;
    const char16_t* Message;
  } cas[] = {
      {&VerifierAdresseMulticastIPv4, QByteArray::fromHex("f0000000"),
       u"L'adresse du groupe multicast doit être dans la plage d'adresses IP 224.0.0.0 - 239.255.255.255."},
      {&VerifierAdresseMulticastIPv4, QByteArray(),
       u"L'adresse du groupe multicast doit être dans la plage d'adresses IP 224.0.0.0 - 239.255.255.255."},
      {&VerifierAdresseMulticastIPv6, ChaineVersAdresseIp(QStringLiteral("fe80::1")),
       u"L'adresse du groupe multicast doit être dans la plage d'adresses IP ff00:: - "
       u"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff."},
  };
  for (const auto& c : cas) {
    QString message;
    EXPECT_FALSE(Passe(c.Verifier, c.Adresse, &message));
    EXPECT_EQ(message, QString::fromUtf16(c.Message));
  }
}

TEST(SecuriteServeurTCP, ListesParGenre) {
  // The enumeration value indexes the lists directly: what is added under AdresseClientEchangeData
  // must turn up in Listes[8], and the other lists must stay empty.
  TypeBlocsIpBlacklistage blocs;
  blocs[ParametreSecurite_AdresseClientEchangeData].append(BlocMulticastIPv4());
  EXPECT_EQ(blocs.Listes[8].size(), 1);
  EXPECT_TRUE(blocs[ParametreSecurite_AdresseControlee].isEmpty());
}

namespace {

// Service kept in memory for the remote call test: the setters for the level, the application bans
// and the blocks store what the getters give back, while the mode and option setters do nothing.
// Its fields are public so that the test can fill them without going through the proxy.
class TSecuriteEssai : public TObjetInterfacable, public IServiceSecuriteServeurTCP {
  ORQ_INTERFACES(TSecuriteEssai, TObjetInterfacable, IServiceSecuriteServeurTCP)
 public:
  TSecuriteEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool GetModePasDeBlackListage() override { return true; }
  bool GetModeBlackListageMachine() override { return false; }
  TArrayIPsPosteConnecte GetListePostesConnectes() override { return Postes; }
  // One half is exact in a double, so the value can be compared for equality after the transfer.
  QList<double> GetDatesSaturation() override { return {45000.5}; }
  int32_t GetNiveauSecurite() override { return Niveau; }
  // Three of the outputs are fixed, and the test starts its variables at the opposite values to
  // prove that they were written.
  void GetParametres(int32_t& ANiveauSecurite, bool& AFiltrageDesApplications, bool& AGererParInterdiction,
                     TypeParametreInterdictionApplication& AInterdictionApplication,
                     TypeBlocsIpBlacklistage& ABlocsIpBlacklistage, bool& AConsistant) override {
    ANiveauSecurite = Niveau;
    AFiltrageDesApplications = true;
    AGererParInterdiction = false;
    AInterdictionApplication = Interdictions;
    ABlocsIpBlacklistage = Blocs;
    AConsistant = true;
  }
  void SetModePasDeBlackListage(bool) override {}
  void SetModeBlackListageMachine(bool) override {}
  void SetNiveauSecurite(int32_t ANiveauSecurite) override { Niveau = ANiveauSecurite; }
  void SetOptionsSecurite(bool, bool) override {}
  void SetInterdictionApplication(const TypeParametreInterdictionApplication& A) override { Interdictions = A; }
  void SetBlocsIpBlacklistage(const TypeBlocsIpBlacklistage& A) override { Blocs = A; }
  void EffacerBlackList() override { Postes.clear(); }

  int32_t Niveau = 2;
  TypeParametreInterdictionApplication Interdictions;
  TypeBlocsIpBlacklistage Blocs;
  TArrayIPsPosteConnecte Postes;
};

}  // namespace

TEST(SecuriteServeurTCP, ParametresEtBlocsTraversentLAppelDistant) {
  IPtr<TSecuriteEssai> serveur = CreerInterface<TSecuriteEssai>();
  TypeIPPosteConnecte poste;
  poste.IP = ChaineVersAdresseIp(QStringLiteral("10.1.2.3"));
  poste.IdentifiantMachine = QStringLiteral("PC-Salle 12");
  poste.EnBlackListe = true;
  // Negative, to check that the sign survives the encoding.
  poste.TickcountDernierEvenement = -5;
  serveur->Postes = {poste};
  TServiteurInvocable serviteur = ServiteurDe<IServiceSecuriteServeurTCP>(IPtr<IServiceSecuriteServeurTCP>(serveur.get()));
  // Each call on the proxy arrives here as a method number and encoded arguments, and goes
  // straight to the servant. The interface identifier is ignored, as only one interface is served.
  // The lambda holds the servant by reference, so the servant must be declared first in order to
  // outlive the proxy.
  IPtr<IServiceSecuriteServeurTCP> proxy = CreerProxy<IServiceSecuriteServeurTCP>(
      [&](const TGUID&, int32_t numero, const QByteArray& requete) { return serviteur.Servir(numero, requete); });

  TypeBlocsIpBlacklistage blocs;
  // One list gets an IPv4 block and another an IPv6 one, so both address lengths and the position
  // of each list are checked on the way back.
  blocs[ParametreSecurite_AdresseInterdite] = {TypeBlocIp::Create(ChaineVersAdresseIp(QStringLiteral("192.168.0.0")), 16)};
  blocs[ParametreSecurite_AdresseClientEchangeData] = {BlocMulticastIPv6()};
  proxy->SetBlocsIpBlacklistage(blocs);
  TypeParametreInterdictionApplication interdictions;
  interdictions.FValeur = 1u << 5;
  proxy->SetInterdictionApplication(interdictions);
  proxy->SetNiveauSecurite(3);

  // Each variable starts at a value other than the one expected, so an output that is not carried
  // back makes the test fail.
  int32_t niveau = 0;
  bool filtrage = false, interdiction = true, consistant = false;
  TypeParametreInterdictionApplication luInterdictions;
  TypeBlocsIpBlacklistage luBlocs;
  proxy->GetParametres(niveau, filtrage, interdiction, luInterdictions, luBlocs, consistant);
  // The service starts at level 2, so reading 3 shows that the setter reached it as well.
  EXPECT_EQ(niveau, 3);
  EXPECT_TRUE(filtrage);
  EXPECT_FALSE(interdiction);
  EXPECT_TRUE(consistant);
  EXPECT_EQ(luInterdictions, interdictions);
  EXPECT_EQ(luBlocs, blocs);
  const TArrayIPsPosteConnecte postes = proxy->GetListePostesConnectes();
  // ASSERT, because the next lines read the first element.
  ASSERT_EQ(postes.size(), 1);
  EXPECT_EQ(postes[0].IdentifiantMachine, QStringLiteral("PC-Salle 12"));
  EXPECT_EQ(postes[0].TickcountDernierEvenement, -5);
  EXPECT_EQ(proxy->GetDatesSaturation(), QList<double>{45000.5});
}
