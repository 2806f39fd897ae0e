#pragma once
// Text encodings of the run-time library: UTF-8, UTF-16 in either byte order, ASCII and the ANSI code pages.
// The standard encodings are shared by the whole process and never freed; an encoding obtained with
// GetEncoding belongs to its caller, who releases it with LibererEncodage.

#include "Plateforme/Exceptions.h"
#include "Plateforme/Objet.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

ORQ_TEXTE(System_SysConst_SNoMappingForUnicodeCharacter,
          "Aucun mappage pour le caractère Unicode n'existe dans la page de code multi-octet cible")
ORQ_TEXTE(System_SysConst_SInvalidCodePage, "Page de code non valide")

ORQ_EXCEPTION(EEncodingError, Exception)

class TEncoding : public TObject {
  ORQ_CLASSE(TEncoding, TObject)

 public:
  enum class Genre : uint8_t { Utf8, Utf16LE, Utf16BE, Ascii, PageDeCode };

  static TEncoding* UTF8();
  static TEncoding* Unicode();  // UTF-16 little-endian
  static TEncoding* BigEndianUnicode();
  static TEncoding* ASCII();
  // The ANSI code page of the system's French workstations, Windows-1252.
  static TEncoding* ANSI();
  static TEncoding* Default() { return ANSI(); }
  // A new encoding for a Windows code page number (65001, 1200, 1201, 20127, 1252, 28591…), owned by the caller;
  // EEncodingError "Page de code non valide" when the platform does not know it.
  static TEncoding* GetEncoding(int pageDeCode);
  static bool IsStandardEncoding(const TEncoding* encodage);

  Genre GetGenre() const { return FGenre; }
  int CodePage() const { return FPageDeCode; }
  // The byte-order mark written before a text: EF BB BF, FF FE, FE FF; nothing for single- and multi-byte code pages.
  QByteArray GetPreamble() const;
  // Characters the encoding cannot hold become its replacement character.
  QByteArray GetBytes(QStringView texte) const;
  // UTF-8 is decoded strictly: bytes that are not UTF-8 raise EEncodingError. The other encodings never fail.
  QString GetString(QByteArrayView octets) const;

 protected:
  TEncoding(Genre genre, int pageDeCode, QByteArray nomPlateforme);
  template <class T, class... Arguments>
  friend T* Creer(Arguments&&... arguments);

 private:
  Genre FGenre;
  int FPageDeCode;
  QByteArray FNomPlateforme;  // the converter's name for a code page
};

// Frees the encoding unless it is one of the shared standard ones, and empties the variable.
void LibererEncodage(TEncoding*& encodage);
// Looks for a byte-order mark at the start of the bytes (UTF-8, then UTF-16 little-endian, then big-endian):
// answers the mark's length and its encoding, or 0 and the default encoding when there is none.
int DetecterEncodage(QByteArrayView octets, TEncoding*& encodage, TEncoding* parDefaut);
// The text converted to the encoding and back: what the encoding cannot hold comes back replaced.
QString ConvertirParEncodage(const QString& texte, const TEncoding* encodage);
