// Labels: the styles and their hover look, the hint that shows a cut caption, and the links they open.

#include "CommunProduits/Affichage/Themes/QzCurseurs.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "Dessin/JeuxCouleurs.h"
#include "OutilsDessin.h"
#include "Plateforme/CommandeShell.h"
#include "ShellEnregistreur.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QHelpEvent>
#include <QScreen>
#include <QTest>

namespace {

// Both branches use sendEvent, which delivers the event before it returns, so the label has
// already reacted when the caller's next expectation runs. No real pointer has to move.
void Survoler(QWidget& AControle, bool ADedans) {
  if (ADedans) {
    QEnterEvent entree(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&AControle, &entree);
  } else {
    QEvent sortie(QEvent::Leave);
    QApplication::sendEvent(&AControle, &sortie);
  }
}

// True only when the label's own Police() record and the Qt font it paints with are both
// underlined, so an expected true also proves that the style reached the Qt font.
bool Souligne(const TQzLabel& ALabel) {
  return ALabel.Police().Style.Contient(TFontStyle::fsUnderline) && ALabel.font().underline();
}

TEST(QzLabel, LesStylesDeLienSoulignentSelonLeSurvolEtLActivation) {
  struct TCas {
    TypeLblStyle Style;
    bool Actif;
    bool SouligneHors;
    bool SouligneSurvol;
  };
  // The two link styles differ when disabled: a hypertext label loses its hover underline, while a
  // knowledge base label stays underlined in all four readings. The default style is the control,
  // never underlined even though it is enabled.
  const TCas cas[] = {
      {TypeLblStyle::lHyperText, true, false, true},
      {TypeLblStyle::lHyperText, false, false, false},
      {TypeLblStyle::lBaseConnaissance, true, true, true},
      {TypeLblStyle::lBaseConnaissance, false, true, true},
      {TypeLblStyle::lDefault, true, false, false},
  };
  for (const TCas& c : cas) {
    // The cases share the same expectations, so the trace adds the style's number to a failure
    // message to tell which row broke.
    SCOPED_TRACE(static_cast<int>(c.Style));
    TQzLabel label;
    label.SetLblStyle(c.Style);
    label.setEnabled(c.Actif);
    EXPECT_EQ(Souligne(label), c.SouligneHors);
    Survoler(label, true);
    EXPECT_EQ(Souligne(label), c.SouligneSurvol);
    // Leaving must restore the first state; a hover that set the underline without taking it off
    // would pass the previous check and fail here.
    Survoler(label, false);
    EXPECT_EQ(Souligne(label), c.SouligneHors);
  }
}

TEST(QzLabel, LaBaseDeConnaissanceSAllumeAuSurvolEtLeSombreRedevientTransparent) {
  TQzLabel label;
  label.SetLblStyle(TypeLblStyle::lBaseConnaissance);
  EXPECT_EQ(label.Police().Color, CouleurLien());
  EXPECT_TRUE(label.Transparent());
  // In this style the hover shows in the background, since the text is underlined with or without
  // the mouse. Transparency goes off and autoFillBackground goes on together, because Qt paints
  // the palette colour behind a child widget only when that flag is set.
  Survoler(label, true);
  EXPECT_FALSE(label.Transparent());
  EXPECT_EQ(label.Color(), CouleurFondTitre());
  EXPECT_TRUE(label.autoFillBackground());
  Survoler(label, false);
  EXPECT_TRUE(label.Transparent());

  TQzLabel sombre;
  sombre.SetLblStyle(TypeLblStyle::lDark);
  EXPECT_FALSE(sombre.Transparent());
  // Leaving the dark style has to undo all it set: transparency comes back, the automatic fill
  // stops and the colour returns to CouleurFondTitre(). A style that only added its own settings
  // would leave a dark box behind plain text.
  sombre.SetLblStyle(TypeLblStyle::lDefault);
  EXPECT_TRUE(sombre.Transparent());
  EXPECT_FALSE(sombre.autoFillBackground());
  EXPECT_EQ(sombre.Color(), CouleurFondTitre());
}

// A new font resizes an auto-sized label to its text, but neither a fixed one nor a link (whose hover changes it).
TEST(QzLabel, UnePoliceNouvelleRetailleLeLabelAutoSaufLesLiens) {
  TQzLabel automatique, fixe, lien;
  fixe.SetAutoSize(false);
  lien.SetLblStyle(TypeLblStyle::lHyperText);
  for (TQzLabel* l : {&automatique, &fixe, &lien}) l->SetCaption(QStringLiteral("Serveurs en service"));
  const QSize normal = automatique.size();
  // The fixed label starts from the same size as the automatic one, so a difference after the
  // style change can come only from the auto-size rule.
  fixe.resize(normal);
  automatique.SetLblStyle(TypeLblStyle::LMainInformation);
  fixe.SetLblStyle(TypeLblStyle::LMainInformation);
  EXPECT_GT(automatique.width(), normal.width());
  EXPECT_EQ(automatique.size(), automatique.sizeHint());
  EXPECT_EQ(fixe.size(), normal);
  const QSize tailleLien = lien.size();
  // Doubling the pixel size makes the text need far more room, so an unchanged size shows that the
  // link ignored the font and did not merely round to the same result.
  QFont grande = lien.font();
  grande.setPixelSize(grande.pixelSize() * 2);
  lien.setFont(grande);
  EXPECT_EQ(lien.size(), tailleLien);
}

TEST(QzLabel, LeStyleFixeLaPoliceEtLaCouleurEtUnLabelInactifEstGris) {
  TQzLabel label;
  label.SetLblStyle(TypeLblStyle::LMainInformation);
  EXPECT_EQ(label.Police().Name, u"Arial");
  EXPECT_EQ(label.Police().Size(), 8);
  EXPECT_TRUE(label.font().bold());
  EXPECT_EQ(label.Police().Color, CouleurTexte(true));
  label.setEnabled(false);
  EXPECT_EQ(label.Police().Color, CouleurTexte(false));
  // The label is still disabled from the step above, so the red expected below is the variant for
  // false, just as the text colour was.
  label.SetLblStyle(TypeLblStyle::lWarning);
  EXPECT_TRUE(label.font().italic());
  EXPECT_EQ(label.Police().Color, CouleurRouge(false));
  // A colour set by code on a hypertext label stays.
  TQzLabel lien;
  // The colour is set before the style on purpose: applying the hypertext style afterwards is the
  // moment when it could be overwritten.
  lien.SetPoliceCouleur(CouleurRGB(0x008000));
  lien.SetLblStyle(TypeLblStyle::lHyperText);
  EXPECT_EQ(lien.Police().Color, CouleurRGB(0x008000));
}

TEST(QzLabel, LeHintAutomatiqueNeMontreQueLeLibelleCoupe) {
  TQzLabel label;
  label.SetCaption(QStringLiteral("Un libellé assez long"));
  // The limits are measured with the label's own font, so the test holds whatever the font's real
  // metrics are. The 20 spare pixels keep the first case clear of the width limit.
  const int largeur = QFontMetrics(label.font()).horizontalAdvance(label.Caption());
  const int hauteur = QFontMetrics(label.font()).height();
  label.resize(largeur + 20, hauteur + 2);
  EXPECT_EQ(label.HintAAfficher(), u"");
  label.resize(largeur / 2, hauteur + 2);
  EXPECT_EQ(label.HintAAfficher(), label.Caption());
  // One line a pixel lower than its text is not cut.
  label.resize(largeur + 20, hauteur - 1);
  EXPECT_EQ(label.HintAAfficher(), u"");
  // Three wrapped lines in two lines' height are.
  label.setWordWrap(true);
  // With wrapping on, the narrow width alone no longer cuts the caption, since the text can go on
  // below. What decides now is whether the height holds all the lines.
  label.resize(largeur / 2, 2 * hauteur);
  EXPECT_EQ(label.HintAAfficher(), label.Caption());
}

TEST(QzLabel, UnHintExpliciteResteEtLEvenementLeVoitToujours) {
  TQzLabel label;
  label.SetCaption(QStringLiteral("Court"));
  // The label is far larger than its caption, so an automatic hint would be empty; the text
  // returned below can come only from SetHint.
  label.resize(400, 40);
  // The hint equals the caption here, which shows that setting one turns the automatic mode off
  // even when the text is the same.
  label.SetHint(QStringLiteral("Court"));
  EXPECT_FALSE(label.HintAutomatique());
  EXPECT_EQ(label.HintAAfficher(), u"Court");
  label.SetCaption(QStringLiteral("Autre"));
  EXPECT_EQ(label.GetHint(), u"Court");

  int appels = 0;
  label.OnHint = [&](THintInfo& AMsg) {
    ++appels;
    EXPECT_EQ(AMsg.HintStr, u"Court");
  };
  // The same event is sent twice and only ShowHint changes in between, so the count going from 0
  // to 1 is due to that switch alone.
  QHelpEvent aide(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
  QApplication::sendEvent(&label, &aide);
  EXPECT_EQ(appels, 0);  // no hint before ShowHint
  label.SetShowHint(true);
  QApplication::sendEvent(&label, &aide);
  EXPECT_EQ(appels, 1);
}

class QzLabelLien : public ::testing::Test {
 protected:
  // DefinirExecuteurShell returns the executor it replaces. The recorder takes its place for the
  // test, so a click adds to Elements and no browser or mail program starts.
  void SetUp() override { FPrecedent = DefinirExecuteurShell(&FShell); }
  // The previous executor must come back before the fixture is destroyed, since FShell dies with
  // it and the shared pointer would otherwise dangle.
  void TearDown() override { DefinirExecuteurShell(FPrecedent); }
  TShellEnregistreur FShell;
  TExecuteurShell* FPrecedent = nullptr;
};

TEST_F(QzLabelLien, UnClicOuvreSeulementLesLiensWebEtCourriel) {
  struct TCas {
    const char* Lien;
    bool Ouvert;
  };
  // The scheme decides: web and mail addresses are passed on, while a file URL, a bare path and a
  // script are ignored although the label has a link style.
  const TCas cas[] = {{"https://exemple.fr/aide", true},
                      {"mailto:support@exemple.fr", true},
                      {"file:///etc/passwd", false},
                      {"/usr/bin/xterm", false},
                      {"javascript:alert(1)", false}};
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Lien);
    // Without this the count would add up over the cases: the third would find the two links
    // opened before it instead of 0.
    FShell.Elements.clear();
    TQzLabel label;
    label.resize(80, 20);
    label.SetLblStyle(TypeLblStyle::lBaseConnaissance);
    label.Lien = QString::fromUtf8(c.Lien);
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(FShell.Elements.size(), c.Ouvert ? 1 : 0);
  }
  // A plain label opens nothing.
  FShell.Elements.clear();
  TQzLabel simple;
  simple.resize(80, 20);
  // This address would open in a link style, so here it is the default style that stops the click.
  simple.Lien = QStringLiteral("https://exemple.fr");
  QTest::mouseClick(&simple, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(FShell.Elements.isEmpty());
}

}  // namespace

namespace {

TEST(QzLabelTaille, AjusterHauteurPourLargeurDonneLaHauteurDuTexteRenvoye) {
  TQzLabel label;
  label.setWordWrap(true);
  label.SetCaption(QStringLiteral("Un texte assez long pour tenir sur plusieurs lignes dans un label étroit"));
  const TRect r = label.AjusterHauteurPourLargeur(80, false);
  EXPECT_EQ(r.Width(), 80);
  // More than two line heights proves that the text wrapped to the 80 pixels; a caption left on
  // one line would be about one line high.
  EXPECT_GT(r.Height(), 2 * QFontMetrics(label.font()).height());
  EXPECT_EQ(label.height(), r.Height());
}

}  // namespace

namespace {

class QzLabelEchelle : public FixtureDessin {};

// Moving to a screen of another resolution scales the font; an auto-sized label takes its text's new size, the
// others keep theirs.
TEST_F(QzLabelEchelle, UnChangementDEcranRedimensionneLeLabelAuto) {
  // The two assertions stop the test before a missing screen is dereferenced below.
  ASSERT_NE(EcranDe(96), nullptr);
  ASSERT_NE(EcranDe(192), nullptr);
  QWidget fiche;
  fiche.setScreen(EcranDe(96));
  fiche.setGeometry(QRect(EcranDe(96)->geometry().topLeft() + QPoint(10, 10), QSize(400, 200)));
  auto* automatique = new TQzLabel(&fiche);
  auto* fixe = new TQzLabel(&fiche);
  fixe->SetAutoSize(false);
  for (TQzLabel* l : {automatique, fixe}) {
    l->SetCaption(QStringLiteral("Serveurs en service"));
    // Both labels are sized by hand because the fixed one does not follow its caption; they then
    // start from equal sizes.
    l->resize(l->sizeHint());
  }
  fiche.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fiche));
  const QSize taille96 = automatique->size();
  EXPECT_EQ(automatique->PPI(), 96);
  // 8 points at 96 ppi are 8 * 96 / 72 = 10.67 pixels, rounded to 11.
  EXPECT_EQ(automatique->font().pixelSize(), 11);

  fiche.setScreen(EcranDe(192));
  EXPECT_EQ(automatique->PPI(), 192);
  EXPECT_EQ(automatique->font().pixelSize(), 21);  // 8 points at 192 ppi
  EXPECT_EQ(automatique->size(), automatique->sizeHint());
  // The factor is 3/2 and not 2 because the rounded font goes from 11 to 21 pixels, slightly less
  // than double, and text metrics are rounded as well.
  EXPECT_GT(automatique->width(), taille96.width() * 3 / 2);
  EXPECT_GT(automatique->height(), taille96.height() * 3 / 2);
  EXPECT_EQ(fixe->font().pixelSize(), 21);
  EXPECT_EQ(fixe->size(), taille96);

  // Coming back must give the first values exactly. Scaling the rounded 21 pixels by half would
  // give 10.5, so the size has to be worked out from the points each time or the error could build
  // up over several moves.
  fiche.setScreen(EcranDe(96));
  EXPECT_EQ(automatique->font().pixelSize(), 11);
  EXPECT_EQ(automatique->size(), taille96);
}

TEST_F(QzLabelEchelle, UnChangementDEchelleSansChangementDeResolutionGardeLaTaille) {
  TQzLabel label;
  label.SetLblStyle(TypeLblStyle::lHyperText);
  label.SetCaption(QStringLiteral("Aide"));
  label.resize(30, 12);
  // 8 points at 144 ppi are 8 * 144 / 72 = 16 pixels. The font grows but the label keeps its 30 by
  // 12, as links do for any font change.
  label.ChangeScale(144, 96, false);
  EXPECT_EQ(label.PPI(), 144);
  EXPECT_EQ(label.font().pixelSize(), 16);
  EXPECT_EQ(label.Police().Size(), 8);  // the link style keeps its point size
  EXPECT_EQ(label.size(), QSize(30, 12));
  label.ChangeScale(0, 96, true);  // nonsense: nothing
  EXPECT_EQ(label.PPI(), 144);
}

class QzLabelCurseur : public ::testing::Test {
 protected:
  // The loaded cursors are shared by the whole program, so they are forgotten after the test;
  // otherwise the cross would show up in later ones.
  void TearDown() override { OublierCurseurs(); }
};

// The link styles and the flat buttons show the click cursor: its picture when the program has one, else the
// pointing hand.
TEST_F(QzLabelCurseur, LesLiensEtLesBoutonsMontrentLeCurseurDeClic) {
  OublierCurseurs();
  for (const TypeLblStyle style : {TypeLblStyle::lHyperText, TypeLblStyle::lBaseConnaissance}) {
    TQzLabel label;
    label.SetLblStyle(style);
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
  }
  EXPECT_EQ(TQzFlatBoutonImage().cursor().shape(), Qt::PointingHandCursor);
  // The loader answers for the click cursor alone and returns nullopt for other names. A cross is
  // used because it cannot be confused with the pointing hand of the fallback.
  ChargerCurseurs([](const QString& nom) -> std::optional<QCursor> {
    if (nom == NomCurseur(crClic)) return QCursor(Qt::CrossCursor);
    return std::nullopt;
  });
  TQzLabel lien;
  lien.SetLblStyle(TypeLblStyle::lHyperText);
  EXPECT_EQ(lien.cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(TQzFlatBoutonImage().cursor().shape(), Qt::CrossCursor);
  TQzLabel simple;
  EXPECT_EQ(simple.cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
