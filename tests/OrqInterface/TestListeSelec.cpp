// The selection list's frame: its form, attaching a content, the options it keeps, validation and what its host
// hears, the rows handed to the grid.

#include "CommunProduits/Affichage/QzComboBox.h"
#include "CommunProduits/Affichage/QzLabel.h"
#include "CommunProduits/Affichage/QzSkinPanel.h"
#include "Dialogues/ListeSelec.h"
#include "Listes/QzSkinListe.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace liste_selec_cadre_tests {

using enum TypeOptionListeSelec;
using enum TypeEtatCoche;
using Lignes = std::vector<int32_t>;

class TConteneurEssai : public TObjetInterfacable, public IContainerListeSelec {
  ORQ_INTERFACES(TConteneurEssai, TObjetInterfacable, IContainerListeSelec)
 public:
  TConteneurEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SurChangementSelection(const IPtr<IListeSelec>& AListe) override {
    ++NbChangements;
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
  std::vector<TypeEtatCoche> EtatsInitiaux = std::vector<TypeEtatCoche>(4, cEtatDecoche);
  bool SansLignes = false;  // RemplirLignes gives no rows
  bool Accepter = true;
  bool Lever = false;
  int32_t NbRemplissages = 0;

  bool Valider(TCochesListeSelec*, std::span<const int32_t>, std::span<const int32_t>) override {
    if (Lever) throw std::runtime_error("validation");
    return Accepter;
  }
  bool RemplirLignes(TCochesListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& ANbLignes,
                     bool) override {
    ++NbRemplissages;
    ANbLignes = static_cast<int32_t>(EtatsInitiaux.size());
    return SansLignes;
  }
  TypeEtatCoche GetEtatCocheInitial(TCochesListeSelec*, int32_t ALigne) override {
    return EtatsInitiaux[static_cast<size_t>(ALigne)];
  }
};

class ListeSelecCadre : public ::testing::Test {
 protected:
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
  EXPECT_FALSE(liste->PanelTri->isVisibleTo(liste.get()));
  EXPECT_EQ(liste->ListeChoix->geometry(), QRect(0, 0, 251, 304));

  int32_t choisi = -1;
  liste->SetChoixTri({"Nom", "Classe"}, 0, [&](TListeSelec*, int32_t AIndex) { choisi = AIndex; });
  EXPECT_TRUE(liste->PanelTri->isVisibleTo(liste.get()));
  EXPECT_EQ(liste->PanelTri->height(), 21);
  EXPECT_EQ(liste->ListeChoix->geometry(), QRect(0, 21, 251, 283));
  liste->ComboBoxTri->activated(1);
  EXPECT_EQ(choisi, 1);
}

TEST_F(ListeSelecCadre, UnContenuSansLignesNeConstruitRien) {
  contenu.SansLignes = true;
  EXPECT_FALSE(liste->SetContenu(&contenu, {cSelecAvecCheck}));
  EXPECT_FALSE(liste->EstConstruit());
  contenu.SansLignes = false;
  EXPECT_TRUE(liste->SetContenu(&contenu, {cSelecAvecCheck}));
  EXPECT_TRUE(liste->EstConstruit());
  EXPECT_EQ(liste->ListeChoix->RowCount(), 4);
}

TEST_F(ListeSelecCadre, LesOptionsGardeesEtLeParseurSansColonneDeTri) {
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecCheck, cSelecAvecMultiSelection, cSelecParseurSurColonneDeTri}));
  EXPECT_EQ(liste->GetOptions(), (TypeOptionsListeSelec{cSelecAvecCheck, cSelecSansColorierSelection}));
  EXPECT_FALSE(liste->CocheEtSelection());

  liste->SetColonnesTri(0, -1);
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecCheck, cSelecEditableCrayon, cSelecParseurSurColonneDeTri}));
  EXPECT_TRUE(liste->GetOptions().Contient(cSelecParseurSurColonneDeTri));
  EXPECT_TRUE(liste->CocheEtSelection());
}

TEST_F(ListeSelecCadre, EstValidableSelonLesOptionsEtLesCoches) {
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecCheck, cSelecLectureSeule, cSelecToujoursValidable}));
  EXPECT_FALSE(liste->EstValidable());

  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecCheck, cSelecSelectionVideNonValidable}));
  EXPECT_FALSE(liste->EstValidable());
  liste->SetLignesCochees(Lignes{2});
  EXPECT_TRUE(liste->EstValidable());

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
  EXPECT_EQ(conteneur->Etats, (std::vector<TypeEtatValidation>{TypeEtatValidation::cValidationOk,
                                                                TypeEtatValidation::cValidationDebut,
                                                                TypeEtatValidation::cValidationAbort}));
}

TEST_F(ListeSelecCadre, UneValidationQuiLeveLaisseLaListeOuverte) {
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecCheck}));
  contenu.Lever = true;
  EXPECT_THROW(liste->Valider(), std::runtime_error);
  EXPECT_EQ(conteneur->Etats, std::vector<TypeEtatValidation>{TypeEtatValidation::cValidationDebut});
}

TEST_F(ListeSelecCadre, EnEditionPureLeConteneurNApprendRien) {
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
  EXPECT_EQ(interfaceListe, static_cast<IListeSelec*>(liste.get()));
  liste->SetLignesCochees(Lignes{3, 1});
  EXPECT_EQ(conteneur->NbChangements, 1);
  EXPECT_EQ(conteneur->Liste, static_cast<IListeSelec*>(liste.get()));
  EXPECT_EQ(conteneur->Liste->GetListeSelec(), liste.get());
  EXPECT_EQ(conteneur->Liste->GetLignesCochees(), (Lignes{1, 3}));
}

TEST_F(ListeSelecCadre, SansCasesLesLignesChoisiesSontSelectionneesDansLaGrille) {
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecMultiSelection}));
  liste->SetLignesCochees(Lignes{3, 1, 9});
  EXPECT_EQ(liste->GetLignesCochees(), (Lignes{1, 3}));
  EXPECT_EQ(liste->ListeChoix->SelectionManager()->GetLignes(), (Lignes{2, 4}));
  EXPECT_EQ(liste->GetLignesSelectionnees(), (Lignes{1, 3}));
}

TEST_F(ListeSelecCadre, UneActualisationRedemandeLesLignes) {
  ASSERT_TRUE(liste->SetContenu(&contenu, {cSelecAvecCheck}));
  const int32_t avant = contenu.NbRemplissages;
  contenu.EtatsInitiaux.push_back(cEtatCoche);
  EXPECT_TRUE(liste->Actualiser(true));
  EXPECT_EQ(contenu.NbRemplissages, avant + 1);
  EXPECT_EQ(liste->ListeChoix->RowCount(), 5);
  EXPECT_EQ(liste->GetLignesCochees(), Lignes{4});
  contenu.SansLignes = true;
  EXPECT_FALSE(liste->Actualiser(false));
  EXPECT_EQ(liste->ListeChoix->RowCount(), 5);
}

}  // namespace liste_selec_cadre_tests
