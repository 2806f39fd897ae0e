// service-maj-essai --tube NOM [--script FICHIER.json]: the substitute update service, by hand or as a process of a
// test. It prints "pret" once it serves, then each call on a line of its own ("appel GetInfoMaj adminserveur FR…",
// "appel ArretPourMaj 1"), until it is killed. Test equipment only.

#include "Communication/CommunicationEssai.h"
#include "ServiceMajEssai/ServiceMajEssai.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <cstdio>

using namespace service_maj_essai;

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  QString tube;
  QString script;
  for (int i = 1; i + 1 < arguments.size(); i += 2) {
    if (arguments.at(i) == QStringLiteral("--tube"))
      tube = arguments.at(i + 1);
    else if (arguments.at(i) == QStringLiteral("--script"))
      script = arguments.at(i + 1);
  }
  if (tube.isEmpty()) {
    std::fprintf(stderr, "usage : service-maj-essai --tube NOM [--script FICHIER.json]\n");
    return 2;
  }
  TEtatServiceMajEssai etat;
  try {
    if (!script.isEmpty()) {
      QFile fichier(script);
      if (!fichier.open(QIODevice::ReadOnly)) throw Exception(QStringLiteral("Script introuvable : ") + script);
      const QJsonDocument document = QJsonDocument::fromJson(fichier.read(1 << 20));
      if (!document.isObject()) throw Exception(QStringLiteral("Script illisible : ") + script);
      AppliquerScriptServiceMajEssai(document.object(), etat);
    }
    etat.SurAppel = [](const QString& AAppel) {
      std::printf("appel %s\n", qUtf8Printable(AAppel));
      std::fflush(stdout);
    };
    const IPtr<IAttente> attente(CreerInterface<TAttenteApplicationConsole>());
    TServiceMajEssai service(attente, &etat);
    service.Ecouter(tube);
    std::printf("pret\n");
    std::fflush(stdout);
    communication_essai::AttendreQue(attente, [] { return false; });
    return 0;
  } catch (const Exception& erreur) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(erreur.Message()));
    return 1;
  }
}
