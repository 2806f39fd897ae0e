/*
 * Turns a category, a priority and two texts into one event for a TEventLogger, and launches the
 * desktop's journal viewer. The constructor settles the executable path and version label once and
 * builds the logger the object owns. Ecrire then joins the texts into one message and lets two
 * free functions choose the type and the identifier.
 */
#include "Application/Journal/JournalEvenements.h"

#include "Application/Systeme/ProcessusExterne.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The journal's viewer of the desktop; it shows the entries of every source.
constexpr char16_t ObservateurJournal[] = u"gnome-logs";

QString CheminProgramme() {
  // applicationFilePath needs an application object; without one, the link /proc/self/exe is
  // resolved to the real file.
  if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

}  // namespace

// The comparison is case-sensitive: "application" gives 1, not 10.
uint32_t IdentifiantEvenementJournal(const QString& categorie) {
  return categorie == QLatin1String("Application") ? 10 : 1;
}

uint32_t TypeEvenementJournal(const QString& priorite) {
  if (priorite == I_JournalEvenements_RS_PrioriteInfo.Texte()) return EVENTLOG_INFORMATION_TYPE;
  if (priorite == I_JournalEvenements_RS_PrioriteWarning.Texte()) return EVENTLOG_WARNING_TYPE;
  if (priorite == I_JournalEvenements_RS_PrioriteSuccesSecurite.Texte()) return EVENTLOG_AUDIT_SUCCESS;
  if (priorite == I_JournalEvenements_RS_PrioriteEchecSecurite.Texte()) return EVENTLOG_AUDIT_FAILURE;
  // The "Anomalie" priority has no test of its own and arrives here, as does an empty or unknown
  // text.
  return EVENTLOG_ERROR_TYPE;
}

// A null informationApplication is accepted and leaves the version label empty.
TJournalEvenementsWindows::TJournalEvenementsWindows(const IPtr<IInformationApplication>& informationApplication,
                                                     const IPtr<ISortieEvenementsSysteme>& sortie,
                                                     const QString& cheminExecutable)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FJournal(std::make_unique<TEventLogger>(cheminExecutable.isEmpty() ? CheminProgramme() : cheminExecutable,
                                              informationApplication
                                                  ? informationApplication->GetLibelleNumeroVersion()
                                                  : QString(),
                                              sortie)) {}

void TJournalEvenementsWindows::Ecrire(const QString& categorie, const QString& priorite, const QString& texte1,
                                       const QString& texte2) {
  const QString finLigne = QStringLiteral("\r\n");
  // An empty text still keeps its line: "Application", "" and "b" give three lines, the second one
  // blank.
  const QString message = categorie + finLigne + texte1 + finLigne + texte2 + finLigne;
  FJournal->LogMessage(message, TypeEvenementJournal(priorite), IdentifiantEvenementJournal(categorie), 0);
}

bool TJournalEvenementsWindows::AfficherObservateur() {
  return LancerProcessus(QString::fromUtf16(ObservateurJournal), {}, {}, QStringLiteral("open"), false,
                         SW_SHOWNORMAL, true);
}
