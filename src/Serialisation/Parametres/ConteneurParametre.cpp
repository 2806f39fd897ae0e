/*
 * Sizes and fills the sub-container list; SetNombreSousConteneurs must create a slot before
 * SetSousConteneurs assigns it.
 */
#include "Serialisation/Parametres/ConteneurParametre.h"

#include <new>

void TConteneurParametre::SetNombreSousConteneurs(int32_t nombre) { FSousConteneurs.resize(nombre); }

void TConteneurParametre::SetSousConteneurs(int32_t indice, std::unique_ptr<TConteneurParametre> conteneur) {
  FSousConteneurs[indice] = std::move(conteneur);
}
