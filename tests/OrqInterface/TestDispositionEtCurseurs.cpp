// Named cursors and the layout helpers of forms and panels.

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Themes/QzCurseurs.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Plateforme/InitialisationDifferee.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Loaded cursors outlive a test, so each one ends by forgetting them; otherwise the pictures given
// here would show up in the next test.
class Curseurs : public ::testing::Test {
 protected:
  void TearDown() override { OublierCurseurs(); }
};

TEST_F(Curseurs, TableDesNomsEtOrdreDeChargement) {
  EXPECT_EQ(NomCurseur(1), QStringLiteral("CurseurDoubleClic"));
  EXPECT_EQ(NomCurseur(crClic), QStringLiteral("CurseurClic"));
  EXPECT_EQ(NomCurseur(30), QStringLiteral("CurseurCtrl+Clic"));
  EXPECT_EQ(NomCurseur(42), QStringLiteral("CurseurSuppression"));
  // The numbers run from 1 to 42. Those just outside, 0 and 43, give an empty name.
  EXPECT_EQ(NomCurseur(0), QString());
  EXPECT_EQ(NomCurseur(43), QString());
  QStringList demandes;
  // The callback stands for the source of pictures: it notes each name asked for and supplies only
  // CurseurClic. An empty optional means there is no picture, and loading goes on with the next
  // name.
  ChargerCurseurs([&demandes](const QString& nom) -> std::optional<QCursor> {
    demandes << nom;
    if (nom == QStringLiteral("CurseurClic")) return QCursor(Qt::PointingHandCursor);
    return std::nullopt;
  });
  ASSERT_EQ(demandes.size(), 42);
  // Loading does not follow the numbers: CurseurDoubleClic is number 1 but is asked for second.
  // The next check covers the 15th to 17th requests.
  EXPECT_EQ(demandes.mid(0, 2), (QStringList{"CurseurClicDroit", "CurseurDoubleClic"}));
  EXPECT_EQ(demandes.mid(14, 3),
            (QStringList{"CurseurPinceauBleuClair", "CurseurPinceauMagenta", "CurseurPinceauViolet"}));
  QWidget w;
  AppliquerCurseur(&w, crClic);
  EXPECT_EQ(w.cursor().shape(), Qt::PointingHandCursor);
  AppliquerCurseur(&w, 12);  // no picture: its stand-in
  EXPECT_EQ(w.cursor().shape(), Qt::ForbiddenCursor);
}

// Without pictures, each number shows the standard cursor nearest to its name.
TEST_F(Curseurs, SansImageLeCurseurStandardLePlusProche) {
  OublierCurseurs();
  const std::pair<int32_t, Qt::CursorShape> cas[] = {
      {crClic, Qt::PointingHandCursor}, {1, Qt::PointingHandCursor}, {30, Qt::PointingHandCursor},
      {3, Qt::SizeVerCursor},           {5, Qt::SizeVerCursor},      {8, Qt::SizeHorCursor},
      {13, Qt::CrossCursor},            {22, Qt::OpenHandCursor},    {38, Qt::ForbiddenCursor},
      {32, Qt::DragMoveCursor},         {31, Qt::DragCopyCursor},    {33, Qt::BusyCursor},
      {0, Qt::ArrowCursor},             {43, Qt::ArrowCursor}};
  for (const auto& [numero, forme] : cas) {
    // With nothing loaded, CurseurNumero must agree with CurseurRemplacement, down to the arrow
    // for 0 and 43.
    EXPECT_EQ(CurseurNumero(numero).shape(), forme) << numero;
    EXPECT_EQ(CurseurRemplacement(numero), forme) << numero;
  }
}

TEST_F(Curseurs, ChargesALInitialisationApresLesPrecedentes) {
  // The cursors chained themselves when their unit loaded; the program has no picture of them.
  ExecuterInitialisationsDifferees();
  EXPECT_EQ(CurseurNumero(crClic).shape(), Qt::PointingHandCursor);
  bool dejaLance = false;
  AjouterInitialisationDifferee([&dejaLance] { dejaLance = true; });
  // Entries run in the order they were added, so the flag set by the first is already true here.
  // Both capture a local by reference and must run before the test ends.
  AjouterInitialisationDifferee([&dejaLance] {
    EXPECT_TRUE(dejaLance);
    ChargerCurseurs([](const QString&) { return std::optional<QCursor>(QCursor(Qt::CrossCursor)); });
  });
  ExecuterInitialisationsDifferees();
  // This time the callback gives a cross for any name, so number 7 shows it, while 43 has no name
  // and keeps the arrow.
  EXPECT_EQ(CurseurNumero(7).shape(), Qt::CrossCursor);
  EXPECT_EQ(CurseurNumero(43).shape(), Qt::ArrowCursor);
}

// Takes at least one step, then passes over widgets with no focus policy. The focus chain is a
// ring, so the loop needs at least one widget that takes focus; the line edits built below do.
QWidget* SuivantAuClavier(QWidget* w) {
  do w = w->nextInFocusChain();
  while (w->focusPolicy() == Qt::NoFocus);
  return w;
}

// Builds a line edit, which takes keyboard focus and so lets the tab order be checked. Margins
// that are all zero are not set at all.
QWidget* EnfantDisposition(QWidget* parent, TAlign align, QSize taille, QMargins marges = {}) {
  auto* w = new QLineEdit(parent);
  w->resize(taille);
  DefinirAlignement(w, align);
  if (!marges.isNull()) DefinirMarges(w, marges);
  return w;
}

TEST(OrdonnerControlesAlignes, EmpileDansLOrdreDonne) {
  QWidget parent;
  parent.resize(300, 200);
  parent.setContentsMargins(5, 7, 5, 9);
  QWidget* a = EnfantDisposition(&parent, TAlign::alTop, {100, 20});
  QWidget* b = EnfantDisposition(&parent, TAlign::alTop, {100, 30}, {0, 2, 0, 3});
  QWidget* cache = EnfantDisposition(&parent, TAlign::alTop, {100, 40});
  // The parent is never shown, so none of its children is visible on screen; what sets this one
  // apart is the explicit hide.
  cache->hide();
  QWidget* c = EnfantDisposition(&parent, TAlign::alTop, {100, 10});
  cache->move(0, 150);
  // The order of the list counts, not that of creation. From the parent's top margin of 7, c fills
  // 7 to 17; b starts at 17 + 2 = 19 and ends at 49, plus its margin of 3; a starts at 52 and ends
  // at 72, the value returned. The null entry is skipped.
  EXPECT_EQ(OrdonnerControlesAlignes({c, nullptr, b, cache, a}), 7 + 10 + 2 + 30 + 3 + 20);
  EXPECT_EQ(c->y(), 7);
  EXPECT_EQ(b->y(), 19);
  EXPECT_EQ(a->y(), 52);
  EXPECT_EQ(cache->y(), 150);  // hidden: kept where it was
  // The tab key goes from one to the next (widgets that take no focus are passed over).
  EXPECT_EQ(SuivantAuClavier(c), b);
  EXPECT_EQ(SuivantAuClavier(b), a);

  QWidget* d = EnfantDisposition(&parent, TAlign::alBottom, {50, 20});
  QWidget* e = EnfantDisposition(&parent, TAlign::alBottom, {50, 15});
  // Bottom controls pile upwards from 200 - 9 = 191: d goes to 171, then e to 156, which is also
  // the result.
  EXPECT_EQ(OrdonnerControlesAlignes({d, e}), 200 - 9 - 35);
  EXPECT_EQ(d->y(), 171);
  EXPECT_EQ(e->y(), 156);
}

TEST(OrdonnerControlesAlignes, RefuseCeQuIlNePeutEmpiler) {
  QWidget p1, p2;
  QWidget* a = EnfantDisposition(&p1, TAlign::alTop, {10, 10});
  QWidget* b = EnfantDisposition(&p2, TAlign::alTop, {10, 10});
  QWidget* client = EnfantDisposition(&p1, TAlign::alClient, {10, 10});
  QWidget* gauche = EnfantDisposition(&p1, TAlign::alLeft, {10, 10});
  // A position stacking would not give, so the last check shows that refused lists left the
  // control alone.
  a->move(3, 4);
  QWidget orphelin;
  // A list is refused as a whole, with 0, for mixed parents, an alClient control, mixed
  // alignments, a control without parent or no control at all.
  EXPECT_EQ(OrdonnerControlesAlignes({a, b}), 0);
  EXPECT_EQ(OrdonnerControlesAlignes({client}), 0);
  EXPECT_EQ(OrdonnerControlesAlignes({a, gauche}), 0);
  EXPECT_EQ(OrdonnerControlesAlignes({nullptr, &orphelin}), 0);
  EXPECT_EQ(OrdonnerControlesAlignes({}), 0);
  EXPECT_EQ(a->pos(), QPoint(3, 4));
}

TEST(TailleContenu, SommeDesBordsEtEnfantsLibres) {
  QWidget p;
  EnfantDisposition(&p, TAlign::alTop, {120, 20});
  EnfantDisposition(&p, TAlign::alBottom, {80, 10}, {1, 2, 3, 4});
  EnfantDisposition(&p, TAlign::alClient, {60, 50});
  // Heights add up: 20 for the top, 50 for the client, and 10 + 2 + 4 = 16 for the bottom with its
  // margins.
  EXPECT_EQ(TailleContenu(&p, false), QSize(84, 20 + 50 + 16));

  QWidget q;
  EnfantDisposition(&q, TAlign::alLeft, {30, 40});
  EnfantDisposition(&q, TAlign::alTop, {100, 10});
  EnfantDisposition(&q, TAlign::alClient, {50, 25});
  // Edges in both directions: top + max(span height, client height) + bottom.
  EXPECT_EQ(TailleContenu(&q, false), QSize(100, 10 + 40));

  QWidget libres;
  EnfantDisposition(&libres, TAlign::alNone, {30, 10})->move(50, 60);
  EnfantDisposition(&libres, TAlign::alNone, {10, 10})->move(5, 100);
  QWidget* cache = EnfantDisposition(&libres, TAlign::alNone, {500, 500});
  cache->hide();
  // Free children count up to their farthest edges: 50 + 30 = 80 across and 100 + 10 = 110 down.
  // The hidden one is ignored. The margins set next add 2 + 4 and 3 + 5, giving 86 by 118.
  EXPECT_EQ(TailleContenu(&libres, false), QSize(80, 110));
  libres.setContentsMargins(2, 3, 4, 5);
  EXPECT_EQ(TailleContenuAvecMarges(&libres, false), QSize(86, 118));
}

TEST(TailleContenu, RecursifMesureLesEnfantsQuiOntDesEnfants) {
  QWidget p;
  auto* panneau = new QWidget(&p);
  panneau->resize(10, 10);
  DefinirAlignement(panneau, TAlign::alTop);
  EnfantDisposition(panneau, TAlign::alTop, {200, 30});
  EXPECT_EQ(TailleContenu(&p, false), QSize(10, 10));
  // With recursion the panel's width comes from its child, 200, while its height stays its own 10
  // and not the child's 30.
  EXPECT_EQ(TailleContenu(&p, true), QSize(200, 10));
}

TEST(EssayerDonnerFocus, RefuseCacheOuInactifSansLever) {
  QWidget fenetre;
  auto* champ = new QLineEdit(&fenetre);
  auto* inactif = new QLineEdit(&fenetre);
  inactif->setEnabled(false);
  auto* cache = new QLineEdit(&fenetre);
  cache->hide();
  EXPECT_FALSE(EssayerDonnerFocus(champ));  // window not shown
  // Showing the window is the one change between the refusal above and the success on the same
  // field at the end.
  fenetre.show();
  EXPECT_FALSE(EssayerDonnerFocus(inactif));
  EXPECT_FALSE(EssayerDonnerFocus(cache));
  EXPECT_FALSE(EssayerDonnerFocus(nullptr));
  EXPECT_TRUE(EssayerDonnerFocus(champ));
}

TEST(FicheActive, LaModaleAuDessusSaufSiExclue) {
  QWidget principale;
  DefinirFichePrincipale(&principale);
  EXPECT_EQ(FicheActive(nullptr), nullptr);  // main window hidden
  EXPECT_EQ(FicheParenteParDefaut(), QCoreApplication::instance());
  principale.show();
  EXPECT_EQ(FicheActive(nullptr), &principale);
  QDialog dialogue(&principale);
  dialogue.setModal(true);
  dialogue.show();
  EXPECT_EQ(FicheActive(nullptr), &dialogue);
  // Leaving the dialog out lets the search fall back on the main window beneath it.
  EXPECT_EQ(FicheActive(&dialogue), &principale);
  EXPECT_EQ(FicheParenteParDefaut(), &dialogue);
  dialogue.hide();
  // The main form is a local of this test, so it is unregistered before it is destroyed.
  DefinirFichePrincipale(nullptr);
}

TEST(RendreVisibleDansDefilements, LaZoneDefileJusquAuControle) {
  QScrollArea zone;
  zone.resize(100, 100);
  auto* contenu = new QWidget;
  contenu->resize(100, 1000);
  auto* champ = new QLineEdit(contenu);
  champ->setGeometry(0, 800, 80, 20);
  zone.setWidget(contenu);
  zone.show();
  RendreVisibleDansDefilements(champ);
  // The field ends at 820 and the view is at most 100 high, so the scroll must reach at least 720
  // to show it whole; 700 is a loose lower bound.
  EXPECT_GT(zone.verticalScrollBar()->value(), 700);
  RendreVisibleDansDefilements(nullptr);
}

}  // namespace
