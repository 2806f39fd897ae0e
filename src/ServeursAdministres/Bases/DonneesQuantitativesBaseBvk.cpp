/*
 * Decides which kinds of counts a product shows and gives the captions of kinds and groups.
 * Selections are bit sets in which bit n stands for kind n, built by joining the header's group
 * masks and, for the MERLUNE products, removing a few bits. The enum's numbering therefore ties
 * together the masks, the exclusion constant and the caption table: inserting a kind anywhere
 * means revising all three.
 */
#include "ServeursAdministres/Bases/DonneesQuantitativesBaseBvk.h"

#include "Application/InformationApplication.h"

#include <array>

namespace {

// Entry n is the caption of kind n, in enum order. The table holds pointers, so the text itself is
// asked for at each use, and it is built at the first call.
const std::array<const TTexteUtilisateur*, NombreGenresDonneeQuantitative>& LibellesDonneesQuantitatives() {
  static const std::array<const TTexteUtilisateur*, NombreGenresDonneeQuantitative> libelles{
      &DonneesQuantitativesBaseBvk_RS_Matieres,        &DonneesQuantitativesBaseBvk_RS_Professeurs,
      &DonneesQuantitativesBaseBvk_RS_Classes,         &DonneesQuantitativesBaseBvk_RS_Parties,
      &DonneesQuantitativesBaseBvk_RS_Groupes,         &DonneesQuantitativesBaseBvk_RS_Eleves,
      &DonneesQuantitativesBaseBvk_RS_ElevesArchives,  &DonneesQuantitativesBaseBvk_RS_Salles,
      &DonneesQuantitativesBaseBvk_RS_Cours,           &DonneesQuantitativesBaseBvk_RS_CoursPlaces,
      &DonneesQuantitativesBaseBvk_RS_CoursNonPlaces,  &DonneesQuantitativesBaseBvk_RS_CoursEnEchec,
      &DonneesQuantitativesBaseBvk_RS_MEFs,            &DonneesQuantitativesBaseBvk_RS_AbsencesProfesseurs,
      &DonneesQuantitativesBaseBvk_RS_AbsencesClasses, &DonneesQuantitativesBaseBvk_RS_ConseilsDeClasse,
      &DonneesQuantitativesBaseBvk_RS_Rencontres,      &DonneesQuantitativesBaseBvk_RS_Amenagements,
      &DonneesQuantitativesBaseBvk_RS_Devoirs,         &DonneesQuantitativesBaseBvk_RS_QCM,
      &DonneesQuantitativesBaseBvk_RS_Corriges,        &DonneesQuantitativesBaseBvk_RS_Notes,
      &DonneesQuantitativesBaseBvk_RS_Evaluations,     &DonneesQuantitativesBaseBvk_RS_Validations,
      &DonneesQuantitativesBaseBvk_RS_Appreciations,   &DonneesQuantitativesBaseBvk_RS_CahiersDeTextes,
      &DonneesQuantitativesBaseBvk_RS_DocumentsJoints, &DonneesQuantitativesBaseBvk_RS_Absences,
      &DonneesQuantitativesBaseBvk_RS_Retards,         &DonneesQuantitativesBaseBvk_RS_Suivis,
      &DonneesQuantitativesBaseBvk_RS_Punitions,       &DonneesQuantitativesBaseBvk_RS_Sanctions,
      &DonneesQuantitativesBaseBvk_RS_Orientations,    &DonneesQuantitativesBaseBvk_RS_Stages,
      &DonneesQuantitativesBaseBvk_RS_Alertes,         &DonneesQuantitativesBaseBvk_RS_AlertesExercice};
  return libelles;
}

// The rooms and the two alerts.
constexpr TypeEnsembleDonneesQuantitatives HorsSelectionMerlune = 0xC00000080;

}  // namespace

TypeEnsembleDonneesQuantitatives SelectionDonneesQuantitativesProduit(TypeProduitTalmeo AProduit) {
  switch (AProduit) {
    // 0xFF | 0x3F100 = 0x3F1FF: kinds 0 to 8 and 12 to 17. Kinds 9 to 11, the placed, unplaced and
    // failed lessons, belong to no group and so are never selected.
    case ZKV_ORQ: return GroupeDonneesQuantitatives[0] | GroupeDonneesQuantitatives[1];
    case ZKV_MERLUNE:
    case ZKV_MERLUNEPRIM:
      // 0xFF | 0xFFFFC0000 = 0xFFFFC00FF; clearing bits 7, 34 and 35 leaves 0x3FFFC007F, that is
      // kinds 0 to 6 and 18 to 33.
      return (GroupeDonneesQuantitatives[0] | GroupeDonneesQuantitatives[2]) & ~HorsSelectionMerlune;
    default: return 0;
  }
}

TypeEnsembleDonneesQuantitatives SelectionDonneesQuantitatives(IInformationApplication* AInformationApplication) {
  // A null identity gives 0, the empty set, just as an unlisted product does.
  return AInformationApplication ? SelectionDonneesQuantitativesProduit(AInformationApplication->GetProduit()) : 0;
}

QString LibelleDonneeQuantitative(TypeDonneeQuantitativeBaseBvk ADonnee) {
  // The enum is one unsigned byte, so a value can exceed the last kind but not be negative: 35
  // still has a caption, 36 gives an empty text.
  const int rang = static_cast<int>(ADonnee);
  return rang < NombreGenresDonneeQuantitative ? LibellesDonneesQuantitatives()[static_cast<size_t>(rang)]->Texte()
                                               : QString();
}

// The numbers are the indexes of GroupeDonneesQuantitatives, so a caption must keep the same
// position as its mask.
QString LibelleGroupeDonneesQuantitatives(int AGroupe) {
  switch (AGroupe) {
    case 0: return DonneesQuantitativesBaseBvk_RS_Ressources.Texte();
    case 1: return DonneesQuantitativesBaseBvk_RS_DonneesOrq.Texte();
    case 2: return DonneesQuantitativesBaseBvk_RS_DonneesMerlune.Texte();
    default: return {};
  }
}
