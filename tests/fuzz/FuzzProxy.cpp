// The proxy's answer reader: a call of the method the first byte names, answered with the input's bytes as
// its outputs or, when the second byte's low bit is set, as its exception. With the second byte's next bit the
// call goes through the generic proxy of a proxy list and its invoker, which answers the input's bytes.

#include "OutilsFuzzCommunication.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  DeclarerPourFuzz();
  TEntreeFuzz entree(donnees, taille);
  const uint8_t methode = entree.Octet();
  const uint8_t mode = entree.Octet();
  const bool exception = mode & 1;
  const QByteArray reponse = entree.Reste();
  IPtr<IServiceFuzz> proxy;
  if (mode & 2) {
    TListeProxiesServicesInvocables liste;
    const auto generique = CreerInterface<TProxyGeneriqueServiceInvocable>(DescriptionLocale<IServiceFuzz>().get(),
                                                                           TousTypesDeClient, false);
    generique->SetInvocateur(CreerInterface<TInvocateurFuzz>(
                                 [&](const TGUID&, int32_t, const QByteArray&, int32_t) { return reponse; }).get());
    liste.AjouterProxy(generique.get());
    proxy = liste.GetService<IServiceFuzz>();
  } else {
    proxy = CreerProxy<IServiceFuzz>([&](const TGUID&, int32_t, const QByteArray&) {
      return exception ? TReponseAppel{{}, reponse} : TReponseAppel{reponse, {}};
    });
  }
  try {
    switch (methode % IServiceFuzz::NombreMethodesInvocables) {
      case 3: proxy->Entiers(1, 2, 3, true); break;
      case 4: {
        double c = 1;
        proxy->Flottants(1.5, 2.5f, c);
        break;
      }
      case 5: {
        QString b = QStringLiteral("b"), c;
        proxy->Textes(QStringLiteral("a"), b, c);
        break;
      }
      case 6: proxy->Ensembles(TypeJoursFuzz{jLundi}, jMardi); break;
      case 7: {
        TypeFicheFuzz b{2, QStringLiteral("b"), 0.5, false};
        proxy->Fiches(TypeFicheFuzz{1, QStringLiteral("a"), 1.5, true}, b);
        break;
      }
      case 8: proxy->Listes({QStringLiteral("a")}, {TypeFicheFuzz{1, QStringLiteral("a"), 1.5, true}}); break;
      case 9: proxy->Ouvert({TypeFicheFuzz{1, QStringLiteral("a"), 1.5, true}}, {1, 2, 3}); break;
      case 10: {
        IPtr<IFSTout> b;
        proxy->Interfaces(nullptr, b);
        break;
      }
      case 11: proxy->Objets(nullptr, {}); break;
      default: proxy->Echouer(0); break;
    }
  } catch (const Exception&) {
  }
  return 0;
}
