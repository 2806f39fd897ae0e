/*
 * Converts text to and from bytes in UTF-8, UTF-16, ASCII and the code pages. A TEncoding fixes
 * its genre, page number and converter name when it is made; GetBytes and GetString then switch on
 * the genre, with UTF-16 and ASCII coded by hand here and the rest left to Qt. The shared
 * encodings are recognised by address, which is how LibererEncodage knows what it may delete.
 * Byte-order marks stay outside the conversions: GetPreamble gives them, DetecterEncodage measures
 * them, and the caller writes or skips them.
 */
#include "Plateforme/Encodages.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr char kRemplacementAscii = '?';

// Works on UTF-16 code units, not characters, so a lone surrogate goes through unchanged. U+00E9
// gives E9 00 in little-endian order and 00 E9 in big-endian order.
QByteArray EncoderUtf16(QStringView texte, bool grosBoutiste) {
  // The buffer may start uninitialized because the loop writes exactly two bytes per code unit.
  QByteArray octets(texte.size() * 2, Qt::Uninitialized);
  char* sortie = octets.data();
  for (QChar c : texte) {
    const char16_t u = c.unicode();
    // Shifts, not a memory copy, so the result does not depend on the byte order of the machine.
    const char poidsFort = static_cast<char>(u >> 8), poidsFaible = static_cast<char>(u & 0xFF);
    *sortie++ = grosBoutiste ? poidsFort : poidsFaible;
    *sortie++ = grosBoutiste ? poidsFaible : poidsFort;
  }
  return octets;
}

// A trailing odd byte holds no whole code unit and is dropped, as the platform does.
QString DecoderUtf16(QByteArrayView octets, bool grosBoutiste) {
  // Five bytes give two code units; zero or one byte gives an empty text.
  const qsizetype n = octets.size() / 2;
  QString texte(n, Qt::Uninitialized);
  QChar* sortie = texte.data();
  // Unsigned bytes matter here: a signed E9 would be sign-extended and spoil the other half of the
  // code unit.
  const auto* entree = reinterpret_cast<const uint8_t*>(octets.data());
  for (qsizetype i = 0; i < n; ++i, entree += 2)
    sortie[i] = QChar(grosBoutiste ? char16_t(entree[0] << 8 | entree[1]) : char16_t(entree[1] << 8 | entree[0]));
  return texte;
}

// Gives one byte per character. The reserved size is an upper bound, since a surrogate pair takes
// two code units and gives one '?'.
QByteArray EncoderAscii(QStringView texte) {
  QByteArray octets;
  octets.reserve(texte.size());
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const char16_t u = texte[i].unicode();
    // A surrogate pair is one character, so one replacement.
    if (QChar::isHighSurrogate(u) && i + 1 < texte.size() && texte[i + 1].isLowSurrogate()) ++i;
    // After a pair, u still holds its high surrogate, which is above 0x7F, so the pair gives '?'
    // here. A lone surrogate takes the same path.
    octets.append(u < 0x80 ? static_cast<char>(u) : kRemplacementAscii);
  }
  return octets;
}

QString DecoderAscii(QByteArrayView octets) {
  QString texte(octets.size(), Qt::Uninitialized);
  QChar* sortie = texte.data();
  // Where char is signed, byte E9 is negative and would pass the < 0x80 test without the cast.
  for (char o : octets) *sortie++ = QChar(static_cast<uint8_t>(o) < 0x80 ? char16_t(o) : char16_t(kRemplacementAscii));
  return texte;
}

// The converter marks what a code page cannot hold with its own substitute (the control character 1A in the
// single-byte code pages); the platform writes '?' instead, one per character.
QByteArray EncoderPageDeCode(const QByteArray& nom, QStringView texte) {
  QStringEncoder encodeur(nom.constData(), QStringConverter::Flag::Stateless);
  // encode() is lazy: the conversion runs when its result becomes a QByteArray, so the error flag
  // can be read only after this line.
  QByteArray octets = encodeur.encode(texte);
  if (!encodeur.hasError()) return octets;
  // The converter's error flag does not reset: one converter per character, on this rare path only.
  octets.clear();
  // In windows-1252, "a→b" ends here and becomes "a?b": only the arrow's own converter reports an
  // error.
  for (qsizetype i = 0; i < texte.size();) {
    // A surrogate pair must reach the converter whole, or each half would fail and give its own
    // '?'.
    const qsizetype n = texte[i].isHighSurrogate() && i + 1 < texte.size() && texte[i + 1].isLowSurrogate() ? 2 : 1;
    QStringEncoder unCaractere(nom.constData(), QStringConverter::Flag::Stateless);
    const QByteArray caractere = unCaractere.encode(texte.mid(i, n));
    octets += unCaractere.hasError() ? QByteArray(1, kRemplacementAscii) : caractere;
    i += n;
  }
  return octets;
}

// Gives a name for any number without checking that a converter exists: 850 becomes "ibm-850".
// GetEncoding does that check.
QByteArray NomPageDeCode(int pageDeCode) {
  switch (pageDeCode) {
    case 28591: return "ISO-8859-1";
    case 28605: return "ISO-8859-15";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    default:
      if (pageDeCode == 874 || (pageDeCode >= 1250 && pageDeCode <= 1258)) return "windows-" + QByteArray::number(pageDeCode);
      // 28592 gives ISO-8859-2 and 28599 gives ISO-8859-9.
      if (pageDeCode >= 28592 && pageDeCode <= 28599) return "ISO-8859-" + QByteArray::number(pageDeCode - 28590);
      return "ibm-" + QByteArray::number(pageDeCode);
  }
}

}  // namespace

// Nothing is checked here: a PageDeCode encoding must come with a name Qt knows, while the other
// genres never read the name.
TEncoding::TEncoding(Genre genre, int pageDeCode, QByteArray nomPlateforme)
    : FGenre(genre), FPageDeCode(pageDeCode), FNomPlateforme(std::move(nomPlateforme)) {}

// The standard encodings live in function-local raw pointers: shared, never freed.
TEncoding* TEncoding::UTF8() {
  // The language runs this initialisation once, even with several threads, so every call answers
  // the same address.
  static TEncoding* const encodage = Creer<TEncoding>(Genre::Utf8, 65001, QByteArray());
  return encodage;
}

TEncoding* TEncoding::Unicode() {
  static TEncoding* const encodage = Creer<TEncoding>(Genre::Utf16LE, 1200, QByteArray());
  return encodage;
}

TEncoding* TEncoding::BigEndianUnicode() {
  static TEncoding* const encodage = Creer<TEncoding>(Genre::Utf16BE, 1201, QByteArray());
  return encodage;
}

TEncoding* TEncoding::ASCII() {
  static TEncoding* const encodage = Creer<TEncoding>(Genre::Ascii, 20127, QByteArray());
  return encodage;
}

TEncoding* TEncoding::ANSI() {
  static TEncoding* const encodage = Creer<TEncoding>(Genre::PageDeCode, 1252, NomPageDeCode(1252));
  return encodage;
}

// Compares addresses, not page numbers: the result of GetEncoding(65001) is not standard although
// it converts as UTF8() does. Null answers false.
bool TEncoding::IsStandardEncoding(const TEncoding* encodage) {
  return encodage && (encodage == UTF8() || encodage == Unicode() || encodage == BigEndianUnicode() ||
                      encodage == ASCII() || encodage == ANSI());
}

// Answers a new object even for the number of a standard encoding, so the caller's duty to release
// it is the same in each case.
TEncoding* TEncoding::GetEncoding(int pageDeCode) {
  switch (pageDeCode) {
    case 65001: return Creer<TEncoding>(Genre::Utf8, pageDeCode, QByteArray());
    case 1200: return Creer<TEncoding>(Genre::Utf16LE, pageDeCode, QByteArray());
    case 1201: return Creer<TEncoding>(Genre::Utf16BE, pageDeCode, QByteArray());
    case 20127: return Creer<TEncoding>(Genre::Ascii, pageDeCode, QByteArray());
    default: break;
  }
  QByteArray nom = NomPageDeCode(pageDeCode);
  // The decoder is built only to ask Qt whether it knows the name.
  if (pageDeCode <= 0 || !QStringDecoder(nom.constData()).isValid())
    throw EEncodingError(System_SysConst_SInvalidCodePage);
  return Creer<TEncoding>(Genre::PageDeCode, pageDeCode, std::move(nom));
}

QByteArray TEncoding::GetPreamble() const {
  switch (FGenre) {
    case Genre::Utf8: return QByteArray("\xEF\xBB\xBF", 3);
    case Genre::Utf16LE: return QByteArray("\xFF\xFE", 2);
    case Genre::Utf16BE: return QByteArray("\xFE\xFF", 2);
    default: return QByteArray();
  }
}

// Adds no byte-order mark; a caller that wants one writes GetPreamble first.
QByteArray TEncoding::GetBytes(QStringView texte) const {
  switch (FGenre) {
    case Genre::Utf8: return texte.toUtf8();
    case Genre::Utf16LE: return EncoderUtf16(texte, false);
    case Genre::Utf16BE: return EncoderUtf16(texte, true);
    case Genre::Ascii: return EncoderAscii(texte);
    case Genre::PageDeCode: break;
  }
  return EncoderPageDeCode(FNomPlateforme, texte);
}

QString TEncoding::GetString(QByteArrayView octets) const {
  switch (FGenre) {
    case Genre::Utf8: {
      // The fast decoder marks every invalid sequence with U+FFFD; only a text holding one needs the strict check.
      // It also drops a leading U+FEFF, which is a character of the text here (the stream's own mark is gone).
      if (!octets.startsWith("\xEF\xBB\xBF")) {
        // A real U+FFFD in the source (EF BF BD) also leads to the strict decoder, which accepts
        // it: the cost is a second decoding, not an error.
        QString rapide = QString::fromUtf8(octets);
        if (!rapide.contains(QChar::ReplacementCharacter)) return rapide;
      }
      // ConvertInitialBom keeps a leading mark as a character: EF BB BF 41 gives U+FEFF then "A".
      QStringDecoder decodeur(QStringConverter::Utf8,
                              QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
      QString texte = decodeur.decode(octets);
      if (decodeur.hasError()) throw EEncodingError(System_SysConst_SNoMappingForUnicodeCharacter);
      return texte;
    }
    case Genre::Utf16LE: return DecoderUtf16(octets, false);
    case Genre::Utf16BE: return DecoderUtf16(octets, true);
    case Genre::Ascii: return DecoderAscii(octets);
    case Genre::PageDeCode: break;
  }
  QStringDecoder decodeur(FNomPlateforme.constData(), QStringConverter::Flag::Stateless);
  return decodeur.decode(octets);
}

// Emptying the variable makes a second call on it do nothing, but other copies of the pointer are
// not reset.
void LibererEncodage(TEncoding*& encodage) {
  if (!encodage) return;
  if (!TEncoding::IsStandardEncoding(encodage)) delete encodage;
  encodage = nullptr;
}

// The answer is the offset where the text starts. The caller must skip that many bytes, because
// GetString would keep the mark as U+FEFF. The old value of encodage is overwritten without being
// freed.
int DetecterEncodage(QByteArrayView octets, TEncoding*& encodage, TEncoding* parDefaut) {
  struct Marque {
    QByteArrayView Octets;
    TEncoding* (*Encodage)();
  };
  // Holds functions rather than encodings, so the table can be constexpr. The three marks differ
  // in their first byte, so at most one can match.
  static constexpr Marque marques[] = {{"\xEF\xBB\xBF", &TEncoding::UTF8},
                                       {"\xFF\xFE", &TEncoding::Unicode},
                                       {"\xFE\xFF", &TEncoding::BigEndianUnicode}};
  for (const Marque& marque : marques)
    if (octets.startsWith(marque.Octets)) {
      encodage = marque.Encodage();
      return static_cast<int>(marque.Octets.size());
    }
  encodage = parDefaut;
  return 0;
}

// With ASCII, "é" comes back as "?". The encoding must not be null.
QString ConvertirParEncodage(const QString& texte, const TEncoding* encodage) {
  return encodage->GetString(encodage->GetBytes(texte));
}
