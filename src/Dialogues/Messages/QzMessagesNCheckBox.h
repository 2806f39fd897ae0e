#pragma once
// The message boxes that the simple-message service shows when no control is embedded: one content frame,
// TFrameNCheckBox (a rich-text area for a bold message title, the message text, a bold question title and the
// question text; a panel of check boxes, radio buttons and choice buttons the caller adds; an optional bottom
// check box), filled through INCheckBoxable, in an information, a confirmation or a general box. The delayed
// variants add a countdown (IDelai) that closes the box as its close box would, and tell the seconds left on the
// left of the button row.
//
// The texts a box puts into its HTML itself are escaped; the message text is HTML only with DisplayHTML, whose
// callers build it from their own templates. Links open through the viewer, as anywhere else.

#include "CommunProduits/Affichage/Controles/ActionCommande.h"
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/Messages/QzMessages.h"

#include <QLabel>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <array>

class TQzHTMLViewer;

ORQ_TEXTE(QzMessagesNCheckBox_RS_ValidationDans_D, "Validation automatique dans %d s")
ORQ_TEXTE(QzMessagesNCheckBox_RS_FermetureDans_D, "Fermeture automatique dans %d s")

// The frame's viewer, made and filled in a unit of its own.
QWidget* CreerZoneTexteNCheckBox(QWidget* AParent);
// Loads AHtml, the viewer fitting it within its width and AHauteurMax.
void ChargerZoneTexteNCheckBox(QWidget* AZone, const QString& AHtml, int32_t AHauteurMax);
class TQzSkinPanel;
class TQzCheckBox;

// A choice button of the frame; recognised by its class.
class TButtonChoix : public TQzButton {
 public:
  using TQzButton::TQzButton;
};

class TFrameNCheckBox : public TQzFrame {
 public:
  static constexpr int32_t HauteurMaximale = 450;
  enum TNumeroTexte : int32_t { ntTitreMessage, ntTexteMessage, ntTitreQuestion, ntTexteQuestion, ntCheckBoxBas };

  explicit TFrameNCheckBox(QWidget* AOwner = nullptr);

  void AjouterCheckBox(const QString& ATexte, const QString& ANom, int32_t APosition, int32_t ANiveau, bool AChecked,
                       TNotifyEvent AOnClick);
  void AjouterRadioButton(const QString& ATexte, const QString& ANom, int32_t APosition, int32_t ANiveau,
                          bool AChecked, TNotifyEvent AOnClick);
  void AjouterBoutonChoix(const QString& ATitre, const QString& ANom, int32_t APosition, TNotifyEvent AOnClick);
  // Texts 0 to 4 are trimmed; an unchanged text rebuilds nothing.
  void SetTexte(int32_t ANumero, const QString& AValue);
  QString Texte(int32_t ANumero) const { return ANumero >= 0 && ANumero < 5 ? FTextes[ANumero] : QString(); }
  void MettreAJourAffichage();
  bool DisplayHTML() const { return FDisplayHTML; }
  void SetDisplayHTML(bool AValeur) { FDisplayHTML = AValeur; }
  bool GetCheckBoxBasChecked() const;
  void SetCheckBoxBasChecked(bool AValeur);
  QWidget* ControleParNom(const QString& ANom) const;
  int32_t NbControlesVisibles() const;
  QString NomIemeControleVisible(int32_t AIeme) const;

  TQzHTMLViewer* HTMLViewer() const;
  // The viewer as a widget.
  QWidget* ZoneTexte() const { return FHTMLViewer; }
  TQzSkinPanel* PanelCheckBox() const { return FPanelCheckBox; }
  TQzCheckBox* CheckBoxBas() const { return FCheckBoxBas; }
  // The rich text of the last rebuild and how many rebuilds were made.
  const QString& TexteRiche() const { return FTexteRiche; }
  int32_t NbReconstructions() const { return FNbReconstructions; }

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;
  // Return in the text goes to the box: the viewer would keep it, and the default button would never get it.
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;

 private:
  void AjouterControle(QWidget* AControle, const QString& ANom, int32_t APosition, int32_t ANiveau,
                       const QString& ATexte, bool AChecked, TNotifyEvent AOnClick);
  void AjusterHauteurPanneau();
  void AjusterLargeurs();

  QWidget* FHTMLViewer = nullptr;
  TQzSkinPanel* FPanelCheckBox = nullptr;
  TQzCheckBox* FCheckBoxBas = nullptr;
  std::array<QString, 5> FTextes;
  bool FDisplayHTML = false;
  QList<QPair<QString, QPointer<QWidget>>> FControles;
  QString FTexteRiche;
  int32_t FNbReconstructions = 0;
  int32_t FDerniereLargeur = -1;
};

// Found with dynamic_cast on the box.
class INCheckBoxable {
 public:
  static constexpr const char* IID = "{AD9A1CDA-A97F-4F4F-8E42-B47B917A2C1F}";
  virtual ~INCheckBoxable() = default;
  virtual QString GetTexteMessage() const = 0;
  virtual QString GetTexteQuestion() const = 0;
  virtual QString GetTexteCheckBoxBas() const = 0;
  virtual QString GetTitreMessage() const = 0;
  virtual QString GetTitreQuestion() const = 0;
  virtual void SetTexteMessage(const QString& AValeur) = 0;
  virtual void SetTexteQuestion(const QString& AValeur) = 0;
  virtual void SetTexteCheckBoxBas(const QString& AValeur) = 0;
  virtual void SetTitreMessage(const QString& AValeur) = 0;
  virtual void SetTitreQuestion(const QString& AValeur) = 0;
  virtual bool GetDisplayHTML() const = 0;
  // Takes effect at the next text change: set it before the message text.
  virtual void SetDisplayHTML(bool AValeur) = 0;
  virtual bool GetCheckBoxBasChecked() const = 0;
  virtual void SetCheckBoxBasChecked(bool AValeur) = 0;
  virtual bool GetCheckBoxBasEnabled() const = 0;
  virtual void SetCheckBoxBasEnabled(bool AValeur) = 0;
  // A name that matches no added control: false, none, or nothing done.
  virtual bool GetCheckBoxChecked(const QString& ANom) const = 0;
  virtual bool GetCheckBoxEnabled(const QString& ANom) const = 0;
  virtual TNotifyEvent GetCheckBoxOnClick(const QString& ANom) const = 0;
  virtual void SetCheckBoxChecked(const QString& ANom, bool AValeur) = 0;
  virtual void SetCheckBoxEnabled(const QString& ANom, bool AValeur) = 0;
  virtual void SetCheckBoxOnClick(const QString& ANom, TNotifyEvent AValeur) = 0;
  virtual int32_t GetNbCheckBox() const = 0;
  virtual QString GetNomIemeCheckBoxVisible(int32_t AIeme) const = 0;
  virtual void AjouterUneCheckBox(const QString& ATexte, int32_t ANiveau, const QString& ANom, int32_t APosition,
                                  bool AChecked, TNotifyEvent AOnClick) = 0;
  virtual void AjouterUnRadioButton(const QString& ATexte, int32_t ANiveau, const QString& ANom, int32_t APosition,
                                    bool AChecked, TNotifyEvent AOnClick) = 0;
  virtual void AjouterUnBouton(const QString& ATitre, const QString& ANom, int32_t APosition,
                               TNotifyEvent AOnClick) = 0;
};

// Fills a box's frame and refits the box after each change.
class TQzCustomNCheckBox : public INCheckBoxable {
 public:
  TQzCustomNCheckBox(TQzCustomBoiteDeDialogue* AParent, TFrameNCheckBox* AFrame)
      : FParent(AParent), FFrameNCheck(AFrame) {}

  QString GetTexteMessage() const override { return FFrameNCheck->Texte(TFrameNCheckBox::ntTexteMessage); }
  QString GetTexteQuestion() const override { return FFrameNCheck->Texte(TFrameNCheckBox::ntTexteQuestion); }
  QString GetTexteCheckBoxBas() const override { return FFrameNCheck->Texte(TFrameNCheckBox::ntCheckBoxBas); }
  QString GetTitreMessage() const override { return FFrameNCheck->Texte(TFrameNCheckBox::ntTitreMessage); }
  QString GetTitreQuestion() const override { return FFrameNCheck->Texte(TFrameNCheckBox::ntTitreQuestion); }
  void SetTexteMessage(const QString& AValeur) override { SetTexte(TFrameNCheckBox::ntTexteMessage, AValeur); }
  void SetTexteQuestion(const QString& AValeur) override { SetTexte(TFrameNCheckBox::ntTexteQuestion, AValeur); }
  void SetTexteCheckBoxBas(const QString& AValeur) override { SetTexte(TFrameNCheckBox::ntCheckBoxBas, AValeur); }
  void SetTitreMessage(const QString& AValeur) override { SetTexte(TFrameNCheckBox::ntTitreMessage, AValeur); }
  void SetTitreQuestion(const QString& AValeur) override { SetTexte(TFrameNCheckBox::ntTitreQuestion, AValeur); }
  bool GetDisplayHTML() const override { return FFrameNCheck->DisplayHTML(); }
  void SetDisplayHTML(bool AValeur) override;
  bool GetCheckBoxBasChecked() const override { return FFrameNCheck->GetCheckBoxBasChecked(); }
  void SetCheckBoxBasChecked(bool AValeur) override { FFrameNCheck->SetCheckBoxBasChecked(AValeur); }
  bool GetCheckBoxBasEnabled() const override;
  void SetCheckBoxBasEnabled(bool AValeur) override;
  bool GetCheckBoxChecked(const QString& ANom) const override;
  bool GetCheckBoxEnabled(const QString& ANom) const override;
  TNotifyEvent GetCheckBoxOnClick(const QString& ANom) const override;
  void SetCheckBoxChecked(const QString& ANom, bool AValeur) override;
  void SetCheckBoxEnabled(const QString& ANom, bool AValeur) override;
  void SetCheckBoxOnClick(const QString& ANom, TNotifyEvent AValeur) override;
  int32_t GetNbCheckBox() const override { return FFrameNCheck->NbControlesVisibles(); }
  QString GetNomIemeCheckBoxVisible(int32_t AIeme) const override {
    return FFrameNCheck->NomIemeControleVisible(AIeme);
  }
  void AjouterUneCheckBox(const QString& ATexte, int32_t ANiveau, const QString& ANom, int32_t APosition,
                          bool AChecked, TNotifyEvent AOnClick) override;
  void AjouterUnRadioButton(const QString& ATexte, int32_t ANiveau, const QString& ANom, int32_t APosition,
                            bool AChecked, TNotifyEvent AOnClick) override;
  void AjouterUnBouton(const QString& ATitre, const QString& ANom, int32_t APosition, TNotifyEvent AOnClick) override;

  TQzHTMLViewer* HtmlViewer() const { return FFrameNCheck->HTMLViewer(); }
  void AjusterBoite();

 private:
  void SetTexte(int32_t ANumero, const QString& AValeur);

  TQzCustomBoiteDeDialogue* FParent;
  TFrameNCheckBox* FFrameNCheck;
};

// A box of the base class B whose content is a TFrameNCheckBox, filled through INCheckBoxable.
template <class B>
class TBoiteNCheckBox : public B, public INCheckBoxable {
 public:
  template <class... A>
  explicit TBoiteNCheckBox(TFrameNCheckBox* AFrame, A&&... AArguments)
      : B(std::forward<A>(AArguments)...), FFrame(AFrame), FAide(this, AFrame) {}

  TFrameNCheckBox* Frame() const { return FFrame; }
  TQzCustomNCheckBox& Aide() { return FAide; }

  QString GetTexteMessage() const override { return FAide.GetTexteMessage(); }
  QString GetTexteQuestion() const override { return FAide.GetTexteQuestion(); }
  QString GetTexteCheckBoxBas() const override { return FAide.GetTexteCheckBoxBas(); }
  QString GetTitreMessage() const override { return FAide.GetTitreMessage(); }
  QString GetTitreQuestion() const override { return FAide.GetTitreQuestion(); }
  void SetTexteMessage(const QString& AValeur) override { FAide.SetTexteMessage(AValeur); }
  void SetTexteQuestion(const QString& AValeur) override { FAide.SetTexteQuestion(AValeur); }
  void SetTexteCheckBoxBas(const QString& AValeur) override { FAide.SetTexteCheckBoxBas(AValeur); }
  void SetTitreMessage(const QString& AValeur) override { FAide.SetTitreMessage(AValeur); }
  void SetTitreQuestion(const QString& AValeur) override { FAide.SetTitreQuestion(AValeur); }
  bool GetDisplayHTML() const override { return FAide.GetDisplayHTML(); }
  void SetDisplayHTML(bool AValeur) override { FAide.SetDisplayHTML(AValeur); }
  bool GetCheckBoxBasChecked() const override { return FAide.GetCheckBoxBasChecked(); }
  void SetCheckBoxBasChecked(bool AValeur) override { FAide.SetCheckBoxBasChecked(AValeur); }
  bool GetCheckBoxBasEnabled() const override { return FAide.GetCheckBoxBasEnabled(); }
  void SetCheckBoxBasEnabled(bool AValeur) override { FAide.SetCheckBoxBasEnabled(AValeur); }
  bool GetCheckBoxChecked(const QString& ANom) const override { return FAide.GetCheckBoxChecked(ANom); }
  bool GetCheckBoxEnabled(const QString& ANom) const override { return FAide.GetCheckBoxEnabled(ANom); }
  TNotifyEvent GetCheckBoxOnClick(const QString& ANom) const override { return FAide.GetCheckBoxOnClick(ANom); }
  void SetCheckBoxChecked(const QString& ANom, bool AValeur) override { FAide.SetCheckBoxChecked(ANom, AValeur); }
  void SetCheckBoxEnabled(const QString& ANom, bool AValeur) override { FAide.SetCheckBoxEnabled(ANom, AValeur); }
  void SetCheckBoxOnClick(const QString& ANom, TNotifyEvent AValeur) override {
    FAide.SetCheckBoxOnClick(ANom, std::move(AValeur));
  }
  int32_t GetNbCheckBox() const override { return FAide.GetNbCheckBox(); }
  QString GetNomIemeCheckBoxVisible(int32_t AIeme) const override { return FAide.GetNomIemeCheckBoxVisible(AIeme); }
  void AjouterUneCheckBox(const QString& ATexte, int32_t ANiveau, const QString& ANom, int32_t APosition,
                          bool AChecked, TNotifyEvent AOnClick) override {
    FAide.AjouterUneCheckBox(ATexte, ANiveau, ANom, APosition, AChecked, std::move(AOnClick));
  }
  void AjouterUnRadioButton(const QString& ATexte, int32_t ANiveau, const QString& ANom, int32_t APosition,
                            bool AChecked, TNotifyEvent AOnClick) override {
    FAide.AjouterUnRadioButton(ATexte, ANiveau, ANom, APosition, AChecked, std::move(AOnClick));
  }
  void AjouterUnBouton(const QString& ATitre, const QString& ANom, int32_t APosition, TNotifyEvent AOnClick) override {
    FAide.AjouterUnBouton(ATitre, ANom, APosition, std::move(AOnClick));
  }

 protected:
  // The keyboard starts on the button that Return presses, not in the text, which comes first in the tab order.
  void showEvent(QShowEvent* AEvenement) override {
    B::showEvent(AEvenement);
    const TQzBDBouton defaut = B::BoutonParDefaut();
    if (defaut != TQzBDBouton::QzBAucun && !B::Bouton(defaut)->hasFocus()) B::DonnerFocusBouton(defaut);
  }

 private:
  TFrameNCheckBox* FFrame;
  TQzCustomNCheckBox FAide;
};

class TQzSkinBoiteDeDialogueNCheckBox : public TBoiteNCheckBox<TQzBoiteDeDialogueGenerale> {
 public:
  TQzSkinBoiteDeDialogueNCheckBox(QWidget* AOwner, TQzBDBoutons ABoutons, const QString& ATitre)
      : TQzSkinBoiteDeDialogueNCheckBox(AOwner, ABoutons, ATitre, new TFrameNCheckBox()) {}

 private:
  TQzSkinBoiteDeDialogueNCheckBox(QWidget* AOwner, TQzBDBoutons ABoutons, const QString& ATitre,
                                  TFrameNCheckBox* AFrame)
      : TBoiteNCheckBox(AFrame, AOwner, ABoutons, ATitre, AFrame) {}
};

class TQzConfirmationNCheckBox : public TBoiteNCheckBox<TQzConfirmation> {
 public:
  TQzConfirmationNCheckBox(QWidget* AOwner, TQzBDBoutons ABoutons)
      : TQzConfirmationNCheckBox(AOwner, ABoutons, new TFrameNCheckBox()) {}

 private:
  TQzConfirmationNCheckBox(QWidget* AOwner, TQzBDBoutons ABoutons, TFrameNCheckBox* AFrame)
      : TBoiteNCheckBox(AFrame, AOwner, ABoutons, AFrame) {}
};

// Always with a Close button, whatever the set given.
class TQzInformationNCheckBox : public TBoiteNCheckBox<TQzInformation> {
 public:
  TQzInformationNCheckBox(QWidget* AOwner, TQzBDBoutons ABoutons)
      : TQzInformationNCheckBox(AOwner, ABoutons, new TFrameNCheckBox()) {}

 private:
  TQzInformationNCheckBox(QWidget* AOwner, TQzBDBoutons ABoutons, TFrameNCheckBox* AFrame)
      : TBoiteNCheckBox(AFrame, AOwner, AFrame, ABoutons) {}
};

// Found with dynamic_cast on the box.
class IDelai {
 public:
  static constexpr const char* IID = "{DB79A92D-6C78-4E8C-AA51-07D518D650BC}";
  virtual ~IDelai() = default;
  // The delay of the running countdown in milliseconds, 0 when none was set or it was stopped.
  virtual int32_t GetDelai() const = 0;
  // Starts or restarts the countdown; 0 stops it.
  virtual void SetDelai(int32_t ADelai) = 0;
  // The time is up: the box closes as its close box would, no button pressed.
  virtual void Expirer() = 0;
};

// The countdown of a box, a child object of it: it dies with the box, so no tick reaches a freed box. Its
// timer stays on after a tick: a box that did not close gets the close again at the next interval. Every second a
// line on the left of the button row tells the seconds left, read on the clock, so that the user knows the box
// answers by itself ("Validation" when it has an OK button, which the end stands for, else "Fermeture").
class TQzCustomDelai : public QObject, public IDelai {
 public:
  explicit TQzCustomDelai(TQzCustomBoiteDeDialogue* ABoite);

  int32_t GetDelai() const override { return FMinuterie.Active() ? FMinuterie.Delai() : 0; }
  void SetDelai(int32_t ADelai) override;
  void Expirer() override;
  TMinuterieFenetre& Minuterie() { return FMinuterie; }
  TMinuterieFenetre& MinuterieSecondes() { return FSecondes; }
  // The seconds left, rounded up; 0 when no countdown runs.
  int32_t SecondesRestantes() const;
  // The line that tells them, none before a countdown was set; hidden when the box has no button row.
  QLabel* Libelle() const { return FLibelle; }
  // Writes the seconds left and places the line beside the buttons (the box calls it when shown or resized).
  void AfficherRestant();

 protected:
  void timerEvent(QTimerEvent* AEvenement) override;

 private:
  QPointer<TQzCustomBoiteDeDialogue> FBoite;
  TMinuterieFenetre FMinuterie{this};
  TMinuterieFenetre FSecondes{this};
  int64_t FFin = 0;
  QPointer<QLabel> FLibelle;
};

template <class B>
class TBoiteAvecDelai : public B, public IDelai {
 public:
  template <class... A>
  explicit TBoiteAvecDelai(A&&... AArguments) : B(std::forward<A>(AArguments)...), FDelai(new TQzCustomDelai(this)) {}

  int32_t GetDelai() const override { return FDelai->GetDelai(); }
  void SetDelai(int32_t ADelai) override { FDelai->SetDelai(ADelai); }
  void Expirer() override { FDelai->Expirer(); }
  TQzCustomDelai* Delai() const { return FDelai; }

 protected:
  void showEvent(QShowEvent* AEvenement) override {
    B::showEvent(AEvenement);
    FDelai->AfficherRestant();
  }
  void resizeEvent(QResizeEvent* AEvenement) override {
    B::resizeEvent(AEvenement);
    FDelai->AfficherRestant();
  }

 private:
  TQzCustomDelai* FDelai;
};

using TQzSkinBoiteDeDialogueNCheckBoxAvecDelai = TBoiteAvecDelai<TQzSkinBoiteDeDialogueNCheckBox>;
using TQzConfirmationNCheckBoxAvecDelai = TBoiteAvecDelai<TQzConfirmationNCheckBox>;
using TQzInformationNCheckBoxAvecDelai = TBoiteAvecDelai<TQzInformationNCheckBox>;
