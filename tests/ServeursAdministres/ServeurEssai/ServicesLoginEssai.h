#pragma once
// The login side of the Orq test server: its users and the authentication by challenge and response, the
// automatic authentication of a server without users and of the special-hosting unlock, the first
// super-administrator, the log-out, and the dynamic options. It derives the same authenticator as the console
// and keys its side of the channel with the session secret once its answer has left. Everything lives in a
// TEtatLoginServeurEssai that the tests script and read. Test equipment only.

#include "Application/Parametres/ServiceASOptionsDynamiquesServeur.h"
#include "Application/ServicesApplication.h"
#include "Communication/Interlocuteurs/Interlocuteur.h"
#include "Communication/Services/InvocateurMultipleCS.h"
#include "Communication/Authentification/ServiceASAuthentification.h"
#include "Communication/Authentification/ServiceASGestionUtilisateurs.h"
#include "Reseau/Chiffrement/Chiffreur.h"
#include "ServeursAdministres/Sessions/I_GestionSessionsUtilisateurs.h"

#include <QJsonObject>
#include <functional>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace serveur_essai {

struct TUtilisateurServeurEssai {
  QString Login;
  QString MotDePasse;
  uint32_t Ident = 0;
  TCompareOptions ModeComparaisonLogin = 0;
  TCompareOptions ModeComparaisonMotDePasse = 0;
  QString Sel = QStringLiteral("sel du serveur");
};

struct TEnvoiOptionsEssai {
  QString Flux;
  QStringList OptionsASauvegarder;
  QStringList FichiersASupprimer;
};

struct TEtatLoginServeurEssai {
  // None: a new server, whose automatic authentication is granted and asks for the first super-administrator.
  QList<TUtilisateurServeurEssai> Utilisateurs;
  TypeModeDeverrouillageSpecialHebergement ModeSpecial = MDSH_Aucun;
  TypeEtatBaseUtilisateurPrete EtatBase = EBUP_Prete;
  // Not empty: SeLoguer refuses with that text.
  QString RefusSeLoguer;
  // InitialiserLogin gives nothing.
  bool LoginSuspendu = false;
  // The answers carrying the secret are forged: they do not decipher.
  bool ReponsesForgees = false;
  // The next InitialiserLogin calls that raise ESANonAutorise.
  int NonAutorises = 0;
  // Run as InitialiserLogin is served, before it answers (a test acts meanwhile).
  std::function<void()> SurInitialiserLogin;
  int32_t TailleMinMotDePasse = 8;
  TypeOptionsGenerationMotDePasse OptionsMotDePasse;
  // Not empty: the next creation of a super-administrator raises it.
  QString RefusCreation;
  // The session secret given at each login.
  QByteArray Secret = QByteArrayLiteral("secret de session de l'essai");
  QString FluxOptions;

  // What happened.
  QList<TypeJetonLogin> Jetons;
  int Authentifications = 0;
  int AuthentificationsAutomatiques = 0;
  int Deconnexions = 0;
  int Chiffrements = 0;
  QList<TEnvoiOptionsEssai> EnvoisOptions;
  // The server's interlocutors that serve this state, to send its notifications through.
  QList<TInterlocuteur*> Interlocuteurs;
};

// What the server sends to every console connected to it: the notification of that interface, through the first
// interlocutor (none while none serves).
template <class I>
IPtr<I> NotificationServeurEssai(const TEtatLoginServeurEssai& AEtat) {
  if (AEtat.Interlocuteurs.isEmpty()) return nullptr;
  const IPtr<IInvocateurMultipleInterface> invocateur =
      AEtat.Interlocuteurs.first()->GetGestionnaireInvocateursMultiples()->template Invocateur<I>();
  return IPtr<I>(static_cast<I*>(invocateur->DiffuseurInterface().get()));
}

// The services of one interlocutor of the server, over a state that several may share.
class TServicesLoginEssai : public TObjetInterfacable,
                            public IServiceASAuthentification,
                            public IServiceASAuthentificationAsync,
                            public IServiceASGestionUtilisateurs,
                            public IServiceASOptionsDynamiquesServeur {
  ORQ_INTERFACES(TServicesLoginEssai, TObjetInterfacable, IServiceASAuthentification,
                 IServiceASAuthentificationAsync, IServiceASGestionUtilisateurs, IServiceASOptionsDynamiquesServeur)

 public:
  // ASessions: the server's sessions, where each login opens the session its token names.
  TServicesLoginEssai(TEtatLoginServeurEssai* AEtat, TInterlocuteur* AInterlocuteur,
                      const IPtr<IGestionSessionsUtilisateurs>& ASessions);
  ~TServicesLoginEssai() override;
  // Registers the four services in the interlocutor's proxy list, and declares the notifications it sends (progress
  // windows, labels, update stop).
  void Publier();

  // IServiceASAuthentification
  QByteArray AuthentificationNecessaire(bool ACasHeberge, QByteArray& ADonneesOpaques) override;
  QByteArray InitialiserLogin() override;
  TypeReponseIdentificationASUtilisateur IdentifierUtilisateur(QByteArray& ADonneesOpaques,
                                                               const QByteArray& AEmpreinteLoginOffusquee) override;
  QByteArray AuthentifierUtilisateur(QByteArray& ADonneesOpaques, const QByteArray& AReponseDefi) override;
  bool SeLoguer(const QByteArray& ADonneesOpaques, TypeJetonLogin& AJetonObtenu, QString& AMessageRefus) override;
  TypeModeDeverrouillageSpecialHebergement GetModeDeverrouillageSpecialHebergement() override;
  TypeEtatBaseUtilisateurPrete BaseUtilisateursPrete() override;
  // IServiceASAuthentificationAsync
  void SeDeloguer() override;
  // IServiceASGestionUtilisateurs
  void RecupererOptionsGenerationMotDePasse(int32_t& ATailleMin, TypeOptionsGenerationMotDePasse& AOptions) override;
  void CreerPremierSuperAdministrateur(const QString& ANom, const QString& APrenom, const TypeLoginOffusque& ALogin,
                                       const TypeMotDePasseOffusque& AMotDePasse) override;
  // IServiceASOptionsDynamiquesServeur
  QString GetFluxXML() override;
  void SetFluxXML(const QString& AFluxXML, TTableauOuvert<QString> AOptionsASauvegarder,
                  TTableauOuvert<QString> AFichiersOptionsASupprimer) override;

 private:
  // The record the console deciphers, enciphered by the cipher (or forged).
  QByteArray ReponseChiffree(IChiffreur* AChiffreur, uint32_t AIdent, bool ANecessiteCreation);
  // Keys the caller's channel once the answer of the call in progress has left.
  void ChiffrerCanalAppelantApresReponse();

  TEtatLoginServeurEssai* FEtat;
  TInterlocuteur* FInterlocuteur;
  IPtr<IGestionSessionsUtilisateurs> FSessions;
  // Keys the channels at the next idle turn, once the answers have left.
  IPtr<IServiceTalmeo> FChiffrementDiffere;
};

// A scenario's member "login": {"utilisateurs": [{"login", "motDePasse", "ident"}…], "modeSpecial" (0 to 2),
// "refusSeLoguer", "refusCreation" (the refusal of the next first super-administrator), "nonAutorises" (the number
// of the next login starts refused for lack of rights), "reglesMotDePasse":
// {"tailleMin", "options": ["lettre", "chiffre", "special", "majMin", "identifiantDifferent"]}}; an empty list of
// users is a new server. Raises a French error on a malformed value.
void AppliquerScenarioLogin(const QJsonObject& ALogin, TEtatLoginServeurEssai& AEtat);

// The refusal of a first super-administrator whose password breaks the server's rules.
inline constexpr const char* RefusMotDePasseEssai =
    "Le mot de passe ne respecte pas les règles de sécurité du serveur.";

// The user of the program run without a member "login" in its scenario: a server asks for a login as a real one does.
inline constexpr const char* LoginParDefautEssai = "admin";
inline constexpr const char* MotDePasseParDefautEssai = "admin";
TEtatLoginServeurEssai EtatLoginParDefautEssai();

// The program's login from its whole scenario: without a member "login", its default user; "login": false, no login
// services at all (a server that unlocks the console at once); an object, that scenario. True when the login
// services are served. Raises a French error on a member "login" of any other kind.
bool AppliquerScenarioLoginProgramme(const QJsonObject& AScenario, TEtatLoginServeurEssai& AEtat);

// Serves these services, over that state, on every interlocutor the server makes from now on.
class TServeurOrqEssai;
void ServirLoginEssai(TServeurOrqEssai& AServeur, TEtatLoginServeurEssai* AEtat);

}  // namespace serveur_essai
