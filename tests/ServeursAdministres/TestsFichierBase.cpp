// The base file of a family server driven from the console: loads (Shift, traces, a new name asked by the
// server, errors), the network-drive question, restores, deciphering, creation, copies and the recent list,
// against the Orq test server over TCP and over a local pipe.

#include "FichierBaseEssai.h"
#include "Dialogues/Fichiers/Fiche_ChoixRepertoireOuFichierADistance.h"
#include "ServeursAdministres/Bases/ServiceInfosFichiersServeur.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using fichier_base_essai::TConsoleFichierBaseEssai;
using fichier_base_essai::TDialogueFichierEssai;

// Turns a numeric option value into the set type that the recorded dialogs hold, so a whole set of
// options is checked by one EXPECT_EQ. A single extra or absent option makes the comparison fail.
TOpenOptions Options(uint32_t AValeur) { return TGestionASFichierBase::OptionsDepuisValeur(AValeur); }

// The filters as the dialog shows them.
QString Filtres(const TypeDefinitionsFiltre& AFiltres) { return AFiltres.ConstruireChaineFiltre(); }
// Renders the expected filters from bare definitions. Both sides of a comparison then go through
// ConstruireChaineFiltre and are compared as text, so these checks do not depend on how a filter
// is written out. The second argument says whether the filter for all files is added.
QString Filtres(const QList<TypeDefinitionFiltre>& ADefinitions, bool AAvecFiltreTous) {
  return TypeDefinitionsFiltre(ADefinitions, AAvecFiltreTous).ConstruireChaineFiltre();
}

// The library options in force before the test, published again after it.
struct TOptionsLibrairiesEssai {
  // A copy by value, taken when the object is built. It has to be made before AffichageTrace
  // changes anything, because the destructor publishes exactly this value again.
  const TypeOptionsLibrairies Options = *OptionsLibrairies();
  // The destructor also runs when a failed ASSERT leaves the test early. Without it, the trace
  // setting would stay changed for the tests that follow in the same process.
  ~TOptionsLibrairiesEssai() { PublicationOptionsLibrairies().Publier(Options); }
  void AffichageTrace(bool AActif) {
    // Modifier changes this one field in place and leaves the other library options as they were,
    // whereas Publier in the destructor replaces them all.
    PublicationOptionsLibrairies().Modifier([AActif](TypeOptionsLibrairies& o) { o.netbase.affichageTrace = AActif; });
  }
};

// The parameter is the transport: true for TCP, false for the local pipe. Each TEST_P of this
// suite hands it to the console as its first argument and so runs once over each transport.
class FichierBase : public ::testing::TestWithParam<bool> {};

// The lambda ends the test names in Tcp or Tube instead of an index, so a failure tells at once
// which transport broke.
INSTANTIATE_TEST_SUITE_P(Transports, FichierBase, ::testing::Values(true, false),
                         [](const auto& AInfo) { return AInfo.param ? "Tcp" : "Tube"; });

// Actualiser brings the server's state to the console, and the test then reads it in three places:
// the form itself, the server's IGestionASFichierBase and GetEtatBase. A change to the refresh
// must keep the three in agreement.
TEST_P(FichierBase, LaBaseChargeeEtLesDernieresBasesSuiventLeServeur) {
  TConsoleFichierBaseEssai essai(GetParam());
  ASSERT_TRUE(essai.Connecter());
  auto* fichier = essai.FichierBase();
  ASSERT_NE(fichier, nullptr);
  fichier->Actualiser();
  EXPECT_TRUE(fichier->InfosBaseChargee().BaseChargee);
  EXPECT_EQ(fichier->InfosBaseChargee().NomFichier, "D:\\Bases\\college.orq");
  // The parentheses around the braced list are needed: the preprocessor would otherwise split it
  // at its comma and give the macro one argument too many. The same holds for the other lists
  // compared in this way.
  EXPECT_EQ(fichier->InfosBaseChargee().Version.Numeros, (QList<uint32_t>{2025, 1}));
  EXPECT_EQ(fichier->GetMaxBasesMemorisees(), 10);
  EXPECT_EQ(fichier->GetMaxBasesVisibles(), 4);
  ASSERT_EQ(fichier->NombreBases(), 2);
  EXPECT_EQ(fichier->GetNomBase(1), "D:\\Bases\\lycee.orq");
  // Valid indexes run from 0 to NombreBases() - 1, so 0 and 1 here. Index 2 and index -1 both give
  // an empty name instead of failing, and callers can ask without checking the range first.
  EXPECT_EQ(fichier->GetNomBase(fichier->NombreBases()), "");
  EXPECT_EQ(fichier->GetNomBase(-1), "");
  EXPECT_EQ(essai.Serveur().GestionFichierBase()->CheminBase(), "D:\\Bases\\college.orq");
  bool etat1 = false, etat2 = false, etat3 = false;
  // The three flags are filled by reference. They start at false, so a true value in the second
  // can only come from the call.
  essai.Serveur().GetEtatBase(etat1, etat2, etat3);
  EXPECT_TRUE(etat2);

  fichier->SetMaxBasesVisibles(6);
  // The setter writes through to the server's own state, and the line after it checks that it also
  // leaves processing queued in the console.
  EXPECT_EQ(essai.Etat.Dernieres.MaxBasesOuvertesVisibles, 6);
  EXPECT_TRUE(essai.Console->Gestion->ContientTraitements());

  // The server goes away: the next state notice clears the loaded base, the list stays.
  essai.Console->ServeurEssai->Arreter();
  // The console notices the lost connection some time after the server has stopped. The test
  // therefore waits for EstConnecte to turn false; reading the state straight after Arreter could
  // still see the old one.
  communication_essai::AttendreQue(essai.Console->Attente, [&] { return !essai.Serveur().EstConnecte(); });
  ASSERT_TRUE(essai.Serveur().EstInaccessible());
  EXPECT_FALSE(fichier->InfosBaseChargee().BaseChargee);
  EXPECT_EQ(fichier->InfosBaseChargee().NomFichier, "");
  EXPECT_EQ(fichier->NombreBases(), 2);
}

// Two separate rules of a load are checked here: which flags reach the server, and what the result
// is when the load succeeds on the server but leaves traces.
TEST_P(FichierBase, ShiftForceLaConversionEtLesTracesFontEchouerLeChargement) {
  TOptionsLibrairiesEssai options;
  options.AffichageTrace(false);
  TConsoleFichierBaseEssai essai(GetParam());
  ASSERT_TRUE(essai.Connecter());
  auto* fichier = essai.FichierBase();
  // Maj simulates the Shift key and is read at the time of the load. It is put back to false
  // before the second load, which is why only Chargements[0] has ConversionForcee set.
  essai.Environnement->Maj = true;
  EXPECT_TRUE(fichier->OuvrirFichierBase(QStringLiteral("D:\\Bases\\lycee.orq"), false));
  essai.Environnement->Maj = false;
  // The last argument travels to the server as ContexteBaseExemple: false in the call above, true
  // in this one. Both OuvrirFichierBase and ChargerBase end in one recorded load each, hence the
  // two entries.
  EXPECT_TRUE(fichier->ChargerBase(QStringLiteral("D:\\Bases\\college.orq"), QString(), true));
  ASSERT_EQ(essai.Etat.Chargements.size(), 2);
  EXPECT_TRUE(essai.Etat.Chargements[0].ConversionForcee);
  EXPECT_FALSE(essai.Etat.Chargements[0].ContexteBaseExemple);
  EXPECT_FALSE(essai.Etat.Chargements[1].ConversionForcee);
  EXPECT_TRUE(essai.Etat.Chargements[1].ContexteBaseExemple);
  // Each load refreshes.
  EXPECT_EQ(fichier->InfosBaseChargee().NomFichier, "D:\\Bases\\college.orq");
  EXPECT_TRUE(essai.Console->Gestion->ContientTraitements());

  // From here on the server answers each load with traces. That alone makes ChargerBase return
  // false, whether or not they are displayed.
  essai.Etat.TracesChargement = QStringLiteral("Table Cours : 3 enregistrements ignorés");
  EXPECT_FALSE(fichier->ChargerBase(QStringLiteral("D:\\Bases\\college.orq"), QString(), false));
  EXPECT_TRUE(essai.Environnement->Traces.isEmpty());
  // The option decides only whether the traces are shown. The load fails in the same way before
  // and after this line, but only the second one adds an entry, written as title, bar, text. No
  // message box appears in either case.
  options.AffichageTrace(true);
  EXPECT_FALSE(fichier->ChargerBase(QStringLiteral("D:\\Bases\\college.orq"), QString(), false));
  EXPECT_EQ(essai.Environnement->Traces,
            QStringList{QStringLiteral("ERREURS LECTURE BASE|Table Cours : 3 enregistrements ignorés")});
  EXPECT_TRUE(essai.Messages().isEmpty());
}

// Covers the dialogue in which the server refuses a load and asks for another name. The console
// opens a save dialog, then either gives up or sends the load again with the name chosen.
TEST_P(FichierBase, UnNouveauNomDemandeParLeServeurRelanceLeChargement) {
  TConsoleFichierBaseEssai essai(GetParam(), true);
  ASSERT_TRUE(essai.Connecter());
  auto* fichier = essai.FichierBase();
  fichier->Actualiser();
  // Connecting and refreshing may leave processing queued. Emptying the queue here is what lets
  // the later check on ContientTraitements prove that a cancelled load queues nothing.
  essai.ViderTraitements();
  // This kind of error is a request, not a failure to report: its title becomes the title of the
  // save dialog, and its text is not shown as a message.
  const serveur_essai::TErreurFichierEssai demande{serveur_essai::TErreurFichierEssai::DemandeEnregistrerSous,
                                         QStringLiteral("Cette base doit être convertie."),
                                         QStringLiteral("Enregistrer la base convertie sous")};
  // Cancelled: false, and nothing refreshed.
  essai.Etat.Erreurs << demande;
  // The number of reads is kept before the call. Finding the same number after it shows that the
  // cancelled load did not read the server's state again.
  const int lectures = essai.Etat.LecturesFichierBase;
  // No answer has been queued in Reponses, and the test dialogs treat that as a cancel. Many tests
  // below rely on this.
  EXPECT_FALSE(fichier->ChargerBase(QStringLiteral("D:\\Anciennes\\base2019.orq"), QString(), false));
  EXPECT_EQ(essai.Etat.LecturesFichierBase, lectures);
  EXPECT_FALSE(essai.Console->Gestion->ContientTraitements());
  ASSERT_EQ(essai.Environnement->Choix.Dialogues.size(), 1);
  // A copy stays valid when later dialogs are appended to the list, which a reference to an
  // element may not.
  const TDialogueFichierEssai dialogue = essai.Environnement->Choix.Dialogues[0];
  EXPECT_TRUE(dialogue.Sauvegarde);
  EXPECT_EQ(dialogue.Titre, "Enregistrer la base convertie sous");
  EXPECT_EQ(dialogue.Chemin, "D:\\Anciennes\\base2019.orq");
  EXPECT_EQ(dialogue.RepertoireInitial, "D:\\Anciennes\\");
  EXPECT_EQ(dialogue.Options, Options(0x50E));
  EXPECT_EQ(dialogue.Extension, ".orq");
  EXPECT_TRUE(essai.Messages().isEmpty());

  // A name chosen: the same load again under it.
  essai.Etat.Erreurs << demande;
  essai.Environnement->Choix.Reponses << QStringLiteral("D:\\Bases\\base2019.orq");
  EXPECT_TRUE(fichier->ChargerBase(QStringLiteral("D:\\Anciennes\\base2019.orq"), QString(), false));
  // Three loads are recorded: the cancelled one at index 0, the one the server refused at index 1,
  // and its repeat at index 2. The repeat keeps the old file as its source and carries the chosen
  // name apart, in NomEnregistrerSous.
  ASSERT_EQ(essai.Etat.Chargements.size(), 3);
  EXPECT_EQ(essai.Etat.Chargements[2].Fichier, "D:\\Anciennes\\base2019.orq");
  EXPECT_EQ(essai.Etat.Chargements[2].NomEnregistrerSous, "D:\\Bases\\base2019.orq");
  EXPECT_EQ(fichier->InfosBaseChargee().NomFichier, "D:\\Bases\\base2019.orq");
}

// A title sent by the server is used as it is, and an empty one falls back to "Ouverture
// impossible". Both kinds of error, Fichier and Autre, take the same path.
TEST_P(FichierBase, LesErreursDeChargementSontMontreesEnTexteSousLeurTitre) {
  TConsoleFichierBaseEssai essai(GetParam());
  ASSERT_TRUE(essai.Connecter());
  using serveur_essai::TErreurFichierEssai;
  // The first text holds markup on purpose of the check: it must reach the user with its tags
  // visible, as plain text. Each load consumes one error, so the three turns of the loop meet them
  // in this order.
  essai.Etat.Erreurs = {{TErreurFichierEssai::Fichier, QStringLiteral("Fichier <b>verrouillé</b>."),
                         QStringLiteral("Base indisponible")},
                        {TErreurFichierEssai::Fichier, QStringLiteral("Fichier absent."), QString()},
                        {TErreurFichierEssai::Autre, QStringLiteral("Disque plein."), QString()}};
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(essai.FichierBase()->ChargerBase(QStringLiteral("D:\\b.orq"), QString(), false));
  EXPECT_EQ(essai.Messages(), (QStringList{QStringLiteral("Base indisponible|Fichier <b>verrouillé</b>."),
                                           QStringLiteral("Ouverture impossible|Fichier absent."),
                                           QStringLiteral("Ouverture impossible|Disque plein.")}));
  // Guards the plain text rule: showing a server's text as HTML would interpret tags that come
  // from a file name or an error message.
  EXPECT_EQ(essai.MessagesHTML(), 0);
}

// The question is asked after the file has been chosen and before anything is done to the base in
// service, so a refusal costs nothing. The three parts try a refusal, an acceptance and a path
// that needs no question.
TEST(FichierBaseOuverture, UnFichierSurUnPartageReseauDemandeConfirmation) {
  TConsoleFichierBaseEssai essai(true, true);
  ASSERT_TRUE(essai.Connecter());
  auto* fichier = essai.FichierBase();
  fichier->Actualiser();
  // Messages are recorded as title, bar, text. The bar at the start therefore means that the
  // question has an empty title.
  const QString question = QStringLiteral(
      "|Il est fortement déconseillé de mettre en service un fichier positionné sur un lecteur réseau.\r\n\r\n"
      "Confirmez-vous malgré tout l'utilisation de ce fichier ?");
  essai.Environnement->Choix.Reponses << QStringLiteral("\\\\srv\\share\\b.orq");
  // Answering no must leave the server untouched: neither a load nor a close is recorded. Closing
  // the base before asking would break this.
  essai.Reponses() << mrNo;
  fichier->OuvrirBase();
  EXPECT_EQ(essai.Messages(), QStringList{question});
  EXPECT_TRUE(essai.Etat.Chargements.isEmpty());
  EXPECT_TRUE(essai.Etat.Operations.isEmpty());
  ASSERT_EQ(essai.Environnement->Choix.Dialogues.size(), 1);
  const TDialogueFichierEssai dialogue = essai.Environnement->Choix.Dialogues[0];
  EXPECT_FALSE(dialogue.Sauvegarde);
  EXPECT_EQ(dialogue.Options, Options(0x30C));
  // The dialog is asked to convert the chosen path to its UNC form. A file picked through a mapped
  // drive letter can then be recognised as being on a share, which a letter alone does not show.
  EXPECT_TRUE(dialogue.ConvertirEnUNC);
  EXPECT_EQ(dialogue.Chemin, "D:\\Bases\\college.orq");
  EXPECT_EQ(dialogue.RepertoireInitial, "D:\\Bases\\");
  EXPECT_EQ(dialogue.Extension, "orq");
  EXPECT_EQ(dialogue.Filtres.ConstruireChaineFiltre(),
            "Bases (*.orq)|*.orq|Bases (*.bak)|*.bak|Bases (*.sauv)|*.sauv|Bases (*.arch)|*.arch");

  essai.Messages().clear();
  essai.Environnement->Choix.Reponses << QStringLiteral("\\\\srv\\share\\b.orq");
  essai.Reponses() << mrYes;
  fichier->OuvrirBase();
  EXPECT_EQ(essai.Messages(), QStringList{question});
  // After a yes, the base in service is closed and the chosen file is loaded once, under the path
  // that was picked.
  EXPECT_EQ(essai.Etat.Operations, QStringList{QStringLiteral("fermer")});
  ASSERT_EQ(essai.Etat.Chargements.size(), 1);
  EXPECT_EQ(essai.Etat.Chargements[0].Fichier, "\\\\srv\\share\\b.orq");

  // A path of a local disk of the server asks nothing.
  essai.Messages().clear();
  essai.Environnement->Choix.Reponses << QStringLiteral("D:\\b.orq");
  fichier->OuvrirBase();
  EXPECT_TRUE(essai.Messages().isEmpty());
  EXPECT_EQ(essai.Etat.Chargements.last().Fichier, "D:\\b.orq");
}

// Suspending and resuming must stay paired on both ways out of a load, the failed one included. A
// missing resume would leave the surveillance off after an error.
TEST(FichierBaseOuverture, LaSurveillanceDActiviteEstSuspendueLeTempsDuChargement) {
  TConsoleFichierBaseEssai essai;
  ASSERT_TRUE(essai.Connecter());
  essai.Etat.Erreurs << serveur_essai::TErreurFichierEssai{serveur_essai::TErreurFichierEssai::Autre,
                                                           QStringLiteral("Panne."), QString()};
  EXPECT_FALSE(essai.FichierBase()->OuvrirFichierBase(QStringLiteral("D:\\b.orq"), false));
  EXPECT_TRUE(essai.FichierBase()->OuvrirFichierBase(QStringLiteral("D:\\b.orq"), false));
  // Each load gives one pair, false to suspend and true to resume. The first pair comes from the
  // load that fails with "Panne.", the second from the one that succeeds.
  EXPECT_EQ(essai.Console->Verrou->Surveillance, (QList<bool>{false, true, false, true}));
}

// The banner sees only the IGestionASFichierBase interface. Its commands act on the same form as
// the menus, so their effect is read back both from the interface and from the server's recorded
// operations.
TEST(FichierBaseOuverture, LeBandeauPasseParLeGestionnaire) {
  TConsoleFichierBaseEssai essai(true, true);
  ASSERT_TRUE(essai.Connecter());
  const IPtr<IGestionASFichierBase> bandeau = essai.Serveur().GestionFichierBase();
  ASSERT_TRUE(bandeau);
  essai.FichierBase()->Actualiser();
  // The flag is changed on the server alone. The console learns of it from the next Actualiser,
  // which is why a second refresh precedes the check of BaseModifiee.
  essai.Etat.Base.SessionModifiee = true;
  essai.FichierBase()->Actualiser();
  EXPECT_TRUE(bandeau->BaseModifiee());
  // The new path and the cleared modified state are visible straight away, with no refresh asked
  // for by the test. SessionModifiee was still true on the server before this load.
  bandeau->OuvrirChemin(QStringLiteral("D:\\Bases\\lycee.orq"));
  EXPECT_EQ(bandeau->CheminBase(), "D:\\Bases\\lycee.orq");
  EXPECT_FALSE(bandeau->BaseModifiee());
  bandeau->Enregistrer();
  bandeau->Fermer();
  EXPECT_EQ(essai.Etat.Operations, (QStringList{QStringLiteral("enregistrer"), QStringLiteral("fermer")}));
  EXPECT_EQ(bandeau->CheminBase(), "");
  // The restore commands open the archive choosers.
  bandeau->RecupererArchive(true);
  bandeau->RecupererArchive(false);
  // Neither call has an answer queued, so each opens its chooser and stops there. The argument
  // picks the kind of archive: true gives the .zip chooser, false the .archs one.
  ASSERT_EQ(essai.Environnement->Choix.Dialogues.size(), 2);
  EXPECT_EQ(essai.Environnement->Choix.Dialogues[0].Extension, ".zip");
  EXPECT_EQ(essai.Environnement->Choix.Dialogues[1].Extension, ".archs");
}

// A plain example and a compressed one reach the user's copy by different routes. Both must keep
// the example context and leave the file under C:\Exemples as the source only.
TEST(FichierBaseOuverture, UneBaseExempleSOuvreSurUneCopie) {
  TConsoleFichierBaseEssai essai;
  ASSERT_TRUE(essai.Connecter());
  auto* fichier = essai.FichierBase();
  fichier->OuvrirBaseExemple({QStringLiteral("C:\\Exemples\\demo.orq"), QStringLiteral("Démo"), false});
  EXPECT_TRUE(essai.Etat.Chargements.isEmpty());
  // The two answers are consumed in order, one by each of the next calls. With the cancelled call
  // above, that makes three dialogs but only two loads.
  essai.Environnement->Choix.Reponses << QStringLiteral("D:\\Bases\\ma-demo.orq")
                                      << QStringLiteral("D:\\Bases\\ma-demo2.orq");
  fichier->OuvrirBaseExemple({QStringLiteral("C:\\Exemples\\demo.orq"), QStringLiteral("Démo"), false});
  fichier->OuvrirBaseExemple({QStringLiteral("C:\\Exemples\\demo.arch.zip"), QStringLiteral("Démo"), true});
  ASSERT_EQ(essai.Environnement->Choix.Dialogues.size(), 3);
  EXPECT_EQ(essai.Environnement->Choix.Dialogues[0].Titre, "Personnalisez la base exemple en travaillant sur une copie");
  ASSERT_EQ(essai.Etat.Chargements.size(), 2);
  // For a plain example, the server loads the original file and receives the copy's name in
  // NomEnregistrerSous.
  EXPECT_EQ(essai.Etat.Chargements[0].Fichier, "C:\\Exemples\\demo.orq");
  EXPECT_EQ(essai.Etat.Chargements[0].NomEnregistrerSous, "D:\\Bases\\ma-demo.orq");
  EXPECT_TRUE(essai.Etat.Chargements[0].ContexteBaseExemple);
  // For a compressed example, the archive is first decompressed to the chosen name. The load then
  // opens the result, so Fichier is already the user's copy.
  EXPECT_EQ(essai.Etat.Operations.last(),
            "decompacter C:\\Exemples\\demo.arch.zip D:\\Bases\\ma-demo2.orq .orq");
  EXPECT_EQ(essai.Etat.Chargements[1].Fichier, "D:\\Bases\\ma-demo2.orq");
  EXPECT_TRUE(essai.Etat.Chargements[1].ContexteBaseExemple);
}

// Paths here belong to the server and use Windows syntax, whatever system the console runs on. The
// helpers must therefore work on the text alone.
TEST(FichierBaseOuverture, CheminsDuServeur) {
  for (const auto& [chemin, unc] : {std::pair{"\\\\srv\\share\\b.orq", true}, {"D:\\b.orq", false},
                                    {"\\\\.\\pipe\\x", false}, {"\\\\?\\D:\\b.orq", false}, {"\\\\", false}})
    EXPECT_EQ(EstCheminUNC(QString::fromUtf8(chemin)), unc) << chemin;
  // The folder keeps its final backslash, and a bare file name gives an empty folder rather than a
  // guess.
  EXPECT_EQ(RepertoireCheminServeur(QStringLiteral("X:\\B\\base.orq")), "X:\\B\\");
  EXPECT_EQ(RepertoireCheminServeur(QStringLiteral("base.orq")), "");
  // The archive's ending goes, double endings included and in any case, then _Archive and the
  // base's extension are added: base1.ARCH.ZIP gives base1_Archive.orq. The last entry guards the
  // folder: the dot of B.v2 must not be taken for the start of an extension.
  for (const auto& [archive, nom] : {std::pair{"X\\base.sauv.zip", "X\\base_Archive.orq"},
                                     {"X\\base.archs", "X\\base_Archive.orq"},
                                     {"C:\\B\\base1.arch.zip", "C:\\B\\base1_Archive.orq"},
                                     {"C:\\B\\base1.ARCH.ZIP", "C:\\B\\base1_Archive.orq"},
                                     {"C:\\B.v2\\base1", "C:\\B.v2\\base1_Archive.orq"}})
    EXPECT_EQ(NomBaseRecupereeProposee(QString::fromUtf8(archive), QStringLiteral(".orq")), QString::fromUtf8(nom))
        << archive;
}

// The console is remote here, so the existence of the archive is a question for the server,
// answered from Etat.Fichiers.
TEST(FichierBaseRecuperation, UneArchiveCompacteeSurLeServeurEstProposeeSousSonNomDeBase) {
  TConsoleFichierBaseEssai essai;
  essai.Etat.Fichiers.insert(QStringLiteral("X\\base.sauv.zip"));
  ASSERT_TRUE(essai.Connecter());
  essai.Environnement->Choix.Reponses << QStringLiteral("X\\restauree.orq");
  EXPECT_TRUE(essai.FichierBase()->RecupererBaseCompactee(QStringLiteral("X\\base.sauv.zip")));
  // The server said the archive exists: no file to choose, only the name of the base.
  ASSERT_EQ(essai.Environnement->Choix.Dialogues.size(), 1);
  EXPECT_TRUE(essai.Environnement->Choix.Dialogues[0].Sauvegarde);
  EXPECT_EQ(essai.Environnement->Choix.Dialogues[0].Chemin, "X\\base_Archive.orq");
  EXPECT_EQ(essai.Environnement->Choix.Dialogues[0].RepertoireInitial, "X\\");
  // The order matters: the archive is looked for first, then the base in service is closed, then
  // the archive is decompressed. The load of the result comes last and is recorded apart, in
  // Chargements.
  EXPECT_EQ(essai.Etat.Operations,
            (QStringList{QStringLiteral("existe X\\base.sauv.zip"), QStringLiteral("fermer"),
                         QStringLiteral("decompacter X\\base.sauv.zip X\\restauree.orq .orq")}));
  ASSERT_EQ(essai.Etat.Chargements.size(), 1);
  EXPECT_EQ(essai.Etat.Chargements[0].Fichier, "X\\restauree.orq");

  // The server does not open what it failed to decompress, and says nothing more.
  essai.Etat.DecompactageReussi = false;
  essai.Environnement->Choix.Reponses << QStringLiteral("X\\restauree.orq");
  EXPECT_FALSE(essai.FichierBase()->RecupererBaseCompactee(QStringLiteral("X\\base.sauv.zip")));
  EXPECT_EQ(essai.Etat.Chargements.size(), 1);
  EXPECT_TRUE(essai.Messages().isEmpty());
}

// The same existing file is offered to a remote server and to a local one. Which disk is consulted
// must depend on where the server runs, not on whether the console happens to find the file.
TEST(FichierBaseRecuperation, UnCheminDuServeurDistantNEstPasCherchéSurLePosteDeLaConsole) {
  QTemporaryDir dossier;
  const QString local = dossier.filePath(QStringLiteral("base.arch.zip"));
  {
    // An empty file is enough, since only its existence counts. The inner block closes it before
    // any console looks for it.
    QFile f(local);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // Remote server: the file of the console's disk is unknown to the server, so the user picks one.
  {
    TConsoleFichierBaseEssai essai;
    ASSERT_TRUE(essai.Connecter());
    EXPECT_FALSE(essai.FichierBase()->RecupererBaseCompactee(local));
    ASSERT_EQ(essai.Environnement->Choix.Dialogues.size(), 1);
    EXPECT_EQ(essai.Environnement->Choix.Dialogues[0].Titre, "Choix d'une archive à récupérer");
    // The single "existe" entry shows that the server was asked. Its refusal led to the archive
    // chooser, and cancelling that chooser closed no base.
    EXPECT_EQ(essai.Etat.Operations, QStringList{QStringLiteral("existe ") + local});
  }
  // Local server: this machine's disk is the server's.
  {
    TConsoleFichierBaseEssai essai(true, true);
    ASSERT_TRUE(essai.Connecter());
    // The file is found directly, so the first dialog is already the one for the base's name and
    // no "existe" request is sent. The path comes from Qt with forward slashes, so the proposed
    // name must also work with that separator.
    EXPECT_FALSE(essai.FichierBase()->RecupererBaseCompactee(local));
    ASSERT_EQ(essai.Environnement->Choix.Dialogues.size(), 1);
    EXPECT_TRUE(essai.Environnement->Choix.Dialogues[0].Sauvegarde);
    EXPECT_EQ(essai.Environnement->Choix.Dialogues[0].Options, Options(0x10C));
    EXPECT_EQ(essai.Environnement->Choix.Dialogues[0].Chemin, dossier.filePath(QStringLiteral("base_Archive.orq")));
    EXPECT_TRUE(essai.Etat.Operations.isEmpty());
  }
}

// Checks the choosers themselves; no restore is carried through, as each sequence ends in a
// cancel.
TEST(FichierBaseRecuperation, LesDialoguesDeChoixDesArchives) {
  TConsoleFichierBaseEssai essai(true, true);
  ASSERT_TRUE(essai.Connecter());
  auto* fichier = essai.FichierBase();
  // The first answer picks the archive, and the empty one cancels the save dialog that follows.
  // The second call finds no answer left. That gives three dialogs: two for the encrypted archive,
  // one for the compressed one.
  essai.Environnement->Choix.Reponses << QStringLiteral("X\\base.archs") << QString();
  EXPECT_FALSE(fichier->RecupererBaseChiffree());
  EXPECT_FALSE(fichier->RecupererBaseCompactee(QString()));
  const auto& dialogues = essai.Environnement->Choix.Dialogues;
  ASSERT_EQ(dialogues.size(), 3);
  EXPECT_EQ(dialogues[0].Titre, "Choix d'une archive à récupérer");
  EXPECT_EQ(dialogues[0].Options, Options(0x30C));
  EXPECT_EQ(dialogues[0].Extension, ".archs");
  EXPECT_EQ(Filtres(dialogues[0].Filtres), Filtres({{QStringLiteral("Archives"), QStringLiteral(".archs")},
                                   {QStringLiteral("Sauvegardes"), QStringLiteral(".sauvs")}},
                                  true));
  EXPECT_EQ(dialogues[1].Chemin, "X\\base_Archive.orq");
  EXPECT_EQ(dialogues[1].Options, Options(0x10C));
  EXPECT_EQ(dialogues[1].Titre, "Enregistrer sous");
  // The save dialog offers bases only, without the filter for all files that the encrypted archive
  // chooser adds.
  EXPECT_EQ(Filtres(dialogues[1].Filtres), Filtres({{QStringLiteral("Bases"), QStringLiteral(".orq")}}, false));
  EXPECT_EQ(dialogues[2].Extension, ".zip");
  EXPECT_EQ(Filtres(dialogues[2].Filtres), Filtres({{QStringLiteral("Fichiers archives"), QStringLiteral(".zip")}}, false));
  // No operation at all: an empty path is not sent to the server as an existence check, and a
  // cancelled name closes nothing.
  EXPECT_TRUE(essai.Etat.Operations.isEmpty());
}

// The chosen file is judged by its extension. A .zip is refused with a message before any name is
// asked for, while .SAUVS in capitals is accepted like .sauvs.
TEST(FichierBaseDechiffrement, SeulUneArchiveSecuriseeEstDechiffree) {
  TConsoleFichierBaseEssai essai(true, true);
  ASSERT_TRUE(essai.Connecter());
  auto* fichier = essai.FichierBase();
  essai.Environnement->Choix.Reponses << QStringLiteral("X\\base.sauv.zip");
  fichier->DechiffrerSeulement();
  EXPECT_EQ(essai.Messages(), QStringList{QStringLiteral("|Ce fichier n'est pas une archive sécurisée")});
  ASSERT_EQ(essai.Environnement->Choix.Dialogues.size(), 1);
  const TDialogueFichierEssai choix = essai.Environnement->Choix.Dialogues[0];
  EXPECT_EQ(choix.Titre, "Déchiffrer une sauvegarde ou une archive sécurisée");
  EXPECT_FALSE(choix.ConvertirEnUNC);
  EXPECT_EQ(choix.Extension, "orq");
  EXPECT_EQ(Filtres(choix.Filtres), Filtres({{QStringLiteral("Sauvegardes"), QStringLiteral(".sauvs")},
                                                  {QStringLiteral("Archives"), QStringLiteral(".archs")}},
                                                 true));

  essai.Environnement->Choix.Reponses << QStringLiteral("X\\base.SAUVS") << QStringLiteral("X\\clair.zip");
  fichier->DechiffrerSeulement();
  EXPECT_EQ(essai.Etat.Operations, QStringList{QStringLiteral("dechiffrer X\\base.SAUVS X\\clair.zip")});
  // Index 0 is the refused choice, index 1 the accepted one and index 2 the dialog for the
  // deciphered file. Its extension is .zip, because deciphering leaves an archive that is still
  // compressed.
  EXPECT_EQ(essai.Environnement->Choix.Dialogues[2].Options, Options(0x10C));
  EXPECT_EQ(essai.Environnement->Choix.Dialogues[2].Extension, ".zip");
}

// Creation asks two things in turn, the grid and then the file name. The base in service is closed
// only when both have been answered.
TEST(FichierBaseCreation, UneBaseVideEstCreeeSousLeNomChoisi) {
  TConsoleFichierBaseEssai essai(true, true);
  ASSERT_TRUE(essai.Connecter());
  auto* fichier = essai.FichierBase();
  // The refresh is needed for the dialog below: its initial folder, D:\Bases\, is taken from the
  // base then loaded.
  fichier->Actualiser();
  // The grid dialog cancelled: nothing.
  essai.Environnement->AccepterNouvelleBase = false;
  fichier->CreerBase();
  EXPECT_TRUE(essai.Environnement->Choix.Dialogues.isEmpty());
  essai.Environnement->AccepterNouvelleBase = true;
  essai.Environnement->Choix.Reponses << QStringLiteral("D:\\Bases\\neuve.orq");
  fichier->CreerBase();
  ASSERT_EQ(essai.Environnement->ParametresProposes.size(), 2);
  // The expected values come from the function that gives the defaults, not from figures written
  // here, so the test follows if those defaults change.
  const TypeParametresGrilleNouvelleBase defaut = ParametresGrilleNouvelleBase(TypePaysDistribution::FRANCE, ZKV_ORQ);
  EXPECT_EQ(essai.Environnement->ParametresProposes[0].SequencesParJour, defaut.SequencesParJour);
  EXPECT_EQ(essai.Environnement->ParametresProposes[0].PremierJourSemaine, defaut.PremierJourSemaine);
  ASSERT_EQ(essai.Etat.CreationsBase.size(), 1);
  EXPECT_EQ(essai.Etat.CreationsBase[0].SequencesParJour, defaut.SequencesParJour);
  const TDialogueFichierEssai dialogue = essai.Environnement->Choix.Dialogues[0];
  EXPECT_EQ(dialogue.Titre, "Créer une base");
  EXPECT_EQ(dialogue.Options, Options(0x50E));
  EXPECT_EQ(dialogue.RepertoireInitial, "D:\\Bases\\");
  // The close must come before the creation. The name read on the next line shows that the new
  // base then becomes the loaded one.
  EXPECT_EQ(essai.Etat.Operations,
            (QStringList{QStringLiteral("fermer"), QStringLiteral("creer D:\\Bases\\neuve.orq")}));
  EXPECT_EQ(fichier->InfosBaseChargee().NomFichier, "D:\\Bases\\neuve.orq");
}

// The first half follows a save under a new name, the second a save that the server refuses.
TEST(FichierBaseEnregistrement, EnregistrerSousEtErreursDuServeur) {
  TConsoleFichierBaseEssai essai(true, true);
  ASSERT_TRUE(essai.Connecter());
  auto* fichier = essai.FichierBase();
  fichier->Actualiser();
  fichier->EnregistrerBaseSous();  // cancelled
  essai.Environnement->Choix.Reponses << QStringLiteral("D:\\Bases\\copie.orq");
  fichier->EnregistrerBaseSous();
  ASSERT_EQ(essai.Environnement->Choix.Dialogues.size(), 2);
  EXPECT_EQ(essai.Environnement->Choix.Dialogues[0].Titre, "Enregistrer sous");
  EXPECT_EQ(essai.Environnement->Choix.Dialogues[0].Chemin, "D:\\Bases\\college.orq");
  // Unlike the opening and creation dialogs, this one gets no initial folder, only the full path
  // of the current base.
  EXPECT_EQ(essai.Environnement->Choix.Dialogues[0].RepertoireInitial, "");
  EXPECT_EQ(essai.Etat.Operations, QStringList{QStringLiteral("enregistrerSous D:\\Bases\\copie.orq")});
  // After the save, the console follows the new file: later saves concern the copy, not
  // college.orq.
  EXPECT_EQ(fichier->InfosBaseChargee().NomFichier, "D:\\Bases\\copie.orq");

  essai.Etat.Erreurs << serveur_essai::TErreurFichierEssai{serveur_essai::TErreurFichierEssai::Fichier,
                                                           QStringLiteral("Disque plein."),
                                                           QStringLiteral("Enregistrement impossible")};
  // The server's error is turned into a message under the server's own title and does not escape
  // to the caller.
  EXPECT_NO_THROW(fichier->EnregistrerBase());
  EXPECT_EQ(essai.Messages(), QStringList{QStringLiteral("Enregistrement impossible|Disque plein.")});
}

// A home folder of the test's own, for the time of a test, with or without its documents folder.
class TDossierPersonnelEssai {
 public:
  // The members are initialised before the body runs, so the old values are read before being
  // replaced. Both variables matter: on Unix, Qt finds the documents folder through a
  // configuration file under XDG_CONFIG_HOME as well as through HOME, and the real user's settings
  // could otherwise point elsewhere.
  explicit TDossierPersonnelEssai(bool AAvecDocuments)
      : FHome(qgetenv("HOME")), FConfig(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("HOME", FDossier.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", FDossier.filePath(QStringLiteral(".config")).toLocal8Bit());
    if (AAvecDocuments) QDir(FDossier.path()).mkdir(QStringLiteral("Documents"));
  }
  ~TDossierPersonnelEssai() {
    qputenv("HOME", FHome);
    // An absent variable and an empty one both read as empty. Either way the variable is removed,
    // since an empty value written back would not be the same as an absent one.
    if (FConfig.isEmpty())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", FConfig);
  }
  QString Chemin() const { return FDossier.path(); }

 private:
  // Declared first, so destroyed last: the environment has already been restored by the destructor
  // when the folder is deleted.
  QTemporaryDir FDossier;
  QByteArray FHome, FConfig;
};

// "Créer une copie de la base" proposes the user's documents, or the home folder of a user who has none (not the
// console's working folder, where the dialog goes for a folder that does not exist).
TEST(FichierBaseCopie, LaCopieSeProposeDansLesDocumentsOuLeDossierPersonnel) {
  for (const bool documents : {true, false}) {
    SCOPED_TRACE(documents);
    // Must exist before the dialog is opened, as the proposed folder is worked out from the
    // environment at that time.
    TDossierPersonnelEssai personnel(documents);
    const QString dossier =
        documents ? QDir(personnel.Chemin()).filePath(QStringLiteral("Documents")) : personnel.Chemin();
    TConsoleFichierBaseEssai essai;
    essai.Etat.Contenu = QByteArray("BASE-ORQ");
    ASSERT_TRUE(essai.Connecter());
    essai.FichierBase()->Actualiser();
    essai.FichierBase()->CreerCopieDeLaBase();  // cancelled: no answer given
    ASSERT_EQ(essai.Environnement->Choix.Dialogues.size(), 1);
    // Only the file name is kept from the server's D:\Bases\college.orq; the folder is one of this
    // machine.
    EXPECT_EQ(essai.Environnement->Choix.Dialogues[0].Chemin, QDir(dossier).filePath(QStringLiteral("college.orq")));
    EXPECT_EQ(essai.Environnement->Choix.Dialogues[0].RepertoireInitial, dossier + QLatin1Char('/'));
  }
}

// Runs through one success and three refusals in turn. After each refusal the disk is checked, or
// the count of dialogs, so a partial or empty file would be seen.
TEST(FichierBaseCopie, LaCopieSEcritEntiereSurLePosteDeLaConsole) {
  TDossierPersonnelEssai personnel(true);
  QTemporaryDir dossier;
  const QString cible = dossier.filePath(QStringLiteral("copie.orq"));
  TConsoleFichierBaseEssai essai;
  essai.Etat.Contenu = QByteArray("BASE-ORQ-0123456789");
  ASSERT_TRUE(essai.Connecter());
  essai.FichierBase()->Actualiser();
  essai.Environnement->Choix.Reponses << cible;
  essai.FichierBase()->CreerCopieDeLaBase();
  ASSERT_EQ(essai.Environnement->Choix.Dialogues.size(), 1);
  // Always this machine's dialog, even for a remote server, proposing the base's name in the user's documents; the
  // user is told where the copy went.
  EXPECT_TRUE(essai.Environnement->Choix.Dialogues[0].Local);
  // Resolved by Qt under the test's own home folder, through the environment set at the top of the
  // test.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  EXPECT_EQ(essai.Environnement->Choix.Dialogues[0].Chemin, QDir(documents).filePath(QStringLiteral("college.orq")));
  EXPECT_EQ(essai.Environnement->Choix.Dialogues[0].RepertoireInitial, documents + QLatin1Char('/'));
  EXPECT_EQ(essai.Messages(), QStringList{QStringLiteral("|La copie de la base a été enregistrée sur ce poste : ") +
                                          QFileInfo(cible).absoluteFilePath()});
  essai.Messages().clear();
  QFile copie(cible);
  ASSERT_TRUE(copie.open(QIODevice::ReadOnly));
  EXPECT_EQ(copie.readAll(), essai.Etat.Contenu);
  copie.close();

  // An empty answer of the server: said, no dialog, no file of 0 bytes.
  const QByteArray contenu = essai.Etat.Contenu;
  // An empty content stands for a server with nothing to send. It must be detected before the
  // dialog, so that the user does not choose a name for nothing.
  essai.Etat.Contenu.clear();
  essai.FichierBase()->CreerCopieDeLaBase();
  EXPECT_EQ(essai.Messages(), QStringList{QStringLiteral(
                                  "|Le serveur n'a envoyé aucune donnée pour la copie de la base : aucun fichier n'a "
                                  "été enregistré. Vérifiez qu'une base est ouverte sur le serveur, puis recommencez.")});
  EXPECT_EQ(essai.Environnement->Choix.Dialogues.size(), 1);
  essai.Messages().clear();
  essai.Etat.Contenu = contenu;

  // Beyond the cap: a French error, the previous copy left whole, no dialog.
  EXPECT_EQ(TReglagesCopieBase::TailleMax(), TReglagesProtocole::TailleMaxMessage());
  // The cap is lowered to 8 bytes and the next content has 31, the figure quoted in the message.
  // The size is checked before the dialog opens, so the count of dialogs stays at 1.
  TReglagesCopieBase::DefinirTailleMax(8);
  essai.Etat.Contenu = QByteArray("UNE AUTRE BASE BIEN PLUS LONGUE");
  essai.FichierBase()->CreerCopieDeLaBase();
  // Reset before the checks, because the cap is shared by the whole process. Zero does not mean a
  // cap of no bytes: the last copy below, still 31 bytes, gets past the size check.
  TReglagesCopieBase::DefinirTailleMax(0);
  EXPECT_EQ(essai.Messages(),
            QStringList{QStringLiteral("|La copie de la base (31 octets) dépasse la taille permise ; elle n'a pas été "
                                       "enregistrée.")});
  EXPECT_EQ(essai.Environnement->Choix.Dialogues.size(), 1);
  ASSERT_TRUE(copie.open(QIODevice::ReadOnly));
  EXPECT_EQ(copie.readAll(), QByteArray("BASE-ORQ-0123456789"));
  // The folder holds the earlier copy and nothing else, so the refused copy left no temporary file
  // behind.
  EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), QStringList{QStringLiteral("copie.orq")});

  // A file that cannot be written: the error, no file.
  const QString impossible = dossier.filePath(QStringLiteral("absent/copie.orq"));
  essai.Messages().clear();
  essai.Environnement->Choix.Reponses << impossible;
  essai.FichierBase()->CreerCopieDeLaBase();
  ASSERT_EQ(essai.Messages().size(), 1);
  EXPECT_TRUE(essai.Messages()[0].startsWith(QStringLiteral("|Impossible d'enregistrer la copie de la base : ")));
  EXPECT_FALSE(QFile::exists(impossible));
}

// Follows an archive from its options to the search that must find it again. The server does the
// work; the console supplies the name and the annex files.
TEST(FichierBaseArchive, LArchiveLocaleAjouteLesFichiersObligatoires) {
  TConsoleFichierBaseEssai essai;
  ASSERT_TRUE(essai.Connecter());
  auto* fichier = essai.FichierBase();
  fichier->Actualiser();
  fichier->FabriquerArchiveLocale(true);  // cancelled
  EXPECT_TRUE(essai.Etat.Operations.isEmpty());
  essai.Environnement->NomArchive = QStringLiteral("D:\\Archives\\college (orq).zip");
  // The user picks the photos only. The four other members expected below are added by the
  // console, whatever was ticked.
  essai.Environnement->AnnexesChoisies = {FAA_Photos};
  const int lecturesAvant = essai.Etat.LecturesFichierBase;
  fichier->FabriquerArchiveLocale(true);
  // Two identical requests: the cancelled call asked for a name as well, but only the second led
  // to an operation.
  EXPECT_EQ(essai.Environnement->ArchivesDemandees,
            QStringList(2, QStringLiteral("1 D:\\Bases\\college.orq")));
  EXPECT_EQ(essai.Etat.Operations, QStringList{QStringLiteral("archiver D:\\Archives\\college (orq).zip")});
  ASSERT_EQ(essai.Etat.AnnexesArchives.size(), 1);
  EXPECT_EQ(essai.Etat.AnnexesArchives[0],
            (TypeFichiersAnnexesArchives{FAA_Photos, FAA_JournalEvt, FAA_FichierProfils, FAA_SignatureEmail,
                                         FAA_FormatImpExp}));
  // No refresh; the user is told where the archive is.
  EXPECT_EQ(essai.Etat.LecturesFichierBase, lecturesAvant);
  EXPECT_EQ(essai.Messages().size(), 1);
  // The test server keeps it on its disk for the session: the search behind the choosers finds it, as the archive
  // of the base it was made from.
  const auto recherche = ServiceServeur<IServiceRechercheSauvegardeArchivage>(&essai.Serveur());
  ASSERT_TRUE(recherche);
  QList<QString> noms;
  QList<int32_t> index;
  QList<double> dates;
  recherche->GetListeBases({QStringLiteral("D:\\Archives\\*.zip")}, {false}, noms, index, dates);
  // A search by pattern must return the full path, including the space and the parentheses of the
  // name. value(0) below gives an empty string if the list is empty, where an index would be
  // invalid.
  EXPECT_EQ(noms, QList<QString>{QStringLiteral("D:\\Archives\\college (orq).zip")});
  QString carte;
  EXPECT_TRUE(recherche->GetInfosBase(noms.value(0), QStringLiteral("college"), carte));
  EXPECT_FALSE(carte.isEmpty());
}

// The archive made, or not: either way the user reads what happened, over TCP and the local pipe, on this machine
// or on the server's.
TEST_P(FichierBase, LArchiveFabriqueeOuNonLeDit) {
  // With the two transports, this loop makes four cases. Each one builds its own console, so
  // messages and recorded choices start empty.
  for (const bool local : {false, true}) {
    SCOPED_TRACE(local ? "serveur local" : "serveur distant");
    TConsoleFichierBaseEssai essai(GetParam(), local);
    ASSERT_TRUE(essai.Connecter());
    auto* fichier = essai.FichierBase();
    fichier->Actualiser();
    essai.Environnement->NomArchive = QStringLiteral("D:\\Archives\\college (orq).zip");
    fichier->FabriquerArchiveLocale(true);
    // Its name is chosen where the server writes it: this machine's chooser for a local server, else its own disk's.
    EXPECT_EQ(essai.Environnement->ChoixArchives, QList<bool>{local});
    EXPECT_EQ(essai.Messages(),
              QStringList{(local ? QStringLiteral("|L'archive de la base a été fabriquée : ")
                                 : QStringLiteral("|L'archive de la base a été fabriquée sur la machine du serveur : ")) +
                          QStringLiteral("D:\\Archives\\college (orq).zip")});
    essai.Messages().clear();
    using serveur_essai::TErreurFichierEssai;
    essai.Etat.Erreurs = {{TErreurFichierEssai::Autre, QStringLiteral("Disque plein."), QString()}};
    fichier->FabriquerArchiveLocale(true);
    ASSERT_EQ(essai.Messages().size(), 1);
    // Only the end is compared: the server's text must be given to the user, while the words
    // before it are left free.
    EXPECT_TRUE(essai.Messages()[0].endsWith(QStringLiteral("Disque plein."))) << essai.Messages()[0].toStdString();
  }
}

// The console is connected, but the service behind the form cannot be obtained. A refresh copes
// with this and shows no base; the commands let the exception through, so the caller must handle
// it.
TEST(FichierBaseServiceManquant, LAbsenceDuServiceRemonteSaufPourLArchiveLocale) {
  TConsoleFichierBaseEssai essai(true, false, true, true, true, false);
  ASSERT_TRUE(essai.Connecter());
  auto* fichier = essai.FichierBase();
  fichier->Actualiser();
  EXPECT_FALSE(fichier->InfosBaseChargee().BaseChargee);
  EXPECT_THROW(fichier->ChargerBase(QStringLiteral("D:\\b.orq"), QString(), false), EProxyNonRecense_GraveNePasIgnorer);
  EXPECT_THROW(fichier->FermerBase(), EProxyNonRecense_GraveNePasIgnorer);
  EXPECT_THROW(fichier->DechiffrerSeulement(), EProxyNonRecense_GraveNePasIgnorer);
  EXPECT_THROW(fichier->DecompacterEtOuvrirArchive(QStringLiteral("a.zip"), QStringLiteral("a.orq"), false),
               EProxyNonRecense_GraveNePasIgnorer);
  EXPECT_THROW(fichier->SetMaxBasesVisibles(3), EProxyNonRecense_GraveNePasIgnorer);
  // None of the commands above may show a message of its own, or the user would read the same
  // failure twice once the exception is handled higher up.
  EXPECT_TRUE(essai.Messages().isEmpty());
  essai.Environnement->NomArchive = QStringLiteral("D:\\a.zip");
  // The exception to the rule: making an archive catches the failure itself and tells the user in
  // one message.
  EXPECT_NO_THROW(fichier->FabriquerArchiveLocale(true));
  EXPECT_EQ(essai.Messages().size(), 1);
}

}  // namespace

namespace {

// The console's own chooser of the server's disk, over the test server's file system and its callbacks.
TEST(FichierBaseSystemeFichiers, LeChoixADistanceTesteEtLitLesFichiersDuServeur) {
  TConsoleFichierBaseEssai essai;
  essai.Etat.Fichiers.insert(QStringLiteral("X:\\Archives\\base.archs"));
  // The test server has one content for all its files: a read of a known file returns it, and a
  // write replaces it. Etat.Fichiers alone decides which names exist.
  essai.Etat.Contenu = QByteArray("ARCHIVE");
  ASSERT_TRUE(essai.Connecter());
  TGUIChoixFichierADistance choix(ServiceServeur<IServiceSystemeFichiersADistance>(&essai.Serveur()),
                                  essai.Console->Attente, QString());
  EXPECT_TRUE(choix.TesterAcces(QStringLiteral("X:\\Archives\\base.archs"), false));
  EXPECT_FALSE(choix.TesterAcces(QStringLiteral("X:\\Archives\\autre.archs"), false));
  QByteArray contenu;
  EXPECT_TRUE(choix.RecupererContenu(QStringLiteral("X:\\Archives\\base.archs"), contenu));
  EXPECT_EQ(contenu, "ARCHIVE");
  // The server's failure reaches the chooser's caller with its text.
  try {
    // Written as a try block so that the text of the exception can be checked as well as its type.
    // Reaching the line after the call means that nothing was thrown, and is reported as a
    // failure.
    choix.RecupererContenu(QStringLiteral("X:\\Archives\\autre.archs"), contenu);
    ADD_FAILURE() << "un fichier absent est lu";
  } catch (const Exception& erreur) {
    EXPECT_EQ(erreur.Message(), "Fichier introuvable : X:\\Archives\\autre.archs");
  }
  // A write to a name the server does not know adds it to the list of files, so the name can be
  // found afterwards.
  EXPECT_TRUE(choix.EnregistrerContenu(QStringLiteral("X:\\Archives\\nouveau.txt"), QByteArray("abc")));
  EXPECT_TRUE(essai.Etat.Fichiers.contains(QStringLiteral("X:\\Archives\\nouveau.txt")));
  EXPECT_EQ(essai.Etat.Contenu, "abc");
}

}  // namespace

namespace {

// The wire: the numbers of the operations, and the annex files after the empty name, member n being bit n.
TEST(FichierBaseContrats, NumerosDesOperationsEtBitsDesFichiersAnnexes) {
  TGUID service;
  int32_t numero = 0;
  QByteArray requete;
  // The proxy is given a function in place of a connection. Each call then leaves its service, its
  // number and its encoded arguments in the local variables, with no server involved.
  const auto bravik = CreerProxy<IServiceASFichierBaseBravik>([&](const TGUID& AService, int32_t ANumero,
                                                                  const QByteArray& ARequete) {
    service = AService;
    numero = ANumero;
    requete = ARequete;
    return TReponseAppel{};
  });
  bravik->FabriquerArchiveBaseLocale(QString(), {FAA_Photos, FAA_JournalEvt, FAA_ImagePageEtablissement});
  EXPECT_EQ(service, IServiceASFichierBaseBravik::IID);
  EXPECT_EQ(numero, 11);
  // The first 4 bytes belong to the empty name, and the 3 after them are the set. Hex 21 is bits 0
  // and 5 of the first byte, and 01 in the third byte is bit 16 of the whole: three bits for three
  // members. Reordering the enumeration would change these bytes.
  EXPECT_EQ(requete.mid(4, 3), QByteArray::fromHex("210001")) << requete.toHex().toStdString();

  const auto fichier = CreerProxy<IServiceASFichierBase>([&](const TGUID&, int32_t ANumero, const QByteArray&) {
    numero = ANumero;
    return TReponseAppel{};
  });
  fichier->DechiffrerArchiveBase(QString(), QString());
  EXPECT_EQ(numero, 10);
  // Adding or removing an operation in either interface changes its count and fails here, a
  // reminder that both ends of the connection must agree on the numbering.
  EXPECT_EQ(IServiceInfosFichiersServeur::NombreMethodesInvocables, 3 + 12);
  EXPECT_EQ(IServiceASArchivageEtSauvegarde::NombreMethodesInvocables, 3 + 13);
}

}  // namespace
