// The XML formatter's reader: the input's first bytes choose a sequence of reads (values, sections, objects),
// the rest is the document they read.

#include "OutilsFuzz.h"
#include "Serialisation/Formateurs/FormateurXml.h"

namespace {

const QString NomsSections[] = {QStringLiteral("Objet"), QStringLiteral("NomMetaInfo"), QStringLiteral("a"),
                                QStringLiteral("Valeurs")};

// The low four bits choose the read; the high bits are left for a case to use as its argument.
void LireUneValeur(TFormateurXml* f, uint8_t operation) {
  switch (operation % 16) {
    case 0: f->LireBooleen(); break;
    case 1: f->LireInteger(); break;
    case 2: f->LireInt64(); break;
    case 3: f->LireUInt64(); break;
    case 4: f->LireDouble(); break;
    case 5: f->LireChaine(); break;
    case 6: f->LireGUID(); break;
    case 7: f->LireOctets(); break;
    case 8: f->LireDateTime(operation & 0x80); break;
    case 9: f->LireChar(); break;
    case 10: f->LireByte(); break;
    case 11: delete f->LireObjet(TFSTout::Classe()); break;
    case 12: f->LireInterface(TFSTout::Classe()); break;
    case 13: {
      char tampon[16];
      // The case fixes operation % 16 at 13, so the length asked for is 13, within the 16
      // characters of the buffer.
      f->LireTampon(tampon, operation % 16);
      break;
    }
    // Remainders 14 and 15 land here, and bits 4 and 5 pick the name: 0x2E gives 14, then index 2,
    // "a".
    default: f->DebutSectionLecture(NomsSections[(operation >> 4) % 4]); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  DeclarerPourFuzz();
  TEntreeFuzz entree(donnees, taille);
  // The count runs from 1 to 16, the size of operations: a byte of 0x1F gives 16.
  const int nombre = entree.Octet() % 16 + 1;
  uint8_t operations[16];
  for (int i = 0; i < nombre; ++i) operations[i] = entree.Octet();
  QBuffer flux;
  flux.setData(entree.Reste());
  flux.open(QIODevice::ReadOnly);
  const auto formateur = CreerUnique<TFormateurXml>(&flux, false);
  try {
    // The first Exception ends the whole sequence; anything thrown of another type escapes to the
    // fuzzer.
    for (int i = 0; i < nombre; ++i) LireUneValeur(formateur.get(), operations[i]);
  } catch (const Exception&) {
  }
  return 0;
}
