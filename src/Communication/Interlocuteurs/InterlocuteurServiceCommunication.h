#pragma once
// The interlocutor over a communication service. Every channel that the service opens gets an intermediary: the
// next hop of every route through that channel. The intermediary codes the interlocutor's messages into frames
// and asks the connector to send them, decodes what the channel receives for the interlocutor, groups the small
// parts produced during one processing step into one frame, hands some messages back to the interlocutor later,
// keeps an idle channel alive, holds the channel's session cipher and detaches when the channel closes.
//
// The interlocutor and the intermediaries hear the connector's events through delegates that hold them only
// through an indirect reference, cleared when they go: a late event then finds nobody and is ignored. Main
// thread only.

#include "Communication/ConnecteurServiceCommunication.h"
#include "Communication/Interlocuteurs/Interlocuteur.h"
#include "Communication/TramesCommunication.h"
#include "Reseau/Sockets/PortTerminaison.h"

#include <QList>
#include <memory>

ORQ_TEXTE(IntermediaireServiceCommunication_RS_FermetureNegociee, "Fermeture négociée du canal de communication.")
ORQ_TEXTE(IntermediaireServiceCommunication_RS_ConnexionRejetee,
          "Le processus distant a rejeté la connexion (le canal de communication a été ouvert et fermé aussitôt).")

// A channel that has received nothing, or has been silent, for this long is examined.
inline constexpr int64_t DelaiInactiviteCanal = 180000;

// A counted box around an uncounted pointer, cleared by the pointed object when it goes.
template <class T>
class TReferenceIndirecte : public TObjetInterfacable {
 public:
  explicit TReferenceIndirecte(T* AObjet) : TObjetInterfacable(TLiberation::AuDernierRelease), FObjet(AObjet) {}
  T* GetObjet() const { return FObjet; }
  void SetObjet(T* AObjet) { FObjet = AObjet; }

 private:
  T* FObjet;
};

// The intermediaries that have received nothing yet; shared by the interlocutor and its intermediaries.
using TListeIntermediairesEnAttente = QList<IPtr<IIntermediaire>>;

class TIntermediaireServiceCommunication : public TObjetInterfacable, public IIntermediaireCommunication {
  ORQ_INTERFACES(TIntermediaireServiceCommunication, TObjetInterfacable, IIntermediaireCommunication)

 public:
  TIntermediaireServiceCommunication(const IPtr<IInterlocuteur>& AInterlocuteur,
                                     const std::shared_ptr<TListeIntermediairesEnAttente>& AEnAttente,
                                     const IPtr<IConnecteurServiceCommunication>& AConnecteur, uint64_t ACanal,
                                     const QString& ANomCanal);
  // Closes a channel still attached.
  ~TIntermediaireServiceCommunication() override;

  // IIntermediaire
  IPtr<IRefJsonObject> GetInfoProtection() override { return FDescription; }
  void Transmettre(IIntermediaire* ASource, const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdEchange,
                   int32_t AFlags, const QByteArray& ADonnees) override;
  // IIntermediaireCommunication
  void DefinirSecretChiffrement(const QByteArray& ASecret) override;
  void FermerCanal() override;

  bool Attache() const { return FCanal != CanalInvalide; }
  uint64_t Canal() const { return FCanal; }
  bool AvecCleSession() const { return FCodeur.AvecCleSession(); }

  // The events, through the delegates.
  void TraiterFermetureCanal(uint64_t ACanal);
  void TraiterEnvoiDonnees(uint64_t ACanal, int32_t AIdEchange);
  void TraiterReceptionDonnees(uint64_t ACanal, QByteArray& ADonnees);
  void ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption);
  void VerifierInactivite();

 private:
  void Detacher();
  void Envoyer(QByteArray& ATrame, int32_t AIdEchange);
  void NoterActivite();
  QByteArray TrameDesPartiesGroupees();

  uint32_t FVersionProtocole;
  IPtr<IInterlocuteur> FInterlocuteur;
  std::shared_ptr<TListeIntermediairesEnAttente> FEnAttente;
  bool FRienRecu = true;
  IPtr<IConnecteurServiceCommunication> FConnecteur;
  uint64_t FCanal;
  IPtr<IRefJsonObject> FDescription;
  IPtr<IAbonneCommunication> FDelegueCommunication;
  IPtr<IAbonneServiceAvecDemandesDifferees> FDelegueDemandesDifferees;
  IPtr<TReferenceIndirecte<TIntermediaireServiceCommunication>> FReference;
  TCodeurTrames FCodeur;
  QList<QByteArray> FPartiesGroupees;
  QList<TypeParamEchangeARenvoyer> FARenvoyer;
  int64_t FDerniereActivite = 0;
};

class TInterlocuteurServiceCommunication : public TInterlocuteur {
  ORQ_CLASSE(TInterlocuteurServiceCommunication, TInterlocuteur)

 public:
  TInterlocuteurServiceCommunication(int32_t ARoles, const IPtr<IConnecteurServiceCommunication>& AConnecteur,
                                     const IPtr<IRefJsonObject>& AIdentite, bool AModeIsolation,
                                     const TGUID* AIdIsolation, TypeClasseFormatSerialisation AClasseFiltre);
  // Deactivates, unsubscribes, drops the intermediaries still waiting and detaches the connector's service.
  void Liberer() override;

  const IPtr<IConnecteurServiceCommunication>& ConnecteurCommunication() const { return FConnecteurCommunication; }
  // The intermediaries of the channels that have received nothing yet.
  const TListeIntermediairesEnAttente& IntermediairesEnAttente() const { return *FEnAttente; }

  // The events, through the delegate.
  void TraiterActivation();
  void TraiterDesactivation();
  void TraiterOuvertureCanal(uint64_t ACanal, const QString& ANomCanal);
  void TraiterReceptionDonnees(uint64_t ACanal, QByteArray& ADonnees);
  void TraiterErreur(uint64_t ACanal, const QString& AMessage, TypeGraviteErreurCommunication AGravite);
  void TraiterTrace(const QString& ATrace);

 private:
  IPtr<IInterlocuteur> Moi() { return IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(this)); }

  IPtr<IConnecteurServiceCommunication> FConnecteurCommunication;
  std::shared_ptr<TListeIntermediairesEnAttente> FEnAttente;
  IPtr<TReferenceIndirecte<TInterlocuteurServiceCommunication>> FReference;
  IPtr<IAbonneCommunication> FDelegue;
};

// The error kinds that a communication error's severity gives to the interlocutor's subscribers.
TypeGenresErreurInterlocuteur GenresErreurSelonGravite(TypeGraviteErreurCommunication AGravite);
