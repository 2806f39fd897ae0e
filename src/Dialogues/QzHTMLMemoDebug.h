#pragma once
// The source window of the HTML viewer's developer commands: a modal window holding a text in a plain memo,
// placed where the last debug window was closed. With an apply procedure its text can be applied ("Appliquer"
// keeps the window open, "OK" applies and closes); without one it only shows the text.

#include "Dessin/I_HTMLDebug.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QPointer>

class QPlainTextEdit;
class TQzButton;
class TQzSkinPanel;

ORQ_TEXTE(QzHTMLMemoDebug_RS_Titre, "Source HTML")
ORQ_TEXTE(QzHTMLMemoDebug_RS_Appliquer, "Appliquer")
ORQ_TEXTE(QzHTMLMemoDebug_RS_OK, "OK")
ORQ_TEXTE(QzHTMLMemoDebug_RS_Annuler, "Annuler")

class TShowSourceForm : public TFicheModaleSkin {
 public:
  TShowSourceForm(QWidget* AOwner, const QString& AText, TApplyProc AApplyProc);

  QPlainTextEdit* Memo = nullptr;
  TQzSkinPanel* PanelBoutons = nullptr;
  TQzButton* BtnAppliquer = nullptr;
  TQzButton* BtnOK = nullptr;
  TQzButton* BtnAnnuler = nullptr;

  // Hands the memo's text to the apply procedure, when there is one.
  void Appliquer();

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  void Disposer();

  TApplyProc FApplyProc;
};

// The source memo the viewer reaches through IHTMLMemoDebug; its windows are owned by the owner's window.
class TQzHTMLMemoDebug : public TObjetInterfacable, public IHTMLMemoDebug {
  ORQ_INTERFACES(TQzHTMLMemoDebug, TObjetInterfacable, IHTMLMemoDebug)

 public:
  explicit TQzHTMLMemoDebug(QWidget* AOwner);

  void SuggestionSuivante() override {}
  bool AfficherSource(const QString& AText, TRect& ARect, TApplyProc AApplyProc) override;

 private:
  QPointer<QWidget> FOwner;
};
