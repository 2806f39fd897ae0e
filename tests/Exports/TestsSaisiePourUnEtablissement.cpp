// The destination lines per establishment: the URL rule, the folder checked by the server's chooser (once the
// typing pauses), the label in red with its reason, the table's verdict, and what the table stores back.

#include "ExportsEssai.h"

#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "Exports/SaisiePourUnEtablissement.h"
#include "Exports/VerificationSaisieDifferee.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace exports_essai;
using namespace Qt::StringLiterals;

namespace {

// A chooser whose folders are those of a list; it records what it was asked.
class TChoixRepertoireEssai : public TObjetInterfacable, public IGUIChoixRepertoire {
  ORQ_INTERFACES(TChoixRepertoireEssai, TObjetInterfacable, IGUIChoixRepertoire)

 public:
  TChoixRepertoireEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool ChoisirRepertoire(QString& AChemin, bool AConvertirEnUNC, const QString& ATitre,
                         const QString& ALabelBouton) override {
    // The request is recorded before the answer, so a cancelled one is kept too, and AChemin still
    // holds the path the caller proposed. The parts are path|UNC flag|title|button label.
    Demandes << AChemin + u'|' + QString::number(AConvertirEnUNC) + u'|' + ATitre + u'|' + ALabelBouton;
    // An empty Choix plays the user who cancels: the result is false and AChemin is left as it
    // was.
    if (Choix.isEmpty()) return false;
    AChemin = Choix;
    return true;
  }
  bool TesterAcces(const QString& AChemin, bool AVerifierDroitEcrire) override {
    // The flag is written as 1 or 0 after the path. The path is compared exactly, blanks included,
    // so " D:\Exports " and "D:\Exports" are two different folders here.
    Tests << AChemin + u'|' + QString::number(AVerifierDroitEcrire);
    return Valides.contains(AChemin);
  }
  void Explorer(const QString&) override {}
  QStringList Valides, Tests, Demandes;
  QString Choix;
};

TEST(SaisieURL, LaRegleDesURL) {
  const struct {
    const char16_t* Url;
    bool Valide;
  } cas[] = {{u"HTTPS://x.fr", true},       {u"https://x.fr:443", true},   {u"https://x.fr/chemin?q=1", true},
             {u"http://x.fr", false},        {u"https://", false},          {u"HTTPS://", false},
             {u"https://x.fr:8443", false},  {u"pas une adresse", false},   {u"", false},
             {u"ftp://x.fr", false},         {u"https://:443", false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(QString::fromUtf16(c.Url).toStdString());
    EXPECT_EQ(TSaisieURLPourUnEtablissement::EstUneURLValide(QString::fromUtf16(c.Url)), c.Valide);
  }
}

TEST(SaisieURL, LaLigneDitPourquoiElleRefuse) {
  QWidget parent;
  parent.resize(500, 200);
  int notifications = 0;
  // The line is placed at y = 10 for establishment 7, with no starting value; the callback only
  // counts the notifications.
  TSaisieURLPourUnEtablissement ligne(&parent, 10, 7, u"Collège (0000000A)"_s, QString(), [&] { ++notifications; });
  EXPECT_EQ(ligne.Panel()->geometry(), QRect(0, 10, 500, ligne.Hauteur()));
  EXPECT_GE(ligne.Hauteur(), 40);
  EXPECT_EQ(ligne.Label()->x(), 40);
  EXPECT_EQ(ligne.Edit()->x(), 40);
  // The field keeps a margin of 40 on each side: 500 - 80 = 420 wide, starting at x = 40 like the
  // label.
  EXPECT_EQ(ligne.Edit()->width(), 500 - 80);
  EXPECT_GT(ligne.Edit()->y(), ligne.Label()->y());
  // The URL rule needs no server, so the verdict is expected straight after the last key, unlike
  // that of a typed folder.
  QTest::keyClicks(ligne.Edit(), u"http://x.fr"_s);
  EXPECT_FALSE(ligne.EstOK());
  EXPECT_EQ(ligne.Label()->GetHint(),
            "URL mal formée (doit commencer par \"https://\" et seul le port 443 est autorisé)");
  EXPECT_EQ(ligne.Label()->Police().Color, 0x0000FF);
  // An empty field has a reason of its own, distinct from that of a malformed URL.
  ligne.Edit()->clear();
  EXPECT_EQ(ligne.Label()->GetHint(), "URL obligatoire pour activer l'export de cet établissement");
  // Setting the value trims spaces and tabs at both ends, and the field itself shows the trimmed
  // text. A valid value also clears the hint and turns the label back to black.
  ligne.SetLaValeurSaisie(u"  https://ent.fr \t"_s);
  EXPECT_EQ(ligne.Edit()->text(), "https://ent.fr");
  EXPECT_TRUE(ligne.EstOK());
  EXPECT_EQ(ligne.Label()->GetHint(), "");
  EXPECT_EQ(ligne.Label()->Police().Color, clBlack);
  // Typing, clearing and setting the value change the text more than twice in all; the exact
  // number of notifications is left open.
  EXPECT_GT(notifications, 2);
  // A disabled line counts as acceptable, whatever it holds.
  ligne.SetLaValeurSaisie(QString());
  ligne.Activer(false);
  EXPECT_TRUE(ligne.EstOK());
}

TEST(SaisiePath, LeDossierEstJugeTelQueTapeEtGardeSansBlancs) {
  QWidget parent;
  parent.resize(500, 200);
  const auto choix = CreerInterface<TChoixRepertoireEssai>();
  // The valid folder is listed with its blanks, so the line passes only if it sends the text to
  // the chooser exactly as typed.
  choix->Valides << u" D:\\Exports "_s;
  TSaisiePathPourUnEtablissement ligne(&parent, 0, 3, u"Lycée"_s, QString(), IPtr<IGUIChoixRepertoire>(choix.get()), {});
  // x + width - 1 is the last pixel column of the field, so the button must start beyond it; the
  // next check keeps it inside the parent's 500 pixels.
  EXPECT_GT(ligne.Bouton()->x(), ligne.Edit()->x() + ligne.Edit()->width() - 1);
  EXPECT_LE(ligne.Bouton()->x() + ligne.Bouton()->width(), 500);
  // Text put in by setText is judged at once; the wait shown in the next test concerns keys typed
  // by the user.
  ligne.Edit()->setText(u" D:\\Exports "_s);
  EXPECT_TRUE(ligne.EstOK());
  // The final 1 shows that the right to write was asked for, not just the existence of the folder.
  EXPECT_EQ(choix->Tests.last(), " D:\\Exports |1");
  // The trimming happens when the value is read: the field and the check keep the blanks, the
  // value given out does not.
  EXPECT_EQ(ligne.LaValeurSaisie(), "D:\\Exports");
  ligne.Edit()->setText(u"D:\\Ailleurs"_s);
  EXPECT_FALSE(ligne.EstOK());
  EXPECT_EQ(ligne.Label()->GetHint(), "Répertoire inexistant ou inaccessible en écriture");
  // Blanks alone count as no folder at all, hence the "obligatoire" reason rather than the one for
  // a missing folder.
  ligne.Edit()->setText(u"   "_s);
  EXPECT_EQ(ligne.Label()->GetHint(), "Répertoire obligatoire pour activer l'export de cet établissement");

  // Browsing: titled "Exporter dans :", the chosen folder becomes the text and is checked.
  choix->Choix = u"E:\\Choisi"_s;
  // The chosen folder is checked like another text, so it must be among the valid ones for the
  // line to be accepted after browsing.
  choix->Valides << u"E:\\Choisi"_s;
  QTest::mouseClick(ligne.Bouton(), Qt::LeftButton);
  // The field still held three blanks, and they are handed to the chooser untouched. The 0 means
  // no conversion to UNC, and the button label is empty.
  EXPECT_EQ(choix->Demandes.value(0), "   |0|Exporter dans :|");
  EXPECT_EQ(ligne.Edit()->text(), "E:\\Choisi");
  EXPECT_TRUE(ligne.EstOK());
  ligne.Activer(false);
  EXPECT_FALSE(ligne.Bouton()->isEnabled());
}

// Typed, the folder waits for a pause or for the field to be left before the server judges it: every key kept,
// the line not usable meanwhile.
TEST(SaisiePath, LeDossierTapeNEstJugeQuALaPauseOuEnQuittantLeChamp) {
  // With manual timers the pause ends only when the test calls Echoir, so the result does not
  // depend on the speed of the machine.
  TMinuterieFenetre::DefinirManuelles(true);
  QWidget parent;
  parent.resize(500, 200);
  const auto choix = CreerInterface<TChoixRepertoireEssai>();
  choix->Valides << u"/srv/orq/Exports"_s;
  int notifications = 0;
  TSaisiePathPourUnEtablissement ligne(&parent, 0, 3, u"Lycée"_s, QString(), IPtr<IGUIChoixRepertoire>(choix.get()),
                                      [&] { ++notifications; });
  parent.show();
  ligne.Edit()->setFocus();
  // Forgets checks made while the line was being built, so that the list below holds only those
  // caused by typing.
  choix->Tests.clear();
  QTest::keyClicks(ligne.Edit(), u"/srv/orq/Exports"_s, Qt::NoModifier, 50);
  EXPECT_EQ(ligne.Edit()->text(), "/srv/orq/Exports");
  EXPECT_TRUE(choix->Tests.isEmpty());
  EXPECT_FALSE(ligne.EstOK());
  // "/srv/orq/Exports" has 16 characters, and each key notifies the owner although no check has
  // been made. The owner can thus see at once that the line is not usable.
  EXPECT_EQ(notifications, 16);
  // The end of the pause triggers a single check, on the whole text and not on the partial paths
  // typed on the way.
  ASSERT_TRUE(ligne.Verification()->Minuterie().Echoir());
  EXPECT_EQ(choix->Tests, QStringList{u"/srv/orq/Exports|1"_s});
  EXPECT_TRUE(ligne.EstOK());
  QTest::keyClicks(ligne.Edit(), u"/x"_s, Qt::NoModifier, 50);
  // Return ends the wait without the timer. The list gains one check, for "/srv/orq/Exports/x";
  // the intermediate "/srv/orq/Exports/" is never sent.
  QTest::keyClick(ligne.Edit(), Qt::Key_Return);
  EXPECT_EQ(choix->Tests, (QStringList{u"/srv/orq/Exports|1"_s, u"/srv/orq/Exports/x|1"_s}));
  EXPECT_FALSE(ligne.EstOK());
  EXPECT_EQ(ligne.Label()->GetHint(), "Répertoire inexistant ou inaccessible en écriture");
  // The setting is static and outlives this test, so it is put back for those that follow.
  TMinuterieFenetre::DefinirManuelles(false);
}

class TableauSaisie : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
  // Essai.Infos() knowing the connection was made.
  void SetUp() override { ASSERT_TRUE(Essai.Connecter()); }
  TConsoleExportsEssai Essai;
  QWidget Parent;
};

TEST_F(TableauSaisie, LesLignesSuiventLesEtablissementsEtUneSuffit) {
  Parent.resize(600, 300);
  int changements = 0;
  TTableauSaisieURLPourLesEtablissements table(&Parent, 20, IPtr<IExportOrqVersENT>(Essai.Infos().get()),
                                               [&] { ++changements; });
  ASSERT_EQ(table.Saisies().size(), 2u);
  EXPECT_EQ(table.Saisies()[0]->NumeroEtablissement(), 1u);
  EXPECT_EQ(table.Saisies()[0]->Label()->Caption(), "Collège Jean Moulin (0000000A)");
  // Lines are stacked without a gap: the second starts where the first ends, counted from the
  // table's own top at 20.
  EXPECT_EQ(table.Saisies()[1]->Panel()->y(), 20 + table.Saisies()[0]->Hauteur());
  // The height includes the starting offset, so it is the y of the table's bottom edge: with two
  // lines of 40 it would be 20 + 40 + 40 = 100.
  EXPECT_EQ(table.Hauteur(), 20 + table.Saisies()[0]->Hauteur() + table.Saisies()[1]->Hauteur());
  TypeTableParamEtab param;
  // Only establishment 1 has a record. Initialiser must leave the line of establishment 2 empty
  // rather than fail on the absent entry.
  param.insert(1, TypeExportationNewPourENT{true, 1, u"KOSMOS"_s, true, false, TypeExportDestination::URL, {},
                                            u"https://a.fr"_s});
  table.Initialiser(param);
  EXPECT_EQ(table.Saisies()[0]->LaValeurSaisie(), "https://a.fr");
  EXPECT_EQ(table.Saisies()[1]->LaValeurSaisie(), "");
  // One valid line and one empty: the table is acceptable.
  EXPECT_TRUE(table.EstOK());
  EXPECT_GT(changements, 0);
  table.Saisies()[0]->SetLaValeurSaisie(u"https://a.fr:8443"_s);
  // Now one line is malformed and the other still empty, so no line is acceptable and neither is
  // the table.
  EXPECT_FALSE(table.EstOK());
}

// A line left unacceptable is stored with an empty destination: its export must not stay active.
TEST_F(TableauSaisie, UneLigneSansDestinationEstEnregistreeInactive) {
  Parent.resize(600, 300);
  TTableauSaisieURLPourLesEtablissements table(&Parent, 0, IPtr<IExportOrqVersENT>(Essai.Infos().get()), {});
  TypeTableParamEtab param;
  param.insert(1, TypeExportationNewPourENT{true, 1, u"Aucun"_s, false, true});
  // This record starts with an old URL and a folder, to show below which of the two the URL table
  // replaces.
  param.insert(2, TypeExportationNewPourENT{true, 2, u"Aucun"_s, false, true, TypeExportDestination::Chemin,
                                            u"C:\\"_s, u"https://ancien.fr"_s});
  table.Saisies()[0]->SetLaValeurSaisie(u"https://b.fr"_s);
  table.Saisies()[1]->SetLaValeurSaisie(u"http://b.fr"_s);
  // Finaliser rewrites the partner, the destination and the URL of the records, and activates an
  // export only if the flag is true and its line is acceptable.
  table.Finaliser(u"KOSMOS"_s, true, param);
  const TypeExportationNewPourENT& premier = param.value(1);
  EXPECT_EQ(premier.Partenaire, "KOSMOS");
  EXPECT_FALSE(premier.TousEtabsEnsembles);
  EXPECT_TRUE(premier.ExportActif);
  EXPECT_EQ(premier.Destination, TypeExportDestination::URL);
  EXPECT_EQ(premier.URL, "https://b.fr");
  const TypeExportationNewPourENT& second = param.value(2);
  // The refused text is not stored, and the old URL does not survive either: the field ends up
  // empty.
  EXPECT_EQ(second.URL, "");
  EXPECT_FALSE(second.ExportActif);
  // The URL table leaves the folder alone, so a folder set earlier is still there if the
  // destination changes back.
  EXPECT_EQ(second.Chemin, "C:\\");
  // Inactive on purpose, whatever the lines hold.
  table.Finaliser(u"KOSMOS"_s, false, param);
  EXPECT_FALSE(param.value(1).ExportActif);
}

TEST_F(TableauSaisie, LaTableDesDossiersGardeLeDossierValideEtDesactiveLesAutres) {
  Parent.resize(600, 300);
  const auto choix = CreerInterface<TChoixRepertoireEssai>();
  choix->Valides << u"D:\\A"_s;
  TTableauSaisiePathPourLesEtablissements table(&Parent, 0, IPtr<IExportOrqVersENT>(Essai.Infos().get()),
                                                IPtr<IGUIChoixRepertoire>(choix.get()), {});
  TypeTableParamEtab param;
  // Both records say URL as destination, yet the folder table still fills its lines from Chemin;
  // the destination becomes Chemin only in Finaliser.
  param.insert(1, TypeExportationNewPourENT{true, 1, {}, false, false, TypeExportDestination::URL, u"D:\\A"_s});
  param.insert(2, TypeExportationNewPourENT{true, 2, {}, false, false, TypeExportDestination::URL, u"D:\\B"_s});
  table.Initialiser(param);
  EXPECT_TRUE(table.Saisies()[0]->EstOK());
  EXPECT_FALSE(table.Saisies()[1]->EstOK());
  // One acceptable line is enough even when another holds a refused folder. Finaliser then
  // switches off the refused one alone.
  EXPECT_TRUE(table.EstOK());
  table.Finaliser(u"ENEJ"_s, true, param);
  EXPECT_EQ(param.value(1).Chemin, "D:\\A");
  EXPECT_EQ(param.value(1).Destination, TypeExportDestination::Chemin);
  EXPECT_TRUE(param.value(1).ExportActif);
  EXPECT_EQ(param.value(2).Chemin, "");
  EXPECT_FALSE(param.value(2).ExportActif);
  // A disabled table is acceptable, and stores no folder.
  table.Activer(false);
  EXPECT_TRUE(table.EstOK());
  // Although EstOK is true and activation is requested, the folder stored by the previous call is
  // erased and the export made inactive. EstOK alone therefore does not tell that something will
  // be exported.
  table.Finaliser(u"ENEJ"_s, true, param);
  EXPECT_EQ(param.value(1).Chemin, "");
  EXPECT_FALSE(param.value(1).ExportActif);
}

}  // namespace
