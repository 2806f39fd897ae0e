// Splitters, separator lines, group boxes and the display utilities.

#include "CommunProduits/Affichage/Fiches/QzGridPanel.h"
#include "CommunProduits/Affichage/Fiches/QzGroupBox.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Fiches/QzSplitter.h"
#include "CommunProduits/Affichage/Fiches/QzUtilitairesAffichage.h"
#include "Dessin/JeuxCouleurs.h"
#include "OutilsFiches.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Checks the geometry, painting and event handling of small display widgets: splitters, separator
// lines, group boxes, and grid and flow panels. A test builds its widgets, gives them a size, then
// an alignment, caption or layout call, and compares the resulting rectangles, pixels or recorded
// callbacks with fixed numbers. The fixtures add nothing to FixtureEcrans and only group the tests
// by subject. Painting is read back by grabbing the widget into an image, so no window has to be
// shown.
class Separateurs : public FixtureEcrans {};

TEST_F(Separateurs, UnSeparateurFaitHuitPixelsDEpaisseur) {
  struct Cas {
    TAlign Align;
    QSize Attendue;
    Qt::CursorShape Curseur;
  };
  for (const Cas c : {Cas{TAlign::alLeft, QSize(8, 200), Qt::SplitHCursor},
                      Cas{TAlign::alRight, QSize(8, 200), Qt::SplitHCursor},
                      Cas{TAlign::alTop, QSize(300, 8), Qt::SplitVCursor},
                      Cas{TAlign::alBottom, QSize(300, 8), Qt::SplitVCursor}}) {
    TQzSplitter s;
    s.resize(300, 200);
    // The alignment comes after the resize because it overrides one dimension only: 300 x 200
    // becomes 8 x 200 for a left or right splitter, and 300 x 8 for a top or bottom one.
    s.SetAlign(c.Align);
    EXPECT_EQ(s.size(), c.Attendue) << int(c.Align);
    EXPECT_EQ(s.cursor().shape(), c.Curseur);
  }
}

TEST_F(Separateurs, LaPoigneDUnSeparateurVertical) {
  TQzSplitter s;
  s.resize(50, 40);
  s.SetAlign(TAlign::alLeft);
  // The splitter is 8 x 40 by now, so x = 3 and x = 4 are its two middle columns and y = 20 its
  // middle row: frame colour on the left, white on the right.
  const QImage image = s.grab().toImage();
  EXPECT_EQ(Pixel(image, 3, 20), CouleurCadre());
  EXPECT_EQ(Pixel(image, 4, 20), clWhite);
}

TEST_F(Separateurs, UnSeparateurGlisseRedimensionneSonControle) {
  QWidget parent;
  auto* gauche = new QWidget(&parent);
  gauche->resize(100, 200);
  auto* s = new TQzSplitter(&parent);
  s->SetControle(gauche);
  s->SetAlign(TAlign::alLeft);
  QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, QPoint(4, 10));
  // The move is built by hand so that it reports no newly pressed button but the left one still
  // held, which is how Qt describes a drag.
  QMouseEvent deplacement(QEvent::MouseMove, QPointF(34, 10), s->mapToGlobal(QPointF(34, 10)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(s, &deplacement);
  // Pressed at x = 4 and dragged to x = 34, the splitter travels 30 pixels and the control goes
  // from 100 to 130. The release at the same x adds nothing.
  QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, QPoint(34, 10));
  EXPECT_EQ(gauche->width(), 130);
}

TEST_F(Separateurs, UneLigneVerticaleResteADeuxPixels) {
  TQzLineSep ligne;
  ligne.SetVertical(true);
  // The vertical line refuses the 50 pixels of width and keeps 2, but accepts the height of 30.
  // Once horizontal it does the same with its height.
  ligne.resize(50, 30);
  EXPECT_EQ(ligne.size(), QSize(2, 30));
  ligne.SetVertical(false);
  ligne.resize(80, 30);
  EXPECT_EQ(ligne.height(), 2);
}

class BoiteGroupe : public FixtureEcrans {};

TEST_F(BoiteGroupe, SansLegendeLeContenuCommenceUneLignePlusHaut) {
  TQzGroupBox avec, sans;
  avec.SetCaption(QStringLiteral("Connexion"));
  avec.resize(200, 150);
  sans.resize(200, 150);
  // The height of one text line is taken from the box without caption, so the comparison relies on
  // both boxes having the same default font.
  const int32_t ligne = QFontMetrics(sans.Font().VersQFont()).height();
  EXPECT_EQ(avec.RectContenu().Top - sans.RectContenu().Top, ligne);
  EXPECT_EQ(sans.RectContenu(), (TRect{7, 7, 193, 143}));
  // The 7 pixels of padding give a content area of 7 to 193 by 7 to 143. With the margins, right
  // and bottom return to the box's edges, 200 and 150.
  const TRect marges = sans.RectContenuAvecMarges();
  EXPECT_EQ(marges.Right, 193 + 7);
  EXPECT_EQ(marges.Bottom, 143 + 7);
}

TEST_F(BoiteGroupe, AjusterAuContenuDeDeuxControlesDeVingtPixels) {
  for (const bool client : {false, true}) {
    TQzGroupBox boite;
    boite.SetCaption(QStringLiteral("Options"));
    boite.resize(200, 300);
    auto* disposition = new QVBoxLayout(&boite);
    // Without spacing or margins the layout needs exactly 2 x 20 = 40 pixels, so the content
    // height can be compared with a plain number.
    disposition->setSpacing(0);
    disposition->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
      auto* w = new QWidget(&boite);
      w->setFixedHeight(20);
      disposition->addWidget(w);
    }
    if (client) boite.SetAlign(TAlign::alClient);
    // The fit changes the height only when the box is not aligned to its client area; with
    // alClient it stays at 300.
    boite.AjusterHauteurAuContenu();
    if (client)
      EXPECT_EQ(boite.height(), 300);
    else
      EXPECT_EQ(boite.RectContenu().Height(), 40);
  }
}

// The box's relay: a skinned panel nested in the box goes with it and passes the state to its own controls;
// enabling the box again tells the box's owner and the panel's once each, and only while the box manages it.
TEST_F(BoiteGroupe, LeRelaisPasseLEtatAuPanneauImbriqueEtPrevientUneFois) {
  TQzGroupBox boite;
  auto* panneau = new TQzSkinPanel(&boite);
  panneau->SetGestionActivation(true);
  auto* saisie = new QLineEdit(panneau);
  QList<QObject*> boiteActivee, panneauActive;
  boite.SetSurActivation([&](QObject* s) { boiteActivee << s; });
  panneau->SetSurActivation([&](QObject* s) { panneauActive << s; });
  // Disabling reaches the line edit through the panel but calls neither callback; those fire only
  // on the way back to enabled.
  boite.setEnabled(false);
  EXPECT_FALSE(saisie->isEnabled());
  EXPECT_TRUE(boiteActivee.isEmpty());
  EXPECT_TRUE(panneauActive.isEmpty());
  boite.setEnabled(true);
  EXPECT_TRUE(saisie->isEnabled());
  EXPECT_EQ(boiteActivee, QList<QObject*>{&boite});
  EXPECT_EQ(panneauActive, QList<QObject*>{panneau});

  // Without its own management the box stays silent and its count remains 1, while the nested
  // panel is still told and reaches 2.
  boite.SetGestionActivation(false);
  boite.setEnabled(false);
  boite.setEnabled(true);
  EXPECT_EQ(boiteActivee.size(), 1);
  EXPECT_EQ(panneauActive.size(), 2) << "le panneau garde sa propre gestion";
}

// The box is a container of its own content area: the stacking and measuring helpers start below its caption
// band and inside its padding.
TEST_F(BoiteGroupe, LesAidesDeDispositionVoientLaBandeDeLegende) {
  TQzGroupBox boite;
  boite.SetCaption(QStringLiteral("Connexion"));
  boite.resize(200, 150);
  const TRect contenu = boite.RectContenu();
  // A top above 7, the bare padding, proves that the caption band is counted; otherwise the checks
  // below could pass without it.
  ASSERT_GT(contenu.Top, 7);
  QList<QWidget*> controles;
  for (int i = 0; i < 2; ++i) {
    auto* w = new QWidget(&boite);
    w->resize(50, 20);
    DefinirAlignement(w, TAlign::alTop);
    controles << w;
  }
  EXPECT_EQ(OrdonnerControlesAlignes(controles), contenu.Top + 40);
  EXPECT_EQ(controles[0]->y(), contenu.Top);
  // The measured height is relative to the content area: 40 for two controls of 20, not
  // contenu.Top + 40.
  EXPECT_EQ(TailleContenu(&boite, true).height(), 40);
  boite.AjusterHauteurAuContenu();
  EXPECT_EQ(boite.RectContenu().Height(), 40);
}

TEST_F(BoiteGroupe, UtilitairesDAffichage) {
  TPoliceCanevas police;
  EXPECT_EQ(TQzRetaillageObjet::LargeurTexteSelonPolice(police, QString()), 0);
  EXPECT_GT(TQzRetaillageObjet::LargeurTexteSelonPolice(police, QStringLiteral("Orq")), 0);
  QWidget seul;
  // The widget has no parent, so its geometry is already in screen coordinates: 30 + 100 = 130 and
  // 40 + 50 = 90.
  seul.setGeometry(30, 40, 100, 50);
  EXPECT_EQ(RectEcranControle(&seul), (TRect{30, 40, 130, 90}));
}
}  // namespace

namespace {
class GrillePanneau : public FixtureEcrans {};

TEST_F(GrillePanneau, BorduresDesCellulesPartagentUneLigne) {
  TQzGridPanel grille;
  grille.ColumnCollection = {{TSizeStyle::ssAbsolute, 100}, {TSizeStyle::ssAbsolute, 50}, {TSizeStyle::ssPercent, 0}};
  grille.RowCollection = {{TSizeStyle::ssAbsolute, 30}, {TSizeStyle::ssAbsolute, 40}};
  grille.resize(300, 100);
  grille.AjouterControle(new QWidget(), 0, 0);
  // The arguments are column, row, column span and row span. This control covers both rows, 30 +
  // 40 = 70, and starts at 99 rather than 100 so that it shares a border line with its neighbour.
  grille.AjouterControle(new QWidget(), 1, 0, 1, 2);
  grille.AjouterControle(new QWidget(), 0, 1, 5, 1);
  grille.AjouterControle(new QWidget(), 2, 0);
  EXPECT_EQ(grille.RectBordure(0), (TRect{0, 0, 100, 30}));
  EXPECT_EQ(grille.RectBordure(1), (TRect{99, 0, 150, 70}));
  // The span is clamped to the grid's columns; the last column has a size value of 0.
  EXPECT_EQ(grille.RectBordure(2), (TRect{0, 29, 150, 70}));
  EXPECT_EQ(grille.RectBordure(3), TRect());

  grille.SetDrawBorders(true);
  const QImage image = grille.grab().toImage();
  // x = 99 is the line shared by the first two columns, while x = 50 lies inside the first cell
  // and keeps the panel's background.
  EXPECT_EQ(Pixel(image, 99, 10), CouleurCadre());
  EXPECT_EQ(Pixel(image, 50, 10), CouleurFondPanneau());
}

TEST_F(GrillePanneau, LePanneauDeFluxPasseALaLigne) {
  TQzFlowPanel flux;
  flux.resize(100, 100);
  QWidget* w[3];
  for (auto*& x : w) {
    x = new QWidget(&flux);
    x->resize(40, 20);
  }
  // Two widgets take 80 of the 100 pixels; a third would reach 120, so it starts a new line at y =
  // 20, the height of the first one.
  flux.Disposer();
  EXPECT_EQ(w[0]->pos(), QPoint(0, 0));
  EXPECT_EQ(w[1]->pos(), QPoint(40, 0));
  EXPECT_EQ(w[2]->pos(), QPoint(0, 20));
}
}  // namespace
