#pragma once
// TQzZipper: writes zip archives through TQzZipFile. An archive started on a device is built in a temporary file
// and copied into the device when it is closed, so the device receives one complete archive or nothing.

#include "Application/Fichiers/QzZipFile.h"
#include "Assistance/I_Zipper.h"
#include "Objets/ObjetInterfacable.h"

#include <QPointer>
#include <memory>

class QTemporaryFile;

class TQzZipper : public TObjetInterfacable, public IZipper {
  ORQ_INTERFACES(TQzZipper, TObjetInterfacable, IZipper)

 public:
  TQzZipper();
  ~TQzZipper() override;

  void Ouvrir(const QString& ANomFichierZip) override;
  void OuvrirFlux(QIODevice* AFlux) override;
  void OuvrirFluxNouveau(QIODevice* AFlux) override { OuvrirFlux(AFlux); }
  void Fermer() override;
  void AjouterOctets(const QString& ANom, const QByteArray& AOctets) override;
  void AjouterFlux(const QString& ANom, QIODevice* AFlux) override;
  void AjouterFichier(const QString& ANomFichier, const QString& ANomDansArchive) override;
  void GererPreAllocation(int64_t ATailleMajoreeProchainementAjoutee) override;
  void AjouterFluxCompresse(const QString& ANomFichier, const QByteArray& AFlux) override;
  void ReserveA() override {}
  QByteArray RecupererFluxCompresse(int32_t AIndex) override;
  int64_t Taille() override { return FZip.Size(); }
  int32_t NombreFichiers() override { return FZip.FileCount(); }
  int32_t IndexDe(const QString& ANom) override { return FZip.IndexOf(ANom); }
  uint32_t GetCRC32(int32_t AIndex) override { return FZip.FileInfo(AIndex).CRC32; }
  uint32_t GetPositionEnTeteLocal(int32_t AIndex) override { return FZip.FileInfo(AIndex).LocalHeaderOffset; }
  bool EstOperationnel() override { return true; }
  bool EstOuvert() override { return FZip.Mode() != TZipMode::zmClosed; }
  void ChangerDateDerniereModification(int32_t AIndex, int32_t ADerniereModification) override;
  void ChangerExternalAttributes(int32_t AIndex, int32_t AValeur) override;
  void ReserveB() override {}

 private:
  TQzZipFile FZip;
  // The device of an archive started on one, and the file that holds it until then.
  QPointer<QIODevice> FFlux;
  std::unique_ptr<QTemporaryFile> FFichierTemporaire;
};
