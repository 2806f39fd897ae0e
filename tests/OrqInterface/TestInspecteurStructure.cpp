// The control inspector: its tree of controls (captions, colours, markers, counters, anomaly selection, drag and
// drop rules), the property lines and anomalies, the efficiency table and the debug-information boxes, the overlay,
// the image inventory, the editors and debug commands, the uses menu and the source search, the factory of F11.

#include "AlertesEnregistrees.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Saisies/QzNumericEdit.h"
#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/Inspecteur/FicheEspionStructureF11.h"
#include "CommunProduits/Affichage/Inspecteur/InventaireImages.h"
#include "CommunProduits/Affichage/Inspecteur/ResolveurUnites.h"
#include "CommunProduits/Affichage/Inspecteur/SurimpressionEspion.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/DessinCanevas.h"
#include "Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/QzTreeviewListe.h"
#include "OutilsFiches.h"
#include "Texte/Traces/ListeImagesDebogueur.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The parent owns the child, so tests keep the bare pointer and do not delete it. A child made
// before the window is shown appears with it; one made afterwards stays hidden until show is
// called. The default place is the top left corner, so siblings need their own geometry if they
// must not overlap.
QWidget* Enfant(QWidget* AParent, const QString& ANom, QRect AGeometrie = QRect(0, 0, 50, 20)) {
  auto* w = new QWidget(AParent);
  w->setObjectName(ANom);
  w->setGeometry(AGeometrie);
  return w;
}

// A window holds the controls under test, and an inspector is opened over it. The usual order is
// to add the children, call Inspecter, then select nodes and read captions, fields or the overlay.
// The tree is built once by Inspecter, so controls added later have no node until it is called
// again.
class InspecteurStructure : public FixtureEcrans {
 protected:
  void SetUp() override {
    FixtureEcrans::SetUp();
    Fenetre = std::make_unique<QWidget>();
    Fenetre->setObjectName(u"Fenetre"_s);
    Fenetre->setGeometry(100, 100, 400, 300);
  }
  void TearDown() override {
    // The inspector goes first, because it refers to controls that the window owns and destroys.
    Fiche.reset();
    Fenetre.reset();
    // Some tests register the window as the main form; without this the next test would start with
    // a pointer to a destroyed window.
    DefinirFichePrincipale(nullptr);
    FixtureEcrans::TearDown();
  }
  // The inspector over the window, its tree built.
  TFicheEspionStructureF11& Inspecter(QWidget* ASousCurseur, TypeParametresEspion AParametres = TypeParametresEspion::Init()) {
    // The window must be shown before the tree is built, otherwise its controls would all be read
    // as invisible.
    Fenetre->show();
    // Each call replaces the previous inspector, so pointers to its editors, tree or overlay are
    // no longer valid afterwards. The new one is built before the old one is destroyed.
    Fiche = std::make_unique<TFicheEspionStructureF11>(AParametres, ASousCurseur, nullptr);
    Fiche->ReconstruireArbre();
    return *Fiche;
  }
  // Returns a copy of the node, found by number from its control. Inspecter must have been called
  // first, and the control must be in the tree, since an absent one has the number 0.
  TypeTreeNode Noeud(const QWidget* AControle) {
    TypeTreeNode noeud;
    Fiche->Arbre()->LireNoeud(Fiche->NoeudDeControle(AControle), noeud);
    return noeud;
  }
  // Replaces a user's multiple selection. Numbers are looked up at each call because they belong
  // to the current tree.
  void Selectionner(std::initializer_list<const QWidget*> AControles) {
    std::vector<uint32_t> numeros;
    for (const QWidget* c : AControles) numeros.push_back(Fiche->NoeudDeControle(c));
    Fiche->Arbre()->SelectionnerNoeuds(numeros);
  }

  std::unique_ptr<QWidget> Fenetre;
  std::unique_ptr<TFicheEspionStructureF11> Fiche;
};

// ---- Tree

TEST_F(InspecteurStructure, UnControleSansNomEstListeAvecSaClasse) {
  auto* bouton = new QPushButton(Fenetre.get());
  Inspecter(bouton);
  EXPECT_EQ(Noeud(bouton).Caption, u"[PAS DE NOM]: QPushButton"_s);
  // Only the start is compared: a parent's caption ends with its counters.
  EXPECT_TRUE(Noeud(Fenetre.get()).Caption.startsWith(u"Fenetre: QWidget"_s));
}

TEST_F(InspecteurStructure, UnControleCacheEstRougeOuAbsentAvecSaBranche) {
  QWidget* cache = Enfant(Fenetre.get(), u"Cache"_s);
  QWidget* dedans = Enfant(cache, u"Dedans"_s);
  // An explicit hide made before the window is shown survives it, so this control stays invisible
  // and hides its child too.
  cache->hide();
  Inspecter(Fenetre.get());
  EXPECT_TRUE(Noeud(cache).Caption.startsWith(u"INVISIBLE - Cache: QWidget"_s));
  EXPECT_EQ(Noeud(cache).FontColor, CouleurRouge(false));
  // With invisible controls listed, the branch under the hidden one is kept and can still be
  // explored.
  EXPECT_NE(Fiche->NoeudDeControle(dedans), 0u);
  TypeParametresEspion sansInvisibles = TypeParametresEspion::Init();
  sansInvisibles.AvecInvisibles = false;
  Inspecter(Fenetre.get(), sansInvisibles);
  // 0 is the number of no node. Leaving out a hidden control also leaves out what it contains.
  EXPECT_EQ(Fiche->NoeudDeControle(cache), 0u);
  EXPECT_EQ(Fiche->NoeudDeControle(dedans), 0u);
}

TEST_F(InspecteurStructure, DelegateVientAvantMasque) {
  auto* panneau = new TQzPanelTitre(Fenetre.get());
  panneau->setObjectName(u"Titre"_s);
  panneau->setGeometry(0, 0, 200, 30);
  QWidget* place = Enfant(panneau, u"Place"_s, QRect(10, 2, 20, 20));
  // Only this child is handed to the title panel, which then places it. The next one is merely
  // parented to it, and that is what earns the DELEGATE mark.
  panneau->AjouterControle(place, 0, 0);
  // The right edge falls at 190 + 40 = 230, beyond the panel's width of 200, so part of the
  // control is cut off and it is marked MASQUE.
  QWidget* deborde = Enfant(panneau, u"Deborde"_s, QRect(190, 2, 40, 20));
  Inspecter(Fenetre.get());
  const TypeTreeNode noeud = Noeud(deborde);
  EXPECT_TRUE(noeud.Caption.startsWith(u"DELEGATE - MASQUE - Deborde: QWidget"_s)) << noeud.Caption.toStdString();
  // Two marks in the caption go with two images beside the node, kept in a list so that one does
  // not replace the other.
  EXPECT_EQ(noeud.LeftImageIndex, (QList<int32_t>{2, 3}));
  EXPECT_FALSE(Noeud(place).Caption.contains(u"DELEGATE"_s));
}

TEST_F(InspecteurStructure, LesCompteursDonnentNombreNiveauEtProfondeur) {
  QWidget* a = Enfant(Fenetre.get(), u"A"_s, QRect(0, 0, 100, 100));
  QWidget* b = Enfant(a, u"B"_s);
  QWidget* c = Enfant(b, u"C"_s);
  Enfant(a, u"D"_s, QRect(0, 40, 50, 20));
  Inspecter(Fenetre.get());
  // Under A lie B, C and D, hence 3. A is at level 2, the window being level 1, and the longest
  // branch, window, A, B, C, has 4 levels.
  EXPECT_EQ(Noeud(a).Caption, u"A: QWidget [ 3 - 2/4 ]"_s);
  EXPECT_EQ(Noeud(a).Rare().Numeros, (QList<uint32_t>{3, 2, 4}));
  // A control without children shows no counters.
  EXPECT_EQ(Noeud(c).Caption, u"C: QWidget"_s);
  const QString hint = HintNoeudEspion(a, 2, Noeud(a).Rare().Numeros);
  EXPECT_TRUE(hint.contains(u"<tr><td>Nombre de contrôles total sous ce père</td><td style=\"text-align: center;\"><b>3</td></tr>"_s));
}

// The tree's menu shows at a right click on a selected node and at the menu key, over the selection.
TEST_F(InspecteurStructure, LeMenuDeLArbreSOuvreAuClicDroitEtALaToucheMenu) {
  QWidget* w = Enfant(Fenetre.get(), u"W"_s);
  Inspecter(Fenetre.get());
  // The menu acts on the selection, so a node must be selected before the menu is asked for.
  Selectionner({w});
  TQzPopupMenu* menu = Fiche->Arbre()->GetMenuContextuel();
  ASSERT_NE(menu, nullptr);
  QStringList libelles;
  for (const QAction* item : menu->actions()) libelles << item->text();
  for (const QString& libelle : {u"BringToFront"_s, u"Export Childs"_s, u"Commandes debug"_s})
    EXPECT_TRUE(libelles.contains(libelle)) << libelle.toStdString();
  TTalmeoListe* grille = Fiche->Arbre()->Grille();
  ASSERT_FALSE(grille->FLignesSelectionnees.empty());
  const TRect cellule = grille->CellRect(0, grille->FixedRows() - 1 + grille->FLignesSelectionnees.front());
  const QPoint point((cellule.Left + cellule.Right) / 2, (cellule.Top + cellule.Bottom) / 2);
  for (const auto raison : {QContextMenuEvent::Mouse, QContextMenuEvent::Keyboard}) {
    QContextMenuEvent demande(raison, point, grille->mapToGlobal(point));
    // sendEvent returns once the event is handled. The menu must therefore open without waiting
    // for a choice, or the test would stay blocked here.
    QApplication::sendEvent(grille, &demande);
    EXPECT_TRUE(menu->isVisible()) << raison;
    // Closing it between the two rounds keeps the first opening from passing for the second.
    menu->hide();
  }
}

TEST_F(InspecteurStructure, UnCadreASeulEnfantAlClientEstUneAnomalie) {
  auto* cadre = new TQzFrame(Fenetre.get());
  cadre->setObjectName(u"Cadre"_s);
  cadre->setGeometry(0, 0, 200, 100);
  QWidget* seul = Enfant(cadre, u"Seul"_s);
  DefinirAlignement(seul, TAlign::alClient);
  // The second child keeps the window itself from being a container with a single child, so the
  // frame is the one anomaly of the tree.
  Enfant(Fenetre.get(), u"Autre"_s, QRect(0, 120, 50, 20));
  DefinirFichePrincipale(Fenetre.get());
  Inspecter(Fenetre.get());
  // The frame carries one image more than the window, and that extra one marks the anomaly.
  EXPECT_EQ(Noeud(cadre).LeftImageIndex, (QList<int32_t>{0, 1}));
  EXPECT_EQ(Noeud(Fenetre.get()).LeftImageIndex, (QList<int32_t>{0}));
  // This button selects the nodes with an anomaly and nothing else. The window's own image does
  // not make it one.
  Fiche->CliquerBouton(2);
  EXPECT_EQ(Fiche->Arbre()->GetNoeudsSelectionnes(), (std::vector<uint32_t>{Fiche->NoeudDeControle(cadre)}));
}

TEST_F(InspecteurStructure, SansAnomalieUnMessageLeDit) {
  Enfant(Fenetre.get(), u"Un"_s);
  // Two children are needed: a single one might be reported as a needless container.
  Enfant(Fenetre.get(), u"Deux"_s, QRect(0, 30, 50, 20));
  // The recorder must exist before the click, so that the message is stored in it and can be
  // compared.
  alertes_enregistrees::TEnregistrementAlertes alertes;
  Inspecter(Fenetre.get());
  Fiche->CliquerBouton(2);
  EXPECT_EQ(alertes.Alertes->Messages, QStringList{u"Aucun conseil disponible dans cet arbre"_s});
  EXPECT_TRUE(Fiche->Arbre()->GetNoeudsSelectionnes().empty());
}

TEST_F(InspecteurStructure, ChangerDeNoeudLaisseLeFocusALaRechercheOuverte) {
  QWidget* un = Enfant(Fenetre.get(), u"Un"_s);
  Inspecter(un);
  Fiche->show();
  Fiche->activateWindow();
  // Focus can be checked only in an active window, so the test stops here if the activation does
  // not come.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Fiche.get()));
  Fiche->CliquerBouton(1);
  // Either the tree or one of its inner widgets may hold the focus, so both are accepted.
  EXPECT_TRUE(Fiche->Arbre()->isAncestorOf(Fiche->focusWidget()) || Fiche->Arbre() == Fiche->focusWidget());
  ASSERT_TRUE(Fiche->Arbre()->OuvrirRechercheLignes());
  QWidget* boite = Fiche->focusWidget();
  // The search box must be a widget other than the tree, otherwise the final comparison would
  // prove nothing.
  ASSERT_TRUE(boite && boite != Fiche->Arbre());
  // Another move in the tree, this time with the search open: the focus must stay in the box, so
  // that typing is not interrupted.
  Fiche->CliquerBouton(0);
  EXPECT_EQ(Fiche->focusWidget(), boite);
}

TEST_F(InspecteurStructure, LaFichePrincipaleNeGlissePasEtRienNeTombeSurUnLabel) {
  // The window is refused as a source because it is the main form, so it must be registered first.
  // It can still receive a drop, while a label is the reverse: it can be moved but holds nothing.
  DefinirFichePrincipale(Fenetre.get());
  auto* label = new TQzLabel(Fenetre.get());
  EXPECT_FALSE(TFicheEspionStructureF11::PeutGlisser(Fenetre.get()));
  EXPECT_TRUE(TFicheEspionStructureF11::PeutGlisser(label));
  EXPECT_FALSE(TFicheEspionStructureF11::PeutDeposerSur(label));
  EXPECT_TRUE(TFicheEspionStructureF11::PeutDeposerSur(Fenetre.get()));
}

// ---- Properties

TEST_F(InspecteurStructure, LesLignesSontAligneesEtLesPairesPartagentUneRangee) {
  TLignesProprietes lignes;
  lignes.AjouterPropriete(u"Hint"_s, u"abc"_s);
  lignes.AjouterAnomalie(u"KO"_s);
  // An empty line is ignored, which is why four calls leave three lines.
  lignes.AjouterLigne(QString());
  lignes.AjouterLigne(u"fin"_s);
  ASSERT_EQ(lignes.Lignes().size(), 3u);
  // Names are aligned to the right on 13 characters: nine spaces and the four letters of "Hint".
  EXPECT_EQ(lignes.Lignes()[0].Texte, u"         Hint : abc"_s);
  // Lines fill a table two cells at a time, whatever their kind. The third line starts a second
  // row, which is closed with a single cell. An anomaly differs only by its red style.
  EXPECT_EQ(lignes.Html(), u"<table style=\"width: 100%;\"><tr><td style=\"width: 50%;\">         Hint : abc</td>"
                           u"<td style=\"color: red;\">KO</td></tr><tr><td style=\"width: 50%;\">fin</td></tr></table>"_s);
}

TEST_F(InspecteurStructure, LignesEtAnomaliesDUnControle) {
  struct TCas {
    std::function<void(QWidget*)> Preparer;
    QString Attendu;
    bool Anomalie;
  };
  // Each case prepares a bare control and names one line it must produce, with its anomaly flag.
  // In the constraints case a minimum of 100 with no maximum is written "100 > 0": 0 stands for no
  // limit.
  const std::vector<TCas> cas = {
      {[](QWidget* w) { DefinirAncrages(w, {TAnchorKind::akLeft, TAnchorKind::akTop, TAnchorKind::akRight}); },
       u"Anchors incompatible DPI ! [akLeft,akTop,akRight]"_s, true},
      {[](QWidget*) {}, u"      Anchors : akLeft,akTop"_s, false},
      {[](QWidget* w) { DefinirAlignement(w, TAlign::alTop); }, u"      Anchors : Align"_s, false},
      {[](QWidget* w) { w->setMinimumWidth(100); }, u"  Constraints : W(100 > 0) , H(0 > 0 )"_s, false},
      {[](QWidget* w) {
         QPalette p = w->palette();
         p.setColor(w->backgroundRole(), Qt::black);
         p.setColor(w->foregroundRole(), Qt::black);
         w->setPalette(p);
       },
       u"Couleur Font = Arrière-plan !!!"_s, true},
      {[](QWidget*) {}, u"       Handle : NOT ALLOCATED"_s, false},
      {[](QWidget*) {}, u" ScalingFlags : aucun"_s, false},
  };
  for (const TCas& c : cas) {
    // A new control for each case keeps one preparation from affecting another. It is never shown,
    // so it has no native window, which the "NOT ALLOCATED" case depends on.
    QWidget controle;
    c.Preparer(&controle);
    TLignesProprietes lignes;
    RemplirLignesProprietes(&controle, lignes);
    bool trouve = false;
    // The text and the flag must both match: a missing line leaves the result false, and so does a
    // line found with the wrong flag.
    for (const TypeLigneEspion& l : lignes.Lignes())
      if (l.Texte == c.Attendu) trouve = l.Anomalie == c.Anomalie;
    EXPECT_TRUE(trouve) << c.Attendu.toStdString();
  }
  // A control with no size limits has no constraints line at all, rather than one filled with
  // zeros.
  QWidget sansContrainte;
  TLignesProprietes lignes;
  RemplirLignesProprietes(&sansContrainte, lignes);
  for (const TypeLigneEspion& l : lignes.Lignes()) EXPECT_FALSE(l.Texte.contains(u"Constraints"_s));
}

TEST_F(InspecteurStructure, LesLignesDeProprietesSontEnChasseFixe) {
  auto* viewer = Inspecter(Fenetre.get()).findChild<TQzHTMLViewer*>(u"HTMLProprietes"_s);
  ASSERT_NE(viewer, nullptr);
  // The lines are aligned with spaces, so their colons fall under each other only in a fixed-pitch
  // font.
  EXPECT_EQ(viewer->Police().Name, u"Courier New"_s);
  EXPECT_TRUE(viewer->Police().Style.EstVide());
}

TEST_F(InspecteurStructure, UnHintSansShowHintEstColleALAnomalie) {
  TQzLabel label;
  label.SetHint(u"Aide"_s);
  label.SetShowHint(false);
  TLignesProprietes lignes;
  RemplirLignesProprietes(&label, lignes);
  bool hint = false, anomalie = false;
  // Two separate lines are expected, the ordinary hint and the anomaly. The |= keeps a line once
  // found while the loop reads the others.
  for (const TypeLigneEspion& l : lignes.Lignes()) {
    hint |= l.Texte == u"         Hint : Aide"_s && !l.Anomalie;
    anomalie |= l.Texte == u"Hint sans ShowHint :Aide"_s && l.Anomalie;
  }
  EXPECT_TRUE(hint);
  EXPECT_TRUE(anomalie);
}

TEST_F(InspecteurStructure, SelectionnerParmiDesTaillesDePoliceDifferentesNeChangeAucunePolice) {
  QWidget* petit = Enfant(Fenetre.get(), u"Petit"_s);
  QWidget* grand = Enfant(Fenetre.get(), u"Grand"_s, QRect(0, 30, 50, 20));
  QFont f = petit->font();
  f.setPointSize(8);
  petit->setFont(f);
  f.setPointSize(14);
  grand->setFont(f);
  Inspecter(Fenetre.get());
  Selectionner({petit, grand});
  // Going from several nodes to one and back makes the panel fill its editors with different
  // sizes. A value written by the code must not be taken for a user's entry and applied to the
  // whole selection.
  Fiche->SelectionnerNoeud(Fiche->NoeudDeControle(grand));
  Selectionner({petit, grand});
  Fiche->RafraichirProprietes();
  EXPECT_EQ(petit->font().pointSize(), 8);
  EXPECT_EQ(grand->font().pointSize(), 14);
}

TEST_F(InspecteurStructure, LesChampsDuControleCourant) {
  auto* bouton = new QPushButton(u"OK"_s, Fenetre.get());
  bouton->setObjectName(u"BoutonOK"_s);
  Inspecter(bouton);
  // This button selects the control that was handed to the inspector as the one under the pointer.
  Fiche->CliquerBouton(1);
  EXPECT_EQ(Fiche->ControleCourant(), bouton);
  Fiche->RafraichirProprietes();
  EXPECT_EQ(Fiche->TexteChamp(u"Name"_s), u"BoutonOK"_s);
  EXPECT_EQ(Fiche->TexteChamp(u"Owner"_s), u"Fenetre :QWidget"_s);
  // The class field goes from the control's own class up through its bases. Only the beginning is
  // compared, so the rest of the chain can change.
  EXPECT_TRUE(Fiche->TexteChamp(u"Class"_s).startsWith(u"QPushButton > QAbstractButton"_s));
  // The field may or may not show a button's text; what it must not show is some other text.
  EXPECT_TRUE(Fiche->TexteChamp(u"TexteEdite"_s).isEmpty() || Fiche->TexteChamp(u"TexteEdite"_s) == u"OK"_s);
  EXPECT_TRUE(Fiche->LigneStatut().startsWith(u" RAM: "_s));
}

// The inspector opens on the control under the pointer: its selection by the code fills the panels at once.
TEST_F(InspecteurStructure, LaSelectionParLeCodeRemplitLesChampsEtLesProprietes) {
  auto* bouton = new QPushButton(u"OK"_s, Fenetre.get());
  bouton->setObjectName(u"BoutonOK"_s);
  Inspecter(bouton);
  // Nothing calls RafraichirProprietes here: the selection alone must have filled the panels.
  Fiche->CliquerBouton(1);
  EXPECT_EQ(Fiche->TexteChamp(u"Name"_s), u"BoutonOK"_s);
  EXPECT_FALSE(Fiche->HtmlProprietes().isEmpty());
  EXPECT_EQ(Fiche->EditeurNombre(u"Width"_s)->Valeur(), bouton->width());
  // The deepest node, chosen by its button, too.
  QWidget* cadre = Enfant(Fenetre.get(), u"Cadre"_s);
  // Level 3, under the window and the frame, makes this the deepest control, since the button is
  // at level 2.
  auto* profond = new QWidget(cadre);
  profond->setObjectName(u"Profond"_s);
  // The window is already on screen, so children added now must be shown one by one.
  cadre->show();
  profond->show();
  // The tree dates from before these two controls and has to be built again to contain them.
  Inspecter(bouton);
  Fiche->CliquerBouton(3);
  EXPECT_EQ(Fiche->ControleCourant(), profond);
  EXPECT_EQ(Fiche->TexteChamp(u"Name"_s), u"Profond"_s);
}

// ---- Efficiency and debug information

TEST_F(InspecteurStructure, LEfficaciteSeColoreSelonLePourcentage) {
  // The share is the first count over the sum of both: 1 / (1 + 3) = 25% in red, 2 / 5 = 40% in
  // orange, 1 / 2 = 50% without colour. Two zeros give a dot, which avoids dividing by zero.
  EXPECT_EQ(EfficaciteHtml(1, 3),
            u"<span style=\"font-weight: bold; background-color: red; color: white;\">25%</span>"_s);
  EXPECT_EQ(EfficaciteHtml(2, 3),
            u"<span style=\"font-weight: bold; background-color: orange; color: white;\">40%</span>"_s);
  EXPECT_EQ(EfficaciteHtml(1, 1), u"50%"_s);
  EXPECT_EQ(EfficaciteHtml(0, 0), u"."_s);
}

TEST_F(InspecteurStructure, LaTableDEfficienceCompteParClasse) {
  QWidget racine;
  // Only the first of the four stays visible, which gives the 1 and 3 expected for QWidget.
  for (int i = 0; i < 4; ++i) Enfant(&racine, QString::number(i))->setVisible(i == 0);
  new QPushButton(&racine);
  racine.findChildren<QPushButton*>().front()->hide();
  racine.show();
  const QString html = EfficienceHtml(&racine);
  // The root is a visible QWidget too, but it is not counted, or the first number would be 2.
  EXPECT_TRUE(html.contains(u"<tr><td style=\"text-align: left;\">QWidget</td><td>1</td><td>3</td>"_s)) << html.toStdString();
  // A count of zero is left as an empty cell and not written as 0.
  EXPECT_TRUE(html.contains(u"<tr><td style=\"text-align: left;\">QPushButton</td><td></td><td>1</td>"_s));
}

TEST_F(InspecteurStructure, AltClicSurInfosNeLaisseQueLuiCoche) {
  QWidget* w = Enfant(Fenetre.get(), u"W"_s);
  Inspecter(w);
  TQzCheckBox* infos = Fiche->CaseGenre(static_cast<int32_t>(TypeDebugGenerique::dgInfos));
  // The second argument stands for the Alt key: with it held, the click checks this box and
  // unchecks the others.
  Fiche->CliquerCaseInfos(infos, true);
  EXPECT_TRUE(infos->Checked());
  EXPECT_FALSE(Fiche->CaseEfficience()->Checked());
  EXPECT_FALSE(Fiche->CaseImages()->Checked());
  // Every kind is checked, since one box left on would keep its section in the debug information.
  for (int32_t i = 0; i < NombreGenresDebug; ++i)
    EXPECT_EQ(Fiche->CaseGenre(i)->Checked(), i == static_cast<int32_t>(TypeDebugGenerique::dgInfos));
  // The settings must follow the boxes, as they are what the next refresh and the next opening
  // use.
  EXPECT_EQ(Fiche->Parametres().Genres(), TypeGenresDebug{TypeDebugGenerique::dgInfos});
}

// ---- Overlay

TEST_F(InspecteurStructure, LeModeCinqMasqueLaSurimpression) {
  QWidget* w = Enfant(Fenetre.get(), u"W"_s);
  Inspecter(w);
  // The overlay needs a current control to surround, so one is selected before its visibility is
  // checked.
  Fiche->CliquerBouton(1);
  Fiche->RafraichirProprietes();
  EXPECT_TRUE(Fiche->Surimpression()->isVisible());
  Fiche->ChoisirModeSurimpression(5);
  EXPECT_FALSE(Fiche->Surimpression()->isVisible());
  // The mode is also stored in the settings, so hiding the overlay is a lasting choice and not a
  // passing state.
  EXPECT_EQ(Fiche->Parametres().ModeSurimpression, 5);
  Fiche->ChoisirModeSurimpression(0);
  EXPECT_TRUE(Fiche->Surimpression()->isVisible());
}

TEST_F(InspecteurStructure, UnControleCacheEstOrangeEnModeZeroEtBleuEnModeTrois) {
  QWidget* cache = Enfant(Fenetre.get(), u"Cache"_s);
  cache->hide();
  Inspecter(Fenetre.get());
  TWCtrlFrameRect* surimpression = Fiche->Surimpression();
  // The overlay is called directly, without going through the selection, so only the control and
  // the mode decide the colour.
  surimpression->DessinerSurimpression(cache, 0);
  EXPECT_EQ(surimpression->Couleur(), CouleurRGB(0xFF8C00));
  // Mode 3 shows a whole class, so one control being hidden does not change the colour.
  surimpression->DessinerSurimpression(cache, 3);
  EXPECT_EQ(surimpression->Couleur(), CouleurSurimpressionVisible);
}

TEST_F(InspecteurStructure, LeModeTroisEncadreTousLesControlesDeLaClasse) {
  // The buttons start at 10, 50 and 90 and are 30 high, so their three frames stay apart.
  for (int i = 0; i < 3; ++i) (new QPushButton(Fenetre.get()))->setGeometry(10, 10 + 40 * i, 60, 30);
  Inspecter(Fenetre.get());
  auto* premier = Fenetre->findChildren<QPushButton*>().front();
  // One button is passed, and the other two are found by their class.
  Fiche->Surimpression()->DessinerSurimpression(premier, 3);
  EXPECT_EQ(Fiche->Surimpression()->Libelle(), u"3 QPushButton trouvé(s)"_s);
  EXPECT_EQ(Fiche->Surimpression()->Rectangles().size(), 3u);
}

TEST_F(InspecteurStructure, UnBordGaucheNegatifDonneUneFlecheEtLeCadreDuParent) {
  // A left edge at -10 puts ten pixels outside the window. The arrow tells on which side, and the
  // parent's frame shows what cuts the control.
  QWidget* deborde = Enfant(Fenetre.get(), u"Deborde"_s, QRect(-10, 40, 60, 20));
  Inspecter(deborde);
  Fiche->Surimpression()->DessinerSurimpression(deborde, 0);
  EXPECT_EQ(Fiche->Surimpression()->Fleches(), std::vector<uint8_t>{FlecheGauche});
  EXPECT_TRUE(Fiche->Surimpression()->CadreParent());
  // This control was added after the window was shown and so is still hidden. Its position inside
  // the parent is what counts: no arrow and no parent frame.
  QWidget* dedans = Enfant(Fenetre.get(), u"Dedans"_s, QRect(10, 80, 60, 20));
  Fiche->Surimpression()->DessinerSurimpression(dedans, 0);
  EXPECT_TRUE(Fiche->Surimpression()->Fleches().empty());
  EXPECT_FALSE(Fiche->Surimpression()->CadreParent());
}

// ---- Image inventory

class ControleImages : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // Nothing is painted; the method only reports what a real control would trace while drawing. The
  // same picture is traced twice to check that the inventory merges them.
  void paintEvent(QPaintEvent*) override {
    TDebuggerListeImage::TraceImgRessource(u"LOGO"_s);
    TDebuggerListeImage::TraceImgRessource(u"LOGO"_s);
    TDebuggerListeImage::TraceTexteBrut(u"Bonjour"_s);
  }
};

TEST_F(InspecteurStructure, LInventaireListeUneFoisUneImageDessineeDeuxFois) {
  auto* controle = new ControleImages(Fenetre.get());
  controle->setGeometry(0, 0, 40, 40);
  Fenetre->show();
  // With the option off nothing is collected, so the inventory is empty even though the control
  // traces its pictures.
  EXPECT_TRUE(InventaireImagesHtml(controle, false).isEmpty());
  // The option is published for the whole program. It is switched on for the one call that needs
  // it and off again straight after, before the results are compared.
  PublicationOptionsLibrairies().Modifier([](TypeOptionsLibrairies& o) { o.EspionStructureTalmeo = true; });
  const QString html = InventaireImagesHtml(controle, false);
  PublicationOptionsLibrairies().Modifier([](TypeOptionsLibrairies& o) { o.EspionStructureTalmeo = false; });
  // Traces are grouped by kind, each under its own header: the pictures come first, then the raw
  // text in the same table.
  EXPECT_TRUE(html.startsWith(u"<table border=\"1\"><tr><th>PngImage</th></tr><tr><td>LOGO</td>"_s)) << html.toStdString();
  EXPECT_EQ(html.count(u"<td>LOGO</td>"_s), 1);
  EXPECT_TRUE(html.contains(u"<tr><th>Texte brut</th></tr><tr><td>Bonjour</td></tr></table>"_s));
}

TEST_F(InspecteurStructure, UnGlypheSansNomDonneSonCodeEtDeuxPoints) {
  // The code is written on four digits. The colon stays even when no name follows it.
  EXPECT_EQ(DescriptionGlyphe(u'\x0001'), u"#0001:"_s);
}

// ---- Editing and commands

TEST_F(InspecteurStructure, DecocherVisibleCacheTousLesControlesSelectionnes) {
  QWidget* a = Enfant(Fenetre.get(), u"A"_s);
  QWidget* b = Enfant(Fenetre.get(), u"B"_s, QRect(0, 30, 50, 20));
  QWidget* c = Enfant(Fenetre.get(), u"C"_s, QRect(0, 60, 50, 20));
  Inspecter(Fenetre.get());
  Selectionner({a, b, c});
  // Checking the box first makes the next line a real change, whatever state the selection had
  // given it. Unchecking a box already unchecked might not notify anything.
  Fiche->Editeur(u"Visible"_s)->SetChecked(true);
  Fiche->Editeur(u"Visible"_s)->SetChecked(false);
  // isHidden tells that the control itself was hidden, whereas isVisible would also be false
  // because of a hidden parent.
  EXPECT_TRUE(a->isHidden());
  EXPECT_TRUE(b->isHidden());
  EXPECT_TRUE(c->isHidden());
}

TEST_F(InspecteurStructure, LaLargeurDUnControleAlTopNeSeSaisitPas) {
  QWidget* haut = Enfant(Fenetre.get(), u"Haut"_s);
  // A control aligned to the top gets its left edge and its width from its parent. Only its height
  // is its own, so that is the one editor left open.
  DefinirAlignement(haut, TAlign::alTop);
  Inspecter(haut);
  Fiche->CliquerBouton(1);
  Fiche->RafraichirProprietes();
  EXPECT_FALSE(Fiche->EditeurNombre(u"Width"_s)->isEnabled());
  EXPECT_FALSE(Fiche->EditeurNombre(u"Left"_s)->isEnabled());
  EXPECT_TRUE(Fiche->EditeurNombre(u"Height"_s)->isEnabled());
}

// The box follows each self-sizing control's own setting; a windowed control sized by its layout gets an anomaly.
TEST_F(InspecteurStructure, LaCaseAutosizeSuitLeControleEtLeDeconseilleAuxAutres) {
  auto* bouton = new TQzButton(Fenetre.get());
  bouton->setObjectName(u"Bouton"_s);
  bouton->SetAutoSize(true);
  Inspecter(bouton);
  Fiche->CliquerBouton(1);
  TQzCheckBox* autosize = Fiche->Editeur(u"Autosize"_s);
  EXPECT_TRUE(autosize->isEnabled());
  EXPECT_TRUE(autosize->Checked());
  // This control is in autosize too, yet draws no warning: its own setting decides, unlike the
  // numeric editor further down.
  EXPECT_FALSE(Fiche->HtmlProprietes().contains(u"Autosize non recommandé"_s));
  // The click lands on the box itself, near the left edge, and must be passed on to the control as
  // a change made by the user.
  QTest::mouseClick(autosize, Qt::LeftButton, {}, QPoint(5, autosize->height() / 2));
  EXPECT_FALSE(bouton->AutoSize());

  auto* nombre = new TQzNumericEdit(Fenetre.get());
  nombre->setObjectName(u"Nombre"_s);
  nombre->SetAutoSize(true);
  Inspecter(nombre);
  Fiche->CliquerBouton(1);
  // The box is asked for again from the new inspector, because the earlier pointer belonged to the
  // one just replaced.
  EXPECT_TRUE(Fiche->Editeur(u"Autosize"_s)->Checked());
  EXPECT_TRUE(Fiche->HtmlProprietes().contains(u"Autosize non recommandé sur un TWinControl"_s));

  QLabel* simple = new QLabel(u"Texte"_s, Fenetre.get());
  // A plain label has no such setting, so the box does not apply to it, which is different from
  // being unchecked.
  EXPECT_FALSE(AutoSizeEspion(simple).Applicable);
}

class ControleCommandes : public QWidget, public ICommandesDebug {
 public:
  using QWidget::QWidget;
  // Builds a new list at each call and gives it to the caller. Its functions hold a pointer to
  // this control, so they must not be run after the control is destroyed.
  std::unique_ptr<TDbgCommandList> GetCommandesDebug() override {
    auto liste = std::make_unique<TDbgCommandList>();
    TDbgCommand deux;
    deux.Name = u"Deux"_s;
    // Each function writes its name in the journal, which shows afterwards which ones ran and how
    // often.
    deux.Execute = [this](const TDbgCommand&) { Journal << u"Execute"_s; };
    deux.Event = [this](QObject*) { Journal << u"Event"_s; };
    liste->Ajouter(deux);
    liste->AjouterCommande(u"Source"_s, u"TFicheEspionStructureF11"_s);
    return liste;
  }
  QStringList Journal;
};

TEST_F(InspecteurStructure, UneCommandeAvecEventEtExecuteNeLanceQueEvent) {
  auto* controle = new ControleCommandes(Fenetre.get());
  controle->setGeometry(0, 0, 40, 40);
  Inspecter(controle);
  Fiche->CliquerBouton(1);
  // The command menu is filled by this refresh, from the current control's list.
  Fiche->RefreshInfosDebug();
  const QList<QAction*> items = Fiche->MenuCommandesDebug()->actions();
  // The count is asserted because the entries are then read by index.
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0]->text(), u"Deux"_s);
  items[0]->trigger();
  // With both functions set, Event replaces Execute. Running both would carry out the command
  // twice.
  EXPECT_EQ(controle->Journal, QStringList{u"Event"_s});
}

TEST_F(InspecteurStructure, LesUsesAvantToutCommentaireSontSansCommentaires) {
  // A comment line opens a group and gives it its title, and the paths after it join that group.
  // Those met before any comment go under a title of their own, in their original order.
  const std::vector<TypeGroupeUses> groupes = GrouperUses({u"a.h"_s, u"b.h"_s, u"// Dessin"_s, u"c.h"_s});
  ASSERT_EQ(groupes.size(), 2u);
  EXPECT_EQ(groupes[0].Titre, u"// Pas de commentaires"_s);
  EXPECT_EQ(groupes[0].Chemins, (QStringList{u"a.h"_s, u"b.h"_s}));
  EXPECT_EQ(groupes[1].Titre, u"// Dessin"_s);
  EXPECT_EQ(groupes[1].Chemins, QStringList{u"c.h"_s});
}

TEST_F(InspecteurStructure, UneClasseSousLibrairiesNEstPasTrouvee) {
  QStringList ouverts;
  // The function that opens a source is replaced by one that notes the path, so no editor is
  // started.
  DefinirOuvertureSources([&ouverts](const QString& AChemin) { ouverts << AChemin; });
  QTemporaryDir dossier;
  QDir(dossier.path()).mkpath(u"Librairies"_s);
  const QString contenu = u"#include \"x.h\"\nTMaClasse::TMaClasse(int a) {}\n"_s;
  // Both files have the same contents, so only the folder can explain a different answer.
  for (const QString& chemin : {dossier.filePath(u"Librairies/Unite.cpp"_s), dossier.filePath(u"Unite.cpp"_s)}) {
    // The file is closed, and its contents written out, when this variable is destroyed at the end
    // of each round, before the searches read it.
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu.toUtf8());
  }
  EXPECT_FALSE(ChercherClasseDansFichier(dossier.filePath(u"Librairies/Unite.cpp"_s), u"TMaClasse"_s));
  EXPECT_TRUE(ChercherClasseDansFichier(dossier.filePath(u"Unite.cpp"_s), u"TMaClasse"_s));
  EXPECT_FALSE(ChercherClasseDansFichier(dossier.filePath(u"Unite.cpp"_s), u"TAutre"_s));
  // Only the successful search opened a file. One that is refused or finds nothing must open none.
  EXPECT_EQ(ouverts, QStringList{dossier.filePath(u"Unite.cpp"_s)});
  // The installed function refers to a local list, so it is removed before that list disappears.
  DefinirOuvertureSources(nullptr);
}

TEST_F(InspecteurStructure, LaCarteDesClassesTrouveUneUniteEtSesUses) {
  // A class gives its unit as a path without root or extension, the form that ResolveUnitPath
  // takes in the next step.
  EXPECT_EQ(UniteDeClasse(u"TFicheEspionStructureF11"_s), u"CommunProduits/Affichage/Inspecteur/FicheEspionStructureF11"_s);
  TSearchPathUses resultat;
  ASSERT_TRUE(ResolveUnitPath(u"CommunProduits/Affichage/Inspecteur/FicheEspionStructureF11"_s, true, resultat))
      << resultat.Erreur.toStdString();
  // Only the end is compared, since the root of the sources depends on the machine.
  EXPECT_TRUE(resultat.Chemin.endsWith(u"src/CommunProduits/Affichage/Inspecteur/FicheEspionStructureF11.cpp"_s));
  EXPECT_TRUE(resultat.UsesInterface.join(u'|').contains(u"src/CommunProduits/Affichage/Fiches/QzForm.h"_s));
  // An unknown unit is not an exception: the call returns false and explains itself in Erreur.
  EXPECT_FALSE(ResolveUnitPath(u"Inconnue"_s, false, resultat));
  EXPECT_FALSE(resultat.Erreur.isEmpty());
}

// ---- The factory

TEST_F(InspecteurStructure, F11PendantLInspecteurNeFaitRienEtLesReglagesRestent) {
  QWidget* w = Enfant(Fenetre.get(), u"W"_s, QRect(10, 10, 100, 50));
  Fenetre->show();
  // The pointer's position is imposed, in screen coordinates, so the result does not depend on
  // where the real mouse is.
  DefinirPositionCurseur(w->mapToGlobal(QPoint(5, 5)));
  const IPtr<TInstanciateurF11> f11 = CreerInterface<TInstanciateurF11>();
  // Starting from true makes the test fail if the function below is not called, since only a
  // refused second opening sets it to false.
  bool secondeOuverture = true;
  TypeParametresEspion vus;
  // Afficher stands in for showing the window and runs while the inspector counts as open. Calling
  // AfficherSousCurseur from inside it plays a second press of F11.
  f11->Afficher = [&](IFicheEspionStructureF11*) {
    secondeOuverture = f11->AfficherSousCurseur();
  };
  EXPECT_TRUE(f11->AfficherSousCurseur());
  EXPECT_FALSE(secondeOuverture);
  EXPECT_EQ(f11->ControleSousCurseur, w);
  // A setting changed in the window is there at the next opening.
  f11->Afficher = [&](IFicheEspionStructureF11* AFiche) {
    vus = AFiche->GetParametres();
    // The settings are changed through the window itself, found among the top-level widgets, as a
    // user would do it.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* fiche = dynamic_cast<TFicheEspionStructureF11*>(top)) fiche->ChoisirModeSurimpression(2);
  };
  EXPECT_TRUE(f11->AfficherSousCurseur());
  // The mode chosen in the window has been copied back to the factory after closing, which is what
  // lets it outlive that window.
  EXPECT_EQ(f11->Parametres.ModeSurimpression, 2);
  // A third opening reads the settings as it starts: mode 2 must already be there, without
  // anything setting it again.
  f11->Afficher = [&](IFicheEspionStructureF11* AFiche) { vus = AFiche->GetParametres(); };
  EXPECT_TRUE(f11->AfficherSousCurseur());
  EXPECT_EQ(vus.ModeSurimpression, 2);
}

}  // namespace
