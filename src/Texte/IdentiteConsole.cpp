#include "Texte/IdentiteConsole.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

// A ".distrib" file is a few lines: anything longer is not one.
constexpr qint64 TailleMaxDistrib = 65536;

}  // namespace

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
    if (LirePaysDistribution(FDossierExecutable + info.completeBaseName() + QStringLiteral(".distrib"), pays))
      FPaysDistribution = pays;
  }
}

bool TIdentiteConsole::LirePaysDistribution(const QString& cheminFichier,
                                                                TypePaysDistribution& pays) {
  QFile fichier(cheminFichier);
  if (!fichier.open(QIODevice::ReadOnly) || fichier.size() > TailleMaxDistrib) return false;
  const QString texte = QString::fromUtf8(fichier.read(TailleMaxDistrib));
  static const QString cle = QStringLiteral("PAYSDISTRIBUTION=");
  for (QStringView ligne : QStringView(texte).split(u'\n')) {
    ligne = ligne.trimmed();
    if (!ligne.startsWith(cle, Qt::CaseInsensitive)) continue;
    const int64_t ordinal = TypeInfo<TypePaysDistribution>()->ValeurNom(ligne.mid(cle.size()).trimmed());
    if (ordinal < 0) return false;
    pays = static_cast<TypePaysDistribution>(ordinal);
    return true;
  }
  return false;
}

IPtr<IIdentiteConsole> IdentiteConsole(const QString& cheminExecutable) {
  return IPtr<IIdentiteConsole>(CreerInterface<TIdentiteConsole>(
      ZKV_ORQ, GenreApplicationAdminServeurDonnees, true, TypePaysDistribution::FRANCE, 0, cheminExecutable));
}
