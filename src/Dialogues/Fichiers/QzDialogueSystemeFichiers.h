#pragma once
// The file and folder dialogs of this machine, and the choosers that work on this machine's disk.
//
// The dialogs are Qt's file dialogs, shown modally over the topmost visible form. The open options map onto the
// dialog's options and modes through one table: a save dialog confirms overwriting only with ofOverwritePrompt;
// ofNoDereferenceLinks shows links as they are; ofAllowMultiSelect picks several files; ofFileMustExist picks
// existing files only; ofForceShowHidden shows hidden entries. The other options have no counterpart here.
//
// A filter text is "name|mask|name|mask…" (TypeDefinitionsFiltre::ConstruireChaineFiltre): each pair becomes one
// entry of the dialog showing the name and filtering with the mask's patterns, separated by ";".
//
// There are no mapped drives: the UNC form of a path is the path itself.

#include "Application/Fichiers/GUISystemeFichiers.h"
#include "Objets/ClasseFinalisable.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QString>
#include <QStringList>

class QWidget;

ORQ_TEXTE(QzDialogueSystemeFichiers_RS_Fichiers, "Fichiers")
ORQ_TEXTE(QzDialogueSystemeFichiers_RS_EnregistrerLesFichiers, "Enregistrer les fichiers")
ORQ_TEXTE(QzDialogueSystemeFichiers_RS_Sous, "sous")
ORQ_TEXTE(QzDialogueSystemeFichiers_RS_RegarderDans, "Regarder dans :")
ORQ_TEXTE(QzDialogueSystemeFichiers_RS_NomFichier, "Nom du fichier :")
ORQ_TEXTE(QzDialogueSystemeFichiers_RS_TypeFichiers, "Type de fichiers :")
ORQ_TEXTE(QzDialogueSystemeFichiers_RS_Ouvrir, "Ouvrir")
ORQ_TEXTE(QzDialogueSystemeFichiers_RS_Enregistrer, "Enregistrer")
ORQ_TEXTE(QzDialogueSystemeFichiers_RS_Annuler, "Annuler")

// One entry of a dialog's file types.
struct TypeFiltreDialogue {
  QString Nom;
  QStringList Motifs;
  friend bool operator==(const TypeFiltreDialogue&, const TypeFiltreDialogue&) = default;
};

class TQzDialogueFichiers : public TClasseNonInstanciable {
 public:
  // The pairs of a filter text, in order; a name without a mask filters nothing.
  static QList<TypeFiltreDialogue> LireFiltre(const QString& AFilter);

  // The folder chosen with a trailing "/", and with AActualiseCurrentDir it becomes the process's current folder.
  static bool ChoisirRepertoire(QString& ANomPath, const QString& ATitre, const QString& ALabelButton,
                                QWidget* AOwner, bool AActualiseCurrentDir);
  // Starts in the folder of ANomFile, or in AInitialRep when ANomFile has none, proposing its file name.
  static bool ChoisirFichier(QString& ANomFile, const QString& AFilter, const QString& AExtension,
                             const QString& AInitialRep, const QString& ATitre, const QString& ALabelButton,
                             TOpenOptions AOptions, QWidget* AOwner);
  // Several existing files; starts in the folder of the first of AFiles.
  static bool ChoisirFichiers(QStringList& AFiles, const QString& AFilter, const QString& AExtension,
                              const QString& AInitialRep, const QString& ATitre, const QString& ALabelButton,
                              TOpenOptions AOptions, QWidget* AOwner);
  // The default extension is AExtension without its first ".".
  static bool ChoisirFichierPourSauvegarde(QString& ANomFile, const QString& AFilter, const QString& AExtension,
                                           const QString& AInitialRep, const QString& ATitre,
                                           const QString& ALabelButton, TOpenOptions AOptions, QWidget* AOwner);
  // Asks where to save a file of that type (an extension with or without its dot), starting in ANomRepertoire,
  // created for the occasion when missing and removed again when the user does not choose inside it. Chosen:
  // ANomFichier is the chosen name without its extension and ANomRepertoire the chosen folder without a trailing
  // "/"; otherwise ANomRepertoire is empty. Any error answers false.
  static bool EnregistrerLeFichierSous(QString& ANomRepertoire, QString& ANomFichier, bool AConfirmationEcrasement,
                                       const QString& ATypeFichier, const QString& AExtension);
  // True when the file existed and was deleted.
  static bool SupprimerFichierExistant(const QString& ANomFichier);
  // Opens the folder in the desktop's file manager.
  static void OuvertureExplorateur(const QString& ARepertoire);
};

// Creates the missing folder with its parents; true when created now. An existing folder (or file) answers
// false. When it cannot be created, the folder becomes the application's versioned common-data folder for the
// file type, created in its turn, or empty when that fails too.
bool CreerRepertoireSiAbsent(QString& ARepertoire, const QString& ATypeFichier);

class TGUIChoixFichierLocal : public TObjetInterfacable, public IGUIChoixFichier {
  ORQ_INTERFACES(TGUIChoixFichierLocal, TObjetInterfacable, IGUIChoixFichier)

 public:
  explicit TGUIChoixFichierLocal(TOpenOptions AOptions)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FOptions(AOptions) {}

  // AFichiersCaches is left to the options (ofForceShowHidden).
  bool ChoisirFichier(QString& AChemin, bool AConvertirEnUNC, const QString& ATitre, const QString& ALabelBouton,
                      const QString& ARepertoireInitial, const QString& AExtension,
                      const TypeDefinitionsFiltre& AFiltres, bool AFichiersCaches) override;
  // With the write check: false for a read-only file, else whether a file can be created in its folder.
  bool TesterAcces(const QString& AChemin, bool AVerifierDroitEcrire) override;
  bool RecupererContenu(const QString& AChemin, QByteArray& AContenu) override;
  bool ChoisirFichierPourSauvegarde(QString& AChemin, bool AConvertirEnUNC, const QString& ATitre,
                                    const QString& ALabelBouton, const QString& ARepertoireInitial,
                                    const QString& AExtension, const TypeDefinitionsFiltre& AFiltres) override;
  // Creates the folder with its parents; the old file stays whole until the new content is complete.
  bool EnregistrerContenu(const QString& AChemin, const QByteArray& AContenu) override;

 private:
  TOpenOptions FOptions;
};

class TGUIChoixRepertoireLocal : public TObjetInterfacable, public IGUIChoixRepertoire {
  ORQ_INTERFACES(TGUIChoixRepertoireLocal, TObjetInterfacable, IGUIChoixRepertoire)

 public:
  explicit TGUIChoixRepertoireLocal(bool AActualiseCurrentDir)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FActualiseCurrentDir(AActualiseCurrentDir) {}

  bool ChoisirRepertoire(QString& AChemin, bool AConvertirEnUNC, const QString& ATitre,
                         const QString& ALabelBouton) override;
  bool TesterAcces(const QString& AChemin, bool AVerifierDroitEcrire) override;
  // The folder part of the path (a path ending with "/" is the folder itself).
  void Explorer(const QString& AChemin) override;

 private:
  bool FActualiseCurrentDir;
};

class TInstanciateurChoixSystemeFichiersLocal : public TObjetInterfacable,
                                                public IInstanciateurChoixSystemeFichiersLocal {
  ORQ_INTERFACES(TInstanciateurChoixSystemeFichiersLocal, TObjetInterfacable,
                 IInstanciateurChoixSystemeFichiersLocal)

 public:
  TInstanciateurChoixSystemeFichiersLocal() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  IPtr<IGUIChoixFichier> CreerChoixFichierLocal(TOpenOptions AOptions) override;
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireLocal(bool AActualiseCurrentDir) override;
};

// Registers the local choosers' factory in the process-wide service registry (once; later calls do nothing).
void EnregistrerInstanciateurChoixSystemeFichiersLocal();
