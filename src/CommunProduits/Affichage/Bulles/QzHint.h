#pragma once
// The tooltips of the application: one hint window, TQzHintCommun, draws plain texts and rich texts (a text
// that starts with the marker "<talmeohtml!>", optionally followed by a width in square brackets), keeps the
// hint inside the work area, and marks a hint that had to be cut with a red bar and arrow. THintManager
// installs it: the application's tooltip requests of widgets with a hint go to it.
//
// A rich hint stays laid out in its document and painted in its picture: the same hint shown again at the same
// size is neither laid out nor painted again.

#include "CommunProduits/Affichage/Bulles/InfoBulle.h"
#include "Dessin/Canevas.h"
#include "Dessin/DrawTypes.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

class THtmlDocument;

class TQzHintCommun : public QWidget {
 public:
  explicit TQzHintCommun(QWidget* AParent = nullptr);
  ~TQzHintCommun() override;

  // The hint's size for a text, its picture prepared; empty without an active form. AMaxWidth limits a
  // plain text (never beyond 450 pixels, scaled); a rich text takes the width of its marker (450 without).
  TRect CalcHintRect(int32_t AMaxWidth, const QString& AHint);
  // Shows the hint prepared for ARect next to the mouse cursor, kept inside the work area.
  void ActivateHint(const TRect& ARect, const QString& AHint, std::optional<QPoint> APoint = std::nullopt);

  const QImage& Image() const { return FImage; }
  const TRect& RectHint() const { return FRectHint; }
  // The width the last rich text was laid out in; the number of layouts of rich texts so far.
  int32_t LargeurMiseEnPage() const { return FLargeurMiseEnPage; }
  int32_t NombreMisesEnPage() const { return FNombreMisesEnPage; }
  bool CoupeEnBas() const { return FCoupeEnBas; }
  bool CoupeADroite() const { return FCoupeADroite; }
  // The font of hints: Arial, 8 points, the theme's main text colour.
  static TPoliceCanevas PoliceHint();

 protected:
  void paintEvent(QPaintEvent* AEvenement) override;

 private:
  void Couper(const TRect& AZone);
  // The picture at the hint's size: the background, and the text inside the margins.
  void PreparerImage(const QString& ATexte, const TPoliceCanevas& APolice, int32_t AMargeH, int32_t AMargeV);
  // Lays a rich text out in AZone (measure only): the hint's rectangle becomes the one the document used.
  void MettreEnPage(const QString& AHtml, const TPoliceCanevas& APolice, const TRect& AZone);
  // The picture at the hint's size with the document painted in it.
  void PeindreDocument();
  static int32_t BasDuDessinHint(const QImage& AImage);

  std::unique_ptr<THtmlDocument> FDocument;
  QImage FImage;
  TRect FRectHint;
  QString FHtml;
  int32_t FLargeurMiseEnPage = 0;
  int32_t FNombreMisesEnPage = 0;
  int32_t FPaddingH = 3;
  int32_t FPaddingV = 1;
  bool FCoupeEnBas = false;
  bool FCoupeADroite = false;
};

// Routes the tooltip requests of the application's widgets that have a hint to one TQzHintCommun; a widget
// without hint keeps the platform's behaviour. The hint stays until the mouse leaves its widget: no pause hides
// it. Creating a manager makes the application's hint colour white.
class THintManager : public QObject {
 public:
  THintManager();
  ~THintManager() override;
  // The application's manager, created on first use and freed with the application object; the controls hand
  // their hints to it.
  static THintManager& Application();
  TQzHintCommun* FenetreHint() const { return FFenetre; }
  // Shows AHint for AWidget (what a tooltip request does) next to APoint, the mouse cursor by default; false
  // for an empty hint.
  bool MontrerHint(QWidget* AWidget, const QString& AHint, std::optional<QPoint> APoint = std::nullopt);
  // Hides the hint shown for AWidget, or any hint shown without one.
  void CacherHint(QWidget* AWidget = nullptr);

 protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;

 private:
  QPointer<TQzHintCommun> FFenetre;
  QPointer<QWidget> FWidget;
};

