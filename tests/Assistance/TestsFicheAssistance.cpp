/*
 * Builds the assistance window over a provider whose actions the tests describe, then checks the
 * result: which buttons exist and in what order, their widths and positions, enabled states,
 * texts, fonts and glyphs. A test fills the provider's counts and lists before constructing the
 * window, because the buttons are already there when the constructor returns. A change made
 * afterwards is seen by building another window. Two tests also run the window modally, with a
 * script registered before ShowModal that acts on the open window and closes it.
 */
#include "Assistance/FicheAssistance.h"
#include "CommunProduits/Affichage/Fiches/QzGridPanel.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Dessin/Canevas.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/GestionCacheImages.h"
#include "Dessin/ImagePng.h"
#include "Dessin/ImageVornFont.h"
#include "Dessin/ZoneDessin.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "support/DispositionFenetres.h"
#include "support/FicheModaleEnCours.h"
#include "CommunProduits/Affichage/Fiches/EcransBureau.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace essai_fiche_assistance {

// An action that counts its runs and answers the visibility it is given.
template <class TBase>
class TActionEssai : public TBase {
 public:
  // The counter is borrowed, so it must outlive the action; left null, runs are simply not
  // counted. The provider passes the address of its own member, which ties these actions to its
  // lifetime.
  TActionEssai(const QString& ACaption, TypeGenreVisibiliteActionAssistance AVisibilite, int* AExecutions = nullptr)
      : TBase(ACaption, u'\xF128', TypeLookBouton::lbStdRoundRect), FVisibilite(AVisibilite), FExecutions(AExecutions) {}
  TypeGenreVisibiliteActionAssistance Visibilite() const override { return FVisibilite; }
  void Execute() override {
    if (FExecutions) ++*FExecutions;
  }

 private:
  TypeGenreVisibiliteActionAssistance FVisibilite;
  int* FExecutions;
};

// Footer actions need a class of their own because their base constructor also takes the kind of
// control, flat button or link. Their runs are not counted.
class TFooterEssai : public TActionFooter {
 public:
  TFooterEssai(const QString& ACaption, TypeCtrlFooter ACtrl, TypeGenreVisibiliteActionAssistance AVisibilite)
      : TActionFooter(ACaption, u'\xF003', TypeLookBouton::lbStdRoundRect, ACtrl), FVisibilite(AVisibilite) {}
  TypeGenreVisibiliteActionAssistance Visibilite() const override { return FVisibilite; }
  void Execute() override {}

 private:
  TypeGenreVisibiliteActionAssistance FVisibilite;
};

constexpr auto Visible = TypeGenreVisibiliteActionAssistance::GVAA_Visible;
constexpr auto Grise = TypeGenreVisibiliteActionAssistance::GVAA_VisibleDisabled;
constexpr auto Invisible = TypeGenreVisibiliteActionAssistance::GVAA_Invisible;

// A provider whose actions the test describes; each call makes them anew.
class TFournisseurEssai : public TObjetInterfacable, public IFournisseurActionsAssistance {
  ORQ_INTERFACES(TFournisseurEssai, TObjetInterfacable, IFournisseurActionsAssistance)
 public:
  // Each test keeps its own handle on the provider beside the one given to the window, so its
  // counters can still be read once the window has run.
  TFournisseurEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int NbQuestions = 0;
  int NbReponses = 0;
  // One entry per service. The index becomes the number in the caption, so an invisible entry
  // still uses one up: {Grise, Invisible, Visible} leaves "Service 0" and "Service 2" on screen.
  QList<TypeGenreVisibiliteActionAssistance> Services;
  // Kind of control and visibility of each footer action, numbered by index in the same way as the
  // services.
  QList<std::pair<TActionFooter::TypeCtrlFooter, TypeGenreVisibiliteActionAssistance>> Footer;
  // Shared by all answers and services: it tells how many runs took place, not which action ran.
  int Executions = 0;

  QString NomImageEntete() override { return {}; }
  // Questions are plain TActionQuestion objects with a caption, an address and a glyph, so running
  // one leaves Executions unchanged. Numbering starts at 0 and follows list order, which the test
  // on the last five questions relies on.
  TListeActionsAssistance<TActionQuestion> ActionsQuestions() override {
    TListeActionsAssistance<TActionQuestion> liste;
    for (int i = 0; i < NbQuestions; ++i)
      liste.push_back(std::make_unique<TActionQuestion>(u"Question %1"_s.arg(i), u"https://exemple.fr/%1"_s.arg(i), u'\xF06A'));
    return liste;
  }
  TListeActionsAssistance<TActionReponse> ActionsReponses() override {
    TListeActionsAssistance<TActionReponse> liste;
    for (int i = 0; i < NbReponses; ++i)
      liste.push_back(std::make_unique<TActionEssai<TActionReponse>>(u"Réponse %1"_s.arg(i), Visible, &Executions));
    return liste;
  }
  TListeActionsAssistance<TActionService> ActionsServices() override {
    TListeActionsAssistance<TActionService> liste;
    for (int i = 0; i < Services.size(); ++i)
      liste.push_back(std::make_unique<TActionEssai<TActionService>>(u"Service %1"_s.arg(i), Services[i], &Executions));
    return liste;
  }
  TListeActionsAssistance<TActionFooter> ActionsFooter() override {
    TListeActionsAssistance<TActionFooter> liste;
    for (int i = 0; i < Footer.size(); ++i)
      liste.push_back(std::make_unique<TFooterEssai>(u"Pied %1"_s.arg(i), Footer[i].first, Footer[i].second));
    return liste;
  }
  // Reports success and leaves both output parameters as the caller passed them.
  TypeErreurAccesAssistance DemanderInfosAssistance(const ICatalogueGlyphes&, QList<TypeInfoImportante>&, QString&) override {
    return TypeErreurAccesAssistance::eaaOK;
  }
  // This provider offers none of the three optional actions, so every window built here has to
  // cope with null for them.
  std::unique_ptr<TActionService> ActionAccesEspaceClient() override { return nullptr; }
  std::unique_ptr<TActionAssistance> ActionComplementaire1() override { return nullptr; }
  std::unique_ptr<TActionAssistance> ActionComplementaire2() override { return nullptr; }
};

// Keeps the order of the buttons, so comparing the result checks their sequence as well as their
// selection.
QStringList Captions(const QList<TFlatBoutonAssistance*>& ABoutons) {
  QStringList captions;
  for (TFlatBoutonAssistance* b : ABoutons) captions << b->Caption();
  return captions;
}

TEST(FicheAssistance, SansQuestionLaBandeEnCeMomentEstCachee) {
  const auto fournisseur = CreerInterface<TFournisseurEssai>();
  fournisseur->NbReponses = 1;
  TFicheAssistance fiche(nullptr, nullptr, IPtr<IFournisseurActionsAssistance>(fournisseur.get()));
  EXPECT_TRUE(fiche.FlowQuestions->isHidden());
  EXPECT_FALSE(fiche.FlowReponses->isHidden());
  EXPECT_FALSE(fiche.FlowService->isHidden()) << "la bande des services reste, même vide";
  EXPECT_EQ(fiche.LblQuestions->Caption(), u"EN CE MOMENT"_s);
  EXPECT_EQ(fiche.LblReponses->Caption(), u"LES RÉPONSES À MES QUESTIONS"_s);
  EXPECT_EQ(fiche.LblServices->Caption(), u"SERVICE PERSONNALISÉ"_s);
  for (TQzLabel* titre : {fiche.LblQuestions, fiche.LblReponses, fiche.LblServices}) {
    EXPECT_TRUE(titre->font().bold()) << titre->Caption().toStdString();
    // At 96 pixels per inch, 12 points make 12 × 96 / 72 = 16 pixels.
    EXPECT_EQ(titre->font().pixelSize(), 16) << "12 points";
    EXPECT_EQ(titre->palette().color(QPalette::WindowText), QColor(0x51, 0x54, 0x59));
  }
  // Measured before the provider gains a question. The second window differs from the first by
  // that question alone, so the extra height comes from the band it reveals.
  const int hauteurSans = fiche.height();
  fournisseur->NbQuestions = 1;
  TFicheAssistance avec(nullptr, nullptr, IPtr<IFournisseurActionsAssistance>(fournisseur.get()));
  EXPECT_FALSE(avec.FlowQuestions->isHidden());
  EXPECT_GT(avec.height(), hauteurSans);
}

// Each band's title shows its glyph before its caption; the footer shows the maker's logo and is as high as it
// plus its padding.
TEST(FicheAssistance, LesTitresOntLeurGlypheEtLePiedLeLogo) {
  // The picture cache, as the console registers it at start-up.
  EnregistrerGestionCacheImages();
  const auto fournisseur = CreerInterface<TFournisseurEssai>();
  fournisseur->NbQuestions = 1;
  TFicheAssistance fiche(nullptr, nullptr, IPtr<IFournisseurActionsAssistance>(fournisseur.get()));
  // Pairs each band's image with the code of its glyph; the loop then applies the same colour,
  // size and position checks to all three.
  for (const auto& [image, code] : {std::pair{fiche.ImgQuestions, 0xF06A}, std::pair{fiche.ImgReponses, 0xE979},
                                    std::pair{fiche.ImgServices, 0xF2BD}}) {
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->InfoChar().FCodeChar, code);
    EXPECT_EQ(image->InfoChar().FontColor, clNone);
    EXPECT_EQ(image->size(), QSize(35, 20));
    ASSERT_NE(image->parentWidget()->layout(), nullptr);
    EXPECT_EQ(image->parentWidget()->layout()->itemAt(0)->widget(), image) << "le glyphe précède le titre";
  }
  EXPECT_EQ(fiche.ImgReponses->InfoChar().InfoSuperposition.Superposition, TypeVornFontSuperposition::fsQuestion);
  EXPECT_EQ(fiche.ImgReponses->InfoChar().InfoSuperposition.SuperposVAlign, TVerticalAlignment::taAlignTop);
  EXPECT_EQ(fiche.ImgQuestions->InfoChar().InfoSuperposition.Superposition, TypeVornFontSuperposition::fsNone);
  const TQzPngImage* logo = ImageDepuisCache(u"AssistanceLogoTalmeo"_s);
  // Stops the test here on a null logo, since the lines below dereference it.
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->Image().size(), QSize(120, 30)) << "le logo dessiné, pas l'image de remplacement";
  EXPECT_EQ(fiche.ImgFooter->pixmap().size(), logo->Image().size());
  // The padding adds 12 pixels in all: a logo 30 high gives a footer of 42.
  EXPECT_EQ(fiche.PanelFooter->height(), logo->Height() + 12);
}

TEST(FicheAssistance, SeulesLesCinqDernieresQuestionsOntUnBouton) {
  const auto fournisseur = CreerInterface<TFournisseurEssai>();
  // Numbered 0 to 7, so the last five are 3 to 7, and they keep their original order.
  fournisseur->NbQuestions = 8;
  TFicheAssistance fiche(nullptr, nullptr, IPtr<IFournisseurActionsAssistance>(fournisseur.get()));
  EXPECT_EQ(Captions(fiche.Boutons(fiche.FlowQuestions)),
            (QStringList{u"Question 3"_s, u"Question 4"_s, u"Question 5"_s, u"Question 6"_s, u"Question 7"_s}));
}

TEST(FicheAssistance, SeptReponsesParRangeeSeulementPourSept) {
  // Takes the counts on either side of seven as well: eight answers go back to six per row and
  // leave two on a second row.
  for (const auto& [nombre, parRangee] : {std::pair{6, 6}, std::pair{7, 7}, std::pair{8, 6}}) {
    const auto fournisseur = CreerInterface<TFournisseurEssai>();
    fournisseur->NbReponses = nombre;
    TFicheAssistance fiche(nullptr, nullptr, IPtr<IFournisseurActionsAssistance>(fournisseur.get()));
    const QList<TFlatBoutonAssistance*> boutons = fiche.Boutons(fiche.FlowReponses);
    // Must stop on a wrong count, because the checks below index into the list.
    ASSERT_EQ(boutons.size(), nombre);
    // Each button takes 16 pixels of side margins. Six per row gives (877 - 1 - 96) / 6 = 130;
    // seven gives (877 - 1 - 112) / 7 = 109, rounded down so that the row still fits: 7 × (109 +
    // 16) = 875.
    EXPECT_EQ(boutons.front()->width(), (877 - 1 - parRangee * 16) / parRangee) << nombre;
    // Each button keeps its margins (8 on either side, 6 below) and a row holds them all.
    fiche.FlowReponses->Disposer();
    EXPECT_EQ(boutons.front()->x(), 8);
    // The right margin of the first button and the left margin of the second add up to 16: with
    // six per row the second starts at 8 + 130 + 16 = 154, with seven at 133.
    EXPECT_EQ(boutons[1]->x(), 8 + boutons.front()->width() + 16);
    EXPECT_EQ(boutons[parRangee - 1]->y(), boutons.front()->y()) << nombre;
    // Only eight answers reach a second row; for six or seven the index parRangee would lie past
    // the end of the list.
    if (nombre > parRangee) {
      EXPECT_EQ(boutons[parRangee]->y(), boutons.front()->y() + boutons.front()->height() + 6) << nombre;
    }
    EXPECT_TRUE(boutons.front()->Police().Style.Contient(TFontStyle::fsBold));
    EXPECT_EQ(boutons.front()->Police().Size(), 10);
  }
}

TEST(FicheAssistance, UneActionGriseeDonneUnBoutonActifMaisUnPiedInactif) {
  using Ctrl = TActionFooter::TypeCtrlFooter;
  const auto fournisseur = CreerInterface<TFournisseurEssai>();
  fournisseur->Services = {Grise, Invisible, Visible};
  // The kinds alternate and the greyed link comes first, so the order found below can only come
  // from the window's own grouping.
  fournisseur->Footer = {{Ctrl::cfLien, Grise}, {Ctrl::cfFlat, Visible}, {Ctrl::cfFlat, Invisible}, {Ctrl::cfLien, Visible}};
  TFicheAssistance fiche(nullptr, nullptr, IPtr<IFournisseurActionsAssistance>(fournisseur.get()));
  const QList<TFlatBoutonAssistance*> services = fiche.Boutons(fiche.FlowService);
  EXPECT_EQ(Captions(services), (QStringList{u"Service 0"_s, u"Service 2"_s}));
  // The first service is the greyed one: its button stays enabled, unlike the greyed footer link
  // checked further down.
  EXPECT_TRUE(services.front()->isEnabled());
  const QList<QWidget*> pied = fiche.ControlesFooter();
  // The invisible action gets no control, which leaves "Pied 1", "Pied 0" and "Pied 3" in that
  // order.
  ASSERT_EQ(pied.size(), 3);
  // The flat buttons first, then the links.
  auto* plat = dynamic_cast<TFlatBoutonAssistance*>(pied[0]);
  ASSERT_NE(plat, nullptr);
  EXPECT_TRUE(plat->Caption().isEmpty()) << "le bouton plat ne montre que son glyphe";
  EXPECT_EQ(plat->toolTip(), u"Pied 1"_s);
  auto* grise = dynamic_cast<TLabelLienAssistance*>(pied[1]);
  ASSERT_NE(grise, nullptr);
  EXPECT_EQ(grise->Caption(), u"Pied 0"_s);
  EXPECT_FALSE(grise->isEnabled());
  // White links of 9 points on the footer's dark grey.
  EXPECT_EQ(grise->font().pixelSize(), 12);
  EXPECT_EQ(grise->Police().Color, clWhite);
  EXPECT_EQ(fiche.PanelFooter->Color(), CouleurRGB(0x4B4B4B));
  // This is "Pied 3", a link whose action is visible, so the disabled state above comes from the
  // action and not from being a link.
  EXPECT_TRUE(pied[2]->isEnabled());
}

TEST(FicheAssistance, UnClicExecuteLActionEtLaFermetureFinitLaBoucle) {
  const auto fournisseur = CreerInterface<TFournisseurEssai>();
  fournisseur->NbReponses = 2;
  auto* fiche = new TFicheAssistance(nullptr, nullptr, IPtr<IFournisseurActionsAssistance>(fournisseur.get()));
  // Has to be registered before ShowModal, which does not return until the window closes; the
  // script runs while that loop is active.
  AgirSurFicheModale<TFicheAssistance>([](TFicheAssistance& f) {
    // Runs the second answer through the button's own Click, whereas the close button receives a
    // simulated mouse click.
    f.Boutons(f.FlowReponses).at(1)->Click();
    QTest::mouseClick(f.BtnClose, Qt::LeftButton);
  });
  EXPECT_EQ(fiche->ShowModal(), mrCancel);
  // Exactly one: the answer ran once, and closing the window ran no other counted action.
  EXPECT_EQ(fournisseur->Executions, 1);
  delete fiche;
}

TEST(FicheAssistance, LEnTeteSouhaiteLaBienvenue) {
  const auto fournisseur = CreerInterface<TFournisseurEssai>();
  TFicheAssistance fiche(nullptr, nullptr, IPtr<IFournisseurActionsAssistance>(fournisseur.get()));
  TCanvasCapture capture;
  // Calls the header's drawing handler directly on a canvas that records what is drawn, so the
  // window need not be shown.
  fiche.DZHeaderCustomDraw(capture);
  // Joining the recorded lines lets the greeting be found wherever it was drawn among them.
  EXPECT_TRUE(capture.Lignes().join(u'\n').contains(u"BIENVENUE DANS LE SERVICE D'ASSISTANCE"_s));
  EXPECT_EQ(fiche.DZHeader->height(), 66);
  EXPECT_EQ(fiche.width(), 879);
}

// Opened from the console's "Assistance" button on a screen of 800 × 650 or of 1024 × 650, as the console fills it:
// the window bears the button's name as its title, fits the screen without a scroll bar of its own, and shows
// every caption whole, nothing outside its parent or over its neighbour.
TEST(FicheAssistance, LaFenetreTitreeTientDansLEcranSansBarreDeDefilement) {
  using Ctrl = TActionFooter::TypeCtrlFooter;
  // The icon font, as the console loads it at start-up: the captures show the glyphs.
  ASSERT_GE(ChargerPoliceVornFont(), 0);
  const auto fournisseur = CreerInterface<TFournisseurEssai>();
  // Fills the bands: five questions are as many as get a button, and seven answers make the
  // fullest single row.
  fournisseur->NbQuestions = 5;
  fournisseur->NbReponses = 7;
  fournisseur->Services = {Visible, Visible, Visible};
  fournisseur->Footer = {{Ctrl::cfFlat, Visible}, {Ctrl::cfLien, Visible}, {Ctrl::cfLien, Visible}};
  // The window is 879 wide when nothing constrains it, so it has to shrink for the 800 screen and
  // has room to spare on the 1024 one.
  for (const QSize ecran : {QSize(800, 650), QSize(1024, 650)}) {
    SCOPED_TRACE(ecran.width());
    const TRect zone = TRectDe(QRect(QPoint(), ecran));
    // The simulated screen is set before the window is built and lifted after it is deleted, so
    // each pass starts from its own size and later tests do not inherit it.
    DefinirMoniteurs({TMoniteur{zone, zone, 96}});
    QWidget principale;
    principale.setGeometry(QRect(QPoint(), ecran));
    auto* fiche = new TFicheAssistance(&principale, nullptr, IPtr<IFournisseurActionsAssistance>(fournisseur.get()));
    // Findings are gathered in lists that outlive the window, and a failure then names every
    // faulty widget at once.
    QStringList barres, defauts;
    AgirSurFicheModale<TFicheAssistance>([&](TFicheAssistance& f) {
      // Lets pending layout and paint events run before anything is measured.
      QApplication::processEvents();
      EXPECT_EQ(f.windowTitle(), u"Assistance"_s);
      EXPECT_LE(f.width(), ecran.width());
      EXPECT_LE(f.height(), ecran.height());
      // The search goes through all descendants; scroll bars that exist but are hidden do not
      // count.
      for (QScrollBar* barre : f.findChildren<QScrollBar*>())
        if (barre->isVisible()) barres << disposition_essai::NomWidget(barre);
      defauts << disposition_essai::LibellesRognes(&f) << disposition_essai::WidgetsHorsDeLeurParent(&f);
      // The close button lies over the header by design.
      for (const QString& chevauchement : disposition_essai::WidgetsQuiSeChevauchent(&f))
        if (!chevauchement.contains(u"BtnClose"_s)) defauts << chevauchement;
      disposition_essai::EnregistrerCapture(&f, u"assistance-"_s + QString::number(ecran.width()));
      // Ends the modal loop; without it ShowModal below would not return.
      f.close();
    });
    fiche->ShowModal();
    delete fiche;
    DefinirMoniteurs({});
    // Compared as text with an empty string so that a failure prints the names found.
    EXPECT_EQ(barres.join(u'\n').toStdString(), "");
    EXPECT_EQ(defauts.join(u'\n').toStdString(), "");
  }
}

}  // namespace essai_fiche_assistance
