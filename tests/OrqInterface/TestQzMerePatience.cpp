// The wait form, its factory with and without deferred creation, the indicators shown through it, and the wait of
// the remote calls that brings it up.

#include "Application/Attente.h"
#include "Communication/Interlocuteurs/Interlocuteur.h"
#include "Communication/Interlocuteurs/InvocateurInterlocuteur.h"
#include "Communication/Interlocuteurs/PatienceInterlocuteur.h"
#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Communication/Services/SerialisationAuto.h"
#include "CommunProduits/Affichage/Progression/QzGaugeInfinie.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/Couleur.h"
#include "Dessin/EchelleEcran.h"
#include "Dialogues/Messages/QzMerePatience.h"
#include "Objets/DictionnaireExtensions.h"
#include "OutilsFiches.h"
#include "support/HorlogeFactice.h"
#include "support/MessageLeve.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The largest int32_t, which an endless progression reports as its maximum.
constexpr int32_t IllimitePatience = 2147483647;

// Goes through Qt's top-level widgets, hidden ones included, so it also finds forms created inside
// a factory to which the test has no pointer. An empty list therefore means that no form exists,
// not merely that none is shown.
QList<TQzMerePatience*> FichesPatience() {
  QList<TQzMerePatience*> fiches;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* fiche = dynamic_cast<TQzMerePatience*>(w)) fiches << fiche;
  return fiches;
}

// Returns null when there is no form and also when there are several, so checking the result
// proves that exactly one exists.
TQzMerePatience* SeuleFichePatience() {
  const QList<TQzMerePatience*> fiches = FichesPatience();
  return fiches.size() == 1 ? fiches.first() : nullptr;
}

// Names the Active group explicitly, so the colour read does not depend on whether the window is
// active at that moment.
QColor CouleurTexteLabelPatience(const QWidget* w) { return w->palette().color(QPalette::Active, QPalette::WindowText); }

// Gives each test a shown main window, registered as the program's main form. Many tests watch
// whether it is enabled, since showing a wait form disables it and hiding or freeing the form
// enables it again.
class MerePatience : public FixtureEcrans {
 protected:
  void SetUp() override {
    FixtureEcrans::SetUp();
    FPrincipale = new QWidget(nullptr, Qt::Window);
    FPrincipale->setGeometry(100, 100, 800, 600);
    DefinirFichePrincipale(FPrincipale);
    FPrincipale->show();
  }
  void TearDown() override {
    // Frees the forms a test left behind, so tests need not delete their own on each path. The
    // loop runs over a list built beforehand, which the deletions do not change.
    for (TQzMerePatience* fiche : FichesPatience()) delete fiche;
    // The registration is withdrawn before the window is deleted, so no code finds a pointer to a
    // freed main form.
    DefinirFichePrincipale(nullptr);
    delete FPrincipale;
    FixtureEcrans::TearDown();
  }
  // Builds the form directly, without a factory, under a fresh identifier. The caller may delete
  // it; if not, TearDown does.
  TQzMerePatience* NouvelleFiche(TQzPatienceOptions options) {
    return new TQzMerePatience(FPrincipale, nullptr, nullptr, TGUID::Nouveau(), QString(), options);
  }
  QWidget* FPrincipale = nullptr;
};

TEST_F(MerePatience, UneProgressionInfinieMontreLesTextesParDefautSansBouton) {
  IPtr<IProgression> p = CreerProgression(TQzPatienceOptions{QzPOInfinie}, QString());
  // Without deferral the form exists as soon as the indicator does, but it stays hidden until
  // Afficher().
  EXPECT_TRUE(FichesPatience().size() == 1 && !SeuleFichePatience()->isVisible());
  p->Afficher();
  TQzMerePatience* fiche = SeuleFichePatience();
  ASSERT_TRUE(fiche);
  EXPECT_TRUE(fiche->isVisible());
  EXPECT_EQ(fiche->LabelTitre()->text(), QStringLiteral("Traitement en cours..."));
  EXPECT_EQ(fiche->LabelPatientez()->text(), QStringLiteral("Veuillez patienter."));
  EXPECT_TRUE(fiche->BoutonInterrompre()->isHidden());
  EXPECT_EQ(fiche->Jauge()->ProgressCaptions(), TProgressCaptions{});
  EXPECT_EQ(p->GetValeurMin(), 0);
  EXPECT_EQ(p->GetValeurMax(), IllimitePatience);
  EXPECT_EQ(fiche->size(), QSize(280, 280));
  EXPECT_TRUE(fiche->windowFlags() & Qt::FramelessWindowHint);

  // Grey texts on white inside a one-pixel frame of the same grey.
  const QColor gris(0x4B, 0x4B, 0x4B);
  EXPECT_EQ(CouleurTexteLabelPatience(fiche->LabelTitre()), gris);
  EXPECT_EQ(CouleurTexteLabelPatience(fiche->LabelPatientez()), gris);
  fiche->Jauge()->EtapeAnimation();
  const QImage image = fiche->grab().toImage();
  // The form is 280 pixels wide and high, so 279 is the last column and the last row. The points
  // cover all four sides of the frame.
  for (const QPoint& bord : {QPoint(0, 0), QPoint(279, 140), QPoint(140, 279), QPoint(0, 200)})
    EXPECT_EQ(image.pixelColor(bord), gris) << bord.x() << "," << bord.y();
  // The frame is one pixel thick, so column 2 is already inside it.
  EXPECT_EQ(image.pixelColor(2, 140), QColor(Qt::white));

  // The form goes with its indicator.
  p = nullptr;
  EXPECT_TRUE(FichesPatience().isEmpty());
}

TEST_F(MerePatience, InterruptionParLeBoutonEtSonEffacement) {
  IPtr<IProgression> p = CreerProgression(TQzPatienceOptions{QzPOAvecInterruption}, QStringLiteral("Export"));
  p->Afficher();
  TQzMerePatience* fiche = SeuleFichePatience();
  ASSERT_TRUE(fiche);
  ASSERT_TRUE(fiche->BoutonInterrompre()->isVisible());
  EXPECT_EQ(fiche->BoutonInterrompre()->text(), QStringLiteral("&Interrompre"));
  EXPECT_FALSE(p->EstInterrompu());
  // The button only raises a flag. It is the working code that must ask EstInterrompu() and stop
  // by itself.
  QTest::mouseClick(fiche->BoutonInterrompre(), Qt::LeftButton);
  EXPECT_TRUE(p->EstInterrompu());
  p->NettoyerInterruption();
  EXPECT_FALSE(p->EstInterrompu());
  QTest::mouseClick(fiche->BoutonInterrompre(), Qt::LeftButton);
  // Hiding and showing again drops the earlier request; otherwise the next piece of work under the
  // same indicator would be cancelled from its first query.
  p->Masquer();
  p->Afficher();
  EXPECT_FALSE(p->EstInterrompu());
  // A click waiting in the queue is seen by the query itself.
  QMetaObject::invokeMethod(fiche->BoutonInterrompre(), &QPushButton::click, Qt::QueuedConnection);
  // No event is processed between the queued click and this query, so the query must process them
  // itself. That is how a long loop which never returns to Qt's event loop can still be
  // interrupted.
  EXPECT_TRUE(p->EstInterrompu());
}

TEST_F(MerePatience, ProgressionAfficheeOuNonALaCreation) {
  for (const bool afficher : {false, true}) {
    // The indicator is released at the end of each turn and its form goes with it, so the second
    // turn again finds a single form.
    IPtr<IProgression> p = CreerProgressionAffichee(TQzPatienceOptions{QzPOInfinie}, QStringLiteral("Envoi"), afficher);
    ASSERT_TRUE(SeuleFichePatience());
    EXPECT_EQ(p->EstAffiche(), afficher);
    EXPECT_EQ(SeuleFichePatience()->isVisible(), afficher);
    EXPECT_EQ(SeuleFichePatience()->LabelTitre()->text(), QStringLiteral("Envoi"));
  }
}

TEST_F(MerePatience, TexteSecondaireSurUneSecondeLigne) {
  IPtr<IProgression> p = CreerProgression(TQzPatienceOptions{}, QStringLiteral("Copie"));
  p->SetTitre(QStringLiteral("T"));
  // The second text is kept although no option asks for it yet. Turning the option on later, with
  // the form already shown, makes it appear at once under the title.
  p->SetTexteInfo(QStringLiteral("S"));
  p->Afficher();
  TQzMerePatience* fiche = SeuleFichePatience();
  ASSERT_TRUE(fiche);
  EXPECT_EQ(fiche->LabelTitre()->text(), QStringLiteral("T"));
  p->SetOptions(TQzPatienceOptions{QzPOInfoSecondaire});
  EXPECT_EQ(fiche->LabelTitre()->text(), QStringLiteral("T\r\nS"));
}

TEST_F(MerePatience, ValeurMontreeParLaJauge) {
  // Each case uses the range 0 to 10 and the value 3. The remaining amount shows 10 - 3 = 7, but a
  // decreasing count is already what remains, so both options together show 3. When percentage and
  // figures are both asked for, the figures win, and an endless gauge shows no legend.
  const struct {
    TQzPatienceOptions Options;
    int32_t Montree;
    TProgressCaptions Legendes;
  } cas[] = {
      {TQzPatienceOptions{}, 3, {}},
      {TQzPatienceOptions{QzPOAfficherRestant}, 7, {}},
      {TQzPatienceOptions{QzPOAfficherRestant, QzPODecroissant}, 3, {}},
      {TQzPatienceOptions{QzPOPourcentageProgression}, 3, {TProgressCaption::pcPerCent}},
      {TQzPatienceOptions{QzPOPourcentageProgression, QzPOChiffreProgression}, 3, {TProgressCaption::pcMinMax}},
      {TQzPatienceOptions{QzPOInfinie, QzPOChiffreProgression}, 3, {}},
  };
  for (const auto& c : cas) {
    TQzMerePatience* fiche = NouvelleFiche(c.Options);
    fiche->SetValeurMin(0);
    fiche->SetValeurMax(10);
    fiche->SetValeur(3);
    fiche->Afficher();
    EXPECT_EQ(fiche->Jauge()->Position(), c.Montree);
    EXPECT_EQ(fiche->Jauge()->ProgressCaptions(), c.Legendes);
    delete fiche;
  }
}

TEST_F(MerePatience, BornesEtPasEnDecroissant) {
  TQzMerePatience* decroissant = NouvelleFiche(TQzPatienceOptions{QzPODecroissant});
  // A decreasing count starts from the top, so setting the maximum also moves the value to 50.
  decroissant->SetValeurMax(50);
  EXPECT_EQ(decroissant->Valeur(), 50);
  // Advancing a decreasing count subtracts: 50 - 80 would be -30, and the value stops at the
  // minimum, 0.
  decroissant->Avancer(80);
  EXPECT_EQ(decroissant->Valeur(), 0);
  decroissant->SetValeurMin(5);
  // In decreasing mode raising the minimum does not move the value, unlike in increasing mode
  // below, where a new minimum is also the new starting value.
  EXPECT_EQ(decroissant->Valeur(), 0);
  delete decroissant;

  TQzMerePatience* croissant = NouvelleFiche({});
  croissant->SetValeur(40);
  // The value 40 was already above the new minimum of 20, yet it goes back to 20: setting the
  // minimum restarts an increasing count and does not merely clamp it.
  croissant->SetValeurMin(20);
  EXPECT_EQ(croissant->Valeur(), 20);
  // 20 + 500 goes past the end and stops at 100, the maximum in force when none has been set.
  croissant->Avancer(500);
  EXPECT_EQ(croissant->Valeur(), 100);
  // Demarrer sets the range and the value in one call, 0 to 8 starting at 0, and also shows the
  // form.
  croissant->Demarrer(8);
  EXPECT_EQ(std::tuple(croissant->ValeurMin(), croissant->ValeurMax(), croissant->Valeur()), std::tuple(0, 8, 0));
  EXPECT_TRUE(croissant->isVisible());
  croissant->Progresser(3, 4);
  EXPECT_EQ(std::tuple(croissant->ValeurMax(), croissant->GetPosition()), std::tuple(12, 3));
}

TEST_F(MerePatience, LeSablierNeRetireQueLeCurseurQuIlAPose) {
  // Qt keeps override cursors on a stack. This one stands for a cursor set by other code, which
  // the form must leave in place.
  QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
  TQzMerePatience* fiche = NouvelleFiche({});
  IProgressable* progressable = fiche;
  progressable->SetSablier(true);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  progressable->SetSablier(false);
  // The second call must do nothing. If each false popped the stack, this one would remove the
  // busy cursor that the form never set.
  progressable->SetSablier(false);
  ASSERT_TRUE(QGuiApplication::overrideCursor());
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
  // A form freed with its hourglass on takes it off.
  progressable->SetSablier(true);
  delete fiche;
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
  // After the test's own cursor is popped the stack must be empty, which shows that the form left
  // none of its own on it.
  QGuiApplication::restoreOverrideCursor();
  EXPECT_FALSE(QGuiApplication::overrideCursor());
}

TEST_F(MerePatience, CreationDiffereeEtIdentifiantsInconnus) {
  // With true, Instancier only notes a record under the identifier; the form is built at the first
  // Afficher.
  const IPtr<TFabriqueMerePatience> fabrique = CreerInterface<TFabriqueMerePatience>(true);
  const TGUID g = TGUID::Nouveau();
  // A click meanwhile is held back: the window takes no input, yet it is not greyed before the form shows.
  auto* bouton = new QPushButton(QStringLiteral("Rafraîchir"), FPrincipale);
  bouton->setGeometry(0, 0, 80, 24);
  bouton->show();
  int32_t clics = 0;
  QObject::connect(bouton, &QPushButton::clicked, [&] { ++clics; });
  fabrique->Instancier(g, {}, QStringLiteral("Lecture"));
  EXPECT_TRUE(FPrincipale->isEnabled());
  QTest::mouseClick(bouton, Qt::LeftButton);
  EXPECT_EQ(clics, 0);
  EXPECT_TRUE(FichesPatience().isEmpty());
  EXPECT_TRUE(fabrique->CreationEnAttente(g));
  // These calls reach a record without a form, so their values are kept for later. Masquer does
  // not build the form either, nor does it drop the record.
  fabrique->SetChangeTitre(g, QStringLiteral("T"));
  fabrique->SetValeur(g, 5);
  fabrique->Masquer(g);
  EXPECT_TRUE(fabrique->CreationEnAttente(g));

  // An identifier can be used once at a time. The duplicate raises an exception and leaves the
  // waiting record as it was, which the values applied below confirm.
  EXPECT_EQ(MessageLeve<Exception>([&] { fabrique->Instancier(g, {}, QString()); }),
            QStringLiteral("Doublons non autorisés"));
  EXPECT_TRUE(FichesPatience().isEmpty());

  // The form is built here from the record: the title is the later "T" and not the initial
  // "Lecture", and the value 5 reaches both the form and the gauge. Only now is the main window
  // greyed.
  fabrique->Afficher(g);
  TQzMerePatience* fiche = fabrique->Fiche(g);
  ASSERT_TRUE(fiche);
  EXPECT_EQ(FichesPatience(), QList<TQzMerePatience*>{fiche});
  EXPECT_EQ(fiche->LabelTitre()->text(), QStringLiteral("T"));
  EXPECT_EQ(fiche->Valeur(), 5);
  EXPECT_EQ(fiche->Jauge()->Position(), 5);
  EXPECT_TRUE(fiche->isVisible());
  EXPECT_FALSE(FPrincipale->isEnabled());
  // The other windows are disabled but the wait form itself must stay enabled, or its button could
  // not be clicked.
  EXPECT_TRUE(fiche->isEnabled());
  EXPECT_FALSE(fabrique->GetScreenRect(g).isEmpty());
  fabrique->Liberer(g);
  EXPECT_TRUE(FichesPatience().isEmpty());
  EXPECT_TRUE(FPrincipale->isEnabled());
  // The click held is given back once.
  QCoreApplication::processEvents();
  EXPECT_EQ(clics, 1);

  // A record released before it shows gives the windows back too, never greyed, with the click made meanwhile.
  const TGUID h = TGUID::Nouveau();
  // This record is never shown, so releasing it has to lift the hold on input without a form ever
  // having existed.
  fabrique->Instancier(h, {}, QString());
  EXPECT_TRUE(FPrincipale->isEnabled());
  QTest::mouseClick(bouton, Qt::LeftButton);
  EXPECT_EQ(clics, 1);
  fabrique->Liberer(h);
  EXPECT_TRUE(FPrincipale->isEnabled());
  QCoreApplication::processEvents();
  EXPECT_EQ(clics, 2);

  const TGUID inconnu = TGUID::Nouveau();
  // An unknown identifier is ignored by all these calls, so code that lost a race with Liberer
  // needs no check of its own before using them.
  fabrique->Afficher(inconnu);
  fabrique->SetValeur(inconnu, 3);
  fabrique->SetChangeTitre(inconnu, QStringLiteral("X"));
  fabrique->Masquer(inconnu);
  fabrique->Liberer(inconnu);
  fabrique->NettoyerInterruption(inconnu);
  // For an unknown identifier the answer is true, so work that goes on polling after its record is
  // gone is told to stop.
  EXPECT_TRUE(fabrique->Interruption(inconnu));
  EXPECT_TRUE(fabrique->GetScreenRect(inconnu).isEmpty());
  EXPECT_TRUE(FichesPatience().isEmpty());
}

TEST_F(MerePatience, LesValeursRapprocheesAttendentLeursDeuxCentCinquanteMs) {
  int64_t maintenant = 10000;
  // The clock is passed in as a function, so the test moves time by changing maintenant and the
  // delays are exact to the millisecond.
  IPtr<IProgression> p = CreerFabriqueMerePatience(false, [&] { return maintenant; })
                             ->NouvelleProgression(TQzPatienceOptions{}, QStringLiteral("Calcul"));
  p->Afficher();
  TQzMerePatience* fiche = SeuleFichePatience();
  ASSERT_TRUE(fiche);
  // The cast gives access to EnvoyerValeurRetenue(), which the test calls by hand because
  // advancing its own clock does not fire a real timer.
  auto* indicateur = dynamic_cast<TProgressionFabriqueAsync*>(p.get());
  ASSERT_TRUE(indicateur);
  p->SetValeur(10);
  EXPECT_EQ(fiche->Valeur(), 10);
  maintenant += 100;
  p->SetValeur(20);
  EXPECT_EQ(fiche->Valeur(), 10);
  // 100 + 149 = 249 ms after the value 10 was sent, one short of the delay, so the value 20 is
  // still held; the next millisecond lets it through.
  maintenant += 149;
  indicateur->EnvoyerValeurRetenue();
  EXPECT_EQ(fiche->Valeur(), 10);
  maintenant += 1;
  indicateur->EnvoyerValeurRetenue();
  EXPECT_EQ(fiche->Valeur(), 20);
  // The delay starts again from the sending of 20 a moment ago, so 30 is held in turn.
  p->SetValeur(30);
  EXPECT_EQ(fiche->Valeur(), 20);
  // 100 is the maximum and goes out at once despite the delay, so a finished job is seen as
  // complete. It takes the place of the 30 still held.
  p->SetValeur(100);
  EXPECT_EQ(fiche->Valeur(), 100);
  // A value held back is shown before the form hides.
  maintenant += 10;
  p->SetValeur(60);
  p->Masquer();
  EXPECT_EQ(fiche->Valeur(), 60);
}

TEST_F(MerePatience, UneValeurRetenueArriveSeuleAvecLeTemps) {
  IPtr<IProgression> p = CreerProgression(TQzPatienceOptions{}, QString());
  p->Afficher();
  TQzMerePatience* fiche = SeuleFichePatience();
  ASSERT_TRUE(fiche);
  p->SetValeur(10);
  p->SetValeur(20);
  EXPECT_EQ(fiche->Valeur(), 10);
  // Nothing calls the indicator again here: running the event loop is enough for the held value to
  // arrive. The two seconds are only an upper limit, well above the delay.
  EXPECT_TRUE(QTest::qWaitFor([&] { return fiche->Valeur() == 20; }, 2000));
}

TEST_F(MerePatience, FermetureRefuseeEtDesactivationAChaqueAffichage) {
  TQzMerePatience* fiche = NouvelleFiche({});
  // The second turn proves that each showing disables the main window anew, and not just the first
  // one.
  for (int fois = 0; fois < 2; ++fois) {
    fiche->Afficher();
    EXPECT_FALSE(FPrincipale->isEnabled());
    // While the form is shown both close() and Escape are refused, so the user cannot dismiss it
    // while the work is going on. Once hidden, it accepts close().
    EXPECT_FALSE(fiche->close());
    QTest::keyClick(fiche, Qt::Key_Escape);
    EXPECT_TRUE(fiche->isVisible());
    fiche->Masquer();
    EXPECT_TRUE(FPrincipale->isEnabled());
  }
  EXPECT_TRUE(fiche->close());
  delete fiche;
}

TEST_F(MerePatience, DispositionSelonLAnimationDuSkin) {
  TQzMerePatience* sansSkin = NouvelleFiche({});
  EXPECT_EQ(sansSkin->Jauge()->AnimationType(), TProgressionAnimation::atComboPapillon);
  EXPECT_FALSE(sansSkin->DispositionCompacte());
  EXPECT_EQ(sansSkin->LabelTitre()->height(), 42);
  // 280 less 6 and 108 leaves a gauge 166 pixels wide.
  EXPECT_EQ(sansSkin->Jauge()->width(), 280 - 6 - 108);
  delete sansSkin;

  // The form receives the address of this local object, so it is deleted at the end of the test,
  // before the skin goes out of scope.
  TQzSkinData skin;
  skin.SetAnimationJauge(TProgressionAnimation::at3CarresAdmin);
  TQzMerePatience* fiche = NouvelleFiche({});
  fiche->SetQzSkinData(&skin);
  EXPECT_TRUE(fiche->DispositionCompacte());
  EXPECT_EQ(fiche->Jauge()->AnimationType(), TProgressionAnimation::at3CarresAdmin);
  EXPECT_EQ(fiche->width(), 360);
  // The client inside the one-pixel border is 358 wide, less the padding of 2 on each side.
  EXPECT_EQ(fiche->LabelTitre()->width(), 358 - 4);
  EXPECT_TRUE(fiche->LabelTitre()->alignment() & Qt::AlignLeft);
  EXPECT_TRUE(fiche->LabelPatientez()->alignment() & Qt::AlignLeft);
  // The rows add up to 6 + 43 + 23 + 1 + 22 = 95 pixels plus the height of the second label, which
  // is read from the form because it depends on its text. A label 20 pixels high would give 115.
  const int32_t attendue = 2 * 3 + (42 + 1) + (22 + 1) + (fiche->LabelPatientez()->height() + 1) + 22;
  EXPECT_EQ(fiche->height(), attendue);
  EXPECT_EQ(fiche->Jauge()->height(), 22);
  fiche->Afficher();
  delete fiche;
}

// ---- The remote calls' wait ---------------------------------------------------------------------------------------

ORQ_INTERFACE_INVOCABLE(IServiceAttenteEssai, IInterface, "{6C0E2D4B-1F73-4A9E-8B25-3D7F90A1C6E2}",
                        (int32_t, Tripler, (int32_t, A)))

// Notes what the console looks like while the call is served.
class TServiceAttenteEssai : public TServiceInvocable, public IServiceAttenteEssai {
  ORQ_INTERFACES(TServiceAttenteEssai, TServiceInvocable, IServiceAttenteEssai)

 public:
  TServiceAttenteEssai(TInterlocuteur* AInterlocuteur, QWidget* APrincipale)
      : TServiceInvocable(AInterlocuteur->GetListeProxies()), FPrincipale(APrincipale) {}
  int32_t Tripler(int32_t a) override {
    // This body runs in the middle of the call, the one moment when the waiting state can be seen.
    // It stores what it finds for the test to read once the call has returned.
    PrincipaleActivePendantLAppel = FPrincipale->isEnabled();
    CurseurPendantLAppel = QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : Qt::ArrowCursor;
    FichesPendantLAppel = FichesPatience().size();
    return 3 * a;
  }
  bool PrincipaleActivePendantLAppel = true;
  Qt::CursorShape CurseurPendantLAppel = Qt::ArrowCursor;
  // Starts at -1 so that a call that was never served cannot pass for one served with no form,
  // which gives 0.
  qsizetype FichesPendantLAppel = -1;

 protected:
  // Publishes the service's interface on its side of the exchange, so that a call coming from the
  // other side finds this object.
  void DeclarerProxies() override {
    Publier(CreerInterface<TProxyGeneriqueServiceInvocable>(TInfoServiceInvocableAuto::De<IServiceAttenteEssai>(0).get(),
                                                            TousTypesDeClient, false)
                .get());
  }

 private:
  // Not owned: the fixture keeps the window and releases the service before deleting it.
  QWidget* FPrincipale;
};

// The waiting side of one exchange: notes how it ended.
class TAttenteAppelEssai : public TObjetInterfacable, public IAbonneReponseServiceInvocable {
  ORQ_INTERFACES(TAttenteAppelEssai, TObjetInterfacable, IAbonneReponseServiceInvocable)

 public:
  TAttenteAppelEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void RecevoirDonnees(int32_t, IContexteSerialisation*, const QByteArray&, int32_t) override {}
  // The exception is destroyed when this method returns, so its text is copied. The other two
  // callbacks are empty because the tests only look at how an exchange was interrupted.
  void RecevoirException(std::unique_ptr<Exception> AException) override { Message = AException->Message(); }
  void FinAbonnement(bool, const QString&) override {}
  QString Message;
};

class TPatienceRefusantAffichage : public TPatienceInterlocuteur {
 public:
  using TPatienceInterlocuteur::TPatienceInterlocuteur;
  // Refuses the form alone; the rest of the waiting, such as the cursor, stays that of the base
  // class.
  bool PeutAfficher() override { return false; }
};

class PatienceInterlocuteur : public MerePatience {
 protected:
  // Two connected ends stand for the two sides of a remote call: A calls, and B holds the service.
  // The service is given the main window so that it can note its state during the call.
  void SetUp() override {
    MerePatience::SetUp();
    EnregistrerServicesPatience();
    FA = CreerInterface<TInterlocuteur>(1, nullptr, nullptr, false, nullptr, nullptr, false, nullptr, nullptr);
    FB = CreerInterface<TInterlocuteur>(2, nullptr, nullptr, false, nullptr, nullptr, false, nullptr, nullptr);
    FService = CreerInterface<TServiceAttenteEssai>(FB.get(), FPrincipale);
    Connecter(IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(FA.get())),
              IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(FB.get())));
  }
  void TearDown() override {
    // The service is released before the two ends are freed, as it was built on B's list of
    // proxies. The base TearDown comes last because it deletes the window the service points to.
    FService = nullptr;
    FA->Liberer();
    FB->Liberer();
    FA = nullptr;
    FB = nullptr;
    RetirerServicesPatience();
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    MerePatience::TearDown();
  }
  // An exchange of A with B waiting for its answer.
  int32_t Debut(TGestionAttenteMaxInterlocuteur& g, IPtr<TAttenteAppelEssai>& attente) {
    // The subscriber is handed back to the test, which keeps it alive to read its message after
    // the exchange. Subscribing gives the number that identifies the exchange, and the same number
    // must be passed to FinEchange.
    attente = CreerInterface<TAttenteAppelEssai>();
    const int32_t n = FA->GetGestionnaireReponses()->Abonner(IPtr<IAbonneReponseServiceInvocable>(attente));
    g.DebutEchange(FA.get(), FA->GetIdentifiant(), FB->GetIdentifiant(), n, 0);
    return n;
  }
  IPtr<TInterlocuteur> FA, FB;
  IPtr<TServiceAttenteEssai> FService;
};

TEST_F(PatienceInterlocuteur, UnAppelReelCourtNeMontreQueLeCurseurOccupe) {
  const auto patience = CreerInterface<TPatienceInterlocuteur>(false);
  const auto fabrique = CreerInterface<TFabriqueInvocateursInterlocuteurs>(
      128, IPtr<IAttente>(CreerInterface<TAttenteBloquante>()), IPtr<IGestionAttenteMaxInterlocuteur>(patience));
  const IPtr<IInvocateurService> invocateur = fabrique->CreerInvocateur(FA.get(), FB->GetIdentifiant(), 0, 0);
  const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>(
      TInfoServiceInvocableAuto::De<IServiceAttenteEssai>(0).get(), TousTypesDeClient, false);
  proxy->SetInvocateur(invocateur.get());
  TListeProxiesServicesInvocables liste;
  liste.AjouterProxy(proxy.get());
  // A cursor is already in place before the call, so the checks afterwards can tell removing the
  // wait cursor from clearing the whole stack.
  QGuiApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
  // The call goes through the proxy and the invoker to B and back, and 3 * 14 = 42 shows that the
  // argument and the result both made the trip.
  EXPECT_EQ(liste.GetService<IServiceAttenteEssai>()->Tripler(14), 42);
  // A short call is not seen: the window held back, not greyed.
  EXPECT_TRUE(FService->PrincipaleActivePendantLAppel);
  EXPECT_EQ(FService->CurseurPendantLAppel, Qt::WaitCursor);
  EXPECT_EQ(FService->FichesPendantLAppel, 0);
  // Afterwards: the windows back, and the cursor someone else set still there.
  EXPECT_TRUE(FPrincipale->isEnabled());
  ASSERT_TRUE(QGuiApplication::overrideCursor());
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
  QGuiApplication::restoreOverrideCursor();
  EXPECT_FALSE(QGuiApplication::overrideCursor());
}

TEST_F(PatienceInterlocuteur, LaFicheVientApresTroisSecondesEtInterromptTout) {
  // The fake clock lets the test pass the three seconds without waiting. Time alone does nothing:
  // the form is looked at when the idle services are invoked, hence the dsiIdle call after each
  // advance.
  THorlogeFactice horloge;
  const auto patience = CreerInterface<TPatienceInterlocuteur>(true);
  IPtr<TAttenteAppelEssai> premier, second;
  const int32_t n1 = Debut(*patience, premier);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Held back but not greyed until the form shows.
  EXPECT_TRUE(FPrincipale->isEnabled());
  horloge.Avancer(2999);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_TRUE(FichesPatience().isEmpty());
  // The second exchange starts at 2999 ms. Two milliseconds later the form comes, so the delay
  // runs from the first exchange still waiting and a new one does not restart it.
  const int32_t n2 = Debut(*patience, second);
  horloge.Avancer(2);
  TServicesApplication::Invoquer(dsiIdle);
  ASSERT_EQ(FichesPatience().size(), 1);
  TQzMerePatience* fiche = FichesPatience().first();
  EXPECT_TRUE(fiche->isVisible());
  EXPECT_FALSE(FPrincipale->isEnabled()) << "greyed with the form shown";
  EXPECT_TRUE(fiche->isEnabled());
  EXPECT_EQ(fiche->LabelTitre()->text(), QStringLiteral("Traitement en cours..."));
  EXPECT_TRUE(fiche->Options().Contient(QzPOInfinie));
  ASSERT_TRUE(fiche->BoutonInterrompre()->isVisible());
  // Another idle pass with the form already up must not create a second one.
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(FichesPatience().size(), 1);

  QTest::mouseClick(fiche->BoutonInterrompre(), Qt::LeftButton);
  // The click is acted on at the next idle pass, and it ends both waiting exchanges with the same
  // message, since the single form stands for all of them.
  TServicesApplication::Invoquer(dsiIdle);
  const QString message = QStringLiteral("Appel interrompu sur demande de l'utilisateur");
  EXPECT_EQ(premier->Message, message);
  EXPECT_EQ(second->Message, message);
  patience->FinEchange(FA.get(), n1);
  // One exchange has ended but the other has not, so the form stays; it goes with the last one,
  // along with the cursor and the hold on the main window.
  EXPECT_EQ(FichesPatience().size(), 1);
  patience->FinEchange(FA.get(), n2);
  EXPECT_TRUE(FichesPatience().isEmpty());
  EXPECT_TRUE(FPrincipale->isEnabled());
  EXPECT_FALSE(QGuiApplication::overrideCursor());
}

TEST_F(PatienceInterlocuteur, SansPermissionLaFicheNeVientJamais) {
  THorlogeFactice horloge;
  const auto patience = CreerInterface<TPatienceRefusantAffichage>(false);
  IPtr<TAttenteAppelEssai> attente;
  const int32_t n = Debut(*patience, attente);
  // A full minute is twenty times the usual delay, so it is the refusal and not the clock that
  // keeps the form away.
  horloge.Avancer(60000);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_TRUE(FichesPatience().isEmpty());
  // The refusal covers the form only: the wait cursor is still set when the exchange begins and
  // taken off when it ends.
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  patience->FinEchange(FA.get(), n);
  EXPECT_FALSE(QGuiApplication::overrideCursor());
  EXPECT_TRUE(FPrincipale->isEnabled());
}

}  // namespace
