/*
 * Tests a column chooser dialog through its real widgets: a test opens the form from a list of
 * column descriptors, moves columns between the hidden and the shown list by selection, mouse or
 * key, then reads back names, order and grouping levels. The fixture holds the form and puts a
 * message recorder in the process-wide extension dictionary, so a refusal can be checked without a
 * box that waits for the user. Helpers turn short column records into full descriptors and wrap
 * the two selections. Later tests reach the form through its factory, its dynamic variant and a
 * real list; there a zero-delay timer is queued before the modal call, because that call blocks
 * until something answers the dialog. Tests that set the process-wide service variable reset it
 * before they end.
 */
#include "Listes/InstanciateursServicesListe.h"
#include "Listes/FicheCPChoixColonne.h"

#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Fiches/QzGridPanel.h"
#include "CommunProduits/Affichage/Fiches/QzGroupBox.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dessin/GestionCacheImages.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Listes/AscenseursListe.h"
#include "Listes/DragControlTalmeo.h"
#include "Listes/QzSkinListe.h"
#include "Listes/QzSkinTransfert.h"
#include "Objets/DictionnaireExtensions.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace TestFicheCPChoixColonneNs {

// The simple messages shown meanwhile, with their titles, in place of the boxes.
class TMessagesChoixColonne : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TMessagesChoixColonne, TObjetInterfacable, IGestionMessageSimple)
 public:
  TMessagesChoixColonne() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Returns mrOk at once, so the caller goes on as if the user had confirmed; only the text and
  // the title are kept.
  int32_t MessageSimple(bool, const QString& AMessage, const QString& ATitre, TypeGenreMessageSimple,
                        TypeBoutonsMessageSimple, QWidget*, bool, bool, uint8_t, TypeOptionsMessageSimple) override {
    Messages.append({AMessage, ATitre});
    return mrOk;
  }
  // Records into the same list as the plain variant, so a test need not know which of the two the
  // form called.
  int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString& ATitre, int32_t, TypeGenreMessageSimple,
                                 TypeBoutonsMessageSimple, bool, uint8_t, TypeOptionsMessageSimple) override {
    Messages.append({AMessage, ATitre});
    return mrOk;
  }
  bool GetIndicateur() override { return false; }
  // In call order, text first and title second. Nothing clears it, so the expected sizes count
  // from the start of the test.
  QList<QPair<QString, QString>> Messages;
};

// Generated columns "G1" … "G<n>", shown by default when odd; counts the notifications.
class TUtilitaireDynamiqueEssai : public TObjetInterfacable, public IUtilitaireAffichageColonneDynamique {
  ORQ_INTERFACES(TUtilitaireDynamiqueEssai, TObjetInterfacable, IUtilitaireAffichageColonneDynamique,
                 IUtilitaireAffichageColonneStrFille, IUtilitaireAffichageColonneMinimal)
 public:
  TUtilitaireDynamiqueEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  QString GetTitreLong(const QString& ANom) override { return ANom; }
  QString GetTitreCourt(const QString& ANom) override { return ANom; }
  const QImage* GetImageTitre(const QString&) override { return nullptr; }
  int32_t GetLargeur96(const QString&) override { return 50; }
  int32_t GetLargeurMinimale96(const QString&) override { return 10; }
  int32_t GetLargeurImpressionMM(const QString&) override { return 10; }
  QString GetChaineLargeurInitiale(const QString&) override { return {}; }
  QString GetHintTitre(const QString&) override { return {}; }
  bool GetToujoursVisible(const QString&) override { return false; }
  bool GetVisibleParDefaut(const QString&) override { return true; }
  bool GetEditable(const QString&) override { return false; }
  bool GetCumulable(const QString&) override { return false; }
  bool GetFixe(const QString&) override { return false; }
  // Looks at the prefix only: the number is not compared with the current count, so "G9" is
  // accepted even while no column is generated.
  bool ContientColonne(const QString& ANom) override { return ANom.startsWith(u'G'); }
  QStringList GetNomsColonnes() override { return GetNomsColonnes(Courant); }
  QString GetLibelleCourt(const QString& ANom) override { return ANom; }
  QString GetLibelleLong(const QString& ANom) override { return u"Généré "_s + ANom.mid(1); }
  QString GetHint(const QString&) override { return {}; }
  // Reads the number after the "G": "G1" and "G3" are shown, "G2" starts hidden. Text that is not
  // a number converts to 0 and counts as hidden.
  bool GetVisibiliteParDefaut(const QString& ANom) override { return ANom.mid(1).toInt() % 2 == 1; }
  QString GetNomParent(const QString&) override { return {}; }
  int32_t GetRangFille(const QString&) override { return 0; }
  QString GetLibelle() override { return Libelle; }
  // With 0 included, this gives the four entries that the dynamic test expects in the combo box.
  int32_t GetNombreMax() override { return 3; }
  int32_t GetNombreCourant() override { return Courant; }
  // A larger count gives the names to add, a smaller one the names that go.
  QStringList GetNomsColonnes(int32_t ANombre) override {
    QStringList noms;
    // Both cases give the numbers that differ between the two counts. From 0 to 2 the loop runs 1
    // to 2 (G1, G2); from 2 to 1 it runs 2 to 2 (G2); from 1 to 3 it runs 2 to 3 (G2, G3). An
    // equal count gives an empty list.
    const int32_t debut = ANombre > Courant ? Courant + 1 : ANombre + 1;
    const int32_t fin = ANombre > Courant ? ANombre : Courant;
    for (int32_t i = debut; i <= fin; ++i) noms << u"G"_s + QString::number(i);
    return noms;
  }
  void SurOuverture() override { ++Ouvertures; }
  void SurAnnulation() override { ++Annulations; }
  QString Libelle = u"Colonnes générées :"_s;
  // No method here changes it: the test sets it after each change of count, since the names to add
  // or remove are worked out against the old value.
  int32_t Courant = 0;
  int32_t Ouvertures = 0;
  int32_t Annulations = 0;
};

// Short form of a column descriptor. The tests fill it by position, as in {"A", true, false,
// false, true} for an always-visible column, so a field inserted in the middle would silently
// shift the meaning of those lists.
struct TCol {
  QString Nom;
  bool Visible = true;
  bool Cumulable = false;
  bool Fixe = false;
  bool ToujoursVisible = false;
  bool FixedRight = false;
};

class FicheCPChoixColonne : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the fixture's first form is constructed before
  // the image cache and the message service are registered; forms that a test creates later come
  // after both.
  FicheCPChoixColonne() {
    // The images of the rows come from the process's cache, as in the program.
    EnregistrerGestionCacheImages();
    // The recorder is wrapped in a message stack and registered under that stack's interface
    // identifier. The fixture keeps its own reference in FMessages to read the messages
    // afterwards.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        IPtr<IPileGestionMessageSimple>(
            CreerInterface<TPileGestionMessageSimple>(IPtr<IGestionMessageSimple>(FMessages.get())).get()));
  }
  // The dictionary outlives the test, so the entry has to go or the next tests would still find
  // this recorder. The body runs before the members are destroyed, hence while the recorder and
  // the form still exist.
  ~FicheCPChoixColonne() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }

  // Derives the texts from the name and numbers the columns from 1 in list order: "S1" in second
  // place gets the short text "S", the long one "Titre S1" and the number 2.
  static QList<TypeDescriptifColonne> Descriptifs(const QList<TCol>& AColonnes) {
    QList<TypeDescriptifColonne> descriptifs;
    for (const TCol& c : AColonnes) {
      TypeDescriptifColonne d = TypeDescriptifColonne::Create(c.Nom, c.Nom.left(1), u"Titre "_s + c.Nom, QString(),
                                                              c.Visible, c.ToujoursVisible, c.Fixe,
                                                              static_cast<int32_t>(descriptifs.size()) + 1, 0);
      // These two flags are not among the arguments of Create, so they are set on the descriptor
      // afterwards.
      d.Cumulable = c.Cumulable;
      d.FixedRight = c.FixedRight;
      descriptifs.append(d);
    }
    return descriptifs;
  }
  static QList<TCol> Simples(const QStringList& ANoms) {
    QList<TCol> colonnes;
    for (const QString& nom : ANoms) colonnes.append({nom});
    return colonnes;
  }
  // The defaults open a form without grouping levels: a maximum of 0 rules them out whatever count
  // is asked for.
  void Ouvrir(const QList<TCol>& AColonnes, int32_t ANombreCumuls = 0, int32_t AMaxCumuls = 0,
              bool AZeroCumulPermis = false) {
    FFiche->Initialiser(Descriptifs(AColonnes), 0, u"Personnalisation de la liste"_s, AZeroCumulPermis, ANombreCumuls,
                        AMaxCumuls, false);
  }
  TQzSkinTransfert* Transfert() const { return FFiche->PanneauTransfert(); }
  // The destination list holds the shown columns. Its rows count from 1, so {2, 4} selects the
  // second and fourth shown columns.
  void SelectionnerAffichees(const std::vector<int32_t>& ALignes) {
    Transfert()->ListeDestination()->Grille()->AffecterLignesSelectionnees(ALignes);
  }
  // The origin list holds the hidden columns, also numbered from 1, but sorted by label and not by
  // display order.
  void SelectionnerCachees(const std::vector<int32_t>& ALignes) {
    Transfert()->ListeOrigine()->Grille()->AffecterLignesSelectionnees(ALignes);
  }
  // Returns every column with its shown flag; the number of shown ones, which GetResultat returns,
  // goes out through the optional pointer.
  QList<QPair<QString, bool>> Resultat(int32_t* AAffichees = nullptr) const {
    QList<QPair<QString, bool>> resultat;
    const int32_t affichees = FFiche->GetResultat(resultat);
    if (AAffichees) *AAffichees = affichees;
    return resultat;
  }

  IPtr<TMessagesChoixColonne> FMessages = CreerInterface<TMessagesChoixColonne>();
  // Declared after FMessages and so destroyed before it. Tests that need a blank form assign a new
  // one here, after which pointers taken from the old form are no longer valid.
  std::unique_ptr<TFicheCPChoixColonne> FFiche = std::make_unique<TFicheCPChoixColonne>();
};

TEST_F(FicheCPChoixColonne, LaFicheEtSesTextes) {
  // The title before any opening; Initialiser replaces it with the one it is given, as checked
  // further down.
  EXPECT_EQ(FFiche->windowTitle(), u"Personnalisation des listes"_s);
  EXPECT_EQ(FFiche->ClientWidth(), 467);
  EXPECT_EQ(FFiche->ClientHeight(), 424);
  EXPECT_EQ(FFiche->GB_DefinitionCumul->title(), u"Définition des cumuls"_s);
  EXPECT_EQ(FFiche->LabelNombreCumuls->Caption(), u"Nombre de rubriques à cumuler :"_s);
  EXPECT_EQ(FFiche->BtnFermer->Caption(), u"Valider"_s);
  EXPECT_EQ(FFiche->BtnAnnuler->Caption(), u"Annuler"_s);
  EXPECT_EQ(FFiche->BtnAnnuler->width(), 75);
  EXPECT_EQ(FFiche->BtnLargeursParDefaut->Caption(), u"Largeur par défaut des colonnes"_s);
  EXPECT_EQ(FFiche->BtnLargeursParDefaut->width(), 195);
  // isHidden reads the button's own flag. isVisible would be false here in any case, because the
  // form itself has not been shown yet.
  EXPECT_TRUE(FFiche->BtnLargeursParDefaut->isHidden());

  Ouvrir(Simples({u"A"_s, u"B"_s}), 0, 2);
  EXPECT_EQ(FFiche->windowTitle(), u"Personnalisation de la liste"_s);
  EXPECT_EQ(Transfert()->BoutonTous()->Caption(), u"Toutes"_s);
  EXPECT_EQ(Transfert()->BoutonAucun()->Caption(), u"Aucune"_s);
  EXPECT_EQ(FFiche->FicheAide(), u"MFichePersonnaliserLaListe"_s);
  // Zero not allowed: the counts offered start at 1, and no level possible gives none.
  ASSERT_EQ(FFiche->CBNombresCumuls->count(), 2);
  EXPECT_EQ(FFiche->CBNombresCumuls->itemText(0), u"1"_s);
  EXPECT_EQ(FFiche->GetNombreCumuls(), 0);

  int32_t clics = 0;
  // Setting a handler is what reveals the button, so a form without one does not offer the default
  // widths.
  FFiche->SetSurLargeursParDefaut([&clics](QObject*) { ++clics; });
  EXPECT_FALSE(FFiche->BtnLargeursParDefaut->isHidden());
  QTest::mouseClick(FFiche->BtnLargeursParDefaut, Qt::LeftButton);
  EXPECT_EQ(clics, 1);

  // The footer, from the right edge: "Valider", "Annuler", the default widths, help.
  FFiche->show();
  // Lets the pending show and layout events run before positions are read.
  QApplication::processEvents();
  EXPECT_GT(FFiche->BtnFermer->x(), FFiche->BtnAnnuler->x());
  EXPECT_GT(FFiche->BtnAnnuler->x(), FFiche->BtnLargeursParDefaut->x());
  EXPECT_GT(Transfert()->height(), 200);
  EXPECT_GE(Transfert()->y(), FFiche->GB_DefinitionCumul->geometry().bottom());
  // After a resize the grouping box fits its text and the count's row.
  FFiche->resize(600, 500);
  QApplication::processEvents();
  // Runs the form's own placing step after the new size, so that the checks below read settled
  // positions.
  FFiche->QzSkinFormPostResize();
  EXPECT_GE(FFiche->PanelDefinitionCumuls->geometry().bottom(), FFiche->CBNombresCumuls->geometry().bottom());
  // The combo's bottom is measured inside its panel; adding the panel's y brings it into the
  // coordinates of the group box, whose height is the limit.
  EXPECT_LE(FFiche->CBNombresCumuls->geometry().bottom() + FFiche->PanelDefinitionCumuls->y(),
            FFiche->GB_DefinitionCumul->height());
  // QRect::right() is x + width - 1, so this equality means that the button touches the right edge
  // of the footer.
  EXPECT_EQ(FFiche->BtnFermer->geometry().right(), FFiche->PanelPiedDePage->width() - 1);
}

TEST_F(FicheCPChoixColonne, SansCumulLaDefinitionEstCacheeEtLesLignesSansRetrait) {
  const QList<TCol> colonnes{{u"A"_s, true, true}, {u"B"_s}};
  // A column object used on its own, outside the lists, to read cell by cell what the form would
  // have drawn.
  const auto possedee = CreerUnique<TInfoColonneChoixColonne>();
  TInfoColonneChoixColonne& colonne = *possedee;
  colonne.CreateChxCol(FFiche.get(), TypeListeSelection::Destination, u"2"_s, u"Colonnes affichées"_s, 180);
  // Starts from an empty state and an empty cell at each call, so nothing carries over between
  // rows, and checks in passing that every row asked for is read-only.
  auto infos = [&colonne](uint32_t ALigne) {
    TListOrqDrawState etats;
    TypeInfosCell cellule;
    EXPECT_TRUE(colonne.GetInfosCell(ALigne, etats, cellule));
    EXPECT_TRUE(etats.Contient(TOrqDrawState::gdNotEditable));
    return cellule;
  };

  // One level is requested but the maximum is 0, so the request is dropped: the group box is
  // hidden, the level count reads 0 and even the cumulable column A gets no mark.
  Ouvrir(colonnes, 1, 0);
  EXPECT_TRUE(FFiche->GB_DefinitionCumul->isHidden());
  EXPECT_EQ(FFiche->GetNombreCumuls(), 0);
  EXPECT_TRUE(infos(1).FLeftElementInfos.isEmpty());
  EXPECT_TRUE(infos(2).FLeftElementInfos.isEmpty());
  EXPECT_EQ(infos(2).FTexte, u"Titre B"_s);

  // With levels: the level column shows "Sigma", bold, and its level picture; the other one an indent.
  FFiche = std::make_unique<TFicheCPChoixColonne>();
  // The column object was given the previous form, which the line above has just destroyed, so it
  // must be bound to the new one before a cell is read.
  colonne.CreateChxCol(FFiche.get(), TypeListeSelection::Destination, u"2"_s, u"Colonnes affichées"_s, 180);
  Ouvrir(colonnes, 1, 2);
  EXPECT_FALSE(FFiche->GB_DefinitionCumul->isHidden());
  EXPECT_EQ(FFiche->GetColonnesCumul(), QStringList{u"A"_s});
  // A is cumulable and comes first, so it holds level 1, which is also the digit that ends the
  // picture's name.
  const TypeInfosCell niveau = infos(1);
  ASSERT_EQ(niveau.FLeftElementInfos.size(), 1);
  EXPECT_EQ(niveau.FLeftElementInfos[0].FText, u"Sigma"_s);
  EXPECT_TRUE(niveau.FFontStyle.Contient(TFontStyle::fsBold));
  ASSERT_EQ(niveau.FRightElementInfos.size(), 1);
  EXPECT_EQ(niveau.FRightElementInfos[0].FText, u"DeployerPourListe1"_s);
  // B holds no level. The empty element on its left keeps its label in line with those that carry
  // the "Sigma" picture.
  const TypeInfosCell autre = infos(2);
  ASSERT_EQ(autre.FLeftElementInfos.size(), 1);
  EXPECT_EQ(autre.FLeftElementInfos[0].FKind, TElementInfoKind::pkEmpty);
  EXPECT_TRUE(autre.FRightElementInfos.isEmpty());

  // A colour swatch or the palette comes before the rest; an always-visible column is red, a greyed one grey.
  FFiche = std::make_unique<TFicheCPChoixColonne>();
  colonne.CreateChxCol(FFiche.get(), TypeListeSelection::Destination, u"2"_s, u"Colonnes affichées"_s, 180);
  QList<TypeDescriptifColonne> couleurs = Descriptifs({{u"A"_s, true, false, false, true}, {u"B"_s}});
  couleurs[0].Couleur = CouleurRGB(0x00FF00);
  // A is now both always visible and greyed. The red expected below shows that the always-visible
  // colour wins over the grey.
  couleurs[0].Cachee = true;
  couleurs[1].AvecImgPaletteCouleur = true;
  couleurs[1].Cachee = true;
  FFiche->Initialiser(couleurs, 0, u"Titre"_s, false, 0, 0, false);
  const TypeInfosCell pastille = infos(1);
  ASSERT_EQ(pastille.FLeftElementInfos.size(), 1);
  EXPECT_EQ(pastille.FLeftElementInfos[0].FInfoShape.Colors.FClientColor, CouleurRGB(0x00FF00));
  EXPECT_EQ(pastille.FFontColor, CouleurRGB(0xFF0000));
  const TypeInfosCell palette = infos(2);
  ASSERT_EQ(palette.FLeftElementInfos.size(), 1);
  EXPECT_EQ(palette.FLeftElementInfos[0].FText, u"PaletteDesCouleurs"_s);
  EXPECT_EQ(palette.FFontColor, CouleurRGB(0x808080));

  // The lists paint these rows.
  FFiche->show();
  QApplication::processEvents();
  TTalmeoListe* grille = Transfert()->ListeDestination()->Grille();
  // grab() renders the widget into a picture, so the checks below read painted pixels and not cell
  // data. Cell coordinates are used directly as pixel coordinates, which supposes a scale factor
  // of 1.
  const QImage image = grille->grab().toImage();
  // Counts clearly red pixels. The thresholds leave room for the blended edges of the letters, and
  // the right and bottom limits are excluded.
  const auto rouges = [&image](const TRect& ARect) {
    int32_t n = 0;
    for (int32_t y = ARect.Top; y < ARect.Bottom; ++y)
      for (int32_t x = ARect.Left; x < ARect.Right; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 200 && c.green() < 90 && c.blue() < 90) ++n;
      }
    return n;
  };
  // The always-visible column's label is red, the other one's is not. Only the label is looked at: the palette's
  // image before it, square in its row, has red in it.
  const auto libelle = [grille](int32_t ARang) {
    TRect r = grille->CellRect(0, ARang);
    // Skips a square as wide as the row is high, which is the place taken by the picture before
    // the label.
    r.Left += r.Bottom - r.Top;
    return r;
  };
  EXPECT_GT(rouges(libelle(1)), 0);
  EXPECT_EQ(rouges(libelle(2)), 0);
}

TEST_F(FicheCPChoixColonne, LImageDuTitreDUneColonnePrecedeSonLibelle) {
  QImage bleue(12, 12, QImage::Format_ARGB32);
  bleue.fill(QColor(0, 0, 255));
  QList<TypeDescriptifColonne> descriptifs = Descriptifs(Simples({u"A"_s, u"B"_s}));
  descriptifs[0].Image = &bleue;
  FFiche->Initialiser(descriptifs, 0, u"Personnalisation de la liste"_s, false, 0, 0, false);
  FFiche->show();
  QApplication::processEvents();
  TTalmeoListe* grille = Transfert()->ListeDestination()->Grille();
  const QImage image = grille->grab().toImage();
  const auto bleus = [&image](const TRect& ARect) {
    int32_t n = 0;
    for (int32_t y = ARect.Top; y < ARect.Bottom; ++y)
      for (int32_t x = ARect.Left; x < ARect.Right; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.blue() > 200 && c.red() < 60 && c.green() < 60) ++n;
      }
    return n;
  };
  // The picture has 12 x 12 = 144 blue pixels. A threshold of 20 leaves room for scaling and for
  // blended edges, while the row without a picture must have none.
  EXPECT_GT(bleus(grille->CellRect(0, 1)), 20);
  EXPECT_EQ(bleus(grille->CellRect(0, 2)), 0);
}

// With every column fixed the order is frozen by each route tried: the arrow state, the move of
// the selection and a direct call to DeplacerElement.
TEST_F(FicheCPChoixColonne, ToutesFixesRienNeBouge) {
  Ouvrir({{u"A"_s, true, false, true}, {u"B"_s, true, false, true}, {u"C"_s, true, false, true}});
  EXPECT_TRUE(FFiche->GetToutesFixes());
  EXPECT_EQ(FFiche->FicheAide(), u"MFichePersoListeSaufOrdre"_s);
  SelectionnerAffichees({1});
  // Both start at true, so the false checked below can only come from the call.
  bool bas = true, haut = true;
  Transfert()->EtatsFlechesDestination(bas, haut);
  EXPECT_FALSE(bas);
  Transfert()->DeplacerSelection(1);
  FFiche->DeplacerElement(1, 3);
  EXPECT_EQ(FFiche->NomsAffiches(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
  EXPECT_EQ(FFiche->Ordre(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
}

// Levels are taken from the top of the display order, so the columns in the first places must all
// be cumulable. Here A and B are, C is not, and D comes too late to help.
TEST_F(FicheCPChoixColonne, UnNombreDeNiveauxImpossibleEstRefuseAvecSonMessage) {
  Ouvrir({{u"A"_s, true, true}, {u"B"_s, true, true}, {u"C"_s}, {u"D"_s, true, true}}, 2, 3);
  ASSERT_EQ(FFiche->CBNombresCumuls->count(), 3);
  // Zero is not offered, so index i stands for i + 1 levels: index 1 is the two levels requested.
  EXPECT_EQ(FFiche->CBNombresCumuls->currentIndex(), 1);
  // Asks for three levels. The third column is C, which is not cumulable, so the form shows its
  // message and puts the combo back on index 1.
  QTest::keyClick(FFiche->CBNombresCumuls, Qt::Key_Down);
  ASSERT_EQ(FMessages->Messages.size(), 1);
  EXPECT_EQ(FMessages->Messages[0].first, u"Seules les colonnes marquées de (Σ) peuvent être cumulables"_s);
  EXPECT_EQ(FMessages->Messages[0].second, u"Modification impossible"_s);
  EXPECT_EQ(FFiche->CBNombresCumuls->currentIndex(), 1);
  EXPECT_EQ(FFiche->GetNombreCumuls(), 2);

  // One level is possible.
  QTest::keyClick(FFiche->CBNombresCumuls, Qt::Key_Up);
  EXPECT_EQ(FMessages->Messages.size(), 1);
  EXPECT_EQ(FFiche->GetNombreCumuls(), 1);
  EXPECT_EQ(FFiche->GetColonnesCumul(), QStringList{u"A"_s});
}

TEST_F(FicheCPChoixColonne, LaDerniereColonneDeNiveauNePassePasSousUneNonCumulable) {
  Ouvrir({{u"A"_s, true, true}, {u"B"_s, true, true}, {u"C"_s}, {u"D"_s, true, true}}, 2, 3);
  EXPECT_EQ(FFiche->GetColonnesCumul(), (QStringList{u"A"_s, u"B"_s}));
  // Row 2 is B, the last of the two levels. Moving it down would bring C into second place, so
  // only the up arrow stays available.
  SelectionnerAffichees({2});
  bool bas = true, haut = false;
  Transfert()->EtatsFlechesDestination(bas, haut);
  EXPECT_FALSE(bas);
  EXPECT_TRUE(haut);
  ASSERT_TRUE(Transfert()->OnAcceptMove);
  // The callback takes positions counted from 0, unlike the rows of the grid: (1, 2) moves row 2
  // to row 3.
  EXPECT_FALSE(Transfert()->OnAcceptMove(Transfert(), 1, 2));  // dropped on row 3
  EXPECT_TRUE(Transfert()->OnAcceptMove(Transfert(), 1, 0));
  // Dragged over the list: refused on row 3, accepted on row 1.
  TQzSkinListe* affichees = Transfert()->ListeDestination();
  // A drag object built by hand lets the list's drag handler be asked directly, without mouse
  // events. The pairs passed below are column and row, with rows counted from 1.
  TDragControlTalmeo glisse(affichees->Grille(), TDragAction::dlaChangerPosition);
  affichees->OnDragInfos(affichees, &glisse, TDragState::dsDragMove, {0, 2}, {0, 3});
  EXPECT_FALSE(glisse.AcceptDrag);
  affichees->OnDragInfos(affichees, &glisse, TDragState::dsDragMove, {0, 2}, {0, 1});
  EXPECT_TRUE(glisse.AcceptDrag);
  // Nor may the column that is not cumulable take a level's place.
  SelectionnerAffichees({3});
  // Moves C from row 3 to row 2. It would become the second of two levels, which a column that is
  // not cumulable cannot be.
  EXPECT_FALSE(Transfert()->OnAcceptMove(Transfert(), 2, 1));
}

TEST_F(FicheCPChoixColonne, LaPremiereDeposeeSurLaQuatriemeLigne) {
  Ouvrir(Simples({u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}));
  FFiche->show();
  QApplication::processEvents();
  TFicheCPChoixColonne* fiche = FFiche.get();
  // Restricts the search for the drop target to this form's own children, so the result does not
  // depend on other windows lying over the same point of the screen.
  TGestionGlissement::Instance().DefinirRechercheCible([fiche](const QPoint& AGlobal) -> QWidget* {
    const QPoint point = fiche->mapFromGlobal(AGlobal);
    return fiche->rect().contains(point) ? fiche->childAt(point) : nullptr;
  });
  // Runs on every way out, including an early return from an ASSERT. A drag still in progress is
  // cancelled first, then the search function is removed, because it captures a pointer to a form
  // that dies with the test.
  const auto fin = qScopeGuard([] {
    if (TGestionGlissement::Instance().EnCours()) TGestionGlissement::Instance().Terminer(QPoint(), false);
    TGestionGlissement::Instance().DefinirRechercheCible(nullptr);
  });
  TTalmeoListe* grille = Transfert()->ListeDestination()->Grille();
  const auto centre = [grille](int32_t ARow) {
    const TRect r = grille->CellRect(0, ARow);
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  };
  // The picture is dropped: the call is there to have the list painted before the mouse is
  // pressed.
  grille->grab();
  QTest::mousePress(grille, Qt::LeftButton, {}, centre(1));
  // This first small move only has to start the drag, which is asserted before the pointer goes on
  // to row 4.
  QTest::mouseMove(grille, centre(1) + QPoint(0, 12));
  ASSERT_TRUE(TGestionGlissement::Instance().EnCours());
  QTest::mouseMove(grille, centre(4));
  QTest::mouseRelease(grille, Qt::LeftButton, {}, centre(4));
  // A takes the row it was dropped on, the fourth, and B, C and D each move up by one; E stays in
  // place.
  const QStringList attendu{u"B"_s, u"C"_s, u"D"_s, u"A"_s, u"E"_s};
  EXPECT_EQ(FFiche->NomsAffiches(), attendu);
  int32_t affichees = 0;
  const auto resultat = Resultat(&affichees);
  EXPECT_EQ(affichees, 5);
  QStringList noms;
  for (const auto& [nom, affiche] : resultat) {
    noms << nom;
    EXPECT_TRUE(affiche);
  }
  EXPECT_EQ(noms, attendu);
}

TEST_F(FicheCPChoixColonne, LesColonnesRemontreesRetrouventLeurOrdreRelatif) {
  // The display order differs from the names' order: the hidden list sorts by label, the shown one by display.
  Ouvrir(Simples({u"C"_s, u"A"_s, u"E"_s, u"B"_s, u"D"_s}));
  SelectionnerAffichees({2, 4});  // A and B
  Transfert()->TransfererSelectionVersOrigine();
  EXPECT_EQ(FFiche->NomsAffiches(), (QStringList{u"C"_s, u"E"_s, u"D"_s}));
  EXPECT_FALSE(FFiche->GetDescriptifs()[u"A"_s].Visible);
  // Hidden columns are listed by label: "Titre A" comes before "Titre B".
  EXPECT_EQ(FFiche->GetNomColonne(TypeListeSelection::Origine, 1), u"A"_s);
  EXPECT_EQ(FFiche->GetNomColonne(TypeListeSelection::Origine, 2), u"B"_s);
  // A hidden column keeps its place in the overall order, so A is still second and B fourth, only
  // with their flag at false.
  EXPECT_EQ(Resultat(), (QList<QPair<QString, bool>>{
                            {u"C"_s, true}, {u"A"_s, false}, {u"E"_s, true}, {u"B"_s, false}, {u"D"_s, true}}));

  // Selected in reverse on purpose: the columns return to their former places, A after C and B
  // after E, whatever the order of the selection.
  SelectionnerCachees({2, 1});
  Transfert()->TransfererSelectionVersDestination();
  EXPECT_EQ(FFiche->NomsAffiches(), (QStringList{u"C"_s, u"A"_s, u"E"_s, u"B"_s, u"D"_s}));
  EXPECT_TRUE(FFiche->GetDescriptifs()[u"B"_s].Visible);
}

TEST_F(FicheCPChoixColonne, LeResultatDonneChaqueColonneUneFoisDansLOrdre) {
  Ouvrir({{u"A"_s}, {u"B"_s, false}, {u"C"_s}, {u"D"_s, false}});
  int32_t affichees = 0;
  // All four columns come back, hidden ones included, while the returned count covers only the two
  // shown.
  EXPECT_EQ(Resultat(&affichees), (QList<QPair<QString, bool>>{
                                      {u"A"_s, true}, {u"B"_s, false}, {u"C"_s, true}, {u"D"_s, false}}));
  EXPECT_EQ(affichees, 2);
  QList<TypeDescriptifColonne> descriptifs;
  FFiche->GetDescriptifsResultat(descriptifs);
  ASSERT_EQ(descriptifs.size(), 4);
  // Ranks are numbered from 1 over all the columns, so a hidden one uses up a rank too.
  for (qsizetype i = 0; i < descriptifs.size(); ++i) EXPECT_EQ(descriptifs[i].Rang, i + 1);
  EXPECT_FALSE(descriptifs[1].Visible);
  TypeListe<QString> noms;
  FFiche->GetColonnesAffichees(noms);
  EXPECT_EQ(noms.ToArray(), (QList<QString>{u"A"_s, u"C"_s}));
}

// One row of the table below: the columns and levels to open with, the column asked about, the
// rows selected at that moment and the expected answer. The maximum comes last so that most cases
// can leave it at 3.
struct TCasPassage {
  const char* Nom;
  QList<TCol> Colonnes;
  int32_t NombreCumuls;
  QString Colonne;
  std::vector<int32_t> Selection;
  bool Accepte;
  int32_t MaxCumuls = 3;
};

TEST_F(FicheCPChoixColonne, LesPassagesSelonLesReglesDesColonnes) {
  // A level's column may be hidden only if the columns that stay can still fill the levels. With
  // one level over A, B, C, hiding A leaves B, which is cumulable. If B is selected too it leaves
  // with A, so the answer is no. With two levels, A may go when B and C remain but not when B is
  // alone. In B, A with only A cumulable, A comes second and holds no level, so it is free to go.
  const QList<TCasPassage> cas{
      {"toujours visible", {{u"A"_s, true, false, false, true}, {u"B"_s}}, 0, u"A"_s, {1}, false},
      {"fixée à droite", {{u"A"_s}, {u"B"_s, true, false, false, false, true}}, 0, u"B"_s, {2}, false},
      {"sans niveau", {{u"A"_s, true, true}, {u"B"_s}}, 0, u"A"_s, {1}, true, 0},
      {"niveau suivi d'une cumulable", {{u"A"_s, true, true}, {u"B"_s, true, true}, {u"C"_s}}, 1, u"A"_s, {1}, true},
      {"niveau suivi d'une non cumulable", {{u"A"_s, true, true}, {u"B"_s}}, 1, u"A"_s, {1}, false},
      {"seule colonne, de niveau", {{u"A"_s, true, true}}, 1, u"A"_s, {1}, false},
      {"niveau perdu derrière une non cumulable", {{u"B"_s}, {u"A"_s, true, true}}, 1, u"A"_s, {2}, true},
      {"niveau suivi d'une cumulable choisie aussi", {{u"A"_s, true, true}, {u"B"_s, true, true}}, 1, u"A"_s, {1, 2},
       false},
      {"deux niveaux et une cumulable après", {{u"A"_s, true, true}, {u"B"_s, true, true}, {u"C"_s, true, true}}, 2,
       u"A"_s, {1}, true},
      {"deux niveaux sans cumulable après", {{u"A"_s, true, true}, {u"B"_s, true, true}}, 2, u"A"_s, {1}, false},
  };
  for (const TCasPassage& c : cas) {
    // Adds the case's name to a failure message, since all the cases share the same check.
    SCOPED_TRACE(c.Nom);
    FFiche = std::make_unique<TFicheCPChoixColonne>();
    Ouvrir(c.Colonnes, c.NombreCumuls, c.MaxCumuls);
    // The selection is set before the question because the answer takes into account which other
    // columns would leave at the same time.
    SelectionnerAffichees(c.Selection);
    EXPECT_EQ(FFiche->PeutPasser(FFiche->ElementDe(c.Colonne), TypeRequete::SelecVersOrig), c.Accepte);
  }
}

TEST_F(FicheCPChoixColonne, LaFabriqueDonneUneFicheLibereeAvecSaDerniereReference) {
  const auto fabrique = CreerInterface<TInstanciateurFicheCPColonne>();
  IPtr<IFicheCPChoixColonne> fiche;
  QWidget proprietaire;
  fabrique->CreerFiche(fiche, &proprietaire);
  ASSERT_TRUE(fiche);
  fiche->Initialiser(Descriptifs(Simples({u"A"_s, u"B"_s})), 0, u"Titre"_s, false, 0, 0, true);
  // A QPointer becomes null when its object is destroyed, which is how the end of the form is
  // observed below.
  QPointer<TFicheCPChoixColonne> forme = proprietaire.findChild<TFicheCPChoixColonne*>();
  ASSERT_TRUE(forme);
  EXPECT_EQ(fiche->GetNomColonne(TypeListeSelection::Destination, 2), u"B"_s);

  // "Valider" answers OK, "Annuler" Cancel.
  QTimer::singleShot(0, forme, [forme] { QTest::mouseClick(forme->BtnFermer, Qt::LeftButton); });
  EXPECT_EQ(fiche->ShowModal(), mrOk);
  QTimer::singleShot(0, forme, [forme] { QTest::mouseClick(forme->BtnAnnuler, Qt::LeftButton); });
  EXPECT_EQ(fiche->ShowModal(), mrCancel);

  fiche = nullptr;
  // Deferred deletions are normally carried out by an event loop; none runs here, so they are
  // delivered by hand before the pointer is checked.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(forme);

  // A form freed with its owner leaves an empty dialog.
  {
    // The form belongs to this widget and is destroyed at the end of the block, while the
    // interface reference stays held. The calls that follow must then answer with neutral values:
    // cancelled and no level.
    QWidget autre;
    fabrique->CreerFiche(fiche, &autre);
  }
  EXPECT_EQ(fiche->ShowModal(), mrCancel);
  EXPECT_EQ(fiche->GetNombreCumuls(), 0);
}

// With levels by flag, the flagged columns come first, then the other cumulable ones in display order; any move goes.
TEST_F(FicheCPChoixColonne, LesNiveauxParIndicateurSuiventLesColonnesMarquees) {
  QList<TypeDescriptifColonne> descriptifs =
      Descriptifs({{u"A"_s, true, true}, {u"B"_s}, {u"C"_s, true, true}, {u"D"_s, true, true}});
  // D is last in display order but flagged, which sets the order by flag apart from the order by
  // position.
  descriptifs[3].Cumulee = true;
  // Chosen before Initialiser, which then works out the levels from the flags.
  FFiche->SetCumulParIndicateur(true);
  FFiche->Initialiser(descriptifs, 0, u"Titre"_s, false, 2, 3, false);
  EXPECT_EQ(FFiche->GetNombreCumuls(), 2);
  // Two levels: the flagged D takes the first, then A, the first other cumulable column, takes the
  // second. C would be next but no level is left.
  EXPECT_EQ(FFiche->GetColonnesCumul(), (QStringList{u"D"_s, u"A"_s}));
  // Only A, C and D are cumulable, so three levels can be filled and four cannot.
  EXPECT_FALSE(FFiche->NombreCumulsPossible(4));
  EXPECT_TRUE(FFiche->NombreCumulsPossible(3));
  const auto possedee = CreerUnique<TInfoColonneChoixColonne>();
  possedee->CreateChxCol(FFiche.get(), TypeListeSelection::Destination, u"2"_s, u"Colonnes affichées"_s, 180);
  EXPECT_EQ(possedee->NiveauCumul(4, u"D"_s), 1);
  EXPECT_EQ(possedee->NiveauCumul(1, u"A"_s), 2);
  EXPECT_EQ(possedee->NiveauCumul(3, u"C"_s), 0);
  SelectionnerAffichees({2});
  // B is not cumulable and goes above A, a level's column; levels that follow the display order
  // would not allow it.
  EXPECT_TRUE(FFiche->PeutDeplacer(2, 1));

  QList<TypeDescriptifColonne> resultat;
  FFiche->GetDescriptifsResultat(resultat);
  QList<bool> cumulees;
  for (const TypeDescriptifColonne& d : resultat) cumulees << d.Cumulee;
  // The result is in display order A, B, C, D. A comes back flagged although it was not at the
  // start, because it was given the second level.
  EXPECT_EQ(cumulees, (QList<bool>{true, false, false, true}));
}

// Columns of one super-column are chosen together and handed back one by one, ranked after those before them.
TEST_F(FicheCPChoixColonne, LesSurcolonnesSontChoisiesEnBlocEtRenduesColonneParColonne) {
  QList<TypeDescriptifColonne> descriptifs = Descriptifs({{u"A"_s}, {u"S1"_s, true, true}, {u"S2"_s, true, true},
                                                          {u"B"_s, false}});
  // The shared index 4 joins S1 and S2 into a single entry named "Surcol_4". Only S1 receives the
  // text "Période", and the entry takes its label from it.
  descriptifs[1].IndexSurcolonne = 4;
  descriptifs[1].LibelleCourt = u"Période"_s;
  descriptifs[2].IndexSurcolonne = 4;
  FFiche->SetAvecSurcolonnes(true);
  FFiche->Initialiser(descriptifs, 0, u"Titre"_s, false, 1, 0, false);
  EXPECT_EQ(FFiche->Ordre(), (QStringList{u"A"_s, u"Surcol_4"_s, u"B"_s}));
  const TypeDescriptifColonne surcolonne = FFiche->GetDescriptifs()[u"Surcol_4"_s];
  EXPECT_EQ(surcolonne.LibelleLong, u"Période"_s);
  EXPECT_EQ(surcolonne.Souscolonnes.size(), 2);
  EXPECT_EQ(FFiche->NomsAffiches(), (QStringList{u"A"_s, u"Surcol_4"_s}));

  // Row 2 is the whole super-column, so a single transfer hides both S1 and S2.
  SelectionnerAffichees({2});
  Transfert()->TransfererSelectionVersOrigine();
  QList<TypeDescriptifColonne> resultat;
  FFiche->GetDescriptifsResultat(resultat);
  QStringList noms;
  QList<int32_t> rangs;
  QList<bool> visibles;
  for (const TypeDescriptifColonne& d : resultat) {
    noms << d.Nom;
    rangs << d.Rang;
    visibles << d.Visible;
  }
  // The entry is replaced by its members in their original order, with ranks 2 and 3, so B moves
  // on to rank 4. Both members carry the hidden state of their entry.
  EXPECT_EQ(noms, (QStringList{u"A"_s, u"S1"_s, u"S2"_s, u"B"_s}));
  EXPECT_EQ(rangs, (QList<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(visibles, (QList<bool>{true, false, false, false}));
}

// A screen's extra panel sits above the footer and hears of every change with the shown columns and levels.
class TFournisseurPanneauEssai : public TObjetInterfacable, public IFournisseurPanneauChoixColonne {
  ORQ_INTERFACES(TFournisseurPanneauEssai, TObjetInterfacable, IFournisseurPanneauChoixColonne)
 public:
  TFournisseurPanneauEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {
    Controle->resize(100, 40);
    DefinirAlignement(Controle.get(), TAlign::alBottom);
  }
  QWidget* GetControle() override { return Controle.get(); }
  bool GetAvecNotifications() override { return true; }
  void SurChangementColonnes(const QStringList& AColonnes, int32_t ANombreCumuls) override {
    Notifications.append({AColonnes, ANombreCumuls});
  }
  // Owned here even though the form becomes its Qt parent. The form has to give it back before
  // being destroyed, otherwise Qt would delete it as a child and this pointer would delete it
  // again.
  std::unique_ptr<QWidget> Controle = std::make_unique<QWidget>();
  QList<QPair<QStringList, int32_t>> Notifications;
};

TEST_F(FicheCPChoixColonne, LePanneauDUnFournisseurEstPlaceEtPrevenu) {
  const auto fournisseur = CreerInterface<TFournisseurPanneauEssai>();
  // Given before the opening, so that the first notification already reaches the provider.
  FFiche->SetFournisseurPanneau(IPtr<IInterface>(static_cast<IFournisseurPanneauChoixColonne*>(fournisseur.get())));
  Ouvrir(Simples({u"A"_s, u"B"_s}));
  EXPECT_EQ(fournisseur->Controle->parentWidget(), FFiche.get());
  EXPECT_LE(fournisseur->Controle->geometry().bottom(), FFiche->PanelPiedDePage->y());
  EXPECT_LE(Transfert()->geometry().bottom(), fournisseur->Controle->y());
  ASSERT_FALSE(fournisseur->Notifications.isEmpty());
  EXPECT_EQ(fournisseur->Notifications.last().first, (QStringList{u"A"_s, u"B"_s}));
  SelectionnerAffichees({1});
  Transfert()->TransfererSelectionVersOrigine();
  EXPECT_EQ(fournisseur->Notifications.last().first, QStringList{u"B"_s});

  // Gives the panel back without a parent and cuts the notifications: the transfer below still
  // takes place but the recorded count must not change.
  FFiche->LibererFournisseurPanneau();
  EXPECT_EQ(fournisseur->Controle->parentWidget(), nullptr);
  const auto nombre = fournisseur->Notifications.size();
  SelectionnerAffichees({1});
  Transfert()->TransfererSelectionVersOrigine();
  EXPECT_EQ(fournisseur->Notifications.size(), nombre);
}

TEST_F(FicheCPChoixColonne, LaVarianteDynamiqueAjouteEtRetireLesColonnesGenerees) {
  const auto utilitaire = CreerInterface<TUtilitaireDynamiqueEssai>();
  const auto sansLibelle = CreerInterface<TUtilitaireDynamiqueEssai>();
  // Cleared before the form is created, because the rows with their combo boxes are built at that
  // moment.
  sansLibelle->Libelle.clear();
  const auto fabrique = CreerInterface<TInstanciateurFicheCPColonne>();
  IPtr<IFicheCPChoixColonne> fiche;
  QWidget proprietaire;
  fabrique->CreerFicheDynamique(fiche, &proprietaire,
                                {IPtr<IUtilitaireAffichageColonneDynamique>(utilitaire.get()),
                                 IPtr<IUtilitaireAffichageColonneDynamique>(sansLibelle.get())});
  // The utilities are told of the opening as soon as the form is created, before Initialiser and
  // before it is shown.
  EXPECT_EQ(utilitaire->Ouvertures, 1);
  EXPECT_EQ(sansLibelle->Ouvertures, 1);
  auto* forme = proprietaire.findChild<TFicheCPChoixColonneDynamique*>();
  ASSERT_TRUE(forme);
  // Only the utility with a caption gets its row.
  ASSERT_EQ(forme->Combos().size(), 2);
  ASSERT_TRUE(forme->Combos()[0]);
  EXPECT_FALSE(forme->Combos()[1]);
  EXPECT_EQ(forme->Combos()[0]->count(), 4);
  fiche->Initialiser(Descriptifs(Simples({u"A"_s, u"B"_s})), 0, u"Titre"_s, false, 0, 0, false);

  // From 0 to 2 the utility names G1 and G2. G1 is shown by default and joins the shown list at
  // the end, G2 goes to the hidden one. The current count is updated only afterwards, because the
  // names depend on the old value.
  forme->ChangerNombre(0, 2);
  utilitaire->Courant = 2;
  EXPECT_EQ(forme->NomsAffiches(), (QStringList{u"A"_s, u"B"_s, u"G1"_s}));
  EXPECT_EQ(fiche->GetNomColonne(TypeListeSelection::Origine, 1), u"G2"_s);
  // From 2 to 1 the utility names G2 as the column to remove. The hidden list is then empty, and
  // asking for a row that does not exist gives an empty name.
  forme->ChangerNombre(0, 1);
  utilitaire->Courant = 1;
  EXPECT_EQ(fiche->GetNomColonne(TypeListeSelection::Origine, 1), QString());
  // From 1 to 3 adds G2 and G3 and leaves G1 alone. The result then has five columns, of which
  // four are shown: A, B, G1 and G3.
  forme->ChangerNombre(0, 3);
  utilitaire->Courant = 3;
  EXPECT_EQ(forme->NomsAffiches(), (QStringList{u"A"_s, u"B"_s, u"G1"_s, u"G3"_s}));
  EXPECT_EQ(fiche->GetNomColonne(TypeListeSelection::Origine, 1), u"G2"_s);
  QList<QPair<QString, bool>> resultat;
  EXPECT_EQ(fiche->GetResultat(resultat), 4);
  EXPECT_EQ(resultat.size(), 5);

  QTimer::singleShot(0, forme, [forme] { QTest::mouseClick(forme->BtnAnnuler, Qt::LeftButton); });
  EXPECT_EQ(fiche->ShowModal(), mrCancel);
  // Both utilities hear of the cancellation, including the one that has no row in the form.
  EXPECT_EQ(utilitaire->Annulations, 1);
  EXPECT_EQ(sansLibelle->Annulations, 1);
}

// Registers the chooser's factory and gives the list the columns A, B and C.
void PreparerListeABC(TQzSkinListe& AListe) {
  // The variable is shared by the whole process, so each test that calls this function sets it
  // back to null at its end.
  TVariableInstanciateursServicesListe::Set(
      IPtr<IInstanciateursServicesListe>(CreerInterface<TInstanciateursServicesListe>().get()));
  AListe.resize(500, 250);
  AListe.show();
  // Empties the list first, so that A, B and C are its only columns.
  AListe.SupprimerColonnes();
  for (const QString& nom : {u"A"_s, u"B"_s, u"C"_s}) {
    auto* colonne = Creer<TInfoColonne>();
    colonne->CreateTitre(nom, nom, u"Titre "_s + nom, 50, QString());
    colonne->Autorisee = true;
    AListe.AjouterColonne(colonne);
  }
}

// The key button of a list opens the chooser registered with the services and applies what the user chose.
TEST_F(FicheCPChoixColonne, LeBoutonCleDeLaListeOuvreLeChoixEtAppliqueLeResultat) {
  TQzSkinListe liste;
  PreparerListeABC(liste);
  // The list creates the dialog itself and blocks in it, so the test has no pointer to the form.
  // The timer looks for a visible chooser among the top-level windows, hides row 2, which is B,
  // and confirms.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* fiche = dynamic_cast<TFicheCPChoixColonne*>(w); fiche && fiche->isVisible()) {
        fiche->PanneauTransfert()->ListeDestination()->Grille()->AffecterLignesSelectionnees({2});
        fiche->PanneauTransfert()->TransfererSelectionVersOrigine();
        QTest::mouseClick(fiche->BtnFermer, Qt::LeftButton);
      }
  });
  ASSERT_TRUE(liste.PersonnaliserColonnes);
  liste.PersonnaliserColonnes();
  EXPECT_TRUE(liste.ColonneAffichee(u"A"_s));
  EXPECT_FALSE(liste.ColonneAffichee(u"B"_s));
  EXPECT_TRUE(liste.ColonneAffichee(u"C"_s));
  TVariableInstanciateursServicesListe::Set(nullptr);
}

// A colour column gets the colour palette's picture in the chooser that the list's key button opens; the others
// do not.
TEST_F(FicheCPChoixColonne, UneColonneDeCouleursPorteLaPaletteDansLeChoixOuvertParLaCle) {
  TQzSkinListe liste;
  PreparerListeABC(liste);
  auto* couleurs = Creer<TInfoColonne>();
  couleurs->CreateTitre(u"Couleur"_s, u"Couleur"_s, u"Couleur du cours"_s, 50, QString());
  couleurs->Autorisee = true;
  couleurs->GenreColonne = GenreColonnePaletteCouleurs;
  liste.AjouterColonne(couleurs);
  // The button must be switched on before it is looked up in the vertical scroll bar further down.
  liste.SetAvecBouton(TypeBoutonInterne::bCle, true);
  QHash<QString, bool> palette;
  // The callback only collects what it sees and closes the dialog; the comparison is made once the
  // click that opened it has returned.
  QTimer::singleShot(0, [&palette] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* choix = dynamic_cast<TFicheCPChoixColonne*>(w); choix && choix->isVisible()) {
        // Each displayed column's title in the chooser, and whether the palette's picture comes before it.
        TTalmeoListe* grille = choix->PanneauTransfert()->ListeDestination()->Grille();
        // "2" is the name of the column that carries the titles in the shown list, the same name
        // that other tests pass to CreateChxCol.
        TAbstractInfoColonneBase* titres = grille->GetInfoColonneParNom(u"2"_s);
        for (int32_t ligne = 1; titres && ligne <= grille->RowCount(); ++ligne) {
          TListOrqDrawState etats;
          TypeInfosCell cellule;
          if (!titres->GetInfosCell(static_cast<uint32_t>(ligne), etats, cellule)) continue;
          // The list of left elements may be empty, so its size is tested before the first element
          // is read.
          palette.insert(cellule.FTexte, !cellule.FLeftElementInfos.isEmpty() &&
                             cellule.FLeftElementInfos[0].FText == u"PaletteDesCouleurs"_s);
        }
        QTest::mouseClick(choix->BtnAnnuler, Qt::LeftButton);
      }
  });
  TQzSkinListeBoutonImage* cle = liste.AscenseurV()->BoutonInterneExistant(TypeBoutonInterne::bCle);
  ASSERT_TRUE(cle);
  QTest::mouseClick(cle, Qt::LeftButton, {}, cle->rect().center());
  EXPECT_EQ(palette, (QHash<QString, bool>{
                         {u"Titre A"_s, false}, {u"Titre B"_s, false}, {u"Titre C"_s, false}, {u"Couleur du cours"_s, true}}));
  TVariableInstanciateursServicesListe::Set(nullptr);
}

// The key is sent to the list and not to the form, because the list has the focus while the user
// is choosing and must let Escape reach the dialog.
TEST_F(FicheCPChoixColonne, EchapAnnuleLeChoixDepuisLaListeQuiALeFocus) {
  TQzSkinListe liste;
  PreparerListeABC(liste);
  bool fermee = false;
  QTimer::singleShot(0, [&fermee] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* fiche = dynamic_cast<TFicheCPChoixColonne*>(w); fiche && fiche->isVisible()) {
        TTalmeoListe* grille = fiche->PanneauTransfert()->ListeDestination()->Grille();
        // B is moved to the hidden side first, so that cancelling has a change to discard.
        grille->AffecterLignesSelectionnees({2});
        fiche->PanneauTransfert()->TransfererSelectionVersOrigine();
        grille->setFocus();
        QTest::keyClick(grille, Qt::Key_Escape);
        fermee = !fiche->isVisible();
        // If Escape did not close the form, the cancel button does: the test then fails on its
        // check instead of staying blocked in the modal loop.
        if (!fermee) QTest::mouseClick(fiche->BtnAnnuler, Qt::LeftButton);
      }
  });
  liste.PersonnaliserColonnes();
  EXPECT_TRUE(fermee) << "Escape is the dialog's cancel key";
  EXPECT_TRUE(liste.ColonneAffichee(u"B"_s)) << "a cancelled choice changes nothing";
  TVariableInstanciateursServicesListe::Set(nullptr);
}

}  // namespace TestFicheCPChoixColonneNs
