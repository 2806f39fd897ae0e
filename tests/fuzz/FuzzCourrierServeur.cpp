// The console's readers of a server's mail service: the answer of one of its readings, the first byte choosing it
// (0 the SMTP settings, 1 the server's sending information, 2 the bounced addresses), answered with the input's
// bytes as its outputs or, with the second byte's low bit, as its exception; and (3) the end-of-sending callback a
// server calls back, with a result and a trace read from the input.

#include "OutilsFuzzCommunication.h"
#include "ServeursAdministres/ServiceConfigurationSMTPServeur.h"

#include <cstdlib>

namespace {

class TFinEnvoiFuzzCourrier : public TObjetInterfacable, public ICallbackEMail {
  ORQ_INTERFACES(TFinEnvoiFuzzCourrier, TObjetInterfacable, ICallbackEMail)

 public:
  TFinEnvoiFuzzCourrier() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SurFinEnvoi(const IPtr<IResultat>& AResultat, const QString& ATrace) override {
    (void)ResultatEnTexte(AResultat, ATrace);
  }
};

// What the page does with the settings read: their completeness, their summary and a copy equal to them.
void UtiliserConfigFuzzCourrier(const TypeConfigSmtp& AConfig) {
  (void)AConfig.Adresse();
  const TypeConfigSmtp copie = AConfig.Dupliquer();
  try {
    (void)AConfig.ParametresIncomplets();
    if (!copie.Equals(AConfig)) std::abort();
  } catch (const Exception&) {
    // Credentials that are not obfuscated arrays are refused, with their error.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  DeclarerPourFuzz();
  TEntreeFuzz entree(donnees, taille);
  const uint8_t choix = entree.Octet() % 4;
  try {
    if (choix == 3) {
      TServiteurInvocable serviteur =
          ServiteurDe<ICallbackEMail>(IPtr<ICallbackEMail>(CreerInterface<TFinEnvoiFuzzCourrier>().get()));
      const TReponseAppel reponse = serviteur.Servir(3, entree.Reste(), nullptr);
      if (!reponse.Exception.isEmpty()) LireExceptionReponse(reponse.Exception);
      return 0;
    }
    const bool exception = entree.Octet() & 1;
    const QByteArray reponse = entree.Reste();
    const IPtr<IServiceConfigurationSMTPServeur> proxy =
        CreerProxy<IServiceConfigurationSMTPServeur>([&](const TGUID&, int32_t, const QByteArray&) {
          return exception ? TReponseAppel{{}, reponse} : TReponseAppel{reponse, {}};
        });
    if (choix == 0) {
      UtiliserConfigFuzzCourrier(proxy->GetConfiguration());
    } else if (choix == 1) {
      const TypeInfosEnvoiMailServeur infos = proxy->GetInfosEnvoiMailServeur();
      (void)DomaineExpediteurAutorise(infos.AdresseExpediteurServeurSmtp, infos.DomaineServeurSmtp,
                                      infos.ListeDomainesAutorises);
    } else {
      (void)proxy->GetAdressesIncorrectes();
    }
  } catch (const Exception&) {
  }
  return 0;
}
