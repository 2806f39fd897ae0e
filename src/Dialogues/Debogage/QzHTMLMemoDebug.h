#pragma once
// The HTML source memo of the developer commands: an editor that colours tags, attribute names and quoted values,
// underlines unknown tag names in wavy red, proposes the dialect's words in a drop-down list, indents like the
// line above and re-indents the whole text. The source window shows a text in it, modally, placed where the last
// debug window was closed. Under the memo, full width, the conversion button turns the text into a string
// expression and, lowest, "Apply" hands the text to the apply procedure (when there is one) and closes with OK;
// Escape closes without applying.

#include "CommunProduits/Affichage/Saisies/QzEditEntier.h"
#include "Dessin/I_HTMLDebug.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QBasicTimer>
#include <QPointer>
#include <QTextEdit>

class TQzButton;
class TEditeurHTMLMemoDebug;

ORQ_TEXTE(QzHTMLMemoDebug_RS_Titre, "Source HTML")
ORQ_TEXTE(QzHTMLMemoDebug_RS_Appliquer, "Apply")
ORQ_TEXTE(QzHTMLMemoDebug_RS_Convertir, "Convertir en chaîne")

// The drop-down list of the memo's suggestions: accepting an item puts it in the memo.
class TSuggestListBoxHTMLMemoDebug : public TSuggestListBox {
 public:
  explicit TSuggestListBoxHTMLMemoDebug(TEditeurHTMLMemoDebug* AMemo);
  void ValiderSuggestion() override;

 private:
  QPointer<TEditeurHTMLMemoDebug> FMemo;
};

class TEditeurHTMLMemoDebug : public QTextEdit {
 public:
  // The delay after the last character before the caret's line is coloured again.
  static constexpr int32_t DelaiRecoloration = 200;

  explicit TEditeurHTMLMemoDebug(QWidget* AOwner);

  // Replaces the word being typed by AMot; a tag name being typed gets its closing tag.
  void InsererSuggestion(const QString& AMot);
  // Re-indents the whole text and, when asked, colours it; the caret stays where it was.
  void Formater(bool AColorer);
  // The text as a quoted string expression.
  void ConvertirEnChaine();

  TSuggestListBoxHTMLMemoDebug* Suggestions() const { return FSuggestions; }
  bool ColorationActive() const { return FColorationActive; }
  bool RecolorationPlanifiee() const { return FMinuterie.isActive(); }
  // What the recolour timer does: the caret's line coloured again.
  void RecolorerLigneCourante();

 protected:
  void keyPressEvent(QKeyEvent* AEvenement) override;
  void timerEvent(QTimerEvent* AEvenement) override;
  void focusOutEvent(QFocusEvent* AEvenement) override;

 private:
  void ColorierLigne(int32_t ALigne);
  void ColorierTout();
  void MettreAJourSuggestions();
  bool RetourArriereIntelligent();
  bool DebutIntelligent();
  void IndenterNouvelleLigne();

  TSuggestListBoxHTMLMemoDebug* FSuggestions = nullptr;
  int32_t FDebutMot = 0;
  int32_t FFinMot = 0;
  bool FColorationActive = false;
  QBasicTimer FMinuterie;
};

class TShowSourceForm : public TFicheModaleSkin {
 public:
  TShowSourceForm(QWidget* AOwner, const QString& AText, TApplyProc AApplyProc);

  TEditeurHTMLMemoDebug* Memo = nullptr;
  TQzButton* BtnConvertir = nullptr;
  TQzButton* BtnApply = nullptr;

  // Hands the memo's text to the apply procedure, when there is one, and closes with OK.
  void Appliquer();

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;
  void showEvent(QShowEvent* AEvenement) override;
  void keyPressEvent(QKeyEvent* AEvenement) override;

 private:
  void Disposer();

  TApplyProc FApplyProc;
  bool FFormate = false;
};

// The source memo the viewer reaches through IHTMLMemoDebug; its windows are owned by the owner's window.
class TQzHTMLMemoDebug : public TObjetInterfacable, public IHTMLMemoDebug {
  ORQ_INTERFACES(TQzHTMLMemoDebug, TObjetInterfacable, IHTMLMemoDebug)

 public:
  explicit TQzHTMLMemoDebug(QWidget* AOwner);

  // Into the memo of the window shown, when there is one.
  void InsererSuggestion(const QString& AMot) override;
  bool AfficherSource(const QString& AText, TRect& ARect, TApplyProc AApplyProc) override;

 private:
  QPointer<QWidget> FOwner;
  QPointer<TEditeurHTMLMemoDebug> FMemo;
};
