#pragma once
// An intrusive first-in first-out queue: each element carries the link to the next, so that queuing and
// dequeuing allocate nothing. The queue owns its elements only when asked to destroy them.

#include "Plateforme/Objet.h"

class TObjetEmpilable : public TObject {
  ORQ_CLASSE(TObjetEmpilable, TObject)

 public:
  TObjetEmpilable* Suivant() const { return FSuivant; }

 private:
  friend class TPileObjetsEmpilables;
  TObjetEmpilable* FSuivant = nullptr;
};

class TPileObjetsEmpilables : public TObject {
  ORQ_CLASSE(TPileObjetsEmpilables, TObject)

 public:
  TPileObjetsEmpilables() = default;
  TPileObjetsEmpilables(const TPileObjetsEmpilables&) = delete;
  TPileObjetsEmpilables& operator=(const TPileObjetsEmpilables&) = delete;
  ~TPileObjetsEmpilables() override;

  // Appends at the tail; none is ignored.
  void Empiler(TObjetEmpilable* objet);
  // Takes the head out, unless the queue is empty or its head is pasLui.
  bool TryDepiler(TObjetEmpilable*& objet, const TObjetEmpilable* pasLui = nullptr);
  bool EstVide() const { return FPremierObjetEmpilable == nullptr; }
  // With detruireObjets, unlinks and destroys every element; the queue ends empty either way.
  void Vider(bool detruireObjets);
  // Appends the whole chain of pile after the tail in one step and leaves pile empty.
  void TransfererDepuis(TPileObjetsEmpilables& pile);

  TObjetEmpilable* Premier() const { return FPremierObjetEmpilable; }
  TObjetEmpilable* Dernier() const { return FDernierObjetEmpilable; }

 private:
  TObjetEmpilable* FPremierObjetEmpilable = nullptr;
  TObjetEmpilable* FDernierObjetEmpilable = nullptr;
};
