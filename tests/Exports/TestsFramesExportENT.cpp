// The ENT export dialog and its destination frame against the test server: the URL modes of a partner, the
// records a partner switch and the collection write, the rights messages, the buttons and what each one saves, a
// folder typed and judged by the server's disk, the partner chosen without losing the automation ticked.

#include "FramesExportEssai.h"

#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/Messages/QzMessagesNCheckBox.h"
#include "Exports/FicheDialogueExport.h"
#include "Exports/FrameBvk_ExportOrqVersENT.h"
#include "Exports/FrameCP_ExportParPartenaire.h"
#include "Exports/FrameNewParametresAutomatique.h"
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "Dialogues/Fichiers/ExplorateurADistance.h"
#include "Dialogues/Fichiers/Fiche_ChoixRepertoireOuFichierADistance.h"
#include "Exports/VerificationSaisieDifferee.h"
#include "Listes/QzTreeviewListe.h"
#include "support/FicheModaleEnCours.h"

#include <QPushButton>
#include <QTest>

using namespace exports_essai;
using namespace serveur_essai;
using namespace Qt::StringLiterals;

namespace {

// The key under which the server and the records know this partner. The dialog's combo box shows
// it under another caption, so tests look up that caption in the list and compare Socle() with
// this key.
const QString Kosmos = u"KOSMOS"_s;

// Tests the destination frame alone, without the dialog around it. The frame is never shown, so
// visibility is read with isHidden(), which for a child widget tells whether it was hidden
// explicitly; isVisible() would be false for all of them.
class FrameExportParPartenaire : public FramesExportEssai {
 protected:
  // Each call asks Essai for new settings, keeps them in Infos and hands both them and their
  // folder chooser to the frame. ASocle is the partner the frame starts on; AModeENT chooses
  // between the wording for an ENT and the wording for another partner.
  std::unique_ptr<TFrameExportParPartenaire> Creer(const QString& ASocle, bool AModeENT = true) {
    Infos = Essai->Infos();
    auto frame = std::make_unique<TFrameExportParPartenaire>();
    frame->resize(480, 200);
    frame->Initialiser(Infos->GetChoixRepertoire(), IPtr<IExportOrqVersENT>(Infos), ASocle, nullptr, AModeENT);
    return frame;
  }
  IPtr<IExportOrqVersENT_Bvk> Infos;
};

// Checks the mode number derived from a partner's default URL and its modifiable flag, then what
// SetSocle shows for that mode.
TEST_F(FrameExportParPartenaire, LeModeDURLDuPartenaireDecideDesTextesEtDesControles) {
  // One establishment: no per-establishment panel whatever the mode.
  Etat().Etablissements.removeLast();
  // The mode is 1 for a URL given, plus 2 when it may be changed. No URL and not modifiable gives
  // 0, a fixed URL 1, an empty URL to fill in 2, a template to complete 1 + 2 = 3. The last two
  // rows are partners whose info text stays empty although their modes are 1 and 3.
  const struct {
    QString Url;
    bool Modifiable;
    bool ModeENT;
    QString Socle;
    int32_t Mode;
    QString Info;
  } cas[] = {
      {{}, false, true, Kosmos, 0, {}},
      {u"https://ent.fr"_s, false, true, Kosmos, 1, u"URL fixée par l'ENT pour ce socle"_s},
      {{}, true, true, Kosmos, 2, u"Contacter l'ENT pour remplir cette URL"_s},
      {u"https://ent.fr/{RNE}"_s, true, true, Kosmos, 3, u"Contacter l'ENT pour compléter ce modèle d'URL"_s},
      {u"https://ent.fr"_s, false, false, u"LAGAPEO"_s, 1, u"URL fixée par le partenaire"_s},
      {u"https://ent.fr"_s, true, false, u"LAGAPEO"_s, 3, u"Contacter le partenaire pour compléter ce modèle d'URL"_s},
      {u"https://ent.fr"_s, false, true, u"ORQ"_s, 1, {}},
      {u"https://ent.fr"_s, true, true, u"MERLUNE"_s, 3, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(qPrintable(c.Socle + u' ' + QString::number(c.Mode)));
    // A new frame for each row, so that nothing left by the previous partner can make a row pass.
    const auto frame = Creer(c.Socle, c.ModeENT);
    const TypeInformationsSocleENT infos{true, MET_XMLV2, c.Modifiable, c.Url, {}};
    EXPECT_EQ(TFrameExportParPartenaire::ModeURL(infos), c.Mode);
    frame->SetSocle(c.Socle, infos);
    EXPECT_EQ(frame->LabelInfoUrl->text(), c.Info);
    // The label about the absent URL shows in mode 0 alone, but its text follows AModeENT in every
    // mode, so the text is checked on every row.
    EXPECT_EQ(frame->LabelPasURL->isHidden(), c.Mode != 0);
    EXPECT_EQ(frame->LabelPasURL->text(), c.ModeENT ? u"L'ENT n'a pas renseigné d'URL pour ce socle."_s
                                                    : u"Le partenaire n'a pas renseigné d'URL pour cet export."_s);
    EXPECT_EQ(frame->EditURL->isHidden(), c.Mode == 0);
    // In mode 0 there is nothing to send to, hence the URL side cannot be chosen at all.
    EXPECT_EQ(frame->RBVersURL->isEnabled(), c.Mode != 0);
    EXPECT_TRUE(frame->PanelURLParEtab->isHidden());
    EXPECT_TRUE(frame->PanelDirParEtab->isHidden());
    // A fixed URL shows, disabled.
    if (c.Mode == 1) {
      // The URL side has to be chosen before the field is read: the field must then carry the
      // partner's URL and still refuse typing.
      frame->RBVersURL->SetChecked(true);
      EXPECT_EQ(frame->EditURL->text(), c.Url);
      EXPECT_FALSE(frame->EditURL->isEnabled());
    }
  }
}

// Decides which URL wins after SetSocle: the one stored for the partner, or the partner's default.
TEST_F(FrameExportParPartenaire, ChangerDePartenaireRemetLURLParDefautSaufCelleDuPartenaireQuandElleSeModifie) {
  TypeExportationNewPourENT propre;
  propre.Partenaire = Kosmos;
  propre.URL = u"https://a.fr/ecole"_s;
  propre.Destination = TypeExportDestination::URL;
  // The same record goes to both establishments, since ParamEtab() is checked for each of them.
  // The key joins the export kind and the partner, so a record stored here is not found under
  // another partner.
  for (auto& etablissement : Etat().Etablissements)
    etablissement.Exports.insert(TEtatParametresTacheAutoEssai::CleExport(TypeExportGenre::ExportENT, Kosmos), propre);
  const auto frame = Creer(Kosmos);
  // Same partner, URL modifiable: the URL stored in the records wins over the default.
  frame->SetSocle(Kosmos, {true, MET_XMLV2, true, u"https://defaut.fr"_s, {}});
  for (const auto& e : frame->ParamEtab()) EXPECT_EQ(e.URL, "https://a.fr/ecole");
  // Same partner, but its URL is now fixed: the partner's URL replaces the stored one, which could
  // not be honoured any more.
  frame->SetSocle(Kosmos, {true, MET_XMLV2, false, u"https://fixe.fr"_s, {}});
  for (const auto& e : frame->ParamEtab()) EXPECT_EQ(e.URL, "https://fixe.fr");
  // No record is stored for this partner, so its default URL is taken although it is modifiable,
  // and the URL of the previous partner must not follow. The records change partner at the same
  // time.
  frame->SetSocle(u"ENT02"_s, {true, MET_XMLV2, true, u"https://ent02.fr"_s, {}});
  for (const auto& e : frame->ParamEtab()) {
    EXPECT_EQ(e.URL, "https://ent02.fr");
    EXPECT_EQ(e.Partenaire, "ENT02");
  }
}

// One URL for all: the principal establishment carries the destination and the other one points to
// it.
TEST_F(FrameExportParPartenaire, UneURLCommuneVaAuPrincipalEtLesAutresLeSuivent) {
  const auto frame = Creer(Kosmos);
  frame->SetSocle(Kosmos, Etat().InfosSocle);
  EXPECT_FALSE(frame->PanelURLParEtab->isHidden());
  // Neither side chosen: every record inactive.
  frame->Collecter();
  for (const auto& e : frame->ParamEtab()) {
    EXPECT_FALSE(e.ExportActif);
    EXPECT_EQ(e.Partenaire, Kosmos);
  }
  frame->RBVersURL->SetChecked(true);
  // Records that never went together start with one URL per establishment.
  EXPECT_TRUE(frame->URLParEtab());
  // Unticking the box makes EditURL the common URL, in place of one URL for each establishment.
  frame->CBUneUrlParEtab->SetChecked(false);
  // The spaces on both sides are deliberate: the address is accepted with them, and the records
  // below hold it trimmed.
  frame->EditURL->setText(u"  https://ent.exemple.fr/x  "_s);
  EXPECT_TRUE(frame->DestinationValide());
  frame->Collecter();
  // Establishment 1 is the principal one and keeps the real destination; establishment 2 is told
  // to look at the principal's.
  EXPECT_EQ(frame->ParamEtab().value(1).Destination, TypeExportDestination::URL);
  EXPECT_EQ(frame->ParamEtab().value(2).Destination, TypeExportDestination::VoirEtabPrincipal);
  // The URL is copied into both records, even into the one that merely follows, and both are
  // marked active and exported together.
  for (const auto& e : frame->ParamEtab()) {
    EXPECT_TRUE(e.TousEtabsEnsembles);
    EXPECT_TRUE(e.ExportActif);
    EXPECT_EQ(e.URL, "https://ent.exemple.fr/x");
  }
}

TEST_F(FrameExportParPartenaire, LeRepertoireCommunDitPourquoiIlEstRefuseEtSeChoisitSurLeServeur) {
  // The test chooser accepts the folders listed in Valides and answers Choix when it is opened, so
  // the browse button gives a folder that passes.
  Choix->Valides << u"/srv/exports"_s;
  Choix->Choix = u"/srv/exports"_s;
  const auto frame = Creer(Kosmos);
  frame->SetSocle(Kosmos, Etat().InfosSocle);
  frame->RBVersUnDir->SetChecked(true);
  frame->CBUnDirParEtab->SetChecked(false);
  // An empty field has its own message, distinct from the one for a folder that the server
  // refuses.
  EXPECT_EQ(frame->RBVersUnDir->toolTip(), "Choix du répertoire obligatoire pour activer l'export");
  // This folder is not in Valides. The path is set by code here, not typed, and its verdict is
  // expected at once, with no pause to wait for.
  frame->EditPath->setText(u"/srv/absent/x"_s);
  EXPECT_EQ(frame->RBVersUnDir->toolTip(), "Le répertoire /srv/absent/x n'existe pas ou n'est pas accessible en écriture");
  EXPECT_FALSE(frame->DestinationValide());
  frame->BtnParcourirClick();
  // The chooser logs title, button caption and starting folder, separated by bars. For
  // /srv/absent/x it starts from the parent, /srv/absent/.
  EXPECT_EQ(Choix->Dialogues, QStringList{u"Choix du répertoire d'export|&Valider|/srv/absent/"_s});
  EXPECT_EQ(frame->EditPath->text(), "/srv/exports");
  // Choosing a good folder must also clear the reason left by the refused one.
  EXPECT_TRUE(frame->RBVersUnDir->toolTip().isEmpty());
  EXPECT_TRUE(frame->DestinationValide());
}

// ---- The ENT dialog

class FrameExportOrqVersENT : public FramesExportEssai {
 protected:
  // The internet check is a static hook shared by all frames of the class. Here it reads the
  // fixture's AccesInternet at each call, so a test can change the answer between two openings.
  void SetUp() override {
    FramesExportEssai::SetUp();
    TFrameExportOrqVersENT::AccesInternet() = [this] { return AccesInternet; };
  }
  // The order matters. The dialog is the parent of the frame and deletes it, so the bare pointer
  // is dropped first, and both go before the base class takes down what they work with. The hook
  // is replaced because its lambda holds this fixture, which is about to die.
  void TearDown() override {
    Frame = nullptr;
    Fiche.reset();
    TFrameExportOrqVersENT::AccesInternet() = [] { return false; };
    FramesExportEssai::TearDown();
  }
  // KOSMOS active, with a common URL, a trigger on, one condition and a data member stored.
  void PreparerKosmos(const QString& AUrl = u"https://ent.exemple.fr/k"_s) {
    // The partner must be the active one on the server, otherwise the dialog would not open on it.
    Etat().SocleActif = Kosmos;
    TypeExportationNewPourENT e;
    e.Partenaire = Kosmos;
    e.URL = AUrl;
    e.Destination = TypeExportDestination::URL;
    e.TousEtabsEnsembles = true;
    e.ExportActif = true;
    // One condition and one data member share this set.
    // ExporterImmediatementForceLeDeclenchement... relies on both to show that ticking another
    // condition leaves them in place.
    e.GenreFiltres = {Modif_Orq, ExpStd_Matieres};
    // Only the first establishment gets a record and a trigger. The second starts with neither,
    // which lets the tests see that saving writes both.
    Etat().Etablissements[0].Exports.insert(TEtatParametresTacheAutoEssai::CleExport(TypeExportGenre::ExportENT, Kosmos), e);
    Etat().Declencheurs.insert(TEtatParametresTacheAutoEssai::CleDeclencheur(1, TypeExportGenre::ExportENT, Kosmos),
                               {true, FE_IntervalleRegulier, 0.25, 60, {}, false});
  }
  // Opens a fresh dialog, as a user would. A second call destroys the previous dialog with its
  // frame, so any widget pointer taken before it is dead; use Frame again after each call. The
  // configuration result comes back for tests that check it.
  TypeRetourConfiguration Ouvrir() {
    Fiche = std::make_unique<TFicheDialogueExport>();
    Frame = new TFrameExportOrqVersENT(Fiche.get());
    TypeRetourConfiguration retour;
    Frame->Initialiser(retour, Essai->Infos(), true);
    // Clears what the opening itself asked the server, so that Appels shows just what the test
    // does next.
    Etat().Appels.clear();
    return retour;
  }
  // Reads the trigger the server holds now. An unknown key gives a default trigger, not an error,
  // so a test expecting an inactive one also has to check that the key exists.
  TypeDeclencheurTacheAuto DeclencheurServeur(uint32_t AEtablissement, const QString& ASocle = Kosmos) {
    return Etat().Declencheurs.value(
        TEtatParametresTacheAutoEssai::CleDeclencheur(AEtablissement, TypeExportGenre::ExportENT, ASocle));
  }

  bool AccesInternet = true;
  std::unique_ptr<TFicheDialogueExport> Fiche;
  TFrameExportOrqVersENT* Frame = nullptr;
};

TEST_F(FrameExportOrqVersENT, LesTextesSuiventLeModeEtLeProduitDuServeur) {
  PreparerKosmos();
  EXPECT_EQ(Ouvrir().RetourErreur, TypeErreurConfiguration::tec_Ok);
  EXPECT_EQ(Frame->Titre(), "Export automatisé de l'emploi du temps vers un socle ENT");
  EXPECT_EQ(Frame->FrameAuto()->CheckBoxActiver->Caption(), "Activer l'automatisation de l'export vers un ENT");
  EXPECT_TRUE(Frame->LabelExplication->text().endsWith(
      u"options choisies. Les données générées par ORQ sont chiffrées afin d'en garantir la sécurité."_s));
  EXPECT_EQ(Frame->BtnExporter->text(), "&Enregistrer");
  EXPECT_EQ(Frame->ComboBoxSocleENT->currentText(), "Skolengo");
  // The number of partners for the French distribution, the entry "Aucun" included.
  EXPECT_EQ(Frame->ComboBoxSocleENT->count(), 13);

  // Gives the server another product. The application name "X" is there to show that the texts
  // come from the product code and not from this name.
  Essai->Serveur()->AffecterInformationApplication(CreerInterface<TInformationApplication>(
      u"X"_s, ZKV_MERLUNE, GAT_ServeurDonnees, VersionExecutable(), TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune));
  // The rights label names the product too, but needs a refusal to have something to say.
  Etat().Verdict = EEE_ENTNonAutorise;
  Ouvrir();
  EXPECT_TRUE(Frame->LabelExplication->text().endsWith(
      u"Les données générées par MERLUNE sont chiffrées afin d'en garantir la sécurité."_s));
  EXPECT_EQ(Frame->LabelPasLesDroits->text(),
            "Cet ENT n'a pas acquis de droits pour récupérer les données générées par MERLUNE.");
}

TEST_F(FrameExportOrqVersENT, UnPartenaireNonProposeChoisitAucunQuiEnregistreUnDeclencheurInactif) {
  PreparerKosmos();
  // The server reports an active partner that the list does not offer; the dialog must fall back
  // on "Aucun", the first line.
  Etat().SocleActif = u"INCONNU"_s;
  Etat().Verdict = EEE_ENTAucun;
  Ouvrir();
  EXPECT_EQ(Frame->Socle(), "Aucun");
  EXPECT_EQ(Frame->ComboBoxSocleENT->currentIndex(), 0);
  // "Aucun" is a choice and not an error: no label, no icon, and no conditions to set since
  // nothing will be exported.
  EXPECT_TRUE(Frame->LabelPasLesDroits->isHidden());
  EXPECT_TRUE(Frame->Image1->isHidden());
  EXPECT_TRUE(Frame->PanelConditionsExportAuto->isHidden());
  // The automation is ticked on purpose: without a partner the trigger must still be saved
  // inactive.
  Frame->FrameAuto()->CheckBoxActiver->SetChecked(true);
  QString erreur;
  ASSERT_TRUE(Frame->Enregistrer(erreur)) << qPrintable(erreur);
  // One trigger write for each of the two establishments.
  EXPECT_EQ(Appels(u"ModifierDeclencheurAuto"_s).size(), 2);
  for (const uint32_t numero : {1u, 2u}) {
    // Checked before Actif, because a trigger that was never written could also read as inactive.
    EXPECT_TRUE(Etat().Declencheurs.contains(
        TEtatParametresTacheAutoEssai::CleDeclencheur(numero, TypeExportGenre::ExportENT, u"Aucun"_s)));
    EXPECT_FALSE(DeclencheurServeur(numero, u"Aucun"_s).Actif);
  }
}

TEST_F(FrameExportOrqVersENT, LeVerdictDuServeurSurLePartenaireEstExplique) {
  PreparerKosmos();
  // The same communication failure is told in two ways. With internet access the service is at
  // fault, and a message box is added to the label; without it the network is blamed, in the label
  // alone. The other refusals open no box.
  const struct {
    TypeErreurExportENT Verdict;
    bool Internet;
    QString Libelle;
    QStringList Alertes;
  } cas[] = {
      {EEE_ENTNonAutorise, true, u"Cet ENT n'a pas acquis de droits pour récupérer les données générées par ORQ."_s, {}},
      {EEE_EchecCommunicationSweb, true, u"Ce service est momentanément indisponible."_s,
       {u"Export impossible|Ce service est momentanément indisponible.\r\nRéessayez ultérieurement."_s}},
      {EEE_EchecCommunicationSweb, false, u"Problème d'accès à internet ou au réseau."_s, {}},
      {EEE_RestrictionDepartement, true, u"Votre établissement n'est pas autorisé à exporter vers le socle ENT choisi."_s,
       {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(qPrintable(c.Libelle));
    Etat().Verdict = c.Verdict;
    AccesInternet = c.Internet;
    // Emptied before the opening, since the message box, if any, comes while the dialog
    // initialises.
    Messages().clear();
    Ouvrir();
    EXPECT_TRUE(Frame->ErreurSocle());
    EXPECT_EQ(Frame->LabelPasLesDroits->text(), c.Libelle);
    EXPECT_FALSE(Frame->LabelPasLesDroits->isHidden());
    EXPECT_FALSE(Frame->Image1->isHidden());
    EXPECT_EQ(Messages(), c.Alertes);
    // Saving stays possible only to switch the automation off.
    EXPECT_FALSE(Frame->BtnExporter->isEnabled());
    EXPECT_FALSE(Frame->BtnExporterImmediatement->isEnabled());
    // The checkbox was ticked from the stored trigger. Once it is off nothing will be sent, so the
    // partner's refusal no longer blocks saving.
    Frame->FrameAuto()->CheckBoxActiver->SetChecked(false);
    EXPECT_TRUE(Frame->BtnExporter->isEnabled());
  }
}

TEST_F(FrameExportOrqVersENT, DecocherLActivationPermetDEnregistrerMemeSansDestinationValide) {
  // An http address fails the rule on https, which makes the destination invalid as soon as the
  // dialog opens.
  PreparerKosmos(u"http://pas-https.fr"_s);
  Ouvrir();
  EXPECT_FALSE(Frame->BtnExporter->isEnabled());
  EXPECT_EQ(Frame->FramePartenaire()->EditURL->toolTip(),
            "URL mal formée (doit commencer par \"https://\" et seul le port 443 est autorisé)");
  // Greyed, "Valider" has its reason beside it, in words.
  EXPECT_TRUE(Frame->LabelRaisonValider->isVisibleTo(Fiche.get()));
  EXPECT_EQ(Frame->LabelRaisonValider->Caption(),
            "URL mal formée (doit commencer par \"https://\" et seul le port 443 est autorisé)");
  // The reason has to end before the next button begins, or the two would overlap.
  EXPECT_LE(Frame->LabelRaisonValider->geometry().right(), Frame->BtnExporterImmediatement->x());
  // A real mouse click, so that the change goes through the same path as the user's, down to the
  // state of the buttons.
  QTest::mouseClick(Frame->FrameAuto()->CheckBoxActiver, Qt::LeftButton);
  ASSERT_FALSE(Frame->FrameAuto()->CheckBoxActiver->Checked());
  EXPECT_TRUE(Frame->BtnExporter->isEnabled());
  // "Exporter immédiatement" stays greyed, and says what it waits for.
  EXPECT_FALSE(Frame->BtnExporterImmediatement->isEnabled());
  EXPECT_TRUE(Frame->LabelRaisonValider->isVisibleTo(Fiche.get()));
  EXPECT_EQ(Frame->LabelRaisonValider->Caption(),
            "« Exporter immédiatement » demande que l'automatisation de l'export soit activée.");
  EXPECT_EQ(Frame->BtnExporterImmediatement->toolTip(), Frame->LabelRaisonValider->Caption());
  // Saved with its destination still refused, the user is told so as the dialog closes.
  Messages().clear();
  // Saving is allowed with the bad address, but it must not pass in silence: the dialog closes
  // with a message that repeats the reason.
  QTest::mouseClick(Frame->BtnExporter, Qt::LeftButton);
  EXPECT_EQ(Fiche->ModalResult(), 1);
  EXPECT_EQ(Messages(), QStringList{u"|Paramètres d'export enregistrés, l'automatisation restant désactivée. "
                                    u"Destination à revoir avant de l'activer : URL mal formée (doit commencer par "
                                    u"\"https://\" et seul le port 443 est autorisé)."_s});
}

// Follows the forced flag through both buttons: the immediate export sets it in the triggers and
// leaves the dialog open, the later save removes it and closes.
TEST_F(FrameExportOrqVersENT, ExporterImmediatementForceLeDeclenchementPuisEnregistrerLeRetire) {
  PreparerKosmos();
  // Not a client base, so no confirmation box comes to block the click.
  Etat().BaseClient = false;
  Ouvrir();
  // A condition changes its own member only: the data member stored stays.
  Frame->CheckBoxAbsences->SetChecked(true);
  ASSERT_TRUE(Frame->BtnExporterImmediatement->isEnabled());
  Frame->BtnExporterImmediatement->click();
  // A modal result of 0 means the dialog is still open, which the second half of the test needs.
  EXPECT_EQ(Fiche->ModalResult(), 0);
  EXPECT_TRUE(Messages().last().endsWith(u"|Déclenchement manuel de l'export automatique effectué."_s));
  // Establishment 2 had no trigger before; it now has one, active and forced like the first.
  for (const uint32_t numero : {1u, 2u}) {
    EXPECT_TRUE(DeclencheurServeur(numero).DeclenchementForce);
    EXPECT_TRUE(DeclencheurServeur(numero).Actif);
  }
  // One write for each establishment, both with the common URL. After the method name come the
  // establishment number and 2, the export kind.
  EXPECT_EQ(Appels(u"ModifierInfosEtablissementBaseNumero"_s),
            (QStringList{u"ModifierInfosEtablissementBaseNumero 1 2   KOSMOS 1 1 https://ent.exemple.fr/k "_s,
                         u"ModifierInfosEtablissementBaseNumero 2 2   KOSMOS 1 2 https://ent.exemple.fr/k "_s}));
  const auto stocke =
      Etat().Etablissements[0].Exports.value(TEtatParametresTacheAutoEssai::CleExport(TypeExportGenre::ExportENT, Kosmos));
  // The stored set gained the absences and kept its two earlier members. Rebuilding it from the
  // condition boxes alone would lose ExpStd_Matieres.
  EXPECT_EQ(stocke.GenreFiltres, (TypeFiltresImportExport{Modif_Orq, Modif_Abs, ExpStd_Matieres}));

  Frame->BtnExporter->click();
  // An ordinary save must not leave the forced flag behind, or it would ask for one more immediate
  // export.
  EXPECT_FALSE(DeclencheurServeur(1).DeclenchementForce);
  EXPECT_EQ(Fiche->ModalResult(), 1);
}

// "Enregistrer" and "Exporter immédiatement" both send the client's data to the ENT's address: each asks the
// confirmation first, and a refusal saves nor triggers anything.
TEST_F(FrameExportOrqVersENT, UneBaseClienteConfirmeAvantLEnvoiEtUnRefusNEnregistreRien) {
  // Both buttons go through the same checks, each with a record prepared again and a new dialog.
  for (const bool immediatement : {false, true}) {
    SCOPED_TRACE(immediatement ? "Exporter immédiatement" : "Enregistrer");
    PreparerKosmos();
    Ouvrir();
    int32_t confirmations = 0;
    // Has to be set up before the click: click() does not return while the modal box is open, so
    // the answer must come from inside it.
    AgirSurFicheModale<TQzConfirmationNCheckBox>([&](TQzConfirmationNCheckBox& ABoite) {
      ++confirmations;
      ABoite.PresserBouton(TQzBDBouton::QzBNo);
    });
    // click() does nothing on a disabled button. This separates a greyed button from a
    // confirmation that was not asked.
    ASSERT_TRUE((immediatement ? Frame->BtnExporterImmediatement : Frame->BtnExporter)->isEnabled());
    Messages().clear();
    (immediatement ? Frame->BtnExporterImmediatement : Frame->BtnExporter)->click();
    // Asked once and not once for each establishment, although two would be written.
    EXPECT_EQ(confirmations, 1);
    EXPECT_EQ(Appels(u"Modifier"_s), QStringList());
    EXPECT_TRUE(Appels(u"ModifierDeclencheurAuto"_s).isEmpty());
    EXPECT_EQ(Messages(), QStringList());
    EXPECT_EQ(Fiche->ModalResult(), 0);
  }
}

TEST_F(FrameExportOrqVersENT, UnEnregistrementRefuseEstDitEtLeDeclenchementNEstPasAnnonce) {
  PreparerKosmos();
  Etat().BaseClient = false;
  Ouvrir();
  // Makes the write of the records fail while the trigger write would still work, to show that the
  // first failure stops the rest.
  Etat().Echecs << u"ModifierInfosEtablissementBaseNumero"_s;
  Messages().clear();
  Frame->BtnExporterImmediatement->click();
  // The only message is the refusal: the manual trigger must not be announced as done.
  EXPECT_EQ(Messages(), QStringList{u"Paramètres d'export non enregistrés|Échec simulé de "
                                    u"ModifierInfosEtablissementBaseNumero."_s});
  Messages().clear();
  Frame->BtnExporter->click();
  EXPECT_EQ(Messages().size(), 1);
  EXPECT_EQ(Fiche->ModalResult(), 0);
  // The triggers stay untouched after a failed record, so the server never runs an export on
  // settings that were not saved.
  EXPECT_TRUE(Appels(u"ModifierDeclencheurAuto"_s).isEmpty());
}

// ---- The common folder typed, judged by the test server's disk through the console's own chooser, over TCP and
// the local pipe

class SaisieRepertoireServeur : public FramesExportEssai, public ::testing::WithParamInterface<bool> {
 protected:
  // Set in the constructor because GoogleTest runs it before SetUp(), so the base class finds both
  // choices when it prepares the test. The parameter is true for TCP and false for the local pipe.
  SaisieRepertoireServeur() {
    FChoixConsole = true;
    FTcp = GetParam();
  }
  void SetUp() override {
    // Put in place before anything else is created. From here a window timer fires when the test
    // calls Echoir(), so the typing pause does not depend on the speed of the machine.
    TMinuterieFenetre::DefinirManuelles(true);
    FramesExportEssai::SetUp();
    // The disk is described by its files, and the folders exist through them: /srv/orq/Exports and
    // /srv/orq/Bases come from these two paths.
    Essai->Disque.Fichiers = {u"/srv/orq/Exports/lisez-moi.txt"_s, u"/srv/orq/Bases/College.orq"_s};
  }
  void TearDown() override {
    // The frame goes while its server connection still exists; the timers return to normal last,
    // for the tests that follow.
    Frame.reset();
    FramesExportEssai::TearDown();
    TMinuterieFenetre::DefinirManuelles(false);
  }
  // KOSMOS, one folder for every establishment, the keyboard in its field.
  void Ouvrir() {
    Frame = std::make_unique<TFrameExportParPartenaire>();
    Frame->resize(480, 200);
    const IPtr<IExportOrqVersENT_Bvk> infos = Essai->Infos();
    Frame->Initialiser(infos->GetChoixRepertoire(), IPtr<IExportOrqVersENT>(infos), Kosmos, nullptr, true);
    Frame->SetSocle(Kosmos, Etat().InfosSocle);
    // The folder side first, then the box unticked, which leaves EditPath as the one folder for
    // all.
    Frame->RBVersUnDir->SetChecked(true);
    Frame->CBUnDirParEtab->SetChecked(false);
    Frame->show();
    Frame->EditPath->setFocus();
    // Forgets the paths judged during the set-up, so that the tests count only what typing causes.
    Essai->Disque.CheminsTestes.clear();
  }
  QStringList& Testes() { return Essai->Disque.CheminsTestes; }

  std::unique_ptr<TFrameExportParPartenaire> Frame;
};

// Each key restarts nothing visible: the verdict waits for the pause or for the field to be left.
// CheminsTestes, the list of paths the server was asked about, proves when that happens.
TEST_P(SaisieRepertoireServeur, UnRepertoireTapeResteEntierEtNEstJugeQuALaPauseOuEnQuittantLeChamp) {
  Ouvrir();
  // At 50 ms a key: every key kept, the server not asked while the keys come, the folder not yet usable.
  QTest::keyClicks(Frame->EditPath, u"/srv/orq/Exports"_s, Qt::NoModifier, 50);
  EXPECT_EQ(Frame->EditPath->text(), "/srv/orq/Exports");
  EXPECT_EQ(Testes(), QStringList());
  EXPECT_TRUE(Frame->VerificationPath()->EnAttente());
  EXPECT_FALSE(Frame->DestinationValide());
  // While the verdict is pending the folder cannot be used, yet no reason is shown: a half-typed
  // path is not an error.
  EXPECT_TRUE(Frame->RBVersUnDir->toolTip().isEmpty());
  // The pause: judged once.
  ASSERT_TRUE(Frame->VerificationPath()->Minuterie().Echoir());
  EXPECT_EQ(Testes(), QStringList{u"/srv/orq/Exports"_s});
  EXPECT_FALSE(Frame->VerificationPath()->EnAttente());
  EXPECT_TRUE(Frame->DestinationValide());
  EXPECT_TRUE(Frame->RBVersUnDir->toolTip().isEmpty());
  // A folder the server lacks, the field left by Return: judged at once, the reason shown.
  QTest::keyClicks(Frame->EditPath, u"/Archives"_s, Qt::NoModifier, 50);
  // The nine added keys asked nothing: the count is still the 1 of the first pause.
  EXPECT_EQ(Testes().size(), 1);
  // Return takes the place of the pause; Echoir() is not called here, and the whole path is judged
  // once.
  QTest::keyClick(Frame->EditPath, Qt::Key_Return);
  EXPECT_EQ(Testes(), (QStringList{u"/srv/orq/Exports"_s, u"/srv/orq/Exports/Archives"_s}));
  EXPECT_EQ(Frame->RBVersUnDir->toolTip(),
            "Le répertoire /srv/orq/Exports/Archives n'existe pas ou n'est pas accessible en écriture");
  EXPECT_FALSE(Frame->DestinationValide());
  // The window says it beside its greyed "Valider" in those words.
  EXPECT_EQ(Frame->RaisonDestinationRefusee(), Frame->RBVersUnDir->toolTip());
  // Emptied: said at once, without asking the server.
  Frame->EditPath->selectAll();
  QTest::keyClick(Frame->EditPath, Qt::Key_Delete);
  EXPECT_EQ(Frame->RBVersUnDir->toolTip(), "Choix du répertoire obligatoire pour activer l'export");
  // Still two questions. An empty field is refused by the frame itself, with no trip to the
  // server.
  EXPECT_EQ(Testes().size(), 2);
  QTest::keyClicks(Frame->EditPath, u"/srv/orq/Bases"_s, Qt::NoModifier, 50);
  ASSERT_TRUE(Frame->VerificationPath()->Minuterie().Echoir());
  EXPECT_TRUE(Frame->DestinationValide());
  Frame->Collecter();
  // The typed folder reaches the principal's record as a path destination.
  EXPECT_EQ(Frame->ParamEtab().value(1).Chemin, "/srv/orq/Bases");
  EXPECT_EQ(Frame->ParamEtab().value(1).Destination, TypeExportDestination::Chemin);
}

// The chooser of the browse button shows the server's folders by their names (the server gives full paths), and
// a double click on one opens it.
TEST_P(SaisieRepertoireServeur, LeChoixDuRepertoireMontreLesDossiersDuServeurParLeurNom) {
  Ouvrir();
  QStringList disque, srv, orq;
  // The steps run inside the open chooser, so the captions are copied to the outer lists and
  // compared once it has closed.
  AgirSurFicheModale<TFicheChoixRepertoireOuFichierADistance>([&](TFicheChoixRepertoireOuFichierADistance& AFiche) {
    TQzTreeviewListe* arbre = AFiche.FrameExplorateur()->Arbre();
    const auto legendes = [arbre](uint32_t APere) {
      QStringList resultat;
      for (const uint32_t f : arbre->GetListeFils(APere)) {
        TypeTreeNode n;
        arbre->LireNoeud(f, n);
        resultat << n.Caption;
      }
      return resultat;
    };
    // Gives the child with this caption, or 0 when there is none. The 0u keeps both returns of the
    // same type, which the deduced return type of the lambda requires.
    const auto fils = [arbre](uint32_t APere, const QString& ALegende) {
      for (const uint32_t f : arbre->GetListeFils(APere)) {
        TypeTreeNode n;
        if (arbre->LireNoeud(f, n) && n.Caption == ALegende) return f;
      }
      return 0u;
    };
    const auto ouvrir = [arbre](uint32_t ANumero) {
      TypeInfoCumul infos;
      EXPECT_TRUE(arbre->InfosCumulNoeud(ANumero, infos));
      const TRect rect = arbre->Grille()->CellRect(0, arbre->Table()->LigneArticle(ANumero) + arbre->FixedRows() - 1);
      QTest::mouseDClick(arbre->Grille(), Qt::LeftButton, {},
                         QPoint(arbre->Grille()->DecalageTexteCumul(infos) + 20, (rect.Top + rect.Bottom) / 2));
    };
    const uint32_t racine = fils(AFiche.FrameExplorateur()->NoeudDisquesServeur(), u"/"_s);
    ouvrir(racine);
    disque = legendes(racine);
    const uint32_t dossierSrv = fils(racine, u"srv"_s);
    // A folder not found gives 0, which has no row to click. The step is skipped and the
    // comparison of the lists reports the failure.
    if (dossierSrv) ouvrir(dossierSrv);
    srv = legendes(dossierSrv);
    const uint32_t dossierOrq = fils(dossierSrv, u"orq"_s);
    if (dossierOrq) ouvrir(dossierOrq);
    orq = legendes(dossierOrq);
    // Closes the chooser. Without it BtnParcourirClick() below would not return.
    if (auto* annuler = AFiche.findChild<QPushButton*>(u"BtnAnnuler"_s)) annuler->click();
  });
  Frame->BtnParcourirClick();
  // Plain names are expected at each level, "srv" and not "/srv".
  EXPECT_EQ(disque, QStringList{u"srv"_s});
  EXPECT_EQ(srv, QStringList{u"orq"_s});
  EXPECT_EQ(orq, (QStringList{u"Bases"_s, u"Exports"_s}));
  // Cancelling leaves the field as it was, here empty.
  EXPECT_TRUE(Frame->EditPath->text().isEmpty());
}

// The suffix makes the transport readable in the test name; GoogleTest accepts only letters,
// digits and underscores there, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(TcpEtTube, SaisieRepertoireServeur, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& AInfo) { return AInfo.param ? "Tcp" : "Tube"; });

// Choosing the partner keeps the automation ticked by the user.
TEST_F(FrameExportOrqVersENT, ChoisirLePartenaireGardeLAutomatisationCochee) {
  PreparerKosmos();
  Etat().SocleActif = u"Aucun"_s;
  // Without this the stored trigger could tick the box by itself, and the test would prove
  // nothing.
  Etat().Declencheurs.clear();
  Ouvrir();
  ASSERT_EQ(Frame->Socle(), "Aucun");
  ASSERT_FALSE(Frame->FrameAuto()->CheckBoxActiver->Checked());
  Frame->FrameAuto()->CheckBoxActiver->SetChecked(true);
  ASSERT_TRUE(Frame->FrameAuto()->CheckBoxActiver->Checked());
  const int ligne = Frame->ComboBoxSocleENT->findText(u"Skolengo"_s);
  ASSERT_GE(ligne, 0);
  Frame->ComboBoxSocleENT->setCurrentIndex(ligne);
  // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user, so
  // the test emits it to run the partner change.
  emit Frame->ComboBoxSocleENT->activated(ligne);
  EXPECT_EQ(Frame->Socle(), Kosmos);
  EXPECT_TRUE(Frame->FrameAuto()->CheckBoxActiver->Checked());
  QString erreur;
  ASSERT_TRUE(Frame->Enregistrer(erreur)) << qPrintable(erreur);
  // The tick survives the save as well as the change of partner: the trigger is written active
  // under the new partner.
  EXPECT_TRUE(DeclencheurServeur(1).Actif);
  // Opened again, the window shows the partner saved: the server reports it active from then on.
  Ouvrir();
  EXPECT_EQ(Frame->Socle(), Kosmos);
  EXPECT_TRUE(Frame->FrameAuto()->CheckBoxActiver->Checked());
}

}  // namespace
