// PNG pictures and strips of state pictures read from outside bytes. The first byte gives the count of states
// (low nibble, 0 to 15) and the state cut (high nibble); the rest is the PNG data. A picture that decodes must
// give every state of a valid index at the strip's width divided by the count, and an invalid index must be
// refused with the state left as it was.

#include "Dessin/ImagePng.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  const QByteArray octets(reinterpret_cast<const char*>(donnees) + 1, static_cast<qsizetype>(taille - 1));
  const int32_t nombre = donnees[0] & 0x0F;
  const int32_t index = donnees[0] >> 4;
  TQzPngImage bande;
  try {
    bande.LoadFromData(octets);
  } catch (const EInvalidGraphic&) {
    return 0;
  }
  if (bande.Width() > 4096 || bande.Height() > 4096) return 0;
  TQzPngImage etat;
  etat.Assign(QImage(3, 3, QImage::Format_RGB32));
  try {
    TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(etat, bande, index, nombre);
  } catch (const EArgumentOutOfRangeException&) {
    if (index < nombre && nombre > 0) std::abort();
    if (etat.Width() != 3) std::abort();
    return 0;
  }
  if (index >= nombre) std::abort();
  const int32_t largeur = nombre == 1 ? bande.Width() : bande.Width() / nombre;
  if (largeur > 0 && etat.Width() != largeur) std::abort();
  TGraphicsEtats etats;
  if (nombre > 0 && nombre <= NombreEtatsImage)
    TGestionPngImage::AddOrUpdateState(etats, &bande, static_cast<EnumFBITypeImage>(nombre - 1), nombre);
  return 0;
}
