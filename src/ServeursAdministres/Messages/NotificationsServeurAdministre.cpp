/*
 * Turns a server's notifications into actions on the console. Three small receivers, subscribed to
 * the connection's registry, forward what they get to TNotificationsServeurAdministre, which keeps
 * the progress windows in a table by identifier and passes the rest to the server object or the
 * termination function. TPatienceInterlocuteurAS handles the waits of the calls to the same server
 * and consults that table before showing its own window. AttacherPatience links the two, and the
 * link must be cut before the notifications object goes.
 */
#include "ServeursAdministres/Messages/NotificationsServeurAdministre.h"

#include "Communication/Services/InvocateurMultipleCS.h"
#include "Dialogues/Messages/QzMerePatience.h"
#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"
#include "ServeursAdministres/Sessions/LoginServeurAdministre.h"

#include <QApplication>
#include <utility>

namespace {

// The receivers hold their server's notifications until it forgets them: the registry may keep them longer.
class TAbonneNotificationsProgression : public TObjetInterfacable, public IFabriqueProgressionAsync {
  ORQ_INTERFACES(TAbonneNotificationsProgression, TObjetInterfacable, IFabriqueProgressionAsync)

 public:
  // Reference counted, so the object may outlive its server's notifications; the raw pointer is
  // valid only until Oublier.
  explicit TAbonneNotificationsProgression(TNotificationsServeurAdministre* ANotifications)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FNotifications(ANotifications) {}
  void Oublier() { FNotifications = nullptr; }

  void Instancier(const TGUID& AIdentifiant, TQzPatienceOptions AOptions, const QString& ACaption) override {
    if (FNotifications) FNotifications->Instancier(AIdentifiant, AOptions, ACaption);
  }
  void Liberer(const TGUID& AIdentifiant) override {
    if (FNotifications) FNotifications->Liberer(AIdentifiant);
  }
  void Afficher(const TGUID& AIdentifiant) override {
    if (FNotifications) FNotifications->Afficher(AIdentifiant);
  }
  void Masquer(const TGUID& AIdentifiant) override {
    if (FNotifications) FNotifications->Masquer(AIdentifiant);
  }
  // The setters act on the window itself, found by its identifier. An identifier that is not in
  // the table, for instance one refused by Instancier or already released, gives a null pointer
  // and the call is ignored.
  void SetChangeTitre(const TGUID& AIdentifiant, const QString& ATexte) override {
    if (const auto p = Progression(AIdentifiant)) p->SetTitre(ATexte);
  }
  void SetTexteInfo(const TGUID& AIdentifiant, const QString& ATexte) override {
    if (const auto p = Progression(AIdentifiant)) p->SetTexteInfo(ATexte);
  }
  void SetValeur(const TGUID& AIdentifiant, int32_t AValeur) override {
    if (const auto p = Progression(AIdentifiant)) p->SetValeur(AValeur);
  }
  void SetValeurMin(const TGUID& AIdentifiant, int32_t AValeurMin) override {
    if (const auto p = Progression(AIdentifiant)) p->SetValeurMin(AValeurMin);
  }
  void SetValeurMax(const TGUID& AIdentifiant, int32_t AValeurMax) override {
    if (const auto p = Progression(AIdentifiant)) p->SetValeurMax(AValeurMax);
  }
  void SetOptions(const TGUID& AIdentifiant, TQzPatienceOptions AOptions) override {
    if (const auto p = Progression(AIdentifiant)) p->SetOptions(AOptions);
  }

 private:
  // Returns a counted reference, which keeps the window alive during the setter even if the table
  // drops it meanwhile.
  IPtr<IProgression> Progression(const TGUID& AIdentifiant) const {
    return FNotifications ? FNotifications->Progression(AIdentifiant) : nullptr;
  }
  TNotificationsServeurAdministre* FNotifications;
};

// Same life cycle as the progress receiver: after Oublier, a late change of labels is dropped.
class TAbonneAdministrationApplicatifServeur : public TObjetInterfacable,
                                               public INotifieurCSAdministrationApplicatifServeur {
  ORQ_INTERFACES(TAbonneAdministrationApplicatifServeur, TObjetInterfacable,
                 INotifieurCSAdministrationApplicatifServeur)

 public:
  explicit TAbonneAdministrationApplicatifServeur(TNotificationsServeurAdministre* ANotifications)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FNotifications(ANotifications) {}
  void Oublier() { FNotifications = nullptr; }
  void SurChangementsLibelles(const QString& ANom, const QString& ADescriptif) override {
    if (FNotifications) FNotifications->SurChangementsLibelles(ANom, ADescriptif);
  }

 private:
  TNotificationsServeurAdministre* FNotifications;
};

class TAbonneClientSvcMajServeurAdministre : public TObjetInterfacable, public IAbonneClientSvcMaj {
  ORQ_INTERFACES(TAbonneClientSvcMajServeurAdministre, TObjetInterfacable, IAbonneClientSvcMaj)

 public:
  explicit TAbonneClientSvcMajServeurAdministre(TNotificationsServeurAdministre* ANotifications)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FNotifications(ANotifications) {}
  void Oublier() { FNotifications = nullptr; }
  void SurArretPourMaj() override {
    if (FNotifications) FNotifications->SurArretPourMaj();
  }
  // The interface requires these two methods, but this receiver acts only on the stop itself;
  // scheduling and cancelling are ignored here.
  void SurMajProgrammee(TypeProduitTalmeo, uint8_t, const QByteArray&, int32_t, TypeNatureDelaiAvantMaj) override {}
  void SurMajAnnulee() override {}

 private:
  TNotificationsServeurAdministre* FNotifications;
};

// The cast fails when there is no application object or only a QCoreApplication, and then nothing
// happens. Otherwise the windows get an ordinary close request, which a window can still decline.
void TerminerApplicationConsole() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::closeAllWindows();
}

}  // namespace

TNotificationsServeurAdministre::TNotificationsServeurAdministre(TGestionServeurAdministreSignale* AServeur,
                                                                 TGestionnaireInvocateursMultiplesCS* ARegistre)
    : FServeur(AServeur),
      FRegistre(ARegistre),
      FCreationProgression(&CreerProgression),
      FApplicationReduite(&ApplicationConsoleReduite),
      FTerminaison(&TerminerApplicationConsole) {
  // The destructor casts these pointers back to the concrete classes made here, so a change of
  // class must be made in both places.
  FAbonneProgression = IPtr<IFabriqueProgressionAsync>(CreerInterface<TAbonneNotificationsProgression>(this).get());
  FAbonneNotifications = IPtr<INotifieurCSAdministrationApplicatifServeur>(
      CreerInterface<TAbonneAdministrationApplicatifServeur>(this).get());
  FAbonneSvcMaj = IPtr<IAbonneClientSvcMaj>(CreerInterface<TAbonneClientSvcMajServeurAdministre>(this).get());
  // Without a registry the receivers still exist and can be reached through the accessors; they
  // are simply not subscribed.
  if (!FRegistre) return;
  FRegistre->Invocateur<IFabriqueProgressionAsync>()->AjouterAbonne(FAbonneProgression.get());
  FRegistre->Invocateur<INotifieurCSAdministrationApplicatifServeur>()->AjouterAbonne(FAbonneNotifications.get());
  FRegistre->Invocateur<IAbonneClientSvcMaj>()->AjouterAbonne(FAbonneSvcMaj.get());
}

// The order matters. The wait handler loses its server first, because PeutAfficher would otherwise
// read the table of an object being destroyed. The windows are then hidden, and the receivers
// forget this object before they are unsubscribed, so that a reference held elsewhere can no
// longer lead back here.
TNotificationsServeurAdministre::~TNotificationsServeurAdministre() {
  if (FPatience) FPatience->SetServeur(nullptr);
  MasquerProgressions();
  static_cast<TAbonneNotificationsProgression*>(FAbonneProgression.get())->Oublier();
  static_cast<TAbonneAdministrationApplicatifServeur*>(FAbonneNotifications.get())->Oublier();
  static_cast<TAbonneClientSvcMajServeurAdministre*>(FAbonneSvcMaj.get())->Oublier();
  if (!FRegistre) return;
  FRegistre->Invocateur<IFabriqueProgressionAsync>()->RetirerAbonne(FAbonneProgression.get());
  FRegistre->Invocateur<INotifieurCSAdministrationApplicatifServeur>()->RetirerAbonne(FAbonneNotifications.get());
  FRegistre->Invocateur<IAbonneClientSvcMaj>()->RetirerAbonne(FAbonneSvcMaj.get());
}

// The former handler is detached before the new one is attached, so attaching the same one again
// leaves it linked. A null handler only detaches.
void TNotificationsServeurAdministre::AttacherPatience(const IPtr<TPatienceInterlocuteurAS>& APatience) {
  if (FPatience) FPatience->SetServeur(nullptr);
  FPatience = APatience;
  if (FPatience) FPatience->SetServeur(FServeur);
}

bool TNotificationsServeurAdministre::ProgressionVisible() const {
  for (const IPtr<IProgression>& progression : FProgressions)
    if (progression && progression->EstAffiche()) return true;
  return false;
}

void TNotificationsServeurAdministre::MasquerProgressions() {
  // Works on a copy that holds its own references: a change to the table while a window is being
  // hidden cannot upset the loop.
  const QList<IPtr<IProgression>> progressions = FProgressions.values();
  for (const IPtr<IProgression>& progression : progressions)
    if (progression) progression->Masquer();
}

// The limit applies to new identifiers only. With the default of 16 and 16 windows in the table, a
// seventeenth identifier is ignored, while a known one still gets its window replaced.
void TNotificationsServeurAdministre::Instancier(const TGUID& AIdentifiant, TQzPatienceOptions AOptions,
                                                 const QString& ACaption) {
  // A server cannot open windows without end.
  if (!FProgressions.contains(AIdentifiant) &&
      FProgressions.size() >= TReglagesNotificationsServeur::NombreMaxProgressions())
    return;
  // The old window is hidden explicitly, since another holder of a reference could keep it on
  // screen after it leaves the table.
  const IPtr<IProgression> ancienne = FProgressions.take(AIdentifiant);
  if (ancienne) ancienne->Masquer();
  FProgressions.insert(AIdentifiant, FCreationProgression(AOptions, ACaption));
}

void TNotificationsServeurAdministre::Liberer(const TGUID& AIdentifiant) {
  const IPtr<IProgression> progression = FProgressions.take(AIdentifiant);
  if (progression) progression->Masquer();
}

// Shows the window only while the server's refresh service is active and the console is not
// minimised. A refused request is not remembered: the window stays hidden until Afficher is called
// again.
void TNotificationsServeurAdministre::Afficher(const TGUID& AIdentifiant) {
  const IPtr<IProgression> progression = Progression(AIdentifiant);
  if (!progression) return;
  TServiceTalmeoActualisation* actualisation = FServeur->ServiceActualisation();
  if (!actualisation || !actualisation->GetActif()) return;
  if (FApplicationReduite && FApplicationReduite()) return;
  progression->Afficher();
}

// The window stays in the table and can be shown again, unlike with Liberer. The refresh is forced
// only for a known identifier.
void TNotificationsServeurAdministre::Masquer(const TGUID& AIdentifiant) {
  const IPtr<IProgression> progression = Progression(AIdentifiant);
  if (!progression) return;
  progression->Masquer();
  FServeur->ForcerActualisation(true, 0, 0);
}

void TNotificationsServeurAdministre::SurChangementsLibelles(const QString& ANom, const QString& ADescriptif) {
  FServeur->MettreAJourLibelles(ANom, ADescriptif);
}

void TNotificationsServeurAdministre::SurArretPourMaj() {
  // Only the update of this machine replaces the console's files: a remote server, whatever it sends, must not be
  // able to close the console.
  if (FServeur->EstLocal() && FTerminaison) FTerminaison();
}

// With no server attached, before it is made or after it goes, nothing holds the wait window back.
bool TPatienceInterlocuteurAS::PeutAfficher() {
  return !FServeur || !FServeur->Notifications().ProgressionVisible();
}

// DebutAttente here is paired with FinAttente in ArreterSurveillance; keep both when changing
// either, or the server's monitor is told of a wait that does not end.
void TPatienceInterlocuteurAS::DemarrerSurveillance() {
  TPatienceInterlocuteur::DemarrerSurveillance();
  if (FServeur && FServeur->Surveillance()) FServeur->Surveillance()->DebutAttente();
}

void TPatienceInterlocuteurAS::ArreterSurveillance() {
  TPatienceInterlocuteur::ArreterSurveillance();
  if (FServeur && FServeur->Surveillance()) FServeur->Surveillance()->FinAttente();
  // The exchange clears the flag before the connection is dropped, so one request closes it once,
  // even if closing it leads back here.
  if (FServeur && std::exchange(FAbandonEnAttente, false)) FServeur->AbandonnerConnexion();
}

void TPatienceInterlocuteurAS::VerifierEchanges() {
  TPatienceInterlocuteur::VerifierEchanges();
  if (!FServeur) return;
  // The silence is judged first, so that ProposerAbandon reads an up-to-date NeRepondPas. The test
  // of FServeur above also covers ProposerAbandon, which uses the pointer without testing it.
  FServeur->VerifierSilence();
  ProposerAbandon();
}

// Runs at each check of the exchanges, so the offer follows the server's state: it appears while
// the server is silent, and goes if it answers again. The user's choice is picked up by polling
// AbandonDemande, not by a callback.
void TPatienceInterlocuteurAS::ProposerAbandon() {
  const IPtr<IProgression> progression = Progression();
  // Only this kind of progress carries the identifier needed to find its form; a null or different
  // one ends the call here.
  auto* indicateur = dynamic_cast<TProgressionFabriqueAsync*>(progression.get());
  if (!indicateur || !indicateur->EstAffiche()) return;
  TQzMerePatience* fiche = FicheMerePatience(indicateur->Identifiant());
  if (!fiche) return;
  if (!FServeur->NeRepondPas()) {
    fiche->RetirerAbandon();
    return;
  }
  fiche->ProposerAbandon(NotificationsServeurAdministre_RS_AbandonnerConnexion.Texte());
  if (!fiche->AbandonDemande()) return;
  fiche->RetirerAbandon();
  // The calls end first, with the loss's text; the channel closes once they have all ended.
  FAbandonEnAttente = true;
  // FAbandonEnAttente must be set before this call, because ending the calls may lead to
  // ArreterSurveillance, which reads it to decide whether to drop the connection.
  InterrompreEchanges(GestionServeurAdministreSignale_RS_ConnexionPerdue.Texte());
}
