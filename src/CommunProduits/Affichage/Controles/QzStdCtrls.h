#pragma once
// The console's versions of five standard controls: a push button that sizes itself to its caption and lines
// up with the buttons of its group, a scroll bar that tells when a scroll begins and ends and can refuse a
// change, a white panel that looks like an edit field and hosts in-place edits, a list view and a track bar.
// Each takes the console's font and its default size, and says what the style may paint of it.

#include "CommunProduits/Affichage/Controles/ActionCommande.h"
#include "CommunProduits/Affichage/Fiches/ChangementEcran.h"
#include "CommunProduits/Affichage/Saisies/I_ControleFacadeEdition.h"
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "Dessin/Canevas.h"
#include "Dessin/DrawTypes.h"

#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <vector>

class TQzButton : public QPushButton, public IChangementPPI {
 public:
  explicit TQzButton(QWidget* AOwner = nullptr);

  QString Caption() const { return text(); }
  // The caption; an auto-sized button takes its size again.
  void SetCaption(const QString& ACaption);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValeur);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValeur);
  const TPoliceCanevas& Police() const { return FPolice; }
  void SetPolice(const TPoliceCanevas& APolice);

  // The buttons of one parent with the same index (-1: none) form a group lined up on its right or left edge.
  TAlignment GroupeAlignement() const { return FGroupeAlignement; }
  void SetGroupeAlignement(TAlignment AValeur);
  int32_t GroupeAlignementIndex() const { return FGroupeAlignementIndex; }
  void SetGroupeAlignementIndex(int32_t AValeur);

  // The size of the caption with 15 pixels (scaled) on each side, at least 69 × 22 (scaled); a right-aligned
  // button keeps its right edge. Then the group is lined up.
  void AjusterTaille();
  // The buttons of the group, in the parent's order or sorted by their left edge.
  bool CollecterGroupe(std::vector<TQzButton*>& AListe, bool ATrier) const;
  void AlignerGroupe();

  // IChangementPPI: the window's screen changed; the font and the size follow.
  int32_t PPIActuel() const override { return FPPIPolice; }
  void ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) override;

 private:
  void AppliquerPolice();

  TPoliceCanevas FPolice;
  bool FAutoSize = true;
  bool FWordWrap = false;
  bool FAjustementEnCours = false;
  TAlignment FGroupeAlignement = TAlignment::taRightJustify;
  int32_t FGroupeAlignementIndex = -1;
  int32_t FPPIPolice = 0;
};

// The scroll codes the scroll events carry.
enum class TScrollCode : uint8_t {
  scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll
};

class TQzScrollBar : public QScrollBar {
 public:
  using TOnBeforeChange = std::function<void(QObject* ASender, bool& AAccept)>;
  using TScrollEvent = std::function<void(QObject* ASender, TScrollCode ACode, int32_t& APosition)>;

  // How long after the last repeat of a held arrow the scroll ends.
  static constexpr int32_t DelaiFinDefilementMs = 250;

  explicit TQzScrollBar(QWidget* AOwner = nullptr, Qt::Orientation AOrientation = Qt::Horizontal);
  ~TQzScrollBar() override;

  TOnBeforeChange OnBeforeChange;
  TNotifyEvent OnChange;
  TNotifyEvent OnBeginScroll;
  TNotifyEvent OnEndScroll;
  TScrollEvent OnScroll;

  int32_t Position() const { return value(); }
  void SetPosition(int32_t APosition) { setValue(APosition); }
  int32_t PageSize() const { return pageStep(); }
  // Moves the thumb without OnChange nor OnScroll.
  void SetPositionSansEvenement(int32_t APosition);
  // Position, range and page at once; a maximum below the page leaves no page.
  void SetParamsEtPage(int32_t AMin, int32_t AMax, int32_t APosition, int32_t APageSize);
  bool EnDefilement() const { return FEnDefilement; }
  TMinuterieFenetre& MinuterieFinDefilement() { return FMinuterie; }

  virtual void DebutDefilement();
  virtual void FinDefilement();
  // One scroll notification: begins or ends the scroll, then OnScroll.
  void Defiler(TScrollCode ACode, int32_t& APosition);

 protected:
  void timerEvent(QTimerEvent* AEvenement) override;
  void mouseReleaseEvent(QMouseEvent* AEvenement) override;
  void keyReleaseEvent(QKeyEvent* AEvenement) override;

 private:
  void Action(int AAction);
  void Changement();

  TMinuterieFenetre FMinuterie{this};
  bool FEnDefilement = false;
  bool FCodeSuivi = false;
  TScrollCode FDernierCode = TScrollCode::scEndScroll;
};

// A panel with the look of an edit field, always the height of one; its caption is its value.
class TQzPanelEdit : public QWidget, public IControleFacadeEdition {
 public:
  explicit TQzPanelEdit(QWidget* AOwner = nullptr);

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& ACaption);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValeur);
  const TPoliceCanevas& Police() const { return FPolice; }

  TRect RectangleEdition(int32_t AGenre) override;
  // Paints the panel on a canvas of its size.
  void Dessiner(ICanvas& ACanvas);

 protected:
  void paintEvent(QPaintEvent* AEvenement) override;
  void resizeEvent(QResizeEvent* AEvenement) override;
  void changeEvent(QEvent* AEvenement) override;

 private:
  QString FCaption;
  TAlignment FAlignment = TAlignment::taLeftJustify;
  TPoliceCanevas FPolice;
};

class TQzListView : public QTreeWidget {
 public:
  explicit TQzListView(QWidget* AOwner = nullptr);
};

class TQzTrackBar : public QSlider {
 public:
  explicit TQzTrackBar(QWidget* AOwner = nullptr);
};
