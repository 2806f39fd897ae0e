#pragma once
// Before an automatic export sends a client's data outside: a confirmation box whose Yes button stays disabled
// until the user ticks that they read the message. TNotifyUpdateYesBtnState ties the check box to the button.

#include "Plateforme/TextesUtilisateur.h"

#include <QString>

class QObject;
class TQzConfirmationNCheckBox;

ORQ_TEXTE(UtilitaireCP_EnvoiDonneesExterieur_RS_MessageAttention,
          "<p><strong><span style=\"color: #ff0000;\">ATTENTION!</span> - Message interne - <span style=\"color: "
          "#ff0000;\">ATTENTION!</span></strong></p><p>Vous vous appr&ecirc;tez &agrave; envoyer des donn&eacute;es "
          "client &agrave; l'ext&eacute;rieur d'Talmeo.</p><p>&Ecirc;tes vous s&ucirc;r de vouloir continuer ?</p>")
ORQ_TEXTE(UtilitaireCP_EnvoiDonneesExterieur_RS_JaiBienLu, "J'ai bien lu le message et confirme l'envoi")

// The name of the box's check box.
inline constexpr char16_t NomCaseConfirmationEnvoi[] = u"confirmation";

class TNotifyUpdateYesBtnState {
 public:
  explicit TNotifyUpdateYesBtnState(TQzConfirmationNCheckBox* ABoiteConfirmation)
      : FBoiteConfirmation(ABoiteConfirmation) {}
  // Yes enabled exactly while the box named "confirmation" is ticked.
  void OnCBConfirmationCheck(QObject* ASender);

 private:
  TQzConfirmationNCheckBox* FBoiteConfirmation;
};

// True: the sending may go on (always, without a box, when the base is not a client's); true only for Yes with the
// box ticked.
bool ConfirmerEnvoiDonneesExterieur(bool AEstBaseClient);
