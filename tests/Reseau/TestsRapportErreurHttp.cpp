#include "Application/RapportErreur.h"
#include "Application/ServicesApplication.h"
#include "Plateforme/DocumentXml.h"
#include "Reseau/Http/EnvoiRequeteHttp.h"
#include "ConfigClientsHttpEssai.h"
#include "ServeurHttpEssai.h"
#include "Texte/Options/OptionsCommunProduits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace {

// Error reports posted to a loopback HTTP server, through the application's HTTP client.
class RapportErreurHttp : public ::testing::Test {
 protected:
  void TearDown() override {
    PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& o) { o.RapportErreurTest = {}; });
  }

  static void Adresse(uint16_t port) {
    PublicationOptionsCommunProduits().Modifier([port](TypeOptionsCommunProduits& o) {
      o.RapportErreurTest.urlactive = true;
      o.RapportErreurTest.url = QStringLiteral("http://127.0.0.1:%1/rapport-erreur.php").arg(port);
    });
  }

  static IPtr<TServiceRapportErreur> Service() {
    TypeInfoCreationSessionClientsHttp info;
    info.UserAgent = QStringLiteral("AdminServeurOrq");
    info.InfoProxy.GenreConfig = GenresConfigProxy::SansProxy;
    return Service(IPtr<IEnvoiRequeteHttp>(CreerInterface<TEnvoiRequeteHttp>(info)));
  }
  static IPtr<TServiceRapportErreur> Service(const IPtr<IEnvoiRequeteHttp>& envoi) {
    return CreerInterface<TServiceRapportErreur>(envoi, QStringLiteral("EDT"), QStringLiteral("ADMINSERVEUR"),
                                                 QStringLiteral("FR"), TypeVersion{2025, 0, 1}, TypePlateforme::win64,
                                                 QStringLiteral("0x00401A2B"));
  }

  static void Envoyer(const IPtr<TServiceRapportErreur>& service) {
    service->Envoyer(EncodeDateTime(2026, 1, 15, 9, 5, 7, 42), "1234", "poste.lycee.fr", "Debian 12",
                     "EAccessViolation", "Violation d'accès", "Page Bases", "Fiche A & B <principale>", "1920x1080",
                     "TAdministrateur", "Exclusif", u',', "<a>'b\"", true, false);
  }

  // Runs the idle services until the request's thread has been handled (at most 60 s).
  static bool FinirEnvoi(const IPtr<TServiceRapportErreur>& service) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (service->GetActif() && std::chrono::steady_clock::now() < limite) {
      TServicesApplication::Invoquer(dsiIdle);
      std::this_thread::yield();
    }
    return !service->GetActif();
  }
};

TEST_F(RapportErreurHttp, LeServeurRecoitLeRapport) {
  TServeurHttpEssai serveur([](const TRequeteRecueEssai&, TReponseEssai& reponse) { reponse.Corps = "merci"; });
  Adresse(serveur.Port());
  const auto service = Service();
  Envoyer(service);
  ASSERT_TRUE(FinirEnvoi(service));
  const QList<TRequeteRecueEssai> requetes = serveur.Requetes();
  ASSERT_EQ(requetes.size(), 1);
  EXPECT_EQ(requetes[0].Methode, "POST");
  EXPECT_EQ(requetes[0].Chemin, "/rapport-erreur.php");
  EXPECT_EQ(requetes[0].Entete("Content-Type"), "application/xml; charset=\"utf-8\"");
  const auto document = TDocumentXml::Charger(requetes[0].Corps);
  const TNoeudXml racine = document->Racine();
  EXPECT_EQ(racine.Nom(), "RapportErreur");
  EXPECT_EQ(racine.PremierElementFils(u"Commentaire").Texte(), " a  b\"");
  EXPECT_EQ(racine.PremierElementFils(u"FichesOuvertes").Texte(), "Fiche A & B <principale>");
  EXPECT_EQ(racine.PremierElementFils(u"IdentificationErreur").PremierElementFils(u"Produit").Attribut(u"Plateforme"),
            "64bit");
}

// Sent through the HTTP client sessions service, a report follows the configuration in force: here its custom
// proxy, which gets the request for the report's address, and its user agent.
TEST_F(RapportErreurHttp, LeRapportSuitLaConfigurationHttpEnVigueur) {
  TServeurHttpEssai proxy([](const TRequeteRecueEssai&, TReponseEssai& reponse) { reponse.Corps = "merci"; });
  PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& o) {
    o.RapportErreurTest.urlactive = true;
    o.RapportErreurTest.url = QStringLiteral("http://rapports.orq.invalid/rapport-erreur.php");
  });
  const auto sessions = CreerInterface<TSessionsClientsHttpEssai>();
  sessions->Config.SetUserAgent(QStringLiteral("EDT_ADMIN/2025.0.1 (64bit; FR)"));
  sessions->Config.SetGenreConfigProxy(gcpConfigTalmeo);
  sessions->Config.SetProxyHttpTalmeo(QStringLiteral("127.0.0.1:%1").arg(proxy.Port()));
  sessions->Config.SetProxyHttpsTalmeo(QStringLiteral("127.0.0.1:%1").arg(proxy.Port()));
  const auto service =
      Service(IPtr<IEnvoiRequeteHttp>(CreerInterface<TEnvoiRequeteHttp>(IPtr<ISessionsClientsHttp>(sessions))));
  Envoyer(service);
  ASSERT_TRUE(FinirEnvoi(service));
  const QList<TRequeteRecueEssai> requetes = proxy.Requetes();
  ASSERT_EQ(requetes.size(), 1);
  EXPECT_EQ(requetes[0].Methode, "POST");
  EXPECT_EQ(requetes[0].Chemin, "http://rapports.orq.invalid/rapport-erreur.php");
  EXPECT_EQ(requetes[0].Entete("User-Agent"), "EDT_ADMIN/2025.0.1 (64bit; FR)");
}

TEST_F(RapportErreurHttp, ServeurEnErreurOuMuetNeBloquePasLeThreadPrincipal) {
  {
    TServeurHttpEssai serveur([](const TRequeteRecueEssai&, TReponseEssai& reponse) {
      reponse.Statut = 500;
      reponse.Texte = "Internal Server Error";
    });
    Adresse(serveur.Port());
    const auto service = Service();
    Envoyer(service);
    EXPECT_TRUE(FinirEnvoi(service));
    EXPECT_EQ(serveur.Requetes().size(), 1);
  }
  std::optional<TServeurHttpEssai> muet(std::in_place, [](const TRequeteRecueEssai&, TReponseEssai& reponse) {
    reponse.SansReponse = true;
  });
  Adresse(muet->Port());
  const auto service = Service();
  const auto debut = std::chrono::steady_clock::now();
  Envoyer(service);
  for (int i = 0; i < 50; ++i) TServicesApplication::Invoquer(dsiIdle);
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(5));
  EXPECT_TRUE(service->GetActif()) << "la requête attend encore sa réponse";
  // The server goes away: the request fails and the service removes itself, quietly.
  muet.reset();
  EXPECT_TRUE(FinirEnvoi(service));
  EXPECT_FALSE(TServicesApplication::Enlever(IPtr<IServiceTalmeo>(service)));
}

}  // namespace
