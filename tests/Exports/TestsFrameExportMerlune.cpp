// The Merlune transfer dialog and the export openers against the test server: what each button saves and in
// which order, the trimmed destination, the radio of the next opening, the missing hosting number, the refused
// activation, and the openers' refusal without national number and their Cancel.

#include "FramesExportEssai.h"

#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/Messages/QzBoiteDeDialogue.h"
#include "Exports/FicheDialogueExport.h"
#include "Exports/FrameBvk_ExportOrqVersENT.h"
#include "Exports/Frame_ExportMerlune.h"
#include "Exports/FrameNewParametresAutomatique.h"
#include "Exports/SaisiePourUnEtablissement.h"
#include "Exports/FrameCP_ExportParPartenaire.h"
#include "Exports/OuvertureExport.h"
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "Exports/VerificationSaisieDifferee.h"
#include "support/FicheModaleEnCours.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace exports_essai;
using namespace serveur_essai;
using namespace Qt::StringLiterals;

namespace {

constexpr TypeExportGenre Merlune = TypeExportGenre::Merlune;

// Holds the Merlune frame in a form that is not run modally, so a test can act on it directly and
// read the server's state between two steps. Preparer writes the scripted state and has to come
// before Ouvrir, whose Initialiser loads the frame from it.
class FrameExportMerlune : public FramesExportEssai {
 protected:
  void TearDown() override {
    // The form owns the frame, so the pointer is dropped first. The form then goes before the base
    // class closes the connection, because the frame was given an Infos object built on that
    // server.
    Frame = nullptr;
    Fiche.reset();
    FramesExportEssai::TearDown();
  }
  // The stored trigger of the principal establishment, on or off, with stored filters.
  void Preparer(bool AActif, const TypeFiltresImportExport& AFiltres = {}) {
    // The partner code "ClientServeur" has to be the same in the trigger's key, in the export and
    // in the export's key, or the frame would not find the pieces of one setting. Number 1 is that
    // of Etablissements[0], which receives the export below.
    Etat().Declencheurs.insert(TEtatParametresTacheAutoEssai::CleDeclencheur(1, Merlune, u"ClientServeur"_s),
                               {AActif, FE_IntervalleRegulier, 0.25, 60, {}, false});
    TypeExportationNewPourENT e;
    e.Partenaire = u"ClientServeur"_s;
    e.GenreFiltres = AFiltres;
    Etat().Etablissements[0].Exports.insert(TEtatParametresTacheAutoEssai::CleExport(Merlune, u"ClientServeur"_s), e);
  }
  void Ouvrir() {
    // A second call in the same test replaces the form, and the previous frame is deleted with it.
    // Any widget pointer kept from before is then dangling, which is why the edits are fetched
    // again through EditHebergement and EditRepertoire.
    Fiche = std::make_unique<TFicheDialogueExport>();
    Frame = new TFrame_ExportMerlune(Fiche.get());
    ASSERT_TRUE(Frame->Initialiser(Essai->Infos(Merlune), Merlune));
    // The calls made by the opening are forgotten, so that a test sees those its own actions
    // cause.
    Etat().Appels.clear();
  }
  TQzEdit* EditHebergement() const { return Frame->OptionsHeberge()->Composants().REdit; }
  TQzEdit* EditRepertoire() const { return Frame->OptionsRepertoire()->Composants().REdit; }

  std::unique_ptr<TFicheDialogueExport> Fiche;
  TFrame_ExportMerlune* Frame = nullptr;
};

TEST_F(FrameExportMerlune, LesLibellesEtUneSeuleLigneParDestination) {
  Preparer(false);
  Ouvrir();
  EXPECT_EQ(Frame->FrameAuto()->CheckBoxActiver->Caption(), "Activer l'enregistrement automatique pour MERLUNE");
  EXPECT_EQ(Frame->RBHeberge->Caption(), "Je suis hébergé, je renseigne mon n° hébergement");
  EXPECT_EQ(Frame->RBPath->Caption(), "Je ne suis pas hébergé, je désigne un répertoire");
  EXPECT_EQ(Frame->OptionsHeberge()->Composants().RLabelNoHeberg->text(), "N° hébergement :");
  EXPECT_EQ(Frame->OptionsRepertoire()->Composants().RBtnParcourir->text(), "Parcourir");
  EXPECT_EQ(Frame->BtnExporter->text(), "&Valider");
  EXPECT_EQ(TFrameOptionsPourExportMerlune::CleLigne, 2147483647);
  EXPECT_EQ(EditHebergement()->property("Tag").toUInt(), 1u);
  EXPECT_GT(Frame->HauteurNecessaire(), 200);
}

TEST_F(FrameExportMerlune, ValiderDemandeUneConditionQuandLAutomatisationEstActive) {
  Preparer(true);
  // Stored before the opening, which reads it: a hosting number makes the dialog open on RBHeberge
  // with the number filled in.
  Etat().Etablissements[0].Hebergement = u"H-42"_s;
  Ouvrir();
  EXPECT_TRUE(Frame->RBHeberge->Checked());
  EXPECT_EQ(EditHebergement()->text(), "H-42");
  // The automation is on and the destination is complete, but Preparer was given no filter, so no
  // condition is ticked. That alone keeps "Valider" disabled.
  EXPECT_FALSE(Frame->BtnExporter->isEnabled());
  Frame->CheckBoxGAEV->SetChecked(true);
  EXPECT_TRUE(Frame->BtnExporter->isEnabled());
  // With the automation off no condition is required any more, so unticking the last one leaves
  // the button enabled.
  Frame->FrameAuto()->CheckBoxActiver->SetChecked(false);
  Frame->CheckBoxGAEV->SetChecked(false);
  EXPECT_TRUE(Frame->BtnExporter->isEnabled());
}

TEST_F(FrameExportMerlune, SansAutomatisationSeulLeDeclencheurInactifEstEnregistre) {
  Preparer(false);
  Ouvrir();
  Frame->BtnExporter->click();
  // The list is compared whole: with the automation off, neither the destination nor the export is
  // written, just the trigger. The 0 after ClientServeur is its inactive state; the next test
  // finds 1 at that place.
  EXPECT_EQ(Etat().Appels.filter(u"Modifier"_s), QStringList{u"ModifierDeclencheurAuto 1 10 ClientServeur 0 60 "_s});
  EXPECT_EQ(Fiche->ModalResult(), 1);
}

TEST_F(FrameExportMerlune, UneSaisieValideEntoureeDeBlancsEstEnregistreeSansEux) {
  // Modif_Orq supplies the condition, so that "Valider" depends on the destination alone.
  Preparer(true, {Modif_Orq});
  Ouvrir();
  Frame->RBHeberge->SetChecked(true);
  EditHebergement()->setText(u"  H-7 "_s);
  // An assertion, because a click on a disabled button does nothing and the checks below would
  // then read the state as prepared.
  ASSERT_TRUE(Frame->BtnExporter->isEnabled());
  Frame->BtnExporter->click();
  const auto& etablissement = Etat().Etablissements[0];
  // The two copies differ: the establishment's number is trimmed, "  H-7 " becoming "H-7", while
  // the export's Chemin keeps the text as it was typed.
  EXPECT_EQ(etablissement.Hebergement, "H-7");
  EXPECT_EQ(etablissement.Exports.value(TEtatParametresTacheAutoEssai::CleExport(Merlune, u"ClientServeur"_s)).Chemin,
            "  H-7 ");
  // The trigger goes last, once the destination was kept.
  EXPECT_TRUE(Etat().Appels.last().startsWith(u"ModifierDeclencheurAuto 1 10 ClientServeur 1"_s));

  // The next opening follows the stored hosting number; a folder stored clears it.
  Ouvrir();
  EXPECT_TRUE(Frame->RBHeberge->Checked());
  EXPECT_FALSE(EditRepertoire()->isEnabled());
  EXPECT_FALSE(Frame->OptionsRepertoire()->Composants().RBtnParcourir->isEnabled());
  // The scripted chooser accepts a folder if it is in this set, so the path is added before it is
  // entered. Otherwise it would be refused and "Valider" would stay disabled.
  Choix->Valides << u"/srv/merlune"_s;
  Frame->RBPath->SetChecked(true);
  EXPECT_FALSE(EditHebergement()->isEnabled());
  EXPECT_TRUE(EditRepertoire()->isEnabled());
  EditRepertoire()->setText(u"/srv/merlune"_s);
  Frame->BtnExporter->click();
  EXPECT_TRUE(Etat().Etablissements[0].Hebergement.isEmpty());
  EXPECT_EQ(Etat().Etablissements[0].PathExport, "/srv/merlune");
  // The hosting number is now empty and a folder is stored, so the third opening selects RBPath.
  Ouvrir();
  EXPECT_TRUE(Frame->RBPath->Checked());
}

// A folder typed is judged by the server once the typing pauses, not at each key.
TEST_F(FrameExportMerlune, UnRepertoireTapeNEstJugeQuALaPause) {
  // With manual timers the pause ends when the test says so, and the 50 ms between the keys below
  // cannot end it by chance. The setting is static and outlives this test, so the last line puts
  // it back.
  TMinuterieFenetre::DefinirManuelles(true);
  Preparer(true);
  Ouvrir();
  Choix->Valides << u"/srv/merlune"_s;
  Frame->RBPath->SetChecked(true);
  // The form is shown because a widget gets the keyboard focus only in a shown window.
  Fiche->show();
  EditRepertoire()->setFocus();
  // Forgets the folders tested while the dialog opened or changed destination, so that any entry
  // found below comes from the typing.
  Choix->Testes.clear();
  ASSERT_TRUE(EditRepertoire()->isEnabled());
  QTest::keyClicks(EditRepertoire(), u"/srv/merlune"_s, Qt::NoModifier, 50);
  EXPECT_EQ(EditRepertoire()->text(), "/srv/merlune");
  EXPECT_TRUE(Choix->Testes.isEmpty());
  TVerificationSaisieDifferee* verification = Frame->OptionsRepertoire()->Composants().RVerification;
  ASSERT_NE(verification, nullptr);
  // Stands for the end of the pause: the folder is sent to the server from here, once and
  // complete, instead of at each of its letters.
  ASSERT_TRUE(verification->Minuterie().Echoir());
  EXPECT_TRUE(Choix->Testes.contains(u"/srv/merlune"_s));
  EXPECT_TRUE(EditRepertoire()->toolTip().isEmpty());
  // Accepted, the folder leaves one thing missing, which the disabled "Valider" says; ticked, it enables it.
  EXPECT_FALSE(Frame->BtnExporter->isEnabled());
  EXPECT_EQ(Frame->BtnExporter->toolTip(), u"Cochez au moins une des conditions « Si ... » pour activer l'export."_s);
  EXPECT_EQ(Frame->LabelRaisonValider->Caption(), Frame->BtnExporter->toolTip());
  QTest::mouseClick(Frame->CheckBoxOrq, Qt::LeftButton);
  EXPECT_TRUE(Frame->BtnExporter->isEnabled());
  EXPECT_TRUE(Frame->BtnExporter->toolTip().isEmpty());
  EXPECT_FALSE(Frame->LabelRaisonValider->isVisibleTo(Fiche.get()));
  // A folder the server cannot reach: "Valider" says so.
  QTest::keyClicks(EditRepertoire(), u"x"_s);
  // The extra key makes the path "/srv/merlunex", which is not in Choix->Valides, so the end of
  // this pause brings a refusal.
  ASSERT_TRUE(verification->Minuterie().Echoir());
  EXPECT_FALSE(Frame->BtnExporter->isEnabled());
  // The button repeats the reason carried by the edit, and the label beside it then shows the same
  // problem in full.
  EXPECT_EQ(Frame->BtnExporter->toolTip(), EditRepertoire()->toolTip());
  EXPECT_FALSE(Frame->BtnExporter->toolTip().isEmpty());
  // Said in words beside the greyed button, with what to do, not only to whoever points at it.
  EXPECT_TRUE(Frame->LabelRaisonValider->isVisibleTo(Fiche.get()));
  EXPECT_EQ(Frame->LabelRaisonValider->Caption(),
            u"Le répertoire /srv/merlunex n'existe pas ou n'est pas accessible en écriture.\nChoisissez avec "
            u"« Parcourir » un répertoire que le serveur atteint et où il peut écrire."_s);
  EXPECT_LE(Frame->LabelRaisonValider->geometry().right(), Frame->BtnExporter->x());
  // A long path wraps the reason over more lines than the buttons' height: the window grows, and the reason ends
  // above its bottom, every line of it drawn in the panel.
  const int32_t hauteurAvant = Fiche->height();
  QTest::keyClicks(EditRepertoire(), u"/un/dossier/de/transfert/bien/plus/long/que/la/place/des/raisons"_s);
  ASSERT_TRUE(verification->Minuterie().Echoir());
  // Read through a lambda because the label moves and grows with its text, so each check needs its
  // present place. The rectangle is converted to the form's coordinates, which lets its bottom be
  // compared with the form's height.
  const auto lireRaison = [this] {
    return QRect(Frame->LabelRaisonValider->mapTo(Fiche.get(), QPoint()), Frame->LabelRaisonValider->size());
  };
  EXPECT_GT(Fiche->height(), hauteurAvant);
  // heightForWidth gives the height the wrapped text needs at the label's present width; anything
  // less would cut off its last lines.
  EXPECT_GE(lireRaison().height(), Frame->LabelRaisonValider->heightForWidth(lireRaison().width()));
  // QRect::bottom() is the last row inside the rectangle, so the limit is the height minus one.
  EXPECT_LE(lireRaison().bottom(), Fiche->height() - 1);
  EXPECT_LE(Frame->LabelRaisonValider->geometry().bottom(), Frame->PanelBtn->height() - 1);
  // Its reason gone, the window shrinks back to the buttons' own room.
  const int32_t agrandie = Fiche->height();
  // Turning the automation off lifts the demand for a reachable folder, and with it the reason
  // shown. The refused path itself is still in the edit.
  QTest::mouseClick(Frame->FrameAuto()->CheckBoxActiver, Qt::LeftButton);
  EXPECT_LT(Fiche->height(), agrandie);
  TMinuterieFenetre::DefinirManuelles(false);
}

TEST_F(FrameExportMerlune, UnNumeroDHebergementManquantEstDitSurLaSaisieEnRouge) {
  Preparer(true, {Modif_Orq});
  Ouvrir();
  // Modif_Orq already ticks a condition, so the empty hosting number is the one thing missing.
  Frame->RBHeberge->SetChecked(true);
  EXPECT_EQ(EditHebergement()->toolTip(), "N° d'hébergement obligatoire pour activer l'export");
  EXPECT_EQ(Frame->OptionsHeberge()->Composants().RLabelNoHeberg->GetHint(),
            "N° d'hébergement obligatoire pour activer l'export");
  EXPECT_FALSE(Frame->BtnExporter->isEnabled());
  // A single character is enough, and the hint goes at once: unlike a folder, a hosting number
  // waits for no pause.
  EditHebergement()->setText(u"H"_s);
  EXPECT_TRUE(EditHebergement()->toolTip().isEmpty());
}

TEST_F(FrameExportMerlune, UneDestinationRefuseeNeLaissePasDeDeclencheurActif) {
  Preparer(true, {Modif_Orq});
  Ouvrir();
  Frame->RBHeberge->SetChecked(true);
  EditHebergement()->setText(u"H-1"_s);
  // A call named here fails on the test server, with a message that repeats its name. This one is
  // the call that stores the hosting number.
  Etat().Echecs << u"ModifierInfosEtablissementBaseNumero"_s;
  Messages().clear();
  Frame->BtnExporter->click();
  // The destination is saved before the trigger, so its failure stops the sequence and no active
  // trigger is left pointing at a destination that was not kept. The modal result stays 0, which
  // leaves the dialog open for a correction.
  EXPECT_TRUE(Etat().Appels.filter(u"ModifierDeclencheurAuto"_s).isEmpty());
  EXPECT_EQ(Messages(), QStringList{u"Transfert automatisé non enregistré|Échec simulé de "
                                    u"ModifierInfosEtablissementBaseNumero."_s});
  EXPECT_EQ(Fiche->ModalResult(), 0);
}

TEST_F(FrameExportMerlune, UneConditionNeChangeQueSonMembre) {
  // One member shown by a condition box and two that no condition box shows. Ticking CheckBoxOrq
  // and unticking CheckBoxAbsences exchanges Modif_Abs for Modif_Orq; the other two have to come
  // through untouched.
  Preparer(true, {Modif_Abs, ExpStd_Matieres, tfie_Optionnel_2});
  Ouvrir();
  EXPECT_TRUE(Frame->CheckBoxAbsences->Checked());
  Frame->CheckBoxOrq->SetChecked(true);
  Frame->CheckBoxAbsences->SetChecked(false);
  EXPECT_EQ(Frame->Exportation().GenreFiltres, (TypeFiltresImportExport{Modif_Orq, ExpStd_Matieres, tfie_Optionnel_2}));
}

TEST_F(FrameExportMerlune, UneActivationRefuseeParLeServeurEstDiteEtLaCaseRevient) {
  Preparer(false);
  // The refusal with its title and text is scripted before the opening; the frame meets it when
  // the box is ticked.
  Etat().ActivationPossible = false;
  Etat().TitreRefusActivation = u"Licence"_s;
  Etat().MessageRefusActivation = u"Votre licence ne permet pas ce transfert."_s;
  Ouvrir();
  Messages().clear();
  // The refusal is handled within this call: when it returns, the box is already unticked again
  // and the message has been shown. The destination choices stay disabled, as they are while the
  // automation is off.
  Frame->FrameAuto()->CheckBoxActiver->SetChecked(true);
  EXPECT_FALSE(Frame->FrameAuto()->CheckBoxActiver->Checked());
  EXPECT_EQ(Messages(), QStringList{u"Licence|Votre licence ne permet pas ce transfert."_s});
  EXPECT_FALSE(Frame->RBHeberge->isEnabled());
}

// ---- Openers

using OuvertureExport = FramesExportEssai;

// The form's frame of that class (the frames have no meta-object of their own).
template <class TFrame>
TFrame* CadreDe(QWidget& AFiche) {
  // Looks at direct children only, which is enough because the form is the parent the frame is
  // built with. Returns null when the form holds no frame of that class, and the callers check it.
  for (QObject* enfant : AFiche.children())
    if (auto* frame = dynamic_cast<TFrame*>(enfant)) return frame;
  return nullptr;
}

TEST_F(OuvertureExport, SansNumeroDEtablissementUneAlerteEtPasDeDialogue) {
  Etat().Base.RNEEtablissementPrincipal.clear();
  for (const TypeExportGenre genre : {TypeExportGenre::ExportENT, Merlune}) {
    // Cleared for each kind of export, so that the comparison below proves exactly one alert per
    // opening. No action on a dialog is set up here: one that opened would block the test.
    Messages().clear();
    EXPECT_FALSE(OuvrirExportAutomatise(Essai->Infos(genre), genre));
    EXPECT_EQ(Messages(), QStringList{u"Paramètres d'export incomplets|Vous devez préalablement remplir le numéro "
                                      u"de votre établissement"_s});
  }
}

TEST_F(OuvertureExport, AnnulerRepondFauxEtLaFichePrendLeTitreEtLaLargeurDuCadre) {
  Etat().Verdict = EEE_ENTAucun;
  QString titre;
  // The two widths start from different values, so the comparison fails if the action never runs.
  int largeurFiche = 0, largeurCadre = -1;
  AgirSurFicheModale<TFicheDialogueExport>([&](TFicheDialogueExport& AFiche) {
    auto* frame = CadreDe<TFrameExportOrqVersENT>(AFiche);
    ASSERT_NE(frame, nullptr);
    titre = AFiche.windowTitle();
    largeurFiche = AFiche.width();
    largeurCadre = frame->width();
    frame->BtnAnnuler->click();
  });
  EXPECT_FALSE(OuvrirExportAutomatise(Essai->Infos(), TypeExportGenre::ExportENT));
  EXPECT_EQ(titre, "Export automatisé de l'emploi du temps vers un socle ENT");
  EXPECT_EQ(largeurFiche, largeurCadre);

  // The second opening goes through the server command instead of the function, so both ways into
  // the dialogs are covered.
  AgirSurFicheModale<TFicheDialogueExport>([&](TFicheDialogueExport& AFiche) {
    auto* frame = CadreDe<TFrame_ExportMerlune>(AFiche);
    ASSERT_NE(frame, nullptr);
    titre = AFiche.windowTitle();
    frame->BtnAnnuler->click();
  });
  EXPECT_FALSE(CreerInterface<TCommandeExportServeur>()->OuvrirDialogueExport(Essai->Serveur(), Merlune));
  EXPECT_EQ(titre, "Transfert automatisé vers Merlune");
  // Covers both dialogs: opening and cancelling them writes nothing to the server.
  EXPECT_TRUE(Etat().Appels.filter(u"Modifier"_s).isEmpty());
}

TEST_F(OuvertureExport, LeCadreSuitLaFicheQuandElleChangeDeTaille) {
  Etat().Verdict = EEE_ENTAucun;
  QList<QSize> tailles;
  const auto agrandirPuisAnnuler = [&](TFicheDialogueExport& AFiche, QWidget* AFrame, auto* AAnnuler) {
    AFiche.resize(AFiche.width() + 40, AFiche.height() + 30);
    // Lets the pending resize and layout events run before the sizes are read.
    QCoreApplication::processEvents();
    // Three entries per dialog: the form's size, the frame's size, and the frame's position stored
    // as a QSize so that it fits in the same list. The final loop relies on this order and on its
    // step of 3.
    tailles << AFiche.size() << AFrame->size() << QSize(AFrame->x(), AFrame->y());
    AAnnuler->click();
  };
  AgirSurFicheModale<TFicheDialogueExport>([&](TFicheDialogueExport& AFiche) {
    auto* frame = CadreDe<TFrameExportOrqVersENT>(AFiche);
    ASSERT_NE(frame, nullptr);
    agrandirPuisAnnuler(AFiche, frame, frame->BtnAnnuler);
  });
  EXPECT_FALSE(OuvrirExportAutomatise(Essai->Infos(), TypeExportGenre::ExportENT));
  AgirSurFicheModale<TFicheDialogueExport>([&](TFicheDialogueExport& AFiche) {
    auto* frame = CadreDe<TFrame_ExportMerlune>(AFiche);
    ASSERT_NE(frame, nullptr);
    agrandirPuisAnnuler(AFiche, frame, frame->BtnAnnuler);
  });
  EXPECT_FALSE(OuvrirExportAutomatise(Essai->Infos(Merlune), Merlune));
  // An assertion, because the loop reads up to index k + 2 and would run past the end of a shorter
  // list.
  ASSERT_EQ(tailles.size(), 6);
  for (int k = 0; k < tailles.size(); k += 3) {
    EXPECT_EQ(tailles[k + 1], tailles[k]);
    EXPECT_EQ(tailles[k + 2], QSize(0, 0));
  }
}

TEST_F(OuvertureExport, UnServeurSansParametresDExportDonneUneAlerte) {
  // Makes the first reading of the settings fail. The command has to turn that into an alert and
  // return false without opening a dialog.
  Etat().Echecs << u"LireInfosBasePourExportAuto"_s;
  Messages().clear();
  EXPECT_FALSE(CreerInterface<TCommandeExportServeur>()->OuvrirDialogueExport(Essai->Serveur(), TypeExportGenre::ExportENT));
  EXPECT_EQ(Messages(), QStringList{u"Export impossible|Échec simulé de LireInfosBasePourExportAuto."_s});
}

// The names of the controls that Tab reaches from the focus the dialog opens with, until it comes back to it.
QStringList ArretsTabulation(QWidget& AFiche) {
  // The application has a focus widget only when one of its windows is active, so the form is
  // activated and the events are processed before the first stop is read.
  QApplication::setActiveWindow(&AFiche);
  AFiche.activateWindow();
  QApplication::processEvents();
  QStringList arrets;
  QWidget* premier = QApplication::focusWidget();
  // The round ends when the focus is back at its start or is lost. The limit of 40 stops it if Tab
  // falls into a circle that never passes through the first control again.
  for (QWidget* w = premier; w && arrets.size() < 40;) {
    // A line of an establishment is named by its panel, a button without name by its caption.
    const auto* bouton = qobject_cast<QAbstractButton*>(w);
    arrets << (w->objectName() == u"EditEtablissement"_s ? w->parentWidget()->objectName()
               : w->objectName().isEmpty() && bouton  ? bouton->text()
                                                      : w->objectName());
    // The key is sent to the control that has the focus, and the focus is then read again to learn
    // where Tab led.
    QTest::keyClick(w, Qt::Key_Tab);
    w = QApplication::focusWidget();
    if (w == premier) break;
  }
  return arrets;
}

// KOSMOS active with its automation on, a URL of its own for each establishment.
void ActiverKosmos(TEtatParametresTacheAutoEssai& AEtat) {
  const QString kosmos = u"KOSMOS"_s;
  // The active partner, the exports and the trigger all have to carry the same code. Only
  // establishment 1 receives a trigger here, a fact the test of the typed hour makes use of.
  AEtat.SocleActif = kosmos;
  TypeExportationNewPourENT ent;
  ent.Partenaire = kosmos;
  ent.URL = u"https://ent.exemple.fr/k"_s;
  ent.Destination = TypeExportDestination::URL;
  ent.ExportActif = true;
  ent.GenreFiltres = {Modif_Orq};
  for (TEtablissementTacheAutoEssai& etablissement : AEtat.Etablissements)
    etablissement.Exports.insert(TEtatParametresTacheAutoEssai::CleExport(TypeExportGenre::ExportENT, kosmos), ent);
  AEtat.Declencheurs.insert(TEtatParametresTacheAutoEssai::CleDeclencheur(1, TypeExportGenre::ExportENT, kosmos),
                            {true, FE_IntervalleRegulier, 0.25, 60, {}, false});
}

TEST_F(OuvertureExport, TabParcourtLeDialogueDepuisLActivationJusquAuxBoutons) {
  // Both dialogs on, their destination usable: every control that can be reached is enabled.
  ActiverKosmos(Etat());
  // Gives Merlune a ticked condition and a folder the chooser accepts, as Preparer does in the
  // other fixture, so that its folder line is enabled.
  TypeExportationNewPourENT copie;
  copie.Partenaire = u"ClientServeur"_s;
  copie.GenreFiltres = {Modif_Orq};
  Etat().Etablissements[0].Exports.insert(TEtatParametresTacheAutoEssai::CleExport(Merlune, u"ClientServeur"_s), copie);
  Etat().Etablissements[0].PathExport = u"/srv/merlune"_s;
  Choix->Valides << u"/srv/merlune"_s;
  Etat().Declencheurs.insert(TEtatParametresTacheAutoEssai::CleDeclencheur(1, Merlune, u"ClientServeur"_s),
                             {true, FE_IntervalleRegulier, 0.25, 60, {}, false});
  // The unselected radio of each pair is a stop too, which the keyboard test below depends on. The
  // controls of the unselected destination are disabled and therefore absent: no folder line for
  // the ENT dialog, no hosting number for Merlune.
  const struct {
    TypeExportGenre Genre;
    QStringList Arrets;
  } cas[] = {
      {TypeExportGenre::ExportENT,
       {u"CheckBoxActiver"_s, u"BtnChoixDonneesExport"_s, u"CBFrequence"_s, u"CheckBoxOrq"_s, u"CheckBoxAbsences"_s,
        u"CheckBoxGAEV"_s, u"CheckBoxRessources"_s, u"ComboBoxSocleENT"_s, u"RBVersURL"_s, u"CBUneUrlParEtab"_s,
        u"PanelEtablissement1"_s, u"PanelEtablissement2"_s, u"RBVersUnDir"_s, u"BtnAnnuler"_s,
        u"BtnExporterImmediatement"_s, u"BtnExporter"_s}},
      {Merlune,
       {u"CheckBoxActiver"_s, u"CBFrequence"_s, u"CheckBoxOrq"_s, u"CheckBoxAbsences"_s, u"CheckBoxRessources"_s,
        u"CheckBoxGAEV"_s, u"RBHeberge"_s, u"RBPath"_s, u"EditRepertoire"_s, u"RBtnParcourir"_s, u"BtnAnnuler"_s, u"BtnExporter"_s}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.Genre));
    QStringList arrets;
    AgirSurFicheModale<TFicheDialogueExport>([&](TFicheDialogueExport& AFiche) {
      arrets = ArretsTabulation(AFiche);
      // Ends the dialog without pressing a button, wherever the round has left the focus.
      AFiche.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(CreerInterface<TCommandeExportServeur>()->OuvrirDialogueExport(Essai->Serveur(), c.Genre));
    // Joined into one string, so that a failure prints the whole path of the focus in readable
    // form.
    EXPECT_EQ(arrets.join(u' ').toStdString(), c.Arrets.join(u' ').toStdString());
  }
}

TEST_F(OuvertureExport, LeTransfertVersMerluneMontreLeTraitSousSonDeclenchement) {
  bool traitVisible = false;
  AgirSurFicheModale<TFicheDialogueExport>([&](TFicheDialogueExport& AFiche) {
    auto* frame = CadreDe<TFrame_ExportMerlune>(AFiche);
    ASSERT_NE(frame, nullptr);
    // The line's rectangle is relative to PanelAutomatique, so its centre can be handed to that
    // panel's childAt, which returns the widget actually found at that point.
    const QRect trait = frame->PanelSep2->geometry();
    // Nothing of the trigger frame covers the line.
    traitVisible = frame->PanelSep2->isVisible() && trait.height() == 2 &&
                   frame->PanelAutomatique->childAt(trait.center()) == frame->PanelSep2;
    frame->BtnAnnuler->click();
  });
  EXPECT_FALSE(CreerInterface<TCommandeExportServeur>()->OuvrirDialogueExport(Essai->Serveur(), Merlune));
  EXPECT_TRUE(traitVisible);
}

TEST_F(OuvertureExport, LeChoixDesDonneesSeParcourtAuClavierColonneApresColonne) {
  // KOSMOS active with its automation on: the data choice of the trigger can be opened.
  ActiverKosmos(Etat());
  // A reference into the server's state, to the filters ActiverKosmos has just stored for the
  // first establishment. It has to be filled before the dialog opens and loads them.
  TypeFiltresImportExport& filtres =
      Etat().Etablissements[0].Exports[TEtatParametresTacheAutoEssai::CleExport(TypeExportGenre::ExportENT, u"KOSMOS"_s)]
          .GenreFiltres;
  for (const TypeFiltreImportExport membre :
       {Std_OrqAnnuel, ExpStd_OrqOperationnel, ExpStd_AbsencesEnseignant, ExpStd_LiensRemplacement,
        ExpStd_PersonnalisationEleve, ExpStd_Matieres, ExpStd_Professeurs, ExpStd_Eleves, ExpStd_Responsables,
        ExpStd_Personnels, ExpStd_Structures, ExpStd_InscriptionsEleves, ExpStd_Salles, ExpStd_MotifsAbsences})
    filtres.Inclure(membre);
  QStringList arrets;
  AgirSurFicheModale<TFicheDialogueExport>([&](TFicheDialogueExport& AFiche) {
    auto* frame = CadreDe<TFrameExportOrqVersENT>(AFiche);
    ASSERT_NE(frame, nullptr);
    // Set up inside the first action, before the click that opens the second dialog over the
    // first. The click returns once that inner dialog is cancelled, and only then is the outer one
    // closed.
    AgirSurFicheModale<TQzBoiteDeDialogueGenerale>([&](TQzBoiteDeDialogueGenerale& ABoite) {
      arrets = ArretsTabulation(ABoite);
      ABoite.AnnulerModal();
    });
    QTest::mouseClick(frame->FrameAuto()->BtnChoixDonneesExport, Qt::LeftButton);
    AFiche.SetModalResult(mrCancel);
  });
  CreerInterface<TCommandeExportServeur>()->OuvrirDialogueExport(Essai->Serveur(), TypeExportGenre::ExportENT);
  // Every box on: every one of them is a stop, the timetable first, then the resources from the top.
  EXPECT_EQ(arrets.join(u' ').toStdString(),
            "CBOrqAnnuel CBOrqOperationnel CBLiensRemplacements CBMatieres CBProfesseurs CBAbsencesEnseignant "
            "CBMotifsAbsences CBEleves CBPersonnalisationEleve CBResponsables CBPersonnels CBStructures "
            "CBInscriptionsEleves CBSalles HTMLViewerDonneesSensibles &Annuler &Valider");
}

TEST_F(OuvertureExport, LesLignesDesRepertoiresOntLaLargeurDesLignesDURLEtLeurBoutonALaSuite) {
  // Bouton stays empty for the URL lines, which have no browse button to measure.
  struct TLigne {
    QRect Edit, Bouton;
    int LargeurPanneau = 0;
  };
  QList<TLigne> url, repertoires;
  AgirSurFicheModale<TFicheDialogueExport>([&](TFicheDialogueExport& AFiche) {
    auto* frame = CadreDe<TFrameExportOrqVersENT>(AFiche);
    ASSERT_NE(frame, nullptr);
    const TFrameExportParPartenaire* partenaire = frame->FramePartenaire();
    ASSERT_NE(partenaire->TableURL(), nullptr);
    // The geometries are copied while the dialog is open, because its widgets are no longer
    // available after it closes.
    for (const auto& ligne : partenaire->TableURL()->Saisies())
      url << TLigne{ligne->Edit()->geometry(), {}, ligne->Panel()->width()};
    // The cast below is unchecked: it relies on the folder table holding lines of the class that
    // has a browse button.
    for (const auto& ligne : partenaire->TableRepertoire()->Saisies())
      repertoires << TLigne{ligne->Edit()->geometry(),
                            static_cast<TSaisiePathPourUnEtablissement*>(ligne.get())->Bouton()->geometry(),
                            ligne->Panel()->width()};
    frame->BtnAnnuler->click();
  });
  CreerInterface<TCommandeExportServeur>()->OuvrirDialogueExport(Essai->Serveur(), TypeExportGenre::ExportENT);
  // One line for each establishment of EtatDeuxEtablissements. Asserted, because the loop below
  // indexes both lists.
  ASSERT_EQ(url.size(), 2);
  ASSERT_EQ(repertoires.size(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // 40 pixels left and right of the edit, whichever the line.
    EXPECT_EQ(url[i].Edit.x(), 40);
    EXPECT_EQ(url[i].Edit.width(), url[i].LargeurPanneau - 80);
    EXPECT_EQ(repertoires[i].Edit.x(), url[i].Edit.x());
    EXPECT_EQ(repertoires[i].Edit.width(), url[i].Edit.width());
    // The browse button right after the edit, at its top, inside the line.
    EXPECT_EQ(repertoires[i].Bouton.x(), repertoires[i].Edit.right() + 1);
    EXPECT_EQ(repertoires[i].Bouton.y(), repertoires[i].Edit.y());
    EXPECT_LE(repertoires[i].Bouton.right(), repertoires[i].LargeurPanneau - 1);
  }
}

TEST_F(OuvertureExport, UneHeureSaisieDansLeDialogueENTEstCelleDuDeclenchementEnregistre) {
  ActiverKosmos(Etat());
  Etat().BaseClient = false;
  QString affichee;
  AgirSurFicheModale<TFicheDialogueExport>([&](TFicheDialogueExport& AFiche) {
    auto* frame = CadreDe<TFrameExportOrqVersENT>(AFiche);
    ASSERT_NE(frame, nullptr);
    // The hour's editor opens over the panel on a click; 9h15 typed there and validated by Return.
    QWidget* panneau = frame->FrameAuto()->PanelHeureExport;
    // Queued before the click, because the caption read right after it has to be the validated
    // one: the typing takes place while the click is still being handled.
    QTimer::singleShot(0, [panneau] {
      auto* editeur = panneau->findChild<QLineEdit*>();
      ASSERT_NE(editeur, nullptr);
      editeur->selectAll();
      QTest::keyClicks(editeur, u"9h15"_s);
      QTest::keyClick(editeur, Qt::Key_Return);
    });
    QTest::mouseClick(panneau, Qt::LeftButton);
    affichee = frame->FrameAuto()->PanelHeureExport->Caption();
    QTest::mouseClick(frame->BtnExporter, Qt::LeftButton);
  });
  EXPECT_TRUE(CreerInterface<TCommandeExportServeur>()->OuvrirDialogueExport(Essai->Serveur(), TypeExportGenre::ExportENT));
  EXPECT_EQ(affichee, "09h15");
  // ActiverKosmos stored a trigger for establishment 1 only, so finding the hour under number 2 as
  // well shows that saving writes a trigger for both.
  for (const uint32_t numero : {1u, 2u}) {
    const TypeDeclencheurTacheAuto declencheur = Etat().Declencheurs.value(
        TEtatParametresTacheAutoEssai::CleDeclencheur(numero, TypeExportGenre::ExportENT, u"KOSMOS"_s));
    // The hour is stored as a fraction of a day: 9h15 is 9.25 hours, and 9.25 / 24 is about
    // 0.3854. The tolerance absorbs floating-point rounding.
    EXPECT_NEAR(declencheur.DateOuHeure, 9.25 / 24, 1e-9) << numero;
  }
}

TEST_F(OuvertureExport, LAutreDestinationSeChoisitAuClavier) {
  // Both automations on, on their URL and on their folder.
  ActiverKosmos(Etat());
  Etat().Declencheurs.insert(TEtatParametresTacheAutoEssai::CleDeclencheur(1, Merlune, u"ClientServeur"_s),
                             {true, FE_IntervalleRegulier, 0.25, 60, {}, false});
  // Choix is the radio that is unchecked when the dialog opens, Autre the one it has to replace.
  // Merlune has no hosting number stored here, so it opens on RBPath.
  const struct {
    TypeExportGenre Genre;
    QString Choix, Autre;
  } cas[] = {{TypeExportGenre::ExportENT, u"RBVersUnDir"_s, u"RBVersURL"_s}, {Merlune, u"RBHeberge"_s, u"RBPath"_s}};
  for (const auto& c : cas) {
    SCOPED_TRACE(qPrintable(c.Choix));
    bool choisi = false, autreDecoche = false;
    AgirSurFicheModale<TFicheDialogueExport>([&](TFicheDialogueExport& AFiche) {
      QApplication::setActiveWindow(&AFiche);
      AFiche.activateWindow();
      QApplication::processEvents();
      // Tab up to the unchecked choice, then Space.
      for (int i = 0; i < 30 && QApplication::focusWidget() &&
                      QApplication::focusWidget()->objectName() != c.Choix;
           ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      auto* choix = AFiche.findChild<TQzRadioButton*>(c.Choix);
      auto* autre = AFiche.findChild<TQzRadioButton*>(c.Autre);
      // Space is sent only if Tab really reached the radio; otherwise it stays unchecked and the
      // test fails on choisi.
      if (choix && QApplication::focusWidget() == choix) QTest::keyClick(choix, Qt::Key_Space);
      choisi = choix && choix->Checked();
      autreDecoche = autre && !autre->Checked();
      AFiche.SetModalResult(mrCancel);
    });
    CreerInterface<TCommandeExportServeur>()->OuvrirDialogueExport(Essai->Serveur(), c.Genre);
    EXPECT_TRUE(choisi);
    EXPECT_TRUE(autreDecoche);
  }
}

TEST_F(OuvertureExport, LesBoutonsDuTransfertVersMerluneRestentAlignesADroiteAvecLeurEcart) {
  QRect valider, annuler, raison;
  int largeur = 0;
  AgirSurFicheModale<TFicheDialogueExport>([&](TFicheDialogueExport& AFiche) {
    auto* frame = CadreDe<TFrame_ExportMerlune>(AFiche);
    ASSERT_NE(frame, nullptr);
    valider = frame->BtnExporter->geometry();
    annuler = frame->BtnAnnuler->geometry();
    raison = frame->LabelRaisonValider->geometry();
    largeur = frame->PanelBtn->width();
    frame->BtnAnnuler->click();
  });
  CreerInterface<TCommandeExportServeur>()->OuvrirDialogueExport(Essai->Serveur(), Merlune);
  // "Valider" 9 pixels from the right edge, "Annuler" 6 pixels left of it, as in every dialog of the console.
  EXPECT_EQ(valider.right(), largeur - 1 - 9);
  // The subtraction counts the free columns between the two buttons: with "Annuler" ending at 100
  // and "Valider" starting at 107, columns 101 to 106 make 6.
  EXPECT_EQ(valider.left() - annuler.right() - 1, 6);
  EXPECT_GE(valider.width(), 69);
  // The reason of a greyed "Valider" takes the room left of the buttons, 10 pixels from either side.
  EXPECT_EQ(raison.left(), 10);
  // Ten free columns need a distance of 11: if "Annuler" starts at 200, the label ends at 189 and
  // columns 190 to 199 stay empty.
  EXPECT_EQ(raison.right(), annuler.left() - 11);
}

}  // namespace
