#pragma once
// The arithmetic of the inline drawing routines of the HTML engine, apart from the layout: how a text run is cut
// into the pieces that may end a line, the box of a turned text, the size an image takes, and the width of an
// input by its kind. Each answer depends only on its arguments, so the routines and their tests share it.

#include "Dessin/DrawTypes.h"
#include "Dessin/HtmlTypes.h"

#include <QChar>
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

// A character after which a line may break: it stays with the word before it.
bool EstSeparateurMot(QChar AChar);

// One piece of a text run: a word followed by its run of separators. SautApres: a CR ended the piece (the CR is
// not part of it) and asks for a line break after it.
struct TMorceauTexte {
  QString Texte;
  bool SautApres = false;
  friend bool operator==(const TMorceauTexte&, const TMorceauTexte&) = default;
};
std::vector<TMorceauTexte> DecouperMorceaux(const QString& ATexte);

// The box of a text turned by AAngle degrees (0 to 359, counter-clockwise) whose extent is ATaille: its width and
// height, and where the text's origin lies in it (the point the turned font writes from).
struct TBoiteTexteTourne {
  int32_t Largeur = 0;
  int32_t Hauteur = 0;
  QPoint Origine;
  friend bool operator==(const TBoiteTexteTourne&, const TBoiteTexteTourne&) = default;
};
TBoiteTexteTourne BoiteTexteTourne(int32_t AAngle, const QSize& ATaille);

// The size of an image: both sizes given (already at zoom: 0 when not given) are taken; one alone keeps the
// picture's proportions; none gives ATailleNaturelle (the picture's own size at zoom and resolution).
QSize TailleImageEnLigne(int32_t ALargeur, int32_t AHauteur, const QSize& AImage, const QSize& ATailleNaturelle);

// The metrics of the inputs fixed at the start of a drawing.
struct TMetriquesSaisie {
  int32_t EspaceComposant = 0;  // gap around an input and before its text
  int32_t LargeurMinSaisie = 0;
  int32_t LargeurMinBouton = 0;
};
// The width of a text or button input of kind AType, from its measured width AW (own width, size attribute or
// value, plus its picture) and its height AH.
int32_t LargeurSaisie(TypeInputAttribute AType, int32_t AW, int32_t AH, bool AValeurVide, const TMetriquesSaisie& AM);
