#pragma once
// A grid of 5 columns and 10 data rows under one title row, with an owner that records what the grid tells it
// and refuses the rows it is told to, and a display table of named, valued rows for the selection by article.

#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/TableAffListe.h"
#include "OutilsDessin.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace GrilleSelectionEssaiNs {

using namespace Qt::StringLiterals;

class TProprietaireSelection : public TProprietaireTalmeoListe {
 public:
  bool SurRequeteSelection(const TListCoord& ACell) override { return !LignesRefusees.count(ACell.Y); }
  void DoSelection() override { ++Selections; }
  void SurRequeteSelectionBloc() override { ++Blocs; }
  void SelectionEnCours() override { ++Extensions; }
  TypeCellSelectKind GenreSelectionCellule(const TListCoord& ACell) override {
    return Genre ? Genre(ACell) : TypeCellSelectKind::ctkCell;
  }
  void DoKeyDown(int& AKey, Qt::KeyboardModifiers) override {
    Touches.push_back(AKey);
    if (AKey == ToucheAnnulee) AKey = 0;
  }
  std::optional<int32_t> SurParseur(const QString& ATexte) override {
    if (!Parseur) return std::nullopt;
    return Parseur(ATexte);
  }
  bool EnStatistiques() override { return Statistiques; }
  int32_t NombreNiveaux() override { return Niveaux; }
  bool RechercheAffichee() override { return Recherche; }
  void SurDeploiementLignes(bool ADeployer) override { Deploiements.push_back(ADeployer); }
  int32_t ColonneTri(int32_t ANiveau) override { return ANiveau == 1 ? ColonneTriee : -1; }
  int32_t SensTri(int32_t) override { return Sens; }

  std::set<int32_t> LignesRefusees;
  std::function<TypeCellSelectKind(const TListCoord&)> Genre;
  std::function<int32_t(const QString&)> Parseur;
  std::vector<int> Touches;
  int ToucheAnnulee = -1;
  int32_t Selections = 0, Blocs = 0, Extensions = 0, ColonneTriee = -1, Sens = 1, Niveaux = 0;
  bool Statistiques = false, Recherche = false;
  std::vector<bool> Deploiements;
};

// Cells "C<col>.<article>" unless the test describes them.
class TColonneSelection : public TAbstractInfoColonneBase {
 public:
  bool GetInfosCell(uint32_t AArticle, TListOrqDrawState& AEtats, TypeInfosCell& AInfos) override {
    if (Decrire) return Decrire(AArticle, AEtats, AInfos);
    AInfos.CreateStd(QStringLiteral("%1.%2").arg(Nom).arg(AArticle), TAlignment::taLeftJustify, QString());
    return true;
  }
  std::function<bool(uint32_t, TListOrqDrawState&, TypeInfosCell&)> Decrire;
};

// Without a display table the article of a data row is its number.
class TGrilleSelection : public TTalmeoListe {
 public:
  using TTalmeoListe::TTalmeoListe;
  bool ArticleDeLigne(int32_t ARow, uint32_t& AArticle) const override {
    if (Interfaceur()) return TTalmeoListe::ArticleDeLigne(ARow, AArticle);
    AArticle = ARow >= FixedRows() && ARow < RowCount() ? static_cast<uint32_t>(ARow - FixedRows() + 1) : 0;
    return AArticle != 0;
  }
};

// AProprietaire: the owner's class, a TProprietaireSelection that may record more.
template <class TProprietaire>
class FixtureGrilleSelectionDe : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    Grille = std::make_unique<TGrilleSelection>(&Proprietaire);
    Grille->SetDefaultRowHeight(20);
    Grille->SetDefaultColWidth(60);
    Grille->SetColCount(5);
    Grille->SetRowCount(11);
    for (int32_t i = 0; i < 5; ++i) {
      auto colonne = CreerUnique<TColonneSelection>();
      colonne->Nom = QStringLiteral("C%1").arg(i);
      Grille->FColonnesAffichees.push_back(colonne.get());
      Colonnes.push_back(std::move(colonne));
    }
    Grille->resize(320, 300);
  }
  void TearDown() override {
    Grille.reset();
    FixtureDessin::TearDown();
  }
  void ModeCellules() {
    TListOptions options = Grille->Options();
    options.Inclure(TListOption::goCellSelect);
    Grille->SetOptions(options);
  }
  // Spans columns 2 to 4 of every data row.
  void FusionnerColonnes2a4() {
    Colonnes[2]->Decrire = [](uint32_t, TListOrqDrawState&, TypeInfosCell& AInfos) {
      AInfos.CreateStd(QStringLiteral("large"), TAlignment::taLeftJustify, {});
      AInfos.ColSpan = 3;
      return true;
    };
  }
  std::vector<int32_t> Lignes() const { return Grille->FLignesSelectionnees; }
  std::vector<TListCoord> Cellules() const { return Grille->FCellulesSelectionnees.Cellules(); }

  TProprietaire Proprietaire;
  std::unique_ptr<TGrilleSelection> Grille;
  std::vector<std::unique_ptr<TColonneSelection>> Colonnes;
};
using FixtureGrilleSelection = FixtureGrilleSelectionDe<TProprietaireSelection>;

struct TypeLigneSelection {
  QString Nom;
  int32_t Valeur = 0;
  uint32_t Pere = 0;
  bool EstCumul = false;
  bool Deployable = false;
  bool Deploye = false;
  uint32_t Rang = 0;
  bool Visible = false;
  uint32_t Ref = 0;
};
ORQ_RECORD(TypeLigneSelection, ORQ_CHAMP(Nom), ORQ_CHAMP(Valeur), ORQ_CHAMP(Pere), ORQ_CHAMP(EstCumul),
           ORQ_CHAMP(Deployable), ORQ_CHAMP(Deploye), ORQ_CHAMP(Rang), ORQ_CHAMP(Visible), ORQ_CHAMP(Ref))

// Column 0 sorts by name, column 1 by value; grouping rows are expandable and selectable level 1 of 2. With
// AParReference the selection is kept by the table, by each row's value.
class TTableSelection : public TXiTableAffListe<TypeLigneSelection> {
 public:
  explicit TTableSelection(bool AParReference = false) {
    DefinirChampsStructure(u"Pere"_s, u"EstCumul"_s, u"Deployable"_s, u"Deploye"_s, u"Rang"_s, u"Visible"_s);
    if (AParReference) FChampsRef.push_back(InfosChamps()->GetInfoChamp(u"Ref"_s));
  }
  bool ComparerColonneType(const TypeLigneSelection& A, const TypeLigneSelection& B, int32_t ACol,
                           int32_t& AResultat) override {
    switch (ACol) {
      case 0: AResultat = A.Nom.compare(B.Nom); return true;
      case 1: AResultat = A.Valeur < B.Valeur ? -1 : (A.Valeur > B.Valeur ? 1 : 0); return true;
      default: return false;
    }
  }
  void RemplirInfosCumulType(TypeInfoCumul& AInfos, uint32_t, const TypeLigneSelection& A) override {
    AInfos.CreateLevel(A.Deploye, 1, 2, TypeDessinCumul::dcLigne);
    AInfos.OptionsCumul.Inclure(TypeOptionCumul::ocSelectionnable);
  }
  uint32_t Ajout(const QString& ANom, int32_t AValeur, uint32_t APere = 0, bool ACumul = false,
                 bool ADeploye = true) {
    return Ajouter(TypeLigneSelection{ANom, AValeur, APere, ACumul, ACumul, ADeploye, 0, false,
                                      static_cast<uint32_t>(AValeur)});
  }
  std::vector<uint32_t> Affichage() {
    std::vector<uint32_t> r;
    for (int32_t i = 1; i <= NombreLignesAffichees(); ++i) r.push_back(NumeroArticleLigne(i));
    return r;
  }
};

// Every row's level is its depth; rows with children are grouping rows of a three-level list.
class TTableTroisNiveaux : public TTableSelection {
 public:
  void RemplirInfosCumulType(TypeInfoCumul& AInfos, uint32_t ANumero, const TypeLigneSelection& A) override {
    int32_t niveau = 1;
    for (uint32_t p = A.Pere; p; p = Article(p).Pere) ++niveau;
    AInfos.CreateLevel(A.Deploye, niveau, 3, TypeDessinCumul::dcLigne);
    AInfos.OptionsCumul.Inclure(TypeOptionCumul::ocSelectionnable);
    AInfos.NumeroArticle = ANumero;
  }
};

// Binds a filled table to the grid, sorted by value, the grid's rows following the table's.
inline IPtr<IInterfaceurListe> LierTableGrille(TTalmeoListe& AGrille, TTableSelection& ATable) {
  ATable.RecalculerVisibilite();
  IPtr<IInterfaceurListe> interfaceur = ATable.Interfaceur();
  interfaceur->SetColonnesTri({1, -1});
  AGrille.SetInterfaceur(interfaceur);
  AGrille.SetRowCount(ATable.NombreLignesAffichees() + 1);
  return interfaceur;
}

}  // namespace GrilleSelectionEssaiNs
