#include "Reseau/Http/ClientHttp.h"
#include "Reseau/Http/ExceptionWinhttp.h"
#include "Reseau/Certificats/Certificat.h"
#include "Reseau/Soap/TransportSoap.h"
#include "Plateforme/DocumentXml.h"
#include "ServeurHttpEssai.h"
#include "support/MessageLeve.h"

#include <gtest/gtest.h>

namespace {

// Shared by both fixtures: the transport must hand these bytes back untouched, while the typed
// proxy must turn them into an exception.
const QByteArray FauteSoap11 =
    "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
    "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>panne</faultstring></soap:Fault></soap:Body>"
    "</soap:Envelope>";

// Ajouter is mapped to the wire name Add, whereas Noter has no mapping and keeps its own name,
// which is why the actions expected below are urn:essai#Add and urn:essai#Noter.
ORQ_INTERFACE_INVOCABLE(IServiceSoapEssai, IInterface, "{C4A81E27-6F3D-4B95-8E02-D17B5A9C3F48}",
                        (int32_t, Ajouter, (int32_t, A), (int32_t, B)),
                        (void, Noter, (const QString&, Texte)))
ORQ_INTERFACE_SOAP(IServiceSoapEssai, "urn:essai", (Ajouter, "Add"))

class TPatcheurEssai : public TObjetInterfacable, public IPatcheurAppelSoap {
  ORQ_INTERFACES(TPatcheurEssai, TObjetInterfacable, IPatcheurAppelSoap)

 public:
  TPatcheurEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  QByteArray PatcherRequete(const QByteArray& requete) override { return "<patch>" + requete; }
  QByteArray PatcherReponse(const QByteArray& reponse) override {
    // Counted so that a test can tell a reply that was never passed here from one that came back
    // unchanged.
    ++Reponses;
    return reponse + "</patch>";
  }
  QString PatcherAction(const QString& action) override { return action + QStringLiteral("#patch"); }
  int Reponses = 0;
};

class TransportSoap : public ::testing::Test {
 protected:
  IPtr<TTransportSoapWinHTTP> Transport(const IPtr<IPatcheurAppelSoap>& patcheur = {},
                                        const QString& extra = QString()) {
    return CreerInterface<TTransportSoapWinHTTP>(QStringLiteral("http://127.0.0.1:%1/service?wsdl").arg(FServeur.Port()),
                                                  FSession, FAttente, extra, IPtr<ICertificat>(), true, patcheur,
                                                  TypeTimeOutsSoap{});
  }

  // Declared before the server because the server's handler reads it: members are destroyed in
  // reverse order, so the server goes first.
  TReponseEssai FReponse;
  // Copies the whole prepared reply into each answer, so status, headers and body stay in force
  // for later requests until the test changes them.
  TServeurHttpEssai FServeur{[this](const TRequeteRecueEssai&, TReponseEssai& r) { r = FReponse; }};
  TSessionClientsHttp FSession{TypeInfoCreationSessionClientsHttp{}};
  IPtr<IAttente> FAttente{CreerInterface<TAttenteBloquante>()};
};

// No request is sent here; the header text is read straight after AvantExecution.
TEST_F(TransportSoap, EntetesSoap11EtSoap12) {
  auto transport = Transport({}, QStringLiteral("X-Extra: 1"));
  struct Cas {
    const char* action;
    const char* entetes;
  };
  // An empty action gives a bare SOAPAction header, but an action made of two quote characters is
  // kept as it is and not quoted again. The extra header comes last.
  for (const Cas& c : {Cas{"urn:a", "Content-Type: text/xml; charset=utf-8\r\nSOAPAction: \"urn:a\"\r\nX-Extra: 1"},
                       Cas{"", "Content-Type: text/xml; charset=utf-8\r\nSOAPAction:\r\nX-Extra: 1"},
                       Cas{"\"\"", "Content-Type: text/xml; charset=utf-8\r\nSOAPAction: \"\"\r\nX-Extra: 1"}}) {
    transport->AvantExecution(QString::fromUtf8(c.action));
    EXPECT_EQ(transport->EntetesRequete(), QString::fromUtf8(c.entetes));
  }
  // With SOAP 1.2 the SOAPAction header disappears and the action becomes a parameter of
  // Content-Type.
  transport->SetOptions({otsSoap12});
  transport->AvantExecution(QStringLiteral("urn:a"));
  EXPECT_EQ(transport->EntetesRequete(),
            QStringLiteral("Content-Type: application/soap+xml; charset=utf-8;action=\"urn:a\"\r\nX-Extra: 1"));
}

TEST_F(TransportSoap, AppelEnvoyeEnPostAvecSesEntetes) {
  FReponse.Corps = "<reponse/>";
  auto transport = Transport();
  transport->AvantExecution(QStringLiteral("urn:a"));
  // The accented letter takes two bytes in UTF-8, so the comparison of the received body below
  // would show a conversion or a length counted in characters.
  EXPECT_EQ(transport->Executer(QStringLiteral("<envelope>é</envelope>").toUtf8()), QByteArray("<reponse/>"));
  const TRequeteRecueEssai recue = FServeur.Requetes().value(0);
  EXPECT_EQ(recue.Methode, QByteArray("POST"));
  EXPECT_EQ(recue.Chemin, QByteArray("/service?wsdl"));
  EXPECT_EQ(recue.Entete("Content-Type"), QByteArray("text/xml; charset=utf-8"));
  EXPECT_EQ(recue.Entete("SOAPAction"), QByteArray("\"urn:a\""));
  EXPECT_EQ(recue.Corps, QStringLiteral("<envelope>é</envelope>").toUtf8());

  // AvantExecution is not called again: the action urn:a is remembered, and the headers follow the
  // option in force when the request is sent.
  transport->SetOptions({otsSoap12});
  transport->Executer("<e/>");
  const TRequeteRecueEssai recue12 = FServeur.Requetes().value(1);
  // isNull is stricter than isEmpty, which would also accept a header that was sent with no value.
  EXPECT_TRUE(recue12.Entete("SOAPAction").isNull());
  EXPECT_EQ(recue12.Entete("Content-Type"), QByteArray("application/soap+xml; charset=utf-8;action=\"urn:a\""));
}

TEST_F(TransportSoap, FauteSoapRendueErreurHttpLevee) {
  FReponse.Statut = 500;
  FReponse.AjouterEntete("Content-Type", "text/xml; charset=utf-8");
  FReponse.Corps = FauteSoap11;
  auto transport = Transport();
  // Status 500 alone is not an error for the transport: a body holding a fault of the current SOAP
  // version is returned for the caller to decode.
  EXPECT_EQ(transport->Executer("<e/>"), FauteSoap11);

  // Replaces the list instead of adding to it, otherwise the text/xml type set above would still
  // be there. The status stays 500.
  FReponse.Entetes = {{"Content-Type", "text/html"}};
  FReponse.Corps = "<html>Erreur interne</html>";
  try {
    transport->Executer("<e/>");
    // Without this line a call that throws nothing would let the test pass.
    ADD_FAILURE() << "aucune erreur";
  } catch (const EExceptionSoapWinhttp& e) {
    EXPECT_EQ(e.CodeHttp(), 500);
    EXPECT_EQ(e.Message(), QStringLiteral("<html>Erreur interne</html>"));
  }
  // A fault of the other version is no fault of this one.
  transport->SetOptions({otsSoap12});
  // The content type now suits SOAP 1.2 while the envelope keeps the 1.1 namespace, so the body is
  // treated as a plain HTTP error and becomes the message.
  FReponse.Entetes = {{"Content-Type", "application/soap+xml"}};
  FReponse.Corps = FauteSoap11;
  EXPECT_EQ(MessageLeve<EExceptionSoapWinhttp>([&] { transport->Executer("<e/>"); }), QString::fromUtf8(FauteSoap11));
}

TEST_F(TransportSoap, Patcheur) {
  // Kept under its concrete type so that the counter can be read while the transport uses the same
  // object through its interface.
  const IPtr<TPatcheurEssai> patcheur = CreerInterface<TPatcheurEssai>();
  auto transport = Transport(IPtr<IPatcheurAppelSoap>(patcheur.get()));
  transport->AvantExecution(QStringLiteral("urn:a"));
  EXPECT_EQ(transport->Executer("<e/>"), QByteArray());
  EXPECT_EQ(patcheur->Reponses, 0);  // an empty answer is not patched
  FReponse.Corps = "<r/>";
  EXPECT_EQ(transport->Executer("<e/>"), QByteArray("<r/></patch>"));
  // Index 1 is the second call. Its action carries the suffix once, so patching does not pile up
  // from one call to the next, and the quotes are put around the patched text.
  const TRequeteRecueEssai recue = FServeur.Requetes().value(1);
  EXPECT_EQ(recue.Corps, QByteArray("<patch><e/>"));
  EXPECT_EQ(recue.Entete("SOAPAction"), QByteArray("\"urn:a#patch\""));
}

// The address is checked while the transport is being created, so a caller has to expect the
// exception there and not at the first call.
TEST_F(TransportSoap, AdresseInvalideRefuseeALaCreation) {
  EXPECT_EQ(MessageLeve<EExceptionWinhttp>([&] {
              CreerInterface<TTransportSoapWinHTTP>(QStringLiteral("pas une adresse"), FSession, FAttente, QString(),
                                                    IPtr<ICertificat>(), false, IPtr<IPatcheurAppelSoap>(),
                                                    TypeTimeOutsSoap{});
            }),
            QStringLiteral("Échec de la requête http\r\nL'URL n'est pas valide."));
}

// The service of the factory's tests: Add answers the sum of the two values it reads from the envelope;
// Noter answers what the test set.
class FabriqueInvocateursSoap : public TransportSoap {
 protected:
  // Installs the default handler before each test; a test may then replace it between two calls.
  void SetUp() override {
    FGestion = [](const TRequeteRecueEssai& requete, TReponseEssai& reponse) {
      const std::unique_ptr<TDocumentXml> document = TDocumentXml::Charger(requete.Corps);
      document->SetEspacesNomsSelection(u"xmlns:m='urn:essai'");
      // The first two steps match any element name, so the envelope may belong to either SOAP
      // version; only the method element is tied to urn:essai.
      const TNoeudXml methode = document->SelectionnerNoeud(u"/*/*/m:Add");
      // A call to another method, such as Noter, ends here with status 400, so a test using one
      // must change the handler first.
      if (methode.EstNul()) {
        reponse.Statut = 400;
        return;
      }
      const int somme = methode.PremierElementFils(u"A").Texte().toInt() + methode.PremierElementFils(u"B").Texte().toInt();
      reponse.AjouterEntete("Content-Type", "text/xml; charset=utf-8");
      reponse.Corps = "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                      "<soap:Body><m:AddResponse xmlns:m=\"urn:essai\"><return>" +
                      QByteArray::number(somme) + "</return></m:AddResponse></soap:Body></soap:Envelope>";
    };
  }
  void Repondre(const TRequeteRecueEssai& requete, TReponseEssai& reponse) {
    // Calling an empty std::function would throw, so clearing FGestion leaves the reply as the
    // server prepared it.
    if (FGestion) FGestion(requete, reponse);
  }
  // Points at FServeurSoap and not at the inherited FServeur, so FReponse has no effect on calls
  // made through this proxy.
  IPtr<IServiceSoapEssai> Service(const IPtr<IPatcheurAppelSoap>& patcheur = {}) {
    return TFabriqueInvocateursSoapWinHttp::Creer<IServiceSoapEssai>(
        QStringLiteral("http://127.0.0.1:%1/soap").arg(FServeurSoap.Port()), FSession, FAttente, TypeTimeOutsSoap{},
        QString(), TypeOptionsConversionSoap{}, IPtr<ICertificat>(), false, patcheur);
  }

  std::function<void(const TRequeteRecueEssai&, TReponseEssai&)> FGestion;
  // Comes after FGestion so that the server is destroyed before the handler it calls.
  TServeurHttpEssai FServeurSoap{[this](const TRequeteRecueEssai& q, TReponseEssai& r) { Repondre(q, r); }};
};

TEST_F(FabriqueInvocateursSoap, AppelRenduParLeService) {
  const IPtr<IServiceSoapEssai> service = Service();
  // The sum is computed by the server from the parsed envelope, so 42 proves that both arguments
  // and the result survived the trip.
  EXPECT_EQ(service->Ajouter(2, 40), 42);
  const TRequeteRecueEssai recue = FServeurSoap.Requetes().value(0);
  EXPECT_EQ(recue.Chemin, QByteArray("/soap"));
  EXPECT_EQ(recue.Entete("SOAPAction"), QByteArray("\"urn:essai#Add\""));
  EXPECT_EQ(recue.Entete("Content-Type"), QByteArray("text/xml; charset=utf-8"));

  // SOAP 1.2 through the transport the invoker tells.
  void* p = nullptr;
  ASSERT_EQ(service->QueryInterface(IInvocateurSoap::IID, &p), S_OK);
  // QueryInterface has already added a reference for the caller; Adopter takes that one over
  // instead of adding another, which would leak the object.
  const auto invocateur = IPtr<IInvocateurSoap>::Adopter(static_cast<IInvocateurSoap*>(p));
  invocateur->GetTransport()->SetOptions({otsSoap12});
  FGestion = nullptr;  // an empty 200 answer: a procedure has nothing to read
  service->Noter(QStringLiteral("é"));
  const TRequeteRecueEssai recue12 = FServeurSoap.Requetes().value(1);
  EXPECT_TRUE(recue12.Entete("SOAPAction").isNull());
  EXPECT_EQ(recue12.Entete("Content-Type"), QByteArray("application/soap+xml; charset=utf-8;action=\"urn:essai#Noter\""));
  // The option set on the transport also changes the envelope that the proxy writes, not just the
  // headers.
  EXPECT_TRUE(recue12.Corps.contains("http://www.w3.org/2003/05/soap-envelope"));
}

// The same status 500 ends in two ways: a fault body raises EFauteSoap with the text and code of
// the fault, while HTML lets the transport's own exception through with the body as message.
TEST_F(FabriqueInvocateursSoap, FauteEtErreurHttp) {
  const IPtr<IServiceSoapEssai> service = Service();
  FGestion = [](const TRequeteRecueEssai&, TReponseEssai& r) {
    r.Statut = 500;
    r.Texte = "Internal Server Error";
    r.AjouterEntete("Content-Type", "text/xml; charset=utf-8");
    r.Corps = FauteSoap11;
  };
  try {
    service->Ajouter(1, 2);
    ADD_FAILURE() << "aucune faute";
  } catch (const EFauteSoap& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("panne"));
    EXPECT_EQ(e.CodeFaute(), QStringLiteral("soap:Server"));
  }
  FGestion = [](const TRequeteRecueEssai&, TReponseEssai& r) {
    r.Statut = 500;
    r.AjouterEntete("Content-Type", "text/html");
    r.Corps = "<html>Erreur interne</html>";
  };
  try {
    service->Ajouter(1, 2);
    ADD_FAILURE() << "aucune erreur";
  } catch (const EExceptionSoapWinhttp& e) {
    EXPECT_EQ(e.CodeHttp(), 500);
    EXPECT_EQ(e.Message(), QStringLiteral("<html>Erreur interne</html>"));
  }
}

TEST_F(FabriqueInvocateursSoap, PatcheurSurLesTroisTemps) {
  class TPatcheurService : public TObjetInterfacable, public IPatcheurAppelSoap {
    ORQ_INTERFACES(TPatcheurService, TObjetInterfacable, IPatcheurAppelSoap)

   public:
    TPatcheurService() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
    QByteArray PatcherRequete(const QByteArray& requete) override {
      // Works on a copy because replace modifies in place. The pattern must match the serialised
      // form exactly; if that form changed, nothing would be replaced and the call would return 2.
      return QByteArray(requete).replace("<B xsi:type=\"xsd:int\">1</B>", "<B>100</B>");
    }
    QByteArray PatcherReponse(const QByteArray& reponse) override { return QByteArray(reponse).replace("101", "-1"); }
    QString PatcherAction(const QString& action) override { return action + QStringLiteral("/v2"); }
  };
  const IPtr<IServiceSoapEssai> service = Service(IPtr<IPatcheurAppelSoap>(CreerInterface<TPatcheurService>().get()));
  // Traced through: B goes from 1 to 100, the server adds 1 + 100 = 101, and the reply patch turns
  // 101 into -1. The server picks the method from the body, so the altered action does not disturb
  // it.
  EXPECT_EQ(service->Ajouter(1, 1), -1);
  EXPECT_EQ(FServeurSoap.Requetes().value(0).Entete("SOAPAction"), QByteArray("\"urn:essai#Add/v2\""));
}

TEST_F(FabriqueInvocateursSoap, InterfaceInconnueOuAdresseInvalide) {
  IPtr<IInterface> intf;
  const auto creer = [&](const TGUID& iid, const QString& url) {
    TFabriqueInvocateursSoapWinHttp::Creer(iid, url, FSession, FAttente, TypeTimeOutsSoap{}, QString(),
                                           TypeOptionsConversionSoap{}, IPtr<ICertificat>(), false,
                                           IPtr<IPatcheurAppelSoap>(), intf);
  };
  const QString url = QStringLiteral("http://127.0.0.1:%1/soap").arg(FServeurSoap.Port());
  // IPatcheurAppelSoap has no SOAP declaration here, so the factory refuses it and leaves the
  // output pointer empty.
  EXPECT_EQ(MessageLeve<EIntfCastError>([&] { creer(IPatcheurAppelSoap::IID, url); }),
            QStringLiteral("Interface non supportée"));
  EXPECT_FALSE(intf);
  EXPECT_EQ(MessageLeve<EExceptionWinhttp>([&] { creer(IServiceSoapEssai::IID, QStringLiteral("soap")); }),
            QStringLiteral("Échec de la requête http\r\nL'URL n'est pas valide."));
  creer(IServiceSoapEssai::IID, url);
  ASSERT_TRUE(intf);
  // The cast is valid because the object was requested with the IID of this very interface.
  EXPECT_EQ(static_cast<IServiceSoapEssai*>(intf.get())->Ajouter(3, 4), 7);
  // One request in total: neither of the refused creations reached the server.
  EXPECT_TRUE(FServeurSoap.Requetes().size() == 1);
}

}  // namespace
