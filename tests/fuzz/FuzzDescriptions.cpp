// A service description received from a peer, in the form the first byte chooses, compared with the local one
// and written back; with the first byte's bit 0x40, a generic proxy (its GUID, AsynchronePossible, then its
// description) read and written back; with the bit 0x20, the rest is the answer of the proxy-management service
// (arrays of serialised proxies, the annex-data manager) read by the calling side's proxy.

#include "Communication/Interlocuteur.h"
#include "Communication/ServiceGestionProxies.h"
#include "OutilsFuzzCommunication.h"

namespace {

// Hands the input back as the answer of every call.
class TInvocateurReponseFuzz : public TObjetInterfacable, public IInvocateurService {
  ORQ_INTERFACES(TInvocateurReponseFuzz, TObjetInterfacable, IInvocateurService)

 public:
  explicit TInvocateurReponseFuzz(QByteArray reponse) : TObjetInterfacable(TLiberation::AuDernierRelease), FReponse(std::move(reponse)) {}
  uint32_t GetTypeDeClient() override { return 1024; }
  uint32_t EstInvocateurNotification() override { return 0; }
  IPtr<IContexteSerialisation> ContexteSerialisation() override { return nullptr; }
  QByteArray Invoquer(const TGUID&, int32_t, const QByteArray&, int32_t, bool) override { return FReponse; }

 private:
  QByteArray FReponse;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  DeclarerPourFuzz();
  TEntreeFuzz entree(donnees, taille);
  const uint8_t choix = entree.Octet();
  const TypeClasseFormatSerialisation formes[] = {TFSTout::Classe(), TFSSerialisationGeneriqueV1::Classe(),
                                                  TFSSerialisationGeneriqueV1SousParametre::Classe()};
  const TypeClasseFormatSerialisation forme = formes[choix % 3];
  QBuffer flux;
  flux.setData(entree.Reste());
  flux.open(QIODevice::ReadOnly);
  const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &flux, false);
  const auto recue = CreerInterface<TInfoServiceInvocable>();
  try {
    if (choix & 0x20) {
      TListeProxiesServicesInvocables liste;
      IPtr<IGestionDonneesAnnexes> gestion;
      const auto invocateur = CreerInterface<TInvocateurReponseFuzz>(entree.Reste());
      ChargerProxiesDistants(liste, invocateur.get(), nullptr, TFSTout::Classe(), gestion);
      return 0;
    }
    if (choix & 0x40) {
      const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>();
      proxy->Deserialiser(formateur->CommeIFormatter(), forme);
      QBuffer copie;
      copie.open(QIODevice::WriteOnly);
      const auto ecrivain = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &copie, false);
      proxy->Serialiser(ecrivain->CommeIFormatter(), forme);
      return 0;
    }
    forme->DeserialiserObjet(recue.get(), formateur->CommeIFormatter());
    QBuffer copie;
    copie.open(QIODevice::WriteOnly);
    const auto ecrivain = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &copie, false);
    forme->SerialiserObjet(recue.get(), ecrivain->CommeIFormatter());
    if (choix & 0x80)
      CreerProxyDepuisDescription(recue.get(), [](const TGUID&, int32_t, const QByteArray&) { return TReponseAppel{}; });
  } catch (const Exception&) {
  }
  return 0;
}
