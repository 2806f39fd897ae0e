/*
 * Builds and runs the modal assistance window: a header, three bands of action buttons (questions,
 * answers, services) and a footer of small buttons and links. The constructor takes the action
 * lists from the supplier, fixes the widths, creates the controls, then measures the bands to find
 * the window's height. The window keeps the actions while its controls hold plain pointers to
 * them, so the destructor removes the controls first. A click on a control executes its action.
 * TOuvertureFicheAssistance opens the window, waits for it to close and deletes it.
 */
#include "Assistance/FicheAssistance.h"

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Fiches/QzGridPanel.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Console/ActionsAssistance/BoutonAssistance.h"
#include "Dessin/Canevas.h"
#include "Dessin/DessinCanevas.h"
#include "Dessin/GestionCacheImages.h"
#include "Dessin/ImagePng.h"
#include "Dessin/ImageVornFont.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"
#include "Dessin/ZoneDessin.h"
#include "Objets/DictionnaireExtensions.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int32_t LargeurFiche = 879;
constexpr int32_t HauteurEntete = 66;
constexpr int32_t HauteurBande = 144;
constexpr int32_t HauteurTitreBande = 26;
constexpr int32_t HauteurFooter = 43;
constexpr TColor GrisFond = CouleurRGB(0x4B4B4B);
constexpr TColor GrisService = CouleurRGB(0xD9DBDC);
constexpr TColor GrisBouton = CouleurRGB(0xF6F6F6);
constexpr TColor CouleurTitreBande = CouleurRGB(0x515459);
constexpr int32_t MargeBoutonH = 8;
constexpr int32_t MargeBoutonBas = 6;
// Only the last questions fit in their band.
constexpr int32_t NbQuestionsMax = 5;
constexpr int32_t PaddingFooter = 6;

TypeInfoChar GlypheBande(TypeCodeChar ACode) {
  return TypeInfoChar::CreateBasic(ACode, clNone, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal);
}

// The answers' glyph carries a question mark at its top.
TypeInfoChar GlypheReponses() {
  TypeInfoChar glyphe = TypeInfoChar::CreateFull(u'\xE979', TypeVornFontSuperposition::fsQuestion,
                                                 TVerticalAlignment::taAlignTop, TypeVornFontColor::fcNone,
                                                 TypeVornFontState::efsNormal);
  glyphe.FontColor = clNone;
  return glyphe;
}

// A disabled action still counts as visible; only GVAA_Invisible leaves an action without a
// control.
bool EstVisible(const TActionAssistance& AAction) {
  return AAction.Visibilite() != TypeGenreVisibiliteActionAssistance::GVAA_Invisible;
}

// Without a skin service the window falls back on neutral colours.
TJeuxCouleurs JeuCouleursFiche(const IPtr<IGestionSkin>& ASkin) {
  return ASkin ? ASkin->GetJeuCouleurSkin(1) : JeuCouleursNeutre();
}

}  // namespace

// Execute comes last, so that nothing of the button is used after the action has run.
void TFlatBoutonAssistance::Click() {
  TQzFlatBoutonImage::Click();
  if (FActionAssistance) FActionAssistance->Execute();
}

void TLabelLienAssistance::Click() {
  if (FActionAssistance) FActionAssistance->Execute();
}

// The label makes its own click: the left button must be released inside it while it is enabled.
// Sliding off before releasing cancels the click.
void TLabelLienAssistance::mouseReleaseEvent(QMouseEvent* AEvenement) {
  TQzLabel::mouseReleaseEvent(AEvenement);
  if (AEvenement->button() == Qt::LeftButton && isEnabled() && rect().contains(AEvenement->position().toPoint()))
    Click();
}

// AFournisseur must not be null, which Ouvrir checks; AOwner may be. The order of the steps
// matters: the bands get their width before their buttons, and the buttons exist before the
// heights are measured.
TFicheAssistance::TFicheAssistance(QWidget* AOwner, const IPtr<IGestionSkin>& ASkin,
                                   const IPtr<IFournisseurActionsAssistance>& AFournisseur)
    : TFicheModaleSkin(AOwner, 1), FSkin(ASkin), FJeuCouleurs(JeuCouleursFiche(ASkin)) {
  setObjectName(QStringLiteral("FicheAssistance"));
  // Borderless, the window still has a title: the task bar and a screen reader name it after its button.
  setWindowTitle(TuningBoutonAssistance2022_RS_Assistance);
  SetSansBordure(true);
  // Ouvrir deletes the window after ShowModal, so closing must not do it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(0x4B, 0x4B, 0x4B));
  setPalette(palette);
  FNomImageEntete = AFournisseur->NomImageEntete();
  // As wide as designed, or as the work area of the owner's screen when it is narrower: the bands and their
  // buttons take the window's width, so that no scroll bar is needed.
  FLargeur = std::min(LargeurFiche, MoniteurDuRect(TRectDe(AOwner ? AOwner->window()->geometry() : geometry()))
                                        .ZoneTravail.Width());

  auto* disposition = new QVBoxLayout(this);
  // The one-pixel margin leaves room for the frame that paintEvent draws. It is also why the bands
  // are FLargeur - 2 wide, 877 for a window of 879.
  disposition->setContentsMargins(1, 1, 1, 1);
  disposition->setSpacing(0);

  DZHeader = new TQzDrawingZone(this);
  DZHeader->setObjectName(QStringLiteral("DZHeader"));
  DZHeader->setFixedHeight(HauteurEntete);
  DZHeader->setAccessibleName(FicheCPAssistance_RS_Bienvenue);
  DZHeader->SetOnCustomDraw([this](TQzDrawingZone*, ICanvas& ACanvas, TDrawContexts) { DZHeaderCustomDraw(ACanvas); });
  // Lets eventFilter see the mouse presses on the header, which drag the window.
  DZHeader->installEventFilter(this);
  disposition->addWidget(DZHeader);

  FlowQuestions = CreerBande(QStringLiteral("FlowQuestions"), PanelTitreQuestions, LblQuestions,
                             FicheCPAssistance_RS_QuestionsTitle, FJeuCouleurs.CouleurMoyen, ImgQuestions,
                             GlypheBande(u'\xF06A'));
  FlowReponses = CreerBande(QStringLiteral("FlowReponses"), PanelTitreReponses, LblReponses,
                            FicheCPAssistance_RS_ReponsesTitle, clWhite, ImgReponses, GlypheReponses());
  FlowService = CreerBande(QStringLiteral("FlowService"), PanelTitreService, LblServices,
                           FicheCPAssistance_RS_ServicesTitle, GrisService, ImgServices, GlypheBande(u'\xF2BD'));
  // CreerBande derives ImgService from FlowService; this gives the picture the plural name of its
  // member.
  ImgServices->setObjectName(QStringLiteral("ImgServices"));
  for (QWidget* bande : {static_cast<QWidget*>(FlowQuestions), static_cast<QWidget*>(FlowReponses),
                         static_cast<QWidget*>(FlowService)})
    disposition->addWidget(bande);
  // Takes up spare height, so that the footer stays at the bottom.
  disposition->addStretch(1);

  PanelFooter = new TQzSkinPanel(this);
  PanelFooter->setObjectName(QStringLiteral("PanelFooter"));
  PanelFooter->setFixedHeight(HauteurFooter);
  // The footer's links are white: it keeps the window's dark grey.
  PanelFooter->SetColor(GrisFond);
  auto* dispositionFooter = new QHBoxLayout(PanelFooter);
  dispositionFooter->setContentsMargins(PaddingFooter, PaddingFooter, PaddingFooter, PaddingFooter);
  dispositionFooter->setSpacing(0);
  disposition->addWidget(PanelFooter);
  // The maker's logo fills the footer, which is as high as the picture plus its padding.
  ImgFooter = new QLabel(PanelFooter);
  ImgFooter->setObjectName(QStringLiteral("ImgFooter"));
  // Without the picture the footer keeps its height of 43. With it, a logo 31 high gives 31 + 2 *
  // 6 = 43.
  if (const TQzPngImage* logo = ImageDepuisCache(QStringLiteral("AssistanceLogoTalmeo"))) {
    ImgFooter->setPixmap(QPixmap::fromImage(logo->Image()));
    PanelFooter->setFixedHeight(logo->Height() + 2 * PaddingFooter);
  }
  dispositionFooter->addWidget(ImgFooter);

  // The close button stays out of the layout, because it lies over the header; it is placed by
  // hand once the window has its size.
  BtnClose = new TQzFlatBoutonImage(this);
  BtnClose->setObjectName(QStringLiteral("BtnClose"));
  BtnClose->resize(20, 20);
  BtnClose->SetImageVornFont(u'\xE98A', clWhite);
  BtnClose->SetFaceColor(GrisFond);
  BtnClose->SetTabStop(false);
  BtnClose->SetOnClick([this](QObject*) { BtnCloseClick(); });

  // These members keep the actions alive as long as the window: the controls receive only raw
  // pointers.
  FQuestions = AFournisseur->ActionsQuestions();
  FReponses = AFournisseur->ActionsReponses();
  FServices = AFournisseur->ActionsServices();
  FFooter = AFournisseur->ActionsFooter();

  // The layout has not run yet, so the widths are set by hand: CreerBouton divides the band's
  // width to size each button.
  resize(FLargeur, height());
  const int32_t largeurBande = FLargeur - 2;
  for (QWidget* bande : {static_cast<QWidget*>(FlowQuestions), static_cast<QWidget*>(FlowReponses),
                         static_cast<QWidget*>(FlowService)})
    bande->resize(largeurBande, HauteurBande);

  FlowQuestions->setVisible(!FQuestions.empty());
  // Title height is taken off twice: 144 - 2 * 26 leaves 92 for a button.
  const int32_t hauteurQuestions = HauteurBande - 2 * HauteurTitreBande;
  // Eight questions start at index 3 and show the last five. The comparison comes first because
  // the sizes are unsigned: with three questions, 3 - 5 would wrap to a huge index. Visibility is
  // checked afterwards, within those five.
  for (size_t i = FQuestions.size() > NbQuestionsMax ? FQuestions.size() - NbQuestionsMax : 0; i < FQuestions.size(); ++i)
    if (EstVisible(*FQuestions[i]))
      CreerBouton(FlowQuestions, FQuestions[i].get(), GrisBouton, TypeFlatTextLayout::ftlBottom, 5, hauteurQuestions,
                  false);
  // Seven answers share one row of narrower buttons, which spares a second row for the last one.
  // Other counts are sized for six a row, so eight take two rows.
  const int32_t parRangee = FReponses.size() == 7 ? 7 : 6;
  for (const auto& reponse : FReponses)
    if (EstVisible(*reponse))
      CreerBouton(FlowReponses, reponse.get(), FJeuCouleurs.CouleurMoyen, TypeFlatTextLayout::ftlBottom, parRangee,
                  HauteurBande - 2 * HauteurTitreBande, false);
  // Three lines of the window's font, so service buttons grow with the text size instead of
  // following the band's height.
  const int32_t hauteurService = 3 * QFontMetrics(font()).height();
  for (const auto& service : FServices)
    if (EstVisible(*service))
      CreerBouton(FlowService, service.get(), GrisBouton, TypeFlatTextLayout::ftlRight, 3, hauteurService, true);
  for (const auto& footer : FFooter)
    if (EstVisible(*footer)) CreerFooter(footer.get());
  // The flat buttons first, then the links, each in creation order, along the right edge.
  dispositionFooter->addStretch(1);
  for (QWidget* controle : ControlesFooter()) dispositionFooter->addWidget(controle);

  // Each band as high as its buttons need, plus half its title's height.
  for (TQzCustomFlowPanel* bande : {FlowQuestions, FlowReponses, FlowService}) {
    // The buttons must be placed before their geometry is read.
    bande->Disposer();
    int32_t bas = HauteurTitreBande;
    // QRect::bottom() is the last row inside the button, hence the + 1. For a button at 26 and 92
    // high it returns 117, so bas becomes 117 + 1 + 6 = 124 and the band 124 + 13 = 137 high. A
    // band without buttons counts from its title alone.
    for (TFlatBoutonAssistance* bouton : Boutons(bande))
      bas = std::max(bas, bouton->geometry().bottom() + 1 + MargeBoutonBas);
    bande->setFixedHeight(bas + HauteurTitreBande / 2);
  }
  adjustSize();
  // adjustSize may have changed the width; this restores the chosen one and keeps the height the
  // layout asks for.
  resize(FLargeur, sizeHint().height());
  // The button is 20 by 20, so it sits 20 pixels from the top and from the right edge: in a window
  // of 879 it spans 839 to 859. It is then raised, since the header covers the same place.
  BtnClose->move(width() - 2 * BtnClose->width(), BtnClose->height());
  BtnClose->raise();
  if (AOwner) CentrerSur(AOwner->window());
}

TFicheAssistance::~TFicheAssistance() {
  // The controls point to the actions: they go first.
  const QList<QWidget*> enfants = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  qDeleteAll(enfants);
  FQuestions.clear();
  FReponses.clear();
  FServices.clear();
  FFooter.clear();
}

// Creates a band with its title bar, and hands the bar, picture and label back through the
// reference parameters. FLargeur must be known already. The band's own height is left to the
// constructor.
TQzCustomFlowPanel* TFicheAssistance::CreerBande(const QString& ANom, TQzSkinPanel*& ATitre, TQzLabel*& ALabel,
                                                 const QString& ACaption, TColor ACouleur, TQzVornFontImage*& AImage,
                                                 const TypeInfoChar& AGlyphe) {
  auto* bande = new TQzCustomFlowPanel(this);
  bande->setObjectName(ANom);
  bande->setAutoFillBackground(true);
  QPalette palette = bande->palette();
  // A TColor holds red in its low byte, then green, then blue: 0xDCDBD9 gives red 0xD9, green 0xDB
  // and blue 0xDC.
  palette.setColor(QPalette::Window, QColor::fromRgb(ACouleur & 0xFF, (ACouleur >> 8) & 0xFF, (ACouleur >> 16) & 0xFF));
  bande->setPalette(palette);
  ATitre = new TQzSkinPanel(bande);
  // The names follow the band's: FlowQuestions gives PanelTitreQuestions and, below, ImgQuestions.
  ATitre->setObjectName(QString(ANom).replace(QStringLiteral("Flow"), QStringLiteral("PanelTitre")));
  ATitre->setFixedSize(FLargeur - 2, HauteurTitreBande);
  auto* dispositionTitre = new QHBoxLayout(ATitre);
  dispositionTitre->setContentsMargins(0, 0, 0, 0);
  dispositionTitre->setSpacing(0);
  AImage = new TQzVornFontImage(ATitre);
  AImage->setObjectName(QString(ANom).replace(QStringLiteral("Flow"), QStringLiteral("Img")));
  AImage->setFixedSize(35, 20);
  AImage->SetInfoChar(AGlyphe);
  dispositionTitre->addWidget(AImage, 0, Qt::AlignVCenter);
  ALabel = new TQzLabel(ATitre);
  ALabel->SetCaption(ACaption);
  // The colour first: setting it gives the label its own font back.
  ALabel->SetPoliceCouleur(CouleurTitreBande);
  QFont police = ALabel->font();
  police.setPixelSize(16);
  police.setBold(true);
  ALabel->setFont(police);
  ALabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  dispositionTitre->addWidget(ALabel);
  return bande;
}

// Creates one button of a band. AFlow must have its final width, and AParRangee must not be zero,
// as it divides that width.
TFlatBoutonAssistance* TFicheAssistance::CreerBouton(TQzCustomFlowPanel* AFlow, TActionAssistance* AAction, TColor AFace,
                                                     TypeFlatTextLayout ALayout, int32_t AParRangee, int32_t AHauteur,
                                                     bool ARond) {
  auto* bouton = new TFlatBoutonAssistance(AFlow, AAction);
  bouton->SetImageVornFont(AAction->ImgAssistance(), clNone);
  bouton->SetAutoSize(false);
  bouton->SetCaption(AAction->Caption());
  bouton->setAccessibleName(AAction->Caption());
  bouton->SetCaptionLineCount(2);
  bouton->SetCaptionLayout(ALayout);
  // Each button gives up its two side margins of 8. In a band of 877, five a row gives (877 - 1 -
  // 80) / 5 = 159, and the row takes 5 * (159 + 16) = 875. The division rounds down, so a full row
  // still fits. A value of -1 makes the button square.
  const int32_t largeur = AParRangee == -1
                              ? AHauteur
                              : (AFlow->width() - 1 - AParRangee * (2 * MargeBoutonH)) / AParRangee;
  bouton->setFixedSize(largeur, AHauteur);
  DefinirMarges(bouton, QMargins(MargeBoutonH, 0, MargeBoutonH, MargeBoutonBas));
  bouton->SetTabStop(false);
  bouton->SetFaceColor(AFace);
  TPoliceCanevas police = bouton->Police();
  police.SetSize(10);
  police.Style = TFontStyles{TFontStyle::fsBold};
  bouton->SetPolice(police);
  bouton->SetFaceStyle(ARond ? TQzFlatBoutonImage::TypeFaceStyle::fsRounded
                             : TQzFlatBoutonImage::TypeFaceStyle::fsRoundRect);
  bouton->show();
  return bouton;
}

// The control is only created here, as a child of PanelFooter; the constructor lays it out later,
// when ControlesFooter has put the buttons before the links.
void TFicheAssistance::CreerFooter(TActionFooter* AAction) {
  QWidget* controle = nullptr;
  if (AAction->CtrlFooter() == TActionFooter::TypeCtrlFooter::cfFlat) {
    auto* bouton = new TFlatBoutonAssistance(PanelFooter, AAction);
    bouton->SetImageVornFont(AAction->ImgAssistance(), clNone);
    // The button shows only its glyph, so the caption goes to the hint, the tool tip and the
    // accessible name.
    bouton->SetHint(AAction->Caption());
    bouton->setAccessibleName(AAction->Caption());
    bouton->setToolTip(AAction->Caption());
    bouton->SetDrawButtonFace(false);
    bouton->SetTabStop(false);
    bouton->setFixedSize(24, 24);
    controle = bouton;
  } else {
    auto* lien = new TLabelLienAssistance(PanelFooter, AAction);
    lien->SetLblStyle(TypeLblStyle::lHyperText);
    lien->setAlignment(Qt::AlignVCenter);
    // The colour comes before the size, as in CreerBande, because setting it resets the label's
    // font.
    lien->SetPoliceCouleur(clWhite);
    lien->SetPoliceTaille(9);
    lien->SetCaption(AAction->Caption());
    lien->setContentsMargins(3, 0, 3, 0);
    controle = lien;
  }
  // A disabled link stays in view but ignores clicks, since its mouseReleaseEvent checks
  // isEnabled.
  controle->setEnabled(AAction->Visibilite() != TypeGenreVisibiliteActionAssistance::GVAA_VisibleDisabled);
}

// The band's title panel is a child too; the cast leaves it out. Qt lists children in creation
// order, which is the order of the actions.
QList<TFlatBoutonAssistance*> TFicheAssistance::Boutons(TQzCustomFlowPanel* AFlow) const {
  QList<TFlatBoutonAssistance*> boutons;
  for (QObject* enfant : AFlow->children())
    if (auto* bouton = dynamic_cast<TFlatBoutonAssistance*>(enfant)) boutons << bouton;
  return boutons;
}

// The logo and the layout, also children of the footer, match neither cast and are skipped.
QList<QWidget*> TFicheAssistance::ControlesFooter() const {
  QList<QWidget*> boutons;
  QList<QWidget*> liens;
  for (QObject* enfant : PanelFooter->children()) {
    if (auto* bouton = dynamic_cast<TFlatBoutonAssistance*>(enfant)) boutons << bouton;
    else if (auto* lien = dynamic_cast<TLabelLienAssistance*>(enfant)) liens << lien;
  }
  return boutons + liens;
}

// Draws the welcome text with the picture to its right, spaced by the width of a zero in the
// header's font. An unnamed or missing picture counts as zero wide, and the text is drawn alone.
void TFicheAssistance::DZHeaderCustomDraw(ICanvas& ACanvas) {
  ACanvas.Brush.Color = GrisFond;
  ACanvas.FillRect(TRect{0, 0, DZHeader->width(), DZHeader->height()});
  ACanvas.Font.Color = clWhite;
  ACanvas.Font.Style = TFontStyles{TFontStyle::fsBold};
  ACanvas.Font.SetSize(16);
  const int32_t w = ACanvas.TextWidth(QStringLiteral("0"));
  const TQzPngImage* image = FNomImageEntete.isEmpty() ? nullptr : ImageDepuisCache(FNomImageEntete);
  const int32_t largeurImage = image ? image->Width() : 0;
  // Keeps room for the picture and two spaces before the text is placed. With a header of 877, a
  // picture of 200 and a zero of 12, the text must end by 877 - 200 - 24 = 653.
  const TRect zone{0, 0, DZHeader->width() - largeurImage - 2 * w, DZHeader->height()};
  ACanvas.Brush.Style = TBrushStyle::bsClear;
  // The rectangle returned tells where the text really ends, and the picture's area starts one
  // space after it.
  const TRect texte = DessinerTexteAligne(ACanvas, zone, FicheCPAssistance_RS_Bienvenue, 2, 0, clNone);
  if (image)
    DessinerImageAlignee(ACanvas, TRect{texte.Right + w, 0, DZHeader->width(), DZHeader->height()}, image->Image(), 0, 2);
}

// The frame goes on after the base class has painted, or the background would cover it.
void TFicheAssistance::paintEvent(QPaintEvent* AEvenement) {
  TFicheModaleSkin::paintEvent(AEvenement);
  QPainter peintre(this);
  TCanvasPeintre canevas(peintre);
  canevas.Brush.Color = CouleurCadre();
  canevas.FrameRect(TRect{0, 0, width(), height()});
}

void TFicheAssistance::keyPressEvent(QKeyEvent* AEvenement) {
  if (AEvenement->key() == Qt::Key_Escape) {
    close();
    return;
  }
  TFicheModaleSkin::keyPressEvent(AEvenement);
}

// The borderless window is dragged by its header.
bool TFicheAssistance::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AObjet == DZHeader && AEvenement->type() == QEvent::MouseButtonPress)
    DeplacerAvecSouris(static_cast<QMouseEvent*>(AEvenement)->button());
  // The press is passed on after starting the drag, so the base class still decides whether the
  // header receives it.
  return TFicheModaleSkin::eventFilter(AObjet, AEvenement);
}

// Without a supplier nothing opens. The call returns only once the window is closed.
void TOuvertureFicheAssistance::Ouvrir(QWidget* AOwner, const IPtr<IFournisseurActionsAssistance>& AFournisseur) {
  if (!AFournisseur) return;
  // The owner may be destroyed while the window is open, taking the window with it. The QPointer
  // then becomes null, and the delete below does nothing instead of freeing it twice.
  QPointer<TFicheAssistance> fiche =
      new TFicheAssistance(AOwner, TSingletonDictionnaireExtensions::Get<IGestionSkin>(true), AFournisseur);
  fiche->ShowModal();
  delete fiche.data();
}
