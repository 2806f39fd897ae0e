/*
 * Finds the sample databases and opens one of them: none gives an alert, a single one is opened at
 * once, and several are offered in a list. The candidates come first from the customised list in
 * the options, then from an ExConfig.ini searched for in the program's folder and below it.
 * Searching, parsing and choosing are separate steps, and the choice goes through a replaceable
 * function.
 */
#include "Console/Pages/ImplGestionOuvertureBasesExemples.h"

#include "Application/Langues/ChangementDeLangue.h"
#include "Application/Fichiers/QzPath.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/ListeSelec/QzSelec.h"
#include "Dialogues/Saisies/SaisieStd.h"
#include "Plateforme/Chemins.h"
#include "Plateforme/Format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace {
const QString NomFichierExConfig = QStringLiteral("ExConfig.ini");

// A single choice in the "Choix" dialog over the file names; -1 when cancelled.
int32_t ChoisirBaseExempleDansListe(const QString& ATitre, const QStringList& ANoms) {
  TContenuSelecStrings contenu(&ANoms, QString());
  TQzSelec dialogue(ATitre, nullptr);
  return dialogue.ExecuterSimple(&contenu, static_cast<int32_t>(ANoms.size()), -1, -1,
                                 {TypeOptionSelec::cSelecModale, TypeOptionSelec::cSelecResizeable}, {});
}

// A file that cannot be opened gives an empty text, just like an empty file, and raises no error.
// A leading byte order mark is dropped so that it cannot become part of the first section's line.
QString LireFichierExConfig(const QString& AChemin) {
  QFile fichier(AChemin);
  if (!fichier.open(QIODevice::ReadOnly)) return QString();
  QString texte = QString::fromUtf8(fichier.readAll());
  if (texte.startsWith(QChar(0xFEFF))) texte.remove(0, 1);
  return texte;
}
}  // namespace

// Returns a reference to a static, so a caller can assign another chooser, for instance one that
// answers without a dialog. The replacement then serves every later call of Ouvrir.
TChoixBaseExemple& TGestionOuvertureBasesExemples::ChoixBaseExemple() {
  static TChoixBaseExemple choix = ChoisirBaseExempleDansListe;
  return choix;
}

void TGestionOuvertureBasesExemples::Ouvrir(const IPtr<IGestionOuvertureFichierBaseExemple>& AGestionOuverture) {
  const QList<TypeBaseExemple> bases = ListeBasesExemples();
  if (bases.isEmpty()) {
    // No sample is a failure: an error box rather than an information, which also says where the samples were
    // looked for, so that the user knows what to install where.
    MessageAlerteAvecTitre(ImplGestionOuvertureBasesExemples_RS_AucuneBaseExempleTrouvee.Texte() +
                               QStringLiteral("\r\n\r\n") +
                               Format(ImplGestionOuvertureBasesExemples_RS_OuBasesExemplesCherchees_S,
                                      {QDir::toNativeSeparators(DossierBin(0))}),
                           QString());
    return;
  }
  if (bases.size() == 1) {
    AGestionOuverture->OuvrirBaseExemple(bases.first());
    return;
  }
  // Built in the order of bases, so the row chosen is also the index of the sample. Choosing by
  // row keeps apart two samples that have the same file name in different folders.
  QStringList noms;
  for (const TypeBaseExemple& base : bases) noms << QFileInfo(base.NomFichier).fileName();
  const int32_t ligne = ChoixBaseExemple()(ImplGestionOuvertureBasesExemples_RS_ChoixBaseExemple, noms);
  // A cancelled choice, -1, opens nothing; the upper bound covers a replaced chooser that answers
  // out of range.
  if (ligne >= 0 && ligne < bases.size()) AGestionOuverture->OuvrirBaseExemple(bases[ligne]);
}

QList<TypeBaseExemple> TGestionOuvertureBasesExemples::ListeBasesExemples() {
  return ListeBasesExemples(OptionsCommunProduits()->PersonnalisationBasesExemples, DossierBin(0));
}

QList<TypeBaseExemple> TGestionOuvertureBasesExemples::ListeBasesExemples(
    const TypeOptionsCommunProduits_PersonnalisationBasesExemples& APersonnalisation,
    const QString& ADossierProgramme) {
  QList<TypeBaseExemple> bases;
  if (!APersonnalisation.MesBasesExemples.isEmpty()) {
    // Each element may be a folder, which gives its own *.orq files without those of its
    // subfolders, or a file, taken whatever its extension. Anything else is skipped, and so are
    // empty elements: "A;;B" has two. A sample reached in two ways is listed twice.
    for (const QString& element : APersonnalisation.MesBasesExemples.split(u';', Qt::SkipEmptyParts)) {
      const QFileInfo info(element);
      if (info.isDir()) {
        for (const QString& nom : QDir(element).entryList({QStringLiteral("*.orq")}, QDir::Files, QDir::Unsorted))
          bases.append({CombinerChemin(element, nom, true), QString(), false});
      } else if (info.isFile()) {
        bases.append({element, QString(), false});
      }
    }
    // Tested only inside this block: without a customised list the option has no effect. With one,
    // the result stops here even if none of its elements exists.
    if (APersonnalisation.IgnorerBasesOfficielles) return bases;
  }
  const QString exConfig = ChercherExConfig(AvecSeparateurFinal(ADossierProgramme));
  if (!exConfig.isEmpty())
    bases += BasesExemplesExConfig(LireFichierExConfig(exConfig), QFileInfo(exConfig).path());
  return bases;
}

QList<TypeBaseExemple> TGestionOuvertureBasesExemples::BasesExemplesExConfig(const QString& ATexte,
                                                                             const QString& ADossier) {
  QList<TypeBaseExemple> bases;
  for (const TypeSectionIni& section : LireTexteIni(ATexte)) {
    // The comparison is case-sensitive: "Base_1" is read, "base_1" is not.
    if (!section.Nom.startsWith(u"Base_")) continue;
    const QString chemin = section.Valeur(QStringLiteral("Chemin"));
    if (chemin.isEmpty()) continue;
    TypeBaseExemple base;
    // Any non-zero integer means an archive; text that is not a number, such as "oui", converts to
    // 0 and means none.
    base.EstUneArchive = section.Valeur(QStringLiteral("Archive")).trimmed().toInt() != 0;
    base.NomFichier = CombinerChemin(ADossier, chemin, true);
    // An entry whose file is not on the disk is left out, so the user is offered only files that
    // were there at the time of reading.
    if (QFileInfo(base.NomFichier).isFile()) bases.append(base);
  }
  return bases;
}

QString TGestionOuvertureBasesExemples::ChercherExConfig(const QString& ADossier) {
  // The recursive search joins names by plain concatenation and needs the final separator: "Bin"
  // would otherwise give "BinExConfig.ini".
  return ChercherExConfig(AvecSeparateurFinal(ADossier), 0);
}

// Searches depth first and stops at the first file found. The folder itself is checked before the
// depth limit, so with a limit of 2 the folders two levels below the start are still looked at,
// but not their subfolders. The subfolders come unsorted, so when several hold the file, the one
// found depends on the file system's order.
QString TGestionOuvertureBasesExemples::ChercherExConfig(const QString& ADossier, int AProfondeur) {
  if (QFileInfo(ADossier + NomFichierExConfig).isFile()) return ADossier + NomFichierExConfig;
  if (AProfondeur >= ProfondeurMaxExConfig) return QString();
  // Links are not followed: a link back up the tree would otherwise be searched again and again.
  const QStringList sousDossiers =
      QDir(ADossier).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted);
  for (const QString& sousDossier : sousDossiers) {
    const QString trouve = ChercherExConfig(ADossier + sousDossier + u'/', AProfondeur + 1);
    if (!trouve.isEmpty()) return trouve;
  }
  return QString();
}
