#pragma once
// The tooltips of the application: one hint window, TQzHintCommun, draws plain texts and rich texts (a text
// that starts with the marker "<talmeohtml!>", optionally followed by a width in square brackets), keeps the
// hint inside the work area, and marks a hint that had to be cut with a red bar and arrow. THintManager
// installs it: the application's tooltip requests of widgets with a hint go to it.
//
// A rich hint stays laid out in its document and painted in its picture: the same hint shown again at the same
// size is neither laid out nor painted again.

#include "CommunProduits/Affichage/Bulles/InfoBulle.h"
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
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

// What a control asks of one of its hints beyond the text: the widest a plain text may be laid out (0: the work
// area's width; never beyond 450 pixels, scaled), after how many milliseconds the control is asked again for the
// hint where the mouse rests (0: never), and after how many milliseconds the hint goes (0 or the largest 32-bit
// integer: it stays until the mouse leaves).
struct TOptionsHint {
  int32_t LargeurMax = 0;
  int32_t DelaiReaffichage = 0;
  int32_t DelaiMasquage = 0;
};

// Routes the tooltip requests of the application's widgets that have a hint to one TQzHintCommun; a widget
// without hint keeps the platform's behaviour. Unless its control asks for a hide delay, the hint stays until the
// mouse leaves its widget. Creating a manager makes the application's hint colour white.
class THintManager : public QObject {
 public:
  THintManager();
  ~THintManager() override;
  // The application's manager, created on first use and freed with the application object; the controls hand
  // their hints to it.
  static THintManager& Application();
  TQzHintCommun* FenetreHint() const { return FFenetre; }
  // Shows AHint for AWidget (what a tooltip request does) next to APoint, the mouse cursor by default, with the
  // control's options; false for an empty hint. The same hint given again when its control is asked again keeps
  // its place and its hide delay.
  bool MontrerHint(QWidget* AWidget, const QString& AHint, std::optional<QPoint> APoint = std::nullopt,
                   const TOptionsHint& AOptions = {});
  // Hides the hint shown for AWidget, or any hint shown without one.
  void CacherHint(QWidget* AWidget = nullptr);
  TMinuterieFenetre& MinuterieReaffichage() { return FMinuterieReaffichage; }
  TMinuterieFenetre& MinuterieMasquage() { return FMinuterieMasquage; }

 protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;
  void timerEvent(QTimerEvent* AEvenement) override;

 private:
  void Masquer();
  // Sends the widget of the shown hint a tooltip request where the mouse rests, while it rests on it.
  void Reevaluer();

  QPointer<TQzHintCommun> FFenetre;
  QPointer<QWidget> FWidget;
  QString FHint;
  TOptionsHint FOptions;
  bool FReevaluation = false;
  TMinuterieFenetre FMinuterieReaffichage{this};
  TMinuterieFenetre FMinuterieMasquage{this};
};

