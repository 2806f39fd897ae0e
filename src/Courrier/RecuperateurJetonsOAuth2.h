#pragma once
// Obtaining the OAuth2 tokens of an SMTP account: the authorisation code grant through our relay service (the
// user signs in with a browser of this or any other device, the relay receives the provider's redirect and hands
// the code back when polled), the device grant, and the refresh grant without any window.
//
// The pieces that read or build the exchanged texts are free functions, so that they are tested and fuzzed
// without a network. Every endpoint and the relay must be https addresses; the relay key and the client
// credentials are made plain only for the computation or the request that needs them, and never traced.

#include "Application/Attente.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Chiffrement/IdentifiantsOffusques.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class QWidget;
class TCustomTraceur;
class TSessionClientsHttp;

ORQ_TEXTE(RecuperateurJetonsOAuth2_RS_RejetDemande_SS,
          "Rejet de la demande de jeton (code %0:s, %1:s). Message du serveur :")
ORQ_TEXTE(RecuperateurJetonsOAuth2_RS_TypeMedia_SS, "Le serveur a répondu avec le type média %0:s et non %1:s.")
ORQ_TEXTE(RecuperateurJetonsOAuth2_RS_ParametreAbsent_S, "La réponse du serveur ne contient pas le paramètre \"%s\" :")
ORQ_TEXTE(RecuperateurJetonsOAuth2_RS_CodeAbsent,
          "Réponse incorrecte du serveur, le code d'autorisation n'est pas spécifié.")
ORQ_TEXTE(RecuperateurJetonsOAuth2_RS_EtatIncorrect,
          "Réponse incorrecte du serveur, la demande d'autorisation reçue n'est pas celle qui a été envoyée.")
ORQ_TEXTE(RecuperateurJetonsOAuth2_RS_DemandeExpiree, "La demande d'autorisation a expiré.")
ORQ_TEXTE(RecuperateurJetonsOAuth2_RS_AdresseNonHttps_S,
          "L'adresse \"%s\" n'est pas une adresse sécurisée (https) : la demande de jeton OAuth est refusée.")
ORQ_TEXTE(RecuperateurJetonsOAuth2_RS_AdresseVerificationRefusee_S,
          "L'adresse de vérification \"%s\" donnée par le fournisseur OAuth n'est pas une adresse sécurisée "
          "(https) : elle n'est pas ouverte et la demande de jeton OAuth est abandonnée.")
ORQ_TEXTE(RecuperateurJetonsOAuth2_RS_CleRelaisAbsente,
          "La clé du service relais d'authentification n'est pas configurée sur ce poste.")

inline constexpr char EnteteJsonOAuth2[] = "Content-Type: application/json; charset=utf-8";
inline constexpr char EnteteFormulaireOAuth2[] = "Content-Type: application/x-www-form-urlencoded";
inline constexpr char TypeMediaJsonOAuth2[] = "application/json";
inline constexpr char GrantDeviceCodeOAuth2[] = "urn:ietf:params:oauth:grant-type:device_code";
// Random bytes of the PKCE verifier (43 characters, the shortest RFC 7636 allows) and of the state (14
// characters).
inline constexpr int OctetsVerificateurPkce = 32;
inline constexpr int OctetsEtatOAuth2 = 10;
// Poll interval of the relay, and of a device answer without a usable "interval".
inline constexpr int32_t IntervallePollOAuth2Ms = 5000;
// What a "slow_down" answer adds to the device poll interval (RFC 8628).
inline constexpr int32_t RalentissementPollOAuth2Ms = 5000;

// What the sign-in form and the retriever keep of an HTTP answer.
struct TypeReponseHttpOAuth2 {
  QString Statut;
  QString TexteStatut;
  QString TypeMedia;
  QByteArray Corps;
};

// Unpadded base64url (RFC 4648 section 5).
QString EncoderBase64Url(const QByteArray& AOctets);
// ANombre random bytes in unpadded base64url.
QString ValeurAleatoireBase64Url(int ANombre);
// The S256 challenge of a PKCE verifier: 43 characters.
QString DefiPkceS256(const QString& AVerificateur);
// APrefixe + the form-encoded value; empty, prefix included, for an empty value.
QString ParametreOAuth2(const QString& APrefixe, const QString& AValeur);
// The address the browser opens: the endpoint, "&" when it already holds a query else "?", "response_type=code",
// then the client, redirect and scope parameters, "&" + the callback parameter ("state=…"), the PKCE challenge
// part and the login hint. Parameters are given whole (prefix and encoded value, or empty).
QString AdresseAutorisationOAuth2(const QString& APointTermAutorisation, const QString& AParamClient,
                                  const QString& AParamRedirection, const QString& AParamEtendue,
                                  const QString& AParamCallback, const QString& APartieDefi,
                                  const QString& AParamIndice);
// Upper-case hexadecimal SHA-256 of address + "|" + callback parameter + relay key.
QString CalculerControlePasserelle(const QString& AAdresse, const QString& AParamCallback,
                                   const TypeMotDePasseOffusque& ACleRelais);
QByteArray CorpsInitPasserelle(const QString& AAdresse, const QString& AParamCallback, const QString& AControle);
QByteArray CorpsPollPasserelle(const QString& ACodeRequete, const QString& AControle);
// "Not yet": status 428, or a body holding "\"authorization_pending\"".
bool ReponseAutorisationEnAttente(const TypeReponseHttpOAuth2& AReponse);
// A device poll answered "slow_down" (RFC 8628): go on, less often.
bool ReponseRalentirPoll(const TypeReponseHttpOAuth2& AReponse);
// The code parameter ("&code=…", value as received) of the relay's finished poll: status 200, and its "state="
// piece equal to the callback parameter that was sent. Raises the missing-code error, the rejection error for
// another status, the state error for a missing or different state.
QString ParametreCodeDepuisPasserelle(const TypeReponseHttpOAuth2& AReponse, const QString& AParamCallback);

// A device authorisation answer, read.
struct TypeReponsePeripheriqueOAuth2 {
  QString CodePeripherique;
  QString CodeUtilisateur;
  QString AdresseVerification;
  int64_t ExpirationS = 0;
  int32_t IntervalleMs = IntervallePollOAuth2Ms;
};
// Raises the rejection, media-type or missing-parameter error; "expires_in" must be a positive whole number.
TypeReponsePeripheriqueOAuth2 LireReponsePeripheriqueOAuth2(const TypeReponseHttpOAuth2& AReponse);

// The tokens that InterpreterReponse writes, in the caller's fields.
struct TypeSortiesJetonsOAuth2 {
  bool& RecuperationOk;
  bool& AvecJetons;
  TypeMotDePasseOffusque& JetonAcces;
  TypeMotDePasseOffusque& JetonActualisation;
  int64_t& ExpirationJetonAcces;
};

// A text for a trace or a log: the values of the token and device-code members (JSON or form), and of SMTP
// AUTH payloads, replaced by "***".
QString MasquerSecretsOAuth2(const QString& ATexte);
// The clear text of a credential, made for one use; an absent one is empty.
template <class TValeur>
QString EnClairOuVide(const TValeur& AValeur) {
  return AValeur.EstVide() ? QString() : AValeur.EnClair();
}
// True for an https address with a host.
bool AdresseHttpsOAuth2(const QString& AAdresse);
// True for an address the browser may be asked to open: https, or http to the provider's own host
// (AHoteFournisseur, the host of its endpoints).
bool AdresseNavigateurOAuth2(const QString& AAdresse, const QString& AHoteFournisseur);

class TRecuperateurJetonsOAuth2ClientGraphique {
 public:
  TRecuperateurJetonsOAuth2ClientGraphique(const IPtr<IAttente>& AAttente, TSessionClientsHttp& ASessionHttp,
                                           const QString& AUrlPasserelle, const QString& APointTermAutorisation,
                                           const QString& APointTermPeripherique, const QString& APointTermJeton,
                                           const TypeLoginOffusque& AIdClient,
                                           const TypeMotDePasseOffusque& ASecretClient, const QString& AEtendue,
                                           const QString& ALoginHint, bool AAvecPkce,
                                           const QString& AHtmlExplications);

  void DemanderJetonsCodeGrant(QWidget* AOwnerForm, TCustomTraceur* ATraceur, bool& ARecuperationOk,
                               bool& AAvecJetons, TypeMotDePasseOffusque& AJetonAcces,
                               TypeMotDePasseOffusque& AJetonActualisation, int64_t& AExpirationJetonAcces);
  void DemanderJetonsDeviceGrant(QWidget* AOwnerForm, TCustomTraceur* ATraceur, bool& ARecuperationOk,
                                 bool& AAvecJetons, TypeMotDePasseOffusque& AJetonAcces,
                                 TypeMotDePasseOffusque& AJetonActualisation, int64_t& AExpirationJetonAcces);
  void ActualiserJetons(bool& ARecuperationOk, bool& AAvecJetons, TypeMotDePasseOffusque& AJetonAcces,
                        TypeMotDePasseOffusque& AJetonActualisation, int64_t& AExpirationJetonAcces);

  // A token endpoint's answer into the outputs; raises the errors above. The trace, when given, never shows
  // the tokens.
  static void InterpreterReponse(const TypeReponseHttpOAuth2& AReponse, bool AJetonActualisationObligatoire,
                                 const TypeSortiesJetonsOAuth2& ASorties, TCustomTraceur* ATraceur = nullptr);

  // The relay key; an empty one refuses the code grant. Set from the console's settings.
  static TypeMotDePasseOffusque CleRelais();
  static void DefinirCleRelais(const TypeMotDePasseOffusque& ACle);
  // Tests shorten every poll interval to this many ms when above 0.
  static void DefinirIntervallePollEssai(int32_t AIntervalleMs);
  static int32_t IntervallePoll(int32_t AIntervalleMs);

 private:
  IPtr<IAttente> FAttente;
  TSessionClientsHttp& FSessionHttp;
  QString FUrlPasserelle;
  QString FPointTermAutorisation;
  QString FPointTermPeripherique;
  QString FPointTermJeton;
  TypeLoginOffusque FIdClient;
  TypeMotDePasseOffusque FSecretClient;
  QString FEtendue;
  QString FLoginHint;
  bool FAvecPKCE;
  TCustomTraceur* FTraceur = nullptr;
  QString FHtmlExplications;
};
