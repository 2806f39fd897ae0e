/*
 * Keeps the set of servers that the console administers and fills it by mode: one fixed address, a
 * list of remote servers, or the servers declared on this machine. A map holds the entries by key
 * and FOrdre holds the keys in order of arrival; Ajouter and Retirer change both together. After
 * Charger, the set follows the list's notifications or new readings of the local declarations. A
 * remote server whose name does not resolve can still join the set, since its connector resolves
 * the name again when it starts. Finaliser cuts the set off from what notifies it.
 */
#include "ServeursAdministres/ImplGestionServeursAdministres.h"

#include "Application/ImplInformationApplication.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Messages/QzMerePatience.h"
#include "Objets/DictionnaireExtensions.h"
#include "Objets/FactoryGUID.h"
#include "Objets/RefJsonObject.h"
#include "Plateforme/Format.h"
#include "Plateforme/Horloge.h"
#include "Reseau/Sockets/PointDAttacheSockets.h"
#include "Reseau/Systeme/ServiceControlManager.h"
#include "ServeursAdministres/CommandesServeurAdministre.h"
#include "ServeursAdministres/IdentiteApplicationServeur.h"

#include <QFileInfo>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace {

// A Yes/No question of the message service; only Yes goes on.
bool Confirmer(const QString& AQuestion) { return MessageConfirmation(AQuestion, QString()) == mrYes; }

// Relays the list's notifications to the set. It is reference-counted and can outlive the set,
// since a queued addition holds it too; once detached, it ignores each notification. Additions are
// deferred, while changes and removals are handled at once.
class TAbonneListeGestionServeurs : public TObjetInterfacable, public IAbonneListeServeursAdministresADistance {
  ORQ_INTERFACES(TAbonneListeGestionServeurs, TObjetInterfacable, IAbonneListeServeursAdministresADistance)

 public:
  explicit TAbonneListeGestionServeurs(TGestionServeursAdministres* AGestion)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FGestion(AGestion) {}
  void SurAjoutServeurAdministreADistance(const QString& AIdentifiant) override {
    if (FGestion) FGestion->TraiterAjoutServeurADistance(AIdentifiant, true);
  }
  void SurModificationServeurAdministreADistance(const QString& AIdentifiant) override {
    if (FGestion) FGestion->TraiterModificationServeurADistance(AIdentifiant);
  }
  void SurSuppressionServeurAdministreADistance(const QString& AIdentifiant) override {
    if (FGestion) FGestion->TraiterSuppressionServeurADistance(AIdentifiant);
  }
  void Detacher() { FGestion = nullptr; }
  bool EstAttache() const { return FGestion != nullptr; }

 private:
  TGestionServeursAdministres* FGestion;
};

// An addition told by the list, made once the notification is over.
class TTraitementDiffereAjoutServeurADistance : public TTraitementDiffere {
  ORQ_CLASSE(TTraitementDiffereAjoutServeurADistance, TTraitementDiffere)

 public:
  TTraitementDiffereAjoutServeurADistance(const IPtr<TAbonneListeGestionServeurs>& AAbonne, std::function<void()> AAjout)
      : FAbonne(AAbonne), FAjout(std::move(AAjout)) {}
  bool Executer() override {
    FAjout();
    return true;
  }
  // The set may have gone since: the subscriber, detached then, says so.
  uint8_t PeutEtreExecute(bool terminaison) override {
    return terminaison || !FAbonne->EstAttache() ? tdAbandonner : tdExecuterMaintenant;
  }

 private:
  IPtr<TAbonneListeGestionServeurs> FAbonne;
  // Holds the set by a plain pointer, so it must not run once the set has gone: the answer of
  // PeutEtreExecute is what prevents it.
  std::function<void()> FAjout;
};

// The folder part of a path, ending with "/".
QString DossierAvecSeparateurGestionServeurs(const QString& AChemin) {
  // "/opt/orq/serveur" gives "/opt/orq/"; a name without a slash gives an empty text.
  const int fin = AChemin.lastIndexOf(u'/');
  return fin < 0 ? QString() : AChemin.left(fin + 1);
}

}  // namespace

// Compares the two folder parts letter by letter, ignoring case, and returns the shared beginning
// as written in A. For "/opt/orq/serveur" and "/opt/orq-console/app", the folders "/opt/orq/" and
// "/opt/orq-console/" share "/opt/orq", which is cut back to "/opt/".
QString DossierCommunExecutables(const QString& A, const QString& B) {
  const QString a = DossierAvecSeparateurGestionServeurs(A), b = DossierAvecSeparateurGestionServeurs(B);
  int n = 0;
  while (n < a.size() && n < b.size() && a[n].toLower() == b[n].toLower()) ++n;
  // Going back to the last slash keeps two folder names that merely begin alike from counting as
  // one folder.
  const int fin = a.left(n).lastIndexOf(u'/');
  // The root alone is shared by every path, as a drive would be on another system: no common folder.
  return fin < 1 ? QString() : a.left(fin + 1);
}

// Turns a failed resolution into a text in AErreur and a zeroed address. The family 0 of that
// address is the mark, tested by the connector and by AjouterServeurADistance, that there is no
// address yet.
sockaddr_storage ResoudreAdresseServeur(const QString& AAdresse, uint16_t APort, QString& AErreur) {
  AErreur.clear();
  try {
    return ChoisirAdresseIPv4(ResoudreNomDns(AAdresse, QString::number(APort), AI_PASSIVE, AF_UNSPEC, SOCK_STREAM, 0));
  } catch (const Exception& e) {
    AErreur = e.Message();
    return sockaddr_storage{};
  }
}

// The base class receives an empty address on purpose: either the creator sets a resolved one
// afterwards, or Demarrer resolves the name itself.
TConnecteurClientSocketResolu::TConnecteurClientSocketResolu(const IPtr<IAttente>& AAttente, const QString& AAdresse,
                                                             uint16_t APort,
                                                             std::function<void(const QString&)> ASurErreur)
    : TConnecteurClientSocket(AAttente, sockaddr_storage{}, nullptr, 17),
      FAdresseServeur(AAdresse),
      FPortServeur(APort),
      FSurErreur(std::move(ASurErreur)) {}

bool TConnecteurClientSocketResolu::ConfigurerConnecteur(QString& AErreur) {
  const sockaddr_storage adresse = ResoudreAdresseServeur(FAdresseServeur, FPortServeur, AErreur);
  // On failure the address in place is left alone, so an empty one stays empty and the next start
  // tries again.
  if (!AErreur.isEmpty()) return false;
  SetAdresse(adresse);
  return true;
}

void TConnecteurClientSocketResolu::Demarrer() {
  // The name is resolved only while there is no address; once found, the address serves for later
  // starts too. The error callback is also called on success, with an empty text, which clears the
  // message of an earlier failure. When the resolution fails, the base class is not started.
  if (GetAdresse().ss_family == 0) {
    QString erreur;
    ConfigurerConnecteur(erreur);
    if (FSurErreur) FSurErreur(erreur);
    if (!erreur.isEmpty()) return;
  }
  TConnecteurClientSocket::Demarrer();
}

// A single-server console takes precedence over the list, even an active one. Without that, an
// active list gives the remote mode, and a missing or inactive list gives the local mode.
TGestionServeursAdministres::TGestionServeursAdministres(
    TFabriqueServeur AFabrique, bool AMonoServeur, const QString& AAdresseServeur, uint16_t APortServeur,
    const IPtr<IListeServeursAdministresADistance>& AListe,
    std::unique_ptr<TPersistanceInfosServeursAdministres> APersistanceLocale,
    const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere,
    const IPtr<IInformationApplication>& AInformationApplication, const IPtr<IAttente>& AAttente,
    int ANombreMaximumServeurs)
    : FFabrique(std::move(AFabrique)),
      FMode(AMonoServeur                   ? TypeModeGestionServeurs::MonoServeur
            : AListe && AListe->GetActive() ? TypeModeGestionServeurs::ADistance
                                            : TypeModeGestionServeurs::Local),
      FAdresseMonoServeur(AAdresseServeur),
      FPortMonoServeur(APortServeur),
      FListe(AListe),
      FGestionTraitementDiffere(AGestionTraitementDiffere),
      FInformationApplication(AInformationApplication),
      FAttente(AAttente),
      FNombreMaximumServeurs(ANombreMaximumServeurs) {
  // Kept in local mode only. The other methods take a null persistence as "no local declarations"
  // and skip that part.
  if (FMode == TypeModeGestionServeurs::Local) FPersistanceLocale = std::move(APersistanceLocale);
  // The subscription depends on the list being given, not on the mode;
  // TraiterAjoutServeurADistance tests the mode itself.
  if (FListe) {
    FAbonneListe = IPtr<IAbonneListeServeursAdministresADistance>(CreerInterface<TAbonneListeGestionServeurs>(this));
    FListe->GetAbonnes()->AjouterAbonne(FAbonneListe.get());
  }
}

TGestionServeursAdministres::~TGestionServeursAdministres() { Finaliser(); }

// May run twice, once by an explicit call and once from the destructor: each part is emptied or
// set to null the first time, so the second run finds nothing to do.
void TGestionServeursAdministres::Finaliser() {
  // The member is null before Detacher runs, so code reached from there already sees no
  // signalling.
  if (FSignalement) std::exchange(FSignalement, nullptr)->Detacher();
  // The keys go before the entries: a key left in FOrdre without its entry would make GetServeurs
  // raise from at().
  FOrdre.clear();
  FServeurs.clear();
  if (FAbonneListe) {
    // Detaching comes on top of unsubscribing because a queued addition may still hold the
    // subscriber; it then finds it detached and gives up.
    static_cast<TAbonneListeGestionServeurs*>(FAbonneListe.get())->Detacher();
    FListe->GetAbonnes()->RetirerAbonne(FAbonneListe.get());
    FAbonneListe = nullptr;
  }
}

bool TGestionServeursAdministres::Charger() {
  switch (FMode) {
    case TypeModeGestionServeurs::MonoServeur:
      // The only server there is: a name that does not resolve is shown to the user and makes the
      // loading fail.
      return AjouterServeurADistance(FAdresseMonoServeur, FPortMonoServeur, CleServeurMonoServeur, QString(),
                                     QString(), true);
    case TypeModeGestionServeurs::ADistance:
      // Errors are not shown here: a server whose name does not resolve joins the set with its
      // error, and the following ones are still added.
      for (const TypeServeurAdministreADistance& serveur : FListe->GetServeurs())
        AjouterServeurADistance(serveur.AdresseServeur, serveur.PortServeur, serveur.Identifiant, serveur.Nom,
                                serveur.Description, false);
      return true;
    case TypeModeGestionServeurs::Local:
      // The first reading is silent and comes before the signalling starts, so the set is already
      // filled when the first start signal can arrive.
      ActualiserServeursSignales(true);
      DemarrerSignalement();
      return true;
  }
  return true;
}

void TGestionServeursAdministres::DemarrerSignalement() {
  // Lacking one of these, the set still works, but no start signal comes: local servers are then
  // found only by an explicit reading. The test of FSignalement keeps a second call from starting
  // another signalling.
  if (FNomBaseTubesSignalement.isEmpty() || FSignalement || !FGestionTraitementDiffere || !FAttente) return;
  auto identite = CreerInterface<TRefJsonObject>(nullptr, false);
  EcrireInformationApplicationIdentite(*identite->GetObjetJson(), FInformationApplication);
  FSignalement = CreerInterface<TGestionSignalementServeursAdministrables>(
      this, FGestionTraitementDiffere, FNomBaseTubesSignalement, FAttente, IPtr<IRefJsonObject>(identite));
}

QList<TGestionServeurAdministreSignale*> TGestionServeursAdministres::GetServeurs() const {
  QList<TGestionServeurAdministreSignale*> serveurs;
  // The pointers are borrowed: the set owns the servers, and each pointer is valid only until its
  // server is removed.
  for (const QString& cle : FOrdre) serveurs.append(FServeurs.at(cle).Serveur.get());
  return serveurs;
}

TGestionServeurAdministreSignale* TGestionServeursAdministres::GetServeur(const QString& AIdentifiant) const {
  const auto it = FServeurs.find(AIdentifiant);
  return it == FServeurs.end() ? nullptr : it->second.Serveur.get();
}

TypeEtatServeur TGestionServeursAdministres::GetEtatServeur(const QString& AIdentifiant) const {
  TGestionServeurAdministreSignale* serveur = GetServeur(AIdentifiant);
  return serveur ? serveur->GetEtat() : TypeEtatServeur{};
}

// The key must not be in the set yet: emplace would keep the old entry and destroy the new server,
// while FOrdre would receive the key twice. Both callers look the key up first.
TGestionServeurAdministreSignale* TGestionServeursAdministres::Ajouter(const QString& ACle, TEntree AEntree) {
  // Read before the move, which empties AEntree; the server itself does not change place, so the
  // pointer stays good.
  TGestionServeurAdministreSignale* serveur = AEntree.Serveur.get();
  FServeurs.emplace(ACle, std::move(AEntree));
  FOrdre.append(ACle);
  return serveur;
}

// Destroys the server along with its entry. An unknown key is ignored, so a removal told twice
// does no harm.
void TGestionServeursAdministres::Retirer(const QString& ACle, bool ANotifier) {
  const auto it = FServeurs.find(ACle);
  if (it == FServeurs.end()) return;
  // Told first, while the server is still alive and still found in the set.
  if (ANotifier && FSurSuppression) FSurSuppression(it->second.Serveur.get());
  FOrdre.removeAll(ACle);
  FServeurs.erase(it);
}

bool TGestionServeursAdministres::AjouterServeurADistance(const QString& AAdresse, uint16_t APort,
                                                          const QString& AIdentifiant, const QString& ANom,
                                                          const QString& ADescription, bool AAfficherErreur) {
  // Before anything is built: a server object for nothing would connect for nothing.
  if (ExisteServeur(AIdentifiant)) throw Exception(Format(GestionServeursAdministres_RS_CleExistante_S, {AIdentifiant}));
  QString erreur;
  const sockaddr_storage adresse = ResoudreAdresseServeur(AAdresse, APort, erreur);
  // When errors are not to be shown, the work goes on with an empty address: the server is added,
  // carries the error text and the method returns true.
  if (!erreur.isEmpty() && AAfficherErreur) {
    // A failure: an error box, not an information box.
    MessageAlerte(erreur);
    return false;
  }
  TEntree entree;
  // The connector must exist before the server, since the factory takes it, yet its error callback
  // needs the server. This shared cell links them: null at first, when the callback does nothing,
  // then filled once the factory has answered.
  const auto cible = std::make_shared<TGestionServeurAdministreSignale*>(nullptr);
  const auto connecteur = CreerInterface<TConnecteurClientSocketResolu>(
      FAttente, AAdresse, APort, [cible](const QString& AErreur) {
        if (*cible) (*cible)->SetDerniereErreur(AErreur);
      });
  // Left unset after a failed resolution, which makes the connector resolve the name when it
  // starts.
  if (adresse.ss_family != 0) connecteur->SetAdresse(adresse);
  entree.Connecteur = Supports<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(connecteur.get()));
  entree.Serveur = FFabrique(entree.Connecteur, false);
  *cible = entree.Serveur.get();
  entree.Cible = cible;
  entree.Serveur->SetAdresseServeur(AAdresse);
  entree.Serveur->SetPortServeur(APort);
  entree.Serveur->SetIdentifiantUnique(AIdentifiant);
  entree.Serveur->SetDerniereErreur(erreur);
  entree.Serveur->MettreAJourLibelles(ANom, ADescription);
  TGestionServeurAdministreSignale* serveur = Ajouter(AIdentifiant, std::move(entree));
  // Comes last, so a listener finds the server in the set with its address, labels and error
  // already in place.
  if (FSurAjout) FSurAjout(serveur);
  return true;
}

IPtr<IInformationApplication> TGestionServeursAdministres::InformationServeur(
    const TypeInfosServeurAdministre& AInfos) const {
  // Only the version, the platform and the country come from the declaration. The product and its
  // code are the console's own, and the kind is always a data server.
  return IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
      FInformationApplication->GetCodeProduit(), FInformationApplication->GetProduit(), GAT_ServeurDonnees,
      AInfos.Version, static_cast<TypePlateforme>(AInfos.Plateforme),
      static_cast<TypePaysDistribution>(AInfos.PaysDistribution), sedAucune));
}

// Brings the set in line with the local declarations: a known server is updated, or removed when
// its version differs from the console's, and an unknown one is added when the versions match. A
// server that is no longer declared stays, since the loop only goes through the declarations.
// ASansNotification silences additions, removals and announcements alike.
void TGestionServeursAdministres::ActualiserServeursSignales(bool ASansNotification) {
  if (!FPersistanceLocale) return;
  const TypeVersion version = FInformationApplication->GetVersion();
  for (const TypeInfosServeurAdministre& infos : FPersistanceLocale->GetInfosServeursAdministres().InfosServeursSignales) {
    const QString& cle = infos.IdentifiantServiceWindows;
    // The versions must be equal: for a console in 2025.1.0.3, a server declared again in
    // 2025.1.0.4 leaves the set.
    const bool memeVersion = infos.Version == version;
    const auto it = FServeurs.find(cle);
    if (it != FServeurs.end()) {
      if (!memeVersion) {
        // Erases the entry that the iterator points to, so nothing below may use it: hence the
        // immediate move to the next declaration.
        Retirer(cle, !ASansNotification);
        continue;
      }
      TGestionServeurAdministreSignale* serveur = it->second.Serveur.get();
      serveur->AffecterLibellesSignales(infos.Nom, infos.Descriptif);
      serveur->SetCheminCompletExe(infos.CheminCompletExe);
      serveur->AffecterInformationApplication(InformationServeur(infos));
      it->second.CheminCompletExe = infos.CheminCompletExe;
      it->second.GUIDServeur = infos.GUID;
      serveur->SetGUIDServeur(infos.GUID);
      if (!ASansNotification) serveur->SignalerAnnonce();
      // Comes after the update, so the connection starts with the new details in place. A server
      // just added below is not started here.
      it->second.Connecteur->Demarrer();
      continue;
    }
    if (!memeVersion) continue;
    TEntree entree;
    entree.Connecteur = IPtr<IConnecteurServiceCommunication>(
        CreerInterface<TConnecteurClientTubeNomme>(FAttente, infos.NomTubeNomme, nullptr, 17, AccesClientTube, 0));
    entree.Serveur = CreerServeurLocal(entree.Connecteur);
    // Both identifiers receive the service's name: the first is the key in the set, and
    // SupprimerServeur uses the second to find the service and the declaration.
    entree.Serveur->SetIdentifiantUnique(cle);
    entree.Serveur->SetIdentifiantServiceWindows(cle);
    entree.Serveur->MettreAJourLibelles(infos.Nom, infos.Descriptif);
    entree.Serveur->AffecterInformationApplication(InformationServeur(infos));
    // The program it runs as declared: its commands on this machine (its service, its internal files) name it.
    entree.Serveur->SetCheminCompletExe(infos.CheminCompletExe);
    entree.CheminCompletExe = infos.CheminCompletExe;
    entree.GUIDServeur = infos.GUID;
    entree.Serveur->SetGUIDServeur(infos.GUID);
    TGestionServeurAdministreSignale* serveur = Ajouter(cle, std::move(entree));
    // A key declared twice is announced as added once: the second declaration finds the entry and
    // goes through the update above.
    if (!ASansNotification && FSurAjout) FSurAjout(serveur);
  }
}

// True when the removal was carried out or handed to the list; false for a null server, a refused
// confirmation or the single-server mode. Afterwards AGestion may be destroyed and must not be
// used.
bool TGestionServeursAdministres::SupprimerServeur(TGestionServeurAdministre* AGestion, bool AConfirmer) {
  if (!AGestion) return false;
  const QString cle = AGestion->IdentifiantUnique();
  switch (FMode) {
    case TypeModeGestionServeurs::MonoServeur:
      MessageAlerte(GestionServeursAdministres_RS_SuppressionMonoServeur.Texte());
      return false;
    case TypeModeGestionServeurs::ADistance:
      if (AConfirmer && !Confirmer(GestionServeursAdministres_RS_ConfirmationSuppressionADistance.Texte()))
        return false;
      // Retirer is not called here: the set drops the server when the list tells the subscriber,
      // through TraiterSuppressionServeurADistance.
      FListe->SupprimerServeur(cle);
      return true;
    case TypeModeGestionServeurs::Local: {
      auto* signale = dynamic_cast<TGestionServeurAdministreSignale*>(AGestion);
      // A server of another class has no service name; it then counts as not installed and is only
      // taken out of the set.
      const QString service = signale ? signale->IdentifiantServiceWindows() : QString();
      const bool installe = !service.isEmpty() && TServiceControlManager::ServiceNTEstInstalle(service);
      const TTexteUtilisateur& question = installe ? GestionServeursAdministres_RS_ConfirmationSuppressionAvecSWin
                                                   : GestionServeursAdministres_RS_ConfirmationSuppressionSansSWin;
      if (AConfirmer && !Confirmer(question.Texte())) return false;
      if (installe)
        if (const auto administration = TSingletonDictionnaireExtensions::Get<IAdministrationServicesWindows>(true))
          administration->SupprimerServiceWindows(service);
      // The declaration must go too, or the next reading would add the server again.
      if (signale && FPersistanceLocale) FPersistanceLocale->SupprimerServeur(service);
      // Last, because it destroys the server that AGestion and signale point to.
      Retirer(cle, true);
      return true;
    }
  }
  return false;
}

std::unique_ptr<TGestionServeurAdministreSignale> TGestionServeursAdministres::CreerServeurLocal(
    const IPtr<IConnecteurServiceCommunication>& AConnecteur) {
  std::unique_ptr<TGestionServeurAdministreSignale> serveur = FFabrique(AConnecteur, true);
  // Its state says whether its service is installed, which decides its service command and its removal.
  serveur->SetServiceWindowsInstalle(&TServiceControlManager::ServiceNTEstInstalle);
  return serveur;
}

// "{AB12-CD}" gives "orq-serveur-ab12-cd". Case and braces do not change the result, so one GUID
// written in different ways leads to one service name; ServeurLocalDeGUID relies on this to
// recognise the server.
QString IdentifiantServiceNouveauServeur(const QString& AGUID) {
  QString identifiant = AGUID.toLower();
  identifiant.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
  return QStringLiteral("orq-serveur-") + identifiant;
}

// Matches on the declared GUID or on the service name derived from it, which is the key of a local
// server. One that is still inaccessible does not count, so AjouterServeurLocal keeps waiting
// until it can be used.
TGestionServeurAdministreSignale* TGestionServeursAdministres::ServeurLocalDeGUID(const QString& AGUID) const {
  const QString service = IdentifiantServiceNouveauServeur(AGUID);
  for (const QString& cle : FOrdre) {
    const TEntree& entree = FServeurs.at(cle);
    const bool meme = entree.GUIDServeur.compare(AGUID, Qt::CaseInsensitive) == 0 || cle == service;
    if (meme && !entree.Serveur->EstInaccessible()) return entree.Serveur.get();
  }
  return nullptr;
}

// Creates a service for a compatible program, then waits until the server it starts declares
// itself and is accessible. The checks that can fail come before the progress window, so a refusal
// or a missing program leaves nothing to undo.
TGestionServeurAdministreSignale* TGestionServeursAdministres::AjouterServeurLocal(const QString& AGUID) {
  if (!FConfirmationAjoutServeur.isEmpty() && !Confirmer(FConfirmationAjoutServeur)) return nullptr;
  const QString executable = GetCheminExecutableCompatible();
  if (executable.isEmpty()) {
    const QString version = FInformationApplication->GetVersion().EnChaine();
    MessageAlerte(GestionServeursAdministres_RS_AucunExecutableCompatible.Texte() + QStringLiteral("\r\n\r\n") +
                  Format(GestionServeursAdministres_RS_ExecutableCherche_S, {version}));
    return nullptr;
  }
  // Nobody to create the service: no server can come, so there is nothing to wait for.
  if (!TSingletonDictionnaireExtensions::Get<IAdministrationServicesWindows>(true)) return nullptr;
  const IPtr<IProgression> progression =
      CreerProgression(TQzPatienceOptions{QzPOInfinie}, GestionServeursAdministres_RS_PatienterDemarrage.Texte());
  progression->Afficher();
  // A given GUID is kept as it is; an empty one asks for a new instance.
  const QString guid = AGUID.isEmpty() ? TQzFactoryGUID::CreateGUID() : AGUID;
  // The temporary server only describes the service to create: it connects to nothing.
  const std::unique_ptr<TGestionServeurAdministreSignale> temporaire = CreerServeurLocal(nullptr);
  temporaire->SetIdentifiantServiceWindows(IdentifiantServiceNouveauServeur(guid));
  temporaire->SetCheminCompletExe(executable);
  // Its service's command line names the instance by that GUID, which the server declares itself with.
  temporaire->SetGUIDServeur(guid);
  // A service that could not be installed or started brings no server: its failure was told, nothing to wait for.
  if (!temporaire->Commandes().InstallerServiceWindows(GASW_CreationDemarrage, false, true)) {
    progression->Masquer();
    return nullptr;
  }
  TGestionServeurAdministreSignale* ajoute = nullptr;
  const int64_t echeance = Horloge().TickCount() + DelaiMaxAjoutServeurLocalMs;
  // The deadline is tested after the reading, so there is at least one wait and one reading, and a
  // server that appears during the last period is still found.
  do {
    AttendreDelai(FAttente, PeriodeAjoutServeurLocalMs, PeriodeAjoutServeurLocalMs);
    // The start signal is treated from the main loop, which does not turn while this command runs: the file is
    // read here too.
    ActualiserServeursSignales(false);
    ajoute = ServeurLocalDeGUID(guid);
  } while (!ajoute && Horloge().TickCount() <= echeance);
  progression->Masquer();
  // Null here means only that the server did not appear in time: its service has been created, and
  // a later reading can still add it.
  if (ajoute) {
    if (FSurServeurLocalAjoute)
      FSurServeurLocalAjoute(ajoute);
    else
      ajoute->Commandes().SaisirLibelles();
  }
  return ajoute;
}

// With a maximum of 3, true for 2 servers and false for 3; a maximum of 0 forbids any addition.
// AjouterServeurLocal does not test the maximum itself.
bool TGestionServeursAdministres::PeutAjouterServeurLocal() const {
  return FMode == TypeModeGestionServeurs::Local && FNombreMaximumServeurs != 0 &&
         static_cast<int>(FServeurs.size()) < FNombreMaximumServeurs;
}

// Accepts a regular file that belongs to user 0 and that neither its group nor others may write:
// mode 0755 passes, 0775 does not. stat follows links, so the target is what counts. A path that
// cannot be examined is refused.
bool TGestionServeursAdministres::ExecutableDeConfiance(const QString& AChemin) {
  struct stat etat {};
  if (::stat(QFile::encodeName(AChemin).constData(), &etat) != 0) return false;
  return S_ISREG(etat.st_mode) && etat.st_uid == 0 && (etat.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Gathers the programs of the console's own version and platform, from the servers in the set and
// then from the local declarations, and picks the one installed nearest to the console. Empty when
// none qualifies.
QString TGestionServeursAdministres::GetCheminExecutableCompatible() const {
  const TypeVersion version = FInformationApplication->GetVersion();
  const auto plateforme = static_cast<uint8_t>(FInformationApplication->GetPlateforme());
  QStringList candidats;
  for (const QString& cle : FOrdre) {
    const TEntree& entree = FServeurs.at(cle);
    const auto information = entree.Serveur->InformationApplication();
    // The information may be missing for a server, hence the first test.
    if (information && information->GetVersion() == version &&
        static_cast<uint8_t>(information->GetPlateforme()) == plateforme)
      candidats.append(entree.CheminCompletExe);
  }
  if (FPersistanceLocale)
    for (const TypeInfosExecutable& executable : FPersistanceLocale->GetInfosServeursAdministres().InfosExecutables)
      if (executable.Version == version && executable.Plateforme == plateforme)
        candidats.append(executable.CheminCompletExe);
  QString choisi;
  int meilleur = 0;
  for (const QString& candidat : candidats) {
    if (candidat.isEmpty() || !ExecutableDeConfiance(candidat)) continue;
    const int longueur = static_cast<int>(DossierCommunExecutables(candidat, FCheminExecutableConsole).size());
    // The longest shared folder wins. For a console in "/opt/orq/console/", "/opt/orq/serveur/bin"
    // shares "/opt/orq/", 9 characters, and beats "/opt/autre/bin" with 5. On a tie the earlier
    // candidate stays, so a server of the set goes before a declared program. Starting from 0
    // rules out a candidate that shares nothing but the root.
    if (longueur > meilleur) {
      meilleur = longueur;
      choisi = candidat;
    }
  }
  return choisi;
}

// Runs in two passes: the notification queues a treatment, which calls back with ADiffere false to
// do the addition. Without a treatment manager, the addition is made at once.
void TGestionServeursAdministres::TraiterAjoutServeurADistance(const QString& AIdentifiant, bool ADiffere) {
  if (ADiffere && FGestionTraitementDiffere) {
    // The treatment shares ownership of the subscriber, so it can still question it after
    // Finaliser has released it here. The cast holds because the constructor puts no other class
    // in FAbonneListe.
    const IPtr<TAbonneListeGestionServeurs> abonne(static_cast<TAbonneListeGestionServeurs*>(FAbonneListe.get()));
    FGestionTraitementDiffere->Ajouter(IPtr<ITraitementDiffere>(CreerInterface<TTraitementDiffereAjoutServeurADistance>(
                                           abonne, [this, AIdentifiant] { TraiterAjoutServeurADistance(AIdentifiant, false); })),
                                       true);
    return;
  }
  if (FMode != TypeModeGestionServeurs::ADistance) return;
  // Read again at this moment, not when the notification came, so a change made to the list in
  // between is taken into account.
  const TypeServeurAdministreADistance serveur = FListe->GetServeur(AIdentifiant);
  AjouterServeurADistance(serveur.AdresseServeur, serveur.PortServeur, serveur.Identifiant, serveur.Nom,
                          serveur.Description, false);
}

// New labels alone leave the connection untouched. A server not in the set is ignored.
void TGestionServeursAdministres::TraiterModificationServeurADistance(const QString& AIdentifiant) {
  TGestionServeurAdministreSignale* serveur = GetServeur(AIdentifiant);
  if (!serveur) return;
  const TypeServeurAdministreADistance entree = FListe->GetServeur(AIdentifiant);
  serveur->MettreAJourLibelles(entree.Nom, entree.Description);
  // A corrected address or port is taken at once, not at the next start.
  if (entree.AdresseServeur != serveur->AdresseServeur() || entree.PortServeur != serveur->PortServeur())
    ChangerAdresseServeurADistance(*serveur, entree.AdresseServeur, entree.PortServeur);
}

// Points a server already in the set at another address, keeping the same server object and
// connector, so pointers held elsewhere stay valid.
void ChangerAdresseServeurADistance(TGestionServeurAdministreSignale& AServeur, const QString& AAdresse, uint16_t APort) {
  QString erreur;
  // Resolved before the connection is dropped; a failure does not stop the change, and its text
  // becomes the server's last error.
  const sockaddr_storage adresse = ResoudreAdresseServeur(AAdresse, APort, erreur);
  // The connection in place ends first, with its calls.
  if (AServeur.EstConnecte()) AServeur.AbandonnerConnexion();
  AServeur.SetAdresseServeur(AAdresse);
  AServeur.SetPortServeur(APort);
  AServeur.SetDerniereErreur(erreur);
  // Its label names the address: the window's title and the lists follow.
  AServeur.SignalerModificationLibelles();
  const IPtr<IConnecteurServiceCommunication> connecteur = AServeur.Connecteur();
  // The connector keeps its own copy of the name and port; without this, a later start with no
  // address would resolve the former name.
  if (auto* resolu = dynamic_cast<TConnecteurClientSocketResolu*>(connecteur.get())) resolu->SetCible(AAdresse, APort);
  const auto sockets = Supports<IConnecteurSockets>(connecteur);
  // A connector that does not work through sockets has no address to replace: only the server's
  // own details change.
  if (!sockets) return;
  // Unresolved: no address, so that the old one is not reached again. The server's reconnection connects there.
  sockets->SetAdresse(adresse);
}

void TGestionServeursAdministres::TraiterSuppressionServeurADistance(const QString& AIdentifiant) {
  // Notifies, then destroys the server: this is also where a removal asked through
  // SupprimerServeur ends in remote mode.
  Retirer(AIdentifiant, true);
}
