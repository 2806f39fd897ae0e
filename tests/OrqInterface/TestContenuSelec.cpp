// The defaults of a selection list's content and the records through which it describes its cells.

#include "Dessin/Couleur.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "ListeSelecEssai.h"
#include "Objets/DictionnaireExtensions.h"

#include <gtest/gtest.h>

namespace contenu_selec_tests {

using namespace liste_selec_essai;
using enum TypeEtatCoche;

// Only what every content must give.
class TContenuMinimal : public TContenuSelec {
 public:
  bool Valider(TCochesListeSelec*, std::span<const int32_t>, std::span<const int32_t>) override { return true; }
  // The number of rows is returned through ANbLignes. The fixture below gives the same 3 to the
  // list by hand, and the two must agree.
  bool RemplirLignes(TCochesListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& ANbLignes,
                     bool) override {
    ANbLignes = 3;
    return false;
  }
};

class ContenuSelecMinimal : public ::testing::Test {
 protected:
  // The content and the number of rows are set before the initial states are taken, since those
  // states are asked of the content, row by row.
  ContenuSelecMinimal() {
    coches.SetContenu(&contenu);
    coches.SetNbLignes(3);
    coches.PrendreEtatsInitiaux();
  }
  TCadreEssai cadre;
  TContenuMinimal contenu;
  // Declared last, the list is built after the frame and the content it points to and destroyed
  // before them.
  TCochesListeSelec coches{&cadre};
};

TEST_F(ContenuSelecMinimal, ChaqueLigneAUneCaseEditableDecocheeEtChaqueCelluleEstSelectionnableEtVide) {
  for (int32_t ligne = 0; ligne < 3; ++ligne) {
    EXPECT_TRUE(contenu.AvecCoche(ligne));
    EXPECT_TRUE(contenu.EstCocheEditable(ligne));
    EXPECT_EQ(contenu.GetEtatCocheInitial(&coches, ligne), cEtatDecoche);
    EXPECT_EQ(coches.EtatCoche(ligne), cEtatDecoche);
    // Column -1 is asked for as well, so the defaults must also answer for an index that is not a
    // real column.
    for (int32_t colonne = -1; colonne < 3; ++colonne) {
      EXPECT_TRUE(contenu.EstSelectionnable(&coches, ligne, colonne));
      EXPECT_TRUE(contenu.GetTexteCellule(&coches, colonne, ligne).isEmpty());
      EXPECT_FALSE(contenu.EstNonEditable(&coches, colonne, ligne));
    }
  }
  EXPECT_EQ(coches.GetNbChoix(), 3);
  EXPECT_EQ(contenu.GetNombreLignes(&coches), 3);
  // The default row height is the one the frame gives, not a constant of the content.
  EXPECT_EQ(contenu.GetHauteurLigne(&coches, 0), cadre.HauteurDefaut);
}

TEST_F(ContenuSelecMinimal, LEditionNeChangeRienEtLaRechercheRevientALaListe) {
  // The row is passed as a variable and checked after the three modes, because a content that does
  // edit could change it through this argument.
  int32_t ligne = 2;
  for (const auto mode : {TypeModeEditionSelec::cEditSelecCellule, TypeModeEditionSelec::cEditSelecLigne,
                          TypeModeEditionSelec::cEditSelecNouveau})
    EXPECT_FALSE(contenu.EditerCellule(&coches, mode, 0, ligne));
  EXPECT_EQ(ligne, 2);
  // The defaults signal that there is nothing to do with negative values: -2 for a search and -1
  // for a row move.
  EXPECT_EQ(contenu.ChercherLigne(&coches, "abc"), -2);
  int32_t precedente = 0, suivante = 0;
  contenu.GetLignesVoisines(&coches, 1, precedente, suivante);
  EXPECT_EQ(precedente, 0);
  EXPECT_EQ(suivante, 2);
  EXPECT_EQ(contenu.DeplacerLigne(&coches, {0, 0}, {0, 1}), -1);
  // A row without links still answers with itself, so the code that changes linked rows together
  // needs no special case.
  EXPECT_EQ(contenu.GetLignesLiees(1), std::vector<int32_t>{1});
  EXPECT_EQ(contenu.GetInterfaceur(), nullptr);
}

TEST_F(ContenuSelecMinimal, LaSuppressionEstPermiseAvecLUneDesTroisOptionsDeSuppression) {
  using enum TypeOptionListeSelec;
  struct TCas {
    TypeOptionsListeSelec Options;
    bool Permise;
  };
  // Any one of the three cSelecSuppr options is enough to permit deletion. Dropping and read-only
  // do not permit it, nor does an empty set of options.
  for (const TCas& cas : {TCas{{}, false}, TCas{{cSelecAvecCheck, cSelecDropAvecInfoFantome}, false},
                          TCas{{cSelecSupprPoubelle}, true}, TCas{{cSelecSupprAvecInfoFantome}, true},
                          TCas{{cSelecSupprSansInfoFantome}, true}, TCas{{cSelecLectureSeule}, false}}) {
    cadre.Options = cas.Options;
    // The message starts with old text to prove that the call empties it, including when the
    // deletion is refused.
    QString message = "ancien message";
    const int32_t lignes[] = {0};
    EXPECT_EQ(contenu.PeutSupprimer(&coches, lignes, message), cas.Permise);
    EXPECT_TRUE(message.isEmpty());
    // Dragging is narrower than deleting: among these cases it is allowed by
    // cSelecSupprAvecInfoFantome alone.
    EXPECT_EQ(contenu.PeutGlisser(&coches, {}, {}), cas.Options.Contient(cSelecSupprAvecInfoFantome));
  }
}

TEST_F(ContenuSelecMinimal, LeHintDUneCelluleEstSonTexteEtCeluiDUnTitreSonTitre) {
  // This local content gives each cell and each title a text containing its own indexes, so the
  // results show which method was called and in what order the column and row were passed.
  class TContenuTextes : public TContenuMinimal {
   public:
    QString GetTexteCellule(TCochesListeSelec*, int32_t ACol, int32_t ALigne) override {
      return QString("cellule %1,%2").arg(ACol).arg(ALigne);
    }
    QString GetTitreColonne(TCochesListeSelec*, int32_t ACol, TypeLigneTitre ALigneTitre) override {
      return QString("titre %1,%2").arg(ACol).arg(ALigneTitre);
    }
  } textes;
  // It starts at true so that the first call can be seen to reset it.
  bool forcer = true;
  EXPECT_EQ(textes.GetHintCellule(&coches, 1, 2, forcer), "cellule 1,2");
  EXPECT_FALSE(forcer);
  // Row -1 belongs to the titles, so the hint comes from the column title instead of the cell
  // text. A negative column gives no hint at all.
  EXPECT_EQ(textes.GetHintCellule(&coches, 1, -1, forcer), "titre 1,-1");
  EXPECT_TRUE(textes.GetHintCellule(&coches, -1, 2, forcer).isEmpty());
  EXPECT_EQ(textes.GetTexteRecherche(&coches, 0, 1), "cellule 0,1");
}

TEST_F(ContenuSelecMinimal, LeRepliDUnGroupeVideLesCellulesSelectionneesEnSelectionDeCellules) {
  // Two conditions are needed before the cells are cleared: the cell selection option, and a group
  // that is being folded, which is the last argument at false. Each of the first two calls lacks
  // one of them.
  contenu.SurDeploiement(&coches, 0, false);
  EXPECT_EQ(cadre.NbViderCellules, 0);
  cadre.Options.Inclure(TypeOptionListeSelec::cSelecSelectionCellule);
  contenu.SurDeploiement(&coches, 0, true);
  EXPECT_EQ(cadre.NbViderCellules, 0);
  contenu.SurDeploiement(&coches, 0, false);
  EXPECT_EQ(cadre.NbViderCellules, 1);
}

TEST_F(ContenuSelecMinimal, UnePlageCocheeOuDecocheeNeTouchePasLesLignesNonSelectionnables) {
  class TContenuFiltre : public TContenuMinimal {
   public:
    // Row 1 is refused in every column, while the others keep the default answer.
    void AjusterSelectionnable(TCochesListeSelec*, int32_t ALigne, int32_t, bool& ASelectionnable) override {
      if (ALigne == 1) ASelectionnable = false;
    }
  } filtre;
  coches.SetContenu(&filtre);
  coches.SetNbLignes(3);
  const int32_t toutes[] = {0, 1, 2};
  // The range covers all three rows, but row 1 is skipped without stopping the others. The second
  // range holds row 0 alone, so row 2 must stay checked.
  coches.CocherPlage(cEtatCoche, toutes);
  EXPECT_EQ(coches.GetLignesCochees(), (std::vector<int32_t>{0, 2}));
  const int32_t premiere[] = {0};
  coches.CocherPlage(cEtatDecoche, premiere);
  EXPECT_EQ(coches.GetLignesCochees(), std::vector<int32_t>{2});
}

TEST(ContenuSelecSimple, ValideToujoursNeDonneAucuneLigneEtNEstPasEditable) {
  TContenuSelecSimple simple;
  std::vector<int32_t> coches, decoches;
  // The count starts at a value the content would not produce by itself, which shows that
  // RemplirLignes leaves it alone.
  int32_t nombre = 4;
  // This content is called without a list throughout the test, so none of these methods may use
  // that argument.
  EXPECT_TRUE(simple.Valider(nullptr, {}, {}));
  EXPECT_TRUE(simple.RemplirLignes(nullptr, coches, decoches, nombre, false));
  EXPECT_EQ(nombre, 4);
  EXPECT_TRUE(simple.EstNonEditable(nullptr, 0, 0));
  EXPECT_TRUE(simple.EstNonEditable(nullptr, -1, 2));
}

// It stands in for the message service and records what would have been shown, so the test can
// read the title, text and kind without opening a window.
class TMessagesContenuSelec : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TMessagesContenuSelec, TObjetInterfacable, IGestionMessageSimple)
 public:
  TMessagesContenuSelec() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // The answer mrOk is immediate, so the calling code continues as if the user had confirmed.
  int32_t MessageSimple(bool, const QString& AMessage, const QString& ATitre, TypeGenreMessageSimple AGenre,
                        TypeBoutonsMessageSimple, QWidget*, bool, bool, uint8_t, TypeOptionsMessageSimple) override {
    Messages.append({AMessage, ATitre, AGenre});
    return mrOk;
  }
  // Messages with a delay are answered but not recorded, so they would not count in the size
  // checked below.
  int32_t MessageSimpleAvecDelai(const QString&, const QString&, int32_t, TypeGenreMessageSimple,
                                 TypeBoutonsMessageSimple, bool, uint8_t, TypeOptionsMessageSimple) override {
    return mrOk;
  }
  bool GetIndicateur() override { return false; }
  struct TMessage {
    QString Texte, Titre;
    TypeGenreMessageSimple Genre;
  };
  QList<TMessage> Messages;
};

TEST(ContenuSelec, SignalerSuppressionImpossibleMontreUneErreur) {
  // This reference keeps the recorder alive after the extension has been removed, since its
  // messages are read afterwards.
  IPtr<TMessagesContenuSelec> messages = CreerInterface<TMessagesContenuSelec>();
  TSingletonDictionnaireExtensions::AjouterExtension(
      IPileGestionMessageSimple::IID,
      IPtr<IPileGestionMessageSimple>(
          CreerInterface<TPileGestionMessageSimple>(IPtr<IGestionMessageSimple>(messages.get())).get()));
  TContenuSelecSimple contenu;
  const int32_t lignes[] = {1};
  contenu.SignalerSuppressionImpossible(nullptr, lignes);
  // The extension is removed before the checks. ASSERT_EQ leaves the test at once when it fails,
  // and the recorder would otherwise stay registered for the tests that follow.
  TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  ASSERT_EQ(messages->Messages.size(), 1);
  EXPECT_EQ(messages->Messages[0].Titre, u"Suppression impossible !");
  EXPECT_EQ(messages->Messages[0].Texte, u"La sélection ne peut pas être supprimée.");
  EXPECT_EQ(messages->Messages[0].Genre, TypeGenreMessageSimple::gmsAlerte);
}

TEST(OptionsAffichageCelluleSelec, CreateEtLesInitialisations) {
  auto options = TypeOptionsAffichageCellule::Create(nullptr, 7, false);
  EXPECT_EQ(options.FRang, 7);
  // By default a cell merges with itself alone, so both ends of the range are its own row.
  EXPECT_EQ(options.RowsViewAFusionner, (std::pair<int32_t, int32_t>{7, 7}));
  EXPECT_EQ(options.FTypeCellule, TypeAffichageCellule::caa_Standard);
  EXPECT_TRUE(options.FConserverFondCelluleHtml);
  EXPECT_EQ(options.HAlign, TAlignment::taLeftJustify);
  EXPECT_EQ(options.VAlign, TVerticalAlignment::taAlignTop);
  EXPECT_EQ(options.FontColor, clBlack);
  EXPECT_EQ(options.DecalageDroiteTexte, -1);
  EXPECT_FALSE(options.FFixedCell);
  EXPECT_FALSE(options.EstEditable);
  // The state is computed from the fields: this cell is not editable and says so. The fixed one
  // below has EstEditable and FEstSelectionne set, so it reports fixed and selected instead.
  EXPECT_EQ(options.GetState(), TListOrqDrawState{TOrqDrawState::gdNotEditable});

  auto fixe = TypeOptionsAffichageCellule::Create(nullptr, 0, true);
  fixe.EstEditable = true;
  fixe.FEstSelectionne = true;
  EXPECT_EQ(fixe.FontColor, clDefault);
  EXPECT_EQ(fixe.GetState(), (TListOrqDrawState{TOrqDrawState::gdFixed, TOrqDrawState::gdSelected}));

  // InitCumul is applied to a cell that was fixed and editable, to show that it clears both flags
  // rather than relying on a fresh record. Level 2 gives a maximum level of 3.
  fixe.InitCumul(2, false);
  EXPECT_EQ(fixe.FTypeCellule, TypeAffichageCellule::caa_Cumul);
  EXPECT_FALSE(fixe.EstEditable);
  EXPECT_FALSE(fixe.FFixedCell);
  EXPECT_TRUE(fixe.FusionLigneEntiere);
  EXPECT_TRUE(fixe.FontStyles.Contient(TFontStyle::fsBold));
  EXPECT_EQ(fixe.InfosCumul.FLevel, 2);
  EXPECT_EQ(fixe.InfosCumul.FLevelMax, 3);

  // The record was created left-aligned and black, so both the right alignment and the default
  // colour come from InitTotal.
  options.InitTotal(TypeTotalStyle::tsAverage);
  EXPECT_EQ(options.FTypeCellule, TypeAffichageCellule::caa_Total);
  EXPECT_EQ(options.HAlign, TAlignment::taRightJustify);
  EXPECT_EQ(options.FTotalStyle, TypeTotalStyle::tsAverage);
  EXPECT_EQ(options.FontColor, clDefault);

  // The text is shown as HTML in both cases. The argument chooses the background: false paints it
  // solid and true leaves it clear.
  options.AfficherHtml(false);
  EXPECT_TRUE(options.FAfficherEnHtml);
  EXPECT_EQ(options.BrushStyle, TBrushStyle::bsSolid);
  options.AfficherHtml(true);
  EXPECT_EQ(options.BrushStyle, TBrushStyle::bsClear);
}

TEST(OptionsAffichageCelluleSelec, TitreFusionneEtImageCentree) {
  auto titre = TypeOptionsAffichageTitre::Create();
  EXPECT_FALSE(titre.FCelluleFusionnee);
  // Title rows have negative numbers, so a merge over two of them runs from -2 at the top to -1 at
  // the bottom.
  titre.FusionnerCellules({1, 2}, -2, -1);
  EXPECT_TRUE(titre.FCelluleFusionnee);
  EXPECT_EQ(titre.FColsContenuFusion, (QList<int32_t>{1, 2}));
  EXPECT_EQ(titre.FTopRowFusion, -2);
  EXPECT_EQ(titre.FBottomRowFusion, -1);

  const auto image = TypeOptionsAffichageImageCellule::Create();
  // An image is centred in both directions by default, unlike a cell's text, which starts at the
  // top left.
  EXPECT_EQ(image.HAlign, TAlignment::taCenter);
  EXPECT_EQ(image.VAlign, TVerticalAlignment::taVerticalCenter);
  EXPECT_FALSE(image.TextePourExportCSVUniquement);
  EXPECT_TRUE(image.Hint.isEmpty());
}

}  // namespace contenu_selec_tests
