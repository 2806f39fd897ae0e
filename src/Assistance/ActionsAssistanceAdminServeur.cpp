/*
 * Provides the assistance actions for an administered server and runs them: forum access, contact
 * by mail, and the mail that can offer the server's base. The factory creates a provider for one
 * entity; the provider gathers the application's information and services once, then hands them to
 * the actions it creates. The forum action and the Bvk mail actions authenticate on the server
 * before launching anything. The launches go through two functions in one shared record, which can
 * be replaced without touching the actions.
 */
#include "Assistance/ActionsAssistanceAdminServeur.h"

#include "Assistance/InfosTalmeo.h"
#include "Assistance/PieceJointeFichiersLibres.h"
#include "Assistance/ServiceAccesSiteClient.h"
#include "Objets/DictionnaireExtensions.h"
#include "Objets/PaysDistribution.h"
#include "ServeursAdministres/Bases/GestionASInfosBasePourAssistance.h"
#include "ServeursAdministres/GestionServeurAdministreServeurBravik.h"

namespace {

// Builds a new record at each call, which lets SetLancements take the standard functions again
// after they were replaced.
TLancementsAssistanceAdminServeur LancementsStandard() {
  TLancementsAssistanceAdminServeur lancements;
  lancements.Courrier = [](const TypeDonneesActionAssistanceCP& ADonnees,
                           const IPtr<IInfoBasePourEnvoiAssistance>& AInfoBase) {
    // The free files go with the mail whether there is a base or not. A null AInfoBase is accepted
    // and selects objSansBaseJointe.
    const IPtr<IPieceJointeCourrierAssistance> fichiers(CreerInterface<TPieceJointeFichiersLibres>());
    // The server's base is offered on the second step, which asks the consent and says what goes; the server
    // makes its archive only once the user gave it.
    return TCourrierAssistanceUtile::Lancer(ADonnees.InformationApplication, ADonnees.SessionsHttp, ADonnees.Attente,
                                            AInfoBase, nullptr, {fichiers},
                                            AInfoBase ? objBaseJointeEnMemoire : objSansBaseJointe);
  };
  // The number, country, product and version arrive already worked out by the action; only the
  // HTTP sessions are taken from ADonnees here.
  lancements.Forum = [](const TypeDonneesActionAssistanceCP& ADonnees, const QString& ANumeroClient,
                        const QString& ACodePays, const QString& AIdentifiantProduit, const TypeVersion& AVersion,
                        bool AEstAdmin) {
    const auto service = CreerInterface<TServiceDemandeAccesForum>(
        ADonnees.SessionsHttp,
        IPtr<IExploitantReponseAccesSiteClient>(CreerInterface<TExploitationReponseAccesSiteClientGraphique>()));
    service->DemanderAccesForum(ANumeroClient, ACodePays, AIdentifiantProduit, AVersion, AEstAdmin);
  };
  return lancements;
}

// Created on first use and shared by the actions. The reference that Actuels gives out designates
// this same record, so it shows later replacements.
TLancementsAssistanceAdminServeur& Lancements() {
  static TLancementsAssistanceAdminServeur lancements = LancementsStandard();
  return lancements;
}

// A null entity counts as not connected, which hides the forum and mail actions instead of
// failing.
bool EntiteConnectee(TEntiteAdministrable* AEntite) { return AEntite && AEntite->EstAccessible(); }

// The authentication on the server, as the banner's commands ask it.
bool AuthentifierSur(TEntiteAdministrable* AEntite) { return AEntite && AEntite->Deverrouiller(); }

}  // namespace

const TLancementsAssistanceAdminServeur& TLancementsAssistanceAdminServeur::Actuels() { return Lancements(); }

void TLancementsAssistanceAdminServeur::SetLancements(const TLancementsAssistanceAdminServeur& ALancements) {
  // Each function falls back on its own: setting only Forum puts the standard Courrier back, even
  // if another was in place, and an empty record restores both.
  const TLancementsAssistanceAdminServeur standard = LancementsStandard();
  Lancements().Courrier = ALancements.Courrier ? ALancements.Courrier : standard.Courrier;
  Lancements().Forum = ALancements.Forum ? ALancements.Forum : standard.Forum;
}

// The connection only narrows the parent's answer: anything other than GVAA_Visible from the
// parent becomes GVAA_Invisible.
TypeGenreVisibiliteActionAssistance TAAS_AccederForumDiscussionAdminServeur::Visibilite() const {
  if (TAAS_AccederForumDiscussionCP::Visibilite() == TypeGenreVisibiliteActionAssistance::GVAA_Visible &&
      EntiteConnectee(FDonneesAdminServeur.EntiteAdministrable))
    return TypeGenreVisibiliteActionAssistance::GVAA_Visible;
  return TypeGenreVisibiliteActionAssistance::GVAA_Invisible;
}

void TAAS_AccederForumDiscussionAdminServeur::Execute() {
  // Authentication comes first: a refusal, or a null entity, ends the action before any request is
  // made.
  if (!AuthentifierSur(FDonneesAdminServeur.EntiteAdministrable)) return;
  const IPtr<IInformationApplication>& info = FDonneesCP.InformationApplication;
  // Tested here because the call below reads the country, product code and version through it.
  if (!info) return;
  Lancements().Forum(FDonneesCP, FDonneesCP.NumeroClientOuVide(), CodePaysDistribution(info->GetPaysDistribution()),
                     info->GetCodeProduit(), info->GetVersion(), true);
}

// Depends on the connection alone; unlike the forum action, it does not consult its parent.
TypeGenreVisibiliteActionAssistance TAAS_ContacterParMailAdminServeur::Visibilite() const {
  return EntiteConnectee(FDonneesAdminServeur.EntiteAdministrable) ? TypeGenreVisibiliteActionAssistance::GVAA_Visible
                                                                    : TypeGenreVisibiliteActionAssistance::GVAA_Invisible;
}

bool TAAS_ContacterParMailAdminServeur::Authentifier() const {
  return AuthentifierSur(FDonneesAdminServeur.EntiteAdministrable);
}

// Last step common to the mail actions; a null AInfoBase means a mail without a base. It does not
// authenticate, so an action that requires it must call Authentifier before.
void TAAS_ContacterParMailAdminServeur::Lancer(const IPtr<IInfoBasePourEnvoiAssistance>& AInfoBase) const {
  // Without the application's information or the HTTP sessions, the action ends here with nothing
  // launched.
  if (!FDonneesCP.InformationApplication || !FDonneesCP.SessionsHttp) return;
  Lancements().Courrier(FDonneesCP, AInfoBase);
}

// Launches without authentication; the two Bvk actions below put Authentifier in front.
void TAAS_ContacterParMailAdminServeur::Execute() { Lancer(nullptr); }

void TAAS_ContacterParMailAdminServeurBvk::Execute() {
  if (Authentifier()) Lancer(nullptr);
}

// The base's information is created only after authentication succeeds. An entity that is not a
// TGestionServeurAdministreServeurBravik leaves infoBase null, and the mail is launched without a
// base.
void TAAS_ContacterParMailAdminServeurBvkAvecBase::Execute() {
  if (!Authentifier()) return;
  IPtr<IInfoBasePourEnvoiAssistance> infoBase;
  if (auto* serveur = dynamic_cast<TGestionServeurAdministreServeurBravik*>(FDonneesAdminServeur.EntiteAdministrable))
    infoBase = IPtr<IInfoBasePourEnvoiAssistance>(CreerInterface<TInfosBasePourAssistanceAS>(serveur));
  Lancer(infoBase);
}

// A null entity is accepted: InformationApplication then stays unset, and the mail and forum
// launches do nothing. The customer number is tested once here, to decide whether NumeroClient is
// set, but is read again each time that function is called.
TFournisseurActionsAssistanceAdminServeurBvk::TFournisseurActionsAssistanceAdminServeurBvk(TEntiteAdministrable* AEntite,
                                                                                           const QString& ATitre)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FTitre(ATitre) {
  FDonneesAdminServeur.EntiteAdministrable = AEntite;
  FDonneesCP.EnModeClient = false;
  if (AEntite) FDonneesCP.InformationApplication = AEntite->InformationApplication();
  // The dictionary is asked once, at construction; the actions created later work with what it
  // returned then.
  FDonneesCP.ConsultationEtatModeExclusif = TSingletonDictionnaireExtensions::Get<IConsultationEtatModeExclusif>(true);
  FDonneesCP.Attente = TSingletonDictionnaireExtensions::Get<IAttente>(true);
  FDonneesCP.SessionsHttp = TSingletonDictionnaireExtensions::Get<ISessionsClientsHttp>(true);
  // The customer area needs the installation's customer number: offered only when the machine sets one.
  if (!NumeroClientInstallation().isEmpty()) FDonneesCP.NumeroClient = [] { return NumeroClientInstallation(); };
}

// Each call creates new actions, which belong to the caller through the returned list.
TListeActionsAssistance<TActionReponse> TFournisseurActionsAssistanceAdminServeurBvk::ActionsReponses() {
  TListeActionsAssistance<TActionReponse> reponses;
  reponses.push_back(std::make_unique<TAAS_AccederAideEnLigne>(FDonneesCP));
  reponses.push_back(std::make_unique<TAAS_AccederForumDiscussionAdminServeurBvk>(FDonneesCP, FDonneesAdminServeur));
  return reponses;
}

TListeActionsAssistance<TActionService> TFournisseurActionsAssistanceAdminServeurBvk::ActionsServices() {
  TListeActionsAssistance<TActionService> services;
  // The mail action comes from a separate method so that the AvecBase provider can change it alone
  // and keep the rest of this list.
  services.push_back(CreerActionCourrier());
  services.push_back(std::make_unique<TAAS_AccesTelechargementMiseAJour>(FDonneesCP));
  return services;
}

std::unique_ptr<TActionService> TFournisseurActionsAssistanceAdminServeurBvk::CreerActionCourrier() {
  return std::make_unique<TAAS_ContacterParMailAdminServeurBvk>(FDonneesCP, FDonneesAdminServeur);
}

// Differs from the parent's action only when run: this one tries to offer the server's base.
std::unique_ptr<TActionService> TFournisseurActionsAssistanceAdminServeurBvkAvecBase::CreerActionCourrier() {
  return std::make_unique<TAAS_ContacterParMailAdminServeurBvkAvecBase>(FDonneesCP, FDonneesAdminServeur);
}

TypeErreurAccesAssistance TFournisseurActionsAssistanceAdminServeurBvk::DemanderInfosAssistance(
    const ICatalogueGlyphes& ACatalogue, QList<TypeInfoImportante>& AInfos, QString& AMessage) {
  // Both results are emptied first so that nothing from an earlier call remains, whatever error is
  // returned.
  AInfos.clear();
  AMessage.clear();
  return FDonneesCP.DemanderInfosAssistance(ACatalogue, AInfos, AMessage);
}

std::unique_ptr<TActionService> TFournisseurActionsAssistanceAdminServeurBvk::ActionAccesEspaceClient() {
  return std::make_unique<TAAS_AccesEspaceClientCP>(FDonneesCP, true);
}

// The AvecBase provider is created whatever the kind of entity: whether a base can be offered is
// decided when the mail action runs, by the type test in its Execute.
IPtr<IFournisseurActionsAssistance> TFabriqueFournisseurAssistanceServeur::CreerFournisseur(TEntiteAdministrable* AEntite,
                                                                                          const QString& ATitre) {
  // The temporary made by CreerInterface lasts until the end of the full expression, so it still
  // holds the object when the new IPtr is built from the raw pointer. Storing only that raw
  // pointer in a variable first would break this.
  return IPtr<IFournisseurActionsAssistance>(
      CreerInterface<TFournisseurActionsAssistanceAdminServeurBvkAvecBase>(AEntite, ATitre).get());
}
