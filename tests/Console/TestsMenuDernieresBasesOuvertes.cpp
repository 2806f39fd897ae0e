// The "Rouvrir une base" entries: captions with the file's date, a missing file kept hidden with its index, the
// separator and the settings item, the count shown, a blocked refresh, and the base behind a clicked entry.

#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Console/Menus/MenuDernieresBasesOuvertes.h"
#include "Plateforme/Format.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Stands in for the stored list of recent bases: tests fill its public fields directly and the
// menu reads them through the interface. Nothing is signalled when a field changes, so a test
// calls ActualiserMenus afterwards.
class TDernieresBasesEssai : public TObjetInterfacable, public IGestionDernieresBasesOuvertes {
  ORQ_INTERFACES(TDernieresBasesEssai, TObjetInterfacable, IGestionDernieresBasesOuvertes)

 public:
  TDernieresBasesEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t GetMaxBasesVisibles() override { return Visibles; }
  // Records the number sent without applying it to Visibles, so a test can tell what the menu sent
  // from what it was told to show.
  void SetMaxBasesVisibles(int32_t AMax) override { Envoyes << AMax; }
  int32_t GetMaxBasesMemorisees() override { return 10; }
  int32_t NombreBases() override { return static_cast<int32_t>(Bases.size()); }
  // QStringList::value returns an empty string for an index out of range, where operator[] would
  // assert.
  QString NomFichierBase(int32_t AIndex) override { return Bases.value(AIndex); }
  QStringList Bases;
  int32_t Visibles = 4;
  QList<int32_t> Envoyes;
};

// Gives each test one menu of each kind, both filled by the same manager. The manager is a local
// of the test, so it is destroyed before the menus and Cliques, which it reaches through plain
// pointers and a captured this.
class MenuDernieresBases : public ::testing::Test {
 protected:
  // Opening for writing is enough to create the file, empty; the QFile closes it on return, so the
  // menu finds an existing file at the path.
  QString Fichier(const QString& ANom) {
    const QString chemin = FDossier.filePath(ANom);
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return chemin;
  }
  std::unique_ptr<TGestionMenuDernieresBasesOuvertes> Creer(TypeOptionsMenuDernieresBasesOuvertes AOptions = {}) {
    return std::make_unique<TGestionMenuDernieresBasesOuvertes>(
        IPtr<IGestionDernieresBasesOuvertes>(Dernieres.get()), QList<QMenu*>{&Sous}, QList<QMenu*>{&Popup}, AOptions,
        [this](QAction* AEntree) { Cliques << AEntree; });
  }
  // Separators are written "-" so that their position shows in the compared list.
  static QStringList Captions(const QMenu& AMenu, bool AVisiblesSeulement) {
    QStringList captions;
    for (const QAction* a : AMenu.actions())
      if (!AVisiblesSeulement || a->isVisible()) captions << (a->isSeparator() ? u"-"_s : a->text());
    return captions;
  }

  QTemporaryDir FDossier;
  IPtr<TDernieresBasesEssai> Dernieres = CreerInterface<TDernieresBasesEssai>();
  QMenu Sous;
  TQzPopupMenu Popup;
  QList<QAction*> Cliques;
};

TEST_F(MenuDernieresBases, SansBaseUnSeparateurCacheEtLeParametrage) {
  auto menu = Creer();
  menu->ActualiserMenus();
  // The casts give both addresses one type, which the braced list needs since Popup is of a
  // derived class.
  for (const QMenu* m : {static_cast<const QMenu*>(&Sous), static_cast<const QMenu*>(&Popup)}) {
    ASSERT_EQ(m->actions().size(), 2);
    EXPECT_TRUE(m->actions().at(0)->isSeparator());
    EXPECT_FALSE(m->actions().at(0)->isVisible());
    EXPECT_EQ(m->actions().at(1)->text(), u"Paramétrage..."_s);
    EXPECT_TRUE(m->actions().at(1)->isVisible());
  }
}

TEST_F(MenuDernieresBases, DateEtCheminEtFichierAbsentCacheAvecSonIndex) {
  const QString present = Fichier(u"a.orq"_s);
  FormatSettings().ShortDateFormat = u"dd/mm/yyyy"_s;
  // At 10:26, so that minutes shown for the month would show.
  {
    // QFile sets a file's time only while it is open; the block closes it before the menu reads
    // the date.
    QFile f(present);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 12, 18), QTime(10, 26)), QFileDevice::FileModificationTime));
  }
  const QString absent = FDossier.filePath(u"parti.orq"_s);
  const QString autre = Fichier(u"c.orq"_s);
  Dernieres->Bases = {present, absent, autre};
  auto menu = Creer();
  menu->ActualiserMenus();
  // Month 12 and minute 26 differ, so a format that took "mm" for minutes would give 18/26/2026
  // here.
  const QString date = u"18/12/2026"_s;
  // Three bases, the separator and the settings item make five: the missing file still takes its
  // place.
  ASSERT_EQ(Popup.actions().size(), 5);
  EXPECT_EQ(Popup.actions().at(0)->text(), Format(u"%s: %s"_s, {date, present}));
  // With no file to date, the caption is the path alone.
  EXPECT_EQ(Popup.actions().at(1)->text(), absent);
  EXPECT_FALSE(Popup.actions().at(1)->isVisible());
  // Tag holds the position in Bases, hidden entries counted: "c.orq" keeps 2 although it is the
  // second one visible.
  EXPECT_EQ(static_cast<TMenuItem*>(Popup.actions().at(1))->Tag, 1);
  EXPECT_EQ(static_cast<TMenuItem*>(Popup.actions().at(2))->Tag, 2);
  EXPECT_TRUE(Popup.actions().at(3)->isSeparator());
  EXPECT_TRUE(Popup.actions().at(3)->isVisible());
  EXPECT_EQ(Captions(Sous, true), Captions(Popup, true));
  // The entry after the missing one still opens its own base.
  Popup.actions().at(2)->trigger();
  ASSERT_EQ(Cliques.size(), 1);
  EXPECT_EQ(menu->GetBaseDuMenuReouvrir(Cliques.first()), autre);
}

TEST_F(MenuDernieresBases, SansVerifierLeFichierTousVisibles) {
  // The file is not created: with this option its entry is shown all the same, by its path without
  // a date.
  Dernieres->Bases = {FDossier.filePath(u"distant.orq"_s)};
  auto menu = Creer({ODB_SansVerifierExistanceFichier});
  menu->ActualiserMenus();
  EXPECT_TRUE(Popup.actions().at(0)->isVisible());
  EXPECT_EQ(Popup.actions().at(0)->text(), FDossier.filePath(u"distant.orq"_s));
}

// A path holding "&" reads whole in the menu: the menu draws no shortcut mark inside it.
TEST_F(MenuDernieresBases, UneEsperluetteDuCheminSeLitTelleQuelle) {
  Dernieres->Bases = {FDossier.filePath(u"R&D/Lycée & collège.orq"_s)};
  auto menu = Creer({ODB_SansVerifierExistanceFichier});
  menu->ActualiserMenus();
  // Qt takes a single "&" in an action's text as a shortcut mark and "&&" as a plain one;
  // iconText, derived from the text, turns the pair back into one.
  EXPECT_EQ(Popup.actions().at(0)->text(), FDossier.filePath(u"R&&D/Lycée && collège.orq"_s));
  EXPECT_EQ(Popup.actions().at(0)->iconText(), FDossier.filePath(u"R&D/Lycée & collège.orq"_s));
}

TEST_F(MenuDernieresBases, TroisAffichesSurCinqGardes) {
  for (int i = 0; i < 5; ++i) Dernieres->Bases << Fichier(u"b%1.orq"_s.arg(i));
  Dernieres->Visibles = 3;
  auto menu = Creer();
  menu->ActualiserMenus();
  // Three entries, the separator and the settings item: five actions, where showing all five bases
  // would give seven.
  EXPECT_EQ(Popup.actions().size(), 5);
  EXPECT_EQ(Sous.actions().size(), 5);
}

TEST_F(MenuDernieresBases, BloqueUnRafraichissementNeChangeRien) {
  Dernieres->Bases = {Fichier(u"a.orq"_s)};
  auto menu = Creer();
  menu->ActualiserMenus();
  // The list holds the action pointers, so comparing it later also shows that the items were not
  // rebuilt with the same captions.
  const QList<QAction*> avant = Popup.actions();
  menu->BloquerActualisation(true);
  Dernieres->Bases << Fichier(u"b.orq"_s);
  menu->ActualiserMenus();
  EXPECT_EQ(Popup.actions(), avant);
  menu->BloquerActualisation(false);
  menu->ActualiserMenus();
  // Two bases, the separator and the settings item.
  EXPECT_EQ(Popup.actions().size(), 4);
}

TEST_F(MenuDernieresBases, LeParametrageEnvoieLeNombreChoisi) {
  auto menu = Creer();
  int32_t propose = 0;
  int32_t maximum = 0;
  // The callback gets the current count by reference and writes the choice over it, so the
  // proposed value is copied first; returning true confirms the choice.
  menu->ChoisirNombre = [&](int32_t& ANombre, int32_t AMax) {
    propose = ANombre;
    maximum = AMax;
    ANombre = 7;
    return true;
  };
  menu->ActualiserMenus();
  Popup.actions().last()->trigger();
  EXPECT_EQ(propose, 4);
  EXPECT_EQ(maximum, 10);
  EXPECT_EQ(Dernieres->Envoyes, QList<int32_t>{7});
  // Returning false cancels: Envoyes keeps its single entry from the first click.
  menu->ChoisirNombre = [](int32_t&, int32_t) { return false; };
  Popup.actions().last()->trigger();
  EXPECT_EQ(Dernieres->Envoyes.size(), 1);
}

// The count goes to the server: without the login the dialog does not open and nothing is sent.
TEST_F(MenuDernieresBases, LeParametrageDemandeDAbordLIdentification) {
  auto menu = Creer();
  int ouvertures = 0;
  menu->ChoisirNombre = [&](int32_t& ANombre, int32_t) {
    ++ouvertures;
    ANombre = 7;
    return true;
  };
  bool identifie = false;
  int demandes = 0;
  // Captures by reference, so changing identifie between the two clicks changes the answer without
  // installing a new callback.
  menu->Authentifier = [&] {
    ++demandes;
    return identifie;
  };
  menu->ActualiserMenus();
  Popup.actions().last()->trigger();
  EXPECT_EQ(demandes, 1);
  EXPECT_EQ(ouvertures, 0);
  EXPECT_TRUE(Dernieres->Envoyes.isEmpty());
  // The refusal is not kept: the next click asks again, and this time the dialog opens and 7 is
  // sent.
  identifie = true;
  Popup.actions().last()->trigger();
  EXPECT_EQ(ouvertures, 1);
  EXPECT_EQ(Dernieres->Envoyes, QList<int32_t>{7});
}

}  // namespace
