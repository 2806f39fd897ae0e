#pragma once
// The search form of the servers on the local network: the UDP port searched, the settings button, and the list of
// the answering servers coloured by how their version stands against the console's; one compatible server may be
// chosen. The search itself is TRechercheServeursUDP.

#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/TextesUtilisateur.h"
#include "ServeursAdministres/Decouverte/RechercheServeursUDP.h"

#include <memory>
#include <vector>

class TAbstractInfoColonneBase;
class TQzButton;
class TQzEdit;
class TQzFlatBoutonImage;
class TQzLabel;
class TQzSkinListe;
class TQzSkinPanel;
class TTableServeursUDPAffiches;

ORQ_TEXTE(Fiche_RechercheServeurParUDP_RS_Titre, "Rechercher un serveur sur le réseau")
ORQ_TEXTE(Fiche_RechercheServeurParUDP_RS_Consigne, "Serveurs du réseau accessible au numéro de port UDP")
ORQ_TEXTE(Fiche_RechercheServeurParUDP_RS_Fermer, "Fermer")
ORQ_TEXTE(Fiche_RechercheServeurParUDP_RS_ServeurIndetermine, "Serveur indéterminé ...")
ORQ_TEXTE(Fiche_RechercheServeurParUDP_RS_Poste, "Poste")
ORQ_TEXTE(Fiche_RechercheServeurParUDP_RS_AdresseIp, "Adresse IP")
ORQ_TEXTE(Fiche_RechercheServeurParUDP_RS_PortTcp, "Port TCP")
ORQ_TEXTE(Fiche_RechercheServeurParUDP_RS_NomBase, "Nom de la base")
ORQ_TEXTE(Fiche_RechercheServeurParUDP_RS_Version, "Version")

class TFicheRechercheServeurParUDP : public TFicheModaleSkin {
 public:
  static constexpr int LargeurMin = 830;
  static constexpr int HauteurMin = 325;
  // The version colour of a server whose update is required (orange).
  static constexpr uint32_t CouleurMiseAJourObligatoire = 0x0080FF;

  TFicheRechercheServeurParUDP(QWidget* AOwner, const IPtr<IInformationApplication>& AInformation,
                               const TRechercheServeursUDP::TypeArgumentsCompatibilite& AArguments);
  ~TFicheRechercheServeurParUDP() override;

  // Shows the search; true with the chosen server when it closed with OK and one server is selected. AParametres
  // always receives the form's parameters. Empty ATitre or AConsigne keep the form's own.
  static bool Executer(TypeParametresRechercheUDPClient& AParametres, const TypeParametresRechercheUDPClient& ADefauts,
                       const IPtr<IInformationApplication>& AInformation, bool AAvecNomBase,
                       const TRechercheServeursUDP::TypeArgumentsCompatibilite& AArguments,
                       const QString& ALibelleCreer, TypeAffichageServeurUDP& AServeur, const QString& ATitre,
                       const QString& AConsigne);

  // Prepares the form and starts the search; false (message shown) when the sockets could not be set up.
  bool Preparer(const TypeParametresRechercheUDPClient& AParametres, const TypeParametresRechercheUDPClient& ADefauts,
                bool AAvecNomBase, const QString& ALibelleCreer, const QString& ATitre, const QString& AConsigne);
  TRechercheServeursUDP& Recherche() { return FRecherche; }
  // The list shows the engine's table again, the selected server kept.
  void Rafraichir();
  // The rows of the engine's table shown, in order.
  int NombreLignes() const;
  // The list's article on display row ALigne (from 1).
  uint32_t NumeroArticleLigne(int ALigne) const;
  const TypeAffichageServeurUDP* ServeurSelectionne() const;
  void SelectionnerLigne(int ALigne);
  void ChangerPort(const QString& ATexte);
  void OuvrirParametrage();

  TQzSkinPanel* PanelConfiguration = nullptr;
  TQzLabel* LabelConsigne = nullptr;
  TQzEdit* EditPortUDP = nullptr;
  TQzFlatBoutonImage* BoutonParametrage = nullptr;
  TQzSkinListe* ListeServeursUDP = nullptr;
  TQzSkinPanel* PanelBoutons = nullptr;
  TQzButton* BoutonFermer = nullptr;
  TQzButton* BoutonCreer = nullptr;

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  void CreerColonnes(bool AAvecNomBase);
  void MettreAJourCreer();
  void Redemarrer(const TypeParametresRechercheUDPClient& AParametres);
  void AfficherErreur(const QString& AMessage);

  TRechercheServeursUDP FRecherche;
  TypeParametresRechercheUDPClient FDefauts;
  std::unique_ptr<TTableServeursUDPAffiches> FTable;
  std::vector<std::unique_ptr<TAbstractInfoColonneBase>> FColonnes;
  bool FRafraichissementDemande = false;
};
