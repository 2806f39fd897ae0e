/*
 * Records served calls by chaining onto the server's hook for new interlocutors. Each interlocutor
 * gets its own journal object, and all of them write through one shared file and lock. The file is
 * opened once, when the journal is installed, and stays open as long as the hook or a journal
 * object holds it.
 */
#include "ServeurEssai/JournalAppelsEssai.h"

#include <QFile>
#include <memory>
#include <mutex>

#include "Communication/Interlocuteurs/Interlocuteur.h"
#include "Communication/Services/ProxyServiceInvocable.h"
#include "ServeurEssai/ServeurOrqEssai.h"

namespace serveur_essai {

namespace {

// Calls are served on the connections' threads: one lock around the file.
struct TFichierAppels {
  std::mutex Verrou;
  QFile Fichier;
};

class TJournalAppelsEssai : public TObjetInterfacable, public IJournalInvocationsServices {
  ORQ_INTERFACES(TJournalAppelsEssai, TObjetInterfacable, IJournalInvocationsServices)

 public:
  explicit TJournalAppelsEssai(std::shared_ptr<TFichierAppels> AFichier)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FFichier(std::move(AFichier)) {}
  void AppelServi(const QString& ANomService, const QString& ANomMethode) override {
    // The line is built before the lock is taken, which keeps the locked part down to the write
    // and the flush.
    const QByteArray ligne = (ANomService + QLatin1Char('.') + ANomMethode + QLatin1Char('\n')).toUtf8();
    const std::lock_guard<std::mutex> verrou(FFichier->Verrou);
    FFichier->Fichier.write(ligne);
    FFichier->Fichier.flush();
  }
  // Transactions and exceptions leave no line: only AppelServi writes.
  void TransactionCommencee(const TGUID&, int32_t) override {}
  void ExceptionAppel(const TGUID&, int32_t, int32_t, const QString&) override {}

 private:
  std::shared_ptr<TFichierAppels> FFichier;
};

}  // namespace

void JournaliserAppelsEssai(TServeurOrqEssai& AServeur, const QString& AFichier) {
  auto fichier = std::make_shared<TFichierAppels>();
  fichier->Fichier.setFileName(AFichier);
  // Opening comes before the hook is replaced, so a failure leaves the server's hook as it was.
  if (!fichier->Fichier.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw Exception(QStringLiteral("Journal des appels impossible à écrire : ") + AFichier);
  auto precedent = AServeur.SurNouvelInterlocuteur;
  AServeur.SurNouvelInterlocuteur = [precedent, fichier](TInterlocuteur* AInterlocuteur) {
    // The earlier hook runs first, so installing several hooks adds up their effects instead of
    // replacing them.
    if (precedent) precedent(AInterlocuteur);
    const auto journal = CreerInterface<TJournalAppelsEssai>(fichier);
    AInterlocuteur->GetListeProxies()->SetJournalInvocations(journal.get());
  };
}

}  // namespace serveur_essai
