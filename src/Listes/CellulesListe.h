#pragma once
// The drawn controls the grid places inside its cells: each is the drawn control of the same kind, invisible
// until a cell's paint places it. And the statistics feed of a grid: what the statistics windows ask of the
// list's columns, levels and cells.

#include "Listes/Grille/QzDrawControls.h"
#include "Listes/Grille/TypesListeTalmeo.h"
#include "Listes/StatistiquesListe.h"

#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <vector>

class TTalmeoListe;
class TAbstractInfoColonneBase;
class THtmlDocument;

// A cell control that takes the look of the title row it stands in.
class IAccepterLookTitre {
 public:
  virtual ~IAccepterLookTitre() = default;
};

// Every in-cell class: the drawn control's constructor, then hidden.
template <class TControle>
class TControleCellule : public TControle {
 public:
  TControleCellule(IHoteDrawControl* AOwner, ICanvas* ACanvas, ICanvas* ACanvasAlt, bool AModeAlterne,
                   TCursor ACurseur)
      : TControle(AOwner, ACanvas, ACanvasAlt, AModeAlterne, ACurseur) {
    this->SetVisible(false);
  }
};

class TCellImage : public TControleCellule<TDrawImage>, public IAccepterLookTitre {
 public:
  using TControleCellule<TDrawImage>::TControleCellule;
};
class TCellGroupedButton : public TControleCellule<TDrawGroupButtons> {
 public:
  using TControleCellule<TDrawGroupButtons>::TControleCellule;
};
class TCellCheckbox : public TControleCellule<TDrawCheckbox> {
 public:
  using TControleCellule<TDrawCheckbox>::TControleCellule;
};
class TCellComboBox : public TControleCellule<TDrawCombobox> {
 public:
  using TControleCellule<TDrawCombobox>::TControleCellule;
};
class TCellRadioButton : public TControleCellule<TDrawRadioButton> {
 public:
  using TControleCellule<TDrawRadioButton>::TControleCellule;
};
class TCellToggleSwitch : public TControleCellule<TDrawToggleSwitch> {
 public:
  using TControleCellule<TDrawToggleSwitch>::TControleCellule;
};
class TCellZoneClick : public TControleCellule<TTransparentZoneClick> {
 public:
  using TControleCellule<TTransparentZoneClick>::TControleCellule;
};

// A cell button that may open a popup menu of the console's kind.
class TCellButton : public TControleCellule<TDrawButton> {
 public:
  using TControleCellule<TDrawButton>::TControleCellule;
  // The menu the button opens (not owned); any other kind of menu is never popped up.
  void SetMenuCellule(QMenu* AMenu);
  QMenu* MenuCellule() const { return FMenuCellule; }
  void AfficherMenu(int32_t AX, int32_t AY) override;

 private:
  QPointer<QMenu> FMenuCellule;
};

// The developer's button that shows the HTML of a cell.
class THtmlDebugButton : public TCellButton {
 public:
  using TCellButton::TCellButton;
  QString Html;
  // The cell's document, valid while the grid lists it among the documents it painted.
  THtmlDocument* Document = nullptr;
};

// The statistics object of a grid: its list half asks the grid (not owned).
class TGenStatsObjectListe : public TGenStatsObject {
 public:
  explicit TGenStatsObjectListe(TTalmeoListe* AListe) : FListe(AListe) {}

  bool PreparerColonne(TAbstractInfoColonneBase* AColonne) override;
  void GetColonnes(std::vector<TAbstractInfoColonneBase*>& AColonnes, QString& ANomTri1, QString& ANomTri2) override;
  QStringList GetNomsNiveaux() override;
  TAbstractInfoColonneBase* GetColonne(int32_t AIndex) override;
  QString LibelleCellule(const TListCoord& ACell) override;
  void MettreEnEvidence(TAbstractInfoColonneBase* AColonneChoisie,
                        TAbstractInfoColonneBase* AColonneSurlignee) override;
  void MontrerCellules(const std::vector<TListCoord>& ACells) override;

 private:
  TTalmeoListe* FListe;
};
