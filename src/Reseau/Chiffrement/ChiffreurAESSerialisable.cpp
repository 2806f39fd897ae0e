#include "Reseau/Chiffrement/ChiffreurAESSerialisable.h"

#include "Reseau/Chiffrement/InstanciateurChiffreur.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"

TChiffreurAESSerialisable::~TChiffreurAESSerialisable() {
  EffacerOctets(FCleOffusquee);
  EffacerOctets(FIVOffusque);
}

void TChiffreurAESSerialisable::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Serialiser(formateur, format);
  // Key first, then vector: Deserialiser reads two plain arrays and could not tell them apart if
  // the order changed.
  formateur->EcrireOctets(FCleOffusquee);
  formateur->EcrireOctets(FIVOffusque);
}

void TChiffreurAESSerialisable::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Deserialiser(formateur, format);
  QByteArray cleOffusquee = formateur->LireOctets();
  QByteArray ivOffusque = formateur->LireOctets();
  QByteArray cle = DesoffusquerOctets(cleOffusquee);
  // Wipes the clear key when the scope ends, including when a later step raises. It is declared
  // after cle so that it is destroyed before it.
  const TEffacementEnFin effacementCle(cle);
  QByteArray iv = DesoffusquerOctets(ivOffusque);
  const TEffacementEnFin effacementIv(iv);
  IPtr<IChiffreur> chiffreur = CreerChiffreurAesCbc(cle, iv);
  // Everything that can refuse the data has run by now, so the old state may be wiped and
  // replaced.
  EffacerOctets(FCleOffusquee);
  EffacerOctets(FIVOffusque);
  FCleOffusquee = std::move(cleOffusquee);
  FIVOffusque = std::move(ivOffusque);
  FChiffreur = std::move(chiffreur);
}

// The pointer is borrowed from FChiffreur and must not be kept across another Deserialiser, which
// replaces that cipher.
IChiffreur* TChiffreurAESSerialisable::Chiffreur() const {
  if (!FChiffreur) throw EExceptionChiffrement(ChiffreurAESSerialisable_RS_ChiffreurNonLu.Texte());
  return FChiffreur.get();
}

QByteArray TChiffreurAESSerialisable::ChiffrerTampon(const void* donnees, int32_t taille) {
  return Chiffreur()->ChiffrerTampon(donnees, taille);
}
QByteArray TChiffreurAESSerialisable::Chiffrer(const QByteArray& donnees) { return Chiffreur()->Chiffrer(donnees); }
bool TChiffreurAESSerialisable::SaitDechiffrer() { return Chiffreur()->SaitDechiffrer(); }
bool TChiffreurAESSerialisable::EssayerDechiffrerTampon(const void* donnees, int32_t taille, QByteArray& clair) {
  return Chiffreur()->EssayerDechiffrerTampon(donnees, taille, clair);
}
bool TChiffreurAESSerialisable::EssayerDechiffrer(const QByteArray& donnees, QByteArray& clair) {
  return Chiffreur()->EssayerDechiffrer(donnees, clair);
}
QByteArray TChiffreurAESSerialisable::DechiffrerTampon(const void* donnees, int32_t taille) {
  return Chiffreur()->DechiffrerTampon(donnees, taille);
}
QByteArray TChiffreurAESSerialisable::Dechiffrer(const QByteArray& donnees) { return Chiffreur()->Dechiffrer(donnees); }
bool TChiffreurAESSerialisable::EstChiffrementDe(const QByteArray& clair, const QByteArray& chiffre) {
  return Chiffreur()->EstChiffrementDe(clair, chiffre);
}
bool TChiffreurAESSerialisable::VerifierChiffrementDe(const QByteArray& clair, const QByteArray& chiffre) {
  return Chiffreur()->VerifierChiffrementDe(clair, chiffre);
}

void DeclarerMetaInfoReseau() { TChiffreurAESSerialisable::DeclarerMetaInfoClasse(); }
