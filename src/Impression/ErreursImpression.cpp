/*
 * Builds the messages of two printing errors and turns a caught printing exception into the right
 * reaction. The handler tests the exception's dynamic type case by case: some kinds show an alert,
 * others end silently, and true means the error needs nothing more from the caller.
 */
#include "Impression/ErreursImpression.h"

#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/Format.h"

namespace {

const QString FinDeLigne = QStringLiteral("\r\n");

}  // namespace

// The refusal reasons follow the general text, one per line.
EExceptionImpressionToutesSourcesIncompatibles::EExceptionImpressionToutesSourcesIncompatibles(
    const QStringList& ARaisonsRefus)
    : EExceptionImpressionAnnoncee(ErreursImpression_RS_AucuneDonnee.Texte() + FinDeLigne +
                                   ARaisonsRefus.join(FinDeLigne)) {}

EExceptionImpressionAucunDestinataireValide::EExceptionImpressionAucunDestinataireValide(int32_t ANombreNonValides)
    : EExceptionImpressionAnnoncee(Format(ErreursImpression_RS_AucunDestinataireValide_D, {ANombreNonValides}) +
                                   FinDeLigne + ErreursImpression_RS_ConsultezApercu.Texte()) {}

bool TExceptionImpression::Traiter(const Exception& E) {
  try {
    // An interruption counts as dealt with and shows no message.
    if (dynamic_cast<const EExceptionImpressionInterruption*>(&E) != nullptr) return true;
    if (dynamic_cast<const EExceptionImpressionAucuneDonnee*>(&E) != nullptr) {
      MessageAlerte(E.Message());
      return true;
    }
    if (dynamic_cast<const EExceptionImpressionImpossibleEspace*>(&E) != nullptr) {
      QString message = ErreursImpression_RS_EspaceTropRestreint.Texte();
      // The exception's own text is optional here and goes on a second line when present.
      if (!E.Message().isEmpty()) message += FinDeLigne + E.Message();
      MessageAlerteAvecTitre(message, ErreursImpression_RS_ImpressionImpossible);
      return true;
    }
    // Also dealt with silently: no box is shown for this kind.
    if (dynamic_cast<const EExceptionImpressionErreur*>(&E) != nullptr) return true;
    if (dynamic_cast<const EExceptionImpressionAnnoncee*>(&E) != nullptr) {
      MessageAlerte(E.Message());
      return true;
    }
  } catch (const Exception&) {
    // A box that cannot be shown leaves the error dealt with: the run is over either way.
    return true;
  }
  // Any other exception is left for the caller to handle.
  return false;
}
