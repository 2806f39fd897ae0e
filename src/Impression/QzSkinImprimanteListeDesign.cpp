/*
 * Builds the options panel of a print dialog: the choice of rows and output, the tabs for page
 * set-up and columns, the host's own bands and the button bar. The constructor creates every
 * widget, hides what the host must ask for and sets the captions; Loaded then fills the lists,
 * after the host has set its size limits and handlers. The setters keep flags beside the widgets
 * so that PreparerApresParent can apply them again when the panel changes parent. Clicks and
 * column changes go out through handlers, or to a column manager. The height methods add up what
 * is not hidden, and the dialog at the end sizes itself from them.
 */
#include "Impression/QzSkinImprimanteListeDesign.h"

#include "Impression/GestionImprimante.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/ImagePng.h"
#include "Listes/QzSkinListeParametrable.h"
#include "Listes/QzSkinTransfert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QPixmap>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>

namespace {

// The largest size SetTailleFontMin and SetTailleFontMax accept. A request above it, or below 1,
// is ignored rather than brought back into the range.
constexpr int32_t TailleFontPlafond = 39;
// RemplirCopies offers 1 to this number, so the entry at index i stands for i + 1 copies.
constexpr int32_t NombreCopiesListe = 50;
// The gap above each of the host's bands under the tabs.
constexpr int32_t MargeHautPanneauxSous = 5;

// A group box's caption, padded with one blank on each side.
QString TitreGroupe(const QString& ATexte) { return u' ' + ATexte + u' '; }

// Gives the control its object name and returns it with its own type, so that creation, naming and
// assignment hold in one expression. Some of these names are looked up again by findChild in the
// translation methods: a name changed on one side only leaves that caption empty, without any
// error.
template <class T>
T* Nomme(T* AControle, const char* ANom) {
  AControle->setObjectName(QLatin1String(ANom));
  return AControle;
}

// The height a band takes, 0 when hidden.
int32_t HauteurBande(const QWidget* AControle) {
  // isHidden tells whether the widget itself was hidden, whatever its ancestors are; isVisible
  // would be false for everything until the dialog is on screen, and the heights computed before
  // that would be 0.
  if (AControle == nullptr || AControle->isHidden()) return 0;
  return std::max(AControle->sizeHint().height(), AControle->minimumSizeHint().height());
}

// A picture of the program's resources, scaled to the screen; empty when it is missing.
QPixmap ImageRessource(const QString& ANom) {
  TQzPngImage png;
  try {
    // A picture that cannot be loaded raises an Exception; it is turned into a null pixmap, so a
    // missing resource costs a picture and not the whole panel.
    png.LoadFromResourceName(ANom);
  } catch (const Exception&) {
    return {};
  }
  return QPixmap::fromImage(png.Image());
}

// A choice of orientation with the picture of its sheet just before it.
void AjouterAvecImage(QHBoxLayout* ALigne, QRadioButton* AChoix, const QString& AImage, const char* ANomImage) {
  // The label takes the parent of the radio button, so both live in the same group box. A null
  // pixmap leaves the label empty and the choice still usable.
  auto* image = new QLabel(AChoix->parentWidget());
  image->setObjectName(QLatin1String(ANomImage));
  image->setPixmap(ImageRessource(AImage));
  // The picture keeps its size: the room to spare goes to the choices, not between a picture and its choice.
  image->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  ALigne->addWidget(image);
  ALigne->addWidget(AChoix);
}

// The advanced PDF options' toggle shows the icon font's "font" glyph, pressed or not.
QIcon IconeOptionsAvancees() { return IconeVornFont(GlypheOptionsAvancees, 16); }

// The layout is installed on AParent at once, and a widget holds a single layout: call this once
// per widget, and not on one that already has a layout.
QHBoxLayout* Ligne(QWidget* AParent) {
  auto* ligne = new QHBoxLayout(AParent);
  ligne->setContentsMargins(0, 0, 0, 0);
  return ligne;
}

}  // namespace

// Reads a custom paper size typed as two texts, each with its own unit, and gives it in whole
// millimetres. One bad side refuses the whole size. For example 794 and 1123 in pixels give 210 x
// 297, while 210 in millimetres with an empty height gives nothing.
std::optional<QSize> TaillePersonnaliseeMm(const QString& ALargeur, bool ALargeurEnPixels, const QString& AHauteur,
                                           bool AHauteurEnPixels, int32_t AMin, int32_t AMax) {
  const auto cote = [AMin, AMax](const QString& ATexte, bool AEnPixels) -> std::optional<int32_t> {
    bool ok = false;
    const int32_t valeur = ATexte.trimmed().toInt(&ok);
    // toInt clears ok on an empty text, on a decimal such as 21.5 and on a number too large for an
    // int, so these are refused along with zero and negative values.
    if (!ok || valeur <= 0) return std::nullopt;
    // A pixel is taken as 1/96 inch: 794 x 25.4 / 96 = 210.08, rounded to 210. Scaling by about
    // 0.26 makes the number smaller, so the cast back to int32_t cannot overflow.
    const int32_t mm = AEnPixels ? static_cast<int32_t>(std::lround(valeur * 25.4 / 96.0)) : valeur;
    // The bounds are in millimetres and both are allowed. They are tested after the conversion, so
    // a width of 100 pixels is compared as 26, not as 100.
    if (mm < AMin || mm > AMax) return std::nullopt;
    return mm;
  };
  const std::optional<int32_t> largeur = cote(ALargeur, ALargeurEnPixels);
  const std::optional<int32_t> hauteur = cote(AHauteur, AHauteurEnPixels);
  if (!largeur || !hauteur) return std::nullopt;
  return QSize(*largeur, *hauteur);
}

// The order matters: the widgets first, then the signals, then the setters that bring widgets and
// flags to a common starting state, then the captions, which need every widget to exist. The lists
// of fonts, sizes and copies stay empty until Loaded.
TQzSkinImprimanteListeDesign::TQzSkinImprimanteListeDesign(QWidget* AParent) : TQzCustomSkinPanel(AParent) {
  setObjectName(QStringLiteral("ImprimanteListeDesign"));
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(3, 3, 3, 3);
  disposition->setSpacing(8);

  // The top band: the rows to print and the output.
  FBandeHaut = new QWidget(this);
  auto* bande = new QVBoxLayout(FBandeHaut);
  bande->setContentsMargins(0, 0, 0, 0);
  bande->setSpacing(8);
  // This spacer and the two others, PanelSousChoixDonnees and PanelSousChoixCible, are placed
  // around the two group boxes. SetHauteurIntercalaire addresses them by their order from top to
  // bottom: 0, 1, 2.
  PanelSurChoixDonnees = Nomme(new QWidget(FBandeHaut), "PanelSurChoixDonnees");
  bande->addWidget(PanelSurChoixDonnees);
  GBRessAImprimer = Nomme(new QGroupBox(FBandeHaut), "GBRessAImprimer");
  auto* ress = new QVBoxLayout(GBRessAImprimer);
  ress->setContentsMargins(5, 0, 5, 5);
  ress->setSpacing(4);
  auto* panelRess = Nomme(new QWidget(GBRessAImprimer), "PanelRessAImprimer");
  auto* lignesRess = Ligne(panelRess);
  // Radio buttons with the same parent exclude each other in Qt. These three have a row widget of
  // their own, so choosing the rows to print does not disturb the choice of output.
  RBSelection = Nomme(new QRadioButton(panelRess), "RBSelection");
  RBExtraction = Nomme(new QRadioButton(panelRess), "RBExtraction");
  RBTout = Nomme(new QRadioButton(panelRess), "RBTout");
  for (QRadioButton* r : {RBSelection, RBExtraction, RBTout}) lignesRess->addWidget(r);
  lignesRess->addStretch();
  ress->addWidget(panelRess);
  PanelDetailRessAImprimer = Nomme(new QWidget(GBRessAImprimer), "PanelDetailRessAImprimer");
  auto* detail = Ligne(PanelDetailRessAImprimer);
  detail->setSpacing(5);
  LabelTitreDetailRessources = Nomme(new QLabel(PanelDetailRessAImprimer), "LabelTitreDetailRessources");
  LabelDetailRessources = Nomme(new QLabel(PanelDetailRessAImprimer), "LabelDetailRessources");
  detail->addWidget(LabelTitreDetailRessources);
  detail->addWidget(LabelDetailRessources);
  detail->addStretch();
  ress->addWidget(PanelDetailRessAImprimer);
  // Hidden until SetB_DetailRessources asks for it.
  PanelDetailRessAImprimer->hide();
  bande->addWidget(GBRessAImprimer);
  PanelSousChoixDonnees = Nomme(new QWidget(FBandeHaut), "PanelSousChoixDonnees");
  bande->addWidget(PanelSousChoixDonnees);

  GBSortieImpression = Nomme(new QGroupBox(FBandeHaut), "GBSortieImpression");
  auto* sortie = new QVBoxLayout(GBSortieImpression);
  sortie->setContentsMargins(3, 3, 3, 3);
  auto* typeSortie = Nomme(new QWidget(GBSortieImpression), "PanelTypeSortie");
  auto* lignesSortie = Ligne(typeSortie);
  // Not kept in a member: TraduireLibelles finds this label again by its object name.
  auto* titreSortie = new QLabel(typeSortie);
  titreSortie->setObjectName(QStringLiteral("LabelTypeSortie"));
  lignesSortie->addWidget(titreSortie);
  RBSortieImprimante = Nomme(new QRadioButton(typeSortie), "RBSortieImprimante");
  RBSortieEmail = Nomme(new QRadioButton(typeSortie), "RBSortieEmail");
  RBSortiePDF = Nomme(new QRadioButton(typeSortie), "RBSortiePDF");
  RBSortieIcal = Nomme(new QRadioButton(typeSortie), "RBSortieIcal");
  RBSortieMaileva = Nomme(new QRadioButton(typeSortie), "RBSortieMaileva");
  for (QRadioButton* r : {RBSortieImprimante, RBSortieEmail, RBSortiePDF, RBSortieIcal, RBSortieMaileva})
    lignesSortie->addWidget(r);
  // A hidden choice is also left out by AjusterHauteurSortie, so the calendar and postal panels
  // reserve no room in the box while their buttons are hidden.
  RBSortieIcal->hide();
  RBSortieMaileva->hide();
  lignesSortie->addStretch();
  sortie->addWidget(typeSortie);
  PanelImprimante = Nomme(new QWidget(GBSortieImpression), "PanelImprimante");
  auto* grille = new QVBoxLayout(PanelImprimante);
  grille->setContentsMargins(0, 0, 0, 0);
  auto* ligneNom = new QHBoxLayout;
  LabelImp1 = Nomme(new QLabel(PanelImprimante), "LabelImp1");
  LabelImp2 = Nomme(new QLabel(PanelImprimante), "LabelImp2");
  BoutonImprimante = Nomme(new QToolButton(PanelImprimante), "BoutonImprimante");
  BoutonImprimante->setIcon(QIcon(ImageRessource(QStringLiteral("ImpParametres"))));
  QObject::connect(BoutonImprimante, &QToolButton::clicked, this, [this] { ChoisirImprimante(); });
  ligneNom->addWidget(LabelImp1);
  ligneNom->addWidget(LabelImp2, 1);
  ligneNom->addWidget(BoutonImprimante);
  grille->addLayout(ligneNom);
  auto* ligneFormat = new QHBoxLayout;
  LabelFormat = Nomme(new QLabel(PanelImprimante), "LabelFormat");
  ELabelFormat = Nomme(new QComboBox(PanelImprimante), "ELabelFormat");
  ELabelFormat->setFixedWidth(185);
  LabelCopies = Nomme(new QLabel(PanelImprimante), "LabelCopies");
  ELabelCopies = Nomme(new QComboBox(PanelImprimante), "ELabelCopies");
  ELabelCopies->setFixedWidth(50);
  LabelFormat->setBuddy(ELabelFormat);
  LabelCopies->setBuddy(ELabelCopies);
  // The list type is written out because labels and combo boxes have different pointer types, from
  // which the loop could not deduce a common one.
  for (QWidget* w : std::initializer_list<QWidget*>{LabelFormat, ELabelFormat, LabelCopies, ELabelCopies}) ligneFormat->addWidget(w);
  ligneFormat->addStretch();
  grille->addLayout(ligneFormat);
  auto* ligneOptions = new QHBoxLayout;
  CopiesTriees = Nomme(new QCheckBox(PanelImprimante), "CopiesTriees");
  ImpressionNoirEtBlanc = Nomme(new QCheckBox(PanelImprimante), "ImpressionNoirEtBlanc");
  AdapterLisibiliteNoirEtBlanc = Nomme(new QCheckBox(PanelImprimante), "AdapterLisibiliteNoirEtBlanc");
  CBUnDocumentParRessource = Nomme(new QCheckBox(PanelImprimante), "CBUnDocumentParRessource");
  for (QCheckBox* c : {CopiesTriees, ImpressionNoirEtBlanc, AdapterLisibiliteNoirEtBlanc, CBUnDocumentParRessource}) {
    ligneOptions->addWidget(c);
    // Hidden one by one, after being placed in the row. SetAffichageUnDocumentParRessource and
    // SetAffichageAdapterLisibiliteNoirEtBlanc show or hide theirs.
    c->hide();
  }
  ligneOptions->addStretch();
  grille->addLayout(ligneOptions);
  sortie->addWidget(PanelImprimante);
  // These three methods create their panels as children of GBSortieImpression but do not place
  // them. They must run after the box exists and before the loop below, which adds the panels to
  // its layout and hides them.
  ConstruirePanneauEmail();
  ConstruirePanneauPDF();
  ConstruirePanneauIcal();
  // The postal output has no setting of its own here.
  PanelMaileva = Nomme(new QWidget(GBSortieImpression), "PanelMaileva");
  for (QWidget* panneauSortie : {PanelEmail, PanelPDF, PanelIcal, PanelMaileva}) {
    sortie->addWidget(panneauSortie);
    panneauSortie->hide();
  }
  // The box is as high as its tallest output: a lower one keeps its settings at the top, under the choice.
  sortie->addStretch(1);
  bande->addWidget(GBSortieImpression);
  PanelSousChoixCible = Nomme(new QWidget(FBandeHaut), "PanelSousChoixCible");
  bande->addWidget(PanelSousChoixCible);
  for (QWidget* intercalaire : {PanelSurChoixDonnees, PanelSousChoixDonnees, PanelSousChoixCible}) {
    // A hidden widget takes neither height nor spacing in the layout. SetHauteurIntercalaire shows
    // a spacer again when it receives a height above 0.
    intercalaire->setFixedHeight(0);
    intercalaire->hide();
  }
  disposition->addWidget(FBandeHaut);

  // The page control and its tabs.
  PageControle = Nomme(new TQzPageControl(this), "PageControle");
  // The pages are created without a parent and handed to the page control just below. Their
  // captions are empty at first; TraduireLibelles sets each one through the index of its page, so
  // the order of the tabs may change without touching the captions.
  TabMiseEnPage = Nomme(new QWidget, "TabMiseEnPage");
  TabContenu = Nomme(new QWidget, "TabContenu");
  TabOptions = Nomme(new QWidget, "TabOptions");
  TabAutresOptions = Nomme(new QWidget, "TabAutresOptions");
  TabParametreEmail = Nomme(new QWidget, "TabParametreEmail");
  for (QWidget* onglet : {TabMiseEnPage, TabContenu, TabOptions, TabAutresOptions, TabParametreEmail})
    PageControle->addTab(onglet, QString());
  auto* miseEnPage = new QVBoxLayout(TabMiseEnPage);
  FCadreMMP = Nomme(new QWidget(TabMiseEnPage), "CadreMMP");
  auto* cadre = Ligne(FCadreMMP);
  GBPolice = Nomme(new QGroupBox(FCadreMMP), "GBPolice");
  auto* police = new QHBoxLayout(GBPolice);
  EFont = Nomme(new QComboBox(GBPolice), "EFont");
  EFont->setFixedWidth(160);
  TailleFont = Nomme(new QLabel(GBPolice), "TailleFont");
  ETailleFont = Nomme(new QComboBox(GBPolice), "ETailleFont");
  ETailleFont->setFixedWidth(45);
  police->addWidget(EFont);
  police->addWidget(TailleFont);
  police->addWidget(ETailleFont);
  GBOrientation = Nomme(new QGroupBox(FCadreMMP), "GBOrientation");
  auto* orientation = new QHBoxLayout(GBOrientation);
  Portrait = Nomme(new QRadioButton(GBOrientation), "Portrait");
  Paysage = Nomme(new QRadioButton(GBOrientation), "Paysage");
  AjouterAvecImage(orientation, Portrait, QStringLiteral("ImpPortrait"), "ImagePortrait");
  AjouterAvecImage(orientation, Paysage, QStringLiteral("ImpPaysage"), "ImagePaysage");
  GBMarges = Nomme(new QGroupBox(FCadreMMP), "GBMarges");
  auto* marges = new QGridLayout(GBMarges);
  const char* nomsMarges[] = {"EHaut", "EBas", "EGauche", "EDroite"};
  const char* nomsLibelles[] = {"Haut", "Bas", "Gauche", "Droite"};
  // The three arrays go together by index: edits[2] is the address of EGauche, named "EGauche" and
  // labelled by "Gauche". Keep their order the same when changing one of them.
  QDoubleSpinBox** edits[] = {&EHaut, &EBas, &EGauche, &EDroite};
  for (int i = 0; i < 4; ++i) {
    auto* libelle = Nomme(new QLabel(GBMarges), nomsLibelles[i]);
    auto* edit = Nomme(new QDoubleSpinBox(GBMarges), nomsMarges[i]);
    edit->setRange(0, 99);
    edit->setDecimals(2);
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edit->setFixedWidth(45);
    *edits[i] = edit;
    // Two label and field pairs a row. i = 1 gives row 0, columns 2 and 3, so Bas stands to the
    // right of Haut; i = 2 gives row 1, columns 0 and 1, so Gauche starts the second row.
    marges->addWidget(libelle, i / 2, (i % 2) * 2);
    marges->addWidget(edit, i / 2, (i % 2) * 2 + 1);
  }
  cadre->addWidget(GBPolice);
  cadre->addWidget(GBOrientation, 1);
  cadre->addWidget(GBMarges);
  miseEnPage->addWidget(FCadreMMP);
  GBTitrePage = Nomme(new QGroupBox(TabMiseEnPage), "GBTitrePage");
  auto* titrePage = new QVBoxLayout(GBTitrePage);
  PanelEntete = Nomme(new QWidget(GBTitrePage), "PanelEntete");
  PanelTitrePage = Nomme(new QWidget(GBTitrePage), "PanelTitrePage");
  PanelPiedDePage = Nomme(new QWidget(GBTitrePage), "PanelPiedDePage");
  {
    auto* ligne = Ligne(PanelEntete);
    ligne->addWidget(Nomme(new QLabel(PanelEntete), "ImpressionEntete"));
    // These check boxes are not kept in members. Whoever needs one finds it by its object name, as
    // TraduireLibelles does for the captions.
    for (const char* nom : {"ImpressionDateEtHeure", "ImpressionNumeroPage", "AvecNomBase", "ImpressionNomEtablissement"})
      ligne->addWidget(Nomme(new QCheckBox(PanelEntete), nom));
    ligne->addStretch();
  }
  // One pass builds the title row, the next the footer row, both with the same controls under
  // different object names. TraduireLibelles relies on those names for the labels and for the
  // accessible names of the two edits.
  for (auto [panel, libelle, coche, edit, choix, libelleChoix] :
       {std::tuple{PanelTitrePage, "ImpressionTitreDePage", "ChkTitre", "ETitre", "ChoixEnteteEtablissement", "FLblChoixEnteteEtab"},
        std::tuple{PanelPiedDePage, "ImpressionPiedDePage", "ChkPied", "EPied", "ChoixPiedDePagePersonnalise", "FLblChoixPied"}}) {
    auto* ligne = Ligne(panel);
    // A screen reader names the box without caption, then the choice, by the label before it (the edit is named
    // with the label's text, below).
    auto* titre = Nomme(new QLabel(panel), libelle);
    ligne->addWidget(titre);
    auto* caseCoche = Nomme(new QCheckBox(panel), coche);
    titre->setBuddy(caseCoche);
    ligne->addWidget(caseCoche);
    auto* saisie = Nomme(new QLineEdit(panel), edit);
    saisie->setMaxLength(250);
    ligne->addWidget(saisie, 1);
    auto* titreChoix = Nomme(new QLabel(panel), libelleChoix);
    ligne->addWidget(titreChoix);
    auto* liste = Nomme(new QComboBox(panel), choix);
    titreChoix->setBuddy(liste);
    ligne->addWidget(liste);
  }
  for (QWidget* rangee : {PanelEntete, PanelTitrePage, PanelPiedDePage}) titrePage->addWidget(rangee);
  miseEnPage->addWidget(GBTitrePage);
  miseEnPage->addStretch();
  auto* contenu = new QVBoxLayout(TabContenu);
  GBContenu = Nomme(new QGroupBox(TabContenu), "GBContenu");
  GBContenu->setMinimumHeight(190);
  auto* selection = new QVBoxLayout(GBContenu);
  selection->setContentsMargins(6, 0, 6, 0);
  // The transfer control where the columns are chosen. RelierSelectionColonnes connects it further
  // on, and Loaded lets the host fill it through OnDefinirContenuListe.
  EdtSelection = new TQzSkinTransfert(GBContenu);
  EdtSelection->setObjectName(QStringLiteral("EdtSelection"));
  selection->addWidget(EdtSelection);
  contenu->addWidget(GBContenu);
  disposition->addWidget(PageControle, 1);

  // Under the tabs and above the button bar, the host's own bands: each as high as what the host puts in it, 5
  // pixels below what is above it, shown only when that gives it a height. The list of parameters goes between
  // them.
  for (QWidget** panneau : {&PanelSousOnglet, &PanelSousListe}) {
    *panneau = new QWidget(this);
    auto* contenuPanneau = new QVBoxLayout(*panneau);
    contenuPanneau->setContentsMargins(0, MargeHautPanneauxSous, 0, 0);
    contenuPanneau->setSpacing(0);
    disposition->addWidget(*panneau);
  }
  PanelSousOnglet->setObjectName(QStringLiteral("PanelSousOnglet"));
  PanelSousListe->setObjectName(QStringLiteral("PanelSousListe"));
  // The bands have no child widget yet, so this gives both a height of 0 and hides them. Loaded
  // calls it again once the host may have put something in them.
  AjusterPanneauxSous();

  // The button bar.
  PanelBoutons = Nomme(new QWidget(this), "PanelBoutons");
  // HauteurFixe reads the actual height of this bar; the fixed height makes it 30 even before the
  // layout has run.
  PanelBoutons->setFixedHeight(30);
  auto* boutons = Ligne(PanelBoutons);
  BoutonFormatImpression = Nomme(new QPushButton(PanelBoutons), "BoutonFormatImpression");
  BoutonFormatImpression->hide();
  BoutonPrint = Nomme(new QPushButton(PanelBoutons), "BoutonPrint");
  BoutonPreview = Nomme(new QPushButton(PanelBoutons), "BoutonPreview");
  BoutonQuitter = Nomme(new QPushButton(PanelBoutons), "BoutonQuitter");
  boutons->addWidget(BoutonFormatImpression);
  LabelRaisonImprimer = Nomme(new QLabel(PanelBoutons), "LabelRaisonImprimer");
  LabelRaisonImprimer->setWordWrap(true);
  LabelRaisonImprimer->hide();
  // The reason for not printing takes the room between the left button and the three on the right.
  // It wraps, since the bar has a fixed height and the text comes from the host.
  boutons->addWidget(LabelRaisonImprimer, 1);
  boutons->addStretch();
  for (QPushButton* b : {BoutonPrint, BoutonPreview, BoutonQuitter}) boutons->addWidget(b);
  disposition->addWidget(PanelBoutons);
  const std::pair<QPushButton*, TypeBouton> numeros[] = {{BoutonQuitter, TypeBouton::BoutonFermer},
                                                         {BoutonPreview, TypeBouton::BoutonApercu},
                                                         {BoutonPrint, TypeBouton::BoutonImprimer},
                                                         {BoutonFormatImpression, TypeBouton::BoutonFormatImpression}};
  // One handler serves the four buttons: each click is sent on with the number paired with its
  // button, and the host tells them apart by it.
  for (const auto& [bouton, numero] : numeros)
    QObject::connect(bouton, &QPushButton::clicked, this, [this, numero = numero] {
      // Tested at the click, not at the connection, so the host may set or remove the handler at
      // any time after construction.
      if (OnClickButton) OnClickButton(this, static_cast<uint32_t>(numero));
    });
  RelierSelectionColonnes();
  // Connected before the list has entries, so RemplirCopies also triggers it as it fills the list.
  QObject::connect(ELabelCopies, &QComboBox::currentIndexChanged, this, [this] { MettreAJourEtatsImprimante(); });
  QObject::connect(ImpressionNoirEtBlanc, &QCheckBox::toggled, this, [this] { MettreAJourEtatsImprimante(); });

  // The visible tabs: the page set-up alone until the host asks for more.
  for (QWidget* onglet : {TabContenu, TabOptions, TabAutresOptions, TabParametreEmail})
    PageControle->setTabVisible(PageControle->indexOf(onglet), false);
  PageControle->setCurrentIndex(0);
  // The setters are called rather than the widgets changed directly, so that the hidden or shown
  // state and the fields behind it agree from the start. FBoutonsVisible is applied with the value
  // it was declared with.
  SetBoutonsVisible(FBoutonsVisible);
  SetAffichageUnDocumentParRessource(false);
  SetAffichagePDFUnDocumentParRessource(false);
  SetAffichageEmailApercuDansLeCorpsDuMail(true);
  SetAffichageAdapterLisibiliteNoirEtBlanc(false);
  SetAvecChoixDonnees(true);
  TraduireLibelles();
  // A parent given to the constructor is set while the base class is being built, when changeEvent
  // of this class cannot be reached yet. The preparation is therefore called here; without a
  // parent it waits for the first ParentChange event.
  if (AParent != nullptr) PreparerApresParent();
}

// Creates the settings of the e-mail output from top to bottom: attachments, preview in the mail,
// paper, printed copy and time zone. The paper, printed copy and time zone choices each sit in a
// panel of their own, which makes three independent sets of radio buttons.
void TQzSkinImprimanteListeDesign::ConstruirePanneauEmail() {
  PanelEmail = Nomme(new QWidget(GBSortieImpression), "PanelEmail");
  auto* lignes = new QVBoxLayout(PanelEmail);
  lignes->setContentsMargins(0, 0, 0, 0);
  lignes->setSpacing(2);
  // What is attached to the mail.
  auto* joindre = new QHBoxLayout;
  EmailLabelJoindre = Nomme(new QLabel(PanelEmail), "EmailLabelJoindre");
  EmailCBAvecPDF = Nomme(new QCheckBox(PanelEmail), "EmailCBAvecPDF");
  EmailCBProtegerPDF = Nomme(new QCheckBox(PanelEmail), "EmailCBProtegerPDF");
  EmailBtnPDFProtegerAvance = Nomme(new QToolButton(PanelEmail), "EmailBtnPDFProtegerAvance");
  EmailCBPDFImprimable = Nomme(new QCheckBox(PanelEmail), "EmailCBPDFImprimable");
  EmailCBAvecMhtml = Nomme(new QCheckBox(PanelEmail), "EmailCBAvecMhtml");
  EmailBtnPDFOptionsAvancees = Nomme(new QToolButton(PanelEmail), "EmailBtnPDFOptionsAvancees");
  EmailCBAvecIcal = Nomme(new QCheckBox(PanelEmail), "EmailCBAvecIcal");
  for (QWidget* w : std::initializer_list<QWidget*>{EmailLabelJoindre, EmailCBAvecPDF, EmailCBProtegerPDF,
                                                    EmailBtnPDFProtegerAvance, EmailCBPDFImprimable, EmailCBAvecMhtml,
                                                    EmailBtnPDFOptionsAvancees, EmailCBAvecIcal})
    joindre->addWidget(w);
  joindre->addStretch();
  // Hidden here along with EmailPanelIcal below: the calendar attachment and its time zone are not
  // offered from the start.
  EmailCBAvecIcal->hide();
  lignes->addLayout(joindre);
  auto* apercu = new QHBoxLayout;
  EmailCBApercu = Nomme(new QCheckBox(PanelEmail), "EmailCBApercu");
  EmailCBAjusterDansEditeur = Nomme(new QCheckBox(PanelEmail), "EmailCBAjusterDansEditeur");
  apercu->addWidget(EmailCBApercu);
  apercu->addWidget(EmailCBAjusterDansEditeur);
  apercu->addStretch();
  lignes->addLayout(apercu);
  // The paper of the attached document.
  auto* format = new QHBoxLayout;
  EmailLabelFormat = Nomme(new QLabel(PanelEmail), "EmailLabelFormat");
  format->addWidget(EmailLabelFormat);
  EmailPanelTailleFormat = Nomme(new QWidget(PanelEmail), "EmailPanelTailleFormat");
  auto* taille = Ligne(EmailPanelTailleFormat);
  EmailPanelSeparateur = Nomme(new QWidget(EmailPanelTailleFormat), "EmailPanelSeparateur");
  EmailPanelSeparateur->hide();
  EmailRBA5 = Nomme(new QRadioButton(EmailPanelTailleFormat), "EmailRBA5");
  EmailRBA4 = Nomme(new QRadioButton(EmailPanelTailleFormat), "EmailRBA4");
  EmailRBA3 = Nomme(new QRadioButton(EmailPanelTailleFormat), "EmailRBA3");
  EmailRBPersonnalise = Nomme(new QRadioButton(EmailPanelTailleFormat), "EmailRBPersonnalise");
  EmailLabelL = Nomme(new QLabel(EmailPanelTailleFormat), "EmailLabelL");
  // A free text without a validator: the typed size may be empty or not a number, which
  // TaillePersonnaliseeMm answers by giving no size.
  EmailEditL = Nomme(new QLineEdit(EmailPanelTailleFormat), "EmailEditL");
  EmailComboL = Nomme(new QComboBox(EmailPanelTailleFormat), "EmailComboL");
  EmailLabelH = Nomme(new QLabel(EmailPanelTailleFormat), "EmailLabelH");
  EmailEditH = Nomme(new QLineEdit(EmailPanelTailleFormat), "EmailEditH");
  EmailComboH = Nomme(new QComboBox(EmailPanelTailleFormat), "EmailComboH");
  for (QLineEdit* e : {EmailEditL, EmailEditH}) e->setFixedWidth(40);
  for (QComboBox* c : {EmailComboL, EmailComboH}) c->setFixedWidth(50);
  for (QWidget* w : std::initializer_list<QWidget*>{EmailPanelSeparateur, EmailRBA5, EmailRBA4, EmailRBA3,
                                                    EmailRBPersonnalise, EmailLabelL, EmailEditL, EmailComboL,
                                                    EmailLabelH, EmailEditH, EmailComboH})
    taille->addWidget(w);
  format->addWidget(EmailPanelTailleFormat);
  format->addStretch();
  lignes->addLayout(format);
  // A printed copy besides the mails.
  EmailPanelMode = Nomme(new QWidget(PanelEmail), "EmailPanelMode");
  auto* mode = Ligne(EmailPanelMode);
  EmailModeCBAvecImpression = Nomme(new QCheckBox(EmailPanelMode), "EmailModeCBAvecImpression");
  EmailModeRBDoubleImpression = Nomme(new QRadioButton(EmailPanelMode), "EmailModeRBDoubleImpression");
  EmailModeRBImpressionSiAucunMail = Nomme(new QRadioButton(EmailPanelMode), "EmailModeRBImpressionSiAucunMail");
  for (QWidget* w : std::initializer_list<QWidget*>{EmailModeCBAvecImpression, EmailModeRBDoubleImpression,
                                                    EmailModeRBImpressionSiAucunMail})
    mode->addWidget(w);
  mode->addStretch();
  lignes->addWidget(EmailPanelMode);
  // The time zone of the attached calendar.
  EmailPanelIcal = Nomme(new QWidget(PanelEmail), "EmailPanelIcal");
  auto* ical = Ligne(EmailPanelIcal);
  EmailRBIcalAvecFuseauHoraire = Nomme(new QRadioButton(EmailPanelIcal), "EmailRBIcalAvecFuseauHoraire");
  EmailRBIcalSansFuseauHoraire = Nomme(new QRadioButton(EmailPanelIcal), "EmailRBIcalSansFuseauHoraire");
  ical->addWidget(EmailRBIcalAvecFuseauHoraire);
  ical->addWidget(EmailRBIcalSansFuseauHoraire);
  ical->addStretch();
  EmailPanelIcal->hide();
  lignes->addWidget(EmailPanelIcal);
  for (QToolButton* b : {EmailBtnPDFProtegerAvance, EmailBtnPDFOptionsAvancees}) b->setAutoRaise(true);
  EmailBtnPDFProtegerAvance->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  // Checkable, so the button keeps its pressed state as a setting, unlike the protection button
  // beside it, which only sends clicks.
  EmailBtnPDFOptionsAvancees->setCheckable(true);
  EmailBtnPDFOptionsAvancees->setIcon(IconeOptionsAvancees());
}

// Creates the settings of the PDF output in two columns: the options on the left take the spare
// width, the paper on the right keeps a fixed one. GBSortieImpression must exist already, as it is
// the parent.
void TQzSkinImprimanteListeDesign::ConstruirePanneauPDF() {
  PanelPDF = Nomme(new QWidget(GBSortieImpression), "PanelPDF");
  auto* pdf = Ligne(PanelPDF);
  PDFPanelOptions = Nomme(new QWidget(PanelPDF), "PDFPanelOptions");
  auto* options = new QVBoxLayout(PDFPanelOptions);
  options->setContentsMargins(0, 6, 0, 0);
  options->setSpacing(2);
  // The check box has a panel of its own so that the whole row can go:
  // SetAffichagePDFUnDocumentParRessource hides both, and the rows below move up.
  PDFPanelDocParRess = Nomme(new QWidget(PDFPanelOptions), "PDFPanelDocParRess");
  PDFCBUnDocumentParRessource = Nomme(new QCheckBox(PDFPanelDocParRess), "PDFCBUnDocumentParRessource");
  Ligne(PDFPanelDocParRess)->addWidget(PDFCBUnDocumentParRessource);
  PDFPanelProtectionsPDF = Nomme(new QWidget(PDFPanelOptions), "PDFPanelProtectionsPDF");
  auto* protections = Ligne(PDFPanelProtectionsPDF);
  PDFCBProtegerPDF = Nomme(new QCheckBox(PDFPanelProtectionsPDF), "PDFCBProtegerPDF");
  PDFBtnProtegerAvance = Nomme(new QToolButton(PDFPanelProtectionsPDF), "PDFBtnProtegerAvance");
  PDFCBPDFImprimable = Nomme(new QCheckBox(PDFPanelProtectionsPDF), "PDFCBPDFImprimable");
  PDFBtnOptionsPDFAvancees = Nomme(new QToolButton(PDFPanelProtectionsPDF), "PDFBtnOptionsPDFAvancees");
  protections->addWidget(PDFCBProtegerPDF);
  protections->addWidget(PDFBtnProtegerAvance);
  protections->addSpacing(15);
  protections->addWidget(PDFCBPDFImprimable);
  protections->addWidget(PDFBtnOptionsPDFAvancees);
  protections->addStretch();
  for (QToolButton* b : {PDFBtnProtegerAvance, PDFBtnOptionsPDFAvancees}) b->setAutoRaise(true);
  PDFBtnProtegerAvance->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  PDFBtnOptionsPDFAvancees->setCheckable(true);
  PDFBtnOptionsPDFAvancees->setIcon(IconeOptionsAvancees());
  PDFPanelDossier = Nomme(new QWidget(PDFPanelOptions), "PDFPanelDossier");
  PDFCBOuvertureDossier = Nomme(new QCheckBox(PDFPanelDossier), "PDFCBOuvertureDossier");
  Ligne(PDFPanelDossier)->addWidget(PDFCBOuvertureDossier);
  for (QWidget* rangee : {PDFPanelDocParRess, PDFPanelProtectionsPDF, PDFPanelDossier}) options->addWidget(rangee);
  options->addStretch();
  pdf->addWidget(PDFPanelOptions, 1);
  // The paper, on the right.
  PDFPanelFormat = Nomme(new QWidget(PanelPDF), "PDFPanelFormat");
  // The three columns of the grid share this width: the A5, A4 and A3 choices take one each, and
  // the other rows span all three.
  PDFPanelFormat->setFixedWidth(200);
  auto* format = new QGridLayout(PDFPanelFormat);
  format->setContentsMargins(0, 0, 0, 0);
  PDFLabelFormat = Nomme(new QLabel(PDFPanelFormat), "PDFLabelFormat");
  PDFRBA5 = Nomme(new QRadioButton(PDFPanelFormat), "PDFRBA5");
  PDFRBA4 = Nomme(new QRadioButton(PDFPanelFormat), "PDFRBA4");
  PDFRBA3 = Nomme(new QRadioButton(PDFPanelFormat), "PDFRBA3");
  PDFRBPersonnalise = Nomme(new QRadioButton(PDFPanelFormat), "PDFRBPersonnalise");
  PDFLabelL = Nomme(new QLabel(PDFPanelFormat), "PDFLabelL");
  PDFLabelH = Nomme(new QLabel(PDFPanelFormat), "PDFLabelH");
  PDFEditL = Nomme(new QLineEdit(PDFPanelFormat), "PDFEditL");
  PDFEditH = Nomme(new QLineEdit(PDFPanelFormat), "PDFEditH");
  PDFComboL = Nomme(new QComboBox(PDFPanelFormat), "PDFComboL");
  PDFComboH = Nomme(new QComboBox(PDFPanelFormat), "PDFComboH");
  for (QLineEdit* e : {PDFEditL, PDFEditH}) e->setFixedWidth(40);
  // The buddy gives the edit the shortcut of its label and lets a screen reader name it, since the
  // field has no caption of its own.
  PDFLabelL->setBuddy(PDFEditL);
  PDFLabelH->setBuddy(PDFEditH);
  for (QComboBox* c : {PDFComboL, PDFComboH}) c->setFixedWidth(50);
  format->addWidget(PDFLabelFormat, 0, 0, 1, 3);
  format->addWidget(PDFRBA5, 1, 0);
  format->addWidget(PDFRBA4, 1, 1);
  format->addWidget(PDFRBA3, 1, 2);
  format->addWidget(PDFRBPersonnalise, 2, 0, 1, 3);
  // The custom width and height, one a row: the column is too narrow for both.
  for (const auto& [rang, libelle, saisie, unite] : {std::tuple{3, PDFLabelL, PDFEditL, PDFComboL},
                                                     std::tuple{4, PDFLabelH, PDFEditH, PDFComboH}}) {
    auto* ligne = new QHBoxLayout;
    ligne->addWidget(libelle);
    ligne->addWidget(saisie);
    ligne->addWidget(unite);
    ligne->addStretch();
    // Rows 3 and 4 follow the format label in row 0, the standard sizes in row 1 and the custom
    // choice in row 2.
    format->addLayout(ligne, rang, 0, 1, 3);
  }
  pdf->addWidget(PDFPanelFormat);
}

// Creates the settings of the calendar output. The panel starts hidden, like the other outputs
// except the printer, once the constructor has placed it.
void TQzSkinImprimanteListeDesign::ConstruirePanneauIcal() {
  PanelIcal = Nomme(new QWidget(GBSortieImpression), "PanelIcal");
  auto* lignes = new QVBoxLayout(PanelIcal);
  lignes->setContentsMargins(0, 6, 0, 0);
  IcalCBAvecDateDansNomFichier = Nomme(new QCheckBox(PanelIcal), "IcalCBAvecDateDansNomFichier");
  IcalCBOuvertureDossier = Nomme(new QCheckBox(PanelIcal), "IcalCBOuvertureDossier");
  lignes->addWidget(IcalCBAvecDateDansNomFichier);
  lignes->addWidget(IcalCBOuvertureDossier);
  lignes->addStretch();
}

// Connects the column control once, to lambdas that look at the host's handlers and at
// FGestionnaireColonnes on each call. Either can thus be set, replaced or removed later without
// connecting again.
void TQzSkinImprimanteListeDesign::RelierSelectionColonnes() {
  // The host's handler first, else the column manager; the questions answer yes when neither is there.
  EdtSelection->OnListeChange = [this](QObject*) {
    // The two exclude each other: when the host has a handler, the column manager is not told of
    // the change from here.
    if (OnEdtSelectionListeChange) OnEdtSelectionListeChange(this, EdtSelection);
    else if (FGestionnaireColonnes) FGestionnaireColonnes->ListeColonnesChangee();
  };
  EdtSelection->SurRequetePassage = [this](QObject*, uint32_t AElement, TypeRequete) {
    // The host's answer is final, even a refusal or an acceptance the column manager would not
    // give.
    if (OnEdtSelectionSurRequetePassage) return OnEdtSelectionSurRequetePassage(this, EdtSelection, AElement);
    return !FGestionnaireColonnes || FGestionnaireColonnes->AutoriserPassageColonne(AElement);
  };
  EdtSelection->SurAutoriserBoutonBas = [this](QObject*) {
    if (OnEdtSelectionSurAutoriserBoutonBas) return OnEdtSelectionSurAutoriserBoutonBas(this, EdtSelection);
    return !FGestionnaireColonnes || FGestionnaireColonnes->AutoriserColonneDescendre();
  };
  EdtSelection->SurAutoriserBoutonHaut = [this](QObject*) {
    if (OnEdtSelectionSurAutoriserBoutonHaut) return OnEdtSelectionSurAutoriserBoutonHaut(this, EdtSelection);
    return !FGestionnaireColonnes || FGestionnaireColonnes->AutoriserColonneMonter();
  };
  // These go to the column manager alone.
  EdtSelection->SurPassageVersDestination = [this](QObject*, const QList<uint32_t>& AElements) {
    // Without a column manager the move still takes place in the control, and nobody is told of it
    // here.
    if (FGestionnaireColonnes) FGestionnaireColonnes->ColonnesChoisies(AElements);
  };
  EdtSelection->SurPassageVersOrigine = [this](QObject*, const QList<uint32_t>& AElements) {
    if (FGestionnaireColonnes) FGestionnaireColonnes->ColonnesRetirees(AElements);
  };
}

// Takes over the reference it is given. A null manager is accepted: it removes the reordering
// handler, and the questions asked by RelierSelectionColonnes then answer yes unless the host
// handles them.
void TQzSkinImprimanteListeDesign::SetGestionnaireColonnes(IPtr<IGestionnaireColonnes> AGestionnaire) {
  FGestionnaireColonnes = std::move(AGestionnaire);
  // The chosen columns' arrows show while a manager can reorder them.
  if (FGestionnaireColonnes)
    EdtSelection->SetOnMoveItem([this](QObject*, uint32_t AInf, uint32_t ASup) {
      if (FGestionnaireColonnes) FGestionnaireColonnes->EchangerColonnes(AInf, ASup);
    });
  else
    EdtSelection->SetOnMoveItem(nullptr);
}

void TQzSkinImprimanteListeDesign::changeEvent(QEvent* AEvenement) {
  TQzCustomSkinPanel::changeEvent(AEvenement);
  // An event with no parent comes when the panel is detached; there is nothing to prepare until it
  // gets a new one.
  if (AEvenement->type() == QEvent::ParentChange && parentWidget() != nullptr) PreparerApresParent();
}

void TQzSkinImprimanteListeDesign::PreparerApresParent() {
  // The constructor and the ParentChange event may both ask for the same parent. Without this test
  // the second call would empty the unit lists, losing the chosen units, and go back to the first
  // tab.
  if (FParentPrepare == parentWidget()) return;
  FParentPrepare = parentWidget();
  // Filling again puts each list on its first entry: index 0 is millimetres, index 1 pixels. Code
  // that reads the unit by index depends on this order.
  for (QComboBox* unite : {EmailComboL, EmailComboH, PDFComboL, PDFComboH}) {
    unite->clear();
    unite->addItems({ImprimanteListe_RS_Millimetres.Texte(), ImprimanteListe_RS_Pixels.Texte()});
  }
  PageControle->setTabVisible(PageControle->indexOf(TabMiseEnPage), true);
  // The flags hold what the host last asked for through the setters, so a change of parent does
  // not lose the tabs it showed. The e-mail tab has no flag and is hidden again each time.
  PageControle->setTabVisible(PageControle->indexOf(TabContenu), FContenuAffichage);
  PageControle->setTabVisible(PageControle->indexOf(TabOptions), FOptionsAffichage);
  PageControle->setTabVisible(PageControle->indexOf(TabAutresOptions), FOptions2Affichage);
  PageControle->setTabVisible(PageControle->indexOf(TabParametreEmail), false);
  PageControle->setCurrentIndex(-1);
  PageControle->setCurrentIndex(0);
}

TQzSkinImprimanteListeDesign::~TQzSkinImprimanteListeDesign() = default;

// To be called once the host has set the size limits, its handlers and the content of its bands:
// the sizes are listed from the limits as they stand now. Calling it again refills the lists and
// puts fonts, sizes and copies back on their default entries.
void TQzSkinImprimanteListeDesign::Loaded() {
  AjusterPanneauxSous();
  RemplirPolices();
  RemplirTaillesPolice();
  RemplirCopies();
  if (OnDefinirContenuListe) OnDefinirContenuListe(this, EdtSelection);
  TraduireLibelles();
  MettreAJourEtatsImprimante();
}

void TQzSkinImprimanteListeDesign::RemplirPolices() {
  EFont->clear();
  // The system's families, printer or not: a list also goes to a PDF file in the font chosen here. A family offered
  // by several foundries is named once, without its foundry between brackets.
  QStringList familles;
  for (QString famille : QFontDatabase::families()) {
    // A name such as "Helvetica [Adobe]" is cut to "Helvetica". The test for a position above 0
    // keeps a name from being cut down to nothing.
    const qsizetype crochet = famille.indexOf(QStringLiteral(" ["));
    if (crochet > 0) famille.truncate(crochet);
    // Cutting can make two names equal, so duplicates are looked for after it. The sort comes
    // last, on the final names.
    if (!familles.contains(famille)) familles.append(famille);
  }
  familles.sort(Qt::CaseInsensitive);
  EFont->addItems(familles);
  // Arial, else the family the system gives for it.
  int arial = EFont->findText(QStringLiteral("Arial"));
  // QFontInfo gives the family really used when Arial is asked for, which may be a substitute. If
  // that is not in the list either, the index stays at -1 and the first family is taken.
  if (arial < 0) arial = EFont->findText(QFontInfo(QFont(QStringLiteral("Arial"))).family());
  EFont->setCurrentIndex(std::max(arial, 0));
}

// Lists every size from the minimum to the maximum and selects 8 when it is among them. With 6 to
// 12, 8 is found at index 2; with 10 to 14 or 5 to 7 the first size is selected instead.
void TQzSkinImprimanteListeDesign::RemplirTaillesPolice() {
  ETailleFont->clear();
  for (int32_t taille = FTailleFontMin; taille <= FTailleFontMax; ++taille) ETailleFont->addItem(QString::number(taille));
  // Limits the wrong way round leave the list empty, so nothing is selected.
  if (FTailleFontMax < FTailleFontMin) ETailleFont->setCurrentIndex(-1);
  else if (FTailleFontMax < 8 || FTailleFontMin > 8) ETailleFont->setCurrentIndex(0);
  else ETailleFont->setCurrentIndex(ETailleFont->findText(QStringLiteral("8")));
}

void TQzSkinImprimanteListeDesign::RemplirCopies() {
  ELabelCopies->clear();
  for (int32_t n = 1; n <= NombreCopiesListe; ++n) ELabelCopies->addItem(QString::number(n));
  // One copy. The entry has index 0, which is also what makes MettreAJourEtatsImprimante disable
  // the sorting of copies.
  ELabelCopies->setCurrentIndex(0);
}

void TQzSkinImprimanteListeDesign::MettreAJourEtatsImprimante() {
  // Index 0 is one copy, which has no order to sort, and -1 is an empty list; from index 1, two
  // copies, the option can be used.
  CopiesTriees->setEnabled(ELabelCopies->currentIndex() > 0);
  // The option needs black and white printing and must itself be offered. Its checked state is
  // left alone, so it comes back as it was when the box is enabled again.
  AdapterLisibiliteNoirEtBlanc->setEnabled(FAffichageAdapterLisibilite && ImpressionNoirEtBlanc->isChecked());
}

// Sets every caption from the user texts, so it can be called as often as needed; the constructor
// and Loaded both do. Widgets without a member are found by name, and one that is not found is
// passed over.
void TQzSkinImprimanteListeDesign::TraduireLibelles() {
  GBRessAImprimer->setTitle(TitreGroupe(ImprimanteListe_RS_DonneesAImprimer));
  LabelTitreDetailRessources->setText(ImprimanteListe_RS_Detail);
  RBSelection->setText(ImprimanteListe_RS_Selection);
  RBExtraction->setText(ImprimanteListe_RS_Extraction);
  RBTout->setText(ImprimanteListe_RS_Tout);
  if (auto* titre = findChild<QLabel*>(QStringLiteral("LabelTypeSortie"))) titre->setText(ImprimanteListe_RS_TypeDeSortie);
  RBSortieImprimante->setText(ImprimanteListe_RS_Imprimante);
  RBSortieEmail->setText(ImprimanteListe_RS_EMail);
  RBSortiePDF->setText(ImprimanteListe_RS_PDF);
  RBSortieIcal->setText(ImprimanteListe_RS_ICal);
  RBSortieMaileva->setText(ImprimanteListe_RS_Maileva);
  LabelImp1->setText(ImprimanteListe_RS_Nom);
  // The printer's name is shown in place of a caption, with a translated word when there is none,
  // so it is refreshed with the texts. This asks the system for its printers at each call.
  AfficherImprimanteCourante();
  LabelFormat->setText(ImprimanteListe_RS_Format);
  LabelCopies->setText(ImprimanteListe_RS_NbCopies);
  CopiesTriees->setText(ImprimanteListe_RS_CopiesTriees);
  ImpressionNoirEtBlanc->setText(ImprimanteListe_RS_NoirEtBlanc);
  AdapterLisibiliteNoirEtBlanc->setText(ImprimanteListe_RS_AmeliorerLisibilite);
  CBUnDocumentParRessource->setText(ImprimanteListe_RS_UnDocumentParRessource);
  TraduireLibellesSorties();
  BoutonImprimante->setToolTip(ImprimanteListe_RS_Configuration);
  BoutonImprimante->setAccessibleName(ImprimanteListe_RS_Configuration);
  const std::pair<QWidget*, const TTexteUtilisateur*> onglets[] = {
      {TabMiseEnPage, &ImprimanteListe_RS_MiseEnPage},     {TabContenu, &ImprimanteListe_RS_Contenu},
      {TabOptions, &ImprimanteListe_RS_Options},           {TabAutresOptions, &ImprimanteListe_RS_AutresOptions},
      {TabParametreEmail, &ImprimanteListe_RS_ParametresEMail}};
  // indexOf finds the tab of each page, so this works for hidden tabs too, which keep their index.
  for (const auto& [onglet, texte] : onglets) PageControle->setTabText(PageControle->indexOf(onglet), texte->Texte());
  GBPolice->setTitle(TitreGroupe(ImprimanteListe_RS_Police));
  TailleFont->setText(ImprimanteListe_RS_TailleStandard);
  GBOrientation->setTitle(TitreGroupe(ImprimanteListe_RS_Orientation));
  Portrait->setText(ImprimanteListe_RS_Portrait);
  Paysage->setText(ImprimanteListe_RS_Paysage);
  GBMarges->setTitle(TitreGroupe(ImprimanteListe_RS_Marges));
  const std::pair<const char*, const TTexteUtilisateur*> libelles[] = {
      {"Haut", &ImprimanteListe_RS_Haut},           {"Bas", &ImprimanteListe_RS_Bas},
      {"Gauche", &ImprimanteListe_RS_Gauche},       {"Droite", &ImprimanteListe_RS_Droite},
      {"ImpressionTitreDePage", &ImprimanteListe_RS_TitreDePage}, {"FLblChoixEnteteEtab", &ImprimanteListe_RS_ChoixEntete},
      {"ImpressionPiedDePage", &ImprimanteListe_RS_PiedDePage},   {"FLblChoixPied", &ImprimanteListe_RS_ChoixPied}};
  for (const auto& [nom, texte] : libelles)
    if (auto* libelle = findChild<QLabel*>(QLatin1String(nom))) libelle->setText(texte->Texte());
  // The edits have no caption of their own; they take the text of the label in their row as
  // accessible name.
  for (const auto& [nom, texte] : {std::pair{"ETitre", &ImprimanteListe_RS_TitreDePage},
                                   std::pair{"EPied", &ImprimanteListe_RS_PiedDePage}})
    if (auto* saisie = findChild<QLineEdit*>(QLatin1String(nom))) saisie->setAccessibleName(texte->Texte());
  if (auto* entete = findChild<QLabel*>(QStringLiteral("ImpressionEntete")))
    entete->setText(ImprimanteListe_RS_Entete.Texte() + QStringLiteral(" :"));
  const std::pair<const char*, const TTexteUtilisateur*> coches[] = {
      {"ImpressionDateEtHeure", &ImprimanteListe_RS_DateEtHeure},
      {"ImpressionNumeroPage", &ImprimanteListe_RS_NumeroDePage},
      {"AvecNomBase", &ImprimanteListe_RS_NomDeBase},
      {"ImpressionNomEtablissement", &ImprimanteListe_RS_NomEtablissement}};
  for (const auto& [nom, texte] : coches)
    if (auto* coche = findChild<QCheckBox*>(QLatin1String(nom))) coche->setText(texte->Texte());
  GBTitrePage->setTitle(TitreGroupe(ImprimanteListe_RS_EnteteEtPied));
  GBContenu->setTitle(TitreGroupe(ImprimanteListe_RS_PersonnalisationColonnes));
  BoutonFormatImpression->setText(ImprimanteListe_RS_GestionParametres);
  BoutonPrint->setText(ImprimanteListe_RS_Imprimer);
  BoutonPreview->setText(ImprimanteListe_RS_Apercu);
  BoutonQuitter->setText(ImprimanteListe_RS_Fermer);
}

void TQzSkinImprimanteListeDesign::TraduireLibellesSorties() {
  // The e-mail output.
  EmailLabelJoindre->setText(ImprimanteListe_RS_Joindre);
  // QAbstractButton is the common base of check boxes and radio buttons, so one table serves both
  // kinds. A button added to an output panel needs its line here, or it stays without text.
  const std::pair<QAbstractButton*, const TTexteUtilisateur*> textes[] = {
      {EmailCBAvecPDF, &ImprimanteListe_RS_FichierPDF},
      {EmailCBProtegerPDF, &ImprimanteListe_RS_Protege},
      {EmailCBPDFImprimable, &ImprimanteListe_RS_Imprimable},
      {EmailCBAvecMhtml, &ImprimanteListe_RS_FichierMhtml},
      {EmailCBApercu, &ImprimanteListe_RS_ApercuCorpsMail},
      {EmailCBAjusterDansEditeur, &ImprimanteListe_RS_AjusterEditeur},
      {EmailCBAvecIcal, &ImprimanteListe_RS_FichierIcal},
      {EmailModeCBAvecImpression, &ImprimanteListe_RS_ImprimerExemplaire},
      {EmailModeRBDoubleImpression, &ImprimanteListe_RS_ATousLesDestinataires},
      {EmailModeRBImpressionSiAucunMail, &ImprimanteListe_RS_SansEMail},
      {EmailRBA5, &ImprimanteListe_RS_A5},
      {EmailRBA4, &ImprimanteListe_RS_A4},
      {EmailRBA3, &ImprimanteListe_RS_A3},
      {EmailRBPersonnalise, &ImprimanteListe_RS_Personnalise},
      {EmailRBIcalAvecFuseauHoraire, &ImprimanteListe_RS_AvecFuseau},
      {EmailRBIcalSansFuseauHoraire, &ImprimanteListe_RS_SansFuseau},
      // The PDF output.
      {PDFCBUnDocumentParRessource, &ImprimanteListe_RS_PDFParRessource},
      {PDFCBProtegerPDF, &ImprimanteListe_RS_Protege},
      {PDFCBPDFImprimable, &ImprimanteListe_RS_Imprimable},
      {PDFCBOuvertureDossier, &ImprimanteListe_RS_OuvrirDossier},
      {PDFRBA5, &ImprimanteListe_RS_A5},
      {PDFRBA4, &ImprimanteListe_RS_A4},
      {PDFRBA3, &ImprimanteListe_RS_A3},
      {PDFRBPersonnalise, &ImprimanteListe_RS_Personnalise},
      // The iCal output.
      {IcalCBAvecDateDansNomFichier, &ImprimanteListe_RS_DateDansNom},
      {IcalCBOuvertureDossier, &ImprimanteListe_RS_OuvrirDossier}};
  for (const auto& [bouton, texte] : textes) bouton->setText(texte->Texte());
  for (QLabel* format : {EmailLabelFormat, PDFLabelFormat}) format->setText(ImprimanteListe_RS_Format);
  for (QLabel* largeur : {EmailLabelL, PDFLabelL}) largeur->setText(ImprimanteListe_RS_Largeur);
  for (QLabel* hauteur : {EmailLabelH, PDFLabelH}) hauteur->setText(ImprimanteListe_RS_Hauteur);
  for (QWidget* protege : std::initializer_list<QWidget*>{EmailCBProtegerPDF, PDFCBProtegerPDF})
    protege->setToolTip(ImprimanteListe_RS_ProtegeAstuce);
  for (QWidget* imprimable : std::initializer_list<QWidget*>{EmailCBPDFImprimable, PDFCBPDFImprimable})
    imprimable->setToolTip(ImprimanteListe_RS_ImprimableAstuce);
  for (QToolButton* avance : {EmailBtnPDFProtegerAvance, PDFBtnProtegerAvance}) {
    avance->setToolTip(ImprimanteListe_RS_ProtectionAvancee);
    // These buttons show only an icon, so a screen reader has no text to read without this name.
    avance->setAccessibleName(ImprimanteListe_RS_ProtectionAvancee);
  }
  for (QToolButton* options : {EmailBtnPDFOptionsAvancees, PDFBtnOptionsPDFAvancees}) {
    options->setToolTip(ImprimanteListe_RS_OptionsAvancees);
    options->setAccessibleName(ImprimanteListe_RS_OptionsAvancees);
  }
}

void TQzSkinImprimanteListeDesign::MajCadreMMP() {
  // The frame disappears with the last of its three groups, so that it leaves no empty row at the
  // top of the tab. isHidden is needed here: isVisible would be false for all three whenever the
  // tab is not on screen.
  FCadreMMP->setVisible(!GBOrientation->isHidden() || !GBMarges->isHidden() || !GBPolice->isHidden());
}

void TQzSkinImprimanteListeDesign::SetAvecChoixOrientation(bool AValeur) {
  GBOrientation->setVisible(AValeur);
  MajCadreMMP();
}

void TQzSkinImprimanteListeDesign::SetAvecChoixMarges(bool AValeur) {
  GBMarges->setVisible(AValeur);
  MajCadreMMP();
}

void TQzSkinImprimanteListeDesign::SetAvecChoixPolice(bool AValeur) {
  GBPolice->setVisible(AValeur);
  MajCadreMMP();
}

void TQzSkinImprimanteListeDesign::AfficherImprimanteCourante() {
  // The current printer, "Aucune" when the list of printers is empty or cannot be read.
  QString imprimante;
  try {
    // The current printer is asked for only when there is at least one. An exception from either
    // call leaves the name empty, which shows the word for no printer instead of stopping the
    // dialog.
    if (!TUtilitaireGestionImprimante::Systeme().Noms().isEmpty())
      imprimante = TUtilitaireGestionImprimante::NomImprimanteCourante();
  } catch (const std::exception&) {
  }
  LabelImp2->setText(imprimante.isEmpty() ? ImprimanteListe_RS_Aucune.Texte() : imprimante);
  // Repeats the full name, which may be longer than the room the label has.
  LabelImp2->setToolTip(LabelImp2->text());
}

// Lets the user pick the current printer from a menu. A list that cannot be read is treated like
// an empty one: a message is shown and the current printer does not change.
void TQzSkinImprimanteListeDesign::ChoisirImprimante() {
  QStringList noms;
  try {
    noms = TUtilitaireGestionImprimante::Systeme().Noms();
  } catch (const std::exception&) {
  }
  if (noms.isEmpty()) {
    MessageInformation(ImprimanteListe_RS_AucuneImprimanteInstallee.Texte(), ImprimanteListe_RS_Configuration.Texte());
    return;
  }
  // The machine's printers under the button, the current one checked.
  QMenu menu(BoutonImprimante);
  menu.setObjectName(QStringLiteral("MenuImprimantes"));
  const QString courante = LabelImp2->text();
  for (qsizetype i = 0; i < noms.size(); ++i) {
    QAction* action = menu.addAction(noms[i]);
    action->setCheckable(true);
    // Compared with the text the label shows, so no entry is checked when the current printer is
    // not in the list.
    action->setChecked(noms[i] == courante);
    // The position in noms is what SetPrinterIndex receives below, which is why the entries keep
    // the order of that list.
    action->setData(static_cast<int>(i));
  }
  const QAction* choisie = ExecuterMenu(menu, BoutonImprimante->mapToGlobal(QPoint(0, BoutonImprimante->height())));
  // The menu was closed without a choice. Otherwise the action belongs to the menu, a local
  // object, and is used before the method ends.
  if (!choisie) return;
  TUtilitaireGestionImprimante::SetPrinterIndex(choisie->data().toInt());
  AfficherImprimanteCourante();
}

// A reason disables printing and is shown both beside the buttons and as a tooltip; an empty text
// lifts the ban and hides the label. Preview and the other buttons are not affected.
void TQzSkinImprimanteListeDesign::SetRaisonImpressionImpossible(const QString& ARaison) {
  BoutonPrint->setEnabled(ARaison.isEmpty());
  BoutonPrint->setToolTip(ARaison);
  LabelRaisonImprimer->setText(ARaison);
  LabelRaisonImprimer->setVisible(!ARaison.isEmpty());
}

void TQzSkinImprimanteListeDesign::SetAvecChoixDonnees(bool AValeur) { GBRessAImprimer->setVisible(AValeur); }

void TQzSkinImprimanteListeDesign::SetB_DetailRessources(bool AValeur) { PanelDetailRessAImprimer->setVisible(AValeur); }

// AIndex must be 0, 1 or 2, from top to bottom, as it indexes both arrays directly. A negative
// height counts as 0, which hides the spacer.
void TQzSkinImprimanteListeDesign::SetHauteurIntercalaire(int32_t AIndex, int32_t AValeur) {
  QWidget* const intercalaires[] = {PanelSurChoixDonnees, PanelSousChoixDonnees, PanelSousChoixCible};
  FHauteursIntercalaires[AIndex] = std::max(0, AValeur);
  intercalaires[AIndex]->setFixedHeight(FHauteursIntercalaires[AIndex]);
  // A spacer of no height takes no room, not even the band's spacing.
  intercalaires[AIndex]->setVisible(FHauteursIntercalaires[AIndex] > 0);
}
void TQzSkinImprimanteListeDesign::SetAvecChoixCible(bool AValeur) { GBSortieImpression->setVisible(AValeur); }

void TQzSkinImprimanteListeDesign::SetAvecChoixInfosPageEntete(bool AValeur) {
  PanelEntete->setVisible(AValeur);
  // The group box stays while at least one of its three rows is shown. The two setters below
  // repeat this test, so the order in which the host calls them does not matter.
  GBTitrePage->setVisible(!PanelEntete->isHidden() || !PanelTitrePage->isHidden() || !PanelPiedDePage->isHidden());
}

void TQzSkinImprimanteListeDesign::SetAvecChoixInfosPageTitreDePage(bool AValeur) {
  PanelTitrePage->setVisible(AValeur);
  GBTitrePage->setVisible(!PanelEntete->isHidden() || !PanelTitrePage->isHidden() || !PanelPiedDePage->isHidden());
}

void TQzSkinImprimanteListeDesign::SetAvecChoixInfosPagePiedDePage(bool AValeur) {
  PanelPiedDePage->setVisible(AValeur);
  GBTitrePage->setVisible(!PanelEntete->isHidden() || !PanelTitrePage->isHidden() || !PanelPiedDePage->isHidden());
}

void TQzSkinImprimanteListeDesign::SetAvecOnglets(bool AValeur) { PageControle->setVisible(AValeur); }

// AValeur holds one bit per button, made by BitBouton. The value 0 hides the whole bar, and
// HauteurFixe then counts no room for it.
void TQzSkinImprimanteListeDesign::SetBoutonsVisible(TypeBoutons AValeur) {
  FBoutonsVisible = AValeur;
  BoutonQuitter->setVisible((AValeur & BitBouton(TypeBouton::BoutonFermer)) != 0);
  BoutonPreview->setVisible((AValeur & BitBouton(TypeBouton::BoutonApercu)) != 0);
  BoutonPrint->setVisible((AValeur & BitBouton(TypeBouton::BoutonImprimer)) != 0);
  BoutonFormatImpression->setVisible((AValeur & BitBouton(TypeBouton::BoutonFormatImpression)) != 0);
  PanelBoutons->setVisible(AValeur != 0);
}

void TQzSkinImprimanteListeDesign::SetAffichageUnDocumentParRessource(bool AValeur) {
  CBUnDocumentParRessource->setVisible(AValeur);
}

void TQzSkinImprimanteListeDesign::SetAffichageAdapterLisibiliteNoirEtBlanc(bool AValeur) {
  FAffichageAdapterLisibilite = AValeur;
  AdapterLisibiliteNoirEtBlanc->setVisible(AValeur);
  // The option can be enabled only while it is offered, so its state is worked out again from the
  // new flag.
  MettreAJourEtatsImprimante();
}

void TQzSkinImprimanteListeDesign::SetAffichagePDFUnDocumentParRessource(bool AValeur) {
  PDFPanelDocParRess->setVisible(AValeur);
  PDFCBUnDocumentParRessource->setVisible(AValeur);
}

void TQzSkinImprimanteListeDesign::SetAffichageEmailApercuDansLeCorpsDuMail(bool AValeur) {
  EmailCBApercu->setVisible(AValeur);
  EmailCBAjusterDansEditeur->setVisible(AValeur);
}

void TQzSkinImprimanteListeDesign::SetContenu_Affichage(bool AValeur) {
  // Remembered because PreparerApresParent sets the tabs again from the flags; a tab shown without
  // its flag would vanish at the next change of parent.
  FContenuAffichage = AValeur;
  GBContenu->setVisible(AValeur);
  PageControle->setTabVisible(PageControle->indexOf(TabContenu), AValeur);
}

void TQzSkinImprimanteListeDesign::SetOptions_Affichage(bool AValeur) {
  FOptionsAffichage = AValeur;
  PageControle->setTabVisible(PageControle->indexOf(TabOptions), AValeur);
}

void TQzSkinImprimanteListeDesign::SetOptions2_Affichage(bool AValeur) {
  FOptions2Affichage = AValeur;
  PageControle->setTabVisible(PageControle->indexOf(TabAutresOptions), AValeur);
}

// Places the host's list of parameters in the panel and makes HauteurNecessaire count it. With a
// null list only the pointer is cleared, and the layout is not touched.
void TQzSkinImprimanteListeDesign::SetListeParametrable(TQzSkinListeParametrable* AListe) {
  FListeParametrable = AListe;
  if (AListe == nullptr) return;
  AListe->setParent(this);
  // At the bottom, between the host's two bands, above the button bar.
  auto* disposition = static_cast<QVBoxLayout*>(layout());
  // Inserting at the index of PanelSousListe pushes that band down by one, so the list lands just
  // above it and below PanelSousOnglet. The cast holds because the constructor gives the panel a
  // QVBoxLayout.
  disposition->insertWidget(disposition->indexOf(PanelSousListe), AListe);
}

// The minimum cannot pass the maximum: with a maximum of 12, asking for 20 gives 12. To move the
// range upwards, set the maximum first: from 6-12 to 14-20 the other order would end at 12-20. The
// list itself changes only at RemplirTaillesPolice.
void TQzSkinImprimanteListeDesign::SetTailleFontMin(int32_t AValeur) {
  if (AValeur < 1 || AValeur > TailleFontPlafond) return;
  FTailleFontMin = std::min(AValeur, FTailleFontMax);
}

void TQzSkinImprimanteListeDesign::SetTailleFontMax(int32_t AValeur) {
  if (AValeur < 1 || AValeur > TailleFontPlafond) return;
  // The mirror rule: the maximum cannot go below the minimum, so to move the range downwards set
  // the minimum first. From 14-20 to 6-10, setting the maximum first would keep it at 14 and end
  // at 6-14.
  FTailleFontMax = std::max(AValeur, FTailleFontMin);
}

// The height of everything but the tabs and the list of parameters. With margins of 3 and 3, two
// groups of 60 and 120 with 8 between them, and a bar of 30 with 8 above it: 6 + 180 + 8 + 38 =
// 232.
int32_t TQzSkinImprimanteListeDesign::HauteurFixe() const {
  const QMargins marges = layout()->contentsMargins();
  const int32_t espacement = layout()->spacing();
  int32_t hauteur = marges.top() + marges.bottom();
  int32_t bandes = 0;
  for (const QWidget* bande : {PanelSurChoixDonnees, static_cast<QWidget*>(GBRessAImprimer), PanelSousChoixDonnees,
                               static_cast<QWidget*>(GBSortieImpression), PanelSousChoixCible}) {
    if (bande->isHidden()) continue;
    // The minimum height counts as well: an empty spacer has no size hint and is known only by its
    // fixed height, and the output box is kept at the height AjusterHauteurSortie reserved for it.
    hauteur += std::max(HauteurBande(bande), bande->minimumHeight());
    ++bandes;
  }
  // n bands have n - 1 gaps between them, so three bands add two. A hidden band was not counted
  // and adds no gap.
  if (bandes > 1) hauteur += (bandes - 1) * static_cast<QVBoxLayout*>(FBandeHaut->layout())->spacing();
  for (const QWidget* bande : {PanelSousOnglet, PanelSousListe})
    if (!bande->isHidden()) hauteur += bande->height() + espacement;
  if (!PanelBoutons->isHidden()) hauteur += PanelBoutons->height() + (bandes > 0 ? espacement : 0);
  return hauteur;
}

// Gives each host band the height of its content plus the gap above it, and hides it when there is
// no content. Children of 20 and 25 give 20 + 25 + 5 = 50. Call it again after adding, hiding or
// showing something in a band, as the height is fixed.
void TQzSkinImprimanteListeDesign::AjusterPanneauxSous() {
  for (QWidget* panneau : {PanelSousOnglet, PanelSousListe}) {
    int32_t contenu = 0;
    // Direct children only: the size hint of a child already covers what is inside it, so going
    // deeper would count the same height twice.
    for (const QWidget* enfant : panneau->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (enfant->isVisibleTo(panneau))
        contenu += std::max({enfant->sizeHint().height(), enfant->minimumSizeHint().height(), enfant->minimumHeight()});
    const int32_t hauteur = contenu > 0 ? contenu + MargeHautPanneauxSous : 0;
    panneau->setFixedHeight(hauteur);
    panneau->setVisible(hauteur > 0);
  }
}

// The height the panel needs for its tallest visible tab, so changing tab does not change the
// size. With 232 of fixed height, a page of 150, 30 for tab bar and frame and 8 of spacing, that
// is 420.
int32_t TQzSkinImprimanteListeDesign::HauteurNecessaire() const {
  const int32_t fixe = HauteurFixe();
  int32_t hauteur = 0;
  if (!PageControle->isHidden()) {
    // The tab bar and the frame around the pages, then the tallest visible tab's content.
    const int32_t nonClient = PageControle->tabBar()->sizeHint().height() + 2 * PageControle->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    for (int i = 0; i < PageControle->count(); ++i) {
      // A hidden tab does not count, so a tall page the host did not ask for does not enlarge the
      // dialog.
      if (!PageControle->isTabVisible(i)) continue;
      const QWidget* onglet = PageControle->widget(i);
      hauteur = std::max(hauteur, fixe + onglet->sizeHint().height() + nonClient + layout()->spacing());
    }
  }
  // The page control is hidden or has no visible tab: the fixed part alone is left, before the
  // list of parameters is added.
  if (hauteur == 0) hauteur = fixe;
  if (FListeParametrable != nullptr && !FListeParametrable->isHidden())
    hauteur += FListeParametrable->sizeHint().height() + layout()->spacing();
  return hauteur;
}

// Reserves in the output box the height of the tallest output on offer, so that going from one
// output to another does not move what is below. It must run before HauteurNecessaire, which reads
// this minimum through HauteurFixe.
void TQzSkinImprimanteListeDesign::AjusterHauteurSortie() {
  const std::pair<const QWidget*, const QWidget*> sorties[] = {{RBSortieImprimante, PanelImprimante},
                                                               {RBSortieEmail, PanelEmail},
                                                               {RBSortiePDF, PanelPDF},
                                                               {RBSortieIcal, PanelIcal},
                                                               {RBSortieMaileva, PanelMaileva}};
  int32_t montree = 0, plusHaute = 0;
  for (const auto& [bouton, panneau] : sorties) {
    // HauteurBande gives 0 for a hidden panel, yet most panels are hidden when this runs, so their
    // size hints are read directly. An empty panel has a negative hint, which the comparisons with
    // 0 below discard.
    const int32_t hauteur = HauteurBande(panneau) > 0 ? HauteurBande(panneau)
                                                      : std::max(panneau->sizeHint().height(),
                                                                 panneau->minimumSizeHint().height());
    // Two separate questions: what the box's height includes now depends on the panel being shown,
    // while what it may have to hold depends on its choice being offered.
    if (!panneau->isHidden()) montree = std::max(montree, hauteur);
    if (!bouton->isHidden()) plusHaute = std::max(plusHaute, hauteur);
  }
  // The minimum left by an earlier call is removed first, and the new one is computed from the
  // content alone.
  GBSortieImpression->setMinimumHeight(0);
  int32_t naturelle = HauteurBande(GBSortieImpression);
  // With no output shown, the box's layout has no space yet before the panel.
  if (montree == 0 && plusHaute > 0) naturelle += GBSortieImpression->layout()->spacing();
  // The shown panel's height is replaced by the tallest one's. A box of 100 showing a panel of 60,
  // with an output of 90 also on offer, gets 100 - 60 + 90 = 130.
  GBSortieImpression->setMinimumHeight(naturelle - montree + plusHaute);
}

// --- the print dialog --------------------------------------------------------------------------------------------

TQzSkinImprimanteListeDesign* TQzSkinFormImpression::ChercherPanneauImpression() const {
  // The panel declares no meta-object of its own: the children are looked through by their C++ type.
  for (QObject* enfant : children())
    if (auto* panneau = dynamic_cast<TQzSkinImprimanteListeDesign*>(enfant)) return panneau;
  // No print panel among the direct children; AjusterHauteur then leaves the dialog as it is.
  return nullptr;
}

// Fits the dialog to its panel. The output box is settled first because the needed height includes
// its minimum; the dialog then gets that height plus whatever lies above the panel, and the panel
// takes the full width below it.
void TQzSkinFormImpression::AjusterHauteur() {
  TQzSkinImprimanteListeDesign* panneau = ChercherPanneauImpression();
  if (panneau == nullptr) return;
  panneau->AjusterHauteurSortie();
  resize(width(), panneau->y() + panneau->HauteurNecessaire());
  panneau->setGeometry(0, panneau->y(), width(), panneau->HauteurNecessaire());
}
