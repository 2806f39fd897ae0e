// The backups and archives page of a server, on the test server over TCP and over a local socket: what it shows
// of the settings, the changes it sends, the refusals, the folder choice, its tab and its refresh; and the helpers
// of the frequency choice and of the choice of an archive file.
#include "ConsolePagesEssai.h"
#include "SaisieSurPlaceEssai.h"
#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Fiches/QzGroupBox.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "Console/Pages/FabriquePagesConsole.h"
#include "Console/Pages/FicheCPArchivageEtSauvegarde.h"
#include "Console/Pages/UtilitaireParametresSauvegarde.h"
#include "Dialogues/Messages/QzMessagesNCheckBox.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Horloge.h"
#include "ServeursAdministres/FichierBaseEssai.h"
#include "Texte/Options/OptionsCommunProduits.h"
#include "Texte/Dates/Times.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>

using namespace Qt::StringLiterals;
using fichier_base_essai::TConsoleFichierBaseEssai;

namespace {

// A folder chooser that answers the next folder and records its titles.
class TChoixRepertoireSauvegardeEssai : public TObjetInterfacable, public IGUIChoixRepertoire {
  ORQ_INTERFACES(TChoixRepertoireSauvegardeEssai, TObjetInterfacable, IGUIChoixRepertoire)

 public:
  // The fixture and the page each hold an IPtr on the same chooser, so a test can change its
  // answer and read its records while the page uses it.
  TChoixRepertoireSauvegardeEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // AChemin serves both ways: on entry it is the folder to start from, recorded before it is
  // overwritten, and on return the chosen folder. An empty Reponse plays the user who cancels: the
  // result is false and AChemin keeps its value, yet the title and the start are already recorded,
  // so a test can still tell that the chooser was asked.
  bool ChoisirRepertoire(QString& AChemin, bool, const QString& ATitre, const QString&) override {
    Titres << ATitre;
    Departs << AChemin;
    if (Reponse.isEmpty()) return false;
    AChemin = Reponse;
    return true;
  }
  bool TesterAcces(const QString&, bool) override { return true; }
  void Explorer(const QString&) override {}

  // Empty until a test sets it, so a chooser left as it is cancels.
  QString Reponse;
  QStringList Titres;
  // The folder each request started from, at the same index as its title in Titres.
  QStringList Departs;
};

// The bool parameter picks the transport and goes straight to the test server: true for TCP, false
// for the local socket. Each TEST_P below therefore runs twice, with a new fixture and a new
// server state each time.
class PageSauvegardeEtArchivage : public ::testing::TestWithParam<bool> {
 protected:
  // Sets the server's state without connecting, so a test can still alter Essai.Etat before Ouvrir
  // reads it. The tests below rest on these values: 12 backups a day is the item "Toutes les 2
  // heures" (24 / 12), and 7 archives is what must remain after a refusal.
  PageSauvegardeEtArchivage() : Essai(GetParam()) {
    Essai.Etat.Sauvegarde.FrequenceSauvegarde = 12;
    Essai.Etat.Sauvegarde.RepertoireSauvegarde = u"E:\\Sauvegardes"_s;
    Essai.Etat.Archivage.RepertoireArchivage = u"D:\\Archives"_s;
    Essai.Etat.Archivage.NombreArchivesMax = 7;
    // Hours are fractions of a day: 0.75 x 24 = 18h.
    Essai.Etat.Archivage.HeureArchivage = 0.75;
    Essai.Etat.Archivage.AvecLettreEnvoyee = true;
  }
  // The unit of the frequencies is an option that lives outside the fixture. It goes back to hours
  // after each test, even a failed one; otherwise the next lists would read "1 min" where "Toutes
  // les heures" is expected.
  void TearDown() override {
    PublicationOptionsCommunProduits().Modifier(
        [](TypeOptionsCommunProduits& AOptions) { AOptions.sauvegardeserveur.enminutes = false; });
  }
  // Connects, refreshes the database state, then builds the page, which shows its values as soon
  // as it is built: what a test wants on the page at opening must be in Essai.Etat before this
  // call. The connection is checked with EXPECT because ASSERT needs a function returning void.
  std::unique_ptr<TFrameGestionArchivageSauvegardeAS> Ouvrir(
      TypeFichiersAnnexesArchives AFichiers = {FAA_Photos, FAA_DocumentsJoints, FAA_ModelesDocuments}) {
    EXPECT_TRUE(Essai.Connecter());
    Essai.FichierBase()->Actualiser();
    auto page = std::make_unique<TFrameGestionArchivageSauvegardeAS>(nullptr, &Essai.Serveur(), AFichiers);
    page->SetChoixRepertoire(IPtr<IGUIChoixRepertoire>(Choix.get()));
    return page;
  }
  // Number of subscribers to the server's refresh service, priority or ordinary ones. Comparing it
  // before and after shows whether a page subscribed and unsubscribed.
  int32_t Abonnes(bool APrioritaire) { return Essai.Serveur().ServiceActualisation()->NombreAbonnes(APrioritaire); }

  TConsoleFichierBaseEssai Essai;
  // Declared in the fixture, so it outlives the pages, which are local to the tests, and its
  // records can be read after a page is gone.
  IPtr<TChoixRepertoireSauvegardeEssai> Choix = CreerInterface<TChoixRepertoireSauvegardeEssai>();
};

// The names end the test names, so a failure tells which transport it came from.
INSTANTIATE_TEST_SUITE_P(Transports, PageSauvegardeEtArchivage, ::testing::Values(true, false),
                         [](const auto& AInfo) { return AInfo.param ? "Tcp" : "Socket"; });

TEST_P(PageSauvegardeEtArchivage, MontreLesReglagesDuServeur) {
  const auto page = Ouvrir();
  // The server holds a number per day and the list shows an interval: 24 / 12 gives 2 hours.
  EXPECT_EQ(page->ComboBoxFrequenceSauvegardes->currentText(), u"Toutes les 2 heures"_s);
  EXPECT_EQ(page->LabelFreq->text(), u"(soit 12 sauvegardes)"_s);
  EXPECT_EQ(page->EditRepertoireSauvegarde->text(), u"E:\\Sauvegardes"_s);
  EXPECT_EQ(page->EditRepertoireArchivage->toolTip(), u"D:\\Archives"_s);
  EXPECT_EQ(page->PanelNbArchivesConservees->Caption(), u"7"_s);
  EXPECT_EQ(page->PanelHoraireArchivage->Caption(), TCustomTime::FormatHeure(0.75));
  EXPECT_FALSE(page->CBPhotos->Checked());
  EXPECT_TRUE(page->CBLettreEnvoyee->Checked());
  // The page is not shown in this test, so isVisible() would be false for all its controls.
  // isHidden() tells whether the control itself was hidden, which is what the page decides.
  EXPECT_FALSE(page->PanelSauvegarde->isHidden());
  EXPECT_EQ(page->PanelSauvegarde->title(), u"Sauvegarde automatique"_s);
  EXPECT_EQ(page->PanelArchivage->title(), u"Archivage de la base"_s);
  EXPECT_TRUE(page->LabelPasDeBase->isHidden());
  EXPECT_FALSE(page->BtnDefaut->isHidden());
  // No list of the backups and archives in this console yet: the command is not offered.
  EXPECT_TRUE(page->BtnRestaurerBase->isHidden());
  // Off in this console.
  EXPECT_TRUE(page->CBActiverDesactiverSauvegarde->isHidden());
  EXPECT_FALSE(page->CBDocumentsJoints->isHidden());
  EXPECT_TRUE(page->FBoutonReinitSauvegarde->isHidden());
  EXPECT_EQ(page->LabelRepertoireDestinationSauv->text(), u"Répertoire de destination :"_s);
  EXPECT_TRUE(page->LabelParametresLectureSeule->isHidden());
  EXPECT_TRUE(page->PanelSauvegardeEtArchivage->isEnabled());
  EXPECT_TRUE(Essai.Messages().isEmpty());
}

// Changes the frequency in the server's state and reads back the chosen item and the count beside
// it, in hours and in minutes. The unit changes the texts of the list but not the positions: 24 a
// day is item 0 in both.
TEST_P(PageSauvegardeEtArchivage, LaFrequenceChoisitSonElementEtDitSonNombre) {
  struct Cas {
    int32_t Frequence;
    bool EnMinutes;
    // Expected position in the list, -1 when no item is to be chosen.
    int32_t Item;
    const char16_t* Libelle;
  };
  const auto page = Ouvrir();
  for (const Cas& cas : {Cas{1, false, 5, u"(soit 1 sauvegarde)"}, Cas{24, false, 0, u"(soit 24 sauvegardes)"},
                         Cas{24, true, 0, u"(soit 24 sauvegardes)"}, Cas{4, true, 3, u"(soit 4 sauvegardes)"},
                         // Not one of the six: no choice rather than "Toutes les heures", the count still true.
                         Cas{3, false, -1, u"(soit 3 sauvegardes)"}}) {
    // The unit comes first, then the list is refilled, since its texts depend on the unit.
    PublicationOptionsCommunProduits().Modifier(
        [&](TypeOptionsCommunProduits& AOptions) { AOptions.sauvegardeserveur.enminutes = cas.EnMinutes; });
    TUtilitaireParametresSauvegarde::RemplirComboBoxFrequenceSauvegardes(page->ComboBoxFrequenceSauvegardes);
    // Written straight into the test server's state, so the console knows nothing of it:
    // Actualiser has to fetch it before AfficherParametres can show it.
    Essai.Etat.Sauvegarde.FrequenceSauvegarde = cas.Frequence;
    Essai.Archivage()->Actualiser();
    page->AfficherParametres();
    EXPECT_EQ(page->ComboBoxFrequenceSauvegardes->currentIndex(), cas.Item) << cas.Frequence;
    EXPECT_EQ(page->LabelFreq->text(), QString::fromUtf16(cas.Libelle)) << cas.Frequence;
  }
  PublicationOptionsCommunProduits().Modifier(
      [](TypeOptionsCommunProduits& AOptions) { AOptions.sauvegardeserveur.enminutes = true; });
  TUtilitaireParametresSauvegarde::RemplirComboBoxFrequenceSauvegardes(page->ComboBoxFrequenceSauvegardes);
  // The same divisions read as minutes: item 0 is 24 / 24 = 1 min, and item 5 is 24 / 1 = 24 min.
  EXPECT_EQ(page->ComboBoxFrequenceSauvegardes->itemText(0), u"1 min"_s);
  EXPECT_EQ(page->ComboBoxFrequenceSauvegardes->itemText(5), u"24 min"_s);
}

// The list gives a position and the server must receive a number per day. The handler is called
// directly once the position is set, so the check does not rest on the signal the list sends.
TEST_P(PageSauvegardeEtArchivage, UnChoixDeFrequenceEnvoieSonNombreParJour) {
  const auto page = Ouvrir();
  // By position, for intervals of 1, 2, 4, 6, 12 and 24 hours: item 3, each 6 hours, gives 24 / 6
  // = 4 backups.
  const int32_t parJour[] = {24, 12, 6, 4, 2, 1};
  for (int32_t item = 0; item < 6; ++item) {
    page->ComboBoxFrequenceSauvegardes->setCurrentIndex(item);
    page->ComboBoxFrequenceChange();
    EXPECT_EQ(Essai.Etat.Sauvegarde.FrequenceSauvegarde, parJour[item]) << item;
    // Read after the exchange with the server, which may put the list back on the server's value,
    // as it does on a refusal.
    EXPECT_EQ(page->ComboBoxFrequenceSauvegardes->currentIndex(), item);
  }
  // The folder belongs to the same settings as the frequency: six changes of the one must not
  // erase the other.
  EXPECT_EQ(Essai.Etat.Sauvegarde.RepertoireSauvegarde, u"E:\\Sauvegardes"_s);
}

// The refused texts are the neighbours of the bounds, 0 and 101, then what is not a whole number:
// letters, a decimal and an empty text. Each must give one message and leave the server's 7 in
// place.
TEST_P(PageSauvegardeEtArchivage, LeNombreDArchivesVaDeUnACent) {
  const auto page = Ouvrir();
  for (const QString& texte : {u"0"_s, u"101"_s, u"abc"_s, u"1.5"_s, QString()}) {
    // Emptied on each pass, so the count of 1 below is for this text alone.
    Essai.Messages().clear();
    page->AppliquerNbArchives(texte, TypeToucheDeValidation::tvRetour);
    ASSERT_EQ(Essai.Messages().size(), 1) << texte.toStdString();
    // Only the end is compared: what comes before the sentence in the recorded message does not
    // matter here.
    EXPECT_TRUE(Essai.Messages().first().endsWith(
        u"Valeur invalide : vous devez saisir une valeur comprise entre 1 et 100."_s))
        << Essai.Messages().first().toStdString();
    EXPECT_EQ(Essai.Etat.Archivage.NombreArchivesMax, 7);
  }
  Essai.Messages().clear();
  // The upper bound itself is accepted, without a message, and the panel shows the new value.
  page->AppliquerNbArchives(u"100"_s, TypeToucheDeValidation::tvRetour);
  EXPECT_EQ(Essai.Etat.Archivage.NombreArchivesMax, 100);
  EXPECT_EQ(page->PanelNbArchivesConservees->Caption(), u"100"_s);
  EXPECT_TRUE(Essai.Messages().isEmpty());
}

TEST_P(PageSauvegardeEtArchivage, LeNombreDArchivesSeSaisitSurPlace) {
  const auto page = Ouvrir();
  page->show();
  // Prepared before the click: the in-place input runs its own loop inside the click handler, so
  // nothing written after that call could type into it.
  TaperDansLaSaisieSurPlace(page.get(), u"42"_s);
  page->PanelNbArchivesConserveesClick();
  EXPECT_EQ(Essai.Etat.Archivage.NombreArchivesMax, 42);
  EXPECT_EQ(page->PanelNbArchivesConservees->Caption(), u"42"_s);
  // The click returned, and the input it opened is over: one left open would still be counted as
  // in progress by the singleton that the later tests also use.
  EXPECT_FALSE(TSingletonGestionSaisies::EstEnSaisie());
}

// An hour alone does not say which day. One already past at the given moment is set for the next
// day, one still to come for the same day. The present moment is an argument, so the result does
// not depend on the clock of the machine.
TEST_P(PageSauvegardeEtArchivage, UneHeureDejaPasseeArchiveDemain) {
  const auto page = Ouvrir();
  // A whole number of days is a midnight; adding 0.5 makes it noon of that day.
  const TDateTime aujourdHui = 46000.0;
  const TDateTime maintenant = aujourdHui + 0.5;
  page->AppliquerHeureArchivage(0.25, u"06h00"_s, TypeToucheDeValidation::tvAucune, maintenant);
  EXPECT_DOUBLE_EQ(Essai.Etat.Archivage.HeureArchivage, 0.25);
  // 6h is before noon, so the next archiving is tomorrow at 6h: 46000 + 1 + 0.25 = 46001.25.
  EXPECT_DOUBLE_EQ(Essai.Etat.Archivage.DateProchainArchivage, aujourdHui + 1.25);
  page->AppliquerHeureArchivage(0.75, u"18h00"_s, TypeToucheDeValidation::tvAucune, maintenant);
  // 18h is still ahead at noon, so it stays today: 46000.75.
  EXPECT_DOUBLE_EQ(Essai.Etat.Archivage.DateProchainArchivage, aujourdHui + 0.75);
  EXPECT_EQ(Essai.Etat.Archivage.NombreArchivesMax, 7);
}

TEST_P(PageSauvegardeEtArchivage, LesCasesEnvoientLeurEtat) {
  const auto page = Ouvrir();
  // SetChecked is enough to send the change: no handler is called by hand here, unlike for the
  // frequency list.
  page->CBPhotos->SetChecked(true);
  EXPECT_TRUE(Essai.Etat.Archivage.AvecPhoto);
  page->CBLettreEnvoyee->SetChecked(false);
  EXPECT_FALSE(Essai.Etat.Archivage.AvecLettreEnvoyee);
  page->CBDocumentsJoints->SetChecked(true);
  EXPECT_TRUE(Essai.Etat.Archivage.AvecDocJoint);
  // Three sendings of a single box each must leave the rest of the archiving settings as they
  // were.
  EXPECT_EQ(Essai.Etat.Archivage.RepertoireArchivage, u"D:\\Archives"_s);
}

TEST_P(PageSauvegardeEtArchivage, UnRefusDuServeurSeMontreEtLesValeursDuServeurReviennent) {
  const auto page = Ouvrir();
  // Set once the page is open, so the page first shows the accepted values and has something to
  // return to.
  Essai.Etat.RefusArchivage = u"Réglage refusé"_s;
  page->CBPhotos->SetChecked(true);
  EXPECT_FALSE(Essai.Etat.Archivage.AvecPhoto);
  // The box was just ticked: it must come back to what the server kept, not stay on what the user
  // asked.
  EXPECT_FALSE(page->CBPhotos->Checked());
  // 50 lies within 1 to 100, so the range check lets it through and it is the server that refuses.
  page->AppliquerNbArchives(u"50"_s, TypeToucheDeValidation::tvAucune);
  EXPECT_EQ(page->PanelNbArchivesConservees->Caption(), u"7"_s);
  // Item 5 would send 1 backup a day. The refusal holds for the backup settings too, so the list
  // returns to item 1, for the 12 a day still on the server.
  page->ComboBoxFrequenceSauvegardes->setCurrentIndex(5);
  page->ComboBoxFrequenceChange();
  EXPECT_EQ(page->ComboBoxFrequenceSauvegardes->currentIndex(), 1);
  EXPECT_EQ(Essai.Etat.Sauvegarde.FrequenceSauvegarde, 12);
  EXPECT_TRUE(Essai.Messages().join(u'\n').contains(u"Réglage refusé"_s));
}

TEST_P(PageSauvegardeEtArchivage, LesDossiersSeChoisissentSurLeServeur) {
  // The chooser is expected to start from this text, with its final backslash, while the setting
  // in the fixture has none: the two can be told apart in the check of Departs.
  Essai.Etat.TexteVerificationArchivage = u"D:\\Archives\\"_s;
  const auto page = Ouvrir();
  Choix->Reponse = u"F:\\Nouvelles archives\\"_s;
  // This button is for the archives' folder; BtnParcourir, below, is for the backups' folder.
  page->BtnParcourirBis->click();
  EXPECT_EQ(Essai.Etat.Archivage.RepertoireArchivage, u"F:\\Nouvelles archives\\"_s);
  EXPECT_EQ(page->EditRepertoireArchivage->text(), u"F:\\Nouvelles archives\\"_s);
  ASSERT_EQ(Choix->Titres.size(), 1);
  EXPECT_EQ(Choix->Titres.first(), u"Rechercher un dossier"_s);
  EXPECT_EQ(Choix->Departs.first(), u"D:\\Archives\\"_s);
  // Cancelled: nothing sent.
  Choix->Reponse.clear();
  page->BtnParcourir->click();
  EXPECT_EQ(Essai.Etat.Sauvegarde.RepertoireSauvegarde, u"E:\\Sauvegardes"_s);
  // The second title proves that the chooser did open for the backups: the folder is unchanged
  // because of the cancelled answer, not because the click had no effect.
  EXPECT_EQ(Choix->Titres.size(), 2);
}

// An empty backup folder is what the page takes for one that cannot be reached. The two folders
// are judged apart: the archives' label stays black and plain, and its reset button hidden.
TEST_P(PageSauvegardeEtArchivage, UnDossierInaccessibleSeDitEnRougeAvecSonBoutonDeReinitialisation) {
  Essai.Etat.Sauvegarde.RepertoireSauvegarde.clear();
  const auto page = Ouvrir();
  EXPECT_EQ(page->LabelRepertoireDestinationSauv->text(), u"Répertoire de destination non accessible"_s);
  EXPECT_EQ(page->LabelRepertoireDestinationSauv->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_TRUE(page->LabelRepertoireDestinationSauv->font().bold());
  EXPECT_EQ(page->LabelRepertoireDestinationArch->palette().color(QPalette::WindowText), QColor(Qt::black));
  EXPECT_FALSE(page->LabelRepertoireDestinationArch->font().bold());
  EXPECT_FALSE(page->FBoutonReinitSauvegarde->isHidden());
  EXPECT_TRUE(page->FBoutonReinitaliserArchive->isHidden());
  page->FBoutonReinitSauvegarde->click();
  // Hidden in this state, but click() works on a hidden button as long as it is enabled, so the
  // three resets can be checked in one test.
  page->FBoutonReinitaliserArchive->click();
  page->BtnDefaut->click();
  // The filter keeps the calls whose name holds "initialiser" and leaves out the others the page
  // makes. Comparing the whole list checks the order, the arguments and that each click sent a
  // single call.
  EXPECT_EQ(Essai.Etat.Operations.filter(u"initialiser"_s, Qt::CaseInsensitive),
            (QStringList{u"initialiserSauvegarde"_s, u"initialiserArchivage 1"_s, u"initialiser 1"_s}));
}

TEST_P(PageSauvegardeEtArchivage, SansBaseSeulLExplicationSeMontre) {
  // Emptied before the page opens: it is at opening that the page finds no database loaded.
  Essai.Etat.Base = {};
  const auto page = Ouvrir();
  EXPECT_FALSE(page->LabelPasDeBase->isHidden());
  EXPECT_EQ(page->LabelPasDeBase->text(),
            u"L'accès aux paramètres de sauvegarde et d'archivage n'est possible que si une base est chargée.\n"
            u"En effet, ces paramètres sont enregistrés avec ceux de la base."_s);
  // The casts give the elements one type, QWidget*, without which the type of the braced list
  // could not be deduced.
  for (QWidget* cache : {static_cast<QWidget*>(page->PanelSauvegarde), static_cast<QWidget*>(page->PanelArchivage),
                         page->PanelAvertissement, static_cast<QWidget*>(page->BtnDefaut),
                         static_cast<QWidget*>(page->BtnRestaurerBase)})
    EXPECT_TRUE(cache->isHidden()) << cache->objectName().toStdString();
  // The page settles this from the database state alone: it must not ask for archiving settings
  // that go with a database that is not there.
  EXPECT_EQ(Essai.Etat.LecturesArchivage, 0);
}

// The settings stay readable: the panel that holds them is disabled rather than hidden, and a
// label says why.
TEST_P(PageSauvegardeEtArchivage, UneBaseClientEnContexteSAVEstEnLectureSeule) {
  Essai.Etat.ContexteSAVBaseClient = true;
  const auto page = Ouvrir();
  EXPECT_FALSE(page->PanelSauvegardeEtArchivage->isEnabled());
  EXPECT_FALSE(page->LabelParametresLectureSeule->isHidden());
  EXPECT_TRUE(page->LabelParametresLectureSeule->text().startsWith(
      u"Les paramètres de sauvegarde et d'archivage de cette base client en contexte SAV"_s));
}

TEST_P(PageSauvegardeEtArchivage, SansDocumentsJointsLaCaseEstCachee) {
  // The set given to the page decides which boxes are offered, whatever the server holds for them.
  const auto page = Ouvrir({FAA_Photos});
  EXPECT_TRUE(page->CBDocumentsJoints->isHidden());
  EXPECT_EQ(page->FichiersAnnexes(), TypeFichiersAnnexesArchives{FAA_Photos});
}

// The tab of an Orq server offers what the server's word for it names: the photos, the documents sent ("Courriers
// envoyés") and the attached documents.
TEST_P(PageSauvegardeEtArchivage, LOngletOffreLesFichiersQueLeServeurNomme) {
  ASSERT_TRUE(Essai.Connecter());
  Essai.FichierBase()->Actualiser();
  // The page comes from the factory, by its key, as the console's tab makes it. No set of files is
  // passed, unlike in Ouvrir, so the one checked below was worked out from the server.
  std::unique_ptr<QWidget> widget(
      TFabriqueInstanciateursPagesConsole::CreateurPage(u"SAUVEGARDEETARCHIVAGE"_s)(nullptr, &Essai.Serveur()));
  auto* page = dynamic_cast<TFrameGestionArchivageSauvegardeAS*>(widget.get());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->FichiersAnnexes(),
            (TypeFichiersAnnexesArchives{FAA_Photos, FAA_EnvoiDocumentArchive, FAA_DocumentsJoints}));
  EXPECT_FALSE(page->CBDocumentsJoints->isHidden());
}

TEST_P(PageSauvegardeEtArchivage, LOngletOuvreLaPageQuiSuitLeRafraichissement) {
  ASSERT_TRUE(Essai.Connecter());
  Essai.FichierBase()->Actualiser();
  // Taken once connected and just before the page is created, so the differences below come from
  // the page alone.
  const int32_t ordinaires = Abonnes(false), prioritaires = Abonnes(true);
  const TCreateurPageConsole creer = TFabriqueInstanciateursPagesConsole::CreateurPage(u"SAUVEGARDEETARCHIVAGE"_s);
  ASSERT_TRUE(creer);
  std::unique_ptr<QWidget> widget(creer(nullptr, &Essai.Serveur()));
  auto* page = dynamic_cast<TFrameGestionArchivageSauvegardeAS*>(widget.get());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->PanelNbArchivesConservees->Caption(), u"7"_s);
  EXPECT_EQ(Abonnes(false), ordinaires + 1);
  EXPECT_EQ(Abonnes(true), prioritaires + 1);
  // A refresh shows what the server now holds.
  Essai.Etat.Archivage.NombreArchivesMax = 9;
  Essai.Serveur().ServiceActualisation()->SetActif(true);
  // The page is not called directly: the new value can reach it only through its subscription to
  // this service.
  Essai.Serveur().ServiceActualisation()->Actualiser(true);
  EXPECT_EQ(page->PanelNbArchivesConservees->Caption(), u"9"_s);
  // Destroying the page must remove both subscriptions; one left behind would have the service
  // call a page that no longer exists.
  widget.reset();
  EXPECT_EQ(Abonnes(false), ordinaires);
  EXPECT_EQ(Abonnes(true), prioritaires);
}

TEST(UtilitaireParametresSauvegarde, ConversionsDesFrequences) {
  // Positions outside the list, 6 and -1, give 0 backups. Only the first pair names its type: the
  // others are converted to it.
  for (const auto& [item, parJour] : {std::pair{0, 24}, {1, 12}, {2, 6}, {3, 4}, {4, 2}, {5, 1}, {6, 0}, {-1, 0}})
    EXPECT_EQ(TUtilitaireParametresSauvegarde::ConvertirItemIndexEnFrequenceSauvegarde(item), parJour) << item;
  // The way back has no value for "unknown": 3 and 0 fall on item 0, just as 24 does. The page
  // does not show this fallback, since it leaves the list without a choice for 3 a day.
  for (const auto& [parJour, item] : {std::pair{1, 5}, {2, 4}, {4, 3}, {6, 2}, {12, 1}, {24, 0}, {3, 0}, {0, 0}})
    EXPECT_EQ(TUtilitaireParametresSauvegarde::ConvertirFrequenceSauvegardeEnItemIndex(parJour), item) << parJour;
  // From hours to a position: 1 is truly item 0, while 8, which is not in the list, falls on it.
  for (const auto& [heures, item] : {std::pair{2, 1}, {4, 2}, {6, 3}, {12, 4}, {24, 5}, {1, 0}, {8, 0}})
    EXPECT_EQ(TUtilitaireParametresSauvegarde::ConvertirNbHeureEnItemIndexFrequence(heures), item) << heures;
}

// Closes the next modal window after AAction on it.
void ApresOuvertureModale(std::function<void(QWidget*)> AAction) {
  // To be called before the window opens, since opening it blocks the caller: the timer then fires
  // inside the window's own loop. There is a single try, after 50 ms. AAction has to close the
  // window itself, or the call that opened it would not return. It may refer to the caller's local
  // variables, which are still alive during that call.
  QTimer::singleShot(50, [AAction = std::move(AAction)] {
    QWidget* modale = QApplication::activeModalWidget();
    ASSERT_NE(modale, nullptr);
    AAction(modale);
  });
}

TEST(UtilitaireParametresSauvegarde, SansGenreProposeLeDialogueDEnregistrementVientAussitot) {
  // Stays false if the action never runs or meets another window.
  bool dialogueFichier = false;
  ApresOuvertureModale([&](QWidget* AModale) {
    dialogueFichier = qobject_cast<QFileDialog*>(AModale) != nullptr;
    AModale->close();
  });
  QString nom = u"archive.zip"_s;
  TypeFichiersAnnexesArchives choisis;
  // With no kind of file to offer there is nothing to ask, so the first modal window is already
  // the file dialog. Closing it counts as cancelling, hence false.
  EXPECT_FALSE(TUtilitaireParametresSauvegarde::ChoisirFichierArchive(nom, {}, choisis, u"Archives (*.zip)"_s,
                                                                      u".zip"_s, QDir::tempPath(), u"Archiver"_s,
                                                                      {}, nullptr));
  EXPECT_TRUE(dialogueFichier);
}

TEST(UtilitaireParametresSauvegarde, AvecGenresLaQuestionVientDAbordEtAnnulerNeChoisitRien) {
  QString question;
  QStringList cases;
  // Starts true and turns false at the first box found unticked. With no box at all it would stay
  // true and fail the check below.
  bool cochee = true;
  ApresOuvertureModale([&](QWidget* AModale) {
    auto* boite = dynamic_cast<TQzConfirmationNCheckBox*>(AModale);
    ASSERT_NE(boite, nullptr);
    question = boite->GetTexteQuestion();
    for (int32_t i = 0; i < boite->GetNbCheckBox(); ++i) {
      // The name found at a position then serves as the key to read whether the box is ticked.
      cases << boite->GetNomIemeCheckBoxVisible(i);
      cochee = cochee && boite->GetCheckBoxChecked(cases.last());
    }
    // Closing the question must end the whole choice: no other action is waiting, so a file dialog
    // opened after it would stay on screen and hold up the test.
    AModale->close();
  });
  QString nom = u"archive.zip"_s;
  // Filled beforehand with a kind that is not among those offered: after cancelling, a set left
  // untouched can be told from one that was emptied or replaced.
  TypeFichiersAnnexesArchives choisis{FAA_QCM};
  EXPECT_FALSE(TUtilitaireParametresSauvegarde::ChoisirFichierArchive(
      nom, {FAA_Photos, FAA_DocumentsJoints}, choisis, u"Archives (*.zip)"_s, u".zip"_s, QDir::tempPath(),
      u"Archiver"_s, {}, nullptr));
  EXPECT_TRUE(question.contains(u"Ajouter à l'archive les fichiers externes suivants :"_s));
  EXPECT_EQ(cases.size(), 2);
  EXPECT_FALSE(cochee);
  EXPECT_EQ(choisis, TypeFichiersAnnexesArchives{FAA_QCM});
  EXPECT_EQ(LibelleFichierAnnexeArchive(FAA_DocumentsJoints), u"Documents joints"_s);
}

}  // namespace

namespace {

// The list of backups, as the page opens it.
class TAfficheurListeSauvegardesEssai : public TObjetInterfacable, public IAfficheurListeSauvegardesArchives {
  ORQ_INTERFACES(TAfficheurListeSauvegardesEssai, TObjetInterfacable, IAfficheurListeSauvegardesArchives)

 public:
  TAfficheurListeSauvegardesEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Records what the page passes and opens nothing, so the click that leads here returns at once.
  void AfficherListeSauvegardesArchives(TGestionServeurAdministre* AServeur,
                                        const IPtr<IAdminGestionArchivageSauvegarde>& AGestion, QWidget*,
                                        int32_t AGenre, int32_t AProduit) override {
    Serveur = AServeur;
    Gestion = AGestion.get();
    Genre = AGenre;
    Produit = AProduit;
  }
  TGestionServeurAdministre* Serveur = nullptr;
  // A plain pointer, kept to compare addresses and not to prolong the life of the object.
  IAdminGestionArchivageSauvegarde* Gestion = nullptr;
  // -1 is neither of the values expected below, 0 and 4, so a call that never came cannot pass for
  // a good one.
  int32_t Genre = -1;
  int32_t Produit = -1;
};

TEST_P(PageSauvegardeEtArchivage, VoirLesSauvegardesOuvreLaListeDuServeur) {
  const auto afficheur = CreerInterface<TAfficheurListeSauvegardesEssai>();
  // Registered before the page opens, since the page offers its button only when such a list
  // exists: without it, MontreLesReglagesDuServeur finds the button hidden.
  TSingletonDictionnaireExtensions::AjouterExtension(IAfficheurListeSauvegardesArchives::IID,
                                                     IPtr<IInterface>(afficheur->CommeIInterface()));
  const auto page = Ouvrir();
  EXPECT_FALSE(page->BtnRestaurerBase->isHidden());
  page->BtnRestaurerBase->click();
  // The dictionary is shared by all the tests, and the others expect a console without this list.
  // The local IPtr keeps the object alive after the removal, so its records can still be read.
  TSingletonDictionnaireExtensions::SupprimerExtension(IAfficheurListeSauvegardesArchives::IID);
  EXPECT_EQ(afficheur->Serveur, &Essai.Serveur());
  // The cast brings the object to the interface that was recorded: with several bases, the same
  // object may have a different address for each.
  EXPECT_EQ(afficheur->Gestion, static_cast<IAdminGestionArchivageSauvegarde*>(Essai.Archivage()));
  EXPECT_EQ(afficheur->Genre, 4);
  EXPECT_EQ(afficheur->Produit, Essai.Serveur().InformationApplication()->GetProduit() == ZKV_ORQ ? 0 : 4);
}

// The test server run as a program, on its scenario.
TEST(PageSauvegardeEtArchivageProgramme, MontreLesReglagesDuScenario) {
  // The raw string leaves the backslashes as written, so each double one is a JSON escape: the
  // server reads D:\Archives. A frequency of 6 gives the interval checked below, 24 / 6 = 4 hours.
  pages_essai::TProgrammePagesEssai programme(R"({"login": {"utilisateurs": [{"login": "admin", "motDePasse": "Secret 1"}]},
      "fichierBase": {"base": "D:\\Bases\\college.orq", "chargee": true,
        "archivage": {"repertoire": "D:\\Archives", "nombreMax": 5},
        "sauvegarde": {"repertoire": "E:\\Sauvegardes", "frequence": 6}}})");
  // Checked first, since everything after it connects to this port.
  ASSERT_NE(programme.Port, 0);
  TConsoleFichierBaseEssai essai(programme.Port);
  ASSERT_TRUE(essai.Connecter());
  essai.FichierBase()->Actualiser();
  std::unique_ptr<QWidget> widget(
      TFabriqueInstanciateursPagesConsole::CreateurPage(u"SAUVEGARDEETARCHIVAGE"_s)(nullptr, &essai.Serveur()));
  auto* page = dynamic_cast<TFrameGestionArchivageSauvegardeAS*>(widget.get());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->ComboBoxFrequenceSauvegardes->currentText(), u"Toutes les 4 heures"_s);
  EXPECT_EQ(page->LabelFreq->text(), u"(soit 6 sauvegardes)"_s);
  EXPECT_EQ(page->PanelNbArchivesConservees->Caption(), u"5"_s);
  EXPECT_EQ(page->EditRepertoireArchivage->text(), u"D:\\Archives"_s);
  page->AppliquerNbArchives(u"12"_s, TypeToucheDeValidation::tvAucune);
  // The state is held by another process, so the new value is asked of the server again instead of
  // being read from a shared structure.
  essai.Archivage()->Actualiser();
  EXPECT_EQ(essai.Archivage()->GetParametresArchivage().NombreArchivesMax, 12);
  EXPECT_EQ(page->PanelNbArchivesConservees->Caption(), u"12"_s);
}

}  // namespace

namespace {

TEST_P(PageSauvegardeEtArchivage, LHeureDArchivageSeSaisitSurPlace) {
  const auto page = Ouvrir();
  page->resize(700, 500);
  page->show();
  TaperDansLaSaisieSurPlace(page.get(), u"06h30"_s);
  page->PanelHoraireArchivageClick();
  // 6h30 is 6.5 / 24, about 0.2708 of a day. The tolerance of 1e-6 of a day is less than a tenth
  // of a second.
  EXPECT_NEAR(Essai.Etat.Archivage.HeureArchivage, 6.5 / 24, 1e-6);
  // The click takes the real time, so the day depends on when the test runs. What holds in both
  // cases is that the date is still to come; the exact days are checked in
  // UneHeureDejaPasseeArchiveDemain.
  EXPECT_GT(Essai.Etat.Archivage.DateProchainArchivage, Horloge().Maintenant());
  EXPECT_EQ(page->PanelHoraireArchivage->Caption(), TCustomTime::FormatHeure(6.5 / 24));
}

}  // namespace

namespace {

// The server's answers are awaited in a nested loop, where the page may be closed: what follows leaves it alone.
TEST_P(PageSauvegardeEtArchivage, UnePageFermeePendantLAttenteDuServeurNEstPlusTouchee) {
  using TGestePage = void (*)(TFrameGestionArchivageSauvegardeAS*);
  // The handlers are called directly, each on its own new page. Their lambdas capture nothing,
  // which lets them convert to plain function pointers.
  const std::pair<const char*, TGestePage> gestes[] = {
      {"parcourir", [](TFrameGestionArchivageSauvegardeAS* APage) { APage->BtnParcourirClick(1); }},
      {"réinitialiser la sauvegarde",
       [](TFrameGestionArchivageSauvegardeAS* APage) { APage->FBoutonReinitSauvegardeClick(); }},
      {"réinitialiser l'archivage",
       [](TFrameGestionArchivageSauvegardeAS* APage) { APage->FBoutonReinitaliserArchiveClick(); }},
      {"par défaut", [](TFrameGestionArchivageSauvegardeAS* APage) { APage->BtnDefautClick(); }},
  };
  // Opened for its connection and refresh alone: the pages under test are created one by one
  // below.
  Ouvrir().reset();
  for (const auto& [nom, geste] : gestes) {
    SCOPED_TRACE(nom);
    // A plain pointer, because the server hook below deletes the page; a smart pointer would
    // delete it a second time.
    auto* page = new TFrameGestionArchivageSauvegardeAS(nullptr, &Essai.Serveur(),
                                                        {FAA_Photos, FAA_DocumentsJoints, FAA_ModelesDocuments});
    page->SetChoixRepertoire(IPtr<IGUIChoixRepertoire>(Choix.get()));
    // Not empty: a page that went on after its end would get a folder and send it, which the final
    // checks would show.
    Choix->Reponse = u"F:\\Ailleurs"_s;
    TFrameGestionArchivageSauvegardeAS* fermee = page;
    // Runs while the page waits for the server's answer, and so deletes it in the middle of its
    // own handler. The hook then removes itself, so it acts once per gesture; it does so last,
    // since that may destroy the lambda and what it captured.
    Essai.Etat.SurAppelArchivage = [this, &fermee] {
      delete std::exchange(fermee, nullptr);
      Essai.Etat.SurAppelArchivage = nullptr;
    };
    geste(page);
    // Null proves that the hook ran: a gesture that never called the server would leave the
    // pointer as it was and the test would have shown nothing.
    EXPECT_EQ(fermee, nullptr);
  }
  // The gone page asked for no folder and sent nothing.
  EXPECT_TRUE(Choix->Titres.isEmpty());
  EXPECT_EQ(Essai.Etat.Sauvegarde.RepertoireSauvegarde, u"E:\\Sauvegardes"_s);
}

TEST_P(PageSauvegardeEtArchivage, UnePageFermeePendantLaSaisieNEnvoieRien) {
  // Released from its smart pointer, since the timer below deletes the page.
  TFrameGestionArchivageSauvegardeAS* page = Ouvrir().release();
  page->show();
  // Counted with the page open, hence one less once it is gone.
  const int32_t abonnes = Abonnes(false);
  // Armed before the click but fired only when events are processed, which happens in the loop of
  // the input: the page dies while the user is typing.
  QTimer::singleShot(0, [page] { delete page; });
  page->PanelNbArchivesConserveesClick();
  EXPECT_FALSE(TSingletonGestionSaisies::EstEnSaisie());
  EXPECT_EQ(Abonnes(false), abonnes - 1);
  EXPECT_EQ(Essai.Etat.Archivage.NombreArchivesMax, 7);
}

}  // namespace

namespace {

// Tab after tab, as the keyboard goes through the page: each stop is a control the user sees, and the hour of the
// archiving takes the digits typed once Tab reaches it.
TEST_P(PageSauvegardeEtArchivage, LaTabulationParcourtLaPageEtLHeureSeTapeAuClavier) {
  const auto page = Ouvrir();
  page->resize(700, 500);
  page->show();
  // Keys go to the widget that has the focus, which needs a window really on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
  page->activateWindow();
  page->ComboBoxFrequenceSauvegardes->setFocus(Qt::TabFocusReason);
  QStringList arrets;
  bool heureTapee = false;
  // The user at the in-place inputs, which run their own loops: Tab, after the hour's digits. It looks again from
  // within each input, since Tab out of one opens the next (the hour's then the number of archives').
  bool fin = false;
  std::function<void()> pilote = [&] {
    if (fin) return;
    // Rearmed before anything else: the Tab sent below may open the next input, whose loop runs
    // inside this very call. The timer already waiting is what drives that nested input; armed at
    // the end, it would come too late. The page as context drops the timer if the page is
    // destroyed.
    QTimer::singleShot(0, page.get(), pilote);
    QWidget* focus = QApplication::focusWidget();
    // Outside an input the loop further down presses Tab, so nothing is done here.
    if (!TSingletonGestionSaisies::EstEnSaisie() || !focus) return;
    // The editor of an in-place input is a child of the panel it replaces, which is how the hour
    // is recognised. The flag keeps the digits to one passage if Tab comes round to it again.
    if (!heureTapee && focus->parentWidget() == page->PanelHoraireArchivage) {
      heureTapee = true;
      // Selects the hour already there, so the digits replace it: 0630 must give 6h30, that is 6.5
      // / 24.
      QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(focus, u"0630"_s);
    }
    QTest::keyClick(focus, Qt::Key_Tab);
  };
  QTimer::singleShot(0, page.get(), pilote);
  for (int32_t n = 0; n < 25; ++n) {
    // When this Tab reaches an in-place input, the call may return only after the pilot has gone
    // through it and those that follow; the stop recorded is then the control after them.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << qPrintable(arrets.join(u", "));
    EXPECT_TRUE(focus->isVisible()) << "arrêt invisible après " << qPrintable(arrets.join(u", ")) << " : "
                                    << qPrintable(focus->objectName()) << " " << focus->metaObject()->className();
    // A control the keyboard may stop at: not a label that takes the keys without a sign (a digit typed after the
    // hour was lost there).
    EXPECT_TRUE(focus->focusPolicy() & Qt::TabFocus)
        << "arrêt sur un contrôle sans tabulation après " << qPrintable(arrets.join(u", ")) << " : "
        << qPrintable(focus->objectName()) << " " << focus->metaObject()->className();
    arrets << focus->objectName();
  }
  // A call of the pilot still waiting will return without rearming itself.
  fin = true;
  EXPECT_TRUE(heureTapee) << qPrintable(arrets.join(u", "));
  EXPECT_NEAR(Essai.Etat.Archivage.HeureArchivage, 6.5 / 24, 1e-6) << qPrintable(arrets.join(u", "));
}

}  // namespace
