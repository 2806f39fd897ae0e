#pragma once
// The vocabulary of the remote-call network. Interlocutors are its nodes and hops (IIntermediaire) its links: a
// hop is a channel to another process or another interlocutor of the same process, and every message goes from
// hop to hop through Transmettre. An interlocutor (Interlocuteur.h) serves, delivers or passes on what it gets;
// one that stands for an interlocutor of another process is an image. Subscribers of an interlocutor hear of the
// interlocutors that become reachable from it, of its image identifiers and of its channels' events.

#include "Objets/RefJsonObject.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"
#include "Serialisation/Services/ExceptionSerialisable.h"
#include "Serialisation/Services/InvocateurMultiple.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <exception>
#include <memory>

class TListeProxiesServicesInvocables;
class TGestionnaireInvocateursMultiplesCS;
struct IGestionDonneesAnnexes;
struct IGestionnaireReponsesServicesInvocables;
struct IInvocateurService;

ORQ_TEXTE(I_Interlocuteur_RS_CanalFerme, "Le canal de communication a été fermé.")
ORQ_TEXTE(I_Interlocuteur_RS_InterlocuteurNonTrouve, "Interlocuteur non trouvé.")

// A hop: a channel or an interlocutor of this process.
struct IIntermediaire : IInterface {
  ORQ_INTERFACE(IIntermediaire, IInterface, "{F524DF84-1632-4EFC-8012-9BCBD5F45606}")
  // The hop's identity: an interlocutor's identity, a channel's description.
  virtual IPtr<IRefJsonObject> GetInfoProtection() = 0;
  // Takes one message handed by ASource: a channel sends it on, an interlocutor dispatches it.
  virtual void Transmettre(IIntermediaire* ASource, const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdEchange,
                           int32_t AFlags, const QByteArray& ADonnees) = 0;
};

// A hop that is a channel.
struct IIntermediaireCommunication : IIntermediaire {
  ORQ_INTERFACE(IIntermediaireCommunication, IIntermediaire, "{95F924F4-C372-4D35-AAC9-49350272DC39}")
  // The channel's cipher key is derived from the secret; no bytes give back the default key.
  virtual void DefinirSecretChiffrement(const QByteArray& ASecret) = 0;
  virtual void FermerCanal() = 0;
};

// What holds an annex-data manager (the interlocutor, the proxy-management service).
struct IAvecGestionDonneesAnnexes : IInterface {
  ORQ_INTERFACE(IAvecGestionDonneesAnnexes, IInterface, "{0E7EF08D-1473-495A-B618-CFEE88611C80}")
  virtual IPtr<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() = 0;
};

struct IInterlocuteur;
struct IConnecteurInterlocuteur;
struct IFabriqueInvocateursInterlocuteurs;

// One step of an itinerary: an interlocutor (EstInterlocuteur) or a hop, known by its identity.
struct TypeInfoEtapeItineraire {
  IPtr<IRefJsonObject> InfoProtection_;
  bool EstInterlocuteur = false;
  TGUID IDInterlocuteur;
  // Filled locally when known; never sent.
  IPtr<IInterlocuteur> Interlocuteur;
};
using TypeInfoItineraire = QList<TypeInfoEtapeItineraire>;

// One route as handed between the interlocutors of a process.
struct TypeInfoInterlocuteurConnecte {
  TypeInfoInterlocuteurConnecte() = default;
  TypeInfoInterlocuteurConnecte(const TGUID& AIdentifiant, const IPtr<IInterlocuteur>& ACible, const TGUID& AIdIsolation,
                                const TypeInfoItineraire& AInfoItineraire, bool AInfoItineraireProvisoire);

  TGUID Identifiant;
  IPtr<IInterlocuteur> Cible;
  TGUID IdIsolation;
  TypeInfoItineraire InfoItineraire;
  bool InfoItineraireProvisoire = false;
};
using TypeInfosInterlocuteursConnectes = QList<TypeInfoInterlocuteurConnecte>;

// Why a channel's error was reported, for the subscribers' choice to reconnect.
enum TypeGenreErreurInterlocuteur : uint8_t {
  gei_ReconnexionInutile,
  gei_ConnecteAServeurTalmeoProtocoleObsolete,
  gei_ConnecteAServeurTalmeoProcoleNonEncoreSupporte
};
ORQ_ENUM(TypeGenreErreurInterlocuteur, gei_ReconnexionInutile, gei_ConnecteAServeurTalmeoProtocoleObsolete,
         gei_ConnecteAServeurTalmeoProcoleNonEncoreSupporte)
using TypeGenresErreurInterlocuteur = EnumSet<TypeGenreErreurInterlocuteur>;

// The answer a waiting call gets when its wait is interrupted.
class EInterruptionAttenteReponse : public EExceptionSerialisable {
  ORQ_EXCEPTION_SERIALISABLE(EInterruptionAttenteReponse, EExceptionSerialisable)

 public:
  using EExceptionSerialisable::EExceptionSerialisable;
};

// An end of the network; its operations are in Interlocuteur.h (TInterlocuteur).
struct IInterlocuteur : IIntermediaire {
  ORQ_INTERFACE(IInterlocuteur, IIntermediaire, "{C9C09F2B-DEB1-4224-B008-D7852952F4A4}")
  virtual int32_t GetRoles() = 0;
  virtual TListeProxiesServicesInvocables* GetListeProxies() = 0;
  virtual TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateursMultiples() = 0;
  virtual IPtr<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() = 0;
  virtual void SetGestionDonneesAnnexes(IGestionDonneesAnnexes* AGestion) = 0;
  virtual IPtr<IContexteSerialisation> GetContexteParent() = 0;
  virtual void SetContexteParent(IContexteSerialisation* AContexte) = 0;
  virtual IPtr<IContexteSerialisation> GetContexteSerialisation() = 0;
  virtual bool EstActif() = 0;
  virtual void Activer(bool AActif) = 0;
  virtual IPtr<IConnecteurInterlocuteur> GetConnecteur() = 0;
  virtual bool ConnecteurActif() = 0;
  virtual void SetConnecteurActif(bool AActif) = 0;
  virtual IPtr<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() = 0;
  virtual bool EstImage() = 0;
  virtual TGUID GetIdentifiant() = 0;
  virtual TGUID GetIdOrigine() = 0;
  virtual TGUID GetIdDeclarant() = 0;
  virtual TGUID GetIdAppelant() = 0;
  virtual int32_t GetIdEchangeAppelant() = 0;
  virtual TGUID GetIdCibleExclusive() = 0;
  virtual void SetIdCibleExclusive(const TGUID& AId) = 0;
  virtual QList<IPtr<IInterlocuteur>> GetInterlocuteursJoignables() = 0;
  virtual QList<TGUID> GetIdentifiantsImages() = 0;
  virtual IPtr<IGestionnaireReponsesServicesInvocables> GetGestionnaireReponses() = 0;
  // The multicast of the IAbonneInterlocuteur subscribers.
  virtual IPtr<IInvocateurMultipleInterface> GetAbonnes() = 0;
  virtual TypeInfosInterlocuteursConnectes GetInfosConnectes(IIntermediaire* AIntermediaire, bool AAjouterEtape) = 0;
  virtual void AjouterConnectes(const TypeInfosInterlocuteursConnectes& AInfos, IIntermediaire* ASource,
                                bool AVerifierConflit) = 0;
  virtual void RetirerConnectes(const TypeInfosInterlocuteursConnectes& AInfos, IIntermediaire* ASource) = 0;
  virtual TypeInfoItineraire GetItineraire(const TGUID& AId) = 0;
  virtual void TraiterRequete(const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdEchange, int32_t AAutorisations,
                              const TGUID& AGuidService, int32_t AIndiceMethode, const QByteArray& AParametres,
                              const QByteArray& ADonneesAnnexes) = 0;
  virtual void TraiterReponse(const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdEchange, int32_t AAutorisations,
                              uint8_t AGenre, const QByteArray& ADonnees) = 0;
  virtual void TransmettreTunnel(const TGUID& AIdSource, const TGUID& AIdCible, const TGUID& AIdPorteur,
                                 const QByteArray& ADonnees) = 0;
  virtual void FermerTunnel(const TGUID& AIdSource, const TGUID& AIdCible, const TGUID& AIdPorteur) = 0;
  virtual bool AutoriserEnvoiNotification(const TGUID& AIdCible, int32_t AAutorisations) = 0;
  virtual QByteArray EcrireException(const std::exception& AException) = 0;
  virtual std::unique_ptr<Exception> LireException(const QByteArray& ADonnees) = 0;
  virtual void InterrompreAttente(const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdEchange, int32_t AFlags,
                                  const QString& AMessage) = 0;
  virtual void BloquerSource(const TGUID& AIdSource, int32_t ADureeMinutes, const QString& ARaison) = 0;
  virtual void PreparerProxies(TGestionnaireInvocateursMultiplesCS* AGestionnaireCS) = 0;
  virtual void LibererProxies(TGestionnaireInvocateursMultiplesCS* AGestionnaireCS) = 0;
  virtual bool ProxiesPrets() = 0;
  virtual void ViderNotificationsEnAttente() = 0;
  // Raises the exception a subscriber returns about the caller.
  virtual void VerifierContraintesApplicatives() = 0;
  // The annex data of a call from this thread, in an array that is the caller's alone; RendreDonneesAnnexes
  // gives it back once the request is sent (or kept), so that the next call writes into its capacity.
  virtual QByteArray GetDonneesAnnexes(int32_t AOptions) = 0;
  // Taken back only when nobody else holds the array any more; from the thread that got it.
  virtual void RendreDonneesAnnexes(QByteArray&& AOctets) = 0;
  virtual void Liberer() = 0;
};

// The subscribers of an interlocutor (multicast, hence invocable). A subscriber refuses a caller by setting
// AException to an exception it makes with Creer; the interlocutor takes it over.
ORQ_INTERFACE_INVOCABLE(IAbonneInterlocuteur, IInterface, "{9E81C8CE-FD73-4EB6-B124-7D4A04DD4EAD}",
                        (void, SurConnexion, (const IPtr<IInterlocuteur>&, AInterlocuteur)),
                        (void, SurDeconnexion, (const IPtr<IInterlocuteur>&, AInterlocuteur)),
                        (void, SurVerificationContraintesApplicatives, (const TGUID&, AIdInterlocuteurImage),
                         (EExceptionSerialisable*&, AException)),
                        (void, SurAjoutIdentifiantImage, (const TGUID&, AIdentifiant)),
                        (void, SurSuppressionIdentifiantImage, (const TGUID&, AIdentifiant)),
                        (void, SurTrace, (const QString&, AMessage)),
                        (void, SurErreur, (const IPtr<IInterlocuteur>&, AInterlocuteur), (const QString&, AMessage),
                         (TypeGenresErreurInterlocuteur, AGenresErreurInterlocuteur)),
                        (void, SurEnvoiNotification, (const IPtr<IInterlocuteur>&, AInterlocuteur),
                         (const TGUID&, AIdCible), (int32_t, AAutorisations), (bool&, AAutoriserEnvoi)),
                        (void, SurActivationConnecteur),
                        (void, SurDesactivationConnecteur))

// The connector that carries an interlocutor's channels.
struct IConnecteurInterlocuteur : IInterface {
  ORQ_INTERFACE(IConnecteurInterlocuteur, IInterface, "{0481516F-EE93-4486-9FBB-4D8C77DC26AC}")
  virtual bool GetActif() = 0;
  virtual void ChangerActivation(bool AActif) = 0;
  virtual IPtr<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() = 0;
};

struct IFabriqueInvocateursInterlocuteurs : IInterface {
  ORQ_INTERFACE(IFabriqueInvocateursInterlocuteurs, IInterface, "{D1558057-22F9-4E24-86F7-BAFECF3197DF}")
  virtual IPtr<IInvocateurService> CreerInvocateur(IInterlocuteur* AInterlocuteur, const TGUID& AIdCible,
                                                   int32_t AIdEchangeCallback, int32_t AOptionsCallback) = 0;
};

struct IGestionAttenteMaxInterlocuteur : IInterface {
  ORQ_INTERFACE(IGestionAttenteMaxInterlocuteur, IInterface, "{60D12B3A-2F24-4351-99B0-8F4A5354A189}")
  virtual void DebutEchange(IInterlocuteur* AInterlocuteur, const TGUID& AIdSource, const TGUID& AIdCible,
                            int32_t AIdEchange, int32_t AOptions) = 0;
  virtual void FinEchange(IInterlocuteur* AInterlocuteur, int32_t AIdEchange) = 0;
};

// The interlocutor step of X and the hop step of H.
TypeInfoEtapeItineraire EtapeInterlocuteur(const IPtr<IInterlocuteur>& X);
TypeInfoEtapeItineraire EtapeIntermediaire(IIntermediaire* H);
// A step as route messages carry it: identity bytes (none: length 0), the flag, and the GUID of an interlocutor
// step only. LireEtape refuses identity texts longer than tailleMaxIdentite before reading them.
void EcrireEtape(IFormatter* AFormateur, const TypeInfoEtapeItineraire& AEtape);
TypeInfoEtapeItineraire LireEtape(IFormatter* AFormateur, int32_t tailleMaxIdentite);
// Identity bytes: an int32 length then the UTF-8 JSON text; refused above the cap before anything is allocated.
void EcrireIdentite(IFormatter* AFormateur, const IPtr<IRefJsonObject>& AIdentite);
IPtr<IRefJsonObject> LireIdentite(IFormatter* AFormateur, int32_t tailleMaxIdentite);

// Joins two active interlocutors of this process: each becomes the other's hop and learns its routes. When the
// second half fails, the first is undone and the exception goes on. Nothing when either is inactive.
void Connecter(const IPtr<IInterlocuteur>& A, const IPtr<IInterlocuteur>& B);
// The first interlocutor reachable from X whose roles share a bit with ARoles; none otherwise.
IPtr<IInterlocuteur> InterlocuteurDeRole(const IPtr<IInterlocuteur>& X, int32_t ARoles);
// "Interlocuteur non trouvé."
Exception ExceptionInterlocuteurNonTrouve();

// The interlocutor stored in a serialisation context under "Interlocuteur"; raises the context's error when none.
IPtr<IInterlocuteur> InterlocuteurDuContexte(IContexteSerialisation* AContexte);
inline const QString NomInterlocuteurContexte = QStringLiteral("Interlocuteur");

// Declares the unit's serialisable exception (once; at start-up).
void DeclarerMetaInfoInterlocuteur();
