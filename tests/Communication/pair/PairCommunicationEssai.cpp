// The peer program of the communication tests: an interlocutor of role 256 serving the test service, over a TCP
// end point on 127.0.0.1 ("tcp") or a local channel ("tube" and its name). It prints "port <n>" or "pret" once
// active, keys the channel of each client that reaches it with the secret given last on its command line, prints
// "chiffre" after each, and serves until it is killed.

#include "Communication/CommunicationEssai.h"

#include "Application/ServicesApplication.h"
#include "Communication/Interlocuteurs/UtilitaireInterlocuteursDistants.h"

#include <QCoreApplication>
#include <QSet>
#include <cstdio>

using namespace communication_essai;

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  if (arguments.size() < 3) {
    std::fprintf(stderr, "usage: PairCommunicationEssai tcp <secret> | tube <nom> <secret>\n");
    return 2;
  }
  const bool tcp = arguments.at(1) == QStringLiteral("tcp");
  const QByteArray secret = arguments.last().toUtf8();
  const IPtr<IAttente> attente(CreerInterface<TAttenteApplicationConsole>());
  IPtr<IConnecteurServiceCommunication> connecteur;
  QString annonce = QStringLiteral("pret");
  if (tcp) {
    const auto point = CreerInterface<TPointDAttacheServeurSocketEssai>();
    annonce = QStringLiteral("port %1").arg(point->PortEcoute());
    connecteur = CreerInterface<TConnecteurPointDAttacheEssai>(
        attente, IPtr<IPointDAttacheCanauxCommunication>(point.get()), nullptr);
  } else {
    connecteur = CreerInterface<TConnecteurServeurTubesNommes>(attente, arguments.at(2), nullptr, 17,
                                                               ModeOuvertureServeurTube, 0);
  }
  const auto x = CreerInterlocuteurEssai(RoleServeurEssai, connecteur);
  const auto service = CreerInterface<TServiceCalculEssai>(x.get());
  connecteur->ChangerActivation(true);
  std::printf("%s\n", qPrintable(annonce));
  std::fflush(stdout);
  QSet<TGUID> chiffres;
  const IPtr<IInterlocuteur> moi(static_cast<IInterlocuteur*>(x.get()));
  AttendreQue(attente, [&] {
    for (const IPtr<IInterlocuteur>& client : moi->GetInterlocuteursJoignables()) {
      if (!(client->GetRoles() & RoleClientEssai) || chiffres.contains(client->GetIdOrigine())) continue;
      chiffres.insert(client->GetIdOrigine());
      ExigerSecretChiffrement(client, secret);
      std::printf("chiffre\n");
      std::fflush(stdout);
    }
    return false;
  });
  return 0;
}
