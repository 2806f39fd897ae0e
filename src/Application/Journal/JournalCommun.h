#pragma once
// TJournalHttpPeriodiqueSimple: a rotating text journal, one file per day ("yyyy-mm-dd") or per month ("yyyy-mm")
// named after the date of the clock in force, whose lines may carry a time stamp, and which can announce in itself
// when it is switched on or off. Writing never fails its caller.

#include "Texte/Traces/CustomJournal.h"

ORQ_TEXTE(JournalCommun_RS_TraceActivee, "Trace activée")
ORQ_TEXTE(JournalCommun_RS_TraceDesactivee, "Trace désactivée")

enum TypeHorodatageJournal : uint8_t {
  hjAucun = 0,
  hjLocal = 1,  // "dd/mm/yyyy hh:nn:ss:zzz"
  hjIso = 2     // ISO 8601, local time with milliseconds and the offset from UTC ("Z" when zero)
};

class TJournalHttpPeriodiqueSimple : public TCustomJournal {
  ORQ_CLASSE(TJournalHttpPeriodiqueSimple, TCustomJournal)

 public:
  // chemin: the folder and the file name whose extension the journal's files take ("…/Sessions.log").
  TJournalHttpPeriodiqueSimple(const QString& nom, const QString& chemin, uint8_t duree, bool actif,
                               uint32_t tailleMaxMo, bool drapeau, bool fichiersQuotidiens, uint8_t horodatage,
                               bool annoncerBascule, const QString& nomTexte);

  void DefinirActif(bool actif) override;
  QString GetTypeContenu() override { return QStringLiteral("text/plain"); }
  QString GetNomFichierCourant() override;

  // The stamp of now for a kind; empty for an unknown kind.
  static QString Horodatage(uint8_t genre, TDateTime maintenant);

 protected:
  void EcrireLigne(const QString& texte) override;

 private:
  uint8_t FHorodatage;
  bool FAnnoncerBascule;
  bool FFichiersQuotidiens;
  int32_t FCompteur = 0;
  QString FNomTexte;
};
