#pragma once
// The window shown while the user signs in to the mail provider during an interactive OAuth2 grant: from this
// computer (default browser) or from any other device (QR code, address to type), with the code the provider may
// ask for. Meanwhile a timer polls the endpoint that tells whether the sign-in is over, at most one poll at a
// time, and closes the window with OK on any answer but "not yet". A deadline, when given, closes it with
// mrAbort; a "slow_down" answer makes the polls less frequent.

#include "Courrier/RecuperateurJetonsOAuth2.h"
#include "Dialogues/FicheModaleSkin.h"

#include <QBasicTimer>
#include <QImage>
#include <QPointer>

class TClientHttp;
class TCustomTraceur;
class TQzButton;
class TQzEdit;
class TQzFlatBoutonImage;
class TQzGaugeInfinie;
class TQzHTMLViewer;
class TQzLabel;
class TQzPanelTitre;
class TQzSkinPanel;
class TRequeteHttp;
class QLabel;

ORQ_TEXTE(FicheLancementAuthNavigateur_RS_Titre, "Demande d'autorisation")
ORQ_TEXTE(FicheLancementAuthNavigateur_RS_Navigateur, "Faire la demande depuis mon navigateur")
ORQ_TEXTE(FicheLancementAuthNavigateur_RS_Annuler, "Annuler ma demande")
ORQ_TEXTE(FicheLancementAuthNavigateur_RS_DepuisCePoste, "Authentification depuis ce poste")
ORQ_TEXTE(FicheLancementAuthNavigateur_RS_DepuisAutrePeripherique, "Authentification depuis un autre appareil")
ORQ_TEXTE(FicheLancementAuthNavigateur_RS_QRCode, "... en flashant le code ci-dessous ...")
ORQ_TEXTE(FicheLancementAuthNavigateur_RS_Adresse, "... en recopiant l'adresse ci-dessous ...")
ORQ_TEXTE(FicheLancementAuthNavigateur_RS_Code, "Il peut vous être demandé de saisir ou de confirmer ce code :")
ORQ_TEXTE(FicheLancementAuthNavigateur_RS_Patience, "En attente de l'authentification")
ORQ_TEXTE(FicheLancementAuthNavigateur_RS_Copier, "Copier dans le presse-papiers")
ORQ_TEXTE(FicheLancementAuthNavigateur_RS_NavigateurImpossible, "Impossible de lancer votre navigateur par défaut")

inline constexpr int32_t mrAbort = 3;

// The QR code of the text: one pixel per module, a quiet zone of 2 modules, black on white; null when the text
// does not fit in a QR code or when the QR code library is missing.
QImage ImageQRCode(const QString& ATexte);
// The French error of a missing QR code library; empty when it is there.
QString QRCodeIndisponible();

class TFicheLancementAuthNavigateur : public TFicheModaleSkin {
 public:
  TFicheLancementAuthNavigateur(QWidget* AOwner, const QString& ACode, const QString& AAdresse, TClientHttp& AClient,
                                const IPtr<IAttente>& AAttente, const QString& ACheminPoll, bool AHttps,
                                const QString& AEnteteSupplementaire, const QByteArray& ACorpsPoll,
                                int32_t AIntervalleMs, TCustomTraceur* ATraceur, const QString& AExplications);
  ~TFicheLancementAuthNavigateur() override;

  // Past this tick (Horloge), the polling stops and the window closes with mrAbort; ARalentissementMs is added
  // to the interval at each "slow_down" answer.
  void DefinirEcheance(int64_t AEcheance, int32_t ARalentissementMs);
  const TypeReponseHttpOAuth2& DerniereReponse() const { return FDerniere; }
  int32_t IntervalleMs() const { return FIntervalleMs; }
  bool PollEnCours() const { return FRequete != nullptr; }
  int NombrePolls() const { return FNombrePolls; }
  // One timer tick, as the timer runs it.
  void tmPullTimer();

  TQzHTMLViewer* HtlmViewerExplications = nullptr;
  TQzSkinPanel* PanelDemandes = nullptr;
  TQzPanelTitre* LabelDepuisCePoste = nullptr;
  TQzPanelTitre* LabelDepuisAutrePeripherique = nullptr;
  TQzSkinPanel* PanelBoutonNavigateur = nullptr;
  TQzButton* btnNavigateur = nullptr;
  TQzLabel* LabelErreur = nullptr;
  TQzLabel* LabelQRCode = nullptr;
  TQzLabel* LabelAdresse = nullptr;
  TQzLabel* LabelCode = nullptr;
  TQzSkinPanel* PanelFlashCode = nullptr;
  QLabel* imgFlashCode = nullptr;
  TQzSkinPanel* PanelUrl = nullptr;
  TQzEdit* edUrl = nullptr;
  TQzFlatBoutonImage* btnCopierUrl = nullptr;
  TQzSkinPanel* PanelCode = nullptr;
  TQzEdit* edCode = nullptr;
  TQzFlatBoutonImage* btnCopierCode = nullptr;
  TQzSkinPanel* PanelAnnuler = nullptr;
  TQzLabel* LabelPatience = nullptr;
  TQzGaugeInfinie* QzGauge = nullptr;
  TQzButton* btnAnnuler = nullptr;

 protected:
  void timerEvent(QTimerEvent* AEvenement) override;
  void showEvent(QShowEvent* AEvenement) override;
  void hideEvent(QHideEvent* AEvenement) override;

 private:
  void Ajuster();
  void LancerNavigateur();
  void Arreter();

  QString FCode;
  QString FAdresse;
  TClientHttp& FClient;
  IPtr<IAttente> FAttente;
  QString FCheminPoll;
  bool FHttps;
  QString FEntete;
  QByteArray FCorpsPoll;
  int32_t FIntervalleMs;
  TCustomTraceur* FTraceur;
  int64_t FEcheance = 0;
  int32_t FRalentissementMs = 0;
  TypeReponseHttpOAuth2 FDerniere;
  TRequeteHttp* FRequete = nullptr;
  int FNombrePolls = 0;
  QString FQRCodeIndisponible;  // said once the window shows
  QBasicTimer tmPull;
};
