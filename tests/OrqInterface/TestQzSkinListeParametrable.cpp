/*
 * Tests the control that sets the columns of a printed list against a zone given in millimetres.
 * Printed widths are in tenths of a millimetre, and the zone's pixels over its millimetres give
 * the scale between them and the pixel widths. A test therefore adds its columns and calls
 * SetLargeurZoneMm before it reads widths, the separation or painted pixels; without that call
 * nothing is converted. Sizing a column or typing a value goes the other way, into
 * LargeurImpression, and is reported by the control's events or, where no event is set, by the
 * column manager.
 */
#include "Listes/QzSkinListeParametrable.h"

#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Dessin/DessinCanevas.h"
#include "Dessin/ImpressionDessin.h"
#include "Dessin/JeuxCouleurs.h"
#include "AlertesEnregistrees.h"
#include "ColonneListeEssai.h"
#include "Listes/EditionCelluleListe.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Objets/ObjetInterfacable.h"
#include "OutilsDessin.h"

#include "CommunProduits/Affichage/Themes/QzCurseurs.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace TestQzSkinListeParametrableNs {

// Counts what the control reports to its column manager and keeps the sorts it is given, so that a
// test can tell a call that came from one that an event took instead.
class TGestionnaireColonnesEssai : public TObjetInterfacable, public IGestionnaireColonnes {
  ORQ_INTERFACES(TGestionnaireColonnesEssai, TObjetInterfacable, IGestionnaireColonnes)

 public:
  // The object lives until its last reference is released; the test holds one and can read the
  // counters while the control uses it.
  TGestionnaireColonnesEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void ActualiserPointeurInfosColonne() override { ++Actualisations; }
  void ColonneDeplacee() override { ++Deplacements; }
  void TrierColonnes(const TypeTrisChanges& ATris) override { Tris.push_back(ATris); }
  int32_t Actualisations = 0, Deplacements = 0;
  std::vector<TypeTrisChanges> Tris;
};

// The control 500 pixels wide: its printed zone takes 400 of them, so 200 mm make 2 pixels a millimetre.
class QzSkinListeParametrable : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    // The host is larger than the control, so the tests can widen the control to 600 pixels inside
    // it.
    FHote.resize(700, 400);
    FControle = new TQzSkinListeParametrable(&FHote);
    FControle->setGeometry(0, 0, 500, 300);
    FHote.show();
    // Delivers the pending show and resize events, so that a test starts from a control already
    // laid out.
    QApplication::processEvents();
  }
  void TearDown() override {
    // The control is a child of FHote, which is destroyed only with the fixture. Deleted here, it
    // leaves its parent's children and is not deleted twice.
    delete FControle;
    FixtureDessin::TearDown();
  }
  // Columns of these printed widths (tenths of a millimetre), 50 pixels wide each before any zone is known.
  void AjouterColonnes(std::initializer_list<int32_t> ALargeursImpression) {
    int32_t n = 0;
    for (const int32_t largeur : ALargeursImpression) {
      auto* colonne = Creer<TColonneListeEssai>();
      // The names count from 1, as the list's column numbers do: C1 is column number 1 and the
      // grid's column 0.
      colonne->Nom = u"C%1"_s.arg(++n);
      colonne->TitreLong = colonne->Nom;
      colonne->Largeur = 50;
      colonne->LargeurImpression = largeur;
      FControle->Liste()->AjouterColonne(colonne);
    }
    // The columns are applied once, after the last one is added.
    FControle->Liste()->AppliquerColonnes();
  }
  TTalmeoListe* Grille() const { return FControle->Liste()->Grille(); }
  int32_t XSeparation() const { return FControle->PanneauSeparation()->x(); }
  // The rightmost pixel of the dimension line's colour on the band's middle row.
  int32_t FinLigneCote() const {
    // The scan goes from the right, so the first match is the line's end; -1 means that the line
    // is not painted. In a band 18 pixels high the row read is 18 / 2 - 1 = 8.
    const QImage image = FControle->PanneauZoneImprimee()->grab().toImage();
    const int32_t y = image.height() / 2 - 1;
    for (int32_t x = image.width() - 1; x >= 0; --x)
      if (Pixel(image, x, y) == CouleurFondSecondaire()) return x;
    return -1;
  }

  QWidget FHote;
  TQzSkinListeParametrable* FControle = nullptr;
};

TEST_F(QzSkinListeParametrable, ConstruitVideAvecSonTitreSaBandeEtUneLigneDeTitre) {
  EXPECT_EQ(FControle->title(), u" Organisation des colonnes "_s);
  EXPECT_EQ(FControle->PanneauZoneImprimee()->objectName(), u"FPanelZoneImprimee"_s);
  EXPECT_EQ(FControle->PanneauZoneImprimee()->height(), 18);
  EXPECT_EQ(FControle->PanneauSeparation()->objectName(), u"FPanelSeparation"_s);
  EXPECT_EQ(FControle->PanneauSeparation()->width(), 2);
  EXPECT_EQ(FControle->Liste()->NombreColonnes(), 0);
  EXPECT_EQ(FControle->NombreLignesTitre(), 1);
  EXPECT_EQ(FControle->NombreTris(), 1);
  EXPECT_DOUBLE_EQ(FControle->RapportPositionHorsZone(), 0.8);
  // The zone takes 0.8 of the control's width: 500 pixels give 400.
  EXPECT_EQ(FControle->LargeurZonePixels(), 400);
  EXPECT_EQ(FControle->Liste()->GetZoneLibre()->Caption(),
            u"- Modifiez l'ordre des colonnes en les déplaçant à la souris.\r\n- Modifiez la largeur des colonnes à "
            "la souris ou en saisissant une nouvelle valeur en mm."_s);
}

TEST_F(QzSkinListeParametrable, LaPartDeLaZoneNePrendQueDesValeursAuDessusDeZeroEtAuPlusUn) {
  const struct {
    double Valeur, Attendu;
  } cas[] = {{0, 0.8}, {1.5, 0.8}, {-0.2, 0.8}, {std::nan(""), 0.8}, {1, 1}, {0.5, 0.5}};
  for (const auto& c : cas) {
    // Each case starts again from 0.8, so a refused value shows as 0.8 left in place and not as
    // the result of the case before. Zero, negative values, values above 1 and NaN are refused,
    // while 1 itself is accepted.
    FControle->SetRapportPositionHorsZone(0.8);
    FControle->SetRapportPositionHorsZone(c.Valeur);
    EXPECT_DOUBLE_EQ(FControle->RapportPositionHorsZone(), c.Attendu) << c.Valeur;
  }
  // The pixel zone follows at the next resize.
  FControle->SetRapportPositionHorsZone(0.5);
  FControle->resize(600, 300);
  // 600 pixels times 0.5.
  EXPECT_EQ(FControle->LargeurZonePixels(), 300);
}

TEST_F(QzSkinListeParametrable, LeHintDUneCelluleDonneLaLargeurArrondieAuPair) {
  AjouterColonnes({345, 355, 350, 7});
  TQzSkinListe* liste = FControle->Liste();
  int32_t extra = 0;
  // Tenths become whole millimetres, a half going to the even number: 345 is 34.5 and gives 34,
  // 355 is 35.5 and gives 36. The 7 is 0.7 mm and gives 1.
  const QStringList attendus{u"34 mm"_s, u"36 mm"_s, u"35 mm"_s, u"1 mm"_s};
  for (int32_t i = 0; i < attendus.size(); ++i)
    EXPECT_EQ(liste->SurAccederHint(liste, i + 1, 1, u"C%1"_s.arg(i + 1), extra), attendus[i]);
  // The column is found by its name: number 1 exists, but an unknown name still gives an empty
  // hint.
  EXPECT_EQ(liste->SurAccederHint(liste, 1, 1, u"Inconnue"_s, extra), QString());
}

TEST_F(QzSkinListeParametrable, DeuxLignesDeTitreDonnentTroisLignesDontDeuxFixes) {
  FControle->SetNombreLignesTitre(2);
  // The title lines are the fixed rows, and one row stays under them: 2 + 1 = 3.
  EXPECT_EQ(FControle->Liste()->RowCount(), 3);
  EXPECT_EQ(FControle->Liste()->FixedRows(), 2);
  EXPECT_EQ(FControle->NombreLignesTitre(), 2);
}

TEST_F(QzSkinListeParametrable, LesLargeursAttendentUneZoneConnuePuisSuiventLesMillimetres) {
  AjouterColonnes({300, 455});
  // The resize makes the control lay itself out while the zone's millimetres are still unknown.
  // The width goes back to 500 below, so that the zone is 400 pixels again and the scale 2 pixels
  // a millimetre.
  FControle->resize(520, 300);
  // No zone yet: the columns keep their widths instead of becoming 0 pixels wide.
  EXPECT_EQ(FControle->Liste()->GetLargeurColonneNumero(1), 50);
  EXPECT_EQ(FControle->Liste()->GetLargeurColonneNumero(2), 50);
  FControle->resize(500, 300);
  FControle->SetLargeurZoneMm(200);
  EXPECT_EQ(FControle->Liste()->GetLargeurColonneNumero(1), 60);
  EXPECT_EQ(FControle->Liste()->GetLargeurColonneNumero(2), 92);  // 45.5 mm shows 46
  // Applying the widths leaves the printed widths alone.
  EXPECT_EQ(FControle->Liste()->GetInfoColonneNumero(2)->LargeurImpression, 455);
  EXPECT_EQ(FControle->TexteZone(), u"Zone imprimée : 200 mm"_s);
}

TEST_F(QzSkinListeParametrable, UneColonneRedimensionneeGardeSaLargeurEnDixiemesDeMillimetre) {
  AjouterColonnes({300, 300});
  FControle->SetLargeurZoneMm(200);
  int32_t actualisations = 0;
  FControle->ActualiserPointeurInfosColonne = [&](QObject* ASender) {
    EXPECT_EQ(ASender, FControle);
    ++actualisations;
  };
  // The grid's column 0 is the list's column number 1. Its 123 pixels at 2 a millimetre are 61.5
  // mm, kept as 615 tenths and not rounded to a whole millimetre.
  Grille()->SetColWidths(0, 123);
  EXPECT_EQ(FControle->Liste()->GetInfoColonneNumero(1)->LargeurImpression, 615);
  EXPECT_EQ(FControle->Liste()->GetInfoColonneNumero(2)->LargeurImpression, 300);
  EXPECT_EQ(actualisations, 1);
}

TEST_F(QzSkinListeParametrable, LeGestionnaireEntendCeQueLesEvenementsNePrennentPas) {
  AjouterColonnes({300, 300, 300});
  FControle->SetLargeurZoneMm(200);
  auto gestionnaire = CreerInterface<TGestionnaireColonnesEssai>();
  FControle->SetGestionnaireColonnes(gestionnaire);
  // With no event set on the control, one move reaches the manager twice: as a refresh of the
  // column infos and as a move.
  Grille()->ColonneDeplacee(0, 2);
  EXPECT_EQ(gestionnaire->Actualisations, 1);
  EXPECT_EQ(gestionnaire->Deplacements, 1);
  FControle->Liste()->SurTrierColonnes(FControle->Liste(), {1});
  ASSERT_EQ(gestionnaire->Tris.size(), 1u);

  std::vector<std::pair<int32_t, int32_t>> deplacements;
  FControle->SurColonneDeplacee = [&](QObject*, int32_t AFrom, int32_t ATo) { deplacements.emplace_back(AFrom, ATo); };
  // An empty handler is enough: once the event is set, the manager no longer hears of the sort.
  // ActualiserPointeurInfosColonne stays unset, so the second move still raises the manager's
  // refresh count to 2.
  FControle->SurTrierColonnes = [&](QObject*, const TypeTrisChanges&) {};
  Grille()->ColonneDeplacee(2, 1);
  FControle->Liste()->SurTrierColonnes(FControle->Liste(), {1});
  EXPECT_EQ(deplacements, (std::vector<std::pair<int32_t, int32_t>>{{2, 1}}));
  EXPECT_EQ(gestionnaire->Deplacements, 1);
  EXPECT_EQ(gestionnaire->Actualisations, 2);
  EXPECT_EQ(gestionnaire->Tris.size(), 1u);
}

TEST_F(QzSkinListeParametrable, LaSeparationMarqueLaFinDeLaZone) {
  AjouterColonnes({1000, 1000});
  FControle->SetLargeurZoneMm(200);
  // The expected position is counted from the band's left edge, where the zone begins.
  const int32_t gauche = FControle->PanneauZoneImprimee()->x();
  // 100 mm (200 pixels) and a grid line, then the 100 mm left of the zone.
  EXPECT_EQ(XSeparation(), gauche + 201 + 200);
  EXPECT_EQ(FControle->PanneauSeparation()->y(), FControle->PanneauZoneImprimee()->y());
}

TEST_F(QzSkinListeParametrable, DefilerADroiteDecaleLaCoteEtLaSeparationDesColonnesCachees) {
  // Five columns of 80 mm are 160 pixels each, 800 in all, more than the control's 500, so the
  // grid has columns to scroll to.
  AjouterColonnes({800, 800, 800, 800, 800});
  FControle->SetLargeurZoneMm(200);
  QApplication::processEvents();
  const int32_t separation = XSeparation(), fleche = FControle->XFlecheDroite(), fin = FinLigneCote();
  // FinLigneCote gives -1 when it finds no line, which must not serve as the starting point of the
  // comparison below.
  ASSERT_GT(fin, 0);
  Grille()->SetLeftCol(1);
  ASSERT_EQ(Grille()->LeftCol(), 1);
  QApplication::processEvents();
  // The shift is the hidden column's 160 pixels alone, without its grid line; the separation, the
  // line's end and the right arrow must all move by this same amount.
  EXPECT_EQ(FControle->DecalageHorizontal(), -160);
  EXPECT_EQ(XSeparation(), separation - 160);
  EXPECT_EQ(FinLigneCote(), fin - 160);
  EXPECT_EQ(FControle->XFlecheDroite(), fleche - 160);
}

TEST_F(QzSkinListeParametrable, LaPartieHorsZoneEstHachuree) {
  // The four columns add up to 240 mm, 40 more than the zone holds.
  AjouterColonnes({600, 600, 600, 600});
  FControle->SetLargeurZoneMm(200);
  QApplication::processEvents();
  const QImage image = Grille()->grab().toImage();
  // The separation's x is the control's; taking off the positions of the list and the grid gives
  // the x in the grid's image.
  const int32_t separation = XSeparation() - FControle->Liste()->x() - Grille()->x();
  const int32_t y = Grille()->CellRect(0, 1).Top + 3;
  int32_t dedans = 0, dehors = 0;
  // The two pixels just before the separation count with the outside, so a hatch that touches the
  // edge does not fail the test.
  for (int32_t x = 0; x < image.width(); ++x)
    if (Pixel(image, x, y) == CouleurFondSecondaire()) ++(x < separation - 2 ? dedans : dehors);
  EXPECT_EQ(dedans, 0);
  EXPECT_GT(dehors, 0);
}

// Sizing the first of two 100 mm columns in a 200 mm zone: the red bar, with the arrows only when the widths
// add up to the zone.
TEST_F(QzSkinListeParametrable, LeRedimensionnementAuTotalDeLaZoneMontreLaBarreSurLaSeparation) {
  AjouterColonnes({1000, 1000});
  FControle->SetLargeurZoneMm(200);
  QApplication::processEvents();
  const int32_t marqueur = XSeparation() - FControle->Liste()->x();
  const int32_t hauteurLigne = FControle->Liste()->DefaultRowHeight();
  const int32_t bas = Grille()->DrawInfo().ListBoundaryY;
  const int32_t taille = hauteurLigne / 2;
  const QSize fleche = TailleFleche(taille, 1);
  // The arrows stand in the last row's height above the list's end, centred in it, and the point
  // read is the middle of the arrow. With the list ending at 200, rows of 20 and an arrow size of
  // 10, the top is at 200 - 20 + 5 = 185.
  const int32_t yFleche = bas - hauteurLigne + (hauteurLigne - taille) / 2 + fleche.height() / 2;
  // Each arrow keeps 4 pixels from the bar: the left one ends there and the right one starts
  // there, and half a width leads to its middle.
  const int32_t xFlecheGauche = marqueur - 4 - fleche.width() + fleche.width() / 2;
  const int32_t xFlecheDroite = marqueur + 4 + fleche.width() / 2;

  // 200 pixels are 100 mm, which with the other column's 100 mm make exactly the zone's 200, so
  // the bar lies on the separation.
  Grille()->DefinirRedimensionnement(TTalmeoListe::erColSizing, 0, 200);
  QImage image = Grille()->grab().toImage();
  EXPECT_TRUE(FControle->MarqueurSurSeparation());
  EXPECT_EQ(Pixel(image, marqueur, bas / 2), CouleurRouge(false));
  EXPECT_EQ(Pixel(image, marqueur - 1, bas - 2), CouleurRouge(false));
  EXPECT_EQ(Pixel(image, xFlecheGauche, yFleche), CouleurFondSecondaire());
  EXPECT_EQ(Pixel(image, xFlecheDroite, yFleche), CouleurFondSecondaire());

  // 75 mm: the bar follows the sized column, no arrow.
  Grille()->DefinirRedimensionnement(TTalmeoListe::erColSizing, 0, 150);
  image = Grille()->grab().toImage();
  EXPECT_FALSE(FControle->MarqueurSurSeparation());
  EXPECT_NE(Pixel(image, marqueur, bas / 2), CouleurRouge(false));
  EXPECT_NE(Pixel(image, xFlecheGauche, yFleche), CouleurFondSecondaire());
  // The sized column's 150 pixels, the other's 200 and the line between them: 351, fifty less than
  // the 401 reached when the widths fill the zone.
  const int32_t barre = 200 + 1 + 150;
  EXPECT_EQ(Pixel(image, barre, bas / 2), CouleurRouge(false));
  // Ends the sizing, so that the grid is not torn down in the middle of one.
  Grille()->DefinirRedimensionnement(TTalmeoListe::erNormal, -1, 0);
}

TEST_F(QzSkinListeParametrable, SansZoneLeRedimensionnementAfficheZeroMm) {
  AjouterColonnes({1000});
  Grille()->DefinirRedimensionnement(TTalmeoListe::erColSizing, 0, 80);
  const QImage image = Grille()->grab().toImage();
  EXPECT_FALSE(FControle->MarqueurSurSeparation());
  // Without millimetres for the zone there is no scale, and painting during a sizing must still
  // work and draw no red bar. The assertion stops at the first red pixel and gives its x.
  for (int32_t x = 0; x < image.width(); ++x) ASSERT_NE(Pixel(image, x, 10), CouleurRouge(false)) << x;
  Grille()->DefinirRedimensionnement(TTalmeoListe::erNormal, -1, 0);
}

// A machine without a printer still builds the control; the converter is made once a printer answers.
TEST_F(QzSkinListeParametrable, LeConvertisseurEstFaitAuPremierBesoinEtSansImprimanteIlNYEnAPas) {
  // The printer source is shared by all converters, not held by one control. The test sets it
  // before it builds its own control and clears it at the end, so that its 600 by 600 printer does
  // not stay for the tests that follow.
  TConvertisseurUnitesImp::DefinirSourceImprimante(nullptr);
  auto* controle = new TQzSkinListeParametrable(&FHote);
  EXPECT_EQ(controle->Convertisseur(), nullptr);
  TConvertisseurUnitesImp::DefinirSourceImprimante([](QString&) -> std::optional<QSize> { return QSize(600, 600); });
  TConvertisseurUnitesImp* convertisseur = controle->Convertisseur();
  ASSERT_NE(convertisseur, nullptr);
  EXPECT_EQ(convertisseur->PixelsPerInchPrinter(), QSize(600, 600));
  EXPECT_EQ(controle->Convertisseur(), convertisseur);
  TConvertisseurUnitesImp::DefinirSourceImprimante(nullptr);
  delete controle;
}

TEST_F(QzSkinListeParametrable, LaColonneEstDefinieParLeProprietaireUneFoisLeParentDonne) {
  TQzSkinListeParametrable controle;
  int32_t definitions = 0;
  controle.SurDefinirColonne = [&](QObject* ASender) {
    EXPECT_EQ(ASender, &controle);
    ++definitions;
    auto* colonne = Creer<TColonneListeEssai>();
    colonne->Nom = u"A"_s;
    colonne->LargeurImpression = 250;
    controle.Liste()->AjouterColonne(colonne);
  };
  EXPECT_EQ(definitions, 0);
  // Receiving a parent is what calls SurDefinirColonne, so the handler must be set before; until
  // then the list stays empty.
  controle.setParent(&FHote);
  EXPECT_EQ(definitions, 1);
  EXPECT_EQ(controle.Liste()->NombreColonnes(), 1);
  // The height holds the list's rows, the band and three rows more.
  EXPECT_EQ(controle.RectContenu().Height(), controle.Liste()->HauteurTotale() + 18 +
                                                  3 * controle.Liste()->DefaultRowHeight());
  // The control is a local object: it is detached before it goes out of scope, so the host keeps
  // no child that it did not allocate.
  controle.setParent(nullptr);
}

// The owner's columns keep their printed widths, whether the zone is known when they are defined or not.
TEST_F(QzSkinListeParametrable, LesColonnesDefiniesGardentLeurLargeurImprimee) {
  TQzSkinListeParametrable controle;
  controle.resize(500, 300);
  controle.show();
  // The zone is known before any column exists, so the handler's column is converted as soon as it
  // is applied: 300 tenths are 30 mm, or 60 pixels. That change of pixel width must not be taken
  // for a sizing by the user and written back.
  controle.SetLargeurZoneMm(200);
  ASSERT_EQ(controle.LargeurZonePixels(), 400);
  TAbstractInfoColonneBase* colonne = nullptr;
  controle.SurDefinirColonne = [&](QObject*) {
    colonne = Creer<TColonneListeEssai>();
    colonne->Nom = u"A"_s;
    colonne->LargeurImpression = 300;
    controle.Liste()->AjouterColonne(colonne);
    controle.Liste()->AppliquerColonnes();
  };
  controle.setParent(&FHote);
  ASSERT_NE(colonne, nullptr);
  EXPECT_EQ(colonne->LargeurImpression, 300);
  EXPECT_EQ(controle.Liste()->GetLargeurColonneNumero(1), 60);
  controle.setParent(nullptr);

  // Added with no zone known, a column whose pixel width changes keeps its printed width.
  AjouterColonnes({455});
  // SetLargeurZoneMm was not called on this control, so 77 pixels have no value in millimetres and
  // the 455 must stay.
  Grille()->SetColWidths(0, 77);
  EXPECT_EQ(FControle->Liste()->GetInfoColonneNumero(1)->LargeurImpression, 455);
}

TEST_F(QzSkinListeParametrable, LeCurseurDeDoubleClicSurLesLignesEtLeCurseurParDefautSurLesTitres) {
  AjouterColonnes({600, 600});
  FControle->SetLargeurZoneMm(200);
  QApplication::processEvents();
  // Sends the move straight to the grid with no button down, so the result does not depend on
  // where the real pointer is.
  auto deplacer = [this](const QPoint& APoint) {
    QMouseEvent evenement(QEvent::MouseMove, APoint, Grille()->mapToGlobal(APoint), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
    QApplication::sendEvent(Grille(), &evenement);
  };
  const TRect donnee = Grille()->CellRect(0, 1), titre = Grille()->CellRect(0, 0);
  deplacer(QPoint(donnee.Left + 10, donnee.Top + 5));
  // Qt sets this attribute when a widget has a cursor of its own and clears it on unsetCursor().
  // Over a title it must be off, which the cursor's shape alone would not prove.
  EXPECT_TRUE(Grille()->testAttribute(Qt::WA_SetCursor));
  EXPECT_EQ(Grille()->cursor().shape(), CurseurNumero(1).shape());
  deplacer(QPoint(titre.Left + 10, titre.Top + 5));
  EXPECT_FALSE(Grille()->testAttribute(Qt::WA_SetCursor));
  // On a title's border the sizing arrows stay.
  deplacer(QPoint(titre.Right, titre.Top + 5));
  EXPECT_EQ(Grille()->cursor().shape(), Qt::SplitHCursor);
}

TEST_F(QzSkinListeParametrable, SansZoneLaSeparationResteOuElleEst) {
  AjouterColonnes({600, 600});
  const QRect avant = FControle->PanneauSeparation()->geometry();
  // With a zone, a resize and a change of column width would both move the separation; without
  // one, neither may touch its geometry.
  FControle->resize(450, 300);
  Grille()->SetColWidths(0, 90);
  EXPECT_EQ(FControle->PanneauSeparation()->geometry(), avant);
  EXPECT_EQ(FControle->TexteZone(), u"Zone imprimée : 0 mm"_s);
}

// The edit row: each column of the organiser shows its printed width under its title, and a typed value in whole
// millimetres becomes its printed width.
class QzSkinListeParametrableSaisie : public QzSkinListeParametrable {
 protected:
  // The base SetUp comes first because it creates FControle, to which the columns are added.
  void SetUp() override {
    QzSkinListeParametrable::SetUp();
    for (const int32_t largeur : {300, 455}) {
      auto* colonne = Creer<TInfoColonneListeParametrable>();
      colonne->Nom = u"L%1"_s.arg(largeur);
      colonne->TitreLong = colonne->Nom;
      colonne->LargeurImpression = largeur;
      FControle->Liste()->AjouterColonne(colonne);
      FColonnes.push_back(colonne);
    }
    FControle->Liste()->AppliquerColonnes();
    FControle->SetLargeurZoneMm(200);
    // The event is set after the columns and the zone, so FActualisations counts only what a test
    // does itself.
    FControle->ActualiserPointeurInfosColonne = [this](QObject*) { ++FActualisations; };
    // Takes the place of the cell's text editor: it notes the text the edit opens with, answers at
    // once with FSaisie and ends as if Enter had been pressed, so no test waits for a keyboard.
    DefinirEditeurTexteCellule([this](const TDemandeEditionTexte&, TypeToucheDeValidation& AToucheFinale,
                                      QString& ATexte) {
      FTexteInitial = ATexte;
      ATexte = FSaisie;
      AToucheFinale = TypeToucheDeValidation::tvRetour;
      return true;
    });
  }
  void TearDown() override {
    // The editor is global and captures this fixture, so it must be removed before the fixture is
    // destroyed.
    DefinirEditeurTexteCellule(nullptr);
    QzSkinListeParametrable::TearDown();
  }
  void Saisir(int32_t ACol, const QString& ATexte) {
    // The text is set first, because the editor reads it during the call to EditerCellule. Row 1
    // is the edit row under the single title line.
    FSaisie = ATexte;
    Grille()->EditerCellule(TListCoord{ACol, 1});
  }

  std::vector<TInfoColonneListeParametrable*> FColonnes;
  QString FSaisie, FTexteInitial;
  int32_t FActualisations = 0;
};

TEST_F(QzSkinListeParametrableSaisie, LaLigneSousLesTitresMontreLaLargeurEnMm) {
  EXPECT_EQ(FColonnes[0]->TexteLargeur(), u"30 mm"_s);
  EXPECT_EQ(FColonnes[1]->TexteLargeur(), u"46 mm"_s);
  QApplication::processEvents();
  const QImage image = Grille()->grab().toImage();
  const TRect cellule = Grille()->CellRect(0, 1);
  // Counts the dark pixels inside the cell's rectangle, to check that the width is painted and not
  // only returned by TexteLargeur.
  int32_t encre = 0;
  for (int32_t y = cellule.Top; y < cellule.Bottom; ++y)
    for (int32_t x = cellule.Left; x < cellule.Right; ++x)
      if (qGray(image.pixel(x, y)) < 100) ++encre;
  EXPECT_GT(encre, 0);
}

TEST_F(QzSkinListeParametrableSaisie, UneValeurSaisieDevientLaLargeurImprimee) {
  Saisir(1, u" 52 "_s);
  // The edit opens with the rounded number without its unit, 46 for the 455 tenths. The typed 52
  // loses its blanks and becomes 520 tenths, or 104 pixels at 2 a millimetre.
  EXPECT_EQ(FTexteInitial, u"46"_s);
  EXPECT_EQ(FColonnes[1]->LargeurImpression, 520);
  EXPECT_EQ(FControle->Liste()->GetLargeurColonneNumero(2), 104);
  EXPECT_EQ(FColonnes[0]->LargeurImpression, 300);
  EXPECT_EQ(FActualisations, 1);
}

TEST_F(QzSkinListeParametrableSaisie, UneValeurInvalideEstRefuseeSansRienChanger) {
  alertes_enregistrees::TEnregistrementAlertes alertes;
  // Letters, zero, a negative number, one above 9999, a decimal and an empty text are each
  // refused: the width stays, no refresh is reported and one alert is raised, six in all.
  for (const QString& saisie : {u"abc"_s, u"0"_s, u"-5"_s, u"10000"_s, u"4,5"_s, QString()}) {
    Saisir(0, saisie);
    EXPECT_EQ(FColonnes[0]->LargeurImpression, 300) << saisie.toStdString();
  }
  EXPECT_EQ(FControle->Liste()->GetLargeurColonneNumero(1), 60);
  EXPECT_EQ(FActualisations, 0);
  // Stops here if the count is wrong, so that the first message is read only when there is one.
  ASSERT_EQ(alertes.Alertes->Messages.size(), 6);
  EXPECT_EQ(alertes.Alertes->Messages[0],
            u"La largeur doit être un nombre entier de millimètres compris entre 1 et 9999."_s);
}

}  // namespace TestQzSkinListeParametrableNs
