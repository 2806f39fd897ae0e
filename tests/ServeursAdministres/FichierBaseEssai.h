/*
 * Replaces the windows a server's base-file commands would open with objects that note each
 * request and answer from lists the test fills beforehand. A test builds the console fixture,
 * which prepares the server's state, starts or joins the server and registers the scripted
 * environment; it then connects, runs commands and reads what was recorded. File choosers are
 * created on demand but share one script inside the environment, so local and remote dialogs draw
 * their answers from the same queue. The registrations are global to the process, which is why the
 * fixture's destructor takes them back.
 */
#pragma once
// What the tests of a server's base files share: the console's family server logged in on the Orq test server
// that serves its base, its file services and their annex; the file choosers, the base dialogs, the trace window
// and Shift scripted in the extension dictionary; the message boxes those of the login tests.

#include "Dialogues/Fichiers/Fiche_ChoixRepertoireOuFichierADistance.h"
#include "LoginEssai.h"
#include "ServeurEssai/ServicesFichierBaseEssai.h"
#include "ServeursAdministres/CommandesServeurAdministre.h"
#include "ServeursAdministres/Bases/GestionASArchivageEtSauvegarde.h"
#include "ServeursAdministres/Bases/GestionASExploitationArchive.h"
#include "ServeursAdministres/Bases/GestionASFichierBase.h"

#include <functional>

namespace fichier_base_essai {

// One file dialog, as the manager opened it.
struct TDialogueFichierEssai {
  // The choosers fill this struct by position, so the order of the fields matters: swapping two
  // strings, say Chemin and Titre, would still compile and record each value under the other's
  // name.
  bool Sauvegarde = false;
  bool Local = false;
  TOpenOptions Options;
  // Chemin is the path the manager proposed when it opened the dialog, not the answer given to it.
  QString Chemin, Titre, RepertoireInitial, Extension;
  bool ConvertirEnUNC = false;
  TypeDefinitionsFiltre Filtres;
};

// Outlives the choosers, which come and go with each request: they hold a pointer to it, so the
// record and the remaining answers carry over from one chooser to the next.
struct TChoixEssai {
  QList<TDialogueFichierEssai> Dialogues;
  // The answers of the next dialogs, in turn; none left, or an empty one: cancelled.
  QStringList Reponses;
  // Takes ADialogue by value, so its Chemin keeps the proposed path although AChemin is
  // overwritten further down.
  bool Repondre(TDialogueFichierEssai ADialogue, QString& AChemin) {
    // Recorded before the answer is looked at, so a cancelled dialog counts too.
    Dialogues << ADialogue;
    // With Reponses holding "a.orq" then an empty string, the first dialog returns true with
    // "a.orq", the second uses up the empty string and is cancelled, and a third finds the list
    // empty and is cancelled as well. AChemin stays as it was on a cancel.
    const QString reponse = Reponses.isEmpty() ? QString() : Reponses.takeFirst();
    if (reponse.isEmpty()) return false;
    AChemin = reponse;
    return true;
  }
};

// One chooser for both sides: FLocal tells this machine's disk from the server's, and the first
// flag passed to Repondre tells opening from saving. It does not own FChoix, so the environment
// that holds the script has to outlive it.
class TChoixFichierBaseEssai : public TObjetInterfacable, public IGUIChoixFichier {
  ORQ_INTERFACES(TChoixFichierBaseEssai, TObjetInterfacable, IGUIChoixFichier)

 public:
  TChoixFichierBaseEssai(TChoixEssai* AChoix, bool ALocal, TOpenOptions AOptions)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FChoix(AChoix), FLocal(ALocal), FOptions(AOptions) {}
  bool ChoisirFichier(QString& AChemin, bool AConvertirEnUNC, const QString& ATitre, const QString&,
                      const QString& ARepertoireInitial, const QString& AExtension, const TypeDefinitionsFiltre& AFiltres,
                      bool) override {
    return FChoix->Repondre({false, FLocal, FOptions, AChemin, ATitre, ARepertoireInitial, AExtension, AConvertirEnUNC,
                             AFiltres},
                            AChemin);
  }
  // Access tests and content transfers report failure without being recorded; only the two path
  // dialogs are scripted.
  bool TesterAcces(const QString&, bool) override { return false; }
  bool RecupererContenu(const QString&, QByteArray&) override { return false; }
  bool ChoisirFichierPourSauvegarde(QString& AChemin, bool AConvertirEnUNC, const QString& ATitre, const QString&,
                                    const QString& ARepertoireInitial, const QString& AExtension,
                                    const TypeDefinitionsFiltre& AFiltres) override {
    return FChoix->Repondre({true, FLocal, FOptions, AChemin, ATitre, ARepertoireInitial, AExtension, AConvertirEnUNC,
                             AFiltres},
                            AChemin);
  }
  bool EnregistrerContenu(const QString&, const QByteArray&) override { return false; }
  // Lets ChoisirArchiveLocale find out which side the chooser it was handed belongs to.
  bool EstLocal() const { return FLocal; }

 private:
  TChoixEssai* FChoix;
  bool FLocal;
  TOpenOptions FOptions;
};

// The choosers, the base dialogs, the trace window and Shift.
class TEnvironnementFichierBaseEssai : public TObjetInterfacable,
                                       public IInstanciateurChoixSystemeFichiersLocal,
                                       public IInstanciateurChoixSystemeFichiersADistance,
                                       public IDialoguesFichierBaseAS,
                                       public IAfficheurTrace,
                                       public IEtatClavierAS {
  ORQ_INTERFACES(TEnvironnementFichierBaseEssai, TObjetInterfacable, IInstanciateurChoixSystemeFichiersLocal,
                 IInstanciateurChoixSystemeFichiersADistance, IDialoguesFichierBaseAS, IAfficheurTrace, IEtatClavierAS)

 public:
  TEnvironnementFichierBaseEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  // Each call makes a new chooser, released with its last reference; what it records stays in
  // Choix.
  IPtr<IGUIChoixFichier> CreerChoixFichierLocal(TOpenOptions AOptions) override {
    return IPtr<IGUIChoixFichier>(CreerInterface<TChoixFichierBaseEssai>(&Choix, true, AOptions).get());
  }
  // No directory chooser is scripted on either side: the caller receives a null pointer.
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireLocal(bool) override { return nullptr; }
  IPtr<IGUIChoixFichier> CreerChoixFichierADistance(const IPtr<IServiceSystemeFichiersADistance>&,
                                                    const IPtr<IAttente>&) override {
    // The options of a remote chooser are those of its dialogs: recorded as none.
    return IPtr<IGUIChoixFichier>(CreerInterface<TChoixFichierBaseEssai>(&Choix, false, TOpenOptions{}).get());
  }
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireADistance(const IPtr<IServiceSystemeFichiersADistance>&,
                                                          const IPtr<IAttente>&) override {
    return nullptr;
  }

  // Notes the proposed parameters and hands them back unchanged, so accepting means accepting the
  // manager's own proposals.
  bool EditerParametresNouvelleBase(TypeParametresGrilleNouvelleBase& AParametres) override {
    ParametresProposes << AParametres;
    return AccepterNouvelleBase;
  }
  bool ChoisirArchiveLocale(bool ACompactee, const QString& ANomBase, TypeProduitTalmeo,
                            const IPtr<IGUIChoixFichier>& AChoix, QString& ANomArchive,
                            TypeFichiersAnnexesArchives& AFichiersAnnexes) override {
    // The flag is written as a number: a compacted archive of the base "lycee" gives "1 lycee", an
    // uncompacted one "0 lycee".
    ArchivesDemandees << QStringLiteral("%1 %2").arg(ACompactee).arg(ANomBase);
    // The chooser the name is asked with: this machine's, or the server's disk.
    if (auto* choix = dynamic_cast<TChoixFichierBaseEssai*>(AChoix.get())) ChoixArchives << choix->EstLocal();
    // The name is not used up: every later request gets the same archive until the test changes
    // it. While it is empty the request is recorded, then cancelled with both outputs untouched.
    if (NomArchive.isEmpty()) return false;
    ANomArchive = NomArchive;
    AFichiersAnnexes = AnnexesChoisies;
    return true;
  }

  void AfficherTrace(const QString& ATitre, const QString& ATrace, const QString&, bool, uint8_t) override {
    Traces << ATitre + QLatin1Char('|') + ATrace;
  }
  void AfficherResultat(const QString&, const IPtr<IResultat>&, const QString&, bool, uint8_t) override {}
  void OublierTrace(const QString&) override {}
  void Suspendre() override {}
  void Reprendre() override {}

  bool ToucheMajEnfoncee() override { return Maj; }


  TChoixEssai Choix;
  QList<TypeParametresGrilleNouvelleBase> ParametresProposes;
  bool AccepterNouvelleBase = true;
  QStringList ArchivesDemandees;
  // True for this machine's chooser, false for the server's. A chooser of another class adds
  // nothing here, so this list can be shorter than ArchivesDemandees and their indexes need not
  // match.
  QList<bool> ChoixArchives;
  QString NomArchive;
  // Handed out only together with a non-empty NomArchive.
  TypeFichiersAnnexesArchives AnnexesChoisies;
  QStringList Traces;
  bool Maj = false;
};

// The console's own choosers of the server's disk, in place of the scripted ones.
class TChoixDisqueServeurEssai : public TObjetInterfacable, public IInstanciateurChoixSystemeFichiersADistance {
  ORQ_INTERFACES(TChoixDisqueServeurEssai, TObjetInterfacable, IInstanciateurChoixSystemeFichiersADistance)

 public:
  TChoixDisqueServeurEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Unlike the scripted chooser, this one is given the service and the wait, since it really
  // browses through them.
  IPtr<IGUIChoixFichier> CreerChoixFichierADistance(const IPtr<IServiceSystemeFichiersADistance>& AService,
                                                    const IPtr<IAttente>& AAttente) override {
    return IPtr<IGUIChoixFichier>(CreerInterface<TGUIChoixFichierADistance>(AService, AAttente, QString()).get());
  }
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireADistance(const IPtr<IServiceSystemeFichiersADistance>& AService,
                                                          const IPtr<IAttente>& AAttente) override {
    return IPtr<IGUIChoixRepertoire>(CreerInterface<TGUIChoixRepertoireADistance>(AService, AAttente, QString()).get());
  }
};

// The console's family server on the test server with these file services (all of them by default), and the
// services AAutresServices adds.
struct TConsoleFichierBaseEssai {
  // Login and Etat are declared before Console because the server in it works on pointers to them:
  // members are destroyed in reverse order, so the server goes first.
  serveur_essai::TEtatLoginServeurEssai Login;
  serveur_essai::TEtatFichierBaseEssai Etat;
  IPtr<TEnvironnementFichierBaseEssai> Environnement = CreerInterface<TEnvironnementFichierBaseEssai>();
  std::unique_ptr<login_essai::TConsoleLoginEssai> Console;

  explicit TConsoleFichierBaseEssai(bool ATcp = true, bool AEstLocal = false, bool AAvecArchivage = true,
                                    bool AAvecInfosFichiers = true, bool AAvecAnnexe = true,
                                    bool AAvecFichierBase = true,
                                    std::function<void(serveur_essai::TServeurOrqEssai&)> AAutresServices = {}) {
    // The state is filled before Console is built, as the server starts listening inside that
    // constructor.
    Etat.Base.NomFichier = QStringLiteral("D:\\Bases\\college.orq");
    Etat.Base.BaseChargee = true;
    Etat.Base.Version = TypeVersion{2025, 1};
    Etat.Dernieres = {10, 4, {QStringLiteral("D:\\Bases\\college.orq"), QStringLiteral("D:\\Bases\\lycee.orq")}};
    Console = std::make_unique<login_essai::TConsoleLoginEssai>(
        LoginAdmin(), ATcp, AEstLocal, 0, false,
        [=, this](serveur_essai::TServeurOrqEssai& AServeur) {
          // Runs during Console's construction, after the login services are added and before the
          // server listens. Without AAvecFichierBase the three flags for archiving, file
          // information and annex have no effect, but AAutresServices still runs.
          if (AAvecFichierBase)
            serveur_essai::ServirFichierBaseEssai(AServeur, &Etat, AAvecArchivage, AAvecInfosFichiers, AAvecAnnexe);
          if (AAutresServices) AAutresServices(AServeur);
        },
        true);
    InstallerEnvironnement();
  }
  // The test server run as a program, listening on that port.
  explicit TConsoleFichierBaseEssai(uint16_t APortExterne) {
    // No state is passed, so Login and Etat play no part here; Connecter succeeds only if that
    // program knows the same user. The port must be typed uint16_t: a plain int converts equally
    // well to the other constructor's bool, which makes the call ambiguous.
    Console = std::make_unique<login_essai::TConsoleLoginEssai>(nullptr, true, false, APortExterne, false,
                                                                 std::function<void(serveur_essai::TServeurOrqEssai&)>(),
                                                                 true);
    InstallerEnvironnement();
  }
  // Runs before the members are destroyed, so the entries leave the dictionary while the
  // environment and the console still exist. Left in place, they would reach the next test.
  ~TConsoleFichierBaseEssai() {
    for (const TGUID& iid : {IInstanciateurChoixSystemeFichiersLocal::IID, IInstanciateurChoixSystemeFichiersADistance::IID,
                             IDialoguesFichierBaseAS::IID, IAfficheurTrace::IID})
      TSingletonDictionnaireExtensions::SupprimerExtension(iid);
    if (FAttenteEnregistree) TSingletonDictionnaireExtensions::SupprimerExtension(IAttente::IID);
  }
  // The server's disk browsed with the console's own chooser (AChoix; the test's one by default), the
  // console's wait registered as its start-up registers it.
  void UtiliserChoixDisqueServeur(IPtr<IInstanciateurChoixSystemeFichiersADistance> AChoix = nullptr) {
    if (!AChoix)
      AChoix = IPtr<IInstanciateurChoixSystemeFichiersADistance>(CreerInterface<TChoixDisqueServeurEssai>().get());
    // The scripted chooser registered at construction is removed first, so that the new one takes
    // its place under the same identifier.
    TSingletonDictionnaireExtensions::SupprimerExtension(IInstanciateurChoixSystemeFichiersADistance::IID);
    TSingletonDictionnaireExtensions::AjouterExtension(IInstanciateurChoixSystemeFichiersADistance::IID,
                                                       IPtr<IInterface>(AChoix.get()));
    TSingletonDictionnaireExtensions::AjouterExtension(IAttente::IID, IPtr<IInterface>(Console->Attente.get()));
    // Tells the destructor to remove the wait too, which is registered only on this path.
    FAttenteEnregistree = true;
  }
  bool FAttenteEnregistree = false;
  TConsoleFichierBaseEssai(const TConsoleFichierBaseEssai&) = delete;
  TConsoleFichierBaseEssai& operator=(const TConsoleFichierBaseEssai&) = delete;

  // Adds the user that Connecter logs in as; the two must keep the same login and password. Each
  // call appends another entry, so it is meant for the constructor alone.
  serveur_essai::TEtatLoginServeurEssai* LoginAdmin() {
    serveur_essai::TUtilisateurServeurEssai admin;
    admin.Login = QStringLiteral("admin");
    admin.MotDePasse = QStringLiteral("Secret 1");
    admin.Ident = 42;
    Login.Utilisateurs << admin;
    return &Login;
  }
  // Needs Console to exist, since FichierBase() goes through its server. One object is registered
  // under four identifiers.
  void InstallerEnvironnement() {
    const IPtr<IInterface> environnement(Environnement->CommeIInterface());
    for (const TGUID& iid : {IInstanciateurChoixSystemeFichiersLocal::IID, IInstanciateurChoixSystemeFichiersADistance::IID,
                             IDialoguesFichierBaseAS::IID, IAfficheurTrace::IID})
      TSingletonDictionnaireExtensions::AjouterExtension(iid, environnement);
    // The keyboard state is not looked up in the dictionary: it is handed straight to the
    // assistant, hence its absence from the lists here and in the destructor.
    FichierBase()->SetEtatClavier(IPtr<IEtatClavierAS>(static_cast<IEtatClavierAS*>(Environnement.get())));
  }

  TGestionServeurAdministreProduit& Serveur() const { return *Console->Serveur; }
  TGestionASFichierBase* FichierBase() const { return Serveur().Assistant<TGestionASFichierBase>(); }
  TGestionASArchivageEtSauvegarde* Archivage() const { return Serveur().Assistant<TGestionASArchivageEtSauvegarde>(); }
  TGestionASExploitationArchive* Exploitation() const { return Serveur().Assistant<TGestionASExploitationArchive>(); }
  // The message boxes, "titre|message", and their answers.
  QStringList& Messages() const { return Console->Fenetres.Messages->Messages; }
  // Answers to message boxes, as button codes; the paths for file dialogs go in
  // Environnement->Choix.Reponses. Once the list is empty, a box answers OK.
  QList<int32_t>& Reponses() const { return Console->Fenetres.Messages->Reponses; }
  int MessagesHTML() const { return Console->Fenetres.Messages->MessagesHTML; }

  // Connected and logged in, the treatments of the connection run.
  bool Connecter() {
    // False when the connection is not made within about 15 s or the unlocking is refused.
    return login_essai::ConnecterEtDeverrouillerEssai(*Console, QStringLiteral("admin"), QStringLiteral("Secret 1"));
  }
  // Stops after 20 passes even if treatments keep queuing others.
  void ViderTraitements() { login_essai::ViderTraitementsEssai(*Console); }
  // One pass of the deferred treatments kept for when the console is idle.
  void PasserTraitementsInactifs() { login_essai::PasserTraitementsEssai(Console->Gestion.get(), false); }
  // The interlocutor of role 2 is announced a little after the connection.
  bool AttendreAnnexe() {
    // The time limit is part of the awaited condition, which therefore also becomes true after
    // 5000 ms; the role is looked up again afterwards to tell an arrival from a timeout.
    QElapsedTimer chrono;
    chrono.start();
    communication_essai::AttendreQue(Console->Attente, [&] {
      return Serveur().GetInterlocuteurDeRole(2) != nullptr || chrono.elapsed() > 5000;
    });
    return Serveur().GetInterlocuteurDeRole(2) != nullptr;
  }
};

}  // namespace fichier_base_essai
