/*
 * Sends program messages to the system journal through a sink, which knows the program by a
 * numeric handle. The five Ecrire methods fix the event type and pass through LogMessage, which
 * obtains the handle at the first message, keeps it and reports with it. In the default sink the
 * handle is the key of a table of UTF-8 source names, so a report succeeds only between
 * registration and release on that same sink. The logger's destructor gives the handle back.
 */
#include "Texte/Traces/EventLogger.h"

#include <QFileInfo>

#include <systemd/sd-journal.h>
#include <syslog.h>

#include <atomic>

namespace {

class TSortieJournalSystemd : public TObjetInterfacable, public ISortieEvenementsSysteme {
  ORQ_INTERFACES(TSortieJournalSystemd, TObjetInterfacable, ISortieEvenementsSysteme)
 public:
  TSortieJournalSystemd() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  uint64_t EnregistrerSource(const QString& ANomSource) override {
    // A blank name gets 0, the refusal value, and LogMessage will ask again at its next call.
    if (ANomSource.trimmed().isEmpty()) return 0;
    // One counter serves all sinks of this class and starts at 1, so a handle does not collide
    // with the 0 that means refused.
    static std::atomic<uint64_t> prochain{1};
    const uint64_t handle = prochain++;
    FSources.insert(handle, ANomSource.toUtf8());
    return handle;
  }

  bool RapporterEvenement(uint64_t AHandle, uint32_t AEventType, uint16_t ACategorie, uint32_t AEventID,
                          const QString& AMessage) override {
    // An unknown or already released handle sends nothing and gives False.
    const auto source = FSources.constFind(AHandle);
    if (source == FSources.cend()) return false;
    const QByteArray message = AMessage.toUtf8();
    // The arguments are pairs of a printf format and its value, ended by nullptr. The message goes
    // through %s, so a percent sign in it stays plain text. A negative return is an error and
    // becomes False.
    return sd_journal_send("MESSAGE=%s", message.constData(), "PRIORITY=%d", Priorite(AEventType),
                           "SYSLOG_IDENTIFIER=%s", source->constData(), "ORQ_TYPE_EVENEMENT=%u", AEventType,
                           "ORQ_CATEGORIE=%u", static_cast<unsigned>(ACategorie), "ORQ_ID_EVENEMENT=%u", AEventID,
                           nullptr) >= 0;
  }

  void LibererSource(uint64_t AHandle) override { FSources.remove(AHandle); }

 private:
  // Types without a case of their own fall to LOG_INFO: information (4) and audit success (8) as
  // well as unknown values.
  static int Priorite(uint32_t AEventType) {
    switch (AEventType) {
      case EVENTLOG_ERROR_TYPE: return LOG_ERR;
      case EVENTLOG_WARNING_TYPE: return LOG_WARNING;
      case EVENTLOG_AUDIT_FAILURE: return LOG_NOTICE;
      default: return LOG_INFO;
    }
  }

  QHash<uint64_t, QByteArray> FSources;
};

QString NomSourceDe(const QString& ANomExecutable, const QString& AMillesime) {
  QString nom = ANomExecutable;
  const qsizetype separateur = std::max(nom.lastIndexOf(QLatin1Char('/')), nom.lastIndexOf(QLatin1Char('\\')));
  // The folder is cut before the dot is searched, so a dot in a folder name does not count:
  // "/opt/v1.2/Console" with "2025" gives "Console 2025", as does "C:\Bin\Console.exe".
  if (separateur >= 0) nom = nom.mid(separateur + 1);
  const qsizetype point = nom.lastIndexOf(QLatin1Char('.'));
  if (point >= 0) nom.truncate(point);
  return nom + QLatin1Char(' ') + AMillesime;
}

}  // namespace

IPtr<ISortieEvenementsSysteme> CreerSortieJournalSystemd() {
  return IPtr<ISortieEvenementsSysteme>(CreerInterface<TSortieJournalSystemd>());
}

TEventLogger::TEventLogger(const QString& ANomExecutable, const QString& AMillesime,
                           IPtr<ISortieEvenementsSysteme> ASortie)
    : FNomSource(NomSourceDe(ANomExecutable, AMillesime)),
      FSortie(ASortie ? std::move(ASortie) : CreerSortieJournalSystemd()) {}

TEventLogger::~TEventLogger() {
  // A logger that obtained no handle has nothing to release.
  if (FHandleMessage != 0) FSortie->LibererSource(FHandleMessage);
}

// A handle of 0 means not registered yet, so a refusal is retried by the next message, while a
// handle once obtained is reused. The result of the report is ignored.
void TEventLogger::LogMessage(const QString& AMessage, uint32_t AEventType, uint32_t AMessageID, uint16_t ACategorie) {
  try {
    if (FHandleMessage == 0) FHandleMessage = FSortie->EnregistrerSource(FNomSource);
    if (FHandleMessage != 0) FSortie->RapporterEvenement(FHandleMessage, AEventType, ACategorie, AMessageID, AMessage);
  } catch (...) {
    // the message is lost; no operation of the logger raises
  }
}

// The cast keeps the bits of a negative identifier: -1 is reported as 4294967295.
void TEventLogger::EcrireMessageErreur(const QString& AMessage, int32_t AMessageID, uint16_t ACategorie) {
  LogMessage(AMessage, EVENTLOG_ERROR_TYPE, static_cast<uint32_t>(AMessageID), ACategorie);
}
void TEventLogger::EcrireMessageAvertissement(const QString& AMessage, int32_t AMessageID, uint16_t ACategorie) {
  LogMessage(AMessage, EVENTLOG_WARNING_TYPE, static_cast<uint32_t>(AMessageID), ACategorie);
}
void TEventLogger::EcrireMessageInformation(const QString& AMessage, int32_t AMessageID, uint16_t ACategorie) {
  LogMessage(AMessage, EVENTLOG_INFORMATION_TYPE, static_cast<uint32_t>(AMessageID), ACategorie);
}
void TEventLogger::EcrireMessageSuccesSecurite(const QString& AMessage, int32_t AMessageID, uint16_t ACategorie) {
  LogMessage(AMessage, EVENTLOG_AUDIT_SUCCESS, static_cast<uint32_t>(AMessageID), ACategorie);
}
void TEventLogger::EcrireMessageEchecSecurite(const QString& AMessage, int32_t AMessageID, uint16_t ACategorie) {
  LogMessage(AMessage, EVENTLOG_AUDIT_FAILURE, static_cast<uint32_t>(AMessageID), ACategorie);
}
