#pragma once
// The hooks that follow an article table: comparison indexes (articles ordered by a multi-field key, optionally
// unique, optionally restricted to the articles whose boolean field is set or, with "!", not set), sort fields
// that keep an integer rank field in key order (optionally as a tree of parents and children), and computed
// boolean fields.
//
//   auto* parNom = CreerIndexChamps(&table, {u"Nom^"_s}, true);           // unique, ignoring case and accents
//   auto* directs = CreerIndexChamps(&table, {u"Nom"_s}, false, u"!ConnexionDirecte"_s);
//   const uint32_t n = parNom->Chercher(&cle, 1);
//
// A comparison index registers itself with its table, which owns it. Non-unique articles are placed in bulk
// (one stable sort) at the first reading after a series of adds.

#include "Objets/BTreeSet.h"
#include "Serialisation/Tables/Xi.h"

#include <QStringList>

#include <span>

ORQ_TEXTE(IndexXi_RS_ErreurTri, "Erreur de tri !")
ORQ_TEXTE(IndexXi_RS_ErreurTriMode, "Erreur de tri (mode indexation) !")
ORQ_TEXTE(IndexXi_RS_ErreurTriDoublon, "Erreur de tri (doublon) !")
ORQ_TEXTE(IndexXi_RS_ErreurTriNumeros, "Erreur de tri (numéros articles sur tri non unique)")

// Mode functions: every article in one mode, or the mode chosen by a boolean field.
struct TAuxDeclIndex {
  static TypeModeIndexation DeclIndexUnique(const void*) { return modeUnique; }
  static TypeModeIndexation DeclIndexNonUnique(const void*) { return modeNonUnique; }
};

class TFiltreChampBool : public TObject {
  ORQ_CLASSE(TFiltreChampBool, TObject)
 public:
  TFiltreChampBool(int32_t AOffset, TypeModeIndexation AModeFaux, TypeModeIndexation AModeVrai)
      : FOffset(AOffset), FModeFaux(AModeFaux), FModeVrai(AModeVrai) {}
  TypeModeIndexation Filtrer(const void* AContenu) const {
    return static_cast<const uint8_t*>(AContenu)[FOffset] != 0 ? FModeVrai : FModeFaux;
  }
  int32_t Offset() const { return FOffset; }
  TypeModeIndexation Mode(bool AValeur) const { return AValeur ? FModeVrai : FModeFaux; }

 private:
  int32_t FOffset;
  TypeModeIndexation FModeFaux;
  TypeModeIndexation FModeVrai;
};

// The mode function of an index and the object that it belongs to (owned by the index).
struct TModeIndex {
  TProcModeIndex_ FFonction;
  std::unique_ptr<TObject> FObjet;
  bool FToutIndexe = false;
};
// No field name: every article, unique or not. "Champ": the articles whose boolean is True; "!Champ": those
// whose boolean is False. Raises EExceptionErreurCreationIndex for an unknown field.
TModeIndex CreerModeIndex(TCustomXi* ATable, const QString& AChampBool, bool AUnique);

class TIndexComparaison_ : public TIndexXi {
  ORQ_CLASSE(TIndexComparaison_, TIndexXi)
 public:
  // The main tree: article numbers in the order of their articles; counts its own changes.
  class TListeTrieeParNumeros : public BTreeSet {
   public:
    using BTreeSet::BTreeSet;
    int32_t FModifs = 0;

   protected:
    void NotifierChangement() override { ++FModifs; }
  };

  // Over a field comparer (owned).
  TIndexComparaison_(TCustomXi* ATable, std::unique_ptr<TComparateurChamps> AComparateurChamps, TModeIndex AMode);
  // Over an explicit field list and comparer; AObjetComparateur is owned.
  TIndexComparaison_(TCustomXi* ATable, std::vector<TInfoChamp*> AChamps, TComparateurContenu_ AComparateur,
                     std::unique_ptr<TObject> AObjetComparateur, const QString& ATexte, TModeIndex AMode);

  bool PeutAjouter(uint32_t ANumero, const void* AContenu) override;
  void ApresAjout(uint32_t ANumero) override;
  bool PeutModifier(uint32_t ANumero, const void* AAncien, const void* ANouveau) override;
  void ApresModification(uint32_t ANumero) override;
  void AvantSuppression(const std::vector<uint32_t>& ANumeros) override;
  void Vider() override;
  std::unique_ptr<TObject> DebutTransaction() override;
  void AnnulerTransaction(TObject* AEtat) override;
  void ValiderTransaction(TObject* AEtat) override;
  bool ResoudreRefus(void* AContenu) override;

  void Premier(TParcoursXi& AParcours) override;
  void Suivant(TParcoursXi& AParcours) override;
  uint32_t NumeroA(int32_t APosition) override;
  int32_t PositionDe(uint32_t ANumero) override;
  std::vector<uint32_t> GetNumeros() override;
  // The same into ANumeros, whose buffer is kept.
  void LireNumeros(std::vector<uint32_t>& ANumeros);
  // Whether articles added or changed wait to be placed in the tree (each read of the order places them first).
  bool AEnAttente() const { return FEnAttente.Count() != 0; }
  int32_t NbElements() override;

  // The first article (in index order) whose first ANiveau key fields equal those of ACle (all when 0).
  uint32_t Chercher(const void* ACle, int32_t ANiveau = 0);
  std::vector<uint32_t> ChercherTous(const void* ACle, int32_t ANiveau = 0);
  int32_t NbEgaux(const void* ACle, int32_t ANiveau = 0);
  // The given numbers that exist and are indexed, in index order.
  std::vector<uint32_t> FiltrerEtTrierNumeros(const std::vector<uint32_t>& ANumeros, bool ASansDoublons);
  // A cursor on the articles equal to a key; it stops at the first one that differs.
  void PlacerSurCle(TParcoursXi& AParcours, const void* ACle, int32_t ANiveau);

  const std::vector<TInfoChamp*>& Champs() const { return FChamps; }
  TypeModeIndexation Mode(const void* AContenu) const { return FMode.FFonction(AContenu); }
  // Replaces the entries by those of the given numbers that the index keeps, which the caller gives in the
  // index's order; checked when the library options ask for index checks.
  void Recharger(const std::vector<uint32_t>& ANumerosEnOrdre);
  // The same for numbers the caller knows the index keeps (its filter already applied): their articles are not
  // read again, and when they are as many as the entries, only the leaves where they differ are rewritten.
  void RechargerGardes(const std::vector<uint32_t>& ANumerosGardesEnOrdre);
  // Writes the given numbers in the places APremiere, APremiere + 1, … of the index (1-based), over the entries
  // there: for a part whose entries changed places among themselves while every entry outside kept its place,
  // the caller giving them in the index's new order. Costs the part's size, not the index's. False, with nothing
  // changed, while articles wait to be placed, inside a transaction or for places beyond the last: the caller
  // then reloads the whole index.
  bool RemplacerPlaces(int32_t APremiere, std::span<const uint32_t> ANumerosEnOrdre);
  // The boolean field filter of the index, when it has one.
  const TFiltreChampBool* FiltreChampBool() const { return dynamic_cast<const TFiltreChampBool*>(FMode.FObjet.get()); }
  // Checks the order of the main tree; raises the sort errors.
  void VerifierOrdre();

 private:
  int32_t ComparerNumeros(uint32_t A, uint32_t B) const;
  const void* Article(uint32_t ANumero) const { return FTable->ContenuArticle(FTable->GetArticle(ANumero, 2)); }
  void PlacerEnAttente();
  // Writes ANombre numbers over the entries from the place APremiere on, in the leaves where they differ, with
  // the separators that name a rewritten leaf's first entry; the caller checked that the entries are there.
  void EcrirePlaces(int32_t APremiere, const uint32_t* ANumeros, int64_t ANombre);
  LeafNodeRef PremierNonInferieur(const void* ACle, int32_t ANiveau);
  // True when another article of the key is in the unique mode; APlace receives where a unique entry of the
  // key goes.
  bool UniqueEgalAutre(const void* ACle, uint32_t ANumero, LeafNodeRef* APlace = nullptr);
  void Initialiser();
  void AvecVerification();

  TListeTrieeParNumeros FArbre;
  std::vector<TInfoChamp*> FChamps;
  TypeModeIndexation FNouveauMode = modeNonIndexe;
  int32_t FEtatAncien = 0;  // 0 nothing to move, 1 in the pending set, 2 not indexed, 3 in the tree
  int32_t FAnciennePosition = 0;
  bool FAFaire = false;
  TModeIndex FMode;
  uint32_t FCacheNumero = 0;
  int32_t FCachePosition = 0;
  int32_t FCacheModifs = -1;
  // Where the unique article accepted by the last PeutAjouter goes, for that number and that tree.
  LeafNodeRef FPlace;
  uint32_t FPlaceNumero = 0;
  int32_t FPlaceModifs = -1;
  // The position of the entry of the article accepted by the last PeutModifier, and the tree it was found in.
  static constexpr int32_t PositionInvalide = 0;
  int32_t FNouvellePosition = PositionInvalide;
  int32_t FNouvellePositionModifs = -1;
  BTreeSet FEnAttente;
};

template <class T>
class TIndexComparaison : public TIndexComparaison_ {
 public:
  using TIndexComparaison_::TIndexComparaison_;
};

// An index over named fields ("!Champ" descending, "Champ^" ignoring case and accents), restricted by a
// boolean field when one is named. Registered with the table, which owns it.
TIndexComparaison_* CreerIndexChamps(TCustomXi* ATable, const QStringList& AChamps, bool AUnique,
                                     const QString& AChampBool = QString());
// An index over a comparer of records.
TIndexComparaison_* CreerIndex(TCustomXi* ATable, TComparateurContenu_ AComparateur, bool AUnique,
                               const QString& AChampBool = QString());

// The existing numbers that pass the filter, ordered by the comparer then by number.
using TFiltreArticle = std::function<bool(uint32_t, const void*)>;
std::vector<uint32_t> TrierNumerosArticles(const TCustomXi* ATable, const std::vector<uint32_t>& ANumeros,
                                           const TComparateurContenu_& AComparateur,
                                           const TFiltreArticle& AFiltre, bool ASansDoublons);

struct IChampTri : IInterface {
  ORQ_INTERFACE(IChampTri, IInterface, "{B2AA5DAD-EEF1-4960-BDFF-1587D550BBC6}")
  // Writes the ranks 1, 2, … in key order, through Modifier, when the order changed.
  virtual void Recalculer() = 0;
};

class TChampTri : public TObjetInterfacable, public IChampTri {
  ORQ_INTERFACES(TChampTri, TObjetInterfacable, IChampTri)
 public:
  TChampTri(TCustomXi* ATable, TInfoChamp* AChampRang, TComparateurContenu_ AComparateur);
  void Recalculer() override;

 protected:
  // Negative when A comes first; ties by increasing number.
  virtual int32_t ComparerNumeros(uint32_t A, uint32_t B);

  TCustomXi* FTable;
  TInfoChamp* FChampRang;
  TComparateurContenu_ FComparateur;
  std::vector<uint32_t> FNumeros;
};

// Depth-first order: each article after its parent, siblings by the comparer. A parent field that names no
// article, or parents that loop, end the chain of ancestors there.
class TChampTriAvecParente : public TChampTri {
  ORQ_CLASSE(TChampTriAvecParente, TChampTri)
 public:
  TChampTriAvecParente(TCustomXi* ATable, TInfoChamp* AChampRang, TInfoChamp* AChampPere,
                       TComparateurContenu_ AComparateur);

 protected:
  int32_t ComparerNumeros(uint32_t A, uint32_t B) override;

 private:
  void Chaine(uint32_t ANumero, std::vector<uint32_t>& AChaine) const;
  TInfoChamp* FChampPere;
  std::vector<uint32_t> FChaine1;
  std::vector<uint32_t> FChaine2;
};

IPtr<IChampTri> CreerChampTri(TCustomXi* ATable, const QString& AChampRang, TComparateurContenu_ AComparateur);
IPtr<IChampTri> CreerChampTriAvecParente(TCustomXi* ATable, const QString& AChampRang, const QString& AChampPere,
                                         TComparateurContenu_ AComparateur);

using TFonctionChampBool = std::function<bool(uint32_t, const void*)>;

struct IMajChampBool : IInterface {
  ORQ_INTERFACE(IMajChampBool, IInterface, "{E91F686F-54AF-44E2-A6E2-406450699C37}")
  virtual void MettreAJour() = 0;
};

class TCalculChampBool : public TObjetInterfacable, public IMajChampBool {
  ORQ_INTERFACES(TCalculChampBool, TObjetInterfacable, IMajChampBool)
 public:
  TCalculChampBool(TCustomXi* ATable, TInfoChamp* AChampBool, TFonctionChampBool AFonction);
  void MettreAJour() override;

 protected:
  void Calculer(uint32_t ANumero);
  TCustomXi* FTable;
  TInfoChamp* FChampBool;
  TFonctionChampBool FFonction;
  void* FTemporaire = nullptr;
};

// Each article computed after its parent, each once, whatever the parents form.
class TCalculChampBoolAvecParente : public TCalculChampBool {
  ORQ_CLASSE(TCalculChampBoolAvecParente, TCalculChampBool)
 public:
  TCalculChampBoolAvecParente(TCustomXi* ATable, TInfoChamp* AChampBool, TInfoChamp* AChampPere,
                              TFonctionChampBool AFonction);
  void MettreAJour() override;

 private:
  TInfoChamp* FChampPere;
};

IPtr<IMajChampBool> CreerCalculChampBool(TCustomXi* ATable, const QString& AChampBool, TFonctionChampBool AFonction);
IPtr<IMajChampBool> CreerCalculChampBoolAvecParente(TCustomXi* ATable, const QString& AChampBool,
                                                    const QString& AChampPere, TFonctionChampBool AFonction);
