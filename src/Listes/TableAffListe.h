#pragma once
// Display tables: the model behind a list. A display table is an article table whose records are the rows of
// one list; it keeps a computed Visible field and a sort value (the row's rank) up to date and a sorted,
// filtered index of the visible rows, and the grid shows entry N of that index as row N. The grid reaches the
// table only through the table's interfacer (IInterfaceurListe); the table's changes reach the grid through a
// hook that calls the event the grid set on the interfacer.
//
//   struct TypeLigne { QString Nom; uint32_t Pere; bool Deploye; uint32_t Rang; bool Visible; };
//   ORQ_RECORD(TypeLigne, ORQ_CHAMP(Nom), ORQ_CHAMP(Pere), ORQ_CHAMP(Deploye), ORQ_CHAMP(Rang), ORQ_CHAMP(Visible))
//   class TTableLignes : public TXiTableAffListe<TypeLigne> {
//    public:
//     TTableLignes() { DefinirChampsStructure(u"Pere"_s, {}, {}, u"Deploye"_s, u"Rang"_s, u"Visible"_s); }
//   };
//
// The owner recomputes after filling or changing the table (RecalculerVisibilite, RecalculerTri); the sort
// columns set on the interfacer and the expand operations recompute by themselves.

#include "Listes/EnsembleCardinal.h"
#include "Listes/I_InterfaceurListe.h"
#include "Serialisation/Tables/IndexXi.h"

#include <array>
#include <functional>
#include <utility>
#include <vector>

class TXiTableAffListe_;

// The selection kept by article reference (the values of the table's reference fields), so that it survives
// a re-sort or a re-fill.
class TSelectionManagerLigneRef : public TObject {
  ORQ_CLASSE(TSelectionManagerLigneRef, TObject)
 public:
  explicit TSelectionManagerLigneRef(TXiTableAffListe_* ATable) : FTable(ATable) {}
  void DefinirSelectionReferences(const std::vector<int32_t>& ALignes);
  void AjouterSelectionReference(int32_t ALigne);
  void RetirerSelectionReference(int32_t ALigne);
  TypeListeTableauxCardinal& References() { return FReferences; }

 private:
  TXiTableAffListe_* FTable;
  TypeListeTableauxCardinal FReferences;
};

// The grid's side of a display table. It can outlive its table (the grid holds it until it detaches, after
// the table told it of its destruction): once the table is gone every forward answers as for an empty table.
class TInterfaceurListe : public TObjetInterfacable, public IGetCustomXi, public IInterfaceurListe {
  ORQ_INTERFACES(TInterfaceurListe, TObjetInterfacable, IGetCustomXi, IInterfaceurListe)
 public:
  // The table operations the interfacer forwards to, set by the table.
  struct TRelais {
    std::function<bool(uint32_t, TypeInfoCumul&)> GetInfosCumul;
    std::function<bool(uint32_t, bool, TypeEtatDeploiement&, std::vector<uint32_t>&)> DeployerNumero;
    std::function<bool(const std::vector<uint32_t>&, bool, TypeEtatDeploiement&, std::vector<uint32_t>&)>
        DeployerNumeros;
    std::function<bool(bool, TypeEtatDeploiement&, std::vector<uint32_t>&)> ToutDeployer;
    std::function<bool()> ToutEstDeploye;
    std::function<std::vector<uint32_t>(uint32_t, bool, bool)> GetListeFils;
    std::function<uint32_t(uint32_t)> GetNumeroParent;
    std::function<bool(uint32_t)> AFils;
    std::function<void()> RecalculerTri;
    std::function<void()> RestaurerSelection;
    std::function<bool()> AvecSelectionParReference;
  };

  explicit TInterfaceurListe(TCustomXi* ATable);
  void Lier(TRelais ARelais, const QString& ANomClasse, TSelectionManagerLigneRef* ASelection);
  void SetNomClasseTable(const QString& ANom) { FNomClasseTable = ANom; }
  // The table is being destroyed: forget it, its forwards, its index and its selection.
  void Detacher();

  // IGetCustomXi
  TCustomXi* GetCustomXi() override { return FTable; }

  // IInterfaceurListe
  const TypeSensTris& SensTris() const { return FSensTris; }
  const TypeColonnesTri& ColonnesTri() const { return FColonnesTri; }
  TypeSensTris GetSensTris() override { return FSensTris; }
  void SetSensTris(const TypeSensTris& ASens) override { FSensTris = ASens; }
  TypeColonnesTri GetColonnesTri() override { return FColonnesTri; }
  void SetColonnesTri(const TypeColonnesTri& AColonnes) override;
  bool GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfos) override;
  bool DeployerNumero(uint32_t ANumero, bool AValeur, TypeEtatDeploiement& AEtat,
                      std::vector<uint32_t>& ALignes) override;
  bool DeployerNumeros(const std::vector<uint32_t>& ANumeros, bool AValeur, TypeEtatDeploiement& AEtat,
                       std::vector<uint32_t>& ALignes) override;
  bool ToutDeployer(bool AValeur, TypeEtatDeploiement& AEtat, std::vector<uint32_t>& ALignes) override;
  bool ToutEstDeploye() override;
  std::vector<uint32_t> GetListeFils(uint32_t ANumeroPere, bool AFilsDirects, bool ATrier) override;
  uint32_t GetNumeroParent(uint32_t ANumero) override;
  bool AFils(uint32_t ANumero) override;
  bool Existe(uint32_t ANumero) override { return FTable && FTable->Existe(ANumero); }
  TIndexComparaison_* GetIndexAffichage() override { return FIndexAffichage; }
  void SetIndexAffichage(TIndexComparaison_* AIndex) override { FIndexAffichage = AIndex; }
  bool GetAvecArborescence() override { return FAvecArborescence; }
  void SetAvecArborescence(bool AValeur) override { FAvecArborescence = AValeur; }
  TSurModificationListe GetSurModification() override { return FSurModification; }
  void SetSurModification(TSurModificationListe AEvenement) override { FSurModification = std::move(AEvenement); }
  TSurDestructionListe GetSurDestruction() override { return FSurDestruction; }
  void SetSurDestruction(TSurDestructionListe AEvenement) override { FSurDestruction = std::move(AEvenement); }
  TSurColonnesAffichees GetSurColonnesAffichees() override { return FSurColonnesAffichees; }
  void SetSurColonnesAffichees(TSurColonnesAffichees AEvenement) override {
    FSurColonnesAffichees = std::move(AEvenement);
  }
  IPtr<IDrawControlManager> GetDrawControlManager() override { return FDrawControlManager; }
  void SetDrawControlManager(IPtr<IDrawControlManager> AManager) override {
    FDrawControlManager = std::move(AManager);
  }
  void DefinirSelectionReferences(const std::vector<int32_t>& ALignes) override;
  void AjouterSelectionReference(int32_t ALigne) override;
  void RetirerSelectionReference(int32_t ALigne) override;
  void RestaurerSelection() override;
  IPtr<ISelectionManagerListe> GetSelectionManager() override { return FSelectionManager; }
  void SetSelectionManager(IPtr<ISelectionManagerListe> AManager) override {
    FSelectionManager = std::move(AManager);
  }
  bool AvecSelectionParReference() override;
  // The table's own class while it lives (its constructor only knew the base's).
  QString GetNomClasseTable() override { return FTable ? FTable->ClassName() : FNomClasseTable; }

 private:
  TCustomXi* FTable;
  TRelais FRelais;
  QString FNomClasseTable;
  TSelectionManagerLigneRef* FSelection = nullptr;
  TypeSensTris FSensTris{1, 1};
  TypeColonnesTri FColonnesTri{-1, -1};
  TIndexComparaison_* FIndexAffichage = nullptr;
  bool FAvecArborescence = false;
  TSurModificationListe FSurModification;
  TSurDestructionListe FSurDestruction;
  TSurColonnesAffichees FSurColonnesAffichees;
  IPtr<IDrawControlManager> FDrawControlManager;
  IPtr<ISelectionManagerListe> FSelectionManager;
};

// Tells the grid of every change of the table, through the interfacer's current SurModification event.
class THookXiModification : public THookXi {
  ORQ_CLASSE(THookXiModification, THookXi)
 public:
  using TAvantSuppression = std::function<void(const std::vector<uint32_t>&)>;
  THookXiModification(TCustomXi* ATable, IPtr<IInterfaceurListe> AInterfaceur, TAvantSuppression AAvantSuppression);

  void ApresAjout(uint32_t ANumero) override {
    ++FGeneration;
    ++FGenerationArticles;
    Notifier({ANumero}, cModifAjout);
  }
  void ApresModification(uint32_t ANumero) override;
  void AvantSuppression(const std::vector<uint32_t>& ANumeros) override;
  void ApresSuppression(const std::vector<uint32_t>& ANumeros) override { Notifier(ANumeros, cModifSuppression); }
  void Vider() override;
  std::unique_ptr<TObject> DebutTransaction() override { return nullptr; }
  void AnnulerTransaction(TObject*) override {
    ++FGeneration;
    ++FGenerationArticles;
  }
  void ValiderTransaction(TObject*) override {}
  // Changes with each article added or deleted and each change of an article's parent (the computed fields
  // rewritten in place change none), so that the children counted over the table are known to hold still.
  uint64_t Generation() const { return FGeneration; }
  // Changes with each article added, modified or deleted (not with the computed fields rewritten in place).
  uint64_t GenerationArticles() const { return FGenerationArticles; }
  void SetChampPere(const TInfoChamp* AChamp) { FChampPere = AChamp; }
  bool PeutModifier(uint32_t ANumero, const void* AAncien, const void* ANouveau) override;

  // Called by the table once it is empty.
  void ApresVidage() { Notifier({}, cModifVidage); }
  void NotifierModifications(const std::vector<uint32_t>& ANumeros) { Notifier(ANumeros, cModifModification); }
  // Between the two, modifications are gathered and told once, in the order they happened.
  void DebutRegroupement();
  void FinRegroupement();
  void Oublier() {
    FInterfaceur = nullptr;
    FAvantSuppression = nullptr;
  }

 private:
  void Notifier(const std::vector<uint32_t>& ANumeros, uint8_t AGenre);
  IPtr<IInterfaceurListe> FInterfaceur;
  TAvantSuppression FAvantSuppression;
  bool FRegroupement = false;
  std::vector<uint32_t> FModifies;
  uint64_t FGeneration = 0;
  uint64_t FGenerationArticles = 0;
  const TInfoChamp* FChampPere = nullptr;
};

enum class TypeModeRestauration : uint8_t { mrGarder, mrAbandonner };

class TXiTableAffListe_ : public TCustomXi {
  ORQ_CLASSE(TXiTableAffListe_, TCustomXi)
 public:
  explicit TXiTableAffListe_(TClasseArticleXi AClasseArticle);
  ~TXiTableAffListe_() override;

  // Binds the structure fields by name; an empty or unknown name, or a field of the wrong type, leaves the
  // field absent. Called by the subclass's constructor.
  void DefinirChampsStructure(const QString& APere, const QString& AEstUnCumul, const QString& ADeployable,
                              const QString& ADeploye, const QString& AValeurTri, const QString& AVisible);

  IPtr<IInterfaceurListe> Interfaceur() const { return FInterfaceur; }

  // Operations a list's table may change.
  virtual void SurColonnesAffichees(const QStringList& ANomsColonnes);
  virtual void AvantSuppression(const std::vector<uint32_t>& ANumeros);
  virtual bool EstLigneAffichable(uint32_t ANumero);
  virtual bool PasseFiltre(const void* AArticle) = 0;
  virtual int32_t Comparer(const void* AArticle1, const void* AArticle2) = 0;
  virtual bool EstDeployable(uint32_t ANumero, const void* AArticle);
  virtual void ApresDeploiement(uint32_t ANumero, const void* AArticle, bool AValeur);
  virtual bool GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfos);
  virtual void RemplirInfosCumul(TypeInfoCumul& AInfos, uint32_t ANumero, const void* AArticle) = 0;
  virtual bool DeployerNumero(uint32_t ANumero, bool AValeur, TypeEtatDeploiement& AEtat,
                              std::vector<uint32_t>& ALignes);
  virtual bool ToutDeployer(bool AValeur, TypeEtatDeploiement& AEtat, std::vector<uint32_t>& ALignes);
  virtual std::vector<uint32_t> GetListeFils(uint32_t ANumeroPere, bool AFilsDirects, bool ATrier);
  virtual bool AFils(uint32_t ANumero);
  virtual int32_t NombreFils(uint32_t ANumero);
  virtual uint32_t GetNumeroParent(uint32_t ANumero);
  virtual bool ComparerColonne(const void* AArticle1, const void* AArticle2, int32_t ACol, int32_t& AResultat) = 0;
  virtual bool GetAvecArborescence();
  virtual void SetAvecArborescence(bool AValeur);
  virtual bool ToutEstDeploye();
  virtual void LignesApresDeploiement(TypeEtatDeploiement& AEtat, std::vector<uint32_t>& ALignes);
  // Orders the given numbers (in increasing order) by Comparer, ties keeping their order.
  virtual void OrdonnerNumeros(std::vector<uint32_t>& ANumeros);
  // Sort-value updaters over the named fields.
  virtual IPtr<IChampTri> CreerChampTri(const QString& ANomChamp, TComparateurContenu_ AComparaison);
  virtual IPtr<IChampTri> CreerChampTriAvecParente(const QString& ANomChampTri, const QString& ANomChampPere,
                                                   TComparateurContenu_ AComparaison);

  // The base deletion, then the remembered selection without the rows that went.
  bool Supprimer(const std::vector<uint32_t>& ANumeros) override;
  void Vider() override;

  void RecalculerVisibilite();
  void RecalculerTri();
  void RestaurerSelection(TypeModeRestauration AMode);
  bool DeployerNumeros(const std::vector<uint32_t>& ANumeros, bool AValeur, TypeEtatDeploiement& AEtat,
                       std::vector<uint32_t>& ALignes);
  bool AvecCalculVisibilite() const { return FChampVisible != nullptr; }
  bool AvecChampTri() const { return FTriPlat || FTriParente; }
  TIndexComparaison_* GetIndexAffichage() const { return FInterfaceur->GetIndexAffichage(); }
  void SetIndexAffichage(TIndexComparaison_* AIndex) { FInterfaceur->SetIndexAffichage(AIndex); }
  TIndexComparaison_* GetIndexParPere();
  // The article on display row ALigne (1-based), or 0.
  uint32_t NumeroArticleLigne(int32_t ALigne);
  // The display row of the article, 0 when it is not shown.
  int32_t LigneArticle(uint32_t ANumero);
  int32_t NombreLignesAffichees();
  int32_t GetSensTri(int32_t ANiveau) const;
  // The default Comparer: the sort columns of the interfacer, level 1 then 2, then the table's own order.
  int32_t ComparerSelonTris(const void* AArticle1, const void* AArticle2);
  // The order of the sort columns, level by level with their directions, then the table's own (column -2);
  // AComparerColonne(ACol, AResultat) answers whether it compared that column.
  template <class TComparerColonne>
  int32_t ComparerSelonColonnes(TComparerColonne&& AComparerColonne) const {
    const TypeColonnesTri& colonnes = FInterfaceurObjet->ColonnesTri();
    const TypeSensTris& sens = FInterfaceurObjet->SensTris();
    for (size_t niveau = 0; niveau < 2; ++niveau) {
      int32_t resultat = 0;
      if (colonnes[niveau] != -1 && AComparerColonne(colonnes[niveau], resultat)) return resultat * sens[niveau];
    }
    int32_t resultat = 0;
    AComparerColonne(-2, resultat);
    return resultat;
  }

  // The reference of an article (the values of its reference fields), and the article of a reference.
  QList<uint32_t> ReferenceArticle(uint32_t ANumero) const;
  uint32_t ArticleDeReference(const QList<uint32_t>& AReference);
  bool AvecSelectionParReference() const { return !FChampsRef.empty(); }

  // The field of the table of that name, and of that type when one is given; none for an empty name.
  static TInfoChamp* ChampNomme(TCustomXi* ATable, const QString& ANom, PTypeInfo AType);
  // The bound structure fields (none when absent).
  TInfoChamp* ChampPere() const { return FChampPere; }
  TInfoChamp* ChampDeployable() const { return FChampDeployable; }
  TInfoChamp* ChampDeploye() const { return FChampDeploye; }
  TInfoChamp* ChampValeurTri() const { return FChampValeurTri; }
  TInfoChamp* ChampVisible() const { return FChampVisible; }

 protected:
  static bool LireBooleen(const void* AArticle, const TInfoChamp* AChamp) {
    return AChamp && AArticle && AChamp->GetBoolean(AArticle);
  }
  // Changes with each article added, modified or deleted, not with the computed fields rewritten in place: what
  // a subclass computed over its rows holds while it stays the same.
  uint64_t GenerationArticles() const;
  // Subclasses that keep the selection by reference name their Cardinal fields here.
  std::vector<TInfoChamp*> FChampsRef;
  // Set by the selection tables: no Deployable field then means no expandable row.
  bool FEstTableSelection = false;
  // The tree order of every article in one pass over them, for a table that knows its tree's shape (the event
  // table's group rows, each over its events): AEnOrdre gets ANumeros (every article, in increasing order,
  // AContenus their contents by number less the base) in the order of the general walk, each article after its
  // parent and siblings by Comparer, ties by number; APeres, sized already, each article's parent by number less
  // the base (0 for a root). False, with neither used, leaves the order to the general walk.
  virtual bool OrdonnerEnArbre(const std::vector<uint32_t>& ANumeros, const std::vector<const void*>& AContenus,
                               std::vector<uint32_t>& APeres, std::vector<uint32_t>& AEnOrdre);
  // Computed fields written straight into the articles, when no transaction is open and only indexes follow
  // the table: AReecrire writes them, fills AOrdre with every article in the display index's order, AAffiches
  // with those of them whose Visible field is set (the display index then takes them without reading their
  // articles again) and AChanges with those it changed. The indexes that read AChamp are then rebuilt once and
  // the grid told once. False, with nothing called, when the articles must go through Modifier.
  // The Visible field of the given articles alone computed again, when the caller knows that no other article's
  // changes (the selection's ancestors are not expanded): written in place, the indexes taking in or out the
  // articles that turned and the grid told once. False, with nothing written, when the articles must go through
  // Modifier.
  bool RecalculerVisibiliteDe(const std::vector<uint32_t>& ANumeros);
  // The number of rows of the display index, when the in-place rewrite can rewrite a part of it (the index by
  // rank, filtered on Visible, with no article waiting to be placed): a rewrite that moves a part of the order
  // finds that part's rows there. -1 otherwise.
  int32_t LignesAffichageModifiables();
  // Called by a rewrite in place: the display index's rows from APremiere on (1-based), as many as ALignes
  // holds, are the only ones the rewrite changed, and ALignes gives their articles in the new order (kept by the
  // caller until the rewrite returns). The index then rewrites those places alone, and AAffiches need not be
  // filled.
  void RemplacerLignesAffichage(int32_t APremiere, const std::vector<uint32_t>& ALignes);
  bool ReecrireEnPlace(const TInfoChamp* AChamp, std::vector<uint32_t>& AOrdre,
                       const std::function<void(std::vector<uint32_t>& AOrdre, std::vector<uint32_t>& AAffiches,
                                                std::vector<uint32_t>& AChanges)>& AReecrire);

 private:
  bool ChangerDeploiement(uint32_t ANumero, bool AValeur);
  void RecalculerApresDeploiement(TypeEtatDeploiement& AEtat, std::vector<uint32_t>& ALignes);
  void DeployerAncetresSelection();
  void AjouterDescendants(uint32_t ANumeroPere, bool AFilsDirects, std::vector<uint32_t>& AResultat,
                          std::vector<uint32_t>& AChemin);
  TIndexComparaison_* GetIndexReferences();
  // The computed fields rewritten in place, outside any transaction and when the table's only hooks are its
  // indexes: the indexes that read the field are rebuilt once and the grid told once.
  bool ReecritureEnPlacePossible() const;
  bool ReecrireRangs();
  // The ranks of the tree order (each article after its parent, siblings by Comparer), rewritten in place;
  // false when the rows must go through the updater (not in place, or parents that loop).
  bool ReecrireRangsParente();
  // Notifies the rows of the sort pass's changes (FPasseRangs.Changes), keeping the vector's capacity.
  void NotifierChangesRangs();
  bool ReecrireVisibilite();
  // AOrdre: the numbers in the order of the display index built by DefinirChampsStructure, when known.
  // AVrais: the numbers whose boolean field AChamp is now true, when known: an index filtered on that field then
  // visits only the numbers it can hold. AAffiches: those of AOrdre whose Visible field is set, when known.
  // AChanges: the numbers whose field changed, when known: an index that only filters on the field then takes
  // them in or out, when they are few. AAffichageAJour: the display index of AOrdre holds that order already.
  void ReconstruireIndexes(const TInfoChamp* AChamp, const std::vector<uint32_t>& ANumeros,
                           const std::vector<uint32_t>* AOrdre = nullptr,
                           const std::vector<uint32_t>* AVrais = nullptr,
                           const std::vector<uint32_t>* AAffiches = nullptr,
                           const std::vector<uint32_t>* AChanges = nullptr, bool AAffichageAJour = false);
  // Whether the index keeps exactly the articles whose Visible field is set.
  bool FiltreSurVisible(const TIndexComparaison_* AIndex) const;
  // The display index by rank reloaded in AOrdre's order, its filter read in the order the articles lie.
  void RechargerIndexAffichage(const std::vector<uint32_t>& AOrdre);
  // The articles whose filter field changed taken in or out of the index; false when one was not found where
  // its key says (the index must then be rebuilt).
  bool ChangerFiltreIndex(TIndexComparaison_* AIndex, const std::vector<uint32_t>& AChanges);
  // While the visibility is rewritten in one pass: each article's content, and whether its children can show
  // (it is shown and expanded), by number less the base; the default rule reads them instead of the parent.
  // The vectors are kept from one pass to the next: a fresh large block costs its page faults on every collapse.
  struct TPasseVisibilite {
    enum : uint8_t { Inconnu, EnChemin, FilsCaches, FilsMontres };
    std::vector<uint32_t> Numeros;
    std::vector<const void*> Contenus;
    std::vector<uint8_t> Etat;
    std::vector<uint32_t> Chemin;
    std::vector<uint32_t> Changes;
    std::vector<uint32_t> Visibles;
    bool Arborescence = false;
  };
  TPasseVisibilite FPasse;
  TPasseVisibilite* FPasseVisibilite = nullptr;
  // The vectors of a sort, flat or by tree (numbers, their order, their ranks, the rows changed) and of the
  // display index's reload, kept from one sort to the next for the same reason: a sort of a million rows otherwise spends more
  // in the page faults of its fresh vectors than in ordering them.
  struct TPasseRangs {
    std::vector<uint32_t> Numeros;
    std::vector<const void*> Contenus;
    std::vector<uint32_t> EnOrdre;
    std::vector<uint32_t> Rangs;
    std::vector<uint32_t> Changes;
    // The shown articles of a rewrite in place, kept like the rest: a renumbering reuses their pages.
    std::vector<uint32_t> Affiches;
    // The display index's rows that the rewrite in place changed, when it knows them: from that row on, those
    // of the vector (the rewrite's own).
    int32_t PremiereLigneChangee = 0;
    const std::vector<uint32_t>* LignesChangees = nullptr;
    std::vector<uint32_t> NumerosIndex;
    std::vector<const void*> ContenusIndex;
    std::vector<uint8_t> Retenu;
    std::vector<uint32_t> Retenus;
    // The tree sort's own: a parent's children being ordered and the walk's stack. Its other vectors are the
    // flat sort's, whose pages are warm when grouping has just been turned on.
    std::vector<uint32_t> Freres;
    std::vector<std::pair<uint32_t, uint32_t>> Pile;
  };
  TPasseRangs FPasseRangs;

  IPtr<IInterfaceurListe> FInterfaceur;
  TInterfaceurListe* FInterfaceurObjet = nullptr;
  THookXiModification* FHook = nullptr;
  std::unique_ptr<TSelectionManagerLigneRef> FSelection;
  TInfoChamp* FChampPere = nullptr;
  TInfoChamp* FChampEstUnCumul = nullptr;
  TInfoChamp* FChampDeployable = nullptr;
  TInfoChamp* FChampDeploye = nullptr;
  TInfoChamp* FChampValeurTri = nullptr;
  TInfoChamp* FChampVisible = nullptr;
  IPtr<IMajChampBool> FMajVisibilite;
  IPtr<IChampTri> FTriPlat;
  IPtr<IChampTri> FTriParente;
  std::array<void*, 3> FTemporaires{};
  TIndexComparaison_* FIndexAffichageRangs = nullptr;  // the display index by rank, while it is the table's
  TIndexComparaison_* FIndexParPere = nullptr;
  TIndexComparaison_* FIndexReferences = nullptr;
  bool FSelectionDeployee = false;
  // Where the children of each article (by number less the base) start among the children side by side, the
  // next entry where they end, as the last tree sort counted them, while the hook's generation is
  // FGenerationFils: the grid asks the count of each group row it paints, which would otherwise build the index
  // by parent over the whole table.
  std::vector<uint32_t> FDebutsFils;
  uint64_t FGenerationFils = UINT64_MAX;
};

// Typed access to a display table.
template <class T>
struct ITableAff : IInterface {
  ORQ_INTERFACE(ITableAff, IInterface, "{7ABAE126-A6D6-4CA5-8006-CA44173344DC}")
  // "!" before a field sorts it descending, "^" after a text field ignores case and accents; the filter names
  // a Boolean field ("!" before it keeps the articles where it is False), empty for none.
  virtual TIndexComparaison<T>* CreerIndex(bool AUnique, const QStringList& AChamps, const QString& AChampFiltre) = 0;
  virtual TIndexComparaison_* GetIndexParPere() = 0;
  virtual bool TryGetPointeurArticle(uint32_t ANumero, const T*& AArticle) = 0;
  // 0 when a hook refused.
  virtual uint32_t Ajouter(const T& AArticle) = 0;
  virtual bool Modifier(uint32_t ANumero, const T& AArticle) = 0;
  virtual void SupprimerArticle(uint32_t ANumero) = 0;
  virtual std::vector<uint32_t> GetNumeros() = 0;
  virtual void Vider() = 0;
};

template <class T>
class TXiTableAffListe : public TXiTableAffListe_, public ITableAff<T> {
  ORQ_CLASSE(TXiTableAffListe, TXiTableAffListe_)
  ORQ_RELAIS_IINTERFACE
 protected:
  bool ChercherInterface(const TGUID& iid, void** obj) override {
    if (iid == ITableAff<T>::IID) {
      *obj = static_cast<ITableAff<T>*>(this);
      this->_AddRef();
      return true;
    }
    return TXiTableAffListe_::ChercherInterface(iid, obj);
  }

 public:
  TXiTableAffListe() : TXiTableAffListe_(&TArticle<T>::Decrire) {}

  // ITableAff
  TIndexComparaison<T>* CreerIndex(bool AUnique, const QStringList& AChamps, const QString& AChampFiltre) override {
    TModeIndex mode = CreerModeIndex(this, AChampFiltre, AUnique);
    auto comparateur = TComparateurChamps::CreerDepuisChamps(AChamps, InfosChamps());
    return Creer<TIndexComparaison<T>>(this, std::move(comparateur), std::move(mode));
  }
  TIndexComparaison_* GetIndexParPere() override { return TXiTableAffListe_::GetIndexParPere(); }
  bool TryGetPointeurArticle(uint32_t ANumero, const T*& AArticle) override {
    AArticle = static_cast<const T*>(Contenu(ANumero));
    return AArticle != nullptr;
  }
  uint32_t Ajouter(const T& AArticle) override { return TCustomXi::Ajouter(&AArticle); }
  bool Modifier(uint32_t ANumero, const T& AArticle) override { return TCustomXi::Modifier(ANumero, &AArticle); }
  using TCustomXi::Modifier;
  void SupprimerArticle(uint32_t ANumero) override { TCustomXi::SupprimerArticle(ANumero); }
  std::vector<uint32_t> GetNumeros() override { return TCustomXi::GetNumeros(); }
  void Vider() override { TXiTableAffListe_::Vider(); }

  bool Lire(uint32_t ANumero, T& AArticle) const { return TCustomXi::Lire(ANumero, &AArticle); }
  // Raises EExceptionArticleInexistant for a missing number.
  T Article(uint32_t ANumero) const { return *static_cast<const T*>(ContenuArticle(GetArticle(ANumero, 1))); }

  // Typed operations.
  virtual void ArticleParDefaut(T& AArticle) { AArticle = T{}; }
  virtual int32_t ComparerType(const T& A1, const T& A2) { return ComparerSelonTrisType(A1, A2); }
  // ComparerSelonTris on typed rows: the rows' column comparer is called straight, as a sort calls it a million
  // times.
  int32_t ComparerSelonTrisType(const T& A1, const T& A2) {
    return ComparerSelonColonnes(
        [&](int32_t ACol, int32_t& AResultat) { return ComparerColonneType(A1, A2, ACol, AResultat); });
  }
  virtual void RemplirInfosCumulType(TypeInfoCumul& AInfos, uint32_t, const T&) { AInfos = TypeInfoCumul{}; }
  virtual bool ComparerColonneType(const T&, const T&, int32_t, int32_t& AResultat) {
    AResultat = 0;
    return false;
  }
  virtual bool EstDeployableType(uint32_t ANumero, const T& A) {
    return TXiTableAffListe_::EstDeployable(ANumero, &A);
  }
  virtual void ApresDeploiementType(uint32_t, const T&, bool) {}
  virtual bool PasseFiltreType(const T&) { return true; }

  // Sorts copies of the rows, side by side in memory, rather than numbers that point all over the table.
  void OrdonnerNumeros(std::vector<uint32_t>& ANumeros) override {
    std::vector<std::pair<T, uint32_t>> lignes;
    lignes.reserve(ANumeros.size());
    for (uint32_t n : ANumeros) lignes.emplace_back(*static_cast<const T*>(Contenu(n)), n);
    std::stable_sort(lignes.begin(), lignes.end(),
                     [this](const auto& a, const auto& b) { return ComparerType(a.first, b.first) < 0; });
    for (size_t i = 0; i < lignes.size(); ++i) ANumeros[i] = lignes[i].second;
  }

  // The untyped operations go to the typed ones.
  void GetArticleParDefaut(void* AArticle) override { ArticleParDefaut(*static_cast<T*>(AArticle)); }
  bool PasseFiltre(const void* AArticle) override { return PasseFiltreType(*static_cast<const T*>(AArticle)); }
  // Final: the typed forms are the ones to override, which lets a sort call them straight.
  int32_t Comparer(const void* A1, const void* A2) final {
    return ComparerType(*static_cast<const T*>(A1), *static_cast<const T*>(A2));
  }
  void RemplirInfosCumul(TypeInfoCumul& AInfos, uint32_t ANumero, const void* AArticle) override {
    RemplirInfosCumulType(AInfos, ANumero, *static_cast<const T*>(AArticle));
  }
  bool ComparerColonne(const void* A1, const void* A2, int32_t ACol, int32_t& AResultat) final {
    return ComparerColonneType(*static_cast<const T*>(A1), *static_cast<const T*>(A2), ACol, AResultat);
  }
  bool EstDeployable(uint32_t ANumero, const void* AArticle) override {
    return EstDeployableType(ANumero, *static_cast<const T*>(AArticle));
  }
  void ApresDeploiement(uint32_t ANumero, const void* AArticle, bool AValeur) override {
    ApresDeploiementType(ANumero, *static_cast<const T*>(AArticle), AValeur);
  }
};
