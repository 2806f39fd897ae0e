// The dispatcher: a request for the method the first byte names, served on a local implementation, and the
// exception part of the answer read back. With the first byte's high bit, the request goes through a proxy
// list's InvoquerService instead, its annex data (tick counts) after a separator line. With the next bit too,
// the annex data are a session identifier (null, unknown or the server's one session) read by a server's
// sessions manager, the call options in a third piece; whatever the call does, no session stays current.

#include "OutilsFuzzSessions.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  DeclarerPourFuzz();
  TEntreeFuzz entree(donnees, taille);
  const uint8_t choix = entree.Octet();
  const int32_t numero = (choix & 0x3F) % (IServiceFuzz::NombreMethodesInvocables + 2);
  static const IPtr<IServiceFuzz> implementation(CreerInterface<TServiceFuzz>().get());
  try {
    if ((choix & 0xC0) == 0xC0) {
      static TServeurSessionsFuzz serveur;
      const QList<QByteArray> morceaux = MorceauxFuzz(entree.Reste());
      const QByteArray annexes = morceaux.size() > 1 ? morceaux[1] : QByteArray();
      int32_t options = 0;
      if (morceaux.size() > 2) std::memcpy(&options, morceaux[2].leftJustified(4, '\0').constData(), 4);
      try {
        serveur.Liste.InvoquerService(IServiceFuzz::IID, numero, morceaux[0], annexes, serveur.Gestion.get(), nullptr,
                                      options);
      } catch (const Exception&) {
      }
      if (!serveur.Sessions->GetIdSessionCourante().EstVide()) std::abort();
    } else if (choix & 0x80) {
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
