#pragma once
// The page "Utilisateurs connectés" of an administered server: a title over the list of its connected clients,
// refreshed by the server's refresh service, and the action object through which the list reaches the server.

#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Console/Pages/FrameUtilisateursConnectes.h"
#include "ServeursAdministres/GestionServeurAdministre.h"

class TQzPanelTitre;

ORQ_TEXTE(Frame_UtilisateursConnectesAS_RS_ListeUtilisateurs, "Liste des utilisateurs connectés")
ORQ_TEXTE(Frame_UtilisateursConnectesAS_RS_ServeurInaccessible,
          "Le serveur est inaccessible : la liste de ses utilisateurs connectés n'est pas disponible.")

// The list's calls for one server; its service is looked up again at each call (none while the server is away:
// nothing is done then).
class TActionUtilisateursConnectesAS : public TObjetInterfacable, public IActionAffichageUtilisateurConnecte {
  ORQ_INTERFACES(TActionUtilisateursConnectesAS, TObjetInterfacable, IActionAffichageUtilisateurConnecte)

 public:
  explicit TActionUtilisateursConnectesAS(TGestionServeurAdministre* AServeur)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FServeur(AServeur) {}

  void Deconnecter(const TGUID& AIdSession, TypeModeDeconnexionApplicatif AMode) override;
  void SetActualisable(const IPtr<IActualisable>& AActualisable) override { FActualisable = AActualisable; }
  TGUID GetIdSessionPropre() override;
  void DemanderInfosClients(const TypeSessionsClients& AClients) override;
  // Offered for a server in its hosting mode.
  bool AvecDemandeInfosClients() override;

 private:
  TGestionServeurAdministre* FServeur;
  IPtr<IActualisable> FActualisable;
};

// The server's service of its connected clients; none when it has none.
IPtr<IServiceInfosServeur> ServiceInfosServeur(TGestionServeurAdministre* AServeur);

class TFrameUtilisateursConnectesAS : public TQzSkinFrame {
 public:
  TFrameUtilisateursConnectesAS(QWidget* AOwner, TGestionServeurAdministre* AServeur,
                                const IPtr<IGestionColonneApplication>& AGestionColonne);
  ~TFrameUtilisateursConnectesAS() override;

  // Reads the list again and titles it, " (*)" after the title when the server is in exclusive mode.
  void Actualiser();
  TQzPanelTitre* PanelTitreConnections() const { return FPanelTitre; }
  TFrameUtilisateurConnecte* FrameUtilisateurConnecte() const { return FFrame; }

 private:
  TGestionServeurAdministre* FServeur;
  TQzPanelTitre* FPanelTitre;
  TFrameUtilisateurConnecte* FFrame;
  IPtr<IActualisable> FActualisable;
  IPtr<IAbonneGestionServeurAdministre> FAbonne;
};

// The page maker of the tab "UTILISATEURSCONNECTES".
QWidget* CreerPageUtilisateursConnectes(QWidget* AOwner, TGestionServeurAdministre* AServeur);
