#pragma once
// The spelling dialog "Correcteur orthographique": walks through the errors of a text one by one in its own
// spell-checking editor, lists the suggestions of each and applies one, deletes a repeated word, ignores a word
// until the application ends or adds it to the dictionary. Closing enforces the length limit before the text
// goes back. Callers never build it: they ask the factory TInstanciateurRichEditDialog, which the
// component-service instanciators hand out.
//
// Without AAfficherDirectement the dialog stays hidden until it meets an error, so that a text without errors
// is accepted without the user seeing anything.

#include "CommunProduits/Affichage/Orthographe/I_SpellRichEditDialog.h"
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QPointer>

class QEventLoop;
class TQzButton;
class TQzFlatBoutonImage;
class TQzLabel;
class TQzListBox;
class TQzSkinPanel;
class TQzSpellRichEdit;

ORQ_TEXTE(FicheCP_SpellRichEdit_RS_Titre, "Correcteur orthographique")
ORQ_TEXTE(FicheCP_SpellRichEdit_RS_Fermer, "Fermer")
ORQ_TEXTE(FicheCP_SpellRichEdit_RS_DictionnairesPersonnalises, "Dictionnaires personnalisés")
ORQ_TEXTE(FicheCP_SpellRichEdit_RS_Langues, "Ajout/Suppression de Langues")
ORQ_TEXTE(FicheCP_SpellRichEdit_RS_ErreursPotentielles, "Le texte ci-dessous contient potentiellement des erreurs")
ORQ_TEXTE(FicheCP_SpellRichEdit_RS_DoubleCliquer, "Double cliquer pour appliquer la correction")
ORQ_TEXTE(FicheCP_SpellRichEdit_RS_AppliquerCorrection, "Appliquer la correction")
ORQ_TEXTE(FicheCP_SpellRichEdit_RS_IgnorerTout, "Ignorer tout")
ORQ_TEXTE(FicheCP_SpellRichEdit_RS_AjouterAuDictionnaire, "Ajouter au dictionnaire")
ORQ_TEXTE(FicheCP_SpellRichEdit_RS_SupprimerDoublon, "Supprimer le mot en doublon")
ORQ_TEXTE(FicheCP_SpellRichEdit_RS_TexteTronque,
          "Le texte corrigé est plus long que le maximum autorisé, il va être tronqué")

class TFormSpellRichEdit : public TQzSkinForm {
 public:
  // The associated value of the item that deletes a repeated word.
  static constexpr int32_t DonneeSupprimerDoublon = 2;

  TFormSpellRichEdit(QWidget* AOwner, const TRect& ARect, uint8_t AAlignHoriz, uint8_t AAlignVert,
                     const QString& ATexte, int32_t ALongueurMax, TOnCountCharProc AOnCountChar,
                     TProcValidationCorrection AOnValidation, std::function<void(QObject*)> AOnErreurAffichee,
                     bool AAfficherDirectement);
  ~TFormSpellRichEdit() override;

  // Runs the dialog until it closes: mrOk from BtnFermer, mrCancel from the close box or Escape.
  int32_t ShowModal();
  int32_t ModalResult() const { return FModalResult; }
  // The dialog as the validation event and the factory see it.
  ISpellRichEditDialog* Dialogue();
  // Whether the dialog has ended (its loop returns once the current event is handled).
  bool Terminee() const { return FTerminee; }
  // Whether the form was ever on screen.
  bool AEteAffichee() const { return FAEteAffichee; }

  void BtnFermerClick();
  void BtnAppliquerCorrectionClick();
  void BtnIgnoreAllClick();
  void BtnAddClick();
  void BtnDicosClick();
  void BtnLanguesClick();
  // One step of the error walk.
  void Next();
  TMinuterieFenetre& NextTimer() { return FNextTimer; }

  void AppliquerPosition() override;

  TQzSkinPanel* PanelButtons = nullptr;
  TQzSkinPanel* PanelBoutonAlRight = nullptr;
  TQzButton* BtnFermer = nullptr;
  TQzSkinPanel* PanelBoutonAlClient = nullptr;
  TQzFlatBoutonImage* BtnDicos = nullptr;
  TQzFlatBoutonImage* BtnLangues = nullptr;
  TQzSkinPanel* PanelAlClient = nullptr;
  TQzLabel* LblNotFoundText = nullptr;
  TQzSpellRichEdit* RichEditCorrecteurSaisie = nullptr;
  TQzSkinPanel* PanelAlRight = nullptr;
  TQzLabel* LblSuggestions = nullptr;
  TQzListBox* ListboxSuggestions = nullptr;
  TQzButton* BtnAppliquerCorrection = nullptr;
  TQzButton* BtnIgnoreAll = nullptr;
  TQzButton* BtnAdd = nullptr;

 protected:
  bool event(QEvent* AEvenement) override;
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;
  void timerEvent(QTimerEvent* AEvenement) override;
  void closeEvent(QCloseEvent* AEvenement) override;
  void keyPressEvent(QKeyEvent* AEvenement) override;

 private:
  class TDialogue;

  void Construire();
  void Demarrer();
  void MettreAJourControles(int32_t AAction);
  void SuggestionsDeLaSelection();
  void Terminer(int32_t AResultat);
  void AjouterSuggestions(const QStringList& ASuggestions);

  TRect FRect;
  uint8_t FAlignHoriz = 0;
  uint8_t FAlignVert = 0;
  TProcValidationCorrection FOnValidation;
  std::function<void(QObject*)> FOnErreurAffichee;
  bool FAfficherDirectement = true;
  bool FDoubleClic = false;
  bool FAEteAffichee = false;
  bool FTerminee = false;
  int32_t FModalResult = 0;
  QPointer<QEventLoop> FBoucle;
  TMinuterieFenetre FNextTimer{this};
  IPtr<ISpellRichEditDialog> FDialogue;
};

// The factory: one dialog at a time, held while it is shown.
class TInstanciateurRichEditDialog : public TObjetInterfacable, public IInstanciateurSpellRichEditDialog {
  ORQ_INTERFACES(TInstanciateurRichEditDialog, TObjetInterfacable, IInstanciateurSpellRichEditDialog)

 public:
  TInstanciateurRichEditDialog() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  bool Executer(QWidget* AControle, int32_t ALongueurMax, const TRect& ARect, uint8_t AAlignHoriz,
                uint8_t AAlignVert, const QString& ATexte, QString& ATexteCorrige, TOnCountCharProc AOnCountChar,
                TProcValidationCorrection AOnValidation, std::function<void(QObject*)> AOnErreurAffichee,
                bool AAfficherDirectement) override;
  bool EchangerTexte(const QString& ANouveauTexte, QString& ATexteActuel) override;

  // The form being shown, none outside Executer.
  TFormSpellRichEdit* FicheCourante() const { return FFiche; }

 private:
  IPtr<ISpellRichEditDialog> FDialogue;
  QPointer<TFormSpellRichEdit> FFiche;
};

// Gives the application's component-service instanciators (made when there are none yet) the dialog's factory.
void EnregistrerInstanciateurDialogueRichEdit();
