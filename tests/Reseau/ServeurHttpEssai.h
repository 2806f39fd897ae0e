#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the tests and benchmarks of the HTTP client: one thread per
// connection, one request per connection (answers close it, unless the answer keeps it open for the next). A handler fills each answer; requests are kept for
// the test to read. An answer may stream a generated body of any size, or never come (until the server stops).

#include <QByteArray>
#include <QList>
#include <QPair>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct TRequeteRecueEssai {
  QByteArray Methode;
  QByteArray Chemin;
  QList<QPair<QByteArray, QByteArray>> Entetes;
  QByteArray Corps;

  // The value of the first header of that name, null when absent.
  QByteArray Entete(const QByteArray& nom) const {
    for (const auto& [n, v] : Entetes)
      if (n.compare(nom, Qt::CaseInsensitive) == 0) return v;
    return {};
  }
};

struct TReponseEssai {
  QByteArray Version = "HTTP/1.1";
  int Statut = 200;
  QByteArray Texte = "OK";
  QList<QPair<QByteArray, QByteArray>> Entetes;
  QByteArray Corps;
  int64_t TailleCorpsGenere = -1;  // >= 0: a body of that many bytes is streamed instead of Corps
  bool SansReponse = false;        // the server never answers (until it stops)
  bool Fermer = false;             // the server closes the connection without a word
  bool GarderConnexion = false;    // the connection stays open for another request

  void AjouterEntete(const QByteArray& nom, const QByteArray& valeur) { Entetes.append(qMakePair(nom, valeur)); }
};

class TServeurHttpEssai {
 public:
  using TGestion = std::function<void(const TRequeteRecueEssai&, TReponseEssai&)>;

  explicit TServeurHttpEssai(TGestion gestion) : FGestion(std::move(gestion)) {
    FEcoute = ::socket(AF_INET, SOCK_STREAM, 0);
    int oui = 1;
    ::setsockopt(FEcoute, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(FEcoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
    ::listen(FEcoute, 64);
    socklen_t longueur = sizeof adresse;
    ::getsockname(FEcoute, reinterpret_cast<sockaddr*>(&adresse), &longueur);
    FPort = ntohs(adresse.sin_port);
    FAccepteur = std::thread([this] { Accepter(); });
  }

  ~TServeurHttpEssai() {
    FArret = true;
    FAccepteur.join();
    std::vector<std::thread> connexions;
    {
      std::lock_guard verrou(FVerrou);
      connexions.swap(FConnexions);
    }
    for (std::thread& t : connexions) t.join();
    ::close(FEcoute);
  }

  uint16_t Port() const { return FPort; }
  QList<TRequeteRecueEssai> Requetes() const {
    std::lock_guard verrou(FVerrou);
    return FRequetes;
  }

 private:
  // Waits until the socket can be read (or written), checking the stop flag on the way.
  bool Pret(int socket, short evenement) const {
    while (!FArret) {
      pollfd p{socket, evenement, 0};
      if (::poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }

  void Accepter() {
    while (Pret(FEcoute, POLLIN)) {
      const int connexion = ::accept(FEcoute, nullptr, nullptr);
      if (connexion < 0) continue;
      std::lock_guard verrou(FVerrou);
      FConnexions.emplace_back([this, connexion] {
        Servir(connexion);
        ::close(connexion);
      });
    }
  }

  bool Envoyer(int socket, const char* donnees, size_t taille) const {
    while (taille > 0) {
      if (!Pret(socket, POLLOUT)) return false;
      const ssize_t n = ::send(socket, donnees, taille, MSG_NOSIGNAL);
      if (n <= 0) return false;
      donnees += n;
      taille -= static_cast<size_t>(n);
    }
    return true;
  }

  void Servir(int socket) {
    QByteArray lu;
    while (ServirUneRequete(socket, lu)) {
    }
  }

  // One request read from the connection (lu keeps what came after it); true when the connection stays open.
  bool ServirUneRequete(int socket, QByteArray& lu) {
    char tampon[65536];
    qsizetype finEntetes = -1;
    while ((finEntetes = lu.indexOf("\r\n\r\n")) < 0) {
      if (!Pret(socket, POLLIN)) return false;
      const ssize_t n = ::recv(socket, tampon, sizeof tampon, 0);
      if (n <= 0) return false;
      lu.append(tampon, n);
    }
    TRequeteRecueEssai requete;
    const QList<QByteArray> lignes = lu.left(finEntetes).split('\n');
    const QList<QByteArray> premiere = lignes[0].trimmed().split(' ');
    requete.Methode = premiere.value(0);
    requete.Chemin = premiere.value(1);
    for (qsizetype i = 1; i < lignes.size(); ++i) {
      const qsizetype deuxPoints = lignes[i].indexOf(':');
      if (deuxPoints > 0) requete.Entetes.append(qMakePair(lignes[i].left(deuxPoints).trimmed(), lignes[i].mid(deuxPoints + 1).trimmed()));
    }
    const qsizetype longueur = requete.Entete("Content-Length").toLongLong();
    requete.Corps = lu.mid(finEntetes + 4);
    while (requete.Corps.size() < longueur) {
      if (!Pret(socket, POLLIN)) return false;
      const ssize_t n = ::recv(socket, tampon, sizeof tampon, 0);
      if (n <= 0) return false;
      requete.Corps.append(tampon, n);
    }
    lu = requete.Corps.mid(longueur);
    requete.Corps.truncate(longueur);
    TReponseEssai reponse;
    FGestion(requete, reponse);
    {
      std::lock_guard verrou(FVerrou);
      FRequetes.append(requete);
    }
    if (reponse.Fermer) return false;
    if (reponse.SansReponse) {
      while (Pret(socket, POLLIN)) {
        if (::recv(socket, tampon, sizeof tampon, 0) <= 0) return false;
      }
      return false;
    }
    const int64_t tailleCorps = reponse.TailleCorpsGenere >= 0 ? reponse.TailleCorpsGenere : reponse.Corps.size();
    QByteArray entetes = reponse.Version + ' ' + QByteArray::number(reponse.Statut) + ' ' + reponse.Texte + "\r\n";
    for (const auto& [n, v] : reponse.Entetes) entetes += n + ": " + v + "\r\n";
    entetes += "Content-Length: " + QByteArray::number(tailleCorps) +
               (reponse.GarderConnexion ? "\r\n\r\n" : "\r\nConnection: close\r\n\r\n");
    if (!Envoyer(socket, entetes.constData(), static_cast<size_t>(entetes.size()))) return false;
    if (reponse.TailleCorpsGenere < 0) {
      return Envoyer(socket, reponse.Corps.constData(), static_cast<size_t>(reponse.Corps.size())) &&
             reponse.GarderConnexion;
    }
    std::memset(tampon, 'x', sizeof tampon);
    for (int64_t reste = reponse.TailleCorpsGenere; reste > 0;) {
      const size_t bloc = static_cast<size_t>(std::min<int64_t>(reste, sizeof tampon));
      if (!Envoyer(socket, tampon, bloc)) return false;
      reste -= static_cast<int64_t>(bloc);
    }
    return reponse.GarderConnexion;
  }

  TGestion FGestion;
  int FEcoute = -1;
  uint16_t FPort = 0;
  std::atomic<bool> FArret{false};
  std::thread FAccepteur;
  mutable std::mutex FVerrou;
  std::vector<std::thread> FConnexions;
  QList<TRequeteRecueEssai> FRequetes;
};
