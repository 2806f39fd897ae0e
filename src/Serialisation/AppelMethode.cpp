/*
 * Carries the parameters of one method call between a frame of value addresses and a formatter.
 * The constructor lays out storage for the values in one block and sets a container over each. On
 * the calling side, EcrireRequete copies the entering values from the caller's frame and writes
 * them, and LireReponse brings the outgoing ones back. On the answering side, LireRequete fills
 * the containers and gathers their addresses, and EcrireReponse writes the outgoing values.
 * LireRequete has to come first there, since EcrireReponse compares against what it recorded.
 */
#include "Serialisation/AppelMethode.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::size_t AlignementCadre = 16;

// Rounds up to the next multiple: 13 at alignment 8 gives (13 + 7) / 8 * 8 = 16, and 16 stays 16.
int64_t Aligner(int64_t valeur, int64_t alignement) {
  return alignement <= 1 ? valeur : (valeur + alignement - 1) / alignement * alignement;
}

}  // namespace

TAppelMethode::TAppelMethode(const TInfoMethodeServiceInvocable* methode, void* const* cadre)
    : FMethode(methode), FCadre(cadre) {
  const int32_t nombre = methode->GetNombreParametres();
  // The values of all the parameters lie in one block, each at the alignment its storage asks.
  FDecalages.resize(nombre);
  int64_t taille = 0;
  for (int32_t i = 0; i < nombre; ++i) {
    ISerialisateurParametre* s = methode->GetParametres(i)->Serialisateur().get();
    // Capped at 16 because the block itself is aligned to no more than that.
    taille = Aligner(taille, std::min<int64_t>(s->GetAlignementStockage(), AlignementCadre));
    FDecalages[i] = taille;
    taille += s->GetTailleStockage();
  }
  FBloc = ::operator new(static_cast<std::size_t>(std::max<int64_t>(taille, 1)), std::align_val_t{AlignementCadre});
  // Reserved up front so that push_back cannot fail for want of memory and lose a container just
  // created.
  FConteneurs.reserve(nombre);
  try {
    for (int32_t i = 0; i < nombre; ++i) {
      const TInfoParametreServiceInvocable* p = methode->GetParametres(i);
      void* valeur = static_cast<char*>(FBloc) + FDecalages[i];
      p->Serialisateur()->ConstruireStockage(valeur);
      // Counted before the container is created: if that creation throws, LibererConteneurs still
      // destroys this storage.
      ++FConstruits;
      FConteneurs.push_back(p->Serialisateur()->CreerConteneurSur(p->Nom, valeur));
    }
    methode->AppliquerCouplages(std::span<TConteneurParametre* const>(FConteneurs.data(), FConteneurs.size()));
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the partial work is
    // undone here.
    LibererConteneurs(false);
    throw;
  }
}

TAppelMethode::~TAppelMethode() { LibererConteneurs(FCoteServeur); }

void TAppelMethode::LibererConteneurs(bool liberer) {
  // Containers go before the storage they stand on, both from last to first.
  for (auto i = static_cast<int32_t>(FConteneurs.size()) - 1; i >= 0; --i)
    FMethode->GetParametres(i)->LibererConteneur(FConteneurs[i], liberer);
  FConteneurs.clear();
  // The containers emptied the values; their storage goes with the block.
  for (int32_t i = FConstruits - 1; i >= 0; --i)
    FMethode->GetParametres(i)->Serialisateur()->DetruireStockage(static_cast<char*>(FBloc) + FDecalages[i]);
  FConstruits = 0;
  ::operator delete(FBloc, std::align_val_t{AlignementCadre});
  FBloc = nullptr;
}

void TAppelMethode::EcrireRequete(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  const int32_t nombre = FMethode->GetNombreParametres();
  // Two passes: the entering values are all in their containers before the first one is written.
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
  // Goes from last to first, the order in which EcrireReponse writes.
  for (int32_t i = FMethode->GetNombreParametres() - 1; i >= 0; --i) {
    const TInfoParametreServiceInvocable* p = FMethode->GetParametres(i);
    if (!p->Modes.Contient(mpSortant)) continue;
    p->LireConteneur(FConteneurs[i], formateur, format, p->EstEntreeSortie());
    p->CopierValeur(FConteneurs[i]->AdresseValeur(), p->GetAdresseValeur(FCadre, i), false);
  }
}

void TAppelMethode::LireRequete(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // Set before anything is read, so the destructor frees the containers in server mode even after
  // a failed read.
  FCoteServeur = true;
  const int32_t nombre = FMethode->GetNombreParametres();
  FCadreConteneurs.resize(nombre);
  FEntreeSortieVide.resize(nombre);
  std::fill(FEntreeSortieVide.begin(), FEntreeSortieVide.end(), false);
  for (int32_t i = 0; i < nombre; ++i) {
    const TInfoParametreServiceInvocable* p = FMethode->GetParametres(i);
    if (p->Modes.Contient(mpEntrant)) p->LireConteneur(FConteneurs[i], formateur, format, false);
    FCadreConteneurs[i] = FConteneurs[i]->AdresseValeur();
    // Remembers whether the in-out value arrived absent; EcrireReponse refuses an answer where
    // that has changed.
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
