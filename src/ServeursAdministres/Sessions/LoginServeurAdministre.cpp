#include "ServeursAdministres/Sessions/LoginServeurAdministre.h"

#include "Communication/Services/ProxyServiceInvocable.h"
#include "Communication/Authentification/ServiceASGestionUtilisateurs.h"
#include "Communication/Interlocuteurs/UtilitaireInterlocuteursDistants.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Format.h"
#include "Plateforme/Horloge.h"
#include "Application/Attente.h"
#include "Reseau/Chiffrement/Hachage.h"
#include "Reseau/Chiffrement/InstanciateurChiffreur.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"
#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"

#include <QApplication>
#include <QWidget>

namespace {

IPtr<IDialoguesLoginServeur> DialoguesLoginServeur() {
  return TSingletonDictionnaireExtensions::Get<IDialoguesLoginServeur>(true);
}

// The service of that GUID on the server; none when it has none (ALever: raises then).
template <class I>
IPtr<I> ServiceDuServeurLogin(TGestionServeurAdministreSignale* AServeur, bool ALever) {
  IPtr<IInterface> service;
  if (!AServeur->TryGetServiceDeGuid(I::IID, service) || !service) {
    if (ALever) throw EProxyNonRecense_GraveNePasIgnorer(I::IID);
    return nullptr;
  }
  // The cast checks nothing at run time: it relies on the service having been asked for under
  // I::IID just above.
  return IPtr<I>(static_cast<I*>(service.get()));
}

}  // namespace

// AServeur is kept as a bare pointer, so the server must outlive this object.
TLoginServeurAdministre::TLoginServeurAdministre(TGestionServeurAdministreSignale* AServeur)
    : FServeur(AServeur),
      FAbonnesLogin(CreerInvocateurMultiple<IAbonneEvenementLoginServeurAdministre>(geiAbandonner)) {
  // The refusals of the server come back as themselves.
  DeclarerMetaInfoServiceASAuthentification();
}

IPtr<IServiceASAuthentification> TLoginServeurAdministre::ServiceAuthentification(bool ALever) {
  return ServiceDuServeurLogin<IServiceASAuthentification>(FServeur, ALever);
}

// Locks through the server's Verrouillage object when it has one, otherwise on the server itself.
// LibererVerrouillage makes the same choice, so both act on the same holder of the lock.
void TLoginServeurAdministre::ForcerVerrouillage() {
  if (const auto verrouillage = FServeur->Verrouillage())
    verrouillage->ForcerVerrouille(true);
  else
    FServeur->SetVerrouille(true);
}

void TLoginServeurAdministre::LibererVerrouillage() {
  // Without the console's lock, the server follows the login alone.
  if (const auto verrouillage = FServeur->Verrouillage())
    verrouillage->SetVerrouille(false);
  else
    FServeur->SetVerrouille(false);
}

IPtr<IAbonneEvenementLoginServeurAdministre> TLoginServeurAdministre::AbonnesLogin() const {
  return FAbonnesLogin->Diffuseur<IAbonneEvenementLoginServeurAdministre>();
}

// A null subscriber is ignored here and in DesabonnerLogin, so callers need no test of their own.
void TLoginServeurAdministre::AbonnerLogin(const IPtr<IAbonneEvenementLoginServeurAdministre>& AAbonne) {
  if (AAbonne) FAbonnesLogin->AjouterAbonne(AAbonne.get());
}

void TLoginServeurAdministre::DesabonnerLogin(const IPtr<IAbonneEvenementLoginServeurAdministre>& AAbonne) {
  if (AAbonne) FAbonnesLogin->RetirerAbonne(AAbonne.get());
}

// Runs in three stages: lock again if the user session was lost, obtain a login if the server is
// locked, then announce it and release the lock. On a server that was not locked, connecte stays
// true, the login stages are skipped, and the subscribers still receive an empty remembered login.
bool TLoginServeurAdministre::Deverrouiller() {
  // Forcing the lock first makes the next line read true, which sends a lost session through the
  // full login below.
  if (!FServeur->Verrouille() && SessionUtilisateurPerdue()) ForcerVerrouillage();
  // Read once and used to the end, so later steps follow the state found here even if the lock
  // changes while a dialog is open.
  const bool verrouille = FServeur->Verrouille();
  bool special = false;
  bool connecte = true;
  bool proposerSuperAdministrateur = false;
  TypeJetonLogin jeton;
  uint32_t identUtilisateur = 0;
  TypeLoginOffusque login;
  // A server not reached yet cannot tell whether it asks for a login: unlocking it now would give the console no
  // user session on it. It stays locked until the console logs in once it is connected.
  if (verrouille && !FServeur->EstConnecte()) return false;
  if (verrouille) {
    if (FServeur->ModeDeverrouillageSpecialHebergement() == MDSH_Talmeo)
      special = MessageConfirmation(LoginServeurAdministre_RS_DeverrouillerInterface,
                                    LoginServeurAdministre_RS_SpecialHebergement) == mrYes;
    // Cleared first because the automatic attempt returns at once when the server has no
    // authentication service. A value left by an earlier login would otherwise count as this
    // server's answer.
    FNecessiteCreationSuperAdministrateur = false;
    // The result is inverted: the attempt returns true when the user must still type credentials.
    connecte = !TenterAuthentificationAutomatique(special, jeton, identUtilisateur);
    // Only a server whose answer asks for it is offered the first super-administrator.
    if (connecte)
      proposerSuperAdministrateur =
          FServeur->DemanderCreationSuperAdministrateur() && FNecessiteCreationSuperAdministrateur && !special;
  }

  // A stopping application asks nothing more: the stop closed the dialog or the box, and must not wait for another.
  for (int essais = 3; !connecte && essais > 0 && !ArretApplicationDemande();) {
    QString saisi;
    QString motDePasse;
    // Declared after motDePasse, so it is destroyed before it and wipes the password on every way
    // out of the round, including break and exceptions.
    const TEffacementEnFin effacementMotDePasse(motDePasse);
    const auto dialogues = DialoguesLoginServeur();
    // Proposes the login typed last, which survives a refusal because it is stored before the
    // authentication is tried.
    const QString propose = FDernierLogin.EstVide() ? QString() : FDernierLogin.EnClair();
    // The dialog names the server it logs into: its name and its address (a server of this machine has none); a
    // server reached by its address alone, which has no name yet, by its address.
    const QString adresse =
        FServeur->AdresseServeur().isEmpty() ? LoginServeurAdministre_RS_CePoste.Texte() : FServeur->AdresseServeur();
    const QString message = FServeur->Nom().trimmed().isEmpty()
                                ? Format(LoginServeurAdministre_RS_ConnexionAuServeur_S, {adresse})
                                : Format(LoginServeurAdministre_RS_ConnexionAuServeur_SS, {FServeur->Nom(), adresse});
    if (!dialogues || !dialogues->DemanderIdentifiantEtMotDePasse(QString(), message, propose, saisi, motDePasse))
      break;
    FDernierLogin = TypeLoginOffusque::Create(saisi);
    try {
      AuthentifierSurConnexion(saisi, motDePasse, jeton, identUtilisateur);
      // Kept only after a success, replacing whatever was pending, so a later reconnection can log
      // in without asking again.
      MemoriserIdentifiants(saisi, motDePasse);
      // Filled only by a typed login. After an automatic authentication it stays empty, and that
      // is what the subscribers receive.
      login = TypeLoginOffusque::Create(saisi);
      connecte = true;
    } catch (const ESAEchecAuthentification& erreur) {
      // Only a refused authentication uses up a try: three refusals take essais from 3 to 0 and
      // end the loop. Other errors are shown and the dialog comes back with the count unchanged,
      // so a refusal, a lost connection and another refusal leave one try.
      --essais;
      MessageAlerte(erreur.Message());
    } catch (const EAbort&) {
      // The break skips the wipe at the end of the round, so the typed login is wiped here.
      EffacerTexte(saisi);
      break;
    } catch (const Exception& erreur) {
      MessageAlerte(erreur.Message());
    }
    EffacerTexte(saisi);
  }
  // Nothing to lock again: connecte can be false only when the server was already locked on entry.
  if (!connecte) return false;

  bool echec = false;
  if (verrouille) {
    // Stored before the subscribers are called, so a lock that comes during their work already
    // finds the session to close.
    FIdSessionClient = jeton;
    AbonnesLogin()->SurReussiteLogin(login, jeton, identUtilisateur);
    // Set only after an automatic authentication. A typed login never opens this dialog, whatever
    // the server's answer says.
    if (proposerSuperAdministrateur) {
      TypeLoginOffusque superAdministrateur;
      if (CreerPremierSuperAdministrateur(superAdministrateur)) {
        // Creating the account opens no session for it. The automatic session is left and a new
        // login made with the credentials that the creation has just put aside.
        ReconnecterAvecIdentifiantsEnAttente(jeton, identUtilisateur, true);
        FDernierLogin = std::move(superAdministrateur);
      } else {
        echec = true;
      }
    }
  }
  if (echec) {
    // Giving up on the first super-administrator cancels the login already obtained: the console
    // is locked again and the caller gets false.
    if (verrouille) ForcerVerrouillage();
    return false;
  }
  const TypeLoginOffusque memorise = verrouille ? login.Dupliquer() : TypeLoginOffusque();
  AbonnesLogin()->SurMemorisationLogin(memorise);
  LibererVerrouillage();
  return true;
}

// The console holds no user session on a connected server that asks for a login, although the server is not
// locked: the session was put aside while a call or a lock went on elsewhere. Every call of the command would be
// refused for want of a user; the user logs in again instead.
bool TLoginServeurAdministre::SessionUtilisateurPerdue() {
  if (!FServeur->EstConnecte() || !FServeur->GestionSessions()->GetIdSessionCourante().EstVide()) return false;
  // A server without the authentication service asks for no login, so having no user session there
  // is normal and not a loss.
  return static_cast<bool>(ServiceAuthentification(false));
}

// Asks the server whether it grants access without credentials. An empty answer means it wants a
// typed login. Otherwise the answer is deciphered with the automatic cipher instead of one made
// from a login and password, and the session is opened. Each failure returns true, so the user can
// still log in by hand.
bool TLoginServeurAdministre::TenterAuthentificationAutomatique(bool ACasHeberge, TypeJetonLogin& AJeton,
                                                                uint32_t& AIdentUtilisateur) {
  const auto service = ServiceAuthentification(false);
  if (!service) return false;
  QByteArray opaques;
  const QByteArray reponse = service->AuthentificationNecessaire(ACasHeberge, opaques);
  if (reponse.isEmpty()) return true;
  try {
    const IPtr<IChiffreur> chiffreur = CreerChiffreurAuthentificationAutomatique();
    bool necessite = false;
    DechiffrerReponseAuthentification(chiffreur.get(), reponse, AIdentUtilisateur, necessite);
    FNecessiteCreationSuperAdministrateur = necessite;
    // No credentials belong to this login, so older pending ones are dropped rather than replayed
    // by a later reconnection.
    MemoriserIdentifiants(QString(), QString());
    QString refus;
    if (!service->SeLoguer(opaques, AJeton, refus)) {
      MessageAlerte(refus);
      return true;
    }
    return false;
  } catch (const Exception&) {
    return true;
  }
}

// Makes at most two attempts: essai 0 over the current connection and essai 1 over a new one if
// the first was lost on the way. perdu is empty at first, so the first wait accepts whichever
// connection is there.
void TLoginServeurAdministre::AuthentifierSurConnexion(const QString& ALogin, const QString& AMotDePasse,
                                                       TypeJetonLogin& AJeton, uint32_t& AIdentUtilisateur) {
  IPtr<IInterlocuteur> perdu;
  for (int essai = 0;; ++essai) {
    AttendreConnexion(perdu);
    // Noted before the exchange: comparing it afterwards shows a connection replaced meanwhile,
    // even if the new one is already active.
    const IPtr<IInterlocuteur> interlocuteur = FServeur->InterlocuteurServeur();
    try {
      return AuthentifierAvecIdentifiants(ALogin, AMotDePasse, AJeton, AIdentUtilisateur);
    } catch (const ESAEchecAuthentification&) {
      // A refusal is the server's answer and not a lost connection, so it goes straight to the
      // caller, where it uses up a try.
      throw;
    } catch (const Exception&) {
      // The connection went during the login (the server's delay for a login ran out): once more, over the new one.
      const bool perdue = !FServeur->CanalActif() || FServeur->InterlocuteurServeur() != interlocuteur;
      if (essai > 0 || !perdue || ArretApplicationDemande()) throw;
      perdu = interlocuteur;
    }
  }
}

namespace {

// Ends once the server is connected again over another interlocutor than the lost one, at the deadline, or when
// the application stops.
class TConditionConnexionLogin : public TObjetInterfacable, public IConditionFinDAttente {
  ORQ_INTERFACES(TConditionConnexionLogin, TObjetInterfacable, IConditionFinDAttente)

 public:
  TConditionConnexionLogin(std::function<bool()> AConnecte, int64_t AEcheance)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FConnecte(std::move(AConnecte)), FEcheance(AEcheance) {}
  bool AttenteTerminee(bool AArretApplication, bool) override {
    // The deadline is an absolute tick count fixed when the wait starts: begun at tick 50000 with
    // a delay of 15000 ms, the wait ends at 65000 at the latest.
    return AArretApplication || FConnecte() || Horloge().TickCount() >= FEcheance;
  }

 private:
  std::function<bool()> FConnecte;
  int64_t FEcheance;
};

}  // namespace

void TLoginServeurAdministre::AttendreConnexion(const IPtr<IInterlocuteur>& APerdu) {
  // The login service is part of the condition because a channel can be up before the service can
  // be found on it. The lambda keeps its own copy of APerdu, as it is handed on to the condition
  // object.
  const auto connecte = [this, APerdu] {
    const IPtr<IInterlocuteur> interlocuteur = FServeur->InterlocuteurServeur();
    return FServeur->EstConnecte() && FServeur->CanalActif() && interlocuteur && interlocuteur != APerdu &&
           ServiceAuthentification(false);
  };
  if (connecte()) return;
  // The console connects again by itself: the wait lets it run, the window answering.
  if (const auto attente = TSingletonDictionnaireExtensions::Get<IAttente>(true))
    attente->Attendre(CreerInterface<TConditionConnexionLogin>(connecte, Horloge().TickCount() + DelaiConnexionLoginMs),
                      100);
  // The wait also ends on a stop or at the deadline, so the cause is sorted out here. The stop is
  // tested first, or closing the application would be reported as a lost connection.
  if (ArretApplicationDemande()) throw ExceptionArretApplication();
  if (!connecte()) throw Exception(GestionServeurAdministreSignale_RS_ConnexionPerdue.Texte());
}

// A challenge exchange in which the password is not passed to the service. The server receives an
// imprint of the login and returns the salt and comparison modes. The salted password imprint and
// the login then make a cipher, which enciphers the server's opaques as proof. The same cipher
// must decipher the answer, so the server has to know the credentials too.
void TLoginServeurAdministre::AuthentifierAvecIdentifiants(const QString& ALogin, const QString& AMotDePasse,
                                                           TypeJetonLogin& AJeton, uint32_t& AIdentUtilisateur) {
  const auto service = ServiceAuthentification(true);
  QByteArray opaques = service->InitialiserLogin();
  // Empty opaques mean the server accepts no login for now. This is a plain exception, so it uses
  // up none of the user's tries.
  if (opaques.isEmpty()) throw Exception(LoginServeurAdministre_RS_PlusAutorise.Texte());
  const TypeLoginOffusque login = TypeLoginOffusque::Create(ALogin);
  const TypeReponseIdentificationASUtilisateur identification =
      service->IdentifierUtilisateur(opaques, EmpreinteLoginOffusquee(login));
  const TypeMotDePasseOffusque empreinte =
      EmpreinteMotDePasseSalee(TypeMotDePasseOffusque::Create(AMotDePasse),
                               identification.AleaPourEmpreinteMotDePasse,
                               identification.ModeComparaisonMotDePasse != 0);
  const IPtr<IChiffreur> authentifiant =
      CreerChiffreurIdentifiants(login, identification.ModeComparaisonLogin, empreinte);
  const QByteArray reponse = service->AuthentifierUtilisateur(opaques, authentifiant->Chiffrer(opaques));
  // An empty answer means the credentials were refused. The exception type is what makes
  // Deverrouiller count the try.
  if (reponse.isEmpty()) throw ESAEchecAuthentification(QString());
  bool necessite = false;
  // Must come before SeLoguer: it checks the answer and sets the secret on the channel before the
  // session is requested.
  DechiffrerReponseAuthentification(authentifiant.get(), reponse, AIdentUtilisateur, necessite);
  FNecessiteCreationSuperAdministrateur = necessite;
  QString refus;
  if (!service->SeLoguer(opaques, AJeton, refus)) throw ESAEchecAuthentification(refus);
}

void TLoginServeurAdministre::DechiffrerReponseAuthentification(IChiffreur* AChiffreur, const QByteArray& AReponse,
                                                                uint32_t& AIdentUtilisateur,
                                                                bool& ANecessiteCreationSuperAdministrateur) {
  QByteArray clair;
  const TEffacementEnFin effacementClair(clair);
  TypeReponseAuthentificationASUtilisateur reponse;
  const TEffacementEnFin effacementSecret(reponse.SecretChiffrement);
  bool lue = false;
  try {
    lue = AChiffreur->EssayerDechiffrer(AReponse, clair) && LireReponseAuthentification(clair, reponse);
  } catch (const Exception&) {
    // A failed decipherment and an unreadable record are treated alike: both end in the error
    // raised below.
    lue = false;
  }
  if (!lue) throw Exception(LoginServeurAdministre_RS_NonAuthentique.Texte());
  AIdentUtilisateur = reponse.IdentUtilisateur;
  ANecessiteCreationSuperAdministrateur = reponse.NecessiteCreationSuperAdministrateur;
  const IPtr<IInterlocuteur> interlocuteur = FServeur->InterlocuteurServeur();
  // The outputs are already written at this point, so after an exception the caller must not use
  // them.
  if (!interlocuteur) throw Exception(UtilitaireInterlocuteursDistants_RS_CanalNonIdentifie.Texte());
  ExigerSecretChiffrement(interlocuteur, reponse.SecretChiffrement);
}

bool TLoginServeurAdministre::CreerPremierSuperAdministrateur(TypeLoginOffusque& ALogin) {
  const auto gestion = ServiceDuServeurLogin<IServiceASGestionUtilisateurs>(FServeur, true);
  int32_t tailleMin = 0;
  TypeOptionsGenerationMotDePasse options;
  gestion->RecupererOptionsGenerationMotDePasse(tailleMin, options);
  QString nom;
  QString prenom;
  TypeLoginOffusque login;
  TypeMotDePasseOffusque motDePasse;
  // Reopens the dialog until the server accepts the account or the user cancels. The fields are
  // declared outside the loop, so a refused entry comes back as typed.
  for (;;) {
    const auto dialogues = DialoguesLoginServeur();
    if (!dialogues || !dialogues->DemanderPremierSuperAdministrateur(
                          LoginServeurAdministre_RS_TitreSuperAdministrateur,
                          LoginServeurAdministre_RS_TexteSuperAdministrateur, options, tailleMin,
                          FServeur->InformationApplication(), nom, prenom, login, motDePasse))
      return false;
    try {
      gestion->CreerPremierSuperAdministrateur(nom, prenom, login, motDePasse);
      // Replaces the pending credentials with those of the new account, so the reconnection that
      // follows logs in as the super-administrator.
      FLoginEnAttente = login.Dupliquer();
      FMotDePasseEnAttente = motDePasse.Dupliquer();
      ALogin = login.Dupliquer();
      return true;
    } catch (const Exception& erreur) {
      MessageAlerte(erreur.Message());
    }
  }
}

// Uses up the pending credentials, so a second call with nothing memorised in between locks the
// console. Failures of the login are not raised: they lock the console too.
void TLoginServeurAdministre::ReconnecterAvecIdentifiantsEnAttente(TypeJetonLogin& AJeton,
                                                                   uint32_t& AIdentUtilisateur, bool ANotifier) {
  QString login;
  QString motDePasse;
  const TEffacementEnFin effacementLogin(login);
  const TEffacementEnFin effacementMotDePasse(motDePasse);
  if (!ExtraireIdentifiants(login, motDePasse)) {
    ForcerVerrouillage();
    return;
  }
  // Updates are off while the session changes. The handler below lets no Exception out, so the
  // last line turns them on again after a failure as well.
  FServeur->SetActualisationActive(false);
  try {
    // The previous user session is left first, so the login calls run under the application's
    // session.
    FServeur->GestionSessions()->RevenirSessionApplicative();
    AuthentifierAvecIdentifiants(login, motDePasse, AJeton, AIdentUtilisateur);
    if (ANotifier) {
      const TypeLoginOffusque offusque = TypeLoginOffusque::Create(login);
      FIdSessionClient = AJeton;
      AbonnesLogin()->SurReussiteLogin(offusque, AJeton, AIdentUtilisateur);
    }
  } catch (const Exception&) {
    ForcerVerrouillage();
  }
  FServeur->SetActualisationActive(true);
}

// An empty text is stored as an empty value, so passing two empty texts forgets both.
void TLoginServeurAdministre::MemoriserIdentifiants(const QString& ALogin, const QString& AMotDePasse) {
  FLoginEnAttente = ALogin.isEmpty() ? TypeLoginOffusque() : TypeLoginOffusque::Create(ALogin);
  FMotDePasseEnAttente = AMotDePasse.isEmpty() ? TypeMotDePasseOffusque() : TypeMotDePasseOffusque::Create(AMotDePasse);
}

bool TLoginServeurAdministre::ExtraireIdentifiants(QString& ALogin, QString& AMotDePasse) {
  // The outputs are emptied before the test, so a false result never leaves older text in them.
  EffacerTexte(ALogin);
  EffacerTexte(AMotDePasse);
  if (FLoginEnAttente.EstVide() || FMotDePasseEnAttente.EstVide()) return false;
  ALogin = FLoginEnAttente.EnClair();
  AMotDePasse = FMotDePasseEnAttente.EnClair();
  // The clear copies are already made, so each pair of credentials serves once.
  OublierIdentifiants();
  return true;
}

void TLoginServeurAdministre::OublierIdentifiants() {
  FLoginEnAttente = TypeLoginOffusque();
  FMotDePasseEnAttente = TypeMotDePasseOffusque();
}

// The subscribers are told first, while the session is still open on the server; closing it comes
// last.
void TLoginServeurAdministre::SurVerrouillage() {
  AbonnesLogin()->SurDeLogin(true);
  OublierIdentifiants();
  // The console's client session goes with the login; the lock itself never fails.
  const TGUID session = std::exchange(FIdSessionClient, TGUID());
  if (session.EstVide()) return;
  // The server's own sessions: those its calls' annex data are read from.
  const IPtr<IGestionSessionsUtilisateurs> sessions = FServeur->GestionSessions();
  try {
    // Back to the application's session first, so the one being closed is no longer the current
    // one.
    sessions->RevenirSessionApplicative();
    sessions->FermerSessionClient(session, FServeur->InterlocuteurServeur());
  } catch (const Exception&) {
  }
}

void TLoginServeurAdministre::NotifierBaseUtilisateursPrete() {
  AbonnesLogin()->SurServeurBaseUtilisateursPret();
}

TTraitementDiffereDeverrouillerGestionServeurAdministre::TTraitementDiffereDeverrouillerGestionServeurAdministre(
    TEntiteAdministrable* AEntite, std::function<bool()> AApplicationReduite)
    : TTraitementDiffereAbonneEntiteAdministrable(AEntite),
      FApplicationReduite(AApplicationReduite ? std::move(AApplicationReduite) : &ApplicationConsoleReduite) {}

bool TTraitementDiffereDeverrouillerGestionServeurAdministre::Executer() {
  TEntiteAdministrable* entite = Entite();
  if (!entite) return false;
  // The conditions are tested when the treatment runs, not when it was queued, so a server
  // unlocked meanwhile brings up no dialog.
  if (entite->Verrouille() && entite->AEteAffiche() && !FApplicationReduite()) entite->Deverrouiller();
  return true;
}

bool TTraitementDiffereGestionAuthentificationSpecialHebergement::Executer() {
  auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(Entite());
  // An entity of another type has no such mode: nothing is done, and false is returned only when
  // the entity is gone.
  if (!serveur) return Entite() != nullptr;
  uint8_t mode = MDSH_Aucun;
  try {
    if (const auto service = ServiceDuServeurLogin<IServiceASAuthentification>(serveur, true))
      mode = service->GetModeDeverrouillageSpecialHebergement();
  } catch (const Exception&) {
    mode = MDSH_Aucun;
  }
  // Written after a failure too, so a mode read at an earlier connection does not stay in force.
  serveur->SetModeDeverrouillageSpecialHebergement(mode);
  return true;
}

bool ApplicationConsoleReduite() {
  // Without a QApplication there are no widgets to inspect, and the answer is false.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  bool visible = false;
  for (QWidget* fenetre : QApplication::topLevelWidgets()) {
    if (!fenetre->isVisible()) continue;
    // One shown window that is not minimised settles the answer. Two minimised windows and a
    // hidden one give true; hidden windows alone leave visible false.
    if (!fenetre->isMinimized()) return false;
    visible = true;
  }
  return visible;
}
