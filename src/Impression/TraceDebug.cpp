/*
 * Draws a dash-dot frame and then its label on a canvas it does not own. Both drawing steps copy
 * the pen or font, change it in place and leave the putting back to the destructor of a local
 * struct.
 */
#include "Impression/TraceDebug.h"

#include "Dessin/ImpressionDessin.h"

namespace {

constexpr int32_t TailleLibelle = 60;
constexpr int32_t TailleMinLibelle = 5;
constexpr uint8_t Centre = 2;

}  // namespace

void TTraceDebug::EncadrerRectPointille(ICanvas& ACanvas, int32_t ALeft, int32_t ATop, int32_t ARight,
                                        int32_t ABottom, TColor ACouleur) {
  const TStyloCanevas stylo = ACanvas.Pen;
  // The copy has to stay declared before this guard: locals are destroyed in reverse order, so the
  // destructor still finds the pen its reference points to.
  struct TRetour {
    ICanvas& Canvas;
    const TStyloCanevas& Stylo;
    ~TRetour() { Canvas.Pen = Stylo; }
  } retour{ACanvas, stylo};
  ACanvas.Pen.Style = TPenStyle::psDashDot;
  ACanvas.Pen.Color = ACouleur;
  ACanvas.Rectangle(ALeft, ATop, ARight, ABottom);
}

void TTraceDebug::TraceZone(ICanvas& ACanvas, const TRect& ARect, TColor ACouleur, const QString& ATexte) {
  EncadrerRectPointille(ACanvas, ARect.Left, ARect.Top, ARect.Right, ARect.Bottom, ACouleur);
  if (!ATexte.isEmpty()) TraceTexte(ACanvas, ARect, ACouleur, ATexte);
}

void TTraceDebug::TraceTexte(ICanvas& ACanvas, const TRect& ARect, TColor ACouleur, const QString& ATexte) {
  const TPoliceCanevas police = ACanvas.Font;
  struct TRetour {
    ICanvas& Canvas;
    const TPoliceCanevas& Police;
    ~TRetour() { Canvas.Font = Police; }
  } retour{ACanvas, police};
  ACanvas.Font.Color = ACouleur;
  ACanvas.Font.SetSize(TailleLibelle);
  TDessinImp::EcrireTexteAjuste(ACanvas, ARect, ATexte, TailleMinLibelle, Centre, Centre, true, QStringLiteral("."));
}
