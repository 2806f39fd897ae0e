/*
 * Routes the display table's questions about its rows to the owner when one is set, and otherwise
 * falls back on the inherited rules or on a neutral answer. The owner's defaults can come back
 * through the methods ending in Base, which name the inherited class explicitly and so do not
 * dispatch to the overrides again. The second half is the owner's untyped work: finding its fields
 * by name and turning a row's options into group-row information.
 */
#include "Listes/TableAffListeSelec.h"

// ---- Selection display table

void TXiTableAffListeSelec_::SetTableAff(TTableAff_* AOwner) {
  FOwner = AOwner;
  FEstTableSelection = true;
}

bool TXiTableAffListeSelec_::ToutDeployerBase(bool AValeur) {
  // The state and the list of rows only satisfy the inherited signature and are dropped on return.
  TypeEtatDeploiement etat = 0;
  std::vector<uint32_t> lignes;
  return TXiTableAffListe_::ToutDeployer(AValeur, etat, lignes);
}

bool TXiTableAffListeSelec_::EstLigneAffichable(uint32_t ANumero) {
  return FOwner ? FOwner->EstLigneAffichable(ANumero) : EstLigneAffichableBase(ANumero);
}

bool TXiTableAffListeSelec_::PasseFiltre(const void* AArticle) { return !FOwner || FOwner->PasseFiltre(AArticle); }

// Without an owner all rows compare equal, so this comparison then imposes no order.
int32_t TXiTableAffListeSelec_::Comparer(const void* AArticle1, const void* AArticle2) {
  return FOwner ? FOwner->Comparer(AArticle1, AArticle2) : 0;
}

bool TXiTableAffListeSelec_::EstDeployable(uint32_t ANumero, const void* AArticle) {
  return FOwner ? FOwner->EstDeployable(ANumero, AArticle) : EstDeployableBase(ANumero, AArticle);
}

void TXiTableAffListeSelec_::ApresDeploiement(uint32_t ANumero, const void* AArticle, bool AValeur) {
  if (FOwner) FOwner->ApresDeploiement(ANumero, AArticle, AValeur);
}

bool TXiTableAffListeSelec_::GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfos) {
  return FOwner ? FOwner->GetInfosCumul(ANumero, AInfos) : TXiTableAffListe_::GetInfosCumul(ANumero, AInfos);
}

void TXiTableAffListeSelec_::RemplirInfosCumul(TypeInfoCumul& AInfos, uint32_t ANumero, const void* AArticle) {
  if (FOwner)
    FOwner->RemplirInfosCumul(AInfos, ANumero, AArticle);
  else
    AInfos = TypeInfoCumul{};
}

bool TXiTableAffListeSelec_::ToutEstDeploye() { return FOwner ? FOwner->ToutEstDeploye() : ToutEstDeployeBase(); }

bool TXiTableAffListeSelec_::ToutDeployer(bool AValeur, TypeEtatDeploiement& AEtat, std::vector<uint32_t>& ALignes) {
  // Cleared before the owner is asked, because its ToutDeployer takes neither list nor state: on
  // that path the caller gets an empty list back and AEtat as it passed it in.
  ALignes.clear();
  if (FOwner) return FOwner->ToutDeployer(AValeur);
  return TXiTableAffListe_::ToutDeployer(AValeur, AEtat, ALignes);
}

void TXiTableAffListeSelec_::Vider() {
  TXiTableAffListe_::Vider();
  FVidee = true;
}

// ---- Owner

bool TTableAff_::ChampsExistent(TCustomXi* ATable, const QStringList& ANoms) {
  // An empty list must not count as found, or the owner would build its reference index on no
  // field at all.
  if (ANoms.isEmpty()) return false;
  for (const QString& nom : ANoms)
    if (!TXiTableAffListe_::ChampNomme(ATable, nom, nullptr)) return false;
  return true;
}

void TTableAff_::Initialiser(const QString& AChampDeploye, const QString& AChampVisible, const QString& AChampPere,
                             const QStringList& AChampsRef) {
  // FXi must be set before this runs. A name that is not found leaves a null field, which the
  // owner's readers answer with false or 0.
  TXiTableAffListeSelec_* table = FXi;
  FChampDeploiement = TXiTableAffListe_::ChampNomme(table, AChampDeploye, TypeInfo<bool>());
  FChampVisible = TXiTableAffListe_::ChampNomme(table, AChampVisible, TypeInfo<bool>());
  FChampParent = TXiTableAffListe_::ChampNomme(table, AChampPere, TypeInfo<uint32_t>());
  // A reference number only when a single field makes the reference.
  FChampRef = AChampsRef.size() == 1 ? TXiTableAffListe_::ChampNomme(table, AChampsRef[0], nullptr) : nullptr;
}

TypeInfoCumul TTableAff_::CalculerInfoCumul(TXiTableAffListeSelec_* ATable, TypeInfoCumul& AInfos, uint32_t ANumero,
                                            const void* AArticle, const TypeOptionsAffichageCumul& AOptions) {
  // A row without direct children is not drawn as expanded, even when its options say it is.
  const bool avecFils = !ATable->GetListeFils(ANumero, true, false).empty();
  const bool deploye = AOptions.FEstDeploye && avecFils;
  if (AOptions.FNiveauMax == 1)
    AInfos.CreateLigneSeule(deploye, AInfos.DessinCumul);
  else
    AInfos.CreateLevel(deploye, AOptions.FNiveau, AOptions.FNiveauMax, AInfos.DessinCumul);
  AInfos.DessinCumul = AOptions.FGenreCumul;
  AInfos.AvecCouleurs = AOptions.FAvecCouleurs;
  AInfos.OptionsCumul = TypeOptionsCumul{};
  AInfos.CustomColIndex = AOptions.FCustomColIndex;
  AInfos.CustomIndentNegatif = AOptions.FCustomIndentNegatif;
  AInfos.BoutonsCumul = AOptions.FBoutonsCumul;
  // This assignment replaces the whole set, so it has to come before the selectable option is
  // added.
  if (avecFils && ATable->EstDeployable(ANumero, AArticle)) AInfos.OptionsCumul = {TypeOptionCumul::ocDeployable};
  TTableAff_* owner = ATable->TableAff();
  if ((owner && owner->EstSelectionnable(AArticle)) || AOptions.FEstSelectionnable)
    AInfos.OptionsCumul.Inclure(TypeOptionCumul::ocSelectionnable);
  return AInfos;
}
