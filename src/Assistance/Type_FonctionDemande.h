#pragma once
// The functional areas a support request may be about, with their codes in the maker's request tracking.

#include "Application/InformationApplication.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QList>
#include <QString>
#include <cstdint>

ORQ_TEXTE(Type_FonctionDemande_RS_FonctionPrerentree, "Prérentrée")
ORQ_TEXTE(Type_FonctionDemande_RS_FonctionEmploiDuTemps, "Emploi du temps")
ORQ_TEXTE(Type_FonctionDemande_RS_FonctionGestionParSemaine, "Gestion par semaine et absences")
ORQ_TEXTE(Type_FonctionDemande_RS_FonctionRencontresParentsProfesseurs, "Rencontres parents / professeurs")
ORQ_TEXTE(Type_FonctionDemande_RS_FonctionConseilsDeClasse, "Conseils de classe")
ORQ_TEXTE(Type_FonctionDemande_RS_FonctionSTSWEB, "STSWEB")
ORQ_TEXTE(Type_FonctionDemande_RS_FonctionCommunication, "Communication")
ORQ_TEXTE(Type_FonctionDemande_RS_FonctionConnecteAMerlune, "Connecté à Merlune")
ORQ_TEXTE(Type_FonctionDemande_RS_FonctionLiensApplicationsTiers, "Liens avec applications tiers")
ORQ_TEXTE(Type_FonctionDemande_RS_FonctionDroitsUtilisateurs, "Droits utilisateurs")
ORQ_TEXTE(Type_FonctionDemande_RS_FonctionAutre, "Autre")

struct TypeFonctionDemandeWDI {
  int32_t CodeWDI = 0;
  QString Libelle;
  friend bool operator==(const TypeFonctionDemandeWDI&, const TypeFonctionDemandeWDI&) = default;
};
using TypeFonctionsDemandesWDI = QList<TypeFonctionDemandeWDI>;

// The areas of the application's product and country; none without an application or for another product.
TypeFonctionsDemandesWDI GetFonctionsDemandesWDI(const IPtr<IInformationApplication>& AInformationApplication);
TypeFonctionsDemandesWDI FonctionsDemandesWDI(TypeProduitTalmeo AProduit, TypePaysDistribution APays);
