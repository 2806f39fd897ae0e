// The update mode's collection of the servers' versions, over scripted connections and a fake clock: the trace's
// lines, the best version handed to the update client, the servers that cannot win, and the bounded wait.
#include "support/HorlogeFactice.h"
#include "Application/ImplInformationApplication.h"
#include "Application/ServicesApplication.h"
#include "Communication/CommunicationEssai.h"
#include "ServeurEssai/ServeurOrqEssai.h"
#include "ServeursAdministres/MisesAJour/CollecteVersionsServeurs.h"
#include "ServeursAdministres/MisesAJour/ImplClientSvcMaj.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class TClientVersionsEssai : public TClientSvcMajNonGraphiqueSecondaire {
 public:
  TClientVersionsEssai() : TClientSvcMajNonGraphiqueSecondaire(nullptr) {}
  bool MettreAJourVersion(const TypeVersion& AVersion, bool AConnexionPossible, bool AAutomatique) override {
    Demandes << AVersion;
    EXPECT_TRUE(AConnexionPossible);
    EXPECT_TRUE(AAutomatique);
    if (Erreur) throw Exception(u"service absent"_s);
    return ArretDemande;
  }
  QList<TypeVersion> Demandes;
  bool ArretDemande = false;
  bool Erreur = false;
};

class TConnexionEssai : public TConnexionVersionServeur {
 public:
  explicit TConnexionEssai(int32_t& AOuvertes) : FOuvertes(AOuvertes) { ++FOuvertes; }
  ~TConnexionEssai() override { --FOuvertes; }

 private:
  int32_t& FOuvertes;
};

class CollecteVersionsServeurs : public ::testing::Test {
 protected:
  TCollecteVersionsServeurs& Collecte(const TypeVersion& AConsole = {2024, 1, 2}) {
    FCollecte = std::make_unique<TCollecteVersionsServeurs>(
        AConsole, IPtr<IClientSvcMajSecondaire>(Client.get()), [this](const QString& ALigne) { Trace << ALigne; },
        [this] { ++Terminaisons; }, 60000);
    return *FCollecte;
  }
  static TypeServeurAdministreADistance Serveur(const QString& AAdresse, uint16_t APort) {
    TypeServeurAdministreADistance serveur;
    serveur.AdresseServeur = AAdresse;
    serveur.PortServeur = APort;
    return serveur;
  }
  // Each server's connection starts, and keeps its signal to answer later; "refus" cannot be reached.
  TFabriqueConnexionVersionServeur Fabrique() {
    return [this](const TypeServeurAdministreADistance& AServeur, std::function<void(const TypeVersion&)> ASignaler)
               -> std::unique_ptr<TConnexionVersionServeur> {
      if (AServeur.AdresseServeur == u"refus"_s) return nullptr;
      Signaux << std::move(ASignaler);
      return std::make_unique<TConnexionEssai>(Ouvertes);
    };
  }

  THorlogeFactice Horloge;
  IPtr<TClientVersionsEssai> Client = CreerInterface<TClientVersionsEssai>();
  QStringList Trace;
  int32_t Terminaisons = 0;
  int32_t Ouvertes = 0;
  QList<std::function<void(const TypeVersion&)>> Signaux;
  std::unique_ptr<TCollecteVersionsServeurs> FCollecte;
};

}  // namespace

TEST_F(CollecteVersionsServeurs, LaMeilleureVersionDesServeursEstInstallee) {
  Collecte().Demarrer({Serveur(u"10.0.0.1"_s, 49700), Serveur(u"10.0.0.2"_s, 49701)}, Fabrique());
  EXPECT_EQ(Trace, (QStringList{u"Demarrage connexion sur 10.0.0.1 (port 49700)"_s, u"Lancement de la mise à jour."_s,
                                u"Demarrage connexion sur 10.0.0.2 (port 49701)"_s, u"Lancement de la mise à jour."_s}));
  Trace.clear();
  ASSERT_EQ(Signaux.size(), 2);
  Signaux[0](TypeVersion{2024, 1, 3});
  EXPECT_EQ(Ouvertes, 1) << "an answer frees its connection";
  EXPECT_TRUE(Client->Demandes.isEmpty());
  Signaux[1](TypeVersion{2024, 1, 5});
  EXPECT_EQ(Trace, (QStringList{u"Réception version 2024.1.3"_s, u"Réception version 2024.1.5"_s,
                                u"Meilleure version 2024.1.5"_s}));
  EXPECT_EQ(Client->Demandes, QList<TypeVersion>{(TypeVersion{2024, 1, 5})});
  EXPECT_EQ(Terminaisons, 1) << "no stop was asked: the mode ends itself";
  EXPECT_EQ(Ouvertes, 0);
}

TEST_F(CollecteVersionsServeurs, UneVersionVideOuTropHauteNeGagnePas) {
  // Another major version reaches the collection as an empty version; a high fourth number only for a console
  // that has one.
  Collecte().Demarrer({Serveur(u"a"_s, 1), Serveur(u"b"_s, 2)}, Fabrique());
  Signaux[0](TypeVersion());
  Signaux[1](TypeVersion{2024, 1, 5, 130});
  EXPECT_TRUE(Client->Demandes.isEmpty());
  EXPECT_EQ(Terminaisons, 1);
  EXPECT_EQ(Trace.last(), u"Réception version 2024.1.5.130"_s);

  Terminaisons = 0;
  Signaux.clear();
  Collecte({2024, 1, 2, 129}).Demarrer({Serveur(u"a"_s, 1)}, Fabrique());
  Signaux[0](TypeVersion{2024, 1, 5, 130});
  EXPECT_EQ(Client->Demandes, QList<TypeVersion>{(TypeVersion{2024, 1, 5, 130})});
}

TEST_F(CollecteVersionsServeurs, SansServeurJoignableLeModeSeTermineAussitot) {
  Collecte().Demarrer({}, Fabrique());
  EXPECT_EQ(Terminaisons, 1);
  Collecte().Demarrer({Serveur(u"refus"_s, 1)}, Fabrique());
  EXPECT_EQ(Terminaisons, 2);
  EXPECT_TRUE(Client->Demandes.isEmpty());
}

// A server that never answered kept the mode waiting for ever: after the wait allowed it counts as an empty version.
TEST_F(CollecteVersionsServeurs, UnServeurMuetCompteCommeVersionVideApresLeDelai) {
  auto& collecte = Collecte();
  collecte.Demarrer({Serveur(u"a"_s, 1), Serveur(u"muet"_s, 2)}, Fabrique());
  Signaux[0](TypeVersion{2024, 1, 4});
  Horloge.Avancer(59999);
  collecte.VerifierDelais();
  EXPECT_EQ(collecte.NombreConnexions(), 1);
  EXPECT_EQ(Terminaisons, 0);
  Horloge.Avancer(1);
  collecte.VerifierDelais();
  EXPECT_EQ(collecte.NombreConnexions(), 0);
  EXPECT_EQ(Ouvertes, 0);
  EXPECT_EQ(Client->Demandes, QList<TypeVersion>{(TypeVersion{2024, 1, 4})});
  // A late answer changes nothing.
  Signaux[1](TypeVersion{2024, 1, 9});
  EXPECT_EQ(Client->Demandes.size(), 1);
}

TEST_F(CollecteVersionsServeurs, UneErreurDInstallationEstTraceeEtTermineLeMode) {
  Client->Erreur = true;
  Collecte().Demarrer({Serveur(u"a"_s, 1)}, Fabrique());
  Signaux[0](TypeVersion{2024, 1, 5});
  EXPECT_EQ(Trace.last(), u"Exception service absent"_s);
  EXPECT_EQ(Terminaisons, 1);
  // When the service asked for the stop, the client ended the program itself.
  Client->Erreur = false;
  Client->ArretDemande = true;
  Terminaisons = 0;
  Signaux.clear();
  Collecte().Demarrer({Serveur(u"a"_s, 1)}, Fabrique());
  Signaux[0](TypeVersion{2024, 1, 5});
  EXPECT_EQ(Terminaisons, 0);
}

TEST(DelaiReponseServeurMaj, UnReglageRemplaceLaValeurParDefaut) {
  qunsetenv("ORQ_DELAI_REPONSE_SERVEUR_MAJ");
  EXPECT_EQ(DelaiMaxReponseServeurMajMs(), 60000);
  qputenv("ORQ_DELAI_REPONSE_SERVEUR_MAJ", "1500");
  EXPECT_EQ(DelaiMaxReponseServeurMajMs(), 1500);
  qputenv("ORQ_DELAI_REPONSE_SERVEUR_MAJ", "abc");
  EXPECT_EQ(DelaiMaxReponseServeurMajMs(), 60000);
  qunsetenv("ORQ_DELAI_REPONSE_SERVEUR_MAJ");
}

// The connection the update mode really makes to a test server over TCP: the server's version read from the
// identity it announces (a server application's, without a protected front), and handed to the update client when
// it is of the console's line.
TEST_F(CollecteVersionsServeurs, LaVersionDUnVraiServeurDEssaiEstLueALaConnexion) {
  struct Cas {
    TypeVersion Serveur;
    const char16_t* Reception;
    QList<TypeVersion> Demandes;
  };
  const Cas cas[] = {{{2024, 1, 5}, u"Réception version 2024.1.5", {{2024, 1, 5}}},
                     // Another major version cannot win.
                     {{2025, 0, 9}, u"Réception version ", {}}};
  const IPtr<IInformationApplication> console(CreerInterface<TInformationApplication>(
      u"ORQ"_s, ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2024, 1, 2}, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune));
  // The fake clock stays still here: moved by each timed wait of the connection's threads, it made the channel
  // count as idle for minutes before the server's first frame, and the console closed it as refused.
  Horloge.AvancerPendantLesAttentes(false);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Serveur.EnChaine().toStdString());
    // The wait stops the idle services when it goes: a stop left by the previous case's wait would end every later
    // connection at once ("Arrêt de l'application en cours...").
    ASSERT_FALSE(TServicesApplication::GetArretEnCours(dsiIdle));
    {
      // Forgets the services once the wait below has gone, not before.
      communication_essai::TFinServices finServices;
      const IPtr<IAttente> attente = CreerInterface<TAttenteApplicationConsole>();
      serveur_essai::TEtatServeurOrqEssai etat;
      etat.Version = c.Serveur;
      auto serveur = std::make_unique<serveur_essai::TServeurOrqEssai>(attente, etat);
      Trace.clear();
      Terminaisons = 0;
      Client->Demandes.clear();
      Collecte().Demarrer({Serveur(u"127.0.0.1"_s, serveur->EcouterTcp(0))},
                          FabriqueConnexionsVersionServeurs(attente, console, GAT_ServeurDonnees));
      QElapsedTimer chrono;
      chrono.start();
      // The answers reach the mode through the Qt loop, as in the program.
      communication_essai::AttendreQue(attente, [&] {
        QCoreApplication::processEvents();
        return Terminaisons > 0 || chrono.elapsed() > 20000;
      });
      FCollecte.reset();
      serveur.reset();
    }
    EXPECT_EQ(Terminaisons, 1);
    EXPECT_TRUE(Trace.contains(QString::fromUtf16(c.Reception))) << Trace.join(u'\n').toStdString();
    EXPECT_EQ(Client->Demandes, c.Demandes);
  }
}
