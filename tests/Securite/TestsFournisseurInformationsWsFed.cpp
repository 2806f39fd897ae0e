// The WS-Federation information provider against the Orq test server (over TCP and a local pipe): its settings
// cache, the service's federation metadata, and the metadata check, whose document the test server fetches from
// openssl s_server on the loopback, signed by xmlsec1, and whose answer comes back as a notification.
#include "SecuriteEssai.h"
#include "Communication/CommunicationEssai.h"
#include "Securite/DeclarationsSecurite.h"
#include "Securite/ImplFournisseurInformationsWsFed.h"
#include "Reseau/Certificats/Certificat.h"
#include "Securite/ServicesASIntegrationWsFed.h"
#include "Securite/FrameAS_ParametresClientWsFed.h"
#include "ServeurEssai/PublicationServicesEssai.h"
#include "ServeurEssai/ServiceIntegrationWsFedEssai.h"
#include "ServeursAdministres/BoitesMessagesEssai.h"
#include "ServeurEssai/ServicesDelegationsEssai.h"
#include "ServeursAdministres/LoginEssai.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <tuple>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace securite_essai;
using namespace serveur_essai;
using namespace Qt::StringLiterals;

namespace {

// The delegation services of the test server, whose federation metadata the server refuses to give.
class TServiceGestionRefusMetadataEssai : public TServiceGestionDelegationsEssai {
 public:
  using TServiceGestionDelegationsEssai::TServiceGestionDelegationsEssai;
  // The exception text has to survive the trip through the server.
  // UnRefusDesMetadonneesEstMontreUneFoisPuisLAlerte looks for these words in the console's
  // message box, so changing them here means changing them there.
  QString GetFederationMetadata() override { throw Exception(u"Métadonnées indisponibles"_s); }
};

// The console's server logged in to a test server of this process that serves the delegations and the
// WS-Federation check.
struct TConsoleWsFedEssai {
  // The three states are declared before Console because members are destroyed in reverse order.
  // The test server inside Console holds pointers to them and must go first.
  TEtatLoginServeurEssai Login;
  TEtatDelegationsEssai Etat = EtatDelegationsParDefautEssai();
  TEtatIntegrationWsFedEssai Integration;
  std::unique_ptr<login_essai::TConsoleLoginEssai> Console;

  // One flag picks the transport: ATcp goes in as is for TCP and negated for the pipe, so exactly
  // one of the two is served. The lambda copies the two other flags, which keeps them valid after
  // the constructor returns, but it also keeps this, so the object must stay where it was built.
  explicit TConsoleWsFedEssai(bool ATcp, bool AAvecIntegration = true, bool ARefusMetadata = false) {
    DeclarerMetaInfoParametresDelegation();
    TUtilisateurServeurEssai admin;
    admin.Login = u"admin"_s;
    admin.MotDePasse = u"Secret 1"_s;
    Login.Utilisateurs << admin;
    Console = std::make_unique<login_essai::TConsoleLoginEssai>(
        &Login, ATcp, !ATcp, 0, false, [this, AAvecIntegration, ARefusMetadata](TServeurOrqEssai& AServeur) {
          // Both branches hand over the same Etat. A refusing server therefore differs from the
          // normal one by its metadata answer alone, and logging in and reading settings work
          // alike in both.
          if (ARefusMetadata)
            AjouterServiceEssai<IServiceASGestionDelegationsAuthentifications, TServiceGestionRefusMetadataEssai>(
                AServeur, &Etat);
          else
            ServirDelegationsEssai(AServeur, &Etat);
          // Left out, the console finds no check service and VerifierUrlMetadata returns false,
          // which SansServiceDeVerificationRienNePart relies on.
          if (AAvecIntegration) ServirIntegrationWsFedEssai(AServeur, &Integration);
        });
  }
  // The name and password must stay equal to those of the user added in the constructor.
  bool Connecter() { return login_essai::ConnecterEtDeverrouillerEssai(*Console, u"admin"_s, u"Secret 1"_s); }
  // The provider of the WS-Federation set of the default state, or of a set the server does not know.
  IPtr<TFournisseurInformationsWsFed> Fournisseur(bool AConnu = true) {
    TypeParametresASDelegation parametres;
    // Index 1 is the WS-Federation entry of the default state. A fresh GUID matches no set of the
    // server, so reading the settings finds nothing until a test gives a set that identifier.
    parametres.IdParametres = AConnu ? Etat.Protocoles[1].Configurations[0].Description.IdParametres : TGUID::Nouveau();
    parametres.Nom = u"ADFS essai"_s;
    // Just the identifier and the name are given here. The addresses, claims and contact status
    // have to come from the server through GetParametres.
    return CreerInterface<TFournisseurInformationsWsFed>(parametres, nullptr, nullptr, Console->Serveur.get());
  }
  // Returns nothing, and returns after about 20 seconds even when the predicate is still false.
  // Callers must therefore test the result again before they index the subscriber's lists.
  template <class F>
  void AttendreWsFed(F APredicat) {
    QElapsedTimer chrono;
    chrono.start();
    communication_essai::AttendreQue(Console->Attente, [&] { return APredicat() || chrono.elapsed() > 20000; });
  }
};

// What the console's subscriber received.
class TAbonneWsFedEssai : public TObjetInterfacable, public INotifASIntegrationWsFed {
  // Answers are recorded in arrival order. Appels and Statuts grow with each answer but Messages
  // grows on errors alone, so the indexes do not line up: after one success and one failure, the
  // failure is Appels[1] and Statuts[1] but Messages[0].
  ORQ_INTERFACES(TAbonneWsFedEssai, TObjetInterfacable, INotifASIntegrationWsFed)

 public:
  // The object frees itself at its last release, so a test holds it in an IPtr for as long as it
  // reads the lists.
  TAbonneWsFedEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SurErreurVerificationMetadata(const TGUID& AIdAppel, const QString& AMessage,
                                     TypeStatutContactServeur AStatut) override {
    Appels << AIdAppel;
    Messages << AMessage;
    Statuts << AStatut;
  }
  void SurReussiteVerificationMetadata(const TGUID& AIdAppel, const TypeParamAuthWsFed& AParam,
                                       TypeStatutContactServeur AStatut) override {
    Appels << AIdAppel;
    // Overwritten by each success and left alone by a failure, so after a refused document it
    // still holds the previous accepted settings.
    Param = AParam;
    Statuts << AStatut;
  }
  QList<TGUID> Appels;
  QStringList Messages;
  QList<TypeStatutContactServeur> Statuts;
  TypeParamAuthWsFed Param;
};

// Lets the kernel choose a port, reads the number back, then closes the socket so that openssl can
// bind the same port.
int PortLibreWsFed() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zero initialisation leaves sin_port at 0, which asks bind for any free port.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  // An in and out argument: getsockname needs the buffer size on entry and writes the address
  // length back.
  socklen_t n = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(s);
  // The port is stored in network byte order. Without the conversion, 8443 (0x20FB) would read as
  // 64288 (0xFB20) on a little-endian machine.
  return ntohs(a.sin_port);
}

// openssl s_server -WWW serving a folder on 127.0.0.1, its certificate the authority the test server trusts.
class TServeurWwwWsFed {
 public:
  // Stops the child before QProcess is destroyed. The tests declare this object after their
  // temporary folder, so openssl has ended by the time the folder it serves is removed.
  ~TServeurWwwWsFed() {
    if (FProcessus.state() == QProcess::NotRunning) return;
    FProcessus.kill();
    FProcessus.waitForFinished(5000);
  }
  // False when a tool is missing or does not start.
  bool Demarrer(const QString& ADossier) {
    // The address appears as an IP subjectAltName because Url names the host by number, and a
    // client checking the certificate compares it with that. The key has no passphrase, since
    // s_server would otherwise stop to ask for one.
    if (!ExecuterOutil(u"openssl"_s,
                       {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, u"www.key"_s,
                        u"-out"_s, u"www.pem"_s, u"-days"_s, u"2"_s, u"-subj"_s, u"/CN=127.0.0.1"_s, u"-addext"_s,
                        u"subjectAltName=IP:127.0.0.1"_s},
                       ADossier))
      return false;
    // Self-signed, the certificate is its own authority. The tests pass this path to the test
    // server, which does not run in that folder and so needs more than the bare file name.
    Autorite = ADossier + u"/www.pem"_s;
    Port = PortLibreWsFed();
    FProcessus.setWorkingDirectory(ADossier);
    // Both output streams are merged so that the loop below has a single one to watch.
    FProcessus.setProcessChannelMode(QProcess::MergedChannels);
    FProcessus.start(u"openssl"_s, {u"s_server"_s, u"-accept"_s, u"127.0.0.1:%1"_s.arg(Port), u"-cert"_s,
                                    u"www.pem"_s, u"-key"_s, u"www.key"_s, u"-WWW"_s});
    // A started process is not yet listening, hence the second wait on its output.
    if (!FProcessus.waitForStarted(5000)) return false;
    QByteArray sortie;
    // openssl prints ACCEPT once it is ready for connections. The output is accumulated because
    // the word can arrive in pieces, such as "ACC" then "EPT". The wait fails if nothing comes for
    // 60 seconds or if the process ends, for instance on a port it cannot bind.
    while (!sortie.contains("ACCEPT")) {
      if (!FProcessus.waitForReadyRead(60000)) return false;
      sortie += FProcessus.readAll();
    }
    return true;
  }
  QString Url(const QString& AFichier) const { return u"https://127.0.0.1:%1/%2"_s.arg(Port).arg(AFichier); }

  QString Autorite;
  int Port = 0;

 private:
  QProcess FProcessus;
};

// A template for xmlsec1, which fills the empty DigestValue, SignatureValue and X509Data. The
// empty reference URI covers the whole document, and the enveloped-signature transform leaves the
// Signature element itself out of the digest, without which writing the signature would change
// what it signs.
const QString SignatureModeleWsFed =
    u"<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
    "<CanonicalizationMethod Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/>"
    "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"
    "<Reference URI=\"\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
    "<Transform Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/></Transforms>"
    "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><DigestValue/></Reference></SignedInfo>"
    "<SignatureValue/><KeyInfo><X509Data/></KeyInfo></Signature>"_s;

// A federation metadata document of a security token service with its login address and two claims, signed.
QString DocumentFederationEssai() {
  // The signature goes in as the first child of the root, at %1. The Address under
  // PassiveRequestorEndpoint is what the tests expect as UrlLogin, and it is the text they alter
  // to make a different document.
  return u"<?xml version=\"1.0\"?>\n<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" "
         "entityID=\"http://adfs.essai/adfs/services/trust\">%1"
         "<RoleDescriptor xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:fed=\"http://docs.oasis-open.org/wsfed/federation/200706\" xsi:type=\"fed:SecurityTokenServiceType\" "
         "protocolSupportEnumeration=\"http://docs.oasis-open.org/wsfed/federation/200706\">"
         "<fed:ClaimTypesOffered>"
         "<auth:ClaimType xmlns:auth=\"http://docs.oasis-open.org/wsfed/authorization/200706\" Uri=\"urn:upn\">"
         "<auth:Description>UPN</auth:Description></auth:ClaimType>"
         "<auth:ClaimType xmlns:auth=\"http://docs.oasis-open.org/wsfed/authorization/200706\" Uri=\"urn:groupe\">"
         "<auth:Description>Groupe</auth:Description></auth:ClaimType></fed:ClaimTypesOffered>"
         "<fed:PassiveRequestorEndpoint><EndpointReference xmlns=\"http://www.w3.org/2005/08/addressing\">"
         "<Address>https://adfs.essai/adfs/ls/</Address></EndpointReference></fed:PassiveRequestorEndpoint>"
         "</RoleDescriptor></EntityDescriptor>\n"_s.arg(SignatureModeleWsFed);
}

}  // namespace

// The parameter is the transport: true for TCP, false for the local pipe.
class FournisseurWsFed : public ::testing::TestWithParam<bool> {};

TEST_P(FournisseurWsFed, LesParametresSontDemandesJusquauPremierSucces) {
  TConsoleWsFedEssai essai(GetParam());
  ASSERT_TRUE(essai.Connecter());
  const auto fournisseur = essai.Fournisseur();
  EXPECT_EQ(fournisseur->GetProtocole(), daWsFed);
  // A reference into the state the test server reads. Both run in this process, so an assignment
  // to it changes the server's next answer without any call.
  TConfigurationDelegationEssai& jeu = essai.Etat.Protocoles[1].Configurations[0];
  jeu.UrlDeService = u"https://orq.college.fr/orq"_s;
  jeu.ServeurContacte = scs_Contacte;
  const TypeParametresWsFed lus = fournisseur->GetParametres();
  EXPECT_TRUE(fournisseur->Charge());
  EXPECT_EQ(lus.ParamAuthWsFed, jeu.WsFed);
  EXPECT_EQ(lus.IdParametres, jeu.Description.IdParametres);
  EXPECT_EQ(lus.Nom, u"ADFS essai"_s);
  EXPECT_EQ(lus.UrlDeService, u"https://orq.college.fr/orq"_s);
  EXPECT_EQ(lus.ServeurContacte, scs_Contacte);
  // Loaded: the server is not asked again.
  jeu.WsFed.URLMetadataServeur = u"https://ailleurs/md.xml"_s;
  // The address was just changed on the server, so equality with the first reading shows that the
  // answer came from the provider's cache.
  EXPECT_EQ(fournisseur->GetParametres(), lus);
  EXPECT_EQ(fournisseur->GetFederationMetadata(), essai.Etat.FederationMetadata);
  EXPECT_FALSE(fournisseur->GetIndicateur());

  // A set the server does not know: the settings given stay, Charge stays false, the server is asked each time.
  const auto nouveau = essai.Fournisseur(false);
  EXPECT_EQ(nouveau->GetParametres(), TypeParametresWsFed());
  TypeParametresWsFed donnes;
  donnes.Nom = u"Donné"_s;
  nouveau->SetParametres(donnes);
  // SetParametres stores the record without marking it as loaded. That is why the next reading
  // still asks the server, and keeps the given record when the server finds nothing.
  EXPECT_FALSE(nouveau->Charge());
  EXPECT_EQ(nouveau->GetParametres(), donnes);
  // Giving the server's set this provider's identifier makes it known. The next reading then
  // replaces the given record by the server's, with the address changed earlier in the test, and
  // Charge becomes true.
  jeu.Description.IdParametres = nouveau->GetIdParametres();
  EXPECT_EQ(nouveau->GetParametres().ParamAuthWsFed.URLMetadataServeur, u"https://ailleurs/md.xml"_s);
  EXPECT_TRUE(nouveau->Charge());
}

TEST_P(FournisseurWsFed, SansServiceDeVerificationRienNePart) {
  TConsoleWsFedEssai essai(GetParam(), false);
  ASSERT_TRUE(essai.Connecter());
  // False means that no request left, so there is no notification to wait for.
  EXPECT_FALSE(essai.Fournisseur()->VerifierUrlMetadata(TGUID::Nouveau(), u"https://127.0.0.1:1/md.xml"_s));
}

// The real peers: the document signed by xmlsec1, served by openssl s_server, fetched and read by the test
// server, whose answer reaches the console's subscriber with the call's identifier; a changed document does not.
TEST_P(FournisseurWsFed, LaVerificationDUnDocumentSigneServiParOpenssl) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  QFile modele(dossier.filePath(u"modele.xml"_s));
  ASSERT_TRUE(modele.open(QIODevice::WriteOnly));
  modele.write(DocumentFederationEssai().toUtf8());
  modele.close();
  // The key and certificate are given to xmlsec1 as a pair so that it can put the certificate into
  // X509Data. The test is skipped, not failed, on a machine without these tools.
  if (!ExecuterOutil(u"openssl"_s,
                     {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, u"adfs.key"_s,
                      u"-out"_s, u"adfs.pem"_s, u"-days"_s, u"2"_s, u"-subj"_s, u"/CN=adfs.essai"_s},
                     dossier.path()) ||
      !ExecuterOutil(u"xmlsec1"_s,
                     {u"--sign"_s, u"--privkey-pem"_s, u"adfs.key,adfs.pem"_s, u"--output"_s, u"signe.xml"_s,
                      u"modele.xml"_s},
                     dossier.path()))
    GTEST_SKIP() << "outils openssl ou xmlsec1 absents";
  QFile signe(dossier.filePath(u"signe.xml"_s));
  ASSERT_TRUE(signe.open(QIODevice::ReadOnly));
  QByteArray altere = signe.readAll();
  // Changed after signing: the Signature element is untouched but the digest of the content no
  // longer matches, which is the failure expected from the second check.
  altere.replace("https://adfs.essai/adfs/ls/", "https://pirate.essai/adfs/ls/");
  QFile fichierAltere(dossier.filePath(u"altere.xml"_s));
  ASSERT_TRUE(fichierAltere.open(QIODevice::WriteOnly));
  fichierAltere.write(altere);
  // Closing flushes the bytes to disk, and openssl must find the complete file when it is asked
  // for it.
  fichierAltere.close();
  TServeurWwwWsFed www;
  if (!www.Demarrer(dossier.path())) GTEST_SKIP() << "openssl s_server ne démarre pas";

  TConsoleWsFedEssai essai(GetParam());
  // Without this authority the test server could not accept the self-signed certificate of openssl
  // s_server.
  essai.Integration.Autorite = www.Autorite;
  ASSERT_TRUE(essai.Connecter());
  const auto abonne = CreerInterface<TAbonneWsFedEssai>();
  const auto invocateur = essai.Console->Serveur->Interlocuteur()->GetGestionnaireInvocateursMultiples()
                              ->Invocateur<INotifASIntegrationWsFed>();
  // Subscribed before the request is sent, so that a quick answer cannot arrive with nobody
  // listening.
  invocateur->AjouterAbonne(static_cast<INotifASIntegrationWsFed*>(abonne.get()));
  const auto fournisseur = essai.Fournisseur();
  const TGUID appel = TGUID::Nouveau();
  ASSERT_TRUE(fournisseur->VerifierUrlMetadata(appel, www.Url(u"signe.xml"_s)));
  essai.AttendreWsFed([&] { return !abonne->Appels.isEmpty(); });
  // Compares the whole list, so it fails on a timeout, on a wrong identifier and on a duplicate
  // answer alike. The server's call log is printed to help tell them apart.
  ASSERT_EQ(abonne->Appels, QList<TGUID>{appel}) << essai.Integration.Appels.join(u'\n').toStdString();
  EXPECT_EQ(abonne->Statuts.first(), scs_Contacte);
  EXPECT_EQ(abonne->Param.UrlLogin, u"https://adfs.essai/adfs/ls/"_s);
  EXPECT_EQ(abonne->Param.Claims,
            (TypeListeClaims{{u"urn:groupe"_s, u"Groupe"_s}, {u"urn:upn"_s, u"UPN"_s}}));
  EXPECT_EQ(essai.Integration.Appels.first(), u"VerifierUrlMetadata ADFS essai "_s + www.Url(u"signe.xml"_s));

  const TGUID second = TGUID::Nouveau();
  ASSERT_TRUE(fournisseur->VerifierUrlMetadata(second, www.Url(u"altere.xml"_s)));
  essai.AttendreWsFed([&] { return abonne->Appels.size() == 2; });
  // Must be an ASSERT: the wait may have timed out, and the lines below index the second entry.
  ASSERT_EQ(abonne->Appels.size(), 2);
  EXPECT_EQ(abonne->Appels[1], second);
  EXPECT_EQ(abonne->Statuts[1], scs_Erreur);
  // First message although it belongs to the second call, because the earlier success added none.
  EXPECT_TRUE(abonne->Messages.first().startsWith(u"La signature du document XML n'est pas valide"_s))
      << abonne->Messages.first().toStdString();
  invocateur->RetirerAbonne(static_cast<INotifASIntegrationWsFed*>(abonne.get()));
}

// The set keeps the certificate that signed its federation metadata first; the test server then refuses a document
// re-signed by another self-signed certificate, or stripped of its signature, with the console's own rules.
TEST_P(FournisseurWsFed, LeServeurRetientLeSignataireEtRefuseLesAutres) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  // True only when the file opened and took every byte. The file closes as the lambda returns, so
  // the next tool reads it complete.
  const auto ecrire = [&](const QString& ANom, const QByteArray& AOctets) {
    QFile fichier(dossier.filePath(ANom));
    return fichier.open(QIODevice::WriteOnly) && fichier.write(AOctets) == AOctets.size();
  };
  const auto lire = [&](const QString& ANom) {
    QFile fichier(dossier.filePath(ANom));
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
  };
  QByteArray modele = DocumentFederationEssai().toUtf8();
  ASSERT_TRUE(ecrire(u"modele.xml"_s, modele));
  ASSERT_TRUE(ecrire(u"modele-pirate.xml"_s, modele.replace("https://adfs.essai/", "https://pirate.essai/")));
  for (const QString& nom : {u"adfs"_s, u"pirate"_s})
    if (!ExecuterOutil(u"openssl"_s,
                       {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, nom + u".key"_s,
                        u"-out"_s, nom + u".pem"_s, u"-days"_s, u"2"_s, u"-subj"_s, u"/CN="_s + nom + u".essai"_s},
                       dossier.path()))
      GTEST_SKIP() << "outil openssl absent";
  // resigne.xml carries a valid signature over its own content, made with the other key. Its
  // refusal can therefore come from trust alone, not from a broken digest.
  for (const auto& [cle, source, sortie] : {std::tuple{u"adfs"_s, u"modele.xml"_s, u"signe.xml"_s},
                                            std::tuple{u"pirate"_s, u"modele-pirate.xml"_s, u"resigne.xml"_s}})
    if (!ExecuterOutil(u"xmlsec1"_s,
                       {u"--sign"_s, u"--privkey-pem"_s, cle + u".key,"_s + cle + u".pem"_s, u"--output"_s, sortie,
                        source},
                       dossier.path()))
      GTEST_SKIP() << "outil xmlsec1 absent";
  QByteArray sansSignature = lire(u"signe.xml"_s);
  const qsizetype debut = sansSignature.indexOf("<Signature");
  // The 12 is the length of "</Signature>", so the closing tag goes too. With the element opening
  // at 100 and its closing tag at 900, 900 + 12 - 100 = 812 bytes are removed.
  sansSignature.remove(debut, sansSignature.indexOf("</Signature>") + 12 - debut);
  ASSERT_TRUE(ecrire(u"nonsigne.xml"_s, sansSignature.replace("https://adfs.essai/", "https://pirate.essai/")));
  const QByteArray der = ChargerCertificatPem(lire(u"adfs.pem"_s))->Encodage();
  TServeurWwwWsFed www;
  if (!www.Demarrer(dossier.path())) GTEST_SKIP() << "openssl s_server ne démarre pas";

  TConsoleWsFedEssai essai(GetParam());
  essai.Integration.Autorite = www.Autorite;
  // Links the check to the delegations state, so that the signer it learns is kept in the set's
  // Confiance, where this test reads it.
  essai.Integration.Delegations = &essai.Etat;
  ASSERT_TRUE(essai.Connecter());
  const auto abonne = CreerInterface<TAbonneWsFedEssai>();
  const auto invocateur = essai.Console->Serveur->Interlocuteur()->GetGestionnaireInvocateursMultiples()
                              ->Invocateur<INotifASIntegrationWsFed>();
  invocateur->AjouterAbonne(static_cast<INotifASIntegrationWsFed*>(abonne.get()));
  const auto fournisseur = essai.Fournisseur();
  // A live reference, not a copy: each check below is followed by reading what the server has just
  // stored.
  const TypeConfianceMetadataDelegation& confiance = essai.Etat.Protocoles[1].Configurations[0].Confiance;
  // Sends one check and waits for one more status than before, so it can be called repeatedly on
  // the same subscriber. On a timeout it returns scs_EnCours, which none of the expectations below
  // accepts.
  const auto verifier = [&](const QString& AFichier) {
    const qsizetype avant = abonne->Statuts.size();
    EXPECT_TRUE(fournisseur->VerifierUrlMetadata(TGUID::Nouveau(), www.Url(AFichier)));
    essai.AttendreWsFed([&] { return abonne->Statuts.size() > avant; });
    return abonne->Statuts.size() > avant ? abonne->Statuts.last() : scs_EnCours;
  };

  // The order of the four checks matters. The first document is accepted with no certificate known
  // and sets the trusted one; the next two are refused because of it; the last repeats the first
  // document and is now authenticated.
  EXPECT_EQ(verifier(u"signe.xml"_s), scs_Contacte) << essai.Integration.Appels.join(u'\n').toStdString();
  EXPECT_EQ(confiance.Certificats, QList<TypeCertificatMetadata>{{der}});
  EXPECT_TRUE(confiance.EtatAuthentification.startsWith(
      u"Le document de métadonnées n'est pas authentifié : aucun certificat de confiance n'était connu."_s));
  EXPECT_EQ(verifier(u"resigne.xml"_s), scs_Erreur);
  EXPECT_EQ(abonne->Messages.last(),
            u"La signature du document XML n'est pas valide : aucun certificat de confiance ne vérifie cette signature"_s);
  EXPECT_EQ(verifier(u"nonsigne.xml"_s), scs_Erreur);
  EXPECT_EQ(abonne->Messages.last(), u"Le document de métadonnées n'est plus signé alors qu'il l'était : il est refusé."_s);
  // Neither refusal added or replaced a certificate: the list still holds the first signer alone.
  EXPECT_EQ(confiance.Certificats, QList<TypeCertificatMetadata>{{der}});
  EXPECT_EQ(verifier(u"signe.xml"_s), scs_Contacte);
  EXPECT_TRUE(confiance.EtatAuthentification.startsWith(
      u"Document de métadonnées authentifié par le certificat de confiance \"CN=adfs.essai\""_s));
  invocateur->RetirerAbonne(static_cast<INotifASIntegrationWsFed*>(abonne.get()));
}

// The server's refusal is shown once by the provider, then the window says why nothing can be downloaded.
TEST_P(FournisseurWsFed, UnRefusDesMetadonneesEstMontreUneFoisPuisLAlerte) {
  TConsoleWsFedEssai essai(GetParam(), true, true);
  ASSERT_TRUE(essai.Connecter());
  TServiceBoitesMessagesEssai boites;
  const auto fournisseur = essai.Fournisseur();
  // The provider turns the server's exception into one message box and an empty result, so its
  // caller sees no exception.
  EXPECT_TRUE(fournisseur->GetFederationMetadata().isEmpty());
  ASSERT_EQ(boites.Boites->Messages.size(), 1);
  EXPECT_TRUE(boites.Boites->Messages[0].contains(u"Métadonnées indisponibles"_s)) << boites.Boites->Messages[0].toStdString();
  TFrameParametresClientWsFed fenetre(
      nullptr, essai.Console->Serveur.get(), nullptr,
      IPtr<IFournisseurInformationDelegation>(static_cast<IFournisseurInformationWsFed*>(fournisseur.get())),
      TFournisseurFrameParametresDelegationWsFedBvk::Profils(),
      TFournisseurFrameParametresDelegationWsFedBvk::LibellesProfils(), false, FichesAideWsFed(ZKV_ORQ));
  fenetre.Initialiser(QString(), nullptr, QString());
  // Drops the box from the direct call above, so that the count below covers the download alone.
  boites.Boites->Messages.clear();
  // Replaces the window's file chooser. Being called at all fails the test, and returning false
  // stands for a cancelled choice.
  fenetre.ChoixFichierMetadata = [](QString&) {
    ADD_FAILURE() << "aucun fichier ne doit être demandé";
    return false;
  };
  fenetre.TelechargerMetadata();
  // One box from the provider with the server's reason, then one from the window. The indexes
  // below depend on that order.
  ASSERT_EQ(boites.Boites->Messages.size(), 2);
  EXPECT_TRUE(boites.Boites->Messages[0].contains(u"Métadonnées indisponibles"_s));
  EXPECT_TRUE(boites.Boites->Messages[1].startsWith(u"Le téléchargement de la configuration n'est possible"_s));
}

// Bool() yields false and true, so each TEST_P above runs once over the pipe and once over TCP.
INSTANTIATE_TEST_SUITE_P(TcpEtTube, FournisseurWsFed, ::testing::Bool());

// The test server refuses an address off the loopback before any exchange.
TEST(IntegrationWsFedEssai, LeServeurDEssaiNeQuittePasLaMachine) {
  // Each address fails differently: a remote host, a host name that merely starts with "127.", a
  // loopback address with the wrong scheme, and text that is no address. Comparing the start of
  // the host would let the second one through.
  for (const QString& url : {u"https://exemple.fr/md.xml"_s, u"https://127.evil.fr/md.xml"_s, u"ftp://127.0.0.1/x"_s,
                            u"pas une adresse"_s})
    EXPECT_THROW(TelechargerMetadataWsFedEssai(url, QString()), Exception) << url.toStdString();
}
