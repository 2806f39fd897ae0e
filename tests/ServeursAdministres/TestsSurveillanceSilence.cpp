// The watch of a server that stops answering, on a clock of its own: silence counts only while calls wait, from
// the later of the wait's start and the server's last bytes; bytes, or the channel's end, end it; the delay is a
// setting; dropping the connection closes the server's channel.

#include "Communication/SurveillanceSilence.h"
#include "Reseau/Echanges/ValeursParDefaut.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A clock that moves only when told, for the watch alone.
class THorlogeSilenceEssai final : public IHorloge {
 public:
  int64_t TickCount() override { return Tick; }
  TDateTime Maintenant() override { return 0; }
  bool Attendre(std::condition_variable&, std::unique_lock<std::mutex>&, uint32_t,
                const std::function<bool()>& pret) override {
    return pret();
  }
  int64_t Tick = 1000000;
};

// A connector without a service that notes the channels it is asked to close.
class TConnecteurSilenceEssai : public TConnecteurServiceCommunication {
  ORQ_CLASSE(TConnecteurSilenceEssai, TConnecteurServiceCommunication)

 public:
  TConnecteurSilenceEssai() : TConnecteurServiceCommunication(nullptr, 17) {}
  void DemanderFermetureCanal(uint64_t ACanal, const QString& ARaison, TypeGraviteErreurCommunication AGravite) override {
    Fermetures << QStringLiteral("%1 %2 %3").arg(ACanal).arg(ARaison).arg(AGravite);
  }
  IPtr<IAbonneCommunication> Evenements() { return GetInvocateurAbonnes()->Diffuseur<IAbonneCommunication>(); }
  QStringList Fermetures;
};

class TAbonneSilenceEssai : public TObjetInterfacable, public IAbonneSurveillanceSilence {
  ORQ_INTERFACES(TAbonneSilenceEssai, TObjetInterfacable, IAbonneSurveillanceSilence)

 public:
  TAbonneSilenceEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SurChangementSilence(bool ASilencieux) override { Changements << ASilencieux; }
  QList<bool> Changements;
};

class SurveillanceSilence : public ::testing::Test {
 protected:
  void SetUp() override {
    Surveillance->Suivre(IPtr<IConnecteurServiceCommunication>(Connecteur));
    Surveillance->GetAbonnes()->AjouterAbonne(Abonne.get());
    Connecteur->Evenements()->TraiterOuvertureCanal(7, QStringLiteral("serveur"));
  }
  void TearDown() override { Surveillance->Suivre(nullptr); }
  void Recevoir() {
    QByteArray octets("abc");
    Connecteur->Evenements()->TraiterReceptionDonnees(7, octets);
  }

  THorlogeSilenceEssai Horloge;
  IPtr<TConnecteurSilenceEssai> Connecteur = CreerInterface<TConnecteurSilenceEssai>();
  IPtr<TSurveillanceSilence> Surveillance = CreerInterface<TSurveillanceSilence>(&Horloge, 20000);
  IPtr<TAbonneSilenceEssai> Abonne = CreerInterface<TAbonneSilenceEssai>();
};

TEST_F(SurveillanceSilence, LeSilenceCompteDuDernierOctetOuDuDebutDeLAttente) {
  struct Cas {
    const char* nom;
    int64_t reception;  // before (negative) or after the wait's start; INT64_MIN: none since the channel opened
    int64_t verification;
    bool silencieux;
  };
  const Cas cas[] = {
      {"sans octet, juste avant le délai", INT64_MIN, 19999, false},
      {"sans octet, au délai", INT64_MIN, 20000, true},
      {"octets d'avant l'attente", -5000, 19999, false},
      {"octets d'avant l'attente, au délai", -5000, 20000, true},
      {"une progression pendant l'attente", 15000, 34999, false},
      {"une progression, puis le délai", 15000, 35000, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Surveillance->FinAttente();
    Recevoir();
    Abonne->Changements.clear();
    const int64_t debut = Horloge.Tick += 100000;
    if (c.reception != INT64_MIN && c.reception < 0) {
      Horloge.Tick = debut + c.reception;
      Recevoir();
      Horloge.Tick = debut;
    }
    Surveillance->DebutAttente();
    if (c.reception != INT64_MIN && c.reception >= 0) {
      Horloge.Tick = debut + c.reception;
      Recevoir();
    }
    Horloge.Tick = debut + c.verification;
    Surveillance->Verifier();
    EXPECT_EQ(Surveillance->Silencieux(), c.silencieux);
    // Compared as a vector: two empty QList<bool>, one with storage and one without, hand a null pointer to memcmp.
    EXPECT_EQ(std::vector<bool>(Abonne->Changements.begin(), Abonne->Changements.end()),
              c.silencieux ? std::vector<bool>{true} : std::vector<bool>{});
  }
}

TEST_F(SurveillanceSilence, SansAppelEnAttenteLeServeurNEstJamaisSilencieux) {
  Horloge.Tick += 3600000;
  Surveillance->Verifier();
  EXPECT_FALSE(Surveillance->Silencieux());
  // A wait that ended before the delay leaves nothing behind.
  Surveillance->DebutAttente();
  Horloge.Tick += 19000;
  Surveillance->FinAttente();
  Horloge.Tick += 60000;
  Surveillance->Verifier();
  EXPECT_FALSE(Surveillance->Silencieux());
  EXPECT_TRUE(Abonne->Changements.isEmpty());
}

TEST_F(SurveillanceSilence, LesOctetsQuiReviennentOuLaFinDuCanalTerminentLeSilence) {
  for (const bool parOctets : {true, false}) {
    SCOPED_TRACE(parOctets);
    Connecteur->Evenements()->TraiterOuvertureCanal(7, QStringLiteral("serveur"));
    Abonne->Changements.clear();
    Surveillance->DebutAttente();
    Horloge.Tick += 20000;
    Surveillance->Verifier();
    Surveillance->Verifier();
    ASSERT_TRUE(Surveillance->Silencieux());
    // The wait ends (interrupted): the server stays silent until it is heard of.
    Surveillance->FinAttente();
    EXPECT_TRUE(Surveillance->Silencieux());
    if (parOctets)
      Recevoir();
    else
      Connecteur->Evenements()->TraiterFermetureCanal(7);
    EXPECT_FALSE(Surveillance->Silencieux());
    EXPECT_EQ(Abonne->Changements, (QList<bool>{true, false}));
  }
}

TEST_F(SurveillanceSilence, AbandonnerLaConnexionFermeLeCanalDuServeur) {
  Surveillance->AbandonnerConnexion(QStringLiteral("abandon"));
  EXPECT_EQ(Connecteur->Fermetures, QStringList{QStringLiteral("7 abandon 1")});
  Connecteur->Evenements()->TraiterFermetureCanal(7);
  Surveillance->AbandonnerConnexion(QStringLiteral("abandon"));
  EXPECT_EQ(Connecteur->Fermetures.size(), 1) << "no channel, nothing to close";
}

TEST(SurveillanceSilenceReglage, LeDelaiEstUnReglageDeVingtSecondesParDefaut) {
  EXPECT_EQ(TReglagesProtocole::DelaiSilenceServeurMs(), 20000);
  EXPECT_EQ(CreerInterface<TSurveillanceSilence>()->DelaiMs(), 20000);
  TReglagesProtocole::DefinirDelaiSilenceServeurMs(5000);
  EXPECT_EQ(CreerInterface<TSurveillanceSilence>()->DelaiMs(), 5000);
  TReglagesProtocole::DefinirDelaiSilenceServeurMs(0);
  EXPECT_EQ(TReglagesProtocole::DelaiSilenceServeurMs(), 20000);
}

}  // namespace
