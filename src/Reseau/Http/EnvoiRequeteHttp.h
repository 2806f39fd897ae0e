#pragma once
// The application's HTTP service for requests sent on a thread of their own (IEnvoiRequeteHttp): each request
// runs on the calling thread with a session of its own, built from the session settings given at creation, and
// waits through a blocking wait. The address is cracked; a user name written in it becomes a Basic
// authentication header after the given ones.

#include "Application/RapportErreur.h"
#include "Objets/ObjetInterfacable.h"
#include "Reseau/Http/ClientHttp.h"

class TEnvoiRequeteHttp : public TObjetInterfacable, public IEnvoiRequeteHttp {
  ORQ_INTERFACES(TEnvoiRequeteHttp, TObjetInterfacable, IEnvoiRequeteHttp)

 public:
  explicit TEnvoiRequeteHttp(const TypeInfoCreationSessionClientsHttp& AInfoSession);

  TypeReponseHttpRecue EnvoyerRequete(const TypeRequeteHttpSortante& ARequete) override;

 private:
  TypeInfoCreationSessionClientsHttp FInfoSession;
};
