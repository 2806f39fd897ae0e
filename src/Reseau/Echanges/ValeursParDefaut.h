#pragma once
// Protocol values of our own choosing, each a setting whose default is given here. Secrets are written in their
// obfuscated form only, never in clear: the relay secret as the stored text of an obfuscated password
// (TypeMotDePasseOffusque::VersChaineStockage), the transport key as the hexadecimal text of its obfuscated bytes
// (OffusquerOctets). The relay secret comes from the OAuth SMTP settings (the relay key); the other values keep the
// defaults below, which the servers share, unless a test puts others in their place. An empty text gives a
// default back.

#include "Objets/ClasseFinalisable.h"
#include "Reseau/Chiffrement/IdentifiantsOffusques.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>

ORQ_TEXTE(ValeursParDefaut_RS_ReglageIllisible_S, "Le réglage \"%s\" n'est pas une valeur chiffrée lisible.")

// Setting names.
inline constexpr char16_t ReglageSecretRelais[] = u"SecretRelais";
inline constexpr char16_t ReglageCleTransport[] = u"CleTransport";
inline constexpr char16_t ReglageMultiplicateurLongueurFlux[] = u"MultiplicateurLongueurFlux";
inline constexpr char16_t ReglageTailleMaxMessageAvantSession[] = u"TailleMaxMessageAvantSession";
inline constexpr char16_t ReglageTailleMaxMessage[] = u"TailleMaxMessage";
inline constexpr char16_t ReglageDelaiTrameNonAuthentifiee[] = u"DelaiTrameNonAuthentifiee";
inline constexpr char16_t ReglageCleAuthentificationAutomatique[] = u"CleAuthentificationAutomatique";
inline constexpr char16_t ReglageDelimiteurLogin[] = u"DelimiteurLogin";
inline constexpr char16_t ReglageSeparateurIdentifiants[] = u"SeparateurIdentifiants";
inline constexpr char16_t ReglageDelaiSilenceServeur[] = u"DelaiSilenceServeur";

// The secret appended to the requests to the OAuth2 relay service before they are hashed has no default: the
// program holds no secret of the relay, the machine's settings give it (the OAuth SMTP settings' relay key).
// The key of the default transport cipher (AES-256-CBC, zero vector), used on a channel until the server gives
// the session secret.
inline constexpr char16_t CleTransportParDefaut[] =
    u"59AD2C3D6E4E3502EF98D1CF8847933FC4FCA4E24D17F7D6E51F75AF12CF1B49080241E3C31B013F3251F5AA0359BBDEB9916EAD";

// The key (AES-256-CBC, zero vector) that deciphers a server's answer to the automatic authentication; the
// servers hold the same one.
inline constexpr char16_t CleAuthentificationAutomatiqueParDefaut[] =
    u"BFF235CD54754F8B374A95A6989CF32A71A450E8BF765886B9EE87188F697040B31EE6ACD660F58637CAED880EDDCB6DA45B00D9";
// The characters around the login in its digest and around the credentials of the login authenticator, and the
// one between the login and the password there; both sides of a login must agree on them.
inline constexpr char16_t DelimiteurLoginParDefaut = u'$';
inline constexpr char16_t SeparateurIdentifiantsParDefaut = u'-';

// Combined by exclusive or with the CRC-32 of the payload of a datagram answering the UDP server search; servers
// and consoles must agree on it.
inline constexpr uint32_t ConstanteDatagrammeRechercheParDefaut = 0x6F72710Bu;

// The stream header of a message carries its length multiplied by this guard (a positive 31-bit value), so that
// a peer of another protocol is told apart by a length that does not divide; both ends must agree on it.
inline constexpr int32_t MultiplicateurLongueurFluxParDefaut = 0x2D7A1B53;
// The longest message or decoded frame part accepted from a peer: before the session key is known (so an
// unauthenticated peer cannot make us allocate more), and after it. Neither goes above 2^31 - 1.
inline constexpr int32_t TailleMaxMessageAvantSessionParDefaut = 64 * 1024 * 1024;
inline constexpr int32_t TailleMaxMessageParDefaut = 1024 * 1024 * 1024;
// A server end closes a channel whose peer has not authenticated and has not completed a frame (its first one, or
// the one it has begun) within this many milliseconds.
inline constexpr int32_t DelaiTrameNonAuthentifieeParDefaut = 30000;

// How long a call may wait without any byte from its server before the console shows the server as not answering
// (peers do not answer the keep-alive, so only this side can tell), in milliseconds.
inline constexpr int32_t DelaiSilenceServeurMsParDefaut = 20000;

// The maker's own mail domains (its domain under three country endings, and its grades product's domain), each an
// at sign and the domain: a mail sent from an account of one of them reaches another domain only with consent.
inline constexpr const char16_t* DomainesMailInternesParDefaut[] = {u"@talmeo.fr", u"@talmeo.com", u"@talmeo.it",
                                                                    u"@merlune.fr"};

class TReglagesProtocole : public TClasseNonInstanciable {
 public:
  static uint32_t ConstanteDatagrammeRecherche();
  static void DefinirConstanteDatagrammeRecherche(uint32_t valeur);
  static int32_t MultiplicateurLongueurFlux();
  // A value below 1 restores the default.
  static void DefinirMultiplicateurLongueurFlux(int32_t valeur);
  static int32_t TailleMaxMessageAvantSession();
  static int32_t TailleMaxMessage();
  // A value below 1 restores the default; the cap before the session never exceeds the one after it.
  static void DefinirTaillesMaxMessages(int32_t avantSession, int32_t apresSession);
  static int32_t DelaiTrameNonAuthentifiee();
  // A value below 1 restores the default.
  static void DefinirDelaiTrameNonAuthentifiee(int32_t delaiMs);
  // Empty until a setting gives it.
  static TypeMotDePasseOffusque SecretRelais();
  // The obfuscated key bytes (de-obfuscate them for one use only).
  static QByteArray CleTransportOffusquee();
  static QByteArray CleAuthentificationAutomatiqueOffusquee();
  static QChar DelimiteurLogin();
  static QChar SeparateurIdentifiants();

  // From the settings' texts. A text that does not read or de-obfuscate raises "Le réglage "%s" n'est pas une
  // valeur chiffrée lisible." and leaves the value in force unchanged; an empty text restores the default (for the
  // relay secret: none).
  static void DefinirSecretRelais(const QString& valeurStockee);
  static void DefinirCleTransport(const QString& valeurStockee);
  static void DefinirCleAuthentificationAutomatique(const QString& valeurStockee);
  // A null character restores the default; the delimiter and the separator must differ (else the defaults).
  static void DefinirDelimiteursLogin(QChar delimiteur, QChar separateur);
  static int32_t DelaiSilenceServeurMs();
  // A value below 1 restores the default.
  static void DefinirDelaiSilenceServeurMs(int32_t valeur);
};
