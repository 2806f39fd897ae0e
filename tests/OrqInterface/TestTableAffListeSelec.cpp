/*
 * Checks TTableAff, an owner object that builds its own table from field names, a list of
 * reference fields and an optional selection filter. Rows are added through TableType, and the
 * table turns to the owner to compare columns, decide what can be selected and fill in the display
 * options of summary rows. As in any such table, visibility and ranks must be recomputed before
 * the displayed order is read. The tests also cover what happens when a field name is left empty,
 * and two small value types.
 */
#include "Listes/TableAffListeSelec.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace TestTableAffListeSelecNs {

struct TypeLigneSelec {
  QString Nom;
  uint32_t Id = 0;
  uint32_t Groupe = 0;
  uint32_t Pere = 0;
  bool Deployable = false;
  bool Deploye = false;
  uint32_t Rang = 0;
  bool Visible = false;
  bool Actif = false;
};
ORQ_RECORD(TypeLigneSelec, ORQ_CHAMP(Nom), ORQ_CHAMP(Id), ORQ_CHAMP(Groupe), ORQ_CHAMP(Pere),
           ORQ_CHAMP(Deployable), ORQ_CHAMP(Deploye), ORQ_CHAMP(Rang), ORQ_CHAMP(Visible), ORQ_CHAMP(Actif))

// Column 0 by name, column 1 by id.
class TContenuSelec : public TTableAff<TypeLigneSelec> {
 public:
  using TTableAff::TTableAff;
  // The result is negative, zero or positive, before any direction is applied. Column -1 is what
  // the table asks for when ColonnesTri is empty, so it shares the order by id; another column
  // leaves the rows equal.
  int32_t ComparerColonne(const TypeLigneSelec& A, const TypeLigneSelec& B, int32_t AColonne) override {
    if (AColonne == 0) return A.Nom.compare(B.Nom);
    if (AColonne == 1 || AColonne == -1) return A.Id < B.Id ? -1 : (A.Id > B.Id ? 1 : 0);
    return 0;
  }
  std::vector<uint32_t> Affichage() {
    std::vector<uint32_t> r;
    for (int32_t i = 1; i <= TableType()->NombreLignesAffichees(); ++i) r.push_back(TableType()->NumeroArticleLigne(i));
    return r;
  }
};

// The group is derived from the id: 3 gives 1 and 4 gives 0. Rank and visibility start at 0 and
// false, for the table to fill in.
TypeLigneSelec LigneSelec(const QString& ANom, uint32_t AId, uint32_t APere = 0, bool ADeployable = false,
                          bool ADeploye = false, bool AActif = false) {
  return TypeLigneSelec{ANom, AId, AId % 2, APere, ADeployable, ADeploye, 0, false, AActif};
}

// The row a is marked Deployable and has a child, but no field name was given for that flag, so
// its value is not looked at.
TEST(TableAffListeSelec, SansChampDeployableAucuneLigneDeCumul) {
  TContenuSelec contenu(u"Rang"_s, u"Visible"_s, u"Pere"_s, QString(), u"Deploye"_s, {u"Id"_s}, nullptr);
  auto* table = contenu.TableType();
  const uint32_t a = table->Ajouter(LigneSelec(u"a"_s, 1, 0, true, true));
  table->Ajouter(LigneSelec(u"b"_s, 2, a));
  TypeInfoCumul infos;
  EXPECT_FALSE(table->EstDeployable(a, table->Contenu(a)));
  EXPECT_FALSE(table->Interfaceur()->GetInfosCumul(a, infos));
  EXPECT_TRUE(table->ToutEstDeploye()) << "nothing to expand";
}

// A summary row is one whose Deployable flag is set. Whether it is reported as expandable or
// expanded also depends on its having a child, as the table of cases shows.
TEST(TableAffListeSelec, LigneDeployableEstUnCumulDeNiveauUnSurDeux) {
  TContenuSelec contenu(u"Rang"_s, u"Visible"_s, u"Pere"_s, u"Deployable"_s, u"Deploye"_s, {u"Id"_s}, nullptr);
  auto* table = contenu.TableType();
  const uint32_t avecFils = table->Ajouter(LigneSelec(u"a"_s, 1, 0, true, true));
  table->Ajouter(LigneSelec(u"b"_s, 2, avecFils));
  // Both flags are set but no row names it as parent: it remains a summary row and is reported as
  // neither expanded nor expandable.
  const uint32_t sansFils = table->Ajouter(LigneSelec(u"c"_s, 3, 0, true, true));
  // Collapsed with a child: it can be expanded, but is not.
  const uint32_t replie = table->Ajouter(LigneSelec(u"d"_s, 4, 0, true, false));
  table->Ajouter(LigneSelec(u"e"_s, 5, replie));
  const uint32_t simple = table->Ajouter(LigneSelec(u"f"_s, 6));
  IPtr<IInterfaceurListe> interfaceur = table->Interfaceur();
  const struct {
    uint32_t Numero;
    bool Cumul;
    bool Deploye;
    bool Deployable;
  } cas[] = {{avecFils, true, true, true}, {sansFils, true, false, false}, {replie, true, false, true},
             {simple, false, false, false}};
  for (const auto& c : cas) {
    TypeInfoCumul infos;
    ASSERT_EQ(interfaceur->GetInfosCumul(c.Numero, infos), c.Cumul) << c.Numero;
    // The call returned false, so infos says nothing about this row.
    if (!c.Cumul) continue;
    EXPECT_EQ(infos.FLevel, 1);
    EXPECT_EQ(infos.FLevelMax, 2);
    EXPECT_EQ(infos.FEstDeploye, c.Deploye) << c.Numero;
    EXPECT_EQ(infos.OptionsCumul.Contient(TypeOptionCumul::ocDeployable), c.Deployable) << c.Numero;
    EXPECT_FALSE(infos.OptionsCumul.Contient(TypeOptionCumul::ocSelectionnable)) << "no filter";
  }
  TypeInfoCumul infos;
  EXPECT_FALSE(interfaceur->GetInfosCumul(4242, infos));
}

TEST(TableAffListeSelec, SelectionnableParLeFiltreOuLesOptions) {
  class TContenuOptions : public TContenuSelec {
   public:
    using TContenuSelec::TContenuSelec;
    void DefinirOptionsCumul(uint32_t ANumero, const TypeLigneSelec& A, TypeOptionsAffichageCumul& AOptions) override {
      // The inherited options are set first, so that the line below adds to them and has the last
      // word.
      TContenuSelec::DefinirOptionsCumul(ANumero, A, AOptions);
      if (A.Nom == u"force"_s) AOptions.FEstSelectionnable = true;
    }
  };
  // The filter accepts active rows. The row named force is inactive and can be selected only
  // through the override above.
  TContenuOptions contenu(u"Rang"_s, u"Visible"_s, u"Pere"_s, u"Deployable"_s, u"Deploye"_s, {u"Id"_s},
                          [](const TypeLigneSelec& l) { return l.Actif; });
  auto* table = contenu.TableType();
  const uint32_t actif = table->Ajouter(LigneSelec(u"a"_s, 1, 0, true, true, true));
  const uint32_t inactif = table->Ajouter(LigneSelec(u"b"_s, 2, 0, true, true, false));
  const uint32_t force = table->Ajouter(LigneSelec(u"force"_s, 3, 0, true, true, false));
  for (auto [numero, attendu] : {std::pair{actif, true}, {inactif, false}, {force, true}}) {
    TypeInfoCumul infos;
    ASSERT_TRUE(table->GetInfosCumul(numero, infos));
    EXPECT_EQ(infos.OptionsCumul.Contient(TypeOptionCumul::ocSelectionnable), attendu) << numero;
  }
  TContenuSelec sansFiltre(u"Rang"_s, u"Visible"_s, u"Pere"_s, u"Deployable"_s, u"Deploye"_s, {u"Id"_s}, nullptr);
  // The row is active, yet without a filter nothing is selectable. The record is simply passed in
  // and need not belong to this owner's table.
  EXPECT_FALSE(sansFiltre.EstSelectionnable(table->Contenu(actif)));
}

// GetRef and SetRef deal in a single number, so they work when exactly one reference field is
// given. With two, reading gives 0 and writing does nothing.
TEST(TableAffListeSelec, ReferenceSeulementAvecUnSeulChamp) {
  TContenuSelec un(u"Rang"_s, u"Visible"_s, u"Pere"_s, u"Deployable"_s, u"Deploye"_s, {u"Id"_s}, nullptr);
  TContenuSelec deux(u"Rang"_s, u"Visible"_s, u"Pere"_s, u"Deployable"_s, u"Deploye"_s, {u"Id"_s, u"Groupe"_s},
                     nullptr);
  TypeLigneSelec ligne = LigneSelec(u"a"_s, 7);
  EXPECT_EQ(un.GetRef(ligne), 7u);
  EXPECT_EQ(deux.GetRef(ligne), 0u);
  deux.SetRef(ligne, 9);
  EXPECT_EQ(ligne.Id, 7u) << "nothing bound, nothing written";
  un.SetRef(ligne, 9);
  EXPECT_EQ(ligne.Id, 9u);
  // Rows of the same reference.
  auto* table = deux.TableType();
  const uint32_t a = table->Ajouter(LigneSelec(u"a"_s, 3));
  table->Ajouter(LigneSelec(u"b"_s, 4));
  const uint32_t c = table->Ajouter(LigneSelec(u"c"_s, 3));
  // Comparing rows by reference still works with two fields: a and c both have id 3 and group 1,
  // while b has 4 and 0. The row asked about is part of the result.
  EXPECT_EQ(deux.NumerosMemeReference(table->Contenu(a)), (std::vector<uint32_t>{a, c}));
}

TEST(TableAffListeSelec, OrdreParLesColonnesDuProprietaire) {
  // No parent, expansion or reference fields: a flat list in which the comparisons alone decide
  // the order.
  TContenuSelec contenu(u"Rang"_s, u"Visible"_s, QString(), QString(), QString(), {}, nullptr);
  auto* table = contenu.TableType();
  const uint32_t n1 = table->Ajouter(LigneSelec(u"b"_s, 1));
  const uint32_t n2 = table->Ajouter(LigneSelec(u"a"_s, 3));
  const uint32_t n3 = table->Ajouter(LigneSelec(u"a"_s, 2));
  table->RecalculerVisibilite();
  table->RecalculerTri();
  // The ids are 1, 3, 2 for n1 to n3, so ascending id gives n1, n3, n2.
  EXPECT_EQ(contenu.Affichage(), (std::vector<uint32_t>{n1, n3, n2})) << "no columns: column -1";
  // A plain assignment that does not sort; the order changes at the call to RecalculerTri below.
  contenu.ColonnesTri = {0, 1};
  table->Interfaceur()->SetSensTris({1, -1});
  table->RecalculerTri();
  // Names ascending put the two rows named a first; id descending then places n2 with 3 before n3
  // with 2.
  EXPECT_EQ(contenu.Affichage(), (std::vector<uint32_t>{n2, n3, n1}));
  EXPECT_EQ(contenu.IndexTri()->GetNumeros(), (std::vector<uint32_t>{n2, n3, n1}));
  int32_t resultat = 5;
  // The names differ, yet the table reports no result and resets the output from 5 to 0: the order
  // lies with the owner's ComparerColonne, not with this method.
  EXPECT_FALSE(table->ComparerColonne(table->Contenu(n1), table->Contenu(n2), 0, resultat));
  EXPECT_EQ(resultat, 0);
  table->Vider();
  EXPECT_TRUE(table->Videe());
}

TEST(TableAffListeSelec, ToutDeployerParLeProprietaire) {
  TContenuSelec contenu(u"Rang"_s, u"Visible"_s, u"Pere"_s, u"Deployable"_s, u"Deploye"_s, {u"Id"_s}, nullptr);
  auto* table = contenu.TableType();
  const uint32_t a = table->Ajouter(LigneSelec(u"a"_s, 1, 0, true, false));
  const uint32_t b = table->Ajouter(LigneSelec(u"b"_s, 2, a));
  // Makes a visible and keeps b hidden, since its parent is collapsed.
  table->RecalculerVisibilite();
  EXPECT_EQ(table->LigneArticle(b), 0);
  EXPECT_FALSE(contenu.ToutEstDeploye());
  TypeEtatDeploiement etat = 0;
  std::vector<uint32_t> lignes;
  EXPECT_TRUE(table->Interfaceur()->ToutDeployer(true, etat, lignes));
  EXPECT_TRUE(contenu.ToutEstDeploye());
  // Expanding through the interface also recomputes the visibility, so b is displayed without a
  // further call.
  EXPECT_NE(table->LigneArticle(b), 0);
  // Parent 0 stands for the top of the tree, and false asks for all levels: the root a, then its
  // child b.
  EXPECT_EQ(contenu.GetListeFils(0, false), (std::vector<uint32_t>{a, b}));
  EXPECT_TRUE(contenu.GetDeploiement(table->Contenu(a)));
  EXPECT_EQ(contenu.GetNumeroPere(table->Contenu(b)), a);
}

// The two unequal cases change one coordinate each, so a comparison that ignored either one would
// fail.
TEST(TypesListeSelec, CoordonneesEgalesSeulementSiLesDeuxChampsLeSont) {
  const auto c = TypeCoordListeSelec::Create(2, 5);
  EXPECT_EQ(c, TypeCoordListeSelec::Create(2, 5));
  EXPECT_NE(c, TypeCoordListeSelec::Create(2, 6));
  EXPECT_NE(c, TypeCoordListeSelec::Create(3, 5));
  TypeOptionsAffichageCumul options;
  // The last two arguments become the level and the maximum level; 2 and 3 differ so that swapping
  // them would show.
  options.InitCumulLigne(true, true, 2, 3);
  EXPECT_EQ(options.FGenreCumul, TypeDessinCumul::dcLigneCustom);
  EXPECT_TRUE(options.FAvecCouleurs);
  EXPECT_EQ(options.FCustomColIndex, -1);
  EXPECT_TRUE(options.FPropagerCoche && options.FEstCheckCumul && options.FEstUnCumul && options.FEstDeploye);
  EXPECT_EQ(options.FNiveau, 2);
  EXPECT_EQ(options.FNiveauMax, 3);
}

}  // namespace TestTableAffListeSelecNs
