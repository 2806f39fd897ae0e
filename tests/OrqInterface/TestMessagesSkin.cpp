// The dialog base, the skinned message boxes and their queue, the boxes with check boxes and a countdown, and
// the message manager that shows them.

#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Dessin/Couleur.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dialogues/Messages/GestionMessageSimpleSkin.h"
#include "Dialogues/Messages/QzMessagesNCheckBox.h"
#include "OutilsFiches.h"
#include "support/HorlogeFactice.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

using enum TQzBDBouton;
using enum TypeBoutonMessageSimple;
using enum TypeGenreMessageSimple;

// Runs AAction once the box's modal loop is running, then shows the box modally; the modal result.
int32_t MontrerPuis(TQzCustomBoiteDeDialogue* ABoite, const std::function<void()>& AAction) {
  // A zero timer fires only when an event loop runs, and the loop started by ShowModal is the next
  // one. AAction has to close the box, or ShowModal does not return. With ABoite as context, the
  // call is dropped if the box dies first.
  QTimer::singleShot(0, ABoite, AAction);
  return ABoite->ShowModal();
}

// The fixed 100 by 20 size is the baseline of the size tests: any larger content width or height
// comes from the box's own rules.
QLabel* Etiquette() {
  auto* etiquette = new QLabel(QStringLiteral("Contenu"));
  etiquette->resize(100, 20);
  return etiquette;
}

// The visible message boxes, most recent last.
QList<TQzCustomMessage*> MessagesVisibles() {
  QList<TQzCustomMessage*> boites;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* boite = dynamic_cast<TQzCustomMessage*>(w); boite && boite->isVisible()) boites << boite;
  return boites;
}

class MessagesSkin : public FixtureEcrans {
 protected:
  // The service is withdrawn first, then the boxes waiting for deletion are destroyed while the
  // base fixture is still in place.
  void TearDown() override {
    if (FEnregistre) RetirerGestionMessageSimpleSkin();
    // Objects given to deleteLater are destroyed when control returns to an event loop. The test
    // body has none running at this point, so the pending deletions are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FixtureEcrans::TearDown();
  }
  // Registers the skinned manager as the service behind the free message functions and notes it,
  // so that TearDown withdraws it only when it was registered.
  void EnregistrerGestion() {
    EnregistrerGestionMessageSimpleSkin();
    FEnregistre = true;
  }
  bool FEnregistre = false;
};

TEST_F(MessagesSkin, LesBoutonsSAlignentADroiteEtRepondentLeurResultat) {
  auto boite = std::make_unique<TQzBoiteDeDialogueGenerale>(nullptr, TQzBDBoutons{QzBOK, QzBCancel}, "Titre",
                                                            Etiquette());
  TQzButton* annuler = boite->Bouton(QzBCancel);
  TQzButton* valider = boite->Bouton(QzBOK);
  ASSERT_TRUE(annuler && valider);
  EXPECT_EQ(annuler->Caption(), "&Annuler");
  EXPECT_EQ(valider->Caption(), "&Valider");
  EXPECT_EQ(boite->PanneauBoutons()->height(), 32);
  // Buttons are placed from the right with a margin of 6 and a gap of 6. In a row 400 wide,
  // Valider ends at 394, and Annuler ends 6 before the left edge of Valider.
  EXPECT_EQ(valider->x() + valider->width(), boite->PanneauBoutons()->width() - 6);
  EXPECT_EQ(annuler->x() + annuler->width(), valider->x() - 6);
  // The same box is shown twice with different ends, so the result of the first showing must not
  // leak into the second.
  EXPECT_EQ(MontrerPuis(boite.get(), [&] { QTest::keyClick(boite.get(), Qt::Key_Escape); }), mrCancel);
  EXPECT_EQ(MontrerPuis(boite.get(), [&] { boite->PresserBouton(QzBOK); }), mrOk);

  struct TCas {
    TQzBDBoutons Boutons;
    TQzBDBouton Presse;  // QzBAucun: Escape
    int32_t Resultat;
  };
  // Escape answers No when No is offered and mrOk when the box has no button. Suppression answers
  // mrYes, while Creer and Interrompre close the box with mrNone, so a caller can't tell those two
  // apart by the result alone.
  for (const TCas& cas : {TCas{{QzBYes, QzBNo}, QzBAucun, mrNo}, TCas{{}, QzBAucun, mrOk},
                          TCas{{QzBSuppression}, QzBSuppression, mrYes}, TCas{{QzBCreer}, QzBCreer, mrNone},
                          TCas{{QzBInterrompre}, QzBInterrompre, mrNone}}) {
    TQzBoiteDeDialogueGenerale b(nullptr, cas.Boutons, "Titre", Etiquette());
    // The row is hidden exactly when no button was asked for.
    EXPECT_EQ(b.PanneauBoutons()->isHidden(), cas.Boutons.EstVide());
    EXPECT_EQ(MontrerPuis(&b,
                          [&] {
                            if (cas.Presse == QzBAucun)
                              QTest::keyClick(&b, Qt::Key_Escape);
                            else
                              b.PresserBouton(cas.Presse);
                          }),
              cas.Resultat);
    EXPECT_FALSE(b.isVisible());
  }
}

// A button with a handler can act without ending the modal loop: Info runs its callback and leaves
// the box open, and Fermer then closes it with mrOk.
TEST_F(MessagesSkin, LeBoutonInfoAppelleSansFermerEtLaLargeurMinimaleDonne450Sur80) {
  TQzBoiteDeDialogueGenerale boite(nullptr, {QzBInfo, QzBFermer}, "Titre", Etiquette());
  int32_t appels = 0;
  boite.SetEvenementBouton(QzBInfo, [&] { ++appels; });
  // Noted inside the modal loop, because the box is closed by the time ShowModal returns.
  bool ouverteApresInfo = false;
  EXPECT_EQ(MontrerPuis(&boite,
                        [&] {
                          boite.PresserBouton(QzBInfo);
                          ouverteApresInfo = boite.isVisible();
                          boite.PresserBouton(QzBFermer);
                        }),
            mrOk);
  EXPECT_EQ(appels, 1);
  EXPECT_TRUE(ouverteApresInfo);
  // The label measures 100 by 20, so the widths and heights checked next come from the minimum
  // that the true argument asks for.
  boite.AjusterTailleAuContenu(true);
  EXPECT_GE(boite.Contenu()->width(), 450);
  EXPECT_GE(boite.Contenu()->height(), 80);
}

// The box takes the room its content's children need, widens for its caption, never passes the content's
// maximum height, and keeps a size given by SetTailleContenu whatever the children and the caption ask.
// Without a border the general dialog draws a one-pixel frame in the frame colour around its client area; with
// its border it draws none.
TEST_F(MessagesSkin, SansBordureLaBoiteGeneraleSeCadreDUnPixel) {
  for (const bool sansBordure : {false, true}) {
    SCOPED_TRACE(sansBordure ? "sans bordure" : "bordure");
    TQzBoiteDeDialogueGenerale boite(nullptr, {QzBOK}, QStringLiteral("T"), Etiquette());
    boite.SetSansBordure(sansBordure);
    // Grabbing renders the box into an image without showing it on screen.
    const QImage image = boite.grab().toImage();
    const QRgb cadre = TColorVersQColor(CouleurCadre()).rgb();
    // If the background had the frame's colour, the comparisons below would prove nothing, so the
    // test stops here.
    ASSERT_NE(image.pixel(2, 2), cadre) << "the background differs from the frame";
    // The button row covers the bottom edge: the frame shows along the top and the two sides.
    for (const QPoint point : {QPoint(0, 0), QPoint(image.width() / 2, 0), QPoint(image.width() - 1, image.height() / 2),
                               QPoint(0, image.height() / 2)})
      EXPECT_EQ(image.pixel(point) == cadre, sansBordure) << point.x() << "," << point.y();
    // The second column already shows the background, which bounds the frame to one pixel.
    EXPECT_NE(image.pixel(1, image.height() / 2), cadre) << "one pixel only";
  }
}

TEST_F(MessagesSkin, LaTailleSuitLeContenuLeTitreLeMaximumOuLaTailleDonnee) {
  const QString titreLong = QStringLiteral("Un titre nettement plus large que le contenu de la boîte");
  {
    // The frame itself is 50 by 20 and smaller than its child, so the expected 200 by 60 can only
    // come from the extent of the child.
    auto* cadre = new TQzFrame(nullptr);
    cadre->resize(50, 20);
    auto* enfant = new QLabel(QStringLiteral("x"), cadre);
    enfant->setGeometry(0, 0, 200, 60);
    TQzBoiteDeDialogueGenerale boite(nullptr, {QzBOK}, QStringLiteral("T"), cadre);
    EXPECT_EQ(boite.Contenu()->size(), QSize(200, 60));
    // The size is returned as a point: x holds the width and y the height.
    EXPECT_EQ(boite.TailleContenuDonnee(), QPoint(200, 60));
  }
  {
    TQzBoiteDeDialogueGenerale boite(nullptr, {QzBOK}, titreLong, Etiquette());
    // The caption asks for its text width plus 160, which exceeds the label's 100. A caption 400
    // wide would give a content 560 wide.
    EXPECT_EQ(boite.Contenu()->width(), QFontMetrics(boite.font()).horizontalAdvance(titreLong) + 160);
  }
  {
    QLabel* etiquette = Etiquette();
    // The maximum height beats the minimum of 80, so the content stays at 30. The width has no
    // such limit and still grows to 450.
    etiquette->setMaximumHeight(30);
    TQzBoiteDeDialogueGenerale boite(nullptr, {QzBOK}, QStringLiteral("T"), etiquette);
    boite.AjusterTailleAuContenu(true);
    EXPECT_EQ(boite.Contenu()->height(), 30);
    EXPECT_GE(boite.Contenu()->width(), 450);
  }
  {
    auto* cadre = new TQzFrame(nullptr);
    auto* enfant = new QLabel(QStringLiteral("x"), cadre);
    enfant->setGeometry(0, 0, 200, 60);
    TQzBoiteDeDialogueGenerale boite(nullptr, {QzBOK}, titreLong, cadre);
    // Smaller than both the child and the long caption, to show that a given size overrides what
    // either would ask.
    boite.SetTailleContenu(120, 40);
    EXPECT_EQ(boite.Contenu()->size(), QSize(120, 40));
  }
}

TEST_F(MessagesSkin, LesGenresOntLeurTitreLeurCouleurLeurIconeEtLeurFile) {
  // Built with an empty button set, yet it gets a Fermer button, as checked below, so the user has
  // a way to close it.
  TQzInformation information(nullptr, Etiquette(), {});
  EXPECT_EQ(information.Entete()->Caption(), "Information - " + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
  EXPECT_EQ(information.CouleurEntete(), RGB(0x1B, 0x94, 0x65));
  // An information is of the kind that waits its turn in the message queue; a confirmation is not,
  // as the matching check below shows.
  EXPECT_TRUE(information.MiseEnAttente());
  EXPECT_NE(information.Bouton(QzBFermer), nullptr);

  TQzConfirmation confirmation(nullptr, {QzBYes, QzBNo}, Etiquette());
  EXPECT_TRUE(confirmation.Entete()->Caption().startsWith("Confirmation - "));
  EXPECT_EQ(confirmation.CouleurEntete(), RGB(0xE5, 0x55, 0x55));
  EXPECT_FALSE(confirmation.MiseEnAttente());
  QWidget* focus = nullptr;
  MontrerPuis(&confirmation, [&] {
    // Read while the box is shown, before the button press closes it.
    focus = confirmation.focusWidget();
    confirmation.PresserBouton(QzBNo);
  });
  // With Yes and No the keyboard focus starts on Yes.
  EXPECT_EQ(focus, confirmation.Bouton(QzBYes));

  TQzConfirmation ok(nullptr, {QzBOK}, Etiquette());
  MontrerPuis(&ok, [&] {
    focus = ok.focusWidget();
    ok.PresserBouton(QzBOK);
  });
  // The variable still held the Yes button of the previous box, so this null was really read from
  // the second one: a lone OK gets no focus.
  EXPECT_EQ(focus, nullptr);

  TQzMrFiche fiche(nullptr, "Fiche", Etiquette());
  EXPECT_EQ(fiche.CouleurEntete(), RGB(0xF3, 0x8F, 0x19));
  ASSERT_NE(fiche.Entete()->Glyphe(), nullptr);
}

// The white icon of each kind is drawn on its title bar's colour, not on a pale square that hides it.
TEST_F(MessagesSkin, LIconeBlancheDuTitreSeVoitSurLaCouleurDuTitre) {
  // Two informations are built because an error is the same class with SetErreur(true). Each of
  // the four boxes must keep its icon readable on its own title colour.
  TQzInformation information(nullptr, Etiquette(), {});
  TQzInformation erreur(nullptr, Etiquette(), {});
  erreur.SetErreur(true);
  TQzConfirmation confirmation(nullptr, {QzBOK}, Etiquette());
  TQzMrFiche fiche(nullptr, "Fiche", Etiquette());
  for (TQzCustomMessage* boite :
       std::initializer_list<TQzCustomMessage*>{&information, &erreur, &confirmation, &fiche}) {
    boite->show();
    // Lets the pending layout and paint events run, so that the glyph has its final place before
    // the box is grabbed.
    QCoreApplication::processEvents();
    ASSERT_NE(boite->Entete()->Glyphe(), nullptr);
    QWidget* glyphe = boite->Entete()->Glyphe();
    const QImage image = boite->grab().toImage();
    // The image covers the whole box, so the glyph's rectangle is converted from its own
    // coordinates to those of the box.
    const QRect carre(glyphe->mapTo(boite, QPoint(0, 0)), glyphe->size());
    const QColor titre = TColorVersQColor(boite->CouleurEntete());
    EXPECT_EQ(image.pixelColor(carre.topLeft() + QPoint(1, 1)), titre) << boite->windowTitle().toStdString();
    // Pure white counts as the icon. Other light and nearly grey pixels count as autres: a grey of
    // 240, with lightness 240 and saturation 0, goes there. A pale square behind the icon would
    // push autres above blancs.
    int blancs = 0, autres = 0;
    for (int y = carre.top(); y <= carre.bottom(); ++y)
      for (int x = carre.left(); x <= carre.right(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c == QColor(Qt::white)) ++blancs;
        else if (c != titre && c.lightness() > 200 && c.saturation() < 40) ++autres;
      }
    EXPECT_GT(blancs, 10) << boite->windowTitle().toStdString();
    // Apart from the glyph's anti-aliased edge, nothing pale: the square is the bar's colour.
    EXPECT_LT(autres, blancs) << boite->windowTitle().toStdString();
    boite->hide();
  }
}

TEST_F(MessagesSkin, LaBoitePeintSonCadreDeLaCouleurDeSonTitre) {
  TQzConfirmation boite(nullptr, {QzBOK}, Etiquette());
  ASSERT_EQ(boite.EpaisseurBordure(), 3);
  const QImage image = boite.grab().toImage();
  // Left, right and bottom edges; the top edge belongs to the title bar.
  for (const QPoint& p : {QPoint(0, image.height() / 2), QPoint(image.width() - 1, image.height() / 2),
                          QPoint(image.width() / 2, image.height() - 1)})
    EXPECT_EQ(image.pixelColor(p), QColor(0xE5, 0x55, 0x55)) << p.x() << "," << p.y();
  // The border is 3 thick and covers the last three rows, so the tenth row from the bottom lies
  // inside it and must have another colour.
  EXPECT_NE(image.pixelColor(image.width() / 2, image.height() - 10), QColor(0xE5, 0x55, 0x55));
}

TEST_F(MessagesSkin, LesInformationsEnAttenteSuiventLaConfirmationDansLOrdreEtSeLiberent) {
  EnregistrerGestion();
  TQzConfirmation confirmation(nullptr, {QzBYes, QzBNo}, Etiquette());
  QList<QPointer<TQzCustomMessage>> enAttente;
  QStringList ordre;
  int32_t reponse = -1;
  MontrerPuis(&confirmation, [&] {
    // The call is made from inside the confirmation's modal loop. It returns mrNone at once,
    // because the information is queued instead of being shown over the visible box.
    reponse = MessageSimple(true, "Premier", "Un", gmsInformation, {bmsOK}, nullptr, false, false, 0, {});
    MessageSimple(true, "Second", "Deux", gmsInformation, {bmsOK}, nullptr, false, false, 0, {});
    EXPECT_EQ(MessagesVisibles(), QList<TQzCustomMessage*>{&confirmation});
    confirmation.PresserBouton(QzBYes);
  });
  EXPECT_EQ(reponse, mrNone);
  TPileMessagesEnAttente* pile = GetPileMessagesEnAttente();
  // Closing the confirmation does not empty the queue; Executer below does.
  ASSERT_EQ(pile->NbEnAttente(), 2);

  // Each queued box, once shown, is read and closed.
  QTimer fermeur;
  // Executer blocks while it shows the boxes one after another, and this timer keeps ticking
  // inside their modal loops. Each tick notes the text of the visible box and closes it, which
  // lets the next one come.
  QObject::connect(&fermeur, &QTimer::timeout, [&] {
    for (TQzCustomMessage* boite : MessagesVisibles()) {
      auto* texte = dynamic_cast<INCheckBoxable*>(boite);
      ordre << texte->GetTexteMessage();
      // A QPointer turns null when its object is destroyed, so the list can later prove that the
      // boxes were freed.
      enAttente << boite;
      boite->PresserBouton(QzBFermer);
    }
  });
  fermeur.start(0);
  EXPECT_TRUE(pile->Executer());
  fermeur.stop();
  EXPECT_EQ(ordre, (QStringList{"Premier", "Second"}));
  EXPECT_FALSE(pile->AMessagesEnAttente());
  // The queue frees its boxes through deferred deletion, so the pending deletions are sent before
  // the pointers are checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (const auto& boite : enAttente) EXPECT_TRUE(boite.isNull());
}

TEST_F(MessagesSkin, UneInformationAttendueRevientApresLaBoiteVisibleEtElleMeme) {
  TQzConfirmation confirmation(nullptr, {QzBOK}, Etiquette());
  QStringList journal;
  QTimer fermeur;
  QObject::connect(&fermeur, &QTimer::timeout, [&] {
    const QList<TQzCustomMessage*> visibles = MessagesVisibles();
    // A tick may fall between two boxes, and last() needs a list that is not empty.
    if (visibles.isEmpty()) return;
    // Keeps the first word of the caption: "Information - name" becomes "Information".
    journal << visibles.last()->Entete()->Caption().section(' ', 0, 0);
    visibles.last()->PresserBouton(visibles.last()->Bouton(QzBOK) ? QzBOK : QzBFermer);
  });
  // The confirmation is shown through the queue; the information waits for it, then is shown itself.
  auto* information = new TQzInformation(nullptr, Etiquette());
  // Runs inside the confirmation's modal loop. Afficher(true) does not return until the
  // information itself has been shown and closed, which is why "retour" comes last in the journal.
  QTimer::singleShot(0, [&] {
    fermeur.start(0);
    information->Afficher(true);
    journal << QStringLiteral("retour");
  });
  GetPileMessagesEnAttente()->AfficherEnModal(&confirmation);
  fermeur.stop();
  // An information shown with Afficher(true) survives its closing and is left to the caller,
  // unlike the queued boxes of the previous test.
  delete information;
  EXPECT_EQ(journal, (QStringList{"Confirmation", "Information", "retour"}));
}

TEST_F(MessagesSkin, LeGestionnaireTraduitLesBoutonsRepondSansAfficherEtAjusteLaLargeur) {
  using TGestion = TGestionMessageSimpleSkin;
  EXPECT_EQ(TGestion::BoutonsDialogue({bmsAnnuler, bmsOK}), (TQzBDBoutons{QzBCancel, QzBOK}));
  // OK on its own becomes a Fermer button; beside Annuler it stays an OK button.
  EXPECT_EQ(TGestion::BoutonsDialogue({bmsOK}), TQzBDBoutons{QzBFermer});
  EXPECT_TRUE(TGestion::BoutonsDialogue({bmsAucun5}).EstVide());

  TGestion gestion(true);
  // With false as first argument nothing is shown and the answer is the affirmative one, mrYes
  // here. That is the opposite of the fallback used when no service is registered, which says No.
  EXPECT_EQ(gestion.MessageSimple(false, "M", "T", gmsConfirmation, {bmsOui, bmsNon}, nullptr, false, true, 0, {}), mrYes);
  EXPECT_EQ(gestion.MessageSimple(false, "M", "T", gmsAlerte, {bmsOK}, nullptr, false, true, 0, {}), mrOk);
  EXPECT_TRUE(MessagesVisibles().isEmpty());

  // Both texts are narrow, so the result is the floor of 300.
  EXPECT_EQ(TGestion::LargeurAjustee("court\r\nligne", "T"), 300);
  const QString titre(80, QLatin1Char('W'));
  TPoliceCanevas police;
  InitialiserPoliceNormale9(&police);
  police.Style += TFontStyle::fsBold;
  // The title is measured in bold and given 30 more, so a title 900 wide yields 930. Measuring it
  // in the plain font would give another width.
  EXPECT_EQ(TGestion::LargeurAjustee("court", titre), QFontMetrics(police.VersQFont()).horizontalAdvance(titre) + 30);
}

// A control passed to the manager is only lent: it moves into the box while that is shown, then
// goes back to its parent with its alignment.
TEST_F(MessagesSkin, UnControleMontreRetrouveSonParentEtSonAlignement) {
  QWidget parent;
  QLabel* controle = Etiquette();
  controle->setParent(&parent);
  DefinirAlignement(controle, TAlign::alClient);
  TGestionMessageSimpleSkin gestion(true);
  QString titre;
  QTimer::singleShot(0, [&] {
    for (TQzCustomMessage* boite : MessagesVisibles()) {
      titre = boite->Entete()->Caption();
      EXPECT_EQ(controle->parentWidget(), boite);
      boite->PresserBouton(QzBFermer);
    }
  });
  EXPECT_EQ(gestion.MessageSimple(true, "", "Fiche", gmsFiche, {bmsOK}, controle, false, true, 0, {}), mrOk);
  // A gmsFiche box uses the caller's title as it is, with no kind or program name added.
  EXPECT_EQ(titre, "Fiche");
  EXPECT_EQ(controle->parentWidget(), &parent);
  EXPECT_EQ(Alignement(controle), TAlign::alClient);
}

TEST_F(MessagesSkin, UnControleDUneInformationEnFileNeRevientQuALaFermeture) {
  QWidget parent;
  QLabel* controle = Etiquette();
  controle->setParent(&parent);
  TGestionMessageSimpleSkin gestion(true);
  // The call returns while the box is still waiting, so the control can't go back yet: it has
  // already left its parent for the holder recorded below.
  EXPECT_EQ(gestion.MessageSimple(true, "", "", gmsInformation, {bmsOK}, controle, false, false, 0, {}), mrNone);
  QWidget* tenu = controle->parentWidget();
  EXPECT_NE(tenu, &parent);
  QWidget* pendantAffichage = nullptr;
  QTimer fermeur;
  QObject::connect(&fermeur, &QTimer::timeout, [&] {
    for (TQzCustomMessage* boite : MessagesVisibles()) {
      pendantAffichage = controle->parentWidget();
      boite->PresserBouton(QzBFermer);
    }
  });
  fermeur.start(0);
  GetPileMessagesEnAttente()->Executer();
  fermeur.stop();
  // Destroying a widget destroys its children, so the control must have left the box before this
  // flush or it would be lost with it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The control was not moved again between queueing and showing.
  EXPECT_EQ(pendantAffichage, tenu);
  EXPECT_EQ(controle->parentWidget(), &parent);
}

TEST_F(MessagesSkin, LeModeDeuxMetUneConfirmationEnFile) {
  TGestionMessageSimpleSkin gestion(true);
  TPileMessagesEnAttente* pile = GetPileMessagesEnAttente();
  // The queue is shared by the whole program, so the test compares with the count found at the
  // start and not with zero.
  const int32_t avant = pile->NbEnAttente();
  // Given 2 as its uint8_t argument, the manager queues even a confirmation. The caller gets
  // mrNone at once and never learns the button pressed later.
  EXPECT_EQ(gestion.MessageSimple(true, "Question", "T", gmsConfirmation, {bmsOui, bmsNon}, nullptr, false, false, 2, {}),
            mrNone);
  EXPECT_EQ(pile->NbEnAttente(), avant + 1);
  QTimer fermeur;
  QObject::connect(&fermeur, &QTimer::timeout, [&] {
    for (TQzCustomMessage* boite : MessagesVisibles()) boite->PresserBouton(QzBNo);
  });
  fermeur.start(0);
  pile->Executer();
  fermeur.stop();
  EXPECT_FALSE(pile->AMessagesEnAttente());
}

TEST_F(MessagesSkin, LeContenuEchappeSesTextesEtNeSeReconstruitPasPourRien) {
  TQzSkinBoiteDeDialogueNCheckBox boite(nullptr, {QzBOK}, "Titre");
  TFrameNCheckBox* frame = boite.Frame();
  boite.SetTitreMessage("  T<i>  ");
  boite.SetTexteMessage("M <b>gras</b>");
  // The title is trimmed and then escaped, so "  T<i>  " is stored as "T<i>" and written as
  // "T&lt;i&gt;". The getter returns the stored text, not the escaped one.
  EXPECT_EQ(frame->TexteRiche(), "<div style=\"font-weight: bold;\">T&lt;i&gt;</div><br /><div>M &lt;b&gt;gras&lt;/b&gt;</div>");
  EXPECT_EQ(boite.GetTitreMessage(), "T<i>");
  const int32_t reconstructions = frame->NbReconstructions();
  // Differs from the current text only by trailing spaces, which are trimmed away; the text is
  // unchanged and the content is not rebuilt.
  boite.SetTexteMessage("M <b>gras</b>  ");
  EXPECT_EQ(frame->NbReconstructions(), reconstructions);
  // A title of spaces counts as none: its block and the line break after it both leave the rich
  // text.
  boite.SetTitreMessage("   ");
  boite.SetDisplayHTML(true);
  boite.SetTexteMessage("<b>gras</b>");
  EXPECT_EQ(frame->TexteRiche(), "<div><b>gras</b></div>");
  EXPECT_TRUE(frame->PanelCheckBox()->isHidden());
  EXPECT_TRUE(frame->CheckBoxBas()->isHidden());
  // Display as HTML is still on, yet the question is escaped: "a<b" becomes "a&lt;b". The setting
  // lets through the markup of the message text but not that of the question.
  boite.SetTexteQuestion("a<b");
  boite.SetTitreQuestion("Q");
  EXPECT_TRUE(frame->TexteRiche().endsWith(
      "<br /><div style=\"font-weight: bold;\">Q</div><br /><div>a&lt;b</div>"));
}

TEST_F(MessagesSkin, LesTextesPerdentEspacesEtCaracteresDeControleAuxBoutsMaisGardentLEspaceInsecable) {
  TQzConfirmationNCheckBox boite(nullptr, {QzBYes, QzBNo});
  // The control characters, tab and line end around the text go, while the space inside it stays.
  boite.SetTexteMessage(QStringLiteral("\x01\tSupprimer ?\x07\r\n"));
  EXPECT_EQ(boite.GetTexteMessage(), "Supprimer ?");
  boite.SetTexteQuestion(QStringLiteral("\x1f"));
  EXPECT_EQ(boite.GetTexteQuestion(), "");
  // Qt counts the no-break space as white space, so QString::trimmed would remove it; the box's
  // own trimming must not.
  boite.SetTitreMessage(QStringLiteral("Titre\u00a0"));
  EXPECT_EQ(boite.GetTitreMessage(), QStringLiteral("Titre\u00a0"));
}

TEST_F(MessagesSkin, LesControlesAjoutesSePlacentSeComptentEtSeTrouventParNom) {
  TQzConfirmationNCheckBox boite(nullptr, {QzBOK, QzBCancel});
  boite.SetTexteMessage("Choisir");
  // The fourth argument is the place in the column. r1 goes to 0, r2 to 1, then r3 to 0 pushes the
  // others down, giving r3, r1, r2.
  boite.AjouterUnRadioButton("Premier", 0, "r1", 0, true, nullptr);
  boite.AjouterUnRadioButton("Deuxième", 1, "r2", 1, false, nullptr);
  boite.AjouterUnRadioButton("Troisième", 0, "r3", 0, false, nullptr);
  int32_t clics = 0;
  // The name is empty, so the caption serves as the name in the later lookups. A place of 99 lies
  // past the end and puts the box at index 3, after the three radio buttons.
  boite.AjouterUneCheckBox("Case", 0, "", 99, false, [&](QObject*) { ++clics; });
  boite.AjouterUnBouton("Choix", "b", -1, nullptr);
  EXPECT_EQ(boite.GetNbCheckBox(), 5);
  EXPECT_EQ(boite.GetNomIemeCheckBoxVisible(0), "r3");
  EXPECT_EQ(boite.GetNomIemeCheckBoxVisible(1), "r1");
  EXPECT_EQ(boite.GetNomIemeCheckBoxVisible(3), "Case");
  // An index past the last control gives an empty name instead of an error.
  EXPECT_EQ(boite.GetNomIemeCheckBoxVisible(9), "");
  TFrameNCheckBox* frame = boite.Frame();
  EXPECT_LT(frame->ControleParNom("r3")->y(), frame->ControleParNom("r1")->y());
  EXPECT_FALSE(frame->PanelCheckBox()->isHidden());

  EXPECT_TRUE(boite.GetCheckBoxChecked("r1"));
  // Radio buttons exclude one another, so checking r2 from code unchecks r1.
  boite.SetCheckBoxChecked("r2", true);
  EXPECT_FALSE(boite.GetCheckBoxChecked("r1"));
  boite.SetCheckBoxChecked("Case", true);
  // Checking the box from code runs its click handler, exactly as a click would, and once.
  EXPECT_EQ(clics, 1);
  boite.SetCheckBoxEnabled("b", false);
  EXPECT_FALSE(boite.GetCheckBoxEnabled("b"));
  frame->ControleParNom("r2")->hide();
  // Hidden controls are not counted: five become four.
  EXPECT_EQ(boite.GetNbCheckBox(), 4);

  // An unknown name is ignored.
  boite.SetCheckBoxChecked("inconnu", true);
  boite.SetCheckBoxEnabled("inconnu", false);
  boite.SetCheckBoxOnClick("inconnu", nullptr);
  EXPECT_FALSE(boite.GetCheckBoxChecked("inconnu"));
  EXPECT_FALSE(boite.GetCheckBoxEnabled("inconnu"));
  EXPECT_FALSE(boite.GetCheckBoxOnClick("inconnu"));
}

TEST_F(MessagesSkin, LesFlechesPassentAuChoixVoisinEtLeCochent) {
  TQzConfirmationNCheckBox boite(nullptr, {QzBOK, QzBCancel});
  boite.SetTexteMessage("Choisir");
  QStringList clics;
  const auto noter = [&clics](QObject* ASender) { clics << static_cast<QWidget*>(ASender)->objectName(); };
  // Each button is inserted at place 0, so the order on screen is the reverse of the order of
  // these calls.
  boite.AjouterUnRadioButton("Premier", 0, "r1", 0, true, noter);
  boite.AjouterUnRadioButton("Deuxième", 1, "r2", 0, false, noter);
  boite.AjouterUnRadioButton("Troisième", 2, "r3", 0, false, noter);
  QStringList parcours;
  MontrerPuis(&boite, [&] {
    // Qt reports a focus widget for the application only while one of its windows is active, and
    // the keys below are sent to that widget.
    boite.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&boite));
    TFrameNCheckBox* frame = boite.Frame();
    // The later choices stand above: r3, r2, r1 from the top.
    EXPECT_LT(frame->ControleParNom("r3")->y(), frame->ControleParNom("r2")->y());
    EXPECT_LT(frame->ControleParNom("r2")->y(), frame->ControleParNom("r1")->y());
    frame->ControleParNom("r1")->setFocus();
    // Starting from r1 at the bottom, Down wraps round to r3, Right acts like Down and reaches r2,
    // Down reaches r1 and Up goes back to r2.
    for (const Qt::Key touche : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Up}) {
      QTest::keyClick(QApplication::focusWidget(), touche);
      QWidget* focus = QApplication::focusWidget();
      parcours << (focus ? focus->objectName() : QString());
      // After each key, the button with the focus must be the one that is checked, and the other
      // two must not be.
      for (const char* nom : {"r1", "r2", "r3"})
        EXPECT_EQ(boite.GetCheckBoxChecked(nom), focus && focus->objectName() == nom) << nom;
    }
    boite.AnnulerModal();
  });
  // In the order of the screen, whose ends join.
  EXPECT_EQ(parcours, QStringList({"r3", "r2", "r1", "r2"}));
  // Each move runs the handler once, for the button that becomes checked and not for the one that
  // loses its mark.
  EXPECT_EQ(clics, parcours);
}

TEST_F(MessagesSkin, UnLongTexteNeDepassePasLaHauteurMaximale) {
  TQzInformationNCheckBox boite(nullptr, {});
  EXPECT_NE(boite.Bouton(QzBFermer), nullptr);
  // The check box panel and the bottom check box are both shown, so the text must share the height
  // with them.
  boite.AjouterUneCheckBox("Case", 0, "c", -1, false, nullptr);
  boite.SetTexteCheckBoxBas("Ne plus afficher");
  QStringList lignes;
  // Enough lines to exceed the limit by far.
  for (int i = 0; i < 200; ++i) lignes << QStringLiteral("Ligne %1").arg(i);
  boite.SetTexteMessage(lignes.join('\n'));
  TFrameNCheckBox* frame = boite.Frame();
  const QMargins m = MargesAlignement(frame->ZoneTexte());
  // The room a control takes in the column: its height plus the margins above and below it.
  const auto pleine = [](QWidget* w) { return w->height() + MargesAlignement(w).top() + MargesAlignement(w).bottom(); };
  EXPECT_FALSE(frame->CheckBoxBas()->isHidden());
  // The text gets what the other parts leave of 450. With margins of 5 and 5, a panel of 40 and a
  // bottom box of 30, at most 370 remain.
  EXPECT_LE(frame->ZoneTexte()->height(),
            450 - m.top() - m.bottom() - pleine(frame->PanelCheckBox()) - pleine(frame->CheckBoxBas()));
  EXPECT_GT(frame->ZoneTexte()->height(), 100);
  EXPECT_LE(frame->height(), 450);
  EXPECT_GE(boite.Contenu()->width(), 450);
}

TEST_F(MessagesSkin, LeDelaiSeRegleRedemarreEtMeurtAvecSaBoite) {
  auto boite = std::make_unique<TQzSkinBoiteDeDialogueNCheckBoxAvecDelai>(nullptr, TQzBDBoutons{QzBOK}, "T");
  EXPECT_EQ(boite->GetDelai(), 0);
  boite->SetDelai(10000);
  EXPECT_EQ(boite->GetDelai(), 10000);
  boite->SetDelai(500);
  EXPECT_EQ(boite->GetDelai(), 500);
  EXPECT_TRUE(boite->Delai()->Minuterie().Active());
  boite->SetDelai(0);
  EXPECT_EQ(boite->GetDelai(), 0);
  // A delay of 0 stops the timer, and Echoir returns false because there is nothing left to
  // expire.
  EXPECT_FALSE(boite->Delai()->Minuterie().Echoir());
  boite->SetDelai(10000);
  // The delay was started again so that the box is destroyed during a countdown; the null pointer
  // then shows that the countdown object went with it.
  QPointer<QObject> delai(boite->Delai());
  boite.reset();
  EXPECT_TRUE(delai.isNull());
}

// The seconds left, on the left of the button row and clear of the buttons, follow the clock at each second's tick;
// a box whose end accepts says "Validation", one that only closes says "Fermeture".
TEST_F(MessagesSkin, LeDelaiAfficheLesSecondesRestantes) {
  THorlogeFactice horloge;
  // With manual timers nothing fires by itself, so each tick below is triggered by a call to
  // Echoir and no real time passes.
  TMinuterieFenetre::DefinirManuelles(true);
  struct TCas {
    // The two kinds of box have different classes, so each row carries a function that builds its
    // own; the loop then reaches the delay through IDelai.
    std::function<TQzCustomBoiteDeDialogue*()> Creer;
    int32_t Delai;
    int64_t Avance;
    const char* Attendu;
  };
  const auto confirmation = [] {
    auto* b = new TQzConfirmationNCheckBoxAvecDelai(nullptr, TQzBDBoutons{QzBOK, QzBCancel});
    b->SetTexteMessage(QStringLiteral("Le service demande l'arrêt."));
    return static_cast<TQzCustomBoiteDeDialogue*>(b);
  };
  const auto information = [] {
    auto* b = new TQzInformationNCheckBoxAvecDelai(nullptr, TQzBDBoutons{});
    b->SetTexteMessage(QStringLiteral("Message du serveur."));
    return static_cast<TQzCustomBoiteDeDialogue*>(b);
  };
  // The seconds left are rounded up and stop at 0. After 18001 of 20000 ms, 1999 ms remain and the
  // label says 2 s; after 1 of 10000 it still says 10 s; after 25000 it says 0 and not -5.
  const TCas cas[] = {
      {confirmation, 20000, 0, "Validation automatique dans 20 s"},
      {confirmation, 20000, 5000, "Validation automatique dans 15 s"},
      {confirmation, 20000, 18001, "Validation automatique dans 2 s"},
      {confirmation, 20000, 25000, "Validation automatique dans 0 s"},
      {information, 10000, 1, "Fermeture automatique dans 10 s"},
  };
  for (const TCas& c : cas) {
    std::unique_ptr<TQzCustomBoiteDeDialogue> boite(c.Creer());
    auto* delai = dynamic_cast<IDelai*>(boite.get());
    ASSERT_TRUE(delai);
    delai->SetDelai(c.Delai);
    boite->show();
    horloge.Avancer(c.Avance);
    TQzCustomDelai* compte = nullptr;
    for (QObject* enfant : boite->children())
      if (!compte) compte = dynamic_cast<TQzCustomDelai*>(enfant);
    ASSERT_TRUE(compte);
    // Moving the clock does not refresh the label; the tick of the seconds timer does.
    EXPECT_TRUE(compte->MinuterieSecondes().Echoir());
    QLabel* libelle = compte->Libelle();
    ASSERT_TRUE(libelle);
    EXPECT_EQ(libelle->text(), QString::fromUtf8(c.Attendu));
    EXPECT_TRUE(libelle->isVisible());
    // Whole and clear of the buttons.
    EXPECT_GE(libelle->width(), libelle->sizeHint().width()) << c.Attendu;
    for (TQzButton* bouton : boite->PanneauBoutons()->findChildren<TQzButton*>())
      EXPECT_LE(libelle->geometry().right(), bouton->x()) << c.Attendu;
    // Cancelling the delay also removes the label, so no stale count stays on screen.
    delai->SetDelai(0);
    EXPECT_TRUE(libelle->isHidden());
    boite->hide();
    // Rewinds the shared clock, so each case starts from the same time.
    horloge.Avancer(-c.Avance);
  }
  // The switch is static and would otherwise leave the timers of later tests waiting for a manual
  // tick.
  TMinuterieFenetre::DefinirManuelles(false);
}

// Return on a box that was just shown presses its default button, wherever Qt put the keyboard (the text comes first
// in the tab order, and the viewer keeps the keys it gets).
TEST_F(MessagesSkin, EntreeSurUneBoiteNCheckBoxPresseLeBoutonParDefaut) {
  struct TCas {
    TQzBDBoutons Boutons;
    bool DansLeTexte;  // Return typed in the text itself, as after a click in it
    TQzBDBouton Attendu;
  };
  const TCas cas[] = {
      {{QzBOK, QzBCancel}, false, QzBOK},
      {{QzBYes, QzBNo}, false, QzBYes},
      {{QzBOK, QzBCancel}, true, QzBOK},
  };
  for (const TCas& c : cas) {
    TQzConfirmationNCheckBoxAvecDelai boite(nullptr, c.Boutons);
    boite.SetTexteMessage(QStringLiteral("Le service de mise à jour demande l'arrêt de l'application."));
    bool fermeeParEntree = false;
    MontrerPuis(&boite, [&] {
      // Active as a window system makes it: the keyboard goes where Qt puts it then.
      boite.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&boite));
      // The key goes to the text area when the case asks for it, otherwise to the widget that has
      // the focus, and to the box itself when none has.
      QWidget* clavier = c.DansLeTexte                ? boite.Frame()->ZoneTexte()
                         : QApplication::focusWidget() ? QApplication::focusWidget()
                                                       : &boite;
      QTest::keyClick(clavier, Qt::Key_Return);
      fermeeParEntree = !boite.isVisible();
      // Return may have failed to close the box; ending the modal loop here turns that into a
      // failed check instead of a test that hangs.
      if (boite.isVisible()) boite.AnnulerModal();
    });
    EXPECT_TRUE(fermeeParEntree) << c.DansLeTexte;
    EXPECT_EQ(boite.BoutonPresse(), c.Attendu) << c.DansLeTexte;
  }
}

// A message that fits is painted over the viewer's whole width: no blank strip kept for a scroll bar on its right.
TEST_F(MessagesSkin, UnMessageCourtOccupeTouteLaLargeurDuTexte) {
  TQzConfirmationNCheckBox boite(nullptr, TQzBDBoutons{QzBOK, QzBCancel});
  boite.SetTexteMessage(QStringLiteral("Le service de mise à jour demande l'arrêt de l'application pour installer une "
                                       "version plus récente."));
  boite.show();
  auto* viewer = qobject_cast<QAbstractScrollArea*>(boite.Frame()->ZoneTexte());
  ASSERT_TRUE(viewer);
  ASSERT_TRUE(viewer->isVisible());
  const QImage image = viewer->grab().toImage();
  // A row near the bottom edge, where the background is expected rather than letters. A strip kept
  // for a scroll bar would make its right end differ from its left end.
  const int32_t y = image.height() - 2;
  EXPECT_EQ(image.pixelColor(image.width() - 2, y), image.pixelColor(1, y));
  // A message taller than the room keeps its scroll bar.
  QStringList lignes;
  for (int i = 0; i < 80; ++i) lignes << QStringLiteral("Ligne %1").arg(i);
  boite.SetTexteMessage(lignes.join(u'\n'));
  // The policy is worked out again when the text changes, even while the box is shown.
  EXPECT_EQ(viewer->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  boite.hide();
}

TEST_F(MessagesSkin, UneConfirmationAvecDelaiSeFermeSeuleSansBoutonPresse) {
  EnregistrerGestion();
  QTimer expiration;
  QObject::connect(&expiration, &QTimer::timeout, [&] {
    // The timer ticks inside the modal loop that MessageSimpleAvecDelai is blocked in, so the box
    // can be found and its delay made to expire at once instead of after ten seconds.
    for (TQzCustomMessage* boite : MessagesVisibles())
      if (auto* delai = dynamic_cast<TQzConfirmationNCheckBoxAvecDelai*>(boite)) {
        EXPECT_EQ(delai->GetDelai(), 10000);
        delai->Delai()->Minuterie().Echoir();
      }
  });
  expiration.start(0);
  // An expired delay gives mrNone, neither Yes nor No, so a caller can tell that nobody answered.
  EXPECT_EQ(MessageSimpleAvecDelai("Continuer ?", "T", 10000, gmsConfirmation, {bmsOui, bmsNon}, true, 0, {}), mrNone);
  expiration.stop();
  EXPECT_TRUE(MessagesVisibles().isEmpty());
}

}  // namespace

// Every box of the message service has a button that closes it; Return presses the default button and Escape
// closes; an alert (errors, exception texts) is titled as an error.
TEST_F(MessagesSkin, ChaqueBoiteSeFermeParEntreeOuEchapEtUneAlerteEstUneErreur) {
  EnregistrerGestion();
  struct TCas {
    TypeGenreMessageSimple Genre;
    TypeBoutonsMessageSimple Boutons;
    Qt::Key Touche;
    int32_t Resultat;
    const char* Titre;  // the start of the window's title
  };
  // Escape on a box whose only button is OK still answers mrOk. On Oui and Non it answers No, and
  // on Annuler and OK it answers Cancel. Return gives the affirmative button even when Annuler is
  // listed first. A dialogue keeps the caller's title, while the other kinds put their own word in
  // front.
  const TCas cas[] = {
      {gmsInformation, {bmsOK}, Qt::Key_Return, mrOk, "Information - "},
      {gmsInformation, {bmsOK}, Qt::Key_Escape, mrOk, "Information - "},
      {gmsAlerte, {bmsOK}, Qt::Key_Return, mrOk, "Erreur - "},
      {gmsAlerte, {bmsOK}, Qt::Key_Escape, mrOk, "Erreur - "},
      {gmsConfirmation, {bmsOui, bmsNon}, Qt::Key_Return, mrYes, "Confirmation - "},
      {gmsConfirmation, {bmsOui, bmsNon}, Qt::Key_Escape, mrNo, "Confirmation - "},
      {gmsDialogue, {bmsAnnuler, bmsOK}, Qt::Key_Return, mrOk, "Titre"},
      {gmsDialogue, {bmsAnnuler, bmsOK}, Qt::Key_Escape, mrCancel, "Titre"},
  };
  for (const TCas& c : cas) {
    QString titre;
    bool boutonQuiFerme = false;
    QTimer::singleShot(0, [&] {
      // Searches on the dialog base class rather than on TQzCustomMessage, so a box that is not a
      // message box is found as well.
      const QList<TQzCustomBoiteDeDialogue*> boites = [] {
        QList<TQzCustomBoiteDeDialogue*> trouvees;
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* b = dynamic_cast<TQzCustomBoiteDeDialogue*>(w); b && b->isVisible()) trouvees << b;
        return trouvees;
      }();
      ASSERT_EQ(boites.size(), 1);
      TQzCustomBoiteDeDialogue* boite = boites.first();
      titre = boite->windowTitle();
      // Read before the key is sent, while the box is sure to exist.
      boutonQuiFerme = !boite->Boutons().EstVide() && boite->BoutonParDefaut() != QzBAucun;
      QTest::keyClick(boite, c.Touche);
      // If the key did nothing, the box is closed here so that MessageSimple returns and the
      // checks below report the failure.
      if (boite->isVisible()) boite->Fermer();
    });
    const int32_t resultat =
        MessageSimple(true, QStringLiteral("Message"), QStringLiteral("Titre"), c.Genre, c.Boutons, nullptr, false, true, 0, {});
    EXPECT_EQ(resultat, c.Resultat) << static_cast<int>(c.Genre) << " " << c.Touche;
    EXPECT_TRUE(titre.startsWith(QString::fromUtf8(c.Titre))) << titre.toStdString();
    EXPECT_TRUE(boutonQuiFerme) << static_cast<int>(c.Genre);
    EXPECT_TRUE(MessagesVisibles().isEmpty());
  }
}

TEST_F(MessagesSkin, LeTexteDuMessageSeLitSurLaCouleurDuCadre) {
  TQzInformationNCheckBox boite(nullptr, {});
  boite.SetTexteMessage("La sauvegarde est terminée.");
  boite.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&boite));
  QWidget* zone = boite.Frame()->ZoneTexte();
  const QImage image = boite.grab().toImage();
  // Right of the short text, inside the text area; and in the frame's left margin, at the same height.
  const QPoint dansLeTexte = zone->mapTo(&boite, QPoint(zone->width() - 4, zone->height() / 2));
  const QPoint dansLeCadre = boite.Frame()->mapTo(&boite, QPoint(5, zone->y() + zone->height() / 2));
  // The text area must not paint a background of its own: it shows the same colour as the frame
  // around it, which the next line ties to the frame's Color().
  EXPECT_EQ(image.pixelColor(dansLeTexte), image.pixelColor(dansLeCadre));
  EXPECT_EQ(image.pixelColor(dansLeCadre), TColorVersQColor(boite.Frame()->Color()));
}
