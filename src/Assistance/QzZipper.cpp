/*
 * Adds entries to a zip archive held by FZip, either directly at a named path or, for a device, in
 * a temporary file that Fermer copies across. An opening method comes first, then the additions,
 * which go straight to FZip, and Fermer last. FFichierTemporaire being set is what tells Fermer
 * that there is a copy to make.
 */
#include "Assistance/QzZipper.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

TQzZipper::TQzZipper() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

TQzZipper::~TQzZipper() {
  // A destructor never raises: an archive left open is dropped, not written.
  FFlux.clear();
}

void TQzZipper::Ouvrir(const QString& ANomFichierZip) {
  FZip.Open(ANomFichierZip, QFileInfo::exists(ANomFichierZip) ? TZipMode::zmReadWrite : TZipMode::zmWrite);
}

void TQzZipper::OuvrirFlux(QIODevice* AFlux) {
  FFichierTemporaire = std::make_unique<QTemporaryFile>();
  if (!FFichierTemporaire->open()) throw EZipException(QzZipFile_RS_ErreurEcriture);
  // The file was opened only to be created under a unique name; the QTemporaryFile object still
  // owns it and deletes it when destroyed.
  FFichierTemporaire->close();
  FZip.Open(FFichierTemporaire->fileName(), TZipMode::zmWrite);
  FFlux = AFlux;
}

void TQzZipper::Fermer() {
  FZip.Close();
  if (!FFichierTemporaire) return;
  // Taking the owner out of the member first removes the temporary file on each way out,
  // exceptions included, and keeps a second call from copying again.
  const std::unique_ptr<QTemporaryFile> fichier = std::move(FFichierTemporaire);
  const QPointer<QIODevice> flux = FFlux;
  FFlux.clear();
  // libzip wrote a new file in the temporary one's place: it is read by its name.
  QFile archive(fichier->fileName());
  if (!flux || !archive.open(QIODevice::ReadOnly)) throw EZipException(QzZipFile_RS_ErreurEcriture);
  while (!archive.atEnd()) {
    const QByteArray bloc = archive.read(TQzZipFile::TailleBloc);
    if (bloc.isEmpty() || flux->write(bloc) != bloc.size()) throw EZipException(QzZipFile_RS_ErreurEcriture);
  }
}

void TQzZipper::AjouterOctets(const QString& ANom, const QByteArray& AOctets) { FZip.AddDonnees(AOctets, ANom); }

void TQzZipper::AjouterFlux(const QString& ANom, QIODevice* AFlux) {
  // The whole device is stored whatever its current position; a sequential device cannot rewind
  // and is refused.
  if (!AFlux->seek(0)) throw EZipException(QzZipFile_RS_ErreurLecture);
  FZip.AddDonnees(AFlux->readAll(), ANom);
}

void TQzZipper::AjouterFichier(const QString& ANomFichier, const QString& ANomDansArchive) {
  FZip.Add(ANomFichier, ANomDansArchive);
}

void TQzZipper::GererPreAllocation(int64_t ATailleMajoreeProchainementAjoutee) {
  FZip.GererPreAllocation(ATailleMajoreeProchainementAjoutee);
}

void TQzZipper::AjouterFluxCompresse(const QString& ANomFichier, const QByteArray& AFlux) {
  FZip.AjouterFluxCompresse(ANomFichier, AFlux);
}

QByteArray TQzZipper::RecupererFluxCompresse(int32_t AIndex) { return FZip.RecupererFluxCompresse(AIndex); }

void TQzZipper::ChangerDateDerniereModification(int32_t AIndex, int32_t ADerniereModification) {
  FZip.ChangerDateDerniereModification(AIndex, static_cast<uint32_t>(ADerniereModification));
}

void TQzZipper::ChangerExternalAttributes(int32_t AIndex, int32_t AValeur) {
  FZip.ChangerExternalAttributes(AIndex, static_cast<uint32_t>(AValeur));
}
