/*
 * Turns HTTP failures into exceptions with a readable French message. A libcurl result is first
 * mapped to one of the CodesErreurHttp values, and the exception built from that value looks up
 * its explanation. The constructor composes the text for the user and logs it with the technical
 * detail; TexteTrace composes a separate text that carries the detail itself. Both take their
 * explanation from the same place, so a new code needs its case in ExplicationErreurHttp, and in
 * the curl mapping if curl can report it.
 */
#include "Reseau/Http/ExceptionWinhttp.h"

#include <curl/curl.h>

#include <QLoggingCategory>

namespace {

// The threshold is warning, so the information messages logged below stay silent until a Qt
// logging rule enables them for this category.
Q_LOGGING_CATEGORY(categorieHttp, "orq.http", QtWarningMsg)

// The console's explanations of the codes it raises with, standing in for the system's message table.
ORQ_TEXTE(ExceptionWinhttp_RS_Timeout, "Le délai d'attente de l'opération est dépassé.")
ORQ_TEXTE(ExceptionWinhttp_RS_ErreurInterne, "Une erreur interne s'est produite.")
ORQ_TEXTE(ExceptionWinhttp_RS_UrlInvalide, "L'URL n'est pas valide.")
ORQ_TEXTE(ExceptionWinhttp_RS_SchemaNonReconnu, "Le schéma de l'URL n'est pas reconnu ou n'est pas pris en charge.")
ORQ_TEXTE(ExceptionWinhttp_RS_NomNonResolu, "Le nom ou l'adresse du serveur n'a pas pu être résolu.")
ORQ_TEXTE(ExceptionWinhttp_RS_OperationAnnulee, "L'opération a été annulée.")
ORQ_TEXTE(ExceptionWinhttp_RS_ConnexionImpossible, "Impossible d'établir une connexion avec le serveur.")
ORQ_TEXTE(ExceptionWinhttp_RS_ErreurConnexion, "La connexion avec le serveur a été réinitialisée ou interrompue.")
ORQ_TEXTE(ExceptionWinhttp_RS_RenvoyerRequete, "La requête HTTP doit être renvoyée.")
ORQ_TEXTE(ExceptionWinhttp_RS_CertificatNomInvalide, "Le nom principal du certificat n'est pas valide.")
ORQ_TEXTE(ExceptionWinhttp_RS_CertificatClientNecessaire,
          "Le serveur demande une authentification par certificat client.")
ORQ_TEXTE(ExceptionWinhttp_RS_AutoriteInvalide,
          "Le certificat a été émis par une autorité de certification qui n'est pas approuvée.")
ORQ_TEXTE(ExceptionWinhttp_RS_ReponseServeurInvalide, "La réponse du serveur n'est pas valide.")
ORQ_TEXTE(ExceptionWinhttp_RS_EchecRedirection, "La redirection a échoué.")
ORQ_TEXTE(ExceptionWinhttp_RS_ErreurCanalSecurise, "Une erreur s'est produite dans le canal sécurisé.")
ORQ_TEXTE(ExceptionWinhttp_RS_EchecSecurite, "Erreur de sécurité : le certificat du serveur n'a pas pu être vérifié.")
ORQ_TEXTE(ExceptionWinhttp_RS_EchecSecuriteRaison_S,
          "Erreur de sécurité : le certificat du serveur n'a pas pu être vérifié : %s.")
ORQ_TEXTE(ExceptionWinhttp_RS_ReponseTropLongue, "La réponse dépasse la taille maximale autorisée.")
ORQ_TEXTE(ExceptionWinhttp_RS_DetectionAutoEchouee, "La détection automatique du proxy a échoué.")

}  // namespace

// FCode and FRaison are set in the initializer list because Explication, called from the body,
// reads both. An empty server name selects the general first line, and code 0 means no explanation
// and no number.
EExceptionWinhttp::EExceptionWinhttp(uint32_t code, const QString& complement, const QString& serveur,
                                     const QString& raison)
    : FCode(code), FRaison(raison) {
  FDetail = complement;
  // The code follows the complement as at least eight hexadecimal digits: complement "abc" with
  // code 18 gives "abc - 0x00000012", and an empty complement gives "0x00000012" alone.
  if (code != 0) FDetail += (complement.isEmpty() ? QString() : QStringLiteral(" - ")) + Format(u"0x%.8x", {code});
  QString message = serveur.isEmpty() ? ExceptionWinhttp_RS_EchecWinhttp.Texte()
                                      : Format(ExceptionWinhttp_RS_EchecWinhttpServeur_S, {serveur});
  if (code != 0) message += QStringLiteral("\r\n") + Explication();
  // The detail goes to the log and to TexteTrace but is left out of the user's message. With code
  // 0 and no complement there is nothing to add, and nothing is logged.
  if (!FDetail.isEmpty()) qCInfo(categorieHttp, "%s (%s)", qUtf8Printable(message), qUtf8Printable(FDetail));
  SetMessage(message);
}

// Rebuilt from the fields rather than from the message: it includes the detail in brackets and
// does not name the server.
QString EExceptionWinhttp::TexteTrace() const {
  QString texte = ExceptionWinhttp_RS_EchecWinhttp.Texte();
  if (!FDetail.isEmpty()) texte += QStringLiteral(" (") + FDetail + u')';
  if (FCode != 0) texte += QStringLiteral("\r\n") + Explication();
  return texte;
}

// A refused certificate says why, as the TLS layer of the other clients does.
QString EExceptionWinhttp::Explication() const {
  // The reason is used for this code alone; given with another code it is kept in FRaison but does
  // not show in the explanation.
  if (FCode == CodesErreurHttp::EchecSecurite && !FRaison.isEmpty())
    return Format(ExceptionWinhttp_RS_EchecSecuriteRaison_S, {FRaison});
  return ExplicationErreurHttp(FCode);
}

// Total over its input: a value without a case gets the general text for other errors, so callers
// need not check the code first. Some codes, such as DetectionAutoEchouee and
// CertificatNomInvalide, do not come out of CodeErreurHttpDepuisCurl and can only be raised
// directly.
QString ExplicationErreurHttp(uint32_t code) {
  using namespace CodesErreurHttp;
  switch (code) {
    case Timeout: return ExceptionWinhttp_RS_Timeout;
    case ErreurInterne: return ExceptionWinhttp_RS_ErreurInterne;
    case UrlInvalide: return ExceptionWinhttp_RS_UrlInvalide;
    case SchemaNonReconnu: return ExceptionWinhttp_RS_SchemaNonReconnu;
    case NomNonResolu: return ExceptionWinhttp_RS_NomNonResolu;
    case OperationAnnulee: return ExceptionWinhttp_RS_OperationAnnulee;
    case ConnexionImpossible: return ExceptionWinhttp_RS_ConnexionImpossible;
    case ErreurConnexion: return ExceptionWinhttp_RS_ErreurConnexion;
    case RenvoyerRequete: return ExceptionWinhttp_RS_RenvoyerRequete;
    case CertificatNomInvalide: return ExceptionWinhttp_RS_CertificatNomInvalide;
    case CertificatClientNecessaire: return ExceptionWinhttp_RS_CertificatClientNecessaire;
    case AutoriteCertificationInvalide: return ExceptionWinhttp_RS_AutoriteInvalide;
    case ReponseServeurInvalide: return ExceptionWinhttp_RS_ReponseServeurInvalide;
    case EnteteInvalide: return ExceptionWinhttp_RS_WinHttpInvalidHeader;
    case EchecRedirection: return ExceptionWinhttp_RS_EchecRedirection;
    case ErreurCanalSecurise: return ExceptionWinhttp_RS_ErreurCanalSecurise;
    case EchecSecurite: return ExceptionWinhttp_RS_EchecSecurite;
    case ErreurServiceAutoProxy: return ExceptionWinhttp_RS_WinHttpAutoProxyServiceError;
    case CertificatClientSansCle: return ExceptionWinhttp_RS_WinHttpClientCertNoPrivateKey;
    case CertificatClientCleInaccessible: return ExceptionWinhttp_RS_WinHttpClientCertNoAccessPrivateKey;
    case ReponseTropLongue: return ExceptionWinhttp_RS_ReponseTropLongue;
    case DetectionAutoEchouee: return ExceptionWinhttp_RS_DetectionAutoEchouee;
    default: return ExceptionWinhttp_RS_AutreErreurWinHttp;
  }
}

// To be called only for a failed transfer: CURLE_OK has no case and would come out as
// ErreurInterne, like any curl code not listed.
uint32_t CodeErreurHttpDepuisCurl(int codeCurl) {
  using namespace CodesErreurHttp;
  switch (static_cast<CURLcode>(codeCurl)) {
    case CURLE_UNSUPPORTED_PROTOCOL: return SchemaNonReconnu;
    case CURLE_URL_MALFORMAT: return UrlInvalide;
    // Proxy and server names share one code, so the explanation alone does not tell which of them
    // failed to resolve.
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST: return NomNonResolu;
    case CURLE_COULDNT_CONNECT: return ConnexionImpossible;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_BAD_CONTENT_ENCODING:
    // The transfer ended with a size other than the one announced, hence an invalid reply and not
    // a broken connection.
    case CURLE_PARTIAL_FILE: return ReponseServeurInvalide;
    case CURLE_OPERATION_TIMEDOUT: return Timeout;
    // curl reports this when one of the application's own callbacks asks it to stop, so it counts
    // as a cancellation.
    case CURLE_ABORTED_BY_CALLBACK: return OperationAnnulee;
    case CURLE_TOO_MANY_REDIRECTS: return EchecRedirection;
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return ErreurConnexion;
    // curl had to send the body again but could not rewind it; the request must be started afresh
    // by the caller.
    case CURLE_SEND_FAIL_REWIND: return RenvoyerRequete;
    case CURLE_SSL_CONNECT_ERROR: return ErreurCanalSecurise;
    // Gives the one code for which the exception can also state why the certificate was refused.
    case CURLE_PEER_FAILED_VERIFICATION: return EchecSecurite;
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR: return AutoriteCertificationInvalide;
    // Concerns the local client certificate, unlike the two cases above it, which concern the
    // issuing authorities.
    case CURLE_SSL_CERTPROBLEM: return CertificatClientSansCle;
    case CURLE_FILESIZE_EXCEEDED: return ReponseTropLongue;
    default: return ErreurInterne;
  }
}
