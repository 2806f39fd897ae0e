/*
 * Sends a support request over HTTP: each attachment is uploaded in turn, then the mail itself is
 * posted as JSON. EnvoyerAttente drives it all and turns a raised Exception into an error message,
 * so the methods below it simply throw. A refused attachment does not stop the sending; it is
 * recorded in FResultat and listed under the success message. FCookie, taken from the upload
 * answers, links the successive requests, and Executer, the one place that talks to the network,
 * reuses a single client for them.
 */
#include "Assistance/GestionContactAssistance.h"

#include "Application/LiensDocumentation.h"
#include "Assistance/InfosTalmeo.h"
#include "Reseau/Http/UrlDecomposee.h"
#include "Texte/Options/OptionsCommunProduits.h"

#include <algorithm>
#include <limits>

namespace {

// Ends every header line built here and also separates the lines of the message shown to the user.
const QString CrlfContact = QStringLiteral("\r\n");

}  // namespace

// The entry is the complete display line, tab included, so the same name refused twice for the
// same reason is listed once, while two different reasons give two lines.
void TResultatContactAssistance::AjouterRefus(const QString& ANom, const QString& ARaison) {
  FRefusees.insert(Format(u"%0:s%1:s : %2:s", {QStringLiteral("\t"), ANom, ARaison}));
}

// Refusals are added only to a success message: after an error nothing was sent as a whole, so the
// list would add nothing. One entry takes the singular sentence, several take the plural one.
QString TResultatContactAssistance::GetTexte() {
  QString texte = FMessage;
  if (FErreur || FRefusees.empty()) return texte;
  const QStringList entrees(FRefusees.begin(), FRefusees.end());
  if (entrees.size() == 1) {
    texte += CrlfContact + GestionContactAssistance_RS_PieceJointeEnErreur.Texte() + CrlfContact + entrees.first();
  } else {
    texte += CrlfContact + GestionContactAssistance_RS_PiecesJointesEnErreur.Texte();
    for (const QString& entree : entrees) texte += CrlfContact + entree;
  }
  return texte;
}

TGestionContactAssistance::TGestionContactAssistance(const IPtr<ISessionsClientsHttp>& ASessionsHttp,
                                                     const IPtr<IAttente>& AAttente, const QString& AUrl)
    : FUrl(AUrl.isEmpty() ? UrlParDefaut() : AUrl), FSessionsHttp(ASessionsHttp), FAttente(AAttente) {
  const auto options = OptionsCommunProduits();
  // Applied after the initialiser list, so it wins even over an explicit AUrl. FUrl does not
  // change afterwards, which lets Executer keep one client for one server.
  if (options->CourrierAssistance.urltestactive) FUrl = options->CourrierAssistance.urltest;
}

TGestionContactAssistance::~TGestionContactAssistance() = default;

QString TGestionContactAssistance::UrlParDefaut() {
  return ReglageAssistance(QString::fromUtf16(ReglageUrlAssistance), QString::fromUtf16(UrlAssistanceParDefaut));
}

QString TGestionContactAssistance::CleApi() {
  return ReglageAssistance(QString::fromUtf16(ReglageCleApiAssistance), QString::fromUtf16(CleApiAssistanceParDefaut));
}

// A line break inside a value, for instance in a file name, would end its header line and turn the
// rest into another header.
QString TGestionContactAssistance::ValeurEntete(const QString& AValeur) {
  QString valeur = AValeur;
  valeur.remove(u'\r');
  valeur.remove(u'\n');
  return valeur;
}

// Returns a complete line with its own CR LF, so callers append it directly. The key is read again
// for each request.
QString TGestionContactAssistance::LigneCleApi() const {
  return QStringLiteral("Api-Key: ") + ValeurEntete(CleApi()) + CrlfContact;
}

int32_t TGestionContactAssistance::ValeurProgression(int64_t AValeur, int64_t ATotal) {
  // The gauge counts in 32 bits: sizes beyond are counted in units of a power of two that brings the total within.
  int decalage = 0;
  while ((ATotal >> decalage) > std::numeric_limits<int32_t>::max()) ++decalage;
  // The value is clamped before the shift, so it stays between 0 and the shifted total. For
  // 3221225472 bytes (3 GiB) the shift is 1 and the maximum becomes 1610612736; a position of
  // 1048576 then shows as 524288. Both ends of the gauge must be computed with the same ATotal, or
  // their units differ.
  return static_cast<int32_t>(std::clamp<int64_t>(AValeur, 0, ATotal) >> decalage);
}

IPtr<IResultat> TGestionContactAssistance::EnvoyerAttente(TMailAssistance& AMail) {
  // With nothing to upload there is no range to show, so the gauge is left as it was.
  if (FProgression && AMail.TailleTotale() > 0) {
    TQzPatienceOptions options = FProgression->GetOptions();
    options.Exclure(QzPOInfinie);
    FProgression->SetOptions(options);
    FProgression->SetValeurMin(0);
    FProgression->SetValeurMax(ValeurProgression(AMail.TailleTotale(), AMail.TailleTotale()));
    FProgression->SetTitre(GestionContactAssistance_RS_EnvoiEnCours);
  }
  // Created anew for each sending, so earlier refusals do not carry over, and before EnvoyerMail,
  // because EnvoyerBloc dereferences it.
  FResultat = CreerInterface<TResultatContactAssistance>();
  try {
    EnvoyerMail(AMail);
    FResultat->SetMessageSucces(GestionContactAssistance_RS_EnvoiReussi);
  } catch (const Exception& e) {
    FResultat->SetMessageErreur(GestionContactAssistance_RS_EnvoiEchoue.Texte() + CrlfContact + e.Message());
  }
  return IPtr<IResultat>(FResultat);
}

// The uploads come first because LireReponseUpload may replace an attachment's NomFichier and
// Identifiant; the JSON is built only once those are final. An exception during an upload leaves
// the loop, and the mail is then not posted.
void TGestionContactAssistance::EnvoyerMail(TMailAssistance& AMail) {
  for (const auto& piece : AMail.ListePJ()) {
    Televerser(*piece);
    // Releases each content as soon as it is uploaded, before the next attachment is read.
    piece->LibererFlux();
  }
  const std::unique_ptr<TJSONValeur> json = AMail.JSONValue();
  QString entetes = QStringLiteral("Content-Type: application/json; charset=utf-8") + CrlfContact + LigneCleApi();
  if (!FCookie.isEmpty()) entetes += Format(u"Cookie: %0:s", {ValeurEntete(FCookie)}) + CrlfContact;
  const TReponse reponse = Executer(QStringLiteral("POST"), QStringLiteral("Mail"),
                                    TJSONUtilitaire::ToStr(json.get()).toUtf8(), entetes);
  LireReponseMail(reponse.Corps);
}

// Starts from the stream's current position, not from 0, and loops until the size read at the
// start is reached. The gauge is set again to this attachment's own total, so it runs once per
// attachment.
void TGestionContactAssistance::Televerser(TPieceJointeAssistance& APieceJointe) {
  QIODevice* flux = APieceJointe.FluxFichier();
  const QString nom = APieceJointe.NomFichier;
  const int64_t total = flux->size();
  int64_t position = flux->pos();
  while (position < total) {
    if (FProgression) {
      FProgression->SetTexteInfo(nom);
      FProgression->SetValeur(ValeurProgression(position, total));
      FProgression->SetValeurMax(ValeurProgression(total, total));
    }
    // The read may return less than was asked; EnvoyerBloc derives its range from the bytes
    // actually received, and the next position is read back from the stream.
    const QByteArray bloc = flux->read(std::min<int64_t>(TailleBloc, total - position));
    // A content shorter than its size would send empty chunks forever.
    if (bloc.isEmpty()) throw Exception(GestionContactAssistance_RS_PieceJointeTronquee_S, {nom});
    EnvoyerBloc(APieceJointe, bloc, position, total);
    position = flux->pos();
  }
}

void TGestionContactAssistance::EnvoyerBloc(TPieceJointeAssistance& APieceJointe, const QByteArray& ABloc,
                                            int64_t APosition, int64_t ATotal) {
  const QString nom = APieceJointe.NomFichier;
  QString entetes = QStringLiteral("Content-Type: application/octet-stream") + CrlfContact + LigneCleApi() +
                    QStringLiteral("X-Upload-Content-Name: ") + ValeurEntete(nom) + CrlfContact;
  const int64_t taille = ABloc.size();
  // The range is sent only when the block is not the whole content, and its end is inclusive. A
  // file of 600000 bytes goes as 0-262143/600000, 262144-524287/600000 and 524288-599999/600000;
  // one of 1000 bytes goes without the header.
  if (taille != ATotal)
    entetes += Format(u"Content-Range: bytes %0:d-%1:d/%2:d", {APosition, APosition + taille - 1, ATotal}) + CrlfContact;
  if (!FCookie.isEmpty()) entetes += Format(u"Cookie: %0:s", {ValeurEntete(FCookie)}) + CrlfContact;
  const TReponse reponse = Executer(QStringLiteral("PUT"), QStringLiteral("Upload"), ABloc, entetes);
  // 206 means the attachment is not finished: only the cookie is kept, for the requests that
  // follow. Any other status is taken as the final answer, and its body decides whether the
  // attachment was accepted.
  if (reponse.Statut == u"206") {
    FCookie = reponse.SetCookie;
    return;
  }
  LireReponseUpload(reponse.Corps, APieceJointe, *FResultat);
}

void TGestionContactAssistance::LireReponseUpload(const QByteArray& AReponse, TPieceJointeAssistance& APieceJointe,
                                                  TResultatContactAssistance& AResultat) {
  const QString nom = APieceJointe.NomFichier;
  const std::unique_ptr<TJSONValeur> json = TJSONUtilitaire::Parse(QString::fromUtf8(AReponse));
  // Starts at -1 so that an answer without a readable Statut counts as a refusal, not as the 0
  // that stands for success.
  int32_t statut = -1;
  if (!json || !TJSONUtilitaire::GetInteger(json.get(), u"Statut", statut) || statut != 0) {
    AResultat.AjouterRefus(nom, QString());
    return;
  }
  int32_t etat = 0;
  TJSONUtilitaire::GetInteger(json.get(), u"UploadStatus", etat);
  if (etat == 0) {
    QString nomFichier, identifiant;
    TJSONUtilitaire::GetString(json.get(), u"NomFichier", nomFichier, 0);
    TJSONUtilitaire::GetString(json.get(), u"IdentifiantFichier", identifiant, 0);
    // The name and the identifier are replaced together or not at all, so the attachment never
    // pairs a new name with an old identifier.
    if (!nomFichier.isEmpty() && !identifiant.isEmpty()) {
      APieceJointe.NomFichier = nomFichier;
      APieceJointe.Identifiant = identifiant;
    }
  } else if (etat == 1) {
    QString infection;
    TJSONUtilitaire::GetString(json.get(), u"NomInfection", infection, 0);
    AResultat.AjouterRefus(nom, infection);
  } else {
    AResultat.AjouterRefus(nom, QString());
  }
}

// Statuses 1 to 5 raise, and EnvoyerAttente puts the exception's text under its failure message.
// Statuses 3, 4 and 5 share one message that names the address concerned.
void TGestionContactAssistance::LireReponseMail(const QByteArray& AReponse) {
  const std::unique_ptr<TJSONValeur> json = TJSONUtilitaire::Parse(QString::fromUtf8(AReponse));
  if (!json) return;
  int32_t statut = 0;
  TJSONUtilitaire::GetInteger(json.get(), u"Statut", statut);
  QString texte;
  switch (statut) {
    case 1:
      TJSONUtilitaire::GetString(json.get(), u"Exception", texte, -1);
      throw Exception(texte);
    case 2:
      throw Exception(GestionContactAssistance_RS_ConnexionBddAssistanceImpossible);
    case 3:
    case 4:
    case 5:
      TJSONUtilitaire::GetString(json.get(), u"Adresse", texte, 0);
      throw Exception(GestionContactAssistance_RS_EnvoiMailImpossible_S, {texte});
    default:
      return;
  }
}

TGestionContactAssistance::TReponse TGestionContactAssistance::Executer(const QString& AMethode,
                                                                        const QString& AChemin,
                                                                        const QByteArray& ACorps,
                                                                        const QString& AEntetes) {
  // AChemin is appended as it is, so FUrl must already end with whatever separator the path needs.
  const TypeUrlDecomposee url = TypeUrlDecomposee::Create(FUrl + AChemin);
  if (!FClientHttp) FClientHttp = std::make_unique<TClientHttp>(FSessionsHttp->GetSession(), url.NomServeur, url.PortTcp);
  TRequeteHttp requete(*FClientHttp, FAttente, AMethode, url.ParamUrl + url.ExtraInfo, url.Https, false,
                       QStringLiteral("HTTP/1.1"));
  requete.AffecterTimeOuts(0, 60000, 30000, 30000);
  requete.Executer(ACorps, AEntetes, false);
  return TReponse{requete.Reponse(), requete.StatutReponse(), requete.SetCookie()};
}
