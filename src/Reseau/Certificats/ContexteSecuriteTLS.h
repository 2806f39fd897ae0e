#pragma once
// A TLS security context turns a byte stream into a TLS-protected one without owning any socket: the caller
// hands it the bytes received from the peer (TraiterDonneesRecues) and takes from it the bytes to send
// (ExtraireDonneesAEnvoyer) and the decrypted application data (ExtraireDonneesDechiffrees). Which side it
// plays, with which certificate and which protocol versions, is given by an identification object.
//
// A client always checks the server's certificate: its chain up to a root of the system's trusted roots or of
// the "ROOT" stores (Reseau/Certificats/Certificat.h), its dates, and the host name, which it also sends as the server name
// indication; a client without a server name is refused. TLS 1.2 and 1.3 only, unless the caller opts in to the
// older versions, which lowers the protocol floor and nothing else (key sizes and the digests of certificate chains
// stay at the library's security level); there is no automatic downgrade.
//
// States: 0 created, 1 handshake in progress, 2 established, 3 shutdown in progress, 4 closed, 5 abandoned
// after an error. Demarrer, Fermer, Chiffrer and TraiterDonneesRecues abandon the context before letting an
// exception out. A context and its identification are used by one thread.

#include "Objets/ObjetInterfacable.h"
#include "Reseau/Certificats/Certificat.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// A user reads the reason (%1) in French; the library's code (%0) and its English text go to the trace (orq.tls).
ORQ_TEXTE(ContexteSecuriteTLS_RS_EchecTLS_DS, "Impossible de sécuriser l'échange avec TLS : %1:s.")
ORQ_TEXTE(ContexteSecuriteTLS_RS_EchecNegociation,
          "la négociation de l'échange sécurisé avec le correspondant a échoué")
ORQ_TEXTE(ContexteSecuriteTLS_RS_EchecBibliotheque, "la bibliothèque de chiffrement n'a pas pu préparer l'échange")
ORQ_TEXTE(ContexteSecuriteTLS_RS_AucunContexte, "aucun contexte de sécurité")
ORQ_TEXTE(ContexteSecuriteTLS_RS_EtatIncorrect_D,
          "L'échange ne peut pas être sécurisé avec TLS car le contexte de sécurité SChannel n'est pas dans l'état "
          "attendu (%d).")
ORQ_TEXTE(ContexteSecuriteTLS_RS_CertificatClientIntrouvable,
          "Impossible de trouver un certificat client pour poursuivre l'échange TLS - Autorité de certification :")
ORQ_TEXTE(ContexteSecuriteTLS_RS_CertificatClientServeur,
          "On ne gère pas encore côté serveur la présence d'un certificat client.")
ORQ_TEXTE(ContexteSecuriteTLS_RS_SuiteChiffrementInaccessible,
          "Les informations sur la suite de chiffrement ne sont pas accessibles.")
// The reasons, in French, of the usual refusals of a server certificate or of a protocol version.
ORQ_TEXTE(ContexteSecuriteTLS_RS_CertificatExpire, "le certificat du serveur a expiré")
ORQ_TEXTE(ContexteSecuriteTLS_RS_CertificatPasEncoreValide, "le certificat du serveur n'est pas encore valide")
ORQ_TEXTE(ContexteSecuriteTLS_RS_CertificatAutoSigne, "le certificat du serveur est auto-signé et n'est pas approuvé")
ORQ_TEXTE(ContexteSecuriteTLS_RS_AutoriteInconnue,
          "le certificat du serveur a été émis par une autorité de certification qui n'est pas approuvée")
ORQ_TEXTE(ContexteSecuriteTLS_RS_NomServeurIncorrect,
          "le nom du serveur ne correspond à aucun des noms du certificat")
ORQ_TEXTE(ContexteSecuriteTLS_RS_CertificatInvalide, "le certificat du serveur n'est pas valide")
ORQ_TEXTE(ContexteSecuriteTLS_RS_NomServeurAbsent,
          "aucun nom de serveur n'est donné pour vérifier le certificat du serveur")
ORQ_TEXTE(ContexteSecuriteTLS_RS_VersionRefusee,
          "le correspondant ne propose aucune version de TLS acceptée (TLS 1.2 ou plus récente)")

// Request flags of the callers (kept for the callers' sake; the library's defaults give the same guarantees).
inline constexpr uint32_t FlagsContexteClientTLS = 0x801C;
inline constexpr uint32_t FlagsContexteServeurTLS = 0x1001C;
// A client flag: only the certificate given, if any; no search for another when the server asks for one.
inline constexpr uint32_t FlagCertificatFourniSeulement = 0x80;

struct IInfoIdentificationTLS : IInterface {
  ORQ_INTERFACE(IInfoIdentificationTLS, IInterface, "{881813CB-1752-49AD-9869-CC61351C9A28}")
  virtual bool EstClient() = 0;
  // The server's name a client checks and sends; empty for a server.
  virtual QString NomServeur() = 0;
  virtual bool AccepteAnciennesVersions() = 0;
  // The library's shared TLS settings (SSL_CTX*), owned by the identification.
  virtual void* ParametresTls() = 0;
  virtual IPtr<ICertificat> Certificat() = 0;
  virtual uint32_t FlagsContexte() = 0;
  // The identification that goes on with a handshake (the library's SSL*) in which the server asked for a client
  // certificate. A client that already has one, or whose flags hold FlagCertificatFourniSeulement, raises
  // "Impossible de trouver un certificat client…" with the authority of the server's certificate. Otherwise the
  // current user's "MY" store is searched for a certificate with its private key, valid now, fit for client
  // authentication and issued (directly or through the authorities of the "MY", "CA" and "ROOT" stores) under
  // one of the authorities the server named; found, it goes on with that certificate, else without one and with
  // FlagCertificatFourniSeulement. A server raises "On ne gère pas encore côté serveur…".
  virtual IPtr<IInfoIdentificationTLS> NouvelleIdentification(void* contexte) = 0;
};

struct IContexteSecuriteTLS : IInterface {
  ORQ_INTERFACE(IContexteSecuriteTLS, IInterface, "{72A36F29-B556-4376-A3E3-9ABFB50C8C1F}")
  virtual uint8_t GetEtat() = 0;
  // States 0 or 4: starts a handshake; a client produces its first message.
  virtual void Demarrer() = 0;
  // State 2: produces the close notification (state 4); states 0 and 4: nothing; another state raises.
  virtual void Fermer() = 0;
  virtual void Abandonner() = 0;
  // State 2: the encrypted records are appended to the bytes to send.
  virtual void Chiffrer(const QByteArray& donnees) = 0;
  virtual QByteArray ExtraireDonneesDechiffrees() = 0;
  // False while a handshake message or a record is incomplete and more bytes are needed.
  virtual bool TraiterDonneesRecues(const QByteArray& donnees) = 0;
  virtual QByteArray ExtraireDonneesAEnvoyer() = 0;
  // "TLS 1.3, TLS_AES_256_GCM_SHA384 (0x1302)"; ancien tells whether the protocol is older than TLS 1.2.
  virtual QString DecrireConnexion(bool& ancien) = 0;
};

// Adds to the library's TLS settings (SSL_CTX*) the roots a client trusts: the system's and those of the user's and
// the machine's "ROOT" stores, with the intermediates of their "CA" stores. False when the library fails.
bool AjouterRacinesApprouvees(void* parametresTls);

// The French reason of a certificate verification result of the library.
QString TexteVerificationCertificat(long resultat);

IPtr<IInfoIdentificationTLS> CreerInfoIdentificationTLSClient(const QString& nomServeur, bool accepterAnciennesVersions,
                                                              const IPtr<ICertificat>& certificat, uint32_t flagsContexte);
// The certificate must hold its private key.
IPtr<IInfoIdentificationTLS> CreerInfoIdentificationTLSServeur(const IPtr<ICertificat>& certificat,
                                                               bool accepterAnciennesVersions, uint32_t flagsContexte);
IPtr<IContexteSecuriteTLS> CreerContexteSecuriteTLS(const IPtr<IInfoIdentificationTLS>& identification);
