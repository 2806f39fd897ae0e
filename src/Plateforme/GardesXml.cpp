#include "Plateforme/GardesXml.h"

#include "Plateforme/DocumentXml.h"
#include "Plateforme/Format.h"

#include <libxml/xmlerror.h>

#include <cstring>

namespace {

// The document's code units: bytes, or the units of UTF-16 and UCS-4 in their byte order, as the engine tells them
// from the first bytes. Only the ASCII markup characters matter here: any other unit reads as itself.
class TUnitesXml {
 public:
  explicit TUnitesXml(QByteArrayView AOctets) : FOctets(AOctets) {
    const auto b = [&](qsizetype i) { return i < AOctets.size() ? static_cast<uint8_t>(AOctets[i]) : 0xFFu; };
    if ((b(0) == 0 && b(1) == 0 && b(2) == 0 && b(3) == '<') ||
        (b(0) == 0 && b(1) == 0 && b(2) == 0xFE && b(3) == 0xFF)) {
      FLargeur = 4;
      FGrosBout = true;
    } else if ((b(0) == '<' && b(1) == 0 && b(2) == 0 && b(3) == 0) ||
               (b(0) == 0xFF && b(1) == 0xFE && b(2) == 0 && b(3) == 0)) {
      FLargeur = 4;
    } else if ((b(0) == 0xFE && b(1) == 0xFF) || (b(0) == 0 && b(1) == '<')) {
      FLargeur = 2;
      FGrosBout = true;
    } else if ((b(0) == 0xFF && b(1) == 0xFE) || (b(0) == '<' && b(1) == 0)) {
      FLargeur = 2;
    }
    FTaille = AOctets.size() / FLargeur;
  }

  qsizetype Taille() const { return FTaille; }

  uint32_t At(qsizetype i) const {
    if (FLargeur == 1) return static_cast<uint8_t>(FOctets[i]);
    uint32_t unite = 0;
    for (int k = 0; k < FLargeur; ++k) {
      const int octet = FGrosBout ? k : FLargeur - 1 - k;
      unite = unite << 8 | static_cast<uint8_t>(FOctets[i * FLargeur + octet]);
    }
    return unite;
  }

  // The position of the next unit c from i on, or Taille().
  qsizetype Chercher(uint32_t c, qsizetype i) const {
    if (i >= FTaille) return FTaille;
    if (FLargeur == 1) {
      const void* trouve = std::memchr(FOctets.data() + i, static_cast<int>(c), static_cast<size_t>(FTaille - i));
      return trouve ? static_cast<const char*>(trouve) - FOctets.data() : FTaille;
    }
    while (i < FTaille && At(i) != c) ++i;
    return i;
  }

  bool Commence(qsizetype i, const char* ATexte) const {
    for (; *ATexte; ++ATexte, ++i)
      if (i >= FTaille || At(i) != static_cast<uint8_t>(*ATexte)) return false;
    return true;
  }

  // The position just past the next ATexte from i on, or Taille().
  qsizetype Passer(const char* ATexte, qsizetype i) const {
    for (;;) {
      i = Chercher(static_cast<uint8_t>(*ATexte), i);
      if (i >= FTaille) return FTaille;
      if (Commence(i, ATexte)) return i + static_cast<qsizetype>(std::strlen(ATexte));
      ++i;
    }
  }

 private:
  QByteArrayView FOctets;
  int FLargeur = 1;
  bool FGrosBout = false;
  qsizetype FTaille = 0;
};

[[noreturn]] void RefuserElement(const TUnitesXml& AUnites, qsizetype ADebut) {
  int ligne = 1;
  for (qsizetype i = 0; i < ADebut; ++i) ligne += AUnites.At(i) == '\n';
  QString nom;
  for (qsizetype i = ADebut + 1; i < AUnites.Taille() && nom.size() < 64; ++i) {
    const uint32_t c = AUnites.At(i);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>') break;
    nom += c < 0x80 ? QChar(static_cast<char16_t>(c)) : QChar(u'?');
  }
  throw EErreurXml(Format(DocumentXml_RS_TropDAttributs_DSD, {ligne, nom, AttributsParElementXmlMax}));
}

}  // namespace

void VerifierAttributsXml(QByteArrayView AOctets) {
  const TUnitesXml unites(AOctets);
  const qsizetype taille = unites.Taille();
  qsizetype i = 0;
  for (;;) {
    i = unites.Chercher('<', i);
    if (i >= taille) return;
    const qsizetype debut = i++;
    if (unites.Commence(i, "!--")) {
      i = unites.Passer("-->", i + 3);
    } else if (unites.Commence(i, "![CDATA[")) {
      i = unites.Passer("]]>", i + 8);
    } else if (unites.Commence(i, "?")) {
      i = unites.Passer("?>", i + 1);
    } else if (unites.Commence(i, "!") || unites.Commence(i, "/")) {
      // A document type (refused by the readers as soon as it starts) or an end tag.
      i = unites.Chercher('>', i);
    } else {
      // A start tag: one "=" outside the values for each attribute.
      int attributs = 0;
      while (i < taille) {
        const uint32_t c = unites.At(i);
        if (c == '"' || c == '\'') {
          i = unites.Chercher(c, i + 1) + 1;
          continue;
        }
        if (c == '>') break;
        if (c == '=' && ++attributs > AttributsParElementXmlMax) RefuserElement(unites, debut);
        ++i;
      }
    }
  }
}

QString RaisonErreurXml(const _xmlError* AErreur) {
  if (!AErreur || !AErreur->message) return QString();
  const QString message = QString::fromUtf8(AErreur->message).trimmed();
  // The engine's bound on nesting ("Excessive depth in document: 256 use XML_PARSE_HUGE option").
  static const QLatin1StringView profondeur("Excessive depth in document: ");
  if (AErreur->code == XML_ERR_INTERNAL_ERROR && message.startsWith(profondeur))
    return Format(DocumentXml_RS_TropProfond_D, {message.mid(profondeur.size()).section(u' ', 0, 0).toInt()});
  return message;
}
