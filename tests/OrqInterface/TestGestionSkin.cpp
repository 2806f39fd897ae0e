// Skins, their hand-down through a widget tree, the skin manager, its catalogues and the visual style.

#include "CommunProduits/Affichage/Themes/ImplGestionSkin.h"
#include "CommunProduits/Affichage/Themes/QzSkinnable.h"
#include "CommunProduits/Affichage/Themes/ThemeVisuel.h"
#include "Dessin/JeuxCouleurs.h"
#include "Plateforme/ComparaisonTextes.h"
#include "Texte/GestionIcu.h"
#include "Texte/Options/OptionsLibrairies.h"
#include "support/BibliothequeChargee.h"
#include "support/MessageLeve.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

// A widget that delegates its skin handling to a TQzCustomSkinnable and counts the initialisation
// events, so the tests can tell a real change from a repeated or silent one.
class TWidgetSkinnable : public QWidget, public ISkinnable {
  ORQ_DELEGUER_SKINNABLE(FSkin)

 public:
  explicit TWidgetSkinnable(QWidget* AParent = nullptr) : QWidget(AParent) {
    // The handler captures this, which is sound because FSkin is a member and goes with the
    // widget.
    FSkin.SetOnInitialiseSkinData([this](TQzSkinData*) { ++Evenements; });
  }
  int Evenements = 0;

 private:
  TQzCustomSkinnable FSkin{this};
};

// Reads a whole catalogue through its count and index calls, so that order and content are
// compared in one go.
QStringList Noms(IGestionSkin& gestion, bool contrastes) {
  QStringList noms;
  const int n = contrastes ? gestion.NombreJeuxCouleursContrastes() : gestion.NombreJeuxCouleurs();
  for (int i = 0; i < n; ++i) noms << (contrastes ? gestion.NomJeuCouleursContraste(i) : gestion.NomJeuCouleurs(i));
  return noms;
}

// Fixes the theme options and gives back the options and the application's style and palette.
class GestionSkin : public ::testing::Test {
 protected:
  void SetUp() override {
    FOptions = OptionsLibrairies()->GestionThemesVCL;
    // The style is remembered by name, not by pointer: QApplication owns the current style and
    // deletes it when another is set.
    FStyle = QApplication::style()->name();
    FPalette = QApplication::palette();
    // An empty modifier still has an effect: Options resets the theme options to their defaults
    // before calling it, so the tests do not depend on the options found at start.
    Options([](TypeOptionsLibrairies_GestionThemesVCL&) {});
  }
  void TearDown() override {
    PublicationOptionsLibrairies().Modifier([this](TypeOptionsLibrairies& o) { o.GestionThemesVCL = FOptions; });
    QApplication::setStyle(QStyleFactory::create(FStyle));
    // The palette goes back after the style, because setting a style can change the application's
    // palette.
    QApplication::setPalette(FPalette);
    qApp->setStyleSheet({});
  }
  // Starts from default options on every call, so settings do not add up: after a call that sets
  // ModeSombre, one that sets only themeactif also puts ModeSombre back to its default.
  template <class F>
  static void Options(F modifier) {
    PublicationOptionsLibrairies().Modifier([&modifier](TypeOptionsLibrairies& o) {
      o.GestionThemesVCL = TypeOptionsLibrairies_GestionThemesVCL{};
      modifier(o.GestionThemesVCL);
    });
  }

 private:
  TypeOptionsLibrairies_GestionThemesVCL FOptions;
  QString FStyle;
  QPalette FPalette;
};

// Skin 0 starts with the "Citrouille" set and skin 1 with "NEUTRE". Skin numbers stop at 1.
TEST_F(GestionSkin, LesDeuxSkinsEtLeursJeux) {
  auto gestion = CreerInterface<TGestionSkin>();
  const TJeuxCouleurs citrouille = gestion->GetJeuCouleurSkin(0);
  EXPECT_EQ(citrouille.Nom, QStringLiteral("Citrouille"));
  EXPECT_EQ(citrouille.CouleurClaire, CouleurRGB(0xEED7CC));
  EXPECT_EQ(citrouille.CouleurMoyen, CouleurRGB(0xFAB99D));
  EXPECT_EQ(citrouille.CouleurFoncee, CouleurRGB(0xD05722));
  EXPECT_EQ(citrouille.CouleurSombre, CouleurRGB(0xAC4011));
  EXPECT_EQ(gestion->GetJeuCouleurSkin(1).Nom, QStringLiteral("NEUTRE"));
  EXPECT_EQ(gestion->GetJeuCouleurNumero(0).Nom, QStringLiteral("Citrouille"));
  EXPECT_EQ(gestion->GetSkinData(1)->AnimationJauge(), TProgressionAnimation::atComboPapillon);
  // An unknown colour set number raises a list error with a fixed text, whereas a skin number out
  // of range raises EArgumentOutOfRangeException, whose text is not compared.
  EXPECT_EQ(MessageLeve<EListError>([&] { gestion->GetJeuCouleurNumero(5); }), QStringLiteral("Élément introuvable"));
  EXPECT_NE(MessageLeve<EArgumentOutOfRangeException>([&] { gestion->GetSkinData(2); }), QStringLiteral("<rien>"));
  EXPECT_NE(MessageLeve<EArgumentOutOfRangeException>([&] { gestion->GetSkinData(-1); }), QStringLiteral("<rien>"));
  EXPECT_NE(MessageLeve<EArgumentOutOfRangeException>([&] { gestion->SetJeuCouleurNumero(7, JeuCouleursNeutre()); }),
            QStringLiteral("<rien>"));
  // The refused assignment to number 7 must leave nothing behind: reading 7 afterwards still fails
  // as for any unknown number.
  EXPECT_EQ(MessageLeve<EListError>([&] { gestion->GetJeuCouleurNumero(7); }), QStringLiteral("Élément introuvable"));
  // Until a gauge colour set is assigned, its colours read as zero.
  EXPECT_EQ(gestion->GetJeuCouleurJauge().CouleurMoyen, 0);
}

TEST_F(GestionSkin, CataloguesTriesEtBornes) {
  auto gestion = CreerInterface<TGestionSkin>();
  EXPECT_EQ(Noms(*gestion, false),
            (QStringList{"Bleu", "Bleu canard", "Bleu océan", "Chocolat", "Citrouille", "Emeraude", "Feuille", "Fraise",
                         "Framboise", "Lavande", "Mandarine", "Mûre", "Prune", "Taupe"}));
  // The contrast catalogue is not purely alphabetical: "Thème Merlune Tessel" stays at the head
  // and the sorted names follow it.
  EXPECT_EQ(Noms(*gestion, true),
            (QStringList{"Thème Merlune Tessel", "Bleu", "Bordeaux", "Jaune", "Turquoise", "Vert", "Violet"}));
  const int n = gestion->NombreJeuxCouleurs();
  // Bounds are not symmetrical. With 14 sets, index 14 falls back to the neutral set and an empty
  // name, while a negative index raises an exception.
  EXPECT_EQ(gestion->JeuCouleurs(n).Nom, QStringLiteral("NEUTRE"));
  EXPECT_EQ(gestion->NomJeuCouleurs(n), QString());
  // Past its end, the contrast catalogue falls back to a set with its own medium colour.
  EXPECT_EQ(gestion->JeuCouleursContraste(gestion->NombreJeuxCouleursContrastes()).CouleurMoyen,
            CouleurRGB(0x0E78D5));
  EXPECT_NE(MessageLeve<EArgumentOutOfRangeException>([&] { gestion->JeuCouleurs(-1); }), QStringLiteral("<rien>"));
  EXPECT_NE(MessageLeve<EArgumentOutOfRangeException>([&] { gestion->NomJeuCouleursContraste(-1); }),
            QStringLiteral("<rien>"));
}

// Case is folded for ASCII letters alone: "BLEU OCéAN" finds "Bleu océan", but "BLEU OCÉAN" does
// not, since É and é are left as different characters. The two catalogues are searched apart, so
// "Bordeaux" is not found among the plain sets.
TEST_F(GestionSkin, RechercheParNomSansCasseAscii) {
  auto gestion = CreerInterface<TGestionSkin>();
  struct Cas {
    const char* Nom;
    bool Contraste, Trouve;
    const char* Attendu;
  } cas[] = {{"bleu", false, true, "Bleu"},          {"BLEU OCéAN", false, true, "Bleu océan"},
             {"BLEU OCÉAN", false, false, ""},       {"Bordeaux", false, false, ""},
             {"thème merlune tessel", true, true, "Thème Merlune Tessel"}, {"Citrouille", true, false, ""}};
  for (const Cas& c : cas) {
    TJeuxCouleurs jeu;
    // A non-zero value is put in first, so that a failed search can be seen to clear the output
    // instead of leaving it as it was.
    jeu.CouleurMoyen = 1;
    const QString nom = QString::fromUtf8(c.Nom);
    const bool trouve = c.Contraste ? gestion->ChercherJeuCouleursContraste(nom, jeu) : gestion->ChercherJeuCouleurs(nom, jeu);
    EXPECT_EQ(trouve, c.Trouve) << c.Nom;
    EXPECT_EQ(jeu.Nom, QString::fromUtf8(c.Attendu)) << c.Nom;
    if (!c.Trouve) {
      EXPECT_EQ(jeu.CouleurMoyen, 0) << c.Nom;
    }
  }
}

TEST_F(GestionSkin, LeTriSuitLaCollationDeLUtilisateur) {
  const auto avant = IntercepteurComparaisonsProcessus();
  {
    auto icu = CreerInterface<TGestionIcu>(true, QStringLiteral("fr-FR"));
    if (!icu->IcuChargee()) GTEST_SKIP() << "ICU absente";
    // Byte order would put "É" after every unaccented capital.
    EXPECT_TRUE(TComparerJeuxCouleurs{}(TJeuxCouleurs{0, 0, 0, 0, QStringLiteral("Émeraude")},
                                        TJeuxCouleurs{0, 0, 0, 0, QStringLiteral("Fraise")}));
    // Equal names compare as not less, as a sort predicate must have it: a true here would break
    // the strict ordering that sorting relies on.
    EXPECT_FALSE(TComparerJeuxCouleurs{}(TJeuxCouleurs{0, 0, 0, 0, QStringLiteral("Bleu")},
                                         TJeuxCouleurs{0, 0, 0, 0, QStringLiteral("Bleu")}));
    auto gestion = CreerInterface<TGestionSkin>();
    // Index 11 is the twelfth name, between "Mandarine" and "Prune": the accented û does not move
    // it away from the other M.
    EXPECT_EQ(gestion->NomJeuCouleurs(11), QStringLiteral("Mûre"));
  }
  DefinirIntercepteurComparaisonsProcessus(avant);
}

TEST_F(GestionSkin, LeChangementDuJeuFenetreNeToucheQueLeSkin1) {
  // Declared outside the block so that it outlives the manager, which subscribes to it on
  // construction and must still reach it to unsubscribe.
  const auto invocateur = CreerInvocateurMultiple<TJeuCouleursFenetreChangeEvent>(geiAbandonner);
  {
    auto gestion = CreerInterface<TGestionSkin>(invocateur.get());
    EXPECT_EQ(invocateur->NombreAbonnes(), 1);
    TJeuxCouleurs prune;
    ASSERT_TRUE(gestion->ChercherJeuCouleurs(QStringLiteral("Prune"), prune));
    // Broadcasts as a change of the window's colour set would; the manager answers by giving the
    // set to skin 1.
    invocateur->Diffuseur()(prune);
    EXPECT_EQ(gestion->GetJeuCouleurSkin(1).Nom, QStringLiteral("Prune"));
    EXPECT_EQ(gestion->GetJeuCouleurSkin(0).Nom, QStringLiteral("Citrouille"));
    // The set a skin uses and the set stored under the same number are held apart: skin 1 now
    // shows "Prune" while number 1 still holds "NEUTRE".
    EXPECT_EQ(gestion->GetJeuCouleurNumero(1).Nom, QStringLiteral("NEUTRE"));
  }
  // Destroying the manager removes its subscription; otherwise the next broadcast would call into
  // a dead object.
  EXPECT_EQ(invocateur->NombreAbonnes(), 0);
  invocateur->Diffuseur()(JeuCouleursNeutre());  // no manager left to reach
}

TEST_F(GestionSkin, LaJaugeAtteintLesSkinsDejaDonnes) {
  auto gestion = CreerInterface<TGestionSkin>();
  TWidgetSkinnable fiche;
  // The skin is applied before the gauge changes on purpose: the widget points at skin data shared
  // with the manager, so later changes show without applying the skin again.
  gestion->AppliquerSkin(&fiche, 1);
  TJeuxCouleurs bleu;
  ASSERT_TRUE(gestion->ChercherJeuCouleurs(QStringLiteral("Bleu"), bleu));
  gestion->SetJeuCouleurJauge(bleu);
  gestion->SetAnimationJauge(TProgressionAnimation::atRotate);
  EXPECT_EQ(fiche.GetQzSkinData()->AnimationJauge(), TProgressionAnimation::atRotate);
  EXPECT_EQ(fiche.GetQzSkinData()->JeuCouleurJauge().Nom, QStringLiteral("Bleu"));
  // The gauge belongs to the manager as a whole, so skin 0 gets the new set too, though it was
  // applied to no widget.
  EXPECT_EQ(gestion->GetSkinData(0)->JeuCouleurJauge().Nom, QStringLiteral("Bleu"));
  EXPECT_EQ(gestion->GetAnimationJauge(), TProgressionAnimation::atRotate);
  // A plain QWidget does not implement ISkinnable, and applying a skin to it raises an exception
  // instead of being ignored.
  QWidget simple;
  EXPECT_NE(MessageLeve<EInvalidCast>([&] { gestion->AppliquerSkin(&simple, 0); }), QStringLiteral("<rien>"));
}

// The manager reads the options and sets the style while it is being constructed, so each case
// sets its options first and then creates a new manager.
TEST_F(GestionSkin, StyleClairSombreOuAucun) {
  {
    auto gestion = CreerInterface<TGestionSkin>();
    EXPECT_EQ(gestion->StyleApplique(), QStringLiteral("THEME_QZ"));
    EXPECT_EQ(QApplication::style()->objectName(), QStringLiteral("THEME_QZ"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0xF8, 0xF8, 0xF8));
  }
  Options([](auto& o) { o.ModeSombre = true; });
  {
    auto gestion = CreerInterface<TGestionSkin>();
    EXPECT_EQ(QApplication::style()->objectName(), QStringLiteral("THEME_QZSOMBRE"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(QApplication::palette().color(QPalette::Link), QColor(0x58, 0x89, 0xEF));
  }
  Options([](auto& o) { o.themeactif = false; });
  // The pointer is compared, not the name: with the theme off the application must keep the very
  // same style object, and the applied style name is empty.
  const QStyle* style = QApplication::style();
  auto gestion = CreerInterface<TGestionSkin>();
  EXPECT_EQ(gestion->StyleApplique(), QString());
  EXPECT_EQ(QApplication::style(), style);
}

// The menu bar, hidden as the console's is, and a tool bar ask the style for their extension button's icon as they
// are made: under the console's style that no longer loads the toolkit's image format modules, and the icons
// drawn are the base style's.
TEST_F(GestionSkin, LesIconesDExtensionDesBarresSontFaitesAuPremierDessin) {
  const QByteArray gif = QFile::encodeName(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                                           QStringLiteral("/imageformats/libqgif.so"));
  // Without the module on disk the check would pass without proving anything, so the test is
  // skipped.
  if (!QFile::exists(QFile::decodeName(gif))) GTEST_SKIP() << "sans le module GIF du toolkit";
  // In this mode the child process runs the test program afresh, so modules loaded by earlier
  // tests in this process do not distort the result.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child's exit code gathers the failures as bits: 1 if the module was loaded at the start, 2
  // if making the bars loaded it, 4 if a button or its icon is absent, 8 if an icon differs from
  // Fusion's. A code of 6 would mean 2 and 4 together. It leaves through _exit, which skips static
  // destructors and exit handlers.
  EXPECT_EXIT(
      {
        int echecs = BibliothequeChargee(gif.constData()) ? 1 : 0;
        QApplication::setStyle(new TStyleQz(false));
        const QMenuBar barre;
        const QToolBar outils;
        if (BibliothequeChargee(gif.constData())) echecs |= 2;
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        const QIcon attendue = fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        const auto dessin = [](const QIcon& AIcone, QIcon::Mode AMode) {
          QImage image(QSize(24, 20), QImage::Format_ARGB32_Premultiplied);
          // A new QImage holds uninitialised pixels; without this fill two identical drawings
          // could compare as different.
          image.fill(Qt::transparent);
          QPainter peintre(&image);
          AIcone.paint(&peintre, image.rect(), Qt::AlignCenter, AMode);
          return image;
        };
        for (const QWidget* b : {static_cast<const QWidget*>(&barre), static_cast<const QWidget*>(&outils)}) {
          const auto* bouton = b->findChild<QToolButton*>();
          // The absence test comes first in the chain, so the comparisons that follow never go
          // through a null button.
          if (!bouton || bouton->icon().isNull()) echecs |= 4;
          else if (dessin(bouton->icon(), QIcon::Normal) != dessin(attendue, QIcon::Normal) ||
                   dessin(bouton->icon(), QIcon::Disabled) != dessin(attendue, QIcon::Disabled) ||
                   bouton->icon().pixmap(16).toImage() != attendue.pixmap(16).toImage() ||
                   bouton->icon().availableSizes() != attendue.availableSizes())
            echecs |= 8;
        }
        _exit(echecs);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(GestionSkin, UnFichierDeStyleIlliblePrendLeStyleIntegreEtLeTrace) {
  EXPECT_TRUE(TypeOptionsLibrairies_GestionThemesVCL{}.fichier.isEmpty());
  QTemporaryDir dossier;
  // Static because the message handler must be a plain function pointer: a lambda that captures
  // nothing can still reach a static variable. It is cleared next, as it keeps its content if the
  // test is run again in the same process.
  static QStringList traces;
  traces.clear();
  const auto precedent = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { traces << m; });
  const QString absent = dossier.filePath(QStringLiteral("absent.qss"));
  Options([&](auto& o) {
    o.chargementdepuisfichier = true;
    o.fichier = absent;
  });
  {
    auto gestion = CreerInterface<TGestionSkin>();
    EXPECT_EQ(gestion->StyleApplique(), QStringLiteral("THEME_QZ"));
  }
  // Options resets the file name to empty, so this manager is told to load from a file without
  // having one.
  Options([](auto& o) { o.chargementdepuisfichier = true; });  // no file named
  { CreerInterface<TGestionSkin>(); }
  // The previous handler goes back before the assertions, since a failed ASSERT leaves the
  // function at once.
  qInstallMessageHandler(precedent);
  // One trace per manager: the absent file, whose path the first message must contain, then the
  // empty name.
  ASSERT_EQ(traces.size(), 2);
  EXPECT_TRUE(traces[0].contains(absent)) << traces[0].toStdString();

  const QString present = dossier.filePath(QStringLiteral("theme.qss"));
  QFile f(present);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("QLabel { color: red; }");
  // Closing writes out the buffered text, so the manager created below finds the full content.
  f.close();
  Options([&](auto& o) {
    o.chargementdepuisfichier = true;
    o.fichier = present;
  });
  auto gestion = CreerInterface<TGestionSkin>();
  // When a file is loaded, the applied style is reported as the file's path instead of a theme
  // name.
  EXPECT_EQ(gestion->StyleApplique(), present);
  EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QLabel { color: red; }"));
}

// The hand-down of a skin through a widget tree.
class Skinnable : public ::testing::Test {
 protected:
  // Widgets keep the addresses of these two skins; as fixture members they outlive the widgets
  // made inside the test bodies.
  TQzSkinData FSkinA, FSkinB;
};

TEST_F(Skinnable, LaTransmissionTraverseLesWidgetsSimples) {
  TWidgetSkinnable fiche;
  // An ordinary widget sits between two skinned ones: the hand-down has to go through it to reach
  // the panel and its button.
  auto* simple = new QWidget(&fiche);
  auto* panneau = new TWidgetSkinnable(simple);
  auto* bouton = new TWidgetSkinnable(panneau);
  auto* dialogue = new TWidgetSkinnable(&fiche);
  // The flag makes the child a window of its own. The hand-down stops there, so the dialog keeps
  // no skin although the form is its parent.
  dialogue->setWindowFlag(Qt::Dialog);

  fiche.SetQzSkinData(&FSkinA);
  EXPECT_EQ(panneau->GetQzSkinData(), &FSkinA);
  EXPECT_EQ(bouton->GetQzSkinData(), &FSkinA);
  EXPECT_EQ(dialogue->GetQzSkinData(), nullptr);
  EXPECT_EQ(fiche.Evenements, 1);
  EXPECT_EQ(bouton->Evenements, 1);

  fiche.SetQzSkinData(&FSkinA);  // the same again: nothing
  EXPECT_EQ(fiche.Evenements, 1);
  EXPECT_EQ(bouton->Evenements, 1);

  fiche.SetQzSkinData(nullptr);  // none: the descendants too, silently
  EXPECT_EQ(bouton->GetQzSkinData(), nullptr);
  EXPECT_FALSE(panneau->IsInitialized());
  // The count stays at 1: removing a skin reaches the button but raises no initialisation event.
  EXPECT_EQ(bouton->Evenements, 1);
}

TEST_F(Skinnable, LesAbsentsPrennentLeSkinDeLAncetre) {
  TWidgetSkinnable fiche;
  fiche.SetQzSkinData(&FSkinA);
  auto* simple = new QWidget(&fiche);
  TWidgetSkinnable panneau;
  // A second link on the same widget, apart from the widget's own FSkin, so that the result of
  // Init can be read directly.
  TQzCustomSkinnable liaison(&panneau);
  EXPECT_FALSE(liaison.Init());  // no parent yet
  panneau.setParent(simple);
  // The direct parent is a plain widget, so the search climbs past it to the form and takes skin A
  // from there.
  EXPECT_TRUE(liaison.Init());
  EXPECT_EQ(liaison.GetQzSkinData(), &FSkinA);
  liaison.SetQzSkinData(&FSkinB);
  liaison.InitSiNecessaire();  // already skinned: kept
  EXPECT_EQ(liaison.GetQzSkinData(), &FSkinB);
  panneau.setParent(nullptr);
}

TEST_F(Skinnable, LaRemiseAZeroSansFilsNeTransmetRien) {
  TWidgetSkinnable fiche;
  auto* enfant = new TWidgetSkinnable(&fiche);
  fiche.SetQzSkinData(&FSkinA);
  // With false the form alone loses its skin and the child keeps A; with true, further down, the
  // clearing reaches the child as well.
  fiche.ResetSkinData(false);
  EXPECT_FALSE(fiche.IsInitialized());
  EXPECT_EQ(enfant->GetQzSkinData(), &FSkinA);
  fiche.SetQzSkinData(&FSkinB);
  fiche.ResetSkinData(true);
  EXPECT_EQ(enfant->GetQzSkinData(), nullptr);
  // The skin font is on by default, and clearing the skin does not turn it off.
  EXPECT_TRUE(fiche.GetUseSkinFont());
  fiche.SetUseSkinFont(false);
  EXPECT_FALSE(fiche.GetUseSkinFont());
}

}  // namespace
