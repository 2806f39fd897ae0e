/*
 * Opens the store's settings editor when the SMTP settings do not allow sending.
 * ObtenirParametresEmail opens it at most once and aborts on a cancel, while VerificationParamSMTP
 * repeats until the settings are complete or the user cancels. Both go through EditerParametres
 * and work on the store registered in the extension dictionary.
 */
#include "Courrier/DemandeParametresInternet.h"

#include "Courrier/FicheParametresInternet.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Exceptions.h"

namespace {
// Editor option bits.
constexpr uint8_t OptionMasquerIdentiteConnectee = 1;
constexpr uint8_t OptionMasquerCopie = 2;

IPtr<IStockageParametresInternet> StockageRecense() {
  return TSingletonDictionnaireExtensions::Get<IStockageParametresInternet>();
}

// Also informs the user when the settings fall short, so each call with incomplete settings shows
// a message.
bool ParametresSmtpUtilisables(const IPtr<IStockageParametresInternet>& AStockage) {
  if (!AStockage->LireParametresSmtp().ParametresIncomplets()) return true;
  MessageInformation(Glossaire_EMail_RS_CompleterParametresSMTP.Texte(), QString());
  return false;
}
}  // namespace

bool TDemandeParametresInternet::EditerParametres(const IPtr<IStockageParametresInternet>& AStockageParametresInternet,
                                                  bool AMasquerCopieSauvegardeMail, TCustomTraceur* ATraceur) {
  const IPtr<IEditeurParametresEMails> editeur = AStockageParametresInternet->GetEditeurParametresEMails();
  // A store without an editor answers false, which the callers here treat as a cancel.
  if (!editeur) return false;
  TypeParametresSmtp parametres = AStockageParametresInternet->LireParametresSmtp();
  uint8_t options = AMasquerCopieSauvegardeMail ? OptionMasquerCopie : 0;
  if ((AStockageParametresInternet->GetOptions() & OptionsStockageParametresInternet::MasquerIdentiteConnectee) != 0)
    options |= OptionMasquerIdentiteConnectee;
  const bool valide = editeur->Editer(parametres, AStockageParametresInternet->GetGestionnaireMethodeEnvoiEMail(),
                                      options, ATraceur, AStockageParametresInternet->GetInfoCreationComptePartage());
  if (valide) AStockageParametresInternet->EcrireParametresSmtp(parametres);
  return valide;
}

TypeParametresEmail ObtenirParametresEmail() {
  const IPtr<IStockageParametresInternet> stockage = StockageRecense();
  QString raison;
  // Tokens are looked at only once the settings are complete. A reason left empty means that the
  // editor stays closed.
  if (stockage->LireParametresSmtp().ParametresIncomplets()) {
    raison = ParametresInternet_RS_ParametresSmtpIncomplets.Texte();
  } else if (stockage->VerifierJetonsOAuth(true) == ejoEchecActualisation) {
    raison = ParametresInternet_RS_EchecMajJetonsOAuthSmtp.Texte();
    // The renewal failed: the console shows a failure in an error box, never in an information box, so this
    // reason goes in an alert before the settings open.
    MessageAlerte(raison);
  }
  if (!raison.isEmpty() && !TDemandeParametresInternet::EditerParametres(stockage, false, nullptr))
    throw EAbort(raison);
  // Read after the editor, so that the services reflect what was just validated. Completeness is
  // not tested again here.
  return stockage->GetParametresEmail();
}

bool TUtilitaireMailSMTP::VerificationParamSMTP() {
  const IPtr<IStockageParametresInternet> stockage = StockageRecense();
  const TypeParametresSmtp parametres = stockage->LireParametresSmtp();
  // EnvoyerSurLeServeur is enough to pass, even with incomplete settings, and no message is shown.
  if (parametres.ComptesExpediteur.EnvoyerSurLeServeur || !parametres.ParametresIncomplets()) return true;
  if (ParametresSmtpUtilisables(stockage)) return true;
  for (;;) {
    // Validating is not enough: the store is read again and, while it is still incomplete, the
    // message is shown and the editor reopens.
    if (!TDemandeParametresInternet::EditerParametres(stockage, false, nullptr)) return false;
    if (ParametresSmtpUtilisables(stockage)) return true;
  }
}
