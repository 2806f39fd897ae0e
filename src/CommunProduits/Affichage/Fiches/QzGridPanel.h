#pragma once
// TQzCustomGridPanel: a panel that places its controls in the cells of a grid of columns and rows (each of an
// absolute size, a share of what is left, or the size of its controls), and can frame every control's cells in
// the frame colour of the theme. TQzCustomFlowPanel: a panel that lines its controls up from left to right,
// going to the next line when the width is used. Both follow the skin: one placed in a skinned parent takes the
// parent's skin, at the latest when it first paints.

#include "CommunProduits/Affichage/Themes/QzSkinnable.h"
#include "Dessin/Canevas.h"
#include "Dessin/Couleur.h"
#include "Dessin/DrawTypes.h"

#include <QPointer>
#include <QSize>
#include <QWidget>
#include <functional>
#include <vector>

enum class TSizeStyle : uint8_t { ssAbsolute, ssPercent, ssAuto };

struct TElementGrille {
  TSizeStyle SizeStyle = TSizeStyle::ssPercent;
  double Value = 50;
};

struct TElementControle {
  QPointer<QWidget> Control;
  int32_t Column = 0;
  int32_t Row = 0;
  int32_t ColumnSpan = 1;
  int32_t RowSpan = 1;
  // The control's own size, as it was when put in the cell or set since: a left-aligned control keeps it.
  QSize TailleExplicite;
};

class TQzCustomGridPanel : public QWidget, public ISkinnable {
  ORQ_DELEGUER_SKINNABLE(FQzSkinInformations)

 public:
  explicit TQzCustomGridPanel(QWidget* AParent = nullptr);
  TQzCustomSkinnable& QzSkinInformations() { return FQzSkinInformations; }
  // The panel's font (Arial 8 in the theme's text colour), the widget's font too.
  const TPoliceCanevas& Font() const { return FFont; }

  std::vector<TElementGrille> ColumnCollection;
  std::vector<TElementGrille> RowCollection;
  const std::vector<TElementControle>& ControlCollection() const { return FControles; }
  // Puts a control (made a child of the panel) in a cell.
  void AjouterControle(QWidget* AControle, int32_t AColonne, int32_t ALigne, int32_t AColSpan = 1,
                       int32_t ARowSpan = 1);

  bool DrawBorders() const { return FDrawBorders; }
  void SetDrawBorders(bool AValeur);
  TColor Color() const { return FColor; }
  void SetColor(TColor AValeur);

  // Lays the controls out in their cells (after a change of the collections). A control aligned left keeps its
  // explicit size, placed at its cell's top-left corner inside its margins; the others fill their cells.
  void Disposer();
  // The explicit size of a control plus its alignment margins; (0, 0) for an index out of the collection.
  QSize TailleExpliciteAvecMarges(size_t AIndex) const;
  void SetTailleExplicite(size_t AIndex, const QSize& ATaille);
  // Changes the collections together, then lays the controls out once.
  void ModifierCollections(const std::function<void(std::vector<TElementGrille>& AColonnes,
                                                    std::vector<TElementGrille>& ALignes)>& AModification);
  // The rectangle of one cell; empty outside the grid.
  TRect RectCellule(int32_t AColonne, int32_t ALigne) const;
  // The frame of a control's cells: empty when its column or row has a size value of 0; spans clamped to the
  // grid; moved one pixel left (up) off the first column (row) so that neighbouring frames share a line.
  TRect RectBordure(size_t AIndex) const;

 protected:
  void paintEvent(QPaintEvent* AEvenement) override;
  void resizeEvent(QResizeEvent* AEvenement) override;
  bool event(QEvent* AEvenement) override;
  // The panel received a skin; descendants react to it here.
  virtual void SurInitialisationSkin(TQzSkinData*) {}

 private:
  TQzCustomSkinnable FQzSkinInformations{this};
  TPoliceCanevas FFont;
  std::vector<int32_t> Tailles(const std::vector<TElementGrille>& AElements, int32_t ADisponible, bool AColonnes) const;
  std::vector<int32_t> FLargeurs, FHauteurs;
  std::vector<TElementControle> FControles;
  bool FDrawBorders = false;
  TColor FColor;
};

class TQzCustomFlowPanel : public QWidget, public ISkinnable {
  ORQ_DELEGUER_SKINNABLE(FQzSkinInformations)

 public:
  explicit TQzCustomFlowPanel(QWidget* AParent = nullptr);
  TQzCustomSkinnable& QzSkinInformations() { return FQzSkinInformations; }
  const TPoliceCanevas& Font() const { return FFont; }
  // Lines the visible controls up, in the order they were added, from left to right and then down.
  void Disposer();

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;
  void childEvent(QChildEvent* AEvenement) override;
  bool event(QEvent* AEvenement) override;
  virtual void SurInitialisationSkin(TQzSkinData*) {}

 private:
  TQzCustomSkinnable FQzSkinInformations{this};
  TPoliceCanevas FFont;
};

using TQzGridPanel = TQzCustomGridPanel;
using TQzFlowPanel = TQzCustomFlowPanel;
