/*
 * Converts between the bytes of one configuration line and TypeParamConfigAdminWindows. Reading
 * checks size, control characters and encoding in that order before the record parser sees the
 * text, and each refusal ends in the same exception.
 */
#include "Application/Systeme/EntreeConfigAdminWindows.h"

#include "Plateforme/Exceptions.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace {

[[noreturn]] void EntreeConfigAdminWindowsIncorrecte() {
  throw Exception(ParamConfigAdminWindows_RS_ParametreIncorrect.Texte());
}

}  // namespace

TypeParamConfigAdminWindows LireEntreeConfigAdminWindows(const QByteArray& AOctets) {
  if (AOctets.size() > TailleMaxEntreeConfigAdminWindows) EntreeConfigAdminWindowsIncorrecte();
  QByteArray ligne = AOctets;
  if (ligne.endsWith('\n')) ligne.chop(1);
  // The cast matters where char is signed: the bytes of "é", 0xC3 and 0xA9, would otherwise be
  // negative and count as control characters.
  for (const char c : ligne)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) EntreeConfigAdminWindowsIncorrecte();
  QStringDecoder decodeur(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // Storing into a QString performs the decoding, so hasError has to come after it.
  const QString texte = decodeur.decode(ligne);
  if (decodeur.hasError()) EntreeConfigAdminWindowsIncorrecte();
  try {
    return TypeParamConfigAdminWindows::DepuisChaine(texte);
  } catch (const Exception&) {
    EntreeConfigAdminWindowsIncorrecte();
  }
}

TypeParamConfigAdminWindows ParametresConfigAdminWindowsSansEntree(const QString& AExecutable) {
  TypeParamConfigAdminWindows parametres;
  parametres.Affichages = TypeAffichagesConfigAdminWindows{cawServeurHttp, cawServices};
  parametres.Titre = QFileInfo(AExecutable).fileName();
  return parametres;
}

QByteArray EcrireEntreeConfigAdminWindows(const TypeParamConfigAdminWindows& AParametres) {
  return AParametres.EnChaine().toUtf8() + '\n';
}
