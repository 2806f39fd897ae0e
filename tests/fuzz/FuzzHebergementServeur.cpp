// The console's readers of what a family server answers about its base for the hosting files and the support
// service: the first byte chooses (0 the hosting generation's status and details, 1 the base's archive, 2 the
// school's name), answered with the input's bytes as its outputs or, with the second byte's low bit, as its
// exception.

#include "OutilsFuzzCommunication.h"
#include "ServeursAdministres/Hebergement/ServiceASGestionHebergement.h"
#include "ServeursAdministres/Bases/ServicesASFichierBase.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  DeclarerPourFuzz();
  TEntreeFuzz entree(donnees, taille);
  const uint8_t choix = entree.Octet() % 3;
  const bool exception = entree.Octet() & 1;
  const QByteArray reponse = entree.Reste();
  const auto repondre = [&](const TGUID&, int32_t, const QByteArray&) {
    return exception ? TReponseAppel{{}, reponse} : TReponseAppel{reponse, {}};
  };
  try {
    if (choix == 0) {
      TArrayDetailFichierGenereH details;
      const TypeStatutRetourGeneration statut =
          CreerProxy<IServiceASGestionHebergement>(repondre)->GenererFichiers(QStringLiteral("D:\\H"),
                                                                               QStringLiteral("H1"), false, details);
      // Any byte reads as a status (the dialog takes every one but SRG_OK as a failure); the details are whole.
      (void)(statut == TypeStatutRetourGeneration::SRG_OK);
      if (details.size() != NombreGenresFichierHebergement) std::abort();
      for (const TypeDetailFichierGenereH& detail : details) (void)detail.NomFichier.size();
    } else {
      const IPtr<IServiceASFichierBaseBravik> proxy = CreerProxy<IServiceASFichierBaseBravik>(repondre);
      if (choix == 1)
        (void)proxy->FabriquerArchiveBase(TypeFichiersAnnexesArchives{FAA_FichierProfils, FAA_JournalEvt}, 7).size();
      else
        (void)proxy->GetNomEtablissement().size();
    }
  } catch (const Exception&) {
  }
  return 0;
}
