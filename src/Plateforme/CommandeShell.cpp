#include "Plateforme/CommandeShell.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>
#include <atomic>

namespace {

constexpr int DelaiQuestionAssociationMs = 5000;

// The types the desktop may open the item as: a link's scheme handler, a folder, or a file's type and the types
// it derives from, nearest first; none for a file that does not exist.
QStringList TypesAOuvrir(const QString& element) {
  const QUrl url(element);
  if (url.scheme().size() > 1 && !url.isLocalFile())
    return {QStringLiteral("x-scheme-handler/") + url.scheme().toLower()};
  const QFileInfo info(url.isLocalFile() ? url.toLocalFile() : element);
  if (!info.exists()) return {};
  if (info.isDir()) return {QStringLiteral("inode/directory")};
  const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
  return QStringList{type.name()} + type.allAncestors();
}

enum class TypeAssociation : uint8_t { Oui, Non, Inconnue };

// Whether the desktop has a default program for one of the types, as its opener looks it up (xdg-mime, the
// stand-in of the system's file associations); unknown when the question cannot be asked.
TypeAssociation ProgrammeAssocie(const QStringList& types) {
  for (const QString& type : types) {
    QProcess question;
    question.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!question.waitForFinished(DelaiQuestionAssociationMs) || question.exitStatus() != QProcess::NormalExit) {
      question.kill();
      question.waitForFinished();
      return TypeAssociation::Inconnue;
    }
    if (!question.readAllStandardOutput().trimmed().isEmpty()) return TypeAssociation::Oui;
  }
  return TypeAssociation::Non;
}

class TExecuteurBureau : public TExecuteurShell {
 public:
  bool Executer(const QString& element, const QString& verbe, const QString& parametres, const QString& dossier,
                bool) override {
    if (element.isEmpty() || !(verbe.isEmpty() || verbe.compare(u"open", Qt::CaseInsensitive) == 0)) return false;
    // Arguments go to the program as a list: no shell reads them.
    if (parametres.isEmpty()) {
      // The opener is started apart and cannot tell whether anything opened the item: a file, a folder or a link
      // that no program takes is refused here, as the desktop would refuse it.
      if (ProgrammeAssocie(TypesAOuvrir(element)) == TypeAssociation::Non) return false;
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
