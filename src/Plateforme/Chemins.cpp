/*
 * Joins paths as text, without checking that they exist.
 */
#include "Plateforme/Chemins.h"

#include <QDir>
#include <QFileInfo>

QString CombinerChemin(const QString& ADossier, const QString& ANom, bool AEtendre) {
  QString r;
  if (ADossier.isEmpty() || QDir::isAbsolutePath(ANom))
    r = ANom;
  else
    r = AvecSeparateurFinal(ADossier) + ANom;
  // A relative result is completed from the current directory before cleaning: "a/../b" in "/t"
  // gives "/t/b".
  return AEtendre ? QDir::cleanPath(QFileInfo(r).absoluteFilePath()) : r;
}

QString AvecSeparateurFinal(const QString& AChemin) {
  if (AChemin.isEmpty() || AChemin.endsWith(QLatin1Char('/'))) return AChemin;
  return AChemin + QLatin1Char('/');
}
