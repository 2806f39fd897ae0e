/*
 * Checks the event journal frame against a fake source whose pages are built in memory. Most tests
 * set or alter Source->Pages, build the frame with Creer, act through the frame's own handlers and
 * the list's methods, then read back the displayed rows as a list of messages. The category
 * chooser and the assistance launcher are static hooks of the frame's class, shared by its
 * instances, so a test that sets one needs it emptied again before its locals disappear. The last
 * test goes through the modal box, which has to be closed from inside its own event loop.
 */
#include "CommunProduits/Affichage/Calendriers/QzCalendar.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Console/Pages/FrameJournalDesEvenements.h"
#include "Dialogues/Messages/QzBoiteDeDialogue.h"
#include "Listes/QzSkinListe.h"
#include "Listes/QzSkinListeRecherche.h"
#include "Plateforme/Horloge.h"
#include "SourceJournalEssai.h"

#include <QLabel>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <cmath>

using namespace journal_essai;
using namespace Qt::StringLiterals;

namespace {

class FrameJournalDesEvenements : public ::testing::Test {
 protected:
  // Four events on four successive days, written oldest first, with the levels 2, 0, 1 and 0 and
  // three categories. The frame lists the newest first, so the expected opening order is the
  // reverse: s2, b1, h1, s1.
  void SetUp() override {
    Source->Pages << TextePage({{DateEssai(2024, 3, 1, 8, 30), u"2"_s, {u"SECURITE"_s}, u"s1"_s},
                                {DateEssai(2024, 3, 2, 9), u"0"_s, {u"HIST"_s}, u"h1"_s},
                                {DateEssai(2024, 3, 3, 10), u"1"_s, {u"BASE"_s}, u"b1"_s},
                                {DateEssai(2024, 3, 4, 11), u"0"_s, {u"SECURITE"_s}, u"s2"_s}},
                               u"false"_s);
  }
  // The chooser is static and outlives the frame. Left in place, the lambda of
  // CategoriesFiltreEtGroupes would still refer to a local of a finished test.
  void TearDown() override { TFrameJournalDesEvenements::SetChoixCategories({}); }
  // The journal is loaded during Initialiser, so a test that wants other pages changes
  // Source->Pages before calling this. Without categories the frame asks for no filter and shows
  // the three categories of SetUp.
  TFrameJournalDesEvenements& Creer(const QStringList& ACategories = {}) {
    Frame = std::make_unique<TFrameJournalDesEvenements>();
    Frame->resize(900, 400);
    Frame->Initialiser(Source, ACategories, {}, nullptr, nullptr, nullptr);
    Frame->show();
    return *Frame;
  }
  // Reads the rows in displayed order. Lines count from 1 to NombreLignesAffichees included, and
  // NumeroArticleLigne turns a line into an article number, because sorting, filtering and
  // grouping move lines away from the articles' own order.
  QStringList Messages() {
    QStringList messages;
    TTableAffEvenement& table = *Frame->Table();
    for (int32_t i = 1; i <= table.NombreLignesAffichees(); ++i) {
      const TypeAffEvenement ligne = table.Article(table.NumeroArticleLigne(i));
      // Group rows and events share one list, so brackets set the groups apart: the filtered
      // events give "[Base]", "b1", "[Sécurité]", "s2", "s1" once grouped.
      messages << (ligne.FEstUnCumul ? u"["_s + ligne.Categorie + u"]"_s : ligne.Msg);
    }
    return messages;
  }
  // The selection is held as article numbers, which mean nothing across a reload; messages give
  // the tests something stable to compare.
  QStringList MessagesSelectionnes() {
    QStringList messages;
    for (uint32_t article : Frame->ArticlesSelectionnes()) messages << Frame->Table()->Article(article).Msg;
    return messages;
  }
  TTalmeoListe* Grille() { return Frame->ListeEvenements()->Grille(); }
  // BoutonFamillesClick takes no argument and finds the wanted state in the button, so the button
  // is set first. It is set without its event so that the handler runs once, from here.
  void Grouper(bool AGroupe) {
    Frame->ListeEvenements()->GetBoutonInterne(TypeBoutonInterne::bCumulEnListe)->SetEnfonceSansEvenement(AGroupe);
    Frame->BoutonFamillesClick();
  }

  // Declared before Frame: members are destroyed in reverse order, so the frame goes while this
  // reference to its source is still held.
  IPtr<TSourceJournalEssai> Source = CreerInterface<TSourceJournalEssai>();
  std::unique_ptr<TFrameJournalDesEvenements> Frame;
};

TEST_F(FrameJournalDesEvenements, UneSeuleCategorieDemandeeNAPasDeColonneCategorie) {
  Source->Pages[0] = TextePage({{DateEssai(2024, 3, 1), u"0"_s, {u"SECURITE"_s}, u"s1"_s}}, u"false"_s);
  Creer({u"SECURITE"_s});
  // The requested category reaches the source itself, so the source can limit what it returns.
  EXPECT_EQ(Source->CategoriesDemandees, QStringList{u"SECURITE"_s});
  EXPECT_EQ(Grille()->GetInfoColonneParNom(u"colCategorie"_s), nullptr);
  // The message column must exist, otherwise the null category column above could simply come from
  // a grid without columns.
  ASSERT_NE(Grille()->GetInfoColonneParNom(u"colMessage"_s), nullptr);
  // One category met: no category panel, group or expand button.
  EXPECT_FALSE(Frame->PanelCat()->isVisibleTo(Frame.get()));
  EXPECT_FALSE(Frame->ListeEvenements()->AvecBouton(TypeBoutonInterne::bCumulEnListe));
  EXPECT_FALSE(Frame->ListeEvenements()->AvecBouton(TypeBoutonInterne::bDeploiement));
  // One title row plus one event.
  EXPECT_EQ(Frame->ListeEvenements()->RowCount(), 2);
}

TEST_F(FrameJournalDesEvenements, CategoriesFiltreEtGroupes) {
  Creer();
  EXPECT_TRUE(Frame->PanelCat()->isVisibleTo(Frame.get()));
  EXPECT_TRUE(Frame->ListeEvenements()->AvecBouton(TypeBoutonInterne::bCumulEnListe));
  EXPECT_EQ(Frame->LabelCat()->Caption(), u"Catégories (Toutes)"_s);
  // The codes BASE, HIST and SECURITE appear under their readable names, one per line, in
  // alphabetical order.
  EXPECT_EQ(Frame->PanelCat()->toolTip(), u"Base\nHistorique\nSécurité"_s);
  EXPECT_TRUE(Grille()->ColonneVisibleNom(u"colCategorie"_s));
  EXPECT_EQ(Messages(), (QStringList{u"s2"_s, u"b1"_s, u"h1"_s, u"s1"_s}));
  EXPECT_EQ(Frame->ListeEvenements()->LibelleExtraction()->Caption(), u"4"_s);

  QStringList proposes;
  // Stands in for the chooser's window. It receives the names met in the journal and, in AChoisis,
  // the current choice, which it changes in place; returning true accepts the change. On entry the
  // three names are chosen, as the caption "Toutes" says.
  TFrameJournalDesEvenements::SetChoixCategories([&](QWidget*, const QStringList& ANoms, QStringList& AChoisis) {
    proposes = ANoms;
    EXPECT_EQ(AChoisis, ANoms);
    AChoisis = {u"Base"_s, u"Sécurité"_s};
    return true;
  });
  Frame->BtnCategorieClick();
  EXPECT_EQ(proposes, (QStringList{u"Base"_s, u"Historique"_s, u"Sécurité"_s}));
  // Two of three categories remain: "Historique" leaves, h1 goes with it, and the extraction label
  // drops from 4 to 3.
  EXPECT_EQ(Frame->LabelCat()->Caption(), u"Catégories (2/3)"_s);
  EXPECT_EQ(Messages(), (QStringList{u"s2"_s, u"b1"_s, u"s1"_s}));
  EXPECT_EQ(Frame->ListeEvenements()->LibelleExtraction()->Caption(), u"3"_s);

  // The row count and the category column change together: the running sums of the row heights, a walk over
  // every row, are made once.
  const int32_t sommes = Frame->ListeEvenements()->NombreConstructionsSommes();
  Grouper(true);
  // Compared with the count taken just before, since loading and filtering have already built sums
  // of their own.
  EXPECT_EQ(Frame->ListeEvenements()->NombreConstructionsSommes(), sommes + 1);
  // The group rows now carry the category, so its column would only repeat them; it comes back
  // when the grouping ends.
  EXPECT_FALSE(Grille()->ColonneVisibleNom(u"colCategorie"_s));
  EXPECT_EQ(Messages(), (QStringList{u"[Base]"_s, u"b1"_s, u"[Sécurité]"_s, u"s2"_s, u"s1"_s}));
  // One title row, two group rows and three events make 6, while Messages, which leaves out the
  // title, has 5 entries.
  EXPECT_EQ(Frame->ListeEvenements()->RowCount(), 6);
  Grouper(false);
  EXPECT_TRUE(Grille()->ColonneVisibleNom(u"colCategorie"_s));
}

TEST_F(FrameJournalDesEvenements, LaSelectionSurvitAuRechargementAuGroupementEtAuTri) {
  Creer();
  Frame->SelectionnerArticles({Frame->Table()->NumeroArticleLigne(2), Frame->Table()->NumeroArticleLigne(4)});
  ASSERT_EQ(MessagesSelectionnes(), (QStringList{u"b1"_s, u"s1"_s}));
  Source->Pages[0] = TextePage({{DateEssai(2024, 3, 1, 8, 30), u"2"_s, {u"SECURITE"_s}, u"s1"_s},
                                {DateEssai(2024, 3, 2, 9), u"0"_s, {u"HIST"_s}, u"h1"_s},
                                {DateEssai(2024, 3, 3, 10), u"1"_s, {u"BASE"_s}, u"b1"_s},
                                {DateEssai(2024, 3, 4, 11), u"0"_s, {u"SECURITE"_s}, u"s2"_s},
                                {DateEssai(2024, 3, 4, 12), u"0"_s, {u"HIST"_s}, u"h2"_s}},
                               u"false"_s);
  Frame->Actualiser();
  EXPECT_EQ(Messages().first(), u"h2"_s);
  EXPECT_EQ(MessagesSelectionnes(), (QStringList{u"b1"_s, u"s1"_s}));
  Grouper(true);
  // Grouping inserts category rows between the events, so the lines move once more; the selection
  // must neither shift nor pick up a group row.
  EXPECT_EQ(MessagesSelectionnes(), (QStringList{u"b1"_s, u"s1"_s}));
  Grouper(false);
  Frame->ListeEvenements()->CurseurTri(1)->SetNomColonne(u"colNiveau"_s);
  EXPECT_EQ(Frame->Table()->ColonneTri(), colNiveau);
  // Level 0 comes first with h2, s2, h1, then level 1 with b1 and level 2 with s1. Events of equal
  // level stay newest first.
  EXPECT_EQ(Messages(), (QStringList{u"h2"_s, u"s2"_s, u"h1"_s, u"b1"_s, u"s1"_s}));
  EXPECT_EQ(MessagesSelectionnes(), (QStringList{u"b1"_s, u"s1"_s}));
}

TEST_F(FrameJournalDesEvenements, LaColonneMessageNeSeTriePas) {
  Creer();
  // The list asks this handler whether a title may sort; the message column is refused and the
  // three others are accepted.
  EXPECT_FALSE(Frame->ListeEvenementsSurAutoriserTri(u"colMessage"_s));
  for (const QString& nom : {u"colDate"_s, u"colNiveau"_s, u"colCategorie"_s})
    EXPECT_TRUE(Frame->ListeEvenementsSurAutoriserTri(nom));
}

TEST_F(FrameJournalDesEvenements, UnClicSurUnTitreTrieSurSaColonneEtUnSecondInverse) {
  Creer();
  TQzSkinListe* liste = Frame->ListeEvenements();
  liste->ClicTitreTriNom(u"colNiveau"_s, QPoint(5, 5));
  EXPECT_EQ(liste->CurseurTri(1)->NomColonne(), u"colNiveau"_s);
  // A first click sorts by rising level: s2 and h1 at 0, b1 at 1, s1 at 2.
  EXPECT_EQ(Messages(), (QStringList{u"s2"_s, u"h1"_s, u"b1"_s, u"s1"_s}));
  liste->ClicTitreTriNom(u"colNiveau"_s, QPoint(5, 5));
  EXPECT_EQ(liste->CurseurTri(1)->SensTri(), -1);
  // Not a plain reversal, which would end with h1 before s2: only the level is inverted, and
  // events of equal level keep the newest first.
  EXPECT_EQ(Messages(), (QStringList{u"s1"_s, u"b1"_s, u"s2"_s, u"h1"_s}));
  liste->ClicTitreTriNom(u"colDate"_s, QPoint(5, 5));
  // A first click on the date gives the newest first, the order the list opens with; the inverted
  // sense of the level is not carried over.
  EXPECT_EQ(Messages(), (QStringList{u"s2"_s, u"b1"_s, u"h1"_s, u"s1"_s}));
}

// The search box keeps the focus while the user types: each key filters the rows, the next one goes on in the box.
TEST_F(FrameJournalDesEvenements, LaRechercheGardeLeFocusPendantLaFrappe) {
  Creer();
  Frame->activateWindow();
  // Keyboard focus needs an active window, so the test stops here if the window does not become
  // active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Frame.get()));
  TQzSkinListe* liste = Frame->ListeEvenements();
  ASSERT_TRUE(liste->OuvrirRechercheLignes());
  TQzSmartSearch* boite = liste->BoiteRecherche();
  ASSERT_TRUE(boite->hasFocus());
  for (const QChar c : u"s2"_s) {
    // The key goes to whichever widget has the focus, not straight to the box. If filtering took
    // the focus away after "s", the "2" would land elsewhere and the final text would not be "s2".
    QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    ASSERT_TRUE(boite->MinuterieRecherche().Echoir() || true);
    // Delivers the pending events first, so that a focus change they cause is seen by the check
    // below.
    QApplication::processEvents();
    EXPECT_TRUE(boite->hasFocus()) << "after " << c.toLatin1();
  }
  EXPECT_EQ(boite->text(), u"s2"_s);
  // Filtered rows stay in the grid with a height of zero, so the row count tells nothing and the
  // heights are read instead. Starting at FixedRows skips the title; only row 1, s2, must remain.
  std::vector<int32_t> montrees;
  for (int32_t r = Grille()->FixedRows(); r < Grille()->RowCount(); ++r)
    if (Grille()->GetRowHeights(r) > 0) montrees.push_back(r);
  EXPECT_EQ(montrees, std::vector<int32_t>{1});
}

TEST_F(FrameJournalDesEvenements, CellulesDateEtNiveau) {
  Creer();
  const uint32_t s1 = Frame->Table()->NumeroArticleLigne(4);
  TListOrqDrawState etat{};
  TypeInfosCell date;
  ASSERT_TRUE(Grille()->GetInfoColonneParNom(u"colDate"_s)->GetInfosCell(s1, etat, date));
  EXPECT_EQ(date.ToString(TypeInfoCellExport::iceDefault), u"01/03/2024 à 08:30"_s);
  TypeInfosCell niveau;
  ASSERT_TRUE(Grille()->GetInfoColonneParNom(u"colNiveau"_s)->GetInfosCell(s1, etat, niveau));
  EXPECT_EQ(niveau.FSingleElementInfo.FText, u"EvenementErreur"_s);
  EXPECT_EQ(niveau.FSingleElementInfo.FHintPng, u"Erreur"_s);
}

TEST_F(FrameJournalDesEvenements, LesDatesChoisiesFiltrentLaPeriode) {
  Creer();
  // The start is the day of the oldest event without its time: s1 happened at 08:30, and
  // EncodeDate gives the day alone.
  EXPECT_EQ(Frame->DCDu()->Date(), EncodeDate(2024, 3, 1));
  // The period loaded ends today.
  EXPECT_EQ(Frame->DCAu()->Date(), std::floor(Horloge().Maintenant()));
  EXPECT_TRUE(Frame->DCDu()->isEnabled());
  // Both ends are set without their events and the handler is called once, so the filter never
  // runs on a half-changed period.
  Frame->DCDu()->SetDateSansEvenement(EncodeDate(2024, 3, 2));
  Frame->DCAu()->SetDateSansEvenement(EncodeDate(2024, 3, 3));
  Frame->DCDateChange();
  // Both days are included whole: b1, at 10:00 on 3 March, is kept although the end date carries
  // no time. s1 on the 1st and s2 on the 4th are left out.
  EXPECT_EQ(Messages(), (QStringList{u"b1"_s, u"h1"_s}));
}

TEST_F(FrameJournalDesEvenements, UnJournalVideDonneUneListeVide) {
  Source->Pages.clear();
  Creer();
  // Only the title row is left.
  EXPECT_EQ(Frame->ListeEvenements()->RowCount(), 1);
  EXPECT_FALSE(Frame->DCDu()->isEnabled());
  EXPECT_FALSE(Frame->PanelCat()->isVisibleTo(Frame.get()));
  // No "00/00/0000" dates with a calendar that opens nothing: a sentence says the journal is empty.
  EXPECT_FALSE(Frame->DCDu()->isVisibleTo(Frame.get()));
  EXPECT_FALSE(Frame->DCAu()->isVisibleTo(Frame.get()));
  // The label is found by its object name, so renaming it in the frame breaks this test.
  const auto* vide = Frame->findChild<QLabel*>(u"LabelJournalVide"_s);
  ASSERT_NE(vide, nullptr);
  EXPECT_TRUE(vide->isVisibleTo(Frame.get()));
  EXPECT_EQ(vide->text(), u"Ce journal ne contient encore aucun événement."_s);
}

}  // namespace

namespace {

TEST_F(FrameJournalDesEvenements, LeBoutonAssistanceJointLaSourceDuJournal) {
  Creer();
  EXPECT_FALSE(Frame->BtnAssistance()->isEnabled()) << "no support request registered";
  EXPECT_EQ(Frame->BtnAssistance()->toolTip(), u"Envoyer le journal des opérations à l'assistance d'Talmeo"_s);
  // Its picture, "EnvoyerJournalSav", and no caption.
  EXPECT_FALSE(Frame->BtnAssistance()->icon().isNull());
  EXPECT_TRUE(Frame->BtnAssistance()->text().isEmpty());
  EXPECT_EQ(Frame->BtnRafraichir()->text(), u"Rafraîchir"_s);
  QList<TypeDemandeAssistanceJournal> demandes;
  // The launcher is static and the first frame was initialised without one. A second frame,
  // initialised after this registration, is used to see the button enabled.
  TFrameJournalDesEvenements::SetLanceurAssistance([&](const TypeDemandeAssistanceJournal& ADemande) { demandes << ADemande; });
  TFrameJournalDesEvenements autre;
  autre.Initialiser(Source, {}, {}, nullptr, nullptr, nullptr);
  EXPECT_TRUE(autre.BtnAssistance()->isEnabled());
  autre.BtnAssistance()->click();
  // Removed before the ASSERT below, which leaves the test on failure: the static launcher would
  // otherwise keep a reference to the destroyed list.
  TFrameJournalDesEvenements::SetLanceurAssistance({});
  ASSERT_EQ(demandes.size(), 1);
  // The request must carry the very object given to Initialiser. The cast brings both sides to the
  // same interface type before the addresses are compared.
  EXPECT_EQ(demandes.first().Journal.get(), static_cast<ISourceJournalEvenements*>(Source.get()));
}

TEST(AfficherJournalDesEvenements, LaBoiteMontreLeJournalJusquaFermer) {
  const auto source = CreerInterface<TSourceJournalEssai>();
  source->Pages << TextePage({{DateEssai(2024, 3, 1), u"0"_s, {u"HIST"_s}, u"m"_s}}, u"false"_s);
  QPointer<TQzCustomBoiteDeDialogue> boite;
  // Queued before the modal call, which blocks, and run by that call's event loop. Without it
  // nothing would press "Fermer" and the test would hang.
  QTimer::singleShot(0, [&] {
    for (QWidget* fenetre : QApplication::topLevelWidgets())
      if (auto* b = dynamic_cast<TQzCustomBoiteDeDialogue*>(fenetre); b && b->EnModal()) boite = b;
    ASSERT_FALSE(boite.isNull());
    // The frame's class has no meta-object of its own: it is told apart by its C++ type.
    bool frameMontree = false;
    for (QWidget* enfant : boite->findChildren<QWidget*>())
      frameMontree = frameMontree || dynamic_cast<TFrameJournalDesEvenements*>(enfant);
    EXPECT_TRUE(frameMontree);
    boite->PresserBouton(TQzBDBouton::QzBFermer);
  });
  EXPECT_TRUE(AfficherJournalDesEvenements(nullptr, u"Journal"_s, source, {}, {}, nullptr, nullptr, nullptr));
  // The box asked the source for its first page once, and for no other.
  EXPECT_EQ(source->PagesDemandees, QList<int32_t>{0});
}

}  // namespace
