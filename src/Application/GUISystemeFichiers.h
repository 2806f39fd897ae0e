#pragma once
// The file-type filters of the dialogs that choose a file, and the path proposed to the dialog that chooses a
// database file.
//
// A filter text is a list of pairs "title|pattern", the pairs joined by "|": with the "all" filter and two
// definitions (Bases, .orq) and (Archives, .arch), "Tous les fichiers (*.orq;*.arch)|*.orq;*.arch|Bases
// (*.orq)|*.orq|Archives (*.arch)|*.arch". A group title gathers the definitions that carry it under one more pair,
// placed before the first of them.

#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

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
  // Moves the first definition of that extension (ignoring case) to the front.
  void MettreEnPremierLExtension(const QString& AExtension);

  // The "all" filter: only with FAvecFiltreTous and at least two definitions; otherwise false and an empty one.
  bool TryContruireFiltreTous(TypeDefinitionFiltre& ADefinitionFiltre) const;
  QString ConstruireChaineFiltre() const;
};

// The recently opened bases, when the application keeps a list of them (registered in the extension dictionary).
struct IGestionDernieresBasesOuvertes : IInterface {
  ORQ_INTERFACE(IGestionDernieresBasesOuvertes, IInterface, "{3B41BAAA-565D-4993-88D8-17DA76E853AB}")
  virtual int32_t NombreBases() = 0;
  // The full file name of the base at that index, 0 being the most recent.
  virtual QString NomFichierBase(int32_t AIndex) = 0;
};

// The path proposed to the dialog choosing a base of that extension: the most recent base (or its folder with
// "*" and the extension when that base has another extension and does not exist), else the Documents folder with
// the prefix, "*" and the extension; a folder that does not exist gets "*" and the extension. With
// AVideSiNonTrouve, the empty text whenever no such base was found.
QString CheminInitialChoixBase(const QString& AExtension, const QString& APrefixe, bool AVideSiNonTrouve);
// The same, from the given Documents folder.
QString CheminInitialChoixBase(const QString& AExtension, const QString& APrefixe, bool AVideSiNonTrouve,
                               const QString& ADossierDocuments);
