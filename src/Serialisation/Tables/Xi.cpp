/*
 * Keeps numbered records in memory, with hooks that can refuse or follow changes and with nested
 * transactions. A record is a header followed by its content at FOffsetDonnees, and its number is
 * FBase plus its one-based place in FListe; FLiberes holds the freed numbers to reuse. A change
 * asks the hooks, turns a waiting transaction start into a real snapshot, saves what it is about
 * to overwrite, then writes and informs the hooks. Commit hands the saved records to the enclosing
 * level or frees them, and rollback puts them back. The creation index derives positions from the
 * freed numbers alone, and the cursor walks through it.
 */
#include "Serialisation/Tables/Xi.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cstring>

// ---- Allocators and the article list

TAllocateurArticlesXi::TAllocateurArticlesXi(const TDescriptionArticleXi& ADescription, int32_t ANbInitial)
    : TAllocateurParBloc(ADescription.FOffsetDonnees + ADescription.FTailleArticle, ANbInitial),
      FDescription(ADescription) {}

// The zeroed header gives a new record number 0 and transaction mark 0, which belongs to no level.
// The content is constructed afterwards, so FCopier and FDetruire find a valid value.
TArticleXi_* TAllocateurArticlesXi::AllouerArticle() {
  void* element = Allouer();
  std::memset(element, 0, static_cast<size_t>(FDescription.FOffsetDonnees + FDescription.FTailleArticle));
  FDescription.FConstruire(static_cast<uint8_t*>(element) + FDescription.FOffsetDonnees);
  return static_cast<TArticleXi_*>(element);
}

void TAllocateurArticlesXi::LibererArticle(TArticleXi_* AArticle) {
  if (!AArticle) return;
  FDescription.FDetruire(reinterpret_cast<uint8_t*>(AArticle) + FDescription.FOffsetDonnees);
  Liberer(AArticle);
}

// AGenre decides how Valeur2 is read: as a record for an insertion or a replacement, as a target
// index for a move. A deletion uses only Valeur1.
void TListeArticlesXi::AppliquerOp(TypeGenreRollback AGenre, const TypeDonneesOp& AData) {
  const int32_t a = AData.Valeur1;
  TArticleXi_* b = DepuisValeur(AData.Valeur2);
  switch (AGenre) {
    case opInsert: Inserer(a, b); break;
    case opDel: Supprimer(a); break;
    case opMove: Deplacer(a, static_cast<int32_t>(AData.Valeur2)); break;
    case opSet: ReplacerSansJournal(a, b); break;
    default: break;
  }
}

// ---- The missing-article error

static QString MessageArticleInexistant(const TCustomXi* ATable) {
  const QString texte = Xi_RS_ArticleInexistant;
  if (OptionsLibrairies()->debug && ATable) return ATable->ClassName() + u' ' + texte;
  return texte;
}

EExceptionArticleInexistant::EExceptionArticleInexistant(const TCustomXi* ATable, uint32_t ANumero)
    : Exception(MessageArticleInexistant(ATable)), FTable(ATable), FNumero(ANumero) {}

TEtatXi::~TEtatXi() = default;

// ---- Numbering

static uint32_t& CompteurDecalage() {
  // One counter is shared by all the tables, so tables created in turn get different bases.
  static uint32_t compteur = 0;
  return compteur;
}

void TCustomXi::ReinitialiserDecalage() { CompteurDecalage() = 0; }

// Without an offset, numbers start at 1. Otherwise bases advance by 1000: the first is 11000, so
// its first record is 11001, and the next table gets 12000. The random option adds 0 to 98
// thousands to the start, giving a first base from 11000 to 109000.
static uint32_t NouvelleBase() {
  const TypeOptionDecalage option = OptionsLibrairies()->xi.decalagenumeros;
  if (option == cDecalageAucun) return 0;
  uint32_t& compteur = CompteurDecalage();
  if (compteur == 0 || compteur >= 0x40000000u) {
    compteur = 10000;
    if (option == cDecalageAleatoire) compteur += 1000u * QRandomGenerator::global()->bounded(99u);
  }
  compteur += 1000;
  return compteur;
}

// ---- Creation and destruction

TCustomXi::TCustomXi(TClasseArticleXi AClasseArticle) : TObjetInterfacable(TLiberation::ParProprietaire) {
  FBase = NouvelleBase();
  // This call fills FDescription, and the allocators below take their block sizes from it, so it
  // has to come first.
  AClasseArticle(FDescription);
  FAllocArticles = CreerUnique<TAllocateurArticlesXi>(FDescription, 10);
  FAllocBackups = CreerUnique<TAllocateurBackups>(FDescription, 5);
  FAllocTmp = CreerUnique<TAllocateurParBloc>(FDescription.FTailleArticle, 1);
  FIndexCreation.reset(Creer<TIndexCreation_>(this));
  // The empty record has the same layout as a real one, with number 0 in its header, so reading
  // code can treat an absent record like any other.
  const size_t taille = static_cast<size_t>(FDescription.FOffsetDonnees + FDescription.FTailleArticle);
  void* vide = ::operator new(taille, std::align_val_t{8});
  std::memset(vide, 0, taille);
  FDescription.FConstruire(static_cast<uint8_t*>(vide) + FDescription.FOffsetDonnees);
  FArticleVide = static_cast<TArticleXi_*>(vide);
}

// Open levels are rolled back first, while hooks, lists and allocators still exist; this returns
// deleted records to FListe, where DetruireTout finds them.
TCustomXi::~TCustomXi() {
  while (EnTransaction()) AnnulerTransaction();
  FIndexCreation.reset();
  while (!FHooks.empty()) {
    THookXi* h = FHooks.back();
    // The hook leaves the list before it is released, so a call to RetirerHook during the release
    // finds nothing to remove.
    FHooks.pop_back();
    h->Liberer();
  }
  DetruireTout();
  FDescription.FDetruire(ContenuArticle(FArticleVide));
  ::operator delete(FArticleVide, std::align_val_t{8});
}

// Contents are destroyed one at a time before the allocators are cleared, because they may own
// memory. FListe and FNbArticles are left unchanged, so the table must not be read afterwards.
void TCustomXi::DetruireTout() {
  for (int32_t i = 0; i < FListe.Count(); ++i)
    if (TArticleXi_* a = FListe[i]) FAllocArticles->LibererArticle(a);
  FAllocArticles->Clear();
  FAllocBackups->Clear();
}

// ---- Reading

TArticleXi_* TCustomXi::GetArticle(uint32_t ANumero, uint8_t AModeAbsent) const {
  // With base 11000, number 11001 is case 0. Existe has to come first, since the subtraction means
  // nothing for a number outside the table.
  if (Existe(ANumero)) return FListe[static_cast<int32_t>(ANumero - FBase - 1)];
  switch (AModeAbsent) {
    case 0: return nullptr;
    case 1: throw EExceptionArticleInexistant(this, ANumero);
    default: return FArticleVide;
  }
}

// For an absent number the caller's buffer receives the empty value, so it is overwritten in both
// cases.
bool TCustomXi::Lire(uint32_t ANumero, void* AArticle) const {
  TArticleXi_* a = GetArticle(ANumero, 3);
  FDescription.FCopier(ContenuArticle(a), AArticle);
  // The empty record carries number 0, so without the first test a request for number 0 would pass
  // as found.
  return ANumero != 0 && a->FNumero == ANumero;
}

std::vector<uint32_t> TCustomXi::GetNumeros() const {
  std::vector<uint32_t> numeros;
  numeros.reserve(static_cast<size_t>(FNbArticles));
  // FListe may keep null cases after its last record. With 1 to 5 present and 5 deleted, the list
  // still has five cases but the sum is 4, so the scan stops early. Null cases inside the range
  // are freed numbers.
  const int32_t nbCases = std::min(FNbArticles + FLiberes.Count(), FListe.Count());
  for (int32_t i = 0; i < nbCases; ++i)
    if (FListe[i]) numeros.push_back(FBase + static_cast<uint32_t>(i) + 1);
  return numeros;
}

// ANumeros is compact while AContenus is indexed by the number relative to the base, with entry 0
// null. With base 0 and records 1 and 3, the results are {1, 3} and {null, content 1, null,
// content 3}. The pointers lead into the live records.
void TCustomXi::ListerContenus(std::vector<uint32_t>& ANumeros, std::vector<const void*>& AContenus) const {
  const int32_t nbCases = std::min(FNbArticles + FLiberes.Count(), FListe.Count());
  ANumeros.clear();
  ANumeros.reserve(static_cast<size_t>(FNbArticles));
  AContenus.assign(static_cast<size_t>(nbCases) + 1, nullptr);
  for (int32_t i = 0; i < nbCases; ++i)
    if (TArticleXi_* a = FListe[i]) {
      ANumeros.push_back(FBase + static_cast<uint32_t>(i) + 1);
      AContenus[static_cast<size_t>(i) + 1] = ContenuArticle(a);
    }
}

// Results follow the order of the request, duplicates included, with null for an absent number.
// The unsigned case count lets one comparison reject numbers on both sides of the range.
void TCustomXi::ContenusDe(const std::vector<uint32_t>& ANumeros, std::vector<const void*>& AContenus) const {
  const auto nbCases = static_cast<uint32_t>(std::max(0, std::min(FNbArticles + FLiberes.Count(), FListe.Count())));
  AContenus.resize(ANumeros.size());
  // Held apart: the records written could otherwise stand for the table's own pointers, read again each time.
  TArticleXi_* const* articles = FListe.Elements();
  const uint32_t base = FBase + 1;
  const auto decalage = FDescription.FOffsetDonnees;
  const uint32_t* numeros = ANumeros.data();
  const void** contenus = AContenus.data();
  for (size_t k = 0, n = ANumeros.size(); k < n; ++k) {
    // A number at or below the base wraps past every case.
    const uint32_t indice = numeros[k] - base;
    TArticleXi_* article = indice < nbCases ? articles[indice] : nullptr;
    contenus[k] = article ? reinterpret_cast<const uint8_t*>(article) + decalage : nullptr;
  }
}

// Steps back from the content to its header, so the pointer must come from a record of this table.
// A caller's own copy or a temporary record has no header in front of it.
uint32_t TCustomXi::NumeroDe(const void* AContenu) const {
  const auto* article = reinterpret_cast<const TArticleXi_*>(static_cast<const uint8_t*>(AContenu) -
                                                             FDescription.FOffsetDonnees);
  return article->FNumero;
}

TInfosChamps* TCustomXi::InfosChamps() {
  if (!FInfosChamps) FInfosChamps = CreerInfosChamps(FDescription.FTypeInfo, false);
  return FInfosChamps.get();
}

void TCustomXi::GetArticleParDefaut(void*) {}

// A count that is zero, negative or too large means all the fields: with five fields, 0 and 9
// check five, while 2 checks the first two.
bool TCustomXi::VerifierValeurs(const void* AArticle, const std::vector<TInfoChamp*>& AChamps, int32_t ANbChamps) {
  const int32_t taille = static_cast<int32_t>(AChamps.size());
  const int32_t n = ANbChamps <= 0 || ANbChamps > taille ? taille : ANbChamps;
  for (int32_t i = 0; i < n; ++i)
    if (!AChamps[static_cast<size_t>(i)]->CheckValue(AArticle)) return false;
  return true;
}

// The block holds content only, without a header, and has to go back through
// LibererArticleTemporaire, which destroys the value before freeing it.
void* TCustomXi::AllouerArticleTemporaire(bool) {
  // A managed record must always hold a constructed value, so the scratch record is always the empty value.
  void* p = FAllocTmp->Allouer();
  std::memset(p, 0, static_cast<size_t>(FDescription.FTailleArticle));
  FDescription.FConstruire(p);
  return p;
}

void TCustomXi::LibererArticleTemporaire(void* AArticle, bool) {
  if (!AArticle) return;
  FDescription.FDetruire(AArticle);
  FAllocTmp->Liberer(AArticle);
}

// ---- Hooks and field helpers

void TCustomXi::AjouterHook(THookXi* AHook) { FHooks.push_back(AHook); }

// Searches from the end and removes a single registration. FHookRefus is cleared with it, so that
// it does not go on pointing to a hook that has left.
void TCustomXi::RetirerHook(THookXi* AHook) {
  for (size_t i = FHooks.size(); i-- > 0;)
    if (FHooks[i] == AHook) {
      FHooks.erase(FHooks.begin() + static_cast<std::ptrdiff_t>(i));
      if (FHookRefus == AHook) FHookRefus = nullptr;
      return;
    }
}

// A null content or field reads as 0, and the matching writers then do nothing. Copying bytes
// avoids any alignment requirement on the field's address.
uint8_t TCustomXi::LireOctet(const void* AContenu, const TInfoChamp* AChamp) {
  uint8_t v = 0;
  if (AContenu && AChamp) std::memcpy(&v, AChamp->Adresse(AContenu), 1);
  return v;
}
void TCustomXi::EcrireOctet(void* AContenu, const TInfoChamp* AChamp, uint8_t AValeur) {
  if (AContenu && AChamp) std::memcpy(AChamp->Adresse(AContenu), &AValeur, 1);
}
uint32_t TCustomXi::LireCardinal(const void* AContenu, const TInfoChamp* AChamp) {
  uint32_t v = 0;
  if (AContenu && AChamp) std::memcpy(&v, AChamp->Adresse(AContenu), 4);
  return v;
}
void TCustomXi::EcrireCardinal(void* AContenu, const TInfoChamp* AChamp, uint32_t AValeur) {
  if (AContenu && AChamp) std::memcpy(AChamp->Adresse(AContenu), &AValeur, 4);
}

// ---- Changes

uint32_t TCustomXi::ProchainNumero() const {
  if (FLiberes.Count() == 0) return FBase + static_cast<uint32_t>(FNbArticles) + 1;
  // FLiberes is in ascending order, so its first entry is the smallest gap: with 2 and 4 freed,
  // the next number is FBase + 2.
  return FBase + FLiberes[0];
}

template <class F>
auto TCustomXi::Proteger(F&& AChangement) -> decltype(AChangement()) {
  // Hooks keep state of their own, so a failure halfway has to undo table and hooks together.
  // Inside an open transaction that decision is left to whoever opened it.
  if (EnTransaction() || FHooks.empty()) return AChangement();
  DebutTransaction();
  try {
    // A refusal is an ordinary return value and goes through the commit. The start is then still
    // only waiting, so the commit just lowers the counter. The result is stored, so a change has
    // to return something; that is why Vider returns true.
    auto resultat = AChangement();
    ValiderTransaction();
    return resultat;
  } catch (...) {
    AnnulerTransaction();
    throw;
  }
}

uint32_t TCustomXi::Ajouter(const void* AArticle) {
  return Proteger([&] { return AjouterInterne(AArticle); });
}

bool TCustomXi::Modifier(uint32_t ANumero, const void* AArticle) {
  return Proteger([&] { return ModifierInterne(ANumero, AArticle); });
}

bool TCustomXi::Supprimer(const std::vector<uint32_t>& ANumeros) {
  return Proteger([&] { return SupprimerInterne(ANumeros); });
}

void TCustomXi::Vider() {
  Proteger([&] {
    ViderInterne();
    return true;
  });
}

uint32_t TCustomXi::AjouterInterne(const void* AArticle) {
  FHookRefus = nullptr;
  // The number is fixed before the hooks are asked, so they judge the number the record will
  // really get.
  const uint32_t numero = ProchainNumero();
  for (THookXi* h : CopieHooks())
    if (!h->PeutAjouter(numero, AArticle)) {
      FHookRefus = h;
      FDernierResultat = cXiAjoutRefuse;
      return 0;
    }
  // Comes after all the hooks have agreed, so a refusal opens no level, and before the first
  // write, so the snapshot shows the former state.
  DonnerInstantane();
  // The content is copied before the number is taken. If the copy throws, the list, the freed
  // numbers and the count are still intact.
  TArticleXi_* a = FAllocArticles->AllouerArticle();
  try {
    FDescription.FCopier(AArticle, ContenuArticle(a));
  } catch (...) {
    FAllocArticles->LibererArticle(a);
    throw;
  }
  if (FLiberes.Count() > 0) FLiberes.Supprimer(0);
  a->FNumero = numero;
  if (FTransaction) {
    // Mark + 1 means created in this level: rollback simply frees the record, and no backup of it
    // is needed.
    a->FTransaction = FTransaction->FMarque + 1;
    FTransaction->FCrees.push_back(a);
  }
  const int32_t indice = static_cast<int32_t>(numero - FBase - 1);
  // The case may already exist, either for a reused number or as a null case left after the last
  // record. Inserting there would shift the numbers of the records that follow.
  if (indice < FListe.Count())
    FListe.Remplacer(indice, a);
  else
    FListe.Inserer(FListe.Count(), a);
  ++FNbArticles;
  for (THookXi* h : CopieHooks()) h->ApresAjout(numero);
  FDernierResultat = cXiAjoute;
  return numero;
}

// Saves a record once per level. Levels have marks 4, 8, 12 and so on; in the first, 5 means
// created there and 6 already saved there, and both return early. The backup keeps the former mark
// so that commit and rollback can restore it.
void TCustomXi::SauverArticle(TArticleXi_* AArticle) {
  if (!FTransaction) return;
  const int32_t s = FTransaction->FMarque;
  if (AArticle->FTransaction == s + 1 || AArticle->FTransaction == s + 2) return;
  TArticleXi_* backup = FAllocBackups->AllouerArticle();
  FDescription.FCopier(ContenuArticle(AArticle), ContenuArticle(backup));
  backup->FTransaction = AArticle->FTransaction;
  backup->FNumero = AArticle->FNumero;
  backup->FBackup = AArticle;
  FTransaction->FBackups.push_back(backup);
  AArticle->FTransaction = s + 2;
}

bool TCustomXi::ModifierInterne(uint32_t ANumero, const void* AArticle) {
  FHookRefus = nullptr;
  if (!Existe(ANumero)) {
    FDernierResultat = cXiModificationInexistant;
    return false;
  }
  TArticleXi_* a = FListe[static_cast<int32_t>(ANumero - FBase - 1)];
  for (THookXi* h : CopieHooks())
    if (!h->PeutModifier(ANumero, ContenuArticle(a), AArticle)) {
      FHookRefus = h;
      FDernierResultat = cXiModificationRefusee;
      return false;
    }
  DonnerInstantane();
  // Has to follow DonnerInstantane, which creates the level that receives the backup, and precede
  // the copy that overwrites the content.
  SauverArticle(a);
  FDescription.FCopier(AArticle, ContenuArticle(a));
  for (THookXi* h : CopieHooks()) h->ApresModification(ANumero);
  FDernierResultat = cXiModifie;
  return true;
}

// Called for a record taken out of the table. One created in the current level can be freed at
// once, as rollback has nothing to restore; an older one is kept in FSupprimes because the
// restored list will point to it again.
void TCustomXi::LibererOuGarder(TArticleXi_* AArticle) {
  if (!FTransaction) {
    FAllocArticles->LibererArticle(AArticle);
    return;
  }
  if (AArticle->FTransaction == FTransaction->FMarque + 1) {
    auto& crees = FTransaction->FCrees;
    const auto it = std::find(crees.rbegin(), crees.rend(), AArticle);
    // Turns the reverse iterator into the forward iterator of the same element, as erase requires.
    if (it != crees.rend()) crees.erase(std::next(it).base());
    FAllocArticles->LibererArticle(AArticle);
  } else {
    FTransaction->FSupprimes.push_back(AArticle);
  }
}

bool TCustomXi::SupprimerInterne(const std::vector<uint32_t>& ANumeros) {
  FDernierResultat = cXiModifie;
  FHookRefus = nullptr;
  // All numbers are checked before anything changes, so one absent number leaves the whole request
  // undone.
  for (uint32_t n : ANumeros)
    if (!Existe(n)) {
      FDernierResultat = cXiSuppressionInexistant;
      return false;
    }
  if (ANumeros.empty()) return true;
  for (THookXi* h : CopieHooks())
    if (!h->PeutSupprimer(ANumeros)) {
      // Refused: nothing deleted, and the caller is told so.
      FHookRefus = h;
      FDernierResultat = cXiSuppressionRefusee;
      return false;
    }
  DonnerInstantane();
  for (THookXi* h : CopieHooks()) h->AvantSuppression(ANumeros);
  const int32_t nbAvant = FNbArticles;
  int32_t nbSupprimes = 0;
  for (uint32_t n : ANumeros) {
    const int32_t indice = static_cast<int32_t>(n - FBase - 1);
    TArticleXi_* a = FListe[indice];
    if (!a) continue;  // the same number twice
    const uint32_t dernier = FIndexCreation->NumeroSelonLiberes(nbAvant);
    if (n < dernier) {
      FLiberes.Ajouter(n - FBase);
    } else if (n == dernier) {
      // Freed numbers above the new last record are no longer gaps and are dropped. With 1, 2 and
      // 4 present and 3 freed, deleting 4 finds 2 as the preceding number and removes 3; the next
      // number is then 2 + 1 = 3.
      const uint32_t precedent = nbAvant > 1 ? FIndexCreation->NumeroSelonLiberes(nbAvant - 1) : FBase;
      while (FLiberes.Count() > 0 && FLiberes[FLiberes.Count() - 1] > precedent - FBase)
        FLiberes.Supprimer(FLiberes.Count() - 1);
    }
    FListe.Remplacer(indice, nullptr);
    LibererOuGarder(a);
    ++nbSupprimes;
  }
  FNbArticles -= nbSupprimes;
  for (THookXi* h : CopieHooks()) h->ApresSuppression(ANumeros);
  return true;
}

void TCustomXi::ViderInterne() {
  DonnerInstantane();
  for (THookXi* h : CopieHooks()) h->Vider();
  if (FTransaction) {
    // The records created here are about to be freed through FListe, so emptying FCrees first
    // spares a search for each and leaves no pointer to them.
    FTransaction->FCrees.clear();
    for (int32_t i = 0; i < FListe.Count(); ++i)
      if (TArticleXi_* a = FListe[i]) LibererOuGarder(a);
  } else {
    for (int32_t i = 0; i < FListe.Count(); ++i)
      if (TArticleXi_* a = FListe[i]) FAllocArticles->LibererArticle(a);
    FAllocArticles->Clear();
  }
  FLiberes.Vider();
  FListe.Vider();
  FNbArticles = 0;
}

// ---- Transactions

std::unique_ptr<TEtatXi> TCustomXi::CreerEtat() const {
  auto etat = std::make_unique<TEtatXi>();
  etat->FTransaction = FTransaction;
  etat->FDebutsEnAttente = FDebutsEnAttente;
  etat->FNbArticles = FNbArticles;
  etat->FBase = FBase;
  return etat;
}

void TCustomXi::CopierEtat(const TEtatXi& ASource) {
  FTransaction = ASource.FTransaction;
  FDebutsEnAttente = ASource.FDebutsEnAttente;
  FNbArticles = ASource.FNbArticles;
  FBase = ASource.FBase;
}

// A real level counts for itself plus the starts that were waiting when it opened. Three starts
// followed by one change give one level with two waiting, so three in all.
int32_t TCustomXi::NbNiveauxTransaction() const {
  int32_t n = FDebutsEnAttente;
  for (TInfosTransaction* t = FTransaction; t; t = t->FInstantane->FTransaction)
    n += 1 + t->FInstantane->FDebutsEnAttente;
  return n;
}

// Only counts the start. The snapshot is taken by the first change, so a transaction without
// changes copies nothing.
void TCustomXi::DebutTransaction() { ++FDebutsEnAttente; }

void TCustomXi::DonnerInstantane() {
  if (FDebutsEnAttente <= 0) return;
  --FDebutsEnAttente;
  // Taken before FTransaction is replaced, so the snapshot links to the enclosing level and keeps
  // the number of starts still waiting.
  std::unique_ptr<TEtatXi> etat = CreerEtat();
  for (THookXi* h : CopieHooks()) etat->FEtatsHooks.push_back(h->DebutTransaction());
  FLiberes.DebutTransaction();
  FListe.DebutTransaction();
  auto* t = new TInfosTransaction;
  t->FMarque = FTransaction ? FTransaction->FMarque + 4 : 4;
  t->FInstantane = std::move(etat);
  FTransaction = t;
  FDebutsEnAttente = 0;
}

void TCustomXi::ValiderTransaction() {
  if (FDebutsEnAttente > 0) {
    --FDebutsEnAttente;
    return;
  }
  TInfosTransaction* t = FTransaction;
  if (!t) return;
  // Several starts may share this level. Each inner commit uses up one waiting start, and only the
  // commit that finds none left closes the level.
  if (t->FInstantane->FDebutsEnAttente > 0) {
    --t->FInstantane->FDebutsEnAttente;
    return;
  }
  TInfosTransaction* e = t->FInstantane->FTransaction;
  const int32_t se = e ? e->FMarque : 0;
  // Backups come before deletions because this loop restores the former marks, which the next loop
  // tests. A backup passes to the enclosing level only if that level neither created nor already
  // saved the record.
  for (TArticleXi_* b : t->FBackups) {
    TArticleXi_* a = b->FBackup;
    a->FTransaction = b->FTransaction;
    if (!e || b->FTransaction == se + 1 || b->FTransaction == se + 2) {
      FAllocBackups->LibererArticle(b);
    } else {
      e->FBackups.push_back(b);
      a->FTransaction = se + 2;
    }
  }
  for (TArticleXi_* d : t->FSupprimes) {
    if (!e) {
      FAllocArticles->LibererArticle(d);
    } else if (d->FTransaction == se + 1) {
      const auto it = std::find(e->FCrees.rbegin(), e->FCrees.rend(), d);
      if (it != e->FCrees.rend()) e->FCrees.erase(std::next(it).base());
      FAllocArticles->LibererArticle(d);
    } else {
      e->FSupprimes.push_back(d);
    }
  }
  for (TArticleXi_* c : t->FCrees) {
    if (e) {
      c->FTransaction = se + 1;
      e->FCrees.push_back(c);
    } else {
      // Marks restart at 4 with the next outermost transaction. A record still marked 5 would then
      // pass for one created in it.
      c->FTransaction = -2;
    }
  }
  std::unique_ptr<TEtatXi> instantane = std::move(t->FInstantane);
  delete t;
  FTransaction = e;
  FLiberes.Valider();
  FListe.Valider();
  const std::vector<THookXi*> hooks = CopieHooks();
  // States are matched to hooks by position, and the second bound leaves out a hook added at the
  // end since the snapshot.
  for (size_t i = 0; i < hooks.size() && i < instantane->FEtatsHooks.size(); ++i)
    hooks[i]->ValiderTransaction(instantane->FEtatsHooks[i].get());
}

void TCustomXi::AnnulerTransaction() {
  if (FDebutsEnAttente > 0) {
    --FDebutsEnAttente;
    return;
  }
  TInfosTransaction* t = FTransaction;
  if (!t) return;
  for (auto it = t->FBackups.rbegin(); it != t->FBackups.rend(); ++it) {
    TArticleXi_* b = *it;
    TArticleXi_* a = b->FBackup;
    // The old value is written back into the same record, so pointers held in the list stay valid.
    FDescription.FCopier(ContenuArticle(b), ContenuArticle(a));
    a->FTransaction = b->FTransaction;
    FAllocBackups->LibererArticle(b);
  }
  for (TArticleXi_* c : t->FCrees) FAllocArticles->LibererArticle(c);
  std::unique_ptr<TEtatXi> instantane = std::move(t->FInstantane);
  // Deleted records are not freed here: FListe.Annuler brings back the list that contains them.
  delete t;
  FTransaction = nullptr;
  const std::vector<THookXi*> hooks = CopieHooks();
  for (size_t i = 0; i < hooks.size() && i < instantane->FEtatsHooks.size(); ++i)
    hooks[i]->AnnulerTransaction(instantane->FEtatsHooks[i].get());
  FLiberes.Annuler();
  CopierEtat(*instantane);
  FListe.Annuler();
}

// ---- Creation order

TIndexXi::TIndexXi(TCustomXi* ATable, TComparateurContenu_ AComparateur, std::unique_ptr<TObject> ADescription,
                   const QString& ATexteDescription)
    : THookXi(ATable),
      FComparateur(std::move(AComparateur)),
      FDescription(std::move(ADescription)),
      FTexteDescription(ATexteDescription) {}

QString TIndexXi::ToString() const {
  QString texte = ClassName();
  if (FDescription) texte += u' ' + FTexteDescription;
  return texte;
}

// The comparator finds all contents equal, since this order rests on numbers alone.
TIndexCreation_::TIndexCreation_(TCustomXi* ATable)
    : TIndexXi(ATable, [](const void*, const void*, int32_t) { return 0; }, nullptr, QString()) {}

// Takes a one-based position and does not check it against the record count. With 2 and 4 freed,
// position 4 takes the shortcut and gives 4 + 2 = 6, while position 3 passes both gaps in the loop
// and gives 5, both before the base is added.
uint32_t TIndexCreation_::NumeroSelonLiberes(int32_t APosition) const {
  const TEnsemble_Transactionnel& f = FTable->FLiberes;
  const uint32_t base = FTable->FBase;
  const int32_t n = f.Count();
  if (n == 0) return base + static_cast<uint32_t>(APosition);
  uint32_t candidat = static_cast<uint32_t>(APosition);
  if (candidat >= f[n - 1]) return base + candidat + static_cast<uint32_t>(n);
  // The P-th existing number is P plus the freed numbers at or below it: the smallest k with
  // k - (freed numbers <= k) = P, found by advancing over the freed numbers in order.
  for (int32_t i = 0; i < n; ++i) {
    if (f[i] > candidat) break;
    ++candidat;
  }
  return base + candidat;
}

uint32_t TIndexCreation_::NumeroA(int32_t APosition) {
  if (APosition <= 0 || APosition > FTable->NbArticles()) return 0;
  return NumeroSelonLiberes(APosition);
}

// The inverse of NumeroSelonLiberes: subtracts the freed numbers below this one. With 2 and 4
// freed, relative number 5 has position 5 - 2 = 3. An absent number gives 0.
int32_t TIndexCreation_::PositionDe(uint32_t ANumero) {
  if (!FTable->Existe(ANumero)) return 0;
  const uint32_t relatif = ANumero - FTable->FBase;
  int32_t indice = 0;
  FTable->FLiberes.Rechercher(relatif, indice);
  return static_cast<int32_t>(relatif) - indice;
}

void TIndexCreation_::Premier(TParcoursXi& AParcours) {
  AParcours.FPosition = 1;
  AParcours.FModifs = -1;
  AParcours.FNumero = NumeroA(1);
}

// The position advances, not the number, so deleting a record at or before it moves the following
// ones down by one during a walk.
void TIndexCreation_::Suivant(TParcoursXi& AParcours) {
  ++AParcours.FPosition;
  AParcours.FNumero = NumeroA(AParcours.FPosition);
}

// ---- Cursor

void TParcoursXi::Initialiser(TIndexXi* AIndex) {
  *this = TParcoursXi{};
  FIndex = AIndex;
  FTable = AIndex ? AIndex->Table() : nullptr;
}

// FEtat goes from 0, not started, to 1, on a record, then 2, finished. State 2 lasts until
// Initialiser is called again, with FNumero at 0. The index must not be null when the walk starts.
bool TParcoursXi::Suivant() {
  switch (FEtat) {
    case 0:
      FIndex->Premier(*this);
      if (FNumero != 0 && FTable->Existe(FNumero)) {
        FEtat = 1;
        return true;
      }
      break;
    case 1:
      FIndex->Suivant(*this);
      if (FNumero != 0) return true;
      break;
    default: break;
  }
  FEtat = 2;
  FNumero = 0;
  return false;
}
