#include "Plateforme/CommandeShell.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>
#include <atomic>

namespace {

enum class TAssociation : uint8_t { Oui, Non, Inconnue };

// Whether the desktop has a program for the file: a default application for its type or for a type it derives
// from, as xdg-mime answers it (it stands in for the system's file associations). Unknown when xdg-mime cannot
// be asked.
TAssociation AssociationFichier(const QString& chemin) {
  const QMimeType type = QMimeDatabase().mimeTypeForFile(chemin);
  if (!type.isValid()) return TAssociation::Inconnue;
  QStringList types{type.name()};
  types += type.allAncestors();
  for (const QString& nom : std::as_const(types)) {
    QProcess xdg;
    xdg.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), nom});
    if (!xdg.waitForFinished(5000) || xdg.exitStatus() != QProcess::NormalExit || xdg.exitCode() != 0) {
      xdg.kill();
      xdg.waitForFinished(1000);
      return TAssociation::Inconnue;
    }
    if (!xdg.readAllStandardOutput().trimmed().isEmpty()) return TAssociation::Oui;
  }
  return TAssociation::Non;
}

// The local file an item names, when it names one (a path or a file: link); empty otherwise.
QString FichierLocal(const QString& element) {
  const QUrl url(element);
  const QString chemin = url.isLocalFile() ? url.toLocalFile() : element;
  const QFileInfo fichier(chemin);
  return fichier.isFile() ? fichier.absoluteFilePath() : QString();
}

class TExecuteurBureau : public TExecuteurShell {
 public:
  bool Executer(const QString& element, const QString& verbe, const QString& parametres, const QString& dossier,
                bool) override {
    if (element.isEmpty() || !(verbe.isEmpty() || verbe.compare(u"open", Qt::CaseInsensitive) == 0)) return false;
    // Arguments go to the program as a list: no shell reads them. A file that no program of the desktop opens is
    // refused before anything starts. For a link, or when the desktop cannot be asked, the item is handed to the
    // opener, started apart, and true means it was: whether a program took it, the opener alone knows.
    if (parametres.isEmpty()) {
      const QString fichier = FichierLocal(element);
      if (!fichier.isEmpty() && AssociationFichier(fichier) == TAssociation::Non) return false;
      return QProcess::startDetached(QStringLiteral("xdg-open"), {element}, dossier);
    }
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
