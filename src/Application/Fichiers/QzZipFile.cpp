/*
 * Reads, extracts and writes zip archives through libzip, and moves entries between archives
 * without recompressing them. Opening an existing archive reads it twice: libzip opens it, and the
 * central directory is parsed here too; both views are paired by entry index, so that compressed
 * bytes can be fetched straight from the device. Names are found through a hash table chained
 * inside the entry table. Additions and changes go to libzip at once but are written by Close, so
 * the bytes, files and one-entry archives they come from must last until then. Close reports a
 * failed write; the destructor gives up pending changes.
 */
#include "Application/Fichiers/QzZipFile.h"

#include "Plateforme/BibliothequeDifferee.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <list>
#include <zip.h>
#include <zlib.h>

namespace {

// The signatures are little-endian values: 0x04034B50 is stored as the bytes 50 4B 03 04, "PK"
// then 3 and 4.
constexpr uint32_t SignatureEnteteLocale = 0x04034B50;
constexpr uint32_t SignatureEnteteCentrale = 0x02014B50;
constexpr uint32_t SignatureFinRepertoire = 0x06054B50;
constexpr uint32_t SignatureLocalisateurZip64 = 0x07064B50;
constexpr uint32_t SignatureFinRepertoireZip64 = 0x06064B50;
constexpr uint16_t EtiquetteZip64 = 0x0001;
// An extra item with this tag carries the entry's name in UTF-8, with a checksum of the header's
// name that TesterExtraFields compares.
constexpr uint16_t EtiquetteCheminUnicode = 0x7075;
constexpr uint16_t EtiquetteCommentaireUnicode = 0x6375;
// Fixed part of the exchange stream's header: the 46 bytes of a central header less the 4 of the
// local header offset, which the stream leaves out.
constexpr int TailleEnteteFlux = 42;
constexpr int TailleEnteteLocale = 30;
constexpr int TailleEnteteCentrale = 46;
// Size of the end record without its comment, so also the smallest size a zip archive can have.
constexpr int TailleFinRepertoire = 22;

// The archive library is opened at the first archive opened or written, not with the program: with the
// compression it needs it was loaded at every start of the console, whose first window opens none. Every call goes
// through Libzip(), which raises the French error of a missing library at that first use.
struct TFonctionsLibzip {
  // True only when every function below was found; Libzip() hands the table out on no other
  // condition.
  bool Chargees = false;
  decltype(&::zip_close) close = nullptr;
  decltype(&::zip_discard) discard = nullptr;
  decltype(&::zip_error_fini) error_fini = nullptr;
  decltype(&::zip_error_init) error_init = nullptr;
  decltype(&::zip_error_init_with_code) error_init_with_code = nullptr;
  decltype(&::zip_error_strerror) error_strerror = nullptr;
  decltype(&::zip_fclose) fclose = nullptr;
  decltype(&::zip_file_add) file_add = nullptr;
  decltype(&::zip_file_extra_field_set) file_extra_field_set = nullptr;
  decltype(&::zip_file_get_external_attributes) file_get_external_attributes = nullptr;
  decltype(&::zip_file_set_comment) file_set_comment = nullptr;
  decltype(&::zip_file_set_dostime) file_set_dostime = nullptr;
  decltype(&::zip_file_set_external_attributes) file_set_external_attributes = nullptr;
  decltype(&::zip_fopen_index) fopen_index = nullptr;
  decltype(&::zip_fread) fread = nullptr;
  decltype(&::zip_get_name) get_name = nullptr;
  decltype(&::zip_get_num_entries) get_num_entries = nullptr;
  decltype(&::zip_open) open = nullptr;
  decltype(&::zip_open_from_source) open_from_source = nullptr;
  decltype(&::zip_set_file_compression) set_file_compression = nullptr;
  decltype(&::zip_source_buffer) source_buffer = nullptr;
  decltype(&::zip_source_buffer_create) source_buffer_create = nullptr;
  decltype(&::zip_source_buffer_fragment_create) source_buffer_fragment_create = nullptr;
  decltype(&::zip_source_file) source_file = nullptr;
  decltype(&::zip_source_free) source_free = nullptr;
  decltype(&::zip_source_zip) source_zip = nullptr;
  decltype(&::zip_stat_index) stat_index = nullptr;
  decltype(&::zip_stat_init) stat_init = nullptr;
};

// Built at the first call and kept, so the loading in Libzip() and the text of its error come from
// the same library object.
const TBibliothequeDifferee& BibliothequeLibzip() {
  static const TBibliothequeDifferee bibliotheque("libzip.so.4");
  return bibliotheque;
}

// Fills the table once for the whole process. The chain of && stops at the first function not
// found, which leaves the following pointers null and Chargees false.
const TFonctionsLibzip& Libzip() {
  static const TFonctionsLibzip fonctions = [] {
    const TBibliothequeDifferee& b = BibliothequeLibzip();
    TFonctionsLibzip f;
    f.Chargees =
        b.Charger("zip_close", f.close) &&
        b.Charger("zip_discard", f.discard) &&
        b.Charger("zip_error_fini", f.error_fini) &&
        b.Charger("zip_error_init", f.error_init) &&
        b.Charger("zip_error_init_with_code", f.error_init_with_code) &&
        b.Charger("zip_error_strerror", f.error_strerror) &&
        b.Charger("zip_fclose", f.fclose) &&
        b.Charger("zip_file_add", f.file_add) &&
        b.Charger("zip_file_extra_field_set", f.file_extra_field_set) &&
        b.Charger("zip_file_get_external_attributes", f.file_get_external_attributes) &&
        b.Charger("zip_file_set_comment", f.file_set_comment) &&
        b.Charger("zip_file_set_dostime", f.file_set_dostime) &&
        b.Charger("zip_file_set_external_attributes", f.file_set_external_attributes) &&
        b.Charger("zip_fopen_index", f.fopen_index) &&
        b.Charger("zip_fread", f.fread) &&
        b.Charger("zip_get_name", f.get_name) &&
        b.Charger("zip_get_num_entries", f.get_num_entries) &&
        b.Charger("zip_open", f.open) &&
        b.Charger("zip_open_from_source", f.open_from_source) &&
        b.Charger("zip_set_file_compression", f.set_file_compression) &&
        b.Charger("zip_source_buffer", f.source_buffer) &&
        b.Charger("zip_source_buffer_create", f.source_buffer_create) &&
        b.Charger("zip_source_buffer_fragment_create", f.source_buffer_fragment_create) &&
        b.Charger("zip_source_file", f.source_file) &&
        b.Charger("zip_source_free", f.source_free) &&
        b.Charger("zip_source_zip", f.source_zip) &&
        b.Charger("zip_stat_index", f.stat_index) &&
        b.Charger("zip_stat_init", f.stat_init);
    return f;
  }();
  // Raised outside the initialiser on purpose: an exception inside it would leave the static
  // unbuilt and the loading would start again at the next call. Here the failed result is kept and
  // each call raises the same error.
  if (!fonctions.Chargees) throw EZipException(BibliothequeLibzip().TexteIndisponible());
  return fonctions;
}

[[noreturn]] void ErreurLecture() { throw EZipException(QzZipFile_RS_ErreurLecture); }
[[noreturn]] void ErreurEcriture() { throw EZipException(QzZipFile_RS_ErreurEcriture); }

// Little-endian reads inside a byte array, each checked against its end.
class TLecteurZip {
 public:
  // Keeps a reference, not a copy: the array must outlive the reader. A reader built on the spot,
  // as in TLecteurZip(fin64).Long(), is used up within its expression.
  explicit TLecteurZip(const QByteArray& octets, int64_t position = 0) : FOctets(octets), FPosition(position) {}
  int64_t Position() const { return FPosition; }
  int64_t Reste() const { return static_cast<int64_t>(FOctets.size()) - FPosition; }
  // Goes from the last byte to the first, since the highest byte is stored last: 50 4B gives 0x4B,
  // then 0x4B50. The position moves only after a successful read.
  uint64_t Lire(int taille) {
    if (FPosition < 0 || Reste() < taille) ErreurLecture();
    uint64_t valeur = 0;
    for (int i = taille - 1; i >= 0; --i)
      valeur = (valeur << 8) | static_cast<uint8_t>(FOctets[static_cast<qsizetype>(FPosition + i)]);
    FPosition += taille;
    return valeur;
  }
  uint16_t Mot() { return static_cast<uint16_t>(Lire(2)); }
  uint32_t Long() { return static_cast<uint32_t>(Lire(4)); }
  uint64_t Quad() { return Lire(8); }
  QByteArray Octets(int64_t taille) {
    // A negative size must be stopped here, because QByteArray::mid takes it as "up to the end".
    if (taille < 0 || FPosition < 0 || Reste() < taille) ErreurLecture();
    QByteArray resultat = FOctets.mid(static_cast<qsizetype>(FPosition), static_cast<qsizetype>(taille));
    FPosition += taille;
    return resultat;
  }

 private:
  const QByteArray& FOctets;
  int64_t FPosition;
};

// Counterpart of TLecteurZip::Lire: lowest byte first, bits above the given size dropped.
// Ecrire(cible, 0x0001, 2) appends 01 00.
void Ecrire(QByteArray& cible, uint64_t valeur, int taille) {
  for (int i = 0; i < taille; ++i) cible.append(static_cast<char>((valeur >> (8 * i)) & 0xFF));
}

// Reads exactly the bytes asked for at a position of the device.
QByteArray LireA(QIODevice& flux, int64_t position, int64_t taille) {
  // The room left is found by subtraction, after the position was compared with the size: position
  // + taille could overflow with values taken from a damaged archive.
  if (position < 0 || taille < 0 || position > flux.size() || flux.size() - position < taille) ErreurLecture();
  if (!flux.seek(position)) ErreurLecture();
  QByteArray octets = flux.read(taille);
  if (octets.size() != taille) ErreurLecture();
  return octets;
}

// The real sizes and offset of a header whose 32-bit fields hold 0xFFFFFFFF, from its zip64 item.
void AppliquerZip64(TZipHeader& entete, bool avecPosition) {
  // A 32-bit field at its maximum means that the real value is in the zip64 item. The three
  // answers are kept because they also tell which values that item holds.
  const bool decompressee = entete.UncompressedSize == 0xFFFFFFFFu;
  const bool compressee = entete.CompressedSize == 0xFFFFFFFFu;
  const bool position = avecPosition && entete.LocalHeaderOffset == 0xFFFFFFFFu;
  // The 32-bit values stand as they are unless replaced below, so callers can use the 64-bit
  // fields in both cases.
  entete.TailleDecompressee = entete.UncompressedSize;
  entete.TailleCompressee = entete.CompressedSize;
  entete.PositionEnteteLocale = entete.LocalHeaderOffset;
  if (!decompressee && !compressee && !position) return;
  TLecteurZip lecteur(entete.ExtraField);
  // An extra item is a tag of 2 bytes, a size of 2 bytes, then its data; fewer than 4 bytes left
  // cannot start one.
  while (lecteur.Reste() >= 4) {
    const uint16_t etiquette = lecteur.Mot();
    const uint16_t taille = lecteur.Mot();
    if (lecteur.Reste() < taille) break;
    if (etiquette != EtiquetteZip64) {
      lecteur.Octets(taille);
      continue;
    }
    const QByteArray donnees = lecteur.Octets(taille);
    TLecteurZip zip64(donnees);
    // The item holds only the values whose 32-bit field is full, in this fixed order. With a full
    // UncompressedSize and a CompressedSize of 1000, its first 8 bytes are the real uncompressed
    // size and no compressed size follows. Reading in another order would swap the values.
    if (decompressee) entete.TailleDecompressee = zip64.Quad();
    if (compressee) entete.TailleCompressee = zip64.Quad();
    if (position) entete.PositionEnteteLocale = zip64.Quad();
    return;
  }
  // Reached when a field is full but no complete zip64 item was found: the real size or offset is
  // unknown, so the header is refused.
  ErreurLecture();
}

// The fields of a central directory header after its signature (the exchange stream has no local header
// offset), the name, extra field and comment, and the real sizes.
TZipHeader LireChampsEntete(TLecteurZip& l, bool central) {
  TZipHeader e;
  e.MadeByVersion = l.Mot();
  e.RequiredVersion = l.Mot();
  e.Flag = l.Mot();
  e.CompressionMethod = l.Mot();
  e.ModifiedDateTime = l.Long();
  e.CRC32 = l.Long();
  e.CompressedSize = l.Long();
  e.UncompressedSize = l.Long();
  // The three lengths come before the remaining fixed fields, and the texts they measure come
  // after them in the same order: name, extra field, comment.
  const uint16_t longueurNom = l.Mot();
  const uint16_t longueurExtra = l.Mot();
  const uint16_t longueurCommentaire = l.Mot();
  e.DiskNumberStart = l.Mot();
  e.InternalAttributes = l.Mot();
  e.ExternalAttributes = l.Long();
  // Skipping this field is the one difference between the two layouts; reading it from an exchange
  // stream would take the first 4 bytes of the name.
  if (central) e.LocalHeaderOffset = l.Long();
  e.FileName = l.Octets(longueurNom);
  e.ExtraField = l.Octets(longueurExtra);
  e.FileComment = l.Octets(longueurCommentaire);
  // Must follow the reading of ExtraField, where the zip64 item is looked for. The reader is left
  // just after the comment, which LireEnteteFluxCompresse takes as the start of the data.
  AppliquerZip64(e, central);
  return e;
}

// The central directory of an archive, read on its own, each length checked against what the device holds.
struct TRepertoireCentral {
  int64_t DebutDonnees = 0;  // where offset 0 of the archive's data lies in the device
  int64_t FinDonnees = 0;    // where the central directory starts, in the device
  // In the order of the directory, which ChargerEntrees matches with libzip's indexes.
  std::vector<TZipHeader> Entetes;
};

// Works backwards from the end of the device: the end record, then the zip64 record if the first
// one has full fields, then the directory that ends where the record begins. Any inconsistency
// raises a reading error.
TRepertoireCentral LireRepertoireCentral(QIODevice& flux) {
  const int64_t taille = flux.size();
  if (taille < TailleFinRepertoire) ErreurLecture();
  // The end record can be followed by a comment of up to 65535 bytes, so it starts somewhere in
  // the last 22 + 65535 bytes, or in the whole device when that is shorter.
  const int64_t debutFin = std::max<int64_t>(0, taille - TailleFinRepertoire - 0xFFFF);
  const QByteArray fin = LireA(flux, debutFin, taille - debutFin);
  int64_t positionFin = -1;
  // Searches from the last place where 22 bytes still fit, so the signature nearest the end wins.
  // In an archive of 100 bytes the search starts at 78.
  for (int64_t i = fin.size() - TailleFinRepertoire; i >= 0; --i) {
    TLecteurZip l(fin, i);
    if (l.Long() == SignatureFinRepertoire) {
      positionFin = i;
      break;
    }
  }
  if (positionFin < 0) ErreurLecture();
  TLecteurZip l(fin, positionFin + 4);
  l.Mot();  // disk
  l.Mot();  // disk of the central directory
  l.Mot();  // entries on this disk
  uint64_t nombre = l.Mot();
  uint64_t tailleRepertoire = l.Long();
  uint64_t positionRepertoire = l.Long();
  int64_t finRepertoire = debutFin + positionFin;  // where the central directory must end
  // One full field is enough to look for the zip64 record. Without a locator the values above are
  // kept and face the same checks below.
  if (nombre == 0xFFFF || tailleRepertoire == 0xFFFFFFFFu || positionRepertoire == 0xFFFFFFFFu) {
    // The zip64 locator is 20 bytes long and sits right before the end record.
    const int64_t positionLocalisateur = finRepertoire - 20;
    const QByteArray localisateur = LireA(flux, positionLocalisateur, 20);
    TLecteurZip ll(localisateur);
    if (ll.Long() == SignatureLocalisateurZip64) {
      ll.Long();
      const uint64_t positionFin64 = ll.Quad();
      // Compared as unsigned before the conversion below, which could turn a huge offset into a
      // negative one.
      if (positionFin64 > static_cast<uint64_t>(positionLocalisateur)) ErreurLecture();
      // The zip64 record is found where the locator says, or just before the locator when data comes first.
      int64_t position64 = static_cast<int64_t>(positionFin64);
      // Stops at the locator at the latest: a position too close to it gives fewer than 56 bytes
      // and leads to the second attempt.
      QByteArray fin64 = LireA(flux, position64, std::min<int64_t>(56, positionLocalisateur - position64));
      if (fin64.size() < 56 || TLecteurZip(fin64).Long() != SignatureFinRepertoireZip64) {
        position64 = positionLocalisateur - 56;
        fin64 = LireA(flux, position64, 56);
        if (TLecteurZip(fin64).Long() != SignatureFinRepertoireZip64) ErreurLecture();
      }
      // Skips the first 24 bytes: signature (4), record size (8), two versions (2 + 2) and two
      // disk numbers (4 + 4). The four 8-byte values after them complete the 56 bytes.
      TLecteurZip l64(fin64, 24);
      l64.Quad();  // entries on this disk
      nombre = l64.Quad();
      tailleRepertoire = l64.Quad();
      positionRepertoire = l64.Quad();
      // With a zip64 record the directory ends before that record, no longer before the ordinary
      // end record.
      finRepertoire = position64;
    }
  }
  // Keeps the subtraction below from going negative, and makes the conversion of the size to a
  // signed value exact.
  if (tailleRepertoire > static_cast<uint64_t>(finRepertoire)) ErreurLecture();
  // The start comes from the end and the size, not from the stored offset, which is wrong by the
  // length of whatever precedes the archive. With an end at 1500, a size of 200 and a stored
  // offset of 1000, the directory starts at 1300 and DebutDonnees is 300.
  const int64_t debutRepertoire = finRepertoire - static_cast<int64_t>(tailleRepertoire);
  if (positionRepertoire > static_cast<uint64_t>(debutRepertoire)) ErreurLecture();
  // Each entry takes at least 46 bytes: a count beyond what the directory can hold is a lie.
  if (nombre > tailleRepertoire / TailleEnteteCentrale) ErreurLecture();

  TRepertoireCentral repertoire;
  repertoire.DebutDonnees = debutRepertoire - static_cast<int64_t>(positionRepertoire);
  repertoire.FinDonnees = debutRepertoire;
  const QByteArray octets = LireA(flux, debutRepertoire, static_cast<int64_t>(tailleRepertoire));
  TLecteurZip lr(octets);
  // The count was bounded by the directory's size just above, so a false one cannot ask for a huge
  // allocation.
  repertoire.Entetes.reserve(static_cast<size_t>(nombre));
  for (uint64_t i = 0; i < nombre; ++i) {
    if (lr.Long() != SignatureEnteteCentrale) ErreurLecture();
    TZipHeader e = LireChampsEntete(lr, true);
    repertoire.Entetes.push_back(std::move(e));
  }
  return repertoire;
}

// Copies the message before error_fini, since the text can belong to the error object that it
// releases.
QString MessageLibzip(int code) {
  zip_error_t erreur;
  Libzip().error_init_with_code(&erreur, code);
  const QString message = QString::fromUtf8(Libzip().error_strerror(&erreur));
  Libzip().error_fini(&erreur);
  return message;
}

// Tags that AjouterFluxCompresse does not copy to the new entry: sizes, name and comment reach
// libzip by other calls, and a copied item could contradict them.
bool EstEtiquetteInterne(uint16_t etiquette) {
  return etiquette == EtiquetteZip64 || etiquette == EtiquetteCheminUnicode ||
         etiquette == EtiquetteCommentaireUnicode;
}

// The relative path under which an entry may be written, or an empty text when its name leaves the folder.
QString CheminSur(const QString& nom, bool avecChemins) {
  // With "a\b.txt" the result is "a/b.txt", or "b.txt" without folders; "../x", "/x" and "C:/x"
  // give an empty text. Backslashes are turned first so that the tests below see a single
  // separator.
  QString chemin = nom;
  chemin.replace(u'\\', u'/');
  if (chemin.startsWith(u'/')) return QString();
  const QStringList parties = chemin.split(u'/', Qt::SkipEmptyParts);
  if (parties.isEmpty()) return QString();
  for (const QString& partie : parties)
    if (partie == u".." || partie.contains(u':')) return QString();
  if (!avecChemins) {
    // A folder entry has no file name left once its path is taken away.
    if (chemin.endsWith(u'/')) return QString();
    return parties.last() == u"." ? QString() : parties.last();
  }
  // The final "/" is put back because Extract recognises a folder entry by it.
  return parties.join(u'/') + (chemin.endsWith(u'/') ? QStringLiteral("/") : QString());
}

// The separator is part of the comparison: "/tmp/ab" starts with "/tmp/a" but is not inside it.
// The root already ends with "/" and must not get a second one.
bool SousDossier(const QString& chemin, const QString& dossier) {
  return chemin == dossier || chemin.startsWith(dossier.endsWith(u'/') ? dossier : dossier + u'/');
}

}  // namespace

// ---- what libzip holds ----

struct TQzZipFile::TPrive {
  // Null when no archive is open; VerifierOuvert tests nothing else.
  zip_t* Zip = nullptr;
  // libzip and the QBuffer in FluxBrut both read this array in place, so it must not change while
  // they are in use.
  QByteArray Memoire;                  // the archive opened from bytes
  std::unique_ptr<QIODevice> FluxBrut;  // the archive's bytes as the file holds them, for the raw reads
  // Entries copied raw are read by libzip at closing, from one-entry archives kept until then.
  struct TSourceBrute {
    // Local header, compressed data, then central header and end record: placed end to end, the
    // three make the one-entry archive. AddDonnees fills Donnees alone and leaves Archive null.
    QByteArray Entete, Donnees, Fin;
    zip_t* Archive = nullptr;
  };
  // A list, so that adding an element does not move those already there, whose bytes and archives
  // libzip still uses.
  std::list<TSourceBrute> SourcesBrutes;

  // To be called once the main archive is closed or discarded, since its entries read from these
  // sources. Each one-entry archive is discarded before the bytes under it are freed.
  void LibererSources() {
    for (TSourceBrute& source : SourcesBrutes)
      if (source.Archive) Libzip().discard(source.Archive);
    SourcesBrutes.clear();
  }
};

TQzZipFile::TQzZipFile() : F(std::make_unique<TPrive>()) { Reinitialiser(); }

// Libzip() cannot raise here: a non-null Zip proves that the library was already loaded.
TQzZipFile::~TQzZipFile() {
  // A destructor never raises: an archive still open is given up without writing.
  if (F->Zip) Libzip().discard(F->Zip);
  F->Zip = nullptr;
  F->LibererSources();
}

// Empties the entry table and the name index, where -1 marks an empty bucket. Zip, FluxBrut,
// Memoire and FMode are left to the caller.
void TQzZipFile::Reinitialiser() {
  FEntrees.clear();
  FSeaux.assign(NombreSeaux, -1);
  FIsDirty = false;
  FFinDonnees = 0;
}

void TQzZipFile::Open(const QString& AFichier, TZipMode AMode) {
  // Closes any archive already open first, which can write it and raise; the new one is then not
  // opened.
  Close();
  int drapeaux = ZIP_RDONLY;
  // Without ZIP_CREATE the file must already exist. zmWrite creates it, or ignores the contents it
  // had.
  if (AMode == TZipMode::zmReadWrite) drapeaux = 0;
  if (AMode == TZipMode::zmWrite) drapeaux = ZIP_CREATE | ZIP_TRUNCATE;
  // Opening with zmClosed amounts to a plain Close.
  if (AMode == TZipMode::zmClosed) return;
  int code = 0;
  const QByteArray chemin = QFile::encodeName(AFichier);
  zip_t* zip = Libzip().open(chemin.constData(), drapeaux, &code);
  if (!zip)
    throw EZipException(Format(QzZipFile_RS_OuvertureImpossible_SS, {AFichier, MessageLibzip(code)}));
  F->Zip = zip;
  FMode = AMode;
  FFichier = AFichier;
  try {
    // A second handle on the same file, for the directory and the raw reads. In zmWrite the
    // archive starts empty and there is nothing to read.
    if (AMode != TZipMode::zmWrite) {
      auto fichier = std::make_unique<QFile>(AFichier);
      if (!fichier->open(QIODevice::ReadOnly)) ErreurLecture();
      F->FluxBrut = std::move(fichier);
    }
    ChargerEntrees();
  } catch (...) {
    // Back to the closed state before the error goes on, so that the object can be used for
    // another Open.
    Libzip().discard(F->Zip);
    F->Zip = nullptr;
    F->FluxBrut.reset();
    FMode = TZipMode::zmClosed;
    Reinitialiser();
    throw;
  }
  // A new archive is written at closing even when it stays empty.
  FIsDirty = AMode == TZipMode::zmWrite;
}

void TQzZipFile::OpenDepuisOctets(const QByteArray& AContenu) {
  Close();
  // The bytes are held by the object because libzip gets their address without taking ownership
  // (the 0 below).
  F->Memoire = AContenu;
  zip_error_t erreur;
  Libzip().error_init(&erreur);
  zip_source_t* source = Libzip().source_buffer_create(
      F->Memoire.constData(), static_cast<zip_uint64_t>(F->Memoire.size()), 0, &erreur);
  zip_t* zip = source ? Libzip().open_from_source(source, ZIP_RDONLY, &erreur) : nullptr;
  if (!zip) {
    // open_from_source takes the source over only when it succeeds; after a failure it still
    // belongs to the caller.
    if (source) Libzip().source_free(source);
    Libzip().error_fini(&erreur);
    F->Memoire.clear();
    ErreurLecture();
  }
  Libzip().error_fini(&erreur);
  F->Zip = zip;
  FMode = TZipMode::zmRead;
  // No file stands behind this archive. Its mode is zmRead, so Close never gets as far as writing.
  FFichier.clear();
  try {
    auto tampon = std::make_unique<QBuffer>(&F->Memoire);
    tampon->open(QIODevice::ReadOnly);
    F->FluxBrut = std::move(tampon);
    ChargerEntrees();
  } catch (...) {
    Libzip().discard(F->Zip);
    F->Zip = nullptr;
    F->FluxBrut.reset();
    F->Memoire.clear();
    FMode = TZipMode::zmClosed;
    Reinitialiser();
    throw;
  }
}

// Pairs entry i of libzip with header i of the directory parsed here. Names come from libzip,
// which converts them to UTF-8; sizes, offsets and raw fields come from the parsed header.
void TQzZipFile::ChargerEntrees() {
  Reinitialiser();
  const zip_int64_t nombre = Libzip().get_num_entries(F->Zip, 0);
  if (nombre < 0) ErreurLecture();
  TRepertoireCentral repertoire;
  if (F->FluxBrut) {
    repertoire = LireRepertoireCentral(*F->FluxBrut);
    // Different counts would pair names with the wrong headers, so the archive is refused.
    if (static_cast<zip_int64_t>(repertoire.Entetes.size()) != nombre) ErreurLecture();
    FFinDonnees = repertoire.FinDonnees;
  }
  FEntrees.reserve(static_cast<size_t>(nombre));
  for (zip_int64_t i = 0; i < nombre; ++i) {
    const char* nom = Libzip().get_name(F->Zip, static_cast<zip_uint64_t>(i), 0);
    if (!nom) ErreurLecture();
    TEntree entree;
    if (F->FluxBrut) {
      entree.Entete = std::move(repertoire.Entetes[static_cast<size_t>(i)]);
      // Stored offsets count from the start of the archive; from here on they count from the start
      // of the device, as RecupererFluxCompresse needs.
      entree.Entete.PositionEnteteLocale += static_cast<uint64_t>(repertoire.DebutDonnees);
      entree.SurDisque = true;
    }
    FEntrees.push_back(std::move(entree));
    // Must come after push_back, since Enregistrer writes into the entry at that index.
    Enregistrer(static_cast<int>(i), QString::fromUtf8(nom));
  }
}

// Writes pending changes or drops the archive. The object is put in its closed state before
// anything can fail, so after an error it is closed too and a second call does nothing.
void TQzZipFile::Close() {
  if (!F->Zip) return;
  zip_t* zip = std::exchange(F->Zip, nullptr);
  // The second handle is released before libzip replaces the file.
  F->FluxBrut.reset();
  // These three values are taken now because Reinitialiser and the change of FMode erase what they
  // are drawn from.
  const bool ecrire = FIsDirty && FMode != TZipMode::zmRead;
  const bool vide = FEntrees.empty();
  const TZipMode mode = FMode;
  FMode = TZipMode::zmClosed;
  Reinitialiser();
  F->Memoire.clear();
  if (!ecrire) {
    Libzip().discard(zip);
    F->LibererSources();
    return;
  }
  const bool ecrit = Libzip().close(zip) == 0;
  // After a failed close libzip still holds the archive, which has to be discarded to be freed.
  if (!ecrit) Libzip().discard(zip);
  // Only now: libzip has just read the added bytes and the one-entry archives while closing.
  F->LibererSources();
  if (!ecrit) ErreurEcriture();
  if (vide && (mode == TZipMode::zmWrite || QFileInfo::exists(FFichier) == false)) {
    // libzip writes no file for an archive without entries: the empty archive is its end record alone.
    QSaveFile fichier(FFichier);
    QByteArray fin;
    // Gives 22 bytes, the signature and 18 zeros: no entry, a directory of size 0 at offset 0, no
    // comment.
    Ecrire(fin, SignatureFinRepertoire, 4);
    fin.append(TailleFinRepertoire - 4, '\0');
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(fin) != fin.size() || !fichier.commit())
      ErreurEcriture();
  }
}

void TQzZipFile::VerifierOuvert() const {
  if (!F->Zip) throw EZipException(QzZipFile_RS_ArchiveFermee);
}

// Tests the opening first, so a closed archive gives its own error rather than the one about the
// mode.
void TQzZipFile::VerifierEcriture() const {
  VerifierOuvert();
  if (FMode != TZipMode::zmReadWrite && FMode != TZipMode::zmWrite)
    throw EZipException(QzZipFile_RS_OuvertEnEcriture);
}

void TQzZipFile::VerifierIndex(int AIndex) const {
  VerifierOuvert();
  if (AIndex < 0 || AIndex >= FileCount())
    throw EZipException(Format(QStringView(RtlTextes::IndexHorsLimites), {AIndex}));
}

QString TQzZipFile::FileName(int AIndex) const {
  VerifierIndex(AIndex);
  return FEntrees[static_cast<size_t>(AIndex)].Nom;
}

// Does not require an open archive: a closed one has an empty table and gives an empty list.
QStringList TQzZipFile::FileNames() const {
  QStringList noms;
  for (const TEntree& entree : FEntrees) noms.append(entree.Nom);
  return noms;
}

// Raises for an entry added or replaced since the opening, whose header is not known yet. The
// reference points into the entry table and must not be kept across an addition or Close.
const TZipHeader& TQzZipFile::FileInfo(int AIndex) const {
  VerifierIndex(AIndex);
  const TEntree& entree = FEntrees[static_cast<size_t>(AIndex)];
  if (!entree.SurDisque) ErreurLecture();
  return entree.Entete;
}

// ---- name index ----

namespace {

// Makes "a\b.txt" and "a/b.txt" the same name for both the hash and the comparison.
QString CleNom(const QString& nom) {
  QString cle = nom;
  cle.replace(u'\\', u'/');
  return cle;
}

// Shifts by 4 bits per character and folds what passes 28 bits back into the low ones: "AB" gives
// 65, then 65 * 16 + 66 = 1106. The 28-bit limit also keeps the conversion to int positive.
int SeauDe(const QString& cle) {
  uint32_t h = 0;
  const QString majuscules = cle.toUpper();
  for (QChar c : majuscules) {
    h = h * 16 + c.unicode();
    if (h > 0x0FFFFFFFu) h = (h >> 28) ^ h;
    h &= 0x0FFFFFFFu;
  }
  return static_cast<int>(h % TQzZipFile::NombreSeaux);
}

// Folds only a to z, where the hash uses full upper case. Names equal here therefore share a
// bucket, as the search needs, while "é" and "É" share one and remain different names.
bool MemeNomAscii(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    char16_t x = a[i].unicode(), y = b[i].unicode();
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - 32);
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// Puts the entry at the head of its bucket's chain, so IndexOf finds the latest of several equal
// names. To be called once per entry: a second call could chain it to itself and make the search
// endless.
void TQzZipFile::Enregistrer(int AIndex, const QString& ANom) {
  TEntree& entree = FEntrees[static_cast<size_t>(AIndex)];
  entree.Nom = ANom;
  const int seau = SeauDe(CleNom(ANom));
  entree.Suivant = FSeaux[static_cast<size_t>(seau)];
  FSeaux[static_cast<size_t>(seau)] = AIndex;
}

// Brings the entry table in line with the index libzip returned. An index below the count is a
// replacement; it loses SurDisque, since its header and raw bytes on the device are no longer
// those of the entry.
void TQzZipFile::EnregistrerAjout(int64_t AIndex, const QString& ANom) {
  if (AIndex < 0) ErreurEcriture();
  if (AIndex < FileCount()) {
    // libzip replaced the entry of exactly that name: the index and its chain stay as they are.
    FEntrees[static_cast<size_t>(AIndex)].SurDisque = false;
  } else {
    // A new entry must take the very next index, otherwise the table and libzip would number
    // entries differently.
    if (AIndex != FileCount()) ErreurEcriture();
    FEntrees.push_back(TEntree());
    Enregistrer(static_cast<int>(AIndex), ANom);
  }
  FIsDirty = true;
}

// Ignores the case of ASCII letters and the direction of slashes, and returns -1 when nothing
// matches. libzip replaces on the exact name only, so "a.txt" and "A.TXT" can both be in the
// archive; the one added last is then found.
int TQzZipFile::IndexOf(const QString& AFileName) const {
  if (FSeaux.empty()) return -1;
  const QString cle = CleNom(AFileName);
  for (int i = FSeaux[static_cast<size_t>(SeauDe(cle))]; i >= 0; i = FEntrees[static_cast<size_t>(i)].Suivant)
    if (MemeNomAscii(CleNom(FEntrees[static_cast<size_t>(i)].Nom), cle)) return i;
  return -1;
}

// ---- adding ----

void TQzZipFile::Add(const QString& AFichier, const QString& ANomArchive, TZipCompression ACompression) {
  VerifierEcriture();
  QFile fichier(AFichier);
  // Opened only to report an unreadable file now, with its reason, rather than as a general write
  // error at closing. The file must still be there when Close runs.
  if (!fichier.open(QIODevice::ReadOnly))
    throw EZipException(Format(QStringView(RtlTextes::OuvertureFichierImpossible), {AFichier, fichier.errorString()}));
  fichier.close();
  // libzip reads the file at closing, by blocks: a big file is never held in memory.
  const QByteArray chemin = QFile::encodeName(AFichier);
  zip_source_t* source = Libzip().source_file(F->Zip, chemin.constData(), 0, 0);
  if (!source) ErreurLecture();
  AjouterSource(source, ANomArchive.isEmpty() ? QFileInfo(AFichier).fileName() : ANomArchive, ACompression);
}

void TQzZipFile::AddDonnees(const QByteArray& ADonnees, const QString& ANomArchive, TZipCompression ACompression) {
  VerifierEcriture();
  // libzip reads the data at closing: the bytes are kept until then.
  F->SourcesBrutes.push_back({QByteArray(), ADonnees, QByteArray(), nullptr});
  // The address given to libzip must be that of the stored copy, which lives until LibererSources.
  const QByteArray& donnees = F->SourcesBrutes.back().Donnees;
  zip_source_t* source =
      Libzip().source_buffer(F->Zip, donnees.constData(), static_cast<zip_uint64_t>(donnees.size()), 0);
  if (!source) ErreurEcriture();
  AjouterSource(source, ANomArchive, ACompression);
}

// Common end of Add and AddDonnees. The source belongs to libzip once file_add succeeds; before
// that, a failure has to free it here.
void TQzZipFile::AjouterSource(void* ASource, const QString& ANomArchive, TZipCompression ACompression) {
  auto* source = static_cast<zip_source_t*>(ASource);
  const QByteArray nom = ANomArchive.toUtf8();
  const zip_flags_t encodage = FUTF8Support ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_GUESS;
  // With ZIP_FL_OVERWRITE an entry of the same name is replaced and keeps its index, the case
  // EnregistrerAjout tells apart; without it libzip would refuse the name.
  const zip_int64_t index = Libzip().file_add(F->Zip, nom.constData(), source, encodage | ZIP_FL_OVERWRITE);
  if (index < 0) {
    Libzip().source_free(source);
    ErreurEcriture();
  }
  const zip_int32_t methode = ACompression == TZipCompression::zcStored ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
  if (Libzip().set_file_compression(F->Zip, static_cast<zip_uint64_t>(index), methode, 0) != 0) ErreurEcriture();
  EnregistrerAjout(index, ANomArchive);
}

// ---- reading ----

QByteArray TQzZipFile::Read(int AIndex) const {
  // Decompresses the whole entry into memory, in blocks of at most 64 KB; ExtractVersFichier suits
  // big entries better.
  VerifierIndex(AIndex);
  zip_file_t* fichier = Libzip().fopen_index(F->Zip, static_cast<zip_uint64_t>(AIndex), 0);
  if (!fichier) ErreurLecture();
  QByteArray resultat;
  QByteArray bloc(static_cast<qsizetype>(std::min<int64_t>(TailleBloc, 64 * 1024)), Qt::Uninitialized);
  for (;;) {
    const zip_int64_t lus = Libzip().fread(fichier, bloc.data(), static_cast<zip_uint64_t>(bloc.size()));
    if (lus < 0) {
      Libzip().fclose(fichier);
      ErreurLecture();
    }
    if (lus == 0) break;
    resultat.append(bloc.constData(), static_cast<qsizetype>(lus));
  }
  // Closing can report an error too, so the data is returned only after it succeeded.
  if (Libzip().fclose(fichier) != 0) ErreurLecture();
  return resultat;
}

QByteArray TQzZipFile::Read(const QString& AFileName) const {
  VerifierOuvert();
  const int index = IndexOf(AFileName);
  if (index < 0) throw EZipException(Format(QzZipFile_RS_FichierAbsent_S, {AFileName}));
  return Read(index);
}

// Returns the full path written. An entry "a/b/c.txt" extracted to "/tmp/x" checks or creates
// "/tmp/x/a" and "/tmp/x/a/b", then writes "/tmp/x/a/b/c.txt"; without folders it writes
// "/tmp/x/c.txt".
QString TQzZipFile::Extract(int AIndex, const QString& ADossier, bool AAvecChemins) const {
  VerifierIndex(AIndex);
  const QString nom = FEntrees[static_cast<size_t>(AIndex)].Nom;
  const QString relatif = CheminSur(nom, AAvecChemins);
  if (relatif.isEmpty()) throw EZipException(Format(QzZipFile_RS_CheminHorsDossier_S, {nom}));
  const QString dossier = QDir::cleanPath(QDir(ADossier).absolutePath());
  const QString cible = QDir::cleanPath(dossier + u'/' + relatif);
  // Second check, on the cleaned path this time: CheminSur judged the name alone, this one judges
  // where it really ends up.
  if (!SousDossier(cible, dossier)) throw EZipException(Format(QzZipFile_RS_CheminHorsDossier_S, {nom}));
  const bool estDossier = relatif.endsWith(u'/');
  // The sub-folders are made one by one: a link already in the folder must not carry the entry elsewhere.
  if (!QDir().mkpath(dossier)) ErreurEcriture();
  QStringList parties = relatif.split(u'/', Qt::SkipEmptyParts);
  // The last part of a file entry is the file itself, which must not be created as a folder.
  if (!estDossier) parties.removeLast();
  QString courant = dossier;
  for (const QString& partie : parties) {
    courant += u'/' + partie;
    const QFileInfo info(courant);
    // Tested before exists(), which follows links: a link to a target that is gone would otherwise
    // pass for a free name.
    if (info.isSymLink()) throw EZipException(Format(QzZipFile_RS_CheminHorsDossier_S, {nom}));
    if (!info.exists()) {
      if (!QDir().mkdir(courant)) ErreurEcriture();
    } else if (!info.isDir()) {
      ErreurEcriture();
    }
  }
  if (estDossier) return cible;
  // The loop above covered the folders only; a link in the place of the file would send the
  // contents to what it points to.
  if (QFileInfo(cible).isSymLink()) throw EZipException(Format(QzZipFile_RS_CheminHorsDossier_S, {nom}));
  ExtractVersFichier(AIndex, cible);
  return cible;
}

void TQzZipFile::ExtractVersFichier(int AIndex, const QString& ACible) const {
  VerifierIndex(AIndex);
  zip_stat_t etat;
  Libzip().stat_init(&etat);
  if (Libzip().stat_index(F->Zip, static_cast<zip_uint64_t>(AIndex), 0, &etat) != 0) ErreurLecture();
  // Used for the progress alone; 0 when libzip does not know the size. The copy goes on until the
  // end of the data, whatever this value is.
  const int64_t taille = (etat.valid & ZIP_STAT_SIZE) != 0 ? static_cast<int64_t>(etat.size) : 0;
  zip_file_t* entree = Libzip().fopen_index(F->Zip, static_cast<zip_uint64_t>(AIndex), 0);
  if (!entree) ErreurLecture();
  // QSaveFile writes beside the target and replaces it at commit, so a failed extraction leaves
  // the previous file as it was.
  QSaveFile fichier(ACible);
  if (!fichier.open(QIODevice::WriteOnly)) {
    Libzip().fclose(entree);
    ErreurEcriture();
  }
  // A first call at 0 gives the total before any data is read, and is the only one for an empty
  // entry.
  if (FOnProgress) FOnProgress(0, taille);
  QByteArray bloc(static_cast<qsizetype>(TailleBloc), Qt::Uninitialized);
  int64_t position = 0;
  for (;;) {
    const zip_int64_t lus = Libzip().fread(entree, bloc.data(), static_cast<zip_uint64_t>(bloc.size()));
    if (lus < 0) {
      Libzip().fclose(entree);
      fichier.cancelWriting();
      ErreurLecture();
    }
    if (lus == 0) break;
    if (fichier.write(bloc.constData(), lus) != lus) {
      Libzip().fclose(entree);
      fichier.cancelWriting();
      ErreurEcriture();
    }
    position += lus;
    if (FOnProgress) FOnProgress(position, taille);
  }
  // Closed before the commit, so that a reading error reported only here still cancels the file.
  if (Libzip().fclose(entree) != 0) {
    fichier.cancelWriting();
    ErreurLecture();
  }
  if (!fichier.commit()) ErreurEcriture();
}

QString TQzZipFile::Extract(const QString& AFileName, const QString& ADossier, bool AAvecChemins) const {
  VerifierOuvert();
  const int index = IndexOf(AFileName);
  if (index < 0) throw EZipException(Format(QzZipFile_RS_FichierAbsent_S, {AFileName}));
  return Extract(index, ADossier, AAvecChemins);
}

// ---- raw exchange ----

QByteArray TQzZipFile::RecupererFluxCompresse(int AIndex) const {
  // Builds the stream that AjouterFluxCompresse reads in another archive: a header with the fields
  // of the central directory, then the compressed bytes untouched. Needs an entry read from the
  // archive at its opening.
  VerifierIndex(AIndex);
  const TEntree& entree = FEntrees[static_cast<size_t>(AIndex)];
  if (!entree.SurDisque || !F->FluxBrut) ErreurLecture();
  const TZipHeader& e = entree.Entete;
  QIODevice& flux = *F->FluxBrut;
  // The local header is read for its own name and extra lengths, which can differ from those of
  // the central directory.
  const QByteArray local = LireA(flux, static_cast<int64_t>(e.PositionEnteteLocale), TailleEnteteLocale);
  TLecteurZip l(local);
  if (l.Long() != SignatureEnteteLocale) ErreurLecture();
  // The two lengths are at offsets 26 and 28, and their sum is the same whichever is read first. A
  // header at 300 with a name of 5 bytes and an extra field of 9 puts the data at 300 + 30 + 5 + 9
  // = 344.
  TLecteurZip longueurs(local, 26);
  const int64_t debut =
      static_cast<int64_t>(e.PositionEnteteLocale) + TailleEnteteLocale + longueurs.Mot() + longueurs.Mot();
  // The size is compared alone first, so that its conversion to a signed value in the second test
  // is exact.
  if (e.TailleCompressee > static_cast<uint64_t>(flux.size()) ||
      debut > flux.size() - static_cast<int64_t>(e.TailleCompressee))
    ErreurLecture();

  QByteArray resultat;
  resultat.reserve(static_cast<qsizetype>(TailleEnteteFlux + e.FileName.size() + e.ExtraField.size() +
                                          e.FileComment.size() + static_cast<int64_t>(e.TailleCompressee)));
  // The signature is that of a local header but the fields after it are those of a central one, so
  // an ordinary zip reader cannot read this stream.
  Ecrire(resultat, SignatureEnteteLocale, 4);
  Ecrire(resultat, e.MadeByVersion, 2);
  Ecrire(resultat, e.RequiredVersion, 2);
  Ecrire(resultat, e.Flag, 2);
  Ecrire(resultat, e.CompressionMethod, 2);
  Ecrire(resultat, e.ModifiedDateTime, 4);
  Ecrire(resultat, e.CRC32, 4);
  // Written as the directory holds them, even when full: the real sizes travel in the zip64 item
  // of ExtraField, where LireChampsEntete finds them again.
  Ecrire(resultat, e.CompressedSize, 4);
  Ecrire(resultat, e.UncompressedSize, 4);
  Ecrire(resultat, static_cast<uint64_t>(e.FileName.size()), 2);
  Ecrire(resultat, static_cast<uint64_t>(e.ExtraField.size()), 2);
  Ecrire(resultat, static_cast<uint64_t>(e.FileComment.size()), 2);
  Ecrire(resultat, e.DiskNumberStart, 2);
  Ecrire(resultat, e.InternalAttributes, 2);
  Ecrire(resultat, e.ExternalAttributes, 4);
  resultat.append(e.FileName).append(e.ExtraField).append(e.FileComment);
  if (!flux.seek(debut)) ErreurLecture();
  // Copies in blocks and stops on an empty read, which would otherwise repeat forever on a file
  // cut short.
  for (int64_t reste = static_cast<int64_t>(e.TailleCompressee); reste > 0;) {
    const QByteArray bloc = flux.read(std::min(reste, TailleBloc));
    if (bloc.isEmpty()) ErreurLecture();
    resultat.append(bloc);
    reste -= bloc.size();
  }
  return resultat;
}

// Reverse of RecupererFluxCompresse for the header: gives its fields and, in AOffsetDonnees, where
// the compressed data starts. The stream must hold at least the announced size; bytes beyond it
// are accepted.
TZipHeader TQzZipFile::LireEnteteFluxCompresse(const QByteArray& AFlux, int64_t& AOffsetDonnees) {
  TLecteurZip l(AFlux);
  if (l.Long() != SignatureEnteteLocale) ErreurLecture();
  TZipHeader e = LireChampsEntete(l, false);
  AOffsetDonnees = l.Position();
  if (e.TailleCompressee > static_cast<uint64_t>(l.Reste())) ErreurLecture();
  return e;
}

void TQzZipFile::AjouterFluxCompresse(const QString& ANomFichier, QIODevice& AFlux) {
  // Starts again from the beginning wherever the device stood, so the device must allow seeking.
  // The whole stream is held in memory.
  if (!AFlux.seek(0)) ErreurLecture();
  AjouterFluxCompresse(ANomFichier, AFlux.readAll());
}

// Wraps the stream in a one-entry archive held in memory and has libzip copy that entry in
// compressed form. Date, attributes, comment and extra items are then set on the new entry, since
// the wrapping leaves the comment and the other extra items out.
void TQzZipFile::AjouterFluxCompresse(const QString& ANomFichier, const QByteArray& AFlux) {
  VerifierEcriture();
  int64_t offsetDonnees = 0;
  TZipHeader e = LireEnteteFluxCompresse(AFlux, offsetDonnees);
  // The flags as read tell how the stored name is encoded, so the wrapping uses these and libzip
  // decodes the name correctly.
  const uint16_t drapeauxLus = e.Flag;
  if (FUTF8Support) e.Flag |= 0x0800;
  // A Unicode name item that does not match the header's name is taken out. The other items are
  // copied whole, their 4 bytes of tag and size included.
  if (!TesterExtraFields(e)) {
    QByteArray extra;
    TLecteurZip l(e.ExtraField);
    while (l.Reste() >= 4) {
      const int64_t debut = l.Position();
      const uint16_t etiquette = l.Mot();
      const uint16_t taille = l.Mot();
      if (l.Reste() < taille) break;
      l.Octets(taille);
      if (etiquette != EtiquetteCheminUnicode) extra.append(e.ExtraField.mid(debut, 4 + taille));
    }
    e.ExtraField = extra;
  }

  // A one-entry archive in memory, whose entry libzip copies as it is stored.
  F->SourcesBrutes.push_back({});
  TPrive::TSourceBrute& brute = F->SourcesBrutes.back();
  // Rebuilt rather than copied, with just the sizes whose 32-bit field is full, in the order
  // AppliquerZip64 expects. With both full the item is 20 bytes: tag, a size of 16, then the two
  // 8-byte values.
  QByteArray zip64;
  if (e.CompressedSize == 0xFFFFFFFFu || e.UncompressedSize == 0xFFFFFFFFu) {
    QByteArray donnees;
    if (e.UncompressedSize == 0xFFFFFFFFu) Ecrire(donnees, e.TailleDecompressee, 8);
    if (e.CompressedSize == 0xFFFFFFFFu) Ecrire(donnees, e.TailleCompressee, 8);
    Ecrire(zip64, EtiquetteZip64, 2);
    Ecrire(zip64, static_cast<uint64_t>(donnees.size()), 2);
    zip64.append(donnees);
  }
  const QByteArray& nomStocke = e.FileName;
  const uint16_t drapeaux = drapeauxLus & ~0x0008;  // the sizes are known: no data descriptor
  // Writes both headers from the same values, so they cannot disagree. The central one adds the
  // version that made the entry and, before the name, the comment length, disk, attributes and
  // offset.
  auto entete = [&](QByteArray& cible, bool central) {
    Ecrire(cible, central ? SignatureEnteteCentrale : SignatureEnteteLocale, 4);
    if (central) Ecrire(cible, e.MadeByVersion, 2);
    Ecrire(cible, e.RequiredVersion, 2);
    Ecrire(cible, drapeaux, 2);
    Ecrire(cible, e.CompressionMethod, 2);
    Ecrire(cible, e.ModifiedDateTime, 4);
    Ecrire(cible, e.CRC32, 4);
    Ecrire(cible, e.CompressedSize, 4);
    Ecrire(cible, e.UncompressedSize, 4);
    Ecrire(cible, static_cast<uint64_t>(nomStocke.size()), 2);
    Ecrire(cible, static_cast<uint64_t>(zip64.size()), 2);
    if (central) {
      // No comment here: it is set on the final entry further down.
      Ecrire(cible, 0, 2);
      Ecrire(cible, 0, 2);
      Ecrire(cible, e.InternalAttributes, 2);
      Ecrire(cible, e.ExternalAttributes, 4);
      // The local header is at the very start of the one-entry archive.
      Ecrire(cible, 0, 4);
    }
    cible.append(nomStocke).append(zip64);
  };
  entete(brute.Entete, false);
  // Takes exactly the announced size, leaving out anything that follows it in the stream.
  brute.Donnees = AFlux.mid(static_cast<qsizetype>(offsetDonnees), static_cast<qsizetype>(e.TailleCompressee));
  QByteArray central;
  entete(central, true);
  brute.Fin = central;
  // End record: disk numbers 0, one entry, size and offset of the directory, no comment. With a
  // header of 40 bytes and 100 bytes of data, the directory is at offset 140.
  Ecrire(brute.Fin, SignatureFinRepertoire, 4);
  Ecrire(brute.Fin, 0, 4);
  Ecrire(brute.Fin, 1, 2);
  Ecrire(brute.Fin, 1, 2);
  Ecrire(brute.Fin, static_cast<uint64_t>(central.size()), 4);
  Ecrire(brute.Fin, static_cast<uint64_t>(brute.Entete.size() + brute.Donnees.size()), 4);
  Ecrire(brute.Fin, 0, 2);

  // libzip reads the three arrays where they are, as one continuous file, so they must stay
  // unchanged until the sources are released.
  zip_buffer_fragment_t fragments[3] = {
      {reinterpret_cast<zip_uint8_t*>(brute.Entete.data()), static_cast<zip_uint64_t>(brute.Entete.size())},
      {reinterpret_cast<zip_uint8_t*>(brute.Donnees.data()), static_cast<zip_uint64_t>(brute.Donnees.size())},
      {reinterpret_cast<zip_uint8_t*>(brute.Fin.data()), static_cast<zip_uint64_t>(brute.Fin.size())}};
  zip_error_t erreur;
  Libzip().error_init(&erreur);
  zip_source_t* memoire = Libzip().source_buffer_fragment_create(fragments, 3, 0, &erreur);
  brute.Archive = memoire ? Libzip().open_from_source(memoire, ZIP_RDONLY, &erreur) : nullptr;
  Libzip().error_fini(&erreur);
  if (!brute.Archive) {
    // A source that did not become an archive still belongs to this method; the list element can
    // go because nothing uses it any more.
    if (memoire) Libzip().source_free(memoire);
    F->SourcesBrutes.pop_back();
    ErreurLecture();
  }

  // Without a new name, the stored one as libzip reads it (code page 437 without the UTF-8 flag).
  QString nom = ANomFichier;
  if (nom.isEmpty()) {
    const char* stocke = Libzip().get_name(brute.Archive, 0, 0);
    if (!stocke) ErreurLecture();
    nom = QString::fromUtf8(stocke);
  }

  // ZIP_FL_COMPRESSED hands over the bytes as stored, without decompressing them. They are read at
  // closing, which is why brute.Archive stays open.
  zip_source_t* source = Libzip().source_zip(F->Zip, brute.Archive, 0, ZIP_FL_COMPRESSED, 0, -1);
  if (!source) ErreurLecture();
  const QByteArray nomUtf8 = nom.toUtf8();
  const zip_int64_t index = Libzip().file_add(F->Zip, nomUtf8.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  if (index < 0) {
    Libzip().source_free(source);
    ErreurEcriture();
  }
  const auto i = static_cast<zip_uint64_t>(index);
  // The low 16 bits are the time and the high 16 the date: 0x58214A00 gives the time 0x4A00 and
  // the date 0x5821. The high byte of MadeByVersion names the system that gives the attributes
  // their meaning: 0x0314 gives 3, Unix.
  bool ok = Libzip().file_set_dostime(F->Zip, i, static_cast<zip_uint16_t>(e.ModifiedDateTime & 0xFFFF),
                                      static_cast<zip_uint16_t>(e.ModifiedDateTime >> 16), 0) == 0 &&
            Libzip().file_set_external_attributes(F->Zip, i, 0, static_cast<zip_uint8_t>(e.MadeByVersion >> 8),
                                                  e.ExternalAttributes) == 0;
  if (ok && !e.FileComment.isEmpty())
    ok = Libzip().file_set_comment(F->Zip, i, e.FileComment.constData(),
                                   static_cast<zip_uint16_t>(e.FileComment.size()), 0) == 0;
  // Gives the remaining extra items to both headers of the new entry. An item cut short ends the
  // loop without an error.
  TLecteurZip l(e.ExtraField);
  while (ok && l.Reste() >= 4) {
    const uint16_t etiquette = l.Mot();
    const uint16_t taille = l.Mot();
    if (l.Reste() < taille) break;
    const QByteArray donnees = l.Octets(taille);
    if (EstEtiquetteInterne(etiquette)) continue;
    ok = Libzip().file_extra_field_set(F->Zip, i, etiquette, ZIP_EXTRA_FIELD_NEW,
                                       reinterpret_cast<const zip_uint8_t*>(donnees.constData()), taille,
                                  ZIP_FL_CENTRAL | ZIP_FL_LOCAL) == 0;
  }
  // Recorded before the error is raised: libzip already has the entry, and the table must go on
  // matching its indexes.
  EnregistrerAjout(index, nom);
  if (!ok) ErreurEcriture();
}

void TQzZipFile::ChangerDateDerniereModification(int AIndex, uint32_t ADerniereModification) {
  VerifierEcriture();
  VerifierIndex(AIndex);
  if (Libzip().file_set_dostime(F->Zip, static_cast<zip_uint64_t>(AIndex),
                                static_cast<zip_uint16_t>(ADerniereModification & 0xFFFF),
                           static_cast<zip_uint16_t>(ADerniereModification >> 16), 0) != 0)
    ErreurEcriture();
  // Copied to the header in memory as well, so that FileInfo and RecupererFluxCompresse give the
  // new date before Close.
  FEntrees[static_cast<size_t>(AIndex)].Entete.ModifiedDateTime = ADerniereModification;
  FIsDirty = true;
}

void TQzZipFile::ChangerExternalAttributes(int AIndex, uint32_t AValeur) {
  VerifierEcriture();
  VerifierIndex(AIndex);
  zip_uint8_t systeme = 0;
  zip_uint32_t ancien = 0;
  // The setter takes the system along with the value, so the current one is read first and given
  // back unchanged.
  if (Libzip().file_get_external_attributes(F->Zip, static_cast<zip_uint64_t>(AIndex), 0, &systeme, &ancien) != 0 ||
      Libzip().file_set_external_attributes(F->Zip, static_cast<zip_uint64_t>(AIndex), 0, systeme, AValeur) != 0)
    ErreurEcriture();
  FEntrees[static_cast<size_t>(AIndex)].Entete.ExternalAttributes = AValeur;
  FIsDirty = true;
}

// The size given is ignored; the call only requires an archive open for writing.
void TQzZipFile::GererPreAllocation(int64_t) { VerifierEcriture(); }

// True when no Unicode name item contradicts the header's name, which includes a header without
// such an item. Stops at the first bad one.
bool TQzZipFile::TesterExtraFields(const TZipHeader& AHeader) {
  const QByteArray& extra = AHeader.ExtraField;
  int64_t position = 0;
  while (extra.size() - position >= 4) {
    TLecteurZip l(extra, position);
    const uint16_t etiquette = l.Mot();
    const uint16_t taille = l.Mot();
    // An incomplete item at the end is not held against the name.
    if (l.Reste() < taille) return true;
    // Set before the tests below, so that "continue" goes on to the next item.
    position = l.Position() + taille;
    if (etiquette != EtiquetteCheminUnicode) continue;
    // The item starts with a version byte, which must be 1, and 4 bytes of checksum; the UTF-8
    // name takes the rest. A name of 6 bytes makes an item of 11.
    if (taille < 5) return false;
    const QByteArray donnees = l.Octets(taille);
    if (static_cast<uint8_t>(donnees[0]) != 1) return false;
    const uint32_t somme = static_cast<uint32_t>(TLecteurZip(donnees, 1).Long());
    const QByteArray texte = donnees.mid(5);
    QStringDecoder decodeur(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString is what runs the decoder; hasError() means nothing before it.
    const QString nom = decodeur(texte);
    if (decodeur.hasError()) return false;
    // The checksum covers the name bytes of the header as stored. A difference shows that the name
    // was changed after the item was written, so the item describes an older name.
    const uint32_t crc = static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(AHeader.FileName.constData()), static_cast<uInt>(AHeader.FileName.size())));
    if (somme != crc) return false;
  }
  return true;
}
