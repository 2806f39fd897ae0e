// Skinned forms: position kinds, fitting to the work area with scroll bars, explicit placement, Escape and the
// settling of resizes.

#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "OutilsFiches.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
// Forms made through Nouvelle belong to the fixture, so a test body works with plain pointers that
// it must not delete. FixtureEcrans supplies the monitors and the cursor position on which the
// expected coordinates depend, and a test may replace either through DefinirMoniteurs or
// DefinirPositionCurseur.
class QzForm : public FixtureEcrans {
 protected:
  void TearDown() override {
    // The forms are destroyed first, while the set-up of the base fixture still stands. In the
    // other order they would be destroyed after the screens they were placed on had been taken
    // down.
    FForms.clear();
    FixtureEcrans::TearDown();
  }
  // The returned pointer is borrowed and stays valid until TearDown. The border goes before the
  // bounds are set, so the numbers passed here can be compared directly with Bornes, Left or
  // Hauteur.
  TQzCustomForm* Nouvelle(int32_t x, int32_t y, int32_t l, int32_t h) {
    FForms.push_back(std::make_unique<TQzCustomForm>());
    TQzCustomForm* f = FForms.back().get();
    // Without the frame the offscreen platform draws around windows, the bounds are those of the window.
    f->SetSansBordure(true);
    f->SetBounds(x, y, l, h);
    return f;
  }
  // Holding pointers rather than forms lets a test call Nouvelle again while it still uses an
  // earlier form: when the vector grows, only the pointers move.
  std::vector<std::unique_ptr<TQzCustomForm>> FForms;
};

// Demande goes to the setter; Gardee is what the getter must then return.
struct CasPosition {
  TPosition Demande, Gardee;
};

// Three of the default kinds are folded into poDesigned and poDesktopCenter into poScreenCenter,
// so code that reads GetPosition back cannot expect to find the value it set.
TEST_F(QzForm, PositionsStockees) {
  const CasPosition cas[] = {{TPosition::poDesigned, TPosition::poDesigned},
                             {TPosition::poDefault, TPosition::poDesigned},
                             {TPosition::poDefaultPosOnly, TPosition::poDesigned},
                             {TPosition::poDefaultSizeOnly, TPosition::poDesigned},
                             {TPosition::poDesktopCenter, TPosition::poScreenCenter},
                             {TPosition::poScreenCenter, TPosition::poScreenCenter},
                             {TPosition::poMainFormCenter, TPosition::poMainFormCenter},
                             {TPosition::poOwnerFormCenter, TPosition::poOwnerFormCenter}};
  TQzCustomForm* f = Nouvelle(10, 10, 300, 200);
  for (const CasPosition& c : cas) {
    f->SetPosition(c.Demande);
    // The number of the requested kind is printed on failure, because the loop would otherwise not
    // tell which row failed.
    EXPECT_EQ(f->GetPosition(), c.Gardee) << int(c.Demande);
  }
}

struct CasTropGrande {
  const char* Nom;
  TMoniteur Moniteur;
  // Thickness of the horizontal bar in pixels. It follows the resolution of the monitor: 17 at 96
  // dpi, and 17 × 144 / 96 = 25.5 at 144 dpi, expected as 25.
  int32_t BarreH;
};

TEST_F(QzForm, PlusGrandeQueLaZoneSeReduitAvecDesBarresDeSaTailleCliente) {
  const CasTropGrande cas[] = {{"96 dpi", MoniteurA(), 17}, {"144 dpi", MoniteurB(), 25}};
  for (const CasTropGrande& c : cas) {
    SCOPED_TRACE(c.Nom);
    const TRect wa = c.Moniteur.ZoneTravail;
    // Too wide only: the height grows by the horizontal bar.
    TQzCustomForm* large = Nouvelle(wa.Left + 10, 10, wa.Width() + 300, 300);
    large->PlacerA(QPoint(wa.Left + 10, 10));
    large->show();
    // The form asked to start 10 pixels inside the work area with 300 pixels too many. It is moved
    // to the left edge and cut to the full width, while its top stays at 10. Its bottom goes from
    // 310 to 327 at 96 dpi, or to 335 at 144 dpi.
    EXPECT_EQ(large->Bornes(), (TRect{wa.Left, 10, wa.Right, 310 + c.BarreH}));
    EXPECT_TRUE(large->HorzScrollBar().Visible);
    // The range keeps the width first asked for, not the reduced one, so the 300 pixels that no
    // longer fit can still be scrolled to.
    EXPECT_EQ(large->HorzScrollBar().Range, wa.Width() + 300);
    // The added height makes up for the strip taken by the horizontal bar. Without it the content
    // would lose that strip and need a vertical bar too.
    EXPECT_FALSE(large->VertScrollBar().Visible);

    // Too wide and too high: shrinks to the work area, both ranges are the former client size.
    TQzCustomForm* grande = Nouvelle(wa.Left, 0, wa.Width() + 200, wa.Height() + 100);
    grande->PlacerA(QPoint(wa.Left, 0));
    grande->show();
    // With both directions too large there is no room to grow for the bars, so the bounds are
    // exactly the work area and the bars take their space from the client area.
    EXPECT_EQ(grande->Bornes(), wa);
    EXPECT_EQ(grande->HorzScrollBar().Range, wa.Width() + 200);
    EXPECT_EQ(grande->VertScrollBar().Range, wa.Height() + 100);
    EXPECT_TRUE(grande->VertScrollBar().Visible);
    // FForms keeps both forms alive until TearDown, so they are hidden here and do not stay on
    // screen while the next monitor is tested.
    large->hide();
    grande->hide();
  }
}

// The handler of a scroll bar hears of each move before the form scrolls and may choose the position.
TEST_F(QzForm, LeGestionnaireDeDefilementChoisitLaPosition) {
  const TRect wa = MoniteurA().ZoneTravail;
  // Only the height exceeds the work area, by 300 pixels, which is what makes the vertical bar
  // appear and gives it room to move.
  TQzCustomForm* fiche = Nouvelle(wa.Left, 0, 400, wa.Height() + 300);
  auto* enfant = new QWidget(fiche);
  enfant->move(5, 50);
  fiche->PlacerA(QPoint(wa.Left, 0));
  fiche->show();
  ASSERT_TRUE(fiche->VertScrollBar().Visible);
  QList<int32_t> codes;
  // The position comes by reference: what the handler writes replaces the value the page step had
  // computed. The code is the Qt slider action, passed on unchanged.
  fiche->OnDefilementVertical = [&](QObject* s, int32_t code, int32_t& position) {
    EXPECT_EQ(s, fiche);
    codes << code;
    position = 30;
  };
  QScrollBar* barre = nullptr;
  // The public accessor gives the bar's state, but the test needs the Qt widget itself to act on
  // it, so it is looked up among the children by orientation.
  for (QScrollBar* b : fiche->findChildren<QScrollBar*>())
    if (b->orientation() == Qt::Vertical) barre = b;
  ASSERT_NE(barre, nullptr);
  // triggerAction takes the path of a user's click in the groove and carries an action code.
  // Setting the value directly would name no action for the handler to receive.
  barre->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(codes, QList<int32_t>{QAbstractSlider::SliderPageStepAdd});
  EXPECT_EQ(fiche->VertScrollBar().Position, 30);
  // Scrolling moves the children by the chosen position: the child placed at 50 ends at 50 − 30 =
  // 20.
  EXPECT_EQ(enfant->y(), 20);
  fiche->hide();
}

TEST_F(QzForm, BarreRetireeQuandLaFicheRedevientAssezPetite) {
  TQzCustomForm* f = Nouvelle(0, 0, 2100, 300);
  f->PlacerA(QPoint(0, 0));
  f->show();
  ASSERT_TRUE(f->HorzScrollBar().Visible);
  // This height already includes the 17 pixels added for the horizontal bar, which is why they are
  // expected to go again at the end.
  const int32_t hauteur = f->Hauteur();
  // A wider monitor: the content fits again.
  DefinirMoniteurs({TMoniteur{TRect{0, 0, 2560, 1440}, TRect{0, 0, 2560, 1400}, 96}});
  // The new width of 2200 fits in the 2560 of the new work area. The height is passed back
  // unchanged, so the later loss of 17 pixels can come only from AjusterAZoneTravail removing the
  // bar: 317 becomes 300.
  f->SetBounds(0, 0, 2200, hauteur);
  f->AjusterAZoneTravail();
  EXPECT_FALSE(f->HorzScrollBar().Visible);
  EXPECT_EQ(f->HorzScrollBar().Range, 0);
  EXPECT_EQ(f->Hauteur(), hauteur - 17);
}

TEST_F(QzForm, FicheMaximiseeIgnorePlacerAEtNeDefilePas) {
  TQzCustomForm* f = Nouvelle(100, 100, 400, 300);
  f->showMaximized();
  const TRect avant = f->Bornes();
  f->PlacerA(QPoint(700, 500));
  EXPECT_EQ(f->Bornes(), avant);
  // Showing a form can itself record a point, as SansDemandeLePointEstACoteDuCurseur shows, so the
  // test accepts a stored point as long as it is not the one refused here.
  EXPECT_FALSE(f->PointDemande().has_value() && *f->PointDemande() == QPoint(700, 500));
  // AutoriserDefilement answers through its reference argument. It starts as true so that the
  // false read afterwards must have been written by the call.
  bool autorise = true;
  f->AutoriserDefilement(autorise);
  EXPECT_FALSE(autorise);
}

// The requested point is optional, so the origin is told apart from the absence of a request. If
// zero meant "none", the form would not be brought here from 300, 300 on purpose.
TEST_F(QzForm, UnPointDemandeEnZeroZeroEstUneVraieDemande) {
  TQzCustomForm* f = Nouvelle(300, 300, 400, 300);
  f->PlacerA(QPoint(0, 0));
  f->show();
  EXPECT_EQ(f->Left(), 0);
  EXPECT_EQ(f->Top(), 0);
}

TEST_F(QzForm, SansDemandeLePointEstACoteDuCurseur) {
  TQzCustomForm* f = Nouvelle(300, 300, 400, 300);
  f->show();
  ASSERT_TRUE(f->PointDemande().has_value());
  // With no request, showing the form records a point 32 pixels to the right of the cursor and
  // level with it.
  EXPECT_EQ(*f->PointDemande(), QPoint(500 + 32, 400));
  // The cursor position is withdrawn before the second form is shown, since the point is worked
  // out no later than the showing. With no cursor known, no point is recorded.
  DefinirPositionCurseur(std::nullopt);
  TQzCustomForm* g = Nouvelle(300, 300, 400, 300);
  g->show();
  EXPECT_FALSE(g->PointDemande().has_value());
}

TEST_F(QzForm, PlacerPresDuBordGaucheMetLaFicheADroite) {
  TQzCustomForm* f = Nouvelle(300, 300, 400, 300);
  // The rectangle runs from 20 to 120 across and from 200 to 220 down. The form, 400 wide, starts
  // at its right edge and just under it, hence 120 and 220. Aligning the right edges instead would
  // give 120 − 400 = −280.
  f->PlacerPresDe(TRect{20, 200, 120, 220});
  f->show();
  EXPECT_EQ(f->Left(), 120);
  EXPECT_EQ(f->Top(), 220);
}

TEST_F(QzForm, EchapFermeLaFicheDeHautNiveauSeulement) {
  TQzCustomForm* f = Nouvelle(100, 100, 400, 300);
  f->show();
  QTest::keyClick(f, Qt::Key_Escape);
  EXPECT_FALSE(f->isVisible());

  TQzCustomForm* hote = Nouvelle(100, 100, 400, 300);
  auto* incluse = new TQzCustomForm();
  // SetParent turns the second form into part of the first, and this alone changes what Escape
  // does to it.
  incluse->SetParent(hote);
  hote->show();
  incluse->show();
  QTest::keyClick(incluse, Qt::Key_Escape);
  // isHidden looks at the form's own state, whereas isVisible would also be false if the host had
  // been closed. The check therefore concerns the embedded form alone.
  EXPECT_FALSE(incluse->isHidden());
}

// The keys of a dialog: Return presses the focused push button, else the default one; Escape closes the form.
TEST_F(QzForm, EntreePresseLeBoutonQuiALeFocusSinonLeBoutonParDefaut) {
  TQzCustomForm* f = Nouvelle(100, 100, 400, 300);
  // Qt's default Tab order is the order of creation: field, check box, Valider, Annuler. The rows
  // that send Tab rely on it, so reordering these lines changes their result.
  auto* edit = new QLineEdit(f);
  auto* coche = new QCheckBox(u"Option"_s, f);
  auto* valider = new QPushButton(u"Valider"_s, f);
  auto* annuler = new QPushButton(u"Annuler"_s, f);
  valider->setDefault(true);
  QStringList clics;
  QObject::connect(valider, &QPushButton::clicked, f, [&] { clics << u"Valider"_s; });
  QObject::connect(annuler, &QPushButton::clicked, f, [&] { clics << u"Annuler"_s; });
  auto* disposition = new QVBoxLayout(f);
  for (QWidget* w : std::initializer_list<QWidget*>{edit, coche, valider, annuler}) disposition->addWidget(w);
  f->show();
  // Keyboard focus takes effect in the active window, so the form is activated before the loop
  // starts calling setFocus.
  QApplication::setActiveWindow(f);
  struct TCas {
    const char* Nom;
    QWidget* Focus;
    // Keys sent before the tested one, to move the focus from Focus to where the row wants it.
    std::vector<Qt::Key> Avant;
    Qt::Key Touche;
    QString Clic;
  };
  const TCas cas[] = {
      {"Entrée dans un champ", edit, {}, Qt::Key_Return, u"Valider"_s},
      {"Entrée du pavé numérique", edit, {}, Qt::Key_Enter, u"Valider"_s},
      {"Entrée sur une case à cocher", coche, {}, Qt::Key_Return, u"Valider"_s},
      {"Entrée sur le bouton Annuler", annuler, {}, Qt::Key_Return, u"Annuler"_s},
      {"Entrée sur le bouton Valider", valider, {}, Qt::Key_Return, u"Valider"_s},
      {"Tab puis Maj+Tab puis Entrée", edit, {Qt::Key_Tab, Qt::Key_Backtab}, Qt::Key_Return, u"Valider"_s},
      {"Tab jusqu'à Annuler puis Entrée", coche, {Qt::Key_Tab, Qt::Key_Tab}, Qt::Key_Return, u"Annuler"_s},
  };
  // In the last row two Tabs lead from the check box through Valider to Annuler, so Return must
  // press Annuler although Valider is the default. In the row before, Tab then Shift+Tab return to
  // the field and the default applies again.
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    clics.clear();
    c.Focus->setFocus(Qt::OtherFocusReason);
    // The target is read again for each key because the previous one may have moved the focus. The
    // form itself receives the key when no child has the focus.
    for (const Qt::Key touche : c.Avant)
      QTest::keyClick(f->focusWidget() ? f->focusWidget() : static_cast<QWidget*>(f), touche);
    QTest::keyClick(f->focusWidget() ? f->focusWidget() : static_cast<QWidget*>(f), c.Touche);
    // Comparing the whole list also catches a button pressed twice, or both buttons pressed by one
    // key.
    EXPECT_EQ(clics, QStringList{c.Clic});
    EXPECT_TRUE(f->isVisible());
  }
  // A disabled default button is not pressed.
  clics.clear();
  // The list must stay empty, so Return does not fall back on Annuler either.
  valider->setEnabled(false);
  edit->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(clics.isEmpty());
  // Escape from a child closes the form.
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_FALSE(f->isVisible());
}

TEST_F(QzForm, FermetureRefuseeSaufSansConfirmation) {
  // A refusal by CloseQuery makes close() return false and leaves the form open, so the same form
  // can then be closed with the confirmation switched off, which lets the refusal be passed over.
  struct Refusante : TQzCustomForm {
    bool CloseQuery() override { return false; }
  } f;
  f.show();
  EXPECT_FALSE(f.close());
  f.SetFermetureSansConfirmation(true);
  EXPECT_TRUE(f.close());
}

TEST_F(QzForm, DeuxRedimensionnementsRapprochesDonnentUnSeulPostResize) {
  TQzCustomForm* f = Nouvelle(100, 100, 400, 300);
  int appels = 0;
  f->OnPostResize = [&] { ++appels; };
  f->show();
  // Opening the form may leave a settling pending. It is fired by hand and the counter reset, so
  // that only the two resizes below are counted.
  f->MinuteriePostResize().Echoir();
  appels = 0;
  f->SetBounds(100, 100, 410, 300);
  f->SetBounds(100, 100, 420, 300);
  EXPECT_EQ(appels, 0);
  // Echoir fires the timer at once and tells whether it was running. The first call finds the one
  // delay shared by both resizes; the second finds nothing, so the timer does not rearm itself.
  EXPECT_TRUE(f->MinuteriePostResize().Echoir());
  EXPECT_FALSE(f->MinuteriePostResize().Echoir());
  EXPECT_EQ(appels, 1);
}

TEST_F(QzForm, RedimensionneeCacheeLePostResizeArriveALAffichage) {
  TQzCustomForm* f = Nouvelle(100, 100, 400, 300);
  int appels = 0;
  f->OnPostResize = [&] { ++appels; };
  // The form is still hidden, so the resize is held back. Showing it makes the call directly,
  // without Echoir, and leaves no timer running that would repeat it.
  f->SetBounds(100, 100, 450, 320);
  f->show();
  EXPECT_EQ(appels, 1);
  EXPECT_FALSE(f->MinuteriePostResize().Active());
}

TEST_F(QzForm, AvecCadreDonneUnPaddingDAuMoinsDeux) {
  TQzCustomForm* f = Nouvelle(100, 100, 400, 300);
  f->SetPadding(QMargins(0, 5, 1, 0));
  f->SetAvecCadre(true);
  // Each side is raised to at least 2 and larger values are kept: left 0, top 5, right 1, bottom 0
  // become 2, 5, 2, 2.
  EXPECT_EQ(f->Padding(), QMargins(2, 5, 2, 2));
}

TEST_F(QzForm, RedimensionnableSansBordureGardeAucuneBordure) {
  TQzCustomForm* f = Nouvelle(100, 100, 400, 300);
  f->SetSansBordure(true);
  // Being without a border wins over being resizable, but the request is remembered: once the
  // border is allowed again, the resizable one appears without a second call.
  f->SetResizeable(true);
  EXPECT_TRUE(f->windowFlags().testFlag(Qt::FramelessWindowHint));
  f->SetSansBordure(false);
  EXPECT_TRUE(f->BordureRedimensionnable());
  f->SetMaximiser(true);
  EXPECT_TRUE(f->BoutonMaximiser());
}
}  // namespace

#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "Objets/DictionnaireExtensions.h"

namespace {
class TFichesFactices : public TObjetInterfacable, public IMonsieurFiche {
  ORQ_INTERFACES(TFichesFactices, TObjetInterfacable, IMonsieurFiche)

 public:
  TFichesFactices() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t AfficherFiche(const QString& AIdentifiant) override {
    Montrees.append(AIdentifiant);
    return 1;
  }
  QString GetTitreFiche(const QString&) override { return {}; }
  QStringList Montrees;
};

class AideFiche : public FixtureEcrans {
 protected:
  void TearDown() override {
    // The dictionary of extensions is shared by the whole program, so a service left in it would
    // change later tests. The check is needed because a test can end before registering one.
    if (TSingletonDictionnaireExtensions::Connait(IMonsieurFiche::IID))
      TSingletonDictionnaireExtensions::SupprimerExtension(IMonsieurFiche::IID);
    FixtureEcrans::TearDown();
  }
};

TEST_F(AideFiche, LeBoutonMontreLaFicheParLeServiceSinonAppelleLEvenement) {
  TQzCustomForm fiche;
  auto* bouton = new TQzFlatBoutonImage(&fiche);
  QStringList appels;
  // The handler notes which object was passed as sender, so the test can check that it is the
  // button and not the form.
  fiche.OnBoutonAideTitreClick = [&](QWidget* s) { appels.append(s == bouton ? QStringLiteral("bouton") : QStringLiteral("autre")); };
  fiche.SetFicheAide(QStringLiteral("MFicheParametrerLaGrille"), bouton);
  bouton->GetOnClick()(bouton);
  EXPECT_EQ(appels, QStringList{QStringLiteral("bouton")});

  const IPtr<TFichesFactices> fiches = CreerInterface<TFichesFactices>();
  // The cast picks the IMonsieurFiche part of the object, matching the IID it is registered under.
  // Registration comes after SetFicheAide, so the service is not looked up once and for all when
  // the help is set.
  TSingletonDictionnaireExtensions::AjouterExtension(IMonsieurFiche::IID, IPtr<IInterface>(static_cast<IMonsieurFiche*>(fiches.get())));
  bouton->GetOnClick()(bouton);
  EXPECT_EQ(fiches->Montrees, QStringList{QStringLiteral("MFicheParametrerLaGrille")});
  // The count is still that of the first click: with a service present, the event is not called as
  // well.
  EXPECT_EQ(appels.size(), 1);
}
}  // namespace

namespace {
// The part of the window an opening uncovers: from the side or sides its effects name, or from the centre.
TEST(AnimationFiche, LesEffetsDecouvrentDepuisLeurCote) {
  struct Cas {
    uint32_t Effets;
    double Progression;
    QRect Zone;
  };
  const QSize taille(200, 100);
  // The size is 200 × 100. A quarter from the right leaves 50 columns starting at 200 − 50 = 150.
  // Combined directions are cut independently, so half from the left and from the bottom gives 100
  // × 50 at (0, 50). From the centre, half gives 100 × 50 at (50, 25). Progress above 1 is limited
  // to the whole window, and a blend or no effect covers it whole at any progress.
  const Cas cas[] = {{AW_HOR_POSITIVE, 0.25, QRect(0, 0, 50, 100)},
                     {AW_HOR_NEGATIVE, 0.25, QRect(150, 0, 50, 100)},
                     {AW_VER_POSITIVE, 0.5, QRect(0, 0, 200, 50)},
                     {AW_VER_NEGATIVE, 0.5, QRect(0, 50, 200, 50)},
                     {AW_HOR_POSITIVE | AW_VER_NEGATIVE | AW_SLIDE, 0.5, QRect(0, 50, 100, 50)},
                     {AW_CENTER, 0.5, QRect(50, 25, 100, 50)},
                     {AW_CENTER | AW_HOR_POSITIVE, 1.0, QRect(0, 0, 200, 100)},
                     {AW_HOR_POSITIVE, 1.5, QRect(0, 0, 200, 100)},
                     {AW_BLEND, 0.1, QRect(0, 0, 200, 100)},
                     {0, 0.0, QRect(0, 0, 200, 100)}};
  for (const Cas& c : cas)
    EXPECT_EQ(ZoneAnimationFenetre(c.Effets, taille, c.Progression), c.Zone) << c.Effets << " " << c.Progression;
}

// Opened and closed with a roll: the window starts almost covered, ends whole and shown (or hidden), and without
// an effect it can play the form is shown or hidden at once.
TEST(AnimationFiche, UneOuvertureEtUneFermetureRouleesFinissentSansMasque) {
  TQzCustomForm fiche;
  fiche.SetSansBordure(true);
  fiche.SetBounds(50, 50, 200, 120);
  fiche.MontrerAnime(AW_VER_POSITIVE | AW_ACTIVATE);
  EXPECT_TRUE(fiche.isVisible());
  EXPECT_LT(fiche.mask().boundingRect().height(), 120) << "le début de l'animation ne montre pas toute la fiche";
  // In Qt an empty mask means an unclipped window, so this waits for the end of the unrolling.
  // qWaitFor keeps the event loop running, which the animation needs to advance.
  EXPECT_TRUE(QTest::qWaitFor([&] { return fiche.mask().isEmpty(); }, 5000));
  fiche.MasquerAnime(AW_HOR_NEGATIVE);
  EXPECT_TRUE(fiche.isVisible()) << "la fiche reste visible le temps de se replier";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !fiche.isVisible(); }, 5000));
  // The mask must also go after a closing, or the next plain showing would still be clipped.
  EXPECT_TRUE(fiche.mask().isEmpty());

  // AW_ACTIVATE names no direction, centre or blend, so there is nothing to play and the result is
  // checked without waiting.
  fiche.MontrerAnime(AW_ACTIVATE);
  EXPECT_TRUE(fiche.isVisible());
  EXPECT_TRUE(fiche.mask().isEmpty());
  fiche.MasquerAnime(0);
  EXPECT_FALSE(fiche.isVisible());
}
}  // namespace
