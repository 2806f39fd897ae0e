#pragma once
// Zip archives behind interfaces: IZipper writes them (every entry compressed with Deflate), IUnZipper reads and
// extracts them, selects entries by file masks and reports extraction progress. Streams are Qt devices; the raw
// exchange streams of TQzZipFile travel as bytes.

#include "Plateforme/Interface.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class QIODevice;

struct IZipper : IInterface {
  ORQ_INTERFACE(IZipper, IInterface, "{BA95AF3F-7D94-4025-A271-4D36E9081E2E}")
  // An existing file is opened for reading and writing, else created.
  virtual void Ouvrir(const QString& ANomFichierZip) = 0;
  // A new archive written into the device when it is closed.
  virtual void OuvrirFlux(QIODevice* AFlux) = 0;
  virtual void OuvrirFluxNouveau(QIODevice* AFlux) = 0;
  virtual void Fermer() = 0;
  virtual void AjouterOctets(const QString& ANom, const QByteArray& AOctets) = 0;
  // The whole device, from its start.
  virtual void AjouterFlux(const QString& ANom, QIODevice* AFlux) = 0;
  virtual void AjouterFichier(const QString& ANomFichier, const QString& ANomDansArchive) = 0;
  virtual void GererPreAllocation(int64_t ATailleMajoreeProchainementAjoutee) = 0;
  virtual void AjouterFluxCompresse(const QString& ANomFichier, const QByteArray& AFlux) = 0;
  virtual void ReserveA() = 0;
  virtual QByteArray RecupererFluxCompresse(int32_t AIndex) = 0;
  virtual int64_t Taille() = 0;
  virtual int32_t NombreFichiers() = 0;
  virtual int32_t IndexDe(const QString& ANom) = 0;
  virtual uint32_t GetCRC32(int32_t AIndex) = 0;
  virtual uint32_t GetPositionEnTeteLocal(int32_t AIndex) = 0;
  virtual bool EstOperationnel() = 0;
  virtual bool EstOuvert() = 0;
  virtual void ChangerDateDerniereModification(int32_t AIndex, int32_t ADerniereModification) = 0;
  virtual void ChangerExternalAttributes(int32_t AIndex, int32_t AValeur) = 0;
  virtual void ReserveB() = 0;
};

// The sender (the archive) and a percentage.
using TEvenementProgressionZip = std::function<void(void* AEmetteur, int32_t APourcentage)>;

struct IUnZipper : IInterface {
  ORQ_INTERFACE(IUnZipper, IInterface, "{EE55BE8A-5E21-4504-A39C-CDE5B2E7267E}")
  // Option bits.
  static constexpr uint8_t OptionAvecDossiers = 1;  // a mask extraction also takes folder entries
  static constexpr uint8_t OptionAvecChemins = 2;   // entries keep their paths below the destination folder

  virtual void Ouvrir(const QString& ANomFichierZip) = 0;
  // The device's content, read from its start; the archive stays open until the object goes.
  virtual void OuvrirFlux(QIODevice* AFlux) = 0;
  virtual void OuvrirFluxLecture(QIODevice* AFlux) = 0;
  virtual void Fermer() = 0;
  virtual void ExtraireTout() = 0;
  virtual void ExtraireFichiers(const QString& AMasques) = 0;
  virtual void ExtraireFichier(const QString& ANom) = 0;
  virtual void ExtraireIndexAvecDate(int32_t AIndex) = 0;
  // The entry's content written at the device's position.
  virtual void LireVersFlux(const QString& ANom, QIODevice* AFlux) = 0;
  virtual void LireIndexVersFlux(int32_t AIndex, QIODevice* AFlux) = 0;
  virtual void ExtraireIndex(int32_t AIndex, const QString& ANomFichierRelatifImpose) = 0;
  virtual QByteArray RecupererFluxCompresse(int32_t AIndex) = 0;
  // AMasqueUnique: the text is one mask, else a list separated by ";".
  virtual void Selectionner(const QString& AMasques, bool AMasqueUnique) = 0;
  virtual void ViderSelection() = 0;
  virtual int32_t NombreFichiers() = 0;
  virtual int32_t IndexDe(const QString& ANom) = 0;
  // The entry's name with "\" separators.
  virtual QString NomFichier(int32_t AIndex) = 0;
  virtual QString NomFichierWindows(int32_t AIndex) = 0;
  virtual bool EstSelectionne(int32_t AIndex) = 0;
  virtual bool EstOuvert() = 0;
  virtual QList<int32_t> IndexSelectionnes() = 0;
  virtual QString GetRepertoireDestination() = 0;
  virtual void SetRepertoireDestination(const QString& AValeur) = 0;
  virtual void SetOptions(uint8_t AOptions) = 0;
  virtual TEvenementProgressionZip GetOnProgression() = 0;
  // An empty event removes the progress hook.
  virtual void SetOnProgression(const TEvenementProgressionZip& AEvenement) = 0;
  virtual TEvenementProgressionZip GetOnNotification1() = 0;
  virtual void SetOnNotification1(const TEvenementProgressionZip& AEvenement) = 0;
  virtual TEvenementProgressionZip GetOnNotification2() = 0;
  virtual void SetOnNotification2(const TEvenementProgressionZip& AEvenement) = 0;
};
