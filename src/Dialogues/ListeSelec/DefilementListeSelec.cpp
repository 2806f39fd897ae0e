// Lazy in-cell controls: while the user scrolls they wait, and they are finished once scrolling stops (500 ms
// after the last scroll step, 50 ms after the top-left cell changed, at once when the scroll bar is released).

#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/ListeSelec/ListeSelec.h"
#include "Listes/AscenseursListe.h"
#include "Listes/QzSkinListe.h"

#include <QTimerEvent>
#include <typeinfo>

namespace {

constexpr int32_t DelaiPasDefilementListeSelec = 500, DelaiCoinDefilementListeSelec = 50;

}  // namespace

void TListeSelec::PlacerControleDiffere(TControleParesseuxBase* AControle, intptr_t AParametre) {
  if (!AControle) return;
  AControle->Placer(ListeChoix->Grille(), AParametre, FDefilementEnCours);
  if (!FControlesDifferes.contains(AControle)) FControlesDifferes.append(AControle);
}

void TListeSelec::InformerDefilement(TControleParesseuxBase* AControle) {
  if (AControle) AControle->SetDefilement(FDefilementEnCours);
}

void TListeSelec::TraiterControlesDifferes() {
  if (!isVisible()) return;
  QList<QPointer<TControleParesseuxBase>> restants, prets;
  for (const QPointer<TControleParesseuxBase>& controle : FControlesDifferes) {
    if (!controle) continue;
    // Only the base kind waits for its readiness; any other kind is finished now.
    const TControleParesseuxBase& objet = *controle;
    if (typeid(objet) == typeid(TControleParesseuxBase) && !controle->EstPret())
      restants.append(controle);
    else
      prets.append(controle);
  }
  FControlesDifferes = restants;
  for (const QPointer<TControleParesseuxBase>& controle : prets)
    if (controle) controle->Finaliser();
  if (FContenu) FContenu->ApresCreationControles(&FCoches);
}

void TListeSelec::ListeChoixOnBeforeScroll() {
  if (!FDefilementEnCours) {
    TraiterControlesDifferes();
    FDefilementEnCours = true;
  }
  FTimerDefilement.Demarrer(DelaiPasDefilementListeSelec);
}

void TListeSelec::ListeChoixPreTopLeftChanged() {
  if (FDefilementEnCours) FTimerDefilement.Demarrer(DelaiCoinDefilementListeSelec);
}

void TListeSelec::FinirDefilement() {
  ListeChoix->Grille()->repaint();
  TraiterControlesDifferes();
  FTimerDefilement.Arreter();
  FDefilementEnCours = false;
}

void TListeSelec::ListeChoixScrollBarMouseUp() { FinirDefilement(); }

void TListeSelec::OnTimeoutScroll() { FinirDefilement(); }

void TListeSelec::ListeChoixRowHeightsChanged() { TraiterControlesDifferes(); }

void TListeSelec::timerEvent(QTimerEvent* AEvenement) {
  if (FTimerDefilement.EstMienne(AEvenement)) {
    OnTimeoutScroll();
    return;
  }
  TQzSkinFrame::timerEvent(AEvenement);
}

void TListeSelec::BrancherDefilement() {
  // The vertical bar's scroll notifications: each step, then its end when the thumb is released.
  TQzScrollBar* barre = ListeChoix->AscenseurV()->ScrollBar();
  barre->OnScroll = [this, suivant = std::move(barre->OnScroll)](QObject* ASender, TScrollCode ACode,
                                                                  int32_t& APosition) {
    if (ACode != TScrollCode::scEndScroll) ListeChoixOnBeforeScroll();
    if (suivant) suivant(ASender, ACode, APosition);
    if (ACode == TScrollCode::scEndScroll) ListeChoixScrollBarMouseUp();
  };
  ListeChoix->OnPreTopLeftChanged = [this](QObject*, const TListCoord&, const TListCoord&) {
    ListeChoixPreTopLeftChanged();
  };
  ListeChoix->OnRowHeightsChanged = [this](QObject*) { ListeChoixRowHeightsChanged(); };
}
