/*
 * Checks that the table of connected stations keeps one record per pair of IP address and machine,
 * and that each index lists record numbers in the expected order. Poste builds a record, Ajouter
 * stores it and returns its number, and GetNumeros is compared with an order worked out by hand.
 * Numbers follow insertion, so reordering the Ajouter calls changes the expected lists.
 */
#include "Reseau/Echanges/XiIPPosteConnecte.h"

#include "Reseau/Sockets/AdresseIp.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TypeIPPosteConnecte Poste(const char* ip, const QString& machine, bool blackListe = false, uint32_t suspensions = 0,
                          int64_t tick = 0) {
  TypeIPPosteConnecte p;
  p.IP = ChaineVersAdresseIp(QString::fromLatin1(ip));
  p.IdentifiantMachine = machine;
  p.EnBlackListe = blackListe;
  p.NombreSuspension = suspensions;
  p.TickcountDernierEvenement = tick;
  return p;
}

}  // namespace

TEST(XiIPPosteConnecte, UnArticleParAdresseEtMachine) {
  TXiIPPosteConnecte table;
  EXPECT_EQ(table.Ajouter(Poste("10.0.0.2", u"B"_s)), 1u);
  EXPECT_EQ(table.Ajouter(Poste("10.0.0.2", u"B"_s)), 0u);
  EXPECT_EQ(table.DernierResultat(), cXiAjoutRefuse);
  EXPECT_EQ(table.HookRefus(), table.IndexAdresse());
  // The refused duplicate used up no number: this record gets 2, not 3.
  EXPECT_EQ(table.Ajouter(Poste("10.0.0.2", u"A"_s)), 2u);
  EXPECT_EQ(table.Ajouter(Poste("10.0.0.1", u"Z"_s)), 3u);
  // Shorter addresses first, then byte by byte.
  EXPECT_EQ(table.Ajouter(Poste("::1", u"A"_s)), 4u);
  EXPECT_EQ(table.GetIndex(TXiIPPosteConnecte::cParAdresse)->GetNumeros(), (std::vector<uint32_t>{3, 2, 1, 4}));
}

TEST(XiIPPosteConnecte, OrdresDeLaListe) {
  TXiIPPosteConnecte table;
  table.Ajouter(Poste("10.0.0.3", u"A"_s, true, 2, 300));
  table.Ajouter(Poste("10.0.0.1", u"A"_s, false, 5, 100));
  // The negative tick must sort before 100, which an unsigned comparison would get wrong.
  table.Ajouter(Poste("10.0.0.2", u"A"_s, true, 0, -7));
  // Ties with record 2 on address and tick, so machine A comes before B; ties with record 1 on 2
  // suspensions, where the lower address puts 4 first.
  table.Ajouter(Poste("10.0.0.1", u"B"_s, false, 2, 100));
  const struct {
    int32_t Genre;
    std::vector<uint32_t> Ordre;
  } cas[] = {
      {TXiIPPosteConnecte::cParDernierEvenement, {3, 2, 4, 1}},
      {TXiIPPosteConnecte::cParAdresse, {2, 4, 3, 1}},
      {TXiIPPosteConnecte::cParBlackListe, {2, 4, 3, 1}},
      {TXiIPPosteConnecte::cParSuspensions, {3, 4, 1, 2}},
  };
  for (const auto& c : cas) {
    TIndexComparaison_* index = table.GetIndex(c.Genre);
    ASSERT_NE(index, nullptr) << c.Genre;
    EXPECT_EQ(index->GetNumeros(), c.Ordre) << c.Genre;
  }
  EXPECT_EQ(table.GetIndex(0), nullptr);
  EXPECT_EQ(table.GetIndex(5), nullptr);
  // At level 1 only the first key field counts.
  const TypeIPPosteConnecte cle = Poste("10.0.0.9", u"?"_s, false, 2, 100);
  // Records 1 and 4 have 2 suspensions; the key's address matches neither.
  EXPECT_EQ(table.GetIndex(TXiIPPosteConnecte::cParSuspensions)->NbEgaux(&cle, 1), 2);
  EXPECT_EQ(table.GetIndex(TXiIPPosteConnecte::cParBlackListe)->NbEgaux(&cle, 1), 2);
}
