/*
 * Converts between raw bytes and hexadecimal text by splitting each byte into two nibbles.
 * Encoding looks each nibble up in a digit table; decoding goes through one checked routine over a
 * caller's buffer. The raising form and the QByteArray form both rest on that routine, so they
 * accept the same digits.
 */
#include "Texte/Hexa.h"

#include "Plateforme/Exceptions.h"

QString OctetsEnHexa(const void* octets, int nombre, bool majuscules) {
  static constexpr char16_t chiffresMajuscules[] = u"0123456789ABCDEF";
  static constexpr char16_t chiffresMinuscules[] = u"0123456789abcdef";
  const char16_t* chiffres = majuscules ? chiffresMajuscules : chiffresMinuscules;
  if (nombre <= 0) return QString();
  // Left uninitialized because the loop writes exactly 2 * nombre characters: 0xA7 gives digit 10,
  // "A", then "7".
  QString texte(2 * qsizetype(nombre), Qt::Uninitialized);
  QChar* sortie = texte.data();
  const auto* entree = static_cast<const uint8_t*>(octets);
  for (int i = 0; i < nombre; ++i) {
    *sortie++ = QChar(chiffres[entree[i] >> 4]);
    *sortie++ = QChar(chiffres[entree[i] & 0x0F]);
  }
  return texte;
}

QString TBytesEnHexa(const QByteArray& octets, bool majuscules) {
  return OctetsEnHexa(octets.constData(), int(octets.size()), majuscules);
}

bool ValeurChiffreHexa(QChar caractere, uint8_t& valeur) {
  const char16_t c = caractere.unicode();
  if (c >= u'0' && c <= u'9')
    valeur = uint8_t(c - u'0');
  else if (c >= u'A' && c <= u'F')
    valeur = uint8_t(c - u'A' + 10);
  else if (c >= u'a' && c <= u'f')
    valeur = uint8_t(c - u'a' + 10);
  else
    return false;
  return true;
}

bool HexaEnOctets(QStringView texte, void* octets, int nombre) {
  // Checked before anything is written; it also keeps texte[2 * i + 1] within the text.
  if (nombre < 0 || texte.size() != 2 * qsizetype(nombre)) return false;
  auto* sortie = static_cast<uint8_t*>(octets);
  for (int i = 0; i < nombre; ++i) {
    uint8_t fort = 0, faible = 0;
    if (!ValeurChiffreHexa(texte[2 * i], fort) || !ValeurChiffreHexa(texte[2 * i + 1], faible)) return false;
    sortie[i] = uint8_t(fort << 4 | faible);
  }
  return true;
}

void HexaEnOctetsVerifie(QStringView texte, void* octets, int nombre) {
  if (!HexaEnOctets(texte, octets, nombre)) throw EConvertError(Hexa_RS_ValeurHexaIncorrecte);
}

bool HexaEnTBytes(QStringView texte, QByteArray& octets) {
  // The array is resized even when decoding then fails: five digits leave two bytes and answer
  // false.
  octets.resize(texte.size() / 2);
  return texte.size() % 2 == 0 && HexaEnOctets(texte, octets.data(), int(octets.size()));
}
