#pragma once
// The application's HTTP service for requests sent on a thread of their own (IEnvoiRequeteHttp): each request
// runs on the calling thread and waits through a blocking wait. Built on the HTTP client sessions service, a
// request goes through the configuration in force (its proxies, their credentials, the user agent), each thread
// with a sessions object of its own; built from session settings, with a session of its own made from them. The
// address is cracked; a user name written in it becomes a Basic authentication header after the given ones.

#include "Application/RapportErreur.h"
#include "Objets/ObjetInterfacable.h"
#include "Reseau/Http/ClientHttp.h"
#include "Reseau/Http/ISessionsClientsHttp.h"

class TEnvoiRequeteHttp : public TObjetInterfacable, public IEnvoiRequeteHttp {
  ORQ_INTERFACES(TEnvoiRequeteHttp, TObjetInterfacable, IEnvoiRequeteHttp)

 public:
  explicit TEnvoiRequeteHttp(const TypeInfoCreationSessionClientsHttp& AInfoSession);
  explicit TEnvoiRequeteHttp(const IPtr<ISessionsClientsHttp>& ASessions);

  TypeReponseHttpRecue EnvoyerRequete(const TypeRequeteHttpSortante& ARequete) override;
  // On the sessions service: a sender holding the new thread's own sessions object.
  IPtr<IEnvoiRequeteHttp> PourThread() override;

 private:
  TypeInfoCreationSessionClientsHttp FInfoSession;
  IPtr<ISessionsClientsHttp> FSessions;
};
