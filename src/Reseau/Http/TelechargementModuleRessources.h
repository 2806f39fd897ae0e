#pragma once
// The HTTP side of a resource module's update: GET requests through the program's HTTP client, with the user agent
// "MiseAJourModuleDeRessources", the system's TLS versions, HTTP/1.1 and the basic authorisation of the URL when it
// names a user, waiting without a message loop.

#include "Application/Langues/ChangementDeLangue.h"
#include "Objets/ObjetInterfacable.h"

class TTelechargementModuleRessourcesHttp : public TObjetInterfacable, public ITelechargementModuleRessources {
  ORQ_INTERFACES(TTelechargementModuleRessourcesHttp, TObjetInterfacable, ITelechargementModuleRessources)

 public:
  TTelechargementModuleRessourcesHttp() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool Telecharger(const QString& AUrl, QByteArray& ACorps) override;
};
