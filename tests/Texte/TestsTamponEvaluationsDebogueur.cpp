#include "Texte/NomsGlyphes.h"
#include "Texte/TamponEvaluationsDebogueur.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

TEST(TamponEvaluationsDebogueur, IdentifiantsSuccessifsEtTexteVide) {
  const uint32_t premier = TTamponEvaluationsDebogueur::AjouterEvaluation(u"un"_s);
  EXPECT_GE(premier, 1u);
  EXPECT_EQ(TTamponEvaluationsDebogueur::AjouterEvaluation(u"deux"_s), premier + 1);
  EXPECT_EQ(TTamponEvaluationsDebogueur::AjouterEvaluation(QString()), 0u);
  EXPECT_EQ(TTamponEvaluationsDebogueur::AjouterEvaluation(u"trois"_s), premier + 2);
  EXPECT_EQ(TTamponEvaluationsDebogueur::GetEvaluation(premier + 1), u"deux"_s);
  EXPECT_TRUE(TTamponEvaluationsDebogueur::GetEvaluation(0).isEmpty());
  EXPECT_THROW(TTamponEvaluationsDebogueur::GetEvaluation(premier + 1000), EListError);
}

TEST(TamponEvaluationsDebogueur, TailleDuLitteralCite) {
  const uint32_t id = TTamponEvaluationsDebogueur::AjouterEvaluation(u"l'a"_s);
  EXPECT_EQ(TTamponEvaluationsDebogueur::TailleEvaluation(id), 6);
  EXPECT_EQ(TTamponEvaluationsDebogueur::TailleEvaluation(0), 2);
}

// In a child process: the buffer is freed for the rest of that process only.
TEST(TamponEvaluationsDebogueurMort, AppelApresFinalisationLeve) {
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

}  // namespace
