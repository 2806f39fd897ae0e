/*
 * Builds the lines and file names of a periodic text journal on top of TCustomJournal. EcrireLigne
 * puts the stamp and the indentation before the text and hands the result to EcrireTexteBrut.
 * GetNomFichierCourant takes its date from the same clock as the stamps. DefinirActif announces a
 * switch through EcrireLigne, so that line is stamped and shielded from exceptions too.
 */
#include "Application/Journal/JournalCommun.h"

#include "Plateforme/Horloge.h"
#include "Texte/Balisage/XMLUtils.h"

TJournalHttpPeriodiqueSimple::TJournalHttpPeriodiqueSimple(const QString& nom, const QString& chemin, uint8_t duree,
                                                           bool actif, uint32_t tailleMaxMo, bool drapeau,
                                                           bool fichiersQuotidiens, uint8_t horodatage,
                                                           bool annoncerBascule, const QString& nomTexte)
    : TCustomJournal(nom, chemin, ofjParNom, duree, actif, tailleMaxMo, drapeau),
      FHorodatage(horodatage),
      FAnnoncerBascule(annoncerBascule),
      FFichiersQuotidiens(fichiersQuotidiens),
      FNomTexte(nomTexte) {}

QString TJournalHttpPeriodiqueSimple::Horodatage(uint8_t genre, TDateTime maintenant) {
  switch (genre) {
    case hjLocal: {
      int a, mo, j, h, mi, s, ms;
      DecodeDate(maintenant, a, mo, j);
      DecodeTime(maintenant, h, mi, s, ms);
      // A colon, not a point, precedes the milliseconds: 5 March 2024 at 14:07:09.045 gives
      // "05/03/2024 14:07:09:045".
      return QString::asprintf("%02d/%02d/%04d %02d:%02d:%02d:%03d", j, mo, a, h, mi, s, ms);
    }
    case hjIso: return TXMLUtils::DateTimeXml(maintenant, true);
    default: return {};
  }
}

QString TJournalHttpPeriodiqueSimple::GetNomFichierCourant() {
  int a, mo, j;
  DecodeDate(Horloge().Maintenant(), a, mo, j);
  // The clock is read at each call, so the name follows the date: 5 March 2024 gives "2024-03-05"
  // or "2024-03".
  return GetNomFichierPour(FFichiersQuotidiens ? QString::asprintf("%04d-%02d-%02d", a, mo, j)
                                               : QString::asprintf("%04d-%02d", a, mo));
}

void TJournalHttpPeriodiqueSimple::EcrireLigne(const QString& texte) {
  try {
    if (FHorodatage == hjAucun)
      EcrireTexteBrut(TexteIndentation() + texte);
    else if (FHorodatage == hjLocal || FHorodatage == hjIso)
      EcrireTexteBrut(Horodatage(FHorodatage, Horloge().Maintenant()) + QStringLiteral(" : ") + TexteIndentation() +
                      texte);
    else
      EcrireTexteBrut(QString());
  } catch (...) {
    // A journal never fails the operation that writes to it.
  }
}

void TJournalHttpPeriodiqueSimple::DefinirActif(bool actif) {
  // Compared before the base call receives the new state; afterwards the switch could no longer be
  // detected.
  const bool change = actif != EstActif();
  TCustomJournal::DefinirActif(actif);
  if (FAnnoncerBascule && change)
    EcrireLigne((actif ? JournalCommun_RS_TraceActivee.Texte() : JournalCommun_RS_TraceDesactivee.Texte()) + FNomTexte);
}
