// What a family server tells a support request of its base, the opening of a base the search form found, and the
// generation of the hosting files, against the Orq test server over TCP and a local pipe.

#include "AdministrationWindowsEssai.h"
#include "Dialogues/FermetureFenetres.h"
#include "FichierBaseEssai.h"
#include "ServeurEssai/ServiceGestionHebergementEssai.h"
#include "ServeursAdministres/Bases/GestionASInfosBasePourAssistance.h"
#include "ServeursAdministres/Bases/ImplOuvertureFichierTrouveAdminServeurBvk.h"
#include "ServeursAdministres/Hebergement/ImplTraitementGenerationFichiersHebergementAS.h"
#include "BoitesMessagesEssai.h"
#include "Communication/FichiersADistance/ExceptionGestionFichierADistance.h"
#include "support/MessageLeve.h"

#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QWidget>
#include <functional>
#include <new>
#include <stdexcept>

namespace {

using fichier_base_essai::TConsoleFichierBaseEssai;

// True runs the test over TCP, false over the local pipe; most constructors below also receive the
// opposite value as their second argument.
class BaseAssistanceEtHebergement : public ::testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(Transports, BaseAssistanceEtHebergement, ::testing::Values(true, false),
                         [](const auto& AInfo) { return AInfo.param ? "Tcp" : "Tube"; });

// Gives the objects under test the plain pointer they expect. The console keeps the ownership, so
// the pointer is good only while the console still has its server.
TGestionServeurAdministreSignale* ServeurSignaleAssistance(TConsoleFichierBaseEssai& AEssai) { return &AEssai.Serveur(); }

// One object is created before the first refresh and questioned before and after a base is loaded,
// which shows that it keeps no snapshot.
TEST_P(BaseAssistanceEtHebergement, LInfoDAssistanceLitLaBaseChargeeAChaqueAppel) {
  TConsoleFichierBaseEssai essai(GetParam(), !GetParam());
  essai.Etat.Base.BaseChargee = false;
  essai.Etat.Base.NomFichier.clear();
  ASSERT_TRUE(essai.Connecter());
  const IPtr<IInfoBasePourEnvoiAssistance> infos(CreerInterface<TInfosBasePourAssistanceAS>(ServeurSignaleAssistance(essai)));
  essai.FichierBase()->Actualiser();
  EXPECT_FALSE(infos->BaseChargee());
  EXPECT_EQ(infos->NomFichier(), "");

  essai.Etat.Base = {true, QStringLiteral("D:\\Bases\\lycee.orq"), false, TypeVersion{2025, 1}, 0, 0};
  // Changing the server's state is not enough; the console sees the new base only after this
  // refresh.
  essai.FichierBase()->Actualiser();
  EXPECT_TRUE(infos->BaseChargee());
  EXPECT_EQ(infos->NomFichier(), "D:\\Bases\\lycee.orq");
  EXPECT_EQ(infos->Version().Numeros, (QList<uint32_t>{2025, 1}));
  EXPECT_EQ(infos->GetNomEtablissement(), "Collège d'essai");
  EXPECT_EQ(infos->GetRneEtablissement(), "0000000A");
  EXPECT_EQ(infos->GetInfoInstallation1(), "");
  EXPECT_FALSE(infos->GetIndicateurInstallation());
  // Starts as a live reference on purpose, so that the null check below proves the call cleared
  // it.
  IPtr<IInterface> reference(CreerInterface<TInfosBasePourAssistanceAS>(nullptr)->CommeIInterface());
  EXPECT_FALSE(infos->GetReferenceComplementaire(1, 2, reference));
  EXPECT_FALSE(reference);
}

TEST_P(BaseAssistanceEtHebergement, LArchiveDAssistanceDemandeLesProfilsEtLeJournalSiDemande) {
  TConsoleFichierBaseEssai essai(GetParam(), !GetParam());
  essai.Etat.Contenu = QByteArray("ARCHIVE");
  ASSERT_TRUE(essai.Connecter());
  const IPtr<IInfoBasePourEnvoiAssistance> infos(CreerInterface<TInfosBasePourAssistanceAS>(ServeurSignaleAssistance(essai)));
  // Old content that the first successful call must replace, not extend.
  QByteArray archive = "ancienne";
  EXPECT_TRUE(infos->FabriquerArchive(7, 0, 0, false, archive));
  EXPECT_EQ(archive, "ARCHIVE");
  EXPECT_TRUE(infos->FabriquerArchive(3, 0, 0, true, archive));
  ASSERT_EQ(essai.Etat.ArchivesBase.size(), 2);
  EXPECT_EQ(essai.Etat.ArchivesBase[0].first, TypeFichiersAnnexesArchives{FAA_FichierProfils});
  // The set's first byte as it travels.
  EXPECT_EQ(essai.Etat.ArchivesBase[0].first.Octets()[0], 64);
  // The first argument of FabriquerArchive reaches the server unchanged: 7 here, 3 for the second
  // call.
  EXPECT_EQ(essai.Etat.ArchivesBase[0].second, 7);
  // 96 is 64 + 32: the profiles bit stays, and asking for the journal adds one more bit to the
  // same byte.
  EXPECT_EQ(essai.Etat.ArchivesBase[1].first.Octets()[0], 96);
  EXPECT_EQ(essai.Etat.ArchivesBase[1].second, 3);

  // A remote error is shown under its title and answers false, without bytes.
  essai.Etat.Erreurs << serveur_essai::TErreurFichierEssai{serveur_essai::TErreurFichierEssai::Fichier,
                                                           QStringLiteral("Base verrouillée."), QStringLiteral("Archive")};
  EXPECT_FALSE(infos->FabriquerArchive(7, 0, 0, false, archive));
  // The array still held the bytes of the previous success, so a failure must empty it rather than
  // leave a stale archive.
  EXPECT_TRUE(archive.isEmpty());
  EXPECT_EQ(essai.Messages(), QStringList{"Archive|Base verrouillée."});
}

// The missing service is not handled like a remote file error: it passes through FabriquerArchive
// instead of becoming a message and a false answer.
TEST(BaseAssistance, LArchiveDUnServeurSansServiceDeBaseLeveVersLAppelant) {
  TConsoleFichierBaseEssai essai(true, false, true, true, true, false);
  ASSERT_TRUE(essai.Console->Connecter());
  const IPtr<IInfoBasePourEnvoiAssistance> infos(CreerInterface<TInfosBasePourAssistanceAS>(ServeurSignaleAssistance(essai)));
  QByteArray archive;
  EXPECT_THROW(infos->FabriquerArchive(7, 0, 0, false, archive), EProxyNonRecense_GraveNePasIgnorer);
  EXPECT_THROW(infos->GetNomEtablissement(), EProxyNonRecense_GraveNePasIgnorer);
}

TEST(BaseAssistance, LesFiltresDeBaseSuiventLeProduitDuServeur) {
  TConsoleFichierBaseEssai essai(true);
  const IPtr<IInfoBasePourEnvoiAssistance> infos(CreerInterface<TInfosBasePourAssistanceAS>(ServeurSignaleAssistance(essai)));
  // The filters are compared character by character, including the two spaces before the first
  // pattern. Both Merlune products share one text, and ZKV_HQ has no filter at all although its
  // extension is still .orq.
  const struct {
    TypeProduitTalmeo Produit;
    const char* Filtres;
  } cas[] = {
      {ZKV_ORQ, "Bases Orq  (*.orq)|*.orq|Bases Orq (*.bak)|*.bak|Bases Orq (*.sauv)|*.sauv"},
      {ZKV_MERLUNE, "Bases Merlune  (*.orq)|*.orq|Bases Merlune (*.bak)|*.bak|Bases Merlune (*.sauv)|*.sauv"},
      {ZKV_MERLUNEPRIM, "Bases Merlune  (*.orq)|*.orq|Bases Merlune (*.bak)|*.bak|Bases Merlune (*.sauv)|*.sauv"},
      {ZKV_HQ, ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.Produit));
    // Replaces the server's product under an object that already exists, so the filters must be
    // worked out at each call. No connection is needed.
    essai.Serveur().AffecterInformationApplication(CreerInterface<TInformationApplication>(
        QStringLiteral("X"), c.Produit, GAT_ServeurDonnees, VersionExecutable(), TypePlateforme::win64,
        TypePaysDistribution::FRANCE, sedAucune));
    // The text and the filters start with a dummy value, to show that they are overwritten even
    // when the result is empty.
    QString extension, texte = "x", filtres = "x";
    infos->GetDescriptionFichiersBase(extension, texte, filtres);
    EXPECT_EQ(extension, ".orq");
    EXPECT_EQ(texte, "");
    EXPECT_EQ(filtres, QString::fromUtf8(c.Filtres));
  }
}

// A base file is loaded and an archive goes to the restoration, in both cases only once the
// deferred treatment runs at idle time.
TEST_P(BaseAssistanceEtHebergement, UnFichierTrouveEstRestaureOuOuvertDepuisLaFileDiffere) {
  TConsoleFichierBaseEssai essai(GetParam(), !GetParam());
  essai.Etat.Fichiers << QStringLiteral("X\\base.sauv.zip") << QStringLiteral("X\\base.archs");
  ASSERT_TRUE(essai.Connecter());
  // A named local, so that it lasts until the end of the test and covers the idle passes as well
  // as the action itself.
  const TExtensionEssai<IGestionTraitementDiffere> gestion(essai.Console->Gestion.get());
  const IPtr<IActionFichierTrouve> action(CreerInterface<TGestionOuvertureFichierTrouveAdminServeur>(ServeurSignaleAssistance(essai)));

  // Counted after the connection, so loadings made before this point do not disturb the
  // comparisons.
  const int chargements = essai.Etat.Chargements.size();
  // The folder name contains a dot, so a search for the extension that looked at the whole path
  // could go wrong here.
  EXPECT_TRUE(action->ExecuterAction(QStringLiteral("D:\\Bases.v2\\base.orq")));
  // Nothing happens inside the form's event.
  EXPECT_EQ(essai.Etat.Chargements.size(), chargements);
  // Nor from the main loop's pass: it waits for the console to be idle.
  login_essai::ViderTraitementsEssai(*essai.Console);
  EXPECT_EQ(essai.Etat.Chargements.size(), chargements);
  essai.PasserTraitementsInactifs();
  ASSERT_EQ(essai.Etat.Chargements.size(), chargements + 1);
  EXPECT_EQ(essai.Etat.Chargements.last().Fichier, "D:\\Bases.v2\\base.orq");

  // Covers a double extension, where the part before .zip matters, and a simple one.
  for (const QString& archive : {QStringLiteral("X\\base.sauv.zip"), QStringLiteral("X\\base.archs")}) {
    SCOPED_TRACE(archive.toStdString());
    // Emptied at each round, so the dialog and the question to the server belong to the archive
    // being tested.
    essai.Etat.Operations.clear();
    essai.Environnement->Choix.Dialogues.clear();
    EXPECT_TRUE(action->ExecuterAction(archive));
    essai.PasserTraitementsInactifs();
    // Restored: the user is asked a name (the dialog cancelled here), the archive is never loaded as a base.
    EXPECT_EQ(essai.Environnement->Choix.Dialogues.size(), 1);
    // Still the single loading of the base file above: neither archive adds one.
    EXPECT_EQ(essai.Etat.Chargements.size(), chargements + 1);
    // On a remote server the server is asked whether the archive is there.
    if (GetParam()) {
      EXPECT_TRUE(essai.Etat.Operations.contains(QStringLiteral("existe ") + archive));
    }
  }
}

// The file picked, the secondary windows are asked to close at once, the main window kept; the base opens only
// once none is left.
TEST(OuvertureFichierTrouve, LesFenetresSecondairesSeFermentDesLeChoix) {
  TConsoleFichierBaseEssai essai(true);
  ASSERT_TRUE(essai.Connecter());
  const TExtensionEssai<IGestionTraitementDiffere> gestion(essai.Console->Gestion.get());
  InstallerReponsesFenetresSecondaires();
  // Removes the installed answers however the test ends, including an exception, so that they do
  // not leak into later tests.
  const auto retrait = qScopeGuard([] { RetirerReponsesFenetresSecondaires(); });
  QWidget principale;
  principale.show();
  QWidget secondaire;
  secondaire.show();
  // The second argument is the window to spare; the other visible one is expected to close.
  const IPtr<IActionFichierTrouve> action(
      CreerInterface<TGestionOuvertureFichierTrouveAdminServeur>(ServeurSignaleAssistance(essai), &principale));
  const int chargements = essai.Etat.Chargements.size();
  EXPECT_TRUE(action->ExecuterAction(QStringLiteral("D:\\Bases\\base.orq")));
  // Checked before any idle pass: the windows close during the call itself, while the loading has
  // to wait.
  EXPECT_FALSE(secondaire.isVisible());
  EXPECT_TRUE(principale.isVisible());
  EXPECT_EQ(essai.Etat.Chargements.size(), chargements);
  essai.PasserTraitementsInactifs();
  EXPECT_EQ(essai.Etat.Chargements.size(), chargements + 1);
}

TEST(OuvertureFichierTrouve, UnServeurDisparuAvantLaFileEstOublie) {
  TConsoleFichierBaseEssai essai(true);
  ASSERT_TRUE(essai.Connecter());
  // Built directly rather than queued, so the test can ask for its decision at chosen moments.
  const auto traitement = CreerInterface<TTraitementOuvertureBase>(ServeurSignaleAssistance(essai), QStringLiteral("D:\\b.orq"));
  EXPECT_EQ(traitement->PeutEtreExecute(false), tdExecuterMaintenant);
  // With true the treatment gives up even though the server is still there; with false it would
  // run at once.
  EXPECT_EQ(traitement->PeutEtreExecute(true), tdAbandonner);
  const int chargements = essai.Etat.Chargements.size();
  // Destroys the server while the treatment still refers to it. The treatment must notice this and
  // not touch the old pointer, both when asked whether it can run and when run anyway.
  essai.Console->Serveur.reset();
  EXPECT_EQ(traitement->PeutEtreExecute(false), tdAbandonner);
  EXPECT_FALSE(traitement->Executer());
  // The recorded state belongs to the test, so it can still be read after the console's server is
  // gone.
  EXPECT_EQ(essai.Etat.Chargements.size(), chargements);
}

TEST_P(BaseAssistanceEtHebergement, LaGenerationDHebergementPasseParLeServiceDuServeur) {
  // The three states are declared before the console because its server works on their addresses;
  // they must outlive it.
  serveur_essai::TEtatGestionHebergementEssai hebergement;
  // Makes a generation without overwriting answer that files already exist.
  hebergement.FichiersExistants = true;
  hebergement.Details[0] = {QStringLiteral("photos.HPhotos"), 12};
  // Only the first and the last of the five entries are filled, which checks that positions are
  // preserved.
  hebergement.Details[4] = {QStringLiteral("eleves.HDocJoints"), 3};
  serveur_essai::TEtatFichierBaseEssai fichiers;
  fichiers.Base.BaseChargee = true;
  fichiers.Base.NomFichier = QStringLiteral("D:\\Bases\\college.orq");
  serveur_essai::TEtatLoginServeurEssai login;
  login.Utilisateurs << serveur_essai::TUtilisateurServeurEssai{};
  login.Utilisateurs[0].Login = QStringLiteral("admin");
  login.Utilisateurs[0].MotDePasse = QStringLiteral("Secret 1");
  login.Utilisateurs[0].Ident = 42;
  // Built by hand because the server has to offer two services together, the base file and the
  // hosting; the lambda adds both to it.
  login_essai::TConsoleLoginEssai console(
      &login, GetParam(), !GetParam(), 0, false,
      [&](serveur_essai::TServeurOrqEssai& AServeur) {
        serveur_essai::ServirFichierBaseEssai(AServeur, &fichiers);
        serveur_essai::ServirGestionHebergementEssai(AServeur, &hebergement);
      },
      true);
  ASSERT_TRUE(login_essai::ConnecterEtDeverrouillerEssai(console, QStringLiteral("admin"), QStringLiteral("Secret 1")));
  auto* fichierBase = console.Serveur->Assistant<TGestionASFichierBase>();
  ASSERT_NE(fichierBase, nullptr);
  // Must come before the treatment is created, since that is when it takes the name of the loaded
  // base.
  fichierBase->Actualiser();
  const IPtr<ITraitementGenerationFichiersHebergement> traitement(
      CreerInterface<TTraitementGenerationFichiersHebergementAS>(console.Serveur.get()));
  // The name of the base loaded when the dialog opened, even once another is loaded.
  fichiers.Base.NomFichier = QStringLiteral("D:\\Bases\\autre.orq");
  fichierBase->Actualiser();
  // Confirms that the console already knows the other base, so the next check really shows a name
  // kept by the treatment.
  EXPECT_EQ(fichierBase->InfosBaseChargee().NomFichier, "D:\\Bases\\autre.orq");
  EXPECT_EQ(traitement->GetCheminBase(), "D:\\Bases\\college.orq");

  TArrayDetailFichierGenereH details;
  // Leftover names from an earlier run, which must not travel to the server.
  for (auto& detail : details) detail = {QStringLiteral("ancien"), 1};
  // The same request is made twice: without overwriting it reports the existing files, with
  // overwriting it succeeds. Existing files are a status to handle, not an exception.
  EXPECT_EQ(traitement->Generer("D:\\H", "H123", false, nullptr, details),
            TypeStatutRetourGeneration::SRG_FichiersExistants);
  EXPECT_EQ(traitement->Generer("D:\\H", "H123", true, nullptr, details), TypeStatutRetourGeneration::SRG_OK);
  ASSERT_EQ(hebergement.Appels.size(), 2);
  EXPECT_EQ(hebergement.Appels[0].Chemin, "D:\\H");
  EXPECT_EQ(hebergement.Appels[0].Numero, "H123");
  EXPECT_FALSE(hebergement.Appels[0].Ecrase);
  EXPECT_TRUE(hebergement.Appels[1].Ecrase);
  // The names are cleared before each call.
  EXPECT_EQ(hebergement.Appels[0].NomsRecus, QStringList(5, QString()));
  EXPECT_EQ(details[0].NomFichier, "photos.HPhotos");
  EXPECT_EQ(details[0].NombreElements, 12);
  EXPECT_EQ(details[4].NomFichier, "eleves.HDocJoints");

  hebergement.Refus = QStringLiteral("Dossier en lecture seule.");
  // A refusal leaves Generer as an exception carrying the server's own sentence, and is not turned
  // into a status.
  EXPECT_EQ(MessageLeve<Exception>([&] { traitement->Generer("D:\\H", "H123", true, nullptr, details); }),
            "Dossier en lecture seule.");
}

// The treatment can be created without the service; the exception comes only from Generer, so the
// dialog has to be ready for it there.
TEST(GenerationHebergement, UnServeurSansServiceDHebergementLeveVersLeDialogue) {
  TConsoleFichierBaseEssai essai(true);
  ASSERT_TRUE(essai.Connecter());
  const IPtr<ITraitementGenerationFichiersHebergement> traitement(
      CreerInterface<TTraitementGenerationFichiersHebergementAS>(ServeurSignaleAssistance(essai)));
  TArrayDetailFichierGenereH details;
  EXPECT_THROW(traitement->Generer("D:\\H", "H1", false, nullptr, details), EProxyNonRecense_GraveNePasIgnorer);
}

}  // namespace

// Whatever the making of a support archive raises is shown in an error box: a remote file error under its title, the
// console's own errors by their message, an error of the language library or anything else by a French sentence
// that names no class.
TEST(BaseAssistance, ToutEchecDeLArchiveEstMontreEnFrancais) {
  // The function under test takes no argument, so it learns the error from the exception being
  // handled. It must be called from inside a catch block, as here.
  struct TCas {
    std::function<void()> Lever;
    QString Message;
  };
  // Memory exhaustion has a sentence of its own. A runtime_error and a thrown integer share the
  // general one, and the text carried by the runtime_error must not show.
  const QList<TCas> cas{
      {[] { throw EExceptionGestionFichierADistance(QStringLiteral("Base verrouillée."), QStringLiteral("Archive")); },
       QStringLiteral("Base verrouillée.")},
      {[] { throw Exception(QStringLiteral("Le serveur refuse.")); }, QStringLiteral("Le serveur refuse.")},
      {[] { throw std::bad_alloc(); }, GestionASInfosBasePourAssistance_RS_MemoireInsuffisanteArchive.Texte()},
      {[] { throw std::runtime_error("std::runtime_error"); },
       GestionASInfosBasePourAssistance_RS_ErreurInattendueArchive.Texte()},
      {[] { throw 42; }, GestionASInfosBasePourAssistance_RS_ErreurInattendueArchive.Texte()},
  };
  for (const TCas& c : cas) {
    // A new recorder at each round, so the comparisons see only the box of the current case.
    TServiceBoitesMessagesEssai boites;
    try {
      c.Lever();
    } catch (...) {
      AfficherErreurFabricationArchive();
    }
    // This recorder keeps the text without its title, so the title "Archive" of the first case is
    // not checked here. The comparison of whole lists also proves that one box was shown, not two.
    EXPECT_EQ(boites.Boites->Messages, QStringList{c.Message});
    EXPECT_EQ(boites.Boites->Genres, QList<TypeGenreMessageSimple>{TypeGenreMessageSimple::gmsAlerte});
  }
}
