/*
 * Works out from an itinerary which channel must receive a session secret, then tunnels the secret
 * there. The overloads without a secret pass an empty array, and the Exiger pair turns a false
 * result into an exception. Nothing is sent unless the channel was named first.
 */
#include "Communication/Interlocuteurs/UtilitaireInterlocuteursDistants.h"

bool IdentifierCanalAChiffrer(const TGUID& AIdParDefaut, const TypeInfoItineraire& AItineraire,
                              TGUID& AIdIntermediaire) {
  // An empty itinerary gives -1 and a single step gives 0, so the loop never runs and the result
  // is false.
  const qsizetype dernier = AItineraire.size() - 1;
  for (qsizetype i = dernier; i >= 1; --i) {
    if (AItineraire.at(i).EstInterlocuteur) continue;
    // A lone channel step ends the search: a pair nearer the start is not considered.
    if (AItineraire.at(i - 1).EstInterlocuteur) return false;
    // For interlocutor, channel, channel the walk stops at index 2, the last, so the default names
    // it; with an interlocutor added at index 3, that one does.
    if (i == dernier) {
      AIdIntermediaire = AIdParDefaut;
      return true;
    }
    if (AItineraire.at(i + 1).EstInterlocuteur) {
      AIdIntermediaire = AItineraire.at(i + 1).IDInterlocuteur;
      return true;
    }
    return false;
  }
  return false;
}

bool TransmettreSecretChiffrement(const IPtr<IInterlocuteur>& AInterlocuteur, const QByteArray& ASecret) {
  const TGUID idPropre = AInterlocuteur->GetIdentifiant();
  const TGUID idOrigine = AInterlocuteur->GetIdOrigine();
  TGUID idCanal;
  if (!IdentifierCanalAChiffrer(idPropre, AInterlocuteur->GetItineraire(idOrigine), idCanal)) return false;
  AInterlocuteur->TransmettreTunnel(idPropre, idOrigine, idCanal, ASecret);
  return true;
}

bool TransmettreSecretChiffrement(const IPtr<IInterlocuteur>& AInterlocuteur) {
  return TransmettreSecretChiffrement(AInterlocuteur, QByteArray());
}

void ExigerSecretChiffrement(const IPtr<IInterlocuteur>& AInterlocuteur, const QByteArray& ASecret) {
  if (!TransmettreSecretChiffrement(AInterlocuteur, ASecret))
    throw Exception(UtilitaireInterlocuteursDistants_RS_CanalNonIdentifie.Texte());
}

void ExigerSecretChiffrement(const IPtr<IInterlocuteur>& AInterlocuteur) {
  ExigerSecretChiffrement(AInterlocuteur, QByteArray());
}
