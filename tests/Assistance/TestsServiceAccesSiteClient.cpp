/*
 * Checks the signed XML request that asks for access to the customer site or the forum, from the
 * document to the browser address or message box that ends it. The first tests take the pieces
 * alone: the document, the token, the addresses, then answers handed straight to TraiterReponse.
 * The last ones send real requests to a loopback service and compare what it received. The signing
 * secret and the published options outlive a single test, so whatever changes them puts them back.
 * In the real exchanges the options must be set before the request, and the idle services must run
 * until it ends.
 */
#include "Assistance/ServiceAccesSiteClient.h"
#include "Application/ServicesApplication.h"
#include "Reseau/Chiffrement/Hachage.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"
#include "Texte/Hexa.h"
#include "Texte/Options/OptionsCommunProduits.h"
#include "Texte/Balisage/XMLUtils.h"
#include "../Reseau/ConfigClientsHttpEssai.h"
#include "OutilsAssistance.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace essai_acces_site_client {

// Records what the service asks of the user.
class TExploitantEssai : public TObjetInterfacable, public IExploitantReponseAccesSiteClient {
  ORQ_INTERFACES(TExploitantEssai, TObjetInterfacable, IExploitantReponseAccesSiteClient)
 public:
  TExploitantEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void OuvrirUrl(const QString& AUrl) override { Urls << AUrl; }
  // Title and text are joined by a bar, so one comparison of the list checks both, and also that
  // exactly one box was asked for.
  void AfficherMessage(const QString& ATitre, const QString& AMessage) override { Messages << ATitre + u'|' + AMessage; }
  QStringList Urls;
  QStringList Messages;
};

// The customer, version and contact are fixed. Only the administrator flag, the target page and
// the named contact vary, because they decide which optional elements appear.
TSerialisateurXML DocumentEssai(bool AAdmin, const QString& APage, bool ANominatif) {
  return TSerialisateurXML(u"16335"_s, u"FR"_s, u"ORQ"_s, TypeVersion{2025, 0, 1, 3}, AAdmin, true, APage, ANominatif,
                           u"Durand"_s, u"Léa"_s, u"lea@exemple.fr"_s);
}

// Lists the direct children in document order, so a comparison also catches elements that are
// present but moved.
QStringList NomsFils(TNoeudXml ANoeud) {
  QStringList noms;
  for (const TNoeudXml& fils : ANoeud.ElementsFils()) noms << fils.Nom();
  return noms;
}

TEST(SerialisateurXML, LaRacineEtSesFilsDansLOrdre) {
  // Without administrator, page or named contact the optional elements are left out altogether,
  // not written empty.
  const TSerialisateurXML minimal = DocumentEssai(false, {}, false);
  EXPECT_EQ(minimal.NoeudRacine().Nom(), u"connection"_s);
  EXPECT_EQ(minimal.NoeudRacine().Attribut(u"version"), u"1.0"_s);
  EXPECT_EQ(NomsFils(minimal.NoeudRacine()),
            (QStringList{u"date"_s, u"idclient"_s, u"distribution"_s, u"langue"_s, u"produit"_s, u"release"_s}));
  const TSerialisateurXML complet = DocumentEssai(true, u"factures"_s, true);
  EXPECT_EQ(NomsFils(complet.NoeudRacine()),
            (QStringList{u"date"_s, u"idclient"_s, u"distribution"_s, u"langue"_s, u"produit"_s, u"release"_s,
                         u"estadmin"_s, u"pagecible"_s, u"nom"_s, u"prenom"_s, u"email"_s}));
  const QByteArray octets = complet.Contenu();
  EXPECT_TRUE(octets.startsWith(R"(<?xml version="1.0" encoding="UTF-8"?>)")) << octets.constData();
  EXPECT_TRUE(octets.contains("<langue>fr-FR</langue>"));
  // The version is written as one Numero per part, zeros included: 2025.0.1.3 gives four elements.
  EXPECT_TRUE(octets.contains("<release><TypeVersion><Numero>2025</Numero><Numero>0</Numero><Numero>1</Numero>"
                              "<Numero>3</Numero></TypeVersion></release>"))
      << octets.constData();
  EXPECT_TRUE(octets.contains("<estadmin>true</estadmin>"));
  EXPECT_TRUE(octets.contains("<prenom>Léa</prenom>"));
  // The search starts at the root element because a line break after the XML declaration is
  // accepted, and trimmed() drops one at the very end.
  EXPECT_FALSE(octets.mid(octets.indexOf("<connection")).trimmed().contains('\n')) << "pas indenté";
  const QString date = TXMLUtils::ValeurTexte(complet.NoeudRacine(), u"date", {});
  // The date must be in UTC with exactly three digits of milliseconds, such as
  // 2025-01-03T08:05:09.120Z.
  EXPECT_TRUE(QRegularExpression(u"^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\\.\\d{3}Z$"_s).match(date).hasMatch())
      << date.toStdString();
}

TEST(SecretSignatureAccesSiteClient, LeJetonEstLeSha256EnMinusculesDuCorpsSuiviDuSecret) {
  const QByteArray corps = "<connection/>";
  // The secret is recovered from the form kept in memory, so the expected token can be computed
  // here without writing the secret in the test.
  QByteArray secret = DesoffusquerOctets(TSecretSignatureAccesSiteClient::Offusque());
  // With an empty secret the comparison below would no longer show that the secret is appended to
  // the body.
  ASSERT_FALSE(secret.isEmpty());
  const QByteArray jeton = JetonAccesSiteClient(corps);
  EXPECT_EQ(jeton, HacherSha256(corps + secret).toHex());
  // SHA-256 gives 32 bytes, hence 64 hexadecimal digits.
  EXPECT_EQ(jeton.size(), 64);
  EXPECT_EQ(jeton, jeton.toLower());
  // Held obfuscated: its clear bytes never show in what is kept.
  EXPECT_FALSE(TSecretSignatureAccesSiteClient::Offusque().contains(secret));

  // A setting replaces it; an unreadable one changes nothing; an empty one brings the built-in secret back.
  ASSERT_TRUE(TSecretSignatureAccesSiteClient::Definir(TBytesEnHexa(OffusquerOctets("autre secret"), false)));
  EXPECT_EQ(JetonAccesSiteClient(corps), HacherSha256(corps + "autre secret").toHex());
  EXPECT_FALSE(TSecretSignatureAccesSiteClient::Definir(u"pas de l'hexadécimal"_s));
  EXPECT_EQ(JetonAccesSiteClient(corps), HacherSha256(corps + "autre secret").toHex());
  // This also leaves the built-in secret in force for the tests that run afterwards in the same
  // process.
  ASSERT_TRUE(TSecretSignatureAccesSiteClient::Definir(QString()));
  EXPECT_EQ(JetonAccesSiteClient(corps), jeton);
}

TEST(ServiceAccesSiteClient, LAdresseSuitLesOptionsEtLePays) {
  EXPECT_TRUE(TServiceAccesSiteClient::Url().endsWith(u"/spr-connect.php"_s));
  EXPECT_TRUE(TServiceAccesSiteClient::Url().startsWith(u"https://"_s));
  const QString italien = TServiceDemandeAccesForum::Url(u"IT"_s);
  const QString autre = TServiceDemandeAccesForum::Url(u"FR"_s);
  EXPECT_NE(italien, autre);
  EXPECT_TRUE(italien.endsWith(u"/token/"_s));
  // Belgium gets the same forum address as France, while Italy has its own.
  EXPECT_EQ(TServiceDemandeAccesForum::Url(u"BE"_s), autre);
  // An active option replaces the whole address. For the forum it also overrides the choice by
  // country, which is why IT is expected to give the option's address below.
  PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& o) {
    o.EspaceClientTest.urlactive = true;
    o.EspaceClientTest.url = u"https://localhost:1/essai"_s;
    o.DemandeAccesForum.urlactive = true;
    o.DemandeAccesForum.url = u"https://localhost:2/forum"_s;
  });
  EXPECT_EQ(TServiceAccesSiteClient::Url(), u"https://localhost:1/essai"_s);
  EXPECT_EQ(TServiceDemandeAccesForum::Url(u"IT"_s), u"https://localhost:2/forum"_s);
  // The options are published for the whole process; left active, they would send later tests to
  // these localhost addresses.
  PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& o) {
    o.EspaceClientTest = {};
    o.DemandeAccesForum = {};
  });
}

// One answer and its expected outcome. In the table at most one of Url and Message is set; both
// are null for a root that is neither login nor erreur, which opens nothing and shows nothing.
struct CasReponse {
  const char* Nom;
  QByteArray Reponse;
  const char* Url;      // nullptr: nothing opens
  const char* Message;  // the box's text, nullptr: none
};

// Every answer ends in one box titled with the headline, or in the browser.
TEST(ServiceAccesSiteClient, ChaqueReponseFinitDansLeNavigateurOuUneBoite) {
  const QString indispo = u"Ce service est momentanément indisponible, veuillez réessayer ultérieurement."_s;
  // The error cases fix when the server's own text is shown: alone for code 150, after a general
  // sentence for 404, and not at all for 50 and 200, where the x is dropped. A code that is not a
  // number is shown as received, a missing one leaves a blank, and 150 without a message falls
  // back to the general sentence.
  const CasReponse cas[] = {
      {"login", "<login><url>https://espace.exemple.fr/e?j=1</url></login>", "https://espace.exemple.fr/e?j=1", nullptr},
      {"login ftp", "<login><url>ftp://espace.exemple.fr/</url></login>", nullptr,
       "Ce service est momentanément indisponible, veuillez réessayer ultérieurement."},
      {"login sans url", "<login/>", nullptr,
       "Ce service est momentanément indisponible, veuillez réessayer ultérieurement."},
      {"code 150", "<erreur><code>150</code><message>Compte suspendu</message></erreur>", nullptr, "Compte suspendu"},
      {"code 200", "<erreur><code>200</code><message>x</message></erreur>", nullptr,
       "Une erreur inattendue s'est produite sur le serveur (code = 200)."},
      {"code 50", "<erreur><code>50</code><message>x</message></erreur>", nullptr,
       "Une erreur inattendue s'est produite sur le serveur (code = 50)."},
      {"code 404", "<erreur><code>404</code><message>Inconnu</message></erreur>", nullptr,
       "Une erreur inattendue s'est produite sur le serveur.\r\n\r\nMessage renvoyé par le serveur : Inconnu (code = 404)."},
      {"code texte", "<erreur><code>douze</code><message>x</message></erreur>", nullptr,
       "Une erreur inattendue s'est produite sur le serveur (code = douze)."},
      {"sans code", "<erreur><message>x</message></erreur>", nullptr,
       "Une erreur inattendue s'est produite sur le serveur (code = )."},
      {"sans message", "<erreur><code>150</code></erreur>", nullptr,
       "Une erreur inattendue s'est produite sur le serveur (code = 150)."},
      {"pas du XML", "pas du xml <", nullptr,
       "Ce service est momentanément indisponible, veuillez réessayer ultérieurement."},
      {"autre racine", "<autre/>", nullptr, nullptr},
  };
  for (const CasReponse& c : cas) {
    // A new recorder for each case keeps its lists free of what earlier answers left.
    const auto exploitant = CreerInterface<TExploitantEssai>();
    // The HTTP sessions are null because the answer is passed in directly and nothing is sent.
    const auto service =
        CreerInterface<TServiceAccesSiteClient>(IPtr<ISessionsClientsHttp>(), IPtr<IExploitantReponseAccesSiteClient>(exploitant.get()));
    service->TraiterReponse(c.Reponse, nullptr);
    EXPECT_EQ(exploitant->Urls, c.Url ? QStringList{QString::fromUtf8(c.Url)} : QStringList()) << c.Nom;
    EXPECT_EQ(exploitant->Messages,
              c.Message ? QStringList{u"Accès à l'espace client impossible|"_s + QString::fromUtf8(c.Message)} : QStringList())
        << c.Nom;
  }
  // A failed exchange: the text, a blank line and the exception's message.
  const auto exploitant = CreerInterface<TExploitantEssai>();
  const auto forum =
      CreerInterface<TServiceDemandeAccesForum>(IPtr<ISessionsClientsHttp>(), IPtr<IExploitantReponseAccesSiteClient>(exploitant.get()));
  const Exception panne(u"Internal Server Error"_s);
  // The second argument carries the failure of the exchange; it was null for the answers above.
  // The forum service has its own box title but shares the unavailable text.
  forum->TraiterReponse({}, &panne);
  EXPECT_EQ(exploitant->Messages, QStringList{u"Accéder au forum de discussion|"_s + indispo + u"\r\n\r\nInternal Server Error"_s});
}

// Against the loopback service: the request as it leaves, the answer as it comes back.
class AccesSiteClientReel : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a machine without the
    // service reports a failure instead of a silent pass.
    if (!FService.Pret()) GTEST_FAIL() << "python3 absent (scripts/dependances.sh l'installe)";
  }
  void TearDown() override {
    // TearDown runs even when an assertion has ended the test early, so the options never keep an
    // address of a service that goes with the fixture.
    PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& o) {
      o.EspaceClientTest = {};
      o.DemandeAccesForum = {};
    });
  }
  // Runs the idle services until the request's outcome has been handled.
  static void Terminer(TServiceAccesSiteClient_Base& AService) {
    // The time limit turns a lost answer into a failed expectation after 60 seconds instead of an
    // endless loop. The steady clock keeps it unaffected by changes to the system time.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (AService.GetActif() && std::chrono::steady_clock::now() < limite) {
      TServicesApplication::Invoquer(dsiIdle);
      std::this_thread::yield();
    }
    EXPECT_FALSE(AService.GetActif());
  }
  // Selects the loopback service's behaviour through the last part of the address: login gives
  // /connexion/login. Call it before the request.
  void Espace(const QString& ACas) {
    PublicationOptionsCommunProduits().Modifier([this, ACas](TypeOptionsCommunProduits& o) {
      o.EspaceClientTest.urlactive = true;
      o.EspaceClientTest.url = FService.Url(u"/connexion/"_s + ACas);
    });
  }
  // GoogleTest builds a new fixture for each test, so each one has its own service object; the
  // tests below count on finding just their own request in it.
  outils_assistance::TServiceAssistanceEssai FService;
  IPtr<ISessionsClientsHttp> FSessions{CreerInterface<TSessionsClientsHttpEssai>()};
};

TEST_F(AccesSiteClientReel, LaDemandeSigneeOuvreLAdresseDeConnexion) {
  Espace(u"login"_s);
  const auto exploitant = CreerInterface<TExploitantEssai>();
  const auto service = CreerInterface<TServiceAccesSiteClient>(FSessions, IPtr<IExploitantReponseAccesSiteClient>(exploitant.get()));
  // The page is empty and the contact is named, so the body must hold the contact elements; this
  // call has no administrator flag, hence no estadmin.
  service->DemanderAccesEspaceClient(u"16335"_s, u"FR"_s, u"ORQ"_s, TypeVersion{2025, 0, 1, 3}, u""_s, true, u"Durand"_s,
                                     u"Léa"_s, u"lea@exemple.fr"_s);
  Terminer(*service);
  // This address comes from the loopback service's login answer; its jeton parameter is unrelated
  // to the token that signs the request.
  EXPECT_EQ(exploitant->Urls, QStringList{u"https://espace.exemple.fr/entree?jeton=42"_s});
  EXPECT_TRUE(exploitant->Messages.isEmpty()) << exploitant->Messages.join(u'\n').toStdString();
  const QList<QJsonObject> requetes = FService.Requetes();
  ASSERT_EQ(requetes.size(), 1);
  EXPECT_EQ(requetes[0][u"chemin"_s].toString(), u"/connexion/login"_s);
  EXPECT_EQ(requetes[0][u"type"_s].toString(), u"application/xml; charset=\"utf-8\""_s);
  const QByteArray corps = requetes[0][u"corps"_s].toString().toUtf8();
  EXPECT_TRUE(corps.contains("<nom>Durand</nom><prenom>Léa</prenom>")) << corps.constData();
  EXPECT_FALSE(corps.contains("estadmin"));
  // The token is computed again from the body as received. It matches only if the bytes signed are
  // the bytes sent, so the document must not be written out a second time between signing and
  // sending.
  EXPECT_EQ(requetes[0][u"jeton"_s].toString().toLatin1(), JetonAccesSiteClient(corps));
}

TEST_F(AccesSiteClientReel, LesRefusDuServiceEtLesPannesFinissentDansUneBoite) {
  const QString indispo = u"Ce service est momentanément indisponible, veuillez réessayer ultérieurement."_s;
  // Each pair is a scenario name and the text of its box. Only panne adds the error of the
  // exchange after a blank line; login-fichier gives the bare unavailable text, as a login address
  // that is refused does.
  const std::pair<QString, QString> cas[] = {
      {u"erreur150"_s, u"Compte inconnu"_s},
      {u"erreur404"_s,
       u"Une erreur inattendue s'est produite sur le serveur.\r\n\r\nMessage renvoyé par le serveur : Compte inconnu (code = 404)."_s},
      {u"panne"_s, indispo + u"\r\n\r\nInternal Server Error"_s},
      {u"login-fichier"_s, indispo},
  };
  for (const auto& [chemin, message] : cas) {
    Espace(chemin);
    const auto exploitant = CreerInterface<TExploitantEssai>();
    const auto service = CreerInterface<TServiceAccesSiteClient>(FSessions, IPtr<IExploitantReponseAccesSiteClient>(exploitant.get()));
    // The page and the contact are empty because only the answer matters here.
    service->DemanderAccesEspaceClient(u"1"_s, u"FR"_s, u"ORQ"_s, TypeVersion{1}, {}, false, {}, {}, {});
    Terminer(*service);
    EXPECT_TRUE(exploitant->Urls.isEmpty()) << chemin.toStdString();
    EXPECT_EQ(exploitant->Messages, QStringList{u"Accès à l'espace client impossible|"_s + message}) << chemin.toStdString();
  }
}

TEST_F(AccesSiteClientReel, LeForumEnvoieLeRoleDAdministrateur) {
  // The forum is pointed at the same login scenario as the customer site, so the same address is
  // expected to open.
  PublicationOptionsCommunProduits().Modifier([this](TypeOptionsCommunProduits& o) {
    o.DemandeAccesForum.urlactive = true;
    o.DemandeAccesForum.url = FService.Url(u"/connexion/login"_s);
  });
  const auto exploitant = CreerInterface<TExploitantEssai>();
  const auto service = CreerInterface<TServiceDemandeAccesForum>(FSessions, IPtr<IExploitantReponseAccesSiteClient>(exploitant.get()));
  service->DemanderAccesForum(u"16335"_s, u"IT"_s, u"ORQ"_s, TypeVersion{2025}, true);
  Terminer(*service);
  EXPECT_EQ(exploitant->Urls, QStringList{u"https://espace.exemple.fr/entree?jeton=42"_s});
  const QList<QJsonObject> requetes = FService.Requetes();
  ASSERT_EQ(requetes.size(), 1);
  const QString corps = requetes[0][u"corps"_s].toString();
  EXPECT_TRUE(corps.contains(u"<estadmin>true</estadmin>"_s)) << corps.toStdString();
  // The option has replaced the address chosen by country, yet the country still travels in the
  // document.
  EXPECT_TRUE(corps.contains(u"<distribution>IT</distribution>"_s));
  EXPECT_FALSE(corps.contains(u"<nom>"_s));
}

}  // namespace essai_acces_site_client
