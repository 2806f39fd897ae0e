#include "Serialisation/Parametres/ConteneurParametre.h"

#include <new>

TConteneurParametre::~TConteneurParametre() {
  FSousConteneurs.clear();
  if (FBloc) ::operator delete(FBloc, std::align_val_t{16});
}

void TConteneurParametre::SetNombreSousConteneurs(int32_t nombre) { FSousConteneurs.resize(nombre); }

void TConteneurParametre::SetSousConteneurs(int32_t indice, std::unique_ptr<TConteneurParametre> conteneur) {
  FSousConteneurs[indice] = std::move(conteneur);
}
