/*
 * Declares captions as named texts through ORQ_TEXTE, next to the one routine that turns a caption
 * into a label. The routine takes its format from ChainesStd_RS_Libelle_S, so a change to that
 * entry changes the labels built through it; its single "%s" must remain, since it receives the
 * caption.
 */
#pragma once
// Texts shared by many screens ("&" marks a button's accelerator letter), and the label routine.

#include "Plateforme/TextesUtilisateur.h"

#include <QString>
#include <QStringView>

// This name and the next are spelt with "Rs", unlike the others, and callers must match the case.
ORQ_TEXTE(ChainesStd_Rs_Du, "Du")
ORQ_TEXTE(ChainesStd_Rs_Au, "Au")
ORQ_TEXTE(ChainesStd_RS_CreationImpossible, "Création impossible !")
ORQ_TEXTE(ChainesStd_RS_Libelle_S, "%s :")
ORQ_TEXTE(ChainesStd_RS_Interrompre, "&Interrompre")
ORQ_TEXTE(ChainesStd_RS_Annuler, "&Annuler")
ORQ_TEXTE(ChainesStd_RS_Valider, "&Valider")
ORQ_TEXTE(ChainesStd_RS_Reessayer, "&Réessayer")
ORQ_TEXTE(ChainesStd_RS_Creer, "&Créer")
ORQ_TEXTE(ChainesStd_RS_Selectionner, "&Sélectionner")
ORQ_TEXTE(ChainesStd_RS_OuiTous, "Oui pour tous")
ORQ_TEXTE(ChainesStd_RS_NonTous, "Non pour tous")
ORQ_TEXTE(ChainesStd_RS_Exporter, "&Exporter")
ORQ_TEXTE(ChainesStd_RS_RappErr, "&Envoyer le rapport")
ORQ_TEXTE(ChainesStd_RS_VoirDonnees, "Voir les données concernées")
ORQ_TEXTE(ChainesStd_RS_ExtraireDonnees, "Extraire les données concernées")
ORQ_TEXTE(ChainesStd_RS_ConfirmerSuppression, "&Confirmer la suppression")
ORQ_TEXTE(ChainesStd_RS_AppliquerCorrection, "Appliquer la correction")
ORQ_TEXTE(ChainesStd_RS_Aucun, "Aucun")
ORQ_TEXTE(ChainesStd_RS_HeuresMP, "Heures")
ORQ_TEXTE(ChainesStd_RS_Fermer, "Fermer")

// 'Nom' gives 'Nom :'.
QString LibelleAvecDeuxPoints(QStringView libelle);
