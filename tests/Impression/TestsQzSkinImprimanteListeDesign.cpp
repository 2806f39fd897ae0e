// The print panel of lists: its font sizes, copies and printer name, its button bar, its tabs and the height it
// needs, and the print dialog that fits its height to it.

#include "Dessin/ImagePng.h"
#include "Impression/QzSkinImprimanteListeDesign.h"
#include "Impression/GestionImprimante.h"
#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/DessinVornFont.h"
#include "Listes/QzSkinListeParametrable.h"
#include "Listes/QzSkinTransfert.h"
#include "OutilsImpression.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRawFont>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QSet>
#include <QVBoxLayout>

namespace panneau_impression {

using outils_impression::TSystemeScripte;

// Gives the items in display order, so tests can check the first, the last and the count of a list
// in one go.
QStringList Elements(const QComboBox* AListe) {
  QStringList elements;
  for (int i = 0; i < AListe->count(); ++i) elements.append(AListe->itemText(i));
  return elements;
}

TEST(PanneauImpressionListe, LesTaillesDePoliceSuiventLeursBornesEtHuitEstChoisiQuandIlEnEst) {
  const TSystemeScripte systeme;
  const struct {
    int32_t Min, Max;
    const char* Premiere;
    const char* Derniere;
    const char* Choisie;
  } cas[] = {{10, 20, "10", "20", "10"}, {5, 12, "5", "12", "8"}, {2, 6, "2", "6", "2"}, {8, 8, "8", "8", "8"}};
  // The preferred size is 8, and the minimum replaces it when 8 is outside the range: 5 to 12
  // selects 8, while 10 to 20 selects 10 and 2 to 6 selects 2.
  for (const auto& c : cas) {
    TQzSkinImprimanteListeDesign panneau;
    // The minimum can go first because a new panel allows up to 40. Each setter is limited by the
    // other bound, so lowering the maximum below the current minimum would not take effect as
    // given.
    panneau.SetTailleFontMin(c.Min);
    panneau.SetTailleFontMax(c.Max);
    // The list is built here from the two bounds, which is why both must be set before.
    panneau.Loaded();
    const QStringList tailles = Elements(panneau.ETailleFont);
    // Both bounds are included, so 5 to 12 gives 12 - 5 + 1 = 8 entries. The check is fatal
    // because first() and last() must not be called on an empty list.
    ASSERT_EQ(tailles.size(), c.Max - c.Min + 1) << c.Min;
    EXPECT_EQ(tailles.first(), c.Premiere);
    EXPECT_EQ(tailles.last(), c.Derniere);
    EXPECT_EQ(panneau.ETailleFont->currentText(), c.Choisie) << c.Min << "-" << c.Max;
  }
}

TEST(PanneauImpressionListe, UneTailleHorsDeUnATrenteNeufEstIgnoreeEtLesBornesSeSuivent) {
  TQzSkinImprimanteListeDesign panneau;
  EXPECT_EQ(panneau.TailleFontMax(), 40);
  panneau.SetTailleFontMax(20);
  // The starting maximum of 40 lies outside what the setter accepts, 1 to 39, so once lowered to
  // 20 it cannot be set again and the call changes nothing.
  panneau.SetTailleFontMax(40);
  EXPECT_EQ(panneau.TailleFontMax(), 20);
  panneau.SetTailleFontMin(0);
  EXPECT_EQ(panneau.TailleFontMin(), 1);
  // The minimum is capped by the maximum, the maximum raised to the minimum.
  panneau.SetTailleFontMin(30);
  EXPECT_EQ(panneau.TailleFontMin(), 20);
  panneau.SetTailleFontMax(5);
  EXPECT_EQ(panneau.TailleFontMax(), 20);
}

// The fonts are the system's families with a printer or without one (a list also goes to a PDF file).
TEST(PanneauImpressionListe, SansFileLImprimanteEstAucuneEtLesPolicesSontCellesDuSysteme) {
  const TSystemeScripte systeme;
  TQzSkinImprimanteListeDesign panneau;
  // The same panel goes through both rounds, so the second call to Loaded must refresh the
  // printer's name and refill the fonts without doubling them, which the count of distinct names
  // checks.
  for (const bool avecFile : {false, true}) {
    SCOPED_TRACE(avecFile);
    if (avecFile) {
      systeme.Imprimantes->Imprimantes = {QStringLiteral("Bureau")};
      systeme.Imprimantes->ParDefaut = QStringLiteral("Bureau");
    }
    panneau.Loaded();
    EXPECT_EQ(panneau.LabelImp2->text(), avecFile ? "Bureau" : "Aucune");
    EXPECT_EQ(panneau.LabelImp2->toolTip(), avecFile ? "Bureau" : "Aucune");
    EXPECT_GT(panneau.EFont->count(), 0);
    EXPECT_FALSE(panneau.EFont->currentText().isEmpty());
    // Each family once, without a foundry's tag.
    const QStringList polices = Elements(panneau.EFont);
    EXPECT_EQ(polices.size(), QSet<QString>(polices.begin(), polices.end()).size());
    // Qt writes a family offered by several foundries as "Name [Foundry]", so a bracket would mean
    // that the tag had been left in.
    for (const QString& police : polices) EXPECT_FALSE(police.contains(u'[')) << police.toStdString();
  }
}

// The "…" beside the printer's name: without a printer it says so and what to do; with some, it lists them under
// the button, the current one checked, and the one clicked becomes the printer shown.
TEST(PanneauImpressionListe, LeBoutonDeLImprimanteLaChoisitOuDitQuIlNyEnAPas) {
  const TSystemeScripte systeme;
  // Records the message boxes instead of letting them wait for an answer, so it has to exist
  // before the first click.
  const outils_impression::TEnregistrementBoites boites;
  TQzSkinImprimanteListeDesign panneau;
  panneau.Loaded();
  panneau.show();
  QTest::mouseClick(panneau.BoutonImprimante, Qt::LeftButton);
  ASSERT_EQ(boites.Textes().size(), 1);
  EXPECT_TRUE(boites.Textes().first().startsWith(
      QStringLiteral("Configuration|Aucune imprimante n'est installée sur ce poste.")))
      << boites.Textes().first().toStdString();

  systeme.Imprimantes->Imprimantes = {QStringLiteral("Bureau"), QStringLiteral("Atelier")};
  systeme.Imprimantes->ParDefaut = QStringLiteral("Bureau");
  // The panel does not follow the scripted printers by itself. Loading it again brings in the new
  // default that the menu is expected to show checked.
  panneau.Loaded();
  ASSERT_EQ(panneau.LabelImp2->text(), "Bureau");
  QStringList offertes;
  QString cochee;
  // The click on the button does not return until its menu closes, so the choice has to be queued
  // beforehand. The timer fires inside the menu's own event loop, when the popup is open and can
  // be inspected.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* atelier = nullptr;
    for (QAction* action : menu->actions()) {
      offertes << action->text();
      if (action->isChecked()) cochee = action->text();
      if (action->text() == u"Atelier") atelier = action;
    }
    ASSERT_NE(atelier, nullptr);
    // A real click at the middle of the entry, so the menu closes and reports its choice just as
    // it would for a user.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(atelier).center());
  });
  QTest::mouseClick(panneau.BoutonImprimante, Qt::LeftButton);
  EXPECT_EQ(offertes, (QStringList{QStringLiteral("Bureau"), QStringLiteral("Atelier")}));
  EXPECT_EQ(cochee, "Bureau");
  EXPECT_EQ(panneau.LabelImp2->text(), "Atelier");
  EXPECT_EQ(TUtilitaireGestionImprimante::NomImprimanteCourante(), "Atelier");
  // The current printer is static and outlives the panel, so the choice of "Atelier" is dropped
  // before other tests run.
  TUtilitaireGestionImprimante::SetPrinterIndex(-1);
  // Still the one message from the first click: with printers installed, the button opens the menu
  // and no box.
  EXPECT_EQ(boites.Textes().size(), 1);
}

TEST(PanneauImpressionListe, CinquanteCopiesEtLesCopiesTrieesAPartirDeDeux) {
  const TSystemeScripte systeme;
  TQzSkinImprimanteListeDesign panneau;
  panneau.Loaded();
  const QStringList copies = Elements(panneau.ELabelCopies);
  ASSERT_EQ(copies.size(), 50);
  EXPECT_EQ(copies.first(), "1");
  EXPECT_EQ(copies.last(), "50");
  // Index 0 is one copy, for which collating has no meaning, so the box is disabled. Index 1 is
  // two copies and enables it.
  EXPECT_EQ(panneau.ELabelCopies->currentIndex(), 0);
  EXPECT_FALSE(panneau.CopiesTriees->isEnabled());
  panneau.ELabelCopies->setCurrentIndex(1);
  EXPECT_TRUE(panneau.CopiesTriees->isEnabled());
  // Better readability only while shown and black and white is ticked.
  panneau.ImpressionNoirEtBlanc->setChecked(true);
  EXPECT_FALSE(panneau.AdapterLisibiliteNoirEtBlanc->isEnabled());
  panneau.SetAffichageAdapterLisibiliteNoirEtBlanc(true);
  EXPECT_TRUE(panneau.AdapterLisibiliteNoirEtBlanc->isEnabled());
}

TEST(PanneauImpressionListe, LesBoutonsVisiblesSuiventLeurEnsembleEtUnEnsembleVideCacheLaBarre) {
  TQzSkinImprimanteListeDesign panneau;
  EXPECT_FALSE(panneau.PanelBoutons->isHidden());
  EXPECT_FALSE(panneau.BoutonQuitter->isHidden());
  EXPECT_FALSE(panneau.BoutonPreview->isHidden());
  EXPECT_FALSE(panneau.BoutonPrint->isHidden());
  EXPECT_TRUE(panneau.BoutonFormatImpression->isHidden());
  // The set replaces the one before instead of adding to it, which is why the quit button
  // disappears when the format button comes.
  panneau.SetBoutonsVisible(BitBouton(TypeBouton::BoutonFormatImpression));
  EXPECT_TRUE(panneau.BoutonQuitter->isHidden());
  EXPECT_FALSE(panneau.BoutonFormatImpression->isHidden());
  const int32_t avecBarre = panneau.HauteurFixe();
  // With no button left the whole bar is hidden and no longer counts in the fixed height, so the
  // form can shrink instead of keeping an empty strip.
  panneau.SetBoutonsVisible(0);
  EXPECT_TRUE(panneau.PanelBoutons->isHidden());
  EXPECT_LT(panneau.HauteurFixe(), avecBarre);
  // A click tells the host its button's number.
  panneau.SetBoutonsVisible(BitBouton(TypeBouton::BoutonImprimer));
  // 99 is not the number expected, so a handler that is never called cannot pass for a right
  // answer.
  uint32_t numero = 99;
  panneau.OnClickButton = [&](QObject*, uint32_t ANumero) { numero = ANumero; };
  panneau.BoutonPrint->click();
  EXPECT_EQ(numero, 2u);
}

TEST(PanneauImpressionListe, SansOngletLaHauteurNecessaireEstLaPartieFixe) {
  TQzSkinImprimanteListeDesign panneau;
  panneau.resize(640, 480);
  const int32_t fixe = panneau.HauteurFixe();
  // The needed height is the fixed part plus the tallest tab; turning the tabs off leaves exactly
  // the fixed part.
  EXPECT_GT(panneau.HauteurNecessaire(), fixe);
  panneau.SetAvecOnglets(false);
  EXPECT_EQ(panneau.HauteurNecessaire(), fixe);
  // The tallest visible tab counts: a content tab taller than the page set-up, once shown.
  panneau.SetAvecOnglets(true);
  const int32_t miseEnPage = panneau.HauteurNecessaire();
  // The content box is made as tall as the whole height needed so far, yet the result does not
  // move while its tab is hidden. Once the tab is shown, the same box plus the fixed part must
  // exceed the former height.
  panneau.GBContenu->setMinimumHeight(miseEnPage);
  EXPECT_EQ(panneau.HauteurNecessaire(), miseEnPage);
  panneau.SetContenu_Affichage(true);
  EXPECT_GT(panneau.HauteurNecessaire(), miseEnPage);
  // Hidden bands leave the fixed part.
  panneau.SetAvecChoixDonnees(false);
  panneau.SetAvecChoixCible(false);
  EXPECT_LT(panneau.HauteurFixe(), fixe);
}

// The host's bands under the tabs and under the list of parameters stay hidden while empty; given content they
// take its height and a gap of 5 above it, count in the fixed part, and keep their place above the button bar.
TEST(PanneauImpressionListe, LesBandesDeLHoteSousLesOngletsPrennentLaHauteurDeLeurContenu) {
  TQzSkinImprimanteListeDesign panneau;
  panneau.resize(640, 600);
  EXPECT_TRUE(panneau.PanelSousOnglet->isHidden());
  EXPECT_TRUE(panneau.PanelSousListe->isHidden());
  EXPECT_EQ(panneau.HauteurPanelSousOnglet(), 0);
  // Measured while both bands are empty, as the base for the sum checked below.
  const int32_t fixe = panneau.HauteurFixe();

  auto* note = new QWidget(panneau.PanelSousOnglet);
  note->setFixedHeight(24);
  panneau.PanelSousOnglet->layout()->addWidget(note);
  auto* pied = new QWidget(panneau.PanelSousListe);
  pied->setFixedHeight(10);
  panneau.PanelSousListe->layout()->addWidget(pied);
  // Adding a widget to a band's layout does not show the band. Loaded measures the content and
  // sets the height; a later change needs AjusterPanneauxSous.
  panneau.Loaded();
  EXPECT_FALSE(panneau.PanelSousOnglet->isHidden());
  EXPECT_EQ(panneau.HauteurPanelSousOnglet(), 24 + 5);
  EXPECT_EQ(panneau.PanelSousListe->height(), 10 + 5);
  const int32_t espacement = panneau.layout()->spacing();
  // Each band brings its content and its gap, 24 + 5 and 10 + 5, and as a newly visible row of the
  // layout it also costs one spacing, hence twice the spacing on top of 44.
  EXPECT_EQ(panneau.HauteurFixe(), fixe + 24 + 5 + 10 + 5 + 2 * espacement);
  // From the top: the tabs, the band under them, the band under the list, the button bar.
  auto* disposition = static_cast<QVBoxLayout*>(panneau.layout());
  EXPECT_LT(disposition->indexOf(panneau.PageControle), disposition->indexOf(panneau.PanelSousOnglet));
  EXPECT_LT(disposition->indexOf(panneau.PanelSousOnglet), disposition->indexOf(panneau.PanelSousListe));
  EXPECT_LT(disposition->indexOf(panneau.PanelSousListe), disposition->indexOf(panneau.PanelBoutons));

  // Emptied, they go again.
  note->hide();
  panneau.AjusterPanneauxSous();
  EXPECT_TRUE(panneau.PanelSousOnglet->isHidden());
  EXPECT_EQ(panneau.HauteurPanelSousOnglet(), 0);
}

// Two groups follow the same rule: the frame stays as long as one of its choices is left.
// Orientation, margins and font share CadreMMP; header, page title and footer share GBTitrePage,
// so the third setter of each group hides it.
TEST(PanneauImpressionListe, LeCadreDeMiseEnPageSeCacheAvecSesTroisChoixEtLEnteteAvecSesRangees) {
  TQzSkinImprimanteListeDesign panneau;
  QWidget* cadre = panneau.findChild<QWidget*>(QStringLiteral("CadreMMP"));
  ASSERT_NE(cadre, nullptr);
  panneau.SetAvecChoixOrientation(false);
  panneau.SetAvecChoixMarges(false);
  EXPECT_FALSE(cadre->isHidden());
  panneau.SetAvecChoixPolice(false);
  EXPECT_TRUE(cadre->isHidden());
  panneau.SetAvecChoixInfosPageEntete(false);
  panneau.SetAvecChoixInfosPageTitreDePage(false);
  EXPECT_FALSE(panneau.GBTitrePage->isHidden());
  panneau.SetAvecChoixInfosPagePiedDePage(false);
  EXPECT_TRUE(panneau.GBTitrePage->isHidden());
}

TEST(PanneauImpressionListe, LeContenuDesColonnesEstDemandeAuChargement) {
  TQzSkinImprimanteListeDesign panneau;
  TQzSkinTransfert* recu = nullptr;
  // Set before Loaded, which is when the panel asks its host to fill the column chooser. The
  // chooser is handed over as an argument, so the host need not look for it.
  panneau.OnDefinirContenuListe = [&](QObject*, TQzSkinTransfert* AEdtSelection) { recu = AEdtSelection; };
  panneau.Loaded();
  EXPECT_EQ(recu, panneau.EdtSelection);
}

TEST(PanneauImpressionListe, LaFicheDImpressionPrendLaHauteurDuPanneau) {
  TQzSkinFormImpression fiche;
  // With no panel the search gives null, so a caller has to test the result.
  EXPECT_EQ(fiche.ChercherPanneauImpression(), nullptr);
  // Being a child of the form is what lets the search find the panel; the form also deletes it.
  auto* panneau = new TQzSkinImprimanteListeDesign(&fiche);
  // The panel does not start at the top, so the form's height must include these 12 pixels. At 0 a
  // forgotten offset would go unnoticed.
  panneau->move(0, 12);
  EXPECT_EQ(fiche.ChercherPanneauImpression(), panneau);
  fiche.resize(700, 200);
  fiche.AjusterHauteur();
  EXPECT_EQ(fiche.height(), 12 + panneau->HauteurNecessaire());
  EXPECT_EQ(panneau->height(), panneau->HauteurNecessaire());
}

TEST(PanneauImpressionListe, LesSortiesEMailPDFEtICalOntLeursReglagesEtLeursUnitesUneFoisPlacees) {
  QWidget fiche;
  // Created without a parent on purpose: the unit lists are filled when the panel is given one,
  // not in the constructor.
  auto* panneau = new TQzSkinImprimanteListeDesign;
  // Before it has a parent, the unit lists are empty.
  EXPECT_EQ(panneau->PDFComboL->count(), 0);
  panneau->setParent(&fiche);
  for (QComboBox* unite : {panneau->EmailComboL, panneau->EmailComboH, panneau->PDFComboL, panneau->PDFComboH})
    EXPECT_EQ(Elements(unite), QStringList({"mm", "px"})) << unite->objectName().toStdString();
  // Placed again, the lists are not doubled.
  QWidget autre;
  // Every change of parent runs the same filling, so it must not append to lists already filled.
  // The new parent also takes over the ownership and deletes the panel.
  panneau->setParent(&autre);
  EXPECT_EQ(panneau->PDFComboH->count(), 2);
  // One panel per output, the host choosing which shows.
  for (QWidget* sortie : {panneau->PanelEmail, panneau->PanelPDF, panneau->PanelIcal, panneau->PanelMaileva})
    EXPECT_TRUE(sortie->isHidden()) << sortie->objectName().toStdString();
  const struct {
    QAbstractButton* Bouton;
    const char* Texte;
  } libelles[] = {{panneau->EmailCBAvecPDF, "*.pdf"},
                  {panneau->EmailCBProtegerPDF, "Protégé"},
                  {panneau->EmailCBPDFImprimable, "Imprimable"},
                  {panneau->EmailCBAvecMhtml, "*.mhtml"},
                  {panneau->EmailCBApercu, "Aperçu (*.png) dans le corps du mail"},
                  {panneau->EmailCBAjusterDansEditeur, "Ajuster dans l'éditeur de mail du destinataire s'il le permet"},
                  {panneau->EmailCBAvecIcal, "*.ics (iCal)"},
                  {panneau->EmailModeCBAvecImpression, "Imprimer un exemplaire"},
                  {panneau->EmailModeRBDoubleImpression, "A tous les destinataires"},
                  {panneau->EmailModeRBImpressionSiAucunMail, "Uniquement à ceux qui ne reçoivent pas d'e-mail"},
                  {panneau->EmailRBPersonnalise, "Personnalisé"},
                  {panneau->EmailRBIcalAvecFuseauHoraire, "Utiliser le fuseau horaire des paramètres système"},
                  {panneau->EmailRBIcalSansFuseauHoraire, "Ne pas se référer au fuseau horaire"},
                  {panneau->PDFCBUnDocumentParRessource, "Un document *.pdf par ressource"},
                  {panneau->PDFCBProtegerPDF, "Protégé"},
                  {panneau->PDFCBOuvertureDossier, "Ouvrir le dossier à l'issue de la génération"},
                  {panneau->PDFRBA3, "A3"},
                  {panneau->IcalCBAvecDateDansNomFichier, "Ajouter la date au nom du fichier"},
                  {panneau->IcalCBOuvertureDossier, "Ouvrir le dossier à l'issue de la génération"}};
  // The expected texts are UTF-8 literals, so they are decoded explicitly; otherwise the accented
  // ones would depend on how a plain char string is converted.
  for (const auto& l : libelles) EXPECT_EQ(l.Bouton->text(), QString::fromUtf8(l.Texte));
  EXPECT_EQ(panneau->EmailCBProtegerPDF->toolTip(), "Empêche toutes modifications du *.pdf");
  EXPECT_EQ(panneau->PDFCBPDFImprimable->toolTip(), "Empêche l'impression du *.pdf");
  EXPECT_EQ(panneau->EmailLabelJoindre->text(), "Joindre");
  EXPECT_EQ(panneau->PDFLabelL->text(), "L :");
  EXPECT_EQ(panneau->EmailLabelH->text(), "H :");
  EXPECT_EQ(panneau->PDFPanelFormat->width(), 200);
  // The calendar attachment has its label and its panel from the start but stays hidden until
  // something asks for it.
  EXPECT_TRUE(panneau->EmailCBAvecIcal->isHidden());
  EXPECT_TRUE(panneau->EmailPanelIcal->isHidden());
  EXPECT_TRUE(panneau->PDFBtnOptionsPDFAvancees->isCheckable());
  EXPECT_FALSE(panneau->PDFBtnOptionsPDFAvancees->icon().isNull());
  EXPECT_FALSE(panneau->EmailBtnPDFProtegerAvance->icon().isNull());
}

// The two advanced-options toggles show the icon font's glyph 61489, which the font holds, pressed or not.
// The detail of the rows to print shows under their choice, its value just right of "Détail :"; each spacer of the
// top band takes its height, and the band's spacing, only when that height is not 0.
TEST(PanneauImpressionListe, LeDetailDesDonneesEtLesIntercalairesSeMontrentALaDemande) {
  TQzSkinImprimanteListeDesign panneau;
  panneau.Loaded();
  panneau.resize(900, 600);
  panneau.show();
  // Visibility and positions inside the panel mean something only once the window is exposed and
  // its layout has run.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panneau));
  EXPECT_TRUE(panneau.PanelDetailRessAImprimer->isHidden());
  const int32_t sansDetail = panneau.HauteurNecessaire();
  panneau.SetB_DetailRessources(true);
  panneau.LabelDetailRessources->setText(QStringLiteral("12 lignes"));
  // Showing the detail only schedules a new layout. The events must be processed before any
  // geometry is read.
  QApplication::processEvents();
  EXPECT_TRUE(panneau.PanelDetailRessAImprimer->isVisible());
  EXPECT_EQ(panneau.LabelTitreDetailRessources->text(), QStringLiteral("Détail :"));
  const QRect titre = panneau.LabelTitreDetailRessources->geometry();
  const QRect valeur = panneau.LabelDetailRessources->geometry();
  EXPECT_GE(valeur.left(), titre.right());
  // QRect::right() is the last column inside the rectangle, one less than left plus width, so the
  // value may start right there and at most 10 pixels further.
  EXPECT_LE(valeur.left(), titre.right() + 10);
  EXPECT_EQ(valeur.top(), titre.top());
  // Under the choice of rows, inside their box.
  EXPECT_GT(panneau.PanelDetailRessAImprimer->mapTo(&panneau, QPoint(0, 0)).y(),
            panneau.RBTout->mapTo(&panneau, QPoint(0, 0)).y());
  EXPECT_GT(panneau.HauteurNecessaire(), sansDetail);
  // Hidden again before the base height is taken, so that the detail's height does not enter the
  // sums for the spacers.
  panneau.SetB_DetailRessources(false);

  // The setters and getters are kept as member function pointers, so the three spacers go through
  // exactly the same steps and a new one needs a single row here.
  const struct {
    const char* Nom;
    void (TQzSkinImprimanteListeDesign::*Definir)(int32_t);
    int32_t (TQzSkinImprimanteListeDesign::*Lire)() const;
    QWidget* Panneau;
    // The bands it lies between (none: the band's edge).
    QWidget* Dessus;
    QWidget* Dessous;
  } cas[] = {
      {"PanelSurChoixDonnees", &TQzSkinImprimanteListeDesign::SetHauteurPanelSurChoixDonnees,
       &TQzSkinImprimanteListeDesign::HauteurPanelSurChoixDonnees, panneau.PanelSurChoixDonnees, nullptr,
       panneau.GBRessAImprimer},
      {"PanelSousChoixDonnees", &TQzSkinImprimanteListeDesign::SetHauteurPanelSousChoixDonnees,
       &TQzSkinImprimanteListeDesign::HauteurPanelSousChoixDonnees, panneau.PanelSousChoixDonnees,
       panneau.GBRessAImprimer, panneau.GBSortieImpression},
      {"PanelSousChoixCible", &TQzSkinImprimanteListeDesign::SetHauteurPanelSousChoixCible,
       &TQzSkinImprimanteListeDesign::HauteurPanelSousChoixCible, panneau.PanelSousChoixCible,
       panneau.GBSortieImpression, nullptr},
  };
  const int32_t base = panneau.HauteurNecessaire();
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_TRUE(c.Panneau->isHidden());
    (panneau.*c.Definir)(20);
    QApplication::processEvents();
    EXPECT_EQ((panneau.*c.Lire)(), 20);
    EXPECT_TRUE(c.Panneau->isVisible());
    EXPECT_EQ(c.Panneau->height(), 20);
    // Positions are compared in the panel's coordinates because these widgets need not share a
    // parent, and their own y() values would then not be comparable.
    const auto haut = [&](const QWidget* AControle) { return AControle->mapTo(&panneau, QPoint(0, 0)).y(); };
    if (c.Dessus) {
      EXPECT_GE(haut(c.Panneau), haut(c.Dessus) + c.Dessus->height());
    }
    if (c.Dessous) {
      EXPECT_LE(haut(c.Panneau) + 20, haut(c.Dessous));
    }
    // A visible spacer costs its own height plus one layout spacing, 20 + 8 = 28 more than the
    // base.
    EXPECT_EQ(panneau.HauteurNecessaire(), base + 20 + 8);
    (panneau.*c.Definir)(0);
    QApplication::processEvents();
    EXPECT_TRUE(c.Panneau->isHidden());
    // Back at 0 the spacer takes its spacing away with it. That also gives the next case the same
    // starting height.
    EXPECT_EQ(panneau.HauteurNecessaire(), base);
  }
}

// The printer's configuration button shows its picture and no text; each orientation has its sheet's picture just
// before it, upright for portrait, lying for landscape.
TEST(PanneauImpressionListe, LImprimanteEtLesOrientationsMontrentLeursImages) {
  TQzSkinImprimanteListeDesign panneau;
  panneau.Loaded();
  EXPECT_TRUE(panneau.BoutonImprimante->text().isEmpty());
  EXPECT_EQ(panneau.BoutonImprimante->toolTip(), QStringLiteral("Configuration"));
  const QImage imprimante = panneau.BoutonImprimante->icon().pixmap(QSize(22, 22)).toImage();
  ASSERT_FALSE(imprimante.isNull());
  TQzPngImage reglages;
  reglages.LoadFromResourceNameNoDPI(QStringLiteral("ImpParametres"));
  // Both images are brought to one pixel format first, since QImage counts two different formats
  // as unequal even when the picture is the same.
  EXPECT_EQ(imprimante.convertToFormat(QImage::Format_ARGB32_Premultiplied),
            reglages.Image().convertToFormat(QImage::Format_ARGB32_Premultiplied));
  // Wide, so that the orientation box has room to spare.
  panneau.resize(1200, 500);
  panneau.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panneau));
  const struct {
    const char* Nom;
    QRadioButton* Choix;
    bool Debout;
  } cas[] = {{"ImagePortrait", panneau.Portrait, true}, {"ImagePaysage", panneau.Paysage, false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    const auto* image = panneau.findChild<QLabel*>(QLatin1String(c.Nom));
    ASSERT_NE(image, nullptr);
    const QImage feuille = image->pixmap().toImage();
    ASSERT_FALSE(feuille.isNull());
    // The sheet's inked box: taller than wide in portrait, wider than tall in landscape.
    QRect encre;
    for (int y = 0; y < feuille.height(); ++y)
      for (int x = 0; x < feuille.width(); ++x)
        if (qAlpha(feuille.pixel(x, y)) > 128) encre |= QRect(x, y, 1, 1);
    EXPECT_EQ(encre.height() > encre.width(), c.Debout);
    EXPECT_TRUE(image->isVisible());
    // Label and radio button are mapped to the panel before comparing, as each position is
    // relative to its own parent.
    const QPoint ouImage = image->mapTo(&panneau, QPoint(0, 0));
    const QPoint ouChoix = c.Choix->mapTo(&panneau, QPoint(0, 0));
    EXPECT_LT(ouImage.x(), ouChoix.x());
    // The picture, drawn from its label's left, ends just before its choice.
    EXPECT_LE(ouChoix.x() - (ouImage.x() + feuille.width()), 12);
    // The vertical middles are compared, not the tops, because picture and button can differ in
    // height; less than 8 pixels apart counts as the same row.
    EXPECT_LT(std::abs(ouImage.y() + image->height() / 2 - ouChoix.y() - c.Choix->height() / 2), 8);
  }
}

TEST(PanneauImpressionListe, LesBasculesDesOptionsAvanceesMontrentLeGlypheDeLaPoliceDIcones) {
  // The font has to be loaded before a QFont asks for it by name, or Qt would quietly take another
  // family. A negative result means that loading failed.
  ASSERT_GE(ChargerPoliceVornFont(), 0);
  QFont police(QStringLiteral("Vorn-Font"));
  police.setPixelSize(16);
  // The raw font is asked because ordinary text drawing falls back to another font for a character
  // it lacks, which would hide a missing glyph.
  EXPECT_TRUE(QRawFont::fromFont(police).supportsCharacter(QChar(GlypheOptionsAvancees)));
  EXPECT_FALSE(NomCodeVornFont(GlypheOptionsAvancees).isEmpty());
  TQzSkinImprimanteListeDesign panneau;
  const QImage attendu =
      BitmapDepuisVornFont(TypeInfoChar::CreateBasic(GlypheOptionsAvancees, clBlack, TypeVornFontState::efsNormal,
                                                     TypeVornFontRatio::rNormal),
                           QSize(16, 16), clWhite)
          .convertToFormat(QImage::Format_ARGB32);
  ASSERT_GT(attendu.width(), 0);
  // Counts the pixels that are not fully transparent. If the expected picture were blank, buttons
  // with blank icons would match it and the test would prove nothing.
  int encre = 0;
  for (int y = 0; y < attendu.height(); ++y)
    for (int x = 0; x < attendu.width(); ++x) encre += qAlpha(attendu.pixel(x, y)) > 0 ? 1 : 0;
  EXPECT_GT(encre, 0);
  for (QToolButton* bascule : {panneau.EmailBtnPDFOptionsAvancees, panneau.PDFBtnOptionsPDFAvancees}) {
    SCOPED_TRACE(bascule->objectName().toStdString());
    EXPECT_TRUE(bascule->isCheckable());
    for (const bool coche : {false, true}) {
      // QIcon keeps separate pictures for On and Off, so both states are asked for and must give
      // the same glyph.
      bascule->setChecked(coche);
      const QIcon::State etat = coche ? QIcon::On : QIcon::Off;
      EXPECT_EQ(bascule->icon().pixmap(QSize(16, 16), QIcon::Normal, etat).toImage().convertToFormat(QImage::Format_ARGB32),
                attendu);
    }
  }
}

TEST(PanneauImpressionListe, LesAffichagesDesOptionsDeSortieSuiventLeursProprietes) {
  TQzSkinImprimanteListeDesign panneau;
  // The defaults: one PDF per resource hidden, the mail's picture shown.
  EXPECT_TRUE(panneau.PDFPanelDocParRess->isHidden());
  EXPECT_TRUE(panneau.PDFCBUnDocumentParRessource->isHidden());
  EXPECT_FALSE(panneau.EmailCBApercu->isHidden());
  EXPECT_FALSE(panneau.EmailCBAjusterDansEditeur->isHidden());
  EXPECT_TRUE(panneau.CBUnDocumentParRessource->isHidden());
  // One property drives two widgets, the panel and the check box inside the output's settings.
  // Both are checked because either could stay hidden alone.
  panneau.SetAffichagePDFUnDocumentParRessource(true);
  // Adjusting the picture to the recipient's editor makes sense only with the picture in the mail,
  // so the two boxes go together.
  panneau.SetAffichageEmailApercuDansLeCorpsDuMail(false);
  EXPECT_FALSE(panneau.PDFPanelDocParRess->isHidden());
  EXPECT_FALSE(panneau.PDFCBUnDocumentParRessource->isHidden());
  EXPECT_TRUE(panneau.EmailCBApercu->isHidden());
  EXPECT_TRUE(panneau.EmailCBAjusterDansEditeur->isHidden());
}

TEST(PanneauImpressionListe, PlaceLesOngletsSuiventLeursAffichagesEtLesParametresEMailRestentCaches) {
  QWidget fiche;
  auto* panneau = new TQzSkinImprimanteListeDesign;
  // Both displays are asked for before the panel has a parent, so the tabs must still follow these
  // properties once it is placed.
  panneau->SetContenu_Affichage(true);
  panneau->SetOptions2_Affichage(true);
  panneau->setParent(&fiche);
  // QTabWidget knows tab visibility by index, so the page is looked up first. Asking the page
  // itself would not do: the pages behind the current one are hidden even when their tab shows.
  const auto visible = [&](QWidget* AOnglet) { return panneau->PageControle->isTabVisible(panneau->PageControle->indexOf(AOnglet)); };
  EXPECT_TRUE(visible(panneau->TabMiseEnPage));
  EXPECT_TRUE(visible(panneau->TabContenu));
  EXPECT_FALSE(visible(panneau->TabOptions));
  EXPECT_TRUE(visible(panneau->TabAutresOptions));
  EXPECT_FALSE(visible(panneau->TabParametreEmail));
  // Hiding and showing tabs must not move the selection away from the first one.
  EXPECT_EQ(panneau->PageControle->currentIndex(), 0);
}

// A column manager that records what the chooser told it and answers as the test says.
class TGestionnaireEssai : public TObjetInterfacable, public IGestionnaireColonnes {
  ORQ_INTERFACES(TGestionnaireEssai, TObjetInterfacable, IGestionnaireColonnes)
 public:
  TGestionnaireEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // These three leave no trace in the journal, so an unexpected call to one of them would not make
  // a test fail.
  void ActualiserPointeurInfosColonne() override {}
  void ColonneDeplacee() override {}
  void TrierColonnes(const TypeTrisChanges&) override {}
  void ListeColonnesChangee() override { Journal.append(QStringLiteral("liste")); }
  bool AutoriserPassageColonne(uint32_t AElement) override {
    Journal.append(QStringLiteral("passage %1").arg(AElement));
    return Reponse;
  }
  bool AutoriserColonneDescendre() override {
    Journal.append(QStringLiteral("bas"));
    return Reponse;
  }
  bool AutoriserColonneMonter() override {
    Journal.append(QStringLiteral("haut"));
    return Reponse;
  }
  void EchangerColonnes(uint32_t AInf, uint32_t ASup) override { Journal.append(QStringLiteral("échange %1 %2").arg(AInf).arg(ASup)); }
  void ColonnesChoisies(const QList<uint32_t>& AElements) override { Journal.append(QStringLiteral("choisies %1").arg(AElements.size())); }
  void ColonnesRetirees(const QList<uint32_t>& AElements) override { Journal.append(QStringLiteral("retirées %1").arg(AElements.size())); }
  QStringList Journal;
  // False by default, the opposite of what the panel answers when it has no manager, so a refusal
  // can only have come from here.
  bool Reponse = false;
};

TEST(PanneauImpressionListe, LeChoixDesColonnesVaAuGestionnaireQuandLHoteNeLeTraitePas) {
  TQzSkinImprimanteListeDesign panneau;
  TQzSkinTransfert* choix = panneau.EdtSelection;
  // Neither host nor manager: the questions answer yes, the rest goes nowhere.
  EXPECT_TRUE(choix->SurRequetePassage(choix, 3, TypeRequete{}));
  EXPECT_TRUE(choix->SurAutoriserBoutonBas(choix));
  EXPECT_TRUE(choix->SurAutoriserBoutonHaut(choix));
  choix->OnListeChange(choix);
  choix->SurPassageVersDestination(choix, {1, 2});

  // A manager: it answers and hears every event; its arrows show.
  auto gestionnaire = CreerInterface<TGestionnaireEssai>();
  panneau.SetGestionnaireColonnes(gestionnaire);
  EXPECT_FALSE(choix->SurRequetePassage(choix, 3, TypeRequete{}));
  EXPECT_FALSE(choix->SurAutoriserBoutonBas(choix));
  EXPECT_FALSE(choix->SurAutoriserBoutonHaut(choix));
  choix->OnListeChange(choix);
  choix->SurPassageVersDestination(choix, {1, 2});
  choix->SurPassageVersOrigine(choix, {4});
  // The move handler exists only while a manager is set, and the chooser's arrows depend on it.
  // The check is fatal because calling an empty std::function throws.
  ASSERT_TRUE(choix->OnMoveItem);
  choix->OnMoveItem(choix, 5, 6);
  // One exact list checks three things at once: every event arrived, in the order sent, and none
  // arrived twice. The passages report how many columns moved, the exchange its two positions.
  EXPECT_EQ(gestionnaire->Journal,
            QStringList({"passage 3", "bas", "haut", "liste", "choisies 2", "retirées 1", "échange 5 6"}));

  // The host's handlers come first, with the panel and its chooser.
  gestionnaire->Journal.clear();
  QObject* emetteur = nullptr;
  TQzSkinTransfert* recu = nullptr;
  uint32_t element = 0;
  // The manager is still set and still answers false, so the true answers obtained below must come
  // from the host's handlers.
  panneau.OnEdtSelectionListeChange = [&](QObject* ASender, TQzSkinTransfert* AEdt) { emetteur = ASender; recu = AEdt; };
  panneau.OnEdtSelectionSurRequetePassage = [&](QObject*, TQzSkinTransfert*, uint32_t AElement) {
    element = AElement;
    return true;
  };
  panneau.OnEdtSelectionSurAutoriserBoutonBas = [](QObject*, TQzSkinTransfert*) { return true; };
  panneau.OnEdtSelectionSurAutoriserBoutonHaut = [](QObject*, TQzSkinTransfert*) { return true; };
  choix->OnListeChange(choix);
  EXPECT_TRUE(choix->SurRequetePassage(choix, 7, TypeRequete{}));
  EXPECT_TRUE(choix->SurAutoriserBoutonBas(choix));
  EXPECT_TRUE(choix->SurAutoriserBoutonHaut(choix));
  // The sender becomes the panel although the chooser was passed in, so a host can tell several
  // panels apart; the chooser comes as the second argument.
  EXPECT_EQ(emetteur, &panneau);
  EXPECT_EQ(recu, choix);
  EXPECT_EQ(element, 7u);
  // The passages go to the manager alone.
  choix->SurPassageVersDestination(choix, {9});
  // The list change and the three questions left no entry: once the host has handled them, the
  // manager is not told as well.
  EXPECT_EQ(gestionnaire->Journal, QStringList({"choisies 1"}));

  // Without manager again, the arrows go.
  panneau.SetGestionnaireColonnes(nullptr);
  EXPECT_FALSE(choix->OnMoveItem);
}

TEST(PanneauImpressionListe, UnFormatPersonnaliseSeLitEnMillimetresEntiers) {
  // Bounds 10 and 700 are both allowed. Pixels are converted at 96 per inch before the check: 96
  // gives 25.4, so 25, and 378 gives 100.01, so 100, while 30 gives 7.9, rounded to 8 and refused.
  // One bad side refuses the whole size.
  const struct {
    const char* L;
    bool LPixels;
    const char* H;
    bool HPixels;
    std::optional<QSize> Attendu;
  } cas[] = {{"210", false, "297", false, QSize(210, 297)},
             {" 96 ", true, "378", true, QSize(25, 100)},
             {"10", false, "700", false, QSize(10, 700)},
             {"9", false, "100", false, std::nullopt},
             {"100", false, "701", false, std::nullopt},
             {"abc", false, "100", false, std::nullopt},
             {"", false, "100", false, std::nullopt},
             {"12.5", false, "100", false, std::nullopt},
             {"-20", false, "100", false, std::nullopt},
             {"30", true, "100", false, std::nullopt}};
  for (const auto& c : cas)
    EXPECT_EQ(TaillePersonnaliseeMm(QString::fromUtf8(c.L), c.LPixels, QString::fromUtf8(c.H), c.HPixels, 10, 700),
              c.Attendu)
        << c.L << " × " << c.H;
}

}  // namespace panneau_impression
