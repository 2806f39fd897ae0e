#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/I_HTMLDebug.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Listes/CellulesListe.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/TalmeoListeControles.h"
#include "Listes/QzSkinListe.h"
#include "GrilleSelectionEssai.h"
#include "OutilsDessin.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace GrilleSelectionEssaiNs;

namespace TestTalmeoListeHoteNs {

using enum TypeDrawCtrlKind;

// A control that fills its rectangle in one colour, to find where it painted.
class TControlePlein : public TDrawControl {
 public:
  using TDrawControl::TDrawControl;
  int32_t LargeurNaturelle() override { return Naturelle; }
  void Dessiner() override {
    ICanvas* canvas = GetCanvasCourant();
    canvas->Brush.Style = TBrushStyle::bsSolid;
    canvas->Brush.Color = Couleur;
    canvas->FillRect(GetBoundsRect());
  }
  TColor Couleur = CouleurRGB(0x0000FF);
  int32_t Naturelle = 20;
};

class TalmeoListeHote : public GrilleSelectionEssaiNs::FixtureGrilleSelection {
 protected:
  // A control of the grid's own, registered as the factory registers its controls.
  TControlePlein* Plein(TypeDrawCtrlKind AGenre, TColor ACouleur) {
    const bool surcouche = AGenre == dckInnerCellsOverlay || AGenre == dckFixedCellsOverlay;
    auto controle = CreerUnique<TControlePlein>(Grille.get(), &Grille->CanvasDeMesure(), &Grille->CanvasDeMesure(),
                                                surcouche, TGestionControlesListe::CurseurControle);
    controle->Couleur = ACouleur;
    TControlePlein* resultat = controle.get();
    Grille->EnregistrerControle(std::move(controle), IndiceListeControles(AGenre));
    return resultat;
  }
  // Cell (2, 3) shows the control.
  void DansLaCellule(TDrawControl* AControle) {
    Colonnes[2]->Decrire = [AControle](uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) {
      if (AArticle != 3) return false;
      AInfos.FDrawCell = TypeDrawCell::dwDrawCtrl;
      AInfos.FSingleElementInfo.FKind = TElementInfoKind::pkDrawCtrl;
      AInfos.FSingleElementInfo.FDrawCtrl = AControle;
      AInfos.FSingleElementInfo.FVAlign = TVerticalAlignment::taVerticalCenter;
      return true;
    };
  }
  QImage Ecran() {
    Grille->Invalider();
    return Grille->grab().toImage();
  }
  static bool Contient(const QImage& AImage, const TRect& ARect, TColor ACouleur) {
    for (int32_t y = std::max(0, ARect.Top); y < std::min(AImage.height(), ARect.Bottom); ++y)
      for (int32_t x = std::max(0, ARect.Left); x < std::min(AImage.width(), ARect.Right); ++x)
        if (Pixel(AImage, x, y) == ACouleur) return true;
    return false;
  }
};

// A control of a plain kind is placed by the paint of its cell into the back image; an overlay control paints
// only over it, on the window; a plain control no cell places any longer is hidden.
TEST_F(TalmeoListeHote, LesSurcouchesPeignentSurLaFenetreLesAutresDansLImage) {
  const TColor bleu = CouleurRGB(0x0000FF), rouge = CouleurRGB(0xFF0000);
  TControlePlein* plein = Plein(dckInnerCells, bleu);
  TControlePlein* dessus = Plein(dckInnerCellsOverlay, rouge);
  DansLaCellule(plein);
  Grille->show();
  Grille->PreparerMatrice();
  QImage ecran = Ecran();
  const TRect cellule = Grille->CellRect(2, 3);
  ASSERT_TRUE(plein->GetVisible());
  EXPECT_TRUE(Contient(ecran, cellule, bleu));
  EXPECT_TRUE(Contient(Grille->Bitmap(), cellule, bleu));

  const TRect autre = Grille->CellRect(3, 5);
  Grille->PlacerControleDansCellule(*dessus, autre, 0, false, 2);
  ecran = Ecran();
  EXPECT_TRUE(Contient(ecran, autre, rouge));
  EXPECT_FALSE(Contient(Grille->Bitmap(), autre, rouge));
  EXPECT_EQ(dessus->CanvasAlt(), &Grille->CanvasDeMesure());  // the painter is not kept

  Colonnes[2]->Decrire = nullptr;
  ecran = Ecran();
  EXPECT_FALSE(plein->GetVisible());
  EXPECT_FALSE(Contient(ecran, cellule, bleu));
  EXPECT_TRUE(dessus->GetVisible());
}

// A control shown in a cell takes the cell's background as its own.
TEST_F(TalmeoListeHote, UnControleDeCellulePrendLeFondDeSaCellule) {
  TControlePlein* plein = Plein(dckInnerCells, CouleurRGB(0x0000FF));
  const TColor fond = CouleurRGB(0x33CC99);
  DansLaCellule(plein);
  const auto controle = Colonnes[2]->Decrire;
  Colonnes[2]->Decrire = [controle, fond](uint32_t AArticle, TListOrqDrawState& AEtats, TypeInfosCell& AInfos) {
    if (!controle(AArticle, AEtats, AInfos)) return false;
    AInfos.SetCustomBkgColor(fond);
    return true;
  };
  Grille->show();
  Grille->PreparerMatrice();
  Ecran();
  ASSERT_TRUE(plein->GetVisible());
  EXPECT_EQ(plein->Colors().FClientColor, fond);
}

// A control sized to its content keeps to its share of a cell that holds other elements, unless it stands in the
// centre; a control of a set width keeps its width.
TEST_F(TalmeoListeHote, UnControleAjusteASonContenuGardeSaPartDeLaCellule) {
  struct TCas {
    const char* Nom;
    bool AutoSize;
    bool Centre;
    bool Borne;
  };
  const int32_t naturelle = 200;
  for (const TCas& cas : {TCas{"ajusté, à gauche", true, false, true}, TCas{"largeur donnée", false, false, false},
                          TCas{"ajusté, au centre", true, true, false}}) {
    TControlePlein* premier = Plein(dckInnerCells, CouleurRGB(0x0000FF));
    TControlePlein* second = Plein(dckInnerCells, CouleurRGB(0xFF0000));
    for (TControlePlein* c : {premier, second}) {
      c->AutoSize = cas.AutoSize;
      c->Naturelle = naturelle;
    }
    Colonnes[2]->Decrire = [&cas, premier, second](uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) {
      if (AArticle != 3) return false;
      AInfos.FDrawCell = TypeDrawCell::dwDrawCtrl;
      for (TControlePlein* c : {premier, second}) {
        TElementInfo e;
        e.FKind = TElementInfoKind::pkDrawCtrl;
        e.FDrawCtrl = c;
        e.FVAlign = TVerticalAlignment::taVerticalCenter;
        (cas.Centre ? AInfos.FCenterElementInfos : AInfos.FLeftElementInfos) << e;
      }
      return true;
    };
    Grille->show();
    Grille->PreparerMatrice();
    Ecran();
    ASSERT_TRUE(premier->GetVisible()) << cas.Nom;
    const int32_t cellule = Grille->CellRect(2, 3).Width();
    if (cas.Borne) {
      EXPECT_LE(premier->GetLargeurCourante(), cellule / 2) << cas.Nom;
      EXPECT_GT(premier->GetLargeurCourante(), 0) << cas.Nom;
    } else {
      EXPECT_EQ(premier->GetLargeurCourante(), naturelle) << cas.Nom;
    }
    Colonnes[2]->Decrire = nullptr;
    Ecran();
  }
}

// The control under a point: the category chooses plain and overlay kinds, a disabled control needs
// AInactifsAussi, a fixed overlay lives in the fixed bottom list and answers in that quadrant only.
TEST_F(TalmeoListeHote, ControleSousPointParCadranEtCategorie) {
  TControlePlein* plein = Plein(dckInnerCells, clBlack);
  TControlePlein* dessus = Plein(dckInnerCellsOverlay, clBlack);
  TControlePlein* fixe = Plein(dckFixedCellsOverlay, clBlack);
  ASSERT_EQ(Grille->Controles().Liste(2).size(), 1u);
  const TRect r{10, 10, 40, 30}, s{60, 10, 90, 30};
  Grille->PlacerControleDansCellule(*plein, r, 0, false, 0);
  Grille->PlacerControleDansCellule(*dessus, s, 0, false, 0);
  Grille->PlacerControleDansCellule(*fixe, r, 0, false, 0);
  const auto sous = [&](const TRect& ARect, TypeCadran ACadran, int32_t ACategorie, bool AInactifs) {
    return Grille->ControleSousPoint(ARect.Left + 2, ARect.Top + 2, ACadran, ACategorie, AInactifs);
  };
  using enum TypeCadran;
  EXPECT_EQ(sous(r, cCentral, 0, false), plein);
  EXPECT_EQ(sous(r, cCentral, 1, false), plein);
  EXPECT_EQ(sous(r, cCentral, 2, false), nullptr);
  EXPECT_EQ(sous(s, cCentral, 0, false), nullptr);
  EXPECT_EQ(sous(s, cCentral, 1, false), dessus);
  EXPECT_EQ(sous(s, cCentral, 2, false), dessus);
  EXPECT_EQ(sous(r, cBottom, 1, false), fixe);
  EXPECT_EQ(sous(r, cBottom, 0, false), nullptr);
  EXPECT_EQ(sous(r, cRight, 1, false), nullptr);
  EXPECT_EQ(sous(r, cFooter, 2, false), nullptr);
  EXPECT_EQ(sous(r, static_cast<TypeCadran>(9), 1, true), nullptr);
  plein->SetEnabled(false);
  EXPECT_EQ(sous(r, cCentral, 1, false), nullptr);
  EXPECT_EQ(sous(r, cCentral, 1, true), plein);
  EXPECT_EQ(Grille->HintControleDessine(QPoint(r.Left + 2, r.Top + 2), cCentral), QString());
}

// The callbacks of registration: shown except while a column describes a cell for an export or a hint, the
// grid's zoom, the title font over the title rows for the controls that take the title look.
TEST_F(TalmeoListeHote, LesRappelsDeLaGrille) {
  TDrawImage* image = Grille->Controles().CreerImageGlypheCellule(
      u"i"_s, TypeInfoChar::CreateBasic(0xE900, clNone, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal),
      QString(), 0, dckInnerCells);
  Grille->PlacerControleDansCellule(*image, Grille->CellRect(2, 3), 0, false, 0);
  ASSERT_TRUE(image->GetVisible());
  std::vector<bool> vuPendant;
  Colonnes[1]->Decrire = [&](uint32_t, TListOrqDrawState&, TypeInfosCell& AInfos) {
    vuPendant.push_back(image->GetVisible());
    AInfos.CreateStd(u"x"_s, TAlignment::taLeftJustify, {});
    return true;
  };
  TypeInfosCell infos;
  Grille->InfosCelluleColonne(1, 3, TRect{}, infos);
  EXPECT_EQ(vuPendant, std::vector<bool>{false});
  EXPECT_TRUE(image->GetVisible());

  EXPECT_EQ(image->AppliquerZoom(100), 100);
  Grille->ZoomerDe(1);
  EXPECT_EQ(image->AppliquerZoom(100), static_cast<int32_t>(Grille->FacteurZoom() * 100));

  Grille->PreparerMatrice();
  Grille->PlacerControleDansCellule(*image, Grille->CellRect(2, 0), 0, false, 0);
  Grille->PreparerCanvasControle(image);
  EXPECT_TRUE(image->GetCanvasCourant()->Font.Style.Contient(TFontStyle::fsBold));
  EXPECT_EQ(image->GetCanvasCourant()->Font.Color, Grille->CouleurTexteTitre());
  Grille->PlacerControleDansCellule(*image, Grille->CellRect(2, 3), 0, false, 0);
  Grille->PreparerCanvasControle(image);
  EXPECT_FALSE(image->GetCanvasCourant()->Font.Style.Contient(TFontStyle::fsBold));
}

// Removing the control that holds the mouse: the release reaches no control.
TEST_F(TalmeoListeHote, RetirerLeControleCaptureLibereLaSouris) {
  int32_t clics = 0;
  TDrawButton* bouton = Grille->Controles().CreerBoutonPicto(u"b"_s, 0xE900, QString(),
                                                             [&](TDrawControl*) { ++clics; }, 0, 0, dckInnerCells);
  TDrawButton* autre = Grille->Controles().CreerBoutonPicto(u"a"_s, 0xE900, QString(),
                                                            [&](TDrawControl*) { ++clics; }, 0, 0, dckInnerCells);
  Grille->show();
  Grille->PreparerMatrice();
  const TRect r = Grille->CellRect(2, 3);
  Grille->PlacerControleDansCellule(*bouton, r, 0, false, 2);
  const QPoint p(r.Left + 4, (r.Top + r.Bottom) / 2);
  QTest::mousePress(Grille.get(), Qt::LeftButton, {}, p);
  QTest::mouseRelease(Grille.get(), Qt::LeftButton, {}, p);
  EXPECT_EQ(clics, 1);

  QTest::mousePress(Grille.get(), Qt::LeftButton, {}, p);
  Grille->Controles().SupprimerControle(bouton);
  // Another control now lies under the pointer: the release clicks nothing.
  Grille->PlacerControleDansCellule(*autre, r, 0, false, 2);
  QTest::mouseRelease(Grille.get(), Qt::LeftButton, {}, p);
  EXPECT_EQ(clics, 1);
  EXPECT_EQ(Grille->Controles().ChercherBouton(u"b"_s), nullptr);
}

// A radio button checked unchecks the checked ones of its group in the three lists; unchecking one unchecks
// nothing.
TEST_F(TalmeoListeHote, GroupesDeBoutonsRadio) {
  auto& c = Grille->Controles();
  TDrawRadioButton* a = c.CreerBoutonRadio(u"a"_s, u"A"_s, QString(), 3, {}, dckInnerCells);
  TDrawRadioButton* b = c.CreerBoutonRadio(u"b"_s, u"B"_s, QString(), 3, {}, dckFixedRightCells);
  TDrawRadioButton* d = c.CreerBoutonRadio(u"d"_s, u"D"_s, QString(), 3, {}, dckFixedBottomCells);
  TDrawRadioButton* q = c.CreerBoutonRadio(u"q"_s, u"Q"_s, QString(), 4, {}, dckFixedRightCells);
  EXPECT_FALSE(a->Checked() || b->Checked() || d->Checked() || q->Checked());  // creation checks nothing
  b->SetChecked(true);
  d->SetChecked(true);
  q->SetChecked(true);
  a->SetChecked(true);
  EXPECT_TRUE(a->Checked());
  EXPECT_FALSE(b->Checked());
  EXPECT_FALSE(d->Checked());
  EXPECT_TRUE(q->Checked());
  b->SetChecked(true);
  b->SetChecked(false);
  EXPECT_FALSE(a->Checked());
  EXPECT_FALSE(b->Checked());
  EXPECT_TRUE(q->Checked());
}

// While the combo boxes' drop-down is open the wheel goes to it, not to the rows; a zoom closes it.
TEST_F(TalmeoListeHote, LaListeDeroulantePrendLaMolette) {
  Grille->resize(320, 100);
  Grille->show();
  Grille->PreparerMatrice();
  const auto molette = [this] {
    const QPointF p(50, 50);
    QWheelEvent evenement(p, Grille->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
    QApplication::sendEvent(Grille.get(), &evenement);
  };
  const int32_t haut = Grille->TopRow();
  molette();
  ASSERT_GT(Grille->TopRow(), haut);
  Grille->SetTopRow(haut);

  TDrawCombobox* combo = Grille->Controles().CreerComboCellule(u"c"_s, QString(), {}, dckInnerCells);
  EXPECT_FALSE(Grille->ListeDeroulanteOuverte());
  combo->ListeDeroulante->DropDown(Grille->mapToGlobal(QPoint(10, 30)), {u"un"_s, u"deux"_s, u"trois"_s}, 80, 20, 0);
  ASSERT_TRUE(Grille->ListeDeroulanteOuverte());
  molette();
  EXPECT_EQ(Grille->TopRow(), haut);
  Grille->ZoomerDe(1);
  EXPECT_FALSE(Grille->ListeDeroulanteOuverte());
}

// A relayout of the list panel closes the drop-down of its grid's combo boxes.
TEST_F(TalmeoListeHote, UnReagencementDuPanneauFermeLaListeDeroulante) {
  TQzSkinListe liste;
  liste.resize(300, 200);
  liste.show();
  TDrawCombobox* combo = liste.Grille()->Controles().CreerComboCellule(u"c"_s, QString(), {}, dckInnerCells);
  combo->ListeDeroulante->DropDown(liste.mapToGlobal(QPoint(10, 30)), {u"un"_s, u"deux"_s}, 80, 20, 0);
  ASSERT_TRUE(liste.Grille()->ListeDeroulanteOuverte());
  liste.Realigner();
  EXPECT_FALSE(liste.Grille()->ListeDeroulanteOuverte());
}

// The developer's source window: records what it shows and applies an edited source.
class TMemoEssai : public TObjetInterfacable, public IHTMLMemoDebug, public IInstanciateurMemoDebugger {
  ORQ_INTERFACES(TMemoEssai, TObjetInterfacable, IHTMLMemoDebug, IInstanciateurMemoDebugger)

 public:
  TMemoEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void InsererSuggestion(const QString&) override {}
  bool AfficherSource(const QString& AText, TRect& ARect, TApplyProc AApplyProc) override {
    Textes << AText;
    Rects.push_back(ARect);
    ARect = Ferme;
    if (AApplyProc) AApplyProc(u"<i>corrigé</i>"_s);
    return true;
  }
  IPtr<IHTMLMemoDebug> CreerMemoDebugger(QWidget*) override { return IPtr<IHTMLMemoDebug>(this); }
  QStringList Textes;
  std::vector<TRect> Rects;
  // Where the window is closed.
  TRect Ferme{40, 50, 440, 350};
};

// With the debug option, each painted cell HTML document gets a button at its bottom right that opens its
// source; the source applied reloads the document. Without the option the buttons go.
TEST_F(TalmeoListeHote, LeBoutonDeDebogageHtmlOuvreLeSource) {
  const auto option = [](bool AValeur) {
    PublicationOptionsLibrairies().Modifier([AValeur](TypeOptionsLibrairies& o) { o.debug = AValeur; });
  };
  IPtr<TMemoEssai> memo = CreerInterface<TMemoEssai>();
  IPtr<TInstanciateursServicesComposants> services = CreerInterface<TInstanciateursServicesComposants>();
  services->FabriqueDebuggerMemo = [&memo] { return IPtr<IInterface>(static_cast<IHTMLMemoDebug*>(memo.get())); };
  TVariableInstanciateursServicesComposants::Set(IPtr<IInstanciateursServicesComposants>(services.get()));
  auto document = std::make_unique<THtmlDocument>();
  document->SetHTMLString(u"<b>gras</b>"_s);
  Colonnes[2]->Decrire = [&](uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) {
    if (AArticle != 3) return false;
    AInfos.CreateHtmlCache(document.get());
    return true;
  };
  option(true);
  Grille->show();
  Grille->PreparerMatrice();
  Ecran();
  TDrawButton* bouton = Grille->Controles().ChercherBouton(u"DebugHtml"_s);
  ASSERT_NE(bouton, nullptr);
  EXPECT_TRUE(bouton->GetVisible());
  EXPECT_EQ(bouton->GetHint(), u"Voir le source HTML de la cellule"_s);
  ASSERT_FALSE(document->Rects().empty());
  const TRect b = bouton->GetBoundsRect();
  EXPECT_EQ(b.Right, document->Rects().front().Right);
  Ecran();
  EXPECT_EQ(Grille->Controles().ChercherBouton(u"DebugHtml"_s), bouton);  // kept across paints

  const QPoint centre((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
  TTalmeoListe::RectSourceHtml() = TRect();
  const auto cliquer = [&] {
    QTest::mousePress(Grille.get(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(Grille.get(), Qt::LeftButton, {}, centre);
    QApplication::processEvents();
  };
  cliquer();
  EXPECT_EQ(memo->Textes, QStringList{u"<b>gras</b>"_s});
  EXPECT_TRUE(RectVide(memo->Rects.front()));
  EXPECT_EQ(document->HTMLString(), u"<i>corrigé</i>"_s);
  Ecran();
  memo->Ferme = TRect{60, 70, 560, 470};
  cliquer();
  ASSERT_EQ(memo->Rects.size(), 2U);
  EXPECT_EQ(memo->Rects.back(), (TRect{40, 50, 440, 350})) << "the window opens where it was last closed";
  EXPECT_EQ(TTalmeoListe::RectSourceHtml(), (TRect{60, 70, 560, 470}));
  TTalmeoListe::RectSourceHtml() = TRect();

  option(false);
  Ecran();
  EXPECT_EQ(Grille->Controles().ChercherBouton(u"DebugHtml"_s), nullptr);
  TVariableInstanciateursServicesComposants::Set(nullptr);
  Colonnes[2]->Decrire = nullptr;
  Ecran();
}

// The context menu over a chosen row is made as it opens (its OnInitBeforePopup, as a page builds its items then);
// a menu left without items shows nothing.
class TalmeoListeMenuContextuel : public FixtureGrilleSelection {};

TEST_F(TalmeoListeMenuContextuel, LeMenuSeConstruitALOuvertureEtVideNeSeMontrePas) {
  TQzPopupMenu menu;
  int constructions = 0;
  QStringList items;
  menu.OnInitBeforePopup = [&](QObject*) {
    ++constructions;
    menu.clear();
    menu.AjouterItem(u"Copier"_s, [](QObject*) {});
  };
  Grille->SetPopupMenu(&menu);
  // Not over a chosen row: no menu.
  EXPECT_FALSE(Grille->MenuContextuel(QPoint(-1, -1)));
  Grille->SelectionnerLigne(1);
  EXPECT_TRUE(Grille->MenuContextuel(QPoint(-1, -1)));
  EXPECT_TRUE(menu.isVisible());
  for (QAction* item : menu.actions()) items << item->text();
  menu.close();
  EXPECT_EQ(constructions, 1);
  EXPECT_EQ(items, QStringList{u"Copier"_s});
  menu.OnInitBeforePopup = [&](QObject*) { menu.clear(); };
  EXPECT_FALSE(Grille->MenuContextuel(QPoint(-1, -1)));
  EXPECT_FALSE(menu.isVisible());
}

// A menu whose automatic popup is off does not open at the context-menu key over a chosen row, nor is it made.
TEST_F(TalmeoListeMenuContextuel, SansPopupAutomatiqueLaToucheMenuNOuvreRien) {
  TQzPopupMenu menu;
  int constructions = 0;
  menu.OnInitBeforePopup = [&](QObject*) {
    ++constructions;
    menu.clear();
    menu.AjouterItem(u"Copier"_s, [](QObject*) {});
  };
  Grille->SetPopupMenu(&menu);
  Grille->show();
  Grille->SelectionnerLigne(1);
  auto toucheMenu = [this] {
    QContextMenuEvent evenement(QContextMenuEvent::Keyboard, QPoint(0, 0), Grille->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(Grille.get(), &evenement);
  };
  menu.AutoPopup = false;
  toucheMenu();
  EXPECT_FALSE(menu.isVisible());
  EXPECT_EQ(constructions, 0);
  menu.AutoPopup = true;
  toucheMenu();
  EXPECT_TRUE(menu.isVisible());
  EXPECT_EQ(constructions, 1);
  menu.close();
}

}  // namespace TestTalmeoListeHoteNs
