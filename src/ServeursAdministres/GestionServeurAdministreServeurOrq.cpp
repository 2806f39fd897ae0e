/*
 * Adds the product's own parts to the family's server and assembles complete server objects for
 * the console. The server class supplies the description of its database files, its option record
 * and, through a registered maker, its delegations model. The instanciator keeps the services
 * shared by the servers it makes, and each call to Creer combines them with a connector, a lock
 * and a wait handler created for that server.
 */
#include "ServeursAdministres/GestionServeurAdministreServeurOrq.h"

#include "Application/Parametres/OptionsWrappers.h"
#include "Communication/Interlocuteurs/InvocateurInterlocuteur.h"
#include "Objets/DictionnaireExtensions.h"
#include "ServeursAdministres/Bases/FournisseurInfosFichierServeurOrq.h"
#include "ServeursAdministres/Messages/NotificationsServeurAdministre.h"

void TGestionServeurAdministreServeurOrq::AfterConstruction() {
  TGestionServeurAdministreServeurBravik::AfterConstruction();
  // Comes after the family's start-up, so the maker receives a server whose helpers exist. With no
  // maker registered, the step is skipped.
  if (const auto fabrique = TSingletonDictionnaireExtensions::Get<IFabriqueDelegationsServeurAS>(true))
    fabrique->CreerDelegations(this);
}

IPtr<IFournisseurInfosFichier> TGestionServeurAdministreServeurOrq::GetFournisseurInfosFichier() {
  // A non-null answer is what makes the family's AfterConstruction create the base-file manager.
  // That call cannot move into a base constructor, where C++ would not yet dispatch to this
  // override.
  return IPtr<IFournisseurInfosFichier>(CreerInterface<TFournisseurInfosFichierServeurOrq>());
}

std::vector<std::unique_ptr<TOptionsWrapper>> TGestionServeurAdministreServeurOrq::GetOptionsWrappers() {
  auto wrappers = TGestionServeurAdministreServeurBravik::GetOptionsWrappers();
  // Appended at the end because callers rely on the server's own order, family records first.
  wrappers.push_back(CreerUnique<TOptionsWrapperORQAS>());
  return wrappers;
}

TInstanciateurGestionServeurAdministreServeurOrq::TInstanciateurGestionServeurAdministreServeurOrq(
    const IPtr<IAttente>& AAttente, const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere,
    const IPtr<IInformationApplication>& AInformationApplication, const IPtr<IClientSvcMajSecondaire>& AClientSvcMaj,
    const IPtr<IVerrouillageAdministrationAuthentification>& AVerrouillage)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FAttente(AAttente),
      FGestionTraitementDiffere(AGestionTraitementDiffere),
      FInformationApplication(AInformationApplication),
      FClientSvcMaj(AClientSvcMaj),
      FVerrouillage(AVerrouillage) {}

std::unique_ptr<TGestionServeurAdministreSignale> TInstanciateurGestionServeurAdministreServeurOrq::Creer(
    const IPtr<IFabriqueConnecteursServicesCommunication>& AFabriqueConnecteurs, const QString& AGUID) {
  const auto verrouillage =
      FVerrouillage ? FVerrouillage
                    : TSingletonDictionnaireExtensions::Get<IVerrouillageAdministrationAuthentification>(true);
  // Made before the server because the connector's invokers need it, and the connector must itself
  // be ready for the server's constructor. The same object is attached to the server's
  // notifications below.
  const auto patience = CreerInterface<TPatienceInterlocuteurAS>(nullptr);
  IPtr<IConnecteurServiceCommunication> connecteur;
  // Without a factory the connector stays null, and the server is then built as a remote one that
  // never connects.
  if (AFabriqueConnecteurs)
    connecteur = AFabriqueConnecteurs->CreerConnecteur(
        FAttente, CreerInterface<TFabriqueInvocateursInterlocuteurs>(
                      128, FAttente, IPtr<IGestionAttenteMaxInterlocuteur>(patience.get())));
  auto serveur = CreerUnique<TGestionServeurAdministreServeurOrq>(
      connecteur, AFabriqueConnecteurs && AFabriqueConnecteurs->EstLocal(), verrouillage, FGestionTraitementDiffere,
      FInformationApplication, FClientSvcMaj, true, QStringLiteral("IconeServeur"), QStringLiteral("IconeServeur64"),
      GAT_ServeurDonnees);
  serveur->Notifications().AttacherPatience(patience);
  // With an empty GUID, the server keeps the identifier it already has.
  if (!AGUID.isEmpty()) serveur->SetIdentifiantUnique(AGUID);
  return serveur;
}
