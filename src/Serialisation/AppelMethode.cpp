#include "Serialisation/AppelMethode.h"

TAppelMethode::TAppelMethode(const TInfoMethodeServiceInvocable* methode, void* const* cadre)
    : FMethode(methode), FCadre(cadre) {
  const int32_t nombre = methode->GetNombreParametres();
  FConteneurs.reserve(nombre);
  try {
    for (int32_t i = 0; i < nombre; ++i) FConteneurs.push_back(methode->GetParametres(i)->CreerConteneur());
    methode->AppliquerCouplages(FConteneurs);
  } catch (...) {
    LibererConteneurs(false);
    throw;
  }
}

TAppelMethode::~TAppelMethode() { LibererConteneurs(FCoteServeur); }

void TAppelMethode::LibererConteneurs(bool liberer) {
  for (auto i = static_cast<int32_t>(FConteneurs.size()) - 1; i >= 0; --i)
    FMethode->GetParametres(i)->LibererConteneur(FConteneurs[i], liberer);
  FConteneurs.clear();
}

void TAppelMethode::EcrireRequete(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  const int32_t nombre = FMethode->GetNombreParametres();
  for (int32_t i = 0; i < nombre; ++i) {
    const TInfoParametreServiceInvocable* p = FMethode->GetParametres(i);
    if (p->Modes.Contient(mpEntrant))
      p->CopierValeur(p->GetAdresseValeur(FCadre, i), FConteneurs[i]->AdresseValeur(), false);
  }
  for (int32_t i = 0; i < nombre; ++i) {
    const TInfoParametreServiceInvocable* p = FMethode->GetParametres(i);
    if (p->Modes.Contient(mpEntrant)) p->EcrireConteneur(FConteneurs[i], formateur, format, false);
  }
}

void TAppelMethode::LireReponse(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  for (int32_t i = FMethode->GetNombreParametres() - 1; i >= 0; --i) {
    const TInfoParametreServiceInvocable* p = FMethode->GetParametres(i);
    if (!p->Modes.Contient(mpSortant)) continue;
    p->LireConteneur(FConteneurs[i], formateur, format, p->EstEntreeSortie());
    p->CopierValeur(FConteneurs[i]->AdresseValeur(), p->GetAdresseValeur(FCadre, i), false);
  }
}

void TAppelMethode::LireRequete(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  FCoteServeur = true;
  const int32_t nombre = FMethode->GetNombreParametres();
  FCadreConteneurs.resize(nombre);
  FEntreeSortieVide.assign(nombre, false);
  for (int32_t i = 0; i < nombre; ++i) {
    const TInfoParametreServiceInvocable* p = FMethode->GetParametres(i);
    if (p->Modes.Contient(mpEntrant)) p->LireConteneur(FConteneurs[i], formateur, format, false);
    FCadreConteneurs[i] = FConteneurs[i]->AdresseValeur();
    if (p->EstEntreeSortie()) FEntreeSortieVide[i] = p->Serialisateur()->ValeurAbsente(FCadreConteneurs[i]);
  }
}

void TAppelMethode::EcrireReponse(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  const int32_t nombre = FMethode->GetNombreParametres();
  // The caller reads an in-out value in place only when it holds one: the answer must agree with it.
  for (int32_t i = 0; i < nombre; ++i) {
    const TInfoParametreServiceInvocable* p = FMethode->GetParametres(i);
    if (p->EstEntreeSortie() && p->Serialisateur()->ValeurAbsente(FCadreConteneurs[i]) != FEntreeSortieVide[i])
      throw Exception(InfoServiceInvocable_RS_EntreeSortieDesaccordee_S, {p->Nom});
  }
  for (int32_t i = nombre - 1; i >= 0; --i) {
    const TInfoParametreServiceInvocable* p = FMethode->GetParametres(i);
    if (p->Modes.Contient(mpSortant)) p->EcrireConteneur(FConteneurs[i], formateur, format, p->EstEntreeSortie());
  }
}
