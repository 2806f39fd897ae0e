#pragma once
// Messages between the running copies of the program's executables (a stop request). A message is named after
// the lower-case module path and the operation, and every copy of the same executable gets the same identifier.
// Each copy that wants them opens a receiver: a datagram socket of its own in the user's runtime folder, which
// only the same user can reach; a broadcast sends the message to every receiver of the user but the sender's.

#include "Plateforme/TypeInfo.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>

class QSocketNotifier;

enum TypeOperationInterProcessus : uint8_t { OIP_ArretDemande };
ORQ_ENUM(TypeOperationInterProcessus, OIP_ArretDemande)

// "chemin en minuscules#OIP_ArretDemande".
QString NomMessageInterProcessus(const QString& nom, TypeOperationInterProcessus operation);
// The identifier of that name, from 0xC000 to 0xFFFF; the same in every process.
uint32_t EnregistrerMessageInterProcessus(const QString& nom, TypeOperationInterProcessus operation);
// Sends the message to every receiver of the user but this process's; the parameter is the login session's
// number when avecSession, else 0. Answers the number of receivers reached.
int DiffuserMessageInterProcessus(uint32_t message, bool avecSession);

// A process's receiver of messages; only the messages allowed reach the action.
class TRecepteurMessagesInterProcessus : public QObject {
 public:
  using TAction = std::function<void(uint32_t message, uint64_t parametre)>;
  explicit TRecepteurMessagesInterProcessus(TAction action, QObject* parent = nullptr);
  ~TRecepteurMessagesInterProcessus() override;
  bool EstOuvert() const { return FSocket >= 0; }
  // Reads what has come; the event loop calls it by itself.
  void LireMessages();

 private:
  friend void AutoriserMessages(TRecepteurMessagesInterProcessus* recepteur, const QList<uint32_t>& messages);
  TAction FAction;
  QSet<uint32_t> FAutorises;
  int FSocket = -1;
  QString FChemin;
  QSocketNotifier* FNotificateur = nullptr;
};

// Lets the messages reach the receiver; zeros are skipped.
void AutoriserMessages(TRecepteurMessagesInterProcessus* recepteur, const QList<uint32_t>& messages);
// The folder of the receivers (DossierPriveExecution, which raises when it is not the user's alone); a test may set
// another, none restores the default.
QString DossierRecepteursMessages();
void DefinirDossierRecepteursMessages(const QString& dossier);
