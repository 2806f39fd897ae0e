// The information sheets: reading their JSON text, finding them by name, the box of each kind, and the service
// that shows them.

#include "Application/ModuleRessources.h"
#include "Application/Langues/PreferencesLinguistiques.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/QzHTMLViewer.h"
#include "Dialogues/ImplMonsieurFiche.h"
#include "Dialogues/Saisies/QzCadreTraductionEditeur.h"
#include "Dialogues/Messages/QzMessages.h"
#include "Objets/DictionnaireExtensions.h"
#include "OutilsFiches.h"
#include "Texte/Balisage/JSONUtilitaire.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <gtest/gtest.h>

#include <QTimer>

namespace {

using enum TQzBDBouton;

// The resources attached by SetUp all carry this language, and the language test below also names
// it as the preferred one.
constexpr uint16_t LangueFichesTest = 1036;

QByteArray FicheJson(const QString& AJson) { return AJson.toUtf8(); }

// The list is a snapshot taken before anything is pressed, so a caller can close boxes while it
// walks through it. Hidden top-level widgets and widgets of other classes are skipped.
QList<TQzCustomBoiteDeDialogue*> BoitesFichesVisibles() {
  QList<TQzCustomBoiteDeDialogue*> boites;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* boite = dynamic_cast<TQzCustomBoiteDeDialogue*>(w); boite && boite->isVisible()) boites << boite;
  return boites;
}

// Each test starts with a small module of sheets attached in place of real resources. A test that
// needs other sheets attaches its own module, which takes the place of this one.
class FichesInformation : public FixtureEcrans {
 protected:
  void SetUp() override {
    FixtureEcrans::SetUp();
    QList<TypeRessourceModule> ressources;
    auto ajouter = [&](const char* ANom, const QString& AJson) {
      ressources << TypeRessourceModule{ANom, LangueFichesTest, FicheJson(AJson)};
    };
    ajouter("MFicheTest", R"({"html":{"_T":23,"V":"<p>x</p>"},"titre":"T","type":2})");
    // 258 is 256 + 2. Only the low byte counts as the kind, so this sheet must behave exactly like
    // MFicheTest, whose type is 2.
    ajouter("MFiche258", R"({"html":{"_T":23,"V":"<p>x</p>"},"titre":"T","type":258})");
    ajouter("MFicheGenre0", R"({"html":{"_T":23,"V":"<p>x</p>"},"titre":"T","type":0})");
    ajouter("MFicheGenre5", R"({"html":{"_T":23,"V":"<p>x</p>"},"titre":"T","type":5})");
    // This is valid JSON whose root is an array, so it is no sheet at all even though its only
    // element looks like one.
    ajouter("MFicheTableau", R"([{"titre":"T","type":2}])");
    ajouter("MFicheVide", "");
    AttacherModuleRessources(std::make_unique<TModuleRessourcesCharge>(QStringLiteral("fiches"), ressources));
  }
  // The attached module and the published option outlive the test, so both are put back here.
  // Boxes released with deleteLater are then really destroyed, before the base fixture takes down
  // what they may still rely on.
  void TearDown() override {
    AttacherModuleRessources(nullptr);
    PublicationOptionsLibrairies().Modifier([](TypeOptionsLibrairies& o) { o.EspionStructureTalmeo = false; });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FixtureEcrans::TearDown();
  }
};

// The mask is read bit by bit: 66 is 64 + 2, which gives QzBOK for bit 6 and QzBYes for bit 1.
// Text and plain numbers are both accepted, but a negative value, 2^32, an exponent, another _T or
// a bare string all give an empty set.
TEST_F(FichesInformation, LesBoutonsNeGardentQueLesSeizeGenres) {
  struct Cas {
    const char* Boutons;
    TQzBDBoutons Attendus;
  };
  TQzBDBoutons tous;
  // The full 32-bit mask must give each button from 1 upwards. Value 0 is left out because no bit
  // of the mask leads to it.
  for (int32_t i = 1; i < TQzCustomBoiteDeDialogue::NbBoutons; ++i) tous.Inclure(static_cast<TQzBDBouton>(i));
  const Cas cas[] = {{R"({"_T":18,"V":"66"})", {QzBYes, QzBOK}},
                     {R"({"_T":18,"V":66})", {QzBYes, QzBOK}},
                     {R"({"_T":18,"V":"-1"})", {}},
                     {R"({"_T":18,"V":"4294967296"})", {}},
                     {R"({"_T":18,"V":"1e3"})", {}},
                     {R"({"_T":18,"V":1e3})", {}},
                     {R"({"_T":3,"V":"66"})", {}},
                     {R"("66")", {}},
                     {R"({"_T":18,"V":"4294967295"})", tous},
                     {R"({"_T":18,"V":"65537"})", {QzBInfo}},
                     {R"({"_T":18,"V":"131136"})", {QzBOK}}};
  for (const Cas& c : cas) {
    // A type is always given, so that the button field is the one thing that changes from case to
    // case.
    const TypeFicheInformation fiche =
        LireFicheInformation(QStringLiteral(R"({"type":1,"boutons":%1})").arg(QString::fromUtf8(c.Boutons)));
    EXPECT_EQ(fiche.Boutons, c.Attendus) << c.Boutons;
  }
  // The return value tells whether the field is a mask at all, not whether its number is usable.
  // "b" has _T 18, so it succeeds and empties the set in spite of its -1, while "c" has _T 17 and
  // is refused.
  const auto json = TJSONUtilitaire::Parse(QStringLiteral(R"({"b":{"_T":18,"V":"-1"},"c":{"_T":17,"V":"2"}})"));
  // The set starts with a button in it. Otherwise a call that left it untouched would pass the
  // EstVide check.
  TQzBDBoutons boutons{QzBOK};
  EXPECT_TRUE(LireBoutonsMrFiche(json.get(), u"b", boutons));
  EXPECT_TRUE(boutons.EstVide());
  EXPECT_FALSE(LireBoutonsMrFiche(json.get(), u"c", boutons));
}

// Empty text, an array, an unclosed object and a broken word all end in the same result, kind 0
// with no title, and none of them throws.
TEST_F(FichesInformation, UnTexteQuiNEstPasUnObjetEstUneFicheVide) {
  for (const char* texte : {"", "[1]", "{\"type\":2", "nul"}) {
    const TypeFicheInformation fiche = LireFicheInformation(QString::fromUtf8(texte));
    EXPECT_EQ(fiche.Genre, 0) << texte;
    EXPECT_TRUE(fiche.Titre.isEmpty());
  }
  EXPECT_EQ(LireFicheInformation(QStringLiteral(R"({"type":258})")).Genre, 2);
  // The three bytes EF BB BF are the UTF-8 byte order mark. It is dropped, or the text would not
  // begin with its brace.
  EXPECT_EQ(TexteFicheInformation(QByteArray("\xEF\xBB\xBF{}")), QStringLiteral("{}"));
}

// AfficherFiche returns only once the box is closed, so the test has to act from inside that wait.
// A timer started beforehand finds the box, checks it and presses its button.
TEST_F(FichesInformation, UneInformationEstMiseEnFileEtAfficherFicheAttendSaFermeture) {
  TMonsieurFiche service;
  for (const char* nom : {"MFicheTest", "MFiche258"}) {
    bool vue = false;
    QTimer fermeur;
    QObject::connect(&fermeur, &QTimer::timeout, [&] {
      for (TQzCustomBoiteDeDialogue* boite : BoitesFichesVisibles()) {
        auto* information = dynamic_cast<TQzInformation*>(boite);
        ASSERT_TRUE(information);
        EXPECT_TRUE(information->MiseEnAttente());
        EXPECT_EQ(information->Boutons(), TQzBDBoutons{QzBFermer});
        vue = true;
        boite->PresserBouton(QzBFermer);
      }
    });
    // The timer repeats rather than firing once, because the box may not be visible yet on the
    // first tick.
    fermeur.start(0);
    // The answer is the modal result of the button pressed by the timer, which shows that the call
    // really waited for it.
    EXPECT_EQ(service.AfficherFiche(QString::fromLatin1(nom)), TQzCustomBoiteDeDialogue::ModalResultDuBouton(QzBFermer));
    fermeur.stop();
    EXPECT_TRUE(vue) << nom;
    EXPECT_TRUE(BoitesFichesVisibles().isEmpty());
  }
}

// Two sheets have a kind with no box, and the other names lead to no readable sheet. Both cases
// answer 0. The watcher closes whatever appears, so that a mistake fails the test instead of
// blocking it.
TEST_F(FichesInformation, SansBoiteRienNEstMontreEtLaReponseEstZero) {
  TMonsieurFiche service;
  bool montree = false;
  QTimer veilleur;
  QObject::connect(&veilleur, &QTimer::timeout, [&] {
    for (TQzCustomBoiteDeDialogue* boite : BoitesFichesVisibles()) {
      montree = true;
      boite->PresserBouton(QzBFermer);
    }
  });
  veilleur.start(0);
  for (const char* nom : {"MFicheGenre0", "MFicheGenre5", "", "MFicheAbsente", "MFicheTableau", "MFicheVide",
                          "../MFicheTest", "MFiche Test"})
    EXPECT_EQ(service.AfficherFiche(QString::fromLatin1(nom)), 0) << nom;
  // One more turn of the event loop lets the watcher see a box that would appear only after the
  // last call has returned.
  QCoreApplication::processEvents();
  veilleur.stop();
  EXPECT_FALSE(montree);
}

TEST_F(FichesInformation, LeTitreDUneFicheAbsenteEstVideSansErreur) {
  const IPtr<IMonsieurFiche> service(CreerInterface<TMonsieurFiche>());
  EXPECT_EQ(service->GetTitreFiche(QStringLiteral("MFicheTest")), "T");
  EXPECT_EQ(service->GetTitreAide(QStringLiteral("MFicheTest")), "T");
  EXPECT_EQ(service->GetTitreFiche(QStringLiteral("MFicheAbsente")), QString());
  EXPECT_EQ(service->GetTitreFiche(QString()), QString());
  EXPECT_EQ(service->GetTitreFiche(QStringLiteral("MFicheVide")), QString());
  TQzTraductionEditeur editeur;
  // The panel throws for the very name that the service answered with an empty title. Code that
  // loads a panel directly must therefore expect EResNotFound.
  EXPECT_THROW(editeur.ChargerFiche(QStringLiteral("MFicheAbsente")), EResNotFound);
}

TEST_F(FichesInformation, LaFicheDuProgrammeSertQuandLeModuleNeLaPasEtLaLangueCouranteEstPreferee) {
  QList<TypeRessourceModule> ressources{
      {"MFicheLangue", 0x0409, FicheJson(R"({"titre":"Anglais","type":4})")},
      {"MFicheLangue", LangueFichesTest, FicheJson(R"({"titre":"Français","type":4})")}};
  // The 0x0409 sheet comes first in the list, so getting "Français" below proves that the
  // preferred language decided and not the order.
  AttacherModuleRessources(std::make_unique<TModuleRessourcesCharge>(QStringLiteral("fiches"), ressources));
  DefinirLanguesPrefereesFil({LangueFichesTest});
  TMonsieurFiche service;
  EXPECT_EQ(service.GetTitreFiche(QStringLiteral("MFicheLangue")), QStringLiteral("Français"));
  // No sheet has the language 0x0809, yet a title is still found: the 0x0409 sheet, which shares
  // the low byte 09, is taken rather than the French one.
  DefinirLanguesPrefereesFil({0x0809});
  EXPECT_EQ(service.GetTitreFiche(QStringLiteral("MFicheLangue")), QStringLiteral("Anglais"));
  // The preference outlives the service that used it, so it is emptied here and does not reach the
  // tests that follow. The last name is not in the attached module, so its title can only come
  // from the program's own sheets.
  DefinirLanguesPrefereesFil({});
  EXPECT_EQ(service.GetTitreFiche(QStringLiteral("MFicheProgramme")), QStringLiteral("Fiche du programme"));
}

// Kinds 1, 3 and 4 each build a class of their own. The button row depends on the kind as well:
// kind 1 shows it only when the sheet names buttons, while kind 4 shows it without naming any.
TEST_F(FichesInformation, ChaqueGenreConstruitSaBoite) {
  struct Cas {
    const char* Json;
    bool Generale, Confirmation, MrFiche;
    bool RangeeBoutons;
  };
  const Cas cas[] = {{R"({"titre":"T","type":1})", true, false, false, false},
                     {R"({"titre":"T","type":1,"boutons":{"_T":18,"V":"66"}})", true, false, false, true},
                     {R"({"titre":"T","type":3})", false, true, false, false},
                     {R"({"titre":"T","type":4})", false, false, true, true}};
  for (const Cas& c : cas) {
    TQzTraductionEditeur editeur;
    editeur.ConstruireDepuisFlux(QByteArray(c.Json));
    TQzCustomBoiteDeDialogue* boite = editeur.Boite();
    ASSERT_TRUE(boite) << c.Json;
    EXPECT_EQ(dynamic_cast<TQzBoiteDeDialogueGenerale*>(boite) != nullptr, c.Generale) << c.Json;
    EXPECT_EQ(dynamic_cast<TQzConfirmation*>(boite) != nullptr, c.Confirmation) << c.Json;
    EXPECT_EQ(dynamic_cast<TQzMrFiche*>(boite) != nullptr, c.MrFiche) << c.Json;
    // The box is never shown here, so isVisible would be false for its children in all cases.
    // isHidden tells whether the row itself was hidden.
    EXPECT_EQ(!boite->PanneauBoutons()->isHidden(), c.RangeeBoutons) << c.Json;
    EXPECT_EQ(boite->Contenu(), editeur.Viewer());
  }
  // The panel frees the box it built.
  QPointer<TQzCustomBoiteDeDialogue> boite;
  {
    // The inner scope ends the panel's life before the check. QPointer turns null by itself when
    // the box is destroyed, where a plain pointer would be left dangling.
    TQzTraductionEditeur editeur;
    editeur.ConstruireDepuisFlux(QByteArray(R"({"type":1})"));
    boite = editeur.Boite();
  }
  EXPECT_TRUE(boite.isNull());
}

// The width asked for by the sheet is scaled to the screen's density and acts as an upper limit.
// The height follows the text up to HauteurMaxFiche, which is scaled in the same way.
TEST_F(FichesInformation, LaLargeurSuitLEcranEtLaHauteurEstBornee) {
  QString corps;
  // Lines long enough to wrap: the body takes the whole width it is laid out in.
  for (int32_t i = 0; i < 60; ++i)
    corps += QStringLiteral("<p>Ligne %1 : %2</p>").arg(i).arg(QStringLiteral("un texte qui revient à la ligne ").repeated(8));
  const QByteArray haute = QStringLiteral(R"({"html":{"_T":23,"V":"%1"},"titre":"T","type":4,"width":400})")
                               .arg(corps)
                               .toUtf8();
  const QByteArray basse = QByteArray(R"({"html":{"_T":23,"V":"<p>x</p>"},"titre":"T","type":4,"width":400})");
  for (const int32_t ppi : {96, 144}) {
    // The density is set before the panel is built, since the layout made by ConstruireDepuisFlux
    // depends on it.
    DefinirPPIEcran(ppi);
    TQzTraductionEditeur editeur;
    editeur.ConstruireDepuisFlux(haute);
    EXPECT_LE(editeur.RectDocument().Width(), ScaleSelonPPI(400, ppi)) << ppi;
    // The wrapped body may end a little short of the limit. 80 pixels are allowed for that, and
    // this margin is not scaled.
    EXPECT_GT(editeur.RectDocument().Width(), ScaleSelonPPI(400, ppi) - 80) << ppi;
    EXPECT_EQ(editeur.RectDocument().Height(), ScaleSelonPPI(HauteurMaxFiche, ppi)) << ppi;
    const QPoint contenu = editeur.Boite()->TailleContenuDonnee();
    // The scroll bar is added beside the document, so the content is wider than the text by
    // exactly its width and hides none of it.
    EXPECT_EQ(contenu.x(), editeur.RectDocument().Width() + editeur.Viewer()->LargeurAscenseur());
    EXPECT_EQ(contenu.y(), ScaleSelonPPI(HauteurMaxFiche, ppi));

    TQzTraductionEditeur petite;
    petite.ConstruireDepuisFlux(basse);
    EXPECT_LT(petite.RectDocument().Height(), ScaleSelonPPI(HauteurMaxFiche, ppi));
  }
}

TEST_F(FichesInformation, LeTitreEstCoupeEtLEspionMontreLeNomDeLaFiche) {
  // 12000 characters are expected to exceed TailleMaxTitreFiche, so the window title must come out
  // cut to exactly that size.
  const QString titre(12000, u'x');
  QList<TypeRessourceModule> ressources{
      {"MFicheTest", LangueFichesTest, FicheJson(R"({"titre":"T","type":1})")},
      {"MFicheLongue", LangueFichesTest, QStringLiteral(R"({"titre":"%1","type":1})").arg(titre).toUtf8()}};
  AttacherModuleRessources(std::make_unique<TModuleRessourcesCharge>(QStringLiteral("fiches"), ressources));
  {
    TQzTraductionEditeur editeur;
    editeur.ChargerFiche(QStringLiteral("MFicheLongue"));
    EXPECT_EQ(editeur.Boite()->windowTitle().size(), TailleMaxTitreFiche);
  }
  // The option is turned on only after the length check, because the name in brackets would
  // lengthen the title. TearDown turns it off again.
  PublicationOptionsLibrairies().Modifier([](TypeOptionsLibrairies& o) { o.EspionStructureTalmeo = true; });
  TQzTraductionEditeur editeur;
  editeur.ChargerFiche(QStringLiteral("MFicheTest"));
  EXPECT_EQ(editeur.NomRessource(), "MFicheTest");
  EXPECT_EQ(editeur.Boite()->windowTitle(), "[MFicheTest] T");
}

// An empty name is answered with 0 by both calls, here through the interface that callers hold.
TEST_F(FichesInformation, LeServiceSansFicheNAfficheRien) {
  const IPtr<IMonsieurFiche> service(CreerInterface<TMonsieurFiche>());
  EXPECT_EQ(service->AfficherAide(QString()), 0);
  EXPECT_EQ(service->AfficherFiche(QString()), 0);
}

}  // namespace
