// The exception part of an answer, read and raised as the calling side does.

#include "OutilsFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  DeclarerPourFuzz();
  const QByteArray octets(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  try {
    LeverExceptionReponse(octets);
  } catch (const Exception& e) {
    (void)e.Message().size();
  }
  return 0;
}
