/*
 * Writes sizes as text, tests folders for writing, and makes temporary or private files and
 * folders. Names are drawn at random, but creation itself refuses an existing entry, so a name
 * taken in the meantime is never reused. Private folders rest on one check,
 * DossierPriveUtilisateur, applied to the root before a task's folder is made in it.
 */
#include "Application/Fichiers/QzFile.h"

#include "Application/Fichiers/QzPath.h"
#include "Application/GestionInstancesApplication.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"
#include "Plateforme/Guid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

QString TailleEnTexte(int64_t ATaille) {
  static const TTexteUtilisateur* const unites[] = {&QzFile_RS_TailleOctet, &QzFile_RS_TailleKiloActet,
                                                    &QzFile_RS_TailleMegaOctet, &QzFile_RS_TailleGigaOctet,
                                                    &QzFile_RS_TailleTeraOctet};
  // Climbs one unit for each 10 bits while something is left: 15728640 >> 20 is 15 and >> 30 is 0,
  // so i stops at 2 and x is 15.0, written with one decimal. The bound of 4 keeps i inside the
  // table of units.
  int i = 0;
  while (i < 4 && (ATaille >> (10 * (i + 1))) > 0) ++i;
  const double x = static_cast<double>(ATaille) / static_cast<double>(int64_t{1} << (10 * i));
  // A count of bytes is whole: "0o.", "5o.", never "0,00o.".
  const int decimales = i == 0 ? 0 : x < 10 ? 2 : x < 100 ? 1 : 0;
  const QString format = QStringLiteral("%.") + QString::number(decimales) + QStringLiteral("f%s");
  return Format(format, {x, unites[i]->Texte()});
}

QString DossierDocumentsUtilisateur() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

bool DossierAccessibleEnEcriture(const QString& ADossier) {
  try {
    QFile f(CombinerChemin(ADossier, TGUID::Nouveau().EnChaine()));
    // NewOnly makes the probe fail rather than open a file already there, so the remove below can
    // only delete the file made here.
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
  // NomFichierTemporaire only saw that the name was free. NewOnly refuses it if another process
  // took it since; that raises, with no second try.
  if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    throw EFCreateError(QString::fromUtf16(RtlTextes::CreationFichierImpossible), {nom, f.errorString()});
  f.close();
  return nom;
}

bool DossierPriveUtilisateur(const QString& ADossier) {
  const QByteArray chemin = QFile::encodeName(ADossier);
  // An existing entry is accepted at this point and judged by the checks below. Only the last
  // folder of the path is made, so its parent must exist.
  if (::mkdir(chemin.constData(), 0700) != 0 && errno != EEXIST) return false;
  struct stat etat {};
  // lstat describes a link itself, not its target, so a link to a folder fails S_ISDIR. The mask
  // 077 keeps the group's and others' rights: 0700 leaves 0 and passes, 0750 leaves 050 and is
  // refused.
  if (::lstat(chemin.constData(), &etat) != 0) return false;
  return S_ISDIR(etat.st_mode) && etat.st_uid == ::geteuid() && (etat.st_mode & 077) == 0;
}

QString RacineDossiersTemporairesPrives() {
  const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  if (cache.isEmpty() || !QDir::isAbsolutePath(cache) || !QDir().mkpath(cache))
    throw Exception(GestionInstancesApplication_RS_DossierNonPrive_S, {cache});
  const QString racine = cache + QStringLiteral("/orq-temporaire");
  if (!DossierPriveUtilisateur(racine)) throw Exception(GestionInstancesApplication_RS_DossierNonPrive_S, {racine});
  return racine;
}

QString CreerDossierTemporairePrive(const QString& APrefixe, const QString& ARacine) {
  const QString racine = ARacine.isEmpty() ? RacineDossiersTemporairesPrives() : ARacine;
  if (!DossierPriveUtilisateur(racine)) throw Exception(GestionInstancesApplication_RS_DossierNonPrive_S, {racine});
  // mkdtemp makes a new folder of mode 0700, never one that exists.
  QByteArray modele = QFile::encodeName(racine + u'/' + APrefixe + QStringLiteral("-XXXXXX"));
  // mkdtemp replaces the six X in the buffer itself, so modele holds the real path afterwards.
  if (!::mkdtemp(modele.data()))
    throw Exception(QzFile_RS_CreationFichierTemporaireImpossible.Texte());
  return QFile::decodeName(modele);
}

bool CreerFichierPrive(QFile& AFichier) {
  // The rights are given to open so that they hold from creation; set afterwards, they would leave
  // a moment with wider ones.
  return AFichier.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
