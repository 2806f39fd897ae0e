/*
 * Shows Qt file dialogs with French texts and does the disk work around them: creating folders,
 * testing access, reading and saving files. A file request is packed by DemandeFichier, turned
 * into a configured dialog by DemanderFichiers, and comes back as a list of paths, where an empty
 * list means that nothing was chosen. The simple choosing methods write to the caller's arguments
 * only after a choice, so a cancelled dialog leaves them as they were. The interface classes at
 * the end are thin adapters, created by a factory that has to be registered once before others can
 * find it in the service registry.
 */
#include "Dialogues/Fichiers/QzDialogueSystemeFichiers.h"
#include "Dialogues/FicheModaleSkin.h"

#include "Application/Fichiers/DossierSpecial.h"
#include "Application/Fichiers/QzFile.h"
#include "Application/Fichiers/QzPath.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "Dialogues/Fichiers/ExplorateurADistance.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Chemins.h"
#include "Plateforme/CommandeShell.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QTreeView>
#include <array>

namespace {

// What an open option does to the dialog.
enum class TEffetOption : uint8_t { Aucun, ConfirmerEcrasement, LiensTelsQuels, Plusieurs, Existants, Caches };

// One entry per option, in the options' order. ofShareAware (share violations) and ofDontAddToRecent have no
// counterpart here; Qt's dialog never changes the current folder (ofNoChangeDir) and has no strict types.
constexpr std::array<TEffetOption, 22> CEffetsOptions = {
    TEffetOption::Aucun,                // ofReadOnly
    TEffetOption::ConfirmerEcrasement,  // ofOverwritePrompt
    TEffetOption::Aucun,                // ofHideReadOnly
    TEffetOption::Aucun,                // ofNoChangeDir
    TEffetOption::Aucun,                // ofShowHelp
    TEffetOption::Aucun,                // ofNoValidate
    TEffetOption::Plusieurs,            // ofAllowMultiSelect
    TEffetOption::Aucun,                // ofExtensionDifferent
    TEffetOption::Aucun,                // ofPathMustExist
    TEffetOption::Existants,            // ofFileMustExist
    TEffetOption::Aucun,                // ofCreatePrompt
    TEffetOption::Aucun,                // ofShareAware
    TEffetOption::Aucun,                // ofNoReadOnlyReturn
    TEffetOption::Aucun,                // ofNoTestFileCreate
    TEffetOption::Aucun,                // ofNoNetworkButton
    TEffetOption::Aucun,                // ofNoLongNames
    TEffetOption::Aucun,                // ofOldStyleDialog
    TEffetOption::LiensTelsQuels,       // ofNoDereferenceLinks
    TEffetOption::Aucun,                // ofEnableIncludeNotify
    TEffetOption::Aucun,                // ofEnableSizing
    TEffetOption::Aucun,                // ofDontAddToRecent
    TEffetOption::Caches,               // ofForceShowHidden
};
// DemanderFichiers indexes the table with the option's value and no range check. The assertion
// ties the 22 entries to ofForceShowHidden being 21, so an option inserted before it stops the
// build until the table gets its entry. It cannot see two options trading places: the order is
// kept by hand.
static_assert(CEffetsOptions.size() == ofForceShowHidden + 1);

// The folder part of a path, with its trailing "/"; empty for a bare name.
QString PartieDossier(const QString& AChemin) { return AChemin.left(AChemin.lastIndexOf(QLatin1Char('/')) + 1); }
// Without a "/", lastIndexOf gives -1 and mid(0) keeps the whole text. "/docs/liste.csv" gives
// "liste.csv", and "/docs/" gives an empty name.
QString PartieNom(const QString& AChemin) { return AChemin.mid(AChemin.lastIndexOf(QLatin1Char('/')) + 1); }

// The path without the extension of its last name.
QString SansExtension(const QString& AChemin) {
  // The dot counts only after the last "/", so a dotted folder is left alone: "/v1.2/liste" stays
  // whole, while "/docs/a.tar.gz" becomes "/docs/a.tar". With neither dot nor slash both positions
  // are -1 and the path comes back unchanged.
  const qsizetype point = AChemin.lastIndexOf(QLatin1Char('.'));
  return point > AChemin.lastIndexOf(QLatin1Char('/')) ? AChemin.left(point) : AChemin;
}

// Only one dot goes: ".pdf" becomes "pdf" and ".tar.gz" becomes "tar.gz".
QString SansPremierPoint(const QString& AExtension) {
  QString extension = AExtension;
  const qsizetype point = extension.indexOf(QLatin1Char('.'));
  if (point >= 0) extension.remove(point, 1);
  return extension;
}

enum class TGenreDialogue { Ouvrir, Sauvegarder };

// Everything DemanderFichiers needs for one dialog. Empty texts and a null owner are valid: each
// leaves the dialog its default or falls back to a standard French label.
struct TDemandeFichiers {
  TGenreDialogue Genre = TGenreDialogue::Ouvrir;
  // Lets ChoisirFichiers ask for several files even when the caller's options lack
  // ofAllowMultiSelect. It has no effect on a save dialog.
  bool PlusieursForces = false;
  QString Filtre;
  QString ExtensionParDefaut;
  QString Dossier;
  QString Nom;
  QString Titre;
  QString LabelBouton;
  TOpenOptions Options;
  QWidget* Proprietaire = nullptr;
};

// The toolkit's file list writes sizes and dates in the system's language ("48.44 KiB", "18 Dec 2026" on a system
// set to English) and types a folder "Folder" (its French catalogue lacks that word) and the product's files
// "inconnu": they are written in French, as the console and its explorer of a server's disk write them.
class TFichiersEnFrancais : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  // Changes only the text shown. Other roles, such as icons and alignment, and the name column go
  // straight to the base class.
  QVariant data(const QModelIndex& AIndex, int ARole) const override {
    // Null when no source model is set yet or when it is of another type; the base text is then
    // used.
    const auto* modele = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (ARole != Qt::DisplayRole || !modele || AIndex.column() == 0) return QIdentityProxyModel::data(AIndex, ARole);
    // The file model understands only its own indexes, so the proxy's index is translated before
    // isDir, size or lastModified is asked.
    const QModelIndex source = mapToSource(AIndex);
    if (AIndex.column() == ColonneType) return TypeEnFrancais(*modele, source, AIndex, ARole);
    const QLocale francais(QLocale::French, QLocale::France);
    if (AIndex.column() == ColonneDate) return francais.toString(modele->lastModified(source), QLocale::ShortFormat);
    // Only the size column is left at this point. A folder has no size to format, so it keeps the
    // base text.
    if (modele->isDir(source)) return QIdentityProxyModel::data(AIndex, ARole);
    return francais.formattedDataSize(modele->size(source));
  }

  // The columns of the toolkit's file model.
  static constexpr int ColonneTaille = 1;
  // These numbers must follow the column order of QFileSystemModel, since data compares them with
  // the index it receives.
  static constexpr int ColonneType = 2;
  static constexpr int ColonneDate = 3;

 private:
  // Three outcomes: the product's word for a folder, its "unknown type" text for a file that the
  // MIME database does not recognise, and the toolkit's own text for the rest.
  QVariant TypeEnFrancais(const QFileSystemModel& AModele, const QModelIndex& ASource, const QModelIndex& AIndex,
                          int ARole) const {
    const QFileInfo info = AModele.fileInfo(ASource);
    if (info.isDir()) return Frame_ExplorateurADistance_RS_DossierDeFichiers.Texte();
    // Static, so that the database object is not built again for each cell drawn.
    static const QMimeDatabase types;
    // Only the name is passed and only its extension is matched, so drawing the list never opens a
    // file. isDefault means that no type matched; the text is then built from the last suffix,
    // ".xyz" for "a.b.xyz", or from an empty string when there is none.
    if (types.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension).isDefault())
      return NomTypeInconnu(info.suffix().isEmpty() ? QString() : u'.' + info.suffix());
    return QIdentityProxyModel::data(AIndex, ARole);
  }
};

// Shared by the file and folder dialogs. A save dialog must have its accept mode set before this
// call, because the default button label is derived from it.
void ConfigurerCommun(QFileDialog& ADialogue, const QString& ATitre, const QString& ALabelBouton) {
  if (!ATitre.isEmpty()) ADialogue.setWindowTitle(ATitre);
  // The dialog is the proxy's parent and deletes it. The proxy goes in before the columns are set
  // up, since the header counts the sections of the model it shows.
  ADialogue.setProxyModel(new TFichiersEnFrancais(&ADialogue));
  // The names take what the dialog gains in width; the other columns fit their French texts.
  if (auto* vue = ADialogue.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    // The view is found by the name Qt gives its internal list. If there is none, the columns and
    // the accessible name are skipped and the labels below are still set.
    QHeaderView* entete = vue->header();
    // Otherwise the last column would also stretch and take part of the width meant for the names.
    entete->setStretchLastSection(false);
    entete->setSectionResizeMode(0, QHeaderView::Stretch);
    // Starts at 1 because column 0, the names, was just set to stretch.
    for (int colonne = 1; colonne < entete->count(); ++colonne)
      entete->setSectionResizeMode(colonne, QHeaderView::ResizeToContents);
    // A screen reader names the files' list by the folder it shows, as "Regarder dans" shows it.
    vue->setAccessibleName(QDir::toNativeSeparators(ADialogue.directory().absolutePath()));
    // Passing the view as context ends the connection when the view is destroyed, so the captured
    // pointer is not used after that.
    QObject::connect(&ADialogue, &QFileDialog::directoryEntered, vue,
                     [vue](const QString& ADossier) { vue->setAccessibleName(QDir::toNativeSeparators(ADossier)); });
  }
  // The toolkit's own dialog speaks English: its labels and buttons are given in French.
  ADialogue.setLabelText(QFileDialog::LookIn, QzDialogueSystemeFichiers_RS_RegarderDans.Texte());
  ADialogue.setLabelText(QFileDialog::FileName, QzDialogueSystemeFichiers_RS_NomFichier.Texte());
  ADialogue.setLabelText(QFileDialog::FileType, QzDialogueSystemeFichiers_RS_TypeFichiers.Texte());
  ADialogue.setLabelText(QFileDialog::Reject, QzDialogueSystemeFichiers_RS_Annuler.Texte());
  // The caller's label wins. An empty one gives "Enregistrer" in save mode and "Ouvrir" otherwise,
  // which includes the folder dialog, as it keeps the default accept mode.
  ADialogue.setLabelText(QFileDialog::Accept, ALabelBouton.isEmpty()
                                                  ? (ADialogue.acceptMode() == QFileDialog::AcceptSave
                                                         ? QzDialogueSystemeFichiers_RS_Enregistrer.Texte()
                                                         : QzDialogueSystemeFichiers_RS_Ouvrir.Texte())
                                                  : ALabelBouton);
}

// The active form goes before the owner given, so that the dialog opens over what the user sees.
// Both may be null, and the dialog then has no parent.
QWidget* ParentDialogue(QWidget* AProprietaire) {
  QWidget* fiche = FicheActive(nullptr);
  return fiche ? fiche : AProprietaire;
}

// The files chosen; empty when the dialog was cancelled.
QStringList DemanderFichiers(const TDemandeFichiers& ADemande) {
  QFileDialog dialogue(ParentDialogue(ADemande.Proprietaire));

  QFileDialog::Options options;
  // Options can only switch these flags on. Several files may already be asked for by the request
  // itself, before any option is read.
  bool confirmerEcrasement = false, plusieurs = ADemande.PlusieursForces, existants = false, caches = false;
  for (const TOpenOption option : ADemande.Options) {
    switch (CEffetsOptions[option]) {
      case TEffetOption::Aucun: break;
      case TEffetOption::ConfirmerEcrasement: confirmerEcrasement = true; break;
      case TEffetOption::LiensTelsQuels: options |= QFileDialog::DontResolveSymlinks; break;
      case TEffetOption::Plusieurs: plusieurs = true; break;
      case TEffetOption::Existants: existants = true; break;
      case TEffetOption::Caches: caches = true; break;
    }
  }
  // The entries' names keep their own parentheses: the patterns Qt reads are appended, then hidden.
  options |= QFileDialog::HideNameFilterDetails;
  // The sense is reversed: Qt asks before replacing a file unless told not to, so a missing
  // ofOverwritePrompt has to be turned into an explicit option.
  if (!confirmerEcrasement) options |= QFileDialog::DontConfirmOverwrite;
  // setOptions replaces the whole set, which is why the options are gathered first and set once.
  dialogue.setOptions(options);
  if (ADemande.Genre == TGenreDialogue::Sauvegarder) {
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile accepts a name that does not exist yet, as a save needs.
    dialogue.setFileMode(QFileDialog::AnyFile);
  } else {
    dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    // Several files win over a single existing one. ExistingFiles also requires the files to
    // exist, so ofAllowMultiSelect restricts the choice to existing files even without
    // ofFileMustExist.
    dialogue.setFileMode(plusieurs   ? QFileDialog::ExistingFiles
                         : existants ? QFileDialog::ExistingFile
                                     : QFileDialog::AnyFile);
  }
  // Added to the current filter: Hidden alone would drop the flags that make ordinary files and
  // folders appear.
  if (caches) dialogue.setFilter(dialogue.filter() | QDir::Hidden);
  ConfigurerCommun(dialogue, ADemande.Titre, ADemande.LabelBouton);

  // Qt reads the patterns between the last parentheses, separated by spaces. "Texte|*.txt;*.log"
  // becomes "Texte (*.txt *.log)"; with a blank name it becomes "*.txt, *.log (*.txt *.log)", of
  // which the user sees "*.txt, *.log".
  QStringList filtres;
  // An entry without a name shows its patterns, which the list's details hide: "Type de fichiers" is never blank.
  for (const TypeFiltreDialogue& filtre : TQzDialogueFichiers::LireFiltre(ADemande.Filtre))
    filtres << (filtre.Nom.trimmed().isEmpty() ? filtre.Motifs.join(QStringLiteral(", ")) : filtre.Nom) +
                   QStringLiteral(" (") + filtre.Motifs.join(QLatin1Char(' ')) + QLatin1Char(')');
  if (!filtres.isEmpty()) dialogue.setNameFilters(filtres);
  // Qt adds this suffix to a typed name that has none; an empty one adds nothing.
  dialogue.setDefaultSuffix(ADemande.ExtensionParDefaut);
  // Folder and name are given separately because Nom is a bare name. An empty folder leaves the
  // dialog where Qt opens it.
  if (!ADemande.Dossier.isEmpty()) dialogue.setDirectory(ADemande.Dossier);
  if (!ADemande.Nom.isEmpty()) dialogue.selectFile(ADemande.Nom);

  if (ExecuterDialogue(dialogue) != QDialog::Accepted) return {};
  return dialogue.selectedFiles();
}

// Splits the proposed path into a starting folder and a name. With AInitialRep "/tmp",
// "/docs/liste.csv" starts in "/docs/" and proposes "liste.csv", while a bare "liste.csv" starts
// in "/tmp".
TDemandeFichiers DemandeFichier(TGenreDialogue AGenre, const QString& ANomFile, const QString& AFilter,
                                const QString& AExtension, const QString& AInitialRep, const QString& ATitre,
                                const QString& ALabelButton, TOpenOptions AOptions, QWidget* AOwner) {
  TDemandeFichiers demande;
  demande.Genre = AGenre;
  demande.Filtre = AFilter;
  demande.ExtensionParDefaut = AExtension;
  demande.Dossier = PartieDossier(ANomFile);
  if (demande.Dossier.isEmpty()) demande.Dossier = AInitialRep;
  demande.Nom = PartieNom(ANomFile);
  demande.Titre = ATitre;
  demande.LabelBouton = ALabelButton;
  demande.Options = AOptions;
  demande.Proprietaire = AOwner;
  return demande;
}

// ARepli allows one fallback to the common-data folder. The recursive call at the end passes
// false, so the function calls itself at most once.
bool CreerRepertoireSiAbsent(QString& ARepertoire, const QString& ATypeFichier, bool ARepli) {
  if (QFileInfo::exists(ARepertoire)) return false;
  if (ForcerDossier(ARepertoire)) return true;
  if (!ARepli) return false;
  // ARepertoire is the caller's own variable: from here on it names the replacement folder, or
  // nothing when no such service is found.
  const IPtr<IDossierSpecial> dossierSpecial = TSingletonDictionnaireExtensions::Get<IDossierSpecial>(true);
  ARepertoire = dossierSpecial ? dossierSpecial->GetDossier(rdsDonneesCommunes, NDS_AppliVersionnee,
                                                            {odsCreer, odsParPays}, ATypeFichier)
                               : QString();
  if (!ForcerDossier(ARepertoire)) {
    // Cleared so that the caller is not left with the path of a folder that could not be made.
    ARepertoire.clear();
    return false;
  }
  // Removed (when empty) so that the second pass tells whether it was made for this call.
  QDir().rmdir(ARepertoire);
  // If the folder held something, rmdir left it in place and this pass answers false because it
  // exists. If it was empty, it is created again and the answer is true.
  return CreerRepertoireSiAbsent(ARepertoire, ATypeFichier, false);
}

}  // namespace

QList<TypeFiltreDialogue> TQzDialogueFichiers::LireFiltre(const QString& AFilter) {
  QList<TypeFiltreDialogue> filtres;
  // Splitting an empty text would give one empty part, hence one nameless entry; no filter has to
  // give an empty list.
  if (AFilter.isEmpty()) return filtres;
  const QStringList parties = AFilter.split(QLatin1Char('|'));
  // Steps over name and mask pairs. value(i + 1) gives an empty text when the last mask is
  // missing: "Texte|*.txt;*.log|Tout" gives "Texte" with two patterns and "Tout" with none.
  for (qsizetype i = 0; i < parties.size(); i += 2)
    filtres.append({parties[i], parties.value(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)});
  return filtres;
}

// Does not go through DemanderFichiers: a folder choice has no filters, options or proposed name.
// ANomPath is both the starting folder and the result.
bool TQzDialogueFichiers::ChoisirRepertoire(QString& ANomPath, const QString& ATitre, const QString& ALabelButton,
                                            QWidget* AOwner, bool AActualiseCurrentDir) {
  QFileDialog dialogue(ParentDialogue(AOwner));
  ConfigurerCommun(dialogue, ATitre, ALabelButton);
  dialogue.setFileMode(QFileDialog::Directory);
  dialogue.setOption(QFileDialog::ShowDirsOnly);
  if (!ANomPath.isEmpty()) dialogue.setDirectory(ANomPath);
  if (ExecuterDialogue(dialogue) != QDialog::Accepted || dialogue.selectedFiles().isEmpty()) return false;
  // The final "/" matters to TGUIChoixRepertoireLocal::Explorer, which keeps only what stands
  // before the last "/" and that "/" itself: "/docs/" opens that folder, "/docs" would open "/".
  ANomPath = AvecSeparateurFinal(dialogue.selectedFiles().constFirst());
  // This holds for the whole process: relative paths used anywhere afterwards resolve against the
  // chosen folder.
  if (AActualiseCurrentDir) QDir::setCurrent(ANomPath);
  return true;
}

bool TQzDialogueFichiers::ChoisirFichier(QString& ANomFile, const QString& AFilter, const QString& AExtension,
                                         const QString& AInitialRep, const QString& ATitre,
                                         const QString& ALabelButton, TOpenOptions AOptions, QWidget* AOwner) {
  const QStringList fichiers = DemanderFichiers(DemandeFichier(TGenreDialogue::Ouvrir, ANomFile, AFilter, AExtension,
                                                               AInitialRep, ATitre, ALabelButton, AOptions, AOwner));
  if (fichiers.isEmpty()) return false;
  ANomFile = fichiers.constFirst();
  return true;
}

bool TQzDialogueFichiers::ChoisirFichiers(QStringList& AFiles, const QString& AFilter, const QString& AExtension,
                                          const QString& AInitialRep, const QString& ATitre,
                                          const QString& ALabelButton, TOpenOptions AOptions, QWidget* AOwner) {
  // Only the first path serves, for the starting folder and the proposed name. After a choice the
  // whole list is replaced, not extended.
  TDemandeFichiers demande =
      DemandeFichier(TGenreDialogue::Ouvrir, AFiles.isEmpty() ? QString() : AFiles.constFirst(), AFilter,
                     AExtension, AInitialRep, ATitre, ALabelButton, AOptions, AOwner);
  demande.PlusieursForces = true;
  const QStringList fichiers = DemanderFichiers(demande);
  if (fichiers.isEmpty()) return false;
  AFiles = fichiers;
  return true;
}

bool TQzDialogueFichiers::ChoisirFichierPourSauvegarde(QString& ANomFile, const QString& AFilter,
                                                       const QString& AExtension, const QString& AInitialRep,
                                                       const QString& ATitre, const QString& ALabelButton,
                                                       TOpenOptions AOptions, QWidget* AOwner) {
  // Only the save path strips the dot of the extension; the two opening methods pass it on as
  // received.
  const QStringList fichiers =
      DemanderFichiers(DemandeFichier(TGenreDialogue::Sauvegarder, ANomFile, AFilter, SansPremierPoint(AExtension),
                                      AInitialRep, ATitre, ALabelButton, AOptions, AOwner));
  if (fichiers.isEmpty()) return false;
  ANomFile = fichiers.constFirst();
  return true;
}

bool TQzDialogueFichiers::EnregistrerLeFichierSous(QString& ANomRepertoire, QString& ANomFichier,
                                                   bool AConfirmationEcrasement, const QString& ATypeFichier,
                                                   const QString& AExtension) {
  // The proposed name keeps its letters, accents included.
  ANomFichier = NomFichierLisible(ANomFichier);
  try {
    // The result is kept for the clean-up further down. The call may also have changed
    // ANomRepertoire to the fallback folder, and the lines below work with that new value.
    const bool cree = CreerRepertoireSiAbsent(ANomRepertoire, ATypeFichier);
    TOpenOptions options{ofHideReadOnly, ofEnableSizing};
    if (AConfirmationEcrasement) options += ofOverwritePrompt;
    // Without its dot, "*pdf" would match "xpdf" too.
    const QString extension =
        AExtension.isEmpty() || AExtension.startsWith(QLatin1Char('.')) ? AExtension : QLatin1Char('.') + AExtension;
    // With type "pdf" and extension "pdf" or ".pdf" this gives "Fichiers PDF|*.pdf". An empty
    // extension leaves the mask "*", which matches every file.
    const QString filtre = QzDialogueSystemeFichiers_RS_Fichiers.Texte() + QLatin1Char(' ') + ATypeFichier.toUpper() +
                           QStringLiteral("|*") + extension;
    const QString titre = QzDialogueSystemeFichiers_RS_EnregistrerLesFichiers.Texte() + QStringLiteral(" *") +
                          extension + QLatin1Char(' ') + QzDialogueSystemeFichiers_RS_Sous.Texte() +
                          QStringLiteral(" :");
    // A copy is passed, so ANomFichier keeps the proposed name when the dialog is cancelled.
    QString chemin = ANomFichier;
    const bool choisi = ChoisirFichierPourSauvegarde(chemin, filtre, ATypeFichier, AvecSeparateurFinal(ANomRepertoire),
                                                     titre, QString(), options, nullptr);
    // Stays empty without a choice and is copied to ANomRepertoire at the end, which is how the
    // caller sees an empty folder.
    QString dossierChoisi;
    if (choisi) {
      // "/docs/Bilan.2026.pdf" gives the name "Bilan.2026" and the folder "/docs"; only the last
      // extension goes, and the caller has to add it back to build the file's path.
      ANomFichier = PartieNom(SansExtension(chemin));
      dossierChoisi = QFileInfo(chemin).absolutePath();
    }
    // Cleans up only a folder made by this call; one that was there before stays, even when empty.
    if (cree && QFileInfo(ANomRepertoire).isDir()) {
      // cleanPath drops the final "/", so the value can be compared with absolutePath, which has
      // none.
      const QString cible = QDir::cleanPath(ANomRepertoire);
      // The separator is added before comparing beginnings: without it "/tmp/export2" would pass
      // as being inside "/tmp/export".
      const bool dedans = dossierChoisi == cible || dossierChoisi.startsWith(AvecSeparateurFinal(cible));
      // Only an empty folder goes.
      if (!choisi || !dedans) QDir().rmdir(cible);
    }
    // Assigned last because the clean-up above still needs the folder the dialog started from.
    ANomRepertoire = dossierChoisi;
    return choisi;
  } catch (...) {
    return false;
  }
}

// QFile::remove does not delete folders, so the path of an existing folder answers false and the
// folder stays.
bool TQzDialogueFichiers::SupprimerFichierExistant(const QString& ANomFichier) {
  return QFileInfo::exists(ANomFichier) && QFile::remove(ANomFichier);
}

void TQzDialogueFichiers::OuvertureExplorateur(const QString& ARepertoire) {
  // The desktop opens a folder with its file manager.
  ExecuterCommandeShell(ARepertoire);
}

// The public entry point allows the fallback, which the internal version permits only on its first
// pass.
bool CreerRepertoireSiAbsent(QString& ARepertoire, const QString& ATypeFichier) {
  return CreerRepertoireSiAbsent(ARepertoire, ATypeFichier, true);
}

// The two unnamed bools are ignored: there is no UNC form here, and hidden files depend on
// FOptions. The null owner leaves the active form as the dialog's parent, if there is one.
bool TGUIChoixFichierLocal::ChoisirFichier(QString& AChemin, bool, const QString& ATitre,
                                           const QString& ALabelBouton, const QString& ARepertoireInitial,
                                           const QString& AExtension, const TypeDefinitionsFiltre& AFiltres, bool) {
  return TQzDialogueFichiers::ChoisirFichier(AChemin, AFiltres.ConstruireChaineFiltre(), AExtension,
                                             ARepertoireInitial, ATitre, ALabelBouton, FOptions, nullptr);
}

bool TGUIChoixFichierLocal::TesterAcces(const QString& AChemin, bool AVerifierDroitEcrire) {
  if (AChemin.isEmpty()) return false;
  const QFileInfo fichier(AChemin);
  // For reading, a folder does not count as a file. The file is not opened, so true means that it
  // exists, not that its content can be read.
  if (!AVerifierDroitEcrire) return fichier.exists() && !fichier.isDir();
  // Read-only is the file's mode, as for the administrator who may still write it.
  if (fichier.exists() && !(fichier.permissions() & QFileDevice::WriteOwner)) return false;
  // A file that does not exist yet passes when its folder accepts new files, so
  // "/docs/nouveau.csv" depends on "/docs" alone.
  return DossierAccessibleEnEcriture(fichier.absolutePath());
}

bool TGUIChoixFichierLocal::RecupererContenu(const QString& AChemin, QByteArray& AContenu) {
  if (AChemin.isEmpty()) return false;
  QFile fichier(AChemin);
  if (!fichier.open(QIODevice::ReadOnly)) return false;
  // Read into a local first: AContenu is replaced only once the whole read went without error. An
  // empty file is a success with empty content.
  QByteArray contenu = fichier.readAll();
  if (fichier.error() != QFileDevice::NoError) return false;
  AContenu = std::move(contenu);
  return true;
}

bool TGUIChoixFichierLocal::ChoisirFichierPourSauvegarde(QString& AChemin, bool, const QString& ATitre,
                                                         const QString& ALabelBouton,
                                                         const QString& ARepertoireInitial, const QString& AExtension,
                                                         const TypeDefinitionsFiltre& AFiltres) {
  // FOptions is not used for saving: the set is fixed, so the user is asked before an existing
  // file is replaced, however the chooser was created.
  return TQzDialogueFichiers::ChoisirFichierPourSauvegarde(AChemin, AFiltres.ConstruireChaineFiltre(), AExtension,
                                                           ARepertoireInitial, ATitre, ALabelBouton,
                                                           {ofOverwritePrompt, ofHideReadOnly, ofEnableSizing},
                                                           nullptr);
}

bool TGUIChoixFichierLocal::EnregistrerContenu(const QString& AChemin, const QByteArray& AContenu) {
  if (AChemin.isEmpty()) return false;
  try {
    // QSaveFile does not create folders, so the folder has to exist before the file is opened. A
    // relative path is taken from the process's current folder.
    if (!ForcerDossier(QFileInfo(AChemin).absolutePath())) return false;
    // QSaveFile writes to a temporary file and commit puts it in the place of the target, so
    // leaving early keeps the old file.
    QSaveFile fichier(AChemin);
    if (!fichier.open(QIODevice::WriteOnly)) return false;
    // Catches both a short write and the -1 of an error. Empty content writes 0 bytes, equals its
    // size and goes on to commit.
    if (fichier.write(AContenu) != AContenu.size()) {
      fichier.cancelWriting();
      return false;
    }
    // The answer comes from commit, because an error can still show up while the data is flushed
    // or the file renamed.
    return fichier.commit();
  } catch (...) {
    return false;
  }
}

bool TGUIChoixRepertoireLocal::ChoisirRepertoire(QString& AChemin, bool, const QString& ATitre,
                                                 const QString& ALabelBouton) {
  return TQzDialogueFichiers::ChoisirRepertoire(AChemin, ATitre, ALabelBouton, nullptr, FActualiseCurrentDir);
}

bool TGUIChoixRepertoireLocal::TesterAcces(const QString& AChemin, bool AVerifierDroitEcrire) {
  // The order matters: writing is tested only once the path is known to be an existing folder, and
  // only on request.
  return !AChemin.isEmpty() && QFileInfo(AChemin).isDir() &&
         (!AVerifierDroitEcrire || DossierAccessibleEnEcriture(AChemin));
}

void TGUIChoixRepertoireLocal::Explorer(const QString& AChemin) {
  // "/docs/liste.csv" opens "/docs/", the folder that holds the file.
  TQzDialogueFichiers::OuvertureExplorateur(PartieDossier(AChemin));
}

// The options belong to the chooser for its whole life and apply to each ChoisirFichier call made
// on it.
IPtr<IGUIChoixFichier> TInstanciateurChoixSystemeFichiersLocal::CreerChoixFichierLocal(TOpenOptions AOptions) {
  return IPtr<IGUIChoixFichier>(CreerInterface<TGUIChoixFichierLocal>(AOptions));
}

IPtr<IGUIChoixRepertoire> TInstanciateurChoixSystemeFichiersLocal::CreerChoixRepertoireLocal(
    bool AActualiseCurrentDir) {
  return IPtr<IGUIChoixRepertoire>(CreerInterface<TGUIChoixRepertoireLocal>(AActualiseCurrentDir));
}

void EnregistrerInstanciateurChoixSystemeFichiersLocal() {
  // The identifier serves both for this test and as the key of the entry, so a factory already
  // registered is kept.
  if (TSingletonDictionnaireExtensions::Connait(IInstanciateurChoixSystemeFichiersLocal::IID)) return;
  const IPtr<IInstanciateurChoixSystemeFichiersLocal> instanciateur(
      CreerInterface<TInstanciateurChoixSystemeFichiersLocal>());
  TSingletonDictionnaireExtensions::AjouterExtension(IInstanciateurChoixSystemeFichiersLocal::IID,
                                                     IPtr<IInterface>(instanciateur));
}
