#pragma once
// The login to an administered server. Every server keeps the console locked until somebody logs in on it: the
// login first tries the automatic authentication that a server may grant without credentials (a new server
// without users, the special-hosting unlock), otherwise asks a login and a password, at most three failed
// authentications in a row, and answers the server's challenge with the authenticator made from them. The
// server's answer, once deciphered, gives the user, whether the first super-administrator must be created, and
// the session secret that keys the channel from then on. Main thread only.
//
// The credentials kept for a later re-login stay obfuscated, and are wiped once extracted, on lock, or when the
// treatment that needed them is dropped. The dialogs belong to later layers: they are reached through
// IDialoguesLoginServeur, registered in the extension dictionary (none: the login is cancelled).

#include "Application/InformationApplication.h"
#include "Communication/Authentification/ServiceASAuthentification.h"
#include "Reseau/Chiffrement/Chiffreur.h"
#include "Reseau/Chiffrement/IdentifiantsOffusques.h"
#include "Reseau/Chiffrement/UtilitaireMotDePasse.h"
#include "Serialisation/Services/InvocateurMultiple.h"
#include "ServeursAdministres/Sessions/I_GestionSessionsUtilisateurs.h"
#include "ServeursAdministres/TraitementsDiffereServeur.h"

#include <QList>
#include <QString>
#include <cstdint>

class TGestionServeurAdministreSignale;

ORQ_TEXTE(LoginServeurAdministre_RS_ConnexionAuServeur_SS, "Connexion au serveur %s (%s)")
ORQ_TEXTE(LoginServeurAdministre_RS_ConnexionAuServeur_S, "Connexion au serveur %s")
ORQ_TEXTE(LoginServeurAdministre_RS_CePoste, "serveur de ce poste")
ORQ_TEXTE(LoginServeurAdministre_RS_DeverrouillerInterface, "Voulez-vous déverrouiller l'interface utilisateur ?")
ORQ_TEXTE(LoginServeurAdministre_RS_SpecialHebergement, "SPECIAL HEBERGEMENT !!!")
ORQ_TEXTE(LoginServeurAdministre_RS_PlusAutorise,
          "Vous n'êtes temporairement plus autorisé à vous authentifier, veuillez réessayer plus tard.")
ORQ_TEXTE(LoginServeurAdministre_RS_NonAuthentique,
          "Ce serveur n'est pas authentique, veuillez contacter votre administrateur.")
ORQ_TEXTE(LoginServeurAdministre_RS_TitreSuperAdministrateur, "Création d'un superadministrateur")
ORQ_TEXTE(LoginServeurAdministre_RS_TexteSuperAdministrateur,
          "La mise en service de la base nécessite la création d'au moins un superadministrateur qui aura tous les "
          "droits sur la base et ses données.\r\nMerci de renseigner tous les champs ci-dessous afin de créer le "
          "premier superadministrateur.")

// The login events of a server. SurMemorisationLogin: a login was remembered (empty after an automatic
// authentication or on a server that was not locked). SurServeurBaseUtilisateursPret: the server's user base
// became ready. SurDeLogin: the console logged out of the server (ASurVerrouillage: because it locked).
ORQ_INTERFACE_INVOCABLE(IAbonneEvenementLoginServeurAdministre, IInterface, "{09C52222-472F-46F2-9C2A-C4B98436B408}",
                        (void, SurMemorisationLogin, (const TypeLoginOffusque&, ALogin)),
                        (void, SurServeurBaseUtilisateursPret),
                        (void, SurReussiteLogin, (const TypeLoginOffusque&, ALogin),
                         (const TypeJetonLogin&, AIdSession), (uint32_t, AIdentUtilisateur)),
                        (void, SurDeLogin, (bool, ASurVerrouillage)))

// The dialogs of the login, served by the user interface.
struct IDialoguesLoginServeur : IInterface {
  ORQ_INTERFACE(IDialoguesLoginServeur, IInterface, "{7D3A9E15-2B64-4C8F-A0D1-5E96B3C7F284}")
  // The connection dialog (its default caption for an empty ACaption), the proposed login filled in; true on OK
  // with the typed login and password.
  virtual bool DemanderIdentifiantEtMotDePasse(const QString& ACaption, const QString& AMessage,
                                               const QString& ALoginPropose, QString& ALogin,
                                               QString& AMotDePasse) = 0;
  // The first super-administrator dialog, its fields filled with the four values; true on OK with the typed ones.
  virtual bool DemanderPremierSuperAdministrateur(const QString& ATitre, const QString& ATexte,
                                                  const TypeOptionsGenerationMotDePasse& AOptions,
                                                  int32_t ATailleMin,
                                                  const IPtr<IInformationApplication>& AInformation, QString& ANom,
                                                  QString& APrenom, TypeLoginOffusque& ALogin,
                                                  TypeMotDePasseOffusque& AMotDePasse) = 0;
};

class TLoginServeurAdministre {
 public:
  // How long a login waits for the server's connection to come back (the console tries again every 4 s).
  static constexpr int64_t DelaiConnexionLoginMs = 15000;

  explicit TLoginServeurAdministre(TGestionServeurAdministreSignale* AServeur);
  TLoginServeurAdministre(const TLoginServeurAdministre&) = delete;
  TLoginServeurAdministre& operator=(const TLoginServeurAdministre&) = delete;

  // True when a user is (or already was) logged in. False at once, the server staying locked, while the server is
  // not connected.
  bool Deverrouiller();
  // True when an interactive login is still needed.
  bool TenterAuthentificationAutomatique(bool ACasHeberge, TypeJetonLogin& AJeton, uint32_t& AIdentUtilisateur);
  // Raises on failure (ESAEchecAuthentification for wrong credentials or a refused login).
  void AuthentifierAvecIdentifiants(const QString& ALogin, const QString& AMotDePasse, TypeJetonLogin& AJeton,
                                    uint32_t& AIdentUtilisateur);
  // Keys the channel toward the server with the answer's secret; raises "Ce serveur n'est pas authentique…" for
  // an answer that does not decipher into a record.
  void DechiffrerReponseAuthentification(IChiffreur* AChiffreur, const QByteArray& AReponse,
                                         uint32_t& AIdentUtilisateur, bool& ANecessiteCreationSuperAdministrateur);
  bool CreerPremierSuperAdministrateur(TypeLoginOffusque& ALogin);
  void ReconnecterAvecIdentifiantsEnAttente(TypeJetonLogin& AJeton, uint32_t& AIdentUtilisateur, bool ANotifier);
  void MemoriserIdentifiants(const QString& ALogin, const QString& AMotDePasse);
  // True only when both pending values are there: both are then handed out and wiped.
  bool ExtraireIdentifiants(QString& ALogin, QString& AMotDePasse);
  void OublierIdentifiants();
  // The console locks: the subscribers hear of the log-out, the pending credentials are wiped and the console's
  // client session of the last login is closed.
  void SurVerrouillage();
  // The server's user base became ready: the subscribers are told.
  void NotifierBaseUtilisateursPrete();

  // The multicast of the login subscribers.
  IPtr<IInvocateurMultipleInterface> GetAbonnesLogin() const { return FAbonnesLogin; }
  void AbonnerLogin(const IPtr<IAbonneEvenementLoginServeurAdministre>& AAbonne);
  void DesabonnerLogin(const IPtr<IAbonneEvenementLoginServeurAdministre>& AAbonne);

  const TypeLoginOffusque& DernierLogin() const { return FDernierLogin; }
  bool IdentifiantsEnAttente() const { return !FLoginEnAttente.EstVide() || !FMotDePasseEnAttente.EstVide(); }
  const TypeLoginOffusque& LoginEnAttente() const { return FLoginEnAttente; }
  TGestionServeurAdministreSignale* Serveur() const { return FServeur; }

 private:
  IPtr<IServiceASAuthentification> ServiceAuthentification(bool ALever);
  bool SessionUtilisateurPerdue();
  // The credentials typed, authenticated over the server's connection: a server closes a connection that has not
  // logged in within its delay and the console connects again, so the login waits for the new connection, and
  // goes over it once more when the connection went during it.
  void AuthentifierSurConnexion(const QString& ALogin, const QString& AMotDePasse, TypeJetonLogin& AJeton,
                                uint32_t& AIdentUtilisateur);
  // Returns once the server is connected over another interlocutor than APerdu, its login service there, the
  // events running; raises "La connexion au serveur a été perdue." after DelaiConnexionLoginMs without it, and
  // the silent stop when the application stops.
  void AttendreConnexion(const IPtr<IInterlocuteur>& APerdu);
  void ForcerVerrouillage();
  void LibererVerrouillage();
  IPtr<IAbonneEvenementLoginServeurAdministre> AbonnesLogin() const;

  TGestionServeurAdministreSignale* FServeur;
  TypeLoginOffusque FDernierLogin;
  TypeLoginOffusque FLoginEnAttente;
  TypeMotDePasseOffusque FMotDePasseEnAttente;
  // Whether the last deciphered answer asked for the first super-administrator.
  bool FNecessiteCreationSuperAdministrateur = false;
  // The session of the last login, closed on lock.
  TGUID FIdSessionClient;
  IPtr<IInvocateurMultipleInterface> FAbonnesLogin;
};

// Queued by the main window when the selected server changes: logs in on it when it still exists, is locked,
// shown, and the application is not minimised.
class TTraitementDiffereDeverrouillerGestionServeurAdministre : public TTraitementDiffereAbonneEntiteAdministrable {
  ORQ_CLASSE(TTraitementDiffereDeverrouillerGestionServeurAdministre, TTraitementDiffereAbonneEntiteAdministrable)

 public:
  // AApplicationReduite: whether the application is minimised (none: ApplicationConsoleReduite).
  explicit TTraitementDiffereDeverrouillerGestionServeurAdministre(TEntiteAdministrable* AEntite,
                                                                  std::function<bool()> AApplicationReduite = {});
  bool Executer() override;

 private:
  std::function<bool()> FApplicationReduite;
};

// Queued at each connection of the server: reads its special-hosting unlock mode (MDSH_Aucun on any failure).
class TTraitementDiffereGestionAuthentificationSpecialHebergement
    : public TTraitementDiffereAbonneEntiteAdministrable {
  ORQ_CLASSE(TTraitementDiffereGestionAuthentificationSpecialHebergement,
             TTraitementDiffereAbonneEntiteAdministrable)

 public:
  using TTraitementDiffereAbonneEntiteAdministrable::TTraitementDiffereAbonneEntiteAdministrable;
  bool Executer() override;
};

// Whether every shown top-level window of the application is minimised (false when none shows).
bool ApplicationConsoleReduite();
