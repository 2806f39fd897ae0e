// The console's readers of a server's automatic-task settings: the answer of one of its readings, the first byte
// choosing it (0 the base's infos, 1 a trigger, 2 an establishment with its export record, 3 the establishments'
// numbers, 4 the other partners, 5 what the server knows of a partner with its verdict), answered with the input's
// bytes as its outputs or, with the second byte's low bit, as its exception. Any bytes give the records or a clean
// error.

#include "OutilsFuzzCommunication.h"
#include "ServeursAdministres/Administration/ServiceASParametresTacheAuto.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  DeclarerPourFuzz();
  TEntreeFuzz entree(donnees, taille);
  const uint8_t choix = entree.Octet() % 6;
  const bool exception = entree.Octet() & 1;
  const QByteArray reponse = entree.Reste();
  const IPtr<IServiceASParametresTacheAuto> proxy =
      CreerProxy<IServiceASParametresTacheAuto>([&](const TGUID&, int32_t, const QByteArray&) {
        return exception ? TReponseAppel{{}, reponse} : TReponseAppel{reponse, {}};
      });
  try {
    switch (choix) {
      case 0:
        (void)proxy->LireInfosBasePourExportAuto().RNEEtablissementPrincipal.size();
        break;
      case 1: {
        const TypeDeclencheurTacheAuto declencheur = proxy->LireDeclencheurAuto(1, TypeExportGenre::ExportENT,
                                                                               QStringLiteral("ClientServeur"));
        (void)declencheur.IDServiceExecution.size();
        break;
      }
      case 2: {
        const TypeInfoEtablissementPourExportAuto etablissement =
            proxy->LireInfosEtablissementBaseNumero(1, TypeExportGenre::Merlune, QStringLiteral("Aucun"));
        // A set read holds no member outside its enumeration.
        for (const TypeFiltreImportExport membre : etablissement.SocleENT.GenreFiltres)
          if (membre > tfie_Optionnel_3) std::abort();
        (void)(etablissement.NomEtRNE.size() + etablissement.SocleENT.URL.size());
        break;
      }
      case 3:
        (void)proxy->LireListeNumeroEtablissementsBase().size();
        break;
      case 4:
        (void)proxy->RechercherAutresPartenaires(TypeExportTache::Automatique, true).join(u',');
        break;
      default: {
        TypeInformationsSocleENT infos;
        QString message;
        const TypeErreurExportENT verdict =
            proxy->LireInformationSoclePourEtablissements(QStringLiteral("KOSMOS"), {1, 2}, infos, message);
        (void)MessageErreurExportENT(verdict, message).size();
        (void)infos.Restrictions.join(u',');
        break;
      }
    }
  } catch (const Exception&) {
  }
  return 0;
}
