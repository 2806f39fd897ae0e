#pragma once
// The file-type filters of the dialogs that choose a file, and the path proposed to the dialog that chooses a
// database file.
//
// A filter text is a list of pairs "title|pattern", the pairs joined by "|": with the "all" filter and two
// definitions (Bases, .orq) and (Archives, .arch), "Tous les fichiers (*.orq;*.arch)|*.orq;*.arch|Bases
// (*.orq)|*.orq|Archives (*.arch)|*.arch". A group title gathers the definitions that carry it under one more pair,
// placed before the first of them.

#include "Plateforme/EnumSet.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

ORQ_TEXTE(I_GUISystemeFichiers_RS_TousLesFichiers, "Tous les fichiers")

struct TypeDefinitionFiltre {
  QString Titre;
  QString Extension;  // with its point: .orq
  QString TitreRegroupement;

  TypeDefinitionFiltre() = default;
  TypeDefinitionFiltre(const QString& ATitre, const QString& AExtension, const QString& ATitreRegroupement = QString()) {
    Init(ATitre, AExtension, ATitreRegroupement);
  }
  static TypeDefinitionFiltre Create(const QString& ATitre, const QString& AExtension,
                                     const QString& ATitreRegroupement = QString()) {
    return TypeDefinitionFiltre(ATitre, AExtension, ATitreRegroupement);
  }
  void Init(const QString& ATitre, const QString& AExtension, const QString& ATitreRegroupement = QString());
  friend bool operator==(const TypeDefinitionFiltre&, const TypeDefinitionFiltre&) = default;
};

struct TypeDefinitionsFiltre {
  QList<TypeDefinitionFiltre> FDefinitions;
  bool FAvecFiltreTous = false;

  TypeDefinitionsFiltre() = default;
  TypeDefinitionsFiltre(const QList<TypeDefinitionFiltre>& ADefinitions, bool AAvecFiltreTous)
      : FDefinitions(ADefinitions), FAvecFiltreTous(AAvecFiltreTous) {}
  static TypeDefinitionsFiltre Create(const QList<TypeDefinitionFiltre>& ADefinitions, bool AAvecFiltreTous) {
    return TypeDefinitionsFiltre(ADefinitions, AAvecFiltreTous);
  }

  int32_t NombreFiltres() const { return static_cast<int32_t>(FDefinitions.size()); }
  // Raises the list's index error out of range.
  const TypeDefinitionFiltre& Get(int32_t AIndex) const;
  void AjouterFiltre(const TypeDefinitionFiltre& ADefinitionFiltre) { FDefinitions.append(ADefinitionFiltre); }

  // The "all" filter: only with FAvecFiltreTous and at least two definitions; otherwise false and an empty one.
  bool TryContruireFiltreTous(TypeDefinitionFiltre& ADefinitionFiltre) const;
  QString ConstruireChaineFiltre() const;
};

// The recently opened bases, when the application keeps a list of them (registered in the extension dictionary).
struct IGestionDernieresBasesOuvertes : IInterface {
  ORQ_INTERFACE(IGestionDernieresBasesOuvertes, IInterface, "{3B41BAAA-565D-4993-88D8-17DA76E853AB}")
  // How many of the bases the menus show, and its highest value.
  virtual int32_t GetMaxBasesVisibles() = 0;
  // Sends the new count to the server; an error is shown, nothing raised.
  virtual void SetMaxBasesVisibles(int32_t AMax) = 0;
  virtual int32_t GetMaxBasesMemorisees() = 0;
  virtual int32_t NombreBases() = 0;
  // The full file name of the base at that index, 0 being the most recent.
  virtual QString NomFichierBase(int32_t AIndex) = 0;
};

// The path proposed to the dialog choosing a base of that extension: the most recent base (or its folder with
// "*" and the extension when that base has another extension and does not exist), else the Documents folder with
// the prefix, "*" and the extension; a folder that does not exist gets "*" and the extension. With
// AVideSiNonTrouve, the empty text whenever no such base was found. The shared layers' proposal for a dialog that
// picks a local base file; the console opens its bases on the servers and has no such dialog (the support mail's
// attachment dialog starts from its own folder; a base is chosen on its server from the folder of the base
// loaded there).
QString CheminInitialChoixBase(const QString& AExtension, const QString& APrefixe, bool AVideSiNonTrouve);
// The same, from the given Documents folder.
QString CheminInitialChoixBaseDepuis(const QString& AExtension, const QString& APrefixe, bool AVideSiNonTrouve,
                                     const QString& ADossierDocuments);

// The options of the dialogs that open or save a file, in their historical order (the set's bits).
enum TOpenOption : uint8_t {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofShowHelp,
  ofNoValidate,
  ofAllowMultiSelect,
  ofExtensionDifferent,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofShareAware,
  ofNoReadOnlyReturn,
  ofNoTestFileCreate,
  ofNoNetworkButton,
  ofNoLongNames,
  ofOldStyleDialog,
  ofNoDereferenceLinks,
  ofEnableIncludeNotify,
  ofEnableSizing,
  ofDontAddToRecent,
  ofForceShowHidden
};
ORQ_ENUM(TOpenOption, ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
         ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware,
         ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog,
         ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden)
using TOpenOptions = EnumSet<TOpenOption>;

// Choosing files and folders, on this machine or on the machine of a server: a screen asks through these without
// caring which. The paths are those of the machine the chooser works on.
struct IGUIChoixFichier : IInterface {
  ORQ_INTERFACE(IGUIChoixFichier, IInterface, "{C58937EB-4F8B-400F-88D7-1285A3A1241B}")
  // True when a file was chosen, AChemin then holding it. Empty title and button label leave the dialog's own.
  virtual bool ChoisirFichier(QString& AChemin, bool AConvertirEnUNC, const QString& ATitre,
                              const QString& ALabelBouton, const QString& ARepertoireInitial,
                              const QString& AExtension, const TypeDefinitionsFiltre& AFiltres,
                              bool AFichiersCaches) = 0;
  // Without AVerifierDroitEcrire: whether the file exists; with it, whether it can be written.
  virtual bool TesterAcces(const QString& AChemin, bool AVerifierDroitEcrire) = 0;
  virtual bool RecupererContenu(const QString& AChemin, QByteArray& AContenu) = 0;
  virtual bool ChoisirFichierPourSauvegarde(QString& AChemin, bool AConvertirEnUNC, const QString& ATitre,
                                            const QString& ALabelBouton, const QString& ARepertoireInitial,
                                            const QString& AExtension, const TypeDefinitionsFiltre& AFiltres) = 0;
  virtual bool EnregistrerContenu(const QString& AChemin, const QByteArray& AContenu) = 0;
};

struct IGUIChoixRepertoire : IInterface {
  ORQ_INTERFACE(IGUIChoixRepertoire, IInterface, "{2FFB6BE1-86E4-446E-A651-282CC3381B07}")
  // True when a folder was chosen, AChemin then holding it with a trailing delimiter.
  virtual bool ChoisirRepertoire(QString& AChemin, bool AConvertirEnUNC, const QString& ATitre,
                                 const QString& ALabelBouton) = 0;
  virtual bool TesterAcces(const QString& AChemin, bool AVerifierDroitEcrire) = 0;
  // Shows the folder of the path in the file manager.
  virtual void Explorer(const QString& AChemin) = 0;
};

// Offered by the choosers that browse a server's disk only.
struct IGUISystemeFichiersADistance : IInterface {
  ORQ_INTERFACE(IGUISystemeFichiersADistance, IInterface, "{9A5A8F59-2A24-4A18-94CA-6F50F1058065}")
  // The target passed on to the server's file-system service.
  virtual void DefinirCible(const QString& ACible) = 0;
};

// Makes the choosers of this machine, for the libraries below the dialogs (registered in the service registry
// by the dialogs' library).
struct IInstanciateurChoixSystemeFichiersLocal : IInterface {
  ORQ_INTERFACE(IInstanciateurChoixSystemeFichiersLocal, IInterface, "{18BFB0AF-0152-4142-BDD3-8F9C66FC201E}")
  virtual IPtr<IGUIChoixFichier> CreerChoixFichierLocal(TOpenOptions AOptions) = 0;
  virtual IPtr<IGUIChoixRepertoire> CreerChoixRepertoireLocal(bool AActualiseCurrentDir) = 0;
};
