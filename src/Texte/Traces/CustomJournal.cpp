/*
 * Writes journal lines to files named after a period, and lists, purges and deletes those files.
 * The entry points for text, JSON and formatted lines drop their input while the journal is
 * inactive. EcrireTexteBrut finds the current file and writes through a cache that keeps one file
 * open and locked. When the current file changes and does not exist yet, older files are purged
 * first. Listing and purging share the same sorted list, so the chosen order also decides which
 * files go first.
 */
#include "Texte/Traces/CustomJournal.h"

#include "Plateforme/ErreursSysteme.h"
#include "Plateforme/Exceptions.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/file.h>

// ---- TFormateurTexteJournal

TFormateurTexteJournal::TFormateurTexteJournal(const QString& ANomFichier, const QString& AEntete)
    : FFichier(ANomFichier), FEntete(AEntete) {
  // Read before opening, because ReadWrite creates a missing file; afterwards the two error cases
  // could no longer be told apart.
  const bool existait = FFichier.exists();
  const bool ouvert = FFichier.open(QIODevice::ReadWrite);
  // The exclusive lock is asked for without waiting, so a file already locked through another
  // opening fails at once. The lock lasts as long as this file stays open.
  if (!ouvert || ::flock(FFichier.handle(), LOCK_EX | LOCK_NB) != 0) {
    // The reason is taken before close, which may change errno and clears the error of the file.
    const QString raison = ouvert ? TexteErreurSysteme(errno) : FFichier.errorString();
    FFichier.close();
    if (existait)
      throw EFOpenError(QString::fromUtf16(RtlTextes::OuvertureFichierImpossible), {ANomFichier, raison});
    throw EFCreateError(QString::fromUtf16(RtlTextes::CreationFichierImpossible), {ANomFichier, raison});
  }
}

void TFormateurTexteJournal::Ecrire(const QByteArray& AOctets) {
  // Moves to the end before each write, as another program may have changed the size. A partial
  // write counts as a failure, and the flush hands the line to the system at once.
  if (!FFichier.seek(FFichier.size()) || FFichier.write(AOctets) != AOctets.size() || !FFichier.flush())
    throw EWriteError(QString::fromUtf16(RtlTextes::ErreurEcritureFlux));
}

void TFormateurTexteJournal::EcrireChaine(const QString& ATexte) {
  QByteArray octets;
  // The size is read again at each line, so that a file emptied by another program gets its header back.
  if (FFichier.size() == 0 && !FEntete.isEmpty()) octets = FEntete.toUtf8() + "\r\n";
  octets += ATexte.toUtf8() + "\r\n";
  Ecrire(octets);
}

// ---- TCacheFormateurFichierTexte

TFormateurTexteJournal* TCacheFormateurFichierTexte::GetFormateur(const QString& ANomFichier) {
  if (ANomFichier != FNomFichier || !FFormateur) {
    // The old file is closed first, and the name is stored only once the new one is open. If
    // opening raises, the cache is left empty and the next call tries again.
    FFormateur.reset();
    FNomFichier.clear();
    FFormateur = std::make_unique<TFormateurTexteJournal>(ANomFichier, FEntete);
    FNomFichier = ANomFichier;
  }
  return FFormateur.get();
}

// ---- TCustomJournal

TCustomJournal::TCustomJournal(const QString& ANom, const QString& AChemin, TypeOrdreFichiersJournal AOrdre,
                               uint8_t ADuree, bool AActif, uint32_t ATailleMaxMo, bool ADrapeau)
    : TObjetInterfacable(ADuree == 1 ? TLiberation::AuDernierRelease : TLiberation::ParProprietaire),
      FNom(ANom),
      FChemin(AChemin),
      FActif(AActif),
      FTailleMaxMo(ATailleMaxMo),
      FDrapeau(ADrapeau),
      FOrdre(AOrdre),
      FDuree(ADuree) {}

TCustomJournal::~TCustomJournal() = default;

QString TCustomJournal::Dossier() const { return QFileInfo(FChemin).path(); }

QString TCustomJournal::Extension() const {
  const QString nom = QFileInfo(FChemin).fileName();
  const qsizetype point = nom.lastIndexOf(QLatin1Char('.'));
  // The dot is part of the result: "journal.log" gives ".log", and a name without a dot gives an
  // empty extension.
  return point < 0 ? QString() : nom.mid(point);
}

void TCustomJournal::Ecrire(const QString& ATexte) {
  if (FActif) EcrireLigne(ATexte);
}

void TCustomJournal::EcrireJSON(QJsonValue AValeur) {
  if (FActif && !AValeur.isNull() && !AValeur.isUndefined()) EcrireValeurJSON(AValeur);
}

void TCustomJournal::FormaterEtEcrire(const QString& AFormat, std::initializer_list<TVarRec> AArguments) {
  if (FActif) EcrireLigne(Format(AFormat, AArguments));
}

void TCustomJournal::EcrireValeurJSON(const QJsonValue& AValeur) {
  QByteArray texte;
  if (AValeur.isObject())
    texte = QJsonDocument(AValeur.toObject()).toJson(QJsonDocument::Compact);
  else if (AValeur.isArray())
    texte = QJsonDocument(AValeur.toArray()).toJson(QJsonDocument::Compact);
  else {
    // A single value is wrapped in an array to be serialised, then the brackets are cut off: the
    // number 5 becomes [5], then 5.
    texte = QJsonDocument(QJsonArray{AValeur}).toJson(QJsonDocument::Compact);
    texte = texte.mid(1, texte.size() - 2);
  }
  EcrireLigne(QString::fromUtf8(texte));
}

bool TCustomJournal::EstFichierDuJournal(const QString& ANom) const {
  // Accepts a year and month, with or without a day, such as "2024-03" or "2024-03-15". Only the
  // digits are checked, not their range.
  static const QRegularExpression periode(QStringLiteral("^[0-9]{4}-[0-9]{2}(-[0-9]{2})?$"));
  const QString extension = Extension();
  if (!ANom.endsWith(extension)) return false;
  return periode.match(ANom.left(ANom.size() - extension.size())).hasMatch();
}

QString TCustomJournal::GetNomFichierPour(const QString& APeriode) {
  // The period names a file of the folder, nothing else.
  if (APeriode.isEmpty() || APeriode.contains(QLatin1Char('/')) || APeriode.contains(QLatin1Char('\\')) ||
      APeriode.contains(QStringLiteral("..")) || APeriode.contains(QChar(0)) || QDir::isAbsolutePath(APeriode))
    throw EArgumentException(CustomJournal_RS_PeriodeNonValide_S, {APeriode});
  return CombinerChemin(Dossier(), APeriode + Extension(), false);
}

QList<TypeInfosFichier> TCustomJournal::ListerFichiers() {
  QList<TypeInfosFichier> r;
  const QString dossier = CombinerChemin(QString(), Dossier(), true);
  QDir d(dossier);
  const QFileInfoList fichiers =
      d.entryInfoList(QStringList{QStringLiteral("*") + Extension()}, QDir::Files | QDir::Hidden | QDir::System);
  for (const QFileInfo& f : fichiers) {
    // The name filter above lets through any file with the extension; this test keeps other files
    // of the folder out of the list, and so out of the purge.
    if (!f.isFile() || !EstFichierDuJournal(f.fileName())) continue;
    TypeInfosFichier info{f.fileName(),
                          DateTimeUTCEnLocale(MsDepuis1970EnDateTime(f.lastModified().toMSecsSinceEpoch())),
                          f.size()};
    // Before the first element that is not smaller: among equal keys the later found comes first.
    auto plusPetit = [this](const TypeInfosFichier& a, const TypeInfosFichier& b) {
      if (FOrdre == ofjParDate) return a.Date < b.Date;
      return QStringView(a.Nom).compare(QStringView(b.Nom), Qt::CaseSensitive) < 0;
    };
    // Inserting each file at its place keeps the list in ascending order, oldest or smallest name
    // first, which Purger relies on.
    r.insert(std::lower_bound(r.begin(), r.end(), info, plusPetit), info);
  }
  return r;
}

// Walks from the end of the list to its start, adding up sizes, and deletes each file at which the
// total exceeds the limit. With a limit of 2 MB and sizes 1.0, 0.8 and 0.9, the totals are 0.9,
// 1.7 and 2.7, so only the first file goes. Deleted sizes stay in the total, so everything before
// that point goes too. A size limit of 0 turns the purge off.
bool TCustomJournal::Purger() {
  if (FTailleMaxMo == 0) return false;
  bool supprime = false;
  try {
    // Widened before the multiplication, which would overflow 32 bits from 4096 MB on.
    const int64_t limite = static_cast<int64_t>(FTailleMaxMo) * 1048576;
    const QList<TypeInfosFichier> fichiers = ListerFichiers();
    int64_t total = 0;
    for (qsizetype i = fichiers.size() - 1; i >= 0; --i) {
      total += fichiers[i].Taille;
      if (total > limite && QFile::remove(CombinerChemin(Dossier(), fichiers[i].Nom, false))) supprime = true;
    }
  } catch (...) {
    // a purge never disturbs the journal
  }
  return supprime;
}

void TCustomJournal::SupprimerFichier(const QString& APeriode) {
  try {
    const QString fichier = GetNomFichierPour(APeriode);
    // Closes the file if it is the one in use. Otherwise later lines could go on being written to
    // a file that no longer has a name in the folder.
    if (FCache && FCache->NomFichier().compare(fichier, Qt::CaseInsensitive) == 0) FCache.reset();
    QFile::remove(fichier);
  } catch (...) {
    // nothing to delete
  }
}

void TCustomJournal::EcrireTexteBrut(const QString& ATexte) {
  // Also recreates the cache after SupprimerFichier has dropped it.
  if (!FCache) FCache = std::make_unique<TCacheFormateurFichierTexte>(FEntete);
  const QString fichier = GetNomFichierCourant();
  // The folder and the purge are dealt with only when the file name changes, not at each line.
  if (fichier != FDernierFichier) {
    QDir().mkpath(QFileInfo(fichier).absolutePath());
    // Purging before the new file is created means that only the earlier files are counted.
    if (!QFileInfo::exists(fichier)) Purger();
  }
  FDernierFichier = fichier;
  FCache->GetFormateur(fichier)->EcrireChaine(ATexte);
}
