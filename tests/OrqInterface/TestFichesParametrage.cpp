// The small settings forms: the reopening count, the language choice and the legal notices. With
// ORQ_DOSSIER_CAPTURES set, each form is also saved there as a PNG to look at.

#include "Application/ImplInformationApplication.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Application/Fichiers/QzPath.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/Fiche_ChoixLangue.h"
#include "Dialogues/Fiche_MentionsLegales.h"
#include "support/BoitesEnregistrees.h"
#include "support/FicheModaleEnCours.h"
#include "support/OuvreurFactice.h"
#include "Dialogues/Fichiers/QzReouvertureBases.h"
#include "AlertesEnregistrees.h"
#include "OutilsDessin.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace fiches_parametrage {
namespace {

// An unset variable reads as an empty string, so an ordinary run writes no picture. Otherwise the
// form is drawn into a PNG named after ANom.
void CapturerFiche(QWidget& AFiche, const QString& ANom) {
  const QString dossier = qEnvironmentVariable("ORQ_DOSSIER_CAPTURES");
  if (!dossier.isEmpty()) AFiche.grab().save(QDir(dossier).filePath(ANom + u".png"_s));
}

// The focus checks need this sequence: hasFocus is true only in the active window, and the pending
// events must be handled before the form has settled.
void Montrer(QWidget& AFiche) {
  AFiche.show();
  QApplication::setActiveWindow(&AFiche);
  QApplication::processEvents();
}

class FicheNombreBasesTest : public FixtureDessin {
 protected:
  // The form is a local of the test body and is already destroyed here. Clearing the active window
  // lets the next test start without one.
  void TearDown() override {
    QApplication::setActiveWindow(nullptr);
    FixtureDessin::TearDown();
  }
};

// The list runs from 1 to FNombreMax, so number n sits at index n - 1. "Valider" is enabled only
// while the selected number differs from the starting one.
TEST_F(FicheNombreBasesTest, ValiderNeSActiveQuePourUnAutreNombre) {
  TFicheNombreBases fiche;
  EXPECT_EQ(fiche.windowTitle(), u"Paramétrage"_s);
  EXPECT_EQ(fiche.LabelNombreBases->text(), u"Nombre de bases précédemment ouvertes"_s);
  EXPECT_EQ(fiche.LabelAfficherMenuRouvrir->text(), u"à afficher dans le menu rouvrir."_s);
  EXPECT_EQ(fiche.size(), QSize(334, 85));
  // Both fields are set before the form is shown, because the list and its selection are expected
  // to reflect them once it is.
  fiche.FNombreBases = 5;
  fiche.FNombreMax = 10;
  Montrer(fiche);
  CapturerFiche(fiche, u"FicheNombreBases"_s);
  ASSERT_EQ(fiche.ComboNombreBases->count(), 10);
  EXPECT_EQ(fiche.ComboNombreBases->itemText(0), u"1"_s);
  EXPECT_EQ(fiche.ComboNombreBases->itemText(9), u"10"_s);
  EXPECT_EQ(fiche.ComboNombreBases->currentText(), u"5"_s);
  EXPECT_FALSE(fiche.BtnValider->isEnabled());
  EXPECT_TRUE(fiche.BtnAnnuler->hasFocus());

  // Index 6 is the number 7, which differs from 5. "Valider" is enabled and takes the focus that
  // "Annuler" held until then.
  fiche.ComboNombreBases->setCurrentIndex(6);
  EXPECT_TRUE(fiche.BtnValider->isEnabled());
  EXPECT_TRUE(fiche.BtnValider->hasFocus());
  // Index 4 is 5 again, the starting number, so there is nothing left to confirm.
  fiche.ComboNombreBases->setCurrentIndex(4);
  EXPECT_FALSE(fiche.BtnValider->isEnabled());
  // ShowModal has to open the form itself, so the one shown for the first checks is hidden
  // beforehand.
  fiche.hide();

  // ShowModal blocks, so the clicks are queued first and run inside its event loop. Passing the
  // form as context drops the call if the form is destroyed before it runs.
  QTimer::singleShot(0, &fiche, [&fiche] {
    fiche.ComboNombreBases->setCurrentIndex(6);
    fiche.BtnValider->click();
  });
  EXPECT_EQ(fiche.ShowModal(), mrOk);
  EXPECT_EQ(fiche.FNombreBases, 7);

  QTimer::singleShot(0, &fiche, [&fiche] {
    // Index 1 is the number 2. It must not reach FNombreBases, which keeps the 7 confirmed just
    // before.
    fiche.ComboNombreBases->setCurrentIndex(1);
    fiche.BtnAnnuler->click();
  });
  EXPECT_EQ(fiche.ShowModal(), mrCancel);
  EXPECT_EQ(fiche.FNombreBases, 7);

  // Escape is "Annuler"'s: the number chosen meanwhile is dropped.
  QTimer::singleShot(0, &fiche, [&fiche] {
    fiche.ComboNombreBases->setCurrentIndex(2);
    // The key is sent to the list and not to the form, so it has to travel up from the control
    // that the user was in.
    QTest::keyClick(fiche.ComboNombreBases, Qt::Key_Escape);
    if (fiche.isVisible()) fiche.Fermer(mrOk);  // not closed: the test fails instead of waiting
  });
  EXPECT_EQ(fiche.ShowModal(), mrCancel);
  EXPECT_EQ(fiche.FNombreBases, 7);
}

TEST_F(FicheNombreBasesTest, UnMaximumSousUnNeListeRien) {
  TFicheNombreBases fiche;
  fiche.FNombreBases = 1;
  // The range from 1 to 0 is empty, so no entry is made and the starting number 1 has nothing to
  // select.
  fiche.FNombreMax = 0;
  Montrer(fiche);
  EXPECT_EQ(fiche.ComboNombreBases->count(), 0);
  EXPECT_TRUE(fiche.BtnValider->isEnabled());  // nothing selected: not the starting number
}

// The form takes the application's name from a registered extension and writes the choice to the
// registry store. Both are replaced for each test, so no real setting is read or changed.
class FicheChoixLangueTest : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    FInformation = IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
        u"ORQ"_s, ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 0, 1, 7}, TypePlateforme::win64,
        TypePaysDistribution::FRANCE, sedAucune));
    TSingletonDictionnaireExtensions::AjouterExtension(IInformationApplication::IID, FInformation);
    TMagasinRegistre::DefinirFichiers(FDossier.filePath(u"machine.json"_s), FDossier.filePath(u"utilisateur.json"_s));
  }
  // The store lets go of the two files before FDossier removes their folder, which happens when
  // the fixture is destroyed. The extension is withdrawn too, as the registration would otherwise
  // last beyond the test.
  void TearDown() override {
    TMagasinRegistre::DefinirFichiers(QString(), QString());
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    QApplication::setActiveWindow(nullptr);
    FixtureDessin::TearDown();
  }
  // AAvecActive marks French as the active language or leaves none active. The order matters to
  // the tests: index 0 is 1036 and index 2 is 1031.
  static TypeDefinitionsLangues Langues(bool AAvecActive) {
    TypeDefinitionLangue francais{1036, 12, true, u"Français"_s, AAvecActive};
    TypeDefinitionLangue anglais{2057, 9, false, u"English (United Kingdom)"_s, false};
    TypeDefinitionLangue allemand{1031, 7, true, u"Deutsch"_s, false};
    return {francais, anglais, allemand};
  }
  // A new fixture object is made for each test, so each one gets an empty folder and cannot see a
  // language written by another.
  QTemporaryDir FDossier;
  IPtr<IInformationApplication> FInformation;
};

// The list is filled by the constructor, so the checks do not wait for the form to be shown.
// "Valider" is enabled at once for the active language, unlike in the form for the number of
// bases.
TEST_F(FicheChoixLangueTest, LaLangueActiveEstChoisieEtLExplicationNommeLApplication) {
  TFicheChoixLangue fiche(nullptr, Langues(true));
  EXPECT_EQ(fiche.windowTitle(), u"Choix de la langue de l'application"_s);
  EXPECT_EQ(fiche.LabelExplication->text(), u"Choisissez la langue dans laquelle vous souhaitez exécuter "_s +
                                                FInformation->GetNomApplication());
  EXPECT_EQ(fiche.BtnValider->text(), u"&Valider"_s);
  EXPECT_EQ(fiche.BtnAnnuler->text(), u"&Annuler"_s);
  EXPECT_EQ(fiche.CBLangues->count(), 3);
  EXPECT_EQ(fiche.CBLangues->currentText(), u"Français"_s);
  EXPECT_TRUE(fiche.BtnValider->isEnabled());
  Montrer(fiche);
  CapturerFiche(fiche, u"FicheChoixLangue"_s);
}

TEST_F(FicheChoixLangueTest, SansLangueActiveRienNEstChoisiJusquAuChoix) {
  alertes_enregistrees::TEnregistrementAlertes alertes;
  TFicheChoixLangue fiche(nullptr, Langues(false));
  EXPECT_EQ(fiche.CBLangues->currentIndex(), -1);
  EXPECT_FALSE(fiche.BtnValider->isEnabled());
  // A click on a disabled button does nothing in Qt, so no alert may be recorded.
  fiche.BtnValider->click();
  EXPECT_TRUE(alertes.Alertes->Messages.isEmpty());

  // The caption is kept to be compared at the end. The choice counts only from the next start, so
  // the texts of the running program must not change language.
  const QString titre = Fiche_ChoixLangue_RS_Caption.Texte();
  QTimer::singleShot(0, &fiche, [&fiche] {
    fiche.CBLangues->setCurrentIndex(2);
    EXPECT_TRUE(fiche.BtnValider->isEnabled());
    fiche.BtnValider->click();
  });
  EXPECT_EQ(fiche.ShowModal(), mrOk);
  uint16_t langue = 0;
  // The first argument selects where to read. The language is found with false and not with true,
  // which shows that the choice was written in one place only, and the key exists in the user's
  // hive.
  ASSERT_TRUE(LireLangueRegistre(false, CheminExecutable(), langue));
  EXPECT_EQ(langue, 1031);
  EXPECT_FALSE(LireLangueRegistre(true, CheminExecutable(), langue));
  EXPECT_TRUE(TMagasinRegistre::CleExiste(TypeRucheRegistre::Utilisateur, u"\\Software\\Talmeo\\Locales"_s));
  EXPECT_EQ(alertes.Alertes->Messages,
            QStringList{u"La langue \"Deutsch\" sera prise en compte au prochain démarrage de l'application."_s});
  EXPECT_EQ(Fiche_ChoixLangue_RS_Caption.Texte(), titre);
}

// The store begins empty, so a read that finds nothing proves that cancelling wrote nothing, even
// with a language already selected.
TEST_F(FicheChoixLangueTest, AnnulerNEcritRien) {
  TFicheChoixLangue fiche(nullptr, Langues(true));
  QTimer::singleShot(0, &fiche, [&fiche] { fiche.BtnAnnuler->click(); });
  EXPECT_EQ(fiche.ShowModal(), mrCancel);
  uint16_t langue = 0;
  EXPECT_FALSE(LireLangueRegistre(false, CheminExecutable(), langue));
}

class FicheMentionsLegalesTest : public FixtureDessin {
 protected:
  void TearDown() override {
    QApplication::setActiveWindow(nullptr);
    FixtureDessin::TearDown();
  }
  // A credit belongs to the program only if one row of its group has both the same component and
  // the same licence. A matching name alone is not enough.
  static bool EstDuProgramme(const TypeCredit& ACredit) {
    for (const TypeLigneMentionLegale& l : TableMentionsLegales())
      if ((l.Groupes & GroupeMentionsProgramme) && QString::fromUtf8(l.Composant) == ACredit.StrLabel &&
          QString::fromUtf8(l.Licence) == ACredit.StrInfo)
        return true;
    return false;
  }
};

// A row is credited when its Groupes share at least one bit with the mask. The credits keep the
// order of the table, and the program's own components follow them.
TEST_F(FicheMentionsLegalesTest, LeMasqueChoisitLesLignesDansLOrdreDeLaTable) {
  // The loops below index the first 30 rows directly, so a shorter table must stop the test here.
  ASSERT_GE(TableMentionsLegales().size(), 30);
  int groupe4 = 0;
  for (int i = 0; i < 30; ++i) groupe4 += (TableMentionsLegales()[i].Groupes & 4) ? 1 : 0;
  EXPECT_EQ(groupe4, 20);

  TFicheMentionsLegales masque4;
  masque4.Initialiser(4, u"EDT"_s);
  QStringList attendus;
  for (int i = 0; i < 30; ++i)
    if (TableMentionsLegales()[i].Groupes & 4) attendus << QString::fromUtf8(TableMentionsLegales()[i].Composant);
  // mid returns fewer items when the list is short, so this checks that 20 credits exist before
  // the loop reads them.
  EXPECT_EQ(masque4.Credits().mid(0, 20).size(), 20);
  QStringList premiers;
  for (int i = 0; i < 20; ++i) premiers << masque4.Credits()[i].StrLabel;
  EXPECT_EQ(premiers, attendus);
  for (int i = 20; i < masque4.Credits().size(); ++i) EXPECT_TRUE(EstDuProgramme(masque4.Credits()[i]));

  TFicheMentionsLegales masque7;
  // 7 is 4 + 2 + 1, so a row with any of these three bits is kept. The first 30 credits must then
  // be the first 30 rows, with none skipped.
  masque7.Initialiser(7, QString());
  QStringList tous;
  for (int i = 0; i < 30; ++i) tous << QString::fromUtf8(TableMentionsLegales()[i].Composant);
  QStringList trente;
  for (int i = 0; i < 30; ++i) trente << masque7.Credits()[i].StrLabel;
  EXPECT_EQ(trente, tous);
  // This program's components, once each, after the table.
  QStringList programme;
  for (int i = 30; i < masque7.Credits().size(); ++i) programme << masque7.Credits()[i].StrLabel;
  for (const char* nom : {"Qt", "OpenSSL", "libcurl", "libxml2", "xmlsec1", "Hunspell", "libzip", "Font Awesome 4",
                          "Material Design Icons", "Fork Awesome"})
    EXPECT_TRUE(programme.contains(QString::fromUtf8(nom))) << nom;
  EXPECT_FALSE(programme.contains(u"libqrencode"_s));  // row 22 already credits it with its licence
  EXPECT_FALSE(programme.contains(u"ICU"_s));
  for (const TypeCredit& c : masque7.Credits()) EXPECT_FALSE(c.StrLabelLien.isEmpty()) << c.StrLabel.toStdString();
}

// Each key is tried on a new form while it is open modally. The action is registered before
// ShowModal, which does not return until the form is closed.
TEST_F(FicheMentionsLegalesTest, EntreeEtEchapFermentLaFiche) {
  for (const Qt::Key touche : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    SCOPED_TRACE(touche);
    AgirSurFicheModale<TFicheMentionsLegales>([touche](TFicheMentionsLegales& f) {
      // The key goes to the control that has the focus, as it would from a keyboard, and to the
      // form itself only when no control has it.
      QTest::keyClick(f.focusWidget() ? f.focusWidget() : static_cast<QWidget*>(&f), touche);
      // A key that closed nothing leaves the form to the test's end.
      if (f.isVisible()) f.BtnFermer->click();
    });
    TFicheMentionsLegales fiche;
    fiche.Initialiser(7, u"EDT"_s);
    bool fermeeParLaTouche = false;
    QObject::connect(fiche.BtnFermer, &QPushButton::clicked, &fiche, [&] { fermeeParLaTouche = true; });
    fiche.ShowModal();
    // Escape only has to close the form. The click on "Fermer" is required of the two Enter keys
    // alone.
    if (touche != Qt::Key_Escape) {
      EXPECT_TRUE(fermeeParLaTouche) << "Entrée presse « Fermer »";
    }
    EXPECT_FALSE(fiche.isVisible());
  }
}

TEST_F(FicheMentionsLegalesTest, DispositionEtLiensSansAdresse) {
  TFicheMentionsLegales fiche;
  fiche.Initialiser(7, u"EDT"_s);
  Montrer(fiche);
  CapturerFiche(fiche, u"FicheMentionsLegales"_s);
  EXPECT_EQ(fiche.windowTitle(), u"Mentions légales"_s);
  EXPECT_EQ(fiche.LabelExplication->text(), u"Dans EDT, Talmeo utilise les composants suivants :"_s);
  EXPECT_EQ(fiche.BtnFermer->text(), u"Fermer"_s);
  EXPECT_TRUE(fiche.BtnFermer->hasFocus());
  EXPECT_EQ(fiche.size(), fiche.Taille() + QSize(20, 5));
  EXPECT_FALSE(fiche.LabelModele->isVisible());
  const auto& credits = fiche.Credits();
  for (int i = 0; i < credits.size(); ++i) {
    // QRect::right() is x + width - 1, hence the + 1 before the gap of 4. A label at x 10 and 50
    // wide has its right at 59, so its licence starts at 64.
    EXPECT_EQ(credits[i].FLabelInfo->x(), credits[i].FLabel->geometry().right() + 1 + 4);
    EXPECT_EQ(credits[i].FLabelInfo->y(), credits[i].FLabel->y());
    if (i > 0) {
      // The same sum applies downwards: bottom() + 1 is the first free pixel row under the label,
      // and the next credit starts 4 below it.
      EXPECT_EQ(credits[i].FLabel->y(), credits[i - 1].FLabel->geometry().bottom() + 1 + 4);
    }
    EXPECT_TRUE(fiche.rect().contains(credits[i].FLabelInfo->geometry())) << i;
  }
  // These two credits have a licence without an address. It must look like plain text, in black,
  // not underlined and with the arrow cursor, so that nobody takes it for a link.
  for (int ligne : {24, 29}) {
    const TLabelMentionLegale* info = credits[ligne].FLabelInfo;
    EXPECT_FALSE(info->EstLien()) << ligne;
    EXPECT_EQ(info->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_FALSE(info->font().underline());
    EXPECT_EQ(info->cursor().shape(), Qt::ArrowCursor);
  }
  EXPECT_TRUE(credits[0].FLabel->font().bold());
  EXPECT_TRUE(credits[0].FLabel->font().underline());
  EXPECT_EQ(credits[0].FLabelInfo->palette().color(QPalette::WindowText), QColor(Qt::blue));

  // The links go to the desktop's opener; a label without address opens nothing.
  ouvreur_essai::TOuvreurFactice ouvreur(0);
  boites_essai::TEnregistrementBoites boites;
  QTest::mouseClick(credits[0].FLabel, Qt::LeftButton);
  QTest::mouseClick(credits[0].FLabelInfo, Qt::LeftButton);
  // This licence has no address, so three clicks lead to only two pages.
  QTest::mouseClick(credits[29].FLabelInfo, Qt::LeftButton);
  const QStringList attendus{u"https://bitbucket.org/chromiumembedded/cef"_s,
                             u"https://opensource.org/license/bsd-3-clause"_s};
  // The openers run on their own after the click, so the test waits for both addresses before it
  // compares them.
  EXPECT_TRUE(ouvreur_essai::TOuvreurFactice::Attendre([&] { return ouvreur.Ouverts().size() == 2; }));
  // Each link starts an opener of its own: they may end in either order.
  QStringList ouverts = ouvreur.Ouverts();
  ouverts.sort();
  EXPECT_EQ(ouverts, attendus);
  EXPECT_TRUE(boites.Boites().isEmpty());
}

// A link the desktop cannot open (no browser: the opener ends with 3) says so, in an error box, the page named.
TEST_F(FicheMentionsLegalesTest, UnLienQueLeBureauNOuvrePasLeDit) {
  TFicheMentionsLegales fiche;
  fiche.Initialiser(7, u"EDT"_s);
  Montrer(fiche);
  ouvreur_essai::TOuvreurFactice ouvreur(3);
  boites_essai::TEnregistrementBoites boites;
  QTest::mouseClick(fiche.Credits()[0].FLabel, Qt::LeftButton);
  // The box can appear only once the opener has ended with its error, some time after the click.
  // This stops the test if no box comes, since the checks below read the first one.
  ASSERT_TRUE(ouvreur_essai::TOuvreurFactice::Attendre([&] { return !boites.Boites().isEmpty(); }));
  ASSERT_EQ(boites.Boites().size(), 1);
  EXPECT_EQ(boites.Boites()[0].Genre, TypeGenreMessageSimple::gmsAlerte);
  EXPECT_EQ(boites.Boites()[0].Message, u"Impossible d'ouvrir https://bitbucket.org/chromiumembedded/cef : aucune "
                                        "application du poste ne sait l'ouvrir."_s);
}

// A Masque of 0 means that the form is shown without being initialised, and Produit is then not
// used.
struct CasExplicationMentions {
  uint8_t Masque;
  const char* Produit;
  const char* Attendu;
};

class ExplicationMentionsLegales : public FicheMentionsLegalesTest,
                                   public ::testing::WithParamInterface<CasExplicationMentions> {};

// The sentence names the product when the form was given one, and otherwise speaks of the
// applications in general. The plural is expected in both cases.
TEST_P(ExplicationMentionsLegales, SelonLeNombreDeCreditsEtLeProduit) {
  TFicheMentionsLegales fiche;
  if (GetParam().Masque) fiche.Initialiser(GetParam().Masque, QString::fromUtf8(GetParam().Produit));
  Montrer(fiche);
  EXPECT_EQ(fiche.LabelExplication->text(), QString::fromUtf8(GetParam().Attendu));
}

INSTANTIATE_TEST_SUITE_P(
    Textes, ExplicationMentionsLegales,
    ::testing::Values(
        CasExplicationMentions{7, "EDT", "Dans EDT, Talmeo utilise les composants suivants :"},
        CasExplicationMentions{0, "", "Talmeo utilise les composants suivants dans ses applications :"}));

// InitialiserDepuis credits only the rows of the table it receives, without adding the program's
// own components. With one row of group 4 and the mask 4 there is exactly one credit, which calls
// for the singular.
TEST_F(FicheMentionsLegalesTest, UnSeulCreditAuSingulier) {
  const QList<TypeLigneMentionLegale> une = {{"Pako", "https://github.com/nodeca/pako", "(MIT License)", "", 4}};
  for (const char* produit : {"", "EDT"}) {
    TFicheMentionsLegales fiche;
    fiche.InitialiserDepuis(une, 4, QString::fromUtf8(produit));
    Montrer(fiche);
    // The first character is zero only for an empty name, so it chooses between the two sentences.
    const QString attendu = *produit ? u"Dans EDT, Talmeo utilise le composant suivant :"_s
                                     : u"Talmeo utilise le composant suivant dans ses applications :"_s;
    EXPECT_EQ(fiche.LabelExplication->text(), attendu);
    EXPECT_EQ(fiche.size(), fiche.Taille() + QSize(20, 5));
  }
}

// This serves the functions that create their form themselves and give the caller no pointer to
// it. The first visible form of the type is returned, or null if there is none.
template <typename TFiche>
TFiche* FicheVisible() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = dynamic_cast<TFiche*>(w); f && f->isVisible()) return f;
  return nullptr;
}

TEST_F(FicheMentionsLegalesTest, AfficherMentionsLegalesMontreLeMasqueDemandeJusquAFermer) {
  // -1 is a count that no list can give, so the checks fail if the timer never reached the form.
  int credits = -1;
  QString explication;
  QTimer::singleShot(0, [&] {
    TFicheMentionsLegales* fiche = FicheVisible<TFicheMentionsLegales>();
    ASSERT_NE(fiche, nullptr);
    // The values are copied out while the form is open, because it belongs to
    // AfficherMentionsLegales and is not available once that call has returned.
    credits = fiche->Credits().size();
    explication = fiche->LabelExplication->text();
    fiche->BtnFermer->click();
  });
  AfficherMentionsLegales(7, u"EDT"_s);
  EXPECT_GE(credits, 30);
  EXPECT_EQ(explication, u"Dans EDT, Talmeo utilise les composants suivants :"_s);
  EXPECT_EQ(FicheVisible<TFicheMentionsLegales>(), nullptr);
}

// ChoisirLangue builds and shows its own form, so the timer looks it up, notes its state and
// cancels, which writes no language.
TEST_F(FicheChoixLangueTest, ChoisirLangueOffreLesLanguesDuChangementDeLangue) {
  int langues = -1;
  bool validerActif = true;
  QTimer::singleShot(0, [&] {
    TFicheChoixLangue* fiche = FicheVisible<TFicheChoixLangue>();
    ASSERT_NE(fiche, nullptr);
    langues = fiche->CBLangues->count();
    validerActif = fiche->BtnValider->isEnabled();
    fiche->BtnAnnuler->click();
  });
  ChoisirLangue();
  EXPECT_EQ(langues, DefinitionsLangues().size());
  // With at least one language offered, one must already be selected, which enables "Valider".
  // With an empty list it stays disabled.
  EXPECT_EQ(validerActif, langues > 0);
}

}  // namespace
}  // namespace fiches_parametrage
