/*
 * Checks that subscribers are called in order, and that the policy chosen for the manager decides
 * whether an exception stops the call. The manager hands out one invoker per notification type; a
 * test subscribes lambdas to it, invokes it and compares the calls recorded.
 */
#include "Application/InvocateursMultiples.h"
#include "Plateforme/Exceptions.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// These types carry no data: the type itself selects the invoker.
struct TNotifEssai {};
struct TNotifAutre {};

struct CasPolitique {
  TypeGestionExceptionInvocateurs Politique;
  QStringList Appels;
  bool Leve;
};

class InvocateursMultiples : public ::testing::TestWithParam<CasPolitique> {};

TEST_P(InvocateursMultiples, LaPolitiqueDitSiUneExceptionArreteLAppel) {
  TGestionnaireInvocateursMultiples gestionnaire(GetParam().Politique);
  QStringList appels;
  auto& invocateur = gestionnaire.Invocateur<TNotifEssai>();
  invocateur.Abonner([&] { appels << "b"; });
  invocateur.Abonner([&] {
    appels << "c";
    throw Exception(QStringLiteral("refus"));
  });
  invocateur.Abonner([&] { appels << "d"; });
  // Subscribed last but called first, because of the flag. "c" throws in between, so "d" runs only
  // under geiPoursuivre, which also keeps the exception from the caller.
  invocateur.Abonner([&] { appels << "a"; }, true);
  bool leve = false;
  try {
    invocateur.Invoquer();
  } catch (const Exception&) {
    leve = true;
  }
  EXPECT_EQ(appels, GetParam().Appels);
  EXPECT_EQ(leve, GetParam().Leve);
}

INSTANTIATE_TEST_SUITE_P(Cas, InvocateursMultiples,
                         ::testing::Values(CasPolitique{geiAbandonner, {"a", "b", "c"}, true},
                                           CasPolitique{geiPoursuivre, {"a", "b", "c", "d"}, false}));

TEST(InvocateursMultiplesTypes, UnInvocateurParTypeEtDesabonnementParJeton) {
  TGestionnaireInvocateursMultiples gestionnaire(geiAbandonner);
  int appels = 0;
  // The token is the handle for unsubscribing, and works once: a second attempt returns false.
  const int jeton = gestionnaire.Invocateur<TNotifEssai>().Abonner([&] { ++appels; });
  EXPECT_EQ(&gestionnaire.Invocateur<TNotifEssai>(), &gestionnaire.Invocateur<TNotifEssai>());
  EXPECT_EQ(gestionnaire.Invocateur<TNotifAutre>().NombreAbonnes(), 0);
  gestionnaire.Invocateur<TNotifAutre>().Invoquer();
  EXPECT_EQ(appels, 0);
  gestionnaire.Invocateur<TNotifEssai>().Invoquer();
  EXPECT_EQ(appels, 1);
  EXPECT_TRUE(gestionnaire.Invocateur<TNotifEssai>().Desabonner(jeton));
  EXPECT_FALSE(gestionnaire.Invocateur<TNotifEssai>().Desabonner(jeton));
  gestionnaire.Invocateur<TNotifEssai>().Invoquer();
  EXPECT_EQ(appels, 1);
}

}  // namespace
