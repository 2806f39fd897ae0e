#pragma once
// One HTTP request run on a thread of its own, so that the main thread never blocks, and its outcome handled on
// the main thread.
// - TThreadRequeteHttp performs the request through a sessions service of its own (CreerSessionsPourThread of the
//   one given), with a blocking wait, and keeps the response.
// - TServiceRequeteHttpThreadSecondaire is the base of the services that start such a thread: at idle time on the
//   main thread it sees that the thread has ended, turns a status other than 2xx into an error carrying the status
//   text, and hands the outcome to TraiterResultatRequeteHttp.
//
//   class TMonService : public TServiceRequeteHttpThreadSecondaire {
//    protected:
//     void TraiterResultatRequeteHttp(const QByteArray& r, const QString& mime, const QList<TypeEnteteReponse>& e,
//                                     std::unique_ptr<Exception> erreur) override { … }
//   };
//   service->Demarrer(CreerUnique<TThreadRequeteHttp>(sessions, url, "GET", {}, {}, {}, 0, 60000, 30000, 30000));

#include "Application/Systeme/QzThread.h"
#include "Application/Fichiers/SurveillantModificationFichier.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "Reseau/Echanges/TypesReseau.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class TThreadRequeteHttp : public TQzThread {
  ORQ_CLASSE(TThreadRequeteHttp, TQzThread)

 public:
  // Created suspended. Texts and bytes are copied; time-outs in ms (see TRequeteHttp::AffecterTimeOuts).
  TThreadRequeteHttp(const IPtr<ISessionsClientsHttp>& sessionsHttp, const QString& url, const QString& methode,
                     const QString& entetes, const QByteArray& requete, const QStringList& entetesReponseSouhaites,
                     int32_t resolveTimeout, int32_t connectTimeout, int32_t sendTimeout, int32_t receiveTimeout);
  ~TThreadRequeteHttp() override;

  // Read once the thread has ended.
  const QByteArray& Reponse() const { return FReponse; }
  const QString& TypeMimeReponse() const { return FTypeMimeReponse; }
  const QString& SetCookieReponse() const { return FSetCookieReponse; }
  const QString& StatutReponse() const { return FStatutReponse; }
  const QString& StrStatutReponse() const { return FStrStatutReponse; }
  const QList<TypeEnteteReponse>& EntetesReponse() const { return FEntetesReponse; }

 protected:
  void Execute() override;

 private:
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  QString FUrl;
  QString FMethode;
  QString FEntetes;
  QByteArray FRequete;
  QByteArray FReponse;
  QString FTypeMimeReponse;
  QString FSetCookieReponse;
  QString FStatutReponse;
  QString FStrStatutReponse;
  QList<TypeEnteteReponse> FEntetesReponse;
  int32_t FnResolveTimeout;
  int32_t FnConnectTimeout;
  int32_t FnSendTimeout;
  int32_t FnReceiveTimeout;
};

class TServiceRequeteHttpThreadSecondaire : public TServiceTraitementLongBloquantThreadSecondaire {
  ORQ_CLASSE(TServiceRequeteHttpThreadSecondaire, TServiceTraitementLongBloquantThreadSecondaire)

 public:
  // Starts the thread and registers the service for idle-time polling; the caller keeps the service until the
  // outcome has been handled (GetActif false).
  void Demarrer(std::unique_ptr<TThreadRequeteHttp> thread);

 protected:
  void TraiterFinThread() override;
  // The outcome, with the exception that ended the exchange (none on success). Here the exception is dropped.
  virtual void TraiterResultatRequeteHttp(const QByteArray& reponse, const QString& typeMime,
                                          const QList<TypeEnteteReponse>& entetes,
                                          std::unique_ptr<Exception> exception);
  // Turns a status other than 2xx (exactly three characters beginning with "2") into an error carrying the status
  // text, then calls TraiterResultatRequeteHttp.
  virtual void TraiterReponseHttp(const QByteArray& reponse, const QString& statut, const QString& strStatut,
                                  const QString& typeMime, const QList<TypeEnteteReponse>& entetes,
                                  std::unique_ptr<Exception> exception);
};
