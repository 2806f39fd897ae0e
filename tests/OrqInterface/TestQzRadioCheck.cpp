// Check boxes and radio buttons with HTML captions: the caption document, the sizes, the states set without
// events, the groups of radio buttons, the links and the titles; the check-box group box.

#include "CommunProduits/Affichage/Fiches/QzCheckBoxGroupBox.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "Dessin/EchelleEcran.h"
#include "OutilsDessin.h"
#include "Plateforme/CommandeShell.h"
#include "ShellEnregistreur.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QStyleHints>
#include <QTest>

namespace {

// With false as second argument, PreparerHtml escapes the caption, turns its accelerator into an
// underlined span and wraps the whole in a preformatted block, even when it is empty. With true it
// returns the text unchanged, ampersands included.
TEST(QzRadioCheckHtml, LeLibelleSimpleSouligneSonAccelerateurDansUnBlocArial) {
  const QString debut = QStringLiteral("<pre style=\"font-family: Arial;\">");
  const QString fin = QStringLiteral("</pre>");
  const QString souligne = QStringLiteral("<span style=\"text-decoration: underline;\">");
  // A double ampersand gives one literal, escaped ampersand. In "Ou&vrir &tout" only the v is
  // underlined, the second mark simply disappears, and so does a mark at the very end. In "&<b>"
  // the underlined character is itself escaped, inside the span.
  const struct {
    QString Libelle;
    QString Html;
  } cas[] = {
      {QStringLiteral("a&&b"), QStringLiteral("a&amp;b")},
      {QStringLiteral("&Fichier"), souligne + QStringLiteral("F</span>ichier")},
      {QStringLiteral("Ou&vrir &tout"), QStringLiteral("Ou") + souligne + QStringLiteral("v</span>rir tout")},
      {QStringLiteral("Fin&"), QStringLiteral("Fin")},
      {QStringLiteral("&<b>"), souligne + QStringLiteral("&lt;</span>b&gt;")},
      {QString(), QString()},
  };
  for (const auto& c : cas) EXPECT_EQ(PreparerHtml(c.Libelle, false), debut + c.Html + fin) << c.Libelle.toStdString();
  EXPECT_EQ(PreparerHtml(QStringLiteral("<b>A&B</b>"), true), QStringLiteral("<b>A&B</b>"));
}

class QzRadioCheck : public FixtureDessin {
 protected:
  // The form is placed on the screen that has the wanted resolution, 10 pixels in from its corner,
  // so that the controls created on it are measured at that resolution.
  static std::unique_ptr<QWidget> Fiche(int APPI) {
    auto fiche = std::make_unique<QWidget>();
    fiche->setScreen(EcranDe(APPI));
    fiche->setGeometry(QRect(EcranDe(APPI)->geometry().topLeft() + QPoint(10, 10), QSize(600, 300)));
    return fiche;
  }
  // Sends the event straight to the widget, so its effect is complete on return and does not
  // depend on the real pointer.
  static void Souris(QWidget& AWidget, QEvent::Type AType, QPoint APoint, Qt::MouseButton ABouton = Qt::LeftButton) {
    // The set of buttons held down contains the button on a press only: on a release it is already
    // up, and a move is made with none.
    const Qt::MouseButtons boutons = AType == QEvent::MouseButtonPress ? Qt::MouseButtons(ABouton) : Qt::NoButton;
    QMouseEvent e(AType, APoint, AWidget.mapToGlobal(APoint), AType == QEvent::MouseMove ? Qt::NoButton : ABouton,
                  boutons, Qt::NoModifier);
    QApplication::sendEvent(&AWidget, &e);
  }
  // A point of the caption over a node with a link; (-1, -1) when none.
  static QPoint PointDuLien(TQzBoutonCocheHtml& ACase) {
    // Searches the text rectangle point by point, because the place of the link depends on the
    // font and on the resolution.
    const TRect r = ACase.RectTexte();
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) {
        THtmlContent* n = nullptr;
        if (ACase.Document().HitTest(x, y, n) && n && !n->URL().isEmpty()) return QPoint(x, y);
      }
    return QPoint(-1, -1);
  }
  // The control shown with that HTML caption and painted once, the mouse moved over its link; the point of the
  // link, (-1, -1) when none.
  static QPoint SurvolerLien(TQzBoutonCocheHtml& ACase, const QString& AHtml) {
    ACase.SetHTMLCaption(true);
    ACase.SetCaption(AHtml);
    ACase.window()->show();
    (void)ACase.grab();
    const QPoint p = PointDuLien(ACase);
    // Without a link no move is sent, so a caller has to check the returned point before clicking
    // on it.
    if (p.x() >= 0) Souris(ACase, QEvent::MouseMove, p);
    return p;
  }
  // Sends no move: the link acted on is the one that an earlier SurvolerLien put under the mouse.
  static void Cliquer(QWidget& AWidget, QPoint APression, QPoint ARelachement) {
    Souris(AWidget, QEvent::MouseButtonPress, APression);
    Souris(AWidget, QEvent::MouseButtonRelease, ARelachement);
  }
  void SetUp() override {
    FixtureDessin::SetUp();
    // From here on, links go to the recorder instead of the system. The previous executor is kept
    // for TearDown.
    FPrecedent = DefinirExecuteurShell(&FShell);
  }
  void TearDown() override {
    // FShell disappears with the fixture, so the executor in use must no longer be this one.
    DefinirExecuteurShell(FPrecedent);
    FixtureDessin::TearDown();
  }
  TShellEnregistreur FShell;

 private:
  TExecuteurShell* FPrecedent = nullptr;
};

// At 96 PPI the box measures 11 pixels for a check box and 12 for a radio button, and both follow
// the resolution. An empty HTML caption leaves the width of the box alone, with no gap for text,
// but the minimum height of 17 still holds.
TEST_F(QzRadioCheck, LaCaseALaTailleDeSaResolutionEtUnLibelleHtmlVideNeGardeQueLaCase) {
  for (int ppi : {96, 144, 192}) {
    SCOPED_TRACE(ppi);
    auto fiche = Fiche(ppi);
    auto* c = new TQzCheckBox(fiche.get());
    auto* r = new TQzRadioButton(fiche.get());
    EXPECT_EQ(c->TailleCoche(), ScaleSelonPPI(11, ppi));
    EXPECT_EQ(r->TailleCoche(), ScaleSelonPPI(12, ppi));
    c->SetHTMLCaption(true);
    c->SetCaption(QString());
    EXPECT_TRUE(c->Document().HTMLString().isEmpty());
    EXPECT_EQ(c->width(), ScaleSelonPPI(11, ppi));
    EXPECT_GE(c->height(), ScaleSelonPPI(17, ppi));
    // A plain empty caption still has its (empty) preformatted block.
    c->SetHTMLCaption(false);
    // The caption was not set again: changing the mode is enough to rebuild the document.
    EXPECT_FALSE(c->Document().HTMLString().isEmpty());
  }
}

// The pixel below the text becomes 2 at 192 PPI; scaled twice, it would be 4.
TEST_F(QzRadioCheck, LaMargeDUnPixelNEstMiseALEchelleQuUneFois) {
  for (int ppi : {96, 192}) {
    SCOPED_TRACE(ppi);
    auto fiche = Fiche(ppi);
    auto* c = new TQzCheckBox(fiche.get());
    c->SetWordWrap(true);
    // Six lines make the text taller than the minimum height. With a single line, that minimum
    // could decide the height and hide the margin.
    c->SetCaption(QStringLiteral("un\r\ndeux\r\ntrois\r\nquatre\r\ncinq\r\nsix"));
    ASSERT_GT(c->RectTexte().Bottom, ScaleSelonPPI(17, ppi));
    EXPECT_EQ(c->height() - c->RectTexte().Bottom, ScaleSelonPPI(1, ppi));
    EXPECT_EQ(c->width(), c->RectTexte().Right);
  }
}

TEST_F(QzRadioCheck, UnLibelleHtmlGrasEstPlusLargeEtLEsperluetteResteDuTexte) {
  auto fiche = Fiche(96);
  auto* simple = new TQzCheckBox(fiche.get());
  auto* gras = new TQzCheckBox(fiche.get());
  simple->SetHTMLCaption(true);
  gras->SetHTMLCaption(true);
  simple->SetCaption(QStringLiteral("Paramètres de l'affichage"));
  gras->SetCaption(QStringLiteral("<b>Paramètres de l'affichage</b>"));
  EXPECT_GT(gras->width(), simple->width());
  // In HTML mode "&C" is not an accelerator, so the document receives the caption exactly as
  // given.
  gras->SetCaption(QStringLiteral("A&amp;B &C"));
  EXPECT_EQ(gras->Document().HTMLString(), QStringLiteral("A&amp;B &C"));
}

TEST_F(QzRadioCheck, LaBoiteAGaucheDuLibelleSePlaceADroite) {
  auto fiche = Fiche(96);
  auto* c = new TQzCheckBox(fiche.get());
  c->SetCaption(QStringLiteral("Option"));
  // The alignment is that of the caption: text on the left, starting at 0, and the box against the
  // right edge, 11 pixels wide at 96 PPI.
  c->SetAlignment(TAlignment::taLeftJustify);
  EXPECT_EQ(c->RectCoche().Right, c->width());
  EXPECT_EQ(c->RectCoche().Left, c->width() - 11);
  EXPECT_EQ(c->RectTexte().Left, 0);
}

// With the grayed state allowed, clicks lead from unchecked to grayed, then to checked. The three
// images of the box must all differ.
TEST_F(QzRadioCheck, UneCaseGriseeDessineSaMarqueEtNEstPasCochee) {
  auto fiche = Fiche(96);
  auto* c = new TQzCheckBox(fiche.get());
  c->SetCaption(QStringLiteral("Option"));
  c->SetAllowGrayed(true);
  const auto image = [c] {
    QImage i(c->size(), QImage::Format_RGB32);
    TCanvasPeintre canevas(i);
    c->Dessiner(canevas);
    // Keeps only the columns of the box, so that the comparisons bear on the mark and not on the
    // caption.
    return i.copy(c->RectCoche().Left, 0, c->TailleCoche(), c->height());
  };
  const QImage vide = image();
  int clics = 0;
  c->OnClick = [&clics](QObject*) { ++clics; };
  c->click();
  EXPECT_EQ(c->State(), TCheckBoxState::cbGrayed);
  // Grayed is not checked for EstCoche, yet the drawing state below has both Grise and Coche set.
  // Code that wants the real answer must not read Coche alone.
  EXPECT_FALSE(EstCoche(c));
  EXPECT_TRUE(c->Etat().Grise);
  EXPECT_TRUE(c->Etat().Coche);
  const QImage grise = image();
  c->click();
  EXPECT_TRUE(EstCoche(c));
  const QImage coche = image();
  // Each of the two clicks calls OnClick, the one that leads to the grayed state included.
  EXPECT_EQ(clics, 2);
  EXPECT_NE(grise, vide);
  EXPECT_NE(grise, coche);
  EXPECT_NE(coche, vide);
}

// The silent setters change the state without calling OnClick and leave the handler in place.
// SetChecked, in contrast, does call it when the state changes.
TEST_F(QzRadioCheck, SansEvenementNAppellePasOnClickQuiResteAssigne) {
  auto fiche = Fiche(96);
  auto* c = new TQzCheckBox(fiche.get());
  auto* r = new TQzRadioButton(fiche.get());
  int clics = 0;
  c->OnClick = [&clics](QObject*) { ++clics; };
  r->OnClick = [&clics](QObject*) { ++clics; };
  c->SetCheckedSansEvenement(true);
  r->SetCheckedSansEvenement(true);
  // The check box goes from true to false here and back to true on the next line, so the final
  // state shows that the last call took effect.
  CocherCaseSansEvenement(c, false);
  DefinirCocheSansEvenement(c, true);
  EXPECT_TRUE(c->Checked());
  EXPECT_TRUE(r->Checked());
  EXPECT_TRUE(r->Etat().Coche);
  EXPECT_EQ(clics, 0);
  ASSERT_TRUE(c->OnClick);
  ASSERT_TRUE(r->OnClick);
  c->SetChecked(false);
  EXPECT_EQ(clics, 1);
}

// The control has no window of its own yet, so the width for wrapping has to come from the parent:
// 400 less 10 on each side, less the left margin of 20, leaves 360.
TEST_F(QzRadioCheck, AvantSaFenetreUneCaseAligneeEnHautRenvoieSonLibelleALaLargeurDuParent) {
  QWidget parent;
  parent.resize(400, 200);
  parent.setContentsMargins(10, 0, 10, 0);
  const QString libelle = QStringLiteral("Ne plus afficher ce message au prochain lancement de la console");
  auto* c = new TQzCheckBox(&parent);
  DefinirAlignement(c, TAlign::alTop);
  DefinirMarges(c, QMargins(20, 0, 0, 0));
  c->SetWordWrap(true);
  c->SetHTMLCaption(true);
  c->SetCaption(libelle + QStringLiteral(" ") + libelle);
  // Setting the caption must not have created the native window, or the test would no longer cover
  // the case it is meant for.
  ASSERT_FALSE(c->testAttribute(Qt::WA_WState_Created));
  // 360 pixels hold one of the two sentences on a line, not both.
  EXPECT_GT(c->height(), 2 * QFontMetrics(QFont(QStringLiteral("Arial"), 8)).height());
  // The upper bound excludes a caption wrapped at a much narrower width, which would take many
  // more lines.
  EXPECT_LT(c->height(), ScaleDPI(17) * 3);
}

TEST_F(QzRadioCheck, LaBarreDEspaceBasculeLaCaseCommeUnClic) {
  auto fiche = Fiche(96);
  auto* c = new TQzCheckBox(fiche.get());
  c->SetCaption(QStringLiteral("&Option"));
  int clics = 0;
  c->OnClick = [&clics](QObject*) { ++clics; };
  // keyClick sends both the press and the release. Two of them check the box and clear it again,
  // with one OnClick each.
  QTest::keyClick(c, Qt::Key_Space);
  EXPECT_TRUE(c->Checked());
  QTest::keyClick(c, Qt::Key_Space);
  EXPECT_FALSE(c->Checked());
  EXPECT_EQ(clics, 2);
}

// Checking b clears a, which has the same parent and the same group index. A different index, a
// different parent or a plain Qt radio button is enough to be left alone.
TEST_F(QzRadioCheck, CocherUnRadioNeDecocheQueCeuxDuMemeParentEtDuMemeGroupe) {
  auto fiche = Fiche(96);
  auto* a = new TQzRadioButton(fiche.get());
  auto* b = new TQzRadioButton(fiche.get());
  auto* autreGroupe = new TQzRadioButton(fiche.get());
  autreGroupe->GroupeIndex = 1;
  QWidget ailleurs;
  auto* autreParent = new TQzRadioButton(&ailleurs);
  auto* qt = new QRadioButton(fiche.get());
  qt->setChecked(true);
  // All three stay checked together because no two of them share both parent and group.
  for (TQzRadioButton* r : {a, autreGroupe, autreParent}) r->SetCheckedSansEvenement(true);
  int clics = 0;
  b->OnClick = [&clics](QObject*) { ++clics; };
  b->click();
  EXPECT_TRUE(b->Checked());
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(autreGroupe->Checked());
  EXPECT_TRUE(autreParent->Checked());
  EXPECT_TRUE(qt->isChecked());
  // The handler is on b only: the button that was clicked signals once.
  EXPECT_EQ(clics, 1);
  // Only the checked button of the group is a tab stop.
  EXPECT_EQ(b->focusPolicy(), Qt::StrongFocus);
  EXPECT_EQ(a->focusPolicy(), Qt::ClickFocus);
}

// By default a click on a link opens it and leaves the box as it was. OnBeforeBrowse receives both
// decisions by reference and can reverse each of them.
TEST_F(QzRadioCheck, UnClicSurUnLienLOuvreSansChangerLaCase) {
  auto fiche = Fiche(96);
  auto* c = new TQzCheckBox(fiche.get());
  const QPoint p = SurvolerLien(*c, QStringLiteral("Voir <a href=\"https://exemple.fr/aide\">l'aide en ligne</a>"));
  ASSERT_GE(p.x(), 0);
  ASSERT_NE(c->Lien(), nullptr);
  Cliquer(*c, p, p);
  EXPECT_EQ(FShell.Elements, QStringList{QStringLiteral("https://exemple.fr/aide")});
  EXPECT_FALSE(c->Checked());

  // The handler keeps the link closed and asks for the box to change.
  c->OnBeforeBrowse = [](QObject*, THtmlContent*, bool& AExecute, bool& ACheck) {
    AExecute = false;
    ACheck = true;
  };
  Cliquer(*c, p, p);
  // Still the single address of the first click: the second one opened nothing.
  EXPECT_EQ(FShell.Elements.size(), 1);
  EXPECT_TRUE(c->Checked());
}

// A link to a local file is not handed to the shell. The click still counts as a click on a link,
// so the box does not change either.
TEST_F(QzRadioCheck, UnLienNeSOuvreQuePourLeWebEtLeCourrielSansAutreEssai) {
  auto fiche = Fiche(96);
  auto* c = new TQzCheckBox(fiche.get());
  const QPoint p = SurvolerLien(*c, QStringLiteral("<a href=\"file:///etc/passwd\">Fichier local</a>"));
  ASSERT_GE(p.x(), 0);
  Cliquer(*c, p, p);
  EXPECT_TRUE(FShell.Elements.isEmpty());
  EXPECT_FALSE(c->Checked());
}

TEST_F(QzRadioCheck, UnLibelleReluOublieLeLienSousLaSouris) {
  auto fiche = Fiche(96);
  auto* c = new TQzCheckBox(fiche.get());
  const QPoint p = SurvolerLien(*c, QStringLiteral("<a href=\"https://exemple.fr/\">Un lien assez long</a>"));
  ASSERT_GE(p.x(), 0);
  ASSERT_NE(c->Lien(), nullptr);
  // The press falls on the link and the caption changes before the release. The remembered link
  // must go with the old document; the release then acts as an ordinary click and checks the box.
  Souris(*c, QEvent::MouseButtonPress, p);
  c->SetCaption(QStringLiteral("Un texte sans lien du tout"));
  EXPECT_EQ(c->Lien(), nullptr);
  Souris(*c, QEvent::MouseButtonRelease, p);
  EXPECT_TRUE(FShell.Elements.isEmpty());
  EXPECT_TRUE(c->Checked());

  // A press and a release far apart open nothing.
  const QPoint q = SurvolerLien(*c, QStringLiteral("<a href=\"https://exemple.fr/\">Un lien assez long pour glisser dessus</a>"));
  // This also shows that a link was found: otherwise SurvolerLien sends no move and Lien() stays
  // null.
  ASSERT_NE(c->Lien(), nullptr);
  // Three pixels more than the double-click distance, so the movement counts as a drag whatever
  // the platform's setting.
  Cliquer(*c, q, q + QPoint(QGuiApplication::styleHints()->mouseDoubleClickDistance() + 3, 0));
  EXPECT_TRUE(FShell.Elements.isEmpty());
}

// The title attribute belongs to the span alone: the point near the left edge, over the first
// word, must give an empty hint.
TEST_F(QzRadioCheck, LeTitreDuContenuSousLaSourisDevientLeHint) {
  auto fiche = Fiche(96);
  auto* c = new TQzRadioButton(fiche.get());
  c->SetHTMLCaption(true);
  c->SetCaption(QStringLiteral("Avant <span title=\"Explication\">expliqué</span>"));
  fiche->show();
  (void)c->grab();
  const TRect r = c->RectTexte();
  bool trouve = false;
  // Walks along the middle of the text until the title appears, since the start of the span
  // depends on the font.
  for (int x = r.Left; x < r.Right && !trouve; ++x) trouve = c->TitreSous(QPoint(x, (r.Top + r.Bottom) / 2)) == QStringLiteral("Explication");
  EXPECT_TRUE(trouve);
  EXPECT_TRUE(c->TitreSous(QPoint(r.Left + 1, r.Top + 1)).isEmpty());
}

// The caption lives in the check box placed at the corner. The group box itself has a title made
// of spaces, as wide as the check box, which keeps that room free in its frame.
TEST_F(QzRadioCheck, LaBoiteAGroupeCocheeMetSonTitreDansSaCase) {
  auto fiche = Fiche(96);
  auto* boite = new TQzCheckBoxGroupBox(fiche.get());
  boite->resize(300, 120);
  boite->SetCaption(QStringLiteral("Envoyer les courriels"));
  EXPECT_EQ(boite->CheckBox()->Caption(), QStringLiteral("Envoyer les courriels"));
  // Measured with the group box's own font, the one its title is drawn with; another font would
  // give a different number of spaces.
  const int espace = QFontMetrics(boite->Font().VersQFont()).horizontalAdvance(u' ');
  // The division drops the remainder: a check box of 150 pixels and a space of 4 would give 37
  // spaces.
  EXPECT_EQ(boite->title(), QString(boite->CheckBox()->width() / espace, u' '));
  EXPECT_FALSE(boite->title().isEmpty());
  EXPECT_EQ(boite->CheckBox()->pos(), QPoint(0, 0));

  int clics = 0;
  boite->SetOnCBClick([&clics](QObject*) { ++clics; });
  boite->SetCBCheckedSansEvenement(true);
  EXPECT_TRUE(boite->CBChecked());
  EXPECT_EQ(clics, 0);
  // The box was checked silently just before, so this is a real change and calls the handler once.
  boite->SetCBChecked(false);
  EXPECT_EQ(clics, 1);
  // The tag is passed on to the inner check box, so a handler that receives that control as sender
  // can read it there.
  boite->SetTag(42);
  EXPECT_EQ(boite->Tag(), 42);
  EXPECT_EQ(boite->CheckBox()->Tag, 42);
}

}  // namespace
