#include "Dessin/EchelleEcran.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <atomic>
#include <cmath>

namespace {
std::atomic<int32_t> PPIFixe{0};
}

int32_t PPIEcran() {
  if (const int32_t fixe = PPIFixe.load(std::memory_order_relaxed); fixe > 0) return fixe;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
      return static_cast<int32_t>(std::lround(ecran->logicalDotsPerInch()));
  return 96;
}

void DefinirPPIEcran(int32_t APPI) { PPIFixe.store(APPI > 0 ? APPI : 0, std::memory_order_relaxed); }

int32_t ScaleDPI(int32_t AValeur) { return ScaleSelonPPI(AValeur, PPIEcran()); }

bool EcranHautePPI() { return PPIEcran() > 96; }
