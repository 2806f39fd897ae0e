#pragma once
// The number field of the settings (a count, a size, a duration, a time of day) and the same field with two
// arrow buttons. The field shows what its TModeleNumerique (SaisieNumerique.h) answers: the text rewritten after
// each change, the value within its bounds, the steps of the arrow, page and wheel keys, and the tip that
// explains refused input.

#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Saisies/SaisieNumerique.h"

#include <QWidget>
#include <functional>

class TQzNumericEdit : public TQzCustomEdit {
 public:
  using TInputErrorsProc = std::function<void(TQzNumericEdit* Sender, TInputErrors AErrors, QString& AErrorsText)>;

  explicit TQzNumericEdit(QWidget* AOwner = nullptr);

  double MinValue() const { return FModele.MinValue(); }
  void SetMinValue(double AValeur);
  double MaxValue() const { return FModele.MaxValue(); }
  void SetMaxValue(double AValeur);
  double Value() const { return FModele.Value(); }
  void SetValue(double AValeur) { AppliquerValeur(AValeur); }
  // Sets the value without OnChange; OnChange is back afterwards, whatever happened.
  void SetValueSansEvenement(double AValeur);
  int32_t Hours() const { return FModele.Hours(); }
  void SetHours(int32_t AHeures);
  int32_t Minutes() const { return FModele.Minutes(); }
  void SetMinutes(int32_t AMinutes);
  QChar CustomSeparator() const { return FModele.CustomSeparator(); }
  void SetCustomSeparator(QChar ASeparateur);
  TypeValueType ValueType() const { return FModele.ValueType(); }
  void SetValueType(TypeValueType AType);
  int32_t Decimal() const { return FModele.Decimal(); }
  void SetDecimal(int32_t ADecimal);
  bool ShowDigits() const { return FModele.ShowDigits(); }
  void SetShowDigits(bool AValeur);
  double Increment() const { return FModele.Increment; }
  void SetIncrement(double AValeur) { FModele.Increment = AValeur; }
  double LargeIncrement() const { return FModele.LargeIncrement; }
  void SetLargeIncrement(double AValeur) { FModele.LargeIncrement = AValeur; }
  bool SupportUpDownKeys = true;
  bool SupportUpDownWheel = true;
  const QString& UnitText() const { return FUnitText; }
  void SetUnitText(const QString& ATexte);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValeur);

  TInputErrorsProc OnInputErrors;
  TNotifyEvent OnValueUp;
  TNotifyEvent OnValueDown;
  // The text changed (typed, set or rewritten).
  TNotifyEvent OnChange;

  const TModeleNumerique& Modele() const { return FModele; }
  // A stepped value: within the bounds, OnValueUp or OnValueDown, the caret kept.
  void ChangerValeur(double AValeur);
  void AjusterTaille();

 protected:
  void SignalerErreurs(TInputErrors AErreurs) override;
  void keyPressEvent(QKeyEvent* AEvenement) override;
  void wheelEvent(QWheelEvent* AEvenement) override;
  void focusOutEvent(QFocusEvent* AEvenement) override;
  void changeEvent(QEvent* AEvenement) override;

 private:
  void AppliquerValeur(double AValeur);
  void Change();
  // The text shown again from the value, normalised as any change is.
  void Reecrire();
  void Reappliquer();
  void DessinerUnite();
  bool Pas(double& AValeur, double& APas) const;
  void ToucheParDefaut(QKeyEvent* AEvenement);

  TModeleNumerique FModele;
  bool FEnCours = false;
  bool FAutoSize = false;
  QString FUnitText;
};

class TQzSpinEdit;

// The number field inside a spin control: Escape, Enter and Tab go to the spin control first.
class TQzSpinNumericEdit : public TQzNumericEdit {
 public:
  using TQzNumericEdit::TQzNumericEdit;

 protected:
  bool event(QEvent* AEvenement) override;
};

// The class of the two spin buttons.
class TFlatHelper : public TQzFlatBoutonImage {
 public:
  using TQzFlatBoutonImage::TQzFlatBoutonImage;
};

class TQzSpinEdit : public QWidget, public IChangementPPI {
 public:
  explicit TQzSpinEdit(QWidget* AOwner = nullptr);

  TQzSpinNumericEdit* Edit() const { return FEdit; }
  TFlatHelper* BoutonHaut() const { return FBoutonHaut; }
  TFlatHelper* BoutonBas() const { return FBoutonBas; }
  double Value() const { return FEdit->Value(); }
  void SetValue(double AValeur) { FEdit->SetValue(AValeur); }
  double Increment() const { return FEdit->Increment(); }
  void SetIncrement(double AValeur) { FEdit->SetIncrement(AValeur); }
  bool ReadOnly() const { return FEdit->ReadOnly(); }
  void SetReadOnly(bool AValeur) { FEdit->SetReadOnly(AValeur); }

  // The value went up or down by a button, a key or the wheel.
  TNotifyEvent OnUpButtonClick;
  TNotifyEvent OnDownButtonClick;
  TNotifyEvent OnChange;
  TNotifyEvent OnEditEnter;
  TNotifyEvent OnEditExit;
  TValidateEvent OnEditValidate;
  // The inner field's keys, Sender being the inner field: a key down or up set to 0, or a character typed set to
  // the null character, goes no further.
  using TToucheEvent = std::function<void(QObject* ASender, int& AKey, Qt::KeyboardModifiers AShift)>;
  using TCaractereEvent = std::function<void(QObject* ASender, QChar& AKey)>;
  TToucheEvent OnEditKeyDown;
  TCaractereEvent OnEditKeyPress;
  TToucheEvent OnEditKeyUp;

  // Escape, Enter or Tab in the field; nothing here.
  virtual void ToucheValidation(int /*AKey*/) {}
  // One step of a button.
  void CliquerBouton(QObject* ASender);
  void DisposerBoutons();
  bool FocaliserSiPossible();
  // IChangementPPI: the window's screen changed; the height and the buttons follow.
  int32_t PPIActuel() const override { return FPPI; }
  void ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) override;

 protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;
  void paintEvent(QPaintEvent* AEvenement) override;
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  bool RelayerTouche(QKeyEvent& AEvenement);
  TQzSpinNumericEdit* FEdit;
  TFlatHelper* FBoutonBas;
  TFlatHelper* FBoutonHaut;
  int32_t FPPI;
};
