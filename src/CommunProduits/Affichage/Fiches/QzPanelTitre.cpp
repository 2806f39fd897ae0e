/*
 * Lays out a title bar: buttons from the right edge, then the expand button, image and caption
 * from the left, with three groups of docked controls in the space between. A change either sets
 * FDispositionInvalide or is noticed by ChangementDepuisDisposition; PlanifierDisposition then
 * queues one pass, which goes through DispositionPlanifiee to DisposerControles. A resize and
 * ForcerDisposition lay out at once. Each pass records the visibilities and widths it saw, and
 * later checks compare against these records. The bar can also show, hide and place a sibling
 * widget below itself.
 */
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Bulles/QzHint.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Themes/QzSkinData.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/HtmlUtils.h"
#include "Dessin/ImageVornFont.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Format.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

namespace {

// The table is indexed by the value of the kind, so its order must follow the enumeration; entry 0
// only fills the place before the first kind. Bascule makes CreerBouton use the kind as the
// button's group index instead of 0.
struct TDefinitionBouton {
  TypeCodeChar Glyphe;
  TypeCodeChar GlypheEnfonce;
  TypeVornFontSuperposition Signe;
  bool Bascule;
};

// By kind, 1 to 9.
constexpr std::array<TDefinitionBouton, 10> DefinitionsBoutons{{
    {0, 0, TypeVornFontSuperposition::fsNone, false},
    {0xE9D0, 0, TypeVornFontSuperposition::fsAjouter, true},
    {0xE9DA, 0, TypeVornFontSuperposition::fsNone, true},
    {0xF2BC, 0, TypeVornFontSuperposition::fsNone, true},
    {0xF040, 0, TypeVornFontSuperposition::fsEtoile, true},
    {0xF128, 0, TypeVornFontSuperposition::fsNone, false},
    {0xF08D, 0, TypeVornFontSuperposition::fsNone, true},
    {0xF2D0, 0xF2D2, TypeVornFontSuperposition::fsNone, true},
    {0xF013, 0, TypeVornFontSuperposition::fsNone, false},
    {0xE98A, 0, TypeVornFontSuperposition::fsNone, false},
}};

// The other kinds start without a hint. For the help button, SetIdentifiantAide later puts the
// title of the sheet in place of this text.
QString HintBouton(TypeBoutonTitre AKind) {
  switch (AKind) {
    case TypeBoutonTitre::btPhoto: return QzPanelTitre_RS_Photo.Texte();
    case TypeBoutonTitre::btContact: return QzPanelTitre_RS_FicheContact.Texte();
    case TypeBoutonTitre::btAide: return QzPanelTitre_RS_Aide.Texte();
    case TypeBoutonTitre::btConfiguration: return QzPanelTitre_RS_ParametresDeLAffichage.Texte();
    default: return {};
  }
}

// This reads the control's own flag and not that of its parents, so the layout counts the same
// controls while the panel itself is hidden.
bool Visible(const QWidget* AControl) { return AControl && !AControl->isHidden(); }

// Frees a widget of the panel once the events under way (its own click, perhaps) are handled.
void Liberer(QWidget* AWidget) {
  if (!AWidget) return;
  AWidget->hide();
  AWidget->deleteLater();
}

}  // namespace

void TTitleSep::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  TCanvasPeintre canevas(peintre);
  canevas.Brush.Color = NuancesGris()[5];
  canevas.FillRect(TRect{0, 0, width(), height()});
}

TQzCustomPanelTitre::TQzCustomPanelTitre(QWidget* AParent) : TQzCustomSkinPanel(AParent) {
  // The font is set before SetNiveauTitre, which starts from the panel's font and changes only its
  // colour and style.
  TPoliceCanevas police;
  InitialiserPoliceGras(&police, clWindowText);
  SetFont(police);
  FEspacement = Echelle(5);
  SetNiveauTitre(TypeTitre::TT_Principal);
  SetShowCaption(false);
}

TQzCustomPanelTitre::~TQzCustomPanelTitre() {
  // The flag makes PlanifierDisposition and DisposerControles do nothing from here on. The docked
  // children are destroyed after this body, by the base classes, so their events must no longer
  // come to this filter.
  FDestruction = true;
  for (TGroupe& groupe : FGroupes)
    for (const auto& ref : groupe)
      if (ref->FCtrl) ref->FCtrl->removeEventFilter(this);
}

int32_t TQzCustomPanelTitre::Echelle(int32_t AValeur) const { return ScaleSelonPPI(AValeur, PPIControle(this)); }

void TQzCustomPanelTitre::SetCaption(const QString& AValeur) {
  FCaption = AValeur;
  InvaliderDisposition();
}

TColor TQzCustomPanelTitre::CouleurSecondaireSkin(const TQzCustomSkinPanel* APanel) {
  const TQzSkinData* skin = APanel ? const_cast<TQzCustomSkinPanel*>(APanel)->QzSkinInformations().GetQzSkinData() : nullptr;
  // Without a panel or a skin there is no colour set to choose from, and a fixed colour stands in.
  if (!skin) return CouleurRGB(0xFFD700);
  return EstThemeSombre() ? skin->JeuCouleur().CouleurFoncee : skin->JeuCouleur().CouleurClaire;
}

// Setting the level also resets the caption's colour and style, so SetCouleurPolice and
// SetStylePolice must come after it to have a lasting effect.
void TQzCustomPanelTitre::SetNiveauTitre(TypeTitre AValeur) {
  FNiveauTitre = AValeur;
  const bool sombre = EstThemeSombre();
  TColor fond = CouleurFondPanneau();
  TFontStyles styles{TFontStyle::fsBold};
  switch (AValeur) {
    case TypeTitre::TT_Principal: fond = NuancesGris()[sombre ? 8 : 4]; break;
    case TypeTitre::TT_SecondaireSkin: fond = CouleurSecondaireSkin(this); break;
    case TypeTitre::TT_PiedDePage:
      fond = sombre ? CouleurRGB(0x808080) : NuancesGris()[3];
      styles = {};
      break;
    case TypeTitre::TT_Secondaire:
    case TypeTitre::TT_CommandesApplication: break;
  }
  SetColor(fond);
  TPoliceCanevas police = Font();
  police.Color = CouleurTexte(true);
  police.Style = styles;
  SetFont(police);
  FStylePolice = styles;
  FCouleurPolice = police.Color;
  AjusterHauteur();
  InvaliderDisposition();
}

// This colour reaches the caption through PoliceCaption; the panel's own font keeps the colour of
// its level.
void TQzCustomPanelTitre::SetCouleurPolice(TColor ACouleur) {
  FCouleurPolice = ACouleur;
  InvaliderDisposition();
}

void TQzCustomPanelTitre::SetStylePolice(TFontStyles AStyles) {
  FStylePolice = AStyles;
  InvaliderDisposition();
}

void TQzCustomPanelTitre::AjusterHauteur() {
  // At 96 ppi the main title is 26 pixels high and the other levels 22.
  FHauteur = Echelle(22) + (FNiveauTitre == TypeTitre::TT_Principal ? Echelle(4) : 0);
  // At this level the height is only a starting size. The limits are lifted because an earlier
  // level may have fixed them.
  if (FNiveauTitre == TypeTitre::TT_CommandesApplication) {
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    resize(width(), FHauteur);
  } else {
    setFixedHeight(FHauteur);
  }
}

void TQzCustomPanelTitre::ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) {
  TQzCustomSkinPanel::ChangerPPIEcran(ANouveau, AAncien);
  AjusterHauteur();
  FEspacement = Echelle(5);
  InvaliderDisposition();
}

void TQzCustomPanelTitre::DoPostInitSkinData(TQzSkinData* ASkinData) {
  TQzCustomSkinPanel::DoPostInitSkinData(ASkinData);
  // The other levels take their background from the theme and not from the skin, so a new skin
  // leaves it alone.
  if (FNiveauTitre == TypeTitre::TT_SecondaireSkin) SetColor(CouleurSecondaireSkin(this));
}

// ---------------------------------------------------------------------------------------------------------------
// Docked controls

int32_t TQzCustomPanelTitre::AjouterControle(QWidget* ACtrl, int32_t APosition, int32_t ACtrlSpace) {
  if (!ACtrl || ContientControle(ACtrl)) return -1;
  DefinirAlignement(ACtrl, TAlign::alNone);
  // Group 0 fills from the left, group 1 from the right, and group 2 shares the middle evenly. A
  // refused control gives -1, otherwise the result is its index in the group.
  if (APosition < 0 || APosition > 2) return -1;
  auto ref = std::make_unique<TCtrlRef>();
  ref->FCtrlRefSpace = ACtrlSpace;
  ref->FCtrl = ACtrl;
  ref->TitleSep = dynamic_cast<TTitleSep*>(ACtrl) != nullptr;
  if (auto* label = dynamic_cast<TQzCustomLabel*>(ACtrl)) {
    label->SetColor(Color());
    label->SetTransparent(false);
  }
  // A control without a parent is hidden only when hidden on purpose.
  const bool cache =
      ACtrl->isHidden() && (ACtrl->parentWidget() || ACtrl->testAttribute(Qt::WA_WState_ExplicitShowHide));
  // Qt hides a widget when its parent changes, so the visibility read just before is put back
  // afterwards.
  if (ACtrl->parentWidget() != this) {
    ACtrl->setParent(this);
    ACtrl->setVisible(!cache);
  }
  // This is the width the control returns to after being squeezed; it is read before a layout can
  // shrink it.
  ref->FDefaultWidth = ACtrl->width();
  ACtrl->installEventFilter(this);
  FGroupes[APosition].push_back(std::move(ref));
  PlanifierDisposition();
  return static_cast<int32_t>(FGroupes[APosition].size()) - 1;
}

TTitleSep* TQzCustomPanelTitre::AjouterSeparateur(int32_t APosition) {
  auto* sep = new TTitleSep(this);
  sep->setGeometry(0, 1, 1, height() - 2);
  const int32_t index = AjouterControle(sep, APosition, 8);
  // A refused separator belongs to no group, so it is deleted here instead of staying as a stray
  // child.
  if (index < 0) {
    delete sep;
    return nullptr;
  }
  // The index counts within one group, so separators of two groups can bear the same name.
  sep->setObjectName(Format(QStringLiteral("Sep%d"), {index}));
  return sep;
}

bool TQzCustomPanelTitre::ContientControle(const QWidget* ACtrl) const {
  if (!ACtrl) return false;
  // The panel's title buttons are in no group but count as contained, which keeps AjouterControle
  // from docking one as well.
  if (dynamic_cast<const TQzBoutonTitre*>(ACtrl) && ACtrl->parentWidget() == this) return true;
  for (const TGroupe& groupe : FGroupes)
    for (const auto& ref : groupe)
      if (ref->FCtrl == ACtrl) return true;
  return false;
}

// APosition has to be 0, 1 or 2, as for AjouterControle.
const TQzCustomPanelTitre::TGroupe& TQzCustomPanelTitre::Groupe(int32_t APosition) const { return FGroupes[APosition]; }

// Gives the gap before a control. When the nearest visible neighbour before it is a separator, the
// separator's space replaces the control's own, so that the line has equal room on both sides: a
// control with a space of 5 after a separator of 8 gets 8, before scaling.
int32_t TQzCustomPanelTitre::GetCtrlSpace(const TGroupe& AGroupe, size_t AIndex) const {
  int32_t espace = AGroupe[AIndex]->FCtrlRefSpace;
  for (size_t j = AIndex; j-- > 0;) {
    if (!Visible(AGroupe[j]->FCtrl)) continue;
    if (AGroupe[j]->TitleSep) espace = AGroupe[j]->FCtrlRefSpace;
    break;
  }
  return ScaleSelonPPI(espace, PPIControle(AGroupe[AIndex]->FCtrl ? AGroupe[AIndex]->FCtrl.data() : this));
}

// Keeps a separator only between two visible controls. From Sep, A, Sep, Sep, C, Sep the first
// loop keeps A, Sep, C, Sep, dropping the leading and the doubled one; the backward loop then
// removes the last.
void TQzCustomPanelTitre::MettreAJourSeparateurs(TGroupe& AGroupe) {
  std::vector<TCtrlRef*> gardes;
  for (const auto& ref : AGroupe) {
    if (ref->TitleSep) {
      if (!gardes.empty() && !gardes.back()->TitleSep) gardes.push_back(ref.get());
    } else if (Visible(ref->FCtrl)) {
      gardes.push_back(ref.get());
    }
  }
  // No separator after the last visible control.
  for (auto it = AGroupe.rbegin(); it != AGroupe.rend(); ++it) {
    if (!(*it)->TitleSep) {
      if (Visible((*it)->FCtrl)) break;
      continue;
    }
    gardes.erase(std::remove(gardes.begin(), gardes.end(), it->get()), gardes.end());
  }
  for (const auto& ref : AGroupe) {
    if (!ref->TitleSep || !ref->FCtrl) continue;
    const bool visible = std::find(gardes.begin(), gardes.end(), ref.get()) != gardes.end();
    ref->FCtrl->setVisible(visible);
    // Recording the state here keeps the panel's own change from looking like one from outside,
    // which would ask for another layout.
    ref->FLastVisible = visible;
  }
}

void TQzCustomPanelTitre::Placer(TCtrlRef& ARef, int32_t X, int32_t W) {
  QWidget* c = ARef.FCtrl;
  // A separator takes the height of the bar less two pixels. Other controls keep their height up
  // to that of the bar and are centred: 20 in a bar of 26 starts at 3.
  const int32_t h = ARef.TitleSep ? height() - 2 : std::min(height(), c->height());
  c->setGeometry(X, std::max(0, (height() - h) / 2), std::max(0, W), h);
  ARef.FLastWidth = c->width();
}

// ---------------------------------------------------------------------------------------------------------------
// Title buttons

void TQzCustomPanelTitre::SetBouton(TypeBoutonTitre AKind, bool AValeur) {
  // Asking for the state a button already has creates and frees nothing. On removal the slot is
  // emptied before the button is freed, so the next layout no longer meets it.
  auto& bouton = FBoutonsStd[static_cast<size_t>(AKind)];
  if (AValeur && !bouton)
    CreerBouton(AKind);
  else if (!AValeur && bouton)
    Liberer(std::exchange(bouton, nullptr));
  InvaliderDisposition();
}

void TQzCustomPanelTitre::CreerBouton(TypeBoutonTitre AKind) {
  const TDefinitionBouton& def = DefinitionsBoutons[static_cast<size_t>(AKind)];
  auto* b = new TQzBoutonTitre(this);
  b->SetAllowAllUp(true);
  b->ShowHint = true;
  b->OnClick = [this, AKind](QObject* ASender) { ClicBouton(AKind, ASender); };
  b->GroupIndex = def.Bascule ? static_cast<int32_t>(AKind) : 0;
  // The button is down when the selection is not displayed; SetAfficherCoursSelection keeps the
  // same reversed relation.
  if (AKind == TypeBoutonTitre::btBasculeCours && !FAfficherCoursSelection) b->SetEnfonce(true);
  b->SetHint(HintBouton(AKind));
  b->SetTabStop(false);
  const auto info = [&def](TypeCodeChar ACode) {
    return TypeInfoChar::CreateFull(ACode, def.Signe, TVerticalAlignment::taAlignTop, TypeVornFontColor::fcNone,
                                    TypeVornFontState::efsNormal);
  };
  b->SetInfoChars(info(def.Glyphe), info(def.GlypheEnfonce));
  // The filter lets a change of size or visibility of the button ask for a layout.
  b->installEventFilter(this);
  b->show();
  FBoutonsStd[static_cast<size_t>(AKind)] = b;
}

void TQzCustomPanelTitre::ClicBouton(TypeBoutonTitre AKind, QObject* ASender) {
  const auto appeler = [ASender](const TNotifyEvent& AEvenement) {
    if (AEvenement) AEvenement(ASender);
  };
  // Quitting is reported before the slot is looked at, so it does not depend on the button still
  // being there; the other kinds are ignored once their button is gone.
  if (AKind == TypeBoutonTitre::btQuitter) {
    appeler(OnQuitterClick);
    return;
  }
  if (!BoutonStd(AKind)) return;
  switch (AKind) {
    case TypeBoutonTitre::btBasculeCours:
      // The state changes before the event is raised, so the handler reads the new value.
      SetAfficherCoursSelection(!FAfficherCoursSelection);
      appeler(OnBasculeCoursClick);
      break;
    case TypeBoutonTitre::btPhoto: appeler(OnPhotoClick); break;
    case TypeBoutonTitre::btContact: appeler(OnContactClick); break;
    case TypeBoutonTitre::btAssistant: appeler(OnAssistantClick); break;
    case TypeBoutonTitre::btAide:
      // The help sheet comes first. OnAideClick is called only when there is no identifier or the
      // sheet service cannot be had.
      if (!FIdentifiantAide.isEmpty() && TSingletonDictionnaireExtensions::Connait(IMonsieurFiche::IID)) {
        if (const IPtr<IMonsieurFiche> fiches = TSingletonDictionnaireExtensions::Get<IMonsieurFiche>(true)) {
          fiches->AfficherFiche(FIdentifiantAide);
          break;
        }
      }
      appeler(OnAideClick);
      break;
    case TypeBoutonTitre::btPunaise: appeler(OnPunaiseClick); break;
    case TypeBoutonTitre::btPleinEcran: appeler(OnPleinEcranClick); break;
    case TypeBoutonTitre::btConfiguration: appeler(OnConfigurationClick); break;
    case TypeBoutonTitre::btQuitter: break;
  }
}

void TQzCustomPanelTitre::SetHintBouton(TypeBoutonTitre AKind, const QString& AHint) {
  if (TQzBoutonTitre* b = BoutonStd(AKind)) b->SetHint(AHint);
}

void TQzCustomPanelTitre::SetAfficherCoursSelection(bool AValeur) {
  if (AValeur != FAfficherCoursSelection) {
    FAfficherCoursSelection = AValeur;
    if (TQzBoutonTitre* b = BoutonStd(TypeBoutonTitre::btBasculeCours)) b->SetEnfonce(!AValeur);
  }
  InvaliderDisposition();
}

void TQzCustomPanelTitre::SetIdentifiantAide(const QString& AValeur) {
  FIdentifiantAide = AValeur;
  // Without an identifier or a sheet service, an existing help button is left as it is.
  if (AValeur.isEmpty() || !TSingletonDictionnaireExtensions::Connait(IMonsieurFiche::IID)) return;
  const IPtr<IMonsieurFiche> fiches = TSingletonDictionnaireExtensions::Get<IMonsieurFiche>(true);
  if (!fiches) return;
  // A help button opens its sheet: without a sheet to show (no title found), none is offered.
  const QString titre = fiches->GetTitreFiche(AValeur);
  SetBouton(TypeBoutonTitre::btAide, !titre.isEmpty());
  if (!titre.isEmpty()) SetHintBouton(TypeBoutonTitre::btAide, titre);
}

TQzBoutonTitre* TQzCustomPanelTitre::AjouterBouton(int32_t AIndex, const QString& AIdentifiant) {
  auto* b = new TQzBoutonTitre(this);
  b->FIdentifiant = AIdentifiant;
  b->installEventFilter(this);
  b->show();
  // An index outside the list adds the button at its end. The layout goes from the right, so index
  // 0 is the rightmost of the added buttons.
  if (AIndex >= 0 && AIndex <= static_cast<int32_t>(FBoutons.size()))
    FBoutons.insert(FBoutons.begin() + AIndex, b);
  else
    FBoutons.push_back(b);
  InvaliderDisposition();
  return b;
}

TQzBoutonTitre* TQzCustomPanelTitre::TrouverBouton(const QString& AIdentifiant) {
  for (TQzBoutonTitre* b : FBoutons)
    if (b && b->FIdentifiant == AIdentifiant) return b;
  return nullptr;
}

int32_t TQzCustomPanelTitre::ProchainGroupIndex() {
  // Starting from 0 makes the first answer 1, and negative group indexes do not count.
  int32_t maximum = 0;
  for (TQzBoutonTitre* b : FBoutons)
    if (b) maximum = std::max(maximum, b->GroupIndex);
  return maximum + 1;
}

void TQzCustomPanelTitre::SetGlyphe(const TypeInfoChar& AInfoChar) {
  // The image is created once and then only updated. FImage points to the same widget, and it is
  // through FImage that the layout places it.
  if (!FGlyphe) {
    FGlyphe = new TQzVornFontImage(this);
    FGlyphe->SetGlyphSize(18);
    FGlyphe->show();
  }
  FGlyphe->setGeometry(0, 0, height(), height());
  FGlyphe->SetCouleur(Color());
  FGlyphe->SetInfoChar(AInfoChar);
  FImage = FGlyphe;
  InvaliderDisposition();
}

void TQzCustomPanelTitre::DoChangementCouleur() {
  if (FGlyphe) FGlyphe->SetCouleur(Color());
}

// ---------------------------------------------------------------------------------------------------------------
// Expand control

void TQzCustomPanelTitre::SetExpandControl(QWidget* AValeur) {
  // Removing the link frees the button but leaves the linked control shown or hidden as it was.
  if (!AValeur) {
    if (FExpandControl) {
      Liberer(FBoutonExpand.data());
      FBoutonExpand = nullptr;
      FExpandControl = nullptr;
      InvaliderDisposition();
    }
    return;
  }
  // The control must be a sibling of the bar, because SynchroniserExpandControl places it with the
  // bar's own coordinates.
  if (AValeur->parentWidget() != parentWidget()) return;
  // A control belongs to one title panel.
  if (parentWidget())
    for (QObject* enfant : parentWidget()->children()) {
      auto* autre = dynamic_cast<TQzCustomPanelTitre*>(enfant);
      if (!autre || autre == this || !autre->FExpandControl) continue;
      if (autre->FExpandControl == AValeur) return;
      autre->SynchroniserExpandControl();
    }
  if (!FBoutonExpand) {
    auto* b = new TQzFlatBoutonImage(this);
    b->SetAllowAllUp(true);
    b->ShowHint = true;
    b->SetHint(QzPanelTitre_RS_ExpandCtrl.Texte());
    b->GroupIndex = -2;
    b->SetDrawButtonFace(false);
    b->SetVornFontRatio(TypeVornFontRatio::rPetit);
    b->SetTabStop(false);
    b->SetInfoChars(TypeInfoChar::CreateBasic(0xE95D, clNone, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal),
                    TypeInfoChar::CreateBasic(0xE96C, clNone, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal));
    b->OnClick = [this](QObject*) { SynchroniserExpandControl(); };
    b->show();
    FBoutonExpand = b;
  }
  FExpandControl = AValeur;
  // The control is shown at once; OnExpand is raised only if it was hidden before.
  SetExpanded(true);
  InvaliderDisposition();
}

bool TQzCustomPanelTitre::Expanded() const { return FBoutonExpand && FBoutonExpand->EstEnfonce(); }

void TQzCustomPanelTitre::SetExpanded(bool AValeur) {
  if (!FBoutonExpand) return;
  FBoutonExpand->SetEnfonce(AValeur);
  SynchroniserExpandControl();
}

// The pressed state of the button decides, and the control follows it. An event is raised only
// when the visibility really changes, so the calls made by each layout stay silent.
void TQzCustomPanelTitre::SynchroniserExpandControl() {
  QWidget* c = FExpandControl;
  if (!c) return;
  const bool deploye = Expanded();
  if (Visible(c) != deploye) {
    c->setVisible(deploye);
    const TNotifyEvent& evenement = deploye ? OnExpand : OnCollapse;
    if (evenement) evenement(this);
  }
  if (!Visible(c)) return;
  const TAlign align = Alignement(c);
  if (align == TAlign::alClient) move(x(), c->y());
  // An alignment other than top or client is replaced by top, so that the control stays under the
  // bar.
  if (align != TAlign::alTop && align != TAlign::alClient) DefinirAlignement(c, TAlign::alTop);
  c->move(c->x(), y() + height());
}

// ---------------------------------------------------------------------------------------------------------------
// Layout

void TQzCustomPanelTitre::InvaliderDisposition() {
  FDispositionInvalide = true;
  PlanifierDisposition();
  // Before the first layout there is nothing placed to repaint.
  if (isVisible() && parentWidget() && FDejaDispose) update();
}

void TQzCustomPanelTitre::PlanifierDisposition() {
  // However many changes come in one go, a single pass waits in the queue.
  if (FDispositionPlanifiee || FDestruction) return;
  FDispositionPlanifiee = true;
  // The panel is the context of the call, so Qt drops the pass if the panel is destroyed first.
  QMetaObject::invokeMethod(this, [this] { DispositionPlanifiee(); }, Qt::QueuedConnection);
}

void TQzCustomPanelTitre::DispositionPlanifiee() {
  // The flag is cleared first, so that a change made during this pass can queue another.
  FDispositionPlanifiee = false;
  if (!ChangementDepuisDisposition()) return;
  FDispositionInvalide = true;
  DisposerControles();
  // Still set, the flag means that DisposerControles gave up, for want of a parent for example; no
  // new positions are announced then.
  if (FDispositionInvalide) return;
  if (OnCtrlPosUpdated) OnCtrlPosUpdated(this);
  update();
}

void TQzCustomPanelTitre::ForcerDisposition() {
  // This lays out before returning, without raising OnCtrlPosUpdated.
  FDispositionInvalide = true;
  DisposerControles();
}

bool TQzCustomPanelTitre::ChangementDepuisDisposition() const {
  if (FDispositionInvalide) return true;
  for (const TGroupe& groupe : FGroupes)
    for (const auto& ref : groupe) {
      const bool visible = Visible(ref->FCtrl);
      if (visible != ref->FLastVisible) return true;
      // Only widths are compared for docked controls, and only visibility for buttons; a new
      // height alone is not seen as a change.
      if (visible && ref->FCtrl->width() != ref->FLastWidth) return true;
    }
  for (const TQzBoutonTitre* b : FBoutonsStd)
    if (b && Visible(b) != b->FDernierVisible) return true;
  for (const TQzBoutonTitre* b : FBoutons)
    if (b && Visible(b) != b->FDernierVisible) return true;
  return false;
}

void TQzCustomPanelTitre::DisposerControles() {
  if (FDestruction || !parentWidget() || !FDispositionInvalide) return;
  FDejaDispose = true;
  const int32_t esp = FEspacement, h = height();
  const bool commandes = FNiveauTitre == TypeTitre::TT_CommandesApplication;

  // R is the right limit of the free space and moves left with each button. In a bar 200 wide with
  // a spacing of 5, a button of 20 goes to 175 and R becomes 170.
  int32_t R = width() - esp;
  const auto placerBouton = [&](TQzBoutonTitre* b) {
    if (!b) return;
    b->FDernierVisible = Visible(b);
    if (!b->FDernierVisible) return;
    b->setGeometry(R - b->width(), (h - b->height()) / 2, b->width(), b->height());
    R = b->x() - esp;
  };
  // Kind 9 is the outermost button; the added buttons follow on its left side, after kind 1.
  for (size_t k = 9; k >= 1; --k) placerBouton(FBoutonsStd[k]);
  for (TQzBoutonTitre* b : FBoutons) placerBouton(b);
  // Gives back the spacing taken after the last button; without a button R is the full width
  // again.
  R += esp;

  // The secondary level leaves room at the left for the small square drawn by paintEvent.
  int32_t L = FNiveauTitre == TypeTitre::TT_Secondaire ? 2 * esp : 0;
  if (FBoutonExpand) {
    L += esp;
    FBoutonExpand->SetFaceColor(Color());
    const int32_t cote = FBoutonExpand->height();
    FBoutonExpand->setGeometry(L, (h - cote) / 2, cote, cote);
    L += FBoutonExpand->width() + esp;
    SynchroniserExpandControl();
  }
  if (FImage) {
    if (L == 0) L = esp;
    FImage->setGeometry(L, 0, h, h);
    L = FImage->x() + FImage->width();
  }

  // The visibilities are recorded before the separators are sorted out, since
  // MettreAJourSeparateurs records theirs itself. Group 2 has no natural width to learn, as its
  // widths come from sharing the middle.
  for (int32_t g = 0; g < 3; ++g)
    for (const auto& ref : FGroupes[g]) {
      if (ref->TitleSep || !ref->FCtrl) continue;
      const bool visible = Visible(ref->FCtrl);
      // A width changed from outside becomes the control's natural width.
      if (g < 2 && visible && ref->FCtrl->width() != ref->FLastWidth) ref->FDefaultWidth = ref->FCtrl->width();
      ref->FLastVisible = visible;
    }
  for (TGroupe& groupe : FGroupes) MettreAJourSeparateurs(groupe);
  // Left empty when there is no room, this rectangle keeps paintEvent from drawing the caption and
  // HintCaption from offering it.
  FRectCaption = TRect();

  // With no room left, the controls shrink to width 0 instead of being hidden. Their visibility
  // keeps its meaning, and FDefaultWidth brings them back when the bar grows.
  if (R <= L) {
    if (!commandes)
      for (int32_t g = 0; g < 2; ++g)
        for (const auto& ref : FGroupes[g])
          if (Visible(ref->FCtrl)) {
            ref->FCtrl->resize(0, ref->FCtrl->height());
            ref->FLastWidth = ref->FCtrl->width();
          }
  } else {
    // W is the room the left and right groups want, gaps included.
    int32_t W = 0;
    for (int32_t g = 0; g < 2; ++g)
      for (size_t i = 0; i < FGroupes[g].size(); ++i)
        if (Visible(FGroupes[g][i]->FCtrl)) W += GetCtrlSpace(FGroupes[g], i) + FGroupes[g][i]->FDefaultWidth;
    float F = 1.0f;
    if (R - L < W && !commandes) {
      // When 400 pixels are wanted and 300 are free, F is 0.75 and a control of 120 becomes 90.
      F = static_cast<float>(R - L) / static_cast<float>(W);
      W = static_cast<int32_t>(std::trunc(static_cast<float>(W) * F));
    }
    // The caption is served after the controls, and only if none was squeezed. With 300 pixels
    // free after the margin, 250 wanted and a text of 80, it gets 50.
    if (F == 1.0f && R - L > W && CaptionAffiche()) {
      if (L == 0 || (FImage && FImage->width() > 0)) L += esp;
      const int32_t c = std::max(0, std::min(LargeurCaption(), R - L - W));
      FRectCaption = TRect{L, 0, L + c, h};
      L = FRectCaption.Right;
    }
    const auto largeur = [F](const TCtrlRef& ARef) {
      // An image button keeps its natural width, whatever the factor.
      if (dynamic_cast<TQzFlatBoutonImage*>(ARef.FCtrl.data())) return ARef.FDefaultWidth;
      return static_cast<int32_t>(std::trunc(static_cast<float>(ARef.FDefaultWidth) * F));
    };
    for (size_t i = 0; i < FGroupes[0].size(); ++i) {
      TCtrlRef& ref = *FGroupes[0][i];
      if (!Visible(ref.FCtrl)) continue;
      Placer(ref, L + GetCtrlSpace(FGroupes[0], i), largeur(ref));
      L = ref.FCtrl->x() + ref.FCtrl->width();
    }
    // This group is placed from right to left, so its first control is the rightmost.
    for (size_t i = 0; i < FGroupes[1].size(); ++i) {
      TCtrlRef& ref = *FGroupes[1][i];
      if (!Visible(ref.FCtrl)) continue;
      const int32_t w = largeur(ref);
      // The limit L keeps a control from starting over the left group or the caption.
      R = std::max(L, R - w - GetCtrlSpace(FGroupes[1], i));
      Placer(ref, R, w);
      R = ref.FCtrl->x();
    }
    const TGroupe& centre = FGroupes[2];
    const auto n = static_cast<int32_t>(std::count_if(centre.begin(), centre.end(), [](const auto& r) { return Visible(r->FCtrl); }));
    if (R - L > 0 && n > 0) {
      int32_t S = 0;
      // In the middle each control has its gap on both sides. Two controls with a gap of 5 in 200
      // pixels give S = 20 and a width of 90 each.
      for (size_t i = 0; i < centre.size(); ++i) S += 2 * GetCtrlSpace(centre, i);
      const int32_t w = (R - L - S) / n;
      for (size_t i = 0; i < centre.size(); ++i) {
        TCtrlRef& ref = *centre[i];
        if (!Visible(ref.FCtrl)) continue;
        Placer(ref, L + GetCtrlSpace(centre, i), w);
        L = ref.FCtrl->x() + ref.FCtrl->width() + GetCtrlSpace(centre, i);
      }
    }
  }
  // What the layout saw; a later change of it asks for the layout again.
  for (TGroupe& groupe : FGroupes)
    for (const auto& ref : groupe)
      if (Visible(ref->FCtrl)) ref->FLastWidth = ref->FCtrl->width();

  // The tab order follows the screen from left to right.
  std::vector<QWidget*> ordre;
  // Controls squeezed to width 0 are skipped, so that the focus does not go to something that
  // cannot be seen.
  const auto ajouter = [&ordre](QWidget* AControl) {
    if (Visible(AControl) && AControl->width() > 0 && AControl->focusPolicy() != Qt::NoFocus) ordre.push_back(AControl);
  };
  for (const auto& ref : FGroupes[0]) ajouter(ref->FCtrl);
  for (const auto& ref : FGroupes[2]) ajouter(ref->FCtrl);
  // The right group and the added buttons were placed from right to left, hence the reversed walk;
  // the standard buttons already read left to right from 1 to 9.
  for (auto it = FGroupes[1].rbegin(); it != FGroupes[1].rend(); ++it) ajouter((*it)->FCtrl);
  for (auto it = FBoutons.rbegin(); it != FBoutons.rend(); ++it) ajouter(*it);
  for (size_t k = 1; k <= 9; ++k) ajouter(FBoutonsStd[k]);
  for (size_t i = 1; i < ordre.size(); ++i) setTabOrder(ordre[i - 1], ordre[i]);

  // The moves above send resize events that queue another pass; with the flag cleared and the
  // widths recorded, that pass finds nothing to do.
  FDispositionInvalide = false;
}

// The caption has its own colour and style, and takes only its size from the panel's font.
TPoliceCanevas TQzCustomPanelTitre::PoliceCaption() const {
  TPoliceCanevas police;
  InitialiserPolice(&police, FStylePolice, Font().Size(), FCouleurPolice);
  return police;
}

int32_t TQzCustomPanelTitre::LargeurCaption() const {
  if (!CaptionAffiche()) return 0;
  const TPoliceCanevas police = PoliceCaption();
  return TailleTexteSelonPPI(&police, FCaption, PPIControle(this)).width();
}

// AParDefaut counts the docked controls at their natural widths, otherwise at their present,
// perhaps squeezed, ones. A panel without a parent has no layout to measure and answers its
// current width.
int32_t TQzCustomPanelTitre::LargeurNecessaire(bool AParDefaut) {
  if (FDestruction || !parentWidget()) return width();
  const int32_t esp = FEspacement;
  int32_t resultat = esp;
  const auto ajouter = [&](const QWidget* AControl) {
    if (Visible(AControl)) resultat += AControl->width() + esp;
  };
  for (size_t k = 1; k <= 9; ++k) ajouter(FBoutonsStd[k]);
  for (const TQzBoutonTitre* b : FBoutons) ajouter(b);
  ajouter(FBoutonExpand);
  if (FNiveauTitre == TypeTitre::TT_Secondaire) resultat += 2 * esp;
  if (FImage) resultat += esp + FImage->width();
  // The separators are brought up to date first, so that one about to disappear is not counted.
  for (TGroupe& groupe : FGroupes) MettreAJourSeparateurs(groupe);
  for (const TGroupe& groupe : FGroupes)
    for (size_t i = 0; i < groupe.size(); ++i)
      if (Visible(groupe[i]->FCtrl))
        resultat += GetCtrlSpace(groupe, i) + (AParDefaut ? groupe[i]->FDefaultWidth : groupe[i]->FCtrl->width());
  if (CaptionAffiche()) resultat += esp + LargeurCaption();
  return resultat;
}

QString TQzCustomPanelTitre::HintCaption(const QPoint& APoint) const {
  if (!CaptionAffiche() || RectVide(FRectCaption)) return {};
  if (APoint.x() < FRectCaption.Left || APoint.x() >= FRectCaption.Right || APoint.y() < FRectCaption.Top ||
      APoint.y() >= FRectCaption.Bottom)
    return {};
  // A caption shown in full needs no hint.
  if (FRectCaption.Width() >= LargeurCaption()) return {};
  // The caption is escaped, so that characters such as < appear as text in the hint.
  return MarquerTexteHtml(Format(QStringLiteral("<div style=\"font-weight: bold\">%s</div>"), {EchapperHtml(FCaption)}), 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Events

bool TQzCustomPanelTitre::event(QEvent* AEvenement) {
  if (AEvenement->type() == QEvent::ToolTip) {
    auto* aide = static_cast<QHelpEvent*>(AEvenement);
    const QString hint = HintCaption(aide->pos());
    if (!hint.isEmpty()) {
      THintManager::Application().MontrerHint(this, hint, aide->globalPos());
      // Answering true ends the matter here; without a cut caption under the pointer the base
      // gives its usual tooltip.
      return true;
    }
  }
  return TQzCustomSkinPanel::event(AEvenement);
}

bool TQzCustomPanelTitre::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  switch (AEvenement->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
      // The layout is only queued, because it would otherwise move controls in the middle of their
      // own event. The ToParent events also report a control shown or hidden while the panel
      // itself is not visible.
      PlanifierDisposition();
      break;
    default:
      break;
  }
  return TQzCustomSkinPanel::eventFilter(AObjet, AEvenement);
}

void TQzCustomPanelTitre::resizeEvent(QResizeEvent* AEvenement) {
  TQzCustomSkinPanel::resizeEvent(AEvenement);
  FDispositionInvalide = true;
  // A resize does not wait for the queue, so the controls move together with the bar.
  DisposerControles();
}

void TQzCustomPanelTitre::paintEvent(QPaintEvent* AEvenement) {
  TQzCustomSkinPanel::paintEvent(AEvenement);
  // Painting never lays out: a change seen here asks for the layout, which repaints.
  if (parentWidget() && ChangementDepuisDisposition()) PlanifierDisposition();
  QPainter peintre(this);
  TCanvasPeintre canevas(peintre);
  if (CaptionAffiche() && !RectVide(FRectCaption)) {
    TGardeCanevas garde(canevas);
    // The same font and resolution as in LargeurCaption, so that the drawn text fits the width
    // measured for it.
    canevas.Font = PoliceSelonPPI(PoliceCaption(), PPIControle(this));
    canevas.Brush.Color = Color();
    DessinerTexteAligne(canevas, FRectCaption, FCaption, AlignGauche, 1, clNone);
  }
  if (FNiveauTitre == TypeTitre::TT_Secondaire) {
    canevas.Pen.Color = CouleurCadre();
    canevas.MoveTo(2, height() - 1);
    canevas.LineTo(width(), height() - 1);
    const int32_t b = Echelle(3);
    canevas.Brush.Color = clBlack;
    // The square is centred in height: 3 pixels in a bar of 22 start at 9.
    canevas.FillRect(TRect{FEspacement, (height() - b) / 2, FEspacement + b, (height() - b) / 2 + b});
  }
}
