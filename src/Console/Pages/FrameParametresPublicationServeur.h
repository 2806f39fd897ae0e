#pragma once
// The page "Paramètres de publication" of a server: its TCP port and machine name for the clients that connect
// directly, its UDP port and multicast group for their automatic search, IP v6. Every change goes at once to the
// server; the server's errors of activation are shown in red (TCP, with a retry) or orange (UDP).

#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Console/Pages/GestionPageConfCommunication.h"

#include <QColor>

class QLabel;
class QLineEdit;
class QPushButton;
class TGestionServeurAdministre;
class TQzCheckBox;
class TQzCustomCheckBoxGroupBox;
class TQzCustomGroupBox;
class TQzPanelTitre;

ORQ_TEXTE(Frame_ParametresPublicationServeurAvecUDP_RS_TitreConnections, "Paramètres de publication")
ORQ_TEXTE(Frame_ParametresPublicationServeurAvecUDP_RS_PortTCPServeur, "Port TCP :")
ORQ_TEXTE(Frame_ParametresPublicationServeurAvecUDP_RS_PortUDPServeur, "Port UDP :")
ORQ_TEXTE(Frame_ParametresPublicationServeurAvecUDP_RS_GroupeMulticast, "Adresse groupe multicast :")
ORQ_TEXTE(Frame_ParametresPublicationServeurAvecUDP_RS_RetenterActivationTCP, "Retenter activation TCP")
ORQ_TEXTE(Frame_ParametresPublicationServeurAvecUDP_RS_ConfigurationIP, "Configuration IP")
ORQ_TEXTE(Frame_ParametresPublicationServeurAvecUDP_RS_Adresse, "Adresse :")
ORQ_TEXTE(Frame_ParametresPublicationServeurAvecUDP_RS_ExplicationUDPDesactiveSiGrise_S,
          "Pour modifier la valeur, veuillez cocher \"%s\"")
ORQ_TEXTE(Frame_ParametresPublicationServeurBravik_RS_AccesDirectServeur, "Connexion directe au serveur")
ORQ_TEXTE(Frame_ParametresPublicationServeurBravik_RS_CommentaireTCPServeur,
          "À saisir dans les paramètres de connexion du client pour une connexion directe au serveur.")
ORQ_TEXTE(Frame_ParametresPublicationServeurBravik_RS_AccesAutoServeur, "Connexion par recherche automatique du serveur")
ORQ_TEXTE(Frame_ParametresPublicationServeurBravik_RS_CommentaireUDPServeur,
          "À saisir dans les paramètres de connexion du client pour une recherche automatique des serveurs "
          "accessibles.")
ORQ_TEXTE(Frame_ParametresPublicationServeurBravik_RS_LibelleIPv6,
          "Le serveur n'est pas accessible en IP v4, utiliser IP v6")

// The colours of the activation errors.
inline const QColor CouleurErreurActivationTCP(Qt::red);
inline const QColor CouleurErreurActivationUDP(0xFF, 0x8C, 0x00);

class TFrameParametresPublicationServeurAvecUDP : public TQzSkinFrame {
 public:
  TFrameParametresPublicationServeurAvecUDP(QWidget* AOwner, TGestionServeurAdministre* AServeur,
                                            const QString& ACaptionUDP, const QString& ACommentaireUDP,
                                            const QString& ACaptionTCP, const QString& ACommentaireTCP,
                                            const QString& ACaptionIPv6);
  ~TFrameParametresPublicationServeurAvecUDP() override;

  // The server's values read again, then shown.
  void Actualiser();
  // Shows the manager's last values without calling the server.
  void ActualiserAffichage();

  // A port typed over its panel (Tag 0 UDP, 1 TCP): blanks removed, checked, sent when accepted; the message of a
  // refusal or a warning is shown. True when the port was sent.
  bool ValiderSaisiePort(int32_t ATag, const QString& ATexte);
  // A multicast group typed over its field: an IP address of the multicast block of its family.
  bool ValiderAdresseMulticast(const QString& ATexte);
  void GBConfigurationUDPCBClick();
  void cbIPv6Click();
  void BtnRetenterActivationTCPClick();

  // The controls, for the tests and the layout.
  TQzPanelTitre* PanelTitreConnexions() const { return FPanelTitre; }
  QLabel* LabelMessage() const { return FLabelMessage; }
  TQzCustomGroupBox* GBConfigurationTCP() const { return FGBTCP; }
  QLineEdit* EditNomAvecDomaine() const { return FEditNom; }
  QPushButton* PanelSaisiePortDEcouteTCP() const { return FPortTCP; }
  QLabel* LabelErreurActivationTCP() const { return FLabelErreurTCP; }
  QPushButton* BtnRetenterActivationTCP() const { return FBtnRetenter; }
  TQzCustomCheckBoxGroupBox* GBConfigurationUDP() const { return FGBUDP; }
  QPushButton* PanelSaisiePortDEcouteUDP() const { return FPortUDP; }
  QPushButton* EditAdresseMulticast() const { return FEditMulticast; }
  QLabel* LabelCommentaireUDP() const { return FLabelCommentaireUDP; }
  TQzCheckBox* CbIPv6() const { return FCbIPv6; }
  // The colour of the TCP group's caption.
  QColor CouleurTitreTCP() const { return FCouleurTitreTCP; }
  QColor CouleurCommentaireUDP() const { return FCouleurCommentaireUDP; }
  TGestionPageConfCommunication* Gestion() const { return FGestion; }

 protected:
  // Whether a message shows above the settings, and whether they may be changed.
  virtual void GetEtatSaisie(bool AActifTcp, QString& AMessage, bool& AAfficherMessage, bool& AModifiable) = 0;
  // The first reading: as Actualiser, but a server that does not offer the service fails the page.
  void ActualiserALaCreation();

 private:
  void PanelSaisiePortClick(int32_t ATag);
  void EditAdresseMulticastClick();
  // Runs a change, then reads the server again; an error is shown as information.
  void Changer(const std::function<void()>& AChangement);
  void SetCouleurTitreTCP(const QColor& ACouleur);

  TGestionServeurAdministre* FServeur;
  TGestionPageConfCommunication* FGestion;
  QString FCommentaireUDP;
  IPtr<IActualisable> FActualisable;
  TQzPanelTitre* FPanelTitre;
  QLabel* FLabelMessage;
  TQzCustomGroupBox* FGBTCP;
  QLineEdit* FEditNom;
  QPushButton* FPortTCP;
  QLabel* FLabelErreurTCP;
  QPushButton* FBtnRetenter;
  QLabel* FLabelCommentaireTCP;
  TQzCustomCheckBoxGroupBox* FGBUDP;
  QPushButton* FPortUDP;
  QPushButton* FEditMulticast;
  QLabel* FLabelCommentaireUDP;
  TQzCustomGroupBox* FGBIPv6;
  TQzCheckBox* FCbIPv6;
  QColor FCouleurTitreTCP = Qt::black;
  QColor FCouleurCommentaireUDP = Qt::black;
};

// The product's page: its texts, no message, always modifiable.
class TFrameParametresPublicationServeurBravik : public TFrameParametresPublicationServeurAvecUDP {
 public:
  TFrameParametresPublicationServeurBravik(QWidget* AOwner, TGestionServeurAdministre* AServeur);

 protected:
  void GetEtatSaisie(bool AActifTcp, QString& AMessage, bool& AAfficherMessage, bool& AModifiable) override;
};

// The page maker of the tab "PARAMETRESCONNEXION".
QWidget* CreerPageParametresPublication(QWidget* AOwner, TGestionServeurAdministre* AServeur);
