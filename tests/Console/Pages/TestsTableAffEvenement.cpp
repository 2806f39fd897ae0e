/*
 * Drives the event table over a fake journal source and checks the rows it ends up showing. A test
 * fills the source with XML pages, page 0 being the newest, builds the table, loads or refreshes
 * it, then reads the displayed rows back as texts. After a change of sort column, direction,
 * grouping or categories, Recalculer has to run before the rows are read. The later tests compare
 * two routes to one result: displayed order against the row comparer, one-pass tree against
 * general walk, pages read as bytes against pages read as trees.
 */
#include "Console/Pages/TableAffEvenement.h"
#include "SourceJournalEssai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>

using namespace journal_essai;
using namespace Qt::StringLiterals;

namespace {

// The messages of the rows shown, in display order; a group row shows as "[name]".
QStringList LignesAffichees(TTableAffEvenement& ATable) {
  // Displayed lines count from 1. NumeroArticleLigne turns a line into a row number, and Article
  // reads the row by that number, which does not depend on the sort.
  QStringList lignes;
  for (int32_t i = 1; i <= ATable.NombreLignesAffichees(); ++i) {
    const TypeAffEvenement ligne = ATable.Article(ATable.NumeroArticleLigne(i));
    lignes << (ligne.FEstUnCumul ? u"["_s + ligne.Categorie + u"]"_s : ligne.Msg);
  }
  return lignes;
}

// Keeps the source within reach after the table is built, so that a test can replace its pages,
// make it fail or look at the pages asked for. Source is declared first and therefore outlives
// Table.
struct TJournalEssai {
  IPtr<TSourceJournalEssai> Source = CreerInterface<TSourceJournalEssai>();
  std::unique_ptr<TTableAffEvenement> Table;

  TTableAffEvenement& Creer(const QStringList& ACategories = {}) {
    // A second call destroys the former table, and with it the target of any reference returned
    // earlier.
    Table = CreerUnique<TTableAffEvenement>(Source, ACategories, QStringList(), nullptr);
    return *Table;
  }
  // Pages of one event a day: page p holds the days 20 - 2p - 1 and 20 - 2p of March 2024.
  void PagesDeDeuxJours(int ANombre) {
    // Pages go from newest to oldest, but the events inside a page from oldest to newest: page 0
    // holds j19 then j20, page 1 j17 then j18. The last page alone answers "false". Ten pages are
    // the limit, page 9 holding days 1 and 2.
    for (int p = 0; p < ANombre; ++p)
      Source->Pages << TextePage({{DateEssai(2024, 3, 19 - 2 * p), u"0"_s, {u"HIST"_s}, u"j%1"_s.arg(19 - 2 * p)},
                                  {DateEssai(2024, 3, 20 - 2 * p), u"0"_s, {u"HIST"_s}, u"j%1"_s.arg(20 - 2 * p)}},
                                 p + 1 < ANombre ? u"true"_s : u"false"_s);
  }
};

TEST(TableAffEvenement, SeulLeTexteTrueAnnonceUnePagePlusAncienne) {
  // The comparison is exact: another case, a 1 or a missing text all mean that no older page
  // follows.
  const std::pair<QString, bool> cas[] = {{u"true"_s, true}, {u"True"_s, false}, {u"1"_s, false},
                                          {u"false"_s, false}, {QString(), false}};
  for (const auto& [suivant, encore] : cas) {
    SCOPED_TRACE(suivant.toStdString());
    TJournalEssai journal;
    journal.Source->Pages << TextePage({{DateEssai(2024, 3, 1), u"0"_s, {u"HIST"_s}, u"a"_s}}, suivant);
    // The return value tells whether an older page exists, not whether this one was read: page 0
    // counts as read in all five cases.
    EXPECT_EQ(journal.Creer().ChargerPage(0), encore);
    EXPECT_EQ(journal.Table->DernierePage(), 0);
  }
}

TEST(TableAffEvenement, LectureDUnEvenement) {
  TJournalEssai journal;
  // The page lists its events from 8 to 12 o'clock and the table shows the newest first, so the
  // expected rows run the other way round.
  journal.Source->Pages << TextePage(
      {{DateEssai(2024, 3, 1, 8), u"0"_s, {u"HIST"_s}, u"info"_s},
       {DateEssai(2024, 3, 1, 9), u"1"_s, {u"HIST"_s, u"RlBC"_s}, u"deux\r\nlignes"_s},
       {DateEssai(2024, 3, 1, 10), u"2"_s, {u"MACODE"_s}, u"erreur"_s},
       {DateEssai(2024, 3, 1, 11), u"3"_s, {u"SECURITE"_s}, u"trois"_s},
       {DateEssai(2024, 3, 1, 12), QString(), {u"HIST"_s}, u"sans statut"_s}},
      QString());
  TTableAffEvenement& table = journal.Creer();
  table.AfficherLesPremiersEvenements();
  struct TAttendu {
    QString Msg;
    TypeNiveauEvenement Niveau;
    QString Categorie;
  };
  // Status 0, 1 and 2 give information, warning and error; 3 or no status gives no level. A known
  // category code becomes its label, while MACODE, which has none, is kept as it is. The event
  // carrying both HIST and RlBC takes the label of the second, and the line break in its message
  // becomes one space.
  const QList<TAttendu> attendus{{u"sans statut"_s, neAucun, u"Historique"_s},
                                 {u"trois"_s, neAucun, u"Sécurité"_s},
                                 {u"erreur"_s, neErreur, u"MACODE"_s},
                                 {u"deux lignes"_s, neAvertissement, u"Remplacement base courante"_s},
                                 {u"info"_s, neInformation, u"Historique"_s}};
  ASSERT_EQ(table.NombreLignesAffichees(), attendus.size());
  for (int i = 0; i < attendus.size(); ++i) {
    const TypeAffEvenement ligne = table.Article(table.NumeroArticleLigne(i + 1));
    EXPECT_EQ(ligne.Msg, attendus[i].Msg);
    EXPECT_EQ(ligne.Niveau, attendus[i].Niveau);
    EXPECT_EQ(ligne.Categorie, attendus[i].Categorie);
  }
  const TypeAffEvenement premier = table.Article(table.NumeroArticleLigne(5));
  EXPECT_EQ(premier.TexteDate, DateEssai(2024, 3, 1, 8));
  EXPECT_EQ(premier.Date, EncodeDateTime(2024, 3, 1, 8, 0, 0, 0));
  EXPECT_EQ(premier.Position, 0);
  // Sorted by label and without repeats, although HIST occurs three times and was met in another
  // order.
  EXPECT_EQ(table.CategoriesRencontrees(),
            (QStringList{u"Historique"_s, u"MACODE"_s, u"Remplacement base courante"_s, u"Sécurité"_s}));
  EXPECT_EQ(table.NombreEvenementsAffiches(), 5);
}

TEST(TableAffEvenement, UneDateAvecDecalageSeLitEnHeureLocale) {
  TDateTime date = 0;
  ASSERT_TRUE(LireDateEvenement(u"2024-03-01T08:30:00.250Z"_s, date));
  // The tolerance is in days: 1e-9 day is about 0.09 ms, enough for floating-point rounding but
  // too little to hide a wrong millisecond.
  EXPECT_NEAR(date, DateTimeUTCEnLocale(EncodeDateTime(2024, 3, 1, 8, 30, 0, 250)), 1e-9);
  // An offset of +01:00 is taken away to reach UTC: 08:30 becomes 07:30, which is then converted
  // to local time.
  ASSERT_TRUE(LireDateEvenement(u"2024-03-01T08:30:00+01:00"_s, date));
  EXPECT_NEAR(date, DateTimeUTCEnLocale(EncodeDateTime(2024, 3, 1, 7, 30, 0, 0)), 1e-9);
  // A negative offset is added, 08:30 plus 2:30 making 11:00, and the fraction .1234 is cut to 123
  // ms.
  ASSERT_TRUE(LireDateEvenement(u"2024-03-01T08:30:00.1234-02:30"_s, date));
  EXPECT_NEAR(date, DateTimeUTCEnLocale(EncodeDateTime(2024, 3, 1, 11, 0, 0, 123)), 1e-9);
  // Without a zone the time is already local and is not converted; spaces around the text are
  // ignored.
  ASSERT_TRUE(LireDateEvenement(u" 2024-03-01T08:30:00 "_s, date));
  EXPECT_EQ(date, EncodeDateTime(2024, 3, 1, 8, 30, 0, 0));
  // One flaw each: empty, no date at all, fields out of range, an offset hour of one digit, a dot
  // without digits, text after the Z, a space in place of the T, an offset too large, and
  // full-width digits, which are digits to Unicode but not to this format.
  for (const QString& mauvaise : {u""_s, u"hier"_s, u"2024-13-45T99:00:00"_s, u"2024-03-01T08:30:00+1:00"_s,
                                  u"2024-03-01T08:30:00.Z"_s, u"2024-03-01T08:30:00Zx"_s, u"2024-03-01 08:30:00"_s,
                                  u"2024-03-01T08:30:00+15:00"_s, u"２０２４-03-01T08:30:00"_s})
    EXPECT_FALSE(LireDateEvenement(mauvaise, date)) << mauvaise.toStdString();
}

TEST(TableAffEvenement, PremierAffichageEtRafraichissement) {
  TJournalEssai journal;
  journal.PagesDeDeuxJours(4);
  TTableAffEvenement& table = journal.Creer();
  table.AfficherLesPremiersEvenements();
  // The first display reads two of the four pages, days 17 to 20, and the period shown starts at
  // the oldest day read.
  EXPECT_EQ(journal.Source->PagesDemandees, (QList<int32_t>{0, 1}));
  EXPECT_EQ(LignesAffichees(table), (QStringList{u"j20"_s, u"j19"_s, u"j18"_s, u"j17"_s}));
  EXPECT_EQ(table.DebutAffiche(), EncodeDate(2024, 3, 17));
  EXPECT_FALSE(table.ToutEstCharge());

  // Nothing new: page 0 only, nothing added, the period kept.
  journal.Source->PagesDemandees.clear();
  table.Raffraichir();
  EXPECT_EQ(journal.Source->PagesDemandees, QList<int32_t>{0});
  // Page 0 comes back with j19 and j20, both known already, so the count stays at 4.
  EXPECT_EQ(table.NombreEvenementsAffiches(), 4);
  // Reading page 0 again must not bring the last page back from 1 to 0, or the next request for
  // older events would read page 1 a second time.
  EXPECT_EQ(table.DernierePage(), 1);
  EXPECT_FALSE(table.ToutEstCharge());

  // Two new events at the end of page 0: added once, up to the first known one.
  journal.Source->Pages[0] = TextePage({{DateEssai(2024, 3, 19), u"0"_s, {u"HIST"_s}, u"j19"_s},
                                        {DateEssai(2024, 3, 20), u"0"_s, {u"HIST"_s}, u"j20"_s},
                                        {DateEssai(2024, 3, 20, 11), u"2"_s, {u"HIST"_s}, u"n1"_s},
                                        {DateEssai(2024, 3, 20, 12), u"0"_s, {u"HIST"_s}, u"n2"_s}},
                                       u"true"_s);
  journal.Source->PagesDemandees.clear();
  // Page 0 still announces an older page, yet page 1 is not asked for: meeting the known j20 is
  // enough to end the refresh.
  table.Raffraichir();
  EXPECT_EQ(journal.Source->PagesDemandees, QList<int32_t>{0});
  EXPECT_EQ(LignesAffichees(table), (QStringList{u"n2"_s, u"n1"_s, u"j20"_s, u"j19"_s, u"j18"_s, u"j17"_s}));
}

// A refresh's new events show when the period shown reaches the last day, and stay hidden when it was ended
// earlier; one of a category not met before shows too (its group row is new).
TEST(TableAffEvenement, LesNouveauxEvenementsDUnRafraichissementSuiventLaPeriode) {
  for (const bool finAvant : {false, true}) {
    SCOPED_TRACE(finAvant);
    TJournalEssai journal;
    journal.PagesDeDeuxJours(1);
    TTableAffEvenement& table = journal.Creer();
    table.AfficherLesPremiersEvenements();
    // Ends the period on the 19th, one day before the newest event, so j20 is hidden as well as
    // whatever a refresh brings later.
    if (finAvant) table.AfficherLesEvements(table.DebutAffiche(), EncodeDate(2024, 3, 19));
    journal.Source->Pages[0] = TextePage({{DateEssai(2024, 3, 19), u"0"_s, {u"HIST"_s}, u"j19"_s},
                                          {DateEssai(2024, 3, 20), u"0"_s, {u"HIST"_s}, u"j20"_s},
                                          {DateEssai(2024, 3, 21, 8), u"0"_s, {u"HIST"_s}, u"n1"_s},
                                          {DateEssai(2024, 3, 21, 9), u"0"_s, {u"HIST"_s}, u"n2"_s}},
                                         u"false"_s);
    // When the period reached the last day, its end moves along with the new events, here from the
    // 20th to the 21st.
    table.Raffraichir();
    EXPECT_EQ(LignesAffichees(table),
              finAvant ? QStringList{u"j19"_s} : (QStringList{u"n2"_s, u"n1"_s, u"j20"_s, u"j19"_s}));
    // A second refresh, a new category among its events.
    journal.Source->Pages[0] = TextePage({{DateEssai(2024, 3, 19), u"0"_s, {u"HIST"_s}, u"j19"_s},
                                          {DateEssai(2024, 3, 20), u"0"_s, {u"HIST"_s}, u"j20"_s},
                                          {DateEssai(2024, 3, 21, 8), u"0"_s, {u"HIST"_s}, u"n1"_s},
                                          {DateEssai(2024, 3, 21, 9), u"0"_s, {u"HIST"_s}, u"n2"_s},
                                          {DateEssai(2024, 3, 22, 7), u"1"_s, {u"SECURITE"_s}, u"s1"_s},
                                          {DateEssai(2024, 3, 22, 8), u"0"_s, {u"HIST"_s}, u"n3"_s}},
                                         u"false"_s);
    // No category was chosen by hand in this test, so s1 shows although its category is new.
    // GroupesEtChoixDesCategories covers the opposite case, where a choice was made.
    table.Raffraichir();
    EXPECT_EQ(LignesAffichees(table), finAvant ? QStringList{u"j19"_s}
                                               : (QStringList{u"n3"_s, u"s1"_s, u"n2"_s, u"n1"_s, u"j20"_s, u"j19"_s}));
  }
}

TEST(TableAffEvenement, UneDateDeDebutAnterieureChargeLesPagesPlusAnciennes) {
  TJournalEssai journal;
  journal.PagesDeDeuxJours(5);  // days 11 to 20
  TTableAffEvenement& table = journal.Creer();
  table.AfficherLesPremiersEvenements();
  // Cleared so that the next check counts only the pages asked for by the call that follows.
  journal.Source->PagesDemandees.clear();
  // Pages 0 and 1 go back to the 17th. Page 2 brings 15 and 16, page 3 brings 13 and 14, and the
  // loading stops there because the 14th is covered. The 13th is loaded but outside the period,
  // hence 7 events and not 8.
  table.AfficherLesEvements(EncodeDate(2024, 3, 14), EncodeDate(2024, 3, 20));
  EXPECT_EQ(journal.Source->PagesDemandees, (QList<int32_t>{2, 3}));
  EXPECT_EQ(table.DebutAffiche(), EncodeDate(2024, 3, 14));
  EXPECT_EQ(table.NombreEvenementsAffiches(), 7);
  // Covered already: nothing read.
  journal.Source->PagesDemandees.clear();
  table.AfficherLesEvements(EncodeDate(2024, 3, 16), EncodeDate(2024, 3, 18));
  EXPECT_TRUE(journal.Source->PagesDemandees.isEmpty());
  EXPECT_EQ(LignesAffichees(table), (QStringList{u"j18"_s, u"j17"_s, u"j16"_s}));
  // Earlier than the oldest event: everything read, the shown start is the oldest day.
  table.AfficherLesEvements(EncodeDate(2023, 1, 1), EncodeDate(2024, 3, 20));
  // Only page 4 was still unread; it answers "false", which ends the loading long before the
  // requested year 2023.
  EXPECT_EQ(journal.Source->PagesDemandees, QList<int32_t>{4});
  EXPECT_TRUE(table.ToutEstCharge());
  // The requested start is brought back to the oldest day held, the 11th.
  EXPECT_EQ(table.DebutAffiche(), EncodeDate(2024, 3, 11));
  EXPECT_EQ(table.NombreEvenementsAffiches(), 10);
}

TEST(TableAffEvenement, UnRafraichissementEnEchecGardeLesPagesLues) {
  TJournalEssai journal;
  journal.PagesDeDeuxJours(3);
  TTableAffEvenement& table = journal.Creer();
  table.AfficherLesPremiersEvenements();
  // The source fails from here on, until the text is cleared.
  journal.Source->Erreur = u"Connexion perdue"_s;
  EXPECT_THROW(table.Raffraichir(), Exception);
  // The failed refresh leaves the reading position alone, so the next loading goes on after page
  // 1.
  EXPECT_EQ(table.DernierePage(), 1);
  journal.Source->Erreur.clear();
  journal.Source->PagesDemandees.clear();
  table.AfficherLesEvements(EncodeDate(2024, 1, 1), table.FinAffiche());
  // Only the missing page is read; the four events loaded before the failure are still there and
  // make six with its two.
  EXPECT_EQ(journal.Source->PagesDemandees, QList<int32_t>{2});
  EXPECT_EQ(table.NombreEvenementsAffiches(), 6);
}

TEST(TableAffEvenement, UnePageVideQuiAnnonceUneSuiteNArretePasLeChargement) {
  TJournalEssai journal;
  // What decides whether to go on is the marker of the page, not its number of events: stopping at
  // an empty page would lose "ancien".
  journal.Source->Pages << TextePage({}, u"true"_s)
                        << TextePage({{DateEssai(2024, 3, 1), u"0"_s, {u"HIST"_s}, u"ancien"_s}}, u"false"_s);
  TTableAffEvenement& table = journal.Creer();
  table.AfficherLesPremiersEvenements();
  EXPECT_EQ(LignesAffichees(table), QStringList{u"ancien"_s});
  EXPECT_TRUE(table.ToutEstCharge());
}

TEST(TableAffEvenement, UnDocumentSansRacineROOTTermineLeChargement) {
  TJournalEssai journal;
  // Well-formed XML with another root is no error: it gives no event and counts as the end of the
  // journal.
  journal.Source->Pages << u"<AUTRE/>"_s;
  TTableAffEvenement& table = journal.Creer();
  table.AfficherLesPremiersEvenements();
  EXPECT_EQ(table.NombreLignesAffichees(), 0);
  // Still -1, the page having not been counted as read.
  EXPECT_EQ(table.DernierePage(), -1);
  EXPECT_TRUE(table.ToutEstCharge());
}

TEST(TableAffEvenement, TriParNiveauEtEgalitesDuPlusRecentAuPlusAncien) {
  TJournalEssai journal;
  journal.Source->Pages << TextePage({{DateEssai(2024, 3, 1, 8), u"2"_s, {u"HIST"_s}, u"e1"_s},
                                      {DateEssai(2024, 3, 1, 9), u"0"_s, {u"HIST"_s}, u"i1"_s},
                                      {DateEssai(2024, 3, 1, 10), u"2"_s, {u"HIST"_s}, u"e2"_s},
                                      {DateEssai(2024, 3, 1, 11), u"0"_s, {u"HIST"_s}, u"i2"_s}},
                                     QString());
  TTableAffEvenement& table = journal.Creer();
  table.AfficherLesPremiersEvenements();
  table.AffecterColonneTri(colNiveau);
  table.Recalculer();
  // Information comes before error. Inside a level the newest comes first: i2 of 11 o'clock before
  // i1 of 9, e2 of 10 before e1 of 8.
  EXPECT_EQ(LignesAffichees(table), (QStringList{u"i2"_s, u"i1"_s, u"e2"_s, u"e1"_s}));
  // Only the first direction is reversed. The levels change places, but inside each one the newest
  // event still comes first.
  table.Interfaceur()->SetSensTris({-1, 1});
  table.Recalculer();
  EXPECT_EQ(LignesAffichees(table), (QStringList{u"e2"_s, u"e1"_s, u"i2"_s, u"i1"_s}));
  // The table does not sort by message: the request is ignored and the former column stays.
  table.AffecterColonneTri(colMessage);
  EXPECT_EQ(table.ColonneTri(), colNiveau);
}

TEST(TableAffEvenement, GroupesEtChoixDesCategories) {
  TJournalEssai journal;
  journal.Source->Pages << TextePage({{DateEssai(2024, 3, 1, 8), u"0"_s, {u"SECURITE"_s}, u"s1"_s},
                                      {DateEssai(2024, 3, 1, 9), u"0"_s, {u"HIST"_s}, u"h1"_s},
                                      {DateEssai(2024, 3, 1, 10), u"0"_s, {u"SECURITE"_s}, u"s2"_s}},
                                     QString());
  TTableAffEvenement& table = journal.Creer();
  table.AfficherLesPremiersEvenements();
  table.SetGroupage(true);
  table.Recalculer();
  // Group rows follow the order of their labels, and the events under each run from newest to
  // oldest.
  EXPECT_EQ(LignesAffichees(table), (QStringList{u"[Historique]"_s, u"h1"_s, u"[Sécurité]"_s, u"s2"_s, u"s1"_s}));
  // Group rows are displayed lines but are not counted as events.
  EXPECT_EQ(table.NombreEvenementsAffiches(), 3);

  // Categories are chosen by their label, not by the code written in the journal.
  table.AffecterCategoriesAffichees({u"Sécurité"_s});
  table.Recalculer();
  EXPECT_EQ(LignesAffichees(table), (QStringList{u"[Sécurité]"_s, u"s2"_s, u"s1"_s}));
  table.SetGroupage(false);
  table.Recalculer();
  EXPECT_EQ(LignesAffichees(table), (QStringList{u"s2"_s, u"s1"_s}));

  // A category met after the user chose stays hidden.
  journal.Source->Pages[0] = TextePage({{DateEssai(2024, 3, 1, 8), u"0"_s, {u"SECURITE"_s}, u"s1"_s},
                                        {DateEssai(2024, 3, 1, 9), u"0"_s, {u"HIST"_s}, u"h1"_s},
                                        {DateEssai(2024, 3, 1, 10), u"0"_s, {u"SECURITE"_s}, u"s2"_s},
                                        {DateEssai(2024, 3, 1, 11), u"0"_s, {u"BASE"_s}, u"b1"_s}},
                                       QString());
  // b1 is read and its category becomes known, but the choice made above is left as it was, so
  // neither the event nor its category appears.
  table.Raffraichir();
  EXPECT_EQ(table.CategoriesRencontrees(), (QStringList{u"Base"_s, u"Historique"_s, u"Sécurité"_s}));
  EXPECT_EQ(table.CategoriesAffichees(), QStringList{u"Sécurité"_s});
  EXPECT_EQ(LignesAffichees(table), (QStringList{u"s2"_s, u"s1"_s}));
}

// Grouping turned on and off, again and again, shows the group rows of the categories shown, and under each the
// events that pass the filter while the group is expanded, whether a group was folded flat, grouped or never.
TEST(TableAffEvenement, LeGroupageTourneSuitLesGroupesRepliesEtLesCategoriesMasquees) {
  // When the Historique group gets folded: never, while the table is flat, or while it is grouped.
  enum TRepli { rAucun, rAPlat, rGroupe };
  for (const TRepli repli : {rAucun, rAPlat, rGroupe})
    for (const bool masque : {false, true}) {
      SCOPED_TRACE(testing::Message() << int(repli) << ' ' << masque);
      TJournalEssai journal;
      journal.Source->Pages << TextePage({{DateEssai(2024, 3, 1, 8), u"0"_s, {u"SECURITE"_s}, u"s1"_s},
                                          {DateEssai(2024, 3, 1, 9), u"0"_s, {u"HIST"_s}, u"h1"_s},
                                          {DateEssai(2024, 3, 1, 10), u"0"_s, {u"SECURITE"_s}, u"s2"_s},
                                          {DateEssai(2024, 3, 1, 11), u"0"_s, {u"BASE"_s}, u"b1"_s}},
                                         QString());
      TTableAffEvenement& table = journal.Creer();
      table.AfficherLesPremiersEvenements();
      if (masque) table.AffecterCategoriesAffichees({u"Historique"_s, u"Sécurité"_s});
      table.Recalculer();
      // Shared by the two lambdas below: replier sets it and attendues reads it, so the expected
      // rows change as soon as the group is folded.
      bool replie = false;
      // Builds the expected rows without asking the table. Flat, folding plays no part and the
      // order is by time: b1, s2, h1, s1. Grouped, the groups follow their labels; folding
      // Historique removes h1 but keeps the group row, while hiding Base removes both b1 and its
      // group row.
      const auto attendues = [&](bool AGroupe) {
        QStringList lignes;
        if (!AGroupe) {
          for (const QString& m : {u"b1"_s, u"s2"_s, u"h1"_s, u"s1"_s})
            if (!masque || m != u"b1") lignes << m;
          return lignes;
        }
        if (!masque) lignes << u"[Base]"_s << u"b1"_s;
        lignes << u"[Historique]"_s;
        if (!replie) lignes << u"h1"_s;
        return lignes << u"[Sécurité]"_s << u"s2"_s << u"s1"_s;
      };
      const auto replier = [&] {
        // Results that the call fills in; this test has no use for them.
        TypeEtatDeploiement etat = 0;
        std::vector<uint32_t> lignes;
        // A failed assertion inside the lambda leaves only the lambda. replie then stays false and
        // the comparisons that follow go on.
        ASSERT_TRUE(table.DeployerNumero(table.LigneCategorie(u"Historique"_s), false, etat, lignes));
        replie = true;
        table.Recalculer();
      };
      EXPECT_EQ(LignesAffichees(table), attendues(false));
      // Folding while flat changes nothing at once; its effect shows in the loop, when grouping is
      // turned on.
      if (repli == rAPlat) replier();
      EXPECT_EQ(LignesAffichees(table), attendues(false));
      // Two rounds, because the fold made in the first one has to survive the return to flat and
      // still hold when grouping comes back.
      for (int tour = 0; tour < 2; ++tour) {
        table.SetGroupage(true);
        table.Recalculer();
        EXPECT_EQ(LignesAffichees(table), attendues(true));
        if (repli == rGroupe && tour == 0) replier();
        EXPECT_EQ(LignesAffichees(table), attendues(true));
        table.SetGroupage(false);
        table.Recalculer();
        EXPECT_EQ(LignesAffichees(table), attendues(false));
        // Folding does not change the count: h1 still passes the filter, so only the hidden
        // category takes one event away.
        EXPECT_EQ(table.NombreEvenementsAffiches(), masque ? 3 : 4);
        // The fold is remembered even while the table is flat.
        EXPECT_EQ(table.ToutEstDeploye(), !replie);
      }
    }
}

TEST(TableAffEvenement, UnEvenementObjetDUneClasseNonAdmiseSeLitDepuisSonMessage) {
  TJournalEssai journal;
  // An event naming a class that is not admitted is still read from its ordinary fields. The
  // second event has no readable date and gives no row at all.
  journal.Source->Pages << u"<ROOT><EVENTS><EVENT metainfo=\"TClasseInconnue\"><DATE>2024-03-01T10:00:00</DATE>"
                           "<STATUT>0</STATUT><CATEGORIE>HIST</CATEGORIE><MESSAGE>texte</MESSAGE></EVENT>"
                           "<EVENT><DATE>pas une date</DATE><MESSAGE>perdu</MESSAGE></EVENT></EVENTS></ROOT>"_s;
  TTableAffEvenement& table = journal.Creer();
  table.AfficherLesPremiersEvenements();
  EXPECT_EQ(LignesAffichees(table), QStringList{u"texte"_s});
}

TEST(TableAffEvenement, UneExtractionNeDemandeQueLeDocumentExtrait) {
  TJournalEssai journal;
  journal.Source->Extraction = TextePage({{DateEssai(2024, 3, 1), u"0"_s, {u"HIST"_s}, u"x"_s}}, u"false"_s);
  // Built directly, since Creer passes an empty descriptor. A descriptor that is not empty makes
  // the table ask the source for an extraction in place of its pages.
  TTableAffEvenement table(journal.Source, {}, {u"champ"_s}, nullptr);
  table.AfficherLesPremiersEvenements();
  EXPECT_TRUE(journal.Source->PagesDemandees.isEmpty());
  EXPECT_EQ(journal.Source->Descripteur, QStringList{u"champ"_s});
  EXPECT_EQ(LignesAffichees(table), QStringList{u"x"_s});
}

// The order shown is the rows' comparer's, ties by number, whether the rows come newest first, oldest first or
// mixed, for each column and direction, flat and grouped (each group row, in the categories' locale order,
// over its events).
TEST(TableAffEvenement, LOrdreAfficheEstCeluiDuComparateurDesLignes) {
  // Names differing by case or accent: a plain comparison of character codes would put "base",
  // "école" and "Été" after "Zèbre", which the locale order does not.
  const QString categories[] = {u"Sécurité"_s, u"base"_s, u"Base"_s, u"école"_s, u"Zèbre"_s, u"Été"_s};
  // Refreshes append newer events after those read, each batch from the newest down: three batches each newer
  // than the one before, or three that overlap in time, ties between batches included.
  enum TArrivee { aRecentsDAbord, aAnciensDAbord, aMelanges, aRafraichis, aRafraichisChevauchants };
  for (const TArrivee arrivee : {aRecentsDAbord, aAnciensDAbord, aMelanges, aRafraichis, aRafraichisChevauchants}) {
    TJournalEssai journal;
    TTableAffEvenement& table = journal.Creer();
    // A fixed seed, so a failure comes back the same at each run. The unsigned product wraps
    // around by definition, which the generator relies on.
    uint32_t graine = 11;
    for (int i = 0; i < 300; ++i) {
      graine = graine * 1103515245u + 12345u;
      // Three batches of 100, each from the newest down. For i = 150, lot is 1 and descendant 49:
      // successive batches give rank 149, overlapping ones 49 * 3 + 1 = 148.
      const int lot = i / 100, descendant = 99 - i % 100;
      int rang = int(graine >> 9) % 300;
      if (arrivee == aRecentsDAbord) rang = 300 - i;
      if (arrivee == aAnciensDAbord) rang = i;
      if (arrivee == aRafraichis) rang = lot * 100 + descendant;
      if (arrivee == aRafraichisChevauchants) rang = descendant * 3 + lot;
      TypeAffEvenement evenement;
      // Pairs of events share a date, some a place in their page too.
      evenement.Date = EncodeDateTime(2024, 3, 1, 0, 0, 0, 0) + rang / 2 / 1440.0;
      // Ranks 148 and 149 both fall on minute 74. With rank % 2 their places still tell them
      // apart; in overlapping batches they come from two different batches and share place 0, so
      // nothing but the row number can separate them.
      evenement.Position = arrivee == aMelanges ? int(graine >> 14) % 3 : (arrivee == aRafraichisChevauchants ? 0 : rang % 2);
      evenement.Niveau = static_cast<TypeNiveauEvenement>(int(graine >> 11) % 4);
      evenement.Categorie = categories[(graine >> 17) % 6];
      // The order of insertion, which identifies the event.
      evenement.Msg = QString::number(i);
      ASSERT_TRUE(table.AjouterEvenement(evenement));
    }
    // The events were added directly and not read from a page, so all the categories and then the
    // whole period are opened before comparing. No row is filtered out, and the expected lists
    // below need no filter of their own.
    table.AffecterCategoriesAffichees(table.CategoriesRencontrees());
    table.AfficherLesEvements(table.DebutCharge(), table.FinCharge());
    // Only a strictly negative result means "before". Rows that compare equal are left to the
    // stable sort, which keeps them in the order of GetNumeros.
    const auto avant = [&table](uint32_t a, uint32_t b) {
      return table.ComparerType(table.Article(a), table.Article(b)) < 0;
    };
    for (const TypeColListeEvenements colonne : {colDate, colNiveau, colCategorie})
      for (const int32_t sens : {1, -1})
        for (const bool groupe : {false, true}) {
          SCOPED_TRACE(testing::Message() << arrivee << ' ' << int(colonne) << ' ' << sens << ' ' << groupe);
          table.AffecterColonneTri(colonne);
          table.Interfaceur()->SetSensTris({static_cast<int8_t>(sens), 1});
          table.SetGroupage(groupe);
          table.Recalculer();
          std::vector<uint32_t> groupes, evenements;
          // The group rows exist even when the display is flat, so they are set apart before the
          // expected order is built.
          for (uint32_t n : table.GetNumeros()) (table.Article(n).FEstUnCumul ? groupes : evenements).push_back(n);
          std::stable_sort(groupes.begin(), groupes.end(), avant);
          std::stable_sort(evenements.begin(), evenements.end(), avant);
          std::vector<uint32_t> attendus;
          // Each group row is followed by its own events, which keep the order they had among all
          // the events. Flat, the events alone are expected.
          if (groupe) {
            for (uint32_t g : groupes) {
              attendus.push_back(g);
              for (uint32_t n : evenements)
                if (table.Article(n).FNumeroPere == g) attendus.push_back(n);
            }
          } else {
            attendus = evenements;
          }
          std::vector<uint32_t> affiches;
          for (int32_t i = 1; i <= table.NombreLignesAffichees(); ++i) affiches.push_back(table.NumeroArticleLigne(i));
          EXPECT_EQ(affiches, attendus);
          // The flat order of every row, group rows among the events, is the comparer's stable order (by
          // category descending the two kinds are no order together, and go apart).
          if (colonne != colCategorie || sens > 0) {
            // Takes every row, including those the display leaves out, and calls the ordering
            // directly.
            std::vector<uint32_t> tous = table.GetNumeros(), ordonnes = tous;
            std::stable_sort(tous.begin(), tous.end(), avant);
            table.OrdonnerNumeros(ordonnes);
            EXPECT_EQ(ordonnes, tous);
          }
        }
  }
}

// Grouped, the table orders its one-level tree in one pass (the events sorted all together, then dealt to their
// groups); the general walk orders each group's children apart. On random journals, for every column and
// direction, with groups folded, categories hidden, and shapes the one pass refuses (an event under an event, a
// category without a rank), both give the same rank to every row, the same rows shown and the same counts of
// children; the one pass answers for every journal of the usual shape.
TEST(TableAffEvenement, LArbreOrdonneEnUnePasseEstCeluiDuParcoursGeneral) {
  // Refuses the one-pass ordering every time, which sends the table to its general walk: this is
  // the reference.
  class TTableParcoursGeneral : public TTableAffEvenement {
   public:
    using TTableAffEvenement::TTableAffEvenement;
    bool OrdonnerEnArbre(const std::vector<uint32_t>&, const std::vector<const void*>&, std::vector<uint32_t>&,
                         std::vector<uint32_t>&) override {
      return false;
    }
  };
  class TTableUnePasse : public TTableAffEvenement {
   public:
    using TTableAffEvenement::TTableAffEvenement;
    // Keeps the real behaviour and records each answer, so the test can tell whether the one pass
    // did the work or gave way to the general walk.
    bool OrdonnerEnArbre(const std::vector<uint32_t>& ANumeros, const std::vector<const void*>& AContenus,
                         std::vector<uint32_t>& APeres, std::vector<uint32_t>& AEnOrdre) override {
      Reponses.push_back(TTableAffEvenement::OrdonnerEnArbre(ANumeros, AContenus, APeres, AEnOrdre));
      return Reponses.back();
    }
    std::vector<bool> Reponses;
  };
  enum TForme { fUsuelle, fRepliEtMasque, fEvenementSousEvenement, fCategorieSansRang };
  // Names that collate apart: each has its group row and its rank.
  const QString categories[] = {u"Sécurité"_s, u"Base"_s, u"école"_s, u"Zèbre"_s, u"Été"_s, u"Trace"_s};
  for (const TForme forme : {fUsuelle, fRepliEtMasque, fEvenementSousEvenement, fCategorieSansRang})
    for (uint32_t graine = 1; graine <= 6; ++graine) {
      SCOPED_TRACE(testing::Message() << int(forme) << ' ' << graine);
      TJournalEssai journal;
      TTableParcoursGeneral general(journal.Source, {}, {}, nullptr);
      TTableUnePasse unePasse(journal.Source, {}, {}, nullptr);
      // The standard fixes the sequence of mt19937 for a given seed. Taking remainders, and no
      // library distribution, keeps the journals identical everywhere.
      std::mt19937 alea(graine);
      // From 20 to 419 events, over one to six categories.
      const int nombre = 20 + int(alea() % 400);
      const int nombreCategories = 1 + int(alea() % 6);
      for (int i = 0; i < nombre; ++i) {
        TypeAffEvenement evenement;
        // Few distinct dates and places: many ties, met in any order.
        evenement.Date = EncodeDateTime(2024, 3, 1, 0, 0, 0, 0) + int(alea() % 40) / 1440.0;
        evenement.Position = int(alea() % 3);
        evenement.Niveau = static_cast<TypeNiveauEvenement>(alea() % 4);
        evenement.Categorie = categories[alea() % uint32_t(nombreCategories)];
        evenement.Msg = QString::number(i);
        // Both tables receive the same events in the same order, so a row has the same number in
        // each and can be compared by that number.
        ASSERT_TRUE(general.AjouterEvenement(evenement));
        ASSERT_TRUE(unePasse.AjouterEvenement(evenement));
      }
      // Taken from one table and used for both, as their numbers agree: a is the last row, b one
      // from the middle.
      const uint32_t a = general.GetNumeros().back(), b = general.GetNumeros()[general.GetNumeros().size() / 2];
      for (TTableAffEvenement* table : {static_cast<TTableAffEvenement*>(&general),
                                        static_cast<TTableAffEvenement*>(&unePasse)}) {
        table->AffecterCategoriesAffichees(table->CategoriesRencontrees());
        table->AfficherLesEvements(table->DebutCharge(), table->FinCharge());
        if (forme == fRepliEtMasque) {
          TypeEtatDeploiement etat = 0;
          std::vector<uint32_t> lignes;
          // Folds the first category; the next line then leaves that same category out of those
          // shown. With a single category none remains chosen.
          table->DeployerNumero(table->LigneCategorie(table->CategoriesRencontrees().front()), false, etat, lignes);
          table->AffecterCategoriesAffichees(table->CategoriesRencontrees().mid(1));
        }
        TypeAffEvenement ligne = table->Article(a);
        // b may be a group row. The event then gets no parent, since placing it under a group row
        // would be the usual shape.
        if (forme == fEvenementSousEvenement) ligne.FNumeroPere = table->Article(b).FEstUnCumul ? 0 : b;
        // A label that belongs to no group row, so no rank can be found for it.
        if (forme == fCategorieSansRang) ligne.Categorie = u"Inconnue"_s;
        if (forme == fEvenementSousEvenement || forme == fCategorieSansRang) {
          ASSERT_TRUE(table->Modifier(a, ligne));
        }
      }
      for (const TypeColListeEvenements colonne : {colDate, colNiveau, colCategorie})
        for (const int32_t sens : {1, -1}) {
          SCOPED_TRACE(testing::Message() << int(colonne) << ' ' << sens);
          // Only the answers given for this column and direction count in the checks below.
          unePasse.Reponses.clear();
          for (TTableAffEvenement* table : {static_cast<TTableAffEvenement*>(&general),
                                            static_cast<TTableAffEvenement*>(&unePasse)}) {
            // The table goes flat before the column and direction change, then is grouped again,
            // so the tree has to be ordered anew under the new settings.
            table->SetGroupage(false);
            table->Recalculer();
            table->AffecterColonneTri(colonne);
            table->Interfaceur()->SetSensTris({static_cast<int8_t>(sens), 1});
            table->SetGroupage(true);
            table->Recalculer();
          }
          // Without an answer the one pass was never tried, and the comparison would prove
          // nothing.
          ASSERT_FALSE(unePasse.Reponses.empty());
          // A missing category rank matters only when sorting by category; by date or by level the
          // one pass must still answer. An event under an event may be refused for any column. In
          // those cases only the results are compared, not the answer.
          const bool refusee = forme == fEvenementSousEvenement || (forme == fCategorieSansRang && colonne == colCategorie);
          if (!refusee) {
            EXPECT_TRUE(unePasse.Reponses.back());
          }
          ASSERT_EQ(general.GetNumeros(), unePasse.GetNumeros());
          for (uint32_t n : general.GetNumeros()) {
            // The rank is compared for every row, including those that are folded or hidden and
            // would not show in the displayed lines.
            EXPECT_EQ(general.Article(n).FValeurTri, unePasse.Article(n).FValeurTri) << n;
            EXPECT_EQ(general.NombreFils(n), unePasse.NombreFils(n)) << n;
          }
          EXPECT_EQ(LignesAffichees(general), LignesAffichees(unePasse));
        }
    }
}

// The rows' visibility and the count of events shown are kept from one sort to the next, and follow each change
// of a row, of the period or of the categories.
TEST(TableAffEvenement, LeFiltreSuitChaqueChangementEntreDeuxTris) {
  TJournalEssai journal;
  journal.Source->Pages << TextePage({{DateEssai(2024, 3, 1, 8), u"0"_s, {u"HIST"_s}, u"h1"_s},
                                      {DateEssai(2024, 3, 2, 8), u"2"_s, {u"SECURITE"_s}, u"s1"_s},
                                      {DateEssai(2024, 3, 3, 8), u"1"_s, {u"HIST"_s}, u"h2"_s}},
                                     QString());
  TTableAffEvenement& table = journal.Creer();
  table.AfficherLesPremiersEvenements();
  table.AffecterColonneTri(colNiveau);
  table.Recalculer();
  EXPECT_EQ(LignesAffichees(table), (QStringList{u"h1"_s, u"h2"_s, u"s1"_s}));
  EXPECT_EQ(table.NombreEvenementsAffiches(), 3);

  // A row moved out of the period.
  const uint32_t h2 = table.NumeroArticleLigne(2);
  // Article gives a row to work on; the change reaches the table through Modifier.
  TypeAffEvenement ligne = table.Article(h2);
  ligne.Date = EncodeDateTime(2023, 1, 1, 8, 0, 0, 0);
  ASSERT_TRUE(table.Modifier(h2, ligne));
  table.Recalculer();
  EXPECT_EQ(LignesAffichees(table), (QStringList{u"h1"_s, u"s1"_s}));
  EXPECT_EQ(table.NombreEvenementsAffiches(), 2);

  // h1, of the 1st, leaves the period and h2 is now in 2023, so only s1 remains. A change of
  // period needs no Recalculer of its own.
  table.AfficherLesEvements(EncodeDate(2024, 3, 2), EncodeDate(2024, 3, 3));
  EXPECT_EQ(LignesAffichees(table), QStringList{u"s1"_s});
  EXPECT_EQ(table.NombreEvenementsAffiches(), 1);

  // s1 is in the period but not in the category, and the two Historique events are outside the
  // period: nothing passes both filters.
  table.AffecterCategoriesAffichees({u"Historique"_s});
  table.Recalculer();
  EXPECT_TRUE(LignesAffichees(table).isEmpty());
  EXPECT_EQ(table.NombreEvenementsAffiches(), 0);

  // The period takes h1 in again while the choice of categories still holds. h2 stays out because
  // of its changed date.
  table.AfficherLesEvements(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 3));
  table.SetGroupage(true);
  table.Recalculer();
  EXPECT_EQ(LignesAffichees(table), (QStringList{u"[Historique]"_s, u"h1"_s}));
  TypeEtatDeploiement etat = 0;
  std::vector<uint32_t> lignes;
  ASSERT_TRUE(table.DeployerNumero(table.LigneCategorie(u"Historique"_s), false, etat, lignes));
  table.Recalculer();
  EXPECT_EQ(LignesAffichees(table), QStringList{u"[Historique]"_s});
  EXPECT_EQ(table.NombreEvenementsAffiches(), 1) << "an event under a folded group still passes the filter";
}

// The events known (those a refresh passes over) and the group rows found follow the rows taken away or changed
// outside the reading: a refresh reads again what is no longer there, and only that.
TEST(TableAffEvenement, UnRafraichissementRelitCeQuiNEstPlusDansLaTable) {
  TJournalEssai journal;
  journal.Source->Pages << TextePage({{DateEssai(2024, 3, 1, 8), u"0"_s, {u"HIST"_s}, u"h1"_s},
                                      {DateEssai(2024, 3, 1, 9), u"0"_s, {u"SECURITE"_s}, u"s1"_s},
                                      {DateEssai(2024, 3, 1, 10), u"0"_s, {u"HIST"_s}, u"h2"_s}},
                                     QString());
  TTableAffEvenement& table = journal.Creer();
  table.AfficherLesPremiersEvenements();
  ASSERT_EQ(LignesAffichees(table), (QStringList{u"h2"_s, u"s1"_s, u"h1"_s}));
  // h2 taken away, s1 moved to another place in its page: both are unknown to the next reading.
  const uint32_t h2 = table.NumeroArticleLigne(1), s1 = table.NumeroArticleLigne(2);
  TypeAffEvenement ligne = table.Article(s1);
  // The place in the page is part of what identifies an event: s1 was second, at place 1, so the
  // copy read again from the page no longer matches this row.
  ligne.Position = 7;
  ASSERT_TRUE(table.Modifier(s1, ligne));
  table.SupprimerArticle(h2);
  table.Raffraichir();
  // h2 comes back, s1 is there twice, moved row and newly read one, and h1, still known, is not
  // doubled.
  EXPECT_EQ(LignesAffichees(table), (QStringList{u"h2"_s, u"s1"_s, u"s1"_s, u"h1"_s}));
  EXPECT_EQ(table.CategoriesRencontrees(), (QStringList{u"Historique"_s, u"Sécurité"_s}));
  // The group row taken away: a new one is made for the events that come.
  table.SupprimerArticle(table.LigneCategorie(u"Historique"_s));
  journal.Source->Pages[0] = TextePage({{DateEssai(2024, 3, 1, 11), u"0"_s, {u"HIST"_s}, u"h3"_s}}, QString());
  table.Raffraichir();
  const uint32_t groupe = table.LigneCategorie(u"Historique"_s);
  // LigneCategorie answers 0 when a category has no group row.
  ASSERT_NE(groupe, 0u);
  EXPECT_EQ(table.Article(table.NumeroArticleLigne(1)).Msg, u"h3"_s);
  EXPECT_EQ(table.Article(table.NumeroArticleLigne(1)).FNumeroPere, groupe);
}

// Refuses with an error, not a refusal, the event of that message.
class THookEnPanne : public THookXi {
 public:
  explicit THookEnPanne(TCustomXi* ATable) : THookXi(ATable) {}
  // The row arrives as an untyped pointer, so the cast is right only while this hook is attached
  // to an event table.
  bool PeutAjouter(uint32_t, const void* AContenu) override {
    if (static_cast<const TypeAffEvenement*>(AContenu)->Msg == u"panne"_s) throw std::runtime_error("panne");
    return true;
  }
  // The hook keeps nothing during a transaction, so there is no state to return and nothing to
  // undo or confirm.
  std::unique_ptr<TObject> DebutTransaction() override { return nullptr; }
  void AnnulerTransaction(TObject*) override {}
  void ValiderTransaction(TObject*) override {}
};

// Every row of the table, in the order of their numbers, with each field the reading fills (and whether a text
// is null), then what the loading left.
QStringList DescriptionTable(TTableAffEvenement& ATable) {
  // A null text and an empty one compare equal as QString; written as <nul> and «», they count as
  // different here.
  const auto texte = [](const QString& AValeur) { return AValeur.isNull() ? u"<nul>"_s : u"«"_s + AValeur + u"»"_s; };
  QStringList lignes;
  for (uint32_t numero : ATable.GetNumeros()) {
    const TypeAffEvenement e = ATable.Article(numero);
    // Nine decimals of a day are about 0.09 ms, so a difference of one millisecond between two
    // readings shows.
    lignes << u"%1 %2 %3 %4 %5 %6 %7 %8"_s.arg(int(e.FEstUnCumul)).arg(e.Date, 0, 'f', 9).arg(e.Position)
                  .arg(int(e.Niveau)).arg(texte(e.Categorie), texte(e.Msg), texte(e.TexteDate))
                  .arg(e.FNumeroPere);
  }
  lignes << u"page %1 tout %2 debut %3"_s.arg(ATable.DernierePage()).arg(int(ATable.ToutEstCharge())).arg(
                ATable.DebutCharge(), 0, 'f', 9);
  lignes << ATable.CategoriesRencontrees();
  return lignes;
}

// A source's pages read by the viewer, as trees or as bytes: the rows, the error met (its message), and the
// trees made of bytes.
struct TLectureComparee {
  // Filled even when the reading failed, so the rows kept from the earlier pages are compared too.
  // Erreur stays empty when no error was met.
  QStringList Lignes;
  QString Erreur;
  int32_t Arbres = 0;
};

TLectureComparee LirePages(const QStringList& APages, bool AEnOctets) {
  TJournalEssai journal;
  journal.Source->Pages = APages;
  journal.Source->EnOctets = AEnOctets;
  TTableAffEvenement& table = journal.Creer();
  TLectureComparee lecture;
  try {
    // A start in 1900 is older than every event, so the loading goes on until a page ends it or an
    // error occurs.
    table.AfficherLesEvements(EncodeDate(1900, 1, 1), table.FinCharge());
  } catch (const Exception& erreur) {
    lecture.Erreur = erreur.Message();
  }
  lecture.Lignes = DescriptionTable(table);
  // Counts the pages that the source was given as bytes and that still had to be turned into a
  // tree.
  lecture.Arbres = journal.Source->ArbresDesOctets;
  return lecture;
}

// A page read as a stream gives exactly what its tree gives: the same rows in the same order, a page refused with
// the same French error and the earlier pages' events kept; what the stream does not read alone (namespaces, a
// field holding more than a text, an accepted event object, a page that does not parse) goes to the tree of the
// same bytes.
TEST(TableAffEvenement, LaLectureEnFluxDonneCeQueDonneLArbre) {
  // Must come before the pages are read: the case "objet admis" depends on this name to go to the
  // tree, while the class of "objet refusé" is not admitted and its event stays with the stream.
  TTableAffEvenement::AutoriserClasseEvenement(u"TClasseAdmiseSansFabrique"_s);
  const QString evenement = u"<EVENT><DATE>2024-03-01T10:00:00</DATE><STATUT>0</STATUT>"
                            "<CATEGORIE>HIST</CATEGORIE><MESSAGE>avant</MESSAGE></EVENT>"_s;
  // Announces a second page, without which the page under test would not be read. The marker
  // stands before the events here and after them in page(), so both orders are covered.
  const QString premiere = u"<ROOT><JOURNALSUIVANT>true</JOURNALSUIVANT><EVENTS>"_s + evenement + u"</EVENTS></ROOT>"_s;
  const auto page = [](const QString& AEvenements, const QString& ASuivant = u"false"_s) {
    return u"<ROOT><EVENTS>"_s + AEvenements + u"</EVENTS><JOURNALSUIVANT>"_s + ASuivant +
           u"</JOURNALSUIVANT></ROOT>"_s;
  };
  // Pads the hour to two digits: ev(1, ...) is dated 2024-02-01T01:00:00.250+01:00, older than the
  // event of the first page.
  const auto ev = [](int AHeure, const QString& AContenu) {
    return u"<EVENT><DATE>2024-02-01T%1:00:00.250+01:00</DATE>%2</EVENT>"_s.arg(AHeure, 2, 10, QChar(u'0'))
        .arg(AContenu);
  };
  struct TCas {
    const char* Nom;
    QStringList Pages;
    bool Arbre;  // the second page goes to the tree
  };
  // The first cases must be read by the stream alone, the last ones must fall back on the tree. A
  // third page, where there is one, shows through its event whether the two readings stop at the
  // same place.
  const QList<TCas> cas{
      {"champs", {premiere, page(ev(1, u"<STATUT>1</STATUT><CATEGORIE>RlBC</CATEGORIE><CATEGORIE>MACODE</CATEGORIE>"
                                      "<MESSAGE>a &amp; b&#13;&#10;c</MESSAGE><MESSAGE>second</MESSAGE>"_s) +
                                 ev(2, u"<STATUT>2</STATUT><STATUT>0</STATUT><CATEGORIE>SECURITE</CATEGORIE>"_s) +
                                 ev(3, u"<STATUT/><CATEGORIE/><MESSAGE/>"_s) +
                                 ev(4, u"<STATUT>3</STATUT><MESSAGE>  </MESSAGE><AUTRE><DATE>x</DATE></AUTRE>"_s) +
                                 u"<EVENT><DATE>pas une date</DATE><MESSAGE>perdu</MESSAGE></EVENT>"_s +
                                 u"<EVENT><MESSAGE>sans date</MESSAGE></EVENT><AUTRE/>"_s +
                                 ev(5, u"<DATE>2020-01-01T00:00:00</DATE><CATEGORIE>É été</CATEGORIE>"_s))},
       false},
      {"mise en page",
       {premiere, u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<ROOT>\n  <!-- c -->\n  <EVENTS>\n    "_s +
                      ev(6, u"\n      <MESSAGE>m</MESSAGE>\n    "_s) + u"\n  </EVENTS>\n  <EVENTS>"_s + ev(7, {}) +
                      u"</EVENTS>\n</ROOT>\n"_s},
       false},
      {"objet refusé", {premiere, page(u"<EVENT metainfo=\"TAutre\"><DATE>2024-02-01T08:00:00</DATE>"
                                       "<MESSAGE>texte</MESSAGE></EVENT>"_s)}, false},
      {"suite avec espace", {premiere, page(ev(8, {}), u"true "_s), page(ev(1, {}))}, false},
      {"autre racine", {premiere, u"<AUTRE><EVENTS>"_s + ev(9, {}) + u"</EVENTS></AUTRE>"_s}, false},
      {"événement connu", {premiere, page(evenement, u"true"_s), page(ev(1, {}))}, false},
      {"préfixe non déclaré",
       {premiere, page(u"<EVENT><q:DATE>2024-02-01T08:00:00</q:DATE></EVENT>"_s + ev(10, {}))},
       false},
      {"objet admis", {premiere, page(u"<EVENT metainfo=\"TClasseAdmiseSansFabrique\"><DATE>2024-02-01T08:00:00"
                                      "</DATE><MESSAGE>texte</MESSAGE></EVENT>"_s)}, true},
      {"espace de noms", {premiere, u"<ROOT xmlns=\"urn:j\"><EVENTS>"_s + ev(11, {}) + u"</EVENTS></ROOT>"_s}, true},
      {"préfixe", {premiere, page(u"<EVENT xmlns:p=\"urn:j\"><p:DATE>2024-02-01T08:00:00</p:DATE></EVENT>"_s)}, true},
      {"CDATA", {premiere, page(ev(12, u"<MESSAGE> <![CDATA[x < y]]> </MESSAGE>"_s))}, true},
      {"commentaire", {premiere, page(ev(13, u"<MESSAGE> a<!-- c --> b</MESSAGE>"_s))}, true},
      {"élément dans un champ", {premiere, page(ev(14, u"<MESSAGE>a <b>gras</b> c</MESSAGE>"_s))}, true},
      {"suite commentée", {premiere, u"<ROOT><JOURNALSUIVANT>tr<!---->ue</JOURNALSUIVANT></ROOT>"_s}, true},
      {"mal formée", {premiere, u"<ROOT><EVENTS>"_s + ev(15, {})}, true},
      {"vide", {premiere, QString()}, true},
      {"DOCTYPE", {premiere, u"<!DOCTYPE ROOT [<!ENTITY e \"x\">]><ROOT><EVENTS/></ROOT>"_s}, true},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The reading by trees is the reference; the second reading takes the same texts as bytes.
    const TLectureComparee arbre = LirePages(c.Pages, false);
    const TLectureComparee flux = LirePages(c.Pages, true);
    EXPECT_EQ(flux.Lignes, arbre.Lignes);
    EXPECT_EQ(flux.Erreur, arbre.Erreur);
    // One at most: the first page is always simple enough for the stream, so only the second can
    // ask for a tree.
    EXPECT_EQ(flux.Arbres, c.Arbre ? 1 : 0);
    // The first page's event is never lost.
    EXPECT_TRUE(flux.Lignes.join(u'\n').contains(u"«avant»"_s));
  }
  // A page refused says why, in French.
  EXPECT_TRUE(LirePages({premiere, u"<ROOT><EVENTS>"_s}, true).Erreur.startsWith(u"Document XML mal formé"_s));
}

// A page's events are added together: a failure half way through the page leaves those added before it in the
// table, and the table out of any transaction.
TEST(TableAffEvenement, UneLectureInterrompueGardeLesEvenementsDejaAjoutes) {
  TJournalEssai journal;
  // The page is read from its end: "recent" is added, "panne" throws, and "ancien" is never
  // reached.
  journal.Source->Pages << TextePage({{DateEssai(2024, 3, 1, 8), u"0"_s, {u"HIST"_s}, u"ancien"_s},
                                      {DateEssai(2024, 3, 1, 9), u"0"_s, {u"HIST"_s}, u"panne"_s},
                                      {DateEssai(2024, 3, 1, 10), u"0"_s, {u"HIST"_s}, u"recent"_s}},
                                     u"false"_s);
  TTableAffEvenement& table = journal.Creer();
  THookEnPanne panne(&table);
  table.AjouterHook(&panne);
  // The error comes out with its own type. EXPECT and not ASSERT, so that the hook is detached
  // below even if this check fails.
  EXPECT_THROW(table.ChargerPages({}), std::runtime_error);
  // The hook is a local object attached by address, so it is detached before it goes out of scope.
  table.RetirerHook(&panne);
  EXPECT_FALSE(table.EnTransaction());
  // The group row of the category and the newest event, read first.
  ASSERT_EQ(table.NbArticles(), 2);
  // Leaves out the group row, which is one of the two rows counted above.
  QStringList messages;
  for (uint32_t numero : table.GetNumeros())
    if (!table.Article(numero).FEstUnCumul) messages << table.Article(numero).Msg;
  EXPECT_EQ(messages, QStringList{u"recent"_s});
}

}  // namespace
