/*
 * Serves HTTP client sessions that bypass any proxy, built on first use. Each object owns two
 * slots, one without and one with old TLS versions, and the getters hand out references into them.
 * A thread gets its own object through CreerSessionsPourThread, so sessions are not shared between
 * threads that do so.
 */
#pragma once
// A sessions service of the tests: direct access, no configuration thread; each thread's instance has sessions of
// its own.

#include "Objets/ObjetInterfacable.h"
#include "Reseau/ISessionsClientsHttp.h"

#include <memory>

class TSessionsClientsHttpDirectesEssai : public TObjetInterfacable, public ISessionsClientsHttp {
  ORQ_INTERFACES(TSessionsClientsHttpDirectesEssai, TObjetInterfacable, ISessionsClientsHttp, IConfigClientsHttp)

 public:
  TSessionsClientsHttpDirectesEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  TSessionClientsHttp& GetSessionSansAnciennesVersionsTLS() override { return Session(FSans, false); }
  TSessionClientsHttp& GetSessionAvecAnciennesVersionsTLS() override { return Session(FAvec, true); }
  TSessionClientsHttp& GetSession() override { return GetSessionSansAnciennesVersionsTLS(); }
  IPtr<ISessionsClientsHttp> CreerSessionsPourThread() override {
    return IPtr<ISessionsClientsHttp>(CreerInterface<TSessionsClientsHttpDirectesEssai>());
  }

 private:
  // Builds the session on the first call and returns the same one afterwards. The reference lives
  // as long as the object that owns the slot. There is no lock here, so one object must not be
  // asked from two threads at once.
  static TSessionClientsHttp& Session(std::unique_ptr<TSessionClientsHttp>& session, bool anciennesVersions) {
    if (!session) {
      TypeInfoCreationSessionClientsHttp info;
      info.UserAgent = QStringLiteral("AdminServeurOrq");
      info.InfoProxy.GenreConfig = GenresConfigProxy::SansProxy;
      info.AnciennesVersionsTLS = anciennesVersions;
      session = std::make_unique<TSessionClientsHttp>(info);
    }
    return *session;
  }
  std::unique_ptr<TSessionClientsHttp> FSans;
  std::unique_ptr<TSessionClientsHttp> FAvec;
};

inline IPtr<ISessionsClientsHttp> SessionsClientsHttpDirectesEssai() {
  return IPtr<ISessionsClientsHttp>(CreerInterface<TSessionsClientsHttpDirectesEssai>());
}
