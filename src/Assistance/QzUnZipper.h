#pragma once
// TQzUnZipper: reads and extracts zip archives through TQzZipFile, selects entries by file masks and reports the
// progress of each extraction. Extraction never writes outside the destination folder.
//
// Masks: a list is split at ";" and each piece trimmed; an entry matches the list when it matches one piece, and an
// empty list matches nothing. "/" and "\" are the same, letter case is ignored, a drive or UNC prefix of the mask is
// dropped; a mask with a folder part compares the entry's folder part too. In a pattern "?" is any one character,
// "*" inside the pattern any run of characters, "*" ending the pattern one or more; "*" and "*.*" alone take any
// name, with or without a dot.

#include "Application/Fichiers/QzZipFile.h"
#include "Assistance/I_Zipper.h"
#include "Objets/ObjetInterfacable.h"

#include <vector>

// Whether the name matches the pattern (both already upper-cased, "\" separators).
bool CorrespondMotifZip(QStringView ANom, QStringView AMotif);
// Whether the entry matches one mask / a mask list.
bool CorrespondMasqueZip(const QString& AMasque, const QString& ANomEntree, bool AEstDossier);
bool CorrespondMasquesZip(const QString& AMasques, const QString& ANomEntree, bool AEstDossier);

class TQzUnZipper : public TObjetInterfacable, public IUnZipper {
  ORQ_INTERFACES(TQzUnZipper, TObjetInterfacable, IUnZipper)

 public:
  TQzUnZipper() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  void Ouvrir(const QString& ANomFichierZip) override;
  void OuvrirFlux(QIODevice* AFlux) override;
  void OuvrirFluxLecture(QIODevice* AFlux) override { OuvrirFlux(AFlux); }
  void Fermer() override;
  void ExtraireTout() override;
  void ExtraireFichiers(const QString& AMasques) override;
  void ExtraireFichier(const QString& ANom) override;
  void ExtraireIndexAvecDate(int32_t AIndex) override;
  void LireVersFlux(const QString& ANom, QIODevice* AFlux) override;
  void LireIndexVersFlux(int32_t AIndex, QIODevice* AFlux) override;
  void ExtraireIndex(int32_t AIndex, const QString& ANomFichierRelatifImpose) override;
  QByteArray RecupererFluxCompresse(int32_t AIndex) override { return FZip.RecupererFluxCompresse(AIndex); }
  void Selectionner(const QString& AMasques, bool AMasqueUnique) override;
  void ViderSelection() override { FSelection.clear(); }
  int32_t NombreFichiers() override { return FZip.FileCount(); }
  int32_t IndexDe(const QString& ANom) override { return FZip.IndexOf(ANom); }
  QString NomFichier(int32_t AIndex) override;
  QString NomFichierWindows(int32_t AIndex) override { return NomFichier(AIndex); }
  bool EstSelectionne(int32_t AIndex) override;
  bool EstOuvert() override { return FZip.Mode() != TZipMode::zmClosed; }
  QList<int32_t> IndexSelectionnes() override;
  QString GetRepertoireDestination() override { return FRepertoireDestination; }
  void SetRepertoireDestination(const QString& AValeur) override { FRepertoireDestination = AValeur; }
  void SetOptions(uint8_t AOptions) override { FOptions = AOptions; }
  TEvenementProgressionZip GetOnProgression() override { return FOnProgression; }
  // A real event is kept and hooked to the zip file's progress; an empty one removes both.
  void SetOnProgression(const TEvenementProgressionZip& AEvenement) override;
  TEvenementProgressionZip GetOnNotification1() override { return {}; }
  void SetOnNotification1(const TEvenementProgressionZip&) override {}
  TEvenementProgressionZip GetOnNotification2() override { return {}; }
  void SetOnNotification2(const TEvenementProgressionZip&) override {}

  // The percentage of an entry's extraction, told to the progress event after each block written: 0 when either value is 0 or less, 100 once the position reaches the
  // size.
  static int32_t Pourcentage(int64_t APosition, int64_t ATaille);

 private:
  bool EstDossier(int32_t AIndex) const;

  TQzZipFile FZip;
  QString FRepertoireDestination;
  uint8_t FOptions = 0;
  // The selected entries' indexes, in selection order (an index selected twice is there twice).
  std::vector<int32_t> FSelection;
  bool FSurFlux = false;
  TEvenementProgressionZip FOnProgression;
};
