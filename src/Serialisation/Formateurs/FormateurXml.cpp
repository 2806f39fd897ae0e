#include "Serialisation/Formateurs/FormateurXml.h"

#include "Texte/Balisage/FragmentSgml.h"

namespace {

QString EnteteXml() { return QString(QChar(0xFEFF)) + QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"); }

}  // namespace

TFormateurXml::TFormateurXml(QIODevice* flux, bool libererFlux, const QString& racine)
    : TCustomFormateurTexte(QStringConverter::Utf8, flux, libererFlux, EnteteXml()), FRacine(racine) {}

TFormateurXml::~TFormateurXml() = default;

// ---- Pieces of text

void TFormateurXml::EcrireTexte(const QString& texte) {
  if (texte.isEmpty()) return;
  // Two values in a row would make one text node that reads back as one value: an empty comment keeps them
  // apart, and the reading, which walks elements and texts only, sees two texts.
  TCustomFormateurTexte::EcrireTexte(FValeurPrecedente ? QStringLiteral("<!---->") + texte : texte);
  FValeurPrecedente = true;
}

void TFormateurXml::EcrireBalise(const QString& balise) {
  TCustomFormateurTexte::EcrireTexte(balise);
  FValeurPrecedente = false;
}

void TFormateurXml::ChargerSiNecessaire() {
  if (FDocument || GetFlux()->pos() != 0) return;
  try {
    FDocument = TDocumentXml::Charger(GetFlux()->readAll());
  } catch (const EErreurXml&) {
    throw Exception(FormateurXml_RS_XmlMalForme.Texte());
  }
  // Back to the start: the stream's size then bounds the counts read, as it does for the other formatters.
  GetFlux()->seek(0);
  FNoeuds = FDocument->SelectionnerNoeuds(u"//*|//text()");
  FPositionNoeud = 0;
}

QString TFormateurXml::LireTexte() {
  ChargerSiNecessaire();
  if (FPositionNoeud < FNoeuds.size() && FNoeuds[FPositionNoeud].EstTexte())
    return FNoeuds[FPositionNoeud++].Valeur();
  return QString();
}

// ---- Sections

void TFormateurXml::DebutSectionEcriture(const QString& nom) {
  EcrireBalise(u'<' + nom + u'>');
  FBalisesOuvertes.append(nom);
}

void TFormateurXml::FinSectionEcriture() {
  if (FBalisesOuvertes.isEmpty()) throw Exception(FormateurXml_RS_ErreurBalancementXml.Texte());
  EcrireBalise(QStringLiteral("</") + FBalisesOuvertes.takeLast() + u'>');
}

void TFormateurXml::DebutSectionLecture(const QString& nom) {
  ChargerSiNecessaire();
  // Past the last node is as unexpected as another node.
  if (FPositionNoeud >= FNoeuds.size() || !FNoeuds[FPositionNoeud].EstElement() || FNoeuds[FPositionNoeud].Nom() != nom)
    throw Exception(FormateurXml_RS_TypeNoeudInattendu.Texte());
  ++FPositionNoeud;
}

// ---- Values that differ from the other text formatters

void TFormateurXml::EcrireChar(char16_t valeur) {
  // A character is text like any other: escaped, so that "<" or "&" never breaks the document.
  EcrireTexte(EchapperXml(QString(QChar(valeur)), false));
}

// Quotes stay as they are: a value is element text, never an attribute.
void TFormateurXml::EcrireChaine(const QString& valeur) { EcrireTexte(EchapperXml(valeur, false)); }

QByteArray TFormateurXml::LireOctets() {
  // The line breaks between the lines of 76 characters are not part of the data.
  QByteArray base64 = LireTexte().toLatin1();
  base64.removeIf([](char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; });
  const auto resultat = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
  if (!resultat) LeverErreurLecture();
  return *resultat;
}
