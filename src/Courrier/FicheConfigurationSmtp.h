#pragma once
// The modal dialog around the messaging settings frame: the choice of a stored mail profile of the server, whose
// SMTP configuration replaces the one being edited, and the OK and Cancel buttons.

#include "Courrier/FrameParametresMessagerie.h"
#include "Dialogues/FicheModaleSkin.h"
#include "ServeursAdministres/Messagerie/ServiceProfilsMessagerie.h"

class QMenu;
class TQzButton;
class TQzSkinPanel;

ORQ_TEXTE(FicheConfigurationSmtp_RS_Titre, "Paramètres du serveur SMTP")
ORQ_TEXTE(FicheConfigurationSmtp_RS_RecuperationProfils, "Récupérer un profil d'envoi d'e-mails")
ORQ_TEXTE(FicheConfigurationSmtp_RS_Annuler, "Annuler")
ORQ_TEXTE(FicheConfigurationSmtp_RS_Valider, "Valider")

class TFicheConfigurationSmtp : public TFicheModaleSkin {
 public:
  // AProfils may be nil: no profile is offered.
  TFicheConfigurationSmtp(QWidget* AOwner, const IPtr<IInformationApplication>& AInformationApplication,
                          const IPtr<ISessionsClientsHttp>& ASessionsHttp, const IPtr<IAttente>& AAttente,
                          const IPtr<IServiceProfilsMessagerie>& AProfils, const TypeParametresSmtp& AParametresSmtp,
                          bool AOffrirAnciennesVersionsTLS);

  // The configuration read from the frame.
  TypeConfigSmtp Resultat() { return Frame->LireConfiguration(); }
  const TArrayProfilMessagerie& Profils() const { return FProfils; }
  // Loads that profile's configuration into the frame.
  void ChoisirProfil(qsizetype AIndice);
  // Fills and opens the profile menu.
  void MontrerProfils();
  void Valider();

  TFrameParametresMessagerie* Frame = nullptr;
  TQzSkinPanel* pnlProfilsMessagerie = nullptr;
  TQzButton* btnRecuperationProfils = nullptr;
  TQzSkinPanel* pnlBoutons = nullptr;
  TQzButton* btnAnnuler = nullptr;
  TQzButton* btnValider = nullptr;
  QMenu* popupChoixProfil = nullptr;

 private:
  TArrayProfilMessagerie FProfils;
};

// The console's entry point for a server's SMTP settings: the form shown modally over the current settings;
// true on OK with the new configuration. AProfils may be nil.
bool EditerConfigurationSmtp(QWidget* AOwner, const IPtr<IInformationApplication>& AInformationApplication,
                             const IPtr<ISessionsClientsHttp>& ASessionsHttp, const IPtr<IAttente>& AAttente,
                             const IPtr<IServiceProfilsMessagerie>& AProfils, const TypeParametresSmtp& AParametresSmtp,
                             bool AOffrirAnciennesVersionsTLS, TypeConfigSmtp& ANouvelle);
