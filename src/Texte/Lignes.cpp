#include "Texte/Lignes.h"

namespace {

QStringView Saut(TTextLineBreakStyle style) { return style == tlbsLF ? QStringView(u"\n") : QStringView(u"\r\n"); }

// A text without the break string: lines cut at the last space within the width, or at the width.
void CouperSansSaut(QStringView texte, QStringView saut, int largeur, QString& sortie) {
  while (texte.size() > largeur) {
    qsizetype coupe = largeur;
    while (coupe >= 1 && texte[coupe - 1] != u' ') --coupe;
    if (coupe < 1) coupe = largeur;
    sortie.append(texte.left(coupe)).append(saut);
    texte = texte.mid(coupe);
  }
  sortie.append(texte);
}

}  // namespace

QString AjusterSautsDeLigne(QStringView texte, TTextLineBreakStyle style) {
  const QStringView saut = Saut(style);
  QString sortie;
  sortie.reserve(texte.size() + texte.size() / 16);
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const QChar c = texte[i];
    if (c == u'\r') {
      if (i + 1 < texte.size() && texte[i + 1] == u'\n') ++i;
      sortie.append(saut);
    } else if (c == u'\n') {
      sortie.append(saut);
    } else {
      sortie.append(c);
    }
  }
  return sortie;
}

QString AjusterSautsDeLigneParDefaut(QStringView texte) { return AjusterSautsDeLigne(texte, DefaultTextLineBreakStyle); }

// Wrapping is defined recursively (a text within the width stays whole, even with breaks in it; a longer one
// is wrapped on each side of its first break); this loop walks the same recursion along the text.
QString CouperLignes(QStringView texte, QStringView saut, int largeur) {
  if (largeur < 1) return texte.toString();
  QString sortie;
  sortie.reserve(texte.size() + texte.size() / largeur * saut.size());
  while (texte.size() > largeur) {
    const qsizetype p = saut.isEmpty() ? -1 : texte.indexOf(saut);
    if (p < 0) break;
    CouperSansSaut(texte.left(p), saut, largeur, sortie);
    sortie.append(saut);
    texte = texte.mid(p + saut.size());
  }
  CouperSansSaut(texte, saut, largeur, sortie);
  return sortie;
}

QString CouperLignesSelonStyle(QStringView texte, int largeur, TTextLineBreakStyle style) {
  return CouperLignes(texte, Saut(style), largeur);
}

QString CouperLignesParDefaut(QStringView texte, int largeur) {
  return CouperLignesSelonStyle(texte, largeur, DefaultTextLineBreakStyle);
}
