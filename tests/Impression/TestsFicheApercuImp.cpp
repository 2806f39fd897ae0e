// The preview of the sample report and its pages dialog, and the printer output written by a print system whose
// queues print into PDF files read back by the command-line tools.

#include "Application/Systeme/MagasinRegistre.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/DessinVornFont.h"
#include "Impression/CibleImprimante.h"
#include "Impression/CibleMaileva.h"
#include "Impression/CiblesPDF.h"
#include "Impression/FicheApercuImp.h"
#include "Impression/RapportExemple.h"
#include "OutilsImpression.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QMouseEvent>
#include <QProcess>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

namespace fiche_apercu {

using outils_impression::TEnregistrementBoites;

// Runs the preview window as a user would, with clicks, keys, wheel and drags, then looks at its
// pixels, its zoom and the files printed. A fixture installs a print system writing PDF files to a
// temporary folder and ties a sample report to a printer target. A preview test first has the
// report build its pages with LancerApercu, gives it to the form, and releases the pages with
// LibererApercu unless an output has done so. The helper below waits without limit for a
// command-line tool and returns its output, empty when the tool can't be started.
QString SortieOutil(const QString& AProgramme, const QStringList& AArguments) {
  QProcess processus;
  processus.start(AProgramme, AArguments);
  processus.waitForFinished(-1);
  return QString::fromUtf8(processus.readAllStandardOutput());
}

// A print system with one queue whose jobs become numbered PDF files of a folder.
class TImprimantesEnPDF final : public TImprimantesSysteme {
 public:
  explicit TImprimantesEnPDF(const QString& ADossier) : FDossier(ADossier) {}
  QStringList Noms() override { return {QStringLiteral("pdf")}; }
  QString NomParDefaut() override { return QStringLiteral("pdf"); }
  std::unique_ptr<QPrinter> CreerPrinter(const QString&) override {
    auto imprimante = std::make_unique<QPrinter>(QPrinter::HighResolution);
    imprimante->setOutputFormat(QPrinter::PdfFormat);
    // The number rises with each printer made, even one that never prints: the folder may hold
    // travail2.pdf without travail1.pdf.
    imprimante->setOutputFileName(QDir(FDossier).filePath(QStringLiteral("travail%1.pdf").arg(++Travaux)));
    return imprimante;
  }
  int Travaux = 0;

 private:
  QString FDossier;
};

class FicheApercu : public ::testing::Test {
 protected:
  FicheApercu() {
    auto systeme = std::make_unique<TImprimantesEnPDF>(FDossier.path());
    // The raw pointer is taken before ownership moves to the utility class, and serves to read the
    // counter while this system stays installed.
    Systeme = systeme.get();
    TUtilitaireGestionImprimante::DefinirSysteme(std::move(systeme));
    RemplirRapportExemple(FRapport);
    // The print system is already in place when the printer target is built. The target must be
    // both listed in the report and chosen as its current one.
    Cible = Creer<TCibleRapportImprimante>(&FRapport);
    FRapport.ListeCibles().AjouterCible(Cible, TypeCibleRapport::impCibleImprimante);
    FRapport.SetCibleRapport(Cible, TypeCibleRapport::impCibleImprimante);
    // Code 9 is A4, as the last test confirms, which gives the tests a known sheet size.
    Cible->OptionsImprimante().FormatPapier = 9;
  }
  // The print system is global, so it is withdrawn here; otherwise the next test would find one
  // that writes to a folder deleted with this fixture.
  ~FicheApercu() override { TUtilitaireGestionImprimante::DefinirSysteme(nullptr); }
  // The jobs printed, in order: a queue's settings are also made for other needs than a job, so only the files
  // written count.
  QStringList Fichiers() const {
    QStringList fichiers;
    // Numbers without a file are skipped, so positions in the result count real jobs: if only
    // travail2.pdf exists, it is the first job.
    for (int n = 1; n <= Systeme->Travaux; ++n) {
      const QString chemin = FDossier.filePath(QStringLiteral("travail%1.pdf").arg(n));
      if (QFileInfo::exists(chemin)) fichiers.append(chemin);
    }
    return fichiers;
  }
  int Travaux() const { return static_cast<int>(Fichiers().size()); }
  // Jobs are numbered from 1; a number out of range gives an empty path, not an error.
  QString Travail(int ANumero) const { return Fichiers().value(ANumero - 1); }
  // The preview of the report's pages, sized for a main window of 1024 × 650 and shown.
  void Montrer(TFicheApercuImp& AFiche) {
    AFiche.SetRapport(&FRapport);
    AFiche.Dimensionner(QSize(1024, 650));
    AFiche.show();
  }
  int NombrePages(const QString& AFichier) const {
    const QString info = SortieOutil(QStringLiteral("pdfinfo"), {AFichier});
    const int i = info.indexOf(QStringLiteral("Pages:"));
    // Six is the length of "Pages:", and the rest of that line is the count. The value -1 tells
    // output without such a line from a file of zero pages.
    return i < 0 ? -1 : info.mid(i + 6).section(u'\n', 0, 0).trimmed().toInt();
  }

  QTemporaryDir FDossier;
  TImprimantesEnPDF* Systeme;
  TRapport FRapport;
  TCibleRapportImprimante* Cible;
  TEnregistrementBoites Boites;
};

TEST_F(FicheApercu, SansRapportLApercuEstImpossible) {
  TFicheApercuImp fiche;
  // The failure must come back as false with one message box, without the form waiting for an
  // answer.
  fiche.SetRapport(nullptr);
  EXPECT_FALSE(fiche.Executer());
  ASSERT_EQ(Boites.Boites().size(), 1);
  EXPECT_EQ(Boites.Boites()[0].Titre, QStringLiteral("Aperçu impossible"));
  EXPECT_EQ(Boites.Boites()[0].Message, QStringLiteral("Impossible d'afficher l'aperçu, une erreur s'est produite."));
}

TEST_F(FicheApercu, LeTitreEtLeBoutonDeSortieSuiventLaCible) {
  struct TCas {
    TypeCibleRapport Type;
    const char* Titre;
    const char* Bouton;
  };
  const TCas cas[] = {{TypeCibleRapport::impCibleImprimante, "Aperçu avant impression", "Imprimer"},
                      {TypeCibleRapport::impCibleMail, "Aperçu avant impression", "Imprimer/Mailer"},
                      {TypeCibleRapport::impCiblePDF, "Aperçu avant génération", "Générer"},
                      {TypeCibleRapport::impCiblePublication, "Aperçu avant génération", "Générer"},
                      {TypeCibleRapport::impCibleMaileva, "Aperçu avant génération", "Envoyer"}};
  for (const TCas& c : cas) {
    TFicheApercuImp fiche;
    // The type alone sets both texts; neither a report nor a target object is needed.
    fiche.SetTypeCible(c.Type);
    EXPECT_EQ(fiche.windowTitle(), QString::fromUtf8(c.Titre));
    EXPECT_EQ(fiche.BoutonImprimer()->text(), QString::fromUtf8(c.Bouton));
  }
}


// Each tool shows its glyph of the icon font alone, and is named by its hint.
TEST_F(FicheApercu, ChaqueOutilMontreSonGlypheEtSonInfoBulle) {
  struct TCas {
    const char* Nom;
    TypeCodeChar Glyphe;
    const char* Info;
  };
  const TCas cas[] = {{"BoutonZoomPlus", 61454, "Zoom +"},
                      {"BoutonZoomMoins", 61456, "Zoom -"},
                      {"BoutonZoomAjuste", 61618, "Ajuster"},
                      {"BoutonZoomLargeur", 61566, "Ajuster sur la largeur"},
                      {"BoutonZoom100", 59815, "Taille réelle"},
                      {"BoutonPremierePage", 61536, "Première page"},
                      {"BoutonPagePrec", 59817, "Page précédente"},
                      {"BoutonPageSuiv", 59816, "Page suivante"},
                      {"BoutonDernierePage", 61537, "Dernière page"},
                      {"BoutonOutilImpression", 61613, "Configurer"}};
  // The icon font has to be loaded before the form is built and before the expected icons are
  // drawn, since both sides of the comparison use its glyphs.
  ASSERT_GE(ChargerPoliceVornFont(), 0);
  TFicheApercuImp fiche;
  for (const TCas& c : cas) {
    auto* bouton = fiche.findChild<QAbstractButton*>(QString::fromLatin1(c.Nom));
    ASSERT_NE(bouton, nullptr) << c.Nom;
    // A button without text has nothing to announce, so its hint must also serve as its accessible
    // name.
    EXPECT_TRUE(bouton->text().isEmpty()) << c.Nom;
    EXPECT_EQ(bouton->toolTip(), QString::fromUtf8(c.Info)) << c.Nom;
    EXPECT_EQ(bouton->accessibleName(), QString::fromUtf8(c.Info)) << c.Nom;
    // Both pictures are brought to one pixel format, so that the equality bears on the pixels and
    // not on how they are stored.
    const QImage image = bouton->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage attendue = IconeVornFont(c.Glyphe, 16).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull()) << c.Nom;
    EXPECT_EQ(image, attendue) << c.Nom;
    // The glyph is drawn: some pixel is opaque.
    bool trace = false;
    for (int y = 0; y < image.height() && !trace; ++y)
      for (int x = 0; x < image.width() && !trace; ++x) trace = qAlpha(image.pixel(x, y)) > 128;
    EXPECT_TRUE(trace) << c.Nom;
  }
  // The zoom is typed from 20 to 240 %, by steps of 5, its unit "%" after it.
  auto* zoom = fiche.findChild<QSpinBox*>(QStringLiteral("EditZoom"));
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ(zoom->minimum(), 20);
  EXPECT_EQ(zoom->maximum(), 240);
  EXPECT_EQ(zoom->singleStep(), 5);
  EXPECT_EQ(zoom->suffix(), QStringLiteral("%"));
}
TEST_F(FicheApercu, LeZoomVaDeVingtEnVingtEntreVingtEtDeuxCentQuarante) {
  FRapport.LancerApercu();
  TFicheApercuImp fiche;
  fiche.SetRapport(&FRapport);
  fiche.AfficherPage(1, true);
  // One step of 20 from 220 reaches 240, the upper bound, and the button that could go no further
  // is disabled. In the same way 40 goes down to 20, and the other button becomes usable again.
  fiche.SetZoom(220);
  fiche.ZoomPlus();
  EXPECT_EQ(fiche.Zoom(), 240);
  EXPECT_FALSE(fiche.BoutonZoomPlus()->isEnabled());
  fiche.SetZoom(40);
  fiche.ZoomMoins();
  EXPECT_EQ(fiche.Zoom(), 20);
  EXPECT_FALSE(fiche.BoutonZoomMoins()->isEnabled());
  EXPECT_TRUE(fiche.BoutonZoomPlus()->isEnabled());
  // Ctrl and the wheel zoom; the wheel over the strip turns the pages.
  QWheelEvent avant(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                    Qt::NoScrollPhase, false);
  // One notch of the wheel is 120; with Ctrl it takes the zoom from 20 back to 40. The event goes
  // to the widget holding the page, not to the page itself.
  QApplication::sendEvent(fiche.Vue()->parentWidget(), &avant);
  EXPECT_EQ(fiche.Zoom(), 40);
  QWheelEvent arriere(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
  QApplication::sendEvent(fiche.Miniatures()->viewport(), &arriere);
  // A notch down without Ctrl moves from page 1 to page 2 and leaves the zoom alone.
  EXPECT_EQ(fiche.PageCourante(), 2);
  EXPECT_EQ(fiche.Miniatures()->count(), FRapport.NumeroDernierePage());
  FRapport.LibererApercu();
}

// The page has the focus when the preview opens: Ctrl with the keypad's plus and minus zooms there, as Ctrl with the
// wheel does over any part of the preview (a tool button, the zoom's field, the page counter, an output button, the
// form itself), each notch by 20 %.
TEST_F(FicheApercu, LaPageALeFocusEtCtrlZoomeAuPaveEtALaMolettePartout) {
  // The window's placement is kept in a registry store of the test's own.
  TMagasinRegistre::DefinirFichiers(FDossier.filePath(QStringLiteral("machine.json")),
                                    FDossier.filePath(QStringLiteral("utilisateur.json")));
  // The guard restores the usual store even when an ASSERT leaves the test early.
  const auto magasin = qScopeGuard([] { TMagasinRegistre::DefinirFichiers(QString(), QString()); });
  FRapport.LancerApercu();
  TFicheApercuImp fiche;
  fiche.SetRapport(&FRapport);
  fiche.SetTypeCible(TypeCibleRapport::impCibleImprimante);
  QWidget* focus = nullptr;
  QList<int32_t> zooms;
  // Executer keeps control until the form closes, so the steps are queued beforehand and run
  // inside its event loop.
  QTimer::singleShot(0, &fiche, [&] {
    // Closes the form however this function ends. An ASSERT that returned without it would leave
    // Executer waiting for ever.
    const auto fermer = qScopeGuard([&] { fiche.Fermer(mrCancel); });
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fiche));
    focus = QApplication::focusWidget();
    zooms << fiche.Zoom();
    QTest::keyClick(focus, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    zooms << fiche.Zoom();
    QTest::keyClick(focus, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    zooms << fiche.Zoom();
    auto* editZoom = fiche.findChild<QSpinBox*>(QStringLiteral("EditZoom"));
    ASSERT_NE(editZoom, nullptr);
    for (QWidget* sous : std::initializer_list<QWidget*>{
             fiche.BoutonZoomAjuste(), editZoom->findChild<QLineEdit*>(),
             fiche.findChild<QLabel*>(QStringLiteral("InfoPage")), fiche.BoutonImprimer(), &fiche}) {
      ASSERT_NE(sous, nullptr);
      QWheelEvent molette(QPointF(2, 2), sous->mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
      // Sent straight to each widget in turn: the zoom has to work even where the widget has its
      // own use for the wheel, as the zoom field does.
      QApplication::sendEvent(sous, &molette);
      zooms << fiche.Zoom();
    }
  });
  fiche.Executer();
  EXPECT_EQ(focus, fiche.Defilement());
  // It opens at 100, the plus key gives 120 and the minus key 100, then the five notches climb
  // from 120 to 200. A widget that swallowed its notch would show as a repeated value.
  EXPECT_EQ(zooms, (QList<int32_t>{100, 120, 100, 120, 140, 160, 180, 200}));
  FRapport.LibererApercu();
}

TEST_F(FicheApercu, LApercuMontreLaPageEtSesMiniaturesA100EtA40) {
  FRapport.LancerApercu();
  TFicheApercuImp fiche;
  Montrer(fiche);
  fiche.AfficherPage(1, true);
  // The pictures of the window, left beside the test program to be looked at.
  for (const int32_t zoom : {100, 40}) {
    fiche.SetZoom(zoom);
    // Lets pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    const QImage vue = fiche.Vue()->pixmap().toImage();
    ASSERT_FALSE(vue.isNull());
    // Some of the page is drawn in strokes darker than the view's grey: every pixel is looked at, the page having no
    // frame of its own, and its text being grey at small zooms.
    int sombres = 0;
    for (int y = 0; y < vue.height(); ++y)
      for (int x = 0; x < vue.width(); ++x) sombres += qGray(vue.pixel(x, y)) < 160 ? 1 : 0;
    // A blank page would pass a mere test for a picture; the threshold of 500 dark pixels asks for
    // real content at both zooms.
    EXPECT_GT(sombres, 500) << zoom;
    // Kept to be looked at when ORQ_CAPTURES_FUMEE names a folder.
    if (const QString captures = qEnvironmentVariable("ORQ_CAPTURES_FUMEE"); !captures.isEmpty())
      fiche.grab().save(QDir(captures).filePath(QStringLiteral("apercu-%1.png").arg(zoom)));
  }
  EXPECT_EQ(fiche.Miniatures()->count(), FRapport.NumeroDernierePage());
  fiche.hide();
  FRapport.LibererApercu();
}

// In the strip of pages, the page shown is framed in the focus colour and its number, at the cell's top left, lies
// on that colour; the other pages have neither.
TEST_F(FicheApercu, LaMiniatureDeLaPageMontreeEstEncadreeEtSonNumeroEnHautAGauche) {
  FRapport.LancerApercu();
  TFicheApercuImp fiche;
  Montrer(fiche);
  // The cells have to be laid out and painted, since the test reads their rectangles and then
  // grabs the strip from the screen widget.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fiche));
  fiche.AfficherPage(1, true);
  QApplication::processEvents();
  QListWidget* miniatures = fiche.Miniatures();
  const QColor focus(0x01, 0x75, 0xE4);
  // The pixels of the focus colour in a cell of the strip as it shows, or in a corner of that cell.
  const auto compter = [&](int ALigne, const QRect& AZone) {
    const QImage vue = miniatures->viewport()->grab().toImage();
    const QRect cellule = miniatures->visualItemRect(miniatures->item(ALigne));
    const QRect zone = AZone.isNull() ? cellule : AZone.translated(cellule.topLeft()).intersected(cellule);
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
      for (int x = zone.left(); x <= zone.right(); ++x) n += vue.pixelColor(x, y) == focus ? 1 : 0;
    return n;
  };
  // A square of 144 pixels where the number lies. The frame alone would colour some of them, so
  // the whole cell and its corner are counted separately.
  const QRect coin(0, 0, 12, 12);
  EXPECT_GT(compter(0, {}), 200);
  EXPECT_GT(compter(0, coin), 20);
  EXPECT_EQ(compter(1, {}), 0);
  // Moving to page 2 must also repaint the cell of page 1, which is why both are counted again.
  fiche.AfficherPage(2, true);
  QApplication::processEvents();
  EXPECT_GT(compter(1, {}), 200);
  EXPECT_EQ(compter(0, {}), 0);
  fiche.hide();
  FRapport.LibererApercu();
}

// The page lies on the grey of the view without a frame; with the layout's debug view, the view has a silver frame
// and the page's paper a red one.
TEST_F(FicheApercu, LesCadresDeLaMiseEnPageNeSeMontrentQuAvecLaTraceDeDebogage) {
  FRapport.LancerApercu();
  for (const bool trace : {false, true}) {
    SCOPED_TRACE(trace);
    // The option is set before the form draws the page, and a new form is used for each value so
    // that no earlier picture is reused.
    FRapport.Options().DebugTrace = trace;
    TFicheApercuImp fiche;
    fiche.SetRapport(&FRapport);
    fiche.AfficherPage(1, true);
    const QImage vue = fiche.Vue()->pixmap().toImage();
    ASSERT_FALSE(vue.isNull());
    // The view's corner, the pixel just outside the page's corner, and a pixel on the page's left edge.
    const QColor coin = vue.pixelColor(0, 0), horsPage = vue.pixelColor(9, 9), bordPage = vue.pixelColor(9, vue.height() / 2);
    EXPECT_EQ(coin, trace ? QColor(0xC0, 0xC0, 0xC0) : QColor(0xD9, 0xDB, 0xDC));
    EXPECT_EQ(horsPage, trace ? QColor(Qt::red) : QColor(0xD9, 0xDB, 0xDC));
    EXPECT_EQ(bordPage, trace ? QColor(Qt::red) : QColor(0xD9, 0xDB, 0xDC));
  }
  FRapport.LibererApercu();
}

// "Ajuster" shows the whole page in the view, "Ajuster sur la largeur" the page's width, in windows wider than the
// portrait page; each keeps fitting when the window changes size, and a zoom of the user's leaves the mode.
TEST_F(FicheApercu, LesDeuxAjustementsMontrentLaPageEntiereEtSaLargeur) {
  FRapport.LancerApercu();
  TFicheApercuImp fiche;
  fiche.SetRapport(&FRapport);
  fiche.show();
  fiche.AfficherPage(1, true);
  QScrollArea& defilement = *fiche.Defilement();
  // Both windows are wider than they are high, so the height limits the whole-page fit and the
  // width fit must come out larger.
  for (const QSize taille : {QSize(900, 700), QSize(1000, 600)}) {
    fiche.resize(taille);
    QApplication::processEvents();
    fiche.BoutonZoomAjuste()->click();
    // The new zoom may show or hide scroll bars, which changes the viewport; sizes are therefore
    // read only after the events have run.
    QApplication::processEvents();
    const QSize vue = defilement.viewport()->size();
    const QSize page = fiche.Vue()->size();
    EXPECT_TRUE(fiche.BoutonZoomAjuste()->isChecked());
    EXPECT_LE(page.width(), vue.width()) << taille.width();
    EXPECT_LE(page.height(), vue.height()) << taille.width();
    EXPECT_FALSE(defilement.verticalScrollBar()->isVisible()) << taille.width();
    EXPECT_FALSE(defilement.horizontalScrollBar()->isVisible()) << taille.width();
    // A few points more and the page would no longer fit (the view's grey border around it keeps its size).
    const auto aZoom = [&](int32_t ACote, int32_t AZoom) { return (ACote - 20) * AZoom / fiche.Zoom() + 20; };
    // Together with the check that the page fits, this bounds the fit from both sides: three
    // points more would overflow the view, so a zoom that is far too small fails too.
    EXPECT_GT(aZoom(page.height(), fiche.Zoom() + 3), vue.height()) << taille.width();
    const int32_t zoomAjuste = fiche.Zoom();

    fiche.BoutonZoomLargeur()->click();
    QApplication::processEvents();
    const QSize vueLargeur = defilement.viewport()->size();
    const QSize pageLargeur = fiche.Vue()->size();
    EXPECT_TRUE(fiche.BoutonZoomLargeur()->isChecked());
    // The two modes exclude each other: choosing the width releases the whole-page button.
    EXPECT_FALSE(fiche.BoutonZoomAjuste()->isChecked());
    EXPECT_GT(fiche.Zoom(), zoomAjuste) << taille.width();
    // The page's width fills the view, its height scrolls.
    EXPECT_LE(pageLargeur.width(), vueLargeur.width()) << taille.width();
    EXPECT_GT(aZoom(pageLargeur.width(), fiche.Zoom() + 3), vueLargeur.width()) << taille.width();
    EXPECT_FALSE(defilement.horizontalScrollBar()->isVisible()) << taille.width();
    EXPECT_TRUE(defilement.verticalScrollBar()->isVisible()) << taille.width();
  }
  // Wider, the width mode zooms in with the window.
  const int32_t zoomLargeur = fiche.Zoom();
  // No button is pressed here; the mode still in force must follow the window by itself.
  fiche.resize(1200, 600);
  QApplication::processEvents();
  EXPECT_GT(fiche.Zoom(), zoomLargeur);
  fiche.ZoomMoins();
  EXPECT_FALSE(fiche.BoutonZoomLargeur()->isChecked());
  fiche.hide();
  FRapport.LibererApercu();
}

TEST_F(FicheApercu, LaFicheSeDimensionneSelonLOrientation) {
  FRapport.LancerApercu();
  TFicheApercuImp fiche;
  fiche.SetRapport(&FRapport);
  fiche.Dimensionner(QSize(2000, 2000));
  // A large main window gives the form its upper limits in portrait. A smaller one gives 95 % of
  // its size: 800 × 0.95 = 760 and 600 × 0.95 = 570.
  EXPECT_EQ(fiche.size(), QSize(839, 889));
  fiche.Dimensionner(QSize(800, 600));
  EXPECT_EQ(fiche.size(), QSize(760, 570));
  FRapport.Options().Orientation = QPageLayout::Landscape;
  fiche.Dimensionner(QSize(2000, 2000));
  // The landscape limits are wider and lower than the portrait ones for the same main window.
  EXPECT_EQ(fiche.size(), QSize(1098, 739));
  FRapport.LibererApercu();
}

TEST(FicheApercuConfiguration, LesSaisiesHorsDesPagesOuNonNumeriquesRemettentLaValeurPrecedente) {
  TFicheApercuImpConfiguration fiche;
  TDocumentImprime& document = fiche.Document();
  document.NombrePage = 5;
  document.PageCourante = 3;
  document.NombreCopie = 2;
  // Reads the document filled in above: it must come after the counts are set, and it resets the
  // range to all pages, 1 to 5.
  fiche.Preparer();
  EXPECT_EQ(fiche.windowTitle(), QStringLiteral("Pages à imprimer"));
  EXPECT_EQ(fiche.RadioPageCourante()->text(), QStringLiteral("Page courante (n°3)"));
  EXPECT_EQ(fiche.RadioToutes()->text(), QStringLiteral("Toutes"));
  EXPECT_EQ(document.PremierePage, 1);
  EXPECT_EQ(document.DernierePage, 5);
  // One value below the range, one above it, a word and an empty entry. The document and the field
  // must both return to 1, or the dialog would show a range other than the one printed.
  for (const char* saisie : {"0", "6", "deux", ""}) {
    fiche.SaisirPremierePage(QString::fromUtf8(saisie));
    EXPECT_EQ(document.PremierePage, 1) << saisie;
    EXPECT_EQ(fiche.EditPremierePage()->text(), QStringLiteral("1"));
  }
  fiche.SaisirPremierePage(QStringLiteral("2"));
  // Page 1 exists but lies before the first page chosen, 2, so the range would be reversed and the
  // old end of 5 is kept.
  fiche.SaisirDernierePage(QStringLiteral("1"));
  EXPECT_EQ(document.DernierePage, 5);
  fiche.SaisirDernierePage(QStringLiteral("3"));
  EXPECT_EQ(document.DernierePage, 3);
  fiche.SaisirDernierePage(QStringLiteral("5"));
  EXPECT_EQ(document.DernierePage, 5);
  // An empty number of copies means one copy, whereas a word restores the previous number: after
  // 4, "x" leaves 4.
  fiche.SaisirNombreCopies(QString());
  EXPECT_EQ(document.NombreCopie, 1);
  fiche.SaisirNombreCopies(QStringLiteral("4"));
  fiche.SaisirNombreCopies(QStringLiteral("x"));
  EXPECT_EQ(document.NombreCopie, 4);
  EXPECT_EQ(fiche.EditNombreCopies()->text(), QStringLiteral("4"));
  // Choosing the current page narrows both bounds to it, replacing the range typed before.
  fiche.ChoisirPageCourante();
  EXPECT_EQ(document.PremierePage, 3);
  EXPECT_EQ(document.DernierePage, 3);
}

TEST(FicheApercuConfiguration, LaFicheAfficheeMontreChaqueTexteEnEntierEtNommeSesBornes) {
  TFicheApercuImpConfiguration fiche;
  fiche.Document().NombrePage = 12;
  fiche.Document().PageCourante = 10;
  fiche.show();
  QApplication::processEvents();
  for (QWidget* controle : fiche.findChildren<QWidget*>()) {
    // Hidden controls and entry fields are passed over; a field can scroll its text, while a label
    // or a button narrower than its hint would cut it off.
    if (!controle->isVisible() || qobject_cast<QLineEdit*>(controle) != nullptr) continue;
    if (qobject_cast<QAbstractButton*>(controle) == nullptr && qobject_cast<QLabel*>(controle) == nullptr) continue;
    EXPECT_GE(controle->width(), controle->sizeHint().width()) << controle->objectName().toStdString();
  }
  // The bounds of the range have no caption beside them: a screen reader names them.
  EXPECT_EQ(fiche.findChild<QLineEdit*>(QStringLiteral("EditPremierePageImp"))->accessibleName(),
            QStringLiteral("Première page à imprimer"));
  EXPECT_EQ(fiche.findChild<QLineEdit*>(QStringLiteral("EditDernierePageImp"))->accessibleName(),
            QStringLiteral("Dernière page à imprimer"));
  fiche.hide();
}

// The printer tool's pages dialog opens centred on the main window, not on the preview that opened it.
TEST_F(FicheApercu, LesPagesAImprimerSOuvrentAuCentreDeLaFenetrePrincipale) {
  QWidget principale;
  principale.setGeometry(100, 80, 900, 600);
  principale.show();
  // The main window is held globally and this one is local to the test, so the guard below
  // withdraws it before the widget is destroyed.
  DefinirFichePrincipale(&principale);
  const auto oublier = qScopeGuard([] { DefinirFichePrincipale(nullptr); });
  FRapport.LancerApercu();
  TFicheApercuImp fiche;
  fiche.SetRapport(&FRapport);
  fiche.SetTypeCible(TypeCibleRapport::impCibleImprimante);
  // Set well away from the main window: its centre is near (999, 749) against (549, 379), so a
  // dialog centred on the wrong window can't pass.
  fiche.setGeometry(700, 500, 600, 500);
  fiche.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fiche));
  QPoint centre;
  // Takes the place of the dialog's modal opening: it shows the form, notes where it lands and
  // answers mrCancel, so nothing is printed.
  fiche.OuvrirConfiguration = [&](TFicheApercuImpConfiguration& APages) {
    APages.show();
    QApplication::processEvents();
    centre = APages.geometry().center();
    APages.hide();
    return static_cast<int>(mrCancel);
  };
  // Made visible first, so that the simulated click reaches a button that can receive it.
  fiche.BoutonOutilImpression()->setVisible(true);
  QTest::mouseClick(fiche.BoutonOutilImpression(), Qt::LeftButton);
  // A few pixels are allowed, because centring and QRect::center both round to whole pixels.
  EXPECT_LE((centre - principale.geometry().center()).manhattanLength(), 4)
      << centre.x() << "," << centre.y() << " " << principale.geometry().center().x() << ","
      << principale.geometry().center().y();
  fiche.hide();
  FRapport.LibererApercu();
}

// Asked from the small print dialog, the preview takes the main window's size and opens centred on that dialog.
TEST_F(FicheApercu, LApercuPrendLaTailleDeLaFenetrePrincipaleEtSOuvreAuCentreDeSaFenetre) {
  // The store is redirected to files of the temporary folder, so a placement saved on this machine
  // can't change the size and position measured here.
  TMagasinRegistre::DefinirFichiers(FDossier.filePath(QStringLiteral("machine.json")),
                                    FDossier.filePath(QStringLiteral("utilisateur.json")));
  const auto magasin = qScopeGuard([] { TMagasinRegistre::DefinirFichiers(QString(), QString()); });
  QWidget principale;
  principale.setGeometry(0, 0, 1000, 700);
  principale.show();
  DefinirFichePrincipale(&principale);
  const auto oublier = qScopeGuard([] { DefinirFichePrincipale(nullptr); });
  QWidget dialogue;
  dialogue.setGeometry(350, 250, 400, 300);
  dialogue.setWindowModality(Qt::ApplicationModal);
  dialogue.show();
  // The dialog must be the active window before the preview opens, as it would be for a user who
  // has just clicked in it.
  QApplication::setActiveWindow(&dialogue);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogue));
  FRapport.LancerApercu();
  TFicheApercuImp fiche(&dialogue);
  fiche.SetRapport(&FRapport);
  fiche.SetTypeCible(TypeCibleRapport::impCibleImprimante);
  QRect vue;
  QTimer::singleShot(0, &fiche, [&] {
    // Read while the form is open, because Executer itself sets the size and the position.
    vue = fiche.geometry();
    fiche.Fermer(mrCancel);
  });
  fiche.Executer();
  // The width of 1000 × 0.95 = 950 is cut to the limit of 839, and the height is 700 × 0.95 = 665.
  // The size follows the main window even though the small dialog is the parent.
  EXPECT_EQ(vue.size(), QSize(839, 665));
  EXPECT_LE((vue.center() - dialogue.geometry().center()).manhattanLength(), 4)
      << vue.x() << "," << vue.y() << " " << vue.width() << "x" << vue.height();
  FRapport.LibererApercu();
}

TEST(FicheApercuConfiguration, UnRapportDUnePageNePermetQueToutesEtLesCopies) {
  TFicheApercuImpConfiguration fiche;
  fiche.Document().NombrePage = 1;
  // With one page the current page and a range would mean the same as all pages, so these choices
  // are disabled, while the copies can still be set.
  fiche.Preparer();
  EXPECT_TRUE(fiche.RadioToutes()->isEnabled());
  EXPECT_TRUE(fiche.EditNombreCopies()->isEnabled());
  EXPECT_FALSE(fiche.RadioPageCourante()->isEnabled());
  EXPECT_FALSE(fiche.RadioPagesChoisies()->isEnabled());
  EXPECT_FALSE(fiche.EditPremierePage()->isEnabled());
  EXPECT_EQ(fiche.Document().PremierePage, 1);
  EXPECT_EQ(fiche.Document().DernierePage, 1);
}

TEST_F(FicheApercu, LesPagesDeuxATroisChoisiesSontSeulesImprimeesEtFermerNImprimeRien) {
  FRapport.LancerApercu();
  // The chosen range ends at page 3; on a shorter report the entry would be refused and the test
  // would prove nothing.
  ASSERT_GE(FRapport.NumeroDernierePage(), 3);
  {
    TFicheApercuImp fiche;
    fiche.SetRapport(&FRapport);
    fiche.SetTypeCible(TypeCibleRapport::impCibleImprimante);
    fiche.AfficherPage(1, true);
    // First the refusal: the dialog is closed by its own button, and the tool must not create a
    // job.
    fiche.OuvrirConfiguration = [](TFicheApercuImpConfiguration& AFiche) {
      AFiche.BoutonFermer()->click();
      return int(mrCancel);
    };
    fiche.OutilImpression();
    EXPECT_EQ(Travaux(), 0);
  }
  TFicheApercuImp fiche;
  fiche.SetRapport(&FRapport);
  fiche.SetTypeCible(TypeCibleRapport::impCibleImprimante);
  fiche.AfficherPage(2, true);
  // Then the acceptance: the range is typed as a user would, the print button is pressed, and the
  // answer mrOk lets the output go on.
  fiche.OuvrirConfiguration = [](TFicheApercuImpConfiguration& AFiche) {
    AFiche.RadioPagesChoisies()->click();
    AFiche.SaisirDernierePage(QStringLiteral("3"));
    AFiche.SaisirPremierePage(QStringLiteral("2"));
    AFiche.BoutonImprimer()->click();
    return int(mrOk);
  };
  fiche.OutilImpression();
  EXPECT_EQ(fiche.ModalResult(), mrOk);
  ASSERT_EQ(Travaux(), 1);
  EXPECT_EQ(NombrePages(Travail(1)), 2);
  const QString texte = SortieOutil(QStringLiteral("pdftotext"), {Travail(1), QStringLiteral("-")});
  EXPECT_TRUE(texte.contains(QStringLiteral("Page 2"))) << texte.toStdString();
  // The line break is part of the text searched for, so that "Page 10" or "Page 12" would not be
  // taken for page 1.
  EXPECT_FALSE(texte.contains(QStringLiteral("Page 1\n"))) << texte.toStdString();
  // The output has also released the report's pages, which is why no LibererApercu follows here.
  EXPECT_EQ(FRapport.NumeroDernierePage(), 0);
}

TEST_F(FicheApercu, LaVerificationDuProcessusSAppliqueAChaqueApercu) {
  int appels = 0;
  // This check is static, so it applies to a form created after it was set, without that form
  // being told about it.
  TFicheApercuImp::VerificationParamMailProcessus = [&] {
    ++appels;
    return false;
  };
  FRapport.LancerApercu();
  {
    TFicheApercuImp fiche;
    fiche.SetRapport(&FRapport);
    fiche.SetTypeCible(TypeCibleRapport::impCibleMail);
    EXPECT_FALSE(fiche.Sortir());
  }
  // Withdrawn before the results are examined: left in place, it would hold a reference to a local
  // counter and block the mail previews of later tests.
  TFicheApercuImp::VerificationParamMailProcessus = nullptr;
  EXPECT_EQ(appels, 1);
  EXPECT_EQ(Travaux(), 0);
  FRapport.LibererApercu();
}

TEST_F(FicheApercu, UnMailAuxParametresInutilisablesLaisseLApercuOuvert) {
  FRapport.LancerApercu();
  TFicheApercuImp fiche;
  fiche.SetRapport(&FRapport);
  fiche.SetTypeCible(TypeCibleRapport::impCibleMail);
  // The same check set on a single form. Its refusal stops the output but must leave the window
  // open and the pages in place, so that the user can correct the settings and try again.
  fiche.VerificationParamMail = [] { return false; };
  fiche.show();
  EXPECT_FALSE(fiche.Sortir());
  EXPECT_TRUE(fiche.isVisible());
  EXPECT_EQ(Travaux(), 0);
  EXPECT_GT(FRapport.NumeroDernierePage(), 0);
  fiche.hide();
  FRapport.LibererApercu();
}

TEST_F(FicheApercu, LImprimanteFaitUnTravailParDocumentEtTourneLesPagesPaysage) {
  // With this option a change of source starts a new job, so the sample's two classes give two
  // jobs, each titled with the report's name and the class.
  Cible->OptionsImprimante().UnDocumentParRessource = true;
  ASSERT_TRUE(FRapport.Lancer());
  EXPECT_EQ(Cible->TitresTravaux(), (QStringList{QStringLiteral("Rapport exemple_6e A"), QStringLiteral("Rapport exemple_5e B")}));
  ASSERT_EQ(Travaux(), 2);
  const QString texte = SortieOutil(QStringLiteral("pdftotext"), {Travail(2), QStringLiteral("-")});
  EXPECT_TRUE(texte.contains(QStringLiteral("5e B - ligne 40"))) << texte.toStdString();
  // The second file must hold nothing of the first class, which shows that the pages were split
  // and not printed twice.
  EXPECT_FALSE(texte.contains(QStringLiteral("6e A"))) << texte.toStdString();
}

TEST_F(FicheApercu, UnePagePaysageSurUneFilePortraitEstTourneeEtTientSurLaFeuille) {
  FRapport.ViderSourcesImprimable();
  // Emptying the sources leaves the printable elements in place, so the sample's grid is still
  // there to be turned.
  auto* grille = dynamic_cast<TImprimableGrilleExemple*>(FRapport.GetImprimable(0));
  ASSERT_NE(grille, nullptr);
  grille->Orientation = QPageLayout::Landscape;
  // One new source takes the place of the sample's, which gives a single job to examine.
  FRapport.AjouterSourceImprimable(Creer<TSourceExemple>(QStringLiteral("3e D"), 3));
  ASSERT_TRUE(FRapport.Lancer());
  ASSERT_EQ(Travaux(), 1);
  const QString info = SortieOutil(QStringLiteral("pdfinfo"), {Travail(1)});
  // An A4 sheet in portrait, which pdfinfo may write rounded or with decimals; both spellings are
  // accepted. The sheet stays upright and its content is turned.
  EXPECT_TRUE(info.contains(QStringLiteral("595 x 842 pts")) || info.contains(QStringLiteral("595.276 x 841.89 pts")))
      << info.toStdString();
  // Every word inside the portrait sheet.
  const QString boites = SortieOutil(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), Travail(1), QStringLiteral("-")});
  int mots = 0;
  for (const QString& ligne : boites.split(u'\n')) {
    if (!ligne.contains(QStringLiteral("<word"))) continue;
    ++mots;
    // Reads one attribute of a word: for xMin="56.8" it skips past the opening quote and keeps the
    // text up to the next one, 56.8.
    const auto attribut = [&](const char* ANom) {
      const QString cle = QString::fromLatin1(ANom) + QStringLiteral("=\"");
      return ligne.mid(ligne.indexOf(cle) + cle.size()).section(u'"', 0, 0).toDouble();
    };
    EXPECT_GE(attribut("xMin"), 0.0) << ligne.toStdString();
    EXPECT_GE(attribut("yMin"), 0.0) << ligne.toStdString();
    // The bounds are the A4 size in points, 595.276 by 841.89, rounded up to whole points.
    EXPECT_LE(attribut("xMax"), 596.0) << ligne.toStdString();
    EXPECT_LE(attribut("yMax"), 843.0) << ligne.toStdString();
  }
  // Without a minimum number of words, a blank page or a changed output format would pass, since
  // the loop would have checked nothing.
  EXPECT_GT(mots, 10);
}

TEST_F(FicheApercu, UneLongueImpressionDemandeConfirmationUneFois) {
  Cible->Options().DeclencherAlerteCible = true;
  // Low enough for the sample report to go over it and bring up the question.
  Cible->Options().LimiteAlerteCible = 2;
  try {
    FRapport.Lancer();
    // Reached only if the print run ends normally, which would mean that the refusal had been
    // ignored.
    ADD_FAILURE();
  } catch (const EExceptionImpressionInterruption& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Interruption impression utilisateur"));
  }
  // The recorded boxes answer OK, which is not Yes.
  ASSERT_EQ(Boites.Boites().size(), 1);
  EXPECT_EQ(Boites.Boites()[0].Titre, QStringLiteral("Attention !"));
  EXPECT_TRUE(Boites.Boites()[0].Message.startsWith(QStringLiteral("Vous avez lancé une impression de ")));
  EXPECT_EQ(Travaux(), 0);
}

// A postal target whose service is never reached: the preview only reads its options and documents.
class TCibleMailevaApercu : public TCibleRapportMailEva {
  ORQ_CLASSE(TCibleMailevaApercu, TCibleRapportMailEva)
 public:
  using TCibleRapportMailEva::TCibleRapportMailEva;
  QString GetIdPliProduit(const TLettreArchivee&, const TypeDestinataireMaileva&) override { return {}; }
  void EnregistrerRefusPli(const QString&, TypeRefusEnvoiVersMaileva) override {}
  void TraiterDescriptionsXml(const std::map<QString, QByteArray>&) override {}
  bool Envoyer() override { return false; }
  uint32_t GetIdLettreEnvoyee(const TLettreArchivee&) override { return 0; }
  QString GetNomLettre(const TLettreArchivee&) override { return {}; }
  IPtr<IFournisseurContexteMaileva> GetFournisseurContexte() override { return {}; }
  QList<TypeDestinataireImpressionCourrier> GetDestinatairesDejaEnvoyes() override { return {}; }
  void EnvoyerDiffere(IProgression*) override {}
};

TEST_F(FicheApercu, LeCadreMailevaNeSeMontreQueSurLaPremierePageDesLettresCourtesEnPortrait) {
  auto* cible = Creer<TCibleMailevaApercu>(&FRapport);
  FRapport.ListeCibles().AjouterCible(cible, TypeCibleRapport::impCibleMaileva);
  FRapport.SetCibleRapport(cible, TypeCibleRapport::impCibleMaileva);
  // The frame depends on the postal margins, so they are set before the pages are built.
  cible->SetMargesMaileva(true);
  FRapport.LancerApercu();
  TFicheApercuImp fiche;
  fiche.SetRapport(&FRapport);
  // Letters of 6, 7 and 1 pages in place of the sample's.
  cible->ListeDocuments().Clear();
  const TGUID source = TGUID::Nouveau();
  int32_t numero = 0;
  // Page numbers run on across the letters: A has pages 1 to 6, B pages 7 to 13 and C page 14. The
  // cases below rely on these numbers.
  for (const auto& [nom, pages] : {std::pair{"A", 6}, std::pair{"B", 7}, std::pair{"C", 1}})
    for (int32_t p = 0; p < pages; ++p)
      cible->ListeDocuments().AjouterPage(QString::fromLatin1(nom), ++numero, QPageLayout::Portrait, true, {}, source);
  FRapport.Options().Orientation = QPageLayout::Portrait;
  // Printed on one side, letters A and B are too long for the frame and only C has it. On both
  // sides, the seven pages of B take four sheets and its first page, 7, gets the frame, while page
  // 8 does not because it is B's second. Hiding the frame or turning to landscape removes it from
  // page 7.
  const struct {
    bool RectoVerso, Masque;
    QPageLayout::Orientation Orientation;
    int32_t Page;
    bool Cadre;
  } cas[] = {{false, false, QPageLayout::Portrait, 1, false},  {false, false, QPageLayout::Portrait, 7, false},
             {false, false, QPageLayout::Portrait, 14, true},  {true, false, QPageLayout::Portrait, 1, true},
             {true, false, QPageLayout::Portrait, 7, true},    {true, false, QPageLayout::Portrait, 8, false},
             {true, false, QPageLayout::Portrait, 2, false},   {true, true, QPageLayout::Portrait, 7, false},
             {true, false, QPageLayout::Landscape, 7, false}};
  for (const auto& c : cas) {
    cible->FRectoVerso = c.RectoVerso;
    cible->FMasquerCadreMaileva = c.Masque;
    FRapport.Options().Orientation = c.Orientation;
    EXPECT_EQ(fiche.AvecCadreMaileva(c.Page), c.Cadre) << c.Page << " rv " << c.RectoVerso << " masque " << c.Masque;
  }
  // Without postal margins, no frame.
  cible->SetMargesMaileva(false);
  // The last case left the report in landscape. Back in portrait, page 14 would have its frame, so
  // its absence comes from the margins alone.
  FRapport.Options().Orientation = QPageLayout::Portrait;
  EXPECT_FALSE(fiche.AvecCadreMaileva(14));
  FRapport.LibererApercu();
}

TEST_F(FicheApercu, LeCadreMailevaSeDessineSurLaPageEtLePlacementSuitLOrientation) {
  auto* cible = Creer<TCibleMailevaApercu>(&FRapport);
  FRapport.ListeCibles().AjouterCible(cible, TypeCibleRapport::impCibleMaileva);
  FRapport.SetCibleRapport(cible, TypeCibleRapport::impCibleMaileva);
  cible->SetMargesMaileva(true);
  FRapport.LancerApercu();
  TFicheApercuImp fiche;
  fiche.SetRapport(&FRapport);
  EXPECT_EQ(fiche.SuffixePlacement(), "poPortrait");
  // Draws page 1 again and returns the picture, so that a changed option shows in the next call.
  const auto vue = [&] {
    fiche.AfficherPage(1, false);
    return fiche.Vue()->pixmap().toImage();
  };
  // Two pictures of the same page that differ only in this option, so each differing pixel belongs
  // to the frame.
  cible->FMasquerCadreMaileva = true;
  const QImage sans = vue();
  cible->FMasquerCadreMaileva = false;
  const QImage avec = vue();
  ASSERT_EQ(sans.size(), avec.size());
  // The frame changes the view inside its rectangle only.
  const QRect cadre = fiche.RectCadreMaileva().translated(10, 10);
  int dedans = 0, dehors = 0;
  // One pixel in four is compared, which is enough to see the frame. The rectangle is widened by 2
  // pixels, so that strokes drawn astride its edge count as inside.
  for (int y = 0; y < avec.height(); y += 2)
    for (int x = 0; x < avec.width(); x += 2)
      if (avec.pixel(x, y) != sans.pixel(x, y)) ++(cadre.adjusted(-2, -2, 2, 2).contains(x, y) ? dedans : dehors);
  EXPECT_GT(dedans, 100);
  EXPECT_EQ(dehors, 0);
  if (const QString captures = qEnvironmentVariable("ORQ_CAPTURES_FUMEE"); !captures.isEmpty())
    avec.save(QDir(captures).filePath(QStringLiteral("apercu-cadre-maileva.png")));
  FRapport.Options().Orientation = QPageLayout::Landscape;
  EXPECT_EQ(fiche.SuffixePlacement(), "poLandscape");
  FRapport.Options().Orientation = QPageLayout::Portrait;
  FRapport.LibererApercu();
}

TEST_F(FicheApercu, LeGlissementDeLaPageSArreteAuxBornesDesBarres) {
  FRapport.LancerApercu();
  TFicheApercuImp fiche;
  fiche.SetRapport(&FRapport);
  // A small window at the largest zoom, so that both bars have room to move; the assertions below
  // confirm it before the drag starts.
  fiche.resize(600, 500);
  fiche.show();
  fiche.AfficherPage(1, true);
  fiche.SetZoom(240);
  QApplication::processEvents();
  auto* defilement = fiche.findChild<QScrollArea*>(QStringLiteral("SBApercu"));
  ASSERT_NE(defilement, nullptr);
  QWidget* surface = defilement->viewport();
  QScrollBar* h = defilement->horizontalScrollBar();
  QScrollBar* v = defilement->verticalScrollBar();
  ASSERT_GT(h->maximum(), 0);
  ASSERT_GT(v->maximum(), 0);
  // Sends a mouse event to the viewport. Qt expects the button that changed and the buttons still
  // held, and on a release none is held any more.
  const auto souris = [&](QEvent::Type AType, const QPoint& APoint) {
    QMouseEvent e(AType, QPointF(APoint), QPointF(surface->mapToGlobal(APoint)), Qt::LeftButton,
                  AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &e);
  };
  // Dragged up and left by 30 pixels: the page moves along.
  souris(QEvent::MouseButtonPress, {200, 200});
  // From 200 to 170 the pointer moves by -30 and the bars by +30, since the page follows the
  // pointer.
  souris(QEvent::MouseMove, {170, 170});
  EXPECT_EQ(h->value(), 30);
  EXPECT_EQ(v->value(), 30);
  // Far beyond the content: each bar stops at its own range.
  souris(QEvent::MouseMove, {-5000, -9000});
  EXPECT_EQ(h->value(), h->maximum());
  EXPECT_EQ(v->value(), v->maximum());
  souris(QEvent::MouseMove, {9000, 9000});
  EXPECT_EQ(h->value(), 0);
  EXPECT_EQ(v->value(), 0);
  // Released: moving no longer drags.
  souris(QEvent::MouseButtonRelease, {9000, 9000});
  souris(QEvent::MouseMove, {0, 0});
  EXPECT_EQ(h->value(), 0);
  fiche.hide();
  FRapport.LibererApercu();
}

TEST_F(FicheApercu, UnFormatPersonnaliseEnPaysagePrendLaLongueurPourLargeur) {
  // Code 256 stands for a custom size, whose dimensions are read from the field set just below.
  Cible->OptionsImprimante().FormatPapier = 256;
  Cible->TaillePersonnaliseeMM = QSizeF(100, 150);
  FRapport.Options().Orientation = QPageLayout::Landscape;
  QSize papier;
  Cible->GetTaillePapier(papier);
  // The size is in pixels, and the figures match 300 dots per inch: 150 / 25.4 × 300 gives 1771
  // and 100 / 25.4 × 300 gives 1181, fractions dropped. In landscape the length of 150 becomes the
  // width.
  EXPECT_EQ(papier, QSize(1771, 1181));
  ASSERT_TRUE(FRapport.Lancer());
  ASSERT_GE(Travaux(), 1);
  const QString info = SortieOutil(QStringLiteral("pdfinfo"), {Travail(1)});
  const QString taille = info.mid(info.indexOf(QStringLiteral("Page size:")) + 10).section(u'\n', 0, 0).trimmed();
  // The line reads like "425.2 x 283.5 pts", so the numbers are the first and third words. At 72
  // points per inch, 150 mm is 425.2 and 100 mm is 283.5.
  const double largeur = taille.section(u' ', 0, 0).toDouble(), hauteur = taille.section(u' ', 2, 2).toDouble();
  EXPECT_NEAR(largeur, 425.2, 1.0) << info.toStdString();
  EXPECT_NEAR(hauteur, 283.5, 1.0) << info.toStdString();
}

TEST(CibleImprimanteFormats, UnFormatAbsentDeLaFileDevientA4OuLePremier) {
  // Format 8 is not offered, so A4 (9) is taken if present, otherwise the first of the list. An
  // offered format is kept, and so is the requested one when the list is empty and there is
  // nothing to choose from.
  EXPECT_EQ(TCibleRapportImprimante::VerifierFormatPapier(8, {1, 9, 11}), 9);
  EXPECT_EQ(TCibleRapportImprimante::VerifierFormatPapier(8, {1, 11}), 1);
  EXPECT_EQ(TCibleRapportImprimante::VerifierFormatPapier(11, {1, 11}), 11);
  EXPECT_EQ(TCibleRapportImprimante::VerifierFormatPapier(8, {}), 8);
  EXPECT_EQ(PapierDuCode(9).id(), QPageSize::A4);
  EXPECT_EQ(PapierDuCode(256, QSizeF(100, 150)).size(QPageSize::Millimeter), QSizeF(100, 150));
}

}  // namespace fiche_apercu
