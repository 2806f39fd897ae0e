/*
 * Provides the free functions shared by the nodes of the call network: itinerary steps and
 * identities as bytes, the mutual connection of two interlocutors of the process, and lookups by
 * role or through a serialisation context. The writing and reading functions mirror each other
 * field by field, so the two halves of a pair have to change together. Connecter holds no state of
 * its own and works only through the route lists the two interlocutors give and accept.
 */
#include "Communication/Interlocuteurs/I_Interlocuteur.h"

#include "Objets/DeclarationMetaInfo.h"
#include "Serialisation/Formateurs/Formateur.h"

#include <QJsonDocument>
#include <QJsonParseError>

TypeInfoInterlocuteurConnecte::TypeInfoInterlocuteurConnecte(const TGUID& AIdentifiant, const IPtr<IInterlocuteur>& ACible,
                                                             const TGUID& AIdIsolation,
                                                             const TypeInfoItineraire& AInfoItineraire,
                                                             bool AInfoItineraireProvisoire)
    : Identifiant(AIdentifiant),
      Cible(ACible),
      IdIsolation(AIdIsolation),
      InfoItineraire(AInfoItineraire),
      InfoItineraireProvisoire(AInfoItineraireProvisoire) {}

// X must not be null. InfoProtection_ stays empty here, so EcrireEtape sends a zero-length
// identity and the GUID alone tells which interlocutor it is.
TypeInfoEtapeItineraire EtapeInterlocuteur(const IPtr<IInterlocuteur>& X) {
  TypeInfoEtapeItineraire etape;
  etape.EstInterlocuteur = true;
  etape.IDInterlocuteur = X->GetIdentifiant();
  // The interlocutor itself is not held: routes keep their itineraries, and a step's interlocutor is found from
  // the routes when an itinerary is asked for (GetItineraire).
  return etape;
}

TypeInfoEtapeItineraire EtapeIntermediaire(IIntermediaire* H) {
  TypeInfoEtapeItineraire etape;
  // EstInterlocuteur keeps its default of false, so this step travels without a GUID and is known
  // by this identity alone.
  etape.InfoProtection_ = H->GetInfoProtection();
  return etape;
}

void EcrireIdentite(IFormatter* AFormateur, const IPtr<IRefJsonObject>& AIdentite) {
  AFormateur->EcrireOctets(RefJsonObjectEnOctets(AIdentite));
}

IPtr<IRefJsonObject> LireIdentite(IFormatter* AFormateur, int32_t tailleMaxIdentite) {
  const int32_t n = AFormateur->LireLongInt();
  if (n < 0 || n > tailleMaxIdentite) throw Exception(CustomFormateur_RS_ErreurLectureFlux.Texte());
  if (n == 0) return nullptr;
  QByteArray octets(n, Qt::Uninitialized);
  AFormateur->LireTampon(octets.data(), n);
  IPtr<IRefJsonObject> identite = RefJsonObjectDepuisOctets(octets);
  // An identity passes on as it was announced.
  QJsonParseError erreur;
  // This parse serves only its error status and its document is discarded: bytes that are not
  // valid JSON are not handed to ConserverTexte.
  QJsonDocument::fromJson(octets, &erreur);
  if (erreur.error == QJsonParseError::NoError)
    if (auto* texte = dynamic_cast<TRefJsonObject*>(identite.get())) texte->ConserverTexte(octets);
  return identite;
}

void EcrireEtape(IFormatter* AFormateur, const TypeInfoEtapeItineraire& AEtape) {
  EcrireIdentite(AFormateur, AEtape.InfoProtection_);
  AFormateur->EcrireBooleen(AEtape.EstInterlocuteur);
  if (AEtape.EstInterlocuteur) AFormateur->EcrireGUID(AEtape.IDInterlocuteur);
}

TypeInfoEtapeItineraire LireEtape(IFormatter* AFormateur, int32_t tailleMaxIdentite) {
  TypeInfoEtapeItineraire etape;
  etape.InfoProtection_ = LireIdentite(AFormateur, tailleMaxIdentite);
  etape.EstInterlocuteur = AFormateur->LireBooleen();
  // The GUID is in the stream only when the flag is true; reading it regardless would consume the
  // bytes of the next item.
  if (etape.EstInterlocuteur) etape.IDInterlocuteur = AFormateur->LireGUID();
  return etape;
}

void Connecter(const IPtr<IInterlocuteur>& A, const IPtr<IInterlocuteur>& B) {
  // Null arguments are accepted like inactive ones, and the test comes before either side changes.
  if (!A || !B || !A->EstActif() || !B->EstActif()) return;
  const TypeInfosInterlocuteursConnectes L1 = B->GetInfosConnectes(A.get(), true);
  A->AjouterConnectes(L1, B.get(), false);
  try {
    const TypeInfosInterlocuteursConnectes L2 = A->GetInfosConnectes(B.get(), true);
    B->AjouterConnectes(L2, A.get(), false);
  } catch (...) {
    // Without this, A would keep routes through B while B has none back to A. The list withdrawn
    // is the very one that was added.
    A->RetirerConnectes(L1, B.get());
    throw;
  }
}

IPtr<IInterlocuteur> InterlocuteurDeRole(const IPtr<IInterlocuteur>& X, int32_t ARoles) {
  if (!X) return nullptr;
  // The order of X's list decides between several matches. With ARoles 6, roles 4 match (4 & 6 =
  // 4) and roles 1 do not; ARoles 0 matches nothing.
  for (const IPtr<IInterlocuteur>& joignable : X->GetInterlocuteursJoignables())
    if ((joignable->GetRoles() & ARoles) != 0) return joignable;
  return nullptr;
}

Exception ExceptionInterlocuteurNonTrouve() { return Exception(I_Interlocuteur_RS_InterlocuteurNonTrouve.Texte()); }

IPtr<IInterlocuteur> InterlocuteurDuContexte(IContexteSerialisation* AContexte) {
  if (!AContexte) throw Exception(ObjetSerialisable_RS_ElementIntrouvable.Texte());
  // The cast gives null when the object stored under that name is not an interlocutor.
  auto* objet = dynamic_cast<IInterlocuteur*>(AContexte->GetObjet(NomInterlocuteurContexte));
  return IPtr<IInterlocuteur>(objet);
}

void DeclarerMetaInfoInterlocuteur() {
  static TDeclarationMetaInfo faite;
  faite.FaireUneFois([] { EInterruptionAttenteReponse::DeclarerMetaInfoClasse(); });
}
