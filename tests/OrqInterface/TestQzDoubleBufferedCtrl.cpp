// The double-buffered control: when its back image is rebuilt (resize bursts, batch updates), its plain and
// anti-aliased primitives, its drawn controls (hit, hot, pressed, hint, cursor) and its faults.

#include "CommunProduits/Affichage/Fiches/QzDoubleBufferedCtrl.h"
#include "Dessin/DessinGP.h"
#include "OutilsMinuteries.h"
#include "support/Fautes.h"

#include <QPainter>
#include <QPicture>
#include <QTest>
#include <functional>

namespace {

// Fully saturated colours let a pixel read back from an image be compared with ==; a blend of one
// of them with white equals none of them.
constexpr TColor Rouge = CouleurRGB(0xFF0000), Vert = CouleurRGB(0x00FF00), Bleu = CouleurRGB(0x0000FF),
                 Jaune = CouleurRGB(0xFFFF00);

// Test double for the control. The using-declarations make the timers, the hint request and the
// rebuild callable from the tests, and each test supplies its drawing through Action instead of
// deriving a class of its own.
class Controle : public TQzDoubleBufferedCtrl {
 public:
  using TQzDoubleBufferedCtrl::TQzDoubleBufferedCtrl;
  using TQzDoubleBufferedCtrl::MinuterieHint;
  using TQzDoubleBufferedCtrl::MinuterieRetaillage;
  using TQzDoubleBufferedCtrl::MontrerHintEn;
  using TQzDoubleBufferedCtrl::RedessinerBuffer;

  int Dessins = 0;
  // May stay empty: the drawing is then counted and leaves only the background.
  std::function<void(Controle&)> Action;

 protected:
  void Dessiner(int32_t, int32_t) override {
    // Counted before the action runs, so a drawing that throws still counts. The error test relies
    // on this when it expects as many messages as drawings.
    ++Dessins;
    if (Action) Action(*this);
  }
};

// A drawn control that records what its host asks of it.
class ControleDessine : public TDrawControl {
 public:
  // Size and position both come from the rectangle, so the area hit by the mouse is the area
  // Dessiner() fills. The 25 given to the base is the cursor the hover test reads back from
  // CurseurCourant().
  ControleDessine(IHoteDrawControl* AHote, TRect ARect) : TDrawControl(AHote, nullptr, nullptr, false, 25), Rect(ARect) {
    SetLargeur(ARect.Width());
    SetHauteur(ARect.Height());
    FPosition = QPoint(ARect.Left, ARect.Top);
  }
  TRect Rect;
  int Peintures = 0, PeinturesChaudes = 0, Clics = 0, Enfoncements = 0, Entrees = 0;
  // Starts outside the control, so that reading (0, 0) later proves a release came in with zero
  // arguments, rather than no release at all.
  QPoint DernierRelachement{-1, -1};
  QString Hint;

  int32_t LargeurNaturelle() override { return Rect.Width(); }
  void Dessiner() override {
    // The hover state picks the counter here and the colour below, so a test can tell a hot paint
    // from a plain one both by count and by pixel.
    ++(Survole() ? PeinturesChaudes : Peintures);
    ICanvas& canvas = *GetCanvasCourant();
    canvas.Brush.Color = Survole() ? Bleu : Vert;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.FillRect(Rect);
  }
  void SourisEnfoncee(TEtatsSouris AShift, int32_t AX, int32_t AY) override {
    // Only counts; the base still handles the press, so the control's normal pressed state and
    // click follow.
    ++Enfoncements;
    TDrawControl::SourisEnfoncee(AShift, AX, AY);
  }
  bool SourisRelachee(TEtatsSouris AShift, int32_t AX, int32_t AY) override {
    DernierRelachement = QPoint(AX, AY);
    return TDrawControl::SourisRelachee(AShift, AX, AY);
  }
  // Entering and clicking are counted without calling the base versions, so nothing else happens
  // on them.
  void SourisEntree() override { ++Entrees; }
  void Clic() override { ++Clics; }
  QString GetHintEn(int32_t, int32_t) override { return Hint; }
};

// Adds a drawn control of that rectangle to the control.
ControleDessine* AjouterControle(TQzDoubleBufferedCtrl& AControle, TRect ARect) {
  // The control takes over the new object and the caller keeps a plain pointer, valid only while
  // the control holds it. The downcast relies on the returned object being the one just handed in.
  return static_cast<ControleDessine*>(AControle.AjouterControleDessine(CreerUnique<ControleDessine>(&AControle, ARect)));
}

// Timers are driven by hand: a test fires one through Echoir() instead of waiting for its delay,
// so the results do not depend on the machine's speed.
class DoubleBuffer : public FixtureMinuteriesManuelles {
 protected:
  // Shown and painted once: ready.
  static void Afficher(Controle& c) {
    c.SetCouleur(clWhite);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    // Unlike update(), repaint() paints before it returns, so Pret() can be checked on the next
    // line. A failed ASSERT leaves only this helper, not the test that called it.
    c.repaint();
    ASSERT_TRUE(c.Pret());
  }
};

TEST_F(DoubleBuffer, UneLargeurNulleGardeUneImageDUnPixelEtUnRectangleVide) {
  Controle c;
  // The image never goes below one pixel, while the drawing rectangle keeps the real empty size;
  // the drawing is still called once.
  c.RedessinerBuffer(0, 0);
  EXPECT_EQ(c.Buffer().size(), QSize(1, 1));
  EXPECT_TRUE(RectVide(c.RectDessin()));
  EXPECT_EQ(c.Dessins, 1);
  // Each side is limited on its own: -5 gives an image 1 wide and a rectangle 0 wide, and 70000 is
  // cut to TailleMaxBuffer in both.
  c.RedessinerBuffer(-5, 70000);
  EXPECT_EQ(c.Buffer().size(), QSize(1, TQzDoubleBufferedCtrl::TailleMaxBuffer));
  EXPECT_EQ(c.RectDessin(), (TRect{0, 0, 0, TQzDoubleBufferedCtrl::TailleMaxBuffer}));
}

TEST_F(DoubleBuffer, UneRafaleDeRetaillagesReconstruitUneFoisApresLeDernier) {
  Controle c;
  c.resize(120, 80);
  Afficher(c);
  ASSERT_EQ(c.Dessins, 1);
  for (int i = 1; i <= 5; ++i) {
    // Widths go 130, 140, up to 170. Each resize leaves the timer running, and the repaint in
    // between must reuse the old image rather than call Dessiner().
    c.resize(120 + 10 * i, 80);
    c.repaint();  // the exposed parts show the old image
    EXPECT_TRUE(c.MinuterieRetaillage().Active());
  }
  EXPECT_EQ(c.Dessins, 1);
  EXPECT_EQ(c.MinuterieRetaillage().Delai(), TQzDoubleBufferedCtrl::DelaiRetaillageMs);
  // Firing the timer ends the burst. The next paint then draws once, at the last size only: 120 +
  // 10 * 5 = 170.
  ASSERT_TRUE(c.MinuterieRetaillage().Echoir());
  c.repaint();
  EXPECT_EQ(c.Dessins, 2);
  EXPECT_EQ(c.Buffer().size(), QSize(170, 80));
  EXPECT_FALSE(c.MinuterieRetaillage().Active());
}

// Resized while hidden, the control shows at its new size: the settling of the resize is dropped at the
// showing, and the image drawn again for the size it shows at.
TEST_F(DoubleBuffer, RetailleCacheIlSeMontreASaNouvelleTaille) {
  QWidget fiche;
  fiche.resize(300, 200);
  // Owned by its parent, hence no delete. Being a child, it can be hidden and shown while the
  // window itself stays exposed.
  auto* c = new Controle(&fiche);
  c->resize(60, 40);
  c->SetCouleur(clWhite);
  fiche.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fiche));
  c->repaint();
  ASSERT_TRUE(c->Pret());
  // Taken as a baseline, since the number of paints caused by showing the window is not fixed
  // here.
  const int dessins = c->Dessins;
  c->hide();
  c->resize(150, 90);
  c->show();
  // Checked before the repaint: the showing itself must have stopped the timer started by the
  // resize, otherwise a second drawing could follow.
  EXPECT_FALSE(c->MinuterieRetaillage().Active());
  c->repaint();
  EXPECT_EQ(c->Dessins, dessins + 1);
  EXPECT_EQ(c->Buffer().size(), QSize(150, 90));
  EXPECT_EQ(c->RectDessin(), (TRect{0, 0, 150, 90}));
}

TEST_F(DoubleBuffer, LesMisesAJourImbriqueesRepeignentUneFoisALaDerniere) {
  Controle c;
  c.resize(50, 50);
  int finsMiseAJour = 0;
  Afficher(c);
  c.SetOnEndUpdate([&] { ++finsMiseAJour; });
  const int dessins = c.Dessins;

  c.EndUpdate();  // without BeginUpdate: nothing
  EXPECT_EQ(finsMiseAJour, 0);
  EXPECT_EQ(c.Dessins, dessins);

  c.BeginUpdate();
  c.BeginUpdate();
  // Three ways of asking for a paint inside the batch, Qt's own repaint() among them; none may
  // reach Dessiner().
  c.Invalidate();
  c.Repaint();
  c.repaint();
  EXPECT_EQ(c.Dessins, dessins);
  // Brings the nesting from 2 to 1, so nothing happens yet. The next call reaches 0, and by its
  // return the handler and the drawing have each run exactly once.
  c.EndUpdate();
  EXPECT_EQ(finsMiseAJour, 0);
  EXPECT_EQ(c.Dessins, dessins);
  c.EndUpdate();
  EXPECT_EQ(finsMiseAJour, 1);
  EXPECT_EQ(c.Dessins, dessins + 1);
  EXPECT_FALSE(c.EnMiseAJour());
}

TEST_F(DoubleBuffer, AvantSaPremierePeintureLeControleIgnoreInvalidateEtRepaint) {
  Controle c;
  c.resize(40, 40);
  EXPECT_FALSE(c.Pret());
  c.Repaint();
  EXPECT_EQ(c.Dessins, 0);
}

// In plain mode a translucent fill is the forward-diagonal hatch over the background; anti-aliased, it blends.
TEST_F(DoubleBuffer, EllipseTranslucideHachureeEnModeSimpleEtMelangeeSinon) {
  for (bool simple : {true, false}) {
    SCOPED_TRACE(simple);
    Controle c;
    c.resize(60, 60);
    c.SetCouleur(clWhite);
    c.SetSansGDIPlus(simple);
    // Starts at a style other than the expected one, so bsSolid afterwards shows that the action
    // ran and that the hatch did not stay on the canvas brush.
    TBrushStyle styleApres = TBrushStyle::bsClear;
    c.Action = [&](Controle& ctl) {
      ICanvas& canevas = ctl.GetCanvasDessin();
      canevas.Brush.Color = Rouge;
      // Without an outline, the pixels counted below come only from the fill and the background.
      canevas.Pen.Style = TPenStyle::psClear;
      ctl.Ellipse(TRect{0, 0, 60, 60}, 128, HachureSolide);
      styleApres = canevas.Brush.Style;
    };
    c.RedessinerBuffer(60, 60);
    int rouges = 0, blancs = 0, autres = 0;
    // This 20 by 20 square lies wholly inside the ellipse: its corner is about 14 pixels from the
    // centre, for a radius of 30. All 400 pixels are therefore fill, which is why the blended mode
    // expects exactly 400 others.
    for (int y = 20; y < 40; ++y)
      for (int x = 20; x < 40; ++x) {
        const TColor p = Pixel(c.Buffer(), x, y);
        (p == Rouge ? rouges : p == clWhite ? blancs : autres)++;
      }
    if (simple) {
      EXPECT_GT(rouges, 0);
      EXPECT_GT(blancs, 0);
      EXPECT_EQ(autres, 0);
      EXPECT_EQ(styleApres, TBrushStyle::bsSolid);
    } else {
      EXPECT_EQ(autres, 400);
    }
  }
}

TEST_F(DoubleBuffer, UnCanevasDImageEnregistreeEstLeCasMetafile) {
  Controle c;
  c.resize(30, 30);
  QPicture image;
  QPainter peintre(&image);
  TCanvasPeintre canevas(peintre);
  c.SetCanvasExterne(&canevas);
  EXPECT_TRUE(c.DessinSurMetafile());
  EXPECT_TRUE(c.SansGDIPlus());
  // Starts true, so that false can only come from the action having run on the external canvas.
  bool gdiPlus = true;
  c.Action = [&](Controle& ctl) { gdiPlus = ctl.UtiliserGDIPlus(); };
  c.DessinerSurCanvasExterne();
  EXPECT_FALSE(gdiPlus);
  // Detached before the test ends: the canvas, painter and picture were declared after the control
  // and are destroyed before it.
  c.SetCanvasExterne(nullptr);
  EXPECT_FALSE(c.DessinSurMetafile());
}

TEST_F(DoubleBuffer, LesControlesDessinesNonMontresNeSontNiTouchesNiPeints) {
  Controle c;
  c.resize(100, 40);
  auto* montre = AjouterControle(c, TRect{0, 0, 20, 20});
  auto* cache = AjouterControle(c, TRect{50, 0, 70, 20});
  // A drawing hides each drawn control it does not show again, so this earlier visibility must be
  // gone after Afficher().
  cache->SetVisible(true);  // shown by an earlier drawing
  montre->Hint = QStringLiteral("Ajouter");
  c.Action = [&](Controle&) { montre->SetVisible(true); };
  Afficher(c);

  EXPECT_EQ(montre->Peintures, 1);
  EXPECT_EQ(cache->Peintures, 0);
  EXPECT_FALSE(cache->GetVisible());
  // The last argument also accepts disabled controls, as the end of the test shows; even so, a
  // hidden one is not found.
  EXPECT_EQ(c.ControleDessineEn(55, 5, true), nullptr);
  EXPECT_EQ(c.ControleDessineEn(5, 5, false), montre);
  EXPECT_EQ(Pixel(c.Buffer(), 5, 5), Vert);
  EXPECT_EQ(Pixel(c.Buffer(), 55, 5), clWhite);
  EXPECT_EQ(c.HintEn(QPoint(5, 5)), QStringLiteral("Ajouter"));
  EXPECT_TRUE(c.HintEn(QPoint(55, 5)).isEmpty());

  // Hot, pressed, clicked, released with zero arguments; the cursor follows.
  QTest::mouseMove(&c, QPoint(5, 5));
  EXPECT_EQ(c.ControleSurvole(), montre);
  EXPECT_EQ(montre->Entrees, 1);
  EXPECT_EQ(c.CurseurCourant(), 25);
  c.repaint();
  EXPECT_GE(montre->PeinturesChaudes, 1);
  // grab() renders the widget itself, so this reads what the user sees under the mouse, not the
  // back image checked above.
  EXPECT_EQ(Pixel(c.grab().toImage(), 5, 5), Bleu);
  QTest::mousePress(&c, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(c.ControleEnfonce(), montre);
  EXPECT_EQ(montre->Enfoncements, 1);
  QTest::mouseRelease(&c, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(montre->Clics, 1);
  EXPECT_EQ(montre->DernierRelachement, QPoint(0, 0));
  EXPECT_EQ(c.ControleEnfonce(), nullptr);
  QTest::mouseMove(&c, QPoint(55, 5));
  // The cursor depends on the point, not on the hovered control: nothing is hit at (55, 5), so it
  // falls back to 0 although the hover remains.
  EXPECT_EQ(c.CurseurCourant(), 0);
  EXPECT_EQ(c.ControleSurvole(), montre);  // kept until another control is entered or the mouse leaves

  // A disabled control is not hit.
  montre->SetEnabled(false);
  EXPECT_EQ(c.ControleDessineEn(5, 5, false), nullptr);
  EXPECT_EQ(c.ControleDessineEn(5, 5, true), montre);
}

TEST_F(DoubleBuffer, UnHintAfficheEstRedemandeApresLaPauseQuandLeControleChange) {
  Controle c;
  c.resize(100, 40);
  auto* a = AjouterControle(c, TRect{0, 0, 20, 20});
  auto* b = AjouterControle(c, TRect{40, 0, 60, 20});
  a->Hint = QStringLiteral("Premier");
  b->Hint = QStringLiteral("Second");
  c.Action = [&](Controle&) {
    a->SetVisible(true);
    b->SetVisible(true);
  };
  Afficher(c);
  QTest::mouseMove(&c, QPoint(5, 5));
  // A hint must already be showing: moving to the second control then starts the short redisplay
  // timer, which fires once and stops.
  EXPECT_TRUE(c.MontrerHintEn(QPoint(5, 5)));
  QTest::mouseMove(&c, QPoint(45, 5));
  EXPECT_TRUE(c.MinuterieHint().Active());
  EXPECT_EQ(c.MinuterieHint().Delai(), TQzDoubleBufferedCtrl::DelaiReaffichageHintMs);
  EXPECT_TRUE(c.MinuterieHint().Echoir());
  EXPECT_FALSE(c.MinuterieHint().Active());
}

TEST_F(DoubleBuffer, UneErreurDansDessinerVaAuGestionnaireEtLaisseLImagePerimee) {
  TEnregistreurFautes fautes;
  Controle c;
  c.resize(40, 40);
  bool echouer = true;
  c.Action = [&](Controle& ctl) {
    ICanvas& canevas = ctl.GetCanvasDessin();
    canevas.Brush.Color = Rouge;
    // The top half is filled before the throw, so a half-drawn picture would show red at (5, 5).
    canevas.FillRect(TRect{0, 0, 40, 20});
    if (echouer) throw Exception(QStringLiteral("Dessin impossible"));
  };
  Afficher(c);  // every paint tries again
  ASSERT_GE(fautes.Messages().size(), 1);
  // One message for each attempt. Their number is left open because the window system may ask for
  // several paints.
  EXPECT_EQ(fautes.Messages().size(), c.Dessins);
  EXPECT_TRUE(fautes.Messages().first().contains(QStringLiteral("Dessin impossible")));
  EXPECT_TRUE(c.BufferPerime());
  EXPECT_EQ(Pixel(c.Buffer(), 5, 5), clWhite);  // no half-drawn picture

  echouer = false;
  const int essais = c.Dessins;
  // Neither the size nor the content was invalidated; the stale image alone makes a plain repaint
  // draw again.
  c.repaint();
  EXPECT_EQ(c.Dessins, essais + 1);
  EXPECT_FALSE(c.BufferPerime());
  EXPECT_EQ(Pixel(c.Buffer(), 5, 5), Rouge);
}

TEST_F(DoubleBuffer, UneImageTropGrandePourLaMemoireLaisseLaCouleurDuControle) {
  Controle c;
  c.SetCouleur(Jaune);
  // That is 400 million pixels. With no image to draw on, Dessiner() is not called and the buffer
  // stays stale.
  c.RedessinerBuffer(20000, 20000);
  EXPECT_TRUE(c.Buffer().isNull());
  EXPECT_TRUE(c.BufferPerime());
  EXPECT_EQ(c.Dessins, 0);
  c.resize(30, 30);
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  EXPECT_EQ(Pixel(c.grab().toImage(), 10, 10), Jaune);
  // The failure does not last: the next paint at a normal size builds an image again.
  EXPECT_EQ(c.Buffer().size(), QSize(30, 30));
}

}  // namespace
