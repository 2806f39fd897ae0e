/*
 * Shows a live inspector over the running program: a key release finds the control under the
 * pointer, and a modal window lists the widget tree around it, with its properties, debug reports
 * and sources. The factory opens the form, keeps its parameters for the next opening and deletes
 * it afterwards. In the form, the selected tree node decides everything: SurChangementNoeud
 * refills the property editors and the debug pane from it. An editor's handler changes the
 * selected controls through AppliquerEditeur, which then reads the properties back. FRemplissage
 * must be true while the code fills the editors, otherwise their handlers would write the values
 * being read back into the controls.
 */
#include "CommunProduits/Affichage/Inspecteur/FicheEspionStructureF11.h"

#include "Application/BoucleModale.h"
#include "Application/Systeme/ProcessusExterne.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Couleurs/QzColorDialog.h"
#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Inspecteur/InventaireImages.h"
#include "CommunProduits/Affichage/Inspecteur/ResolveurUnites.h"
#include "CommunProduits/Affichage/Inspecteur/SurimpressionEspion.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/Couleur.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/QzHTMLViewer.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Listes/QzSkinListe.h"
#include "Listes/QzTreeviewListe.h"
#include "Plateforme/Format.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTextStream>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int32_t LargeurEspion = 1280;
constexpr int32_t HauteurEspion = 800;
// CreerControles gives the tree 450 of the 1280 pixels and the information pane the remaining 830.
constexpr int32_t LargeurArbreEspion = 450;
constexpr int32_t HauteurPanneauBasEspion = 220;
constexpr int32_t LargeurEditeursEspion = 406;
constexpr int32_t HauteurCasesEspion = 22;

// The markers of the nodes, in the tree's image list.
enum TMarqueurEspion : int32_t { mqFiche, mqSeulAlClient, mqMasque, mqDelegue };

// Indexed by button number, like GlyphesBoutonsEspion and the cases of CliquerBouton: the three
// must keep the same order. Entry 3 holds a %d that takes the tree's deepest level.
const std::array<QString, 5> HintsBoutonsEspion = {
    u"Aller au contrôle qui était focused au moment de l'apparition de cette fiche"_s,
    u"Cette fiche déploie et sélectionne automatiquement le contrôle placé sous le curseur lors de son "
    u"apparition.\r\nCliquer ici pour resélectionner ce contrôle."_s,
    u"Sélectionner tous les noeuds représentant des contrôles avec de potentielles anomalies détectées"_s,
    u"Afficher le noeud le plus profond dans l'arbre [%d]"_s,
    u"Afficher/Masquer les invisibles"_s};
constexpr std::array<TypeCodeChar, 5> GlyphesBoutonsEspion = {0xF090, 0xF245, 0xF059, 0xF0CB, 0xF070};

// A name is at once the box's caption, its object name and the key that Editeur and AppliquerBoite
// look for, so a change here must be made there too. The prefix "se" routes a box to the style
// handler instead of AppliquerBoite. The order gives the place in the grid, four to a row.
const QStringList NomsBoitesEspion = {u"Enabled"_s,     u"Visible"_s, u"ShowHint"_s, u"AlignWithMargins"_s,
                                      u"Autosize"_s,    u"DoubleBuffered"_s, u"HScroll"_s, u"VScroll"_s,
                                      u"seBorder"_s,    u"seClient"_s, u"seFont"_s};
// The order gives the place in the grid, two to a row. The texts are the keys passed to
// EditeurNombre, and "Left", "Top" and "FontSize" also select the range in CreerEditeurs.
const QStringList NomsNombresEspion = {u"Left"_s,        u"Top"_s,         u"Width"_s,         u"Height"_s,
                                       u"MarginLeft"_s,  u"MarginTop"_s,   u"MarginRight"_s,   u"MarginBottom"_s,
                                       u"PaddingLeft"_s, u"PaddingTop"_s,  u"PaddingRight"_s,  u"PaddingBottom"_s,
                                       u"FontSize"_s};

// A local static is built at the first call, so the hook can be installed whatever the
// initialisation order of the program's other statics.
TOuvrirSource& OuvertureSourcesEspion() {
  static TOuvrirSource ouvrir;
  return ouvrir;
}

// Holds the reference that keeps the shared factory alive; it stays null until InstanciateurF11 is
// first called.
IPtr<TInstanciateurF11>& InstanceF11Espion() {
  static IPtr<TInstanciateurF11> instance;
  return instance;
}

// Tests the label, then the button, then falls back on the window title. DefinirCaptionEspion uses
// the same order, so the text shown is the one that gets written. AControle must not be null.
QString CaptionControleEspion(const QWidget* AControle) {
  if (const auto* label = dynamic_cast<const QLabel*>(AControle)) return label->text();
  if (const auto* bouton = dynamic_cast<const QAbstractButton*>(AControle)) return bouton->text();
  return AControle->windowTitle();
}

// Must stay in step with CaptionControleEspion: a kind of control added to one and not to the
// other would be read from one property and written to another.
void DefinirCaptionEspion(QWidget* AControle, const QString& ATexte) {
  if (auto* label = dynamic_cast<QLabel*>(AControle))
    label->setText(ATexte);
  else if (auto* bouton = dynamic_cast<QAbstractButton*>(AControle))
    bouton->setText(ATexte);
  else
    AControle->setWindowTitle(ATexte);
}

}  // namespace

// ---- Uses and sources -----------------------------------------------------------------------------------------

std::vector<TypeGroupeUses> GrouperUses(const QStringList& AUses) {
  // A "//" line opens a group and the following paths join it. With the entries a.h, "// X", b.h
  // the result is "// Pas de commentaires" holding a.h, then "// X" holding b.h. A title with no
  // path after it still gives an empty group, and an empty list gives no group.
  std::vector<TypeGroupeUses> groupes;
  for (const QString& entree : AUses) {
    if (entree.startsWith(u"//"_s)) {
      groupes.push_back({entree, {}});
      continue;
    }
    if (groupes.empty()) groupes.push_back({u"// Pas de commentaires"_s, {}});
    groupes.back().Chemins << entree;
  }
  return groupes;
}

// Replaces any earlier hook; an empty function brings back the launch of the external editor in
// OuvrirSource.
void DefinirOuvertureSources(TOuvrirSource AOuvrir) { OuvertureSourcesEspion() = std::move(AOuvrir); }

void OuvrirSource(const QString& AChemin) {
  // An installed hook takes the request over completely, and no process is started then.
  if (OuvertureSourcesEspion()) {
    OuvertureSourcesEspion()(AChemin);
    return;
  }
  const QString editeur = EditeurSources();
  // When no editor is configured, or its launch answers false, the path itself is launched with
  // the "open" verb, which leaves the choice of program to the system.
  if (!editeur.isEmpty() && LancerProcessus(editeur, {AChemin}, QString(), u"open"_s, true, SW_SHOWNORMAL, false))
    return;
  LancerProcessus(AChemin, {}, QString(), u"open"_s, false, SW_SHOWNORMAL, false);
}

// Reads the file line by line until a constructor of AClasse is met, then opens the file and
// answers true. An empty class name, a missing or unreadable file and an excluded folder all
// answer false, so the caller can go on to its next candidate.
bool ChercherClasseDansFichier(const QString& AFichier, const QString& AClasse) {
  if (AClasse.isEmpty() || !QFile::exists(AFichier)) return false;
  // The exclusion is a plain substring test on the path, so an excluded fragment counts wherever
  // it stands in it.
  for (const QString& exclu : DossiersExclusSources())
    if (AFichier.contains(exclu)) return false;
  QFile fichier(AFichier);
  if (!fichier.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  QTextStream flux(&fichier);
  // A constructor's definition, or its declaration in the class's body.
  const QString definition = AClasse + u"::"_s + AClasse + u'(';
  const QString declaration = AClasse + u'(';
  while (!flux.atEnd()) {
    const QString ligne = flux.readLine();
    const QString debut = ligne.trimmed();
    // For a class TFoo the accepted lines contain "TFoo::TFoo(" anywhere, or start, once trimmed,
    // with "TFoo(" or "explicit TFoo(". Destructors do not match, because the "~" comes between. A
    // class without a written constructor is therefore not found.
    if (ligne.contains(definition) || debut.startsWith(declaration) || debut.startsWith(u"explicit "_s + declaration)) {
      OuvrirSource(AFichier);
      return true;
    }
  }
  return false;
}

// ---- The window -----------------------------------------------------------------------------------------------

// The data of a tree node: the control it stands for.
class TFicheEspionStructureF11::TDonneeNoeud : public TObject {
 public:
  // The node stores a plain pointer to this object, whose owner is the form's FDonnees.
  explicit TDonneeNoeud(QWidget* AControle) : Controle(AControle) {}
  // Becomes null by itself when the control is destroyed while the tree is shown; ControleDeNoeud
  // then answers nullptr instead of a dangling address.
  QPointer<QWidget> Controle;
};

// The reference-counted face of the form. It watches the form without owning it, so releasing the
// last reference leaves the form alive, and a relay that outlives its form still answers with the
// parameters it last copied.
class TFicheEspionStructureF11::TRelais : public TObjetInterfacable, public IFicheEspionStructureF11 {
  ORQ_INTERFACES(TFicheEspionStructureF11::TRelais, TObjetInterfacable, IFicheEspionStructureF11)

 public:
  explicit TRelais(TFicheEspionStructureF11* AFiche)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FFiche(AFiche), FParametres(AFiche->Parametres()) {}
  TypeParametresEspion GetParametres() override { return FFiche ? FFiche->Parametres() : FParametres; }
  void AfficherModal() override {
    if (FFiche) FFiche->AfficherModal();
    // Tested a second time because the form can be destroyed while its modal loop runs; the
    // parameters are copied while it still exists.
    if (FFiche) FParametres = FFiche->Parametres();
  }
  TFicheEspionStructureF11* Fiche() const { return FFiche.data(); }

 private:
  QPointer<TFicheEspionStructureF11> FFiche;
  TypeParametresEspion FParametres;
};

// The controls come first, since the overlay is given FArbre; the size is set next and Disposer
// lays out the panels for it. The tree stays empty until showEvent asks for its construction. The
// two control arguments may be null.
TFicheEspionStructureF11::TFicheEspionStructureF11(const TypeParametresEspion& AParametres,
                                                   QWidget* AControleSousCurseur, QWidget* AControleFocus)
    : TQzSkinForm(nullptr, 1),
      FParametres(AParametres),
      FControleSousCurseur(AControleSousCurseur),
      FControleFocus(AControleFocus) {
  setObjectName(u"FicheEspionStructureF11"_s);
  setWindowTitle(Espion_RS_Titre.Texte());
  SetPosition(TPosition::poDesigned);
  SetResizeable(true);
  SetMaximiser(true);
  setMinimumSize(100, 100);
  CreerControles();
  FSurimpression = new TWCtrlFrameRect(this, FArbre, [this](uint32_t ANumero) { return ControleDeNoeud(ANumero); });
  resize(LargeurEspion, HauteurEspion);
  Disposer();
}

// Members such as FDonnees are destroyed right after this body, whereas Qt deletes child widgets
// later, in the base destructor. Without the explicit delete the rows would outlive the data they
// point to.
TFicheEspionStructureF11::~TFicheEspionStructureF11() {
  // The rows refer to the data: the tree goes first.
  delete FArbre;
  FArbre = nullptr;
}

// The relay handed out does not keep the form alive: whoever created the form must still delete
// it.
IPtr<IFicheEspionStructureF11> TFicheEspionStructureF11::Interface() {
  return IPtr<IFicheEspionStructureF11>(CreerInterface<TRelais>(this));
}

void TFicheEspionStructureF11::CreerControles() {
  // Sizes designed at 96 dpi, at the screen's resolution.
  const int32_t ppi = PPIControle(this);
  // Integer scaling from the 96 dpi design: at 144 dpi, 406 becomes 609 and 70 becomes 105.
  const auto echelle = [ppi](int32_t ATaille) { return ATaille * ppi / 96; };
  FSeparateur = new QSplitter(Qt::Horizontal, this);
  FSeparateur->setHandleWidth(8);
  FArbre = new TQzTreeviewListe(FSeparateur);
  FArbre->setObjectName(u"TVControles"_s);
  FArbre->SetActiverDragDrop(true);
  FArbre->SetActiverMultiSelection(true);
  FArbre->SetActiverEdition(false);
  FArbre->SetAvecBouton(TypeBoutonInterne::bDeploiement, true);
  FArbre->SetAvecBouton(TypeBoutonInterne::bRecherche, true);
  FArbre->SetAvecBouton(TypeBoutonInterne::bExport, false);
  FArbre->SetShowChildCount(true);
  FArbre->SetVariableIconSpacing(true);
  // The position in this list is the marker's value in TMarqueurEspion: 0 window or frame, 1 alone
  // in client alignment, 2 masked, 3 delegate. A glyph inserted in the middle would shift the
  // markers after it.
  FArbre->Glyphes() = {TypeInfoChar::CreateBasic(0xF0F6, clNone, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal),
                       TypeInfoChar::CreateBasic(0xF059, 42495, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal),
                       TypeInfoChar::CreateBasic(0xF0B2, CouleurRouge(false), TypeVornFontState::efsNormal,
                                                 TypeVornFontRatio::rNormal),
                       TypeInfoChar::CreateBasic(0xF071, CouleurRouge(false), TypeVornFontState::efsNormal,
                                                 TypeVornFontRatio::rNormal)};
  FArbre->OnNodeChange = [this](QObject*, uint32_t ANumero, const TypeTreeNode&) { SurChangementNoeud(ANumero); };
  // Node checking is refused whatever the node, as the tree is used for selection alone.
  FArbre->OnNodeChecking = [](QObject*, uint32_t, const TypeTreeNode&, bool& AAccept) { AAccept = false; };
  // The numbers passed along are the ones CompleterCompteurs stored in the node: descendants, own
  // level, deepest level. They are empty for a leaf.
  FArbre->OnNodeAccederHint = [this](QObject*, uint32_t ANumero, const TypeTreeNode& ANoeud, QString& AText) {
    AText = HintNoeudEspion(ControleDeNoeud(ANumero), static_cast<int32_t>(ANoeud.NumerosFils.size()), ANoeud.Rare().Numeros);
  };
  FArbre->OnDragCreateNoeud = [this](QObject*, const TypeNodeInfo& AOrigine, TDragControlTalmeo* ADrag) {
    // A false answer refuses the drag, which is how the main form and nodes whose control has gone
    // are kept in place.
    if (!PeutGlisser(ControleDeNoeud(AOrigine.Numero))) return false;
    ADrag->Hint = u"Modifier le parent du contrôle "_s + TexteChamp(u"Name"_s);
    return true;
  };
  FArbre->OnDropInfosNoeud = [this](QObject*, TDragControlTalmeo*, TDropTargetInfo, const TypeNodeInfo& AOrigine,
                                    TypeNodeInfo& ADestination, TypeDropKind& AGenre, bool& AAccept) {
    // The tree's own verdict is kept and can only be tightened here, never turned from a refusal
    // into an acceptance.
    AAccept = AAccept && PeutDeposerSur(ControleDeNoeud(ADestination.Numero));
    if (!AAccept) return;
    // A drop means "becomes a child of" the destination, whatever drop kind was proposed; the real
    // control is moved on the next line.
    AGenre = TypeDropKind::dkInside;
    ChangerParentNoeud(AOrigine.Numero, ADestination.Numero);
  };
  for (size_t i = 0; i < FBoutons.size(); ++i) {
    TQzSkinListeBoutonImage* bouton = FArbre->AjouterBoutonAscenseur(true, static_cast<int32_t>(i));
    bouton->SetImageVornFont(GlyphesBoutonsEspion[i], clNone);
    // Button 3 starts with level 0, as there is no tree yet; ReconstruireArbre rewrites the
    // tooltip with the real depth.
    bouton->setToolTip(i == 3 ? Format(HintsBoutonsEspion[i], {0}) : HintsBoutonsEspion[i]);
    bouton->OnClick = [this, i](QObject*) { CliquerBouton(static_cast<int32_t>(i)); };
    FBoutons[i] = bouton;
  }
  // The last one stays down while the invisible controls are listed.
  FBoutons[4]->GroupIndex = 1;
  FBoutons[4]->SetAllowAllUp(true);
  // Set without an event because CliquerBouton(4) inverts AvecInvisibles whenever it runs: a click
  // raised here would undo the stored choice.
  FBoutons[4]->SetEnfonceSansEvenement(FParametres.AvecInvisibles);
  CreerMenuArbre();

  auto* infos = new QWidget(FSeparateur);
  auto* disposition = new QVBoxLayout(infos);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(0);
  FPanneauCases = new QWidget(infos);
  FPanneauCases->setAutoFillBackground(true);
  QPalette palette = FPanneauCases->palette();
  palette.setColor(QPalette::Window, TColorVersQColor(CouleurFondTitre()));
  FPanneauCases->setPalette(palette);
  FPanneauCases->setMinimumHeight(HauteurCasesEspion);
  auto* cases = new QHBoxLayout(FPanneauCases);
  cases->setContentsMargins(3, 0, 3, 0);
  // The checked state is set before OnClick is assigned, so no handler can run while the boxes are
  // being created. CliquerCaseInfos reads all of them, including those not created yet.
  const auto creerCase = [this, cases](const QString& ALibelle, bool ACochee) {
    auto* boite = new TQzCheckBox(FPanneauCases);
    boite->SetCaption(ALibelle);
    boite->SetAutoSize(true);
    boite->SetChecked(ACochee);
    boite->OnClick = [this, boite](QObject*) {
      // Alt is sampled at the moment of the click and turns it into "this box alone".
      CliquerCaseInfos(boite, QApplication::keyboardModifiers().testFlag(Qt::AltModifier));
    };
    cases->addWidget(boite);
    return boite;
  };
  FCaseEfficience = creerCase(u"Efficience"_s, FParametres.AvecEfficience);
  FCaseImages = creerCase(u"Images"_s, FParametres.AvecImages);
  // The loop index is the TypeDebugGenerique value, shared by FCasesGenres and GenresAffiches;
  // both arrays are addressed by casting the genre to an index.
  for (int32_t i = 0; i < NombreGenresDebug; ++i)
    FCasesGenres[static_cast<size_t>(i)] = creerCase(LibelleDebugGenerique(static_cast<TypeDebugGenerique>(i)),
                                                     FParametres.GenresAffiches[static_cast<size_t>(i)]);
  cases->addStretch(1);
  FViewerInfos = new TQzHTMLViewer(infos);
  FViewerInfos->setObjectName(u"HTMLInfosDebug"_s);
  SignalerImagesNonDessinees(FViewerInfos);
  disposition->addWidget(FPanneauCases);
  disposition->addWidget(FViewerInfos, 1);
  FSeparateur->addWidget(FArbre);
  FSeparateur->addWidget(infos);
  FSeparateur->setSizes({LargeurArbreEspion, LargeurEspion - LargeurArbreEspion});

  FPanneauBas = new QWidget(this);
  auto* bas = new QHBoxLayout(FPanneauBas);
  bas->setContentsMargins(0, 0, 0, 0);
  auto* grille = new QWidget(FPanneauBas);
  auto* champs = new QGridLayout(grille);
  champs->setContentsMargins(2, 2, 2, 2);
  champs->setVerticalSpacing(1);
  // The outer columns' widths at the screen's resolution; the middle one takes the rest.
  champs->setColumnMinimumWidth(0, echelle(70));
  champs->setColumnStretch(1, 1);
  champs->setColumnMinimumWidth(2, echelle(96));
  // The object name is the key: RafraichirProprietes writes the field and TexteChamp reads it back
  // through findChild. Read-only, since these texts are results and not settings.
  const auto champ = [grille](const QString& ANom) {
    auto* edition = new TQzEdit(grille);
    edition->setObjectName(ANom);
    edition->setReadOnly(true);
    return edition;
  };
  champs->addWidget(new QLabel(u"Name"_s, grille), 0, 0);
  champs->addWidget(champ(u"Name"_s), 0, 1, 1, 2);
  champs->addWidget(new QLabel(u"Unit "_s, grille), 1, 0);
  champs->addWidget(champ(u"Unit"_s), 1, 1);
  auto* boutonsUnite = new QHBoxLayout;
  auto* ouvrirUnite = new QPushButton(u"OPEN UNIT"_s, grille);
  auto* deroulant = new QToolButton(grille);
  deroulant->setObjectName(u"BoutonUses"_s);
  deroulant->setArrowType(Qt::DownArrow);
  FMenuUses = new QMenu(deroulant);
  QObject::connect(deroulant, &QToolButton::clicked, deroulant, [this, deroulant] {
    // Filled at each click, because the uses depend on the unit and the control shown at that
    // moment.
    RemplirMenuUses();
    if (!FMenuUses->isEmpty()) FMenuUses->popup(deroulant->mapToGlobal(QPoint(0, deroulant->height())));
  });
  boutonsUnite->addWidget(ouvrirUnite, 1);
  boutonsUnite->addWidget(deroulant);
  champs->addLayout(boutonsUnite, 1, 2);
  champs->addWidget(new QLabel(u"Class Unit "_s, grille), 2, 0);
  champs->addWidget(champ(u"ClassUnit"_s), 2, 1);
  auto* ouvrirClasse = new QPushButton(u"OPEN CLASS UNIT"_s, grille);
  champs->addWidget(ouvrirClasse, 2, 2);
  // Works from the text displayed in the named field, so it follows the current selection without
  // asking the control again. A failed search shows the resolver's message.
  const auto ouvrirUniteDe = [this](const QString& AChamp) {
    TSearchPathUses resultat;
    if (ResolveUnitPath(TexteChamp(AChamp), false, resultat))
      OuvrirSource(resultat.Chemin);
    else
      MessageAlerte(resultat.Erreur);
  };
  QObject::connect(ouvrirUnite, &QPushButton::clicked, this, [ouvrirUniteDe] { ouvrirUniteDe(u"Unit"_s); });
  QObject::connect(ouvrirClasse, &QPushButton::clicked, this, [ouvrirUniteDe] { ouvrirUniteDe(u"ClassUnit"_s); });
  champs->addWidget(new QLabel(u"Owner"_s, grille), 3, 0);
  champs->addWidget(champ(u"Owner"_s), 3, 1, 1, 2);
  champs->addWidget(new QLabel(u"Class "_s, grille), 4, 0);
  champs->addWidget(champ(u"Class"_s), 4, 1, 1, 2);
  FComboTexte = new TQzComboBox(grille);
  // The index is tested by number in AfficherTexteEdite and AppliquerTexte: 0 caption, 1 hint, and
  // the rest is the name.
  FComboTexte->addItems({u"Caption"_s, u"Hint"_s, u"Name"_s});
  // Connected after the items are added: filling an empty combo box changes its index to 0 and
  // would call AfficherTexteEdite before FTexteEdite is created below.
  QObject::connect(FComboTexte, &QComboBox::currentIndexChanged, this, [this] { AfficherTexteEdite(); });
  FTexteEdite = new TQzEdit(grille);
  FTexteEdite->setObjectName(u"TexteEdite"_s);
  auto* appliquer = new QPushButton(u"▶ Appliquer Texte"_s, grille);
  QObject::connect(appliquer, &QPushButton::clicked, this, [this] { AppliquerTexte(); });
  champs->addWidget(FComboTexte, 5, 0);
  champs->addWidget(FTexteEdite, 5, 1);
  champs->addWidget(appliquer, 5, 2);
  FViewerProprietes = new TQzHTMLViewer(grille);
  FViewerProprietes->setObjectName(u"HTMLProprietes"_s);
  FViewerProprietes->setMinimumHeight(80);
  // The property lines line up on their right-aligned names: a fixed-pitch font, regular.
  TPoliceCanevas policeLignes = FViewerProprietes->Police();
  policeLignes.Name = u"Courier New"_s;
  policeLignes.Style = {};
  FViewerProprietes->SetPolice(policeLignes);
  champs->addWidget(FViewerProprietes, 6, 0, 1, 3);
  champs->setRowStretch(6, 1);
  FStatut = new QLabel(grille);
  FStatut->setObjectName(u"Statut"_s);
  FStatut->setFixedHeight(14);
  champs->addWidget(FStatut, 7, 0, 1, 3);
  bas->addWidget(grille, 1);
  // The editors keep their rows' heights: past the panel's height they scroll rather than overlap.
  auto* zoneEditeurs = new QScrollArea(FPanneauBas);
  zoneEditeurs->setObjectName(u"ZoneEditeurs"_s);
  zoneEditeurs->setFrameShape(QFrame::NoFrame);
  zoneEditeurs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  zoneEditeurs->setWidgetResizable(true);
  // The width includes the vertical scroll bar's own, because the horizontal bar is switched off:
  // without that share the bar, once shown, would take room from the editors and nothing could
  // scroll sideways to them.
  zoneEditeurs->setFixedWidth(echelle(LargeurEditeursEspion) + zoneEditeurs->verticalScrollBar()->sizeHint().width());
  auto* editeurs = new QWidget(zoneEditeurs);
  editeurs->setObjectName(u"Editeurs"_s);
  CreerEditeurs(editeurs);
  zoneEditeurs->setWidget(editeurs);
  bas->addWidget(zoneEditeurs);
}

// Builds the editors from the two name tables. Each handler first tests FRemplissage, so that it
// reacts to the user and stays silent while RafraichirProprietes fills the values.
void TFicheEspionStructureF11::CreerEditeurs(QWidget* AParent) {
  auto* grille = new QGridLayout(AParent);
  grille->setContentsMargins(2, 2, 2, 2);
  grille->setSpacing(1);
  for (qsizetype i = 0; i < NomsBoitesEspion.size(); ++i) {
    auto* boite = new TQzCheckBox(AParent);
    boite->SetCaption(NomsBoitesEspion[i]);
    boite->setObjectName(NomsBoitesEspion[i]);
    // Row i / 4, column i % 4: "seClient", index 9, goes to row 2, column 1. The eleven boxes fill
    // rows 0 to 2, which is why the numbers start at row 3.
    grille->addWidget(boite, static_cast<int>(i / 4), static_cast<int>(i % 4));
    const QString nom = NomsBoitesEspion[i];
    if (nom.startsWith(u"se"_s))
      boite->OnClick = [this](QObject*) {
        // Queued, not called directly: the style change runs pending events and rebuilds the
        // selection, which has to wait until the box has finished handling its click.
        if (!FRemplissage)
          QMetaObject::invokeMethod(this, [this] { AppliquerStyleElementsSelection(); }, Qt::QueuedConnection);
      };
    else
      boite->OnClick = [this, boite](QObject*) {
        if (!FRemplissage) AppliquerBoite(boite);
      };
  }
  for (qsizetype i = 0; i < NomsNombresEspion.size(); ++i) {
    const QString nom = NomsNombresEspion[i];
    const bool position = nom == u"Left"_s || nom == u"Top"_s;
    // Positions may be negative, for a control placed partly outside its parent; sizes, margins
    // and paddings start at 0. The font size stays between 5 and 72 points.
    auto* nombre = nom == u"FontSize"_s ? new TNombreEspion(AParent, 5, 72)
                                        : new TNombreEspion(AParent, position ? -10000 : 0, 10000);
    nombre->setObjectName(nom);
    auto* libelle = new QLabel(nom, AParent);
    // Two numbers to a row, each with its label on the left: "PaddingBottom", index 11, goes to
    // row 8 with its label in column 2 and its editor in column 3.
    const int ligne = 3 + static_cast<int>(i / 2);
    grille->addWidget(libelle, ligne, static_cast<int>(i % 2) * 2);
    grille->addWidget(nombre, ligne, static_cast<int>(i % 2) * 2 + 1);
    nombre->OnChange = [this, nom, nombre](QObject*) {
      if (FRemplissage) return;
      // The font size is applied on its own, so changing it on several controls does not also give
      // them the displayed bounds and margins.
      if (nom == u"FontSize"_s) {
        AppliquerEditeur([nombre](QWidget* AControle) {
          QFont police = AControle->font();
          police.setPointSize(nombre->Valeur());
          AControle->setFont(police);
        }, false);
        return;
      }
      // Any other number writes the whole displayed set, not just the one edited. With several
      // controls selected, they all receive the same bounds, margins and, for window controls,
      // paddings.
      AppliquerEditeur([this](QWidget* AControle) {
        AControle->setGeometry(EditeurNombre(u"Left"_s)->Valeur(), EditeurNombre(u"Top"_s)->Valeur(),
                               EditeurNombre(u"Width"_s)->Valeur(), EditeurNombre(u"Height"_s)->Valeur());
        DefinirMarges(AControle,
                      QMargins(EditeurNombre(u"MarginLeft"_s)->Valeur(), EditeurNombre(u"MarginTop"_s)->Valeur(),
                               EditeurNombre(u"MarginRight"_s)->Valeur(), EditeurNombre(u"MarginBottom"_s)->Valeur()),
                      Editeur(u"AlignWithMargins"_s)->Checked());
        // Paddings are kept to window controls, the same condition that enables their editors in
        // RafraichirProprietes.
        if (EstControleFenetre(AControle))
          AControle->setContentsMargins(EditeurNombre(u"PaddingLeft"_s)->Valeur(), EditeurNombre(u"PaddingTop"_s)->Valeur(),
                                        EditeurNombre(u"PaddingRight"_s)->Valeur(),
                                        EditeurNombre(u"PaddingBottom"_s)->Valeur());
        AControle->update();
      }, false);
      // The refresh may have shown the overlay and raised the form; the focus is given back to the
      // number so that typing can go on.
      nombre->setFocus();
    };
  }
  // The half sum is rounded up: 13 numbers take 7 rows, 3 to 9, and the alignment starts at row
  // 10. A name added to the table pushes the rest down by itself.
  const int ligne = 3 + static_cast<int>((NomsNombresEspion.size() + 1) / 2);
  FComboAlignement = new TQzComboBox(AParent);
  FComboAlignement->setObjectName(u"Align"_s);
  // Items are added in the order of the TAlign values from 0, so that an index converts directly
  // to an alignment and back.
  for (int32_t a = 0; a <= static_cast<int32_t>(TAlign::alCustom); ++a)
    FComboAlignement->addItem(NomAlignement(static_cast<TAlign>(a)));
  QObject::connect(FComboAlignement, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
    // An index of -1 means that no item is selected and must not be converted to an alignment.
    if (FRemplissage || AIndex < 0) return;
    AppliquerEditeur([AIndex](QWidget* AControle) { DefinirAlignement(AControle, static_cast<TAlign>(AIndex)); }, false);
  });
  grille->addWidget(FComboAlignement, ligne, 0, 1, 2);
  // Builds one colour row, for the font or the background. The field shows the colour's name and
  // is written by RafraichirProprietes under the name given here; the button starts the choice.
  const auto couleur = [this, AParent](const QString& ANom, bool APolice) {
    auto* champ = new TQzEdit(AParent);
    champ->setObjectName(ANom);
    champ->setReadOnly(true);
    champ->installEventFilter(this);
    auto* choisir = new QPushButton(u"…"_s, AParent);
    QObject::connect(choisir, &QPushButton::clicked, this, [this, APolice] { ChoisirCouleur(APolice); });
    auto* ligneCouleur = new QHBoxLayout;
    ligneCouleur->addWidget(new QLabel(APolice ? u"Font"_s : u"Color"_s, AParent));
    ligneCouleur->addWidget(champ, 1);
    ligneCouleur->addWidget(choisir);
    return ligneCouleur;
  };
  grille->addLayout(couleur(u"CouleurFond"_s, false), ligne, 2, 1, 2);
  grille->addLayout(couleur(u"CouleurPolice"_s, true), ligne + 1, 0, 1, 4);
  grille->addWidget(new QLabel(u" Informations affichées en surimpression pour le ctrl sélectionné"_s, AParent),
                    ligne + 2, 0, 1, 4);
  FComboSurimpression = new TQzComboBox(AParent);
  FComboSurimpression->setObjectName(u"ModeSurimpression"_s);
  for (int32_t m = 0; m < NombreModesSurimpression; ++m) FComboSurimpression->addItem(LibelleModeSurimpression(m));
  // The stored mode is selected before the connection is made. ChoisirModeSurimpression ends in
  // RafraichirProprietes, which uses FSurimpression, and the constructor creates that object after
  // the controls.
  FComboSurimpression->setCurrentIndex(FParametres.ModeSurimpression);
  QObject::connect(FComboSurimpression, &QComboBox::currentIndexChanged, this,
                   [this](int AIndex) { ChoisirModeSurimpression(AIndex); });
  grille->addWidget(FComboSurimpression, ligne + 3, 0, 1, 4);
  grille->setRowStretch(ligne + 4, 1);
}

void TFicheEspionStructureF11::CreerMenuArbre() {
  auto* menu = new TQzPopupMenu(FArbre);
  FMenuArbre = menu;
  menu->AjouterItem(u"BringToFront"_s, [this](QObject*) {
    // The order concerns siblings inside a parent, so a window without a parent is left alone.
    if (QWidget* c = ControleCourant(); c && c->parentWidget()) c->raise();
  });
  menu->AjouterItem(u"SendToBack"_s, [this](QObject*) {
    if (QWidget* c = ControleCourant(); c && c->parentWidget()) c->lower();
  });
  menu->AjouterItem(u"Remove size constraints"_s, [this](QObject*) {
    for (QWidget* c : ControlesSelectionnes())
      if (EstControleFenetre(c)) {
        // Both limits are lifted: 0 is the smallest size, and QWIDGETSIZE_MAX is Qt's value for
        // "no maximum". This applies to the whole selection, unlike the two order commands above.
        c->setMinimumSize(0, 0);
        c->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      }
  });
  menu->addSeparator();
  menu->AjouterItem(u"Expand Childs"_s, [this](QObject*) {
    if (const uint32_t n = FArbre->NoeudSelectionne()) FArbre->DeployerNoeud(n, true);
  });
  menu->AjouterItem(u"Export Childs"_s, [this](QObject*) {
    QFileDialog dialogue(this);
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    // A cancelled dialog gives an empty name, and nothing is exported.
    const QString fichier =
        ExecuterDialogue(dialogue) == QDialog::Accepted ? dialogue.selectedFiles().value(0) : QString();
    if (!fichier.isEmpty()) ExporterFils(fichier);
  });
  menu->addSeparator();
  // Left empty here; RemplirCommandesDebug refills it for each control that becomes current.
  FMenuCommandes = menu->addMenu(u"Commandes debug"_s);
  FArbre->SetMenuContextuel(menu);
}

void TFicheEspionStructureF11::Disposer() {
  // A resize event can arrive while the constructor is still creating the panels; the layout then
  // waits for the constructor's own call.
  if (!FSeparateur || !FPanneauBas) return;
  // The bottom panel keeps its 220 pixels as long as the form is that high: at 800 the tree and
  // the information pane get 580. Below 220 the bottom panel takes the whole height and the upper
  // part none.
  const int32_t bas = std::min(HauteurPanneauBasEspion, height());
  FSeparateur->setGeometry(0, 0, width(), height() - bas);
  FPanneauBas->setGeometry(0, height() - bas, width(), bas);
  // The boxes take two rows when they do not fit in one.
  if (FPanneauCases)
    FPanneauCases->setFixedHeight(FPanneauCases->width() < FPanneauCases->sizeHint().width() ? 2 * HauteurCasesEspion
                                                                                              : HauteurCasesEspion);
}

void TFicheEspionStructureF11::resizeEvent(QResizeEvent* AEvenement) {
  TQzSkinForm::resizeEvent(AEvenement);
  Disposer();
}

// The tree is rebuilt at each showing, as the inspected controls may have changed since the last
// one.
void TFicheEspionStructureF11::showEvent(QShowEvent* AEvenement) {
  TQzSkinForm::showEvent(AEvenement);
  DemanderReconstruction();
}

void TFicheEspionStructureF11::keyPressEvent(QKeyEvent* AEvenement) {
  if (AEvenement->key() == Qt::Key_Escape) {
    // Closing goes through closeEvent, which hides the overlay and ends the modal loop.
    close();
    return;
  }
  TQzSkinForm::keyPressEvent(AEvenement);
}

void TFicheEspionStructureF11::closeEvent(QCloseEvent* AEvenement) {
  TQzSkinForm::closeEvent(AEvenement);
  if (FSurimpression) FSurimpression->hide();
  // FBoucle is null outside AfficherModal; inside, this is what lets the modal call return.
  if (FBoucle) FBoucle->exit();
}

void TFicheEspionStructureF11::AfficherModal() {
  // The guarded pointer tells whether the form survived the loop. Once it is null, no member may
  // be touched any more.
  QPointer<TFicheEspionStructureF11> moi(this);
  setWindowModality(Qt::ApplicationModal);
  QEventLoop boucle;
  // Points to a local object: it has to be reset before this method returns, or a later closeEvent
  // would call a loop that no longer exists.
  FBoucle = &boucle;
  show();
  // Until it closes or the program's end is asked; the peers' calls are served meanwhile.
  ExecuterBoucleModale(boucle, [&moi] { return !moi || !moi->isVisible(); });
  if (!moi) return;
  FBoucle = nullptr;
  // The loop may also end for another reason than closing, with the form still on screen; form and
  // overlay are then hidden here.
  if (isVisible()) hide();
  if (FSurimpression) FSurimpression->hide();
}

// ---- Tree ---------------------------------------------------------------------------------------------------

void TFicheEspionStructureF11::DemanderReconstruction() {
  // The wait cursor is stacked here and removed at the end of SurReconstruire: one restore for one
  // queued call. An early return added there would leave it in place.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Queued, so that the show event or the button click that asked for it ends before the tree is
  // emptied and refilled.
  QMetaObject::invokeMethod(this, [this] { SurReconstruire(); }, Qt::QueuedConnection);
}

void TFicheEspionStructureF11::SurReconstruire() {
  ReconstruireArbre();
  // The control under the pointer is selected first. A control kept for reselection then takes its
  // place; its number is 0, and skipped, when there is none or when it is no longer listed.
  CliquerBouton(1);
  if (FNoeudAReselectionner) SelectionnerNoeud(FNoeudAReselectionner);
  FArbre->setFocus();
  QApplication::restoreOverrideCursor();
}

// The single passage from a tree number to a live control. It answers nullptr for number 0, an
// unknown node, data of another type and a control destroyed since the tree was built, so callers
// have one case to test.
QWidget* TFicheEspionStructureF11::ControleDeNoeud(uint32_t ANumero) const {
  TypeTreeNode noeud;
  if (!ANumero || !FArbre->LireNoeud(ANumero, noeud)) return nullptr;
  const auto* donnee = dynamic_cast<const TDonneeNoeud*>(noeud.Data);
  return donnee ? donnee->Controle.data() : nullptr;
}

// Searches node by node, so the cost grows with the tree. 0 means not found, null included, and is
// not a valid node number.
uint32_t TFicheEspionStructureF11::NoeudDeControle(const QWidget* AControle) const {
  if (!AControle) return 0;
  for (uint32_t numero : FArbre->GetNumerosNoeuds())
    if (ControleDeNoeud(numero) == AControle) return numero;
  return 0;
}

QWidget* TFicheEspionStructureF11::ControleCourant() const { return ControleDeNoeud(FArbre->NoeudSelectionne()); }

// Nodes whose control has been destroyed are left out, so the result can be shorter than the
// tree's selection. The pointers are plain ones and hold as long as no control is deleted.
std::vector<QWidget*> TFicheEspionStructureF11::ControlesSelectionnes() const {
  std::vector<QWidget*> controles;
  for (uint32_t numero : FArbre->GetNoeudsSelectionnes())
    if (QWidget* c = ControleDeNoeud(numero)) controles.push_back(c);
  return controles;
}

// Number 0 clears the selection. This is how a remembered node that is not in the tree, such as a
// hidden focus control, ends up selecting nothing.
void TFicheEspionStructureF11::SelectionnerNoeud(uint32_t ANumero) {
  if (ANumero == 0)
    FArbre->SelectionnerNoeuds({});
  else
    FArbre->AfficherEtSelectionnerNoeud(ANumero);
  // A selection made by the code tells the tree's change handler nothing: the panels follow it here.
  SurChangementNoeud(FArbre->NoeudSelectionne());
}

void TFicheEspionStructureF11::ReconstruireArbre() {
  {
    TQzCustomSkinListe::TGardeMiseAJour garde(FArbre);
    // The rows go before FDonnees is cleared, because they point into the data it owns.
    FArbre->ViderArbre();
    FDonnees.clear();
    // Climbs to the ancestor without a parent, past the control's own window if that window has an
    // owner. The tree thus shows the whole family, not just the control's form.
    QWidget* sommet = FControleSousCurseur;
    while (sommet && sommet->parentWidget()) sommet = sommet->parentWidget();
    // The numbers belong to the former tree. AjouterNoeudControle sets them again when it meets
    // the control concerned; otherwise 0 remains and stands for "none".
    FNoeudSousCurseur = 0;
    FNoeudFocus = 0;
    FNoeudAReselectionner = 0;
    const std::function<void(QWidget*, uint32_t)> ajouter = [&](QWidget* AControle, uint32_t APere) {
      const uint32_t numero = AjouterNoeudControle(AControle, APere);
      // A control that was not listed cuts off its whole branch: its children are not visited.
      if (!numero) return;
      if (EstControleFenetre(AControle))
        for (QWidget* enfant : ControlesEnfants(AControle)) ajouter(enfant, numero);
    };
    if (sommet) ajouter(sommet, 0);
    // The counters need the complete tree, since each node counts its descendants; they cannot be
    // worked out while nodes are still being added.
    if (FArbre->NombreNoeuds() > 0) ParcoursNoeuds(FArbre->PremierNoeud(), [this](uint32_t n) { CompleterCompteurs(n); });
  }
  FBoutons[3]->setToolTip(Format(HintsBoutonsEspion[3], {FArbre->NiveauMax()}));
  FLigneStatut = LigneStatutEspionProcessus();
  FStatut->setText(FLigneStatut);
}

// Adds one node and answers its number, or 0 when the control is invisible and invisibles are not
// wanted. The anomalies become prefixes, markers and colours, and for colours the last assignment
// wins.
uint32_t TFicheEspionStructureF11::AjouterNoeudControle(QWidget* AControle, uint32_t ANoeudPere) {
  const bool visible = EstVisibleALEcran(AControle);
  if (!visible && !FParametres.AvecInvisibles) return 0;
  QString caption = NomOuPasDeNom(AControle) + u": "_s + NomClasseControle(AControle);
  TypeTreeNode noeud = TypeTreeNode::DefaultTreeNode(QString(), nullptr);
  const bool hors = EstHorsZoneVisibleParent(AControle);
  const bool delegue = EstDelegueNonPlace(AControle);
  if (visible) {
    if (hors) {
      // Prefixes are put in front one after the other: a control with both anomalies reads
      // "DELEGATE - MASQUE - " followed by its name and class.
      caption = u"MASQUE - "_s + caption;
      noeud.LeftImageIndex << mqMasque;
      noeud.FontColor = CouleurRouge(false);
    }
    if (delegue) {
      caption = u"DELEGATE - "_s + caption;
      noeud.LeftImageIndex << mqDelegue;
      noeud.FontColor = CouleurRouge(false);
    }
    // Comes after the anomalies, so the green of a window or frame covers their red; the markers
    // added above remain and still tell of them.
    if (AControle->isWindow() || dynamic_cast<const TQzCustomFrame*>(AControle)) {
      noeud.FontStyles = {TFontStyle::fsBold, TFontStyle::fsUnderline};
      noeud.FontColor = CouleurVerte(false);
      noeud.LeftImageIndex << mqFiche;
    }
    // The colour of a disabled control is applied when neither anomaly was found, so that it does
    // not cover their red.
    if (!AControle->isEnabled() && !hors && !delegue) noeud.FontColor = CouleurTexte(false);
  } else {
    caption = u"INVISIBLE - "_s + caption;
    noeud.FontColor = CouleurRouge(false);
  }
  if (EstControleFenetre(AControle)) {
    // Placed last among the colours: a desynchronised control is red even when it is also a form
    // or disabled.
    if (EstDesynchroniseVcl(AControle)) noeud.FontColor = CouleurRouge(false);
    if (ContientSeulAlClient(AControle)) noeud.LeftImageIndex << mqSeulAlClient;
    // Window controls accept a drop inside them, the same condition PeutDeposerSur tests when the
    // drop takes place.
    noeud.ActionDrop = TypeActionDrop{TypeActionDropElement::adDropIn};
  } else {
    noeud.ActionDrop = TypeActionDrop{TypeActionDropElement::adMovePos};
  }
  noeud.Caption = caption;
  // The vector owns the data through unique pointers, so its growth moves the pointers and not the
  // objects: the address given to the node stays valid until clear().
  FDonnees.push_back(CreerUnique<TDonneeNoeud>(AControle));
  noeud.Data = FDonnees.back().get();
  const uint32_t numero = FArbre->AjouterNoeudFils(ANoeudPere, noeud);
  if (AControle == FControleSousCurseur) FNoeudSousCurseur = numero;
  if (AControle == FControleFocus) FNoeudFocus = numero;
  if (AControle == FControleAReselectionner) FNoeudAReselectionner = numero;
  return numero;
}

// A parent is handled before its children, and the children in the tree's order. ExporterFils
// depends on this to write an indented outline.
void TFicheEspionStructureF11::ParcoursNoeuds(uint32_t ANumero, const std::function<void(uint32_t)>& AAction) {
  AAction(ANumero);
  for (uint32_t fils : FArbre->GetListeFils(ANumero)) ParcoursNoeuds(fils, AAction);
}

// Answers 0 for a node that cannot be read, the same value as for a node really at level 0.
int32_t TFicheEspionStructureF11::NiveauNoeud(uint32_t ANumero) {
  TypeTreeNode noeud;
  return FArbre->LireNoeud(ANumero, noeud) ? noeud.Level : 0;
}

// Counts all the descendants, not just the direct children, and finds their deepest level. A level
// 1 node with two children, one of which has a child at level 3, stores 3, 1, 3. A leaf keeps its
// caption as it is.
void TFicheEspionStructureF11::CompleterCompteurs(uint32_t ANoeud) {
  TypeTreeNode noeud;
  if (!FArbre->LireNoeud(ANoeud, noeud)) return;
  int32_t nombre = 0;
  int32_t profondeur = 0;
  for (uint32_t fils : FArbre->GetListeFils(ANoeud))
    ParcoursNoeuds(fils, [&](uint32_t n) {
      ++nombre;
      profondeur = std::max(profondeur, NiveauNoeud(n));
    });
  if (nombre <= 0) return;
  // The text is appended to the caption, so this must run once per node after each rebuild; a
  // second pass would add a second counter.
  noeud.Caption += TexteCompteur(nombre, noeud.Level, profondeur);
  noeud.RareModifiable().Numeros = {static_cast<uint32_t>(nombre), static_cast<uint32_t>(noeud.Level), static_cast<uint32_t>(profondeur)};
  // noeud is a copy read from the tree: without this call the caption and the numbers would be
  // lost.
  FArbre->ModifierNoeud(ANoeud, noeud);
}

// The numbers are those given to the buttons in CreerControles. SurReconstruire also calls it with
// 1 to select the control under the pointer.
void TFicheEspionStructureF11::CliquerBouton(int32_t AIndex) {
  switch (AIndex) {
    case 0:
      SelectionnerNoeud(FNoeudFocus);
      break;
    case 1:
      SelectionnerNoeud(FNoeudSousCurseur);
      break;
    case 2:
      SelectionnerAnomalies();
      break;
    case 3:
      AfficherNoeudLePlusProfond();
      break;
    case 4:
      FParametres.AvecInvisibles = !FParametres.AvecInvisibles;
      FBoutons[4]->SetEnfonceSansEvenement(FParametres.AvecInvisibles);
      // The control is remembered, not its node number, because the rebuild empties the tree and
      // numbers the nodes again.
      FControleAReselectionner = ControleCourant();
      DemanderReconstruction();
      break;
    default:
      break;
  }
}

void TFicheEspionStructureF11::SelectionnerAnomalies() {
  std::vector<uint32_t> retenus;
  for (uint32_t numero : FArbre->GetNumerosNoeuds()) {
    TypeTreeNode noeud;
    if (!FArbre->LireNoeud(numero, noeud) || noeud.LeftImageIndex.isEmpty()) continue;
    // The form marker alone is no anomaly. A node with mqMasque and mqFiche is kept, one with just
    // mqFiche is passed over, and so is an invisible control that is red but carries no marker.
    if (noeud.LeftImageIndex == QList<int32_t>{mqFiche}) continue;
    retenus.push_back(numero);
  }
  if (retenus.empty()) MessageInformation(u"Aucun conseil disponible dans cet arbre"_s, u"Suggestions"_s);
  // Also runs after the message, with an empty list: the previous selection is cleared when
  // nothing was found.
  FArbre->SelectionnerNoeuds(retenus);
  SurChangementNoeud(FArbre->NoeudSelectionne());
}

void TFicheEspionStructureF11::AfficherNoeudLePlusProfond() {
  FArbre->SelectionnerNoeuds({});
  const int32_t profondeur = FArbre->NiveauMax();
  // When several nodes share the deepest level, the first one in the tree's numbering is selected.
  for (uint32_t numero : FArbre->GetNumerosNoeuds())
    if (NiveauNoeud(numero) == profondeur) {
      SelectionnerNoeud(numero);
      return;
    }
}

// The main form cannot be given a parent, so its node does not start a drag.
bool TFicheEspionStructureF11::PeutGlisser(const QWidget* AControle) {
  return AControle && AControle != FichePrincipale();
}

bool TFicheEspionStructureF11::PeutDeposerSur(const QWidget* ADestination) {
  return ADestination && EstControleFenetre(ADestination);
}

void TFicheEspionStructureF11::ChangerParentNoeud(uint32_t AOrigine, uint32_t ADestination) {
  QWidget* controle = ControleDeNoeud(AOrigine);
  QWidget* destination = ControleDeNoeud(ADestination);
  // Windows without a parent are not moved, nor is a control dropped on itself, which Qt does not
  // allow as its own parent.
  if (!controle || !destination || !controle->parentWidget() || controle == destination) return;
  // Read before setParent, which hides the widget. isHidden gives the control's own state, so a
  // control that is unseen merely because its parent is hidden gets shown again.
  const bool visible = !controle->isHidden();
  controle->setParent(destination);
  controle->setVisible(visible);
}

// Writes the selected node and its descendants, one caption per line. It answers false when
// nothing is selected or the file cannot be opened; an existing file is replaced.
bool TFicheEspionStructureF11::ExporterFils(const QString& AFichier) {
  const uint32_t courant = FArbre->NoeudSelectionne();
  if (!courant) return false;
  QFile fichier(AFichier);
  if (!fichier.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) return false;
  QTextStream flux(&fichier);
  const int32_t base = NiveauNoeud(courant);
  ParcoursNoeuds(courant, [&](uint32_t n) {
    TypeTreeNode noeud;
    FArbre->LireNoeud(n, noeud);
    // Four spaces per level below the selected node, which itself starts at the margin: with a
    // base of 2, a level 4 node is indented by 8.
    flux << QString(4 * (noeud.Level - base), u' ') << noeud.Caption << u'\n';
  });
  return true;
}

// The number received is not used: both refreshes ask the tree for its current node, so the
// handler can be called after any change of selection, whatever number is passed.
void TFicheEspionStructureF11::SurChangementNoeud(uint32_t) {
  RafraichirProprietes();
  RefreshInfosDebug();
  // A shown search box keeps the focus the user is typing in.
  if (FArbre->RechercheVisible() || !FArbre->isVisible()) return;
  FArbre->setFocus();
}

// ---- Properties ---------------------------------------------------------------------------------------------

QString TFicheEspionStructureF11::UniteClasse(const QWidget* AControle) {
  return AControle ? UniteDeClasse(NomClasseControle(AControle)) : QString();
}

// Answers the unit of the nearest window or frame, starting with the control itself. A null
// control skips the loop and gives an empty text.
QString TFicheEspionStructureF11::UniteFiche(const QWidget* AControle) {
  for (const QWidget* w = AControle; w; w = w->parentWidget())
    if (w->isWindow() || dynamic_cast<const TQzCustomFrame*>(w)) return UniteClasse(w);
  return UniteClasse(AControle);
}

// Gives what the field displays, that is, the state of the last refresh and not a new reading of
// the control. An unknown name gives an empty text.
QString TFicheEspionStructureF11::TexteChamp(const QString& ANom) const {
  const auto* champ = findChild<QLineEdit*>(ANom);
  return champ ? champ->text() : QString();
}

// Callers use the result without a test, so the name must be one from NomsBoitesEspion; the same
// goes for EditeurNombre with NomsNombresEspion.
TQzCheckBox* TFicheEspionStructureF11::Editeur(const QString& ANom) const { return findChild<TQzCheckBox*>(ANom); }

TNombreEspion* TFicheEspionStructureF11::EditeurNombre(const QString& ANom) const {
  return findChild<TNombreEspion*>(ANom);
}

void TFicheEspionStructureF11::RafraichirProprietes() {
  QWidget* controle = ControleCourant();
  // Without a control the overlay disappears, but the fields keep the values of the previous one.
  if (!controle) {
    FSurimpression->hide();
    return;
  }
  RendreVisibleDansDefilements(controle);
  if (FParametres.ModeSurimpression == ModeSansSurimpression) {
    FSurimpression->hide();
  } else {
    FSurimpression->show();
    FSurimpression->DessinerSurimpression(controle, FParametres.ModeSurimpression);
    // The overlay has just been shown and may cover the inspector, which is put back in front.
    raise();
  }
  // From here to the reset below, the handlers of the boxes, numbers and alignment list do
  // nothing. A return added in between would leave the editors without effect.
  FRemplissage = true;
  const auto ecrire = [this](const QString& ANom, const QString& ATexte) {
    if (auto* champ = findChild<QLineEdit*>(ANom)) champ->setText(ATexte);
  };
  ecrire(u"Unit"_s, UniteFiche(controle));
  ecrire(u"ClassUnit"_s, UniteClasse(controle));
  ecrire(u"Name"_s, NomOuPasDeNom(controle));
  ecrire(u"Class"_s, ChaineClasses(controle, u"QWidget"_s));
  const QWidget* proprietaire = controle->parentWidget();
  ecrire(u"Owner"_s, proprietaire ? Format(u"%s :%s", {NomOuPasDeNom(proprietaire), NomClasseControle(proprietaire)})
                                  : u"nil"_s);
  FLignes.Vider();
  const TAlign alignement = Alignement(controle);
  // An aligned control has its bounds along the filled side set by its parent. With alTop, Left
  // and Width are locked while Top and Height can be edited; with alLeft it is the reverse, and
  // alClient locks all four.
  const bool horizontalFixe = alignement == TAlign::alTop || alignement == TAlign::alBottom || alignement == TAlign::alClient;
  const bool verticalFixe = alignement == TAlign::alLeft || alignement == TAlign::alRight || alignement == TAlign::alClient;
  EditeurNombre(u"Left"_s)->setEnabled(!horizontalFixe);
  EditeurNombre(u"Width"_s)->setEnabled(!horizontalFixe);
  EditeurNombre(u"Top"_s)->setEnabled(!verticalFixe);
  EditeurNombre(u"Height"_s)->setEnabled(!verticalFixe);
  const bool fenetre = EstControleFenetre(controle);
  TQzCheckBox* avecMarges = Editeur(u"AlignWithMargins"_s);
  avecMarges->setEnabled(alignement != TAlign::alNone);
  const QMargins marges = MargesAlignement(controle);
  // Ticked as soon as one margin is not zero. The four margin editors below take their enabled
  // state from this box, so it must be set before them.
  avecMarges->SetChecked(!marges.isNull());
  Editeur(u"DoubleBuffered"_s)->setEnabled(fenetre);
  // Shown as the opposite of WA_PaintOnScreen, just as AppliquerBoite writes it: a widget that
  // paints straight to the screen bypasses Qt's back buffer.
  Editeur(u"DoubleBuffered"_s)->SetChecked(fenetre && !controle->testAttribute(Qt::WA_PaintOnScreen));
  auto* zone = dynamic_cast<QAbstractScrollArea*>(controle);
  auto* liste = dynamic_cast<TQzCustomSkinListe*>(controle);
  TQzCheckBox* hscroll = Editeur(u"HScroll"_s);
  TQzCheckBox* vscroll = Editeur(u"VScroll"_s);
  hscroll->setEnabled(zone || liste);
  vscroll->setEnabled(zone || liste);
  // Qt scroll areas are tested before the program's own lists, in the same order as in
  // AppliquerBoite, so that reading and writing concern the same bars.
  if (zone) {
    hscroll->SetChecked(zone->horizontalScrollBar()->isVisible());
    vscroll->SetChecked(zone->verticalScrollBar()->isVisible());
  } else if (liste) {
    hscroll->SetChecked(liste->ScrollBars() == TScrollStyle::ssHorizontal || liste->ScrollBars() == TScrollStyle::ssBoth);
    vscroll->SetChecked(liste->ScrollBars() == TScrollStyle::ssVertical || liste->ScrollBars() == TScrollStyle::ssBoth);
  } else {
    hscroll->SetChecked(false);
    vscroll->SetChecked(false);
  }
  TQzCheckBox* autosize = Editeur(u"Autosize"_s);
  const TypeAutoSizeEspion autoTaille = AutoSizeEspion(controle);
  autosize->setEnabled(autoTaille.Applicable);
  autosize->SetChecked(autoTaille.Actif);
  for (const QString& nom : {u"MarginLeft"_s, u"MarginTop"_s, u"MarginRight"_s, u"MarginBottom"_s})
    EditeurNombre(nom)->setEnabled(avecMarges->Checked());
  for (const QString& nom : {u"PaddingLeft"_s, u"PaddingTop"_s, u"PaddingRight"_s, u"PaddingBottom"_s})
    EditeurNombre(nom)->setEnabled(fenetre);
  const QRect bornes = controle->geometry();
  EditeurNombre(u"Left"_s)->SetValeur(bornes.x());
  EditeurNombre(u"Top"_s)->SetValeur(bornes.y());
  EditeurNombre(u"Width"_s)->SetValeur(bornes.width());
  EditeurNombre(u"Height"_s)->SetValeur(bornes.height());
  EditeurNombre(u"MarginLeft"_s)->SetValeur(marges.left());
  EditeurNombre(u"MarginTop"_s)->SetValeur(marges.top());
  EditeurNombre(u"MarginRight"_s)->SetValeur(marges.right());
  EditeurNombre(u"MarginBottom"_s)->SetValeur(marges.bottom());
  const QMargins padding = fenetre ? controle->contentsMargins() : QMargins();
  EditeurNombre(u"PaddingLeft"_s)->SetValeur(padding.left());
  EditeurNombre(u"PaddingTop"_s)->SetValeur(padding.top());
  EditeurNombre(u"PaddingRight"_s)->SetValeur(padding.right());
  EditeurNombre(u"PaddingBottom"_s)->SetValeur(padding.bottom());
  EditeurNombre(u"FontSize"_s)->SetValeur(controle->font().pointSize());
  // WA_ForceDisabled carries the control's own state. isEnabled would also be false under a
  // disabled parent, and the box would then show a setting that is not the control's.
  Editeur(u"Enabled"_s)->SetChecked(!controle->testAttribute(Qt::WA_ForceDisabled));
  // Like Enabled, this is the control's own flag: a control in a hidden parent still shows as
  // visible.
  Editeur(u"Visible"_s)->SetChecked(!controle->isHidden());
  // A control without the property counts as showing its hint.
  Editeur(u"ShowHint"_s)->SetChecked(!controle->property("ShowHint").isValid() || controle->property("ShowHint").toBool());
  const TStyleElements style = StyleElementsDe(controle);
  Editeur(u"seBorder"_s)->SetChecked(style.Contient(TStyleElement::seBorder));
  Editeur(u"seClient"_s)->SetChecked(style.Contient(TStyleElement::seClient));
  Editeur(u"seFont"_s)->SetChecked(style.Contient(TStyleElement::seFont));
  // The index equals the TAlign value, from the way the list was filled. This raises the change
  // signal, which FRemplissage stops.
  FComboAlignement->setCurrentIndex(static_cast<int>(alignement));
  AfficherTexteEdite();
  RemplirLignesProprietes(controle, FLignes);
  // Read through the control's own roles, as ChoisirCouleur writes them: two controls may take
  // their background from different palette entries.
  const TColor fond = QColorVersTColor(controle->palette().color(controle->backgroundRole()));
  const TColor police = QColorVersTColor(controle->palette().color(controle->foregroundRole()));
  ecrire(u"CouleurFond"_s, NomJeuCouleurs(fond));
  ecrire(u"CouleurPolice"_s, NomJeuCouleurs(police));
  // Lowered after the last editor has been written; the HTML view below has no handler that
  // changes the control.
  FRemplissage = false;
  FHtmlProprietes = FLignes.Html();
  FViewerProprietes->SetHTMLString(FHtmlProprietes);
}

// Shows the property chosen in the combo box. It also runs at each property refresh, so a text
// typed but not applied is replaced by the control's own.
void TFicheEspionStructureF11::AfficherTexteEdite() {
  QWidget* controle = ControleCourant();
  if (!controle || !FTexteEdite) return;
  switch (FComboTexte->currentIndex()) {
    case 0:
      FTexteEdite->setPlaceholderText(u"<pas de caption défini>"_s);
      FTexteEdite->setText(CaptionControleEspion(controle));
      break;
    case 1:
      FTexteEdite->setPlaceholderText(u"<pas de hint défini>"_s);
      FTexteEdite->setText(controle->toolTip());
      break;
    default:
      FTexteEdite->setPlaceholderText(Espion_RS_PasDeNom.Texte());
      FTexteEdite->setText(controle->objectName());
      break;
  }
}

// Changes the current control alone, not the whole selection, then refreshes because the name also
// appears in the fields above.
void TFicheEspionStructureF11::AppliquerTexte() {
  QWidget* controle = ControleCourant();
  if (!controle) return;
  switch (FComboTexte->currentIndex()) {
    case 0:
      DefinirCaptionEspion(controle, FTexteEdite->text());
      break;
    case 1:
      controle->setToolTip(FTexteEdite->text());
      break;
    default:
      controle->setObjectName(FTexteEdite->text());
      break;
  }
  RafraichirProprietes();
}

void TFicheEspionStructureF11::ChoisirModeSurimpression(int32_t AMode) {
  // Also turns away the -1 the combo box reports when nothing is selected.
  if (AMode < 0 || AMode >= NombreModesSurimpression) return;
  FParametres.ModeSurimpression = static_cast<uint8_t>(AMode);
  if (FComboSurimpression->currentIndex() != AMode) {
    // When the mode comes from elsewhere than the list, moving the list would raise its signal and
    // call this method again; the blocker keeps it to one pass.
    const QSignalBlocker bloqueur(FComboSurimpression);
    FComboSurimpression->setCurrentIndex(AMode);
  }
  RafraichirProprietes();
}

// ---- Number editors ----

TNombreEspion::TNombreEspion(QWidget* AParent, int32_t AMin, int32_t AMax) : TQzSpinEdit(AParent) {
  // Makes the inherited decimal editor an integer one, with inclusive bounds given by the caller
  // and steps of 1.
  Edit()->SetValueType(TypeValueType::vtInteger);
  Edit()->SetMinValue(AMin);
  Edit()->SetMaxValue(AMax);
  SetIncrement(1);
  setMinimumHeight(20);
}

// Rounds to the nearest integer, halves away from zero: 12.6 gives 13, where a plain conversion
// would give 12.
int32_t TNombreEspion::Valeur() const { return static_cast<int32_t>(std::lround(Value())); }

void TNombreEspion::SetValeur(int32_t AValeur) {
  // An equal value is not written again, which spares the editor a needless change during
  // refreshes.
  if (AValeur != Valeur()) SetValue(AValeur);
}

// ---- Debug information --------------------------------------------------------------------------------------

void TFicheEspionStructureF11::AjouterSection(const QString& ATitre, const QString& AContenu) {
  FHtmlInfosDebug += SectionHtml(ATitre, AContenu);
}

void TFicheEspionStructureF11::CliquerCaseInfos(TQzCheckBox* ACase, bool AAlt) {
  if (AAlt) {
    // Alt leaves the clicked box ticked and clears the rest, even if the click itself had just
    // unticked it. No events are raised, or this method would be entered again for each box.
    for (TQzCheckBox* boite : FPanneauCases->findChildren<TQzCheckBox*>()) boite->SetCheckedSansEvenement(boite == ACase);
  }
  // The parameters are read again from all the boxes, since Alt may have changed several at once.
  // They are what GetParametres hands to the factory for the next opening.
  for (int32_t i = 0; i < NombreGenresDebug; ++i)
    FParametres.GenresAffiches[static_cast<size_t>(i)] = FCasesGenres[static_cast<size_t>(i)]->Checked();
  FParametres.AvecEfficience = FCaseEfficience->Checked();
  FParametres.AvecImages = FCaseImages->Checked();
  RefreshInfosDebug();
}

void TFicheEspionStructureF11::RefreshInfosDebug() {
  QWidget* controle = ControleCourant();
  if (!controle) return;
  // AjouterSection appends to this text, so it is emptied before each report and sent to the
  // viewer once, at the end.
  FHtmlInfosDebug.clear();
  if (FCaseEfficience->Checked()) AjouterSection(FCaseEfficience->Caption(), EfficienceHtml(controle));
  if (FCaseImages->Checked()) AjouterSection(u"Images"_s, InventaireImagesHtml(controle, false));
  RemplirCommandesDebug(controle);
  // The control's class opts in by also inheriting the interface; the cast finds it from a plain
  // QWidget. Other controls get the menu section alone.
  if (auto* infos = dynamic_cast<IInfoDebug*>(controle)) {
    const std::unique_ptr<TypeDicoDebug> rapport = infos->GetInfosDebug(FParametres.Genres());
    if (rapport) {
      // The wanted genres were passed in the request, yet each section is tested again: a report
      // may hold more than was asked for.
      for (auto it = rapport->Textes().cbegin(); it != rapport->Textes().cend(); ++it)
        if (FParametres.GenresAffiches[static_cast<size_t>(it.key())])
          AjouterSection(LibelleDebugGenerique(it.key()), it.value());
      // The control's own menu section has priority; the generic one is added when the report
      // holds none.
      if (!rapport->Contient(TypeDebugGenerique::dgInfosMenu)) AfficherInfosMenu(controle);
    }
  } else {
    AfficherInfosMenu(controle);
  }
  FViewerInfos->SetHTMLString(FHtmlInfosDebug);
}

void TFicheEspionStructureF11::AfficherInfosMenu(QWidget* AControle) {
  if (!FParametres.GenresAffiches[static_cast<size_t>(TypeDebugGenerique::dgInfosMenu)]) return;
  const QMenu* menu = nullptr;
  // A list is asked for its context menu first. Failing that, the first menu that is a direct
  // child of the control is taken; menus deeper down belong to other controls.
  if (auto* liste = dynamic_cast<TQzCustomSkinListe*>(AControle)) menu = liste->GetMenuContextuel();
  if (!menu) menu = AControle->findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
  if (menu) AjouterSection(LibelleDebugGenerique(TypeDebugGenerique::dgInfosMenu), TQzPopupMenu::MenuVersHTML(menu));
}

void TFicheEspionStructureF11::RemplirCommandesDebug(QWidget* AControle) {
  // Emptied before the cast, so the commands of the previous control disappear even when the new
  // one has none.
  FMenuCommandes->clear();
  auto* commandes = dynamic_cast<ICommandesDebug*>(AControle);
  if (!commandes) return;
  const std::unique_ptr<TDbgCommandList> liste = commandes->GetCommandesDebug();
  for (size_t i = 0; i < liste->Count(); ++i) {
    const TDbgCommand& commande = (*liste)[i];
    QAction* item = FMenuCommandes->addAction(commande.Name);
    item->setData(static_cast<int>(i));
    if (commande.Event) {
      // The list is freed when this method returns, so the handler is copied into the connection
      // and the command itself is not referred to.
      const TNotifyEvent evenement = commande.Event;
      QObject::connect(item, &QAction::triggered, item, [evenement, item] { evenement(item); });
    } else {
      // Just the index is kept: ExecuterCommandeDebug asks the control for its list again when the
      // item is chosen. A control must therefore return its commands in a stable order.
      QObject::connect(item, &QAction::triggered, this, [this, i] { ExecuterCommandeDebug(static_cast<int32_t>(i)); });
    }
  }
}

void TFicheEspionStructureF11::ExecuterCommandeDebug(int32_t AIndex) {
  auto* commandes = dynamic_cast<ICommandesDebug*>(ControleCourant());
  if (!commandes) return;
  const std::unique_ptr<TDbgCommandList> liste = commandes->GetCommandesDebug();
  // The current control may have changed since the menu was filled, or return a shorter list; an
  // index outside it is ignored.
  if (AIndex < 0 || static_cast<size_t>(AIndex) >= liste->Count()) return;
  const TDbgCommand commande = (*liste)[static_cast<size_t>(AIndex)];
  // Execute comes before the class name: a command with both runs its function and opens no
  // source. One with neither does nothing.
  if (commande.Execute)
    commande.Execute(commande);
  else if (!commande.ClassName.isEmpty())
    OuvrirSourceClasse(commande.ClassName);
}

// ---- Editing ------------------------------------------------------------------------------------------------

void TFicheEspionStructureF11::AppliquerEditeur(const std::function<void(QWidget*)>& AChangement, bool ARepeindreArbre) {
  // The selection is copied to a list of plain pointers first, so AChangement may alter controls
  // but must not destroy a selected one.
  for (QWidget* controle : ControlesSelectionnes()) AChangement(controle);
  // Asked for by Enabled and Visible alone; the other changes pass false.
  if (ARepeindreArbre) FArbre->Redessiner();
  RafraichirProprietes();
}

// Finds the property from the box's object name and gives its new state to the whole selection.
// The boxes with the prefix "se" do not come here.
void TFicheEspionStructureF11::AppliquerBoite(TQzCheckBox* ABoite) {
  const QString nom = ABoite->objectName();
  const bool coche = ABoite->Checked();
  if (nom == u"Enabled"_s) {
    AppliquerEditeur([coche](QWidget* c) { c->setEnabled(coche); }, true);
  } else if (nom == u"Visible"_s) {
    AppliquerEditeur([coche](QWidget* c) { c->setVisible(coche); }, true);
  } else if (nom == u"ShowHint"_s) {
    AppliquerEditeur([coche](QWidget* c) {
      if (auto* label = dynamic_cast<TQzCustomLabel*>(c))
        label->SetShowHint(coche);
      else
        c->setProperty("ShowHint", coche);
    }, false);
  } else if (nom == u"AlignWithMargins"_s) {
    // Each control keeps its own margins; just the flag that says whether to use them is common.
    AppliquerEditeur([coche](QWidget* c) { DefinirMarges(c, MargesAlignement(c), coche); }, false);
  } else if (nom == u"Autosize"_s) {
    AppliquerEditeur([coche](QWidget* c) { DefinirAutoSizeEspion(c, coche); }, false);
  } else if (nom == u"DoubleBuffered"_s) {
    AppliquerEditeur([coche](QWidget* c) {
      if (EstControleFenetre(c)) c->setAttribute(Qt::WA_PaintOnScreen, !coche);
    }, false);
  } else if (nom == u"HScroll"_s || nom == u"VScroll"_s) {
    // Both boxes are read whichever was clicked, as the two bars are set together: a click on
    // HScroll also applies the state shown by VScroll.
    const bool h = Editeur(u"HScroll"_s)->Checked();
    const bool v = Editeur(u"VScroll"_s)->Checked();
    AppliquerEditeur([h, v](QWidget* c) {
      if (auto* zone = dynamic_cast<QAbstractScrollArea*>(c)) {
        // A bar becomes always on or always off. Neither state gives back Qt's "as needed" policy.
        zone->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        zone->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
      } else if (auto* liste = dynamic_cast<TQzCustomSkinListe*>(c)) {
        liste->SetScrollBars(h && v ? TScrollStyle::ssBoth
                                    : h ? TScrollStyle::ssHorizontal
                                        : v ? TScrollStyle::ssVertical : TScrollStyle::ssNone);
      }
    }, false);
  }
}

void TFicheEspionStructureF11::AppliquerStyleElementsSelection() {
  TStyleElements style;
  if (Editeur(u"seFont"_s)->Checked()) style += TStyleElement::seFont;
  if (Editeur(u"seClient"_s)->Checked()) style += TStyleElement::seClient;
  if (Editeur(u"seBorder"_s)->Checked()) style += TStyleElement::seBorder;
  // Guarded pointers, since the events processed below may destroy a control; a null one then
  // finds no node and is skipped.
  std::vector<QPointer<QWidget>> changes;
  for (QWidget* controle : ControlesSelectionnes()) {
    AppliquerStyleElements(controle, style);
    changes.emplace_back(controle);
  }
  // The style repaints the controls through queued events: they are let through before the tree is refreshed.
  QApplication::processEvents();
  // The selection is built again from the controls that were changed, and the panels follow once,
  // at the end.
  FArbre->SelectionnerNoeuds({});
  for (const QPointer<QWidget>& controle : changes)
    if (const uint32_t n = NoeudDeControle(controle)) FArbre->AfficherEtSelectionnerNoeud(n);
  SurChangementNoeud(FArbre->NoeudSelectionne());
}

void TFicheEspionStructureF11::ChoisirCouleur(bool APolice) {
  QWidget* courant = ControleCourant();
  if (!courant) return;
  TQzColorDialog dialogue(this);
  // The dialog starts from the current control's colour, but the chosen one goes to the whole
  // selection. Cancelling changes nothing.
  dialogue.Color = QColorVersTColor(courant->palette().color(APolice ? courant->foregroundRole() : courant->backgroundRole()));
  if (!dialogue.Execute()) return;
  const QColor couleur = TColorVersQColor(dialogue.Color);
  AppliquerEditeur([APolice, couleur](QWidget* c) {
    QPalette palette = c->palette();
    if (APolice) {
      palette.setColor(c->foregroundRole(), couleur);
    } else {
      // A transparent label lets its parent show through, and the new background would not be
      // seen.
      if (auto* label = dynamic_cast<TQzCustomLabel*>(c)) label->SetTransparent(false);
      TStyleElements style = StyleElementsDe(c);
      style -= TStyleElement::seClient;
      // Works while palette is still a local copy taken beforehand. setPalette comes last, so the
      // chosen colour is not overwritten by what the style change may do to the control's palette.
      AppliquerStyleElements(c, style);
      palette.setColor(c->backgroundRole(), couleur);
      // A child widget does not fill its background by default; without this the colour would be
      // set but not painted.
      c->setAutoFillBackground(true);
    }
    c->setPalette(palette);
  }, false);
}

// ---- Sources ------------------------------------------------------------------------------------------------

void TFicheEspionStructureF11::RemplirMenuUses() {
  TSearchPathUses resultat;
  if (!ResolveUnitPath(TexteChamp(u"Unit"_s), true, resultat)) {
    MessageAlerte(resultat.Erreur);
    return;
  }
  FMenuUses->clear();
  if (auto* commandes = dynamic_cast<ICommandesDebug*>(ControleCourant())) {
    const std::unique_ptr<TDbgCommandList> liste = commandes->GetCommandesDebug();
    for (size_t i = 0; i < liste->Count(); ++i) {
      // Commands without a class name have no source to open and belong to the tree's menu alone.
      if ((*liste)[i].ClassName.isEmpty()) continue;
      QAction* item = FMenuUses->addAction((*liste)[i].Name);
      item->setData(static_cast<int>(i));
      // i is the position in the full list, not in this menu. If the second of three commands has
      // no class, the third still runs as number 2, which is what ExecuterCommandeDebug expects.
      QObject::connect(item, &QAction::triggered, this, [this, i] { ExecuterCommandeDebug(static_cast<int32_t>(i)); });
    }
    // The menu was emptied above, so it holds something here when at least one command was added,
    // and the separator never stands first.
    if (!FMenuUses->isEmpty()) FMenuUses->addSeparator();
  }
  // One entry per group under a common title, each with its number of paths. Paths are copied into
  // the connections, because resultat is gone by the time an item is chosen.
  const auto sousMenu = [this](const QString& ATitre, const QStringList& AUses) {
    if (AUses.isEmpty()) return;
    QMenu* menu = FMenuUses->addMenu(ATitre);
    qsizetype total = 0;
    for (const TypeGroupeUses& groupe : GrouperUses(AUses)) {
      QMenu* sous = menu->addMenu(Format(u"%s (%d)", {groupe.Titre, static_cast<int32_t>(groupe.Chemins.size())}));
      for (const QString& chemin : groupe.Chemins)
        QObject::connect(sous->addAction(chemin), &QAction::triggered, sous, [chemin] { OuvrirSource(chemin); });
      total += groupe.Chemins.size();
    }
    // The total is known after the groups have been gone through: groups of 3 and 2 paths give a
    // title ending in "(5)".
    menu->setTitle(Format(u"%s (%d)", {ATitre, static_cast<int32_t>(total)}));
  };
  sousMenu(u"Uses Interface"_s, resultat.UsesInterface);
  sousMenu(u"Uses Implementation"_s, resultat.UsesImplementation);
}

void TFicheEspionStructureF11::OuvrirSourceClasse(const QString& AClasse) {
  TSearchPathUses resultat;
  if (!ResolveUnitPath(TexteChamp(u"Unit"_s), true, resultat)) {
    MessageAlerte(resultat.Erreur);
    return;
  }
  // The unit's own source is searched first, then its interface uses, then its implementation
  // uses. The search stops at the first file that holds a constructor, which
  // ChercherClasseDansFichier has then already opened; if none does, nothing happens.
  if (ChercherClasseDansFichier(resultat.Chemin, AClasse)) return;
  for (const QStringList* uses : {&resultat.UsesInterface, &resultat.UsesImplementation})
    for (const QString& chemin : *uses)
      if (ChercherClasseDansFichier(chemin, AClasse)) return;
}

// ---- The factory --------------------------------------------------------------------------------------------

void TInstanciateurF11::ChercherControleSousCurseur() {
  ControleSousCurseur = nullptr;
  // Taken before the inspector is created, as showing it moves the focus.
  ControleFocus = QApplication::focusWidget();
  const std::optional<QPoint> position = PositionCurseur();
  QWidget* sous = position ? QApplication::widgetAt(*position) : nullptr;
  // Where the window system cannot tell, the program's own visible windows are asked.
  if (position && !sous)
    for (QWidget* fenetre : QApplication::topLevelWidgets())
      if (fenetre->isVisible() && !dynamic_cast<TWCtrlFrameRect*>(fenetre) && fenetre->geometry().contains(*position))
        sous = fenetre;
  if (sous) {
    // widgetAt passes over nothing but hidden windows: the deepest child, disabled ones included, is kept.
    QWidget* fenetre = sous->window();
    // childAt answers null when the point is on the window's bare surface; the widget already
    // found is then kept.
    if (QWidget* enfant = fenetre->childAt(fenetre->mapFromGlobal(*position))) sous = enfant;
    ControleSousCurseur = sous;
  } else {
    // Without a pointer position, or with the pointer outside the program, the active window is
    // inspected. It may be null, and AfficherSousCurseur then opens nothing.
    ControleSousCurseur = QApplication::activeWindow();
  }
}

bool TInstanciateurF11::AfficherSousCurseur() {
  ChercherControleSousCurseur();
  // FicheOuverte also serves as a lock: the modal loop goes on handling keys, and a second request
  // while the window is open is refused.
  if (!ControleSousCurseur || FicheOuverte) return false;
  auto* fiche = new TFicheEspionStructureF11(Parametres, ControleSousCurseur, ControleFocus);
  FicheOuverte = fiche->Interface();
  try {
    // An installed Afficher takes the place of the modal display and receives the interface, not
    // the form. The form is deleted as soon as it returns, so it has to wait until the display is
    // over.
    if (Afficher)
      Afficher(FicheOuverte.get());
    else
      FicheOuverte->AfficherModal();
    // Read while the form still exists, so the next window opens with the same boxes and overlay
    // mode.
    Parametres = FicheOuverte->GetParametres();
  } catch (...) {
    // The lock is released and the form deleted on this path too; otherwise one failure would
    // prevent any later opening. The exception then goes on to the caller.
    FicheOuverte = nullptr;
    delete fiche;
    throw;
  }
  FicheOuverte = nullptr;
  delete fiche;
  return true;
}

// Created at the first call and shared afterwards, which is what keeps the parameters and the lock
// from one key press to the next.
IPtr<TInstanciateurF11> InstanciateurF11() {
  IPtr<TInstanciateurF11>& instance = InstanceF11Espion();
  if (!instance) instance = CreerInterface<TInstanciateurF11>();
  return instance;
}

// Reacts to the release of F11 and not to its repeats, while the option is on. The event is
// consumed when the inspector was really opened; a refusal lets the key go on.
bool TFiltreToucheF11::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AEvenement->type() == QEvent::KeyRelease && OptionsLibrairies()->EspionStructureTalmeo) {
    const auto* touche = static_cast<QKeyEvent*>(AEvenement);
    // Handled at its first widget: the key does not go up the chain then.
    if (touche->key() == Qt::Key_F11 && !touche->isAutoRepeat() && AObjet->isWidgetType())
      return InstanciateurF11()->AfficherSousCurseur();
  }
  return QObject::eventFilter(AObjet, AEvenement);
}
