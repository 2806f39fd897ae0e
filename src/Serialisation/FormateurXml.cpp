/*
 * Turns typed values into XML text and sections into elements, and reads both back by walking a
 * flat list of nodes. When writing, values reach the stream as strings through EcrireTexte and
 * then EcrireBrut; the section methods call EcrireBrut themselves and stack the names still to be
 * closed. When reading, LireTexte and DebutSectionLecture share one cursor over the loaded nodes,
 * so reads must follow the order of the writes. The functions at the end run the formatter over a
 * memory buffer to give a debug text.
 */
#include "Serialisation/FormateurXml.h"

#include "Plateforme/DateHeure.h"
#include "Plateforme/Format.h"
#include "Serialisation/FormatSerialisation.h"

#include <QBuffer>
#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <cstring>

namespace {

// "&", "<" and ">" become entities; quotes stay as they are.
QString Echapper(const QString& texte) {
  QString resultat;
  resultat.reserve(texte.size());
  // One pass over the source, so the "&" of an entity just added is not escaped again: "a<b" gives
  // "a&lt;b".
  for (const QChar c : texte) {
    if (c == u'&')
      resultat += QLatin1String("&amp;");
    else if (c == u'<')
      resultat += QLatin1String("&lt;");
    else if (c == u'>')
      resultat += QLatin1String("&gt;");
    else
      resultat += c;
  }
  return resultat;
}

QString EnBase64(const QByteArray& octets) {
  const QByteArray base64 = octets.toBase64();
  QString texte;
  // Breaks go between lines only, never after the last: 58 bytes make 80 characters, written as
  // 76, a line break, then 4.
  for (qsizetype i = 0; i < base64.size(); i += 76) {
    if (i > 0) texte += QLatin1String("\r\n");
    texte += QString::fromLatin1(base64.mid(i, 76));
  }
  return texte;
}

QByteArray DepuisBase64(const QString& texte) {
  // The line breaks between the lines of 76 characters are not part of the data.
  QByteArray base64 = texte.toLatin1();
  base64.removeIf([](char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; });
  // With the white space gone, any character outside the Base64 alphabet is an error; the default
  // options would skip it and return altered bytes.
  const auto resultat = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
  if (!resultat) throw Exception(CustomFormateur_RS_ErreurLectureFlux.Texte());
  return *resultat;
}

}  // namespace

// The encoding is fixed to UTF-8 because the declaration in Entete announces it.
TFormateurXml::TFormateurXml(QIODevice* flux, bool libererFlux, const QString& racine)
    : TCustomFormateur(QStringConverter::Utf8, flux, libererFlux), FRacine(racine) {}

TFormateurXml::~TFormateurXml() = default;

QString TFormateurXml::Entete() {
  return QString(QChar(0xFEFF)) + QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
}

// ---- Pieces of text ----

void TFormateurXml::EcrireTexte(const QString& texte) {
  if (texte.isEmpty()) return;
  // Two values in a row would make one text node that reads back as one value: an empty comment keeps them
  // apart, and the reading, which walks elements and texts only, sees two texts.
  EcrireBrut(FValeurPrecedente ? QStringLiteral("<!---->") + texte : texte);
  // Set only once a value is written; the section methods clear it, since a tag already separates
  // two texts.
  FValeurPrecedente = true;
}

void TFormateurXml::EcrireBrut(const QString& texte) {
  // Position 0 means nothing has been written yet, so whichever comes first, a tag or a value,
  // carries the header.
  const QByteArray octets = EncoderTexte(GetFlux()->pos() == 0 ? Entete() + texte : texte);
  if (GetFlux()->write(octets) != octets.size()) LeverErreurEcriture();
}

void TFormateurXml::ChargerSiNecessaire() {
  // Loads once, and only from the start of the stream. From any other position the node list stays
  // empty: LireTexte then returns an empty text and DebutSectionLecture throws.
  if (FDocument || GetFlux()->pos() != 0) return;
  try {
    FDocument = TDocumentXml::Charger(GetFlux()->readAll());
  } catch (const EErreurXml&) {
    throw Exception(FormateurXml_RS_XmlMalForme.Texte());
  }
  // Back to the start: the stream's size then bounds the counts read, as it does for the other formatters.
  GetFlux()->seek(0);
  // The union selects elements and texts but no comments, so the separators written by EcrireTexte
  // never appear in the list.
  FNoeuds = FDocument->SelectionnerNoeuds(u"//*|//text()");
  FPositionNoeud = 0;
}

QString TFormateurXml::LireTexte() {
  ChargerSiNecessaire();
  // The cursor moves only over a text. On an element, or past the end, the result is empty and the
  // node stays for the next DebutSectionLecture.
  if (FPositionNoeud < FNoeuds.size() && FNoeuds[FPositionNoeud].EstTexte())
    return FNoeuds[FPositionNoeud++].Valeur();
  return QString();
}

// ---- Sections ----

void TFormateurXml::DebutSectionEcriture(const QString& nom) {
  // The name is written unescaped, so it must already be a valid XML element name.
  EcrireBrut(u'<' + nom + u'>');
  FValeurPrecedente = false;
  FBalisesOuvertes.append(nom);
}

void TFormateurXml::FinSectionEcriture() {
  if (FBalisesOuvertes.isEmpty()) throw Exception(FormateurXml_RS_ErreurBalancementXml.Texte());
  // Sections close in reverse order of opening: after "A" then "B", the first call writes "</B>"
  // and the second "</A>".
  EcrireBrut(QStringLiteral("</") + FBalisesOuvertes.takeLast() + u'>');
  FValeurPrecedente = false;
}

void TFormateurXml::DebutSectionLecture(const QString& nom) {
  ChargerSiNecessaire();
  // Past the last node is as unexpected as another node.
  if (FPositionNoeud >= FNoeuds.size() || !FNoeuds[FPositionNoeud].EstElement() || FNoeuds[FPositionNoeud].Nom() != nom)
    throw Exception(FormateurXml_RS_TypeNoeudInattendu.Texte());
  // Steps into the element: its first text or child is next. Closing tags are not nodes, which is
  // why FinSectionLecture has nothing to do.
  ++FPositionNoeud;
}

// ---- Values ----

void TFormateurXml::EcrireBooleen(bool valeur) { EcrireTexte(valeur ? QStringLiteral("true") : QStringLiteral("false")); }

bool TFormateurXml::LireBooleen() {
  const QString texte = LireTexte();
  // The comparison is exact: "True", "1" or a value with spaces around it is refused.
  if (texte == QLatin1String("true")) return true;
  if (texte == QLatin1String("false")) return false;
  throw EConvertError(Format(FormateurXml_RS_PasUneValeurBooleenne_S, {texte}));
}

int64_t TFormateurXml::LireSigne(int64_t minimum, int64_t maximum) {
  const QString texte = LireTexte();
  bool ok = false;
  const qlonglong valeur = texte.trimmed().toLongLong(&ok);
  if (!ok) {
    // A number too long for 64 bits is an overflow, anything else no number at all.
    static const QRegularExpression chiffres(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    if (chiffres.match(texte).hasMatch()) throw EConvertError(FormateurXml_RS_DebordementEntier.Texte());
    throw EConvertError(Format(FormateurXml_RS_NombreInvalide_S, {texte}));
  }
  // The caller's type sets the bounds: LireShortInt refuses "200" here because it exceeds 127,
  // before its cast could wrap the value.
  if (valeur < minimum || valeur > maximum) throw EConvertError(FormateurXml_RS_DebordementEntier.Texte());
  return valeur;
}

uint64_t TFormateurXml::LireNonSigne(uint64_t maximum) {
  const QString texte = LireTexte();
  bool ok = false;
  const QString nombre = texte.trimmed();
  // A leading minus skips the parsing and leaves ok false, so "-5" is reported below as an
  // overflow and "-x" as an invalid number.
  const qulonglong valeur = nombre.startsWith(u'-') ? 0 : nombre.toULongLong(&ok);
  if (!ok) {
    static const QRegularExpression chiffres(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    if (chiffres.match(texte).hasMatch()) throw EConvertError(FormateurXml_RS_DebordementEntier.Texte());
    throw EConvertError(Format(FormateurXml_RS_NombreInvalide_S, {texte}));
  }
  if (valeur > maximum) throw EConvertError(FormateurXml_RS_DebordementEntier.Texte());
  return valeur;
}

void TFormateurXml::EcrireDouble(double valeur) { EcrireTexte(FloatToStr(valeur, TFormatSettings::PointDecimal())); }

double TFormateurXml::LireDouble() {
  const QString texte = LireTexte();
  bool ok = false;
  const double valeur = texte.trimmed().toDouble(&ok);
  if (!ok) throw EConvertError(Format(FormateurXml_RS_NombreInvalide_S, {texte}));
  return valeur;
}

void TFormateurXml::EcrireDateTime(TDateTime date, bool estUTC) {
  // The zero date is written as a bare "0", with no calendar form or offset; LireDateTime tests
  // for it first.
  if (std::fabs(date) <= 1e-12) {
    EcrireTexte(QStringLiteral("0"));
    return;
  }
  int annee, mois, jour, heure, minute, seconde, ms;
  DecodeDate(date, annee, mois, jour);
  DecodeTime(date, heure, minute, seconde, ms);
  QString texte = Format(u"%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3d", {annee, mois, jour, heure, minute, seconde, ms});
  int decalage = 0;
  if (!estUTC) {
    try {
      // Local minus UTC in days, times 1440, gives minutes; rounding absorbs the floating-point
      // error. 14:00 local for 12:00 UTC gives 120, written "+02:00"; -210 gives "-03:30".
      decalage = static_cast<int>(std::lround((date - DateTimeLocaleEnUTC(date)) * 1440.0));
    } catch (const ELocalTimeInvalid&) {
      decalage = 0;
    }
  }
  if (decalage == 0)
    texte += u'Z';
  else
    texte += Format(u"%s%.02d:%.02d", {decalage > 0 ? u"+" : u"-", std::abs(decalage) / 60, std::abs(decalage) % 60});
  EcrireTexte(texte);
}

TDateTime TFormateurXml::LireDateTime(bool retournerUTC) {
  const QString texte = LireTexte();
  if (texte == QLatin1String("0")) return 0;
  const QDateTime instant = QDateTime::fromString(texte, Qt::ISODateWithMs);
  if (!instant.isValid()) throw EConvertError(Format(FormateurXml_RS_DateInvalide_S, {texte}));
  // The milliseconds count from 1970 in UTC, so the offset in the text is already applied:
  // 14:00+02:00 becomes 12:00, turned into local time only if the caller wants it.
  const TDateTime utc = MsDepuis1970EnDateTime(instant.toMSecsSinceEpoch());
  return retournerUTC ? utc : DateTimeUTCEnLocale(utc);
}

void TFormateurXml::EcrireChar(char16_t valeur) {
  // A character is text like any other: escaped, so that "<" or "&" never breaks the document.
  EcrireTexte(Echapper(QString(QChar(valeur))));
}

char16_t TFormateurXml::LireChar() {
  const QString texte = LireTexte();
  // The size counts UTF-16 units, so an empty text or a surrogate pair is refused.
  if (texte.size() != 1) throw EConvertError(Format(FormateurXml_RS_PasLeBonNombreDeCaracteres_S, {texte}));
  return texte.at(0).unicode();
}

void TFormateurXml::EcrireChaine(const QString& valeur) { EcrireTexte(Echapper(valeur)); }

TGUID TFormateurXml::LireGUID() { return TGUID::DepuisChaine(LireTexte()); }

void TFormateurXml::EcrireOctets(const QByteArray& valeur) { EcrireTexte(EnBase64(valeur)); }

QByteArray TFormateurXml::LireOctets() { return DepuisBase64(LireTexte()); }

void TFormateurXml::EcrireTampon(const void* tampon, int32_t taille) {
  EcrireOctets(QByteArray(static_cast<const char*>(tampon), taille));
}

void TFormateurXml::LireTampon(void* tampon, int32_t taille) {
  const QByteArray octets = LireOctets();
  // The size must match exactly before the copy, as the caller's buffer holds only taille bytes.
  if (octets.size() != taille) LeverErreurLecture();
  if (taille > 0) std::memcpy(tampon, octets.constData(), static_cast<size_t>(taille));
}

// ---- Debug texts ----

namespace {

// Runs ecrire on a formatter over a memory buffer. The formatter does not own the buffer, and it
// is destroyed at the end of the try block, before the bytes are converted. On an Exception the
// message replaces whatever was already written.
template <class F>
QString TexteXml(F&& ecrire) {
  QByteArray octets;
  QBuffer flux(&octets);
  flux.open(QIODevice::ReadWrite);
  try {
    const auto formateur = CreerUnique<TFormateurXml>(&flux, false);
    ecrire(formateur.get());
  } catch (const Exception& e) {
    return e.Message();
  }
  return QString::fromUtf8(octets);
}

}  // namespace

QString InterfaceEnTexteXml(IInterface* instance) {
  return TexteXml([instance](TFormateurXml* f) { f->EcrireInterface(instance, TFSTout::Classe()); });
}

QString ObjetEnTexteXml(TObject* objet) {
  return TexteXml([objet](TFormateurXml* f) { f->EcrireObjet(objet, TFSTout::Classe()); });
}
