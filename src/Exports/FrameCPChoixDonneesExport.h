#pragma once
// The choice of the data an export sends: one box per kind of data, bound to its member of the export filters.
// Some data go only with others (the operational timetable with the annual one, the teachers' absences with the
// teachers, the absence reasons with the absences, the pupils' personalisation with the pupils, the enrolments
// with both the structures and the pupils); a box whose data cannot go is disabled and unticked. Every member of
// the set that no box shows passes unchanged. A note warns that some data are sensitive.
//
// The owner shows the frame in a general dialog (ChoisirDonneesExport) and copies the set back only on OK.

#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Plateforme/TextesUtilisateur.h"
#include "ServeursAdministres/Administration/ServiceASParametresTacheAuto.h"

#include <QString>
#include <array>

class QFrame;
class TQzCheckBox;
class TQzCustomCheckBox;
class TQzHTMLViewer;
class TQzLabel;

ORQ_TEXTE(FrameCPChoixDonneesExport_RS_EmploiDuTemps, "Emploi du temps :")
ORQ_TEXTE(FrameCPChoixDonneesExport_RS_Ressources, "Ressources :")
ORQ_TEXTE(FrameCPChoixDonneesExport_RS_OrqAnnuel, "Emploi du temps annuel")
ORQ_TEXTE(FrameCPChoixDonneesExport_RS_OrqOperationnel, "Emploi du temps opérationnel")
ORQ_TEXTE(FrameCPChoixDonneesExport_RS_AbsencesEnseignant, "Liste des absences enseignant")
ORQ_TEXTE(FrameCPChoixDonneesExport_RS_LiensRemplacements, "Liens remplacements")
ORQ_TEXTE(FrameCPChoixDonneesExport_RS_PersonnalisationEleve, "Personnalisation élève (élève détaché)")
ORQ_TEXTE(FrameCPChoixDonneesExport_RS_Matieres, "Matières")
ORQ_TEXTE(FrameCPChoixDonneesExport_RS_Professeurs, "Professeurs")
ORQ_TEXTE(FrameCPChoixDonneesExport_RS_Eleves, "Elèves")
ORQ_TEXTE(FrameCPChoixDonneesExport_RS_Responsables, "Responsables")
ORQ_TEXTE(FrameCPChoixDonneesExport_RS_Personnels, "Personnels")
ORQ_TEXTE(FrameCPChoixDonneesExport_RS_Structures, "Structures (classe/groupe/partie)")
ORQ_TEXTE(FrameCPChoixDonneesExport_RS_InscriptionsEleves,
          "Inscriptions élèves (appartenance des élèves aux structures)")
ORQ_TEXTE(FrameCPChoixDonneesExport_RS_Salles, "Salles")
ORQ_TEXTE(FrameCPChoixDonneesExport_RS_MotifsAbsences, "Motifs d'absences")
ORQ_TEXTE(FrameCPChoixDonneesExport_RS_DonneesSensibles,
          "Ces données sont sensibles au sens du RGPD et leur traitement est encadré")
ORQ_TEXTE(FrameCPChoixDonneesExport_RS_TitreDonneesSensibles, "Données sensibles")
ORQ_TEXTE(FrameCPChoixDonneesExport_RS_TitreChoixDonnees, "Choix des données à exporter")

// The page of the data-protection authority that defines sensitive data.
inline constexpr char16_t LienDefinitionDonneeSensible[] = u"https://www.cnil.fr/fr/definition/donnee-sensible";

class TFrameCPChoixDonneesExport : public TQzSkinFrame {
 public:
  explicit TFrameCPChoixDonneesExport(QWidget* AOwner = nullptr);

  // Ticks the boxes from the set (the annual box from bit 4 or 24), keeps it, then applies the dependencies.
  void AfficherFiltres(const TypeFiltresImportExport& AFiltres);
  // Applies the dependencies and rebuilds the set from the boxes; the click of every box.
  void OnFiltresClick();
  const TypeFiltresImportExport& Filtres() const { return FFiltres; }
  // The note's HTML, in the colour of the theme's foreground.
  static QString TexteNoteDonneesSensibles();

  TQzLabel* LabelEmploiDuTemps;
  TQzLabel* LabelRessources;
  QFrame* QzLineSep1;
  TQzCheckBox* CBOrqAnnuel;
  TQzCheckBox* CBOrqOperationnel;
  TQzCheckBox* CBAbsencesEnseignant;
  TQzCheckBox* CBLiensRemplacements;
  TQzCheckBox* CBPersonnalisationEleve;
  TQzCheckBox* CBMatieres;
  TQzCheckBox* CBProfesseurs;
  TQzCheckBox* CBEleves;
  TQzCheckBox* CBResponsables;
  TQzCheckBox* CBPersonnels;
  TQzCheckBox* CBStructures;
  TQzCheckBox* CBInscriptionsEleves;
  TQzCheckBox* CBSalles;
  TQzCheckBox* CBMotifsAbsences;
  TQzHTMLViewer* HTMLViewerDonneesSensibles;

 private:
  TQzCheckBox* NouvelleCase(const QString& ANom, const QString& ACaption);
  void FrameCreate();
  // The member follows the box.
  void Suivre(const TQzCustomCheckBox* ACase, TypeFiltreImportExport AMembre);
  // A box that needs another: enabled and its member set when the other is ticked, else disabled, unticked and
  // its dependant's member cleared.
  void Dependre(bool APrealable, TypeFiltreImportExport AMembrePrealable, TQzCheckBox* ADependant,
                TypeFiltreImportExport AMembreDependant);

  TypeFiltresImportExport FFiltres;
};

// Shows the frame on AFiltres in a general dialog ("Choix des données à exporter", OK and Cancel) owned by the main
// form; on OK AFiltres becomes the frame's set and the answer is true; Cancel leaves it.
bool ChoisirDonneesExport(TypeFiltresImportExport& AFiltres);
