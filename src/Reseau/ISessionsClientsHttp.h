#pragma once
// The HTTP client service of the application (ISessionsClientsHttp): every HTTP exchange of the system takes its
// session from it. It also offers the reading and the changes of the HTTP client configuration
// (IConfigClientsHttp), and tells subscribers (IAbonneChangementConfigClientsHttp) when the configuration in force
// has changed.
//
// An instance serves one thread; another thread asks CreerSessionsPourThread for an instance of its own.

#include "Plateforme/Interface.h"
#include "Reseau/ClientHttp.h"

// Told after the sessions of the service were reconfigured.
struct IAbonneChangementConfigClientsHttp : IInterface {
  ORQ_INTERFACE(IAbonneChangementConfigClientsHttp, IInterface, "{C740EB52-E3F2-4582-A9ED-19E341617AA7}")
  virtual void SurChangementConfig() = 0;
};

struct IConfigClientsHttp : IInterface {
  ORQ_INTERFACE(IConfigClientsHttp, IInterface, "{7DC48AC8-F37E-4533-8D3D-9B9BC282A250}")
};

struct ISessionsClientsHttp : IConfigClientsHttp {
  ORQ_INTERFACE(ISessionsClientsHttp, IConfigClientsHttp, "{F830481E-3747-4FB2-AA63-615146DAA1E2}")
  // The sessions live as long as the service; the caller does not free them.
  // Never offers TLS 1.0 and 1.1.
  virtual TSessionClientsHttp& GetSessionSansAnciennesVersionsTLS() = 0;
  // Always offers them.
  virtual TSessionClientsHttp& GetSessionAvecAnciennesVersionsTLS() = 0;
  // Follows the configuration's choice: the session of ordinary callers.
  virtual TSessionClientsHttp& GetSession() = 0;
  // A new instance sharing this one's configuration thread, for another thread.
  virtual IPtr<ISessionsClientsHttp> CreerSessionsPourThread() = 0;
};
