#pragma once
// The entry of the direct connection parameters of a remote server: the machine's name or address, the TCP port
// (checked against the forbidden ports) and the server's designation; with its search panel, a server found on the
// local network by the UDP search fills the form and closes it.

#include "Application/InformationApplication.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Sockets/UtilitairesReseau.h"
#include "ServeursAdministres/Decouverte/RechercheServeursUDP.h"

#include <functional>

class TQzButton;
class TQzEdit;
class TQzFlatBoutonImage;
class TQzLabel;
class TQzSkinPanel;

ORQ_TEXTE(Fiche_SaisieConnexionClient_RS_Titre, "Modifier le serveur")
ORQ_TEXTE(Fiche_SaisieConnexionClient_RS_Explications, "Saisissez les paramètres de connexion directe au serveur :")
ORQ_TEXTE(Fiche_SaisieConnexionClient_RS_NomDomaine, "Adresse de la machine (Nom ou IP) :")
ORQ_TEXTE(Fiche_SaisieConnexionClient_RS_Port, "Port TCP :")
ORQ_TEXTE(Fiche_SaisieConnexionClient_RS_Description, "Désignation du serveur :")
ORQ_TEXTE(Fiche_SaisieConnexionClient_RS_RechercherServeurUDP,
          "Recherchez un serveur si vous êtes sur le réseau d'un établissement")
ORQ_TEXTE(Fiche_SaisieConnexionClient_RS_Selectionner, "Sélectionner")

// What the dialog edits, in and out.
struct TypeSaisieConnexionClient {
  QString Hote;
  uint16_t Port = 0;
  QString Designation;
  uint8_t GenreProduit = 0;  // written only when the host or the port changed
};

// The UDP search the search button opens (the real search form unless replaced): the server picked, if any.
using TRechercheServeurUDP = std::function<bool(TypeParametresRechercheUDPClient& AParametres,
                                                const TypeParametresRechercheUDPClient& ADefauts,
                                                TypeAffichageServeurUDP& AServeur)>;

class TFicheSaisieConnexionClient : public TFicheModaleSkin {
 public:
  static constexpr int LargeurClient = 483;

  explicit TFicheSaisieConnexionClient(QWidget* AOwner = nullptr);

  // Shows the dialog; true when it closed with OK, ASaisie then holds what was entered. AParametres always
  // receives the search parameters, which the search may have changed. Raises when the port text does not read.
  static bool Executer(const IPtr<IInformationApplication>& AInformationApplication,
                       const TypeParametresRechercheUDPClient& ADefauts, TypeParametresRechercheUDPClient& AParametres,
                       bool AAvecRecherche, const TRechercheServeursUDP::TypeArgumentsCompatibilite& AArguments,
                       const TypePortsTcp& APortsInterdits, TypeSaisieConnexionClient& ASaisie);
  // The search the button opens; tests replace it.
  static TRechercheServeurUDP& RechercheUDP();

  void Preparer(const IPtr<IInformationApplication>& AInformationApplication,
                const TypeParametresRechercheUDPClient& ADefauts, const TypeParametresRechercheUDPClient& AParametres,
                bool AAvecRecherche, const TRechercheServeursUDP::TypeArgumentsCompatibilite& AArguments,
                const TypePortsTcp& APortsInterdits, const TypeSaisieConnexionClient& ASaisie);
  // What an OK gives back (steps in the dialog's order); raises when the port text does not read.
  void LireSaisie(const TypeSaisieConnexionClient& AInitiale, TypeSaisieConnexionClient& ASaisie) const;
  const TypeParametresRechercheUDPClient& ParametresUDP() const { return FParametres; }
  // The port rules, with or without their message.
  bool VerifierPort(bool AAvecMessages) const;
  void MettreAJourValider();
  void RechercherServeurUDP();

  TQzSkinPanel* PanelSaisieManuelle = nullptr;
  TQzLabel* LabelExplications = nullptr;
  TQzLabel* LabelNomDomaine = nullptr;
  TQzEdit* EditNomDHote = nullptr;
  TQzLabel* LabelPort = nullptr;
  TQzEdit* EditPort = nullptr;
  TQzLabel* LabelDescription = nullptr;
  TQzEdit* EditDescription = nullptr;
  TQzSkinPanel* PanelRechercheUDP = nullptr;
  TQzLabel* LabelRechercherServeurUDP = nullptr;
  TQzFlatBoutonImage* BtnRechercherServeurUDP = nullptr;
  TQzSkinPanel* PanelBoutons = nullptr;
  TQzButton* BtnAnnuler = nullptr;
  TQzButton* BtnValider = nullptr;

 private:
  void EditPortExit();
  void EditNomDHoteExit();
  void OublierServeurChoisi() { FServeurChoisi = {}; }

  IPtr<IInformationApplication> FInformationApplication;
  TypeParametresRechercheUDPClient FDefauts;
  TypeParametresRechercheUDPClient FParametres;
  bool FAvecRecherche = false;
  TRechercheServeursUDP::TypeArgumentsCompatibilite FArguments;
  TypePortsTcp FPortsInterdits;
  TypeAffichageServeurUDP FServeurChoisi;
  bool FChoisi = false;
};
