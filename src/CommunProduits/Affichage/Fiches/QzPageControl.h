#pragma once
// Three containers of the settings pages: a tabbed page control whose tab height follows the screen's
// resolution, the scrolling area of long pages (no bar it does not need, the wheel, one notice once a resize has
// settled), and a toolbar whose buttons are flat text cells in the colours of a colour set.

#include "CommunProduits/Affichage/Controles/ActionCommande.h"
#include "CommunProduits/Affichage/Fiches/ChangementEcran.h"
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dessin/TypeJeuCouleur.h"

#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

class TQzPageControl : public QTabWidget, public IChangementPPI {
 public:
  // The tab height at 96 ppi.
  static constexpr int32_t HauteurOngletsBase = 20;

  explicit TQzPageControl(QWidget* AOwner = nullptr);

  int32_t HauteurOnglets() const { return FHauteurOnglets; }

  // IChangementPPI: the tabs take the height of the new resolution, always from the 96-ppi one.
  int32_t PPIActuel() const override { return FPPI; }
  void ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) override;

 private:
  int32_t FPPI;
  int32_t FHauteurOnglets;
};

class TQzScrollBox : public QScrollArea {
 public:
  using TScrollEvent = TQzScrollBar::TScrollEvent;
  // The wheel's step when no control inside took it.
  static constexpr int32_t PasMolette = 120;

  explicit TQzScrollBox(QWidget* AOwner = nullptr);

  bool DefilementMolette = true;
  // Called before each scroll of a bar by its arrows, pages or thumb; may change the position.
  TScrollEvent OnHScroll;
  TScrollEvent OnVScroll;
  // Called once a series of resizes has settled.
  TNotifyEvent OnPostResize;

  TMinuterieFenetre& Minuterie() { return FMinuterie; }

 protected:
  virtual void DoPostResize();
  void resizeEvent(QResizeEvent* AEvenement) override;
  void showEvent(QShowEvent* AEvenement) override;
  void timerEvent(QTimerEvent* AEvenement) override;
  void wheelEvent(QWheelEvent* AEvenement) override;

 private:
  void SuivreBarre(QScrollBar* ABarre, const TScrollEvent& AEvenement, int AAction);

  TMinuterieFenetre FMinuterie{this};
};

class TQzToolBar : public QToolBar {
 public:
  explicit TQzToolBar(QWidget* AOwner = nullptr);

  TJeuxCouleurs JeuCouleurs;
  // The background of a button at rest, and the caption of a button at rest or hot.
  TColor CouleurFond;
  TColor CouleurTexte;

  void SetCouleur(TColor ACouleur);
  // A button drawn as a flat text cell.
  QToolButton* AjouterBouton(const QString& ACaption);

  struct TCouleursCellule {
    TColor Texte;
    TColor Fond;
  };
  TCouleursCellule CouleursCellule(bool ASurvole, bool AEnfonce, bool AActif) const;

 protected:
  // The whole bar in its colour: the style's panel would paint its own between and around the buttons.
  void paintEvent(QPaintEvent* AEvenement) override;
};
