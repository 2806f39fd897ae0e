#include "Application/ServicesApplication.h"
#include "Reseau/Http/ServiceTalmeoRequeteHttpThreadSecondaire.h"
#include "ConfigClientsHttpEssai.h"
#include "ServeurHttpEssai.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Keeps the outcome it is given.
class TServiceRequeteEssai : public TServiceRequeteHttpThreadSecondaire {
 public:
  QByteArray Reponse;
  QString TypeMime;
  QList<TypeEnteteReponse> Entetes;
  std::unique_ptr<Exception> Erreur;
  int Appels = 0;

 protected:
  void TraiterResultatRequeteHttp(const QByteArray& reponse, const QString& typeMime,
                                  const QList<TypeEnteteReponse>& entetes,
                                  std::unique_ptr<Exception> exception) override {
    ++Appels;
    Reponse = reponse;
    TypeMime = typeMime;
    Entetes = entetes;
    Erreur = std::move(exception);
  }
};

struct CasRequete {
  const char* Nom;
  int Statut;
  QByteArray Texte;
  QByteArray Corps;
  const char* Erreur;  // the message of the outcome's exception, nullptr when there is none
};

class RequeteHttpThreadSecondaire : public ::testing::Test {
 protected:
  // Starts the request and runs the idle services until its outcome has been handled (at most 60 s).
  static IPtr<TServiceRequeteEssai> Executer(const QString& url, const QString& entetes = {},
                                             const QStringList& souhaites = {}) {
    const auto service = CreerInterface<TServiceRequeteEssai>();
    service->Demarrer(CreerUnique<TThreadRequeteHttp>(Sessions(), url, QStringLiteral("POST"), entetes,
                                                      QByteArray("corps"), souhaites, 0, 10000, 10000, 10000));
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (service->GetActif() && std::chrono::steady_clock::now() < limite) {
      TServicesApplication::Invoquer(dsiIdle);
      std::this_thread::yield();
    }
    EXPECT_FALSE(service->GetActif());
    return service;
  }
  static IPtr<ISessionsClientsHttp> Sessions() {
    return IPtr<ISessionsClientsHttp>(CreerInterface<TSessionsClientsHttpEssai>());
  }
};

TEST_F(RequeteHttpThreadSecondaire, UnStatutHors2xxDevientUneErreurPorteuseDuTexte) {
  const CasRequete cas[] = {
      {"200", 200, "OK", "bonjour", nullptr},
      {"204", 204, "No Content", "", nullptr},
      {"301 non suivi", 301, "Moved Permanently", "ailleurs", "Moved Permanently"},
      {"404", 404, "Not Found", "absent", "Not Found"},
      {"500", 500, "Internal Server Error", "", "Internal Server Error"},
  };
  for (const CasRequete& c : cas) {
    TServeurHttpEssai serveur([&c](const TRequeteRecueEssai&, TReponseEssai& reponse) {
      reponse.Statut = c.Statut;
      reponse.Texte = c.Texte;
      reponse.Corps = c.Corps;
    });
    const auto service = Executer(QStringLiteral("http://127.0.0.1:%1/page").arg(serveur.Port()));
    EXPECT_EQ(service->Appels, 1) << c.Nom;
    EXPECT_EQ(service->Reponse, c.Corps) << c.Nom << " : le corps est donné même en erreur";
    if (c.Erreur) {
      ASSERT_TRUE(service->Erreur) << c.Nom;
      EXPECT_EQ(service->Erreur->Message(), QString::fromUtf8(c.Erreur)) << c.Nom;
    } else {
      EXPECT_FALSE(service->Erreur) << c.Nom << " : " << (service->Erreur ? service->Erreur->Message().toStdString() : "");
    }
  }
}

TEST_F(RequeteHttpThreadSecondaire, EnvoieCorpsEtEntetesEtRendLesEntetesSouhaites) {
  TServeurHttpEssai serveur([](const TRequeteRecueEssai&, TReponseEssai& reponse) {
    reponse.AjouterEntete("Content-Type", "text/plain; charset=utf-8");
    reponse.AjouterEntete("X-Jeton", "abc");
    reponse.Corps = "ok";
  });
  const auto service =
      Executer(QStringLiteral("http://eleve:secret@127.0.0.1:%1/envoi?x=1").arg(serveur.Port()),
               QStringLiteral("X-Premier: 1"), {QStringLiteral("X-Jeton"), QStringLiteral("X-Absent")});
  ASSERT_FALSE(service->Erreur) << service->Erreur->Message().toStdString();
  EXPECT_EQ(service->TypeMime, "text/plain; charset=utf-8");
  ASSERT_EQ(service->Entetes.size(), 2);
  EXPECT_EQ(service->Entetes[0].Nom, "X-Jeton");
  EXPECT_EQ(service->Entetes[0].Valeur, "abc");
  EXPECT_EQ(service->Entetes[1].Valeur, "");
  const QList<TRequeteRecueEssai> requetes = serveur.Requetes();
  ASSERT_EQ(requetes.size(), 1);
  EXPECT_EQ(requetes[0].Methode, "POST");
  EXPECT_EQ(requetes[0].Chemin, "/envoi?x=1");
  EXPECT_EQ(requetes[0].Corps, "corps");
  EXPECT_EQ(requetes[0].Entete("X-Premier"), "1");
  EXPECT_EQ(requetes[0].Entete("Authorization"), "Basic " + QByteArray("eleve:secret").toBase64());
}

TEST_F(RequeteHttpThreadSecondaire, UnEchangeEnEchecArriveTelQuel) {
  uint16_t port;
  { TServeurHttpEssai ferme([](const TRequeteRecueEssai&, TReponseEssai&) {}); port = ferme.Port(); }
  const auto service = Executer(QStringLiteral("http://127.0.0.1:%1/").arg(port));
  ASSERT_TRUE(service->Erreur);
  EXPECT_TRUE(service->Erreur->Message().startsWith(QStringLiteral("Échec de la requête http")))
      << service->Erreur->Message().toStdString();
  EXPECT_TRUE(service->Reponse.isEmpty());
}

}  // namespace
