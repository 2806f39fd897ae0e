#pragma once
// How mail is sent through SMTP: the server's settings with their authentication (login and password, or OAuth2),
// and what a server reports of its own mail sending. The records travel by value in remote calls and carry their
// small operations: completeness, defaults, deep copies, comparisons.
//
// Credentials are never held in clear: logins are TypeLoginOffusque, passwords, client secrets and tokens
// TypeMotDePasseOffusque. An empty credential has no obfuscated bytes; the text of a credential is its clear value,
// made for one test and wiped at once.

#include "Plateforme/TextesUtilisateur.h"
#include "Plateforme/TypeInfo.h"
#include "Reseau/Chiffrement/IdentifiantsOffusques.h"
#include "Texte/Coordonnees/NomEtAdresseEMail.h"

#include <QList>
#include <QString>
#include <cstdint>

ORQ_TEXTE(ParametresInternet_RS_ParametresSmtpIncomplets, "Les paramètres d'envoi des e-mails sont incomplets.")

enum TypeScenarioOAuth : uint8_t { soaCodeGrant, soaDeviceGrant };
ORQ_ENUM(TypeScenarioOAuth, soaCodeGrant, soaDeviceGrant)

enum TypeGenreAuthentificationSmtp : uint8_t { gasIdentifiantMotDePasse, gasOAuth };
ORQ_ENUM(TypeGenreAuthentificationSmtp, gasIdentifiantMotDePasse, gasOAuth)

// The OAuth2 settings of an SMTP account.
struct TypeConfigOAuthSmtp {
  TypeScenarioOAuth Scenario = soaCodeGrant;
  TypeLoginOffusque IdClient;
  TypeMotDePasseOffusque SecretClient;
  QString PointTermAutorisation;
  QString PointTermJeton;
  QString PointTermPeripherique;
  QString Etendue;
  bool Pkce = false;
  // Tokens were obtained: the three token fields mean something.
  bool AvecJetons = false;
  TypeMotDePasseOffusque JetonAcces;
  TypeMotDePasseOffusque JetonActualisation;
  // In tick-count milliseconds of this machine.
  int64_t ExpirationJetonAcces = 0;

  // Each absent credential becomes the obfuscated empty text.
  void CompleterValeursParDefaut();
  // The client secret is never required.
  bool ParametresIncomplets(bool AJetonObligatoire) const;
  bool JetonsOAuthAMettreAJour() const;
  TypeConfigOAuthSmtp Dupliquer() const;
  // The tokens count only with AvecJetons.
  bool MemeValeurQue(const TypeConfigOAuthSmtp& AConfig) const;
  bool EstVide() const;
};
ORQ_RECORD(TypeConfigOAuthSmtp, ORQ_CHAMP(Scenario), ORQ_CHAMP(IdClient), ORQ_CHAMP(SecretClient),
           ORQ_CHAMP(PointTermAutorisation), ORQ_CHAMP(PointTermJeton), ORQ_CHAMP(PointTermPeripherique),
           ORQ_CHAMP(Etendue), ORQ_CHAMP(Pkce), ORQ_CHAMP(AvecJetons), ORQ_CHAMP(JetonAcces),
           ORQ_CHAMP(JetonActualisation), ORQ_CHAMP(ExpirationJetonAcces))

// The SMTP server settings.
struct TypeConfigSmtp {
  QString NomServeur;
  uint16_t PortTcpServeur = 587;
  // The name announced in EHLO.
  QString NomClient;
  bool AvecAuthentification = false;
  TypeLoginOffusque Identifiant;
  TypeGenreAuthentificationSmtp GenreAuthentification = gasIdentifiantMotDePasse;
  TypeMotDePasseOffusque MotDePasse;
  TypeConfigOAuthSmtp ConfigOAuth;
  // TLS from the first byte rather than STARTTLS; without effect with SansChiffrement.
  bool TLSImplicite = false;
  bool SansChiffrement = false;
  bool AccepterAnciennesVersionsTLS = false;
  // How long a reply is awaited, in milliseconds.
  int64_t TimeOut = 10000;
  bool Confirmes = false;

  // An empty NomClient becomes the machine's DNS name in lower case; absent credentials the obfuscated empty text.
  void CompleterValeursParDefaut();
  bool ParametresIncomplets() const;
  bool JetonsOAuthAMettreAJour() const;
  // Raises "Les paramètres d'envoi des e-mails sont incomplets." when incomplete.
  void Verifier() const;
  TypeConfigSmtp Dupliquer() const;
  // Confirmes takes no part.
  bool Equals(const TypeConfigSmtp& AConfig) const;
  // "smtp.exemple.fr:587".
  QString Adresse() const;
};
ORQ_RECORD(TypeConfigSmtp, ORQ_CHAMP(NomServeur), ORQ_CHAMP(PortTcpServeur), ORQ_CHAMP(NomClient),
           ORQ_CHAMP(AvecAuthentification), ORQ_CHAMP(Identifiant), ORQ_CHAMP(GenreAuthentification),
           ORQ_CHAMP(MotDePasse), ORQ_CHAMP(ConfigOAuth), ORQ_CHAMP(TLSImplicite), ORQ_CHAMP(SansChiffrement),
           ORQ_CHAMP(AccepterAnciennesVersionsTLS), ORQ_CHAMP(TimeOut), ORQ_CHAMP(Confirmes))

// One sender account. Accounts are told apart by their address, compared exactly (case counts).
struct TypeInfoExpediteurSmtp {
  // Written in "From".
  TypeNomEtAdresseEMail NomEtAdresse;
  // Written in "Reply-To" when not empty.
  QString AdresseReponse;
  // Every mail is also sent to AdresseDesCopies: the sending's result tells the user a copy is kept, and a copy
  // never sent would be a failure reported as success.
  bool ConserverUneCopie = false;
  QString AdresseDesCopies;
  // The recipients go to the envelope only, never to a "TO" or "CC" line: the form offers to hide their
  // addresses, and ignoring the choice would disclose them to one another.
  bool TousEnCopieCachee = true;
  // The mails go through the administered server instead of our own SMTP client.
  bool EnvoyerSurLeServeur = true;
  bool UtiliserIdentiteConnecte = true;
  // Carried and copied, interpreted by nothing here.
  bool EstPartage = false;
  TypeMotDePasseOffusque CleRecuperation;
  bool Confirmes = false;

  // Complete with Confirmes, a name, an address and, to keep copies, their address.
  bool ParametresIncomplets() const;
};

// The sender accounts and the one in use, named by its address.
struct TypeComptesExpediteur {
  QList<TypeInfoExpediteurSmtp> InfoExpediteurs;
  QString CompteUtilise;
  bool EnvoyerSurLeServeur = true;

  // Incomplete when no account has the address in use.
  bool ParametresIncomplets() const;
  // A copy of the account in use; without one, the default account carrying that address.
  TypeInfoExpediteurSmtp GetInfoExpediteur() const;
  // Replaces the account of the same address or appends it, and puts it in use.
  void AjouterInfoExpediteur(const TypeInfoExpediteurSmtp& AInfoExpediteur);
};

// The sender accounts with the SMTP server settings.
struct TypeParametresSmtp {
  TypeComptesExpediteur ComptesExpediteur;
  TypeConfigSmtp ConfigSmtp;

  void CompleterValeursParDefaut() { ConfigSmtp.CompleterValeursParDefaut(); }
  // The SMTP settings count only when the mails do not go through the server.
  bool ParametresIncomplets() const;
  bool JetonsOAuthAMettreAJour() const;
  // Raises "Les paramètres d'envoi des e-mails sont incomplets." when incomplete.
  void Verifier() const;
  TypeInfoExpediteurSmtp GetInfoExpediteur() const { return ComptesExpediteur.GetInfoExpediteur(); }
};

// A messaging profile kept by the server.
struct TypeProfilMessagerie {
  QString Identifiant;
  QString Nom;
  TypeConfigSmtp ConfigSmtp;
};
ORQ_RECORD(TypeProfilMessagerie, ORQ_CHAMP(Identifiant), ORQ_CHAMP(Nom), ORQ_CHAMP(ConfigSmtp))
using TArrayProfilMessagerie = QList<TypeProfilMessagerie>;

// The starting points wherever settings are read or built.
TypeInfoExpediteurSmtp InfoExpediteurSmtpParDefaut();
TypeComptesExpediteur ComptesExpediteurParDefaut();
TypeConfigSmtp ConfigSmtpParDefaut();
// No account, the mails not sent through the server, the default SMTP settings.
TypeParametresSmtp ParametresSmtpParDefaut();

// A server's own mail sending, as it reports it.
struct TypeInfosEnvoiMailServeur {
  bool EnvoiMailParApiPossible = false;
  bool EnvoiMailParApi = false;
  QString NomExpediteurServeur;
  QString AdresseExpediteurServeurApi;
  QString AdresseExpediteurServeurSmtp;
  QString DomaineServeurSmtp;
  // Domains separated by ";".
  QString ListeDomainesAutorises;
  bool DesactivationProtectionDomaineNonAutorise = false;

  bool Equals(const TypeInfosEnvoiMailServeur& AInfos) const { return *this == AInfos; }
  friend bool operator==(const TypeInfosEnvoiMailServeur&, const TypeInfosEnvoiMailServeur&) = default;
};
ORQ_RECORD(TypeInfosEnvoiMailServeur, ORQ_CHAMP(EnvoiMailParApiPossible), ORQ_CHAMP(EnvoiMailParApi),
           ORQ_CHAMP(NomExpediteurServeur), ORQ_CHAMP(AdresseExpediteurServeurApi),
           ORQ_CHAMP(AdresseExpediteurServeurSmtp), ORQ_CHAMP(DomaineServeurSmtp), ORQ_CHAMP(ListeDomainesAutorises),
           ORQ_CHAMP(DesactivationProtectionDomaineNonAutorise))

// "CodeGrant" and "DeviceGrant", case counting; false for any other text.
bool ScenarioOAuthDepuisTexte(const QString& ATexte, TypeScenarioOAuth& AScenario);
// "IdentifiantMotDePasse" and "OAuth".
bool GenreAuthentificationDepuisTexte(const QString& ATexte, TypeGenreAuthentificationSmtp& AGenre);
// Whether a sender address may be used with that SMTP server: its domain (after the first "@") ends the server
// name after a ".", case counting, or equals an item of the ";"-separated list, case ignored (items keep their
// blanks).
bool DomaineExpediteurAutorise(const QString& AAdresseExpediteur, const QString& ANomServeurSmtp,
                               const QString& AListeDomainesAutorises);
