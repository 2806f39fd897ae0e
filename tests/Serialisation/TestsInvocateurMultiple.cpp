// Multicast invokers: order of delivery, re-entrant notifications on the shared queue, the two exception modes,
// suspension and the manager by type and by GUID.

#include "Serialisation/Services/InvocateurMultiple.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

ORQ_INTERFACE_INVOCABLE(IAbonneEssai, IInterface, "{547C2964-E0A6-42F0-9A83-CB02826BA646}",
                        (void, Noter, (int32_t, Valeur)),
                        (int32_t, Compter))

class TAbonneEssai : public TObjetInterfacable, public IAbonneEssai {
  ORQ_INTERFACES(TAbonneEssai, TObjetInterfacable, IAbonneEssai)

 public:
  // Subscribers live by reference count, which lets a test drop its own reference and see who
  // still holds one. The journal is borrowed and shared between them, so a single list shows the
  // order across subscribers.
  TAbonneEssai(QString nom, QStringList* journal) : TObjetInterfacable(TLiberation::AuDernierRelease), FNom(std::move(nom)), FJournal(journal) {}
  void Noter(int32_t valeur) override {
    // The entry is made before the hook runs, so a subscriber that throws or emits again is still
    // recorded first. B1 appears in the exception tests for this reason.
    FJournal->append(FNom + QString::number(valeur));
    if (SurNoter) SurNoter(valeur);
  }
  int32_t Compter() override { return FJournal->size(); }
  std::function<void(int32_t)> SurNoter;

 private:
  QString FNom;
  QStringList* FJournal;
};


TEST(InvocateurMultiple, AjoutEnTeteEtOrdreDeDiffusion) {
  QStringList journal;
  const auto a = CreerInterface<TAbonneEssai>(u"A"_s, &journal);
  const auto b = CreerInterface<TAbonneEssai>(u"B"_s, &journal);
  const auto c = CreerInterface<TAbonneEssai>(u"C"_s, &journal);
  const auto inv = CreerInvocateurMultiple<IAbonneEssai>(geiAbandonner);
  EXPECT_TRUE(inv->AjouterAbonne(a.get()));
  EXPECT_TRUE(inv->AjouterAbonne(b.get()));
  // Added at the head, c is served before a and b, which keep their order of arrival: C1, A1, B1.
  EXPECT_TRUE(inv->AjouterAbonne(c.get(), true));
  EXPECT_FALSE(inv->AjouterAbonne(b.get(), true));  // already there: nothing changes
  EXPECT_EQ(inv->NombreAbonnes(), 3);
  inv->Diffuseur<IAbonneEssai>()->Noter(1);
  EXPECT_EQ(journal, QStringList({u"C1"_s, u"A1"_s, u"B1"_s}));
  EXPECT_TRUE(inv->RetirerAbonne(c.get()));
  EXPECT_FALSE(inv->RetirerAbonne(c.get()));
  const auto jamais = CreerInterface<TAbonneEssai>(u"X"_s, &journal);
  EXPECT_FALSE(inv->RetirerAbonne(jamais.get()));
  inv->ViderAbonnes();
  EXPECT_EQ(inv->NombreAbonnes(), 0);
}

TEST(InvocateurMultiple, NotificationEmiseEnCoursDeNotificationArriveApres) {
  QStringList journal;
  const auto a = CreerInterface<TAbonneEssai>(u"A"_s, &journal);
  const auto b = CreerInterface<TAbonneEssai>(u"B"_s, &journal);
  const auto inv = CreerInvocateurMultiple<IAbonneEssai>(geiAbandonner);
  inv->AjouterAbonne(a.get());
  inv->AjouterAbonne(b.get());
  const IPtr<IAbonneEssai> diffuseur = inv->Diffuseur<IAbonneEssai>();
  // The test on the value ends the recursion, since a is itself notified of 2 and would otherwise
  // emit again without end.
  a->SurNoter = [&](int32_t v) {
    if (v == 1) diffuseur->Noter(2);
  };
  diffuseur->Noter(1);
  // B1 was already queued when a emitted 2, so it comes before A2. Direct nested calls would have
  // given A1, A2, B2, B1.
  EXPECT_EQ(journal, QStringList({u"A1"_s, u"B1"_s, u"A2"_s, u"B2"_s}));
}

TEST(InvocateurMultiple, FilePartageeEntreDeuxInvocateurs) {
  QStringList journal;
  // Declared ahead of the invokers that receive its address, the queue is destroyed after them.
  TPileInvocationsMultiples pile;
  const auto a = CreerInterface<TAbonneEssai>(u"A"_s, &journal);
  const auto b = CreerInterface<TAbonneEssai>(u"B"_s, &journal);
  const auto premier = CreerInvocateurMultiple<IAbonneEssai>(geiAbandonner, &pile);
  const auto second = CreerInvocateurMultiple<IAbonneEssai>(geiAbandonner, &pile);
  premier->AjouterAbonne(a.get());
  premier->AjouterAbonne(b.get());
  second->AjouterAbonne(b.get());
  a->SurNoter = [&](int32_t v) {
    if (v == 1) second->Diffuseur<IAbonneEssai>()->Noter(2);
  };
  premier->Diffuseur<IAbonneEssai>()->Noter(1);
  // b sees the first notification before the second, although a emitted the second while notified.
  EXPECT_EQ(journal, QStringList({u"A1"_s, u"B1"_s, u"B2"_s}));
}

TEST(InvocateurMultiple, AbonneRetireEnCoursRecoitCeQuiEstDejaEnFile) {
  QStringList journal;
  const auto a = CreerInterface<TAbonneEssai>(u"A"_s, &journal);
  auto b = CreerInterface<TAbonneEssai>(u"B"_s, &journal);
  const auto inv = CreerInvocateurMultiple<IAbonneEssai>(geiAbandonner);
  inv->AjouterAbonne(a.get());
  inv->AjouterAbonne(b.get());
  // When 1 is sent, the calls for a and b are both queued before a runs, so B1 is still delivered,
  // and the queue keeps b alive until then. When 2 is sent, b is no longer subscribed.
  a->SurNoter = [&](int32_t) {
    inv->RetirerAbonne(b.get());
    b = nullptr;  // only the queued invocation holds b now
  };
  inv->Diffuseur<IAbonneEssai>()->Noter(1);
  inv->Diffuseur<IAbonneEssai>()->Noter(2);
  EXPECT_EQ(journal, QStringList({u"A1"_s, u"B1"_s, u"A2"_s}));
}

TEST(InvocateurMultiple, LEchecDUneNotificationInterrompueRevientASonEmetteur) {
  QStringList journal;
  TPileInvocationsMultiples pile;
  const auto a = CreerInterface<TAbonneEssai>(u"A"_s, &journal);
  const auto b = CreerInterface<TAbonneEssai>(u"B"_s, &journal);
  const auto c = CreerInterface<TAbonneEssai>(u"C"_s, &journal);
  const auto premier = CreerInvocateurMultiple<IAbonneEssai>(geiAbandonner, &pile);
  const auto second = CreerInvocateurMultiple<IAbonneEssai>(geiAbandonner, &pile);
  premier->AjouterAbonne(a.get());
  premier->AjouterAbonne(b.get());
  second->AjouterAbonne(c.get());
  bool echecDansLImbrique = false;
  // The nested call first runs what is pending, so B1 fails inside it, and then C2. The catch
  // would see that failure if it were charged to the wrong emitter; it must surface from Noter(1)
  // instead.
  a->SurNoter = [&](int32_t) {
    try {
      second->Diffuseur<IAbonneEssai>()->Noter(2);
    } catch (const Exception&) {
      echecDansLImbrique = true;
    }
  };
  b->SurNoter = [](int32_t) { throw Exception(u"B a échoué"_s); };
  // b's call, left over when a notified, runs within that notification yet fails the first one.
  EXPECT_THROW(premier->Diffuseur<IAbonneEssai>()->Noter(1), Exception);
  EXPECT_FALSE(echecDansLImbrique);
  EXPECT_EQ(journal, QStringList({u"A1"_s, u"B1"_s, u"C2"_s}));
  // A failure must not leave calls behind, because the next notification on this shared queue
  // would run them.
  EXPECT_TRUE(pile.EstVide());
}

struct CasException {
  TypeGestionExceptionInvocationMultiple Gestion;
  QStringList Attendu;
  bool Leve;
};

class InvocateurMultipleExceptions : public ::testing::TestWithParam<CasException> {};

TEST_P(InvocateurMultipleExceptions, AbonneEnEchec) {
  const CasException cas = GetParam();
  QStringList journal;
  const auto a = CreerInterface<TAbonneEssai>(u"A"_s, &journal);
  const auto b = CreerInterface<TAbonneEssai>(u"B"_s, &journal);
  const auto c = CreerInterface<TAbonneEssai>(u"C"_s, &journal);
  b->SurNoter = [](int32_t) { throw Exception(u"B a échoué"_s); };
  const auto inv = CreerInvocateurMultiple<IAbonneEssai>(cas.Gestion);
  for (const auto& x : {a, b, c}) inv->AjouterAbonne(x.get());
  // It stays empty when nothing is raised, so one comparison at the end covers both modes.
  QString leve;
  try {
    inv->Diffuseur<IAbonneEssai>()->Noter(1);
  } catch (const Exception& e) {
    leve = e.Message();
  }
  EXPECT_EQ(journal, cas.Attendu);
  EXPECT_EQ(leve, cas.Leve ? u"B a échoué"_s : QString());
}

// With geiAbandonner the failure of b reaches the emitter and c is not notified. With
// geiPoursuivre c still gets its call and the emitter sees no exception.
INSTANTIATE_TEST_SUITE_P(Modes, InvocateurMultipleExceptions,
                         ::testing::Values(CasException{geiAbandonner, {u"A1"_s, u"B1"_s}, true},
                                           CasException{geiPoursuivre, {u"A1"_s, u"B1"_s, u"C1"_s}, false}));

using TEvenementEssai = TPtrMethode<void(int32_t)>;

TEST(InvocateurMultiple, SuspensionImbriqueeSansRejeu) {
  std::vector<int32_t> recus;
  auto surEvenement = [&](int32_t v) { recus.push_back(v); };
  const auto inv = CreerInvocateurMultiple<TEvenementEssai>(geiAbandonner);
  EXPECT_TRUE(inv->AjouterAbonne(TEvenementEssai::De(surEvenement)));
  // Two pointers made from the same lambda compare equal, so the second one counts as a duplicate
  // and is refused.
  EXPECT_FALSE(inv->AjouterAbonne(TEvenementEssai::De(surEvenement)));
  const TEvenementEssai diffuseur = inv->Diffuseur();
  inv->Suspendre();
  // Suspensions are counted: two calls need two Reprendre. The value 2, sent after the first of
  // them, is therefore still dropped, and 3 is the first to arrive.
  inv->Suspendre();
  diffuseur(1);
  inv->Reprendre();
  diffuseur(2);
  inv->Reprendre();
  diffuseur(3);
  EXPECT_EQ(recus, std::vector<int32_t>({3}));
}

// The same for an interface's invoker: what is called while suspended is dropped, not replayed.
TEST(InvocateurMultiple, SuspensionDUnInvocateurDInterface) {
  QStringList journal;
  const auto a = CreerInterface<TAbonneEssai>(u"A"_s, &journal);
  const auto inv = CreerInvocateurMultiple<IAbonneEssai>(geiAbandonner);
  inv->AjouterAbonne(a.get());
  // The broadcaster is obtained before the suspension and still obeys it, so the state is checked
  // at each call and not when the broadcaster is handed out.
  const IPtr<IAbonneEssai> diffuseur = inv->Diffuseur<IAbonneEssai>();
  inv->Suspendre();
  inv->Suspendre();
  diffuseur->Noter(1);
  inv->Reprendre();
  diffuseur->Noter(2);
  inv->Reprendre();
  diffuseur->Noter(3);
  EXPECT_EQ(journal, QStringList{u"A3"_s});
}

TEST(InvocateurMultiple, EvenementEnTeteEtExceptions) {
  std::vector<int32_t> recus;
  auto premier = [&](int32_t v) { recus.push_back(v); };
  auto enEchec = [&](int32_t) { throw Exception(u"échec"_s); };
  auto dernier = [&](int32_t v) { recus.push_back(v * 10); };
  auto surRien = [](int32_t) {};
  // The head insertion gives the order premier, enEchec, dernier. Sending 2 records 2, then fails:
  // abandoning leaves {2}, while continuing lets dernier add 2 * 10, for {2, 20}.
  for (const auto gestion : {geiAbandonner, geiPoursuivre}) {
    recus.clear();
    const auto inv = CreerInvocateurMultiple<TEvenementEssai>(gestion);
    inv->AjouterAbonne(TEvenementEssai::De(enEchec));
    inv->AjouterAbonne(TEvenementEssai::De(dernier));
    inv->AjouterAbonne(TEvenementEssai::De(premier), true);
    if (gestion == geiAbandonner) {
      EXPECT_THROW(inv->Diffuseur()(2), Exception);
      EXPECT_EQ(recus, std::vector<int32_t>({2}));
    } else {
      EXPECT_NO_THROW(inv->Diffuseur()(2));
      EXPECT_EQ(recus, std::vector<int32_t>({2, 20}));
    }
    // A method that was not subscribed is reported as not removed, without an exception.
    EXPECT_FALSE(inv->RetirerAbonne(TEvenementEssai::De(surRien)));
  }
}

TEST(GestionnaireInvocateursMultiples, UnInvocateurParTypeEtParGuid) {
  TGestionnaireInvocateursMultiples gestionnaire(geiAbandonner);
  const auto i1 = gestionnaire.Invocateur<IAbonneEssai>();
  ASSERT_TRUE(i1);
  EXPECT_EQ(i1, gestionnaire.Invocateur<IAbonneEssai>());
  // Looking up by description must find the invoker already created by type, otherwise subscribers
  // to one interface would be split between two lists.
  EXPECT_EQ(i1, gestionnaire.InvocateurDescription(DescriptionLocale<IAbonneEssai>().get()));
  const auto e1 = gestionnaire.Invocateur<TEvenementEssai>();
  ASSERT_TRUE(e1);
  EXPECT_EQ(e1.get(), gestionnaire.Invocateur<TEvenementEssai>().get());
  // A type that is neither an invocable interface nor a method pointer gives a null invoker rather
  // than an exception, so callers have to test the result.
  EXPECT_FALSE(gestionnaire.Invocateur<int32_t>());
  EXPECT_FALSE(gestionnaire.Invocateur<QString>());
}

TEST(InvocateurMultiple, DiffuseurGardeLInvocateurEnVie) {
  QStringList journal;
  const auto a = CreerInterface<TAbonneEssai>(u"A"_s, &journal);
  // The broadcaster is declared outside the block so that it outlives inv. From then on it alone
  // keeps the invoker and its list of subscribers alive, and the call still reaches a.
  IPtr<IAbonneEssai> diffuseur;
  {
    const auto inv = CreerInvocateurMultiple<IAbonneEssai>(geiPoursuivre);
    inv->AjouterAbonne(a.get());
    diffuseur = inv->Diffuseur<IAbonneEssai>();
  }
  diffuseur->Noter(5);
  EXPECT_EQ(journal, QStringList({u"A5"_s}));
}

}  // namespace
