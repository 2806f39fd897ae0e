#pragma once
// Before the console sends mail of its own (a print by e-mail, a support request), the workstation's SMTP settings
// must be usable: these routines open the settings editor of the store until they are, or the user gives up.

#include "Courrier/StockageParametresInternet.h"
#include "Objets/ClasseFinalisable.h"
#include "Plateforme/TextesUtilisateur.h"

class TCustomTraceur;

ORQ_TEXTE(Glossaire_EMail_RS_CompleterParametresSMTP,
          "Veuillez compléter vos paramètres de connexion au serveur de messagerie.")

class TDemandeParametresInternet : public TClasseNonInstanciable {
 public:
  // Opens the store's editor on its settings and writes what the user validated; true when validated.
  // AMasquerCopieSauvegardeMail hides the keep-a-copy option. ATraceur may be nil.
  static bool EditerParametres(const IPtr<IStockageParametresInternet>& AStockageParametresInternet,
                               bool AMasquerCopieSauvegardeMail, TCustomTraceur* ATraceur);
};

// The sending services of the registered store, after the editor when the settings are incomplete or the OAuth
// token could not be renewed; a cancelled editor raises a silent abort carrying the reason.
TypeParametresEmail ObtenirParametresEmail();

class TUtilitaireMailSMTP : public TClasseNonInstanciable {
 public:
  // Whether the registered store's settings are usable, asking for them as long as the user validates
  // incomplete ones; false at the first cancel.
  static bool VerificationParamSMTP();
};
