/*
 * Keeps chart values in series, and computes and paints what a chart derives from them: axis
 * ticks, gradients, bars and a point-in-polygon test. A value enters a series through TSerie::Add,
 * which may number it and then calls Notifier; that drops the sorted flag, so the next Trier sorts
 * again. Copying a set of series rebuilds each one through the same path. Both scale functions
 * empty the tick list first, choose a step, fill the list and may widen the caller's bounds.
 * DessinerBarreValeur hands a value's rectangle and colour to DessinerBarre, which fills it or
 * passes it to DessinerDegrade.
 */
#include "Dessin/GraphObjects.h"

#include "Dessin/ArithmetiqueCouleurs.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"
#include "Texte/Droite2D.h"
#include "Texte/Point2D.h"

#include <algorithm>
#include <cmath>

ORQ_TEXTE(QzGraphObjects_RS_IndexHorsBornes_DD, "L'indice %d est hors des bornes de la liste (%d éléments).")

namespace {

[[noreturn]] void IndexHorsBornes(int32_t AIndex, int32_t ACount) {
  throw EArgumentOutOfRangeException(Format(QzGraphObjects_RS_IndexHorsBornes_DD, {AIndex, ACount}));
}

// Folds A to Z by adding 32 and compares other characters by code unit, so "AB" equals "ab" but
// "É" and "é" differ. When one text begins the other, the shorter comes first.
int32_t ComparerSansCasseAZ(const QString& A, const QString& B) {
  const auto bas = [](QChar c) { return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c; };
  const qsizetype n = std::min(A.size(), B.size());
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t a = bas(A[i]).unicode(), b = bas(B[i]).unicode();
    if (a != b) return a < b ? -1 : 1;
  }
  return A.size() == B.size() ? 0 : A.size() < B.size() ? -1 : 1;
}

}  // namespace

// ValId and ValSerie are copied too, so Add does not renumber a copy of a value that already had
// its number. ValObject is copied as a pointer: both values then refer to the same caller's
// object.
void TGraphValue::Assign(const TGraphValue& AGraphValue) {
  ValId = AGraphValue.ValId;
  ValSerie = AGraphValue.ValSerie;
  ValSelected = AGraphValue.ValSelected;
  ValColor = AGraphValue.ValColor;
  ValTxtColor = AGraphValue.ValTxtColor;
  ValTxtBrushColor = AGraphValue.ValTxtBrushColor;
  ValName = AGraphValue.ValName;
  ValDouble = AGraphValue.ValDouble;
  ValBrushStyle = AGraphValue.ValBrushStyle;
  ValPenStyle = AGraphValue.ValPenStyle;
  ValPenWidth = AGraphValue.ValPenWidth;
  ValObject = AGraphValue.ValObject;
  ValTag = AGraphValue.ValTag;
  ValPieInfo = AGraphValue.ValPieInfo;
  ValHint = AGraphValue.ValHint;
  ValBrushAlpha = AGraphValue.ValBrushAlpha;
  VecCenterGraphCenterRect = AGraphValue.VecCenterGraphCenterRect;
}

double TGraphValue::ValDoubleNoNan() const { return std::isnan(ValDouble) ? 0.0 : ValDouble; }

QString TGraphValue::ValDoubleToString() const {
  // A NaN value with a non-zero backup therefore shows the backup; a backup of 0 counts as not
  // set.
  const double v = ValDoubleBackup != 0 && ValDouble != 0 ? ValDoubleBackup : ValDouble;  // NaN != 0
  if (std::isnan(v)) return {};
  // 12.5 reads "12.50" and 12 reads "12"; 2.999 has a fractional part and is rounded to "3.00".
  if (v != std::trunc(v)) return Format(QStringLiteral("%.2f"), {v});
  return Format(QStringLiteral("%.0f"), {v});
}

TRect TGraphValue::ValRectMin(int32_t AHauteurDoubleClic) const {
  TRect r = ValRect;
  // A flat bar of height 4 or less grows by the whole height given, not up to it: 3 pixels become
  // 7. Zero and NaN grow upwards like positive values.
  if (r.Height() <= AHauteurDoubleClic) {
    if (ValDoubleNoNan() < 0)
      r.Bottom += AHauteurDoubleClic;
    else
      r.Top -= AHauteurDoubleClic;
  }
  return r;
}

int32_t ComparerValeursGraph(const TGraphValue& A, const TGraphValue& B) {
  const double a = A.ValDoubleNoNan(), b = B.ValDoubleNoNan();
  // The tolerance follows the smaller magnitude but does not drop below 1e-12, so values near zero
  // still compare equal. Around 1000 it is 1e-9.
  const double tolerance = std::max(1e-12 * std::min(std::fabs(a), std::fabs(b)), 1e-12);
  if (std::fabs(a - b) > tolerance) return a < b ? -1 : 1;
  return ComparerSansCasseAZ(A.ValName, B.ValName);
}

TSerie::TSerie(bool AProprietaire, TComparateur AComparateur)
    : FProprietaire(AProprietaire), FComparateur(std::move(AComparateur)) {}

TSerie::~TSerie() {
  // Removed before Clear, so that no listener is called for a series being destroyed.
  OnNotification = nullptr;
  Clear();
}

QImage& TSerie::Motif() {
  // The new image is null, so AvecMotif stays false until the caller gives it a size.
  if (!FMotif) FMotif = std::make_unique<QImage>();
  return *FMotif;
}

TGraphValue* TSerie::Items(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) IndexHorsBornes(AIndex, Count());
  return FValeurs[static_cast<size_t>(AIndex)];
}

// Each addition or removal passes here. A value edited in place does not, and leaves the sorted
// flag as it was.
void TSerie::Notifier(TGraphValue* AValeur, TCollectionNotification AAction) {
  FTrie = false;
  if (OnNotification) OnNotification(AValeur, AAction);
}

TGraphValue* TSerie::Add(TGraphValue* AValeur) {
  FValeurs.push_back(AValeur);
  // The value is already in the list, so its position is Count() - 1. A value that has a number or
  // a series keeps both, and a later sort does not renumber.
  if (FProprietaire && AValeur->ValId == -1 && AValeur->ValSerie == nullptr) {
    AValeur->ValId = Count() - 1;
    AValeur->ValSerie = this;
  }
  Notifier(AValeur, TCollectionNotification::cnAdded);
  return AValeur;
}

TGraphValue* TSerie::AjouterValeur(const QString& ANom, double AValeur, TColor ACouleur, TBrushStyle ABrushStyle) {
  auto* valeur = new TGraphValue;
  valeur->ValName = ANom;
  valeur->ValDouble = AValeur;
  valeur->ValColor = ACouleur;
  valeur->ValBrushStyle = ABrushStyle;
  return Add(valeur);
}

TGraphValue* TSerie::AjouterValeur(const QString& ANom, double AValeur, TColor ACouleur) {
  return AjouterValeur(ANom, AValeur, ACouleur, TBrushStyle::bsSolid);
}

TGraphValue* TSerie::AjouterValeur(const QString& ANom, double AValeur) {
  // Takes the series colour of the moment; changing Couleur afterwards does not recolour the
  // value.
  return AjouterValeur(ANom, AValeur, Couleur, TBrushStyle::bsSolid);
}

void TSerie::Clear() {
  std::vector<TGraphValue*> valeurs;
  // The list is emptied before the first notification: a listener sees a count of 0, and a value
  // it adds goes to the new list without disturbing this loop.
  valeurs.swap(FValeurs);
  for (TGraphValue* v : valeurs) {
    // Notified before the deletion, while the value can still be read.
    Notifier(v, TCollectionNotification::cnDeleting);
    if (FProprietaire) delete v;
  }
}

void TSerie::Trier() {
  if (FTrie) return;
  // The sort is stable, so values the comparer finds equal keep their present order. Without a
  // comparer the order stays and the list is merely marked sorted.
  if (FComparateur)
    std::stable_sort(FValeurs.begin(), FValeurs.end(),
                     [this](const TGraphValue* a, const TGraphValue* b) { return FComparateur(*a, *b) < 0; });
  FTrie = true;
}

void TSerie::Assign(const TSerie& ASerie) {
  // Without this test Clear would empty the very list about to be copied.
  if (&ASerie == this) return;
  Numero = ASerie.Numero;
  Nom = ASerie.Nom;
  Libelle = ASerie.Libelle;
  Couleur = ASerie.Couleur;
  Mediane = ASerie.Mediane;
  Moyenne = ASerie.Moyenne;
  EpaisseurTrait = ASerie.EpaisseurTrait;
  Genre = ASerie.Genre;
  FormePoint = ASerie.FormePoint;
  Reglage1 = ASerie.Reglage1;
  Reglage2 = ASerie.Reglage2;
  AvecMoyenne = ASerie.AvecMoyenne;
  AvecMediane = ASerie.AvecMediane;
  ReglageDouble = ASerie.ReglageDouble;
  ReglageEntier = ASerie.ReglageEntier;
  Masquee = ASerie.Masquee;
  if (AvecMotif() && ASerie.FMotif) *FMotif = *ASerie.FMotif;
  // The listener, comparer, ownership and RectLegende remain this series' own, so the listener
  // hears the old values leave and the copies arrive.
  Clear();
  for (const TGraphValue* v : ASerie.FValeurs) {
    auto* copie = new TGraphValue;
    copie->Assign(*v);
    Add(copie);
  }
}

TSerie* TSeries::Items(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) IndexHorsBornes(AIndex, Count());
  return FSeries[static_cast<size_t>(AIndex)].get();
}

TSerie* TSeries::Add(std::unique_ptr<TSerie> ASerie) {
  FSeries.push_back(std::move(ASerie));
  // Replaces any number the series came with, including one copied by TSerie::Assign. The pointer
  // returned stays valid when the vector grows, since only the unique_ptr moves.
  FSeries.back()->Numero = Count() - 1;
  return FSeries.back().get();
}

void TSeries::Assign(const TSeries& ASeries) {
  if (&ASeries == this) return;
  Clear();
  for (const auto& s : ASeries.FSeries) {
    // The copies own their values and use the default comparer, whatever the source series had.
    auto copie = std::make_unique<TSerie>(true);
    copie->Assign(*s);
    Add(std::move(copie));
  }
}

bool CalculerGraduations(const TSeries* ASeries, double& AMin, double& AMax, QList<double>& AGraduations,
                         int32_t ANbIntervallesMin, bool AAjusterBornes) {
  AGraduations.clear();
  // Written as a negation so that a NaN bound is refused too.
  if (!(AMax > AMin) || !std::isfinite(AMin) || !std::isfinite(AMax)) return false;
  // Stays true without series or values, which then gives whole steps; NaN values are ignored.
  bool entiers = true;
  if (ASeries != nullptr)
    for (int32_t i = 0; i < ASeries->Count() && entiers; ++i) {
      const TSerie* serie = ASeries->Items(i);
      for (int32_t j = 0; j < serie->Count(); ++j) {
        const double v = serie->Items(j)->ValDouble;
        if (!std::isnan(v) && v != std::trunc(v)) {
          entiers = false;
          break;
        }
      }
    }
  static constexpr double Diviseurs[4] = {1, 2, 4, 5};
  const double r = AMax - AMin;
  // Two finite bounds of opposite sign can still overflow when subtracted.
  if (!std::isfinite(r)) return false;
  // Starts from the power of ten nearest on a logarithmic scale: 10 for a range of 20, 100 for a
  // range of 50.
  double D = std::pow(10.0, std::nearbyint(std::log10(r)));
  double s = D;
  // n counts ticks, not intervals. For 0 to 20 with a minimum of 4 and fractional values, step 10
  // gives 3 and is refused; step 5 gives 5, hence 0, 5, 10, 15, 20.
  double n = std::floor(r / s) + 1;
  int k = 0;
  const auto acceptable = [&]() {
    if (n < ANbIntervallesMin) return false;
    if (!AAjusterBornes) {
      const double f = std::floor(AMin / s);
      const double lo = f * s, hi = (n + f - 1) * s;
      // k already points at the next divisor, so e is normally the next finer step. A step is
      // refused when a bound lies exactly e away from its outer tick: from 5 to 30, step 10 is
      // refused and 5 puts ticks on both bounds.
      const double e = k == 4 ? D / 10 : D / Diviseurs[k];
      if (lo + e == AMin || lo - e == AMin || hi + e == AMax || hi - e == AMax) return false;
    }
    if (entiers && s != std::trunc(s)) {
      // A fractional step above 1 is passed over for a finer one: 0 to 10 with a minimum of 4
      // skips 2.5 and takes 2.
      if (s > 1) return false;
      // Asked for more integer intervals than the range holds: fewer are taken.
      s = 1;
      n = std::floor(r) + 1;
    }
    return true;
  };
  // Each pass divides the step; sixty passes go down fifteen decades, beyond any axis worth drawing.
  for (int passe = 0; passe < 60 && !acceptable(); ++passe) {
    if (k == 4) {
      D /= 10;
      k = 0;
    }
    s = D / Diviseurs[k];
    n = std::floor(r / s) + 1;
    ++k;
  }
  // Reached with a step below 1 when the passes ran out before acceptable() could replace it.
  if (entiers && s < 1) {
    s = 1;
    n = std::floor(r) + 1;
  }
  // f is the number of the tick nearest AMin, which may lie above it. From 3 to 17 at step 5, f is
  // 1; the tests below add a tick at each end and the bounds become 0 and 20.
  double f = std::nearbyint(AMin / s);
  if (AAjusterBornes) {
    if (f * s < AMin) AMin = f * s;
    if ((n + f - 1) * s > AMax) AMax = (n + f - 1) * s;
    // A bound up to a fifth of a step outside the outer tick gets no extra tick.
    if (AMin < f * s - s / 5) {
      f -= 1;
      n += 1;
      AMin = f * s;
    }
    // m - 2 is the number of the last tick, so (m - 1) * s is the one after it.
    const double m = n + f + 1;
    if (AMax > (m - 2) * s + s / 5) {
      n += 1;
      AMax = (m - 1) * s;
    }
  }
  constexpr double TicksMax = 10000;
  for (double j = f; j <= f + n - 1 && AGraduations.size() < TicksMax; j += 1) {
    // Multiplied rather than accumulated, so rounding errors do not add up along the axis.
    const double t = j * s;
    if (!AGraduations.contains(t)) AGraduations.append(t);
  }
  return true;
}

double CalculerGraduationsDates(double& AMin, double& AMax, QList<double>& AGraduations, int32_t ANbIntervallesMin,
                                bool AAjusterBornes) {
  AGraduations.clear();
  if (!(AMax > AMin) || !std::isfinite(AMin) || !std::isfinite(AMax)) return 0;
  constexpr double Minute = 1.0 / 1440, Heure = 1.0 / 24;
  // Steps of a fixed length, in days; then months and years.
  static constexpr double Fixes[] = {Minute,     2 * Minute, 5 * Minute, 10 * Minute, 15 * Minute,
                                     30 * Minute, Heure,     2 * Heure,  3 * Heure,   6 * Heure,
                                     12 * Heure,  1,         2,          7,           14};
  static constexpr int32_t Mois[] = {1, 2, 3, 6, 12, 24, 60, 120, 240, 600, 1200, 2400, 6000};
  const double r = AMax - AMin;
  const double n = std::max(1, ANbIntervallesMin);
  // The longest step that still cuts the range into enough intervals.
  int32_t mois = 0;
  // The list ascends, so the last step that fits wins. 365 days with 4 intervals give 2 months, as
  // 3 months give just under 4.
  for (int32_t m : Mois)
    if (r / (m * 30.4375) >= n) mois = m;
  double pas = 0;
  if (mois == 0) {
    pas = Fixes[0];
    for (double f : Fixes)
      if (r / f >= n) pas = f;
  }
  // A tick on a whole second, so that its text reads the time it stands for.
  const auto arrondi = [](double AValeur) { return std::nearbyint(AValeur * 86400) / 86400; };
  constexpr size_t TicksMax = 10000;
  if (mois == 0) {
    // Weeks start on Mondays (day 2 was Monday 1 January 1900).
    const double origine = pas == 7 || pas == 14 ? 2 : 0;
    // A bound that is a tick stays one, whatever the rounding of the division.
    double premier = std::floor((AMin - origine) / pas + 1e-6) * pas + origine;
    double dernier = std::ceil((AMax - origine) / pas - 1e-6) * pas + origine;
    if (!AAjusterBornes) {
      // Ticks outside the range are dropped, with a margin of 1e-9 day for rounding.
      if (premier < AMin - 1e-9) premier += pas;
      if (dernier > AMax + 1e-9) dernier -= pas;
    }
    // The half step keeps the last tick from being lost to rounding.
    for (double k = 0; premier + k * pas <= dernier + pas / 2; k += 1) {
      if (static_cast<size_t>(AGraduations.size()) >= TicksMax) break;
      AGraduations.append(arrondi(premier + k * pas));
    }
  } else {
    int annee = 0, m = 0, jour = 0;
    DecodeDate(AMin, annee, m, jour);
    // The first tick on the first day of a month that the step divides (January for the years).
    int32_t indice = annee * 12 + (m - 1);
    // Taking the remainder twice keeps it positive for a negative index. March 2024 is 24290; a
    // step of 3 moves it back 2 months to January, a step of 120 to January 2020.
    indice -= ((indice % mois) + mois) % mois;
    const auto date = [](int32_t AIndice) { return EncodeDate(AIndice / 12, AIndice % 12 + 1, 1); };
    if (!AAjusterBornes && date(indice) < AMin) indice += mois;
    for (; static_cast<size_t>(AGraduations.size()) < TicksMax && indice / 12 <= 9999; indice += mois) {
      const double t = date(indice);
      // When bounds are adjusted, one tick past AMax is still taken unless the previous one
      // already reaches it.
      if (t > AMax && (!AAjusterBornes || (!AGraduations.isEmpty() && AGraduations.last() >= AMax))) break;
      AGraduations.append(t);
    }
    // An average length: 30.4375 days for one month, 365.25 for a year.
    pas = mois * 30.4375;
  }
  if (AGraduations.isEmpty()) return 0;
  if (AAjusterBornes) {
    AMin = std::min(AMin, AGraduations.first());
    AMax = std::max(AMax, AGraduations.last());
  }
  return pas;
}

bool PointDansPolygone(int32_t AX, int32_t AY, const QList<QPoint>& APoints) {
  bool dedans = false;
  const qsizetype n = APoints.size();
  TDroite2D cote;
  for (qsizetype i = 0; i < n; ++i) {
    const QPoint& a = APoints[i];
    const QPoint& b = APoints[(i + 1) % n];
    if (AY < std::min(a.y(), b.y()) || AY > std::max(a.y(), b.y())) continue;
    // A horizontal edge (or one of two equal points) has no x at AY and counts for nothing.
    cote.ConstructFrom2Point(TPoint2D(a.x(), a.y()), TPoint2D(b.x(), b.y()));
    double x = 0;
    // Casts a ray to the right and flips at each edge crossed. In a square from 0 to 10, point (5,
    // 5) crosses one side and is inside; (-5, 5) crosses two and is outside.
    if (cote.CalcXFromY(AY, x) && x > AX) dedans = !dedans;
  }
  return dedans;
}

void DessinerDegrade(ICanvas& ACanvas, const TRect& ARect, TColor ACouleur, bool AVertical, bool AAvecCadre) {
  if (ARect.Width() <= 0 || ARect.Height() <= 0) return;
  TGardeCanevas garde(ACanvas);
  uint8_t R, G, B;
  bool grise;
  DecomposerCouleur(ACouleur, R, G, B, grise);
  int debut[3], fin[3];
  TColor cadre;
  if (grise) {
    // The floor of 50 lets the end colour lose 50 without going below 0.
    const int c[3] = {std::max<int>(R, 50), std::max<int>(G, 50), std::max<int>(B, 50)};
    for (int i = 0; i < 3; ++i) {
      debut[i] = c[i];
      fin[i] = c[i] - 50;
    }
    cadre = RGB(static_cast<uint8_t>(std::max(c[0] - 70, 0)), static_cast<uint8_t>(std::max(c[1] - 70, 0)),
                static_cast<uint8_t>(std::max(c[2] - 70, 0)));
  } else {
    TypeCouleurTSL tsl = ConvertirRGBVersTSL(ACouleur);
    // A grey taken through this branch would be given a saturation of 80 and so a tint, hence the
    // separate case above.
    tsl.Luminosite = static_cast<uint16_t>(std::clamp(tsl.Luminosite + 20, 80, 200));
    tsl.Saturation = static_cast<uint16_t>(std::clamp(tsl.Saturation + 20, 80, 200));
    const TColor d = ConvertirTSLVersRGB(tsl);
    tsl.Luminosite = static_cast<uint16_t>(std::max(tsl.Luminosite - 50, 0));
    const TColor f = ConvertirTSLVersRGB(tsl);
    debut[0] = GetRValue(d), debut[1] = GetGValue(d), debut[2] = GetBValue(d);
    fin[0] = GetRValue(f), fin[1] = GetGValue(f), fin[2] = GetBValue(f);
    cadre = AssombrirCouleur(f, 30);
  }
  // One strip of a pixel per step. The end colour is approached, not reached: from 150 to 100 over
  // 10 pixels, the last strip is 105.
  const int32_t n = AVertical ? ARect.Height() : ARect.Width();
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  for (int32_t t = 0; t < n; ++t) {
    uint8_t c[3];
    for (int i = 0; i < 3; ++i)
      c[i] = static_cast<uint8_t>(std::clamp(
          static_cast<int>(std::trunc(debut[i] - static_cast<double>(t) * (debut[i] - fin[i]) / n)), 0, 255));
    ACanvas.Brush.Color = RGB(c[0], c[1], c[2]);
    if (AVertical)
      ACanvas.FillRect(TRect{ARect.Left, ARect.Top + t, ARect.Right, ARect.Top + t + 1});
    else
      ACanvas.FillRect(TRect{ARect.Left + t, ARect.Top, ARect.Left + t + 1, ARect.Bottom});
  }
  if (AAvecCadre) {
    // The frame comes after the strips, with a clear brush so that it does not cover them.
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    ACanvas.Pen.Color = cadre;
    ACanvas.Rectangle(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom);
  }
}

TRect DessinerBarre(ICanvas& ACanvas, const TRect& ARect, TColor ACouleur, int32_t AMargeH, int32_t AMargeV,
                    bool ADegrade, bool AVertical, bool AAvecCadre) {
  TRect r = ARect;
  // A margin that would leave no width is ignored altogether: for a width of 10, a margin of 4
  // leaves 2 pixels, while 5 leaves the bar at full width.
  if (AMargeH > 0 && 2 * AMargeH < r.Width()) {
    r.Left += AMargeH;
    r.Right -= AMargeH;
  }
  if (AMargeV > 0 && 2 * AMargeV < r.Height()) {
    r.Top += AMargeV;
    r.Bottom -= AMargeV;
  }
  if (ADegrade) {
    DessinerDegrade(ACanvas, r, ACouleur, AVertical, AAvecCadre);
    return r;
  }
  TGardeCanevas garde(ACanvas);
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  ACanvas.Brush.Color = ACouleur;
  if (AAvecCadre) {
    ACanvas.Pen.Color = AssombrirCouleur(ACouleur, 120);
    ACanvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  } else {
    ACanvas.FillRect(r);
  }
  return r;
}

void DessinerBarreValeur(ICanvas& ACanvas, const TGraphValue& AGraphValue, int32_t AMargeH, int32_t AMargeV,
                         bool ADegrade, bool AVertical, bool AAvecCadre) {
  // ValRect itself is not reduced by the margins, and the rectangle actually painted is not passed
  // on.
  DessinerBarre(ACanvas, AGraphValue.ValRect, AGraphValue.ValColor, AMargeH, AMargeV, ADegrade, AVertical, AAvecCadre);
}
