/*
 * Builds the message boxes and decides when each may appear on screen. Construction creates the
 * title panel, then the kind's ConfigurerGenre sets its colour, its icon and a queueing flag.
 * Afficher reads that flag: an unqueued box runs modally at once, a queued one enters a queue
 * shared by the whole process. That queue is emptied by an Afficher call that has finished its
 * wait or its modal run, or by an idle pass that finds no shown box visible.
 * GetPileMessagesEnAttente creates the queue on first use and Finaliser releases it.
 */
#include "Dialogues/Messages/QzMessages.h"

#include "Application/InformationApplication.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "Dessin/Couleur.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/ClasseThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

using enum TQzBDBouton;

constexpr TColor CouleurEnteteInformation = RGB(0x1B, 0x94, 0x65);
constexpr TColor CouleurEnteteConfirmation = RGB(0xE5, 0x55, 0x55);
constexpr TColor CouleurEnteteFiche = RGB(0xF3, 0x8F, 0x19);
constexpr TColor CouleurEnteteErreur = RGB(0xC8, 0x32, 0x32);
constexpr TypeCodeChar GlypheErreur = 0xF071;
constexpr TypeCodeChar GlypheInformation = 0xF05A;
constexpr TypeCodeChar GlypheConfirmation = 0xF06A;
constexpr TypeCodeChar GlypheFiche = 0xF059;


// Null when no such service is registered, so the help button's handler and ActualiserAide both
// test the result before using it.
IPtr<IMonsieurFiche> ServiceFiches() {
  IPtr<IInterface> service;
  if (!TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGetNonType(IMonsieurFiche::IID, service))
    return nullptr;
  return Supports<IMonsieurFiche>(service);
}

TPileMessagesEnAttente*& PileProcessus() {
  static TPileMessagesEnAttente* pile = nullptr;
  return pile;
}

// The holder is allocated once and never deleted, so static destruction does not release the
// queue; Finaliser does it by assigning null.
IPtr<IServiceTalmeo>& ReferencePileProcessus() {
  static auto* reference = new IPtr<IServiceTalmeo>();
  return *reference;
}

}  // namespace

QString NomApplicationMessages() {
  if (const auto information = TSingletonDictionnaireExtensions::Get<IInformationApplication>(true))
    return information->GetNomApplication();
  // completeBaseName cuts only the last suffix: "outil.v2.exe" gives "outil.v2".
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

TQzCustomMessage::TQzCustomMessage(QWidget* AOwner, TQzBDBoutons ABoutons, const QString& ATitre, QWidget* AContenu)
    : TQzCustomBoiteDeDialogue(AOwner, ABoutons, ATitre, AContenu) {
  // The panel has to exist before SetTitre, which otherwise falls back on the base dialog's title.
  CreerEntete();
  SetTitre(ATitre);

  SetColor(CouleurFondInverse());
  if (PanneauBoutons()) PanneauBoutons()->SetColor(CouleurFondInverse());
  SetBorderWidth(EpaisseurBordure());
  SetSansBordure(true);
  // Virtual calls stop at this class during its constructor, so ConfigurerGenre only clears the
  // queueing flag here; each kind's constructor repeats the call to get its own colour and icon.
  TerminerConstructionMessage();
}

void TQzCustomMessage::CreerEntete() {
  if (FEntete) return;
  FEntete = new TQzPanelTitre(this);
  DefinirAlignement(FEntete, TAlign::alTop);
  TPoliceCanevas police = FEntete->Font();
  police.SetSize(9);
  FEntete->SetFont(police);
  FEntete->SetStylePolice({TFontStyle::fsBold});
  FEntete->SetCouleurPolice(RGB(0xFF, 0xFF, 0xFF));
  FEntete->SetBouton(TypeBoutonTitre::btAide, false);
  FEntete->SetBouton(TypeBoutonTitre::btConfiguration, false);
  FEntete->SetColor(CouleurFondTitre());
  // The service is looked up at each click, so a click does nothing if it is no longer registered.
  FEntete->OnAideClick = [this](QObject*) {
    if (const auto fiches = ServiceFiches()) fiches->AfficherFiche(FicheAide());
  };
  FEntete->installEventFilter(this);
  FEntete->show();
}

void TQzCustomMessage::TerminerConstructionMessage() {
  ConfigurerGenre();
  AjusterTailleAuContenu(false);
}

void TQzCustomMessage::SetTitre(const QString& ATitre) {
  if (FEntete)
    FEntete->SetCaption(ATitre);
  else
    TQzCustomBoiteDeDialogue::SetTitre(ATitre);
  setWindowTitle(ATitre);
}

// The panel's y already includes the border, which is taken off: with a border of 3, a panel at y
// 3, 24 high, with a bottom margin of 1, counts 3 - 3 + 24 + 1 = 25.
int32_t TQzCustomMessage::HauteurEntete() const {
  if (!FEntete) return 0;
  return FEntete->y() - BorderWidth() + FEntete->height() + MargesAlignement(FEntete).bottom();
}

void TQzCustomMessage::DisposerEntete() {
  if (FEntete) FEntete->setGeometry(BorderWidth(), BorderWidth(), width() - 2 * BorderWidth(), FEntete->height());
}

// Run at each show, so a sheet named after construction still gets its button. The service is
// asked for a title only when it exists and a sheet is named.
void TQzCustomMessage::ActualiserAide() {
  const auto fiches = ServiceFiches();
  const bool aide = !FicheAide().isEmpty() && fiches;
  FEntete->SetBouton(TypeBoutonTitre::btAide, aide);
  FEntete->SetHintBouton(TypeBoutonTitre::btAide, aide ? fiches->GetTitreFiche(FicheAide()) : QString());
}

// Overwrites the queueing flag too: a value given through SetMiseEnAttente is lost unless the
// caller saves it, as SetErreur does.
void TQzCustomMessage::AppliquerGenre(TColor ACouleur, bool AMiseEnAttente, TypeCodeChar AGlyphe) {
  SetCouleurEntete(ACouleur);
  FMiseEnAttente = AMiseEnAttente;
  SetIconeEntete(TypeInfoChar::CreateBasic(AGlyphe, RGB(0xFF, 0xFF, 0xFF), TypeVornFontState::efsNormal,
                                           TypeVornFontRatio::rGrand));
}

void TQzCustomMessage::SetIconeEntete(const TypeInfoChar& AGlyphe) { FEntete->SetGlyphe(AGlyphe); }

void TQzCustomMessage::SetCouleurEntete(TColor ACouleur) {
  FEntete->SetColor(ACouleur);
  // The frame is painted from the panel's colour, so the box must be repainted along with the
  // panel.
  update();
}

TColor TQzCustomMessage::CouleurEntete() const { return FEntete->Color(); }

void TQzCustomMessage::DonnerFocusBoutonParDefaut() {
  // Close gets the focus only when it is the sole button; with neither that case nor a Yes button,
  // the focus stays where the base class left it.
  if (Boutons() == TQzBDBoutons{QzBFermer})
    DonnerFocusBouton(QzBFermer);
  else if (Boutons().Contient(QzBYes))
    DonnerFocusBouton(QzBYes);
}

void TQzCustomMessage::showEvent(QShowEvent* AEvenement) {
  TQzCustomBoiteDeDialogue::showEvent(AEvenement);
  ActualiserAide();
  DonnerFocusBoutonParDefaut();
}

void TQzCustomMessage::paintEvent(QPaintEvent* AEvenement) {
  TQzCustomBoiteDeDialogue::paintEvent(AEvenement);
  const int32_t t = EpaisseurBordure();
  // At a thickness of 1 the pen would have width 0, which Qt still draws one pixel wide.
  if (t <= 1) return;
  QPainter painter(this);
  QPen stylo(TColorVersQColor(CouleurEntete()));
  stylo.setWidth(t - 1);
  stylo.setJoinStyle(Qt::MiterJoin);
  painter.setPen(stylo);
  painter.setBrush(Qt::NoBrush);
  // Half the pen's width keeps the whole stroke inside the box: for a thickness of 4 the pen is 3
  // wide, the rectangle starts at 1.5 and the stroke covers 0 to 3.
  const qreal demi = (t - 1) / 2.0;
  painter.drawRect(QRectF(demi, demi, width() - 2 * demi, height() - 2 * demi));
}

void TQzCustomMessage::Glisser(Qt::MouseButton ABouton) {
  if (ABouton != Qt::LeftButton) return;
  // The window system moves the box, as a drag of its title bar would.
  if (QWindow* fenetre = windowHandle()) fenetre->startSystemMove();
}

// Presses on the title panel go to the panel and not to the box, so they are caught here to start
// a drag. The event is then passed on, not consumed.
bool TQzCustomMessage::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AObjet == FEntete && AEvenement->type() == QEvent::MouseButtonPress)
    Glisser(static_cast<QMouseEvent*>(AEvenement)->button());
  return TQzCustomBoiteDeDialogue::eventFilter(AObjet, AEvenement);
}

void TQzCustomMessage::mousePressEvent(QMouseEvent* AEvenement) {
  Glisser(AEvenement->button());
  TQzCustomBoiteDeDialogue::mousePressEvent(AEvenement);
}

void TQzCustomMessage::Afficher(bool AAttendre) {
  TPileMessagesEnAttente* pile = GetPileMessagesEnAttente();
  // The program's stop, asked while this box is shown or waits, ends the wait, the boxes shown closed unanswered
  // and those queued behind them not shown: a box shown after it would run a loop that nothing ends.
  const uint64_t generation = GenerationFinBouclesModales();
  // Without waiting, the box is only queued here; the idle pass or another box's Afficher shows it
  // later.
  if (FMiseEnAttente) {
    pile->Empiler(this);
    if (!AAttendre) {
      setAttribute(Qt::WA_DeleteOnClose);
      return;
    }
    // Waits for events, never spins: each visible box answers its user or is closed by its own code.
    TQzCustomMessage* visible = nullptr;
    while (pile->TryGetMessageAfficheVisible(visible) && !QCoreApplication::closingDown()) {
      if (visible->BoutonPresse() != QzBAucun || GenerationFinBouclesModales() != generation) {
        // The ShowModal of this box is lower on the call stack and cannot return before this loop
        // ends. Hiding the box lets the loop go on to the next visible one.
        visible->hide();
        continue;
      }
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
  } else {
    pile->AfficherEnModal(this);
  }
  if (GenerationFinBouclesModales() != generation) return;
  // A queued box that waited is shown here, after the older ones, if the queue still holds it.
  // After an unqueued box, this shows those queued in the meantime.
  if (pile->AMessagesEnAttente()) pile->AfficherMessagesEnAttente();
}

TQzInformation::TQzInformation(QWidget* AOwner, QWidget* AContenu, TQzBDBoutons ABoutons)
    : TQzCustomMessage(AOwner, ABoutons + TQzBDBoutons{QzBFermer},
                       QzMessages_RS_QzMessageInformation.Texte() + QStringLiteral(" - ") + NomApplicationMessages(),
                       AContenu) {
  TerminerConstructionMessage();
}

void TQzInformation::ConfigurerGenre() {
  if (FErreur)
    AppliquerGenre(CouleurEnteteErreur, true, GlypheErreur);
  else
    AppliquerGenre(CouleurEnteteInformation, true, GlypheInformation);
}

void TQzInformation::SetErreur(bool AErreur) {
  // With no change the current title is kept; a change replaces it, even one the caller had set.
  if (FErreur == AErreur) return;
  FErreur = AErreur;
  // ConfigurerGenre turns queueing on, so the caller's choice is put back after it.
  const bool enAttente = FMiseEnAttente;
  ConfigurerGenre();
  FMiseEnAttente = enAttente;
  SetTitre((AErreur ? QzMessages_RS_QzMessageErreur : QzMessages_RS_QzMessageInformation).Texte() +
           QStringLiteral(" - ") + NomApplicationMessages());
}

TQzConfirmation::TQzConfirmation(QWidget* AOwner, TQzBDBoutons ABoutons, QWidget* AContenu)
    : TQzCustomMessage(AOwner, ABoutons,
                       QzMessages_RS_QzMessageConfiramtion.Texte() + QStringLiteral(" - ") + NomApplicationMessages(),
                       AContenu) {
  TerminerConstructionMessage();
}

void TQzConfirmation::ConfigurerGenre() { AppliquerGenre(CouleurEnteteConfirmation, false, GlypheConfirmation); }

TQzMrFiche::TQzMrFiche(QWidget* AOwner, const QString& ATitre, QWidget* AContenu)
    : TQzCustomMessage(AOwner, {QzBFermer}, ATitre, AContenu) {
  TerminerConstructionMessage();
}

void TQzMrFiche::ConfigurerGenre() { AppliquerGenre(CouleurEnteteFiche, false, GlypheFiche); }

TPileMessagesEnAttente::TPileMessagesEnAttente() = default;

// A destroyed box leaves a null entry behind, so the queue's size alone does not tell whether
// anything is left to show.
bool TPileMessagesEnAttente::AMessagesEnAttente() const {
  for (const auto& message : FEnAttente)
    if (message) return true;
  return false;
}

bool TPileMessagesEnAttente::TryGetMessageAfficheVisible(TQzCustomMessage*& AMessage) const {
  for (auto it = FAffiches.crbegin(); it != FAffiches.crend(); ++it)
    if (*it && (*it)->isVisible()) {
      AMessage = *it;
      return true;
    }
  AMessage = nullptr;
  return false;
}

void TPileMessagesEnAttente::Empiler(TQzCustomMessage* AMessage) { FEnAttente.enqueue(AMessage); }

TQzCustomMessage* TPileMessagesEnAttente::Depiler() {
  while (!FEnAttente.isEmpty())
    if (TQzCustomMessage* message = FEnAttente.dequeue()) return message;
  return nullptr;
}

void TPileMessagesEnAttente::AfficherEnModal(TQzCustomMessage* AMessage) {
  FAffiches.append(AMessage);
  AMessage->ShowModal();
  // The box may have deleted itself on closing, so it is removed by position: nested modal runs
  // end in reverse order, which makes the last entry this one.
  FAffiches.removeLast();
}

void TPileMessagesEnAttente::AfficherMessagesEnAttente() {
  while (TQzCustomMessage* message = Depiler()) AfficherEnModal(message);
}

bool TPileMessagesEnAttente::Executer() {
  TQzCustomMessage* visible = nullptr;
  // While a box shown through the queue is visible, the waiting ones stay queued for a later pass.
  if (!TryGetMessageAfficheVisible(visible)) AfficherMessagesEnAttente();
  return true;
}

TPileMessagesEnAttente* TSingletonPileMessagesEnAttente::GetPileMessagesEnAttente() {
  TPileMessagesEnAttente*& pile = PileProcessus();
  if (!pile) {
    const IPtr<TPileMessagesEnAttente> creee = CreerInterface<TPileMessagesEnAttente>();
    pile = creee.get();
    // This reference keeps the queue alive once the local one goes; the pointer in PileProcessus
    // owns nothing.
    ReferencePileProcessus() = IPtr<IServiceTalmeo>(creee);
    TClasseFinalisable::Enregistrer(Classe(), cfFinalisationPrecoce);
    // Once the idle services are stopping, the queue is not registered with them and is emptied
    // only through Afficher.
    if (!TServicesApplication::GetArretEnCours(dsiIdle))
      TServicesApplication::Ajouter(ReferencePileProcessus(), dsiIdle, psiEnPremier, true);
  }
  return pile;
}

void TSingletonPileMessagesEnAttente::Finaliser() {
  if (!PileProcessus()) return;
  // Unregistering needs the reference, so it comes before the reference is cleared.
  TServicesApplication::Enlever(ReferencePileProcessus());
  PileProcessus() = nullptr;
  ReferencePileProcessus() = nullptr;
}
