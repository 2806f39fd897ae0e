/*
 * Moves whole texts between strings and byte streams. Reading takes the stream from its start,
 * settles the encoding and decodes what follows the mark; writing encodes first, then empties the
 * stream and writes the bytes in one call. The file, memory and resource classes read through the
 * same function. The file class keeps its reading handle between reads and drops it after a
 * committed write.
 */
#include "Texte/FluxTexte.h"

#include "Plateforme/ErreursSysteme.h"

#include <QSaveFile>
#include <cerrno>
#include <limits>

namespace {

[[noreturn]] void LeverErreurLecture() { throw EReadError(QString::fromUtf16(RtlTextes::ErreurLectureFlux)); }
[[noreturn]] void LeverErreurEcriture() { throw EWriteError(QString::fromUtf16(RtlTextes::ErreurEcritureFlux)); }

void Tronquer(QIODevice& flux) {
  if (auto* fichier = qobject_cast<QFileDevice*>(&flux)) {
    if (!fichier->resize(0)) LeverErreurEcriture();
  } else if (auto* tampon = qobject_cast<QBuffer*>(&flux)) {
    // Clearing the array leaves the buffer's position where it was, so the seek below is needed
    // for the next write to start at 0.
    tampon->buffer().clear();
  } else if (!flux.isSequential() && flux.size() > 0) {
    // Other random-access devices have no common way to be shortened, so they are accepted only
    // when already empty.
    LeverErreurEcriture();
  }
  if (!flux.isSequential()) flux.seek(0);
}

}  // namespace

int LireContenuFluxEncodage(QIODevice& flux, QString& texte, TEncoding* parDefaut, TEncoding*& utilise) {
  texte.clear();
  utilise = nullptr;
  if (!flux.isSequential() && !flux.seek(0)) LeverErreurLecture();
  const qint64 taille = flux.isSequential() ? flux.bytesAvailable() : flux.size();
  // Sizes are 32-bit counts: a larger stream is refused rather than read in part.
  if (taille > std::numeric_limits<int32_t>::max()) throw EReadError(Format(FluxTexte_RS_FluxTropVolumineux_D, {taille}));
  if (taille <= 0) return 0;
  const QByteArray octets = flux.read(taille);
  if (octets.size() != taille) LeverErreurLecture();
  // A 10-byte stream with the 3-byte UTF-8 mark gives marque = 3: 7 bytes are decoded, yet the
  // result is 10.
  const int marque = DetecterEncodage(octets, utilise, parDefaut);
  texte = utilise->GetString(QByteArrayView(octets).sliced(marque));
  return static_cast<int>(taille);
}

int LireContenuFlux(QIODevice& flux, QString& texte, TEncoding* parDefaut) {
  TEncoding* utilise = nullptr;
  const int taille = LireContenuFluxEncodage(flux, texte, parDefaut, utilise);
  // The caller is not told which encoding was used, so one that is not its default has to be
  // released here.
  if (utilise != parDefaut) LibererEncodage(utilise);
  return taille;
}

int EcrireContenuFlux(QIODevice& flux, const QString& texte, TEncoding* encodage) {
  // Encoded before the stream is touched, so that a failure here leaves the old content.
  QByteArray octets;
  // An empty text gets no preamble, and the encoding is not consulted for it.
  if (!texte.isEmpty()) octets = encodage->GetPreamble() + encodage->GetBytes(texte);
  if (octets.size() > std::numeric_limits<int32_t>::max()) LeverErreurEcriture();
  Tronquer(flux);
  if (octets.isEmpty()) return 0;
  if (flux.write(octets) != octets.size()) LeverErreurEcriture();
  return static_cast<int>(octets.size());
}

TFichierTexte::TFichierTexte(const QString& nomFichier, TModeFichierTexte mode) : FNomFichier(nomFichier), FMode(mode) {
  if (FMode == TModeFichierTexte::Lecture) OuvrirEnLecture();
}

// Opens on first need: at construction in reading mode, at the first read in creation mode, and
// again after a write has dropped the handle. The field is set only once the open has succeeded,
// so a failed attempt can be repeated.
QFile& TFichierTexte::OuvrirEnLecture() {
  if (!FLecture) {
    auto fichier = std::make_unique<QFile>(FNomFichier);
    errno = 0;
    if (!fichier->open(QIODevice::ReadOnly)) {
      // Copied at once, before building the exception can change errno; it was zeroed above so
      // that an older error is not reported.
      const int code = errno;
      throw EFOpenError(QString::fromUtf16(RtlTextes::OuvertureFichierImpossible), {FNomFichier, TexteErreurSysteme(code)});
    }
    FLecture = std::move(fichier);
  }
  return *FLecture;
}

int TFichierTexte::LireContenu(QString& contenu, TEncoding* parDefaut) {
  return LireContenuFlux(OuvrirEnLecture(), contenu, parDefaut);
}

int TFichierTexte::EcrireContenu(const QString& contenu, TEncoding* encodage) {
  if (FMode != TModeFichierTexte::Creation) LeverErreurEcriture();
  QSaveFile fichier(FNomFichier);
  // In a folder where no temporary file can be made, a writable file is written in place.
  fichier.setDirectWriteFallback(true);
  errno = 0;
  if (!fichier.open(QIODevice::WriteOnly)) {
    const int code = errno;
    throw EFCreateError(QString::fromUtf16(RtlTextes::CreationFichierImpossible), {FNomFichier, TexteErreurSysteme(code)});
  }
  // Until the commit the old file stays as it was; leaving on an exception discards the temporary file.
  const int ecrits = EcrireContenuFlux(fichier, contenu, encodage);
  if (!fichier.commit()) LeverErreurEcriture();
  FLecture.reset();  // the name now designates the new file
  return ecrits;
}

TFluxMemoireTexte::TFluxMemoireTexte() { open(QIODevice::ReadWrite); }

TRessourceTexte::TRessourceTexte(const QString& nom, const QString& type)
    : QFile(QStringLiteral(":/") + type + u'/' + nom) {
  if (!open(QIODevice::ReadOnly)) throw EResNotFound(QString::fromUtf16(RtlTextes::RessourceIntrouvable), {nom});
}
