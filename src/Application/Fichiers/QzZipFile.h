#pragma once
// TQzZipFile: a zip archive (PKWARE APPNOTE) in a file or in memory, read and written through libzip, with what
// the zipper needs on top of it:
// - a case-insensitive name index of 1021 buckets: "\" and "/" are the same, ASCII letters are compared without
//   case (accented letters keep theirs), the newest entry of a name is found first;
// - the raw exchange of an entry between archives (RecupererFluxCompresse, AjouterFluxCompresse): the entry's
//   compressed bytes move as they are stored, never inflated and deflated again, CRC-32 and sizes kept;
// - changing an entry's DOS date-time or external attributes;
// - an archive opened for writing and left unchanged is not written again at closing: it stays byte for byte.
//
// The raw exchange stream, little-endian: the signature 0x04034B50; the entry's central directory header without
// its signature and its local header offset (version made by 2, version needed 2, flags 2, method 2, DOS
// date-time 4 (time in the low word), CRC-32 4, compressed size 4, uncompressed size 4, name length 2, extra
// length 2, comment length 2, disk 2, internal attributes 2, external attributes 4); the name, the extra field,
// the comment; then the compressed data exactly as stored. A size of 0xFFFFFFFF takes its real value from the
// zip64 item (tag 0x0001) of the extra field.
//
// What libzip decides when it writes an entry: the low byte of "version made by", "version needed", and the
// name's encoding (UTF-8 with flag bit 11 for a name that is not plain ASCII). It keeps the zip64, Unicode Path
// (0x7075) and Unicode Comment (0x6375) items to itself and writes none it is given: a copied entry loses its
// Unicode Path item, which its UTF-8 name makes useless. libzip writes the entries at closing, into a temporary
// file renamed over the archive: Size is the end of the entries' data as the file holds it, and pre-allocation
// has nothing to do.
//
// Extraction never writes outside the folder given: an entry whose name is absolute, names a drive, or climbs
// with "..", raises QzZipFile_RS_CheminHorsDossier_S and nothing is written.
//
// Every fault of a stream or of the archive's structure raises EZipException with "Erreur de lecture du fichier
// zip" or "Erreur d'écriture du fichier zip". One thread at a time.

#include "Plateforme/Exceptions.h"
#include "Plateforme/Objet.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;

ORQ_TEXTE(QzZipFile_RS_ErreurLecture, "Erreur de lecture du fichier zip")
ORQ_TEXTE(QzZipFile_RS_ErreurEcriture, "Erreur d'écriture du fichier zip")
ORQ_TEXTE(QzZipFile_RS_OuvertEnEcriture, "Le fichier doit être ouvert en écriture")
ORQ_TEXTE(QzZipFile_RS_OuvertEnLecture, "Le fichier doit être ouvert en lecture")
ORQ_TEXTE(QzZipFile_RS_ArchiveFermee, "L'archive zip n'est pas ouverte")
ORQ_TEXTE(QzZipFile_RS_OuvertureImpossible_SS, "Impossible d'ouvrir l'archive zip « %s » : %s")
ORQ_TEXTE(QzZipFile_RS_FichierAbsent_S, "Le fichier « %s » est absent de l'archive zip")
ORQ_TEXTE(QzZipFile_RS_CheminHorsDossier_S,
          "Le fichier « %s » de l'archive zip ne peut pas être extrait hors de son dossier")

ORQ_EXCEPTION(EZipException, Exception)

enum class TZipMode : uint8_t { zmClosed, zmRead, zmReadWrite, zmWrite };
enum class TZipCompression : uint16_t { zcStored = 0, zcDeflate = 8 };

// An entry's central directory header: the 32-bit fields as stored, and the real sizes and offset.
struct TZipHeader {
  uint16_t MadeByVersion = 0;
  uint16_t RequiredVersion = 0;
  uint16_t Flag = 0;
  uint16_t CompressionMethod = 0;
  uint32_t ModifiedDateTime = 0;
  uint32_t CRC32 = 0;
  uint32_t CompressedSize = 0;
  uint32_t UncompressedSize = 0;
  uint16_t DiskNumberStart = 0;
  uint16_t InternalAttributes = 0;
  uint32_t ExternalAttributes = 0;
  uint32_t LocalHeaderOffset = 0;
  QByteArray FileName;
  QByteArray ExtraField;
  QByteArray FileComment;
  uint64_t TailleCompressee = 0;
  uint64_t TailleDecompressee = 0;
  uint64_t PositionEnteteLocale = 0;
};

class TQzZipFile : public TObject {
  ORQ_CLASSE(TQzZipFile, TObject)

 public:
  static constexpr int NombreSeaux = 1021;
  static constexpr int64_t TailleBloc = 1024 * 1024;

  TQzZipFile();
  ~TQzZipFile() override;
  TQzZipFile(const TQzZipFile&) = delete;
  TQzZipFile& operator=(const TQzZipFile&) = delete;

  // zmRead and zmReadWrite open an existing archive; zmWrite starts a new one in its place.
  void Open(const QString& AFichier, TZipMode AMode);
  // An archive held in memory, for reading.
  void OpenDepuisOctets(const QByteArray& AContenu);
  // Writes the archive when it changed (or when it was opened with zmWrite); closing a closed archive does nothing.
  void Close();

  TZipMode Mode() const { return FMode; }
  // Whether new entries are named in UTF-8 (flag bit 11); true by default.
  bool UTF8Support() const { return FUTF8Support; }
  void SetUTF8Support(bool AValeur) { FUTF8Support = AValeur; }

  int FileCount() const { return static_cast<int>(FEntrees.size()); }
  QString FileName(int AIndex) const;
  QStringList FileNames() const;
  // The header of an entry that the archive's file already holds (not one added since opening).
  const TZipHeader& FileInfo(int AIndex) const;

  int IndexOf(const QString& AFileName) const;

  // Adds a file of the disk (its name in the archive: ANomArchive, or the file's own name) or bytes. An entry of
  // exactly the same name is replaced.
  void Add(const QString& AFichier, const QString& ANomArchive = QString(),
           TZipCompression ACompression = TZipCompression::zcDeflate);
  void AddDonnees(const QByteArray& ADonnees, const QString& ANomArchive,
                  TZipCompression ACompression = TZipCompression::zcDeflate);

  // The uncompressed bytes of an entry (CRC-32 checked).
  QByteArray Read(int AIndex) const;
  QByteArray Read(const QString& AFileName) const;
  // Writes the entry under the folder (with its sub-folders from the name when AAvecChemins, else in the folder
  // itself); a name ending with "/" makes a folder. Answers the path written.
  QString Extract(int AIndex, const QString& ADossier, bool AAvecChemins = true) const;
  QString Extract(const QString& AFileName, const QString& ADossier, bool AAvecChemins = true) const;
  // Writes the entry into that very file; the caller answers for where it lies.
  void ExtractVersFichier(int AIndex, const QString& ACible) const;

  // Told while an extraction writes an entry: once before its first block, then after each block, with the bytes
  // written so far and the entry's uncompressed size. An empty event removes the hook.
  using TEvenementProgression = std::function<void(int64_t APosition, int64_t ATaille)>;
  void SetOnProgress(TEvenementProgression AEvenement) { FOnProgress = std::move(AEvenement); }

  // The entry in the raw exchange format (see above).
  QByteArray RecupererFluxCompresse(int AIndex) const;
  // Appends an entry from a raw exchange stream read from its start; a non-empty ANomFichier renames it.
  void AjouterFluxCompresse(const QString& ANomFichier, const QByteArray& AFlux);
  void AjouterFluxCompresse(const QString& ANomFichier, QIODevice& AFlux);

  void ChangerDateDerniereModification(int AIndex, uint32_t ADerniereModification);
  void ChangerExternalAttributes(int AIndex, uint32_t AValeur);
  // The archive is written in one go at closing: nothing to reserve beforehand.
  void GererPreAllocation(int64_t ATailleMajoreeProchainementAjoutee);
  // Where the entries' data ends in the archive's file (the central directory starts there).
  int64_t Size() const { return FFinDonnees; }

  // False when the extra field holds a Unicode Path item (0x7075) whose version is not 1, whose text is not
  // UTF-8, or whose checksum is not the CRC-32 of the stored name.
  static bool TesterExtraFields(const TZipHeader& AHeader);
  // The raw exchange stream's header (without the data), as AjouterFluxCompresse reads it; raises the read
  // error on a short or inconsistent stream. AOffsetDonnees receives where the data starts.
  static TZipHeader LireEnteteFluxCompresse(const QByteArray& AFlux, int64_t& AOffsetDonnees);

 private:
  struct TEntree {
    QString Nom;
    int Suivant = -1;
    bool SurDisque = false;
    TZipHeader Entete;
  };
  struct TPrive;

  void VerifierOuvert() const;
  void VerifierEcriture() const;
  void VerifierIndex(int AIndex) const;
  void Enregistrer(int AIndex, const QString& ANom);
  void EnregistrerAjout(int64_t AIndex, const QString& ANom);
  // A libzip source (zip_source_t) added under that name; the source is freed on failure.
  void AjouterSource(void* ASource, const QString& ANomArchive, TZipCompression ACompression);
  void ChargerEntrees();
  void Reinitialiser();

  std::unique_ptr<TPrive> F;
  std::vector<TEntree> FEntrees;
  std::vector<int> FSeaux;
  TZipMode FMode = TZipMode::zmClosed;
  QString FFichier;
  int64_t FFinDonnees = 0;
  bool FIsDirty = false;
  bool FUTF8Support = true;
  TEvenementProgression FOnProgress;
};
