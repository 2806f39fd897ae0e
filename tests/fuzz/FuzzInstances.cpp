// The message that a refused copy of the application posts to the running one: read back, a message is written
// again byte for byte.

#include "Application/GestionInstancesApplication.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  const QByteArray octets(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  TypeMessageInstance message;
  if (LireMessageInstance(octets, message) && EcrireMessageInstance(message) != octets) std::abort();
  return 0;
}
