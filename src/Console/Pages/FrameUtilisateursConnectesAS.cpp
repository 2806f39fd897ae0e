/*
 * Puts the list of connected clients on a page tied to one administered server. The page gives the
 * list an action object for its commands and registers two helpers with the server, one for
 * refreshes and one for state changes. Actualiser is the central step: it looks the service up
 * again, refills the list and rebuilds the title. The page and its action object hold the server
 * by plain pointer, so the server has to outlive them.
 */
#include "Console/Pages/FrameUtilisateursConnectesAS.h"

#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "Communication/Authentification/ServiceASAuthentification.h"
#include "Console/Pages/OutilsPages.h"
#include "Listes/QzSkinListe.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

IPtr<IServiceInfosServeur> ServiceInfosServeur(TGestionServeurAdministre* AServeur) {
  return ServiceDuServeur<IServiceInfosServeur>(AServeur);
}

// The refresh comes after the service call so that the list is read again once the disconnection
// has been requested. If the call throws, the refresh is skipped and the error goes to the caller.
// Without a service neither step happens.
void TActionUtilisateursConnectesAS::Deconnecter(const TGUID& AIdSession, TypeModeDeconnexionApplicatif AMode) {
  const IPtr<IServiceInfosServeur> service = ServiceInfosServeur(FServeur);
  if (!service) return;
  service->DeconnecterClientConnecte(AIdSession, static_cast<uint8_t>(AMode));
  if (const IPtr<IActualisable> actualisable = FActualisable) actualisable->Actualiser();
}

// Walks from the server to its session manager, then to the accessor and the current session. The
// first missing link makes the following ones null, and the result is then a default TGUID.
TGUID TActionUtilisateursConnectesAS::GetIdSessionPropre() {
  const IPtr<IGestionSessionsUtilisateurs> sessions = FServeur ? FServeur->GestionSessions() : nullptr;
  const IPtr<IAccesseurSessionCourante> accesseur = sessions ? sessions->GetAccesseurSessionCourante() : nullptr;
  const IPtr<ISessionUtilisateur> session = accesseur ? accesseur->GetSessionCourante() : nullptr;
  return session ? session->GetIdSession() : TGUID{};
}

void TActionUtilisateursConnectesAS::DemanderInfosClients(const TypeSessionsClients& AClients) {
  if (const IPtr<IServiceInfosServeur> service = ServiceInfosServeur(FServeur)) service->DemanderInfosClients(AClients);
}

// The cast of a null pointer, or of a server of another class, gives null, so both cases answer
// false.
bool TActionUtilisateursConnectesAS::AvecDemandeInfosClients() {
  auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(FServeur);
  return serveur && serveur->ModeDeverrouillageSpecialHebergement() != MDSH_Aucun;
}

namespace {

// Told of the changes of the server's state: the refresh service stops with the connection, so the loss is seen
// here, and the page empties its list at once.
class TAbonneServeurUtilisateursConnectes : public TObjetInterfacable, public IAbonneGestionServeurAdministre {
  ORQ_INTERFACES(TAbonneServeurUtilisateursConnectes, TObjetInterfacable, IAbonneGestionServeurAdministre)

 public:
  explicit TAbonneServeurUtilisateursConnectes(TFrameUtilisateursConnectesAS* APage)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FPage(APage) {}
  void SurSignalement(TGestionServeurAdministre*) override {}
  void SurChangementEtat(TGestionServeurAdministre* AGestion) override {
    auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(AGestion);
    // Acts only when the change leaves the server disconnected; a change that leaves it connected
    // does nothing here.
    if (FPage && serveur && !serveur->EstConnecte()) FPage->Actualiser();
  }
  void SurModificationLibelles(TGestionServeurAdministre*) override {}

 private:
  // Becomes null by itself when the page is destroyed, so a subscriber that is still referenced
  // afterwards does nothing instead of calling a dead page.
  QPointer<TFrameUtilisateursConnectesAS> FPage;
};

}  // namespace

TFrameUtilisateursConnectesAS::TFrameUtilisateursConnectesAS(QWidget* AOwner, TGestionServeurAdministre* AServeur,
                                                             const IPtr<IGestionColonneApplication>& AGestionColonne)
    : TQzSkinFrame(AOwner), FServeur(AServeur), FPanelTitre(new TQzPanelTitre(this)) {
  setObjectName(u"FrameUtilisateursConnectesAS"_s);
  FPanelTitre->setObjectName(u"PanelTitreConnections"_s);
  FFrame = new TFrameUtilisateurConnecte(this, ServiceInfosServeur(AServeur));
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(FPanelTitre);
  disposition->addWidget(FFrame, 1);
  FFrame->SetAction(CreerInterface<TActionUtilisateursConnectesAS>(AServeur));
  FFrame->SetGestionColonneApplication(AGestionColonne);
  FPanelTitre->SetCaption(u" "_s + Frame_UtilisateursConnectesAS_RS_ListeUtilisateurs.Texte() + u" "_s);
  // Both helpers are kept in fields because the destructor has to hand the same objects back to
  // the server.
  FActualisable = CreerInterface<TActualisablePage<TFrameUtilisateursConnectesAS>>(this);
  if (FServeur) FServeur->AjouterActualisable(FActualisable, false);
  FAbonne = CreerInterface<TAbonneServeurUtilisateursConnectes>(this);
  if (FServeur) FServeur->Abonner(FAbonne);
  // Comes last because it uses the frame and the title panel, and the list should have its action
  // and column manager before it is first filled.
  Actualiser();
}

TFrameUtilisateursConnectesAS::~TFrameUtilisateursConnectesAS() {
  // Both registrations are withdrawn here, while FFrame and FPanelTitre still exist: Qt deletes
  // the child widgets only after this body has run.
  if (FServeur) FServeur->EnleverActualisable(FActualisable, false);
  if (FServeur) FServeur->Desabonner(FAbonne);
}

void TFrameUtilisateursConnectesAS::Actualiser() {
  // The server's service comes and goes with its connection; without it the page says that the server is away.
  auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(FServeur);
  const bool connecte = serveur && serveur->EstConnecte();
  // Message and service are both set before Remplir, which needs them to choose between reading
  // the clients and showing why there are none. A connected server gets an empty message even if
  // it offers no service.
  FFrame->SetMessageSansService(connecte ? QString() : Frame_UtilisateursConnectesAS_RS_ServeurInaccessible.Texte());
  FFrame->SetService(ServiceInfosServeur(FServeur));
  FFrame->Remplir();
  QString titre = Frame_UtilisateursConnectesAS_RS_ListeUtilisateurs.Texte();
  // Asked after Remplir so that the mark in the title goes with the reading just made.
  if (FFrame->EstModeExclusifServeur()) titre += u" (*)"_s;
  FPanelTitre->SetCaption(titre);
  // The painted caption, for a screen reader; the list below it reads the same.
  FPanelTitre->setAccessibleName(titre);
  FFrame->ListeConnections()->Grille()->setAccessibleName(titre);
}

QWidget* CreerPageUtilisateursConnectes(QWidget* AOwner, TGestionServeurAdministre* AServeur) {
  return new TFrameUtilisateursConnectesAS(AOwner, AServeur, CreerInterface<TGestionColonneApplicationBVK>());
}
