// Posts the stop request to every running copy of the executable given, as another process of the user does.

#include "Reseau/Systeme/GestionMessagesInterProcessus.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc < 2) return 2;
  const QString chemin = QFileInfo(QString::fromLocal8Bit(argv[1])).canonicalFilePath();
  const int atteints = DiffuserMessageInterProcessus(EnregistrerMessageInterProcessus(chemin, OIP_ArretDemande), false);
  std::printf("%d\n", atteints);
  return atteints > 0 ? 0 : 1;
}
