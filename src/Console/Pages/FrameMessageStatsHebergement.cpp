/*
 * Builds the text that reports generated hosting files, choosing each line's wording from the
 * file's extension.
 */
#include "Console/Pages/FrameMessageStatsHebergement.h"

#include "Plateforme/Format.h"
#include "Plateforme/Rognage.h"

#include <algorithm>

namespace {
// The extension of a file name, from its last dot after the last path delimiter; empty without one.
QString ExtensionFichierHebergement(const QString& ANomFichier) {
  const qsizetype point = ANomFichier.lastIndexOf(u'.');
  const qsizetype delimiteur = std::max(ANomFichier.lastIndexOf(u'\\'), ANomFichier.lastIndexOf(u'/'));
  // A dot in a folder name does not count: in "C:\a.b\photos" the dot is at 4 and the last
  // delimiter at 6, so the result is empty. With neither, both are -1 and the result is empty too.
  return point > delimiteur ? ANomFichier.mid(point) : QString();
}
}  // namespace

QString TFrameMessageStatsHebergement::ConstruireMessage(const TArrayDetailFichierGenereH& ADetails) {
  QString message;
  for (const TypeDetailFichierGenereH& detail : ADetails) {
    if (detail.NombreElements <= 0) continue;
    // The count comes before the name because each wording holds %d, then %s.
    message += QStringLiteral("- ") +
               Format(LibelleStatistique(ExtensionFichierHebergement(detail.NomFichier)),
                      {detail.NombreElements, detail.NomFichier}) +
               QStringLiteral("\r\n");
  }
  // Removes the line break left after the last line; without any element the message is empty.
  return Trim(message);
}

QString TFrameMessageStatsHebergement::LibelleStatistique(const QString& AExtension) {
  if (AExtension == u".HPhotos") return FrameMessageStatsHebergement_RS_PhotoGen.Texte();
  if (AExtension == u".HCourriers") return FrameMessageStatsHebergement_RS_CourrierGen.Texte();
  if (AExtension == u".HDocJoints") return FrameMessageStatsHebergement_RS_DocJointGen.Texte();
  if (AExtension == u".HDocJointEtablissement") return FrameMessageStatsHebergement_RS_DocJointEtablissementGen.Texte();
  if (AExtension == u".HDocJointEleve") return FrameMessageStatsHebergement_RS_DocJointEleveGen.Texte();
  // Also reached by a file without extension or with another letter case.
  return FrameMessageStatsHebergement_RS_ElementInconnu.Texte();
}
