#pragma once
// How the timetable grid of the base in service is built, inside the about-the-database dialog: its working days
// and first day, the number and duration of the sequences of a day, how a sequence is divided, and the cycle.
// Nothing here can be changed.

#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Console/Bases/I_GestionAProposBaseBravik.h"
#include "Plateforme/TextesUtilisateur.h"

class QLabel;

ORQ_TEXTE(FrameBvk_InfoStructureGrille_RS_Jours, "Jours")
ORQ_TEXTE(FrameBvk_InfoStructureGrille_RS_PremierJour, "Premier jour :")
ORQ_TEXTE(FrameBvk_InfoStructureGrille_RS_JoursOuvres, "Jours ouvrés :")
ORQ_TEXTE(FrameBvk_InfoStructureGrille_RS_DecoupageJournee, "Découpage de la journée")
ORQ_TEXTE(FrameBvk_InfoStructureGrille_RS_NombreSequences, "Nombre de séquences :")
ORQ_TEXTE(FrameBvk_InfoStructureGrille_RS_DureeSequence, "Durée de la séquence :")
ORQ_TEXTE(FrameBvk_InfoStructureGrille_RS_DecoupageSequence, "Découpage d'une séquence :")
ORQ_TEXTE(FrameBvk_InfoStructureGrille_RS_DefinitionCycle, "Définition du cycle :")
ORQ_TEXTE(FrameBvk_InfoStructureGrille_RS_Sequences_D, "%d séquences")
ORQ_TEXTE(FrameBvk_InfoStructureGrille_RS_Minutes_D, "%d min")
ORQ_TEXTE(FrameBvk_InfoStructureGrille_RS_Aucun, "Aucun")
ORQ_TEXTE(FrameBvk_InfoStructureGrille_RS_En_D, "en %d")
ORQ_TEXTE(FrameBvk_InfoStructureGrille_RS_DureePasHoraire_S, "(Durée du pas horaire : %s)")
ORQ_TEXTE(FrameBvk_InfoStructureGrille_RS_CyclePersonnalise_D, "Cycle personnalisé de %d jours ouvrés")
ORQ_TEXTE(FrameBvk_InfoStructureGrille_RS_CycleUneSemaine, "Cycle d'une semaine")
// What the server did not tell: said so, rather than an empty value.
ORQ_TEXTE(FrameBvk_InfoStructureGrille_RS_NonCommunique, "non communiqué par le serveur")
ORQ_TEXTE(FrameBvk_InfoStructureGrille_RS_NonCommuniques, "non communiqués par le serveur")
ORQ_TEXTE(FrameBvk_InfoStructureGrille_RS_NonCommuniquee, "non communiquée par le serveur")

// The values the frame shows, in its order: first day, working days, sequences, duration, division, cycle.
struct TypeTextesStructureGrille {
  QString PremierJour, JoursOuvres, NombreSequences, DureeSequence, NombrePas, Cycle;
};
TypeTextesStructureGrille TextesStructureGrille(const TypeInfoParametresGrille& AInfo);

class TFrameInfoStructureGrille : public TQzSkinFrame {
 public:
  TFrameInfoStructureGrille(QWidget* AOwner, const IPtr<IGestionAProposBaseBravik>& AGestion);

  QLabel* LabelTitreJours;
  QLabel* LabelPremierJourValeur;
  QLabel* LabelJoursOuvresValeur;
  QLabel* LabelCycleValeur;
  QLabel* LabelTitreDecoupage;
  QLabel* LabelNombreSequencesValeur;
  QLabel* LabelDureeSequenceValeur;
  QLabel* LabelNombrePasValeur;
};
