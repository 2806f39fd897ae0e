/*
 * Builds the display of the remote server list: one tab whose page maker is given the entity, the
 * default port and the two texts. When the page is wanted, the maker creates the frame over the
 * entity's list and gives it a callback through which the frame asks the entity to switch to
 * another server. Unlocking goes through the shared console lock, with a flag that stops the call
 * from coming back round to this entity endlessly.
 */
#include "Console/Pages/EntiteListeServeursADistance.h"

#include "Application/InformationApplication.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Format.h"

TEntiteAdministrableListeServeursADistance::TEntiteAdministrableListeServeursADistance(
    const IPtr<IVerrouillageAdministrationAuthentification>& AVerrouillage,
    const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere, const QString& ANom,
    const QString& ALibelleOnglet, const QString& AIcone, const QString& AIcone64,
    const IPtr<IListeServeursAdministresADistance>& AListe, uint16_t APortParDefaut, const QString& ATitreListe,
    const QString& ALibelleNouveau)
    : TEntiteAdministrable(AVerrouillage, AGestionTraitementDiffere, AIcone, AIcone64),
      FListe(AListe),
      FLibelleOnglet(ALibelleOnglet),
      FPortParDefaut(APortParDefaut),
      FTitreListe(ATitreListe),
      FLibelleNouveau(ALibelleNouveau) {
  // Fields of the base class, which the initialiser list above cannot set.
  FNom = ANom;
  FEstLocal = true;
  FInformationApplication = TSingletonDictionnaireExtensions::Get<IInformationApplication>(true);
}

TCollectionAffichage* TEntiteAdministrableListeServeursADistance::CreerCollectionAffichage() {
  auto* collection = new TCollectionAffichage();
  auto* onglet = Creer<TOngletAS>(collection, QString::fromUtf16(IdOngletListeServeursADistance), this);
  // An empty caption falls back to the standard one here; the title and the new-server text go on
  // to the page as they came.
  onglet->Libelle = FLibelleOnglet.isEmpty() ? QString(EntiteListeServeursADistance_RS_ListeDesServeurs)
                                             : FLibelleOnglet;
  onglet->SetIcone(QStringLiteral("ConsoleListeServeur"));
  onglet->FInstanciateur = IPtr<IInstanciateurFrameAS>(
      CreerInterface<TInstanciateurFrameASListeServeursADistance>(this, FPortParDefaut, FTitreListe, FLibelleNouveau));
  return collection;
}

QString TEntiteAdministrableListeServeursADistance::GetLibelle() {
  return Format(u"%s - %s",
                {TEntiteAdministrable::GetLibelle(), EntiteListeServeursADistance_RS_AdministrationADistance.Texte()});
}

bool TEntiteAdministrableListeServeursADistance::Deverrouiller() {
  // The console's lock, asked with no server, unlocks the active entity, which may be this one: asked again
  // from there, the entity only answers.
  if (FDeverrouillageEnCours || !Verrouillage()) return true;
  FDeverrouillageEnCours = true;
  try {
    Verrouillage()->Deverrouiller(nullptr, false);
  } catch (...) {
    // Without this reset, one failed unlock would make later calls answer true without asking the
    // lock.
    FDeverrouillageEnCours = false;
    throw;
  }
  FDeverrouillageEnCours = false;
  return true;
}

QWidget* TInstanciateurFrameASListeServeursADistance::CreerFrame(QWidget* AOwner) {
  // The callback below keeps this plain pointer, so the entity must outlive the page.
  TEntiteAdministrableListeServeursADistance* entite = FEntite;
  return new TFrameASListeServeursADistance(
      AOwner, entite->Liste(), [entite](const QString& AIdentifiant) { entite->DemanderBasculerVers(AIdentifiant); },
      FPortParDefaut, FTitre, FLibelleNouveau);
}
