// The indeterminate gauge (bounds, captions, periods, starting with its showing, the alternating ring, missing
// frame pictures) and the hourglass (repaints by 1/90 of the range, remaining time).

#include "CommunProduits/Affichage/Progression/QzGaugeInfinie.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Dessin/JeuxCouleurs.h"
#include "OutilsMinuteries.h"
#include "support/HorlogeFactice.h"

#include <QTest>
#include <QWidget>

namespace {

// A TDateTime counts in days, so one second is 1/86400 and durations below are written as
// multiples of it.
constexpr double Seconde = 1.0 / 86400.0;

// The timers of this fixture do not depend on real time: a test reads whether one is active and
// its delay, and makes it tick by calling Echoir.
class Gauge : public FixtureMinuteriesManuelles {};

TEST_F(Gauge, SetPositionOrdonneLesBornesEtLimiteLaPosition) {
  TQzGaugeInfinie g;
  // The bounds come first, in either order, then the position: 100 and 0 are swapped, and 150 is
  // brought down to the maximum of 100.
  g.SetPosition(100, 0, 150);
  EXPECT_EQ(g.Min(), 0);
  EXPECT_EQ(g.Max(), 100);
  EXPECT_EQ(g.Position(), 100);
  g.SetPosition(7, 7, 150);  // no range: the position as given
  EXPECT_EQ(g.Position(), 150);
}

TEST_F(Gauge, LesCaptionsDeLEtat) {
  THorlogeFactice horloge;
  TEtatAnimationGauge e;
  e.Min = 0;
  e.Max = 1000;
  e.Valeur = 5;
  e.Captions = TProgressCaptions{TProgressCaption::pcPerCent};
  // 5 out of 1000 is 0.5 %, shown as 1 and padded to two digits.
  EXPECT_EQ(TexteCaptionsAnimation(e, 0), QStringLiteral("01%"));
  e.Captions = TProgressCaptions{TProgressCaption::pcMinMax};
  EXPECT_EQ(TexteCaptionsAnimation(e, 0), QStringLiteral("5 / 1000"));
  e.Valeur = 0;  // not above Min: nothing
  EXPECT_TRUE(TexteCaptionsAnimation(e, 0).isEmpty());

  e.Valeur = 200;
  e.Captions = TProgressCaptions{TProgressCaption::pcPerCent, TProgressCaption::pcElapsed};
  const TDateTime maintenant = horloge.Maintenant();
  e.Debut = maintenant - 10.5 * Seconde;
  // The caption gives elapsed time over estimated total. 10.5 s for 200 out of 1000 makes 10.5 ×
  // 1000 / 200 = 52.5 s in total, and both halves round up, to 11 and 53. The time stands on its
  // own line before the percentage.
  EXPECT_EQ(TexteCaptionsAnimation(e, maintenant), QStringLiteral("11/53 s\r\n20%"));
}

TEST_F(Gauge, HauteurPrefereeEtPeriodesParAnimation) {
  struct Cas {
    TProgressionAnimation Type;
    // Periode is the timer delay in milliseconds, Ticks the number of ticks each picture stays,
    // and Images the number of pictures, 0 for an animation that uses none. For atCarreTalmeo, 2
    // ticks of 10 ms over 26 pictures make a loop of 520 ms.
    int32_t Hauteur, Periode, Ticks, Images;
  };
  const Cas cas[] = {{TProgressionAnimation::at3CarresAdmin, 22, 20, 5, 0},
                     {TProgressionAnimation::atRotate, 168, 20, 5, 0},
                     {TProgressionAnimation::atAlternate, 168, 200, 5, 0},
                     {TProgressionAnimation::atSpeedVariation, 168, 10, 5, 0},
                     {TProgressionAnimation::atComboPapillon, 168, 10, 5, 10},
                     {TProgressionAnimation::atComboAbeille, 168, 10, 5, 10},
                     {TProgressionAnimation::atCarreTalmeo, 168, 10, 2, 26}};
  TQzGaugeInfinie g;
  for (const Cas& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    g.SetAnimationType(c.Type);
    EXPECT_EQ(g.HauteurPreferee(), c.Hauteur);
    EXPECT_EQ(PeriodeAnimationMs(c.Type), c.Periode);
    EXPECT_EQ(TicksParImage(c.Type), c.Ticks);
    EXPECT_EQ(NombreImagesAnimation(c.Type), c.Images);
  }
  EXPECT_EQ(NomImageAnimation(TProgressionAnimation::atComboPapillon, 3), QStringLiteral("LoaderSequencePap03"));
  // Picture numbers start at 0 and have two digits, so 25 is the last of the 26.
  EXPECT_EQ(NomImageAnimation(TProgressionAnimation::atCarreTalmeo, 25), QStringLiteral("LoaderSequenceCube25"));
}

TEST_F(Gauge, StartAutoSuitLAffichage) {
  QWidget parent;
  parent.resize(300, 200);
  auto* g = new TQzGaugeInfinie(&parent);
  g->SetStartAuto(true);
  g->SetAnimationType(TProgressionAnimation::atRotate);
  // Showing a parent also shows its children unless they were hidden explicitly. Without this call
  // the gauge would start with the window and the next checks would fail.
  g->hide();
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  EXPECT_FALSE(g->AnimationActive());
  EXPECT_FALSE(g->MinuterieAnimation().Active());
  g->show();
  EXPECT_TRUE(g->AnimationActive());
  EXPECT_EQ(g->MinuterieAnimation().Delai(), 20);
  g->hide();
  EXPECT_FALSE(g->AnimationActive());
  EXPECT_FALSE(g->MinuterieAnimation().Active());
}

// A gauge placed in a skinned panel takes the panel's colour as its background, still and running.
TEST_F(Gauge, PlaceeDansUnPanneauElleEnPrendLaCouleur) {
  constexpr TColor Ocre = CouleurRGB(0xC08040);
  TQzSkinPanel panneau;
  panneau.resize(300, 60);
  panneau.SetColor(Ocre);
  auto* g = new TQzGaugeInfinie(&panneau);
  g->setGeometry(10, 10, 150, 16);
  // The colour is already taken from the panel before anything is shown; the pixel read later, at
  // the middle of the gauge, checks that it is really painted.
  EXPECT_EQ(g->Couleur(), Ocre);
  EXPECT_EQ(g->CouleurFond(), Ocre);
  panneau.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panneau));
  EXPECT_EQ(Pixel(g->grab().toImage(), 75, 8), Ocre);
}

TEST_F(Gauge, LAlternanceEchangeSesDeuxCouleursAChaqueEtape) {
  TQzGaugeInfinie g;
  g.resize(168, 168);
  g.SetAnimationType(TProgressionAnimation::atAlternate);
  g.SetStartAuto(true);
  g.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
  ASSERT_TRUE(g.AnimationActive());
  EXPECT_EQ(g.MinuterieAnimation().Delai(), 200);
  const TJeuxCouleurs neutre = JeuCouleursNeutre();
  // A point in the first sector (from the top, clockwise), inside the ring.
  const QPoint p(96, 15);
  // This value is neither of the two ring colours, so the first comparison in the loop passes.
  TColor precedente = clNone;
  // Each step must show one of the two colours and differ from the step before, which together
  // force a strict alternation.
  for (int etape = 0; etape < 4; ++etape) {
    ASSERT_TRUE(g.MinuterieAnimation().Echoir());
    const TColor c = Pixel(g.ImageAnimation(), p.x(), p.y());
    EXPECT_TRUE(c == neutre.CouleurSombre || c == neutre.CouleurClaire) << std::hex << c;
    EXPECT_NE(c, precedente);
    precedente = c;
  }
  // Painting the widget shows the last prepared image and does not advance the animation.
  EXPECT_EQ(Pixel(g.grab().toImage(), p.x(), p.y()), precedente);
}

TEST_F(Gauge, UneImageManquanteMontreLeGlypheDeRemplacement) {
  TEtatAnimationGauge e;
  e.Type = TProgressionAnimation::atComboPapillon;
  e.CouleurFond = clWhite;
  PreparerImagesAnimation(e, QSize(168, 168));
  // This stops the test before Images[0] is read. The ten frames exist even without their
  // pictures, so the animation code need not handle an empty list.
  ASSERT_EQ(e.Images.size(), 10u);
  int orange = 0;
  for (int y = 0; y < e.Images[0].height(); ++y)
    for (int x = 0; x < e.Images[0].width(); ++x) orange += Pixel(e.Images[0], x, y) == CouleurRGB(0xFFCA80);
  // The test counts pixels of the glyph's orange instead of comparing a whole image, so its exact
  // shape and edges may change.
  EXPECT_GT(orange, 20);
}

TEST_F(Gauge, ChaqueAnimationDessineSesEtapesEtAvanceSesImages) {
  // The loop relies on atCarreTalmeo being the last value of the enumeration. An animation added
  // after it would not be tested.
  for (int t = 0; t <= static_cast<int>(TProgressionAnimation::atCarreTalmeo); ++t) {
    SCOPED_TRACE(t);
    TEtatAnimationGauge e;
    e.Type = static_cast<TProgressionAnimation>(t);
    e.JeuCouleur = JeuCouleursNeutre();
    e.CouleurFond = clWhite;
    e.Captions = TProgressCaptions{TProgressCaption::pcPerCent};
    e.Valeur = 40;
    QImage image(168, t == 0 ? 22 : 168, QImage::Format_RGB32);
    PreparerImagesAnimation(e, image.size());
    for (int i = 0; i < 12; ++i) {
      AvancerTickAnimation(e);
      DessinerEtapeAnimation(image, e, 0);
    }
    bool dessine = false;
    for (int y = 0; y < image.height() && !dessine; ++y)
      for (int x = 0; x < image.width() && !dessine; ++x) dessine = Pixel(image, x, y) != clWhite;
    EXPECT_TRUE(dessine);
    if (!e.Images.empty()) {
      // Twelve ticks give picture 12 / 5 = 2, or 12 / 2 = 6 for atCarreTalmeo. Both are below the
      // number of pictures, so the index has not wrapped round.
      EXPECT_EQ(e.IndexImage, 12 / TicksParImage(e.Type));
    }
  }
}

// Counts the drawings while still doing them, so the hourglass behaves as usual under test.
class SablierCompte : public THourglass {
 public:
  using THourglass::THourglass;
  int Dessins = 0;

 protected:
  void Dessiner(int32_t ALargeur, int32_t AHauteur) override {
    ++Dessins;
    THourglass::Dessiner(ALargeur, AHauteur);
  }
};

TEST_F(Gauge, LeSablierNeRepeintQuAuDelaDUnQuatreVingtDixiemeDeLaPlage) {
  THorlogeFactice horloge;
  SablierCompte s;
  s.resize(120, 120);
  s.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
  // A synchronous repaint settles the first drawing before the count is read as the starting
  // point.
  s.repaint();
  const int depart = s.Dessins;
  const TDateTime debut = horloge.Maintenant();
  // The range of 90 makes the threshold 1, measured from the last position drawn. 0.5 is too
  // little; 1.5 draws; 2.0 is only 0.5 further; 2.6 is 1.1 beyond 1.5 and draws again.
  s.SetProgression(debut, 0, 90, 0.5);
  EXPECT_EQ(s.Dessins, depart);
  s.SetProgression(debut, 0, 90, 1.5);
  EXPECT_EQ(s.Dessins, depart + 1);
  s.SetProgression(debut, 0, 90, 2.0);
  EXPECT_EQ(s.Dessins, depart + 1);
  s.SetProgression(debut, 0, 90, 2.6);
  EXPECT_EQ(s.Dessins, depart + 2);
  // After the reset, 1.2 is measured from the start again and draws. The reset and this call
  // together cause exactly one drawing.
  s.ReinitialiserProgression();
  s.SetProgression(debut, 0, 90, 1.2);
  EXPECT_EQ(s.Dessins, depart + 3);
}

// Half the range: the sectors fill the right half of the ring, anti-aliased or plain.
TEST_F(Gauge, LeSablierRemplitSaCouronneSelonLaProgression) {
  for (bool simple : {false, true}) {
    SCOPED_TRACE(simple);
    THorlogeFactice horloge;
    THourglass s;
    s.resize(120, 120);
    s.SetSansGDIPlus(simple);
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    s.SetProgression(horloge.Maintenant(), 0, 100, 50);
    // The centre is (60, 60). This point lies just right of the top, where the filling begins, and
    // the next one just left of the bottom, barely past the half, so it keeps the unfilled grey.
    EXPECT_EQ(Pixel(s.Buffer(), 63, 12), CouleurRGB(0xC5C5C5));
    EXPECT_EQ(Pixel(s.Buffer(), 57, 108), CouleurRGB(0xEDEDED));
  }
}

// The remaining time counts from Min: (Max - position) × elapsed ÷ (position - Min).
TEST_F(Gauge, LeTempsRestantDuSablierCompteDepuisLeMinimum) {
  THorlogeFactice horloge;
  THourglass s;
  const TDateTime maintenant = horloge.Maintenant();
  s.SetProgression(maintenant - 10.5 * Seconde, 10, 110, 60);
  // (110 − 60) × 10.5 / (60 − 10) = 10.5 s, rounded up to 11. Counting from zero instead would
  // divide by 60 and give about 9.
  EXPECT_EQ(s.TexteTempsRestant(maintenant), QStringLiteral("11s restante(s)"));
  // At the minimum the divisor would be zero, so no time can be estimated and the text is empty.
  s.SetProgression(maintenant - 10.5 * Seconde, 10, 110, 10);
  EXPECT_TRUE(s.TexteTempsRestant(maintenant).isEmpty());
}

}  // namespace
