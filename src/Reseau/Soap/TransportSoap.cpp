/*
 * Carries SOAP calls over HTTP POST and builds the invokers that use this transport. A call first
 * leaves its action in the transport through AvantExecution, then Executer sends the envelope with
 * headers built from that action, so the two have to run in that order for each call. An optional
 * patcher can rewrite the action, the request and the answer on the way. Creer looks up the
 * interface's SOAP declaration, ties an invoker to a new transport and hands back the requested
 * interface.
 */
#include "Reseau/Soap/TransportSoap.h"

#include "Plateforme/DocumentXml.h"
#include "Reseau/Certificats/Certificat.h"
#include "Reseau/Http/ClientHttp.h"

TTransportSoapWinHTTP::TTransportSoapWinHTTP(const QString& url, TSessionClientsHttp& session,
                                             const IPtr<IAttente>& attente, const QString& entetesSupplementaires,
                                             const IPtr<ICertificat>& certificat, bool desactiverCookies,
                                             const IPtr<IPatcheurAppelSoap>& patcheur, const TypeTimeOutsSoap& timeOuts)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FSession(session),
      FAttente(attente),
      FUrl(TypeUrlDecomposee::Create(url)),
      FEntetesSupplementaires(entetesSupplementaires),
      FCertificat(certificat),
      FDesactiverCookies(desactiverCookies),
      FPatcheur(patcheur),
      FTimeOuts(timeOuts) {}

void TTransportSoapWinHTTP::AvantExecution(const QString& actionSoap) {
  // The action is kept until the next call replaces it; the headers see the patched form.
  FActionSoap = FPatcheur ? FPatcheur->PatcherAction(actionSoap) : actionSoap;
}

QString TTransportSoapWinHTTP::EntetesRequete() const {
  QString entetes;
  // SOAP 1.2 carries the action as a parameter of Content-Type, while SOAP 1.1 has a separate
  // SOAPAction header.
  if (FOptions.Contient(otsSoap12)) {
    entetes = QStringLiteral("Content-Type: application/soap+xml; charset=utf-8;action=\"") + FActionSoap +
              QLatin1Char('"');
  } else {
    entetes = QStringLiteral("Content-Type: text/xml; charset=utf-8\r\n");
    if (FActionSoap.isEmpty()) {
      entetes += QStringLiteral("SOAPAction:");
    } else if (FActionSoap == QLatin1String("\"\"")) {
      entetes += QStringLiteral("SOAPAction: \"\"");
    } else {
      entetes += QStringLiteral("SOAPAction: \"") + FActionSoap + QLatin1Char('"');
    }
  }
  // The line break ends the last header, so the additional headers start on a line of their own.
  return entetes + QStringLiteral("\r\n") + FEntetesSupplementaires;
}

bool TTransportSoapWinHTTP::EstFauteSoap(const QByteArray& reponse, const QString& typeContenu, bool soap12) {
  if (!typeContenu.contains(QLatin1String("xml"), Qt::CaseInsensitive)) return false;
  // A body that claims to be XML but cannot be parsed counts as no fault, so the caller reports
  // the HTTP error and not a parsing error.
  try {
    const std::unique_ptr<TDocumentXml> document = TDocumentXml::Charger(reponse);
    document->SetEspacesNomsSelection(QStringLiteral("xmlns:soap=\"") +
                                      EspaceNomsEnveloppeSoap(soap12) +
                                      QLatin1Char('"'));
    // The prefix is bound to the envelope namespace of the version in use, so a fault written in
    // the other version's namespace is not found.
    return !document->SelectionnerNoeud(u"//soap:Fault").EstNul();
  } catch (const Exception&) {
    return false;
  }
}

QByteArray TTransportSoapWinHTTP::Executer(const QByteArray& requete) {
  const QByteArray envoi = FPatcheur ? FPatcheur->PatcherRequete(requete) : requete;
  TClientHttp client(FSession, FUrl.NomServeur, FUrl.PortTcp);
  TRequeteHttp requeteHttp(client, FAttente, QStringLiteral("POST"), FUrl.ParamUrl + FUrl.ExtraInfo, FUrl.Https,
                           false, QStringLiteral("HTTP/1.1"));
  requeteHttp.AffecterTimeOuts(FTimeOuts.Resolution, FTimeOuts.Connexion, FTimeOuts.Envoi, FTimeOuts.Reception);
  if (FDesactiverCookies) requeteHttp.DesactiverCookies();
  if (FCertificat) requeteHttp.AjouterCertificatClient(FCertificat);
  requeteHttp.Executer(envoi, EntetesRequete(), true);
  const QString statut = requeteHttp.StatutReponse();
  // A fault is a normal answer whatever its status: a 500 with a text/xml fault is returned for
  // the invoker to read, while a 500 with an HTML page raises with the page's text and the number
  // 500.
  if (statut != QLatin1String("200") &&
      !EstFauteSoap(requeteHttp.Reponse(), requeteHttp.TypeMimeReponse(), FOptions.Contient(otsSoap12))) {
    // The body as the server wrote it; UTF-8 is what servers send today.
    throw EExceptionSoapWinhttp(QString::fromUtf8(requeteHttp.Reponse()), statut.toInt());
  }
  QByteArray reponse = requeteHttp.Reponse();
  // The fault test above reads the answer before patching; an empty answer never reaches the
  // patcher.
  if (!reponse.isEmpty() && FPatcheur) reponse = FPatcheur->PatcherReponse(reponse);
  return reponse;
}

void TFabriqueInvocateursSoapWinHttp::Creer(const TGUID& iid, const QString& url, TSessionClientsHttp& session,
                                            const IPtr<IAttente>& attente, const TypeTimeOutsSoap& timeOuts,
                                            const QString& entetesSupplementaires,
                                            TypeOptionsConversionSoap optionsConversion,
                                            const IPtr<ICertificat>& certificat, bool desactiverCookies,
                                            const IPtr<IPatcheurAppelSoap>& patcheur, IPtr<IInterface>& intf) {
  // Cleared first, so the caller holds no earlier interface if a step below raises.
  intf = nullptr;
  const TDeclarationSoap* declaration = ChercherInterfaceSoap(iid);
  if (!declaration) throw EIntfCastError();
  const IPtr<TTransportSoapWinHTTP> transport = CreerInterface<TTransportSoapWinHTTP>(
      url, session, attente, entetesSupplementaires, certificat, desactiverCookies, patcheur, timeOuts);
  const IPtr<TInvocateurSoap> invocateur =
      CreerInterface<TInvocateurSoap>(*declaration, IPtr<ITransportSoap>(transport.get()), optionsConversion);
  void* obtenue = nullptr;
  if (invocateur->QueryInterface(iid, &obtenue) != S_OK) throw EIntfCastError();
  // QueryInterface has already counted a reference for the caller, so the pointer is adopted
  // without adding another.
  intf = IPtr<IInterface>::Adopter(static_cast<IInterface*>(obtenue));
}
