#include "Dialogues/Messages/AfficherResultat.h"

#include "Dialogues/Messages/MessageSimple.h"
#include "Serialisation/Objets/AfficheurTrace.h"

int32_t AfficherResultat(const IPtr<IResultat>& AResultat, const QString& ATitre, bool ASilencieuxSiAnnulation,
                         bool AAjusterLargeur) {
  if (ASilencieuxSiAnnulation && AResultat && AResultat->EstAnnulation()) return 1;
  return MessageSimple(true, ResultatEnChaine(AResultat, orcCompact), ATitre,
                       TypeGenreMessageSimple::gmsInformation, {TypeBoutonMessageSimple::bmsOK}, nullptr,
                       AAjusterLargeur, true, 0, {});
}
