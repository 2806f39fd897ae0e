#include "Application/AvertissementsDemarrage.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace {

struct TAvertissements {
  QMutex Verrou;
  QStringList Messages;
  QHash<QString, QString> Copies;  // by file name
};

TAvertissements& Avertissements() {
  static TAvertissements* const avertissements = new TAvertissements;
  return *avertissements;
}

}  // namespace

void SignalerAvertissementDemarrage(const QString& message) {
  TAvertissements& a = Avertissements();
  QMutexLocker verrou(&a.Verrou);
  // The same file read twice at the start says it once.
  if (!a.Messages.contains(message)) a.Messages << message;
}

QStringList PrendreAvertissementsDemarrage() {
  TAvertissements& a = Avertissements();
  QMutexLocker verrou(&a.Verrou);
  return std::exchange(a.Messages, {});
}

void NoterFichierMisDeCote(const QString& fichier, const QString& copie) {
  TAvertissements& a = Avertissements();
  QMutexLocker verrou(&a.Verrou);
  a.Copies.insert(QFileInfo(fichier).fileName(), copie);
}

QString CopieFichierMisDeCote(const QString& nomFichier) {
  TAvertissements& a = Avertissements();
  QMutexLocker verrou(&a.Verrou);
  // A copy that has gone since (taken back, removed) no longer tells anything.
  const QString copie = a.Copies.value(nomFichier);
  return QFileInfo::exists(copie) ? copie : QString();
}
