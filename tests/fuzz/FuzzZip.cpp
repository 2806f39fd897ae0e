// The zip reader and the raw exchange of entries, and the extraction errors that servers send back. The first
// byte chooses: an archive read from memory (every entry read, copied raw and looked up), an exchange stream
// appended to a new archive, or an extraction error read by name from a binary stream. A corrupt input may raise
// the zip error (or the stream's error), never anything else, and never read out of bounds.

#include "Application/Fichiers/ErreursExtractionArchive.h"
#include "Application/Fichiers/QzZipFile.h"
#include "OutilsFuzz.h"

#include <QDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

void LireArchive(const QByteArray& octets) {
  TQzZipFile zip;
  try {
    zip.OpenDepuisOctets(octets);
  } catch (const EZipException&) {
    return;
  }
  for (int i = 0; i < zip.FileCount() && i < 64; ++i) {
    if (zip.IndexOf(zip.FileName(i)) < 0) std::abort();
    try {
      zip.Read(i);
    } catch (const EZipException&) {
    }
    try {
      const QByteArray flux = zip.RecupererFluxCompresse(i);
      int64_t offset = 0;
      const TZipHeader entete = TQzZipFile::LireEnteteFluxCompresse(flux, offset);
      TQzZipFile::TesterExtraFields(entete);
    } catch (const EZipException&) {
    }
  }
}

void AjouterFlux(const QByteArray& octets) {
  static const QString chemin = QDir::temp().filePath(QStringLiteral("fuzz-zip-%1.zip").arg(getpid()));
  TQzZipFile zip;
  zip.Open(chemin, TZipMode::zmWrite);
  try {
    zip.AjouterFluxCompresse(QString(), octets);
  } catch (const EZipException&) {
  }
  // The archive is given up, never written: the destructor discards it.
}

void LireErreur(const QByteArray& octets) {
  QByteArray copie = octets;
  QBuffer tampon(&copie);
  tampon.open(QIODevice::ReadOnly);
  const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  try {
    const IPtr<IResultat> resultat = Supports<IResultat>(formateur->LireInterface(nullptr));
    if (resultat) resultat->GetTexte();
  } catch (const Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  static const bool declare = [] {
    DeclarerPourFuzz();
    DeclarerMetaInfoErreursExtractionArchive();
    return true;
  }();
  (void)declare;
  TEntreeFuzz entree(donnees, taille);
  const uint8_t choix = entree.Octet();
  switch (choix % 3) {
    case 0: LireArchive(entree.Reste()); break;
    case 1: AjouterFlux(entree.Reste()); break;
    default: LireErreur(entree.Reste()); break;
  }
  return 0;
}
