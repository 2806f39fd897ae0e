#pragma once
// What a connected server tells the console besides its answers: it drives progress windows during its long
// operations, says that its name or description changed, and that the update service is about to stop it. One
// receiver per notification interface, subscribed to the client/server multicast registry of the server's
// connection, so that this server's notifications reach them. Also the wait of the calls to the server: no wait
// window while one of the server's progress windows shows. Main thread only.

#include "Objets/ProduitTalmeo.h"
#include "Communication/FabriqueProgression.h"
#include "Communication/Interlocuteurs/PatienceInterlocuteur.h"
#include "Objets/Progression.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <QHash>
#include <QString>
#include <atomic>
#include <functional>

ORQ_TEXTE(NotificationsServeurAdministre_RS_AbandonnerConnexion, "Abandonner la connexion")

class TGestionServeurAdministreSignale;
class TGestionnaireInvocateursMultiplesCS;
class TPatienceInterlocuteurAS;

ORQ_INTERFACE_INVOCABLE(INotifieurCSAdministrationApplicatifServeur, IInterface,
                        "{8CFD7C80-73CF-43DB-AEF4-5FA976B79266}",
                        (void, SurChangementsLibelles, (const QString&, ANom), (const QString&, ADescriptif)))

// How long before an update its warning comes.
enum TypeNatureDelaiAvantMaj : uint8_t { ndmDelaiLong, ndmDelaiCourt };
ORQ_ENUM(TypeNatureDelaiAvantMaj, ndmDelaiLong, ndmDelaiCourt)

// The subscriber of the update service's client. The application kind travels as its ordinal and the version in
// its compact byte form (TypeVersion::EnOctets).
ORQ_INTERFACE_INVOCABLE(IAbonneClientSvcMaj, IInterface, "{CC45B503-9B47-4A66-A91B-C60F3A3BB02F}",
                        (void, SurArretPourMaj),
                        (void, SurMajProgrammee, (TypeProduitTalmeo, AProduit), (uint8_t, AGenreApp),
                         (const QByteArray&, AVersion), (int32_t, ANbSecondesAvantMaj),
                         (TypeNatureDelaiAvantMaj, ANatureDelai)),
                        (void, SurMajAnnulee))

// The most progress windows one server may hold open; further ones are ignored.
inline constexpr int32_t NombreMaxProgressionsServeurParDefaut = 16;

class TReglagesNotificationsServeur {
 public:
  static int32_t NombreMaxProgressions() { return Valeur().load(); }
  // A value below 1 restores the default.
  static void DefinirNombreMaxProgressions(int32_t ANombre) {
    Valeur().store(ANombre > 0 ? ANombre : NombreMaxProgressionsServeurParDefaut);
  }

 private:
  static std::atomic<int32_t>& Valeur() {
    static std::atomic<int32_t> valeur{NombreMaxProgressionsServeurParDefaut};
    return valeur;
  }
};

class TNotificationsServeurAdministre {
 public:
  using TCreationProgression = std::function<IPtr<IProgression>(TQzPatienceOptions, const QString&)>;

  // Makes the receivers and subscribes them to the registry.
  TNotificationsServeurAdministre(TGestionServeurAdministreSignale* AServeur,
                                  TGestionnaireInvocateursMultiplesCS* ARegistre);
  // Hides the progress windows and unsubscribes the receivers.
  ~TNotificationsServeurAdministre();
  TNotificationsServeurAdministre(const TNotificationsServeurAdministre&) = delete;
  TNotificationsServeurAdministre& operator=(const TNotificationsServeurAdministre&) = delete;

  // At least one progress window of the server shows.
  bool ProgressionVisible() const;
  // Hides them all; they stay.
  void MasquerProgressions();

  const QHash<TGUID, IPtr<IProgression>>& Progressions() const { return FProgressions; }
  IPtr<IFabriqueProgressionAsync> AbonneProgression() const { return FAbonneProgression; }
  IPtr<INotifieurCSAdministrationApplicatifServeur> AbonneNotifications() const { return FAbonneNotifications; }
  IPtr<IAbonneClientSvcMaj> AbonneSvcMaj() const { return FAbonneSvcMaj; }

  // The progress windows' maker (the dialogs' wait forms by default), whether the application is minimised, and
  // the application's termination request: replaced by the tests.
  void SetCreationProgression(TCreationProgression ACreation) { FCreationProgression = std::move(ACreation); }
  void SetApplicationReduite(std::function<bool()> AReduite) { FApplicationReduite = std::move(AReduite); }
  void SetTerminaisonApplication(std::function<void()> ATerminaison) { FTerminaison = std::move(ATerminaison); }

  // The wait handler of the server's connection (made with its connector, before the server) now serves this
  // server, until it goes.
  void AttacherPatience(const IPtr<TPatienceInterlocuteurAS>& APatience);

  // The receivers' work.
  void Instancier(const TGUID& AIdentifiant, TQzPatienceOptions AOptions, const QString& ACaption);
  void Liberer(const TGUID& AIdentifiant);
  void Afficher(const TGUID& AIdentifiant);
  void Masquer(const TGUID& AIdentifiant);
  IPtr<IProgression> Progression(const TGUID& AIdentifiant) const { return FProgressions.value(AIdentifiant); }
  void SurChangementsLibelles(const QString& ANom, const QString& ADescriptif);
  // Only a local server's update stops the console: a remote one cannot end it.
  void SurArretPourMaj();

 private:
  TGestionServeurAdministreSignale* FServeur;
  TGestionnaireInvocateursMultiplesCS* FRegistre;
  QHash<TGUID, IPtr<IProgression>> FProgressions;
  IPtr<IFabriqueProgressionAsync> FAbonneProgression;
  IPtr<INotifieurCSAdministrationApplicatifServeur> FAbonneNotifications;
  IPtr<IAbonneClientSvcMaj> FAbonneSvcMaj;
  TCreationProgression FCreationProgression;
  std::function<bool()> FApplicationReduite;
  std::function<void()> FTerminaison;
  IPtr<TPatienceInterlocuteurAS> FPatience;
};

// The wait of the calls to a server: the wait window may show only while none of the server's progress windows
// shows. While calls wait it has the server's silence judged; once the server does not answer, the wait window
// offers, beside "&Interrompre", to drop the connection.
class TPatienceInterlocuteurAS : public TPatienceInterlocuteur {
  ORQ_CLASSE(TPatienceInterlocuteurAS, TPatienceInterlocuteur)

 public:
  explicit TPatienceInterlocuteurAS(TGestionServeurAdministreSignale* AServeur)
      : TPatienceInterlocuteur(true), FServeur(AServeur) {}
  bool PeutAfficher() override;
  void VerifierEchanges() override;
  // The server is made after its connection: it is given once made, and forgotten as it goes.
  void SetServeur(TGestionServeurAdministreSignale* AServeur) { FServeur = AServeur; }

 protected:
  void DemarrerSurveillance() override;
  void ArreterSurveillance() override;

 private:
  // The wait window, when it shows, offers the abandonment while the server does not answer, and carries it out.
  void ProposerAbandon();

  TGestionServeurAdministreSignale* FServeur;
  // The user dropped the connection: its channel closes once the calls have ended.
  bool FAbandonEnAttente = false;
};
