/*
 * Asks the user to confirm in a modal box before a client base's data goes outside, and tells the
 * caller whether to go on. The notifier must exist before the check box is added, since the
 * callback holds a plain pointer to it.
 */
#include "Exports/UtilitaireCP_EnvoiDonneesExterieur.h"

#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dialogues/Messages/QzMessagesNCheckBox.h"

#include <memory>

void TNotifyUpdateYesBtnState::OnCBConfirmationCheck(QObject*) {
  const QString nom = QString::fromUtf16(NomCaseConfirmationEnvoi);
  FBoiteConfirmation->SetBoutonActif(TQzBDBouton::QzBYes, FBoiteConfirmation->GetCheckBoxChecked(nom));
}

bool ConfirmerEnvoiDonneesExterieur(bool AEstBaseClient) {
  if (!AEstBaseClient) return true;
  const auto boite = std::make_unique<TQzConfirmationNCheckBox>(
      FichePrincipale(), TQzBDBoutons{TQzBDBouton::QzBYes, TQzBDBouton::QzBNo});
  boite->SetMiseEnAttente(false);
  boite->SetDisplayHTML(true);
  boite->SetTexteMessage(UtilitaireCP_EnvoiDonneesExterieur_RS_MessageAttention.Texte());
  // The notifier sets this button only when the check box calls it, so its first state is set
  // here.
  boite->SetBoutonActif(TQzBDBouton::QzBYes, false);
  const auto notification = std::make_unique<TNotifyUpdateYesBtnState>(boite.get());
  const QString nom = QString::fromUtf16(NomCaseConfirmationEnvoi);
  boite->AjouterUneCheckBox(UtilitaireCP_EnvoiDonneesExterieur_RS_JaiBienLu.Texte(), 0, nom, -1, false,
                            [n = notification.get()](QObject* ASender) { n->OnCBConfirmationCheck(ASender); });
  const int32_t resultat = boite->ShowModal();
  // The tick is read again, so the button's result alone is not enough.
  return resultat == TQzCustomBoiteDeDialogue::ModalResultDuBouton(TQzBDBouton::QzBYes) &&
         boite->GetCheckBoxChecked(nom);
}
