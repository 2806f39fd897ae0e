#pragma once
// SOAP messages carried by the console's own HTTP client, so that SOAP calls go through the same sessions,
// proxies, stored proxy credentials, TLS settings and wait service as every other request. SOAP 1.1 and 1.2, a
// client certificate, disabled cookies, per-call time-outs and an optional patcher that may rewrite each
// request, each response and each SOAP action.
//
// The transport is the sending end of a SOAP client: the code that turns a call into an envelope gives the
// action of the called method (AvantExecution), then the envelope (Executer); it gets the response bytes back. A
// non-200 answer raises EExceptionSoapWinhttp, unless it carries a SOAP fault, which is returned like any
// answer for the caller to raise.

#include "Objets/ObjetInterfacable.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/Exceptions.h"
#include "Reseau/Soap/InvocateurSoap.h"
#include "Reseau/Http/UrlDecomposee.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class TSessionClientsHttp;
struct IAttente;
struct ICertificat;

struct IPatcheurAppelSoap : IInterface {
  ORQ_INTERFACE(IPatcheurAppelSoap, IInterface, "{A94A79A8-B923-4789-9D2F-F5A98C3A0CDE}")
  // The bytes to send instead of the envelope.
  virtual QByteArray PatcherRequete(const QByteArray& requete) = 0;
  // The bytes to give back instead of the response; called only for a non-empty response.
  virtual QByteArray PatcherReponse(const QByteArray& reponse) = 0;
  virtual QString PatcherAction(const QString& action) = 0;
};

// A non-200 answer that is no SOAP fault: the body as message, the HTTP status in CodeHttp.
class EExceptionSoapWinhttp : public Exception {
 public:
  EExceptionSoapWinhttp(const QString& message, int32_t codeHttp) : Exception(message), FCodeHttp(codeHttp) {}
  ORQ_CORPS_EXCEPTION(EExceptionSoapWinhttp)

 public:
  int32_t CodeHttp() const { return FCodeHttp; }

 private:
  int32_t FCodeHttp = 0;
};

// In ms, as the HTTP request takes them.
struct TypeTimeOutsSoap {
  int32_t Resolution = 0;
  int32_t Connexion = 60000;
  int32_t Envoi = 30000;
  int32_t Reception = 30000;
};

class TTransportSoapWinHTTP : public TObjetInterfacable, public ITransportSoap {
  ORQ_INTERFACES(TTransportSoapWinHTTP, TObjetInterfacable, ITransportSoap)

 public:
  // Cracks the service address (raising EExceptionWinhttp "WinHttpCrackUrl" when it is not valid). The session
  // must outlive the transport.
  TTransportSoapWinHTTP(const QString& url, TSessionClientsHttp& session, const IPtr<IAttente>& attente,
                        const QString& entetesSupplementaires, const IPtr<ICertificat>& certificat,
                        bool desactiverCookies, const IPtr<IPatcheurAppelSoap>& patcheur,
                        const TypeTimeOutsSoap& timeOuts);

  // Before each call: the action address of the called method (patched when a patcher is set).
  void AvantExecution(const QString& actionSoap) override;
  // Sends one envelope and returns the response body.
  QByteArray Executer(const QByteArray& requete) override;

  QString FrontiereMime() const { return FFrontiereMime; }
  void SetFrontiereMime(const QString& frontiere) { FFrontiereMime = frontiere; }
  TypeOptionsTransportSoap Options() const { return FOptions; }
  TypeOptionsTransportSoap GetOptions() override { return FOptions; }
  void SetOptions(const TypeOptionsTransportSoap& options) override { FOptions = options; }
  const TypeUrlDecomposee& Url() const { return FUrl; }

  // The request headers of the call being prepared: "Content-Type: …", then for SOAP 1.1 the SOAPAction
  // header, then the extra headers, CR LF separated.
  QString EntetesRequete() const;
  // Whether a response is a SOAP fault of that version: an XML content type and a soap:Fault element.
  static bool EstFauteSoap(const QByteArray& reponse, const QString& typeContenu, bool soap12);

 private:
  TSessionClientsHttp& FSession;
  IPtr<IAttente> FAttente;
  QString FActionSoap;
  QString FFrontiereMime;
  TypeOptionsTransportSoap FOptions;
  TypeUrlDecomposee FUrl;
  QString FEntetesSupplementaires;
  IPtr<ICertificat> FCertificat;
  bool FDesactiverCookies;
  IPtr<IPatcheurAppelSoap> FPatcheur;
  TypeTimeOutsSoap FTimeOuts;
};

// Builds SOAP invokers whose calls go through a TTransportSoapWinHTTP.
class TFabriqueInvocateursSoapWinHttp {
 public:
  TFabriqueInvocateursSoapWinHttp() = delete;

  // An invoker of the interface iid, declared with ORQ_INTERFACE_SOAP, for the service at url: the converter
  // takes optionsConversion, the transport the other arguments (an invalid address raises
  // EExceptionWinhttp "WinHttpCrackUrl"). An interface the invoker does not support raises EIntfCastError.
  static void Creer(const TGUID& iid, const QString& url, TSessionClientsHttp& session, const IPtr<IAttente>& attente,
                    const TypeTimeOutsSoap& timeOuts, const QString& entetesSupplementaires,
                    TypeOptionsConversionSoap optionsConversion, const IPtr<ICertificat>& certificat,
                    bool desactiverCookies, const IPtr<IPatcheurAppelSoap>& patcheur, IPtr<IInterface>& intf);

  template <class I>
  static IPtr<I> Creer(const QString& url, TSessionClientsHttp& session, const IPtr<IAttente>& attente,
                       const TypeTimeOutsSoap& timeOuts = {}, const QString& entetesSupplementaires = {},
                       TypeOptionsConversionSoap optionsConversion = {}, const IPtr<ICertificat>& certificat = {},
                       bool desactiverCookies = false, const IPtr<IPatcheurAppelSoap>& patcheur = {}) {
    EnregistrerInterfaceSoap(&DeclarationSoapDe(static_cast<I*>(nullptr)));
    IPtr<IInterface> intf;
    Creer(I::IID, url, session, attente, timeOuts, entetesSupplementaires, optionsConversion, certificat,
          desactiverCookies, patcheur, intf);
    return IPtr<I>(static_cast<I*>(intf.get()));
  }
};
