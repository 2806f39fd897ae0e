// The sample databases: the folders and files of MesBasesExemples, the search of "ExConfig.ini" below the
// program's folder (links not followed, depth bounded), its "Base_" sections, and the choice among several.

#include "Console/Pages/ImplGestionOuvertureBasesExemples.h"
#include "Dialogues/ListeSelec/ListeSelec.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/ListeSelec/QzSelec.h"
#include "Objets/DictionnaireExtensions.h"

#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Creates the parent folders first, because opening a file for writing does not create them. A
// failed ASSERT_TRUE leaves only this helper, so the calling test goes on with the failure
// recorded.
void EcrireFichierExemple(const QString& AChemin, const QByteArray& AContenu = "x") {
  QDir().mkpath(QFileInfo(AChemin).path());
  QFile fichier(AChemin);
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  fichier.write(AContenu);
}

// Path and archive flag go into one text, such as "…/Lycée.zip archive", so that a single list
// comparison checks both, and the order too.
QStringList NomsBasesExemples(const QList<TypeBaseExemple>& ABases) {
  QStringList noms;
  for (const TypeBaseExemple& base : ABases) noms << base.NomFichier + (base.EstUneArchive ? u" archive"_s : u""_s);
  return noms;
}

// Stands in for the code that opens a sample: it only notes the path received, in call order, so a
// test can tell which sample was chosen and how many times.
class TOuvreurBasesExemples : public TObjetInterfacable, public IGestionOuvertureFichierBaseExemple {
  ORQ_INTERFACES(TOuvreurBasesExemples, TObjetInterfacable, IGestionOuvertureFichierBaseExemple)

 public:
  TOuvreurBasesExemples() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void OuvrirBaseExemple(const TypeBaseExemple& ABase) override { Ouvertes << ABase.NomFichier; }
  QStringList Ouvertes;
};

// Takes the place of the message boxes: each call is noted and answered mrOk at once, so no modal
// box waits for a user during the tests.
class TMessagesBasesExemples : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TMessagesBasesExemples, TObjetInterfacable, IGestionMessageSimple)

 public:
  TMessagesBasesExemples() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t MessageSimple(bool, const QString& AMessage, const QString& ATitre, TypeGenreMessageSimple AGenre,
                        TypeBoutonsMessageSimple, QWidget*, bool, bool, uint8_t, TypeOptionsMessageSimple) override {
    // Gives "kind|title|text", so an empty title shows as "3||Aucune…". Title and text are passed
    // to one arg call, which keeps a "%" sequence in the title from being taken as a place marker.
    Notes << u"%1|%2|%3"_s.arg(static_cast<int>(AGenre)).arg(ATitre, AMessage);
    return mrOk;
  }
  int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString&, int32_t, TypeGenreMessageSimple,
                                 TypeBoutonsMessageSimple, bool, uint8_t, TypeOptionsMessageSimple) override {
    Notes << AMessage;
    return mrOk;
  }
  bool GetIndicateur() override { return false; }
  QStringList Notes;
};

// Each test gets its own temporary folder, removed with the fixture. FRacine ends with a slash, so
// relative paths are simply appended to it.
class BasesExemples : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    FRacine = FDossier.path() + u'/';
  }
  // AListe holds files or folders separated by semicolons; AIgnorer set to true leaves out the
  // samples that ExConfig.ini declares.
  TypeOptionsCommunProduits_PersonnalisationBasesExemples Mes(const QString& AListe, bool AIgnorer) {
    return {AListe, AIgnorer};
  }
  QTemporaryDir FDossier;
  QString FRacine;
};

}  // namespace

TEST_F(BasesExemples, MesBasesExemplesSeules) {
  EcrireFichierExemple(FRacine + u"mes/Collège.orq"_s);
  EcrireFichierExemple(FRacine + u"mes/Lycée.orq"_s);
  EcrireFichierExemple(FRacine + u"mes/notes.txt"_s);
  // A folder whose name ends in ".orq" must not be taken for a sample file.
  QDir().mkpath(FRacine + u"mes/dossier.orq"_s);
  // This section is valid, so the missing notes.txt in the first list shows that the ignore flag
  // works, not that the ini file had nothing to give.
  EcrireFichierExemple(FRacine + u"bin/ExConfig.ini"_s, "[Base_1]\nChemin=../mes/notes.txt\n");
  // The absent folder and the empty item after the last semicolon add nothing and raise no error.
  auto bases = TGestionOuvertureBasesExemples::ListeBasesExemples(
      Mes(FRacine + u"mes;"_s + FRacine + u"absent;"_s, true), FRacine + u"bin"_s);
  QStringList noms = NomsBasesExemples(bases);
  // Sorted so that the test does not depend on the order in which the folder is read.
  std::sort(noms.begin(), noms.end());
  EXPECT_EQ(noms, (QStringList{FRacine + u"mes/Collège.orq"_s, FRacine + u"mes/Lycée.orq"_s}));
  for (const TypeBaseExemple& base : bases) EXPECT_TRUE(base.Description.isEmpty());

  // A file item is kept as written; the official list follows unless ignored.
  bases = TGestionOuvertureBasesExemples::ListeBasesExemples(Mes(FRacine + u"mes/notes.txt"_s, false),
                                                             FRacine + u"bin"_s);
  // The same path comes twice, once from the item and once from "../mes/notes.txt" resolved
  // against bin: the two sources are joined without removing duplicates.
  EXPECT_EQ(NomsBasesExemples(bases), (QStringList{FRacine + u"mes/notes.txt"_s, FRacine + u"mes/notes.txt"_s}));
}

TEST_F(BasesExemples, ExConfigDeuxNiveauxPlusBas) {
  EcrireFichierExemple(FRacine + u"bin/a/vide/rien.txt"_s);
  EcrireFichierExemple(FRacine + u"bin/b/c/ExConfig.ini"_s);
  EXPECT_EQ(TGestionOuvertureBasesExemples::ChercherExConfig(FRacine + u"bin/"_s), FRacine + u"bin/b/c/ExConfig.ini"_s);
  // With a second file in the starting folder itself, the nearer one wins over bin/b/c. The
  // starting folder is also given here without its final slash, which must make no difference.
  EcrireFichierExemple(FRacine + u"bin/ExConfig.ini"_s);
  EXPECT_EQ(TGestionOuvertureBasesExemples::ChercherExConfig(FRacine + u"bin"_s), FRacine + u"bin/ExConfig.ini"_s);
  EXPECT_EQ(TGestionOuvertureBasesExemples::ChercherExConfig(FRacine + u"absent/"_s), QString());
}

// A link back up the tree ends; a file reachable only through a link, or below the depth bound, is not found.
TEST_F(BasesExemples, ExConfigNeSuitPasLesLiensEtSArreteEnProfondeur) {
  // Two links are laid: "boucle" leads back to bin and would make a search that follows it go
  // round, while "lien" leads to a folder outside that does hold an ExConfig.ini.
  QDir().mkpath(FRacine + u"bin/a"_s);
  ASSERT_TRUE(QFile::link(FRacine + u"bin"_s, FRacine + u"bin/a/boucle"_s));
  EcrireFichierExemple(FRacine + u"ailleurs/ExConfig.ini"_s);
  ASSERT_TRUE(QFile::link(FRacine + u"ailleurs"_s, FRacine + u"bin/lien"_s));
  EXPECT_EQ(TGestionOuvertureBasesExemples::ChercherExConfig(FRacine + u"bin/"_s), QString());

  // One "n/" per allowed level puts the file exactly at the bound, where it is still found; one
  // more level puts it out of reach.
  QString profond = FRacine + u"p/"_s;
  for (int i = 0; i < TGestionOuvertureBasesExemples::ProfondeurMaxExConfig; ++i) profond += u"n/"_s;
  EcrireFichierExemple(profond + u"ExConfig.ini"_s);
  EXPECT_EQ(TGestionOuvertureBasesExemples::ChercherExConfig(FRacine + u"p/"_s), profond + u"ExConfig.ini"_s);
  // The file at the bound has to go first, otherwise it would be found again and the deeper one
  // would not be tested.
  ASSERT_TRUE(QFile::remove(profond + u"ExConfig.ini"_s));
  EcrireFichierExemple(profond + u"n/ExConfig.ini"_s);
  EXPECT_EQ(TGestionOuvertureBasesExemples::ChercherExConfig(FRacine + u"p/"_s), QString());
}

TEST_F(BasesExemples, LesSectionsBaseDeExConfig) {
  EcrireFichierExemple(FRacine + u"bin/Exemples/Collège.orq"_s);
  EcrireFichierExemple(FRacine + u"bin/Exemples/Lycée.zip"_s);
  // The text starts with a UTF-8 byte order mark and a comment line, which the reading must get
  // past. Paths are relative to the ini file's folder: from bin/install, "../Exemples" is
  // bin/Exemples.
  EcrireFichierExemple(FRacine + u"bin/install/ExConfig.ini"_s,
                       "\xEF\xBB\xBF; exemples\n"
                       "[base_minuscule]\nChemin=../Exemples/Collège.orq\n"
                       "[Base_Absente]\nChemin=../Exemples/Absent.orq\n"
                       "[Base_Sans]\n"
                       "[Autre]\nChemin=../Exemples/Collège.orq\n"
                       "[Base_Archive]\nChemin=../Exemples/Lycée.zip\nArchive=1\n"
                       "[Base_College]\nChemin=../Exemples/Collège.orq\nArchive=0\n");
  // Four sections drop out: a lower-case prefix, a file that does not exist, no Chemin, and no
  // "Base_" prefix. Archive=1 sets the flag and Archive=0 does not.
  const auto bases = TGestionOuvertureBasesExemples::ListeBasesExemples(Mes(QString(), true), FRacine + u"bin"_s);
  EXPECT_EQ(NomsBasesExemples(bases),
            (QStringList{FRacine + u"bin/Exemples/Lycée.zip archive"_s, FRacine + u"bin/Exemples/Collège.orq"_s}));
}

// Puts test doubles in process-wide places, the message service and the choice function, and
// changes the shared options; TearDown must undo all three or later tests would see them.
class OuvertureBasesExemples : public BasesExemples {
 protected:
  void SetUp() override {
    BasesExemples::SetUp();
    FOuvreur = CreerInterface<TOuvreurBasesExemples>();
    FMessages = CreerInterface<TMessagesBasesExemples>();
    FPile = CreerInterface<TPileGestionMessageSimple>(IPtr<IGestionMessageSimple>(FMessages.get()));
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID,
                                                       IPtr<IPileGestionMessageSimple>(FPile.get()));
    // Kept before the replacement below. The new function captures this fixture, so it must not
    // stay in place once the fixture is destroyed.
    FChoixOrigine = TGestionOuvertureBasesExemples::ChoixBaseExemple();
    TGestionOuvertureBasesExemples::ChoixBaseExemple() = [this](const QString& ATitre, const QStringList& ANoms) {
      Choix << ATitre + u": "_s + ANoms.join(u", "_s);
      return Reponse;
    };
  }
  void TearDown() override {
    TGestionOuvertureBasesExemples::ChoixBaseExemple() = FChoixOrigine;
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    PublicationOptionsCommunProduits().Reinitialiser();
  }
  // Goes through the published options, as Ouvrir takes no list itself. ExConfig.ini is ignored,
  // so the samples are exactly those of AMesBases.
  void Ouvrir(const QString& AMesBases) {
    PublicationOptionsCommunProduits().Modifier([&AMesBases](TypeOptionsCommunProduits& o) {
      o.PersonnalisationBasesExemples = {AMesBases, true};
    });
    TGestionOuvertureBasesExemples::Ouvrir(IPtr<IGestionOuvertureFichierBaseExemple>(FOuvreur.get()));
  }
  IPtr<TOuvreurBasesExemples> FOuvreur;
  IPtr<TMessagesBasesExemples> FMessages;
  IPtr<TPileGestionMessageSimple> FPile;
  TChoixBaseExemple FChoixOrigine;
  QStringList Choix;
  // The row the replaced choice answers; -1 is a cancel, so by default an unexpected question
  // opens nothing.
  int32_t Reponse = -1;
};

TEST_F(OuvertureBasesExemples, AucuneUneOuPlusieurs) {
  Ouvrir(FRacine + u"absent"_s);
  // The box's two lines, then where the samples were looked for.
  ASSERT_EQ(FMessages->Notes.size(), 1);
  EXPECT_TRUE(FMessages->Notes.first().startsWith(
      u"3||Aucune base exemple trouvée !\r\nVeuillez installer de nouveau le logiciel.\r\n\r\nLes bases exemples sont cherchées"_s))
      << FMessages->Notes.first().toStdString();
  EXPECT_TRUE(FMessages->Notes.first().contains(u"« ExConfig.ini »"_s));
  EXPECT_TRUE(FOuvreur->Ouvertes.isEmpty());

  // A single sample is opened directly, without the choice being asked.
  EcrireFichierExemple(FRacine + u"a/Collège.orq"_s);
  Ouvrir(FRacine + u"a/Collège.orq"_s);
  EXPECT_EQ(FOuvreur->Ouvertes, QStringList{FRacine + u"a/Collège.orq"_s});
  EXPECT_TRUE(Choix.isEmpty());
}

// Two samples of one name give two alike rows; the row chosen decides, a cancel opens nothing.
TEST_F(OuvertureBasesExemples, LaLigneChoisieDecide) {
  EcrireFichierExemple(FRacine + u"a/Collège.orq"_s);
  EcrireFichierExemple(FRacine + u"b/Collège.orq"_s);
  const QString liste = FRacine + u"a/Collège.orq;"_s + FRacine + u"b/Collège.orq"_s;
  // Row 1 is the copy in folder b. The names shown are identical, so only the row number can tell
  // the two apart.
  Reponse = 1;
  Ouvrir(liste);
  EXPECT_EQ(Choix, QStringList{u"Bases exemples: Collège.orq, Collège.orq"_s});
  EXPECT_EQ(FOuvreur->Ouvertes, QStringList{FRacine + u"b/Collège.orq"_s});
  Reponse = -1;
  Ouvrir(liste);
  // Still the one opening from before: the cancel adds none, and shows no message either.
  EXPECT_EQ(FOuvreur->Ouvertes.size(), 1);
  EXPECT_TRUE(FMessages->Notes.isEmpty());
}

// The console's own choice is the selection dialog titled "Bases exemples": Valider answers the row chosen,
// Annuler -1.
TEST(ChoixBaseExemple, LaListeRendLaLigneChoisie) {
  // Prepares the user's action before the dialog exists. The choice blocks until its dialog
  // closes, so the timer fires inside the dialog's own event loop, looking every 10 ms and giving
  // up after 300 tries, about 3 seconds.
  auto agir = [](int32_t ALigne) {
    auto* attente = new QTimer;
    attente->setInterval(10);
    QObject::connect(attente, &QTimer::timeout, attente, [attente, ALigne, essais = 0]() mutable {
      TQzSelec* selec = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = dynamic_cast<TQzSelec*>(w); s && s->isVisible()) selec = s;
      if (!selec) {
        if (++essais > 300) {
          ADD_FAILURE() << "dialogue introuvable";
          attente->deleteLater();
        }
        return;
      }
      // Deletion is deferred because this function belongs to the timer's connection: deleting the
      // timer at once would destroy the captures, ALigne among them, while they are still in use.
      attente->deleteLater();
      EXPECT_EQ(selec->windowTitle(), u"Bases exemples"_s);
      if (ALigne < 0) {
        selec->Fermer(mrCancel);
        return;
      }
      const int32_t lignes[] = {ALigne};
      // A click selects the row and, in a single choice, checks it.
      selec->Liste()->SetLignesSelectionnees(lignes);
      selec->Liste()->SetLignesCochees(lignes);
      selec->BoutonValiderClick();
    });
    attente->start();
  };
  const QStringList noms{u"Collège.orq"_s, u"Collège.orq"_s, u"Lycée.orq"_s};
  // Must come before the call, which does not return until the dialog is closed. Rows 0 and 1 have
  // the same name, so the answer 1 shows that the row is returned rather than looked up by name,
  // which would give 0.
  agir(1);
  EXPECT_EQ(TGestionOuvertureBasesExemples::ChoixBaseExemple()(u"Bases exemples"_s, noms), 1);
  agir(-1);
  EXPECT_EQ(TGestionOuvertureBasesExemples::ChoixBaseExemple()(u"Bases exemples"_s, noms), -1);
}
