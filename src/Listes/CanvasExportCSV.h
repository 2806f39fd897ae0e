#pragma once
// TCanvasExportCSV: the canvas that records what the grid paints into a cell instead of drawing it, to export
// the cell's text, to fit a column to its painted width, to turn a painted cell into a description or an HTML
// hint, or to learn which picture a cell paints. The grid prepares it before each cell
// (PrepareNextCellExportCSV) and reads what was recorded afterwards.
//
// Also the text format of exported lists: LigneExportCSV.

#include "Dessin/Canevas.h"
#include "Listes/Grille/TypesListeTalmeo.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>

enum class TModeExport : uint8_t {
  meCSV,           // plain text collected
  meCalcSize,      // painted width measured
  meCalcInfoCell,  // text or HTML and picture elements collected into a cell description
  meInfosCell      // the last picture only
};

// The text key of a QImage that names the PNG resource it was loaded from.
inline constexpr char16_t CleImageNomRessource[] = u"NomRessource";

class TCanvasExportCSV final : public ICanvas {
 public:
  // AReference gives the font (kept as the recording font) and the measures.
  TCanvasExportCSV(const ICanvas& AReference, int32_t ACellPadding, int32_t APicPadding, TModeExport AMode);

  TModeExport ModeExport() const { return FModeExport; }
  void ViderInfos();
  void PrepareNextCellExportCSV(const TRect& ARect);
  QSize AjouterTexte(int32_t X, int32_t Y, const QString& ATexte);
  void AjouterHtml(const QString& AHtml);
  void UpdateRect(const TRect& ARect);
  int32_t GetWidth() const { return FRect.Width() + FMinOffset - FCellRect.Left; }
  QString GetTexte() const;
  // The size of the text in the recording font.
  QSize MesurerTexte(const QString& ATexte) const;

  // What the grid reads after painting a cell.
  bool AvecGraphic() const { return !FGraphic.isNull(); }
  const QImage& Graphic() const { return FGraphic; }
  TypeInfosCell FInfoCell;
  const TRect& RectPeint() const { return FRect; }

  void FillRect(const TRect&) override {}
  void FrameRect(const TRect&) override {}
  void Rectangle(int32_t, int32_t, int32_t, int32_t) override {}
  void Ellipse(int32_t, int32_t, int32_t, int32_t) override {}
  void RoundRect(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
  void Polygon(const QList<QPoint>&) override {}
  void Polyline(const QList<QPoint>&) override {}
  void LineTo(int32_t X, int32_t Y) override { PenPos = QPoint(X, Y); }
  void TextOut(int32_t X, int32_t Y, const QString& AText) override { AjouterTexte(X, Y, AText); }
  void TextRect(const TRect&, int32_t X, int32_t Y, const QString& AText) override { AjouterTexte(X, Y, AText); }
  void MelangerRect(const TRect&, TColor, uint8_t) override {}
  void DessinerChemin(const QPainterPath&, const QBrush&, const QPen&) override {}
  void Draw(int32_t X, int32_t Y, const QImage& AImage) override;
  void StretchDraw(const TRect& ARect, const QImage& AImage) override;

 private:
  void AjouterImage(const QImage& AImage);

  QString FTextes;
  QImage FGraphic;
  TPoliceCanevas FFont;
  TRect FRect;
  int32_t FMinOffset = 0;
  TRect FCellRect;
  bool FEncodeHtml = false;
  int32_t FCellPadding = 0;
  int32_t FPicPadding = 0;
  TModeExport FModeExport = TModeExport::meCSV;
};

// Trim's text (an item's), the string itself, shared and not copied, when it has nothing to trim.
QString TexteCelluleRogne(const QString& ATexte);

// One exported line: the items joined by the delimiter (Tab for the clipboard, blank for the search index),
// an item quoted when it holds a quote, the delimiter, or a control character, its quotes doubled; a
// line of one empty item is "". The fixed right columns follow, each after a Tab (a title line: a Tab, then
// their titles joined by the delimiter), quoted by the same rule. The line ends with CR LF.
QString LigneExportCSV(const QStringList& AItems, QChar ADelimiteur, const QStringList& AFixesDroite = {},
                       bool ALigneTitre = false);
// The same line appended to ATexte. ATableur: the line goes where a spreadsheet may open it (the clipboard); an item
// that begins with "=", "+", "-" or "@" and is no number ("-3", "-3,5", "1 250,00 %") is copied after an apostrophe,
// as a text, so that the spreadsheet does not run it as a formula.
void AjouterLigneExportCSV(QString& ATexte, const QStringList& AItems, QChar ADelimiteur,
                           const QStringList& AFixesDroite = {}, bool ALigneTitre = false, bool ATableur = false);
