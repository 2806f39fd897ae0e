/*
 * Checks TCP port numbers and lets the user type one in place, over a list cell or a rectangle of
 * a control. An entry function first gives up if another entry is running, then opens a text or
 * numeric editor and hands the result to one of the two verifying functions. These get a verdict
 * and a message from the network layer, show the message and return the verdict. The caller's port
 * is written only at the end, so a cancelled or refused entry leaves it unchanged.
 */
#include "Dialogues/Saisies/SaisiePortTcp.h"

#include "CommunProduits/Affichage/Saisies/ChampsSaisie.h"
#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"
#include "CommunProduits/Affichage/Saisies/QzEditEntier.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Listes/EditionCelluleListe.h"

#include <limits>

namespace {

// Counts the spaces typed as well, since they are removed only after the editor has closed.
constexpr int32_t LongueurMaxSaisiePort = 30;

// A refused port is an error; the warning on a reserved port that is accepted, an information.
void AfficherMessagePortTcp(const QString& AMessage, bool AAccepte, bool ALiberer) {
  // A port accepted without a warning comes with no message, and then no box opens.
  if (AMessage.isEmpty()) return;
  MessageSimple(true, AMessage, QString(),
                AAccepte ? TypeGenreMessageSimple::gmsInformation : TypeGenreMessageSimple::gmsAlerte,
                TypeBoutonsMessageSimple{TypeBoutonMessageSimple::bmsOK}, nullptr, false, ALiberer, 0, {});
}

// An entry already running is validated and the new one is not opened.
bool SaisiePortTcpImpossible() { return TSingletonGestionSaisies::SortirSiEnSaisie(false); }

}  // namespace

bool VerifierPortTcpAvecMessage(uint16_t APort, bool ASansAvertissementReserve, bool ALiberer,
                                const TypePortsTcp& AInterdits) {
  QString message;
  const bool accepte = VerifierNumeroPortTcp(APort, ASansAvertissementReserve, AInterdits, message);
  AfficherMessagePortTcp(message, accepte, ALiberer);
  return accepte;
}

bool VerifierChainePortTcpAvecMessage(QString& APortTexte, bool ASansAvertissementReserve,
                                      const TypePortsTcp& AInterdits, uint16_t& APort, bool ALiberer) {
  // Inner spaces go too: "80 80" is checked as "8080".
  APortTexte.remove(QLatin1Char(' '));
  QString message;
  // The caller's port changes only when the text is accepted.
  uint16_t port = 0;
  const bool accepte = VerifierPortTcp(APortTexte, ASansAvertissementReserve, AInterdits, port, message);
  AfficherMessagePortTcp(message, accepte, ALiberer);
  if (accepte) APort = port;
  return accepte;
}

bool EditerPortTcpCellule(uint16_t& APort, IHoteEditionCellule* AListe, TypeToucheDeValidation& AFinSaisie,
                          bool AOption, const TypePortsTcp& AInterdits) {
  if (SaisiePortTcpImpossible()) return false;
  QString texte = PortTcpVersChaine(APort);
  if (!EditerCelluleListe(AListe, LongueurMaxSaisiePort, true, AOption, nullptr, AFinSaisie, texte)) return false;
  return VerifierChainePortTcpAvecMessage(texte, true, AInterdits, APort, true);
}

bool EditerPortTcpSurPlace(uint16_t& APort, QWidget* AControle, const TRect& ARect,
                           TypeToucheDeValidation& AFinSaisie, bool AModeTexte, bool ASansAvertissementReserve,
                           bool ALiberer, bool AOption, const TypePortsTcp& AInterdits) {
  if (SaisiePortTcpImpossible()) return false;
  if (AModeTexte) {
    QString texte = PortTcpVersChaine(APort);
    if (!EditerTexteDansRect(AControle, ARect, LongueurMaxSaisiePort, true, AOption, FiltreToucheRetour, AFinSaisie,
                             texte))
      return false;
    return VerifierChainePortTcpAvecMessage(texte, ASansAvertissementReserve, AInterdits, APort, ALiberer);
  }
  // The numeric editor works on an int32_t. Its bounds, 0 to 65535, are what keep the casts back
  // to uint16_t below from losing anything.
  int32_t valeur = APort;
  if (!EditerEntierDansRect(AControle, ARect, false, 0, std::numeric_limits<uint16_t>::max(), true, AOption,
                            FiltreToucheRetour, AFinSaisie, valeur, false, QString(), false))
    return false;
  // Without AOption, 0 means "no port".
  if (valeur == 0 && !AOption) {
    // This path skips the check and its message. With AOption, 0 goes on to
    // VerifierPortTcpAvecMessage like another number.
    APort = 0;
    return true;
  }
  if (!VerifierPortTcpAvecMessage(static_cast<uint16_t>(valeur), ASansAvertissementReserve, ALiberer, AInterdits))
    return false;
  APort = static_cast<uint16_t>(valeur);
  return true;
}
