#include "Application/Fichiers/QzFile.h"

#include "Application/Fichiers/QzPath.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"
#include "Plateforme/Guid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString TailleEnTexte(int64_t ATaille) {
  static const TTexteUtilisateur* const unites[] = {&QzFile_RS_TailleOctet, &QzFile_RS_TailleKiloActet,
                                                    &QzFile_RS_TailleMegaOctet, &QzFile_RS_TailleGigaOctet,
                                                    &QzFile_RS_TailleTeraOctet};
  int i = 0;
  while (i < 4 && (ATaille >> (10 * (i + 1))) > 0) ++i;
  const double x = static_cast<double>(ATaille) / static_cast<double>(int64_t{1} << (10 * i));
  const int decimales = x < 10 ? 2 : x < 100 ? 1 : 0;
  const QString format = QStringLiteral("%.") + QString::number(decimales) + QStringLiteral("f%s");
  return Format(format, {x, unites[i]->Texte()});
}

bool DossierAccessibleEnEcriture(const QString& ADossier) {
  try {
    QFile f(CombinerChemin(ADossier, TGUID::Nouveau().EnChaine()));
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    f.close();
    return f.remove();
  } catch (...) {
    return false;
  }
}

QString NomFichierTemporaire(const QString& ADossier, const QString& APrefixe, const QString& AExtension) {
  const QString dossier =
      ADossier.isEmpty() ? QFileInfo(QDir::tempPath()).canonicalFilePath() : ADossier;
  for (int essai = 0; essai < 5; ++essai) {
    const QString nom = CombinerChemin(
        dossier, Format(u"%s_%s", {APrefixe, TGUID::Nouveau().EnChaine()}) + AExtension);
    if (!QFileInfo::exists(nom)) return nom;
  }
  throw Exception(QzFile_RS_CreationFichierTemporaireImpossible.Texte());
}

QString CreerFichierTemporaire(const QString& ADossier, const QString& APrefixe, const QString& AExtension) {
  const QString nom = NomFichierTemporaire(ADossier, APrefixe, AExtension);
  QFile f(nom);
  if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    throw EFCreateError(QString::fromUtf16(RtlTextes::CreationFichierImpossible), {nom, f.errorString()});
  f.close();
  return nom;
}
