// Information sheets come with the language modules, which are downloaded: any bytes are read as a sheet (no box
// is built), and the buttons read stay among the sixteen kinds, the title within its limit. The same input, its
// first byte giving the set's size, is read as the text of a set typed in the value input: a refused text
// leaves the set as it was, an accepted one writes its size's bytes only and reads back the same from its text.

#include "Dialogues/Saisies/FrameSaisieDiverse.h"
#include "Dialogues/Saisies/QzCadreTraductionEditeur.h"
#include "OutilsFuzz.h"
#include "Serialisation/Formateurs/EncodageSetOf.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  const QByteArray tout(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  const TypeFicheInformation fiche = LireFicheInformation(TexteFicheInformation(tout));
  if (fiche.Boutons.Contient(TQzBDBouton::QzBAucun)) std::abort();
  // The limit counts a break once; the title gives it back as CR LF.
  if (fiche.Titre.size() > 2 * TailleMaxTitreFiche) std::abort();

  TEntreeFuzz entree(donnees, taille);
  const int32_t tailleEnsemble = entree.Octet() % 40;
  const QString texte = QString::fromUtf8(entree.Reste());
  TypeEnsembleSaisi ensemble;
  ensemble.fill(0xA5);
  const TypeEnsembleSaisi avant = ensemble;
  if (!LireEnsembleSaisi(texte, tailleEnsemble, ensemble)) {
    if (ensemble != avant) std::abort();
    return 0;
  }
  const int32_t ecrits = std::min(tailleEnsemble, 32);
  if (!std::equal(ensemble.begin() + ecrits, ensemble.end(), avant.begin() + ecrits)) std::abort();
  TypeSetOfByte relu;
  std::copy_n(ensemble.begin(), ecrits, relu.Octets());
  QString ecrit;
  TEncodageSetOf::EncoderSetOfEnCHaine(ecrit, relu);
  TypeEnsembleSaisi encore = avant;
  if (!LireEnsembleSaisi(ecrit, tailleEnsemble, encore) || encore != ensemble) std::abort();
  return 0;
}
