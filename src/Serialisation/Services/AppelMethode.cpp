#include "Serialisation/Services/AppelMethode.h"

#include "Serialisation/Parametres/SerialisateursParametres.h"
#include "Serialisation/Services/AppelChaud.h"

#include <algorithm>
#include <new>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t AlignementCadre = 16;

int64_t Aligner(int64_t valeur, int64_t alignement) {
  return alignement <= 1 ? valeur : (valeur + alignement - 1) / alignement * alignement;
}

}  // namespace

// The values of every parameter of a method in one block, each at the alignment its storage asks, and their
// containers. Built once per method and kept between calls when every container is a plain view of its value
// (no sub-container, no coupling): emptying the values then gives back the frame as it was built.
class TCadreParametres {
 public:
  explicit TCadreParametres(const TInfoMethodeServiceInvocable* methode)
      : FMethode(methode), FGeneration(methode->Cadres.Generation()) {
    const int32_t nombre = methode->GetNombreParametres();
    FSerialisateurs.resize(nombre);
    FDecalages.resize(nombre);
    FVivantes.assign(nombre, false);
    FVidageSuffit.assign(nombre, false);
    FNePasLiberer.assign(nombre, false);
    FRemplieAvantLecture.assign(nombre, false);
    int64_t taille = 0;
    for (int32_t i = 0; i < nombre; ++i) {
      const TInfoParametreServiceInvocable* p = methode->GetParametres(i);
      ISerialisateurParametre* s = p->Serialisateur().get();
      FSerialisateurs[i] = p->Serialisateur();
      FNePasLiberer[i] = p->NePasLibererLaValeur;
      auto* connu = dynamic_cast<TSerialisateurParametre*>(s);
      FVidageSuffit[i] = connu && connu->ValeurVideeCommeNeuve();
      // A plain value that only goes in, or a function's result, is filled whole (read, or returned by the
      // implementation) over whatever it held before anyone reads it.
      const bool resultat = i == 0 && methode->AvecValeurRetour && !p->Modes.Contient(mpEntrant);
      FRemplieAvantLecture[i] = FVidageSuffit[i] && dynamic_cast<TSerialisateurParametreRaw*>(s) &&
                                ((p->Modes.Contient(mpEntrant) && !p->Modes.Contient(mpSortant)) || resultat);
      taille = Aligner(taille, std::min<int64_t>(s->GetAlignementStockage(), AlignementCadre));
      FDecalages[i] = taille;
      taille += s->GetTailleStockage();
    }
    FBloc = ::operator new(static_cast<std::size_t>(std::max<int64_t>(taille, 1)), std::align_val_t{AlignementCadre});
    FConteneurs.reserve(nombre);
    try {
      for (int32_t i = 0; i < nombre; ++i) {
        void* valeur = Valeur(i);
        FSerialisateurs[i]->ConstruireStockage(valeur);
        FVivantes[i] = true;
        FConteneurs.push_back(FSerialisateurs[i]->CreerConteneurSur(methode->GetParametres(i)->Nom, valeur));
      }
      methode->AppliquerCouplages(std::span<TConteneurParametre* const>(FConteneurs.data(), FConteneurs.size()));
    } catch (...) {
      Liberer(false);
      throw;
    }
    FReutilisable = methode->InfoCouplages.empty();
    for (const TConteneurParametre* c : FConteneurs)
      if (typeid(*c) != typeid(TConteneurParametre) || c->NombreSousConteneurs() != 0 || c->NombreConteneursCouples() != 0)
        FReutilisable = false;
    if (FReutilisable && SansSortieHorsResultat(methode)) methode->Cadres.NoterAppelSansCadre(FGeneration);
  }
  ~TCadreParametres() { Liberer(false); }
  TCadreParametres(const TCadreParametres&) = delete;
  TCadreParametres& operator=(const TCadreParametres&) = delete;

  const TInfoMethodeServiceInvocable* Methode() const { return FMethode; }
  uint32_t Generation() const { return FGeneration; }
  // Kept between calls: every container is a plain view of its value, which a call may point elsewhere.
  bool Reutilisable() const { return FReutilisable; }
  TConteneurParametre* const* Conteneurs() const { return FConteneurs.data(); }

  // Empties the values (their objects freed with liberer) and frees the frame, or keeps it for a later call.
  // The values marked intact (none: all may hold something) are as the frame was given out.
  // A place of a serving object's own, when it is empty, comes before the method's.
  static void Rendre(TCadreParametres* cadre, bool liberer, const bool* intactes, TCadreParametres** place) {
    if (cadre->FReutilisable && cadre->Vider(liberer, intactes)) {
      if (place && !*place && cadre->FGeneration == cadre->FMethode->Cadres.Generation()) {
        *place = cadre;
        return;
      }
      if (cadre->FMethode->Cadres.Rendre(cadre)) return;
    }
    cadre->Liberer(liberer);
    delete cadre;
  }

 private:
  void* Valeur(int32_t i) const { return static_cast<char*>(FBloc) + FDecalages[i]; }

  // Each value as a new frame holds it: emptied, then built again in its storage. False when a serialiser
  // fails; the frame is then freed.
  ORQ_APPEL_CHAUD bool Vider(bool liberer, const bool* intactes) {
    try {
      for (auto i = static_cast<int32_t>(FConteneurs.size()) - 1; i >= 0; --i) {
        if ((intactes && intactes[i]) || FRemplieAvantLecture[i]) continue;
        FMethode->GetParametres(i)->ViderValeur(Valeur(i), liberer);
        if (FVidageSuffit[i]) continue;
        FVivantes[i] = false;
        FSerialisateurs[i]->DetruireStockage(Valeur(i));
        FSerialisateurs[i]->ConstruireStockage(Valeur(i));
        FVivantes[i] = true;
      }
      return true;
    } catch (...) {
      return false;
    }
  }

  // Reaches only the serialisers the frame holds: a frame kept by a serving object may outlive the parameters
  // it was built for.
  void Liberer(bool liberer) {
    for (auto i = static_cast<int32_t>(FConteneurs.size()) - 1; i >= 0; --i)
      if (FVivantes[i])
        FSerialisateurs[i]->LibererConteneur(FConteneurs[i], liberer && !FNePasLiberer[i]);
      else
        delete FConteneurs[i];
    FConteneurs.clear();
    // The containers emptied the values; their storage goes with the block.
    for (auto i = static_cast<int32_t>(FVivantes.size()) - 1; i >= 0; --i)
      if (FVivantes[i]) FSerialisateurs[i]->DetruireStockage(Valeur(i));
    FVivantes.clear();
    ::operator delete(FBloc, std::align_val_t{AlignementCadre});
    FBloc = nullptr;
  }

  static bool SansSortieHorsResultat(const TInfoMethodeServiceInvocable* methode) {
    for (int32_t i = 0; i < methode->GetNombreParametres(); ++i) {
      const TypeModesParametre modes = methode->GetParametres(i)->Modes;
      const bool resultat = i == 0 && methode->AvecValeurRetour;
      if (modes.Contient(mpSortant) && (modes.Contient(mpEntrant) || !resultat)) return false;
    }
    return true;
  }

  const TInfoMethodeServiceInvocable* FMethode;
  uint32_t FGeneration;
  void* FBloc = nullptr;
  std::vector<IPtr<ISerialisateurParametre>> FSerialisateurs;
  std::vector<int64_t> FDecalages;
  std::vector<TConteneurParametre*> FConteneurs;
  // The values whose storage is built; those that ViderValeur leaves as new.
  std::vector<bool> FVivantes;
  std::vector<bool> FVidageSuffit;
  std::vector<bool> FNePasLiberer;
  std::vector<bool> FRemplieAvantLecture;
  bool FReutilisable = false;
};

// ---- TReserveCadres ----

TReserveCadres::~TReserveCadres() { Oublier(); }

TCadreParametres* TReserveCadres::Prendre() {
  for (std::atomic<TCadreParametres*>& place : FPlaces)
    if (place.load(std::memory_order_relaxed))
      if (TCadreParametres* cadre = place.exchange(nullptr, std::memory_order_acquire)) return cadre;
  return nullptr;
}

bool TReserveCadres::Rendre(TCadreParametres* cadre) {
  if (cadre->Generation() != Generation()) return false;
  for (std::atomic<TCadreParametres*>& place : FPlaces) {
    // A place seen taken costs no locked exchange.
    if (place.load(std::memory_order_relaxed)) continue;
    TCadreParametres* vide = nullptr;
    if (place.compare_exchange_strong(vide, cadre, std::memory_order_release, std::memory_order_relaxed)) return true;
  }
  return false;
}

void TReserveCadres::Oublier() {
  FGeneration.fetch_add(1, std::memory_order_acq_rel);
  for (std::atomic<TCadreParametres*>& place : FPlaces) delete place.exchange(nullptr, std::memory_order_acquire);
}

// ---- TCadresServis ----

void TCadresServis::Vider() {
  for (TCadreParametres*& cadre : FPlaces) delete std::exchange(cadre, nullptr);
}

ORQ_APPEL_CHAUD
TCadreParametres** TCadresServis::Place(int32_t indiceMethode) {
  if (indiceMethode < 0) return nullptr;
  if (static_cast<std::size_t>(indiceMethode) >= FPlaces.size()) FPlaces.resize(indiceMethode + 1, nullptr);
  return &FPlaces[indiceMethode];
}

// ---- TAppelMethode ----

ORQ_APPEL_CHAUD
TAppelMethode::TAppelMethode(const TInfoMethodeServiceInvocable* methode, void* const* cadre, TCadresServis* servis,
                             int32_t indiceMethode)
    : FMethode(methode), FCadre(cadre) {
  // The calling side of a method whose values are plain views works on the caller's values themselves.
  if (cadre && methode->Cadres.AppelSansCadre()) return;
  if (servis) FPlace = servis->Place(indiceMethode);
  FValeurs = FPlace && *FPlace ? std::exchange(*FPlace, nullptr) : methode->Cadres.Prendre();
  if (FValeurs && FValeurs->Generation() != methode->Cadres.Generation()) {
    delete FValeurs;
    FValeurs = nullptr;
  }
  if (!FValeurs) FValeurs = new TCadreParametres(methode);
  FConteneurs = FValeurs->Conteneurs();
}

ORQ_APPEL_CHAUD
TAppelMethode::~TAppelMethode() {
  if (!FValeurs) return;
  TCadreParametres::Rendre(FValeurs, FCoteServeur, FIntactes.isEmpty() ? nullptr : FIntactes.data(), FPlace);
}

namespace {

// Points a plain container at another value for one write, and back at its own whatever happens.
class TVueEmprunteeAppel {
 public:
  TVueEmprunteeAppel(TConteneurParametre* conteneur, void* valeur)
      : FConteneur(conteneur), FPropre(conteneur->AdresseValeur()) {
    conteneur->SetAdresseValeur(valeur);
  }
  ~TVueEmprunteeAppel() { FConteneur->SetAdresseValeur(FPropre); }
  TVueEmprunteeAppel(const TVueEmprunteeAppel&) = delete;
  TVueEmprunteeAppel& operator=(const TVueEmprunteeAppel&) = delete;

 private:
  TConteneurParametre* FConteneur;
  void* FPropre;
};

}  // namespace

ORQ_APPEL_CHAUD
void TAppelMethode::EcrireRequete(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  const int32_t nombre = FMethode->GetNombreParametres();
  if (!FValeurs) {
    // One plain view serves each input in turn.
    TConteneurParametre vue(QString(), nullptr);
    for (int32_t i = 0; i < nombre; ++i) {
      const TInfoParametreServiceInvocable* p = FMethode->GetParametres(i);
      if (!p->Modes.Contient(mpEntrant)) continue;
      vue.Viser(p->Nom, p->GetAdresseValeur(FCadre, i));
      p->EcrireConteneur(&vue, formateur, format, false);
    }
    return;
  }
  // In a kept frame (plain views, no coupling) an input that does not come back is written straight from the
  // caller's value: copying it into the frame, then emptying it, would cost as much as writing it.
  const bool enPlace = FValeurs->Reutilisable();
  if (enPlace) {
    FIntactes.resize(nombre);
    for (int32_t i = 0; i < nombre; ++i) {
      const TypeModesParametre modes = FMethode->GetParametres(i)->Modes;
      FIntactes[i] = modes.Contient(mpEntrant) && !modes.Contient(mpSortant);
    }
  }
  for (int32_t i = 0; i < nombre; ++i) {
    const TInfoParametreServiceInvocable* p = FMethode->GetParametres(i);
    if (p->Modes.Contient(mpEntrant) && !(enPlace && FIntactes[i]))
      p->CopierValeur(p->GetAdresseValeur(FCadre, i), Conteneur(i)->AdresseValeur(), false);
  }
  for (int32_t i = 0; i < nombre; ++i) {
    const TInfoParametreServiceInvocable* p = FMethode->GetParametres(i);
    if (!p->Modes.Contient(mpEntrant)) continue;
    if (enPlace && FIntactes[i]) {
      const TVueEmprunteeAppel vue(Conteneur(i), p->GetAdresseValeur(FCadre, i));
      p->EcrireConteneur(Conteneur(i), formateur, format, false);
    } else {
      p->EcrireConteneur(Conteneur(i), formateur, format, false);
    }
  }
}

ORQ_APPEL_CHAUD
void TAppelMethode::LireReponse(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  for (int32_t i = FMethode->GetNombreParametres() - 1; i >= 0; --i) {
    const TInfoParametreServiceInvocable* p = FMethode->GetParametres(i);
    if (!p->Modes.Contient(mpSortant)) continue;
    if (!FValeurs) {
      // Only the result comes back: read where the caller's stub returns it from, a value of its own.
      TConteneurParametre vue(QString(), nullptr);
      vue.Viser(p->Nom, p->GetAdresseValeur(FCadre, i));
      p->LireConteneur(&vue, formateur, format, false);
      continue;
    }
    p->LireConteneur(Conteneur(i), formateur, format, p->EstEntreeSortie());
    p->CopierValeur(Conteneur(i)->AdresseValeur(), p->GetAdresseValeur(FCadre, i), false);
  }
}

ORQ_APPEL_CHAUD
void TAppelMethode::LireRequete(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  FCoteServeur = true;
  const int32_t nombre = FMethode->GetNombreParametres();
  FCadreConteneurs.resize(nombre);
  for (int32_t i = 0; i < nombre; ++i) {
    const TInfoParametreServiceInvocable* p = FMethode->GetParametres(i);
    if (p->Modes.Contient(mpEntrant)) p->LireConteneur(Conteneur(i), formateur, format, false);
    FCadreConteneurs[i] = Conteneur(i)->AdresseValeur();
    // Read by EcrireReponse for the in-out parameters only.
    if (p->EstEntreeSortie()) {
      if (FEntreeSortieVide.size() < nombre) FEntreeSortieVide.resize(nombre);
      FEntreeSortieVide[i] = p->Serialisateur()->ValeurAbsente(FCadreConteneurs[i]);
    }
  }
}

ORQ_APPEL_CHAUD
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
    if (p->Modes.Contient(mpSortant)) p->EcrireConteneur(Conteneur(i), formateur, format, p->EstEntreeSortie());
  }
}
