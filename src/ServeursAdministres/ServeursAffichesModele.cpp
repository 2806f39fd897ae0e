/*
 * Gives the console's window the servers it lists, with their state, commands and advice. A
 * product server draws its TCP and publication states from auxiliary managers, made before the
 * base class's AfterConstruction runs, and derives from them its put-in-service action and the
 * reason that disables it. The list owns its servers and subscribes one relay to each of them; a
 * change of state or caption goes from server to relay to Notifier, then to the window's callback.
 * The window then asks for the list again, as the callback carries no data.
 */
#include "ServeursAdministres/ServeursAffichesModele.h"

#include "CommunProduits/Affichage/Onglets/GroupesOngletsAffichages.h"
#include "Plateforme/Format.h"
#include "ServeursAdministres/CommandesServeurAdministre.h"
#include "ServeursAdministres/Administration/GestionASAdministrationADistance.h"
#include "ServeursAdministres/Administration/GestionASCacheParametresSecurite.h"
#include "ServeursAdministres/Administration/GestionASConfCommunication.h"
#include "ServeursAdministres/Hebergement/GestionASPublicationData.h"
#include "Texte/Balisage/FragmentSgml.h"

#include <QAction>

namespace {

// The role of the server's interlocutor that serves its TCP security.
constexpr int32_t RolesSecuriteServeurProduit = 2;

}  // namespace

// The action's handler captures this, so the action goes before the base class is taken down.
TGestionServeurAdministreProduit::~TGestionServeurAdministreProduit() { FActionMiseEnService.reset(); }

void TGestionServeurAdministreProduit::AfterConstruction() {
  // Made once, though the connection may be started again this way.
  if (!GestionPublication()) CreerAuxiliaires();
  TGestionServeurAdministreSignale::AfterConstruction();
}

void TGestionServeurAdministreProduit::CreerAuxiliaires() {
  Creer<TGestionASAdministrationADistance>(this);
  Creer<TGestionASCacheParametresSecurite>(this, RolesSecuriteServeurProduit);
  Creer<TGestionASConfCommunication>(this, GestionASConfCommunication_RS_MessageArretServeur.Texte());
  // Kept last: AfterConstruction takes the presence of this manager as the sign that all four were
  // made.
  Creer<TGestionASPublicationData>(this);
}

TCollectionAffichage* TGestionServeurAdministreProduit::CreerCollectionAffichage() { return new TCollectionAffichage(); }

// Null until CreerAuxiliaires has run, which is why callers test it.
TGestionASPublicationData* TGestionServeurAdministreProduit::GestionPublication() const {
  return Assistant<TGestionASPublicationData>();
}

TGestionASConfCommunication* TGestionServeurAdministreProduit::GestionConfCommunication() const {
  return Assistant<TGestionASConfCommunication>();
}

// The connection is tested first, so a server out of reach shows neither state, whatever its
// managers still hold.
void TGestionServeurAdministreProduit::GetEtatBase(bool& AEtat1, bool& AEtat2, bool& AEtat3) {
  const auto* communication = GestionConfCommunication();
  const auto* publication = GestionPublication();
  AEtat1 = EstConnecte() && communication && communication->Etat().ActifTcp;
  AEtat2 = false;
  AEtat3 = EstConnecte() && publication && publication->EstPublie();
}

// These captions also serve as identifiers: GetTexteProblemeLocal recognises the current command
// by comparing texts, so they must stay distinct.
QString TGestionServeurAdministreProduit::GetLibelleCommandeServiceWindows(uint8_t AGenre) {
  switch (AGenre) {
    case 0: return ServeursAffichesModele_RS_InstallerServiceWindows;
    case 1: return ServeursAffichesModele_RS_DemarrerServiceWindows;
    case 2: return ServeursAffichesModele_RS_ArreterServiceWindows;
    default: return {};
  }
}

QString TGestionServeurAdministreProduit::GetTexteProblemeLocal() {
  QString conseil = ServeursAffichesModele_RS_EteintSansService;
  // A hidden action leaves the general advice to start the server. Otherwise its caption tells the
  // state of the service: the install caption means not installed, the start caption means
  // stopped, and what remains is taken as a running service whose server does not answer yet.
  if (const QAction* action = ActionServiceWindows(); action->isVisible()) {
    const QString commande = action->text();
    if (commande == GetLibelleCommandeServiceWindows(0))
      conseil = Format(ServeursAffichesModele_RS_EteintInstaller_S, {commande});
    else if (commande == GetLibelleCommandeServiceWindows(1))
      conseil = Format(ServeursAffichesModele_RS_EteintDemarrer_S, {commande});
    else
      conseil = Format(ServeursAffichesModele_RS_EteintDemarre_S, {commande});
  }
  // The advice is escaped after the caption has been put into it, so both are escaped once and
  // cannot alter the markup.
  return Format(QStringLiteral("<div style=\"font-size: 12px;\"><p style=\"font-weight: bold;\">%s</p><div>%s</div></div>"),
                {EchapperXml(ServeursAffichesModele_RS_ServeurEteint, false), EchapperXml(conseil, false)});
}

QString TGestionServeurAdministreProduit::ErreurActivationTCP() {
  const auto* communication = GestionConfCommunication();
  return communication ? communication->Parametres().ErreurActivationTCP : QString();
}

// Made at the first request and refreshed at each one; the server keeps ownership of the returned
// pointer.
QAction* TGestionServeurAdministreProduit::ActionMiseEnService() {
  if (!FActionMiseEnService) {
    FActionMiseEnService = NouvelleAction(QStringLiteral("ActionMiseEnService"), 0);
    QObject::connect(FActionMiseEnService.get(), &QAction::triggered, [this] { ExecuterCommandeServeur([this] { ExecuterActionMiseEnService(); }); });
  }
  MettreAJourActionMiseEnService();
  return FActionMiseEnService.get();
}

// An empty text means possible, so each refusal must return a sentence. The tests go from the
// broadest cause to the narrowest: no connection, then TCP inactive, with the server's own error
// if it gave one.
QString TGestionServeurAdministreProduit::RaisonMiseEnServiceImpossible() {
  if (!EstConnecte()) return ServeursAffichesModele_RS_MiseEnServiceSansConnexion.Texte();
  const auto* communication = GestionConfCommunication();
  if (communication && communication->Etat().ActifTcp) return {};
  // Trimmed first, so that a final full stop followed by a space is still found: "Port occupé. "
  // is inserted as "Port occupé". Without a manager or an error, the general TCP sentence is used.
  const QString erreur = communication ? communication->Parametres().ErreurActivationTCP.trimmed() : QString();
  if (erreur.isEmpty()) return ServeursAffichesModele_RS_MiseEnServiceSansTCP.Texte();
  // The server's sentence, without its own full stop inside ours.
  return Format(ServeursAffichesModele_RS_MiseEnServiceErreurTCP_S, {erreur.endsWith(u'.') ? erreur.chopped(1) : erreur});
}

// Needs the action to exist, which ActionMiseEnService ensures. When a reason is given, the
// published state is ignored and the caption stays on putting in service.
void TGestionServeurAdministreProduit::MettreAJourActionMiseEnService() {
  const auto* publication = GestionPublication();
  const QString raison = RaisonMiseEnServiceImpossible();
  const bool possible = raison.isEmpty();
  const bool enService = possible && publication && publication->EstPublie();
  FActionMiseEnService->setText(enService ? ServeursAffichesModele_RS_ArreterMiseEnService
                                          : ServeursAffichesModele_RS_MettreEnService);
  FActionMiseEnService->setEnabled(possible);
  // With an empty reason, Qt shows the action's text as its tool tip.
  FActionMiseEnService->setToolTip(raison);
}

// The direction comes from the published state at the time of execution, not from the caption. A
// refused authentication leaves everything as it is.
void TGestionServeurAdministreProduit::ExecuterActionMiseEnService() {
  auto* publication = GestionPublication();
  if (!publication || !VerifierAuthentification()) return;
  if (publication->EstPublie())
    publication->ArreterMiseEnService();
  else
    publication->MettreEnService();
}

namespace {

// Holds the list by a plain pointer, so a server that keeps its subscriber does not extend the
// list's life. In return, the list must unsubscribe the relay before it goes.
class TRelaisServeursAffiches : public TObjetInterfacable, public IAbonneGestionServeurAdministre {
  ORQ_INTERFACES(TRelaisServeursAffiches, TObjetInterfacable, IAbonneGestionServeurAdministre)

 public:
  explicit TRelaisServeursAffiches(TServeursAffichesModele* AListe)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FListe(AListe) {}
  void SurSignalement(TGestionServeurAdministre*) override {}
  void SurChangementEtat(TGestionServeurAdministre*) override { FListe->Notifier(); }
  void SurModificationLibelles(TGestionServeurAdministre*) override { FListe->Notifier(); }

 private:
  TServeursAffichesModele* FListe;
};

}  // namespace

// The relay only stores the pointer, so it can receive this before the list's other members are
// built.
TServeursAffichesModele::TServeursAffichesModele()
    : TObjetInterfacable(TLiberation::AuDernierRelease), FRelais(CreerInterface<TRelaisServeursAffiches>(this)) {}

TServeursAffichesModele::~TServeursAffichesModele() {
  // Cut first, so that nothing the servers signal while they are detached and destroyed reaches
  // the window. All are unsubscribed before the first is destroyed.
  FSurChangement = nullptr;
  for (const auto& serveur : FServeurs) serveur->Desabonner(FRelais);
  FServeurs.clear();
}

void TServeursAffichesModele::Ajouter(std::unique_ptr<TGestionServeurAdministre> AServeur) {
  // Done before the move, which leaves AServeur null; a null server must not be passed in. The
  // notification comes last, so a window that reads the list at once finds the new server.
  AServeur->Abonner(FRelais);
  FServeurs.push_back(std::move(AServeur));
  Notifier();
}

// Built afresh at each call, in the order of addition, so position 2 here is Serveur(2). The
// state's image is obtained with its caption but not passed on.
QList<TypeServeurAffiche> TServeursAffichesModele::Serveurs() {
  QList<TypeServeurAffiche> serveurs;
  for (const auto& serveur : FServeurs) {
    QString image, libelle;
    serveur->GetLibelleEtat(image, libelle);
    serveurs << TypeServeurAffiche{serveur->Nom(), libelle};
  }
  return serveurs;
}
