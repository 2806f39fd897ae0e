#pragma once
// The connection's side of the remote calls for the fuzz targets: the service of OutilsFuzz.h published in a
// serving proxy list, and an annex-data manager whose data are tick counts converted on reading.

#include "Communication/Services/GestionDonneesAnnexesComposee.h"
#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Communication/Services/SerialisateurParametreTickCountRel.h"
#include "OutilsFuzz.h"

// Reads a deadline sent as the time left; a deadline already passed gives no transaction.
class TGestionEcheanceFuzz : public TObjetSerialisable, public IGestionDonneesAnnexes, public ITransactionBackendServices {
  ORQ_INTERFACES(TGestionEcheanceFuzz, TObjetSerialisable, IGestionDonneesAnnexes, ITransactionBackendServices)
  ORQ_SERIALISABLE(TGestionEcheanceFuzz)

 public:
  explicit TGestionEcheanceFuzz(bool = true) : TObjetSerialisable(true) {}
  void EcrireDonneesAnnexes(IFormatter* f, int32_t) override { f->EcrireInt64(FConversion->ValeurEnvoyee(5000)); }
  IPtr<ITransactionBackendServices> LireDonneesAnnexes(IFormatter* f, int32_t) override {
    if (FConversion->ValeurRecue(f->LireInt64()) < 0) return nullptr;
    return IPtr<ITransactionBackendServices>(static_cast<ITransactionBackendServices*>(this));
  }
  void Commencer(IInterface*) override {}
  void Terminer(bool) override {}

 private:
  IPtr<TSerialisateurParametreTickCountRel> FConversion =
      CreerInterface<TSerialisateurParametreTickCountRel>(gctRelatifAMaintenant, 1000);
};

struct TServeurFuzz {
  TListeProxiesServicesInvocables Liste;
  IPtr<IGestionDonneesAnnexes> Gestion;

  TServeurFuzz() {
    TGestionEcheanceFuzz::DeclarerMetaInfoClasse();
    const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>(DescriptionLocale<IServiceFuzz>().get(),
                                                                       TousTypesDeClient, false);
    proxy->SetObjetServi(CreerInterface<TServiceFuzz>()->CommeIInterface());
    Liste.AjouterProxy(proxy.get());
    Gestion = IPtr<IGestionDonneesAnnexes>(CreerInterface<TGestionDonneesAnnexesComposee>(std::vector<IPtr<IGestionDonneesAnnexes>>{
        IPtr<IGestionDonneesAnnexes>(CreerInterface<TGestionEcheanceFuzz>().get()),
        IPtr<IGestionDonneesAnnexes>(CreerInterface<TGestionEcheanceFuzz>().get())}).get());
  }
};

// Hands every request to a function that gives the answer.
class TInvocateurFuzz : public TObjetInterfacable, public IInvocateurService {
  ORQ_INTERFACES(TInvocateurFuzz, TObjetInterfacable, IInvocateurService)

 public:
  using TFonction = std::function<QByteArray(const TGUID&, int32_t, const QByteArray&, int32_t)>;
  explicit TInvocateurFuzz(TFonction fonction) : TObjetInterfacable(TLiberation::AuDernierRelease), FFonction(std::move(fonction)) {}
  uint32_t GetTypeDeClient() override { return TousTypesDeClient; }
  uint32_t EstInvocateurNotification() override { return 0; }
  IPtr<IContexteSerialisation> ContexteSerialisation() override { return nullptr; }
  QByteArray Invoquer(const TGUID& service, int32_t indice, const QByteArray& parametres, int32_t options, bool) override {
    return FFonction(service, indice, parametres, options);
  }

 private:
  TFonction FFonction;
};
