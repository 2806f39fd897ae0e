/*
 * Builds and orders the rows of the options list from the option wrappers. Remplir adds the root,
 * then each record with its options, and finishes by recomputing visibility and order. Switching
 * between tree and flat only rewrites the parent numbers and record flags, while FPereBackup keeps
 * the way back. Row edits work on a copy that must be written back with Modifier.
 */
#include "Listes/TableAffOptions.h"

#include "Plateforme/ComparaisonTextes.h"

using namespace Qt::StringLiterals;

namespace {

// Reduced to -1, 0 or 1, a comparison can be multiplied by the sort direction without overflowing.
int32_t Signe(int32_t AValeur) { return AValeur < 0 ? -1 : (AValeur > 0 ? 1 : 0); }

}  // namespace

TTableAffOptions::TTableAffOptions() {
  // The fields are given as text, so renaming one of them in TypeOption means changing it here
  // too.
  DefinirChampsStructure(u"FNumeroPere"_s, QString(), QString(), u"FEstDeploye"_s, u"FChampTri"_s, u"FVisible"_s);
  SetAvecArborescence(true);
}

// Fills only the row it is given; the caller adds or writes it back. The default column gets no
// text, just the FDefault mark that ComparerType sorts on.
void TTableAffOptions::LireDepuisWrapper(TypeOption& ALigne) const {
  TOptionsWrapper* wrapper = ALigne.FWrapper;
  if (!wrapper || !ALigne.EstOption()) return;
  const int32_t i = ALigne.FIdxWrapper;
  ALigne.Info(TypeColonneListe::colProp) = wrapper->NomOption(i);
  ALigne.Info(TypeColonneListe::colDesc) = wrapper->DescriptionOption(i);
  ALigne.Info(TypeColonneListe::colType) = wrapper->NomTypeOption(i);
  ALigne.Info(TypeColonneListe::colVal) = wrapper->ValeurOptionEnTexte(i);
  ALigne.FDefault = wrapper->EstValeurParDefaut(i);
}

void TTableAffOptions::Remplir(const std::vector<TOptionsWrapper*>& AWrappers) {
  Vider();
  TypeOption racine;
  racine.FRootCumul = true;
  // The root has to be expanded: in flat mode it is the parent of every option, and
  // EstLigneAffichable shows an option only under an expanded parent.
  racine.FEstDeploye = true;
  FNumeroRacine = Ajouter(racine);
  for (TOptionsWrapper* wrapper : AWrappers) {
    if (!wrapper) continue;
    wrapper->Initialiser();
    TypeOption record;
    record.FEstDeploye = true;
    record.FVisible = true;
    record.FWrapper = wrapper;
    record.Info(TypeColonneListe::colDesc) = wrapper->Nom();
    const uint32_t numeroRecord = Ajouter(record);
    for (int32_t i = 0; i < wrapper->NbOptions(); ++i) {
      TypeOption option;
      option.FNumeroPere = numeroRecord;
      // Must be set before LireDepuisWrapper, which ignores a row whose FPereBackup is 0 because
      // it is then no option.
      option.FPereBackup = numeroRecord;
      option.FIdxWrapper = i;
      option.FWrapper = wrapper;
      LireDepuisWrapper(option);
      Ajouter(option);
    }
  }
  if (!FModeArbre) {
    // A reload keeps the flat presentation.
    FModeArbre = true;
    // SetModeArbre ends with Recalculer, so this branch does not call it again.
    SetModeArbre(false, true);
  } else {
    Recalculer();
  }
}

void TTableAffOptions::Recalculer() {
  RecalculerVisibilite();
  RecalculerTri();
}

void TTableAffOptions::RafraichirLigne(uint32_t ANumero) {
  TypeOption ligne;
  if (!Lire(ANumero, ligne) || !ligne.EstOption()) return;
  LireDepuisWrapper(ligne);
  Modifier(ANumero, ligne);
}

bool TTableAffOptions::RemettreParDefaut(uint32_t ANumero) {
  TypeOption ligne;
  if (!Lire(ANumero, ligne) || !ligne.EstOption() || !ligne.FWrapper) return false;
  // The wrapper changes first, then the row is read again from it, so that text and default mark
  // agree with the new value.
  ligne.FWrapper->RemettreValeurParDefaut(ligne.FIdxWrapper);
  RafraichirLigne(ANumero);
  return true;
}

std::vector<uint32_t> TTableAffOptions::NumerosOptions() {
  std::vector<uint32_t> numeros;
  for (uint32_t n : GetNumeros()) {
    const TypeOption* ligne = nullptr;
    if (TryGetPointeurArticle(n, ligne) && ligne->EstOption()) numeros.push_back(n);
  }
  return numeros;
}

uint32_t TTableAffOptions::NumeroRecord(uint32_t ANumero) {
  const TypeOption ligne = Article(ANumero);
  if (!ligne.EstOption()) return ligne.EstRecord() ? ANumero : 0;
  // Raises when the record row is gone.
  Article(ligne.FPereBackup);
  // FNumeroPere would not do here: in flat mode it names the root.
  return ligne.FPereBackup;
}

void TTableAffOptions::SetModeArbre(bool AArbre, bool ADeploye) {
  // Set before the rows are recomputed, because EstLigneAffichable reads it.
  FModeArbre = AArbre;
  for (uint32_t n : GetNumeros()) {
    TypeOption ligne;
    if (!Lire(n, ligne) || ligne.FRootCumul) continue;
    if (ligne.EstRecord()) {
      ligne.FVisible = AArbre;
      ligne.FEstDeploye = AArbre ? ADeploye : true;
    } else {
      // With root 1 and record 2, an option goes from parent 2 to parent 1 when flat and back to 2
      // from FPereBackup, which is not touched.
      ligne.FNumeroPere = AArbre ? ligne.FPereBackup : FNumeroRacine;
    }
    Modifier(n, ligne);
  }
  Recalculer();
}

void TTableAffOptions::SetColonneTri(TypeColonneListe AColonne) {
  FColonneTri = AColonne;
  RecalculerTri();
}

int32_t TTableAffOptions::ComparerType(const TypeOption& A, const TypeOption& B) {
  // The hidden root row first, then the records by name whatever the direction.
  if (A.FRootCumul || B.FRootCumul) return A.FRootCumul == B.FRootCumul ? 0 : (A.FRootCumul ? -1 : 1);
  const bool recordA = A.EstRecord();
  const bool recordB = B.EstRecord();
  if (recordA || recordB) {
    // A record sorts before an option; records return here or just below, before the sort
    // direction is applied.
    if (recordA != recordB) return recordA ? -1 : 1;
    return Signe(AnsiCompareText(A.Info(TypeColonneListe::colDesc), B.Info(TypeColonneListe::colDesc)));
  }
  int32_t resultat;
  switch (FColonneTri) {
    case TypeColonneListe::colId:
      resultat = A.FIdxWrapper < B.FIdxWrapper ? -1 : (A.FIdxWrapper > B.FIdxWrapper ? 1 : 0);
      break;
    case TypeColonneListe::colDefault:
      // In ascending order the changed options come before those at their default.
      resultat = A.FDefault == B.FDefault ? 0 : (A.FDefault ? 1 : -1);
      break;
    default:
      resultat = Signe(AnsiCompareText(A.Info(FColonneTri), B.Info(FColonneTri)));
      break;
  }
  return resultat * GetSensTri(1);
}

bool TTableAffOptions::EstLigneAffichable(uint32_t ANumero) {
  const TypeOption* ligne = nullptr;
  if (!TryGetPointeurArticle(ANumero, ligne) || ligne->FRootCumul) return false;
  if (ligne->EstRecord()) return FModeArbre;
  const TypeOption* pere = nullptr;
  return TryGetPointeurArticle(ligne->FNumeroPere, pere) && pere->FEstDeploye;
}

bool TTableAffOptions::GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfo) {
  const TypeOption* ligne = nullptr;
  // Flat mode has no group rows, since the record rows are hidden there.
  if (!FModeArbre || !TryGetPointeurArticle(ANumero, ligne) || !ligne->EstRecord()) return false;
  RemplirInfosCumulType(AInfo, ANumero, *ligne);
  return true;
}

void TTableAffOptions::RemplirInfosCumulType(TypeInfoCumul& AInfo, uint32_t, const TypeOption& ALigne) {
  AInfo.CreateLigneSeule(ALigne.FEstDeploye, TypeDessinCumul::dcLigne);
  AInfo.Texte = ALigne.Info(TypeColonneListe::colDesc);
}

bool TTableAffOptions::ToutEstDeploye() {
  bool unRecord = false;
  for (uint32_t n : GetNumeros()) {
    const TypeOption* ligne = nullptr;
    if (!TryGetPointeurArticle(n, ligne) || !ligne->EstRecord()) continue;
    if (!ligne->FEstDeploye) return false;
    unRecord = true;
  }
  // False when there is no record at all, rather than true for an empty list.
  return unRecord;
}
