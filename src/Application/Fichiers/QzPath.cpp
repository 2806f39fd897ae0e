/*
 * Works on paths, the program's bin folder, file names and folders. The bin folder is derived from
 * the executable's path, computed once and kept under a lock until a test sets another path. File
 * names made from free text pass through SansCaracteresInterdits, either with their accents kept
 * or first brought down to plain ASCII. Deleting a folder goes back and forth between
 * SupprimerDossier and SupprimerContenu, one level at a time, and carries on after a failed
 * removal, which the final answer reports.
 */
#include "Application/Fichiers/QzPath.h"

#include "Plateforme/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <optional>

// ---- Paths

QString CheminCommun(const QString& ACheminA, const QString& ACheminB) {
  // With final separators, a path counts as common to itself and its sub-folders: "/a/bin" and
  // "/a/bin/x" give "/a/bin/".
  const QString a = AvecSeparateurFinal(ACheminA);
  const QString b = AvecSeparateurFinal(ACheminB);
  qsizetype n = 0;
  const qsizetype max = std::min(a.size(), b.size());
  while (n < max && a.at(n).toCaseFolded() == b.at(n).toCaseFolded()) ++n;
  // Cuts back to a whole folder: "/a/bin/" and "/a/bib/" agree on "/a/bi", which gives "/a/". Case
  // is ignored in the comparison, and the result keeps the spelling of the first path.
  const qsizetype dernier = a.left(n).lastIndexOf(QLatin1Char('/'));
  return dernier < 0 ? QString() : a.left(dernier + 1);
}

QString DevelopperVariablesEnvironnement(const QString& ATexte) {
  static const QRegularExpression variable(QStringLiteral("%([^%]+)%"));
  QString r;
  qsizetype debut = 0;
  // One pass over the original text: a value that itself holds "%X%" is not expanded again. An
  // unset variable stays as written, percent signs included, while one set to nothing disappears.
  for (auto it = variable.globalMatch(ATexte); it.hasNext();) {
    const auto m = it.next();
    r += ATexte.mid(debut, m.capturedStart() - debut);
    const QByteArray nom = m.captured(1).toLocal8Bit();
    r += qEnvironmentVariableIsSet(nom.constData()) ? qEnvironmentVariable(nom.constData()) : m.captured(0);
    debut = m.capturedEnd();
  }
  return r + ATexte.mid(debut);
}

// ---- The bin folder

TypeNomEtPlateformeDossierBin CalculerDossierBin(const QString& ACheminModule) {
  TypeNomEtPlateformeDossierBin r;
  r.Nom = AvecSeparateurFinal(QFileInfo(ACheminModule).absolutePath());
  static const QString win64 = QStringLiteral("/win64/");
  // "/x/bin/Release/win64/app" gives Nom "/x/bin/", Plateforme "win64" and Configuration
  // "Release". With any other layout, Nom stays the module's own folder and the two others stay
  // empty.
  if (r.Nom.endsWith(win64, Qt::CaseInsensitive)) {
    const QString p = r.Nom.left(r.Nom.size() - win64.size());  // ".../bin/Release"
    const QString q = p.left(p.lastIndexOf(QLatin1Char('/')) + 1);
    if (q.endsWith(QStringLiteral("/bin/"), Qt::CaseInsensitive)) {
      r.Nom = q;
      r.Plateforme = QStringLiteral("win64");
      r.Configuration = p.mid(q.size());
    }
  }
  return r;
}

namespace {
struct TCacheDossierBin {
  QMutex Verrou;
  QString Chemin;  // the executable's path given by tests, or empty
  std::optional<TypeNomEtPlateformeDossierBin> Valeur;
};
TCacheDossierBin& CacheDossierBin() {
  static TCacheDossierBin* cache = new TCacheDossierBin;  // lives to the end of the process
  return *cache;
}
}  // namespace

void DefinirCheminExecutable(const QString& AChemin) {
  auto& c = CacheDossierBin();
  QMutexLocker verrou(&c.Verrou);
  c.Chemin = AChemin;
  // The kept value was computed from the former path, so it goes with it.
  c.Valeur.reset();
}

QString CheminExecutable() {
  auto& c = CacheDossierBin();
  QMutexLocker verrou(&c.Verrou);
  return c.Chemin.isEmpty() ? QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget() : c.Chemin;
}

TypeNomEtPlateformeDossierBin DossierBinComplet(int) {
  // Asked for before the lock is taken: CheminExecutable takes the same mutex, which is not
  // recursive, and would block for ever.
  const QString chemin = CheminExecutable();
  auto& c = CacheDossierBin();
  QMutexLocker verrou(&c.Verrou);
  if (!c.Valeur) c.Valeur = CalculerDossierBin(chemin);
  return *c.Valeur;
}

bool EstNomSimple(const QString& ANom) {
  if (ANom.isEmpty() || ANom == QLatin1String(".") || ANom == QLatin1String("..")) return false;
  for (const QChar c : ANom)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
      return false;
  return true;
}

QString DossierBin(int AIndice) { return DossierBinComplet(AIndice).Nom; }

QString DossierSousBin(const QString& ASousDossier, int AIndice) {
  const TypeNomEtPlateformeDossierBin d = DossierBinComplet(AIndice);
  QString r = d.Nom;
  if (!ASousDossier.isEmpty()) r += ASousDossier + QLatin1Char('/');
  // The platform comes last, after the sub-folder: "/x/bin/" with "outils" gives
  // "/x/bin/outils/win64/".
  if (!d.Plateforme.isEmpty()) r += d.Plateforme + QLatin1Char('/');
  return r;
}

// ---- File names

namespace {
// Letters that the decomposition leaves whole, spelled out as the plain letters they stand for.
QString EpelerLettre(QChar c) {
  switch (c.unicode()) {
    case u'Æ': return QStringLiteral("AE");
    case u'æ': return QStringLiteral("ae");
    case u'Œ': return QStringLiteral("OE");
    case u'œ': return QStringLiteral("oe");
    case u'ß': return QStringLiteral("ss");
    case u'Ø': return QStringLiteral("O");
    case u'ø': return QStringLiteral("o");
    case u'Đ': return QStringLiteral("D");
    case u'đ': return QStringLiteral("d");
    case u'Ł': return QStringLiteral("L");
    case u'ł': return QStringLiteral("l");
    case u'Þ': return QStringLiteral("TH");
    case u'þ': return QStringLiteral("th");
    default: return QString();
  }
}

// What no file name may hold goes; no "..", never "." alone.
QString SansCaracteresInterdits(const QString& ATexte) {
  // The test for a double point looks at what has been kept, not at the source, so "a.?.b" gives
  // "a.b": the dropped "?" does not separate the points. The result may be empty.
  QString r;
  r.reserve(ATexte.size());
  static const QString interdits = QStringLiteral("?*,\"~/\\<>:|");
  for (const QChar c : ATexte) {
    if (c.category() == QChar::Other_Control || interdits.contains(c)) continue;
    // No "..": a run of points is written as one.
    if (c == QLatin1Char('.') && r.endsWith(QLatin1Char('.'))) continue;
    r += c;
  }
  if (r == QLatin1String(".")) r.clear();
  return r;
}

QString NomFichier(const QString& ATexte, bool AEspacesSoulignes) {
  // Compatibility decomposition spells the typographic ligatures (ﬁ, ﬂ, Ĳ…) and parts accents from letters.
  const QString decompose = ATexte.normalized(QString::NormalizationForm_KD);
  QString ascii;
  ascii.reserve(decompose.size());
  for (const QChar c : decompose) {
    if (c.category() == QChar::Mark_NonSpacing) continue;
    if (c.unicode() < 0x80) {
      ascii += c;
      continue;
    }
    const QString epele = EpelerLettre(c);
    // The "?" is only a mark for a letter without a plain form; SansCaracteresInterdits then
    // removes it. "Été 5€" thus gives "Ete 5", and a text wholly in Cyrillic gives the empty text.
    ascii += epele.isEmpty() ? QStringLiteral("?") : epele;
  }
  if (AEspacesSoulignes) ascii.replace(QLatin1Char(' '), QLatin1Char('_'));
  return SansCaracteresInterdits(ascii);
}
}  // namespace

QString NomFichierLisible(const QString& ATexte) {
  // Composed again once the characters are gone: a mark that a control character kept from its letter joins it now,
  // so that the name made again is the same.
  return SansCaracteresInterdits(ATexte.normalized(QString::NormalizationForm_C))
      .normalized(QString::NormalizationForm_C);
}

QString NomFichierValide(const QString& ATexte) { return NomFichier(ATexte, false); }
QString NomFichierPieceJointe(const QString& ATexte) { return NomFichier(ATexte, true); }

// ---- Folders

bool ForcerDossier(const QString& ADossier) {
  if (ADossier.isEmpty()) return false;
  try {
    QDir().mkpath(ADossier);
    // The answer is whether the path exists afterwards, not what mkpath returned.
    return QFileInfo::exists(ADossier);
  } catch (...) {
    return false;
  }
}

namespace {
bool SupprimerContenu(const QString& ADossier) {
  bool toutSupprime = true;
  const QFileInfoList entrees =
      QDir(ADossier).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& e : entrees) {
    const QString chemin = e.filePath();
    // Tested before isDir, which follows links and would send the deletion into the target folder.
    if (e.isSymLink()) {
      // The link itself goes; never what it points to, inside the folder or out of it.
      toutSupprime = QFile::remove(chemin) && toutSupprime;
    } else if (e.isDir()) {
      // The owner needs to read, write and enter the sub-folder for its entries to be listed and
      // removed.
      QFile::setPermissions(chemin, e.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
      // The call stands left of && so that it is made even after an earlier failure; the other way
      // round, the first failure would skip the remaining removals.
      toutSupprime = SupprimerDossier(chemin, true) && toutSupprime;
    } else if (e.isFile()) {
      QFile::setPermissions(chemin, e.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
      toutSupprime = QFile::remove(chemin) && toutSupprime;
    } else {
      // A pipe or a socket, for example, ends the whole deletion here; what was removed before it
      // stays removed.
      throw Exception(QzPath_RS_NiFichierNiDossier.Texte() + chemin);
    }
  }
  return toutSupprime;
}
}  // namespace

bool SupprimerDossier(const QString& ADossier, bool ARecursif) {
  const QFileInfo info(ADossier);
  if (info.isSymLink()) return false;  // a link is not a folder to empty
  bool contenu = true;
  if (ARecursif) contenu = SupprimerContenu(ADossier);
  // rmdir removes only an empty folder, so without ARecursif a folder with entries is left as it
  // is and the answer is false.
  const bool dossier = QDir().rmdir(ADossier);
  return dossier && contenu;
}

QStringList ListerFichiers(const QString& ADossier, const QString& AMasque, bool AFichiersSeulement) {
  QDir::Filters filtres = QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
  if (!AFichiersSeulement) filtres |= QDir::Dirs;
  // Gives bare names, not paths, in no set order; the mask applies to folders too when they are
  // asked for.
  return QDir(ADossier).entryList({AMasque}, filtres, QDir::Unsorted);
}
