/*
 * Checks three pieces of debugging support: a buffer that hands out numbers for stored texts, the
 * glyph name list with its replaceable source, and the inventory of drawn items. All three are
 * reached through static or free functions, so their state outlasts a single test. The buffer
 * tests therefore compare numbers with the first one they receive, and the other tests put back
 * what they changed. Releasing the buffer cannot be undone within a run, so that case runs in a
 * child process.
 */
#include "Texte/Traces/ListeImagesDebogueur.h"
#include "Texte/NomsGlyphes.h"
#include "Texte/Options/OptionsLibrairies.h"
#include "Texte/Traces/TamponEvaluationsDebogueur.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

TEST(TamponEvaluationsDebogueur, IdentifiantsSuccessifsEtTexteVide) {
  const uint32_t premier = TTamponEvaluationsDebogueur::AjouterEvaluation(u"un"_s);
  // Another test may have filled the buffer first, so only the lower bound is fixed; 0 is kept for
  // empty text.
  EXPECT_GE(premier, 1u);
  EXPECT_EQ(TTamponEvaluationsDebogueur::AjouterEvaluation(u"deux"_s), premier + 1);
  EXPECT_EQ(TTamponEvaluationsDebogueur::AjouterEvaluation(QString()), 0u);
  // The empty text in between used up no number, so this one follows "deux" directly.
  EXPECT_EQ(TTamponEvaluationsDebogueur::AjouterEvaluation(u"trois"_s), premier + 2);
  EXPECT_EQ(TTamponEvaluationsDebogueur::GetEvaluation(premier + 1), u"deux"_s);
  EXPECT_TRUE(TTamponEvaluationsDebogueur::GetEvaluation(0).isEmpty());
  EXPECT_THROW(TTamponEvaluationsDebogueur::GetEvaluation(premier + 1000), EListError);
}

TEST(TamponEvaluationsDebogueur, TailleDuLitteralCite) {
  const uint32_t id = TTamponEvaluationsDebogueur::AjouterEvaluation(u"l'a"_s);
  // The size covers the outer quotes and the doubled inner one: 'l''a' is 6 characters, and the
  // empty text of number 0 is '' with 2.
  EXPECT_EQ(TTamponEvaluationsDebogueur::TailleEvaluation(id), 6);
  EXPECT_EQ(TTamponEvaluationsDebogueur::TailleEvaluation(0), 2);
}

// In a child process: the buffer is freed for the rest of that process only.
TEST(TamponEvaluationsDebogueurMort, AppelApresFinalisationLeve) {
  // Number 0 normally returns an empty text, so an exception here can only come from the finalised
  // state. Exit code 0 means the expected message, 2 another message, 1 no exception.
  EXPECT_EXIT(
      {
        TTamponEvaluationsDebogueur::AjouterEvaluation(u"x"_s);
        TTamponEvaluationsDebogueur::Finaliser();
        try {
          TTamponEvaluationsDebogueur::GetEvaluation(0);
        } catch (const Exception& e) {
          _exit(e.Message() == u"Le tampon d'évaluations a déjà été détruit."_s ? 0 : 2);
        }
        _exit(1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(NomsGlyphes, ListeStatique) {
  const std::vector<TNomGlyphe> liste = CreerListeNomsGlyphes();
  ASSERT_FALSE(liste.empty());
  EXPECT_EQ(liste.front().Nom, u"C_icon_afficher_masquer"_s);
  EXPECT_EQ(liste.front().CodePoint, 59985u);
}

// The inventory of drawn items, with the option that allows it set by each case; both restored after.
class ListeImagesDebogueur : public ::testing::Test {
 protected:
  void TearDown() override {
    TDebuggerListeImage::Reset();
    PublicationOptionsLibrairies().Publier(FOptions);
  }
  static void Espion(bool actif) {
    PublicationOptionsLibrairies().Modifier([actif](TypeOptionsLibrairies& o) { o.EspionStructureTalmeo = actif; });
  }
  // A copy taken when the fixture is built, before the test body changes the option, so TearDown
  // can publish the original values.
  const TypeOptionsLibrairies FOptions = *OptionsLibrairies();
};

TEST_F(ListeImagesDebogueur, RienSansLOptionPuisChaqueTexteUneFoisParGenre) {
  Espion(false);
  TDebuggerListeImage::TraceTexteBrut(u"Valider"_s);
  EXPECT_TRUE(TDebuggerListeImage::Contenu(TDebuggerListeImage::dtTextBrut).isEmpty());

  Espion(true);
  // The repeated text is kept once, and neither the null string nor the lone NUL character is
  // recorded.
  for (const QString& texte : {u"Valider"_s, u"Annuler"_s, u"Valider"_s, QString(), QString(QChar(0))})
    TDebuggerListeImage::TraceTexteBrut(texte);
  TDebuggerListeImage::TraceVornFontChar(u"#F059 C_icon_question_sign"_s);
  TDebuggerListeImage::TraceImgRessource(u"LOGO_PNG"_s);
  EXPECT_EQ(TDebuggerListeImage::Contenu(TDebuggerListeImage::dtTextBrut), (QStringList{u"Annuler"_s, u"Valider"_s}));
  EXPECT_EQ(TDebuggerListeImage::Contenu(TDebuggerListeImage::dtVornChar), QStringList{u"#F059 C_icon_question_sign"_s});
  EXPECT_EQ(TDebuggerListeImage::Contenu(TDebuggerListeImage::dtPng), QStringList{u"LOGO_PNG"_s});

  TDebuggerListeImage::Reset();
  for (auto genre : {TDebuggerListeImage::dtVornChar, TDebuggerListeImage::dtPng, TDebuggerListeImage::dtTextBrut})
    EXPECT_TRUE(TDebuggerListeImage::Contenu(genre).isEmpty());
}

TEST(NomsGlyphes, UneSourceEnregistreeRemplaceLaListeConnueJusquaSonRetrait) {
  const TSourceNomsGlyphes avant = DefinirSourceNomsGlyphes(
      [] { return std::vector<TNomGlyphe>{{u"C_icon_glass"_s, 0xF000}, {u"C_icon_music"_s, 0xF001}}; });
  const std::vector<TNomGlyphe> liste = CreerListeNomsGlyphes();
  // Put back before the assertions: a failing ASSERT_EQ leaves the test at once and would leave
  // the two-glyph source in place for later tests.
  DefinirSourceNomsGlyphes(avant);
  ASSERT_EQ(liste.size(), 2u);
  EXPECT_EQ(liste[1].Nom, u"C_icon_music"_s);
  EXPECT_EQ(liste[1].CodePoint, 0xF001u);
  EXPECT_EQ(CreerListeNomsGlyphes().front().Nom, u"C_icon_afficher_masquer"_s);
}

}  // namespace
