#pragma once
// The containers of the remote-call messages.
//
// On a byte stream every message is preceded by a 16-byte stream header: the version byte 0xA0, the product tag
// "Talmeox", then the length L of the message multiplied by the guard (Reseau/Echanges/ValeursParDefaut.h), as an
// unsigned 64-bit little-endian word. The communication thread writes and cuts these headers.
//
// A message is a frame of parts: the protocol version (17), the count of parts, then each part as its length
// and its bytes. A part is the flags followed by the coded body: the 44-byte head (flags, source, target,
// exchange, payload length) and the payload, zlib-compressed under 0x400, then ciphered (always) with the
// built-in transport key under 0x100 or with the session key. Each part is coded alone, so parts decode in any
// order. Legacy version 3 frames carry one message each, behind a 36-byte header, without source and target.
// Frames are coded and decoded on the main thread by TCodeurTrames.
//
// Every length read from a peer is checked against what was received and against a cap before any buffer is
// sized; inflating stops at the cap.

#include "Communication/AbonneCommunication.h"
#include "Plateforme/Guid.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Chiffrement/Chiffreur.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

ORQ_TEXTE(IntermediaireServiceCommunication_RS_FormatIncorrect, "Les données reçues ont un format incorrect")
ORQ_TEXTE(IntermediaireServiceCommunication_RS_CleNonDefinie, "Clé de chiffrement non définie.")
ORQ_TEXTE(SequenceurCommunication_RS_ApplicationInconnue_S,
          "Tentative de connexion à une application inconnue (%s).")
ORQ_TEXTE(SequenceurCommunication_RS_VersionObsolete_D,
          "Tentative de connexion à une version qui n'est plus prise en charge (%d).")
ORQ_TEXTE(SequenceurCommunication_RS_VersionRecente_D, "Tentative de connexion à une version plus récente (%d).")
ORQ_TEXTE(SequenceurCommunication_RS_EnteteIncorrect, "En-tête de message incorrect.")

// Flag bits the transport looks at; the others travel unchanged.
inline constexpr int32_t FlagAnnonceRoutage = 0x1;
inline constexpr int32_t FlagRetraitRoutage = 0x2;
inline constexpr int32_t FlagRequete = 0x4;
inline constexpr int32_t FlagReponse = 0x8;
inline constexpr int32_t FlagNotification = 0x10;
inline constexpr int32_t FlagGroupe = 0x20;
inline constexpr int32_t FlagRenvoiExpediteur = 0x40;
inline constexpr int32_t FlagCleTransport = 0x100;
inline constexpr int32_t FlagCompresse = 0x400;
inline constexpr int32_t FlagFermetureTunnel = 0x400000;
inline constexpr int32_t FlagIgnorerSansCle = 0x1000000;

inline constexpr int32_t VersionProtocoleTrames = 17;
inline constexpr int32_t VersionProtocoleAncienne = 3;
inline constexpr int TailleEnteteFlux = 16;
inline constexpr int TailleTeteCorps = 44;
inline constexpr int TailleEnteteAncienne = 36;
inline constexpr uint8_t VersionEnteteFlux = 0xA0;
inline constexpr uint32_t TailleLectureFlux = 16384;

inline constexpr TGUID MarqueTrameAncienne = TGUID::Litteral("{7ADC2E09-730C-4963-8A5E-92A1C1D75FB8}");
inline constexpr TGUID MarqueRequeteAncienne = TGUID::Litteral("{1776CAEA-EAFE-41E1-B08C-067413C03608}");

// One message of an interlocutor.
struct TypeParamEchangeARenvoyer {
  TGUID IdSource;
  TGUID IdCible;
  int32_t IdEchange = 0;
  int32_t Autorisations = 0;  // the flags
  QByteArray Donnees;
};

// --- Stream header (communication thread) ---

// The 16 bytes that precede a message of that length.
QByteArray EnteteFlux(qsizetype longueur);
// Prefixes the stream header for the current length.
void EncapsulerMessage(QByteArray& message);

enum class TypeExtractionMessage { Message, Attente, Rejet };

struct TResultatExtraction {
  TypeExtractionMessage Resultat = TypeExtractionMessage::Attente;
  qsizetype Debut = 0;     // Message: where the message starts in the bytes given
  qsizetype Longueur = 0;  // and its length; Debut + Longueur bytes are consumed
  QString Erreur;          // Rejet: the message and severity to report before closing the channel
  TypeGraviteErreurCommunication Gravite = gecIncompatibilite;
};

// Looks for one whole message at the start of recus (the bytes received and not yet consumed). Sets tailleLecture
// to the next read size once the header is known: 16384 after a message, the missing bytes rounded up to 16384
// while one is incomplete. From a peer that has not authenticated, at most the bytes already received (rounded
// up to 16384): the buffer at most doubles per read, whatever length the header claims; an authenticated peer's
// (pairAuthentifie) is read with all its missing bytes asked at once. A message longer than tailleMax is a header
// rejection.
TResultatExtraction ExtraireMessage(QByteArrayView recus, uint32_t& tailleLecture, int32_t tailleMax,
                                    bool pairAuthentifie = false);

// --- Frames (main thread) ---

// Raises the format error.
[[noreturn]] void LeverFormatIncorrect();

// Version, count, then each part as length and bytes.
QByteArray AssemblerParties(int32_t version, const QList<QByteArray>& parties);
// The parts of a frame whose version was checked, as views into it; raises the format error on any inconsistency
// (a count the size cannot hold, a part cut short, a byte left over) before anything is delivered.
QList<QByteArrayView> SeparerParties(QByteArrayView trame);

class TCodeurTrames {
 public:
  using TTransmettre = std::function<void(TypeParamEchangeARenvoyer& message)>;

  // version: 17, or 3 for a legacy peer, whose identifier idPairAncien stands for it and whose messages go to
  // idLocal. The built-in cipher is made here.
  explicit TCodeurTrames(int32_t version = VersionProtocoleTrames, const TGUID& idPairAncien = TGUID::Vide(),
                         const TGUID& idLocal = TGUID::Vide());
  ~TCodeurTrames();
  TCodeurTrames(const TCodeurTrames&) = delete;
  TCodeurTrames& operator=(const TCodeurTrames&) = delete;

  int32_t Version() const { return FVersion; }
  // An empty secret removes the session cipher.
  void DefinirSecretSession(const QByteArray& secret);
  bool AvecCleSession() const { return FChiffreurSession != nullptr; }
  // The longest plain body or message accepted now: larger once the session key is set.
  int32_t TailleMax() const;

  // Compression under 0x400, then the cipher chosen by 0x100.
  QByteArray CoderPartie(QByteArrayView clair, int32_t flags);
  // The cipher chosen by 0x100, then decompression under 0x400. Without a session key, a notification decodes to
  // nothing.
  QByteArray DecoderPartie(const char* debut, qsizetype longueur, int32_t flags);

  // Version 17: the part of one message (flags and coded body).
  QByteArray CoderMessage(const TypeParamEchangeARenvoyer& message);
  // The frame to send for one message in the channel's version: a version 17 frame of one part, or a legacy
  // frame. Empty when nothing is to be sent (a legacy announcement, answered through transmettre, or withdrawal).
  QByteArray EcrireMessage(const TypeParamEchangeARenvoyer& message, const TTransmettre& transmettre);
  // Hands each message of the frame to transmettre, in order, before decoding the next; raises on the first fault,
  // the messages before it staying delivered. A large payload that transmettre neither keeps nor shares is taken
  // back, and the next large message is decoded into its memory.
  void LireTrame(QByteArrayView trame, const TTransmettre& transmettre);

  // The requester that legacy responses go back to.
  const TGUID& DernierDemandeur() const { return FDernierDemandeur; }

 private:
  // The cipher the flags choose; raises when it is the session's and none is set.
  IChiffreur* Chiffreur(int32_t flags);
  // The cipher that reads a part of these flags; none for a notification without its key, which decodes to
  // nothing; a missing key raises otherwise.
  IChiffreur* ChiffreurLecture(int32_t flags);
  QByteArray EcrireMessageAncien(const TypeParamEchangeARenvoyer& message, const TTransmettre& transmettre);
  void LireTrameAncienne(QByteArrayView trame, const TTransmettre& transmettre);
  // The head and payload of a version-17 body into message, whose flags are set; raises on any inconsistency.
  void DecoderMessage(QByteArrayView corps, TypeParamEchangeARenvoyer& message);
  // Keeps a large payload buffer that its receiver left alone, for the next large message.
  void GarderCharge(QByteArray& charge);

  int32_t FVersion;
  TGUID FIdPairAncien;
  TGUID FIdLocal;
  TGUID FDernierDemandeur;
  IPtr<IChiffreur> FChiffreurSession;
  IPtr<IChiffreur> FChiffreurTransport;
  struct TFluxZlib;
  std::unique_ptr<TFluxZlib> FZlib;
  QByteArray FChargeGardee;
};
