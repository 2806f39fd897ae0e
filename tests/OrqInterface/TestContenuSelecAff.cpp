// A selection list's content over a display table: its rows, texts and grouping rows are the table's, and the
// sort columns reach the table, which sorts again once the list is built.

#include "Dialogues/ListeSelec/ContenuSelecAff.h"
#include "Dialogues/ListeSelec/ListeSelec.h"
#include "Dessin/GestionCacheImages.h"
#include "Listes/QzSkinListe.h"
#include "OutilsDessin.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace contenu_selec_aff_tests {

struct TypeLigneNom {
  QString Nom;
  uint32_t Rang = 0;
  bool Visible = false;
};
ORQ_RECORD(TypeLigneNom, ORQ_CHAMP(Nom), ORQ_CHAMP(Rang), ORQ_CHAMP(Visible))

// Column 0 by name.
class TTableNoms : public TTableAff<TypeLigneNom> {
 public:
  TTableNoms() : TTableAff(u"Rang"_s, u"Visible"_s, QString(), QString(), QString(), {}, nullptr) {}
  int32_t ComparerColonne(const TypeLigneNom& A, const TypeLigneNom& B, int32_t AColonne) override {
    return AColonne == 0 ? A.Nom.compare(B.Nom) : 0;
  }
  QString GetTexteColonne(uint32_t, const TypeLigneNom& AArticle, int32_t AColonne) override {
    return AColonne == 0 ? AArticle.Nom : QString();
  }
};

class TContenuNoms : public TContenuSelecAff<TypeLigneNom> {
 public:
  TContenuNoms() : TContenuSelecAff(CreerUnique<TTableNoms>()) {}
  struct TAppel {
    int32_t Col1, Col2;
    bool Construite;
  };
  std::vector<TAppel> Appels;

 protected:
  void AppliquerColonnesTri(int32_t ACol1, int32_t ACol2, bool AListeConstruite) override {
    Appels.push_back({ACol1, ACol2, AListeConstruite});
    TContenuSelecAff::AppliquerColonnesTri(ACol1, ACol2, AListeConstruite);
  }
};

class ContenuSelecAff : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    EnregistrerGestionCacheImages();
    for (const QString& nom : {u"b"_s, u"c"_s, u"a"_s}) numeros.push_back(contenu.TableType()->Ajouter({nom, 0, false}));
    contenu.TableType()->RecalculerVisibilite();
    contenu.TableType()->RecalculerTri();
  }
  QStringList Textes() {
    QStringList textes;
    for (int32_t i = 0; i < contenu.TableType()->NombreLignesAffichees(); ++i)
      textes.append(contenu.GetTexteCellule(nullptr, 0, i));
    return textes;
  }
  TContenuNoms contenu;
  std::vector<uint32_t> numeros;
};

TEST_F(ContenuSelecAff, LesLignesSontCellesDeLaTable) {
  EXPECT_EQ(contenu.GetInterfaceur().get(), contenu.TableType()->Interfaceur().get());
  std::vector<int32_t> coches, decoches;
  int32_t nombre = 0;
  EXPECT_FALSE(contenu.RemplirLignes(nullptr, coches, decoches, nombre, false));
  EXPECT_EQ(nombre, 3);
  EXPECT_EQ(Textes(), (QStringList{"b", "c", "a"}));
  uint32_t identifiant = 0;
  ASSERT_TRUE(contenu.GetIdentifiantLigne(1, identifiant));
  EXPECT_EQ(identifiant, numeros[1]);
  EXPECT_FALSE(contenu.GetIdentifiantLigne(3, identifiant));
  int32_t ligne = -1;
  ASSERT_TRUE(contenu.GetLigneDeCumul(static_cast<int32_t>(numeros[2]), ligne));
  EXPECT_EQ(ligne, 2);
  EXPECT_FALSE(contenu.GetLigneDeCumul(0, ligne));
  EXPECT_FALSE(contenu.EstLigneCumul(nullptr, 0));
}

TEST_F(ContenuSelecAff, LaTableNeRetrieQuUneFoisLaListeConstruite) {
  // Attached without a list (as while the list takes the content): the table keeps its order.
  contenu.SurChangementColonnesTri(nullptr, 0, -1);
  EXPECT_EQ(contenu.TableAff()->ColonnesTri, (QList<int32_t>{0}));
  EXPECT_EQ(Textes(), (QStringList{"b", "c", "a"}));

  std::unique_ptr<TListeSelec> liste(TListeSelec::CreateDansSelec(nullptr, nullptr));
  liste->DefinirColonnes({0}, {100});
  liste->SetColonnesTri(0, -1);
  contenu.Appels.clear();
  ASSERT_TRUE(liste->SetContenu(&contenu, {}));
  ASSERT_GE(contenu.Appels.size(), 2u);
  EXPECT_FALSE(contenu.Appels.front().Construite);
  EXPECT_TRUE(contenu.Appels.back().Construite);
  EXPECT_EQ(contenu.Appels.back().Col1, 0);
  EXPECT_EQ(Textes(), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(liste->ListeChoix->Grille()->RowCount(), 3);
}

// Rows whose name starts with "#" are grouping rows drawn as a line.
class TTableNomsRegroupes : public TTableNoms {
 public:
  void DefinirOptionsCumul(uint32_t, const TypeLigneNom& AArticle, TypeOptionsAffichageCumul& AOptions) override {
    if (AArticle.Nom.startsWith(u'#')) AOptions.InitCumulLigne(true, false, 1, 2);
  }
};

class TContenuRegroupes : public TContenuSelecAff<TypeLigneNom> {
 public:
  TContenuRegroupes() : TContenuSelecAff(CreerUnique<TTableNomsRegroupes>()) {}
};

// Heights fitted to the texts: a grouping row drawn as a line is measured over the whole row, a plain row with the
// same text in its narrow column wraps and grows.
TEST_F(ContenuSelecAff, UneLigneDeRegroupementSeMesureSurToutLaLigne) {
  TContenuRegroupes regroupes;
  const QString texte = u"mot "_s.repeated(12).trimmed();
  regroupes.TableType()->Ajouter({u"#"_s + texte, 0, false});
  regroupes.TableType()->Ajouter({texte, 0, false});
  regroupes.TableType()->RecalculerVisibilite();
  std::unique_ptr<TListeSelec> liste(TListeSelec::CreateDansSelec(nullptr, nullptr));
  liste->DefinirColonnes({0, 1}, {40, 400});
  using enum TypeOptionListeSelec;
  ASSERT_TRUE(liste->SetContenu(&regroupes, {cSelecAdapterHauteurLignes, cSansAjusterLargeurAuto}));
  TTalmeoListe* grille = liste->ListeChoix->Grille();
  ASSERT_EQ(grille->RowCount(), 2);
  EXPECT_GT(grille->GetRowHeights(1), 2 * grille->GetRowHeights(0));
}

}  // namespace contenu_selec_aff_tests
