/*
 * Converts IP address texts to socket addresses and back, resolves host names into lists of such
 * addresses, and opens one outgoing TCP connection over a list. Parsing has a form that returns
 * false and one that throws, the second built on the first. Resolved addresses are copied out of
 * the resolver's memory, so a list can be reordered and given to the end point. The end point
 * creates a socket and leaves the connection attempts to the completion port, which reports the
 * outcome by a packet. FCanalOuvert limits it to one opening until Initialiser is called again.
 */
#include "Reseau/Sockets/PointDAttacheSockets.h"

#include "Plateforme/ErreursSysteme.h"
#include "Plateforme/Format.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <unistd.h>

namespace {

bool QueDesChiffres(QStringView texte) {
  if (texte.isEmpty()) return false;
  for (QChar c : texte)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// Five digits at most keep toUInt from overflowing: 65535 passes, 65536 fails on value, 000080 on
// length. port is written only on success.
bool LirePort(QStringView texte, uint16_t& port) {
  if (!QueDesChiffres(texte) || texte.size() > 5) return false;
  const uint valeur = texte.toUInt();
  if (valeur > 65535) return false;
  port = static_cast<uint16_t>(valeur);
  return true;
}

// Each dotted group without its leading zeros; a group of zeros becomes 0.
QString SansZerosDeTete(const QString& texte) {
  QStringList groupes = texte.split(u'.');
  for (QString& groupe : groupes) {
    qsizetype i = 0;
    while (i + 1 < groupe.size() && groupe[i] == u'0') ++i;
    // The loop stops before the last character, so "010" gives "10" and "000" gives "0", never an
    // empty group.
    groupe = groupe.mid(i);
  }
  return groupes.join(u'.');
}

[[noreturn]] void LeverProtocole() { throw Exception(UtilitairesWinsock_RS_AdresseProtocole); }

}  // namespace

// Works on a zeroed local copy: adresse is written only once the whole text has been read, and
// keeps its value when the result is false.
bool EssayerChaineVersAdresseSocket(int famille, const QString& texte, sockaddr_storage& adresse) {
  sockaddr_storage resultat{};
  uint16_t port = 0;
  if (famille == AF_INET) {
    QString hote = texte;
    const qsizetype deuxPoints = texte.indexOf(u':');
    if (deuxPoints >= 0) {
      if (!LirePort(QStringView(texte).mid(deuxPoints + 1), port)) return false;
      hote = texte.left(deuxPoints);
    }
    // Dotted decimal digits only, four groups.
    const QStringList groupes = hote.split(u'.');
    if (groupes.size() != 4) return false;
    for (const QString& groupe : groupes)
      if (!QueDesChiffres(groupe)) return false;
    auto& v4 = reinterpret_cast<sockaddr_in&>(resultat);
    v4.sin_family = AF_INET;
    if (inet_pton(AF_INET, SansZerosDeTete(hote).toLatin1().constData(), &v4.sin_addr) != 1) return false;
    v4.sin_port = htons(port);
  } else if (famille == AF_INET6) {
    QString hote = texte;
    // A port needs the brackets, as a bare "2001:db8::1:443" is wholly an address. In
    // "[2001:db8::1]:443" the bracket closes at index 12, so 11 characters are the host and ":443"
    // remains; anything else after the bracket is refused.
    if (texte.startsWith(u'[')) {
      const qsizetype fin = texte.indexOf(u']');
      if (fin < 0) return false;
      hote = texte.mid(1, fin - 1);
      const QStringView reste = QStringView(texte).mid(fin + 1);
      if (!reste.isEmpty() && (!reste.startsWith(u':') || !LirePort(reste.mid(1), port))) return false;
    }
    auto& v6 = reinterpret_cast<sockaddr_in6&>(resultat);
    v6.sin6_family = AF_INET6;
    if (inet_pton(AF_INET6, hote.toLatin1().constData(), &v6.sin6_addr) != 1) return false;
    v6.sin6_port = htons(port);
  } else {
    return false;
  }
  adresse = resultat;
  return true;
}

QString MessageAdresseSocketIllisible(const QString& texte) {
  return Format(UtilitairesWinsock_RS_AdresseInvalideTexte_DS, {EINVAL, Format(AdresseIp_RS_ChaineAdresseIpInvalide_S, {texte})});
}

sockaddr_storage ChaineVersAdresseSocket(int famille, const QString& texte) {
  // Needs no initial value: it is returned only after a success, which assigns it whole.
  sockaddr_storage adresse;
  if (!EssayerChaineVersAdresseSocket(famille, texte, adresse)) throw Exception(MessageAdresseSocketIllisible(texte));
  return adresse;
}

QString AdresseSocketVersChaine(const sockaddr_storage& adresse) {
  char tampon[INET6_ADDRSTRLEN] = {};
  if (adresse.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(adresse);
    inet_ntop(AF_INET, &v4.sin_addr, tampon, sizeof tampon);
    const QString hote = QString::fromLatin1(tampon);
    // Zero is the same in both byte orders, so the port is tested before ntohs.
    return v4.sin_port ? hote + u':' + QString::number(ntohs(v4.sin_port)) : hote;
  }
  if (adresse.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(adresse);
    inet_ntop(AF_INET6, &v6.sin6_addr, tampon, sizeof tampon);
    const QString hote = QString::fromLatin1(tampon);
    // Brackets appear only with a port, the form EssayerChaineVersAdresseSocket reads back.
    return v6.sin6_port ? u'[' + hote + QStringLiteral("]:") + QString::number(ntohs(v6.sin6_port)) : hote;
  }
  throw Exception(UtilitairesWinsock_RS_AdresseInvalideAdresse_DS, {EAFNOSUPPORT, TexteErreurSysteme(EAFNOSUPPORT)});
}

sockaddr_in& TypeAdresseSocket::VerifierIPv4(sockaddr_storage& adresse) {
  if (adresse.ss_family != AF_INET) LeverProtocole();
  return reinterpret_cast<sockaddr_in&>(adresse);
}

sockaddr_in6& TypeAdresseSocket::VerifierIPv6(sockaddr_storage& adresse) {
  if (adresse.ss_family != AF_INET6) LeverProtocole();
  return reinterpret_cast<sockaddr_in6&>(adresse);
}

// The getters take a copy because the check returns a modifiable reference; the setters write
// through that reference into the caller's address. Ports are stored in network byte order.
uint16_t TypeAdresseSocket::GetPortIPv4(sockaddr_storage adresse) { return ntohs(VerifierIPv4(adresse).sin_port); }
void TypeAdresseSocket::SetPortIPv4(sockaddr_storage& adresse, uint16_t port) { VerifierIPv4(adresse).sin_port = htons(port); }
uint16_t TypeAdresseSocket::GetPortIPv6(sockaddr_storage adresse) { return ntohs(VerifierIPv6(adresse).sin6_port); }
void TypeAdresseSocket::SetPortIPv6(sockaddr_storage& adresse, uint16_t port) { VerifierIPv6(adresse).sin6_port = htons(port); }

// Changes the address bytes only: family and port stay as they were. The copy reads four octets
// whatever the list's size, so the check must come first.
void TypeAdresseSocket::SetAdresseIPv4(sockaddr_storage& adresse, const TypeAdresseIp& octets) {
  VerifierAdresseIPv4(octets);
  std::memcpy(&reinterpret_cast<sockaddr_in&>(adresse).sin_addr, octets.constData(), 4);
}

void TypeAdresseSocket::SetAdresseIPv6(sockaddr_storage& adresse, const TypeAdresseIp& octets) {
  VerifierAdresseIPv6(octets);
  std::memcpy(&reinterpret_cast<sockaddr_in6&>(adresse).sin6_addr, octets.constData(), 16);
}

namespace {

// The meaning of the resolver's failure, in French.
QString SensEchecResolution(const QString& service, int code, int erreur) {
  switch (code) {
    case EAI_NONAME:
#ifdef EAI_NODATA
    case EAI_NODATA:
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY:
#endif
      return UtilitairesWinsock_RS_NomIntrouvable.Texte();
    case EAI_FAIL: return UtilitairesWinsock_RS_EchecServiceNoms.Texte();
    case EAI_AGAIN: return UtilitairesWinsock_RS_ServiceNomsMuet.Texte();
    case EAI_SERVICE: return Format(UtilitairesWinsock_RS_PortInvalide_S, {service});
    case EAI_MEMORY: return TexteErreurSysteme(ENOMEM);
    // Only this code leaves its cause in errno, which the caller passes as erreur.
    case EAI_SYSTEM: return TexteErreurSysteme(erreur);
    default: return TexteErreurSysteme(EINVAL);
  }
}

QString MessageResolution(const QString& nom, const QString& service, int code, int erreur) {
  return Format(UtilitairesWinsock_RS_EchecResolutionDns_SDS, {nom, SensEchecResolution(service, code, erreur)});
}

}  // namespace

TypeAdressesSocket ResoudreNomDns(const QString& nom, const QString& service, int flags, int famille, int typeSocket,
                                  int protocole) {
  addrinfo indications{};
  indications.ai_flags = flags;
  indications.ai_family = famille;
  indications.ai_socktype = typeSocket;
  indications.ai_protocol = protocole;
  addrinfo* resultats = nullptr;
  // Named variables keep the UTF-8 bytes alive while getaddrinfo reads their pointers.
  const QByteArray nomUtf8 = nom.toUtf8();
  const QByteArray serviceUtf8 = service.toUtf8();
  const int code = getaddrinfo(nom.isEmpty() ? nullptr : nomUtf8.constData(),
                               service.isEmpty() ? nullptr : serviceUtf8.constData(), &indications, &resultats);
  if (code != 0) {
    // Saved before freeaddrinfo and the formatting, which may change errno.
    const int erreur = errno;
    if (resultats) freeaddrinfo(resultats);
    QString detail = Format(u"getaddrinfo(\"%0:s\", \"%1:s\") : %2:d, %3:s",
                            {nom, service, code, QString::fromUtf8(gai_strerror(code))});
    if (code == EAI_SYSTEM) detail += Format(u" (errno %d)", {erreur});
    throw EResolutionNom(MessageResolution(nom, service, code, erreur), code, detail);
  }
  TypeAdressesSocket adresses;
  for (const addrinfo* r = resultats; r; r = r->ai_next) {
    sockaddr_storage adresse{};
    // The length is bounded by the destination, and the rest of the structure stays zero.
    std::memcpy(&adresse, r->ai_addr, qMin<size_t>(r->ai_addrlen, sizeof adresse));
    adresses.append(adresse);
  }
  freeaddrinfo(resultats);
  return adresses;
}

sockaddr_storage ChoisirAdresseIPv4(const TypeAdressesSocket& adresses) {
  for (const sockaddr_storage& adresse : adresses)
    if (adresse.ss_family == AF_INET) return adresse;
  // An empty list gives a zeroed address, whose family is neither IPv4 nor IPv6.
  return adresses.value(0);
}

// Two passes keep each group's order: v6a, v4a, v6b, v4b becomes v4a, v4b, v6a, v6b.
TypeAdressesSocket OrdonnerAdressesIPv4(const TypeAdressesSocket& adresses) {
  TypeAdressesSocket ordre;
  for (const sockaddr_storage& adresse : adresses)
    if (adresse.ss_family == AF_INET) ordre.append(adresse);
  for (const sockaddr_storage& adresse : adresses)
    if (adresse.ss_family != AF_INET) ordre.append(adresse);
  return ordre;
}

TPointDAttacheClientSocket::TPointDAttacheClientSocket(const TypeAdressesSocket& adresses, uint32_t delaiConnexionMs)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FAdresses(adresses), FDelaiConnexion(delaiConnexionMs) {}

int32_t TPointDAttacheClientSocket::OuvrirCanal(uint64_t port, TOverlapped* overlapped, void*, THandleCanal& canal) {
  if (FCanalOuvert) return 0;
  // Set before anything can fail: after a failed opening too, further calls return 0 and leave
  // canal untouched until Initialiser.
  FCanalOuvert = true;
  FPort = TPortTerminaison::PortDepuisHandle(port);
  if (FAdresses.isEmpty()) return CodeDepuisErrno(EDESTADDRREQ);
  // This socket mainly reserves a descriptor number. For each address tried, the port puts a new
  // socket of the right family behind that number, so canal stays valid from IPv4 to IPv6.
  const int s = ::socket(FAdresses.first().ss_family, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (s < 0) return CodeDepuisErrno(errno);
  canal = static_cast<THandleCanal>(s);
  return FPort->Connecter(canal, FAdresses, FDelaiConnexion, overlapped);
}

bool TPointDAttacheClientSocket::DecrireCanal(THandleCanal canal, QString& description) {
  sockaddr_storage locale{}, distante{};
  socklen_t tailleLocale = sizeof locale, tailleDistante = sizeof distante;
  // getpeername fails while the socket is not connected; description is then left unchanged.
  if (getsockname(static_cast<int>(canal), reinterpret_cast<sockaddr*>(&locale), &tailleLocale) != 0 ||
      getpeername(static_cast<int>(canal), reinterpret_cast<sockaddr*>(&distante), &tailleDistante) != 0)
    return false;
  // Nothing needs JSON escaping, as numeric addresses hold only hexadecimal digits, dots, colons
  // and brackets.
  description = Format(QStringLiteral("{\"type\":\"tcp\",\"role\":\"client\",\"localaddress\":\"%0:s\","
                                      "\"remoteaddress\":\"%1:s\",\"id\":\"CN_%2:d\"}"),
                       {AdresseSocketVersChaine(locale), AdresseSocketVersChaine(distante), static_cast<int64_t>(canal)});
  return true;
}

int32_t TPointDAttacheClientSocket::FermerCanal(THandleCanal canal) {
  if (canal == CanalInvalide) return 0;
  // Once a port is known it must do the closing: its I/O thread may still watch the descriptor,
  // and it ends the pending operations as cancelled. The call waits for that thread.
  if (FPort) return FPort->Fermer(canal);
  return ::close(static_cast<int>(canal)) == 0 ? 0 : CodeDepuisErrno(errno);
}

// The first address stands for the server, even when a later one was the last tried.
void TPointDAttacheClientSocket::CompleterMessageErreur(QString& message, int32_t) {
  if (!FAdresses.isEmpty())
    CompleterMessageParDestination(
        message, Format(UtilitairesWinsock_RS_SurServeur_S, {AdresseSocketVersChaine(FAdresses.first())}));
}

// Timeouts, resets and aborted connections are not fatal; a refused connection or an end of stream
// (CodeTubeRompu) is.
bool TPointDAttacheClientSocket::EstErreurFatale(int32_t code) {
  switch (code) {
    case CodeNomReseauSupprime:
    case CodeDelaiSemaphore:
    case CodeConnexionAbandonnee:
    case CodeSocketAbandonnee:
    case CodeSocketReinitialisee: return false;
    default: return true;
  }
}
