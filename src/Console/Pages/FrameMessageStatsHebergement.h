#pragma once
// The statistics message of a generation of hosting files: one line per kind of file that received elements.

#include "Plateforme/TextesUtilisateur.h"
#include "ServeursAdministres/Hebergement/I_TraitementGenerationFichiersHebergement.h"

#include <QString>

ORQ_TEXTE(FrameMessageStatsHebergement_RS_PhotoGen, "%d photos générées (fichier %s)")
ORQ_TEXTE(FrameMessageStatsHebergement_RS_CourrierGen, "%d courriers archivés générés (fichier %s)")
ORQ_TEXTE(FrameMessageStatsHebergement_RS_DocJointGen, "%d documents joints générés (fichier %s)")
ORQ_TEXTE(FrameMessageStatsHebergement_RS_DocJointEtablissementGen,
          "%d documents joints établissement générés (fichier %s)")
ORQ_TEXTE(FrameMessageStatsHebergement_RS_DocJointEleveGen, "%d documents joints élève générés (fichier %s)")
ORQ_TEXTE(FrameMessageStatsHebergement_RS_ElementInconnu, "%d éléments inconnus (fichier %s)")

class TFrameMessageStatsHebergement {
 public:
  // "- " lines in the order of the kinds, those without elements left out, CR LF between them.
  static QString ConstruireMessage(const TArrayDetailFichierGenereH& ADetails);
  // The line format of a file of extension AExtension (dot included, case significant).
  static QString LibelleStatistique(const QString& AExtension);
};
