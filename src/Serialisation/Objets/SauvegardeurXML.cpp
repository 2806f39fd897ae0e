/*
 * Turns a property bag into child elements of one XML element and back again. Writing takes the
 * properties by index, names each child after the kind of its value, and puts scalar values in the
 * attribute "val" and strings, sets and blobs in the element's text. Reading maps the child's name
 * back to a kind and converts the text with the strict helpers below, which raise EConvertError on
 * a malformed number or boolean. Nested bags recurse through the static pair EcrireXML and
 * LireXML, which wrap the child element in a temporary saver.
 */
#include "Serialisation/Objets/SauvegardeurXML.h"

#include "Plateforme/Format.h"
#include "Texte/Hexa.h"
#include "Texte/Lignes.h"
#include "Texte/Balisage/XMLUtils.h"

#include <QRegularExpression>

namespace {

using TP = TProprietes;

struct TNomTag {
  const char16_t* Nom;
  TP::TypeTypeProp Tag;
};

// Used in both directions, so these names are the stored format: changing one makes elements
// already written under it unreadable. A new kind needs an entry here and a case in the switches
// of both Ecrire and Lire.
constexpr TNomTag NomsTags[] = {{u"Integer", TP::tvInteger}, {u"Cardinal", TP::tvCardinal},
                                {u"Int64", TP::tvInt64},     {u"Double", TP::tvDouble},
                                {u"String", TP::tvString},   {u"Boolean", TP::tvBoolean},
                                {u"Proprietes", TP::tvProprietes}, {u"Set", TP::tvSet},
                                {u"Blob", TP::tvBlob},       {u"TDateTime", TP::tvTDateTime}};

QString NomDeTag(TP::TypeTypeProp tag) {
  for (const TNomTag& t : NomsTags)
    if (t.Tag == tag) return QString::fromUtf16(t.Nom);
  return QString();
}

// The match is case-sensitive, and tag is left unset when the result is false. "Extended" is
// accepted as a second name for a double; NomDeTag gives "Double" for that kind, so such a value
// changes its element name when it is written again.
bool TagDeNom(const QString& nom, TP::TypeTypeProp& tag) {
  if (nom == QLatin1String("Extended")) {
    tag = TP::tvDouble;
    return true;
  }
  for (const TNomTag& t : NomsTags)
    if (nom == QStringView(t.Nom)) {
      tag = t.Tag;
      return true;
    }
  return false;
}

// The run-time library's conversions of the "val" texts, with their French errors.
int64_t TexteEnInt64(const QString& texte) {
  const QString t = texte.trimmed();
  bool ok = false;
  qlonglong valeur = 0;
  // A leading "$" marks hexadecimal: "$1F" gives 31. An empty text, or one beyond 64 signed bits,
  // leaves ok false and raises the error below.
  if (t.startsWith(u'$'))
    valeur = t.mid(1).toLongLong(&ok, 16);
  else
    valeur = t.toLongLong(&ok, 10);
  if (!ok) throw EConvertError(QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(texte));
  return valeur;
}

int32_t TexteEnInteger(const QString& texte) {
  const int64_t valeur = TexteEnInt64(texte);
  // A value too wide is refused instead of wrapped: "$FFFFFFFF" is 4294967295 here, not -1, and
  // raises the error.
  if (valeur < INT32_MIN || valeur > INT32_MAX)
    throw EConvertError(QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(texte));
  return static_cast<int32_t>(valeur);
}

double TexteEnDouble(const QString& texte) {
  bool ok = false;
  const double valeur = texte.trimmed().toDouble(&ok);
  if (!ok || texte.trimmed().isEmpty())
    throw EConvertError(QStringLiteral("'%1' n'est pas une valeur à virgule flottante correcte").arg(texte));
  return valeur;
}

bool TexteEnBooleen(const QString& texte) {
  const QString t = texte.trimmed();
  // The words are tried first, in either case; anything else must be a number, where every value
  // but 0 is true. The "-1" that Ecrire stores for true comes back this way.
  if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const double nombre = t.toDouble(&ok);
  if (!ok || t.isEmpty())
    throw EConvertError(QStringLiteral("'%1' n'est pas une valeur booléenne correcte").arg(texte));
  return nombre != 0;
}

// Up to n bytes from pairs of hexadecimal digits, stopping at the first character that is not one.
void HexaPartiel(const QString& texte, uint8_t* octets, qsizetype n) {
  // An odd last digit is ignored: "0A1" yields the single byte 0A. Bytes that are not reached keep
  // what the caller put there, so callers pass a zeroed buffer.
  for (qsizetype i = 0; i < n && 2 * i + 1 < texte.size(); ++i) {
    uint8_t haut = 0, bas = 0;
    if (!ValeurChiffreHexa(texte[2 * i], haut) || !ValeurChiffreHexa(texte[2 * i + 1], bas)) return;
    octets[i] = static_cast<uint8_t>(haut * 16 + bas);
  }
}

}  // namespace

void TSauvegardeurXML::Ecrire(const TProprietes& props) {
  for (int32_t i = 0; i < props.NbProprietes(); ++i) {
    QString nom;
    TP::TypeValeurProp valeur;
    props.GetPropNumero(i, nom, valeur);
    TNoeudXml fils = TXMLUtils::AjouterNoeudFils(FNode, NomDeTag(valeur.TypeProp));
    QString texteValeur;
    switch (valeur.TypeProp) {
      case TP::tvInteger: texteValeur = QString::number(valeur.VInteger); break;
      case TP::tvCardinal: texteValeur = QString::number(valeur.VCardinal); break;
      case TP::tvInt64: texteValeur = QString::number(valeur.VInt64); break;
      case TP::tvDouble: texteValeur = FloatToStr(valeur.VDouble, TFormatSettings::PointDecimal()); break;
      case TP::tvTDateTime: texteValeur = FloatToStr(valeur.VTDateTime, TFormatSettings::PointDecimal()); break;
      case TP::tvBoolean: texteValeur = valeur.VBoolean ? QStringLiteral("-1") : QStringLiteral("0"); break;
      case TP::tvString: TXMLUtils::AffecterTexte(fils, valeur.EnString()); break;
      case TP::tvProprietes: EcrireXML(*valeur.VProprietes, fils); break;
      case TP::tvSet: TXMLUtils::AffecterTexte(fils, OctetsEnHexa(valeur.VSet.data(), 32, true)); break;
      case TP::tvBlob: TXMLUtils::AffecterTexte(fils, TBytesEnHexa(valeur.VBuffer, true)); break;
    }
    TXMLUtils::AffecterAttribut(fils, u"nom", nom);
    // Only the scalar kinds fill texteValeur; the kinds stored as text or as nested elements get
    // no "val" at all.
    if (!texteValeur.isEmpty()) TXMLUtils::AffecterAttribut(fils, u"val", texteValeur);
  }
}

int32_t TSauvegardeurXML::Lire(TProprietes& props) {
  // Read into a fresh bag: a failure half-way leaves props as it was.
  TProprietes lues;
  for (TNoeudXml fils = FNode.PremierFils(); fils; fils = fils.Suivant()) {
    const QString nomNoeud = fils.Nom();
    TP::TypeTypeProp tag;
    // An unknown child name stops the whole reading; it is not skipped.
    if (!TagDeNom(nomNoeud, tag)) throw EExceptionSauvegardeurXML(Format(SauvegardeurXML_RS_TagTypeInconnu_S, {nomNoeud}));
    const QString val = TXMLUtils::ValeurAttribut(fils, u"val");
    std::unique_ptr<TP::TValeurProp> valeur;
    switch (tag) {
      case TP::tvInteger:
        valeur = std::make_unique<TP::TValeurProp>(TP::TypeValeurProp::DeInteger(TexteEnInteger(val)));
        break;
      case TP::tvCardinal:
        valeur = std::make_unique<TP::TValeurProp>(
            TP::TypeValeurProp::DeCardinal(static_cast<uint32_t>(TexteEnInt64(val) & 0xFFFFFFFF)));
        break;
      case TP::tvInt64:
        valeur = std::make_unique<TP::TValeurProp>(TP::TypeValeurProp::DeInt64(TexteEnInt64(val)));
        break;
      case TP::tvDouble:
        valeur = std::make_unique<TP::TValeurProp>(TP::TypeValeurProp::DeDouble(TexteEnDouble(val)));
        break;
      case TP::tvTDateTime:
        valeur = std::make_unique<TP::TValeurProp>(TP::TypeValeurProp::DeDateTime(TexteEnDouble(val)));
        break;
      case TP::tvString:
        valeur = std::make_unique<TP::TValeurProp>(
            TP::TypeValeurProp::DeString(AjusterSautsDeLigneParDefaut(TXMLUtils::ValeurTexte(fils, u"", QString()))));
        break;
      case TP::tvBoolean:
        valeur = std::make_unique<TP::TValeurProp>(TP::TypeValeurProp::DeBoolean(TexteEnBooleen(val)));
        break;
      case TP::tvProprietes: {
        auto sousProps = std::make_unique<TProprietes>();
        // The recursion fills a separate bag, owned by sousProps until it is moved into the value;
        // an exception inside it frees that bag on the way out.
        LireXML(*sousProps, fils);
        valeur = std::make_unique<TP::TValeurProp>(TP::TypeValeurProp::DeProprietes(std::move(sousProps)));
        break;
      }
      case TP::tvSet: {
        // Zeroed first: a text shorter than 64 digits leaves the remaining bytes, and so the
        // remaining members, out of the set.
        TP::TypeByteSet ensemble{};
        HexaPartiel(TXMLUtils::ValeurTexte(fils, u"", QString()), ensemble.data(), 32);
        valeur = TP::TValeurProp::CreateSet(32, ensemble.data());
        break;
      }
      case TP::tvBlob: {
        const QString texte = TXMLUtils::ValeurTexte(fils, u"", QString());
        if (texte.isEmpty()) {
          valeur = TP::TValeurProp::CreateBlobVide();
        } else {
          // The length comes from the text alone, two digits per byte. If HexaPartiel stops early
          // at a bad character, the blob keeps this length and ends in zero bytes.
          QByteArray octets(texte.size() / 2, '\0');
          HexaPartiel(texte, reinterpret_cast<uint8_t*>(octets.data()), octets.size());
          valeur = TP::TValeurProp::CreateBlob(octets.constData(), static_cast<int32_t>(octets.size()));
        }
        break;
      }
    }
    lues.SetValeur(TXMLUtils::ValeurAttribut(fils, u"nom"), std::move(valeur), false);
  }
  // Reached only when every child has been converted; nothing before this line changes props.
  props.Echanger(lues);
  return 0;
}

void TSauvegardeurXML::EcrireXML(const TProprietes& props, TNoeudXml noeud) { TSauvegardeurXML(noeud).Ecrire(props); }

int32_t TSauvegardeurXML::LireXML(TProprietes& props, TNoeudXml noeud) { return TSauvegardeurXML(noeud).Lire(props); }
