// The SAML settings window: its display by status, its checks of the addresses, the claim chooser, the download,
// the help sheets; and, against the Orq test server of this process, the check of a metadata address: the server
// fetches a document signed by xmlsec1 from openssl s_server on loopback, reads it and answers the window.
#include "SecuriteEssai.h"
#include "Securite/DeclarationsSecurite.h"
#include "Securite/FabriqueDelegationsServeurOrq.h"
#include "Securite/FicheParametresClientSaml.h"
#include "Securite/GestionASDelegationsAuthentification.h"
#include "ServeurEssai/ServicesDelegationsEssai.h"
#include "ServeursAdministres/BoitesMessagesEssai.h"
#include "ServeursAdministres/LoginEssai.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"

#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Progression/QzGaugeInfinie.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "Reseau/Certificats/Certificat.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <unistd.h>
#include <thread>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace securite_essai;
using namespace serveur_essai;
using namespace Qt::StringLiterals;

namespace fiche_saml_essai {

// A window on a provider of no server: every check fails to be sent.
struct TFenetreSamlSeuleEssai {
  TServiceBoitesMessagesEssai Boites;
  IPtr<TFournisseurInformationsSaml> Fournisseur;
  std::unique_ptr<TFrameParametresClientSaml> Fenetre;

  explicit TFenetreSamlSeuleEssai(const TypeParametresSaml& AParametres, const IPtr<IInvocateurMultipleInterface>& AInvocateur = nullptr) {
    TypeParametresASDelegation jeu;
    jeu.Nom = AParametres.Nom;
    Fournisseur = CreerInterface<TFournisseurInformationsSaml>(jeu, nullptr, nullptr, nullptr);
    Fournisseur->SetParametres(AParametres);
    Fenetre = std::make_unique<TFrameParametresClientSaml>(
        nullptr, nullptr, IPtr<IFournisseurInformationDelegation>(static_cast<IFournisseurInformationSaml*>(Fournisseur.get())),
        AInvocateur, u"ORQ"_s, AidesParametresSaml(ZKV_ORQ));
    Fenetre->Initialiser(u"Définir une délégation Protocole SAML2"_s, nullptr, QString());
  }
  // Gauge, red label, login panel, OK.
  std::array<bool, 4> Affichage() const {
    QWidget* f = Fenetre.get();
    return {Fenetre->gaugeContactServeur->isVisibleTo(f), Fenetre->lblErreurContactServeur->isVisibleTo(f),
            Fenetre->pnlUrlLogin->isVisibleTo(f), Fenetre->BtnOK->isEnabled()};
  }
};

}  // namespace fiche_saml_essai

using namespace fiche_saml_essai;

TEST(FenetreParametresSaml, TextesEtAidesParProduit) {
  TypeParametresSaml parametres;
  parametres.Nom = u"IdP"_s;
  TFenetreSamlSeuleEssai essai(parametres);
  EXPECT_EQ(essai.Fenetre->windowTitle(), u"Définir une délégation Protocole SAML2"_s);
  EXPECT_EQ(essai.Fenetre->EditNomDelegation->text(), u"IdP"_s);
  EXPECT_EQ(essai.Fenetre->lblTitreUrlServeurSaml->Caption(), u"Url du serveur Saml"_s);
  EXPECT_EQ(essai.Fenetre->lblUrlLogin->Caption(), u"URL d'authentification :"_s);
  EXPECT_EQ(essai.Fenetre->rbPasDeReponse->Caption(), u"Uniquement lorsque le serveur Saml ne répond pas"_s);
  EXPECT_EQ(essai.Fenetre->BtnOK->Caption(), u"&Valider"_s);
  // "Annuler | Valider", as in every window.
  EXPECT_LT(essai.Fenetre->BtnCancel->geometry().right(), essai.Fenetre->BtnOK->x());
  // Both radio buttons stored unchecked: "Tout le temps"; without direct login both are disabled.
  EXPECT_TRUE(essai.Fenetre->rbToutLeTemps->Checked());
  EXPECT_FALSE(essai.Fenetre->rbToutLeTemps->isEnabled());
  EXPECT_EQ(AidesParametresSaml(ZKV_ORQ)[CA_UrlPublique], u"MFicheUrlPubliqueSamlOrq"_s);
  EXPECT_EQ(AidesParametresSaml(ZKV_MERLUNEPRIM)[CA_UrlPublique], u"MFicheUrlPubliqueSamlQM"_s);
  EXPECT_EQ(AidesParametresSaml(ZKV_MERLUNE)[CA_LoginDirect], u"MFicheAuthentificationServeurSamlQM"_s);
  EXPECT_TRUE(AidesParametresSaml(ZKV_HQ)[CA_UrlPublique].isEmpty());
  EXPECT_EQ(AidesParametresSaml(ZKV_HQ)[CA_UrlServeurIdp], u"MFicheUrlServeurSaml"_s);
}

// The display of each status: gauge, red label, login panel, OK.
TEST(FenetreParametresSaml, AffichageSelonLeStatut) {
  const struct {
    TypeStatutContactServeur Statut;
    std::array<bool, 4> Attendu;
  } cas[] = {{scs_Inconnu, {false, false, false, false}},
             {scs_Contacte, {false, false, true, true}},
             {scs_EnCours, {true, false, false, false}},
             {scs_Erreur, {false, true, false, false}}};
  for (const auto& c : cas) {
    TypeParametresSaml parametres;
    parametres.ServeurContacte = c.Statut;
    TFenetreSamlSeuleEssai essai(parametres);
    EXPECT_EQ(essai.Affichage(), c.Attendu) << c.Statut;
    EXPECT_EQ(essai.Fenetre->btnParametresIdentification->isEnabled(), c.Statut == scs_Contacte);
    // Greyed, the window says why and what to do, under the address.
    QWidget* f = essai.Fenetre.get();
    EXPECT_EQ(essai.Fenetre->lblEtatContact->isVisibleTo(f), c.Statut == scs_Inconnu || c.Statut == scs_Erreur)
        << c.Statut;
    if (c.Statut == scs_Inconnu) {
      EXPECT_TRUE(essai.Fenetre->lblEtatContact->Caption().startsWith(u"Saisissez l'URL des métadonnées"_s));
    }
    if (c.Statut == scs_Erreur) {
      EXPECT_TRUE(essai.Fenetre->lblEtatContact->Caption().startsWith(u"Vérifiez l'URL des métadonnées"_s));
    }
    if (essai.Fenetre->lblEtatContact->isVisibleTo(f)) {
      EXPECT_LE(essai.Fenetre->lblEtatContact->geometry().bottom(), essai.Fenetre->pnlUrlServeurSaml->height());
    }
  }
}

// A set that has an address the server has not read says how to have it read.
TEST(FenetreParametresSaml, UneAdresseNonLueDitCommentLaFaireLire) {
  TypeParametresSaml parametres;
  parametres.URLMetadataServeur = u"https://idp/metadata"_s;
  TFenetreSamlSeuleEssai essai(parametres);
  EXPECT_EQ(essai.Fenetre->Statut(), scs_Inconnu);
  EXPECT_TRUE(essai.Fenetre->lblEtatContact->isVisibleTo(essai.Fenetre.get()));
  EXPECT_TRUE(essai.Fenetre->lblEtatContact->Caption().startsWith(
      u"Le serveur n'a pas encore lu les métadonnées de cette URL"_s));
}

// An address is read as a URL: "httpx://" and "ftp://" are refused with the same box, and no check starts; an
// empty one goes back to scs_Inconnu without the server; a check that could not be sent ends in scs_Erreur.
TEST(FenetreParametresSaml, AdresseDesMetadonnees) {
  TypeParametresSaml parametres;
  parametres.ServeurContacte = scs_Contacte;
  TFenetreSamlSeuleEssai essai(parametres);
  for (const QString& url : {u"httpx://idp/metadata"_s, u"ftp://idp/metadata"_s, u"HTTP:x"_s}) {
    essai.Fenetre->EditUrlServeurSaml->setText(url);
    essai.Fenetre->EditUrlServeurSamlExit();
    EXPECT_EQ(essai.Fenetre->Statut(), scs_Contacte) << url.toStdString();
    EXPECT_EQ(essai.Fenetre->EditUrlServeurSaml->text(), url);
    EXPECT_EQ(essai.Boites.Boites->Messages.last(), u"Elle doit impérativement commencer par \"https://\" ou \"http://\""_s);
  }
  essai.Fenetre->EditUrlServeurSaml->setText(QString());
  essai.Fenetre->EditUrlServeurSamlExit();
  EXPECT_EQ(essai.Fenetre->Statut(), scs_Inconnu);
  EXPECT_FALSE(essai.Fenetre->BtnOK->isEnabled());
  // No server: the request is not sent, and the gauge does not turn for ever.
  essai.Fenetre->EditUrlServeurSaml->setText(u"https://idp/metadata"_s);
  essai.Fenetre->EditUrlServeurSamlExit();
  EXPECT_EQ(essai.Fenetre->Statut(), scs_Erreur);
  EXPECT_EQ(essai.Fenetre->AbonneCourant(), nullptr);
  EXPECT_EQ(essai.Affichage(), (std::array<bool, 4>{false, true, false, false}));
}

// The service address is read as a URL too; a refused one keeps the window open.
TEST(FenetreParametresSaml, AdresseDeService) {
  TypeParametresSaml parametres;
  TFenetreSamlSeuleEssai essai(parametres);
  essai.Fenetre->EditUrlService->setText(u"httpx://orq.college.fr/orq"_s);
  EXPECT_FALSE(essai.Fenetre->PeutFermerAvecOk());
  EXPECT_EQ(essai.Boites.Boites->Messages.last(), u"Elle doit impérativement commencer par \"https://\" ou \"http://\""_s);
  essai.Fenetre->EditUrlService->setText(u"https://orq.college.fr/orq"_s);
  EXPECT_TRUE(essai.Fenetre->PeutFermerAvecOk());
  EXPECT_TRUE(essai.Fenetre->CertificatAbandonne());
}

// Only the answer of the current check counts; each exit of the edit is a new check, even with the same text.
TEST(FenetreParametresSaml, SeuleLaReponseDuDernierAppelCompte) {
  TGestionnaireInvocateursMultiples gestionnaire(geiPoursuivre);
  const IPtr<IInvocateurMultipleInterface> invocateur = gestionnaire.Invocateur<INotifASIntegrationSaml>();
  const auto diffuseur = IPtr<INotifASIntegrationSaml>(static_cast<INotifASIntegrationSaml*>(invocateur->DiffuseurInterface().get()));
  TypeParametresSaml parametres;
  TFenetreSamlSeuleEssai essai(parametres, invocateur);
  // A check sent: the provider of no server cannot, so the answers are given by hand to the subscriber.
  essai.Fenetre->EditUrlServeurSaml->setText(u"https://idp/metadata"_s);
  essai.Fenetre->SurReussiteVerification(u"https://idp/login"_s, {{u"urn:uid"_s, u"uid"_s}}, scs_Contacte);
  EXPECT_EQ(essai.Fenetre->Statut(), scs_Contacte);
  EXPECT_EQ(essai.Fenetre->edtUrlLogin->text(), u"https://idp/login"_s);
  EXPECT_EQ(essai.Fenetre->LireControles().Claims.size(), 1);
  EXPECT_EQ(essai.Fenetre->LireControles().URLMetadataServeur, u"https://idp/metadata"_s);
  // An answer of another call identifier goes nowhere.
  diffuseur->SurErreurVerificationMetadata(TGUID::Nouveau(), u"vieux"_s, scs_Erreur);
  EXPECT_EQ(essai.Fenetre->Statut(), scs_Contacte);
  // The server's reason of a failure is the red label's hint.
  essai.Fenetre->SurErreurVerification(scs_Erreur, u"Le serveur des métadonnées a répondu 404 Not Found."_s);
  EXPECT_EQ(essai.Fenetre->lblErreurContactServeur->toolTip(), u"Le serveur des métadonnées a répondu 404 Not Found."_s);
}

TEST(FenetreParametresSaml, ChoixDeLaRevendication) {
  TFrameASConfigClientSaml frame(nullptr);
  frame.Remplir({{u"urn:b"_s, u"b"_s}, {u"urn:A"_s, u"A"_s}}, u"urn:x"_s);
  EXPECT_EQ(frame.edtClaimIdentifiantUnique->text(), u"Ne pas lire cet attribut"_s);
  EXPECT_TRUE(frame.UriChoisie().isEmpty());
  QStringList offerts;
  QString titre;
  int32_t defaut = -2;
  frame.Choisir = [&](const QString& ATitre, const QStringList& ALabels, const QStringList&, int32_t ADefaut) {
    titre = ATitre;
    offerts = ALabels;
    defaut = ADefaut;
    return 1;
  };
  frame.BtnParcourirClick();
  EXPECT_EQ(titre, u"Choix de la revendication pour l'attribut : Identifiant unique"_s);
  EXPECT_EQ(offerts, (QStringList{u"b"_s, u"A"_s}));
  EXPECT_EQ(defaut, -1);
  EXPECT_EQ(frame.UriChoisie(), u"urn:A"_s);
  EXPECT_EQ(frame.edtClaimIdentifiantUnique->text(), u"A"_s);
  frame.BtnParcourirClick();
  EXPECT_EQ(defaut, 1);
}

TEST(FenetreParametresSaml, LIdentifiantChoisiVaDansLesParametres) {
  TypeParametresSaml parametres;
  parametres.ServeurContacte = scs_Contacte;
  parametres.Claims = {{u"urn:uid"_s, u"uid"_s}, {u"urn:mail"_s, u"mail"_s}};
  parametres.IdentifiantUnique = u"urn:uid"_s;
  TFenetreSamlSeuleEssai essai(parametres);
  QString montre;
  essai.Fenetre->ExecuterIdentification = [&](TFicheAS_ConfigClientSaml* ADialogue, TFrameASConfigClientSaml* AFrame) {
    montre = AFrame->edtClaimIdentifiantUnique->text();
    // The buttons lie under the frame, not over it.
    EXPECT_GE(ADialogue->PanelBoutons->y(), AFrame->height());
    AFrame->Choisir = [](const QString&, const QStringList&, const QStringList&, int32_t) { return 1; };
    AFrame->BtnParcourirClick();
    return true;
  };
  essai.Fenetre->btnParametresIdentificationClick();
  EXPECT_EQ(montre, u"uid"_s);
  EXPECT_EQ(essai.Fenetre->LireControles().IdentifiantUnique, u"urn:mail"_s);
}

TEST(FenetreParametresSaml, TelechargementDesMetadonnees) {
  TServiceBoitesMessagesEssai boites;
  TypeParametresSaml parametres;
  TFenetreSamlSeuleEssai essai(parametres);
  bool demande = false;
  essai.Fenetre->ChoisirFichierMetadata = [&] {
    demande = true;
    return QString();
  };
  // The provider of no server has no metadata: the alert, no file asked for.
  essai.Fenetre->BtnTelechargerMetadataClick();
  EXPECT_FALSE(demande);
  EXPECT_EQ(essai.Boites.Boites->Messages.last(),
            u"Le téléchargement de la configuration n'est possible que si vous avez choisi cette délégation pour au "
            "moins un mode de connexion."_s);
}

// The user's keyboard and mouse on the shown window: leaving the metadata address checks it (a refused one keeps the
// status and says why, an emptied one goes back to scs_Inconnu, one that cannot be sent ends in scs_Erreur); the
// direct-login box enables its two choices; the identification button opens its dialog once the server has read.
TEST(FenetreParametresSaml, LUtilisateurSaisitEtQuitteLesChamps) {
  TypeParametresSaml parametres;
  parametres.ServeurContacte = scs_Contacte;
  parametres.URLMetadataServeur = u"https://idp/metadata"_s;
  TFenetreSamlSeuleEssai essai(parametres);
  TFrameParametresClientSaml* fenetre = essai.Fenetre.get();
  fenetre->show();
  fenetre->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre, 5000));
  const auto taper = [](TQzEdit* AEdit, const QString& ATexte) {
    QTest::mouseClick(AEdit, Qt::LeftButton);
    AEdit->setFocus();
    QTest::keyClick(AEdit, Qt::Key_A, Qt::ControlModifier);
    if (ATexte.isEmpty())
      QTest::keyClick(AEdit, Qt::Key_Delete);
    else
      QTest::keyClicks(AEdit, ATexte);
    QTest::keyClick(AEdit, Qt::Key_Tab);
  };

  bool ouvert = false;
  fenetre->ExecuterIdentification = [&](TFicheAS_ConfigClientSaml*, TFrameASConfigClientSaml*) {
    ouvert = true;
    return false;
  };
  QTest::mouseClick(fenetre->btnParametresIdentification, Qt::LeftButton);
  EXPECT_TRUE(ouvert);

  EXPECT_FALSE(fenetre->rbPasDeReponse->isEnabled());
  QTest::mouseClick(fenetre->chkLoginDirect, Qt::LeftButton);
  EXPECT_TRUE(fenetre->rbToutLeTemps->isEnabled());
  EXPECT_TRUE(fenetre->rbPasDeReponse->isEnabled());

  taper(fenetre->EditUrlServeurSaml, u"ftp://idp/metadata"_s);
  EXPECT_EQ(fenetre->Statut(), scs_Contacte);
  EXPECT_EQ(essai.Boites.Boites->Messages.value(0), u"Elle doit impérativement commencer par \"https://\" ou \"http://\""_s);
  taper(fenetre->EditUrlServeurSaml, QString());
  EXPECT_EQ(fenetre->Statut(), scs_Inconnu);
  EXPECT_FALSE(fenetre->BtnOK->isEnabled());
  taper(fenetre->EditUrlServeurSaml, u"https://idp/metadata"_s);
  EXPECT_EQ(fenetre->Statut(), scs_Erreur);
  EXPECT_TRUE(fenetre->lblErreurContactServeur->isVisible());
  EXPECT_EQ(essai.Boites.Boites->Messages.size(), 1);
}

// ---- Against the test server, with a provider served by openssl ----

namespace fiche_saml_essai {

QByteArray LireFichierSaml(const QString& AChemin) {
  QFile fichier(AChemin);
  return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

bool EcrireFichierSaml(const QString& AChemin, const QByteArray& AOctets) {
  QFile fichier(AChemin);
  return fichier.open(QIODevice::WriteOnly) && fichier.write(AOctets) == AOctets.size();
}

sockaddr_in AdresseBoucleSaml(uint16_t APort) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(APort);
  return a;
}

uint16_t PortLibreSaml() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = AdresseBoucleSaml(0);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(s);
  return ntohs(a.sin_port);
}

bool EcouteSaml(uint16_t APort) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in a = AdresseBoucleSaml(APort);
  const bool connecte = ::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return connecte;
}

// The identity provider's metadata signed by xmlsec1, served over HTTPS by openssl s_server -WWW on 127.0.0.1 with
// a certificate that the console's "ROOT" store trusts; the console logged in to the test server of this process.
class VerificationMetadataSaml : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    const QString d = FDossier.path();
    if (!ExecuterOutil(u"openssl"_s,
                       {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, u"idp.key"_s,
                        u"-out"_s, u"idp.pem"_s, u"-days"_s, u"3"_s, u"-subj"_s, u"/CN=localhost"_s, u"-addext"_s,
                        u"subjectAltName=IP:127.0.0.1,DNS:localhost"_s},
                       d))
      GTEST_SKIP() << "outil openssl absent";
    const QByteArray der = ChargerCertificatPem(LireFichierSaml(FDossier.filePath(u"idp.pem"_s)))->Encodage();
    const QString modele =
        u"<?xml version=\"1.0\"?>\n<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" "
        "xmlns:s2=\"urn:oasis:names:tc:SAML:2.0:assertion\" entityID=\"https://idp.essai\">\n"
        "  <Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
        "<CanonicalizationMethod Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/>"
        "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"
        "<Reference URI=\"\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
        "<Transform Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/></Transforms>"
        "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><DigestValue/></Reference></SignedInfo>"
        "<SignatureValue/><KeyInfo><X509Data/></KeyInfo></Signature>\n"
        "  <IDPSSODescriptor protocolSupportEnumeration=\"urn:oasis:names:tc:SAML:2.0:protocol\">\n"
        "    <KeyDescriptor use=\"signing\"><KeyInfo xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><X509Data>"
        "<X509Certificate>%1</X509Certificate></X509Data></KeyInfo></KeyDescriptor>\n"
        "    <SingleSignOnService Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect\" "
        "Location=\"https://idp.essai/login\"/>\n"
        "    <s2:Attribute Name=\"urn:uid\" FriendlyName=\"uid\"/>\n"
        "    <s2:Attribute Name=\"urn:mail\" FriendlyName=\"mail\"/>\n"
        "  </IDPSSODescriptor>\n</EntityDescriptor>\n"_s.arg(QString::fromLatin1(der.toBase64()));
    ASSERT_TRUE(EcrireFichierSaml(FDossier.filePath(u"modele.xml"_s), modele.toUtf8()));
    if (!ExecuterOutil(u"xmlsec1"_s,
                       {u"--sign"_s, u"--privkey-pem"_s, u"idp.key,idp.pem"_s, u"--output"_s, u"idp.xml"_s,
                        u"modele.xml"_s},
                       d))
      GTEST_SKIP() << "outil xmlsec1 absent";
    QByteArray altere = LireFichierSaml(FDossier.filePath(u"idp.xml"_s));
    altere.replace("https://idp.essai/login", "https://pirate.essai/login");
    ASSERT_TRUE(EcrireFichierSaml(FDossier.filePath(u"altere.xml"_s), altere));
    // The console trusts the provider's certificate through its own "ROOT" store.
    DefinirRacinesMagasinsCertificats(FDossier.filePath(u"utilisateur"_s), FDossier.filePath(u"machine"_s));
    ASSERT_TRUE(QDir().mkpath(FDossier.filePath(u"utilisateur/ROOT"_s)));
    ASSERT_TRUE(QFile::copy(FDossier.filePath(u"idp.pem"_s), FDossier.filePath(u"utilisateur/ROOT/idp.pem"_s)));

    FPort = PortLibreSaml();
    FOpenssl.setWorkingDirectory(d);
    FOpenssl.setProcessChannelMode(QProcess::MergedChannels);
    FOpenssl.start(u"openssl"_s, {u"s_server"_s, u"-accept"_s, u"127.0.0.1:%1"_s.arg(FPort), u"-cert"_s, u"idp.pem"_s,
                                  u"-key"_s, u"idp.key"_s, u"-WWW"_s, u"-quiet"_s});
    ASSERT_TRUE(FOpenssl.waitForStarted(10000));
    // Listening once it accepts a connection.
    QElapsedTimer chrono;
    chrono.start();
    while (!EcouteSaml(FPort)) {
      ASSERT_LT(chrono.elapsed(), 20000) << "openssl s_server n'écoute pas";
      QThread::msleep(100);
    }

    DeclarerMetaInfoParametresDelegation();
    TUtilisateurServeurEssai admin;
    admin.Login = u"admin"_s;
    admin.MotDePasse = u"Secret 1"_s;
    admin.Ident = 42;
    FLogin.Utilisateurs << admin;
    const auto fabrique = CreerInterface<TFabriqueDelegationsServeurOrq>(
        IPtr<IAttente>(CreerInterface<TAttenteApplicationConsole>().get()));
    TSingletonDictionnaireExtensions::AjouterExtension(IFabriqueDelegationsServeurAS::IID,
                                                       IPtr<IFabriqueDelegationsServeurAS>(fabrique.get()));
    FFabriqueEnregistree = true;
    FConsole = std::make_unique<login_essai::TConsoleLoginEssai>(
        &FLogin, true, false, 0, false, [this](TServeurOrqEssai& AServeur) { ServirDelegationsEssai(AServeur, &FEtat); },
        true);
    FBoites = std::make_unique<TServiceBoitesMessagesEssai>();
    ASSERT_TRUE(login_essai::ConnecterEtDeverrouillerEssai(*FConsole, u"admin"_s, u"Secret 1"_s));
  }
  void TearDown() override {
    FBoites.reset();
    // The maker's wait stops the idle services when it goes: it must go with the console, whose end restarts them.
    if (FFabriqueEnregistree) TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueDelegationsServeurAS::IID);
    FConsole.reset();
    if (FOpenssl.state() != QProcess::NotRunning) {
      FOpenssl.kill();
      FOpenssl.waitForFinished(5000);
    }
    DefinirRacinesMagasinsCertificats(QString(), QString());
  }
  QString Url(const QString& AFichier) const { return u"https://127.0.0.1:%1/%2"_s.arg(FPort).arg(AFichier); }
  // Waits for the window's answer (the server's fetch takes its time under load).
  void AttendreReponse(TFrameParametresClientSaml* AFenetre) {
    QElapsedTimer chrono;
    chrono.start();
    communication_essai::AttendreQue(FConsole->Attente,
                                     [&] { return AFenetre->Statut() != scs_EnCours || chrono.elapsed() > 60000; });
  }

  QTemporaryDir FDossier;
  QProcess FOpenssl;
  uint16_t FPort = 0;
  TEtatLoginServeurEssai FLogin;
  TEtatDelegationsEssai FEtat = EtatDelegationsParDefautEssai();
  std::unique_ptr<login_essai::TConsoleLoginEssai> FConsole;
  // Pushed on the message stack of the console's windows, once they exist.
  std::unique_ptr<TServiceBoitesMessagesEssai> FBoites;
  bool FFabriqueEnregistree = false;
};

// What the check's notification said.
struct TReponseSamlEssai {
  TGUID Id;
  QString Texte;
  TypeStatutContactServeur Statut = scs_EnCours;
};

class TAbonneSamlEssai : public TObjetInterfacable, public INotifASIntegrationSaml {
  ORQ_INTERFACES(TAbonneSamlEssai, TObjetInterfacable, INotifASIntegrationSaml)

 public:
  explicit TAbonneSamlEssai(TReponseSamlEssai* AReponse)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FReponse(AReponse) {}
  void SurErreurVerificationMetadata(const TGUID& AId, const QString& AMessage, TypeStatutContactServeur AStatut) override {
    *FReponse = {AId, AMessage, AStatut};
  }
  void SurReussiteVerificationMetadata(const TGUID& AId, const QString& AUrl, const TypeListeClaims&,
                                       TypeStatutContactServeur AStatut) override {
    *FReponse = {AId, AUrl, AStatut};
  }

 private:
  TReponseSamlEssai* FReponse;
};

}  // namespace fiche_saml_essai

// "+" of SAML2: the window checks the address through the server, which fetches and reads the signed document,
// then "&Valider" creates the set on the server with what was read; a tampered document reads scs_Erreur.
TEST_F(VerificationMetadataSaml, LeServeurLitLesMetadonneesEtLeJeuEstCree) {
  auto* modele = FConsole->Serveur->Assistant<TGestionASDelegationsAuthentification>();
  ASSERT_NE(modele, nullptr);
  modele->Actualiser();
  const IPtr<IFournisseurInformationDelegation> fournisseur = modele->InstancierFournisseurNouvelleConfiguration(daSAML);
  ASSERT_TRUE(fournisseur);
  std::unique_ptr<QWidget> fiche(fournisseur->CreerFicheConfiguration(u"Définir une délégation Protocole SAML2"_s, nullptr));
  auto* fenetre = dynamic_cast<TFrameParametresClientSaml*>(fiche.get());
  ASSERT_NE(fenetre, nullptr);
  fenetre->Initialiser(u"Définir une délégation Protocole SAML2"_s, nullptr, QString());
  EXPECT_EQ(fenetre->Statut(), scs_Inconnu);
  fenetre->EditNomDelegation->setText(u"Fournisseur académique"_s);

  fenetre->EditUrlServeurSaml->setText(Url(u"altere.xml"_s));
  // The answer may come while the call still waits for its own: the gauge turns until one of them.
  fenetre->EditUrlServeurSamlExit();
  AttendreReponse(fenetre);
  EXPECT_EQ(fenetre->Statut(), scs_Erreur);
  EXPECT_TRUE(fenetre->lblErreurContactServeur->isVisibleTo(fenetre));
  EXPECT_FALSE(fenetre->lblErreurContactServeur->toolTip().isEmpty());

  fenetre->EditUrlServeurSaml->setText(Url(u"idp.xml"_s));
  fenetre->EditUrlServeurSamlExit();
  AttendreReponse(fenetre);
  ASSERT_EQ(fenetre->Statut(), scs_Contacte) << fenetre->lblErreurContactServeur->toolTip().toStdString();
  EXPECT_EQ(fenetre->edtUrlLogin->text(), u"https://idp.essai/login"_s);
  EXPECT_TRUE(fenetre->BtnOK->isEnabled());
  EXPECT_EQ(fenetre->LireControles().Claims, (TypeListeClaims{{u"urn:mail"_s, u"mail"_s}, {u"urn:uid"_s, u"uid"_s}}));

  // The server's federation metadata, saved where the administrator chose.
  const QString fichier = FDossier.filePath(u"federation.xml"_s);
  fenetre->ChoisirFichierMetadata = [&] { return fichier; };
  fenetre->BtnTelechargerMetadataClick();
  EXPECT_TRUE(LireFichierSaml(fichier).contains("entityID=\"https://orq.college.fr/orq\"")) << fichier.toStdString();

  // Leaving the edit without changing it checks again.
  fenetre->EditUrlServeurSamlExit();
  AttendreReponse(fenetre);
  EXPECT_EQ(fenetre->Statut(), scs_Contacte);
  EXPECT_EQ(FEtat.Appels.count(u"VerifierUrlMetadata "_s + Url(u"idp.xml"_s)), 2);

  QTimer::singleShot(0, fenetre, [fenetre] { fenetre->BtnOK->click(); });
  ASSERT_TRUE(fenetre->Executer());
  modele->CreerConfiguration(fournisseur);
  EXPECT_TRUE(FEtat.Appels.contains(u"CreerParametresSaml Fournisseur académique"_s)) << FEtat.Appels.join(u'\n').toStdString();
  const TConfigurationDelegationEssai& cree = FEtat.Protocole(daSAML)->Configurations.last();
  EXPECT_EQ(cree.Description.Nom, u"Fournisseur académique"_s);
  EXPECT_EQ(cree.Saml.URLMetadataServeur, Url(u"idp.xml"_s));
  EXPECT_EQ(cree.Saml.ServeurContacte, scs_Contacte);
  EXPECT_EQ(cree.Saml.Claims.size(), 2);
}

// A set the server has keeps what the check read; a provider that does not answer gives the fetch's reason.
TEST_F(VerificationMetadataSaml, LeJeuConnuGardeLaLecture) {
  TConfigurationDelegationEssai* jeu = FEtat.Protocole(daSAML) ? &FEtat.Protocole(daSAML)->Configurations[0] : nullptr;
  ASSERT_NE(jeu, nullptr);
  const auto service = ServiceServeur<IServiceASIntegrationSaml>(FConsole->Serveur.get());
  ASSERT_TRUE(service);
  TGestionnaireInvocateursMultiplesCS* gestionnaire = FConsole->Serveur->Interlocuteur()->GetGestionnaireInvocateursMultiples();
  TReponseSamlEssai reponse;
  const auto abonne = CreerInterface<TAbonneSamlEssai>(&reponse);
  const auto invocateur = gestionnaire->Invocateur<INotifASIntegrationSaml>();
  invocateur->AjouterAbonne(static_cast<INotifASIntegrationSaml*>(abonne.get()));
  const TGUID id = TGUID::Nouveau();
  service->VerifierUrlMetadata(id, jeu->Description.IdParametres, jeu->Description.Nom, Url(u"idp.xml"_s));
  QElapsedTimer chrono;
  chrono.start();
  communication_essai::AttendreQue(FConsole->Attente, [&] { return reponse.Statut != scs_EnCours || chrono.elapsed() > 60000; });
  EXPECT_EQ(reponse.Id, id);
  EXPECT_EQ(reponse.Statut, scs_Contacte) << reponse.Texte.toStdString();
  EXPECT_EQ(reponse.Texte, u"https://idp.essai/login"_s);
  EXPECT_EQ(jeu->Saml.URLMetadataServeur, Url(u"idp.xml"_s));
  EXPECT_EQ(jeu->Saml.Claims.size(), 2);

  reponse.Statut = scs_EnCours;
  service->VerifierUrlMetadata(id, jeu->Description.IdParametres, jeu->Description.Nom, Url(u"absent.xml"_s));
  chrono.restart();
  communication_essai::AttendreQue(FConsole->Attente, [&] { return reponse.Statut != scs_EnCours || chrono.elapsed() > 60000; });
  EXPECT_EQ(reponse.Statut, scs_Erreur);
  EXPECT_FALSE(reponse.Texte.isEmpty());
  EXPECT_EQ(jeu->Saml.ServeurContacte, scs_Erreur);
  invocateur->RetirerAbonne(static_cast<INotifASIntegrationSaml*>(abonne.get()));
}

// The set keeps the certificate that signed its metadata at the first reading (said not authenticated, with that
// certificate); then a document re-signed by another self-signed certificate, or stripped of its signature, is
// refused and the set keeps what it trusts; the provider's own document is then authenticated.
TEST_F(VerificationMetadataSaml, LeJeuRetientLeSignataireEtRefuseLesAutres) {
  TConfigurationDelegationEssai* jeu = FEtat.Protocole(daSAML) ? &FEtat.Protocole(daSAML)->Configurations[0] : nullptr;
  ASSERT_NE(jeu, nullptr);
  const QString d = FDossier.path();
  ASSERT_TRUE(ExecuterOutil(u"openssl"_s,
                            {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s,
                             u"pirate.key"_s, u"-out"_s, u"pirate.pem"_s, u"-days"_s, u"3"_s, u"-subj"_s,
                             u"/CN=pirate.essai"_s},
                            d));
  QByteArray modele = LireFichierSaml(FDossier.filePath(u"modele.xml"_s));
  modele.replace("https://idp.essai/login", "https://pirate.essai/login");
  ASSERT_TRUE(EcrireFichierSaml(FDossier.filePath(u"modele-pirate.xml"_s), modele));
  ASSERT_TRUE(ExecuterOutil(u"xmlsec1"_s,
                            {u"--sign"_s, u"--privkey-pem"_s, u"pirate.key,pirate.pem"_s, u"--output"_s,
                             u"resigne.xml"_s, u"modele-pirate.xml"_s},
                            d));
  QByteArray sansSignature = LireFichierSaml(FDossier.filePath(u"altere.xml"_s));
  const qsizetype debut = sansSignature.indexOf("<Signature");
  sansSignature.remove(debut, sansSignature.indexOf("</Signature>") + 12 - debut);
  ASSERT_TRUE(EcrireFichierSaml(FDossier.filePath(u"nonsigne.xml"_s), sansSignature));
  const QByteArray der = ChargerCertificatPem(LireFichierSaml(FDossier.filePath(u"idp.pem"_s)))->Encodage();

  const auto service = ServiceServeur<IServiceASIntegrationSaml>(FConsole->Serveur.get());
  ASSERT_TRUE(service);
  TReponseSamlEssai reponse;
  const auto abonne = CreerInterface<TAbonneSamlEssai>(&reponse);
  const auto invocateur = FConsole->Serveur->Interlocuteur()->GetGestionnaireInvocateursMultiples()
                              ->Invocateur<INotifASIntegrationSaml>();
  invocateur->AjouterAbonne(static_cast<INotifASIntegrationSaml*>(abonne.get()));
  const auto verifier = [&](const QString& AFichier) {
    reponse = {};
    service->VerifierUrlMetadata(TGUID::Nouveau(), jeu->Description.IdParametres, jeu->Description.Nom, Url(AFichier));
    QElapsedTimer chrono;
    chrono.start();
    communication_essai::AttendreQue(FConsole->Attente,
                                     [&] { return reponse.Statut != scs_EnCours || chrono.elapsed() > 60000; });
    return reponse;
  };

  EXPECT_EQ(verifier(u"idp.xml"_s).Statut, scs_Contacte) << reponse.Texte.toStdString();
  EXPECT_EQ(jeu->Confiance.Certificats, QList<TypeCertificatMetadata>{{der}});
  EXPECT_TRUE(jeu->Confiance.SignatureAttendue);
  EXPECT_TRUE(jeu->Confiance.EtatAuthentification.startsWith(
      u"Le document de métadonnées n'est pas authentifié : aucun certificat de confiance n'était connu. Le "
      "certificat qui l'a signé est retenu pour les lectures suivantes : \"CN=localhost\" (empreinte SHA-256 "_s))
      << jeu->Confiance.EtatAuthentification.toStdString();

  const struct {
    QString Fichier;
    QString Raison;
  } refus[] = {
      {u"resigne.xml"_s,
       u"La signature du document XML n'est pas valide : aucun certificat de confiance ne vérifie cette signature"_s},
      {u"nonsigne.xml"_s, u"Le document de métadonnées n'est plus signé alors qu'il l'était : il est refusé."_s},
  };
  for (const auto& c : refus) {
    const TReponseSamlEssai r = verifier(c.Fichier);
    EXPECT_EQ(r.Statut, scs_Erreur) << c.Fichier.toStdString();
    EXPECT_EQ(r.Texte, c.Raison);
    EXPECT_EQ(jeu->Confiance.Certificats, QList<TypeCertificatMetadata>{{der}});
    EXPECT_EQ(jeu->Saml.ServeurContacte, scs_Erreur);
  }

  EXPECT_EQ(verifier(u"idp.xml"_s).Statut, scs_Contacte);
  EXPECT_EQ(reponse.Texte, u"https://idp.essai/login"_s);
  EXPECT_TRUE(jeu->Confiance.EtatAuthentification.startsWith(
      u"Document de métadonnées authentifié par le certificat de confiance \"CN=localhost\""_s));
  invocateur->RetirerAbonne(static_cast<INotifASIntegrationSaml*>(abonne.get()));
}

// A listening socket of this machine on a free port; -1 when none could be made.
int EcouteurBoucleSaml(uint16_t& APort) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = AdresseBoucleSaml(0);
  socklen_t n = sizeof a;
  if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 4) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
    if (s >= 0) ::close(s);
    return -1;
  }
  APort = ntohs(a.sin_port);
  return s;
}

// A server of this machine that answers the check with a redirection: the test server does not follow it, so a
// redirecting server cannot lead it off the machine. The address redirected to is a listener of this machine, which
// no connection reaches.
TEST_F(VerificationMetadataSaml, UneRedirectionNEstPasSuivie) {
  TConfigurationDelegationEssai* jeu = FEtat.Protocole(daSAML) ? &FEtat.Protocole(daSAML)->Configurations[0] : nullptr;
  ASSERT_NE(jeu, nullptr);
  uint16_t portRedirigeant = 0;
  uint16_t portCible = 0;
  const int redirigeant = EcouteurBoucleSaml(portRedirigeant);
  const int cible = EcouteurBoucleSaml(portCible);
  ASSERT_GE(redirigeant, 0);
  ASSERT_GE(cible, 0);
  std::thread serveur([redirigeant, portCible] {
    const int c = ::accept(redirigeant, nullptr, nullptr);
    if (c < 0) return;
    char tampon[4096];
    (void)::recv(c, tampon, sizeof tampon, 0);
    const QByteArray reponse = "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:" + QByteArray::number(portCible) +
                               "/idp.xml\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    (void)::send(c, reponse.constData(), static_cast<size_t>(reponse.size()), MSG_NOSIGNAL);
    ::close(c);
  });
  const auto service = ServiceServeur<IServiceASIntegrationSaml>(FConsole->Serveur.get());
  ASSERT_TRUE(service);
  TReponseSamlEssai reponse;
  const auto abonne = CreerInterface<TAbonneSamlEssai>(&reponse);
  const auto invocateur = FConsole->Serveur->Interlocuteur()->GetGestionnaireInvocateursMultiples()
                              ->Invocateur<INotifASIntegrationSaml>();
  invocateur->AjouterAbonne(static_cast<INotifASIntegrationSaml*>(abonne.get()));
  service->VerifierUrlMetadata(TGUID::Nouveau(), jeu->Description.IdParametres, jeu->Description.Nom,
                               u"http://127.0.0.1:%1/metadata"_s.arg(portRedirigeant));
  QElapsedTimer chrono;
  chrono.start();
  communication_essai::AttendreQue(FConsole->Attente,
                                   [&] { return reponse.Statut != scs_EnCours || chrono.elapsed() > 60000; });
  invocateur->RetirerAbonne(static_cast<INotifASIntegrationSaml*>(abonne.get()));
  ::shutdown(redirigeant, SHUT_RDWR);
  serveur.join();
  EXPECT_EQ(reponse.Statut, scs_Erreur);
  EXPECT_TRUE(reponse.Texte.contains(u"le serveur d'essai ne suit pas les redirections"_s)) << reponse.Texte.toStdString();
  // Nothing came to the address redirected to.
  ::fcntl(cible, F_SETFL, O_NONBLOCK);
  const int venue = ::accept(cible, nullptr, nullptr);
  EXPECT_LT(venue, 0);
  if (venue >= 0) ::close(venue);
  ::close(redirigeant);
  ::close(cible);
}

// The test server's own sets name real providers ("https://idp.academie.fr/metadata"): it refuses their address,
// as any other off this machine, before any exchange, and the answer says why in French. Nothing leaves the machine
// whatever address the console gives.
TEST_F(VerificationMetadataSaml, UneAdresseHorsDeLaMachineEstRefuseeAvantToutEchange) {
  TConfigurationDelegationEssai* jeu = FEtat.Protocole(daSAML) ? &FEtat.Protocole(daSAML)->Configurations[0] : nullptr;
  ASSERT_NE(jeu, nullptr);
  const auto service = ServiceServeur<IServiceASIntegrationSaml>(FConsole->Serveur.get());
  ASSERT_TRUE(service);
  TGestionnaireInvocateursMultiplesCS* gestionnaire = FConsole->Serveur->Interlocuteur()->GetGestionnaireInvocateursMultiples();
  TReponseSamlEssai reponse;
  const auto abonne = CreerInterface<TAbonneSamlEssai>(&reponse);
  const auto invocateur = gestionnaire->Invocateur<INotifASIntegrationSaml>();
  invocateur->AjouterAbonne(static_cast<INotifASIntegrationSaml*>(abonne.get()));
  const QString propre = jeu->Saml.URLMetadataServeur;
  EXPECT_EQ(propre, u"https://idp.academie.fr/metadata"_s);
  for (const QString& url : {propre, u"https://8.8.8.8/metadata"_s, u"https://[2001:db8::1]/md"_s,
                            u"https://127.0.0.1.exemple.fr/md"_s, u"http://localhost.exemple.fr/md"_s,
                            u"https://10.0.0.1/md"_s}) {
    SCOPED_TRACE(url.toStdString());
    reponse = {};
    service->VerifierUrlMetadata(TGUID::Nouveau(), jeu->Description.IdParametres, jeu->Description.Nom, url);
    QElapsedTimer chrono;
    chrono.start();
    communication_essai::AttendreQue(FConsole->Attente,
                                     [&] { return reponse.Statut != scs_EnCours || chrono.elapsed() > 60000; });
    EXPECT_EQ(reponse.Statut, scs_Erreur);
    EXPECT_TRUE(reponse.Texte.contains(u"Le serveur d'essai ne contacte que cette machine"_s))
        << reponse.Texte.toStdString();
    EXPECT_TRUE(reponse.Texte.contains(url)) << reponse.Texte.toStdString();
  }
  invocateur->RetirerAbonne(static_cast<INotifASIntegrationSaml*>(abonne.get()));
}
