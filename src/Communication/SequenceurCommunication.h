#pragma once
// The communication sequencer drives every channel of one end point on one thread: it keeps two channel
// openings pending, reads each open channel continuously, writes what it is asked to, cuts the byte stream into
// messages behind their stream headers (unless the end point keeps message boundaries), and reports every event
// to one subscriber. Nothing here is thread-safe: other threads queue their requests as actions
// (PileActionsSequenceurCommunication.h), which the owning thread runs between two completions.
//
// The bytes received on a channel stay in one buffer with a consumed offset, carried from one read to the next:
// a read appends to it, a message is taken out of it, and only the few bytes after a message move to its start. A
// large message that ends the buffer is handed over in the buffer itself; the next read gets a new one. In an open
// session a read stops at its message's end, so that such a message leaves with nothing after it to move.

#include "Communication/AbonneCommunication.h"
#include "Reseau/Sockets/PointDAttacheCanauxCommunication.h"
#include "Reseau/Sockets/SequenceurOperationsOverlapped.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <cstdint>

ORQ_TEXTE(SequenceurCommunication_RS_PlusieursThreads,
          "Impossible d'accéder aux mêmes canaux de communication depuis plusieurs threads.")
// What a user reads of a failed system call on a channel: its meaning (%1), never the call or its code (%0), which
// go to the trace (category orq.communication).
ORQ_TEXTE(SequenceurCommunication_RS_CommunicationImpossible_DS, "Communication impossible : %1:s")
ORQ_TEXTE(SequenceurCommunication_RS_FinIncorrecte_DS,
          "La communication ne s'est pas terminée correctement : %1:s")
ORQ_TEXTE(SequenceurCommunication_RS_ErreurConnexion_DS, "Erreur de connexion : %1:s")
ORQ_TEXTE(SequenceurCommunication_RS_NombreOctetsIncorrect, "Le nombre d'octets reçus n'est pas correct.")
ORQ_TEXTE(SequenceurCommunication_RS_ErreurLecture_DS, "Erreur de lecture : %1:s")
ORQ_TEXTE(SequenceurCommunication_RS_CanalFerme, "Impossible d'accéder à un canal de communication fermé.")
ORQ_TEXTE(SequenceurCommunication_RS_ErreurEcriture_DS, "Erreur d'écriture : %1:s")
ORQ_TEXTE(SequenceurCommunication_RS_ErreurDeconnexion_DS, "Erreur de déconnexion : %1:s")
ORQ_TEXTE(SequenceurCommunication_RS_DelaiTrameDepasse,
          "Connexion fermée : le correspondant ne s'est pas authentifié à temps.")

inline constexpr int32_t CodeTubeNonConnecte = 233;

class TSequenceurCommunication;

// Bytes that later changes to the caller's array do not reach: an array with counted storage is shared (changing
// it detaches it first), an array over raw bytes is copied. For arrays of the calling thread only: the storage's
// count is not shared with another thread.
QByteArray OctetsPropres(const QByteArray& octets);

// A pending operation on one channel (CanalInvalide while not known).
class TParamCommunication : public TParamOperationOverlapped {
 public:
  TParamCommunication(TSequenceurCommunication* sequenceur, THandleCanal canal);
  ~TParamCommunication() override;
  THandleCanal Canal() const { return FCanal; }
  // True when a close that is not forced must wait for this operation.
  virtual bool EmpecheFermetureCanal() const { return false; }

 protected:
  friend class TSequenceurCommunication;
  TSequenceurCommunication* FSequenceur;
  THandleCanal FCanal;
};

class TSequenceurCommunication : public TSequenceurOperationsOverlapped {
 public:
  // Locks the end point; raises when another sequencer holds it. Messages are framed on a stream end point when
  // encapsulerMessagesEnModeFlux is set.
  TSequenceurCommunication(const IPtr<IPointDAttacheCanauxCommunication>& pointDAttache,
                           const IPtr<IAbonneCommunication>& abonne, bool encapsulerMessagesEnModeFlux);
  ~TSequenceurCommunication() override;

  // Attaches the end point, starts two openings and reports the activation (or the failure, and nothing else).
  void Initialiser();
  // Closes every channel with force, then finalises the end point and reports the deactivation.
  void Finaliser();

  void DemanderEnvoiDonnees(THandleCanal canal, const QByteArray& donnees, int32_t idEchange);
  // Reports the reason when there is one, and closes the channel with force.
  void DemanderFermetureCanal(THandleCanal canal, const QString& raison, TypeGraviteErreurCommunication gravite);
  // Closes every known channel, the last first.
  void DemanderArret(bool forcerFermeture);
  // The longest message accepted from the channel: the cap before the session key until the channel's session
  // is open, then at most the cap after it; from then on, each message is read in one piece.
  void DemanderTailleMaxMessages(THandleCanal canal, int32_t tailleMax);

  const QList<THandleCanal>& Canaux() const { return FCanaux; }
  // The pending read of a channel: the bytes received and not yet taken out as messages, and the size of the
  // buffer the read fills after them (what the channel holds in reserve), and the block its completion comes on.
  // Zeros without a pending read.
  struct TEtatLecture {
    qsizetype Recus = 0;
    qsizetype Tampon = 0;
    TOverlapped* Bloc = nullptr;
  };
  TEtatLecture EtatLecture(THandleCanal canal) const;
  bool EncapsulerMessages() const { return FEncapsulerMessages; }

  // On a server end: closes the channels whose peer has not authenticated (its channel's cap is still the one
  // before the session) within the set delay of their opening, whatever messages it completed meanwhile: a peer
  // that sends valid frames but never logs in holds a channel no longer than one that sends nothing. On an end
  // whose peers do not log in (PairsSAuthentifient), the peer has that delay to complete its first frame.
  // Run at each wake of the loop, which wakes at least every PeriodeVerificationDelais ms on a server end.
  void VerifierDelais();
  static constexpr int64_t PeriodeVerificationDelais = 250;

 protected:
  void TraiterSignalementInconnu(TOverlapped* overlapped, int32_t code, uint32_t nbOctets) override;

 private:
  friend class TParamCommunication;
  friend class TParamOuvertureCanal;
  friend class TParamReadFile;
  friend class TParamWriteFile;

  void LancerOuverture();
  void TraiterFinOuverture(TParamCommunication* param, int32_t code);
  // immediat: the last read filled its buffer, more bytes are likely there.
  void LancerLecture(THandleCanal canal, QByteArray donnees, qsizetype debut, qsizetype fin, uint32_t tailleLecture,
                     bool immediat = false);
  void TraiterFinLecture(class TParamReadFile* param, int32_t code, uint32_t nbOctets);
  void TraiterFinEcriture(THandleCanal canal, int32_t idEchange, int32_t code);
  // Cuts the messages out of the received bytes [debut, fin) and delivers them; false when the channel closed.
  bool ExtraireMessages(THandleCanal canal, QByteArray& donnees, qsizetype& debut, qsizetype& fin,
                        uint32_t& tailleLecture);
  void FermerCanal(THandleCanal canal, bool forcee);
  void Signaler(THandleCanal canal, const QString& message, TypeGraviteErreurCommunication gravite, bool fermer);
  // The text for a code: the format with the code and the system's wording, completed by the end point.
  QString MessageCode(const TTexteUtilisateur& texte, int32_t code);

  IPtr<IAbonneCommunication> FAbonne;
  IPtr<IPointDAttacheCanauxCommunication> FPointDAttache;
  bool FEncapsulerMessages;
  bool FVerrouPris = false;
  QList<THandleCanal> FCanaux;
  QHash<THandleCanal, int32_t> FTaillesMax;
  // The channels of a server end whose peer has not authenticated yet, with the tick count of their opening.
  QHash<THandleCanal, int64_t> FSuivis;
  // The channels whose session is open: their peer's messages are read in one piece, not in reads that at most
  // double the bytes received (what a peer that has not authenticated makes the end reserve).
  QSet<THandleCanal> FAuthentifies;
  bool FSurveillerDelais = false;
  bool FPairsSAuthentifient = true;
  QList<TParamCommunication*> FEnCours;  // the operations registered and not yet completed
};
