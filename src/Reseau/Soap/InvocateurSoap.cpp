/*
 * Turns calls on a declared interface into SOAP messages, and the answers into values for the
 * caller. The invoker describes each method once, when it is built; a call then finds its method
 * by position, writes the request from the argument addresses, passes it to the transport and
 * reads the answer back into the same addresses. The run-time type description decides how a value
 * is written, read and copied, so the helpers for these steps must agree on each kind. The
 * declarations are found by GUID in a process-wide table under a mutex.
 */
#include "Reseau/Soap/InvocateurSoap.h"

#include "Plateforme/DocumentXml.h"
#include "Plateforme/Format.h"

#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

namespace {

// These texts are compared character by character with the namespaces of an answer, and the
// envelope's namespace is what tells SOAP 1.1 from 1.2.
constexpr char16_t EnveloppeSoap11[] = u"http://schemas.xmlsoap.org/soap/envelope/";
constexpr char16_t EnveloppeSoap12[] = u"http://www.w3.org/2003/05/soap-envelope";
constexpr char16_t EncodageSoap11[] = u"http://schemas.xmlsoap.org/soap/encoding/";
constexpr char16_t EncodageSoap12[] = u"http://www.w3.org/2003/05/soap-encoding";
constexpr char16_t SchemaXsd[] = u"http://www.w3.org/2001/XMLSchema";
constexpr char16_t InstanceXsi[] = u"http://www.w3.org/2001/XMLSchema-instance";

// The table does not own the declarations: a registered one must stay alive and in place for as
// long as it can be looked up.
struct TDeclarationsSoap {
  QMutex Verrou;
  QHash<TGUID, const TDeclarationSoap*> ParGuid;
};

// Created at first use, so a registration made during static initialisation finds it whatever the
// order of the files, and never deleted, so it can still be read at exit.
TDeclarationsSoap& DeclarationsSoap() {
  static TDeclarationsSoap* declarations = new TDeclarationsSoap;
  return *declarations;
}

// A value read from an answer, before it is copied to the caller.
using TValeurLue = std::variant<std::monostate, QString, int64_t, uint64_t, bool, double, QByteArray>;

// The bounds are stored as signed numbers: the largest unsigned 64-bit value, with all its bits
// set, reads as -1. A minimum of 0 with a maximum of -1 therefore marks the unsigned type.
bool EstUint64(PTypeInfo type) { return type->Kind == tkInt64 && type->MinValue == 0 && type->MaxValue == -1; }

// The xsd type of a value of the type; empty when it does not travel.
QString TypeXsd(PTypeInfo type) {
  switch (type->Kind) {
    case tkUString:
      return QStringLiteral("string");
    case tkInteger: {
      // Indexed by OrdType: the names must stay in the order of that enumeration.
      static const char* const noms[] = {"byte", "unsignedByte", "short", "unsignedShort", "int", "unsignedInt"};
      return QString::fromLatin1(noms[type->OrdType]);
    }
    case tkInt64:
      return EstUint64(type) ? QStringLiteral("unsignedLong") : QStringLiteral("long");
    case tkEnumeration:
      // Other enumerations travel under the names of their values, hence as strings.
      return type == TypeInfo<bool>() ? QStringLiteral("boolean") : QStringLiteral("string");
    case tkFloat:
      // Tested before the float sizes, because a date is held as a double too and would otherwise
      // be announced as one.
      if (type == TypeInfoTDateTime()) return QStringLiteral("dateTime");
      if (type->FloatType == ftSingle) return QStringLiteral("float");
      if (type->FloatType == ftDouble) return QStringLiteral("double");
      // The empty text is what makes VerifierTypes refuse a method, here for the other float
      // formats.
      return {};
    case tkDynArray:
      return type == TypeInfo<QByteArray>() ? QStringLiteral("base64Binary") : QString();
    default:
      return {};
  }
}

// The xsd spellings INF and NaN differ from those Qt would write. Other values get the fewest
// digits that still read back as the same double.
QString TexteFlottant(double valeur) {
  if (std::isnan(valeur)) return QStringLiteral("NaN");
  if (std::isinf(valeur)) return valeur > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  return QString::number(valeur, 'g', QLocale::FloatingPointShortest);
}

// No zone is written, so the receiver gets the date and time as the caller holds them.
// Milliseconds take three digits: 5 ms is written ".005".
QString TexteDate(TDateTime valeur) {
  int annee = 0, mois = 0, jour = 0, heure = 0, minute = 0, seconde = 0, ms = 0;
  DecodeDate(valeur, annee, mois, jour);
  DecodeTime(valeur, heure, minute, seconde, ms);
  return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%03d", annee, mois, jour, heure, minute, seconde, ms);
}

// The last case takes what remains for a QByteArray without checking, so the type must have passed
// VerifierTypes first, as EcrireRequete sees to.
QString TexteValeur(PTypeInfo type, const void* adresse) {
  switch (type->Kind) {
    case tkUString:
      return *static_cast<const QString*>(adresse);
    case tkInteger:
      return QString::number(LireOrdinal(adresse, type));
    case tkInt64:
      // The same bits give different texts: read as signed, the largest unsigned value would be
      // sent as -1.
      return EstUint64(type) ? QString::number(*static_cast<const uint64_t*>(adresse))
                             : QString::number(*static_cast<const int64_t*>(adresse));
    case tkEnumeration:
      if (type == TypeInfo<bool>())
        return LireOrdinal(adresse, type) != 0 ? QStringLiteral("true") : QStringLiteral("false");
      return type->NomValeur(LireOrdinal(adresse, type));
    case tkFloat:
      if (type == TypeInfoTDateTime()) return TexteDate(*static_cast<const double*>(adresse));
      // The Single is widened before it is written: 0.1 gives 0.10000000149011612, which narrows
      // back to the same Single.
      if (type->FloatType == ftSingle) return TexteFlottant(*static_cast<const float*>(adresse));
      return TexteFlottant(*static_cast<const double*>(adresse));
    default:  // base64Binary
      return QString::fromLatin1(static_cast<const QByteArray*>(adresse)->toBase64());
  }
}

// xsd:dateTime: a date and time, with an optional fraction and an optional zone; a time with a zone is given
// back in local time.
bool LireDate(const QString& texte, TDateTime& resultat) {
  // Groups 1 to 6 are the parts of the date and time, 7 the digits of the fraction and 8 the zone;
  // the last two may be empty. The year has exactly four digits.
  static const QRegularExpression forme(QStringLiteral(
      "^(\\d{4})-(\\d\\d)-(\\d\\d)T(\\d\\d):(\\d\\d):(\\d\\d)(?:\\.(\\d+))?(Z|[+-]\\d\\d:\\d\\d)?$"));
  const QRegularExpressionMatch m = forme.match(texte);
  if (!m.hasMatch()) return false;
  TDateTime date = 0, heure = 0;
  // The fraction is cut or filled to three digits, without rounding: ".5" gives 500 ms and
  // ".123456" gives 123 ms.
  const int ms = m.captured(7).isEmpty() ? 0 : m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
  // The pattern checks only the digits; a month 13 or an hour 25 is refused here.
  if (!TryEncodeDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), date) ||
      !TryEncodeTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms, heure))
    return false;
  // Before day zero the time of day still counts away from zero in a TDateTime: six o'clock on day
  // -2 is -2.25, not -1.75.
  resultat = date >= 0 ? date + heure : date - heure;
  const QString zone = m.captured(8);
  if (!zone.isEmpty()) {
    if (zone != QLatin1String("Z")) {
      // "+02:30" gives 150 minutes, or 150/1440 of a day.
      const double decalage = (zone.mid(1, 2).toInt() * 60 + zone.mid(4, 2).toInt()) / 1440.0;
      // A zone ahead of UTC is subtracted and one behind is added, which brings the value to UTC
      // for the conversion to local time below.
      resultat += zone.startsWith(QLatin1Char('-')) ? decalage : -decalage;
    }
    resultat = DateTimeUTCEnLocale(resultat);
  }
  return true;
}

// The value of an element's text for the type; false when the text is no value of it.
bool LireValeur(PTypeInfo type, const QString& brut, TValeurLue& valeur) {
  // Blanks are part of a string's value; around the other types they are only layout.
  const QString texte = type->Kind == tkUString ? brut : brut.trimmed();
  bool ok = false;
  switch (type->Kind) {
    case tkUString:
      valeur = texte;
      return true;
    case tkInteger: {
      const int64_t n = texte.toLongLong(&ok);
      // The number is read in 64 bits and then held against the bounds of the type: 300 is refused
      // for a range of 0 to 255 instead of being cut to 44.
      if (!ok || n < type->MinValue || n > type->MaxValue) return false;
      valeur = n;
      return true;
    }
    case tkInt64:
      if (EstUint64(type)) {
        // A negative number is refused before the conversion, so it cannot come out as a large
        // positive one.
        if (texte.startsWith(QLatin1Char('-'))) return false;
        valeur = static_cast<uint64_t>(texte.toULongLong(&ok));
      } else {
        valeur = static_cast<int64_t>(texte.toLongLong(&ok));
      }
      return ok;
    case tkEnumeration:
      if (type == TypeInfo<bool>()) {
        // These are the four forms of xsd:boolean, and case matters: "True" is refused.
        if (texte == QLatin1String("true") || texte == QLatin1String("1")) valeur = true;
        else if (texte == QLatin1String("false") || texte == QLatin1String("0")) valeur = false;
        else return false;
        return true;
      } else {
        // A negative number means that the enumeration has no value of this name.
        const int64_t n = type->ValeurNom(texte);
        if (n < 0) return false;
        valeur = n;
        return true;
      }
    case tkFloat: {
      double d = 0;
      if (type == TypeInfoTDateTime()) {
        ok = LireDate(texte, d);
      } else if (texte == QLatin1String("INF")) {
        d = std::numeric_limits<double>::infinity(), ok = true;
      } else if (texte == QLatin1String("-INF")) {
        d = -std::numeric_limits<double>::infinity(), ok = true;
      } else if (texte == QLatin1String("NaN")) {
        d = std::numeric_limits<double>::quiet_NaN(), ok = true;
      } else if (!texte.contains(QLatin1String("inf"), Qt::CaseInsensitive) &&
                 !texte.contains(QLatin1String("nan"), Qt::CaseInsensitive)) {
        // Qt would also take other spellings of infinity and NaN, which xsd does not have. The
        // condition above keeps them out and they leave ok false.
        d = texte.toDouble(&ok);
      }
      valeur = d;
      return ok;
    }
    default: {  // base64Binary, line breaks allowed
      QByteArray octets = texte.toLatin1();
      octets.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
      // With this option a character foreign to base64 makes the decoding fail, where the default
      // would skip it.
      auto decode = QByteArray::fromBase64Encoding(octets, QByteArray::AbortOnBase64DecodingErrors);
      if (!decode) return false;
      valeur = *decode;
      return true;
    }
  }
}

// The value is expected in the alternative LireValeur stores for the type. With any other, and
// above all the empty one that stands for nil, the variable gets an empty text, an empty array or
// zero. Nothing is refused at this stage, as part of the caller's variables may already be
// written.
void CopierValeur(PTypeInfo type, const TValeurLue& valeur, void* adresse) {
  switch (type->Kind) {
    case tkUString:
      *static_cast<QString*>(adresse) = std::holds_alternative<QString>(valeur) ? std::get<QString>(valeur) : QString();
      break;
    case tkInteger:
    case tkEnumeration: {
      int64_t n = 0;
      // A boolean and an integer are separate alternatives of the variant, so both are looked for.
      if (const bool* b = std::get_if<bool>(&valeur)) n = *b;
      if (const int64_t* i = std::get_if<int64_t>(&valeur)) n = *i;
      // For nil, zero is used unless the range starts above it: a range of 1 to 10 gets 1, so the
      // variable stays within its type.
      if (!std::holds_alternative<bool>(valeur) && !std::holds_alternative<int64_t>(valeur)) n = type->MinValue > 0 ? type->MinValue : 0;
      EcrireOrdinal(adresse, n, type);
      break;
    }
    case tkInt64:
      if (EstUint64(type))
        *static_cast<uint64_t*>(adresse) = std::holds_alternative<uint64_t>(valeur) ? std::get<uint64_t>(valeur) : 0;
      else
        *static_cast<int64_t*>(adresse) = std::holds_alternative<int64_t>(valeur) ? std::get<int64_t>(valeur) : 0;
      break;
    case tkFloat: {
      const double d = std::holds_alternative<double>(valeur) ? std::get<double>(valeur) : 0.0;
      // The variable has the size of its type: a double written into a Single would overwrite what
      // follows it.
      if (type->FloatType == ftSingle)
        *static_cast<float*>(adresse) = static_cast<float>(d);
      else
        *static_cast<double*>(adresse) = d;
      break;
    }
    default:
      *static_cast<QByteArray*>(adresse) =
          std::holds_alternative<QByteArray>(valeur) ? std::get<QByteArray>(valeur) : QByteArray();
      break;
  }
}

[[noreturn]] void LeverReponseInvalide(const QString& raison) {
  throw EErreurSoap(InvocateurSoap_RS_ReponseInvalide_S, {raison});
}

// The prefix plays no part: two documents may write soap:Body and S:Body for the same element, as
// long as both prefixes name the same namespace.
bool EstElement(const TNoeudXml& noeud, QStringView espaceNoms, QStringView nomLocal) {
  return noeud.EstElement() && noeud.NomLocal() == nomLocal && noeud.UriEspaceNoms() == espaceNoms;
}

// Looks at direct children only and takes the first match; a null node means there is none.
TNoeudXml ElementFils(const TNoeudXml& parent, QStringView espaceNoms, QStringView nomLocal) {
  for (const TNoeudXml& fils : parent.ElementsFils())
    if (EstElement(fils, espaceNoms, nomLocal)) return fils;
  return {};
}

[[noreturn]] void LeverFaute(const TNoeudXml& faute, bool soap12) {
  const QStringView ns = soap12 ? QStringView(EnveloppeSoap12) : QStringView(EnveloppeSoap11);
  QString code, texte, acteur, detail;
  if (soap12) {
    // In SOAP 1.2 the code and the text sit one level deeper, in Value and Text. Where the reason
    // is given in several languages, the first one is taken.
    code = ElementFils(ElementFils(faute, ns, u"Code"), ns, u"Value").Texte().trimmed();
    texte = ElementFils(ElementFils(faute, ns, u"Reason"), ns, u"Text").Texte();
    acteur = ElementFils(faute, ns, u"Role").Texte();
    detail = ElementFils(faute, ns, u"Detail").Texte();
  } else {
    // The children of a SOAP 1.1 fault are unqualified, but some servers put them in the envelope's namespace.
    const auto fils = [&](QStringView nomLocal) {
      const TNoeudXml sans = ElementFils(faute, {}, nomLocal);
      return sans ? sans : ElementFils(faute, ns, nomLocal);
    };
    code = fils(u"faultcode").Texte().trimmed();
    texte = fils(u"faultstring").Texte();
    acteur = fils(u"faultactor").Texte();
    detail = fils(u"detail").Texte();
  }
  throw EFauteSoap(code, texte, acteur, detail);
}

// The element holding a value: the element itself, or the one its href="#id" designates among the body's
// children (multiple references).
TNoeudXml Dereferencer(const TNoeudXml& element, const TNoeudXml& corps) {
  // An element without href gives an empty text here and is its own value. With href="#1" the
  // child of the body that has id="1" is returned; a reference inside that one is not followed.
  const QString reference = element.Attribut(u"href");
  if (!reference.startsWith(QLatin1Char('#'))) return element;
  const QString id = reference.mid(1);
  for (const TNoeudXml& fils : corps.ElementsFils())
    if (fils.Attribut(u"id") == id) return fils;
  LeverReponseInvalide(Format(InvocateurSoap_RS_ReferenceIntrouvable_S, {reference}));
}

bool EstNil(const TNoeudXml& element) {
  // The attribute is recognised by its ending, since each server chooses its own prefix for the
  // schema-instance namespace. nil="false" is an ordinary value.
  for (const auto& [nom, valeur] : element.Attributs()) {
    if ((nom == QLatin1String("nil") || nom.endsWith(QLatin1String(":nil"))) &&
        (valeur.trimmed() == QLatin1String("true") || valeur.trimmed() == QLatin1String("1")))
      return true;
  }
  return false;
}

}  // namespace

// ---- EFauteSoap ----

EFauteSoap::EFauteSoap(const QString& codeFaute, const QString& texteFaute, const QString& acteurFaute,
                       const QString& detail)
    : Exception(texteFaute.trimmed().isEmpty() ? Format(InvocateurSoap_RS_FauteSansTexte_S, {codeFaute}) : texteFaute),
      FCodeFaute(codeFaute),
      FTexteFaute(texteFaute),
      FActeurFaute(acteurFaute),
      FDetail(detail) {}

// ---- Declarations ----

QString TDeclarationSoap::NomExterne(int32_t numero, const QString& nom) const {
  // The first text of a declared method is its name in the messages. A null or an empty text means
  // that none was given, and the name of the interface's own method serves.
  for (const TMethodeSoapDeclaree& m : Methodes)
    if (m.Numero == numero && m.Textes[0] && m.Textes[0][0]) return QString::fromUtf8(m.Textes[0]);
  return nom;
}

QString TDeclarationSoap::Action(int32_t numero, const QString& nomExterne) const {
  for (const TMethodeSoapDeclaree& m : Methodes)
    if (m.Numero == numero && m.Textes[1] && m.Textes[1][0]) return QString::fromUtf8(m.Textes[1]);
  // Without a declared action, the namespace "urn:x" and the name "Lire" give "urn:x#Lire".
  return QString::fromUtf8(EspaceNoms) + QLatin1Char('#') + nomExterne;
}

QString EspaceNomsEnveloppeSoap(bool soap12) {
  return QString::fromUtf16(soap12 ? EnveloppeSoap12 : EnveloppeSoap11);
}

bool EnregistrerInterfaceSoap(const TDeclarationSoap* declaration) {
  TDeclarationsSoap& d = DeclarationsSoap();
  const QMutexLocker verrou(&d.Verrou);
  // The first declaration of a GUID stays: a later one with the same GUID is ignored, and pointers
  // already handed out remain the current ones.
  if (!d.ParGuid.contains(declaration->Guid)) d.ParGuid.insert(declaration->Guid, declaration);
  return true;
}

// Returns null for an unknown GUID. The lock covers only the search; the declaration is read
// afterwards without it.
const TDeclarationSoap* ChercherInterfaceSoap(const TGUID& guid) {
  TDeclarationsSoap& d = DeclarationsSoap();
  const QMutexLocker verrou(&d.Verrou);
  return d.ParGuid.value(guid, nullptr);
}

// ---- TMethodeSoap ----

TMethodeSoap::TMethodeSoap(const TDeclarationSoap& declaration, int32_t numero, const TInfoMethodeType& type)
    : FNom(type.Nom),
      FNomExterne(declaration.NomExterne(numero, type.Nom)),
      FAction(declaration.Action(numero, FNomExterne)),
      FEspaceNoms(QString::fromUtf8(declaration.EspaceNoms)),
      FTypeResultat(type.TypeResultat ? type.TypeResultat() : nullptr) {
  for (const TInfoParametreType& p : type.Parametres) {
    TParametre parametre;
    parametre.Nom = p.Nom;
    // An open array does not travel: its element type alone would be taken for the parameter's.
    parametre.Type = (p.Flags & (1u << pfArray)) ? nullptr : p.Type();
    // Without a direction flag a parameter is only sent, with pfOut it is only received, and with
    // pfVar it goes both ways.
    parametre.Entree = !(p.Flags & (1u << pfOut));
    parametre.Sortie = (p.Flags & ((1u << pfOut) | (1u << pfVar))) != 0;
    FParametres.push_back(parametre);
  }
}

// Runs for each request and not when the invoker is built, so an interface with one method that
// cannot travel remains usable through its others. A null type is the mark the constructor leaves
// for an open array.
void TMethodeSoap::VerifierTypes() const {
  if (FTypeResultat && TypeXsd(FTypeResultat).isEmpty())
    throw EErreurSoap(InvocateurSoap_RS_TypeNonTransmissible_SSS,
                      {QStringLiteral("Result"), FNom, FTypeResultat->Nom});
  for (const TParametre& p : FParametres)
    if (!p.Type || TypeXsd(p.Type).isEmpty())
      throw EErreurSoap(InvocateurSoap_RS_TypeNonTransmissible_SSS,
                        {p.Nom, FNom, p.Type ? p.Type->Nom : QStringLiteral("array of const")});
}

// The addresses in cadre start with that of the result when the method has one, followed by one
// for each parameter, outputs included.
QByteArray TMethodeSoap::EcrireRequete(void* const* cadre, bool soap12, TypeOptionsConversionSoap options) const {
  VerifierTypes();
  // Document style wraps the parameters in an element of the service's namespace, as its schema describes them;
  // literal parameters carry no encoding: neither is typed nor encoded by the SOAP rules.
  const bool document = options.Contient(ocsDocument);
  // The document style implies literal parameters, and literal parameters imply no types.
  // ocsSansTypes alone drops the types but keeps the encodingStyle attribute.
  const bool litteral = document || options.Contient(ocsParametresLitteraux);
  const bool types = !options.Contient(ocsSansTypes) && !litteral;
  TDocumentXml xml;
  TNoeudXml enveloppe = xml.CreerRacine(u"soap:Envelope");
  enveloppe.SetAttribut(u"xmlns:soap", QString::fromUtf16(soap12 ? EnveloppeSoap12 : EnveloppeSoap11));
  if (types) {
    enveloppe.SetAttribut(u"xmlns:xsd", QString::fromUtf16(SchemaXsd));
    enveloppe.SetAttribut(u"xmlns:xsi", QString::fromUtf16(InstanceXsi));
  }
  TNoeudXml corps = enveloppe.AjouterElement(u"soap:Body");
  // With the prefix, only the method element belongs to the service's namespace and the parameters
  // stay without one. The document style declares it as the default namespace instead, so the
  // parameters inside inherit it.
  TNoeudXml methode = corps.AjouterElement(document ? FNomExterne : QStringLiteral("m:") + FNomExterne);
  methode.SetAttribut(document ? u"xmlns" : u"xmlns:m", FEspaceNoms);
  if (!litteral)
    methode.SetAttribut(u"soap:encodingStyle", QString::fromUtf16(soap12 ? EncodageSoap12 : EncodageSoap11));
  // Moves past the result's address: with a result, parameter 0 is at index 1.
  const int decalage = FTypeResultat ? 1 : 0;
  for (std::size_t i = 0; i < FParametres.size(); ++i) {
    const TParametre& p = FParametres[i];
    // An output is skipped but still counts in i, so the next parameters keep their own addresses.
    if (!p.Entree) continue;
    TNoeudXml element = methode.AjouterElement(p.Nom);
    if (types) element.SetAttribut(u"xsi:type", QStringLiteral("xsd:") + TypeXsd(p.Type));
    element.AjouterTexte(TexteValeur(p.Type, cadre[i + decalage]));
  }
  return xml.Enregistrer();
}

// Works in three stages: it checks the envelope and raises a fault, reads the awaited values into
// lues, then copies them to the caller. An exception can come from the first two only because of
// the answer, and the caller's variables are untouched until the third.
void TMethodeSoap::LireReponse(const QByteArray& reponse, bool soap12, void* const* cadre) const {
  // Tells whether the caller awaits anything. If so, an empty answer is not accepted and goes on
  // to the parser.
  const bool avecSorties =
      FTypeResultat || std::any_of(FParametres.begin(), FParametres.end(), [](const TParametre& p) { return p.Sortie; });
  // A one-way answer: nothing to read.
  if (reponse.trimmed().isEmpty() && !avecSorties) return;
  std::unique_ptr<TDocumentXml> document;
  // An XML error is turned into the same exception as any other bad answer, so callers have one
  // type to handle.
  try {
    document = TDocumentXml::Charger(reponse);
  } catch (const EErreurXml& e) {
    LeverReponseInvalide(e.Message());
  }
  const QStringView ns = soap12 ? QStringView(EnveloppeSoap12) : QStringView(EnveloppeSoap11);
  const TNoeudXml enveloppe = document->Racine();
  // An answer in the other SOAP version ends here, because its envelope has another namespace.
  if (!EstElement(enveloppe, ns, u"Envelope"))
    LeverReponseInvalide(Format(InvocateurSoap_RS_PasUneEnveloppe_S, {soap12 ? QStringLiteral("1.2") : QStringLiteral("1.1")}));
  const TNoeudXml corps = ElementFils(enveloppe, ns, u"Body");
  if (corps.EstNul()) LeverReponseInvalide(InvocateurSoap_RS_SansCorps);
  // Looked for before the answer element: otherwise the fault would be taken for the answer, and
  // its children for the values.
  const TNoeudXml faute = ElementFils(corps, ns, u"Fault");
  if (!faute.EstNul()) LeverFaute(faute, soap12);
  // The answer element: the first child of the body that is no multiple-reference value.
  TNoeudXml element;
  for (const TNoeudXml& fils : corps.ElementsFils()) {
    if (!fils.AAttribut(u"id")) {
      element = fils;
      break;
    }
  }
  if (element.EstNul()) {
    // An empty body is a full answer for a method that returns nothing.
    if (!avecSorties) return;
    LeverReponseInvalide(Format(InvocateurSoap_RS_SansElementReponse_S, {FNomExterne}));
  }

  // Every value is read before any is copied: a bad answer changes nothing of the caller's.
  const QList<TNoeudXml> valeurs = element.ElementsFils();
  // Marks the elements already given to an output. Two outputs of the same name thus take
  // successive elements, and the result cannot take one that belongs to an output.
  std::vector<bool> prises(valeurs.size(), false);
  // The reference is followed first, so a nil mark is looked for on the element that holds the
  // value. Nil comes back as the empty alternative, which CopierValeur turns into the default. The
  // message quotes at most 100 characters of a bad value.
  const auto lire = [&](const TNoeudXml& trouve, const QString& nom, PTypeInfo type) {
    const TNoeudXml valeur = Dereferencer(trouve, corps);
    TValeurLue lue;
    if (EstNil(valeur)) return lue;
    const QString texte = valeur.Texte();
    if (!LireValeur(type, texte, lue))
      LeverReponseInvalide(Format(InvocateurSoap_RS_ValeurIncorrecte_SSS, {texte.left(100), nom, TypeXsd(type)}));
    return lue;
  };
  const int decalage = FTypeResultat ? 1 : 0;
  // Laid out like cadre, with the result at index 0 when there is one; the entries of input-only
  // parameters stay empty.
  std::vector<TValeurLue> lues(FParametres.size() + decalage);
  for (std::size_t i = 0; i < FParametres.size(); ++i) {
    const TParametre& p = FParametres[i];
    if (!p.Sortie) continue;
    qsizetype trouve = -1;
    // Names are compared without case or namespace, so the order of the elements does not matter.
    for (qsizetype j = 0; j < valeurs.size() && trouve < 0; ++j)
      if (!prises[j] && valeurs[j].NomLocal().compare(p.Nom, Qt::CaseInsensitive) == 0) trouve = j;
    if (trouve < 0) LeverReponseInvalide(Format(InvocateurSoap_RS_ValeurAbsente_S, {p.Nom}));
    prises[trouve] = true;
    lues[i + decalage] = lire(valeurs[trouve], p.Nom, p.Type);
  }
  // Comes after the outputs because its second search relies on their marks: with the children x
  // and Total, where Total is an output, the result is x.
  if (FTypeResultat) {
    // The result: the element named return or Result, otherwise the first one that is no output.
    qsizetype trouve = -1;
    for (qsizetype j = 0; j < valeurs.size() && trouve < 0; ++j)
      if (!prises[j] && (valeurs[j].NomLocal().compare(QLatin1String("return"), Qt::CaseInsensitive) == 0 ||
                         valeurs[j].NomLocal().compare(QLatin1String("Result"), Qt::CaseInsensitive) == 0))
        trouve = j;
    for (qsizetype j = 0; j < valeurs.size() && trouve < 0; ++j)
      if (!prises[j]) trouve = j;
    if (trouve < 0) LeverReponseInvalide(Format(InvocateurSoap_RS_ValeurAbsente_S, {QStringLiteral("Result")}));
    lues[0] = lire(valeurs[trouve], QStringLiteral("Result"), FTypeResultat);
  }

  // Only the result and the outputs are written; the variables of input-only parameters are left
  // alone.
  if (FTypeResultat) CopierValeur(FTypeResultat, lues[0], cadre[0]);
  for (std::size_t i = 0; i < FParametres.size(); ++i)
    if (FParametres[i].Sortie) CopierValeur(FParametres[i].Type, lues[i + decalage], cadre[i + decalage]);
}

// ---- TInvocateurSoap ----

TInvocateurSoap::TInvocateurSoap(const TDeclarationSoap& declaration, const IPtr<ITransportSoap>& transport,
                                 TypeOptionsConversionSoap optionsConversion)
    : TConcentrateurDInterface(TLiberation::AuDernierRelease),
      FTransport(transport),
      FOptionsConversion(optionsConversion) {
  // The methods of the ancestors first, as the description numbers them.
  std::vector<PTypeInfo> lignee;
  // Goes from the interface up to its ancestors and inserts each in front: for C derived from B,
  // the order is B, then C. IInterface ends the walk and is not included.
  for (PTypeInfo i = declaration.TypeInterface(); i && i->Guid != IInterface::IID; i = i->Parent())
    lignee.insert(lignee.begin(), i);
  // Positions 0 to 2 belong to the methods of IInterface, so the first method here is number 3.
  // The same number is the key by which the declaration finds external names and actions.
  int32_t numero = 3;
  for (PTypeInfo i : lignee)
    for (const TInfoMethodeType& m : i->Methodes) FMethodes.emplace_back(declaration, numero++, m);
  ConstruireTable(declaration.Description().get());
}

int32_t TInvocateurSoap::TraiterAppel(int32_t position, TCadreAppel& appel) {
  if (position < 3) return TConcentrateurDInterface::TraiterAppel(position, appel);
  // A method at position p is FMethodes[p - 3]: with four methods, positions 3 to 6 are valid and
  // 7 is refused.
  if (position - 3 >= static_cast<int32_t>(FMethodes.size()))
    throw Exception(InfoServiceInvocable_RS_NumeroMethodeInvalide_DS, {position, Description()->GetNomService()});
  const TMethodeSoap& methode = FMethodes[position - 3];
  // Read once per call and used for both the request and the answer, so the two are held to the
  // same version even if the options change in between.
  const bool soap12 = FTransport->GetOptions().Contient(otsSoap12);
  const QByteArray requete = methode.EcrireRequete(appel.Adresses, soap12, FOptionsConversion);
  // The transport learns the action before it receives the request it goes with. A fault or a bad
  // answer leaves this method as an exception, so 0 is returned only after the values are copied.
  FTransport->AvantExecution(methode.Action());
  methode.LireReponse(FTransport->Executer(requete), soap12, appel.Adresses);
  return 0;
}
