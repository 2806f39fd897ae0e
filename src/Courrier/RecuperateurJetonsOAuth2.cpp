/*
 * Obtains OAuth 2.0 tokens in three ways: an authorization code fetched through a relay server, a
 * device code, or a refresh token. The two interactive ways send an opening request, show a modal
 * dialog that polls until an answer comes, then read the dialog's last answer; refreshing is a
 * single POST without a dialog. All three end in InterpreterReponse, which checks the answer and
 * fills the caller's variables. Failures are raised as exceptions, whereas a user who gives up
 * causes a plain return with the success flag still false. The free functions build the request
 * texts and read the answers.
 */
#include "Courrier/RecuperateurJetonsOAuth2.h"

#include "Courrier/FicheLancementAuthNavigateur.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"
#include "Plateforme/Horloge.h"
#include "Reseau/Chiffrement/FournisseursCrypto.h"
#include "Reseau/Chiffrement/Hachage.h"
#include "Reseau/Echanges/ValeursParDefaut.h"
#include "Reseau/Http/ClientHttp.h"
#include "Reseau/Http/CodageUrl.h"
#include "Reseau/Http/UrlDecomposee.h"
#include "Reseau/Sockets/AdresseIp.h"
#include "Texte/Hexa.h"
#include "Texte/Traces/Traceur.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <atomic>
#include <cmath>
#include <memory>

namespace {

// The body of the refused answer follows the status on a new line, so the server's own explanation
// reaches whoever reads the message.
[[noreturn]] void LeverRejet(const TypeReponseHttpOAuth2& AReponse) {
  throw Exception(Format(RecuperateurJetonsOAuth2_RS_RejetDemande_SS.Texte(), {AReponse.Statut, AReponse.TexteStatut}) +
                  QStringLiteral("\r\n") + QString::fromUtf8(AReponse.Corps));
}

[[noreturn]] void LeverParametreAbsent(const QString& ANom, const QByteArray& ACorps) {
  throw Exception(Format(RecuperateurJetonsOAuth2_RS_ParametreAbsent_S.Texte(), {ANom}) + QStringLiteral("\r\n") +
                  QString::fromUtf8(ACorps));
}

// The media type is compared by its beginning, so an answer that adds parameters such as a charset
// passes. The status is checked first: an error answer is reported with its body whatever its
// type.
void VerifierStatutEtType(const TypeReponseHttpOAuth2& AReponse) {
  if (AReponse.Statut != u"200") LeverRejet(AReponse);
  if (!AReponse.TypeMedia.startsWith(QLatin1String(TypeMediaJsonOAuth2)))
    throw Exception(Format(RecuperateurJetonsOAuth2_RS_TypeMedia_SS.Texte(),
                           {AReponse.TypeMedia, QString::fromLatin1(TypeMediaJsonOAuth2)}));
}

// A member as the text of its value: a string's content, a number's decimal text; null when absent or of
// another kind.
QString TexteMembre(const QJsonObject& AObjet, const QString& ANom) {
  const QJsonValue valeur = AObjet.value(ANom);
  if (valeur.isString()) return valeur.toString();
  if (valeur.isDouble()) {
    // A whole number within the range is written without exponent or decimal point, so 3600 gives
    // "3600". The limit lies just under 2^53, below which a double holds every integer exactly.
    const double d = valeur.toDouble();
    // The range first: a double beyond an int64's cannot be converted to one.
    if (std::abs(d) < 9.0e15 && d == std::trunc(d)) return QString::number(static_cast<int64_t>(d));
    // A fraction keeps its decimals: 3600.5 gives "3600.5", which SecondesPositives then refuses
    // because it is not an integer.
    return QString::number(d, 'g', 17);
  }
  return {};
}

// Malformed JSON, or a document that is not an object, yields an empty object. The failure then
// shows up in Requis as a missing member, with the whole body in the message.
QJsonObject ObjetJson(const QByteArray& ACorps) {
  QJsonParseError erreur;
  const QJsonDocument document = QJsonDocument::fromJson(ACorps, &erreur);
  return erreur.error == QJsonParseError::NoError && document.isObject() ? document.object() : QJsonObject();
}

// The body is passed along only for the error message. Optional members are read through
// TexteMembre directly, where null simply means absent.
QString Requis(const QJsonObject& AObjet, const QString& ANom, const QByteArray& ACorps) {
  const QString texte = TexteMembre(AObjet, ANom);
  if (texte.isNull()) LeverParametreAbsent(ANom, ACorps);
  return texte;
}

// A positive whole number of seconds, at most ten years.
int64_t SecondesPositives(const QString& ATexte) {
  // "0", "-5" and "3600.5" all raise the exception. The upper bound also keeps the later
  // conversion to milliseconds far inside an int64: 315360000 * 1000 is about 3.2e11.
  bool ok = false;
  const qlonglong n = ATexte.toLongLong(&ok);
  if (!ok || n < 1 || n > 315360000) throw Exception(Format(u"'%s' n'est pas une valeur entière correcte", {ATexte}));
  return n;
}

// Returns the percent-encoded form of a secret, or a null string when there is none, which lets
// callers leave out the whole parameter. The returned text still reveals the secret, so each
// caller puts it under its own TEffacementEnFin.
template <class TValeur>
QString EnClairEncode(const TValeur& AValeur) {
  if (AValeur.EstVide()) return {};
  QString clair = AValeur.EnClair();
  // Declared after the string it covers, so it is destroyed first, while that string still exists.
  // The same order is kept wherever this guard is used below.
  const TEffacementEnFin effacement(clair);
  return EncoderParametreUrl(clair);
}

// One POST with its body and header; the answer kept as the form and the retriever read it.
TypeReponseHttpOAuth2 Poster(TClientHttp& AClient, const IPtr<IAttente>& AAttente, const QString& AChemin,
                             bool AHttps, const QByteArray& ACorps, const QString& AEntete) {
  TRequeteHttp requete(AClient, AAttente, QStringLiteral("POST"), AChemin, AHttps, false, QStringLiteral("HTTP/1.1"));
  requete.Executer(ACorps, AEntete, true);
  return {requete.GetEnteteHttpParNiveau(19), requete.GetEnteteHttpParNiveau(20), requete.GetEnteteHttpParNiveau(1),
          requete.Reponse()};
}

// Raises an exception for an address that AdresseHttpsOAuth2 refuses. Callers run it on their
// endpoints before the first request, so a wrong setting stops the operation before anything is
// sent.
TypeUrlDecomposee DecomposerHttps(const QString& AAdresse) {
  if (!AdresseHttpsOAuth2(AAdresse))
    throw Exception(Format(RecuperateurJetonsOAuth2_RS_AdresseNonHttps_S.Texte(), {AAdresse}));
  TypeUrlDecomposee url;
  url.Decomposer(AAdresse);
  return url;
}

// Shared by all retrievers of the process; zero means that the intervals asked for by the callers
// apply.
std::atomic<int32_t> GIntervallePollEssai{0};

}  // namespace

// The URL alphabet replaces "+" and "/" by "-" and "_", and the padding is dropped: the bytes FB
// FF give "-_8" instead of "+/8=". The result can therefore be joined to an address or a form body
// without percent-encoding.
QString EncoderBase64Url(const QByteArray& AOctets) {
  return QString::fromLatin1(AOctets.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The count is in bytes, not characters: 32 bytes give 43 characters. RFC 7636 wants a verifier of
// 43 to 128 characters, so fewer than 32 bytes would be too short for that use.
QString ValeurAleatoireBase64Url(int ANombre) {
  QByteArray octets(ANombre, '\0');
  GenererOctetsAleatoires(octets.data(), ANombre);
  return EncoderBase64Url(octets);
}

// The hash is taken over the verifier's Base64url text, not over the random bytes behind it; the
// provider repeats the same computation on the text it receives as code_verifier.
QString DefiPkceS256(const QString& AVerificateur) { return EncoderBase64Url(HacherSha256Chaine(AVerificateur)); }

// The prefix carries its own separator and name. An empty value drops the parameter entirely:
// "&scope=" with "mail" gives "&scope=mail", with an empty value nothing, so callers can join the
// results without testing them.
QString ParametreOAuth2(const QString& APrefixe, const QString& AValeur) {
  return AValeur.isEmpty() ? QString() : APrefixe + EncoderParametreUrl(AValeur);
}

// An endpoint that already has a query is continued with "&": "/auth?p=1" becomes
// "/auth?p=1&response_type=code". AParamCallback is the one parameter given without a leading "&",
// because the same "state=..." text also goes to the relay and is compared with its answer.
QString AdresseAutorisationOAuth2(const QString& APointTermAutorisation, const QString& AParamClient,
                                  const QString& AParamRedirection, const QString& AParamEtendue,
                                  const QString& AParamCallback, const QString& APartieDefi,
                                  const QString& AParamIndice) {
  return APointTermAutorisation + (APointTermAutorisation.contains(u'?') ? u'&' : u'?') +
         QStringLiteral("response_type=code") + AParamClient + AParamRedirection + AParamEtendue + u'&' +
         AParamCallback + APartieDefi + AParamIndice;
}

// The address must be in its final form here, since the same string is sent to the relay beside
// this value. The result is computed once per request and repeated in the init, pull and cancel
// bodies.
QString CalculerControlePasserelle(const QString& AAdresse, const QString& AParamCallback,
                                   const TypeMotDePasseOffusque& ACleRelais) {
  return SignatureRequete(AAdresse, AParamCallback, ACleRelais);
}

// The object is put together by hand because QJsonObject sorts its keys and would write "control"
// first.
QByteArray CorpsInitPasserelle(const QString& AAdresse, const QString& AParamCallback, const QString& AControle) {
  // Members in this order: the relay reads them so.
  const auto chaine = [](const QString& t) {
    // Borrows Qt's JSON escaping for one string. The text abc is written as {"v":"abc"}; dropping
    // the first 5 characters and the closing brace leaves "abc" with its quotes.
    return QJsonDocument(QJsonObject{{QStringLiteral("v"), t}}).toJson(QJsonDocument::Compact).mid(5).chopped(1);
  };
  return "{\"urlredirect\":" + chaine(AAdresse) + ",\"paramcallback\":" + chaine(AParamCallback) +
         ",\"control\":" + chaine(AControle) + '}';
}

// The same body serves to poll the relay and to cancel the request.
QByteArray CorpsPollPasserelle(const QString& ACodeRequete, const QString& AControle) {
  const auto chaine = [](const QString& t) {
    return QJsonDocument(QJsonObject{{QStringLiteral("v"), t}}).toJson(QJsonDocument::Compact).mid(5).chopped(1);
  };
  return "{\"code\":" + chaine(ACodeRequete) + ",\"control\":" + chaine(AControle) + '}';
}

// Either sign is enough: the status 428, or the error code that the device grant (RFC 8628) sends
// while the user has not yet decided. The quoted word is searched in the raw body, so an answer
// that is not valid JSON is recognised too.
bool ReponseAutorisationEnAttente(const TypeReponseHttpOAuth2& AReponse) {
  return AReponse.Statut == u"428" || AReponse.Corps.contains("\"authorization_pending\"");
}

// The status is tested as well, so that a successful answer is not taken for a request to slow
// down because its body happens to hold the word.
bool ReponseRalentirPoll(const TypeReponseHttpOAuth2& AReponse) {
  return AReponse.Statut != u"200" && AReponse.Corps.contains("\"slow_down\"");
}

// Expects a body in form style such as "state=S&code=X" and returns "&code=X", whatever the order
// of the pieces. The code is not decoded, so it goes into the token request exactly as it was
// received.
QString ParametreCodeDepuisPasserelle(const TypeReponseHttpOAuth2& AReponse, const QString& AParamCallback) {
  // A relay error is told as one: its body is never searched for a code.
  if (AReponse.Statut != u"200") LeverRejet(AReponse);
  const QStringList morceaux = QString::fromUtf8(AReponse.Corps).split(u'&');
  QString code;
  bool etatConforme = false;
  for (const QString& morceau : morceaux) {
    // The first code piece wins; later ones are ignored.
    if (code.isEmpty() && morceau.startsWith(u"code=")) code = morceau;
    // The state is compared to what was sent, so that a code meant for another request is never used.
    if (morceau.startsWith(u"state=") && morceau == AParamCallback) etatConforme = true;
  }
  if (code.isEmpty()) throw Exception(RecuperateurJetonsOAuth2_RS_CodeAbsent.Texte());
  // Both pieces are needed: a code without the matching state is refused, even when no state came
  // back at all.
  if (!etatConforme) throw Exception(RecuperateurJetonsOAuth2_RS_EtatIncorrect.Texte());
  return u'&' + code;
}

TypeReponsePeripheriqueOAuth2 LireReponsePeripheriqueOAuth2(const TypeReponseHttpOAuth2& AReponse) {
  VerifierStatutEtType(AReponse);
  const QJsonObject objet = ObjetJson(AReponse.Corps);
  TypeReponsePeripheriqueOAuth2 lue;
  lue.CodePeripherique = Requis(objet, QStringLiteral("device_code"), AReponse.Corps);
  lue.CodeUtilisateur = Requis(objet, QStringLiteral("user_code"), AReponse.Corps);
  // The names are tried in order of preference. The "complete" forms come first because they
  // already contain the user code, which spares the user typing it; the "url" spellings are
  // accepted beside the "uri" names of RFC 8628.
  for (const char* nom : {"verification_uri_complete", "verification_url_complete", "verification_uri",
                          "verification_url"}) {
    lue.AdresseVerification = TexteMembre(objet, QString::fromLatin1(nom));
    if (!lue.AdresseVerification.isNull()) break;
  }
  if (lue.AdresseVerification.isNull()) LeverParametreAbsent(QStringLiteral("verification_uri"), AReponse.Corps);
  lue.ExpirationS = SecondesPositives(Requis(objet, QStringLiteral("expires_in"), AReponse.Corps));
  bool ok = false;
  // A missing interval gives a null text, whose conversion fails, so it ends at the default like
  // an unusable one. "5" gives 5000 ms, while "0" and "601" give the default.
  const int intervalle = TexteMembre(objet, QStringLiteral("interval")).toInt(&ok);
  // A usable interval: 1 s to 10 min; anything else polls at the default pace.
  lue.IntervalleMs = ok && intervalle >= 1 && intervalle <= 600 ? intervalle * 1000 : IntervallePollOAuth2Ms;
  return lue;
}

// Replaces the values of tokens and secrets by "***" so that an exchange can be written to a
// trace. Four patterns run in turn: complete JSON strings, a JSON string cut off at the end of the
// text, form parameters and SMTP AUTH lines. The names stay readable, which keeps the trace useful
// for diagnosis. A newly handled secret member has to be added to the name lists of the first
// three patterns.
QString MasquerSecretsOAuth2(const QString& ATexte) {
  // A value runs to its closing quote, escaped quotes included, or to the end of a cut answer. The closing quote
  // stays in the text: in a malformed answer it may open the next name, whose value is masked in turn.
  static const QRegularExpression json(QStringLiteral(
      R"re(("(?:access_token|refresh_token|id_token|device_code|code_verifier|client_secret)"\s*:\s*")(?:[^"\\]|\\.)*(?="))re"));
  // Matches only a value that reaches the end of the text without a closing quote, with a possible
  // lone backslash left by the cut. Values already masked by the previous pattern have their
  // closing quote and are left alone.
  static const QRegularExpression jsonCoupe(QStringLiteral(
      R"re(("(?:access_token|refresh_token|id_token|device_code|code_verifier|client_secret)"\s*:\s*")(?:[^"\\]|\\.)*\\?$)re"));
  // The name must stand at the start or after "&", "?" or white space, and the value ends at the
  // next "&" or white space: "client_secret=abc&x=1" becomes "client_secret=***&x=1".
  static const QRegularExpression formulaire(
      QStringLiteral(R"re(((?:^|[&?\s])(?:access_token|refresh_token|id_token|device_code|code_verifier|client_secret)=)[^&\s]*)re"));
  // Masks the argument given on the same line as the mechanism, with or without the "C: " mark
  // before the command: "C: AUTH PLAIN abc" becomes "C: AUTH PLAIN ***".
  static const QRegularExpression auth(QStringLiteral(R"re(((?:^|\n)(?:C: )?AUTH\s+(?:XOAUTH2|OAUTHBEARER|PLAIN|LOGIN)\s+)\S+)re"),
                                       QRegularExpression::CaseInsensitiveOption);
  QString texte = ATexte;
  texte.replace(json, QStringLiteral("\\1***"));
  // This replacement adds the closing quote that the cut answer lacks.
  texte.replace(jsonCoupe, QStringLiteral("\\1***\""));
  texte.replace(formulaire, QStringLiteral("\\1***"));
  texte.replace(auth, QStringLiteral("\\1***"));
  return texte;
}

// Besides the scheme, a server name is required, since the callers open their connections from it.
bool AdresseHttpsOAuth2(const QString& AAdresse) {
  TypeUrlDecomposee url;
  return url.TrySetUrlComplete(AAdresse) && url.Https && url.Protocole == u"https" && !url.NomServeur.isEmpty();
}

bool AdresseNavigateurOAuth2(const QString& AAdresse, const QString& AHoteFournisseur) {
  if (AdresseHttpsOAuth2(AAdresse)) return true;
  // Plain http only to the provider's own host, named as its endpoints name it: any address of this machine
  // would let the provider's answer open the machine's own services (a printing server's administration page).
  const QUrl url(AAdresse, QUrl::StrictMode);
  // User information is refused because the text before an "@" can make an address look as if it
  // led to another host than the one it reaches.
  if (!url.isValid() || url.scheme().compare(u"http", Qt::CaseInsensitive) != 0 || !url.userInfo().isEmpty())
    return false;
  // Hosts must be equal as a whole, so a subdomain of the provider's host does not pass. The
  // emptiness test comes first because an empty name would equal the empty host of an address that
  // has none.
  return !AHoteFournisseur.isEmpty() && url.host().compare(AHoteFournisseur, Qt::CaseInsensitive) == 0;
}

// ---- TRecuperateurJetonsOAuth2ClientGraphique ----

TRecuperateurJetonsOAuth2ClientGraphique::TRecuperateurJetonsOAuth2ClientGraphique(
    const IPtr<IAttente>& AAttente, TSessionClientsHttp& ASessionHttp, const QString& AUrlPasserelle,
    const QString& APointTermAutorisation, const QString& APointTermPeripherique, const QString& APointTermJeton,
    const TypeLoginOffusque& AIdClient, const TypeMotDePasseOffusque& ASecretClient, const QString& AEtendue,
    const QString& ALoginHint, bool AAvecPkce, const QString& AHtmlExplications)
    : FAttente(AAttente),
      FSessionHttp(ASessionHttp),
      FUrlPasserelle(AUrlPasserelle),
      FPointTermAutorisation(APointTermAutorisation),
      FPointTermPeripherique(APointTermPeripherique),
      FPointTermJeton(APointTermJeton),
      FIdClient(AIdClient.Dupliquer()),
      FSecretClient(ASecretClient.Dupliquer()),
      FEtendue(AEtendue),
      FLoginHint(ALoginHint),
      FAvecPKCE(AAvecPkce),
      FHtmlExplications(AHtmlExplications) {}

// Runs the authorization code grant with the relay as redirect target. The signed address is
// deposited at the relay (init), the dialog polls the relay (pull) while the user signs in with
// the browser, and the code that comes back is exchanged at the token endpoint. Giving up in the
// dialog cancels the request at the relay and returns without an exception.
void TRecuperateurJetonsOAuth2ClientGraphique::DemanderJetonsCodeGrant(
    QWidget* AOwnerForm, TCustomTraceur* ATraceur, bool& ARecuperationOk, bool& AAvecJetons,
    TypeMotDePasseOffusque& AJetonAcces, TypeMotDePasseOffusque& AJetonActualisation, int64_t& AExpirationJetonAcces) {
  // Set before anything can throw, so an exception or an abandoned dialog leaves the caller with a
  // false flag.
  ARecuperationOk = false;
  FTraceur = ATraceur;
  const TypeUrlDecomposee relais = DecomposerHttps(FUrlPasserelle);
  const TypeUrlDecomposee jeton = DecomposerHttps(FPointTermJeton);
  // Only the check matters here: this endpoint is opened by the browser, not by a client of this
  // method, so its parts are not kept.
  DecomposerHttps(FPointTermAutorisation);
  const TypeMotDePasseOffusque cleRelais = CleRelais();
  if (cleRelais.EstVide()) throw Exception(RecuperateurJetonsOAuth2_RS_CleRelaisAbsente.Texte());

  const QString paramClient = ParametreOAuth2(QStringLiteral("&client_id="), EnClairOuVide(FIdClient));
  QString paramSecret;
  {
    QString secret = EnClairEncode(FSecretClient);
    const TEffacementEnFin effacement(secret);
    if (!secret.isEmpty()) paramSecret = QStringLiteral("&client_secret=") + secret;
  }
  const TEffacementEnFin effacementSecret(paramSecret);
  // Built once and used twice, because OAuth 2.0 requires the token request to repeat the redirect
  // address of the authorization request exactly.
  const QString paramRedirection = ParametreOAuth2(QStringLiteral("&redirect_uri="), FUrlPasserelle + QStringLiteral("/callback"));
  const QString paramEtendue = ParametreOAuth2(QStringLiteral("&scope="), FEtendue);
  const QString paramIndice = ParametreOAuth2(QStringLiteral("&login_hint="), FLoginHint);
  // A new state for every request. The whole "state=..." text is kept, since it goes into the
  // address and the relay's body, and the answer is compared with it.
  const QString paramCallback = QStringLiteral("state=") + ValeurAleatoireBase64Url(OctetsEtatOAuth2);
  QString partieDefi, partieVerificateur;
  // The hash travels in the browser's address, while the verifier itself is held back until the
  // token request, where it proves that both come from the same client. Without PKCE both parts
  // stay empty and the joins below are unaffected.
  if (FAvecPKCE) {
    const QString verificateur = ValeurAleatoireBase64Url(OctetsVerificateurPkce);
    partieDefi = QStringLiteral("&code_challenge_method=S256&code_challenge=") + DefiPkceS256(verificateur);
    partieVerificateur = QStringLiteral("&code_verifier=") + verificateur;
  }
  const QString adresse = AdresseAutorisationOAuth2(FPointTermAutorisation, paramClient, paramRedirection, paramEtendue,
                                                    paramCallback, partieDefi, paramIndice);
  const QString controle = CalculerControlePasserelle(adresse, paramCallback, cleRelais);

  // One client serves the init, the polling by the dialog and the cancellation. It is declared
  // outside the dialog's block, so it outlives the dialog that uses it.
  TClientHttp clientRelais(FSessionHttp, relais.NomServeur, relais.PortTcp);
  const QString entete = QString::fromLatin1(EnteteJsonOAuth2);
  const TypeReponseHttpOAuth2 init = Poster(clientRelais, FAttente, relais.ParamUrl + QStringLiteral("/init"), true,
                                            CorpsInitPasserelle(adresse, paramCallback, controle), entete);
  if (init.Statut != u"200") LeverRejet(init);
  // The relay's answer is the request code itself, as plain text rather than JSON. It identifies
  // the request in the poll body and in the address handed to the dialog.
  const QString codeRequete = QString::fromUtf8(init.Corps);
  const QByteArray corpsPoll = CorpsPollPasserelle(codeRequete, controle);

  TypeReponseHttpOAuth2 derniere;
  {
    TFicheLancementAuthNavigateur fiche(AOwnerForm, codeRequete, FUrlPasserelle + QStringLiteral("?code=") + codeRequete, clientRelais,
                                        FAttente, relais.ParamUrl + QStringLiteral("/pull"), true, entete, corpsPoll,
                                        IntervallePoll(IntervallePollOAuth2Ms), FTraceur, FHtmlExplications);
    if (fiche.ShowModal() != mrOk) {
      try {
        Poster(clientRelais, FAttente, relais.ParamUrl + QStringLiteral("/cancel"), true, corpsPoll, entete);
      } catch (const EAbort&) {
        // An abort goes on to the caller, whereas another failure of the cancel request is
        // swallowed: the user has already given up, so there is nothing more to report.
        throw;
      } catch (const Exception&) {
        // The relay forgets an abandoned request by itself in the end.
      }
      return;
    }
    // Copied out while the dialog still exists; the block ends right after, so the dialog is gone
    // before the token exchange begins.
    derniere = fiche.DerniereReponse();
  }
  // Raises an exception when the relay refused, sent no code or returned another state, so no
  // token request is made in these cases.
  const QString paramCode = ParametreCodeDepuisPasserelle(derniere, paramCallback);

  QString corps = QStringLiteral("grant_type=authorization_code") + paramClient + paramSecret + paramRedirection +
                  paramCode + partieVerificateur;
  const TEffacementEnFin effacementCorps(corps);
  // The token endpoint has its own host and port, apart from the relay's, hence a second client.
  TClientHttp clientJeton(FSessionHttp, jeton.NomServeur, jeton.PortTcp);
  InterpreterReponse(Poster(clientJeton, FAttente, jeton.ParamUrl + jeton.ExtraInfo, true, corps.toUtf8(),
                            QString::fromLatin1(EnteteFormulaireOAuth2)),
                     true, {ARecuperationOk, AAvecJetons, AJetonAcces, AJetonActualisation, AExpirationJetonAcces},
                     FTraceur);
}

// Runs the device grant, which needs no relay. The provider hands out a device code for this
// program and a user code for the person, the dialog shows the latter and polls the token
// endpoint, and the answer that ends the polling already contains the tokens.
void TRecuperateurJetonsOAuth2ClientGraphique::DemanderJetonsDeviceGrant(
    QWidget* AOwnerForm, TCustomTraceur* ATraceur, bool& ARecuperationOk, bool& AAvecJetons,
    TypeMotDePasseOffusque& AJetonAcces, TypeMotDePasseOffusque& AJetonActualisation, int64_t& AExpirationJetonAcces) {
  ARecuperationOk = false;
  FTraceur = ATraceur;
  const TypeUrlDecomposee peripherique = DecomposerHttps(FPointTermPeripherique);
  const TypeUrlDecomposee jeton = DecomposerHttps(FPointTermJeton);
  // Written without a leading "&" because it opens both form bodies, the device request and the
  // token request.
  const QString paramClient = ParametreOAuth2(QStringLiteral("client_id="), EnClairOuVide(FIdClient));
  const QString paramEtendue = ParametreOAuth2(QStringLiteral("&scope="), FEtendue);
  const QString paramIndice = ParametreOAuth2(QStringLiteral("&login_hint="), FLoginHint);
  const QString entete = QString::fromLatin1(EnteteFormulaireOAuth2);

  TClientHttp clientPeripherique(FSessionHttp, peripherique.NomServeur, peripherique.PortTcp);
  const TypeReponsePeripheriqueOAuth2 lue = LireReponsePeripheriqueOAuth2(
      Poster(clientPeripherique, FAttente, peripherique.ParamUrl + peripherique.ExtraInfo, true,
             (paramClient + paramEtendue + paramIndice).toUtf8(), entete));
  // The provider's answer chooses what the browser opens: a secure address only, never a file or a script.
  if (!AdresseNavigateurOAuth2(lue.AdresseVerification, peripherique.NomServeur))
    throw Exception(Format(RecuperateurJetonsOAuth2_RS_AdresseVerificationRefusee_S.Texte(), {lue.AdresseVerification}));

  QString corps = paramClient;
  {
    QString secret = EnClairEncode(FSecretClient);
    const TEffacementEnFin effacement(secret);
    if (!secret.isEmpty()) corps += QStringLiteral("&client_secret=") + secret;
  }
  // The device code is chosen by the provider and may hold characters that are reserved in a form,
  // so it is encoded before it is joined.
  corps += QStringLiteral("&device_code=") + EncoderParametreUrl(lue.CodePeripherique) + QStringLiteral("&grant_type=") +
           EncoderParametreUrl(QString::fromLatin1(GrantDeviceCodeOAuth2));
  const TEffacementEnFin effacementCorps(corps);

  std::unique_ptr<TClientHttp> clientJeton;
  // The client of the device request is reused when the token endpoint has the same host and port.
  // Otherwise a second one is created, held outside the dialog's block so that the reference below
  // stays valid while polling.
  if (jeton.NomServeur != peripherique.NomServeur || jeton.PortTcp != peripherique.PortTcp)
    clientJeton = std::make_unique<TClientHttp>(FSessionHttp, jeton.NomServeur, jeton.PortTcp);
  TClientHttp& clientPoll = clientJeton ? *clientJeton : clientPeripherique;

  TypeReponseHttpOAuth2 derniere;
  {
    TFicheLancementAuthNavigateur fiche(AOwnerForm, lue.CodeUtilisateur, lue.AdresseVerification, clientPoll, FAttente,
                                        jeton.ParamUrl + jeton.ExtraInfo, true, entete, corps.toUtf8(),
                                        IntervallePoll(lue.IntervalleMs), FTraceur, FHtmlExplications);
    // The provider forgets the request at its end: polling longer would only wait for a refusal.
    fiche.DefinirEcheance(Horloge().TickCount() + lue.ExpirationS * 1000, IntervallePoll(RalentissementPollOAuth2Ms));
    // The deadline has to be set before this call, which returns only once the dialog is closed.
    // With an expires_in of 900 it lies 900000 ms after the tick count read above.
    const int32_t resultat = fiche.ShowModal();
    // The dialog reports an expired request as mrAbort, which becomes an error message. Any other
    // result than mrOk is the user giving up and ends quietly, with the success flag still false.
    if (resultat == mrAbort) throw Exception(RecuperateurJetonsOAuth2_RS_DemandeExpiree.Texte());
    if (resultat != mrOk) return;
    derniere = fiche.DerniereReponse();
  }
  // The dialog's last answer goes through the full check of status and type, so a refusal that
  // ended the polling is raised here as an exception.
  InterpreterReponse(derniere, true, {ARecuperationOk, AAvecJetons, AJetonAcces, AJetonActualisation,
                                      AExpirationJetonAcces},
                     FTraceur);
}

// Renews the access token without any user interaction. AJetonActualisation is input and output at
// once: its value is sent, then replaced only if the answer brings a new one. AAvecJetons is left
// as the caller set it.
void TRecuperateurJetonsOAuth2ClientGraphique::ActualiserJetons(bool& ARecuperationOk, bool& AAvecJetons,
                                                                TypeMotDePasseOffusque& AJetonAcces,
                                                                TypeMotDePasseOffusque& AJetonActualisation,
                                                                int64_t& AExpirationJetonAcces) {
  ARecuperationOk = false;
  const TypeUrlDecomposee jeton = DecomposerHttps(FPointTermJeton);
  QString corps = QStringLiteral("grant_type=refresh_token") +
                  ParametreOAuth2(QStringLiteral("&client_id="), EnClairOuVide(FIdClient));
  {
    QString secret = EnClairEncode(FSecretClient);
    const TEffacementEnFin effacement(secret);
    if (!secret.isEmpty()) corps += QStringLiteral("&client_secret=") + secret;
    QString actualisation = EnClairEncode(AJetonActualisation);
    const TEffacementEnFin effacementActualisation(actualisation);
    if (!actualisation.isEmpty()) corps += QStringLiteral("&refresh_token=") + actualisation;
  }
  const TEffacementEnFin effacementCorps(corps);
  TClientHttp client(FSessionHttp, jeton.NomServeur, jeton.PortTcp);
  // False makes the refresh token optional in the answer, since a provider may let the current one
  // go on serving.
  InterpreterReponse(Poster(client, FAttente, jeton.ParamUrl + jeton.ExtraInfo, true, corps.toUtf8(),
                            QString::fromLatin1(EnteteFormulaireOAuth2)),
                     false, {ARecuperationOk, AAvecJetons, AJetonAcces, AJetonActualisation, AExpirationJetonAcces});
}

// Reads a token answer into the caller's variables. ASorties is const, yet assigning through it
// works because its members are references to those variables. The members of the answer are
// checked before the first token is assigned, so an incomplete answer leaves the previous tokens
// in place.
void TRecuperateurJetonsOAuth2ClientGraphique::InterpreterReponse(const TypeReponseHttpOAuth2& AReponse,
                                                                  bool AJetonActualisationObligatoire,
                                                                  const TypeSortiesJetonsOAuth2& ASorties,
                                                                  TCustomTraceur* ATraceur) {
  ASorties.RecuperationOk = false;
  VerifierStatutEtType(AReponse);
  if (ATraceur) {
    ATraceur->TracerChaine(QStringLiteral("[TRecuperateurJetonsOAuth2ClientGraphique.InterpreterReponse]"));
    // The body holds the tokens themselves, so it is masked before it reaches the trace.
    ATraceur->TracerChaine(MasquerSecretsOAuth2(QString::fromUtf8(AReponse.Corps)));
  }
  const QJsonObject objet = ObjetJson(AReponse.Corps);
  QString acces = Requis(objet, QStringLiteral("access_token"), AReponse.Corps);
  const TEffacementEnFin effacementAcces(acces);
  const int64_t secondes = SecondesPositives(Requis(objet, QStringLiteral("expires_in"), AReponse.Corps));
  QString actualisation = TexteMembre(objet, QStringLiteral("refresh_token"));
  const TEffacementEnFin effacementActualisation(actualisation);
  // The access token alone is not enough for a first grant: without a refresh token the user would
  // have to sign in again once it expires.
  if (AJetonActualisationObligatoire && actualisation.isNull())
    LeverParametreAbsent(QStringLiteral("refresh_token"), AReponse.Corps);
  ASorties.JetonAcces.AffecterEnClair(acces);
  // The expiry is a value of this tick counter in milliseconds, not a date: 3600 seconds give the
  // current count plus 3600000. It can only be compared with the same clock.
  ASorties.ExpirationJetonAcces = Horloge().TickCount() + secondes * 1000;
  // A first grant stores both tokens and announces them through AvecJetons. A refresh touches the
  // stored refresh token only when a non-empty new one came, because overwriting it with nothing
  // would lose the means to renew again.
  if (AJetonActualisationObligatoire) {
    ASorties.JetonActualisation.AffecterEnClair(actualisation);
    ASorties.AvecJetons = true;
  } else if (!actualisation.isEmpty()) {
    ASorties.JetonActualisation.AffecterEnClair(actualisation);
  }
  // Raised last, once all the outputs have been assigned.
  ASorties.RecuperationOk = true;
}

// The relay key is the protocol's relay secret: one setting, which request signatures read too.
TypeMotDePasseOffusque TRecuperateurJetonsOAuth2ClientGraphique::CleRelais() { return TReglagesProtocole::SecretRelais(); }

// An empty key clears the setting, after which the code grant refuses to start. Since the setting
// is shared, a change here also affects the request signatures.
void TRecuperateurJetonsOAuth2ClientGraphique::DefinirCleRelais(const TypeMotDePasseOffusque& ACle) {
  TReglagesProtocole::DefinirSecretRelais(ACle.EstVide() ? QString() : ACle.VersChaineStockage());
}

// Overrides the polling intervals for the whole process; zero or a negative value gives the
// callers' own intervals back.
void TRecuperateurJetonsOAuth2ClientGraphique::DefinirIntervallePollEssai(int32_t AIntervalleMs) {
  GIntervallePollEssai = AIntervalleMs;
}

// The atomic is read once into a local, so the test and the returned value agree even if another
// thread changes it in between. The override also replaces the slow-down step: with 50 set, every
// interval passed through here becomes 50 ms.
int32_t TRecuperateurJetonsOAuth2ClientGraphique::IntervallePoll(int32_t AIntervalleMs) {
  const int32_t essai = GIntervallePollEssai;
  return essai > 0 ? essai : AIntervalleMs;
}
