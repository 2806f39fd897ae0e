// The readers of option files and of a server's options text. The first byte chooses the reader; the rest is
// the file's bytes or the text (UTF-8). The console-side copies are read, so that no input changes the
// program's own options.

#include "Application/Parametres/OptionsWrappers.h"
#include "Application/Parametres/ServiceASOptionsDynamiquesServeur.h"
#include "Application/Parametres/TestOptionsParametrables.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  const QByteArray octets(reinterpret_cast<const char*>(donnees) + 1, static_cast<qsizetype>(taille - 1));
  TOptionsWrapperLibrairiesAS librairies;
  TOptionsWrapperCommunProduitsAS communs;
  TOptionsWrapperORQAS orq;
  TOptionsWrapperTest exemple(QStringLiteral("Test"));
  TOptionsWrapper* const wrappers[] = {&librairies, &communs, &orq, &exemple};
  try {
    QString raison;
    switch (donnees[0] % 5) {
      case 4: ChargerFluxOptionsDynamiques(QString::fromUtf8(octets), {&librairies, &communs, &orq}); break;
      default: {
        TOptionsWrapper& wrapper = *wrappers[donnees[0] % 5];
        // With the line looked for, as the start-up's reading does.
        int ligne = 0;
        if (wrapper.LireContenuXML(octets, raison, &ligne) == TOptionsWrapper::TResultatLecture::Applique) {
          // What was read lists, shows and writes back.
          for (int32_t i = 0; i < wrapper.NbOptions(); ++i) wrapper.ValeurOptionEnTexte(i);
          wrapper.Initialiser();
          ConstruireFluxOptionsDynamiques({&wrapper}, false);
        }
        break;
      }
    }
  } catch (const Exception&) {
  }
  return 0;
}
