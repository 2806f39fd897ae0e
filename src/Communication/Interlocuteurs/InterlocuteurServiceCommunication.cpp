/*
 * Carries an interlocutor's messages over the channels of a connector. When a channel opens, the
 * interlocutor creates an intermediary, which subscribes two delegates of its own, and then
 * announces itself through it. Received bytes pass from the connector to the delegate, the codec
 * and the interlocutor's Transmettre; outgoing messages pass through the intermediary's
 * Transmettre, the codec and Envoyer. Grouped parts and messages to return wait in two lists that
 * the connector's deferred call empties. FCanal alone tells whether an intermediary is attached,
 * and FConnecteur is null once Detacher has run, so the test must come before any use of the
 * connector.
 */
#include "Communication/Interlocuteurs/InterlocuteurServiceCommunication.h"

#include "Plateforme/ErreursSysteme.h"
#include "Plateforme/Horloge.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Runs the event on the target found through the reference, holding it for the call; nothing when it is gone.
template <class T, class F>
void SurCibleIndirecte(const IPtr<TReferenceIndirecte<T>>& AReference, F&& AAppel) {
  T* cible = AReference->GetObjet();
  if (!cible) return;
  // The call may drop the last other reference to its target, as Detacher can when it leaves the
  // pending list. Without this count the object would be destroyed while its own method still
  // runs.
  const IPtr<T> garde(cible);
  AAppel(*cible);
}

// Passes on the closing, sending and reception events with the channel number unfiltered: the
// intermediary compares it with FCanal. The empty handlers belong to events that concern the
// interlocutor or that its own delegate passes on.
class TDelegueAbonneCommunicationPourIntermediaire : public TObjetInterfacable, public IAbonneCommunication {
  ORQ_INTERFACES(TDelegueAbonneCommunicationPourIntermediaire, TObjetInterfacable, IAbonneCommunication)

 public:
  using TCible = TIntermediaireServiceCommunication;
  explicit TDelegueAbonneCommunicationPourIntermediaire(const IPtr<TReferenceIndirecte<TCible>>& AReference)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FReference(AReference) {}
  void TraiterActivation() override {}
  void TraiterDesactivation() override {}
  void TraiterOuvertureCanal(uint64_t, const QString&) override {}
  void TraiterFermetureCanal(uint64_t ACanal) override {
    SurCibleIndirecte(FReference, [&](TCible& c) { c.TraiterFermetureCanal(ACanal); });
  }
  void TraiterEnvoiDonnees(uint64_t ACanal, int32_t AIdEchange) override {
    SurCibleIndirecte(FReference, [&](TCible& c) { c.TraiterEnvoiDonnees(ACanal, AIdEchange); });
  }
  void TraiterReceptionDonnees(uint64_t ACanal, QByteArray& ADonnees) override {
    SurCibleIndirecte(FReference, [&](TCible& c) { c.TraiterReceptionDonnees(ACanal, ADonnees); });
  }
  void TraiterErreur(uint64_t, const QString&, TypeGraviteErreurCommunication) override {}
  void TraiterTrace(const QString&) override {}

 private:
  IPtr<TReferenceIndirecte<TCible>> FReference;
};

// These two events carry no channel number, so an intermediary that receives them works on its own
// lists and its own activity clock.
class TDelegueAbonneDemandesDiffereesPourIntermediaire : public TObjetInterfacable,
                                                         public IAbonneServiceAvecDemandesDifferees {
  ORQ_INTERFACES(TDelegueAbonneDemandesDiffereesPourIntermediaire, TObjetInterfacable,
                 IAbonneServiceAvecDemandesDifferees)

 public:
  using TCible = TIntermediaireServiceCommunication;
  explicit TDelegueAbonneDemandesDiffereesPourIntermediaire(const IPtr<TReferenceIndirecte<TCible>>& AReference)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FReference(AReference) {}
  void ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) override {
    SurCibleIndirecte(FReference, [&](TCible& c) { c.ExecuterDemandesDifferees(AOption); });
  }
  void VerifierInactivite() override {
    SurCibleIndirecte(FReference, [&](TCible& c) { c.VerifierInactivite(); });
  }

 private:
  IPtr<TReferenceIndirecte<TCible>> FReference;
};

// The counterpart of the intermediary's delegate: closing and sending stay empty here because only
// the intermediary of the channel acts on them.
class TDelegueAbonneCommunicationPourInterlocuteur : public TObjetInterfacable, public IAbonneCommunication {
  ORQ_INTERFACES(TDelegueAbonneCommunicationPourInterlocuteur, TObjetInterfacable, IAbonneCommunication)

 public:
  using TCible = TInterlocuteurServiceCommunication;
  explicit TDelegueAbonneCommunicationPourInterlocuteur(const IPtr<TReferenceIndirecte<TCible>>& AReference)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FReference(AReference) {}
  void TraiterActivation() override {
    SurCibleIndirecte(FReference, [&](TCible& c) { c.TraiterActivation(); });
  }
  void TraiterDesactivation() override {
    SurCibleIndirecte(FReference, [&](TCible& c) { c.TraiterDesactivation(); });
  }
  void TraiterOuvertureCanal(uint64_t ACanal, const QString& ANomCanal) override {
    SurCibleIndirecte(FReference, [&](TCible& c) { c.TraiterOuvertureCanal(ACanal, ANomCanal); });
  }
  void TraiterFermetureCanal(uint64_t) override {}
  void TraiterEnvoiDonnees(uint64_t, int32_t) override {}
  void TraiterReceptionDonnees(uint64_t ACanal, QByteArray& ADonnees) override {
    // Bytes for an interlocutor that has gone are dropped for every later subscriber too.
    if (!FReference->GetObjet()) {
      ADonnees.clear();
      return;
    }
    SurCibleIndirecte(FReference, [&](TCible& c) { c.TraiterReceptionDonnees(ACanal, ADonnees); });
  }
  void TraiterErreur(uint64_t ACanal, const QString& AMessage, TypeGraviteErreurCommunication AGravite) override {
    SurCibleIndirecte(FReference, [&](TCible& c) { c.TraiterErreur(ACanal, AMessage, AGravite); });
  }
  void TraiterTrace(const QString& ATrace) override {
    SurCibleIndirecte(FReference, [&](TCible& c) { c.TraiterTrace(ATrace); });
  }

 private:
  IPtr<TReferenceIndirecte<TCible>> FReference;
};

// A name that is not the text of a JSON object gives an empty description and no error, since Qt
// returns an empty object for a document it could not parse.
IPtr<IRefJsonObject> DescriptionDuCanal(const QString& ANomCanal) {
  return CreerRefJsonObject(new QJsonObject(QJsonDocument::fromJson(ANomCanal.toUtf8()).object()), true);
}

// Gives null when the interlocutor has no subscriber list, so callers test the result before they
// raise an event.
IPtr<IAbonneInterlocuteur> AbonnesDe(IInterlocuteur& AInterlocuteur) {
  const IPtr<IInvocateurMultipleInterface> abonnes = AInterlocuteur.GetAbonnes();
  return abonnes ? abonnes->Diffuseur<IAbonneInterlocuteur>() : nullptr;
}

}  // namespace

// An obsolete protocol, for example, gives two kinds: reconnecting is useless, and the server is
// obsolete. A one-off error gives the empty set, and so does a value that matches no case, through
// the last return.
TypeGenresErreurInterlocuteur GenresErreurSelonGravite(TypeGraviteErreurCommunication AGravite) {
  switch (AGravite) {
    case gecPonctuelle: return {};
    case gecFatale:
    case gecIncompatibilite: return {gei_ReconnexionInutile};
    case gecProtocoleCommunicationTalmeoObsolete:
      return {gei_ReconnexionInutile, gei_ConnecteAServeurTalmeoProtocoleObsolete};
    case gecProtocoleCommunicationTalmeoNonEncoreSupporte:
      return {gei_ReconnexionInutile, gei_ConnecteAServeurTalmeoProcoleNonEncoreSupporte};
  }
  return {};
}

// --- Intermediary ---

TIntermediaireServiceCommunication::TIntermediaireServiceCommunication(
    const IPtr<IInterlocuteur>& AInterlocuteur, const std::shared_ptr<TListeIntermediairesEnAttente>& AEnAttente,
    const IPtr<IConnecteurServiceCommunication>& AConnecteur, uint64_t ACanal, const QString& ANomCanal)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FVersionProtocole(AConnecteur->GetVersionProtocole()),
      FInterlocuteur(AInterlocuteur),
      FEnAttente(AEnAttente),
      FConnecteur(AConnecteur),
      FCanal(ACanal),
      FDescription(DescriptionDuCanal(ANomCanal)),
      FReference(CreerInterface<TReferenceIndirecte<TIntermediaireServiceCommunication>>(this)),
      // A legacy peer has no identifier of its own: a random one stands for it.
      FCodeur(static_cast<int32_t>(FVersionProtocole),
              FVersionProtocole == VersionProtocoleAncienne ? TGUID::Nouveau() : TGUID::Vide(),
              FVersionProtocole == VersionProtocoleAncienne ? AInterlocuteur->GetIdentifiant() : TGUID::Vide()) {
  // The list's counted reference keeps the intermediary alive while it waits for the peer's first
  // bytes. It matches FRienRecu, which starts true.
  FEnAttente->append(IPtr<IIntermediaire>(static_cast<IIntermediaireCommunication*>(this)));
  // Both delegates share the one FReference, so clearing it once cuts them both off.
  FDelegueCommunication = CreerInterface<TDelegueAbonneCommunicationPourIntermediaire>(FReference);
  FDelegueDemandesDifferees = CreerInterface<TDelegueAbonneDemandesDiffereesPourIntermediaire>(FReference);
  FConnecteur->GetInvocateurAbonnes()->AjouterAbonne(FDelegueCommunication.get());
  FConnecteur->GetInvocateurDemandesDifferees()->AjouterAbonne(FDelegueDemandesDifferees.get());
}

TIntermediaireServiceCommunication::~TIntermediaireServiceCommunication() {
  // Detacher has already unsubscribed the delegates and emptied FConnecteur, so a detached
  // intermediary has nothing left to undo and must not go further.
  if (!Attache()) return;
  FConnecteur->DemanderFermetureCanal(FCanal, QString(), gecPonctuelle);
  FCanal = CanalInvalide;
  FReference->SetObjet(nullptr);
  FConnecteur->GetInvocateurAbonnes()->RetirerAbonne(FDelegueCommunication.get());
  FConnecteur->GetInvocateurDemandesDifferees()->RetirerAbonne(FDelegueDemandesDifferees.get());
}

void TIntermediaireServiceCommunication::NoterActivite() {
  // Zero means that the clock has not started. Only VerifierInactivite starts it, so activity
  // before its first pass is not dated.
  if (FDerniereActivite != 0) FDerniereActivite = Horloge().TickCount();
}

// The caller must have tested Attache. A send counts as activity, so it also puts off the next
// keep-alive.
void TIntermediaireServiceCommunication::Envoyer(QByteArray& ATrame, int32_t AIdEchange) {
  NoterActivite();
  FConnecteur->DemanderEnvoiDonnees(FCanal, ATrame, AIdEchange);
}

// The list is emptied only after assembly, so parts stay in it if assembly throws. It may be
// called with no part waiting, as the keep-alive does.
QByteArray TIntermediaireServiceCommunication::TrameDesPartiesGroupees() {
  QByteArray trame = AssemblerParties(static_cast<int32_t>(FVersionProtocole), FPartiesGroupees);
  FPartiesGroupees.clear();
  return trame;
}

void TIntermediaireServiceCommunication::Transmettre(IIntermediaire*, const TGUID& AIdSource, const TGUID& AIdCible,
                                                     int32_t AIdEchange, int32_t AFlags, const QByteArray& ADonnees) {
  // Withdrawing a route through a closed channel is pointless and is dropped quietly. Any other
  // message throws, so that the sender learns it did not leave.
  if (!Attache()) {
    if (AFlags & FlagRetraitRoutage) return;
    throw Exception(I_Interlocuteur_RS_CanalFerme.Texte());
  }
  // A notification that accepts being ignored without a key is dropped here, before anything is
  // coded or queued.
  if (!FCodeur.AvecCleSession() && (AFlags & FlagNotification) && (AFlags & FlagIgnorerSansCle)) return;
  TypeParamEchangeARenvoyer message{AIdSource, AIdCible, AIdEchange, AFlags, ADonnees};
  // This message never reaches the channel. It waits in FARenvoyer until the current processing is
  // over, so the interlocutor is not called back from inside its own send.
  if (AFlags & FlagRenvoiExpediteur) {
    FARenvoyer.append(std::move(message));
    FConnecteur->DemanderExecutionDemandesDifferees(oedExecuterApresTraitements);
    return;
  }
  QByteArray trame;
  if (FVersionProtocole == VersionProtocoleAncienne) {
    // The codec may answer a legacy message itself by handing messages to the callback; an empty
    // frame then means that nothing has to be sent. The local reference keeps the interlocutor
    // available even if the callback leads to Detacher, which empties FInterlocuteur.
    const IPtr<IInterlocuteur> proprietaire = FInterlocuteur;
    trame = FCodeur.EcrireMessage(message, [this, &proprietaire](TypeParamEchangeARenvoyer& local) {
      proprietaire->Transmettre(this, local.IdSource, local.IdCible, local.IdEchange, local.Autorisations,
                                local.Donnees);
    });
    if (trame.isEmpty()) return;
  } else {
    // The part joins the list before the grouping flag is tested, so an ungrouped message takes
    // the waiting parts along, in order. Two grouped parts followed by an ungrouped one leave as a
    // single frame of three parts.
    FPartiesGroupees.append(FCodeur.CoderMessage(message));
    if (AFlags & FlagGroupe) {
      FConnecteur->DemanderExecutionDemandesDifferees(oedExecuterAvantTraitements);
      return;
    }
    trame = TrameDesPartiesGroupees();
  }
  // The number -1 marks the frame that ends the tunnel: TraiterEnvoiDonnees looks for it to know
  // when the channel can be closed.
  Envoyer(trame, (AFlags & FlagFermetureTunnel) ? -1 : AIdEchange);
}

void TIntermediaireServiceCommunication::DefinirSecretChiffrement(const QByteArray& ASecret) {
  // The secret comes first because TailleMax depends on whether the codec holds a key. The codec
  // takes it even when the channel is already detached.
  FCodeur.DefinirSecretSession(ASecret);
  // A peer that holds the session key may send the larger messages; one without it, only the small ones.
  if (Attache()) FConnecteur->DemanderTailleMaxMessages(FCanal, FCodeur.TailleMax());
}

// Only asks for the closing. The intermediary stays attached until TraiterFermetureCanal receives
// the event, unlike the paths that call Detacher themselves.
void TIntermediaireServiceCommunication::FermerCanal() {
  if (Attache()) FConnecteur->DemanderFermetureCanal(FCanal, QString(), gecPonctuelle);
}

void TIntermediaireServiceCommunication::TraiterFermetureCanal(uint64_t ACanal) {
  if (ACanal == FCanal) Detacher();
}

void TIntermediaireServiceCommunication::TraiterEnvoiDonnees(uint64_t ACanal, int32_t AIdEchange) {
  // Only the frame sent with -1 closes the channel, and only once the connector reports it as
  // sent: closing right after Envoyer could cut that frame off.
  if (ACanal != FCanal || AIdEchange != -1) return;
  FConnecteur->DemanderFermetureCanal(FCanal, IntermediaireServiceCommunication_RS_FermetureNegociee.Texte(),
                                      gecPonctuelle);
  Detacher();
}

void TIntermediaireServiceCommunication::TraiterReceptionDonnees(uint64_t ACanal, QByteArray& ADonnees) {
  if (ACanal != FCanal) return;
  NoterActivite();
  // The first bytes show that the peer accepted the connection. From now on silence brings a
  // keep-alive instead of a closing, and a closing is no longer reported as a rejection, even if
  // decoding this very frame fails.
  if (FRienRecu) {
    FRienRecu = false;
    FEnAttente->removeOne(IPtr<IIntermediaire>(static_cast<IIntermediaireCommunication*>(this)));
  }
  // The bytes are taken out of the shared buffer before decoding, so later subscribers find it
  // empty whether or not decoding succeeds.
  const QByteArray trame = std::exchange(ADonnees, QByteArray());
  // A message in the frame may close the channel, and Detacher then empties FInterlocuteur while
  // the frame is still being read. The callback therefore uses this local reference.
  const IPtr<IInterlocuteur> proprietaire = FInterlocuteur;
  try {
    FCodeur.LireTrame(trame, [this, &proprietaire](TypeParamEchangeARenvoyer& message) {
      proprietaire->Transmettre(this, message.IdSource, message.IdCible, message.IdEchange, message.Autorisations,
                                message.Donnees);
    });
  } catch (const std::exception& e) {
    // Handling a message may already have detached the channel before the exception came, and
    // FConnecteur is then null. Otherwise a frame that cannot be read, or a message whose handling
    // throws, closes the channel.
    if (!Attache()) return;
    FConnecteur->DemanderFermetureCanal(FCanal, MessageUtilisateur(e), gecIncompatibilite);
    Detacher();
  }
}

void TIntermediaireServiceCommunication::ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) {
  if (!Attache()) return;
  if (AOption == oedExecuterAvantTraitements) {
    // Without this test a round with nothing grouped would still send a frame.
    if (FPartiesGroupees.isEmpty()) return;
    try {
      QByteArray trame = TrameDesPartiesGroupees();
      Envoyer(trame, 0);
    } catch (const std::exception&) {
    }
    return;
  }
  // Each message comes back as if its target had sent it.
  const QList<TypeParamEchangeARenvoyer> messages = std::exchange(FARenvoyer, {});
  const IPtr<IInterlocuteur> proprietaire = FInterlocuteur;
  for (const TypeParamEchangeARenvoyer& m : messages) {
    try {
      // A message from A to B comes back here as one from B to A. The flag must be removed, or
      // Transmettre would queue the message again instead of delivering it. Each message has its
      // own try block, so one failure does not hold up the rest.
      proprietaire->Transmettre(this, m.IdCible, m.IdSource, m.IdEchange, m.Autorisations & ~FlagRenvoiExpediteur,
                                m.Donnees);
    } catch (const std::exception&) {
    }
  }
}

void TIntermediaireServiceCommunication::VerifierInactivite() {
  if (!Attache()) return;
  const int64_t maintenant = Horloge().TickCount();
  // The first pass only starts the clock. With the last activity at tick 50000, a pass at 229999
  // does nothing, since 179999 is below the delay of 180000, and a pass at 230000 acts.
  if (FDerniereActivite == 0) {
    FDerniereActivite = maintenant;
    return;
  }
  if (maintenant - FDerniereActivite < DelaiInactiviteCanal) return;
  // Restarted before the branches below, so that a legacy channel, which gets no frame, is
  // examined again only after another full delay.
  FDerniereActivite = maintenant;
  // FRienRecu is still true when Detacher runs, so this closing is also reported to the
  // subscribers as a rejected connection.
  if (FRienRecu) {
    FConnecteur->DemanderFermetureCanal(FCanal, QString(), gecPonctuelle);
    Detacher();
    return;
  }
  // A legacy peer reads no frame of parts: it gets no keep-alive.
  if (FVersionProtocole == VersionProtocoleAncienne) return;
  try {
    // Parts still waiting leave with the keep-alive.
    QByteArray trame = TrameDesPartiesGroupees();
    Envoyer(trame, 0);
  } catch (const std::exception&) {
  }
}

void TIntermediaireServiceCommunication::Detacher() {
  // A closing event raised during the caller's own closing request may already have detached the
  // channel; the second call then does nothing.
  if (!Attache()) return;
  const IPtr<IIntermediaireCommunication> garde(this);
  // Invalidated before anything else, so that calls arriving during the steps below see a detached
  // intermediary and do not use the connector that is about to be emptied.
  FCanal = CanalInvalide;
  FPartiesGroupees.clear();
  FARenvoyer.clear();
  FConnecteur->GetInvocateurAbonnes()->RetirerAbonne(FDelegueCommunication.get());
  FConnecteur->GetInvocateurDemandesDifferees()->RetirerAbonne(FDelegueDemandesDifferees.get());
  // A delegate that an event still reaches after its removal then finds no target.
  FReference->SetObjet(nullptr);
  FDelegueCommunication = nullptr;
  FDelegueDemandesDifferees = nullptr;
  FConnecteur = nullptr;
  const IPtr<IInterlocuteur> proprietaire = std::exchange(FInterlocuteur, nullptr);
  if (!proprietaire) return;
  // A route withdrawal that comes back through this hop meets the detached test in Transmettre and
  // is dropped without an exception.
  proprietaire->RetirerConnectes(proprietaire->GetInfosConnectes(nullptr, false), this);
  if (FRienRecu) {
    FRienRecu = false;
    FEnAttente->removeOne(IPtr<IIntermediaire>(static_cast<IIntermediaireCommunication*>(this)));
    // The empty set of kinds leaves out ReconnexionInutile: a rejected connection may be tried
    // again.
    if (const IPtr<IAbonneInterlocuteur> abonnes = AbonnesDe(*proprietaire))
      abonnes->SurErreur(proprietaire, IntermediaireServiceCommunication_RS_ConnexionRejetee.Texte(), {});
  }
}

// --- Interlocutor ---

TInterlocuteurServiceCommunication::TInterlocuteurServiceCommunication(
    int32_t ARoles, const IPtr<IConnecteurServiceCommunication>& AConnecteur, const IPtr<IRefJsonObject>& AIdentite,
    bool AModeIsolation, const TGUID* AIdIsolation, TypeClasseFormatSerialisation AClasseFiltre)
    : TInterlocuteur(ARoles, AConnecteur.get(), AIdentite, AModeIsolation, AIdIsolation, AClasseFiltre, false, nullptr,
                     nullptr),
      FConnecteurCommunication(AConnecteur),
      FEnAttente(std::make_shared<TListeIntermediairesEnAttente>()),
      FReference(CreerInterface<TReferenceIndirecte<TInterlocuteurServiceCommunication>>(this)) {
  FDelegue = CreerInterface<TDelegueAbonneCommunicationPourInterlocuteur>(FReference);
  // Subscribed last, when the members that the event handlers use are all set.
  FConnecteurCommunication->GetInvocateurAbonnes()->AjouterAbonne(FDelegue.get());
}

void TInterlocuteurServiceCommunication::Liberer() {
  TInterlocuteur::Liberer();
  // A second call finds the connector already emptied and stops here.
  if (!FConnecteurCommunication) return;
  FConnecteurCommunication->GetInvocateurAbonnes()->RetirerAbonne(FDelegue.get());
  FReference->SetObjet(nullptr);
  // Emptying the list may destroy intermediaries that are still attached, and their destructor
  // asks the connector to close their channel. The connector is therefore detached last.
  FEnAttente->clear();
  const IPtr<IConnecteurServiceCommunication> connecteur = std::exchange(FConnecteurCommunication, nullptr);
  connecteur->Detacher();
}

void TInterlocuteurServiceCommunication::TraiterActivation() {
  if (const IPtr<IAbonneInterlocuteur> abonnes = AbonnesDe(*this)) abonnes->SurActivationConnecteur();
}

void TInterlocuteurServiceCommunication::TraiterDesactivation() {
  if (const IPtr<IAbonneInterlocuteur> abonnes = AbonnesDe(*this)) abonnes->SurDesactivationConnecteur();
}

void TInterlocuteurServiceCommunication::TraiterOuvertureCanal(uint64_t ACanal, const QString& ANomCanal) {
  if (!EstActif()) return;
  const auto intermediaire = CreerInterface<TIntermediaireServiceCommunication>(Moi(), FEnAttente,
                                                                                FConnecteurCommunication, ACanal, ANomCanal);
  try {
    AnnoncerA(intermediaire.get());
  } catch (const Exception& e) {
    // Neither a first reception nor Detacher has taken the intermediary off the list yet, so it is
    // removed by hand. The text of the exception becomes the reason for the closing.
    FEnAttente->removeOne(IPtr<IIntermediaire>(static_cast<IIntermediaireCommunication*>(intermediaire.get())));
    FConnecteurCommunication->DemanderFermetureCanal(ACanal, e.Message(), gecPonctuelle);
  }
}

void TInterlocuteurServiceCommunication::TraiterReceptionDonnees(uint64_t, QByteArray& ADonnees) {
  // Emptying the shared buffer keeps the bytes from the intermediaries, whose delegates subscribed
  // after this one.
  if (!EstActif()) ADonnees.clear();
}

void TInterlocuteurServiceCommunication::TraiterErreur(uint64_t, const QString& AMessage,
                                                       TypeGraviteErreurCommunication AGravite) {
  // Unlike openings and received bytes, errors are passed on even when the interlocutor is
  // inactive. The channel number is not.
  if (const IPtr<IAbonneInterlocuteur> abonnes = AbonnesDe(*this))
    abonnes->SurErreur(Moi(), AMessage, GenresErreurSelonGravite(AGravite));
}

void TInterlocuteurServiceCommunication::TraiterTrace(const QString& ATrace) {
  if (const IPtr<IAbonneInterlocuteur> abonnes = AbonnesDe(*this)) abonnes->SurTrace(ATrace);
}
