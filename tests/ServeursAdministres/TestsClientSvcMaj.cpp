// The update-service client's dialogues over a scripted low-level client: the target version, the questions the
// user sees and what is installed, the closing step, the errors shown, the journal, and the start of a compatible
// version.
#include "BoitesMessagesEssai.h"
#include "Application/ImplInformationApplication.h"
#include "Plateforme/Exceptions.h"
#include "ServeursAdministres/MisesAJour/ErreursSvcMaj.h"
#include "ServeursAdministres/MisesAJour/ImplClientSvcMaj.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Runs the update client's dialogues against a low-level client that only replays its fields, so
// no service, download or installation is involved. A test sets those fields, calls the client,
// then compares the calls recorded in Appels with the questions, messages and HTML windows kept by
// the other doubles. The fixture shares one low-level double between the test and the client, so a
// field changed halfway through a test takes effect on the next call. Tests that play several
// scenarios clear the recorded lists between them, since entries otherwise accumulate.
class TClientBasNiveauSvcMajScripte : public TObjetInterfacable, public IClientBasNiveauSvcMaj {
  ORQ_INTERFACES(TClientBasNiveauSvcMajScripte, TObjetInterfacable, IClientBasNiveauSvcMaj)

 public:
  TClientBasNiveauSvcMajScripte() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  IPtr<IInformationApplication> GetInformationApplication() override {
    return CreerInterface<TInformationApplication>(u"ORQ"_s, TypeProduitTalmeo{}, GAT_AdminServeurDonnees, Courante,
                                                   TypePlateforme{}, TypePaysDistribution::FRANCE, sedAucune);
  }
  TypeParamClientSvcMaj GetParam() override { return Param; }
  void SetParam(const TypeParamClientSvcMaj& AParam) override { Param = AParam; }
  bool GetPretAServir() override { return true; }
  bool GetModeMaj() override { return ModeMaj; }
  TypeVersion GetMeilleureVersion() override { return Meilleure; }
  void SetMeilleureVersion(const TypeVersion& AVersion) override { Meilleure = AVersion; }
  bool GetNotifierMajProgrammee() override { return Notifier; }
  void SetNotifierMajProgrammee(bool AValeur) override {
    Notifier = AValeur;
    // The two values leave different entries, so a test can tell notices switched on from notices
    // switched off; "Notifier" as the last entry is how the tests recognise the closing step.
    Appels << (AValeur ? u"Notifier"_s : u"NePasNotifier"_s);
  }
  bool GetArretPourMajDemande() override { return ArretDemande; }
  void ChercherDerniereVersion(TypeVersion& AVersion, bool AForcer) override {
    // The flag is formatted as a number: a forced search is recorded as "Chercher 1".
    Appels << u"Chercher %1"_s.arg(AForcer);
    AVersion = Derniere;
  }
  bool VersionDisponible(const TypeVersion&) override { return Disponible; }
  void TelechargerVersion(const TypeVersion& AVersion) override {
    Appels << u"Telecharger "_s + AVersion.EnChaine();
    // The call is recorded before the throw, so a failed download still appears in Appels. The
    // exchange empties the field as it throws: the error occurs once, and a later download in the
    // same test succeeds unless the field is set again.
    if (ErreurTelechargement) throw EResultat(std::exchange(ErreurTelechargement, nullptr));
  }
  int32_t NombreAutresClientsDeMemeExecutable() override { return AutresClients; }
  void InstallerVersion(const TypeVersion& AVersion) override { Appels << u"Installer "_s + AVersion.EnChaine(); }
  bool ServiceTelechargementAccessible() override { return true; }
  bool DroitDEcrireDans(const QString&) override { return true; }
  QString GetJournal(const QStringList& ACategories, int32_t) override {
    Appels << u"Journal "_s + ACategories.join(u',');
    return Journal;
  }
  bool InstallerVersionAEchoue(const TypeVersion&, int32_t) override { return false; }
  QString LaVersionEstInstallee(const TypeVersion&) override { return Installee; }
  QString InstallerVersionMajeure(const TypeVersion&) override { return {}; }
  bool ArretPossiblePourMaj(QString& ARaison) override {
    // One field drives both results: an empty reason allows the stop, and any text refuses it and
    // is handed back as the explanation.
    ARaison = RaisonRefus;
    return RaisonRefus.isEmpty();
  }
  void Demarrer() override {}
  void Arreter() override {}
  void AttendreConnexionServiceMaj() override {}
  bool MajProgrammee(TypeProduitTalmeo&, TypeGenreApplicationTalmeo&, TypeVersion&, int32_t&,
                     TypeNatureDelaiAvantMaj&) override {
    // No update is scheduled, and the output parameters keep whatever the caller put in them.
    return false;
  }
  void AjouterAbonne(const IPtr<IAbonneClientSvcMaj>&) override {}
  void EnleverAbonne(const IPtr<IAbonneClientSvcMaj>&) override {}

  TypeVersion Courante{2024, 1, 2};
  // Later than Courante (2024.1.2 against 2024.1.5), so by default there is an update to offer;
  // tests of the up-to-date case lower it to 2024.1.2.
  TypeVersion Derniere{2024, 1, 5};
  TypeVersion Meilleure;
  TypeParamClientSvcMaj Param{osmMajAutomatique, 0, true};
  bool ModeMaj = false;
  bool Notifier = false;
  bool ArretDemande = false;
  bool Disponible = false;
  int32_t AutresClients = 0;
  QString RaisonRefus;
  QString Journal = u"<ROOT><EVENTS/></ROOT>"_s;
  QString Installee;
  IPtr<IResultat> ErreurTelechargement;
  // Kept in call order, which the tests rely on when they look at the last entry.
  QStringList Appels;
};

// Answers the questions from a list, in turn.
class TReponsesSuccessives : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TReponsesSuccessives, TObjetInterfacable, IGestionMessageSimple)

 public:
  explicit TReponsesSuccessives(QList<bool> AReponses)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FReponses(std::move(AReponses)) {}
  int32_t MessageSimple(bool, const QString& AMessage, const QString&, TypeGenreMessageSimple, TypeBoutonsMessageSimple,
                        QWidget*, bool, bool, uint8_t, TypeOptionsMessageSimple) override {
    Questions << AMessage;
    // The emptiness test comes first, so takeFirst never runs on an empty list. With {true, false}
    // the answers are mrYes, then mrNo, then mrNo for every further question.
    return !FReponses.isEmpty() && FReponses.takeFirst() ? mrYes : mrNo;
  }
  int32_t MessageSimpleAvecDelai(const QString&, const QString&, int32_t, TypeGenreMessageSimple,
                                 TypeBoutonsMessageSimple, bool, uint8_t, TypeOptionsMessageSimple) override {
    // Timed messages are accepted without being recorded, so they do not count in Questions.
    return mrOk;
  }
  bool GetIndicateur() override { return false; }
  QStringList Questions;

 private:
  QList<bool> FReponses;
};

// Keeps the contents of the HTML error window instead of opening it, one list per window in the
// order title, explanation, message, content. The rest of the graphical client runs unchanged.
class TClientSvcMajGraphiqueEssai : public TClientSvcMajGraphiqueSecondaire {
 public:
  using TClientSvcMajGraphiqueSecondaire::TClientSvcMajGraphiqueSecondaire;
  void AfficherErreurTypeMime(const QString& ATitre, const QString& AExplication, const QString& AMessage,
                              const QString& AContenu) override {
    FenetresHtml << QStringList{ATitre, AExplication, AMessage, AContenu};
  }
  QList<QStringList> FenetresHtml;
};

class ClientSvcMaj : public ::testing::Test {
 protected:
  // Runs before each test body, so the errors' meta-information is declared before a test creates
  // or throws one of them.
  void SetUp() override { DeclarerMetaInfoErreursSvcMaj(); }
  // Must stay declared before Client, whose initialiser reads it: members are initialised in
  // declaration order.
  IPtr<TClientBasNiveauSvcMajScripte> BasNiveau = CreerInterface<TClientBasNiveauSvcMajScripte>();
  IPtr<TClientSvcMajGraphiqueEssai> Client =
      CreerInterface<TClientSvcMajGraphiqueEssai>(IPtr<IClientBasNiveauSvcMaj>(BasNiveau.get()));
  TServiceBoitesMessagesEssai Boites;
};

}  // namespace

// The fourth number decides: 2024.1.5.128 is returned as it stands and stored as the best version
// without a search, while 2024.1.5.127 leads to a search and gives the 2024.1.5 found by the
// service.
TEST_F(ClientSvcMaj, UneMeilleureVersionAuQuatriemeNumeroHautEstLaCibleSansInterrogerLeService) {
  EXPECT_EQ(Client->CalculerVersionCible({2024, 1, 5, 128}, true), (TypeVersion{2024, 1, 5, 128}));
  EXPECT_TRUE(BasNiveau->Appels.isEmpty());
  EXPECT_EQ(BasNiveau->Meilleure, (TypeVersion{2024, 1, 5, 128}));
  // Otherwise the latest version of the line, or the line itself.
  EXPECT_EQ(Client->CalculerVersionCible({2024, 1, 5, 127}, false), (TypeVersion{2024, 1, 5}));
  // A single entry after two calls: the first made no search, and the second forced one although
  // it passed false.
  EXPECT_EQ(BasNiveau->Appels, QStringList{u"Chercher 1"_s});
  EXPECT_EQ(Client->CalculerVersionCible({2024, 2}, true), (TypeVersion{2024, 2, 0}));
}

TEST_F(ClientSvcMaj, UneRechercheAutomatiqueSansMiseAJourAuDemarrageNeDemandeQueSiLaVersionNePeutSeConnecter) {
  BasNiveau->Param.MajDemarrage = false;
  // Also changes the question's wording: when the version is available the user is asked to
  // install it, otherwise to download and install it.
  BasNiveau->Disponible = true;
  EXPECT_FALSE(Client->MettreAJourVersVersion({2024, 1, 5}, true, true));
  EXPECT_TRUE(Boites.Boites->Questions.isEmpty());
  // Joining the entries makes this a substring search, which catches an installation of any
  // version; contains on the list itself would match only a whole entry.
  EXPECT_FALSE(BasNiveau->Appels.join(u'|').contains(u"Installer"_s));

  // Only the second argument differs from the call above: the current version can no longer
  // connect, so the user is asked despite the start-up setting.
  EXPECT_FALSE(Client->MettreAJourVersVersion({2024, 1, 5}, false, true));
  EXPECT_EQ(Boites.Boites->Questions,
            QStringList{u"Cette version ne vous permet pas de vous connecter.\r\nUne version plus récente est disponible. "
                        u"Voulez-vous l'installer ?"_s});
  EXPECT_TRUE(BasNiveau->Appels.contains(u"Installer 2024.1.5"_s));
  // The program goes on: the scheduled-update notices too.
  EXPECT_EQ(BasNiveau->Appels.last(), u"Notifier"_s);
}

TEST_F(ClientSvcMaj, RefuserLArretDesAutresProcessusNInstalleRienMaisLaFermetureALieu) {
  BasNiveau->AutresClients = 2;
  // Yes to the download, No to the stop of the other copies.
  const auto reponses = CreerInterface<TReponsesSuccessives>(QList<bool>{true, false});
  // Stacked above the fixture's message boxes, which give the same answer to every question,
  // whereas this dialogue needs a yes followed by a no.
  TSingletonDictionnaireExtensions::Get<IPileGestionMessageSimple>()->Empiler(IPtr<IGestionMessageSimple>(reponses.get()));
  EXPECT_FALSE(Client->MettreAJourVersVersion({2024, 1, 5}, true, false));
  // Unstacked before the ASSERT below, which leaves the test on failure and would otherwise skip
  // this step.
  TSingletonDictionnaireExtensions::Get<IPileGestionMessageSimple>()->Depiler();
  ASSERT_EQ(reponses->Questions.size(), 2);
  EXPECT_EQ(reponses->Questions.at(0), u"Voulez-vous télécharger et installer une version plus récente ?"_s);
  EXPECT_TRUE(reponses->Questions.at(1).endsWith(
      u" est lancé plusieurs fois. Acceptez-vous l'arrêt des autres processus pour mise à jour ?"_s));
  // The download is not undone by the second answer: it has taken place, and only the installation
  // is dropped.
  EXPECT_TRUE(BasNiveau->Appels.contains(u"Telecharger 2024.1.5"_s));
  EXPECT_FALSE(BasNiveau->Appels.join(u'|').contains(u"Installer"_s));
  EXPECT_EQ(BasNiveau->Appels.last(), u"Notifier"_s) << "the closing step ran";

  // Yes to both installs.
  BasNiveau->Appels.clear();
  // The fixture's message boxes answer again, with yes as their default, and AutresClients is
  // still 2, so both questions are accepted.
  EXPECT_FALSE(Client->MettreAJourVersVersion({2024, 1, 5}, true, false));
  EXPECT_TRUE(BasNiveau->Appels.contains(u"Installer 2024.1.5"_s));
  // No to the first question ends there, without the closing step.
  BasNiveau->Appels.clear();
  Boites.Boites->ReponseOui = false;
  EXPECT_FALSE(Client->MettreAJourVersVersion({2024, 1, 5}, true, false));
  EXPECT_FALSE(BasNiveau->Appels.join(u'|').contains(u"Installer"_s));
  EXPECT_FALSE(BasNiveau->Appels.contains(u"Notifier"_s));
}

// "Oui" to the installation ends with a word of what was asked, unless the service stops the program for it.
TEST_F(ClientSvcMaj, LInstallationAccepteeDitCeQuiAEteDemande) {
  BasNiveau->Disponible = true;
  EXPECT_FALSE(Client->MettreAJourVersVersion({2024, 1, 5}, true, false));
  EXPECT_TRUE(BasNiveau->Appels.contains(u"Installer 2024.1.5"_s));
  // Stops the test here if there is no message, since first() must not be called on an empty list.
  ASSERT_EQ(Boites.Boites->Messages.size(), 1);
  EXPECT_TRUE(Boites.Boites->Messages.first().startsWith(u"L'installation de la version "_s))
      << Boites.Boites->Messages.first().toStdString();
  // Only the start and the end are compared, which leaves the way the version is written between
  // them free.
  EXPECT_TRUE(Boites.Boites->Messages.first().endsWith(
      u" a été demandée au service de mise à jour. Son déroulement est inscrit dans le journal des mises à jour."_s));
  // Refused, nothing was asked and nothing is said.
  Boites.Boites->Messages.clear();
  Boites.Boites->ReponseOui = false;
  EXPECT_FALSE(Client->MettreAJourVersVersion({2024, 1, 5}, true, false));
  EXPECT_TRUE(Boites.Boites->Messages.isEmpty());
}

TEST_F(ClientSvcMaj, UnTypeMimeInvalideOuvreLaFenetreDuProxy) {
  // The first argument ends up in the displayed message and the second is the page received, shown
  // as the window's content.
  BasNiveau->ErreurTelechargement = IPtr<IResultat>(IPtr<TResultat>(
      CreerInterface<TSvcMajErreurTypeMimeNonValide>(u"text/html"_s, u"<html>proxy</html>"_s)));
  EXPECT_FALSE(Client->MettreAJourVersVersion({2024, 1, 5}, true, false));
  ASSERT_EQ(Client->FenetresHtml.size(), 1);
  EXPECT_EQ(Client->FenetresHtml.first(),
            (QStringList{u"Mise à jour impossible"_s,
                         u"Un proxy empêche la mise à jour automatique d'Talmeo de fonctionner correctement."_s,
                         u"Le Type Mime n'est pas valide : text/html"_s, u"<html>proxy</html>"_s}));
  EXPECT_FALSE(BasNiveau->Appels.join(u'|').contains(u"Installer"_s));
  // The HTML window replaces the alert: the user does not get both.
  EXPECT_TRUE(Boites.Boites->Messages.isEmpty());
}

TEST_F(ClientSvcMaj, UneAutreErreurEstUneAlerteEtUnRefusDArretAussi) {
  // The "7" given here comes back as the error code at the end of the alert.
  BasNiveau->ErreurTelechargement = IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TSvcMajErreurFichierNonSigne>(u"7"_s)));
  Client->MettreAJourVersVersion({2024, 1, 5}, true, false);
  EXPECT_EQ(Boites.Boites->Messages,
            QStringList{u"Le fichier reçu n'est pas correctement signé. Code Erreur : 7"_s});
  Boites.Boites->Messages.clear();
  // The download error was used up by the first call, so this one meets only the refusal, whose
  // text is shown unchanged.
  BasNiveau->RaisonRefus = u"Une saisie est en cours."_s;
  EXPECT_FALSE(Client->MettreAJourVersVersion({2024, 1, 5}, true, false));
  EXPECT_EQ(Boites.Boites->Messages, QStringList{u"Une saisie est en cours."_s});
}

TEST_F(ClientSvcMaj, QuandLeServiceADemandeLArretRienNEstDemandeNiMontre) {
  BasNiveau->ArretDemande = true;
  EXPECT_FALSE(Client->MettreAJourVersVersion({2024, 1, 5}, false, false));
  // Replays the up-to-date case, which normally shows a message, after the case of a newer version
  // that normally asks a question; both must stay silent.
  BasNiveau->Derniere = {2024, 1, 2};
  EXPECT_FALSE(Client->MettreAJourVersVersion({2024, 1, 2}, true, false));
  EXPECT_TRUE(Boites.Boites->Questions.isEmpty());
  EXPECT_TRUE(Boites.Boites->Messages.isEmpty());
}

TEST_F(ClientSvcMaj, DejaALaDerniereVersion) {
  BasNiveau->Derniere = {2024, 1, 2};
  EXPECT_FALSE(Client->MettreAJourVersVersion({2024, 1, 2}, true, false));
  EXPECT_EQ(Boites.Boites->Messages, QStringList{u"Vous disposez déjà de la dernière version."_s});
  // Being up to date switches the scheduled-update notices off, the opposite of the closing step
  // after an installation.
  EXPECT_TRUE(BasNiveau->Appels.contains(u"NePasNotifier"_s));
}

TEST_F(ClientSvcMaj, LeJournalEstLuEtLExtractionRefusee) {
  const auto document = Client->DocumentJournal({u"HIST"_s}, 0);
  ASSERT_TRUE(document);
  EXPECT_EQ(document->Racine().Nom(), u"ROOT"_s);
  EXPECT_EQ(BasNiveau->Appels, QStringList{u"Journal HIST"_s});
  // Truncated XML still yields a document, but one without a root: callers have to test Racine(),
  // not just the pointer.
  BasNiveau->Journal = u"<ROOT"_s;
  const auto casse = Client->DocumentJournal({}, 0);
  ASSERT_TRUE(casse);
  EXPECT_FALSE(casse->Racine());
  // Written as a try block because the message is checked as well as the type; FAIL covers the
  // case where nothing is thrown.
  try {
    Client->DocumentExtraction({});
    FAIL() << "extracted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Extraction sur ce journal non implémentée"_s);
  }
}

TEST_F(ClientSvcMaj, SeulUnFichierExecutableEstLanceCommeVersionCompatible) {
  QTemporaryDir dossier;
  int terminaisons = 0;
  // Counts the requests to end the program, which would otherwise concern the test process itself.
  Client->SetTerminaisonApplication([&] { ++terminaisons; });
  // A path with shell words, a folder and a file that cannot be run are refused, and the program goes on.
  const QString texte = dossier.filePath(u"lisez-moi.txt"_s);
  // The temporary QFile creates an empty file and closes it at the end of the statement, leaving
  // it without execute permission.
  QFile(texte).open(QIODevice::WriteOnly);
  // The folder matters because directories usually carry the execute permission, so checking that
  // permission alone would let it through.
  for (const QString& chemin : {u"/bin/true; touch /tmp/pris"_s, dossier.path(), texte, u"relatif"_s}) {
    BasNiveau->Installee = chemin;
    EXPECT_THROW(Client->InstallerVersionCompatible({2025, 1}), Exception) << chemin.toStdString();
  }
  EXPECT_EQ(terminaisons, 0);
  // An executable file is started and the program ends.
  const QString programme = dossier.filePath(u"orq-compatible"_s);
  QFile fichier(programme);
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  fichier.write("#!/bin/sh\nexit 0\n");
  // Closing writes the buffered script to disk, and a file still open for writing may be refused
  // execution.
  fichier.close();
  // The owner needs read as well as execute permission, because the shell has to read the script
  // to run it.
  fichier.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  BasNiveau->Installee = programme;
  EXPECT_TRUE(Client->InstallerVersionCompatible({2025, 1}));
  EXPECT_EQ(terminaisons, 1);
  EXPECT_EQ(Boites.Boites->Messages.last(),
            u"Cette version ne vous permet pas de vous connecter.\r\nLa version compatible étant déjà installée, elle va "
            u"être lancée."_s);
}

TEST_F(ClientSvcMaj, LeClientNonGraphiqueInstalleEnModeMiseAJourSansRienDemander) {
  // A second client over the same double, so the fields and Appels of the fixture serve it too.
  const auto client = CreerInterface<TClientSvcMajNonGraphiqueSecondaire>(IPtr<IClientBasNiveauSvcMaj>(BasNiveau.get()));
  BasNiveau->ModeMaj = true;
  EXPECT_FALSE(client->MettreAJourVersVersion({2024, 1, 5}, true, true));
  EXPECT_TRUE(BasNiveau->Appels.contains(u"Telecharger 2024.1.5"_s));
  EXPECT_TRUE(BasNiveau->Appels.contains(u"Installer 2024.1.5"_s));
  EXPECT_TRUE(Boites.Boites->Questions.isEmpty());
  // Installee is empty here, and this client answers false where the graphical one launches the
  // program or throws.
  EXPECT_FALSE(client->InstallerVersionCompatible({2025, 1}));
}
