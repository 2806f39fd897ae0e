#include "Objets/PaysDistribution.h"

#include "Plateforme/FichiersEntiers.h"

#include <QStringDecoder>

#include <array>

QString CodePaysDistribution(TypePaysDistribution pays) {
  static constexpr std::array<const char*, 10> Codes{"FR", "IT", "BE", "CH", "NL", "DE", "GB", "MA", "CA", "US"};
  const auto i = static_cast<size_t>(pays);
  return i < Codes.size() ? QString::fromLatin1(Codes[i]) : QString();
}

QString NomRessourceDrapeau(TypePaysDistribution pays) { return QStringLiteral("flag") + CodePaysDistribution(pays); }

bool LireFichierPaysDistribution(const QString& AFichier, TypePaysDistribution& APays) {
  // One short line is expected: anything much longer is not a distribution file.
  constexpr qint64 TailleMaximale = 4096;
  // Only a regular file: a pipe put in its place would hold the start.
  const TLectureFichier lecture = LireFichierEntier(AFichier, TailleMaximale);
  if (!lecture) return false;
  const QByteArray& octets = lecture.Octets;
  const auto encodage = QStringConverter::encodingForData(octets).value_or(QStringConverter::Utf8);
  QStringDecoder decodeur(encodage, QStringConverter::Flag::Stateless);
  QString texte = decodeur.decode(octets);
  if (decodeur.hasError()) return false;
  if (texte.startsWith(QChar(0xFEFF))) texte.remove(0, 1);
  // Spaces and control characters off both ends.
  qsizetype debut = 0, fin = texte.size();
  while (debut < fin && texte.at(debut).unicode() <= 0x20) ++debut;
  while (fin > debut && texte.at(fin - 1).unicode() <= 0x20) --fin;
  texte = texte.mid(debut, fin - debut).toUpper();
  const QString prefixe = QStringLiteral("PAYSDISTRIBUTION=");
  const auto& noms = TypeInfo<TypePaysDistribution>()->NomsValeurs;
  for (size_t i = 0; i < noms.size(); ++i) {
    if (texte == prefixe + noms[i]) {
      APays = static_cast<TypePaysDistribution>(i);
      return true;
    }
  }
  return false;
}
