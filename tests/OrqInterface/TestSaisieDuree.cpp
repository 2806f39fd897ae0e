// The in-place editor of durations and times of day: refused values explained while the edit goes on, the
// bounds cut to twenty thousand days, the empty field as an undefined or a zero duration, the keys of the
// decimal sequence mode, a cancelled edit that leaves the value alone, and an edit started during another.

#include "CommunProduits/Affichage/Saisies/ChampsSaisie.h"
#include "CommunProduits/Affichage/Saisies/ChampsSaisieDuree.h"
#include "OutilsSaisieEnPlace.h"

#include <QTest>

namespace saisie_en_place {
namespace {

using enum TypeToucheDeValidation;

// Drives the real duration and time editors with simulated keys and compares the value, the
// closing key and the recorded alerts. A test hands its steps to Planifier before it opens the
// editor, because the editing call returns only when the edit is over. One more step is planned
// for each alert that keeps the edit going, and the last step must end the edit. Values count in
// days, so 1.0 / 24 is one hour.
class ChampsSaisieDuree : public FixtureSaisieEnPlace {
 protected:
  bool Editer(TypeDuree& ADuree, TypeOptionsSaisieDuree AOptions, TypeDuree AMin = -1.0, TypeDuree AMax = 1.0,
              TypeDuree ASequence = 0.0) {
    const bool resultat = EditerDureeDansRect(FHote, Cellule(), AMin, AMax, ASequence, FTouche, ADuree, AOptions);
    // Runs the events still queued when the edit returns, before the test looks at the result or
    // opens another editor.
    QApplication::processEvents();
    return resultat;
  }
  static void Remplacer(QLineEdit* AEditeur, const QString& ATexte) {
    // With everything selected, the first key typed replaces the old text instead of adding to it.
    AEditeur->selectAll();
    QTest::keyClicks(AEditeur, ATexte);
  }
  TypeToucheDeValidation FTouche = tvAucune;
};

TEST_F(ChampsSaisieDuree, UneHeureAuDelaDeVingtQuatreHeuresEstExpliqueeEtLaSaisieContinue) {
  TDateTime heure = 8.5 / 24;
  // A starting text that the editor must not show: it opens on 08h30, made from heure, and the
  // text is overwritten on acceptance.
  QString texte = QStringLiteral("non vidé");
  Planifier({[](QLineEdit* e) {
               EXPECT_EQ(e->text(), QStringLiteral("08h30"));
               EXPECT_EQ(e->selectedText(), e->text());
               Remplacer(e, QStringLiteral("25h00"));
               QTest::keyClick(e, Qt::Key_Return);
             },
             [&](QLineEdit* e) {
               ASSERT_EQ(FBoites->Boites.size(), 1u);
               EXPECT_EQ(FBoites->Boites[0].Message, QStringLiteral("L'heure doit être comprise entre 0h00 et 24h00"));
               EXPECT_EQ(FBoites->Boites[0].Genre, TypeGenreMessageSimple::gmsAlerte);
               // The refused 25h00 is gone: the alert puts the initial 08h30 back, selected, so
               // that typing replaces it.
               EXPECT_EQ(e->text(), QStringLiteral("08h30"));
               EXPECT_EQ(e->selectedText(), QStringLiteral("08h30"));
               Remplacer(e, QStringLiteral("sept"));
               QTest::keyClick(e, Qt::Key_Return);
             },
             [&](QLineEdit* e) {
               ASSERT_EQ(FBoites->Boites.size(), 2u);
               EXPECT_EQ(FBoites->Boites[1].Message, QStringLiteral("La valeur saisie n'a pas le format attendu"));
               // Accepted without the leading zero: the text comes back as 09h15 and the value as
               // 9.25 / 24.
               Remplacer(e, QStringLiteral("9h15"));
               QTest::keyClick(e, Qt::Key_Tab);
             }});
  EXPECT_TRUE(EditerHeureDansRect(FHote, Cellule(), 0, nullptr, FTouche, heure, texte));
  EXPECT_EQ(texte, QStringLiteral("09h15"));
  EXPECT_DOUBLE_EQ(heure, 9.25 / 24);
  EXPECT_EQ(FTouche, tvTabulationAvant);
}

TEST_F(ChampsSaisieDuree, LesBornesSontLimiteesAVingtMilleJours) {
  TypeDuree duree = 1.0 / 24;
  Planifier({[](QLineEdit* e) {
               EXPECT_EQ(e->text(), QStringLiteral("1h00"));
               // One hour too many: 20000 days of 24 hours make 480000 hours, whatever wider
               // bounds the caller gives.
               Remplacer(e, QStringLiteral("480001h00"));
               QTest::keyClick(e, Qt::Key_Return);
             },
             [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Escape); }});
  EXPECT_FALSE(Editer(duree, {}, -1e9, 1e9));
  ASSERT_EQ(FBoites->Boites.size(), 1u);
  EXPECT_EQ(FBoites->Boites[0].Message, QStringLiteral("La durée doit être comprise entre -480000h00 et 480000h00."));
  // Cancelled: the value is left as it was.
  EXPECT_EQ(duree, 1.0 / 24);
}

TEST_F(ChampsSaisieDuree, UnChampVideDonneLaDureeIndefinieOuZero) {
  TypeDuree duree = DureeIndefinie;
  Planifier({[](QLineEdit* e) {
    EXPECT_TRUE(e->text().isEmpty());
    QTest::keyClick(e, Qt::Key_Return);
  }});
  EXPECT_TRUE(Editer(duree, {SD_AutoriserValeurIndefinie}));
  // Compared by its bits, because the undefined duration is a NaN and a NaN never equals itself.
  EXPECT_EQ(ReelEnBits(duree), 0xFFF8000000000000ull);

  duree = 0.5;
  Planifier({[](QLineEdit* e) {
    e->clear();
    QTest::keyClick(e, Qt::Key_Return);
  }});
  EXPECT_TRUE(Editer(duree, {SD_AutoriserValeurVide}));
  // The bits also tell 0.0 from -0.0, which == would take as equal.
  EXPECT_EQ(ReelEnBits(duree), ReelEnBits(0.0));

  // Without either, an empty field is a format error.
  duree = 0.5;
  Planifier({[](QLineEdit* e) {
               e->clear();
               QTest::keyClick(e, Qt::Key_Return);
             },
             [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Escape); }});
  EXPECT_FALSE(Editer(duree, {}));
  EXPECT_EQ(duree, 0.5);
  ASSERT_EQ(FBoites->Boites.size(), 1u);
}

TEST_F(ChampsSaisieDuree, EnCentiemesEtSequencesLesLettresNeSeTapentPas) {
  TypeDuree duree = 3.0 / 24;
  const QString separateur(FormatSettings().DecimalSeparator);
  Planifier({[&](QLineEdit* e) {
    // In hundredths the figures after the separator are parts of an hour, not minutes: 3.0 / 24
    // shows as 3, the separator and 00.
    EXPECT_EQ(e->text(), QStringLiteral("3") + separateur + QStringLiteral("00"));
    e->clear();
    // The letters a, b and z are dropped one by one, while the digits and both the point and the
    // comma go in, whichever of them is the locale's separator.
    QTest::keyClicks(e, QStringLiteral("a1b.2,3z"));
    EXPECT_EQ(e->text(), QStringLiteral("1.2,3"));
    QTest::keyClick(e, Qt::Key_Escape);
  }});
  EXPECT_FALSE(Editer(duree, {SD_EnCentieme, SD_EnSequence}, 0.0, 1.0, 1.0 / 24));
  EXPECT_EQ(duree, 3.0 / 24);
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esAnnulation);
}

TEST_F(ChampsSaisieDuree, UneHeureSurPlacePendantUneAutreSaisieLaValideSansSOuvrir) {
  QString texte = QStringLiteral("abc");
  TDateTime heure = 0.25;
  QString texteHeure;
  // Starts at true so that the false expected below can come only from the nested call.
  bool ouverte = true;
  Planifier({[&](QLineEdit* e) {
    QTest::keyClicks(e, QStringLiteral("d"));
    TypeToucheDeValidation touche = tvAucune;
    // Called while the text editor is still running: it returns false with heure untouched, and
    // the outer edit ends accepted with the d already typed.
    ouverte = EditerHeureSurPlace(FHote, 0, nullptr, touche, heure, texteHeure);
  }});
  EXPECT_TRUE(EditerTexteDansRect(FHote, Cellule(), 0, false, false, nullptr, FTouche, texte));
  EXPECT_FALSE(ouverte);
  EXPECT_EQ(texte, QStringLiteral("abcd"));
  EXPECT_EQ(heure, 0.25);
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esValidationParSortirSiEnSaisie);
}

}  // namespace
}  // namespace saisie_en_place
