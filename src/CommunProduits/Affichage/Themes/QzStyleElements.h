#pragma once
// The standard look of the library's widgets and forms, and the resolution of a widget.
//
// Sizes are designed at 96 pixels per inch (Dessin/EchelleEcran.h). A widget's resolution is the logical
// resolution of the screen it is on; the application's resolution is that of the main window once one is
// declared (DefinirFichePrincipale), else the primary screen's.
//
// The style elements say what the application's style may paint of a widget (its font, its client area, its
// border); everything else is painted by the library in the colours of the skin and of the theme. Forms let the
// style paint their border only, frames and buttons their client and border, flow and grid panels nothing.

#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>

enum class TStyleElement : uint8_t { seFont, seClient, seBorder };
ORQ_ENUM(TStyleElement, seFont, seClient, seBorder)
using TStyleElements = EnumSet<TStyleElement>;

// The main window of the application (none: the primary screen decides the application's resolution).
void DefinirFichePrincipale(QWidget* AFiche);
QWidget* FichePrincipale();
// The logical resolution of the widget's screen; the application's for none.
int32_t PPIControle(const QWidget* AControl);

// A width and a height given at the resolution their control had then, answered at its current resolution.
struct TypeTailleDPI {
  int32_t PPILargeur = 0;
  int32_t PPIHauteur = 0;
  int32_t Largeur = 0;
  int32_t Hauteur = 0;
  QPointer<const QWidget> Control;

  static TypeTailleDPI Creer(const QWidget* AControl);
  void SetLargeur(int32_t AValeur);
  void SetHauteur(int32_t AValeur);
  // Trunc(current resolution × value / resolution it was given at); the value itself when that is unknown.
  int32_t GetLargeur() const;
  int32_t GetHauteur() const;
};

// Nothing for none; else the widget paints its own background, and the style may paint the given elements.
void AppliquerStyleElements(QWidget* AControl, TStyleElements AStyleElements);
// The elements last given (all three for a widget never given any).
TStyleElements StyleElementsDe(const QWidget* AControl);
// The look of an input field, 60 × 20 (not scaled, position kept).
void InitialiserChampSaisie(QWidget* AControl, TStyleElements AStyleElements);
// The look of a button: client and border by the style, 69 × 22 (not scaled).
void InitialiserBouton(QWidget* AControl);
// The widget's look is worked out again (style and palette re-applied, repainted).
void RecreerFenetre(QWidget* AControl);
// The resolution a form's sizes are given at.
void SetPPIFiche(QWidget* AFiche, int32_t APPI);
int32_t PPIFiche(const QWidget* AFiche);
// The defaults of every form: the panel background, the border only by the style (nothing when non-client areas
// cannot be themed), sizes given at 96 ppi, Arial 8 at 11 pixels.
void InitialiserFiche(QWidget* AFiche);
// The side of the check mark of a menu item at the application's resolution, or at APPI.
int32_t HauteurCocheMenu();
int32_t HauteurCocheMenu(int32_t APPI);
