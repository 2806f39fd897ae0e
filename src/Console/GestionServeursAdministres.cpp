/*
 * Keeps a list of subscribers and tells them when the active server changes or a server is added
 * or removed. The displayed-servers variant reads its servers from the display model and, at each
 * change signalled there, compares them with those it already knew to announce the newcomers.
 */
#include "Console/GestionServeursAdministres.h"

#include "ServeursAdministres/ServeursAffichesModele.h"

void TGestionServeursAdministresBase::Abonner(const IPtr<IAbonneGestionServeursAdministres>& AAbonne) {
  // A null or already present subscriber is ignored, so one Desabonner is enough however often it
  // subscribed.
  if (AAbonne && !FAbonnes.contains(AAbonne)) FAbonnes << AAbonne;
}

void TGestionServeursAdministresBase::Desabonner(const IPtr<IAbonneGestionServeursAdministres>& AAbonne) {
  FAbonnes.removeAll(AAbonne);
}

void TGestionServeursAdministresBase::NotifierChangementServeurActif(TEntiteAdministrable* AAncienne,
                                                                     TEntiteAdministrable* ANouvelle,
                                                                     bool ADeverrouiller) {
  // The loop runs on a copy because a subscriber may subscribe or unsubscribe during its call. The
  // contains test then skips one removed earlier in the round, and one added meanwhile waits for
  // the next notification.
  const auto abonnes = FAbonnes;
  for (const auto& abonne : abonnes)
    if (FAbonnes.contains(abonne)) abonne->SurChangementServeurActif(AAncienne, ANouvelle, ADeverrouiller);
}

void TGestionServeursAdministresBase::NotifierAjout(TGestionServeurAdministre* AServeur) {
  const auto abonnes = FAbonnes;
  for (const auto& abonne : abonnes)
    if (FAbonnes.contains(abonne)) abonne->SurAjoutServeur(AServeur);
}

void TGestionServeursAdministresBase::NotifierSuppression(TGestionServeurAdministre* AServeur) {
  const auto abonnes = FAbonnes;
  for (const auto& abonne : abonnes)
    if (FAbonnes.contains(abonne)) abonne->SurSuppressionServeur(AServeur);
}

TGestionServeurAdministre* TGestionServeursAdministresBase::ServeurDeCle(const QString& ACle) {
  // Case is ignored, and the first match in list order wins; null when there is none.
  for (TGestionServeurAdministre* serveur : Serveurs())
    if (QString::localeAwareCompare(serveur->IdentifiantUnique().toLower(), ACle.toLower()) == 0) return serveur;
  return nullptr;
}

TGestionServeursAdministresAffiches::TGestionServeursAdministresAffiches(const IPtr<IServeursAffiches>& AServeurs)
    : FServeursAffiches(AServeurs) {
  // Filled before the callback is set: servers already present are never announced, so a
  // subscriber must read them from Serveurs().
  FConnus = Serveurs();
  if (FServeursAffiches) FServeursAffiches->SetSurChangement([this] { SurChangement(); });
}

TGestionServeursAdministresAffiches::~TGestionServeursAdministresAffiches() {
  // The callback captures this, and the shared list can outlive this object.
  if (FServeursAffiches) FServeursAffiches->SetSurChangement({});
}

QList<TGestionServeurAdministre*> TGestionServeursAdministresAffiches::Serveurs() {
  QList<TGestionServeurAdministre*> serveurs;
  // With a null list or another implementation the result is empty, not an error.
  auto* modele = dynamic_cast<TServeursAffichesModele*>(FServeursAffiches.get());
  if (!modele) return serveurs;
  const qsizetype nombre = modele->Serveurs().size();
  for (qsizetype i = 0; i < nombre; ++i) serveurs << modele->Serveur(static_cast<int>(i));
  return serveurs;
}

// A state or a caption change is told by each server to its own subscribers; only the servers added matter here.
// The display model only grows: a server it had freed could not be told to the subscribers, which would still
// hold it.
void TGestionServeursAdministresAffiches::SurChangement() {
  const auto presents = Serveurs();
  const auto connus = FConnus;
  // Updated before notifying, so that a change raised by a subscriber does not announce the same
  // server twice. With A and B known and A, B, C present, only C is announced.
  FConnus = presents;
  for (TGestionServeurAdministre* serveur : presents)
    if (!connus.contains(serveur)) NotifierAjout(serveur);
}
