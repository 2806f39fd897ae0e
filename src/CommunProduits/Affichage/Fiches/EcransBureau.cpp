/*
 * Answers which monitors exist, which one a point or a rectangle belongs to, and where the mouse
 * cursor is. The answers come from values fixed earlier in one shared state guarded by a mutex, or
 * else from Qt. Both monitor searches go through Moniteurs, so fixed monitors steer them too, and
 * they rely on its list holding at least one entry.
 */
#include "CommunProduits/Affichage/Fiches/EcransBureau.h"

#include "Dessin/EchelleEcran.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <limits>
#include <mutex>

namespace {
struct TEtatEcrans {
  std::mutex Verrou;
  QList<TMoniteur> Fixes;
  bool CurseurFixe = false;
  std::optional<QPoint> Curseur;
};
TEtatEcrans& Etat() {
  static TEtatEcrans etat;
  return etat;
}

// Zero inside the rectangle. Right and Bottom lie just outside it, hence the + 1: with Left 0 and
// Right 800, x = 799 gives 0 and x = 800 gives 1.
int64_t DistanceCarree(const TRect& ARect, const QPoint& APoint) {
  const int64_t dx = APoint.x() < ARect.Left ? ARect.Left - APoint.x()
                     : APoint.x() >= ARect.Right ? APoint.x() - ARect.Right + 1 : 0;
  const int64_t dy = APoint.y() < ARect.Top ? ARect.Top - APoint.y()
                     : APoint.y() >= ARect.Bottom ? APoint.y() - ARect.Bottom + 1 : 0;
  return dx * dx + dy * dy;
}
}  // namespace

QRect QRectDe(const TRect& ARect) { return QRect(ARect.Left, ARect.Top, ARect.Width(), ARect.Height()); }
// QRect::right() is left + width - 1, so the exclusive edge is rebuilt from the width: 800 pixels
// from 0 give Right 800, not 799.
TRect TRectDe(const QRect& ARect) {
  return TRect{ARect.left(), ARect.top(), ARect.left() + ARect.width(), ARect.top() + ARect.height()};
}

QList<TMoniteur> Moniteurs() {
  {
    std::lock_guard verrou(Etat().Verrou);
    if (!Etat().Fixes.isEmpty()) return Etat().Fixes;
  }
  QList<TMoniteur> resultat;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    for (const QScreen* ecran : QGuiApplication::screens())
      resultat.append(TMoniteur{TRectDe(ecran->geometry()), TRectDe(ecran->availableGeometry()),
                                static_cast<int32_t>(std::lround(ecran->logicalDotsPerInch()))});
  if (resultat.isEmpty()) resultat.append(TMoniteur{TRect{0, 0, 800, 600}, TRect{0, 0, 800, 600}, PPIEcran()});
  return resultat;
}

void DefinirMoniteurs(const QList<TMoniteur>& AMoniteurs) {
  std::lock_guard verrou(Etat().Verrou);
  Etat().Fixes = AMoniteurs;
}

TMoniteur MoniteurDuPoint(const QPoint& APoint) {
  const QList<TMoniteur> moniteurs = Moniteurs();
  const TMoniteur* meilleur = &moniteurs.first();
  int64_t distance = std::numeric_limits<int64_t>::max();
  // The strict comparison keeps the first monitor of the list when two are equally near.
  for (const TMoniteur& m : moniteurs)
    if (const int64_t d = DistanceCarree(m.Bornes, APoint); d < distance) {
      distance = d;
      meilleur = &m;
    }
  return *meilleur;
}

TMoniteur MoniteurDuRect(const TRect& ARect) {
  const QList<TMoniteur> moniteurs = Moniteurs();
  int64_t surface = 0;
  const TMoniteur* meilleur = nullptr;
  for (const TMoniteur& m : moniteurs) {
    const QRect inter = QRectDe(m.Bornes).intersected(QRectDe(ARect));
    // A monitor that shares no area cannot beat the initial 0, so meilleur stays null for a
    // rectangle off every monitor.
    if (const int64_t s = inter.isEmpty() ? 0 : int64_t(inter.width()) * inter.height(); s > surface) {
      surface = s;
      meilleur = &m;
    }
  }
  if (meilleur) return *meilleur;
  return MoniteurDuPoint(QPoint(ARect.Left + ARect.Width() / 2, ARect.Top + ARect.Height() / 2));
}

std::optional<QPoint> PositionCurseur() {
  {
    std::lock_guard verrou(Etat().Verrou);
    if (Etat().CurseurFixe) return Etat().Curseur;
  }
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return std::nullopt;
  return QCursor::pos();
}

void DefinirPositionCurseur(std::optional<QPoint> APosition) {
  std::lock_guard verrou(Etat().Verrou);
  // A flag apart from the point, because std::nullopt is itself a fixed answer: only
  // ReinitialiserPositionCurseur brings the real cursor back.
  Etat().CurseurFixe = true;
  Etat().Curseur = APosition;
}

void ReinitialiserPositionCurseur() {
  std::lock_guard verrou(Etat().Verrou);
  Etat().CurseurFixe = false;
  Etat().Curseur.reset();
}

int32_t LargeurCurseur(int32_t APPI) { return ScaleSelonPPI(32, APPI); }
int32_t LargeurBarreVerticale(int32_t APPI) { return ScaleSelonPPI(17, APPI); }
int32_t HauteurBarreHorizontale(int32_t APPI) { return ScaleSelonPPI(17, APPI); }
