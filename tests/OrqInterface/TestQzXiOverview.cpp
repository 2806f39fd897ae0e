/*
 * Drives the debug window that shows the content of a list's display table, from the list that
 * opens it to the messages it raises. Each test first builds a TEnvironnementXi, so that messages
 * land in memory and a viewer factory is installed, then a calling table and, except for the
 * refusal test, a list that opens the viewer through OuvrirVisuTableAff. The open window is looked
 * up among the application's top-level widgets. The message handler and the factory are registered
 * globally, so each test starts and ends its own registration. Closed windows go through deferred
 * deletion, which Purger must deliver before a test can see that they are gone.
 */
#include "Listes/InstanciateursServicesListe.h"
#include "Dialogues/Debogage/QzXiOverview.h"

#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Listes/QzSkinListe.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/QzSmartSearch.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Objets/DictionnaireExtensions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace EssaisXiOverview {

struct TLigneAppelante {
  // Rows added by these tests all hold 0 here, so this field does not tell them apart;
  // ComparerType orders them by Valeur.
  int32_t FChampTri = 0;
  bool FVisible = true;
  int32_t Valeur = 0;
};
// These names are the ones found at run time: the filter test looks for the column whose
// NomChamp() is "Valeur", so renaming a field means changing that text too.
ORQ_RECORD(TLigneAppelante, ORQ_CHAMP(FChampTri), ORQ_CHAMP(FVisible), ORQ_CHAMP(Valeur))

// The calling list's table, with or without a display index.
class TTableAppelante : public TXiTableAffListe<TLigneAppelante> {
 public:
  // The two names are plain strings that must match fields of TLigneAppelante; the compiler does
  // not check them. Without this call the viewer shows LBlPasDIndex and cannot resolve an article
  // number to a rank.
  explicit TTableAppelante(bool AAvecIndex) {
    if (AAvecIndex) DefinirChampsStructure({}, {}, {}, {}, u"FChampTri"_s, u"FVisible"_s);
  }
  // Compares instead of subtracting, because the difference of two distant int32_t values could
  // overflow and reverse the sign.
  int32_t ComparerType(const TLigneAppelante& A, const TLigneAppelante& B) override {
    return A.Valeur < B.Valeur ? -1 : (A.Valeur > B.Valeur ? 1 : 0);
  }
};

// Takes the place of the message boxes: it answers mrOk at once, so no test waits for a user, and
// keeps what the code under test wanted to say.
class TMessagesXiOverview : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TMessagesXiOverview, TObjetInterfacable, IGestionMessageSimple)
 public:
  // Its life follows the interface references, so it is held through IPtr and not deleted by hand.
  TMessagesXiOverview() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Text and kind are appended together, so the same index in Messages and Genres describes the
  // same message.
  int32_t MessageSimple(bool, const QString& AMessage, const QString&, TypeGenreMessageSimple AGenre,
                        TypeBoutonsMessageSimple, QWidget*, bool, bool, uint8_t, TypeOptionsMessageSimple) override {
    Messages << AMessage;
    Genres << AGenre;
    return mrOk;
  }
  // Delayed messages are answered but not recorded, so they do not count in the sizes the tests
  // check.
  int32_t MessageSimpleAvecDelai(const QString&, const QString&, int32_t, TypeGenreMessageSimple,
                                 TypeBoutonsMessageSimple, bool, uint8_t, TypeOptionsMessageSimple) override {
    return mrOk;
  }
  bool GetIndicateur() override { return false; }
  QStringList Messages;
  QList<TypeGenreMessageSimple> Genres;
};

// Messages recorded and the viewer's factory installed while it lives.
struct TEnvironnementXi {
  // Keeps the concrete type, since the tests read the recorded lists, which IGestionMessageSimple
  // does not offer. The initializer runs before the constructor body, which needs the object.
  IPtr<TMessagesXiOverview> Messages = CreerInterface<TMessagesXiOverview>();
  TEnvironnementXi() {
    // The recorder goes in as the handler of a new message stack, registered under the interface's
    // IID; the destructor removes it with the same IID.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        IPtr<IPileGestionMessageSimple>(
            CreerInterface<TPileGestionMessageSimple>(IPtr<IGestionMessageSimple>(Messages.get())).get()));
    TVariableInstanciateursServicesListe::Set(
        IPtr<IInstanciateursServicesListe>(CreerInterface<TInstanciateursServicesListe>().get()));
  }
  // Undoes both registrations so that the next test does not meet the handler or factory of a
  // finished one. The body runs before the Messages member is released.
  ~TEnvironnementXi() {
    TVariableInstanciateursServicesListe::Set(nullptr);
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }
};

QList<TXiOverview*> Visionneuses() {
  QList<TXiOverview*> resultat;
  // The cast gives null for other windows, such as the test forms. The visibility check leaves out
  // a closed viewer that still waits for its deferred deletion.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* v = dynamic_cast<TXiOverview*>(w); v && v->isVisible()) resultat << v;
  return resultat;
}

// The tests do not run the application's event loop, so deferred deletions would stay queued. A
// null receiver delivers them for all objects.
void Purger() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(XiOverview, LesTroisRefusDeLInstanciateur) {
  TEnvironnementXi environnement;
  IPtr<IInstanciateurVisuTableAff> instanciateur(
      static_cast<IInstanciateurVisuTableAff*>(Creer<TInstanciateurVisualisateurTableAffXi>()));
  QPoint position;
  IPtr<IFicheVisuTableAff> fiche;
  // No interfacer at all: the form pointer must stay empty and the first message is recorded.
  instanciateur->Creer(fiche, nullptr, position, nullptr, nullptr, true);
  EXPECT_FALSE(fiche);
  // An interfacer that gives no table.
  TInterfaceurListe* sansTable = Creer<TInterfaceurListe>(nullptr);
  IPtr<IInterfaceurListe> interfaceur(static_cast<IInterfaceurListe*>(sansTable));
  instanciateur->Creer(fiche, nullptr, position, interfaceur, nullptr, true);
  EXPECT_FALSE(fiche);
  // Stops the test here if a message is missing, as the indexed reads below would go past the end.
  ASSERT_EQ(environnement.Messages->Messages.size(), 2);
  EXPECT_EQ(environnement.Messages->Messages[0], u"La table d'affichage de cette liste n'implémente pas IInterfaceurListe");
  EXPECT_EQ(environnement.Messages->Messages[1], u"Attention ! FXi de l'interfaceur n'est pas assigné !");
  EXPECT_EQ(environnement.Messages->Genres[0], TypeGenreMessageSimple::gmsAlerte);
  // This refusal is checked by its text alone; the two calls above produce the other two.
  EXPECT_EQ(QzXiOverview_RS_PasDeGetCustomXi.Texte(), u"La table d'affichage de cette liste n'implemente pas IGetCustomXi");
}

// A list on AFiche showing ANombre articles of ATable, sorted and indexed.
TQzSkinListe* ListeAppelante(TQzSkinForm& AFiche, TTableAppelante& ATable, int32_t ANombre) {
  // Valeur runs from 0 to ANombre - 1, and each row is marked visible.
  for (int32_t i = 0; i < ANombre; ++i) ATable.Ajouter(TLigneAppelante{0, true, i});
  // Order and visibility are computed before the displayed line count is read below.
  ATable.RecalculerTri();
  ATable.RecalculerVisibilite();
  auto* liste = new TQzSkinListe(&AFiche);
  liste->SetInterfaceur(ATable.Interfaceur());
  // Row 0 is the fixed title row, so 300 articles give 301 rows and grid row n shows displayed
  // line n.
  liste->SetRowCount(1 + ATable.NombreLignesAffichees());
  liste->SetFixedRows(1);
  return liste;
}

TEST(XiOverview, LaListeOuvreUneSeuleVisionneuseBorneeQuiSuitSaSelection) {
  TEnvironnementXi environnement;
  TQzSkinForm principale;
  DefinirFichePrincipale(&principale);
  // Declared before the form, hence destroyed after it: the list still has its table while the
  // form goes away.
  TTableAppelante table(true);
  TQzSkinForm fiche;
  TQzSkinListe* liste = ListeAppelante(fiche, table, 300);

  liste->OuvrirVisuTableAff();
  ASSERT_TRUE(liste->FicheVisuTableAff());
  ASSERT_EQ(Visionneuses().size(), 1);
  // A QPointer turns null when the window is destroyed, which the check after Purger relies on.
  QPointer<TXiOverview> visionneuse = Visionneuses().front();
  EXPECT_EQ(visionneuse->windowTitle(), u"Contenu de la table xi");
  // At only 3 pixels a row, 300 rows would need 900 pixels, so a window sized to its content would
  // break this limit.
  EXPECT_LE(visionneuse->height(), 700);
  EXPECT_LE(visionneuse->width(), 900);
  EXPECT_FALSE(visionneuse->LBlPasDIndex->isVisibleTo(visionneuse));
  EXPECT_EQ(visionneuse->Table()->NbArticles(), 300);
  EXPECT_FALSE(visionneuse->ListeValeurs->AvecBouton(TypeBoutonInterne::bVisuTableAff));
  // Sorted on the number column, its labels centred.
  ASSERT_TRUE(visionneuse->ListeValeurs->CurseurTri(1));
  const TAbstractInfoColonneBase* numero = visionneuse->ListeValeurs->GetInfoColonneParNom(u"Numero0"_s);
  ASSERT_TRUE(numero);
  EXPECT_EQ(visionneuse->ListeValeurs->CurseurTri(1)->NumeroColonne(), numero->Numero);
  EXPECT_EQ(visionneuse->ListeValeurs->LibelleExtraction()->Alignment(), TAlignment::taCenter);
  EXPECT_EQ(visionneuse->ListeValeurs->LibelleSelection()->Alignment(), TAlignment::taCenter);
  EXPECT_EQ(visionneuse->ListeValeurs->LibelleExtraction()->Caption(), u"300");

  // A second click brings the same window forward.
  liste->OuvrirVisuTableAff();
  EXPECT_EQ(Visionneuses().size(), 1);

  // The viewer follows the list's selection.
  const uint32_t article = table.NumeroArticleLigne(5);
  liste->SelectionnerArticle(article);
  liste->DoSelection();
  // The viewer has its own numbering: the selected grid row gives an article of its table, whose
  // FNumeroDistant is the number in the calling table.
  const std::vector<int32_t> selection = visionneuse->ListeValeurs->Grille()->TableauLignesSelectionnees();
  ASSERT_EQ(selection.size(), 1U);
  uint32_t ligne = 0;
  ASSERT_TRUE(visionneuse->ListeValeurs->Grille()->ArticleDeLigne(selection.front(), ligne));
  EXPECT_EQ(visionneuse->Table()->Article(ligne).FNumeroDistant, article);

  // Closed, it is forgotten and the next one opens where it was.
  visionneuse->move(40, 50);
  // Read back instead of assuming 40 and 50, as the windowing system may adjust a move.
  const QPoint place(visionneuse->Left(), visionneuse->Top());
  visionneuse->close();
  Purger();
  EXPECT_FALSE(visionneuse);
  EXPECT_FALSE(liste->FicheVisuTableAff());
  // The position is read from the class, since the window that set it no longer exists.
  EXPECT_EQ(TXiOverview::PositionMemorisee(), place);
  liste->OuvrirVisuTableAff();
  ASSERT_EQ(Visionneuses().size(), 1);
  EXPECT_EQ(QPoint(Visionneuses().front()->Left(), Visionneuses().front()->Top()), place);
  delete liste;
  Purger();
  EXPECT_TRUE(Visionneuses().isEmpty()) << "the viewer goes with its list";
  // The main form is a local about to be destroyed, so the global pointer to it is cleared first.
  DefinirFichePrincipale(nullptr);
}

// The least a column needs here: allowed, and 80 wide, so that there is a cell to click.
class TColonneCellules : public TAbstractInfoColonneBase {
 public:
  TColonneCellules() { Autorisee = true; }
  int32_t GetLargeurDefaultAuDPI() const override { return 80; }
};

// With cells selected, the viewer follows the row of the first selected cell.
TEST(XiOverview, LaVisionneuseSuitLaLigneDeLaCelluleChoisie) {
  TEnvironnementXi environnement;
  TTableAppelante table(true);
  TQzSkinForm fiche;
  TQzSkinListe* liste = ListeAppelante(fiche, table, 5);
  TListOptions options = liste->Options();
  liste->SetOptions(options.Inclure(TListOption::goCellSelect));
  auto* colonne = Creer<TColonneCellules>();
  colonne->Nom = u"Nom"_s;
  liste->AjouterColonne(colonne);
  fiche.resize(400, 300);
  liste->setGeometry(0, 0, 400, 300);
  // The form is sized and shown first so that the cell has a real place on screen for the mouse
  // click.
  fiche.show();
  liste->OuvrirVisuTableAff();
  ASSERT_EQ(Visionneuses().size(), 1);
  QPointer<TXiOverview> visionneuse = Visionneuses().front();
  // Column 0, row 3 is the third article, as row 0 holds the titles; the click aims at the centre,
  // away from the borders.
  const TRect cellule = liste->Grille()->CellRect(0, 3, true);
  QTest::mouseClick(liste->Grille(), Qt::LeftButton, {},
                    QPoint((cellule.Left + cellule.Right) / 2, (cellule.Top + cellule.Bottom) / 2));
  // Proves the starting point: no row is selected and one cell is, so the viewer can only have
  // followed the cell.
  ASSERT_TRUE(liste->Grille()->TableauLignesSelectionnees().empty());
  ASSERT_EQ(liste->Grille()->FCellulesSelectionnees.Nombre(), 1);
  const std::vector<int32_t> selection = visionneuse->ListeValeurs->Grille()->TableauLignesSelectionnees();
  ASSERT_EQ(selection.size(), 1U);
  uint32_t ligne = 0;
  ASSERT_TRUE(visionneuse->ListeValeurs->Grille()->ArticleDeLigne(selection.front(), ligne));
  EXPECT_EQ(visionneuse->Table()->Article(ligne).FNumeroDistant, table.NumeroArticleLigne(3));
  delete liste;
  Purger();
}

TEST(XiOverview, SansIndexAffichageLaRechercheDansLaListeAppelanteLExplique) {
  TEnvironnementXi environnement;
  TTableAppelante table(false);
  table.Ajouter(TLigneAppelante{0, true, 1});
  TQzSkinForm fiche;
  auto* liste = new TQzSkinListe(&fiche);
  liste->SetInterfaceur(table.Interfaceur());
  liste->OuvrirVisuTableAff();
  ASSERT_EQ(Visionneuses().size(), 1);
  QPointer<TXiOverview> visionneuse = Visionneuses().front();
  EXPECT_TRUE(visionneuse->LBlPasDIndex->isVisibleTo(visionneuse));
  ASSERT_TRUE(visionneuse->MenuItemListeOrigine);
  // The handler is called directly, so no popup menu has to open.
  visionneuse->MenuItemListeOrigineClick();
  ASSERT_EQ(environnement.Messages->Messages.size(), 1);
  EXPECT_EQ(environnement.Messages->Messages[0],
            u"Il faut déclarer un index affichage (SetChamps ou SetIndexAffichage) pour bénéficier de la résolution "
            u"numéro/rang");
  visionneuse->close();
  Purger();
}

TEST(XiOverview, UnArticleQueLaListeNeMontrePasEstSignale) {
  TEnvironnementXi environnement;
  TTableAppelante table(true);
  table.Ajouter(TLigneAppelante{0, true, 1});
  table.RecalculerTri();
  table.RecalculerVisibilite();
  TQzSkinForm fiche;
  auto* liste = new TQzSkinListe(&fiche);
  liste->SetInterfaceur(table.Interfaceur());
  liste->OuvrirVisuTableAff();
  ASSERT_EQ(Visionneuses().size(), 1);
  QPointer<TXiOverview> visionneuse = Visionneuses().front();
  // No row selected: the remembered number is 0, which no list shows.
  visionneuse->ListeValeursInitBeforePopup();
  // The item is hidden, yet its handler must still answer with a message when called, as the next
  // lines check.
  EXPECT_FALSE(visionneuse->MenuItemListeOrigine->isVisible());
  visionneuse->MenuItemListeOrigineClick();
  ASSERT_EQ(environnement.Messages->Messages.size(), 1);
  EXPECT_EQ(environnement.Messages->Messages[0], u"L'article n'est pas visible dans la liste");
  visionneuse->close();
  Purger();
}

TEST(XiOverview, LeMenuDUneColonneFiltrePuisAnnulerFiltrageRamèneTout) {
  TEnvironnementXi environnement;
  TTableAppelante table(true);
  // Added out of order; the filter "< 3" below must keep 1 and 2 and drop 3.
  for (int32_t i : {3, 1, 2}) table.Ajouter(TLigneAppelante{0, true, i});
  table.RecalculerTri();
  table.RecalculerVisibilite();
  TQzSkinForm fiche;
  auto* liste = new TQzSkinListe(&fiche);
  liste->SetInterfaceur(table.Interfaceur());
  liste->OuvrirVisuTableAff();
  ASSERT_EQ(Visionneuses().size(), 1);
  QPointer<TXiOverview> visionneuse = Visionneuses().front();
  TInfoColonneDebug* valeur = nullptr;
  // The column is found by its field, not by position; FChamp is tested first because a column may
  // have no field.
  for (TAbstractInfoColonneBase* c : visionneuse->ListeValeurs->Grille()->FColonnesAffichees)
    if (auto* d = dynamic_cast<TInfoColonneDebug*>(c); d && d->FChamp && d->FChamp->NomChamp() == u"Valeur")
      valeur = d;
  ASSERT_TRUE(valeur);
  // Prepares the menu for this column, and so must come before the operator is chosen: a number
  // offers "smaller than" but not "contains".
  visionneuse->BoutonTitreColonne(valeur);
  EXPECT_TRUE(visionneuse->MnuOperateurs[static_cast<int>(TypeOperateurFiltreXi::ofPlusPetit)]->isVisible());
  EXPECT_FALSE(visionneuse->MnuOperateurs[static_cast<int>(TypeOperateurFiltreXi::ofContient)]->isVisible());
  // Choosing the operator only opens the input panel with "<" as its hint; the value given to
  // EdFilterItemSelected then applies the filter.
  visionneuse->MnuOperatorClick(TypeOperateurFiltreXi::ofPlusPetit);
  EXPECT_TRUE(visionneuse->PanelSearch->isVisibleTo(visionneuse));
  EXPECT_EQ(visionneuse->EdFilter->placeholderText(), u"<");
  visionneuse->EdFilterItemSelected(u"3"_s);
  EXPECT_EQ(visionneuse->Table()->NombreLignesAffichees(), 2);
  visionneuse->BtnCancelFilterClick();
  EXPECT_EQ(visionneuse->Table()->NombreLignesAffichees(), 3);
  EXPECT_FALSE(visionneuse->PanelSearch->isVisibleTo(visionneuse));
  visionneuse->close();
  Purger();
}

}  // namespace EssaisXiOverview
