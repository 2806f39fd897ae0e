// A service description received from a peer, in the form the first byte chooses, compared with the local one
// and written back; with the first byte's bit 0x40, a generic proxy (its GUID, AsynchronePossible, then its
// description) read and written back; with the bit 0x20, the rest is the answer of the proxy-management service
// (arrays of serialised proxies, the annex-data manager) read by the calling side's proxy; with the bit 0x10, a
// parameter serialiser read with an interlocutor in the context, then, for a callback serialiser, a callback
// number read into a parameter and the parameter written back (the called side's proxy published again).

#include "Communication/FabriqueProgression.h"
#include "Communication/Interlocuteurs/Interlocuteur.h"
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

// A serialiser read from the stream, with an interlocutor in the context; a callback's number after it.
void LireSerialisateurCallbackFuzz(IFormatter* formateur, TypeClasseFormatSerialisation forme) {
  const auto interlocuteur = CreerInterface<TInterlocuteur>(1, nullptr, nullptr, false, nullptr, nullptr, false, nullptr, nullptr);
  struct TLiberationFuzz {
    TInterlocuteur* I;
    ~TLiberationFuzz() { I->Liberer(); }
  } liberation{interlocuteur.get()};
  formateur->SetContexte(interlocuteur->GetContexteSerialisation().get());
  const IPtr<ISerialisateurParametre> serialisateur = LireInterfaceDe<ISerialisateurParametre>(formateur, forme);
  if (!dynamic_cast<TSerialisateurParametreCallback*>(serialisateur.get())) return;
  TConteneurParametre* conteneur = serialisateur->CreerConteneur(QStringLiteral("Callback"));
  try {
    serialisateur->LireConteneur(conteneur, formateur, forme, false);
    QBuffer copie;
    copie.open(QIODevice::WriteOnly);
    const auto ecrivain = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &copie, false);
    ecrivain->SetContexte(interlocuteur->GetContexteSerialisation().get());
    serialisateur->EcrireConteneur(conteneur, ecrivain->CommeIFormatter(), forme, false);
  } catch (...) {
    serialisateur->LibererConteneur(conteneur, true);
    throw;
  }
  serialisateur->LibererConteneur(conteneur, true);
}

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
    if (choix & 0x10) {
      LireSerialisateurCallbackFuzz(formateur->CommeIFormatter(), forme);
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
