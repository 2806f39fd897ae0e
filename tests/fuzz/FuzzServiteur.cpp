// The dispatcher: a request for the method the first byte names, served on a local implementation, and the
// exception part of the answer read back.

#include "OutilsFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  DeclarerPourFuzz();
  TEntreeFuzz entree(donnees, taille);
  const int32_t numero = entree.Octet() % (IServiceFuzz::NombreMethodesInvocables + 2);
  static const IPtr<IServiceFuzz> implementation(CreerInterface<TServiceFuzz>().get());
  TServiteurInvocable serviteur = ServiteurDe<IServiceFuzz>(implementation);
  try {
    const TReponseAppel reponse = serviteur.Servir(numero, entree.Reste());
    if (!reponse.Exception.isEmpty()) LireExceptionReponse(reponse.Exception);
  } catch (const Exception&) {
  }
  return 0;
}
