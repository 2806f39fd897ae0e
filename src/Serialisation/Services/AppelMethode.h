#pragma once
// The walks of one call on the binary formatter of the remote-call layer. They fix the order of the values on
// the wire: a request holds the inputs in declaration order, an answer the outputs from the last parameter to
// the first, the result of a function last.

#include "Serialisation/Services/InfoServiceInvocable.h"

#include <QVarLengthArray>
#include <vector>

// The frames that one serving object keeps for its own calls, one per method. It serves on one thread at a
// time (as its call formatter does), so that a frame is taken and given back without a locked instruction.
// A frame built for parameters that changed since is freed, never reused.
class TCadresServis {
 public:
  TCadresServis() = default;
  ~TCadresServis() { Vider(); }
  TCadresServis(const TCadresServis&) = delete;
  TCadresServis& operator=(const TCadresServis&) = delete;

  // Frees the frames kept: the description they were built for is let go.
  void Vider();

 private:
  friend class TAppelMethode;
  TCadreParametres** Place(int32_t indiceMethode);

  std::vector<TCadreParametres*> FPlaces;
};

// The two sides of one call, on the binary formatter of the remote-call layer. The frame of the values (one
// block and a container per parameter) is taken from those the method keeps between calls, and given back
// emptied; only the first call of a method, or one nested in a call of the same method, builds one. The
// calling side of a method whose parameters are plain values that only go in (the result aside) takes none:
// it writes and reads the caller's values through views.
class TAppelMethode {
 public:
  // Serving side: a frame kept by servis for method number indiceMethode is taken first, and the frame goes
  // back there.
  TAppelMethode(const TInfoMethodeServiceInvocable* methode, void* const* cadre, TCadresServis* servis = nullptr,
                int32_t indiceMethode = 0);
  ~TAppelMethode();
  TAppelMethode(const TAppelMethode&) = delete;
  TAppelMethode& operator=(const TAppelMethode&) = delete;

  // Calling side: the inputs, copied from the caller's values, in declaration order.
  void EcrireRequete(IFormatter* formateur, TypeClasseFormatSerialisation format);
  // Calling side: the outputs from the last parameter to the first, copied back to the caller's values.
  void LireReponse(IFormatter* formateur, TypeClasseFormatSerialisation format);

  // Serving side: the inputs in declaration order; the frame of the containers' values is then Cadre().
  void LireRequete(IFormatter* formateur, TypeClasseFormatSerialisation format);
  void* const* Cadre() const { return FCadreConteneurs.data(); }
  // Serving side: the outputs from the last to the first. An in-out parameter that the implementation emptied
  // or filled while the caller's was the other way round is refused before anything is written.
  void EcrireReponse(IFormatter* formateur, TypeClasseFormatSerialisation format);

 private:
  TConteneurParametre* Conteneur(int32_t i) const { return FConteneurs[i]; }

  const TInfoMethodeServiceInvocable* FMethode;
  void* const* FCadre;
  TCadreParametres* FValeurs = nullptr;
  TConteneurParametre* const* FConteneurs = nullptr;
  TCadreParametres** FPlace = nullptr;
  // Inline for the usual number of parameters: a call allocates no array of its own.
  template <class T>
  using TParParametre = QVarLengthArray<T, 8>;
  TParParametre<void*> FCadreConteneurs;
  TParParametre<bool> FEntreeSortieVide;
  // Calling side, kept frame: the values the call left as the frame was given out (inputs written in place).
  TParParametre<bool> FIntactes;
  bool FCoteServeur = false;
};
