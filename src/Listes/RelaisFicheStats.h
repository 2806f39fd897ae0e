#pragma once
// The interface of a statistics form, handed to the window or list that holds it: it outlives the form when the
// owner frees the form first, and then answers as an empty form.

#include "Listes/I_GenerationStatistiquesListe.h"
#include "Objets/ObjetInterfacable.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class TRelaisFicheStats : public TObjetInterfacable, public IFicheStats {
  ORQ_INTERFACES(TRelaisFicheStats, TObjetInterfacable, IFicheStats)

 public:
  // What the form does; an empty action is one the form ignores.
  struct TypeActions {
    std::function<void()> Actualiser;
    std::function<void()> Vider;
    std::function<void()> SignalerSelection;
    std::function<bool()> AvecDonnees;
  };

  // ALibererFiche: the form has no other owner, and goes with the last release.
  TRelaisFicheStats(QWidget* AFiche, TypeActions AActions, bool ALibererFiche = false)
      : TObjetInterfacable(TLiberation::AuDernierRelease),
        FFiche(AFiche),
        FActions(std::move(AActions)),
        FLibererFiche(ALibererFiche) {}
  ~TRelaisFicheStats() override {
    if (FLibererFiche && FFiche) FFiche->deleteLater();
  }

  void Actualiser() override { Appeler(FActions.Actualiser); }
  void Vider() override { Appeler(FActions.Vider); }
  void SignalerSelection() override { Appeler(FActions.SignalerSelection); }
  bool AvecDonnees() override { return FFiche && FActions.AvecDonnees && FActions.AvecDonnees(); }
  QWidget* Fenetre() override { return FFiche; }

 private:
  void Appeler(const std::function<void()>& AAction) {
    if (FFiche && AAction) AAction();
  }

  QPointer<QWidget> FFiche;
  TypeActions FActions;
  bool FLibererFiche;
};
