// Hints (size, width of rich texts, cut hints) and toasts (colours, glyphs, placement, ownership).

#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Bulles/QzHint.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzShowCaption.h"
#include "CommunProduits/Affichage/Bulles/QzToastForm.h"
#include "Dessin/JeuxCouleurs.h"
#include "OutilsFiches.h"

#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

namespace {
// Gives each hint test a shown 400 by 300 window that is the active one. The hint code depends on
// this state: without an active window CalcHintRect is expected to return an empty rectangle.
class Hints : public FixtureEcrans {
 protected:
  void SetUp() override {
    FixtureEcrans::SetUp();
    FFiche = std::make_unique<QWidget>();
    FFiche->setGeometry(100, 100, 400, 300);
    FFiche->show();
    QApplication::setActiveWindow(FFiche.get());
  }
  void TearDown() override {
    // The set-up is undone in reverse: the window stops being active, then is destroyed, and the
    // base fixture goes last, so the widget is gone before the base cleans up.
    QApplication::setActiveWindow(nullptr);
    FFiche.reset();
    FixtureEcrans::TearDown();
  }
  std::unique_ptr<QWidget> FFiche;
};

TEST_F(Hints, UnMotSimpleEstSaTailleDeTextePlusSixSurDeux) {
  TQzHintCommun hint;
  const TRect r = hint.CalcHintRect(10000, QStringLiteral("Serveur"));
  // The canvas is there to measure text, not to show it, so one pixel is enough.
  QImage image(1, 1, QImage::Format_RGB32);
  TCanvasPeintre canevas(image);
  // The measure must use the hint's own font, or the two sizes below could not be compared.
  canevas.Font = TQzHintCommun::PoliceHint();
  const QSize texte = canevas.TextExtent(QStringLiteral("Serveur"));
  // The expected size is the text's extent plus 6 across and 2 down: a text of 40 by 14 gives a
  // hint of 46 by 16.
  EXPECT_EQ(r.Width(), texte.width() + 6);
  EXPECT_EQ(r.Height(), texte.height() + 2);
}

TEST_F(Hints, UnTexteSimpleNePassePasQuatreCentCinquantePixels) {
  TQzHintCommun hint;
  QString long_;
  // 80 words of 8 characters make 640 characters, far more than fits on a line of 450 pixels, so
  // the limit is really reached.
  for (int i = 0; i < 80; ++i) long_ += QStringLiteral("serveur ");
  // The smaller of the two limits applies: 450 when the caller allows 10000, and 200 when the
  // caller allows 200. The 6 pixels of padding come on top.
  EXPECT_LE(hint.CalcHintRect(10000, long_).Width(), 450 + 6);
  EXPECT_LE(hint.CalcHintRect(200, long_).Width(), 200 + 6);
}

TEST_F(Hints, LaLargeurDuMarqueurDonneLaMiseEnPage) {
  QString texte;
  for (int i = 0; i < 60; ++i) texte += QStringLiteral("horaire ");
  struct Cas {
    const char* Marqueur;
    int32_t PPI, Largeur;
  };
  // The number in brackets is a width at 96 PPI, so 300 becomes 300 * 144 / 96 = 450 at 144 PPI.
  // Without a number, or with 0, the layout falls back to 450. The maximum of 100 given to
  // CalcHintRect is below these widths and does not limit a rich hint.
  for (const Cas c : {Cas{"<talmeohtml!>[300]", 96, 300}, Cas{"<talmeohtml!>", 96, 450},
                      Cas{"<talmeohtml!>[300]", 144, 450}, Cas{"<talmeohtml!>[0]", 96, 450}}) {
    // The density is set before the hint is built, so that its construction and its layout both
    // see the same value.
    DefinirPPIEcran(c.PPI);
    TQzHintCommun hint;
    const TRect r = hint.CalcHintRect(100, QString::fromLatin1(c.Marqueur) + texte);
    EXPECT_EQ(hint.LargeurMiseEnPage(), c.Largeur) << c.Marqueur << " " << c.PPI;
    // The hint takes the width its lines use: the words wrap within the layout width and fill most of it.
    EXPECT_LE(r.Width(), c.Largeur) << c.Marqueur << " " << c.PPI;
    // The lower bound uses integer division: 225 for a width of 300 and 337 for 450. It catches a
    // layout that wraps far too early, which the upper bound alone would let through.
    EXPECT_GT(r.Width(), c.Largeur * 3 / 4) << c.Marqueur << " " << c.PPI;
  }
}

TEST_F(Hints, UnHintRicheEstDessineParLeMoteurHtml) {
  TQzHintCommun hint;
  const TRect r = hint.CalcHintRect(
      100, QStringLiteral("<talmeohtml!>[200]<div style=\"background-color: #00FF00\">Serveur</div>arrêté"));
  ASSERT_GT(r.Height(), 0);
  // The block's background is painted: the markup is drawn, not shown as text.
  int verts = 0;
  // Pixels are counted on an exact match with pure green, so text drawn over the block and its
  // blended edges are left out.
  for (int y = 0; y < hint.Image().height(); ++y)
    for (int x = 0; x < hint.Image().width(); ++x) verts += Pixel(hint.Image(), x, y) == CouleurRGB(0x00FF00);
  // The threshold stays low because the word hides part of the block; markup shown as plain text
  // would give no green.
  EXPECT_GT(verts, 100);
}

TEST_F(Hints, LeMemeHintRicheNEstPasRemisEnPage) {
  TQzHintCommun hint;
  const QString html = QStringLiteral("<talmeohtml!>[300]<b>Serveur</b> arrêté");
  hint.CalcHintRect(100, html);
  hint.CalcHintRect(100, html);
  // The second call gets the same text and width, so it must reuse the first layout: the counter
  // stays at 1.
  EXPECT_EQ(hint.NombreMisesEnPage(), 1);
}

TEST_F(Hints, UnHintPlusHautQueLaZoneEstCoupeAvecLaBarreRouge) {
  QString texte = QStringLiteral("<talmeohtml!>[300]");
  // 200 lines are there to exceed the height of the monitor's work area, which the next check
  // needs.
  for (int i = 0; i < 200; ++i) texte += QStringLiteral("une ligne assez longue pour le repère<br>");
  TQzHintCommun hint;
  const TRect r = hint.CalcHintRect(100, texte);
  // A cut hint takes the whole height of the work area, and its picture is cut to the same height
  // rather than merely hidden below the edge.
  EXPECT_EQ(r.Height(), MoniteurA().ZoneTravail.Height());
  EXPECT_TRUE(hint.CoupeEnBas());
  EXPECT_EQ(hint.Image().height(), r.Height());
  // The sample is taken 5 pixels above the bottom and 60 from the left, in the red bar but away
  // from the arrow at the centre.
  EXPECT_EQ(Pixel(hint.Image(), 60, r.Height() - 5), CouleurRGB(0xFF0000));
  // The arrow is drawn at the bottom centre, outlined in white.
  bool blanc = false;
  // The arrow is searched for in a square of 25 by 25 pixels, and one pure white pixel is enough,
  // so the test does not depend on the arrow's exact outline.
  for (int y = r.Height() - 25; y < r.Height(); ++y)
    for (int x = r.Width() / 2 - 12; x <= r.Width() / 2 + 12; ++x) blanc = blanc || Pixel(hint.Image(), x, y) == clWhite;
  EXPECT_TRUE(blanc);
}

TEST_F(Hints, SansFicheActiveLeRectangleEstVide) {
  QApplication::setActiveWindow(nullptr);
  FFiche->hide();
  TQzHintCommun hint;
  // A platform may still report an active window after the two calls above. The case to test does
  // not exist then, so the test is skipped instead of failing.
  if (QApplication::activeWindow()) GTEST_SKIP() << "une fenêtre reste active";
  EXPECT_EQ(hint.CalcHintRect(100, QStringLiteral("Serveur")), TRect());
}

TEST_F(Hints, LeGestionnaireLaisseLesWidgetsSansHint) {
  THintManager gestionnaire;
  QWidget w;
  // An empty hint is refused and creates no window. The window appears with the first real hint,
  // so this check must come before the second MontrerHint.
  EXPECT_FALSE(gestionnaire.MontrerHint(&w, QString()));
  EXPECT_EQ(gestionnaire.FenetreHint(), nullptr);
  EXPECT_TRUE(gestionnaire.MontrerHint(FFiche.get(), QStringLiteral("Serveur")));
  ASSERT_NE(gestionnaire.FenetreHint(), nullptr);
  EXPECT_TRUE(gestionnaire.FenetreHint()->isVisible());
}

// The dark pixels of a hint's picture: its text.
int PixelsSombres(const QImage& AImage) {
  // The comparison adds 1 for a pixel whose grey level is below 128, so pale blended edges do not
  // count.
  int n = 0;
  for (int y = 0; y < AImage.height(); ++y)
    for (int x = 0; x < AImage.width(); ++x) n += qGray(AImage.pixel(x, y)) < 128;
  return n;
}

// The controls that choose their hint hand it to the application's hint window, never to Qt's tooltip: a rich
// hint is laid out (its bold run drawn bold), not shown as markup.
TEST_F(Hints, LesControlesMontrentLeurHintRicheDansLaFenetreDesHints) {
  const QString riche = QStringLiteral("<talmeohtml!>[300]<b>Démarrer</b> le serveur");
  // Two pictures of the same words, one with a bold run and one without, give the points of
  // comparison.
  TQzHintCommun reference, simple;
  reference.CalcHintRect(100, riche);
  simple.CalcHintRect(100, QStringLiteral("<talmeohtml!>[300]Démarrer le serveur"));
  // This guard makes the later comparison meaningful: if bold text were no darker, matching the
  // reference would not prove that the bold run was drawn bold.
  ASSERT_GT(PixelsSombres(reference.Image()), PixelsSombres(simple.Image())) << "le gras est plus noir";

  // The controls are children of the fixture's window, which deletes them in TearDown.
  auto* bouton = new TQzFlatBoutonImage(FFiche.get());
  bouton->SetImageVornFont(0xF059, clNone);
  bouton->SetHint(riche);
  auto* label = new TQzLabel(FFiche.get());
  label->SetCaption(QStringLiteral("Serveur"));
  label->SetHint(riche);
  label->SetShowHint(true);
  label->move(0, 40);
  for (QWidget* controle : std::initializer_list<QWidget*>{bouton, label}) {
    // The manager is shared by the application, so a hint left by the previous control is hidden
    // first; otherwise the window could be visible without this control having done anything.
    THintManager::Application().CacherHint();
    // This is the event Qt sends when the mouse rests on a widget. Sending it directly avoids the
    // delay and the need for a real pointer; the local and global positions must describe the same
    // point.
    QHelpEvent aide(QEvent::ToolTip, QPoint(2, 2), controle->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(controle, &aide);
    // The window is asked for after the event, since a manager that has not yet shown a hint may
    // have none.
    TQzHintCommun* fenetre = THintManager::Application().FenetreHint();
    ASSERT_NE(fenetre, nullptr) << controle->metaObject()->className();
    EXPECT_TRUE(fenetre->isVisible());
    // Comparing whole pictures proves both the layout and the bold drawing, for each control.
    EXPECT_EQ(fenetre->Image(), reference.Image());
    EXPECT_FALSE(QToolTip::isVisible());
    // Leaving the control hides it.
    QEvent sortie(QEvent::Leave);
    QApplication::sendEvent(controle, &sortie);
    EXPECT_FALSE(fenetre->isVisible());
  }
}

// A rich hint keeps its padding on all four sides, a title block with a background and the last line too: nothing
// drawn touches the frame. It is written in the face every text of the console uses.
TEST_F(Hints, UnHintRicheGardeSaMargeDeTousLesCotes) {
  EXPECT_EQ(TQzHintCommun::PoliceHint().Name, QStringLiteral("Arial"));
  for (const int32_t ppi : {96, 192})
    for (const char* texte :
         {"<talmeohtml!>[300]<b>Démarrer</b> le serveur",
          "<talmeohtml!>[300]<div style=\"background-color:#C0C0FF\"><b>Titre</b></div>corps<br>ligne deux",
          "<talmeohtml!>[200]<b>Serveur</b><br>une ligne assez longue pour passer à la ligne suivante"}) {
      DefinirPPIEcran(ppi);
      TQzHintCommun hint;
      hint.CalcHintRect(100, QString::fromUtf8(texte));
      const QImage& image = hint.Image();
      // The top right pixel supplies the background colour, and what differs from it bounds the
      // drawing. This relies on that corner being free of content.
      const QRect dessin = RectDessine(image, image.pixel(image.width() - 1, 0));
      ASSERT_FALSE(dessin.isNull()) << texte;
      // The padding follows the density: 3 pixels at 96 PPI, 6 at 192.
      const int32_t marge = ScaleSelonPPI(3, ppi);
      EXPECT_GE(dessin.top(), marge) << texte << " " << ppi;
      EXPECT_GE(dessin.left(), marge) << texte << " " << ppi;
      // QRect::right() is the last column inside the rectangle, hence the - 1: with an image 100
      // wide and a drawing that ends at column 96, 100 - 1 - 96 leaves 3 free columns. The bottom
      // is counted the same way.
      EXPECT_GE(image.width() - 1 - dessin.right(), marge) << texte << " " << ppi;
      EXPECT_GE(image.height() - 1 - dessin.bottom(), marge) << texte << " " << ppi;
    }
}

class Toasts : public FixtureEcrans {};

TEST_F(Toasts, CreerToastSansControleDonneNil) {
  const IPtr<IInstanciateurToast> instanciateur = CreerInterface<TInstanciateurToast>();
  // A null control gives a null toast and no error, so callers have to test the result.
  EXPECT_FALSE(instanciateur->CreerToast(nullptr));
}

TEST_F(Toasts, LesGenresDonnentCouleurEtGlyphe) {
  struct Cas {
    TypeGenreToast Genre;
    uint32_t Couleur;
    TypeCodeChar Glyphe;
  };
  for (const Cas c : {Cas{TypeGenreToast::gtVert, 0x005734, 0xF00C}, Cas{TypeGenreToast::gtBleu, 0x0059A8, 0xE931},
                      Cas{TypeGenreToast::gtViolet, 0x9100B4, 0xF12A}, Cas{TypeGenreToast::gtRouge, 0xB50000, 0xF071}}) {
    EXPECT_EQ(CouleurGenreToast(c.Genre), CouleurRGB(c.Couleur));
    EXPECT_EQ(GlypheGenreToast(c.Genre), c.Glyphe);
  }
}

TEST_F(Toasts, UnToastRougeEstPeintEnB50000AvecLeGlypheBlanc) {
  TQzCustomForm fiche;
  fiche.SetBounds(100, 100, 600, 400);
  fiche.show();
  // The toast is declared after the form and is therefore destroyed before it. The other order
  // would let a Qt parent delete a child that lives on the stack.
  TQzToastForm toast(&fiche);
  toast.Afficher(TypeGenreToast::gtRouge, QStringLiteral("En cours de sélection"), TypePositionToast::ptCentre);
  EXPECT_EQ(toast.Couleur(), CouleurRGB(0xB50000));
  EXPECT_EQ(toast.InfoChar().FCodeChar, 0xF071u);
  EXPECT_EQ(toast.InfoChar().FontColor, clWhite);
  const QImage image = toast.grab().toImage();
  // A point near the corner shows the background, clear of the glyph and the text.
  EXPECT_EQ(Pixel(image, 3, 3), CouleurRGB(0xB50000));
  // The glyph, in white on the genre's colour, in its image on the left.
  const TRect glyphe = toast.RectGlyphe();
  EXPECT_EQ(toast.VornFontImage()->geometry(), QRectDe(glyphe));
  // The corner of the glyph's square must have the toast's colour, so the image does not stand out
  // as a block of its own.
  EXPECT_EQ(Pixel(image, glyphe.Left, glyphe.Top), CouleurRGB(0xB50000));
  int32_t blancs = 0, autres = 0;
  for (int32_t y = glyphe.Top; y < glyphe.Bottom; ++y)
    for (int32_t x = glyphe.Left; x < glyphe.Right; ++x) {
      const TColor c = Pixel(image, x, y);
      if (c == clWhite)
        ++blancs;
      else if (c != CouleurRGB(0xB50000))
        ++autres;
    }
  EXPECT_GT(blancs, 20);
  EXPECT_LT(autres, blancs);  // only the glyph's edges blend
  EXPECT_EQ(toast.size(), QSize(240, 50));
  // (300, 200) is the middle of the 600 by 400 form. The toast is 240 by 50, so its edges lie 120
  // and 25 pixels either side of that point.
  const QPoint centre = fiche.mapToGlobal(QPoint(300, 200));
  EXPECT_EQ(toast.Bornes(), (TRect{centre.x() - 120, centre.y() - 25, centre.x() + 120, centre.y() + 25}));
}

TEST_F(Toasts, EnBasADroiteAvecDesBarresDeDixSeptPixels) {
  // The toast keeps twice the bar's thickness from the right and bottom edges: 700 - 240 - 2 * 17
  // = 426 and 500 - 50 - 2 * 17 = 416.
  EXPECT_EQ(PositionToast(TRect{100, 100, 700, 500}, 240, 50, TypePositionToast::ptBasDroite, 17, 17),
            QPoint(700 - 240 - 34, 500 - 50 - 34));
  // At the top right the offset remains on the right, while the toast touches the top edge.
  EXPECT_EQ(PositionToast(TRect{100, 100, 700, 500}, 240, 50, TypePositionToast::ptHautDroite, 17, 17),
            QPoint(700 - 240 - 34, 100));
  // ptAucune yields no position at all, which lets Afficher leave the toast where Placer put it.
  EXPECT_FALSE(PositionToast(TRect{100, 100, 700, 500}, 240, 50, TypePositionToast::ptAucune, 17, 17));

  TQzCustomForm fiche;
  fiche.SetBounds(100, 100, 700, 500);
  fiche.show();
  TQzToastForm toast(&fiche);
  toast.Afficher(TypeGenreToast::gtBleu, QStringLiteral("Cet affichage a été réactivé temporairement"),
                 TypePositionToast::ptBasDroite);
  const QPoint basDroite = fiche.mapToGlobal(QPoint(fiche.width(), fiche.height()));
  // The same 34 pixels are expected on a real form, so this check depends on scroll bars 17 pixels
  // thick in the test's style.
  EXPECT_EQ(toast.Bornes().Right, basDroite.x() - 34);
  EXPECT_EQ(toast.Bornes().Bottom, basDroite.y() - 34);
}

TEST_F(Toasts, ProprietaireEtClicEtPositionAucune) {
  TQzCustomForm fiche;
  fiche.SetBounds(100, 100, 700, 500);
  auto* controle = new QWidget(&fiche);
  controle->setGeometry(10, 10, 300, 200);
  fiche.show();
  const IPtr<IInstanciateurToast> instanciateur = CreerInterface<TInstanciateurToast>();
  const IPtr<IToast> toast = instanciateur->CreerToast(controle);
  // The interface does not expose the parent, the control or the bounds, so the test goes down to
  // the concrete form, and stops if the cast fails.
  auto* fenetre = dynamic_cast<TQzToastForm*>(toast.get());
  ASSERT_NE(fenetre, nullptr);
  // The toast is a child of the form that holds the control, not of the control, which is kept
  // separately.
  EXPECT_EQ(fenetre->parentWidget(), &fiche);
  EXPECT_EQ(fenetre->Controle(), controle);

  // The place is given before the display, because ptAucune computes none. The top left corner is
  // what is checked afterwards, not the 10 by 10 size.
  toast->Placer(TRect{0, 0, 10, 10});
  toast->Afficher(TypeGenreToast::gtVert, QStringLiteral("Enregistré"), TypePositionToast::ptAucune);
  EXPECT_EQ(fenetre->Bornes().Left, 0);
  EXPECT_EQ(fenetre->Bornes().Top, 0);
  EXPECT_TRUE(toast->EstVisible());
  QTest::mouseClick(fenetre, Qt::LeftButton, Qt::NoModifier, QPoint(100, 20));
  EXPECT_FALSE(toast->EstVisible());
}

TEST_F(Toasts, LaFicheMasqueSonToastTemporaireASonEcheance) {
  TQzCustomForm fiche;
  fiche.SetBounds(100, 100, 700, 500);
  fiche.show();
  // Until the toast services are installed, the form's request is silently ignored. This first
  // half therefore needs a state where they are not installed yet.
  fiche.AfficherToast(TypeGenreToast::gtVert, QStringLiteral("Rien"), TypePositionToast::ptCentre);
  EXPECT_FALSE(fiche.ToastVisible());
  InstallerServicesToasts();
  fiche.AfficherToastTemporaire(TypeGenreToast::gtVert, QStringLiteral("Enregistré"), TypePositionToast::ptCentre,
                                2500);
  EXPECT_TRUE(fiche.ToastVisible());
  EXPECT_EQ(fiche.MinuterieToast().Delai(), 2500);
  // The timer is made to expire by hand, so the test checks the delay without waiting 2.5 seconds.
  EXPECT_TRUE(fiche.MinuterieToast().Echoir());
  EXPECT_FALSE(fiche.ToastVisible());
}

TEST_F(Toasts, UnToastAfficheTemporairementSeMasqueLuiMemeASonEcheance) {
  TQzCustomForm fiche;
  fiche.SetBounds(100, 100, 700, 500);
  fiche.show();
  // The creator is a temporary released at the end of this statement; the toast has to live on
  // without it.
  const IPtr<IToast> toast = CreerInterface<TInstanciateurToast>()->CreerToast(&fiche);
  auto* fenetre = dynamic_cast<TQzToastForm*>(toast.get());
  ASSERT_NE(fenetre, nullptr);
  toast->AfficherToastTemporaire(TypeGenreToast::gtBleu, QStringLiteral("Copié"), TypePositionToast::ptCentre, 1500);
  EXPECT_TRUE(toast->EstVisible());
  // Here the timer belongs to the toast, whereas AfficherToastTemporaire on a form uses the form's
  // own.
  EXPECT_EQ(fenetre->MinuterieMasquage().Delai(), 1500);
  EXPECT_TRUE(fenetre->MinuterieMasquage().Echoir());
  EXPECT_FALSE(toast->EstVisible());
}

class Caption : public FixtureDessin {};

TEST_F(Caption, TexteVideNeDessineRien) {
  TCanvasCapture canevas;
  // The rectangle starts with values other than zero, so a routine that returned without writing
  // it would be caught.
  TRect rect{1, 2, 3, 4};
  DessinerShowCaption(canevas, clWhite, TRect{0, 0, 100, 20}, QString(), TAlignment::taCenter,
                      TVerticalAlignment::taVerticalCenter, TypePCaptionFormat::pcfDefault, rect);
  EXPECT_EQ(rect, TRect());
  EXPECT_TRUE(canevas.Traces().empty());
}

TEST_F(Caption, AlignementEtFormatPersonnaliseGardeLaPolice) {
  TCanvasCapture canevas;
  canevas.Font.Name = QStringLiteral("Liberation Mono");
  canevas.Font.SetSize(12);
  // The font is copied before the call, to show that pcfCustomized leaves the caller's choice
  // untouched.
  const TPoliceCanevas police = canevas.Font;
  TRect rect;
  DessinerShowCaption(canevas, clWhite, TRect{0, 0, 300, 40}, QStringLiteral("Orq"), TAlignment::taLeftJustify,
                      TVerticalAlignment::taAlignTop, TypePCaptionFormat::pcfCustomized, rect);
  EXPECT_EQ(canevas.Font, police);
  // The text stays 2 pixels from the side it is aligned on, here at 2 and below at 300 - 2 = 298;
  // at the top and bottom there is no such gap.
  EXPECT_EQ(rect.Left, 2);
  EXPECT_EQ(rect.Top, 0);
  DessinerShowCaption(canevas, clWhite, TRect{0, 0, 300, 40}, QStringLiteral("Orq"), TAlignment::taRightJustify,
                      TVerticalAlignment::taAlignBottom, TypePCaptionFormat::pcfMainInformation, rect);
  EXPECT_EQ(rect.Right, 298);
  EXPECT_EQ(rect.Bottom, 40);
  // Unlike pcfCustomized, pcfMainInformation changes the canvas's font, and the bold style is
  // still there after the call.
  EXPECT_TRUE(canevas.Font.Style.Contient(TFontStyle::fsBold));
}
}  // namespace
