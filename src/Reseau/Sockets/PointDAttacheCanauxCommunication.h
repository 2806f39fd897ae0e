#pragma once
// A communication end point produces the channels of one communication: the server side of a local channel (one
// new connection per channel), its client side, or one outgoing TCP connection. It never reads or writes: it
// creates a channel, starts the operation that makes it usable on the completion port of the driving thread,
// describes a channel as a one-line JSON text, and closes it.
//
// Local channels ("named pipes") are Unix stream sockets in the abstract namespace, named after the pipe name;
// the server accepts a peer only when its rights let the peer's user in (SO_PEERCRED): the same user, or the
// service group when the rights open the channel to everyone. The client end checks its server the same way (the
// same user or the service group) before it sends a byte, and refuses any other with the access error (5).

#include "Application/Systeme/DroitsWindows.h"
#include "Objets/ObjetInterfacable.h"
#include "Reseau/Sockets/PortTerminaison.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// A client end names its server after what failed. A local pipe nobody serves means a server that is not started.
ORQ_TEXTE(PointDAttacheCanauxCommunication_RS_TubeSansServeur_S,
          "Aucun serveur n'écoute sur le tube local \"%s\" : le serveur n'est pas démarré.")
ORQ_TEXTE(PointDAttacheCanauxCommunication_RS_SurTube_S, " (tube local \"%s\")")

// An error text completed with where its channel leads (" (serveur …)"): after the text's last word, blanks and line
// ends that closed the text dropped, and before its final full stop, which stays the text's end.
void CompleterMessageParDestination(QString& message, const QString& destination);

struct IPointDAttacheCanauxCommunication : IInterface {
  ORQ_INTERFACE(IPointDAttacheCanauxCommunication, IInterface, "{6633BA11-4591-4C5F-B57F-59551E666192}")
  virtual bool GetVerrouille() = 0;
  virtual void SetVerrouille(bool verrouille) = 0;
  virtual bool NecessiteAttente() = 0;
  virtual int32_t Initialiser(uint64_t port) = 0;
  virtual int32_t Finaliser() = 0;
  // 0: the channel is ready now; 997: it will be when the packet of overlapped comes; other: failure.
  virtual int32_t OuvrirCanal(uint64_t port, TOverlapped* overlapped, void* tampon, THandleCanal& canal) = 0;
  virtual bool DecrireCanal(THandleCanal canal, QString& description) = 0;
  virtual int32_t FermerCanal(THandleCanal canal) = 0;
  virtual bool EstEnModeMessage() = 0;
  virtual void CompleterMessageErreur(QString& message, int32_t code) = 0;
  virtual bool EstErreurFatale(int32_t code) = 0;
  // A server end: its channels are opened by peers, which have to prove themselves before they cost more than a
  // read buffer (the sequencer closes a channel whose peer has not authenticated in time).
  virtual bool EstCoteServeur() { return false; }
  // Whether the peers of a server end log in. Those of an end that serves no login (the consoles' local signalling
  // pipes, open to this machine's processes only) prove themselves by completing a frame in time instead.
  virtual bool PairsSAuthentifient() { return true; }
};

inline constexpr uint32_t ModeOuverturePremiereInstance = 0x00080000;
inline constexpr uint32_t ModeTubeMessage = 0x4;
inline constexpr uint32_t ModeLectureMessage = 0x2;

// The namespace of the pipes of this machine: none for the usual machine; for a machine root named by
// ORQ_RACINE_MACHINE, 16 hexadecimal digits of its digest and ':'.
QByteArray EspaceTubesMachine();
// The socket address of a pipe name: the abstract name "orq-tube:", the machine's namespace, then the name without
// its local prefix "\\.\pipe\" (compared ignoring case). False when the name is too long for a socket address.
bool AdresseSocketTube(const QString& nom, sockaddr_storage& adresse, socklen_t& longueur);

class TPointDAttacheServeurTubesNommes : public TObjetInterfacable, public IPointDAttacheCanauxCommunication {
  ORQ_INTERFACES(TPointDAttacheServeurTubesNommes, TObjetInterfacable, IPointDAttacheCanauxCommunication)
 public:
  // An SDDL text that does not read raises "Le descripteur de sécurité n'a pas pu être créé…"; an empty text
  // lets only the same user in.
  TPointDAttacheServeurTubesNommes(const QString& nom, uint32_t modeOuverture, uint32_t modeDonnees,
                                   uint32_t nbInstancesMax, uint32_t tailleTamponSortie, uint32_t tailleTamponEntree,
                                   uint32_t timeoutParDefaut, const QString& sddl);
  ~TPointDAttacheServeurTubesNommes() override;

  bool GetVerrouille() override { return FVerrouille; }
  void SetVerrouille(bool verrouille) override { FVerrouille = verrouille; }
  bool NecessiteAttente() override { return false; }
  // The name is taken here, so that a name served by another process fails the activation itself.
  int32_t Initialiser(uint64_t) override { return OuvrirEcoute(); }
  int32_t Finaliser() override;
  int32_t OuvrirCanal(uint64_t port, TOverlapped* overlapped, void* tampon, THandleCanal& canal) override;
  bool DecrireCanal(THandleCanal canal, QString& description) override;
  int32_t FermerCanal(THandleCanal canal) override;
  bool EstEnModeMessage() override { return (FModeDonnees & ModeTubeMessage) != 0; }
  void CompleterMessageErreur(QString&, int32_t) override {}
  bool EstErreurFatale(int32_t) override { return true; }
  bool EstCoteServeur() override { return true; }
  bool PairsSAuthentifient() override { return FPairsSAuthentifient; }
  void SetPairsSAuthentifient(bool pairsSAuthentifient) { FPairsSAuthentifient = pairsSAuthentifient; }

  // Whether a peer of that user and group may use the channel.
  bool PairAutorise(uid_t uid, gid_t gid);
  uint32_t ModeOuverture() const { return FModeOuverture; }

 private:
  bool FPairsSAuthentifient = true;
  mode_t ModeAcces();
  // The listening socket, made once.
  int32_t OuvrirEcoute();

  bool FVerrouille = false;
  QString FNom;
  uint32_t FModeOuverture;
  uint32_t FModeDonnees;
  uint32_t FNbInstancesMax;
  uint32_t FTailleTamponSortie;
  uint32_t FTailleTamponEntree;
  uint32_t FTimeoutParDefaut;
  IPtr<IDroitsWindows> FDroits;
  IPtr<IDroitsWindows> FDroitsLocaux;  // FDroits without the entries of network logons
  int FEcoute = -1;
  TPortTerminaison* FPort = nullptr;
};

class TPointDAttacheClientTubeNomme : public TObjetInterfacable, public IPointDAttacheCanauxCommunication {
  ORQ_INTERFACES(TPointDAttacheClientTubeNomme, TObjetInterfacable, IPointDAttacheCanauxCommunication)
 public:
  TPointDAttacheClientTubeNomme(const QString& nom, uint32_t accesDesire, uint32_t mode);
  // Only a server run by that user is accepted (the same user or the service group otherwise): a pipe of a
  // system service, which any local user could serve first.
  void ExigerUtilisateurServeur(uid_t utilisateur) {
    FUtilisateurServeur = utilisateur;
    FUtilisateurServeurExige = true;
  }

  bool GetVerrouille() override { return FVerrouille; }
  void SetVerrouille(bool verrouille) override { FVerrouille = verrouille; }
  bool NecessiteAttente() override { return false; }
  int32_t Initialiser(uint64_t) override {
    FCanalOuvert = false;
    return 0;
  }
  int32_t Finaliser() override { return 0; }
  int32_t OuvrirCanal(uint64_t port, TOverlapped* overlapped, void* tampon, THandleCanal& canal) override;
  bool DecrireCanal(THandleCanal canal, QString& description) override;
  int32_t FermerCanal(THandleCanal canal) override;
  bool EstEnModeMessage() override { return (FMode & ModeLectureMessage) != 0; }
  void CompleterMessageErreur(QString& message, int32_t code) override;
  bool EstErreurFatale(int32_t) override { return true; }

 private:
  bool FVerrouille = false;
  QString FNom;
  uint32_t FAccesDesire;
  uint32_t FMode;
  bool FCanalOuvert = false;
  TPortTerminaison* FPort = nullptr;
  uid_t FUtilisateurServeur = 0;
  bool FUtilisateurServeurExige = false;
};
