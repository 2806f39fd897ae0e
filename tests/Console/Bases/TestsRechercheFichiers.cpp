// The base search: its filter entries and matching, its remembered settings, the folder walk over a real tree
// (links not followed, hidden and recycle folders left, names that are not UTF-8 kept by their bytes), the stop
// and the counts line, a refused file and a deletion that fails.

#include "Application/Parametres/PersistanceParametresApplicatif.h"
#include "Console/Bases/FicheRechercheFichiers.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "ServeursAdministres/BoitesMessagesEssai.h"
#include "Texte/Balisage/XMLUtils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The order matters to the tests: each extension gives one filter entry in turn and the joined
// filter comes after them, so seven extensions put the joined entry at index 7, which the tests
// reach with count() - 1.
const QStringList ExtensionsBandeau{u".orq"_s,      u".archs"_s, u".sauvs"_s, u".arch.zip"_s,
                                    u".sauv.zip"_s, u".sauv"_s,  u".bak"_s};

// Creates the parent folders first, so a nested path can be given at once. The default content is
// one byte long, which the sort by size relies on. A failed ASSERT here returns from this helper
// but does not stop the calling test.
void Ecrire(const QString& AChemin, const QByteArray& AContenu = "x") {
  QDir().mkpath(QFileInfo(AChemin).path());
  QFile f(AChemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(AContenu);
}

// Stands in for the console's reaction to a chosen file: it records each path it is given and
// answers Accepter, which is false by default, so a test sees the refusal path unless it sets it.
class TActionFichierEssai : public TObjetInterfacable, public IActionFichierTrouve {
  ORQ_INTERFACES(TActionFichierEssai, TObjetInterfacable, IActionFichierTrouve)

 public:
  TActionFichierEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool ExecuterAction(const QString& AFichier) override {
    Fichiers << AFichier;
    return Accepter;
  }
  QStringList Fichiers;
  bool Accepter = false;
};

// Each call builds a new persistence object on the same file, so a second storage made from the
// same path shows what was really written, not what the first one held in memory.
IPtr<IPersistanceParametresApplicatif> Persistance(const QString& AFichier) {
  return IPtr<IPersistanceParametresApplicatif>(
      TPersistanceParametresApplicatif::Creer(AFichier, nullptr, u"1"_s, NDS_Application).get());
}

// The walk to its end on this thread, the window's list then filled.
void AttendreFin(TRechercheFichiers& AFiche) {
  // Events are handled for up to 5 ms a turn, then Suivre() is called by hand, so progress does
  // not hang on a timer of the window. The loop ends when RechercheEnCours() turns false.
  while (AFiche.RechercheEnCours()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    AFiche.Suivre();
  }
}

}  // namespace

TEST(FiltreRecherche, LaDerniereEntreeJointLesSeptExtensionsDuBandeau) {
  // Seven extensions give eight entries, one each plus the joined one. In the joined text "*.sauv"
  // stays although "*.sauvs" is there, and "*.sauv.zip" stays although "*.arch.zip" is: a mere
  // partial likeness does not drop an extension. A single extension gets no joined entry.
  const QStringList entrees = EntreesFiltreRecherche(ExtensionsBandeau);
  ASSERT_EQ(entrees.size(), 8);
  EXPECT_EQ(entrees.first(), u"*.orq"_s);
  EXPECT_EQ(entrees.last(), u"*.orq;*.archs;*.sauvs;*.arch.zip;*.sauv.zip;*.sauv;*.bak"_s);
  EXPECT_EQ(EntreesFiltreRecherche({u".orq"_s}), QStringList{u"*.orq"_s});
  // An extension whose last part the joined text holds already is left out of it.
  EXPECT_EQ(EntreesFiltreRecherche({u".zip"_s, u".arch.zip"_s}).last(), u"*.zip"_s);
}

TEST(FiltreRecherche, CorrespondanceDesNoms) {
  struct Cas {
    const char* nom;
    const char* filtre;
    bool attendu;
  };
  // A filter part is compared with the end of the name, ignoring case: "*.zip" takes "x.arch.zip"
  // but "*.arch.zip" refuses "x.zip". The extension must match whole, so "*.sauv" refuses
  // "b.sauvs". One matching part among those split by ";" is enough. A name without a dot is
  // refused even by "*".
  const Cas cas[] = {
      {"x.arch.zip", "*.arch.zip", true}, {"x.zip", "*.arch.zip", false},   {"x.zip", "*.zip", true},
      {"x.arch.zip", "*.zip", true},      {"X.ARCH.ZIP", "*.arch.zip", true}, {"x.sauv.zip", "*.arch.zip", false},
      {"x.sauv.zip", "*.sauv.zip", true}, {"Base.ORQ", "*.orq;*.bak", true},  {"base", "*.orq", false},
      {"base", "*", false},               {"b.sauvs", "*.sauv", false},       {"b.sauv", "*.sauvs;*.sauv", true},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(EstFichierRecherche(QString::fromUtf8(c.nom), QString::fromUtf8(c.filtre)), c.attendu)
        << c.nom << " / " << c.filtre;
}

TEST(FiltreRecherche, LigneDesComptes) {
  // The words do not agree with the numbers: 1 still gives "1 dossiers". The stop is told by a
  // suffix placed before the full stop.
  EXPECT_EQ(TexteComptesRecherche(3, 12, false), u"3 fichier(s) trouvé(s) sur 12 dossiers parcourus."_s);
  EXPECT_EQ(TexteComptesRecherche(0, 1, true), u"0 fichier(s) trouvé(s) sur 1 dossiers parcourus (recherche stoppée...)"_s);
}

class StockageRecherche : public ::testing::Test {
 protected:
  // The folder is really created, because a storage that reads its file back drops the folders
  // that no longer exist.
  QString Dossier(int i) {
    const QString d = FDossier.filePath(u"d%1"_s.arg(i));
    QDir().mkpath(d);
    return d;
  }
  QTemporaryDir FDossier;
};

TEST_F(StockageRecherche, UnVingtEtUniemeDossierChasseLePlusAncien) {
  // Without a persistence object the history lives in memory, which is enough to check its limit.
  TStockageParametresRechercherBases stockage(nullptr);
  // Folders d0 to d20 are added, each new one going to the front. The list holds 20, so the last
  // addition pushes out d0 and leaves d20 first.
  for (int i = 0; i < 21; ++i) EXPECT_TRUE(stockage.AjouterRepertoire(Dossier(i), false));
  ASSERT_EQ(stockage.HistoRepertoires().size(), 20);
  EXPECT_EQ(stockage.HistoRepertoires().first(), Dossier(20));
  EXPECT_FALSE(stockage.HistoRepertoires().contains(Dossier(0)));
}

TEST_F(StockageRecherche, LePremierDossierNeChangeRien) {
  TStockageParametresRechercherBases stockage(Persistance(FDossier.filePath(u"app.xcfg"_s)));
  stockage.AjouterRepertoire(Dossier(1), false);
  stockage.AjouterRepertoire(Dossier(2), false);
  // Saved here so that Modification() below answers for the next call alone and not for the two
  // additions above.
  stockage.Sauver();
  // The same folder in upper case counts as the one already first: the comparison ignores case,
  // and the false result says that nothing changed.
  EXPECT_FALSE(stockage.AjouterRepertoire(Dossier(2).toUpper(), false));
  EXPECT_FALSE(stockage.Modification());
  // Elsewhere in the list: kept in place without selecting, moved first otherwise.
  EXPECT_FALSE(stockage.AjouterRepertoire(Dossier(1), true));
  EXPECT_EQ(stockage.HistoRepertoires().first(), Dossier(2));
  // The folder is moved, not added again: the list goes from d2, d1 to d1, d2 and keeps two
  // entries.
  EXPECT_TRUE(stockage.AjouterRepertoire(Dossier(1), false));
  EXPECT_EQ(stockage.HistoRepertoires(), (QStringList{Dossier(1), Dossier(2)}));
}

TEST_F(StockageRecherche, SectionVersionUnRelueEtDossiersDisparusOublies) {
  const QString fichier = FDossier.filePath(u"app.xcfg"_s);
  {
    // The inner scope destroys this storage and its persistence before the file is read as text
    // and opened again.
    TStockageParametresRechercherBases stockage(Persistance(fichier));
    stockage.AjouterRepertoire(Dossier(1), false);
    // This path is only composed, never created on disk. It enters the list now and is missing
    // from the one read back below.
    stockage.AjouterRepertoire(FDossier.filePath(u"parti"_s), false);
    stockage.SetExtensions(u"*.orq"_s);
    // The arguments are top, left, height and width, in that order. Top and width are 0 here, so
    // the section keeps left="30" and height="400", and Top() comes back as 0.
    stockage.SetDimensions(0, 30, 400, 0);
    stockage.Sauver();
  }
  QFile f(fichier);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString texte = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(texte.contains(u"<RechercheFichiers VERSION=\"1\">"_s)) << texte.toStdString();
  EXPECT_TRUE(texte.contains(u"<extensions>*.orq</extensions>"_s));
  // Only the bounds above 0 are written.
  EXPECT_TRUE(texte.contains(u"<dimensions left=\"30\" height=\"400\"/>"_s)) << texte.toStdString();
  TStockageParametresRechercherBases relu(Persistance(fichier));
  EXPECT_EQ(relu.HistoRepertoires(), QStringList{Dossier(1)});
  EXPECT_EQ(relu.Extensions(), u"*.orq"_s);
  EXPECT_EQ(relu.Top(), 0);
  EXPECT_EQ(relu.Left(), 30);
  EXPECT_EQ(relu.Height(), 400);
}

TEST_F(StockageRecherche, UnHautDeZeroCentreLaFenetre) {
  TStockageParametresRechercherBases stockage(nullptr);
  // A top of 0 means that no position is remembered, and the other three values are then ignored
  // too: the window keeps its 200 by 100 size instead of taking 200 by 300.
  stockage.SetDimensions(0, 10, 300, 200);
  QWidget fenetre;
  fenetre.resize(200, 100);
  stockage.InitialiserDimensions(&fenetre);
  // On a screen of 1920 by 1080 starting at 0,0, the expected corner is x = (1920 - 200) / 2 = 860
  // and y = (1080 - 100) / 2 = 490.
  const QRect ecran = fenetre.screen()->geometry();
  EXPECT_EQ(fenetre.x(), ecran.left() + (ecran.width() - 200) / 2);
  EXPECT_EQ(fenetre.y(), ecran.top() + (ecran.height() - 100) / 2);
  EXPECT_EQ(fenetre.width(), 200);
  // With a top above 0 all four bounds apply. QRect takes x, y, width, height, hence 10, 20, 250,
  // 300 for the arguments 20, 10, 300, 250.
  stockage.SetDimensions(20, 10, 300, 250);
  stockage.InitialiserDimensions(&fenetre);
  EXPECT_EQ(fenetre.geometry(), QRect(10, 20, 250, 300));
}

// Builds the tree that the walk and window tests share. With "*.orq" and "*.sauv.zip" accepted,
// three files must be found: a.orq, sous/b.sauv.zip and the one whose name is not UTF-8. The
// others are there to be left out.
class ParcoursRecherche : public ::testing::Test {
 protected:
  void SetUp() override {
    Racine = FDossier.path();
    Ecrire(Racine + u"/a.orq"_s);
    // Five bytes, the largest file of the tree: the size is checked as such and puts this file
    // last when sorting by size.
    Ecrire(Racine + u"/sous/b.sauv.zip"_s, "12345");
    Ecrire(Racine + u"/sous/c.zip"_s);
    Ecrire(Racine + u"/sous/sans"_s);
    Ecrire(Racine + u"/.cache/cache.orq"_s);
    Ecrire(Racine + u"/$RECYCLE.BIN/jete.orq"_s);
    // In a separate temporary folder, so that it can be reached from the root only through the
    // link "lien".
    Ecrire(FAilleurs.path() + u"/lointain.orq"_s);
    ASSERT_EQ(::symlink(FAilleurs.path().toUtf8().constData(), (Racine + u"/lien"_s).toUtf8().constData()), 0);
    // A link to a file whose own name matches "*.orq". If links were listed, the expected count of
    // three would become four.
    ASSERT_EQ(::symlink((Racine + u"/a.orq"_s).toUtf8().constData(), (Racine + u"/lien.orq"_s).toUtf8().constData()),
              0);
    // A name that is not UTF-8.
    NomLatin1 = Racine.toUtf8() + "/sous/\xE9t\xE9.orq";
    // The system call takes the raw bytes, which a QString could not carry unchanged. The file
    // stays empty, so its size is 0.
    const int d = ::open(NomLatin1.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(d, 0);
    ::close(d);
  }
  // Qt cannot name that file to remove it with its folder.
  void TearDown() override {
    // Done before the QTemporaryDir members are destroyed, or their folder would not be empty. The
    // name is still empty if SetUp stopped early, and a test may already have deleted the file, so
    // the result is not looked at.
    if (!NomLatin1.isEmpty()) ::unlink(NomLatin1.constData());
  }
  QTemporaryDir FDossier;
  QTemporaryDir FAilleurs;
  QString Racine;
  QByteArray NomLatin1;
};

TEST_F(ParcoursRecherche, SansLienNiDossierCacheNiCorbeille) {
  // The root is given as bytes, so the paths built under it can keep names that do not decode.
  TParcoursRechercheFichiers parcours(QFile::encodeName(Racine), u"*.orq;*.sauv.zip"_s);
  parcours.Parcourir();
  QStringList noms;
  QList<QByteArray> chemins;
  for (const TypeLigneRecherche& ligne : parcours.PrendreLignes()) {
    noms << ligne.Nom;
    chemins << ligne.Chemin;
    if (ligne.Nom == u"b.sauv.zip"_s) {
      EXPECT_EQ(ligne.Taille, 5);
      // The folder ends with a slash, so folder and name can be put together without adding one.
      EXPECT_EQ(ligne.Dossier, Racine + u"/sous/"_s);
    }
  }
  noms.sort();
  // Each byte that does not decode is shown as U+FFFD, which sorts after the ASCII letters. The
  // displayed name is therefore lossy, and the path checked next is what still identifies the
  // file.
  EXPECT_EQ(noms, (QStringList{u"a.orq"_s, u"b.sauv.zip"_s, u"\uFFFDt\uFFFD.orq"_s})) << noms.join(u',').toStdString();
  EXPECT_TRUE(chemins.contains(NomLatin1));
  EXPECT_EQ(parcours.NombreFichiers(), 3);
  // The root and "sous": the hidden folder, the recycle bin and the link are not entered.
  EXPECT_EQ(parcours.NombreDossiers(), 2);
}

TEST_F(ParcoursRecherche, UnArretAvantLeDebutNeParcourtQueLaRacine) {
  TParcoursRechercheFichiers parcours(QFile::encodeName(Racine), u"*.orq"_s);
  // The stop is asked before the walk starts. The root is still counted, giving 1 folder, but
  // a.orq inside it is not listed.
  parcours.Arreter();
  parcours.Parcourir();
  EXPECT_EQ(parcours.NombreDossiers(), 1);
  EXPECT_EQ(parcours.NombreFichiers(), 0);
  EXPECT_TRUE(parcours.Arrete());
}

class FicheRecherche : public ParcoursRecherche {
 protected:
  void SetUp() override {
    ParcoursRecherche::SetUp();
    Action = CreerInterface<TActionFichierEssai>();
  }
  std::unique_ptr<TRechercheFichiers> Creer() {
    // The window and the test share the same Action, so the test can read what the window passed
    // to it. The settings file lies in FParametres, outside the tree being searched.
    auto fiche = std::make_unique<TRechercheFichiers>(ExtensionsBandeau, IPtr<IActionFichierTrouve>(Action.get()),
                                                      nullptr, QString(),
                                                      Persistance(FParametres.filePath(u"app.xcfg"_s)));
    fiche->SetRepertoire(Racine);
    return fiche;
  }
  QTemporaryDir FParametres;
  IPtr<TActionFichierEssai> Action;
  // Being a member, it is in place before a window is created and until the test ends. Questions
  // and messages are recorded in it, where the tests read them, instead of waiting for a user.
  TServiceBoitesMessagesEssai Boites;
};

// The console's lock as the search sees it: what it was told about its watch.
class TVerrouRechercheEssai : public TObjetInterfacable, public IVerrouillageAdministrationAuthentification {
  ORQ_INTERFACES(TVerrouRechercheEssai, TObjetInterfacable, IVerrouillageAdministrationAuthentification)

 public:
  TVerrouRechercheEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SetVerrouille(bool) override {}
  void ForcerVerrouille(bool) override {}
  bool Deverrouiller(TEntiteAdministrable*, bool) override { return true; }
  // Each call is kept in order, so a test can check both the number of switches and their
  // sequence.
  void ActiverSurveillanceActivite(bool AActiver) override { Surveillance << AActiver; }
  QList<bool> Surveillance;
};

// While the search window is open, a search running or not, the lock's watch is off: inactivity cannot close it.
// Closed, the watch runs again.
TEST_F(FicheRecherche, LeVerrouillageAttendLaFermetureDeLaRecherche) {
  const auto verrou = CreerInterface<TVerrouRechercheEssai>();
  QList<bool> pendant;
  bool recherche = false;
  // Must be set before Executer, which returns only once the window is closed. The timer fires
  // inside its event loop, and the window, created in there, has to be looked for among the
  // top-level widgets.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* fiche = dynamic_cast<TRechercheFichiers*>(w);
      if (!fiche || !fiche->isVisible()) continue;
      fiche->SetRepertoire(Racine);
      fiche->ComboRech->setCurrentIndex(fiche->ComboRech->count() - 1);
      fiche->LancerRecherche();
      recherche = fiche->RechercheEnCours();
      // A copy taken during the search, before the closing adds its own entry to the list.
      pendant = verrou->Surveillance;
      // The walk has to end before the click, since BtnAnnuler is disabled while a search runs.
      AttendreFin(*fiche);
      fiche->BtnAnnuler->click();
    }
  });
  TRechercheFichiers::Executer(ExtensionsBandeau, IPtr<IActionFichierTrouve>(Action.get()),
                               IPtr<IVerrouillageAdministrationAuthentification>(verrou), nullptr, QString(),
                               Persistance(FParametres.filePath(u"app.xcfg"_s)));
  EXPECT_TRUE(recherche);
  EXPECT_EQ(pendant, QList<bool>{false});
  EXPECT_EQ(verrou->Surveillance, (QList<bool>{false, true}));
}

TEST_F(FicheRecherche, TitreFiltreEtDossierDeDepart) {
  auto fiche = Creer();
  EXPECT_EQ(fiche->windowTitle(), u"Rechercher une base"_s);
  EXPECT_EQ(fiche->ComboRech->itemText(fiche->ComboRech->count() - 1),
            u"*.orq;*.archs;*.sauvs;*.arch.zip;*.sauv.zip;*.sauv;*.bak"_s);
  EXPECT_EQ(fiche->ComboPath->currentText(), Racine);
  // The home folder comes second, after the folder chosen.
  EXPECT_EQ(fiche->Stockage().HistoRepertoires().value(1), QDir::homePath());
  EXPECT_FALSE(fiche->BtnArreter->isEnabled());
  EXPECT_FALSE(fiche->BtnOuvrirFichier->isEnabled());
}

TEST_F(FicheRecherche, LaRechercheListeLesFichiersEtSesComptes) {
  auto fiche = Creer();
  fiche->ComboRech->setCurrentIndex(fiche->ComboRech->count() - 1);
  fiche->LancerRecherche();
  EXPECT_FALSE(fiche->BtnAnnuler->isEnabled());
  AttendreFin(*fiche);
  EXPECT_EQ(fiche->ListeRecherche->topLevelItemCount(), 3);
  EXPECT_EQ(fiche->PanelTrouve->text(), u"3 fichier(s) trouvé(s) sur 2 dossiers parcourus."_s);
  EXPECT_TRUE(fiche->BtnAnnuler->isEnabled());
  EXPECT_FALSE(fiche->BtnArreter->isEnabled());
  // Sorted by name, ignoring case; a click on "Taille" sorts by size.
  EXPECT_EQ(fiche->ListeRecherche->topLevelItem(0)->text(0), u"a.orq"_s);
  // Column 2 is the size, in ascending order: 0 for the file that is not UTF-8, 1 for a.orq, 5 for
  // b.sauv.zip, which thus ends at row 2.
  fiche->TrierSelonColonne(2);
  EXPECT_EQ(fiche->ListeRecherche->topLevelItem(2)->text(0), u"b.sauv.zip"_s);
}

TEST_F(FicheRecherche, LeBoutonRechercherListeChaqueFichierAvecSonIcone) {
  auto fiche = Creer();
  fiche->show();
  QTest::mouseClick(fiche->BtnRechercher, Qt::LeftButton);
  // Read right after the click, before AttendreFin handles any event, so it shows the state set by
  // the start of the search itself.
  EXPECT_TRUE(fiche->BtnArreter->isEnabled());
  AttendreFin(*fiche);
  ASSERT_GT(fiche->ListeRecherche->topLevelItemCount(), 0);
  for (int i = 0; i < fiche->ListeRecherche->topLevelItemCount(); ++i)
    EXPECT_FALSE(fiche->ListeRecherche->topLevelItem(i)->icon(0).isNull()) << i;
}

// Without remembered bounds the window opens centred on the screen at its laid-out size, with them at those
// bounds; in neither case by the mouse that chose the command in the main window.
TEST_F(FicheRecherche, LaFenetreSOuvreAuCentreOuAuxBornesRetenues) {
  QWidget principale;
  principale.setGeometry(50, 50, 500, 400);
  principale.show();
  DefinirFichePrincipale(&principale);
  // A point inside the main window, away from the expected places, so a window placed by the mouse
  // would fail the comparisons.
  DefinirPositionCurseur(QPoint(60, 60));
  // Its destructor undoes the two global settings even when an ASSERT leaves the test early.
  // Declared after principale, it is destroyed first, so the main window pointer is cleared while
  // the widget still exists.
  struct TRendu {
    ~TRendu() {
      ReinitialiserPositionCurseur();
      DefinirFichePrincipale(nullptr);
    }
  } rendu;
  const auto ouvrir = [&] {
    QRect bornes;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* fiche = dynamic_cast<TRechercheFichiers*>(w); fiche && fiche->isVisible()) {
          // Read while the window is open, before the click closes it. If no window was found, the
          // rectangle stays empty, which the ASSERT after the first opening catches.
          bornes = fiche->geometry();
          fiche->BtnAnnuler->click();
        }
    });
    TRechercheFichiers::Executer(ExtensionsBandeau, IPtr<IActionFichierTrouve>(Action.get()), nullptr, nullptr,
                                 QString(), Persistance(FParametres.filePath(u"app.xcfg"_s)));
    return bornes;
  };
  const QRect ecran = QGuiApplication::primaryScreen()->geometry();
  const QRect centree = ouvrir();
  ASSERT_FALSE(centree.isEmpty());
  EXPECT_EQ(centree.x(), ecran.left() + (ecran.width() - centree.width()) / 2);
  EXPECT_EQ(centree.y(), ecran.top() + (ecran.height() - centree.height()) / 2);
  TStockageParametresRechercherBases stockage(Persistance(FParametres.filePath(u"app.xcfg"_s)));
  // Top 40, left 30, height 400, width 500, hence the expected QRect(30, 40, 500, 400). Saved
  // after the first window is closed, so these are the bounds that the second one reads.
  stockage.SetDimensions(40, 30, 400, 500);
  stockage.Sauver();
  EXPECT_EQ(ouvrir(), QRect(30, 40, 500, 400));
}

// The columns fill the list whatever its size: date and size keep theirs, name and folder share the rest.
TEST_F(FicheRecherche, LesColonnesRemplissentLaListe) {
  auto fiche = Creer();
  QTreeWidget* liste = fiche->ListeRecherche;
  const auto remplie = [liste] {
    return liste->columnWidth(0) + liste->columnWidth(1) + liste->columnWidth(2) + liste->columnWidth(3) ==
           liste->viewport()->width();
  };
  fiche->show();
  QApplication::processEvents();
  EXPECT_TRUE(remplie()) << "à l'ouverture";
  for (const int largeur : {700, 900}) {
    fiche->resize(largeur, 500);
    // The new size reaches the list through layout and resize events; without this turn the old
    // widths would be measured.
    QApplication::processEvents();
    EXPECT_TRUE(remplie()) << largeur;
    EXPECT_EQ(liste->columnWidth(3), 115);
  }
}

// The user's keys and mouse on the list: Delete asks, then removes the file and its row; a double click opens.
TEST_F(FicheRecherche, SupprimerAuClavierEtOuvrirParDoubleClic) {
  auto fiche = Creer();
  fiche->ComboRech->setCurrentIndex(fiche->ComboRech->count() - 1);
  fiche->show();
  QTest::mouseClick(fiche->BtnRechercher, Qt::LeftButton);
  AttendreFin(*fiche);
  QTreeWidget* liste = fiche->ListeRecherche;
  ASSERT_EQ(liste->topLevelItem(0)->text(0), u"a.orq"_s);
  // Computed at each call, because rows move when one is deleted. The rectangle is in viewport
  // coordinates, which is why the clicks are sent to the viewport and not to the list.
  const auto centre = [&](int ALigne) { return liste->visualItemRect(liste->topLevelItem(ALigne)).center(); };
  QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, centre(0));
  EXPECT_TRUE(fiche->BtnOuvrirFichier->isEnabled());
  liste->setFocus();
  QTest::keyClick(liste, Qt::Key_Delete);
  EXPECT_EQ(Boites.Boites->Questions,
            QStringList{u"Voulez-vous vraiment supprimer le fichier ?\r\n"_s + Racine + u"/a.orq"_s});
  EXPECT_FALSE(QFile::exists(Racine + u"/a.orq"_s));
  ASSERT_EQ(liste->topLevelItemCount(), 2);
  // Finds the backup's row instead of assuming how its name sorts against the one holding U+FFFD.
  const int sauvegarde = liste->topLevelItem(0)->text(0) == u"b.sauv.zip"_s ? 0 : 1;
  // The view accepts a double click only on the item pressed last, and the last press was on the
  // deleted row. This click makes the backup the pressed item first.
  QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, centre(sauvegarde));
  QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, centre(sauvegarde));
  ASSERT_EQ(Action->Fichiers.size(), 1);
  EXPECT_EQ(Action->Fichiers.first(), Racine + u"/sous/b.sauv.zip"_s);
}

TEST_F(FicheRecherche, UnArretFinitLaLigneParRechercheStoppee) {
  auto fiche = Creer();
  fiche->LancerRecherche();
  // How far the walk got by then varies from run to run, so only the end of the counts line is
  // compared, not its numbers.
  fiche->ArreterRecherche();
  AttendreFin(*fiche);
  EXPECT_TRUE(fiche->PanelTrouve->text().endsWith(u"dossiers parcourus (recherche stoppée...)"_s))
      << fiche->PanelTrouve->text().toStdString();
}

TEST_F(FicheRecherche, UnFichierRefuseLeDitEtLaFenetreReste) {
  auto fiche = Creer();
  fiche->LancerRecherche();
  AttendreFin(*fiche);
  ASSERT_GT(fiche->Lignes().size(), 0u);
  // Action refuses by default: it must be asked once, and the window must then show one message.
  fiche->OuvrirLigne(0);
  ASSERT_EQ(Action->Fichiers.size(), 1);
  ASSERT_EQ(Boites.Boites->Messages.size(), 1);
  EXPECT_EQ(Boites.Boites->Messages.first(), u"Ouverture impossible : aucune base trouvée dans cette archive !"_s);
}

TEST_F(FicheRecherche, UnNomNonUtf8EstSuppimeParSesOctets) {
  auto fiche = Creer();
  fiche->ComboRech->setCurrentIndex(fiche->ComboRech->count() - 1);
  fiche->LancerRecherche();
  AttendreFin(*fiche);
  int32_t ligne = -1;
  for (size_t i = 0; i < fiche->Lignes().size(); ++i)
    if (fiche->Lignes()[i].Chemin == NomLatin1) ligne = static_cast<int32_t>(i);
  ASSERT_GE(ligne, 0);
  // Replaces the question box with an immediate yes, so the deletion goes straight on.
  fiche->ConfirmerSuppression = [](const QString&) { return true; };
  fiche->SupprimerLigne(ligne);
  // Checked with the raw bytes, as a QString path could not name this file.
  EXPECT_NE(::access(NomLatin1.constData(), F_OK), 0);
  EXPECT_EQ(fiche->ListeRecherche->topLevelItemCount(), 2);
}

TEST_F(FicheRecherche, UneSuppressionEchoueeEstDiteEtLaLigneReste) {
  auto fiche = Creer();
  fiche->ComboRech->setCurrentIndex(fiche->ComboRech->count() - 1);
  fiche->LancerRecherche();
  AttendreFin(*fiche);
  int32_t ligne = -1;
  for (size_t i = 0; i < fiche->Lignes().size(); ++i)
    if (fiche->Lignes()[i].Nom == u"b.sauv.zip"_s) ligne = static_cast<int32_t>(i);
  ASSERT_GE(ligne, 0);
  // Gone meanwhile (another program, another user's rights): the deletion fails.
  ASSERT_TRUE(QFile::remove(Racine + u"/sous/b.sauv.zip"_s));
  fiche->ConfirmerSuppression = [](const QString&) { return true; };
  fiche->SupprimerLigne(ligne);
  // The row count stays at three: a row is removed only when its file was really deleted.
  EXPECT_EQ(fiche->ListeRecherche->topLevelItemCount(), 3);
  ASSERT_EQ(Boites.Boites->Messages.size(), 1);
  EXPECT_TRUE(Boites.Boites->Messages.first().startsWith(u"Suppression impossible du fichier "_s));
}

TEST_F(FicheRecherche, LaFenetreFermeePendantLaRechercheArreteLeParcours) {
  auto fiche = Creer();
  fiche->LancerRecherche();
  // The walk is joined by the window's destruction, whatever its progress.
  fiche.reset();
  // Nothing to compare: the test passes if the destruction above returns without blocking or
  // crashing.
  SUCCEED();
}
