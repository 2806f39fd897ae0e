#pragma once
// The developer windows of the HTML viewer, reached only through these interfaces: the layout-tree debugger and
// the source window, and their factories, which the component-service instanciators hand out
// (InstanciateurDebuggerTreeView, InstanciateurDebuggerMemo). Without a registered factory the viewer's debug
// commands do nothing.

#include "Dessin/DrawTypes.h"
#include "Plateforme/Interface.h"

#include <QString>
#include <functional>

class QWidget;
class THtmlContent;

// Applies an HTML text edited in the source window.
using TApplyProc = std::function<void(const QString& AHtml)>;

struct IHtmlTVDebugger : IInterface {
  ORQ_INTERFACE(IHtmlTVDebugger, IInterface, "{6BFAF9DA-1192-424D-8B28-1A8D20311E52}")
  virtual void SelectionnerContenu(THtmlContent* AContent) = 0;
  // Builds the tree of the viewer's document.
  virtual void Remplir() = 0;
  virtual QWidget* GetFiche() = 0;
};

struct IHTMLMemoDebug : IInterface {
  ORQ_INTERFACE(IHTMLMemoDebug, IInterface, "{9B870640-D837-4F84-99FE-58C6053ABB33}")
  // Replaces the word being typed by the suggestion AMot; the viewer does not use it.
  virtual void InsererSuggestion(const QString& AMot) = 0;
  // Shows the text modally, placed at ARect, which receives the window's bounds when it closes; true when
  // closed with OK.
  virtual bool AfficherSource(const QString& AText, TRect& ARect, TApplyProc AApplyProc) = 0;
};

struct IInstanciateurTVDebugger : IInterface {
  ORQ_INTERFACE(IInstanciateurTVDebugger, IInterface, "{ED2BD2A0-EC5E-4477-9F08-759355C4A3E5}")
  virtual IPtr<IHtmlTVDebugger> CreerDebugger(QWidget* AViewer) = 0;
};

struct IInstanciateurMemoDebugger : IInterface {
  ORQ_INTERFACE(IInstanciateurMemoDebugger, IInterface, "{5924B7BC-FC78-4B02-BFE2-5B5CC76D3977}")
  virtual IPtr<IHTMLMemoDebug> CreerMemoDebugger(QWidget* AOwner) = 0;
};

// The bounds of the last closed debug window, handed to the next one; empty at start.
TRect& RectFenetreDebug();
// Places a debug window from such bounds: nothing for an empty rectangle (the window keeps its own size and
// place); a skinned form takes their size and is placed at their top-left corner; any other window is made
// 800 x 600 (scaled).
void AppliquerRectDebug(const TRect& ARect, QWidget* AControl);
