/*
 * Keeps a CAS set's settings record and fills it through the server's delegation service. The
 * certificate check takes its address from that same record, so it can be what triggers the load.
 * A derived provider adds the configuration models; its model calls share one helper that finds
 * the service and handles failures. The instanciator at the end builds that derived provider. The
 * server pointer may be null, and each path that calls the server tests it first.
 */
#include "Securite/ImplFournisseurInformationsCas.h"

#include "Dialogues/Messages/MessageSimple.h"
#include "Reseau/Certificats/TestCertificatServeur.h"
#include "Securite/FichesConfigClientDelegation.h"
#include "Securite/ServicesASDelegationsAuthentification.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"

TFournisseurInformationsCas::TFournisseurInformationsCas(
    const TypeParametresASDelegation& AParametres, const IPtr<IDelegationAuthentificationAS>& ADelegation,
    const IPtr<IFournisseurFrameConfigurationDelegation>& AFournisseurFrame, TGestionServeurAdministreSignale* AServeur)
    : TFournisseurInformationsDelegation(AParametres, ADelegation, AFournisseurFrame, 0, TypeOrdinauxEspaces()),
      FServeur(AServeur) {
  // FProtocole is a member of the base class, so the initialiser list cannot set it; until this
  // line it holds daAucune.
  FProtocole = daCAS;
}

TypeParametresCas TFournisseurInformationsCas::GetParametres() {
  if (FCharge || !FServeur) return FParametresCas;
  const auto service = ServiceServeurSiRecense<IServiceASGestionDelegationsAuthentifications>(FServeur);
  if (!service) return FParametresCas;
  // The answer goes into locals and FParametresCas is written only after a true return, so a false
  // answer or an exception leaves the kept record as it was.
  TypeParamAuthCas parametres;
  TypePremiereReconnaissance reconnaissance;
  QString url;
  // A set the server does not know (a new one) is asked again next time.
  if (!service->RecupererParametresCas(GetIdParametres(), parametres, reconnaissance, url)) return FParametresCas;
  FParametresCas.PremierReconnaissance = reconnaissance;
  FParametresCas.ParamAuthCas = parametres;
  FParametresCas.IdParametres = GetIdParametres();
  FParametresCas.Nom = GetNom();
  FParametresCas.UrlDeService = UrlDeServiceConservee(url);
  FCharge = true;
  return FParametresCas;
}

void TFournisseurInformationsCas::VerifierCertificat(const IPtr<ICertificat>& ACertificat) {
  TesterCertificatPourUrl(GetParametres().UrlDeService, ACertificat);
}

QWidget* TFournisseurInformationsCas::CreerFicheConfigClient(QWidget* AProprietaire) {
  return new TFicheAS_ConfigClientCas(AProprietaire);
}

QWidget* TFournisseurInformationsCasBvkSimple::CreerFicheConfigClient(QWidget* AProprietaire) {
  // The qualified call bypasses virtual dispatch, which would come back to this method without
  // end. The static_cast holds only while the base method creates a TFicheAS_ConfigClientCas.
  auto* fiche = static_cast<TFicheAS_ConfigClientCas*>(TFournisseurInformationsCas::CreerFicheConfigClient(AProprietaire));
  const QString produit =
      FServeur && FServeur->InformationApplication() ? FServeur->InformationApplication()->GetNomProduit() : QString();
  fiche->HebergerFrame(new TFrameASConfigClientCasBvkSimple(AProprietaire, produit));
  return fiche;
}

namespace {

// The models' service of the server, none when it has none; a failure of the call is shown and swallowed.
template <class F>
void AppelModeles(TGestionServeurAdministreSignale* AServeur, F AAppel) {
  const auto service =
      AServeur ? ServiceServeurSiRecense<IServiceASModelesDelegations>(AServeur) : IPtr<IServiceASModelesDelegations>();
  if (!service) return;
  // EAbort goes on to the caller with no alert here, and so does an exception that is not an
  // Exception. After a swallowed failure the caller simply continues, so a method that returns a
  // value must preset it before the call.
  try {
    AAppel(service.get());
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& e) {
    // A failed call is a failure: an alert rather than a plain information box.
    MessageAlerte(e.Message());
  }
}

}  // namespace

void TFournisseurInformationsCasBvkSimple::MettreAJourModelesConfiguration(bool AAvecProgression) {
  AppelModeles(FServeur, [&](IServiceASModelesDelegations* AService) {
    AService->MettreAJourModelesConfiguration(AAvecProgression);
  });
}

bool TFournisseurInformationsCasBvkSimple::EstUnModeleCasPersonnalise(const TypeParametresCas& AParametres,
                                                                      uint32_t ANumeroModele) {
  bool resultat = false;
  AppelModeles(FServeur, [&](IServiceASModelesDelegations* AService) {
    resultat = AService->EstUnModeleCasPersonnalise(AParametres, ANumeroModele);
  });
  return resultat;
}

TypeParametresCas TFournisseurInformationsCasBvkSimple::GetModeleConfigurationCas(uint32_t ANumeroModele) {
  // The caller's record is the kept one: the signature gives none, so the provider's own stands for it.
  TypeParametresCas resultat = GetParametres();
  AppelModeles(FServeur, [&](IServiceASModelesDelegations* AService) {
    // The assignment happens only when the service returns; otherwise the preset record is what
    // the caller gets.
    resultat = AService->GetModeleConfigurationCas(ANumeroModele);
  });
  return resultat;
}

void TInstanciateurFournisseurInformationsCasBvkSimple::Instancier(
    IPtr<IFournisseurInformationDelegation>& AFournisseur, const IPtr<IDelegationAuthentificationAS>& ADelegation,
    const TypeParametresASDelegation& AParametres) {
  // The class reaches IFournisseurInformationDelegation by two base paths, so a direct conversion
  // would be ambiguous; the cast picks the CAS one.
  AFournisseur = IPtr<IFournisseurInformationDelegation>(static_cast<IFournisseurInformationCas*>(
      CreerInterface<TFournisseurInformationsCasBvkSimple>(AParametres, ADelegation, FFournisseurFrame, FServeur)
          .get()));
}
