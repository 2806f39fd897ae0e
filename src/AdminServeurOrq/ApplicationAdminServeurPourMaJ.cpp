/*
 * Runs an update without a window, from setup to teardown. Initialiser opens the settings and the
 * trace, then builds the HTTP sessions, the update client and the server list and publishes them
 * as extensions. AvantBouclePrincipale starts the client and hands it to FCollecte, which gathers
 * the servers' versions while the main loop turns and a timer checks their delays. Terminate,
 * called by the collector or by either client layer, ends the loop; ApresBouclePrincipale then
 * stops everything and Terminer withdraws the extensions.
 */
#include "AdminServeurOrq/ApplicationAdminServeurPourMaJ.h"

#include "Application/LigneDeCommande.h"
#include "Application/Parametres/ListePersistanceParametresApplicatif.h"
#include "Application/Parametres/PersistanceParametresApplicatif.h"
#include "Reseau/Http/SessionsClientsHttp.h"
#include "ServeursAdministres/MisesAJour/ImplClientBasNiveauSvcMaj.h"
#include "ServeursAdministres/MisesAJour/ImplClientSvcMaj.h"
#include "ServeursAdministres/ImplGestionTraitementDiffere.h"
#include "ServeursAdministres/ListeServeursAdministresADistance.h"
#include "Texte/Traces/TraceSimple.h"

#include <QDir>

// The first %s takes the version label and the second the data folder, in the order Initialiser
// passes them.
ORQ_TEXTE(ApplicationAdminServeurPourMaJ_RS_Lancement_SS, "Lancement de la mise à jour de %s dans le contexte \"%s\"")

TApplicationAdminServeurPourMaJ::TApplicationAdminServeurPourMaJ(
    const IPtr<IInformationApplication>& AInformationApplication, TypeGenreApplicationTalmeo AApplicationCompatible)
    : TApplicationTalmeoVcl(AInformationApplication, nullptr, false),
      FApplicationCompatible(AApplicationCompatible),
      FVersionActuelle(AInformationApplication ? AInformationApplication->GetVersion() : TypeVersion()) {}

TApplicationAdminServeurPourMaJ::~TApplicationAdminServeurPourMaJ() {
  // The remaining connections close before the rest goes.
  FCollecte.reset();
}

void TApplicationAdminServeurPourMaJ::Tracer(const QString& ALigne) {
  if (FTrace) FTrace->Tracer(ALigne, 1);
}

void TApplicationAdminServeurPourMaJ::Initialiser() {
  TApplicationTalmeoVcl::Initialiser();
  const auto information = GetInformationApplication(false);
  const auto dossierSpecial = GetDossierSpecial(false);
  const auto attente = GetAttente(false);
  const auto config = IPtr<IPersistanceParametresApplicatif>(
      TPersistanceParametresApplicatif::CreateConfig(information, dossierSpecial, NDS_AppliVersionnee, QString(), nullptr));
  const auto module =
      IPtr<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::CreateModule(information, dossierSpecial, nullptr));
  // This lookup may find nothing; both stores are then still used below, just not listed.
  if (const auto liste = GetExtension<IListePersistanceParametresApplicatif>(true)) {
    liste->AjouterPersistance(config);
    liste->AjouterPersistance(module);
  }

  const QString dossierTraces = dossierSpecial->GetDossierDonnees() + QStringLiteral("/Journaux/TracesMaj");
  FTrace = std::make_unique<TTraceSimple>(QStringLiteral("TracesMaJ"), dossierTraces + QStringLiteral("/MisesAJour.traces"),
                                          true, 1, true);
  // Without "traces" nothing is written, not even the journal's folder.
  if (TLigneDeCommande::ParametrePresent(QStringLiteral("traces"))) {
    QDir().mkpath(dossierTraces);
    FTrace->Activer(1);
  }
  Tracer(Format(ApplicationAdminServeurPourMaJ_RS_Lancement_SS,
                {information->GetLibelleVersion(4, TypeOptionsLibelleVersion()), dossierSpecial->GetDossierDonnees()}));

  const auto sessions = TSessionsClientsHttp::Create(*information, *dossierSpecial, false);
  AjouterExtension(ISessionsClientsHttp::IID, IPtr<IInterface>(static_cast<ISessionsClientsHttp*>(sessions.get())));
  // The defaults are automatic update on, hour 0 and update at start, where the elevated mode
  // passes {0, 0, false}.
  const auto basNiveau = CreerInterface<TClientBasNiveauSvcMajNonGraphique>(
      information, attente, config, IPtr<IConfigClientsHttp>(static_cast<ISessionsClientsHttp*>(sessions.get())),
      TypeParamClientSvcMaj{osmMajAutomatique, 0, true}, nullptr);
  basNiveau->SetTerminaisonApplication([this] { Terminate(); });
  const auto client = CreerInterface<TClientSvcMajNonGraphiqueSecondaire>(IPtr<IClientBasNiveauSvcMaj>(basNiveau.get()));
  client->SetTerminaisonApplication([this] { Terminate(); });
  // One client under two identifiers: AvantBouclePrincipale looks up the secondary interface to
  // start it, ApresBouclePrincipale the plain one to stop it.
  AjouterExtensions({IClientSvcMaj::IID, IClientSvcMajSecondaire::IID},
                    IPtr<IInterface>(static_cast<IClientSvcMajSecondaire*>(client.get())));
  // Takes a function, not a value, so that an end requested later can still be seen.
  const auto gestion = CreerInterface<TGestionTraitementDiffere>([this] { return TerminaisonDemandee(); });
  AjouterExtension(IGestionTraitementDiffere::IID, IPtr<IInterface>(static_cast<IGestionTraitementDiffere*>(gestion.get())));
  const auto liste = CreerInterface<TListeServeursAdministresADistance>(
      module, IPtr<IGestionTraitementDiffere>(gestion.get()), QList<uint16_t>{});
  AjouterExtension(IListeServeursAdministresADistance::IID,
                   IPtr<IInterface>(static_cast<IListeServeursAdministresADistance*>(liste.get())));
  // A maker given earlier through SetFabriqueConnexions is kept; the default is built only when
  // there is none.
  if (!FFabrique) FFabrique = FabriqueConnexionsVersionServeurs(attente, information, FApplicationCompatible);
}

void TApplicationAdminServeurPourMaJ::AvantBouclePrincipale() {
  TApplicationTalmeoVcl::AvantBouclePrincipale();
  const auto client = GetExtension<IClientSvcMajSecondaire>(false);
  client->Demarrer();
  // The callbacks capture this, so the collector must not outlive the application:
  // ApresBouclePrincipale resets it, and so does the destructor.
  FCollecte = std::make_unique<TCollecteVersionsServeurs>(
      FVersionActuelle, client, [this](const QString& ALigne) { Tracer(ALigne); }, [this] { Terminate(); });
  FMinuterieDelais.setInterval(1000);
  // The tick tests FCollecte because the collector can already be gone. With a period of 1000 ms,
  // an expired delay may be noticed about a second late.
  QObject::connect(&FMinuterieDelais, &QTimer::timeout, [this] {
    if (FCollecte) FCollecte->VerifierDelais();
  });
  FMinuterieDelais.start();
  FCollecte->Demarrer(GetExtension<IListeServeursAdministresADistance>(false)->GetServeurs(), FFabrique);
}

void TApplicationAdminServeurPourMaJ::ApresBouclePrincipale() {
  // The timer stops first so that no tick follows, then the collector goes before the client it
  // was given is stopped.
  FMinuterieDelais.stop();
  FCollecte.reset();
  if (const auto client = GetExtension<IClientSvcMaj>(true)) client->Arreter();
  if (const auto gestion = GetExtension<IGestionTraitementDiffere>(true)) gestion->Arreter();
  TApplicationTalmeoVcl::ApresBouclePrincipale();
}

void TApplicationAdminServeurPourMaJ::Terminer() {
  // The clients leave before the HTTP sessions they were built on, and the list before the
  // deferred handling it received. Connait skips an identifier that was not registered, as when
  // Initialiser stopped partway.
  for (const TGUID& guid : {IClientSvcMajSecondaire::IID, IClientSvcMaj::IID, ISessionsClientsHttp::IID,
                            IListeServeursAdministresADistance::IID, IGestionTraitementDiffere::IID})
    if (DictionnaireExtensions().Connait(guid)) SupprimerExtension(guid);
  TApplicationTalmeoVcl::Terminer();
}
