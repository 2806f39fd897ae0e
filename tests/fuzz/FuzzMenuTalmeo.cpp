// The machine store's value that opens the developers' menu, as any text and as any obfuscated bytes: the reader
// never fails, says yes only for bytes that de-obfuscate into more than the marker and start with it, and says yes
// to the value the tool writes.

#include "Console/Menus/MenuTalmeo.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  const QByteArray octets(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  // As the text of the store's value.
  TMenuTalmeo::ValeurAutorise(QString::fromLatin1(octets));
  TMenuTalmeo::ValeurAutorise(QString::fromUtf8(octets));
  // As obfuscated bytes written in base 64: the answer follows what they hide.
  QByteArray clair;
  const bool lisible = EssayerDesoffusquerOctets(octets, clair);
  const bool attendu =
      lisible && clair.size() > TMenuTalmeo::Marqueur().size() && clair.startsWith(TMenuTalmeo::Marqueur());
  if (TMenuTalmeo::ValeurAutorise(QString::fromLatin1(octets.toBase64())) != attendu) std::abort();
  // The same clear bytes behind the marker always open the menu once obfuscated again.
  const QByteArray marque = TMenuTalmeo::Marqueur() + octets.left(64) + QByteArrayLiteral("x");
  if (!TMenuTalmeo::ValeurAutorise(QString::fromLatin1(OffusquerOctets(marque).toBase64()))) std::abort();
  if (!TMenuTalmeo::ValeurAutorise(TMenuTalmeo::ValeurPourAutoriser())) std::abort();
  return 0;
}
