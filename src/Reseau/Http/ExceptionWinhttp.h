#pragma once
// Errors of the HTTP client. Every failure of the transfer library, of a URL crack or of a URL build raises
// EExceptionWinhttp: "Échec de la requête http", the server when it is known, then on a new line the explanation of
// the code, in French. The failed call and the code go to the trace (category orq.http) and to TexteTrace(), never
// to the message a user reads. Codes are the console's numbered HTTP error codes (12001 and up); the transfer
// library's own codes are turned into them by one table (CodeErreurHttpDepuisCurl) so that a message reads the
// same whatever layer saw the failure.

#include "Plateforme/Exceptions.h"
#include "Plateforme/TextesUtilisateur.h"

#include <cstdint>

ORQ_TEXTE(ExceptionWinhttp_RS_EchecWinhttp, "Échec de la requête http")
ORQ_TEXTE(ExceptionWinhttp_RS_EchecWinhttpServeur_S, "Échec de la requête http vers %s")
ORQ_TEXTE(ExceptionWinhttp_RS_WinHttpInvalidHeader, "Entête HTTP invalide.")
ORQ_TEXTE(ExceptionWinhttp_RS_WinHttpAutoProxyServiceError, "Auncun proxy n'a pu être localisé pour l'URL spécifiée.")
ORQ_TEXTE(ExceptionWinhttp_RS_WinHttpClientCertNoPrivateKey,
          "Le contexte pour le certificat SSL client ne dispose pas d'une clé privée associée.")
ORQ_TEXTE(ExceptionWinhttp_RS_WinHttpClientCertNoAccessPrivateKey,
          "L'application n'a pas les privilèges requis pour accéder à la clé privée associée au certificat client.")
ORQ_TEXTE(ExceptionWinhttp_RS_AutreErreurWinHttp, "Erreur non précisée.")

// The HTTP error codes the client raises with.
namespace CodesErreurHttp {
inline constexpr uint32_t Timeout = 12002;
inline constexpr uint32_t ErreurInterne = 12004;
inline constexpr uint32_t UrlInvalide = 12005;
inline constexpr uint32_t SchemaNonReconnu = 12006;
inline constexpr uint32_t NomNonResolu = 12007;
inline constexpr uint32_t OperationAnnulee = 12017;
inline constexpr uint32_t ConnexionImpossible = 12029;
inline constexpr uint32_t ErreurConnexion = 12030;
inline constexpr uint32_t RenvoyerRequete = 12032;
inline constexpr uint32_t CertificatNomInvalide = 12038;
inline constexpr uint32_t CertificatClientNecessaire = 12044;
inline constexpr uint32_t AutoriteCertificationInvalide = 12045;
inline constexpr uint32_t ReponseServeurInvalide = 12152;
inline constexpr uint32_t EnteteInvalide = 12153;
inline constexpr uint32_t EchecRedirection = 12156;
inline constexpr uint32_t ErreurCanalSecurise = 12157;
inline constexpr uint32_t EchecSecurite = 12175;
inline constexpr uint32_t ErreurServiceAutoProxy = 12178;
inline constexpr uint32_t DetectionAutoEchouee = 12180;
inline constexpr uint32_t CertificatClientSansCle = 12185;
inline constexpr uint32_t CertificatClientCleInaccessible = 12186;
inline constexpr uint32_t ReponseTropLongue = 12184;
}  // namespace CodesErreurHttp

class EExceptionWinhttp : public Exception {
 public:
  // complement names the failed call, for the trace; code 0 when there is none; serveur, when known, is named;
  // raison, when known, says why the explanation of the code holds (why a certificate was refused).
  EExceptionWinhttp(uint32_t code, const QString& complement, const QString& serveur = QString(),
                    const QString& raison = QString());
  ORQ_CORPS_EXCEPTION(EExceptionWinhttp)

 public:
  uint32_t Code() const { return FCode; }
  // The whole failure for a trace line: "Échec de la requête http (WinHttpSendRequest - 0x00002EFD)", then on a
  // new line the explanation of the code; the complement alone in parentheses when there is no code.
  QString TexteTrace() const;

 private:
  QString Explication() const;

  uint32_t FCode = 0;
  QString FDetail;
  QString FRaison;
};

// The explanation of an HTTP error code: the console's own text for the codes it knows, "Erreur non précisée."
// for the others.
QString ExplicationErreurHttp(uint32_t code);
// The HTTP error code of a transfer library's result code (CURLcode); 12004 for one the table does not name.
uint32_t CodeErreurHttpDepuisCurl(int codeCurl);
