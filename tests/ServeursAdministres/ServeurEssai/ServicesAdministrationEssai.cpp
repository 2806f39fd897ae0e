/*
 * Plays the administration side of a server for the consoles under test, from one scripted
 * TEtatAdministrationEssai. The AppliquerScenario functions load that state from JSON, then
 * ServirAdministrationEssai hooks the server so that each new interlocutor gets the administration
 * services and an annex carrying the TCP security service. The service objects keep no data of
 * their own: they read and write the shared state, record many of the calls in it, and raise the
 * scripted refusals as typed errors. The state is held by plain pointer and must outlive the
 * server's use of these services.
 */
#include "ServeurEssai/ServicesAdministrationEssai.h"

#include "ServeurEssai/ServeurOrqEssai.h"

#include "Communication/Authentification/Droit.h"
#include "Communication/Interlocuteurs/Interlocuteur.h"
#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Communication/Authentification/Qui.h"
#include "Communication/Authentification/ServiceASAuthentification.h"
#include "Communication/Sessions/SessionUtilisateur.h"
#include "ServeursAdministres/Bases/ErreursActivationDesactivationBvk.h"

#include "Plateforme/TickCount.h"

#include <QJsonArray>

namespace serveur_essai {

namespace {

// Wraps the object in a generic proxy built from the service description and adds it to the
// interlocutor's list. The served object is set first, so the proxy is complete when it joins the
// list.
void PublierServiceAdministrationEssai(TInterlocuteur* AInterlocuteur, const IPtr<IInfoServiceInvocable>& ADescription,
                                       IInterface* AObjet) {
  const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>(ADescription.get(), TousTypesDeClient, false);
  proxy->SetObjetServi(AObjet);
  AInterlocuteur->GetListeProxies()->AjouterProxy(proxy.get());
}

// The refusal of the next call of that list, if any.
void RefuserSiPrevuEssai(QList<TRefusEssai>& ARefus, bool APermanent) {
  if (ARefus.isEmpty()) return;
  // With [clients, autre], successive calls raise clients, then autre, then pass. When APermanent
  // is true the first entry stays in place and every call raises clients. takeFirst removes the
  // entry before the throw, so a refusal is used up even though the call fails.
  LeverRefusEssai(APermanent ? ARefus.first() : ARefus.takeFirst());
}

// The right of the consoles' administrators: the scripted mask.
class TRemplisseurDroitEssai : public TObjetInterfacable, public IRemplisseurSessionUtilisateur {
  ORQ_INTERFACES(TRemplisseurDroitEssai, TObjetInterfacable, IRemplisseurSessionUtilisateur)

 public:
  explicit TRemplisseurDroitEssai(TEtatAdministrationEssai* AEtat)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat) {}
  bool Concerne(ISessionUtilisateur* ASession) override {
    TQui* qui = ASession->GetQui();
    // Only sessions whose TQui is a TQuiAdminServeur, or derives from it, receive the right. A
    // session without a TQui is left out.
    return qui && qui->InheritsFrom(TQuiAdminServeur::StaticClass());
  }
  bool EstPret(ISessionUtilisateur*) override { return true; }
  // The mask is read at the moment the session is filled, so a later change of MasqueDroit does
  // not alter a right already attached. DroitArretAppelant looks for this extension under the same
  // IID.
  void Remplir(ISessionUtilisateur* ASession) override {
    ASession->AjouterExtension(IDroitAdministrationServeur::IID,
                               IPtr<IDroitAdministrationServeur>(CreerInterface<TDroitAdministrationServeur>(
                                   FEtat->MasqueDroit)));
  }

 private:
  TEtatAdministrationEssai* FEtat;
};

// One object answers for four service interfaces. An instance is made for each interlocutor, but
// all work on the same state, so a setting changed through one connection is read back through the
// others.
class TServicesAdministrationEssai : public TObjetInterfacable,
                                     public IServiceASPublicationData,
                                     public IServiceASConfCommunication,
                                     public IServiceASAdministrationDistance,
                                     public IServiceAdministrationApplicatifServeur {
  ORQ_INTERFACES(TServicesAdministrationEssai, TObjetInterfacable, IServiceASPublicationData,
                 IServiceASConfCommunication, IServiceASAdministrationDistance,
                 IServiceAdministrationApplicatifServeur)

 public:
  TServicesAdministrationEssai(TEtatAdministrationEssai* AEtat, const IPtr<IGestionSessionsUtilisateurs>& ASessions)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat), FSessions(ASessions) {}

  // Not the service's own Publier, which takes a context: this overload registers the object under
  // each of its four service descriptions. A new interface added to the class needs its own call
  // here to be reachable.
  void Publier(TInterlocuteur* AInterlocuteur) {
    PublierServiceAdministrationEssai(AInterlocuteur, DescriptionLocale<IServiceASPublicationData>(),
                                      CommeIInterface());
    PublierServiceAdministrationEssai(AInterlocuteur, DescriptionLocale<IServiceASConfCommunication>(),
                                      CommeIInterface());
    PublierServiceAdministrationEssai(AInterlocuteur, DescriptionLocale<IServiceASAdministrationDistance>(),
                                      CommeIInterface());
    PublierServiceAdministrationEssai(AInterlocuteur, DescriptionLocale<IServiceAdministrationApplicatifServeur>(),
                                      CommeIInterface());
  }

  // IServiceASPublicationData
  bool GetEstPublie() override { return FEtat->EstPublie; }
  // The context is recorded before the refusal, so Publications counts attempts and not successes.
  // EstPublie changes only when no refusal was raised: with one refusal scripted, the first call
  // leaves it as it was and the second sets it to true, giving two recorded contexts.
  void Publier(const TypeContextePublication& AContexte) override {
    FEtat->Publications << AContexte;
    RefuserSiPrevuEssai(FEtat->RefusPublication, FEtat->RefusPermanent);
    FEtat->EstPublie = true;
  }
  // Mirrors Publier with its own list of refusals. RefusPermanent is shared, so it makes the first
  // refusal of both lists last.
  void Depublier(const TypeContexteDepublication& AContexte) override {
    FEtat->Depublications << AContexte;
    RefuserSiPrevuEssai(FEtat->RefusDepublication, FEtat->RefusPermanent);
    FEtat->EstPublie = false;
  }

  // IServiceASConfCommunication
  void GetInfos(TypeParametresConfCommunication& AParametres, TypeEtatActivationCommunication& AEtat) override {
    AParametres = FEtat->Communication;
    AEtat = FEtat->EtatCommunication;
  }
  // Changements keeps one text per change, in order of arrival; the boolean is written as a digit,
  // so switching on gives "udp 1". Tests that compare these texts depend on their exact form.
  void SetActiverUDP(bool AActiver) override {
    FEtat->Changements << QStringLiteral("udp %1").arg(AActiver);
    FEtat->Communication.ActiverUDP = AActiver;
  }
  void SetPortUDP(uint16_t APort) override {
    FEtat->Changements << QStringLiteral("port udp %1").arg(APort);
    FEtat->Communication.PortUDP = APort;
  }
  void SetAdresseGroupeMulticast(const QByteArray& AAdresse) override {
    // The raw bytes are written in hexadecimal to make the trace readable: EF 01 02 03 gives
    // "groupe ef010203".
    FEtat->Changements << QStringLiteral("groupe ") + QString::fromLatin1(AAdresse.toHex());
    FEtat->Communication.AdresseGroupeMulticast = AAdresse;
  }
  void SetPortTCP(uint16_t APort, const TypeContexteDepublication& AContexte) override {
    // RefusPermanent plays no part here: a refusal is removed as it is raised. With [clients], a
    // call that has VerifierClients set raises and empties the list, while a call without it
    // changes the port and leaves the refusal waiting for a later checked call. Any other kind of
    // refusal is raised whatever the context says. The attempt is recorded in all cases.
    FEtat->ChangementsPortTCP << qMakePair(APort, AContexte);
    // Users are connected only while the clients are checked.
    if (!FEtat->RefusChangementPortTCP.isEmpty() &&
        (FEtat->RefusChangementPortTCP.first() != TRefusEssai::ClientsConnectes || AContexte.VerifierClients))
      LeverRefusEssai(FEtat->RefusChangementPortTCP.takeFirst());
    FEtat->Communication.PortTCP = APort;
  }
  void SetIPv6(bool AIPv6, const TypeContexteDepublication& AContexte) override {
    FEtat->ChangementsIPv6 << qMakePair(AIPv6, AContexte);
    FEtat->Communication.IPv6 = AIPv6;
  }
  // Leaves no trace of the call or of its context; the effect shows only in the Communication
  // settings that GetInfos returns.
  void SetAdresseEcoute(const QByteArray& AAdresse, const TypeContexteDepublication&) override {
    FEtat->Communication.AdresseEcoute = AAdresse;
  }

  // IServiceASAdministrationDistance
  void InitialiserParametres() override { FEtat->Changements << QStringLiteral("initialisation"); }
  void GetParametresAdministration(TypeParametresAdministrationDistance& AAdministration, TypeBlocsIp& ABlocs,
                                   QString& AMessage) override {
    AAdministration = FEtat->Administration;
    ABlocs = FEtat->BlocsAutorises;
    AMessage = FEtat->MessageAdministration;
  }
  void SetParametresAdministration(bool AActiver, uint16_t APortTCP) override {
    FEtat->Administration = {AActiver, APortTCP};
  }
  void AffecterBlocsIpAutorisees(const TypeBlocsIp& ABlocs) override { FEtat->BlocsAutorises = ABlocs; }

  // IServiceAdministrationApplicatifServeur
  void StopperApplication() override {
    // As every server of the product: only a user with the stop right stops it.
    if (!DroitArretAppelant()) {
      // Refused stops are counted apart from accepted ones, so a test can tell a refused request
      // from one that never arrived.
      ++FEtat->ArretsRefuses;
      throw ESANonAutorise();
    }
    ++FEtat->Arrets;
    // The counter is raised first, so the callback already sees this stop counted. The callback is
    // optional.
    if (FEtat->SurArret) FEtat->SurArret();
  }
  void AffecterLibelles(const QString& ANom, const QString& ADescriptif) override {
    // A refusal here lasts as long as the text is set, and the refused labels are not recorded,
    // unlike the contexts of Publier.
    if (!FEtat->RefusLibelles.isEmpty()) throw Exception(FEtat->RefusLibelles);
    FEtat->Libelles << qMakePair(ANom, ADescriptif);
  }
  bool GetConfigRapportErreur() override { return FEtat->RapportErreurAuto; }
  void SetConfigRapportErreur(bool AActiveAuto) override { FEtat->RapportErreurAuto = AActiveAuto; }
  void GenererException() override { throw Exception(QStringLiteral("Exception générée à la demande.")); }

 private:
  // Finds the caller through the current session and not through a parameter. A missing accessor,
  // session or extension counts as no right, so the answer is false unless the extension that
  // TRemplisseurDroitEssai attaches is present and grants the stop.
  bool DroitArretAppelant() {
    const auto accesseur = FSessions->GetAccesseurSessionCourante();
    const auto session = accesseur ? accesseur->GetSessionCourante() : nullptr;
    IPtr<IInterface> droit;
    if (!session || !session->TryGetExtension(IDroitAdministrationServeur::IID, droit) || !droit) return false;
    // The cast relies on the object stored under this IID being an IDroitAdministrationServeur,
    // which is what Remplir attaches.
    return static_cast<IDroitAdministrationServeur*>(droit.get())->DroitArretServeur();
  }

  TEtatAdministrationEssai* FEtat;
  IPtr<IGestionSessionsUtilisateurs> FSessions;
};

// The TCP security of the server, served by its annex interlocutor.
class TSecuriteServeurTCPEssai : public TObjetInterfacable, public IServiceSecuriteServeurTCP {
  ORQ_INTERFACES(TSecuriteServeurTCPEssai, TObjetInterfacable, IServiceSecuriteServeurTCP)

 public:
  explicit TSecuriteServeurTCPEssai(TEtatAdministrationEssai* AEtat)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat) {}
  // Noted: the console never asks them.
  bool GetModePasDeBlackListage() override {
    // The answer of this method and the next is fixed and independent of the state; what matters
    // is the entry left in AppelsSecurite, by which a test can detect the call.
    Recevoir(u"GetModePasDeBlackListage");
    return false;
  }
  bool GetModeBlackListageMachine() override {
    Recevoir(u"GetModeBlackListageMachine");
    return true;
  }
  // The reads from here to GetParametres are neither recorded nor refused, so AppelsSecurite stays
  // free of ordinary refreshes.
  TArrayIPsPosteConnecte GetListePostesConnectes() override { return FEtat->PostesConnectes; }
  QList<double> GetDatesSaturation() override { return FEtat->DatesSaturation; }
  int32_t GetNiveauSecurite() override { return FEtat->NiveauSecurite; }
  void GetParametres(int32_t& ANiveauSecurite, bool& AFiltrageDesApplications, bool& AGererParInterdiction,
                     TypeParametreInterdictionApplication& AInterdiction, TypeBlocsIpBlacklistage& ABlocs,
                     bool& AConsistant) override {
    ANiveauSecurite = FEtat->NiveauSecurite;
    AFiltrageDesApplications = FEtat->FiltrageDesApplications;
    AGererParInterdiction = FEtat->GererParInterdiction;
    AInterdiction = FEtat->InterdictionApplication;
    ABlocs = FEtat->BlocsIpBlacklistage;
    AConsistant = FEtat->Consistant;
  }
  void SetModePasDeBlackListage(bool) override { Recevoir(u"SetModePasDeBlackListage"); }
  void SetModeBlackListageMachine(bool) override { Recevoir(u"SetModeBlackListageMachine"); }
  void SetNiveauSecurite(int32_t ANiveau) override {
    // Recevoir comes before the assignment in each setter: when it raises, the state keeps its
    // former value, as the console will find on its next read.
    Recevoir(u"SetNiveauSecurite");
    FEtat->NiveauSecurite = ANiveau;
  }
  void SetOptionsSecurite(bool AFiltrage, bool AGererParInterdiction) override {
    Recevoir(u"SetOptionsSecurite");
    FEtat->FiltrageDesApplications = AFiltrage;
    FEtat->GererParInterdiction = AGererParInterdiction;
  }
  void SetInterdictionApplication(const TypeParametreInterdictionApplication& AInterdiction) override {
    Recevoir(u"SetInterdictionApplication");
    FEtat->InterdictionApplication = AInterdiction;
  }
  void SetBlocsIpBlacklistage(const TypeBlocsIpBlacklistage& ABlocs) override {
    Recevoir(u"SetBlocsIpBlacklistage");
    FEtat->BlocsIpBlacklistage = ABlocs;
  }
  // Every suspension lifted.
  void EffacerBlackList() override {
    Recevoir(u"EffacerBlackList");
    // Iterates by reference so that the stored entries change. Only the flag is cleared; the
    // number of suspensions and the points of each machine remain.
    for (TypeIPPosteConnecte& poste : FEtat->PostesConnectes) poste.EnBlackListe = false;
  }

 private:
  // Noted, then refused when it is the scripted one.
  void Recevoir(QStringView AMethode) {
    FEtat->AppelsSecurite << AMethode.toString();
    // The scripted name must equal the method name exactly, as in "SetNiveauSecurite". It is not
    // used up, so that method fails at each call while the others go through. While no name is
    // scripted, nothing matches.
    if (FEtat->RefusSetSecurite == AMethode)
      throw Exception(QStringLiteral("Le serveur refuse ce paramètre de sécurité."));
  }

  TEtatAdministrationEssai* FEtat;
};

constexpr int32_t RoleAnnexeServeurEssai = 2;

// The comparison is exact, case included. An unknown name raises instead of being ignored, so a
// misspelt scenario cannot run as if no refusal had been asked for. A new TRefusEssai value needs
// an entry here to be usable from a scenario, and a case in LeverRefusEssai to raise its own
// error.
TRefusEssai RefusDeNomEssai(const QString& ANom) {
  static const QList<QPair<QString, TRefusEssai>> noms = {
      {QStringLiteral("emplacement"), TRefusEssai::EmplacementBase},
      {QStringLiteral("nonChargee"), TRefusEssai::BaseNonChargee},
      {QStringLiteral("clients"), TRefusEssai::ClientsConnectes},
      {QStringLiteral("exclusif"), TRefusEssai::ModeExclusif},
      {QStringLiteral("autre"), TRefusEssai::Autre},
      {QStringLiteral("sauvegardeLectureSeule"), TRefusEssai::SauvegardeLectureSeule},
      {QStringLiteral("archivageLectureSeule"), TRefusEssai::ArchivageLectureSeule},
      {QStringLiteral("fichierInaccessible"), TRefusEssai::FichierInaccessible},
      {QStringLiteral("nonSauvee"), TRefusEssai::BaseNonSauvee},
      {QStringLiteral("fichiersInvalides"), TRefusEssai::FichiersBaseInvalides},
      {QStringLiteral("formatInconnu"), TRefusEssai::FormatFichierInconnu},
      {QStringLiteral("archiveOuverte"), TRefusEssai::ArchiveOuverte},
      {QStringLiteral("serviceNT"), TRefusEssai::ServiceNTPresent},
      {QStringLiteral("sansNomPublie"), TRefusEssai::SansNomPublie},
      {QStringLiteral("securite"), TRefusEssai::SecuriteIncorrecte},
      {QStringLiteral("delegations"), TRefusEssai::DelegationsIncorrectes}};
  for (const auto& [nom, refus] : noms)
    if (nom == ANom) return refus;
  throw Exception(QStringLiteral("Refus du scénario inconnu : ") + ANom);
}

QList<TRefusEssai> RefusDuScenarioEssai(const QJsonValue& AValeur) {
  // An absent member means no refusals. A JSON null is not undefined, so it falls to the next test
  // and raises, as does a single name written without its array.
  if (AValeur.isUndefined()) return {};
  if (!AValeur.isArray()) throw Exception(QStringLiteral("Refus du scénario illisibles."));
  QList<TRefusEssai> refus;
  // An element that is not a string reads as an empty name, which RefusDeNomEssai rejects.
  for (const QJsonValue& nom : AValeur.toArray()) refus << RefusDeNomEssai(nom.toString());
  return refus;
}

}  // namespace

// The connection handler stores every annex it creates in Annexes, and this is where they are
// freed, so they accumulate over the connections of a test and last as long as the state.
TEtatAdministrationEssai::~TEtatAdministrationEssai() {
  for (const IPtr<TInterlocuteur>& annexe : Annexes) annexe->Liberer();
}

// Never returns normally: each case either throws or leaves the switch for the throw at the end.
// Callers rely on this, since the state change that follows their call must not happen after a
// refusal.
void LeverRefusEssai(TRefusEssai ARefus) {
  switch (ARefus) {
    case TRefusEssai::EmplacementBase:
      throw EErreurMiseEnServiceEmplacementBaseInaproprie(QStringLiteral("La base est sur un disque réseau."),
                                                          QStringLiteral("Base essai"), true);
    case TRefusEssai::BaseNonChargee:
      throw EErreurMiseEnServiceBaseNonChargee(QStringLiteral("Mise en service"),
                                               QStringLiteral("Aucune base n'est chargée."));
    // The braces give decompte its own scope; without them the later case labels would jump over
    // its initialisation, which C++ forbids. The message speaks of 2 users, the value of
    // NbClientsLourd alone, while the counts also hold 1 and 4, so a test can tell the message
    // from a text built from the counts.
    case TRefusEssai::ClientsConnectes: {
      TypeDecompteSessions decompte;
      decompte.NbClientsLourd = 2;
      decompte.NbRelais = 1;
      decompte.NbClientsEchangeData = 4;
      // The family's class: the console builds its question from the counts.
      throw EErreurArretMiseEnServiceClientsConnectesBvk(QStringLiteral("2 utilisateurs sont connectés."),
                                                         QStringLiteral("Serveur essai"), decompte, GAT_ServeurDonnees);
    }
    case TRefusEssai::ModeExclusif:
      throw EErreurArretMiseEnServiceClientEnModeExclusif(QStringLiteral("Arrêt"),
                                                          QStringLiteral("Un client est en mode exclusif."));
    // Leaves for the plain Exception below, which gives the console a failure outside the typed
    // errors.
    case TRefusEssai::Autre: break;
    case TRefusEssai::SauvegardeLectureSeule:
      throw EErreurMiseEnServiceEmplacementSauvegardeEnLectureSeule(
          QStringLiteral("Mise en service"), QStringLiteral("Le répertoire de sauvegarde est en lecture seule."));
    case TRefusEssai::ArchivageLectureSeule:
      throw EErreurMiseEnServiceEmplacementArchivageEnLectureSeule(
          QStringLiteral("Mise en service"), QStringLiteral("Le répertoire d'archivage est en lecture seule."));
    case TRefusEssai::FichierInaccessible:
      throw EErreurMiseEnServiceFichierInaccessible(QStringLiteral("Mise en service"),
                                                    QStringLiteral("Le fichier de la base est inaccessible."));
    case TRefusEssai::BaseNonSauvee:
      throw EErreurMiseEnServiceBaseNonSauvee(QStringLiteral("Mise en service"),
                                              QStringLiteral("La base n'a pas été enregistrée."));
    case TRefusEssai::FichiersBaseInvalides:
      throw EErreurMiseEnServiceFichiersBaseInvalides(QStringLiteral("Mise en service"),
                                                      QStringLiteral("Les fichiers de la base sont invalides."));
    case TRefusEssai::FormatFichierInconnu:
      throw EErreurMiseEnServiceFormatFichierInconnu(QStringLiteral("Mise en service"),
                                                     QStringLiteral("Le format du fichier est inconnu."));
    case TRefusEssai::ArchiveOuverte:
      throw EErreurMiseEnServiceArchiveOuverte(QStringLiteral("Mise en service"),
                                               QStringLiteral("Le fichier ouvert est une archive."));
    case TRefusEssai::ServiceNTPresent:
      throw EErreurMiseEnServiceServiceNTPresent(QStringLiteral("Mise en service"),
                                                 QStringLiteral("Un service du serveur est présent."));
    case TRefusEssai::SansNomPublie:
      throw EErreurMiseEnServiceServeurDonneesSansNomPublie(QStringLiteral("Mise en service"),
                                                            QStringLiteral("Le serveur n'a pas de nom publié."));
    case TRefusEssai::SecuriteIncorrecte:
      throw EErreurMiseEnServiceParametresSecuriteIncorrects(QStringLiteral("Mise en service"),
                                                             QStringLiteral("Les paramètres de sécurité sont incorrects."));
    case TRefusEssai::DelegationsIncorrectes:
      throw EErreurMiseEnServiceParametresDelegationsIncorrects(
          QStringLiteral("Mise en service"), QStringLiteral("Les paramètres de délégation sont incorrects."));
  }
  // Reached by Autre, and also by an enumerator that has no case of its own.
  throw Exception(QStringLiteral("Panne du serveur d'essai."));
}

// An absent "masqueDroit" keeps the mask already in the state. The other members are assigned in
// any case: when absent, both refusal lists become empty, EstPublie becomes false and ActifTcp
// becomes true.
void AppliquerScenarioAdministration(const QJsonObject& AAdministration, TEtatAdministrationEssai& AEtat) {
  if (AAdministration.contains(QStringLiteral("masqueDroit"))) {
    // Read as a double because a 32-bit mask can exceed the range of toInt. The default of -1
    // makes a value that is not a number fail the range test.
    const double masque = AAdministration.value(QStringLiteral("masqueDroit")).toDouble(-1);
    // The range is tested before the cast, since converting an out-of-range double to uint32_t is
    // undefined. The last comparison rejects fractions: 3.5 becomes 3 and differs. So 4294967295
    // is accepted and 4294967296 is not.
    if (masque < 0 || masque > 0xFFFFFFFFu || masque != static_cast<double>(static_cast<uint32_t>(masque)))
      throw Exception(QStringLiteral("Masque de droit du scénario illisible."));
    AEtat.MasqueDroit = static_cast<uint32_t>(masque);
  }
  AEtat.RefusPublication = RefusDuScenarioEssai(AAdministration.value(QStringLiteral("refusPublication")));
  AEtat.RefusDepublication = RefusDuScenarioEssai(AAdministration.value(QStringLiteral("refusDepublication")));
  AEtat.EstPublie = AAdministration.value(QStringLiteral("publie")).toBool(false);
  AEtat.EtatCommunication.ActifTcp = AAdministration.value(QStringLiteral("actifTcp")).toBool(true);
}

namespace {

TypeBlocIp BlocDuScenarioEssai(const QJsonValue& AValeur) {
  const QStringList parties = AValeur.toString().split(u'/');
  TypeAdresseIp adresse;
  bool ok = parties.size() == 2 && EssayerChaineVersAdresseIp(parties.at(0), adresse) && !adresse.isEmpty();
  // The second part is read only once the first test has shown that it exists. toInt then
  // overwrites ok, so a prefix that is not a number is caught by the next test.
  const int bits = ok ? parties.at(1).toInt(&ok) : -1;
  if (!ok || bits < 0 || bits > 8 * adresse.size())
    throw Exception(QStringLiteral("Bloc de sécurité du scénario illisible : ") + AValeur.toString());
  return TypeBlocIp::Create(adresse, bits);
}

TypeIPPosteConnecte PosteDuScenarioEssai(const QJsonObject& APoste) {
  TypeIPPosteConnecte poste;
  const QString ip = APoste.value(QStringLiteral("ip")).toString();
  // The address is the one required member; the others fall back to an empty name, false or 0.
  if (!EssayerChaineVersAdresseIp(ip, poste.IP) || poste.IP.isEmpty())
    throw Exception(QStringLiteral("Adresse de poste du scénario illisible : ") + ip);
  poste.IdentifiantMachine = APoste.value(QStringLiteral("machine")).toString();
  poste.EnBlackListe = APoste.value(QStringLiteral("suspendu")).toBool(false);
  // Negative numbers are raised to 0 before the cast, since -1 would otherwise become 4294967295.
  poste.NombreSuspension = static_cast<uint32_t>(qMax(0, APoste.value(QStringLiteral("suspensions")).toInt(0)));
  poste.PointBlackList = static_cast<uint32_t>(qMax(0, APoste.value(QStringLiteral("points")).toInt(0)));
  // The scenario gives an age in minutes, turned into a tick in the past: 5 puts the event 300000
  // before the current tick. The product is made in 64 bits because 40000 minutes already gives
  // 2400000000, beyond a 32-bit int. A negative age counts as 0, so the event is never in the
  // future.
  poste.TickcountDernierEvenement =
      TickCountCourant() - int64_t{60000} * qMax(0, APoste.value(QStringLiteral("minutes")).toInt(0));
  return poste;
}

}  // namespace

// Level, options and consistency keep their present value when the member is absent or of the
// wrong type. RefusSetSecurite is replaced each time, while blocks and machines are added to those
// already there, so applying two scenarios to one state accumulates them.
void AppliquerScenarioSecurite(const QJsonObject& ASecurite, TEtatAdministrationEssai& AEtat) {
  AEtat.NiveauSecurite = ASecurite.value(QStringLiteral("niveau")).toInt(AEtat.NiveauSecurite);
  AEtat.FiltrageDesApplications = ASecurite.value(QStringLiteral("filtrage")).toBool(AEtat.FiltrageDesApplications);
  AEtat.GererParInterdiction =
      ASecurite.value(QStringLiteral("gererParInterdiction")).toBool(AEtat.GererParInterdiction);
  // Read as a double, like the rights mask, to reach values above the range of toInt; the present
  // value serves as the default.
  AEtat.InterdictionApplication.FValeur = static_cast<uint32_t>(
      ASecurite.value(QStringLiteral("interdictions")).toDouble(AEtat.InterdictionApplication.FValeur));
  AEtat.Consistant = ASecurite.value(QStringLiteral("consistant")).toBool(AEtat.Consistant);
  AEtat.RefusSetSecurite = ASecurite.value(QStringLiteral("refusSet")).toString();
  const QJsonArray listes = ASecurite.value(QStringLiteral("blocs")).toArray();
  // Listes has a fixed number of places, so the count is checked before the loop indexes it and
  // before any block is added.
  if (listes.size() > static_cast<qsizetype>(AEtat.BlocsIpBlacklistage.Listes.size()))
    throw Exception(QStringLiteral("Listes de sécurité du scénario trop nombreuses."));
  for (qsizetype i = 0; i < listes.size(); ++i) {
    TypeBlocsIp& blocs = AEtat.BlocsIpBlacklistage.Listes[static_cast<size_t>(i)];
    for (const QJsonValue& bloc : listes.at(i).toArray()) blocs.append(BlocDuScenarioEssai(bloc));
  }
  for (const QJsonValue& poste : ASecurite.value(QStringLiteral("postes")).toArray())
    AEtat.PostesConnectes.append(PosteDuScenarioEssai(poste.toObject()));
}

// To be called before the consoles connect: the handler serves only the interlocutors that arrive
// after it is installed.
void ServirAdministrationEssai(TServeurOrqEssai& AServeur, TEtatAdministrationEssai* AEtat) {
  DeclarerMetaInfoErreursActivationDesactivationServeur();
  DeclarerErreursActivationDesactivationBvk();
  const IPtr<IGestionSessionsUtilisateurs> sessions = AServeur.GestionSessions();
  // Gives administrator sessions the scripted right; without it DroitArretAppelant would find no
  // extension from this code, and StopperApplication would refuse.
  sessions->AjouterRemplisseur(IPtr<IRemplisseurSessionUtilisateur>(CreerInterface<TRemplisseurDroitEssai>(AEtat)));
  // The handler already installed is kept and called first, so several sets of test services can
  // be added to one server one after the other. Assigning without this chaining would drop the
  // earlier ones.
  const auto precedent = AServeur.SurNouvelInterlocuteur;
  AServeur.SurNouvelInterlocuteur = [precedent, AEtat, sessions](TInterlocuteur* AInterlocuteur) {
    if (precedent) precedent(AInterlocuteur);
    // No reference to the new object is kept here after this statement; it is reached afterwards
    // through the proxies that Publier adds.
    CreerInterface<TServicesAdministrationEssai>(AEtat, sessions)->Publier(AInterlocuteur);
    // Its annex, reached through it, serves the TCP security.
    const auto annexe = CreerInterface<TInterlocuteur>(RoleAnnexeServeurEssai, nullptr, nullptr, false, nullptr,
                                                       nullptr, false, nullptr, nullptr);
    PublierServiceAdministrationEssai(annexe.get(), DescriptionLocale<IServiceSecuriteServeurTCP>(),
                                      CreerInterface<TSecuriteServeurTCPEssai>(AEtat)->CommeIInterface());
    // The information service is optional: with a null InfosServeurAnnexe the annex offers the TCP
    // security alone.
    if (AEtat->InfosServeurAnnexe)
      PublierServiceAdministrationEssai(
          annexe.get(), DescriptionLocale<IServiceInfosServeur>(),
          CreerInterface<TServiceInfosServeurEssai>(AEtat->InfosServeurAnnexe)->CommeIInterface());
    // Connected only once its services are published, so the annex is complete when the other side
    // can reach it.
    Connecter(IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(AInterlocuteur)),
              IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(annexe.get())));
    // Keeps a reference beyond the end of the handler, for the destructor of the state to free.
    AEtat->Annexes << annexe;
  };
}

}  // namespace serveur_essai
