#pragma once
// What the console declares at start-up so that it can read what its servers send: the classes that cross the wire
// (the annex-data managers a server hands over with its proxies, the mail results, the serialisable cipher) and the
// errors a server raises, each read back by name with its own message. A class missing here makes the whole answer
// that carries it unreadable ("Les méta-informations de nom … sont incomplètes ou manquantes."). The delegation
// classes are the security library's (DeclarationsSecurite.h).

void DeclarerMetaInfoServeursAdministres();
