/*
 * Turns a result into its compact text, picks the box's genre from its state, then hands both to
 * MessageSimple, whose answer is returned unchanged.
 */
#include "Dialogues/Messages/AfficherResultat.h"

#include "Dialogues/Messages/MessageSimple.h"
#include "Serialisation/Objets/AfficheurTrace.h"

int32_t AfficherResultat(const IPtr<IResultat>& AResultat, const QString& ATitre, bool ASilencieuxSiAnnulation,
                         bool AModeCheckBox, bool AAjusterLargeur) {
  // A null AResultat skips this exit and counts as no error, so it still reaches an information
  // box.
  if (ASilencieuxSiAnnulation && AResultat && AResultat->EstAnnulation()) return 1;
  // A failed result is an error box; a success or a cancellation, an information.
  const bool erreur = AResultat && AResultat->EstErreur() && !AResultat->EstAnnulation();
  return MessageSimple(true, ResultatEnChaine(AResultat, orcCompact), ATitre,
                       erreur ? TypeGenreMessageSimple::gmsAlerte : TypeGenreMessageSimple::gmsInformation,
                       {TypeBoutonMessageSimple::bmsOK}, nullptr,
                       AAjusterLargeur, true, AModeCheckBox ? 1 : 0, {});
}
