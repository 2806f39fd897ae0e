/*
 * Builds an events journal from a scenario and serves it remotely. While the journal is filled, a
 * scripted clock replaces the program's clock, so the events get fixed dates whatever the day of
 * the run. The service only passes requests on to the journal, and every interlocutor gets its own
 * service object over that same journal.
 */
#include "ServeurEssai/JournalServeurEssai.h"

#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Plateforme/Horloge.h"
#include "ServeurEssai/ServeurOrqEssai.h"

#include <QJsonArray>

namespace serveur_essai {

namespace {

// A clock that gives each event of the scenario its own minute.
class THorlogeJournalEssai : public IHorloge {
 public:
  explicit THorlogeJournalEssai(IHorloge* ASysteme) : FSysteme(ASysteme) {}
  // Only Maintenant is scripted; ticks and waits stay with the system clock, so delays keep their
  // real length. That clock is not owned and must outlive this object.
  int64_t TickCount() override { return FSysteme->TickCount(); }
  TDateTime Maintenant() override { return Date; }
  bool Attendre(std::condition_variable& cv, std::unique_lock<std::mutex>& verrou, uint32_t delaiMs,
                const std::function<bool()>& pret) override {
    return FSysteme->Attendre(cv, verrou, delaiMs, pret);
  }
  TDateTime Date = 0;

 private:
  IHorloge* FSysteme;
};

}  // namespace

QString TServiceJournalEssai::GetJournal(TTableauOuvert<QString> ACategories, int32_t AIndiceJournal) {
  return FJournal->GetPageXml(ACategories.EnListe(), AIndiceJournal);
}

QString TServiceJournalEssai::GetExtractionJournal(TTableauOuvert<QString> ADescripteur) {
  return FJournal->GetTexteFournisseur(ADescripteur.EnListe());
}

void ServirJournalEssai(TServeurOrqEssai& AServeur, const IPtr<IAdminJournalEvenement>& AJournal) {
  // The closure holds a reference to the journal, which therefore lives at least as long as the
  // hook.
  AServeur.SurNouvelInterlocuteur = [avant = AServeur.SurNouvelInterlocuteur, AJournal](TInterlocuteur* AInterlocuteur) {
    if (avant) avant(AInterlocuteur);
    const auto service = CreerInterface<TServiceJournalEssai>(AJournal);
    const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>(
        DescriptionLocale<IServiceFournisseurJournalEvenements>().get(), TousTypesDeClient, false);
    proxy->SetObjetServi(static_cast<IServiceFournisseurJournalEvenements*>(service.get()));
    AInterlocuteur->GetListeProxies()->AjouterProxy(proxy.get());
  };
}

IPtr<TAdminServeurJournalEvenement> CreerJournalEssai(const QJsonObject& AScenario, const QString& ADossier) {
  // A missing or non-integer count becomes -1 and is refused below, so "evenements" is required,
  // though 0 is accepted. A missing "parFichier" means 500.
  const int evenements = AScenario.value(QStringLiteral("evenements")).toInt(-1);
  const int parFichier = AScenario.value(QStringLiteral("parFichier")).toInt(500);
  QStringList categories;
  for (const QJsonValue& categorie : AScenario.value(QStringLiteral("categories")).toArray())
    categories << categorie.toString();
  // This default also keeps the list from being empty, which the modulo in the loop relies on.
  if (categories.isEmpty()) categories << QStringLiteral("HIST");
  if (evenements < 0 || parFichier < 1) throw Exception(QStringLiteral("Journal du scénario illisible."));
  const auto journal = CreerInterface<TAdminServeurJournalEvenement>(
      ADossier, QString(), QStringLiteral("JournalOperations"), QStringLiteral("JournalOperations_%d.xml"),
      QStringLiteral("JournalOperations.xml"), parFichier, 1000);
  THorlogeJournalEssai horloge(&Horloge());
  // The previous clock is kept so that it can be put back after the loop; horloge lives only in
  // this function.
  IHorloge* systeme = DefinirHorloge(&horloge);
  for (int i = 0; i < evenements; ++i) {
    // Dates count in days, hence the division by 24.0; an integer division would give 0 for the
    // first 24 events. Event 25 is dated 2024-03-02 01:30 with status 1, and with two categories
    // it takes the second.
    horloge.Date = EncodeDateTime(2024, 3, 1, 0, 30, 0, 0) + i / 24.0;
    journal->AjouterEvenement({categories.at(i % categories.size())}, i % 3,
                              QStringLiteral("Evénement %1").arg(i));
  }
  DefinirHorloge(systeme);
  return journal;
}

}  // namespace serveur_essai
