/*
 * Finds the page maker of a tab in a fixed table and wraps it with its server in an object that
 * creates the page on demand. Instanciateur looks the identifier up through CreateurPage, then
 * binds the function found to the server; CreerFrame later calls it with the owner widget. An
 * unknown identifier or a null server gives an empty result, not an error.
 */
#include "Console/Pages/FabriquePagesConsole.h"

#include "Console/Pages/FrameAdministrationADistance.h"
#include "Console/Pages/FrameParametresPublicationServeur.h"
#include "Console/Pages/FrameUtilisateursConnectesAS.h"
#include "Console/Pages/FrameJournalDesEvenementsAS.h"
#include "Console/Pages/FrameConfigMajAS.h"
#include "Console/Pages/FrameParametreSecuriteClientServeurAS.h"
#include "Console/Pages/FrameASConfigurationEnvoiEmailServeur.h"
#include "Console/Pages/FicheCPArchivageEtSauvegarde.h"
#include "Objets/DictionnaireExtensions.h"
#include "ServeursAdministres/GestionServeurAdministre.h"

namespace {

struct TypePageConsole {
  // Compared as Latin-1 with the tab's identifier, case included: "miseajour" would not find
  // "MISEAJOUR".
  const char* Id;
  TCreateurPageConsole Creer;
};

QWidget* CreerPageDelegations(QWidget* AOwner, TGestionServeurAdministre* AServeur) {
  // Looked up at each call, not stored in the table, so a maker registered after the table was
  // built is still found. A missing maker or an empty answer gives a null page.
  const auto fabrique = TSingletonDictionnaireExtensions::Get<IFabriquePageDelegationsAS>(true);
  const IPtr<IInstanciateurFrameAS> instanciateur = fabrique ? fabrique->Instanciateur(AServeur) : nullptr;
  return instanciateur ? instanciateur->CreerFrame(AOwner) : nullptr;
}

// One line per page, by tab identifier.
const QList<TypePageConsole>& PagesDeLaConsole() {
  static const QList<TypePageConsole> pages{
      {"UTILISATEURSCONNECTES", CreerPageUtilisateursConnectes},
      {"PARAMETRESCONNEXION", CreerPageParametresPublication},
      {"ADMINISTRATIONDISTANCE", CreerPageAdministrationADistance},
      {"JOURNALADMIN", CreerPageJournalDesEvenements},
      {"MISEAJOUR", CreerPageConfigMaj},
      {"PARAMETRESSECURITE", CreerPageParametresSecurite},
      {"EMAILSSERVEUR", CreerPageConfigurationEnvoiEmail},
      {"SAUVEGARDEETARCHIVAGE", CreerPageSauvegardeEtArchivage},
      {"DELEGUERAUTHENTIFICATION", CreerPageDelegations},
  };
  return pages;
}

class TInstanciateurPageConsole : public TInstanciateurFrameAS {
 public:
  TInstanciateurPageConsole(TGestionServeurAdministre* AServeur, TCreateurPageConsole ACreer)
      : TInstanciateurFrameAS(AServeur), FServeur(AServeur), FCreer(std::move(ACreer)) {}

  QWidget* CreerFrame(QWidget* AOwner) override { return FCreer(AOwner, FServeur); }

 private:
  // A plain pointer: the server must live as long as pages may still be asked of this object.
  TGestionServeurAdministre* FServeur;
  TCreateurPageConsole FCreer;
};

}  // namespace

TCreateurPageConsole TFabriqueInstanciateursPagesConsole::CreateurPage(const QString& AID) {
  for (const TypePageConsole& page : PagesDeLaConsole())
    if (AID == QLatin1String(page.Id)) return page.Creer;
  // An empty function, which Instanciateur tests before wrapping it.
  return {};
}

IPtr<IInstanciateurFrameAS> TFabriqueInstanciateursPagesConsole::Instanciateur(const QString& AID,
                                                                              TGestionServeurAdministre* AServeur) {
  TCreateurPageConsole creer = CreateurPage(AID);
  if (!creer || !AServeur) return {};
  return IPtr<IInstanciateurFrameAS>(CreerInterface<TInstanciateurPageConsole>(AServeur, std::move(creer)));
}
