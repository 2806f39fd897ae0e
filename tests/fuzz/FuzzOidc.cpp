// The JSON texts of an OpenID provider: the JSON reader and writer (a text read, written, read and written again
// gives the same text), the discovery document and the key set. The first byte chooses the reader.

#include "Securite/InterpreteurOidc.h"
#include "Texte/Balisage/JSONUtilitaire.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille < 1) return 0;
  const uint8_t choix = donnees[0];
  const QString texte =
      QString::fromUtf8(reinterpret_cast<const char*>(donnees + 1), static_cast<qsizetype>(taille - 1));
  switch (choix % 3) {
    case 0: {
      const auto objet = TJSONUtilitaire::Parse(texte);
      if (!objet) break;
      const QString ecrit = TJSONUtilitaire::ToStr(objet.get());
      const auto relu = TJSONUtilitaire::Parse(ecrit);
      if (!relu || TJSONUtilitaire::ToStr(relu.get()) != ecrit) std::abort();
      TJSONUtilitaire::SetString(relu.get(), u"a.b", texte);
      TJSONUtilitaire::ToStr(relu.get());
      break;
    }
    case 1: {
      const auto resultat = TInterpreteurOidc::InterpreterTexteWellKnown(texte);
      if (resultat.ServeurContacte != scs_Contacte && resultat.ServeurContacte != scs_Erreur) std::abort();
      break;
    }
    default: {
      for (const auto& cle : TInterpreteurOidc::InterpreterTexteJwks(texte)) {
        cle->GetKid();
        try {
          cle->VerifierSignature(QByteArray("x"), QByteArray(256, 'y'), phSha256);
        } catch (const Exception&) {
        }
      }
      break;
    }
  }
  return 0;
}
