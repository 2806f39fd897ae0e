#pragma once
// The telephone numbers of a person or a site: one line per kind of telephone (an icon, the dialling code, the
// number and, on the mobile line, whether text messages are accepted), stacked under a title. The editor sizes
// itself to its visible lines.

#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Texte/Coordonnees/Telephone.h"

#include <array>
#include <functional>

ORQ_TEXTE(QzTelephonesEdit_RS_SMS, "SMS")
ORQ_TEXTE(QzTelephonesEdit_RS_Telephones, "Téléphones")

using TProcedureNumeroDuGenreChanged = std::function<void(TypeGenreTelephone AGenre, const QString& AValeur)>;
using TProcedureIndicatifDuGenreChanged = TProcedureNumeroDuGenreChanged;
using TProcedureAccepteSMSChanged = std::function<void(bool AAccepteSMS)>;

class TQzTelephonesEdit;

class TPanelTelephoneEdition : public TQzCustomSkinPanel {
 public:
  TPanelTelephoneEdition(TQzTelephonesEdit* AOwner, TypeGenreTelephone AGenre);

  TNotifyEvent OnAccepteSMSChange;
  TNotifyEvent OnNumeroChange;
  TNotifyEvent OnIndicatifChange;

  TypeGenreTelephone Genre() const { return FGenre; }
  const QString& Numero() const { return FNumero; }
  void SetNumero(const QString& AValeur) { FNumero = AValeur; }
  const QString& Indicatif() const { return FIndicatif; }
  void SetIndicatif(const QString& AValeur) { FIndicatif = AValeur; }
  bool AccepteSMS() const { return FAccepteSMS; }
  void SetGestionSMS(bool AValeur);
  void SetAccepteSMS(bool AValeur);
  void MettreAJour();
  int32_t LargeurNecessaire();

  TQzNumTelephoneEdit* EditNumero() const { return FEditNumero; }
  TQzIndiceTelephoniqueEdit* EditIndicatif() const { return FEditIndicatif; }
  TQzCheckBox* CheckSMS() const { return FCheckSMS; }

  // The width of the dialling-code field.
  static int32_t LargeurIndicatif(const QFont& APolice, int32_t APPI);

 protected:
  void paintEvent(QPaintEvent* AEvenement) override;
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  void AjusterLargeurs();

  TQzNumTelephoneEdit* FEditNumero;
  TQzIndiceTelephoniqueEdit* FEditIndicatif;
  TQzCheckBox* FCheckSMS;
  QString FNumero;
  QString FIndicatif;
  TypeGenreTelephone FGenre;
  bool FGestionSMS = false;
  bool FAccepteSMS = false;
};

class TQzTelephonesEdit : public TQzCustomSkinPanel {
 public:
  explicit TQzTelephonesEdit(QWidget* AOwner = nullptr);

  TProcedureNumeroDuGenreChanged NumeroDuGenreChanged;
  TProcedureIndicatifDuGenreChanged IndicatifDuGenreChanged;
  TProcedureAccepteSMSChanged AccepteSMSChanged;

  QString GetNumero(TypeGenreTelephone AGenre) const;
  void SetNumero(TypeGenreTelephone AGenre, const QString& ANumero);
  QString GetIndicatif(TypeGenreTelephone AGenre) const;
  void SetIndicatif(TypeGenreTelephone AGenre, const QString& AIndicatif);
  TypeGenresTelephones GenreTelephones() const { return FGenreTelephones; }
  void SetGenreTelephones(TypeGenresTelephones AValeur);
  bool GestionSMS() const { return FGestionSMS; }
  void SetGestionSMS(bool AValeur);
  // The stored values must reach the lines: a layout is queued.
  void Invalider();
  bool AMettreAJour() const { return FAMettreAJour; }
  // Lays the lines out now and sizes the editor to them.
  void Disposer();
  // On a screen of another resolution the editor lays its lines out again and takes their new size.
  void ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) override;

  TPanelTelephoneEdition* Ligne(TypeGenreTelephone AGenre) const { return FLignes[AGenre]; }
  TQzLabel* LabelTitre() const { return FLabelTitre; }

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  void EmpilerLignes();

  bool FGestionSMS = false;
  bool FAccepteSMS = false;
  TQzLabel* FLabelTitre;
  bool FDispositionEnCours = false;
  bool FDispositionDemandee = false;
  std::array<TypeTelephone, 4> FTelephones;
  bool FAMettreAJour = true;
  std::array<TPanelTelephoneEdition*, 4> FLignes{};
  TypeGenresTelephones FGenreTelephones{TGTFixe, TGTMobile, TGTBureau};
};
