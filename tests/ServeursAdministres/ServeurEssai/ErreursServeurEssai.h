#pragma once
// The errors a server of the product raises that are not the test server's plain refusals, each under a scenario
// name: the console reads them back by their class, with their own message. Test equipment only.

#include <QString>
#include <QStringList>

namespace serveur_essai {

// The names, in a fixed order: "droitsInsuffisants", "archiveCorrompue", "archiveAutreBase", "archiveHebergement",
// "archiveVersion", "lectureFichier", "chaineEnDuree".
QStringList NomsErreursServeurEssai();
// The message the console reads for that error (the error's own text).
QString MessageErreurServeurEssai(const QString& ANom);
// Raises that error, as the server of the product raises it; a French error for an unknown name.
[[noreturn]] void LeverErreurServeurEssai(const QString& ANom);

}  // namespace serveur_essai
