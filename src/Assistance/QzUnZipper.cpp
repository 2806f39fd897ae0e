/*
 * Extracts zip entries to a folder or a device, choosing them by index, by name or by masks
 * separated with ";". Masks and entry names are first brought to one form (backslashes, upper
 * case, no drive), then their folder and file-name parts are matched separately by a small
 * wildcard matcher. An archive has to be opened, from a path or a device, before entries are used.
 * Extraction to disk goes through ExtraireIndex, which reads the destination folder and the
 * options at the time of the call.
 */
#include "Assistance/QzUnZipper.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

namespace {

QString AvecAntislash(QString ATexte) { return ATexte.replace(u'/', u'\\'); }

// The mask without its drive: a UNC mask loses all up to its fourth "\", a mask with ":" all up to the colon and
// one "\" after it.
QString SansLecteur(const QString& AMasque) {
  // The first two backslashes are the UNC prefix, the next two end the server and the share:
  // "\\srv\share\dir\*.txt" gives "dir\*.txt". With fewer than four the mask becomes empty.
  if (AMasque.contains(QStringLiteral("\\\\"))) {
    qsizetype position = -1;
    for (int n = 0; n < 4; ++n) {
      position = AMasque.indexOf(u'\\', position + 1);
      if (position < 0) return QString();
    }
    return AMasque.mid(position + 1);
  }
  const qsizetype deuxPoints = AMasque.indexOf(u':');
  if (deuxPoints < 0) return AMasque;
  // "C:\dir\a.txt" gives "dir\a.txt", and "C:a.txt" gives "a.txt".
  qsizetype debut = deuxPoints + 1;
  if (debut < AMasque.size() && AMasque[debut] == u'\\') ++debut;
  return AMasque.mid(debut);
}

// The folder part (up to and including the last "\") and the file-name part.
void Separer(const QString& ATexte, QString& ADossier, QString& ANom) {
  // Without a backslash lastIndexOf gives -1, so the folder part is empty and the name part is the
  // whole text.
  const qsizetype dernier = ATexte.lastIndexOf(u'\\');
  ADossier = ATexte.left(dernier + 1);
  ANom = ATexte.mid(dernier + 1);
}

// "?" is one character, "*" any run, possibly empty; the walk keeps only the last star to come back to, so a
// pattern of many stars costs the product of the lengths at most, never an exponential search.
bool CorrespondGlob(QStringView ANom, QStringView AMotif) {
  // etoile is the last star's place in the pattern, reprise the place in the name where the text
  // after that star is being tried. For "AXBXC" and "A*XC", the star first takes nothing, X
  // matches at 1 but C fails on B at 2; the retries start at 2, then at 3, where "XC" fits.
  qsizetype i = 0, j = 0, etoile = -1, reprise = 0;
  while (i < ANom.size()) {
    if (j < AMotif.size() && (AMotif[j] == u'?' || (AMotif[j] != u'*' && AMotif[j] == ANom[i]))) {
      ++i;
      ++j;
    } else if (j < AMotif.size() && AMotif[j] == u'*') {
      etoile = j++;
      reprise = i;
    } else if (etoile >= 0) {
      // On a mismatch the last star takes one more character and the pattern resumes just after
      // it.
      j = etoile + 1;
      i = ++reprise;
    } else {
      return false;
    }
  }
  while (j < AMotif.size() && AMotif[j] == u'*') ++j;
  return j == AMotif.size();
}

// A DOS date-time (date in the high word) as a local time; invalid for a date the format cannot hold.
QDateTime DepuisDateHeureDos(uint32_t AValeur) {
  // Seconds are stored halved, hence the doubling: a time word of 0x6C3D gives hour 13, minute 33
  // and 29 * 2 = 58 seconds.
  const uint16_t date = static_cast<uint16_t>(AValeur >> 16);
  const uint16_t heure = static_cast<uint16_t>(AValeur & 0xFFFF);
  const QDate jour(1980 + (date >> 9), (date >> 5) & 0x0F, date & 0x1F);
  const QTime moment((heure >> 11) & 0x1F, (heure >> 5) & 0x3F, (heure & 0x1F) * 2);
  return QDateTime(jour, moment);
}

}  // namespace

bool CorrespondMotifZip(QStringView ANom, QStringView AMotif) {
  // This comes before the "*" shortcut, so an empty name is refused by "*" too.
  if (ANom.isEmpty()) return AMotif.isEmpty();
  // "*.*" also accepts names that have no dot.
  if (AMotif == u"*" || AMotif == u"*.*") return true;
  if (AMotif.isEmpty()) return false;
  // A star that ends the pattern stands for one character or more: one "?" then a star.
  if (AMotif.endsWith(u'*'))
    return CorrespondGlob(ANom, AMotif.first(AMotif.size() - 1).toString() + QStringLiteral("?*"));
  return CorrespondGlob(ANom, AMotif);
}

bool CorrespondMasqueZip(const QString& AMasque, const QString& ANomEntree, bool AEstDossier) {
  // Slashes are converted first because SansLecteur looks only for backslashes.
  const QString masque = SansLecteur(AvecAntislash(AMasque)).toUpper();
  QString nom = AvecAntislash(ANomEntree);
  // Without its trailing separators a folder entry is matched by its own name: "a/b/" splits into
  // folder "a\" and name "b", not into "a\b\" and an empty name.
  if (AEstDossier || nom.endsWith(u'\\')) {
    while (nom.endsWith(u'\\')) nom.chop(1);
  }
  nom = nom.toUpper();
  QString dossierMasque, nomMasque, dossierNom, nomNom;
  Separer(masque, dossierMasque, nomMasque);
  Separer(nom, dossierNom, nomNom);
  // A mask without a folder part applies in any folder, so "*.txt" accepts "docs\a.txt";
  // "docs\*.txt" refuses an "a.txt" at the root. A star in the folder part can also run across
  // backslashes.
  if (!dossierMasque.isEmpty() && !CorrespondMotifZip(dossierNom, dossierMasque)) return false;
  return CorrespondMotifZip(nomNom, nomMasque);
}

bool CorrespondMasquesZip(const QString& AMasques, const QString& ANomEntree, bool AEstDossier) {
  for (const QString& piece : AMasques.split(u';')) {
    const QString masque = piece.trimmed();
    // Blank pieces, as in "a.txt; ;b.txt", are skipped, so a list of nothing but blanks matches no
    // entry.
    if (!masque.isEmpty() && CorrespondMasqueZip(masque, ANomEntree, AEstDossier)) return true;
  }
  return false;
}

void TQzUnZipper::Ouvrir(const QString& ANomFichierZip) {
  FSurFlux = false;
  FZip.Open(ANomFichierZip, TZipMode::zmRead);
}

void TQzUnZipper::OuvrirFlux(QIODevice* AFlux) {
  // Reading starts at the beginning wherever the device stood, and the whole archive is loaded
  // into memory; a device that cannot seek raises.
  if (!AFlux->seek(0)) throw EZipException(QzZipFile_RS_ErreurLecture);
  FZip.OpenDepuisOctets(AFlux->readAll());
  FSurFlux = true;
}

void TQzUnZipper::Fermer() {
  // An archive read from a device stays open until the object goes.
  if (!FSurFlux) FZip.Close();
}

bool TQzUnZipper::EstDossier(int32_t AIndex) const {
  const QString nom = FZip.FileName(AIndex);
  if (nom.endsWith(u'/') || nom.endsWith(u'\\')) return true;
  // Bit 16 is the DOS directory attribute; it finds folders stored without a trailing separator.
  return AIndex < FZip.FileCount() && (FZip.FileInfo(AIndex).ExternalAttributes & 16u) != 0;
}

int32_t TQzUnZipper::Pourcentage(int64_t APosition, int64_t ATaille) {
  // An unknown or zero size gives 0 instead of a division by zero. The result is rounded down, so
  // 199 of 200 gives 99 and 100 is reached only at the end.
  if (APosition <= 0 || ATaille <= 0) return 0;
  if (APosition >= ATaille) return 100;
  return static_cast<int32_t>(APosition * 100 / ATaille);
}

void TQzUnZipper::SetOnProgression(const TEvenementProgressionZip& AEvenement) {
  FOnProgression = AEvenement;
  if (!FOnProgression) {
    FZip.SetOnProgress({});
    return;
  }
  FZip.SetOnProgress([this](int64_t APosition, int64_t ATaille) {
    if (FOnProgression) FOnProgression(&FZip, Pourcentage(APosition, ATaille));
  });
}

void TQzUnZipper::ExtraireIndex(int32_t AIndex, const QString& ANomFichierRelatifImpose) {
  const bool avecChemins = (FOptions & OptionAvecChemins) != 0;
  if (ANomFichierRelatifImpose.isEmpty()) {
    FZip.Extract(AIndex, FRepertoireDestination, avecChemins);
  } else {
    // The imposed name stays below the destination folder, as every extraction does.
    const QString dossier = QDir::cleanPath(QDir(FRepertoireDestination).absolutePath());
    const QString cible =
        QDir::cleanPath(QDir(dossier).absoluteFilePath(QString(ANomFichierRelatifImpose).replace(u'\\', u'/')));
    // cleanPath has already resolved any ".." when the prefix is compared. The added "/" matters:
    // with the destination /out, "..\out2\a.txt" becomes /out2/a.txt, which starts with "/out" but
    // not with "/out/".
    if (QDir::isAbsolutePath(ANomFichierRelatifImpose) || !cible.startsWith(dossier + u'/'))
      throw EZipException(QzZipFile_RS_CheminHorsDossier_S, {ANomFichierRelatifImpose});
    // The imposed name may contain subfolders, which have to exist before the file is written;
    // OptionAvecChemins plays no part in this branch.
    if (!QDir().mkpath(QFileInfo(cible).absolutePath())) throw EZipException(QzZipFile_RS_ErreurEcriture);
    FZip.ExtractVersFichier(AIndex, cible);
  }
}

void TQzUnZipper::ExtraireTout() {
  if (FZip.Mode() != TZipMode::zmRead && FZip.Mode() != TZipMode::zmReadWrite)
    throw EZipException(QzZipFile_RS_OuvertEnLecture);
  for (int32_t i = 0; i < FZip.FileCount(); ++i) {
    // NomFichier has turned slashes into backslashes, so one test covers both endings.
    if (NomFichier(i).endsWith(u'\\')) continue;
    ExtraireIndex(i, QString());
  }
}

void TQzUnZipper::ExtraireFichiers(const QString& AMasques) {
  for (int32_t i = 0; i < FZip.FileCount(); ++i) {
    const bool dossier = EstDossier(i);
    if (!CorrespondMasquesZip(AMasques, FZip.FileName(i), dossier)) continue;
    // A matching folder entry is extracted only with OptionAvecDossiers; files need no option.
    if ((FOptions & OptionAvecDossiers) != 0 || !dossier) ExtraireIndex(i, QString());
  }
}

void TQzUnZipper::ExtraireFichier(const QString& ANom) {
  const int32_t index = FZip.IndexOf(ANom);
  if (index < 0) throw EZipException(QzZipFile_RS_FichierAbsent_S, {ANom});
  ExtraireIndexAvecDate(index);
}

void TQzUnZipper::ExtraireIndexAvecDate(int32_t AIndex) {
  ExtraireIndex(AIndex, QString());
  const QString nom = NomFichier(AIndex);
  // The target path is rebuilt from the same option ExtraireIndex used: without paths,
  // "docs\a.txt" is looked for as "a.txt" directly in the destination folder.
  const QString relatif = (FOptions & OptionAvecChemins) != 0 ? nom : nom.mid(nom.lastIndexOf(u'\\') + 1);
  const QString cible = QDir(FRepertoireDestination).filePath(QString(relatif).replace(u'\\', u'/'));
  QFile fichier(cible);
  // setFileTime needs an open file. When the target is not a file or cannot be opened, the date is
  // left alone without an error.
  if (!QFileInfo(cible).isFile() || !fichier.open(QIODevice::ReadWrite)) return;
  const QDateTime date = DepuisDateHeureDos(FZip.FileInfo(AIndex).ModifiedDateTime);
  if (date.isValid()) fichier.setFileTime(date, QFileDevice::FileModificationTime);
}

void TQzUnZipper::LireIndexVersFlux(int32_t AIndex, QIODevice* AFlux) {
  // The entry is read whole into memory; only the writing goes by blocks, and a short write raises
  // with the earlier blocks already in the device.
  const QByteArray contenu = FZip.Read(AIndex);
  for (qsizetype ecrit = 0; ecrit < contenu.size(); ecrit += TQzZipFile::TailleBloc) {
    const qsizetype n = std::min<qsizetype>(TQzZipFile::TailleBloc, contenu.size() - ecrit);
    if (AFlux->write(contenu.constData() + ecrit, n) != n) throw EZipException(QzZipFile_RS_ErreurEcriture);
  }
}

void TQzUnZipper::LireVersFlux(const QString& ANom, QIODevice* AFlux) {
  const int32_t index = FZip.IndexOf(ANom);
  if (index < 0) throw EZipException(QzZipFile_RS_FichierAbsent_S, {ANom});
  LireIndexVersFlux(index, AFlux);
}

void TQzUnZipper::Selectionner(const QString& AMasques, bool AMasqueUnique) {
  for (int32_t i = 0; i < FZip.FileCount(); ++i) {
    const bool dossier = EstDossier(i);
    // As a single mask, ";" is an ordinary character, which allows names that contain one.
    const bool correspond = AMasqueUnique ? CorrespondMasqueZip(AMasques.trimmed(), FZip.FileName(i), dossier)
                                          : CorrespondMasquesZip(AMasques, FZip.FileName(i), dossier);
    // Selections add up from call to call, and an entry matched twice is listed twice.
    if (correspond) FSelection.push_back(i);
  }
}

QString TQzUnZipper::NomFichier(int32_t AIndex) { return AvecAntislash(FZip.FileName(AIndex)); }

bool TQzUnZipper::EstSelectionne(int32_t AIndex) {
  return std::find(FSelection.begin(), FSelection.end(), AIndex) != FSelection.end();
}

// The indexes come in the order they were selected, repeats included.
QList<int32_t> TQzUnZipper::IndexSelectionnes() { return QList<int32_t>(FSelection.begin(), FSelection.end()); }
