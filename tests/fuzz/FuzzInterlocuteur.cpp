// What a neighbour hands to an interlocutor: messages of any flags and bytes, from a hop that first announced one
// remote interlocutor (so an image exists). Each record of the input is one message: a byte of kind bits, a byte
// of further flags, a byte choosing source and target among the interlocutor, the remote one, its image, a
// fixed stranger and the null GUID, the exchange number, a 16-bit length and the data. The interlocutor serves
// the fuzz service; whatever it sends back goes to the hop, which keeps nothing.

#include "Communication/Interlocuteurs/Interlocuteur.h"
#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "OutilsFuzz.h"

#include <QJsonObject>
#include <cstddef>
#include <cstdint>

namespace {

constexpr TGUID kDistantFuzz = TGUID::Litteral("{11111111-2222-3333-4444-555555555555}");
constexpr TGUID kEtrangerFuzz = TGUID::Litteral("{66666666-7777-8888-9999-AAAAAAAAAAAA}");

constexpr int32_t kGenres[] = {FlagsMessage::AnnonceRoutes, FlagsMessage::RetraitRoutes, FlagsMessage::SondeRoute,
                               FlagsMessage::Requete,       FlagsMessage::Reponse,       FlagsMessage::DonneesTunnel,
                               FlagsMessage::FermetureTunnel, FlagsMessage::Notification};
constexpr int32_t kAutres[] = {FlagsMessage::RetourExpediteur, FlagsMessage::DepuisLien, FlagsMessage::SansReponse,
                               FlagsMessage::Callback,         FlagsMessage::CibleExclusive, FlagsMessage::CleIntegree,
                               FlagsMessage::Groupable,        FlagsMessage::Compresser};

class TSautFuzz : public TObjetInterfacable, public IIntermediaire {
  ORQ_INTERFACES(TSautFuzz, TObjetInterfacable, IIntermediaire)

 public:
  TSautFuzz() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  IPtr<IRefJsonObject> GetInfoProtection() override { return nullptr; }
  void Transmettre(IIntermediaire*, const TGUID&, const TGUID&, int32_t, int32_t, const QByteArray&) override {}
};

int32_t Choisir(uint8_t octet, const int32_t (&table)[8]) {
  int32_t flags = 0;
  for (int i = 0; i < 8; ++i)
    if (octet & (1u << i)) flags |= table[i];
  return flags;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  static const bool declare = [] {
    DeclarerPourFuzz();
    DeclarerMetaInfoExceptionsInterlocuteur();
    TReglagesRoutage::Definir(4096, 64);
    return true;
  }();
  (void)declare;

  const IPtr<TInterlocuteur> x =
      CreerInterface<TInterlocuteur>(1, nullptr, nullptr, false, nullptr, nullptr, false, nullptr, nullptr);
  const IPtr<TSautFuzz> saut = CreerInterface<TSautFuzz>();
  const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>(DescriptionLocale<IServiceFuzz>().get(), TousTypesDeClient, false);
  proxy->SetObjetServi(CreerInterface<TServiceFuzz>()->CommeIInterface());
  x->GetListeProxies()->AjouterProxy(proxy.get());
  TypeInfoInterlocuteursConnectesPortableEtDeclarant annonce;
  annonce.IdInterlocuteurDeclarant = kDistantFuzz;
  TypeInfoInterlocuteurConnectePortable distant;
  distant.Identifiant = distant.IdCible = distant.IdInterlocuteurOrig = kDistantFuzz;
  distant.Roles = 2;
  distant.InfoProtection = CreerRefJsonObject(new QJsonObject{{QStringLiteral("type"), QStringLiteral("endpoint")}}, true);
  distant.InfoItineraire.append(TypeInfoEtapeItineraire{nullptr, true, kDistantFuzz, nullptr});
  annonce.Infos.append(distant);
  x->Transmettre(saut.get(), kDistantFuzz, IdCibleMessagesRoutage, 0, FlagsMessage::EnvoiAnnonce, EcrireInfosRoutage(annonce));

  const QByteArray reste = QByteArray(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  qsizetype position = 0;
  auto octet = [&]() -> uint8_t { return position < reste.size() ? static_cast<uint8_t>(reste[position++]) : 0; };
  while (position < reste.size()) {
    const int32_t flags = Choisir(octet(), kGenres) | Choisir(octet(), kAutres);
    const uint8_t ids = octet();
    const int32_t echange = static_cast<int8_t>(octet());
    const qsizetype longueur = std::min<qsizetype>(octet() | (octet() << 8), reste.size() - position);
    const QByteArray message = reste.mid(position, longueur);
    position += longueur;
    const auto guid = [&](uint8_t choix) -> TGUID {
      const QList<IPtr<IInterlocuteur>> joignables = x->GetInterlocuteursJoignables();
      switch (choix % 5) {
        case 0: return x->GetIdentifiant();
        case 1: return kDistantFuzz;
        case 2: return joignables.isEmpty() ? kDistantFuzz : joignables[0]->GetIdentifiant();
        case 3: return kEtrangerFuzz;
        default: return TGUID{};
      }
    };
    try {
      x->Transmettre(saut.get(), guid(ids & 0x7), guid(ids >> 4), echange, flags, message);
    } catch (const std::exception&) {
      // A malformed message goes back to the channel, which closes.
    }
  }
  x->Liberer();
  return 0;
}
