/*
 * Turns the rectangles and texts recorded by the layout into a selection, and the node tree into
 * plain text. CalculerSelection walks the flat list, gathers the pieces lying between two points
 * and sorts them; SelectionnerToutTexte calls it with the corners of the document's first
 * rectangle. TexteSelection then relies on that order to put line breaks where the top changes.
 * TexteBrutDocument ignores positions and builds its text recursively, a block being composed
 * apart before it is framed or given a bullet.
 */
#include "Dessin/HtmlSelection.h"

#include "Dessin/HtmlDocument.h"
#include "Plateforme/Rognage.h"

#include <algorithm>

namespace {

const QString CRLF = QStringLiteral("\r\n");

bool Intersecte(const TRect& a, const TRect& b) {
  return std::max(a.Left, b.Left) < std::min(a.Right, b.Right) && std::max(a.Top, b.Top) < std::min(a.Bottom, b.Bottom);
}

// Whether R holds a point (x, AY) with AXMin <= x <= AXMax (R holds x when Left <= x < Right).
bool TientSurLigne(const TRect& R, int32_t AY, int32_t AXMin, int32_t AXMax) {
  if (AY < R.Top || AY >= R.Bottom) return false;
  // The last x held by R is Right - 1: with R from 10 to 20, a span starting at 20 misses it.
  return std::max(R.Left, AXMin) <= std::min(R.Right - 1, AXMax);
}

bool EstPieceTexte(THtmlContent* C) {
  if (C->EstBloc()) return false;
  auto* hi = static_cast<THtmlInLine*>(C);
  return hi->InLineType() == TypeHtmlInLine::hiText && hi->TextAngle() == 0 && !Trim(hi->ClearText()).isEmpty();
}

void Trier(TListTxtInfo& AListe) {
  std::stable_sort(AListe.begin(), AListe.end(), [](const TRectTextInfo& a, const TRectTextInfo& b) {
    if (a.FTxtRect.Top != b.FTxtRect.Top) return a.FTxtRect.Top < b.FTxtRect.Top;
    return a.FTxtRect.Left < b.FTxtRect.Left;
  });
}

bool FinitParCRLF(const QString& D) { return D.endsWith(CRLF); }

void AssurerSautLigne(QString& D) {
  if (!D.isEmpty() && !FinitParCRLF(D)) D += CRLF;
}

const QString& Cadre(bool AHaut) {
  static const QString haut = QStringLiteral("┌") + QString(49, QChar(0x2500)) + QStringLiteral("┐");
  static const QString bas = QStringLiteral("└") + QString(49, QChar(0x2500)) + QStringLiteral("┘");
  return AHaut ? haut : bas;
}

// Recursion bounded by the parser's depth limit.
void TexteNoeud(QString& D, const THtmlContent* N) {
  for (const auto& enfant : N->ChildNodes()) {
    const THtmlContent* C = enfant.get();
    if (C->EstBloc()) {
      const auto type = static_cast<const THtmlBlock*>(C)->BlockType();
      using enum TypeHtmlBlock;
      if (type == hbHead || type == hbMeta || type == hbScript || type == hbLink) continue;
      // A cell does not open a line, so the cells of a row stay side by side.
      if (type != hbTd) AssurerSautLigne(D);
      QString T;
      TexteNoeud(T, C);
      if (Trim(T).isEmpty()) continue;
      if (type == hbLi) T = QStringLiteral("● ") + T;
      if (type == hbTable || type == hbFieldSet) {
        T = Cadre(true) + CRLF + T;
        // The bar also follows the final CRLF, so T no longer ends with a line break and
        // AssurerSautLigne adds one before the bottom frame. Nested tables gain one bar per level.
        T.replace(CRLF, CRLF + QStringLiteral("│ "));
        AssurerSautLigne(T);
        T += Cadre(false) + CRLF;
      } else if (type == hbTd) {
        T += QStringLiteral("│ ");
      }
      D += T;
      continue;
    }
    const auto* hi = static_cast<const THtmlInLine*>(C);
    switch (hi->InLineType()) {
      case TypeHtmlInLine::hiBr: D += CRLF; break;
      case TypeHtmlInLine::hiHr: D += QString(51, QChar(0x2500)) + CRLF; break;
      case TypeHtmlInLine::hiText:
        if (!D.endsWith(u' ')) D += u' ';
        D += hi->ClearText();
        break;
      default: TexteNoeud(D, C);
    }
  }
}

}  // namespace

void CalculerSelection(THtmlDocument& ADocument, const QPoint& A, const QPoint& B, int32_t ALargeur,
                       TListTxtInfo& AListe) {
  AListe.clear();
  // S is the upper point. At equal heights the test is false and S is B, which may lie right of E;
  // the branches on S.x() <= E.x() handle both directions.
  const QPoint S = A.y() < B.y() ? A : B;
  const QPoint E = A.y() < B.y() ? B : A;
  const TRect bande{0, S.y(), ALargeur, E.y() + 1};
  bool dansSel = false;
  for (THtmlContent* C : ADocument.FlatChildNodes()) {
    if (!EstPieceTexte(C)) continue;
    auto* hi = static_cast<THtmlInLine*>(C);
    const std::vector<TRect>& rects = hi->Rects();
    const std::vector<QString>& textes = hi->TextArray();
    for (size_t i = 0; i < rects.size(); ++i) {
      const TRect& R = rects[i];
      if (!Intersecte(R, bande)) continue;
      const bool surS = TientSurLigne(R, S.y(), bande.Left, bande.Right);
      const bool apresS = TientSurLigne(R, S.y(), std::max(bande.Left, S.x()), bande.Right);
      const bool surE = TientSurLigne(R, E.y(), bande.Left, bande.Right);
      const bool avantE = TientSurLigne(R, E.y(), bande.Left, std::min(bande.Right, E.x()));
      const bool dedans = R.Top > bande.Top && R.Bottom < bande.Bottom;
      // dansSel stays true once set, so the list is cleared at most once. A piece touching just
      // one of the two lines, or lying strictly between, proves that the selection covers several
      // lines.
      const bool nouveau = dansSel || dedans || (surS && !surE) || (surE && !surS);
      // Pieces gathered while both points seemed on one line are dropped.
      if (nouveau != dansSel) AListe.clear();
      dansSel = nouveau;
      bool pris;
      if (dansSel)
        pris = apresS || avantE || dedans;
      else if (S.x() <= E.x())
        pris = R.Right >= S.x() && R.Left <= E.x();
      else
        pris = R.Right >= E.x() && R.Left <= S.x();
      if (!pris) continue;
      // A rectangle already taken is not added twice, whichever node it comes from.
      if (std::any_of(AListe.begin(), AListe.end(), [&R](const TRectTextInfo& t) { return t.FTxtRect == R; })) continue;
      // Without a matching entry in textes the piece gets an empty text, which TexteSelection
      // skips.
      AListe.push_back({i < textes.size() ? textes[i] : QString(), R});
    }
  }
  Trier(AListe);
}

void SelectionnerToutTexte(THtmlDocument& ADocument, int32_t ALargeur, TListTxtInfo& AListe) {
  AListe.clear();
  if (!ADocument.DocumentReady()) return;
  const std::vector<TRect>& rects = ADocument.Rects();
  if (rects.empty()) return;
  const TRect& r = rects.front();
  CalculerSelection(ADocument, QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom), ALargeur, AListe);
}

QString TexteSelection(const TListTxtInfo& AListe) {
  QString texte;
  bool premier = true;
  int32_t haut = 0;
  for (const TRectTextInfo& t : AListe) {
    if (t.FTxtInfo.isEmpty()) continue;
    // Pieces must be sorted by top: a different top from the last non-empty piece starts a new
    // line.
    if (!premier && t.FTxtRect.Top != haut) texte += CRLF;
    premier = false;
    haut = t.FTxtRect.Top;
    texte += t.FTxtInfo;
  }
  return texte;
}

QString TexteBrutDocument(THtmlDocument& ADocument) {
  if (!ADocument.DocumentReady()) ADocument.PrepareDocument();
  QString D;
  TexteNoeud(D, &ADocument);
  return D;
}
