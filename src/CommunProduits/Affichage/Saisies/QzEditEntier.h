#pragma once
// The whole-number field, its in-place editor with the two entry routines, and the pop-up list of suggestions
// shown under an editor.
//
// The field refuses a wrong keystroke with a beep (the clipboard keys among them) and puts its last good value
// back when its text becomes something else (a paste through the menu). The in-place routine keeps the edit
// running while the value lies outside its bounds: the alert explains it, the initial text comes back
// selected; an edit ended from outside, or whose editor lost the focus, is cancelled instead.

#include "CommunProduits/Affichage/Saisies/EditeurEnPlace.h"
#include "Texte/SaisieEntier.h"

#include <QLineEdit>
#include <QListWidget>

ORQ_TEXTE(QzChampsSaisie_RS_ErreurMinMaxEntier, "Le nombre saisi doit être compris entre %d et %d.")

class TQzEditEntier : public QLineEdit {
 public:
  explicit TQzEditEntier(QWidget* AOwner = nullptr);

  int32_t Valeur() const { return FValeur; }
  void SetValeur(int32_t AValeur);
  void SetBornes(bool ANegatif, int32_t AMin, int32_t AMax);
  // Shows the marker (ATexte becomes it when not empty); the value is 0.
  void SetIndefini(const QString& ATexte);
  void SetVideAutorise(bool AValeur) { FRegles.VideAutorise = AValeur; }
  const TReglesSaisieEntier& Regles() const { return FRegles; }
  bool EstIndefini() const { return FRegles.EstIndefini(text()); }
  bool AvecBornes() const { return FRegles.AvecBornes(); }
  bool DansBornes() const { return FRegles.DansBornes(FValeur); }

 protected:
  void keyPressEvent(QKeyEvent* AEvenement) override;
  void focusOutEvent(QFocusEvent* AEvenement) override;

 private:
  // The class writes its own text: no correction.
  void Ecrire(const QString& ATexte);
  void TexteChange();

  int32_t FValeur = 0;
  TReglesSaisieEntier FRegles;
  bool FMiseAJourEnCours = false;
};

class TChampsSaisieEntier : public TEditeurEnPlace<TQzEditEntier> {
 public:
  explicit TChampsSaisieEntier(QWidget* AOwner);

  bool FObligatoire = false;
  TypeFonctionToucheValidation FFiltreTouches = FiltreToucheRetour;
  TypeToucheDeValidation FToucheValidation = TypeToucheDeValidation::tvAucune;

  // An empty rectangle hides the editor; otherwise it is shown there, redrawn when asked, and focused.
  void AfficherDansRect(const TRect& ARect, bool ARedessiner);

 protected:
  // The arrows up and down too.
  bool ToucheReclamee(int AToucheQt) const override;
  void ToucheEnfoncee(QKeyEvent* AEvenement) override;
};

// True when validated: AValeur then holds the number and AVide whether the text was left empty. AMessage
// replaces the alert of a value outside the bounds when not empty.
bool EditerEntierOuVideDansRect(QWidget* AControle, const TRect& ARect, bool ANegatif, int32_t AMin, int32_t AMax,
                                bool AAutoSelect, bool AObligatoire, TypeFonctionToucheValidation AFiltreTouches,
                                TypeToucheDeValidation& AToucheValidation, int32_t& AValeur, bool& AVide,
                                bool AVideAutorise, bool AIndefini, const QString& AMessage, bool AAnnulerSiInchange);
bool EditerEntierDansRect(QWidget* AControle, const TRect& ARect, bool ANegatif, int32_t AMin, int32_t AMax,
                          bool AAutoSelect, bool AObligatoire, TypeFonctionToucheValidation AFiltreTouches,
                          TypeToucheDeValidation& AToucheValidation, int32_t& AValeur, bool AIndefini,
                          const QString& AMessage, bool AAnnulerSiInchange);

// A bordered tool window above its owner's window, shown without taking the activation; Return or a double
// click takes the line once the event that chose it is over.
class TSuggestListBox : public QListWidget {
 public:
  explicit TSuggestListBox(QWidget* AOwner);

  void MasquerSiVisible();
  void AfficherSansActiver();
  virtual void ValiderSuggestion() = 0;

 protected:
  void keyPressEvent(QKeyEvent* AEvenement) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvenement) override;
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;

 private:
  void PlanifierValidation();

  QPointer<QWidget> FFenetreProprietaire;
};
