#pragma once
// The single-line input fields of the console: the text field (fixed height, bold font, cue text, blue focus
// frame, an inner button the text never runs under, a tip beside the field for refused input, triple-click
// selection, an Enter key that can answer a modal result, a label look), the masked field, the password field
// with its eye, and the telephone-number and dialling-code fields.

#include "CommunProduits/Affichage/Controles/ActionCommande.h"
#include "CommunProduits/Affichage/Fiches/ChangementEcran.h"
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "CommunProduits/Affichage/Bulles/QzInfoTypeWindow.h"
#include "CommunProduits/Affichage/Saisies/SaisieNumerique.h"
#include "Dessin/Canevas.h"
#include "Dessin/DrawTypes.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/MasqueSaisie.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <memory>

ORQ_TEXTE(QzComCtrls_RS_ReadOnly, "Ce champ ne peut pas être modifié")
ORQ_TEXTE(QzComCtrls_RS_MaxLengthClip,
          "Le nombre de caractères étant limité, seuls les %d premiers ont été pris en compte")
ORQ_TEXTE(QzComCtrls_RS_MasqueIncomplet,
          "La valeur saisie est incomplète. Appuyez sur Échap pour abandonner les modifications")
ORQ_TEXTE(QzComCtrls_RS_TelCaractereInterdit, "Caractère non autorisé pour la saisie d'un numéro de téléphone")
ORQ_TEXTE(QzComCtrls_RS_TelLongueurMax,
          "Nombre maximal de chiffres saisissables est de %d pour un numéro de téléphone")
ORQ_TEXTE(QzComCtrls_RS_IndiceCaractereInterdit, "Caractère non autorisé pour la saisie d'un indice téléphonique")
ORQ_TEXTE(QzComCtrls_RS_IndiceLongueurMax,
          "Nombre maximal de chiffres saisissables est de %d pour un indice téléphonique")

using TModalResultProc = std::function<void(QObject* ASender, int32_t& AModalResult)>;
using TValidateEvent = std::function<void(QObject* ASender, bool& AValid, QString& AErrorMsg)>;
// The masked field's own check on exit: AHandled true accepts the text, false refuses it.
using TValidationMasqueEvent = std::function<void(QObject* ASender, bool& AHandled)>;

// The height of every field: 20 pixels at 96 ppi, at the control's resolution.
int32_t HauteurStandard(const QWidget* AControl);
// The check of a control that lost the focus: a value refused by AOnValidate calls AGarder with the reason
// from the event loop, to take the focus back and show it.
void ValiderALaSortie(QObject* AControle, const TValidateEvent& AOnValidate,
                      const std::function<void(const QString&)>& AGarder);
// The fields' font, Arial 8 bold in the text colour, at APPI.
TPoliceCanevas PoliceCanevasChamp(int32_t APPI);
QFont PoliceChamp(int32_t APPI);
// The font of a field whose window moved from AAncien to ANouveau ppi: the fields' bold font is made again at the
// new resolution; a font a form gave the field keeps its look, its pixel size scaled.
QFont PoliceChampSelonPPI(const QFont& AActuelle, int32_t ANouveau, int32_t AAncien);
// Whether a focus loss is the control's exit: the focus goes to another control of a window that stays shown.
// Switching to another window, opening a menu, hiding or destroying the window is no exit: its handlers may
// already be gone.
bool EstSortieDuControle(const QFocusEvent& AEvenement, const QWidget* AControle);

class TQzCustomEdit : public QLineEdit, public IChangementPPI {
 public:
  // How long a tip stays, and the period of the tracking of the tip and of a press on the inner button.
  static constexpr int32_t DureeMaxInfoBulleMs = 5000;
  static constexpr int32_t PeriodeSuiviMs = 100;

  explicit TQzCustomEdit(QWidget* AOwner = nullptr);
  ~TQzCustomEdit() override;

  TModalResultProc OnModalResult;
  TNotifyEvent OnButtonDown;
  TNotifyEvent OnButtonUp;
  TNotifyEvent OnFocusLost;
  TNotifyEvent OnExit;
  // Called each time the field loses the focus; an answer Valid false keeps the focus and shows AErrorMsg.
  TValidateEvent OnValidate;

  bool BordureToujours = false;
  bool BordureEpaisseSiFocus = false;
  TColor CouleurBordure;

  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool AValeur);
  const QString& TexteInvite() const { return FTexteInvite; }
  void SetTexteInvite(const QString& AValeur);
  bool FocaliserSiPossible();
  // Once: read-only, the panel's background and no frame.
  void AfficherCommeLibelle();

  // The inner button: icon-font characters in a colour (clNone: the text colour), or an image.
  void SetBoutonTexte(const QString& ATexte, TColor ACouleur);
  void SetBoutonImage(const QImage& AImage);
  void SupprimerBouton();
  bool EstBoutonPresent() const;
  const QString& TexteBouton() const { return FTexteBouton; }
  // The button's zone, in the field's coordinates; empty without a button.
  QRect RectBouton() const;

  // The tip beside the field (only while it has the focus); an empty text closes it.
  virtual void AfficherInfoBulle(const QString& ATexte);
  TInfoTipWindow* InfoBulle() const { return FInfoBulle; }
  TMinuterieFenetre& MinuterieSuivi() { return FMinuterie; }
  bool Actif() const { return FActif; }
  // IChangementPPI: the window's screen changed; the font, the height and the inner button follow.
  int32_t PPIActuel() const override { return FPPI; }
  void ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) override;

 protected:
  virtual void SignalerErreurs(TInputErrors) {}
  virtual void BoutonEnfonce();
  virtual void BoutonRelache();
  virtual bool BoutonVisible() const { return true; }
  // The frame's width when focused (the masked field's is always 2).
  virtual int32_t EpaisseurFocus() const;
  // Where the tip stands, from the field's screen origin.
  virtual int32_t AbscisseInfoBulle(const QPoint& AOrigine) const;
  // Enter answered mrOk: the field's OnExit (the masked field runs its whole exit).
  virtual void SortieParEntree();
  // OnValidate of a left field: a refused value takes the focus back and shows the reason beside the field.
  void ValiderSortie();
  void DemarrerSuivi(int32_t AQuoi);
  void ArreterSuivi(int32_t AQuoi);
  void AppliquerCouleurFond();

  void paintEvent(QPaintEvent* AEvenement) override;
  void keyPressEvent(QKeyEvent* AEvenement) override;
  void mousePressEvent(QMouseEvent* AEvenement) override;
  void mouseReleaseEvent(QMouseEvent* AEvenement) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvenement) override;
  void focusInEvent(QFocusEvent* AEvenement) override;
  void focusOutEvent(QFocusEvent* AEvenement) override;
  void timerEvent(QTimerEvent* AEvenement) override;
  void changeEvent(QEvent* AEvenement) override;
  void resizeEvent(QResizeEvent* AEvenement) override;

  // The messages of a key the field handled: the read-only and paste-limit messages.
  QString MessagesTouche(const QKeyEvent& AEvenement) const;

 private:
  QSize TailleZoneBouton() const;
  void AjusterMarges();

  QString FTexteInvite;
  QString FTexteBouton;
  TColor FCouleurBouton;
  QImage FImageBouton;
  QPointer<TInfoTipWindow> FInfoBulle;
  TMinuterieFenetre FMinuterie{this};
  int32_t FDureeSuivi = 0;
  QPoint FDecalageInfoBulle;
  QPoint FPointAppui;
  bool FSuiviInfoBulle = false;
  bool FSuiviAppui = false;
  int64_t FDernierDoubleClic = 0;
  bool FAfficheCommeLibelle = false;
  bool FActif = false;
  int32_t FPPI;
};

class TQzEdit : public TQzCustomEdit {
 public:
  using TQzCustomEdit::TQzCustomEdit;
};

// The masked field: the text is edited position by position through TEditeurMasque.
class TQzEditMask : public TQzCustomEdit {
 public:
  explicit TQzEditMask(QWidget* AOwner = nullptr);

  const QString& EditMask() const { return FMasque; }
  void SetEditMask(const QString& AMasque);
  // The value, with or without the literals as the mask says.
  QString Valeur() const;
  void SetValeur(const QString& AValeur);
  const TEditeurMasque* Editeur() const { return FEditeur.get(); }
  // Replaces the mask's own check when the field is left: the text passes only when it sets AHandled.
  TValidationMasqueEvent OnValidationMasque;

 protected:
  int32_t EpaisseurFocus() const override { return 2; }
  int32_t AbscisseInfoBulle(const QPoint& AOrigine) const override;
  void SortieParEntree() override;
  void keyPressEvent(QKeyEvent* AEvenement) override;
  void focusInEvent(QFocusEvent* AEvenement) override;
  void focusOutEvent(QFocusEvent* AEvenement) override;

 private:
  void Afficher(int32_t ACurseur);
  // The check of a left field: the handler's answer, else every required position of a text changed since the
  // field took the focus is filled.
  bool MasqueValideALaSortie();

  QString FMasque;
  std::unique_ptr<TEditeurMasque> FEditeur;
  bool FModifie = false;
};

class TQzEditPassword : public TQzEdit {
 public:
  explicit TQzEditPassword(QWidget* AOwner = nullptr);

  // 0: an eye that shows the text while held; 1: a button that empties the field; 2: no button (a stored secret is
  // never shown).
  uint8_t ModeBouton() const { return FModeBouton; }
  void SetModeBouton(uint8_t AMode);
  QChar CaractereMasque() const { return FCaractereMasque; }
  void SetCaractereMasque(QChar ACaractere);
  // The text shows while the field is active; no eye then.
  bool RevelerSiActif = false;
  void Reveler();
  void Masquer();
  bool EstMasque() const { return echoMode() != QLineEdit::Normal; }
  bool BoutonVisible() const override;

 protected:
  void BoutonEnfonce() override;
  void BoutonRelache() override;
  void focusInEvent(QFocusEvent* AEvenement) override;
  void focusOutEvent(QFocusEvent* AEvenement) override;

 private:
  QChar FCaractereMasque = u'*';
  uint8_t FModeBouton = 0;
};

// A national telephone number: digits only, laid out from the right in the template of the mask.
class TQzNumTelephoneEdit : public TQzCustomEdit {
 public:
  explicit TQzNumTelephoneEdit(QWidget* AOwner = nullptr);

  void SetMasque(const QString& AMasque);
  int32_t NbChiffresMax() const { return FNbChiffresMax; }
  // Sets the text by code; it is laid out at once.
  void SetTexte(const QString& ATexte);
  // Pastes a text as the paste key does: its digits only, within the limit; the clipboard is left alone.
  void CollerTexte(const QString& ATexte);

 protected:
  virtual QString MessageCaractereInterdit() const;
  virtual QString MessageLongueurMax() const;
  void SignalerErreurs(TInputErrors AErreurs) override;
  void keyPressEvent(QKeyEvent* AEvenement) override;
  void contextMenuEvent(QContextMenuEvent* AEvenement) override;

 private:
  void Disposer();

  bool FEnCours = false;
  QString FModele;
  QString FMasque;
  int32_t FNbChiffresMax = 12;
};

// The dialling code: up to three digits after a "+" drawn at the field's left.
class TQzIndiceTelephoniqueEdit : public TQzNumTelephoneEdit {
 public:
  explicit TQzIndiceTelephoniqueEdit(QWidget* AOwner = nullptr);
  int32_t LargeurPrefixe() const { return FLargeurPrefixe; }

 protected:
  QString MessageCaractereInterdit() const override;
  QString MessageLongueurMax() const override;
  void paintEvent(QPaintEvent* AEvenement) override;
  void changeEvent(QEvent* AEvenement) override;

 private:
  void MesurerPrefixe();
  int32_t FLargeurPrefixe = 0;
};
