// Callback parameters between two "processes" of this test, each with its interlocutor and a hop that hands the
// bytes to the other side: the called side calls the caller's callbacks back while it serves and later, the
// progress factory crosses as its asynchronous form, and a callback ends when the called side lets it go or the
// connection closes. Then the serialisers alone: numbers, contexts, descriptions.

#include "Communication/FabriqueProgression.h"
#include "Communication/Interlocuteurs/Interlocuteur.h"
#include "Communication/Interlocuteurs/InvocateurInterlocuteur.h"
#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Communication/Services/SerialisateursCallback.h"
#include "Communication/Services/SerialisationAuto.h"
#include "Communication/FichiersADistance/ServiceSystemeFichiersADistance.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"
#include "Serialisation/Formateurs/FormateurTexte.h"
#include "support/MessageLeve.h"

#include <QBuffer>
#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>

namespace callback_essai {

// Declared with the callback macro, which is what gives a parameter of this type
// TSerialisateurParametreCallback; ChoisiParLaMarqueDeLInterface checks that a plain interface
// parameter does not get it.
ORQ_INTERFACE_CALLBACK(ICallbackEssai, IInterface, "{3F0C7A52-9E14-4B6D-8A27-51D9C0E4B7A3}",
                       (void, Signaler, (const QString&, Texte)))

// An object that cannot be written.
class TObjetRateEssai : public TObjetSerialisable {
  ORQ_CLASSE(TObjetRateEssai, TObjetSerialisable)
  ORQ_SERIALISABLE(TObjetRateEssai)

 public:
  // With the default false the object is not freed by its last release, which suits the test that
  // creates it on the stack and passes its address.
  explicit TObjetRateEssai(bool libererAuDernierRelease = false) : TObjetSerialisable(libererAuDernierRelease) {}
  // Throws as soon as a formatter writes the object; the text must come out of the remote call
  // unchanged and also reach the callback written before it.
  void Serialiser(IFormatter*, TypeClasseFormatSerialisation) override { throw Exception(QStringLiteral("illisible")); }
};

// Parameter order matters in Envoyer: the callback stands before the object, so it is already
// published when writing the object fails. In Appeler the callback is found at index 2 of the
// description although it is declared second, because the result takes a place before it; the void
// Progresser starts at 0.
ORQ_INTERFACE_INVOCABLE(IServiceCallbacksEssai, IInterface, "{A7D2E915-64B3-4C08-9F1E-2B5C83D07A46}",
                        (QString, Appeler, (const QString&, Texte), (const IPtr<ICallbackEssai>&, Rappel)),
                        (void, Garder, (const IPtr<ICallbackEssai>&, Premier), (const IPtr<ICallbackEssai>&, Second)),
                        (void, Progresser, (const IPtr<IFabriqueProgression>&, Fabrique)),
                        (void, Envoyer, (const IPtr<ICallbackEssai>&, Rappel), (TObjetRateEssai*, Objet)))

// The called side: calls back during the call, or keeps the callbacks for later.
class TServiceCallbacksEssai : public TServiceInvocable, public IServiceCallbacksEssai {
  ORQ_INTERFACES(TServiceCallbacksEssai, TServiceInvocable, IServiceCallbacksEssai)

 public:
  explicit TServiceCallbacksEssai(TListeProxiesServicesInvocables* liste) : TServiceInvocable(liste) {}
  // Keeps no copy of rappel, so the callback proxy dies with the call and the caller is told the
  // end without any further step.
  QString Appeler(const QString& texte, const IPtr<ICallbackEssai>& rappel) override {
    // A separate answer for a nil callback lets the test tell that nil arrived as nil, and not as
    // a proxy that leads nowhere.
    if (!rappel) return QStringLiteral("servi sans rappel");
    rappel->Signaler(texte);
    return QStringLiteral("servi");
  }
  // Storing the two proxies prolongs the callbacks beyond the call; from then on, setting a member
  // to null is what ends the matching one on the caller's side.
  void Garder(const IPtr<ICallbackEssai>& premier, const IPtr<ICallbackEssai>& second) override {
    Premier = premier;
    Second = second;
  }
  // Drives one window through the factory received. The local progression is dropped on return,
  // which the caller sees as a last Liberer, while the factory kept in the member leaves the
  // callback registered.
  void Progresser(const IPtr<IFabriqueProgression>& fabrique) override {
    Fabrique = fabrique;
    IPtr<IProgression> progression = fabrique->NouvelleProgression({}, QStringLiteral("Export"));
    progression->SetValeurMax(10);
    progression->Afficher();
    progression->SetTitre(QStringLiteral("Étape 2"));
  }
  // Empty because the request never arrives here: the object cannot be written on the caller's
  // side.
  void Envoyer(const IPtr<ICallbackEssai>&, TObjetRateEssai*) override {}
  // These three members are strong references to proxies of the caller's objects. A test or the
  // destructor of TDeuxProcessus must reset them for the callbacks to end.
  IPtr<ICallbackEssai> Premier;
  IPtr<ICallbackEssai> Second;
  IPtr<IFabriqueProgression> Fabrique;

 protected:
  // Publishes one generic proxy built from the description derived from the interface, for all
  // client types, so that A finds the service when it loads B's proxies.
  void DeclarerProxies() override {
    Publier(CreerInterface<TProxyGeneriqueServiceInvocable>(TInfoServiceInvocableAuto::De<IServiceCallbacksEssai>(0).get(),
                                                            TousTypesDeClient, false)
                .get());
  }
};

// The caller's callback; told, as an asynchronous service's callback, when its service ends.
class TRappelEssai : public TObjetInterfacable, public ICallbackEssai, public ICallbackServiceAsynchrone {
  ORQ_INTERFACES(TRappelEssai, TObjetInterfacable, ICallbackEssai, ICallbackServiceAsynchrone)

 public:
  // The name is a prefix with its own trailing space: "1 " gives lines such as "1 Signaler plus
  // tard", so two callbacks of one test can be told apart.
  explicit TRappelEssai(QString nom = {}) : TObjetInterfacable(TLiberation::AuDernierRelease), FNom(std::move(nom)) {}
  void Signaler(const QString& texte) override { Lignes << FNom + QStringLiteral("Signaler ") + texte; }
  // The message is empty when the called side simply let its proxy go, giving "fin ", and
  // otherwise carries the reason, as in "fin session expirée".
  void SignalerFinService(const QString& message) override { Lignes << FNom + QStringLiteral("fin ") + message; }
  // Calls and end notices share one list, so its order shows that the call back came before the
  // end.
  QStringList Lignes;

 private:
  QString FNom;
};

// Records the calls of the progress windows.
class TFabriqueAsyncEssai : public TObjetInterfacable, public IFabriqueProgressionAsync {
  ORQ_INTERFACES(TFabriqueAsyncEssai, TObjetInterfacable, IFabriqueProgressionAsync)

 public:
  TFabriqueAsyncEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Remembers the identifier before logging the call: identifiers change from run to run, so the
  // log refers to a window by its position in this list.
  void Instancier(const TGUID& id, TQzPatienceOptions, const QString& caption) override {
    Identifiants << id;
    Appels << QStringLiteral("Instancier ") + caption;
  }
  // Writes the rank of the window, not its identifier: the first one created gives "Liberer 0",
  // and an identifier never seen would give "Liberer -1", which makes the comparison fail.
  void Liberer(const TGUID& id) override { Appels << QStringLiteral("Liberer %1").arg(Identifiants.indexOf(id)); }
  void Afficher(const TGUID&) override { Appels << QStringLiteral("Afficher"); }
  void Masquer(const TGUID&) override { Appels << QStringLiteral("Masquer"); }
  void SetChangeTitre(const TGUID&, const QString& texte) override { Appels << QStringLiteral("Titre ") + texte; }
  void SetTexteInfo(const TGUID&, const QString& texte) override { Appels << QStringLiteral("Info ") + texte; }
  void SetValeur(const TGUID&, int32_t v) override { Appels << QStringLiteral("Valeur %1").arg(v); }
  void SetValeurMin(const TGUID&, int32_t v) override { Appels << QStringLiteral("Min %1").arg(v); }
  void SetValeurMax(const TGUID&, int32_t v) override { Appels << QStringLiteral("Max %1").arg(v); }
  void SetOptions(const TGUID&, TQzPatienceOptions) override { Appels << QStringLiteral("Options"); }
  QStringList Appels;
  QList<TGUID> Identifiants;
};

// A hop that keeps what it is handed and hands it on to the other side, as coming from its twin.
class TSautCallbackEssai : public TObjetInterfacable, public IIntermediaire {
  ORQ_INTERFACES(TSautCallbackEssai, TObjetInterfacable, IIntermediaire)

 public:
  // The identity holds the name of the channel, "A" or "B", so the two hops present different
  // ones.
  explicit TSautCallbackEssai(const QString& nom) : TObjetInterfacable(TLiberation::AuDernierRelease) {
    FIdentite = CreerRefJsonObject(new QJsonObject{{QStringLiteral("canal"), nom}}, true);
  }
  IPtr<IRefJsonObject> GetInfoProtection() override { return FIdentite; }
  // Delivers within the call itself, with no queue or thread. A request, the calls back it causes
  // and its answer are therefore nested on one stack, and the tests can check results as soon as a
  // call returns.
  void Transmettre(IIntermediaire*, const TGUID& source, const TGUID& cible, int32_t echange, int32_t flags,
                   const QByteArray& donnees) override {
    // Recorded before the message is passed on, so the list keeps the sending order even when
    // delivery causes further messages.
    if (flags & FlagsMessage::Callback) Callbacks << std::pair(echange, flags);
    // The receiver is given the twin as the source because that is the hop it announced itself to:
    // what A sends through SautA reaches B as coming from SautB, and B answers through SautB. Once
    // Destination is null, messages are dropped.
    if (Destination) Destination->Transmettre(Jumeau, source, cible, echange, flags, donnees);
  }
  // A strong reference to the interlocutor on the other side, which TDeuxProcessus must reset
  // before it releases the two interlocutors.
  IPtr<IInterlocuteur> Destination;
  // Not owned: both hops are members of the same TDeuxProcessus, and counted pointers in both
  // directions would keep each other alive.
  TSautCallbackEssai* Jumeau = nullptr;
  // The exchange number and flags of each callback message.
  QList<std::pair<int32_t, int32_t>> Callbacks;

 private:
  IPtr<IRefJsonObject> FIdentite;
};

// The least a TInterlocuteur needs to make calls: a connector that reports itself active and one
// factory of invokers, handed out again at each request.
class TConnecteurCallbackEssai : public TObjetInterfacable, public IConnecteurInterlocuteur {
  ORQ_INTERFACES(TConnecteurCallbackEssai, TObjetInterfacable, IConnecteurInterlocuteur)

 public:
  // The invokers wait with a blocking wait, so a remote call returns to the test only with its
  // answer or its exception.
  explicit TConnecteurCallbackEssai(uint32_t typeDeClient)
      : TObjetInterfacable(TLiberation::AuDernierRelease),
        Fabrique(CreerInterface<TFabriqueInvocateursInterlocuteurs>(typeDeClient, IPtr<IAttente>(CreerInterface<TAttenteBloquante>()),
                                                                    nullptr)) {}
  bool GetActif() override { return true; }
  // Ignored, so a test that closes the connection does it on the interlocutor's image with
  // Activer(false), not through the connector.
  void ChangerActivation(bool) override {}
  IPtr<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() override { return Fabrique; }
  IPtr<IFabriqueInvocateursInterlocuteurs> Fabrique;
};

// The first number gives the roles of the interlocutor and the second the client type handed to
// its invokers. The tests that use the result directly call Liberer on it when they end.
IPtr<TInterlocuteur> InterlocuteurAvecConnecteur(int32_t roles, uint32_t typeDeClient) {
  const auto connecteur = CreerInterface<TConnecteurCallbackEssai>(typeDeClient);
  return CreerInterface<TInterlocuteur>(roles, connecteur->CommeIInterface(), nullptr, false, nullptr, nullptr, false, nullptr,
                                        nullptr);
}

// A, the console, and B, the server, each behind its hop; A calls B through the image of B and its loaded proxies.
struct TDeuxProcessus {
  // Members are initialised in the order of declaration, which the fixture relies on: both
  // interlocutors and both hops exist before the constructor body connects them.
  IPtr<TInterlocuteur> A = InterlocuteurAvecConnecteur(1024, 128);
  IPtr<TInterlocuteur> B = InterlocuteurAvecConnecteur(256, 1024);
  IPtr<TSautCallbackEssai> SautA = CreerInterface<TSautCallbackEssai>(QStringLiteral("A"));
  IPtr<TSautCallbackEssai> SautB = CreerInterface<TSautCallbackEssai>(QStringLiteral("B"));
  // Must stay declared after B, since it registers in B's list of proxies while it is being built.
  IPtr<TServiceCallbacksEssai> Service = CreerInterface<TServiceCallbacksEssai>(B->GetListeProxies());
  IPtr<IInterlocuteur> Image;
  // Connects the hops completely before either side announces itself, because a hop without
  // Destination would drop whatever the announcement sends.
  TDeuxProcessus() {
    SautA->Destination = IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(B.get()));
    SautA->Jumeau = SautB.get();
    SautB->Destination = IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(A.get()));
    SautB->Jumeau = SautA.get();
    A->AnnoncerA(SautA.get());
    B->AnnoncerA(SautB.get());
    // Only B is connected to A, so the first reachable interlocutor is the image of B, through
    // which A makes its calls.
    Image = A->GetInterlocuteursJoignables().value(0);
    // Loads the description of B's services. A service added to B later is not seen until the
    // proxies are released and loaded again, as ServirSystemeFichiers does.
    Image->PreparerProxies(nullptr);
  }
  // The order counts. The kept proxies go first, while the hops still carry messages, so their
  // withdrawal can reach A; then the hops let the interlocutors go, which cuts the references
  // between the sides; only then are the interlocutors released.
  ~TDeuxProcessus() {
    Service->Premier = nullptr;
    Service->Second = nullptr;
    Service->Fabrique = nullptr;
    SautA->Destination = nullptr;
    SautB->Destination = nullptr;
    A->Liberer();
    B->Liberer();
  }
  template <class I>
  IPtr<I> Distant() {
    // The proxy comes from the image's list, not from B, so a call on it is serialised and crosses
    // the hops like a real remote call.
    return Image->GetListeProxies()->GetService<I>();
  }
  // Published callbacks live in the response manager of B's image, on A's side. The tests read it
  // between calls, when no answer is awaited, so anything left there is a callback that has not
  // ended.
  bool RappelsEnregistres() { return !Image->GetGestionnaireReponses()->EstVide(); }
};

// Chooses the ICallbackEssai base of an object that has several interfaces. The pointer returned
// shares the object, so the test still reads its Lignes through its own pointer.
IPtr<ICallbackEssai> Rappel(const IPtr<TRappelEssai>& r) { return IPtr<ICallbackEssai>(static_cast<ICallbackEssai*>(r.get())); }

// Follows one callback through its whole life: published while the request is written, called
// during the service, withdrawn when the proxy dies, then gone from the manager.
TEST(SerialisateurParametreCallback, LAppeleRappelleLAppelantPendantLAppel) {
  TDeuxProcessus deux;
  ASSERT_TRUE(deux.Image && deux.Image->ProxiesPrets());
  const auto rappel = CreerInterface<TRappelEssai>();
  EXPECT_EQ(deux.Distant<IServiceCallbacksEssai>()->Appeler(QStringLiteral("bonjour"), Rappel(rappel)),
            QStringLiteral("servi"));
  // Called back before the answer; the called side let its proxy go with the call, which ended the callback.
  EXPECT_EQ(rappel->Lignes, (QStringList{QStringLiteral("Signaler bonjour"), QStringLiteral("fin ")}));
  // The withdrawal arrived before the call returned, so nothing is left to wait for here.
  EXPECT_FALSE(deux.RappelsEnregistres());
  // An assertion that stops the test, since the next checks index both entries. SautB is the hop
  // that carries what B sends, so these are the messages towards the caller.
  ASSERT_EQ(deux.SautB->Callbacks.size(), 2);
  // The call back and the withdrawal: callback, no answer, silent routing, from a link.
  EXPECT_EQ(deux.SautB->Callbacks[0].first, deux.SautB->Callbacks[1].first);
  // Masking and then comparing with the same value requires the three bits 0x100000, 0x080000 and
  // 0x001000 together, and lets the other flags vary.
  EXPECT_EQ(deux.SautB->Callbacks[0].second & 0x181000, 0x181000);

  // A nil callback crosses as nil, and nothing is registered.
  deux.SautB->Callbacks.clear();
  // The list was cleared just before, so its being empty at the end shows that a nil callback
  // causes no message back, not even a withdrawal.
  EXPECT_EQ(deux.Distant<IServiceCallbacksEssai>()->Appeler(QStringLiteral("x"), nullptr), QStringLiteral("servi sans rappel"));
  EXPECT_FALSE(deux.RappelsEnregistres());
  EXPECT_TRUE(deux.SautB->Callbacks.isEmpty());
}

// Covers the two ways for a kept callback to end, one after the other on the same pair: release by
// the called side, then closing of the connection.
TEST(SerialisateurParametreCallback, DeuxCallbacksGardesJusquALeurFin) {
  TDeuxProcessus deux;
  const auto premier = CreerInterface<TRappelEssai>(QStringLiteral("1 "));
  const auto second = CreerInterface<TRappelEssai>(QStringLiteral("2 "));
  deux.Distant<IServiceCallbacksEssai>()->Garder(Rappel(premier), Rappel(second));
  // Still registered although the call has returned, because the service holds the proxies.
  EXPECT_TRUE(deux.RappelsEnregistres());
  ASSERT_TRUE(deux.Service->Premier && deux.Service->Second);
  // These calls start from B with no request in progress: the callback's number alone must lead
  // them to the right object on A.
  deux.Service->Premier->Signaler(QStringLiteral("plus tard"));
  deux.Service->Second->Signaler(QStringLiteral("encore"));
  ASSERT_EQ(deux.SautB->Callbacks.size(), 2);
  // Two consecutive numbers.
  EXPECT_EQ(deux.SautB->Callbacks[1].first, deux.SautB->Callbacks[0].first + 1);
  EXPECT_EQ(premier->Lignes, QStringList{QStringLiteral("1 Signaler plus tard")});
  EXPECT_EQ(second->Lignes, QStringList{QStringLiteral("2 Signaler encore")});

  // Let go on the called side: that callback ends, the other stays.
  deux.Service->Premier = nullptr;
  // An ordinary release gives an empty reason, unlike the closing below, which gives its message.
  EXPECT_EQ(premier->Lignes.last(), QStringLiteral("1 fin "));
  EXPECT_TRUE(deux.RappelsEnregistres());
  // The connection closes: the callback still published ends with the closing message.
  deux.Image->Activer(false);
  // The service still holds its Second proxy here, so this end comes from the caller's side and
  // not from a release on the called side.
  EXPECT_EQ(second->Lignes.last(), QStringLiteral("2 fin Le canal de communication a été fermé."));
  EXPECT_FALSE(deux.RappelsEnregistres());
}

// Annex data that cannot be written.
class TAnnexesRateesEssai : public TObjetInterfacable, public IGestionDonneesAnnexes {
  ORQ_INTERFACES(TAnnexesRateesEssai, TObjetInterfacable, IGestionDonneesAnnexes)

 public:
  TAnnexesRateesEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Fails once the parameters have been written: both callbacks are already published by then,
  // since each is told its end with this text.
  void EcrireDonneesAnnexes(IFormatter*, int32_t) override { throw Exception(QStringLiteral("session expirée")); }
  IPtr<ITransactionBackendServices> LireDonneesAnnexes(IFormatter*, int32_t) override { return nullptr; }
};

// Publishing happens while the request is written, before it is known whether it can leave. A
// failure must therefore undo it, or the objects would stay registered for a call the other side
// never saw.
TEST(SerialisateurParametreCallback, UnAppelQuiNePartPasTermineSesCallbacks) {
  TDeuxProcessus deux;
  // The pointer created here dies at the end of the statement, so the image's own reference keeps
  // the object for the calls that follow.
  deux.Image->SetGestionDonneesAnnexes(CreerInterface<TAnnexesRateesEssai>().get());
  const auto premier = CreerInterface<TRappelEssai>(QStringLiteral("1 "));
  const auto second = CreerInterface<TRappelEssai>(QStringLiteral("2 "));
  EXPECT_EQ(MessageLeve<Exception>([&] { deux.Distant<IServiceCallbacksEssai>()->Garder(Rappel(premier), Rappel(second)); }),
            QStringLiteral("session expirée"));
  // The service received nothing, which shows that the exception was raised before the request was
  // sent.
  EXPECT_FALSE(deux.Service->Premier);
  // The callback learns the same reason as the caller: the text of the exception becomes the end
  // message.
  EXPECT_EQ(premier->Lignes, QStringList{QStringLiteral("1 fin session expirée")});
  EXPECT_EQ(second->Lignes, QStringList{QStringLiteral("2 fin session expirée")});
  EXPECT_FALSE(deux.RappelsEnregistres());

  // A parameter written after the callback fails: the request never leaves, and the callback ends too.
  TObjetRateEssai::DeclarerMetaInfoClasse();
  // On the stack, so it is not released by the call that receives its address.
  TObjetRateEssai objet;
  const auto troisieme = CreerInterface<TRappelEssai>(QStringLiteral("3 "));
  // The annex data would still fail here, yet the message is that of the object: the parameters
  // are written first, and the failure comes before the annex data is reached.
  EXPECT_EQ(MessageLeve<Exception>([&] { deux.Distant<IServiceCallbacksEssai>()->Envoyer(Rappel(troisieme), &objet); }),
            QStringLiteral("illisible"));
  EXPECT_EQ(troisieme->Lignes, QStringList{QStringLiteral("3 fin illisible")});
  EXPECT_FALSE(deux.RappelsEnregistres());
}

// The local factory itself does not cross. Its asynchronous form is published as the callback, and
// the called side builds a new local factory over the proxy it receives.
TEST(SerialisateurFabriqueProgression, LaFabriqueTraverseSousSaFormeAsynchrone) {
  TDeuxProcessus deux;
  const auto fenetres = CreerInterface<TFabriqueAsyncEssai>();
  const IPtr<IFabriqueProgression> locale = CreerFabriqueProgression(IPtr<IFabriqueProgressionAsync>(fenetres), [] { return 0; });
  deux.Distant<IServiceCallbacksEssai>()->Progresser(locale);
  // The called side got a local progress factory over a proxy of the caller's asynchronous one.
  ASSERT_TRUE(deux.Service->Fabrique);
  // The cast to the concrete class tells a factory built on the called side from a mere proxy of
  // the interface, which would also answer its calls.
  EXPECT_TRUE(dynamic_cast<TFabriqueProgression*>(deux.Service->Fabrique.get()));
  {
    // The inner block matters: this pointer holds the asynchronous proxy too, and if it lived on,
    // resetting Service->Fabrique below would not release the last reference and the callback
    // would stay registered.
    const IPtr<IAvecInfoServiceInvocable> decrite = Supports<IAvecInfoServiceInvocable>(deux.Service->Fabrique->GetFabriqueAsync());
    ASSERT_TRUE(decrite);
    EXPECT_EQ(decrite->GetInfoServiceInvocable()->GetGuidService(), TGUID::Litteral("{894EF628-A664-48B0-9B11-8D16CFE8ECC8}"));
  }
  // The whole path in order: each call on the progression crosses to the caller's recorder, and
  // the Liberer comes from the progression being dropped at the end of Progresser.
  EXPECT_EQ(fenetres->Appels, (QStringList{QStringLiteral("Instancier Export"), QStringLiteral("Max 10"),
                                           QStringLiteral("Afficher"), QStringLiteral("Titre Étape 2"),
                                           QStringLiteral("Liberer 0")}));
  EXPECT_TRUE(deux.RappelsEnregistres());
  deux.Service->Fabrique = nullptr;
  // Releasing the factory also releases the proxy inside it, which withdraws the callback.
  EXPECT_FALSE(deux.RappelsEnregistres());
}

// The worker of a target on the server's side answers through the callbacks the console passed.
class TSystemeFichiersServeurEssai : public TObjetInterfacable, public IServiceSystemeFichiersADistance {
  ORQ_INTERFACES(TSystemeFichiersServeurEssai, TObjetInterfacable, IServiceSystemeFichiersADistance)

 public:
  TSystemeFichiersServeurEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Keeps the worker under its target, replacing one already registered there. When the worker
  // comes from the console, the value kept is a proxy, and its callback lasts as long as this
  // entry.
  void EnregistrementCible(const QString& ACible, const PCallbackWorkerServiceSystemeFichiersADistance& AWorker) override {
    Workers.insert(ACible, AWorker);
  }
  // Finds the worker by target and passes it the two callbacks as received; the worker's method
  // takes no target. The target must be registered beforehand, since the worker found is called
  // directly.
  void GetInfosServeur(const QString& ACible, const IPtr<ICallbackInfoServeur>& ACallback,
                       const PCallbackStatutOperation& AAttente) override {
    Workers.value(ACible)->GetInfosServeur(ACallback, AAttente);
  }
  // This method and the other empty ones only complete the interface: they call no callback, so a
  // test that waited for their status would get none.
  void GetPartageMemorises(const QString&, const IPtr<ICallbackPartageMemorises>&, const PCallbackStatutOperation&) override {}
  void TestAccesChemin(const QString& ACible, const QString& AChemin, bool AFichier, bool AEcrire,
                       const IPtr<ICallbackAccesChemin>& ACallback, const PCallbackStatutOperation& AAttente) override {
    Workers.value(ACible)->TestAccesChemin(AChemin, AFichier, AEcrire, ACallback, AAttente);
  }
  void GetRepertoiresFils(const QString&, const QString&, bool, const IPtr<ICallbackListeRepertoire>&,
                          const PCallbackStatutOperation&) override {}
  void GetRepertoiresEtFichiers(const QString&, const QString&, const QStringList&, bool,
                                const IPtr<ICallbackListeRepertoiresEtFichiers>&, const PCallbackStatutOperation&) override {}
  void CreerDossier(const QString&, const QString&, const QString&, const PCallbackStatutOperation&) override {}
  void RenommerDossier(const QString&, const QString&, const QString&, const QString&, const PCallbackStatutOperation&) override {}
  void EditerPartage(const QString&, const QString&, bool, const PCallbackStatutOperation&) override {}
  void RecupererContenuFichier(const QString&, const QString&, const IPtr<ICallbackContenuFichier>&,
                               const PCallbackStatutOperation&) override {}
  void EnregistrerContenuFichier(const QString&, const QString&, const QByteArray&, const PCallbackStatutOperation&) override {}
  // Filled directly by one test with a local object and through EnregistrementCible by another
  // with a proxy; the routing above is the same for both.
  QHash<QString, PCallbackWorkerServiceSystemeFichiersADistance> Workers;
};

// Answers with fixed values, one operation succeeding and one failing. It serves on the server's
// side in one test and on the console's side in the other.
class TWorkerEssai : public TObjetInterfacable, public ICallbackWorkerServiceSystemeFichiersADistance {
  ORQ_INTERFACES(TWorkerEssai, TObjetInterfacable, ICallbackWorkerServiceSystemeFichiersADistance)

 public:
  TWorkerEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Delivers the data before signalling success, so a caller that sees the success already has the
  // information.
  void GetInfosServeur(const IPtr<ICallbackInfoServeur>& ACallback, const PCallbackStatutOperation& AAttente) override {
    TypeInfosServeur infos;
    infos.NomMachineServeur = QStringLiteral("srv-1");
    infos.DisquesLocaux = {{QStringLiteral("C:"), QStringLiteral("C:\\")}};
    ACallback->Invoke(infos);
    AAttente->SignalerSucces();
  }
  void GetPartageMemorises(const IPtr<ICallbackPartageMemorises>&, const PCallbackStatutOperation&) override {}
  // Reports the failure through the status alone and leaves the result callback untouched, which
  // is why the test may pass nullptr for it.
  void TestAccesChemin(const QString& AChemin, bool, bool, const IPtr<ICallbackAccesChemin>&,
                       const PCallbackStatutOperation& AAttente) override {
    AAttente->SignalerCodeEchec(7, QStringLiteral("Accès refusé à ") + AChemin);
  }
  void GetRepertoiresFils(const QString&, bool, const IPtr<ICallbackListeRepertoire>&, const PCallbackStatutOperation&) override {}
  void GetRepertoiresEtFichiers(const QString&, const QStringList&, bool, const IPtr<ICallbackListeRepertoiresEtFichiers>&,
                                const PCallbackStatutOperation&) override {}
  void CreerDossier(const QString&, const QString&, const PCallbackStatutOperation&) override {}
  void RenommerDossier(const QString&, const QString&, const QString&, const PCallbackStatutOperation&) override {}
  void EditerPartage(const QString&, bool, const PCallbackStatutOperation&) override {}
  void RecupererContenuFichier(const QString&, const IPtr<ICallbackContenuFichier>&, const PCallbackStatutOperation&) override {}
  void EnregistrerContenuFichier(const QString&, const QByteArray&, const PCallbackStatutOperation&) override {}
};

class TInfosRecuesEssai : public TObjetInterfacable, public ICallbackInfoServeur {
  ORQ_INTERFACES(TInfosRecuesEssai, TObjetInterfacable, ICallbackInfoServeur)

 public:
  TInfosRecuesEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Adds to a list instead of overwriting, so a callback delivered twice would show as a size of
  // 2.
  void Invoke(const TypeInfosServeur& AInfos) override { Infos << AInfos; }
  QList<TypeInfosServeur> Infos;
};

// B serves that remote file system; A sees it through B's image, its proxies loaded again.
IPtr<IServiceSystemeFichiersADistance> ServirSystemeFichiers(TDeuxProcessus& deux,
                                                             const IPtr<TSystemeFichiersServeurEssai>& serveur) {
  // Unlike TServiceCallbacksEssai, this server is not a TServiceInvocable that publishes itself,
  // so its proxy is built here and given the object to serve.
  const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>(
      TInfoServiceInvocableAuto::De<IServiceSystemeFichiersADistance>(0).get(), TousTypesDeClient, false);
  proxy->SetObjetServi(serveur->CommeIInterface());
  deux.B->GetListeProxies()->AjouterProxy(proxy.get());
  // The fixture loaded B's proxies before this service was added, so they are released and loaded
  // again; otherwise the list would not contain it.
  deux.Image->LibererProxies(nullptr);
  deux.Image->PreparerProxies(nullptr);
  return deux.Distant<IServiceSystemeFichiersADistance>();
}

// The worker is a local object of the server here, so only the callbacks of the request cross; one
// call succeeds and the other is refused.
TEST(ServiceSystemeFichiersADistance, LeWorkerDuServeurRappelleLaConsole) {
  TDeuxProcessus deux;
  const auto serveur = CreerInterface<TSystemeFichiersServeurEssai>();
  serveur->Workers.insert(QStringLiteral("poste"),
                          PCallbackWorkerServiceSystemeFichiersADistance(CreerInterface<TWorkerEssai>()));
  const IPtr<IServiceSystemeFichiersADistance> distant = ServirSystemeFichiers(deux, serveur);

  const auto infos = CreerInterface<TInfosRecuesEssai>();
  const IPtr<ICallbackStatutOperationResult> statut = CreerCallbackAvecAttente();
  // The same request carries two callbacks, one for the data and one for the outcome, and B calls
  // both back before it answers.
  distant->GetInfosServeur(QStringLiteral("poste"), IPtr<ICallbackInfoServeur>(infos),
                           PCallbackStatutOperation(static_cast<ICallbackStatutOperation*>(statut.get())));
  // Exactly one delivery, checked with a stopping assertion because the next lines read its
  // element.
  ASSERT_EQ(infos->Infos.size(), 1);
  EXPECT_EQ(infos->Infos[0].NomMachineServeur, QStringLiteral("srv-1"));
  // The parentheses around the expected list are needed: without them the macro would take the
  // commas inside the braces as separators between its arguments.
  EXPECT_EQ(infos->Infos[0].DisquesLocaux, (TDisqueOuPartageDynArray{{QStringLiteral("C:"), QStringLiteral("C:\\")}}));
  // The success came first: the end of the status callback that followed changes nothing.
  EXPECT_TRUE(statut->EstUnSucces());

  const IPtr<ICallbackStatutOperationResult> refus = CreerCallbackAvecAttente();
  distant->TestAccesChemin(QStringLiteral("poste"), QStringLiteral("D:\\Orq"), false, true, nullptr,
                           PCallbackStatutOperation(static_cast<ICallbackStatutOperation*>(refus.get())));
  EXPECT_TRUE(refus->EstUnEchec());
  // Code and text are compared together: both must survive the crossing, including the path that
  // the worker adds to its message.
  EXPECT_EQ(std::pair(refus->CodeErreur(), refus->Erreur()), std::pair(7u, QStringLiteral("Accès refusé à D:\\Orq")));
  // The server kept no proxy from either call, so the callbacks have all ended.
  EXPECT_FALSE(deux.RappelsEnregistres());
}

// A worker that the console registers itself: the server calls it back with callbacks of its own, which lead back
// to the console's callbacks.
TEST(ServiceSystemeFichiersADistance, UnWorkerEnregistreParLaConsoleRecoitDesCallbacks) {
  TDeuxProcessus deux;
  const auto serveur = CreerInterface<TSystemeFichiersServeurEssai>();
  const IPtr<IServiceSystemeFichiersADistance> distant = ServirSystemeFichiers(deux, serveur);

  // The roles turn round: the worker is itself passed as a callback, and the server stores a proxy
  // of an object that lives on the console.
  distant->EnregistrementCible(QStringLiteral("console"),
                               PCallbackWorkerServiceSystemeFichiersADistance(CreerInterface<TWorkerEssai>()));
  // Checked before the request, which would otherwise have no worker to go to.
  ASSERT_TRUE(serveur->Workers.value(QStringLiteral("console")));
  const auto infos = CreerInterface<TInfosRecuesEssai>();
  const IPtr<ICallbackStatutOperationResult> statut = CreerCallbackAvecAttente();
  // The data crosses four times: the console calls the server, the server calls the worker on the
  // console, the worker calls the callback the server passed it, and that one leads back to infos
  // on the console.
  distant->GetInfosServeur(QStringLiteral("console"), IPtr<ICallbackInfoServeur>(infos),
                           PCallbackStatutOperation(static_cast<ICallbackStatutOperation*>(statut.get())));
  ASSERT_EQ(infos->Infos.size(), 1);
  EXPECT_EQ(infos->Infos[0].NomMachineServeur, QStringLiteral("srv-1"));
  EXPECT_TRUE(statut->EstUnSucces());
  // Drops the worker's proxy, the last callback still in use.
  serveur->Workers.clear();
  EXPECT_FALSE(deux.RappelsEnregistres());
  // B is checked as well because, during the nested call, it published callbacks of its own for
  // the worker.
  EXPECT_TRUE(deux.B->GetGestionnaireReponses()->EstVide());
}

// ---- The serialisers alone ----

// A formatter over its own bytes, with a context.
struct TFluxEssai {
  // Declared before Formateur so that it is destroyed after it, as the formatter works on this
  // buffer through a pointer.
  QBuffer Tampon;
  std::unique_ptr<TBinaryFormatter> Formateur;
  // The bytes are set before opening, since QBuffer does not accept new data once open, and
  // reading then starts at position 0. Without bytes the stream serves for writing. The context
  // may be null.
  explicit TFluxEssai(IContexteSerialisation* contexte, const QByteArray& octets = {}) {
    Tampon.setData(octets);
    Tampon.open(QIODevice::ReadWrite);
    Formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &Tampon, false);
    Formateur->SetContexte(contexte);
  }
  IFormatter* F() { return Formateur->CommeIFormatter(); }
  // The formatter must pass on what it still holds before the buffer is read, or the bytes
  // returned could be incomplete.
  QByteArray Octets() {
    Formateur->Synchroniser();
    return Tampon.data();
  }
};

// Gives null for a serialiser of another class, which lets a test check the class both ways. A
// derived class is accepted: the progress factory's serialiser also passes with the default type.
template <class T = TSerialisateurParametreCallback>
T* Comme(const IPtr<ISerialisateurParametre>& serialisateur) {
  return dynamic_cast<T*>(serialisateur.get());
}

// Takes the serialiser from the local description, where parameter 0 of a method with a result is
// not its first declared parameter: the callback of Appeler is at 2, the factory of Progresser at
// 0.
IPtr<ISerialisateurParametre> SerialisateurDuParametre(const char* methode, int32_t parametre) {
  const IPtr<IInfoServiceInvocable> d = DescriptionLocale<IServiceCallbacksEssai>();
  return d->ChercherMethode(QString::fromLatin1(methode))->GetParametres(parametre)->Serialisateur();
}

TEST(SerialisateurParametreCallback, ChoisiParLaMarqueDeLInterface) {
  auto* rappel = Comme(SerialisateurDuParametre("Appeler", 2));
  ASSERT_TRUE(rappel);
  EXPECT_EQ(rappel->GetGuidInterface(), ICallbackEssai::IID);
  EXPECT_EQ(rappel->InfoCallback()->GetGuidService(), ICallbackEssai::IID);
  // No converter: the object passed already has the interface that is published, unlike the
  // factory below.
  EXPECT_FALSE(rappel->GetConvertisseur());
  auto* fabrique = Comme<TSerialisateurFabriqueProgression>(SerialisateurDuParametre("Progresser", 0));
  ASSERT_TRUE(fabrique);
  EXPECT_EQ(fabrique->GetGuidInterface(), IFabriqueProgression::IID);
  // The two identifiers differ on purpose: the parameter has the synchronous interface, while what
  // is published and called back is the asynchronous one.
  EXPECT_EQ(fabrique->InfoCallback()->GetGuidService(), IFabriqueProgressionAsync::IID);
  EXPECT_EQ(fabrique->GetConvertisseur()->GetGuidInterface(), TGUID::Litteral("{33FEF2AC-6559-4444-9872-F302E9D9EC63}"));
  EXPECT_EQ(IConvertisseurInterfaceAsync::IID, TGUID::Litteral("{5208B61E-752C-482D-B076-9B4F477DE66B}"));
  // Every callback interface of the contracts is marked; a plain interface parameter is not.
  const IPtr<IInfoServiceInvocable> fichiers = DescriptionLocale<IServiceSystemeFichiersADistance>();
  // Looking at the last parameter is enough, as the methods of this interface end with a callback:
  // the worker for EnregistrementCible, the status for the others.
  for (int32_t m = 3; m < fichiers->GetNombreMethodes(); ++m) {
    const TInfoMethodeServiceInvocable* methode = fichiers->GetMethodes(m);
    const TInfoParametreServiceInvocable* dernier = methode->GetParametres(methode->GetNombreParametres() - 1);
    EXPECT_TRUE(Comme(dernier->Serialisateur())) << methode->Nom.toStdString();
  }
  EXPECT_FALSE(Comme(DescriptionLocale<IAbonneInterlocuteur>()->GetMethodes(3)->GetParametres(0)->Serialisateur()));
}

TEST(SerialisateurParametreCallback, ClassesDeclareesPourLesReponsesDeChargement) {
  DeclarerMetaInfoServicesCommunication();
  // Each class must be found by its name once the declaration above has run; the name is added to
  // the failure so that a missing one can be identified in the loop.
  for (const char* nom : {"TProxyGeneriqueServiceInvocable", "TSerialisateurParametreFlottant", "TSerialisateurParametreInterface",
                          "TSerialisateurParametreCallback", "TSerialisateurParametreObject", "TSerialisateurParametreRaw",
                          "TSerialisateurParametreRecord", "TSerialisateurParametreString",
                          "TSerialisateurParametreTableauDynamique", "TSerialisateurParametreTableauOuvert",
                          "TSerialisateurParametreTableauTailleFixe", "TSerialisateurParametreTickCountRel",
                          "TSerialisateurFabriqueProgression"})
    EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(QString::fromLatin1(nom))) << nom;
}

// Uses the serialiser without any call between processes, so numbering, publishing and the need
// for a context are checked directly.
TEST(SerialisateurParametreCallback, NumerosEtContexte) {
  const IPtr<ISerialisateurParametre> s = SerialisateurDuParametre("Appeler", 2);
  const IPtr<TInterlocuteur> x = InterlocuteurAvecConnecteur(1, 32);
  // Writes one value as a request would, in a stream of its own, and returns the bytes.
  const auto ecrire = [&](IContexteSerialisation* contexte, const IPtr<IInterface>& valeur) {
    TFluxEssai flux(contexte);
    TConteneurParametre* conteneur = s->CreerConteneur(QStringLiteral("Rappel"));
    *static_cast<IPtr<IInterface>*>(conteneur->AdresseValeur()) = valeur;
    try {
      // The final false stands for a request; with true, the answer of a call, nothing would be
      // written.
      s->EcrireConteneur(conteneur, flux.F(), nullptr, false);
    } catch (...) {
      // The container is released by hand, so the failing path must do it too before the exception
      // goes on.
      s->LibererConteneur(conteneur, true);
      throw;
    }
    s->LibererConteneur(conteneur, true);
    return flux.Octets();
  };
  // The reverse of ecrire: reads a container from the given bytes and returns the interface found,
  // null for the number 0.
  const auto lire = [&](IContexteSerialisation* contexte, const QByteArray& octets) {
    TFluxEssai flux(contexte, octets);
    TConteneurParametre* conteneur = s->CreerConteneur(QStringLiteral("Rappel"));
    try {
      s->LireConteneur(conteneur, flux.F(), nullptr, false);
    } catch (...) {
      s->LibererConteneur(conteneur, true);
      throw;
    }
    // Takes its own reference before the container is released, or the proxy just read would go
    // with it.
    IPtr<IInterface> lu = *static_cast<IPtr<IInterface>*>(conteneur->AdresseValeur());
    s->LibererConteneur(conteneur, true);
    return lu;
  };
  // Nil: the number 0 both ways, no context needed and nothing registered.
  EXPECT_EQ(ecrire(nullptr, nullptr), QByteArray(4, '\0'));
  EXPECT_FALSE(lire(nullptr, QByteArray(4, '\0')));
  EXPECT_TRUE(x->GetGestionnaireReponses()->EstVide());

  // Without "Interlocuteur" in the context, a callback can be neither sent nor received.
  const auto vide = CreerInterface<TContexteSerialisation>();
  // The counted pointer takes its reference before the temporary one dies at the end of the
  // statement, so the object outlives this line.
  const IPtr<IInterface> rappel(static_cast<ICallbackEssai*>(CreerInterface<TRappelEssai>().get()));
  // A missing context and a context without the entry must fail alike, when writing as when
  // reading.
  for (IContexteSerialisation* contexte : {static_cast<IContexteSerialisation*>(nullptr),
                                           static_cast<IContexteSerialisation*>(vide.get())}) {
    EXPECT_EQ(MessageLeve<Exception>([&] { ecrire(contexte, rappel); }), QStringLiteral("Élément introuvable"));
    // The four bytes form a number other than 0, so the reader cannot stop at nil and has to look
    // for the interlocutor.
    EXPECT_EQ(MessageLeve<Exception>([&] { lire(contexte, QByteArray::fromHex("05000000")); }),
              QStringLiteral("Élément introuvable"));
  }

  // Two callbacks written one after the other: consecutive numbers, both published.
  const IPtr<IContexteSerialisation> contexte = x->GetContexteSerialisation();
  // The same object written twice is published twice, each time under a new number; it is not
  // recognised as already known.
  const QByteArray premier = ecrire(contexte.get(), rappel);
  const QByteArray second = ecrire(contexte.get(), rappel);
  // No context is needed here, because the numbers are read back as plain integers and not as
  // callbacks.
  TFluxEssai lecture(nullptr, premier + second);
  // The first number is not fixed by the test; only the step to the next one is.
  const int32_t n1 = lecture.F()->LireInteger();
  EXPECT_EQ(lecture.F()->LireInteger(), n1 + 1);
  EXPECT_FALSE(x->GetGestionnaireReponses()->EstVide());
  // A number read becomes a proxy of the callback's interface.
  const IPtr<IInterface> lu = lire(contexte.get(), premier);
  ASSERT_TRUE(lu);
  EXPECT_EQ(Supports<IAvecInfoServiceInvocable>(lu)->GetInfoServiceInvocable()->GetGuidService(), ICallbackEssai::IID);
  // Released with both callbacks still published, since no called side exists to withdraw them.
  x->Liberer();
}

// The answer of a parameter that is both input and output carries no callback: nothing is written or published,
// nothing is read, and the value held stays.
TEST(SerialisateurParametreCallback, LaReponseDUnParametreEnEntreeSortieNeLePortePas) {
  const IPtr<ISerialisateurParametre> s = SerialisateurDuParametre("Appeler", 2);
  const IPtr<TInterlocuteur> x = InterlocuteurAvecConnecteur(1, 32);
  const IPtr<IContexteSerialisation> contexte = x->GetContexteSerialisation();
  const IPtr<IInterface> rappel(static_cast<ICallbackEssai*>(CreerInterface<TRappelEssai>().get()));

  TFluxEssai ecriture(contexte.get());
  TConteneurParametre* conteneur = s->CreerConteneur(QStringLiteral("Rappel"));
  *static_cast<IPtr<IInterface>*>(conteneur->AdresseValeur()) = rappel;
  // The last argument true marks the answer, and that alone changes the result: the same callback
  // and context in a request would write a number.
  s->EcrireConteneur(conteneur, ecriture.F(), nullptr, true);
  EXPECT_EQ(ecriture.Octets(), QByteArray());
  EXPECT_TRUE(x->GetGestionnaireReponses()->EstVide());

  // Offers four bytes that a request would read as a callback, so that leaving them alone is a
  // visible choice and not the effect of an empty stream.
  TFluxEssai lecture(contexte.get(), QByteArray::fromHex("05000000"));
  s->LireConteneur(conteneur, lecture.F(), nullptr, true);
  EXPECT_EQ(*static_cast<IPtr<IInterface>*>(conteneur->AdresseValeur()), rappel);
  // The position is checked as well as the value: consuming bytes that the writer never wrote
  // would shift the reading of the parameters that follow.
  EXPECT_EQ(lecture.Tampon.pos(), 0);
  s->LibererConteneur(conteneur, true);
  x->Liberer();
}

TEST(SerialisateurParametreCallback, DescriptionEcriteEtRelue) {
  const IPtr<TInterlocuteur> x = InterlocuteurAvecConnecteur(1, 32);
  for (const char* methode : {"Appeler", "Progresser"}) {
    // The first letter selects the index, 2 for Appeler and 0 for Progresser, so both the plain
    // and the converting serialiser go through the same checks.
    const IPtr<ISerialisateurParametre> local = SerialisateurDuParametre(methode, methode[0] == 'A' ? 2 : 0);
    TFluxEssai ecriture(nullptr);
    ecriture.F()->EcrireInterface(local.get(), nullptr);
    const QByteArray octets = ecriture.Octets();

    // Writing the description needs no context, but reading it does: with the same bytes and no
    // context, the end of the loop expects an exception.
    TFluxEssai avec(x->GetContexteSerialisation().get(), octets);
    const IPtr<ISerialisateurParametre> lu = LireInterfaceDe<ISerialisateurParametre>(avec.F(), nullptr);
    auto* relu = Comme(lu);
    ASSERT_TRUE(relu) << methode;
    auto* attendu = Comme(local);
    // Needed besides the cast above, which also accepts a derived class: Progresser must come back
    // as the factory's serialiser and not as its base.
    EXPECT_EQ(relu->ClassName(), attendu->ClassName());
    EXPECT_EQ(relu->GetGuidInterface(), attendu->GetGuidInterface());
    // Compares addresses, not contents: the serialiser read must use this program's own
    // description, not a copy built from the bytes.
    EXPECT_EQ(relu->InfoCallback().get(), attendu->InfoCallback().get());
    EXPECT_EQ(bool(relu->GetConvertisseur()), bool(attendu->GetConvertisseur()));
    EXPECT_TRUE(relu->EstCompatible(local.get()));

    TFluxEssai sans(nullptr, octets);
    EXPECT_EQ(MessageLeve<Exception>([&] { LireInterfaceDe<ISerialisateurParametre>(sans.F(), nullptr); }),
              QStringLiteral("Élément introuvable"))
        << methode;
  }
  // A callback of an interface this program does not declare, or whose description is not that of the
  // parameter's interface, is refused.
  const auto inconnue = CreerInterface<TInfoServiceInvocable>();
  // A new identifier, which no interface of this program can have.
  inconnue->GuidService = TGUID::Nouveau();
  inconnue->NomService = QStringLiteral("ICallbackInconnu");
  // A known interface described with other methods than here.
  const auto autre = CreerInterface<TInfoServiceInvocable>();
  // The identifier and name are right but no method is filled in, so only the comparison with the
  // local description can refuse it.
  autre->GuidService = ICallbackEssai::IID;
  autre->NomService = QStringLiteral("ICallbackEssai");
  const struct {
    // The identifier of the parameter's interface, kept apart from the description so that the
    // second case can pair IServiceCallbacksEssai with the description of ICallbackEssai.
    TGUID Interface;
    IPtr<IInfoServiceInvocable> Description;
    QString Message;
  } refus[] = {
      {inconnue->GuidService, IPtr<IInfoServiceInvocable>(inconnue),
       QStringLiteral("L'interface ICallbackInconnu n'est pas déclarée dans ce programme : aucun objet ne peut la représenter.")},
      {IServiceCallbacksEssai::IID, DescriptionLocale<ICallbackEssai>(),
       QStringLiteral("La description reçue du service ICallbackEssai ne correspond pas à sa description locale (GuidInterface).")},
      {ICallbackEssai::IID, IPtr<IInfoServiceInvocable>(autre),
       QStringLiteral("La description reçue du service ICallbackEssai ne correspond pas à sa description locale (0).")},
  };
  for (const auto& r : refus) {
    TFluxEssai ecriture(nullptr);
    // Building and writing such a serialiser raises nothing; the refusal is expected from the
    // reading side, which has the local descriptions to compare with.
    ecriture.F()->EcrireInterface(CreerInterface<TSerialisateurParametreCallback>(r.Interface, r.Description)->CommeIInterface(), nullptr);
    TFluxEssai lecture(x->GetContexteSerialisation().get(), ecriture.Octets());
    EXPECT_EQ(MessageLeve<Exception>([&] { LireInterfaceDe<ISerialisateurParametre>(lecture.F(), nullptr); }), r.Message);
  }

  // The trace names the description called back.
  const auto trace = Supports<IFSPourTrace>(SerialisateurDuParametre("Appeler", 2));
  QBuffer tampon;
  tampon.open(QIODevice::WriteOnly);
  {
    // The block destroys the formatter before the buffer is read, so that all the text has reached
    // it.
    const auto texte = CreerUnique<TFormateurTexte>(QStringConverter::Utf8, &tampon, false, QString(), QStringLiteral("  "));
    trace->SerialiserPourTrace(texte->CommeIFormatter(), TFSPourTrace::Classe());
  }
  const QString lignes = QString::fromUtf8(tampon.data());
  // The start is compared exactly, with its line ends and the two-space indent given to the
  // formatter, while the description is only searched for further on.
  EXPECT_TRUE(lignes.startsWith(QStringLiteral("Classe\r\n  TSerialisateurParametreCallback\r\nGuid\r\n"))) << lignes.toStdString();
  EXPECT_TRUE(lignes.contains(QStringLiteral("\r\nInfoService\r\n  GuidService\r\n"))) << lignes.toStdString();
  x->Liberer();
}

}  // namespace callback_essai
