#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Listes/EditionCelluleListe.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/QzSkinListe.h"
#include "GrilleSelectionEssai.h"
#include "OutilsDessin.h"
#include "OutilsSaisieEnPlace.h"
#include "ShellEnregistreur.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace TestTalmeoListeEditionNs {

using GrilleSelectionEssaiNs::TGrilleSelection;
using GrilleSelectionEssaiNs::TProprietaireSelection;
using enum TypeToucheDeValidation;

// An owner that records the editing events and answers as the test says.
class TProprietaireEdition : public TProprietaireSelection {
 public:
  bool SurRequeteCreation(const TListCoord&) override { return AccepteCreation; }
  void SurModification() override { ++Modifications; }
  void SurEditCustomRect(int32_t, int32_t, TRect& ARect) override { ARect.Right -= RetraitRect; }
  bool SurContinuerEdition(const TListCoord& ACellule, TypeToucheDeValidation ACode, TListCoord& ADelta) override {
    return Continuer && Continuer(ACellule, ACode, ADelta);
  }
  void SurTerminerEdition() override { ++FinsEdition; }
  bool SurTerminerCreation() override { return TerminerCreation ? TerminerCreation() : true; }
  void Click() override { ++Clics; }
  void DoMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, const QPoint&) override { ++Appuis; }
  void ClicTitreTri(int32_t ACol, const QPoint&) override { TitresCliques.push_back(ACol); }
  int32_t NombreTris() override { return Tris; }

  bool AccepteCreation = true;
  int32_t RetraitRect = 0, Modifications = 0, FinsEdition = 0, Clics = 0, Appuis = 0, Tris = 0;
  std::vector<int32_t> TitresCliques;
  std::function<bool(const TListCoord&, TypeToucheDeValidation, TListCoord&)> Continuer;
  std::function<bool()> TerminerCreation;
};

struct TEditionVue {
  TListCoord Cellule;
  TRect Rect;
  bool Creation = false;
  TFiltreTouchesCellule Filtre = nullptr;
  int32_t GaucheVisible = 0;
};

// A column edited through the cell editor of the lists; it goes on while the editor validates.
class TColonneEditee : public TAbstractInfoColonneBase {
 public:
  bool GetInfosCell(uint32_t AArticle, TListOrqDrawState& AEtats, TypeInfosCell& AInfos) override {
    if (Decrire) return Decrire(AArticle, AEtats, AInfos);
    AInfos.CreateStd(u"%1.%2"_s.arg(Nom).arg(AArticle), TAlignment::taLeftJustify, QString());
    return true;
  }
  void AppliquerProcedureEdition(int32_t, int32_t, TypeToucheDeValidation& ACode, bool& AContinuer) override {
    ++Procedures;
    if (Echec) throw std::runtime_error("échec de l'édition");
    QString texte = Nom;
    // The editor's loop may free the grid, and this column with it.
    const QPointer<TTalmeoListe> garde(Grille);
    AContinuer = EditerCelluleListe(Grille, 20, true, false, nullptr, ACode, texte);
    if (garde && AContinuer) Textes.push_back(texte);
  }
  TypeActionEdition GetActionEdition(uint32_t, int32_t) override { return Action; }
  bool CompleterInfosCumul(uint32_t, TypeInfoCumul&, TypeInfosCell&) override { return CompleteCumul; }
  bool AppliquerProcedureEditionInfosCell(uint32_t, const TypeInfosCell& AInfos, TypeToucheDeValidation&,
                                          bool&) override {
    if (AInfos.FDrawCell != TypeDrawCell::dwSplittedCell && AInfos.CustomIdEditionSplitted < 0) return false;
    SousCellules.push_back(AInfos.CustomIdEditionSplitted);
    return true;
  }
  TTalmeoListe* Grille = nullptr;
  std::function<bool(uint32_t, TListOrqDrawState&, TypeInfosCell&)> Decrire;
  std::vector<int32_t> SousCellules;
  QStringList Textes;
  int32_t Procedures = 0;
  bool Echec = false;
  TypeActionEdition Action = TypeActionEdition::aeDblClick;
  bool CompleteCumul = true;
};

// Seven columns of 60 px (column 0 fixed, not editable), a title row and ten data rows; the cell editor is
// replaced by a script of final keys, each edit recorded with what the grid showed it.
class TalmeoListeEdition : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    DefinirEditeurTexteCellule([this](const TDemandeEditionTexte& ADemande, TypeToucheDeValidation& ATouche,
                                      QString&) {
      auto* grille = dynamic_cast<TTalmeoListe*>(ADemande.Controle);
      EXPECT_EQ(grille, Hote);
      Vues.push_back({grille->CadreActif() ? grille->CelluleEncadree() : TListCoord{-1, -1}, ADemande.Rect,
                      grille->EditionLigneCreation(), ADemande.FiltreTouches, grille->LeftCol()});
      if (Pendant) Pendant();
      ATouche = Script.empty() ? tvAucune : Script.front();
      if (!Script.empty()) Script.pop_front();
      return ATouche != tvAucune;
    });
    Construire(7, 11);
  }
  void TearDown() override {
    DefinirEditeurTexteCellule(nullptr);
    Grille.reset();
    FixtureDessin::TearDown();
  }
  void Construire(int32_t AColonnes, int32_t ALignes, int32_t ALargeur = 460) {
    Grille = std::make_unique<TGrilleSelection>(&Proprietaire);
    Hote = Grille.get();
    Grille->SetDefaultRowHeight(20);
    Grille->SetDefaultColWidth(60);
    Colonnes.clear();
    for (int32_t i = 0; i < AColonnes; ++i) {
      auto* colonne = ::Creer<TColonneEditee>();
      colonne->Nom = u"C%1"_s.arg(i);
      colonne->SetEditable(i > 0);
      colonne->Grille = Grille.get();
      Grille->AjouterColonne(colonne);
      Colonnes.push_back(colonne);
    }
    Grille->SetFixedCols(1);
    Grille->SetRowCount(ALignes);
    for (int32_t i = 0; i < AColonnes; ++i) Grille->SetColWidths(i, 60);
    Grille->SetOrqOptions(TOrqOptions{TOrqOption::AvecModification, TOrqOption::AvecCreation});
    Grille->resize(ALargeur, 300);
    Grille->show();
    Grille->PreparerMatrice();
  }
  std::vector<TListCoord> CellulesEditees() const {
    std::vector<TListCoord> r;
    for (const TEditionVue& v : Vues) r.push_back(v.Cellule);
    return r;
  }
  QImage Image() {
    Grille->Invalider();
    return Grille->grab().toImage();
  }

  TProprietaireEdition Proprietaire;
  std::unique_ptr<TGrilleSelection> Grille;
  TTalmeoListe* Hote = nullptr;  // the grid the editor is expected over
  std::vector<TColonneEditee*> Colonnes;  // owned by the grid
  std::deque<TypeToucheDeValidation> Script;
  std::vector<TEditionVue> Vues;
  std::function<void()> Pendant;
};

// The cell editor runs over the framed cell of the grid, the rectangle the panel may change; Return moves down
// and ends on the last row; the frame and the loop state are gone afterwards.
TEST_F(TalmeoListeEdition, ReturnDescendEtFinitSurLaDerniereLigne) {
  Proprietaire.RetraitRect = 5;
  Script = {tvRetour, tvRetour, tvRetour};
  Pendant = [this] {
    EXPECT_EQ(Grille->ActionSouris(), TTalmeoListe::asEditionCellule);
    EXPECT_EQ(Grille->CouleurSelection(), CouleurFocus());
  };
  EXPECT_TRUE(Grille->EditerCellule({1, 8}));
  EXPECT_EQ(CellulesEditees(), (std::vector<TListCoord>{{1, 8}, {1, 9}, {1, 10}}));
  TRect attendu = Grille->CellRect(1, 10);
  attendu.Right -= 5;
  EXPECT_EQ(Vues.back().Rect, attendu);
  EXPECT_FALSE(Vues.back().Creation);
  EXPECT_EQ(Vues.back().Filtre, nullptr);
  EXPECT_EQ(Proprietaire.Modifications, 1);
  EXPECT_EQ(Proprietaire.FinsEdition, 1);
  EXPECT_FALSE(Grille->CadreActif());
  EXPECT_EQ(Grille->CelluleEncadree(), (TListCoord{-1, -1}));
  EXPECT_EQ(Grille->ActionSouris(), 0);
  // Row selection followed the edited rows.
  EXPECT_EQ(Grille->FLignesSelectionnees, std::vector<int32_t>{10});
  EXPECT_EQ(Grille->Current(), (TListCoord{1, 10}));
}

// A scroll during an edit moves the frame, and the editor's rectangle with it, onto the cell where it now lies.
TEST_F(TalmeoListeEdition, LeCadreSuitLeDefilement) {
  Grille->resize(460, 120);
  Script = {tvAucune};
  TRect avant, apres;
  Pendant = [&] {
    avant = Grille->RectEdition();
    Grille->SetTopRow(Grille->TopRow() + 2);
    apres = Grille->RectEdition();
  };
  Grille->EditerCellule({2, 4});
  ASSERT_FALSE(RectVide(avant));
  EXPECT_LT(apres.Top, avant.Top);
  EXPECT_EQ(apres, Grille->CellRect(2, 4));
}

struct CasDeplacement {
  const char* Nom;
  TListCoord Depart;
  std::vector<TypeToucheDeValidation> Touches;
  std::vector<TListCoord> Attendues;
};

// The moves between the cells: hidden rows skipped, columns that do not edit skipped, a merged cell stepped
// over, ends at the first editable column and past the last column.
TEST_F(TalmeoListeEdition, DeplacementsEntreLesCellules) {
  Grille->SetRowHeights(5, 0);
  Grille->SetRowHeights(6, 0);
  Colonnes[2]->SetEditable(false);
  Colonnes[4]->Decrire = [](uint32_t, TListOrqDrawState&, TypeInfosCell& AInfos) {
    AInfos.CreateStd(u"large"_s, TAlignment::taLeftJustify, {});
    AInfos.ColSpan = 2;  // columns 4 and 5
    return true;
  };
  const CasDeplacement cas[] = {
      {"bas sur lignes masquées", {1, 4}, {tvFlecheBas, tvFlecheHaut, tvAucune}, {{1, 4}, {1, 7}, {1, 4}}},
      {"tabulation saute la colonne 2", {1, 3}, {tvTabulationAvant, tvAucune}, {{1, 3}, {3, 3}}},
      {"retour arrière saute la colonne 2", {3, 3}, {tvTabulationArriere, tvRetour, tvAucune},
       {{3, 3}, {1, 3}, {1, 4}}},
      {"retour arrière sur la première colonne", {1, 3}, {tvTabulationArriere}, {{1, 3}}},
      {"tabulation après la fusion", {5, 3}, {tvTabulationAvant, tvAucune}, {{4, 3}, {6, 3}}},
      {"tabulation sur la dernière colonne", {6, 3}, {tvTabulationAvant}, {{6, 3}}},
      {"flèche haut sur la première ligne", {1, 1}, {tvFlecheHaut}, {{1, 1}}},
  };
  for (const CasDeplacement& c : cas) {
    Vues.clear();
    Script.assign(c.Touches.begin(), c.Touches.end());
    // The last key either ends the loop or does not validate: no edit ended with Return.
    EXPECT_FALSE(Grille->EditerCellule(c.Depart)) << c.Nom;
    EXPECT_EQ(CellulesEditees(), c.Attendues) << c.Nom;
    EXPECT_TRUE(Script.empty()) << c.Nom;
  }
}

// The owner's continuation replaces the default one; a cell the owner refuses to modify is not edited.
TEST_F(TalmeoListeEdition, ContinuationDuProprietaireEtCelluleRefusee) {
  Proprietaire.Continuer = [](const TListCoord&, TypeToucheDeValidation, TListCoord& ADelta) {
    ADelta = {2, 1};
    return true;
  };
  Script = {tvFin, tvAucune};
  EXPECT_FALSE(Grille->EditerCellule({1, 2}));
  EXPECT_EQ(CellulesEditees(), (std::vector<TListCoord>{{1, 2}, {3, 3}}));

  TOrqOptions options = Grille->OrqOptions();
  options.Exclure(TOrqOption::AvecModification);
  Grille->SetOrqOptions(options);
  Vues.clear();
  EXPECT_FALSE(Grille->EditerCellule({1, 2}));
  EXPECT_TRUE(Vues.empty());
  EXPECT_EQ(Proprietaire.FinsEdition, 1);
}

// The loop scrolls to the edited cell, and puts the horizontal scroll back when it ends.
TEST_F(TalmeoListeEdition, LeDefilementHorizontalRevientApresLEdition) {
  Construire(7, 11, 200);
  TListOptions options = Grille->Options();
  options.Inclure(TListOption::goColSizing);
  Grille->SetOptions(options);
  const int32_t gauche = Grille->LeftCol();
  Script = {tvTabulationArriere, tvAucune};
  Grille->EditerCellule({5, 2});
  ASSERT_EQ(Vues.size(), 2u);
  EXPECT_GT(Vues.front().GaucheVisible, gauche);
  EXPECT_EQ(Grille->LeftCol(), gauche);
}

// An edit procedure that raises still ends the frame; the loop is left with the exception and the grid is no
// longer editing. The grid's menu, away during each edit, is back.
TEST_F(TalmeoListeEdition, UneProcedureQuiEchoueTermineLeCadre) {
  TQzPopupMenu menu;
  Grille->SetPopupMenu(&menu);
  Pendant = [this] { EXPECT_EQ(Grille->PopupMenu(), nullptr); };
  Colonnes[3]->Echec = true;
  Script = {tvTabulationAvant};
  EXPECT_THROW(Grille->EditerCellule({2, 2}), std::runtime_error);
  EXPECT_FALSE(Grille->CadreActif());
  EXPECT_EQ(Grille->ActionSouris(), 0);
  EXPECT_EQ(Grille->PopupMenu(), &menu);
  EXPECT_EQ(Vues.size(), 1u);
  Script = {tvAucune};
  Colonnes[3]->Echec = false;
  Vues.clear();
  Grille->EditerCellule({2, 2});
  EXPECT_EQ(Vues.size(), 1u);
}

// A creation refused still clicks; a creation row without input order only selects the creation row.
TEST_F(TalmeoListeEdition, LigneDeCreationRefuseeOuSansOrdreDeSaisie) {
  Proprietaire.AccepteCreation = false;
  Grille->EditerLigneCreation(2);
  EXPECT_EQ(Proprietaire.Clics, 1);
  EXPECT_TRUE(Vues.empty());

  TTalmeoListe sansColonnes(&Proprietaire);
  sansColonnes.SetColCount(4);
  sansColonnes.SetFixedRows(2);
  sansColonnes.SetRowCount(6);
  sansColonnes.SetOrqOptions(TOrqOptions{TOrqOption::AvecCreation});
  sansColonnes.FLignesSelectionnees = {2};
  Proprietaire.AccepteCreation = true;
  sansColonnes.EditerLigneCreation(2);
  EXPECT_EQ(Proprietaire.Clics, 2);
  EXPECT_TRUE(sansColonnes.FLignesSelectionnees.empty());
  EXPECT_EQ(sansColonnes.Current(), (TListCoord{2, 1}));
  EXPECT_EQ(sansColonnes.ActionSouris(), TTalmeoListe::asEditionCreation);
  EXPECT_TRUE(Vues.empty());
  // Escape on that creation row gives the panel its selection displays back.
  const int32_t selections = Proprietaire.Selections;
  QTest::keyClick(&sansColonnes, Qt::Key_Escape);
  EXPECT_EQ(Proprietaire.Selections, selections + 1);
  sansColonnes.SetOrqOptions(TOrqOptions{});
  QTest::keyClick(&sansColonnes, Qt::Key_Escape);
  EXPECT_EQ(Proprietaire.Selections, selections + 1) << "a list that edits nothing has no creation row";
}

// The creation row is entered in the input order, column after column, with the creation filter; with
// SurTerminerCreation unassigned Return on the last cell starts another row; a key that does not go on ends it.
TEST_F(TalmeoListeEdition, LaLigneDeCreationRecommenceTantQueLeProprietaireLeVeut) {
  Colonnes[2]->SetEditable(false);
  Grille->SetOrdreSaisieColonne(4, 2);  // input order: columns 1, 4, 3, 4, 5, 6, 7 (numbers)
  Script = {tvRetour, tvRetour, tvRetour, tvRetour, tvRetour, tvRetour, tvRetour, tvRetour, tvAucune};
  Pendant = [this] {
    EXPECT_EQ(Grille->ActionSouris(), TTalmeoListe::asEditionCreation);
    EXPECT_EQ(Grille->RectEdition(), Grille->CellRect(Grille->CelluleEncadree().X, 0));
  };
  Grille->EditerLigneCreation(1);
  // Numbers 1 (C0) and 3 (C2) do not edit; number 4 is C3 at grid column 3.
  const std::vector<TListCoord> ligne{{3, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}};
  std::vector<TListCoord> attendues = ligne;
  attendues.insert(attendues.end(), ligne.begin(), ligne.end() - 1);
  EXPECT_EQ(CellulesEditees(), attendues);
  for (const TEditionVue& v : Vues) {
    EXPECT_TRUE(v.Creation);
    EXPECT_EQ(v.Filtre, &FiltreToucheLigneCreation);
  }
  EXPECT_EQ(Proprietaire.FinsEdition, 1);
  EXPECT_EQ(Grille->ActionSouris(), 0);
  EXPECT_FALSE(Grille->EditionLigneCreation());
  EXPECT_EQ(Grille->Current(), (TListCoord{1, 0}));

  // The owner wants one row only.
  Vues.clear();
  Proprietaire.TerminerCreation = [] { return false; };
  Script.assign(10, tvRetour);
  Grille->EditerLigneCreation(1);
  EXPECT_EQ(Vues.size(), ligne.size());
}

// An owner's event or an editor that frees the grid ends the loop without touching it.
TEST_F(TalmeoListeEdition, UnProprietaireQuiLibereLaGrilleTermineLaBoucle) {
  Proprietaire.Continuer = [this](const TListCoord&, TypeToucheDeValidation, TListCoord&) {
    Grille.reset();
    return true;
  };
  Script = {tvRetour, tvRetour};
  EXPECT_FALSE(Grille->EditerCellule({1, 2}));
  EXPECT_EQ(Grille, nullptr);
  EXPECT_EQ(Vues.size(), 1u);

  Construire(7, 11);
  Vues.clear();
  Proprietaire.Continuer = nullptr;
  Pendant = [this] { Grille.reset(); };
  Grille->EditerLigneCreation(1);
  EXPECT_EQ(Grille, nullptr);
  EXPECT_EQ(Vues.size(), 1u);

  Construire(7, 11);
  Pendant = nullptr;
  Proprietaire.TerminerCreation = [this] {
    Grille.reset();
    return true;
  };
  Script.assign(6, tvRetour);
  Grille->EditerLigneCreation(1);
  EXPECT_EQ(Grille, nullptr);
}

// The list panel relays the editing events (the continuation with the grid as sender); an event that frees the
// panel, and its grid with it, ends the loop.
TEST_F(TalmeoListeEdition, LePanneauRelaieLesEvenementsEtPeutDisparaitre) {
  auto* liste = new TQzSkinListe;
  Hote = liste->Grille();
  for (int32_t i = 0; i < 3; ++i) {
    auto* colonne = ::Creer<TColonneEditee>();
    colonne->Nom = u"P%1"_s.arg(i);
    colonne->SetEditable(i > 0);
    colonne->Grille = liste->Grille();
    liste->Grille()->AjouterColonne(colonne);
  }
  liste->SetFixedCols(1);
  liste->SetRowCount(6);
  liste->SetOrqOptions(TOrqOptions{TOrqOption::AvecModification});
  liste->resize(400, 300);
  liste->show();
  QApplication::processEvents();
  QStringList journal;
  liste->OnEditCustomRect = [&](QObject* ASender, int32_t ACol, int32_t ARow, TRect&) {
    EXPECT_EQ(ASender, liste);
    journal << u"rect %1,%2"_s.arg(ACol).arg(ARow);
  };
  liste->SurContinuerEditionEvt = [&](QObject* ASender, const TListCoord&, TypeToucheDeValidation ACode,
                                      TListCoord& ADelta) {
    EXPECT_EQ(ASender, liste->Grille());
    journal << u"suite"_s;
    ADelta = ACode == tvRetour ? TListCoord{1, 0} : TListCoord{0, 0};
  };
  liste->SurTerminerEditionEvt = [&](QObject*) { journal << u"fin"_s; };
  Script = {tvRetour, tvAucune};
  EXPECT_FALSE(liste->Grille()->EditerCellule({1, 2}));
  EXPECT_EQ(journal, (QStringList{u"rect 1,2"_s, u"suite"_s, u"rect 2,2"_s, u"fin"_s}));

  liste->SurContinuerEditionEvt = [&](QObject*, const TListCoord&, TypeToucheDeValidation, TListCoord& ADelta) {
    delete liste;
    ADelta = {1, 0};
  };
  QPointer<TQzSkinListe> garde(liste);
  Script = {tvRetour, tvRetour};
  EXPECT_FALSE(liste->Grille()->EditerCellule({1, 2}));
  EXPECT_TRUE(garde.isNull());
  EXPECT_EQ(Script.size(), 1u);
}

// A split cell: mode 1 runs the sub-cells under the point, a nested one before the cell that holds it, and
// collects their identifiers; mode 2 runs those listed; none listed falls back to the column's procedure. The
// edit rectangle is the last sub-cell's.
TEST_F(TalmeoListeEdition, ProceduresDesSousCellules) {
  Colonnes[2]->Decrire = [](uint32_t, TListOrqDrawState&, TypeInfosCell& AInfos) {
    const auto sous = [](int32_t AId) {
      TypeInfosCell c;
      c.CreateStd(QString::number(AId), TAlignment::taLeftJustify, {});
      c.CustomIdEditionSplitted = AId;
      return c;
    };
    TypeInfosCell imbriquee;
    imbriquee.FDrawCell = TypeDrawCell::dwSplittedCell;
    imbriquee.FSens = TypeSens::sHorizontal;
    imbriquee.FSplittedCells = {sous(2), sous(3)};
    imbriquee.CustomIdEditionSplitted = 4;
    AInfos.FDrawCell = TypeDrawCell::dwSplittedCell;
    AInfos.FSens = TypeSens::sHorizontal;
    AInfos.FSplittedCells = {sous(1), imbriquee};
    return true;
  };
  const TListCoord cellule{2, 3};
  Grille->EncadrerCellule(cellule);
  const TRect r = Grille->RectEdition();  // halves: [1 | [2 | 3]]
  ASSERT_EQ(r.Width(), 60);
  TypeToucheDeValidation code = tvRetour;
  bool continuer = false;
  std::vector<int32_t> ids;
  const TRect clic{r.Left + 35, r.Top + 5, r.Left + 36, r.Top + 6};  // in sub-cell 2
  Grille->AppliquerEdition(Colonnes[2], 2, 3, code, continuer, 1, clic, ids);
  EXPECT_EQ(Colonnes[2]->SousCellules, (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(ids, (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(Grille->RectEdition(), r);  // the split cell itself comes last
  EXPECT_EQ(Colonnes[2]->Procedures, 0);

  Colonnes[2]->SousCellules.clear();
  ids = {3};
  Grille->AppliquerEdition(Colonnes[2], 2, 3, code, continuer, 2, clic, ids);
  EXPECT_EQ(Colonnes[2]->SousCellules, std::vector<int32_t>{3});
  EXPECT_EQ(Grille->RectEdition(), (TRect{r.Left + 45, r.Top, r.Right, r.Bottom}));

  Colonnes[2]->SousCellules.clear();
  ids.clear();
  Script = {tvAucune};
  Grille->AppliquerEdition(Colonnes[2], 2, 3, code, continuer, 2, clic, ids);
  EXPECT_TRUE(Colonnes[2]->SousCellules.empty());
  EXPECT_EQ(Colonnes[2]->Procedures, 1);
  Grille->FinEncadrement();
}

struct CasCadre {
  int32_t PPI;
  TListCoord Cellule;
  bool MonteAuDessus;
};

// The frame of the edited cell: 2 scaled pixels thick, not above the first data row, cut at the grid's left.
TEST_F(TalmeoListeEdition, CadreDEdition) {
  for (const CasCadre& c : {CasCadre{96, {2, 1}, false}, CasCadre{96, {2, 3}, true}, CasCadre{192, {2, 3}, true}}) {
    DefinirPPIEcran(c.PPI);
    Construire(7, 11);
    const int32_t epaisseur = c.PPI / 48;
    const TColor contraste = Grille->CouleurContraste();
    Grille->EncadrerCellule(c.Cellule);
    const TRect r = Grille->RectEdition();
    const QImage image = Image();
    const int32_t milieu = (r.Top + r.Bottom) / 2;
    for (int32_t i = 1; i <= epaisseur; ++i) EXPECT_EQ(Pixel(image, r.Left - i, milieu), contraste) << c.PPI;
    EXPECT_NE(Pixel(image, r.Left - epaisseur - 1, milieu), contraste) << c.PPI;
    EXPECT_NE(Pixel(image, r.Left, milieu), contraste) << c.PPI;
    EXPECT_EQ(Pixel(image, (r.Left + r.Right) / 2, r.Top - 1) == contraste, c.MonteAuDessus) << c.Cellule.Y;
    Grille->FinEncadrement();
    EXPECT_NE(Pixel(Image(), r.Left - 1, milieu), contraste);
  }
  DefinirPPIEcran(96);
  Construire(7, 11);
  const TColor contraste = Grille->CouleurContraste();
  Grille->EncadrerRect({0, 3}, TRect{0, 60, 40, 80});
  const QImage image = Image();
  EXPECT_EQ(Pixel(image, 0, 70), contraste);
  EXPECT_EQ(Pixel(image, 1, 70), contraste);
  EXPECT_NE(Pixel(image, 2, 70), contraste);
}

// With the controls' own in-place editor, on a shown form: each edit is a modal loop of its own, typed into
// and ended by Return, and the grid moves down after each one.
class TalmeoListeEditionReelle : public saisie_en_place::FixtureSaisieEnPlace {};

TEST_F(TalmeoListeEditionReelle, LEditeurDeTexteSuitLaGrille) {
  TProprietaireEdition proprietaire;
  auto* grille = new TGrilleSelection(&proprietaire, FFiche.get());
  grille->SetDefaultRowHeight(20);
  grille->SetDefaultColWidth(60);
  auto* colonne = ::Creer<TColonneEditee>();
  colonne->Nom = u"C0"_s;
  colonne->Grille = grille;
  grille->AjouterColonne(::Creer<TColonneEditee>());
  grille->AjouterColonne(colonne);
  colonne->SetEditable(true);
  grille->SetFixedCols(1);
  grille->SetRowCount(5);
  grille->SetOrqOptions(TOrqOptions{TOrqOption::AvecModification});
  grille->setGeometry(0, 0, 300, 150);
  grille->show();
  grille->PreparerMatrice();
  QApplication::processEvents();

  std::vector<TRect> rects;
  int32_t touches = 0;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    QLineEdit* editeur = EditeurCourant();
    if (!editeur || TSingletonGestionSaisies::EtatSaisie() != esInit) return;
    if (++touches > 3) {
      ADD_FAILURE() << "trop de saisies";
      TSingletonGestionSaisies::SortirSiEnSaisie(true);
      return;
    }
    rects.push_back(TRect{editeur->x(), editeur->y(), editeur->x() + editeur->width(),
                          editeur->y() + editeur->height()});
    QTest::keyClicks(editeur, QString::number(touches));
    QTest::keyClick(editeur, Qt::Key_Return);
  });
  pilote.start(0);
  const bool resultat = grille->EditerCellule({1, 2});
  pilote.stop();
  EXPECT_TRUE(resultat);
  EXPECT_EQ(colonne->Textes, (QStringList{u"1"_s, u"2"_s, u"3"_s}));
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_LT(rects[0].Top, rects[1].Top);
  EXPECT_EQ(proprietaire.FinsEdition, 1);
  EXPECT_FALSE(grille->CadreActif());
  // The grid answers to its owner up to its end.
  delete grille;
}

// ---- The mouse

QPoint CentreCellule(const TTalmeoListe& AGrille, int32_t ACol, int32_t ARow) {
  const TRect r = AGrille.CellRect(ACol, ARow);
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// A click edits a cell whose column edits on a click, a double click one that edits on a double click; a
// modifier, a column without edit action or a grid without modification only selects; the press is always told.
TEST_F(TalmeoListeEdition, LaSourisEditeSelonLActionDeLaColonne) {
  Colonnes[3]->Action = TypeActionEdition::aeClick;
  Colonnes[4]->Action = TypeActionEdition::aeAucune;
  struct Cas {
    const char* Nom;
    TListCoord Cellule;
    bool Double;
    Qt::KeyboardModifiers Modificateurs;
    bool Edite;
  };
  const Cas cas[] = {
      {"clic, édition au double clic", {2, 3}, false, {}, false},
      {"double clic, édition au double clic", {2, 3}, true, {}, true},
      {"double clic avec Maj", {2, 5}, true, Qt::ShiftModifier, false},
      {"clic, édition au clic", {3, 4}, false, {}, true},
      {"double clic, sans édition", {4, 6}, true, {}, false},
  };
  for (const Cas& c : cas) {
    Vues.clear();
    Script = {tvAucune};
    Proprietaire.Appuis = 0;
    const QPoint p = CentreCellule(*Grille, c.Cellule.X, c.Cellule.Y);
    if (c.Double)
      QTest::mouseDClick(Grille.get(), Qt::LeftButton, c.Modificateurs, p);
    else
      QTest::mouseClick(Grille.get(), Qt::LeftButton, c.Modificateurs, p);
    EXPECT_EQ(CellulesEditees(), c.Edite ? std::vector<TListCoord>{c.Cellule} : std::vector<TListCoord>{})
        << c.Nom;
    EXPECT_TRUE(Grille->LigneSelectionnee(c.Cellule.Y)) << c.Nom;
    EXPECT_GE(Proprietaire.Appuis, 1) << c.Nom;
    EXPECT_FALSE(Grille->CadreActif()) << c.Nom;
  }
  Vues.clear();
  Grille->SetOrqOptions(TOrqOptions{TOrqOption::AvecCreation});
  QTest::mouseClick(Grille.get(), Qt::LeftButton, {}, CentreCellule(*Grille, 3, 7));
  EXPECT_TRUE(Vues.empty());
  EXPECT_TRUE(Grille->LigneSelectionnee(7));
}

// Editable grouping rows: level a (row 1) and its sub-level a1 (row 2) drawn as lines, leaf a11 (row 3).
class TTableNiveauxEditables : public GrilleSelectionEssaiNs::TTableTroisNiveaux {
 public:
  void RemplirInfosCumulType(TypeInfoCumul& AInfos, uint32_t ANumero,
                             const GrilleSelectionEssaiNs::TypeLigneSelection& A) override {
    TTableTroisNiveaux::RemplirInfosCumulType(AInfos, ANumero, A);
    AInfos.OptionsCumul.Inclure(TypeOptionCumul::ocEditable);
  }
};

// A double click on a grouping row edits from the level's text on, never over its arrow: where the column
// completes the level, from the text place of the level the column would show;
// where it does not, from the row's own text offset across the list's band; a leaf row's cell is edited whole.
TEST_F(TalmeoListeEdition, LEditionDUneLigneDeNiveauCommenceASonTexte) {
  TTableNiveauxEditables table;
  const uint32_t a = table.Ajout(u"a"_s, 1, 0, true);
  const uint32_t a1 = table.Ajout(u"a1"_s, 2, a, true);
  table.Ajout(u"a11"_s, 3, a1);
  table.SetAvecArborescence(true);
  const IPtr<IInterfaceurListe> interfaceur = GrilleSelectionEssaiNs::LierTableGrille(*Grille, table);
  Grille->PreparerMatrice();
  Grille->MettreAJourDrawInfo();
  const int32_t marge = Grille->MargeCellule();
  const auto niveau = [&](int32_t ALevel, TypeDessinCumul ADessin) {
    TypeInfoCumul cumul;
    cumul.CreateLevel(true, ALevel, 3, ADessin);
    return cumul;
  };
  struct Cas {
    const char* Nom;
    TListCoord Cellule;
    bool Complete;
    int32_t Gauche, Droite;  // expected edge of the edited rectangle, -1: the cell's own
  };
  const int32_t listeLargeur = Grille->DrawInfo().ListWidth;
  const Cas cas[] = {
      {"niveau complété", {2, 1}, true, Grille->DecalageTexteCumul(niveau(3, TypeDessinCumul::dcCellule)) - marge,
       -1},
      {"sous-niveau complété", {3, 2}, true,
       Grille->DecalageTexteCumul(niveau(4, TypeDessinCumul::dcCellule)) - marge, -1},
      {"niveau non complété", {2, 2}, false, Grille->DecalageTexteCumul(niveau(2, TypeDessinCumul::dcLigne)),
       listeLargeur},
      {"feuille", {2, 3}, true, -1, -1},
  };
  for (const Cas& c : cas) {
    for (TColonneEditee* colonne : Colonnes) colonne->CompleteCumul = c.Complete;
    Vues.clear();
    Script = {tvAucune};
    Grille->Invalider();
    QTest::mouseDClick(Grille.get(), Qt::LeftButton, {}, CentreCellule(*Grille, c.Cellule.X, c.Cellule.Y));
    ASSERT_EQ(CellulesEditees(), std::vector<TListCoord>{c.Cellule}) << c.Nom;
    const TRect cellule = Grille->CellRect(c.Cellule.X, c.Cellule.Y);
    EXPECT_EQ(Vues[0].Rect.Left, c.Gauche < 0 ? cellule.Left : c.Gauche) << c.Nom;
    EXPECT_EQ(Vues[0].Rect.Right, c.Droite < 0 ? cellule.Right : c.Droite) << c.Nom;
    EXPECT_GT(Vues[0].Rect.Width(), 0) << c.Nom;
  }
  Grille->SetInterfaceur(nullptr);
}

// A level row whose table gives its text an indent of its own is edited from that indent, not from the level's
// usual text place.
class TTableNiveauxEnRetrait : public TTableNiveauxEditables {
 public:
  void RemplirInfosCumulType(TypeInfoCumul& AInfos, uint32_t ANumero,
                             const GrilleSelectionEssaiNs::TypeLigneSelection& A) override {
    TTableNiveauxEditables::RemplirInfosCumulType(AInfos, ANumero, A);
    AInfos.CustomLastLevelOrRepetitionIndent = 2;
  }
};

TEST_F(TalmeoListeEdition, UnNiveauEnRetraitSEditeDepuisSonRetrait) {
  TTableNiveauxEnRetrait table;
  const uint32_t a = table.Ajout(u"a"_s, 1, 0, true);
  const uint32_t a1 = table.Ajout(u"a1"_s, 2, a, true);
  table.Ajout(u"a11"_s, 3, a1);
  table.SetAvecArborescence(true);
  const IPtr<IInterfaceurListe> interfaceur = GrilleSelectionEssaiNs::LierTableGrille(*Grille, table);
  Grille->PreparerMatrice();
  Grille->MettreAJourDrawInfo();
  for (TColonneEditee* colonne : Colonnes) colonne->CompleteCumul = false;
  Script = {tvAucune};
  Grille->Invalider();
  const TListCoord cellule{2, 2};
  QTest::mouseDClick(Grille.get(), Qt::LeftButton, {}, CentreCellule(*Grille, cellule.X, cellule.Y));
  ASSERT_EQ(CellulesEditees(), std::vector<TListCoord>{cellule});
  const TRect rect = Grille->CellRect(cellule.X, cellule.Y);
  EXPECT_EQ(Vues[0].Rect.Left, rect.Left + 2 * Grille->TailleBoiteDeploiement());
  EXPECT_EQ(Vues[0].Rect.Right, rect.Right) << "the cell's own right edge, not the band's";
  Grille->SetInterfaceur(nullptr);
}

// While a cell is framed, a click only brings the focus back: no selection, no press told.
TEST_F(TalmeoListeEdition, UnClicPendantLEditionNeFaitQueDonnerLeFocus) {
  Colonnes[2]->Action = TypeActionEdition::aeClick;
  Script = {tvAucune};
  bool clique = false;
  Pendant = [&] {
    if (clique) return;
    clique = true;
    QTest::mouseClick(Grille.get(), Qt::LeftButton, {}, CentreCellule(*Grille, 4, 6));
    EXPECT_FALSE(Grille->LigneSelectionnee(6));
    EXPECT_EQ(Proprietaire.Appuis, 0);
  };
  QTest::mouseClick(Grille.get(), Qt::LeftButton, {}, CentreCellule(*Grille, 2, 2));
  EXPECT_TRUE(clique);
  EXPECT_EQ(CellulesEditees(), (std::vector<TListCoord>{{2, 2}}));
  EXPECT_EQ(Proprietaire.Appuis, 1);
  EXPECT_TRUE(Grille->LigneSelectionnee(2));
}

// A click on the creation row enters it from an editable column; left of the first one it does nothing.
TEST_F(TalmeoListeEdition, UnClicSurLaLigneDeCreationLaSaisit) {
  Grille->SetOrdreSaisieColonne(4, 2);
  Script = {tvAucune};
  QTest::mouseClick(Grille.get(), Qt::LeftButton, {}, CentreCellule(*Grille, 0, 0));
  EXPECT_TRUE(Vues.empty());
  QTest::mouseClick(Grille.get(), Qt::LeftButton, {}, CentreCellule(*Grille, 2, 0));
  ASSERT_FALSE(Vues.empty());
  EXPECT_TRUE(Vues.front().Creation);
  EXPECT_EQ(Vues.front().Cellule.Y, 0);
  EXPECT_FALSE(Grille->EditionLigneCreation());
}

// A right click selects the row under it, as a new grid does, unless the grid is told not to; it is always told.
TEST_F(TalmeoListeEdition, LeClicDroitSelectionneSaufSurDemande) {
  const QPoint p = CentreCellule(*Grille, 2, 5);
  QTest::mouseClick(Grille.get(), Qt::RightButton, {}, p);
  EXPECT_EQ(Grille->TableauLignesSelectionnees(), (std::vector<int32_t>{5}));
  EXPECT_EQ(Proprietaire.Appuis, 1);
  Grille->SetSelectionAuClic(false);
  QTest::mouseClick(Grille.get(), Qt::RightButton, {}, CentreCellule(*Grille, 2, 6));
  EXPECT_EQ(Grille->TableauLignesSelectionnees(), (std::vector<int32_t>{5}));
  EXPECT_EQ(Proprietaire.Appuis, 2);
  EXPECT_TRUE(Vues.empty());
}

// With a multiple selection kept for a drag, a plain click released on one of its rows leaves it alone; a
// release with Ctrl keeps the selection.
TEST_F(TalmeoListeEdition, UnClicRelacheRetrecitLaSelectionGardeePourLeGlisser) {
  Grille->SetOrqOptions(TOrqOptions{TOrqOption::AvecMultiSelec, TOrqOption::AvecDragMulti});
  const QPoint p = CentreCellule(*Grille, 2, 3);
  Grille->SetLignesSelectionnees({2, 3, 4});
  QTest::mousePress(Grille.get(), Qt::LeftButton, {}, p);
  EXPECT_EQ(Grille->TableauLignesSelectionnees(), (std::vector<int32_t>{2, 3, 4}));
  QTest::mouseRelease(Grille.get(), Qt::LeftButton, Qt::ControlModifier, p);
  EXPECT_EQ(Grille->TableauLignesSelectionnees(), (std::vector<int32_t>{2, 3, 4}));
  QTest::mouseClick(Grille.get(), Qt::LeftButton, {}, p);
  EXPECT_EQ(Grille->TableauLignesSelectionnees(), (std::vector<int32_t>{3}));
}

// Mail and link cells open through the desktop's link opener, which takes web and mail links only; a link
// cell with its own procedure runs it; an empty text does nothing.
TEST_F(TalmeoListeEdition, LesCellulesLienOuvrentSeulementDesLiensWeb) {
  TShellEnregistreur shell;
  TExecuteurShell* precedent = DefinirExecuteurShell(&shell);
  int32_t procedures = 0;
  Colonnes[2]->Decrire = [&](uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) {
    static const std::pair<TypeDrawCell, QString> liens[] = {
        {TypeDrawCell::dwMail, u"a@b.fr"_s},          {TypeDrawCell::dwLink, u"https://exemple.fr/x"_s},
        {TypeDrawCell::dwLink, u"file:///etc/passwd"_s}, {TypeDrawCell::dwLink, u"javascript:x"_s},
        {TypeDrawCell::dwLink, u"\\\\hote\\partage"_s},  {TypeDrawCell::dwLink, u"procédure"_s},
        {TypeDrawCell::dwMail, QString()},
    };
    const auto& [genre, texte] = liens[(AArticle - 1) % std::size(liens)];
    AInfos.CreateStd(texte, TAlignment::taLeftJustify, QString());
    AInfos.FDrawCell = genre;
    if (texte == u"procédure"_s) AInfos.FLinkProc = [&procedures] { ++procedures; };
    return true;
  };
  for (int32_t ligne = 1; ligne <= 7; ++ligne)
    QTest::mouseClick(Grille.get(), Qt::LeftButton, {}, CentreCellule(*Grille, 2, ligne));
  // A right click follows no link.
  QTest::mouseClick(Grille.get(), Qt::RightButton, {}, CentreCellule(*Grille, 2, 1));
  DefinirExecuteurShell(precedent);
  EXPECT_EQ(shell.Elements, (QStringList{u"mailto:a@b.fr"_s, u"https://exemple.fr/x"_s}));
  EXPECT_EQ(procedures, 1);
}

// A left click on a title asks the owner for a sort when it sorts; not on the creation row, not after a drag,
// not without sort levels.
TEST_F(TalmeoListeEdition, UnClicSurUnTitreDemandeUnTri) {
  Grille->SetFixedRows(2);
  Grille->PreparerMatrice();
  const QPoint titre = CentreCellule(*Grille, 3, 0);
  QTest::mouseClick(Grille.get(), Qt::LeftButton, {}, titre);
  EXPECT_TRUE(Proprietaire.TitresCliques.empty());
  Proprietaire.Tris = 1;
  QTest::mouseClick(Grille.get(), Qt::LeftButton, {}, titre);
  EXPECT_EQ(Proprietaire.TitresCliques, (std::vector<int32_t>{3}));
  QTest::mousePress(Grille.get(), Qt::LeftButton, {}, titre);
  QTest::mouseRelease(Grille.get(), Qt::LeftButton, {}, titre + QPoint(25, 0));
  QTest::mouseClick(Grille.get(), Qt::LeftButton, {}, CentreCellule(*Grille, 0, 1));
  QTest::mouseClick(Grille.get(), Qt::RightButton, {}, titre);
  EXPECT_EQ(Proprietaire.TitresCliques, (std::vector<int32_t>{3}));
}

}  // namespace TestTalmeoListeEditionNs
