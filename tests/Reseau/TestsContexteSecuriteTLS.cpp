/*
 * Makes a TLS client and a TLS server talk to each other in memory, with no socket. Both contexts
 * are created, then started, and TransfererDonneesTls carries what one has to send to the other
 * until the handshake ends; after that Chiffrer queues data on one side and
 * ExtraireDonneesDechiffrees collects it on the other. The tests follow this through the state
 * number: 0 before the start, 1 during the handshake, 2 once secured, 4 when closed and 5 after a
 * failure. Trust comes from the "ROOT" store and client certificates from "MY". Tests that need an
 * unusual server adjust its OpenSSL settings before making a context from them.
 */
#include "Reseau/Certificats/ContexteSecuriteTLS.h"
#include "Reseau/Certificats/TestCertificatServeur.h"

#include "GenerateurCertificats.h"

#include <gtest/gtest.h>
#include <openssl/ssl.h>

namespace {

// A client aimed at nomServeur and a server holding the shared server certificate, the test authority trusted
// through the user's "ROOT" store.
class ContexteSecuriteTLS : public AvecMagasinsTemporaires {
 protected:
  // The base class goes first, so that the authority is added to the temporary stores it sets up.
  void SetUp() override {
    AvecMagasinsTemporaires::SetUp();
    OuvrirMagasinCertificats(QStringLiteral("ROOT"), false)->Ajouter(ChargerCertificatDer(JeuCommun().Autorite.Der()).get());
  }
  // Replaces both contexts, so a test can call it again after a failure has left one of them in
  // state 5. The flag for old versions applies to both sides; the client gets no certificate of
  // its own.
  void Creer(const QString& nomServeur = QStringLiteral("serveur.test"), bool anciennes = false) {
    FServeur = CreerContexteSecuriteTLS(
        CreerInfoIdentificationTLSServeur(CertificatAvecCle(JeuCommun().Serveur), anciennes, FlagsContexteServeurTLS));
    FClient = CreerContexteSecuriteTLS(
        CreerInfoIdentificationTLSClient(nomServeur, anciennes, IPtr<ICertificat>(), FlagsContexteClientTLS));
  }
  // Brings a new pair to state 2, the state in which data can be exchanged.
  void Negocier() {
    Creer();
    FClient->Demarrer();
    FServeur->Demarrer();
    TransfererDonneesTls(FClient.get(), FServeur.get());
    ASSERT_EQ(FClient->GetEtat(), 2);
    ASSERT_EQ(FServeur->GetEtat(), 2);
  }
  IPtr<IContexteSecuriteTLS> FClient;
  IPtr<IContexteSecuriteTLS> FServeur;
};

// The number in brackets is the state the context was in when the call was refused; here 1, a
// handshake under way.
const QString MessageEtat1 = QStringLiteral(
    "L'échange ne peut pas être sécurisé avec TLS car le contexte de sécurité SChannel n'est pas dans l'état "
    "attendu (1).");

}  // namespace

TEST_F(ContexteSecuriteTLS, EchangeCompletEnMemoire) {
  Negocier();
  // Starts at the opposite of what is expected, so the check also proves that DecrireConnexion
  // wrote to it.
  bool ancien = true;
  EXPECT_TRUE(FClient->DecrireConnexion(ancien).startsWith(QStringLiteral("TLS 1.3, TLS_"))) << qPrintable(FClient->DecrireConnexion(ancien));
  EXPECT_FALSE(ancien);
  EXPECT_TRUE(FClient->DecrireConnexion(ancien).endsWith(u')'));

  FClient->Chiffrer(QByteArray("Coucou serveur !"));
  TransfererDonneesTls(FClient.get(), FServeur.get());
  EXPECT_EQ(FServeur->ExtraireDonneesDechiffrees(), QByteArray("Coucou serveur !"));
  // Extracting empties the buffer: a second call finds nothing.
  EXPECT_TRUE(FServeur->ExtraireDonneesDechiffrees().isEmpty());

  const QByteArray gros(40000, 'g');  // more than one record
  FServeur->Chiffrer(gros);
  const QByteArray enregistrements = FServeur->ExtraireDonneesAEnvoyer();
  // A TLS record carries at most 16384 bytes of data, so 40000 bytes need three: 16384, 16384 and
  // 7232. Each adds a header of 5 bytes, hence 3 * 5; the authentication tags make the total
  // strictly larger.
  EXPECT_GT(enregistrements.size(), gros.size() + 3 * 5);
  // The three records arrive in a single block and must all be decrypted by this one call.
  EXPECT_TRUE(FClient->TraiterDonneesRecues(enregistrements));
  EXPECT_EQ(FClient->ExtraireDonneesDechiffrees(), gros);

  FClient->Fermer();
  EXPECT_EQ(FClient->GetEtat(), 4);
  // Fermer has queued a closing message. Once it is carried over, the server closes too, without a
  // call of its own.
  TransfererDonneesTls(FClient.get(), FServeur.get());
  EXPECT_EQ(FServeur->GetEtat(), 4);
  FServeur->Fermer();  // already closed: nothing happens
  EXPECT_EQ(FServeur->GetEtat(), 4);
}

TEST_F(ContexteSecuriteTLS, VolDuServeurDecoupeRepondFauxJusquALaFin) {
  Creer();
  FClient->Demarrer();
  FServeur->Demarrer();
  // The client's whole first message is there, so the answer is true and the server's reply is
  // ready.
  EXPECT_TRUE(FServeur->TraiterDonneesRecues(FClient->ExtraireDonneesAEnvoyer()));
  const QByteArray vol = FServeur->ExtraireDonneesAEnvoyer();
  // The flight must be long enough for each of the three pieces cut below to hold something.
  ASSERT_GT(vol.size(), 100);
  // Three bytes are less than the 5-byte header of a record, so not even its length is known yet.
  // The bytes have to be kept for the next call.
  EXPECT_FALSE(FClient->TraiterDonneesRecues(vol.left(3)));
  EXPECT_FALSE(FClient->TraiterDonneesRecues(vol.mid(3, vol.size() / 2)));
  EXPECT_EQ(FClient->GetEtat(), 1);
  EXPECT_TRUE(FClient->ExtraireDonneesAEnvoyer().isEmpty());
  // The pieces follow one another without gap or overlap. For 1000 bytes they are 0 to 2, 3 to 502
  // and 503 to 999.
  EXPECT_TRUE(FClient->TraiterDonneesRecues(vol.mid(3 + vol.size() / 2)));
  // In TLS 1.3 the client is ready once it has the server's flight, while its own last message
  // still waits to be sent. This is what lets data follow in the same block.
  EXPECT_EQ(FClient->GetEtat(), 2);

  // The client's last handshake message and its first data in one block: decrypted in the same call.
  FClient->Chiffrer(QByteArray("tout de suite"));
  EXPECT_TRUE(FServeur->TraiterDonneesRecues(FClient->ExtraireDonneesAEnvoyer()));
  EXPECT_EQ(FServeur->GetEtat(), 2);
  EXPECT_EQ(FServeur->ExtraireDonneesDechiffrees(), QByteArray("tout de suite"));
}

TEST_F(ContexteSecuriteTLS, EtatsRefusesEtFermetures) {
  Creer();
  FClient->Fermer();  // state 0: nothing
  EXPECT_EQ(FClient->GetEtat(), 0);
  EXPECT_TRUE(MessageDe([&] { FClient->Chiffrer("x"); }).endsWith(QStringLiteral("l'état attendu (0).")));
  // Unlike Fermer, which does nothing in state 0, a refused call is a failure and leaves the
  // context in state 5.
  EXPECT_EQ(FClient->GetEtat(), 5);

  Creer();
  FClient->Demarrer();
  EXPECT_EQ(MessageDe([&] { FClient->Fermer(); }), MessageEtat1);
  EXPECT_EQ(FClient->GetEtat(), 5);
  // The first message queued by Demarrer is dropped with the failure, so it cannot be sent
  // afterwards. State 5 is also final: Demarrer refuses it below.
  EXPECT_TRUE(FClient->ExtraireDonneesAEnvoyer().isEmpty());
  EXPECT_TRUE(MessageDe([&] { FClient->Demarrer(); }).endsWith(QStringLiteral("(5).")));
  bool ancien = false;
  EXPECT_TRUE(MessageDe([&] { FClient->DecrireConnexion(ancien); })
                  .startsWith(QStringLiteral("Impossible de sécuriser l'échange avec TLS : ")));
}

TEST_F(ContexteSecuriteTLS, CertificatDuServeurVerifie) {
  // A server name, whether the authority is still trusted, and the reason the client must give for
  // refusing.
  struct Cas {
    QString NomServeur;
    bool AutoriteApprouvee;
    QString Raison;
  };
  const Cas cas[] = {
      {QStringLiteral("autre.test"), true, QStringLiteral("le nom du serveur ne correspond à aucun des noms du certificat")},
      {QStringLiteral("127.0.0.1"), true, QStringLiteral("le nom du serveur ne correspond à aucun des noms du certificat")},
      {QStringLiteral("serveur.test"), false,
       QStringLiteral("le certificat du serveur a été émis par une autorité de certification qui n'est pas approuvée")},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(qPrintable(c.NomServeur));
    IPtr<IMagasinCertificats> racines = OuvrirMagasinCertificats(QStringLiteral("ROOT"), false);
    // The authority is removed and not put back, since SetUp runs once for the whole test. The
    // untrusted case therefore has to come last, or the later ones would fail for the wrong
    // reason.
    if (!c.AutoriteApprouvee)
      for (const auto& r : racines->Certificats()) racines->Supprimer(r.get());
    Creer(c.NomServeur);
    FClient->Demarrer();
    FServeur->Demarrer();
    // The client judges the certificate when the server's flight reaches it, so the exception
    // comes out of the transfer and not out of Demarrer.
    const QString message = MessageDe([&] { TransfererDonneesTls(FClient.get(), FServeur.get()); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Impossible de sécuriser l'échange avec TLS : "))) << qPrintable(message);
    EXPECT_TRUE(message.endsWith(c.Raison + u'.')) << qPrintable(message);
    EXPECT_EQ(FClient->GetEtat(), 5);
  }
}

TEST_F(ContexteSecuriteTLS, UnClientSansNomDeServeurEstRefuse) {
  for (const QString& nom : {QString(), QStringLiteral("  ")}) {
    // The whole sequence runs inside the lambda, so the test does not depend on which step refuses
    // the missing name.
    const QString message = MessageDe([&] {
      Creer(nom);
      FClient->Demarrer();
      FServeur->Demarrer();
      TransfererDonneesTls(FClient.get(), FServeur.get());
    });
    EXPECT_EQ(message, QStringLiteral("Impossible de sécuriser l'échange avec TLS : aucun nom de serveur "
                                      "n'est donné pour vérifier le certificat du serveur."));
    // FClient can still be null if Creer raised before assigning it.
    EXPECT_FALSE(FClient && FClient->GetEtat() == 2);
  }
}

TEST_F(ContexteSecuriteTLS, LesAnciennesVersionsNAbaissentQueLePlancherDesProtocoles) {
  // A TLS 1.0 server: the exchange works once both sides accept the old versions.
  Creer(QStringLiteral("serveur.test"), true);
  IPtr<IInfoIdentificationTLS> ancien =
      CreerInfoIdentificationTLSServeur(CertificatAvecCle(JeuCommun().Serveur), true, FlagsContexteServeurTLS);
  // Capping the server at TLS 1.0 leaves the client no newer version to choose. The cap is set
  // before the context is made, because OpenSSL copies such settings into a connection when it is
  // created.
  ASSERT_EQ(SSL_CTX_set_max_proto_version(static_cast<SSL_CTX*>(ancien->ParametresTls()), TLS1_VERSION), 1);
  FServeur = CreerContexteSecuriteTLS(ancien);
  FClient->Demarrer();
  FServeur->Demarrer();
  TransfererDonneesTls(FClient.get(), FServeur.get());
  ASSERT_EQ(FClient->GetEtat(), 2);
  bool vieux = false;
  EXPECT_TRUE(FClient->DecrireConnexion(vieux).startsWith(QStringLiteral("TLS 1.0, ")));
  // The counterpart of the TLS 1.3 exchange, where the same output is false.
  EXPECT_TRUE(vieux);

  // A server whose key is too small for the library's security level is still refused.
  static const TypeCertificatTest* faible = [] {
    TypeParametresCertificatTest p;
    p.Bits = 1024;
    return new TypeCertificatTest(CreerCertificatTest(p, &JeuCommun().Autorite));
  }();
  // Created without a certificate, because the weak one must wait until the security level has
  // been lowered.
  IPtr<IInfoIdentificationTLS> serveurFaible = CreerInfoIdentificationTLSServeur(IPtr<ICertificat>(), true, 0);
  auto* ctx = static_cast<SSL_CTX*>(serveurFaible->ParametresTls());
  // At a higher level OpenSSL would refuse to load a certificate with so small a key. Lowering it
  // on the server alone lets the handshake begin and leaves the refusal to the client.
  SSL_CTX_set_security_level(ctx, 0);
  ASSERT_EQ(SSL_CTX_use_certificate(ctx, faible->X509Cert), 1);
  ASSERT_EQ(SSL_CTX_use_PrivateKey(ctx, faible->Cle), 1);
  // Both ends of the version range are tried: accepting old protocols must not make the client
  // accept the weak key in either.
  for (int version : {TLS1_VERSION, TLS1_3_VERSION}) {
    SCOPED_TRACE(version);
    SSL_CTX_set_max_proto_version(ctx, version);
    FServeur = CreerContexteSecuriteTLS(serveurFaible);
    FClient = CreerContexteSecuriteTLS(
        CreerInfoIdentificationTLSClient(QStringLiteral("serveur.test"), true, IPtr<ICertificat>(), FlagsContexteClientTLS));
    FClient->Demarrer();
    FServeur->Demarrer();
    const QString message = MessageDe([&] { TransfererDonneesTls(FClient.get(), FServeur.get()); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Impossible de sécuriser l'échange avec TLS : "))) << qPrintable(message);
    EXPECT_EQ(FClient->GetEtat(), 5);
  }
}

namespace {

// The simple name of the certificate a client showed the server; the server accepts any.
QString GCertificatClientPresente;
// OpenSSL calls this for the certificates of the chain it checks. Depth 0 is the client's own, the
// others being its issuers. Returning 1 accepts the chain even when verification found an error.
int NoterCertificatClient(int, X509_STORE_CTX* ctx) {
  if (X509_STORE_CTX_get_error_depth(ctx) == 0)
    GCertificatClientPresente =
        CreerCertificat(X509_STORE_CTX_get_current_cert(ctx), true)->NomSujet(CERT_SIMPLE_NAME_STR);
  return 1;
}

// Built at the first call and kept until the process ends, so the key is generated once. The
// authority trusted by the tests signs it, which lets the client match it to the name the server
// sends.
const TypeCertificatTest& CertificatClient() {
  static const TypeCertificatTest* c = [] {
    TypeParametresCertificatTest p;
    p.NomCommun = QStringLiteral("client.test");
    p.UsagesCle = "digitalSignature";
    p.UsagesEtendus = "clientAuth";
    p.NomsDns = {};
    return new TypeCertificatTest(CreerCertificatTest(p, &JeuCommun().Autorite));
  }();
  return *c;
}

}  // namespace

TEST_F(ContexteSecuriteTLS, CertificatClientChercheDansMYSelonLesAutoritesDuServeur) {
  const QString introuvable = QStringLiteral(
      "Impossible de trouver un certificat client pour poursuivre l'échange TLS - Autorité de certification : "
      "CN=Autorité de test, O=Orq Test");
  // What "MY" holds, which authority the server names and any extra client flag, then the name the
  // server should see or the message the client should raise.
  const struct {
    bool DansMY;
    bool AutoriteNommee;
    uint32_t FlagsEnPlus;
    QString Presente;
    QString Message;
  } cas[] = {
      {true, true, 0, QStringLiteral("client.test"), QString()},
      {true, false, 0, QString(), QString()},   // another authority named: no certificate
      {false, true, 0, QString(), QString()},   // none in "MY": the handshake goes on without
      {true, true, FlagCertificatFourniSeulement, QString(), introuvable},
  };
  IPtr<IMagasinCertificats> my = OuvrirMagasinCertificats(QStringLiteral("MY"), false);
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.DansMY << c.AutoriteNommee << c.FlagsEnPlus);
    // The store outlives each pass, so it is emptied before the case adds what it needs.
    for (const auto& m : my->Certificats()) my->Supprimer(m.get());
    if (c.DansMY) my->Ajouter(CertificatAvecCle(CertificatClient()).get());
    IPtr<IInfoIdentificationTLS> serveur =
        CreerInfoIdentificationTLSServeur(CertificatAvecCle(JeuCommun().Serveur), false, FlagsContexteServeurTLS);
    auto* ctx = static_cast<SSL_CTX*>(serveur->ParametresTls());
    // SSL_VERIFY_PEER makes the server ask for a certificate. Without the flag that requires one,
    // a client answering with none is accepted, as the second and third cases need.
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, NoterCertificatClient);
    // These names are sent to the client, which looks for a certificate issued by one of them.
    // Naming the other authority makes the certificate in "MY" unsuitable.
    SSL_CTX_add_client_CA(ctx, c.AutoriteNommee ? JeuCommun().Autorite.X509Cert : JeuCommun().Signature.X509Cert);
    FServeur = CreerContexteSecuriteTLS(serveur);
    FClient = CreerContexteSecuriteTLS(CreerInfoIdentificationTLSClient(
        QStringLiteral("serveur.test"), false, IPtr<ICertificat>(), FlagsContexteClientTLS | c.FlagsEnPlus));
    // The callback does not run when no certificate is shown, so a name left by the previous case
    // would be mistaken for this one's.
    GCertificatClientPresente.clear();
    FClient->Demarrer();
    FServeur->Demarrer();
    EXPECT_EQ(MessageDe([&] { TransfererDonneesTls(FClient.get(), FServeur.get()); }), c.Message);
    if (!c.Message.isEmpty()) {
      EXPECT_EQ(FClient->GetEtat(), 5);
      continue;
    }
    ASSERT_EQ(FClient->GetEtat(), 2);
    EXPECT_EQ(GCertificatClientPresente, c.Presente);
    FClient->Chiffrer(QByteArray("Coucou serveur !"));
    TransfererDonneesTls(FClient.get(), FServeur.get());
    EXPECT_EQ(FServeur->ExtraireDonneesDechiffrees(), QByteArray("Coucou serveur !"));
    // The first case ends here; what follows concerns the two that went on without a certificate.
    if (!c.Presente.isEmpty()) continue;
    // Gone on without a certificate, the client asked again for one raises.
    FClient->Fermer();
    TransfererDonneesTls(FClient.get(), FServeur.get());
    FServeur = CreerContexteSecuriteTLS(serveur);
    // The same client context is restarted from state 4, so it still knows that it went on without
    // a certificate. The server, by contrast, is a new context made from the same settings.
    FClient->Demarrer();
    FServeur->Demarrer();
    EXPECT_EQ(MessageDe([&] { TransfererDonneesTls(FClient.get(), FServeur.get()); }), introuvable);
  }
  EXPECT_EQ(MessageDe([] {
              CreerInfoIdentificationTLSServeur(CertificatAvecCle(JeuCommun().Serveur), false, FlagsContexteServeurTLS)
                  ->NouvelleIdentification(nullptr);
            }),
            QStringLiteral("On ne gère pas encore côté serveur la présence d'un certificat client."));
}
