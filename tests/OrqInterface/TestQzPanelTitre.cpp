// The title panel: its heights, the squeezing of docked controls, separators, groups and tab order, the caption
// and its hint, the standard title buttons, the help sheet, the added buttons, and a layout that painting only
// asks for.

#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "Dessin/EchelleEcran.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Objets/DictionnaireExtensions.h"
#include "OutilsDessin.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScreen>

namespace {

// Test double for the service that shows sheets: it records each identifier it is asked to show,
// so a test can tell a click that went to the service from one that went to the panel's own event.
class TFichesTitre : public TObjetInterfacable, public IMonsieurFiche {
  ORQ_INTERFACES(TFichesTitre, TObjetInterfacable, IMonsieurFiche)

 public:
  TFichesTitre() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t AfficherFiche(const QString& AIdentifiant) override {
    Montrees.append(AIdentifiant);
    return 1;
  }
  // A sheet it does not have has no title.
  QString GetTitreFiche(const QString& AIdentifiant) override {
    // The title is built from the identifier, so "MFicheTitre" gives "Fiche MFicheTitre", which
    // the help button then carries as its hint. "MFicheAbsente" gives a null string, the case of a
    // service that is present but does not know the sheet.
    return AIdentifiant == QLatin1String("MFicheAbsente") ? QString() : QStringLiteral("Fiche ") + AIdentifiant;
  }
  QStringList Montrees;
};

// Gives each test an 800 by 300 form on the 96 ppi screen, where the pixel counts written in the
// tests hold as they stand. Panels are children of that form.
class QzPanelTitre : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    FFiche = std::make_unique<QWidget>();
    FFiche->setScreen(EcranDe(96));
    // The position is taken from the 96 ppi screen's own corner, so the form lies on that screen
    // wherever it sits on the desktop.
    FFiche->setGeometry(QRect(EcranDe(96)->geometry().topLeft() + QPoint(10, 10), QSize(800, 300)));
  }
  void TearDown() override {
    // The form goes first and takes its child panels with it, before the service they may have
    // looked up is removed.
    FFiche.reset();
    // The dictionary is a singleton that outlives the test, so a service left in it would change
    // the help button of later tests. Few tests register one, hence the check first.
    if (TSingletonDictionnaireExtensions::Connait(IMonsieurFiche::IID))
      TSingletonDictionnaireExtensions::SupprimerExtension(IMonsieurFiche::IID);
    FixtureDessin::TearDown();
  }
  TQzPanelTitre* Panneau(int ALargeur) {
    // The form owns the panel, so tests keep a plain pointer and never delete it. The panel's
    // height is left as its level and resolution set it.
    auto* p = new TQzPanelTitre(FFiche.get());
    p->setGeometry(0, 0, ALargeur, p->height());
    return p;
  }
  // The field has no parent: a test that does not get it docked must delete it itself.
  static QLineEdit* Champ(int ALargeur) {
    auto* c = new QLineEdit;
    c->resize(ALargeur, 20);
    return c;
  }
  // Delivers the queued calls now, without running an event loop. The panel puts its layout off to
  // such a call, so this is the point where a requested layout takes place.
  static void Traiter() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }
  std::unique_ptr<QWidget> FFiche;
};

TEST_F(QzPanelTitre, LaHauteurSuitLeNiveauEtLaResolution) {
  // Each row holds the resolution, the height of a main title, the height of the other levels and
  // the spacing. From 96 to 144 ppi the factor is 1.5: 26 gives 39, 22 gives 33, and 5 gives 7.5,
  // which is cut to 7.
  for (const auto& [ppi, principal, autre, espace] : {std::tuple{96, 26, 22, 5}, std::tuple{144, 39, 33, 7}}) {
    SCOPED_TRACE(ppi);
    QWidget fiche;
    fiche.setScreen(EcranDe(ppi));
    TQzPanelTitre panneau(&fiche);
    EXPECT_EQ(panneau.height(), principal);
    EXPECT_EQ(panneau.Espacement(), espace);
    for (TypeTitre niveau : {TypeTitre::TT_Secondaire, TypeTitre::TT_SecondaireSkin, TypeTitre::TT_PiedDePage,
                             TypeTitre::TT_CommandesApplication}) {
      panneau.SetNiveauTitre(niveau);
      EXPECT_EQ(panneau.height(), autre);
    }
  }
  TQzPanelTitre panneau;
  // Moving to the footer level and back shows that colour and bold follow the level each time,
  // rather than being set once at construction.
  panneau.SetNiveauTitre(TypeTitre::TT_PiedDePage);
  EXPECT_EQ(panneau.Color(), CouleurRGB(0xE2E2E2));
  EXPECT_FALSE(panneau.StylePolice().Contient(TFontStyle::fsBold));
  panneau.SetNiveauTitre(TypeTitre::TT_Principal);
  EXPECT_EQ(panneau.Color(), CouleurRGB(0xD9DBDC));
  EXPECT_TRUE(panneau.StylePolice().Contient(TFontStyle::fsBold));
}

TEST_F(QzPanelTitre, TropEtroitLesControlesSontReduitsSaufLesBoutonsPlatsEtLeTitreDisparait) {
  auto* p = Panneau(300);
  p->SetCaption(QStringLiteral("Un titre"));
  auto* gauche = Champ(200);
  auto* plat = new TQzFlatBoutonImage;
  plat->resize(30, 22);
  auto* droite = Champ(200);
  p->AjouterControle(gauche, 0, 5);
  p->AjouterControle(plat, 0, 5);
  p->AjouterControle(droite, 1, 5);
  p->ForcerDisposition();
  // The width asked for: a spacing of 5 before each control and the three natural widths, 445 in
  // all for 300 available.
  const int R = 300, L = 0, W = 5 + 200 + 5 + 30 + 5 + 200;
  const float F = static_cast<float>(R - L) / static_cast<float>(W);
  // F is about 0.674, so 200 becomes 134.8 and is cut to 134. The test repeats the float
  // arithmetic and the cut so that it lands on the same pixel.
  EXPECT_EQ(gauche->width(), static_cast<int>(200 * F));
  EXPECT_EQ(droite->width(), static_cast<int>(200 * F));
  EXPECT_EQ(plat->width(), 30);
  EXPECT_TRUE(RectVide(p->RectCaptionTitre()));

  // No room at all: every docked control of the sides gets no width.
  p->SetBouton(TypeBoutonTitre::btQuitter, true);
  p->SetBouton(TypeBoutonTitre::btConfiguration, true);
  // The panel is just wide enough for Quitter and its margin; the configuration button already
  // exceeds it, so nothing is left for the docked controls. Here even the flat button gives way.
  p->resize(p->BoutonStd(TypeBoutonTitre::btQuitter)->width() + 5, p->height());
  p->ForcerDisposition();
  EXPECT_EQ(gauche->width(), 0);
  EXPECT_EQ(plat->width(), 0);
  EXPECT_EQ(droite->width(), 0);

  // The application commands are never squeezed.
  auto* commandes = Panneau(300);
  commandes->SetNiveauTitre(TypeTitre::TT_CommandesApplication);
  // Two fields of 200 in a panel of 300 would be squeezed at another level; here they keep their
  // width although they do not fit.
  auto* large = Champ(200);
  auto* large2 = Champ(200);
  commandes->AjouterControle(large, 0, 5);
  commandes->AjouterControle(large2, 1, 5);
  commandes->ForcerDisposition();
  EXPECT_EQ(large->width(), 200);
  EXPECT_EQ(large2->width(), 200);
}

TEST_F(QzPanelTitre, LesSeparateursNeSontNiAuxBoutsNiDoubles) {
  auto* p = Panneau(700);
  auto* debut = p->AjouterSeparateur(0);
  auto* a = Champ(50);
  auto* b = Champ(50);
  auto* c = Champ(50);
  p->AjouterControle(a, 0, 5);
  auto* s1 = p->AjouterSeparateur(0);
  p->AjouterControle(b, 0, 5);
  auto* s2 = p->AjouterSeparateur(0);
  auto* s3 = p->AjouterSeparateur(0);
  p->AjouterControle(c, 0, 5);
  auto* fin = p->AjouterSeparateur(0);
  // With b hidden, the order is debut, a, s1, s2, s3, c, fin. The first and last separators have
  // no control on one side, and s1, s2 and s3 now touch, so the first of that run is the one kept.
  b->hide();
  p->ForcerDisposition();
  EXPECT_TRUE(debut->isHidden());
  EXPECT_FALSE(s1->isHidden());
  EXPECT_TRUE(s2->isHidden());
  EXPECT_TRUE(s3->isHidden());
  EXPECT_TRUE(fin->isHidden());
  // debut was added before it, so s1 is the second separator, and its name shows that rank.
  EXPECT_EQ(s1->objectName(), QStringLiteral("Sep2"));
  // The spacing after a separator is the separator's.
  EXPECT_EQ(c->x(), s1->x() + s1->width() + 8);
  EXPECT_EQ(s1->height(), p->height() - 2);
}

TEST_F(QzPanelTitre, LeGroupeDroitCommenceADroiteEtLOrdreDeTabulationVaDeGaucheADroite) {
  auto* p = Panneau(700);
  auto* g = Champ(50);
  auto* centre = Champ(50);
  auto* d1 = Champ(50);
  auto* d2 = Champ(50);
  // AjouterControle returns the control's index within its group, so d2 gets 1 after d1 while the
  // first control of each group gets 0.
  EXPECT_EQ(p->AjouterControle(g, 0, 5), 0);
  EXPECT_EQ(p->AjouterControle(d1, 1, 5), 0);
  EXPECT_EQ(p->AjouterControle(d2, 1, 5), 1);
  EXPECT_EQ(p->AjouterControle(centre, 2, 5), 0);
  // Refusals return -1: a control already docked, even when another group is asked for, a null
  // pointer, and a group number above 2.
  EXPECT_EQ(p->AjouterControle(d2, 0, 5), -1);
  EXPECT_EQ(p->AjouterControle(nullptr, 0, 5), -1);
  // The panel refuses this field and does not take it over, so the test keeps it in a unique_ptr.
  const std::unique_ptr<QLineEdit> horsGroupe(Champ(10));
  EXPECT_EQ(p->AjouterControle(horsGroupe.get(), 3, 5), -1);
  p->ForcerDisposition();
  // The right group is laid out from the edge inwards: d1, added first, ends at 695 and d2 goes to
  // its left.
  EXPECT_EQ(d1->x() + d1->width(), 700 - 5);
  EXPECT_LT(d2->x(), d1->x());
  EXPECT_GT(centre->x(), g->x());
  EXPECT_LT(centre->x(), d2->x());
  // The controls were added as g, d1, d2, centre, but the focus chain follows their places on
  // screen: g, centre, d2, d1.
  EXPECT_EQ(g->nextInFocusChain(), centre);
  EXPECT_EQ(centre->nextInFocusChain(), d2);
  EXPECT_EQ(d2->nextInFocusChain(), d1);
}

TEST_F(QzPanelTitre, LeTitreEgalAuNomNEstPasDessineEtUnTitreCoupeSeMontreEntierEnGras) {
  auto* p = Panneau(400);
  p->setObjectName(QStringLiteral("PanelTitre1"));
  // A caption equal to the object name counts as no caption: it measures 0 and gets an empty
  // rectangle.
  p->SetCaption(QStringLiteral("PanelTitre1"));
  p->ForcerDisposition();
  EXPECT_EQ(p->LargeurCaption(), 0);
  EXPECT_TRUE(RectVide(p->RectCaptionTitre()));

  // The text holds an ampersand and angle brackets so that the hint checked further on has
  // something to escape. At this width it still fits whole, hence no hint yet.
  p->SetCaption(QStringLiteral("Élèves & professeurs <du> collège de la vallée"));
  p->ForcerDisposition();
  EXPECT_EQ(p->RectCaptionTitre().Width(), p->LargeurCaption());
  // Two pixels inside the left edge of the caption. The same point is used again once the caption
  // is cut, which works because the field is docked on the right and the caption's left edge stays
  // put.
  const QPoint dedans(p->RectCaptionTitre().Left + 2, 10);
  EXPECT_TRUE(p->HintCaption(dedans).isEmpty());

  // The field and its spacing take 305 of the 400 pixels, leaving at most 95 for the caption,
  // which is then cut but not dropped.
  p->AjouterControle(Champ(300), 1, 5);
  p->ForcerDisposition();
  ASSERT_FALSE(RectVide(p->RectCaptionTitre()));
  EXPECT_LT(p->RectCaptionTitre().Width(), p->LargeurCaption());
  // The hint gives the whole caption in bold, with its special characters escaped because the hint
  // is HTML.
  EXPECT_EQ(p->HintCaption(dedans),
            QStringLiteral("<talmeohtml!>[0]<div style=\"font-weight: bold\">Élèves &amp; professeurs &lt;du&gt; "
                           "collège de la vallée</div>"));
  EXPECT_TRUE(p->HintCaption(QPoint(p->RectCaptionTitre().Right + 1, 10)).isEmpty());
}

TEST_F(QzPanelTitre, LesBoutonsDeTitreSeBasculentEtMontrentLeurGlypheEnfonce) {
  auto* p = Panneau(400);
  p->SetBouton(TypeBoutonTitre::btPleinEcran, true);
  TQzBoutonTitre* plein = p->BoutonStd(TypeBoutonTitre::btPleinEcran);
  ASSERT_NE(plein, nullptr);
  int pleinEcran = 0;
  p->OnPleinEcranClick = [&](QObject*) { ++pleinEcran; };
  plein->Click();
  EXPECT_TRUE(plein->EstEnfonce());
  // The pressed glyph has its own field, so InfoChar still holds the normal one while the button
  // is down.
  EXPECT_EQ(plein->InfoCharEnfonce.FCodeChar, u'\uF2D2');
  EXPECT_EQ(plein->InfoChar.FCodeChar, u'\uF2D0');
  EXPECT_EQ(pleinEcran, 1);

  // Set before the button exists, so the button must take its first state from the panel. The two
  // are opposite: pressed means that AfficherCoursSelection is false.
  p->SetAfficherCoursSelection(false);
  p->SetBouton(TypeBoutonTitre::btBasculeCours, true);
  TQzBoutonTitre* bascule = p->BoutonStd(TypeBoutonTitre::btBasculeCours);
  EXPECT_TRUE(bascule->EstEnfonce());
  bool vuPendantLeClic = false;
  // The handler reads the property during the click, which shows that the panel changes it before
  // it raises the event.
  p->OnBasculeCoursClick = [&](QObject*) { vuPendantLeClic = p->AfficherCoursSelection(); };
  bascule->Click();
  EXPECT_TRUE(vuPendantLeClic);
  EXPECT_FALSE(bascule->EstEnfonce());

  p->SetBouton(TypeBoutonTitre::btConfiguration, true);
  EXPECT_EQ(p->BoutonStd(TypeBoutonTitre::btConfiguration)->Hint(), QStringLiteral("Paramètres de l'affichage"));
  p->SetBouton(TypeBoutonTitre::btConfiguration, false);
  EXPECT_FALSE(p->Bouton(TypeBoutonTitre::btConfiguration));
  // Standard buttons from the right edge, Quitter last on the right.
  p->SetBouton(TypeBoutonTitre::btQuitter, true);
  p->ForcerDisposition();
  TQzBoutonTitre* quitter = p->BoutonStd(TypeBoutonTitre::btQuitter);
  EXPECT_EQ(quitter->x() + quitter->width(), 400 - 5);
  EXPECT_LT(plein->x(), quitter->x());
}

TEST_F(QzPanelTitre, LIdentifiantDAideNeMontreLeBoutonQuAvecLeServiceEtSaFiche) {
  auto* p = Panneau(400);
  p->SetIdentifiantAide(QStringLiteral("MFicheTitre"));
  EXPECT_FALSE(p->Bouton(TypeBoutonTitre::btAide));

  const IPtr<TFichesTitre> fiches = CreerInterface<TFichesTitre>();
  TSingletonDictionnaireExtensions::AjouterExtension(IMonsieurFiche::IID,
                                                     IPtr<IInterface>(static_cast<IMonsieurFiche*>(fiches.get())));
  int aide = 0;
  p->OnAideClick = [&](QObject*) { ++aide; };
  // The same identifier a second time: the setter must look for the service again even though the
  // value has not changed, since the first call found none.
  p->SetIdentifiantAide(QStringLiteral("MFicheTitre"));
  ASSERT_TRUE(p->Bouton(TypeBoutonTitre::btAide));
  EXPECT_EQ(p->BoutonStd(TypeBoutonTitre::btAide)->Hint(), QStringLiteral("Fiche MFicheTitre"));
  p->BoutonStd(TypeBoutonTitre::btAide)->Click();
  EXPECT_EQ(fiches->Montrees, QStringList{QStringLiteral("MFicheTitre")});
  // With a sheet to show, the click goes to the service and OnAideClick is not raised.
  EXPECT_EQ(aide, 0);
  // A sheet the service cannot find: no button that would open nothing.
  p->SetIdentifiantAide(QStringLiteral("MFicheAbsente"));
  EXPECT_FALSE(p->Bouton(TypeBoutonTitre::btAide));
}

TEST_F(QzPanelTitre, LesBoutonsAjoutesSeTrouventParLeurIdentifiant) {
  auto* p = Panneau(400);
  IPanelTitre* titre = p;
  TQzBoutonTitre* a = titre->AjouterBouton(-1, QStringLiteral("a"));
  // Inserted at index 0, b goes ahead of a, which is why it ends up further right.
  TQzBoutonTitre* b = titre->AjouterBouton(0, QStringLiteral("b"));
  EXPECT_EQ(titre->TrouverBouton(QStringLiteral("a")), a);
  // The search is case-sensitive: "B" does not find "b".
  EXPECT_EQ(titre->TrouverBouton(QStringLiteral("B")), nullptr);
  // The next group index is one more than the highest in use: 1 while both buttons are at 0, then
  // 5 once a is moved to 4.
  EXPECT_EQ(titre->ProchainGroupIndex(), 1);
  a->GroupIndex = 4;
  EXPECT_EQ(titre->ProchainGroupIndex(), 5);
  EXPECT_TRUE(p->ContientControle(b));
  p->ForcerDisposition();
  // The first in the list is the rightmost.
  EXPECT_GT(b->x(), a->x());
}

TEST_F(QzPanelTitre, LaPeintureDemandeLaDispositionSansLaFaire) {
  auto* p = Panneau(500);
  FFiche->show();
  // Runs the layout that creation and showing asked for, so that the counter set up below starts
  // from a settled panel.
  Traiter();
  auto* champ = Champ(60);
  p->AjouterControle(champ, 0, 5);
  int misesAJour = 0;
  p->OnCtrlPosUpdated = [&](QObject*) { ++misesAJour; };
  (void)p->grab();
  // The grab has painted the panel, yet the change is still pending and no event was raised; the
  // layout waits for the queued call.
  EXPECT_TRUE(p->ChangementDepuisDisposition());
  EXPECT_EQ(misesAJour, 0);
  Traiter();
  EXPECT_FALSE(p->ChangementDepuisDisposition());
  EXPECT_EQ(misesAJour, 1);
  EXPECT_EQ(champ->x(), 5);

  // A width changed from outside becomes the natural width at the next layout.
  champ->resize(90, 20);
  Traiter();
  // No layout was forced: the resize alone queued one, and that layout took 90 as the new natural
  // width.
  EXPECT_EQ(p->Groupe(0)[0]->FDefaultWidth, 90);
  EXPECT_EQ(misesAJour, 2);
}

TEST_F(QzPanelTitre, UnLibelleAccrocheDonneSaLargeurNaturelleQuandSonTexteChange) {
  auto* p = Panneau(600);
  auto* auto_ = new TQzLabel;
  auto_->SetCaption(QStringLiteral("Court"));
  auto* fixe = new TQzLabel;
  // This label keeps its 40 pixels whatever its text, unlike the first one, which grows with its
  // caption.
  fixe->SetAutoSize(false);
  fixe->resize(40, 16);
  p->AjouterControle(auto_, 0, 5);
  p->AjouterControle(fixe, 0, 5);
  p->ForcerDisposition();
  const int avant = auto_->width();
  auto_->SetCaption(QStringLiteral("Un libellé nettement plus long"));
  EXPECT_GT(auto_->width(), avant);
  Traiter();
  // The label resized itself as soon as its caption changed; the queued layout then records that
  // width and moves the next label along.
  EXPECT_EQ(p->Groupe(0)[0]->FDefaultWidth, auto_->width());
  EXPECT_EQ(fixe->x(), auto_->x() + auto_->width() + 5);

  fixe->SetShowHint(true);
  fixe->SetCaption(QStringLiteral("Un texte bien trop long pour quarante pixels"));
  EXPECT_EQ(fixe->width(), 40);
  // A label of fixed width cannot grow, so once its text is cut it offers the full caption as its
  // hint.
  EXPECT_EQ(fixe->HintAAfficher(), fixe->Caption());
}

TEST_F(QzPanelTitre, UnControleDeployeAppartientAUnSeulPanneau) {
  auto* p1 = Panneau(400);
  auto* p2 = Panneau(400);
  auto* volet = new QWidget(FFiche.get());
  volet->resize(400, 100);
  int deploye = 0;
  p1->OnExpand = [&](QObject*) { ++deploye; };
  // Hidden beforehand, so that the attachment itself has to show it and raise OnExpand once.
  volet->hide();
  p1->SetExpandControl(volet);
  ASSERT_NE(p1->BoutonExpand(), nullptr);
  EXPECT_TRUE(p1->Expanded());
  EXPECT_FALSE(volet->isHidden());
  EXPECT_EQ(deploye, 1);
  EXPECT_EQ(volet->y(), p1->y() + p1->height());
  // p1 already holds the control, so p2 ignores it and gets no expand button; p1 still works it
  // afterwards.
  p2->SetExpandControl(volet);
  EXPECT_EQ(p2->ExpandControl(), nullptr);
  EXPECT_EQ(p2->BoutonExpand(), nullptr);
  p1->SetExpanded(false);
  EXPECT_TRUE(volet->isHidden());
}

}  // namespace
