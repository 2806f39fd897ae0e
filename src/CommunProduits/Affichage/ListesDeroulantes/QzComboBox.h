#pragma once
// The drop-down list of the console's forms: fixed height and bold font, a list as wide as its widest item
// (within two thirds of the monitor), a grey default text while nothing is chosen, one marked item drawn with
// an arrow, owner-draw events for the closed box and the open list, and a flag that ignores the mouse wheel.

#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "Dessin/Canevas.h"
#include "Dessin/DrawTypes.h"

#include <QComboBox>
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>

using TQzDrawItem = std::function<void(QWidget* AControl, ICanvas& ACnvs, int32_t AIndex, int32_t AItemWidth,
                                       int32_t AItemHeight, const TRect& ATxtRect, TOwnerDrawState AState)>;
using TQzCalcItemWidth = std::function<int32_t(QWidget* AControl, ICanvas& ACnvs, int32_t AIndex)>;

class TQzComboBox : public QComboBox, public IChangementPPI {
 public:
  explicit TQzComboBox(QWidget* AOwner = nullptr);
  ~TQzComboBox() override;

  TQzDrawItem OnComboBoxDrawItem;
  TQzDrawItem OnClosedBoxDrawItem;
  TQzCalcItemWidth OnCalcItemWidth;
  // Called each time the control loses the focus; an answer Valid false keeps the focus and shows AErrorMsg.
  TValidateEvent OnValidate;
  TNotifyEvent OnExit;
  int32_t ElementMarque = -1;
  bool IgnorerMolette = false;

  const QString& DefaultText() const { return FDefaultText; }
  void SetDefaultText(const QString& AValeur);
  // The index of the text, selected; -1 (the selection unchanged) when it is not in the list.
  int32_t SelectionnerTexte(const QString& ATexte);
  bool FocaliserSiPossible();
  // The width the open list needs.
  int32_t CalculerLargeurListe();
  bool AfficherTexteParDefaut() const;
  // The hint of a text cut in the last item drawn: the full text, then the control's own hint; empty when it fits.
  QString BulleTexteCoupe() const;
  int32_t HauteurElement() const;
  // Draws item AIndex in ARect (the closed box with AFerme) as the control does.
  void DessinerElement(ICanvas& ACanvas, int32_t AIndex, const TRect& ARect, TOwnerDrawState AState);
  TInfoTipWindow* InfoBulle() const { return FInfoBulle; }

  // IChangementPPI: the window's screen changed; the font and the height follow, the open list's width is
  // measured again.
  int32_t PPIActuel() const override { return FPPI; }
  void ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) override;

  void showPopup() override;
  void hidePopup() override;

 protected:
  void paintEvent(QPaintEvent* AEvenement) override;
  void wheelEvent(QWheelEvent* AEvenement) override;
  void focusOutEvent(QFocusEvent* AEvenement) override;
  bool event(QEvent* AEvenement) override;

 private:
  QString FDefaultText;
  bool FLargeurListeARecalculer = true;
  bool FListeOuverte = false;
  int32_t FPPI;
  TRect FRectDernierElement;
  QPointer<TInfoTipWindow> FInfoBulle;
};
