/*
 * Keeps the check states of a list's rows as departures from the initial states given by the
 * content: FCoches holds rows checked since, FDecoches rows unchecked since, and a row in neither
 * has its initial state. Toggles and bulk changes edit these two sets, then SynchroniserCoches
 * lets the content adjust them and has the frame (FCadre) follow with its selection and buttons.
 * For a new content, SetContenu comes first, then SetNbLignes, then PrendreEtatsInitiaux, which is
 * sized by the row count. Changes go through Invalider, on which the cached state of the general
 * check box relies.
 */
#include "Dialogues/ListeSelec/CochesListeSelec.h"

#include "Texte/Coordonnees/NombresEtAdresses.h"

#include <algorithm>

namespace {

// Marks a row that has no check box in FEtatsCocheInitiaux; it must stay different from every
// TypeEtatCoche value stored there.
constexpr uint8_t SansCocheEtatsInitiauxListeSelec = 0xFF;

std::vector<int32_t> EnsembleVersLignesListeSelec(const TypeEnsemble<int32_t>& AEnsemble) {
  std::vector<int32_t> lignes;
  lignes.reserve(static_cast<size_t>(AEnsemble.Count()));
  for (int32_t k = 0; k < AEnsemble.Count(); ++k) lignes.push_back(AEnsemble[k]);
  return lignes;
}

TypeEnsemble<int32_t> LignesVersEnsembleListeSelec(std::span<const int32_t> ALignes) {
  TypeEnsemble<int32_t> ensemble;
  ensemble.Initialiser(ALignes.data(), static_cast<int32_t>(ALignes.size()));
  return ensemble;
}

// A mixed row counts as marked, whereas EstCochee and GetLignesCochees leave it out.
bool EtatMarqueListeSelec(TypeEtatCoche AEtat) { return AEtat != TypeEtatCoche::cEtatDecoche; }

}  // namespace

TCochesListeSelec::TCochesListeSelec(ICadreCochesListeSelec* ACadre) : FCadre(ACadre) {}

// Both sets and the recorded states hold row numbers of the former content, so they are emptied.
// FNbLignes is kept as it was: SetNbLignes has to follow.
void TCochesListeSelec::SetContenu(TContenuSelec* AContenu) {
  FContenu = AContenu;
  FCoches.Vider();
  FDecoches.Vider();
  FEtatsCocheInitiaux.clear();
  Invalider();
}

bool TCochesListeSelec::AvecCheck() const { return GetOptions().Contient(TypeOptionListeSelec::cSelecAvecCheck); }

// True when check boxes come together with at least one of the options below. The selected rows
// are then read from the grid, apart from the checked ones (see GetLignesSelectionnees).
bool TCochesListeSelec::CocheEtSelection(const TypeOptionsListeSelec& AOptions) {
  using enum TypeOptionListeSelec;
  if (!AOptions.Contient(cSelecAvecCheck)) return false;
  for (const TypeOptionListeSelec option :
       {cSelecEditableDoubleClic, cSelecEditableCrayon, cSelecSupprPoubelle, cSelecSupprAvecInfoFantome,
        cSelecSupprSansInfoFantome, cSelecLectureSeule, cSelecAvecBoutonsFleches})
    if (AOptions.Contient(option)) return true;
  return false;
}

void TCochesListeSelec::SetNbLignes(int32_t ANbLignes) {
  FNbLignes = std::max(0, ANbLignes);
  Invalider();
}

// Records each row's initial state once, for the queries that compare with the starting point;
// EtatInitial asks the content again at each call. Rows without a check box keep the marker.
void TCochesListeSelec::PrendreEtatsInitiaux() {
  FEtatsCocheInitiaux.assign(static_cast<size_t>(FNbLignes), SansCocheEtatsInitiauxListeSelec);
  if (FContenu)
    for (int32_t i = 0; i < FNbLignes; ++i)
      if (FContenu->AvecCoche(i))
        FEtatsCocheInitiaux[static_cast<size_t>(i)] = static_cast<uint8_t>(FContenu->GetEtatCocheInitial(this, i));
  Invalider();
}

// A row out of range, or recorded without a check box, reads as unchecked, so the marker never
// gets cast to a state.
TypeEtatCoche TCochesListeSelec::GetEtatCocheInitialEnregistre(int32_t ALigne) const {
  if (ALigne < 0 || static_cast<size_t>(ALigne) >= FEtatsCocheInitiaux.size() ||
      FEtatsCocheInitiaux[static_cast<size_t>(ALigne)] == SansCocheEtatsInitiauxListeSelec)
    return TypeEtatCoche::cEtatDecoche;
  return static_cast<TypeEtatCoche>(FEtatsCocheInitiaux[static_cast<size_t>(ALigne)]);
}

TypeEtatCoche TCochesListeSelec::EtatInitial(int32_t ALigne) {
  return FContenu ? FContenu->GetEtatCocheInitial(this, ALigne) : TypeEtatCoche::cEtatDecoche;
}

// A negative row stands for the general check box, whose state the content gives. For a real row
// the user's sets win over the initial state.
TypeEtatCoche TCochesListeSelec::EtatCoche(int32_t ALigne) {
  if (ALigne < 0) return FContenu ? FContenu->GetEtatCocheGeneral(this) : TypeEtatCoche::cEtatDecoche;
  if (FCoches.Contient(ALigne)) return TypeEtatCoche::cEtatCoche;
  if (FDecoches.Contient(ALigne)) return TypeEtatCoche::cEtatDecoche;
  return EtatInitial(ALigne);
}

// Without check boxes FCoches alone decides and the initial states are ignored. With them, a row
// in neither set counts only when initially checked, not when mixed.
bool TCochesListeSelec::EstCochee(int32_t ALigne) {
  if (FCoches.Contient(ALigne)) return true;
  if (!AvecCheck() || FDecoches.Contient(ALigne)) return false;
  return EtatInitial(ALigne) == TypeEtatCoche::cEtatCoche;
}

// Leaves the opposite set before joining this one, as Decocher does the other way round, so that
// no row is ever in both.
void TCochesListeSelec::Cocher(int32_t ALigne) {
  FDecoches.Retirer(ALigne);
  FCoches.Ajouter(ALigne);
  Invalider();
}

void TCochesListeSelec::Decocher(int32_t ALigne) {
  FCoches.Retirer(ALigne);
  FDecoches.Ajouter(ALigne);
  Invalider();
}

void TCochesListeSelec::RetirerCoche(int32_t ALigne) {
  if (FCoches.Retirer(ALigne)) Invalider();
}

void TCochesListeSelec::RetirerDecoche(int32_t ALigne) {
  if (FDecoches.Retirer(ALigne)) Invalider();
}

void TCochesListeSelec::PropagerSiDemande(bool APropager, int32_t ALigne) {
  if (APropager) DecocherIncompatibles(ALigne);
}

// Toggles a row and those linked to it. The user's departure is dropped first, and a new one is
// recorded only if the initial state does not already give the wanted result. A row initially
// unchecked goes in and out of FCoches. A row initially mixed cycles: first toggle, in FCoches
// (checked); second, in FDecoches (unchecked); third, in neither set (mixed again).
void TCochesListeSelec::InverserCoche(int32_t ALigne, TypeModeInversionCoche AMode) {
  const bool propager = AMode != TypeModeInversionCoche::micProgramme && AvecCheck();
  // Puts the flag back on every exit, including the early return for a row that may not be edited.
  struct TRetablirInversionParCumul {
    bool& Valeur;
    bool Ancienne;
    ~TRetablirInversionParCumul() { Valeur = Ancienne; }
  } retablir{FInversionParCumul, FInversionParCumul};
  if (AMode == TypeModeInversionCoche::micClicCumul) FInversionParCumul = true;
  if (!FContenu || !FContenu->EstCocheEditable(ALigne)) return;

  // Only the rows of this list are toggled: ALigne itself changes only if the content includes it.
  // All of them follow the state of ALigne, not their own.
  const std::vector<int32_t> liees = FContenu->GetLignesLiees(ALigne);
  const TypeEtatCoche initial = EtatInitial(ALigne);
  TypeEtatCoche etat = initial;
  if (FCoches.Contient(ALigne)) {
    for (const int32_t ligne : liees) RetirerCoche(ligne);
    etat = TypeEtatCoche::cEtatCoche;
  } else if (FDecoches.Contient(ALigne)) {
    for (const int32_t ligne : liees) RetirerDecoche(ligne);
    etat = TypeEtatCoche::cEtatDecoche;
    // Back to its initial state, the row may be checked again without passing through Cocher
    // below, so its incompatible rows are unchecked here.
    PropagerSiDemande(propager, ALigne);
  }

  switch (etat) {
    case TypeEtatCoche::cEtatCoche:
      // Taking the rows out of FCoches was enough if they started unchecked; otherwise the initial
      // state would show through, so they must enter FDecoches.
      if (initial != TypeEtatCoche::cEtatDecoche)
        for (const int32_t ligne : liees) Decocher(ligne);
      break;
    case TypeEtatCoche::cEtatMixte:
    case TypeEtatCoche::cEtatDecoche:
      if ((etat == TypeEtatCoche::cEtatMixte) ? initial != TypeEtatCoche::cEtatCoche
                                              : initial == TypeEtatCoche::cEtatDecoche)
        for (const int32_t ligne : liees) {
          Cocher(ligne);
          PropagerSiDemande(propager, ligne);
        }
      break;
    default:
      break;
  }

  // Only a plain click applies the result at once. After the other modes the caller has to
  // synchronise, as SetLignesCochees does once for all its toggles.
  if (AMode == TypeModeInversionCoche::micClic) {
    const bool coche = etat == TypeEtatCoche::cEtatDecoche || etat == TypeEtatCoche::cEtatMixte;
    for (const int32_t ligne : liees) AppliquerCoches(ligne, coche);
  }
}

// Sets a state instead of toggling it, keeping the sets minimal: unchecking a row that started
// checked puts it in FDecoches, while unchecking one that started unchecked leaves it in neither
// set. Linked rows and EstCocheEditable are not consulted. APropager has no effect on acDecocher,
// since unchecking cannot create a conflict.
void TCochesListeSelec::ChangerEtatCoche(int32_t ALigne, TypeActionCoche AAction, bool AAppliquer, bool APropager) {
  const TypeEtatCoche initial = EtatInitial(ALigne);
  switch (AAction) {
    case TypeActionCoche::acDecocher:
      RetirerCoche(ALigne);
      if (initial == TypeEtatCoche::cEtatCoche || initial == TypeEtatCoche::cEtatMixte) Decocher(ALigne);
      break;
    case TypeActionCoche::acCocher:
      RetirerDecoche(ALigne);
      if (initial != TypeEtatCoche::cEtatCoche) Cocher(ALigne);
      PropagerSiDemande(APropager, ALigne);
      break;
    case TypeActionCoche::acEtatInitial:
      RetirerCoche(ALigne);
      RetirerDecoche(ALigne);
      PropagerSiDemande(APropager, ALigne);
      break;
  }
  if (AAppliquer) AppliquerCoches(ALigne, AAction == TypeActionCoche::acCocher);
}

void TCochesListeSelec::DecocherIncompatibles(int32_t ALigne) {
  // A content that never refuses two checked rows has nothing to uncheck: no row is walked.
  if (!FContenu || !FContenu->AvecCochesIncompatibles()) return;
  for (int32_t i = 0; i < FNbLignes; ++i) {
    if (i == ALigne || !EtatMarqueListeSelec(EtatCoche(i))) continue;
    if (FContenu->CochesCompatibles(this, i, ALigne)) continue;
    // The content is told while the row is still marked.
    FContenu->AvantDecochageIncompatible(this, i);
    // Unchecking does not propagate, so this cannot recurse; nothing is applied either, which is
    // left to whoever started the change.
    ChangerEtatCoche(i, TypeActionCoche::acDecocher, false, true);
  }
}

// Lets the content correct the sets, then brings the frame in line. The content works on copies,
// written back only when one of its two answers is true. The result says that the rows must be
// reloaded, which is left to the caller.
bool TCochesListeSelec::SynchroniserCoches(bool ACoche, bool ADepuisCoches) {
  bool recharger = false;
  if (FContenu) {
    std::vector<int32_t> coches = GetCoches(), decoches = GetDecoches();
    const bool ajuste = FContenu->AjusterEnsemblesCoches(this, ACoche, ADepuisCoches, coches, decoches);
    recharger = FContenu->PropagerCoches(this, coches, decoches);
    if (ajuste || recharger) SetEnsemblesCoches(coches, decoches);
  }
  // Without check boxes the choice is shown as the grid's selection, unless individual cells are
  // selected, which selecting whole rows would disturb.
  if (!AvecCheck() && !FCadre->AvecCellulesSelectionnees()) FCadre->SelectionnerLignesGrille(GetLignesCochees());
  if (!GetOptions().Contient(TypeOptionListeSelec::cSelecEditionPure)) FCadre->SurChangementSelection();
  FCadre->MettreAJourBoutons();
  return recharger;
}

// The row number is unused: the whole list is synchronised, then reloaded if the content asked for
// it, or else just repainted.
void TCochesListeSelec::AppliquerCoches(int32_t, bool ACoche) {
  const bool recharger = SynchroniserCoches(ACoche, true);
  Invalider();
  if (recharger)
    FCadre->RechargerLignes(true);
  else
    FCadre->Repeindre();
  if (AvecCheck()) AfficherNombreMarquees();
  FCadre->MettreAJourBoutons();
}

void TCochesListeSelec::GetEnsemblesCoches(std::vector<int32_t>& ACoches, std::vector<int32_t>& ADecoches) const {
  ACoches = GetCoches();
  ADecoches = GetDecoches();
}

// Replaces both sets at once. Given {2, 5} checked and {5, 7} unchecked, row 5 stays checked and
// FDecoches ends as {7}.
void TCochesListeSelec::SetEnsemblesCoches(std::span<const int32_t> ACoches, std::span<const int32_t> ADecoches) {
  FCoches = LignesVersEnsembleListeSelec(ACoches);
  FDecoches = LignesVersEnsembleListeSelec(ADecoches);
  // A row given in both sets is checked: the sets never share a row.
  TypeEnsemble<int32_t>::RetirerEnsemble(FDecoches, FCoches);
  Invalider();
}

// True when the content wants its rows reloaded; no reload or repaint is done here.
bool TCochesListeSelec::RemplacerEnsemblesCoches(std::span<const int32_t> ACoches,
                                                 std::span<const int32_t> ADecoches) {
  SetEnsemblesCoches(ACoches, ADecoches);
  return SynchroniserCoches(true, true);
}

// The content receives the rows checked now and turns them into the wanted ones; when it declines,
// nothing changes.
void TCochesListeSelec::CliquerCocheGenerale() {
  if (!FContenu) return;
  std::vector<int32_t> lignes = GetLignesCochees();
  if (FContenu->GetLignesCocheGenerale(this, EtatCoche(-1), lignes)) SetLignesCochees(lignes);
}

// The content does the checking through this object; synchronising once afterwards covers the
// whole range.
void TCochesListeSelec::CocherPlage(TypeEtatCoche AEtat, std::span<const int32_t> ALignes) {
  if (!FContenu) return;
  FContenu->CocherLignes(this, AEtat, ALignes);
  SynchroniserCoches(true, true);
}

template <class TTest>
std::vector<int32_t> TCochesListeSelec::LignesOu(TTest ATest) {
  std::vector<int32_t> lignes;
  for (int32_t i = 0; i < FNbLignes; ++i)
    if (ATest(i)) lignes.push_back(i);
  return lignes;
}

// Calls the action for each row in ascending order with its current state. With 4 rows, FCoches
// {1} and FDecoches {3}, rows 0 and 2 get their initial state. The action must not alter the sets,
// whose sizes are read once before the walk.
template <class TAction>
void TCochesListeSelec::PourChaqueEtat(TAction AAction) {
  // The rows and both sets are ascending: one walk finds each row's state without searching.
  const int32_t nc = FCoches.Count(), nd = FDecoches.Count();
  int32_t ic = 0, id = 0;
  for (int32_t i = 0; i < FNbLignes; ++i) {
    while (ic < nc && FCoches[ic] < i) ++ic;
    while (id < nd && FDecoches[id] < i) ++id;
    if (ic < nc && FCoches[ic] == i)
      AAction(i, TypeEtatCoche::cEtatCoche);
    else if (id < nd && FDecoches[id] == i)
      AAction(i, TypeEtatCoche::cEtatDecoche);
    else
      AAction(i, EtatInitial(i));
  }
}

std::vector<int32_t> TCochesListeSelec::GetLignesCochees() {
  if (!AvecCheck()) return GetCoches();
  std::vector<int32_t> lignes;
  PourChaqueEtat([&](int32_t ALigne, TypeEtatCoche AEtat) {
    if (AEtat == TypeEtatCoche::cEtatCoche) lignes.push_back(ALigne);
  });
  return lignes;
}

// Asks about column -1, the check column. FContenu must not be null: the caller tests it.
bool TCochesListeSelec::EstSelectionnableCoche(int32_t ALigne) {
  bool selectionnable = FContenu->EstSelectionnable(this, ALigne, -1);
  FContenu->AjusterSelectionnable(this, ALigne, -1, selectionnable);
  return selectionnable;
}

// Reaches the wanted list by toggling only the rows that differ: wanted {1, 3} with {1, 2} checked
// toggles 2 and 3. Rows out of range are skipped, as are those whose check box may not be
// selected.
void TCochesListeSelec::SetLignesCochees(std::span<const int32_t> ALignes) {
  if (FContenu) {
    // The passage through a set gives the ascending order that set_symmetric_difference and
    // binary_search need.
    const std::vector<int32_t> voulues = EnsembleVersLignesListeSelec(LignesVersEnsembleListeSelec(ALignes));
    const std::vector<int32_t> cochees = GetLignesCochees();
    const bool avecCheck = AvecCheck();
    TypeEnsemble<int32_t> traitees;
    // The rows in exactly one of the two lists, ascending.
    std::vector<int32_t> differences;
    std::set_symmetric_difference(voulues.begin(), voulues.end(), cochees.begin(), cochees.end(),
                                  std::back_inserter(differences));
    for (const int32_t ligne : differences) {
      if (ligne < 0 || ligne >= FNbLignes || traitees.Contient(ligne)) continue;
      if (avecCheck && !EstSelectionnableCoche(ligne)) continue;
      const bool voulue = std::binary_search(voulues.begin(), voulues.end(), ligne);
      if (EstCochee(ligne) != voulue) InverserCoche(ligne, TypeModeInversionCoche::micProgramme);
      // A toggle carries the linked rows along, so they are not visited again. With 3 and 4 linked
      // and initially unchecked, 4 checked and {3} wanted, toggling 3 checks both; visiting 4 next
      // would uncheck both.
      for (const int32_t liee : FContenu->GetLignesLiees(ligne)) traitees.Ajouter(liee);
    }
  }
  SynchroniserCoches(true, true);
  if (AvecCheck()) AfficherNombreMarquees();
  Invalider();
  FCadre->Repeindre();
}

std::vector<int32_t> TCochesListeSelec::GetLignesSelectionnees() {
  if (CocheEtSelection(GetOptions())) return FCadre->GetLignesSelectionneesGrille();
  return GetLignesCochees();
}

// Mixed rows count too. A row in FDecoches does not, whatever its initial state, and without check
// boxes the initial states are not looked at.
bool TCochesListeSelec::AuMoinsUneCoche() {
  if (FCoches.Count() > 0) return true;
  if (!AvecCheck()) return false;
  for (int32_t i = 0; i < FNbLignes; ++i)
    if (!FDecoches.Contient(i) && EtatInitial(i) != TypeEtatCoche::cEtatDecoche) return true;
  return false;
}

std::vector<int32_t> TCochesListeSelec::GetCoches() const { return EnsembleVersLignesListeSelec(FCoches); }
std::vector<int32_t> TCochesListeSelec::GetDecoches() const { return EnsembleVersLignesListeSelec(FDecoches); }

// The order of the tests sets the priorities: read-only refuses first, then an empty selection
// where that is forbidden, even with cSelecToujoursValidable. Only after these is the content
// asked whether something changed.
bool TCochesListeSelec::EstValidable() {
  using enum TypeOptionListeSelec;
  const TypeOptionsListeSelec options = GetOptions();
  if (options.Contient(cSelecLectureSeule)) return false;
  if (options.Contient(cSelecSelectionVideNonValidable) && !AuMoinsUneCoche()) return false;
  if (options.Contient(cSelecToujoursValidable)) return true;
  if (!FContenu) return false;
  const std::vector<int32_t> coches = GetCoches(), decoches = GetDecoches();
  return FContenu->EstModifiee(this, coches, decoches);
}

int32_t TCochesListeSelec::GetNbChoix() { return static_cast<int32_t>(GetLignesCochesEditables().size()); }

std::vector<int32_t> TCochesListeSelec::GetLignesAvecCoche() {
  if (!FContenu) return {};
  return LignesOu([&](int32_t i) { return FContenu->AvecCoche(i); });
}

std::vector<int32_t> TCochesListeSelec::GetLignesCochesEditables() {
  if (!FContenu) return {};
  return LignesOu([&](int32_t i) { return FContenu->EstCocheEditable(i); });
}

// Tests the recorded initial state, not the user's sets: these are the rows checked from the start
// that the user may not change.
std::vector<int32_t> TCochesListeSelec::GetLignesCocheesNonEditables() {
  if (!FContenu) return {};
  return LignesOu([&](int32_t i) {
    return FContenu->AvecCoche(i) && EtatInitialEnregistre(i) == static_cast<uint8_t>(TypeEtatCoche::cEtatCoche) &&
           !FContenu->EstCocheEditable(i);
  });
}

std::vector<int32_t> TCochesListeSelec::GetLignesDEtatCocheInitial(TypeEtatCoche AEtatInitial) {
  if (!FContenu) return {};
  return LignesOu([&](int32_t i) {
    return FContenu->AvecCoche(i) && EtatInitialEnregistre(i) == static_cast<uint8_t>(AEtatInitial);
  });
}

// Filters on the current state, the user's changes included; rows without a check box are left out
// even when their state matches.
std::vector<int32_t> TCochesListeSelec::GetLignesDEtatsCoches(const TypeEtatsCoche& AEtats) {
  std::vector<int32_t> lignes;
  if (!FContenu) return lignes;
  PourChaqueEtat([&](int32_t ALigne, TypeEtatCoche AEtat) {
    if (AEtats.Contient(AEtat) && FContenu->AvecCoche(ALigne)) lignes.push_back(ALigne);
  });
  return lignes;
}

// One checked row and one mixed row give 2 here, where GetLignesCochees returns a single row.
int32_t TCochesListeSelec::NombreLignesMarquees() {
  int32_t nombre = 0;
  PourChaqueEtat([&](int32_t, TypeEtatCoche AEtat) { nombre += EtatMarqueListeSelec(AEtat) ? 1 : 0; });
  return nombre;
}

QString TCochesListeSelec::GetLibelleSelectionAvecCheck() { return QString::number(NombreLignesMarquees()); }

void TCochesListeSelec::AfficherNombreMarquees() {
  // The rows the user sees checked, also those checked from the start, not only the user's own checks.
  FCadre->AfficherLibelleSelection(EntierAvecSeparateurMilliers(NombreLignesMarquees()));
}

// Without a visible search the rows come back unchanged; otherwise their order is kept, which the
// comparison in EtatCocheGeneralParDefaut needs.
std::vector<int32_t> TCochesListeSelec::FiltrerLignesVisibles(std::span<const int32_t> ALignes) {
  if (!FCadre->RechercheVisible()) return {ALignes.begin(), ALignes.end()};
  std::vector<int32_t> visibles;
  for (const int32_t ligne : ALignes)
    if (!FCadre->LigneMasqueeParRecherche(ligne)) visibles.push_back(ligne);
  return visibles;
}

// Recomputed only when FVersion has moved since the last answer, as it walks all the rows. With
// check boxes on rows 0 to 3, {0, 1} checked gives mixed; if a search hides row 3, {0, 1, 2} gives
// checked.
TypeEtatCoche TCochesListeSelec::EtatCocheGeneralParDefaut() {
  if (FVersionEtatGeneral == FVersion) return FEtatGeneral;
  const std::vector<int32_t> cochees = GetLignesCochees();
  if (cochees.empty())
    FEtatGeneral = TypeEtatCoche::cEtatDecoche;
  else
    FEtatGeneral = cochees == FiltrerLignesVisibles(GetLignesAvecCoche()) ? TypeEtatCoche::cEtatCoche
                                                                         : TypeEtatCoche::cEtatMixte;
  FVersionEtatGeneral = FVersion;
  return FEtatGeneral;
}
