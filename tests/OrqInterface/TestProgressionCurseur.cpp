// The progress indicator shown by the cursor: the busy cursor while it is active, its own override cursor only.

#include "CommunProduits/Affichage/Progression/ProgressionCurseur.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

namespace {

// Checks a progress indicator whose only visible effect is the application's override cursor, a
// stack shared by the whole process. Each test creates one, switches it with Afficher and Masquer,
// and reads the top of the stack through this function, which answers false when the stack is
// empty. The fixture empties the stack after each test, so a cursor left by a failed check cannot
// reach the next one.
bool CurseurOccupe() {
  const QCursor* c = QGuiApplication::overrideCursor();
  return c != nullptr && c->shape() == Qt::WaitCursor;
}

class ProgressionCurseur : public ::testing::Test {
 protected:
  void TearDown() override {
    while (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
  }
};

TEST_F(ProgressionCurseur, DemarrerMontreLeCurseurOccupeEtLaLiberationLeRetire) {
  IPtr<IProgression> p = CreerProgressionCurseur();
  p->Masquer();  // stop without start: nothing
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(p->EstAffiche());
  p->Afficher();
  EXPECT_TRUE(p->EstAffiche());
  EXPECT_TRUE(CurseurOccupe());
  p->Afficher();  // started again: still one cursor of ours
  // Dropping the last reference must remove the cursor without Masquer. Had the second Afficher
  // pushed another one, it would still be on the stack here.
  p = nullptr;
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ProgressionCurseur, LArretLaisseLeCurseurOccupePoseParUnAutre) {
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  IPtr<IProgression> p = CreerProgressionCurseur();
  p->Afficher();
  p->Masquer();
  EXPECT_TRUE(CurseurOccupe());
  p->Masquer();
  EXPECT_TRUE(CurseurOccupe());
  // Both cursors have the same shape, so this single restore is the proof: an empty stack
  // afterwards means exactly one cursor, the foreign one, was left.
  QGuiApplication::restoreOverrideCursor();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ProgressionCurseur, LesValeursSontGardeesEtAvancerNeLesChangePas) {
  IPtr<IProgression> p = CreerProgressionCurseur();
  EXPECT_EQ(p->GetValeurMax(), 0);
  p->SetValeurMin(-3);
  p->SetValeurMax(250);
  p->SetValeur(42);
  p->SetOptions(TQzPatienceOptions{QzPOInfinie});
  p->Afficher();
  p->Avancer(5);
  EXPECT_TRUE(CurseurOccupe());
  // Avancer(5) does not make it 47.
  EXPECT_EQ(p->GetValeur(), 42);
  EXPECT_EQ(p->GetValeurMin(), -3);
  EXPECT_EQ(p->GetValeurMax(), 250);
  EXPECT_EQ(p->GetOptions(), TQzPatienceOptions{QzPOInfinie});
  EXPECT_FALSE(p->EstInterrompu());
  const QRect r = p->GetScreenRect();
  EXPECT_EQ(r.left(), 0);
  EXPECT_EQ(r.top(), 0);
  EXPECT_EQ(r.width(), 0);
  EXPECT_EQ(r.height(), 0);
  p->Masquer();
  p->Avancer(1);  // inactive: no cursor
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
