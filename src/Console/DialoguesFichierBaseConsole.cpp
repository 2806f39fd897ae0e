/*
 * Answers the two questions put when a base is created or archived by opening the matching dialog.
 * Each method returns the dialog's verdict and hands the values entered back through its reference
 * parameters.
 */
#include "Console/DialoguesFichierBaseConsole.h"

#include "Console/DialoguesLoginServeur.h"
#include "Console/Pages/FicheRestaurationBase.h"
#include "Dialogues/Fiche_ConfigurationGrilleHoraire.h"

bool TDialoguesFichierBaseConsole::EditerParametresNouvelleBase(TypeParametresGrilleNouvelleBase& AParametres) {
  // The caller uses the record only when validated: a cancelled form leaves its own copy as it was.
  TypeParametresGrilleNouvelleBase parametres = AParametres;
  if (!ParametrerGrilleHoraire(parametres, FenetreProprietaireDialogues())) return false;
  AParametres = parametres;
  return true;
}

bool TDialoguesFichierBaseConsole::ChoisirArchiveLocale(bool ACompactee, const QString& ANomBase,
                                                        TypeProduitTalmeo AProduit,
                                                        const IPtr<IGUIChoixFichier>& AChoix, QString& ANomArchive,
                                                        TypeFichiersAnnexesArchives& AFichiersAnnexes) {
  // Same values in another order: the two output references go straight to the dialog, with no
  // local copy as in the grid method above.
  return DemanderNomArchiveLocale(ACompactee, ANomBase, AProduit, ANomArchive, AFichiersAnnexes, AChoix);
}
