// The exception part of an answer, read and raised as the calling side does, then looked at as its handlers do.

#include "OutilsFuzz.h"

#include "Communication/ExceptionDeconnexionClient.h"
#include "Communication/FichiersADistance/ExceptionGestionFichierADistance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  DeclarerPourFuzz();
  DeclarerMetaInfoExceptionGestionFichierADistance();
  DeclarerMetaInfoExceptionDeconnexionClient();
  const QByteArray octets(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  try {
    LeverExceptionReponse(octets);
  } catch (const EResultat& e) {
    // A cancellation or a failure, with the whole tree of its result.
    if (const IPtr<IResultat> resultat = e.Resultat()) {
      (void)resultat->EstAnnulation();
      (void)ResultatEnTexte(resultat, QStringLiteral(", ")).size();
    }
  } catch (const EExceptionGestionFichierADistance& e) {
    (void)(e.Message().size() + e.Titre().size());
  } catch (const EExceptionDeconnexionClient& e) {
    (void)(e.Message().size() + e.Titre().size() + static_cast<int>(e.ModeDeconnexion()));
  } catch (const Exception& e) {
    (void)e.Message().size();
  }
  return 0;
}
