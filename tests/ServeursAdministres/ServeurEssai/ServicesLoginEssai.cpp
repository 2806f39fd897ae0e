/*
 * Serves the login side of a test Orq server from a scripted state: identification, challenge and
 * answer, session opening, creation of the first administrator, and options. A login goes through
 * InitialiserLogin, IdentifierUtilisateur, AuthentifierUtilisateur and SeLoguer; the progress
 * travels in opaque bytes that the caller hands back at each step. AuthentificationNecessaire can
 * skip the first three by granting a login at once. Granted logins wait in a table shared by the
 * whole process until SeLoguer takes them. Channel keying is put off to an idle turn, after the
 * reply carrying the secret. ServirLoginEssai attaches all this to each new interlocutor, over one
 * shared state.
 */
#include "ServeurEssai/ServicesLoginEssai.h"

#include "ServeurEssai/ServeurOrqEssai.h"

#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Communication/Interlocuteurs/InvocateurInterlocuteur.h"
#include "Communication/Interlocuteurs/UtilitaireInterlocuteursDistants.h"
#include "ServeursAdministres/Messages/I_MessagesServeur.h"
#include "ServeursAdministres/Messages/NotificationsServeurAdministre.h"
#include "Reseau/Chiffrement/Hachage.h"
#include "Reseau/Chiffrement/InstanciateurChiffreur.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QSet>

namespace serveur_essai {

namespace {

// First byte of the opaque data, telling the stage: a login still being identified, or one already
// granted. AuthentifierUtilisateur refuses data that does not start with the first.
constexpr char kAttenteIdentification = 'L';
constexpr char kAuthentifie = 'A';
// Travels in the opaque data like a real index. Being the largest 32-bit value, it fails the range
// check in AuthentifierUtilisateur, so an unknown login is refused there and not at
// identification.
constexpr uint32_t kUtilisateurInconnu = 0xFFFFFFFFu;

QByteArray AleaEssai(int ATaille) {
  QByteArray octets(ATaille, '\0');
  for (char& octet : octets) octet = static_cast<char>(QRandomGenerator::global()->bounded(256));
  return octets;
}

// Low byte first: 0x01020304 gives the bytes 04 03 02 01. LireEntier32Essai reads the same order,
// so the two must change together.
QByteArray Entier32Essai(uint32_t AValeur) {
  QByteArray octets(4, '\0');
  for (int i = 0; i < 4; ++i) octets[i] = static_cast<char>((AValeur >> (8 * i)) & 0xFF);
  return octets;
}

// The caller must make sure that four bytes exist from APosition on; nothing is checked here.
uint32_t LireEntier32Essai(const QByteArray& AOctets, int APosition) {
  uint32_t valeur = 0;
  // The passage through uint8_t matters where char is signed: a byte such as 0xFF would otherwise
  // be sign-extended and fill the higher bytes of the result.
  for (int i = 0; i < 4; ++i) valeur |= static_cast<uint32_t>(static_cast<uint8_t>(AOctets[APosition + i])) << (8 * i);
  return valeur;
}

// Derives the cipher from the login and the salted print of the password, under the user's two
// comparison modes. AuthentifierUtilisateur uses it twice: to check the caller's answer to the
// challenge, then to encrypt the reply.
IPtr<IChiffreur> AuthentifiantEssai(const TUtilisateurServeurEssai& AUtilisateur) {
  const TypeMotDePasseOffusque empreinte =
      EmpreinteMotDePasseSalee(TypeMotDePasseOffusque::Create(AUtilisateur.MotDePasse),
                               TypeMotDePasseOffusque::Create(AUtilisateur.Sel),
                               AUtilisateur.ModeComparaisonMotDePasse != 0);
  return CreerChiffreurIdentifiants(TypeLoginOffusque::Create(AUtilisateur.Login), AUtilisateur.ModeComparaisonLogin,
                                    empreinte);
}

// The logins granted and not yet used, by opaque data: the user.
QHash<QByteArray, uint32_t>& LoginsAccordesEssai() {
  // One table for the process, not one per interlocutor: a login granted through one can be used
  // through another. Entries leave only through the take in SeLoguer.
  static QHash<QByteArray, uint32_t> accordes;
  return accordes;
}

// Gives 17 bytes, the stage letter and 16 random ones, which serve as the key under which SeLoguer
// finds the user's identifier.
QByteArray AccorderLoginEssai(uint32_t AIdent) {
  const QByteArray opaques = kAuthentifie + AleaEssai(16);
  LoginsAccordesEssai().insert(opaques, AIdent);
  return opaques;
}

void PublierServiceEssai(TInterlocuteur* AInterlocuteur, const IPtr<IInfoServiceInvocable>& ADescription,
                         IInterface* AObjet) {
  const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>(ADescription.get(), TousTypesDeClient, false);
  proxy->SetObjetServi(AObjet);
  AInterlocuteur->GetListeProxies()->AjouterProxy(proxy.get());
}

// The channels to key at the next idle turn: the caller's identifier and the secret.
class TChiffrementDiffereEssai : public TServiceTalmeoNonReentrant {
  ORQ_CLASSE(TChiffrementDiffereEssai, TServiceTalmeoNonReentrant)

 public:
  TChiffrementDiffereEssai(TInterlocuteur* AInterlocuteur, int* AChiffrements)
      : FInterlocuteur(AInterlocuteur), FChiffrements(AChiffrements) {}
  void Demander(const TGUID& AAppelant, const QByteArray& ASecret) { FDemandes.append({AAppelant, ASecret}); }
  bool Executer() override {
    // The list is emptied before the work starts, so a request added while the loop runs waits for
    // the next turn instead of changing the list being read.
    const auto demandes = std::exchange(FDemandes, {});
    const IPtr<IInterlocuteur> interlocuteur(static_cast<IInterlocuteur*>(FInterlocuteur));
    for (const auto& [appelant, secret] : demandes) {
      // The console's interlocutor that the caller is, or that the caller's route goes through.
      QSet<TGUID> route{appelant};
      // The caller may sit behind other interlocutors. Every interlocutor on its route is a
      // candidate, since the channel to key is the one directly reachable from here.
      for (const TypeInfoEtapeItineraire& etape : interlocuteur->GetItineraire(appelant))
        if (etape.EstInterlocuteur) route.insert(etape.IDInterlocuteur);
      for (const IPtr<IInterlocuteur>& image : interlocuteur->GetInterlocuteursJoignables())
        if (route.contains(image->GetIdentifiant()) || route.contains(image->GetIdOrigine())) {
          if (TransmettreSecretChiffrement(image, secret)) ++*FChiffrements;
          break;
        }
    }
    return true;
  }

 private:
  // Raw pointers to the interlocutor and to a counter inside the shared state: both must outlive
  // this service's registration, which the destructor of TServicesLoginEssai ends.
  TInterlocuteur* FInterlocuteur;
  int* FChiffrements;
  QList<QPair<TGUID, QByteArray>> FDemandes;
};

// The notifications the server sends, each a proxy toward its consoles.
class TDeclNotificationsServeurEssai : public TDeclProxyNotification {
  ORQ_CLASSE(TDeclNotificationsServeurEssai, TDeclProxyNotification)

 public:
  using TDeclProxyNotification::TDeclProxyNotification;

 protected:
  void DefinirProxies() override {
    for (const IPtr<IInfoServiceInvocable>& description :
         {DescriptionLocale<IFabriqueProgressionAsync>(), DescriptionLocale<INotifieurCSAdministrationApplicatifServeur>(),
          DescriptionLocale<IAbonneClientSvcMaj>(), DescriptionLocale<INotificationMessagesServeur>()})
      DeclarerProxy(CreerInterface<TProxyGeneriqueServiceInvocable>(description.get(), TousTypesDeClient, true).get());
  }
};

}  // namespace

// AEtat is kept as a plain pointer and must outlive this object, whose destructor still writes to
// it. The object frees itself on its last release.
TServicesLoginEssai::TServicesLoginEssai(TEtatLoginServeurEssai* AEtat, TInterlocuteur* AInterlocuteur,
                                         const IPtr<IGestionSessionsUtilisateurs>& ASessions)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FEtat(AEtat),
      FInterlocuteur(AInterlocuteur),
      FSessions(ASessions),
      FChiffrementDiffere(CreerInterface<TChiffrementDiffereEssai>(AInterlocuteur, &AEtat->Chiffrements)) {
  // Registered for idle turns, so that requests are handled outside the call that made them.
  TServicesApplication::Ajouter(FChiffrementDiffere, dsiIdle, psiIndifferent, true);
  FEtat->Interlocuteurs.append(AInterlocuteur);
}

TServicesLoginEssai::~TServicesLoginEssai() {
  FEtat->Interlocuteurs.removeAll(FInterlocuteur);
  // Without this removal the idle loop could still run a service that points to an interlocutor
  // already gone.
  TServicesApplication::Enlever(FChiffrementDiffere);
}

// The same object answers for the four services; each gets its own proxy in the interlocutor's
// list. The notifications go the other way, toward the consoles, and are declared apart.
void TServicesLoginEssai::Publier() {
  PublierServiceEssai(FInterlocuteur, DescriptionServiceASAuthentification(), CommeIInterface());
  PublierServiceEssai(FInterlocuteur, DescriptionLocale<IServiceASAuthentificationAsync>(), CommeIInterface());
  PublierServiceEssai(FInterlocuteur, DescriptionLocale<IServiceASGestionUtilisateurs>(), CommeIInterface());
  PublierServiceEssai(FInterlocuteur, DescriptionLocale<IServiceASOptionsDynamiquesServeur>(), CommeIInterface());
  TDeclProxyNotification::Declarer<TDeclNotificationsServeurEssai>(
      FInterlocuteur->GetGestionnaireInvocateursMultiples(),
      CreerInvocateurNotification(FInterlocuteur, TousTypesDeClient).get());
}

// The clear text is the identifier on 4 bytes, one byte for the creation flag, then the secret.
// Identifier 1 with creation needed gives 01 00 00 00 01 followed by the secret. A forged reply
// returns before the keying request, so the channel is then left as it was.
QByteArray TServicesLoginEssai::ReponseChiffree(IChiffreur* AChiffreur, uint32_t AIdent, bool ANecessiteCreation) {
  if (FEtat->ReponsesForgees) {
    // Random bytes decipher now and then (one padding in 256 is valid): draw again until they do not.
    QByteArray forgee, clairForge;
    do forgee = AleaEssai(48);
    while (AChiffreur->EssayerDechiffrer(forgee, clairForge));
    return forgee;
  }
  QByteArray clair = Entier32Essai(AIdent);
  clair.append(ANecessiteCreation ? '\x01' : '\x00');
  clair.append(FEtat->Secret);
  // Only queues the request: the caller learns the secret from this very reply, so the channel
  // must not change before it has left.
  ChiffrerCanalAppelantApresReponse();
  return AChiffreur->Chiffrer(clair);
}

void TServicesLoginEssai::ChiffrerCanalAppelantApresReponse() {
  // The caller's identifier is read now, while its call is being served; by the idle turn another
  // call may have taken its place. The cast holds because the constructor creates exactly this
  // class.
  static_cast<TChiffrementDiffereEssai*>(FChiffrementDiffere.get())
      ->Demander(FInterlocuteur->GetIdAppelant(), FEtat->Secret);
}

// Grants a login without credentials in two cases: the server has no user yet, or the hosted case
// meets the MDSH_Talmeo mode. Otherwise both the result and the opaque data come back empty, and
// the counter does not move.
QByteArray TServicesLoginEssai::AuthentificationNecessaire(bool ACasHeberge, QByteArray& ADonneesOpaques) {
  ADonneesOpaques.clear();
  const bool nouveau = FEtat->Utilisateurs.isEmpty();
  const bool special = ACasHeberge && FEtat->ModeSpecial == MDSH_Talmeo;
  if (!nouveau && !special) return {};
  ++FEtat->AuthentificationsAutomatiques;
  // Identifier 1 is the one CreerPremierSuperAdministrateur will give to the first user. The
  // special mode on a server that has users logs in as 0; with no user, 1 wins even in that mode.
  const uint32_t ident = nouveau ? 1 : 0;
  ADonneesOpaques = AccorderLoginEssai(ident);
  const IPtr<IChiffreur> chiffreur = CreerChiffreurAuthentificationAutomatique();
  return ReponseChiffree(chiffreur.get(), ident, nouveau);
}

QByteArray TServicesLoginEssai::InitialiserLogin() {
  // The hook runs once, and first, so it can still script the refusals tested below. It is taken
  // out of the state before being called, which lets it install another for the next call.
  if (FEtat->SurInitialiserLogin) std::exchange(FEtat->SurInitialiserLogin, {})();
  // A countdown: with 2, the next two calls throw and the third goes on.
  if (FEtat->NonAutorises > 0) {
    --FEtat->NonAutorises;
    throw ESANonAutorise();
  }
  if (FEtat->LoginSuspendu) return {};
  // 17 bytes: the stage letter and 16 random ones, so each attempt gets a fresh challenge.
  return kAttenteIdentification + AleaEssai(16);
}

// Finds the user by the print of the login and appends its index to the opaque data, which grow
// from 17 to 21 bytes. A print that cannot be read is treated like an unknown login.
TypeReponseIdentificationASUtilisateur TServicesLoginEssai::IdentifierUtilisateur(
    QByteArray& ADonneesOpaques, const QByteArray& AEmpreinteLoginOffusquee) {
  TypeReponseIdentificationASUtilisateur reponse;
  QByteArray empreinte;
  uint32_t indice = kUtilisateurInconnu;
  if (EssayerDesoffusquerOctets(AEmpreinteLoginOffusquee, empreinte))
    for (int i = 0; i < FEtat->Utilisateurs.size(); ++i)
      if (EmpreinteLogin(FEtat->Utilisateurs[i].Login) == empreinte) indice = static_cast<uint32_t>(i);
  if (indice == kUtilisateurInconnu) {
    // An unknown login gets a salt all the same: the answer tells nothing.
    reponse.AleaPourEmpreinteMotDePasse = TypeMotDePasseOffusque::Create(QString::fromLatin1(AleaEssai(8).toHex()));
  } else {
    const TUtilisateurServeurEssai& utilisateur = FEtat->Utilisateurs[static_cast<int>(indice)];
    reponse.ModeComparaisonLogin = utilisateur.ModeComparaisonLogin;
    reponse.ModeComparaisonMotDePasse = utilisateur.ModeComparaisonMotDePasse;
    reponse.AleaPourEmpreinteMotDePasse = TypeMotDePasseOffusque::Create(utilisateur.Sel);
  }
  ADonneesOpaques.append(Entier32Essai(indice));
  return reponse;
}

// Checks that the answer is the encryption of the whole 21 opaque bytes under the user's cipher,
// then replaces them with a granted login. Refusals return nothing.
QByteArray TServicesLoginEssai::AuthentifierUtilisateur(QByteArray& ADonneesOpaques, const QByteArray& AReponseDefi) {
  const QByteArray opaques = ADonneesOpaques;
  // Emptied before the checks, so that every refusal leaves the caller without opaque data to go
  // on with. The counter below includes the refused attempts.
  ADonneesOpaques.clear();
  ++FEtat->Authentifications;
  // 21 is 1 letter, 16 random bytes and the 4-byte index, which therefore starts at position 17.
  // This test also guarantees the bytes that LireEntier32Essai reads.
  if (opaques.size() != 21 || opaques[0] != kAttenteIdentification) return {};
  const uint32_t indice = LireEntier32Essai(opaques, 17);
  if (indice >= static_cast<uint32_t>(FEtat->Utilisateurs.size())) return {};
  const TUtilisateurServeurEssai& utilisateur = FEtat->Utilisateurs[static_cast<int>(indice)];
  const IPtr<IChiffreur> authentifiant = AuthentifiantEssai(utilisateur);
  if (!authentifiant->EstChiffrementDe(opaques, AReponseDefi)) return {};
  ADonneesOpaques = AccorderLoginEssai(utilisateur.Ident);
  return ReponseChiffree(authentifiant.get(), utilisateur.Ident, false);
}

// Turns a granted login into a session and its token. On refusal the token stays null and the
// message says why.
bool TServicesLoginEssai::SeLoguer(const QByteArray& ADonneesOpaques, TypeJetonLogin& AJetonObtenu,
                                   QString& AMessageRefus) {
  AJetonObtenu = TGUID();
  if (!LoginsAccordesEssai().contains(ADonneesOpaques)) {
    AMessageRefus = QStringLiteral("Authentification inconnue.");
    return false;
  }
  // Taken out before the scripted refusal is looked at: a refused login is used up too, and a
  // second try with the same data gets the unknown message.
  const uint32_t ident = LoginsAccordesEssai().take(ADonneesOpaques);
  if (!FEtat->RefusSeLoguer.isEmpty()) {
    AMessageRefus = FEtat->RefusSeLoguer;
    return false;
  }
  AJetonObtenu = TGUID::Nouveau();
  // The token names the session the console's next calls run in: their annex data carry it.
  FSessions->CreerSessionClientExecutable(ZKV_ORQ, GAT_AdminServeurDonnees, VersionExecutable(), QString(), true,
                                          TGUID(), false, AJetonObtenu, TGUID::Nouveau(),
                                          FInterlocuteur->GetIdAppelant(), nullptr, 3,
                                          static_cast<TypeStatutConnexion>(0), 0, ident, 0, ML_ModeAdministratif,
                                          false, 0);
  FEtat->Jetons.append(AJetonObtenu);
  return true;
}

TypeModeDeverrouillageSpecialHebergement TServicesLoginEssai::GetModeDeverrouillageSpecialHebergement() {
  return FEtat->ModeSpecial;
}

TypeEtatBaseUtilisateurPrete TServicesLoginEssai::BaseUtilisateursPrete() { return FEtat->EtatBase; }

// Only counts the call; the tokens recorded in the state stay there.
void TServicesLoginEssai::SeDeloguer() { ++FEtat->Deconnexions; }

void TServicesLoginEssai::RecupererOptionsGenerationMotDePasse(int32_t& ATailleMin,
                                                               TypeOptionsGenerationMotDePasse& AOptions) {
  ATailleMin = FEtat->TailleMinMotDePasse;
  AOptions = FEtat->OptionsMotDePasse;
}

// Adds the user after checking the password against the state's rules; the second parameter is
// ignored. The new user then makes AuthentificationNecessaire stop treating the server as new.
void TServicesLoginEssai::CreerPremierSuperAdministrateur(const QString& ANom, const QString&,
                                                          const TypeLoginOffusque& ALogin,
                                                          const TypeMotDePasseOffusque& AMotDePasse) {
  // A scripted refusal serves once: it is cleared as it is thrown, so the next attempt reaches the
  // real checks.
  if (!FEtat->RefusCreation.isEmpty()) throw Exception(std::exchange(FEtat->RefusCreation, QString()));
  // The server holds its own rules, whatever the console checked.
  QStringList interdites;
  // The name and the login are forbidden words only under this option; otherwise the list passed
  // on is empty.
  if (FEtat->OptionsMotDePasse.Contient(OGMDP_AvecControleIdentifiantDifferent)) interdites = {ANom, ALogin.EnClair()};
  TypesPwdChar manquants;
  bool tropCourt = false, repetitions = false, chaines = false;
  if (!TUtilitaireMotDePasse::VerifContrainte(FEtat->TailleMinMotDePasse, FEtat->OptionsMotDePasse,
                                              AMotDePasse.EnClair(), interdites, false, false, manquants, tropCourt,
                                              repetitions, chaines))
    throw Exception(QString::fromUtf8(RefusMotDePasseEssai));
  TUtilisateurServeurEssai utilisateur;
  utilisateur.Login = ALogin.EnClair();
  utilisateur.MotDePasse = AMotDePasse.EnClair();
  // The count before the addition, plus one: the first user gets 1, the identifier already
  // announced by the automatic login.
  utilisateur.Ident = static_cast<uint32_t>(FEtat->Utilisateurs.size()) + 1;
  FEtat->Utilisateurs.append(utilisateur);
}

QString TServicesLoginEssai::GetFluxXML() { return FEtat->FluxOptions; }

// Records each sending with its two lists, then makes the received text the current one, which
// GetFluxXML returns from then on.
void TServicesLoginEssai::SetFluxXML(const QString& AFluxXML, TTableauOuvert<QString> AOptionsASauvegarder,
                                     TTableauOuvert<QString> AFichiersOptionsASupprimer) {
  TEnvoiOptionsEssai envoi;
  envoi.Flux = AFluxXML;
  for (const QString& nom : AOptionsASauvegarder) envoi.OptionsASauvegarder.append(nom);
  for (const QString& nom : AFichiersOptionsASupprimer) envoi.FichiersASupprimer.append(nom);
  FEtat->EnvoisOptions.append(envoi);
  FEtat->FluxOptions = AFluxXML;
}

// Users are added to those already in the state, while the mode, refusals and countdown are
// overwritten, with their defaults when absent. Values are applied as they are read: an exception
// leaves the earlier ones in place.
void AppliquerScenarioLogin(const QJsonObject& ALogin, TEtatLoginServeurEssai& AEtat) {
  for (const QJsonValue& valeur : ALogin.value(QStringLiteral("utilisateurs")).toArray()) {
    const QJsonObject utilisateur = valeur.toObject();
    TUtilisateurServeurEssai u;
    u.Login = utilisateur.value(QStringLiteral("login")).toString();
    u.MotDePasse = utilisateur.value(QStringLiteral("motDePasse")).toString();
    // Without a numeric "ident", the rank serves: the first user of an empty state gets 1, the
    // second 2.
    u.Ident = static_cast<uint32_t>(utilisateur.value(QStringLiteral("ident")).toInt(AEtat.Utilisateurs.size() + 1));
    if (u.Login.trimmed().isEmpty() || u.MotDePasse.isEmpty())
      throw Exception(QStringLiteral("Utilisateur du scénario illisible."));
    AEtat.Utilisateurs.append(u);
  }
  const int mode = ALogin.value(QStringLiteral("modeSpecial")).toInt(MDSH_Aucun);
  if (mode < MDSH_Aucun || mode > MDSH_Academie) throw Exception(QStringLiteral("Mode spécial du scénario illisible."));
  AEtat.ModeSpecial = static_cast<TypeModeDeverrouillageSpecialHebergement>(mode);
  AEtat.RefusSeLoguer = ALogin.value(QStringLiteral("refusSeLoguer")).toString();
  AEtat.RefusCreation = ALogin.value(QStringLiteral("refusCreation")).toString();
  AEtat.NonAutorises = ALogin.value(QStringLiteral("nonAutorises")).toInt(0);
  const QJsonValue regles = ALogin.value(QStringLiteral("reglesMotDePasse"));
  // Without this member the state keeps its password rules; with it, the options start again from
  // none, even if the object lists no options.
  if (regles.isUndefined()) return;
  if (!regles.isObject()) throw Exception(QStringLiteral("Règles de mot de passe du scénario illisibles."));
  AEtat.TailleMinMotDePasse = regles.toObject().value(QStringLiteral("tailleMin")).toInt(AEtat.TailleMinMotDePasse);
  // The position in this list is cast to TypeOptionGenerationMotDePasse, so the order must follow
  // that enumeration: "chiffre", at rank 1, gives the value 1.
  const QStringList noms = {QStringLiteral("lettre"), QStringLiteral("chiffre"), QStringLiteral("special"),
                            QStringLiteral("majMin"), QStringLiteral("identifiantDifferent")};
  AEtat.OptionsMotDePasse = {};
  for (const QJsonValue& option : regles.toObject().value(QStringLiteral("options")).toArray()) {
    const qsizetype rang = noms.indexOf(option.toString());
    if (rang < 0) throw Exception(QStringLiteral("Règles de mot de passe du scénario illisibles."));
    AEtat.OptionsMotDePasse += static_cast<TypeOptionGenerationMotDePasse>(rang);
  }
}

TEtatLoginServeurEssai EtatLoginParDefautEssai() {
  TEtatLoginServeurEssai etat;
  TUtilisateurServeurEssai utilisateur;
  utilisateur.Login = QString::fromLatin1(LoginParDefautEssai);
  utilisateur.MotDePasse = QString::fromLatin1(MotDePasseParDefautEssai);
  utilisateur.Ident = 1;
  etat.Utilisateurs.append(utilisateur);
  return etat;
}

// No "login" member gives the default user; false returns false and leaves the state alone; an
// object starts from a blank state, so an empty one describes a server without users. Other
// values, true included, raise an error. Replacing the state also clears its list of
// interlocutors, so this belongs before the server makes them.
bool AppliquerScenarioLoginProgramme(const QJsonObject& AScenario, TEtatLoginServeurEssai& AEtat) {
  const QJsonValue login = AScenario.value(QStringLiteral("login"));
  if (login.isUndefined()) {
    AEtat = EtatLoginParDefautEssai();
    return true;
  }
  if (login == QJsonValue(false)) return false;
  if (!login.isObject()) throw Exception(QStringLiteral("Membre « login » du scénario illisible."));
  AEtat = TEtatLoginServeurEssai();
  AppliquerScenarioLogin(login.toObject(), AEtat);
  return true;
}

// Takes effect for interlocutors made after this call, and replaces the handler set before. AEtat
// is captured as a pointer and must live as long as the server may create interlocutors.
void ServirLoginEssai(TServeurOrqEssai& AServeur, TEtatLoginServeurEssai* AEtat) {
  const IPtr<IGestionSessionsUtilisateurs> sessions = AServeur.GestionSessions();
  AServeur.SurNouvelInterlocuteur = [AEtat, sessions](TInterlocuteur* AInterlocuteur) {
    // No reference to the new object is kept here: after this statement it lives only through
    // those that its publication holds.
    CreerInterface<TServicesLoginEssai>(AEtat, AInterlocuteur, sessions)->Publier();
  };
}

}  // namespace serveur_essai
