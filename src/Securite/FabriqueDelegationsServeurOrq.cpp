/*
 * Gives an administered server its delegations model and the page that shows it. The model is
 * looked up as an assistant of the server, and finding one there makes a second creation do
 * nothing; the page maker asks for the model first, so either entry point may be called first. For
 * each protocol served, a window supplier is made, then handed to the instanciator of the
 * information supplier, which is stored at the protocol's index.
 */
#include "Securite/FabriqueDelegationsServeurOrq.h"

#include "Dialogues/InstanciateursServicesComposants.h"
#include "Objets/DictionnaireExtensions.h"
#include "Securite/FicheParametresClientCas.h"
#include "Securite/FicheParametresClientSaml.h"
#include "Securite/FrameAS_ParametresClientWsFed.h"
#include "Securite/FrameAS_DelegationAuthentification.h"
#include "Securite/ImplFournisseurInformationsCas.h"
#include "Securite/ImplFournisseurInformationsSaml.h"
#include "Securite/ImplFournisseurInformationsWsFed.h"

IPtr<IAttente> TFabriqueDelegationsServeurOrq::Attente() const {
  return FAttente ? FAttente : TSingletonDictionnaireExtensions::Get<IAttente>(true);
}

void TFabriqueDelegationsServeurOrq::CreerDelegations(TGestionServeurAdministreSignale* AServeur) {
  // Both entry points come through here, so a server that already has its model keeps it, with
  // whatever it holds.
  if (!AServeur || AServeur->Assistant<TGestionASDelegationsAuthentification>()) return;
  // CAS, SAML and WS-Federation have their providers and windows. EduConnect and OpenID Connect get none.
  TGestionASDelegationsAuthentification::TypeInstanciateurs instanciateurs{};
  // The window supplier has to exist before the instanciator that receives it. SAML and CAS below
  // follow the same two steps.
  const auto fenetreWsFed =
      IPtr<IFournisseurFrameConfigurationDelegation>(CreerInterface<TFournisseurFrameParametresDelegationWsFedBvk>(
          AServeur, TSingletonDictionnaireExtensions::Get<IMonsieurFiche>(true)).get());
  instanciateurs[daWsFed] = IPtr<IInstanciateurFournisseurInformationDelegation>(
      CreerInterface<TInstanciateurFournisseurInformationsWsFed>(AServeur, fenetreWsFed).get());
  const auto fenetreSaml =
      IPtr<IFournisseurFrameConfigurationDelegation>(CreerInterface<TFournisseurFrameParametresDelegationSamlBvk>(
          AServeur, TSingletonDictionnaireExtensions::Get<IMonsieurFiche>(true)).get());
  instanciateurs[daSAML] = IPtr<IInstanciateurFournisseurInformationDelegation>(
      CreerInterface<TInstanciateurFournisseurInformationsSaml>(AServeur, fenetreSaml).get());
  const auto fenetreCas =
      IPtr<IFournisseurFrameConfigurationDelegation>(CreerInterface<TFournisseurFrameParametresDelegationCasBvk>(
          AServeur, TSingletonDictionnaireExtensions::Get<IMonsieurFiche>(true)).get());
  instanciateurs[daCAS] = IPtr<IInstanciateurFournisseurInformationDelegation>(
      CreerInterface<TInstanciateurFournisseurInformationsCasBvkSimple>(AServeur, fenetreCas).get());
  // The entries not assigned above go to the model as the empty initialisation left them.
  Creer<TGestionASDelegationsAuthentification>(AServeur, instanciateurs, Attente());
}

IPtr<IInstanciateurFrameAS> TFabriqueDelegationsServeurOrq::Instanciateur(TGestionServeurAdministre* AServeur) {
  if (!AServeur) return nullptr;
  // A server made before the console registered this maker gets its model with its first page.
  if (auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(AServeur)) CreerDelegations(serveur);
  // Reached also when the cast above fails: a server of another class gets its page, without a
  // model made here.
  return IPtr<IInstanciateurFrameAS>(CreerInterface<TInstanciateurFrameASDelegationAuthentificationBravik>(
                                         AServeur, Attente(), TSingletonDictionnaireExtensions::Get<IMonsieurFiche>(true),
                                         TSingletonDictionnaireExtensions::Get<IGestionCacheImages>(true),
                                         QList<TypeModeDeLogin>{ML_ModeAdministratif, ML_ModeEnseignant}, QString(),
                                         InstanciateurFrameASDelegationAuthentificationBravik_RS_Explication.Texte())
                                         .get());
}

void DeclarerDelegationsConsole(const std::function<void(const TGUID&, const IPtr<IInterface>&)>& AEnregistrer) {
  // Made without a wait of its own, so Attente() looks up the registered one when a server or a
  // page is handled, and start-up does not depend on the order of the registrations.
  const auto delegations = CreerInterface<TFabriqueDelegationsServeurOrq>();
  AEnregistrer(IFabriqueDelegationsServeurAS::IID, IPtr<IFabriqueDelegationsServeurAS>(delegations.get()));
  AEnregistrer(IFabriquePageDelegationsAS::IID, IPtr<IFabriquePageDelegationsAS>(delegations.get()));
}
