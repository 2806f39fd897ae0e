#include "Plateforme/CommandeShell.h"

#include <QProcess>
#include <atomic>

namespace {

class TExecuteurBureau : public TExecuteurShell {
 public:
  bool Executer(const QString& element, const QString& verbe, const QString& parametres, const QString& dossier,
                bool) override {
    if (element.isEmpty() || !(verbe.isEmpty() || verbe.compare(u"open", Qt::CaseInsensitive) == 0)) return false;
    // Arguments go to the program as a list: no shell reads them. The desktop keeps no association that can be
    // asked beforehand whether anything opens the item: its opener, started apart, tries the desktop's own
    // opener, then the user's browser and others in turn. So the item is handed over and true means it was;
    // whether a program took it, the opener alone knows.
    if (parametres.isEmpty()) return QProcess::startDetached(QStringLiteral("xdg-open"), {element}, dossier);
    return QProcess::startDetached(element, QProcess::splitCommand(parametres), dossier);
  }
};

TExecuteurShell* ExecuteurBureau() {
  static TExecuteurBureau executeur;
  return &executeur;
}

std::atomic<TExecuteurShell*> gExecuteur{nullptr};

}  // namespace

TExecuteurShell* DefinirExecuteurShell(TExecuteurShell* executeur) { return gExecuteur.exchange(executeur); }

bool ExecuterCommandeShell(const QString& element, const QString& verbe, const QString& parametres,
                           const QString& dossier, bool cache) {
  TExecuteurShell* executeur = gExecuteur.load();
  return (executeur ? executeur : ExecuteurBureau())->Executer(element, verbe, parametres, dossier, cache);
}
