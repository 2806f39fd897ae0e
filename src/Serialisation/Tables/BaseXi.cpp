/*
 * Keeps the tables of a data model in a list that owns them and in a hash that finds them by
 * class. Initialiser runs the construction steps, in which tables are declared, and only then
 * hands out context and positions. Initial articles come from the provider registered for a class,
 * and growth in the tables is recorded by class. The purge works on the classes that the derived
 * model names.
 */
#include "Serialisation/Tables/BaseXi.h"

#include "Serialisation/Objets/TypeHashSet.h"

#include "Plateforme/Exceptions.h"

// Insertion into a sorted list. With references ordered 10, 20, 30, adding 20 returns at once,
// while adding 25 stops at place 2 and goes in before 30.
void TGestionArticlesInitiauxEtCommandes::AjouterClasseModifiee(TClassXiCS AClasse) {
  int32_t place = 0;
  while (place < FClassesModifiees.Count()) {
    const int c = TComparerObjetsParRefs<TClassXiCS>::Comparer(FClassesModifiees[place], AClasse);
    if (c == 0) return;
    if (c > 0) break;
    ++place;
  }
  FClassesModifiees.Inserer(place, AClasse);
}

TBaseXi::TBaseXi()
    : FExtensions(CreerUnique<TDictionnaireExtensions>()),
      FObjetsParClasse(CreerUnique<TDictionnaireObjetParClasse>(true)) {}

// FTablesParClasse only borrows its pointers, so it is emptied before the tables are released,
// last declared first.
TBaseXi::~TBaseXi() {
  FExtensions->Vider();
  FExtensions.reset();
  FObjetsParClasse.reset();
  FFournisseurs.clear();
  FTablesParClasse.clear();
  FRecepteurs.clear();
  // References between the tables are cut by whichever table goes first.
  for (auto it = FTables.rbegin(); it != FTables.rend(); ++it) (*it)->Liberer();
  FTables.clear();
}

// Must be called once the derived object is built, since the steps are virtual and Construire2 is
// pure here. Linking waits for the fifth step so that tables declared in any step are covered. The
// position given to a table is its index for TableA.
void TBaseXi::Initialiser() {
  Construire1();
  Construire2();
  Construire3();
  Construire4();
  Construire5();
  for (size_t i = 0; i < FTables.size(); ++i) {
    FTables[i]->DefinirContexteBase(FContexte);
    FTables[i]->DefinirPositionDansBase(static_cast<int32_t>(i));
  }
  for (const auto& r : FRecepteurs) r->DefinirContexteBase(FContexte);
}

// Ownership passes at the call, even when it fails: a duplicate is released before the error is
// raised, so the caller must not free it.
void TBaseXi::DeclarerTable(TXiClientServeur_* ATable) {
  if (!ATable) return;
  if (FTablesParClasse.contains(ATable->ClassType())) {
    ATable->Liberer();
    LeverDoublonsNonAutorises();
  }
  FTables.push_back(ATable);
  FTablesParClasse.insert(ATable->ClassType(), ATable);
}

// A second provider for the same class replaces the first, whereas a second table is refused.
void TBaseXi::DeclarerFournisseur(TClassXiCS AClasse, const IPtr<IFournisseurArticlesInitiaux>& AFournisseur) {
  FFournisseurs.insert(AClasse, AFournisseur);
}

void TBaseXi::DeclarerRecepteurContexte(const IPtr<IRecepteurContexteBase>& ARecepteur) {
  if (ARecepteur) FRecepteurs.append(ARecepteur);
}

TXiClientServeur_* TBaseXi::TableA(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= NbTables())
    throw EArgumentOutOfRangeException(QString::fromUtf16(TypeHashSet_ArgumentHorsLimites));
  return FTables[static_cast<size_t>(AIndex)];
}

TGestionArticlesInitiauxEtCommandes* TBaseXi::GestionArticlesInitiaux() const {
  return FObjetsParClasse->Get<TGestionArticlesInitiauxEtCommandes>(true);
}

void TBaseXi::CreerArticlesInitiaux(TClassXiCS AClasse, bool AForcer) {
  if (AClasse) {
    CreerArticlesInitiauxDe(AClasse, AForcer);
    return;
  }
  // Iterates over a copy, so a provider that declares a table cannot invalidate the loop; that new
  // table is not visited.
  const std::vector<TXiClientServeur_*> tables = FTables;
  for (TXiClientServeur_* t : tables) CreerArticlesInitiauxDe(t->ClassType(), AForcer);
}

void TBaseXi::CreerArticlesInitiauxDe(TClassXiCS AClasse, bool AForcer) {
  const IPtr<IFournisseurArticlesInitiaux> fournisseur = FFournisseurs.value(AClasse);
  TXiClientServeur_* table = TableDeClasse(AClasse);
  if (!fournisseur || !table) return;
  const int32_t nombreAvant = table->NbArticles();
  TGestionArticlesInitiauxEtCommandes* gestion = GestionArticlesInitiaux();
  // Every table is counted, not just the target, because a provider may add articles elsewhere.
  // Counts 4, 0, 7 becoming 6, 0, 7 record only the first class.
  std::vector<int32_t> comptes;
  if (gestion)
    for (TXiClientServeur_* t : FTables) comptes.push_back(t->NbArticles());
  // A failure skips the provider's remaining steps, but the comparison below still runs and
  // records what was created.
  try {
    fournisseur->CreerArticles(AForcer);
    fournisseur->CompleterArticles(AForcer);
    if (!AForcer) fournisseur->TerminerArticles(nombreAvant);
  } catch (const std::exception&) {
    // A provider's failure leaves the base as it is: the articles it could create stay.
  }
  if (!gestion) return;
  for (size_t i = 0; i < FTables.size() && i < comptes.size(); ++i)
    if (FTables[i]->NbArticles() > comptes[i]) gestion->AjouterClasseModifiee(FTables[i]->ClassType());
}

void TBaseXi::PurgerArticlesNonReferences(int32_t A, int32_t B) {
  for (TClassXiCS classe : TablesAPurger(A, B)) {
    TXiClientServeur_* table = TableDeClasse(classe);
    if (!table) continue;
    // Existence and references are read again at each turn, as an earlier removal may have changed
    // them. It is a single pass: an article freed of its references after its turn stays until the
    // next purge.
    for (uint32_t n : table->GetNumeros()) {
      if (!table->Existe(n) || table->NbReferences(n) != 0) continue;
      try {
        table->SupprimerAvecVerification({n});
      } catch (const std::exception&) {
        // One article that cannot go does not stop the purge.
      }
    }
  }
}
