/*
 * Runs a server's publication commands. Each one builds a context, calls the remote service
 * through one shared retry loop, then forces a refresh of the server. The loop passes the same
 * context and page to each attempt, so what a refusal changes in them counts for the next call and
 * for the page shown at the end. The commands do not touch the stored publication state:
 * Actualiser alone sets it, from the service's answer.
 */
#include "ServeursAdministres/Hebergement/GestionASPublicationData.h"

#include "CommunProduits/Affichage/Onglets/I_ControleCollectionAffichage.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/ModeDeconnexionApplicatif.h"
#include "ServeursAdministres/ErreursActivationDesactivationServeur.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"

namespace {

// Calls until the server accepts, its refusal does not ask again, another error comes (shown), or the bound is
// reached (the last refusal shown again). True when the server accepted. A failure of the refusal's own dialogue
// goes to the caller.
template <class EErreur, class TContexte, class TAppel>
bool AppelerServeurAvecReprises(const TAppel& AAppel, TContexte& AContexte, QString& APage) {
  const int32_t tentativesMax = TReglagesTentativesServeur::TentativesMax();
  // The bound is tested after a refusal, not here, so a bound of 0 or 1 still makes one call. With
  // a bound of 3, a third refusal that asks again is shown instead of leading to a fourth call.
  for (int32_t tentative = 1;; ++tentative) {
    try {
      AAppel(AContexte);
      return true;
    } catch (EErreur& erreur) {
      if (!erreur.GererErreur(AContexte, APage)) return false;
      if (tentative >= tentativesMax) {
        erreur.AfficherMessageDErreur();
        return false;
      }
    } catch (const Exception& erreur) {
      MessageAlerte(erreur.Message());
      return false;
    }
  }
}

}  // namespace

TGestionASPublicationData::TGestionASPublicationData(TGestionServeurAdministreSignale* AEntite)
    : TObjetInterfacable(TLiberation::ParProprietaire), FEntite(AEntite) {}

void TGestionASPublicationData::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  FEntite->EnregistrerAssistant(StaticClass(), this, true, true, true);
}

void TGestionASPublicationData::Actualiser() {
  // Without the service, the last state read stays as it is.
  if (const auto service = ServiceServeurSiRecense<IServiceASPublicationData>(FEntite))
    FEstPublie = service->GetEstPublie();
}

void TGestionASPublicationData::MettreEnService() {
  // Starts as the page for failure. A refusal may replace it through the reference given to the
  // loop, and success replaces it below.
  QString page = QString::fromLatin1(IDAffichageParametresConnexion);
  const auto service = ServiceServeur<IServiceASPublicationData>(FEntite);
  TypeContextePublication contexte = TypeContextePublication::Create(true);
  if (AppelerServeurAvecReprises<EErreurActivationServeur>(
          [&](const TypeContextePublication& AContexte) { service->Publier(AContexte); }, contexte, page))
    page = QString::fromLatin1(IDAffichageUtilisateursConnectes);
  if (IControleCollectionAffichage* controle = FEntite->ControleAffichage())
    controle->AfficherAdresseObjet(page, false);
  FEntite->ForcerActualisation(true, 0, 0);
}

void TGestionASPublicationData::ArreterMiseEnService() {
  const auto service = ServiceServeur<IServiceASPublicationData>(FEntite);
  TypeContexteDepublication contexte = TypeContexteDepublication::Create(
      static_cast<uint8_t>(TypeModeDeconnexionApplicatif::MDA_ArretFonctionServeur), true, true);
  // The refusal may name a page; stopping shows none.
  QString page;
  try {
    // The result is not used: a stop that was refused, or that failed with its message shown,
    // still reaches the refresh. Only an exception leaving the loop skips it.
    AppelerServeurAvecReprises<EErreurDesactivationServeur>(
        [&](const TypeContexteDepublication& AContexte) { service->Depublier(AContexte); }, contexte, page);
  } catch (const Exception&) {
    return;
  }
  FEntite->ForcerActualisation(true, 0, 0);
}
