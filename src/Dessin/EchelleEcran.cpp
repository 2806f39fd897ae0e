/*
 * Answers the screen's resolution and scales lengths by it, either by plain proportion or by the
 * measured height of a digit. PPIEcran is read again at each call, so a changed resolution applies
 * to the next length computed.
 */
#include "Dessin/EchelleEcran.h"

#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <atomic>
#include <cmath>
#include <optional>

namespace {
// Zero means that no value is fixed.
std::atomic<int32_t> PPIFixe{0};
std::atomic<TSourcePPIEcran> Source{nullptr};

// Arial 8, made on the first scaling above 96 ppi. Main thread only, as every caller.
std::optional<TPoliceCanevas>& PoliceEchelle() {
  static std::optional<TPoliceCanevas> police;
  return police;
}
}  // namespace

int32_t PPIEcran() {
  if (const int32_t fixe = PPIFixe.load(std::memory_order_relaxed); fixe > 0) return fixe;
  if (const TSourcePPIEcran source = Source.load(std::memory_order_relaxed))
    if (const int32_t ppi = source(); ppi > 0) return ppi;
  // A plain QCoreApplication has no screen to ask, hence the test of the application's type.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
      return static_cast<int32_t>(std::lround(ecran->logicalDotsPerInch()));
  return 96;
}

void DefinirPPIEcran(int32_t APPI) { PPIFixe.store(APPI > 0 ? APPI : 0, std::memory_order_relaxed); }

void DefinirSourcePPIEcran(TSourcePPIEcran ASource) { Source.store(ASource, std::memory_order_relaxed); }

int32_t ScaleDPI(int32_t AValeur) { return ScaleSelonPPI(AValeur, PPIEcran()); }

bool EcranHauteResolution() { return PPIEcran() > 96; }

int32_t ScaleSelonPolice(int32_t AValeur) {
  const int32_t ppi = PPIEcran();
  // Leaves before the font is created, so a standard screen never pays for it.
  if (ppi <= 96) return AValeur;
  auto& police = PoliceEchelle();
  if (!police) {
    police.emplace();
    InitialiserPoliceDefaut(&*police);
  }
  const int32_t hauteur = TailleTexteSelonPPI(&*police, QStringLiteral("0"), ppi).height();
  // With a digit 21 pixels high, 20 gives 20 × 21 / 14 = 30; the 64-bit product avoids overflow
  // before the division.
  return static_cast<int32_t>(static_cast<int64_t>(AValeur) * hauteur / 14);
}

bool PoliceEchelleCreee() { return PoliceEchelle().has_value(); }

int32_t HauteurChampStandard() { return ScaleDPI(20); }
