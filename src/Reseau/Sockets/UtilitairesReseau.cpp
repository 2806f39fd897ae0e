/*
 * Turns port texts into numbers and classes, checks ports against the caller's rules, finds the
 * machine's DNS name, and builds and reads the datagrams of the UDP search. AnalyserPortTcp does
 * the reading both for ChaineVersPortTcp, which raises on anything but a usable port, and for
 * VerifierPortTcp, which answers with a message. An answer datagram carries a check value that the
 * reader recomputes over the payload, while a request carries only the mark and its text.
 */
#include "Reseau/Sockets/UtilitairesReseau.h"

#include "Objets/MethodesMathematique.h"
#include "Plateforme/ErreursSysteme.h"
#include "Plateforme/Exceptions.h"
#include "Reseau/Echanges/ValeursParDefaut.h"

#include <QtEndian>

#include <cerrno>
#include <unistd.h>

#include <netdb.h>
#include <arpa/inet.h>

#include <mutex>

namespace {

// getservbyname answers in a static area: one caller at a time.
std::mutex VerrouServices;

bool ChercherService(const QByteArray& nom, const char* protocole, uint16_t& port) {
  std::lock_guard verrou(VerrouServices);
  const servent* service = getservbyname(nom.constData(), protocole);
  if (!service) return false;
  // The service entry holds its port in network byte order.
  port = ntohs(static_cast<uint16_t>(service->s_port));
  return true;
}

}  // namespace

TypeControlePort ControlerNumeroPort(uint16_t port) {
  if (port == 0) return cpZero;
  if (port <= 1023) return cpReserve;
  if (port <= 49151) return cpEnregistre;
  return cpDynamique;
}

// A text read as a number is not looked up as a service. "70000" and "-5" give cpHorsBornes, "0"
// and the empty text give cpZero, while "+80" goes to the service lookup because only a minus sign
// is accepted in front. The port stays 0 unless a valid number or a known service was found.
TypeControlePort AnalyserPortTcp(const QString& texte, uint16_t& port) {
  port = 0;
  if (texte.isEmpty()) return cpZero;
  // A number is an optional minus sign and decimal digits, nothing else.
  const QStringView chiffres = texte.startsWith(u'-') ? QStringView(texte).mid(1) : QStringView(texte);
  bool nombre = !chiffres.isEmpty();
  for (QChar c : chiffres)
    if (c < u'0' || c > u'9') nombre = false;
  if (nombre) {
    bool ok = false;
    const qlonglong valeur = texte.toLongLong(&ok, 10);
    if (!ok || valeur < 0 || valeur > 65535) return cpHorsBornes;
    port = static_cast<uint16_t>(valeur);
    return ControlerNumeroPort(port);
  }
  const QByteArray nom = texte.toLocal8Bit();
  // The lookup takes a C string and would stop at the first zero byte, matching only the beginning
  // of the name.
  if (nom.contains('\0')) return cpServiceInconnu;
  if (ChercherService(nom, "tcp", port) || ChercherService(nom, "6", port)) return ControlerNumeroPort(port);
  port = 0;
  return cpServiceInconnu;
}

uint16_t ChaineVersPortTcp(const QString& texte) {
  uint16_t port = 0;
  switch (AnalyserPortTcp(texte, port)) {
    case cpReserve:
    case cpEnregistre:
    case cpDynamique: return port;
    default: throw EConvertError(UtilitairesReseau_RS_PortInvalide_S, {texte});
  }
}

QString PortTcpVersChaine(uint16_t port) { return port == 0 ? QString() : QString::number(port); }

bool VerifierNumeroPortTcp(uint16_t port, bool sansAvertissementReserve, const TypePortsTcp& portsInterdits,
                           QString& message) {
  message.clear();
  if (port == 0) {
    message = Format(UtilitairesReseau_RS_PortInvalide_D, {0});
    return false;
  }
  if (port <= 1023 && !sansAvertissementReserve) message = Format(UtilitairesReseau_RS_PortReserve_D, {port});
  // Tested after the reserved range so that the refusal replaces the warning. A reserved port that
  // is not forbidden returns true with the warning left in the message.
  if (portsInterdits.contains(port)) {
    message = Format(UtilitairesReseau_RS_PortInterdit_D, {port});
    return false;
  }
  return true;
}

bool VerifierPortTcp(const QString& texte, bool sansAvertissementReserve, const TypePortsTcp& portsInterdits,
                     uint16_t& port, QString& message) {
  message.clear();
  switch (AnalyserPortTcp(texte, port)) {
    case cpServiceInconnu: message = Format(UtilitairesReseau_RS_ServiceInconnu_S, {texte}); return false;
    case cpHorsBornes: message = Format(UtilitairesReseau_RS_PortInvalide_S, {texte}); return false;
    default: return VerifierNumeroPortTcp(port, sansAvertissementReserve, portsInterdits, message);
  }
}

namespace {

constexpr char MarqueDatagramme[] = "\x50Talmeox";
constexpr qsizetype TailleEnTete = 12;

uint32_t ValeurControle(const QByteArray& donnees) {
  return TMethodesMathematique::Crc32(donnees, 0xFFFFFFFFu) ^ TReglagesProtocole::ConstanteDatagrammeRecherche();
}

}  // namespace

QString NomCompletMachine() {
  char hote[256] = {};
  if (gethostname(hote, sizeof hote - 1) != 0) {
    // Saved at once, because later calls may change errno.
    const int code = errno;
    throw Exception(UtilitairesReseau_RS_ParametresReseau_DS, {code, TexteErreurSysteme(code)});
  }
  QString nom = QString::fromLocal8Bit(hote);
  if (nom.contains(u'.')) return nom;
  // The domain is the part after the host in the canonical name the resolver gives, when it gives one.
  addrinfo indications{};
  indications.ai_flags = AI_CANONNAME;
  addrinfo* resultats = nullptr;
  if (getaddrinfo(hote, nullptr, &indications, &resultats) == 0 && resultats) {
    const QString canonique = resultats->ai_canonname ? QString::fromLocal8Bit(resultats->ai_canonname) : QString();
    freeaddrinfo(resultats);
    // The canonical name must be the host, a dot and at least one more character, so an unrelated
    // name is ignored. "pc1" with the canonical name "pc1.lan" gains ".lan".
    if (canonique.startsWith(nom + u'.', Qt::CaseInsensitive) && canonique.size() > nom.size() + 1)
      nom += canonique.mid(nom.size());
  }
  return nom;
}

QByteArray ExtraireDonneesDatagrammeRecherche(const QByteArray& datagramme) {
  // The mark fills bytes 0 to 7, the check value bytes 8 to 11, and the payload starts at 12. A
  // datagram of exactly 12 bytes has no payload and is refused.
  if (datagramme.size() <= TailleEnTete || !datagramme.startsWith(QByteArrayView(MarqueDatagramme, 8))) return {};
  const QByteArray donnees = datagramme.mid(TailleEnTete);
  const uint32_t lue = qFromLittleEndian<uint32_t>(datagramme.constData() + 8);
  return lue == ValeurControle(donnees) ? donnees : QByteArray();
}

QByteArray ConstruireRequeteRecherche(const QByteArray& texte) { return QByteArray(MarqueDatagramme, 8) + texte; }

QByteArray ConstruireDatagrammeRecherche(const QByteArray& donnees) {
  QByteArray datagramme(MarqueDatagramme, 8);
  char controle[4];
  qToLittleEndian<uint32_t>(ValeurControle(donnees), controle);
  datagramme.append(controle, 4);
  datagramme.append(donnees);
  return datagramme;
}
