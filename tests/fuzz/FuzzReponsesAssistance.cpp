// The assistance web service's answers (XML): the important notices of the moment, read with a glyph catalogue,
// and the customer-area or forum sign-in answer handled as the completion does. The first byte chooses the reader;
// the notices kept always have a title and an address, and a sign-in answer ends in at most one action, an opened
// address being always http or https.

#include "Assistance/ServiceAccesSiteClient.h"
#include "Console/ActionsAssistance/I_FournisseurActionsAssistance.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class TCatalogueFuzz : public ICatalogueGlyphes {
 public:
  int32_t IndexDeNom(const QString& ANom) const override { return ANom == u"forum" ? 0 : -1; }
  int32_t IndexDeCode(TypeCodeCharAssistance ACode) const override { return ACode == u'\xE95B' ? 1 : -1; }
  QString NomA(int32_t AIndex) const override {
    return AIndex == 0 ? QStringLiteral("forum") : AIndex == 1 ? QStringLiteral("defaut") : QString();
  }
};

class TExploitantFuzz : public TObjetInterfacable, public IExploitantReponseAccesSiteClient {
  ORQ_INTERFACES(TExploitantFuzz, TObjetInterfacable, IExploitantReponseAccesSiteClient)
 public:
  TExploitantFuzz() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void OuvrirUrl(const QString& AUrl) override {
    if (!AdresseWebOuvrable(AUrl)) std::abort();
    ++Actions;
  }
  void AfficherMessage(const QString& ATitre, const QString&) override {
    if (ATitre.isEmpty()) std::abort();
    ++Actions;
  }
  int Actions = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille == 0 || taille > 100000) return 0;
  const QByteArray reponse(reinterpret_cast<const char*>(donnees) + 1, static_cast<qsizetype>(taille - 1));
  if ((donnees[0] & 1) == 0) {
    QList<TypeInfoImportante> infos;
    if (!LireInfosAssistance(reponse, TCatalogueFuzz(), infos) && !infos.isEmpty()) std::abort();
    for (const TypeInfoImportante& info : infos)
      if (info.Libelle.isEmpty() || info.URL.isEmpty() || info.VornFont.isEmpty()) std::abort();
    return 0;
  }
  const auto exploitant = CreerInterface<TExploitantFuzz>();
  const auto service = CreerInterface<TServiceAccesSiteClient>(IPtr<ISessionsClientsHttp>(),
                                                               IPtr<IExploitantReponseAccesSiteClient>(exploitant.get()));
  service->TraiterReponse(reponse, nullptr);
  if (exploitant->Actions > 1) std::abort();
  return 0;
}
