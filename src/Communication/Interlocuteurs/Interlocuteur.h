#pragma once
// The interlocutor: a named end of the remote-call network. It has a GUID, a role mask and an identity JSON; it
// owns the proxy list of the services it serves or reaches, a client/server multicast registry for
// notifications, a response manager for the calls it waits on, its subscribers and a routing table that says,
// for each interlocutor GUID it knows, through which hop a message for it must go.
//
// Every message reaches it through Transmettre (the dispatch): a request is served when it is addressed here
// and passed on otherwise, a response is delivered to the waiting call or passed on, route messages teach or
// withdraw routes (RoutageInterlocuteur.cpp). An image stands for an interlocutor of another process: the
// routing makes one when a neighbour announces an interlocutor not known yet, and its proxies are those of the
// remote services (PreparerProxies).
//
// No lock: an interlocutor lives on the thread that owns its channels' events. A request may be served while
// the same thread waits for another answer, so the caller is saved and restored around each served request.
//
// The routes to other interlocutors hold them. Two interlocutors joined in one process hold each other through
// one counted link only: the one joined second (an image joined to its interlocutor, the second of Connecter)
// holds the first, and what it reaches through it, without counting them (TLienRoute). So a joined pair is freed
// when both are dropped: the first goes, and withdraws its routes from the second as it goes, which lets the
// second go.

#include "Communication/Services/GestionnaireReponsesServicesInvocables.h"
#include "Communication/Interlocuteurs/I_Interlocuteur.h"
#include "Communication/Services/InvocateurMultipleCS.h"
#include "Objets/TypeEnsemble.h"

#include <QHash>
#include <compare>
#include <memory>

ORQ_TEXTE(Interlocuteur_RS_RequeteFormatIncorrect, "La requête a un format incorrect.")
ORQ_TEXTE(Interlocuteur_RS_ReponseFormatIncorrect, "La réponse a un format incorrect.")
ORQ_TEXTE(Interlocuteur_RS_RoutageImpossibleDepuis_S, "Routage impossible depuis %s")
ORQ_TEXTE(Interlocuteur_RS_RoutageImpossibleVers_S, "Routage impossible vers %s")
ORQ_TEXTE(Interlocuteur_RS_ExceptionNonTransmise_S,
          "Une exception s'est produite mais n'a pas pu être transmise (%s).")
ORQ_TEXTE(Interlocuteur_RS_InfosRoutageFormatIncorrect, "Les informations de routage ont un format incorrect")
ORQ_TEXTE(Interlocuteur_RS_CanalPrecedentNonFerme,
          "Le canal de communication utilisé précédemment n'est pas encore fermé. Veuillez retenter de vous "
          "connecter ultérieurement.")

// The flags every message carries.
namespace FlagsMessage {
inline constexpr int32_t AnnonceRoutes = 0x1;
inline constexpr int32_t RetraitRoutes = 0x2;
inline constexpr int32_t Requete = 0x4;
inline constexpr int32_t Reponse = 0x8;
inline constexpr int32_t Notification = 0x10;
inline constexpr int32_t Groupable = 0x20;
inline constexpr int32_t RetourExpediteur = 0x40;
inline constexpr int32_t CleIntegree = 0x100;
inline constexpr int32_t Compresser = 0x400;
inline constexpr int32_t DepuisLien = 0x1000;
inline constexpr int32_t CibleExclusive = 0x2000;
inline constexpr int32_t SondeRoute = 0x4000;
inline constexpr int32_t SansReponse = 0x80000;
inline constexpr int32_t Callback = 0x100000;
inline constexpr int32_t DonneesTunnel = 0x200000;
inline constexpr int32_t FermetureTunnel = 0x400000;
inline constexpr int32_t AttenteHorsArretApplication = 0x40000000;
// The flags of the route messages as they are sent.
inline constexpr int32_t EnvoiAnnonce = AnnonceRoutes | Groupable | CleIntegree | Compresser;  // 0x521
inline constexpr int32_t EnvoiRetrait = RetraitRoutes | Groupable | CleIntegree;                // 0x122
inline constexpr int32_t EnvoiSonde = SondeRoute | CleIntegree;                                 // 0x4100
}  // namespace FlagsMessage

// The target of route messages.
inline constexpr TGUID IdCibleMessagesRoutage = TGUID::Litteral("{9610F1A5-4631-47BF-9BE7-4295802E5F43}");

class ERoutageImpossible : public EExceptionSerialisable {
  ORQ_EXCEPTION_SERIALISABLE(ERoutageImpossible, EExceptionSerialisable)

 public:
  using EExceptionSerialisable::EExceptionSerialisable;
};

// A routing failure of a message that came from a link.
class ERoutageImpossibleSilencieux : public ERoutageImpossible {
  ORQ_EXCEPTION_SERIALISABLE(ERoutageImpossibleSilencieux, ERoutageImpossible)

 public:
  using ERoutageImpossible::ERoutageImpossible;
};

// Peers send identities and itineraries: what a route message may announce before anything is allocated. A
// value below 1 restores the default.
class TReglagesRoutage : public TClasseNonInstanciable {
 public:
  static constexpr int32_t TailleMaxIdentiteParDefaut = 64 * 1024;
  static constexpr int32_t NbMaxEtapesParDefaut = 256;
  static int32_t TailleMaxIdentite();
  static int32_t NbMaxEtapes();
  static void Definir(int32_t tailleMaxIdentite, int32_t nbMaxEtapes);
};

// A notification received before the image's proxies were ready.
struct TypeNotificationCSEnAttente {
  TGUID GuidService;
  int32_t IndiceMethode = 0;
  QByteArray Parametres;
  QByteArray DonneesAnnexes;
  int32_t Autorisations = 0;
};

struct TypeBlocageInterlocuteur {
  TGUID IdSource;
  // Tick count in milliseconds after which the block ends.
  int64_t TickcountMax = 0;
  QString Raison;
};

// A reference a route holds: counted, or not counted toward a local interlocutor that holds this one through a
// counted link (the weak side of a join). The uncounted object withdraws its routes from this one before it goes.
template <class I>
class TLienRoute {
 public:
  TLienRoute() = default;
  TLienRoute(IPtr<I> AFort) : FFort(std::move(AFort)) {}  // counted
  static TLienRoute Faible(I* AObjet) {
    TLienRoute lien;
    lien.FFaible = AObjet;
    return lien;
  }
  I* get() const { return FFort ? FFort.get() : FFaible; }
  bool EstFaible() const { return FFaible != nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  operator IPtr<I>() const { return IPtr<I>(get()); }
  I* operator->() const { return get(); }
  friend bool operator==(const TLienRoute& a, const TLienRoute& b) { return a.get() == b.get(); }
  friend std::strong_ordering operator<=>(const TLienRoute& a, const TLienRoute& b) {
    return std::compare_three_way()(a.get(), b.get());
  }

 private:
  IPtr<I> FFort;
  I* FFaible = nullptr;
};

// One entry of the routing table.
struct TypeInfoRoutageInterlocuteur {
  // The local object that stands for the target; none for the own route, whose target is the interlocutor
  // itself (a counted reference to itself would keep it alive).
  TLienRoute<IInterlocuteur> Cible;
  TGUID IdIsolation;
  // The next hop; none for the own route.
  TLienRoute<IIntermediaire> Intermediaire;
  TypeInfoItineraire InfoItineraire;
  bool InfoItineraireProvisoire = false;
};

// One entry of a route message, as it travels.
struct TypeInfoInterlocuteurConnectePortable {
  TGUID Identifiant;
  TGUID IdCible;
  TGUID IdInterlocuteurOrig;
  TGUID IdInterlocuteurDeclarant;
  int32_t Roles = 0;
  IPtr<IRefJsonObject> InfoProtection;
  TGUID IdIsolation;
  TypeInfoItineraire InfoItineraire;
};

// A route message body.
struct TypeInfoInterlocuteursConnectesPortableEtDeclarant {
  TGUID IdInterlocuteurDeclarant;
  QList<TypeInfoInterlocuteurConnectePortable> Infos;
};

// Route message bodies: version 2, declarant, count, entries. Reading refuses another version, a count that is
// negative or above the body's length, and identities or itineraries above TReglagesRoutage's caps.
QByteArray EcrireInfosRoutage(const TypeInfoInterlocuteursConnectesPortableEtDeclarant& AInfos);
TypeInfoInterlocuteursConnectesPortableEtDeclarant LireInfosRoutage(const QByteArray& ADonnees);

class TInterlocuteur : public TObjetInterfacable, public IInterlocuteur, public IAvecGestionDonneesAnnexes {
  ORQ_INTERFACES(TInterlocuteur, TObjetInterfacable, IInterlocuteur, IAvecGestionDonneesAnnexes)

 public:
  // AConnecteur is kept as IConnecteurInterlocuteur; the identity is built unless the interlocutor is an image,
  // which keeps the one it is given. Created active.
  TInterlocuteur(int32_t ARoles, IInterface* AConnecteur, const IPtr<IRefJsonObject>& AIdentite, bool AModeIsolation,
                 const TGUID* AIdIsolation, TypeClasseFormatSerialisation AClasseFiltre, bool AEstImage,
                 const TGUID* AIdOrigine, const TGUID* AIdDeclarant);
  ~TInterlocuteur() override;

  // IIntermediaire
  IPtr<IRefJsonObject> GetInfoProtection() override { return FIdentite; }
  void Transmettre(IIntermediaire* ASource, const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdEchange,
                   int32_t AFlags, const QByteArray& ADonnees) override;

  // IInterlocuteur
  int32_t GetRoles() override { return FRoles; }
  TListeProxiesServicesInvocables* GetListeProxies() override { return FListeProxies.get(); }
  TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateursMultiples() override { return FGestionnaireCS.get(); }
  IPtr<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() override { return FGestionDonneesAnnexes; }
  void SetGestionDonneesAnnexes(IGestionDonneesAnnexes* AGestion) override;
  IPtr<IContexteSerialisation> GetContexteParent() override { return FContexteParent; }
  void SetContexteParent(IContexteSerialisation* AContexte) override;
  IPtr<IContexteSerialisation> GetContexteSerialisation() override;
  bool EstActif() override { return !FRoutage.isEmpty(); }
  void Activer(bool AActif) override;
  IPtr<IConnecteurInterlocuteur> GetConnecteur() override;
  bool ConnecteurActif() override;
  void SetConnecteurActif(bool AActif) override;
  IPtr<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() override;
  bool EstImage() override { return FEstImage; }
  TGUID GetIdentifiant() override { return FIdentifiant; }
  TGUID GetIdOrigine() override { return FIdOrigine; }
  TGUID GetIdDeclarant() override { return FIdDeclarant; }
  TGUID GetIdAppelant() override { return FIdAppelant; }
  int32_t GetIdEchangeAppelant() override { return FIdEchangeAppelant; }
  TGUID GetIdCibleExclusive() override { return FIdCibleExclusive; }
  void SetIdCibleExclusive(const TGUID& AId) override { FIdCibleExclusive = AId; }
  QList<IPtr<IInterlocuteur>> GetInterlocuteursJoignables() override;
  QList<TGUID> GetIdentifiantsImages() override;
  IPtr<IGestionnaireReponsesServicesInvocables> GetGestionnaireReponses() override { return FGestionnaireReponses; }
  IPtr<IInvocateurMultipleInterface> GetAbonnes() override { return FAbonnes; }
  TypeInfosInterlocuteursConnectes GetInfosConnectes(IIntermediaire* AIntermediaire, bool AAjouterEtape) override;
  void AjouterConnectes(const TypeInfosInterlocuteursConnectes& AInfos, IIntermediaire* ASource,
                        bool AVerifierConflit) override;
  void RetirerConnectes(const TypeInfosInterlocuteursConnectes& AInfos, IIntermediaire* ASource) override;
  TypeInfoItineraire GetItineraire(const TGUID& AId) override;
  void TraiterRequete(const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdEchange, int32_t AAutorisations,
                      const TGUID& AGuidService, int32_t AIndiceMethode, const QByteArray& AParametres,
                      const QByteArray& ADonneesAnnexes) override;
  void TraiterReponse(const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdEchange, int32_t AAutorisations,
                      uint8_t AGenre, const QByteArray& ADonnees) override;
  void TransmettreTunnel(const TGUID& AIdSource, const TGUID& AIdCible, const TGUID& AIdPorteur,
                         const QByteArray& ADonnees) override;
  void FermerTunnel(const TGUID& AIdSource, const TGUID& AIdCible, const TGUID& AIdPorteur) override;
  bool AutoriserEnvoiNotification(const TGUID& AIdCible, int32_t AAutorisations) override;
  QByteArray EcrireException(const std::exception& AException) override;
  std::unique_ptr<Exception> LireException(const QByteArray& ADonnees) override;
  void InterrompreAttente(const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdEchange, int32_t AFlags,
                          const QString& AMessage) override;
  void BloquerSource(const TGUID& AIdSource, int32_t ADureeMinutes, const QString& ARaison) override;
  void PreparerProxies(TGestionnaireInvocateursMultiplesCS* AGestionnaireCS) override;
  void LibererProxies(TGestionnaireInvocateursMultiplesCS* AGestionnaireCS) override;
  bool ProxiesPrets() override { return FEtatProxies == 2; }
  void ViderNotificationsEnAttente() override { FNotificationsEnAttente.clear(); }
  void VerifierContraintesApplicatives() override;
  QByteArray GetDonneesAnnexes(int32_t AOptions) override;
  void RendreDonneesAnnexes(QByteArray&& AOctets) override;
  // Deactivates, then drops the connector and the annex-data manager.
  void Liberer() override;

  // Announces this interlocutor's routes to a new neighbour hop (a channel that just opened).
  void AnnoncerA(IIntermediaire* H);

  // Replace, for tests, the loading of the proxies of the interlocutor an image stands for and the publication of
  // an interlocutor's own services (none: ChargerProxiesDistants and PublierServicesInterlocuteur).
  using TChargeurProxiesDistants = void (*)(TListeProxiesServicesInvocables& AListe, IInvocateurService* AInvocateur,
                                            TGestionnaireInvocateursMultiplesCS* AGestionnaireCS,
                                            TypeClasseFormatSerialisation AFormat,
                                            IPtr<IGestionDonneesAnnexes>& AGestion);
  using TPublicationServicesPropres = void (*)(TInterlocuteur& AInterlocuteur);
  static void DefinirServicesDistants(TChargeurProxiesDistants AChargeur, TPublicationServicesPropres APublication);
  TypeClasseFormatSerialisation FormatSerialisation() const { return FClasseFiltre; }

 protected:
  // Before the routes of a notification or callback are checked: the caller (source) is refused when blocked.
  void VerifierBlocages(const TGUID& AIdSource);

 private:
  using TTableRoutage = QHash<TGUID, TypeInfoRoutageInterlocuteur>;

  IPtr<IInterlocuteur> Moi() { return IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(this)); }
  IIntermediaire* CommeIntermediaire() { return static_cast<IInterlocuteur*>(this); }
  // The route's target, the interlocutor itself for the own route.
  IPtr<IInterlocuteur> CibleDe(const TypeInfoRoutageInterlocuteur& ARoute);
  // What stands here for the route's target (its image for a remote one), the interlocutor itself for its own
  // routes; compared only, never called.
  const IIntermediaire* CorrespondantDe(const TypeInfoRoutageInterlocuteur& ARoute);
  const TypeInfoRoutageInterlocuteur* Route(const TGUID& AId) const;
  void ServirRequete(const TGUID& AIdSource, int32_t AIdEchange, int32_t AAutorisations, const TGUID& AGuidService,
                     int32_t AIndiceMethode, const QByteArray& AParametres, const QByteArray& ADonneesAnnexes,
                     bool AAvecReponse);
  void InvoquerNotification(const TypeNotificationCSEnAttente& ANotification);
  // Tunnel data (ADonnees) or, without data, the tunnel's close.
  void Tunnel(const TGUID& AIdSource, const TGUID& AIdCible, const TGUID& AIdPorteur, const QByteArray* ADonnees);
  void PurgerBlocages();

  // Routing (RoutageInterlocuteur.cpp).
  struct TVoisin {
    IPtr<IIntermediaire> Intermediaire;
    bool Tous = false;
    QList<TGUID> Isolations;
  };
  QList<TVoisin> Voisins(IIntermediaire* AExclu) const;
  bool PasseFiltre(const TypeInfoInterlocuteurConnecte& AInfo, bool ATous, const QList<TGUID>& AIsolations) const;
  TypeInfosInterlocuteursConnectes Filtrer(const TypeInfosInterlocuteursConnectes& AInfos, const TVoisin& AVoisin) const;
  void RecalculerEnsembles();
  // Whether the routes learnt from hop H hold it uncounted: H is a local interlocutor that holds this one through
  // a counted link.
  bool LienFaibleVers(IIntermediaire* H) const;
  void NotifierChangements();
  void EnvoyerInfosRoutage(IIntermediaire* H, const TypeInfosInterlocuteursConnectes& AInfos, int32_t AFlags);
  void TraiterAnnonce(IIntermediaire* H, const QByteArray& ADonnees);
  void TraiterRetrait(IIntermediaire* H, const QByteArray& ADonnees);
  void TraiterSonde(IIntermediaire* H, const TGUID& AIdSource, const TGUID& AIdCible, int32_t AFlags);

  int32_t FRoles;
  IPtr<IConnecteurInterlocuteur> FConnecteur;
  IPtr<IRefJsonObject> FIdentite;
  bool FEstImage;
  bool FModeIsolation;
  TGUID FIdIsolation;
  TypeClasseFormatSerialisation FClasseFiltre;
  std::unique_ptr<TListeProxiesServicesInvocables> FListeProxies;
  std::unique_ptr<TGestionnaireInvocateursMultiplesCS> FGestionnaireCS;
  IPtr<IGestionDonneesAnnexes> FGestionDonneesAnnexes;
  TGUID FIdentifiant;
  TGUID FIdOrigine;
  TGUID FIdDeclarant;
  TGUID FIdAppelant;
  TGUID FIdCibleExclusive;
  int32_t FEtatProxies = 2;
  QList<TypeNotificationCSEnAttente> FNotificationsEnAttente;
  IPtr<IContexteSerialisation> FContexteParent;
  IPtr<IContexteSerialisation> FContexte;
  TTableRoutage FRoutage;
  TypeEnsemble<TLienRoute<IInterlocuteur>> FJoignables;
  TypeEnsemble<TGUID> FIdentifiantsImages;
  TypeEnsemble<TLienRoute<IInterlocuteur>> FJoignablesNotifies;
  TypeEnsemble<TGUID> FIdentifiantsImagesNotifies;
  IPtr<IGestionnaireReponsesServicesInvocables> FGestionnaireReponses;
  IPtr<IInvocateurMultipleInterface> FAbonnes;
  int32_t FIdEchangeAppelant = 0;
  QList<TypeBlocageInterlocuteur> FBlocages;
};

// Declares the serialisable exceptions of the interlocutor (once; at start-up).
void DeclarerMetaInfoExceptionsInterlocuteur();
