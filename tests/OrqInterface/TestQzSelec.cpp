// The "Choix" dialog: its placement beside a protected rectangle, the answers of its three ways of running, its
// buttons, closing on losing the focus, and the one-call choices built on it.

#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/ListeSelec/CochesListeSelec.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/ListeSelec/QzSelec.h"
#include "Dialogues/Saisies/SaisieStd.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/QzSkinListe.h"
#include "OutilsFiches.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPointer>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qz_selec_tests {

using enum TypeOptionListeSelec;
using enum TypeOptionSelec;
using Lignes = std::vector<int32_t>;

// Runs AAction on the first visible "Choix" dialog once one shows (for about two seconds at most).
void QuandSelecVisible(std::function<void(TQzSelec*)> AAction, int32_t AEssais = 200) {
  // The wait is a chain of 10 ms timers, so it must be armed before the blocking call that opens
  // the dialog; the action then runs inside that dialog's own event loop. With the default 200
  // retries there are 201 looks, about two seconds. The lambda is mutable because the action is
  // moved on from one timer to the next.
  QTimer::singleShot(10, [AAction = std::move(AAction), AEssais]() mutable {
    // The scan is repeated from scratch at each tick, since the dialog may exist long before it is
    // visible.
    for (QWidget* fenetre : QApplication::topLevelWidgets())
      if (auto* selec = dynamic_cast<TQzSelec*>(fenetre); selec && selec->isVisible()) {
        // One call serves one dialog: the function returns right after the action, without arming
        // another timer. The action may close the dialog, so nothing here touches it afterwards.
        AAction(selec);
        return;
      }
    // Once the retries are used up the action is dropped silently. A test that wants to prove that
    // nothing showed must therefore check a flag set by its action.
    if (AEssais > 0) QuandSelecVisible(std::move(AAction), AEssais - 1);
  });
}

void Echap(TQzSelec* ASelec) {
  // The key goes to the widget holding the focus inside the dialog, as a real key press would, and
  // to the dialog itself when no child has it.
  QTest::keyClick(ASelec->focusWidget() ? ASelec->focusWidget() : ASelec, Qt::Key_Escape);
}

// Right and Bottom are exclusive, hence the strict comparisons: rectangles that merely touch do
// not overlap. For example 0 to 10 and 10 to 20 give 10 < 10, which is false.
bool SeChevauchent(const TRect& A, const TRect& B) {
  return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

// Rows from a counter the test changes; counts the validations.
class TContenuCompte : public TContenuSelec {
 public:
  // Read again at each fill, so a test can change it while the dialog is open and then ask for a
  // refresh.
  int32_t NbLignes = 3;
  int32_t NbValidations = 0;
  // Accepts whatever is checked and ignores both spans; the tests look at the count alone.
  bool Valider(TCochesListeSelec*, std::span<const int32_t>, std::span<const int32_t>) override {
    ++NbValidations;
    return true;
  }
  // The two row vectors are left as they came; only the count is given. The answer is true exactly
  // when there are no rows, and the tests that reach this state expect the dialog to end with 3.
  bool RemplirLignes(TCochesListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& ANbLignes,
                     bool) override {
    ANbLignes = NbLignes;
    return NbLignes == 0;
  }
  QString GetTexteCellule(TCochesListeSelec*, int32_t, int32_t ALigne) override {
    return QStringLiteral("Ligne %1").arg(ALigne);
  }
};

class QzSelec : public FixtureEcrans {
 protected:
  // Strings keeps the address of Textes, so Textes must stay declared before it: members are built
  // in this order and destroyed in the reverse one.
  const QStringList Textes{QStringLiteral("Un"), QStringLiteral("Deux"), QStringLiteral("Trois")};
  TContenuSelecStrings Strings{&Textes, QString()};
};

// The placement is plain arithmetic on rectangles, tested here without a window. The normal place
// starts 5 pixels right of and 5 below the protected rectangle; the cases then push it past one
// edge of the area, past both, and beyond the area's own size.
TEST(QzSelecPlacement, AcoteDuRectangleSansJamaisLeCouvrir) {
  const TRect zone{0, 0, 1920, 1040};
  struct Cas {
    const char* Nom;
    TRect Rect;
    int32_t Largeur, Hauteur;
    TRect Attendu;
  };
  // First case: left 200 + 5, top 120 + 5. Second: 1855 + 200 is 135 past 1920, so left becomes
  // 1720. Third: 925 + 300 is 185 past 1040, so top becomes 740. Fourth, both edges passed and
  // wider than high: right ends at 1800 - 5 = 1795. Fifth, higher than wide: bottom ends at 900 -
  // 5 = 895. Sixth: 95 - 1900 is negative, so left stops at 0. Seventh: 1200 is more than the
  // area's 1040, so the height is cut.
  const Cas cas[] = {
      {"en bas à droite", {100, 100, 200, 120}, 200, 300, {205, 125, 405, 425}},
      {"bord droit: à gauche de OX", {1800, 100, 1850, 120}, 200, 300, {1720, 125, 1920, 425}},
      {"bord bas: plus haut de OY", {100, 900, 200, 920}, 200, 300, {205, 740, 405, 1040}},
      {"les deux, plus large: à gauche", {1800, 900, 1850, 920}, 400, 200, {1395, 840, 1795, 1040}},
      {"les deux, plus haut: au-dessus", {1800, 900, 1850, 920}, 200, 400, {1720, 495, 1920, 895}},
      {"à gauche, borné par la zone", {100, 900, 150, 920}, 1900, 200, {0, 840, 1900, 1040}},
      {"plus haut que la zone: coupé", {100, 900, 200, 920}, 200, 1200, {205, 0, 405, 1040}},
  };
  for (const Cas& c : cas) {
    const TRect bornes = BornesHorsRectProtegeSelec(c.Rect, c.Largeur, c.Hauteur, zone);
    EXPECT_EQ(bornes, c.Attendu) << c.Nom;
  }
  // These are the two cases where both edges are passed. Moving back on both axes would give the
  // first {1520, 840, 1920, 1040}, which covers the rectangle, so one axis has to jump to the
  // other side instead.
  for (const Cas& c : {cas[3], cas[4]})
    EXPECT_FALSE(SeChevauchent(BornesHorsRectProtegeSelec(c.Rect, c.Largeur, c.Hauteur, zone), c.Rect)) << c.Nom;
  // A top far above the area keeps at least 20 pixels.
  EXPECT_EQ(BornesHorsRectProtegeSelec({100, 900, 200, 920}, 200, 3000, zone).Height(), 1040);
}

// The state before any run: nothing is executed, so these values come from the construction alone.
// An empty rectangle means there is nothing to avoid.
TEST_F(QzSelec, LaFicheDeBase) {
  const std::unique_ptr<TQzSelec> selec(TQzSelec::CreateAvecRect(QStringLiteral("Choix"), {}));
  EXPECT_EQ(selec->windowTitle(), "Choix");
  EXPECT_EQ(selec->BoutonFermer->Caption(), "Annuler");
  EXPECT_EQ(selec->BoutonValider->Caption(), "Valider");
  EXPECT_EQ(selec->BoutonValider->width(), 69);
  EXPECT_EQ(selec->BoutonFermer->width(), 69);
  EXPECT_EQ(selec->BoutonCustom->width(), 73);
  EXPECT_TRUE(selec->BoutonCustom->isHidden());
  EXPECT_TRUE(selec->BoutonAide->isHidden());
  EXPECT_EQ(selec->BoutonAide->size(), QSize(20, 22));
  // Without a content there is nothing to validate, so the button starts disabled.
  EXPECT_FALSE(selec->BoutonValider->isEnabled());
  EXPECT_EQ(selec->minimumSize(), QSize(165, 50));
  // Two buttons and the 3 pixel gap between them make 141; the hidden buttons take no room.
  EXPECT_EQ(selec->LargeurBoutons(), 69 + 69 + 3);
  EXPECT_EQ(selec->Liste()->parentWidget(), selec->PanelPrincipal);
  // An empty callback is enough to show the button: it is the call that reveals it, and the width
  // then grows by 73 + 3 to 217.
  selec->SetActionCustom(QStringLiteral("Nouveau"), {});
  EXPECT_FALSE(selec->BoutonCustom->isHidden());
  EXPECT_EQ(selec->LargeurBoutons(), 69 + 69 + 3 + 73 + 3);
}

// The filling step reports that there are no rows, and the run ends with 3 before a window
// appears.
TEST_F(QzSelec, UnContenuSansLignesRepond3SansRienMontrer) {
  TContenuCompte contenu;
  contenu.NbLignes = 0;
  const std::unique_ptr<TQzSelec> selec(TQzSelec::CreateAvecRect(QStringLiteral("Choix"), {}));
  bool montre = false;
  // If the dialog did show, this action would set the flag and close it, so the test would fail
  // instead of blocking in the run. Five retries keep the timer chain short.
  QuandSelecVisible([&](TQzSelec* s) {
    montre = true;
    s->Fermer(mrOk);
  }, 5);
  EXPECT_EQ(selec->Executer(&contenu, {cSelecModale}, {}), 3);
  // Six looks 10 ms apart last about 60 ms. Waiting 100 ms lets the chain die out before the flag
  // it refers to goes out of scope, and before the flag is read.
  QTest::qWait(100);
  EXPECT_FALSE(montre);
}

// The cancel value is -7, which is no row number, so it cannot be mistaken for a choice. Escape
// gives it although row 1 was chosen, validating with no row (-1) gives it too, and validating row
// 2 answers 2.
TEST_F(QzSelec, EchapEtValidationSansLigneDonnentLaValeurDAnnulation) {
  struct Cas {
    const char* Nom;
    int32_t Choisie;
    bool Echap;
    int32_t Attendu;
  };
  for (const Cas& c : {Cas{"Echap", 1, true, -7}, Cas{"validée sans ligne", -1, false, -7},
                       Cas{"validée", 2, false, 2}}) {
    const std::unique_ptr<TQzSelec> selec(TQzSelec::CreateAvecRect(QStringLiteral("Choix"), {}));
    int32_t resultat = -1;
    // The action captures by reference; this holds because it runs during the blocking call below,
    // while the loop's variables are alive.
    QuandSelecVisible([&](TQzSelec* s) {
      if (c.Echap)
        Echap(s);
      else
        s->BoutonValiderClick();
    });
    resultat = selec->ExecuterSimple(&Strings, 3, c.Choisie, -7, {cSelecModale}, {});
    EXPECT_EQ(resultat, c.Attendu) << c.Nom;
    // The answer -7 is shared by two cases, so the modal result is checked as well for Escape.
    if (c.Echap) {
      EXPECT_EQ(selec->ModalResult(), mrCancel) << c.Nom;
    }
  }
}

// Even without the modal option the run waits for the closing and answers with its result, which
// is how the two endings are told apart below.
TEST_F(QzSelec, UneFicheNonModaleSeFermeQuandUneAutreFenetreEstActivee) {
  QWidget autre;
  autre.show();
  for (const bool rester : {false, true}) {
    TContenuCompte contenu;
    const std::unique_ptr<TQzSelec> selec(TQzSelec::CreateAvecRect(QStringLiteral("Choix"), {}));
    bool resteOuverte = false;
    QuandSelecVisible([&](TQzSelec* s) {
      // The dialog is activated first, with the events delivered, so that activating the other
      // window is a real loss of focus and not just a first activation.
      QApplication::setActiveWindow(s);
      QApplication::processEvents();
      QApplication::setActiveWindow(&autre);
      QApplication::processEvents();
      resteOuverte = s->isVisible();
      // With the option to stay open, the loss of focus does not end the run, so the action has to
      // close the dialog or the call would not return.
      if (resteOuverte) s->Fermer(mrOk);
    });
    const TypeOptionsSelec options = rester ? TypeOptionsSelec{cSelecResterSurPerteFocus} : TypeOptionsSelec{};
    // mrOk can come only from the explicit closing in the action; mrCancel shows that the dialog
    // closed by itself.
    EXPECT_EQ(selec->Executer(&contenu, options, {}), rester ? mrOk : mrCancel);
    EXPECT_EQ(resteOuverte, rester);
  }
}

// Two routes lead to the single "Fermer" button: the dialog's option, or list options that leave
// nothing to edit. In both the click validates the content once, while the answer is still
// mrCancel, so a caller cannot learn from the answer whether something was validated.
TEST_F(QzSelec, UnSeulBoutonFermerValideLeContenuEtRepondAnnuler) {
  const TypeOptionsListeSelec sansEdition{cSelecSansColorierSelection};
  struct Cas {
    const char* Nom;
    TypeOptionsSelec Fiche;
    TypeOptionsListeSelec Liste;
  };
  for (const Cas& c : {Cas{"option de la fiche", {cSelecModale, cSelecAvecBoutonFermer}, {}},
                       Cas{"liste sans édition", {cSelecModale}, sansEdition}}) {
    TContenuCompte contenu;
    const std::unique_ptr<TQzSelec> selec(TQzSelec::CreateAvecRect(QStringLiteral("Choix"), {}));
    bool valideCachee = false;
    QString libelle;
    // Button states are copied out while the dialog is open, since the checks run after it has
    // closed.
    QuandSelecVisible([&](TQzSelec* s) {
      valideCachee = s->BoutonValider->isHidden();
      libelle = s->BoutonFermer->Caption();
      s->BoutonFermer->click();
    });
    EXPECT_EQ(selec->Executer(&contenu, c.Fiche, c.Liste), mrCancel) << c.Nom;
    EXPECT_TRUE(valideCachee) << c.Nom;
    EXPECT_EQ(libelle, "Fermer") << c.Nom;
    EXPECT_EQ(contenu.NbValidations, 1) << c.Nom;
  }
  // With "Annuler" and "Valider", cancelling validates nothing.
  TContenuCompte contenu;
  const std::unique_ptr<TQzSelec> selec(TQzSelec::CreateAvecRect(QStringLiteral("Choix"), {}));
  QuandSelecVisible([](TQzSelec* s) { s->BoutonFermer->click(); });
  // Check boxes make the list editable, so "Valider" is present and "Fermer" turns back into a
  // plain cancel.
  EXPECT_EQ(selec->Executer(&contenu, {cSelecModale}, {cSelecAvecCheck}), mrCancel);
  EXPECT_EQ(contenu.NbValidations, 0);
}

// A control beside the list: the dialog widens by it and its margins, and the list is at least as high as the
// control, even with a single row; a control above leaves the list its own minimum.
TEST_F(QzSelec, LaListeACoteDUnControleEstAuMoinsAussiHauteQueLui) {
  for (const TAlign alignement : {TAlign::alLeft, TAlign::alRight, TAlign::alTop}) {
    SCOPED_TRACE(static_cast<int>(alignement));
    TContenuCompte contenu;
    contenu.NbLignes = 1;
    // The control is the caller's: made before the dialog, it is freed after the dialog gives it back.
    const auto controle = std::make_unique<QWidget>();
    // The pointer order matters here: the dialog is destroyed before the control, which it only
    // borrows.
    const std::unique_ptr<TQzSelec> selec(TQzSelec::CreateAvecRect(QStringLiteral("Choix"), {}));
    controle->resize(60, 260);
    selec->SetControleAdditionnel(controle.get(), alignement, true);
    const bool cote = alignement != TAlign::alTop;
    // The bound is set as soon as the control is attached, before the dialog is shown: 260 for a
    // control at the side, 0 for one above.
    EXPECT_EQ(selec->Liste()->HauteurMin(), cote ? 260 : 0);
    int32_t hauteurListe = 0, hauteurControle = 0, largeurPanneau = 0, largeurFiche = 0;
    // The sizes exist only while the dialog is laid out, so they are taken before the closing
    // click.
    QuandSelecVisible([&](TQzSelec* s) {
      hauteurListe = s->Liste()->height();
      hauteurControle = controle->height();
      largeurPanneau = s->PanelPrincipal->width();
      largeurFiche = s->ClientWidth();
      s->BoutonFermer->click();
    });
    selec->Executer(&contenu, {cSelecModale}, {});
    if (cote) {
      // Measured again when shown: the control, stretched along its side, still bounds the list.
      EXPECT_EQ(selec->Liste()->HauteurMin(), hauteurControle);
      EXPECT_GE(hauteurListe, hauteurControle);
      // The client area holds the list's panel and the control's 60 pixels side by side; the
      // margins make it larger still, hence "at least".
      EXPECT_GE(largeurFiche, largeurPanneau + 60);
    } else {
      EXPECT_EQ(selec->Liste()->HauteurMin(), 0);
      // With a single row and the control above, nothing forces the list up to 260.
      EXPECT_LT(hauteurListe, 260);
    }
  }
}

// The custom action empties the content, then its result asks for a refresh. The refill finds no
// rows, and the dialog closes with the same 3 as a run that had none from the start.
TEST_F(QzSelec, UneActionQuiNeLaissePlusDeLignesFermeAvec3) {
  TContenuCompte contenu;
  const std::unique_ptr<TQzSelec> selec(TQzSelec::CreateAvecRect(QStringLiteral("Choix"), {}));
  TRect rectRecu;
  // The count is changed inside the callback, before it returns, because the refresh that follows
  // the return reads it.
  selec->SetActionCustom(QStringLiteral("Vider"), [&](const TRect& ARect) {
    rectRecu = ARect;
    contenu.NbLignes = 0;
    return TypeResultatActionCustom::cActionMajOublierSelection;
  });
  QuandSelecVisible([](TQzSelec* s) { s->BoutonCustom->click(); });
  EXPECT_EQ(selec->Executer(&contenu, {cSelecModale}, {cSelecAvecCheck}), 3);
  EXPECT_EQ(rectRecu.Left, 0);
  EXPECT_GT(rectRecu.Width(), 0);
}

// The rectangle sits near the bottom right corner, so the normal place to its right and below does
// not fit and the dialog has to move away from both edges.
TEST_F(QzSelec, SePlaceHorsDuRectangleProtegeUneSeuleFois) {
  TContenuCompte contenu;
  const TRect rect{1800, 950, 1850, 970};
  const std::unique_ptr<TQzSelec> selec(TQzSelec::CreateAvecRect(QStringLiteral("Choix"), rect));
  TRect bornes;
  // Starts as a non-empty rectangle: if it is empty at the end, it was the reading below that made
  // it so.
  TRect restant{1, 1, 2, 2};
  QuandSelecVisible([&](TQzSelec* s) {
    bornes = s->Bornes();
    // Read while the dialog is still open: the rectangle has already served and been emptied, so a
    // later resize or move is no longer tied to it.
    restant = s->RectProtege();
    s->Fermer(mrOk);
  });
  EXPECT_EQ(selec->Executer(&contenu, {cSelecModale}, {cSelecAvecCheck}), mrOk);
  EXPECT_FALSE(SeChevauchent(bornes, rect)) << bornes.Left << "," << bornes.Top;
  EXPECT_LE(bornes.Right, 1920);
  EXPECT_LE(bornes.Bottom, 1040);
  EXPECT_TRUE(RectVide(restant));
}

// Given a control instead of a rectangle, the constructor protects the control's place on the
// screen. Without a control the rectangle is empty.
TEST_F(QzSelec, LeControleQuiLOuvreEstLeRectangleProtege) {
  QWidget bouton;
  bouton.setGeometry(1800, 950, 50, 20);
  bouton.show();
  const std::unique_ptr<TQzSelec> selec(new TQzSelec(QStringLiteral("Choix"), &bouton));
  // The expected rectangle is taken from the control's actual global position, since a window
  // system may not put the window where it was asked to.
  const QPoint origine = bouton.mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(selec->RectProtege(), (TRect{origine.x(), origine.y(), origine.x() + 50, origine.y() + 20}));
  const std::unique_ptr<TQzSelec> sansControle(new TQzSelec(QStringLiteral("Choix"), nullptr));
  EXPECT_TRUE(RectVide(sansControle->RectProtege()));
}

// Unlike a content that reports having no rows, a simple run with a count of 0 does open the
// dialog. The list is hidden, which leaves the panel's caption to be seen.
TEST_F(QzSelec, UneListeSansLignesMontreLaLegendeDuPanneau) {
  const QStringList aucune;
  TContenuSelecStrings vide(&aucune, QString());
  const std::unique_ptr<TQzSelec> selec(TQzSelec::CreateAvecRect(QStringLiteral("Choix"), {}));
  selec->PanelPrincipal->SetCaption(QStringLiteral("Aucun élément"));
  bool listeCachee = false;
  QuandSelecVisible([&](TQzSelec* s) {
    listeCachee = s->Liste()->isHidden();
    Echap(s);
  });
  EXPECT_EQ(selec->ExecuterSimple(&vide, 0, -1, -1, {cSelecModale}, {}), -1);
  EXPECT_TRUE(listeCachee);
}

// The column must hold the whole window title in bold. The expected width adds to the text the two
// frame borders and one large icon, all measured with the dialog's own font and style, so the test
// does not depend on the platform's sizes.
TEST_F(QzSelec, UneSeuleColonneEstAuMoinsAussiLargeQueLeTitreEnGras) {
  const QString titre = QStringLiteral("Choisissez une valeur parmi celles qui sont proposées");
  const std::unique_ptr<TQzSelec> selec(TQzSelec::CreateAvecRect(titre, {}));
  QFont gras = selec->font();
  gras.setBold(true);
  const int32_t attendu = QFontMetrics(gras).horizontalAdvance(titre) +
                          2 * selec->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                          selec->style()->pixelMetric(QStyle::PM_LargeIconSize);
  int32_t colonne = 0, client = 0;
  QuandSelecVisible([&](TQzSelec* s) {
    colonne = s->Liste()->LargeurColonne(0);
    client = s->ClientWidth();
    Echap(s);
  });
  selec->ExecuterSimple(&Strings, 3, 0, -1, {cSelecModale}, {});
  EXPECT_GE(colonne, attendu);
  EXPECT_GE(client, attendu);
}

// The dialog starts at 620 + 5 = 625 and the area ends at 1040, so it has 415 pixels before it
// must move. The list is then made to ask for more and more rows, and each stage records the top,
// the bottom and the list's height.
TEST_F(QzSelec, RedimensionnableElleMonteDAbordPuisReduitSaListe) {
  TContenuCompte contenu;
  const std::unique_ptr<TQzSelec> selec(TQzSelec::CreateAvecRect(QStringLiteral("Choix"), {100, 600, 200, 620}));
  struct Etape {
    int32_t Haut, Bas, HauteurListe;
  };
  std::vector<Etape> etapes;
  bool installe = false;
  QuandSelecVisible([&](TQzSelec* s) {
    QApplication::setActiveWindow(s);
    QApplication::processEvents();
    installe = s->RedimensionnementInstalle();
    TListeSelec* liste = s->Liste();
    // The maximum of displayed rows is raised before the refresh; otherwise the list would be
    // measured again under the old limit. The stage is recorded after the refresh, once the dialog
    // has reacted.
    const auto demander = [&](int32_t ALignes) {
      liste->SetNbLignesAfficheesMax(ALignes);
      contenu.NbLignes = ALignes;
      liste->Actualiser(true);
      etapes.push_back({s->Top(), s->Top() + s->Hauteur(), liste->height()});
    };
    etapes.push_back({s->Top(), s->Top() + s->Hauteur(), liste->height()});
    demander(25);  // too high: the dialog moves up
    demander(28);  // a little more: the list gives up rows, the dialog stays
    demander(60);
    s->Fermer(mrOk);
  });
  EXPECT_EQ(selec->Executer(&contenu, {cSelecModale, cSelecResizeable}, {cSelecAvecCheck}), mrOk);
  EXPECT_TRUE(installe);
  // An assertion that stops the test, because the indexes below need the first reading and the
  // three requests.
  ASSERT_EQ(etapes.size(), 4u);
  EXPECT_EQ(etapes[0].Haut, 625);
  EXPECT_LT(etapes[1].Haut, 625);
  EXPECT_EQ(etapes[1].Bas, 1040);
  // The dialog has moved up once, for 25 rows. For 28 it keeps both its place and its list's
  // height.
  EXPECT_EQ(etapes[2].Haut, etapes[1].Haut);
  EXPECT_LE(etapes[2].Bas, 1040);
  EXPECT_EQ(etapes[2].HauteurListe, etapes[1].HauteurListe);
  // Much more: the list grows to the bottom of the area and no further, the dialog stays.
  EXPECT_EQ(etapes[3].Haut, etapes[2].Haut);
  EXPECT_EQ(etapes[3].Bas, 1040);
  EXPECT_GE(etapes[3].HauteurListe, etapes[2].HauteurListe);
}

// In this mode the run answers 0 at once and the dialog stays open, owning itself. A QPointer
// watches it instead of a unique_ptr, which would delete it a second time. The content is declared
// first because the open dialog goes on using it.
TEST_F(QzSelec, AutodetruiteElleRepondTout0EtSeLibereEnSeFermant) {
  TContenuCompte contenu;
  const QPointer<TQzSelec> selec(TQzSelec::CreateAvecRect(QStringLiteral("Choix"), {}));
  EXPECT_EQ(selec->Executer(&contenu, {cSelecAutodetruire}, {}), 0);
  ASSERT_TRUE(selec);
  EXPECT_TRUE(selec->isVisible());
  selec->Fermer(mrOk);
  // A deferred deletion waits for an event loop that the test does not run, so it is delivered by
  // hand before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(selec.isNull());
}

// Forty rows are more than the dialog shows, so the extra 200 pixels have something to reveal.
TEST_F(QzSelec, LUtilisateurQuiAgranditLaFicheMontreDavantageDeLignes) {
  TContenuCompte contenu;
  contenu.NbLignes = 40;
  const std::unique_ptr<TQzSelec> selec(TQzSelec::CreateAvecRect(QStringLiteral("Choix"), {}));
  int32_t avant = 0, apres = 0, hauteurMin = 0;
  QuandSelecVisible([&](TQzSelec* s) {
    QApplication::setActiveWindow(s);
    QApplication::processEvents();
    // The displayed count is computed once before the resize, so that the value before and the
    // value after come from the same kind of measure.
    s->Liste()->CalculerNbLignesAffichees();
    avant = s->Liste()->NbLignesAfficheesMax();
    hauteurMin = s->minimumHeight();
    s->resize(s->width(), s->height() + 200);
    apres = s->Liste()->NbLignesAfficheesMax();
    s->Fermer(mrOk);
  });
  selec->Executer(&contenu, {cSelecModale, cSelecResizeable}, {cSelecAvecCheck});
  EXPECT_GT(apres, avant);
  // The bare dialog has a minimum height of 50; once run as resizable with a list in it, its
  // minimum must have grown.
  EXPECT_GT(hauteurMin, 50);
}

// ---- One-call choices

class SaisieStd : public QzSelec {};

// Row 1 is checked on opening, then the action replaces the checks with {2, 0}. Validating returns
// them in row order, {0, 2}; Escape returns an empty list, and the modal result tells that apart
// from a validated empty choice.
TEST_F(SaisieStd, EnumerationsAnnuleesOuValideesAvecLeurResultat) {
  struct Cas {
    const char* Nom;
    bool Valider;
    Lignes Cochees;
    Lignes Attendu;
    int32_t Resultat;
  };
  for (const Cas& c : {Cas{"annulée", false, {2, 0}, {}, mrCancel}, Cas{"validée", true, {2, 0}, {0, 2}, mrOk}}) {
    QuandSelecVisible([&](TQzSelec* s) {
      s->Liste()->SetLignesCochees(c.Cochees);
      if (c.Valider)
        s->BoutonValiderClick();
      else
        Echap(s);
    });
    int32_t resultat = -1;
    const Lignes lignes = TSaisieStd::SaisirEnumerationsAvecRetourModalResult(
        QStringLiteral("Catégories"), Textes, {}, {}, {}, Lignes{1}, {}, {cSelecModale}, {cSelecAvecCheck},
        QString(), nullptr, resultat);
    EXPECT_EQ(lignes, c.Attendu) << c.Nom;
    EXPECT_EQ(resultat, c.Resultat) << c.Nom;
  }
}

TEST_F(SaisieStd, LeTitreDeColonneVideNeMontrePasDeLigneDeTitre) {
  for (const QString& titre : {QString(), QStringLiteral("Catégorie")}) {
    // Starts at -1, a count the list cannot give, so a dialog that did not open fails both cases.
    int32_t lignesTitre = -1;
    QuandSelecVisible([&](TQzSelec* s) {
      lignesTitre = s->Liste()->NombreLignesTitre();
      Echap(s);
    });
    int32_t resultat = 0;
    TSaisieStd::SaisirEnumerationsAvecRetourModalResult(QStringLiteral("Choix"), Textes, {}, {}, {}, {}, {},
                                                        {cSelecModale}, {cSelecAvecCheck}, titre, nullptr, resultat);
    EXPECT_EQ(lignesTitre, titre.isEmpty() ? 0 : 1);
  }
}

// The rectangle is both input and output. The first opening is placed from right 400 and bottom
// 220, so at 405, 225 if that fits; the rectangle then becomes {0, 0, 400, 220}, whose corner plus
// 5 leads back to the same point. A caller just passes the same variable again.
TEST_F(SaisieStd, LaPositionRendueOuvreLaSuivanteAuMemeEndroit) {
  TRect rect{300, 200, 400, 220};
  QPoint premiere, seconde;
  QuandSelecVisible([&](TQzSelec* s) {
    premiere = QPoint(s->Left(), s->Top());
    Echap(s);
  });
  EXPECT_EQ(TSaisieStd::SaisirEnumerationAvecRetourPosition(QStringLiteral("Choix"), Textes, {}, {}, {}, 0, -3,
                                                            {cSelecModale}, {}, rect),
            -3);
  EXPECT_EQ(rect, (TRect{0, 0, premiere.x() - 5, premiere.y() - 5}));
  QuandSelecVisible([&](TQzSelec* s) {
    seconde = QPoint(s->Left(), s->Top());
    s->BoutonValiderClick();
  });
  EXPECT_EQ(TSaisieStd::SaisirEnumerationAvecRetourPosition(QStringLiteral("Choix"), Textes, {}, {}, {}, 1, -3,
                                                            {cSelecModale}, {}, rect),
            1);
  EXPECT_EQ(seconde, premiere);
}

// The control is lent for the run: it is laid out above the list, then handed back without a
// parent, so that the unique_ptr is its sole owner again.
TEST_F(SaisieStd, LeControleParalleleEstAuDessusDeLaListeEtRendu) {
  auto controle = std::make_unique<QWidget>();
  controle->resize(120, 30);
  QRect geometrie, liste;
  QuandSelecVisible([&](TQzSelec* s) {
    geometrie = controle->geometry();
    liste = s->PanelPrincipal->geometry();
    Echap(s);
  });
  EXPECT_EQ(TSaisieStd::SaisirEnumeration(QStringLiteral("Choix"), Textes, {}, {}, {}, 0, -1, {cSelecModale}, {}, {},
                                          controle.get()),
            -1);
  EXPECT_EQ(geometrie.top(), 3);
  EXPECT_EQ(geometrie.height(), 30);
  // QRect::bottom() is the last row inside the rectangle, 32 for a top of 3 and a height of 30.
  // The + 1 gives the true edge and the 3 the gap, so the list starts at 36 or lower.
  EXPECT_GE(liste.top(), geometrie.bottom() + 1 + 3);
  EXPECT_EQ(controle->parentWidget(), nullptr);
}

// The alignment depends on the whole set of rows and not on the row asked for. Row 1 has no image:
// alone, that puts the images on the right; with a glyph for row 1 every row has a mark and they
// go left. A row past the end, 7 here, has no image.
TEST_F(SaisieStd, LesImagesADroiteQuandDesLignesNEnOntPas) {
  // The pixels are not initialised, which does not matter: the address is all that is compared.
  const QImage image(16, 16, QImage::Format_ARGB32);
  TypeInfoChar glyphe;
  glyphe.FCodeChar = 65;
  struct Cas {
    const char* Nom;
    QList<const QImage*> Images;
    QList<TypeInfoChar> Glyphes;
    TAlignment Attendu;
  };
  for (const Cas& c : {Cas{"une ligne sans image", {&image, nullptr, &image}, {}, TAlignment::taRightJustify},
                       Cas{"toutes avec image ou glyphe", {&image, nullptr, &image}, {{}, glyphe},
                           TAlignment::taLeftJustify}}) {
    TContenuSelecEnum contenu(Textes, {}, c.Images, c.Glyphes, QString());
    TypeOptionsAffichageImageCellule options;
    EXPECT_EQ(contenu.GetImageCellule(nullptr, 0, 0, options), &image) << c.Nom;
    EXPECT_EQ(options.HAlign, c.Attendu) << c.Nom;
    EXPECT_EQ(contenu.GetImageCellule(nullptr, 0, 7, options), nullptr) << c.Nom;
  }
}

TEST_F(SaisieStd, UnLibelleSurDeuxLignesSeMesureParLaPlusLongueEtLesHintsSAffichentToujours) {
  const std::unique_ptr<TQzSelec> selec(TQzSelec::CreateAvecRect(QStringLiteral("Choix"), {}));
  const QString longue = QStringLiteral("une ligne nettement plus longue que l'autre");
  // The two-line label must measure as its longer line alone. Counting both lines as one text
  // would make it wider than the single-line content it is compared with.
  TContenuSelecEnum deuxLignes({QStringLiteral("court\r\n") + longue}, {QStringLiteral("aide")}, {}, {}, QString());
  TContenuSelecEnum uneLigne({longue}, {}, {}, {}, QString());
  TContenuSelecEnum courte({QStringLiteral("court")}, {}, {}, {}, QString());
  EXPECT_EQ(deuxLignes.LargeurNecessaire(selec->Liste()), uneLigne.LargeurNecessaire(selec->Liste()));
  EXPECT_GT(deuxLignes.LargeurNecessaire(selec->Liste()), courte.LargeurNecessaire(selec->Liste()));
  const QImage image(30, 16, QImage::Format_ARGB32);
  TContenuSelecEnum avecImage({longue}, {}, {&image}, {}, QString());
  // An image adds its own width, 30, plus 10 pixels of spacing to the text.
  EXPECT_EQ(avecImage.LargeurNecessaire(selec->Liste()), uneLigne.LargeurNecessaire(selec->Liste()) + 30 + 10);

  bool forcer = false;
  EXPECT_EQ(deuxLignes.GetHintCellule(nullptr, 0, 0, forcer), "aide");
  EXPECT_TRUE(forcer);
  // Reset so that the last check means something: a row without a hint, or row -1, gives an empty
  // text and leaves the flag as it was.
  forcer = false;
  EXPECT_EQ(deuxLignes.GetHintCellule(nullptr, 0, 1, forcer), "");
  EXPECT_EQ(deuxLignes.GetHintCellule(nullptr, 0, -1, forcer), "");
  EXPECT_FALSE(forcer);
}

// A content whose rows 1 and 3 have their boxes locked.
class TEnumVerrouillee : public TContenuSelecEnum {
 public:
  using TContenuSelecEnum::TContenuSelecEnum;
  bool EstCocheVerrouillee(int32_t ALigne) override { return ALigne == 1 || ALigne == 3; }
};

// The title box is tested in two parts: which rows a click leaves checked, then which state the
// box shows for given rows. The enumeration content leaves locked rows out of its state; the plain
// strings content has no locks.
TEST_F(SaisieStd, LaCaseDuTitreCocheTouteUneListePartielleEtDecocheUneListePleine) {
  const QStringList quatre{"a", "b", "c", "d"};
  TEnumVerrouillee contenu(quatre, {}, {}, {}, QStringLiteral("Titre"));
  TContenuSelecStrings strings(&quatre, QString());
  for (TContenuSelec* c : std::initializer_list<TContenuSelec*>{&contenu, &strings}) {
    // The vector starts with a row that does not exist, to prove that the answer replaces its
    // contents instead of adding to them.
    std::vector<int32_t> lignes{9};
    EXPECT_TRUE(c->GetLignesCocheGenerale(nullptr, TypeEtatCoche::cEtatMixte, lignes));
    EXPECT_EQ(lignes, (Lignes{0, 1, 2, 3}));
    lignes = {9};
    c->GetLignesCocheGenerale(nullptr, TypeEtatCoche::cEtatDecoche, lignes);
    EXPECT_EQ(lignes, (Lignes{0, 1, 2, 3}));
    c->GetLignesCocheGenerale(nullptr, TypeEtatCoche::cEtatCoche, lignes);
    EXPECT_TRUE(lignes.empty());
  }

  const std::unique_ptr<TQzSelec> selec(TQzSelec::CreateAvecRect(QStringLiteral("Choix"), {}));
  TListeSelec* liste = selec->Liste();
  struct Cas {
    Lignes Cochees;
    TypeEtatCoche Enum, Strings;
  };
  // With rows 1 and 3 locked, {0, 2} is everything the user can check, so the enumeration shows a
  // full box where the strings content shows a mixed one. {0} is partial for both, and the empty
  // and complete lists agree.
  for (const Cas& c : {Cas{{}, TypeEtatCoche::cEtatDecoche, TypeEtatCoche::cEtatDecoche},
                       Cas{{0, 2}, TypeEtatCoche::cEtatCoche, TypeEtatCoche::cEtatMixte},
                       Cas{{0}, TypeEtatCoche::cEtatMixte, TypeEtatCoche::cEtatMixte},
                       Cas{{0, 1, 2, 3}, TypeEtatCoche::cEtatCoche, TypeEtatCoche::cEtatCoche}}) {
    liste->SetContenuEnumeration(&contenu, 4, c.Cochees, {cSelecAvecCheck}, 0);
    EXPECT_EQ(contenu.GetEtatCocheGeneral(&liste->Coches()), c.Enum) << c.Cochees.size();
    liste->SetContenuEnumeration(&strings, 4, c.Cochees, {cSelecAvecCheck}, 0);
    EXPECT_EQ(strings.GetEtatCocheGeneral(&liste->Coches()), c.Strings) << c.Cochees.size();
  }
  // The list lets go of its content while both contents still exist.
  liste->DetacherContenu();
}

// Row 80 of 100 is far below the first page, so it is visible only if opening the dialog scrolled
// to it.
TEST_F(SaisieStd, LaLigneChoisieLoinEstAmeneeALaVueDansUneListeAPetitesLignesSansExport) {
  QStringList cent;
  for (int i = 0; i < 100; ++i) cent << QStringLiteral("Ligne %1").arg(i);
  bool exportVisible = true, choisieVisible = false;
  int32_t haut = -1, hauteurLigne = 0;
  QuandSelecVisible([&](TQzSelec* s) {
    TTalmeoListe* grille = s->Liste()->ListeChoix->Grille();
    exportVisible = s->Liste()->ListeChoix->AvecBouton(TypeBoutonInterne::bExport);
    hauteurLigne = s->Liste()->ListeChoix->DefaultRowHeight();
    haut = grille->TopRow();
    // Grid rows count the title rows too, so they are added to the chosen data row.
    const int32_t rang = grille->FixedRows() + 80;
    const TRect rect = grille->CellRect(grille->FixedCols(), rang);
    // A row scrolled out of view gives an empty rectangle, so both the extent and the bottom edge
    // are checked.
    choisieVisible = rect.Bottom > rect.Top && rect.Bottom <= grille->height();
    Echap(s);
  });
  EXPECT_EQ(TSaisieStd::SaisirEnumeration(QStringLiteral("Choix"), cent, {}, {}, {}, 80, -1, {cSelecModale}, {},
                                          TRect()),
            -1);
  EXPECT_GT(haut, 50);
  EXPECT_TRUE(choisieVisible);
  EXPECT_FALSE(exportVisible);
  EXPECT_EQ(hauteurLigne, 18);
  // A page's list keeps the list panel's export button and its rows.
  QWidget page;
  TListeSelec* liste = TListeSelec::Create(&page, nullptr);
  EXPECT_TRUE(liste->ListeChoix->AvecBouton(TypeBoutonInterne::bExport));
  EXPECT_EQ(liste->ListeChoix->DefaultRowHeight(), 22);
}

}  // namespace qz_selec_tests
