/*
 * Reads and writes user dictionaries as text, holds the application's spell checker, and builds
 * the HTML notice for a language whose checker failed to load. LoadDic hands the file's bytes to
 * ReadBytes, which records their encoding and line-break form beside the words; WriteBytes relies
 * on that record, so a file must be read before it is saved for its form to survive. The checker
 * sits in one static pointer whose reference is counted by hand: Init takes it, Finaliser gives it
 * back.
 */
#include "CommunProduits/Affichage/Orthographe/I_SpellTalmeo.h"

#include "Plateforme/Encodages.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

ORQ_TEXTE(I_SpellTalmeo_RS_EcritureImpossible_S, "Impossible d'écrire le dictionnaire personnalisé « %s ».")

namespace {

const QString EnTeteLID = QStringLiteral("#LID");

// The decoder throws on malformed bytes, and that exception is the answer. Plain ASCII passes, so
// a code-page file without accents counts as UTF-8.
bool EstUtf8Valide(QByteArrayView AOctets) {
  try {
    TEncoding::UTF8()->GetString(AOctets);
    return true;
  } catch (const EEncodingError&) {
    return false;
  }
}

}  // namespace

bool TFileDicObj::DicIsPresent() const { return !FilePath.isEmpty() && QFileInfo(FilePath).isFile(); }

void TFileDicObj::LoadDic() {
  QFile fichier(FilePath);
  // A file that exists but cannot be opened is skipped without an error too, and the words already
  // held stay.
  if (FilePath.isEmpty() || !fichier.exists() || !fichier.open(QIODevice::ReadOnly)) return;
  ReadBytes(fichier.readAll());
}

void TFileDicObj::ReadBytes(const QByteArray& AOctets) {
  TEncoding* encodage = nullptr;
  const int bom = DetecterEncodage(AOctets, encodage, nullptr);
  const QByteArrayView corps = QByteArrayView(AOctets).sliced(bom);
  QString texte;
  if (bom > 0) {
    switch (encodage->GetGenre()) {
      case TEncoding::Genre::Utf16LE: FEncodage = TypeEncodageFichier::Utf16LEBom; break;
      case TEncoding::Genre::Utf16BE: FEncodage = TypeEncodageFichier::Utf16BEBom; break;
      default: FEncodage = TypeEncodageFichier::Utf8Bom; break;
    }
    // A marked UTF-8 file with stray bytes is still read, the bytes replaced.
    texte = FEncodage == TypeEncodageFichier::Utf8Bom ? QString::fromUtf8(corps) : encodage->GetString(corps);
  } else if (EstUtf8Valide(corps)) {
    // Unmarked text is UTF-8 on this system; only a file that is not valid UTF-8 is read in the code page.
    FEncodage = TypeEncodageFichier::Utf8;
    texte = TEncoding::UTF8()->GetString(corps);
  } else {
    FEncodage = TypeEncodageFichier::Ansi;
    texte = TEncoding::ANSI()->GetString(corps);
  }
  // The first line break decides for the whole file. A later break of the other kind leaves its
  // extra or lone character inside an entry, so joining restores it.
  const qsizetype premierSaut = texte.indexOf(u'\n');
  FCRLF = premierSaut > 0 && texte.at(premierSaut - 1) == u'\r';
  const QString saut = FCRLF ? QStringLiteral("\r\n") : QStringLiteral("\n");
  FileLines.clear();
  DicFileHeaderLangID.clear();
  FSautFinal = texte.endsWith(saut);
  // "a\r\nb\r\n" splits into "a", "b" and ""; the last is dropped and FSautFinal remembers the
  // ending. An empty text is not split, as that would give one empty word.
  if (!texte.isEmpty()) {
    FileLines = texte.split(saut);
    if (FSautFinal) FileLines.removeLast();
  } else {
    FSautFinal = true;
  }
  if (!FileLines.isEmpty() && FileLines.first().contains(EnTeteLID)) DicFileHeaderLangID = FileLines.takeFirst();
}

QByteArray TFileDicObj::WriteBytes() const {
  const QString saut = FCRLF ? QStringLiteral("\r\n") : QStringLiteral("\n");
  QString texte = FileLines.join(saut);
  if (FSautFinal && !FileLines.isEmpty()) texte += saut;
  switch (FEncodage) {
    case TypeEncodageFichier::Utf8: return texte.toUtf8();
    case TypeEncodageFichier::Utf16LEBom:
      return TEncoding::Unicode()->GetPreamble() + TEncoding::Unicode()->GetBytes(texte);
    case TypeEncodageFichier::Utf16BEBom:
      return TEncoding::BigEndianUnicode()->GetPreamble() + TEncoding::BigEndianUnicode()->GetBytes(texte);
    case TypeEncodageFichier::Ansi:
      // A word the code page cannot hold would be lost: the file becomes UTF-8 with its mark.
      if (ConvertirParEncodage(texte, TEncoding::ANSI()) == texte) return TEncoding::ANSI()->GetBytes(texte);
      // FEncodage stays Ansi, so the next save tries the code page again.
      [[fallthrough]];
    case TypeEncodageFichier::Utf8Bom: break;
  }
  return TEncoding::UTF8()->GetPreamble() + texte.toUtf8();
}

void TFileDicObj::SaveDic() {
  // QSaveFile fills a temporary file that replaces the target only at commit; after a failure its
  // destructor discards it.
  QSaveFile fichier(FilePath);
  const QByteArray octets = WriteBytes();
  if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size() || !fichier.commit())
    throw EFCreateError(Format(I_SpellTalmeo_RS_EcritureImpossible_S, {FilePath}));
}

void TFileDicObj::SaveDicAvecEnTete() {
  if (DicFileHeaderLangID.isEmpty()) return SaveDic();
  FileLines.prepend(DicFileHeaderLangID);
  try {
    SaveDic();
  } catch (...) {
    // Left in the list, the header would pass for a word and be written twice by the next save.
    FileLines.removeFirst();
    throw;
  }
  FileLines.removeFirst();
}

namespace {

ITalmeoSpellChecker*& CorrecteurApplication() {
  static ITalmeoSpellChecker* correcteur = nullptr;
  return correcteur;
}

}  // namespace

void TSpellTalmeo::Init(const IPtr<ITalmeoSpellChecker>& AChecker) {
  ITalmeoSpellChecker*& correcteur = CorrecteurApplication();
  ITalmeoSpellChecker* ancien = correcteur;
  correcteur = AChecker.get();
  // Counted before the old one is released, so registering the same checker again cannot destroy
  // it.
  if (correcteur) correcteur->_AddRef();
  if (ancien) {
    ancien->_Release();
  } else if (correcteur) {
    TClasseFinalisable::Enregistrer(Classe(), cfFinalisationPrecoce);
  }
}

void TSpellTalmeo::SetNil() { Finaliser(); }

void TSpellTalmeo::Finaliser() {
  ITalmeoSpellChecker*& correcteur = CorrecteurApplication();
  // The pointer is cleared before the release, so a TryGet made during it finds no checker, and a
  // second call does nothing.
  if (ITalmeoSpellChecker* ancien = std::exchange(correcteur, nullptr)) ancien->_Release();
}

bool TSpellTalmeo::TryGet(IPtr<ITalmeoSpellChecker>& AChecker) {
  AChecker = IPtr<ITalmeoSpellChecker>(CorrecteurApplication());
  return AChecker != nullptr;
}

QString TGenHTML::SpellCheckerNotSupported(const QString& ALangue, const QString& AParametreWnd) {
  Q_UNUSED(AParametreWnd);
  return Format(I_SpellTalmeo_RS_SpellCheckerNotSupported_l1, {ALangue.toHtmlEscaped()}) + QStringLiteral("<br />") +
         I_SpellTalmeo_RS_SpellCheckerNotSupported_l2.Texte() + QStringLiteral("<br />") +
         I_SpellTalmeo_RS_SpellCheckerNotSupported_l3.Texte();
}
