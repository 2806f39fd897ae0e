// The interlocutor: its identity, requests and responses between interlocutors of this process (joined with
// Connecter) and across a pair of test hops that hand the bytes on as a channel would, the dispatch of malformed
// messages, serving, blocking, an image's proxies, and the routes, images and route messages.

#include "Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "Communication/Interlocuteurs/GestionAttenteMaxInterlocuteur.h"
#include "Communication/I_GestionDeconnexions.h"
#include "Communication/Interlocuteurs/InvocateurInterlocuteur.h"
#include "Communication/Interlocuteurs/Interlocuteur.h"
#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Communication/ServiceGestionProxies.h"
#include "Communication/Services/SerialisationAuto.h"
#include "Objets/DictionnaireExtensions.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"
#include "Serialisation/Tables/NetException.h"
#include "Texte/Options/OptionsLibrairies.h"
#include "support/HorlogeFactice.h"
#include "support/MessageLeve.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QStringList>
#include <QtEndian>
#include <gtest/gtest.h>
#include <thread>

namespace interlocuteur_essai {

// The invocable methods are numbered from 3: Doubler is 3, Echouer 4, Imbriquer 5 and Arreter 6.
// The tests pass these numbers directly to TraiterRequete and in raw messages, so a method
// inserted or moved here changes what they call.
ORQ_INTERFACE_INVOCABLE(IServiceInterlocuteurEssai, IInterface, "{5B1E7C39-84D2-4F6A-9E03-C7A2D61F4B85}",
                        (int32_t, Doubler, (int32_t, A)),
                        (void, Echouer, (const QString&, Message)),
                        (void, Imbriquer, (int32_t, Echange), (bool, InterieurEchoue)),
                        (void, Arreter))

ORQ_INTERFACE_INVOCABLE(INotificationInterlocuteurEssai, IInterface, "{0D6A3F12-5C7B-4E98-A1D4-2B9E6F07C3A1}",
                        (void, Signaler, (int32_t, N)))

QByteArray Entier(int32_t valeur) {
  // Messages carry integers in little-endian order whatever the machine, so 21 becomes the bytes
  // 15 00 00 00.
  const int32_t le = qToLittleEndian(valeur);
  return QByteArray(reinterpret_cast<const char*>(&le), 4);
}
// Copies the GUID as it lies in memory, which makes 16 bytes in every body built by the tests.
QByteArray Guid(const TGUID& guid) { return QByteArray(reinterpret_cast<const char*>(&guid), 16); }
// Builds a request body: 16 bytes of service, then method index, parameter size and annex size of
// 4 bytes each, then the parameters and the annex data. The fixed part is thus 28 bytes long, and
// a call of Doubler(1) without annex data takes 32.
QByteArray Requete(const TGUID& service, int32_t indice, const QByteArray& parametres, const QByteArray& annexes = {}) {
  return Guid(service) + Entier(indice) + Entier(static_cast<int32_t>(parametres.size())) +
         Entier(static_cast<int32_t>(annexes.size())) + parametres + annexes;
}

// Makes an ordinary interlocutor, not an image: no connector, no creator's members in its
// identity, and the image flag, the seventh argument, at false. Tests that need one of these call
// the constructor themselves.
IPtr<TInterlocuteur> Nouvel(int32_t roles = 0, bool isolation = false, const TGUID* idIsolation = nullptr) {
  return CreerInterface<TInterlocuteur>(roles, nullptr, nullptr, isolation, idIsolation, nullptr, false, nullptr, nullptr);
}
// Goes through the class's own IInterlocuteur base, so that the pointer compares equal to those
// the routes and role searches return.
IPtr<IInterlocuteur> I(const IPtr<TInterlocuteur>& t) { return IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(t.get())); }

// Shared by the whole process: a test that compares it must clear it first. The constructors of
// the two pairs below do so; tests without a pair clear it themselves when they need it.
QStringList Journal;

class TServiceInterlocuteurEssai : public TServiceInvocable, public IServiceInterlocuteurEssai {
  ORQ_INTERFACES(TServiceInterlocuteurEssai, TServiceInvocable, IServiceInterlocuteurEssai)

 public:
  // The service is tied to the proxy list of the interlocutor that serves it, so creating it is
  // enough for that interlocutor to answer its calls.
  TServiceInterlocuteurEssai(TInterlocuteur* interlocuteur)
      : TServiceInvocable(interlocuteur->GetListeProxies()), FInterlocuteur(interlocuteur) {}
  int32_t Doubler(int32_t a) override {
    // The line is written before the result is returned, so a test can tell a call that was served
    // from one that was refused on the way.
    Journal << QStringLiteral("Doubler %1").arg(a) + Appelant();
    return 2 * a;
  }
  void Echouer(const QString& message) override {
    // Noted before the raise, which gives a trace of the call even when nobody is sent the
    // exception.
    Journal << QStringLiteral("Echouer") + Appelant();
    throw Exception(message);
  }
  // Serves, inside itself, a request from another source, as a wait would.
  void Imbriquer(int32_t echange, bool interieurEchoue) override {
    Journal << QStringLiteral("avant ") + FInterlocuteur->GetIdAppelant().EnChaine();
    // The inner request calls either Echouer with an empty text, four zero bytes of length, or
    // Doubler with 5. The exchange comes from the parameters: the test passes 0, so the inner
    // failure is neither answered nor allowed to reach this method.
    const QByteArray parametres = interieurEchoue ? QByteArray(Entier(0)) : Entier(5);
    FInterlocuteur->TraiterRequete(AutreSource, FInterlocuteur->GetIdentifiant(), echange, 0, IServiceInterlocuteurEssai::IID,
                                   interieurEchoue ? 4 : 3, parametres, {});
    // Caller and exchange are read again after the inner request. Had it overwritten the caller of
    // the outer one, this line would show AutreSource in place of the first caller.
    Journal << QStringLiteral("après ") + FInterlocuteur->GetIdAppelant().EnChaine() +
                   QStringLiteral(" %1").arg(FInterlocuteur->GetIdEchangeAppelant());
  }
  // The server must stop: this goes up to the channel instead of being answered.
  void Arreter() override { throw EExceptionArretServeurNecessaire(QStringLiteral("arrêt")); }
  TGUID AutreSource;
  // Off by default, so that the journal lines stay constant; with it on they end with the caller's
  // GUID, which changes at every run.
  bool NoterAppelant = false;

 protected:
  void DeclarerProxies() override {
    // The proxy is open to every type of client, and the last argument false makes it a service;
    // the notification proxies of these tests pass true.
    Publier(CreerInterface<TProxyGeneriqueServiceInvocable>(TInfoServiceInvocableAuto::De<IServiceInterlocuteurEssai>(0).get(),
                                                            TousTypesDeClient, false)
                .get());
  }

 private:
  QString Appelant() const { return NoterAppelant ? " par " + FInterlocuteur->GetIdAppelant().EnChaine() : QString(); }

  TInterlocuteur* FInterlocuteur;  // owns the service through its proxy list
};

class TAbonneReponseEssai : public TObjetInterfacable, public IAbonneReponseServiceInvocable {
  ORQ_INTERFACES(TAbonneReponseEssai, TObjetInterfacable, IAbonneReponseServiceInvocable)

 public:
  TAbonneReponseEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void RecevoirDonnees(int32_t partie, IContexteSerialisation*, const QByteArray& donnees, int32_t) override {
    // Data is shown in hexadecimal, byte by byte: the integer 42 received as the last part reads
    // "données -1 2a000000".
    Lignes << QStringLiteral("données %1 %2").arg(partie).arg(QString::fromLatin1(donnees.toHex()));
  }
  void RecevoirException(std::unique_ptr<Exception> exception) override {
    // The class name is kept with the message, so that a test also checks which exception type
    // arrives once it has been answered through the interlocutors.
    Lignes << QStringLiteral("exception %1 %2").arg(QString::fromLatin1(exception->ClassName()), exception->Message());
  }
  // The normal end that follows every answer is left out.
  void FinAbonnement(bool abandon, const QString& message) override {
    // Within this branch the first value is 1 in every case, hence the expected lines that begin
    // with "fin 1".
    if (abandon) Lignes << QStringLiteral("fin %1 %2").arg(abandon ? 1 : 0).arg(message);
  }
  QStringList Lignes;
};

// One message handed to a hop.
struct TMessageEssai {
  // The order of the fields is that of the arguments of Transmettre after the first one, because
  // the hop fills the structure by position.
  TGUID Source;
  TGUID Cible;
  int32_t Echange;
  int32_t Flags;
  QByteArray Donnees;
};

// A hop that keeps what it is handed and, joined to an interlocutor, hands it on as coming from its twin hop.
class TSautEssai : public TObjetInterfacable, public IIntermediaire {
  ORQ_INTERFACES(TSautEssai, TObjetInterfacable, IIntermediaire)

 public:
  explicit TSautEssai(const QString& nom) : TObjetInterfacable(TLiberation::AuDernierRelease) {
    // The identity of a hop is a single member, {"canal": nom}; the tests recognise the hop's step
    // in an itinerary by it.
    FIdentite = CreerRefJsonObject(new QJsonObject{{QStringLiteral("canal"), nom}}, true);
  }
  IPtr<IRefJsonObject> GetInfoProtection() override { return FIdentite; }
  void Transmettre(IIntermediaire*, const TGUID& source, const TGUID& cible, int32_t echange, int32_t flags,
                   const QByteArray& donnees) override {
    // Recorded before the raise and before the handing on, so a test can count an attempt that
    // failed, and finds the messages in the order they were sent even when the other side answers
    // at once.
    Messages.append({source, cible, echange, flags, donnees});
    if (Lever) throw Exception(QStringLiteral("canal coupé"));
    // Handed on within the same call, with the twin given as the hop of arrival: the receiver sees
    // its own hop and answers by it. A whole exchange, answer included, is therefore over before
    // the first Transmettre returns, and the tests need no wait.
    if (Destination) Destination->Transmettre(Jumeau, source, cible, echange, flags, donnees);
  }
  // A counted reference: a test that joins interlocutors through hops sets it back to null before
  // releasing them. Null also makes the hop keep messages without delivering them.
  IPtr<IInterlocuteur> Destination;
  // Uncounted, as two hops refer to each other; whoever joins them must keep both alive.
  TSautEssai* Jumeau = nullptr;
  QList<TMessageEssai> Messages;
  bool Lever = false;

 private:
  IPtr<IRefJsonObject> FIdentite;
};

class TAbonneInterlocuteurEssai : public TObjetInterfacable, public IAbonneInterlocuteur {
  ORQ_INTERFACES(TAbonneInterlocuteurEssai, TObjetInterfacable, IAbonneInterlocuteur)

 public:
  TAbonneInterlocuteurEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SurConnexion(const IPtr<IInterlocuteur>& x) override { Lignes << "connexion " + x->GetIdentifiant().EnChaine(); }
  void SurDeconnexion(const IPtr<IInterlocuteur>& x) override { Lignes << "déconnexion " + x->GetIdentifiant().EnChaine(); }
  void SurVerificationContraintesApplicatives(const TGUID& id, EExceptionSerialisable*& e) override {
    Lignes << "contraintes " + id.EnChaine();
    // Leaving e untouched is the acceptance; a non-empty Refus is what sets an exception, whose
    // message is that text.
    if (!Refus.isEmpty()) e = Creer<EExceptionSerialisable>(Refus);
  }
  void SurAjoutIdentifiantImage(const TGUID& id) override { Lignes << "ajout " + id.EnChaine(); }
  void SurSuppressionIdentifiantImage(const TGUID& id) override { Lignes << "suppression " + id.EnChaine(); }
  // Traces are kept apart from the other lines, so that exact comparisons of Lignes don't depend
  // on what gets traced.
  void SurTrace(const QString& trace) override { Traces << trace; }
  void SurErreur(const IPtr<IInterlocuteur>&, const QString&, TypeGenresErreurInterlocuteur) override {}
  void SurEnvoiNotification(const IPtr<IInterlocuteur>&, const TGUID&, int32_t, bool& autoriser) override {
    // Sets false and leaves the value alone otherwise, so this subscriber can't lift a prohibition
    // set before it was asked.
    if (Interdire) autoriser = false;
  }
  void SurActivationConnecteur() override {}
  void SurDesactivationConnecteur() override {}
  QStringList Lignes;
  QStringList Traces;
  QString Refus;
  bool Interdire = false;
};

// Two interlocutors of one process, joined directly, B serving the test service.
struct TPaireLocale {
  // The roles are bits: 1 for A and 2 for B, so that each can be searched by its role without
  // matching the other.
  IPtr<TInterlocuteur> A = Nouvel(1);
  IPtr<TInterlocuteur> B = Nouvel(2);
  IPtr<TServiceInterlocuteurEssai> Service;
  TPaireLocale() {
    Journal.clear();
    // The interlocutor's proxy list gets the service; this member is for the tests, which set
    // AutreSource and NoterAppelant through it.
    Service = CreerInterface<TServiceInterlocuteurEssai>(B.get());
    Connecter(I(A), I(B));
  }
  ~TPaireLocale() {
    A->Liberer();
    B->Liberer();
  }
  // A calls B; the subscriber gets the answer.
  IPtr<TAbonneReponseEssai> Appeler(int32_t indice, const QByteArray& parametres, int32_t options = 0) {
    // The subscription comes first, as its number is the exchange of the request, and the annex
    // data are read afterwards: reading them closes the group of subscriptions that belong to the
    // call. Both interlocutors being in one process, the answer has arrived by the time the
    // subscriber is returned.
    const auto abonne = CreerInterface<TAbonneReponseEssai>();
    const int32_t numero = A->GetGestionnaireReponses()->Abonner(IPtr<IAbonneReponseServiceInvocable>(abonne));
    A->TraiterRequete(A->GetIdentifiant(), B->GetIdentifiant(), numero, options, IServiceInterlocuteurEssai::IID, indice,
                      parametres, A->GetDonneesAnnexes(options));
    return abonne;
  }
};

// Two "processes": A and B, each with its hop, the hops handing bytes to the other side.
struct TPaireDistante {
  IPtr<TInterlocuteur> A = Nouvel(1);
  IPtr<TInterlocuteur> B = Nouvel(2);
  IPtr<TSautEssai> SautA = CreerInterface<TSautEssai>(QStringLiteral("A"));
  IPtr<TSautEssai> SautB = CreerInterface<TSautEssai>(QStringLiteral("B"));
  IPtr<TServiceInterlocuteurEssai> Service;
  TPaireDistante() {
    Journal.clear();
    Service = CreerInterface<TServiceInterlocuteurEssai>(B.get());
    // The hops are wired before anything is announced: an announcement made while Destination is
    // null would stay in the hop, and the other side would make no image. What A sends by SautA
    // reaches B as coming from SautB, and the other way round.
    SautA->Destination = I(B);
    SautA->Jumeau = SautB.get();
    SautB->Destination = I(A);
    SautB->Jumeau = SautA.get();
    A->AnnoncerA(SautA.get());
    B->AnnoncerA(SautB.get());
  }
  ~TPaireDistante() {
    // The links are cut first, so whatever either side sends while it is released is recorded by
    // its hop and goes no further.
    SautA->Destination = nullptr;
    SautB->Destination = nullptr;
    A->Liberer();
    B->Liberer();
  }
};

// Describes a remote interlocutor of role 8, its identifier serving as target too. The steps are
// invented interlocutors with fresh GUIDs; with none, the receiver takes the route as provisional.
// The declarant of the entry keeps its default value unless a test sets it.
TypeInfoInterlocuteurConnectePortable Entree(const TGUID& id, const TGUID& origine, int32_t etapes = 0) {
  TypeInfoInterlocuteurConnectePortable entree;
  entree.Identifiant = id;
  entree.IdCible = id;
  entree.IdInterlocuteurOrig = origine;
  entree.Roles = 8;
  for (int32_t i = 0; i < etapes; ++i) {
    TypeInfoEtapeItineraire etape;
    etape.EstInterlocuteur = true;
    etape.IDInterlocuteur = TGUID::Nouveau();
    entree.InfoItineraire.append(etape);
  }
  return entree;
}

// An announcement of the entries, declared by declarant, handed to X by the hop.
void Annoncer(const IPtr<TInterlocuteur>& x, IIntermediaire* saut, const TGUID& declarant,
              const QList<TypeInfoInterlocuteurConnectePortable>& entrees, int32_t flags = FlagsMessage::EnvoiAnnonce) {
  TypeInfoInterlocuteursConnectesPortableEtDeclarant corps;
  corps.IdInterlocuteurDeclarant = declarant;
  corps.Infos = entrees;
  // The message comes from the declarant and is addressed to the common target of routing
  // messages, with exchange 0. The same body serves for an announcement and for a withdrawal: the
  // flags alone tell them apart.
  x->Transmettre(saut, declarant, IdCibleMessagesRoutage, 0, flags, EcrireInfosRoutage(corps));
}

// An unknown GUID gives a default entry, so tests check the absence of a route through its null
// Cible.
TypeInfoInterlocuteurConnecte RouteDe(const IPtr<TInterlocuteur>& x, const TGUID& id) {
  for (const TypeInfoInterlocuteurConnecte& info : x->GetInfosConnectes(nullptr, false))
    if (info.Identifiant == id) return info;
  return {};
}

// A remote loader for the image tests: a notification arrives while the proxies load.
TInterlocuteur* ImageEnPreparation = nullptr;
void ChargerProxiesEssai(TListeProxiesServicesInvocables&, IInvocateurService*, TGestionnaireInvocateursMultiplesCS* cs,
                         TypeClasseFormatSerialisation, IPtr<IGestionDonneesAnnexes>&) {
  // The proxy is registered before the notification below arrives, which leaves the state of the
  // image, still preparing, as the one reason for that notification to wait.
  cs->AjouterProxy(CreerInterface<TProxyGeneriqueServiceInvocable>(
                       TInfoServiceInvocableAuto::De<INotificationInterlocuteurEssai>(0).get(), TousTypesDeClient, true)
                       .get(),
                   apiProxyDelencheInvocateur);
  Journal << QStringLiteral("chargement");
  // Sends Signaler(2) from the image to itself while PreparerProxies is still running. The loader
  // has no parameter that names the image, hence the global pointer, which the test must set
  // beforehand.
  ImageEnPreparation->TraiterRequete(ImageEnPreparation->GetIdentifiant(), ImageEnPreparation->GetIdentifiant(), 0,
                                     FlagsMessage::Notification, INotificationInterlocuteurEssai::IID, 3, Entier(2), {});
}

class TAbonneNotificationEssai : public TObjetInterfacable, public INotificationInterlocuteurEssai {
  ORQ_INTERFACES(TAbonneNotificationEssai, TObjetInterfacable, INotificationInterlocuteurEssai)

 public:
  TAbonneNotificationEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void Signaler(int32_t n) override { Journal << QStringLiteral("Signaler %1").arg(n); }
};

// An interlocutor whose release fails after it is done.
class TInterlocuteurLiberationRatee : public TInterlocuteur {
 public:
  TInterlocuteurLiberationRatee(int32_t roles, QString nom)
      : TInterlocuteur(roles, nullptr, nullptr, false, nullptr, nullptr, false, nullptr, nullptr), FNom(std::move(nom)) {}
  void Liberer() override {
    // The real release is complete before the name is noted and the failure raised, so the
    // interlocutor is inactive even when Liberer throws. A name that begins with "échec" chooses
    // the failure.
    TInterlocuteur::Liberer();
    Journal << FNom;
    if (FNom.startsWith(QStringLiteral("échec"))) throw Exception(FNom);
  }

 private:
  QString FNom;
};


TEST(Interlocuteur, InterfacesEtIdentite) {
  const struct {
    TGUID Iid;
    const char* Texte;
  } guids[] = {
      {IIntermediaire::IID, "{F524DF84-1632-4EFC-8012-9BCBD5F45606}"},
      {IIntermediaireCommunication::IID, "{95F924F4-C372-4D35-AAC9-49350272DC39}"},
      {IInterlocuteur::IID, "{C9C09F2B-DEB1-4224-B008-D7852952F4A4}"},
      {IAbonneInterlocuteur::IID, "{9E81C8CE-FD73-4EB6-B124-7D4A04DD4EAD}"},
      {IConnecteurInterlocuteur::IID, "{0481516F-EE93-4486-9FBB-4D8C77DC26AC}"},
      {IFabriqueInvocateursInterlocuteurs::IID, "{D1558057-22F9-4E24-86F7-BAFECF3197DF}"},
      {IGestionAttenteMaxInterlocuteur::IID, "{60D12B3A-2F24-4351-99B0-8F4A5354A189}"},
      {IAvecGestionDonneesAnnexes::IID, "{0E7EF08D-1473-495A-B618-CFEE88611C80}"},
      {IGestionnaireInterlocuteurs::IID, "{6AAF7AC2-78F7-4884-A0F7-A18F86661A73}"},
      {IAbonneDeconnexions::IID, "{116812E6-6801-4EFB-9877-9D00C3BC14E9}"},
      {IGestionDeconnexions::IID, "{8F10641A-F5DF-46BA-BAC2-35453C1256CB}"},
  };
  // Pins the textual form of each interface GUID, as the two ends of a connection must agree on
  // these identifiers.
  for (const auto& g : guids) EXPECT_EQ(g.Iid.EnChaine(), QString::fromLatin1(g.Texte));
  // The subscribers are multicast: their interface is invocable, its methods numbered after IInterface's.
  EXPECT_EQ(DescriptionLocale<IAbonneInterlocuteur>()->GetGuidService(), IAbonneInterlocuteur::IID);

  const IPtr<TInterlocuteur> x = Nouvel(0);
  const QString identite = QString::fromUtf8(RefJsonObjectEnOctets(x->GetInfoProtection()));
  // Only the end of the identity is compared here: with no members from a creator, the part before
  // "type" isn't what this check is about.
  EXPECT_TRUE(identite.endsWith(QStringLiteral("\"type\":\"endpoint\",\"id\":\"%1\",\"roles\":0}")
                                    .arg(x->GetIdentifiant().EnChaine())))
      << identite.toStdString();
  // The creator's members come first.
  const auto donnee = CreerRefJsonObject(new QJsonObject{{QStringLiteral("zz"), 1}, {QStringLiteral("nom"), QStringLiteral("é")}}, true);
  const auto y = CreerInterface<TInterlocuteur>(1024, nullptr, donnee, false, nullptr, nullptr, false, nullptr, nullptr);
  // The members of the creator come out sorted by key, "nom" before "zz", since QJsonObject keeps
  // its keys in order; type, id and roles follow them.
  EXPECT_EQ(QString::fromUtf8(RefJsonObjectEnOctets(y->GetInfoProtection())),
            QStringLiteral("{\"nom\":\"é\",\"zz\":1,\"type\":\"endpoint\",\"id\":\"%1\",\"roles\":1024}")
                .arg(y->GetIdentifiant().EnChaine()));
  // An interlocutor that isn't an image is its own origin and has no declarant.
  EXPECT_EQ(y->GetIdOrigine(), y->GetIdentifiant());
  EXPECT_TRUE(y->GetIdDeclarant().EstVide());
  EXPECT_TRUE(y->ProxiesPrets());
  EXPECT_EQ(InterlocuteurDuContexte(y->GetContexteSerialisation().get()).get(), static_cast<IInterlocuteur*>(y.get()));
  // An image keeps its identity as it is given.
  const TGUID origine = TGUID::Nouveau();
  const auto image = CreerInterface<TInterlocuteur>(8, nullptr, donnee, false, nullptr, nullptr, true, &origine, &origine);
  // The very object given at creation is returned, without type, id or roles added: the identity
  // of an image describes the remote interlocutor. Its proxies aren't ready either until
  // PreparerProxies has run.
  EXPECT_EQ(image->GetInfoProtection().get(), donnee.get());
  EXPECT_FALSE(image->ProxiesPrets());
  EXPECT_EQ(image->GetIdOrigine(), origine);

  // Steps: a hop step carries no GUID; reading it back gives a null one.
  QByteArray octets;
  {
    // The formatter and its buffer live in an inner block and are gone before the bytes are
    // compared and read again by another pair.
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    const auto f = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    const auto saut = CreerInterface<TSautEssai>(QStringLiteral("h"));
    EcrireEtape(f->CommeIFormatter(), EtapeIntermediaire(saut.get()));
    f->Synchroniser();
  }
  // The text {"canal":"h"} is 13 bytes long. It follows its length, and the zero byte at the end
  // says that the step isn't an interlocutor, so no GUID comes after: 18 bytes in all.
  EXPECT_EQ(octets, Entier(13) + QByteArray("{\"canal\":\"h\"}") + QByteArray(1, '\0'));
  QBuffer lecture(&octets);
  lecture.open(QIODevice::ReadOnly);
  const auto f = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &lecture, false);
  const TypeInfoEtapeItineraire etape = LireEtape(f->CommeIFormatter(), 64);
  EXPECT_FALSE(etape.EstInterlocuteur);
  EXPECT_TRUE(etape.IDInterlocuteur.EstVide());
  EXPECT_EQ(QString::fromUtf8(RefJsonObjectEnOctets(etape.InfoProtection_)), QStringLiteral("{\"canal\":\"h\"}"));

  // Role 0 shares no bit with anybody, and a null interlocutor gives a null result rather than an
  // exception.
  EXPECT_FALSE(InterlocuteurDeRole(I(x), 0));
  EXPECT_FALSE(InterlocuteurDeRole(nullptr, 1));
  // Connecter of an inactive interlocutor does nothing.
  y->Activer(false);
  Connecter(I(x), I(y));
  EXPECT_TRUE(x->GetInterlocuteursJoignables().isEmpty());
  x->Liberer();
  image->Liberer();
}

TEST(Interlocuteur, RequetesEntreInterlocuteursLocaux) {
  TPaireLocale paire;
  EXPECT_EQ(paire.A->GetInterlocuteursJoignables(), QList<IPtr<IInterlocuteur>>{I(paire.B)});
  // The search starts at A and returns B through A's route, as the role 2 is not A's own.
  EXPECT_EQ(InterlocuteurDeRole(I(paire.A), 2).get(), static_cast<IInterlocuteur*>(paire.B.get()));
  // Doubler(21) gives 42, which is 2a 00 00 00 in little-endian order; -1 marks the only part of
  // the answer as the last.
  EXPECT_EQ(paire.Appeler(3, Entier(21))->Lignes, QStringList{QStringLiteral("données -1 2a000000")});
  // Four zero bytes are the length of an empty text. The service raises a plain Exception, which
  // the caller receives as EExceptionRendueSerialisable, even within one process; the line ends
  // with a space because the message is empty.
  EXPECT_EQ(paire.Appeler(4, Entier(0) /* empty text */)->Lignes,
            QStringList{QStringLiteral("exception EExceptionRendueSerialisable ")});
  // Exchange 0 is served and never answered, even when it fails.
  Journal.clear();
  paire.A->TraiterRequete(paire.A->GetIdentifiant(), paire.B->GetIdentifiant(), 0, 0, IServiceInterlocuteurEssai::IID, 3,
                          Entier(4), {});
  paire.A->TraiterRequete(paire.A->GetIdentifiant(), paire.B->GetIdentifiant(), 0, 0, IServiceInterlocuteurEssai::IID, 4,
                          Entier(0), {});
  // The journal shows that both calls were served, and the empty manager on the next line that A
  // was left waiting for nothing.
  EXPECT_EQ(Journal, (QStringList{QStringLiteral("Doubler 4"), QStringLiteral("Echouer")}));
  EXPECT_TRUE(paire.A->GetGestionnaireReponses()->EstVide());
  // No answer expected: the call is served and nothing comes back.
  EXPECT_TRUE(paire.Appeler(3, Entier(1), FlagsMessage::SansReponse)->Lignes.isEmpty());

  // An unknown target is answered through the routes.
  const TGUID inconnu = TGUID::Nouveau();
  const auto abonne = CreerInterface<TAbonneReponseEssai>();
  const int32_t numero = paire.B->GetGestionnaireReponses()->Abonner(IPtr<IAbonneReponseServiceInvocable>(abonne));
  // No route leads to the target, so the failure must come back to the subscription under its
  // number, as an answer would, instead of being raised to the caller.
  paire.B->TraiterRequete(paire.B->GetIdentifiant(), inconnu, numero, 0, IServiceInterlocuteurEssai::IID, 3, Entier(1), {});
  EXPECT_EQ(abonne->Lignes, QStringList{"exception ERoutageImpossible Routage impossible vers " + inconnu.EnChaine()});

  // A response with 0x40 addressed to A goes back to the interlocutor named as its source.
  const auto retour = CreerInterface<TAbonneReponseEssai>();
  const int32_t n = paire.B->GetGestionnaireReponses()->Abonner(IPtr<IAbonneReponseServiceInvocable>(retour));
  // The subscription is held by B while the response is handed to A as its target. The flag sends
  // it back to B, the source named in the message, where it is delivered as a last part: 6f6b is
  // "ok".
  paire.A->TraiterReponse(paire.B->GetIdentifiant(), paire.A->GetIdentifiant(), n, FlagsMessage::RetourExpediteur, 0,
                          QByteArray("ok"));
  EXPECT_EQ(retour->Lignes, QStringList{QStringLiteral("données -1 6f6b")});
}

TEST(Interlocuteur, RequetesALaTraverseeDeSauts) {
  TPaireDistante paire;
  // Each side made an image of the other, joined to it.
  ASSERT_EQ(paire.A->GetInterlocuteursJoignables().size(), 1);
  const IPtr<IInterlocuteur> imageB = paire.A->GetInterlocuteursJoignables()[0];
  EXPECT_TRUE(imageB->EstImage());
  // The image has an identity of its own among the images of A, but keeps the GUID of B as its
  // origin and, B having announced itself, as its declarant.
  EXPECT_EQ(imageB->GetIdOrigine(), paire.B->GetIdentifiant());
  EXPECT_EQ(imageB->GetIdDeclarant(), paire.B->GetIdentifiant());
  EXPECT_EQ(imageB->GetRoles(), 2);
  EXPECT_EQ(paire.A->GetIdentifiantsImages().size(), 1);  // the image B holds of A

  // Forgets the announcements exchanged at construction, so that the counts below concern the call
  // alone.
  paire.SautA->Messages.clear();
  paire.SautB->Messages.clear();
  const auto abonne = CreerInterface<TAbonneReponseEssai>();
  const int32_t numero = paire.A->GetGestionnaireReponses()->Abonner(IPtr<IAbonneReponseServiceInvocable>(abonne));
  paire.A->TraiterRequete(paire.A->GetIdentifiant(), paire.B->GetIdentifiant(), numero, 0, IServiceInterlocuteurEssai::IID,
                          3, Entier(-7), {});
  // Twice -7 is -14, or fffffff2 in 32 bits, sent with the lowest byte first.
  EXPECT_EQ(abonne->Lignes, QStringList{QStringLiteral("données -1 f2ffffff")});
  ASSERT_EQ(paire.SautA->Messages.size(), 1);
  const TMessageEssai& requete = paire.SautA->Messages[0];
  EXPECT_EQ(requete.Flags, FlagsMessage::Requete);
  // The body that crosses is exactly the 28 bytes of the fixed part followed by the 4 bytes of the
  // parameter; with no annex data their size is 0.
  EXPECT_EQ(requete.Donnees, Requete(IServiceInterlocuteurEssai::IID, 3, Entier(-7)));
  ASSERT_EQ(paire.SautB->Messages.size(), 1);
  EXPECT_EQ(paire.SautB->Messages[0].Flags, FlagsMessage::Reponse | FlagsMessage::DepuisLien);
  // A response begins with one byte, 0 for data, then the size and the data themselves: 1 + 4 + 4
  // bytes here.
  EXPECT_EQ(paire.SautB->Messages[0].Donnees, QByteArray(1, '\0') + Entier(4) + Entier(-14));

  // A served failure travels back as the exception it was.
  const auto echec = CreerInterface<TAbonneReponseEssai>();
  const int32_t n = paire.A->GetGestionnaireReponses()->Abonner(IPtr<IAbonneReponseServiceInvocable>(echec));
  // The text parameter is written as its length, 3, and its bytes. Its message must come back
  // unchanged across the two hops.
  paire.A->TraiterRequete(paire.A->GetIdentifiant(), paire.B->GetIdentifiant(), n, 0, IServiceInterlocuteurEssai::IID, 4,
                          Entier(3) + QByteArray("non"), {});
  EXPECT_EQ(echec->Lignes, QStringList{QStringLiteral("exception EExceptionRendueSerialisable non")});
}

TEST(Interlocuteur, MessagesMalFormes) {
  const IPtr<TInterlocuteur> x = Nouvel();
  const auto saut = CreerInterface<TSautEssai>(QStringLiteral("h"));
  const QString requete = QStringLiteral("La requête a un format incorrect.");
  const QString reponse = QStringLiteral("La réponse a un format incorrect.");
  const QByteArray valide = Requete(IServiceInterlocuteurEssai::IID, 3, Entier(1), QByteArray(2, 'a'));
  // Each body breaks one rule: 27 bytes are one short of the fixed part; one byte is left over; a
  // size is negative; no kind is given, which counts as a bad request; a notification also carries
  // SansReponse. A response of 4 bytes lacks its 5-byte head, another announces 2 bytes and holds
  // 1; the tunnel data announce 3 and hold 2, and the closing has 15 bytes of a 16-byte GUID.
  const struct {
    int32_t Flags;
    QByteArray Donnees;
    QString Message;
  } cas[] = {
      {FlagsMessage::Requete, QByteArray(27, '\0'), requete},
      {FlagsMessage::Requete, valide + 'x', requete},
      {FlagsMessage::Requete, Guid({}) + Entier(3) + Entier(-1) + Entier(0), requete},
      {0, QByteArray(), requete},
      {FlagsMessage::Notification | FlagsMessage::SansReponse, valide, requete},
      {FlagsMessage::Reponse, QByteArray(4, '\0'), reponse},
      {FlagsMessage::Reponse, QByteArray(1, '\0') + Entier(2) + "a", reponse},
      {FlagsMessage::DonneesTunnel, Guid({}) + Entier(3) + "ab", reponse},
      {FlagsMessage::FermetureTunnel, QByteArray(15, '\0'), reponse},
  };
  // The failure goes up to the hop that delivered the message, though the exchange is 1: what
  // can't be read isn't answered.
  for (const auto& c : cas)
    EXPECT_EQ(MessageLeve<EExceptionSerialisable>(
                  [&] { x->Transmettre(saut.get(), TGUID::Nouveau(), x->GetIdentifiant(), 1, c.Flags, c.Donnees); }),
              c.Message)
        << c.Flags;
  EXPECT_TRUE(saut->Messages.isEmpty());

  // A request expecting an answer from a source without route is answered straight back on its hop.
  const TGUID source = TGUID::Nouveau();
  // The interlocutor knows no route toward this source, so it can't answer by routing. It uses the
  // hop of arrival, the one place from which the source is known to be reachable.
  x->Transmettre(saut.get(), source, x->GetIdentifiant(), 9, FlagsMessage::Requete | FlagsMessage::CleIntegree, valide);
  ASSERT_EQ(saut->Messages.size(), 1);
  const TMessageEssai& m = saut->Messages[0];
  // Source and target are swapped, the exchange 9 is kept so that the caller finds its
  // subscription, and CleIntegree is carried over from the request.
  EXPECT_EQ(std::tuple(m.Source, m.Cible, m.Echange, m.Flags),
            std::tuple(x->GetIdentifiant(), source, 9, FlagsMessage::Reponse | FlagsMessage::CleIntegree));
  // The byte 1 announces an exception where 0 announces data. The exception itself starts at
  // offset 5, after this byte and the 4 bytes of its size.
  ASSERT_EQ(m.Donnees.at(0), 1);
  const std::unique_ptr<Exception> e = x->LireException(m.Donnees.mid(5));
  EXPECT_EQ(QString::fromLatin1(e->ClassName()), QStringLiteral("ERoutageImpossibleSilencieux"));
  EXPECT_EQ(e->Message(), "Routage impossible depuis " + source.EnChaine());
  // Bytes that do not read as an exception still give one.
  EXPECT_TRUE(x->LireException(QByteArray("xyz"))->Message().startsWith(
      QStringLiteral("Une exception s'est produite mais n'a pas pu être transmise (")));

  // Once deactivated, the interlocutor refuses with an exception raised directly to the caller,
  // before it looks at the target.
  x->Activer(false);
  EXPECT_EQ(MessageLeve<Exception>([&] {
              x->TraiterRequete(source, source, 1, 0, IServiceInterlocuteurEssai::IID, 3, {}, {});
            }),
            QStringLiteral("Le canal de communication a été fermé."));
}

TEST(Interlocuteur, AppelantRestaureAutourDesRequetesImbriquees) {
  for (const bool interieurEchoue : {false, true}) {
    TPaireLocale paire;
    // The inner request claims to come from B itself, a source different from A, so the journal
    // lines can tell the two callers apart.
    paire.Service->AutreSource = paire.B->GetIdentifiant();
    paire.Service->NoterAppelant = true;
    Journal.clear();
    // The parameters are the exchange of the inner request, 0, then one byte for the boolean.
    const auto abonne = paire.Appeler(5, Entier(0) + QByteArray(1, interieurEchoue ? 1 : 0));
    const QString a = paire.A->GetIdentifiant().EnChaine();
    const QString b = QStringLiteral(" par ") + paire.B->GetIdentifiant().EnChaine();
    // The caller must read A, then B inside the inner request, then A again. The final 1 is the
    // exchange of the outer call, the first number that A's manager gives, and must survive the
    // inner exchange 0, whether or not the inner method raised.
    const QStringList attendu{QStringLiteral("avant ") + a, (interieurEchoue ? QStringLiteral("Echouer") : QStringLiteral("Doubler 5")) + b,
                              QStringLiteral("après ") + a + QStringLiteral(" 1")};
    EXPECT_EQ(Journal, attendu);
    EXPECT_EQ(abonne->Lignes.size(), 1);
    // Outside any served request there is no caller: the GUID is null again once the call is over.
    EXPECT_TRUE(paire.B->GetIdAppelant().EstVide());
  }
}

TEST(Interlocuteur, BlocageDesSources) {
  // Replaces the clock for the length of the test, so that minutes pass without waiting.
  THorlogeFactice horloge;
  TPaireLocale paire;
  // The duration is in minutes while the clock advances in milliseconds: after 59999 ms the source
  // is still blocked, and 2 ms more make 60001, past the end.
  paire.B->BloquerSource(paire.A->GetIdentifiant(), 1, QStringLiteral("une minute"));
  EXPECT_EQ(paire.Appeler(3, Entier(1))->Lignes,
            QStringList{QStringLiteral("exception EExceptionRendueSerialisable une minute")});
  horloge.Avancer(59999);
  EXPECT_EQ(paire.Appeler(3, Entier(1))->Lignes.size(), 1);
  // An exception alone wouldn't prove that the service was left untouched; the empty journal does.
  EXPECT_TRUE(Journal.isEmpty());
  horloge.Avancer(2);
  EXPECT_EQ(paire.Appeler(3, Entier(1))->Lignes, QStringList{QStringLiteral("données -1 02000000")});

  // A duration of 0 blocks without end: the advance of 2 to the power 50 ms below is more than
  // 35,000 years, and the source is still refused.
  paire.B->BloquerSource(paire.A->GetIdentifiant(), 0, QStringLiteral("toujours"));
  horloge.Avancer(int64_t{1} << 50);
  EXPECT_EQ(paire.Appeler(3, Entier(1))->Lignes,
            QStringList{QStringLiteral("exception EExceptionRendueSerialisable toujours")});
}

// Annex data that cannot be written.
class TGestionAnnexesEnEchecEssai : public TObjetInterfacable, public IGestionDonneesAnnexes {
  ORQ_INTERFACES(TGestionAnnexesEnEchecEssai, TObjetInterfacable, IGestionDonneesAnnexes)

 public:
  TGestionAnnexesEnEchecEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Fails as soon as the data of a call are asked for, before that call has anything to send.
  void EcrireDonneesAnnexes(IFormatter*, int32_t) override { throw Exception(QStringLiteral("annexes illisibles")); }
  IPtr<ITransactionBackendServices> LireDonneesAnnexes(IFormatter*, int32_t) override { return nullptr; }
};

// Withdrawn routes take their sources' blocks with them: the same interlocutor, announced again, is served.
TEST(Interlocuteur, LeRetraitDesRoutesLeveLesBlocagesDeLaSource) {
  TPaireLocale paire;
  paire.B->BloquerSource(paire.A->GetIdentifiant(), 0, QStringLiteral("bloqué"));
  EXPECT_EQ(paire.Appeler(3, Entier(1))->Lignes, QStringList{QStringLiteral("exception EExceptionRendueSerialisable bloqué")});
  // Deactivating A withdraws its route from B, which drops the block with no end set above.
  // Activating it again doesn't restore the routes, so the two must be joined a second time.
  paire.A->Activer(false);
  paire.A->Activer(true);
  Connecter(I(paire.A), I(paire.B));
  EXPECT_EQ(paire.Appeler(3, Entier(1))->Lignes, QStringList{QStringLiteral("données -1 02000000")});
}

// A served call that must stop the communication is not answered: it goes up to the channel that brought it.
TEST(Interlocuteur, UnArretNecessaireRemonteAuCanal) {
  TPaireDistante paire;
  paire.SautB->Messages.clear();
  EXPECT_EQ(MessageLeve<EExceptionArretServeurNecessaire>([&] {
              // The request is handed to B directly, with the test in the place of the channel, so
              // the exception can be caught here. It has exchange 1 and would normally get an
              // answer; the hop of B must stay empty all the same.
              paire.B->Transmettre(paire.SautB.get(), paire.A->GetIdentifiant(), paire.B->GetIdentifiant(), 1,
                                   FlagsMessage::Requete, Requete(IServiceInterlocuteurEssai::IID, 6, {}));
            }),
            QStringLiteral("arrêt"));
  EXPECT_TRUE(paire.SautB->Messages.isEmpty());
}

// The connector of an interlocutor follows its activation.
class TConnecteurInterlocuteurEssai : public TObjetInterfacable, public IConnecteurInterlocuteur {
  ORQ_INTERFACES(TConnecteurInterlocuteurEssai, TObjetInterfacable, IConnecteurInterlocuteur)

 public:
  TConnecteurInterlocuteurEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool GetActif() override { return Actif; }
  void ChangerActivation(bool actif) override {
    // Every change asked for is noted, even one that repeats the present state, so the exact lists
    // in the test also show that no superfluous call was made.
    Actif = actif;
    Lignes << (actif ? QStringLiteral("actif") : QStringLiteral("inactif"));
  }
  IPtr<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() override { return nullptr; }
  // Starts active, which is what ConnecteurActif reports before the interlocutor has been told
  // anything.
  bool Actif = true;
  QStringList Lignes;
};

TEST(Interlocuteur, LeConnecteurSuitLActivation) {
  const auto connecteur = CreerInterface<TConnecteurInterlocuteurEssai>();
  const auto x = CreerInterface<TInterlocuteur>(0, static_cast<IConnecteurInterlocuteur*>(connecteur.get()), nullptr, false,
                                                nullptr, nullptr, false, nullptr, nullptr);
  EXPECT_TRUE(x->ConnecteurActif());
  x->Activer(false);
  EXPECT_EQ(connecteur->Lignes, QStringList{QStringLiteral("inactif")});
  EXPECT_FALSE(x->ConnecteurActif());
  x->SetConnecteurActif(true);
  EXPECT_EQ(connecteur->Lignes, (QStringList{QStringLiteral("inactif"), QStringLiteral("actif")}));
  // The link works in both directions: deactivating the interlocutor turned its connector off, and
  // turning the connector on again makes the interlocutor active.
  EXPECT_TRUE(x->EstActif());
  x->Liberer();
}

// The own context is remade over a new parent, and after a deactivation.
TEST(Interlocuteur, LeContexteSuitSonParent) {
  const IPtr<TInterlocuteur> x = Nouvel();
  // The context is kept by a counted pointer: freed, it could leave its address to the next one,
  // and the comparisons by address below would prove nothing.
  const IPtr<IContexteSerialisation> premier = x->GetContexteSerialisation();
  EXPECT_EQ(x->GetContexteSerialisation().get(), premier.get());
  const auto parent = CreerInterface<TContexteSerialisation>(nullptr);
  x->SetContexteParent(parent.get());
  const IPtr<IContexteSerialisation> second = x->GetContexteSerialisation();
  EXPECT_NE(second.get(), premier.get());
  // The new context has another parent but must still lead to the same interlocutor.
  EXPECT_EQ(InterlocuteurDuContexte(second.get()).get(), static_cast<IInterlocuteur*>(x.get()));
  // Nothing but this round trip happens between the two readings, so the new context can come from
  // nowhere else.
  x->Activer(false);
  x->Activer(true);
  EXPECT_NE(x->GetContexteSerialisation().get(), second.get());
  x->Liberer();
}

// The callbacks subscribed for a call that was sent are no longer its: a later call whose annex data fail
// abandons only its own.
TEST(Interlocuteur, UnEchecDesDonneesAnnexesNAbandonneQueLesAbonnementsDeSonAppel) {
  const IPtr<TInterlocuteur> x = Nouvel();
  const auto envoye = CreerInterface<TAbonneReponseEssai>();
  x->GetGestionnaireReponses()->Abonner(IPtr<IAbonneReponseServiceInvocable>(envoye));
  // Reads the annex data successfully, as a call that is sent does. This closes the group of
  // recent subscriptions, and the one of envoye is no longer among them.
  x->GetDonneesAnnexes(0);
  x->SetGestionDonneesAnnexes(CreerInterface<TGestionAnnexesEnEchecEssai>().get());
  const auto perdu = CreerInterface<TAbonneReponseEssai>();
  x->GetGestionnaireReponses()->Abonner(IPtr<IAbonneReponseServiceInvocable>(perdu));
  // The failure goes up to the caller and also ends the recent subscription as abandoned, with the
  // same message; otherwise perdu would wait for the answer to a call that never left.
  EXPECT_EQ(MessageLeve<Exception>([&] { x->GetDonneesAnnexes(0); }), QStringLiteral("annexes illisibles"));
  EXPECT_EQ(perdu->Lignes, QStringList{QStringLiteral("fin 1 annexes illisibles")});
  EXPECT_TRUE(envoye->Lignes.isEmpty());
  x->Liberer();
}

TEST(Interlocuteur, DesactivationTermineLesAttentes) {
  TPaireLocale paire;
  const auto premier = CreerInterface<TAbonneReponseEssai>();
  const auto second = CreerInterface<TAbonneReponseEssai>();
  paire.A->GetGestionnaireReponses()->Abonner(IPtr<IAbonneReponseServiceInvocable>(premier));
  paire.A->GetGestionnaireReponses()->Abonner(IPtr<IAbonneReponseServiceInvocable>(second));
  // Neither subscription has a request on its way; the deactivation ends them all the same, as
  // abandoned and with the message of a closed channel.
  paire.A->Activer(false);
  const QStringList fin{QStringLiteral("fin 1 Le canal de communication a été fermé.")};
  EXPECT_EQ(premier->Lignes, fin);
  EXPECT_EQ(second->Lignes, fin);
  EXPECT_FALSE(paire.A->EstActif());
  // B lost its route to A.
  EXPECT_TRUE(paire.B->GetInterlocuteursJoignables().isEmpty());
  paire.A->Activer(true);
  EXPECT_TRUE(paire.A->EstActif());
  // Activity comes back, the routes don't: another Connecter is needed before anything can be
  // reached.
  EXPECT_TRUE(paire.A->GetInterlocuteursJoignables().isEmpty());
}

TEST(Interlocuteur, AbonnesContraintesEtNotifications) {
  const IPtr<TInterlocuteur> x = Nouvel();
  const auto abonne = CreerInterface<TAbonneInterlocuteurEssai>();
  x->GetAbonnes()->AjouterAbonne(abonne.get());
  EXPECT_NO_THROW(x->VerifierContraintesApplicatives());
  abonne->Refus = QStringLiteral("refusé");
  EXPECT_EQ(MessageLeve<EExceptionSerialisable>([&] { x->VerifierContraintesApplicatives(); }), QStringLiteral("refusé"));

  const TGUID exclusif = TGUID::Nouveau();
  // While no exclusive target is set, the flag restricts nothing.
  EXPECT_TRUE(x->AutoriserEnvoiNotification(TGUID::Nouveau(), FlagsMessage::CibleExclusive));
  x->SetIdCibleExclusive(exclusif);
  EXPECT_FALSE(x->AutoriserEnvoiNotification(TGUID::Nouveau(), FlagsMessage::CibleExclusive));
  EXPECT_TRUE(x->AutoriserEnvoiNotification(exclusif, FlagsMessage::CibleExclusive));
  // Without the flag the exclusive target is ignored, and any target is accepted.
  EXPECT_TRUE(x->AutoriserEnvoiNotification(TGUID::Nouveau(), 0));
  abonne->Interdire = true;
  // The subscriber is asked in addition to the test on the target: its refusal wins even for the
  // exclusive target.
  EXPECT_FALSE(x->AutoriserEnvoiNotification(exclusif, FlagsMessage::CibleExclusive));
  x->Liberer();
}

TEST(Interlocuteur, NotificationsEnAttenteDesProxiesDUneImage) {
  Journal.clear();
  const TGUID origine = TGUID::Nouveau();
  const auto image = CreerInterface<TInterlocuteur>(8, nullptr, nullptr, false, nullptr, nullptr, true, &origine, nullptr);
  const auto abonne = CreerInterface<TAbonneNotificationEssai>();
  image->GetGestionnaireInvocateursMultiples()->Invocateur<INotificationInterlocuteurEssai>()->AjouterAbonne(abonne.get());
  ImageEnPreparation = image.get();
  // The loader is set for the whole class and not for one image, so each test that sets it puts it
  // back to null after use.
  TInterlocuteur::DefinirServicesDistants(&ChargerProxiesEssai, nullptr);
  const TGUID id = image->GetIdentifiant();
  // The proxies aren't loaded yet, so this notification is kept: the journal stays empty, and no
  // exception is raised.
  image->TraiterRequete(id, id, 0, FlagsMessage::Notification, INotificationInterlocuteurEssai::IID, 3, Entier(1), {});
  EXPECT_TRUE(Journal.isEmpty());
  image->PreparerProxies(nullptr);
  TInterlocuteur::DefinirServicesDistants(nullptr, nullptr);
  EXPECT_TRUE(image->ProxiesPrets());
  image->TraiterRequete(id, id, 0, FlagsMessage::Notification, INotificationInterlocuteurEssai::IID, 3, Entier(3), {});
  // The loader runs first. Then the notifications kept are delivered in their order of arrival: 1
  // from before the loading, 2 from within it. The last, 3, comes when the proxies are ready and
  // passes directly.
  EXPECT_EQ(Journal, (QStringList{QStringLiteral("chargement"), QStringLiteral("Signaler 1"), QStringLiteral("Signaler 2"),
                                  QStringLiteral("Signaler 3")}));
  // Releasing the proxies leaves the image alive but sends it back to the state before its
  // preparation.
  image->LibererProxies(nullptr);
  EXPECT_FALSE(image->ProxiesPrets());
  image->Liberer();
}

// The first loading of the remote proxies fails, the next succeeds.
int ChargementsEssai = 0;
void ChargerProxiesUneFoisEnEchec(TListeProxiesServicesInvocables&, IInvocateurService*, TGestionnaireInvocateursMultiplesCS*,
                                  TypeClasseFormatSerialisation, IPtr<IGestionDonneesAnnexes>&) {
  // The counter goes up before the raise, so the second loading finds 1 and passes. The test sets
  // it to 0 first and expects 2 at the end, which shows that the loader really ran twice.
  if (ChargementsEssai++ == 0) throw Exception(QStringLiteral("chargement impossible"));
}

// A failed preparation leaves the image as it was before: it can be prepared again.
TEST(Interlocuteur, UnePreparationRateeDesProxiesPeutEtreReprise) {
  const TGUID origine = TGUID::Nouveau();
  const auto image = CreerInterface<TInterlocuteur>(8, nullptr, nullptr, false, nullptr, nullptr, true, &origine, nullptr);
  ChargementsEssai = 0;
  TInterlocuteur::DefinirServicesDistants(&ChargerProxiesUneFoisEnEchec, nullptr);
  EXPECT_EQ(MessageLeve<Exception>([&] { image->PreparerProxies(nullptr); }), QStringLiteral("chargement impossible"));
  EXPECT_FALSE(image->ProxiesPrets());
  image->PreparerProxies(nullptr);
  TInterlocuteur::DefinirServicesDistants(nullptr, nullptr);
  EXPECT_EQ(ChargementsEssai, 2);
  EXPECT_TRUE(image->ProxiesPrets());
  image->Liberer();
}

// Writes the call's options and a text as the annex data of every call.
class TGestionAnnexesInterlocuteurEssai : public TObjetSerialisable, public IGestionDonneesAnnexes {
  ORQ_INTERFACES(TGestionAnnexesInterlocuteurEssai, TObjetSerialisable, IGestionDonneesAnnexes)
  ORQ_SERIALISABLE(TGestionAnnexesInterlocuteurEssai)

 public:
  explicit TGestionAnnexesInterlocuteurEssai(bool = true) : TObjetSerialisable(true) {}
  void EcrireDonneesAnnexes(IFormatter* f, int32_t options) override {
    // The options come first, so two calls with different options give different bytes; the text
    // has an accented letter, to make its size in bytes differ from its length in characters.
    f->EcrireInteger(options);
    f->EcrireChaine(QStringLiteral("annexé"));
  }
  IPtr<ITransactionBackendServices> LireDonneesAnnexes(IFormatter*, int32_t) override { return nullptr; }
};

void ChargerGestionAnnexesEssai(TListeProxiesServicesInvocables&, IInvocateurService*, TGestionnaireInvocateursMultiplesCS*,
                                TypeClasseFormatSerialisation, IPtr<IGestionDonneesAnnexes>& gestion) {
  // Loads no proxy at all: the manager handed back through this parameter is the one thing the
  // image gets.
  gestion = IPtr<IGestionDonneesAnnexes>(CreerInterface<TGestionAnnexesInterlocuteurEssai>().get());
}

// The annex data of a call are the manager's bytes at every call and from any thread; those handed out are
// not written over by a later call, nor those given back while still held.
TEST(Interlocuteur, DonneesAnnexesDuGestionnaireAChaqueAppel) {
  const TGUID origine = TGUID::Nouveau();
  const auto image = CreerInterface<TInterlocuteur>(8, nullptr, nullptr, false, nullptr, nullptr, true, &origine, nullptr);
  // Without a manager a call simply has no annex data.
  EXPECT_TRUE(image->GetDonneesAnnexes(0).isEmpty());
  TInterlocuteur::DefinirServicesDistants(&ChargerGestionAnnexesEssai, nullptr);
  image->PreparerProxies(nullptr);
  TInterlocuteur::DefinirServicesDistants(nullptr, nullptr);
  // The expected bytes are the options on 4 bytes, the size 7 and the text: "annexé" has six
  // letters, but its last one takes two bytes in UTF-8.
  const auto attendu = [](int32_t options) { return Entier(options) + Entier(7) + QByteArray("annex\xc3\xa9"); };
  // Kept across the three calls that follow: if they wrote into the same array, the comparison
  // after the loop would see the options 0 or 5 instead of 0x20.
  const QByteArray premier = image->GetDonneesAnnexes(0x20);
  for (int32_t options : {0, 5, 0x20}) EXPECT_EQ(image->GetDonneesAnnexes(options), attendu(options)) << options;
  EXPECT_EQ(premier, attendu(0x20));
  // Given back, their array serves the next call; given back while someone else holds it, it stays theirs.
  QByteArray rendu = image->GetDonneesAnnexes(5);
  // The address of the bytes is noted before they are given back, to check that the next call
  // takes up the same array rather than a new one.
  const char* place = rendu.constData();
  image->RendreDonneesAnnexes(std::move(rendu));
  QByteArray suivant = image->GetDonneesAnnexes(0x20);
  EXPECT_EQ(suivant.constData(), place);
  // A copy of a QByteArray shares its bytes, so the array given back on the next line still has
  // another holder. Reusing it would change gardees, which is compared after the next call.
  const QByteArray gardees = suivant;
  image->RendreDonneesAnnexes(std::move(suivant));
  EXPECT_EQ(image->GetDonneesAnnexes(5), attendu(5));
  EXPECT_EQ(gardees, attendu(0x20));
  QByteArray duFil;
  // The thread is joined within the statement, so its result is complete when it is compared
  // below.
  std::thread([&] { duFil = image->GetDonneesAnnexes(9); }).join();
  EXPECT_EQ(duFil, attendu(9));
  image->LibererProxies(nullptr);
  image->Liberer();
}

TEST(RoutageInterlocuteur, CorpsDesMessagesDeRoutage) {
  const IPtr<TInterlocuteur> x = Nouvel(4);
  const auto saut = CreerInterface<TSautEssai>(QStringLiteral("h"));
  x->AnnoncerA(saut.get());
  ASSERT_EQ(saut->Messages.size(), 1);
  const TMessageEssai& m = saut->Messages[0];
  // An announcement isn't an exchange: its number is 0, and it goes to the common target of
  // routing messages and not to a given interlocutor.
  EXPECT_EQ(std::tuple(m.Source, m.Cible, m.Echange, m.Flags),
            std::tuple(x->GetIdentifiant(), IdCibleMessagesRoutage, 0, 0x521));
  const QByteArray identite = RefJsonObjectEnOctets(x->GetInfoProtection());
  const QByteArray id = Guid(x->GetIdentifiant());
  // After the integer 2 come the declarant and the count of entries. The entry holds four GUIDs,
  // the last one null here, the roles, the identity after its size, another GUID and the count of
  // steps. The two steps are the interlocutor, with an empty identity, the byte 1 and its GUID,
  // then the hop, with its identity of 13 bytes and the byte 0.
  const QByteArray attendu = Entier(2) + id + Entier(1) + id + id + id + Guid({}) + Entier(4) + Entier(identite.size()) +
                             identite + Guid({}) + Entier(2) + Entier(0) + QByteArray(1, 1) + id + Entier(13) +
                             QByteArray("{\"canal\":\"h\"}") + QByteArray(1, 0);
  EXPECT_EQ(m.Donnees.toHex(), attendu.toHex());

  const QString incorrect = QStringLiteral("Les informations de routage ont un format incorrect");
  // The first integer must be 2, so 1 and 3 are refused. The two other bodies announce 25 entries
  // and -1 entries with nothing behind the count.
  for (const QByteArray& corps : {Entier(1) + id + Entier(0), Entier(3) + id + Entier(0), Entier(2) + id + Entier(25),
                                  Entier(2) + id + Entier(-1)})
    EXPECT_EQ(MessageLeve<Exception>([&] { LireInfosRoutage(corps); }), incorrect);
  // Caps on what a peer announces, checked before anything is allocated.
  TypeInfoInterlocuteursConnectesPortableEtDeclarant trop;
  // One step more than the limit accepted on reading. Writing doesn't check it, which lets the
  // test build such a body.
  trop.Infos.append(Entree(TGUID::Nouveau(), TGUID::Nouveau(), TReglagesRoutage::NbMaxEtapes() + 1));
  EXPECT_EQ(MessageLeve<Exception>([&] { LireInfosRoutage(EcrireInfosRoutage(trop)); }), incorrect);
  const QByteArray etapesNegatives = Entier(2) + id + Entier(1) + id + id + id + id + Entier(0) + Entier(0) + Guid({}) + Entier(-1);
  EXPECT_EQ(MessageLeve<Exception>([&] { LireInfosRoutage(etapesNegatives); }), QStringLiteral("Erreur de lecture du flux"));
  // The identity announces 0x7FFFFFF0 bytes, nearly 2 GiB, and the body stops there. The reading
  // has to fail on the size and not try to make room for it.
  const QByteArray grande = Entier(2) + id + Entier(1) + id + id + id + id + Entier(0) + Entier(0x7FFFFFF0);
  EXPECT_EQ(MessageLeve<Exception>([&] { LireInfosRoutage(grande); }), QStringLiteral("Erreur de lecture du flux"));
  const auto lu = LireInfosRoutage(m.Donnees);
  ASSERT_EQ(lu.Infos.size(), 1);
  EXPECT_EQ(RefJsonObjectEnOctets(lu.Infos[0].InfoProtection), identite);

  // A probe for a GUID without route is answered with its withdrawal.
  const TGUID inconnu = TGUID::Nouveau();
  x->Transmettre(saut.get(), TGUID::Nouveau(), inconnu, 0, FlagsMessage::EnvoiSonde, {});
  ASSERT_EQ(saut->Messages.size(), 2);
  // The answer to the probe is a withdrawal sent on the hop that asked: the declarant is this
  // interlocutor, and the GUID looked for stands both as identifier and as target.
  EXPECT_EQ(saut->Messages[1].Flags, 0x122);
  const auto retrait = LireInfosRoutage(saut->Messages[1].Donnees);
  EXPECT_EQ(retrait.IdInterlocuteurDeclarant, x->GetIdentifiant());
  ASSERT_EQ(retrait.Infos.size(), 1);
  EXPECT_EQ(std::pair(retrait.Infos[0].Identifiant, retrait.Infos[0].IdCible), std::pair(inconnu, inconnu));
  x->Liberer();
}

TEST(RoutageInterlocuteur, RoutesProvisoiresEtImages) {
  const IPtr<TInterlocuteur> x = Nouvel();
  const auto saut = CreerInterface<TSautEssai>(QStringLiteral("h"));
  const auto abonne = CreerInterface<TAbonneInterlocuteurEssai>();
  x->GetAbonnes()->AjouterAbonne(abonne.get());
  const TGUID declarant = TGUID::Nouveau();
  const TGUID origine = TGUID::Nouveau();
  const TGUID alias = TGUID::Nouveau();
  // Two identifiers lead to the same remote interlocutor: its own and an alias. Both entries have
  // the same origin, and the image is made once for each origin.
  Annoncer(x, saut.get(), declarant, {Entree(origine, origine), Entree(alias, origine)});
  // One image for the two entries of one origin.
  ASSERT_EQ(x->GetInterlocuteursJoignables().size(), 1);
  const IPtr<IInterlocuteur> image = x->GetInterlocuteursJoignables()[0];
  EXPECT_EQ(RouteDe(x, alias).Cible, image);
  EXPECT_EQ(image->GetIdDeclarant(), declarant);
  EXPECT_EQ(image->GetRoles(), 8);
  // Without steps the route is provisional; a later announcement fills it.
  EXPECT_TRUE(x->GetItineraire(alias).isEmpty());
  Annoncer(x, saut.get(), declarant, {Entree(alias, origine, 2)});
  const TypeInfoItineraire itineraire = x->GetItineraire(alias);
  // The two steps announced are followed by a third that the receiver adds, the hop by which the
  // route came, which is why the last one isn't an interlocutor.
  ASSERT_EQ(itineraire.size(), 3);
  EXPECT_FALSE(itineraire[2].EstInterlocuteur);

  // The image's calls end when the remote interlocutor's route goes; its aliases go with it.
  const auto attente = CreerInterface<TAbonneReponseEssai>();
  image->GetGestionnaireReponses()->Abonner(IPtr<IAbonneReponseServiceInvocable>(attente));
  // Only the origin is named in the withdrawal; the alias was announced separately and must
  // disappear too, as it leads to the same image.
  Annoncer(x, saut.get(), declarant, {Entree(origine, origine)}, FlagsMessage::EnvoiRetrait);
  EXPECT_FALSE(image->EstActif());
  EXPECT_EQ(attente->Lignes, QStringList{QStringLiteral("fin 1 Le canal de communication a été fermé.")});
  EXPECT_TRUE(x->GetInterlocuteursJoignables().isEmpty());
  // The one entry left is the interlocutor's own.
  EXPECT_EQ(x->GetInfosConnectes(nullptr, false).size(), 1);

  // An announcement of the interlocutor itself gives it an image identifier.
  abonne->Lignes.clear();
  const TGUID chezLAutre = TGUID::Nouveau();
  // The origin of the entry is x itself: the other side says under which identifier it holds an
  // image of x. No route results from it, but an identifier in the list of images, of which the
  // subscribers are told.
  TypeInfoInterlocuteurConnectePortable moi = Entree(chezLAutre, x->GetIdOrigine());
  Annoncer(x, saut.get(), declarant, {moi});
  EXPECT_EQ(x->GetIdentifiantsImages(), QList<TGUID>{chezLAutre});
  EXPECT_EQ(abonne->Lignes, QStringList{"ajout " + chezLAutre.EnChaine()});
  x->Liberer();
  // The release withdraws the identifiers of images still held and tells the subscribers of each
  // one.
  EXPECT_EQ(abonne->Lignes.last(), "suppression " + chezLAutre.EnChaine());
}

TEST(RoutageInterlocuteur, IsolationEtConflit) {
  const TGUID isolation = TGUID::Nouveau();
  const IPtr<TInterlocuteur> x = Nouvel(0, true, &isolation);
  const auto h1 = CreerInterface<TSautEssai>(QStringLiteral("1"));
  const auto h2 = CreerInterface<TSautEssai>(QStringLiteral("2"));
  const TGUID declarant = TGUID::Nouveau();
  const TGUID distant = TGUID::Nouveau();
  // Since x is isolated, the route it learns takes the declarant's GUID as isolation identifier;
  // routes with different ones aren't made known to each other.
  Annoncer(x, h1.get(), declarant, {Entree(distant, distant, 1)});
  EXPECT_EQ(RouteDe(x, distant).IdIsolation, declarant);
  // A neighbour whose routes carry another isolation id does not learn it.
  const TGUID autreDeclarant = TGUID::Nouveau();
  h2->Messages.clear();
  // This announcement makes h2 a neighbour of x, with another declarant and therefore another
  // isolation identifier.
  Annoncer(x, h2.get(), autreDeclarant, {Entree(TGUID::Nouveau(), TGUID::Nouveau())});
  for (const TMessageEssai& m : h2->Messages)
    for (const auto& info : LireInfosRoutage(m.Donnees).Infos) EXPECT_NE(info.Identifiant, distant);

  // Nor when it is announced to it afresh.
  h2->Messages.clear();
  // A full announcement follows another path than the passing on of one new route, and has to
  // filter in the same way.
  x->AnnoncerA(h2.get());
  ASSERT_EQ(h2->Messages.size(), 1);
  for (const auto& info : LireInfosRoutage(h2->Messages[0].Donnees).Infos) EXPECT_NE(info.Identifiant, distant);

  // The same interlocutor announced by a second hop: a probe on the old route, then the refusal.
  h1->Messages.clear();
  // The conflict is given directly to AjouterConnectes, as the refusal isn't raised to a hop that
  // brings the announcement by Transmettre. It is the same target and the same declarant as the
  // route known by h1, this time by h2.
  const TypeInfosInterlocuteursConnectes conflit{
      TypeInfoInterlocuteurConnecte(distant, RouteDe(x, distant).Cible, declarant, {}, false)};
  EXPECT_EQ(MessageLeve<ERoutageImpossibleSilencieux>([&] { x->AjouterConnectes(conflit, h2.get(), true); }),
            QStringLiteral("Le canal de communication utilisé précédemment n'est pas encore fermé. Veuillez retenter de "
                           "vous connecter ultérieurement."));
  ASSERT_EQ(h1->Messages.size(), 1);
  // The probe has no body and goes out by h1, the hop of the existing route. If that route is dead
  // the probe can reveal it, and a later attempt by h2 may then succeed.
  EXPECT_EQ(std::tuple(h1->Messages[0].Source, h1->Messages[0].Cible, h1->Messages[0].Flags, h1->Messages[0].Donnees),
            std::tuple(x->GetIdentifiant(), distant, 0x4100, QByteArray()));
  x->Liberer();
}

// A route learnt from one hop is announced to the other hops, its itinerary ending with this interlocutor's step
// and the hop's own.
TEST(RoutageInterlocuteur, UneRouteApprisePasseAuxAutresVoisinsAvecLeursEtapes) {
  const IPtr<TInterlocuteur> x = Nouvel();
  const auto h1 = CreerInterface<TSautEssai>(QStringLiteral("1"));
  const auto h2 = CreerInterface<TSautEssai>(QStringLiteral("2"));
  // The invented entry has no other use than to make h1 a neighbour: new routes are passed on to
  // the hops already known.
  Annoncer(x, h1.get(), TGUID::Nouveau(), {Entree(TGUID::Nouveau(), TGUID::Nouveau(), 1)});
  h1->Messages.clear();
  const TGUID b = TGUID::Nouveau();
  Annoncer(x, h2.get(), TGUID::Nouveau(), {Entree(b, b, 1)});
  TypeInfoItineraire etapes;
  for (const TMessageEssai& m : h1->Messages) {
    EXPECT_EQ(m.Flags, 0x521);
    for (const auto& info : LireInfosRoutage(m.Donnees).Infos)
      if (info.Identifiant == b) etapes = info.InfoItineraire;
  }
  // The four steps are the one announced, the hop h2 by which the route came, this interlocutor,
  // and h1, the hop it is announced to. Each interlocutor thus adds itself and the next hop when
  // it passes a route on.
  ASSERT_EQ(etapes.size(), 4);
  EXPECT_EQ(std::pair(etapes[2].EstInterlocuteur, etapes[2].IDInterlocuteur), std::pair(true, x->GetIdentifiant()));
  EXPECT_FALSE(etapes[3].EstInterlocuteur);
  EXPECT_EQ(QString::fromUtf8(RefJsonObjectEnOctets(etapes[3].InfoProtection_)), QStringLiteral("{\"canal\":\"1\"}"));
  x->Liberer();
}

// An entry this interlocutor once declared and no longer holds is withdrawn on the hop that brought it.
TEST(RoutageInterlocuteur, UneEntreeDeclareeIciEtDisparueEstRetireeChezLAutre) {
  const IPtr<TInterlocuteur> x = Nouvel();
  const auto h = CreerInterface<TSautEssai>(QStringLiteral("h"));
  const TGUID origine = TGUID::Nouveau();
  TypeInfoInterlocuteurConnectePortable perimee = Entree(TGUID::Nouveau(), origine, 1);
  // The entry claims to have been declared by x, which holds nothing of the sort. Accepting it
  // would create a route through a neighbour to something that x itself was supposed to provide.
  perimee.IdInterlocuteurDeclarant = x->GetIdentifiant();
  Annoncer(x, h.get(), TGUID::Nouveau(), {perimee});
  ASSERT_EQ(h->Messages.size(), 1);
  EXPECT_EQ(h->Messages[0].Flags, 0x122);
  const auto retrait = LireInfosRoutage(h->Messages[0].Donnees);
  EXPECT_EQ(retrait.IdInterlocuteurDeclarant, x->GetIdentifiant());
  ASSERT_EQ(retrait.Infos.size(), 1);
  // The withdrawal names the origin in both fields and not the identifier under which the
  // neighbour holds it.
  EXPECT_EQ(std::pair(retrait.Infos[0].Identifiant, retrait.Infos[0].IdCible), std::pair(origine, origine));
  EXPECT_TRUE(x->GetInterlocuteursJoignables().isEmpty());
  x->Liberer();
}

// Routes whose passing on fails are not kept.
TEST(RoutageInterlocuteur, DesRoutesQuiNePassentPasAuxVoisinsNeSontPasGardees) {
  const IPtr<TInterlocuteur> a = Nouvel(1);
  const IPtr<TInterlocuteur> b = Nouvel(2);
  const auto h = CreerInterface<TSautEssai>(QStringLiteral("h"));
  // Makes h a neighbour of a while the hop still works; the failure is switched on afterwards.
  Annoncer(a, h.get(), TGUID::Nouveau(), {Entree(TGUID::Nouveau(), TGUID::Nouveau(), 1)});
  h->Lever = true;
  // Joining a and b obliges a to announce b to h, which raises. The exception goes up to whoever
  // joined them, and the route to b, already entered, must be taken out again.
  EXPECT_EQ(MessageLeve<Exception>([&] { Connecter(I(a), I(b)); }), QStringLiteral("canal coupé"));
  EXPECT_FALSE(RouteDe(a, b->GetIdentifiant()).Cible);
  a->Liberer();
  b->Liberer();
}

// A probe for an interlocutor reached through another hop goes on along that route, unchanged.
TEST(RoutageInterlocuteur, UneSondeSuitLaRouteDeSaCible) {
  const IPtr<TInterlocuteur> x = Nouvel();
  const auto h1 = CreerInterface<TSautEssai>(QStringLiteral("1"));
  const auto h2 = CreerInterface<TSautEssai>(QStringLiteral("2"));
  const TGUID cible = TGUID::Nouveau();
  Annoncer(x, h1.get(), TGUID::Nouveau(), {Entree(cible, cible, 1)});
  h1->Messages.clear();
  const TGUID sondeur = TGUID::Nouveau();
  x->Transmettre(h2.get(), sondeur, cible, 0, FlagsMessage::EnvoiSonde, {});
  ASSERT_EQ(h1->Messages.size(), 1);
  // The source stays the one that sent the probe, not x, so that an answer can find its way back
  // to it. The next hop gets the same target, exchange, flags and empty body.
  EXPECT_EQ(std::tuple(h1->Messages[0].Source, h1->Messages[0].Cible, h1->Messages[0].Echange, h1->Messages[0].Flags,
                       h1->Messages[0].Donnees),
            std::tuple(sondeur, cible, 0, 0x4100, QByteArray()));
  // A probe with a known route gets no withdrawal in answer: that is kept for unknown targets.
  EXPECT_TRUE(h2->Messages.isEmpty());
  x->Liberer();
}

// A route withdrawn by its hop is withdrawn from the other hops in turn.
TEST(RoutageInterlocuteur, UnRetraitPasseAuxAutresVoisins) {
  const IPtr<TInterlocuteur> x = Nouvel();
  const auto h1 = CreerInterface<TSautEssai>(QStringLiteral("1"));
  const auto h2 = CreerInterface<TSautEssai>(QStringLiteral("2"));
  Annoncer(x, h1.get(), TGUID::Nouveau(), {Entree(TGUID::Nouveau(), TGUID::Nouveau(), 1)});
  const TGUID b = TGUID::Nouveau();
  const TGUID declarant = TGUID::Nouveau();
  // The declarant is kept in a variable because the withdrawal below must come from the same one.
  Annoncer(x, h2.get(), declarant, {Entree(b, b, 1)});
  h1->Messages.clear();
  Annoncer(x, h2.get(), declarant, {Entree(b, b)}, FlagsMessage::EnvoiRetrait);
  QList<TGUID> retires;
  for (const TMessageEssai& m : h1->Messages) {
    EXPECT_EQ(m.Flags, 0x122);
    for (const auto& info : LireInfosRoutage(m.Donnees).Infos) retires.append(info.Identifiant);
  }
  // Only the presence of b is asked for; the messages may name other identifiers as well.
  EXPECT_TRUE(retires.contains(b));
  x->Liberer();
}

// A received announcement refused for a conflict leaves none of its routes, nor an active image of them.
TEST(RoutageInterlocuteur, UneAnnonceRefuseeNeLaisseRien) {
  const IPtr<TInterlocuteur> x = Nouvel();
  const auto h1 = CreerInterface<TSautEssai>(QStringLiteral("1"));
  const auto h2 = CreerInterface<TSautEssai>(QStringLiteral("2"));
  const TGUID distant = TGUID::Nouveau();
  Annoncer(x, h1.get(), TGUID::Nouveau(), {Entree(distant, distant, 1)});
  const TGUID nouveau = TGUID::Nouveau();
  // The order of the entries matters: the new one comes first and is acceptable, the second
  // conflicts with the route by h1. The refusal must therefore undo what the first had already
  // brought. Annoncer itself doesn't raise.
  Annoncer(x, h2.get(), TGUID::Nouveau(), {Entree(nouveau, nouveau, 1), Entree(distant, distant, 1)});
  EXPECT_FALSE(RouteDe(x, nouveau).Cible);
  // The interlocutor left is the one reached by h1, whose route the refusal must not touch.
  EXPECT_EQ(x->GetInterlocuteursJoignables().size(), 1);
  EXPECT_TRUE(h2->Messages.isEmpty());
  x->Liberer();
}

// Refuses every exchange, as a manager that is interrupting does.
class TAttenteMaxRefusEssai : public TObjetInterfacable, public IGestionAttenteMaxInterlocuteur {
  ORQ_INTERFACES(TAttenteMaxRefusEssai, TObjetInterfacable, IGestionAttenteMaxInterlocuteur)

 public:
  TAttenteMaxRefusEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void DebutEchange(IInterlocuteur*, const TGUID&, const TGUID&, int32_t numero, int32_t) override {
    // The start is noted before the refusal, so a test can check that each start, even refused, is
    // followed by its end.
    Lignes << QStringLiteral("début %1").arg(numero);
    if (Refuser) throw Exception(QStringLiteral("Interruption en cours."));
  }
  void FinEchange(IInterlocuteur*, int32_t numero) override { Lignes << QStringLiteral("fin %1").arg(numero); }
  QStringList Lignes;
  bool Refuser = true;
};

// An interlocutor for which a hop's side holds three images.
struct TImagesAilleurs {
  IPtr<TInterlocuteur> X = Nouvel(1);
  IPtr<TSautEssai> Saut = CreerInterface<TSautEssai>(QStringLiteral("h"));
  QList<TGUID> Images{TGUID::Nouveau(), TGUID::Nouveau(), TGUID::Nouveau()};
  TImagesAilleurs() {
    QList<TypeInfoInterlocuteurConnectePortable> entrees;
    // The three entries have X as their origin, which gives X three image identifiers reached by
    // the same hop and no route to anyone else.
    for (const TGUID& image : Images) entrees.append(Entree(image, X->GetIdOrigine(), 1));
    Annoncer(X, Saut.get(), TGUID::Nouveau(), entrees);
    Saut->Messages.clear();
  }
  ~TImagesAilleurs() { X->Liberer(); }
  QList<TMessageEssai> Requetes() const {
    QList<TMessageEssai> requetes;
    for (const TMessageEssai& m : Saut->Messages)
      if (m.Flags & FlagsMessage::Requete) requetes.append(m);
    return requetes;
  }
};

TEST(InvocateurInterlocuteur, AppelSynchroneParUnProxyDImage) {
  TPaireDistante paire;
  const auto fabrique = CreerInterface<TFabriqueInvocateursInterlocuteurs>(128, IPtr<IAttente>(CreerInterface<TAttenteBloquante>()),
                                                                          nullptr);
  // The path of a call is proxy, invoker, interlocutor A, hop, then B. The invoker holds the two
  // ends; the last two arguments are the exchange and the options used by callbacks, 0 for a plain
  // call.
  const IPtr<IInvocateurService> invocateur = fabrique->CreerInvocateur(paire.A.get(), paire.B->GetIdentifiant(), 0, 0);
  EXPECT_EQ(invocateur->GetTypeDeClient(), 128u);
  EXPECT_EQ(invocateur->EstInvocateurNotification(), 0u);
  EXPECT_EQ(InterlocuteurDuContexte(invocateur->ContexteSerialisation().get()).get(), static_cast<IInterlocuteur*>(paire.A.get()));
  const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>(
      TInfoServiceInvocableAuto::De<IServiceInterlocuteurEssai>(0).get(), TousTypesDeClient, false);
  proxy->SetInvocateur(invocateur.get());
  TListeProxiesServicesInvocables liste;
  liste.AjouterProxy(proxy.get());
  const IPtr<IServiceInterlocuteurEssai> distant = liste.GetService<IServiceInterlocuteurEssai>();
  EXPECT_EQ(distant->Doubler(21), 42);
  EXPECT_EQ(MessageLeve<Exception>([&] { distant->Echouer(QStringLiteral("refusé là-bas")); }),
            QStringLiteral("refusé là-bas"));
  // Both calls, the one answered and the one that failed, have taken their subscription out of the
  // manager.
  EXPECT_TRUE(paire.A->GetGestionnaireReponses()->EstVide());

  // Without waiting: exchange 0 and no bytes back.
  paire.SautA->Messages.clear();
  // Doubler returns a value, but the caller asked not to wait, so it gets an empty array and no
  // subscription number is used up.
  EXPECT_EQ(invocateur->Invoquer(IServiceInterlocuteurEssai::IID, 3, Entier(4), 0, true), QByteArray());
  ASSERT_EQ(paire.SautA->Messages.size(), 1);
  EXPECT_EQ(paire.SautA->Messages[0].Echange, 0);

  // The maximum-wait manager refuses before anything leaves, and is told the end in every case.
  const auto attenteMax = CreerInterface<TAttenteMaxRefusEssai>();
  const auto surveillee = CreerInterface<TFabriqueInvocateursInterlocuteurs>(
      128, IPtr<IAttente>(CreerInterface<TAttenteBloquante>()), IPtr<IGestionAttenteMaxInterlocuteur>(attenteMax));
  const IPtr<IInvocateurService> refuse = surveillee->CreerInvocateur(paire.A.get(), paire.B->GetIdentifiant(), 0, 0);
  paire.SautA->Messages.clear();
  Journal.clear();
  EXPECT_EQ(MessageLeve<Exception>([&] { refuse->Invoquer(IServiceInterlocuteurEssai::IID, 3, Entier(4), 0, false); }),
            QStringLiteral("Interruption en cours."));
  EXPECT_TRUE(paire.SautA->Messages.isEmpty());
  EXPECT_TRUE(Journal.isEmpty());
  // The refused call had already subscribed for its answer; the subscription has to be withdrawn,
  // or it would stay in the manager for a request that was not sent.
  EXPECT_TRUE(paire.A->GetGestionnaireReponses()->EstVide());
  attenteMax->Refuser = false;
  EXPECT_EQ(refuse->Invoquer(IServiceInterlocuteurEssai::IID, 3, Entier(4), 0, false), Entier(8));
  // The first two lines belong to the refused call, number 3. The numbers before it went to
  // Doubler and Echouer, as 1 and 2, and the call that didn't wait took none.
  EXPECT_EQ(attenteMax->Lignes.mid(2), (QStringList{QStringLiteral("début 4"), QStringLiteral("fin 4")}));
}

TEST(InvocateurInterlocuteur, AttenteSynchroneEtArretDeLApplication) {
  const IPtr<IAttente> attente(CreerInterface<TAttenteBloquante>());
  // The columns are: interruptible, already answered, wait over when the application stops, and
  // result. Without an answer, an interruptible wait ends with EAbort and the other goes on; an
  // answer that has arrived wins over the interruption.
  const struct {
    bool Interruptible;
    bool Reponse;
    bool Terminee;
    QString Resultat;
  } cas[] = {
      {true, false, true, QStringLiteral("EAbort L'attente a été interrompue avant d'obtenir une réponse.")},
      {false, false, false, QString()},
      {true, true, true, QStringLiteral("ok")},
  };
  for (const auto& c : cas) {
    const auto attenteAppel = CreerInterface<TAbonneReponseServiceInvocableSynchrone>(c.Interruptible);
    if (c.Reponse) {
      attenteAppel->RecevoirDonnees(-1, nullptr, QByteArray("ok"), 0);
      attenteAppel->FinAbonnement(false, QString());
    }
    EXPECT_EQ(attenteAppel->AttenteTerminee(true, false), c.Terminee);
    // A wait that isn't over can't be entered here, since nothing would come to end it.
    if (!c.Terminee) continue;
    QString resultat;
    try {
      resultat = QString::fromUtf8(attenteAppel->Attendre(attente, 0));
    } catch (const EAbort& e) {
      resultat = QStringLiteral("EAbort ") + e.Message();
    }
    EXPECT_EQ(resultat, c.Resultat);
  }
  // Closing ends the wait with its message.
  const auto fermee = CreerInterface<TAbonneReponseServiceInvocableSynchrone>(true);
  fermee->FinAbonnement(true, QStringLiteral("Le canal de communication a été fermé."));
  EXPECT_EQ(MessageLeve<Exception>([&] { fermee->Attendre(attente, 0); }), QStringLiteral("Le canal de communication a été fermé."));
}

TEST(InvocateurInterlocuteur, NotificationsAuxImages) {
  {
    const IPtr<TInterlocuteur> seul = Nouvel();
    // With no image of this interlocutor held elsewhere there is nobody to notify; that isn't a
    // failure.
    EXPECT_EQ(CreerInvocateurNotification(seul.get(), 32)->Invoquer(IServiceInterlocuteurEssai::IID, 3, Entier(1), 0, true),
              QByteArray());
    seul->Liberer();
  }
  TImagesAilleurs cas;
  const IPtr<IInvocateurService> notification = CreerInvocateurNotification(cas.X.get(), 32);
  EXPECT_EQ(notification->EstInvocateurNotification(), 1u);
  notification->Invoquer(IServiceInterlocuteurEssai::IID, 3, Entier(1), 0, true);
  const QList<TMessageEssai> requetes = cas.Requetes();
  // One request goes out for each image identifier, all by the same hop.
  ASSERT_EQ(requetes.size(), 3);
  QList<TGUID> cibles;
  for (const TMessageEssai& m : requetes) {
    EXPECT_EQ(m.Echange, 0);
    EXPECT_EQ(m.Flags, 0x1014);
    cibles.append(m.Cible);
  }
  // The order in which the images are served isn't part of what is checked, so both lists are
  // sorted before they are compared.
  std::sort(cibles.begin(), cibles.end());
  QList<TGUID> images = cas.Images;
  std::sort(images.begin(), images.end());
  EXPECT_EQ(cibles, images);

  // Restricted to the exclusive target, which is reset afterwards, also when the sending failed.
  for (const bool lever : {false, true}) {
    cas.Saut->Messages.clear();
    // In the second round the hop records the message and then raises. Invoquer must not let that
    // exception through, and the attempt still counts as the single request expected.
    cas.Saut->Lever = lever;
    // Set again at every round, since each sending clears the exclusive target.
    cas.X->SetIdCibleExclusive(cas.Images[1]);
    notification->Invoquer(IServiceInterlocuteurEssai::IID, 3, Entier(1), FlagsMessage::CibleExclusive, true);
    ASSERT_EQ(cas.Requetes().size(), 1);
    EXPECT_EQ(cas.Requetes()[0].Cible, cas.Images[1]);
    EXPECT_TRUE(cas.X->GetIdCibleExclusive().EstVide());
  }
}

TEST(InvocateurInterlocuteur, CallbacksEtLeurRetrait) {
  TImagesAilleurs cas;
  // The factory gets neither a wait nor a maximum-wait manager: a callback doesn't wait for an
  // answer.
  const auto fabrique = CreerInterface<TFabriqueInvocateursInterlocuteurs>(512, nullptr, nullptr);
  {
    // The exchange 7 and the options 0x100 are those of the call that brought the callback. They
    // go into the request, so that the other side finds the subscription it belongs to.
    IPtr<IInvocateurService> callback = fabrique->CreerInvocateur(cas.X.get(), cas.Images[0], 7, 0x100);
    // Returns no bytes although the last argument asks for a wait.
    EXPECT_EQ(callback->Invoquer(IServiceInterlocuteurEssai::IID, 3, Entier(2), 0, false), QByteArray());
    callback = nullptr;  // the called side releases it: the callback is withdrawn
  }
  const QList<TMessageEssai> requetes = cas.Requetes();
  ASSERT_EQ(requetes.size(), 2);
  EXPECT_EQ(std::tuple(requetes[0].Cible, requetes[0].Echange, requetes[0].Flags),
            std::tuple(cas.Images[0], 7, 0x81104));
  EXPECT_EQ(requetes[0].Donnees, Requete(IServiceInterlocuteurEssai::IID, 3, Entier(2)));
  // The withdrawal is an ordinary request with a null service, the index -1 and no parameters.
  EXPECT_EQ(requetes[1].Donnees, Requete(TGUID{}, -1, {}));

  // Once the target's image is gone, nothing is sent, not even the withdrawal.
  IPtr<IInvocateurService> orphelin = fabrique->CreerInvocateur(cas.X.get(), cas.Images[2], 9, 0);
  Annoncer(cas.X, cas.Saut.get(), TGUID::Nouveau(), {Entree(cas.Images[2], cas.X->GetIdOrigine())}, FlagsMessage::EnvoiRetrait);
  EXPECT_FALSE(cas.X->GetIdentifiantsImages().contains(cas.Images[2]));
  // An image announced again under that identifier is not the one the callback was for.
  Annoncer(cas.X, cas.Saut.get(), TGUID::Nouveau(), {Entree(cas.Images[2], cas.X->GetIdOrigine(), 1)});
  ASSERT_TRUE(cas.X->GetIdentifiantsImages().contains(cas.Images[2]));
  cas.Saut->Messages.clear();
  orphelin->Invoquer(IServiceInterlocuteurEssai::IID, 3, Entier(2), 0, false);
  orphelin = nullptr;
  EXPECT_TRUE(cas.Requetes().isEmpty());
  // The invoker was subscribed to the interlocutor, to learn of the withdrawal; it must have
  // unsubscribed when it was freed.
  EXPECT_EQ(cas.X->GetAbonnes()->NombreAbonnes(), 0);
}

// Two calls of A to B waiting for their answers, watched by a manager.
struct TAttentesSurveillees {
  // The order of the members matters: the numbers further down are obtained from the pair and for
  // the two subscribers, which must exist before them.
  TPaireLocale Paire;
  IPtr<TAbonneReponseEssai> Premier = CreerInterface<TAbonneReponseEssai>();
  IPtr<TAbonneReponseEssai> Second = CreerInterface<TAbonneReponseEssai>();
  int32_t N1 = Paire.A->GetGestionnaireReponses()->Abonner(IPtr<IAbonneReponseServiceInvocable>(Premier));
  int32_t N2 = Paire.A->GetGestionnaireReponses()->Abonner(IPtr<IAbonneReponseServiceInvocable>(Second));
  void Debut(TGestionAttenteMaxInterlocuteur& g, int32_t n) {
    // Declares the exchange to the manager without sending any request, so the call stays pending
    // for as long as the test wants.
    g.DebutEchange(Paire.A.get(), Paire.A->GetIdentifiant(), Paire.B->GetIdentifiant(), n, 0);
  }
};

// Counts the interruptions it is asked for.
class TInterlocuteurInterruptionsComptees : public TInterlocuteur {
 public:
  TInterlocuteurInterruptionsComptees() : TInterlocuteur(1, nullptr, nullptr, false, nullptr, nullptr, false, nullptr, nullptr) {}
  void InterrompreAttente(const TGUID& source, const TGUID& cible, int32_t echange, int32_t flags,
                          const QString& message) override {
    // Noted before the base method is called, so that every request for an interruption is counted
    // whatever becomes of it.
    Interruptions << QStringLiteral("%1 %2").arg(echange).arg(message);
    TInterlocuteur::InterrompreAttente(source, cible, echange, flags, message);
  }
  QStringList Interruptions;
};

TEST(GestionAttenteMaxInterlocuteur, DeuxInterruptionsDeSuiteNInterrompentChaqueEchangeQuUneFois) {
  const auto x = CreerInterface<TInterlocuteurInterruptionsComptees>();
  const auto gestion = CreerInterface<TTimeoutInterlocuteur>(0);
  gestion->DebutEchange(x.get(), x->GetIdentifiant(), x->GetIdentifiant(), 1, 0);
  gestion->DebutEchange(x.get(), x->GetIdentifiant(), x->GetIdentifiant(), 2, 0);
  gestion->InterrompreEchanges(QStringLiteral("assez"));
  // Neither exchange has ended, so both are still in the manager, but they are marked as
  // interrupted and the second message reaches nobody.
  gestion->InterrompreEchanges(QStringLiteral("encore"));
  EXPECT_EQ(x->Interruptions, (QStringList{QStringLiteral("1 assez"), QStringLiteral("2 assez")}));
  x->Liberer();
}

TEST(GestionAttenteMaxInterlocuteur, SurveillanceEtInterruption) {
  TAttentesSurveillees cas;
  const auto gestion = CreerInterface<TTimeoutInterlocuteur>(0);
  cas.Debut(*gestion, cas.N1);
  cas.Debut(*gestion, cas.N2);
  EXPECT_TRUE(gestion->SurveillanceActive());
  gestion->FinEchange(cas.Paire.A.get(), 77);
  // An exchange is known by its interlocutor and its number together: the right number with B,
  // like the unknown 77 with A, ends nothing.
  gestion->FinEchange(cas.Paire.B.get(), cas.N1);
  EXPECT_EQ(gestion->NombreEchanges(), 2);
  gestion->FinEchange(cas.Paire.A.get(), cas.N1);
  EXPECT_TRUE(gestion->SurveillanceActive());
  gestion->FinEchange(cas.Paire.A.get(), cas.N2);
  // The watch stops with the last exchange and not before, as shown by the check after the first
  // end.
  EXPECT_FALSE(gestion->SurveillanceActive());

  // Each pending exchange is interrupted once, its waiting call getting the message as an exception.
  cas.Debut(*gestion, cas.N1);
  cas.Debut(*gestion, cas.N2);
  gestion->InterrompreEchanges(QStringLiteral("assez"));
  gestion->InterrompreEchanges(QStringLiteral("encore"));
  const QStringList interrompu{QStringLiteral("exception EInterruptionAttenteReponse assez")};
  EXPECT_EQ(cas.Premier->Lignes, interrompu);
  EXPECT_EQ(cas.Second->Lignes, interrompu);
  // As long as interrupted exchanges haven't ended, new ones are refused, and the one refused
  // isn't counted: the manager still holds 2.
  EXPECT_EQ(MessageLeve<Exception>([&] { cas.Debut(*gestion, 99); }), QStringLiteral("Interruption en cours."));
  EXPECT_EQ(gestion->NombreEchanges(), 2);
  gestion->FinEchange(cas.Paire.A.get(), cas.N1);
  gestion->FinEchange(cas.Paire.A.get(), cas.N2);
  // When the last interrupted exchange has ended, the manager starts afresh and accepts new ones.
  EXPECT_NO_THROW(cas.Debut(*gestion, 99));
  gestion->FinEchange(cas.Paire.A.get(), 99);
}

TEST(GestionAttenteMaxInterlocuteur, UneEcheanceParPeriodeOccupee) {
  THorlogeFactice horloge;
  TAttentesSurveillees cas;
  const auto gestion = CreerInterface<TTimeoutInterlocuteur>(5000);
  cas.Debut(*gestion, cas.N1);
  horloge.Avancer(4000);
  // The second exchange starts at 4000 ms but doesn't extend the limit, which runs from the first
  // one of the busy period. Nothing happens at 5000 exactly; at 5001 both are interrupted, the
  // second after 1001 ms.
  cas.Debut(*gestion, cas.N2);
  horloge.Avancer(1000);
  // The limit is checked when the application is idle, so moving the clock has no effect until
  // this call.
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_TRUE(cas.Premier->Lignes.isEmpty());
  horloge.Avancer(1);
  TServicesApplication::Invoquer(dsiIdle);
  const QStringList depasse{QStringLiteral("exception EInterruptionAttenteReponse La durée d'exécution maximale est dépassée.")};
  EXPECT_EQ(cas.Premier->Lignes, depasse);
  EXPECT_EQ(cas.Second->Lignes, depasse);
  gestion->FinEchange(cas.Paire.A.get(), cas.N1);
  gestion->FinEchange(cas.Paire.A.get(), cas.N2);
  EXPECT_FALSE(gestion->SurveillanceActive());

  // No limit: never interrupted.
  const auto sansLimite = CreerInterface<TTimeoutInterlocuteur>(0);
  const auto attente = CreerInterface<TAbonneReponseEssai>();
  const int32_t n = cas.Paire.A->GetGestionnaireReponses()->Abonner(IPtr<IAbonneReponseServiceInvocable>(attente));
  cas.Debut(*sansLimite, n);
  // 2 to the power 40 ms, more than 34 years, is still no reason to interrupt when the limit is 0.
  horloge.Avancer(int64_t{1} << 40);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_TRUE(attente->Lignes.isEmpty());
  sansLimite->FinEchange(cas.Paire.A.get(), n);

  // Made without a limit of its own, the manager takes the library option's at its creation.
  const int32_t avant = OptionsLibrairies()->Interlocuteur.DelaiAttenteMax;
  PublicationOptionsLibrairies().Modifier([](TypeOptionsLibrairies& o) { o.Interlocuteur.DelaiAttenteMax = 1000; });
  const auto selonOption = CreerInterface<TTimeoutInterlocuteur>();
  // The option is put back before the manager has watched anything: the limit of 1000 ms that it
  // applies below was therefore read at its creation. This also restores the shared options for
  // the other tests.
  PublicationOptionsLibrairies().Modifier([avant](TypeOptionsLibrairies& o) { o.Interlocuteur.DelaiAttenteMax = avant; });
  const auto parOption = CreerInterface<TAbonneReponseEssai>();
  const int32_t m = cas.Paire.A->GetGestionnaireReponses()->Abonner(IPtr<IAbonneReponseServiceInvocable>(parOption));
  cas.Debut(*selonOption, m);
  horloge.Avancer(1000);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_TRUE(parOption->Lignes.isEmpty());
  horloge.Avancer(1);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(parOption->Lignes, depasse);
  selonOption->FinEchange(cas.Paire.A.get(), m);
}

class TConnecteurEssai : public TObjetInterfacable, public IConnecteurInterlocuteur {
  ORQ_INTERFACES(TConnecteurEssai, TObjetInterfacable, IConnecteurInterlocuteur)

 public:
  TConnecteurEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool GetActif() override { return true; }
  void ChangerActivation(bool) override {}
  IPtr<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() override { return Fabrique; }
  // The factory makes invokers of client type 1024 with a wait that blocks, which the loading of
  // proxies needs to get its answers.
  IPtr<IFabriqueInvocateursInterlocuteurs> Fabrique = IPtr<IFabriqueInvocateursInterlocuteurs>(
      CreerInterface<TFabriqueInvocateursInterlocuteurs>(1024, IPtr<IAttente>(CreerInterface<TAttenteBloquante>()), nullptr));
};

// A proxy of the notifications of the tests.
IPtr<TProxyGeneriqueServiceInvocable> ProxyNotificationEssai() {
  return CreerInterface<TProxyGeneriqueServiceInvocable>(TInfoServiceInvocableAuto::De<INotificationInterlocuteurEssai>(0).get(),
                                                         TousTypesDeClient, true);
}

TEST(ServiceGestionProxies, ServicesPropresDUnInterlocuteur) {
  const IPtr<TInterlocuteur> x = Nouvel();
  TListeProxiesServicesInvocables* liste = x->GetListeProxies();
  EXPECT_TRUE(liste->TableauProxies(0).isEmpty());
  const TypeTableauProxies pour1024 = liste->TableauProxies(1024);
  // Of the two services an interlocutor has of its own, a client of type 1024 is shown one. The
  // management service is reserved for the type 0x80000000, so it is reachable by its GUID but
  // isn't listed for the others.
  ASSERT_EQ(pour1024.size(), 1);
  EXPECT_EQ(pour1024[0]->GetGuidService(), IServiceVerificationContraintesApplicatives::IID);
  EXPECT_EQ(liste->GetProxy(IServiceGestionProxies::IID)->TypesDeClient(), 0x80000000u);
  const auto description = [&](const TGUID& guid) {
    return Supports<IAvecInfoServiceInvocable>(liste->GetProxy(guid))->GetInfoServiceInvocable();
  };
  EXPECT_EQ(IServiceGestionProxies::IID.EnChaine(), QStringLiteral("{0EC02013-FAA4-4916-BCD2-556B43D6F34E}"));
  EXPECT_EQ(IServiceVerificationContraintesApplicatives::IID.EnChaine(), QStringLiteral("{2B4A0BFE-B59B-4C21-BDD7-CF45DED5021E}"));
  EXPECT_EQ(description(IServiceGestionProxies::IID)->GetAutorisationsSpeciales(), 0x8100);
  EXPECT_EQ(description(IServiceVerificationContraintesApplicatives::IID)
                ->ChercherMethode(QStringLiteral("VerifierContraintesApplicatives"))
                ->AutorisationsSpeciales,
            0x100);

  TypeTableauProxies services;
  TypeTableauProxies notifications;
  IPtr<IGestionDonneesAnnexes> gestion;
  const IPtr<IServiceGestionProxies> service = liste->GetService<IServiceGestionProxies>();
  // The answer depends on the type of client given: type 0 gets nothing, type 1024 the one service
  // seen in its list above.
  service->RecupererProxies(0, services, gestion, notifications);
  EXPECT_TRUE(services.isEmpty());
  EXPECT_TRUE(notifications.isEmpty());
  EXPECT_FALSE(gestion);
  service->RecupererProxies(1024, services, gestion, notifications);
  EXPECT_EQ(services.size(), 1);

  // The interlocutor's annex-data manager and the proxies of the notifications it sends go with them.
  const auto annexes = CreerInterface<TGestionAnnexesInterlocuteurEssai>();
  x->SetGestionDonneesAnnexes(annexes.get());
  x->GetGestionnaireInvocateursMultiples()->AjouterProxy(ProxyNotificationEssai().get(), apiProxyDelencheInvocateur);
  service->RecupererProxies(0, services, gestion, notifications);
  // The annex-data manager is handed over even to type 0, whereas the notifications aren't, though
  // their proxy is declared for every type of client.
  EXPECT_EQ(gestion.get(), static_cast<IGestionDonneesAnnexes*>(annexes.get()));
  EXPECT_TRUE(notifications.isEmpty());
  service->RecupererProxies(1024, services, gestion, notifications);
  ASSERT_EQ(notifications.size(), 1);
  EXPECT_EQ(notifications[0]->GetGuidService(), INotificationInterlocuteurEssai::IID);
  x->Liberer();
}

// A management service whose answer holds an empty entry before a service and before a notification.
class TGestionProxiesAvecEntreesVides : public TObjetInterfacable, public IServiceGestionProxies {
  ORQ_INTERFACES(TGestionProxiesAvecEntreesVides, TObjetInterfacable, IServiceGestionProxies)

 public:
  TGestionProxiesAvecEntreesVides() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void RecupererProxies(uint32_t, TypeTableauProxies& AServices, IPtr<IGestionDonneesAnnexes>&,
                        TypeTableauProxies& ANotifications) override {
    // The empty entry comes before the usable one: a loader that stopped at it, or called it,
    // would not reach the next. The annex-data parameter is left as it was received.
    AServices = {nullptr, IPtr<IProxyServiceInvocable>(ProxyNotificationEssai().get())};
    ANotifications = {nullptr, IPtr<IProxyServiceInvocable>(ProxyNotificationEssai().get())};
  }
};

// Hands every request to the serving list, as a connection does once the request has crossed.
class TInvocateurListeServie : public TObjetInterfacable, public IInvocateurService {
  ORQ_INTERFACES(TInvocateurListeServie, TObjetInterfacable, IInvocateurService)

 public:
  explicit TInvocateurListeServie(TListeProxiesServicesInvocables* AServeur)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FServeur(AServeur) {}
  uint32_t GetTypeDeClient() override { return 1024; }
  uint32_t EstInvocateurNotification() override { return 0; }
  IPtr<IContexteSerialisation> ContexteSerialisation() override { return nullptr; }
  QByteArray Invoquer(const TGUID& AService, int32_t AIndice, const QByteArray& AParametres, int32_t AOptions, bool) override {
    // The parameters go to the list as they are, with no annex data and no context, and the answer
    // is returned directly; the flag that says whether to wait has no meaning here.
    return FServeur->InvoquerService(AService, AIndice, AParametres, QByteArray(), nullptr, nullptr, AOptions);
  }

 private:
  // Uncounted: the list must outlive the invoker, which is why the test declares it first.
  TListeProxiesServicesInvocables* FServeur;
};

// An empty entry in a server's answer is no service: the others load, and the console does not fall on it.
TEST(ServiceGestionProxies, UneEntreeVideDeLaReponseEstSautee) {
  TListeProxiesServicesInvocables serveur;
  const auto servi = CreerInterface<TProxyGeneriqueServiceInvocable>(
      TInfoServiceInvocableAuto::De<IServiceGestionProxies>(AutorisationsServiceGestionProxies).get(), TousTypesDeClient,
      false, TFSTout::Classe());
  servi->SetObjetServi(CreerInterface<TGestionProxiesAvecEntreesVides>()->CommeIInterface());
  serveur.AjouterProxy(servi.get());
  const auto invocateur = CreerInterface<TInvocateurListeServie>(&serveur);
  const IPtr<TInterlocuteur> x = Nouvel();
  TListeProxiesServicesInvocables liste;
  IPtr<IGestionDonneesAnnexes> gestion;
  ChargerProxiesDistants(liste, invocateur.get(), x->GetGestionnaireInvocateursMultiples(), TFSTout::Classe(), gestion);
  const TypeTableauProxies charges = liste.TableauProxies(1024);
  // The service after the empty entry is loaded, and the empty entry itself leaves no trace in the
  // list.
  ASSERT_EQ(charges.size(), 1);
  EXPECT_EQ(charges[0]->GetGuidService(), INotificationInterlocuteurEssai::IID);
  x->Liberer();
}

TEST(ServiceGestionProxies, UneImageChargeLesProxiesDeLAutreCote) {
  Journal.clear();
  const auto connecteur = CreerInterface<TConnecteurEssai>();
  // A has the connector that supplies the factory. The image made for B has none of its own, as
  // checked below, and yet its proxies must be able to call B.
  const IPtr<TInterlocuteur> a =
      CreerInterface<TInterlocuteur>(1, connecteur->CommeIInterface(), nullptr, false, nullptr, nullptr, false, nullptr, nullptr);
  const IPtr<TInterlocuteur> b = Nouvel(2);
  const auto service = CreerInterface<TServiceInterlocuteurEssai>(b.get());
  const auto abonne = CreerInterface<TAbonneInterlocuteurEssai>();
  b->GetAbonnes()->AjouterAbonne(abonne.get());
  const auto sautA = CreerInterface<TSautEssai>(QStringLiteral("A"));
  const auto sautB = CreerInterface<TSautEssai>(QStringLiteral("B"));
  sautA->Destination = I(b);
  sautA->Jumeau = sautB.get();
  sautB->Destination = I(a);
  sautB->Jumeau = sautA.get();
  a->AnnoncerA(sautA.get());
  b->AnnoncerA(sautB.get());
  ASSERT_EQ(a->GetInterlocuteursJoignables().size(), 1);
  const IPtr<IInterlocuteur> image = a->GetInterlocuteursJoignables()[0];
  EXPECT_FALSE(image->GetConnecteur());
  // Declared on B before the image is prepared, because the loading copies what B offers at that
  // moment.
  b->GetGestionnaireInvocateursMultiples()->AjouterProxy(ProxyNotificationEssai().get(), apiProxyDelencheInvocateur);
  image->PreparerProxies(nullptr);
  EXPECT_TRUE(image->ProxiesPrets());
  EXPECT_EQ(image->GetListeProxies()->GetService<IServiceInterlocuteurEssai>()->Doubler(21), 42);
  // The notifications B sends will reach the image's subscribers.
  const TypeTableauProxies notifications = image->GetGestionnaireInvocateursMultiples()->TableauProxies(TousTypesDeClient);
  ASSERT_EQ(notifications.size(), 1);
  EXPECT_EQ(notifications[0]->GetGuidService(), INotificationInterlocuteurEssai::IID);
  // B's subscribers were asked about the image that called.
  EXPECT_EQ(abonne->Lignes.filter(QStringLiteral("contraintes")), QStringList{"contraintes " + image->GetIdentifiant().EnChaine()});

  // A refusal of the other side's subscribers fails the loading, and the image keeps no proxy.
  image->LibererProxies(nullptr);
  abonne->Refus = QStringLiteral("pas vous");
  EXPECT_EQ(MessageLeve<Exception>([&] { image->PreparerProxies(nullptr); }), QStringLiteral("pas vous"));
  EXPECT_FALSE(image->ProxiesPrets());
  // A refused loading leaves nothing behind from the earlier successful one either.
  EXPECT_FALSE(image->GetListeProxies()->ProxyRecense(IServiceInterlocuteurEssai::IID));

  sautA->Destination = nullptr;
  sautB->Destination = nullptr;
  a->Liberer();
  b->Liberer();
}

// A channel: what it is asked, in order.
class TCanalEssai : public TObjetInterfacable, public IIntermediaireCommunication {
  ORQ_INTERFACES(TCanalEssai, TObjetInterfacable, IIntermediaireCommunication)

 public:
  TCanalEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  IPtr<IRefJsonObject> GetInfoProtection() override { return nullptr; }
  void Transmettre(IIntermediaire*, const TGUID&, const TGUID&, int32_t, int32_t flags, const QByteArray& donnees) override {
    // The flags are written in hexadecimal, so tunnel data show as 200000 and a closing as 400000.
    Lignes << QStringLiteral("message %1 %2").arg(flags, 0, 16).arg(QString::fromLatin1(donnees.toHex()));
  }
  void DefinirSecretChiffrement(const QByteArray& secret) override { Lignes << "secret " + QString::fromLatin1(secret); }
  void FermerCanal() override { Lignes << QStringLiteral("fermer"); }
  QStringList Lignes;
};

TEST(Interlocuteur, MessagesDeTunnel) {
  TPaireLocale paire;
  const auto canal = CreerInterface<TCanalEssai>();
  const TGUID cible = TGUID::Nouveau();
  // The channel becomes B's neighbour on the way to the target, and A, joined to B, learns that
  // route through it. The messages this causes are cleared before the test begins.
  Annoncer(paire.B, canal.get(), TGUID::Nouveau(), {Entree(cible, cible, 1)});
  canal->Lignes.clear();
  const auto saut = CreerInterface<TSautEssai>(QStringLiteral("h"));
  const TGUID source = TGUID::Nouveau();
  const TGUID b = paire.B->GetIdentifiant();
  // Through A to B, whose channel toward the target carries it: B holds the channel, so the channel is addressed.
  paire.A->Transmettre(saut.get(), source, cible, 0, FlagsMessage::DonneesTunnel, Guid(b) + Entier(3) + "cle");
  // A tunnel message starts with the GUID of the interlocutor that holds the channel; the closing
  // carries nothing else, while the data add a size and the secret.
  paire.A->Transmettre(saut.get(), source, cible, 0, FlagsMessage::FermetureTunnel, Guid(b));
  // Another holder: the message goes on along the route.
  const TGUID autre = TGUID::Nouveau();
  // The holder named isn't on the way, so neither A nor B acts on its channel. The message leaves
  // by the channel as an ordinary one, with the body it had: the GUID, the size 1 and the letter
  // s.
  paire.A->TransmettreTunnel(source, cible, autre, QByteArray("s"));
  paire.A->FermerTunnel(source, cible, autre);
  // No route: dropped.
  paire.A->FermerTunnel(source, TGUID::Nouveau(), b);
  EXPECT_EQ(canal->Lignes, (QStringList{QStringLiteral("secret cle"),
                                        QStringLiteral("fermer"),
                                        QStringLiteral("message 200000 ") + QString::fromLatin1((Guid(autre) + Entier(1) + "s").toHex()),
                                        QStringLiteral("message 400000 ") + QString::fromLatin1(Guid(autre).toHex())}));
  // The hop that brought the messages gets no answer, even for what was dropped.
  EXPECT_TRUE(saut->Messages.isEmpty());
}

TEST(GestionnaireInterlocuteurs, PublicationParRoleEtLiberation) {
  Journal.clear();
  const auto gestionnaire = CreerInterface<TGestionnaireInterlocuteurs>();
  const auto deux = CreerInterface<TInterlocuteurLiberationRatee>(2, QStringLiteral("échec 2"));
  const auto trois = CreerInterface<TInterlocuteurLiberationRatee>(3, QStringLiteral("3"));
  const auto quatre = CreerInterface<TInterlocuteurLiberationRatee>(4, QStringLiteral("échec 4"));
  const auto huit = CreerInterface<TInterlocuteurLiberationRatee>(8, QStringLiteral("8"));
  gestionnaire->Publier(I(deux));
  // Roles are compared bit by bit: 3 contains 1 and 2, and the 2 is already taken by the first
  // interlocutor.
  EXPECT_EQ(MessageLeve<Exception>([&] { gestionnaire->Publier(I(trois)); }),
            QStringLiteral("Deux interlocuteurs partageant le même rôle ne peuvent pas être publiés simultanément."));
  gestionnaire->Publier(I(quatre));
  gestionnaire->Publier(I(huit));
  EXPECT_FALSE(gestionnaire->GetInterlocuteur(0));
  // The 6 asks for 2 or 4, and two published interlocutors match; the one published first is
  // returned.
  EXPECT_EQ(gestionnaire->GetInterlocuteur(6).get(), static_cast<IInterlocuteur*>(deux.get()));

  // No registry is known at this point: the first function gives null, the second raises for the
  // same search.
  EXPECT_FALSE(GetInterlocuteurParRole(2, 1));
  EXPECT_EQ(MessageLeve<Exception>([] { ExigerInterlocuteurParRole(2, 1); }), QStringLiteral("Interlocuteur non trouvé."));
  // Through the registry, and through a relay that reaches the role.
  const auto relais = CreerInterface<TInterlocuteurLiberationRatee>(16, QStringLiteral("16"));
  const auto cible = CreerInterface<TInterlocuteurLiberationRatee>(32, QStringLiteral("32"));
  // The interlocutor of role 32 isn't published, only joined to the one of role 16, which will be.
  Connecter(I(relais), I(cible));
  gestionnaire->Publier(I(relais));
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID,
                                                     IPtr<IInterface>(gestionnaire->CommeIInterface()));
  EXPECT_EQ(GetInterlocuteurParRole(4, 1).get(), static_cast<IInterlocuteur*>(quatre.get()));
  // Role 32 isn't among those published; the search goes through the interlocutor of role 16 and
  // finds the other among those it reaches.
  EXPECT_EQ(ExigerInterlocuteurParRole(32, 16).get(), static_cast<IInterlocuteur*>(cible.get()));
  // The dictionary of extensions is shared by the process, so the entry is removed before other
  // tests can find it.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);

  // Every interlocutor is released; the first failure comes afterwards.
  EXPECT_EQ(MessageLeve<Exception>([&] { gestionnaire->LibererTout(); }), QStringLiteral("échec 2"));
  // The release follows the order of publication and goes on after each failure. Roles 3 and 32
  // are absent: one was refused and the other never published, so the test releases them itself.
  EXPECT_EQ(Journal, (QStringList{QStringLiteral("échec 2"), QStringLiteral("échec 4"), QStringLiteral("8"), QStringLiteral("16")}));
  // The value -1 has every bit set and would match any role, so a null result means that nothing
  // is published any more.
  EXPECT_FALSE(gestionnaire->GetInterlocuteur(-1));
  EXPECT_FALSE(huit->EstActif());
  trois->Liberer();
  cible->Liberer();
}

// An answer is matched to the channel its call went by: one that claims the called interlocutor but comes by
// another hop, or one from another interlocutor reached by another hop, is dropped and traced; the call still gets
// its own answer afterwards.
TEST(Interlocuteur, UneReponseDUnAutreCanalNeTerminePasLAppel) {
  TPaireDistante paire;
  const auto abonneA = CreerInterface<TAbonneInterlocuteurEssai>();
  paire.A->GetAbonnes()->AjouterAbonne(abonneA.get());
  const auto sautC = CreerInterface<TSautEssai>(QStringLiteral("C"));
  const TGUID c = TGUID::Nouveau();
  // C is a legitimate neighbour with a route of its own, so its answers below are dropped for
  // their channel and not for lack of a route.
  Annoncer(paire.A, sautC.get(), c, {Entree(c, c)});
  ASSERT_EQ(paire.A->GetInterlocuteursJoignables().size(), 2);

  // The request leaves by A's hop toward B, which keeps it unanswered.
  paire.SautA->Destination = nullptr;
  const auto abonne = CreerInterface<TAbonneReponseEssai>();
  const int32_t numero = paire.A->GetGestionnaireReponses()->Abonner(IPtr<IAbonneReponseServiceInvocable>(abonne));
  paire.A->TraiterRequete(paire.A->GetIdentifiant(), paire.B->GetIdentifiant(), numero, 0, IServiceInterlocuteurEssai::IID,
                          3, Entier(21), {});
  // Builds the body of a successful response: the byte 0, the size, then the data.
  const auto reponse = [](const QByteArray& donnees) {
    return QByteArray(1, '\0') + Entier(static_cast<int32_t>(donnees.size())) + donnees;
  };
  // B's identifier by C's hop, then C itself by its hop: neither is the answer awaited.
  paire.A->Transmettre(sautC.get(), paire.B->GetIdentifiant(), paire.A->GetIdentifiant(), numero, FlagsMessage::Reponse,
                       reponse("faux"));
  paire.A->Transmettre(sautC.get(), c, paire.A->GetIdentifiant(), numero, FlagsMessage::Reponse, reponse("autre"));
  EXPECT_TRUE(abonne->Lignes.isEmpty()) << abonne->Lignes.join('\n').toStdString();
  EXPECT_FALSE(paire.A->GetGestionnaireReponses()->EstVide());
  ASSERT_EQ(abonneA->Traces.size(), 2);
  for (const QString& trace : abonneA->Traces) EXPECT_TRUE(trace.contains(QStringLiteral("Com_ReponseEcartee")));

  // The same source and number as the first false answer, this time by the hop the request left
  // by: the subscription was not used up by the two attempts.
  paire.A->Transmettre(paire.SautA.get(), paire.B->GetIdentifiant(), paire.A->GetIdentifiant(), numero,
                       FlagsMessage::Reponse, reponse("ok"));
  EXPECT_EQ(abonne->Lignes, QStringList{QStringLiteral("données -1 6f6b")});
  EXPECT_TRUE(paire.A->GetGestionnaireReponses()->EstVide());
  paire.A->GetAbonnes()->RetirerAbonne(abonneA.get());
}

namespace {

// An interlocutor that counts the ones of its kind still alive.
class TInterlocuteurCompte : public TInterlocuteur {
  ORQ_CLASSE(TInterlocuteurCompte, TInterlocuteur)

 public:
  TInterlocuteurCompte(int32_t roles, int& vivants)
      : TInterlocuteur(roles, nullptr, nullptr, false, nullptr, nullptr, false, nullptr, nullptr), FVivants(vivants) {
    // Counts once the base class is built and takes the same one off in the destructor, so the
    // counter, which must outlive the object, gives the number of living interlocutors at any
    // moment.
    ++FVivants;
  }
  ~TInterlocuteurCompte() override { --FVivants; }

 private:
  int& FVivants;
};

}  // namespace

// Two interlocutors joined in one process are freed once both are dropped, without Liberer, whichever goes first;
// while one of them is held, the other is held through it (the first joined) or goes at once (the second, which
// the first held through an uncounted link: it withdraws its routes as it goes).
TEST(Interlocuteur, DeuxInterlocuteursJointsSontLibeesQuandOnLesLache) {
  int vivants = 0;
  for (const int premierLache : {0, 1}) {
    SCOPED_TRACE(premierLache);
    IPtr<TInterlocuteur> a = CreerInterface<TInterlocuteurCompte>(1, vivants);
    IPtr<TInterlocuteur> b = CreerInterface<TInterlocuteurCompte>(2, vivants);
    Connecter(I(a), I(b));
    ASSERT_EQ(a->GetInterlocuteursJoignables().size(), 1);
    ASSERT_EQ(b->GetInterlocuteursJoignables().size(), 1);
    EXPECT_EQ(vivants, 2);
    if (premierLache == 0) {
      b = nullptr;  // held by a's routes
      EXPECT_EQ(vivants, 2);
      EXPECT_EQ(a->GetInterlocuteursJoignables().size(), 1);
      // With a go its routes, which held the last reference to b: both destructors run, and the
      // count falls from 2 to 0.
      a = nullptr;
    } else {
      a = nullptr;  // held by b only through an uncounted link: it goes, and b no longer reaches it
      EXPECT_EQ(vivants, 1);
      EXPECT_TRUE(b->GetInterlocuteursJoignables().isEmpty());
      // Losing its neighbour doesn't deactivate b, which could be joined to another one.
      EXPECT_TRUE(b->EstActif());
      b = nullptr;
    }
    EXPECT_EQ(vivants, 0);
  }
  // A chain of three, joined and dropped.
  {
    IPtr<TInterlocuteur> a = CreerInterface<TInterlocuteurCompte>(1, vivants);
    IPtr<TInterlocuteur> b = CreerInterface<TInterlocuteurCompte>(2, vivants);
    IPtr<TInterlocuteur> c = CreerInterface<TInterlocuteurCompte>(4, vivants);
    Connecter(I(a), I(b));
    Connecter(I(b), I(c));
    // Only neighbours were joined, yet a reaches two: b directly, and c by the route that b passed
    // on.
    EXPECT_EQ(a->GetInterlocuteursJoignables().size(), 2);
    EXPECT_EQ(vivants, 3);
    // The references are dropped from the end of the chain, while the routes still hold what is
    // dropped. The count after the block must be 0 without any call of Liberer.
    c = nullptr;
    b = nullptr;
    a = nullptr;
  }
  EXPECT_EQ(vivants, 0);
}

}  // namespace interlocuteur_essai
