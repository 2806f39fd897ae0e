#include "Listes/Grille/TalmeoListeControles.h"

#include "Dessin/EchelleEcran.h"
#include "Listes/CellulesListe.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/QzSkinListe.h"
#include "Listes/TableAffListe.h"
#include "OutilsDessin.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace TestTalmeoListeControlesNs {

using enum TypeDrawCtrlKind;

class TalmeoListeControles : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    Grille = std::make_unique<TTalmeoListe>(&Proprietaire);
  }
  void TearDown() override {
    Grille.reset();
    FixtureDessin::TearDown();
  }
  TGestionControlesListe& Controles() { return Grille->Controles(); }
  TProprietaireTalmeoListe Proprietaire;
  std::unique_ptr<TTalmeoListe> Grille;
};

// Each kind lives in its list and has its kind again in its quadrant; the search under the mouse finds a
// control only in the quadrants of its list.
TEST_F(TalmeoListeControles, LesGenresChoisissentLaListeEtLeCadran) {
  EXPECT_EQ(IndiceListeControles(dckInnerCells), 0);
  EXPECT_EQ(IndiceListeControles(dckInnerCellsOverlay), 0);
  EXPECT_EQ(IndiceListeControles(dckFixedRightCells), 1);
  EXPECT_EQ(IndiceListeControles(dckFixedBottomCells), 2);
  EXPECT_EQ(IndiceListeControles(dckFixedCellsOverlay), 2);

  TDrawButton* surcouche = Controles().CreerBoutonPicto(u"s"_s, 61000, u"dessus"_s, {}, 0, 0, dckFixedCellsOverlay);
  TDrawButton* simple = Controles().CreerBoutonPicto(u"p"_s, 61000, u"plein"_s, {}, 0, 0, dckInnerCells);
  EXPECT_EQ(Controles().Liste(2).size(), 1u);
  EXPECT_EQ(Controles().Liste(0).size(), 1u);
  EXPECT_EQ(GenreControle(*surcouche, TypeCadran::cBottom), dckFixedCellsOverlay);
  EXPECT_EQ(GenreControle(*surcouche, TypeCadran::cCentral), dckInnerCellsOverlay);
  EXPECT_EQ(GenreControle(*simple, TypeCadran::cRight), dckFixedRightCells);
  EXPECT_EQ(GenreControle(*simple, TypeCadran::cBottom), dckFixedBottomCells);

  int32_t liste = -1;
  TypeDrawCtrlKinds genres = 0;
  ASSERT_TRUE(ListeEtGenresDuCadran(TypeCadran::cFooter, 1, liste, genres));
  EXPECT_EQ(liste, 1);
  EXPECT_EQ(genres, BitGenreControle(dckFixedRightCells) | BitGenreControle(dckFixedCellsOverlay));
  ListeEtGenresDuCadran(TypeCadran::cCentral, 2, liste, genres);
  EXPECT_EQ(genres, BitGenreControle(dckInnerCellsOverlay));
  EXPECT_FALSE(ListeEtGenresDuCadran(static_cast<TypeCadran>(9), 0, liste, genres));

  Grille->resize(200, 100);
  Grille->PlacerControleDansCellule(*surcouche, TRect{0, 0, 40, 30}, 0, false, 0);
  EXPECT_EQ(Controles().ControleAuPoint(QPoint(2, 2), TypeCadran::cBottom), surcouche);
  EXPECT_EQ(Controles().ControleAuPoint(QPoint(2, 2), TypeCadran::cCentral), nullptr);
  EXPECT_EQ(Grille->HintControleDessine(QPoint(2, 2), TypeCadran::cBottom), u"dessus"_s);
  // A paint hides every control it does not place again, overlays excepted.
  Grille->PlacerControleDansCellule(*simple, TRect{50, 0, 90, 30}, 0, false, 0);
  Grille->Invalider();
  Grille->DessinerListe();
  EXPECT_FALSE(simple->GetVisible());
  EXPECT_TRUE(surcouche->GetVisible());
}

struct CasPlacement {
  bool PleineLargeur, AutoSize, AvecMarge;
  int32_t Largeur, Hauteur;
  uint8_t HAlign;
  int32_t AttenduGauche, AttenduLargeur;
};

// A control placed in a 30 px cell: the margin by the caller or the control, its width within the cell, its
// height between the smallest and the largest picture.
TEST_F(TalmeoListeControles, PlacerUnControleDansUneCellule) {
  const int32_t marge = Grille->MargeCellule();
  const int32_t grand = Grille->TaillePicto(0), petit = Grille->TaillePicto(3);
  const TRect cellule{10, 0, 40, 30};
  const CasPlacement cas[] = {
      {false, false, true, 40, 12, 0, 10 + marge, 30 - 2 * marge},     // cut to the cell less its margins
      {false, false, false, 8, 12, 1, 40 - petit, petit},              // raised to the smallest picture
      {true, false, true, 8, 12, 0, 10 + marge, 30 - 2 * marge},       // full width, centred
      {false, false, false, 20, 12, 2, 10 + (30 - 20) / 2, 20},
  };
  for (const CasPlacement& c : cas) {
    TDrawControl* controle = Controles().CreerZoneClicCellule(QString(), QString(), {}, dckInnerCells);
    controle->PleineLargeur = c.PleineLargeur;
    controle->AutoSize = c.AutoSize;
    controle->SetLargeur(c.Largeur);
    controle->SetHauteur(c.Hauteur);
    const TRect r = Grille->PlacerControleDansCellule(*controle, cellule, c.HAlign, c.AvecMarge, 2);
    EXPECT_EQ(r.Left, c.AttenduGauche) << c.Largeur;
    EXPECT_EQ(r.Width(), c.AttenduLargeur) << c.Largeur;
    EXPECT_EQ(r.Height(), std::max(c.Hauteur, petit)) << c.Largeur;
    EXPECT_TRUE(controle->GetVisible());
  }
  TDrawControl* haut = Controles().CreerZoneClicCellule(QString(), QString(), {}, dckInnerCells);
  haut->SetLargeur(10);
  haut->SetHauteur(grand + 20);
  EXPECT_EQ(Grille->PlacerControleDansCellule(*haut, TRect{0, 0, 30, 80}, 0, false, 0).Height(), grand);
}

// Picture buttons take the side of their glyph's ratio when no size is given; lookups go by identifier and
// class; removal by class walks every list.
TEST_F(TalmeoListeControles, FabriqueRechercheEtSuppression) {
  TDrawButton* normal = Controles().CreerBoutonPicto(u"a"_s, 61000, QString(), {}, 0, 0, dckInnerCells);
  EXPECT_EQ(normal->LargeurPicto(), Grille->TaillePicto(1));
  EXPECT_EQ(normal->HauteurPicto(), Grille->TaillePicto(1));
  const TypeInfoChar petit =
      TypeInfoChar::CreateBasic(61000, clNone, TypeVornFontState::efsNormal, TypeVornFontRatio::rPetit);
  TDrawButton* reduit = Controles().CreerBoutonPictoInfo(u"b"_s, petit, TypeInfoChar(), QString(), {}, 0, 0,
                                                         dckFixedRightCells);
  EXPECT_EQ(reduit->LargeurPicto(), Grille->TaillePicto(3));
  TDrawButton* points = Controles().CreerBoutonPoints(u"c"_s, QString(), {}, 0, dckInnerCells);
  EXPECT_TRUE(points->TroisPoints());
  TDrawCombobox* combo = Controles().CreerComboCellule(u"d"_s, QString(), {}, dckInnerCells);
  TDrawCombobox* autre = Controles().CreerComboCellule(u"e"_s, QString(), {}, dckFixedBottomCells);
  ASSERT_NE(combo->ListeDeroulante, nullptr);
  EXPECT_EQ(combo->ListeDeroulante, autre->ListeDeroulante);  // one drop-down per grid

  EXPECT_EQ(Controles().ChercherBouton(u"b"_s), reduit);
  EXPECT_EQ(Controles().ChercherControle(u"d"_s, TDrawCombobox::StaticClass()), combo);
  EXPECT_EQ(Controles().ChercherControle(u"d"_s, TDrawButton::StaticClass()), nullptr);
  EXPECT_EQ(Controles().ChercherBouton(u"B"_s), nullptr);  // exact identifier

  Controles().SupprimerControlesDeClasse(TDrawButton::StaticClass());
  EXPECT_EQ(Controles().ChercherBouton(u"a"_s), nullptr);
  EXPECT_EQ(Controles().Liste(1).size(), 0u);
  EXPECT_EQ(Controles().Liste(0).size(), 1u);
  Controles().SupprimerControle(combo);
  EXPECT_EQ(Controles().Liste(0).size(), 0u);
  Controles().SupprimerTousControles();
  EXPECT_EQ(Controles().Liste(2).size(), 0u);
}

// Checking a radio button unchecks the others of its group, in every list.
TEST_F(TalmeoListeControles, LesBoutonsRadioDUnGroupeSeDecochent) {
  TDrawRadioButton* a = Controles().CreerBoutonRadio(u"a"_s, u"A"_s, QString(), 1, {}, dckInnerCells);
  TDrawRadioButton* b = Controles().CreerBoutonRadio(u"b"_s, u"B"_s, QString(), 1, {}, dckFixedBottomCells);
  TDrawRadioButton* c = Controles().CreerBoutonRadio(u"c"_s, u"C"_s, QString(), 2, {}, dckInnerCells);
  a->SetChecked(true);
  c->SetChecked(true);
  b->SetChecked(true);
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(b->Checked());
  EXPECT_TRUE(c->Checked());
}

// The display table bound to a grid gets its factory, and loses it with the binding; the panel hands out the
// grid's.
TEST_F(TalmeoListeControles, LaTableEtLePanneauAtteignentLaFabriqueDeLaGrille) {
  IPtr<TInterfaceurListe> table = CreerInterface<TInterfaceurListe>(nullptr);
  Grille->SetInterfaceur(IPtr<IInterfaceurListe>(table.get()));
  EXPECT_EQ(table->GetDrawControlManager().get(), Grille->DrawControlManager().get());
  Grille->SetInterfaceur(nullptr);
  EXPECT_FALSE(table->GetDrawControlManager());

  TQzSkinListe liste;
  ASSERT_TRUE(liste.DrawControlManager());
  EXPECT_EQ(liste.DrawControlManager().get(), liste.Grille()->DrawControlManager().get());
  TDrawButton* bouton = liste.DrawControlManager()->CreerBoutonCellule(u"x"_s, u"inconnue"_s, u"h"_s, {}, dckInnerCells);
  EXPECT_EQ(liste.Grille()->Controles().ChercherBouton(u"x"_s), bouton);
}

}  // namespace TestTalmeoListeControlesNs
