// The proxy list and the generic proxy: a calling list and a serving list in one process, joined by a loopback
// invoker that carries the request, its options and its annex data to InvoquerService.

#include "Communication/Services/GestionDonneesAnnexesComposee.h"
#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Communication/Services/SerialisationAuto.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"
#include "Serialisation/Formateurs/FormateurTexte.h"
#include "Serialisation/Services/Resultat.h"
#include "support/MessageLeve.h"

#include <QBuffer>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs remote calls end to end in one process. A call on the calling list's proxy becomes bytes,
// goes through TInvocateurBoucle with its options and annex data, and reaches a TServiceEssai
// through the serving list's InvoquerService; the answer returns the same way. Transactions and
// served methods add lines to the global Journal, so a test that compares it must start from an
// empty one. Further tests drive the lists, the proxy's serialisation and the composed managers
// and transactions directly.
ORQ_INTERFACE_INVOCABLE(IEssaiProxy, IInterface, "{BB4581A6-869D-4027-B31F-62656650A4B1}",
                        (int32_t, F, (int32_t, A), (QString&, S)),
                        (void, Deux, (int32_t&, A, out), (int32_t&, B, out)),
                        (void, Noter, (int32_t, N)))

ORQ_INTERFACE_INVOCABLE(INotificationsEssai, IInterface, "{96074BF6-6EC9-459B-A8A6-604CD4AB16E2}",
                        (void, Signaler, (int32_t, N)))

ORQ_INTERFACE_INVOCABLE(IAjustementEssai, IInterface, "{3F0D7B52-9A61-4C2E-8E47-B15A6C2D9F83}",
                        (void, Signaler, (int32_t, N)),
                        (void, Ajuster, (int32_t&, V)))

QByteArray Entier(int32_t valeur) {
  // Least significant byte first: Entier(258) gives 02 01 00 00. The cast to unsigned makes
  // negative values plain bit patterns, so Entier(-1) is four FF bytes.
  QByteArray octets(4, '\0');
  for (int i = 0; i < 4; ++i) octets[i] = static_cast<char>((static_cast<uint32_t>(valeur) >> (8 * i)) & 0xFF);
  return octets;
}
// The prefix counts UTF-8 bytes and not characters: "é" is written as the length 2, then its two
// bytes.
QByteArray ChaineUtf8(const QString& texte) {
  const QByteArray utf8 = texte.toUtf8();
  return Entier(static_cast<int32_t>(utf8.size())) + utf8;
}

// What the transactions and the served calls did, in order.
QStringList Journal;

class TTransactionEssai : public TObjetInterfacable, public ITransactionBackendServices {
  ORQ_INTERFACES(TTransactionEssai, TObjetInterfacable, ITransactionBackendServices)

 public:
  TTransactionEssai(QString nom, bool echecDebut = false, bool echecFin = false)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FNom(std::move(nom)), FEchecDebut(echecDebut), FEchecFin(echecFin) {}
  void Commencer(IInterface*) override {
    Journal << QStringLiteral("Commencer %1").arg(FNom);
    // The journal line comes before the throw, so a start that fails is still visible in the order
    // of events. Terminer does the same.
    if (FEchecDebut) throw Exception(QStringLiteral("début %1").arg(FNom));
  }
  void Terminer(bool succes) override {
    Journal << QStringLiteral("Terminer %1 %2").arg(FNom, succes ? QStringLiteral("vrai") : QStringLiteral("faux"));
    if (FEchecFin) throw Exception(QStringLiteral("fin %1").arg(FNom));
  }

 private:
  QString FNom;
  bool FEchecDebut;
  bool FEchecFin;
};

// Writes a 32-bit marker; reading it back gives a transaction named after it (none for 0, a failing start for -1).
class TGestionEssai : public TObjetSerialisable, public IGestionDonneesAnnexes {
  ORQ_INTERFACES(TGestionEssai, TObjetSerialisable, IGestionDonneesAnnexes)
  ORQ_SERIALISABLE(TGestionEssai)

 public:
  explicit TGestionEssai(bool = true) : TObjetSerialisable(true) {}
  explicit TGestionEssai(int32_t marque) : TObjetSerialisable(true), Marque(marque) {}
  void EcrireDonneesAnnexes(IFormatter* f, int32_t) override { f->EcrireInteger(Marque); }
  IPtr<ITransactionBackendServices> LireDonneesAnnexes(IFormatter* f, int32_t) override {
    // Counts readings even when no transaction results, so a test can tell annex data that was
    // skipped from a marker of 0.
    ++Lectures;
    // The marker is consumed before the test for 0; in a chain, the next component would otherwise
    // read this one's bytes.
    const int32_t marque = f->LireInteger();
    if (marque == 0) return nullptr;
    // The sign only selects the failing start and is dropped from the name: -3 gives a transaction
    // called "3" whose Commencer throws "début 3".
    return IPtr<ITransactionBackendServices>(
        CreerInterface<TTransactionEssai>(QString::number(std::abs(marque)), marque < 0));
  }
  // Writes the manager itself, so that a chain can be rebuilt elsewhere, whereas
  // EcrireDonneesAnnexes writes what accompanies a single call. Both happen to be the same four
  // bytes here.
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation) override { f->EcrireInteger(Marque); }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) override { Marque = f->LireInteger(); }

  int32_t Marque = 0;
  int Lectures = 0;
};

// Records what the serving list reports about its calls, apart from the global Journal, which
// holds what the transactions and services did themselves. Methods appear by name in one
// notification and by index in the others.
class TJournalEssai : public TObjetInterfacable, public IJournalInvocationsServices {
  ORQ_INTERFACES(TJournalEssai, TObjetInterfacable, IJournalInvocationsServices)

 public:
  TJournalEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void AppelServi(const QString& service, const QString& methode) override { Lignes << service + "." + methode; }
  void TransactionCommencee(const TGUID&, int32_t indice) override { Lignes << QStringLiteral("transaction %1").arg(indice); }
  void ExceptionAppel(const TGUID&, int32_t indice, int32_t, const QString& message) override {
    Lignes << QStringLiteral("exception %1 %2").arg(indice).arg(message);
  }
  QStringList Lignes;
};

class TServiceEssai : public TServiceInvocable, public IEssaiProxy {
  ORQ_INTERFACES(TServiceEssai, TServiceInvocable, IEssaiProxy)

 public:
  TServiceEssai(TListeProxiesServicesInvocables* liste, int32_t autorisations)
      : TServiceInvocable(liste), FAutorisations(autorisations) {}
  int32_t F(int32_t a, QString& s) override {
    // Logged before the check, so a call that fails with "négatif" still shows that the service
    // was reached.
    Journal << QStringLiteral("F");
    if (a < 0) throw Exception(QStringLiteral("négatif"));
    // Changes the caller's string in place, which makes the parameter travel both ways: "é" goes
    // out and "é!" comes back beside the doubled number.
    s += QStringLiteral("!");
    return a * 2;
  }
  void Deux(int32_t& a, int32_t& b) override {
    // The two values differ so that a swap of the out parameters in the answer would be noticed.
    a = 1;
    b = 2;
  }
  void Noter(int32_t n) override { Journal << QStringLiteral("Noter %1").arg(n); }

 protected:
  void DeclarerProxies() override {
    // The description carries the authorisations given to the constructor, and TDeuxCotes gives
    // the calling proxy the same ones. The option tests rely on both sides agreeing until Bascule
    // changes a bit.
    Publier(CreerInterface<TProxyGeneriqueServiceInvocable>(TInfoServiceInvocableAuto::De<IEssaiProxy>(FAutorisations).get(),
                                                            64, false)
                .get());
  }

 private:
  int32_t FAutorisations;
};

// Stands in for the transport: it calls the serving list directly and keeps the last request,
// answer and options for the tests to inspect. The annex data really goes through bytes, written
// here and read back on the serving side by the same manager.
class TInvocateurBoucle : public TObjetInterfacable, public IInvocateurService {
  ORQ_INTERFACES(TInvocateurBoucle, TObjetInterfacable, IInvocateurService)

 public:
  explicit TInvocateurBoucle(TListeProxiesServicesInvocables* serveur)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FServeur(serveur) {}
  uint32_t GetTypeDeClient() override { return 64; }
  uint32_t EstInvocateurNotification() override { return 0; }
  IPtr<IContexteSerialisation> ContexteSerialisation() override { return nullptr; }
  QByteArray Invoquer(const TGUID& service, int32_t indice, const QByteArray& parametres, int32_t options,
                      bool) override {
    Requete = parametres;
    Options = options;
    QByteArray annexes;
    // Without a manager the annex bytes stay empty and InvoquerService receives a null manager.
    if (Gestion) {
      QBuffer tampon(&annexes);
      tampon.open(QIODevice::WriteOnly);
      const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
      Gestion->EcrireDonneesAnnexes(formateur->CommeIFormatter(), options);
    }
    // The exclusive or flips the chosen bits on the serving side only, so the two sides disagree
    // on them; a Bascule of 0 passes the options on unchanged. The answer is kept in a local
    // because a nested call started by PendantAppel overwrites the Reponse field, while this call
    // must still return its own bytes.
    const QByteArray reponse =
        FServeur->InvoquerService(service, indice, parametres, annexes, Gestion.get(), nullptr, options ^ Bascule);
    Reponse = reponse;
    // What a wait for the answer may run meanwhile (a nested call included).
    if (PendantAppel) PendantAppel();
    return reponse;
  }

  // Runs once the service has answered but before the proxy has read the answer, the moment when a
  // caller may let go of the proxy it is calling through.
  std::function<void()> PendantAppel;
  IPtr<IGestionDonneesAnnexes> Gestion;
  int32_t Bascule = 0;
  QByteArray Requete;
  QByteArray Reponse;
  int32_t Options = 0;

 private:
  // Not owned: the serving list must outlive the invoker. TDeuxCotes declares Serveur first, so it
  // is destroyed last.
  TListeProxiesServicesInvocables* FServeur;
};

// A serving list with its published service, and a calling list whose proxy reaches it through the loopback.
struct TDeuxCotes {
  TListeProxiesServicesInvocables Serveur;
  TListeProxiesServicesInvocables Client;
  IPtr<TServiceEssai> Service;
  IPtr<TInvocateurBoucle> Invocateur;
  IPtr<TProxyGeneriqueServiceInvocable> Proxy;

  explicit TDeuxCotes(int32_t autorisations = 0) {
    // Building a pair empties the global Journal, so lines a test still needs must be compared
    // before it creates another pair.
    Journal.clear();
    TGestionEssai::DeclarerMetaInfoClasse();
    Service = CreerInterface<TServiceEssai>(&Serveur, autorisations);
    Invocateur = CreerInterface<TInvocateurBoucle>(&Serveur);
    // The calling side has its own proxy over the same interface, built with the wide client mask,
    // and it has an invoker where the serving one has an object.
    Proxy = CreerInterface<TProxyGeneriqueServiceInvocable>(
        TInfoServiceInvocableAuto::De<IEssaiProxy>(autorisations).get(), TousTypesDeClient, false);
    Proxy->SetInvocateur(Invocateur.get());
    Client.AjouterProxy(Proxy.get());
  }
  // Asks the calling list afresh at each call, so a proxy added later under the same service is
  // the one used from then on.
  IPtr<IEssaiProxy> Distant() { return Client.GetService<IEssaiProxy>(); }
};

// Gives the text form of an object's trace. The last argument of the formatter is the indentation,
// visible as two blanks before each value in the expected text.
QString TexteTrace(IFSPourTrace* objet) {
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  const auto formateur = CreerUnique<TFormateurTexte>(QStringConverter::Utf8, &tampon, false, QString(), QStringLiteral("  "));
  objet->SerialiserPourTrace(formateur->CommeIFormatter(), TFSPourTrace::Classe());
  return QString::fromUtf8(tampon.data());
}

}  // namespace

TEST(ListeProxies, InterfacesEtRecensement) {
  EXPECT_EQ(IProxyServiceInvocable::IID.EnChaine(), QStringLiteral("{B670E164-117C-42AD-A167-7BED7ED77EDA}"));
  EXPECT_EQ(IInvocateurService::IID.EnChaine(), QStringLiteral("{CE9E0713-0EB7-4B55-BEE5-1635DC1EADD8}"));

  TListeProxiesServicesInvocables liste;
  const auto premier = CreerInterface<TProxyGeneriqueServiceInvocable>(DescriptionLocale<IEssaiProxy>().get(), 64, false);
  const auto second = CreerInterface<TProxyGeneriqueServiceInvocable>(DescriptionLocale<IEssaiProxy>().get(), 0, false);
  const auto autre =
      CreerInterface<TProxyGeneriqueServiceInvocable>(DescriptionLocale<INotificationsEssai>().get(), 512, true);
  liste.AjouterProxy(premier.get());
  liste.AjouterProxy(second.get());
  liste.AjouterProxy(autre.get());
  // Both proxies describe IEssaiProxy and a list keeps one proxy for each service, so adding the
  // second replaced the first.
  EXPECT_EQ(liste.GetProxy(IEssaiProxy::IID).get(), static_cast<IProxyServiceInvocable*>(second.get()));
  EXPECT_TRUE(liste.TableauProxies(0).isEmpty());
  const auto tous = liste.TableauProxies(TousTypesDeClient);
  ASSERT_EQ(tous.size(), 1);  // the proxy kept for IEssaiProxy has the mask 0
  EXPECT_EQ(tous[0].get(), static_cast<IProxyServiceInvocable*>(autre.get()));
  // The only proxy with a non-zero mask has 512, which shares no bit with 64.
  EXPECT_EQ(liste.TableauProxies(64).size(), 0);

  // Setting a null proxy removes the registration, and the lookups that follow must all fail with
  // the same sentence.
  liste.SetProxy(IEssaiProxy::IID, nullptr);
  EXPECT_FALSE(liste.ProxyRecense(IEssaiProxy::IID));
  // A sentence for the user, without the service's identifier, which the exception keeps.
  const QString attendu = QStringLiteral("Le serveur ne propose pas le service demandé.");
  try {
    liste.GetProxy(IEssaiProxy::IID);
    ADD_FAILURE() << "pas d'exception";
  } catch (const EProxyNonRecense_GraveNePasIgnorer& erreur) {
    EXPECT_EQ(erreur.Service(), TGUID::Litteral("{BB4581A6-869D-4027-B31F-62656650A4B1}"));
  }
  EXPECT_EQ(MessageLeve<EProxyNonRecense_GraveNePasIgnorer>([&] { liste.GetProxy(IEssaiProxy::IID); }), attendu);
  EXPECT_EQ(MessageLeve<EProxyNonRecense_GraveNePasIgnorer>([&] { liste.GetServiceDeGuid(IEssaiProxy::IID); }), attendu);
  // The parameters are empty although method 3 expects some: the missing proxy is reported before
  // they are read.
  EXPECT_EQ(MessageLeve<EProxyNonRecense_GraveNePasIgnorer>(
                [&] { liste.InvoquerService(IEssaiProxy::IID, 3, {}, {}, nullptr, nullptr, 0); }),
            attendu);
  IPtr<IInterface> service;
  // The Try form turns a missing proxy into false where GetServiceDeGuid throws.
  EXPECT_FALSE(liste.TryGetServiceDeGuid(IEssaiProxy::IID, service));

  // A serving proxy whose object lacks the interface: no service, and no exception.
  autre->SetObjetServi(CreerInterface<TGestionEssai>(1)->CommeIInterface());
  EXPECT_FALSE(liste.TryGetServiceDeGuid(INotificationsEssai::IID, service));
  EXPECT_EQ(service.get(), nullptr);
  liste.Vider();
  EXPECT_FALSE(liste.ProxyRecense(INotificationsEssai::IID));
}

// A served call goes to the proxy the list holds for the service at that moment, whatever the calls before.
TEST(ListeProxies, UnAppelServiVaAuProxyRecenseDuMoment) {
  Journal.clear();
  TListeProxiesServicesInvocables liste;
  // Creating the service is enough to publish its proxy in the list, which the next line relies
  // on.
  const auto service = CreerInterface<TServiceEssai>(&liste, 0);
  // This reference keeps the original proxy alive while the list holds another or is empty, so
  // that it can be put back twice below.
  const IPtr<IProxyServiceInvocable> servant = liste.GetProxy(IEssaiProxy::IID);
  const auto servir = [&](int32_t n) {
    liste.InvoquerService(IEssaiProxy::IID, IEssaiProxy::Numero_Noter, Entier(n), {}, nullptr, nullptr, 0);
  };
  servir(1);
  servir(2);
  // It takes the place of the serving proxy but has no object behind it, so call 3 must fail even
  // though calls 1 and 2 went through.
  const auto sansObjet = CreerInterface<TProxyGeneriqueServiceInvocable>(DescriptionLocale<IEssaiProxy>().get(), 64, false);
  liste.AjouterProxy(sansObjet.get());
  EXPECT_EQ(MessageLeve<Exception>([&] { servir(3); }),
            QStringLiteral("L'objet servi ne fournit pas le service IEssaiProxy."));
  liste.AjouterProxy(servant.get());
  servir(4);
  liste.Vider();
  EXPECT_THROW(servir(5), EProxyNonRecense_GraveNePasIgnorer);
  liste.AjouterProxy(servant.get());
  servir(6);
  // Numbers 3 and 5 are absent: one met a proxy without an object, the other an empty list, and
  // neither reached the service.
  EXPECT_EQ(Journal, (QStringList{"Noter 1", "Noter 2", "Noter 4", "Noter 6"}));
  liste.Vider();
}

namespace {

// Empties its list (or puts another proxy in its place) from inside a served call, at the bottom of calls nested
// through the same list.
class TServiceQuiVide : public TObjetInterfacable, public INotificationsEssai {
  ORQ_INTERFACES(TServiceQuiVide, TObjetInterfacable, INotificationsEssai)

 public:
  // The flag belongs to the test and must outlive the object, since the destructor writes to it.
  TServiceQuiVide(TListeProxiesServicesInvocables* liste, bool* detruit)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FListe(liste), FDetruit(detruit) {}
  ~TServiceQuiVide() override { *FDetruit = true; }
  void Signaler(int32_t n) override {
    // Each level calls the next through the list, so Signaler(2) puts three served calls on the
    // stack before the one with 0 changes the list.
    if (n > 0)
      FListe->InvoquerService(INotificationsEssai::IID, INotificationsEssai::Numero_Signaler, Entier(n - 1), {}, nullptr,
                              nullptr, 0);
    else if (Remplacant)
      FListe->AjouterProxy(Remplacant);
    else
      FListe->Vider();
    // Runs on the way back up, so the deepest level writes first. It reads a member after the list
    // has let go of the proxy, which is valid only while the served object is still held.
    Journal << QStringLiteral("Signaler %1, %2").arg(n).arg(*FDetruit ? "détruit" : "vivant");
  }

  // Not counted here: the test holds the replacement for the whole call.
  IProxyServiceInvocable* Remplacant = nullptr;

 private:
  TListeProxiesServicesInvocables* FListe;
  bool* FDetruit;
};

}  // namespace

// A served call that empties its list (or replaces its proxy) keeps its proxy and served object until the
// outermost served call ends; they go then.
TEST(ListeProxies, UnAppelServiQuiVideSaListeGardeSonProxyJusquALaFin) {
  for (const bool remplacer : {false, true}) {
    Journal.clear();
    TListeProxiesServicesInvocables liste;
    bool detruit = false;
    const auto remplacant =
        CreerInterface<TProxyGeneriqueServiceInvocable>(DescriptionLocale<INotificationsEssai>().get(), 64, false);
    {
      // The enclosing block drops the local references to proxy and service at its end. From then
      // on the list alone keeps them, and emptying it inside the call would destroy them unless
      // the call itself held on.
      const auto proxy =
          CreerInterface<TProxyGeneriqueServiceInvocable>(DescriptionLocale<INotificationsEssai>().get(), 64, false);
      const auto service = CreerInterface<TServiceQuiVide>(&liste, &detruit);
      if (remplacer) service->Remplacant = remplacant.get();
      proxy->SetObjetServi(service->CommeIInterface());
      liste.AjouterProxy(proxy.get());
    }
    liste.InvoquerService(INotificationsEssai::IID, INotificationsEssai::Numero_Signaler, Entier(2), {}, nullptr,
                          nullptr, 0);
    // Tested as soon as the outermost call is over: holding the objects any longer would be as
    // wrong as releasing them during the call.
    EXPECT_TRUE(detruit) << remplacer;
    // After a replacement the service is still registered, through the other proxy; after Vider it
    // is not.
    EXPECT_EQ(liste.ProxyRecense(INotificationsEssai::IID), remplacer);
    const QStringList attendu{"Signaler 0, vivant", "Signaler 1, vivant", "Signaler 2, vivant"};
    EXPECT_EQ(Journal, attendu) << remplacer;
  }
}

TEST(ProxyGenerique, RequeteEtReponseDansLOrdreDuCadre) {
  TDeuxCotes cotes;
  const IPtr<IEssaiProxy> distant = cotes.Distant();
  QString s = QStringLiteral("é");
  EXPECT_EQ(distant->F(21, s), 42);
  EXPECT_EQ(s, QStringLiteral("é!"));
  // The request holds the parameters in the order of their declaration, the by-reference string
  // included, since its value is needed on the other side.
  EXPECT_EQ(cotes.Invocateur->Requete, Entier(21) + ChaineUtf8(QStringLiteral("é")));
  // The answer holds the changed string first and the function's result last.
  EXPECT_EQ(cotes.Invocateur->Reponse, ChaineUtf8(QStringLiteral("é!")) + Entier(42));

  int32_t a = 0;
  int32_t b = 0;
  distant->Deux(a, b);
  // Parameters marked out are not sent, so a request for Deux has no bytes at all.
  EXPECT_EQ(cotes.Invocateur->Requete, QByteArray());
  // Values come back from the last parameter to the first: b, which is 2, precedes a, which is 1.
  EXPECT_EQ(cotes.Invocateur->Reponse, Entier(2) + Entier(1));
  EXPECT_EQ(std::pair(a, b), std::pair(1, 2));

  // The served side hands out the local object, the calling side the proxy's interface.
  EXPECT_EQ(cotes.Serveur.GetService<IEssaiProxy>().get(), static_cast<IEssaiProxy*>(cotes.Service.get()));
  EXPECT_FALSE(cotes.Proxy->AppelsSansAttentePossibles());
  const auto notifications =
      CreerInterface<TProxyGeneriqueServiceInvocable>(DescriptionLocale<INotificationsEssai>().get(), 512, true);
  // Allowed by the constructor's last argument and by the interface, whose only method returns
  // nothing and takes its parameter by value.
  EXPECT_TRUE(notifications->AppelsSansAttentePossibles());
  // The same flag is not enough here: Ajuster gives a value back through its reference, so its
  // caller has to wait for the answer.
  EXPECT_FALSE(CreerInterface<TProxyGeneriqueServiceInvocable>(DescriptionLocale<IAjustementEssai>().get(), 512, true)
                   ->AppelsSansAttentePossibles());
}

namespace {

// A generic proxy that reports its own destruction through a flag of the test, which has to
// outlive it.
class TProxyTemoin : public TProxyGeneriqueServiceInvocable {
 public:
  TProxyTemoin(IInfoServiceInvocable* description, bool* detruit)
      : TProxyGeneriqueServiceInvocable(description, TousTypesDeClient, false), FDetruit(detruit) {}
  ~TProxyTemoin() override { *FDetruit = true; }

 private:
  bool* FDetruit;
};

}  // namespace

// A caller that calls through a service held in a field, which a wait for the answer lets go: the proxy lives
// until its calls (the nested one included) have read their answers, and goes then.
TEST(ProxyGenerique, UnAppelDontLeServiceEstLacheGardeSonProxyJusquALaFin) {
  for (const bool imbrique : {false, true}) {
    TDeuxCotes cotes;
    bool detruit = false;
    IPtr<IEssaiProxy> champ;
    {
      const auto proxy = CreerInterface<TProxyTemoin>(TInfoServiceInvocableAuto::De<IEssaiProxy>().get(), &detruit);
      proxy->SetInvocateur(cotes.Invocateur.get());
      // Once the block ends, champ holds the only reference to the proxy, so setting it to null
      // takes away the last one the caller had.
      champ = IPtr<IEssaiProxy>(static_cast<IEssaiProxy*>(proxy->InterfaceService().get()));
    }
    // A plain pointer on purpose: a counted one would keep the proxy alive and hide what is
    // tested.
    IEssaiProxy* const service = champ.get();
    QStringList vus;
    QString imbriquee = QStringLiteral("b");
    bool aImbriquer = imbrique;
    cotes.Invocateur->PendantAppel = [&] {
      // The exchange lets the nesting happen once. The nested F comes back into this hook, and
      // without the reset it would call itself without end.
      if (std::exchange(aImbriquer, false)) {
        EXPECT_EQ(service->F(1, imbriquee), 2);
        vus << imbriquee;
      }
      // In the nested case the inner hook already does this while two calls are in progress, and
      // the outer hook finds the field null.
      champ = nullptr;
      vus << (detruit ? QStringLiteral("détruit") : QStringLiteral("vivant"));
    };
    QString s = QStringLiteral("é");
    EXPECT_EQ(service->F(21, s), 42) << imbrique;
    EXPECT_EQ(s, QStringLiteral("é!"));
    // Both calls have returned by now, so nothing holds the proxy and it must be gone.
    EXPECT_TRUE(detruit) << imbrique;
    // Nested, the inner hook writes "vivant" first, then the outer one adds the inner answer "b!"
    // and its own "vivant".
    EXPECT_EQ(vus, imbrique ? QStringList({"vivant", "b!", "vivant"}) : QStringList{"vivant"});
  }
}

TEST(ProxyGenerique, OptionsDeSecuriteComparees) {
  struct TCas {
    int32_t Bascule;
    bool Servi;
  };
  // Only some bits are compared. Flipping 0x1000 makes the serving side see 0x9100 and the call is
  // still served. Flipping 0x100 or 0x8000 clears a bit that was set, flipping 0x1 or 0x40000000
  // sets one that was clear, and all four are refused.
  const TCas cas[] = {{0, true},        {0x10, true},   {0x80, true},        {0x1000, true}, {0x80000, true},
                      {0x100000, true}, {0x1, false},   {0x100, false},      {0x8000, false}, {0x40000000, false}};
  for (const TCas& c : cas) {
    TDeuxCotes cotes(0x8100);
    cotes.Invocateur->Bascule = c.Bascule;
    QString s;
    const QString message = MessageLeve<Exception>([&] { cotes.Distant()->F(1, s); });
    // The proxy sends its own authorisations in every case; the difference appears later, in the
    // loopback.
    EXPECT_EQ(cotes.Invocateur->Options, 0x8100);
    if (c.Servi) {
      // MessageLeve gives this text when the call throws nothing.
      EXPECT_EQ(message, QStringLiteral("<rien>")) << c.Bascule;
    } else {
      EXPECT_EQ(message, QStringLiteral("Accès refusé, les options de sécurité de communication n'ont pas les valeurs attendues."))
          << c.Bascule;
      // An empty journal shows that the refusal comes before the service is called.
      EXPECT_TRUE(Journal.isEmpty()) << c.Bascule;
    }
  }
}

// A proxy read from a stream and written out again carries the special authorisations it was read with, not
// those of the local description of its interface.
TEST(ProxyGenerique, ReluPuisReecritGardeLesAutorisationsDeLEmetteur) {
  // Writes a proxy to bytes. The inner block ends the formatter before the array is returned.
  const auto ecrire = [](TProxyGeneriqueServiceInvocable* proxy) {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    {
      const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
      proxy->Serialiser(formateur->CommeIFormatter(), TFSTout::Classe());
    }
    return octets;
  };
  // Takes the bytes by value because QBuffer needs an array it may modify. The proxy starts
  // without a description and receives it from the stream.
  const auto lire = [](QByteArray octets) {
    const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>();
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    proxy->Deserialiser(formateur->CommeIFormatter(), TFSTout::Classe());
    return proxy;
  };
  // The local description made from the interface alone would fit at most one of these values, so
  // the other rounds fail if the authorisations read are not kept.
  for (const int32_t autorisations : {0, 0x1000, 0x80100}) {
    TDeuxCotes cotes(autorisations);
    const QByteArray envoyes = ecrire(cotes.Proxy.get());
    const auto relu = lire(envoyes);
    const QByteArray renvoyes = ecrire(relu.get());
    EXPECT_EQ(renvoyes, envoyes) << autorisations;
    // A second round trip starts from a proxy that was itself read, so a loss that only shows on
    // rewriting is caught too.
    const auto relu2 = lire(renvoyes);
    const QByteArray encore = ecrire(relu2.get());
    EXPECT_EQ(encore, envoyes) << autorisations;
  }
}

TEST(ProxyGenerique, EcritLuEtTrace) {
  TDeuxCotes cotes;
  QByteArray octets;
  {
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    cotes.Proxy->Serialiser(formateur->CommeIFormatter(), TFSTout::Classe());
  }
  // Sixteen bytes of service identifier and one byte for the asynchronous flag come first, which
  // makes 17 the least that the next two checks can index.
  ASSERT_GE(octets.size(), 17);
  EXPECT_EQ(octets.left(16), IEssaiProxy::IID.EnOctets());
  // The proxy was built with false as its last argument.
  EXPECT_EQ(octets[16], '\0');

  const auto relu = CreerInterface<TProxyGeneriqueServiceInvocable>();
  {
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    relu->Deserialiser(formateur->CommeIFormatter(), TFSTout::Classe());
  }
  // The proxy that was read back gets an invoker of its own before it is used for a call.
  relu->SetInvocateur(cotes.Invocateur.get());
  // It replaces the first proxy in the calling list, so the call below goes through the one that
  // was read back.
  cotes.Client.AjouterProxy(relu.get());
  QString s = QStringLiteral("x");
  EXPECT_EQ(cotes.Distant()->F(5, s), 10);
  EXPECT_EQ(s, QStringLiteral("x!"));

  // A description that is not the local one of its GUID is refused.
  octets[20] = static_cast<char>(octets[20] ^ 0x55);
  // Byte 20 lies past the identifier and the flag, so the service is still recognised and it is
  // the description that no longer matches.
  QBuffer tampon(&octets);
  tampon.open(QIODevice::ReadOnly);
  const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  EXPECT_ANY_THROW(CreerInterface<TProxyGeneriqueServiceInvocable>()->Deserialiser(formateur->CommeIFormatter(),
                                                                                     TFSTout::Classe()));

  const QString trace = TexteTrace(cotes.Proxy.get());
  EXPECT_TRUE(trace.startsWith(QStringLiteral("Classe\r\n  TProxyGeneriqueServiceInvocable\r\nService\r\n"
                                              "  {BB4581A6-869D-4027-B31F-62656650A4B1}\r\nAsynchronePossible\r\n")))
      << trace.toStdString();
  // Then the description's own trace.
  const qsizetype description = trace.indexOf(QStringLiteral("Description\r\n"));
  ASSERT_GE(description, 0) << trace.toStdString();
  EXPECT_TRUE(trace.mid(description).contains(QStringLiteral("IEssaiProxy"))) << trace.toStdString();

  // The proxy answers its service's interface, and no other.
  void* interfaceService = nullptr;
  ASSERT_EQ(cotes.Proxy->QueryInterface(IEssaiProxy::IID, &interfaceService), S_OK);
  // A successful QueryInterface hands over a counted reference; without this release the proxy
  // would never be destroyed.
  static_cast<IInterface*>(interfaceService)->_Release();
  void* autre = nullptr;
  EXPECT_NE(cotes.Proxy->QueryInterface(INotificationsEssai::IID, &autre), S_OK);
  // On refusal the output pointer must be null, so that a caller cannot use what it was given.
  EXPECT_EQ(autre, nullptr);
}

TEST(InvoquerService, TransactionDesDonneesAnnexes) {
  TDeuxCotes cotes;
  // The same manager serves both ends: the loopback writes its marker 7 as annex data and the
  // serving list reads it back, which yields the transaction named "7".
  const auto gestion = CreerInterface<TGestionEssai>(7);
  cotes.Invocateur->Gestion = IPtr<IGestionDonneesAnnexes>(gestion.get());
  const auto journal = CreerInterface<TJournalEssai>();
  cotes.Serveur.SetJournalInvocations(journal.get());
  QString s;
  cotes.Distant()->F(1, s);
  // The transaction surrounds the served method and ends with success only after it has returned.
  EXPECT_EQ(Journal, (QStringList{"Commencer 7", "F", "Terminer 7 vrai"}));

  Journal.clear();
  EXPECT_EQ(MessageLeve<Exception>([&] { cotes.Distant()->F(-1, s); }), QStringLiteral("négatif"));
  // When the method throws, the transaction is still ended, with false, and the exception then
  // reaches the caller.
  EXPECT_EQ(Journal, (QStringList{"Commencer 7", "F", "Terminer 7 faux"}));
  // These lines cover both calls. The start of the transaction is reported before the method, and
  // 3 is the index of F, the first method of the interface.
  EXPECT_EQ(journal->Lignes, (QStringList{"transaction 3", "IEssaiProxy.F", "transaction 3", "IEssaiProxy.F",
                                          QStringLiteral("exception 3 négatif")}));

  // A transaction that cannot begin stops the call.
  Journal.clear();
  gestion->Marque = -3;
  EXPECT_EQ(MessageLeve<Exception>([&] { cotes.Distant()->F(1, s); }), QStringLiteral("début 3"));
  // Neither F nor Terminer appears: a transaction that did not start is not ended.
  EXPECT_EQ(Journal, (QStringList{"Commencer 3"}));

  // Option 0x8000: no annex data read, even with a manager.
  TDeuxCotes sansAnnexes(AutorisationSansDonneesAnnexes);
  sansAnnexes.Invocateur->Gestion = IPtr<IGestionDonneesAnnexes>(gestion.get());
  // The same manager has already been read by the calls above, so only a change in the counter
  // means something.
  const int lectures = gestion->Lectures;
  sansAnnexes.Distant()->F(1, s);
  EXPECT_EQ(gestion->Lectures, lectures);
  // The earlier lines are gone because building sansAnnexes emptied the journal; without annex
  // data there is no transaction around F.
  EXPECT_EQ(Journal, (QStringList{"F"}));
}

TEST(GestionDonneesAnnexesComposee, ChaineSesComposants) {
  Journal.clear();
  TGestionEssai::DeclarerMetaInfoClasse();
  const auto lire = [](IGestionDonneesAnnexes* gestion, const QByteArray& octets) {
    QByteArray copie = octets;
    QBuffer tampon(&copie);
    tampon.open(QIODevice::ReadOnly);
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    return gestion->LireDonneesAnnexes(formateur->CommeIFormatter(), 0);
  };
  const auto vide = CreerInterface<TGestionDonneesAnnexesComposee>();
  QByteArray octets;
  {
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    vide->EcrireDonneesAnnexes(formateur->CommeIFormatter(), 0);
  }
  // An empty chain adds nothing to a call, not even a count, so reading it back needs no bytes
  // either.
  EXPECT_TRUE(octets.isEmpty());
  EXPECT_EQ(lire(vide.get(), {}).get(), nullptr);

  // The two components cover both outcomes of a reading: the marker 0 gives no transaction, the
  // marker 5 gives one.
  const auto composee = CreerInterface<TGestionDonneesAnnexesComposee>(std::vector<IPtr<IGestionDonneesAnnexes>>{
      IPtr<IGestionDonneesAnnexes>(CreerInterface<TGestionEssai>(0).get()),
      IPtr<IGestionDonneesAnnexes>(CreerInterface<TGestionEssai>(5).get())});
  // The components read one after the other from the same stream, each taking its own four bytes.
  const IPtr<ITransactionBackendServices> seule = lire(composee.get(), Entier(0) + Entier(5));
  ASSERT_NE(seule.get(), nullptr);
  // With a single transaction to return, the chain hands it over as it is, without wrapping it in
  // a composed one.
  EXPECT_EQ(dynamic_cast<TTransactionEssai*>(seule.get()) != nullptr, true);
  // When no component gives a transaction the result is null, not an empty composed transaction.
  EXPECT_EQ(lire(composee.get(), Entier(0) + Entier(0)).get(), nullptr);

  // A 32-bit count, then each component as an interface object; read back, the chain is the same.
  QByteArray flux;
  {
    QBuffer tampon(&flux);
    tampon.open(QIODevice::WriteOnly);
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    composee->Serialiser(formateur->CommeIFormatter(), TFSTout::Classe());
  }
  // Unlike the annex data of a call, the serialised chain begins with its number of components.
  EXPECT_EQ(flux.left(4), Entier(2));
  const auto relue = CreerInterface<TGestionDonneesAnnexesComposee>();
  {
    QBuffer tampon(&flux);
    tampon.open(QIODevice::ReadOnly);
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    relue->Deserialiser(formateur->CommeIFormatter(), TFSTout::Classe());
  }
  ASSERT_EQ(relue->Composants().size(), 2u);
  // Looks at the second component, so the order is checked along with the marker.
  EXPECT_EQ(dynamic_cast<TGestionEssai*>(relue->Composants()[1].get())->Marque, 5);
  // A negative count is refused in French.
  QByteArray negatif = Entier(-1);
  QBuffer tampon(&negatif);
  tampon.open(QIODevice::ReadOnly);
  const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  EXPECT_EQ(MessageLeve<Exception>([&] { relue->Deserialiser(formateur->CommeIFormatter(), TFSTout::Classe()); }),
            QStringLiteral("Données annexes invalides : -1 gestionnaires annoncés."));
  // The refusal leaves the chain read earlier untouched.
  EXPECT_EQ(relue->Composants().size(), 2u);
}

// Read back, a component that is no annex-data manager is refused; an empty one stays empty.
TEST(GestionDonneesAnnexesComposee, UnComposantQuiNEstPasUnGestionnaireEstRefuse) {
  TGestionEssai::DeclarerMetaInfoClasse();
  DeclarerMetaInfoResultats();
  // Writes the chain's layout by hand, a count and then the objects, so that components the chain
  // itself could not hold can be put in it.
  const auto flux = [](const std::vector<IInterface*>& composants) {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    formateur->EcrireInteger(static_cast<int32_t>(composants.size()));
    for (IInterface* c : composants) formateur->EcrireInterface(c, TFSTout::Classe());
    // The formatter is still alive when the array is returned, so what it holds must be pushed to
    // the buffer first.
    formateur->Synchroniser();
    return octets;
  };
  const auto lire = [](TGestionDonneesAnnexesComposee* composee, QByteArray octets) {
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    composee->Deserialiser(formateur->CommeIFormatter(), TFSTout::Classe());
  };
  const auto gestion = CreerInterface<TGestionEssai>(5);
  const auto composee = CreerInterface<TGestionDonneesAnnexesComposee>();
  // This first reading also gives the chain a recognisable content, empty then marker 5, for the
  // check after the failure.
  lire(composee.get(), flux({nullptr, gestion->CommeIInterface()}));
  ASSERT_EQ(composee->Composants().size(), 2u);
  EXPECT_EQ(composee->Composants()[0].get(), nullptr);

  const IPtr<IResultat> resultat(CreerInterface<TResultat>());
  bool refuse = false;
  try {
    // The valid manager comes first and the intruder second, so the failure happens when one
    // component has already been read.
    lire(composee.get(), flux({gestion->CommeIInterface(), resultat.get()}));
  } catch (const EInvalidCast&) {
    refuse = true;
  }
  EXPECT_TRUE(refuse);
  EXPECT_EQ(composee->Composants().size(), 2u);
  // The rejected stream also had two components, so the size proves little; an empty first place
  // shows that nothing of it was kept.
  EXPECT_EQ(composee->Composants()[0].get(), nullptr);
}

TEST(TransactionBackendServicesComposee, DebutEtFinDansLOrdre) {
  // Builds a new chain A, B, C at each call, with the failures chosen by the three flags.
  const auto transactions = [](bool echecDebutC, bool echecFinB, bool echecFinC) {
    return CreerInterface<TTransactionBackendServicesComposee>(std::vector<IPtr<ITransactionBackendServices>>{
        IPtr<ITransactionBackendServices>(CreerInterface<TTransactionEssai>(QStringLiteral("A")).get()),
        IPtr<ITransactionBackendServices>(CreerInterface<TTransactionEssai>(QStringLiteral("B"), false, echecFinB).get()),
        IPtr<ITransactionBackendServices>(
            CreerInterface<TTransactionEssai>(QStringLiteral("C"), echecDebutC, echecFinC).get())});
  };
  Journal.clear();
  EXPECT_EQ(MessageLeve<Exception>([&] { transactions(true, false, false)->Commencer(nullptr); }), QStringLiteral("début C"));
  // A and B had begun, so they are ended with false, last first. C failed to begin and is not
  // ended.
  EXPECT_EQ(Journal, (QStringList{"Commencer A", "Commencer B", "Commencer C", "Terminer B faux", "Terminer A faux"}));

  // Every component is ended, last first, and the first exception goes on.
  Journal.clear();
  // C is ended first, so its exception is the one that goes on; the later one from B is dropped,
  // and A is still ended.
  EXPECT_EQ(MessageLeve<Exception>([&] { transactions(false, true, true)->Terminer(true); }), QStringLiteral("fin C"));
  EXPECT_EQ(Journal, (QStringList{"Terminer C vrai", "Terminer B vrai", "Terminer A vrai"}));
}
