// The HTML viewer's developer windows: the layout-tree debugger (its tree, the comparison of rectangles, its
// placement and its life with the viewer), the source window, and their factories in the component services.

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/QzHTMLViewer.h"
#include "Dialogues/InstanciateurSearchPopupMenuItem.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Dialogues/Debogage/QzHTMLMemoDebug.h"
#include "Dialogues/Debogage/QzHTMLTVDebugger.h"
#include "Listes/QzTreeviewListe.h"
#include "OutilsDessin.h"
#include "Plateforme/Exceptions.h"
#include "support/ArretsLecteurEcran.h"
#include "support/FicheModaleEnCours.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The tests share process-wide state: the monitors, the manual timers, the remembered debug
// rectangle and the registered factories. SetUp puts each in a known state and TearDown resets it,
// so that no test depends on the one before.
class HtmlDebugger : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    // One fixed monitor, so that the positions and sizes checked below do not depend on the
    // machine running the tests.
    DefinirMoniteurs({TMoniteur{TRect{0, 0, 1600, 1200}, TRect{0, 0, 1600, 1160}, 96}});
    TMinuterieFenetre::DefinirManuelles(true);
    // An empty rectangle means that nothing is remembered: the first debugger of each test then
    // opens at its own size.
    RectFenetreDebug() = TRect();
    EnregistrerInstanciateursDebugEtRecherche();
    FViewer = new TQzHTMLViewer;
  }
  void TearDown() override {
    // The viewer goes first, while the factories, timers and monitors it may use are still in
    // place. The remembered rectangle is cleared after it, since a debugger that closes writes its
    // bounds there.
    delete FViewer.data();
    RectFenetreDebug() = TRect();
    TVariableInstanciateursServicesComposants::Set(nullptr);
    TMinuterieFenetre::DefinirManuelles(false);
    DefinirMoniteurs({});
    FixtureDessin::TearDown();
  }
  void Montrer(int32_t ALargeur, int32_t AHauteur, const QString& AHtml) {
    // The size is set before the source, so that the document is laid out at the width the test
    // asked for.
    FViewer->resize(ALargeur, AHauteur);
    FViewer->show();
    FViewer->SetHTMLString(AHtml);
  }
  // Opens the debugger as "Voir debugger" does.
  TQzHtmlDebugger* Ouvrir() {
    FViewer->AfficherDebugger(true);
    IHtmlTVDebugger* debugger = FViewer->TVDebugger();
    // Null when no debugger was created or when its window is of another class, so callers assert
    // the result before using it.
    return debugger ? dynamic_cast<TQzHtmlDebugger*>(debugger->GetFiche()) : nullptr;
  }
  // A copy of a row taken when the tree was read. Later changes to the tree do not reach it: after
  // ComparerRects the rows have to be read again.
  struct TLigne {
    uint32_t Numero;
    TypeTreeNode Noeud;
    THtmlContent* Contenu;
  };
  static std::vector<TLigne> Lignes(TQzHtmlDebugger& ADebugger) {
    std::vector<TLigne> lignes;
    for (uint32_t n : ADebugger.TVDebug->GetNumerosNoeuds()) {
      TypeTreeNode noeud;
      // A number whose node cannot be read is left out, so the result holds readable rows only, in
      // the order the tree gives them.
      if (ADebugger.TVDebug->LireNoeud(n, noeud)) lignes.push_back({n, noeud, TQzHtmlDebugger::Contenu(noeud)});
    }
    return lignes;
  }
  static uint32_t NumeroDe(TQzHtmlDebugger& ADebugger, const THtmlContent* AContenu) {
    for (const TLigne& l : Lignes(ADebugger))
      if (l.Contenu == AContenu) return l.Numero;
    // 0 stands for a content that has no row in the tree.
    return 0;
  }
  // ARang counts from 0 among the nodes of that type alone, because the decrement runs only once
  // the type has matched. With rank 1, the first match compares 1 with 0 and leaves 0, so the
  // second match is returned. The pointer belongs to the current document and must not be kept
  // once the source is set again.
  THtmlContent* Noeud(const QString& AType, int32_t ARang = 0) {
    for (THtmlContent* c : FViewer->Document()->FlatChildNodes())
      if (c->TypeToString() == AType && ARang-- == 0) return c;
    return nullptr;
  }

  // A QPointer turns null if the viewer is destroyed before TearDown, and deleting null does
  // nothing.
  QPointer<TQzHTMLViewer> FViewer;
};

// Each Tab stop of the debugger (its tree, its text, its buttons) is named for a screen reader and read as its kind.
TEST_F(HtmlDebugger, ChaqueArretSeLitNommeEtDeSonGenre) {
  Montrer(300, 100, QStringLiteral("<p>mot</p>"));
  TQzHtmlDebugger* debugger = Ouvrir();
  ASSERT_NE(debugger, nullptr);
  QApplication::processEvents();
  // Without this check the next one could pass for want of anything to examine, as a window
  // without Tab stops has no faults to list.
  EXPECT_GT(lecteur_ecran_essai::ArretsTabulation(debugger).size(), 1);
  // The faults are joined into one text and compared with an empty one, so a failure prints them
  // all.
  EXPECT_EQ(lecteur_ecran_essai::DefautsLecteurEcran(debugger).join(u'\n').toStdString(), "");
}

TEST_F(HtmlDebugger, UnParagrapheDUnMotDonneHtmlPEtSonTexteAvecLaBaliseEnGrasRouge) {
  Montrer(300, 100, QStringLiteral("<p>mot</p>"));
  TQzHtmlDebugger* debugger = Ouvrir();
  ASSERT_NE(debugger, nullptr);
  EXPECT_EQ(debugger->size(), QSize(624, 441));
  EXPECT_EQ(debugger->Memo->height(), 89);
  EXPECT_FALSE(debugger->TVDebug->AvecBouton(TypeBoutonInterne::bExport));
  EXPECT_TRUE(debugger->TVDebug->AvecBouton(TypeBoutonInterne::bRecherche));
  EXPECT_FALSE(debugger->TVDebug->ActiverEdition());
  EXPECT_EQ(debugger->BoutonComparer->InfoChar.FCodeChar, 0xE92Eu);

  const std::vector<TLigne> lignes = Lignes(*debugger);
  // One word in one paragraph gives three rows, parent before child: the document, the paragraph
  // and the text run. The indexes below rely on that order.
  ASSERT_EQ(lignes.size(), 3u);
  EXPECT_EQ(lignes[0].Contenu, FViewer->Document());
  EXPECT_EQ(lignes[0].Noeud.Caption, u"html");
  ASSERT_NE(lignes[1].Contenu, nullptr);
  EXPECT_EQ(lignes[1].Contenu->TypeToString(), u"p");
  ASSERT_NE(lignes[1].Noeud.HtmlDocument, nullptr);
  // Only the start is compared: the styled tag name comes first and the rest of the row's text is
  // left free.
  EXPECT_TRUE(lignes[1].Noeud.HtmlDocument->HTMLString().startsWith(
      u"<span style=\"font-weight: bold; color: red; font-family: Courier New;\">p&nbsp;</span>"));
  ASSERT_NE(lignes[2].Contenu, nullptr);
  EXPECT_EQ(lignes[2].Contenu->Parent(), lignes[1].Contenu);
  EXPECT_FALSE(lignes[2].Contenu->EstBloc()) << "the text run";
  EXPECT_EQ(lignes[1].Noeud.NumeroPere, lignes[0].Numero);
}

TEST_F(HtmlDebugger, ComparerRectsNeMarqueQueLesDesaccordsQuiComptent) {
  const QString html = QStringLiteral("<p>avant</p><table><tr><td>a</td><td>b</td></tr></table>");
  Montrer(400, 200, html);
  // DX and DY move the rectangle, DL and DH add to its width and height, and Marque tells whether
  // the row must then be marked. Inside a cell only the change of height counts among these cases.
  struct TCas {
    const char* Cas;
    const char* Type;
    int32_t DX, DY, DL, DH;
    bool Marque;
  };
  const TCas cas[] = {
      {"fresh", "td", 0, 0, 0, 0, false},
      {"cell taller", "td", 0, 0, 0, 3, true},
      {"cell moved", "td", 5, 7, 0, 0, false},
      {"cell widened", "td", 0, 0, 9, 0, false},
      // Outside cells, moved or resized nodes are marked.
      {"table moved", "table", 0, 4, 0, 0, true},
      {"table widened", "table", 0, 0, 6, 0, true},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Cas);
    // A freshly drawn document each time.
    FViewer->SetHTMLString(html);
    QApplication::processEvents();
    TQzHtmlDebugger* debugger = Ouvrir();
    ASSERT_NE(debugger, nullptr);
    THtmlContent* N = Noeud(QString::fromLatin1(c.Type));
    ASSERT_NE(N, nullptr);
    // Both lists are needed: the comparison sets the drawn rectangles against the calculated ones.
    ASSERT_FALSE(N->Rects().empty());
    ASSERT_FALSE(N->CalcRects().empty());
    TRect& r = N->RectsModifiables().front();
    // Right and bottom take the move as well as the growth, so a pure move keeps the size: with DY
    // = 4 top and bottom both gain 4, while with DH = 3 only the bottom moves.
    r = TRect{r.Left + c.DX, r.Top + c.DY, r.Right + c.DX + c.DL, r.Bottom + c.DY + c.DH};
    debugger->ComparerRects();
    for (const TLigne& l : Lignes(*debugger)) {
      // The mark must fall on the altered node alone, not on its parents or children, and on no
      // row in the unmarked cases.
      const bool attendu = c.Marque && l.Contenu == N;
      EXPECT_EQ(l.Noeud.Checked, attendu) << l.Contenu->TypeToString().toStdString();
      // An unmarked row has no check box at all, rather than an empty one.
      EXPECT_EQ(l.Noeud.CheckType, attendu ? TypeNodeCheck::ncCheck : TypeNodeCheck::ncNone);
      EXPECT_EQ(l.Noeud.FontColor, attendu ? CouleurRGB(0xFF0000) : clBlack);
    }
    if (c.Marque) {
      // The comparison also selects the row it marked.
      EXPECT_EQ(debugger->TVDebug->NoeudSelectionne(), NumeroDe(*debugger, N));
    }
    if (c.Marque) {
      debugger->TVDebug->SelectionnerNoeud(NumeroDe(*debugger, N));
      EXPECT_TRUE(debugger->Memo->toPlainText().contains(u"Calc rect [")) << "the memo shows the two rectangles";
      EXPECT_TRUE(debugger->Memo->toPlainText().contains(u"\nDraw rect ["));
    }
  }
}

TEST_F(HtmlDebugger, LeDebuggerSuivantReprendLaTailleEtLeCoinDuPrecedent) {
  Montrer(300, 100, QStringLiteral("<p>mot</p>"));
  TQzHtmlDebugger* premier = Ouvrir();
  ASSERT_NE(premier, nullptr);
  EXPECT_EQ(premier->size(), QSize(624, 441)) << "its own size while nothing was remembered";
  premier->setGeometry(150, 120, 500, 380);
  // The guard turns null when the window is destroyed, which the plain pointer could not tell.
  QPointer<TQzHtmlDebugger> garde(premier);
  premier->close();
  // close() leaves the deletion to a posted event, and no event loop runs here to deliver it, so
  // it is sent by hand before the guard is read.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(garde.isNull()) << "closing frees it";
  EXPECT_EQ(FViewer->TVDebugger(), nullptr);
  EXPECT_FALSE(FViewer->ItemMenu(TQzCustomHTMLViewer::imVoirDebugger)->isChecked());
  // The rectangle holds edges and not sizes: 150 + 500 = 650 and 120 + 380 = 500.
  EXPECT_EQ(RectFenetreDebug(), (TRect{150, 120, 650, 500}));

  TQzHtmlDebugger* second = Ouvrir();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->size(), QSize(500, 380));
  // PointDemande is the corner asked for and geometry() the one obtained; both must match the
  // remembered corner.
  EXPECT_EQ(second->PointDemande(), QPoint(150, 120));
  EXPECT_EQ(second->geometry().topLeft(), QPoint(150, 120));
}

TEST_F(HtmlDebugger, LePointeurSelectionneSansToucherAuMemoEtLeClicDefileSeulementHorsDeVue) {
  QString html = QStringLiteral("<p>premier</p>");
  // With the first and last paragraphs this makes 42, so the last one has rank 41 below.
  for (int32_t i = 0; i < 40; ++i) html += QStringLiteral("<p>ligne %1</p>").arg(i);
  html += QStringLiteral("<p>dernier</p>");
  Montrer(300, 120, html);
  TQzHtmlDebugger* debugger = Ouvrir();
  ASSERT_NE(debugger, nullptr);
  ASSERT_TRUE(FViewer->ItemMenu(TQzCustomHTMLViewer::imNavigationAuto)->isChecked());

  THtmlContent* premier = Noeud(QStringLiteral("p"), 0);
  ASSERT_NE(premier, nullptr);
  THtmlContent* mot = premier->Child(0);
  const TRect r = mot->Rects().front();
  // The handler is called directly, at the centre of the word. The viewer has not scrolled yet, so
  // the word's rectangle can serve as the pointer's position.
  FViewer->SourisDeplacee(Qt::NoButton, {}, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  EXPECT_EQ(debugger->TVDebug->NoeudSelectionne(), NumeroDe(*debugger, mot));
  EXPECT_TRUE(debugger->Memo->toPlainText().isEmpty()) << "following the pointer leaves the memo";
  EXPECT_EQ(FViewer->CadreDebug(), mot);

  // A row in view: the memo is filled, the viewer stays.
  ASSERT_EQ(FViewer->PositionDefilement(), 0);
  // Selecting through the tree stands for a click on the row: unlike the pointer's selection
  // above, it fills the memo.
  debugger->TVDebug->SelectionnerNoeud(NumeroDe(*debugger, premier));
  EXPECT_TRUE(debugger->Memo->toPlainText().startsWith(premier->DebugLine(false)));
  EXPECT_EQ(FViewer->PositionDefilement(), 0);
  EXPECT_EQ(FViewer->CadreDebug(), premier);

  // A row out of view: the viewer brings it 20 pixels below its top.
  THtmlContent* dernier = Noeud(QStringLiteral("p"), 41);
  ASSERT_NE(dernier, nullptr);
  const int32_t haut = dernier->Rects().front().Top;
  // The viewer is 120 pixels high, so this top lies below the visible part and the selection has
  // to scroll.
  ASSERT_GT(haut, 120);
  debugger->TVDebug->SelectionnerNoeud(NumeroDe(*debugger, dernier));
  // The scroll bar may end before the wanted position, since the paragraph is the last one. With a
  // top of 900 and a maximum of 850, the result would be min(880, 850) = 850.
  EXPECT_EQ(FViewer->PositionDefilement(), std::min(haut - 20, FViewer->verticalScrollBar()->maximum()));
  EXPECT_EQ(FViewer->CadreDebug(), dernier);
}

TEST_F(HtmlDebugger, RendreOuRechargerLeViewerFermeLeDebugger) {
  Montrer(300, 100, QStringLiteral("<p>mot</p>"));
  for (const auto& action : std::initializer_list<std::function<void()>>{
           [this] { FViewer->SetHTMLString(QStringLiteral("<p>autre</p>")); }, [this] { FViewer->Recharger(); }}) {
    QPointer<TQzHtmlDebugger> debugger = Ouvrir();
    ASSERT_FALSE(debugger.isNull());
    action();
    // No posted event is delivered in between: the debugger has to be gone when the action
    // returns, because its rows point into the document being replaced.
    EXPECT_TRUE(debugger.isNull());
    EXPECT_EQ(FViewer->TVDebugger(), nullptr);
  }
}

TEST_F(HtmlDebugger, LesBullesDonnentLeTitreDuNoeudEtLesCasesNeSeCochentPas) {
  Montrer(300, 100, QStringLiteral("<p title=\"Aide\">mot</p>"));
  TQzHtmlDebugger* debugger = Ouvrir();
  ASSERT_NE(debugger, nullptr);
  for (const TLigne& l : Lignes(*debugger)) {
    // The text is filled beforehand to show that the handler adds to the hint it receives and
    // leaves it untouched for a node without a title.
    QString bulle = QStringLiteral("avant");
    debugger->TVDebug->OnNodeAccederHint(debugger->TVDebug, l.Numero, l.Noeud, bulle);
    const bool titre = l.Contenu && !l.Contenu->Title().isEmpty();
    EXPECT_EQ(bulle, titre ? u"avant<div>Title: Aide<div>"_s : u"avant"_s) << l.Contenu->TypeToString().toStdString();
    // Starting from true proves that the handler itself refuses the check.
    bool accepte = true;
    debugger->TVDebug->OnNodeChecking(debugger->TVDebug, l.Numero, l.Noeud, accepte);
    EXPECT_FALSE(accepte);
  }
  // Makes sure that one node really had a title, otherwise the loop would have tested the untitled
  // case only.
  EXPECT_EQ(Noeud(QStringLiteral("p"))->Title(), u"Aide");
}

TEST_F(HtmlDebugger, VoirDebuggerOuvrePuisFermeLeDebugger) {
  Montrer(300, 100, QStringLiteral("<p>mot</p>"));
  QAction* voir = FViewer->ItemMenu(TQzCustomHTMLViewer::imVoirDebugger);
  voir->trigger();
  ASSERT_NE(FViewer->TVDebugger(), nullptr);
  QPointer<QWidget> fiche = FViewer->TVDebugger()->GetFiche();
  ASSERT_FALSE(fiche.isNull());
  EXPECT_TRUE(fiche->isVisible());
  EXPECT_TRUE(voir->isChecked());
  EXPECT_TRUE(FViewer->ItemMenu(TQzCustomHTMLViewer::imNavigationAuto)->isEnabled());
  voir->trigger();
  EXPECT_EQ(FViewer->TVDebugger(), nullptr);
  // The second trigger destroys the window at once, without a posted deletion to deliver.
  EXPECT_TRUE(fiche.isNull());
  EXPECT_FALSE(voir->isChecked());
}

// The frame of the node under the pointer goes with the debugger, whichever way the debugger is closed.
TEST_F(HtmlDebugger, LeCadreDuNoeudSurvoleDisparaitAvecLeDebugger) {
  Montrer(300, 100, QStringLiteral("<p>mot</p>"));
  QAction* voir = FViewer->ItemMenu(TQzCustomHTMLViewer::imVoirDebugger);
  THtmlContent* mot = Noeud(QStringLiteral("p"))->Child(0);
  ASSERT_FALSE(mot->Rects().empty());
  const TRect r = mot->Rects().front();
  // Paints the viewer's area into an image and looks at one pixel, on the left edge of the word at
  // mid-height, where its frame passes. It reads what is really drawn, whereas CadreDebug() tells
  // only what is remembered.
  auto cadreVert = [&] {
    QImage image(FViewer->Zone()->size(), QImage::Format_RGB32);
    FViewer->Zone()->render(&image);
    return image.pixelColor(r.Left, (r.Top + r.Bottom) / 2) == QColor(0, 0xFF, 0);
  };
  for (bool parLeMenu : {true, false}) {
    SCOPED_TRACE(parLeMenu);
    voir->trigger();
    ASSERT_NE(FViewer->TVDebugger(), nullptr);
    // Both points lie over the word and differ from each other, so the pointer really moves in the
    // second round too, where it starts from the place the first round left it.
    QTest::mouseMove(FViewer->Zone(), QPoint(r.Left + 1, (r.Top + r.Bottom) / 2));
    QTest::mouseMove(FViewer->Zone(), QPoint(r.Left + 2, (r.Top + r.Bottom) / 2));
    ASSERT_EQ(FViewer->CadreDebug(), mot);
    EXPECT_TRUE(cadreVert()) << "an inline is framed in lime";
    if (parLeMenu) {
      voir->trigger();
    } else {
      FViewer->TVDebugger()->GetFiche()->close();
      // Closing the window itself only posts its deletion, unlike the menu, so the deletion has to
      // be delivered before the checks.
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(FViewer->TVDebugger(), nullptr);
    EXPECT_EQ(FViewer->CadreDebug(), nullptr);
    EXPECT_FALSE(cadreVert());
  }
}

TEST_F(HtmlDebugger, LaFabriqueRefuseUnControleQuiNEstPasUnViewer) {
  IPtr<IInstanciateurTVDebugger> fabrique(CreerInterface<TInstanciateurTVDebugger>());
  QWidget autre;
  // A control of the wrong class raises an exception; the factory does not answer with a null
  // debugger.
  EXPECT_THROW(fabrique->CreerDebugger(&autre), EInvalidCast);
}

TEST_F(HtmlDebugger, LesServicesDonnentLesFabriquesDesDebuggersEtDeLaRecherche) {
  IPtr<IInstanciateursServicesComposants> services = InstanciateursServicesComposants();
  // The services exist because SetUp registered them, and TearDown removes them again.
  ASSERT_TRUE(services);
  EXPECT_TRUE(Supports<IInstanciateurTVDebugger>(services->InstanciateurDebuggerTreeView()));
  EXPECT_TRUE(Supports<IInstanciateurMemoDebugger>(services->InstanciateurDebuggerMemo()));
  EXPECT_TRUE(dynamic_cast<TInstanciateurSearchPopupMenuItem*>(services->InstanciateurSearchPopupMenuItem().get()));
}

TEST_F(HtmlDebugger, AppliquerRectDebugPlaceSelonLeGenreDeFenetre) {
  TQzSkinForm fiche;
  fiche.resize(321, 123);
  // An empty rectangle changes nothing: the size stays and no position is asked for.
  AppliquerRectDebug(TRect(), &fiche);
  EXPECT_EQ(fiche.size(), QSize(321, 123));
  EXPECT_FALSE(fiche.PointDemande());
  AppliquerRectDebug(TRect{40, 50, 440, 350}, &fiche);
  // The size comes from the edges: 440 - 40 = 400 and 350 - 50 = 300.
  EXPECT_EQ(fiche.size(), QSize(400, 300));
  EXPECT_EQ(fiche.PointDemande(), QPoint(40, 50));
  QWidget autre;
  AppliquerRectDebug(TRect{40, 50, 440, 350}, &autre);
  // A window that is not a TQzSkinForm does not take the rectangle's 400 x 300; it gets 800 x 600.
  EXPECT_EQ(autre.size(), QSize(800, 600));
}

// Has to be called before the action that opens the window, as that call returns only once the
// window is closed. AAction must therefore end by closing it, with Apply or Escape.
void SurFenetreSource(std::function<void(TShowSourceForm&)> AAction) {
  AgirSurFicheModale<TShowSourceForm>(std::move(AAction));
}

// What the window's bottom shows, read at the moment it is shown.
struct TDispositionSource {
  QStringList Boutons;
  QRect Memo, Convertir, Apply;
  QSize Taille;
  // Starts at true, the value the test refuses, so that a layout never read fails the check.
  bool Maximisable = true;
  QWidget* AvantApply = nullptr;
  QWidget* ApresConvertir = nullptr;
  QWidget* ApresApply = nullptr;
  // The controls themselves, only compared once the window is gone.
  const QWidget* Memo_ = nullptr;
  const QWidget* Convertir_ = nullptr;
  const QWidget* Apply_ = nullptr;
};

// Runs while the window is open and copies what it needs, because the window is gone when the test
// compares. It moves the focus, so the caller must not count on the focus it had.
TDispositionSource LireDisposition(TShowSourceForm& AFiche) {
  TDispositionSource d;
  for (QPushButton* b : AFiche.findChildren<QPushButton*>())
    if (b->isVisibleTo(&AFiche)) d.Boutons << b->text();
  d.Memo = AFiche.Memo->geometry();
  d.Convertir = AFiche.BtnConvertir->geometry();
  d.Apply = AFiche.BtnApply->geometry();
  d.Taille = AFiche.size();
  d.Maximisable = AFiche.BoutonMaximiser();
  d.Memo_ = AFiche.Memo;
  d.Convertir_ = AFiche.BtnConvertir;
  d.Apply_ = AFiche.BtnApply;
  // Tab, pressed on each control in turn, tells where the focus goes next.
  const auto suivant = [&AFiche](QWidget* AControle, Qt::Key ATouche) {
    AControle->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(AControle, ATouche);
    return AFiche.focusWidget();
  };
  d.ApresConvertir = suivant(AFiche.BtnConvertir, Qt::Key_Tab);
  d.ApresApply = suivant(AFiche.BtnApply, Qt::Key_Tab);
  d.AvantApply = suivant(AFiche.BtnApply, Qt::Key_Backtab);
  return d;
}

void ExpecterDisposition(const TDispositionSource& d) {
  EXPECT_EQ(d.Boutons, (QStringList{u"Convertir en chaîne"_s, u"Apply"_s})) << "no other button";
  EXPECT_FALSE(d.Maximisable);
  // At 500 x 400, Apply starts at 400 - 25 = 375, the conversion at 350, and the memo takes the
  // 350 pixels above.
  EXPECT_EQ(d.Apply, QRect(0, d.Taille.height() - 25, d.Taille.width(), 25)) << "Apply lowest, full width";
  EXPECT_EQ(d.Convertir, QRect(0, d.Apply.top() - 25, d.Taille.width(), 25)) << "the conversion just above";
  EXPECT_EQ(d.Memo, QRect(0, 0, d.Taille.width(), d.Convertir.top())) << "the memo fills the rest";
  EXPECT_EQ(d.ApresConvertir, d.Apply_);
  EXPECT_EQ(d.ApresApply, d.Memo_);
  EXPECT_EQ(d.AvantApply, d.Convertir_) << "Shift+Tab from Apply goes back up";
}

TEST_F(HtmlDebugger, VoirLeSourceMontreLeHtmlEtLAppliqueDansLeViewer) {
  Montrer(300, 100, QStringLiteral("<p>mot</p>"));
  // Its 500 x 400 size must be the one the window opens with.
  RectFenetreDebug() = TRect{30, 40, 530, 440};
  QString montre;
  QSize taille;
  TDispositionSource avant, apres;
  SurFenetreSource([&](TShowSourceForm& AFiche) {
    montre = AFiche.Memo->toPlainText();
    taille = AFiche.size();
    avant = LireDisposition(AFiche);
    AFiche.Memo->setPlainText(QStringLiteral("<p>corrigé</p>"));
    AFiche.setGeometry(60, 70, 500, 400);
    // Lets the pending resize and layout events run before the second reading.
    QApplication::processEvents();
    apres = LireDisposition(AFiche);
    // Apply ends the modal window, so that the menu's trigger below can return.
    QTest::mouseClick(AFiche.BtnApply, Qt::LeftButton);
  });
  FViewer->ItemMenu(TQzCustomHTMLViewer::imVoirSource)->trigger();
  EXPECT_EQ(montre, u"<p>\n  mot\n</p>") << "the window shows the source re-indented";
  EXPECT_EQ(taille, QSize(500, 400));
  ExpecterDisposition(avant);
  EXPECT_EQ(apres.Taille, QSize(500, 400));
  ExpecterDisposition(apres);
  // The edited text goes in as typed; only the display is re-indented.
  EXPECT_EQ(FViewer->Document()->HTMLString(), u"<p>corrigé</p>") << "Apply applies the edited source";
  EXPECT_EQ(RectFenetreDebug(), (TRect{60, 70, 560, 470})) << "the window's bounds are kept";
}

TEST_F(HtmlDebugger, LaConversionDeLaFenetreSourceDonneUneExpressionChaine) {
  Montrer(300, 100, QStringLiteral("<p>mot</p>"));
  QString converti;
  SurFenetreSource([&](TShowSourceForm& AFiche) {
    QTest::mouseClick(AFiche.BtnConvertir, Qt::LeftButton);
    converti = AFiche.Memo->toPlainText();
    // The converted text is read first, because Escape closes the window and the memo with it.
    QTest::keyClick(AFiche.Memo, Qt::Key_Escape);
  });
  FViewer->ItemMenu(TQzCustomHTMLViewer::imVoirSource)->trigger();
  // The conversion starts from the re-indented source shown, hence three lines and the two blanks
  // before the word.
  EXPECT_EQ(converti, u"  '<p>'\n+ '  mot'\n+ '</p>';");
  EXPECT_EQ(FViewer->Document()->HTMLString(), u"<p>mot</p>") << "Escape applies nothing";
}

TEST_F(HtmlDebugger, ExtraireLeTexteMontreLeTexteDuNoeudSousLeMenuSansAppliquer) {
  Montrer(300, 100, QStringLiteral("<p>mot</p>"));
  THtmlContent* mot = Noeud(QStringLiteral("p"))->Child(0);
  ASSERT_FALSE(mot->Rects().empty());
  const TRect r = mot->Rects().front();
  const QPoint point = FViewer->Zone()->mapToGlobal(QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  // The menu opens over the word and closes at once.
  QTimer::singleShot(0, FViewer->Menu(), [menu = FViewer->Menu()] { menu->close(); });
  // The extraction further down takes the node that lay under this point when the menu opened,
  // hence the centre of the word.
  FViewer->Menu()->Popup(point.x(), point.y());
  QString montre;
  bool ferme = false;
  SurFenetreSource([&](TShowSourceForm& AFiche) {
    montre = AFiche.Memo->toPlainText();
    AFiche.Memo->setPlainText(QStringLiteral("<p>autre</p>"));
    QTest::mouseClick(AFiche.BtnApply, Qt::LeftButton);
    ferme = !AFiche.isVisible();
  });
  FViewer->ItemMenu(TQzCustomHTMLViewer::imExtraireTexte)->trigger();
  EXPECT_EQ(montre, THtmlDocument::GetNodeText(mot));
  // Two empty texts would also be equal, so the text must hold something.
  EXPECT_FALSE(montre.isEmpty());
  EXPECT_TRUE(ferme) << "with nothing to apply to, Apply only closes";
  EXPECT_EQ(FViewer->Document()->HTMLString(), u"<p>mot</p>");
}

TEST_F(HtmlDebugger, LaFenetreSourceAnnuleeParEchapNAppliqueRienEtApplySansProcedureFermeSurOK) {
  IPtr<IHTMLMemoDebug> memo(CreerInterface<TQzHTMLMemoDebug>(FViewer.data()));
  int32_t appliques = 0;
  TRect rect;
  SurFenetreSource([](TShowSourceForm& AFiche) {
    AFiche.Memo->setPlainText(QStringLiteral("autre"));
    AFiche.Memo->setFocus();
    QTest::keyClick(AFiche.Memo, Qt::Key_Escape);
  });
  // Escape makes the call return false, without running the procedure but with the bounds written
  // to rect, which the next calls reuse.
  EXPECT_FALSE(memo->AfficherSource(QStringLiteral("texte"), rect, [&](const QString&) { ++appliques; }));
  EXPECT_EQ(appliques, 0);
  EXPECT_EQ(rect.Width(), 800) << "the window's own size, remembered";

  SurFenetreSource([](TShowSourceForm& AFiche) { QTest::mouseClick(AFiche.BtnApply, Qt::LeftButton); });
  // Without a procedure Apply still counts as accepted: the window closes and the call returns
  // true.
  EXPECT_TRUE(memo->AfficherSource(QStringLiteral("texte"), rect, nullptr));
  QString applique;
  SurFenetreSource([](TShowSourceForm& AFiche) { QTest::mouseClick(AFiche.BtnApply, Qt::LeftButton); });
  EXPECT_TRUE(memo->AfficherSource(QStringLiteral("texte"), rect, [&](const QString& AHtml) { applique = AHtml; }));
  EXPECT_EQ(applique, u"texte");
}

}  // namespace

TEST_F(HtmlDebugger, LaLigneDUneTableSizeeNommeSaDisposition) {
  Montrer(400, 200, QStringLiteral("<table><tr><td>a</td><td>b</td></tr></table><p>apres</p>"));
  QApplication::processEvents();
  TQzHtmlDebugger* debugger = Ouvrir();
  ASSERT_NE(debugger, nullptr);
  auto* table = static_cast<THtmlBlock*>(Noeud(QStringLiteral("table")));
  ASSERT_NE(table, nullptr);
  // The table manager must exist before TableLayout() is read for the expected text.
  ASSERT_NE(table->TableManager(), nullptr) << "sized by its first layout";
  // The expected ending follows the layout the table really got: the test checks how the layout is
  // named, not which one is chosen.
  const char16_t* attendu = table->TableLayout() == TypeTableLayout::tlCollapsed  ? u" Collapsed"
                            : table->TableLayout() == TypeTableLayout::tlExpanded ? u" Expanded"
                                                                                  : u" Fixed";
  for (const TLigne& l : Lignes(*debugger)) {
    // The document's own row is a plain caption and is skipped.
    if (!l.Contenu || l.Contenu->TypeToString() == u"html") continue;
    ASSERT_NE(l.Noeud.HtmlDocument, nullptr);
    // The two sides are compared as booleans: the table's row must end with the layout's name and
    // every other row compared must not.
    EXPECT_EQ(l.Noeud.HtmlDocument->HTMLString().endsWith(QString::fromUtf16(attendu)), l.Contenu == table)
        << l.Contenu->TypeToString().toStdString();
  }
  debugger->TVDebug->SelectionnerNoeud(NumeroDe(*debugger, table));
  EXPECT_TRUE(debugger->Memo->toPlainText().startsWith(table->DebugLine(false)));
  EXPECT_TRUE(table->DebugLine(false).endsWith(QString::fromUtf16(attendu)));
}

// The details of a row: the node's line (id, overflow), then its style, item by item.
TEST_F(HtmlDebugger, LesDetailsDUneLigneDonnentLIdLeDebordementEtLeStyle) {
  Montrer(500, 300,
          QStringLiteral("<div id=\"x\" style=\"font-family: Arial; font-size: 10pt; font-weight: bold; "
                         "background-color: red; width: 50%; margin: 1px 2px 3px 4px; padding: 10%; text-align: center; "
                         "overflow: hidden; height: 30px\">un mot</div><p style=\"border: 2px solid blue; color: #123456\">"
                         "b <i>c</i></p><div style=\"width: 40px\">motbeaucouptroplongpourlaboite</div>"));
  QApplication::processEvents();
  TQzHtmlDebugger* debugger = Ouvrir();
  ASSERT_NE(debugger, nullptr);
  auto details = [&](THtmlContent* N) {
    debugger->TVDebug->SelectionnerNoeud(NumeroDe(*debugger, N));
    return debugger->Memo->toPlainText().split(u'\n');
  };
  auto rect = [](const THtmlContent* N) {
    const TRect& r = N->Rects().front();
    return QStringLiteral("DrawRect[%1,%2,%3,%4]").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
  };
  THtmlContent* div = Noeud(QStringLiteral("div"));
  ASSERT_TRUE(div && !div->Rects().empty());
  const QStringList d = details(div);
  ASSERT_GE(d.size(), 2);
  EXPECT_EQ(d[0], u" ID: x  Overflow: hidden");
  // CSS gives margins as top, right, bottom, left, while the memo lists left, top, right, bottom:
  // 1, 2, 3, 4 come out as 4, 1, 2, 3.
  EXPECT_EQ(d[1], u"[arial 10], font-weight:bold;, Bkg Red, width:50%, MargPx[4,1,2,3], Padd%[10,10,10,10], "_s +
                      rect(div) + u", align: center"_s);

  THtmlContent* i = Noeud(QStringLiteral("i"));
  ASSERT_TRUE(i);
  const QStringList l = details(i);
  ASSERT_GE(l.size(), 2);
  EXPECT_TRUE(l[0].isEmpty());
  // The colour is inherited from the paragraph around it, and no rectangle is listed for this
  // inline node.
  EXPECT_EQ(l[1], u"[Arial 8], font-weight:normal; font-style:italic;, FtClr #123456");

  THtmlContent* p = Noeud(QStringLiteral("p"));
  ASSERT_TRUE(p && !p->Rects().empty());
  // value(1) gives an empty text if the line is absent, so the check fails without reading past
  // the list.
  EXPECT_EQ(details(p).value(1), u"[Arial 8], FtClr #123456, BordPx[2,2,2,2], "_s + rect(p));
  THtmlContent* coupee = Noeud(QStringLiteral("div"), 1);
  ASSERT_TRUE(coupee);
  // The single long word cannot be broken to fit the 40 pixel box.
  EXPECT_EQ(details(coupee).value(0), u" OVERFLW!") << "its word is cut";
  // The path from the root down to the node, three blanks deeper for each level, with the
  // indentation of the next level at its end.
  EXPECT_EQ(div->GetDepth(), u"<html>\r\n   <div>\r\n      ");
}
