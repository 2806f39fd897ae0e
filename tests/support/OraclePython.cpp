/*
 * Each candidate interpreter is probed with a bare import of the module, and the first that passes
 * runs the real script. That run's outcome is final: if the script fails, no other interpreter is
 * tried.
 */
#include "support/OraclePython.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

std::optional<QByteArray> Executer(const QString& interprete, const QString& script, const QByteArray& entree) {
  QProcess processus;
  processus.start(interprete, {QStringLiteral("-c"), script});
  if (!processus.waitForStarted(10000)) return std::nullopt;
  processus.write(entree);
  // Without end of input, a script that reads its whole standard input would block until the
  // timeout.
  processus.closeWriteChannel();
  if (!processus.waitForFinished(60000) || processus.exitStatus() != QProcess::NormalExit || processus.exitCode() != 0)
    return std::nullopt;
  // A successful script that prints nothing yields an empty array, which still counts as a value;
  // the import probe relies on this.
  return processus.readAllStandardOutput();
}

}  // namespace

std::optional<QByteArray> ExecuterOraclePython(const QString& module, const QString& script,
                                               const QByteArray& entree) {
  QStringList interpretes;
  if (QFileInfo::exists(QStringLiteral("/usr/bin/python3"))) interpretes << QStringLiteral("/usr/bin/python3");
  const QString surLeChemin = QStandardPaths::findExecutable(QStringLiteral("python3"));
  if (!surLeChemin.isEmpty()) interpretes << surLeChemin;
  for (const QString& interprete : interpretes)
    if (Executer(interprete, QStringLiteral("import ") + module, {})) return Executer(interprete, script, entree);
  return std::nullopt;
}
