/*
 * Keeps the console's view of a server in step with a connection that can come and go.
 * AfterConstruction makes the first start request and a registered service repeats it
 * periodically. SurConnexionServeur checks a remote server, marks it connected, tells the lock and
 * turns refreshing on; SurDeconnexionServeur reverses this. Both end in NotifierConnexion, which
 * stores the state built by CalculerEtat before telling the subscribers.
 */
#include "ServeursAdministres/GestionServeurAdministreSignale.h"

#include "Plateforme/Format.h"
#include "Plateforme/Horloge.h"
#include "ServeursAdministres/TraitementsDiffereServeur.h"

// The first due time is one full period away, since the server's AfterConstruction makes the
// initial attempt itself.
TServiceReconnexionServeurAdministre::TServiceReconnexionServeurAdministre(
    const IPtr<IDemarrageConnecteurServeur>& AConnecteur)
    : FConnecteur(AConnecteur), FProchaineTentative(Horloge().TickCount() + PeriodeMs) {}

bool TServiceReconnexionServeurAdministre::Executer() {
  const int64_t maintenant = Horloge().TickCount();
  if (maintenant < FProchaineTentative) return true;
  // Counted from now, not from the missed due time, so a late call gives one attempt and no burst:
  // due at 14000 but run at 21000, the next is due at 25000. It is set before Demarrer so that a
  // failing start also waits a full period.
  FProchaineTentative = maintenant + PeriodeMs;
  if (FConnecteur) FConnecteur->Demarrer();
  return true;
}

TGestionServeurAdministreSignale::TGestionServeurAdministreSignale(
    const IPtr<IDemarrageConnecteurServeur>& AConnecteur, bool AEstLocal,
    const IPtr<IVerrouillageAdministrationAuthentification>& AVerrouillage,
    const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere,
    const IPtr<IInformationApplication>& AInformationApplicationConsole,
    const IPtr<IClientSvcMajSecondaire>& AClientSvcMaj, bool ADemanderCreationSuperAdministrateur,
    const QString& ANomImage, const QString& ANomImageGrande, TypeGenreApplicationTalmeo AGenreApplication)
    : TGestionServeurAdministre(AVerrouillage, AGestionTraitementDiffere, AInformationApplicationConsole,
                                ADemanderCreationSuperAdministrateur, ANomImage, ANomImageGrande, AGenreApplication),
      FConnecteur(AConnecteur) {
  // A server without a connector counts as remote, whatever AEstLocal says.
  FEstLocal = AConnecteur && AEstLocal;
  // A local server keeps no update client, which disables the version step of
  // VerifierCompatibilite for it.
  if (!FEstLocal) FClientSvcMaj = AClientSvcMaj;
  FServiceReconnexion = CreerInterface<TServiceReconnexionServeurAdministre>(AConnecteur);
  TServicesApplication::Ajouter(FServiceReconnexion, dsiIdle, psiIndifferent, true);
}

TGestionServeurAdministreSignale::~TGestionServeurAdministreSignale() {
  // The service holds the connector and not the server, so if left registered it would go on
  // restarting the connection of a destroyed server.
  TServicesApplication::Enlever(FServiceReconnexion);
}

void TGestionServeurAdministreSignale::AfterConstruction() {
  TGestionServeurAdministre::AfterConstruction();
  if (FConnecteur) FConnecteur->Demarrer();
}

QString TGestionServeurAdministreSignale::GetInfoBulle() {
  QString bulle = TGestionServeurAdministre::GetInfoBulle();
  if (!FIdentifiantServiceWindows.isEmpty())
    bulle += QStringLiteral("\r\n\r\n") + Format(GestionServeurAdministre_RS_ServiceWindowsAssocie_S,
                                                 {FIdentifiantServiceWindows});
  return bulle;
}

QString TGestionServeurAdministreSignale::GetLibelle() {
  const auto console = InformationApplicationConsole();
  const auto serveur = InformationApplication();
  if (EstLocal())
    return console->GetLibelleVersion(0, OptionsLibelleVersionOctet(2)) +
           serveur->GetLibelleVersion(4, OptionsLibelleVersionOctet(29));
  return console->GetLibelleVersion(4, OptionsLibelleVersionOctet(18)) + QStringLiteral(" / ") + FAdresseServeur +
         QStringLiteral(" - ") + serveur->GetLibelleVersion(4, OptionsLibelleVersionOctet(22));
}

TypeEtatServeur TGestionServeurAdministreSignale::GetEtat() {
  const TypeEtatServeur etat = CalculerEtat();
  // Reading the state also memorises it, and this includes calls to EstAccessible, which goes
  // through here.
  MemoriserEtat(etat);
  return etat;
}

TypeEtatServeur TGestionServeurAdministreSignale::CalculerEtat() {
  TypeEtatServeur etat{};
  etat[0] = FConnecte ? 1 : 0;
  // Stays 0 for a remote server. A local one gives 2 when its Windows service is installed, and 1
  // when it is not or when no installation test was supplied.
  if (EstLocal()) etat[1] = FServiceInstalle && FServiceInstalle(FIdentifiantServiceWindows) ? 2 : 1;
  etat[2] = GetEtatProduit();
  etat[3] = GetGenreProbleme();
  bool b1 = false, b2 = false, b3 = false;
  // Virtual, so a derived server decides these three flags; they start at false in case an
  // override leaves one untouched.
  GetEtatBase(b1, b2, b3);
  etat[4] = b1;
  etat[5] = b2;
  etat[6] = b3;
  return etat;
}

bool TGestionServeurAdministreSignale::VerifierCompatibilite(const IPtr<IInformationApplication>& AInformationServeur) {
  if (!ApplicationsCompatibles(AInformationServeur, InformationApplicationServeur(), 2)) {
    FDerniereErreur = GetMessageIncompatibilite(AInformationServeur);
    return false;
  }
  const TypeVersion version = AInformationServeur->GetVersion();
  // The target only rises here: with a target of 5.1, a server at 5.3 raises it and queues an
  // update, while one at 5.1 or 5.0 changes nothing. Reconnecting to the same server therefore
  // queues no second update.
  if (FClientSvcMaj && FClientSvcMaj->GetVersionCible() < version) {
    FClientSvcMaj->SetVersionCible(version);
    if (GestionTraitementDiffere())
      GestionTraitementDiffere()->Ajouter(CreerInterface<TTraitementDiffereMiseAJour>(version, FClientSvcMaj, true),
                                          true);
  }
  return true;
}

bool TGestionServeurAdministreSignale::SurConnexionServeur(const IPtr<IInformationApplication>& AInformationServeur) {
  if (!EstLocal() && AInformationServeur) {
    // Checked before anything changes, so a refused server stays disconnected and the lock hears
    // nothing of it.
    if (!VerifierCompatibilite(AInformationServeur)) return false;
    AffecterInformationApplication(AInformationServeur);
  }
  // Must precede NotifierConnexion, whose state calculation reads this flag.
  FConnecte = true;
  if (auto verrou = Supports<IVerrouillageAdminAS>(Verrouillage())) verrou->ServeurConnecte(this, true);
  SetActualisationActive(true);
  ForcerActualisation(true, 0, 0);
  NotifierConnexion();
  return true;
}

void TGestionServeurAdministreSignale::SurDeconnexionServeur() {
  // A server that was refused, or whose loss was already handled, stops here, so subscribers are
  // not told twice.
  if (!FConnecte) return;
  // Cleared so that the mode does not carry over to the next connection.
  FModeDeverrouillageSpecialHebergement = 0;
  SetActualisationActive(false);
  FConnecte = false;
  if (auto verrou = Supports<IVerrouillageAdminAS>(Verrouillage())) verrou->ServeurConnecte(this, false);
  NotifierConnexion();
}

void TGestionServeurAdministreSignale::NotifierConnexion() {
  RemplacerDernierEtat(CalculerEtat());
  NotifierChangementEtat();
}
