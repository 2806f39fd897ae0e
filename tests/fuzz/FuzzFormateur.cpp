// The binary formatter's reader: the input's first bytes choose a sequence of read operations, the rest is
// the stream they read, held in memory or in a random-access device, or, built with ORQ_FUZZ_SEQUENTIEL,
// delivered in pieces by a device that cannot tell its size.

#include "OutilsFuzz.h"

namespace {

void LireUneValeur(TBinaryFormatter* f, uint8_t operation) {
  switch (operation % 24) {
    case 0: f->LireBooleen(); break;
    case 1: f->LireInteger(); break;
    case 2: f->LireInt64(); break;
    case 3: f->LireDouble(); break;
    case 4: f->LireChaine(); break;
    case 5: f->LireGUID(); break;
    case 6: f->LireOctets(); break;
    case 7: f->LireTableauInteger(); break;
    case 8: f->LireTableauCardinal(); break;
    case 9: delete f->LireObjet(TFSTout::Classe()); break;
    case 10: f->LireInterface(TFSTout::Classe()); break;
    case 11: f->LireClasse(); break;
    case 12: {
      QBuffer destination;
      destination.open(QIODevice::WriteOnly);
      f->LireFlux(&destination);
      break;
    }
    case 13: f->TesterMarqueurEntier(0x41525469); break;
    case 14: f->TesterMarqueurChaine(QStringLiteral("ArTi")); break;
    case 15: f->GetMethodesParametrees()->LireValeurTypee<QList<QString>>(); break;
    case 16: f->GetMethodesParametrees()->LireValeurTypee<TypeJoursFuzz>(); break;
    case 17: f->GetMethodesParametrees()->LireValeurTypee<TypeJoursFuzz>(TypeOptionsValeur{ovParNom, ovTolerant}); break;
    case 18: f->GetMethodesParametrees()->LireValeurTypee<TypeJourFuzz>(); break;
    case 19: f->GetMethodesParametrees()->LireValeurTypee<QList<QList<int32_t>>>(); break;
    case 20: f->GetMethodesParametrees()->LireValeurTypee<TypeJourFuzz>(TypeOptionsValeur{ovParNom}); break;
    case 21: f->LireChar(); break;
    case 22: {
      char tampon[64];
      f->LireTampon(tampon, operation % 64);
      break;
    }
    default: f->LireSingle(); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  DeclarerPourFuzz();
  TEntreeFuzz entree(donnees, taille);
  const int nombre = entree.Octet() % 16 + 1;
  uint8_t operations[16];
  for (int i = 0; i < nombre; ++i) operations[i] = entree.Octet();
#ifdef ORQ_FUZZ_SEQUENTIEL
  // The pieces in which the bytes arrive follow the input's length, so that the seeds keep their layout.
  TFluxSequentielFuzz flux(entree.Reste(), taille % 3 == 0 ? 4096 : 1 + qint64(taille % 29));
  QIODevice& appareil = flux;
#else
  // Inputs of odd length are read as from a file (straight from the device), the others from memory.
  QBuffer memoire;
  memoire.setData(entree.Reste());
  memoire.open(QIODevice::ReadOnly);
  TFluxAleatoireFuzz fichier(memoire.data());
  QIODevice& appareil = taille % 2 ? static_cast<QIODevice&>(fichier) : memoire;
#endif
  const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &appareil, false);
  try {
    for (int i = 0; i < nombre; ++i) LireUneValeur(formateur.get(), operations[i]);
  } catch (const Exception&) {
  }
  return 0;
}
