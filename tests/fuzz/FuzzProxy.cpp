// The proxy's answer reader: a call of the method the first byte names, answered with the input's bytes as
// its outputs or, when the second byte's low bit is set, as its exception.

#include "OutilsFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  DeclarerPourFuzz();
  TEntreeFuzz entree(donnees, taille);
  const uint8_t methode = entree.Octet();
  const bool exception = entree.Octet() & 1;
  const QByteArray reponse = entree.Reste();
  const IPtr<IServiceFuzz> proxy = CreerProxy<IServiceFuzz>([&](const TGUID&, int32_t, const QByteArray&) {
    return exception ? TReponseAppel{{}, reponse} : TReponseAppel{reponse, {}};
  });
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
