/*
 * Runs one node of the remote-call network: it looks up a message's target in its route table,
 * then serves the message itself, hands it to an interlocutor of the process or encodes it for a
 * channel. Transmettre decodes what hops deliver and passes it to the request, answer and tunnel
 * methods, which local callers can also enter directly. Activation puts the node's own route in
 * the table; once the table is empty, these methods raise the closed-channel error.
 * FGestionnaireReponses tracks the calls awaiting an answer. An image loads its proxies on demand,
 * and notifications that arrive earlier are queued until PreparerProxies replays them.
 */
#include "Communication/Interlocuteurs/Interlocuteur.h"

#include "Communication/ServiceGestionProxies.h"
#include "Objets/DeclarationMetaInfo.h"
#include "Plateforme/ErreursSysteme.h"
#include "Plateforme/Horloge.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"
#include "Serialisation/Formateurs/FormatSerialisation.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <QJsonObject>
#include <QtEndian>
#include <atomic>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// Shared by the whole process. Each limit is read on its own, so a reader running alongside
// Definir may see one new value and one old.
std::atomic<int32_t> GTailleMaxIdentite{TReglagesRoutage::TailleMaxIdentiteParDefaut};
std::atomic<int32_t> GNbMaxEtapes{TReglagesRoutage::NbMaxEtapesParDefaut};
// Null selects the built-in functions, ChargerProxiesDistants for the loader and
// PublierServicesInterlocuteur for the publication.
std::atomic<TInterlocuteur::TChargeurProxiesDistants> GChargeurProxiesDistants{nullptr};
std::atomic<TInterlocuteur::TPublicationServicesPropres> GPublicationServicesPropres{nullptr};

// The caller must have made sure that four bytes exist from position; the position need not be
// aligned.
int32_t LireEntier(const QByteArray& octets, qsizetype position) {
  return qFromLittleEndian<int32_t>(octets.constData() + position);
}

// Little-endian on every machine, as LireEntier expects: 258 is written as the bytes 02 01 00 00.
void AjouterEntier(QByteArray& octets, int32_t valeur) {
  const int32_t le = qToLittleEndian(valeur);
  octets.append(reinterpret_cast<const char*>(&le), 4);
}

void AjouterGuid(QByteArray& octets, const TGUID& guid) {
  octets.append(reinterpret_cast<const char*>(&guid), 16);
}

// Layout: service GUID at 0, method index at 16, the two lengths at 20 and 24, parameters from 28,
// then the annex data. With 10 bytes of parameters and 5 of annex data the message takes 43 bytes.
// Transmettre reads the same offsets, so both have to change together.
QByteArray OctetsRequete(const TGUID& service, int32_t indice, const QByteArray& parametres, const QByteArray& annexes) {
  QByteArray octets;
  octets.reserve(28 + parametres.size() + annexes.size());
  AjouterGuid(octets, service);
  AjouterEntier(octets, indice);
  AjouterEntier(octets, static_cast<int32_t>(parametres.size()));
  AjouterEntier(octets, static_cast<int32_t>(annexes.size()));
  return octets + parametres + annexes;
}

// Layout: genre at 0, length at 1, data from 5, so 3 bytes of data make a message of 8.
// TraiterReponse takes genre 0 as a result and any other value as an exception.
QByteArray OctetsReponse(uint8_t genre, const QByteArray& donnees) {
  QByteArray octets(1, static_cast<char>(genre));
  AjouterEntier(octets, static_cast<int32_t>(donnees.size()));
  return octets + donnees;
}

// Layout: carrier GUID at 0, length at 16, data from 20. A closing message is the bare GUID and is
// built in Tunnel.
QByteArray OctetsTunnel(const TGUID& porteur, const QByteArray& donnees) {
  QByteArray octets;
  AjouterGuid(octets, porteur);
  AjouterEntier(octets, static_cast<int32_t>(donnees.size()));
  return octets + donnees;
}

constexpr char16_t TraceReponseSourceUsurpee[] =
    u"{\"Event\":\"Com_ReponseEcartee\",\"Message\":\"Réponse de %s arrivée par un autre canal que le sien\"}";

// The text is the same either way; silencieux only picks the exception class. TraiterRequete sets
// it for requests that came by a link.
[[noreturn]] void LeverRoutage(const TTexteUtilisateur& texte, const TGUID& id, bool silencieux) {
  const QString message = Format(texte, {id.EnChaine()});
  if (silencieux) throw ERoutageImpossibleSilencieux(message);
  throw ERoutageImpossible(message);
}

// The identity of an interlocutor that is not an image: the creator's members, then type, id and roles.
IPtr<IRefJsonObject> IdentiteConstruite(const IPtr<IRefJsonObject>& donnee, const TGUID& identifiant, int32_t roles) {
  // Works on a copy, so the creator's object keeps its members. The inserts that follow replace
  // members of the same names: an "id" supplied by the creator gives way to the real identifier.
  auto* objet = new QJsonObject(donnee ? *donnee->GetObjetJson() : QJsonObject());
  objet->insert(QStringLiteral("type"), QStringLiteral("endpoint"));
  objet->insert(QStringLiteral("id"), identifiant.EnChaine());
  objet->insert(QStringLiteral("roles"), roles);
  const IPtr<TRefJsonObject> identite = CreerInterface<TRefJsonObject>(objet, true);
  // QJsonObject keeps its keys sorted and forgets the insertion order, so the three keys that go
  // last are named separately.
  identite->DefinirClesEnFin({QStringLiteral("type"), QStringLiteral("id"), QStringLiteral("roles")});
  return IPtr<IRefJsonObject>(identite);
}

// The annex data's formatter of the calling thread, kept from call to call: a call builds no device, formatter
// or block, and writes into the capacity of the bytes the last one gave back.
TFormateurAppel& FormateurAnnexesDuFil() {
  thread_local TFormateurAppel formateur;
  return formateur;
}

}  // namespace

int32_t TReglagesRoutage::TailleMaxIdentite() { return GTailleMaxIdentite.load(std::memory_order_relaxed); }
int32_t TReglagesRoutage::NbMaxEtapes() { return GNbMaxEtapes.load(std::memory_order_relaxed); }
// A value below 1 restores the default rather than lifting the limit: Definir(0, 5) gives the
// default identity size and a limit of 5 steps.
void TReglagesRoutage::Definir(int32_t tailleMaxIdentite, int32_t nbMaxEtapes) {
  GTailleMaxIdentite.store(tailleMaxIdentite < 1 ? TailleMaxIdentiteParDefaut : tailleMaxIdentite);
  GNbMaxEtapes.store(nbMaxEtapes < 1 ? NbMaxEtapesParDefaut : nbMaxEtapes);
}

// To take effect on an interlocutor's own services, this has to run before it is built, because
// the constructor activates it and reads the publication function then. The loader is read later,
// at each PreparerProxies.
void TInterlocuteur::DefinirServicesDistants(TChargeurProxiesDistants AChargeur, TPublicationServicesPropres APublication) {
  GChargeurProxiesDistants.store(AChargeur);
  GPublicationServicesPropres.store(APublication);
}

TInterlocuteur::TInterlocuteur(int32_t ARoles, IInterface* AConnecteur, const IPtr<IRefJsonObject>& AIdentite,
                               bool AModeIsolation, const TGUID* AIdIsolation, TypeClasseFormatSerialisation AClasseFiltre,
                               bool AEstImage, const TGUID* AIdOrigine, const TGUID* AIdDeclarant)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FRoles(ARoles),
      FConnecteur(Supports<IConnecteurInterlocuteur>(AConnecteur)),
      FEstImage(AEstImage),
      FModeIsolation(AModeIsolation),
      FIdIsolation(AIdIsolation ? *AIdIsolation : TGUID{}),
      FClasseFiltre(AClasseFiltre ? AClasseFiltre : TFSTout::Classe()),
      FListeProxies(CreerUnique<TListeProxiesServicesInvocables>()),
      FGestionnaireCS(CreerUnique<TGestionnaireInvocateursMultiplesCS>()),
      FIdentifiant(TGUID::Nouveau()) {
  DeclarerMetaInfoExceptionsInterlocuteur();
  // FIdentifiant is new for each object, images included. The identifier an image is given for the
  // other side is kept in FIdOrigine, which PreparerProxies uses as the target of its calls.
  FIdOrigine = AIdOrigine ? *AIdOrigine : FIdentifiant;
  if (AIdDeclarant) FIdDeclarant = *AIdDeclarant;
  // 0 means not loaded, 1 loading, 2 ready. Only an image has proxies to load, so the others start
  // ready and run their notifications at once.
  FEtatProxies = FEstImage ? 0 : 2;
  FAbonnes = CreerInvocateurMultiple<IAbonneInterlocuteur>(geiAbandonner);
  // An answer dropped for the channel it came by is told to the subscribers.
  FGestionnaireReponses = IPtr<IGestionnaireReponsesServicesInvocables>(CreerInterface<TGestionnaireReponsesServicesInvocables>(
      0, [abonnes = FAbonnes](const QString& ATrace) { abonnes->Diffuseur<IAbonneInterlocuteur>()->SurTrace(ATrace); }));
  // An image presents the identity it was given unchanged; building one here would announce the
  // local identifier in its place.
  FIdentite = FEstImage ? AIdentite : IdentiteConstruite(AIdentite, FIdentifiant, FRoles);
  // Comes last because activation publishes services on this object and relies on the members set
  // above. Called from a constructor, it runs this class's version even if a derived class
  // overrides it.
  Activer(true);
}

TInterlocuteur::~TInterlocuteur() {
  try {
    Liberer();
  } catch (...) {
    // A destructor does not raise; what the neighbours raised while they were told is lost with it.
  }
  // Liberer may have stopped halfway on an exception, so the table is emptied here whatever
  // happened. The notification manager goes before the proxy list, in the order Activer(false)
  // empties them.
  FRoutage.clear();
  FGestionnaireCS.reset();
  FListeProxies.reset();
}

void TInterlocuteur::Liberer() {
  // Deactivation comes before the connector is dropped, because Activer(false) still needs
  // FConnecteur to switch it off.
  Activer(false);
  FConnecteur = nullptr;
  FGestionDonneesAnnexes = nullptr;
}

// Simple operations

void TInterlocuteur::SetGestionDonneesAnnexes(IGestionDonneesAnnexes* AGestion) {
  FGestionDonneesAnnexes = IPtr<IGestionDonneesAnnexes>(AGestion);
}

void TInterlocuteur::SetContexteParent(IContexteSerialisation* AContexte) {
  FContexteParent = IPtr<IContexteSerialisation>(AContexte);
  // The cached context was built on the former parent; GetContexteSerialisation builds another at
  // its next use.
  FContexte = nullptr;
}

// Built at first use, then kept until the parent changes or the interlocutor is deactivated.
IPtr<IContexteSerialisation> TInterlocuteur::GetContexteSerialisation() {
  if (!FContexte) {
    const IPtr<TContexteSerialisation> contexte = CreerInterface<TContexteSerialisation>(FContexteParent.get());
    // Not counted: the context belongs to the interlocutor.
    contexte->SetObjet(NomInterlocuteurContexte, this);
    FContexte = IPtr<IContexteSerialisation>(contexte);
  }
  return FContexte;
}

// An image shows no connector, so ConnecteurActif is false for it and deactivating it does not
// switch off the connector it was given. GetFabriqueInvocateurs reads FConnecteur directly, since
// an image needs the factory to call the other side.
IPtr<IConnecteurInterlocuteur> TInterlocuteur::GetConnecteur() { return FEstImage ? nullptr : FConnecteur; }

bool TInterlocuteur::ConnecteurActif() {
  const IPtr<IConnecteurInterlocuteur> connecteur = GetConnecteur();
  return connecteur && connecteur->GetActif();
}

void TInterlocuteur::SetConnecteurActif(bool AActif) {
  if (const IPtr<IConnecteurInterlocuteur> connecteur = GetConnecteur()) connecteur->ChangerActivation(AActif);
  // The reverse does not hold: switching the connector off leaves the routes in place, and only
  // Activer(false) removes them.
  if (AActif) Activer(true);
}

IPtr<IFabriqueInvocateursInterlocuteurs> TInterlocuteur::GetFabriqueInvocateurs() {
  return FConnecteur ? FConnecteur->GetFabriqueInvocateurs() : nullptr;
}

// The list is a copy with its own references, so a caller can go through it while routes come and
// go.
QList<IPtr<IInterlocuteur>> TInterlocuteur::GetInterlocuteursJoignables() {
  QList<IPtr<IInterlocuteur>> liste;
  for (int32_t i = 0; i < FJoignables.Count(); ++i) liste.append(FJoignables[i]);
  return liste;
}

QList<TGUID> TInterlocuteur::GetIdentifiantsImages() {
  QList<TGUID> liste;
  for (int32_t i = 0; i < FIdentifiantsImages.Count(); ++i) liste.append(FIdentifiantsImages[i]);
  return liste;
}

// A route without Cible, such as the one Activer inserts, stands for this interlocutor.
// TraiterRequete binds a call to the address returned here and TraiterReponse passes the one of
// the answer's source, so both have to come from this method to be comparable.
const IIntermediaire* TInterlocuteur::CorrespondantDe(const TypeInfoRoutageInterlocuteur& ARoute) {
  return ARoute.Cible ? ARoute.Cible.get() : static_cast<IInterlocuteur*>(this);
}

IPtr<IInterlocuteur> TInterlocuteur::CibleDe(const TypeInfoRoutageInterlocuteur& ARoute) {
  return ARoute.Cible ? IPtr<IInterlocuteur>(ARoute.Cible) : Moi();
}

// The pointer leads into the table and may not survive a change to it. Callers therefore copy the
// hop into a counted pointer before passing a message on.
const TypeInfoRoutageInterlocuteur* TInterlocuteur::Route(const TGUID& AId) const {
  const auto it = FRoutage.constFind(AId);
  return it == FRoutage.cend() ? nullptr : &it.value();
}

// Activation

void TInterlocuteur::Activer(bool AActif) {
  // A repeated call does nothing, so Liberer can be called explicitly and once more by the
  // destructor.
  if (AActif == EstActif()) return;
  if (AActif) {
    // The node's own route has neither hop nor Cible, which is how the request and answer methods
    // recognise a message that has arrived.
    TypeInfoRoutageInterlocuteur route;
    route.IdIsolation = FIdIsolation;
    FRoutage.insert(FIdentifiant, route);
    // An image publishes no services of its own; its proxy list is filled from the other side by
    // PreparerProxies.
    if (!FEstImage) {
      if (const TPublicationServicesPropres publication = GPublicationServicesPropres.load())
        publication(*this);
      else
        PublierServicesInterlocuteur(this, this, FClasseFiltre);
    }
    return;
  }
  FGestionnaireCS->ViderListeProxies();
  FListeProxies->Vider();
  // Allows a later load, and tells a PreparerProxies still waiting for its answer to throw away
  // what it receives.
  if (FEstImage) FEtatProxies = 0;
  FContexte = nullptr;
  // The routes to withdraw are asked for while the table still holds them, so this has to precede
  // FRoutage.clear().
  RetirerConnectes(GetInfosConnectes(nullptr, false), nullptr);
  // New sets: emptying one keeps its items' references in its storage.
  FJoignables = {};
  FJoignablesNotifies = {};
  FRoutage.clear();
  // Calls still waiting end with the closed-channel message instead of waiting for an answer that
  // no longer has a route. The table is already empty, so whatever runs in reaction finds the
  // interlocutor closed.
  if (!FGestionnaireReponses->EstVide())
    FGestionnaireReponses->TerminerAbonnement(0, true, I_Interlocuteur_RS_CanalFerme.Texte());
  SetConnecteurActif(false);
}

// Dispatch

void TInterlocuteur::Transmettre(IIntermediaire* ASource, const TGUID& AIdSource, const TGUID& AIdCible,
                                 int32_t AIdEchange, int32_t AFlags, const QByteArray& ADonnees) {
  using namespace FlagsMessage;
  // What a hop hands over may be all there is of the interlocutor; it stays whole until the message is handled.
  const IPtr<IInterlocuteur> garde = Moi();
  // The hop is held as well, because it is used again after the request has been handled, to send
  // back a routing error.
  const IPtr<IIntermediaire> source(ASource);
  // The kinds are tested in this order and the first match wins. Route messages leave before the
  // payload size is looked at, as their own methods read the payload.
  if (AFlags & AnnonceRoutes) return TraiterAnnonce(ASource, ADonnees);
  if (AFlags & RetraitRoutes) return TraiterRetrait(ASource, ADonnees);
  if (AFlags & SondeRoute) return TraiterSonde(ASource, AIdSource, AIdCible, AFlags);
  const qsizetype taille = ADonnees.size();
  if (AFlags & Requete) {
    // The fixed part is a 16-byte GUID and three 4-byte integers, 28 bytes in all, which must be
    // there before any LireEntier.
    if (taille < 28) throw EExceptionSerialisable(Interlocuteur_RS_RequeteFormatIncorrect.Texte());
    const int32_t l1 = LireEntier(ADonnees, 20);
    const int32_t l2 = LireEntier(ADonnees, 24);
    // The sum is made in qsizetype, since two lengths near the int32 maximum would overflow. The
    // match is exact: surplus bytes are refused like missing ones, and lengths 0 and 0 require 28
    // bytes.
    if (l1 < 0 || l2 < 0 || taille != 28 + static_cast<qsizetype>(l1) + l2)
      throw EExceptionSerialisable(Interlocuteur_RS_RequeteFormatIncorrect.Texte());
    const TGUID service = TGUID::DepuisOctets(ADonnees.constData());
    const int32_t indice = LireEntier(ADonnees, 16);
    // The kind bit is removed because TraiterRequete adds it back for the next channel. DepuisLien
    // records that the request came from a hop.
    const int32_t flags = (AFlags & ~Requete) | DepuisLien;
    try {
      TraiterRequete(AIdSource, AIdCible, AIdEchange, flags, service, indice, ADonnees.mid(28, l1), ADonnees.mid(28 + l1, l2));
    } catch (const ERoutageImpossible& e) {
      // With no hop to carry an answer, the exception goes to the caller instead.
      if (!ASource) throw;
      // The source has no route: the answer goes straight back on the hop the request came by.
      ASource->Transmettre(this, AIdCible, AIdSource, AIdEchange, (AFlags & ~Requete) | Reponse,
                           OctetsReponse(1, EcrireException(e)));
    }
    return;
  }
  if (AFlags & Reponse) {
    if (taille < 5) throw EExceptionSerialisable(Interlocuteur_RS_ReponseFormatIncorrect.Texte());
    // The genre byte and the length make up the 5 bytes just checked; the declared length must
    // account for all the rest.
    const int32_t n = LireEntier(ADonnees, 1);
    if (n < 0 || taille != 5 + static_cast<qsizetype>(n))
      throw EExceptionSerialisable(Interlocuteur_RS_ReponseFormatIncorrect.Texte());
    // An answer whose source is reached through another hop than the one it came by speaks for someone else.
    if (const TypeInfoRoutageInterlocuteur* route = Route(AIdSource); route && ASource && route->Intermediaire.get() != ASource) {
      FAbonnes->Diffuseur<IAbonneInterlocuteur>()->SurTrace(Format(QString::fromUtf16(TraceReponseSourceUsurpee), {AIdSource.EnChaine()}));
      return;
    }
    TraiterReponse(AIdSource, AIdCible, AIdEchange, AFlags & ~Reponse, static_cast<uint8_t>(ADonnees[0]), ADonnees.mid(5));
    return;
  }
  if (AFlags & DonneesTunnel) {
    // 20 bytes are the carrier GUID and the length; the data after them may be empty.
    if (taille < 20) throw EExceptionSerialisable(Interlocuteur_RS_ReponseFormatIncorrect.Texte());
    const int32_t n = LireEntier(ADonnees, 16);
    if (n < 0 || taille != 20 + static_cast<qsizetype>(n))
      throw EExceptionSerialisable(Interlocuteur_RS_ReponseFormatIncorrect.Texte());
    TransmettreTunnel(AIdSource, AIdCible, TGUID::DepuisOctets(ADonnees.constData()), ADonnees.mid(20));
    return;
  }
  // Closing is the last kind left, so a message without any known kind bit is refused here. A
  // closing message is exactly one GUID.
  if (!(AFlags & FermetureTunnel)) throw EExceptionSerialisable(Interlocuteur_RS_RequeteFormatIncorrect.Texte());
  if (taille != 16) throw EExceptionSerialisable(Interlocuteur_RS_ReponseFormatIncorrect.Texte());
  FermerTunnel(AIdSource, AIdCible, TGUID::DepuisOctets(ADonnees.constData()));
}

// Requests

void TInterlocuteur::TraiterRequete(const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdEchange,
                                    int32_t AAutorisations, const TGUID& AGuidService, int32_t AIndiceMethode,
                                    const QByteArray& AParametres, const QByteArray& ADonneesAnnexes) {
  using namespace FlagsMessage;
  if (FRoutage.isEmpty()) throw Exception(I_Interlocuteur_RS_CanalFerme.Texte());
  // Exchange 0 or SansReponse means that nobody waits: a failure while routing or serving is then
  // dropped instead of being sent back.
  const bool avecReponse = AIdEchange != 0 && !(AAutorisations & SansReponse);
  const bool silencieux = (AAutorisations & DepuisLien) != 0;
  // Tested before anything is executed, since the service would otherwise run and its result be
  // lost. It is raised outside the try, so it reaches the caller, and Transmettre turns it into an
  // answer on the incoming hop.
  if (avecReponse && !FRoutage.contains(AIdSource)) LeverRoutage(Interlocuteur_RS_RoutageImpossibleDepuis_S, AIdSource, silencieux);
  const IPtr<IInterlocuteur> garde = Moi();
  QByteArray exception;
  try {
    const TypeInfoRoutageInterlocuteur* route = Route(AIdCible);
    if (!route) LeverRoutage(Interlocuteur_RS_RoutageImpossibleVers_S, AIdCible, silencieux);
    // A call of this interlocutor awaits its answer from the interlocutor it calls: the answer's source must stand
    // for the same one (an image for a remote interlocutor), and came by the channel that leads to it (Transmettre).
    if (avecReponse && AIdSource == FIdentifiant)
      FGestionnaireReponses->LierCanal(AIdEchange, CorrespondantDe(*route));
    if (route->Intermediaire) {
      // Held by its own counted pointer, because the route may disappear while the call runs.
      const IPtr<IIntermediaire> suivant = route->Intermediaire;
      // An interlocutor of this process takes the decoded arguments directly, which saves encoding
      // them and adds no DepuisLien mark; only another kind of hop needs the byte form.
      if (const IPtr<IInterlocuteur> local = Supports<IInterlocuteur>(suivant))
        local->TraiterRequete(AIdSource, AIdCible, AIdEchange, AAutorisations, AGuidService, AIndiceMethode, AParametres,
                              ADonneesAnnexes);
      else
        suivant->Transmettre(this, AIdSource, AIdCible, AIdEchange, AAutorisations | Requete,
                             OctetsRequete(AGuidService, AIndiceMethode, AParametres, ADonneesAnnexes));
      return;
    }
    // The route leads no further, yet the target is another identifier, which this interlocutor
    // cannot serve. Being inside the try, the error goes back as an answer when one is expected.
    if (AIdCible != FIdentifiant) LeverRoutage(Interlocuteur_RS_RoutageImpossibleVers_S, AIdCible, false);
    ServirRequete(AIdSource, AIdEchange, AAutorisations, AGuidService, AIndiceMethode, AParametres, ADonneesAnnexes,
                  avecReponse);
    return;
  } catch (const std::exception& e) {
    // An exception that stops the communication is passed up as it is and does not become an
    // answer.
    if (EstArretCommunication(e)) throw;
    if (!avecReponse) return;
    exception = EcrireException(e);
  } catch (...) {
    if (!avecReponse) return;
    exception = EcrireExceptionCourante(FContexteParent.get());
  }
  // Source and target change places: a request from A to B that fails is answered from B to A.
  // Genre 1 marks the bytes as an exception.
  TraiterReponse(AIdCible, AIdSource, AIdEchange, AAutorisations, 1, exception);
}

void TInterlocuteur::ServirRequete(const TGUID& AIdSource, int32_t AIdEchange, int32_t AAutorisations,
                                   const TGUID& AGuidService, int32_t AIndiceMethode, const QByteArray& AParametres,
                                   const QByteArray& ADonneesAnnexes, bool AAvecReponse) {
  using namespace FlagsMessage;
  // Comes before the caller is recorded or anything runs; the exception raised becomes the answer
  // in TraiterRequete.
  VerifierBlocages(AIdSource);
  // Requests served during the wait of this one see their own caller; this one sees its own again after them.
  struct TAppelantSauve {
    TInterlocuteur& I;
    TGUID Id;
    int32_t Echange;
    // Runs on every way out of the block, early returns and exceptions included. If A's exchange 5
    // is being served and B's exchange 9 comes in during its wait, FIdAppelant and
    // FIdEchangeAppelant return to A and 5 once B's request is done.
    ~TAppelantSauve() {
      I.FIdAppelant = Id;
      I.FIdEchangeAppelant = Echange;
    }
  };
  QByteArray resultat;
  {
    const TAppelantSauve sauve{*this, FIdAppelant, FIdEchangeAppelant};
    FIdAppelant = AIdSource;
    FIdEchangeAppelant = AIdEchange;
    if (AAutorisations & Notification) {
      const TypeNotificationCSEnAttente notification{AGuidService, AIndiceMethode, AParametres, ADonneesAnnexes, AAutorisations};
      // In states 0 and 1 the proxies cannot be invoked yet, so the notification joins the queue
      // in order of arrival.
      if (FEtatProxies == 2)
        InvoquerNotification(notification);
      else
        FNotificationsEnAttente.append(notification);
      return;
    }
    // A callback addresses a subscription of this interlocutor by its exchange number. Index -1
    // ends the subscription; any other index is passed on as the method to invoke.
    if (AAutorisations & Callback) {
      if (AIndiceMethode == -1)
        FGestionnaireReponses->TerminerAbonnement(AIdEchange, false, QString());
      else
        FGestionnaireReponses->TraiterReponse(AIdEchange, AIndiceMethode, GetContexteSerialisation().get(), AParametres,
                                              AAutorisations);
      return;
    }
    // The context handed over carries this interlocutor, so code running under it can find it with
    // InterlocuteurDuContexte.
    resultat = FListeProxies->InvoquerService(AGuidService, AIndiceMethode, AParametres, ADonneesAnnexes,
                                              FGestionDonneesAnnexes.get(), GetContexteSerialisation().get(), AAutorisations);
  }
  // Sent after the inner block, so the previous caller is already restored when the answer leaves.
  // Exceptions do not pass here; TraiterRequete answers for them.
  if (AAvecReponse) TraiterReponse(FIdentifiant, AIdSource, AIdEchange, AAutorisations, 0, resultat);
}

// Goes through the notification manager's proxies with the parent context, whereas a call goes
// through FListeProxies with the interlocutor's own context.
void TInterlocuteur::InvoquerNotification(const TypeNotificationCSEnAttente& ANotification) {
  FGestionnaireCS->ListeProxies().InvoquerService(ANotification.GuidService, ANotification.IndiceMethode,
                                                  ANotification.Parametres, ANotification.DonneesAnnexes,
                                                  FGestionDonneesAnnexes.get(), FContexteParent.get(),
                                                  ANotification.Autorisations);
}

// Responses

void TInterlocuteur::TraiterReponse(const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdEchange,
                                    int32_t AAutorisations, uint8_t AGenre, const QByteArray& ADonnees) {
  using namespace FlagsMessage;
  // The closed state is the one failure the caller hears of, because it is raised before the try.
  if (FRoutage.isEmpty()) throw Exception(I_Interlocuteur_RS_CanalFerme.Texte());
  const IPtr<IInterlocuteur> garde = Moi();
  // A response that cannot be routed or delivered is lost without a word.
  try {
    const TypeInfoRoutageInterlocuteur* route = Route(AIdCible);
    if (!route) LeverRoutage(Interlocuteur_RS_RoutageImpossibleVers_S, AIdCible, true);
    if (route->Intermediaire) {
      const IPtr<IIntermediaire> suivant = route->Intermediaire;
      if (const IPtr<IInterlocuteur> local = Supports<IInterlocuteur>(suivant))
        local->TraiterReponse(AIdSource, AIdCible, AIdEchange, AAutorisations, AGenre, ADonnees);
      else
        suivant->Transmettre(this, AIdSource, AIdCible, AIdEchange, AAutorisations | Reponse, OctetsReponse(AGenre, ADonnees));
      return;
    }
    if (AIdCible != FIdentifiant) LeverRoutage(Interlocuteur_RS_RoutageImpossibleVers_S, AIdCible, false);
    // An interruption follows the route to the target and turns round here with source and target
    // exchanged, so it comes back along the path of a real answer. The flag is removed first;
    // otherwise the two ends would return it to each other without end.
    if (AAutorisations & RetourExpediteur) {
      TraiterReponse(AIdCible, AIdSource, AIdEchange, AAutorisations & ~RetourExpediteur, AGenre, ADonnees);
    } else {
      // What stands here for the answer's source; none for a source without route.
      const TypeInfoRoutageInterlocuteur* origine = Route(AIdSource);
      // Passed along so that the response manager can set it against the correspondent LierCanal
      // recorded for this exchange.
      const IIntermediaire* canal = origine ? CorrespondantDe(*origine) : nullptr;
      if (AGenre != 0)
        FGestionnaireReponses->TraiterException(AIdEchange, LireException(ADonnees), canal);
      else
        FGestionnaireReponses->TraiterReponse(AIdEchange, -1, GetContexteSerialisation().get(), ADonnees, AAutorisations,
                                              canal);
    }
  } catch (...) {
  }
}

void TInterlocuteur::InterrompreAttente(const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdEchange, int32_t AFlags,
                                        const QString& AMessage) {
  const EInterruptionAttenteReponse interruption(AMessage);
  // The interruption travels as an answer of genre 1, so the waiting call receives it as if the
  // target had raised it.
  TraiterReponse(AIdSource, AIdCible, AIdEchange, AFlags | FlagsMessage::RetourExpediteur, 1, EcrireException(interruption));
}

// Tunnels

void TInterlocuteur::TransmettreTunnel(const TGUID& AIdSource, const TGUID& AIdCible, const TGUID& AIdPorteur,
                                       const QByteArray& ADonnees) {
  Tunnel(AIdSource, AIdCible, AIdPorteur, &ADonnees);
}

void TInterlocuteur::FermerTunnel(const TGUID& AIdSource, const TGUID& AIdCible, const TGUID& AIdPorteur) {
  Tunnel(AIdSource, AIdCible, AIdPorteur, nullptr);
}

// Serves both tunnel operations: a null ADonnees closes, while a non-null one defines the secret,
// even when the array is empty.
void TInterlocuteur::Tunnel(const TGUID& AIdSource, const TGUID& AIdCible, const TGUID& AIdPorteur, const QByteArray* ADonnees) {
  if (FRoutage.isEmpty()) throw Exception(I_Interlocuteur_RS_CanalFerme.Texte());
  const IPtr<IInterlocuteur> garde = Moi();
  // A tunnel message that cannot be routed is dropped.
  try {
    const TypeInfoRoutageInterlocuteur* route = Route(AIdCible);
    if (!route) LeverRoutage(Interlocuteur_RS_RoutageImpossibleVers_S, AIdCible, true);
    const IPtr<IIntermediaire> suivant = route->Intermediaire;
    // The target is this interlocutor, so there is no further channel to act on.
    if (!suivant) return;
    // Interlocutors of the process are passed through before the carrier is compared; the carrier
    // counts only where the next hop may be a channel.
    if (const IPtr<IInterlocuteur> local = Supports<IInterlocuteur>(suivant)) {
      if (ADonnees)
        local->TransmettreTunnel(AIdSource, AIdCible, AIdPorteur, *ADonnees);
      else
        local->FermerTunnel(AIdSource, AIdCible, AIdPorteur);
    } else if (AIdPorteur == FIdentifiant) {
      // The channel this interlocutor uses toward the target is the one addressed.
      if (const IPtr<IIntermediaireCommunication> canal = Supports<IIntermediaireCommunication>(suivant)) {
        if (ADonnees)
          canal->DefinirSecretChiffrement(*ADonnees);
        else
          canal->FermerCanal();
      }
    } else if (ADonnees) {
      // Exchange 0, because a tunnel message expects no answer.
      suivant->Transmettre(this, AIdSource, AIdCible, 0, FlagsMessage::DonneesTunnel, OctetsTunnel(AIdPorteur, *ADonnees));
    } else {
      QByteArray octets;
      AjouterGuid(octets, AIdPorteur);
      suivant->Transmettre(this, AIdSource, AIdCible, 0, FlagsMessage::FermetureTunnel, octets);
    }
  } catch (...) {
  }
}

// Exceptions on the wire

QByteArray TInterlocuteur::EcrireException(const std::exception& AException) {
  return EcrireExceptionReponse(AException, FContexteParent.get());
}

// When the bytes cannot be read, the reason is wrapped in a plain exception, so the waiting call
// still ends with an error.
std::unique_ptr<Exception> TInterlocuteur::LireException(const QByteArray& ADonnees) {
  try {
    return LireExceptionReponse(ADonnees, FContexteParent.get());
  } catch (const std::exception& e) {
    return std::make_unique<Exception>(Format(Interlocuteur_RS_ExceptionNonTransmise_S, {MessageUtilisateur(e)}));
  }
}

// Source blocking

void TInterlocuteur::BloquerSource(const TGUID& AIdSource, int32_t ADureeMinutes, const QString& ARaison) {
  TypeBlocageInterlocuteur blocage;
  blocage.IdSource = AIdSource;
  // 0 minutes blocks without time limit; 2 minutes add 120000 to the current tick. The cast comes
  // before the product because 40000 minutes already make 2400000000, more than an int32 holds.
  blocage.TickcountMax = ADureeMinutes == 0 ? std::numeric_limits<int64_t>::max()
                                            : Horloge().TickCount() + static_cast<int64_t>(ADureeMinutes) * 60000;
  blocage.Raison = ARaison;
  FBlocages.append(blocage);
}

void TInterlocuteur::VerifierBlocages(const TGUID& AIdSource) {
  if (FBlocages.isEmpty()) return;
  const int64_t maintenant = Horloge().TickCount();
  // Going backwards keeps a removal from shifting the entries still to be visited. When a source
  // has several blocks, the most recent one in force is met first and gives the reason.
  for (qsizetype i = FBlocages.size() - 1; i >= 0; --i) {
    // The comparison is strict: a block still applies at the very tick of its limit.
    if (FBlocages[i].TickcountMax < maintenant)
      FBlocages.removeAt(i);
    else if (FBlocages[i].IdSource == AIdSource)
      throw Exception(FBlocages[i].Raison);
  }
}

// Raises nothing, unlike VerifierBlocages, and also drops the blocks of sources that no longer
// have a route. This is how a block without time limit comes to an end.
void TInterlocuteur::PurgerBlocages() {
  if (FBlocages.isEmpty()) return;
  const int64_t maintenant = Horloge().TickCount();
  for (qsizetype i = FBlocages.size() - 1; i >= 0; --i)
    if (FBlocages[i].TickcountMax < maintenant || !FRoutage.contains(FBlocages[i].IdSource)) FBlocages.removeAt(i);
}

// Notifications and constraints

bool TInterlocuteur::AutoriserEnvoiNotification(const TGUID& AIdCible, int32_t AAutorisations) {
  bool autoriser = true;
  // The restriction applies only when the notification asks for it and an exclusive target is set;
  // otherwise every target passes this first filter.
  if ((AAutorisations & FlagsMessage::CibleExclusive) && !FIdCibleExclusive.EstVide()) autoriser = AIdCible == FIdCibleExclusive;
  // Subscribers are asked only about what passed the filter, so they can refuse a target but not
  // readmit one already refused.
  if (autoriser)
    FAbonnes->Diffuseur<IAbonneInterlocuteur>()->SurEnvoiNotification(Moi(), AIdCible, AAutorisations, autoriser);
  return autoriser;
}

void TInterlocuteur::VerifierContraintesApplicatives() {
  EExceptionSerialisable* refus = nullptr;
  // The caller examined is the one ServirRequete recorded, so the check concerns the request being
  // served at that moment.
  FAbonnes->Diffuseur<IAbonneInterlocuteur>()->SurVerificationContraintesApplicatives(FIdAppelant, refus);
  if (!refus) return;
  // Ownership is taken before Raise leaves the method, so the subscriber's object is deleted on
  // the way out.
  const std::unique_ptr<Exception> exception(refus);
  exception->Raise();
}

QByteArray TInterlocuteur::GetDonneesAnnexes(int32_t AOptions) {
  // Without a manager the result stays empty, and the recent subscriptions are still cleared
  // below.
  QByteArray octets;
  if (FGestionDonneesAnnexes) {
    try {
      const TFormateurAppel::TUsage formateur(FormateurAnnexesDuFil(), nullptr, nullptr);
      FGestionDonneesAnnexes->EcrireDonneesAnnexes(formateur.Formateur(), AOptions);
      octets = formateur.CederOctets();
    } catch (const std::exception& e) {
      // When writing fails, the recent subscriptions are abandoned with the reason, whereas
      // success only empties their list. The exception then goes on to the caller.
      FGestionnaireReponses->AbandonnerAbonnementsRecents(MessageUtilisateur(e));
      throw;
    }
  }
  FGestionnaireReponses->ViderAbonnementsRecents();
  return octets;
}

// The bytes go to the formatter of the thread that calls this; from another thread they would feed
// that thread's formatter and not the one they came from.
void TInterlocuteur::RendreDonneesAnnexes(QByteArray&& AOctets) {
  FormateurAnnexesDuFil().ReprendreOctets(std::move(AOctets));
}

// An image's proxies

void TInterlocuteur::PreparerProxies(TGestionnaireInvocateursMultiplesCS* AGestionnaireCS) {
  // Loading starts only from state 0. In state 1 a nested call returns at once instead of loading
  // a second time, and in state 2 there is nothing left to load.
  if (FEtatProxies != 0 || FRoutage.isEmpty()) return;
  const IPtr<IInterlocuteur> garde = Moi();
  // Set before the remote call, because requests can be served while it waits; notifications among
  // them then go to the queue.
  FEtatProxies = 1;
  try {
    IPtr<IInvocateurService> invocateur;
    // Calls are addressed to FIdOrigine, the interlocutor this image stands for. Without a factory
    // the invoker stays empty: the built-in loader is then skipped, while an installed one is
    // still called with null.
    if (const IPtr<IFabriqueInvocateursInterlocuteurs> fabrique = GetFabriqueInvocateurs())
      invocateur = fabrique->CreerInvocateur(this, FIdOrigine, 0, 0);
    // The other side's manager is this image's as soon as the proxies' answer is read: the check of the
    // application constraints that follows carries the annex data the other side reads for it (its languages).
    FGestionDonneesAnnexes = nullptr;
    if (const TChargeurProxiesDistants chargeur = GChargeurProxiesDistants.load())
      chargeur(*FListeProxies, invocateur.get(), FGestionnaireCS.get(), FClasseFiltre, FGestionDonneesAnnexes);
    else if (invocateur)
      ChargerProxiesDistants(*FListeProxies, invocateur.get(), FGestionnaireCS.get(), FClasseFiltre,
                             FGestionDonneesAnnexes);
    // Read again after the load, since Activer(false) or LibererProxies may have put the state
    // back to 0 in the meantime.
    if (FEtatProxies != 0) {
      // Set before the replay, so a notification arriving during it is invoked directly and does
      // not land in a queue that has already been taken.
      FEtatProxies = 2;
      if (AGestionnaireCS) AGestionnaireCS->AbonnerProxies(*FGestionnaireCS, apiProxyDelencheInvocateur);
      // The queue is emptied before it is walked: nothing can alter the list during the loop, and
      // no notification is replayed twice.
      const QList<TypeNotificationCSEnAttente> enAttente = std::exchange(FNotificationsEnAttente, {});
      for (const TypeNotificationCSEnAttente& notification : enAttente) {
        // As when it arrived: a notification's failure reaches no one.
        try {
          InvoquerNotification(notification);
        } catch (...) {
        }
      }
    } else {
      // Released while its proxies were loading.
      FGestionnaireCS->ViderListeProxies();
      FListeProxies->Vider();
    }
  } catch (...) {
    // Going back to 0 permits another attempt. The queued notifications are kept and will be
    // replayed if that one succeeds.
    FEtatProxies = 0;
    FGestionDonneesAnnexes = nullptr;
    FGestionnaireCS->ViderListeProxies();
    FListeProxies->Vider();
    throw;
  }
}

// Undoes PreparerProxies for an image; AGestionnaireCS should be the manager given there. The
// subscriptions are removed while the image's own manager still lists its proxies, hence before
// ViderListeProxies.
void TInterlocuteur::LibererProxies(TGestionnaireInvocateursMultiplesCS* AGestionnaireCS) {
  if (!FEstImage) return;
  if (AGestionnaireCS) AGestionnaireCS->DesabonnerProxies(*FGestionnaireCS);
  FEtatProxies = 0;
  FGestionnaireCS->ViderListeProxies();
  FListeProxies->Vider();
}

// Each constructor calls this, and the static guard makes the declarations happen once.
void DeclarerMetaInfoExceptionsInterlocuteur() {
  static TDeclarationMetaInfo faite;
  faite.FaireUneFois([] {
    DeclarerMetaInfoExceptionsSerialisables();
    DeclarerMetaInfoInterlocuteur();
    ERoutageImpossible::DeclarerMetaInfoClasse();
    ERoutageImpossibleSilencieux::DeclarerMetaInfoClasse();
  });
}
