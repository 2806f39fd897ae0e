// The dispatcher: a request for the method the first byte names, served on a local implementation, and the
// exception part of the answer read back. With the first byte's high bit, the request goes through a proxy
// list's InvoquerService instead, its annex data (tick counts) after a separator line.

#include "OutilsFuzzCommunication.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  DeclarerPourFuzz();
  TEntreeFuzz entree(donnees, taille);
  const uint8_t choix = entree.Octet();
  const int32_t numero = (choix & 0x7F) % (IServiceFuzz::NombreMethodesInvocables + 2);
  static const IPtr<IServiceFuzz> implementation(CreerInterface<TServiceFuzz>().get());
  try {
    if (choix & 0x80) {
      static TServeurFuzz serveur;
      const QList<QByteArray> morceaux = MorceauxFuzz(entree.Reste());
      const QByteArray annexes = morceaux.size() > 1 ? morceaux[1] : QByteArray();
      const int32_t options = morceaux.size() > 2 ? AutorisationSansDonneesAnnexes : 0;
      serveur.Liste.InvoquerService(IServiceFuzz::IID, numero, morceaux[0], annexes, serveur.Gestion.get(), nullptr, options);
    } else {
      TServiteurInvocable serviteur = ServiteurDe<IServiceFuzz>(implementation);
      const TReponseAppel reponse = serviteur.Servir(numero, entree.Reste());
      if (!reponse.Exception.isEmpty()) LireExceptionReponse(reponse.Exception);
    }
  } catch (const Exception&) {
  }
  return 0;
}
