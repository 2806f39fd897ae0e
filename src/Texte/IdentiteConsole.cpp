/*
 * Builds the console's identity from values given by the caller and from the executable's path.
 * The distribution country starts as the given default and is replaced only when a file beside the
 * executable can be read. The factory function fixes the product and kind of application, and asks
 * for that file with France as fallback.
 */
#include "Texte/IdentiteConsole.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

TIdentiteConsole::TIdentiteConsole(TypeProduitTalmeo produit,
                                                                           int32_t genreApplication,
                                                                           bool lirePaysDistribution,
                                                                           TypePaysDistribution paysParDefaut,
                                                                           int32_t /*reserve*/,
                                                                           const QString& cheminExecutable)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FProduit(produit),
      FGenreApplication(genreApplication),
      FPaysDistribution(paysParDefaut) {
  const QString executable = cheminExecutable.isEmpty() ? QCoreApplication::applicationFilePath() : cheminExecutable;
  const QFileInfo info(executable);
  FDossierExecutable = info.absolutePath() + u'/';
  if (lirePaysDistribution && !executable.isEmpty()) {
    TypePaysDistribution pays;
    // completeBaseName drops only the last suffix: "console.v2.exe" looks for
    // "console.v2.distrib". The default stays when the read answers false.
    if (LireFichierPaysDistribution(FDossierExecutable + info.completeBaseName() + QStringLiteral(".distrib"), pays))
      FPaysDistribution = pays;
  }
}

IPtr<IIdentiteConsole> IdentiteConsole(const QString& cheminExecutable) {
  return IPtr<IIdentiteConsole>(CreerInterface<TIdentiteConsole>(
      ZKV_ORQ, GenreApplicationAdminServeurDonnees, true, TypePaysDistribution::FRANCE, 0, cheminExecutable));
}
