/*
 * Builds the list of areas a support request can concern, as codes with labels, for a product and
 * a country. GetFonctionsDemandesWDI reads both from the application object and passes them to
 * FonctionsDemandesWDI, which filters a fixed sequence by country. Nothing is kept between calls.
 */
#include "Assistance/Type_FonctionDemande.h"

#include <initializer_list>

namespace {

using P = TypePaysDistribution;

bool Parmi(P APays, std::initializer_list<P> APaysListe) {
  for (const P pays : APaysListe)
    if (pays == APays) return true;
  return false;
}

}  // namespace

TypeFonctionsDemandesWDI FonctionsDemandesWDI(TypeProduitTalmeo AProduit, TypePaysDistribution APays) {
  TypeFonctionsDemandesWDI fonctions;
  if (AProduit != ZKV_ORQ) return fonctions;
  // Entries are appended in call order, so the order of the calls below is the order of the list,
  // and the codes are not sorted. Canada gets 30, 31, 32, 991, 992, 993, 913.
  const auto ajouter = [&](bool APresente, int32_t ACode, const TTexteUtilisateur& ALibelle) {
    if (APresente) fonctions << TypeFonctionDemandeWDI{ACode, ALibelle.Texte()};
  };
  ajouter(!Parmi(APays, {P::PAYSBAS, P::CANADA, P::USA}), 29, Type_FonctionDemande_RS_FonctionPrerentree);
  ajouter(true, 30, Type_FonctionDemande_RS_FonctionEmploiDuTemps);
  ajouter(true, 31, Type_FonctionDemande_RS_FonctionGestionParSemaine);
  ajouter(true, 32, Type_FonctionDemande_RS_FonctionRencontresParentsProfesseurs);
  ajouter(APays != P::CANADA, 33, Type_FonctionDemande_RS_FonctionConseilsDeClasse);
  // Names the countries that have the entry, where the negated tests name those that lack it: a
  // country added to the enumeration would get those entries but not this one.
  ajouter(Parmi(APays, {P::FRANCE, P::BELGIQUE}), 34, Type_FonctionDemande_RS_FonctionSTSWEB);
  ajouter(true, 991, Type_FonctionDemande_RS_FonctionCommunication);
  ajouter(!Parmi(APays, {P::ITALIE, P::BELGIQUE, P::PAYSBAS, P::CANADA, P::USA}), 267,
          Type_FonctionDemande_RS_FonctionConnecteAMerlune);
  ajouter(!Parmi(APays, {P::PAYSBAS, P::USA}), 992, Type_FonctionDemande_RS_FonctionLiensApplicationsTiers);
  ajouter(true, 993, Type_FonctionDemande_RS_FonctionDroitsUtilisateurs);
  ajouter(true, 913, Type_FonctionDemande_RS_FonctionAutre);
  return fonctions;
}

TypeFonctionsDemandesWDI GetFonctionsDemandesWDI(const IPtr<IInformationApplication>& AInformationApplication) {
  if (!AInformationApplication) return {};
  return FonctionsDemandesWDI(AInformationApplication->GetProduit(), AInformationApplication->GetPaysDistribution());
}
