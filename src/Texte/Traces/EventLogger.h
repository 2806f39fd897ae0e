#pragma once
// TEventLogger: messages written to the system's event journal under a source named after the program: the
// executable's base name, a blank and the product's vintage year ("Console 2025"). The source is registered by
// the first message and released with the logger; a refused registration or report loses the message silently
// (the registration is tried again at the next message).
//
// The journal is reached through ISortieEvenementsSysteme, which tests replace with a recording sink; the
// default one writes to the systemd journal.

#include "Objets/ObjetInterfacable.h"

#include <QHash>
#include <QString>
#include <cstdint>

// Event types, with the values of the event log.
inline constexpr uint32_t EVENTLOG_ERROR_TYPE = 1;
inline constexpr uint32_t EVENTLOG_WARNING_TYPE = 2;
inline constexpr uint32_t EVENTLOG_INFORMATION_TYPE = 4;
inline constexpr uint32_t EVENTLOG_AUDIT_SUCCESS = 8;
inline constexpr uint32_t EVENTLOG_AUDIT_FAILURE = 16;

// The system's event journal: register a source, report events under it, release it.
struct ISortieEvenementsSysteme : IInterface {
  ORQ_INTERFACE(ISortieEvenementsSysteme, IInterface, "{5B0E7A3C-2F61-4C8D-9A57-3E1D0B6C4F28}")
  // A handle of the source, 0 when refused.
  virtual uint64_t EnregistrerSource(const QString& ANomSource) = 0;
  // False when the event was refused.
  virtual bool RapporterEvenement(uint64_t AHandle, uint32_t AEventType, uint16_t ACategorie, uint32_t AEventID,
                                  const QString& AMessage) = 0;
  virtual void LibererSource(uint64_t AHandle) = 0;
};

// The systemd journal: one entry per event, with the source as syslog identifier, the type as priority and the
// category and identifier as fields of their own.
IPtr<ISortieEvenementsSysteme> CreerSortieJournalSystemd();

class TEventLogger {
 public:
  // The source is ANomExecutable without its folder and without its extension (from the last dot), " ",
  // AMillesime. Without a sink the systemd journal is used.
  TEventLogger(const QString& ANomExecutable, const QString& AMillesime,
               IPtr<ISortieEvenementsSysteme> ASortie = nullptr);
  ~TEventLogger();
  TEventLogger(const TEventLogger&) = delete;
  TEventLogger& operator=(const TEventLogger&) = delete;

  const QString& NomSource() const { return FNomSource; }
  uint64_t HandleMessage() const { return FHandleMessage; }

  void LogMessage(const QString& AMessage, uint32_t AEventType, uint32_t AMessageID, uint16_t ACategorie);
  void EcrireMessageErreur(const QString& AMessage, int32_t AMessageID, uint16_t ACategorie);
  void EcrireMessageAvertissement(const QString& AMessage, int32_t AMessageID, uint16_t ACategorie);
  void EcrireMessageInformation(const QString& AMessage, int32_t AMessageID, uint16_t ACategorie);
  void EcrireMessageSuccesSecurite(const QString& AMessage, int32_t AMessageID, uint16_t ACategorie);
  void EcrireMessageEchecSecurite(const QString& AMessage, int32_t AMessageID, uint16_t ACategorie);

 private:
  uint64_t FHandleMessage = 0;
  QString FNomSource;
  IPtr<ISortieEvenementsSysteme> FSortie;
};
