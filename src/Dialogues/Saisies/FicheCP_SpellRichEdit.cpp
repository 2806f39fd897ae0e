/*
 * Walks a text from one spelling error to the next in a modal window and returns the corrected
 * text. Executer creates the form and calls ShowModal, which queues Demarrer; that arms
 * FNextTimer, whose tick runs Next to select an error, list its suggestions and wait for the user.
 * The correction buttons act on the selection and arm the timer again. When no error is left, Next
 * clicks the close button, and BtnFermerClick validates the text and ends the loop through
 * Terminer. Without FAfficherDirectement the window stays hidden until there is an error to show.
 */
#include "Dialogues/Saisies/FicheCP_SpellRichEdit.h"

#include "Application/BoucleModale.h"
#include "Application/Systeme/RestrictionsApiWindows.h"
#include "CommunProduits/Affichage/Orthographe/I_SpellTalmeo.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzListBox.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Orthographe/QzSpellRichEdit.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/Canevas.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Dialogues/Messages/MessageSimple.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Even this short delay goes through the event loop, so the handler that arms the timer returns
// before Next runs.
constexpr int32_t DelaiPasMs = 1;
constexpr int32_t DelaiApresAjoutMs = 300;

// The suggestions: the delete item bold italic with a line under it.
class TDelegueSuggestions : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* APeintre, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    TCanvasPeintre canvas(*APeintre);
    const QRect r = AOption.rect;
    const bool selectionne = AOption.state.testFlag(QStyle::State_Selected);
    canvas.Brush.Color = QColorVersTColor(AOption.palette.color(selectionne ? QPalette::Highlight : QPalette::Base));
    // The fill leaves two pixels free above and below: a row 20 high starting at 0 is filled from
    // 2 up to 18, and the line under the delete item goes at 19. The + 1 turns QRect's last pixel
    // into TRect's edge one past it.
    canvas.FillRect(TRect{r.left(), r.top() + 2, r.right() + 1, r.bottom() - 1});
    // Only the delete item inserted by MettreAJourControles carries user data; plain suggestions
    // have none.
    const bool avecDonnee = AIndex.data(Qt::UserRole).isValid();
    InitialiserPolice(&canvas.Font,
                      avecDonnee ? TFontStyles{TFontStyle::fsBold, TFontStyle::fsItalic} : TFontStyles{}, 8,
                      QColorVersTColor(AOption.palette.color(selectionne ? QPalette::HighlightedText : QPalette::Text)));
    // With a clear brush the text is drawn without painting over the row's background.
    canvas.Brush.Style = TBrushStyle::bsClear;
    DessinerTexteAligne(canvas, TRect{r.left() + r.height() / 2, r.top(), r.right() + 1, r.bottom() + 1},
                        AIndex.data().toString(), 0, 0, clNone);
    if (avecDonnee) {
      canvas.Pen.Color = CouleurCadre();
      canvas.MoveTo(r.left() + 2, r.bottom());
      canvas.LineTo(r.right() - 1, r.bottom());
    }
  }
  QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    return QSize(QStyledItemDelegate::sizeHint(AOption, AIndex).width(), 20);
  }
};

TQzSkinPanel* PanneauDialogueCorrecteur(QWidget* AParent) {
  auto panneau = new TQzSkinPanel(AParent);
  return panneau;
}

TQzButton* BoutonDialogueCorrecteur(QWidget* AParent, const QString& ACaption, int32_t AHauteur) {
  auto bouton = new TQzButton(AParent);
  bouton->SetCaption(ACaption);
  bouton->setFixedHeight(AHauteur);
  return bouton;
}

TQzFlatBoutonImage* BoutonPlatDialogueCorrecteur(QWidget* AParent, const QString& ACaption, TypeCodeChar AGlyphe,
                                                 int32_t ALargeur) {
  auto bouton = new TQzFlatBoutonImage(AParent);
  bouton->SetCaption(ACaption);
  bouton->SetCaptionLayout(TypeFlatTextLayout::ftlRight);
  bouton->SetImageVornFont(AGlyphe, CouleurTexte(true));
  bouton->setFixedWidth(ALargeur);
  return bouton;
}

}  // namespace

// The dialog seen through its interface; it reads the form while the form lives.
class TFormSpellRichEdit::TDialogue : public TObjetInterfacable, public ISpellRichEditDialog {
  ORQ_INTERFACES(TDialogue, TObjetInterfacable, ISpellRichEditDialog)

 public:
  explicit TDialogue(TFormSpellRichEdit* AFiche) : TObjetInterfacable(TLiberation::AuDernierRelease), FFiche(AFiche) {}

  void SetTexte(const QString& ATexte) override {
    if (FFiche) FFiche->RichEditCorrecteurSaisie->SetTexteInitial(ATexte);
  }
  QString GetTexte() override { return FFiche ? FFiche->RichEditCorrecteurSaisie->GetTexteLimite() : QString(); }
  bool EstModifie() override { return FFiche && FFiche->RichEditCorrecteurSaisie->EstModifie(); }
  void SetLongueurLimite(int32_t AValeur) override {
    if (FFiche) FFiche->RichEditCorrecteurSaisie->SetLongueurLimite(AValeur);
  }

 private:
  // Becomes null when the form is destroyed. An interface still held after that stays callable:
  // reading gives an empty and unmodified text, and the setters do nothing.
  QPointer<TFormSpellRichEdit> FFiche;
};

TFormSpellRichEdit::TFormSpellRichEdit(QWidget* AOwner, const TRect& ARect, uint8_t AAlignHoriz,
                                       uint8_t AAlignVert, const QString& ATexte, int32_t ALongueurMax,
                                       TOnCountCharProc AOnCountChar, TProcValidationCorrection AOnValidation,
                                       std::function<void(QObject*)> AOnErreurAffichee, bool AAfficherDirectement)
    : TQzSkinForm(AOwner, FicheCP_SpellRichEdit_RS_Titre.Texte(), 1),
      FRect(ARect),
      FAlignHoriz(AAlignHoriz),
      FAlignVert(AAlignVert),
      FOnValidation(std::move(AOnValidation)),
      FOnErreurAffichee(std::move(AOnErreurAffichee)),
      FAfficherDirectement(AAfficherDirectement) {
  // Must come first: the calls below use the editor it creates.
  Construire();
  RichEditCorrecteurSaisie->SetTexteInitial(ATexte);
  RichEditCorrecteurSaisie->SetLongueurLimite(ALongueurMax);
  RichEditCorrecteurSaisie->OnCountChar = std::move(AOnCountChar);
  RichEditCorrecteurSaisie->AvecCorrecteurAvance = false;
  FDialogue = IPtr<ISpellRichEditDialog>(CreerInterface<TDialogue>(this).get());
}

TFormSpellRichEdit::~TFormSpellRichEdit() = default;

ISpellRichEditDialog* TFormSpellRichEdit::Dialogue() { return FDialogue.get(); }

void TFormSpellRichEdit::Construire() {
  setWindowTitle(FicheCP_SpellRichEdit_RS_Titre.Texte());
  SetResizeable(true);
  SetMaximiser(false);
  resize(585, 242);

  auto general = new QVBoxLayout(this);
  general->setContentsMargins(3, 0, 3, 0);
  general->setSpacing(0);
  auto haut = new QHBoxLayout;
  haut->setContentsMargins(0, 0, 0, 0);
  haut->setSpacing(10);

  PanelAlClient = PanneauDialogueCorrecteur(this);
  auto colonneTexte = new QVBoxLayout(PanelAlClient);
  colonneTexte->setContentsMargins(0, 0, 0, 0);
  colonneTexte->setSpacing(0);
  LblNotFoundText = new TQzLabel(PanelAlClient);
  LblNotFoundText->SetCaption(FicheCP_SpellRichEdit_RS_ErreursPotentielles.Texte());
  LblNotFoundText->setFixedHeight(18);
  LblNotFoundText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  RichEditCorrecteurSaisie = new TQzSpellRichEdit(PanelAlClient);
  RichEditCorrecteurSaisie->SetWantReturns(false);
  colonneTexte->addWidget(LblNotFoundText);
  colonneTexte->addWidget(RichEditCorrecteurSaisie, 1);
  haut->addWidget(PanelAlClient, 1);

  PanelAlRight = PanneauDialogueCorrecteur(this);
  PanelAlRight->setFixedWidth(223);
  auto colonneDroite = new QVBoxLayout(PanelAlRight);
  colonneDroite->setContentsMargins(0, 0, 0, 0);
  colonneDroite->setSpacing(0);
  LblSuggestions = new TQzLabel(PanelAlRight);
  LblSuggestions->SetCaption(FicheCP_SpellRichEdit_RS_DoubleCliquer.Texte());
  LblSuggestions->setFixedHeight(18);
  ListboxSuggestions = new TQzListBox(PanelAlRight);
  ListboxSuggestions->setFixedHeight(97);
  ListboxSuggestions->setItemDelegate(new TDelegueSuggestions(ListboxSuggestions));
  BtnAppliquerCorrection =
      BoutonDialogueCorrecteur(PanelAlRight, FicheCP_SpellRichEdit_RS_AppliquerCorrection.Texte(), 22);
  BtnIgnoreAll = BoutonDialogueCorrecteur(PanelAlRight, FicheCP_SpellRichEdit_RS_IgnorerTout.Texte(), 22);
  BtnAdd = BoutonDialogueCorrecteur(PanelAlRight, FicheCP_SpellRichEdit_RS_AjouterAuDictionnaire.Texte(), 22);
  BtnAdd->setToolTip(FicheCP_SpellRichEdit_RS_AjouterAuDictionnaire.Texte());
  for (QWidget* w : std::initializer_list<QWidget*>{LblSuggestions, ListboxSuggestions, BtnAppliquerCorrection,
                                                    BtnIgnoreAll, BtnAdd})
    colonneDroite->addWidget(w);
  colonneDroite->addStretch(1);
  haut->addWidget(PanelAlRight);
  general->addLayout(haut, 1);
  general->addSpacing(6);

  PanelButtons = PanneauDialogueCorrecteur(this);
  PanelButtons->setFixedHeight(25);
  auto ligneBoutons = new QHBoxLayout(PanelButtons);
  ligneBoutons->setContentsMargins(0, 0, 0, 0);
  ligneBoutons->setSpacing(0);
  PanelBoutonAlClient = PanneauDialogueCorrecteur(PanelButtons);
  auto ligneGauche = new QHBoxLayout(PanelBoutonAlClient);
  ligneGauche->setContentsMargins(0, 0, 0, 0);
  ligneGauche->setSpacing(9);
  BtnDicos = BoutonPlatDialogueCorrecteur(PanelBoutonAlClient,
                                          FicheCP_SpellRichEdit_RS_DictionnairesPersonnalises.Texte(), 0xE919, 162);
  BtnLangues = BoutonPlatDialogueCorrecteur(PanelBoutonAlClient, FicheCP_SpellRichEdit_RS_Langues.Texte(), 0xF0AC, 140);
  ligneGauche->addWidget(BtnDicos);
  ligneGauche->addWidget(BtnLangues);
  ligneGauche->addStretch(1);
  PanelBoutonAlRight = PanneauDialogueCorrecteur(PanelButtons);
  PanelBoutonAlRight->setFixedWidth(185);
  auto ligneDroite = new QHBoxLayout(PanelBoutonAlRight);
  ligneDroite->setContentsMargins(0, 0, 0, 0);
  ligneDroite->addStretch(1);
  BtnFermer = BoutonDialogueCorrecteur(PanelBoutonAlRight, FicheCP_SpellRichEdit_RS_Fermer.Texte(), 25);
  BtnFermer->setFixedWidth(80);
  ligneDroite->addWidget(BtnFermer);
  ligneBoutons->addWidget(PanelBoutonAlClient, 1);
  ligneBoutons->addWidget(PanelBoutonAlRight);
  general->addWidget(PanelButtons);

  const TypeRestrictionsApiWindows& restrictions = RestrictionsApiWindows();
  // When either restriction is set, the suggestions column and the dictionary and language buttons
  // are hidden, leaving the text and the close button.
  if (restrictions.SpellCheckerFactoryErreurCOM || restrictions.SpellCheckerFactoryNonRecense) {
    PanelAlRight->hide();
    PanelBoutonAlClient->hide();
  }

  QObject::connect(BtnFermer, &QPushButton::clicked, this, [this] { BtnFermerClick(); });
  QObject::connect(BtnAppliquerCorrection, &QPushButton::clicked, this, [this] { BtnAppliquerCorrectionClick(); });
  QObject::connect(BtnIgnoreAll, &QPushButton::clicked, this, [this] { BtnIgnoreAllClick(); });
  QObject::connect(BtnAdd, &QPushButton::clicked, this, [this] { BtnAddClick(); });
  BtnDicos->OnClick = [this](QObject*) { BtnDicosClick(); };
  BtnLangues->OnClick = [this](QObject*) { BtnLanguesClick(); };
  QObject::connect(ListboxSuggestions, &QListWidget::itemDoubleClicked, this,
                   [this] { BtnAppliquerCorrectionClick(); });
  // A change of the text makes the listed suggestions stale: 0 is CORRECTIVE_ACTION_NONE, which
  // clears the list and disables the correction buttons.
  RichEditCorrecteurSaisie->OnChange = [this](QObject*) { MettreAJourControles(0); };
  ListboxSuggestions->installEventFilter(this);
  RichEditCorrecteurSaisie->Edit()->installEventFilter(this);
  // Key events reach the editor itself but mouse events reach its viewport, so eventFilter needs
  // to be installed on both.
  RichEditCorrecteurSaisie->Edit()->viewport()->installEventFilter(this);
}

// --- Placement and start ---

void TFormSpellRichEdit::AppliquerPosition() {
  TQzSkinForm::AppliquerPosition();
  // Done after the base class has placed the form, so that the alignment on FRect has the last
  // word.
  const TRect r = RectAligne(Largeur(), Hauteur(), FRect, FAlignHoriz, FAlignVert);
  PlacerA(QPoint(r.Left, r.Top));
  move(r.Left, r.Top);
}

int32_t TFormSpellRichEdit::ShowModal() {
  QPointer<TFormSpellRichEdit> moi(this);
  // Starting from cancelled means that only an explicit Terminer(mrOk) can report success.
  FModalResult = mrCancel;
  FTerminee = false;
  setWindowModality(Qt::ApplicationModal);
  QEventLoop boucle;
  // The loop lives on this stack frame, so the pointer must be cleared before returning. While it
  // is set, it also tells event and Demarrer that the dialog is running.
  FBoucle = &boucle;
  if (FAfficherDirectement) show();
  // Queued so that the walk starts inside the loop: if Next finds no error at once, Terminer then
  // has a running loop to leave.
  QMetaObject::invokeMethod(this, [this] { Demarrer(); }, Qt::QueuedConnection);
  // Until Terminer; the peers' calls are served meanwhile, and the program's end asked ends it as cancelled.
  ExecuterBoucleModale(boucle, [&moi] { return !moi || moi->FTerminee; });
  // Once the form is destroyed no member may be touched, not even to clear FBoucle.
  if (!moi) return mrCancel;
  // The loop can also end without Terminer, which is called here to stop the timer and set the
  // result.
  if (!FTerminee) Terminer(mrCancel);
  FBoucle = nullptr;
  if (isVisible()) hide();
  setWindowModality(Qt::NonModal);
  return FModalResult;
}

void TFormSpellRichEdit::Terminer(int32_t AResultat) {
  FModalResult = AResultat;
  FTerminee = true;
  // A tick still pending would otherwise run Next on a dialog that has ended.
  FNextTimer.Arreter();
  if (FBoucle) FBoucle->exit();
}

bool TFormSpellRichEdit::event(QEvent* AEvenement) {
  if (AEvenement->type() == QEvent::Show) FAEteAffichee = true;
  // Every activation (after a message box, for instance) walks on from the caret.
  if (AEvenement->type() == QEvent::WindowActivate && FBoucle)
    QMetaObject::invokeMethod(this, [this] { Demarrer(); }, Qt::QueuedConnection);
  return TQzSkinForm::event(AEvenement);
}

void TFormSpellRichEdit::Demarrer() {
  // A queued call may arrive after ShowModal has returned; there is then no walk to start.
  if (!FBoucle) return;
  if (FAfficherDirectement) {
    TSpellingErrorRec erreur;
    // With the window shown from the start, the timer is armed only if there is an error.
    // Otherwise Next would close the window at once, before the user could edit the text.
    if (RichEditCorrecteurSaisie->ErreurSuivante(erreur)) FNextTimer.Demarrer(DelaiPasMs);
  } else {
    // Here Next must run even for a correct text: the window is still hidden, and only Next can
    // close it and end the loop.
    FNextTimer.Demarrer(DelaiPasMs);
  }
}

void TFormSpellRichEdit::timerEvent(QTimerEvent* AEvenement) {
  if (FNextTimer.EstMienne(AEvenement))
    Next();
  else
    TQzSkinForm::timerEvent(AEvenement);
}

void TFormSpellRichEdit::closeEvent(QCloseEvent* AEvenement) {
  TQzSkinForm::closeEvent(AEvenement);
  // A refused close leaves the loop running.
  if (AEvenement->isAccepted()) Terminer(mrCancel);
}

void TFormSpellRichEdit::keyPressEvent(QKeyEvent* AEvenement) {
  // Escape acts as the close box: the caller keeps its text.
  if (AEvenement->key() == Qt::Key_Escape) {
    Terminer(mrCancel);
    return;
  }
  TQzSkinForm::keyPressEvent(AEvenement);
}

// --- The walk ---

void TFormSpellRichEdit::Next() {
  // Makes the timer single-shot: each step of the walk waits until a button or an activation arms
  // it again.
  FNextTimer.Arreter();
  IPtr<ITalmeoSpellChecker> correcteur;
  TSpellingErrorRec erreur;
  if (!TSpellTalmeo::TryGet(correcteur) || !RichEditCorrecteurSaisie->ErreurSuivante(erreur)) {
    // With no checker or no error left, the end goes through the button, so that the length check
    // and the validation apply as they do for a click by the user.
    BtnFermer->click();
    return;
  }
  // The correction buttons work on this selection: it is the word they replace, delete, ignore or
  // add.
  RichEditCorrecteurSaisie->SetSelection(static_cast<int32_t>(erreur.Start), static_cast<int32_t>(erreur.Length));
  ListboxSuggestions->clear();
  QStringList suggestions;
  // The list is filled before MettreAJourControles, which picks the current row and enables the
  // apply button from what the list holds.
  if (correcteur->Suggerer(erreur.Word, suggestions)) AjouterSuggestions(suggestions);
  if (erreur.CorrectiveAction != CORRECTIVE_ACTION_NONE) MettreAJourControles(erreur.CorrectiveAction);
  // With the focus in the list, Return applies the current suggestion through eventFilter.
  ListboxSuggestions->FocaliserSiPossible();
}

void TFormSpellRichEdit::AjouterSuggestions(const QStringList& ASuggestions) {
  for (const QString& suggestion : ASuggestions) ListboxSuggestions->addItem(suggestion);
}

void TFormSpellRichEdit::MettreAJourControles(int32_t AAction) {
  // A repeated word gets a delete item ahead of any suggestion. Its user data lets
  // BtnAppliquerCorrectionClick and the delegate tell it from a replacement word.
  if (AAction == CORRECTIVE_ACTION_DELETE) {
    auto item = new QListWidgetItem(FicheCP_SpellRichEdit_RS_SupprimerDoublon.Texte());
    item->setData(Qt::UserRole, DonneeSupprimerDoublon);
    ListboxSuggestions->insertItem(0, item);
  }
  BtnIgnoreAll->setEnabled(AAction == CORRECTIVE_ACTION_GET_SUGGESTIONS || AAction == CORRECTIVE_ACTION_REPLACE);
  if (AAction != CORRECTIVE_ACTION_NONE) {
    // In the hidden mode this is where the window first appears, at the first error that calls for
    // an action.
    if (!FAfficherDirectement && !isVisible()) {
      // The editor comes on screen with its caret at the start: the error found stays selected.
      const int32_t debut = RichEditCorrecteurSaisie->SelStart(), longueur = RichEditCorrecteurSaisie->SelLength();
      show();
      RichEditCorrecteurSaisie->SetSelection(debut, longueur);
    }
    // Called once the window is visible, so that the receiver finds it on screen.
    if (FOnErreurAffichee) FOnErreurAffichee(this);
  }
  // With an action, the first row is chosen only if no row is current, which keeps a choice
  // already made by the user.
  if (AAction == CORRECTIVE_ACTION_NONE)
    ListboxSuggestions->clear();
  else if (ListboxSuggestions->count() > 0 && ListboxSuggestions->currentRow() < 0)
    ListboxSuggestions->setCurrentRow(0);
  // The button stays off for a repeated word. Its delete item is applied by a double click or by
  // Return, which call BtnAppliquerCorrectionClick without going through the button.
  BtnAppliquerCorrection->setEnabled(AAction != CORRECTIVE_ACTION_DELETE && ListboxSuggestions->count() > 0 &&
                                     ListboxSuggestions->currentRow() >= 0);
}

// Refreshes the list for the place the user has moved to, by arrow key or double click, without
// moving the walk on.
void TFormSpellRichEdit::SuggestionsDeLaSelection() {
  int32_t action = CORRECTIVE_ACTION_NONE;
  const QStringList suggestions = RichEditCorrecteurSaisie->SuggestionsSelection(action);
  if (suggestions.isEmpty()) {
    MettreAJourControles(CORRECTIVE_ACTION_NONE);
    return;
  }
  ListboxSuggestions->clear();
  AjouterSuggestions(suggestions);
  if (action == CORRECTIVE_ACTION_GET_SUGGESTIONS)
    MettreAJourControles(ListboxSuggestions->count() > 0 ? action : CORRECTIVE_ACTION_NONE);
  else if (action == CORRECTIVE_ACTION_REPLACE || action == CORRECTIVE_ACTION_DELETE)
    MettreAJourControles(action);
  else
    MettreAJourControles(CORRECTIVE_ACTION_NONE);
}

bool TFormSpellRichEdit::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  QPlainTextEdit* edit = RichEditCorrecteurSaisie->Edit();
  if (AObjet == ListboxSuggestions && AEvenement->type() == QEvent::KeyPress) {
    auto* touche = static_cast<QKeyEvent*>(AEvenement);
    // Return applies the suggestion and is consumed here; with Shift held it goes on to the list
    // as usual.
    if ((touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) &&
        !touche->modifiers().testFlag(Qt::ShiftModifier)) {
      BtnAppliquerCorrectionClick();
      return true;
    }
  } else if (AObjet == edit && AEvenement->type() == QEvent::KeyRelease) {
    // Handled on release, because the caret has by then already moved for the key press.
    const int touche = static_cast<QKeyEvent*>(AEvenement)->key();
    if (touche == Qt::Key_Left || touche == Qt::Key_Right || touche == Qt::Key_Up || touche == Qt::Key_Down)
      SuggestionsDeLaSelection();
  } else if (AObjet == edit->viewport()) {
    // Qt sends a double click as press, release, double click, release. The flag set by the third
    // event is read at the fourth, so a single click only clears the suggestions while a double
    // click looks them up.
    if (AEvenement->type() == QEvent::MouseButtonPress) FDoubleClic = false;
    if (AEvenement->type() == QEvent::MouseButtonDblClick) FDoubleClic = true;
    if (AEvenement->type() == QEvent::MouseButtonRelease) {
      MettreAJourControles(CORRECTIVE_ACTION_NONE);
      if (FDoubleClic) {
        FDoubleClic = false;
        // This filter runs before the editor handles the release, so the lookup is queued to work
        // on the final selection.
        QMetaObject::invokeMethod(this, [this] { SuggestionsDeLaSelection(); }, Qt::QueuedConnection);
      }
    }
  }
  return TQzSkinForm::eventFilter(AObjet, AEvenement);
}

// --- Buttons ---

void TFormSpellRichEdit::BtnAppliquerCorrectionClick() {
  const QListWidgetItem* item = ListboxSuggestions->currentItem();
  // The current row may be unselected, and then nothing is applied.
  if (!item || !item->isSelected()) return;
  // textCursor() returns a copy, but removing its selected text changes the document itself.
  // Either branch can trigger OnChange, which clears the list and deletes the item, so it must not
  // be used after this.
  if (item->data(Qt::UserRole).toInt() == DonneeSupprimerDoublon)
    RichEditCorrecteurSaisie->Edit()->textCursor().removeSelectedText();
  else
    RichEditCorrecteurSaisie->RemplacerSelection(item->text(), true);
  FNextTimer.Demarrer(DelaiPasMs);
}

void TFormSpellRichEdit::BtnIgnoreAllClick() {
  IPtr<ITalmeoSpellChecker> correcteur;
  if (TSpellTalmeo::TryGet(correcteur)) correcteur->IgnorerMots({RichEditCorrecteurSaisie->SelText()});
  // Armed even when no checker was obtained; Next then closes the dialog.
  FNextTimer.Demarrer(DelaiPasMs);
}

void TFormSpellRichEdit::BtnAddClick() {
  IPtr<ITalmeoSpellChecker> correcteur;
  if (TSpellTalmeo::TryGet(correcteur)) correcteur->AjouterMot(RichEditCorrecteurSaisie->SelText());
  // The walk resumes after 300 ms here, against 1 ms for the other corrections.
  FNextTimer.Demarrer(DelaiApresAjoutMs);
}

void TFormSpellRichEdit::BtnDicosClick() { RichEditCorrecteurSaisie->EditerDictionnairesPersonnalises(); }

void TFormSpellRichEdit::BtnLanguesClick() {
  IPtr<ITalmeoSpellChecker> correcteur;
  if (TSpellTalmeo::TryGet(correcteur)) RichEditCorrecteurSaisie->OuvrirParametresLangues();
}

void TFormSpellRichEdit::BtnFermerClick() {
  TQzSpellRichEdit* edit = RichEditCorrecteurSaisie;
  // The question about a text that is too long is put only when the window is visible; a hidden
  // walk goes straight to validation.
  if (isVisible() && edit->DepasseLongueurLimite()) {
    const int32_t limite = edit->MaxLength() > 0 ? edit->MaxLength() : edit->LongueurLimite();
    // Selects the part beyond the limit to show what would be lost: with a limit of 100 and 120
    // characters, the selection starts at 100 and is 20 long. A positive MaxLength takes
    // precedence over LongueurLimite.
    edit->SetSelection(limite, edit->NombreCaracteres() - limite);
    if (MessageConfirmation(FicheCP_SpellRichEdit_RS_TexteTronque.Texte(), FicheCP_SpellRichEdit_RS_Titre.Texte()) !=
        mrYes) {
      // Any answer but yes keeps the dialog open, with the excess still selected for the user to
      // shorten.
      EssayerDonnerFocus(edit);
      return;
    }
  }
  // The validation receives the dialog's interface and so can read or replace the text before it
  // answers. Without a validation procedure the text is accepted.
  if (!FOnValidation || FOnValidation(FDialogue.get())) {
    Terminer(mrOk);
    return;
  }
  // On a refusal the walk starts again from the beginning of the text. In the hidden mode the
  // window goes away and comes back only if another error is found.
  if (!FAfficherDirectement) hide();
  edit->SetSelection(0, 0);
  FNextTimer.Demarrer(DelaiPasMs);
}

// --- Factory ---

bool TInstanciateurRichEditDialog::Executer(QWidget* AControle, int32_t ALongueurMax, const TRect& ARect,
                                            uint8_t AAlignHoriz, uint8_t AAlignVert, const QString& ATexte,
                                            QString& ATexteCorrige, TOnCountCharProc AOnCountChar,
                                            TProcValidationCorrection AOnValidation,
                                            std::function<void(QObject*)> AOnErreurAffichee,
                                            bool AAfficherDirectement) {
  QWidget* proprietaire = AControle ? AControle->window() : nullptr;
  if (!proprietaire) proprietaire = FichePrincipale();
  QPointer<TFormSpellRichEdit> fiche =
      new TFormSpellRichEdit(proprietaire, ARect, AAlignHoriz, AAlignVert, ATexte, ALongueurMax,
                             std::move(AOnCountChar), std::move(AOnValidation), std::move(AOnErreurAffichee),
                             AAfficherDirectement);
  FFiche = fiche;
  // Held for the time of the modal loop, so that EchangerTexte can reach the running dialog.
  FDialogue = IPtr<ISpellRichEditDialog>(fiche->Dialogue());
  bool ok = false;
  // After a cancel the caller gets false and an empty text, never a partly corrected one.
  ATexteCorrige.clear();
  try {
    const int32_t resultat = fiche->ShowModal();
    // The form may have been destroyed with its owner during the loop, which counts as a cancel.
    if (fiche && resultat == mrOk) {
      // Must be read before the form is deleted: the interface gives an empty text afterwards.
      ATexteCorrige = FDialogue->GetTexte();
      ok = true;
    }
  } catch (...) {
    // The same clean-up as on the normal path, so that an exception leaves neither a form nor a
    // reference to its dialog behind.
    FDialogue = nullptr;
    delete fiche.data();
    throw;
  }
  FDialogue = nullptr;
  delete fiche.data();
  return ok;
}

// Reads the current text before replacing it. When no dialog is running it returns false and
// leaves ATexteActuel empty.
bool TInstanciateurRichEditDialog::EchangerTexte(const QString& ANouveauTexte, QString& ATexteActuel) {
  ATexteActuel.clear();
  if (!FDialogue) return false;
  ATexteActuel = FDialogue->GetTexte();
  FDialogue->SetTexte(ANouveauTexte);
  return true;
}

void EnregistrerInstanciateurDialogueRichEdit() {
  // Each call of the factory creates its own object, so FFiche and FDialogue are not shared
  // between two dialogs.
  InstanciateursApplication().FabriqueDialogueRichEdit = [] {
    return IPtr<IInterface>(CreerInterface<TInstanciateurRichEditDialog>()->CommeIInterface());
  };
}
