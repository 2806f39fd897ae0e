/*
 * Keeps the values of a support request in the current user's registry and gives each request a
 * locked temporary folder of its own. The constructor makes that folder and settles the registry
 * key before a value is read or written; InitialiserValeurs then loads the remembered values over
 * the base class's defaults. The stored Internet settings, which may be absent, feed the sender's
 * address, the SMTP test and the SMTP sending. The base class calls back through GetMethodeEnvoi
 * and EnvoyerParSmtp while it sends. Two levels of lock files, one at the root and one in each
 * folder, let several consoles clean up without removing a folder in use.
 */
#include "Assistance/CourrierAssistance.h"

#include "Application/Fichiers/QzFile.h"
#include "Application/Fichiers/QzPath.h"
#include "Courrier/DemandeParametresInternet.h"
#include "Courrier/EnvoiCourriersHtml.h"
#include "Dialogues/Internet/DialogueTestAccesInternet.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Messages/QzMerePatience.h"
#include "Courrier/StockageParametresInternet.h"
#include "Objets/DictionnaireExtensions.h"
#include "Objets/PaysDistribution.h"
#include "Serialisation/Objets/AfficheurTrace.h"

#include <QDir>
#include <QLockFile>

namespace {

QString ValeurBooleenne(bool AValeur) { return AValeur ? QStringLiteral("1") : QStringLiteral("0"); }

// The cleaning matches this prefix followed by a hyphen, so changing it would leave folders made
// under the former prefix in place for good.
constexpr char16_t PrefixeRepertoireDemande[] = u"SAV";
// In each request's folder, held by the request while it lives.
constexpr char16_t VerrouDemande[] = u"demande.verrou";
// Beside the requests' folders, held while one is made and locked and while those left behind are removed, so that
// a folder just made is never taken for one left behind.
constexpr char16_t VerrouRepertoiresDemandes[] = u"SAV.verrou";
// Another console holding it that long is stuck: what was left waits for the next request.
constexpr int DelaiVerrouRepertoiresMs = 10000;

// Both locks are built here: the request's lock lies inside its folder, the shared one directly
// under the root.
QString CheminVerrou(const QString& ADossier, const char16_t* ANom) {
  return ADossier + u'/' + QString::fromUtf16(ANom);
}

// The requests' folders under ARacine whose lock nobody holds: the lock of a process that ended is taken back, and a
// folder without a lock was left before it could take one.
void SupprimerDemandesLaisseesDans(const QString& ARacine) {
  // Links are excluded so that a link named like a request's folder is never handed to the
  // recursive removal. The caller must hold the root lock during the whole pass.
  const QFileInfoList dossiers =
      QDir(ARacine).entryInfoList({QString::fromUtf16(PrefixeRepertoireDemande) + QStringLiteral("-*")},
                                  QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
  for (const QFileInfo& dossier : dossiers) {
    QLockFile verrou(CheminVerrou(dossier.filePath(), VerrouDemande));
    // Zero turns off expiry by age: only a lock whose process has ended counts as stale. With Qt's
    // default of 30 seconds, a request left open longer could lose its folder while still running.
    verrou.setStaleLockTime(0);
    if (!verrou.tryLock(0)) continue;
    // The lock file lies in the folder about to go, and Windows refuses to delete a file that is
    // still open, so it is released first. The root lock held by the caller covers the gap.
    verrou.unlock();
    SupprimerDossier(dossier.filePath(), true);
  }
}

}  // namespace

// Only the two explicit strategies are taken as given. Another value asks the registered
// calculator, and without a calculator the web service is imposed.
TCourrierAssistance::TCourrierAssistance(const IPtr<IInformationApplication>& AInformationApplication,
                                         const IPtr<ISessionsClientsHttp>& ASessionsHttp,
                                         const IPtr<IAttente>& AAttente,
                                         TypeStrategieMethodeEnvoiCA AStrategieMethodeEnvoi)
    : TCourrierAssistanceSimple(AInformationApplication, ASessionsHttp, AAttente) {
  CreerRepertoireTemp();
  // Product, country and version are all part of the key, so values remembered under one version
  // are not read by another.
  FClefRegistre = QStringLiteral("%1\\%2\\%3\\%4")
                      .arg(QString::fromUtf16(CleInfoCourrierAssistance), AInformationApplication->GetNomProduit(),
                           CodePaysDistribution(AInformationApplication->GetPaysDistribution()),
                           AInformationApplication->GetLibelleNumeroVersion());
  FStockageParametresInternet = TSingletonDictionnaireExtensions::Get<IStockageParametresInternet>(true);
  if (AStrategieMethodeEnvoi == SME_ForcerEnvoiHttp || AStrategieMethodeEnvoi == SME_PermettreChoix) {
    FStrategieMethodeEnvoi = AStrategieMethodeEnvoi;
  } else {
    const IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> calculateur = CalculateurStrategieMethodeEnvoiCA();
    FStrategieMethodeEnvoi = calculateur ? calculateur->GetStrategie() : SME_ForcerEnvoiHttp;
  }
}

TCourrierAssistance::~TCourrierAssistance() {
  try {
    // Released before the removal because the lock file is inside the folder.
    FVerrouRepertoire.reset();
    if (!FRepertoireTemp.isEmpty() && QDir(FRepertoireTemp).exists()) SupprimerDossier(FRepertoireTemp, true);
  } catch (const Exception&) {
    // A destructor never raises: a folder left behind is removed by the next request.
  }
}

void TCourrierAssistance::CreerRepertoireTemp() {
  // The request's files (the base's archive, the attachments as they go) are the school's data: a folder of the
  // user's alone, new for each request and removed with it. What earlier requests left goes first.
  const QString racine = RacineDossiersTemporairesPrives();
  // This lock is a local, so it stays held until the method returns, past the point where the new
  // folder has its own lock. Failing to get it within the delay only skips the cleaning; the
  // folder is still made.
  QLockFile verrouRacine(CheminVerrou(racine, VerrouRepertoiresDemandes));
  if (verrouRacine.tryLock(DelaiVerrouRepertoiresMs)) SupprimerDemandesLaisseesDans(racine);
  FRepertoireTemp = CreerDossierTemporairePrive(QString::fromUtf16(PrefixeRepertoireDemande), racine);
  FVerrouRepertoire = std::make_unique<QLockFile>(CheminVerrou(FRepertoireTemp, VerrouDemande));
  // As in the cleaning, age must not make this lock stale, since a request may stay open for a
  // long time.
  FVerrouRepertoire->setStaleLockTime(0);
  FVerrouRepertoire->tryLock(0);
}

void TCourrierAssistance::SupprimerDemandesLaissees() {
  try {
    const QString racine = RacineDossiersTemporairesPrives();
    QLockFile verrouRacine(CheminVerrou(racine, VerrouRepertoiresDemandes));
    if (verrouRacine.tryLock(DelaiVerrouRepertoiresMs)) SupprimerDemandesLaisseesDans(racine);
  } catch (const Exception&) {
    // No cache folder of the user's alone: no request could leave anything there.
  }
}

void TCourrierAssistance::Ecrire(const QString& ANom, const QString& AValeur) {
  FRegistre.EcrireUserClef(FClefRegistre, ANom, AValeur);
}

QString TCourrierAssistance::Lire(const QString& ANom) { return FRegistre.LireUserClef(FClefRegistre, ANom); }

// The base call comes first because it resets the sending method to the web service, which the
// remembered value then replaces. An unknown or empty method reads as the web service.
void TCourrierAssistance::InitialiserValeurs() {
  TCourrierAssistanceSimple::InitialiserValeurs();
  const QString methode = Lire(QStringLiteral("MethodeEnvoiCourrier"));
  FMethodeEnvoi = methode == u"me_Smtp" ? me_Smtp : me_Http;
  FAvecBase = true;
  FInformationClient.NumeroClient = Lire(QStringLiteral("NumeroClient"));
  FNomEtablissement = Lire(QStringLiteral("NomEtablissement"));
  FRneEtablissement = Lire(QStringLiteral("RneEtablissement"));
  FNomExpediteur = Lire(QStringLiteral("NomExpediteur"));
  FInformationClient.VersionHebergee = Lire(QStringLiteral("VersionHebergee")) == u"1";
  FTelephone = TypeTelephone(Lire(QStringLiteral("TelephoneIndicatif")), Lire(QStringLiteral("Telephone")));
  FPortable = TypeTelephone(Lire(QStringLiteral("PortableIndicatif")), Lire(QStringLiteral("Portable")));
  // Anything but "0" means a direct line, so an empty value gives true, whereas the hosted flag
  // above needs an exact "1".
  FTelephoneDirect = Lire(QStringLiteral("TelephoneDirect")) != u"0";
  if (FStockageParametresInternet) {
    try {
      FAdresseExpediteur = FStockageParametresInternet->LireInfoExpediteur().NomEtAdresse.Adresse;
    } catch (const Exception&) {
      // Unreadable settings leave the address empty, which VerificationConformiteInfos later
      // reports as an e-mail error instead of failing here.
      FAdresseExpediteur.clear();
    }
  }
}

// The remembered choice counts only when the strategy allows one. Even then, a choice of the web
// service falls back to SMTP if the contact manager has no URL.
TCourrierAssistanceSimple::TypeMethodeEnvoi TCourrierAssistance::GetMethodeEnvoi() {
  if (FStrategieMethodeEnvoi != SME_PermettreChoix) return me_Http;
  if (FMethodeEnvoi == me_Http && FGestionContactAssistance->URL().isEmpty()) return me_Smtp;
  return FMethodeEnvoi;
}

void TCourrierAssistance::SetMethodeEnvoi(TypeMethodeEnvoi AValeur) {
  FMethodeEnvoi = AValeur;
  Ecrire(QStringLiteral("MethodeEnvoiCourrier"), AValeur == me_Smtp ? QStringLiteral("me_Smtp") : QStringLiteral("me_Http"));
}

void TCourrierAssistance::SetNumeroClient(const QString& AValeur) {
  FInformationClient.NumeroClient = AValeur.trimmed();
  Ecrire(QStringLiteral("NumeroClient"), FInformationClient.NumeroClient);
}

void TCourrierAssistance::SetVersionHebergee(bool AValeur) {
  // An unchanged value writes nothing to the registry.
  if (AValeur == FInformationClient.VersionHebergee) return;
  FInformationClient.VersionHebergee = AValeur;
  Ecrire(QStringLiteral("VersionHebergee"), ValeurBooleenne(AValeur));
}

void TCourrierAssistance::SetNomEtablissement(const QString& AValeur) {
  FNomEtablissement = AValeur.trimmed();
  Ecrire(QStringLiteral("NomEtablissement"), FNomEtablissement);
}

void TCourrierAssistance::SetRneEtablissement(const QString& AValeur) {
  FRneEtablissement = AValeur.trimmed();
  Ecrire(QStringLiteral("RneEtablissement"), FRneEtablissement);
}

void TCourrierAssistance::SetNomExpediteur(const QString& AValeur) {
  FNomExpediteur = AValeur.trimmed();
  Ecrire(QStringLiteral("NomExpediteur"), FNomExpediteur);
}

// Only the number is taken from the argument; the dialling code already held stays as it is.
// SetTelephoneInd does the reverse, and the two mobile setters follow the same split.
void TCourrierAssistance::SetTelephone(const TypeTelephone& AValeur) {
  FTelephone.SetNumero(AValeur.GetNumero().trimmed());
  Ecrire(QStringLiteral("Telephone"), FTelephone.GetNumero());
}

void TCourrierAssistance::SetTelephoneInd(const TypeTelephone& AValeur) {
  FTelephone.SetIndicatif(AValeur.GetIndicatif().trimmed());
  Ecrire(QStringLiteral("TelephoneIndicatif"), FTelephone.GetIndicatif());
}

void TCourrierAssistance::SetPortable(const TypeTelephone& AValeur) {
  FPortable.SetNumero(AValeur.GetNumero().trimmed());
  Ecrire(QStringLiteral("Portable"), FPortable.GetNumero());
}

void TCourrierAssistance::SetPortableInd(const TypeTelephone& AValeur) {
  FPortable.SetIndicatif(AValeur.GetIndicatif().trimmed());
  Ecrire(QStringLiteral("PortableIndicatif"), FPortable.GetIndicatif());
}

IPtr<IResultat> TCourrierAssistance::EnvoyerParSmtp(TEnvoiCourriersHtml& AEnvoi) {
  // EnvoyerCourrierSmtp catches this and turns it into an error result, so the user sees it like
  // another failed sending.
  if (!FStockageParametresInternet) throw Exception(CourrierAssistance_RS_ParametresIncomplets);
  // Settings still incomplete, or tokens that could not be renewed, open the editor; a cancel raises a silent abort
  // carrying the reason, which the sending shows as its error.
  return AEnvoi.EnvoyerTout(ObtenirParametresEmail(), false, nullptr, false, IPtr<ICallbackEMail>());
}

// Incomplete settings are refused before a connection is tried. An exception becomes an error
// result, so both kinds of failure share one message; a null result counts as success.
bool TCourrierAssistance::TesterConnexionSmtp(const TypeParametresEmail& AParametresEmail, QString& AMessage) {
  AMessage.clear();
  if (AParametresEmail.ParametresIncomplets()) {
    AMessage = CourrierAssistance_RS_ParametresIncomplets;
    return false;
  }
  IPtr<IResultat> resultat;
  try {
    TEnvoiCourriersHtml envoi(QStringLiteral("TCourrierAssistance"), QString(), false);
    resultat = envoi.EnvoyerTout(AParametresEmail, true, nullptr, false, IPtr<ICallbackEMail>());
  } catch (const Exception& e) {
    resultat = IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreur>(e.Message())));
  }
  if (!resultat || !resultat->EstErreur()) return true;
  AMessage = Format(CourrierAssistance_RS_ConnexionSmtpEchouee_S, {ResultatEnChaine(resultat, 1)}) + QStringLiteral("\r\n") +
             CourrierAssistance_RS_CompleterParametres.Texte();
  return false;
}

// Swallows a failed read so that the check loop goes on to offer the settings editor.
TypeParametresEmail TCourrierAssistance::ParametresEmailStockes() {
  if (!FStockageParametresInternet) return TypeParametresEmail{};
  try {
    return FStockageParametresInternet->GetParametresEmail();
  } catch (const Exception&) {
    return TypeParametresEmail{};
  }
}

// Alternates test and editor until the test passes or the editor is cancelled. The waiting window
// is hidden before the alert and shown again only for the next test, so a cancel returns with it
// already hidden.
bool TCourrierAssistance::VerifierConnexionSmtp() {
  const IPtr<IProgression> patience = CreerProgression({}, CourrierAssistance_RS_VerificationConnexionSmtp);
  if (patience) patience->Afficher();
  TypeParametresEmail parametres = ParametresEmailStockes();
  QString message;
  while (!TesterConnexionSmtp(parametres, message)) {
    if (patience && patience->EstAffiche()) patience->Masquer();
    // A failed test is a failure: an alert, never an information box.
    MessageAlerte(message);
    if (!FStockageParametresInternet ||
        !TDemandeParametresInternet::EditerParametres(FStockageParametresInternet, false, nullptr))
      return false;
    if (patience && !patience->EstAffiche()) patience->Afficher();
    // Read again because the editor works on the storage, not on this local copy.
    parametres = ParametresEmailStockes();
  }
  if (patience) patience->Masquer();
  return true;
}

bool TCourrierAssistance::VerifierConnectionInternet() {
  if (GetMethodeEnvoi() == me_Http) return VerifierAccesInternet(FSessionsHttp, FAttente, false, {});
  return VerifierConnexionSmtp();
}
