/*
 * Relays the operations of the update settings page to the update configuration service of one
 * administered server, and keeps that page registered with the server for refreshes. Relire
 * fetches the service and fills the three values that the getters then answer without a call. The
 * other service operations go through Service(), which raises while no service is held. A write
 * reaches the server first and the held copy only afterwards. The frame reads once before it
 * registers itself, and its destructor withdraws the registration.
 */
#include "Console/Pages/FrameConfigMajAS.h"

#include "Console/Pages/OutilsPages.h"
#include "ServeursAdministres/GestionServeurAdministre.h"

using namespace Qt::StringLiterals;

TClientBasNiveauSvcMajAS::TClientBasNiveauSvcMajAS(TGestionServeurAdministre* AServeur)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FServeur(AServeur) {}

// The service is looked up again at each call, so the reference of an earlier reading is replaced.
// When the lookup gives null, Service() raises before any held value is touched.
void TClientBasNiveauSvcMajAS::Relire() {
  FService = ServiceDuServeur<IServiceASConfigMaj>(FServeur);
  Service()->GetInformations(FParam, FConnecte, FMeilleureVersion);
}

// The pointer is borrowed from FService: use it at once and do not store it, since the next Relire
// may release the object.
IServiceASConfigMaj* TClientBasNiveauSvcMajAS::Service() {
  if (!FService) throw Exception(Frame_ConfigMajAS_RS_ServiceAbsent.Texte());
  return FService.get();
}

IPtr<IInformationApplication> TClientBasNiveauSvcMajAS::GetInformationApplication() {
  return FServeur ? FServeur->InformationApplication() : nullptr;
}

// If the server's call raises, FParam keeps the former settings, so GetParam never reports a
// change that was refused.
void TClientBasNiveauSvcMajAS::SetParam(const TypeParamClientSvcMaj& AParam) {
  Service()->SetParam(AParam);
  FParam = AParam;
}

void TClientBasNiveauSvcMajAS::SetMeilleureVersion(const TypeVersion& AVersion) {
  Service()->SetMeilleureVersion(AVersion);
  FMeilleureVersion = AVersion;
}

// The service takes the force flag first and the version last, the reverse of this method's order.
void TClientBasNiveauSvcMajAS::ChercherDerniereVersion(TypeVersion& AVersion, bool AForcerInterrogation) {
  Service()->ChercherDerniereVersionEx(AForcerInterrogation, AVersion);
}

bool TClientBasNiveauSvcMajAS::VersionDisponible(const TypeVersion& AVersion) {
  return Service()->VersionDisponible(AVersion);
}

void TClientBasNiveauSvcMajAS::TelechargerVersion(const TypeVersion& AVersion) {
  Service()->TelechargerVersion(AVersion);
}

int32_t TClientBasNiveauSvcMajAS::NombreAutresClientsDeMemeExecutable() {
  return Service()->NombreAutresClientsDeMemeExecutable();
}

void TClientBasNiveauSvcMajAS::InstallerVersion(const TypeVersion& AVersion) {
  Service()->InstallerVersion(AVersion);
}

bool TClientBasNiveauSvcMajAS::ServiceTelechargementAccessible() {
  return Service()->ServiceTelechargementAccessible();
}

bool TClientBasNiveauSvcMajAS::DroitDEcrireDans(const QString& ACheminUnc) {
  return Service()->DroitDEcrireDans(ACheminUnc);
}

QString TClientBasNiveauSvcMajAS::GetJournal(const QStringList& ACategories, int32_t AIndiceJournal) {
  return Service()->GetJournal(TTableauOuvert<QString>(ACategories.constData(), ACategories.size()), AIndiceJournal);
}

bool TClientBasNiveauSvcMajAS::ArretPossiblePourMaj(QString& ARaisonRefus) {
  return Service()->ArretPossiblePourDemandeMaj(ARaisonRefus);
}

void TClientBasNiveauSvcMajAS::AttendreConnexionServiceMaj() { Service()->AttendreConnexionServiceMaj(); }

// The service gives the kind of application as a byte, received in a local and cast without a
// range check. It starts at 0, which is what AGenreApp gets if the service writes nothing.
bool TClientBasNiveauSvcMajAS::MajProgrammee(TypeProduitTalmeo& AProduit, TypeGenreApplicationTalmeo& AGenreApp,
                                             TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                                             TypeNatureDelaiAvantMaj& ANatureDelai) {
  uint8_t genre = 0;
  const bool programmee = Service()->MajProgrammee(AProduit, genre, AVersion, ANbSecondesAvantMaj, ANatureDelai);
  AGenreApp = static_cast<TypeGenreApplicationTalmeo>(genre);
  return programmee;
}

TFrameConfigMajAS::TFrameConfigMajAS(QWidget* AOwner, TGestionServeurAdministre* AServeur)
    : TFrameConfigMaj(AOwner), FServeur(AServeur), FClientServeur(CreerInterface<TClientBasNiveauSvcMajAS>(AServeur)) {
  setObjectName(u"FrameConfigMajAS"_s);
  // Read first: a server without the service gives no page, and nothing is left registered.
  FClientServeur->Relire();
  FActualisable = CreerInterface<TActualisablePage<TFrameConfigMajAS>>(this);
  if (FServeur) FServeur->AjouterActualisable(FActualisable, false);
  // The same client object is held by its concrete type for Relire and wrapped for the frame, so a
  // rereading changes what the frame's client answers.
  Initialiser(IPtr<IClientSvcMaj>(
      CreerInterface<TClientSvcMajGraphique>(IPtr<IClientBasNiveauSvcMaj>(FClientServeur.get())).get()));
}

// FServeur is a raw pointer still used here: a server that was given must outlive the page.
TFrameConfigMajAS::~TFrameConfigMajAS() {
  if (FServeur) FServeur->EnleverActualisable(FActualisable, false);
}

void TFrameConfigMajAS::Actualiser() {
  try {
    FClientServeur->Relire();
  } catch (const Exception&) {
    // The server went away: the last values stay until it answers again.
  }
}

QWidget* CreerPageConfigMaj(QWidget* AOwner, TGestionServeurAdministre* AServeur) {
  return new TFrameConfigMajAS(AOwner, AServeur);
}
