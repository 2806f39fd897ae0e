#include "Objets/PaysDistribution.h"

#include <array>

QString CodePaysDistribution(TypePaysDistribution pays) {
  static constexpr std::array<const char*, 10> Codes{"FR", "IT", "BE", "CH", "NL", "DE", "GB", "MA", "CA", "US"};
  const auto i = static_cast<size_t>(pays);
  return i < Codes.size() ? QString::fromLatin1(Codes[i]) : QString();
}

QString NomRessourceDrapeau(TypePaysDistribution pays) { return QStringLiteral("flag") + CodePaysDistribution(pays); }
