#pragma once
// The operations journal of the Orq test server and the remote service that hands it out page by page. Test
// equipment only.

#include "Application/Journal/AdminJournalEvenement.h"
#include "Application/Journal/ServiceFournisseurJournalEvenements.h"

#include <QJsonObject>
#include <QString>

namespace serveur_essai {

class TServeurOrqEssai;

class TServiceJournalEssai : public TObjetInterfacable, public IServiceFournisseurJournalEvenements {
  ORQ_INTERFACES(TServiceJournalEssai, TObjetInterfacable, IServiceFournisseurJournalEvenements)

 public:
  explicit TServiceJournalEssai(const IPtr<IAdminJournalEvenement>& AJournal)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FJournal(AJournal) {}
  QString GetJournal(TTableauOuvert<QString> ACategories, int32_t AIndiceJournal) override;
  QString GetExtractionJournal(TTableauOuvert<QString> ADescripteur) override;

 private:
  IPtr<IAdminJournalEvenement> FJournal;
};

// Serves the journal on every interlocutor the server makes from now on, after what the server served before.
void ServirJournalEssai(TServeurOrqEssai& AServeur, const IPtr<IAdminJournalEvenement>& AJournal);

// A scenario's member "journal": {"evenements": N, "parFichier": M, "categories": ["HIST", ...]}: a journal in
// ADossier holding N events, M a file, their categories taken in turn, event i dated i hours after
// 2024-03-01 00:30 local time, with the status i mod 3 and the message "Evénement i". Raises a French error on a malformed value.
IPtr<TAdminServeurJournalEvenement> CreerJournalEssai(const QJsonObject& AScenario, const QString& ADossier);

}  // namespace serveur_essai
