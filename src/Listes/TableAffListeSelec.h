/*
 * Pairs an untyped table, which hands its rows over as const void*, with a typed owner that casts
 * them back to T. A question enters by the table's override, passes through a virtual of
 * TTableAff_ and mostly ends in a method taking const T&, which a particular list can override;
 * some defaults then return to the table by its Base methods. The owner's constructor creates the
 * table, links it back to itself and resolves fields and indexes; its destructor releases the
 * table.
 */
#pragma once
// Selection display tables: the display tables of the dialogs' selection lists. The table answers almost
// nothing itself: its owner (TTableAff<T>) supplies the rows' order, filter, expand state, group rows and
// selectability from one typed object, so that a selection list needs no table class of its own.
//
//   TTableAff<TypeLigne> contenu(u"Rang"_s, u"Visible"_s, u"Pere"_s, u"Deployable"_s, u"Deploye"_s,
//                                {u"Id"_s}, [](const TypeLigne& l) { return l.Actif; });
//   contenu.TableType()->Ajouter(ligne);

#include "Listes/TableAffListe.h"
#include "Listes/TypesListeSelec.h"

#include <functional>

class TTableAff_;

class TXiTableAffListeSelec_ : public TXiTableAffListe_ {
  ORQ_CLASSE(TXiTableAffListeSelec_, TXiTableAffListe_)
 public:
  using TXiTableAffListe_::TXiTableAffListe_;
  // The owner; also marks the table as a selection table (no Deployable field: no expandable row).
  void SetTableAff(TTableAff_* AOwner);
  TTableAff_* TableAff() const { return FOwner; }
  bool Videe() const { return FVidee; }
  void SetVidee(bool AValeur) { FVidee = AValeur; }

  // The display table's own rules, which the owner's defaults answer.
  bool EstLigneAffichableBase(uint32_t ANumero) { return TXiTableAffListe_::EstLigneAffichable(ANumero); }
  // The qualified call bypasses virtual dispatch. If the owner's default called EstDeployable
  // instead, the table would ask the owner again and the two would recurse without end.
  bool EstDeployableBase(uint32_t ANumero, const void* AArticle) {
    return TXiTableAffListe_::EstDeployable(ANumero, AArticle);
  }
  bool ToutEstDeployeBase() { return TXiTableAffListe_::ToutEstDeploye(); }
  bool ToutDeployerBase(bool AValeur);

  bool EstLigneAffichable(uint32_t ANumero) override;
  bool PasseFiltre(const void* AArticle) override;
  int32_t Comparer(const void* AArticle1, const void* AArticle2) override;
  bool EstDeployable(uint32_t ANumero, const void* AArticle) override;
  void ApresDeploiement(uint32_t ANumero, const void* AArticle, bool AValeur) override;
  bool GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfos) override;
  void RemplirInfosCumul(TypeInfoCumul& AInfos, uint32_t ANumero, const void* AArticle) override;
  // A selection table orders through Comparer only.
  bool ComparerColonne(const void*, const void*, int32_t, int32_t& AResultat) override {
    AResultat = 0;
    return false;
  }
  bool ToutEstDeploye() override;
  bool ToutDeployer(bool AValeur, TypeEtatDeploiement& AEtat, std::vector<uint32_t>& ALignes) override;
  void Vider() override;

 private:
  // Not owned: the table does not release it. While it is null, the overrides that forward use
  // their fallback.
  TTableAff_* FOwner = nullptr;
  // Set by Vider and cleared only through SetVidee, so it tells whether the table was emptied
  // since the last clearing.
  bool FVidee = false;
};

// The casts to T rely on the table being built from the description of that same T, which the
// constructor passes to the base.
template <class T>
class TXiTableAffListeSelec : public TXiTableAffListeSelec_ {
  ORQ_CLASSE(TXiTableAffListeSelec, TXiTableAffListeSelec_)
 public:
  TXiTableAffListeSelec() : TXiTableAffListeSelec_(&TArticle<T>::Decrire) {}
  virtual void ArticleParDefaut(T& AArticle) { AArticle = T{}; }
  // AArticle must already hold a live T: the default value is assigned to it, not constructed in
  // place.
  void GetArticleParDefaut(void* AArticle) override { ArticleParDefaut(*static_cast<T*>(AArticle)); }

  uint32_t Ajouter(const T& AArticle) { return TCustomXi::Ajouter(&AArticle); }
  // Declaring this overload hides the inherited ones, which the using-declaration below brings
  // back.
  bool Modifier(uint32_t ANumero, const T& AArticle) { return TCustomXi::Modifier(ANumero, &AArticle); }
  using TCustomXi::Modifier;
  bool Lire(uint32_t ANumero, T& AArticle) const { return TCustomXi::Lire(ANumero, &AArticle); }
  // Returned by value, so the result stays usable after the table changes.
  T Article(uint32_t ANumero) const { return *static_cast<const T*>(ContenuArticle(GetArticle(ANumero, 1))); }
};

// The untyped side of the owner, the only one the table knows, so that the table's code needs no
// T. A derived constructor must set FXi before it calls Initialiser or GetListeFils.
class TTableAff_ : public TObject {
  ORQ_CLASSE(TTableAff_, TObject)
 public:
  virtual bool EstLigneAffichable(uint32_t ANumero) = 0;
  virtual int32_t Comparer(const void* AArticle1, const void* AArticle2) = 0;
  virtual bool PasseFiltre(const void* AArticle) = 0;
  virtual bool EstDeployable(uint32_t ANumero, const void* AArticle) = 0;
  virtual void ApresDeploiement(uint32_t ANumero, const void* AArticle, bool AValeur) = 0;
  virtual bool GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfos) = 0;
  virtual void RemplirInfosCumul(TypeInfoCumul& AInfos, uint32_t ANumero, const void* AArticle) = 0;
  virtual bool EstSelectionnable(const void* AArticle) = 0;
  virtual std::vector<uint32_t> NumerosMemeReference(const void* AArticle) = 0;
  virtual bool ToutEstDeploye() = 0;
  virtual bool ToutDeployer(bool AValeur) = 0;

  TXiTableAffListeSelec_* Table() const { return FXi; }
  bool GetDeploiement(const void* AArticle) const {
    return FChampDeploiement && FChampDeploiement->GetBoolean(AArticle);
  }
  // Without a parent field the answer is 0, which is also what a root row gives.
  uint32_t GetNumeroPere(const void* AArticle) const {
    return FChampParent ? FChampParent->GetCardinal(AArticle) : 0;
  }
  std::vector<uint32_t> GetListeFils(uint32_t ANumeroPere, bool AFilsDirects) {
    return FXi->GetListeFils(ANumeroPere, AFilsDirects, false);
  }
  TInfoChamp* ChampRef() const { return FChampRef; }

  // The group-row information of a row from its options.
  // True when the table has every named field (and at least one is named).
  static bool ChampsExistent(TCustomXi* ATable, const QStringList& ANoms);
  // AInfos is both input and output: it is filled in place and also returned by value, so a caller
  // may assign the result to the same object.
  static TypeInfoCumul CalculerInfoCumul(TXiTableAffListeSelec_* ATable, TypeInfoCumul& AInfos, uint32_t ANumero,
                                         const void* AArticle, const TypeOptionsAffichageCumul& AOptions);

 protected:
  void Initialiser(const QString& AChampDeploye, const QString& AChampVisible, const QString& AChampPere,
                   const QStringList& AChampsRef);

  TInfoChamp* FChampDeploiement = nullptr;
  // Set only when exactly one field makes the reference. With two names it stays null, and rows of
  // the same reference are then found through the index alone.
  TInfoChamp* FChampRef = nullptr;
  TInfoChamp* FChampParent = nullptr;
  TInfoChamp* FChampVisible = nullptr;
  TXiTableAffListeSelec_* FXi = nullptr;
};

template <class T>
class TTableAff : public TTableAff_ {
  ORQ_CLASSE(TTableAff, TTableAff_)
 public:
  using TypeFiltre = std::function<bool(const T&)>;

  // The link to the owner and FXi come first, since Initialiser looks the fields up in FXi.
  // Virtual calls that come back to the owner during this body reach the versions of TTableAff,
  // not those of a class derived from it.
  TTableAff(const QString& AChampTri, const QString& AChampVisible, const QString& AChampPere,
            const QString& AChampDeployable, const QString& AChampDeploye, const QStringList& AChampsRef,
            TypeFiltre AFiltre)
      : FTable(Creer<TXiTableAffListeSelec<T>>()), FFiltre(std::move(AFiltre)) {
    FTable->SetTableAff(this);
    FXi = FTable;
    FNbChampsRef = static_cast<int32_t>(AChampsRef.size());
    // One missing name is enough to leave the index null, and NumerosMemeReference then finds
    // nothing.
    if (ChampsExistent(FTable, AChampsRef)) FIndexReferences = CreerIndexChamps(FTable, AChampsRef, false);
    Initialiser(AChampDeploye, AChampVisible, AChampPere, AChampsRef);
    FTable->DefinirChampsStructure(AChampPere, QString(), AChampDeployable, AChampDeploye, AChampTri, AChampVisible);
    FIndexAffichage = FTable->GetIndexAffichage();
    if (ChampsExistent(FTable, {AChampTri})) FIndexTri = CreerIndexChamps(FTable, {AChampTri}, false);
    // Last, so that the mark starts out false whatever the set-up above did to it.
    FTable->SetVidee(false);
  }
  ~TTableAff() override { FTable->Liberer(); }
  // A copy would hold the same FTable and release it a second time.
  TTableAff(const TTableAff&) = delete;
  TTableAff& operator=(const TTableAff&) = delete;

  TXiTableAffListeSelec<T>* TableType() const { return FTable; }
  TIndexComparaison_* IndexAffichage() const { return FIndexAffichage; }
  TIndexComparaison_* IndexTri() const { return FIndexTri; }
  // Filled by the owner of the selection list; empty by default.
  QList<int32_t> ColonnesTri;

  // Typed operations.
  virtual void SetRef(T& AArticle, uint32_t AValeur) {
    // Does nothing when the reference is made of several fields or of none; GetRef answers 0 in
    // the same cases.
    if (FChampRef) FChampRef->SetCardinal(&AArticle, AValeur);
  }
  virtual uint32_t GetRef(const T& AArticle) { return FChampRef ? FChampRef->GetCardinal(&AArticle) : 0; }
  virtual bool PasseFiltreType(const T&) { return true; }
  // The first column that differs decides, each with the direction of its own position. With
  // ColonnesTri {3, 1}, column 3 is multiplied by GetSensTri(1), then column 1 by GetSensTri(2).
  // If both give 0, column -1 settles the tie, without any direction applied.
  virtual int32_t ComparerType(const T& A1, const T& A2) {
    for (qsizetype i = 0; i < ColonnesTri.size(); ++i)
      if (const int32_t r = ComparerColonne(A1, A2, ColonnesTri[i]) * FTable->GetSensTri(static_cast<int32_t>(i) + 1))
        return r;
    return ComparerColonne(A1, A2, -1);
  }
  virtual int32_t ComparerColonne(const T&, const T&, int32_t) { return 0; }
  virtual QString GetTexteColonne(uint32_t, const T&, int32_t) { return QString(); }
  // A per-row value of the list's own (none in the console's lists).
  virtual int32_t GetValeurLigne(uint32_t, const T&) { return 0; }
  // An override decides here which rows are group rows; by default they are the expandable ones.
  virtual void DefinirOptionsCumul(uint32_t ANumero, const T& AArticle, TypeOptionsAffichageCumul& AOptions) {
    if (EstDeployableType(ANumero, AArticle)) AOptions.InitCumulLigne(GetDeploiement(&AArticle), false, 1, 2);
  }
  virtual bool EstDeployableType(uint32_t ANumero, const T& AArticle) {
    return FTable->EstDeployableBase(ANumero, &AArticle);
  }
  virtual void ApresDeploiementType(uint32_t, const T&) {}

  // The owner's operations the table reaches.
  bool EstLigneAffichable(uint32_t ANumero) override {
    // When the table does not compute visibility, every row may be shown.
    return FTable->AvecCalculVisibilite() ? FTable->EstLigneAffichableBase(ANumero) : true;
  }
  int32_t Comparer(const void* A1, const void* A2) override {
    return ComparerType(*static_cast<const T*>(A1), *static_cast<const T*>(A2));
  }
  bool PasseFiltre(const void* AArticle) override { return PasseFiltreType(*static_cast<const T*>(AArticle)); }
  bool EstDeployable(uint32_t ANumero, const void* AArticle) override {
    return EstDeployableType(ANumero, *static_cast<const T*>(AArticle));
  }
  void ApresDeploiement(uint32_t ANumero, const void* AArticle, bool) override {
    ApresDeploiementType(ANumero, *static_cast<const T*>(AArticle));
  }
  bool GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfos) override {
    AInfos = TypeInfoCumul{};
    // AInfos is already reset at this point, so a row that has no content returns false with empty
    // information.
    const T* article = static_cast<const T*>(FTable->Contenu(ANumero));
    if (!article) return false;
    return RemplirDepuisOptions(AInfos, ANumero, *article);
  }
  // Unlike GetInfosCumul, this does not reset AInfos first: for a row that is no group row it
  // stays as the caller passed it.
  void RemplirInfosCumul(TypeInfoCumul& AInfos, uint32_t ANumero, const void* AArticle) override {
    RemplirDepuisOptions(AInfos, ANumero, *static_cast<const T*>(AArticle));
  }
  bool EstSelectionnable(const void* AArticle) override {
    // An empty filter makes no row selectable, and testing it first matters because calling an
    // empty std::function throws.
    return FFiltre && FFiltre(*static_cast<const T*>(AArticle));
  }
  std::vector<uint32_t> NumerosMemeReference(const void* AArticle) override {
    // The search compares the first FNbChampsRef fields of the index, that is, the whole
    // reference.
    return FIndexReferences ? FIndexReferences->ChercherTous(AArticle, FNbChampsRef) : std::vector<uint32_t>{};
  }
  bool ToutEstDeploye() override { return FTable->ToutEstDeployeBase(); }
  bool ToutDeployer(bool AValeur) override { return FTable->ToutDeployerBase(AValeur); }

 private:
  // Starts from freshly initialised options for each row, so nothing carries over from the row
  // before. The result tells whether DefinirOptionsCumul made it a group row.
  bool RemplirDepuisOptions(TypeInfoCumul& AInfos, uint32_t ANumero, const T& AArticle) {
    TypeOptionsAffichageCumul options;
    options.Initialiser();
    DefinirOptionsCumul(ANumero, AArticle, options);
    if (options.FEstUnCumul) AInfos = CalculerInfoCumul(FTable, AInfos, ANumero, &AArticle, options);
    return options.FEstUnCumul;
  }

  TXiTableAffListeSelec<T>* FTable;
  TIndexComparaison_* FIndexAffichage = nullptr;
  TIndexComparaison_* FIndexReferences = nullptr;
  TIndexComparaison_* FIndexTri = nullptr;
  int32_t FNbChampsRef = 0;
  TypeFiltre FFiltre;
};
