/*
 * Checks two service interfaces at the protocol level: their GUIDs, the order of their methods,
 * and a round trip in which a proxy's calls reach a real object. The method names are read from
 * each interface's local description, so a method moved or inserted in a declaration changes the
 * list and fails the test. In the round trip the proxy hands each call to a lambda as a GUID, a
 * number and request bytes, and the lambda passes them to a server object in the same process.
 */
#include "Reseau/Echanges/ServicesASPublication.h"

#include <gtest/gtest.h>

namespace {

template <class I>
QStringList Methodes() {
  const IPtr<IInfoServiceInvocable> d = DescriptionLocale<I>();
  QStringList noms;
  // The description numbers the three methods of IInterface first, so element k of the returned
  // list is method k + 3.
  for (int32_t i = 3; i < d->GetNombreMethodes(); ++i) noms << d->GetMethodes(i)->Nom;
  return noms;
}

TEST(ServicesASPublication, GuidsEtOrdreDesMethodes) {
  EXPECT_EQ(IServiceASPublicationData::IID, TGUID::Litteral("{F0E5152A-3F57-43D8-9B1A-199B19504540}"));
  EXPECT_EQ(IServiceASConfCommunication::IID, TGUID::Litteral("{7DA33016-53D4-44B8-B752-4D9FB8F47976}"));
  EXPECT_EQ(DescriptionLocale<IServiceASPublicationData>()->GetGuidService(), IServiceASPublicationData::IID);
  // Indexes 0 to 2 and 0 to 6 of the protocol, after the three methods of IInterface.
  EXPECT_EQ(Methodes<IServiceASPublicationData>(),
            (QStringList{QStringLiteral("GetEstPublie"), QStringLiteral("Publier"), QStringLiteral("Depublier")}));
  EXPECT_EQ(IServiceASPublicationData::Numero_Depublier, 3 + 2);
  EXPECT_EQ(Methodes<IServiceASConfCommunication>(),
            (QStringList{QStringLiteral("GetInfos"), QStringLiteral("SetActiverUDP"), QStringLiteral("SetPortUDP"),
                         QStringLiteral("SetAdresseGroupeMulticast"), QStringLiteral("SetPortTCP"),
                         QStringLiteral("SetIPv6"), QStringLiteral("SetAdresseEcoute")}));
  EXPECT_EQ(IServiceASConfCommunication::Numero_SetAdresseEcoute, 3 + 6);
}

// Server side of the round trip. The setters that take a context all overwrite the single
// Contexte, so only the context of the last such call can be read afterwards.
class TConfCommunication : public TObjetInterfacable, public IServiceASConfCommunication {
  ORQ_INTERFACES(TConfCommunication, TObjetInterfacable, IServiceASConfCommunication)

 public:
  TConfCommunication() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void GetInfos(TypeParametresConfCommunication& p, TypeEtatActivationCommunication& e) override {
    p = Parametres;
    e.ActifTcp = true;
  }
  void SetActiverUDP(bool a) override { Parametres.ActiverUDP = a; }
  void SetPortUDP(uint16_t port) override { Parametres.PortUDP = port; }
  void SetAdresseGroupeMulticast(const QByteArray& a) override { Parametres.AdresseGroupeMulticast = a; }
  void SetPortTCP(uint16_t port, const TypeContexteDepublication& c) override {
    Parametres.PortTCP = port;
    Contexte = c;
  }
  void SetIPv6(bool v, const TypeContexteDepublication& c) override {
    Parametres.IPv6 = v;
    Contexte = c;
  }
  void SetAdresseEcoute(const QByteArray& a, const TypeContexteDepublication& c) override {
    Parametres.AdresseEcoute = a;
    Contexte = c;
  }
  TypeParametresConfCommunication Parametres;
  TypeContexteDepublication Contexte;
};

TEST(ServicesASPublication, AppelsAllerRetour) {
  const IPtr<TConfCommunication> objet = CreerInterface<TConfCommunication>();
  TServiteurInvocable serviteur = ServiteurDe<IServiceASConfCommunication>(IPtr<IServiceASConfCommunication>(objet.get()));
  QList<int32_t> numeros;
  // The lambda captures numeros and serviteur by reference; both are declared before the proxy and
  // so outlive it.
  const IPtr<IServiceASConfCommunication> proxy = CreerProxy<IServiceASConfCommunication>(
      [&](const TGUID& guid, int32_t numero, const QByteArray& requete) {
        EXPECT_EQ(guid, IServiceASConfCommunication::IID);
        numeros << numero;
        return serviteur.Servir(numero, requete);
      });
  proxy->SetPortTCP(49300, TypeContexteDepublication::Create(3, true, false));
  // The address contains zero bytes, so its length is given: without the 4, QByteArray would stop
  // at the first zero and keep one byte.
  proxy->SetAdresseEcoute(QByteArray("\x7F\0\0\x01", 4), TypeContexteDepublication::Create(1, false, true));
  proxy->SetActiverUDP(true);
  TypeParametresConfCommunication p;
  TypeEtatActivationCommunication e;
  proxy->GetInfos(p, e);
  EXPECT_EQ(p.PortTCP, 49300);
  EXPECT_EQ(p.AdresseEcoute, QByteArray("\x7F\0\0\x01", 4));
  EXPECT_TRUE(p.ActiverUDP);
  EXPECT_TRUE(e.ActifTcp);
  // Motif is 1, from SetAdresseEcoute, which replaced the 3 sent earlier with SetPortTCP.
  EXPECT_EQ(objet->Contexte.Motif, 1);
  EXPECT_TRUE(objet->Contexte.VerifierClients);
  // Numbers in call order: SetPortTCP is index 4, hence 7; SetAdresseEcoute 6, hence 9;
  // SetActiverUDP 1, hence 4; GetInfos 0, hence 3.
  EXPECT_EQ(numeros, (QList<int32_t>{7, 9, 4, 3}));
}

}  // namespace
