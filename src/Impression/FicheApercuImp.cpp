/*
 * Lets the user look through a paginated report before it is output, page by page and at a chosen
 * zoom, and pick in a small dialog the pages and copies to print. The report and the target type
 * are set first; Executer then sizes the window, takes the stored zoom, shows page 1 and runs the
 * modal loop. A change of page ends in AfficherPage, which draws the page and brings the strip and
 * the tools up to date; a zoom asked by the user goes through SetZoom. FMiseAJour is raised while
 * the code itself writes to those controls, so that their signals do not start another page
 * change. Sortir does the output, straight from the print button or after the pages dialog.
 */
#include "Impression/FicheApercuImp.h"

#include "CommunProduits/Affichage/Controles/AccessibiliteControles.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/Couleur.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/UtilitaireCP_Affichage.h"
#include "Impression/CibleMaileva.h"
#include "Objets/AffranchissementMaileva.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace {

// Per cent. The spin box, SetZoom, the stored zoom and the computed fits are held between these
// two bounds.
constexpr int32_t ZoomApercuMin = 20;
constexpr int32_t ZoomApercuMax = 240;
// The step of the zoom buttons and of Ctrl with the wheel or keys; the arrows of the spin box have
// their own step of 5.
constexpr int32_t PasZoomApercu = 20;
// The grey border around the page in the view.
constexpr int32_t BordApercu = 10;

// A whole number typed in an edit, or nothing.
std::optional<int32_t> EntierSaisi(const QString& ATexte) {
  // toInt gives 0 on failure, so the flag is what tells a typed 0 from a text that is no number: "
  // 12 " gives 12, "0" gives 0, while an empty text, "12a" or a number too large for an int gives
  // nothing.
  bool ok = false;
  const int32_t valeur = ATexte.trimmed().toInt(&ok);
  return ok ? std::optional<int32_t>(valeur) : std::nullopt;
}

// The glyphs of the icon font on the tools.
constexpr TypeCodeChar GlypheZoomPlus = 61454, GlypheZoomMoins = 61456, GlypheZoomAjuste = 61618,
                       GlypheZoomLargeur = 61566, GlypheZoom100 = 59815, GlyphePremierePage = 61536,
                       GlyphePagePrec = 59817, GlyphePageSuiv = 59816, GlypheDernierePage = 61537,
                       GlypheOutilImpression = 61613;
constexpr int32_t CoteGlypheOutil = 16;

// The parent owns the button, so the caller only has to place it in a layout and connect it.
QToolButton* BoutonOutil(QWidget* AParent, TypeCodeChar AGlyphe, const QString& AInfo, const QString& ANom) {
  auto* bouton = new QToolButton(AParent);
  bouton->setIcon(IconeVornFont(AGlyphe, CoteGlypheOutil));
  bouton->setToolTip(AInfo);
  // Read aloud by its hint: the glyph on its face says nothing.
  bouton->setAccessibleName(AInfo);
  bouton->setObjectName(ANom);
  bouton->setAutoRaise(true);
  return bouton;
}

// One page of the strip: the page's picture fitted in the cell under the height of a line, the page number at the
// cell's top left; the page shown framed and its number on the focus colour.
class TDessinMiniature : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Shared by the cell size, the icon size of the list and the scale at which RemplirMiniatures
  // draws the pages; if one changed alone, the pictures would no longer match their cells.
  static constexpr int32_t Cote = 110;

  void paint(QPainter* APeintre, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    const QRect cellule = AOption.rect;
    // The view uses one painter for its cells: the pen and brush set here must not reach the next
    // one.
    APeintre->save();
    APeintre->fillRect(cellule, TColorVersQColor(CouleurFondPanneau()));
    const bool courante = AOption.state.testFlag(QStyle::State_Selected);
    const QPixmap image = AIndex.data(Qt::DecorationRole).value<QIcon>().pixmap(QSize(Cote, Cote));
    // The top strip, one line of text high, is kept for the number, and 5 pixels on the other
    // sides leave room for the focus frame. A cell of 110 x 110 with a line of 15 leaves 100 x 90
    // for the picture.
    const QRect zone = cellule.adjusted(5, AOption.fontMetrics.height(), -5, -5);
    if (!image.isNull() && !zone.isEmpty()) {
      // Scaled to the largest size that fits, then centred: a picture of 77 x 110 in a zone of 100
      // x 90 becomes 63 x 90, with 18 pixels free on its left.
      const QSize taille = image.size().scaled(zone.size(), Qt::KeepAspectRatio);
      const QRect page(zone.left() + (zone.width() - taille.width()) / 2, zone.top() + (zone.height() - taille.height()) / 2,
                       taille.width(), taille.height());
      APeintre->drawPixmap(page, image);
      if (courante) {
        const int32_t epaisseur = ScaleDPI(4);
        APeintre->setPen(QPen(TColorVersQColor(CouleurFocus()), epaisseur, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        APeintre->setBrush(Qt::NoBrush);
        // A pen is centred on the line it follows. Growing the rectangle by half its width puts
        // the whole stroke outside the page: with a width of 4, it covers the 4 pixels around the
        // picture and hides none of it.
        APeintre->drawRect(QRectF(page).adjusted(-epaisseur / 2.0, -epaisseur / 2.0, epaisseur / 2.0, epaisseur / 2.0));
      }
    }
    const QString numero = AIndex.data(Qt::DisplayRole).toString();
    // The bounding rectangle of a text is relative to its baseline, with a negative top. It is
    // brought back to 0,0 first, then placed 2 pixels in from the corner of the cell.
    const QRect texte = AOption.fontMetrics.boundingRect(numero).translated(-AOption.fontMetrics.boundingRect(numero).topLeft())
                            .translated(cellule.topLeft() + QPoint(2, 2));
    if (courante) APeintre->fillRect(texte.adjusted(-1, 0, 1, 0), TColorVersQColor(CouleurFocus()));
    APeintre->setPen(TColorVersQColor(courante ? CouleurTexteSelection() : CouleurPremierPlan()));
    APeintre->drawText(texte, Qt::AlignLeft | Qt::AlignTop, numero);
    APeintre->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {Cote, Cote}; }
};

}  // namespace

// --- the pages dialog --------------------------------------------------------------------------------------------

TFicheApercuImpConfiguration::TFicheApercuImpConfiguration(QWidget* AParent) : TFicheModaleSkin(AParent) {
  // Only builds and connects the controls. Most captions and the values wait for Preparer, because
  // they depend on FDocument, which the caller fills once the dialog exists.
  setObjectName(QStringLiteral("FicheApercuImpConfiguration"));
  auto* disposition = new QVBoxLayout(this);
  auto* groupe = new QGroupBox(this);
  groupe->setObjectName(QStringLiteral("GroupBoxSelectionPage"));
  auto* dispositionGroupe = new QVBoxLayout(groupe);
  FRadioToutes = new QRadioButton(groupe);
  FRadioToutes->setObjectName(QStringLiteral("RadioBoutonToutesLesPages"));
  FRadioPageCourante = new QRadioButton(groupe);
  FRadioPageCourante->setObjectName(QStringLiteral("RadioBoutonPageEnCours"));
  auto* ligne = new QHBoxLayout;
  FRadioPagesChoisies = new QRadioButton(groupe);
  FRadioPagesChoisies->setObjectName(QStringLiteral("RadioBoutonPagesChoisies"));
  FEditPremiere = new QLineEdit(groupe);
  FEditPremiere->setObjectName(QStringLiteral("EditPremierePageImp"));
  FLabelA = new QLabel(groupe);
  FEditDerniere = new QLineEdit(groupe);
  FEditDerniere->setObjectName(QStringLiteral("EditDernierePageImp"));
  for (QLineEdit* edit : {FEditPremiere, FEditDerniere}) edit->setMaximumWidth(60);
  ligne->addWidget(FRadioPagesChoisies);
  ligne->addWidget(FEditPremiere);
  ligne->addWidget(FLabelA);
  ligne->addWidget(FEditDerniere);
  ligne->addStretch();
  dispositionGroupe->addWidget(FRadioToutes);
  dispositionGroupe->addWidget(FRadioPageCourante);
  dispositionGroupe->addLayout(ligne);
  disposition->addWidget(groupe);
  auto* copies = new QHBoxLayout;
  FLabelCopies = new QLabel(this);
  FEditCopies = new QLineEdit(QStringLiteral("1"), this);
  FEditCopies->setObjectName(QStringLiteral("EditNombreCopies"));
  FEditCopies->setMaximumWidth(60);
  copies->addWidget(FLabelCopies);
  copies->addWidget(FEditCopies);
  copies->addStretch();
  disposition->addLayout(copies);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch();
  FBoutonImprimer = new QPushButton(this);
  FBoutonImprimer->setObjectName(QStringLiteral("BoutonImprimer"));
  FBoutonFermer = new QPushButton(this);
  FBoutonFermer->setObjectName(QStringLiteral("BoutonFermer"));
  boutons->addWidget(FBoutonImprimer);
  boutons->addWidget(FBoutonFermer);
  disposition->addLayout(boutons);

  groupe->setTitle(u' ' + FicheApercuImpConfiguration_RS_SelectionDePages.Texte() + u' ');
  // clicked comes from the user alone, not from setChecked, so checking a radio button in code
  // leaves the range as it is.
  connect(FRadioToutes, &QRadioButton::clicked, this, [this] { ChoisirToutes(); });
  connect(FRadioPageCourante, &QRadioButton::clicked, this, [this] { ChoisirPageCourante(); });
  connect(FRadioPagesChoisies, &QRadioButton::clicked, this, [this] { ChoisirPagesChoisies(); });
  // editingFinished comes with Enter or when the edit loses the focus. The three handlers then
  // write the value in force back into the edit, so a refused entry disappears from it.
  connect(FEditPremiere, &QLineEdit::editingFinished, this, [this] { SaisirPremierePage(FEditPremiere->text()); });
  connect(FEditDerniere, &QLineEdit::editingFinished, this, [this] { SaisirDernierePage(FEditDerniere->text()); });
  connect(FEditCopies, &QLineEdit::editingFinished, this, [this] { SaisirNombreCopies(FEditCopies->text()); });
  connect(FBoutonImprimer, &QPushButton::clicked, this, [this] {
    // Read once more before closing: a click that leaves the focus in the edit has emitted no
    // editingFinished, and the count just typed would be lost.
    SaisirNombreCopies(FEditCopies->text());
    FDocument.ImprimerDepuisConfig = true;
    Fermer(mrOk);
  });
  // The range and the copies stay in FDocument and OutilImpression still takes them over; the flag
  // only tells it not to start the output.
  connect(FBoutonFermer, &QPushButton::clicked, this, [this] {
    FDocument.ImprimerDepuisConfig = false;
    Fermer(mrCancel);
  });
}

// Fills the controls again from FDocument, which also puts the range back to all pages. The layout
// is activated before the size is read, because the captions have just changed the width the
// controls need.
void TFicheApercuImpConfiguration::PreparerAffichage() {
  Preparer();
  if (QLayout* disposition = layout()) disposition->activate();
  resize(sizeHint().expandedTo(minimumSizeHint()));
}

// NombrePage, PageCourante and NombreCopie of FDocument must be set before this call. PremierePage
// and DernierePage need not be: they are overwritten with the whole report.
void TFicheApercuImpConfiguration::Preparer() {
  setWindowTitle(FicheApercuImpConfiguration_RS_PagesAImprimer);
  FRadioToutes->setChecked(true);
  // setChecked emits no clicked, so the range that goes with the button has to be set by hand.
  ChoisirToutes();
  // With one page or none there is nothing to choose: the whole report is the only range offered.
  const bool plusieurs = FDocument.NombrePage > 1;
  for (QWidget* controle : std::initializer_list<QWidget*>{FRadioPageCourante, FRadioPagesChoisies, FEditPremiere,
                                                           FLabelA, FEditDerniere})
    controle->setEnabled(plusieurs);
  FRadioToutes->setText(FicheApercuImpConfiguration_RS_Toutes);
  FRadioPageCourante->setText(FicheApercuImpConfiguration_RS_PageCourante.Texte() + QStringLiteral(" (") +
                              FicheApercuImpConfiguration_RS_No.Texte() + QString::number(FDocument.PageCourante) +
                              u')');
  FRadioPagesChoisies->setText(FicheApercuImp_RS_Page.Texte() + QStringLiteral("s ") +
                               FicheApercuImpConfiguration_RS_De.Texte());
  FLabelA->setText(FicheApercuImpConfiguration_RS_A);
  // The bounds of the range show no caption of their own: a screen reader names them.
  FEditPremiere->setAccessibleName(FicheApercuImpConfiguration_RS_PremierePageImp);
  FEditDerniere->setAccessibleName(FicheApercuImpConfiguration_RS_DernierePageImp);
  FLabelCopies->setText(FicheApercuImpConfiguration_RS_NbCopies);
  FBoutonFermer->setText(FicheApercuImp_RS_Fermer);
  FBoutonImprimer->setText(FicheApercuImp_RS_Imprimer);
  FEditPremiere->setText(QString::number(FDocument.PremierePage));
  FEditDerniere->setText(QString::number(FDocument.DernierePage));
  FEditCopies->setText(QString::number(FDocument.NombreCopie));
}

// A report of 12 pages gives 1 to 12, an empty one 0 to 0. The two edits are left alone, so
// ChoisirPagesChoisies can still read what they show.
void TFicheApercuImpConfiguration::ChoisirToutes() {
  FDocument.PremierePage = FDocument.NombrePage > 0 ? 1 : 0;
  FDocument.DernierePage = FDocument.NombrePage;
}

void TFicheApercuImpConfiguration::ChoisirPageCourante() {
  FDocument.PremierePage = FDocument.PageCourante;
  FDocument.DernierePage = FDocument.PageCourante;
}

// Takes the range back from the texts of the edits, each bound checked against the other as it
// stands at that moment. In a report of 12 pages with the current page 3 chosen, the texts 1 and
// 12 turn 3 to 3 into 1 to 12.
void TFicheApercuImpConfiguration::ChoisirPagesChoisies() {
  SaisirPremierePage(FEditPremiere->text());
  SaisirDernierePage(FEditDerniere->text());
}

// Keeps the first page between 1 and the last one, so that the range never runs backwards. With 8
// as the last page, "8" is taken, while "9", "0" or "abc" leaves the former value, which is
// written back in the edit.
void TFicheApercuImpConfiguration::SaisirPremierePage(const QString& ATexte) {
  const std::optional<int32_t> valeur = EntierSaisi(ATexte);
  if (valeur && *valeur >= 1 && *valeur <= FDocument.DernierePage) FDocument.PremierePage = *valeur;
  FEditPremiere->setText(QString::number(FDocument.PremierePage));
}

// The counterpart for the upper bound: from the first page chosen to the number of pages. In a
// report of 12 pages that starts at 5, "12" is taken and "4" or "13" is refused.
void TFicheApercuImpConfiguration::SaisirDernierePage(const QString& ATexte) {
  const std::optional<int32_t> valeur = EntierSaisi(ATexte);
  if (valeur && *valeur >= FDocument.PremierePage && *valeur <= FDocument.NombrePage) FDocument.DernierePage = *valeur;
  FEditDerniere->setText(QString::number(FDocument.DernierePage));
}

void TFicheApercuImpConfiguration::SaisirNombreCopies(const QString& ATexte) {
  const std::optional<int32_t> valeur = EntierSaisi(ATexte);
  // The inner test on the optional asks whether a number was read, not whether it differs from 0.
  // So "0" and "-3" both give one copy, "abc" keeps the previous count and "5" gives 5.
  if (!valeur || *valeur <= 0) {
    // Empty or 0 is one copy; anything else that is not a count keeps the previous one.
    if (ATexte.trimmed().isEmpty() || valeur) FDocument.NombreCopie = 1;
  } else {
    FDocument.NombreCopie = *valeur;
  }
  FEditCopies->setText(QString::number(FDocument.NombreCopie));
}

// --- the preview -------------------------------------------------------------------------------------------------

TFicheApercuImp::TFicheApercuImp(QWidget* AParent) : TFicheModaleSkin(AParent) {
  setObjectName(QStringLiteral("FicheApercuImp"));
  setWindowTitle(FicheApercuImp_RS_ApercuAvantImpression);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  // Sized from the main window, it opens centred on the window it was asked from, not where the pointer was.
  SetPosition(TPosition::poOwnerFormCenter);
  auto* disposition = new QVBoxLayout(this);
  auto* outils = new QHBoxLayout;
  FBoutonPremiere = BoutonOutil(this, GlyphePremierePage, FicheApercuImp_RS_PremierePage, QStringLiteral("BoutonPremierePage"));
  FBoutonPrecedente = BoutonOutil(this, GlyphePagePrec, FicheApercuImp_RS_PagePrecedente, QStringLiteral("BoutonPagePrec"));
  auto* lblPage = new QLabel(FicheApercuImp_RS_Page.Texte(), this);
  FEditPage = new QSpinBox(this);
  FEditPage->setObjectName(QStringLiteral("EditPage"));
  // A single page until SetRapport gives the real maximum.
  FEditPage->setRange(1, 1);
  // A screen reader names the page's number by its label, the zoom's value by the buttons around it.
  lblPage->setBuddy(FEditPage);
  FBoutonSuivante = BoutonOutil(this, GlyphePageSuiv, FicheApercuImp_RS_PageSuivante, QStringLiteral("BoutonPageSuiv"));
  FBoutonDerniere = BoutonOutil(this, GlypheDernierePage, FicheApercuImp_RS_DernierePage, QStringLiteral("BoutonDernierePage"));
  FBoutonZoomAjuste = BoutonOutil(this, GlypheZoomAjuste, FicheApercuImp_RS_Ajuster, QStringLiteral("BoutonZoomAjuste"));
  FBoutonZoom100 = BoutonOutil(this, GlypheZoom100, FicheApercuImp_RS_TailleReelle, QStringLiteral("BoutonZoom100"));
  FBoutonZoomLargeur = BoutonOutil(this, GlypheZoomLargeur, FicheApercuImp_RS_AjusterLargeur,
                                   QStringLiteral("BoutonZoomLargeur"));
  // Not an exclusive group: at most one is checked, but none may be, when the zoom was set by
  // hand. SelectionnerBoutonZoom keeps this rule and resizeEvent reads which one is checked.
  for (QToolButton* mode : {FBoutonZoomAjuste, FBoutonZoom100, FBoutonZoomLargeur}) mode->setCheckable(true);
  FBoutonZoomMoins = BoutonOutil(this, GlypheZoomMoins, FicheApercuImp_RS_ZoomMoins, QStringLiteral("BoutonZoomMoins"));
  FEditZoom = new QSpinBox(this);
  FEditZoom->setObjectName(QStringLiteral("EditZoom"));
  FEditZoom->setRange(ZoomApercuMin, ZoomApercuMax);
  FEditZoom->setSingleStep(5);
  FEditZoom->setSuffix(QStringLiteral("%"));
  FEditZoom->setAccessibleName(FicheApercuImp_RS_Zoom.Texte());
  FBoutonZoomPlus = BoutonOutil(this, GlypheZoomPlus, FicheApercuImp_RS_ZoomPlus, QStringLiteral("BoutonZoomPlus"));
  FInfoPage = new QLabel(this);
  FInfoPage->setObjectName(QStringLiteral("InfoPage"));
  for (QWidget* controle : std::initializer_list<QWidget*>{FBoutonPremiere, FBoutonPrecedente, lblPage, FEditPage,
                                                           FBoutonSuivante, FBoutonDerniere})
    outils->addWidget(controle);
  outils->addSpacing(15);
  for (QWidget* controle : std::initializer_list<QWidget*>{FBoutonZoomAjuste, FBoutonZoom100, FBoutonZoomLargeur,
                                                           FBoutonZoomMoins, FEditZoom, FBoutonZoomPlus})
    outils->addWidget(controle);
  outils->addSpacing(15);
  outils->addWidget(FInfoPage);
  outils->addStretch();
  disposition->addLayout(outils);
  auto* centre = new QHBoxLayout;
  FMiniatures = new QListWidget(this);
  FMiniatures->setObjectName(QStringLiteral("ListeMiniatures"));
  // Icon mode by itself lays items out in rows and lets the user drag them. The flow, wrapping and
  // movement set here make it one fixed column in page order, which the link between row and page
  // number relies on.
  FMiniatures->setViewMode(QListView::IconMode);
  FMiniatures->setFlow(QListView::TopToBottom);
  FMiniatures->setWrapping(false);
  FMiniatures->setIconSize(QSize(TDessinMiniature::Cote, TDessinMiniature::Cote));
  FMiniatures->setItemDelegate(new TDessinMiniature(FMiniatures));
  FMiniatures->setFixedWidth(130);
  FMiniatures->setMovement(QListView::Static);
  // The thumbnails are the pages, the view shows the page the line above describes (its number and zoom).
  FMiniatures->setAccessibleName(FicheApercuImp_RS_Page.Texte());
  // Mouse and wheel events of a scrolling control arrive at its viewport, not at the control, and
  // eventFilter compares its target with the viewport.
  FMiniatures->viewport()->installEventFilter(this);
  FDefilement = new QScrollArea(this);
  FDefilement->setObjectName(QStringLiteral("SBApercu"));
  FDefilement->setAlignment(Qt::AlignCenter);
  FDefilement->setBackgroundRole(QPalette::Dark);
  InstallerAccessibiliteControle(FDefilement, QAccessible::Graphic);
  FVue = new QLabel(FDefilement);
  FVue->setObjectName(QStringLiteral("Image1"));
  // The area takes ownership of the label but does not resize it: AfficherPage gives it the size
  // of the picture, and the scroll bars follow from that size.
  FDefilement->setWidget(FVue);
  FDefilement->viewport()->installEventFilter(this);
  centre->addWidget(FMiniatures);
  centre->addWidget(FDefilement, 1);
  disposition->addLayout(centre, 1);
  auto* bas = new QHBoxLayout;
  bas->addStretch();
  // The printer tool shows its glyph alone; its hint, read aloud too, names it.
  FBoutonOutil = new QPushButton(this);
  FBoutonOutil->setIcon(IconeVornFont(GlypheOutilImpression, CoteGlypheOutil));
  FBoutonOutil->setObjectName(QStringLiteral("BoutonOutilImpression"));
  FBoutonOutil->setToolTip(FicheApercuImp_RS_Configurer);
  FBoutonOutil->setAccessibleName(FicheApercuImp_RS_Configurer);
  FBoutonImprimer = new QPushButton(FicheApercuImp_RS_Imprimer.Texte(), this);
  FBoutonImprimer->setObjectName(QStringLiteral("BoutonImprimer"));
  FBoutonFermer = new QPushButton(FicheApercuImp_RS_Fermer.Texte(), this);
  FBoutonFermer->setObjectName(QStringLiteral("BoutonFermer"));
  bas->addWidget(FBoutonOutil);
  bas->addWidget(FBoutonImprimer);
  bas->addWidget(FBoutonFermer);
  disposition->addLayout(bas);

  // The page changes from outside the strip, so true is passed for the strip to move its selection
  // as well.
  connect(FBoutonPremiere, &QToolButton::clicked, this, [this] { AfficherPage(1, true); });
  connect(FBoutonPrecedente, &QToolButton::clicked, this, [this] {
    if (FPageCourante > 1) AfficherPage(FPageCourante - 1, true);
  });
  connect(FBoutonSuivante, &QToolButton::clicked, this, [this] {
    if (FRapport && FPageCourante < FRapport->NumeroDernierePage()) AfficherPage(FPageCourante + 1, true);
  });
  connect(FBoutonDerniere, &QToolButton::clicked, this, [this] {
    if (FRapport) AfficherPage(FRapport->NumeroDernierePage(), true);
  });
  // MajBoutons writes the page number here too. Without the flag, AfficherPage would be called
  // again from within itself.
  connect(FEditPage, &QSpinBox::valueChanged, this, [this](int AValeur) {
    if (!FMiseAJour) AfficherPage(AValeur, true);
  });
  connect(FEditZoom, &QSpinBox::valueChanged, this, [this](int AValeur) {
    if (FMiseAJour) return;
    // A zoom typed by hand leaves the fit modes; if one stayed checked, the next resize would
    // replace the typed value.
    SelectionnerBoutonZoom(nullptr);
    SetZoom(AValeur);
  });
  connect(FBoutonZoomPlus, &QToolButton::clicked, this, [this] { ZoomPlus(); });
  connect(FBoutonZoomMoins, &QToolButton::clicked, this, [this] { ZoomMoins(); });
  connect(FBoutonZoom100, &QToolButton::clicked, this, [this] {
    SelectionnerBoutonZoom(FBoutonZoom100);
    SetZoom(100);
  });
  connect(FBoutonZoomAjuste, &QToolButton::clicked, this, [this] { ZoomAjuste(); });
  connect(FBoutonZoomLargeur, &QToolButton::clicked, this, [this] { ZoomLargeur(); });
  // Rows count from 0 and pages from 1. A list without a current row reports -1, which is no page.
  // The strip needs no refresh, since its selection is where the change came from.
  connect(FMiniatures, &QListWidget::currentRowChanged, this, [this](int ALigne) {
    if (!FMiseAJour && ALigne >= 0) AfficherPage(ALigne + 1, false);
  });
  connect(FBoutonImprimer, &QPushButton::clicked, this, [this] { Sortir(); });
  connect(FBoutonOutil, &QPushButton::clicked, this, [this] { OutilImpression(); });
  connect(FBoutonFermer, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  // Ctrl with the wheel or the keypad's plus and minus zooms wherever the mouse or the focus is in the preview: the
  // form sees them before its controls do.
  installEventFilter(this);
  // Must come after the last control is built, as only the children existing now are found. The
  // viewports filtered above are not filtered twice: Qt keeps a single installation of the same
  // filter on an object.
  for (QWidget* controle : findChildren<QWidget*>()) controle->installEventFilter(this);
  // The page has the focus when the preview opens.
  FDefilement->setFocusPolicy(Qt::StrongFocus);
  FDefilement->setFocus(Qt::OtherFocusReason);
}

TFicheApercuImp::~TFicheApercuImp() = default;

// A null report or one without pages is not taken, and Executer refuses to open while FRapport is
// null. FRapport is set before the maximum of the spin box, because lowering that maximum below
// the current page emits valueChanged, which then shows a page of the new report. The last page to
// print starts as the last page of the report.
void TFicheApercuImp::SetRapport(TRapport* ARapport) {
  FEditPage->setMinimum(1);
  if (ARapport != nullptr && ARapport->NumeroDernierePage() > 0) {
    FRapport = ARapport;
    FDernierePageImp = ARapport->NumeroDernierePage();
    FEditPage->setMaximum(FDernierePageImp);
  } else {
    FEditPage->setMaximum(1);
  }
}

// Besides the captions, the type kept here decides in Executer whether the printer tool is visible
// and in Sortir how the report is run, so it is set before either. A type not listed leaves the
// title and the button as they were.
void TFicheApercuImp::SetTypeCible(TypeCibleRapport ATypeCible) {
  FTypeCible = ATypeCible;
  switch (ATypeCible) {
    case TypeCibleRapport::impCibleImprimante:
      setWindowTitle(FicheApercuImp_RS_ApercuAvantImpression);
      FBoutonImprimer->setText(FicheApercuImp_RS_Imprimer);
      FBoutonImprimer->setToolTip(FicheApercuImp_RS_Imprimer);
      break;
    case TypeCibleRapport::impCibleMail:
      setWindowTitle(FicheApercuImp_RS_ApercuAvantImpression);
      FBoutonImprimer->setText(FicheApercuImp_RS_ImprimerMailer);
      break;
    case TypeCibleRapport::impCiblePDF:
    case TypeCibleRapport::impCiblePublication:
      setWindowTitle(FicheApercuImp_RS_ApercuAvantGeneration);
      FBoutonImprimer->setText(FicheApercuImp_RS_Generer);
      break;
    case TypeCibleRapport::impCibleMaileva:
      setWindowTitle(FicheApercuImp_RS_ApercuAvantGeneration);
      FBoutonImprimer->setText(FicheApercuImp_RS_Envoyer);
      break;
    default: break;
  }
}

// A share of the main window, held under a ceiling for each orientation. In portrait, a window of
// 1024 x 768 gives 839 x 729: 972 is cut to the ceiling and 729 is kept. In landscape, 1920 x 1080
// reaches both ceilings and gives 1098 x 739.
void TFicheApercuImp::Dimensionner(const QSize& AFenetrePrincipale) {
  if (FRapport == nullptr) return;
  const bool paysage = FRapport->Options().Orientation == QPageLayout::Landscape;
  const double part = paysage ? 0.85 : 0.95;
  const QSize plafond = paysage ? QSize(1098, 739) : QSize(839, 889);
  resize(std::min(static_cast<int>(std::floor(part * AFenetrePrincipale.width())), plafond.width()),
         std::min(static_cast<int>(std::floor(part * AFenetrePrincipale.height())), plafond.height()));
}

// True only when the dialog ended with mrOk, which Sortir gives after a run that succeeded.
// Closing the preview by its button gives false.
bool TFicheApercuImp::Executer() {
  if (FRapport == nullptr) {
    // A preview that cannot show is a failure: told in an alert, not an information box.
    MessageAlerteAvecTitre(FicheApercuImp_RS_ApercuErreur, FicheApercuImp_RS_ApercuImpossible);
    return false;
  }
  // The main window's size, not the owner's: the print dialog it opens from would give a small preview.
  QWidget* principale = FichePrincipale();
  // Without a main window, the window of the parent serves, then the active one; with none at all,
  // a size of 1024 x 768 is assumed.
  if (!principale) principale = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
  Dimensionner(principale ? principale->size() : QSize(1024, 768));
  const bool sortiePermise = !FRapport->Options().InterdireSortie;
  FBoutonImprimer->setEnabled(sortiePermise);
  FBoutonOutil->setEnabled(sortiePermise);
  TCibleRapport* cible = FRapport->CibleRapport();
  // The tool serves printer targets only, and not those set to one document per resource.
  FBoutonOutil->setVisible(FTypeCible == TypeCibleRapport::impCibleImprimante && cible != nullptr &&
                           !cible->Options().UnDocumentParRessource);
  // The zoom is kept for each orientation and may lie outside the bounds, so it is clamped. It has
  // to be set before AfficherPage draws the first page with it.
  FZoom = std::clamp<int32_t>(FRapport->Options().GetZoomApercu(FRapport->Options().Orientation), ZoomApercuMin, ZoomApercuMax);
  // Worked out once, so that the placement is written after the dialog under the same key it was
  // read from.
  const QString suffixe = SuffixePlacement();
  RestaurerPlacementFenetre(this, {QStringLiteral("Print")}, suffixe, 0);
  AfficherPage(1, true);
  const bool resultat = ShowModal() == mrOk;
  // Kept whether the report was output or the preview just closed.
  FRapport->Options().SetZoomApercu(FRapport->Options().Orientation, FZoom);
  EnregistrerPlacementFenetre(this, {QStringLiteral("Print")}, suffixe);
  return resultat;
}

// Gives a null pixmap when the page does not exist or has no size; callers may use it as it is.
QPixmap TFicheApercuImp::ImagePage(int32_t ANumero, double AEchelle) const {
  const TPageRapport* page = FRapport ? FRapport->GetPage(ANumero) : nullptr;
  if (page == nullptr || page->Taille.isEmpty()) return {};
  // At least one pixel each way, since a pixmap without width or height cannot be painted on. A
  // page of 2480 x 3508 units at a scale of 0.16 gives 396 x 561 pixels, the fractions being
  // dropped.
  const QSize taille(std::max(1, static_cast<int>(page->Taille.width() * AEchelle)),
                     std::max(1, static_cast<int>(page->Taille.height() * AEchelle)));
  QPixmap image(taille);
  image.fill(Qt::white);
  QPainter peintre(&image);
  peintre.setRenderHint(QPainter::Antialiasing);
  peintre.setRenderHint(QPainter::TextAntialiasing);
  // A picture played on another device is scaled by the ratio of their resolutions: that ratio is taken back.
  peintre.scale(AEchelle * page->Picture.logicalDpiX() / image.logicalDpiX(),
                AEchelle * page->Picture.logicalDpiY() / image.logicalDpiY());
  peintre.drawPicture(0, 0, page->Picture);
  return image;
}

// A number outside the report changes nothing: the page shown, the strip and the tools stay as
// they are. ARafraichirMiniatures is false when the strip is already right, after a click in it or
// a change of zoom.
void TFicheApercuImp::AfficherPage(int32_t ANumero, bool ARafraichirMiniatures) {
  if (FRapport == nullptr || ANumero < 1 || ANumero > FRapport->NumeroDernierePage() || !FRapport->GetPage(ANumero))
    return;
  // Set before the rest, because RemplirMiniatures and MajBoutons read it.
  FPageCourante = ANumero;
  // The page at its printed size on a screen of 96 dots per inch, at the zoom.
  const double echelle = 96.0 / std::max(1, FRapport->ResolutionPages()) * FZoom / 100.0;
  // With 300 units per inch and a zoom of 50, the scale is 96 / 300 * 50 / 100 = 0.16. A
  // resolution of 0 is counted as 1, so nothing is divided by zero.
  const QPixmap image = ImagePage(ANumero, echelle);
  QPixmap cadre(image.size() + QSize(2 * BordApercu, 2 * BordApercu));
  cadre.fill(QColor(0xD9, 0xDB, 0xDC));
  {
    // Has a block of its own so that painting has ended before the pixmap is handed to the label.
    QPainter peintre(&cadre);
    peintre.drawPixmap(BordApercu, BordApercu, image);
    if (FRapport->Options().DebugTrace) {
      // The layout's frames: silver around the view, red around the paper. The pages are drawn from the sheet's
      // corner, so the paper is the page itself and its red frame covers the page's black one.
      peintre.setPen(QColor(0xC0, 0xC0, 0xC0));
      // A line one pixel wide is drawn one pixel past the right and bottom of its rectangle, hence
      // the -1 that keeps it inside the picture.
      peintre.drawRect(cadre.rect().adjusted(0, 0, -1, -1));
      peintre.setPen(Qt::red);
      // Falls on the first pixels outside the page: for a picture 100 pixels wide, which fills
      // columns 10 to 109, the vertical lines are at 9 and 110.
      peintre.drawRect(QRect(QPoint(BordApercu, BordApercu), image.size()).adjusted(-1, -1, 0, 0));
    }
    if (AvecCadreMaileva(ANumero)) DessinerCadreMaileva(peintre);
  }
  FVue->setPixmap(cadre);
  FVue->resize(cadre.size());
  const bool defilement = cadre.width() > FDefilement->viewport()->width() || cadre.height() > FDefilement->viewport()->height();
  // The cursor only shows that there is something to drag; the dragging itself is done in
  // eventFilter.
  FVue->setCursor(defilement ? Qt::SizeAllCursor : Qt::ArrowCursor);
  if (ARafraichirMiniatures) RemplirMiniatures();
  MajBoutons();
}

// Called with a report set, as AfficherPage has checked. The pictures are drawn again only when
// the number of pages differs from the number of items; otherwise the selection alone moves, which
// keeps turning pages quick. The flag covers the whole change, since clearing the list and setting
// its row both emit currentRowChanged.
void TFicheApercuImp::RemplirMiniatures() {
  FMiseAJour = true;
  if (FMiniatures->count() != FRapport->NumeroDernierePage()) {
    FMiniatures->clear();
    for (int32_t numero = 1; numero <= FRapport->NumeroDernierePage(); ++numero) {
      const TPageRapport* page = FRapport->GetPage(numero);
      const double cote = TDessinMiniature::Cote;
      // The longer side is brought to 110 pixels: a page of 2480 x 3508 units has a scale of about
      // 0.031 and a picture 77 pixels wide. A missing page still gets an item, with its number and
      // no picture, so that row and page number stay in step.
      const double echelle = page ? std::min(cote / page->Taille.width(), cote / page->Taille.height()) : 1.0;
      new QListWidgetItem(QIcon(ImagePage(numero, echelle)), QString::number(numero), FMiniatures);
    }
  }
  FMiniatures->setCurrentRow(FPageCourante - 1);
  FMiseAJour = false;
}

// Copies the page and the zoom into the controls. It copes without a report, which then counts 0
// pages.
void TFicheApercuImp::MajBoutons() {
  const int32_t derniere = FRapport ? FRapport->NumeroDernierePage() : 0;
  FBoutonSuivante->setEnabled(FPageCourante < derniere);
  FBoutonDerniere->setEnabled(FPageCourante < derniere);
  FBoutonPrecedente->setEnabled(FPageCourante > 1);
  FBoutonPremiere->setEnabled(FPageCourante > 1);
  // Both spin boxes emit valueChanged when written to, and their handlers would show the page or
  // set the zoom again.
  FMiseAJour = true;
  FEditZoom->setValue(FZoom);
  FEditPage->setValue(FPageCourante);
  FMiseAJour = false;
  FInfoPage->setText(QStringLiteral("%1 %2 %3 %4 - %5%").arg(FicheApercuImp_RS_Page.Texte()).arg(FPageCourante)
                         .arg(FicheApercuImp_RS_Sur.Texte()).arg(derniere).arg(FZoom));
  // A screen reader then names the view by the page and zoom it shows.
  FDefilement->setAccessibleName(FInfoPage->text());
  // Enabled while a whole step still fits: 220 goes to 240 and 40 goes to 20. From 221 to 239 the
  // plus button is grey, but Ctrl with the wheel still reaches 240, as it calls ZoomPlus directly.
  FBoutonZoomPlus->setEnabled(FZoom < 221);
  FBoutonZoomMoins->setEnabled(FZoom > 39);
}

// AfficherPage already updates the tools when it draws. The call after it serves when there is no
// page to show: the spin box then still gets the bounded value.
void TFicheApercuImp::SetZoom(int32_t AZoom) {
  FZoom = std::clamp(AZoom, ZoomApercuMin, ZoomApercuMax);
  AfficherPage(FPageCourante, false);
  MajBoutons();
}

void TFicheApercuImp::ZoomPlus() {
  SelectionnerBoutonZoom(nullptr);
  // Stops at the bound instead of passing it: 100 gives 120, 230 gives 240.
  SetZoom(FZoom > ZoomApercuMax - PasZoomApercu ? ZoomApercuMax : FZoom + PasZoomApercu);
}

void TFicheApercuImp::ZoomMoins() {
  SelectionnerBoutonZoom(nullptr);
  // Likewise downwards: 100 gives 80, 35 gives 20.
  SetZoom(FZoom < ZoomApercuMin + PasZoomApercu ? ZoomApercuMin : FZoom - PasZoomApercu);
}

// The button stays checked after the zoom is set, which is how resizeEvent knows that the fit must
// follow the window.
void TFicheApercuImp::ZoomAjuste() {
  SelectionnerBoutonZoom(FBoutonZoomAjuste);
  SetZoom(CalculerZoomAjuste());
}

void TFicheApercuImp::ZoomLargeur() {
  SelectionnerBoutonZoom(FBoutonZoomLargeur);
  SetZoom(CalculerZoomLargeur());
}

// Null unchecks all three. The button passed is checked again even when the click has just
// switched it off, so a second click on the mode in force does not leave it.
void TFicheApercuImp::SelectionnerBoutonZoom(QToolButton* ABouton) {
  for (QToolButton* mode : {FBoutonZoomAjuste, FBoutonZoom100, FBoutonZoomLargeur}) mode->setChecked(mode == ABouton);
}

// For a page of 2480 x 3508 units at 300 per inch and 800 x 700 pixels of room, the width allows
// 100.8 % and the height 62.3 %. The whole page gets 61. The width alone, with a scroll bar of 17
// pixels taken off, allows 98.6 % and gives 97. Without a page the current zoom is returned.
int32_t TFicheApercuImp::ZoomPourPlace(bool ALargeurSeule) const {
  const TPageRapport* page = FRapport ? FRapport->GetPage(std::max(1, FPageCourante)) : nullptr;
  if (page == nullptr || page->Taille.isEmpty()) return FZoom;
  // The page at 100 % on the screen, and the room the view gives it inside the grey frame around the page; the
  // pages are drawn from the sheet's corner, so no band of the printer's is added around them.
  const double echelle = 96.0 / std::max(1, FRapport->ResolutionPages());
  // This size is the one the view has with no scroll bar shown, so the result does not depend on
  // the bars of the moment. The grey borders and one spare pixel take 21 off each way.
  QSize place = FDefilement->maximumViewportSize() - QSize(2 * BordApercu + 1, 2 * BordApercu + 1);
  const double hauteur = place.height() * 100.0 / (page->Taille.height() * echelle);
  double largeur = place.width() * 100.0 / (page->Taille.width() * echelle);
  // A page as wide as the view but taller scrolls: its vertical bar takes its own width off the view.
  if (ALargeurSeule && largeur > hauteur) {
    place.rwidth() -= FDefilement->verticalScrollBar()->sizeHint().width();
    largeur = place.width() * 100.0 / (page->Taille.width() * echelle);
  }
  // Rounded down, then one per cent less, so that the framed page stays a little smaller than the
  // room and needs no scroll bar in the direction fitted.
  const int32_t zoom = static_cast<int32_t>(std::floor(ALargeurSeule ? largeur : std::min(largeur, hauteur))) - 1;
  return std::clamp(zoom, ZoomApercuMin, ZoomApercuMax);
}

int32_t TFicheApercuImp::CalculerZoomAjuste() const { return ZoomPourPlace(false); }

int32_t TFicheApercuImp::CalculerZoomLargeur() const { return ZoomPourPlace(true); }

namespace {

// Ctrl with the plus or minus key (the keypad's, or the keyboard's): +1 to zoom in, -1 to zoom out, 0 otherwise.
int ToucheZoom(const QKeyEvent* AEvenement) {
  // The keys of the keypad carry a modifier of their own, which is removed before the comparison.
  // What remains must be Ctrl alone: with Shift or Alt held as well, the key is not taken.
  if ((AEvenement->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return 0;
  if (AEvenement->key() == Qt::Key_Plus) return 1;
  return AEvenement->key() == Qt::Key_Minus ? -1 : 0;
}

}  // namespace

// Sees the events of the form and its controls before they do; true means that the event stops
// here. Zooming is tried first, wherever the pointer or the focus is, then the page turning of the
// strip, then the dragging of the page.
bool TFicheApercuImp::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AEvenement->type() == QEvent::ShortcutOverride || AEvenement->type() == QEvent::KeyPress) {
    auto* touche = static_cast<QKeyEvent*>(AEvenement);
    if (const int sens = ToucheZoom(touche); sens != 0) {
      // The override only claims the key, so that no shortcut takes it; the press zooms.
      touche->accept();
      if (AEvenement->type() == QEvent::KeyPress) {
        if (sens > 0) ZoomPlus();
        else ZoomMoins();
      }
      return true;
    }
  }
  if (AEvenement->type() == QEvent::Wheel) {
    auto* molette = static_cast<QWheelEvent*>(AEvenement);
    const bool avant = molette->angleDelta().y() > 0;
    if (molette->modifiers().testFlag(Qt::ControlModifier)) {
      if (avant) ZoomPlus();
      else ZoomMoins();
      return true;
    }
    // Over the strip the wheel turns pages instead of scrolling the list. Going through the
    // buttons keeps their limits: click does nothing on a disabled one, so the first and last
    // pages stop it.
    if (AObjet == FMiniatures->viewport()) {
      if (avant) FBoutonPrecedente->click();
      else FBoutonSuivante->click();
      return true;
    }
  }
  // Over the page the mouse events go to the label, around it to the viewport; both start and
  // continue the same drag.
  if (AObjet == FDefilement->viewport() || AObjet == FVue) {
    // The page is dragged with the mouse held down on it.
    switch (AEvenement->type()) {
      case QEvent::MouseButtonPress:
        FGlissement = true;
        // Taken on the screen, not in the label: the label moves under the mouse as the view
        // scrolls, and its own coordinates would move with it.
        FPointGlissement = static_cast<QMouseEvent*>(AEvenement)->globalPosition().toPoint();
        return true;
      case QEvent::MouseMove:
        if (FGlissement) Glisser(static_cast<QMouseEvent*>(AEvenement)->globalPosition().toPoint());
        // A move without a drag is passed on to the control.
        return FGlissement;
      case QEvent::MouseButtonRelease:
        FGlissement = false;
        return true;
      default: break;
    }
  }
  return TFicheModaleSkin::eventFilter(AObjet, AEvenement);
}

// Only the two fit modes follow the size of the window; at 100 % or a zoom set by hand, the page
// keeps its size.
void TFicheApercuImp::resizeEvent(QResizeEvent* AEvenement) {
  TFicheModaleSkin::resizeEvent(AEvenement);
  if (FBoutonZoomAjuste->isChecked()) SetZoom(CalculerZoomAjuste());
  else if (FBoutonZoomLargeur->isChecked()) SetZoom(CalculerZoomLargeur());
}

// The two checks at the top return with the preview still open. Past them it closes in each case
// handled here: with mrOk when the run succeeded, with mrCancel when it returned false or raised
// an Exception.
bool TFicheApercuImp::Sortir() {
  if (FRapport == nullptr || FRapport->CibleRapport() == nullptr) return false;
  // Settings that cannot send: nothing is output and the preview stays open.
  if (FTypeCible == TypeCibleRapport::impCibleMail && !VerificationParamMail()) return false;
  TCibleRapport* cible = FRapport->CibleRapport();
  bool resultat = false;
  try {
    cible->DebuterGeneration();
    FRapport->AfficherProgression();
    // Mail and publication release the preview and set no range; the pages chosen in the dialog
    // count for the other targets only.
    if (FTypeCible == TypeCibleRapport::impCibleMail || FTypeCible == TypeCibleRapport::impCiblePublication)
      FRapport->LibererApercu();
    else
      FRapport->SetRangePage(FPremierePageImp, FDernierePageImp);
    FRapport->SetEstApercu(false);
    resultat = FRapport->Lancer();
  } catch (const Exception& e) {
    // The progress display is hidden and the preview closed before the error is shown. An error
    // that Traiter does not deal with is thrown on, unchanged, to the caller of the dialog.
    FRapport->MasquerProgression();
    Fermer(mrCancel);
    if (!TExceptionImpression::Traiter(e)) throw;
    return false;
  }
  FRapport->MasquerProgression();
  Fermer(resultat ? mrOk : mrCancel);
  return resultat;
}

void TFicheApercuImp::OutilImpression() {
  if (FRapport == nullptr || FRapport->CibleRapport() == nullptr) return;
  // Null when the target has no printer options: the dialog then starts at one copy and the count
  // typed is not stored anywhere.
  auto* options = dynamic_cast<TOptionsCibleImprimante*>(&FRapport->CibleRapport()->Options());
  TFicheApercuImpConfiguration fiche(this);
  // A reference into the local dialog: what it holds has to be read before this method ends.
  TDocumentImprime& document = fiche.Document();
  document.NombrePage = FRapport->NumeroDernierePage();
  document.PageCourante = FPageCourante;
  document.NombreCopie = options ? options->NbCopies : 1;
  // Comes after the document is filled, as it writes the captions and the range from it.
  fiche.Preparer();
  OuvrirConfiguration(fiche);
  // Taken over however the dialog was closed, so a range chosen without printing still serves for
  // the print button of the preview.
  FPremierePageImp = document.PremierePage;
  FDernierePageImp = document.DernierePage;
  // Generation is begun again only when the count has really changed, once the options hold the
  // new one.
  if (options != nullptr && document.NombreCopie != options->NbCopies) {
    options->NbCopies = document.NombreCopie;
    FRapport->CibleRapport()->DebuterGeneration();
  }
  // Last, because Sortir may close the preview.
  if (document.ImprimerDepuisConfig) Sortir();
}

// Part of the key of the stored placement, used to read it and to write it: with another text
// here, placements already stored would no longer be found. Without a report, portrait is assumed.
QString TFicheApercuImp::SuffixePlacement() const {
  const bool paysage = FRapport != nullptr && FRapport->Options().Orientation == QPageLayout::Landscape;
  return paysage ? QStringLiteral("poLandscape") : QStringLiteral("poPortrait");
}

// True only for the first page of a document, in portrait, when the target asks for these margins,
// the frame is not hidden and the document does not exceed five sheets. A target of another class
// than TCibleRapportMailEva counts as printed on both sides with the frame shown.
bool TFicheApercuImp::AvecCadreMaileva(int32_t ANumero) const {
  TCibleRapport* cible = FRapport ? FRapport->CibleRapport() : nullptr;
  if (cible == nullptr || !cible->GetMargesMaileva()) return false;
  const auto* maileva = dynamic_cast<const TCibleRapportMailEva*>(cible);
  const bool rectoVerso = maileva == nullptr || maileva->FRectoVerso;
  const bool masque = maileva != nullptr && maileva->FMasquerCadreMaileva;
  TListeDocuments& documents = cible->ListeDocuments();
  for (int32_t i = 0; i < documents.Count(); ++i) {
    const TypeEnsemblePages& pages = documents[i]->Pages();
    // An empty document has no first page to read.
    if (pages.Count() == 0) continue;
    if (pages[0].FNumeroPage == ANumero)
      return FRapport->Options().Orientation == QPageLayout::Portrait && !masque &&
             !DepasseCinqFeuillesMaileva(pages.Count(), rectoVerso, false);
    // Relies on documents being listed in page order. With documents on pages 1 to 3 and 4 to 6,
    // page 2 stops at the first one, whose last page is beyond it, while page 4 passes on and is
    // found as the start of the second.
    if (pages[pages.Count() - 1].FNumeroPage > ANumero) return false;
  }
  return false;
}

QRect TFicheApercuImp::RectCadreMaileva() const {
  // Millimetres of the sheet to pixels of a screen of 96 dots per inch, at the zoom.
  const double z = FZoom / 100.0 * 96.0 / 25.4;
  // At 100 %, a millimetre is 3.78 pixels and the corners are 396,147 and 789,309. QRect counts
  // both corners as inside, so the frame is 394 x 163.
  return QRect(QPoint(static_cast<int>(105 * z), static_cast<int>(39 * z)),
               QPoint(static_cast<int>(209 * z), static_cast<int>(82 * z)));
}

void TFicheApercuImp::DessinerCadreMaileva(QPainter& APeintre) const {
  const QRect cadre = RectCadreMaileva();
  const QColor argent(0xC0, 0xC0, 0xC0);
  APeintre.save();
  // Measured on the sheet: the page lies 10 pixels in from the view's corner.
  APeintre.translate(BordApercu, BordApercu);
  APeintre.setPen(QPen(argent, 1, Qt::DotLine));
  APeintre.setBrush(Qt::NoBrush);
  APeintre.drawRect(cadre);
  APeintre.drawLine(cadre.topLeft(), cadre.bottomRight());
  APeintre.drawLine(cadre.bottomLeft(), cadre.topRight());
  // The inner box: a tenth of the width in from each side, 35 % of the height in from the top and bottom.
  const int dx = cadre.width() / 10;
  const int dy = static_cast<int>(cadre.height() * 0.35);
  const QRect interieur = cadre.adjusted(dx, dy, -dx, -dy);
  APeintre.setPen(QPen(argent, 1, Qt::SolidLine));
  // Filled, and drawn after the diagonals, so that it hides their crossing and leaves a plain
  // ground for the text.
  APeintre.setBrush(palette().color(QPalette::Window));
  APeintre.drawRect(interieur);
  const int rx = static_cast<int>(interieur.width() * 0.0625), ry = static_cast<int>(interieur.height() * 0.0625);
  QFont police = APeintre.font();
  // The text follows the zoom, 10 points at 100 %, but not below 4: at 20 % it would be 2.
  police.setPointSizeF(10 * FZoom / 100.0 > 4 ? 10 * FZoom / 100.0 : 4);
  APeintre.setFont(police);
  APeintre.drawText(interieur.adjusted(rx, ry, -rx, -ry), Qt::AlignCenter | Qt::TextWordWrap,
                    FicheApercuImp_RS_CadreMaileva.Texte() + u'\n' + FicheApercuImp_RS_AdresseSuivi.Texte());
  APeintre.restore();
}

// The page follows the mouse, so the bars move the other way: 15 pixels down take a vertical bar
// from 40 to 25. Each bar is held between 0 and its maximum.
void TFicheApercuImp::Glisser(const QPoint& APointEcran) {
  const QPoint deplacement = APointEcran - FPointGlissement;
  for (QScrollBar* barre : {FDefilement->horizontalScrollBar(), FDefilement->verticalScrollBar()}) {
    const int delta = barre == FDefilement->horizontalScrollBar() ? deplacement.x() : deplacement.y();
    barre->setValue(std::clamp(barre->value() - delta, 0, barre->maximum()));
  }
  // Each call handles only the move since the last one; if the starting point stayed, the distance
  // already covered would be added again.
  FPointGlissement = APointEcran;
}
