// Skinned panels and frames: caption rules, resize settling, and the file drop target with its veil.

#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "OutilsFiches.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrl>

namespace {
// Adds nothing to FixtureEcrans but gives the tests a suite name of their own. DepotPanneau below
// derives from it for the file drop tests.
class QzSkinPanel : public FixtureEcrans {};

// The comparison with the object name happens when the caption is set: a text equal to the name is
// dropped, a different one is kept.
TEST_F(QzSkinPanel, UneCaptionEgaleAuNomEstIgnoree) {
  TQzSkinPanel panneau;
  panneau.setObjectName(QStringLiteral("PanneauHaut"));
  panneau.SetCaption(QStringLiteral("PanneauHaut"));
  EXPECT_TRUE(panneau.Caption().isEmpty());
  panneau.SetCaption(QStringLiteral("Serveurs"));
  EXPECT_EQ(panneau.Caption(), QStringLiteral("Serveurs"));
  // Clearing the name and the caption together must not leave the earlier "Serveurs" behind.
  panneau.setObjectName(QString());
  panneau.SetCaption(QString());
  EXPECT_TRUE(panneau.Caption().isEmpty());
}

TEST_F(QzSkinPanel, CaptionMasqueeLaisseUnRectangleVide) {
  TQzSkinPanel panneau;
  panneau.resize(200, 40);
  panneau.SetCaption(QStringLiteral("Serveurs"));
  // grab() forces a paint, and both readings of RectCaption follow one. While the caption is
  // hidden, painting must leave the rectangle empty rather than measure a text that is not drawn.
  panneau.grab();
  EXPECT_EQ(panneau.RectCaption(), TRect());
  panneau.SetShowCaption(true);
  panneau.grab();
  EXPECT_GT(panneau.RectCaption().Width(), 0);
}

// The caption is drawn over the whole client area, two pixels in from the sides, at the panel's alignments: the
// drawn text (its pixels) lies inside the caption rectangle, which sits at the edge or the middle asked for.
TEST_F(QzSkinPanel, LaCaptionSePlaceSelonLesAlignementsDuPanneau) {
  // Pairs one horizontal with one vertical alignment. Three pairs are enough to use the three
  // values of each enum once, without running the nine combinations.
  struct Cas {
    TAlignment H;
    TVerticalAlignment V;
  };
  for (const Cas c : {Cas{TAlignment::taLeftJustify, TVerticalAlignment::taAlignTop},
                      Cas{TAlignment::taCenter, TVerticalAlignment::taVerticalCenter},
                      Cas{TAlignment::taRightJustify, TVerticalAlignment::taAlignBottom}}) {
    TQzSkinPanel panneau;
    panneau.resize(200, 40);
    panneau.SetCaption(QStringLiteral("Serveurs"));
    panneau.SetShowCaption(true);
    panneau.SetAlignment(c.H);
    panneau.SetVerticalAlignment(c.V);
    const QImage image = panneau.grab().toImage();
    const TRect r = panneau.RectCaption();
    // The corner pixel gives the background colour. It is not part of the text even at top left,
    // because the caption starts two pixels in from the side.
    const QRect dessin = RectDessine(image, image.pixel(0, 0));
    // Identifies the failing pair in the messages: the horizontal value gives the tens and the
    // vertical one the units, so values 1 and 2 print as 12.
    const int cas = int(c.H) * 10 + int(c.V);
    // If nothing was drawn, the bounds below would be compared with a null rectangle and say
    // nothing about the text, so the test stops here.
    ASSERT_FALSE(dessin.isNull()) << cas;
    EXPECT_GE(dessin.left(), r.Left) << cas;
    // The comparison is strict because QRect::right() is the last column inside the rectangle,
    // while TRect's Right is one past it. The same holds for the bottom.
    EXPECT_LT(dessin.right(), r.Right) << cas;
    EXPECT_GE(dessin.top(), r.Top) << cas;
    EXPECT_LT(dessin.bottom(), r.Bottom) << cas;
    switch (c.H) {
      case TAlignment::taLeftJustify: EXPECT_EQ(r.Left, 2) << cas; break;
      // The panel is 200 wide and the margin is two pixels, hence 198.
      case TAlignment::taRightJustify: EXPECT_EQ(r.Right, 198) << cas; break;
      // Compares the gap on the left with the gap on the right. An odd remainder cannot be halved,
      // so one pixel of difference is allowed: a text 51 wide leaves 149, split into 74 and 75.
      case TAlignment::taCenter: EXPECT_LE(std::abs(r.Left - (200 - r.Right)), 1) << cas; break;
    }
    switch (c.V) {
      case TVerticalAlignment::taAlignTop: EXPECT_EQ(r.Top, 0) << cas; break;
      // Vertically there is no margin: the rectangle reaches row 0 at the top and the full height
      // of 40 at the bottom.
      case TVerticalAlignment::taAlignBottom: EXPECT_EQ(r.Bottom, 40) << cas; break;
      case TVerticalAlignment::taVerticalCenter: EXPECT_LE(std::abs(r.Top - (40 - r.Bottom)), 1) << cas; break;
    }
  }
}

// What the panel tells the developer tools: the missing skin as an error, else its colour set; the caption's
// rectangle while the caption shows; two commands switch the caption.
TEST_F(QzSkinPanel, LesOutilsDeDeveloppementLisentLeSkinEtLaCaption) {
  TQzSkinPanel panneau;
  panneau.resize(200, 40);
  auto infos = panneau.GetInfosDebug(TypeGenresDebug{});
  // Without a skin the panel reports the error and no information entry at all, so the two kinds
  // exclude each other here.
  EXPECT_EQ(infos->Texte(TypeDebugGenerique::dgErreur),
            QStringLiteral("<div style=\"color: red; font-weight: bold;\">QzSkinInformations.QzSkinData NIL</div>"));
  EXPECT_FALSE(infos->Contient(TypeDebugGenerique::dgInfos));

  TQzSkinData skin;
  // The set is taken into a local variable and renamed there; SetJeuCouleur then hands the result
  // to the skin.
  TJeuxCouleurs jeu = skin.JeuCouleur();
  jeu.Nom = QStringLiteral("BLEU");
  skin.SetJeuCouleur(jeu);
  panneau.SetQzSkinData(&skin);
  panneau.SetCaption(QStringLiteral("Serveurs"));
  const auto commandes = panneau.GetCommandesDebug();
  // Both commands are reached by index below, so a different count must stop the test first.
  ASSERT_EQ(commandes->Count(), 2u);
  EXPECT_EQ(commandes->Commandes()[0].Name, QStringLiteral("ShowCaption := True"));
  EXPECT_EQ(commandes->Commandes()[1].Name, QStringLiteral("ShowCaption := False"));
  // A command's Execute takes the command itself as its argument, hence the repeated expression.
  commandes->Commandes()[0].Execute(commandes->Commandes()[0]);
  EXPECT_TRUE(panneau.ShowCaption());
  // The caption has just been switched on; painting gives RectCaption its value before it is
  // compared with the LabelRect of the debug text.
  panneau.grab();
  const TRect r = panneau.RectCaption();
  infos = panneau.GetInfosDebug(TypeGenresDebug{});
  EXPECT_FALSE(infos->Contient(TypeDebugGenerique::dgErreur));
  EXPECT_EQ(infos->Texte(TypeDebugGenerique::dgInfos),
            QStringLiteral("<div>JeuCouleur: BLEU</div><br>LabelRect: (%1,%2) (%3,%4)")
                .arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom));
  // The command comes from the list fetched before the caption was shown: it acts on the panel's
  // present state. The LabelRect part must then leave the text.
  commandes->Commandes()[1].Execute(commandes->Commandes()[1]);
  EXPECT_FALSE(panneau.ShowCaption());
  EXPECT_EQ(panneau.GetInfosDebug(TypeGenresDebug{})->Texte(TypeDebugGenerique::dgInfos), QStringLiteral("<div>JeuCouleur: BLEU</div>"));
  // skin is declared after panneau and so is destroyed before it. The panel has to let go of the
  // pointer while the skin still exists.
  panneau.SetQzSkinData(nullptr);
}

// The step of the first window creation runs once, at the first showing.
TEST_F(QzSkinPanel, LaPremiereCreationDeFenetreNArriveQuUneFois) {
  // Overrides the protected hook to count its calls. Construction must leave the count at 0, and
  // the hide and second show must not raise it above 1.
  class TPanneauCompteur : public TQzSkinPanel {
   public:
    int Nombre = 0;

   protected:
    void DoPremiereCreationFenetre() override { ++Nombre; }
  };
  TPanneauCompteur panneau;
  EXPECT_EQ(panneau.Nombre, 0);
  panneau.show();
  panneau.hide();
  panneau.show();
  EXPECT_EQ(panneau.Nombre, 1);
}

// No call here touches the format: passing a font through SetFont is what must switch
// CaptionFormat to pcfCustomized.
TEST_F(QzSkinPanel, UnePoliceDonneeParLeCodePasseEnFormatPersonnalise) {
  TQzSkinPanel panneau;
  TPoliceCanevas police = panneau.Font();
  police.SetSize(14);
  panneau.SetFont(police);
  EXPECT_EQ(panneau.CaptionFormat(), TypePCaptionFormat::pcfCustomized);
}

// OnPreResize answers each resize at once, whereas OnPostResize waits for the timer and so groups
// several. The timer is fired by hand through Echoir().
TEST_F(QzSkinPanel, DeuxRedimensionnementsDonnentUnPostResizeEtCacheALAffichage) {
  TQzSkinPanel panneau;
  int pre = 0, post = 0;
  panneau.OnPreResize = [&] { ++pre; };
  panneau.OnPostResize = [&] { ++post; };
  panneau.show();
  // The first showing may itself leave a resize to settle. Firing the timer and then zeroing both
  // counters keeps it out of the figures below.
  panneau.MinuteriePostResize().Echoir();
  pre = post = 0;
  panneau.resize(300, 60);
  panneau.resize(310, 60);
  panneau.MinuteriePostResize().Echoir();
  EXPECT_EQ(pre, 2);
  EXPECT_EQ(post, 1);

  panneau.hide();
  // While the panel is hidden the resize stays pending. The second post event arrives with show()
  // itself, without the timer being fired.
  panneau.resize(320, 60);
  EXPECT_EQ(post, 1);
  panneau.show();
  EXPECT_EQ(post, 2);
}

// A frame's bar shows exactly while the frame is smaller than its range; moving it moves the frame's controls
// (after the handler, which may change the position), and a bar that goes puts them back.
TEST_F(QzSkinPanel, LesBarresDUnCadreSuiventSaTailleEtDeplacentSesControles) {
  TQzCustomFrame cadre;
  cadre.resize(200, 100);
  cadre.show();
  auto* controle = new QWidget(&cadre);
  controle->setGeometry(10, 20, 30, 30);
  // The first argument chooses the axis: true is horizontal, false vertical. A range of 500
  // exceeds the width of 200, so the horizontal bar appears.
  cadre.SetRangeDefilement(true, 500);
  EXPECT_TRUE(cadre.HorzScrollBar().Visible);
  EXPECT_FALSE(cadre.VertScrollBar().Visible);
  cadre.SetRangeDefilement(false, 100);
  EXPECT_FALSE(cadre.VertScrollBar().Visible) << "la hauteur égale la plage";
  // One pixel less than the range of 100 is enough to bring the vertical bar.
  cadre.resize(200, 99);
  EXPECT_TRUE(cadre.VertScrollBar().Visible);
  // The bar's maximum is the range less the frame's width, 500 - 200 = 300. The vertical bar that
  // now shows takes nothing off that width.
  EXPECT_EQ(cadre.BarreDefilement(true)->maximum(), 300);

  int32_t code = -1;
  // The position is passed by reference, so the handler can replace it before the controls move.
  // 70000 ends up as the bar's maximum, 300.
  cadre.OnDefilementHorizontal = [&code](QObject*, int32_t AScrollCode, int32_t& AScrollPos) {
    code = AScrollCode;
    AScrollPos = 70000;  // beyond 16 bits: kept whole, then bounded by the bar
  };
  cadre.BarreDefilement(true)->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(code, int32_t(QAbstractSlider::SliderPageStepAdd));
  EXPECT_EQ(cadre.HorzScrollBar().Position, 300);
  EXPECT_EQ(controle->pos(), QPoint(10 - 300, 20));

  // The frame is now larger than both ranges, 600 against 500 and 120 against 100. Both bars go,
  // and the control returns from x = -290 to 10.
  cadre.resize(600, 120);
  EXPECT_FALSE(cadre.HorzScrollBar().Visible);
  EXPECT_FALSE(cadre.VertScrollBar().Visible);
  EXPECT_EQ(controle->pos(), QPoint(10, 20));
}

// The size given before the first showing counts as one settled resize, delivered by show(). The
// two later ones share a single firing of the timer.
TEST_F(QzSkinPanel, UnCadreCacheRecoitSonPostResizeALAffichage) {
  TQzCustomFrame cadre;
  int post = 0;
  cadre.OnPostResize = [&] { ++post; };
  cadre.resize(200, 100);
  cadre.show();
  EXPECT_EQ(post, 1);
  cadre.resize(210, 100);
  cadre.resize(220, 100);
  cadre.MinuteriePostResize().Echoir();
  EXPECT_EQ(post, 2);
}

// Sets up a 100 by 60 panel, a real file in a temporary directory and one handler for the three
// drag events. Tests set FAccepter to choose the answer and read FEvenements to know whether the
// handler was reached.
class DepotPanneau : public QzSkinPanel {
 protected:
  void SetUp() override {
    QzSkinPanel::SetUp();
    ASSERT_TRUE(FDossier.isValid());
    FFichier = FDossier.filePath(QStringLiteral("horaires.orq"));
    // Opening for writing creates the file, which must exist on disk because the panel ignores
    // paths that lead nowhere.
    QFile f(FFichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    FPanneau.resize(100, 60);
    FPanneau.OnFileDragEnter = [this](TQzCustomSkinPanel*, TShiftState, const QPoint&,
                                      TQzCustomSkinPanel::TDragCursor&) {
      ++FEvenements;
      return FAccepter;
    };
    // The same handler serves entering, hovering and dropping, so FEvenements adds up the three
    // kinds.
    FPanneau.OnFileDragOver = FPanneau.OnFileDragEnter;
    FPanneau.OnFileDrop = FPanneau.OnFileDragEnter;
  }
  // Builds drag data holding the paths as file URLs. FDonnees owns the result, so the pointer
  // returned is valid until the next call or the end of the test.
  QMimeData* Fichiers(const QStringList& chemins) {
    auto* donnees = new QMimeData();
    QList<QUrl> urls;
    for (const QString& c : chemins) urls.append(QUrl::fromLocalFile(c));
    donnees->setUrls(urls);
    FDonnees.reset(donnees);
    return donnees;
  }
  QTemporaryDir FDossier;
  QString FFichier;
  TQzSkinPanel FPanneau;
  std::unique_ptr<QMimeData> FDonnees;
  int FEvenements = 0;
  bool FAccepter = true;
};

TEST_F(DepotPanneau, DesDonneesSansFichierSontRefuseesSansEvenement) {
  QMimeData texte;
  // The text looks like a path but is not a file URL, so it must not be taken for a file.
  texte.setText(QStringLiteral("/etc/passwd"));
  Qt::DropAction effet = Qt::IgnoreAction;
  EXPECT_FALSE(FPanneau.DragEnter(&texte, Qt::NoModifier, Qt::LeftButton, QPoint(5, 5), effet));
  // DragOver receives no data: its answer depends on what the preceding DragEnter found.
  EXPECT_FALSE(FPanneau.DragOver(Qt::NoModifier, Qt::LeftButton, QPoint(5, 5), effet));
  EXPECT_FALSE(FPanneau.Drop(&texte, Qt::NoModifier, Qt::LeftButton, QPoint(5, 5), effet));
  // A file that no longer exists counts as none.
  EXPECT_FALSE(FPanneau.DragEnter(Fichiers({FDossier.filePath(QStringLiteral("absent"))}), Qt::NoModifier,
                                  Qt::LeftButton, QPoint(5, 5), effet));
  EXPECT_EQ(FEvenements, 0);
  EXPECT_EQ(FPanneau.RectRetourDepot(), TRect());
}

TEST_F(DepotPanneau, UnNomDeFichierLongEstLuEntier) {
  // Each turn of the loop adds a slash and 120 letters, 121 characters. From a directory path of
  // 100, nineteen turns give 2399, past the 2300 wanted, while each directory name stays short.
  QString chemin = FDossier.path();
  while (chemin.size() < 2300) chemin += u'/' + QString(120, u'd');
  ASSERT_TRUE(QDir().mkpath(chemin));
  chemin += QStringLiteral("/plan.orq");
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  Qt::DropAction effet = Qt::IgnoreAction;
  EXPECT_TRUE(FPanneau.Drop(Fichiers({chemin, FFichier}), Qt::NoModifier, Qt::LeftButton, QPoint(5, 5), effet));
  // Both paths come back whole and in the order of the drag data, the long one first.
  EXPECT_EQ(FPanneau.FichiersDeposes(), QStringList({chemin, FFichier}));
  EXPECT_EQ(effet, Qt::CopyAction);
}

TEST_F(DepotPanneau, LeVoileEstVertAccepteEtRougeRefuseAAlpha80) {
  struct Cas {
    bool Accepter;
    TColor Voile;
  };
  for (const Cas c : {Cas{true, CouleurRGB(0x008000)}, Cas{false, CouleurRGB(0xFF0000)}}) {
    // The handler reads FAccepter through the fixture at each call, so changing it here is enough
    // for both the entering and the hovering below.
    FAccepter = c.Accepter;
    Qt::DropAction effet = Qt::IgnoreAction;
    EXPECT_EQ(FPanneau.DragEnter(Fichiers({FFichier}), Qt::ShiftModifier, Qt::LeftButton, QPoint(5, 5), effet),
              c.Accepter);
    EXPECT_EQ(FPanneau.DragOver(Qt::NoModifier, Qt::LeftButton, QPoint(6, 6), effet), c.Accepter);
    // The feedback covers the whole panel even when the drop is refused; the colour alone tells
    // the two apart.
    EXPECT_EQ(FPanneau.RectRetourDepot(), (TRect{0, 0, 100, 60}));
    const QImage image = FPanneau.grab().toImage();
    const QColor fond = TColorVersQColor(FPanneau.Color()), voile = TColorVersQColor(c.Voile);
    // Blends one channel at alpha 80 out of 255. With a background of 240, a veil channel of 0
    // gives 240 * 175 / 255 = 164. The tolerance of 2 below absorbs rounding differences.
    auto melange = [](int f, int v) { return (f * (255 - 80) + v * 80) / 255; };
    const QColor vu = image.pixelColor(50, 30);
    EXPECT_NEAR(vu.red(), melange(fond.red(), voile.red()), 2);
    EXPECT_NEAR(vu.green(), melange(fond.green(), voile.green()), 2);
    EXPECT_NEAR(vu.blue(), melange(fond.blue(), voile.blue()), 2);
    // Leaving removes the veil, so the second case does not start with the feedback of the first.
    FPanneau.DragLeave();
    EXPECT_EQ(FPanneau.RectRetourDepot(), TRect());
  }
}
}  // namespace
