/*
 * Lays out a message box's content, made of a rich text area, a panel of added check boxes, radio
 * buttons and choice buttons, and a check box at the bottom, and runs a countdown that can close a
 * box. Calls that change a text or add a control go from TQzCustomNCheckBox to its frame, which
 * rebuilds the text and recomputes the heights before the parent box is fitted around it. Added
 * controls live in one ordered list, searched by name. The countdown uses two timers, one for the
 * expiry and one that refreshes the seconds shown beside the buttons.
 */
#include "Dialogues/Messages/QzMessagesNCheckBox.h"

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Dessin/HtmlUtils.h"
#include "Plateforme/Horloge.h"
#include "Plateforme/Rognage.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimerEvent>
#include <algorithm>

namespace {

// The left margin of one level of an added control.
constexpr int32_t MargeNiveauNCheckBox = 3;

// The bottom check box, with margins of 15 above and 3 below, takes 38 pixels when it is 20 high.
int32_t HauteurAvecMarges(const QWidget* AControle) {
  const QMargins m = MargesAlignement(AControle);
  return AControle->height() + m.top() + m.bottom();
}

// Titles are converted from plain text even when the message text is taken as HTML.
QString TitreNCheckBoxHtml(const QString& ATexte) {
  return QStringLiteral("<div style=\"font-weight: bold;\">%1</div>").arg(TexteLignesVersHtml(ATexte));
}

}  // namespace

TFrameNCheckBox::TFrameNCheckBox(QWidget* AOwner) : TQzFrame(AOwner) {
  setProperty(ProprieteTailleAutonome, true);
  setContentsMargins(15, 0, 0, 0);
  setMaximumHeight(HauteurMaximale);
  // Qt holds back the resize event of a widget that is not visible until it is about to be shown,
  // so resizeEvent does not run here, before the children exist.
  resize(450, 80);

  FHTMLViewer = CreerZoneTexteNCheckBox(this);
  DefinirAlignement(FHTMLViewer, TAlign::alTop);
  DefinirMarges(FHTMLViewer, QMargins(0, 3, 0, 3));
  FHTMLViewer->hide();
  FHTMLViewer->installEventFilter(this);

  FPanelCheckBox = new TQzSkinPanel(this);
  DefinirAlignement(FPanelCheckBox, TAlign::alTop);
  DefinirMarges(FPanelCheckBox, QMargins(15, 3, 0, 0));
  FPanelCheckBox->resize(width(), 0);
  FPanelCheckBox->hide();

  FCheckBoxBas = new TQzCheckBox(this);
  DefinirAlignement(FCheckBoxBas, TAlign::alTop);
  DefinirMarges(FCheckBoxBas, QMargins(0, 15, 0, 3));
  FCheckBoxBas->SetWordWrap(true);
  FCheckBoxBas->SetAutoSize(true);
  FCheckBoxBas->SetCaption(QString());
  FCheckBoxBas->hide();
  // Touches the three children, so it comes after the last one is created.
  AjusterLargeurs();
}

// Gives each child the frame's width less the margins: at 450 with a left margin of 15, the text
// area gets 435 at x 15, and the panel, with 15 more of its own, gets 420 at x 30.
void TFrameNCheckBox::AjusterLargeurs() {
  // Remembered so that resizeEvent can tell a change of width from a change of height alone.
  FDerniereLargeur = width();
  const int32_t gauche = contentsMargins().left();
  for (QWidget* w : {FHTMLViewer, static_cast<QWidget*>(FPanelCheckBox),
                     static_cast<QWidget*>(FCheckBoxBas)}) {
    const QMargins m = MargesAlignement(w);
    const int32_t largeur = std::max(0, width() - gauche - m.left() - m.right());
    w->setGeometry(gauche + m.left(), w->y(), largeur, w->height());
  }
  FCheckBoxBas->SetTargetWidth(FCheckBoxBas->width());
}

void TFrameNCheckBox::AjouterCheckBox(const QString& ATexte, const QString& ANom, int32_t APosition, int32_t ANiveau,
                                      bool AChecked, TNotifyEvent AOnClick) {
  AjouterControle(new TQzCheckBox(this), ANom, APosition, ANiveau, ATexte, AChecked, std::move(AOnClick));
}

void TFrameNCheckBox::AjouterRadioButton(const QString& ATexte, const QString& ANom, int32_t APosition,
                                         int32_t ANiveau, bool AChecked, TNotifyEvent AOnClick) {
  AjouterControle(new TQzRadioButton(this), ANom, APosition, ANiveau, ATexte, AChecked, std::move(AOnClick));
}

void TFrameNCheckBox::AjouterBoutonChoix(const QString& ATitre, const QString& ANom, int32_t APosition,
                                         TNotifyEvent AOnClick) {
  AjouterControle(new TButtonChoix(this), ANom, APosition, 0, ATitre, false, std::move(AOnClick));
}

// Adds the control to the panel and to the ordered list, then recomputes the panel before the
// whole frame. The widget's type decides how its caption, state and handler are set.
void TFrameNCheckBox::AjouterControle(QWidget* AControle, const QString& ANom, int32_t APosition, int32_t ANiveau,
                                      const QString& ATexte, bool AChecked, TNotifyEvent AOnClick) {
  // The panel starts hidden, and MettreAJourAffichage reserves height for it only when it is not.
  FPanelCheckBox->show();
  AControle->setParent(FPanelCheckBox);
  // Level 2 indents by 6 pixels; a negative level counts as 0.
  DefinirMarges(AControle, QMargins(std::max(0, ANiveau) * MargeNiveauNCheckBox, 0, 0, 0));
  DefinirAlignement(AControle, TAlign::alTop);
  if (auto* coche = dynamic_cast<TQzBoutonCocheHtml*>(AControle)) {
    coche->SetWordWrap(true);
    coche->SetAutoSize(true);
    coche->SetCaption(ATexte);
    if (auto* radio = dynamic_cast<TQzRadioButton*>(coche))
      radio->SetCheckedSansEvenement(AChecked);
    else if (auto* caseACocher = dynamic_cast<TQzCheckBox*>(coche))
      caseACocher->SetCheckedSansEvenement(AChecked);
    // Attached after the initial state is set, so setting that state cannot call it.
    coche->OnClick = std::move(AOnClick);
  } else if (auto* bouton = dynamic_cast<TButtonChoix*>(AControle)) {
    bouton->SetGroupeAlignement(TAlignment::taLeftJustify);
    bouton->SetCaption(ATexte);
    bouton->AjusterTaille();
    // The lambda keeps its own copy of the handler, and the connection ends with the button, its
    // context object.
    QObject::connect(bouton, &QPushButton::clicked, bouton, [bouton, AOnClick] {
      if (AOnClick) AOnClick(bouton);
    });
  }
  if (!ANom.isEmpty()) AControle->setObjectName(ANom);
  // Changing the parent hides a widget in Qt, so it has to be shown explicitly.
  AControle->show();
  // A control without a name is found under its caption.
  const QPair<QString, QPointer<QWidget>> entree(ANom.isEmpty() ? ATexte : ANom, AControle);
  // With three entries, position 1 inserts before the second, while -1 or 3 appends.
  if (APosition >= 0 && APosition < FControles.size())
    FControles.insert(APosition, entree);
  else
    FControles.append(entree);
  // The panel's height must be right first, as the room left for the text is computed from it.
  AjusterHauteurPanneau();
  MettreAJourAffichage();
}

// Stacks the surviving controls in list order and takes the bottom that OrdonnerControlesAlignes
// returns as the panel's height. In a panel 420 wide, a check box with a left margin of 6 gets
// 414.
void TFrameNCheckBox::AjusterHauteurPanneau() {
  QList<QWidget*> controles;
  for (const auto& [nom, controle] : FControles) {
    if (!controle) continue;
    const QMargins m = MargesAlignement(controle);
    const int32_t disponible = std::max(0, FPanelCheckBox->width() - m.left() - m.right());
    if (auto* bouton = dynamic_cast<TButtonChoix*>(controle.data()))
      bouton->move(m.left(), bouton->y());  // keeps its natural width
    else if (auto* coche = dynamic_cast<TQzBoutonCocheHtml*>(controle.data())) {
      coche->SetTargetWidth(disponible);
      coche->setGeometry(m.left(), coche->y(), disponible, coche->height());
    }
    controles << controle;
  }
  FPanelCheckBox->resize(FPanelCheckBox->width(), std::max(0, OrdonnerControlesAlignes(controles)));
}

// The text is trimmed before the comparison, so a change in outer spaces alone rebuilds nothing. A
// number outside 0 to 4 stores nothing but still refreshes the display.
void TFrameNCheckBox::SetTexte(int32_t ANumero, const QString& AValue) {
  if (ANumero >= 0 && ANumero < 5) {
    const QString valeur = Trim(AValue);
    if (valeur == FTextes[ANumero]) return;
    FTextes[ANumero] = valeur;
  }
  MettreAJourAffichage();
}

// Rebuilds everything from the stored texts: the bottom check box first, since its height limits
// the text area, then the rich text, then the stacking and the frame's own height.
void TFrameNCheckBox::MettreAJourAffichage() {
  ++FNbReconstructions;
  FCheckBoxBas->setVisible(!FTextes[ntCheckBoxBas].isEmpty());
  FCheckBoxBas->SetCaption(FTextes[ntCheckBoxBas]);

  // Empty texts add no block, so no line break is left where a part is missing.
  QStringList blocs;
  if (!FTextes[ntTitreMessage].isEmpty()) blocs << TitreNCheckBoxHtml(FTextes[ntTitreMessage]);
  // Only this text can be inserted as HTML, when FDisplayHTML is set; the other parts are
  // converted from plain text.
  if (!FTextes[ntTexteMessage].isEmpty())
    blocs << QStringLiteral("<div>%1</div>").arg(FDisplayHTML ? FTextes[ntTexteMessage]
                                                               : TexteLignesVersHtml(FTextes[ntTexteMessage]));
  if (!FTextes[ntTitreQuestion].isEmpty()) blocs << TitreNCheckBoxHtml(FTextes[ntTitreQuestion]);
  if (!FTextes[ntTexteQuestion].isEmpty())
    blocs << QStringLiteral("<div>%1</div>").arg(TexteLignesVersHtml(FTextes[ntTexteQuestion]));
  FTexteRiche = blocs.join(QStringLiteral("<br />"));

  FHTMLViewer->setVisible(!FTexteRiche.isEmpty());
  if (!FTexteRiche.isEmpty()) {
    const QMargins m = MargesAlignement(FHTMLViewer);
    int32_t hauteur = HauteurMaximale - m.top() - m.bottom();
    // isHidden reads the widget's own flag. isVisible would be false for every child until the box
    // is on screen, and the heights are needed before that.
    if (!FCheckBoxBas->isHidden()) hauteur -= HauteurAvecMarges(FCheckBoxBas);
    if (!FPanelCheckBox->isHidden()) hauteur -= HauteurAvecMarges(FPanelCheckBox);
    // The controls may already use up the maximum height; the text then gets 0, not a negative
    // height.
    hauteur = std::max(0, hauteur);
    ChargerZoneTexteNCheckBox(FHTMLViewer, FTexteRiche, hauteur);
    if (FHTMLViewer->height() > hauteur) FHTMLViewer->resize(FHTMLViewer->width(), hauteur);
  }
  const int32_t bas = OrdonnerControlesAlignes({FHTMLViewer, FPanelCheckBox, FCheckBoxBas});
  // The width is kept, so the resize event this causes stops at the width test in resizeEvent.
  resize(width(), std::min(HauteurMaximale, std::max(bas, 0)));
}

void TFrameNCheckBox::resizeEvent(QResizeEvent* AEvenement) {
  TQzCustomFrame::resizeEvent(AEvenement);
  // Without this test, the change of height made by MettreAJourAffichage would start another
  // rebuild.
  if (width() == FDerniereLargeur) return;
  AjusterLargeurs();
  AjusterHauteurPanneau();
  MettreAJourAffichage();
}

// Enter pressed in the text area is sent to the window instead, so the box can answer it. The
// keypad's Enter carries KeypadModifier, which is masked out; with Ctrl, Shift or Alt the key
// stays with the text area. A frame that is its own window is excluded, as it would be sending the
// key to itself.
bool TFrameNCheckBox::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AObjet == FHTMLViewer && AEvenement->type() == QEvent::KeyPress && window() != this) {
    const auto* touche = static_cast<QKeyEvent*>(AEvenement);
    if ((touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) &&
        (touche->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      QCoreApplication::sendEvent(window(), AEvenement);
      return true;
    }
  }
  return TQzFrame::eventFilter(AObjet, AEvenement);
}

bool TFrameNCheckBox::GetCheckBoxBasChecked() const { return FCheckBoxBas->Checked(); }

void TFrameNCheckBox::SetCheckBoxBasChecked(bool AValeur) { FCheckBoxBas->SetChecked(AValeur); }

// With duplicate names the first entry wins; the result is null if its control has been destroyed.
QWidget* TFrameNCheckBox::ControleParNom(const QString& ANom) const {
  for (const auto& [nom, controle] : FControles)
    if (nom == ANom) return controle;
  return nullptr;
}

int32_t TFrameNCheckBox::NbControlesVisibles() const {
  return static_cast<int32_t>(std::count_if(FControles.begin(), FControles.end(), [](const auto& AEntree) {
    return AEntree.second && !AEntree.second->isHidden();
  }));
}

// Ranks start at 0 and count only controls that are not hidden: with A shown, B hidden and C
// shown, 0 gives A, 1 gives C and 2 gives an empty string.
QString TFrameNCheckBox::NomIemeControleVisible(int32_t AIeme) const {
  int32_t rang = 0;
  for (const auto& [nom, controle] : FControles)
    if (controle && !controle->isHidden() && rang++ == AIeme) return nom;
  return QString();
}

void TQzCustomNCheckBox::SetTexte(int32_t ANumero, const QString& AValeur) {
  FFrameNCheck->SetTexte(ANumero, AValeur);
  AjusterBoite();
}

void TQzCustomNCheckBox::SetDisplayHTML(bool AValeur) {
  FFrameNCheck->SetDisplayHTML(AValeur);
  AjusterBoite();
}

bool TQzCustomNCheckBox::GetCheckBoxBasEnabled() const { return FFrameNCheck->CheckBoxBas()->isEnabled(); }

void TQzCustomNCheckBox::SetCheckBoxBasEnabled(bool AValeur) { FFrameNCheck->CheckBoxBas()->setEnabled(AValeur); }

// False also stands for an unknown name and for a choice button, which has no checked state here.
bool TQzCustomNCheckBox::GetCheckBoxChecked(const QString& ANom) const {
  QWidget* controle = FFrameNCheck->ControleParNom(ANom);
  if (auto* radio = dynamic_cast<TQzRadioButton*>(controle)) return radio->Checked();
  if (auto* caseACocher = dynamic_cast<TQzCheckBox*>(controle)) return caseACocher->Checked();
  return false;
}

bool TQzCustomNCheckBox::GetCheckBoxEnabled(const QString& ANom) const {
  const QWidget* controle = FFrameNCheck->ControleParNom(ANom);
  return controle && controle->isEnabled();
}

TNotifyEvent TQzCustomNCheckBox::GetCheckBoxOnClick(const QString& ANom) const {
  if (auto* coche = dynamic_cast<TQzBoutonCocheHtml*>(FFrameNCheck->ControleParNom(ANom))) return coche->OnClick;
  return nullptr;
}

void TQzCustomNCheckBox::SetCheckBoxChecked(const QString& ANom, bool AValeur) {
  QWidget* controle = FFrameNCheck->ControleParNom(ANom);
  if (auto* radio = dynamic_cast<TQzRadioButton*>(controle))
    radio->SetChecked(AValeur);
  else if (auto* caseACocher = dynamic_cast<TQzCheckBox*>(controle))
    caseACocher->SetChecked(AValeur);
}

void TQzCustomNCheckBox::SetCheckBoxEnabled(const QString& ANom, bool AValeur) {
  if (QWidget* controle = FFrameNCheck->ControleParNom(ANom)) controle->setEnabled(AValeur);
}

// Has no effect on a choice button, which keeps the handler it was added with.
void TQzCustomNCheckBox::SetCheckBoxOnClick(const QString& ANom, TNotifyEvent AValeur) {
  if (auto* coche = dynamic_cast<TQzBoutonCocheHtml*>(FFrameNCheck->ControleParNom(ANom)))
    coche->OnClick = std::move(AValeur);
}

void TQzCustomNCheckBox::AjouterUneCheckBox(const QString& ATexte, int32_t ANiveau, const QString& ANom,
                                            int32_t APosition, bool AChecked, TNotifyEvent AOnClick) {
  FFrameNCheck->AjouterCheckBox(ATexte, ANom, APosition, ANiveau, AChecked, std::move(AOnClick));
  AjusterBoite();
}

void TQzCustomNCheckBox::AjouterUnRadioButton(const QString& ATexte, int32_t ANiveau, const QString& ANom,
                                              int32_t APosition, bool AChecked, TNotifyEvent AOnClick) {
  FFrameNCheck->AjouterRadioButton(ATexte, ANom, APosition, ANiveau, AChecked, std::move(AOnClick));
  AjusterBoite();
}

void TQzCustomNCheckBox::AjouterUnBouton(const QString& ATitre, const QString& ANom, int32_t APosition,
                                         TNotifyEvent AOnClick) {
  FFrameNCheck->AjouterBoutonChoix(ATitre, ANom, APosition, std::move(AOnClick));
  AjusterBoite();
}

void TQzCustomNCheckBox::AjusterBoite() {
  // Twice: the first pass gives the frame its width, at which the second reads its height.
  FParent->AjusterTailleAuContenu(true);
  FParent->AjusterTailleAuContenu(true);
}

// Being a child of the box, the countdown is destroyed with it.
TQzCustomDelai::TQzCustomDelai(TQzCustomBoiteDeDialogue* ABoite) : QObject(ABoite), FBoite(ABoite) {}

// The delay is in milliseconds; 0 stops both timers. A new value restarts the countdown from now.
void TQzCustomDelai::SetDelai(int32_t ADelai) {
  if (!FBoite) return;
  if (ADelai != 0) {
    FMinuterie.Demarrer(ADelai);
    FSecondes.Demarrer(1000);
    FFin = Horloge().TickCount() + ADelai;
  } else {
    FMinuterie.Arreter();
    FSecondes.Arreter();
  }
  // Shows the new value at once instead of a second later, and hides the label after a stop.
  AfficherRestant();
}

int32_t TQzCustomDelai::SecondesRestantes() const {
  if (!FMinuterie.Active()) return 0;
  const int64_t reste = std::max<int64_t>(0, FFin - Horloge().TickCount());
  // Rounds up, so the display reaches 0 only when the time is over: 2001 ms left shows 3, 2000
  // shows 2 and 1 shows 1.
  return static_cast<int32_t>((reste + 999) / 1000);
}

void TQzCustomDelai::AfficherRestant() {
  TQzSkinPanel* panneau = FBoite ? FBoite->PanneauBoutons() : nullptr;
  if (!panneau) return;
  if (!FMinuterie.Active()) {
    // The label is hidden, not deleted, and serves again for the next countdown.
    if (FLibelle) FLibelle->hide();
    return;
  }
  if (!FLibelle) {
    auto* libelle = new TQzLabel(panneau);
    libelle->setObjectName(QStringLiteral("DelaiRestant"));
    libelle->SetAutoSize(false);
    FLibelle = libelle;
  }
  const bool validation = FBoite->Boutons().Contient(TQzBDBouton::QzBOK);
  static_cast<TQzLabel*>(FLibelle.data())->SetCaption(Format(validation ? QzMessagesNCheckBox_RS_ValidationDans_D : QzMessagesNCheckBox_RS_FermetureDans_D,
                              {SecondesRestantes()}));
  // From the left edge to the first button.
  int32_t droite = panneau->width();
  // Finds the leftmost button that is not hidden; with none, the label may use the panel's whole
  // width.
  for (QWidget* bouton : panneau->findChildren<TQzButton*>(Qt::FindDirectChildrenOnly))
    if (!bouton->isHidden()) droite = std::min(droite, bouton->x());
  const int32_t gauche = TQzCustomBoiteDeDialogue::EcartBoutons + 2;
  const int32_t hauteur = FLibelle->sizeHint().height();
  // Centred vertically and kept one gap short of the button. If the gap were 8 and the first
  // button at 300, the label would start at 10 and be 300 - 10 - 8 = 282 wide.
  FLibelle->setGeometry(gauche, (panneau->height() - hauteur) / 2,
                        std::max(0, droite - gauche - TQzCustomBoiteDeDialogue::EcartBoutons), hauteur);
  FLibelle->show();
}

// Does nothing when the box is already gone or is not running modally.
void TQzCustomDelai::Expirer() {
  if (FBoite && FBoite->EnModal()) FBoite->Fermer();
}

// Timers other than the two of the countdown are left to QObject.
void TQzCustomDelai::timerEvent(QTimerEvent* AEvenement) {
  if (FMinuterie.EstMienne(AEvenement))
    Expirer();
  else if (FSecondes.EstMienne(AEvenement))
    AfficherRestant();
  else
    QObject::timerEvent(AEvenement);
}
