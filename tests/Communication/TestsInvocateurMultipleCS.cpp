// Multicast invokers bound to the proxies of a connection: a proxy served by the diffuser, a proxy subscribed to
// the local notifications, their dissociation, and the one-shot declarer of notification proxies.

#include "Communication/Services/InvocateurMultipleCS.h"

#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"

#include <gtest/gtest.h>

namespace {

// Exercises a manager of multicast invokers through two one-method notification interfaces, one
// used for each direction of traffic. The first test attaches a proxy each way, then clears the
// proxies and checks that a plain local subscriber stays. The second lets a short-lived declarer
// attach the proxy, then follows one local notification through it to an invoker that records
// calls instead of sending them.
ORQ_INTERFACE_INVOCABLE(INotifEntrante, IInterface, "{2B7C5E90-3A14-4D6F-8E21-9C0B7A5D3F68}",
                        (void, Signaler, (int32_t, Valeur)))
ORQ_INTERFACE_INVOCABLE(INotifSortante, IInterface, "{5D1A8F37-6C92-4B0E-A4D3-1E7F2C9B6A05}",
                        (void, Transmettre, (int32_t, Valeur)))

class TAbonneLocal : public TObjetInterfacable, public INotifSortante {
  ORQ_INTERFACES(TAbonneLocal, TObjetInterfacable, INotifSortante)

 public:
  TAbonneLocal() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void Transmettre(int32_t) override {}
};

IPtr<TProxyGeneriqueServiceInvocable> Proxy(IInfoServiceInvocable* description) {
  return CreerInterface<TProxyGeneriqueServiceInvocable>(description, TousTypesDeClient, true);
}

TEST(GestionnaireInvocateursMultiplesCS, AssociationsEtDissociation) {
  TGestionnaireInvocateursMultiplesCS gestionnaire;
  const auto entrante = Proxy(DescriptionLocale<INotifEntrante>().get());
  const auto sortante = Proxy(DescriptionLocale<INotifSortante>().get());
  const auto local = CreerInterface<TAbonneLocal>();
  const auto invSortante = gestionnaire.Invocateur<INotifSortante>();
  invSortante->AjouterAbonne(local.get());

  // In this direction the proxy serves the invoker's own diffuser, which is why the two pointers
  // are compared below.
  gestionnaire.AjouterProxy(entrante.get(), apiProxyDelencheInvocateur);
  // In the opposite direction the proxy joins the invoker's subscribers, so the count becomes 2:
  // the local object plus the proxy.
  gestionnaire.AjouterProxy(sortante.get(), apiInvocateurDelencheProxy);
  EXPECT_EQ(entrante->GetObjetServi().get(), gestionnaire.Invocateur<INotifEntrante>()->DiffuseurInterface().get());
  EXPECT_EQ(invSortante->NombreAbonnes(), 2);
  // The proxy came last: removing the local subscriber leaves the proxy's call interface.
  EXPECT_TRUE(invSortante->RetirerAbonne(local.get()));
  EXPECT_EQ(invSortante->NombreAbonnes(), 1);
  // The count goes 2, 1, then back to 2, so the clearing step below has both a proxy and a local
  // subscriber to tell apart.
  EXPECT_TRUE(invSortante->AjouterAbonne(local.get()));
  EXPECT_EQ(gestionnaire.TableauProxies(TousTypesDeClient).size(), 2);

  gestionnaire.ViderListeProxies();
  EXPECT_FALSE(entrante->GetObjetServi());
  EXPECT_EQ(invSortante->NombreAbonnes(), 1);  // the local one only
  EXPECT_TRUE(gestionnaire.TableauProxies(TousTypesDeClient).isEmpty());
}

// Records the requests it would send.
class TInvocateurEssai : public TObjetInterfacable, public IInvocateurService {
  ORQ_INTERFACES(TInvocateurEssai, TObjetInterfacable, IInvocateurService)

 public:
  TInvocateurEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  uint32_t GetTypeDeClient() override { return 1; }
  uint32_t EstInvocateurNotification() override { return 1; }
  IPtr<IContexteSerialisation> ContexteSerialisation() override { return nullptr; }
  // Only the method index is kept; the interface identifier and the serialized arguments are
  // dropped, and the reply is empty.
  QByteArray Invoquer(const TGUID&, int32_t indiceMethode, const QByteArray&, int32_t, bool) override {
    Appels.append(indiceMethode);
    return {};
  }
  QList<int32_t> Appels;
};

class TDeclEssai : public TDeclProxyNotification {
  ORQ_CLASSE(TDeclEssai, TDeclProxyNotification)

 public:
  TDeclEssai(TGestionnaireInvocateursMultiplesCS* gestionnaire, IInvocateurService* invocateur, bool& libere)
      : TDeclProxyNotification(gestionnaire, invocateur), FLibere(libere) {}
  // The flag belongs to the caller, so it can still be read once this object is gone.
  ~TDeclEssai() override { FLibere = true; }

 protected:
  void DefinirProxies() override {
    EXPECT_FALSE(FLibere);
    // The temporary pointer ends with this statement, so the proxy lives on only through
    // references taken during the call.
    DeclarerProxy(Proxy(DescriptionLocale<INotifSortante>().get()).get());
  }

 private:
  bool& FLibere;
};

TEST(GestionnaireInvocateursMultiplesCS, DeclarantLibereApresDefinirProxies) {
  TGestionnaireInvocateursMultiplesCS gestionnaire;
  const auto invocateur = CreerInterface<TInvocateurEssai>();
  bool libere = false;
  // The flag is checked right after this call: the declarer must already be destroyed, while the
  // proxy it declared stays subscribed.
  TDeclProxyNotification::Declarer<TDeclEssai>(&gestionnaire, invocateur.get(), libere);
  EXPECT_TRUE(libere);
  const auto invSortante = gestionnaire.Invocateur<INotifSortante>();
  EXPECT_EQ(invSortante->NombreAbonnes(), 1);
  // A local notification becomes a request on the connection.
  invSortante->Diffuseur<INotifSortante>()->Transmettre(4);
  // Transmettre(4) leaves exactly one entry, the method's number; the value 4 itself is not
  // checked.
  EXPECT_EQ(invocateur->Appels, QList<int32_t>{INotifSortante::Numero_Transmettre});
}

}  // namespace
