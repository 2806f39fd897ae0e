// The bytes a remote peer sends on a channel: the stream cutter fed in pieces of a size the first byte chooses,
// then each message cut out read as a frame of version 17 or of legacy version 3, with or without a session key.
// What a frame delivers must code back and read again to the same message.

#include "Communication/TramesCommunication.h"
#include "OutilsFuzz.h"
#include "Plateforme/Exceptions.h"
#include "Reseau/Echanges/ValeursParDefaut.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QByteArray kSecretFuzz("secret de session du fuzz");
constexpr TGUID kPairFuzz = TGUID::Litteral("{99999999-8888-7777-6666-555555555555}");

void Verifier(bool condition) {
  if (!condition) std::abort();
}

void LireMessage(const QByteArray& message, bool ancienne, bool avecCle) {
  TCodeurTrames codeur(ancienne ? VersionProtocoleAncienne : VersionProtocoleTrames, kPairFuzz);
  if (avecCle) codeur.DefinirSecretSession(kSecretFuzz);
  QList<TypeParamEchangeARenvoyer> recus;
  try {
    codeur.LireTrame(message, [&](TypeParamEchangeARenvoyer& m) { recus.append(m); });
  } catch (const Exception&) {
  }
  if (ancienne) {
    // A legacy message read writes back, whatever its flags say of the key, and reads again to the same message.
    for (const TypeParamEchangeARenvoyer& m : std::as_const(recus)) {
      const bool requete = (m.Autorisations & 0x4) != 0;
      if ((m.Autorisations & 0x1) || (!requete && m.Donnees.size() < 5)) continue;
      TCodeurTrames ecrivain(VersionProtocoleAncienne, kPairFuzz);
      if (avecCle) ecrivain.DefinirSecretSession(QByteArray("une autre clé"));
      const QByteArray trame = ecrivain.EcrireMessage(m, [](TypeParamEchangeARenvoyer&) { std::abort(); });
      QList<TypeParamEchangeARenvoyer> relus;
      ecrivain.LireTrame(trame, [&](TypeParamEchangeARenvoyer& r) { relus.append(r); });
      Verifier(relus.size() == 1 && relus[0].Autorisations == m.Autorisations && relus[0].IdEchange == m.IdEchange &&
               relus[0].Donnees == m.Donnees);
    }
    return;
  }
  for (const TypeParamEchangeARenvoyer& m : std::as_const(recus)) {
    QList<TypeParamEchangeARenvoyer> relus;
    codeur.LireTrame(AssemblerParties(VersionProtocoleTrames, {codeur.CoderMessage(m)}),
                     [&](TypeParamEchangeARenvoyer& r) { relus.append(r); });
    Verifier(relus.size() == 1 && relus[0].Autorisations == m.Autorisations && relus[0].IdSource == m.IdSource &&
             relus[0].IdCible == m.IdCible && relus[0].IdEchange == m.IdEchange && relus[0].Donnees == m.Donnees);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  static const bool plafonne = [] {
    TReglagesProtocole::DefinirTaillesMaxMessages(1 << 20, 4 << 20);
    return true;
  }();
  (void)plafonne;
  TEntreeFuzz entree(donnees, taille);
  const uint8_t choix = entree.Octet();
  const bool avecCle = choix & 1;
  const bool ancienne = choix & 2;
  const qsizetype morceau = 1 + (choix >> 2) * 97;
  const QByteArray flux = entree.Reste();

  // As the sequencer does: one buffer, a consumed offset, pieces appended as reads bring them.
  QByteArray recus;
  qsizetype debut = 0;
  uint32_t lecture = TailleLectureFlux;
  for (qsizetype position = 0; position < flux.size(); position += morceau) {
    recus.append(flux.mid(position, morceau));
    for (;;) {
      // Under a session key the peer has authenticated: its messages are read in one piece.
      const TResultatExtraction r = ExtraireMessage(QByteArrayView(recus).sliced(debut), lecture, 1 << 20, avecCle);
      if (r.Resultat == TypeExtractionMessage::Rejet) {
        Verifier(!r.Erreur.isEmpty());
        return 0;
      }
      if (r.Resultat == TypeExtractionMessage::Attente) {
        // Before the session the next read never asks for more than has arrived: a claimed length reserves
        // nothing. After it, never more than the cap.
        const qsizetype arrives = (recus.size() - debut + TailleLectureFlux - 1) / TailleLectureFlux * TailleLectureFlux;
        Verifier(static_cast<qsizetype>(lecture) <=
                 (avecCle ? qsizetype(1 << 20) + TailleLectureFlux : qMax<qsizetype>(TailleLectureFlux, arrives)));
        break;
      }
      // After a message, 16384; after an authenticated peer's message that ends the bytes, room for another.
      const bool finit = r.Debut + r.Longueur == recus.size() - debut;
      Verifier((lecture == TailleLectureFlux ||
                (avecCle && finit && lecture == qMax<qsizetype>(TailleLectureFlux, r.Debut + r.Longueur))) &&
               r.Debut + r.Longueur <= recus.size() - debut);
      LireMessage(recus.mid(debut + r.Debut, r.Longueur), ancienne, avecCle);
      debut += r.Debut + r.Longueur;
    }
    // Before the session, in steps of 16384; after it, whatever the message still lacks.
    Verifier(lecture > 0 && (avecCle || lecture % TailleLectureFlux == 0));
  }
  return 0;
}
