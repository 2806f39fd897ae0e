#pragma once
// Article tables: in-memory tables of fixed-size records of one record type, each article numbered by a
// 32-bit number that the table gives out (0 never names an article; freed numbers are given again first).
// Everything that follows a table's contents (indexes, sort fields, display lists) is a hook: asked before
// each change, told after it. Changes can be made inside nested transactions: opening a level costs nothing
// until the first change, which takes a snapshot of the table's counters, and rolling back restores the
// articles, the numbering and every hook.
//
//   struct TypePersonne { QString Nom; int32_t Age; };
//   ORQ_RECORD(TypePersonne, ORQ_CHAMP(Nom), ORQ_CHAMP(Age))
//   TXi<TypePersonne> table;
//   const uint32_t n = table.Ajouter({u"Jean"_s, 40});
//   table.DebutTransaction(); table.SupprimerArticle(n); table.AnnulerTransaction();  // n exists again
//
// A change made outside any transaction runs inside an implicit level when the table has hooks, so that a
// hook that raises leaves the table and every hook as they were before the change.

#include "Objets/AllocateurParBloc.h"
#include "Objets/CollectionTransactionnelle.h"
#include "Objets/ObjetInterfacable.h"
#include "Serialisation/Tables/ChampsRTTI.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <QList>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

ORQ_TEXTE(Xi_RS_ArticleInexistant, "Article inexistant")

// The tables read the record "xi" of the library options (numbering shift, index checks) and the option
// "debug" (the missing-article error names the table's class).

// Last-result codes of a table.
enum : int32_t {
  cXiAjoute = 1,
  cXiModifie = 0,
  cXiAjoutRefuse = -2,
  cXiSuppressionInexistant = -3,
  cXiModificationInexistant = -4,
  cXiModificationRefusee = -5,
  // A hook refused a deletion: nothing was deleted and the hook is kept as the refusing hook.
  cXiSuppressionRefusee = -6,
};

// The header of every article object; the record follows at the table's data offset.
struct TArticleXi_ {
  int32_t FTransaction;  // transaction stamp; -2 created and committed outside any level
  uint32_t FNumero;
  TArticleXi_* FBackup;  // in a backup copy, the live article that it saves
};

// What a table knows of its record type.
struct TDescriptionArticleXi {
  PTypeInfo FTypeInfo = nullptr;
  bool FGere = false;         // holds strings, arrays or interfaces
  bool FDestructeur = false;  // always False
  int32_t FOffsetDonnees = 0;
  int32_t FTailleArticle = 0;
  void (*FConstruire)(void* ADest) = nullptr;  // empty value into raw zeroed memory
  void (*FDetruire)(void* ADest) = nullptr;
  void (*FCopier)(const void* ASource, void* ADest) = nullptr;
  void (*FInitialiser)(void* ADest) = nullptr;  // gives the empty value
};

// The article class of a record type: fills the description.
template <class T>
struct TArticle {
  static_assert(alignof(T) <= 8, "article records are aligned on 8 bytes at most");
  static void Decrire(TDescriptionArticleXi& d) {
    d.FTypeInfo = TypeInfo<T>();
    d.FGere = !std::is_trivially_copyable_v<T>;
    d.FDestructeur = false;
    d.FOffsetDonnees = static_cast<int32_t>((sizeof(TArticleXi_) + alignof(T) - 1) & ~(alignof(T) - 1));
    d.FTailleArticle = static_cast<int32_t>(sizeof(T));
    d.FConstruire = [](void* p) { ::new (p) T{}; };
    d.FDetruire = [](void* p) { static_cast<T*>(p)->~T(); };
    d.FCopier = [](const void* s, void* p) { *static_cast<T*>(p) = *static_cast<const T*>(s); };
    d.FInitialiser = [](void* p) { *static_cast<T*>(p) = T{}; };
  }
};
using TClasseArticleXi = void (*)(TDescriptionArticleXi&);

// Article objects of one table: each holds the header and a constructed record.
class TAllocateurArticlesXi : public TAllocateurParBloc {
  ORQ_CLASSE(TAllocateurArticlesXi, TAllocateurParBloc)
 public:
  TAllocateurArticlesXi(const TDescriptionArticleXi& ADescription, int32_t ANbInitial);
  // Zero-filled header, record holding the empty value.
  TArticleXi_* AllouerArticle();
  void LibererArticle(TArticleXi_* AArticle);

 private:
  const TDescriptionArticleXi& FDescription;
};
class TAllocateurBackups : public TAllocateurArticlesXi {
  ORQ_CLASSE(TAllocateurBackups, TAllocateurArticlesXi)
 public:
  using TAllocateurArticlesXi::TAllocateurArticlesXi;
};

// The article list: slot i holds the article numbered base + i + 1, or none.
class TListeArticlesXi : public TCollection_Transactionnelle<TArticleXi_*> {
 protected:
  void AppliquerOp(TypeGenreRollback AGenre, const TypeDonneesOp& AData) override;
};

class TCustomXi;
class THookXi;
class TIndexXi;
class TIndexCreation_;

struct IGetCustomXi : IInterface {
  ORQ_INTERFACE(IGetCustomXi, IInterface, "{2DF82A22-A2F4-48CC-B970-E753C431CCCA}")
  virtual TCustomXi* GetCustomXi() = 0;
};

// The transaction protocol of a transactional object, under its GUID; no table answers it (a table's own
// operations of the same names are reached through the table).
struct IBaseTrans : IInterface {
  ORQ_INTERFACE(IBaseTrans, IInterface, "{12C7EE41-6AF1-4B83-9EF8-69E560D0F7FF}")
  virtual void DebutTransaction() = 0;
  virtual void ValiderTransaction() = 0;
  virtual void AnnulerTransaction() = 0;
  virtual bool EnTransaction() = 0;
  virtual int32_t NbNiveauxTransaction() = 0;
};

class EExceptionArticleInexistant : public Exception {
  ORQ_CORPS_EXCEPTION(EExceptionArticleInexistant)
 public:
  EExceptionArticleInexistant(const TCustomXi* ATable, uint32_t ANumero);
  const TCustomXi* Table() const { return FTable; }
  uint32_t Numero() const { return FNumero; }

 private:
  const TCustomXi* FTable;
  uint32_t FNumero;
};

struct TInfosTransaction;

// The table's state when a level took its snapshot (the counters that a rollback restores); a table that
// keeps more transactional state derives from it.
struct TEtatXi {
  virtual ~TEtatXi();
  TInfosTransaction* FTransaction = nullptr;
  int32_t FDebutsEnAttente = 0;
  int32_t FNbArticles = 0;
  uint32_t FBase = 0;
  // For each hook, in order, the state its DebutTransaction gave.
  std::vector<std::unique_ptr<TObject>> FEtatsHooks;
};

// One level that has a snapshot.
struct TInfosTransaction {
  std::unique_ptr<TEtatXi> FInstantane;
  int32_t FMarque = 4;
  std::vector<TArticleXi_*> FBackups;
  std::vector<TArticleXi_*> FCrees;
  std::vector<TArticleXi_*> FSupprimes;
};

// A cursor over an index (or the creation order).
struct TParcoursXi {
  TIndexXi* FIndex = nullptr;
  TCustomXi* FTable = nullptr;
  int32_t FEtat = 0;  // 0 before the first step, 1 walking, 2 finished
  int32_t FPosition = 0;
  int32_t FModifs = 0;
  uint32_t FNumero = 0;
  void* FCurseurNoeud = nullptr;  // the walk's place in a tree
  int32_t FCurseurIndice = -1;
  const void* FCle = nullptr;  // a walk placed on a key
  int32_t FNiveau = 0;

  void Initialiser(TIndexXi* AIndex);
  bool Suivant();
  uint32_t Numero() const { return FNumero; }
};

class TCustomXi : public TObjetInterfacable {
  ORQ_CLASSE(TCustomXi, TObjetInterfacable)
 public:
  explicit TCustomXi(TClasseArticleXi AClasseArticle);
  ~TCustomXi() override;
  TCustomXi(const TCustomXi&) = delete;
  TCustomXi& operator=(const TCustomXi&) = delete;

  // Transactions.
  virtual void DebutTransaction();
  virtual void ValiderTransaction();
  virtual void AnnulerTransaction();
  bool EnTransaction() const { return FDebutsEnAttente > 0 || FTransaction != nullptr; }

  // Changes.
  uint32_t Ajouter(const void* AArticle);
  virtual bool Modifier(uint32_t ANumero, const void* AArticle);
  virtual bool Supprimer(const std::vector<uint32_t>& ANumeros);
  // What a table lets the layers above offer its users: every table answers True; a table class may say
  // otherwise.
  virtual bool AccepteAjouts() const { return true; }
  virtual bool AccepteModifications() const { return true; }
  virtual bool AccepteSuppressions() const { return true; }
  bool SupprimerArticle(uint32_t ANumero) { return Supprimer(std::vector<uint32_t>{ANumero}); }
  virtual void Vider();

  virtual void GetArticleParDefaut(void* AArticle);
  // The first ANbChamps fields of the list (all when 0 or more than it holds) pass their own check.
  virtual bool VerifierValeurs(const void* AArticle, const std::vector<TInfoChamp*>& AChamps, int32_t ANbChamps = 0);

  // Reading.
  bool Lire(uint32_t ANumero, void* AArticle) const;
  // Mode 0 answers none, 1 raises EExceptionArticleInexistant, 2 and 3 answer the empty article.
  TArticleXi_* GetArticle(uint32_t ANumero, uint8_t AModeAbsent) const;
  // Inline, with Contenu: the walks over whole tables call them once per article.
  bool Existe(uint32_t ANumero) const {
    if (ANumero <= FBase) return false;
    const uint32_t relatif = ANumero - FBase;
    if (relatif > static_cast<uint32_t>(FNbArticles + FLiberes.Count())) return false;
    const int32_t indice = static_cast<int32_t>(relatif - 1);
    return indice < FListe.Count() && FListe[indice] != nullptr;
  }
  static int32_t NbArticles(const TCustomXi* ATable) { return ATable ? ATable->FNbArticles : 0; }
  int32_t NbArticles() const { return FNbArticles; }
  std::vector<uint32_t> GetNumeros() const;
  // The numbers in order, and every content by number less the base (null where no article): one walk for the
  // passes that read the whole table.
  void ListerContenus(std::vector<uint32_t>& ANumeros, std::vector<const void*>& AContenus) const;
  // The record of each of ANumeros (none where no article), as Contenu gives it: for a pass over many given
  // articles, the table's bounds read once.
  void ContenusDe(const std::vector<uint32_t>& ANumeros, std::vector<const void*>& AContenus) const;
  // The number of an article from its record (a record stored in this table).
  uint32_t NumeroDe(const void* AContenu) const;
  // The record of an article, or none.
  const void* Contenu(uint32_t ANumero) const {
    return Existe(ANumero) ? ContenuArticle(FListe[static_cast<int32_t>(ANumero - FBase - 1)]) : nullptr;
  }
  void* ContenuArticle(TArticleXi_* AArticle) const {
    return reinterpret_cast<uint8_t*>(AArticle) + FDescription.FOffsetDonnees;
  }
  const void* ContenuVide() const { return ContenuArticle(FArticleVide); }
  TInfosChamps* InfosChamps();
  const TDescriptionArticleXi& Description() const { return FDescription; }
  uint32_t Base() const { return FBase; }
  int32_t DernierResultat() const { return FDernierResultat; }
  THookXi* HookRefus() const { return FHookRefus; }
  TIndexCreation_* IndexCreation() const { return FIndexCreation.get(); }
  const TEnsemble_Transactionnel& NumerosLiberes() const { return FLiberes; }
  int32_t DebutsEnAttente() const { return FDebutsEnAttente; }
  int32_t NbNiveauxTransaction() const;

  // Scratch records: always hold a constructed value (the empty one when asked, or when the record is managed).
  void* AllouerArticleTemporaire(bool AEffacer);
  void LibererArticleTemporaire(void* AArticle, bool AFinaliser);
  void InitialiserArticle(void* AArticle) const { FDescription.FInitialiser(AArticle); }
  void ArticleParDefaut(void* AArticle) { GetArticleParDefaut(AArticle); }

  // Hooks: the table owns them.
  void AjouterHook(THookXi* AHook);
  void RetirerHook(THookXi* AHook);
  const std::vector<THookXi*>& Hooks() const { return FHooks; }

  // Field helpers for hooks and sort fields.
  static uint8_t LireOctet(const void* AContenu, const TInfoChamp* AChamp);
  static void EcrireOctet(void* AContenu, const TInfoChamp* AChamp, uint8_t AValeur);
  static uint32_t LireCardinal(const void* AContenu, const TInfoChamp* AChamp);
  static void EcrireCardinal(void* AContenu, const TInfoChamp* AChamp, uint32_t AValeur);
  static const void* ContenuDe(const TCustomXi* ATable, uint32_t ANumero) {
    return ATable ? ATable->Contenu(ANumero) : nullptr;
  }

  // The process-wide counter of the number bases; restarts at 0 for tests.
  static void ReinitialiserDecalage();

 protected:
  // Snapshot of the transactional state; a table with more state extends both.
  virtual std::unique_ptr<TEtatXi> CreerEtat() const;
  virtual void CopierEtat(const TEtatXi& ASource);

 private:
  friend class TIndexCreation_;
  void DonnerInstantane();
  uint32_t ProchainNumero() const;
  void LibererOuGarder(TArticleXi_* AArticle);
  void SauverArticle(TArticleXi_* AArticle);
  void DetruireTout();
  std::vector<THookXi*> CopieHooks() const { return FHooks; }
  // Runs a change; outside any transaction, with hooks, inside an implicit level rolled back on failure.
  template <class F>
  auto Proteger(F&& AChangement) -> decltype(AChangement());

  uint32_t AjouterInterne(const void* AArticle);
  bool ModifierInterne(uint32_t ANumero, const void* AArticle);
  bool SupprimerInterne(const std::vector<uint32_t>& ANumeros);
  void ViderInterne();

  uint32_t FBase = 0;
  TInfosTransaction* FTransaction = nullptr;
  TDescriptionArticleXi FDescription;
  std::unique_ptr<TAllocateurBackups> FAllocBackups;
  std::unique_ptr<TAllocateurArticlesXi> FAllocArticles;
  std::unique_ptr<TAllocateurParBloc> FAllocTmp;
  int32_t FNbArticles = 0;
  std::vector<THookXi*> FHooks;
  TListeArticlesXi FListe;
  TArticleXi_* FArticleVide = nullptr;
  TEnsemble_Transactionnel FLiberes;
  std::unique_ptr<TInfosChamps> FInfosChamps;
  std::unique_ptr<TIndexCreation_> FIndexCreation;
  THookXi* FHookRefus = nullptr;
  int32_t FDebutsEnAttente = 0;
  int32_t FDernierResultat = 0;
};

// Hooks: asked before each change of their table and told after it.
class THookXi : public TObjetInterfacable {
  ORQ_CLASSE(THookXi, TObjetInterfacable)
 public:
  explicit THookXi(TCustomXi* ATable) : TObjetInterfacable(TLiberation::ParProprietaire), FTable(ATable) {}
  TCustomXi* Table() const { return FTable; }

  virtual bool PeutAjouter(uint32_t /*ANumero*/, const void* /*AContenu*/) { return true; }
  virtual void ApresAjout(uint32_t /*ANumero*/) {}
  virtual bool PeutModifier(uint32_t /*ANumero*/, const void* /*AAncien*/, const void* /*ANouveau*/) { return true; }
  virtual void ApresModification(uint32_t /*ANumero*/) {}
  virtual bool PeutSupprimer(const std::vector<uint32_t>& /*ANumeros*/) { return true; }
  virtual void AvantSuppression(const std::vector<uint32_t>& /*ANumeros*/) {}
  virtual void ApresSuppression(const std::vector<uint32_t>& /*ANumeros*/) {}
  virtual void Vider() {}
  virtual std::unique_ptr<TObject> DebutTransaction() = 0;
  virtual void AnnulerTransaction(TObject* AEtat) = 0;
  virtual void ValiderTransaction(TObject* AEtat) = 0;
  virtual bool ResoudreRefus(void* /*AContenu*/) { return false; }

 protected:
  TCustomXi* FTable;
};

enum TypeModeIndexation : uint8_t { modeNonIndexe, modeUnique, modeNonUnique };
// Two records and a level (leading key fields compared, 0 for all).
using TComparateurContenu_ = std::function<int32_t(const void*, const void*, int32_t)>;
using TProcModeIndex_ = std::function<TypeModeIndexation(const void*)>;

// An ordered view of the articles.
class TIndexXi : public THookXi {
  ORQ_CLASSE(TIndexXi, THookXi)
 public:
  // ADescription: the comparer's owner (freed with the index), ATexteDescription its text.
  TIndexXi(TCustomXi* ATable, TComparateurContenu_ AComparateur, std::unique_ptr<TObject> ADescription,
           const QString& ATexteDescription);
  QString ToString() const;

  std::unique_ptr<TObject> DebutTransaction() override { return nullptr; }
  void AnnulerTransaction(TObject*) override {}
  void ValiderTransaction(TObject*) override {}

  // A walk: the first entry (position 1) and the following ones; ANumero 0 at the end.
  virtual void Premier(TParcoursXi& AParcours) = 0;
  virtual void Suivant(TParcoursXi& AParcours) = 0;
  virtual uint32_t NumeroA(int32_t APosition) = 0;
  virtual int32_t PositionDe(uint32_t ANumero) = 0;
  virtual std::vector<uint32_t> GetNumeros() = 0;
  virtual int32_t NbElements() = 0;
  const TComparateurContenu_& Comparateur() const { return FComparateur; }

 protected:
  TComparateurContenu_ FComparateur;
  std::unique_ptr<TObject> FDescription;
  QString FTexteDescription;
};

// The creation order (increasing numbers), computed from the freed numbers.
class TIndexCreation_ : public TIndexXi {
  ORQ_CLASSE(TIndexCreation_, TIndexXi)
 public:
  explicit TIndexCreation_(TCustomXi* ATable);
  void Premier(TParcoursXi& AParcours) override;
  void Suivant(TParcoursXi& AParcours) override;
  uint32_t NumeroA(int32_t APosition) override;
  int32_t PositionDe(uint32_t ANumero) override;
  std::vector<uint32_t> GetNumeros() override { return FTable->GetNumeros(); }
  int32_t NbElements() override { return FTable->NbArticles(); }
  // The P-th number of the slots, whatever the count says.
  uint32_t NumeroSelonLiberes(int32_t APosition) const;
};

// A typed table.
template <class T>
struct IXiType {
  virtual ~IXiType() = default;
  virtual TParcoursXi Parcours() = 0;
  virtual const T* Pointeur(uint32_t ANumero) const = 0;
};

struct IChampTri;
template <class T>
class TXi : public TCustomXi, public IXiType<T> {
 public:
  TXi() : TCustomXi(&TArticle<T>::Decrire) {}

  uint32_t Ajouter(const T& AArticle) { return TCustomXi::Ajouter(&AArticle); }
  bool Modifier(uint32_t ANumero, const T& AArticle) { return TCustomXi::Modifier(ANumero, &AArticle); }
  using TCustomXi::Modifier;
  bool Lire(uint32_t ANumero, T& AArticle) const { return TCustomXi::Lire(ANumero, &AArticle); }
  // Raises EExceptionArticleInexistant for a missing number.
  T Article(uint32_t ANumero) const {
    return *static_cast<const T*>(ContenuArticle(GetArticle(ANumero, 1)));
  }
  const T* Pointeur(uint32_t ANumero) const override { return static_cast<const T*>(Contenu(ANumero)); }
  TParcoursXi Parcours() override {
    TParcoursXi p;
    p.Initialiser(IndexCreation());
    return p;
  }
  virtual void ArticleParDefautType(T& AArticle) { AArticle = T{}; }
  void GetArticleParDefaut(void* AArticle) override { ArticleParDefautType(*static_cast<T*>(AArticle)); }
};
