#pragma once
// The search parameters of the UDP server search: the servers' UDP port and the two multicast groups, with
// "Réinitialiser" for the defaults given at opening.

#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Sockets/SecuriteServeurTCP.h"

class TQzButton;
class TQzEdit;
class TQzLabel;
class TQzSkinPanel;

ORQ_TEXTE(Fiche_ParametrageRechercheUDP_RS_Titre, "Paramétrage avancé recherche UDP")
ORQ_TEXTE(Fiche_ParametrageRechercheUDP_RS_Port, "Port :")
ORQ_TEXTE(Fiche_ParametrageRechercheUDP_RS_AdresseIPv4, "Adresse groupe multicast IP v4 :")
ORQ_TEXTE(Fiche_ParametrageRechercheUDP_RS_AdresseIPv6, "Adresse groupe multicast IP v6 :")
ORQ_TEXTE(Fiche_ParametrageRechercheUDP_RS_Reinitialiser, "Réinitialiser")

class TFicheParametrageRechercheUDP : public TFicheModaleSkin {
 public:
  explicit TFicheParametrageRechercheUDP(QWidget* AOwner = nullptr);

  // On OK, AParametres receives the values read from the form and the answer is true.
  static bool Executer(TypeParametresRechercheUDPClient& AParametres, const TypeParametresRechercheUDPClient& ADefauts);

  void Afficher(const TypeParametresRechercheUDPClient& AParametres, const TypeParametresRechercheUDPClient& ADefauts);
  void Reinitialiser();
  // The checks run when an edit is left; false (message shown, focus given back) when its text is refused.
  bool EditPortExit();
  bool EditAdresseMulticastIPv4Exit();
  bool EditAdresseMulticastIPv6Exit();
  // The values of the form; raises when the port or an address does not read.
  TypeParametresRechercheUDPClient Lire() const;

  TQzLabel* LabelPort = nullptr;
  TQzLabel* LabelAdresseMulticastIPv4 = nullptr;
  TQzLabel* LabelAdresseMulticastIPv6 = nullptr;
  TQzEdit* EditPort = nullptr;
  TQzEdit* EditAdresseMulticastIPv4 = nullptr;
  TQzEdit* EditAdresseMulticastIPv6 = nullptr;
  TQzSkinPanel* PanelBtns = nullptr;
  TQzButton* BoutonReInitialiser = nullptr;
  TQzButton* BoutonAnnuler = nullptr;
  TQzButton* BoutonValider = nullptr;

 private:
  bool VerifierGroupe(TQzEdit* AEdit, bool AIPv4);
  TypeParametresRechercheUDPClient FDefauts;
};
