// The local file and folder dialogs driven as a user would, and the choosers of this machine's disk, on files of
// a temporary folder. /proc stands for a folder nobody can create files in, root included.

#include "Dialogues/Fichiers/QzDialogueSystemeFichiers.h"

#include "Application/Fichiers/DossierSpecial.h"
#include "Objets/DictionnaireExtensions.h"
#include "ShellEnregistreur.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QHeaderView>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace dialogue_fichiers {

// What the test read from the dialog, and what it answered.
struct TVuDialogue {
  // The order of the members matters: RepondreDialogueFichiers fills the struct with one brace
  // list, so a member added or moved here must move there too.
  QString Titre, Dossier, Nom, Suffixe, LabelOk;
  QStringList Filtres;
  QFileDialog::FileMode Mode = QFileDialog::AnyFile;
  QFileDialog::AcceptMode Acceptation = QFileDialog::AcceptOpen;
  QFileDialog::Options Options;
  // Which entries of the folder the dialog lists, not its name filters; the QDir::Hidden flag in
  // it tells whether hidden files are shown.
  QDir::Filters FiltreEntrees;
};

// Reads the next file dialog, then accepts it with the path's name typed in its name box, or cancels it for an empty
// path. A dialog left open is cancelled, so that a failing test cannot hang.
void RepondreDialogueFichiers(TVuDialogue& AVu, const QString& ACheminTape,
                              std::function<void()> APendant = nullptr) {
  // Must be called before the code that opens the dialog: that code blocks in the modal dialog's
  // own event loop, and the zero timer fires inside it. The path and callback are copied because
  // this function has returned by then, while AVu is held by reference and must outlive the
  // dialog. One call answers one dialog.
  QTimer::singleShot(0, qApp, [&AVu, ACheminTape, APendant] {
    auto* dialogue = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    EXPECT_NE(dialogue, nullptr) << "aucun dialogue de fichiers";
    if (!dialogue) return;
    // Qt's own widget dialog gives its name box this object name. Should it not be found, Nom
    // stays empty, nothing is typed and the dialog is cancelled.
    auto* nom = dialogue->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // Read before the callback and before any typing, so that AVu holds what the tested code set
    // up and not the answer.
    AVu = {dialogue->windowTitle(),
           dialogue->directory().absolutePath(),
           nom ? nom->text() : QString(),
           dialogue->defaultSuffix(),
           dialogue->labelText(QFileDialog::Accept),
           dialogue->nameFilters(),
           dialogue->fileMode(),
           dialogue->acceptMode(),
           dialogue->options(),
           dialogue->filter()};
    // Runs with the dialog still open and not yet answered, so the callback can look into its
    // widgets, resize it or change the disk under it.
    if (APendant) APendant();
    if (!ACheminTape.isEmpty() && nom) {
      // The user goes to the folder, then enters the name.
      const QFileInfo tape(ACheminTape);
      // Only the part after the last slash is typed, so the dialog must already be in the right
      // folder to resolve it. Thus b/"a.orq" "b.orq" goes to folder b and types the two quoted
      // names.
      dialogue->setDirectory(tape.absolutePath());
      nom->setText(tape.fileName());
      // The accept button is found by its role because its text can be changed by the caller, as
      // with "Choisir". Clicking it, rather than calling accept, goes through the dialog as a user
      // does.
      if (auto* boutons = dialogue->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
        for (QAbstractButton* bouton : boutons->buttons())
          if (boutons->buttonRole(bouton) == QDialogButtonBox::AcceptRole && bouton->isEnabled())
            QTest::mouseClick(bouton, Qt::LeftButton);
    }
    // An accepted dialog is already hidden. One still visible had no path to type, a disabled
    // button or a refused name, and is closed here so that the blocked caller returns.
    if (dialogue->isVisible()) dialogue->reject();
  });
}

// Creates the missing parent folders and replaces an existing file. Returns its path so that a
// test can create a file and name it in one expression; the file is closed on return.
QString Ecrire(const QString& AChemin, const QByteArray& AContenu) {
  QDir().mkpath(QFileInfo(AChemin).absolutePath());
  QFile f(AChemin);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(AContenu);
  return AChemin;
}

// A file that cannot be opened gives "<absent>", so that a comparison tells it from an empty one.
QByteArray Lire(const QString& AChemin) {
  QFile f(AChemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// The special folders, recording what they were asked.
class TDossierSpecialFactice : public TObjetInterfacable, public IDossierSpecial {
  ORQ_INTERFACES(TDossierSpecialFactice, TObjetInterfacable, IDossierSpecial)

 public:
  TDossierSpecialFactice() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  QString GetDossier(TypeRacineDossierSpecial ARacine, TypeNiveauDossierSpecial ANiveau,
                     TypeOptionsDossierSpecial AOptions, const QString& ASousDossier) override {
    // Thrown before the request is recorded, so a failing call leaves nothing in Demandes.
    if (Lever) throw Exception(QStringLiteral("panne"));
    // One line per request: root, level, options, subfolder. The options are packed as 1 for
    // odsCreer plus 2 for odsParPays, so 3 means both were asked.
    Demandes << QStringLiteral("%1 %2 %3 %4")
                    .arg(int(ARacine))
                    .arg(int(ANiveau))
                    .arg(int(AOptions.Contient(odsCreer)) + 2 * int(AOptions.Contient(odsParPays)))
                    .arg(ASousDossier);
    return Reponse;
  }
  // The remaining queries answer with nothing and leave no trace, so Demandes holds calls to
  // GetDossier alone.
  QString GetDossierNomme(const QString&, TypeRacineDossierSpecial, TypeNiveauDossierSpecial,
                          TypeOptionsDossierSpecial, const QString&) override {
    return {};
  }
  QString GetDossierContexte(const IPtr<IContexteExecution>&) override { return {}; }
  QString GetDossierDonnees() override { return {}; }
  bool SetDossierDonnees(const QString&) override { return false; }

  // Returned as it stands, without creating the folder: when a test finds that folder on disk, the
  // tested code made it.
  QString Reponse;
  bool Lever = false;
  QStringList Demandes;
};

class QzDialogueSystemeFichiers : public ::testing::Test {
 protected:
  // The extension dictionary is shared by the whole process. An extension left there would give
  // the following tests a fallback folder they expect not to have.
  void TearDown() override {
    if (FDossierSpecial) TSingletonDictionnaireExtensions::SupprimerExtension(IDossierSpecial::IID);
  }
  // The reference lets a test set Reponse or Lever after the registration; it stays valid because
  // the fixture keeps its own pointer to the object.
  TDossierSpecialFactice& InstallerDossierSpecial() {
    FDossierSpecial = CreerInterface<TDossierSpecialFactice>();
    TSingletonDictionnaireExtensions::AjouterExtension(IDossierSpecial::IID,
                                                       IPtr<IInterface>(IPtr<IDossierSpecial>(FDossierSpecial)));
    return *FDossierSpecial;
  }
  // Only joins the path: nothing is created, so the name can also serve for a file or folder that
  // must be absent.
  QString Chemin(const QString& ANom) const { return FTemporaire.filePath(ANom); }

  // Deleted with its contents when the fixture goes. Google Test builds a new fixture for each
  // test, so no file passes from one to the next.
  QTemporaryDir FTemporaire;
  IPtr<TDossierSpecialFactice> FDossierSpecial;
};

TEST(FiltreDialogue, ChaquePaireDevientUneEntreeAuxMotifsSeparesParPointVirgule) {
  const TypeDefinitionsFiltre filtres({{QStringLiteral("Bases"), QStringLiteral(".orq")},
                                       {QStringLiteral("Bases historiques"), QStringLiteral(".horq")}},
                                      true);
  // Two definitions give three entries: the combined one comes first, then one for each
  // definition.
  const QList<TypeFiltreDialogue> lus = TQzDialogueFichiers::LireFiltre(filtres.ConstruireChaineFiltre());
  ASSERT_EQ(lus.size(), 3);
  EXPECT_EQ(lus[0], (TypeFiltreDialogue{QStringLiteral("Tous les fichiers (*.orq;*.horq)"),
                                        {QStringLiteral("*.orq"), QStringLiteral("*.horq")}}));
  EXPECT_EQ(lus[2], (TypeFiltreDialogue{QStringLiteral("Bases historiques (*.horq)"), {QStringLiteral("*.horq")}}));
  // The text alternates labels and patterns between the bars. A last label without patterns, as B
  // here, still gives an entry, with an empty pattern list.
  EXPECT_EQ(TQzDialogueFichiers::LireFiltre(QStringLiteral("A|*.a;*.b|B")),
            (QList<TypeFiltreDialogue>{{QStringLiteral("A"), {QStringLiteral("*.a"), QStringLiteral("*.b")}},
                                       {QStringLiteral("B"), {}}}));
  EXPECT_TRUE(TQzDialogueFichiers::LireFiltre(QString()).isEmpty());
}

TEST_F(QzDialogueSystemeFichiers, ChoisirFichierPartDuDossierDuCheminSinonDuDossierInitial) {
  // Folder a is passed as the initial folder and b is the one inside the path, so the folder shown
  // tells which of the two was used.
  const QString a = Chemin(QStringLiteral("a")), b = Chemin(QStringLiteral("b"));
  QDir().mkpath(a);
  QDir().mkpath(b);
  const TypeDefinitionsFiltre filtres({{QStringLiteral("Bases"), QStringLiteral(".orq")},
                                       {QStringLiteral("Bases historiques"), QStringLiteral(".horq")}},
                                      true);
  const IPtr<IGUIChoixFichier> choix(CreerInterface<TGUIChoixFichierLocal>(TOpenOptions{ofFileMustExist}));

  TVuDialogue vu;
  // A bare name has no folder, so the dialog must start in a while still proposing the name.
  QString chemin = QStringLiteral("base.orq");
  RepondreDialogueFichiers(vu, QString());
  EXPECT_FALSE(choix->ChoisirFichier(chemin, true, QStringLiteral("Ouvrir une base"), QStringLiteral("Choisir"), a,
                                     QStringLiteral(".orq"), filtres, false));
  // Cancelling leaves the caller's path as it was.
  EXPECT_EQ(chemin, QStringLiteral("base.orq"));
  EXPECT_EQ(vu.Dossier, a);
  EXPECT_EQ(vu.Nom, QStringLiteral("base.orq"));
  EXPECT_EQ(vu.Titre, QStringLiteral("Ouvrir une base"));
  EXPECT_EQ(vu.LabelOk, QStringLiteral("Choisir"));
  ASSERT_EQ(vu.Filtres.size(), 3);
  // Only the start is compared: whatever follows the label in the dialog's filter text is left out
  // of this check.
  EXPECT_TRUE(vu.Filtres[0].startsWith(QStringLiteral("Tous les fichiers (*.orq;*.horq)"))) << vu.Filtres[0].toStdString();
  EXPECT_EQ(vu.Acceptation, QFileDialog::AcceptOpen);
  EXPECT_EQ(vu.Mode, QFileDialog::ExistingFile);

  // The file must really exist, since ofFileMustExist puts the dialog in ExistingFile mode. The
  // proposed autre.orq does not exist, and its folder is used all the same.
  const QString existant = Ecrire(b + QStringLiteral("/choisi.orq"), "x");
  chemin = b + QStringLiteral("/autre.orq");
  RepondreDialogueFichiers(vu, existant);
  EXPECT_TRUE(choix->ChoisirFichier(chemin, false, {}, {}, a, QStringLiteral(".orq"), filtres, false));
  EXPECT_EQ(vu.Dossier, b);
  EXPECT_EQ(vu.Nom, QStringLiteral("autre.orq"));
  EXPECT_EQ(chemin, existant);
}

// The file list of the dialog writes sizes, dates and types in French, whatever the system's language (a folder is
// not "Folder", the product's base not "inconnu"); widened, the dialog gives its width to the names.
TEST_F(QzDialogueSystemeFichiers, LaListeDesFichiersEstEnFrancaisEtSesNomsPrennentLaLargeur) {
  // 49603 bytes divided by 1024 is 48.440, hence the "48,44 Kio" expected below. The d folder is
  // made by the same call.
  const QString fichier = Ecrire(Chemin(QStringLiteral("d/planning.orq")), QByteArray(49603, 'x'));
  ASSERT_TRUE(QDir().mkpath(Chemin(QStringLiteral("d/sous"))));
  {
    // ReadWrite and not WriteOnly, which would truncate the file and lose its size. The block
    // closes the file before the dialog lists it.
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 12, 18), QTime(10, 26)), QFileDevice::FileModificationTime));
  }
  QString taille, date, typeBase, typeDossier;
  int largeurAvant = 0, largeurApres = 0;
  TVuDialogue vu;
  RepondreDialogueFichiers(vu, QString(), [&] {
    auto* dialogue = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    auto* vue = dialogue ? dialogue->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
    // A failed ASSERT leaves only this callback; the helper then cancels the dialog and the test
    // goes on to its own checks.
    ASSERT_NE(vue, nullptr);
    dialogue->setViewMode(QFileDialog::Detail);
    // Searches the rows again at each call, because an index kept while the model is still loading
    // could become stale. A missing name gives an invalid index, whose data reads as an empty
    // string.
    const auto ligneDe = [&](const QString& ANom) -> QModelIndex {
      const QAbstractItemModel* modele = vue->model();
      for (int i = 0; i < modele->rowCount(vue->rootIndex()); ++i)
        if (modele->index(i, 0, vue->rootIndex()).data().toString() == ANom)
          return modele->index(i, 0, vue->rootIndex());
      return {};
    };
    // The wait is bounded at 500 turns of 10 ms, about 5 seconds. It needs both rows and the
    // file's date, since a name can be listed before its details are known; on a timeout the texts
    // stay wrong or empty and the checks at the end fail.
    const auto ligne = [&] { return ligneDe(QStringLiteral("planning.orq")); };
    // The toolkit reads the folder in a thread of its own.
    for (int i = 0; i < 500 && (!ligne().isValid() || ligne().siblingAtColumn(3).data().toString().isEmpty() ||
                                !ligneDe(QStringLiteral("sous")).isValid());
         ++i)
      QTest::qWait(10);
    // Columns of the model: 0 name, 1 size, 2 type, 3 modification date.
    taille = ligne().siblingAtColumn(1).data().toString();
    date = ligne().siblingAtColumn(3).data().toString();
    typeBase = ligne().siblingAtColumn(2).data().toString();
    typeDossier = ligneDe(QStringLiteral("sous")).siblingAtColumn(2).data().toString();
    // Events are processed after each resize so that the layout and the header have followed
    // before the width is read.
    dialogue->resize(700, 400);
    QCoreApplication::processEvents();
    largeurAvant = vue->header()->sectionSize(0);
    dialogue->resize(1100, 400);
    QCoreApplication::processEvents();
    largeurApres = vue->header()->sectionSize(0);
  });
  QString chemin = fichier;
  EXPECT_FALSE(TQzDialogueFichiers::ChoisirFichier(chemin, QStringLiteral("Bases|*.orq"), QStringLiteral("orq"),
                                                   QString(), QString(), QString(), {}, nullptr));
  EXPECT_EQ(taille, QStringLiteral("48,44 Kio"));
  EXPECT_EQ(date, QStringLiteral("18/12/2026 10:26"));
  EXPECT_EQ(typeBase, QStringLiteral("Fichier ORQ"));
  EXPECT_EQ(typeDossier, QStringLiteral("Dossier de fichiers"));
  // The dialog grew by 400 pixels, from 700 to 1100. The name column must take at least 350 of
  // them, which leaves 50 for the rest of the layout.
  EXPECT_GE(largeurApres - largeurAvant, 350);
}

// A filter entry given without a name ("|*.pem;*.crt") shows its patterns in "Type de fichiers", never a blank.
TEST_F(QzDialogueSystemeFichiers, UnFiltreSansNomMontreSesMotifs) {
  QString type;
  TVuDialogue vu;
  RepondreDialogueFichiers(vu, QString(), [&] {
    auto* dialogue = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    auto* types = dialogue ? dialogue->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")) : nullptr;
    ASSERT_NE(types, nullptr);
    type = types->currentText();
  });
  QString chemin = Chemin(QStringLiteral("certificat.pem"));
  EXPECT_FALSE(TQzDialogueFichiers::ChoisirFichier(chemin, QStringLiteral("|*.pem;*.crt"), QStringLiteral("pem"),
                                                   QString(), QString(), QString(), {}, nullptr));
  // The patterns are joined with a comma and a space, not with the semicolon of the filter text.
  EXPECT_EQ(type, QStringLiteral("*.pem, *.crt"));
}

TEST_F(QzDialogueSystemeFichiers, ChoisirFichiersPartDuDossierDuPremierEtRendTousLesChoisis) {
  const QString a = Ecrire(Chemin(QStringLiteral("b/a.orq")), "a");
  const QString b = Ecrire(Chemin(QStringLiteral("b/b.orq")), "b");
  // The first entry ends with a slash and names only a folder. It must win over both the folder of
  // the second entry and the initial folder passed below.
  QStringList fichiers{Chemin(QStringLiteral("b/")), Chemin(QStringLiteral("autre/c.orq"))};
  TVuDialogue vu;
  RepondreDialogueFichiers(vu, QString());
  EXPECT_FALSE(TQzDialogueFichiers::ChoisirFichiers(fichiers, {}, {}, FTemporaire.path(), {}, {}, {}, nullptr));
  EXPECT_EQ(vu.Dossier, Chemin(QStringLiteral("b")));
  EXPECT_EQ(vu.Mode, QFileDialog::ExistingFiles);
  // Cancelled: the two entries given are still there.
  EXPECT_EQ(fichiers.size(), 2);

  // Qt's dialog reads several names typed between quotes as several files. The helper cuts this
  // path at its last slash, so both names are looked up in b.
  RepondreDialogueFichiers(vu, Chemin(QStringLiteral("b/\"a.orq\" \"b.orq\"")));
  EXPECT_TRUE(TQzDialogueFichiers::ChoisirFichiers(fichiers, {}, {}, FTemporaire.path(), {}, {}, {}, nullptr));
  // The choice replaces the list instead of adding to it: the two entries given at the start are
  // gone.
  EXPECT_EQ(fichiers, (QStringList{a, b}));
}

TEST_F(QzDialogueSystemeFichiers, LesOptionsDOuvertureDonnentLesModesEtOptionsDuDialogue) {
  struct Cas {
    TOpenOptions Options;
    bool Sauvegarde;
    QFileDialog::FileMode Mode;
    bool ConfirmeEcrasement, LiensTelsQuels, Caches;
  };
  // Each row gives the options, whether it is a save, then the expected state. The ofShareAware
  // row shows options that change none of the checked settings; the last two rows differ only by
  // ofOverwritePrompt, which alone turns the overwrite question on.
  const Cas cas[] = {
      {{}, false, QFileDialog::AnyFile, false, false, false},
      {{ofFileMustExist}, false, QFileDialog::ExistingFile, false, false, false},
      {{ofAllowMultiSelect, ofFileMustExist}, false, QFileDialog::ExistingFiles, false, false, false},
      {{ofNoDereferenceLinks, ofForceShowHidden}, false, QFileDialog::AnyFile, false, true, true},
      {{ofShareAware, ofDontAddToRecent, ofNoChangeDir}, false, QFileDialog::AnyFile, false, false, false},
      {{}, true, QFileDialog::AnyFile, false, false, false},
      {{ofOverwritePrompt}, true, QFileDialog::AnyFile, true, false, false},
  };
  for (const Cas& c : cas) {
    TVuDialogue vu;
    QString nom = Chemin(QStringLiteral("f.txt"));
    RepondreDialogueFichiers(vu, QString());
    if (c.Sauvegarde)
      TQzDialogueFichiers::ChoisirFichierPourSauvegarde(nom, {}, {}, {}, {}, {}, c.Options, nullptr);
    else
      TQzDialogueFichiers::ChoisirFichier(nom, {}, {}, {}, {}, {}, c.Options, nullptr);
    // The row number, from the distance between the element and the start of the array; it needs c
    // to be a reference into the array, not a copy.
    const int ligne = int(&c - cas);
    EXPECT_EQ(vu.Mode, c.Mode) << ligne;
    EXPECT_EQ(vu.Acceptation, c.Sauvegarde ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen) << ligne;
    if (c.Sauvegarde) {
      // Qt's flag is a negative one, hence the inversion. It is compared for saves only, as
      // opening a file overwrites nothing.
      EXPECT_EQ(!vu.Options.testFlag(QFileDialog::DontConfirmOverwrite), c.ConfirmeEcrasement) << ligne;
    }
    EXPECT_EQ(vu.Options.testFlag(QFileDialog::DontResolveSymlinks), c.LiensTelsQuels) << ligne;
    EXPECT_EQ(vu.FiltreEntrees.testFlag(QDir::Hidden), c.Caches) << ligne;
  }
}

TEST_F(QzDialogueSystemeFichiers, LaSauvegardeDonneLExtensionSansPointEtRendLeFichierTape) {
  const IPtr<IGUIChoixFichier> choix(CreerInterface<TGUIChoixFichierLocal>(TOpenOptions{}));
  TVuDialogue vu;
  QString chemin;
  const QString tape = Chemin(QStringLiteral("nouvelle.orq"));
  RepondreDialogueFichiers(vu, tape);
  EXPECT_TRUE(choix->ChoisirFichierPourSauvegarde(chemin, false, {}, {}, FTemporaire.path(), QStringLiteral(".orq"),
                                                  TypeDefinitionsFiltre()));
  // The extension is given as ".orq" and must reach the dialog without its dot.
  EXPECT_EQ(vu.Suffixe, QStringLiteral("orq"));
  EXPECT_EQ(vu.Acceptation, QFileDialog::AcceptSave);
  // The chooser was created with empty options and still asks before overwriting, whereas the
  // static function called with empty options does not, as the table of the previous test shows.
  EXPECT_FALSE(vu.Options.testFlag(QFileDialog::DontConfirmOverwrite));
  EXPECT_EQ(chemin, tape);
}

TEST_F(QzDialogueSystemeFichiers, ChoisirRepertoireRendLeDossierAvecSeparateurEtPeutEnFaireLeDossierCourant) {
  const QString dossier = Chemin(QStringLiteral("choisi"));
  QDir().mkpath(dossier);
  // The current folder belongs to the whole process. It is put back at the end, also because the
  // chosen one is deleted with the fixture.
  const QString courant = QDir::currentPath();
  // The order counts: false must come first, because the pass with true leaves the current folder
  // on the chosen one, and a later pass with false would then find it there.
  for (const bool actualiser : {false, true}) {
    const IPtr<IGUIChoixRepertoire> choix(CreerInterface<TGUIChoixRepertoireLocal>(actualiser));
    QString chemin = FTemporaire.path();
    TVuDialogue vu;
    RepondreDialogueFichiers(vu, dossier);
    EXPECT_TRUE(choix->ChoisirRepertoire(chemin, false, QStringLiteral("Dossier"), {}));
    EXPECT_EQ(vu.Mode, QFileDialog::Directory);
    EXPECT_EQ(vu.Dossier, FTemporaire.path());
    // The returned path ends with a separator, while QDir::currentPath has none; so the next check
    // compares with the folder without it.
    EXPECT_EQ(chemin, dossier + QLatin1Char('/'));
    EXPECT_EQ(QDir::currentPath() == dossier, actualiser);

    RepondreDialogueFichiers(vu, QString());
    EXPECT_FALSE(choix->ChoisirRepertoire(chemin, false, {}, {}));
    // Cancelled: the path keeps the folder chosen just before, separator included.
    EXPECT_EQ(chemin, dossier + QLatin1Char('/'));
  }
  QDir::setCurrent(courant);
}

TEST_F(QzDialogueSystemeFichiers, EnregistrerLeFichierSousProposeUnNomValideDansLeDossierDemande) {
  // The test does not create this folder, yet the dialog is expected to open in it.
  const QString dossier = Chemin(QStringLiteral("exports"));
  // The extension with or without its dot gives the same dialog.
  for (const QString& extension : {QStringLiteral(".pdf"), QStringLiteral("pdf")}) {
    // The colon and the question mark are dropped from "Été: 1?", which leaves "Été 1" as the
    // proposed name.
    QString repertoire = dossier, nom = QStringLiteral("Été: 1?");
    TVuDialogue vu;
    RepondreDialogueFichiers(vu, dossier + QStringLiteral("/Été 1.pdf"));
    EXPECT_TRUE(TQzDialogueFichiers::EnregistrerLeFichierSous(repertoire, nom, false, QStringLiteral("pdf"),
                                                              extension));
    ASSERT_EQ(vu.Filtres.size(), 1);
    EXPECT_TRUE(vu.Filtres[0].startsWith(QStringLiteral("Fichiers PDF ("))) << vu.Filtres[0].toStdString();
    EXPECT_EQ(TQzDialogueFichiers::LireFiltre(QStringLiteral("Fichiers PDF|*.pdf"))[0].Motifs,
              QStringList{QStringLiteral("*.pdf")});
    EXPECT_TRUE(vu.Filtres[0].endsWith(QStringLiteral("(*.pdf)"))) << vu.Filtres[0].toStdString();
    EXPECT_EQ(vu.Titre, QStringLiteral("Enregistrer les fichiers *.pdf sous :"));
    EXPECT_EQ(vu.Dossier, dossier);
    // The name keeps its accents; only what no file name holds goes.
    EXPECT_EQ(vu.Nom, QStringLiteral("Été 1"));
    EXPECT_EQ(vu.Suffixe, QStringLiteral("pdf"));
    // Unlike a save through the chooser, this one does not let the dialog ask before overwriting.
    EXPECT_TRUE(vu.Options.testFlag(QFileDialog::DontConfirmOverwrite));
    // The file typed is "Été 1.pdf", but the name comes back without its extension, and the folder
    // below without a final separator.
    EXPECT_EQ(nom, QStringLiteral("Été 1"));
    EXPECT_EQ(repertoire, dossier);
  }
}

TEST_F(QzDialogueSystemeFichiers, LeDossierCreePourLaDemandeNeResteQueSiLeChoixEstDedansOuSIlNEstPasVide) {
  const QString dossier = Chemin(QStringLiteral("cree"));
  const QString ailleurs = Chemin(QStringLiteral("ailleurs"));
  QDir().mkpath(ailleurs);
  struct Cas {
    QString Tape;  // empty: cancelled
    bool Remplir;  // a file appears in the folder while the dialog is open
    bool Choisi, Reste;
    QString Repertoire;
  };
  // In order: cancelled, so the empty folder goes; chosen elsewhere, so it goes too; chosen
  // inside, so it stays although x.pdf is never written; cancelled after a file appeared in it, so
  // it stays to keep that file.
  const Cas cas[] = {
      {QString(), false, false, false, QString()},
      {ailleurs + QStringLiteral("/x.pdf"), false, true, false, ailleurs},
      {dossier + QStringLiteral("/x.pdf"), false, true, true, dossier},
      {QString(), true, false, true, QString()},
  };
  for (const Cas& c : cas) {
    // Each case must start without the folder, since the rule holds only for one created by the
    // call itself; some cases leave it behind.
    QDir(dossier).removeRecursively();
    QString repertoire = dossier, nom = QStringLiteral("x");
    TVuDialogue vu;
    // The file is written before the dialog is answered, so it is there when the call decides
    // whether to remove the folder.
    RepondreDialogueFichiers(vu, c.Tape, [&] {
      if (c.Remplir) Ecrire(dossier + QStringLiteral("/dedans.txt"), "x");
    });
    EXPECT_EQ(TQzDialogueFichiers::EnregistrerLeFichierSous(repertoire, nom, true, QStringLiteral("pdf"),
                                                            QStringLiteral(".pdf")),
              c.Choisi);
    EXPECT_EQ(QFileInfo(dossier).isDir(), c.Reste) << c.Tape.toStdString();
    // When cancelled, the folder argument comes back empty, even in the last case where the folder
    // stays on disk.
    EXPECT_EQ(repertoire, c.Repertoire);
  }
  // A folder that was there already stays, even when nothing is chosen.
  QString repertoire = ailleurs, nom = QStringLiteral("x");
  TVuDialogue vu;
  RepondreDialogueFichiers(vu, QString());
  EXPECT_FALSE(TQzDialogueFichiers::EnregistrerLeFichierSous(repertoire, nom, true, QStringLiteral("pdf"),
                                                             QStringLiteral(".pdf")));
  // This folder is empty, so it is not its contents that keep it: it stays because it existed
  // before the call.
  EXPECT_TRUE(QFileInfo(ailleurs).isDir());
}

TEST_F(QzDialogueSystemeFichiers, EnregistrerLeFichierSousRendFauxSurToutesErreurs) {
  // Both ways fail: the folder cannot be created under /proc, and asking for the fallback throws.
  // The exception must come out as false. No answer is prepared, because no dialog may open.
  InstallerDossierSpecial().Lever = true;
  QString repertoire = QStringLiteral("/proc/orq-impossible"), nom = QStringLiteral("x");
  EXPECT_FALSE(TQzDialogueFichiers::EnregistrerLeFichierSous(repertoire, nom, false, QStringLiteral("pdf"),
                                                             QStringLiteral(".pdf")));
}

TEST_F(QzDialogueSystemeFichiers, CreerRepertoireSiAbsentNeTouchePasLExistantEtSeRabatSurLeDossierDeLApplication) {
  // The result says whether a usable folder was created, not whether one exists: a folder already
  // there gives false and leaves the path alone.
  QString existant = FTemporaire.path();
  EXPECT_FALSE(CreerRepertoireSiAbsent(existant, QStringLiteral("pdf")));
  EXPECT_EQ(existant, FTemporaire.path());
  // A path held by a file gives false as well.
  QString fichier = Ecrire(Chemin(QStringLiteral("f.txt")), "x");
  EXPECT_FALSE(CreerRepertoireSiAbsent(fichier, QStringLiteral("pdf")));

  // The missing levels n and n/o are created along with the last one.
  QString nouveau = Chemin(QStringLiteral("n/o/u"));
  EXPECT_TRUE(CreerRepertoireSiAbsent(nouveau, QStringLiteral("pdf")));
  EXPECT_TRUE(QFileInfo(nouveau).isDir());

  // Without the special folders there is no fallback.
  QString impossible = QStringLiteral("/proc/orq-impossible/x");
  // Must run before InstallerDossierSpecial, as it checks the case with no fallback registered.
  // The path is emptied, so the caller does not keep a folder that cannot be used.
  EXPECT_FALSE(CreerRepertoireSiAbsent(impossible, QStringLiteral("pdf")));
  EXPECT_EQ(impossible, QString());

  TDossierSpecialFactice& special = InstallerDossierSpecial();
  special.Reponse = Chemin(QStringLiteral("repli"));
  impossible = QStringLiteral("/proc/orq-impossible/x");
  EXPECT_TRUE(CreerRepertoireSiAbsent(impossible, QStringLiteral("pdf")));
  // The caller's path is replaced by the fallback, which the call has also created.
  EXPECT_EQ(impossible, special.Reponse);
  EXPECT_TRUE(QFileInfo(special.Reponse).isDir());
  // A single request: root 0, the NDS_AppliVersionnee level, options 3 for odsCreer plus
  // odsParPays, and the second argument as subfolder. The calls made before the installation are
  // not recorded.
  EXPECT_EQ(special.Demandes, QStringList{QStringLiteral("0 %1 3 pdf").arg(int(NDS_AppliVersionnee))});

  // A fallback that cannot be created either leaves the folder empty.
  special.Reponse = QStringLiteral("/proc/orq-impossible/repli");
  // Set again because the previous call replaced it with the fallback.
  impossible = QStringLiteral("/proc/orq-impossible/x");
  EXPECT_FALSE(CreerRepertoireSiAbsent(impossible, QStringLiteral("pdf")));
  EXPECT_EQ(impossible, QString());
}

TEST_F(QzDialogueSystemeFichiers, TesterAccesDuChoixDeFichierLocal) {
  const QString present = Ecrire(Chemin(QStringLiteral("present.txt")), "x");
  const QString lectureSeule = Ecrire(Chemin(QStringLiteral("lecture-seule.txt")), "x");
  // Leaves only the read rights, for the two rows that tell reading from writing on the same file.
  QFile::setPermissions(lectureSeule, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
  const QString absent = Chemin(QStringLiteral("absent.txt"));
  struct Cas {
    QString Chemin;
    bool Ecriture, Attendu;
  };
  // Reading needs an existing file. Writing accepts an absent one when it could be created, so
  // absent.txt passes in the temporary folder and fails in /proc. An empty path fails both ways.
  const Cas cas[] = {
      {QString(), false, false},       {QString(), true, false},
      {present, false, true},          {absent, false, false},
      {present, true, true},           {lectureSeule, true, false},
      {lectureSeule, false, true},     {absent, true, true},
      {QStringLiteral("/proc/absent.txt"), true, false},
      {FTemporaire.path(), false, false},  // a folder is no file
  };
  const IPtr<IGUIChoixFichier> choix(CreerInterface<TGUIChoixFichierLocal>(TOpenOptions{}));
  for (const Cas& c : cas)
    EXPECT_EQ(choix->TesterAcces(c.Chemin, c.Ecriture), c.Attendu) << c.Chemin.toStdString() << " " << c.Ecriture;
}

TEST_F(QzDialogueSystemeFichiers, ContenuLuEtEcritParLeChoixDeFichierLocal) {
  const IPtr<IGUIChoixFichier> choix(CreerInterface<TGUIChoixFichierLocal>(TOpenOptions{}));
  // Starts non-empty, so that reading the empty file shows that the buffer is really cleared and
  // not just left alone.
  QByteArray contenu("avant");
  EXPECT_TRUE(choix->RecupererContenu(Ecrire(Chemin(QStringLiteral("vide")), {}), contenu));
  EXPECT_TRUE(contenu.isEmpty());
  contenu = "avant";
  EXPECT_FALSE(choix->RecupererContenu(Chemin(QStringLiteral("absent")), contenu));
  EXPECT_FALSE(choix->RecupererContenu(QString(), contenu));

  const QString profond = Chemin(QStringLiteral("a/b/c/donnees.bin"));
  // The length is given because the first byte is zero: without it the literal would be read as an
  // empty string. The folders a, b and c do not exist yet and must be created.
  EXPECT_TRUE(choix->EnregistrerContenu(profond, QByteArray("\x00\x01\x02", 3)));
  EXPECT_EQ(Lire(profond), QByteArray("\x00\x01\x02", 3));
  // A second save replaces the whole content and does not add to it.
  EXPECT_TRUE(choix->EnregistrerContenu(profond, "court"));
  EXPECT_EQ(Lire(profond), QByteArray("court"));
  EXPECT_TRUE(choix->RecupererContenu(profond, contenu));
  EXPECT_EQ(contenu, QByteArray("court"));
  EXPECT_FALSE(choix->EnregistrerContenu(QString(), "x"));
  EXPECT_FALSE(choix->EnregistrerContenu(QStringLiteral("/proc/orq-impossible/x.bin"), "x"));
}

TEST_F(QzDialogueSystemeFichiers, UneEcritureQuiEchoueLaisseLAncienFichierEntier) {
  const IPtr<IGUIChoixFichier> choix(CreerInterface<TGUIChoixFichierLocal>(TOpenOptions{}));
  const QString fichier = Ecrire(Chemin(QStringLiteral("ancien.bin")), "ancien contenu");
  // The disk refuses to grow a file beyond 4 KiB meanwhile.
  rlimit avant{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &avant), 0);
  // By default SIGXFSZ ends the process when a write passes the limit. Ignored, the write fails
  // with an error that the tested code can handle.
  const auto signalAvant = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limite = avant;
  // Only the soft limit is lowered; with the hard one untouched, the process may raise it again
  // afterwards.
  limite.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
  // 64 KiB against a limit of 4 KiB, so the write must fail. The result is kept and checked only
  // after the limit and the signal are restored, because the limit applies to every file the
  // process writes, the test's own output included.
  const bool enregistre = choix->EnregistrerContenu(fichier, QByteArray(64 * 1024, 'n'));
  setrlimit(RLIMIT_FSIZE, &avant);
  std::signal(SIGXFSZ, signalAvant);
  EXPECT_FALSE(enregistre);
  EXPECT_EQ(Lire(fichier), QByteArray("ancien contenu"));
  // The old file must be the only one left: a temporary file abandoned by the failed save would
  // show up here.
  EXPECT_EQ(QDir(FTemporaire.path()).entryList(QDir::Files), QStringList{QStringLiteral("ancien.bin")});
}

TEST_F(QzDialogueSystemeFichiers, LeChoixDeDossierLocalTesteEtOuvreLeDossier) {
  const IPtr<IGUIChoixRepertoire> choix(CreerInterface<TGUIChoixRepertoireLocal>(false));
  EXPECT_FALSE(choix->TesterAcces(QString(), false));
  EXPECT_TRUE(choix->TesterAcces(FTemporaire.path(), true));
  EXPECT_FALSE(choix->TesterAcces(Chemin(QStringLiteral("absent")), false));
  // /proc can be read but not written to, so the same folder gives both answers.
  EXPECT_TRUE(choix->TesterAcces(QStringLiteral("/proc"), false));
  EXPECT_FALSE(choix->TesterAcces(QStringLiteral("/proc"), true));

  TShellEnregistreur shell;
  // The recorder takes the place of the current executor, so that nothing is really opened. The
  // previous one is put back before the check and before the local recorder is destroyed.
  TExecuteurShell* avant = DefinirExecuteurShell(&shell);
  choix->Explorer(QStringLiteral("/srv/orq/bases/base.orq"));
  choix->Explorer(QStringLiteral("/srv/orq/bases/"));
  DefinirExecuteurShell(avant);
  // The path of a file opens the folder that holds it, and a path ending with a slash opens that
  // folder itself: both calls give the same element.
  EXPECT_EQ(shell.Elements, (QStringList{QStringLiteral("/srv/orq/bases/"), QStringLiteral("/srv/orq/bases/")}));
}

TEST_F(QzDialogueSystemeFichiers, LesChoixLocauxSObtiennentParLeRegistreDesServices) {
  // Called twice on purpose: a repeated registration must be harmless and leave the service
  // available.
  EnregistrerInstanciateurChoixSystemeFichiersLocal();
  EnregistrerInstanciateurChoixSystemeFichiersLocal();
  const IPtr<IInstanciateurChoixSystemeFichiersLocal> instanciateur =
      TSingletonDictionnaireExtensions::Get<IInstanciateurChoixSystemeFichiersLocal>();
  // Stops the test here, as the pointer is used just below.
  ASSERT_TRUE(instanciateur);
  const IPtr<IGUIChoixFichier> fichiers = instanciateur->CreerChoixFichierLocal(TOpenOptions{ofFileMustExist});
  const IPtr<IGUIChoixRepertoire> dossiers = instanciateur->CreerChoixRepertoireLocal(false);
  ASSERT_TRUE(fichiers);
  ASSERT_TRUE(dossiers);
  EXPECT_TRUE(dossiers->TesterAcces(FTemporaire.path(), false));
  // The local choosers have no target to set.
  EXPECT_FALSE(Supports<IGUISystemeFichiersADistance>(fichiers));
  EXPECT_FALSE(Supports<IGUISystemeFichiersADistance>(dossiers));
  // TearDown removes only the special folders, so this test withdraws its own service from the
  // shared dictionary; one removal follows the two registrations.
  TSingletonDictionnaireExtensions::SupprimerExtension(IInstanciateurChoixSystemeFichiersLocal::IID);
}

}  // namespace dialogue_fichiers
