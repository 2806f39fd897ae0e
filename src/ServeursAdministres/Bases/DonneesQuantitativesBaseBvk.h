#pragma once
// The counts of a base's data, one kind at a time: the 36 kinds, their captions, the three display groups (the
// resources, the timetable's data, the grades product's data), which kinds a product shows, and the provider
// interface that the identity card of a base and the server's about-the-base service both implement.

#include "Objets/ProduitTalmeo.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QString>
#include <cstdint>

struct IInformationApplication;

ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Matieres, "Matières")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Professeurs, "Professeurs")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Classes, "Classes")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Parties, "Parties")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Groupes, "Groupes")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Eleves, "Élèves")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_ElevesArchives, "Élèves archivés (MERLUNE)")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Salles, "Salles")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Cours, "Cours")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_CoursPlaces, "Cours placés")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_CoursNonPlaces, "Cours non placés")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_CoursEnEchec, "Cours en echec")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_MEFs, "MEF")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_AbsencesProfesseurs, "Absences de professeur")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_AbsencesClasses, "Absences de classes")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_ConseilsDeClasse, "Conseils de classe")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Rencontres, "Rencontres")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Amenagements, "Aménagements")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Devoirs, "Devoirs")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_QCM, "QCM")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Corriges, "Corrigés de devoirs")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Notes, "Notes")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Evaluations, "Évaluations")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Validations, "Validations")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Appreciations, "Appréciations")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_CahiersDeTextes, "Cahiers de textes")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_DocumentsJoints, "Documents Joints")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Absences, "Absences")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Retards, "Retards")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Suivis, "Suivis")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Punitions, "Punitions")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Sanctions, "Sanctions")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Orientations, "Orientations")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Stages, "Stages")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Alertes, "Alertes")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_AlertesExercice, "Alertes (exercice)")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_Ressources, "Ressources")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_DonneesOrq, "Données ORQ")
ORQ_TEXTE(DonneesQuantitativesBaseBvk_RS_DonneesMerlune, "Données MERLUNE")

// One byte on the wire and in the arrays of counts.
enum TypeDonneeQuantitativeBaseBvk : uint8_t {
  DQ_Matieres,
  DQ_Professeurs,
  DQ_Classes,
  DQ_Parties,
  DQ_Groupes,
  DQ_Eleves,
  DQ_ElevesArchives,
  DQ_Salles,
  DQ_Cours,
  DQ_CoursPlaces,
  DQ_CoursNonPlaces,
  DQ_CoursEnEchec,
  DQ_MEFs,
  DQ_AbsencesProfesseurs,
  DQ_AbsencesClasses,
  DQ_ConseilsDeClasse,
  DQ_Rencontres,
  DQ_Amenagements,
  DQ_Devoirs,
  DQ_QCM,
  DQ_Corriges,
  DQ_Notes,
  DQ_Evaluations,
  DQ_Validations,
  DQ_Appreciations,
  DQ_CahiersDeTextes,
  DQ_DocumentsJoints,
  DQ_Absences,
  DQ_Retards,
  DQ_Suivis,
  DQ_Punitions,
  DQ_Sanctions,
  DQ_Orientations,
  DQ_Stages,
  DQ_Alerte,
  DQ_AlerteExercice
};
inline constexpr int NombreGenresDonneeQuantitative = DQ_AlerteExercice + 1;
inline constexpr int NombreGroupesDonneesQuantitatives = 3;

// Bit n for kind n.
using TypeEnsembleDonneesQuantitatives = uint64_t;
inline constexpr TypeEnsembleDonneesQuantitatives GroupeDonneesQuantitatives[NombreGroupesDonneesQuantitatives] = {
    0xFF, 0x3F100, 0xFFFFC0000};

struct IFournisseurDonneesQuantitativesBaseBvk : IInterface {
  ORQ_INTERFACE(IFournisseurDonneesQuantitativesBaseBvk, IInterface, "{37E8AE5D-BCF8-4205-ADA3-27416AF708D6}")
  // -1: the provider does not know it; 0: the kind does not exist in the product family's data.
  virtual int32_t GetDonneeQuantitative(TypeDonneeQuantitativeBaseBvk ADonnee) = 0;
};

inline constexpr bool ContientDonneeQuantitative(TypeEnsembleDonneesQuantitatives AEnsemble, int ADonnee) {
  return ADonnee >= 0 && ADonnee < NombreGenresDonneeQuantitative && ((AEnsemble >> ADonnee) & 1u) != 0;
}

// The kinds a product shows: the timetable product its resources and its own data, the grades product (and its
// primary edition) the resources but the rooms and its own data but the alerts, any other product none.
TypeEnsembleDonneesQuantitatives SelectionDonneesQuantitativesProduit(TypeProduitTalmeo AProduit);
// The same from an application's identity; none without one.
TypeEnsembleDonneesQuantitatives SelectionDonneesQuantitatives(IInformationApplication* AInformationApplication);
QString LibelleDonneeQuantitative(TypeDonneeQuantitativeBaseBvk ADonnee);
// Empty outside 0..2.
QString LibelleGroupeDonneesQuantitatives(int AGroupe);
