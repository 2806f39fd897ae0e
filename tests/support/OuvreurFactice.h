#pragma once
// A desktop opener of the test's own while an object of TOuvreurFactice lives: an "xdg-open" first in PATH that
// notes each item it is given, one per line, and ends with the exit code asked (3: no application knows the item).

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

namespace ouvreur_essai {

class TOuvreurFactice {
 public:
  explicit TOuvreurFactice(int ACodeSortie) : FPath(qgetenv("PATH")) {
    QFile ouvreur(FDossier.filePath(QStringLiteral("xdg-open")));
    if (!ouvreur.open(QIODevice::WriteOnly)) return;
    ouvreur.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >>'" + QFile::encodeName(Notes()) + "'\nexit " +
                  QByteArray::number(ACodeSortie) + "\n");
    ouvreur.close();
    ouvreur.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("PATH", QFile::encodeName(FDossier.path()) + ':' + FPath);
  }
  ~TOuvreurFactice() { qputenv("PATH", FPath); }
  TOuvreurFactice(const TOuvreurFactice&) = delete;
  TOuvreurFactice& operator=(const TOuvreurFactice&) = delete;

  // The items given so far.
  QStringList Ouverts() const {
    QFile notes(Notes());
    if (!notes.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(notes.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }

  // Turns the event loop until the condition holds (the opener's end is looked at through it), 10 s at most.
  template <class TCondition>
  static bool Attendre(TCondition ACondition) {
    for (int i = 0; i < 2000 && !ACondition(); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      QThread::msleep(5);
    }
    return ACondition();
  }

 private:
  QString Notes() const { return FDossier.filePath(QStringLiteral("ouverts.txt")); }
  QTemporaryDir FDossier;
  QByteArray FPath;
};

}  // namespace ouvreur_essai
