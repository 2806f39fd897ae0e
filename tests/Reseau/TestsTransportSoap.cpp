#include "Reseau/ClientHttp.h"
#include "Reseau/ExceptionWinhttp.h"
#include "Reseau/Certificat.h"
#include "Reseau/TransportSoap.h"
#include "ServeurHttpEssai.h"
#include "support/MessageLeve.h"

#include <gtest/gtest.h>

namespace {

const QByteArray FauteSoap11 =
    "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
    "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>panne</faultstring></soap:Fault></soap:Body>"
    "</soap:Envelope>";

class TPatcheurEssai : public TObjetInterfacable, public IPatcheurAppelSoap {
  ORQ_INTERFACES(TPatcheurEssai, TObjetInterfacable, IPatcheurAppelSoap)

 public:
  TPatcheurEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  QByteArray PatcherRequete(const QByteArray& requete) override { return "<patch>" + requete; }
  QByteArray PatcherReponse(const QByteArray& reponse) override {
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

  TReponseEssai FReponse;
  TServeurHttpEssai FServeur{[this](const TRequeteRecueEssai&, TReponseEssai& r) { r = FReponse; }};
  TSessionClientsHttp FSession{TypeInfoCreationSessionClientsHttp{}};
  IPtr<IAttente> FAttente{CreerInterface<TAttenteBloquante>()};
};

TEST_F(TransportSoap, EntetesSoap11EtSoap12) {
  auto transport = Transport({}, QStringLiteral("X-Extra: 1"));
  struct Cas {
    const char* action;
    const char* entetes;
  };
  for (const Cas& c : {Cas{"urn:a", "Content-Type: text/xml; charset=utf-8\r\nSOAPAction: \"urn:a\"\r\nX-Extra: 1"},
                       Cas{"", "Content-Type: text/xml; charset=utf-8\r\nSOAPAction:\r\nX-Extra: 1"},
                       Cas{"\"\"", "Content-Type: text/xml; charset=utf-8\r\nSOAPAction: \"\"\r\nX-Extra: 1"}}) {
    transport->AvantExecution(QString::fromUtf8(c.action));
    EXPECT_EQ(transport->EntetesRequete(), QString::fromUtf8(c.entetes));
  }
  transport->SetOptions({otsSoap12});
  transport->AvantExecution(QStringLiteral("urn:a"));
  EXPECT_EQ(transport->EntetesRequete(),
            QStringLiteral("Content-Type: application/soap+xml; charset=utf-8;action=\"urn:a\"\r\nX-Extra: 1"));
}

TEST_F(TransportSoap, AppelEnvoyeEnPostAvecSesEntetes) {
  FReponse.Corps = "<reponse/>";
  auto transport = Transport();
  transport->AvantExecution(QStringLiteral("urn:a"));
  EXPECT_EQ(transport->ExecuterTexte(QStringLiteral("<envelope>é</envelope>")), QByteArray("<reponse/>"));
  const TRequeteRecueEssai recue = FServeur.Requetes().value(0);
  EXPECT_EQ(recue.Methode, QByteArray("POST"));
  EXPECT_EQ(recue.Chemin, QByteArray("/service?wsdl"));
  EXPECT_EQ(recue.Entete("Content-Type"), QByteArray("text/xml; charset=utf-8"));
  EXPECT_EQ(recue.Entete("SOAPAction"), QByteArray("\"urn:a\""));
  EXPECT_EQ(recue.Corps, QStringLiteral("<envelope>é</envelope>").toUtf8());

  transport->SetOptions({otsSoap12});
  transport->Executer("<e/>");
  const TRequeteRecueEssai recue12 = FServeur.Requetes().value(1);
  EXPECT_TRUE(recue12.Entete("SOAPAction").isNull());
  EXPECT_EQ(recue12.Entete("Content-Type"), QByteArray("application/soap+xml; charset=utf-8;action=\"urn:a\""));
}

TEST_F(TransportSoap, FauteSoapRendueErreurHttpLevee) {
  FReponse.Statut = 500;
  FReponse.AjouterEntete("Content-Type", "text/xml; charset=utf-8");
  FReponse.Corps = FauteSoap11;
  auto transport = Transport();
  EXPECT_EQ(transport->Executer("<e/>"), FauteSoap11);

  FReponse.Entetes = {{"Content-Type", "text/html"}};
  FReponse.Corps = "<html>Erreur interne</html>";
  try {
    transport->Executer("<e/>");
    ADD_FAILURE() << "aucune erreur";
  } catch (const EExceptionSoapWinhttp& e) {
    EXPECT_EQ(e.CodeHttp(), 500);
    EXPECT_EQ(e.Message(), QStringLiteral("<html>Erreur interne</html>"));
  }
  // A fault of the other version is no fault of this one.
  transport->SetOptions({otsSoap12});
  FReponse.Entetes = {{"Content-Type", "application/soap+xml"}};
  FReponse.Corps = FauteSoap11;
  EXPECT_EQ(MessageLeve<EExceptionSoapWinhttp>([&] { transport->Executer("<e/>"); }), QString::fromUtf8(FauteSoap11));
}

TEST_F(TransportSoap, Patcheur) {
  const IPtr<TPatcheurEssai> patcheur = CreerInterface<TPatcheurEssai>();
  auto transport = Transport(IPtr<IPatcheurAppelSoap>(patcheur.get()));
  transport->AvantExecution(QStringLiteral("urn:a"));
  EXPECT_EQ(transport->Executer("<e/>"), QByteArray());
  EXPECT_EQ(patcheur->Reponses, 0);  // an empty answer is not patched
  FReponse.Corps = "<r/>";
  EXPECT_EQ(transport->Executer("<e/>"), QByteArray("<r/></patch>"));
  const TRequeteRecueEssai recue = FServeur.Requetes().value(1);
  EXPECT_EQ(recue.Corps, QByteArray("<patch><e/>"));
  EXPECT_EQ(recue.Entete("SOAPAction"), QByteArray("\"urn:a#patch\""));
}

TEST_F(TransportSoap, AdresseInvalideRefuseeALaCreation) {
  EXPECT_EQ(MessageLeve<EExceptionWinhttp>([&] {
              CreerInterface<TTransportSoapWinHTTP>(QStringLiteral("pas une adresse"), FSession, FAttente, QString(),
                                                    IPtr<ICertificat>(), false, IPtr<IPatcheurAppelSoap>(),
                                                    TypeTimeOutsSoap{});
            }).left(42),
            QStringLiteral("Échec de la requête http (WinHttpCrackUrl "));
}

}  // namespace
