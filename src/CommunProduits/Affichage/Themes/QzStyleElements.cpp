/*
 * Keeps a widget's look and resolution data on the widget itself, as dynamic properties, so that
 * it lasts as long as the widget and needs no table here. Resolution is read from the widget's
 * screen at each request, and a missing widget gets the application's answer, which the declared
 * main window supplies through a callback. The Initialiser functions build on
 * AppliquerStyleElements, whose record StyleElementsDe reads back.
 */
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"

#include "Application/Systeme/RestrictionsApiWindows.h"
#include "Dessin/Canevas.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <cmath>

namespace {

constexpr char ProprieteStyleElements[] = "orqStyleElements";
constexpr char ProprietePPIFiche[] = "orqPixelsPerInch";

// Held by QPointer, so a main window that is destroyed reads as none without having to be
// undeclared.
QPointer<QWidget>& Principale() {
  static QPointer<QWidget> fiche;
  return fiche;
}

// Called back at each request rather than stored, so the answer follows the main window to another
// screen. It is 0 while there is no window or no screen to ask.
int32_t PPIFichePrincipale() {
  const QWidget* fiche = Principale();
  if (!fiche || !fiche->screen()) return 0;
  return static_cast<int32_t>(std::lround(fiche->screen()->logicalDotsPerInch()));
}

}  // namespace

void DefinirFichePrincipale(QWidget* AFiche) {
  Principale() = AFiche;
  DefinirSourcePPIEcran(AFiche ? &PPIFichePrincipale : nullptr);
}

QWidget* FichePrincipale() { return Principale(); }

int32_t PPIControle(const QWidget* AControl) {
  if (AControl)
    if (const QScreen* ecran = AControl->screen()) return static_cast<int32_t>(std::lround(ecran->logicalDotsPerInch()));
  return PPIEcran();
}

TypeTailleDPI TypeTailleDPI::Creer(const QWidget* AControl) {
  TypeTailleDPI taille;
  taille.Control = AControl;
  taille.PPILargeur = taille.PPIHauteur = PPIControle(AControl);
  return taille;
}

// Width and height each keep their own resolution, so one may be set on one screen and the other
// after a move to a second.
void TypeTailleDPI::SetLargeur(int32_t AValeur) {
  Largeur = AValeur;
  PPILargeur = PPIControle(Control);
}

void TypeTailleDPI::SetHauteur(int32_t AValeur) {
  Hauteur = AValeur;
  PPIHauteur = PPIControle(Control);
}

int32_t TypeTailleDPI::GetLargeur() const {
  if (PPILargeur <= 0) return Largeur;
  // A width of 15 given at 96 and read at 120 is 120 × 15 / 96 = 18.75, answered as 18. The
  // product is made in 64 bits so that a large width cannot overflow before the division. Once the
  // control is destroyed, the application's resolution takes its place.
  return static_cast<int32_t>(static_cast<int64_t>(PPIControle(Control)) * Largeur / PPILargeur);
}

int32_t TypeTailleDPI::GetHauteur() const {
  if (PPIHauteur <= 0) return Hauteur;
  return static_cast<int32_t>(static_cast<int64_t>(PPIControle(Control)) * Hauteur / PPIHauteur);
}

void AppliquerStyleElements(QWidget* AControl, TStyleElements AStyleElements) {
  if (!AControl) return;
  AControl->setAutoFillBackground(true);
  int bits = 0;
  // One bit for each element, by its rank in the enum: client and border give 2 + 4 = 6.
  // Reordering TStyleElement changes these bits.
  for (const TStyleElement e : AStyleElements) bits |= 1 << static_cast<int>(e);
  AControl->setProperty(ProprieteStyleElements, bits);
}

TStyleElements StyleElementsDe(const QWidget* AControl) {
  const QVariant v = AControl ? AControl->property(ProprieteStyleElements) : QVariant();
  // An absent property differs from a stored 0: the first means all three elements, the second is
  // an empty set that was given on purpose.
  if (!v.isValid()) return TStyleElements{TStyleElement::seFont, TStyleElement::seClient, TStyleElement::seBorder};
  TStyleElements elements;
  for (const TStyleElement e : {TStyleElement::seFont, TStyleElement::seClient, TStyleElement::seBorder})
    if (v.toInt() & (1 << static_cast<int>(e))) elements += e;
  return elements;
}

void InitialiserChampSaisie(QWidget* AControl, TStyleElements AStyleElements) {
  if (!AControl) return;
  AppliquerStyleElements(AControl, AStyleElements);
  AControl->resize(60, 20);
}

void InitialiserBouton(QWidget* AControl) {
  if (!AControl) return;
  AppliquerStyleElements(AControl, TStyleElements{TStyleElement::seClient, TStyleElement::seBorder});
  AControl->resize(69, 22);
}

void RecreerFenetre(QWidget* AControl) {
  if (!AControl) return;
  QStyle* style = AControl->style();
  style->unpolish(AControl);
  style->polish(AControl);
  AControl->update();
}

void SetPPIFiche(QWidget* AFiche, int32_t APPI) {
  if (AFiche) AFiche->setProperty(ProprietePPIFiche, APPI);
}

int32_t PPIFiche(const QWidget* AFiche) {
  const QVariant v = AFiche ? AFiche->property(ProprietePPIFiche) : QVariant();
  // A form given no resolution of its own is taken to be sized for the screen it is on.
  return v.isValid() ? v.toInt() : PPIControle(AFiche);
}

void InitialiserFiche(QWidget* AFiche) {
  if (!AFiche) return;
  QPalette palette = AFiche->palette();
  palette.setColor(QPalette::Window, TColorVersQColor(CouleurFondPanneau()));
  AFiche->setPalette(palette);
  const TStyleElements cible = RestrictionsApiWindows().SansThemeZoneNCFenetres
                                   ? TStyleElements{}
                                   : TStyleElements{TStyleElement::seBorder};
  // Must be worked out before AppliquerStyleElements overwrites the record. It is true only when
  // the form goes from some elements to none, so a second call with the same restriction does not
  // polish the form again.
  const bool recreer = cible != StyleElementsDe(AFiche) && cible.EstVide();
  AppliquerStyleElements(AFiche, cible);
  if (recreer) RecreerFenetre(AFiche);
  // Describes the sizes, not the screen: on a 144 ppi screen PPIFiche still answers 96 while
  // PPIControle answers 144.
  SetPPIFiche(AFiche, 96);
  TPoliceCanevas police;
  InitialiserPoliceDefaut(&police);
  police.Height = -11;
  AFiche->setFont(police.VersQFont());
}

int32_t HauteurCocheMenu() { return HauteurCocheMenu(PPIEcran()); }

int32_t HauteurCocheMenu(int32_t APPI) {
  const QStyle* style = QApplication::style();
  const int32_t cote = style ? style->pixelMetric(QStyle::PM_IndicatorHeight) : 13;
  return ScaleSelonPPI(cote, APPI);
}
