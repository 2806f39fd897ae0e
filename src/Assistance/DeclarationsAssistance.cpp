#include "Assistance/DeclarationsAssistance.h"

#include "Assistance/ActionsAssistanceAdminServeur.h"
#include "Assistance/CourrierAssistanceUtile.h"
#include "Assistance/FicheAssistance.h"
#include "Assistance/OuvertureSiteAssistance.h"
#include "Assistance/PieceJointeJournalEvenement.h"
#include "Assistance/ServiceAccesSiteClient.h"
#include "Console/Pages/FrameJournalDesEvenements.h"
#include "Objets/DictionnaireExtensions.h"

void DeclarerServicesAssistance() {
  // The support actions open the maker's pages through the redirect link.
  TSingletonDictionnaireExtensions::AjouterExtension(
      IOuvertureSiteAssistance::IID,
      IPtr<IInterface>(IPtr<IOuvertureSiteAssistance>(CreerInterface<TOuvertureSiteAssistance>())));
  // The assistance window and the customer-area sign-in.
  TSingletonDictionnaireExtensions::AjouterExtension(
      IOuvertureFicheAssistance::IID, IPtr<IInterface>(CreerInterface<TOuvertureFicheAssistance>()->CommeIInterface()));
  TSingletonDictionnaireExtensions::AjouterExtension(
      IDemandeAccesEspaceClient::IID, IPtr<IInterface>(CreerInterface<TDemandeAccesEspaceClient>()->CommeIInterface()));
  // The support actions of a server's banner: the forum and the request by mail carrying the server's base.
  TSingletonDictionnaireExtensions::AjouterExtension(
      IFabriqueFournisseurAssistanceServeur::IID,
      IPtr<IInterface>(CreerInterface<TFabriqueFournisseurAssistanceServeur>()->CommeIInterface()));
  // The customer-area sign-in signs with the machine's secret when it sets one.
  TSecretSignatureAccesSiteClient::LireReglage();
  // The event log's assistance button: a support request with the journal attached.
  TFrameJournalDesEvenements::SetLanceurAssistance([](const TypeDemandeAssistanceJournal& ADemande) {
    // A page that was given none uses the application's HTTP sessions, wait service and identity.
    IPtr<ISessionsClientsHttp> sessions = Supports<ISessionsClientsHttp>(ADemande.SessionsHttp);
    if (!sessions) sessions = TSingletonDictionnaireExtensions::Get<ISessionsClientsHttp>(true);
    const IPtr<IAttente> attente =
        ADemande.Attente ? ADemande.Attente : TSingletonDictionnaireExtensions::Get<IAttente>(true);
    const IPtr<IInformationApplication> information =
        ADemande.Information ? ADemande.Information : TSingletonDictionnaireExtensions::Get<IInformationApplication>(true);
    if (!sessions || !information) return;
    const IPtr<IPieceJointeCourrierAssistance> journal(CreerInterface<TPieceJointeJournalEvenement>(ADemande.Journal));
    TCourrierAssistanceUtile::Lancer(information, sessions, attente, nullptr, nullptr, {journal}, objSansBaseJointe);
  });
}
