// The readers of the console's remote contracts: the decoding of the authentication answer (first byte 0), a
// delegation record read by the class name the stream gives, written and read again (1), a request of a
// result callback of the remote file system (2, the next byte choosing the callback), a request of the remote
// file-system service, callbacks included (3, the next byte choosing the operation; the callbacks read call back
// through an interlocutor that has no route to their sender, and their calls are dropped).

#include "Communication/Interlocuteurs/Interlocuteur.h"
#include "OutilsFuzz.h"
#include "OutilsFuzzContrats.h"

#include <cstdlib>

namespace {

IPtr<IDelegationAuthentificationAS> LuFuzzContrats(const QByteArray& octets) {
  QByteArray copie = octets;
  QBuffer tampon(&copie);
  tampon.open(QIODevice::ReadOnly);
  const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  return LireInterfaceDe<IDelegationAuthentificationAS>(formateur->CommeIFormatter(), TFSTout::Classe());
}

template <class I>
void ServirFuzzContrats(const IPtr<I>& implementation, int32_t numero, const QByteArray& requete,
                        IContexteSerialisation* contexte = nullptr) {
  TServiteurInvocable serviteur = ServiteurDe<I>(implementation);
  const TReponseAppel reponse = serviteur.Servir(numero, requete, contexte);
  if (!reponse.Exception.isEmpty()) LireExceptionReponse(reponse.Exception);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  DeclarerPourFuzz();
  DeclarerContratsPourFuzz();
  TEntreeFuzz entree(donnees, taille);
  const uint8_t choix = entree.Octet() % 4;
  try {
    if (choix == 0) {
      TypeReponseAuthentificationASUtilisateur reponse;
      const QByteArray octets = entree.Reste();
      const bool lue = LireReponseAuthentification(octets, reponse);
      if (lue != (octets.size() >= 5) || (lue && reponse.SecretChiffrement.size() != octets.size() - 5)) std::abort();
    } else if (choix == 1) {
      const IPtr<IDelegationAuthentificationAS> lu = LuFuzzContrats(entree.Reste());
      if (!lu) return 0;
      (void)LibelleDelegationAuthentification(lu->GetProtocole());
      // What a record writes, it reads back as the same bytes.
      const QByteArray ecrit = ObjetEcritContrats(lu.get());
      if (ObjetEcritContrats(LuFuzzContrats(ecrit).get()) != ecrit) std::abort();
    } else if (choix == 2) {
      const IPtr<TCallbacksFuzz> callbacks = CreerInterface<TCallbacksFuzz>();
      const uint8_t callback = entree.Octet() % 6;
      const QByteArray requete = entree.Reste();
      switch (callback) {
        case 0: ServirFuzzContrats(IPtr<ICallbackAccesChemin>(callbacks.get()), 3, requete); break;
        case 1: ServirFuzzContrats(IPtr<ICallbackContenuFichier>(callbacks.get()), 3, requete); break;
        case 2: ServirFuzzContrats(IPtr<ICallbackListeRepertoiresEtFichiers>(callbacks.get()), 3, requete); break;
        case 3: ServirFuzzContrats(IPtr<ICallbackListeRepertoire>(callbacks.get()), 3, requete); break;
        case 4: ServirFuzzContrats(IPtr<ICallbackPartageMemorises>(callbacks.get()), 3, requete); break;
        default: ServirFuzzContrats(IPtr<ICallbackInfoServeur>(callbacks.get()), 3, requete); break;
      }
    } else {
      const int32_t numero = 3 + entree.Octet() % (IServiceSystemeFichiersADistance::NombreMethodesInvocables - 3);
      const auto interlocuteur =
          CreerInterface<TInterlocuteur>(1, nullptr, nullptr, false, nullptr, nullptr, false, nullptr, nullptr);
      struct TFinFuzzContrats {
        TInterlocuteur* I;
        ~TFinFuzzContrats() { I->Liberer(); }
      } fin{interlocuteur.get()};
      ServirFuzzContrats(IPtr<IServiceSystemeFichiersADistance>(CreerInterface<TSystemeFichiersFuzz>().get()), numero,
                         entree.Reste(), interlocuteur->GetContexteSerialisation().get());
    }
  } catch (const Exception&) {
  }
  return 0;
}
