/*
 * Keeps a table of articles ready for display as a flat or tree list: which rows show, their rank,
 * which are expanded, and a selection remembered by key fields rather than by line. The list
 * speaks to an interfacer whose relays lead back into the table, while a hook on the table turns
 * article changes into notifications. Visible flags and ranks are written straight into the
 * articles when possible; the indexes that read them are then rebuilt and one notification is
 * sent. Otherwise updaters write them through the table. The fields named in
 * DefinirChampsStructure decide which of these services work.
 */
#include "Listes/TableAffListe.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

// ---- Selection by reference

void TSelectionManagerLigneRef::DefinirSelectionReferences(const std::vector<int32_t>& ALignes) {
  FReferences.Vider();
  for (int32_t ligne : ALignes) AjouterSelectionReference(ligne);
}

// A line is turned into an article number, then into the values of the reference fields. A line
// outside the display gives number 0 and so an empty reference, which is not kept; the same holds
// for a table with no reference fields.
void TSelectionManagerLigneRef::AjouterSelectionReference(int32_t ALigne) {
  const QList<uint32_t> reference = FTable->ReferenceArticle(FTable->NumeroArticleLigne(ALigne));
  if (!reference.isEmpty()) FReferences.Ajouter(reference);
}

// The reference is rebuilt from the article now shown on the line, so this must be called while
// the line still shows the article to deselect. A reference that was not remembered is ignored.
void TSelectionManagerLigneRef::RetirerSelectionReference(int32_t ALigne) {
  const QList<uint32_t> reference = FTable->ReferenceArticle(FTable->NumeroArticleLigne(ALigne));
  if (reference.isEmpty()) return;
  const int32_t i = FReferences.IndexOf(reference);
  if (i >= 0) FReferences.Extraire(i);
}

// ---- Interfacer

TInterfaceurListe::TInterfaceurListe(TCustomXi* ATable)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FTable(ATable) {}

// The relays are the interfacer's way to the table's methods. Until this call, and again after
// Detacher, each forwarding method finds its relay empty and answers false, 0 or an empty list, or
// does nothing.
void TInterfaceurListe::Lier(TRelais ARelais, const QString& ANomClasse, TSelectionManagerLigneRef* ASelection) {
  FRelais = std::move(ARelais);
  FNomClasseTable = ANomClasse;
  FSelection = ASelection;
}

// The interfacer is counted by references and may outlive its table. The relays hold lambdas that
// captured the table, so they are emptied along with the plain pointers: a late call from the grid
// then gets the default answer.
void TInterfaceurListe::Detacher() {
  FTable = nullptr;
  FRelais = TRelais{};
  FSelection = nullptr;
  FIndexAffichage = nullptr;
}

// The columns are stored before the ranks are recalculated, so that a comparison that reads them
// from here meets the new ones.
void TInterfaceurListe::SetColonnesTri(const TypeColonnesTri& AColonnes) {
  FColonnesTri = AColonnes;
  if (FRelais.RecalculerTri) FRelais.RecalculerTri();
}

bool TInterfaceurListe::GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfos) {
  return FRelais.GetInfosCumul && FRelais.GetInfosCumul(ANumero, AInfos);
}

bool TInterfaceurListe::DeployerNumero(uint32_t ANumero, bool AValeur, TypeEtatDeploiement& AEtat,
                                       std::vector<uint32_t>& ALignes) {
  // Cleared before the relay is tried, so that a caller who reuses its vector does not find the
  // rows of an earlier call when the answer is false.
  ALignes.clear();
  return FRelais.DeployerNumero && FRelais.DeployerNumero(ANumero, AValeur, AEtat, ALignes);
}

bool TInterfaceurListe::DeployerNumeros(const std::vector<uint32_t>& ANumeros, bool AValeur,
                                        TypeEtatDeploiement& AEtat, std::vector<uint32_t>& ALignes) {
  ALignes.clear();
  return FRelais.DeployerNumeros && FRelais.DeployerNumeros(ANumeros, AValeur, AEtat, ALignes);
}

bool TInterfaceurListe::ToutDeployer(bool AValeur, TypeEtatDeploiement& AEtat, std::vector<uint32_t>& ALignes) {
  ALignes.clear();
  return FRelais.ToutDeployer && FRelais.ToutDeployer(AValeur, AEtat, ALignes);
}

bool TInterfaceurListe::ToutEstDeploye() { return FRelais.ToutEstDeploye && FRelais.ToutEstDeploye(); }

std::vector<uint32_t> TInterfaceurListe::GetListeFils(uint32_t ANumeroPere, bool AFilsDirects, bool ATrier) {
  if (!FRelais.GetListeFils) return {};
  return FRelais.GetListeFils(ANumeroPere, AFilsDirects, ATrier);
}

uint32_t TInterfaceurListe::GetNumeroParent(uint32_t ANumero) {
  return FRelais.GetNumeroParent ? FRelais.GetNumeroParent(ANumero) : 0;
}

bool TInterfaceurListe::AFils(uint32_t ANumero) { return FRelais.AFils && FRelais.AFils(ANumero); }

void TInterfaceurListe::DefinirSelectionReferences(const std::vector<int32_t>& ALignes) {
  if (FSelection) FSelection->DefinirSelectionReferences(ALignes);
}

void TInterfaceurListe::AjouterSelectionReference(int32_t ALigne) {
  if (FSelection) FSelection->AjouterSelectionReference(ALigne);
}

void TInterfaceurListe::RetirerSelectionReference(int32_t ALigne) {
  if (FSelection) FSelection->RetirerSelectionReference(ALigne);
}

void TInterfaceurListe::RestaurerSelection() {
  if (FRelais.RestaurerSelection) FRelais.RestaurerSelection();
}

bool TInterfaceurListe::AvecSelectionParReference() {
  return FRelais.AvecSelectionParReference && FRelais.AvecSelectionParReference();
}

// ---- Change hook

THookXiModification::THookXiModification(TCustomXi* ATable, IPtr<IInterfaceurListe> AInterfaceur,
                                         TAvantSuppression AAvantSuppression)
    : THookXi(ATable), FInterfaceur(std::move(AInterfaceur)), FAvantSuppression(std::move(AAvantSuppression)) {}

// FGeneration marks changes of the tree's shape, which NombreFils compares with the generation of
// its cached counts. A modification that leaves the parent as it was does not move it; with no
// parent field known, each modification does. No modification is refused here.
bool THookXiModification::PeutModifier(uint32_t, const void* AAncien, const void* ANouveau) {
  if (!FChampPere || TCustomXi::LireCardinal(AAncien, FChampPere) != TCustomXi::LireCardinal(ANouveau, FChampPere))
    ++FGeneration;
  return true;
}

// Between DebutRegroupement and FinRegroupement the numbers are only collected; outside them each
// modified article gives a notification of its own. An article modified twice in one grouping is
// listed twice.
void THookXiModification::ApresModification(uint32_t ANumero) {
  ++FGenerationArticles;
  if (FRegroupement)
    FModifies.push_back(ANumero);
  else
    Notifier({ANumero}, cModifModification);
}

void THookXiModification::AvantSuppression(const std::vector<uint32_t>& ANumeros) {
  ++FGeneration;
  ++FGenerationArticles;
  if (FAvantSuppression) FAvantSuppression(ANumeros);
}

// Emptying counts as the removal of every article: both generations move, and the callback
// receives all the numbers as it would for a deletion.
void THookXiModification::Vider() {
  ++FGeneration;
  ++FGenerationArticles;
  if (FAvantSuppression) FAvantSuppression(FTable->GetNumeros());
}

void THookXiModification::DebutRegroupement() {
  FRegroupement = true;
  FModifies.clear();
}

// The flag is lowered and the list moved out before notifying, so a handler that modifies articles
// in turn is notified directly and does not add to the list being walked. Nothing is sent when
// nothing was modified.
void THookXiModification::FinRegroupement() {
  FRegroupement = false;
  std::vector<uint32_t> modifies = std::move(FModifies);
  FModifies.clear();
  if (!modifies.empty()) Notifier(modifies, cModifModification);
}

void THookXiModification::Notifier(const std::vector<uint32_t>& ANumeros, uint8_t AGenre) {
  if (!FInterfaceur) return;
  // The grid may change its handler at any time: read it at each change.
  if (const TSurModificationListe evenement = FInterfaceur->GetSurModification()) evenement(ANumeros, AGenre);
}

// ---- Display table

TXiTableAffListe_::TXiTableAffListe_(TClasseArticleXi AClasseArticle) : TCustomXi(AClasseArticle) {
  IPtr<TInterfaceurListe> interfaceur = CreerInterface<TInterfaceurListe>(this);
  FInterfaceurObjet = interfaceur.get();
  FSelection = CreerUnique<TSelectionManagerLigneRef>(this);
  TInterfaceurListe::TRelais relais;
  relais.GetInfosCumul = [this](uint32_t n, TypeInfoCumul& i) { return GetInfosCumul(n, i); };
  relais.DeployerNumero = [this](uint32_t n, bool v, TypeEtatDeploiement& e, std::vector<uint32_t>& l) {
    return DeployerNumero(n, v, e, l);
  };
  relais.DeployerNumeros = [this](const std::vector<uint32_t>& n, bool v, TypeEtatDeploiement& e,
                                  std::vector<uint32_t>& l) { return DeployerNumeros(n, v, e, l); };
  relais.ToutDeployer = [this](bool v, TypeEtatDeploiement& e, std::vector<uint32_t>& l) {
    return ToutDeployer(v, e, l);
  };
  relais.ToutEstDeploye = [this] { return ToutEstDeploye(); };
  relais.GetListeFils = [this](uint32_t n, bool d, bool t) { return GetListeFils(n, d, t); };
  relais.GetNumeroParent = [this](uint32_t n) { return GetNumeroParent(n); };
  relais.AFils = [this](uint32_t n) { return AFils(n); };
  relais.RecalculerTri = [this] { RecalculerTri(); };
  relais.RestaurerSelection = [this] { RestaurerSelection(TypeModeRestauration::mrAbandonner); };
  relais.AvecSelectionParReference = [this] { return AvecSelectionParReference(); };
  interfaceur->Lier(std::move(relais), ClassName(), FSelection.get());
  interfaceur->SetSurColonnesAffichees([this](const QStringList& noms) { SurColonnesAffichees(noms); });
  FInterfaceur = interfaceur;
  FHook = Creer<THookXiModification>(this, FInterfaceur,
                                     [this](const std::vector<uint32_t>& n) { AvantSuppression(n); });
  AjouterHook(FHook);
  // The work articles have separate uses, because one operation may need several at once: 0 holds
  // the copy being modified by ChangerDeploiement, 1 the article handed to ApresDeploiement or
  // RemplirInfosCumul, 2 the key of a search. A table whose articles have no size gets none.
  if (Description().FTailleArticle > 0)
    for (void*& t : FTemporaires) t = AllouerArticleTemporaire(true);
}

TXiTableAffListe_::~TXiTableAffListe_() {
  // The destruction event goes first, while the hook, the interfacer and the articles are still in
  // place for the handler to use.
  if (const TSurDestructionListe evenement = FInterfaceur->GetSurDestruction()) evenement(this);
  RetirerHook(FHook);
  FHook->Oublier();
  FHook->Liberer();
  FHook = nullptr;
  AvantSuppression(GetNumeros());
  // This handler captures the table too but is not one of the relays, so Detacher would leave it
  // set.
  FInterfaceur->SetSurColonnesAffichees(nullptr);
  // The grid may still hold the interfacer: it must no longer reach this table.
  FInterfaceurObjet->Detacher();
  FInterfaceurObjet = nullptr;
  FInterfaceur = nullptr;
  FSelection.reset();
  FMajVisibilite = nullptr;
  FTriPlat = nullptr;
  FTriParente = nullptr;
  for (void*& t : FTemporaires)
    if (t) LibererArticleTemporaire(std::exchange(t, nullptr), true);
}

// Null stands for a field the table does not have: an empty name, a name not found, or a field
// whose type differs from AType. A null AType accepts any type. The callers keep the null and test
// it before using the field.
TInfoChamp* TXiTableAffListe_::ChampNomme(TCustomXi* ATable, const QString& ANom, PTypeInfo AType) {
  if (ANom.isEmpty()) return nullptr;
  TInfoChamp* champ = TInfosChamps::GetInfoChamp(ATable->InfosChamps(), ANom);
  return champ && (!AType || champ->GetTypeInfo() == AType) ? champ : nullptr;
}

void TXiTableAffListe_::DefinirChampsStructure(const QString& APere, const QString& AEstUnCumul,
                                               const QString& ADeployable, const QString& ADeploye,
                                               const QString& AValeurTri, const QString& AVisible) {
  // The constructor took the class name while a derived table was not built yet, so it is taken
  // again here.
  FInterfaceurObjet->SetNomClasseTable(ClassName());
  FChampPere = ChampNomme(this, APere, TypeInfo<uint32_t>());
  FHook->SetChampPere(FChampPere);
  // No real generation is expected to reach this value: the child counts made with a former parent
  // field are thereby out of date, and NombreFils stops reading them.
  FGenerationFils = UINT64_MAX;
  FChampEstUnCumul = ChampNomme(this, AEstUnCumul, TypeInfo<bool>());
  FChampDeployable = ChampNomme(this, ADeployable, TypeInfo<bool>());
  FChampDeploye = ChampNomme(this, ADeploye, TypeInfo<bool>());
  FChampValeurTri = ChampNomme(this, AValeurTri, nullptr);
  FChampVisible = ChampNomme(this, AVisible, TypeInfo<bool>());
  FInterfaceur->SetAvecArborescence(!APere.isEmpty());
  // With a sort field the display index is ordered by the rank written in it; without one, a
  // comparison that finds all articles equal is used. In both cases the visible field, when there
  // is one, serves as the filter.
  QStringList cle;
  if (FChampValeurTri) cle << FChampValeurTri->NomChamp();
  TIndexComparaison_* affichage =
      cle.isEmpty() ? CreerIndex(this, [](const void*, const void*, int32_t) { return 0; }, false,
                                 FChampVisible ? FChampVisible->NomChamp() : QString())
                    : CreerIndexChamps(this, cle, false, FChampVisible ? FChampVisible->NomChamp() : QString());
  SetIndexAffichage(affichage);
  // Set only when the display index is ordered by rank. The shortcuts that load it from an order
  // already known depend on this pointer and do not apply when it is null.
  FIndexAffichageRangs = cle.isEmpty() ? nullptr : affichage;
  FTriPlat = nullptr;
  FTriParente = nullptr;
  // The updaters write the rank as a 32-bit integer: a sort field of another type is only read.
  if (!FChampValeurTri ||
      (FChampValeurTri->GetTypeInfo() != TypeInfo<uint32_t>() && FChampValeurTri->GetTypeInfo() != TypeInfo<int32_t>()))
    return;
  auto comparaison = [this](const void* a, const void* b, int32_t) { return Comparer(a, b); };
  FTriPlat = CreerChampTri(FChampValeurTri->NomChamp(), comparaison);
  if (FChampPere) FTriParente = CreerChampTriAvecParente(FChampValeurTri->NomChamp(), FChampPere->NomChamp(), comparaison);
}

IPtr<IChampTri> TXiTableAffListe_::CreerChampTri(const QString& ANomChamp, TComparateurContenu_ AComparaison) {
  return ::CreerChampTri(this, ANomChamp, std::move(AComparaison));
}

IPtr<IChampTri> TXiTableAffListe_::CreerChampTriAvecParente(const QString& ANomChampTri, const QString& ANomChampPere,
                                                            TComparateurContenu_ AComparaison) {
  return ::CreerChampTriAvecParente(this, ANomChampTri, ANomChampPere, std::move(AComparaison));
}

void TXiTableAffListe_::SurColonnesAffichees(const QStringList&) {}
void TXiTableAffListe_::AvantSuppression(const std::vector<uint32_t>&) {}
void TXiTableAffListe_::ApresDeploiement(uint32_t, const void*, bool) {}

void TXiTableAffListe_::LignesApresDeploiement(TypeEtatDeploiement&, std::vector<uint32_t>& ALignes) {
  ALignes.clear();
}

bool TXiTableAffListe_::GetAvecArborescence() { return FInterfaceur->GetAvecArborescence(); }

void TXiTableAffListe_::SetAvecArborescence(bool AValeur) {
  FInterfaceur->SetAvecArborescence(AValeur);
  // Visibility depends on the tree mode just changed. Its updater exists only once
  // RecalculerVisibilite has run, so a table whose visibility was never computed is not computed
  // here for the first time.
  if (FMajVisibilite) RecalculerVisibilite();
  if (AvecChampTri()) RecalculerTri();
}

// ---- Visibility

bool TXiTableAffListe_::EstLigneAffichable(uint32_t ANumero) {
  // A row shows when it passes the filter and, in tree mode, when its parent is both expanded and
  // visible. Since the parent's own flag was decided the same way, one level is enough to stand
  // for all the ancestors, provided parents are evaluated before their children. If A is expanded
  // and its child B collapsed, B shows but a child of B does not.
  if (!FChampVisible) return true;
  const bool arborescence = FPasseVisibilite ? FPasseVisibilite->Arborescence : GetAvecArborescence();
  if (arborescence && !FSelectionDeployee) {
    // Set first: expanding the ancestors rewrites articles, which must not come back here.
    FSelectionDeployee = true;
    DeployerAncetresSelection();
  }
  // The difference is unsigned: a number below Base() becomes a very large index, fails the size
  // test and is read through Contenu instead of the contents gathered by the pass.
  const size_t indice = ANumero - Base();
  const bool enPasse = FPasseVisibilite && indice < FPasseVisibilite->Contenus.size();
  const void* article = enPasse ? FPasseVisibilite->Contenus[indice] : Contenu(ANumero);
  if (!article || !PasseFiltre(article)) return false;
  const uint32_t pere = FChampPere ? FChampPere->GetCardinal(article) : 0;
  if (pere == 0 || !arborescence) return true;
  const size_t indicePere = pere - Base();
  // The states are ordered so that those from FilsCaches up mean the parent is done. A parent not
  // yet done, as when parents form a loop, or absent from the table, falls through to the reading
  // of its own fields below.
  if (enPasse && pere > Base() && indicePere < FPasseVisibilite->Etat.size() &&
      FPasseVisibilite->Etat[indicePere] >= TPasseVisibilite::FilsCaches)
    return FPasseVisibilite->Etat[indicePere] == TPasseVisibilite::FilsMontres;
  const void* parent = Contenu(pere);
  return parent && LireBooleen(parent, FChampDeploye) && LireBooleen(parent, FChampVisible);
}

// Opens the ancestors of each remembered article that still exists and passes the filter, so that
// the selection can be shown. The callers set FSelectionDeployee first. The set of numbers met
// stops a climb at an ancestor already collected: with 7 and 8 selected under 3, itself under 1,
// the first climb gives 3 and 1 and the second stops at 3. It also ends a climb through parents
// that loop.
void TXiTableAffListe_::DeployerAncetresSelection() {
  std::vector<uint32_t> ancetres;
  std::unordered_set<uint32_t> vus;
  for (int32_t i = 0; i < FSelection->References().Count(); ++i) {
    const uint32_t numero = ArticleDeReference(FSelection->References()[i]);
    const void* article = numero ? Contenu(numero) : nullptr;
    if (!article || !PasseFiltre(article)) continue;
    for (uint32_t a = GetNumeroParent(numero); a != 0 && vus.insert(a).second; a = GetNumeroParent(a))
      ancetres.push_back(a);
  }
  // With no parent field GetNumeroParent gives 0 and the list stays empty, so the index by parent,
  // which is null in that case, is not reached.
  if (!FChampDeploye || ancetres.empty()) return;
  // Parents in the order of the index by parent, so that the handlers see them as the list would.
  for (uint32_t a : GetIndexParPere()->FiltrerEtTrierNumeros(ancetres, true))
    if (ChangerDeploiement(a, true)) {
      Lire(a, FTemporaires[1]);
      ApresDeploiement(a, FTemporaires[1], true);
    }
}

// The rewrite in place is tried first; the updater does the work when that is refused.
// FSelectionDeployee is lowered at the end, on an exception too, so that the next calculation
// opens the ancestors of the selection again.
void TXiTableAffListe_::RecalculerVisibilite() {
  if (!FChampVisible) return;
  if (!FMajVisibilite) {
    auto predicat = [this](uint32_t n, const void*) { return EstLigneAffichable(n); };
    FMajVisibilite = FChampPere ? CreerCalculChampBoolAvecParente(this, FChampVisible->NomChamp(),
                                                                  FChampPere->NomChamp(), predicat)
                                : CreerCalculChampBool(this, FChampVisible->NomChamp(), predicat);
  }
  try {
    if (!ReecrireVisibilite()) FMajVisibilite->MettreAJour();
  } catch (...) {
    FSelectionDeployee = false;
    throw;
  }
  FSelectionDeployee = false;
}

// ---- Sort order

int32_t TXiTableAffListe_::GetSensTri(int32_t ANiveau) const {
  // Sort levels count from 1 and the directions are stored from 0: level 2 reads element 1. A
  // level other than 1 and 2 gets the direction 1.
  if (ANiveau < 1 || ANiveau > 2) return 1;
  return FInterfaceur->GetSensTris()[static_cast<size_t>(ANiveau - 1)];
}

int32_t TXiTableAffListe_::ComparerSelonTris(const void* AArticle1, const void* AArticle2) {
  return ComparerSelonColonnes([&](int32_t ACol, int32_t& AResultat) {
    return ComparerColonne(AArticle1, AArticle2, ACol, AResultat);
  });
}

// Ranks the rows with the tree updater in tree mode when there is one, otherwise with the flat
// one; with neither, nothing is done. The rows may have moved, so the selected lines are found
// again from the references. mrGarder keeps the references of articles that have no line at
// present.
void TXiTableAffListe_::RecalculerTri() {
  IChampTri* tri = GetAvecArborescence() && FTriParente ? FTriParente.get() : FTriPlat.get();
  if (!tri) return;
  if (tri == FTriPlat.get() ? ReecrireRangs() : ReecrireRangsParente()) {
    RestaurerSelection(TypeModeRestauration::mrGarder);
    return;
  }
  // One notification for every rank rewritten, not one per row.
  FHook->DebutRegroupement();
  try {
    tri->Recalculer();
  } catch (...) {
    // The grouping must be closed on an exception as well: the hook would otherwise keep
    // collecting modifications and the list would no longer hear of them.
    FHook->FinRegroupement();
    throw;
  }
  FHook->FinRegroupement();
  RestaurerSelection(TypeModeRestauration::mrGarder);
}

// ---- Computed fields rewritten in bulk

bool TXiTableAffListe_::FiltreSurVisible(const TIndexComparaison_* AIndex) const {
  // True when the index keeps an article exactly when its visible flag is true. Fields are
  // compared by their offset in the article, and both modes are tested because a filter may also
  // keep the false ones.
  const TFiltreChampBool* filtre = AIndex->FiltreChampBool();
  return filtre && FChampVisible && filtre->Offset() == FChampVisible->Offset() &&
         filtre->Mode(false) == modeNonIndexe && filtre->Mode(true) != modeNonIndexe;
}

void TXiTableAffListe_::ReconstruireIndexes(const TInfoChamp* AChamp, const std::vector<uint32_t>& ANumeros,
                                            const std::vector<uint32_t>* AOrdre, const std::vector<uint32_t>* AVrais,
                                            const std::vector<uint32_t>* AAffiches,
                                            const std::vector<uint32_t>* AChanges, bool AAffichageAJour) {
  // Brings each index up to date after AChamp was written directly into the articles. ANumeros
  // holds the candidates for a rebuild; the optional lists spare work: AOrdre is the order by
  // rank, AVrais the articles where the field is now true, AAffiches the shown articles in order,
  // AChanges those whose field turned. An index that neither sorts nor filters on the field is
  // left as it is.
  for (THookXi* hook : Hooks()) {
    auto* index = dynamic_cast<TIndexComparaison_*>(hook);
    if (!index) continue;
    // The display index sorted by rank can be loaded from an order already known, without
    // comparisons. AAffiches is usable only if the index filters on the visible flag alone;
    // otherwise its filter is applied to AOrdre.
    if (AOrdre && index == FIndexAffichageRangs && GetIndexAffichage() == index) {
      if (AAffichageAJour) continue;
      if (AAffiches && FiltreSurVisible(index))
        index->RechargerGardes(*AAffiches);
      else
        RechargerIndexAffichage(*AOrdre);
      continue;
    }
    // An index over a comparer of its own may read any field.
    bool lit = index->Champs().empty();
    for (const TInfoChamp* champ : index->Champs()) lit = lit || champ->Offset() == AChamp->Offset();
    const TFiltreChampBool* filtre = index->FiltreChampBool();
    const bool filtreSurChamp = filtre && filtre->Offset() == AChamp->Offset();
    if (!lit && !filtreSurChamp) continue;
    // A group row shown or hidden need not rebuild an index of a million rows.
    if (!lit && AChanges && AChanges->size() * 16 < ANumeros.size() && ChangerFiltreIndex(index, *AChanges)) continue;
    // Reached also when ChangerFiltreIndex gave up halfway: the emptying discards its partial
    // changes before the index is filled again.
    index->Vider();
    // An index filtered on the field holds none of the articles where the filter leaves it out.
    const std::vector<uint32_t>& candidats =
        !lit && filtreSurChamp && AVrais && filtre->Mode(false) == modeNonIndexe ? *AVrais : ANumeros;
    for (uint32_t n : candidats)
      if (index->PeutAjouter(n, Contenu(n))) index->ApresAjout(n);
  }
}

// Applies the index's filter to every article in the order of ListerContenus, then walks AOrdre
// and keeps the numbers retained. A number outside the table's range or without an article is
// skipped, and the relative order of AOrdre is kept, so the index needs no sort.
void TXiTableAffListe_::RechargerIndexAffichage(const std::vector<uint32_t>& AOrdre) {
  TPasseRangs& passe = FPasseRangs;
  std::vector<uint32_t>& numeros = passe.NumerosIndex;
  std::vector<const void*>& contenus = passe.ContenusIndex;
  ListerContenus(numeros, contenus);
  std::vector<uint8_t>& retenu = passe.Retenu;
  retenu.assign(contenus.size(), 0);
  for (uint32_t n : numeros) retenu[n - Base()] = FIndexAffichageRangs->Mode(contenus[n - Base()]) != modeNonIndexe;
  std::vector<uint32_t>& retenus = passe.Retenus;
  retenus.clear();
  retenus.reserve(numeros.size());
  for (uint32_t n : AOrdre)
    if (n > Base() && n - Base() < retenu.size() && retenu[n - Base()]) retenus.push_back(n);
  FIndexAffichageRangs->RechargerGardes(retenus);
}

// Moves only the changed articles in or out of an index. AIndex must have a boolean filter on the
// field, and the field of each article in AChanges must really have turned, since an article that
// now passes is added without looking whether it is already there. False tells the caller to
// rebuild the index.
bool TXiTableAffListe_::ChangerFiltreIndex(TIndexComparaison_* AIndex, const std::vector<uint32_t>& AChanges) {
  const TFiltreChampBool* filtre = AIndex->FiltreChampBool();
  for (uint32_t n : AChanges) {
    const void* contenu = Contenu(n);
    // The field turned: the article was in the index exactly when it no longer passes.
    if (filtre->Filtrer(contenu) != modeNonIndexe) {
      if (AIndex->PeutAjouter(n, contenu)) AIndex->ApresAjout(n);
      continue;
    }
    // The removal must take exactly one element away. Any other count means the index did not hold
    // the article as supposed, and its content can no longer be relied on for the shortcut.
    const int32_t avant = AIndex->NbElements();
    AIndex->AvantSuppression({n});
    if (AIndex->NbElements() != avant - 1) return false;
  }
  return true;
}

uint64_t TXiTableAffListe_::GenerationArticles() const { return FHook->GenerationArticles(); }

bool TXiTableAffListe_::ReecritureEnPlacePossible() const {
  // Inside a transaction every change must be journaled, and a hook of another kind must see every change:
  // the updaters then write through Modifier.
  if (EnTransaction()) return false;
  for (THookXi* hook : Hooks())
    if (hook != FHook && !dynamic_cast<TIndexComparaison_*>(hook)) return false;
  return true;
}

// Gives the articles the ranks 1 to n in sort order. False means that nothing was written and that
// the updater must do it; true covers the case where no rank changed.
bool TXiTableAffListe_::ReecrireRangs() {
  if (!ReecritureEnPlacePossible()) return false;
  if (NbArticles() <= 1) return true;
  TPasseRangs& passe = FPasseRangs;
  std::vector<uint32_t>& numeros = passe.Numeros;
  std::vector<const void*>& contenus = passe.Contenus;
  ListerContenus(numeros, contenus);
  std::vector<uint32_t>& enOrdre = passe.EnOrdre;
  enOrdre.assign(numeros.begin(), numeros.end());
  OrdonnerNumeros(enOrdre);
  // The ranks are written in number order, the order of the articles in memory.
  std::vector<uint32_t>& rangs = passe.Rangs;
  // The last number listed must be the highest, as it sets the size. With Base() 0 and articles 1,
  // 2, 3 sorted as 3, 1, 2, the vector becomes 2, 3, 1: article 1 has rank 2, article 2 rank 3 and
  // article 3 rank 1.
  rangs.assign(numeros.back() - Base(), 0);
  for (size_t i = 0; i < enOrdre.size(); ++i) rangs[enOrdre[i] - Base() - 1] = static_cast<uint32_t>(i + 1);
  std::vector<uint32_t>& changes = passe.Changes;
  changes.clear();
  for (uint32_t n : numeros) {
    // The article is written without passing through Modifier, so the hooks see nothing of it.
    // That is why the indexes are rebuilt and the notification sent by hand afterwards, with the
    // rows whose rank really changed.
    void* contenu = const_cast<void*>(contenus[n - Base()]);
    const uint32_t rang = rangs[n - Base() - 1];
    if (LireCardinal(contenu, FChampValeurTri) == rang) continue;
    EcrireCardinal(contenu, FChampValeurTri, rang);
    changes.push_back(n);
  }
  if (changes.empty()) return true;
  ReconstruireIndexes(FChampValeurTri, numeros, &enOrdre);
  NotifierChangesRangs();
  return true;
}

void TXiTableAffListe_::NotifierChangesRangs() {
  std::vector<uint32_t>& changes = FPasseRangs.Changes;
  // The notification may sort again: it holds the rows changed while the pass keeps vectors of its own.
  std::vector<uint32_t> notifies;
  notifies.swap(changes);
  FHook->NotifierModifications(notifies);
  // The buffer is given back to the pass unless a nested sort has already left one at least as
  // large there. It is emptied first, since its numbers have been notified.
  if (changes.capacity() < notifies.capacity()) {
    notifies.clear();
    changes.swap(notifies);
  }
}

// Gives the number of rows of the display index when a rewrite may replace some of them in their
// places, and -1 when it must give all the shown articles instead: the index in use is not the one
// sorted by rank, its filter is not the visible flag, or articles are waiting in it.
int32_t TXiTableAffListe_::LignesAffichageModifiables() {
  if (!FIndexAffichageRangs || GetIndexAffichage() != FIndexAffichageRangs || !FiltreSurVisible(FIndexAffichageRangs))
    return -1;
  // Articles waiting to be placed would be sorted first, all of them after a filling: the caller's walk over
  // every article costs less, and the reload that follows drops them.
  if (FIndexAffichageRangs->AEnAttente()) return -1;
  return FIndexAffichageRangs->NbElements();
}

// Called by a rewrite under ReecrireEnPlace, after LignesAffichageModifiables gave a count of
// rows. Only the address of ALignes is kept, and it is read after the rewrite has returned, so the
// vector must live longer than the rewrite's own locals.
void TXiTableAffListe_::RemplacerLignesAffichage(int32_t APremiere, const std::vector<uint32_t>& ALignes) {
  FPasseRangs.PremiereLigneChangee = APremiere;
  FPasseRangs.LignesChangees = &ALignes;
}

// Runs a rewrite that changes AChamp directly in the articles, then updates the indexes and
// notifies. The rewrite fills AOrdre and AChanges, and either AAffiches or the rows given to
// RemplacerLignesAffichage. False means that AReecrire was not called at all.
bool TXiTableAffListe_::ReecrireEnPlace(
    const TInfoChamp* AChamp, std::vector<uint32_t>& AOrdre,
    const std::function<void(std::vector<uint32_t>& AOrdre, std::vector<uint32_t>& AAffiches,
                             std::vector<uint32_t>& AChanges)>& AReecrire) {
  if (!ReecritureEnPlacePossible()) return false;
  // The buffers of the last pass: a tree of 100 000 nodes would otherwise pay fresh pages on every renumbering.
  std::vector<uint32_t>& affiches = FPasseRangs.Affiches;
  std::vector<uint32_t>& changes = FPasseRangs.Changes;
  // Cleared before the rewrite, so that a pointer left from an earlier one cannot pass for its
  // answer.
  FPasseRangs.LignesChangees = nullptr;
  AReecrire(AOrdre, affiches, changes);
  // The rows that changed, when the rewrite told them: it did not fill the shown articles then.
  const std::vector<uint32_t>* lignesChangees = std::exchange(FPasseRangs.LignesChangees, nullptr);
  if (changes.empty()) {
    // The rows did not change, but the articles added since the display index was last read wait there to be
    // placed, all of them after a filling: taken from the shown rows in order, they need no sort.
    if (!lignesChangees && FIndexAffichageRangs && GetIndexAffichage() == FIndexAffichageRangs &&
        FIndexAffichageRangs->AEnAttente() && FiltreSurVisible(FIndexAffichageRangs))
      FIndexAffichageRangs->RechargerGardes(affiches);
    return true;
  }
  // Those rows rewritten in their places of the display index, the others kept; otherwise the index is reloaded,
  // from the shown articles when the rewrite gave them, else from AOrdre.
  const bool affichageAJour =
      lignesChangees && FIndexAffichageRangs->RemplacerPlaces(FPasseRangs.PremiereLigneChangee, *lignesChangees);
  // Every number is needed only by an index that is not the display index reloaded from AOrdre.
  const bool autresIndexes = GetIndexAffichage() != FIndexAffichageRangs ||
                             std::any_of(Hooks().begin(), Hooks().end(), [this](THookXi* AHook) {
                               return AHook != FIndexAffichageRangs && dynamic_cast<TIndexComparaison_*>(AHook);
                             });
  // Skipped only when the rows were replaced in place and no other index exists. With the display
  // index alone to reload, an empty list of numbers is passed, because AOrdre or the shown
  // articles are enough for it.
  if (autresIndexes || !affichageAJour)
    ReconstruireIndexes(AChamp, autresIndexes ? GetNumeros() : std::vector<uint32_t>(), &AOrdre, nullptr,
                        lignesChangees ? nullptr : &affiches, nullptr, affichageAJour);
  // The notification may renumber again: it holds the rows changed while the pass keeps its buffers. The
  // buffer comes back with its size, which every rewrite sets before writing into it.
  std::vector<uint32_t> notifies;
  notifies.swap(changes);
  FHook->NotifierModifications(notifies);
  if (changes.capacity() < notifies.capacity()) changes.swap(notifies);
  return true;
}

// Computes every visible flag in one pass and writes those that differ. False leaves the work to
// the updater; the ancestors of the selection may not have been opened then, as the test comes
// first.
bool TXiTableAffListe_::ReecrireVisibilite() {
  if (!ReecritureEnPlacePossible()) return false;
  TPasseVisibilite& passe = FPasse;
  passe.Arborescence = GetAvecArborescence();
  if (passe.Arborescence && !FSelectionDeployee) {
    // Before the contents are taken: expanding the selection's ancestors rewrites articles.
    FSelectionDeployee = true;
    DeployerAncetresSelection();
  }
  // Each article after its parent, each once, whatever the parents form; every article read once.
  ListerContenus(passe.Numeros, passe.Contenus);
  if (passe.Numeros.empty()) return true;
  const size_t taille = passe.Contenus.size();
  passe.Etat.assign(taille, TPasseVisibilite::Inconnu);
  passe.Changes.clear();
  passe.Visibles.clear();
  auto indice = [this](uint32_t n) { return static_cast<size_t>(n - Base()); };
  // From here EstLigneAffichable reads the contents and parent states of the pass. The pointer is
  // put back to null on an exception too, otherwise later calls would read contents that may have
  // changed.
  FPasseVisibilite = &passe;
  try {
    auto traiter = [&](uint32_t a) {
      const bool valeur = EstLigneAffichable(a);
      void* contenu = const_cast<void*>(passe.Contenus[indice(a)]);
      // The state combines the value just found with the expanded flag, not with the visible
      // field, which still holds the former value at this point. The children met later read this
      // state.
      passe.Etat[indice(a)] = valeur && LireBooleen(contenu, FChampDeploye) ? TPasseVisibilite::FilsMontres
                                                                           : TPasseVisibilite::FilsCaches;
      if (valeur) passe.Visibles.push_back(a);
      if (LireBooleen(contenu, FChampVisible) == valeur) return;
      FChampVisible->SetBoolean(contenu, valeur);
      passe.Changes.push_back(a);
    };
    // A parent still to meet: one that exists and is neither done nor on the path being climbed.
    auto aRencontrer = [&](uint32_t a) {
      // The first test leaves out 0, the parent of a root, and keeps the subtraction from
      // wrapping. An article whose parent does not exist is therefore treated at once, and in tree
      // mode it is hidden.
      return a > Base() && indice(a) < taille && passe.Etat[indice(a)] == TPasseVisibilite::Inconnu &&
             passe.Contenus[indice(a)];
    };
    auto pereDe = [&](uint32_t a) { return FChampPere ? FChampPere->GetCardinal(passe.Contenus[indice(a)]) : 0; };
    for (uint32_t n : passe.Numeros) {
      if (passe.Etat[indice(n)] != TPasseVisibilite::Inconnu) continue;
      if (!aRencontrer(pereDe(n))) {
        traiter(n);
        continue;
      }
      passe.Chemin.clear();
      // Climbs to the first ancestor already done or missing, then treats the path from the top
      // down. If 5 is under 9 and 9 under 2, article 2 is done first; at 5 the path becomes 5, 9
      // and is treated as 9, then 5. Marking each step EnChemin ends the climb when parents loop.
      for (uint32_t a = n; aRencontrer(a); a = pereDe(a)) {
        passe.Etat[indice(a)] = TPasseVisibilite::EnChemin;
        passe.Chemin.push_back(a);
      }
      for (auto it = passe.Chemin.rbegin(); it != passe.Chemin.rend(); ++it) traiter(*it);
    }
  } catch (...) {
    FPasseVisibilite = nullptr;
    throw;
  }
  FPasseVisibilite = nullptr;
  // With no flag turned, the indexes are still right and neither a rebuild nor a notification is
  // needed.
  if (passe.Changes.empty()) return true;
  // Every article was met (each starts its own path), so the shown ones are exactly those now true.
  // Met in number order but where a parent came after its child: a sort only then.
  if (!std::is_sorted(passe.Visibles.begin(), passe.Visibles.end()))
    std::sort(passe.Visibles.begin(), passe.Visibles.end());
  ReconstruireIndexes(FChampVisible, passe.Numeros, nullptr, &passe.Visibles, nullptr, &passe.Changes);
  // The notification may come back here: it holds the list while the pass keeps a vector of its own.
  std::vector<uint32_t> changes;
  changes.swap(passe.Changes);
  FHook->NotifierModifications(changes);
  if (passe.Changes.capacity() < changes.capacity()) {
    changes.clear();
    passe.Changes.swap(changes);
  }
  return true;
}

// Recalculates the flags of the given articles only: descendants left out of ANumeros keep theirs
// even when the parent's turns. False means that nothing was written because a rewrite in place is
// not possible; numbers without an article are skipped.
bool TXiTableAffListe_::RecalculerVisibiliteDe(const std::vector<uint32_t>& ANumeros) {
  if (!FChampVisible) return true;
  if (!ReecritureEnPlacePossible()) return false;
  std::vector<uint32_t> changes;
  // In the order given: a parent given before its children is read by them as it now is.
  FSelectionDeployee = true;
  for (uint32_t n : ANumeros) {
    void* contenu = const_cast<void*>(Contenu(n));
    if (!contenu) continue;
    const bool valeur = EstLigneAffichable(n);
    if (LireBooleen(contenu, FChampVisible) == valeur) continue;
    FChampVisible->SetBoolean(contenu, valeur);
    changes.push_back(n);
  }
  FSelectionDeployee = false;
  if (changes.empty()) return true;
  ReconstruireIndexes(FChampVisible, GetNumeros(), nullptr, nullptr, nullptr, &changes);
  FHook->NotifierModifications(changes);
  return true;
}

bool TXiTableAffListe_::OrdonnerEnArbre(const std::vector<uint32_t>&, const std::vector<const void*>&,
                                        std::vector<uint32_t>&, std::vector<uint32_t>&) {
  return false;
}

// The contents are fetched once, before the sort, so that comparisons do not look articles up. The
// numbers must be those of existing articles, as their contents go to Comparer untested. The sort
// is stable: equal articles keep the order in which they came.
void TXiTableAffListe_::OrdonnerNumeros(std::vector<uint32_t>& ANumeros) {
  std::vector<std::pair<const void*, uint32_t>> ordre;
  ordre.reserve(ANumeros.size());
  for (uint32_t n : ANumeros) ordre.emplace_back(Contenu(n), n);
  std::stable_sort(ordre.begin(), ordre.end(),
                   [this](const auto& a, const auto& b) { return Comparer(a.first, b.first) < 0; });
  for (size_t i = 0; i < ordre.size(); ++i) ANumeros[i] = ordre[i].second;
}

// ---- Expanding and collapsing

bool TXiTableAffListe_::EstDeployable(uint32_t ANumero, const void* AArticle) {
  // The field decides when there is one. Otherwise only a group row can be expanded, and only
  // above the deepest level: level 1 of 3 can be, level 3 of 3 cannot. As GetInfosCumul answers in
  // tree mode only, nothing is expandable by this second way in a flat list.
  if (FChampDeployable) return LireBooleen(AArticle, FChampDeployable);
  if (FEstTableSelection) return false;
  TypeInfoCumul infos;
  return GetInfosCumul(ANumero, infos) && infos.FLevel != infos.FLevelMax;
}

bool TXiTableAffListe_::ChangerDeploiement(uint32_t ANumero, bool AValeur) {
  const void* article = Contenu(ANumero);
  if (!article || !FChampDeploye || !EstDeployable(ANumero, article) ||
      LireBooleen(article, FChampDeploye) == AValeur)
    return false;
  // The change is made on a copy and passed through Modifier, so the hooks can compare the old
  // article with the new one and the modification is notified.
  Lire(ANumero, FTemporaires[0]);
  FChampDeploye->SetBoolean(FTemporaires[0], AValeur);
  return Modifier(ANumero, FTemporaires[0]);
}

void TXiTableAffListe_::RecalculerApresDeploiement(TypeEtatDeploiement& AEtat, std::vector<uint32_t>& ALignes) {
  // The remembered selection is not expanded again by a user's collapse.
  FSelectionDeployee = true;
  RecalculerVisibilite();
  FSelectionDeployee = false;
  LignesApresDeploiement(AEtat, ALignes);
}

// ApresDeploiement is called here after visibility is recalculated, and even when the article was
// already in the state asked for. The answer tells whether the state really changed, and ALignes
// stays empty when it did not.
bool TXiTableAffListe_::DeployerNumero(uint32_t ANumero, bool AValeur, TypeEtatDeploiement& AEtat,
                                       std::vector<uint32_t>& ALignes) {
  ALignes.clear();
  if (!FChampDeploye || !Existe(ANumero)) return false;
  const bool change = ChangerDeploiement(ANumero, AValeur);
  if (change) RecalculerApresDeploiement(AEtat, ALignes);
  if (Lire(ANumero, FTemporaires[1])) ApresDeploiement(ANumero, FTemporaires[1], AValeur);
  return change;
}

// All the flags are turned first and visibility is recalculated once for the lot. Unlike
// DeployerNumero, ApresDeploiement is called only for the articles that changed, and before that
// recalculation.
bool TXiTableAffListe_::DeployerNumeros(const std::vector<uint32_t>& ANumeros, bool AValeur,
                                        TypeEtatDeploiement& AEtat, std::vector<uint32_t>& ALignes) {
  ALignes.clear();
  if (!FChampDeploye) return false;
  bool change = false;
  for (uint32_t n : ANumeros)
    if (ChangerDeploiement(n, AValeur)) {
      change = true;
      if (Lire(n, FTemporaires[1])) ApresDeploiement(n, FTemporaires[1], AValeur);
    }
  if (change) RecalculerApresDeploiement(AEtat, ALignes);
  return change;
}

bool TXiTableAffListe_::ToutDeployer(bool AValeur, TypeEtatDeploiement& AEtat, std::vector<uint32_t>& ALignes) {
  return DeployerNumeros(GetNumeros(), AValeur, AEtat, ALignes);
}

// Articles that cannot be expanded do not count: a table made only of them answers true. An empty
// table answers false.
bool TXiTableAffListe_::ToutEstDeploye() {
  if (!FChampDeploye) return false;
  for (uint32_t n : GetNumeros()) {
    const void* article = Contenu(n);
    if (article && EstDeployable(n, article) && !LireBooleen(article, FChampDeploye)) return false;
  }
  return NbArticles() > 0;
}

// ---- Children

TIndexComparaison_* TXiTableAffListe_::GetIndexParPere() {
  // Made on first request, and null without a parent field. Once it exists, NombreFils uses it in
  // place of its cached counts.
  if (!FIndexParPere && FChampPere) FIndexParPere = CreerIndexChamps(this, {FChampPere->NomChamp()}, false);
  return FIndexParPere;
}

// Adds each child followed at once by its own descendants. AChemin holds the articles from the
// starting one down to the current one. If 2 is under 1 and 1 under 2, a start at 1 gives 2 and
// then 1, and stops there because 1 is on the path.
void TXiTableAffListe_::AjouterDescendants(uint32_t ANumeroPere, bool AFilsDirects, std::vector<uint32_t>& AResultat,
                                           std::vector<uint32_t>& AChemin) {
  FChampPere->SetCardinal(FTemporaires[2], ANumeroPere);
  for (uint32_t fils : GetIndexParPere()->ChercherTous(FTemporaires[2], 1)) {
    AResultat.push_back(fils);
    // Parents that loop stop the descent at the first article met twice on the way down.
    if (AFilsDirects || std::find(AChemin.begin(), AChemin.end(), fils) != AChemin.end()) continue;
    AChemin.push_back(fils);
    AjouterDescendants(fils, false, AResultat, AChemin);
    AChemin.pop_back();
  }
}

std::vector<uint32_t> TXiTableAffListe_::GetListeFils(uint32_t ANumeroPere, bool AFilsDirects, bool ATrier) {
  if (!FChampPere) return {};
  std::vector<uint32_t> resultat;
  std::vector<uint32_t> chemin{ANumeroPere};
  AjouterDescendants(ANumeroPere, AFilsDirects, resultat, chemin);
  if (ATrier && GetIndexAffichage()) resultat = GetIndexAffichage()->FiltrerEtTrierNumeros(resultat, true);
  return resultat;
}

bool TXiTableAffListe_::AFils(uint32_t ANumero) { return NombreFils(ANumero) > 0; }

// Counts direct children only. FDebutsFils holds running starts, so a count is the difference of
// two neighbours: with 0, 0, 2, 2 the article of index 1 has 2 children. These are read only while
// no parent link has changed since they were made; otherwise the index by parent is searched, and
// created if need be.
int32_t TXiTableAffListe_::NombreFils(uint32_t ANumero) {
  if (!FChampPere) return 0;
  const size_t indice = ANumero - Base();
  if (!FIndexParPere && FGenerationFils == FHook->Generation() && ANumero > Base() &&
      indice + 1 < FDebutsFils.size() && Existe(ANumero))
    return static_cast<int32_t>(FDebutsFils[indice + 1] - FDebutsFils[indice]);
  FChampPere->SetCardinal(FTemporaires[2], ANumero);
  return GetIndexParPere()->NbEgaux(FTemporaires[2], 1);
}

uint32_t TXiTableAffListe_::GetNumeroParent(uint32_t ANumero) {
  const void* article = FChampPere ? Contenu(ANumero) : nullptr;
  return article ? FChampPere->GetCardinal(article) : 0;
}

// ---- Group rows

bool TXiTableAffListe_::GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfos) {
  // Only a group row in tree mode has these figures; for any other article the answer is false and
  // AInfos is left untouched. The article is copied first, so RemplirInfosCumul works on the copy.
  if (!FChampEstUnCumul || !GetAvecArborescence()) return false;
  const void* article = Contenu(ANumero);
  if (!article || !LireBooleen(article, FChampEstUnCumul)) return false;
  Lire(ANumero, FTemporaires[1]);
  RemplirInfosCumul(AInfos, ANumero, FTemporaires[1]);
  return true;
}

// ---- Rows of the display

uint32_t TXiTableAffListe_::NumeroArticleLigne(int32_t ALigne) {
  TIndexComparaison_* index = GetIndexAffichage();
  // Lines count from 1, and 0 means that no article is on the line, which the selection methods
  // rely on.
  if (!index || ALigne < 1 || ALigne > index->NbElements()) return 0;
  return index->NumeroA(ALigne);
}

int32_t TXiTableAffListe_::LigneArticle(uint32_t ANumero) {
  TIndexComparaison_* index = GetIndexAffichage();
  // An article that the display index does not hold gives 0, never a negative position, so callers
  // need only test for a line above 0.
  return index && ANumero != 0 ? std::max(index->PositionDe(ANumero), 0) : 0;
}

int32_t TXiTableAffListe_::NombreLignesAffichees() {
  TIndexComparaison_* index = GetIndexAffichage();
  return index ? index->NbElements() : 0;
}

// ---- Changes

bool TXiTableAffListe_::Supprimer(const std::vector<uint32_t>& ANumeros) {
  const bool resultat = TCustomXi::Supprimer(ANumeros);
  // The lines below the deleted rows have moved, so the selection is placed again. mrAbandonner
  // forgets every reference without a line, those of hidden articles as well as those of deleted
  // ones.
  RestaurerSelection(TypeModeRestauration::mrAbandonner);
  return resultat;
}

void TXiTableAffListe_::Vider() {
  TCustomXi::Vider();
  FHook->ApresVidage();
}

// ---- Selection by reference

QList<uint32_t> TXiTableAffListe_::ReferenceArticle(uint32_t ANumero) const {
  QList<uint32_t> reference;
  const void* article = ANumero ? Contenu(ANumero) : nullptr;
  if (!article) return reference;
  // The order of the values is that of FChampsRef; ArticleDeReference writes them back by
  // position, so the two must go through the same list.
  for (const TInfoChamp* champ : FChampsRef) reference.append(champ->GetCardinal(article));
  return reference;
}

TIndexComparaison_* TXiTableAffListe_::GetIndexReferences() {
  // The reference fields come first so that a search can use just the first of them; the sort
  // field comes last and orders articles that share a reference. The index is built once, so the
  // reference fields must be set before the first call.
  if (!FIndexReferences) {
    QStringList cle;
    for (const TInfoChamp* champ : FChampsRef) cle << champ->NomChamp();
    if (FChampValeurTri) cle << FChampValeurTri->NomChamp();
    FIndexReferences = CreerIndexChamps(this, cle, false);
  }
  return FIndexReferences;
}

// Finds the article by a key written in the work article, which is reset first because other
// searches use it too. A reference may have fewer values than there are fields: with two fields
// and one value, only the first is compared. More values than fields gives 0.
uint32_t TXiTableAffListe_::ArticleDeReference(const QList<uint32_t>& AReference) {
  if (FChampsRef.empty() || AReference.size() > static_cast<qsizetype>(FChampsRef.size())) return 0;
  InitialiserArticle(FTemporaires[2]);
  for (qsizetype i = 0; i < AReference.size(); ++i)
    FChampsRef[static_cast<size_t>(i)]->SetCardinal(FTemporaires[2], AReference[i]);
  return GetIndexReferences()->Chercher(FTemporaires[2], static_cast<int32_t>(AReference.size()));
}

void TXiTableAffListe_::RestaurerSelection(TypeModeRestauration AMode) {
  if (FChampsRef.empty() || !FInterfaceur) return;
  const IPtr<ISelectionManagerListe> selection = FInterfaceur->GetSelectionManager();
  if (!selection) return;
  TypeListeTableauxCardinal& references = FSelection->References();
  std::vector<int32_t> lignes;
  // Walked from the end, because removing a reference shifts those after it, which have already
  // been handled.
  for (int32_t i = references.Count(); i-- > 0;) {
    const int32_t ligne = LigneArticle(ArticleDeReference(references[i]));
    if (ligne > 0)
      lignes.push_back(ligne);
    else if (AMode == TypeModeRestauration::mrAbandonner)
      references.Extraire(i);
  }
  // The lines were gathered in the order of the references, and two references may lead to the
  // same line, so they are sorted and made unique before they are handed to the grid's selection.
  std::sort(lignes.begin(), lignes.end());
  lignes.erase(std::unique(lignes.begin(), lignes.end()), lignes.end());
  selection->DefinirLignes(lignes);
}
