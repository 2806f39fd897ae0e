// The serialisable AES cipher as a server sends it, and the encrypted values it then reads: the first byte
// chooses whether the object is read by its class name (as inside a serialised object) or as its own fields; the
// byte arrays that follow are stored values, decrypted with the cipher read. A cipher that reads must write back
// what reads again into a cipher that encrypts alike, and must decrypt what it encrypts.

#include "OutilsFuzz.h"
#include "Reseau/Chiffrement/ChiffreurAESSerialisable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

IPtr<TChiffreurAESSerialisable> RelireChamps(TChiffreurAESSerialisable* objet) {
  QBuffer ecrit;
  ecrit.open(QIODevice::ReadWrite);
  {
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &ecrit, false);
    objet->Serialiser(formateur->CommeIFormatter(), TFSTout::Classe());
    formateur->Synchroniser();
  }
  ecrit.seek(0);
  const auto lecteur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &ecrit, false);
  IPtr<TChiffreurAESSerialisable> relu = CreerInterface<TChiffreurAESSerialisable>();
  relu->Deserialiser(lecteur->CommeIFormatter(), TFSTout::Classe());
  return relu;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  static const bool declare = [] {
    DeclarerPourFuzz();
    DeclarerMetaInfoReseau();
    return true;
  }();
  (void)declare;
  TEntreeFuzz entree(donnees, taille);
  const uint8_t choix = entree.Octet();
  QBuffer flux;
  flux.setData(entree.Reste());
  flux.open(QIODevice::ReadOnly);
  const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &flux, false);
  IFormatter* f = formateur->CommeIFormatter();
  try {
    IPtr<IChiffreur> chiffreur;
    if (choix & 1) {
      chiffreur = LireInterfaceDe<IChiffreur>(f, TFSTout::Classe());
    } else {
      const IPtr<TChiffreurAESSerialisable> objet = CreerInterface<TChiffreurAESSerialisable>();
      objet->Deserialiser(f, TFSTout::Classe());
      const IPtr<TChiffreurAESSerialisable> relu = RelireChamps(objet.get());
      const QByteArray essai("valeur d'essai");
      if (relu->Chiffrer(essai) != objet->Chiffrer(essai)) std::abort();
      chiffreur = IPtr<IChiffreur>(objet.get());
    }
    if (!chiffreur) return 0;
    for (int i = 0; i < (choix >> 1) % 4 + 1; ++i) {
      const QByteArray valeur = f->LireOctets();
      QByteArray clair;
      if (chiffreur->EssayerDechiffrer(valeur, clair) && chiffreur->Dechiffrer(chiffreur->Chiffrer(clair)) != clair)
        std::abort();
      if (chiffreur->Dechiffrer(chiffreur->Chiffrer(valeur)) != valeur) std::abort();
    }
  } catch (const Exception&) {
  }
  return 0;
}
