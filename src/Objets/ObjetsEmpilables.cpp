/*
 * Queues elements by relinking their own FSuivant, head and tail being null together when empty.
 */
#include "Objets/ObjetsEmpilables.h"

TPileObjetsEmpilables::~TPileObjetsEmpilables() {
  if (!EstVide()) Vider(true);
}

void TPileObjetsEmpilables::Empiler(TObjetEmpilable* objet) {
  if (!objet) return;
  // The element must arrive with a null FSuivant, which is not reset here.
  if (FDernierObjetEmpilable)
    FDernierObjetEmpilable->FSuivant = objet;
  else
    FPremierObjetEmpilable = objet;
  FDernierObjetEmpilable = objet;
}

bool TPileObjetsEmpilables::TryDepiler(TObjetEmpilable*& objet, const TObjetEmpilable* pasLui) {
  TObjetEmpilable* tete = FPremierObjetEmpilable;
  if (!tete || tete == pasLui) return false;
  FPremierObjetEmpilable = tete->FSuivant;
  // Once the last element leaves, a stale tail would make Empiler link to it and leave the head
  // null.
  if (!FPremierObjetEmpilable) FDernierObjetEmpilable = nullptr;
  tete->FSuivant = nullptr;
  objet = tete;
  return true;
}

void TPileObjetsEmpilables::Vider(bool detruireObjets) {
  if (detruireObjets) {
    TObjetEmpilable* objet = nullptr;
    while (TryDepiler(objet)) delete objet;
  }
  // Without destruction, the elements stay alive and keep their links.
  FPremierObjetEmpilable = nullptr;
  FDernierObjetEmpilable = nullptr;
}

void TPileObjetsEmpilables::TransfererDepuis(TPileObjetsEmpilables& pile) {
  // Into itself, the chain would be linked to its own head and the queue emptied.
  if (pile.EstVide() || &pile == this) return;
  // With A, B here and C, D in pile, B links to C and D becomes the tail.
  if (FDernierObjetEmpilable)
    FDernierObjetEmpilable->FSuivant = pile.FPremierObjetEmpilable;
  else
    FPremierObjetEmpilable = pile.FPremierObjetEmpilable;
  FDernierObjetEmpilable = pile.FDernierObjetEmpilable;
  pile.FPremierObjetEmpilable = nullptr;
  pile.FDernierObjetEmpilable = nullptr;
}
