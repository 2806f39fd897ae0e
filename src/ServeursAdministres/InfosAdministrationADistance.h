#pragma once
// What the command line asks of the set of administered servers: one remote server, by its name or address and its
// port, in place of the remote-server list or the servers of this machine.

#include <QString>

#include <cstdint>

struct TypeInfosAdministrationADistance {
  bool Active_MonoServeur = false;
  QString AdresseServeur;
  uint16_t PortServeur = 0;
};
