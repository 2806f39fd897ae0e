// The selection list's frame: its form, attaching a content, the options it keeps, validation and what its host
// hears, the rows handed to the grid.

#include "CommunProduits/Affichage/Inspecteur/OutilsEspion.h"
#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Dessin/GestionCacheImages.h"
#include "Dialogues/ListeSelec/ListeSelec.h"
#include "Listes/QzSkinListe.h"
#include "OutilsDessin.h"

#include <QTest>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

namespace liste_selec_cadre_tests {

using enum TypeOptionListeSelec;
using enum TypeEtatCoche;
using Lignes = std::vector<int32_t>;

// Drives a real selection list between a recording container and a content whose answers the tests
// set. Attaching the content makes the list ask it for rows and initial states; the tests then
// read the outcome from the list, from the grid inside it and from what the container heard. Later
// fixtures build on the same content to check columns, painted pixels, stored layouts, mouse
// gestures and screen scale. Options, sort columns and stores are mostly set before the content is
// attached, because attaching is when the list applies them.
class TConteneurEssai : public TObjetInterfacable, public IContainerListeSelec {
  ORQ_INTERFACES(TConteneurEssai, TObjetInterfacable, IContainerListeSelec)
 public:
  TConteneurEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SurChangementSelection(const IPtr<IListeSelec>& AListe) override {
    ++NbChangements;
    // A bare pointer that holds no reference: it is good for comparing and calling only while the
    // list lives.
    Liste = AListe.get();
  }
  void SurEtatValidation(const IPtr<IListeSelec>&, TypeEtatValidation AEtat) override { Etats.push_back(AEtat); }
  void SurModification(const IPtr<IListeSelec>&, int32_t, int32_t) override {}
  void SurEdition(const IPtr<IListeSelec>&, bool) override {}
  void SurDemandeDimensions(const IPtr<IListeSelec>&, int32_t, int32_t) override {}
  int32_t NbChangements = 0;
  IListeSelec* Liste = nullptr;
  std::vector<TypeEtatValidation> Etats;
};

class TContenuCadre : public TContenuSelec {
 public:
  // One state per row; the vector's size is also the number of rows the content announces.
  std::vector<TypeEtatCoche> EtatsInitiaux = std::vector<TypeEtatCoche>(4, cEtatDecoche);
  bool SansLignes = false;  // RemplirLignes gives no rows
  bool Accepter = true;
  bool Lever = false;
  int32_t NbRemplissages = 0;

  bool Valider(TCochesListeSelec*, std::span<const int32_t>, std::span<const int32_t>) override {
    // Thrown before any answer is given, to show what the list does when the content fails rather
    // than refuses.
    if (Lever) throw std::runtime_error("validation");
    return Accepter;
  }
  // The return value is true when there are no rows. The count is filled in either case, so the
  // list has to go by the return value and not by the count.
  bool RemplirLignes(TCochesListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& ANbLignes,
                     bool) override {
    ++NbRemplissages;
    ANbLignes = static_cast<int32_t>(EtatsInitiaux.size());
    return SansLignes;
  }
  // ALigne counts content rows from 0 and must be below the vector's size, as the index is not
  // checked.
  TypeEtatCoche GetEtatCocheInitial(TCochesListeSelec*, int32_t ALigne) override {
    return EtatsInitiaux[static_cast<size_t>(ALigne)];
  }
};

class ListeSelecCadre : public ::testing::Test {
 protected:
  // The container is declared before the list, so it exists when the list is created and outlives
  // it. The list has no parent widget, which leaves the unique_ptr as its owner.
  ListeSelecCadre()
      : conteneur(CreerInterface<TConteneurEssai>()),
        liste(TListeSelec::CreateDansSelec(nullptr, IPtr<IContainerListeSelec>(conteneur.get()))) {}
  IPtr<TConteneurEssai> conteneur;
  std::unique_ptr<TListeSelec> liste;
  TContenuCadre contenu;
};

TEST_F(ListeSelecCadre, LaBarreDeRegroupementNApparaitQuAvecDesChoix) {
  EXPECT_EQ(liste->size(), QSize(251, 304));
  EXPECT_EQ(liste->LabelPar->Caption(), u"Regrouper par :");
  // isVisibleTo answers for the panel's own state. The list is not shown here, so isVisible would
  // be false in both halves of the test.
  EXPECT_FALSE(liste->PanelTri->isVisibleTo(liste.get()));
  EXPECT_EQ(liste->ListeChoix->geometry(), QRect(0, 0, 251, 304));

  int32_t choisi = -1;
  liste->SetChoixTri({"Nom", "Classe"}, 0, [&](TListeSelec*, int32_t AIndex) { choisi = AIndex; });
  EXPECT_TRUE(liste->PanelTri->isVisibleTo(liste.get()));
  EXPECT_EQ(liste->PanelTri->height(), 21);
  // The bar takes its 21 pixels from the grid: 304 - 21 = 283.
  EXPECT_EQ(liste->ListeChoix->geometry(), QRect(0, 21, 251, 283));
  // Raises the signal a user's pick would raise; the callback must receive the index picked.
  liste->ComboBoxTri->activated(1);
  EXPECT_EQ(choisi, 1);
}

TEST_F(ListeSelecCadre, UnContenuSansLignesNeConstruitRien) {
  contenu.SansLignes = true;
  EXPECT_FALSE(liste->SetContenu(&contenu, {cSelecAvecCheck}));
  EXPECT_FALSE(liste->EstConstruit());
  // The same content is attached again, now with rows. The refusal before must have left the list
  // able to accept it.
  contenu.SansLignes = false;
  EXPECT_TRUE(liste->SetContenu(&contenu, {cSelecAvecCheck}));
  EXPECT_TRUE(liste->EstConstruit());
  EXPECT_EQ(liste->ListeChoix->RowCount(), 4);
}

TEST_F(ListeSelecCadre, LesOptionsGardeesEtLeParseurSansColonneDeTri) {
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecCheck, cSelecAvecMultiSelection, cSelecParseurSurColonneDeTri}));
  // Check boxes win over multi-selection, which is dropped, and bring cSelecSansColorierSelection
  // with them. The parser option goes too, because no sort column is set.
  EXPECT_EQ(liste->GetOptions(), (TypeOptionsListeSelec{cSelecAvecCheck, cSelecSansColorierSelection}));
  EXPECT_FALSE(liste->CocheEtSelection());

  // Column 0 becomes the first sort column and -1 leaves the second unset; that is enough for the
  // parser option to be kept.
  liste->SetColonnesTri(0, -1);
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecCheck, cSelecEditableCrayon, cSelecParseurSurColonneDeTri}));
  EXPECT_TRUE(liste->GetOptions().Contient(cSelecParseurSurColonneDeTri));
  EXPECT_TRUE(liste->CocheEtSelection());
}

TEST_F(ListeSelecCadre, EstValidableSelonLesOptionsEtLesCoches) {
  // Read-only wins over cSelecToujoursValidable: the list cannot be validated.
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecCheck, cSelecLectureSeule, cSelecToujoursValidable}));
  EXPECT_FALSE(liste->EstValidable());

  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecCheck, cSelecSelectionVideNonValidable}));
  EXPECT_FALSE(liste->EstValidable());
  // One checked row is enough to lift the refusal of an empty selection.
  liste->SetLignesCochees(Lignes{2});
  EXPECT_TRUE(liste->EstValidable());

  // Changed before attaching again, because that is when the list asks the content for its initial
  // states.
  contenu.EtatsInitiaux[1] = cEtatMixte;
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecCheck, cSelecSelectionVideNonValidable, cSelecToujoursValidable}));
  EXPECT_TRUE(liste->EstValidable());
}

TEST_F(ListeSelecCadre, LaValidationDitAuConteneurLEtatAtteint) {
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecCheck}));
  liste->Valider();
  contenu.Accepter = false;
  liste->Valider();  // refused, rows given again: the list stays open
  contenu.SansLignes = true;
  liste->Valider();  // refused, no rows: abandoned
  // Three calls, three entries: an accepted validation reports cValidationOk with no
  // cValidationDebut before it, and a refused one reports the state the list is left in.
  EXPECT_EQ(conteneur->Etats, (std::vector<TypeEtatValidation>{TypeEtatValidation::cValidationOk,
                                                                TypeEtatValidation::cValidationDebut,
                                                                TypeEtatValidation::cValidationAbort}));
}

TEST_F(ListeSelecCadre, UneValidationQuiLeveLaisseLaListeOuverte) {
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecCheck}));
  contenu.Lever = true;
  // The exception reaches the caller of Valider. The container hears cValidationDebut, the same
  // state as after a refusal that leaves the list open.
  EXPECT_THROW(liste->Valider(), std::runtime_error);
  EXPECT_EQ(conteneur->Etats, std::vector<TypeEtatValidation>{TypeEtatValidation::cValidationDebut});
}

TEST_F(ListeSelecCadre, EnEditionPureLeConteneurNApprendRien) {
  // With cSelecEditionPure neither a change of checked rows nor a validation may reach the
  // container.
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecCheck, cSelecEditionPure}));
  liste->SetLignesCochees(Lignes{1});
  liste->Valider();
  EXPECT_EQ(conteneur->NbChangements, 0);
  EXPECT_TRUE(conteneur->Etats.empty());
}

TEST_F(ListeSelecCadre, LeConteneurRecoitLaListeCommeIListeSelec) {
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecCheck}));
  void* interfaceListe = nullptr;
  ASSERT_EQ(liste->QueryInterface(IListeSelec::IID, &interfaceListe), S_OK);
  // Compared with the cast pointer because the list has several bases, and the address of its
  // IListeSelec part may differ from that of the list itself.
  EXPECT_EQ(interfaceListe, static_cast<IListeSelec*>(liste.get()));
  // Two rows set in one call give one notification, and they come back in ascending order whatever
  // the order given.
  liste->SetLignesCochees(Lignes{3, 1});
  EXPECT_EQ(conteneur->NbChangements, 1);
  EXPECT_EQ(conteneur->Liste, static_cast<IListeSelec*>(liste.get()));
  EXPECT_EQ(conteneur->Liste->GetListeSelec(), liste.get());
  EXPECT_EQ(conteneur->Liste->GetLignesCochees(), (Lignes{1, 3}));
}

TEST_F(ListeSelecCadre, SansCasesLesLignesChoisiesSontSelectionneesDansLaGrille) {
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecMultiSelection}));
  // Row 9 does not exist among the four and is dropped without an error.
  liste->SetLignesCochees(Lignes{3, 1, 9});
  EXPECT_EQ(liste->GetLignesCochees(), (Lignes{1, 3}));
  // The grid counts its title row, so content rows 1 and 3 are grid rows 2 and 4.
  EXPECT_EQ(liste->ListeChoix->SelectionManager()->GetLignes(), (Lignes{2, 4}));
  EXPECT_EQ(liste->GetLignesSelectionnees(), (Lignes{1, 3}));
}

TEST_F(ListeSelecCadre, LHoteRecoitLaTailleVoulue) {
  int32_t largeur = 0, hauteur = 0;
  // Writes the requested size into the test's own variables. The pointers must be set before a
  // content is attached, since the request comes during the attachment.
  class TConteneurTaille : public TConteneurEssai {
   public:
    void SurDemandeDimensions(const IPtr<IListeSelec>&, int32_t ALargeur, int32_t AHauteur) override {
      *Largeur = ALargeur;
      *Hauteur = AHauteur;
    }
    int32_t* Largeur = nullptr;
    int32_t* Hauteur = nullptr;
  };
  IPtr<TConteneurTaille> hote = CreerInterface<TConteneurTaille>();
  hote->Largeur = &largeur;
  hote->Hauteur = &hauteur;
  TListeSelec autre(nullptr, IPtr<IContainerListeSelec>(hote.get()), true);
  autre.DefinirColonnes({0}, {120});
  ASSERT_TRUE(autre.SetContenu(&contenu, {cSelecAvecCheck}));
  EXPECT_EQ(largeur, autre.LargeurFixe() + 120);
  EXPECT_EQ(hauteur, autre.ListeChoix->HauteurPourNombreLignes(4));
  // The list asks its host for the size and leaves its own unchanged; resizing is up to the host.
  EXPECT_EQ(autre.size(), QSize(251, 304));
}

TEST_F(ListeSelecCadre, UneActualisationRedemandeLesLignes) {
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecCheck}));
  const int32_t avant = contenu.NbRemplissages;
  // A fifth row, already checked, is added behind the list's back; nothing changes in the list
  // until Actualiser asks for the rows again.
  contenu.EtatsInitiaux.push_back(cEtatCoche);
  EXPECT_TRUE(liste->Actualiser(true));
  EXPECT_EQ(contenu.NbRemplissages, avant + 1);
  EXPECT_EQ(liste->ListeChoix->RowCount(), 5);
  EXPECT_EQ(liste->GetLignesCochees(), Lignes{4});
  contenu.SansLignes = true;
  // A refresh that gets no rows answers false and keeps the five rows already shown.
  EXPECT_FALSE(liste->Actualiser(false));
  EXPECT_EQ(liste->ListeChoix->RowCount(), 5);
}

}  // namespace liste_selec_cadre_tests

namespace liste_selec_colonnes_tests {

using enum TypeOptionListeSelec;
using enum TypeEtatCoche;
using liste_selec_cadre_tests::TContenuCadre;

// A list with no container, on top of the drawing fixture. TearDown frees it while that set-up
// still stands, and before the content member is destroyed.
class ListeSelecColonnes : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    EnregistrerGestionCacheImages();
    liste.reset(TListeSelec::CreateDansSelec(nullptr, nullptr));
  }
  void TearDown() override {
    liste.reset();
    FixtureDessin::TearDown();
  }
  TTalmeoListe* Grille() const { return liste->ListeChoix->Grille(); }
  std::unique_ptr<TListeSelec> liste;
  TContenuCadre contenu;
};

TEST_F(ListeSelecColonnes, LesLargeursDeclareesLesNomsEtLesColonnesMasquees) {
  liste->DefinirColonnes({0, 1, 2, 3}, {4, -4, 0, 80}, {3}, {"Nom"});
  // A width other than zero is raised to at least 10 and keeps its sign, so 4 becomes 10 and -4
  // becomes -10, while 0 stays 0.
  EXPECT_EQ(liste->LargeurInitialeColonne(0), 10);
  EXPECT_EQ(liste->LargeurInitialeColonne(1), -10);
  EXPECT_EQ(liste->LargeurInitialeColonne(2), 0);
  EXPECT_EQ(liste->LargeurColonne(1), -10);
  EXPECT_EQ(liste->NomColonne(0), "Nom");
  // Just the first column was given a name. The others get "TListeSelec_" followed by their
  // number, the name under which the grid and the store know them.
  EXPECT_EQ(liste->NomColonne(3), "TListeSelec_3");
  EXPECT_EQ(liste->RangsColonnes(), (QList<int32_t>{0, 1, 2, 3}));
  // A masked column stays in the full order and is missing from the visible one.
  EXPECT_EQ(liste->RangsColonnesVisibles(), (QList<int32_t>{0, 1, 2}));
  const int32_t numero = Grille()->GetNumeroColonne("TListeSelec_3");
  ASSERT_GT(numero, 0);
  EXPECT_FALSE(Grille()->ColonneVisible(numero));
  // Masking hides the column without losing its declared width.
  EXPECT_EQ(Grille()->GetLargeurColonne(numero), 80);
  EXPECT_FALSE(liste->EstConstruit());
}

// A minimum above the frame's height grows it at once and bounds the height it wants; Placer moves it into a
// panel, with the panel's anchors, as shown as it was.
TEST_F(ListeSelecColonnes, LaHauteurMinimaleEtLePlacementDansUnPanneau) {
  ASSERT_TRUE(liste->SetContenu(&contenu, {}));
  liste->resize(200, 100);
  liste->SetHauteurMin(300);
  EXPECT_EQ(liste->height(), 300);
  EXPECT_GE(liste->TailleVoulue().height(), 300);
  liste->SetHauteurMin(50);
  EXPECT_EQ(liste->height(), 300) << "a smaller minimum leaves the height";
  QWidget panneau;
  DefinirAncrages(&panneau, TAnchors{TAnchorKind::akLeft, TAnchorKind::akTop, TAnchorKind::akRight});
  // Shown first, because a child widget is visible only when its parents are.
  panneau.show();
  liste->show();
  liste->Placer(&panneau, 7, 9);
  EXPECT_EQ(liste->parentWidget(), &panneau);
  EXPECT_EQ(liste->pos(), QPoint(7, 9));
  EXPECT_TRUE(liste->isVisible());
  EXPECT_EQ(Ancrages(liste.get()), Ancrages(&panneau));
  // Taken out of the panel before the panel is destroyed. A QWidget deletes its children, and the
  // fixture's unique_ptr would then delete the list a second time.
  liste->setParent(nullptr);
}

TEST_F(ListeSelecColonnes, AvantToutContenuLaDeclarationDonneAuCadreLaLargeurVoulue) {
  liste->DefinirColonnes({0, 1}, {100, -50});
  // A negative width marks a fixed column and counts by its size: 100 + 50 = 150, plus what the
  // frame itself needs.
  EXPECT_EQ(liste->width(), liste->LargeurFixe() + 150);
  // Held wider, the frame gives the difference to its last shared column.
  liste->setMinimumWidth(400);
  liste->DefinirColonnes({0, 1}, {100, -50});
  // Column 1 is fixed at 50, so column 0 alone takes up the room that the 400-pixel minimum adds.
  EXPECT_EQ(liste->LargeurColonne(0), 400 - liste->LargeurFixe() - 50);
  EXPECT_EQ(liste->width(), 400);
  EXPECT_FALSE(liste->EstConstruit());
}

TEST_F(ListeSelecColonnes, UneColonneDeTriMasqueeCedeLaPlaceAuxPremieresColonnes) {
  struct Cas {
    int32_t Tri1, Tri2;
    QList<int32_t> Masquees;
    int32_t Attendu1, Attendu2;
  };
  // Once the first sort column is masked, the sort falls back to columns 0 and 1, whichever others
  // are masked. An unset second column stays at -1, and with nothing masked 2 and 3 are kept.
  for (const Cas& c : {Cas{2, 1, {2}, 0, 1}, Cas{2, 1, {1, 2}, 0, 1}, Cas{2, 3, {}, 2, 3}, Cas{1, -1, {1}, 0, -1}}) {
    // Set before the declaration, which is the step that replaces a masked sort column.
    liste->SetColonnesTri(c.Tri1, c.Tri2);
    liste->DefinirColonnes({0, 1, 2, 3}, {50, 50, 50, 50}, c.Masquees);
    EXPECT_EQ(liste->ColonneTri1(), c.Attendu1) << c.Tri1 << c.Masquees.size();
    EXPECT_EQ(liste->ColonneTri2(), c.Attendu2) << c.Tri1 << c.Masquees.size();
  }
}

TEST_F(ListeSelecColonnes, LaColonneCheckEstLaPremiere) {
  liste->DefinirColonnes({0}, {100});
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecCheck}));
  ASSERT_NE(Grille()->GetInfoColonneAffichee(0), nullptr);
  EXPECT_EQ(Grille()->GetInfoColonneAffichee(0)->Nom, "Check");
  // The check column is added in front and moves the declared ones along by one, so declared
  // column 0 is displayed at index 1.
  EXPECT_EQ(Grille()->GetInfoColonneAffichee(1)->Nom, "TListeSelec_0");
  EXPECT_EQ(Grille()->GetLargeurColonne(Grille()->GetNumeroColonne("Check")), 18);
  EXPECT_GE(liste->ListeChoix->FixedCols(), 1);
  // Declared again once built: the check column comes back first.
  liste->DefinirColonnes({0, 1}, {100, 50});
  EXPECT_EQ(Grille()->GetInfoColonneAffichee(0)->Nom, "Check");
}

// The table needs no list, so the test has no fixture. A pseudo state shows the same picture as
// its real counterpart, and read-only switches to the inactive picture of the same state.
TEST(CocheSelonEtatListeSelec, LaTableDesImagesDeCoche) {
  EXPECT_EQ(CocheSelonEtatListeSelec(cEtatDecoche, false), TypeCocheSelec::csCocheVideAvecCadre);
  EXPECT_EQ(CocheSelonEtatListeSelec(cEtatCoche, false), TypeCocheSelec::csCocheVerteAvecCadre);
  EXPECT_EQ(CocheSelonEtatListeSelec(cEtatPseudoCoche, false), TypeCocheSelec::csCocheVerteAvecCadre);
  EXPECT_EQ(CocheSelonEtatListeSelec(cEtatMixte, false), TypeCocheSelec::csCocheGriseAvecCadre);
  EXPECT_EQ(CocheSelonEtatListeSelec(cEtatPseudoMixte, false), TypeCocheSelec::csCocheGriseAvecCadre);
  EXPECT_EQ(CocheSelonEtatListeSelec(cEtatDecoche, true), TypeCocheSelec::csCocheVideInactiveAvecCadre);
  EXPECT_EQ(CocheSelonEtatListeSelec(cEtatCoche, true), TypeCocheSelec::csCocheVerteInactiveAvecCadre);
  EXPECT_EQ(CocheSelonEtatListeSelec(cEtatMixte, true), TypeCocheSelec::csCocheGriseInactiveAvecCadre);
}

// The share of the picture's opaque pixels found at the best place inside the rectangle.
double CorrespondanceImage(const QImage& ABitmap, const TRect& ARect, const QImage& AImage) {
  // Brought to one 32-bit format with alpha, so that the transparency test and the colour
  // comparison below read the pixels the same way.
  const QImage image = AImage.convertToFormat(QImage::Format_ARGB32);
  double meilleure = 0;
  // Tries the positions where the whole picture fits inside the rectangle. If it is larger than
  // the rectangle, no position is tried and the result is 0.
  for (int y0 = ARect.Top; y0 + image.height() <= ARect.Bottom; ++y0)
    for (int x0 = ARect.Left; x0 + image.width() <= ARect.Right; ++x0) {
      int opaques = 0, egaux = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const QRgb p = image.pixel(x, y);
          // A translucent pixel mixes with what lies under it and would not match its own colour,
          // so it is left out of both counts.
          if (qAlpha(p) != 255) continue;
          ++opaques;
          // The mask drops the alpha byte, which may differ between the painted bitmap and the
          // picture.
          egaux += (ABitmap.pixel(x0 + x, y0 + y) & 0xFFFFFF) == (p & 0xFFFFFF);
        }
      // A picture with no opaque pixel would otherwise divide by zero. With 100 opaque pixels of
      // which 97 match, the place scores 0.97.
      if (opaques > 0) meilleure = std::max(meilleure, static_cast<double>(egaux) / opaques);
    }
  return meilleure;
}

TEST_F(ListeSelecColonnes, ChaqueLigneMontreLImageDeSonEtat) {
  contenu.EtatsInitiaux = {cEtatDecoche, cEtatCoche, cEtatMixte};
  liste->DefinirColonnes({0}, {100});
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecCheck}));
  for (const bool lectureSeule : {false, true}) {
    if (lectureSeule) {
      // The second pass attaches the same content again in read-only mode and must find the
      // inactive pictures.
      ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecCheck, cSelecLectureSeule}));
    }
    // The matrix is prepared and the grid marked as out of date before drawing, so the bitmap read
    // next shows the content just attached and not the previous pass.
    Grille()->PreparerMatrice();
    Grille()->Invalider();
    Grille()->DessinerListe();
    const QImage& bitmap = Grille()->Bitmap();
    ASSERT_FALSE(bitmap.isNull());
    const TypeEtatCoche etats[] = {cEtatDecoche, cEtatCoche, cEtatMixte};
    for (int32_t ligne = 0; ligne < 3; ++ligne) {
      // Content row 0 comes right after the title rows, hence the offset by FixedRows. Column 0 is
      // the check column.
      const TRect cellule = Grille()->CellRect(0, Grille()->FixedRows() + ligne);
      double attendue = 0, autre = 0;
      for (const TypeEtatCoche etat : etats) {
        const QImage* image = TTalmeoListe::ImageCoche(CocheSelonEtatListeSelec(etat, lectureSeule), true);
        ASSERT_NE(image, nullptr);
        const double c = CorrespondanceImage(bitmap, cellule, *image);
        // Splits the scores into that of the row's own state and the best of the two others.
        if (etat == etats[ligne])
          attendue = c;
        else
          autre = std::max(autre, c);
      }
      EXPECT_GT(attendue, 0.95) << "ligne " << ligne << " lecture seule " << lectureSeule;
      // A high score alone is not enough, since pictures that look alike can all score well; the
      // row's own picture has to win.
      EXPECT_GT(attendue, autre) << "ligne " << ligne << " lecture seule " << lectureSeule;
    }
  }
}

TEST_F(ListeSelecColonnes, UnChoixSimpleNegatifNeMontreAucuneLigneChoisie) {
  TContenuSelecSimple simple;
  // -1 means no chosen row. The check option is asked for on purpose: a simple choice has to drop
  // it.
  liste->SetContenuSimple(&simple, 4, -1, {cSelecAvecCheck, cSelecAvecMultiSelection}, 200);
  EXPECT_TRUE(liste->EstConstruit());
  EXPECT_FALSE(liste->GetOptions().Contient(cSelecAvecCheck));
  EXPECT_TRUE(liste->GetLignesCochees().empty());
  EXPECT_TRUE(liste->ListeChoix->SelectionManager()->GetLignes().empty());
  // The 200 covers the whole list, so the column gets what remains after the frame's fixed part.
  EXPECT_EQ(liste->LargeurInitialeColonne(0), 200 - liste->LargeurFixe());

  liste->SetContenuSimple(&simple, 4, 2, {}, 0);
  EXPECT_EQ(liste->GetLignesCochees(), std::vector<int32_t>{2});
  // Content row 2 is grid row 3, after the title row.
  EXPECT_EQ(liste->ListeChoix->SelectionManager()->GetLignes(), std::vector<int32_t>{3});
}

TEST_F(ListeSelecColonnes, UneEnumerationCocheeOuSelectionnee) {
  const int32_t choisies[] = {0, 2};
  liste->SetContenuEnumeration(&contenu, 4, choisies, {cSelecAvecCheck}, 150);
  EXPECT_EQ(liste->GetLignesCochees(), (std::vector<int32_t>{0, 2}));
  EXPECT_TRUE(liste->GetOptions().Contient(cSelecSansColorierSelection));
  // Here the width goes to the column as given, unlike the simple choice above, which takes the
  // frame's fixed part off first.
  EXPECT_EQ(liste->LargeurInitialeColonne(0), 150);

  TListeSelec autre(nullptr, nullptr, true);
  // Without check boxes the choice is shown by selection, so multi-selection is added and
  // cSelecSansColorierSelection is removed, as it would leave the chosen rows uncoloured.
  autre.SetContenuEnumeration(&contenu, 4, choisies, {cSelecSansColorierSelection}, 150);
  EXPECT_TRUE(autre.GetOptions().Contient(cSelecAvecMultiSelection));
  EXPECT_FALSE(autre.GetOptions().Contient(cSelecSansColorierSelection));
  // Rows 0 and 2 of the content are grid rows 1 and 3.
  EXPECT_EQ(autre.ListeChoix->SelectionManager()->GetLignes(), (std::vector<int32_t>{1, 3}));
}

TEST_F(ListeSelecColonnes, SansHoteLaListeGranditASesLignesEntreDeuxLignesEtSonMaximum) {
  liste->DefinirColonnes({0}, {100});
  const auto hauteurPour = [&](int32_t ALignes) { return liste->ListeChoix->HauteurPourNombreLignes(ALignes); };
  struct TCas {
    int32_t Lignes;
    int32_t HauteurMax;
    int32_t Attendue;
  };
  // The height follows the rows between two bounds: one row still gets room for 2, ten get 10, and
  // forty stop at 25. A maximum of 100 pixels then cuts even that.
  for (const TCas& cas : {TCas{1, 10000, hauteurPour(2)}, TCas{10, 10000, hauteurPour(10)},
                          TCas{40, 10000, hauteurPour(25)}, TCas{40, 100, 100}}) {
    contenu.EtatsInitiaux.assign(static_cast<size_t>(cas.Lignes), cEtatDecoche);
    // Set before the content is attached, since attaching is what sizes the list.
    liste->SetHauteurMax(cas.HauteurMax);
    ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecCheck}));
    EXPECT_EQ(liste->height(), cas.Attendue) << cas.Lignes << " lignes";
  }
}

TEST_F(ListeSelecColonnes, LaLargeurEstPartageeEntreLesColonnes) {
  liste->DefinirColonnes({0, 1}, {100, 300});
  ASSERT_TRUE(liste->SetContenu(&contenu, {}));
  liste->show();  // a hidden frame is laid out when it shows
  liste->resize(600, liste->height());
  const int32_t disponible = 600 - liste->LargeurFixe();
  // The sum is exact, so no pixel is lost or added when the width is shared out.
  EXPECT_EQ(liste->LargeurColonne(0) + liste->LargeurColonne(1), disponible);
  // The declared 100 and 300 set the ratio of one to three; the tolerance of 2 covers rounding to
  // whole pixels.
  EXPECT_NEAR(liste->LargeurColonne(1), 3 * liste->LargeurColonne(0), 2);
}

TEST_F(ListeSelecColonnes, LaColonneCheckEtLesColonnesInterditesNeTrientPas) {
  class TContenuTri : public TContenuCadre {
   public:
    // The content forbids column 2, while the list's own ColonnesTriNonAutorise forbids column 1;
    // either refusal must be enough.
    bool PeutTrier(TCochesListeSelec*, int32_t ACol, const QPoint&) override { return ACol != 2; }
  } tri;
  liste->DefinirColonnes({0, 1, 2}, {50, 50, 50});
  liste->ColonnesTriNonAutorise = {1};
  ASSERT_TRUE(liste->SetContenu(&tri, {cSelecAvecCheck}));
  const auto autorise = [&](const QString& ANom) {
    // Starts true, so a false result can only come from the list's answer. The callback is called
    // directly, in place of a click on a title.
    bool accepte = true;
    liste->ListeChoix->SurAutoriserTri(liste->ListeChoix, 0, 0, ANom, accepte);
    return accepte;
  };
  EXPECT_FALSE(autorise("Check"));
  EXPECT_TRUE(autorise("TListeSelec_0"));
  EXPECT_FALSE(autorise("TListeSelec_1"));
  EXPECT_FALSE(autorise("TListeSelec_2"));
}

class TContenuTextes : public TContenuCadre {
 public:
  QStringList Textes;
  int32_t FusionDepuis = -1;  // this row and the next one merged vertically
  QString GetTexteCellule(TCochesListeSelec*, int32_t, int32_t ALigne) override {
    // QStringList::value gives an empty string for a row outside the list, so the creation row's
    // -1 is harmless here.
    return Textes.value(ALigne);
  }
  bool GetOptionsAffichageCellule(TCochesListeSelec*, int32_t, int32_t ALigne,
                                  TypeOptionsAffichageCellule& AOptions) override {
    // Both rows of the merge are named together, the given row and the one below it.
    if (ALigne == FusionDepuis) AOptions.RowsViewAFusionner = {ALigne, ALigne + 1};
    return true;
  }
};

TEST_F(ListeSelecColonnes, UnTexteQuiPasseALaLigneDonneSaHauteurALaLigne) {
  TContenuTextes textes;
  const QString long_ = "Un texte assez long pour passer plusieurs fois à la ligne dans une colonne étroite";
  textes.Textes = {long_, "court", long_ + " " + long_};
  textes.EtatsInitiaux.assign(3, cEtatDecoche);
  liste->DefinirColonnes({0}, {100});
  ASSERT_TRUE(liste->SetContenu(&textes, {}));
  const int32_t defaut = liste->ListeChoix->DefaultRowHeight();
  // Without cSelecAdapterHauteurLignes the long texts change nothing.
  for (int32_t r = 0; r < 3; ++r) EXPECT_EQ(Grille()->GetRowHeights(r), defaut);

  ASSERT_TRUE(liste->SetContenu(&textes, {cSelecAdapterHauteurLignes}));
  // Read after attaching, because the wrapping depends on the width the column really got and not
  // on the declared 100.
  const int32_t largeur = liste->LargeurColonne(0);
  EXPECT_EQ(Grille()->GetRowHeights(0), Grille()->HauteurTexte(largeur, long_, {}));
  EXPECT_GT(Grille()->GetRowHeights(0), defaut);
  // A text that fits leaves the row at the default height, which is thus also the least a row
  // gets.
  EXPECT_EQ(Grille()->GetRowHeights(1), defaut);

  // Rows 0 and 1 merged: the merged text spreads over both, the first row taking what the second leaves.
  textes.FusionDepuis = 0;
  textes.Textes[0] = long_ + " " + long_;
  ASSERT_TRUE(liste->SetContenu(&textes, {cSelecAdapterHauteurLignes}));
  const int32_t texte = Grille()->HauteurTexte(liste->LargeurColonne(0), textes.Textes[0], {});
  // With a default height of 20 and a merged text of 110, row 1 keeps 20 and row 0 takes 90. A
  // text shorter than both rows would leave each at its default.
  EXPECT_EQ(Grille()->GetRowHeights(0) + Grille()->GetRowHeights(1), std::max(texte, 2 * defaut));
  EXPECT_EQ(Grille()->GetRowHeights(1), defaut);
}

TEST_F(ListeSelecColonnes, LeContenuAttacheCacheLesColonnesGardeesEtPlaceLeCurseurSurLaColonneDeTri) {
  liste->DefinirColonnes({0, 1, 2}, {50, 50, 50});
  // Hidden columns, sort column and number of sort cursors are set beforehand; attaching the
  // content applies them to the grid.
  liste->ColonnesCachees = {2};
  liste->SetColonnesTri(1, -1);
  liste->ListeChoix->SetNombreTris(1);
  ASSERT_TRUE(liste->SetContenu(&contenu, {}));
  EXPECT_FALSE(Grille()->ColonneVisible(Grille()->GetNumeroColonne("TListeSelec_2")));
  EXPECT_TRUE(Grille()->ColonneVisible(Grille()->GetNumeroColonne("TListeSelec_1")));
  ASSERT_NE(liste->ListeChoix->CurseurTri(1), nullptr);
  // Sort cursors are numbered from 1, and the first one must stand on the declared sort column.
  EXPECT_EQ(liste->ListeChoix->CurseurTri(1)->NomColonne(), "TListeSelec_1");
  liste->DetacherContenu();
}

TEST_F(ListeSelecColonnes, LaColonneDeTriSuitLeCurseurEtLeContenuLApprend) {
  class TContenuColonnesTri : public TContenuCadre {
   public:
    // Keeps whether a list came with the call, because the content is also told while it is being
    // attached, and then receives no list.
    void SurChangementColonnesTri(TCochesListeSelec* AListe, int32_t ACol1, int32_t ACol2) override {
      Appels.push_back({AListe != nullptr, ACol1, ACol2});
    }
    struct TAppel {
      bool AvecListe;
      int32_t Col1, Col2;
    };
    std::vector<TAppel> Appels;
  } tri;
  liste->DefinirColonnes({0, 1, 2}, {50, 50, 50});
  liste->ColonnesTriNonAutorise = {1};
  liste->SetColonnesTri(0, -1);
  liste->ListeChoix->SetNombreTris(1);
  ASSERT_TRUE(liste->SetContenu(&tri, {}));
  ASSERT_FALSE(tri.Appels.empty());
  EXPECT_FALSE(tri.Appels.front().AvecListe);  // while attaching
  // The starting point for counting: the rows already asked for while attaching must not be
  // mistaken for a reaction to the cursor.
  const int32_t remplissages = tri.NbRemplissages;

  TCurseurTri* curseur = liste->ListeChoix->CurseurTri(1);
  // Moving the cursor must do three things: change the list's sort column, tell the content with
  // the list given, and ask for the rows once more.
  curseur->SetNomColonne("TListeSelec_2");
  EXPECT_EQ(liste->ColonneTri1(), 2);
  EXPECT_TRUE(tri.Appels.back().AvecListe);
  EXPECT_EQ(tri.Appels.back().Col1, 2);
  EXPECT_EQ(tri.NbRemplissages, remplissages + 1);

  // A column kept from sorting: the cursor does not stay there, and the sort column is the cursor's.
  curseur->SetNomColonne("TListeSelec_1");
  EXPECT_NE(curseur->NomColonne(), "TListeSelec_1");
  // Wherever the cursor ended up, the list must name the same column, so that the arrow shown and
  // the real order agree.
  EXPECT_EQ(liste->NomColonne(liste->ColonneTri1()), curseur->NomColonne());

  // A click on a title sorts the content on that column.
  liste->ListeChoix->ClicTitreTriNom("TListeSelec_0", QPoint(5, 5));
  EXPECT_EQ(liste->ColonneTri1(), 0);
  EXPECT_EQ(tri.Appels.back().Col1, 0);
}

}  // namespace liste_selec_colonnes_tests

namespace liste_selec_dessin_tests {

using enum TypeOptionListeSelec;
using enum TypeEtatCoche;
using liste_selec_cadre_tests::TContenuCadre;
using liste_selec_colonnes_tests::CorrespondanceImage;

// Cells answer from what the test sets: a picture, a colour swatch with merges, totals, grouping rows.
class TContenuDessin : public TContenuCadre {
 public:
  QImage Image;
  int32_t LigneImage = -1;
  int32_t LigneFusionLigne = -1;     // whole-row merge
  int32_t LigneFusionVerticale = -1;  // merged with the row below
  // The red lies in the low byte of a TColor, while Qt keeps it in the third, which is why the
  // tests build the expected pixel with qRgb.
  TColor Couleur = 0x000000FF;  // red
  std::set<int32_t> LignesCumul;
  int32_t NbTextesCreation = 0;
  QList<int32_t> DoubleClicsTotal;

  QString GetTexteCellule(TCochesListeSelec*, int32_t ACol, int32_t ALigne) override {
    // Row -1 stands for the creation row; counting these requests shows whether that row was
    // painted.
    if (ALigne == -1) ++NbTextesCreation;
    // The text carries its own coordinates, so "L2C0" proves that row 2 and column 0 were asked
    // for.
    return QStringLiteral("L%1C%2").arg(ALigne).arg(ACol);
  }
  const QImage* GetImageCellule(TCochesListeSelec*, int32_t, int32_t ALigne,
                                TypeOptionsAffichageImageCellule& AOptions) override {
    AOptions.HAlign = TAlignment::taCenter;
    // The grid receives a pointer to the member, so the picture must stay alive and unchanged
    // while the list paints.
    return ALigne == LigneImage ? &Image : nullptr;
  }
  bool GetOptionsAffichageCellule(TCochesListeSelec*, int32_t, int32_t ALigne,
                                  TypeOptionsAffichageCellule& AOptions) override {
    // Both rows of a vertical merge give the same colour and, below, the same pair of rows, so the
    // answer does not depend on which of the two is asked.
    if (ALigne == LigneFusionLigne || ALigne == LigneFusionVerticale || ALigne == LigneFusionVerticale + 1) {
      AOptions.FTypeCellule = TypeAffichageCellule::caa_Couleur;
      AOptions.FCouleur = Couleur;
    }
    if (ALigne == LigneFusionLigne) AOptions.FusionLigneEntiere = true;
    if (ALigne == LigneFusionVerticale || ALigne == LigneFusionVerticale + 1)
      AOptions.RowsViewAFusionner = {LigneFusionVerticale, LigneFusionVerticale + 1};
    return true;
  }
  bool EstLigneCumul(TCochesListeSelec*, int32_t ALigne) override { return LignesCumul.contains(ALigne); }
  bool GetLigneDeCumul(int32_t ANumero, int32_t& ALigne) override {
    // Grouping numbers start at 100 here: 102 is row 2. For 7 the method returns false, and the
    // row it wrote is not to be used.
    ALigne = ANumero - 100;
    return ANumero >= 100;
  }
  QString GetTexteLigneTotal(TCochesListeSelec*, int32_t ACol, int32_t ALigne,
                             TypeOptionsAffichageCellule&) override {
    return QStringLiteral("Total %1 %2").arg(ACol).arg(ALigne);
  }
  QString GetHintLigneTotal(TCochesListeSelec*, int32_t ACol, int32_t ALigne) override {
    return QStringLiteral("Somme %1 %2").arg(ACol).arg(ALigne);
  }
  void SurDoubleClicLigneTotal(TCochesListeSelec*, int32_t ACol, int32_t ALigne) override {
    // Packs both numbers into one value to compare: column 1 and total row 1 give 11.
    DoubleClicsTotal.append(ACol * 10 + ALigne);
  }
};

class ListeSelecDessin : public liste_selec_colonnes_tests::ListeSelecColonnes {
 protected:
  // Forces a full drawing without waiting for a paint event. The result refers to the grid's own
  // bitmap, so a later call changes what an earlier caller holds.
  const QImage& Peindre() {
    Grille()->PreparerMatrice();
    Grille()->Invalider();
    Grille()->DessinerListe();
    return Grille()->Bitmap();
  }
  // Gives null when the grid has no such column, or has one of another type; the grid must already
  // know the declared columns.
  TInfoColonneListeSelec* Colonne(const QString& ANom) const {
    return dynamic_cast<TInfoColonneListeSelec*>(Grille()->GetInfoColonneParNom(ANom));
  }
  TContenuDessin dessin;
};

TEST_F(ListeSelecDessin, UneImageDeCelluleEstPeinteEtElargitLaMargeDeSaColonne) {
  dessin.Image = QImage(8, 8, QImage::Format_ARGB32);
  dessin.Image.fill(QColor(0, 0, 255));
  dessin.LigneImage = 1;
  liste->DefinirColonnes({0}, {100});
  ASSERT_TRUE(liste->SetContenu(&dessin, {}));
  const QImage& bitmap = Peindre();
  ASSERT_FALSE(bitmap.isNull());
  EXPECT_GT(CorrespondanceImage(bitmap, Grille()->CellRect(0, Grille()->FixedRows() + 1), dessin.Image), 0.95);
  // Row 0 has no picture and serves as a check on the measure: a low score there shows that the
  // high one above is not due to the background.
  EXPECT_LT(CorrespondanceImage(bitmap, Grille()->CellRect(0, Grille()->FixedRows() + 0), dessin.Image), 0.5);
  // The column's margin grows by the picture's 8 pixels plus a gap of 8 brought to the grid's
  // scale.
  EXPECT_EQ(Colonne("TListeSelec_0")->MargeLargeurMaxCol(), 8 + Grille()->EchelleGrille(8));
}

TEST_F(ListeSelecDessin, LesCellulesFusionneesSePeignentSurToutLeurRectangle) {
  dessin.LigneFusionLigne = 0;
  dessin.LigneFusionVerticale = 2;
  liste->DefinirColonnes({0, 1}, {60, 60});
  ASSERT_TRUE(liste->SetContenu(&dessin, {}));
  const QImage& bitmap = Peindre();
  ASSERT_FALSE(bitmap.isNull());
  const QRgb rouge = qRgb(255, 0, 0);
  const int32_t fixes = Grille()->FixedRows();
  // Whole row 0: the swatch goes over the line between the two columns.
  const TRect r0 = Grille()->CellRect(0, fixes);
  const int32_t milieu0 = (r0.Top + r0.Bottom) / 2;
  // Right is the first pixel past the cell and Right - 1 its last one. Both must be red, whichever
  // of them carries the separator.
  EXPECT_EQ(bitmap.pixel(r0.Right, milieu0) & 0xFFFFFF, rouge & 0xFFFFFF);
  EXPECT_EQ(bitmap.pixel(r0.Right - 1, milieu0) & 0xFFFFFF, rouge & 0xFFFFFF);
  // Rows 2 and 3 of column 0: the swatch goes over the line between them.
  const TRect r2 = Grille()->CellRect(0, fixes + 2);
  const int32_t milieu = (r2.Left + r2.Right) / 2;
  EXPECT_EQ(bitmap.pixel(milieu, r2.Bottom) & 0xFFFFFF, rouge & 0xFFFFFF);
  EXPECT_EQ(bitmap.pixel(milieu, r2.Bottom - 1) & 0xFFFFFF, rouge & 0xFFFFFF);
  // Row 1 is a plain cell: the line between the columns stays.
  const TRect r1 = Grille()->CellRect(0, fixes + 1);
  EXPECT_NE(bitmap.pixel(r1.Right - 1, (r1.Top + r1.Bottom) / 2) & 0xFFFFFF, rouge & 0xFFFFFF);
}

TEST_F(ListeSelecDessin, LaLigneDeCreationDemandeLeTexteDeLaLigneMoinsUn) {
  liste->DefinirColonnes({0}, {100});
  ASSERT_TRUE(liste->SetContenu(&dessin, {cSelecAvecLigneNouveau}));
  EXPECT_EQ(Grille()->FixedRows(), 1);
  // Reset because attaching may already have asked for this text; from here on the painting alone
  // is counted.
  dessin.NbTextesCreation = 0;
  Peindre();
  EXPECT_GT(dessin.NbTextesCreation, 0);
}

// The check column is the list's level column: on the panel's colour, no line under its rows, one line after it
// over the whole height, the creation row starting after that line; it neither moves nor takes another column.
TEST_F(ListeSelecDessin, LaColonneDesCochesSePeintCommeColonneDesNiveaux) {
  liste->DefinirColonnes({0}, {100});
  ASSERT_TRUE(liste->SetContenu(&dessin, {cSelecAvecCheck, cSelecSansSeparateurColonne, cSelecAvecLigneNouveau}));
  ASSERT_TRUE(Grille()->AvecNiveaux());
  const QImage& bitmap = Peindre();
  ASSERT_FALSE(bitmap.isNull());
  const int32_t fixes = Grille()->FixedRows();
  const TRect check = Grille()->CellRect(0, fixes);
  const TRect texte = Grille()->CellRect(1, fixes);
  const TColor fond = Grille()->CouleurFond(), lignes = Grille()->CouleurLignes();
  // The pixel checks below tell the line from the background by colour, so they mean nothing if
  // the two are equal.
  ASSERT_NE(fond, lignes);
  EXPECT_EQ(Pixel(bitmap, (texte.Left + texte.Right) / 2, texte.Bottom), lignes) << "a line under the text";
  EXPECT_EQ(Pixel(bitmap, check.Left + 1, check.Bottom), fond) << "none under the check";
  EXPECT_EQ(Pixel(bitmap, check.Left, check.Top + 1), fond) << "the check lies on the panel's colour";
  // The last pixel of the line after the level column: the column's width plus the line's
  // thickness, less one.
  const int32_t x = Grille()->GetColWidths(0) + Grille()->ListLineWidth() - 1;
  // The four heights are the title, inside the first row, the line under that row and the bottom
  // of the grid, where no row lies.
  for (const int32_t y : {Grille()->CellRect(0, 0).Top + 1, texte.Top + 1, texte.Bottom, Grille()->height() - 1})
    EXPECT_EQ(Pixel(bitmap, x, y), lignes) << "the line after the level column at " << y;
  const TRect clic = Grille()->StructPaint().FRectClickCreation;
  EXPECT_EQ(clic.Left, x) << "a click on the creation row counts from the line";
  EXPECT_EQ(Pixel(bitmap, 1, (clic.Top + clic.Bottom) / 2), fond) << "no creation row over the level column";
  // Refused both ways: the check column may not leave its place, and no other column may take it.
  EXPECT_FALSE(liste->ListeChoix->DeplacementColonnePermis(0, 1));
  EXPECT_FALSE(liste->ListeChoix->DeplacementColonnePermis(1, 0));
}

TEST_F(ListeSelecDessin, LesLignesDeRegroupementOntLaGrandeCoche) {
  dessin.EtatsInitiaux = {cEtatCoche, cEtatCoche, cEtatCoche};
  dessin.LignesCumul = {1};
  // The rows of a page's list, where the large box has its full height (the dialog's smaller rows crop it).
  liste->ListeChoix->DefinirTailleLignes(1);
  liste->DefinirColonnes({0}, {100});
  ASSERT_TRUE(liste->SetContenu(&dessin, {cSelecAvecCheck}));
  const QImage& bitmap = Peindre();
  ASSERT_FALSE(bitmap.isNull());
  // The second argument chooses the size: true for the small box of ordinary rows, false for the
  // large one of grouping rows.
  const QImage* petite = TTalmeoListe::ImageCoche(TypeCocheSelec::csCocheVerteAvecCadre, true);
  const QImage* grande = TTalmeoListe::ImageCoche(TypeCocheSelec::csCocheVerteAvecCadre, false);
  ASSERT_TRUE(petite && grande);
  const int32_t fixes = Grille()->FixedRows();
  EXPECT_GT(CorrespondanceImage(bitmap, Grille()->CellRect(0, fixes + 0), *petite), 0.95);
  const TRect cumul = Grille()->CellRect(0, fixes + 1);
  // The comparison is made only when the large picture fits in the cell. Otherwise its score would
  // be 0 and would say nothing about what was painted.
  if (grande->height() <= cumul.Bottom - cumul.Top && grande->width() <= cumul.Right - cumul.Left) {
    EXPECT_GT(CorrespondanceImage(bitmap, cumul, *grande), CorrespondanceImage(bitmap, cumul, *petite));
  }
}

TEST_F(ListeSelecDessin, UnRegroupementDecritSaCelluleDepuisLeContenu) {
  liste->DefinirColonnes({0}, {100});
  ASSERT_TRUE(liste->SetContenu(&dessin, {}));
  TypeInfoCumul cumul;
  cumul.CreateLevel(true, 1, 2, TypeDessinCumul::dcLigne);
  TypeInfosCell infos;
  // Number 102 is turned into row 2 by the content's GetLigneDeCumul, and the cell then takes that
  // row's text, "L2C0".
  ASSERT_TRUE(Colonne("TListeSelec_0")->CompleterInfosCumul(102, cumul, infos));
  EXPECT_EQ(infos.ToString(TypeInfoCellExport::iceDefault), "L2C0");
  // A grouping number the content does not know leaves the cell as it is.
  TypeInfosCell vide;
  ASSERT_TRUE(Colonne("TListeSelec_0")->CompleterInfosCumul(7, cumul, vide));
  EXPECT_TRUE(vide.ToString(TypeInfoCellExport::iceDefault).isEmpty());
}

TEST_F(ListeSelecDessin, LesLignesDeTotalDemandentLeContenu) {
  liste->DefinirColonnes({0, 1}, {60, 60});
  ASSERT_TRUE(liste->SetContenu(&dessin, {}));
  TInfoColonneListeSelec* colonne = Colonne("TListeSelec_1");
  ASSERT_NE(colonne, nullptr);
  TListOrqDrawState etats;
  TypeInfosCell infos;
  // The first argument is the total row, counted from 0, and the column supplies its own number,
  // hence "Total 1 0".
  ASSERT_TRUE(colonne->GetFixedBottomTitleInfosCell(0, etats, infos));
  EXPECT_EQ(infos.ToString(TypeInfoCellExport::iceDefault), "Total 1 0");
  EXPECT_EQ(colonne->HintFixedBottomRow(1), "Somme 1 1");
  // The double click gives a row of the whole grid. Total rows come after the RowCount ordinary
  // ones, so RowCount + 1 is total row 1.
  colonne->DoubleClickFixedBottomRow(0, Grille()->RowCount() + 1);
  EXPECT_EQ(dessin.DoubleClicsTotal, (QList<int32_t>{11}));
}

TEST_F(ListeSelecDessin, LesLignesDeTotalNExistentQuAvecUneColonneDeTotal) {
  // Counts the requests and leaves the answers to the base, to show that the total rows are really
  // painted and not just counted.
  class TContenuTotaux : public TContenuDessin {
   public:
    int32_t NbTotaux = 0;
    QString GetTexteLigneTotal(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne,
                               TypeOptionsAffichageCellule& AOptions) override {
      ++NbTotaux;
      return TContenuDessin::GetTexteLigneTotal(AListe, ACol, ALigne, AOptions);
    }
  } totaux;
  liste->DefinirColonnes({0, 1}, {60, 60});
  liste->NombreLignesTotal = 2;
  ASSERT_TRUE(liste->SetContenu(&totaux, {}));
  // Two total rows were asked for, but with no column to total none is created.
  EXPECT_EQ(liste->ListeChoix->NombreFixedBottomRows(), 0);
  liste->ColonnesTotal = {1};
  ASSERT_TRUE(liste->SetContenu(&totaux, {}));
  EXPECT_EQ(liste->ListeChoix->NombreFixedBottomRows(), 2);
  liste->ListeChoix->resize(200, 300);
  // Renders the widget into a picture without showing it, which makes the grid ask for the total
  // texts.
  liste->ListeChoix->grab();
  EXPECT_GT(totaux.NbTotaux, 0);
}

TEST_F(ListeSelecDessin, LaSaisieSurPlaceGardeLeRectangleSansEditeurDeLaGrille) {
  void* objet = nullptr;
  ASSERT_EQ(liste->QueryInterface(ISaisieCustomEdition::IID, &objet), S_OK);
  auto* saisie = static_cast<ISaisieCustomEdition*>(objet);
  const TRect rect{3, 4, 50, 20};
  // The rectangle is expected back unchanged when the grid has no editor of its own. With one, the
  // answer may differ, so it is not checked.
  if (!Grille()->SaisieCustomEdition()) {
    const TRect rendu = saisie->RectangleSaisie(rect);
    EXPECT_EQ(rendu.Left, 3);
    EXPECT_EQ(rendu.Bottom, 20);
  }
  EXPECT_GT(saisie->TaillePoliceSaisie(), 0);
  // The free function starts from a plain widget and must find the same rectangle as the
  // interface.
  EXPECT_EQ(RectangleSaisieControle(liste.get(), rect).Right, saisie->RectangleSaisie(rect).Right);
}

TEST_F(ListeSelecDessin, SetLargeurColonneSelonLEchelle) {
  liste->DefinirColonnes({0, 1}, {60, 60});
  liste->SetLargeurColonne(0, 40, false);
  EXPECT_EQ(liste->LargeurInitialeColonne(0), 60);  // not built: nothing changes
  ASSERT_TRUE(liste->SetContenu(&dessin, {cSansAjusterLargeurAuto}));
  liste->SetLargeurColonne(0, 40, false);
  // With false, 40 is a width before scaling: it is kept as the initial width, and the grid gets
  // it brought to its scale.
  EXPECT_EQ(liste->LargeurInitialeColonne(0), 40);
  EXPECT_EQ(liste->LargeurColonne(0), Grille()->EchelleGrille(40));
  EXPECT_EQ(Grille()->GetLargeurColonne(Grille()->GetNumeroColonne("TListeSelec_0")), Grille()->EchelleGrille(40));
  liste->SetLargeurColonne(1, 33, true);
  // With true, 33 is already in grid pixels. It is applied as it is, and the initial width keeps
  // its declared 60.
  EXPECT_EQ(liste->LargeurInitialeColonne(1), 60);
  EXPECT_EQ(liste->LargeurColonne(1), 33);
  EXPECT_EQ(Grille()->GetLargeurColonne(Grille()->GetNumeroColonne("TListeSelec_1")), 33);
}

}  // namespace liste_selec_dessin_tests

namespace liste_selec_persistance_tests {

using enum TypeOptionListeSelec;
using liste_selec_cadre_tests::TContenuCadre;

// A column store in memory: what is written can be read back.
class TMagasinColonnes : public TObjetInterfacable, public IPersistanceColonnes {
  ORQ_INTERFACES(TMagasinColonnes, TObjetInterfacable, IPersistanceColonnes)
 public:
  TMagasinColonnes() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  QHash<QString, int32_t> Rangs, Largeurs, Tris;
  QHash<QString, bool> Visibles;
  // One entry per save begun. An empty list proves that nothing was saved at all.
  QList<int32_t> Options;
  void Reserve1() override {}
  void DebuterSauvegarde(int32_t, TypeOptionsColonnes AOptions) override { Options.append(AOptions); }
  // A column counts as known once it has a rank; a width or a visibility alone does not make it
  // so.
  bool ContientColonne(const QString& ANom) override { return Rangs.contains(ANom); }
  bool LireLargeur(const QString& ANom, int32_t& ALargeur, int32_t) override { return Lire(Largeurs, ANom, ALargeur); }
  // False says that nothing is stored. The values this store does not keep answer so, and their
  // write methods do nothing.
  bool LireLargeurImpression(const QString&, int32_t&) override { return false; }
  bool LireAffichable(const QString&, bool&) override { return false; }
  bool LireEditable(const QString&, bool&) override { return false; }
  bool LireRang(const QString& ANom, int32_t& ARang) override { return Lire(Rangs, ANom, ARang); }
  bool LireVisible(const QString& ANom, bool& AVisible) override {
    if (!Visibles.contains(ANom)) return false;
    AVisible = Visibles.value(ANom);
    return true;
  }
  void Reserve10() override {}
  // The sort direction is not kept, so it is reported as absent, with 1 as a neutral value in
  // ASens.
  bool LireTri(const QString& ANom, int32_t& ANumero, bool& AAvecSens, int8_t& ASens) override {
    AAvecSens = false;
    ASens = 1;
    return Lire(Tris, ANom, ANumero);
  }
  bool LireValeurUtilisateur(int32_t&) override { return false; }
  bool LireNiveaux(int32_t&, int32_t&) override { return false; }
  void EcrireRang(const QString& ANom, int32_t ARang) override { Rangs.insert(ANom, ARang); }
  void EcrireLargeur(const QString& ANom, int32_t ALargeur) override { Largeurs.insert(ANom, ALargeur); }
  void EcrireLargeurImpression(const QString&, int32_t) override {}
  void EcrireVisible(const QString& ANom, bool AVisible) override { Visibles.insert(ANom, AVisible); }
  void EcrireAffichable(const QString&, bool) override {}
  void EcrireEditable(const QString&, bool) override {}
  void EcrireValeurUtilisateur(int32_t) override {}
  void EcrireNiveaux(int32_t, int32_t) override {}
  void EcrireTri(const QString& ANom, bool AAvecTri, int32_t ANumeroTri, bool, int8_t) override {
    if (AAvecTri) Tris.insert(ANom, ANumeroTri);
  }
  void Reserve23() override {}
  void Reserve24() override {}
  void Reserve25() override {}
  void Reserve26() override {}
  void Reserve27() override {}
  void Reserve28() override {}
  void Reserve29() override {}

 private:
  // Leaves AValeur untouched when the name is missing, so a caller keeps the value it came with.
  static bool Lire(const QHash<QString, int32_t>& ATable, const QString& ANom, int32_t& AValeur) {
    if (!ATable.contains(ANom)) return false;
    AValeur = ATable.value(ANom);
    return true;
  }
};

class ListeSelecPersistance : public liste_selec_colonnes_tests::ListeSelecColonnes {
 protected:
  void SetUp() override {
    ListeSelecColonnes::SetUp();
    magasin = CreerInterface<TMagasinColonnes>();
    // A second counted reference to the same object: the list uses the store while the test reads
    // and alters it through magasin.
    liste->SetPersistanceColonnes(IPtr<IPersistanceColonnes>(magasin.get()));
  }
  void TearDown() override {
    // Gives up the simulated cursor position, so that the next test does not start with the mouse
    // where a drag ended.
    DefinirPositionCurseur(std::nullopt);
    ListeSelecColonnes::TearDown();
  }
  // The list shown with one title row; the grid index of a declared column.
  void Montrer() {
    liste->resize(400, 300);
    liste->show();
    // Lets the pending show and resize events run; the cell rectangles read afterwards are those
    // of the finished layout.
    QApplication::processEvents();
  }
  // The index among the displayed columns, the check column included, or -1 when the name is not
  // displayed. It changes after a move, so it has to be looked up again.
  int32_t ColonneGrille(const QString& ANom) const {
    for (int32_t c = 0; c < Grille()->ColCount(); ++c)
      if (const auto* colonne = Grille()->GetInfoColonneAffichee(c); colonne && colonne->Nom == ANom) return c;
    return -1;
  }
  QPoint CentreTitre(int32_t ACol) const {
    const TRect r = Grille()->CellRect(ACol, 0);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // The left button dragged over the grid as the user drags it, through APassage (by default half way).
  void GlisserSouris(const QPoint& ADepart, const QPoint& AArrivee, std::optional<QPoint> APassage = {}) {
    TTalmeoListe* grille = Grille();
    // The simulated cursor is moved along with the events, so the grid finds the same place
    // whether it reads the event or the cursor.
    DefinirPositionCurseur(grille->mapToGlobal(ADepart));
    QTest::mousePress(grille, Qt::LeftButton, {}, ADepart);
    // The passage point gives the grid a first movement that starts the drag before the arrival
    // point is reached.
    for (const QPoint& point : {APassage.value_or((ADepart + AArrivee) / 2), AArrivee}) {
      DefinirPositionCurseur(grille->mapToGlobal(point));
      // For a movement Qt expects no button as the cause and the left one among those held down;
      // without the latter it would not be a drag.
      QMouseEvent evenement(QEvent::MouseMove, point, grille->mapToGlobal(point), Qt::NoButton, Qt::LeftButton, {});
      QApplication::sendEvent(grille, &evenement);
    }
    QTest::mouseRelease(grille, Qt::LeftButton, {}, AArrivee);
  }
  IPtr<TMagasinColonnes> magasin;
};

// A column border dragged with the mouse: the list takes the grid's widths, the last column keeps the total, the
// layout is stored and the owner told.
TEST_F(ListeSelecPersistance, UneColonneRetailleeALaSourisEstSuivieEtStockee) {
  liste->SetNombreLignesTitre(1);
  liste->DefinirColonnes({0, 1, 2}, {100, 100, 100});
  int32_t appels = 0;
  liste->FProcColonnesDeplacees = [&](TListeSelec*) { ++appels; };
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecColonnesManuelles}));
  Montrer();
  // Absolute values, because a fixed column carries a negative width.
  const auto total = [&] {
    return std::abs(liste->LargeurColonne(0)) + std::abs(liste->LargeurColonne(1)) +
           std::abs(liste->LargeurColonne(2));
  };
  const int32_t avant = total();
  const int32_t col = ColonneGrille(QStringLiteral("TListeSelec_0"));
  ASSERT_GE(col, 0);
  const int32_t largeur = Grille()->GetColWidths(col);
  const TRect titre = Grille()->CellRect(col, 0);
  const int32_t y = (titre.Top + titre.Bottom) / 2;
  // Pressed on the right edge of the title, where the border is taken, and not in its middle,
  // which would move the column.
  GlisserSouris(QPoint(titre.Right, y), QPoint(titre.Right + 30, y));
  EXPECT_EQ(Grille()->GetColWidths(col), largeur + 30);
  EXPECT_EQ(liste->LargeurColonne(0), largeur + 30);
  // Column 0 gains 30 pixels and the last column gives them up, so the sum stays the same.
  EXPECT_EQ(total(), avant);
  EXPECT_EQ(magasin->Largeurs.value(QStringLiteral("TListeSelec_0")), largeur + 30);
  // The owner is told once for the whole drag, although the mouse moved twice.
  EXPECT_EQ(appels, 1);
}

// A title dragged onto another column moves it: the list reads the new order, stores it and tells its owner; the
// check column neither moves nor lets another take its place.
TEST_F(ListeSelecPersistance, UneColonneDeplaceeALaSourisEstSuivieEtStockee) {
  liste->SetNombreLignesTitre(1);
  // Moving a column by its title depends on this button; a later test turns it off so that a press
  // near the border resizes instead.
  liste->ListeChoix->SetAvecBouton(TypeBoutonInterne::bCle, true);
  liste->DefinirColonnes({0, 1, 2}, {60, 60, 60});
  int32_t appels = 0;
  liste->FProcColonnesDeplacees = [&](TListeSelec*) { ++appels; };
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecColonnesManuelles, cSelecAvecCheck}));
  Montrer();
  GlisserSouris(CentreTitre(ColonneGrille(QStringLiteral("TListeSelec_2"))),
                CentreTitre(ColonneGrille(QStringLiteral("TListeSelec_0"))));
  // Column 2 lands in the place of column 0, which moves along with column 1: 0, 1, 2 becomes 2,
  // 0, 1.
  EXPECT_EQ(liste->RangsColonnes(), (QList<int32_t>{2, 0, 1}));
  EXPECT_EQ(appels, 1);
  EXPECT_EQ(magasin->Rangs.value(QStringLiteral("TListeSelec_2")), 2);  // after "Check"
  const QPoint check = CentreTitre(ColonneGrille(QStringLiteral("Check")));
  const QPoint titre1 = CentreTitre(ColonneGrille(QStringLiteral("TListeSelec_1")));
  // Dragged straight from its place onto the check column: the move is refused and the column stays.
  GlisserSouris(titre1, check, titre1 + QPoint(8, 0));
  // The reverse attempt: the check column dragged onto a title must not move either.
  GlisserSouris(check, titre1, check + QPoint(0, 1));
  EXPECT_EQ(liste->RangsColonnes(), (QList<int32_t>{2, 0, 1}));
  EXPECT_EQ(Grille()->GetInfoColonneAffichee(0)->Nom, QStringLiteral("Check"));
  EXPECT_EQ(appels, 1);
}

TEST_F(ListeSelecPersistance, LesOptionsDuMagasinSuiventLaListe) {
  liste->DefinirColonnes({0, 1}, {60, 60});
  ASSERT_TRUE(liste->SetContenu(&contenu, {}));
  EXPECT_EQ(liste->OptionsPersistanceColonnes(), 0);
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecColonnesManuelles}));
  EXPECT_EQ(liste->OptionsPersistanceColonnes(), 2);
  liste->ListeChoix->SetAvecBouton(TypeBoutonInterne::bCle, true);
  liste->SetColonnesTri(1, -1);
  liste->ColonnesCumulables = {0};
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecColonnesManuelles}));
  // The value is a sum of parts: 2 for the manual columns, as seen above, and the rest for what
  // was added since, the button, the sort column and the groupable column. The total is 231.
  EXPECT_EQ(liste->OptionsPersistanceColonnes(), 5 + 2 + 32 + 192);
}

TEST_F(ListeSelecPersistance, LaDispositionStockeeRevientALaConstruction) {
  liste->ListeChoix->SetAvecBouton(TypeBoutonInterne::bCle, true);
  liste->DefinirColonnes({0, 1, 2}, {60, 60, 60});
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecColonnesManuelles, cSelecAvecCheck}));
  liste->SauverColonnes();
  EXPECT_EQ(magasin->Rangs.value("TListeSelec_0"), 2);  // after "Check"
  EXPECT_TRUE(magasin->Largeurs.contains("TListeSelec_2"));

  // The stored order reversed: a new list reads it when built, the check column staying first.
  magasin->Rangs = {{"Check", 1}, {"TListeSelec_0", 4}, {"TListeSelec_1", 3}, {"TListeSelec_2", 2}};
  magasin->Largeurs = {{"TListeSelec_1", 77}};
  // A fresh list, because the layout is read when the list is built. The store, the button and the
  // columns are all given before the content.
  liste.reset(TListeSelec::CreateDansSelec(nullptr, nullptr));
  liste->SetPersistanceColonnes(IPtr<IPersistanceColonnes>(magasin.get()));
  liste->ListeChoix->SetAvecBouton(TypeBoutonInterne::bCle, true);
  liste->DefinirColonnes({0, 1, 2}, {60, 60, 60});
  // cSansAjusterLargeurAuto keeps the stored 77 from being changed by the sharing of the width.
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecColonnesManuelles, cSelecAvecCheck, cSansAjusterLargeurAuto}));
  EXPECT_EQ(liste->RangsColonnes(), (QList<int32_t>{2, 1, 0}));
  EXPECT_EQ(Grille()->GetInfoColonneAffichee(0)->Nom, "Check");
  EXPECT_EQ(Grille()->GetInfoColonneAffichee(1)->Nom, "TListeSelec_2");
  EXPECT_EQ(liste->LargeurColonne(1), 77);
}

TEST_F(ListeSelecPersistance, SansMagasinRienNEstLu) {
  liste->SetPersistanceColonnes(nullptr);
  liste->DefinirColonnes({0, 1}, {60, 60});
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecColonnesManuelles}));
  EXPECT_FALSE(liste->ChargerColonnes());
  liste->SauverColonnes();
  // The fixture still holds the store the list gave up, so it can show that nothing was written
  // there.
  EXPECT_TRUE(magasin->Options.isEmpty());
}

TEST_F(ListeSelecPersistance, LaDerniereColonneRetrouveVingtPixels) {
  liste->DefinirColonnes({0, 1}, {100, 100});
  int32_t appels = 0;
  liste->FProcColonnesDeplacees = [&](TListeSelec*) { ++appels; };
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecColonnesManuelles}));
  const int32_t total = std::abs(liste->LargeurColonne(0)) + std::abs(liste->LargeurColonne(1));
  ASSERT_GT(total, 40);
  // Leaves 5 pixels for the last column, less than the 20 it is guaranteed.
  Grille()->SetLargeurColonne(Grille()->GetNumeroColonne("TListeSelec_0"), total - 5);
  // Called directly, in place of the end of a mouse resize; until then the list still has its old
  // widths.
  liste->ApresTailleColonne();
  EXPECT_EQ(liste->LargeurColonne(0), total - 5);
  EXPECT_EQ(liste->LargeurColonne(1), 20);
  EXPECT_EQ(appels, 1);
  // Widened back, the last one takes what is left.
  Grille()->SetLargeurColonne(Grille()->GetNumeroColonne("TListeSelec_0"), 30);
  // Read before the list takes the new width: total - 5 plus 20, so total + 15. The last column
  // then gets that sum less 30.
  const int32_t avant = std::abs(liste->LargeurColonne(0)) + std::abs(liste->LargeurColonne(1));
  liste->ApresTailleColonne();
  EXPECT_EQ(liste->LargeurColonne(1), avant - 30);
}

TEST_F(ListeSelecPersistance, LaColonneCheckNeBougePasEtNeSeDimensionnePas) {
  liste->DefinirColonnes({0, 1, 2}, {60, -60, 60});
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecCheck}));
  EXPECT_FALSE(liste->AutoriserDeplacementColonne(0, 2));
  EXPECT_FALSE(liste->AutoriserDeplacementColonne(2, 0));
  // The indexes are those of the grid: 0 is the check column and 1 to 3 are the declared columns 0
  // to 2.
  EXPECT_TRUE(liste->AutoriserDeplacementColonne(1, 3));
  EXPECT_FALSE(liste->AutoriserTailleColonne(0));  // "Check"
  EXPECT_TRUE(liste->AutoriserTailleColonne(1));
  EXPECT_FALSE(liste->AutoriserTailleColonne(2));  // a fixed width
  // With grouping columns, a column that cannot group stays out of the grouping area.
  liste->ColonnesCumulables = {0};
  liste->ListeChoix->SetNombreNiveaux(2);
  // With two grouping places, grid column 3, declared column 2, is not in ColonnesCumulables and
  // so may not enter the area.
  EXPECT_FALSE(liste->AutoriserDeplacementColonne(3, 1));
}

TEST_F(ListeSelecPersistance, UnDeplacementRelitLOrdreEtPrevientLesCumuls) {
  liste->DefinirColonnes({0, 1, 2}, {60, 60, 60});
  QList<int32_t> cumuls;
  liste->OnChangeCumuls = [&](TListeSelec*, const QList<int32_t>& AColonnes) { cumuls = AColonnes; };
  ASSERT_TRUE(liste->SetContenu(&contenu, {}));
  liste->ListeChoix->SetNombreNiveaux(1);
  // Moves the column in the grid alone. The list learns of it through ApresDeplacementColonne,
  // which reads the order back.
  Grille()->DeplacerColonneNumero(Grille()->GetNumeroColonne("TListeSelec_2"), 1);
  liste->ApresDeplacementColonne();
  EXPECT_EQ(liste->RangsColonnes(), (QList<int32_t>{2, 0, 1}));
  // With one grouping level, the column now in front is the one that groups, and the owner
  // receives just that one.
  EXPECT_EQ(cumuls, (QList<int32_t>{2}));
}

// The user's gestures on the shown list: the grid asks the list's rules and the list follows what they leave.
class ListeSelecGestesColonnes : public ListeSelecPersistance {
 protected:
  void SetUp() override {
    ListeSelecPersistance::SetUp();
    liste->ListeChoix->SetAvecBouton(TypeBoutonInterne::bCle, true);
    liste->SetNombreLignesTitre(1);
  }
  void TearDown() override {
    // Puts the cursor back before the base fixture frees the list.
    ReinitialiserPositionCurseur();
    ListeSelecPersistance::TearDown();
  }
  void Montrer() {
    liste->resize(400, 300);
    liste->show();
    QApplication::processEvents();
  }
  QPoint CentreTitre(int32_t ACol) const {
    const TRect r = Grille()->CellRect(ACol, 0);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // Press at ADepart, move a little then to AArrivee, release there.
  void Glisser(const QPoint& ADepart, const QPoint& AArrivee) {
    TTalmeoListe* grille = Grille();
    DefinirPositionCurseur(grille->mapToGlobal(ADepart));
    QTest::mousePress(grille, Qt::LeftButton, {}, ADepart);
    // The first step is just 2 pixels from the start, unlike the half-way point of GlisserSouris,
    // so the drag does not pause over a column in between.
    for (const QPoint& point : {ADepart + QPoint(2, 0), AArrivee}) {
      DefinirPositionCurseur(grille->mapToGlobal(point));
      QMouseEvent evenement(QEvent::MouseMove, point, grille->mapToGlobal(point), Qt::NoButton, Qt::LeftButton, {});
      QApplication::sendEvent(grille, &evenement);
    }
    QTest::mouseRelease(grille, Qt::LeftButton, {}, AArrivee);
  }
};

TEST_F(ListeSelecGestesColonnes, UnTitreGlisseDeplaceLaColonneSaufSurLaCaseACocher) {
  liste->DefinirColonnes({0, 1, 2}, {60, 60, 60});
  int32_t deplacements = 0;
  liste->FProcColonnesDeplacees = [&](TListeSelec*) { ++deplacements; };
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecColonnesManuelles, cSelecAvecCheck}));
  Montrer();
  // Checked first, because with column moves switched off the refusal below would pass for the
  // wrong reason.
  ASSERT_TRUE(Grille()->Options().Contient(TListOption::goColMoving));
  // Onto the check column: refused, nothing moves.
  Glisser(CentreTitre(3), CentreTitre(0));
  EXPECT_EQ(liste->RangsColonnes(), (QList<int32_t>{0, 1, 2}));
  EXPECT_EQ(deplacements, 0);
  // Onto the first declared column: the list reads the new order back, is told and stores it.
  Glisser(CentreTitre(3), CentreTitre(1));
  EXPECT_EQ(liste->RangsColonnes(), (QList<int32_t>{2, 0, 1}));
  EXPECT_EQ(deplacements, 1);
  EXPECT_EQ(magasin->Rangs.value("TListeSelec_2"), 2);  // after "Check"
}

TEST_F(ListeSelecGestesColonnes, UneBordureGlisseeDonneSaLargeurALaColonneEtLaStocke) {
  liste->ListeChoix->SetAvecBouton(TypeBoutonInterne::bCle, false);  // no column move to take the press
  liste->DefinirColonnes({0, 1, 2}, {60, -60, 60});
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecColonnesManuelles, cSansAjusterLargeurAuto}));
  Montrer();
  const int32_t avant = Grille()->GetColWidths(0);
  const TRect titre = Grille()->CellRect(0, 0);
  const int32_t y = (titre.Top + titre.Bottom) / 2;
  Glisser(QPoint(titre.Right, y), QPoint(titre.Right + 30, y));
  EXPECT_EQ(Grille()->GetColWidths(0), avant + 30);
  // The sign only tells a fixed width from a shared one, so the size alone is compared.
  EXPECT_EQ(std::abs(liste->LargeurColonne(0)), avant + 30);
  EXPECT_EQ(magasin->Largeurs.value("TListeSelec_0"), avant + 30);
  // A column of fixed width has no border to take.
  const int32_t fixe = Grille()->GetColWidths(1);
  // Read after the first drag, which pushed this column 30 pixels to the right.
  const TRect titreFixe = Grille()->CellRect(1, 0);
  Glisser(QPoint(titreFixe.Right, y), QPoint(titreFixe.Right + 30, y));
  EXPECT_EQ(Grille()->GetColWidths(1), fixe);
}

}  // namespace liste_selec_persistance_tests

namespace liste_selec_echelle_tests {

using enum TypeOptionListeSelec;
using liste_selec_cadre_tests::TContenuCadre;

class ListeSelecEchelle : public FixtureDessin {
 protected:
  void TearDown() override {
    // Removes the imposed resolution so that the following tests do not inherit it.
    DefinirPPIEcran(0);
    FixtureDessin::TearDown();
  }
  TContenuCadre contenu;
};

TEST_F(ListeSelecEchelle, LeCadreEstDessineA96PPIEtMisALEchelleDeLEcran) {
  struct TCas {
    int32_t PPI, Largeur, Hauteur, Barre;
  };
  // Sizes are scaled from 96 and cut to whole pixels: at 120, 251 × 1.25 = 313.75 gives 313 and 21
  // × 1.25 = 26.25 gives 26; at 144, 31.5 gives 31.
  for (const TCas cas : {TCas{96, 251, 304, 21}, TCas{120, 313, 380, 26}, TCas{144, 376, 456, 31},
                         TCas{192, 502, 608, 42}}) {
    // Set before the list is created, since the frame takes its scale at creation.
    DefinirPPIEcran(cas.PPI);
    std::unique_ptr<TListeSelec> liste(TListeSelec::CreateDansSelec(nullptr, nullptr));
    EXPECT_EQ(liste->width(), cas.Largeur) << cas.PPI;
    EXPECT_EQ(liste->height(), cas.Hauteur) << cas.PPI;
    EXPECT_EQ(liste->HauteurPanelTri(), cas.Barre) << cas.PPI;
  }
}

TEST_F(ListeSelecEchelle, UnChangementDEcranRemetLesColonnesALEchelle) {
  DefinirPPIEcran(96);
  std::unique_ptr<TListeSelec> liste(TListeSelec::CreateDansSelec(nullptr, nullptr));
  TTalmeoListe* grille = liste->ListeChoix->Grille();
  liste->DefinirColonnes({0, 1}, {100, -50});
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSansAjusterLargeurAuto, cSelecAvecCheck}));
  liste->SetChoixTri({"Aucun", "Nom"}, 0, {});
  const int32_t largeur = liste->width();
  // The new resolution comes first and the old one second; the factor here is 2.
  liste->ChangerPPIEcran(192, 96);
  EXPECT_EQ(liste->PPI(), 192);
  EXPECT_EQ(liste->LargeurColonne(0), 200);
  // The fixed column is scaled like the others and keeps the minus sign that marks it.
  EXPECT_EQ(liste->LargeurColonne(1), -100);
  EXPECT_EQ(grille->GetLargeurColonne(grille->GetNumeroColonne("TListeSelec_0")), 200);
  // The check column follows as well: 18 pixels at 96 become 36.
  EXPECT_EQ(grille->GetLargeurColonne(grille->GetNumeroColonne("Check")), 36);
  EXPECT_EQ(liste->PanelTri->height(), 42);
  // The grid has to move down with the taller bar, or the two would overlap.
  EXPECT_EQ(liste->ListeChoix->y(), 42);
  EXPECT_GE(liste->width(), largeur);
  // Back on the first screen, nothing is lost to rounding.
  liste->ChangerPPIEcran(96, 192);
  EXPECT_EQ(liste->LargeurColonne(0), 100);
  EXPECT_EQ(liste->PanelTri->height(), 21);
}

}  // namespace liste_selec_echelle_tests

namespace liste_selec_dessin_tests {

TEST_F(ListeSelecDessin, LesColonnesRedeclareesGardentLeurEdition) {
  // Declared before the columns exist: the list has to keep these two sets and apply them when the
  // columns are created. Either set makes its column editable, and column 0, in neither, stays
  // closed to editing.
  liste->DefinirColonnesEditables({1}, {2});
  liste->DefinirColonnes({0, 1, 2}, {60, 60, 60});
  EXPECT_FALSE(Colonne("TListeSelec_0")->GetEditable());
  EXPECT_TRUE(Colonne("TListeSelec_1")->GetEditable());
  EXPECT_TRUE(Colonne("TListeSelec_2")->GetEditable());
}

}  // namespace liste_selec_dessin_tests
