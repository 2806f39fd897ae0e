/*
 * Converts a list of option wrappers to one XML text and back, pairing elements with wrappers by
 * the "nom" attribute. The wrappers stay the caller's: the pointers must be valid during the call
 * and nothing here frees them.
 */
#include "Application/Parametres/ServiceASOptionsDynamiquesServeur.h"

#include "Texte/Balisage/XMLUtils.h"

QString ConstruireFluxOptionsDynamiques(const std::vector<TOptionsWrapper*>& wrappers, bool initialiser) {
  std::unique_ptr<TDocumentXml> document = TXMLUtils::NouveauDocumentAvecRacine(u"root");
  const TNoeudXml racine = document->Racine();
  for (TOptionsWrapper* wrapper : wrappers) {
    TNoeudXml element = TXMLUtils::AjouterNoeudFils(racine, u"optionsdyn");
    TXMLUtils::AffecterAttribut(element, u"nom", wrapper->Nom());
    if (initialiser)
      wrapper->Initialiser();
    else
      wrapper->Appliquer();
    wrapper->EcrireXML(element);
  }
  return document->EnTexte(false);
}

QStringList ChargerFluxOptionsDynamiques(const QString& flux, const std::vector<TOptionsWrapper*>& wrappers) {
  const std::unique_ptr<TDocumentXml> document = TDocumentXml::ChargerTexte(flux);
  QStringList charges;
  const TNoeudXml racine = document->Racine();
  if (!racine) return charges;
  for (const TNoeudXml& element : racine.ElementsFils()) {
    const QString nom = TXMLUtils::ValeurAttribut(element, u"nom");
    for (TOptionsWrapper* wrapper : wrappers)
      if (wrapper->Nom() == nom) {
        // The first wrapper of that name wins. A name present twice in the text is read twice and
        // listed twice.
        wrapper->LireXML(element);
        charges.append(nom);
        break;
      }
  }
  return charges;
}
