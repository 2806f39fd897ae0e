// Lazy in-cell controls of a selection list: they wait while the user scrolls and are finished once scrolling
// stops; the scrolling timer runs in manual mode.

#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Listes/AscenseursListe.h"
#include "Listes/ControleParesseux.h"
#include "SelecEditionEssai.h"

#include <gtest/gtest.h>

namespace defilement_liste_selec_tests {

using namespace selec_edition_essai;
using enum TypeOptionListeSelec;

class TControleDerive : public TControleParesseuxBase {};

class DefilementListeSelec : public FixtureSelecEdition {
 protected:
  void SetUp() override {
    FixtureSelecEdition::SetUp();
    TMinuterieFenetre::DefinirManuelles(true);
  }
  void TearDown() override {
    TMinuterieFenetre::DefinirManuelles(false);
    FixtureSelecEdition::TearDown();
  }
  void Inscrire(TControleParesseuxBase& AControle, intptr_t AParametre) {
    AControle.DemanderPlacement(liste.get(), liste.get(), AParametre);
    QApplication::processEvents();
  }
};

TEST_F(DefilementListeSelec, LesControlesAttendentLaFinDuDefilement) {
  Construire({cSelecAvecMultiSelection});
  TControleParesseuxBase base;
  TControleDerive derive;
  base.SetPret(false);
  Inscrire(base, 7);
  // Placement is a queued call: nothing before the event loop turns.
  derive.DemanderPlacement(liste.get(), liste.get(), 8);
  EXPECT_EQ(derive.Grille(), nullptr);
  QApplication::processEvents();
  EXPECT_EQ(base.Grille(), Grille());
  EXPECT_EQ(base.Parametre(), 7);
  EXPECT_FALSE(base.Defilement());
  EXPECT_EQ(liste->NombreControlesDifferes(), 2);

  // The first scroll step processes once (the derived control goes) and starts the 500 ms timer.
  liste->ListeChoixOnBeforeScroll();
  EXPECT_TRUE(liste->DefilementEnCours());
  EXPECT_TRUE(derive.Finalise());
  EXPECT_EQ(liste->NombreControlesDifferes(), 1);
  EXPECT_EQ(liste->TimerDefilement().Delai(), 500);
  liste->ListeChoixPreTopLeftChanged();
  EXPECT_EQ(liste->TimerDefilement().Delai(), 50);
  liste->ListeChoixOnBeforeScroll();
  EXPECT_EQ(liste->TimerDefilement().Delai(), 500);
  // A control asking meanwhile learns that scrolling goes on.
  base.DemanderDefilement(liste.get(), liste.get());
  QApplication::processEvents();
  EXPECT_TRUE(base.Defilement());

  // The timer fires: a base control not ready keeps waiting, the content hears it, scrolling ends.
  const int32_t avant = contenu.NbApresCreationControles;
  ASSERT_TRUE(liste->TimerDefilement().Echoir());
  EXPECT_FALSE(liste->DefilementEnCours());
  EXPECT_FALSE(liste->TimerDefilement().Active());
  EXPECT_FALSE(base.Finalise());
  EXPECT_EQ(contenu.NbApresCreationControles, avant + 1);

  // Ready meanwhile, it goes when the scroll bar is released.
  liste->ListeChoixOnBeforeScroll();
  EXPECT_FALSE(base.Finalise());
  base.SetPret(true);
  liste->ListeChoixScrollBarMouseUp();
  EXPECT_FALSE(liste->DefilementEnCours());
  EXPECT_TRUE(base.Finalise());
  EXPECT_EQ(liste->NombreControlesDifferes(), 0);
}

TEST_F(DefilementListeSelec, CacheeLaListeFaitAttendreSesControles) {
  Construire({cSelecAvecMultiSelection});
  liste->hide();
  TControleDerive derive;
  Inscrire(derive, 1);
  const int32_t avant = contenu.NbApresCreationControles;
  liste->ListeChoixOnBeforeScroll();
  ASSERT_TRUE(liste->TimerDefilement().Echoir());
  EXPECT_FALSE(derive.Finalise());
  EXPECT_EQ(contenu.NbApresCreationControles, avant);
  // Shown again, the next end of scrolling finishes it.
  liste->show();
  liste->ListeChoixOnBeforeScroll();
  liste->ListeChoixScrollBarMouseUp();
  EXPECT_TRUE(derive.Finalise());
  EXPECT_GT(contenu.NbApresCreationControles, avant);
}

TEST_F(DefilementListeSelec, LaBarreVerticaleMeneLeDefilement) {
  Construire({cSelecAvecMultiSelection});
  TQzScrollBar* barre = liste->ListeChoix->AscenseurV()->ScrollBar();
  int32_t position = 1;
  barre->Defiler(TScrollCode::scLineDown, position);
  EXPECT_TRUE(liste->DefilementEnCours());
  barre->Defiler(TScrollCode::scEndScroll, position);
  EXPECT_FALSE(liste->DefilementEnCours());
}

}  // namespace defilement_liste_selec_tests
