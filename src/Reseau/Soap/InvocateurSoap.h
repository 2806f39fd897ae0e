#pragma once
// The SOAP client of invocable interfaces: an interface declared with ORQ_INTERFACE_INVOCABLE, and given its
// SOAP data with ORQ_INTERFACE_SOAP, is called on a SOAP service. Each call becomes an RPC envelope (the method
// element named by the method's external name in the interface's namespace, one element per input in
// declaration order), goes through a transport (TransportSoap.h), and the answer's outputs and result are
// copied back to the caller's values; a SOAP fault raises EFauteSoap.
//
//   ORQ_INTERFACE_INVOCABLE(IMeteo, IInterface, "{…}",
//     (double, Temperature, (const QString&, Ville), (TDateTime, Quand, date)),
//     (void, Releve, (const QString&, Ville), (QByteArray&, Image, out)))
//   ORQ_INTERFACE_SOAP(IMeteo, "urn:meteo",
//     (Temperature, "GetTemperature"),                         // external name; action urn:meteo#GetTemperature
//     (Releve, "GetReport", "urn:meteo/report"))              // external name and action
//
// A method not listed keeps its own name and the action namespace#name. A listed name that is no method of the
// interface, or a method listed twice, does not compile. The types that travel: QString (xsd:string), the
// integers (xsd:byte … xsd:unsignedLong), bool (xsd:boolean), other enumerations by their value names,
// float and double (xsd:float, xsd:double), TDateTime parameters marked "date" (xsd:dateTime), QByteArray
// (xsd:base64Binary). A call of a method with another type raises before anything is sent.
//
// An answer that cannot be read raises EErreurSoap in French and leaves every value of the caller as it was:
// the outputs are copied only once the whole answer has been read.

#include "Plateforme/EnumSet.h"
#include "Plateforme/Exceptions.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

ORQ_TEXTE(InvocateurSoap_RS_ReponseInvalide_S, "La réponse SOAP n'est pas valide : %s")
ORQ_TEXTE(InvocateurSoap_RS_PasUneEnveloppe_S, "le document n'est pas une enveloppe SOAP %s")
ORQ_TEXTE(InvocateurSoap_RS_SansCorps, "l'enveloppe n'a pas de corps")
ORQ_TEXTE(InvocateurSoap_RS_SansElementReponse_S, "le corps ne contient pas la réponse de %s")
ORQ_TEXTE(InvocateurSoap_RS_ValeurAbsente_S, "la valeur de %s est absente")
ORQ_TEXTE(InvocateurSoap_RS_ValeurIncorrecte_SSS, "la valeur « %s » de %s n'est pas un xsd:%s valide")
ORQ_TEXTE(InvocateurSoap_RS_ReferenceIntrouvable_S, "la référence %s ne désigne aucun élément")
ORQ_TEXTE(InvocateurSoap_RS_TypeNonTransmissible_SSS,
          "Le paramètre %s de la méthode %s est de type %s, qu'un appel SOAP ne sait pas transmettre.")
ORQ_TEXTE(InvocateurSoap_RS_InterfaceNonSupportee, "Interface non supportée")
ORQ_TEXTE(InvocateurSoap_RS_FauteSansTexte_S, "Le service SOAP a répondu par une faute sans explication (%s).")

// An object asked for an interface it does not support (the run-time library's interface-cast error).
class EIntfCastError : public Exception {
 public:
  EIntfCastError() : Exception(InvocateurSoap_RS_InterfaceNonSupportee) {}
  using Exception::Exception;
  ORQ_CORPS_EXCEPTION(EIntfCastError)
};

// An answer that cannot be read, or a call that cannot be written.
ORQ_EXCEPTION(EErreurSoap, Exception)

// A SOAP fault answered by the service: its message is the fault's text.
class EFauteSoap : public Exception {
 public:
  EFauteSoap(const QString& codeFaute, const QString& texteFaute, const QString& acteurFaute, const QString& detail);
  ORQ_CORPS_EXCEPTION(EFauteSoap)

 public:
  // SOAP 1.1 faultcode, or the SOAP 1.2 Code/Value (a qualified name, e.g. "soap:Server").
  const QString& CodeFaute() const { return FCodeFaute; }
  // SOAP 1.1 faultstring, or the first SOAP 1.2 Reason/Text.
  const QString& TexteFaute() const { return FTexteFaute; }
  const QString& ActeurFaute() const { return FActeurFaute; }
  // The text of the detail element.
  const QString& Detail() const { return FDetail; }

 private:
  QString FCodeFaute;
  QString FTexteFaute;
  QString FActeurFaute;
  QString FDetail;
};

enum TypeOptionTransportSoap : uint8_t { otsSoap12 };
ORQ_ENUM(TypeOptionTransportSoap, otsSoap12)
using TypeOptionsTransportSoap = EnumSet<TypeOptionTransportSoap>;

// The options of the converter of calls into envelopes: values without xsi:type; document style (the call's
// element in the service's default namespace, its parameters inside, literal); literal parameters in the RPC
// element (no SOAP encoding, no types).
enum TypeOptionConversionSoap : uint8_t { ocsSansTypes, ocsDocument, ocsParametresLitteraux };
ORQ_ENUM(TypeOptionConversionSoap, ocsSansTypes, ocsDocument, ocsParametresLitteraux)
using TypeOptionsConversionSoap = EnumSet<TypeOptionConversionSoap>;

// What carries an envelope to the service and brings its answer back.
struct ITransportSoap : IInterface {
  ORQ_INTERFACE(ITransportSoap, IInterface, "{6A0C2D54-93E1-4C7B-B2F0-1D8E5A7C3B96}")
  // Before each call: the SOAP action of the called method.
  virtual void AvantExecution(const QString& actionSoap) = 0;
  // Sends one envelope and returns the answer's bytes (a SOAP fault is an answer).
  virtual QByteArray Executer(const QByteArray& requete) = 0;
  virtual TypeOptionsTransportSoap GetOptions() = 0;
  virtual void SetOptions(const TypeOptionsTransportSoap& options) = 0;
};

// What an invoker tells of itself: any interface it answers gives it by QueryInterface.
struct IInvocateurSoap : IInterface {
  ORQ_INTERFACE(IInvocateurSoap, IInterface, "{0F3B7C62-58D4-4E19-A6B2-C94D1E8A7F35}")
  virtual IPtr<ITransportSoap> GetTransport() = 0;
  virtual TypeOptionsConversionSoap GetOptionsConversion() = 0;
  virtual void SetOptionsConversion(const TypeOptionsConversionSoap& options) = 0;
};

// One method named in ORQ_INTERFACE_SOAP: its number in the interface, its name, then its external name and
// action when given.
struct TMethodeSoapDeclaree {
  int32_t Numero;
  const char* Nom;
  const char* Textes[2];
};

// The SOAP data of an interface, declared with it.
struct TDeclarationSoap {
  TGUID Guid;
  const char* EspaceNoms;
  PTypeInfo (*TypeInterface)();
  IPtr<IInfoServiceInvocable> (*Description)();
  std::span<const TMethodeSoapDeclaree> Methodes;

  // The external name of method numero: the declared one, the method's own otherwise.
  QString NomExterne(int32_t numero, const QString& nom) const;
  // The action of method numero: the declared one, otherwise the namespace, "#" and the external name.
  QString Action(int32_t numero, const QString& nomExterne) const;
};

// The envelope namespace of SOAP 1.1 or of SOAP 1.2.
QString EspaceNomsEnveloppeSoap(bool soap12);

// Records the declaration for its GUID (the first one stays); always true.
bool EnregistrerInterfaceSoap(const TDeclarationSoap* declaration);
// The declaration of an interface, or none.
const TDeclarationSoap* ChercherInterfaceSoap(const TGUID& guid);

// One method ready to travel: its external name, action, parameters and result, read from the interface's type
// description.
class TMethodeSoap {
 public:
  struct TParametre {
    QString Nom;
    PTypeInfo Type = nullptr;
    bool Entree = true;
    bool Sortie = false;
  };

  TMethodeSoap(const TDeclarationSoap& declaration, int32_t numero, const TInfoMethodeType& type);

  const QString& Nom() const { return FNom; }
  const QString& NomExterne() const { return FNomExterne; }
  const QString& Action() const { return FAction; }

  // The request envelope of a call whose values are at the frame's addresses (the result first for a function).
  QByteArray EcrireRequete(void* const* cadre, bool soap12, TypeOptionsConversionSoap options) const;
  // Reads the answer and copies the outputs and result to the frame; raises EFauteSoap for a fault and
  // EErreurSoap for an answer that cannot be read, the frame untouched.
  void LireReponse(const QByteArray& reponse, bool soap12, void* const* cadre) const;

 private:
  void VerifierTypes() const;

  QString FNom;
  QString FNomExterne;
  QString FAction;
  QString FEspaceNoms;
  PTypeInfo FTypeResultat = nullptr;
  std::vector<TParametre> FParametres;
};

// The remote-invocation object: answers the declared interface, each call going through the transport.
class TInvocateurSoap : public TConcentrateurDInterface, public IInvocateurSoap {
  ORQ_INTERFACES(TInvocateurSoap, TConcentrateurDInterface, IInvocateurSoap)

 public:
  TInvocateurSoap(const TDeclarationSoap& declaration, const IPtr<ITransportSoap>& transport,
                  TypeOptionsConversionSoap optionsConversion);

  IPtr<ITransportSoap> GetTransport() override { return FTransport; }
  TypeOptionsConversionSoap GetOptionsConversion() override { return FOptionsConversion; }
  void SetOptionsConversion(const TypeOptionsConversionSoap& options) override { FOptionsConversion = options; }

  int32_t TraiterAppel(int32_t position, TCadreAppel& appel) override;

 private:
  IPtr<ITransportSoap> FTransport;
  TypeOptionsConversionSoap FOptionsConversion;
  std::vector<TMethodeSoap> FMethodes;  // from position 3
};

namespace soap_detail {

consteval bool NumerosUniques(std::span<const TMethodeSoapDeclaree> methodes) {
  for (std::size_t i = 0; i < methodes.size(); ++i)
    for (std::size_t j = i + 1; j < methodes.size(); ++j)
      if (methodes[i].Numero == methodes[j].Numero) return false;
  return true;
}

}  // namespace soap_detail

#define ORQ_SOAP_M_DECLAREE(I, M, ...) TMethodeSoapDeclaree{I::Numero_##M, #M, {"" __VA_ARGS__}},

// The SOAP data of an invocable interface: its namespace, then (method[, "external name"[, "action"]]) for the
// methods that do not keep their own name and the default action. At namespace scope, after the interface.
#define ORQ_INTERFACE_SOAP(IName, EspaceNoms, ...)                                                             \
  inline constexpr TMethodeSoapDeclaree IName##_MethodesSoap_[] = {                                             \
      ORQ_INV_POUR_METHODES(ORQ_SOAP_M_DECLAREE, IName, __VA_ARGS__) TMethodeSoapDeclaree{-1, "", {"", ""}}};     \
  static_assert(soap_detail::NumerosUniques(IName##_MethodesSoap_), "une méthode est déclarée deux fois");      \
  inline const TDeclarationSoap IName##_DeclarationSoap_{                                                      \
      IName::IID, EspaceNoms, &TypeInfo<IPtr<IName>>, &DescriptionLocale<IName>,                               \
      std::span<const TMethodeSoapDeclaree>(IName##_MethodesSoap_, std::size(IName##_MethodesSoap_) - 1)};     \
  [[maybe_unused]] inline const bool IName##_EnregistrementSoap_ =                                             \
      EnregistrerInterfaceSoap(&IName##_DeclarationSoap_);                                                     \
  [[maybe_unused]] inline const TDeclarationSoap& DeclarationSoapDe(IName*) { return IName##_DeclarationSoap_; }
