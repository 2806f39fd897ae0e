#pragma once
// The layout-tree debugger of the HTML viewer: a developer window that shows the node tree of the viewer's
// document (each node's tag in bold red, a colour sample and its debug line), and for the selected node its
// properties and the rectangles where layout and drawing disagree, scrolling the viewer to it and framing it.
// The scroll-bar button marks the nodes whose drawn rectangles differ from their computed ones.
//
// The window is owned by the viewer's form; the viewer holds it through IHtmlTVDebugger and frees it when it
// renders or reloads its document, so the tree never outlives the nodes it shows.

#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "Dessin/I_HTMLDebug.h"

#include <QPointer>
#include <memory>
#include <vector>

class QPlainTextEdit;
class THtmlContent;
class TQzCustomHTMLViewer;
class TQzSkinListeBoutonImage;
class TQzTreeviewListe;
struct TypeTreeNode;

class TQzHtmlDebugger : public TQzSkinForm {
 public:
  // The glyph of the scroll-bar button that compares the rectangles.
  static constexpr char16_t GlypheComparerRects = 0xE92E;

  TQzHtmlDebugger(QWidget* AOwner, TQzCustomHTMLViewer* AViewer);
  ~TQzHtmlDebugger() override;

  TQzTreeviewListe* TVDebug = nullptr;
  QPlainTextEdit* Memo = nullptr;
  TQzSkinListeBoutonImage* BoutonComparer = nullptr;

  // The interface the viewer holds; it does not keep the window alive.
  IPtr<IHtmlTVDebugger> Interface();

  // Selects the row of the node without rewriting the memo (the viewer's pointer follows the nodes).
  void SelectionnerContenu(THtmlContent* AContent);
  // Adds the document's tree (root html, its nodes depth first) and expands the root.
  void Remplir();
  // Marks in red and checks the nodes whose drawn rectangles differ from their computed ones in size (only in
  // height for table cells), then selects them in turn.
  void ComparerRects();
  // The memo: the node's debug line, its properties and its differing rectangles; the viewer scrolls to it when
  // it is out of view and frames it.
  void AfficherDetails(const TypeTreeNode& ANode);
  // The node a tree row stands for; none for a row without data.
  static THtmlContent* Contenu(const TypeTreeNode& ANode);

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  class TDonneeNoeud;
  class TRelais;
  void FormCreate();
  void TVDebugChange(uint32_t ANumero, const TypeTreeNode& ANode);
  void TVDebugHint(const TypeTreeNode& ANode, QString& AText);
  void AjouterEnfants(THtmlContent* AContenu, uint32_t ANumero);
  TObject* Donnee(THtmlContent* AContenu);
  void Disposer();

  QPointer<TQzCustomHTMLViewer> FViewer;
  std::vector<std::unique_ptr<TDonneeNoeud>> FDonnees;
};

// The default factory of the tree debugger: a new window over the viewer's form (the main form when it has
// none), skin 1. A control that is not an HTML viewer raises the invalid-cast error.
class TInstanciateurTVDebugger : public TObjetInterfacable, public IInstanciateurTVDebugger {
  ORQ_INTERFACES(TInstanciateurTVDebugger, TObjetInterfacable, IInstanciateurTVDebugger)

 public:
  TInstanciateurTVDebugger() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  IPtr<IHtmlTVDebugger> CreerDebugger(QWidget* AViewer) override;
};

// The default factory of the source window.
class TInstanciateurMemoDebugger : public TObjetInterfacable, public IInstanciateurMemoDebugger {
  ORQ_INTERFACES(TInstanciateurMemoDebugger, TObjetInterfacable, IInstanciateurMemoDebugger)

 public:
  TInstanciateurMemoDebugger() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  IPtr<IHTMLMemoDebug> CreerMemoDebugger(QWidget* AOwner) override;
};

// Gives the application's component services the debuggers' factories and the popup-menu search (the graphic
// layer's start-up; the services are created when there are none yet).
void EnregistrerInstanciateursDebugEtRecherche();
