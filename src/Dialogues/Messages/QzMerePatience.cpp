/*
 * Shows a progress window while the application is busy, and manages such windows by GUID for
 * callers that see only the factory. A call on the factory goes to the form when it exists, or is
 * noted in a deferred record and replayed when the first Afficher builds the form. The form keeps
 * bounds, value, options and texts in fields, and each setter redraws what depends on them.
 * Showing and hiding drive the gauge's animation and the disabling of the other windows. Clicks
 * only raise flags, which the working code polls, so pending events have to run in between.
 */
#include "Dialogues/Messages/QzMerePatience.h"

#include "Communication/Interlocuteurs/PatienceInterlocuteur.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Progression/ProgressionCurseur.h"
#include "CommunProduits/Affichage/Progression/QzGaugeInfinie.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dessin/Couleur.h"
#include "Dessin/EchelleEcran.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Exceptions.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

constexpr TColor GrisTexteMerePatience = CouleurRGB(0x4B4B4B);
constexpr TColor FondMerePatience = CouleurRGB(0xFFFFFF);
constexpr int32_t BordureMerePatience = 1;
constexpr int32_t RembourrageMerePatience = 2;

// Pending events run once; a run already under way (a click handler reporting progress) is not re-entered.
void TraiterMessagesMerePatience() {
  // The flag is shared by all wait forms, so events that one form lets run cannot start a second
  // round through another.
  static bool enCours = false;
  if (enCours) return;
  enCours = true;
  // The destructor lowers the flag on every way out, an exception included; left raised, it would
  // stop event processing for good.
  struct TFinTraitement {
    ~TFinTraitement() { enCours = false; }
  } fin;
  QCoreApplication::processEvents();
}

// Cuts the control's strip, margins included, off the top of AZone and leaves the rest to the next
// control. The control keeps its height and takes the zone's width.
void DisposerEnHautMerePatience(QWidget* AControle, QRect& AZone) {
  // isHidden is true only for a control that is itself hidden. Children of a form not shown yet
  // still count, which lets the layout be worked out before the first show.
  if (AControle->isHidden()) return;
  const QMargins m = MargesAlignement(AControle);
  AControle->setGeometry(AZone.left() + m.left(), AZone.top() + m.top(), AZone.width() - m.left() - m.right(),
                         AControle->height());
  AZone.setTop(AZone.top() + m.top() + AControle->height() + m.bottom());
}

void DisposerEnBasMerePatience(QWidget* AControle, QRect& AZone) {
  if (AControle->isHidden()) return;
  const QMargins m = MargesAlignement(AControle);
  // QRect::bottom() is the last row inside the rectangle, hence the + 1 here and the - 1 below.
  // With a bottom of 276, margins of 3 and a height of 22, bas is 274, the control starts at 252
  // and the zone now ends at 248.
  const int32_t bas = AZone.bottom() + 1 - m.bottom();
  AControle->setGeometry(AZone.left() + m.left(), bas - AControle->height(), AZone.width() - m.left() - m.right(),
                         AControle->height());
  AZone.setBottom(bas - AControle->height() - m.top() - 1);
}

// The labels keep the wait form's grey, and the title its size, through the style changes of the label.
class TLabelMerePatience : public TQzLabel {
 public:
  TLabelMerePatience(QWidget* AParent, TAlign AAlign, int32_t ATaillePolice)
      : TQzLabel(AParent), FTaillePolice(ATaillePolice) {
    SetAutoSize(false);
    setWordWrap(true);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    DefinirAlignement(this, AAlign);
    DefinirMarges(this, QMargins());
    AppliquerApparence();
  }

 protected:
  void changeEvent(QEvent* AEvenement) override {
    TQzLabel::changeEvent(AEvenement);
    // Only the enabled state is answered: setting the font sends a change event of its own, which
    // must not lead back here.
    if (AEvenement->type() == QEvent::EnabledChange) AppliquerApparence();
  }

 private:
  void AppliquerApparence() {
    SetPoliceCouleur(GrisTexteMerePatience);
    // A size of 0 keeps the label's own font and sets only the colour.
    if (FTaillePolice == 0) return;
    TPoliceCanevas police = Police();
    police.SetSize(FTaillePolice);
    setFont(police.VersQFont());
  }

  int32_t FTaillePolice;
};

}  // namespace

// --- The wait form ----------------------------------------------------------------------------------------------

TQzMerePatience::TQzMerePatience(QWidget* AOwner, const IPtr<IDesactivateurFenetres>& ADesactivateur,
                                 const IPtr<IFabriqueMerePatience>& AFabrique, const TGUID& AIdentifiant,
                                 const QString& ACaption, TQzPatienceOptions AOptions)
    : TQzSkinForm(AOwner, 1),
      FDesactivateur(ADesactivateur),
      FFabrique(AFabrique),
      FIdentifiant(AIdentifiant),
      FCaption(ACaption.isEmpty() ? QzMerePatience_RS_TraitementEnCours.Texte() : ACaption),
      FOptions(AOptions) {
  setObjectName(QStringLiteral("BoiteDeDialogue"));
  // FADesactiver tells showEvent who disables the windows. A disabler made here holds nothing yet,
  // so the first show must apply it; one passed in already holds the windows back.
  if (!FDesactivateur) {
    FDesactivateur = CreerDesactivateurFenetres();
    FADesactiver = true;
  }
  SetSansBordure(true);
  TQzCustomForm::SetPosition(TPosition::poMainFormCenter);
  SetColor(FondMerePatience);
  // 1 + 2 = 3 pixels, not scaled: the children stay clear of the one-pixel frame that paintEvent
  // draws on the edge.
  const int32_t marge = BordureMerePatience + RembourrageMerePatience;
  setContentsMargins(marge, marge, marge, marge);

  FLabelPatientez = new TLabelMerePatience(this, TAlign::alBottom, 0);
  FLabelTitre = new TLabelMerePatience(this, TAlign::alTop, 9);
  FLabelTitre->resize(FLabelTitre->width(), ScaleDPI(42));

  FJaugeInfinie = new TQzGaugeInfinie(this);
  DefinirAlignement(FJaugeInfinie, TAlign::alClient);
  DefinirMarges(FJaugeInfinie, QMargins(ScaleDPI(54), ScaleDPI(6), ScaleDPI(54), ScaleDPI(6)));
  FJaugeInfinie->resize(ScaleDPI(168), ScaleDPI(168));
  FJaugeInfinie->SetAnimationType(TProgressionAnimation::at3CarresAdmin);
  FJaugeInfinie->SetProgressCaptions({});
  // showEvent and hideEvent start and stop the animation, so it does not run while the form is
  // hidden.
  FJaugeInfinie->SetStartAuto(false);
  FJaugeInfinie->SetCouleur(FondMerePatience);

  PanelPlaceBoutonStatique = new TQzSkinPanel(this);
  PanelPlaceBoutonStatique->SetShowCaption(false);
  PanelPlaceBoutonStatique->SetColor(FondMerePatience);
  DefinirAlignement(PanelPlaceBoutonStatique, TAlign::alBottom);
  DefinirMarges(PanelPlaceBoutonStatique, QMargins(ScaleDPI(60), ScaleDPI(3), ScaleDPI(60), ScaleDPI(3)));
  PanelPlaceBoutonStatique->resize(ScaleDPI(156), ScaleDPI(22));
  FBoutonInterrompre = new TQzButton(PanelPlaceBoutonStatique);
  FBoutonInterrompre->resize(ScaleDPI(156), ScaleDPI(22));
  FBoutonInterrompre->SetCaption(QzMerePatience_RS_Interrompre.Texte());
  // The click stops nothing by itself: the working code has to ask Interrompue and end its own
  // loop.
  QObject::connect(FBoutonInterrompre, &QPushButton::clicked, this, [this] { FInterrompu = true; });

  // A press on one of these children goes to the child and not to the form; the filter lets the
  // form be dragged by them too.
  for (QWidget* deplacant : {static_cast<QWidget*>(FJaugeInfinie), static_cast<QWidget*>(FLabelTitre),
                             static_cast<QWidget*>(FLabelPatientez)})
    deplacant->installEventFilter(this);

  // Set before MettreAJourAffichage, which copies FTitre to the label.
  FTitre = FCaption;
  setWindowTitle(FCaption);
  FLabelPatientez->SetCaption(QzMerePatience_RS_VeuillezPatienter.Texte());
  FLabelPatientez->resize(FLabelPatientez->width(), FLabelPatientez->sizeHint().height());
  resize(ScaleDPI(280), ScaleDPI(280));
  // A hidden form gets its resize event only when it shows: its controls are placed now.
  Disposer();
  // The skin's data may be set after construction; the gauge's look and the layout are then worked
  // out again.
  OnPostInitSkinData = [this](TQzSkinData*) { MettreAJourAffichage(); };
  MettreAJourAffichage();
  RafraichirJauge();
}

TQzMerePatience::~TQzMerePatience() {
  // From here on MettreAJourAffichage returns at once, so a late skin notification does not touch
  // a form being taken down.
  FDestruction = true;
  SetSablier(false);
  FJaugeInfinie->Arreter();
  // The form may be destroyed by its owner, without Liberer. The factory then drops its entry
  // here; after Liberer the entry is already gone and the removal does nothing.
  if (FFabrique) FFabrique->RetirerFiche(FIdentifiant);
  // A form freed while it shows gives the windows back.
  if (FDesactivateur) FDesactivateur->Reactiver();
}

// Brings captions, title, button and skin in line with the fields. It can be called at any time
// and repaints only if the title, the button or the layout changed on a visible form.
void TQzMerePatience::MettreAJourAffichage() {
  if (FDestruction) return;
  bool change = false;
  TProgressCaptions legendes;
  // An indeterminate wait shows no figures, whatever the other options. When both figure options
  // are set, the count wins over the percentage.
  if (!FOptions.Contient(QzPOInfinie)) {
    if (FOptions.Contient(QzPOChiffreProgression))
      legendes = {TProgressCaption::pcMinMax};
    else if (FOptions.Contient(QzPOPourcentageProgression))
      legendes = {TProgressCaption::pcPerCent};
  }
  FJaugeInfinie->SetProgressCaptions(legendes);

  const QString titre =
      FOptions.Contient(QzPOInfoSecondaire) ? FTitre + QStringLiteral("\r\n") + FTexteInfo : FTitre;
  if (FLabelTitre->text() != titre) {
    FLabelTitre->SetCaption(titre);
    change = true;
  }
  const bool avecBouton = FOptions.Contient(QzPOAvecInterruption);
  // True when the button's state differs from the one wanted: hidden but wanted, or present but
  // not wanted. Only the button is toggled; its panel keeps its room, so the other controls do not
  // move.
  if (FBoutonInterrompre->isHidden() == avecBouton) {
    FBoutonInterrompre->setVisible(avecBouton);
    change = true;
  }
  if (AppliquerSkin()) change = true;
  if (change && isVisible()) repaint();
}

// Gives the gauge the skin's animation and colours, or defaults without a skin. The result is true
// only when the call changed the layout, so that the caller repaints.
bool TQzMerePatience::AppliquerSkin() {
  const TQzSkinData* skin = GetQzSkinData();
  if (!skin) {
    FJaugeInfinie->SetAnimationType(TProgressionAnimation::atComboPapillon);
    FJaugeInfinie->SetJeuCouleurs(TJeuxCouleurs());
    return false;
  }
  FJaugeInfinie->SetAnimationType(skin->AnimationJauge());
  FJaugeInfinie->SetJeuCouleurs(skin->JeuCouleurJauge());
  // The change of layout happens once: FCompacte is not lowered again, and a later skin with
  // another animation changes the gauge but keeps the compact layout.
  if (skin->AnimationJauge() != TProgressionAnimation::at3CarresAdmin || FCompacte) return false;
  PasserEnDispositionCompacte();
  return true;
}

void TQzMerePatience::PasserEnDispositionCompacte() {
  FCompacte = true;
  const int32_t un = ScaleDPI(1);
  for (TQzLabel* label : {FLabelTitre, FLabelPatientez}) {
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    DefinirMarges(label, QMargins(0, 0, 0, un));
  }
  const QMargins margesTitre = MargesAlignement(FLabelTitre);
  DefinirMarges(FJaugeInfinie, QMargins(margesTitre.left(), 0, margesTitre.right(), un));
  const QMargins margesPanneau = MargesAlignement(PanelPlaceBoutonStatique);
  DefinirMarges(PanelPlaceBoutonStatique, QMargins(margesPanneau.left(), 0, margesPanneau.right(), 0));
  // The width comes first, then a layout, so that the wrapped label has its height for the new
  // width when the content is measured. The gauge's present height is then replaced by 22 scaled
  // pixels: a content of 150 with a gauge of 60 gives 150 - 60 + 22 = 112.
  resize(ScaleDPI(360), height());
  Disposer();
  // The gauge counts at the height of its three squares, whatever room it has now.
  const int32_t hauteur = TailleContenuAvecMarges(this, false).height() - FJaugeInfinie->height() + ScaleDPI(22);
  setMinimumHeight(hauteur);
  resize(width(), hauteur);
  Disposer();
}

void TQzMerePatience::RafraichirJauge() {
  // A countdown's value already falls as the work advances, so it is shown as it is. Otherwise the
  // remainder is computed: with a maximum of 100 and a value of 30, the gauge gets 70.
  const bool restant = FOptions.Contient(QzPOAfficherRestant) && !FOptions.Contient(QzPODecroissant);
  FJaugeInfinie->SetPosition(FValeurMin, FValeurMax, restant ? FValeurMax - FValeur : FValeur);
}

void TQzMerePatience::TraiterMessagesSiDemande(int32_t AValeur) {
  // With bounds 0 and 100, a value of 40 may let events run, while 0 and 100 do not.
  if (AValeur == FValeurMin || AValeur == FValeurMax) return;
  if (FOptions.Contient(QzPOAvecInterruption) || FOptions.Contient(QzPOForcerProcessMessage))
    TraiterMessagesMerePatience();
}

// The value is taken as given, without the clamping that Avancer does. An unchanged value does
// nothing, so it lets no events run either.
void TQzMerePatience::SetValeur(int32_t AValeur) {
  if (AValeur == FValeur) return;
  FValeur = AValeur;
  RafraichirJauge();
  TraiterMessagesSiDemande(AValeur);
}

// An ascending progress goes back to its minimum here, even when the minimum is the same as
// before; a value must therefore be set after it.
void TQzMerePatience::SetValeurMin(int32_t AValeur) {
  FValeurMin = AValeur;
  if (!FOptions.Contient(QzPODecroissant)) FValeur = AValeur;
  RafraichirJauge();
}

void TQzMerePatience::SetValeurMax(int32_t AValeur) {
  if (AValeur == FValeurMax) return;
  FValeurMax = AValeur;
  // A countdown starts at its maximum: a new maximum of 50 puts the value at 50.
  if (FOptions.Contient(QzPODecroissant)) FValeur = AValeur;
  RafraichirJauge();
}

// The step is a distance, whichever way the progress runs. A countdown at 30 given a step of 50
// loses only 30 and stops at 0, and the clamp below then raises it to the minimum if that is
// higher.
void TQzMerePatience::Avancer(int32_t APas) {
  if (FOptions.Contient(QzPODecroissant))
    FValeur -= std::min(FValeur, APas);
  else
    FValeur += APas;
  // std::clamp requires its lower bound not to exceed its upper one. The bounds are set one at a
  // time and may be crossed for a while, for instance a minimum of 200 against a maximum still at
  // 100, so they are sorted first.
  FValeur = std::clamp(FValeur, std::min(FValeurMin, FValeurMax), std::max(FValeurMin, FValeurMax));
  RafraichirJauge();
  if (FOptions.Contient(QzPOInfinie) || FValeur != FValeurMax) TraiterMessagesSiDemande(FValeur);
}

void TQzMerePatience::SetOptions(TQzPatienceOptions AOptions) {
  FOptions = AOptions;
  MettreAJourAffichage();
}

void TQzMerePatience::SetChangeTitre(const QString& ATexte) {
  FTitre = ATexte;
  MettreAJourAffichage();
}

// The text is kept whatever the options, but shows, as a second line of the title, only with
// QzPOInfoSecondaire.
void TQzMerePatience::SetTexteInfo(const QString& ATexte) {
  FTexteInfo = ATexte;
  MettreAJourAffichage();
}

void TQzMerePatience::Afficher() {
  // A click left from an earlier showing must not interrupt this one.
  FInterrompu = false;
  MettreAJourAffichage();
  RafraichirJauge();
  show();
  raise();
  // Draws at once: the caller usually goes on working without returning to the event loop, and the
  // form would otherwise stay blank.
  repaint();
}

void TQzMerePatience::Masquer() { hide(); }

// Once raised, the flag stays until NettoyerInterruption or the next Afficher, and further queries
// answer without running events.
bool TQzMerePatience::Interrompue() {
  if (!FInterrompu) TraiterMessagesMerePatience();
  return FInterrompu;
}

void TQzMerePatience::Demarrer(int32_t AMax) {
  // The fields are written directly because the setters would refresh the gauge, or move the
  // value, between two half-set states.
  FValeurMax = AMax;
  FValeurMin = 0;
  FValeur = 0;
  SetOptions({});
  Afficher();
}

void TQzMerePatience::Progresser(int32_t APas, int32_t AAjoutMax) {
  // The maximum grows before the value moves, since Avancer clamps to it. At 10 of 10, a step of 1
  // with 5 more gives 11 of 15; in the other order the value would stay at 10.
  if (AAjoutMax != 0) FValeurMax += AAjoutMax;
  Avancer(APas);
  // Demarrer clears the options, and Avancer then lets no events run; here they run whatever the
  // options and the value.
  TraiterMessagesMerePatience();
}

void TQzMerePatience::SetSablier(bool AActif) {
  // Qt keeps override cursors on a stack, where each set needs its own restore. The flag makes
  // repeated calls push once and pop once, so a cursor pushed elsewhere stays in place.
  if (AActif == FSablierPose) return;
  FSablierPose = AActif;
  if (AActif)
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  else
    QGuiApplication::restoreOverrideCursor();
}

void TQzMerePatience::showEvent(QShowEvent* AEvenement) {
  TQzSkinForm::showEvent(AEvenement);
  FJaugeInfinie->Demarrer();
  // Starting resets the gauge's position: the value shown is put back.
  RafraichirJauge();
  QWidget* active = QApplication::activeWindow();
  // The form may itself be the active window by now; it is not centred on itself.
  CentrerSur(active != this ? active : nullptr);
  if (FADesactiver) FDesactivateur->Desactiver();
  // A deferred form's windows were only held back until now: the wait lasts, they are greyed with the form shown.
  else if (auto* desactivateur = dynamic_cast<TDesactivateurFenetres*>(FDesactivateur.get())) desactivateur->Griser();
}

void TQzMerePatience::hideEvent(QHideEvent* AEvenement) {
  FJaugeInfinie->Arreter();
  FDesactivateur->Reactiver();
  // The windows have just been given back, so the next show has to disable them itself, even if
  // the first one found them held by the caller's disabler.
  FADesactiver = true;
  TQzSkinForm::hideEvent(AEvenement);
}

// Only a disabling inherited from the owner is undone. Qt sets WA_ForceDisabled when
// setEnabled(false) is called on the form itself, and such a call stands. Enabling again sends
// another EnabledChange, which finds the form enabled and goes no further.
void TQzMerePatience::changeEvent(QEvent* AEvenement) {
  TQzSkinForm::changeEvent(AEvenement);
  // Disabling the owner disables its child windows too: the wait form, which must stay usable, takes it back.
  if (AEvenement->type() == QEvent::EnabledChange && !isEnabled() && !testAttribute(Qt::WA_ForceDisabled))
    setEnabled(true);
}

void TQzMerePatience::paintEvent(QPaintEvent* AEvenement) {
  TQzSkinForm::paintEvent(AEvenement);
  QPainter peintre(this);
  peintre.setPen(TColorVersQColor(GrisTexteMerePatience));
  // A one-pixel pen covers one more pixel than the size given: on a width of 280, columns 0 to 279
  // are used and the right edge stays inside the form.
  peintre.drawRect(0, 0, width() - 1, height() - 1);
}

void TQzMerePatience::resizeEvent(QResizeEvent* AEvenement) {
  TQzSkinForm::resizeEvent(AEvenement);
  Disposer();
}

// Each control takes its strip from what the previous ones left, so the order of the calls is the
// layout: title at the top, then, from the bottom up, interruption panel, abandonment panel and
// waiting label, and the gauge in the rest. On a 280 x 280 form in the standard layout at scale 1,
// with a 16-pixel label and no abandonment panel, the zone goes from rows 3-276 to 45-276, 45-248
// and 45-232, which leaves the gauge 188 - 12 = 176 rows.
void TQzMerePatience::Disposer() {
  QRect zone = contentsRect();
  DisposerEnHautMerePatience(FLabelTitre, zone);
  DisposerEnBasMerePatience(PanelPlaceBoutonStatique, zone);
  if (FPanelAbandon && !FPanelAbandon->isHidden()) {
    DisposerEnBasMerePatience(FPanelAbandon, zone);
    FBoutonAbandon->setGeometry(0, FPanelAbandon->height() - FBoutonAbandon->height(), FPanelAbandon->width(),
                                FBoutonAbandon->height());
  }
  const QMargins m = MargesAlignement(FLabelPatientez);
  // The label wraps, so its height depends on its width, which has to be set first. A height of 0
  // or less means that none could be computed, and the present one stays.
  FLabelPatientez->resize(zone.width() - m.left() - m.right(), FLabelPatientez->height());
  const int32_t hauteur = FLabelPatientez->heightForWidth(FLabelPatientez->width());
  if (hauteur > 0) FLabelPatientez->resize(FLabelPatientez->width(), hauteur);
  DisposerEnBasMerePatience(FLabelPatientez, zone);
  const QMargins mj = MargesAlignement(FJaugeInfinie);
  FJaugeInfinie->setGeometry(zone.marginsRemoved(mj));
  FBoutonInterrompre->setGeometry(0, PanelPlaceBoutonStatique->height() - FBoutonInterrompre->height(),
                                  PanelPlaceBoutonStatique->width(), FBoutonInterrompre->height());
}

void TQzMerePatience::ProposerAbandon(const QString& ACaption) {
  if (!FPanelAbandon) {
    FPanelAbandon = new TQzSkinPanel(this);
    FPanelAbandon->SetShowCaption(false);
    FPanelAbandon->SetColor(FondMerePatience);
    DefinirAlignement(FPanelAbandon, TAlign::alBottom);
    // Wider than the interruption's: its caption is longer.
    DefinirMarges(FPanelAbandon, QMargins(ScaleDPI(30), ScaleDPI(3), ScaleDPI(30), ScaleDPI(3)));
    FPanelAbandon->resize(ScaleDPI(216), ScaleDPI(22));
    // Hidden explicitly, as a panel made on a form not yet shown would not count as hidden, and
    // the test below would return before the form has grown. The button, made afterwards, appears
    // with its panel.
    FPanelAbandon->hide();
    FBoutonAbandon = new TQzButton(FPanelAbandon);
    FBoutonAbandon->setObjectName(QStringLiteral("BoutonAbandon"));
    FBoutonAbandon->resize(ScaleDPI(216), ScaleDPI(22));
    QObject::connect(FBoutonAbandon, &QPushButton::clicked, this, [this] { FAbandonDemande = true; });
  }
  if (FBoutonAbandon->text() != ACaption) FBoutonAbandon->SetCaption(ACaption);
  // Already offered: growing the form again would add the height twice.
  if (!FPanelAbandon->isHidden()) return;
  FPanelAbandon->show();
  const QMargins m = MargesAlignement(FPanelAbandon);
  // The compact layout's minimum height is lifted so that it does not limit the form's later
  // resizes; RetirerAbandon does not put it back.
  setMinimumHeight(0);
  // At scale 1 the form grows by 22 + 3 + 3 = 28 pixels, from 280 to 308. RetirerAbandon takes off
  // the same sum, so the two must change together.
  resize(width(), height() + FPanelAbandon->height() + m.top() + m.bottom());
  Disposer();
  if (isVisible()) repaint();
}

void TQzMerePatience::RetirerAbandon() {
  // Before the early return, so that a click is forgotten even when the panel is already hidden.
  FAbandonDemande = false;
  if (!FPanelAbandon || FPanelAbandon->isHidden()) return;
  FPanelAbandon->hide();
  const QMargins m = MargesAlignement(FPanelAbandon);
  resize(width(), height() - FPanelAbandon->height() - m.top() - m.bottom());
  Disposer();
  if (isVisible()) repaint();
}

// Searches the application's own windows and so needs no factory. The cast passes over windows of
// other kinds.
TQzMerePatience* FicheMerePatience(const TGUID& AIdentifiant) {
  for (QWidget* fenetre : QApplication::topLevelWidgets())
    if (auto* fiche = dynamic_cast<TQzMerePatience*>(fenetre); fiche && fiche->Identifiant() == AIdentifiant)
      return fiche;
  return nullptr;
}

void TQzMerePatience::mousePressEvent(QMouseEvent* AEvenement) {
  DeplacerAvecSouris(AEvenement->button());
  TQzSkinForm::mousePressEvent(AEvenement);
}

bool TQzMerePatience::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AEvenement->type() == QEvent::MouseButtonPress)
    DeplacerAvecSouris(static_cast<QMouseEvent*>(AEvenement)->button());
  // The press is not consumed here: the base class decides whether it goes on to the child.
  return TQzSkinForm::eventFilter(AObjet, AEvenement);
}

// --- Deferred creation ---------------------------------------------------------------------------------------------

TypeInfoCreationDiffereeMerePatience TypeInfoCreationDiffereeMerePatience::Create(TQzPatienceOptions AOptions,
                                                                                  const QString& ACaption) {
  TypeInfoCreationDiffereeMerePatience info;
  info.ProprietaireInit = FicheActive(nullptr);
  // Kept beside the widget because the native window can go while the widget lives on; the
  // QPointer then turns null and Proprietaire falls back on the active form. The same happens if
  // there was no native window yet.
  if (info.ProprietaireInit) info.HandleProprietaireInit = info.ProprietaireInit->windowHandle();
  info.Options = AOptions;
  info.Caption = ACaption;
  // The windows are unusable at once but greyed only if the form shows: a remote call of a few milliseconds, as each
  // page refresh makes, is not seen.
  const auto desactivateur = CreerInterface<TDesactivateurFenetres>();
  desactivateur->Retenir();
  info.DesactivateurFenetres = IPtr<IDesactivateurFenetres>(desactivateur);
  return info;
}

QWidget* TypeInfoCreationDiffereeMerePatience::Proprietaire() const {
  if (ProprietaireInit && HandleProprietaireInit && ProprietaireInit->isVisible()) return ProprietaireInit;
  return FicheActive(nullptr);
}

// --- The factory ---------------------------------------------------------------------------------------------------

TFabriqueMerePatience::TFabriqueMerePatience(bool ACreationDifferee)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FCreationDifferee(ACreationDifferee) {}

TFabriqueMerePatience::~TFabriqueMerePatience() = default;

void TFabriqueMerePatience::VerifierAbsence(const TGUID& AIdentifiant) const {
  if (FFiches.contains(AIdentifiant) || FCreationsDifferees.contains(AIdentifiant)) LeverDoublonsNonAutorises();
}

void TFabriqueMerePatience::Instancier(const TGUID& AIdentifiant, TQzPatienceOptions AOptions,
                                       const QString& ACaption) {
  // Checked before anything is made, so a duplicate holds back no window and leaves the existing
  // entry as it was.
  VerifierAbsence(AIdentifiant);
  if (FCreationDifferee) {
    FCreationsDifferees.insert(AIdentifiant, TypeInfoCreationDiffereeMerePatience::Create(AOptions, ACaption));
    return;
  }
  // Without a disabler passed in, the form leaves the other windows usable until it shows.
  FFiches.insert(AIdentifiant,
                 new TQzMerePatience(FicheActive(nullptr), nullptr, CommeFabrique(), AIdentifiant, ACaption, AOptions));
}

// Shows the form if it exists, builds it from its record if it was deferred, and does nothing for
// an unknown GUID.
void TFabriqueMerePatience::Afficher(const TGUID& AIdentifiant) {
  if (TQzMerePatience* fiche = Fiche(AIdentifiant)) {
    fiche->Afficher();
    return;
  }
  const auto it = FCreationsDifferees.constFind(AIdentifiant);
  if (it == FCreationsDifferees.cend()) return;
  // Copied before the erase: the record holds the disabler, and the copy keeps it, with the
  // windows held back, until the form has taken it over.
  const TypeInfoCreationDiffereeMerePatience info = *it;
  FCreationsDifferees.erase(it);
  auto* fiche = new TQzMerePatience(info.Proprietaire(), info.DesactivateurFenetres, CommeFabrique(), AIdentifiant,
                                    info.Caption, info.Options);
  // Registered before the setters run: SetValeur may let pending events run, and a call for this
  // GUID made from them must find the form.
  FFiches.insert(AIdentifiant, fiche);
  // The marks tell a value that was set from one that was not. Without them, the record's default
  // maximum of 0 would replace the form's 100.
  if (info.ChangeTitreModifie) fiche->SetChangeTitre(info.ChangeTitre);
  if (info.TexteInfoModifie) fiche->SetTexteInfo(info.TexteInfo);
  // Bounds first, value last: each bound's setter may move the value. An ascending progress noted
  // at 40 would fall back to its minimum if that came after.
  if (info.ValeurMinModifiee) fiche->SetValeurMin(info.ValeurMin);
  if (info.ValeurMaxModifiee) fiche->SetValeurMax(info.ValeurMax);
  if (info.ValeurModifiee) fiche->SetValeur(info.Valeur);
  fiche->Afficher();
}

// A deferred record is left alone: its windows stay held back until Afficher or Liberer.
void TFabriqueMerePatience::Masquer(const TGUID& AIdentifiant) {
  if (TQzMerePatience* fiche = Fiche(AIdentifiant)) fiche->Masquer();
}

void TFabriqueMerePatience::Liberer(const TGUID& AIdentifiant) {
  // The entry leaves the table before the delete, so the destructor's RetirerFiche finds nothing
  // to remove. If the form has already been destroyed, its QPointer is null and the code goes on
  // to the records.
  if (const QPointer<TQzMerePatience> fiche = FFiches.take(AIdentifiant)) {
    delete fiche.data();
    return;
  }
  // The record's disabler goes with it and gives the windows back.
  FCreationsDifferees.remove(AIdentifiant);
}

// AMethode is the form's setter; AChamp and AMarque are the record's field and its mark. For a
// deferred indicator, SetValeur with 40 writes Valeur = 40 and ValeurModifiee = true, which
// Afficher replays. A later call overwrites an earlier one, and an unknown GUID is ignored.
template <class TMethode, class TValeur>
void TFabriqueMerePatience::AppliquerOuNoter(const TGUID& AIdentifiant, TMethode AMethode, const TValeur& AValeur,
                                             TValeur TypeInfoCreationDiffereeMerePatience::*AChamp,
                                             bool TypeInfoCreationDiffereeMerePatience::*AMarque) {
  if (TQzMerePatience* fiche = Fiche(AIdentifiant)) return (fiche->*AMethode)(AValeur);
  if (auto it = FCreationsDifferees.find(AIdentifiant); it != FCreationsDifferees.end()) {
    (*it).*AChamp = AValeur;
    (*it).*AMarque = true;
  }
}

void TFabriqueMerePatience::SetChangeTitre(const TGUID& AIdentifiant, const QString& ATexte) {
  using T = TypeInfoCreationDiffereeMerePatience;
  AppliquerOuNoter(AIdentifiant, &TQzMerePatience::SetChangeTitre, ATexte, &T::ChangeTitre, &T::ChangeTitreModifie);
}

void TFabriqueMerePatience::SetTexteInfo(const TGUID& AIdentifiant, const QString& ATexte) {
  using T = TypeInfoCreationDiffereeMerePatience;
  AppliquerOuNoter(AIdentifiant, &TQzMerePatience::SetTexteInfo, ATexte, &T::TexteInfo, &T::TexteInfoModifie);
}

void TFabriqueMerePatience::SetValeur(const TGUID& AIdentifiant, int32_t AValeur) {
  using T = TypeInfoCreationDiffereeMerePatience;
  AppliquerOuNoter(AIdentifiant, &TQzMerePatience::SetValeur, AValeur, &T::Valeur, &T::ValeurModifiee);
}

void TFabriqueMerePatience::SetValeurMin(const TGUID& AIdentifiant, int32_t AValeurMin) {
  using T = TypeInfoCreationDiffereeMerePatience;
  AppliquerOuNoter(AIdentifiant, &TQzMerePatience::SetValeurMin, AValeurMin, &T::ValeurMin, &T::ValeurMinModifiee);
}

void TFabriqueMerePatience::SetValeurMax(const TGUID& AIdentifiant, int32_t AValeurMax) {
  using T = TypeInfoCreationDiffereeMerePatience;
  AppliquerOuNoter(AIdentifiant, &TQzMerePatience::SetValeurMax, AValeurMax, &T::ValeurMax, &T::ValeurMaxModifiee);
}

void TFabriqueMerePatience::SetOptions(const TGUID& AIdentifiant, TQzPatienceOptions AOptions) {
  if (TQzMerePatience* fiche = Fiche(AIdentifiant)) return fiche->SetOptions(AOptions);
  // No mark is needed: the record's options are always handed to the form's constructor.
  if (auto it = FCreationsDifferees.find(AIdentifiant); it != FCreationsDifferees.end()) it->Options = AOptions;
}

bool TFabriqueMerePatience::Interruption(const TGUID& AIdentifiant) {
  TQzMerePatience* fiche = Fiche(AIdentifiant);
  return !fiche || fiche->Interrompue();
}

void TFabriqueMerePatience::NettoyerInterruption(const TGUID& AIdentifiant) {
  if (TQzMerePatience* fiche = Fiche(AIdentifiant)) fiche->NettoyerInterruption();
}

QRect TFabriqueMerePatience::GetScreenRect(const TGUID& AIdentifiant) {
  TQzMerePatience* fiche = Fiche(AIdentifiant);
  return fiche ? fiche->frameGeometry() : QRect();
}

void TFabriqueMerePatience::RetirerFiche(const TGUID& AIdentifiant) { FFiches.remove(AIdentifiant); }

IPtr<IFabriqueProgression> CreerFabriqueMerePatience(bool ACreationDifferee, THorlogeProgression AHorloge) {
  const auto fabrique = CreerInterface<TFabriqueMerePatience>(ACreationDifferee);
  return CreerFabriqueProgression(IPtr<IFabriqueProgressionAsync>(fabrique), std::move(AHorloge));
}

// Each indicator gets a factory of its own. With deferred creation off, the other windows are
// disabled when the form shows, not before.
IPtr<IProgression> CreerProgression(TQzPatienceOptions AOptions, const QString& ATitre) {
  return CreerFabriqueMerePatience(false)->NouvelleProgression(AOptions, ATitre);
}

IPtr<IProgression> CreerProgressionAffichee(TQzPatienceOptions AOptions, const QString& ATitre, bool AAfficher) {
  IPtr<IProgression> progression = CreerProgression(AOptions, ATitre);
  if (AAfficher) progression->Afficher();
  return progression;
}

// --- Services of the remote calls' wait ------------------------------------------------------------------------

namespace {

// Gives code that knows only IServicesPatienceInterlocuteur the wait forms and the busy cursor,
// without a dependency on this form.
class TServicesPatienceGraphique : public TObjetInterfacable, public IServicesPatienceInterlocuteur {
  ORQ_INTERFACES(TServicesPatienceGraphique, TObjetInterfacable, IServicesPatienceInterlocuteur)

 public:
  TServicesPatienceGraphique() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  IPtr<IFabriqueProgression> CreerFabriquePatience(bool ACreationDifferee) override {
    return CreerFabriqueMerePatience(ACreationDifferee);
  }
  IPtr<IProgression> CreerCurseurOccupe() override { return CreerProgressionCurseur(); }
};

}  // namespace

void EnregistrerServicesPatience() {
  TSingletonDictionnaireExtensions::AjouterExtension(
      IServicesPatienceInterlocuteur::IID,
      IPtr<IInterface>(CreerInterface<TServicesPatienceGraphique>()->CommeIInterface()));
}

// Takes out the entry under the same IID that EnregistrerServicesPatience used as its key.
void RetirerServicesPatience() { TSingletonDictionnaireExtensions::SupprimerExtension(IServicesPatienceInterlocuteur::IID); }
