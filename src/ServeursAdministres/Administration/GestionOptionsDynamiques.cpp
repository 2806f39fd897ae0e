/*
 * Edits a server's dynamic options in one round trip. ChargerOptionsServeur asks the server for
 * its service, LireFlux loads the XML text into the wrappers, the dialog changes those same
 * wrappers, and a text rebuilt from them goes back. The wrappers are thus the only state shared by
 * the steps, so reading must come before the dialog. An exception on the way, or a dialog that is
 * absent or cancelled, ends the call before anything is sent.
 */
#include "ServeursAdministres/Administration/GestionOptionsDynamiques.h"

#include "Communication/Services/ProxyServiceInvocable.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/DocumentXml.h"
#include "Plateforme/Format.h"
#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"
#include "Texte/Balisage/XMLUtils.h"

namespace {

// Every element under ANoeud, in document order.
void ParcourirElementsOptionsDynamiques(const TNoeudXml& ANoeud, const std::function<void(const TNoeudXml&)>& AAction) {
  // The element is handled before its children, so an option nested in another one is read after
  // it.
  for (const TNoeudXml& fils : ANoeud.ElementsFils()) {
    AAction(fils);
    ParcourirElementsOptionsDynamiques(fils, AAction);
  }
}

}  // namespace

TGestionOptionsDynamiques::TGestionOptionsDynamiques(TGestionServeurAdministreSignale* AGestionServeurAdministre,
                                                     std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers)
    : FGestionServeurAdministre(AGestionServeurAdministre), FOptionsWrapper(std::move(AWrappers)) {}

// The pointers are borrowed: they last only as long as this object, which keeps the ownership.
std::vector<TOptionsWrapper*> TGestionOptionsDynamiques::Wrappers() const {
  std::vector<TOptionsWrapper*> wrappers;
  for (const auto& wrapper : FOptionsWrapper) wrappers.push_back(wrapper.get());
  return wrappers;
}

void TGestionOptionsDynamiques::LireFlux(const QString& AFlux) {
  // Read once, because the setting is atomic and may change: the test and the message then quote
  // the same limit.
  const int32_t tailleMax = TReglagesOptionsDynamiques::TailleMaxFlux();
  if (AFlux.size() > tailleMax) throw EErreurXml(Format(GestionOptionsDynamiques_RS_TexteTropLong_D, {tailleMax}));
  // A server that keeps no dynamic options answers an empty text: nothing to read, the options keep their values.
  if (AFlux.trimmed().isEmpty()) return;
  const std::unique_ptr<TDocumentXml> document = TDocumentXml::ChargerTexte(AFlux);
  const TNoeudXml racine = document->Racine();
  if (!racine) return;
  ParcourirElementsOptionsDynamiques(racine, [&](const TNoeudXml& element) {
    const QString nom = TXMLUtils::ValeurAttribut(element, u"nom");
    for (const auto& wrapper : FOptionsWrapper)
      if (wrapper->Nom() == nom) {
        wrapper->LireXML(element);
        break;
      }
  });
}

void TGestionOptionsDynamiques::ChargerOptionsServeur() {
  IPtr<IInterface> trouve;
  // A refusal and a null answer both count as a missing service.
  if (!FGestionServeurAdministre->TryGetServiceDeGuid(IServiceASOptionsDynamiquesServeur::IID, trouve) || !trouve)
    throw EProxyNonRecense_GraveNePasIgnorer(IServiceASOptionsDynamiquesServeur::IID);
  const IPtr<IServiceASOptionsDynamiquesServeur> service(static_cast<IServiceASOptionsDynamiquesServeur*>(trouve.get()));
  // Read first, so that the dialog opens on the server's values.
  LireFlux(service->GetFluxXML());

  const auto dialogue = TSingletonDictionnaireExtensions::Get<IDialogueParametrageOptions>(true);
  QStringList aSauvegarder;
  QStringList aSupprimer;
  const std::vector<TOptionsWrapper*> wrappers = Wrappers();
  if (!dialogue || !dialogue->Parametrer(GestionOptionsDynamiques_RS_Titre, wrappers, aSauvegarder, aSupprimer))
    return;
  service->SetFluxXML(ConstruireFluxOptionsDynamiques(wrappers, false), aSauvegarder, aSupprimer);
}
